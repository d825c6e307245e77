// SPDX-License-Identifier: MIT

#include "database/cpas_QZ_SQX_ADOMDF.h"


namespace {

// Statements run on the connection; the readers guard; a Boolean is read
// through the field.  Key clashes are errors 2627 (primary key) and 2601
// (unique index), a deadlock victim is 1205, a lock request that timed out 1222.
qz::SqxBackendDescription sqlServerDescription()
{
    // The codes are texts and belong to this server alone: 1205 is a deadlock victim here but a
    // lock wait timeout in the MySQL back-end, so the lists cannot be shared.
    return {.statements = qz::SqxBackendDescription::Statements::OnConnection,
            .missingFieldNamed = false,
            .cursorReadersGuard = true,
            .booleansThroughField = true,
            .errorCodes = {.duplicateKey = {QStringLiteral("2627"), QStringLiteral("2601")},
                           .writeConflict = {QStringLiteral("1205"), QStringLiteral("1222")},
                           .unclear = {},
                           .endsTransaction = {}}};
}

} // namespace

// Passes both arguments, because a lone nullptr would fit either constructor and be ambiguous.
TSQY_ADOMDF::TSQY_ADOMDF(QObject *parent) : TSQY_ADOMDF(nullptr, parent) {}

TSQY_ADOMDF::TSQY_ADOMDF(qz::ApplicationLog *oApp, QObject *parent) : qz::SqxBackend(sqlServerDescription(), oApp, parent)
{
    m_sDbType = QStringLiteral("ADOMDF");
    m_sProvider = QStringLiteral("SQLOLEDB.1");
}

TSQY_ADOMDF::~TSQY_ADOMDF()
{
    // Runs while this class is still whole; in the base destructor its overrides and m_sOdbcDriver
    // would no longer be available.
    DatabaseFini();
}

QString TSQY_ADOMDF::ConnectionString()
{
    // Each setting goes through oleDbValue, while the options after Data Source are fixed. The
    // result contains the password.
    return QStringLiteral("Provider=") + qz::oleDbValue(Provider()) + QStringLiteral(";")
           + QStringLiteral("Persist Security Info=True;") + QStringLiteral("User ID=") + qz::oleDbValue(User())
           + QStringLiteral(";") + QStringLiteral("Password=") + qz::oleDbValue(Password()) + QStringLiteral(";")
           + QStringLiteral("Initial Catalog=") + qz::oleDbValue(DbDatabase()) + QStringLiteral(";")
           + QStringLiteral("Data Source=") + qz::oleDbValue(DbServer()) + QStringLiteral(";")
           + QStringLiteral("Use Procedure for Prepare=1;") + QStringLiteral("Auto Translate=True;")
           + QStringLiteral("Packet Size=4096;") + QStringLiteral("Use Encryption for Data=False;")
           + QStringLiteral("Tag with column collation when possible=False");
}

QString TSQY_ADOMDF::OdbcConnectionString() const
{
    // DbPort is not read here; the SQL Server driver expects a port inside the server value, as in
    // host,1433.
    QString text = QStringLiteral("DRIVER=") + qz::odbcValue(m_sOdbcDriver) + QStringLiteral(";SERVER=")
                   + qz::odbcValue(DbServer()) + QStringLiteral(";DATABASE=") + qz::odbcValue(DbDatabase())
                   + QLatin1Char(';');
    // An empty user selects Windows authentication, and a password that is set is then left out.
    if (User().isEmpty())
        text += QStringLiteral("Trusted_Connection=yes;");
    else
        text += QStringLiteral("UID=") + qz::odbcValue(User()) + QStringLiteral(";PWD=") + qz::odbcValue(Password())
                + QLatin1Char(';');
    // Encryption as the profile says (DBENCRYPT); without the setting the
    // driver's own default applies (ODBC Driver 18: encrypted).
    if (!DbEncrypt().isEmpty())
        text += QStringLiteral("Encrypt=") + qz::odbcValue(DbEncrypt()) + QLatin1Char(';');
    // Each part ends with its own semicolon, so optional parts can be missing. With no user and
    // DBENCRYPT set to yes, the order is DRIVER, SERVER, DATABASE, Trusted_Connection, Encrypt.
    return text;
}

void TSQY_ADOMDF::setUpConnection(qz::DbConnection &oConnection)
{
    oConnection.setDriverName(QStringLiteral("QODBC"));
    oConnection.setProviderName(Provider());
    oConnection.setDatabase(OdbcConnectionString());
}

QString TSQY_ADOMDF::tableListQuery() const
{
    // BASE TABLE keeps views out. The names come without a schema, which suffices because SQL
    // Server looks up an unqualified name in the default schema first.
    return QStringLiteral("SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_TYPE='BASE TABLE'"
                          " AND TABLE_SCHEMA=SCHEMA_NAME() ORDER BY TABLE_NAME");
}

QString TSQY_ADOMDF::Truncate(const QString &Tablename)
{
    // Unlike a DELETE, this also resets an identity column, and SQL Server refuses it for a table
    // that a foreign key of another table references.
    return Execute(QStringLiteral("TRUNCATE TABLE ") + Tablename);
}
