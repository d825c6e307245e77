// SPDX-License-Identifier: MIT

#include "database/cpas_QZ_SQX_SQLITE.h"

#include "database/sql_literal_text.h"
#include "platform/db_field.h"
#include "platform/file_system.h"
#include "platform/message_dialog.h"
#include "util/cmod_string.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace {

// Statements run on the working query; messages stay on one line ("$$") with
// "bei SQL:" and "bei Feld:" on lines of their own; the field readers stay
// quiet.  Key clashes are the extended codes 1555 (primary key) and 2067
// (unique); the plain 19 stands for every constraint, so there the message
// tells.  A busy or locked database is 5 or 6 (261, 517, 262 extended).
qz::SqxBackendDescription sqliteDescription()
{
    return {.statements = qz::SqxBackendDescription::Statements::OnWorkingQuery,
            .sqlOnNewLine = true,
            .oneLineMessages = true,
            .fieldReadersReport = false,
            .errorCodes = {.duplicateKey = {QStringLiteral("1555"), QStringLiteral("2067")},
                           .writeConflict = {QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("261"),
                                             QStringLiteral("517"), QStringLiteral("262")},
                           .unclear = {QStringLiteral("19")},
                           .endsTransaction = {}}};
}

} // namespace

TSQY_SQLITE::TSQY_SQLITE(QObject *parent) : TSQY_SQLITE(nullptr, parent) {}

TSQY_SQLITE::TSQY_SQLITE(qz::ApplicationLog *oApp, QObject *parent)
    : qz::SqxBackend(sqliteDescription(), oApp, parent)
{
    m_sDbType = QStringLiteral("SQLITE");
}

TSQY_SQLITE::~TSQY_SQLITE()
{
    DatabaseFini();
}

void TSQY_SQLITE::setUpConnection(qz::DbConnection &oConnection)
{
    oConnection.setDriverName(QStringLiteral("QSQLITE"));
    oConnection.setProviderName(QStringLiteral("SQLITE"));
    oConnection.setServer(DbServer());
    // The database file comes through DbDatabase; DbDatabaseFile when that is empty.
    oConnection.setDatabase(DbDatabase().isEmpty() ? DbDatabaseFile() : DbDatabase());
    oConnection.setUserName(User());
    oConnection.setPassword(Password());
    // Several programs may write one file: a statement waits for a lock that
    // another one holds up to DbTimeout seconds (as a MySQL statement waits
    // for its server) before it fails with "database is locked".
    oConnection.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(effectiveDbTimeout() * 1000));
}

QString TSQY_SQLITE::journalModeWanted(const QString &sFile)
{
    if (sFile.isEmpty() || sFile == QLatin1String(":memory:") || sFile.startsWith(QLatin1String("file:")))
        return QString();
    // In WAL mode readers never wait for a writer and a writer waits only for
    // the one before it; but it keeps its index in memory that the programs
    // share, which a network file system cannot give to programs on
    // different computers.  There the rollback journal stays.
    return qz::isNetworkFileSystem(sFile) ? QStringLiteral("delete") : QStringLiteral("wal");
}

QString TSQY_SQLITE::afterConnect()
{
    qz::DbConnection *c = connection();
    if (!c || !c->isConnected())
        return QString();
    const QString sMode = journalModeWanted(c->database().databaseName());
    if (sMode.isEmpty())
        return QString();
    // The pragma answers with the mode the file is in afterwards: another
    // program may hold the file so that it cannot change now (the next
    // connect tries again), and that mode is kept.
    QSqlQuery query(c->database());
    if (query.exec(QStringLiteral("PRAGMA journal_mode=") + sMode) && query.next())
        m_sJournalMode = query.value(0).toString().toLower();
    else
        m_sJournalMode.clear();
    if (m_sJournalMode == QLatin1String("wal") && sMode != m_sJournalMode)
        LogError(LogFormat(QStringLiteral("Die Datenbankdatei %1 liegt auf einem Netzlaufwerk und ist im WAL-Modus, "
                                          "den ein anderes Programm gerade benutzt; er ist dort nicht sicher. Die "
                                          "Datei sollte nur von Programmen geöffnet werden, die sie über das "
                                          "Netzlaufwerk öffnen.")
                               .arg(c->database().databaseName()),
                           unitName(), fn(QStringLiteral("DatabaseInit"))));
    return QString();
}

bool TSQY_SQLITE::startTransaction(qz::DbConnection &oConnection)
{
    // The write lock is taken at the start, waiting (busy timeout) while
    // another program writes.  A transaction that reads first and writes
    // later would instead fail at its first write without waiting, once
    // another program wrote meanwhile.
    QSqlQuery query(oConnection.database());
    return query.exec(QStringLiteral("BEGIN IMMEDIATE"));
}

QString TSQY_SQLITE::ConnectionString()
{
    return QStringLiteral("Provider Name=SQLite;Database=")
           + (DbDatabase().isEmpty() ? DbDatabaseFile() : DbDatabase());
}

QString TSQY_SQLITE::Truncate(const QString &Tablename)
{
    return executeAs(QStringLiteral("DELETE FROM ") + Tablename, QStringLiteral("Truncate"));
}

QString TSQY_SQLITE::dropIndexStatement(const QString &sName, const QString &) const
{
    return QStringLiteral("DROP INDEX ") + sName;
}

QString TSQY_SQLITE::addPrimaryKeyUnsupported(const QString &sTable, const QString &sColumns) const
{
    return QStringLiteral("Der Tabelle %1 kann kein Primärschlüssel (%2) hinzugefügt werden: SQLite erlaubt das nur "
                          "beim Anlegen der Tabelle. Die Tabelle muss mit dem Primärschlüssel neu angelegt werden.")
        .arg(sTable, sColumns);
}

QVariant TSQY_SQLITE::dateValue(TDateTime dWert) const
{
    const QString text = qz::sqlDateText(QStringLiteral("yyyymmddhhnnss"), dWert);
    return text.isEmpty() ? QVariant() : QVariant(text.toLongLong());
}

qint64 TSQY_SQLITE::storedDate(const QString &sText)
{
    const TDateTime date = readDateText(sText);
    return date == 0 ? 0 : qz::sqlDateText(QStringLiteral("yyyymmddhhnnss"), date).toLongLong();
}

namespace {

bool isFourteenDigits(const QString &text)
{
    if (text.size() != 14)
        return false;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

QVariant TSQY_SQLITE::timestampValue(const QString &zWert) const
{
    const QString text = zWert.trimmed();
    if (isFourteenDigits(text))
        return QVariant(text.toLongLong());
    const qint64 stored = storedDate(text);
    return stored > 0 ? QVariant(stored) : QVariant(zWert);
}

QString TSQY_SQLITE::typeLetter(const QString &sType)
{
    // SQLite keeps the declared name, so "INTEGER" comes as it was written.
    if (sType.trimmed().toUpper() == QLatin1String("INTEGER"))
        return QStringLiteral("I");
    return columnTypeLetter(sType);
}

namespace {

// Splits at the commas that stand outside parentheses, so "DECIMAL(10,2)" and
// "PRIMARY KEY (A,B)" stay whole.
QStringList splitTopLevel(const QString &text)
{
    QStringList parts;
    QString current;
    int depth = 0;
    for (QChar c : text) {
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        if (c == QLatin1Char(',') && depth <= 0) {
            parts.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    parts.append(current);
    return parts;
}

QStringList words(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.trimmed().split(blanks, Qt::SkipEmptyParts);
}

QString bareName(QString name)
{
    name = name.trimmed();
    if (name.size() >= 2 && ((name.front() == QLatin1Char('"') && name.back() == QLatin1Char('"'))
                             || (name.front() == QLatin1Char('[') && name.back() == QLatin1Char(']'))
                             || (name.front() == QLatin1Char('`') && name.back() == QLatin1Char('`'))))
        name = name.mid(1, name.size() - 2);
    return name;
}

} // namespace

QList<TSQY_SQLITE::Column> TSQY_SQLITE::parseCreateTable(const QString &sCreate)
{
    QList<Column> columns;
    const qsizetype open = sCreate.indexOf(QLatin1Char('('));
    if (open < 0)
        return columns;
    QString body = sCreate.mid(open + 1).trimmed();
    if (body.endsWith(QLatin1Char(';')))
        body.chop(1);
    body.chop(1);   // the closing parenthesis
    QStringList parts = splitTopLevel(body);

    // The last PRIMARY KEY clause names the key columns.
    QStringList keys;
    for (qsizetype i = parts.size() - 1; i >= 0; --i) {
        const QStringList w = words(parts.at(i));
        if (w.size() >= 2 && w.at(0).toUpper() == QLatin1String("PRIMARY") && w.at(1).toUpper() == QLatin1String("KEY")) {
            QString list = w.mid(2).join(QString());
            if (list.startsWith(QLatin1Char('(')))
                list.remove(0, 1);
            if (list.endsWith(QLatin1Char(')')))
                list.chop(1);
            for (const QString &k : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
                keys.append(bareName(k).toUpper());
            parts.removeAt(i);
            break;
        }
    }
    for (const QString &part : std::as_const(parts)) {
        const QStringList w = words(part);
        if (w.isEmpty())
            continue;
        const QString first = w.at(0).toUpper();
        if (first == QLatin1String("CONSTRAINT") || first == QLatin1String("UNIQUE") || first == QLatin1String("CHECK")
            || first == QLatin1String("FOREIGN"))
            continue;   // table constraints are no columns
        Column c;
        c.name = bareName(w.at(0));
        QString type = w.value(1);
        // "VARCHAR (40)": the length may stand apart from the type name.
        if (!type.contains(QLatin1Char('(')) && w.value(2).startsWith(QLatin1Char('(')))
            type += w.value(2);
        const qsizetype paren = type.indexOf(QLatin1Char('('));
        if (paren >= 0) {
            c.length = TextToIntDef(type.mid(paren + 1, type.size() - paren - 2).trimmed(), 0);
            type = type.left(paren);
        }
        c.type = type;
        c.key = keys.contains(c.name.toUpper())
                || part.contains(QRegularExpression(QStringLiteral("\\bPRIMARY\\s+KEY\\b"),
                                                    QRegularExpression::CaseInsensitiveOption));
        columns.append(c);
    }
    return columns;
}

void TSQY_SQLITE::showCatalogueError(const QString &sError)
{
    qz::showMessage(qz::MessageKind::Warning, QStringLiteral("Warnung"),
                    QStringLiteral("Es ist ein Fehler aufgetreten:\n") + sError);
}

void TSQY_SQLITE::FieldInit(const QString &sName)
{
    startFieldList(sName);
    if (!connection()) {
        guardError(qz::kConnectionPointerNotSet, QStringLiteral("FieldInit"));
        return;
    }
    QString create;
    const QString error = readCatalogue(
        QStringLiteral("SELECT SQL FROM sqlite_master WHERE UPPER(TBL_NAME)=") + vS(sName.trimmed().toUpper())
            + QStringLiteral(" AND UPPER(TYPE)='TABLE'"),
        [&create](qz::DbQuery &q) {
            if (create.isEmpty())
                create = q.fieldByName(QStringLiteral("SQL"))->asString();
        });
    if (!error.isEmpty()) {
        showCatalogueError(error);
        return;
    }
    for (const Column &c : parseCreateTable(create)) {
        const QString letter = typeLetter(c.type);
        addField(c.name, letter, letter == QLatin1String("S") ? QString::number(c.length) : QString());
    }
}

void TSQY_SQLITE::IndexInit(const QString &sName)
{
    startIndexList(sName);
    if (!connection()) {
        guardError(qz::kConnectionPointerNotSet, QStringLiteral("IndexInit"));
        return;
    }
    // The key's real columns and every index with its real columns, from the catalogue.
    const QString table = vS(sName.trimmed());
    QStringList keys;
    QString error = readCatalogue(
        QStringLiteral("SELECT name FROM pragma_table_info(") + table + QStringLiteral(") WHERE pk>0 ORDER BY pk"),
        [&keys](qz::DbQuery &q) { keys.append(q.fieldByName(QStringLiteral("name"))->asString()); });
    if (error.isEmpty() && !keys.isEmpty())
        addIndex(QStringLiteral("P"), sName, sName + QStringLiteral("_PK"), keys.join(QLatin1Char(',')));
    struct Index {
        QString name;
        bool unique;
    };
    QList<Index> indexes;
    if (error.isEmpty())
        error = readCatalogue(QStringLiteral("SELECT name, \"unique\" AS uq FROM pragma_index_list(") + table
                                  + QStringLiteral(") WHERE origin<>'pk' ORDER BY seq DESC"),
                              [&indexes](qz::DbQuery &q) {
                                  indexes.append({q.fieldByName(QStringLiteral("name"))->asString(),
                                                  q.fieldByName(QStringLiteral("uq"))->asInteger() != 0});
                              });
    for (const Index &index : std::as_const(indexes)) {
        if (!error.isEmpty())
            break;
        QStringList columns;
        error = readCatalogue(QStringLiteral("SELECT name FROM pragma_index_info(") + vS(index.name)
                                  + QStringLiteral(") ORDER BY seqno"),
                              [&columns](qz::DbQuery &q) { columns.append(q.fieldByName(QStringLiteral("name"))->asString()); });
        addIndex(index.unique ? QStringLiteral("U") : QStringLiteral("I"), sName, index.name,
                 columns.join(QLatin1Char(',')));
    }
    if (!error.isEmpty()) {
        showCatalogueError(error);
        return;
    }
    finishIndexList();
}
