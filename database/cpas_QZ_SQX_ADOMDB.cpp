// SPDX-License-Identifier: MIT

#include "database/cpas_QZ_SQX_ADOMDB.h"



namespace {

// Statements run on the connection; the readers guard; a Boolean is read
// through the field; the driver's key-clash codes are not known, so the
// message tells.
qz::SqxBackendDescription accessDescription()
{
    // Designated initialisers must follow the order in which the struct declares its members.
    // sqlOnNewLine, which the MySQL back-end sets, is left out and keeps its default.
    return {.statements = qz::SqxBackendDescription::Statements::OnConnection,
            .missingFieldNamed = false,
            .cursorReadersGuard = true,
            .booleansThroughField = true,
            .errorCodes = {}};
}

} // namespace

TSQY_ADOMDB::TSQY_ADOMDB(QObject *parent) : TSQY_ADOMDB(nullptr, parent) {}

TSQY_ADOMDB::TSQY_ADOMDB(qz::ApplicationLog *oApp, QObject *parent) : qz::SqxBackend(accessDescription(), oApp, parent)
{
    // Both members belong to the base class, so they can only be set here, after its constructor
    // has run.
    m_sDbType = QStringLiteral("ADOMDB");
    m_sProvider = QStringLiteral("Microsoft.Jet.OLEDB.4.0");
}

TSQY_ADOMDB::~TSQY_ADOMDB()
{
    // Has to happen here: once this destructor is done, m_sOdbcDriver is gone and virtual calls
    // from the base destructor no longer reach this class.
    DatabaseFini();
}

QString TSQY_ADOMDB::ConnectionString()
{
    // Only DbDatabaseFile varies. setUpConnection passes on OdbcConnectionString instead, so an
    // option changed here does not reach the ODBC driver through it.
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Password=\"\";User ID=") + QStringLiteral(";Data Source=")
           + qz::oleDbValue(DbDatabaseFile())
           + QStringLiteral(";Mode=Share Deny None;Extended Properties=\"\";Locale Identifier=1033;")
           + QStringLiteral("Jet OLEDB:System database=")
           + QStringLiteral(";Jet OLEDB:Registry Path=\"\";Jet OLEDB:Database Password=\"\";Jet OLEDB:")
           + QStringLiteral("Engine Type=4;Jet OLEDB:Database Locking Mode=0;")
           + QStringLiteral("Jet OLEDB:Global Partial Bulk Ops=2;") + QStringLiteral("Jet OLEDB:Global Bulk Transactions=1;")
           + QStringLiteral("Jet OLEDB:New Database Password=\"\";") + QStringLiteral("Jet OLEDB:Create System Database=False;")
           + QStringLiteral("Jet OLEDB:Encrypt Database=False;")
           + QStringLiteral("Jet OLEDB:Don't Copy Locale on Compact=False;")
           + QStringLiteral("Jet OLEDB:Compact Without Replica Repair=False;") + QStringLiteral("Jet OLEDB:SFP=False");
}

QString TSQY_ADOMDB::OdbcConnectionString() const
{
    return QStringLiteral("DRIVER=") + qz::odbcValue(m_sOdbcDriver) + QStringLiteral(";DBQ=")
           + qz::odbcValue(DbDatabaseFile()) + QLatin1Char(';');
}

void TSQY_ADOMDB::setUpConnection(qz::DbConnection &oConnection)
{
    // QODBC accepts a whole ODBC connection string in place of a data source name, so driver and
    // file both go in through setDatabase. The string is built at this moment; a later
    // SetOdbcDriver counts only when this runs again.
    oConnection.setDriverName(QStringLiteral("QODBC"));
    oConnection.setProviderName(Provider());
    oConnection.setDatabase(OdbcConnectionString());
}

QString TSQY_ADOMDB::Truncate(const QString &Tablename)
{
    // Access SQL has no TRUNCATE TABLE, so the rows are deleted instead.
    return Execute(QStringLiteral("DELETE FROM ") + Tablename);
}
