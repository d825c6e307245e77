// SPDX-License-Identifier: MIT
// TSQX: links, life cycle, forwarding to the back-end and to the classes of
// its services, logging.  The writes of single rows are in
// cprg_QZ_SQX_row_writes.cpp.

#include "database/cprg_QZ_SQX_component.h"

#include "database/cprg_QZ_SQX_backends.h"
#include "database/cprg_QZ_SQX_audit_log.h"
#include "database/cprg_QZ_SQX_masking.h"
#include "database/cprg_QZ_SQX_project_evaluations.h"
#include "database/cprg_QZ_SQX_settings.h"
#include "database/sql_literal_text.h"
#include "platform/db_dataset.h"
#include "Sys/cprg_UserLogin.h"
#include "util/cmod_string.h"

#include <QRegularExpression>
#include <exception>
#include <utility>

namespace {

// Gives the application one database object whose calls end at a back-end chosen by the login
// profile. Init() makes that back-end on first need and copies the profile into it; Fini() takes
// it down, so that the next call starts again with the profile's current values. Operations that
// return an error text run through forward(), which keeps their outcome and reports the failure;
// state queries run through readState() with a neutral value, and field reads through readField(),
// which does not call Init(). Texts that may quote the password pass masked() before they are
// logged or stored.
const QString kUnit = QStringLiteral("cprg_QZ_SQX");

} // namespace

TSQX::TSQX(QObject *AOwner) : QObject(AOwner) {}

TSQX::~TSQX()
{
    // The back-end goes first: it may still log through the masking object.
    m_oSQY.reset();
    // Init() handed the back-end a plain pointer to this object, so it has to live longer than the
    // back-end.
    m_oMaskingApp.reset();
}

TUserLogin *TSQX::UserLogin() const { return m_oUserLogin.data(); }

void TSQX::SetUserLogin(TUserLogin *oUserLogin) { m_oUserLogin = oUserLogin; }

void TSQX::SetAppConnection(qz::ApplicationLog *p_oApp)
{
    // A new application object gets the component's own entries from now on. A back-end that is
    // already made goes on logging to the one that was set during its Init(), until Fini() and a
    // new Init().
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
    // The second pass is skipped when the profile has no password or still the one masked above,
    // so the usual case costs one pass.
    if (!sProfilePassword.isEmpty() && sProfilePassword != m_sSQYPassword)
        sResult = qz::maskSecret(sResult, sProfilePassword);
    return sResult;
}

QString TSQX::LogFormat(const QString &sText, const QString &sUnit, const QString &sFunction)
{
    // The text is masked before the formatter sees it, and the finished line is masked again,
    // which also covers the unit and function names put in by the caller.
    if (m_oApp)
        return masked(m_oApp->LogFormat(masked(sText), sUnit, sFunction));
    return masked(qz::formatLogLine(masked(sText), sUnit, sFunction));
}

void TSQX::LogError(const QString &sText)
{
    // Stored before the application object is looked at, so the error text is there even when
    // nothing can be logged. ReportError() takes its masked result from here.
    m_sErrorText = masked(sText);
    if (!m_oApp)
        return;
    // A clash that the retry around it tries again is no error (yet).
    if (expectedConflict())
        m_oApp->LogDebugInfo(m_sErrorText, true);
    else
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

// Writes to the error log without touching m_sErrorText, so an operation that succeeded with a
// warning does not look failed to a caller who checks the error text.
void TSQX::logWarning(const QString &sText, const QString &sFunction)
{
    if (m_oApp)
        m_oApp->LogError(LogFormat(sText, kUnit, sFunction), true);
}

QString TSQX::ReportError(const QString &sText, const QString &sFunction)
{
    // An empty text means success and is passed through untouched. That lets callers wrap any call
    // as ReportError(call, name) and test the result, and it leaves an earlier m_sErrorText in
    // place.
    if (sText.isEmpty())
        return sText;
    const QString sLine = LogFormat(sText, kUnit, sFunction);
    LogError(sLine);
    return m_sErrorText;
}

QString TSQX::CheckUserLogin()
{
    // The message is stored first and cleared again when there is a profile. A successful check
    // therefore also wipes the error of an earlier operation; whoever needs that text has to read
    // it before.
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
    // m_bFirst is true from the moment a back-end has been made, so further calls return an empty
    // text at once and do not look at the profile again.
    QString sResult;
    if (m_bFirst)
        return sResult;

    // Has to come first: the steps below read the profile through m_oUserLogin without another
    // check.
    sResult = ReportError(CheckUserLogin(), QString());
    if (!sResult.isEmpty())
        return sResult;

    // Kept as the type the back-end is made for. fMemoUpdateStatement() decides by this value,
    // while DbTypeCode() reads the profile anew and may differ after a change there.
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
    // Both functions capture this component, so the masking object must not outlive it. The second
    // one checks m_oSQY because the back-end's constructor may already log while that member is
    // still null; such an entry counts as an ordinary one.
    if (m_oApp)
        oMasking = std::make_unique<qz::MaskingApplicationLog>(
            m_oApp.data(), [this](const QString &s) { return masked(s); },
            // The back-end has kept the outcome it is logging.
            [this] { return m_oSQY && retriesOutcome(m_oSQY->lastOutcome()); });
    // Stays valid when oMasking is moved into the member below, since the move hands over the
    // ownership and leaves the object where it is. It is null when there is no application object.
    qz::ApplicationLog *oBackEndApp = oMasking.get();

    std::unique_ptr<TSQY> oSQY;
    // A constructor that throws is treated like a type without a back-end: the exception ends here
    // and the message is chosen by type code.
    try {
        oSQY = qz::createBackEnd(m_iRegTyp, oBackEndApp);
    } catch (const std::exception &) {
        oSQY.reset();
    }
    if (!oSQY)
        return ReportError(qz::backEndCreationError(m_iRegTyp), QStringLiteral("TSQX.Init"));

    // The members are taken over only after the creation has succeeded. A failure above leaves
    // m_bFirst false, so the next call tries the whole Init() again.
    m_oSQY = std::move(oSQY);
    m_oMaskingApp = std::move(oMasking);
    // Set before DatabaseInit() runs. When that fails, its error is returned once, but the
    // back-end stays and later Init() calls return an empty text until Fini() has been called.
    m_bFirst = true;

    TUserLogin *oProfile = m_oUserLogin.data();
    // The back-end gets its own settings here. Later changes to the profile, through SetDbServer()
    // and its kind or through CloneSQX(), do not reach it before Fini() and a new Init().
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
    m_oSQY->SetDbTls(oProfile->m_sDbTls.trimmed());
    m_oSQY->SetDbTlsCa(oProfile->m_sDbTlsCa.trimmed());
    // Set before DatabaseInit(), so that a back-end which got no log at construction has one when
    // the connection is prepared.
    m_oSQY->SetApp(oBackEndApp);
    m_sSQYPassword = oProfile->m_sPassword;

    // For a direct Oracle connection the server text carries port and SID as well and replaces the
    // plain one set above: server "dbhost", port 1521 and SID "ORCL" give "dbhost:1521:ORCL".
    if (m_iRegTyp == qz::DbTypeOracle && oProfile->m_bDbDirekt) {
        m_oSQY->SetDbServer(oProfile->m_sDbServer + QLatin1Char(':') + QString::number(oProfile->m_iDbPort)
                            + QLatin1Char(':') + oProfile->m_sDbSID);
    }

    return ReportError(m_oSQY->DatabaseInit(), QString());
}

QString TSQX::Fini()
{
    // Cleared even when there is no back-end, so a call without an earlier Init() does no harm and
    // the next operation runs Init() in full.
    m_bFirst = false;
    if (m_oSQY) {
        LogDebugInfo(QStringLiteral("SQX.Fini"));
        // Taken out of the member first: while the back-end is being destroyed m_oSQY is null, and
        // the masking object's check for an expected conflict answers false instead of asking a
        // dying object. The masking object goes last because the back-end may log until its end.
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
    // Init() returns an empty text on success, so this assignment also clears an older error. The
    // Fini() that follows leaves m_sErrorText alone, and the result can be read from it
    // afterwards.
    m_sErrorText = Init();
    Fini();
    return m_sErrorText.isEmpty();
}

// --- Forwarding --------------------------------------------------------------------

template <typename Fn>
QString TSQX::forward(Fn fn)
{
    // The component and the back-end each keep an outcome, and both are cleared before the
    // operation runs, so that lastOutcome() speaks of this call and not of an earlier failure. A
    // success returns early, without masking or logging, which keeps calls in row loops cheap.
    forgetOutcome();
    // Once the back-end is made Init() has nothing left to do; not called for
    // the operations that run once per row.
    if (!m_bFirst || !m_oSQY) {
        // A failed Init() is kept as an outcome too, so callers that decide by lastOutcome()
        // instead of the text see that the operation did not run.
        const QString sInit = ReportError(Init(), QString());
        if (!sInit.isEmpty()) {
            keepOutcome(qz::SqxOutcome::failed(sInit));
            return sInit;
        }
    }
    // The outcome of this call only, not one the back-end kept of an earlier one.
    m_oSQY->forgetOutcome();
    const QString sResult = fn(*m_oSQY);
    if (sResult.isEmpty())
        return sResult;   // a success: the outcome forgotten above is the right one
    keepOutcome(qz::outcomeOf(*m_oSQY, sResult));
    // The server ended the transaction (at any statement, a read as well):
    // none of its writes stand, and its owner has to learn that at once.
    if (lastOutcome().kind == qz::SqxOutcome::Kind::TransactionAborted) {
        // With the flag down, later Execute() calls no longer record rows for this transaction.
        // The rows recorded so far are dropped because they were undone and must not serve as
        // proof of a later commit.
        m_bInTransaction = false;
        m_lTransactionRows.clear();
    }
    return ReportError(sResult, QString());
}

QString TSQX::Execute(const QString &p_sSQL)
{
    // Logged before the statement is sent, so the debug log shows it even when the call fails.
    LogDebugInfo(p_sSQL);
    const QString sResult = forward([&](TSQY &q) { return q.Execute(p_sSQL); });
    const qz::SqxOutcome::Kind kind = lastOutcome().kind;
    // Rows written successfully inside a transaction are remembered: commitTransaction() looks one
    // up when the answer to COMMIT is lost. Statements for which permanentRowOf() gives nothing
    // are not recorded.
    if (sResult.isEmpty() && m_bInTransaction) {
        if (std::optional<PermanentRow> row = permanentRowOf(p_sSQL))
            m_lTransactionRows.append(*row);
    }
    // Sent, but its answer lost: an INSERT is looked up by its permanent key, never run again.
    if (kind == qz::SqxOutcome::Kind::Unknown) {
        if (std::optional<PermanentRow> row = permanentRowOf(p_sSQL))
            return resolveUnknownWrite(*row, sResult);
    }
    // Also reached with the outcome Unknown, when the statement names no row that could be looked
    // up. The caller then gets the error text and cannot tell from it whether the write stands.
    return sResult;
}

QString TSQX::ExecuteScript(const QString &p_sSQL)
{
    // Unlike Execute(), a script records no rows for the transaction and does not look up a lost
    // answer; the result is that of forward() as it is.
    LogDebugInfo(p_sSQL);
    return forward([&](TSQY &q) { return q.ExecuteScript(p_sSQL); });
}

QString TSQX::checkSession()
{
    // Does not call Init(): without a back-end there is no session to check, and the empty text
    // reads as no error. The call bypasses forward(), so the outcome kept from the last operation
    // is not replaced here.
    return m_oSQY ? m_oSQY->checkSession() : QString();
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
    // The entry is written inside the operation, so it appears in the log only when Init() has
    // succeeded, whereas QueryOpen() logs before that.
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

// Cursor and edit calls replace the outcome kept from the call before, like the other users of
// forward(). A caller who needs it has to read it before moving on, for instance after Post() and
// before Next().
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
    // Not done through forward(), because the back-end answers with a bool and not with an error
    // text. When it answers false, lastOutcome() tells a failure from a database that offers no
    // transaction.
    forgetOutcome();
    if (!ReportError(Init(), QString()).isEmpty() || !m_oSQY)
        return false;
    m_oSQY->forgetOutcome();
    if (!m_oSQY->beginTransaction()) {
        // A failure to begin (the connection down) is kept; none to be had is no failure.
        keepOutcome(m_oSQY->lastOutcome());
        // The text is stored for the caller but not logged here, and only for a real failure.
        if (!lastOutcome().isOk())
            m_sErrorText = masked(m_oSQY->ErrorText());
        return false;
    }
    // From here on Execute() records the rows it writes. The list starts empty, so that a row of
    // an earlier transaction cannot vouch for this one.
    m_bInTransaction = true;
    m_lTransactionRows.clear();
    return true;
}

QString TSQX::commitTransaction()
{
    // Flag and rows are given up before COMMIT is sent, so the component is out of the transaction
    // whatever the answer is. The local list is what remains for the check below. One row is
    // enough there: after three recorded INSERTs only the first is looked up, since a commit keeps
    // all of them or none.
    m_bInTransaction = false;
    const QList<PermanentRow> rows = std::exchange(m_lTransactionRows, {});
    const QString sResult = forward([](TSQY &q) { return q.commitTransaction(); });
    // The answer to COMMIT was lost: a row the transaction inserted tells whether it stands.
    if (lastOutcome().kind == qz::SqxOutcome::Kind::Unknown && !rows.isEmpty())
        return resolveUnknownWrite(rows.first(), sResult);
    // Also the way out when the answer was lost and no row was recorded: the outcome then stays
    // Unknown and the error text is returned.
    return sResult;
}

QString TSQX::rollbackTransaction()
{
    // Dropped before the call, so a rollback that fails also leaves the component outside a
    // transaction and without recorded rows.
    m_bInTransaction = false;
    m_lTransactionRows.clear();
    return forward([](TSQY &q) { return q.rollbackTransaction(); });
}

bool TSQX::lastFailureLostConnection() const
{
    return m_oSQY && m_oSQY->lastFailureLostConnection();
}

// The links return the back-end's result as it is (it has reported it); when
// Init() fails they return its error, so the caller sees that the link was not made.
QString TSQX::ConnectionLink(QObject *oConnection)
{
    // An empty text from Init() means that m_oSQY is set, which the call through it relies on. The
    // same holds for the three functions below.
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

template <typename T, typename Fn>
T TSQX::readState(T neutral, Fn fn)
{
    // An error met by the back-end during the query is not fetched here: its value is passed on as
    // it is, and neither m_sErrorText nor the kept outcome is updated from it. Only a failing
    // Init() is reported.
    if ((!m_bFirst || !m_oSQY) && !ReportError(Init(), QString()).isEmpty())
        return neutral;
    if (!m_oSQY)
        return neutral;
    return fn(*m_oSQY);
}

QString TSQX::Provider() { return readState<QString>(QString(), [&](TSQY &q) { return q.Provider(); }); }
QString TSQX::ConnectionString()
{
    return readState<QString>(QString(), [&](TSQY &q) { return q.ConnectionString(); });
}
bool TSQX::Connected() { return readState<bool>(false, [&](TSQY &q) { return q.Connected(); }); }
QObject *TSQX::DataSet() { return readState<QObject *>(nullptr, [&](TSQY &q) { return q.DataSet(); }); }
int TSQX::RecordCount() { return readState<int>(0, [&](TSQY &q) { return q.RecordCount(); }); }
// When Init() fails there is no record: EOF, BOF and Empty are true, as the
// back-ends give them after a guard error, so a loop that waits for EOF ends.
bool TSQX::Eof() { return readState<bool>(true, [&](TSQY &q) { return q.Eof(); }); }
bool TSQX::Bof() { return readState<bool>(true, [&](TSQY &q) { return q.Bof(); }); }
bool TSQX::Empty() { return readState<bool>(true, [&](TSQY &q) { return q.Empty(); }); }
bool TSQX::Modified() { return readState<bool>(false, [&](TSQY &q) { return q.Modified(); }); }
QString TSQX::SQL() { return readState<QString>(QString(), [&](TSQY &q) { return q.SQL(); }); }
QObject *TSQX::Connection() { return readState<QObject *>(nullptr, [&](TSQY &q) { return q.Connection(); }); }
QObject *TSQX::Query() { return readState<QObject *>(nullptr, [&](TSQY &q) { return q.Query(); }); }

// For the Locate functions false also stands for a failed Init(), so it does not by itself prove
// that the row is missing.
bool TSQX::LocateI(const QString &sFeld, qint32 iWert)
{
    return readState<bool>(false, [&](TSQY &q) { return q.LocateI(sFeld, iWert); });
}
bool TSQX::LocateS(const QString &sFeld, const QString &sWert)
{
    return readState<bool>(false, [&](TSQY &q) { return q.LocateS(sFeld, sWert); });
}
bool TSQX::LocateX(const QString &sFeld, const QString &sWert)
{
    return readState<bool>(false, [&](TSQY &q) { return q.LocateX(sFeld, sWert); });
}

// The SQL fragments from here on come from the back-end and need a successful Init(). An empty
// text means there was none, and a statement built around it would be incomplete.
QString TSQX::tS_Length(int iLen)
{
    return readState<QString>(QString(), [&](TSQY &q) { return q.tS_Length(iLen); });
}
QString TSQX::tS() { return readState<QString>(QString(), [&](TSQY &q) { return q.tS(); }); }
QString TSQX::tI() { return readState<QString>(QString(), [&](TSQY &q) { return q.tI(); }); }
QString TSQX::tR() { return readState<QString>(QString(), [&](TSQY &q) { return q.tR(); }); }
QString TSQX::tD() { return readState<QString>(QString(), [&](TSQY &q) { return q.tD(); }); }
QString TSQX::tB() { return readState<QString>(QString(), [&](TSQY &q) { return q.tB(); }); }
QString TSQX::tM() { return readState<QString>(QString(), [&](TSQY &q) { return q.tM(); }); }

QString TSQX::fWhereIn(const QString &sFilter, int iMax, const QString &sVar)
{
    // Standard SQL has no empty IN list, so an empty filter asks for the value 0 instead. The
    // caller need not treat an empty selection as a special case.
    const QString sValues = sFilter.isEmpty() ? QStringLiteral("0") : sFilter;
    return readState<QString>(QString(), [&](TSQY &q) { return q.fWhereIn(sValues, iMax, sVar); });
}
QString TSQX::fUpperWithParam(const QString &VarName)
{
    return readState<QString>(QString(), [&](TSQY &q) { return q.fUpperWithParam(VarName); });
}
QString TSQX::fUpper() { return readState<QString>(QString(), [&](TSQY &q) { return q.fUpper(); }); }
QString TSQX::fIsNullWithParam(const QString &VarName)
{
    return readState<QString>(QString(), [&](TSQY &q) { return q.fIsNullWithParam(VarName); });
}
// A fixed text, so it works without a profile or a back-end.
QString TSQX::fCreateTableEnd() { return QStringLiteral(")"); }
QString TSQX::fCreateTableStatement(const QString &sParams)
{
    return readState<QString>(QString(), [&](TSQY &q) { return q.fCreateTableStatement(sParams); });
}
QString TSQX::fBooleanQuery(const QString &VarName)
{
    return readState<QString>(QString(), [&](TSQY &q) { return q.fBooleanQuery(VarName); });
}
QString TSQX::fConCat(const QString &s1, const QString &s2, const QString &s3, const QString &s4, const QString &s5,
                      const QString &s6)
{
    return readState<QString>(QString(), [&](TSQY &q) { return q.fConCat(s1, s2, s3, s4, s5, s6); });
}

QString TSQX::fMemoUpdateStatement(const QString &sVarName, const QString &sMemo, const QString &sTableName,
                                   const QString &sIdVarName, qint32 iId)
{
    const QString sResult = readState<QString>(QString(), [&](TSQY &q) {
        return q.fMemoUpdateStatement(sVarName, sMemo, sTableName, sIdVarName, iId);
    });
    // Checked after readState(), because it is Init() in there that sets m_iRegTyp. A memo of
    // exactly 64000 characters passes without a warning, one of 64001 gets it. No warning is
    // written when no statement came back.
    if (!sResult.isEmpty() && m_iRegTyp == qz::DbTypeOracle && sMemo.size() > 64000) {
        logWarning(QStringLiteral("Memo von %1 Zeichen auf 64000 Zeichen gekürzt (%2.%3, %4=%5)")
                       .arg(sMemo.size())
                       .arg(sTableName, sVarName, sIdVarName)
                       .arg(iId),
                   QStringLiteral("TSQX.fMemoUpdateStatement"));
    }
    return sResult;
}

QString TSQX::fMemoUpdateVariable(const QString &sVarName, const QString &sMemo)
{
    // Oracle takes no text literal of 4000 characters or more in a SET list.
    // The type is matched by its code, so " oracle " counts as Oracle here as in Init().
    if (DbTypeCode() == qz::DbTypeOracle && sMemo.size() >= 4000)
        return QString();
    // The leading comma means that the result is appended to a SET list which already has an
    // entry. For Oracle a memo of 3999 characters still comes here, while one of 4000 gave the
    // empty text above and needs a write of its own, such as the statement from
    // fMemoUpdateStatement().
    return QLatin1Char(',') + sVarName + QLatin1Char('=') + vS(sMemo);
}

// --- Profile-backed settings ----------------------------------------------------------

QString TSQX::profileString(QString TUserLogin::*field)
{
    // The member pointer picks the field, so the getters share one check. Reading a setting with a
    // profile present clears m_sErrorText through CheckUserLogin(); without one the error is
    // reported and the result is empty.
    ReportError(CheckUserLogin(), QString());
    return m_oUserLogin ? (*m_oUserLogin).*field : QString();
}

void TSQX::setProfileString(QString TUserLogin::*field, const QString &sValue)
{
    // Without a profile the error is reported and the value is dropped; it is not kept for a
    // profile that is set later.
    ReportError(CheckUserLogin(), QString());
    if (m_oUserLogin)
        (*m_oUserLogin).*field = sValue;
}

QString TSQX::DbType() { return profileString(&TUserLogin::m_sDbType); }
void TSQX::SetDbType(const QString &sValue) { setProfileString(&TUserLogin::m_sDbType, sValue); }
QString TSQX::User() { return profileString(&TUserLogin::m_sUser); }
void TSQX::SetUser(const QString &sValue) { setProfileString(&TUserLogin::m_sUser, sValue); }
QString TSQX::Password() { return profileString(&TUserLogin::m_sPassword); }
void TSQX::SetPassword(const QString &sValue) { setProfileString(&TUserLogin::m_sPassword, sValue); }
QString TSQX::DbServer() { return profileString(&TUserLogin::m_sDbServer); }
void TSQX::SetDbServer(const QString &sValue) { setProfileString(&TUserLogin::m_sDbServer, sValue); }
QString TSQX::DbDatabase() { return profileString(&TUserLogin::m_sDbDatabase); }
void TSQX::SetDbDatabase(const QString &sValue) { setProfileString(&TUserLogin::m_sDbDatabase, sValue); }
QString TSQX::DbDatabaseFile() { return profileString(&TUserLogin::m_sDbDatabaseFile); }
void TSQX::SetDbDatabaseFile(const QString &sValue) { setProfileString(&TUserLogin::m_sDbDatabaseFile, sValue); }

int TSQX::DbTypeCode()
{
    // Evaluated anew from the profile's text on each call, so a changed type name shows here at
    // once, even while a back-end of the former type is still in use.
    ReportError(CheckUserLogin(), QString());
    return m_oUserLogin ? qz::dbTypeCode(m_oUserLogin->m_sDbType) : 0;
}

// --- Field access and literals: no Init() ----------------------------------------------

QString TSQX::neutralReaderError(const QString &sFunction)
{
    return ReportError(qz::kPointerNotSet, sFunction);
}

template <typename T, typename Fn>
T TSQX::readField(T neutral, const QString &sFunction, Fn fn)
{
    // No Init() here: a new back-end would have no open query to read from. A missing one is
    // reported under the reader's name, and the caller gets the neutral value.
    if (!m_oSQY) {
        neutralReaderError(sFunction);
        return neutral;
    }
    // Cleared first, so that a text found after the read belongs to this field.
    m_oSQY->SetErrorText(QString());
    T value = fn(*m_oSQY);
    // Read once per field of every row: no text copied or assigned while there is no error.
    if (m_oSQY->HasErrorText())
        m_sErrorText = masked(m_oSQY->ErrorText());
    else if (!m_sErrorText.isEmpty())
        m_sErrorText.clear();
    // Returned even after an error. As a successful read clears m_sErrorText, a failure is visible
    // only until the next one: if the first field fails and the second succeeds, the text is empty
    // again, so check after each field that matters.
    return value;
}

QString TSQX::gS(const QString &Variable)
{
    return readField<QString>(QString(), QStringLiteral("TSQX.gS"), [&](TSQY &q) { return q.gS(Variable, QString()); });
}
QString TSQX::gX(const QString &Variable, int MaxLen) { return LeftText(gS(Variable), MaxLen); }
qint32 TSQX::gI(const QString &Variable)
{
    return readField<qint32>(0, QStringLiteral("TSQX.gI"), [&](TSQY &q) { return q.gI(Variable, 0); });
}
bool TSQX::gB(const QString &Variable)
{
    return readField<bool>(false, QStringLiteral("TSQX.gB"), [&](TSQY &q) { return q.gB(Variable, false); });
}
double TSQX::gR(const QString &Variable)
{
    return readField<double>(0.0, QStringLiteral("TSQX.gR"), [&](TSQY &q) { return q.gR(Variable, 0.0); });
}
TDateTime TSQX::gD(const QString &Variable)
{
    return readField<TDateTime>(0.0, QStringLiteral("TSQX.gD"), [&](TSQY &q) { return q.gD(Variable, 0.0); });
}
QString TSQX::gZ(const QString &Variable)
{
    return readField<QString>(QString(), QStringLiteral("TSQX.gZ"), [&](TSQY &q) { return q.gZ(Variable, QString()); });
}

// Without a back-end the writers do nothing and report nothing, unlike the readers above. An error
// text of the back-end is not copied to m_sErrorText here.
void TSQX::sS(const QString &Variable, const QString &sWert) { if (m_oSQY) m_oSQY->sS(Variable, sWert); }
void TSQX::sI(const QString &Variable, qint32 iWert) { if (m_oSQY) m_oSQY->sI(Variable, iWert); }
void TSQX::sB(const QString &Variable, bool bWert) { if (m_oSQY) m_oSQY->sB(Variable, bWert); }
void TSQX::sR(const QString &Variable, double rWert) { if (m_oSQY) m_oSQY->sR(Variable, rWert); }
void TSQX::sD(const QString &Variable, TDateTime dWert) { if (m_oSQY) m_oSQY->sD(Variable, dWert); }
void TSQX::sZ(const QString &Variable, const QString &zWert) { if (m_oSQY) m_oSQY->sZ(Variable, zWert); }

const qz::SqlDialect *TSQX::knownDialect() const
{
    // A back-end that exists decides before the profile, so the literals fit the database in use
    // even after the profile's type was changed.
    if (m_oSQY)
        return &m_oSQY->dialect();
    const int iCode = m_oUserLogin ? qz::dbTypeCode(m_oUserLogin->m_sDbType) : qz::DbTypeUnknown;
    // The address of this object is returned, so sqlDialect() has to give a reference that
    // outlives the call.
    const qz::SqlDialect &named = qz::sqlDialect(iCode);
    // Null tells the caller that no real dialect is known, which dialect() hides by falling back
    // to the one for unknown types.
    return named.typeCode() == qz::DbTypeUnknown ? nullptr : &named;
}

const qz::SqlDialect &TSQX::dialect() const
{
    const qz::SqlDialect *known = knownDialect();
    return known ? *known : qz::sqlDialect(qz::DbTypeUnknown);
}

// The literals need no connection. With a profile naming MySQL and no Init() yet, they already
// follow the MySQL dialect; with neither profile nor back-end they follow the dialect for unknown
// types.
QString TSQX::vS(const QString &sWert) { return dialect().stringLiteral(sWert); }
QString TSQX::vI(qint32 iWert) { return dialect().integerLiteral(iWert); }
QString TSQX::vB(bool bWert) { return dialect().booleanLiteral(bWert); }
QString TSQX::vR(double rWert) { return dialect().realLiteral(rWert); }
QString TSQX::vD(TDateTime dWert) { return dialect().dateLiteral(dWert); }
QString TSQX::vZ(const QString &zWert) { return dialect().timestampLiteral(zWert); }
QString TSQX::vX(const QString &sWert, int MaxLen) { return dialect().cutStringLiteral(sWert, MaxLen); }

bool TSQX::FieldExists(const QString &sFieldName)
{
    // Decided by the field list of the working query: the readers of some
    // back-ends (SQLite) report no error for a field that does not exist.
    m_sErrorText.clear();
    if (!m_oSQY)
        return false;
    // Cleared as well, so that an old error is not taken for the result of this question; a
    // missing field leaves no error text.
    m_oSQY->SetErrorText(QString());
    // The cast gives null when there is no data set or one of another class, and the answer is
    // then false. So it is for a query that is not open. The name is trimmed: " ID " is looked up
    // as "ID".
    const auto *oDataSet = qobject_cast<const qz::DbDataSet *>(m_oSQY->DataSet());
    return oDataSet && oDataSet->isActive() && oDataSet->findField(sFieldName.trimmed()) != nullptr;
}

// --- Services: the classes of the settings table, the audit log and the evaluations --

void TSQX::SyiSetS(const QString &sGroup, const QString &sCode, const QString &sWert, qint32 iUserFilter)
{
    // The settings object is made for this one call and works on this component. Value and Memo
    // are separate columns, so a text written here is read back with SyiGetS(), not with
    // SyiGetM().
    qz::SettingsTable(*this).set(qz::SettingsTable::Column::Value, sGroup, sCode, sWert, iUserFilter);
}

void TSQX::SyiSetM(const QString &sGroup, const QString &sCode, const QString &sWert, qint32 iUserFilter)
{
    qz::SettingsTable(*this).set(qz::SettingsTable::Column::Memo, sGroup, sCode, sWert, iUserFilter);
}

// The typed writers and readers work without user filter (iUserFilter is not used).
void TSQX::SyiSetI(const QString &sGroup, const QString &sCode, qint32 iWert, qint32)
{
    qz::SettingsTable(*this).setInteger(sGroup, sCode, iWert);
}

void TSQX::SyiSetR(const QString &sGroup, const QString &sCode, double rWert, qint32)
{
    qz::SettingsTable(*this).setReal(sGroup, sCode, rWert);
}

void TSQX::SyiSetB(const QString &sGroup, const QString &sCode, bool bWert, qint32)
{
    qz::SettingsTable(*this).setBoolean(sGroup, sCode, bWert);
}

void TSQX::SyiSetD(const QString &sGroup, const QString &sCode, TDateTime dWert, qint32)
{
    qz::SettingsTable(*this).setDate(sGroup, sCode, dWert);
}

QString TSQX::SyiGetS(const QString &sGroup, const QString &sCode, const QString &sDefault, qint32 iUserFilter)
{
    return qz::SettingsTable(*this).get(qz::SettingsTable::Column::Value, sGroup, sCode, sDefault, iUserFilter);
}

QString TSQX::SyiGetM(const QString &sGroup, const QString &sCode, const QString &sDefault, qint32 iUserFilter)
{
    return qz::SettingsTable(*this).get(qz::SettingsTable::Column::Memo, sGroup, sCode, sDefault, iUserFilter);
}

// A setting that depends on the user has to be read with SyiGetS() or SyiGetM(), which pass the
// filter on.
qint32 TSQX::SyiGetI(const QString &sGroup, const QString &sCode, qint32 iDefault, qint32)
{
    return qz::SettingsTable(*this).getInteger(sGroup, sCode, iDefault);
}

double TSQX::SyiGetR(const QString &sGroup, const QString &sCode, double rDefault, qint32)
{
    return qz::SettingsTable(*this).getReal(sGroup, sCode, rDefault);
}

bool TSQX::SyiGetB(const QString &sGroup, const QString &sCode, bool bDefault, qint32)
{
    return qz::SettingsTable(*this).getBoolean(sGroup, sCode, bDefault);
}

TDateTime TSQX::SyiGetD(const QString &sGroup, const QString &sCode, TDateTime dDefault, qint32)
{
    return qz::SettingsTable(*this).getDate(sGroup, sCode, dDefault);
}

void TSQX::SylLog(const QString &sAktion, const QString &sMemo, const QString &sTabelle, qint32 iId)
{
    // The returned error is dropped here and in SylLogWert(), so a failed line does not stop the
    // caller's work. Callers that must know use writeAuditLine(), which does the same write and
    // returns the text.
    qz::AuditLog(*this).writeLine(sAktion, sMemo, sTabelle, iId);
}

QString TSQX::writeAuditLine(const QString &sAktion, const QString &sMemo, const QString &sTabelle, qint32 iId)
{
    return qz::AuditLog(*this).writeLine(sAktion, sMemo, sTabelle, iId);
}

void TSQX::SylLogWert(const QString &sAktion, const QString &sTabelle, qint32 iId, const QString &sVariable,
                      const QString &sWertAlt, const QString &sWertNeu, const QString &sMemo)
{
    qz::AuditLog(*this).writeValueLine(sAktion, sTabelle, iId, sVariable, sWertAlt, sWertNeu, sMemo);
}

bool TSQX::PrwIstAktuell(qint32 iPrjId, qint32 iSeitWievielTagen)
{
    return qz::ProjectEvaluations(*this).isCurrent(iPrjId, iSeitWievielTagen);
}

QString TSQX::PrwSetInaktuell(qint32 iPrjId, const QString &sBereich)
{
    return qz::ProjectEvaluations(*this).setNotCurrent(iPrjId, sBereich);
}

// --- Copying settings ------------------------------------------------------------------

void TSQX::CloneSQX(TSQX *p_oSQX)
{
    TUserLogin *oTarget = m_oUserLogin.data();
    // A null argument is handled like a component without a profile: nothing is copied and the
    // error is reported.
    TUserLogin *oSource = p_oSQX ? p_oSQX->UserLogin() : nullptr;
    if (!oTarget || !oSource) {
        // Both components need a profile.
        ReportError(QStringLiteral("Userlogin nicht definiert."), QStringLiteral("TSQX.CloneSQX"));
        return;
    }
    // Copied from profile to profile, without touching a back-end. One that this component has
    // already made keeps its old connection until Fini() and a new Init().
    oTarget->m_sDbType = oSource->m_sDbType;
    oTarget->m_sDbServer = oSource->m_sDbServer;
    oTarget->m_sDbDatabase = oSource->m_sDbDatabase;
    oTarget->m_sDbDatabaseFile = oSource->m_sDbDatabaseFile;
    oTarget->m_sUser = oSource->m_sUser;
    oTarget->m_sPassword = oSource->m_sPassword;
    oTarget->m_sDataDir = oSource->m_sDataDir;
    oTarget->m_bDbDirekt = oSource->m_bDbDirekt;
    oTarget->m_iDbPort = oSource->m_iDbPort;
    oTarget->m_sDbSID = oSource->m_sDbSID;
}

QString qz::whereInCondition(TSQX &oSQX, const QString &sVar, const QString &sFilter, int iMax)
{
    // An empty filter comes back from fWhereIn() as a list for the value 0, so an empty result
    // here means that the back-end gave no text, for instance after a failed Init(). The caller
    // then gets no condition at all and must not simply leave it out, since the query would become
    // wider.
    const QString sValues = oSQX.fWhereIn(sFilter, iMax, sVar);
    if (sValues.isEmpty())
        return QString();
    // The outer brackets keep the condition together when it is joined with AND, OR or NOT. The
    // column "PRJ" with the list text "1,2,3" gives "(PRJ IN (1,2,3))".
    return QLatin1Char('(') + sVar + QStringLiteral(" IN (") + sValues + QStringLiteral("))");
}
