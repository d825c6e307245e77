// SPDX-License-Identifier: MIT

#include "database/cpas_QZ_SQX.h"

#include "util/cmod_string.h"

#include <QStringList>

#include <exception>

namespace qz {

// Gives every back-end its common ground: stored settings, neutral answers for operations it does
// not override, and one route for errors. SQL text is delegated to dialect(), so a back-end that
// overrides this one method changes the type names, literals and fragments together. A failure
// runs from reportOutcome or ReportError through LogFormat to the log and into ErrorText, where
// callers of operations without an error result find it. The type name that selects a database is
// turned into its number here as well.
int dbTypeCode(const QString &sDbType)
{
    // The position in this list plus one is the code, so the order must match DbTypeCodes. " mysql
    // " is trimmed and upper-cased to "MYSQL", found at index 0 and gives 1; a name inserted in
    // the middle would shift all codes after it.
    static const char *const names[] = {"MYSQL", "ADOMDB", "MSSQL", "ORACLE", "SQLITE", "POSTGRE", "DB2"};
    const QString name = trimBlanks(sDbType).toUpper();
    for (int i = 0; i < int(std::size(names)); ++i) {
        // The whole name has to match, so a longer spelling of a listed name ends as
        // DbTypeUnknown.
        if (name == QLatin1String(names[i]))
            return i + 1;
    }
    return DbTypeUnknown;
}

} // namespace qz

TSQY::TSQY(QObject *parent) : QObject(parent) {}

TSQY::TSQY(qz::ApplicationLog *oApp, QObject *parent) : QObject(parent), m_oApp(oApp) {}

TSQY::~TSQY() = default;

// --- Connection settings ----------------------------------------------------

QString TSQY::User() const { return m_sUser; }
void TSQY::SetUser(const QString &sValue) { m_sUser = sValue; }
QString TSQY::Password() const { return m_sPassword; }
void TSQY::SetPassword(const QString &sValue) { m_sPassword = sValue; }
QString TSQY::DbType() const { return m_sDbType; }
void TSQY::SetDbType(const QString &sValue) { m_sDbType = sValue; }
// Worked out on each call through the virtual DbType(), so it follows SetDbType at once and there
// is no second value to keep in step.
int TSQY::DbTypeCode() const { return qz::dbTypeCode(DbType()); }
QString TSQY::DbServer() const { return m_sDbServer; }
void TSQY::SetDbServer(const QString &sValue) { m_sDbServer = sValue; }
QString TSQY::DbDatabase() const { return m_sDbDataBase; }
void TSQY::SetDbDatabase(const QString &sValue) { m_sDbDataBase = sValue; }
QString TSQY::DbDatabaseFile() const { return m_sDbDataBaseFile; }
void TSQY::SetDbDatabaseFile(const QString &sValue) { m_sDbDataBaseFile = sValue; }
QString TSQY::Provider() const { return m_sProvider; }
void TSQY::SetProvider(const QString &sValue) { m_sProvider = sValue; }
QString TSQY::ErrorText() const { return m_sErrorText; }
void TSQY::SetErrorText(const QString &sValue)
{
    // Both tests ask for null, not for empty: an empty text that is not null is still assigned.
    // HasErrorText is false for either.
    if (sValue.isNull() && m_sErrorText.isNull())   // cleared before every call, mostly already clear
        return;
    m_sErrorText = sValue;
}
bool TSQY::Located() const { return m_bLocated; }
void TSQY::SetLocated(bool bValue) { m_bLocated = bValue; }
QString TSQY::DbSID() const { return m_sSID; }
void TSQY::SetDbSID(const QString &sValue) { m_sSID = sValue; }
qint32 TSQY::DbPort() const { return m_iPort; }
void TSQY::SetDbPort(qint32 iValue) { m_iPort = iValue; }
bool TSQY::DbDirekt() const { return m_bDirekt; }
void TSQY::SetDbDirekt(bool bValue) { m_bDirekt = bValue; }

// --- Cursor state defaults --------------------------------------------------

int TSQY::RecordCount() { return 0; }
// True by default, so a loop that runs until Eof ends at once on an object without a cursor.
bool TSQY::Eof() { return true; }
bool TSQY::Bof() { return true; }
bool TSQY::Empty() { return true; }
bool TSQY::Modified() { return false; }
QString TSQY::ApplyUpdates() { return QString(); }
// False tells the caller that it owns no transaction and must not commit or roll back;
// runGuardedUpdate relies on this.
bool TSQY::beginTransaction() { return false; }
QString TSQY::commitTransaction() { return QString(); }
QString TSQY::rollbackTransaction() { return QString(); }

QString TSQY::reportOutcome(const qz::SqxOutcome &outcome, const QString &sFunction)
{
    // A failure without a text is treated like a success: nothing is logged, and lastOutcome keeps
    // what it held before.
    if (outcome.isOk() || outcome.text.isEmpty())
        return QString();
    // Kept before the two log paths part, so lastOutcome describes the failure whichever of them
    // is taken.
    keepOutcome(outcome);
    if (!expectedConflict())
        return ReportError(outcome.text, sFunction);
    const QString line = LogFormat(outcome.text, unitName(), sFunction);
    // LogDebugInfo does not store its text, so ErrorText is set here. The caller thus sees an
    // expected conflict as an error like any other, and just the error log is spared.
    SetErrorText(line);
    LogDebugInfo(line);
    return line;
}

QString TSQY::ReportError(const QString &sText, const QString &sFunction)
{
    // Returning early leaves an older ErrorText in place. A result can therefore be passed through
    // here unconditionally, but an empty one does not clear the error.
    if (sText.isEmpty())
        return sText;
    const QString line = LogFormat(sText, unitName(), sFunction);
    LogError(line);
    return line;
}

// --- Metadata defaults ------------------------------------------------------

void TSQY::TableInit() {}
void TSQY::TableFini() {}
// With a count of 0, a loop from 1 to the count never asks for a name.
int TSQY::TableCount() { return 0; }
QString TSQY::TableName(int) { return QString(); }
void TSQY::FieldInit(const QString &) {}
void TSQY::FieldFini() {}
int TSQY::FieldCount() { return 0; }
QString TSQY::FieldName(int) { return QString(); }
QString TSQY::FieldDef(int) { return QString(); }
// The null pointer can be handed straight to bSetFieldValue and bGetFieldValue, which both check
// for it.
qz::DataField *TSQY::Field(const QString &) { return nullptr; }
void TSQY::IndexInit(const QString &) {}
void TSQY::IndexFini() {}
int TSQY::IndexCount() { return 0; }
QString TSQY::IndexText(int) { return QString(); }
QString TSQY::IndexInfo(int) { return QString(); }
QString TSQY::IndexCreate(const QString &) { return QString(); }

// --- Dialect: column type names ----------------------------------------------

const qz::SqlDialect &TSQY::dialect() const { return qz::sqlDialect(qz::DbTypeUnknown); }

// These go through the virtual dialect(), so a call on a TSQY pointer still gives the type name of
// the actual back-end.
QString TSQY::tS_Length(int iLen) const { return dialect().stringType(iLen); }
QString TSQY::tS() const { return dialect().stringTypeName(); }
QString TSQY::tI() const { return dialect().integerType(); }
QString TSQY::tR() const { return dialect().realType(); }
QString TSQY::tD() const { return dialect().dateType(); }
QString TSQY::tB() const { return dialect().booleanType(); }
QString TSQY::tM() const { return dialect().memoType(); }

// --- Field readers and writers: neutral defaults ------------------------------

QString TSQY::gS(const QString &, const QString &) { return QString(); }
// The base readers ignore the fallback argument: gI with a fallback of 5 still gives 0. A back-end
// has to override them for the fallback to count.
qint32 TSQY::gI(const QString &, qint32) { return 0; }
bool TSQY::gB(const QString &, bool) { return false; }
double TSQY::gR(const QString &, double) { return 0.0; }
// 0.0 lies below the limit of 0.001 and so reads as an empty date.
TDateTime TSQY::gD(const QString &, TDateTime) { return 0.0; }
QString TSQY::gZ(const QString &, const QString &) { return QString(); }

void TSQY::sS(const QString &, const QString &) {}
void TSQY::sI(const QString &, qint32) {}
void TSQY::sB(const QString &, bool) {}
void TSQY::sR(const QString &, double) {}
void TSQY::sD(const QString &, TDateTime) {}
void TSQY::sZ(const QString &, const QString &) {}

// --- Literals and fragments: the dialect's ----------------------------------------

namespace {
// Static operations have no object and cannot ask the virtual dialect(), so the base rules are
// fixed here.
const qz::SqlDialect &baseRules() { return qz::sqlDialect(qz::DbTypeUnknown); }
} // namespace

// Static functions are not virtual: the class named in the call decides, not the object.
// TSQY::ClassvS gives the base form even where the connection at hand belongs to another dialect;
// vS gives that object's own.
QString TSQY::ClassvS(const QString &sWert) { return baseRules().stringLiteral(sWert); }
QString TSQY::ClassvX(const QString &sWert, int MaxLen) { return baseRules().cutStringLiteral(sWert, MaxLen); }
QString TSQY::ClassvI(qint32 iWert) { return baseRules().integerLiteral(iWert); }
QString TSQY::ClassvB(bool bWert) { return baseRules().booleanLiteral(bWert); }
QString TSQY::ClassvR(double rWert) { return baseRules().realLiteral(rWert); }
QString TSQY::ClassvD(TDateTime dWert) { return baseRules().dateLiteral(dWert); }
QString TSQY::ClassvZ(const QString &zWert) { return baseRules().timestampLiteral(zWert); }

bool TSQY::isSafeDateText(const QString &zWert, bool bHashMarks)
{
    return qz::SqlDialect::isSafeDateText(zWert, bHashMarks);
}

// Text meant for this connection belongs here, since the dialect is looked up on the actual object
// at each call.
QString TSQY::vS(const QString &sWert) const { return dialect().stringLiteral(sWert); }
QString TSQY::vX(const QString &sWert, int MaxLen) const { return dialect().cutStringLiteral(sWert, MaxLen); }
QString TSQY::vI(qint32 iWert) const { return dialect().integerLiteral(iWert); }
QString TSQY::vB(bool bWert) const { return dialect().booleanLiteral(bWert); }
QString TSQY::vR(double rWert) const { return dialect().realLiteral(rWert); }
QString TSQY::vD(TDateTime dWert) const { return dialect().dateLiteral(dWert); }
QString TSQY::vZ(const QString &zWert) const { return dialect().timestampLiteral(zWert); }

QString TSQY::fWhereIn(const QString &sFilter, int iMax, const QString &sVar) const
{
    return dialect().whereIn(sFilter, iMax, sVar);
}
QString TSQY::fUpperWithParam(const QString &VarName) const { return dialect().upperWithParam(VarName); }
QString TSQY::fUpper() const { return dialect().upper(); }
QString TSQY::fIsNullWithParam(const QString &VarName) const { return dialect().isNullWithParam(VarName); }
QString TSQY::fCreateTableEnd() const { return dialect().createTableEnd(); }
QString TSQY::fCreateTableStatement(const QString &sParams) const { return dialect().createTableStatement(sParams); }
QString TSQY::fBooleanQuery(const QString &VarName) const { return dialect().booleanQuery(VarName); }

QString TSQY::fConCat(const QString &s1, const QString &s2, const QString &s3, const QString &s4,
                      const QString &s5, const QString &s6) const
{
    return dialect().conCat(s1, s2, s3, s4, s5, s6);
}

// Builds the statement and does not run it; the caller passes the text to Execute.
QString TSQY::fMemoUpdateStatement(const QString &sVarName, const QString &sMemo, const QString &sTableName,
                                   const QString &sIdVarName, qint32 iId) const
{
    return dialect().memoUpdateStatement(sVarName, sMemo, sTableName, sIdVarName, iId);
}

// --- Boolean field objects --------------------------------------------------

void TSQY::bSetFieldValue(qz::DataField *Field, bool bValue)
{
    // A missing field is skipped silently, without an entry in ErrorText.
    if (!Field)
        return;
    try {
        Field->setAsBoolean(bValue);
    } catch (const std::exception &e) {
        // A dataset that is not being edited refuses the value.
        ReportError(QString::fromUtf8(e.what()), QStringLiteral("TSQY.bSetFieldValue"));
    }
}

// False can mean a false value, no field or a failed read. Only the last one sets ErrorText, and a
// successful read does not clear it, so a caller who needs the difference has to clear it
// beforehand.
bool TSQY::bGetFieldValue(qz::DataField *Field)
{
    if (!Field)
        return false;
    try {
        return Field->asBoolean();
    } catch (const std::exception &e) {
        // The exception ends here, in keeping with the layer's rule that nothing throws out to the
        // caller.
        ReportError(QString::fromUtf8(e.what()), QStringLiteral("TSQY.bGetFieldValue"));
        return false;
    }
}

// --- Logging ----------------------------------------------------------------

QString TSQY::LogFormat(const QString &sText, const QString &sUnit, const QString &sFunction)
{
    // m_oApp becomes null by itself when the application object is destroyed, so this test also
    // covers an object that outlives it; the free function then formats the line.
    if (m_oApp)
        return m_oApp->LogFormat(sText, sUnit, sFunction);
    return qz::formatLogLine(sText, sUnit, sFunction);
}

void TSQY::LogError(const QString &sText)
{
    // Stored before the application is asked for, so the error is available even when there is no
    // log to write to. SetErrorText is virtual, so an override sees these texts too.
    SetErrorText(sText);
    if (m_oApp)
        m_oApp->LogError(sText, true);
}

void TSQY::LogDebugInfo(const QString &sText)
{
    // Unlike LogError this leaves ErrorText untouched, and it drops the text while debugging is
    // switched off.
    if (m_oApp && m_oApp->debugEnabled())
        m_oApp->LogDebugInfo(sText, true);
}

void TSQY::LogInfo(const QString &sText)
{
    // Does not depend on the debug switch, and like the debug log leaves ErrorText as it is.
    if (m_oApp)
        m_oApp->LogInfo(sText, true);
}
