// SPDX-License-Identifier: MIT

#include "platform/db_connection.h"

#include "platform/db_dataset.h"
#include "platform/db_error.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace qz {
namespace {

// Holds one Qt SQL connection under a name of its own and keeps the list of datasets that work on
// it. connect() registers the driver if needed, copies the settings into the Qt object, opens it
// and runs the session statements. Datasets attach themselves when they open, and they are told to
// close before the connection does. Failures in connecting, executing or listing tables are thrown
// as DbError.
QString nextConnectionName()
{
    // The counter returns its old value, hence the + 1: the first name is "qz_db_1". Being atomic,
    // it gives different names to connections made in different threads.
    static QAtomicInt counter;
    return QStringLiteral("qz_db_%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

} // namespace

QString sqlErrorText(const QSqlError &error)
{
    const QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("Unbekannter Datenbankfehler") : text;
}

DbError sqlError(const QSqlError &error)
{
    return DbError(sqlErrorText(error), error.nativeErrorCode());
}

DbConnection::DbConnection(QObject *parent) : QObject(parent), m_connectionName(nextConnectionName()) {}

DbConnection::~DbConnection()
{
    notifyClosing();
    if (m_db.isValid()) {
        m_db.close();
        // Our handle must be given up before removeDatabase(), as Qt warns of a connection still
        // in use otherwise.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

void DbConnection::setDriverName(const QString &driverName)
{
    m_driverName = driverName;
}

void DbConnection::connect()
{
    if (isConnected())
        return;
    // A Qt connection is bound to its driver, so a changed driver needs a new one under the same
    // name.
    if (m_db.isValid() && m_db.driverName() != m_driverName) {
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    if (!m_db.isValid()) {
        if (!QSqlDatabase::isDriverAvailable(m_driverName))
            throw DbError(QStringLiteral("Der Datenbanktreiber %1 ist nicht installiert.").arg(m_driverName));
        m_db = QSqlDatabase::addDatabase(m_driverName, m_connectionName);
    }
    if (m_driverName == QLatin1String("QSQLITE") && !m_database.isEmpty()
        && m_database != QLatin1String(":memory:")) {
        // Qt would only say "unable to open database file"; name the missing directory instead.
        const QFileInfo file(m_database);
        if (!file.absoluteDir().exists())
            throw DbError(QStringLiteral("Das Verzeichnis der Datenbankdatei existiert nicht: %1")
                              .arg(QDir::toNativeSeparators(file.absolutePath())));
    }
    m_db.setHostName(m_server);
    // Qt takes -1 as the driver's default port.
    m_db.setPort(m_port > 0 ? m_port : -1);
    m_db.setDatabaseName(m_database);
    m_db.setUserName(m_userName);
    m_db.setPassword(m_password);
    m_db.setConnectOptions(m_connectOptions);
    if (!m_db.open())
        throw sqlError(m_db.lastError());
    // Counted before the session statements run, so a connect that fails in one of them has raised
    // the number too.
    ++m_generation;
    for (const QString &statement : std::as_const(m_sessionStatements)) {
        QSqlQuery query(m_db);
        if (!query.exec(statement)) {
            // The error is copied first, then the query is released so that no statement is open
            // when the connection closes. A session with only part of its settings is not left
            // connected.
            const DbError error = sqlError(query.lastError());
            query = QSqlQuery();
            m_db.close();
            throw error;
        }
    }
}

void DbConnection::disconnect()
{
    // The datasets drop their rows while the connection is still open. The Qt object stays
    // registered and is used again by the next connect().
    notifyClosing();
    if (m_db.isValid())
        m_db.close();
}

void DbConnection::notifyClosing()
{
    // A copy is walked, so the list may change while datasets react. Destroyed datasets show as
    // null pointers.
    const auto dataSets = m_dataSets;
    for (const QPointer<DbDataSet> &dataSet : dataSets) {
        if (dataSet)
            dataSet->connectionClosing();
    }
}

bool DbConnection::isConnected() const
{
    return m_db.isValid() && m_db.isOpen();
}

void DbConnection::execute(const QString &sql)
{
    if (!isConnected())
        throw DbError(QStringLiteral("Keine Verbindung zur Datenbank."));
    QSqlQuery query(m_db);
    if (!query.exec(sql))
        throw sqlError(query.lastError());
}

QStringList DbConnection::tableNames() const
{
    if (!isConnected())
        throw DbError(QStringLiteral("Keine Verbindung zur Datenbank."));
    QStringList names = m_db.tables(QSql::Tables);
    // SQLite keeps its own bookkeeping tables beside the user's.
    names.removeIf([](const QString &name) { return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive); });
    return names;
}

// Each dataset writes in a transaction of its own where the driver has them. If one throws, those
// before it stay applied and those after it are not reached.
void DbConnection::applyUpdates()
{
    const auto dataSets = m_dataSets;
    for (const QPointer<DbDataSet> &dataSet : dataSets) {
        if (dataSet && dataSet->updatesPending())
            dataSet->applyUpdates();
    }
}

void DbConnection::attach(DbDataSet *dataSet)
{
    // Entries of destroyed datasets are cleared here. A dataset attaches at every open(), so the
    // test below keeps it from being listed twice.
    m_dataSets.removeIf([](const QPointer<DbDataSet> &p) { return p.isNull(); });
    if (!m_dataSets.contains(dataSet))
        m_dataSets.append(dataSet);
}

void DbConnection::detach(DbDataSet *dataSet)
{
    m_dataSets.removeIf([dataSet](const QPointer<DbDataSet> &p) { return p.isNull() || p == dataSet; });
}

} // namespace qz
