#include "database/cpas_QZ_SQX.h"

#include "database/sql_literal_text.h"

#include "util/cmod_string.h"

#include <QStringList>

#include <exception>

namespace qz {

int dbTypeCode(const QString &sDbType)
{
    static const char *const names[] = {"MYSQL", "ADOMDB", "MSSQL", "ORACLE", "SQLITE", "POSTGRE", "DB2"};
    const QString name = trimBlanks(sDbType).toUpper();
    for (int i = 0; i < int(std::size(names)); ++i) {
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
void TSQY::SetErrorText(const QString &sValue) { m_sErrorText = sValue; }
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
bool TSQY::Eof() { return true; }
bool TSQY::Bof() { return true; }
bool TSQY::Empty() { return true; }
bool TSQY::Modified() { return false; }
QString TSQY::ApplyUpdates() { return QString(); }
bool TSQY::beginTransaction() { return false; }
QString TSQY::commitTransaction() { return QString(); }
QString TSQY::rollbackTransaction() { return QString(); }

QString TSQY::reportOutcome(const qz::SqxOutcome &outcome, const QString &sFunction)
{
    if (outcome.isOk() || outcome.text.isEmpty())
        return QString();
    m_lastOutcome = outcome;
    qz::noteReportedOutcome(outcome);
    return ReportError(outcome.text, sFunction);
}

QString TSQY::ReportError(const QString &sText, const QString &sFunction)
{
    if (sText.isEmpty())
        return sText;
    const QString line = LogFormat(sText, unitName(), sFunction);
    LogError(line);
    return line;
}

// --- Metadata defaults ------------------------------------------------------

void TSQY::TableInit() {}
void TSQY::TableFini() {}
int TSQY::TableCount() { return 0; }
QString TSQY::TableName(int) { return QString(); }
void TSQY::FieldInit(const QString &) {}
void TSQY::FieldFini() {}
int TSQY::FieldCount() { return 0; }
QString TSQY::FieldName(int) { return QString(); }
QString TSQY::FieldDef(int) { return QString(); }
qz::DataField *TSQY::Field(const QString &) { return nullptr; }
void TSQY::IndexInit(const QString &) {}
void TSQY::IndexFini() {}
int TSQY::IndexCount() { return 0; }
QString TSQY::IndexText(int) { return QString(); }
QString TSQY::IndexInfo(int) { return QString(); }
QString TSQY::IndexCreate(const QString &) { return QString(); }

// --- Column type names ------------------------------------------------------

QString TSQY::tS_Length(int iLen) const { return QStringLiteral("VARTEXT(") + QString::number(iLen) + QLatin1Char(')'); }
QString TSQY::tS() const { return QStringLiteral("VARTEXT"); }
QString TSQY::tI() const { return QStringLiteral("INTEGER"); }
QString TSQY::tR() const { return QStringLiteral("DOUBLE"); }
QString TSQY::tD() const { return QStringLiteral("DATETIME"); }
QString TSQY::tB() const { return QStringLiteral("BIT"); }
QString TSQY::tM() const { return QStringLiteral("LONGTEXT"); }

// --- Field readers and writers: neutral defaults ------------------------------

QString TSQY::gS(const QString &, const QString &) { return QString(); }
qint32 TSQY::gI(const QString &, qint32) { return 0; }
bool TSQY::gB(const QString &, bool) { return false; }
double TSQY::gR(const QString &, double) { return 0.0; }
TDateTime TSQY::gD(const QString &, TDateTime) { return 0.0; }
QString TSQY::gZ(const QString &, const QString &) { return QString(); }

void TSQY::sS(const QString &, const QString &) {}
void TSQY::sI(const QString &, qint32) {}
void TSQY::sB(const QString &, bool) {}
void TSQY::sR(const QString &, double) {}
void TSQY::sD(const QString &, TDateTime) {}
void TSQY::sZ(const QString &, const QString &) {}

// --- Literals ---------------------------------------------------------------

QString TSQY::ClassvS(const QString &sWert)
{
    QString doubled = qz::wellFormedText(sWert);
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

QString TSQY::ClassvX(const QString &sWert, int MaxLen)
{
    return cutLiteral(sWert, MaxLen, &ClassvS);
}

QString TSQY::ClassvI(qint32 iWert) { return QString::number(iWert); }

QString TSQY::ClassvB(bool bWert) { return bWert ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }

QString TSQY::ClassvR(double rWert) { return qz::sqlDecimalText(rWert); }

QString TSQY::ClassvD(TDateTime dWert)
{
    // An unset date is NULL, as every writer stores it (also beyond the year 9999).
    const QString text = qz::sqlDateText(QStringLiteral("yyyymmddhhnnss"), dWert);
    return text.isEmpty() ? QStringLiteral("NULL") : text;
}

namespace {

bool isDigitsOnly(QStringView text)
{
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return !text.isEmpty();
}

// Inside quotes (or, in the Access dialect, "#" marks) a date text may also hold separators.
bool isWrappedDateText(QStringView text, bool bHashMarks)
{
    if (text.size() < 3)
        return false;
    const QChar open = text.front();
    if ((open != QLatin1Char('\'') && !(bHashMarks && open == QLatin1Char('#'))) || text.back() != open)
        return false;
    for (QChar c : text.mid(1, text.size() - 2)) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(' ') || c == QLatin1Char('-')
              || c == QLatin1Char('.') || c == QLatin1Char(':') || c == QLatin1Char('/')))
            return false;
    }
    return true;
}

} // namespace

bool TSQY::isSafeDateText(const QString &zWert, bool bHashMarks)
{
    return isDigitsOnly(zWert) || isWrappedDateText(zWert, bHashMarks)
           || zWert.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0;
}

QString TSQY::ClassvZ(const QString &zWert)
{
    return dateTextLiteral(zWert, &ClassvS);
}

QString TSQY::cutLiteral(const QString &sWert, int MaxLen, StringLiteral fnvS)
{
    return fnvS(qz::leftCharacters(sWert, MaxLen));
}

QString TSQY::dateTextLiteral(const QString &zWert, StringLiteral fnvS, bool bHashMarks)
{
    if (qz::trimBlanks(zWert).isEmpty())
        return QStringLiteral("NULL");
    return isSafeDateText(zWert, bHashMarks) ? zWert : fnvS(zWert);
}

QString TSQY::vS(const QString &sWert) const { return ClassvS(sWert); }
QString TSQY::vX(const QString &sWert, int MaxLen) const { return vS(qz::leftCharacters(sWert, MaxLen)); }
QString TSQY::vI(qint32 iWert) const { return ClassvI(iWert); }
QString TSQY::vB(bool bWert) const { return ClassvB(bWert); }
QString TSQY::vR(double rWert) const { return ClassvR(rWert); }
QString TSQY::vD(TDateTime dWert) const { return ClassvD(dWert); }
QString TSQY::vZ(const QString &zWert) const
{
    if (qz::trimBlanks(zWert).isEmpty())
        return QStringLiteral("NULL");
    return isSafeDateText(zWert) ? zWert : vS(zWert);
}

// --- Fragments --------------------------------------------------------------

QString TSQY::fWhereIn(const QString &sFilter, int, const QString &) const { return sFilter; }
QString TSQY::fUpperWithParam(const QString &VarName) const { return QStringLiteral("UPPER(") + qz::trimBlanks(VarName) + QLatin1Char(')'); }
QString TSQY::fUpper() const { return QStringLiteral("UPPER"); }
QString TSQY::fIsNullWithParam(const QString &VarName) const { return QStringLiteral("ISNULL(") + qz::trimBlanks(VarName) + QLatin1Char(')'); }
QString TSQY::fCreateTableEnd() const { return QStringLiteral(")"); }
QString TSQY::fBooleanQuery(const QString &VarName) const { return qz::trimBlanks(VarName); }

QString TSQY::fConCat(const QString &s1, const QString &s2, const QString &s3, const QString &s4,
                      const QString &s5, const QString &s6) const
{
    return QLatin1Char('(') + s1 + s2 + s3 + s4 + s5 + s6 + QLatin1Char(')');
}

QString TSQY::fMemoUpdateStatement(const QString &sVarName, const QString &sMemo, const QString &sTableName,
                                   const QString &sIdVarName, qint32 iId) const
{
    return QStringLiteral("UPDATE ") + sTableName + QStringLiteral(" SET ") + sVarName + QLatin1Char('=') + vS(sMemo)
           + QStringLiteral(" WHERE ") + sIdVarName + QLatin1Char('=') + vI(iId) + QLatin1Char(';');
}

namespace {

struct TableEntry {
    QString spec;  // upper-cased
    QString name;
};

// "SPEC=NAME": SPEC before the first "=", NAME up to a second "=", both
// trimmed; without "=" the whole text is SPEC.  Blank entries are left out.
QList<TableEntry> splitTableParams(const QString &sParams)
{
    QList<TableEntry> entries;
    const QStringList parts = sParams.split(QLatin1Char(';'));
    for (const QString &part : parts) {
        if (qz::trimBlanks(part).isEmpty())
            continue;
        TableEntry entry;
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq < 0) {
            entry.spec = qz::trimBlanks(part).toUpper();
        } else {
            entry.spec = qz::trimBlanks(part.left(eq)).toUpper();
            entry.name = qz::trimBlanks(part.mid(eq + 1).section(QLatin1Char('='), 0, 0));
        }
        entries.append(entry);
    }
    return entries;
}

// The whole number written after the first "S" of the column's type text; 0 when the text
// there is not one ("40N").
int stringLength(const QString &spec)
{
    return TextToIntDef(qz::trimBlanks(spec.mid(spec.indexOf(QLatin1Char('S')) + 1)), 0);
}

} // namespace

QString TSQY::fCreateTableStatement(const QString &sParams) const
{
    const QList<TableEntry> entries = splitTableParams(sParams);
    QString sql = QStringLiteral("CREATE TABLE ");
    for (const TableEntry &entry : entries) {
        if (entry.spec.startsWith(QLatin1Char('T'))) {
            sql += entry.name + QLatin1Char(' ');
            break;
        }
    }

    bool first = true;
    QStringList keys;
    for (const TableEntry &entry : entries) {
        if (entry.spec.startsWith(QLatin1Char('T')))
            continue;
        if (entry.spec.startsWith(QLatin1Char('P'))) {
            keys.append(entry.name);
            continue;
        }
        sql += first ? QLatin1Char('(') : QLatin1Char(',');
        first = false;
        const QString &spec = entry.spec;
        const QString column = entry.name + QLatin1Char(' ');
        if (spec.contains(QLatin1Char('I')))
            sql += column + tI();
        if (spec.contains(QLatin1Char('D')))
            sql += column + tD();
        if (spec.contains(QLatin1Char('M')))
            sql += column + tM();
        if (spec.contains(QLatin1Char('R')))
            sql += column + tR();
        if (spec.contains(QLatin1Char('B')))
            sql += column + tB();
        if (spec.contains(QLatin1Char('S')))
            sql += column + tS_Length(stringLength(spec));
        if (spec.contains(QLatin1Char('N')))
            sql += QStringLiteral(" NOT NULL");
    }
    // A table has one primary key: several "P" entries form one compound key.
    if (!keys.isEmpty())
        sql += QStringLiteral(",PRIMARY KEY (") + keys.join(QLatin1Char(',')) + QLatin1Char(')');
    return sql + fCreateTableEnd();
}

// --- Boolean field objects --------------------------------------------------

void TSQY::bSetFieldValue(qz::DataField *Field, bool bValue)
{
    if (!Field)
        return;
    try {
        Field->setAsBoolean(bValue);
    } catch (const std::exception &e) {
        // A dataset that is not being edited refuses the value.
        ReportError(QString::fromUtf8(e.what()), QStringLiteral("TSQY.bSetFieldValue"));
    }
}

bool TSQY::bGetFieldValue(qz::DataField *Field)
{
    if (!Field)
        return false;
    try {
        return Field->asBoolean();
    } catch (const std::exception &e) {
        ReportError(QString::fromUtf8(e.what()), QStringLiteral("TSQY.bGetFieldValue"));
        return false;
    }
}

// --- Logging ----------------------------------------------------------------

QString TSQY::LogFormat(const QString &sText, const QString &sUnit, const QString &sFunction)
{
    if (m_oApp)
        return m_oApp->LogFormat(sText, sUnit, sFunction);
    return qz::formatLogLine(sText, sUnit, sFunction);
}

void TSQY::LogError(const QString &sText)
{
    SetErrorText(sText);
    if (m_oApp)
        m_oApp->LogError(sText, true);
}

void TSQY::LogDebugInfo(const QString &sText)
{
    if (m_oApp && m_oApp->debugEnabled())
        m_oApp->LogDebugInfo(sText, true);
}

void TSQY::LogInfo(const QString &sText)
{
    if (m_oApp)
        m_oApp->LogInfo(sText, true);
}
