// SPDX-License-Identifier: MIT

#include "platform/db_query.h"

#include "platform/db_connection.h"
#include "platform/db_error.h"
#include "platform/db_mysql_text.h"

#include "platform/db_sqlite_fetch.h"

#include <QSqlError>
#include <QSqlRecord>

namespace qz {

// Runs SQL over a DbConnection in two ways. The DbQuery methods execute or check the stored text,
// with execSql() keeping one query object between calls. streamQuery() instead passes rows to
// callbacks, trying the SQLite reader first, then the MySQL one, then a forward-only QSqlQuery. On
// each route onColumns comes before the first onRow, and database errors leave as DbError.
DbQuery::DbQuery(QObject *parent) : DbDataSet(parent) {}

DbQuery::~DbQuery() = default;

void DbQuery::connectionClosing()
{
    m_exec.reset();
    DbDataSet::connectionClosing();
}

void DbQuery::execSql()
{
    DbConnection *connection = requireConnection();
    // The kept query is rebuilt for another connection, or for the same one once its generation()
    // has changed. m_execConnection is a QPointer, so a destroyed connection reads as null and
    // cannot match.
    if (!m_exec || m_execConnection != connection || m_execGeneration != connection->generation()) {
        m_exec.emplace(connection->database());
        m_execConnection = connection;
        m_execGeneration = connection->generation();
        attachToConnection();
    }
    if (!m_exec->exec(m_sql)) {
        // Copied before finish(), which can reset the query's last error.
        const DbError error = sqlError(m_exec->lastError());
        m_exec->finish();
        throw error;
    }
    // Read before finish(): an inactive query reports -1. After a failed exec() the previous count
    // stays.
    m_rowsAffected = m_exec->numRowsAffected();
    m_exec->finish();
}

void DbQuery::prepare()
{
    DbConnection *connection = requireConnection();
    QSqlQuery query(connection->database());
    if (!query.prepare(m_sql))
        throw sqlError(query.lastError());
}

void streamQuery(DbConnection &connection, const QString &sql,
                 const std::function<void(const QStringList &names)> &onColumns,
                 const std::function<void(const StreamedRow &row)> &onRow)
{
    if (!connection.isConnected())
        throw DbError(QStringLiteral("Keine Verbindung zur Datenbank."));
    std::vector<FetchedColumn> columns;
    QString error;
    bool announced = false;
    // Called for each row and again at the end, but the flag lets onColumns run only once.
    auto announce = [&] {
        if (announced)
            return;
        announced = true;
        QStringList names;
        for (const FetchedColumn &column : columns)
            names << column.name;
        onColumns(names);
    };
    // Values held as they were read (SQLite, and Qt's other drivers).
    class HeldRow : public StreamedRow {
    public:
        // Points into the current row's buffer, so a callback must copy what it wants to keep; the
        // index is not checked.
        QVariant value(int column) const override { return values[std::size_t(column)]; }
        Text text(int, const char *&, qsizetype &) const override { return Text::None; }
        QVariant *values = nullptr;
    } held;
    switch (streamSqlite(connection.database(), sql, columns, [&](QVariant *values) {
        announce();
        held.values = values;
        onRow(held);
    }, error)) {
    case FetchResult::Ok:
        announce();   // also for a result without rows
        return;
    case FetchResult::Failed:
    case FetchResult::NoResultSet:
        throw DbError(error);
    case FetchResult::NotSqlite:
        break;
    }
    const auto announceMysql = [&](const std::vector<StreamedColumn> &mysqlColumns) {
        QStringList list;
        for (const StreamedColumn &column : mysqlColumns)
            list << column.name;
        onColumns(list);
    };
    if (streamMysql(connection.database(), sql, announceMysql, onRow))
        return;
    QSqlQuery query(connection.database());
    // Must be set before exec() to take effect.
    query.setForwardOnly(true);
    if (!query.exec(sql))
        throw sqlError(query.lastError());
    if (!query.isSelect())
        throw DbError(QStringLiteral("Die Abfrage liefert keine Datenmenge."));
    const QSqlRecord record = query.record();
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    onColumns(names);
    std::vector<QVariant> values(std::size_t(record.count()));
    // MySQL's values come from the row's bytes (a leading U+FEFF of a text kept).
    const MysqlRowValues row(query);
    while (query.next()) {
        for (int i = 0; i < record.count(); ++i)
            values[std::size_t(i)] = row.value(query, i);
        held.values = values.data();
        onRow(held);
    }
    // next() returns false both at the end and on a failure; only lastError() tells them apart.
    if (query.lastError().isValid())
        throw sqlError(query.lastError());
}

} // namespace qz
