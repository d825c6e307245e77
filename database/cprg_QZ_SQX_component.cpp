// TSQX: links, life cycle, forwarding to the back-end, logging.
// The settings table, the audit log and the other services are in
// cprg_QZ_SQX_services.cpp.

#include "database/cprg_QZ_SQX_component.h"

#include "database/cprg_QZ_SQX_backends.h"
#include "database/cprg_QZ_SQX_support.h"
#include "database/sql_literal_text.h"
#include "platform/db_dataset.h"
#include "util/cmod_string.h"

#include <exception>

namespace {

const QString kUnit = QStringLiteral("cprg_QZ_SQX");

} // namespace

TSQX::TSQX(QObject *AOwner) : QObject(AOwner) {}

TSQX::~TSQX()
{
    // The back-end goes first: it may still log through the masking object.
    m_oSQY.reset();
    m_oMaskingApp.reset();
}

void TSQX::SetAppConnection(qz::ApplicationLog *p_oApp)
{
    m_oApp = p_oApp;
}

// --- Logging ---------------------------------------------------------------------

QString TSQX::masked(const QString &sText) const
{
    if (sText.isEmpty())
        return sText;   // the common case of a read without error: nothing to mask
    // The password the back-end got and the profile's current one (it may
    // have been changed since Init()).
    QString sResult = qz::maskSecret(sText, m_sSQYPassword);
    const QString sProfilePassword = m_oUserLogin ? m_oUserLogin->m_sPassword : QString();
    if (!sProfilePassword.isEmpty() && sProfilePassword != m_sSQYPassword)
        sResult = qz::maskSecret(sResult, sProfilePassword);
    return sResult;
}

QString TSQX::LogFormat(const QString &sText, const QString &sUnit, const QString &sFunction)
{
    if (m_oApp)
        return masked(m_oApp->LogFormat(masked(sText), sUnit, sFunction));
    return masked(qz::formatLogLine(masked(sText), sUnit, sFunction));
}

void TSQX::LogError(const QString &sText)
{
    m_sErrorText = masked(sText);
    if (m_oApp)
        m_oApp->LogError(m_sErrorText, true);
}

void TSQX::LogDebugInfo(const QString &sText)
{
    // Masking is the cost of a debug entry: none while debug logging is off.
    if (m_oApp && m_oApp->debugEnabled())
        m_oApp->LogDebugInfo(masked(sText), true);
}

void TSQX::LogInfo(const QString &sText)
{
    if (m_oApp)
        m_oApp->LogInfo(masked(sText), true);
}

void TSQX::logWarning(const QString &sText, const QString &sFunction)
{
    if (m_oApp)
        m_oApp->LogError(LogFormat(sText, kUnit, sFunction), true);
}

QString TSQX::ReportError(const QString &sText, const QString &sFunction)
{
    if (sText.isEmpty())
        return sText;
    const QString sLine = LogFormat(sText, kUnit, sFunction);
    LogError(sLine);
    return m_sErrorText;
}

QString TSQX::CheckUserLogin()
{
    const QString sMessage = QStringLiteral("Userlogin nicht definiert.");
    m_sErrorText = sMessage;
    if (m_oUserLogin) {
        m_sErrorText.clear();
        return QString();
    }
    return sMessage;
}

// --- Life cycle ------------------------------------------------------------------

QString TSQX::Init()
{
    QString sResult;
    if (m_bFirst)
        return sResult;

    sResult = ReportError(CheckUserLogin(), QString());
    if (!sResult.isEmpty())
        return sResult;

    m_iRegTyp = DbTypeCode();
    if (m_iRegTyp == qz::DbTypeUnknown)
        return ReportError(QStringLiteral("Unbekannter Datenbanktyp"), QStringLiteral("TSQX.Init"));
    if (m_iRegTyp == qz::DbTypePostgre || m_iRegTyp == qz::DbTypeDb2) {
        // Known names without a back-end: refused before anything is created.
        return ReportError(QStringLiteral("Datenbanktyp wird nicht unterstützt: ")
                               + m_oUserLogin->m_sDbType.trimmed().toUpper(),
                           QStringLiteral("TSQX.Init"));
    }

    LogDebugInfo(QStringLiteral("Start INIT"));

    // The back-ends log through a masking object that passes on to the
    // application object of this moment; without one they log nowhere.
    std::unique_ptr<qz::MaskingApplicationLog> oMasking;
    if (m_oApp)
        oMasking = std::make_unique<qz::MaskingApplicationLog>(m_oApp.data(), [this](const QString &s) { return masked(s); });
    qz::ApplicationLog *oBackEndApp = oMasking.get();

    std::unique_ptr<TSQY> oSQY;
    try {
        oSQY = qz::createBackEnd(m_iRegTyp, oBackEndApp);
    } catch (const std::exception &) {
        oSQY.reset();
    }
    if (!oSQY)
        return ReportError(qz::backEndCreationError(m_iRegTyp), QStringLiteral("TSQX.Init"));

    m_oSQY = std::move(oSQY);
    m_oMaskingApp = std::move(oMasking);
    m_bFirst = true;

    TUserLogin *oProfile = m_oUserLogin.data();
    m_oSQY->SetDbServer(oProfile->m_sDbServer);
    m_oSQY->SetUser(oProfile->m_sUser);
    m_oSQY->SetPassword(oProfile->m_sPassword);
    m_oSQY->SetDbDatabase(oProfile->m_sDbDatabase);
    m_oSQY->SetDbDatabaseFile(oProfile->m_sDbDatabaseFile);
    m_oSQY->SetDbSID(oProfile->m_sDbSID);
    m_oSQY->SetDbPort(oProfile->m_iDbPort);
    m_oSQY->SetDbDirekt(oProfile->m_bDbDirekt);
    m_oSQY->SetDbTimeout(oProfile->m_iDbTimeout);
    m_oSQY->SetDbEncrypt(oProfile->m_sDbEncrypt.trimmed());
    m_oSQY->SetApp(oBackEndApp);
    m_sSQYPassword = oProfile->m_sPassword;

    if (m_iRegTyp == qz::DbTypeOracle && oProfile->m_bDbDirekt) {
        m_oSQY->SetDbServer(oProfile->m_sDbServer + QLatin1Char(':') + QString::number(oProfile->m_iDbPort)
                            + QLatin1Char(':') + oProfile->m_sDbSID);
    }

    return ReportError(m_oSQY->DatabaseInit(), QString());
}

QString TSQX::Fini()
{
    m_bFirst = false;
    if (m_oSQY) {
        LogDebugInfo(QStringLiteral("SQX.Fini"));
        std::unique_ptr<TSQY> oSQY = std::move(m_oSQY);
        oSQY.reset();
        m_oMaskingApp.reset();
    }
    return QString();
}

bool TSQX::TryConnection()
{
    // Always a fresh connection: a back-end left over from an earlier Init()
    // (perhaps one whose DatabaseInit failed) would make Init() return at once.
    Fini();
    m_sErrorText = Init();
    Fini();
    return m_sErrorText.isEmpty();
}

// --- Forwarding --------------------------------------------------------------------

template <typename Fn>
QString TSQX::forward(Fn fn)
{
    const QString sInit = ReportError(Init(), QString());
    if (!sInit.isEmpty())
        return sInit;
    return ReportError(fn(*m_oSQY), QString());
}

QString TSQX::Execute(const QString &p_sSQL)
{
    LogDebugInfo(p_sSQL);
    return forward([&](TSQY &q) { return q.Execute(p_sSQL); });
}

QString TSQX::ExecuteScript(const QString &p_sSQL)
{
    LogDebugInfo(p_sSQL);
    return forward([&](TSQY &q) { return q.ExecuteScript(p_sSQL); });
}

QString TSQX::Truncate(const QString &Tablename)
{
    return forward([&](TSQY &q) { return q.Truncate(Tablename); });
}

QString TSQX::QueryOpen(const QString &p_sSQL)
{
    LogDebugInfo(p_sSQL);
    return forward([&](TSQY &q) { return q.QueryOpen(p_sSQL); });
}

QString TSQX::QueryClose()
{
    LogDebugInfo(QStringLiteral("SQX.QueryClose"));
    return forward([](TSQY &q) { return q.QueryClose(); });
}

QString TSQX::QueryActivate(const QString &p_sSQL)
{
    return forward([&](TSQY &q) {
        LogDebugInfo(QStringLiteral("SQX.QueryActivate"));
        return q.QueryActivate(p_sSQL);
    });
}

QString TSQX::QueryDeActivate()
{
    return forward([&](TSQY &q) {
        LogDebugInfo(QStringLiteral("SQX.QueryDeActivate"));
        return q.QueryDeActivate();
    });
}

QString TSQX::EnableControls() { return forward([](TSQY &q) { return q.EnableControls(); }); }
QString TSQX::DisableControls() { return forward([](TSQY &q) { return q.DisableControls(); }); }
QString TSQX::First() { return forward([](TSQY &q) { return q.First(); }); }
QString TSQX::Last() { return forward([](TSQY &q) { return q.Last(); }); }
QString TSQX::Next() { return forward([](TSQY &q) { return q.Next(); }); }
QString TSQX::Prev() { return forward([](TSQY &q) { return q.Prev(); }); }
QString TSQX::Append() { return forward([](TSQY &q) { return q.Append(); }); }
QString TSQX::Edit() { return forward([](TSQY &q) { return q.Edit(); }); }
QString TSQX::Post() { return forward([](TSQY &q) { return q.Post(); }); }
QString TSQX::Delete() { return forward([](TSQY &q) { return q.Delete(); }); }
QString TSQX::ApplyUpdates() { return forward([](TSQY &q) { return q.ApplyUpdates(); }); }

bool TSQX::beginTransaction()
{
    if (!ReportError(Init(), QString()).isEmpty() || !m_oSQY)
        return false;
    return m_oSQY->beginTransaction();
}

QString TSQX::commitTransaction() { return forward([](TSQY &q) { return q.commitTransaction(); }); }
QString TSQX::rollbackTransaction() { return forward([](TSQY &q) { return q.rollbackTransaction(); }); }

// The links return the back-end's result as it is (it has reported it); when
// Init() fails they return its error, so the caller sees that the link was not made.
QString TSQX::ConnectionLink(QObject *oConnection)
{
    const QString sInit = ReportError(Init(), QString());
    return sInit.isEmpty() ? masked(m_oSQY->ConnectionLink(oConnection)) : sInit;
}

QString TSQX::ConnectionUnLink()
{
    const QString sInit = ReportError(Init(), QString());
    return sInit.isEmpty() ? masked(m_oSQY->ConnectionUnLink()) : sInit;
}

QString TSQX::QueryLink(QObject *oQuery)
{
    const QString sInit = ReportError(Init(), QString());
    return sInit.isEmpty() ? masked(m_oSQY->QueryLink(oQuery)) : sInit;
}

QString TSQX::QueryUnLink()
{
    const QString sInit = ReportError(Init(), QString());
    return sInit.isEmpty() ? masked(m_oSQY->QueryUnLink()) : sInit;
}

// --- Read-only state: Init() first, neutral value when it fails ----------------------

// Init() first; the neutral value when it fails.
#define QZ_READ(type, neutral, expr)                                          \
    [&]() -> type {                                                           \
        if (!ReportError(Init(), QString()).isEmpty() || !m_oSQY)             \
            return neutral;                                                   \
        TSQY &q = *m_oSQY;                                                    \
        return expr;                                                          \
    }()

QString TSQX::Provider() { return QZ_READ(QString, QString(), q.Provider()); }
QString TSQX::ConnectionString() { return QZ_READ(QString, QString(), q.ConnectionString()); }
bool TSQX::Connected() { return QZ_READ(bool, false, q.Connected()); }
QObject *TSQX::DataSet() { return QZ_READ(QObject *, nullptr, q.DataSet()); }
int TSQX::RecordCount() { return QZ_READ(int, 0, q.RecordCount()); }
// When Init() fails there is no record: EOF, BOF and Empty are true, as the
// back-ends give them after a guard error, so a loop that waits for EOF ends.
bool TSQX::Eof() { return QZ_READ(bool, true, q.Eof()); }
bool TSQX::Bof() { return QZ_READ(bool, true, q.Bof()); }
bool TSQX::Empty() { return QZ_READ(bool, true, q.Empty()); }
bool TSQX::Modified() { return QZ_READ(bool, false, q.Modified()); }
QString TSQX::SQL() { return QZ_READ(QString, QString(), q.SQL()); }
QObject *TSQX::Connection() { return QZ_READ(QObject *, nullptr, q.Connection()); }
QObject *TSQX::Query() { return QZ_READ(QObject *, nullptr, q.Query()); }

bool TSQX::LocateI(const QString &sFeld, qint32 iWert) { return QZ_READ(bool, false, q.LocateI(sFeld, iWert)); }
bool TSQX::LocateS(const QString &sFeld, const QString &sWert) { return QZ_READ(bool, false, q.LocateS(sFeld, sWert)); }
bool TSQX::LocateX(const QString &sFeld, const QString &sWert) { return QZ_READ(bool, false, q.LocateX(sFeld, sWert)); }

QString TSQX::tS_Length(int iLen) { return QZ_READ(QString, QString(), q.tS_Length(iLen)); }
QString TSQX::tS() { return QZ_READ(QString, QString(), q.tS()); }
QString TSQX::tI() { return QZ_READ(QString, QString(), q.tI()); }
QString TSQX::tR() { return QZ_READ(QString, QString(), q.tR()); }
QString TSQX::tD() { return QZ_READ(QString, QString(), q.tD()); }
QString TSQX::tB() { return QZ_READ(QString, QString(), q.tB()); }
QString TSQX::tM() { return QZ_READ(QString, QString(), q.tM()); }

QString TSQX::fWhereIn(const QString &sFilter, int iMax, const QString &sVar)
{
    const QString sValues = sFilter.isEmpty() ? QStringLiteral("0") : sFilter;
    return QZ_READ(QString, QString(), q.fWhereIn(sValues, iMax, sVar));
}
QString TSQX::fUpperWithParam(const QString &VarName) { return QZ_READ(QString, QString(), q.fUpperWithParam(VarName)); }
QString TSQX::fUpper() { return QZ_READ(QString, QString(), q.fUpper()); }
QString TSQX::fIsNullWithParam(const QString &VarName) { return QZ_READ(QString, QString(), q.fIsNullWithParam(VarName)); }
QString TSQX::fCreateTableEnd() { return QStringLiteral(")"); }
QString TSQX::fCreateTableStatement(const QString &sParams) { return QZ_READ(QString, QString(), q.fCreateTableStatement(sParams)); }
QString TSQX::fBooleanQuery(const QString &VarName) { return QZ_READ(QString, QString(), q.fBooleanQuery(VarName)); }
QString TSQX::fConCat(const QString &s1, const QString &s2, const QString &s3, const QString &s4, const QString &s5,
                      const QString &s6)
{
    return QZ_READ(QString, QString(), q.fConCat(s1, s2, s3, s4, s5, s6));
}

QString TSQX::fMemoUpdateStatement(const QString &sVarName, const QString &sMemo, const QString &sTableName,
                                   const QString &sIdVarName, qint32 iId)
{
    const QString sResult =
        QZ_READ(QString, QString(), q.fMemoUpdateStatement(sVarName, sMemo, sTableName, sIdVarName, iId));
    if (!sResult.isEmpty() && m_iRegTyp == qz::DbTypeOracle && sMemo.size() > 64000) {
        logWarning(QStringLiteral("Memo von %1 Zeichen auf 64000 Zeichen gekürzt (%2.%3, %4=%5)")
                       .arg(sMemo.size())
                       .arg(sTableName, sVarName, sIdVarName)
                       .arg(iId),
                   QStringLiteral("TSQX.fMemoUpdateStatement"));
    }
    return sResult;
}

#undef QZ_READ

QString TSQX::fMemoUpdateVariable(const QString &sVarName, const QString &sMemo)
{
    // Oracle takes no text literal of 4000 characters or more in a SET list.
    // The type is matched by its code, so " oracle " counts as Oracle here as in Init().
    if (DbTypeCode() == qz::DbTypeOracle && sMemo.size() >= 4000)
        return QString();
    return QLatin1Char(',') + sVarName + QLatin1Char('=') + vS(sMemo);
}

// --- Profile-backed settings ----------------------------------------------------------

#define QZ_PROFILE_STRING(Name, field)                                      \
    QString TSQX::Name()                                                    \
    {                                                                       \
        ReportError(CheckUserLogin(), QString());                           \
        return m_oUserLogin ? m_oUserLogin->field : QString();              \
    }                                                                       \
    void TSQX::Set##Name(const QString &sValue)                             \
    {                                                                       \
        ReportError(CheckUserLogin(), QString());                           \
        if (m_oUserLogin)                                                   \
            m_oUserLogin->field = sValue;                                   \
    }

QZ_PROFILE_STRING(DbType, m_sDbType)
QZ_PROFILE_STRING(User, m_sUser)
QZ_PROFILE_STRING(Password, m_sPassword)
QZ_PROFILE_STRING(DbServer, m_sDbServer)
QZ_PROFILE_STRING(DbDatabase, m_sDbDatabase)
QZ_PROFILE_STRING(DbDatabaseFile, m_sDbDatabaseFile)

#undef QZ_PROFILE_STRING

int TSQX::DbTypeCode()
{
    ReportError(CheckUserLogin(), QString());
    return m_oUserLogin ? qz::dbTypeCode(m_oUserLogin->m_sDbType) : 0;
}

// --- Field access and literals: no Init() ----------------------------------------------

QString TSQX::neutralReaderError(const QString &sFunction)
{
    return ReportError(QStringLiteral("Pointer nicht gesetzt."), sFunction);
}

namespace {
// Reads through the back-end with its error cleared before and copied after.
template <typename T, typename Fn>
T readField(TSQY *oSQY, QString &sErrorText, Fn fn)
{
    oSQY->SetErrorText(QString());
    T value = fn(*oSQY);
    sErrorText = oSQY->ErrorText();
    return value;
}
} // namespace

#define QZ_FIELD_READ(type, neutral, fname, expr)                                        \
    {                                                                                    \
        if (!m_oSQY) {                                                                   \
            neutralReaderError(QStringLiteral(fname));                                   \
            return neutral;                                                              \
        }                                                                                \
        const type value = readField<type>(m_oSQY.get(), m_sErrorText,                   \
                                           [&](TSQY &q) -> type { return expr; });       \
        if (!m_sErrorText.isEmpty())                                                     \
            m_sErrorText = masked(m_sErrorText);                                         \
        return value;                                                                    \
    }

QString TSQX::gS(const QString &Variable) { QZ_FIELD_READ(QString, QString(), "TSQX.gS", q.gS(Variable, QString())); }
QString TSQX::gX(const QString &Variable, int MaxLen) { return LeftText(gS(Variable), MaxLen); }
qint32 TSQX::gI(const QString &Variable) { QZ_FIELD_READ(qint32, 0, "TSQX.gI", q.gI(Variable, 0)); }
bool TSQX::gB(const QString &Variable) { QZ_FIELD_READ(bool, false, "TSQX.gB", q.gB(Variable, false)); }
double TSQX::gR(const QString &Variable) { QZ_FIELD_READ(double, 0.0, "TSQX.gR", q.gR(Variable, 0.0)); }
TDateTime TSQX::gD(const QString &Variable) { QZ_FIELD_READ(TDateTime, 0.0, "TSQX.gD", q.gD(Variable, 0.0)); }
QString TSQX::gZ(const QString &Variable) { QZ_FIELD_READ(QString, QString(), "TSQX.gZ", q.gZ(Variable, QString())); }

#undef QZ_FIELD_READ

void TSQX::sS(const QString &Variable, const QString &sWert) { if (m_oSQY) m_oSQY->sS(Variable, sWert); }
void TSQX::sI(const QString &Variable, qint32 iWert) { if (m_oSQY) m_oSQY->sI(Variable, iWert); }
void TSQX::sB(const QString &Variable, bool bWert) { if (m_oSQY) m_oSQY->sB(Variable, bWert); }
void TSQX::sR(const QString &Variable, double rWert) { if (m_oSQY) m_oSQY->sR(Variable, rWert); }
void TSQX::sD(const QString &Variable, TDateTime dWert) { if (m_oSQY) m_oSQY->sD(Variable, dWert); }
void TSQX::sZ(const QString &Variable, const QString &zWert) { if (m_oSQY) m_oSQY->sZ(Variable, zWert); }

// Before the first Init() the literals come from the class the profile names.
#define QZ_LITERAL(call, classCall)                                                        \
    {                                                                                      \
        if (m_oSQY)                                                                        \
            return m_oSQY->call;                                                           \
        const int iCode = m_oUserLogin ? qz::dbTypeCode(m_oUserLogin->m_sDbType) : 0;      \
        return qz::withLiteralClass(iCode, [&](auto tag) {                                 \
            using C = typename decltype(tag)::type;                                        \
            return C::classCall;                                                           \
        });                                                                                \
    }

QString TSQX::vS(const QString &sWert) { QZ_LITERAL(vS(sWert), ClassvS(sWert)); }
QString TSQX::vI(qint32 iWert) { QZ_LITERAL(vI(iWert), ClassvI(iWert)); }
QString TSQX::vB(bool bWert) { QZ_LITERAL(vB(bWert), ClassvB(bWert)); }
QString TSQX::vR(double rWert) { QZ_LITERAL(vR(rWert), ClassvR(rWert)); }
QString TSQX::vD(TDateTime dWert) { QZ_LITERAL(vD(dWert), ClassvD(dWert)); }
QString TSQX::vZ(const QString &zWert) { QZ_LITERAL(vZ(zWert), ClassvZ(zWert)); }

#undef QZ_LITERAL

QString TSQX::vX(const QString &sWert, int MaxLen)
{
    return vS(qz::leftCharacters(sWert, MaxLen));
}

bool TSQX::FieldExists(const QString &sFieldName)
{
    // Decided by the field list of the working query: the readers of some
    // back-ends (SQLite) report no error for a field that does not exist.
    m_sErrorText.clear();
    if (!m_oSQY)
        return false;
    m_oSQY->SetErrorText(QString());
    const auto *oDataSet = qobject_cast<const qz::DbDataSet *>(m_oSQY->DataSet());
    return oDataSet && oDataSet->isActive() && oDataSet->findField(sFieldName.trimmed()) != nullptr;
}

QString qz::whereInCondition(TSQX &oSQX, const QString &sVar, const QString &sFilter, int iMax)
{
    const QString sValues = oSQX.fWhereIn(sFilter, iMax, sVar);
    if (sValues.isEmpty())
        return QString();
    return QLatin1Char('(') + sVar + QStringLiteral(" IN (") + sValues + QStringLiteral("))");
}
