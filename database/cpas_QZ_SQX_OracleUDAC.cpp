// SPDX-License-Identifier: MIT

#include "database/cpas_QZ_SQX_OracleUDAC.h"

#include "platform/db_field.h"

#include <QMap>

namespace {

// Statements run as scripts with their commit; a missing connection is a
// missing session, which Connected reports too.  A key clash is ORA-00001
// (native code 1), a deadlock ORA-00060.
qz::SqxBackendDescription oracleDescription()
{
    // The designated initialisers must keep the order in which the struct declares its members, as
    // C++20 demands. Each error is listed twice, as the bare native number and in its ORA- form
    // with leading zeros, such as "60" and "ORA-00060".
    return {.statements = qz::SqxBackendDescription::Statements::AsCommittedScript,
            .missingConnection = qz::kSessionPointerNotSet,
            .connectedGuards = true,
            .errorCodes = {.duplicateKey = {QStringLiteral("1"), QStringLiteral("ORA-00001")},
                           .writeConflict = {QStringLiteral("60"), QStringLiteral("ORA-00060")},
                           .unclear = {},
                           .endsTransaction = {}}};
}

} // namespace

// Delegates with a null log, so that the set-up stays in the other constructor.
TSQY_OracleUDAC::TSQY_OracleUDAC(QObject *parent) : TSQY_OracleUDAC(nullptr, parent) {}

TSQY_OracleUDAC::TSQY_OracleUDAC(qz::ApplicationLog *oApp, QObject *parent)
    : qz::SqxBackend(oracleDescription(), oApp, parent)
{
    m_sDbType = QStringLiteral("ORACLE");
}

// The session is closed here, while the object is still a TSQY_OracleUDAC: in the base destructor
// virtual calls would no longer reach the overrides of this class.
TSQY_OracleUDAC::~TSQY_OracleUDAC()
{
    DatabaseFini();
}

// Opens p_sSQL on a query of its own and returns an empty string on success, else the error text
// with the SQL appended. When the session has run out of cursors, it is closed, connected again
// and the statement tried once more; a second failure is final.
QString TSQY_OracleUDAC::QueryOpen(const QString &p_sSQL)
{
    if (!connection())
        return guardError(description().missingConnection, QStringLiteral("QueryOpen"));
    SetErrorText(QString());
    // One try from start to end: each call takes a fresh query, so the retry holds nothing of the
    // session that was closed in between. A failed query is dropped at once, and the outcome gets
    // a text even when the error brought none.
    auto attempt = [this, &p_sSQL]() -> qz::SqxOutcome {
        qz::DbQuery *q = freshOwnQuery();
        q->setSql(p_sSQL);
        try {
            q->prepare();
            q->open();
        } catch (const qz::DbError &e) {
            dropOwnQuery();
            qz::SqxOutcome failure = failureOf(e);
            if (failure.text.isEmpty())
                failure.text = QStringLiteral("Unbekannter Fehler");
            return failure;
        }
        return qz::SqxOutcome::ok();
    };
    // The server's error code decides on the retry (ORA-01000, maximum open
    // cursors exceeded); its message only when the driver gave no code.
    auto cursorsExhausted = [](const qz::SqxOutcome &o) {
        // A code that is present settles the matter alone: "942" gives no retry, whatever the
        // message says. The code is compared without leading zeros, the message in its ORA- form.
        return o.nativeCode.isEmpty() ? o.text.contains(QLatin1String("ORA-01000"))
                                      : o.nativeCode == QLatin1String("1000");
    };
    qz::SqxOutcome outcome = attempt();
    if (!outcome.isOk() && cursorsExhausted(outcome)) {
        // Oracle counts open cursors per session, so a new session starts with the full allowance.
        // The query is closed before the connection it runs on.
        QueryClose();
        DatabaseFini();
        DatabaseInit();
        SetErrorText(QString());
        // The result of DatabaseInit is not looked at; a reconnect that left no connection is
        // caught here and ends as the missing-connection failure.
        outcome = connection() ? attempt() : qz::SqxOutcome::failed(description().missingConnection);
    }
    if (outcome.isOk())
        return QString();
    outcome.text += sqlSuffix(p_sSQL);
    return fail(outcome, QStringLiteral("QueryOpen")).trimmed();
}

// The base closes first, then the query made by QueryOpen is dropped. The result is always empty.
QString TSQY_OracleUDAC::QueryClose()
{
    SqxBackend::QueryClose();
    dropOwnQuery();
    return QString();
}

// Without a work query the answer is true; otherwise the query decides.
bool TSQY_OracleUDAC::Modified()
{
    qz::DbQuery *q = workQuery();
    return !q || q->isModified();
}

QString TSQY_OracleUDAC::ApplyUpdates()
{
    qz::DbConnection *c = connection();
    if (!c)
        return guardError(description().missingConnection, QStringLiteral("ApplyUpdates"));
    return guarded(QStringLiteral("ApplyUpdates"), [c] { c->applyUpdates(); });
}

// Turns the two characters backslash and n into a real CR LF before the base builds the value:
// a\nb, four characters as typed, is stored as a, CR, LF, b.
QVariant TSQY_OracleUDAC::textValue(const QString &sWert) const
{
    QString text = sWert;
    text.replace(QLatin1String("\\n"), QLatin1String("\r\n"));
    return SqxBackend::textValue(text);
}

// The password is left out here; OdbcConnectionString carries it for the driver.
QString TSQY_OracleUDAC::ConnectionString()
{
    return QStringLiteral("Provider Name=Oracle;Server=") + DbServer() + QStringLiteral(";User ID=") + User();
}

QString TSQY_OracleUDAC::OdbcConnectionString() const
{
    // DbServer takes two forms. Exactly three parts, such as "dbhost:1521:ORCL", become a full
    // connect descriptor with HOST=dbhost, PORT=1521 and SID=ORCL; anything else, such as a TNS
    // alias or "host:port", goes to DBQ unchanged.
    QString server = DbServer();
    const QStringList parts = server.split(QLatin1Char(':'));
    if (parts.size() == 3)   // host:port:SID of a direct connection
        server = QStringLiteral("(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=%1)(PORT=%2))(CONNECT_DATA=(SID=%3)))")
                     .arg(parts[0].trimmed(), parts[1].trimmed(), parts[2].trimmed());
    return QStringLiteral("DRIVER=") + qz::odbcValue(m_sOdbcDriver) + QStringLiteral(";DBQ=") + qz::odbcValue(server)
           + QStringLiteral(";UID=") + qz::odbcValue(User()) + QStringLiteral(";PWD=") + qz::odbcValue(Password())
           + QLatin1Char(';');
}

QString TSQY_OracleUDAC::tableListQuery() const
{
    // ALL_TABLES would add every schema the user may read, without the owner's name; tables
    // in the recycle bin (BIN$...) are gone for the application.
    return QStringLiteral("SELECT TABLE_NAME FROM USER_TABLES WHERE TABLE_NAME NOT LIKE 'BIN$%' ORDER BY TABLE_NAME");
}

// QODBC takes a whole connection string in place of a data source name, so server, user and
// password all travel in setDatabase.
void TSQY_OracleUDAC::setUpConnection(qz::DbConnection &oConnection)
{
    oConnection.setDriverName(QStringLiteral("QODBC"));
    oConnection.setProviderName(QStringLiteral("ORACLE"));
    oConnection.setDatabase(OdbcConnectionString());
    // Direct connections wait at most 30 seconds for the server.
    oConnection.setConnectOptions(DbDirekt() ? QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=30") : QString());
}

// The format belongs to the session and is lost with it, so each new session needs it again. It
// governs Oracle's implicit conversion between DATE and text.
QString TSQY_OracleUDAC::afterConnect()
{
    return Execute(QStringLiteral("ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY-MM-DD hh24:mi:ss'"));
}

// TRUNCATE is DDL in Oracle: it commits the open transaction and cannot be rolled back.
QString TSQY_OracleUDAC::Truncate(const QString &Tablename)
{
    return ExecuteScript(QStringLiteral("TRUNCATE TABLE ") + Tablename + QLatin1Char(';'));
}

// Oracle index names are unique within a schema, so the statement needs no table and the second
// parameter stays unused.
QString TSQY_OracleUDAC::dropIndexStatement(const QString &sName, const QString &) const
{
    return QStringLiteral("DROP INDEX ") + sName;
}

void TSQY_OracleUDAC::bSetFieldValue(qz::DataField *Field, bool bValue)
{
    if (Field)
        Field->setValue(QVariant(bValue ? 1 : 0));
}

// A null pointer and a NULL value read as false, any number other than 0 as true, so -1 counts as
// well as the 1 that bSetFieldValue writes.
bool TSQY_OracleUDAC::bGetFieldValue(qz::DataField *Field)
{
    return Field && !Field->isNull() && Field->value().toLongLong() != 0;
}

// Maps a catalogue type to the letter used in the field list. NUMBER(10,2) gives "R", NUMBER(10,0)
// and a NUMBER without a recorded scale give "I". Types not listed come back as their trimmed
// upper-case name.
QString TSQY_OracleUDAC::typeLetter(const QString &sType, int iLength, int iScale, bool bScaleKnown)
{
    const QString t = sType.trimmed().toUpper();
    if (t == QLatin1String("DATE"))
        return QStringLiteral("D");
    if (t == QLatin1String("NUMBER"))
        return !bScaleKnown || iScale == 0 ? QStringLiteral("I") : QStringLiteral("R");
    if (t == QLatin1String("FLOAT"))
        return QStringLiteral("R");
    // Must stand before the general CHAR test: CHAR(1) serves as a Boolean, while CHAR(2) falls
    // through to "S".
    if (t == QLatin1String("CHAR") && iLength == 1)
        return QStringLiteral("B");
    if (t == QLatin1String("VARCHAR2") || t == QLatin1String("CHAR"))
        return QStringLiteral("S");
    if (t == QLatin1String("CLOB"))
        return QStringLiteral("M");
    return t;
}

void TSQY_OracleUDAC::FieldInit(const QString &sName)
{
    startFieldList(sName);
    if (!connection()) {
        guardError(qz::kSessionPointerNotSet, QStringLiteral("FieldInit"));
        return;
    }
    SetErrorText(QString());
    // Oracle stores unquoted names in upper case, hence the upper-cased owner. sName is compared
    // as given and must match the catalogue's spelling.
    const QString sql = QStringLiteral("SELECT TABLE_NAME, COLUMN_ID, COLUMN_NAME, DATA_TYPE, DATA_LENGTH, DATA_SCALE"
                                       " FROM all_tab_columns WHERE OWNER=")
                        + vS(User().trimmed().toUpper()) + QStringLiteral(" AND TABLE_NAME=") + vS(sName)
                        + QStringLiteral(" ORDER BY COLUMN_ID");
    const QString error = readCatalogue(sql, [this](qz::DbQuery &q) {
        const QString name = q.fieldByName(QStringLiteral("COLUMN_NAME"))->asString();
        const QString type = q.fieldByName(QStringLiteral("DATA_TYPE"))->asString();
        const int length = q.fieldByName(QStringLiteral("DATA_LENGTH"))->asInteger();
        const qz::DbField *scale = q.fieldByName(QStringLiteral("DATA_SCALE"));
        // The null test travels separately because a NULL scale read as an integer could not be
        // told from a real 0.
        const QString letter = typeLetter(type, length, scale->asInteger(), !scale->isNull());
        addField(name, letter, letter == QLatin1String("S") ? QString::number(length) : QString());
    });
    if (!error.isEmpty())
        fail(error, QStringLiteral("FieldInit"));
}

// Builds the list in three passes: primary key, then index columns as "I", then the unique indexes
// re-marked as "U". A later pass runs only while no error has occurred, and finishIndexList is
// reached only when all succeeded.
void TSQY_OracleUDAC::IndexInit(const QString &sName)
{
    startIndexList(sName);
    if (!connection()) {
        guardError(qz::kSessionPointerNotSet, QStringLiteral("IndexInit"));
        return;
    }
    SetErrorText(QString());
    const QString owner = vS(User().trimmed().toUpper());
    const QString table = vS(sName);
    QString keyName;
    QString error = readCatalogue(
        QStringLiteral("SELECT a.CONSTRAINT_NAME,b.COLUMN_NAME FROM ALL_Constraints a, ALL_CONS_COLUMNS b WHERE a.OWNER=")
            + owner + QStringLiteral(" AND a.TABLE_NAME=") + table
            + QStringLiteral(" AND a.CONSTRAINT_TYPE='P' AND a.TABLE_NAME=b.TABLE_NAME AND a.OWNER=b.OWNER"
                             " AND a.CONSTRAINT_NAME=b.CONSTRAINT_NAME AND NOT (a.TABLE_NAME LIKE '%$%')"),
        [&](qz::DbQuery &q) {
            // keyName doubles as the mark that the key is entered; further rows add nothing.
            if (!keyName.isEmpty())
                return;
            keyName = q.fieldByName(QStringLiteral("CONSTRAINT_NAME"))->asString();
            addIndex(QStringLiteral("P"), sName, keyName, q.fieldByName(QStringLiteral("COLUMN_NAME"))->asString());
        });
    // Index name to the position of its first entry, so that the third pass can find the entry to
    // re-mark.
    QMap<QString, int> firstEntry;
    if (error.isEmpty())
        error = readCatalogue(QStringLiteral("SELECT INDEX_NAME,COLUMN_NAME FROM SYS.ALL_IND_COLUMNS WHERE TABLE_OWNER=")
                                  + owner + QStringLiteral(" AND TABLE_NAME=") + table,
                              [&](qz::DbQuery &q) {
                                  const QString name = q.fieldByName(QStringLiteral("INDEX_NAME"))->asString();
                                  // The index that bears the constraint's name is already listed
                                  // as "P".
                                  if (name == keyName)
                                      return;
                                  const int iPosition = addIndex(QStringLiteral("I"), sName, name,
                                                                 q.fieldByName(QStringLiteral("COLUMN_NAME"))->asString());
                                  if (!firstEntry.contains(name))
                                      firstEntry.insert(name, iPosition);
                              });
    if (error.isEmpty())
        error = readCatalogue(QStringLiteral("SELECT INDEX_NAME,UNIQUENESS FROM SYS.ALL_INDEXES WHERE TABLE_OWNER=")
                                  + owner + QStringLiteral(" AND TABLE_NAME=") + table,
                              [&](qz::DbQuery &q) {
                                  const QString name = q.fieldByName(QStringLiteral("INDEX_NAME"))->asString();
                                  if (name == keyName || !firstEntry.contains(name)
                                      || q.fieldByName(QStringLiteral("UNIQUENESS"))->asString() != QLatin1String("UNIQUE"))
                                      return;
                                  const int iPosition = firstEntry.value(name);
                                  // Rewrites the entry in place and keeps its column, the fifth
                                  // "~" part of the existing text. IndexInfo counts one higher
                                  // than setIndex: position 2 is read back with IndexInfo(3).
                                  setIndex(iPosition, QStringLiteral("U"), sName, name,
                                           IndexInfo(iPosition + 1).section(QLatin1Char('~'), 4, 4));
                              });
    if (!error.isEmpty()) {
        fail(error, QStringLiteral("IndexInit"));
        return;
    }
    finishIndexList();
}
