// SPDX-License-Identifier: MIT

#include "database/sqx_backend.h"

#include "platform/db_error.h"
#include "util/cmod_date.h"
#include "util/cmod_string.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace qz {

SqxBackend::SqxBackend(SqxBackendDescription description, ApplicationLog *oApp, QObject *parent)
    : TSQY(oApp, parent), m_description(std::move(description))
{
}

SqxBackend::~SqxBackend()
{
    releaseQueries();
    m_oConnection.reset();
}

// --- Skeleton ------------------------------------------------------------------

QString SqxBackend::guardError(const QString &sText, const QString &sOperation)
{
    return reportOutcome(SqxOutcome::missing(LogFormat(sText, unitName(), fn(sOperation))), fn(sOperation));
}

QString SqxBackend::fail(const QString &sMessage, const QString &sOperation)
{
    return fail(failureOutcome(sMessage, QString(), m_description.errorCodes), sOperation);
}

QString SqxBackend::fail(const SqxOutcome &outcome, const QString &sOperation)
{
    if (outcome.isOk())
        return QString();
    if (outcome.kind == SqxOutcome::Kind::MissingObject)
        return guardError(outcome.text, sOperation);
    SqxOutcome shown = outcome;
    if (m_description.oneLineMessages)
        shown.text = qz::lineBreaksAsMarks(shown.text);
    if (shown.text.isEmpty())
        shown.text = QStringLiteral("Unbekannter Fehler");
    return reportOutcome(shown, fn(sOperation));
}

QString SqxBackend::guarded(const QString &sOperation, const std::function<void()> &call, const QString &sSuffix)
{
    return guardedCall(sOperation, call, sSuffix);
}

namespace {

const QString &suffixText(const QString &sSuffix) { return sSuffix; }
template <typename Make>
QString suffixText(const Make &make) { return make(); }

} // namespace

template <typename Call, typename Suffix>
QString SqxBackend::guardedCall(const QString &sOperation, const Call &call, const Suffix &suffix)
{
    SetErrorText(QString());
    try {
        call();
    } catch (const DbError &e) {
        return fail(failureOf(e, suffixText(suffix)), sOperation);
    } catch (const std::exception &e) {
        return fail(QString::fromUtf8(e.what()) + suffixText(suffix), sOperation);
    }
    return ErrorText();
}

QString SqxBackend::sqlSuffix(const QString &sSql) const
{
    return (m_description.sqlOnNewLine ? QStringLiteral("\nbei SQL:") : QStringLiteral(" bei SQL:")) + sSql;
}

QString SqxBackend::fieldSuffix(const QString &sName) const
{
    return (m_description.oneLineMessages ? QStringLiteral("\nbei Feld:") : QStringLiteral(" bei Feld:")) + sName;
}

// --- Connection ------------------------------------------------------------------

bool SqxBackend::Connected()
{
    DbConnection *c = connection();
    if (!c) {
        if (m_description.connectedGuards)
            guardError(m_description.missingConnection, QStringLiteral("Connected"));
        return false;
    }
    return c->isConnected();
}

QString SqxBackend::DatabaseInit()
{
    if (connection())
        return QString();
    m_oConnection = std::make_unique<DbConnection>();
    setUpConnection(*m_oConnection);
    m_oConnection->setLoginPrompt(false);
    QString result = guarded(QStringLiteral("DatabaseInit"), [this] { openConnection(*m_oConnection, false); });
    const bool committedScripts = m_description.statements == Statements::AsCommittedScript;
    if (!result.isEmpty() && !committedScripts)
        return result;   // the connection object stays, unconnected, without a working query
    m_oQuery = std::make_unique<DbQuery>();
    m_oQuery->setConnection(m_oConnection.get());
    m_oQuery->setCachedUpdates(cachedUpdatesWanted());
    m_oQuery->setRecordCountOption(committedScripts);
    m_oQuery->disableControls();
    m_bLinkedActive = false;
    if (committedScripts) {
        result = result.trimmed();
        if (result.isEmpty())
            result = afterConnect();
        return result;
    }
    return afterConnect();
}

void SqxBackend::openConnection(DbConnection &oConnection, bool bAfterLoss)
{
    Q_UNUSED(bAfterLoss);
    QElapsedTimer timer;
    timer.start();
    try {
        oConnection.connect();
    } catch (const DbError &e) {
        throw DbError(connectFailureText(e, timer.elapsed()), e.nativeCode());
    }
}

void SqxBackend::releaseQueries()
{
    if (m_oLinkedQuery && m_bLinkedActive)
        m_oLinkedQuery->close();
    m_bLinkedActive = false;
    m_oLinkedQuery.clear();
    m_oQuery.reset();
    m_oTable.reset();
    m_oScript.reset();
}

QString SqxBackend::DatabaseFini()
{
    m_oTransaction.clear();   // closing the connection rolls an open one back
    m_bTransactionEnded = false;
    m_bReconnectOwed = false;
    m_bReconnectUnavailable = false;
    m_sReconnectError.clear();
    releaseQueries();
    m_oLinkedConnection.clear();
    if (m_oConnection) {
        m_oConnection->disconnect();
        m_oConnection.reset();
    }
    return QString();
}

QString SqxBackend::ConnectionLink(QObject *oConnection)
{
    auto *linked = qobject_cast<DbConnection *>(oConnection);
    if (!linked)
        return guardError(kConnectionPointerNotSet, QStringLiteral("ConnectionLink"));
    m_oLinkedConnection = linked;
    const QString result = guarded(QStringLiteral("ConnectionLink"), [this, linked] {
        if (!linked->isConnected()) {
            setUpConnection(*linked);
            linked->setLoginPrompt(false);
            openConnection(*linked, false);
        }
    });
    // The working query and the table object work on the linked connection from now on.
    if (!m_oQuery) {
        m_oQuery = std::make_unique<DbQuery>();
        m_oQuery->setCachedUpdates(cachedUpdatesWanted());
        m_oQuery->disableControls();
    }
    m_oQuery->setConnection(linked);
    if (m_oTable)
        m_oTable->setConnection(linked);
    m_oScript.reset();
    return result;
}

QString SqxBackend::ConnectionUnLink()
{
    DbConnection *current = connection();
    if (current)
        current->disconnect();
    if (m_oLinkedConnection) {
        m_oLinkedConnection.clear();
        if (m_oQuery)
            m_oQuery->setConnection(m_oConnection.get());
        if (m_oTable)
            m_oTable->setConnection(m_oConnection.get());
        m_oScript.reset();
    }
    return QString();
}

// --- Statements --------------------------------------------------------------------

SqxOutcome SqxBackend::runStatement(const QString &sSql)
{
    if (m_description.statements == Statements::AsCommittedScript) {
        // Every statement runs through the script runner with its commit, so
        // it needs no working query (which QueryClose frees).  Inside a
        // transaction the commit waits for commitTransaction.
        if (m_oTransaction && m_oTransaction == connection())
            return runScript(sSql.trimmed());
        bool declare = false;
        SqxOutcome outcome = runScript(commitScript(sSql, &declare));
        if (outcome.isOk() && declare)
            outcome = runScript(QStringLiteral("COMMIT;"));
        return outcome;
    }
    const bool onConnection = m_description.statements == Statements::OnConnection;
    DbConnection *c = connection();
    DbQuery *q = workQuery();
    if (onConnection && !c)
        return SqxOutcome::missing(kConnectionPointerNotSet);
    if (!onConnection && !q)
        return SqxOutcome::missing(kPointerNotSet);
    const auto run = [&](const QString &sText) {
        if (onConnection) {
            c->execute(sText);
        } else {
            q->setSql(sText);
            q->execSql();
        }
    };
    if (m_bTransactionEnded && !m_oTransaction) {
        if (std::optional<SqxOutcome> closed = closeEndedTextTransaction(sSql))
            return *closed;
    }
    // A connection the server closed meanwhile (a restart, a KILL) answers
    // the next statement as if it had been lost while the server ran it; a
    // probe first finds it gone before the write is sent, and reconnects.
    // Not inside a transaction, also not one begun as text (see reconnecting).
    if (!m_oTransaction && !m_bTransactionEnded && !probeStatement().isEmpty() && !sessionInTransaction()) {
        const SqxOutcome probe = reconnecting([&] { run(probeStatement()); }, false);
        if (!probe.isOk()) {
            SqxOutcome outcome = probe;
            outcome.text += sqlSuffix(sSql);
            return outcome;
        }
    }
    SqxOutcome outcome = reconnecting([&] { run(sSql); }, true);
    if (!outcome.isOk())
        outcome.text += sqlSuffix(sSql);
    return outcome;
}

SqxOutcome SqxBackend::endedTransactionOutcome() const
{
    return {SqxOutcome::Kind::TransactionAborted, QString(),
            QStringLiteral("Die Transaktion wurde von der Datenbank abgebrochen; nichts von ihr wurde gespeichert.")};
}

std::optional<SqxOutcome> SqxBackend::closeEndedTextTransaction(const QString &sSql)
{
    QString word = sSql.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    if (word.endsWith(QLatin1Char(';')))
        word.chop(1);
    if (word == QLatin1String("ROLLBACK")) {
        // The server rolled it back already; the new session has nothing open.
        m_bTransactionEnded = false;
        return SqxOutcome::ok();
    }
    if (word == QLatin1String("COMMIT")) {
        m_bTransactionEnded = false;
        return endedTransactionOutcome();
    }
    return std::nullopt;
}

SqxOutcome SqxBackend::reconnecting(const std::function<void()> &call, bool bWrite)
{
    // The rest of a transaction the server ended is not run at all.
    if (m_bTransactionEnded)
        return endedTransactionOutcome();
    // A transaction begun as text (BEGIN through Execute) is the server
    // session's alone and is lost with it just as well: reconnecting there
    // would run the rest of it in autocommit, each statement on its own, and
    // its COMMIT would report what the server threw away.
    const bool bTextTransaction = !m_oTransaction && sessionInTransaction();
    QElapsedTimer timer;
    timer.start();
    for (int attempt = 0;; ++attempt) {
        try {
            call();
            return SqxOutcome::ok();
        } catch (const DbError &e) {
            QString text = failureText(e, timer.elapsed());
            if (text.isEmpty())
                text = QStringLiteral("Unbekannter Fehler");
            SqxOutcome outcome = failureOutcome(text, e.nativeCode(), m_description.errorCodes);
            if (m_oTransaction || bTextTransaction) {
                // The session's transaction is gone with the connection, or
                // the server rolled it back (a deadlock): none of its writes
                // stand, and running this statement again would commit half of it.
                const bool lost = isLostConnection(e);
                if (lost || m_description.errorCodes.endsTransaction.contains(outcome.nativeCode)) {
                    dropTransaction();
                    m_bTransactionEnded = true;
                    if (lost)
                        reopenConnectionWaiting();
                    outcome.kind = SqxOutcome::Kind::TransactionAborted;
                    outcome.text = QStringLiteral("Die Transaktion wurde von der Datenbank abgebrochen; nichts von "
                                                  "ihr wurde gespeichert. ") + outcome.text;
                }
                return outcome;
            }
            const bool sent = isLostAfterSending(e) || isTimeout(e, timer.elapsed());
            if (bWrite && sent) {
                // The server may have run the write: it is not run again.  The
                // connection is set up afresh (on the next server of a cluster,
                // waiting for one that restarts), so the caller can look the row up.
                reopenConnectionWaiting();
                outcome.kind = SqxOutcome::Kind::Unknown;
                outcome.text = QStringLiteral("Die Verbindung zur Datenbank brach ab, nachdem die Anweisung gesendet "
                                              "war; sie wurde möglicherweise gespeichert. ") + outcome.text;
                return outcome;
            }
            if (attempt == 0 && reconnectAfter(e, timer.elapsed()))
                continue;
            if (m_bReconnectOwed)
                outcome.text = m_sReconnectError + outcome.text;
            return outcome;
        }
    }
}

void SqxBackend::dropTransaction()
{
    DbConnection *c = m_oTransaction.data();
    m_oTransaction.clear();
    if (c && c->isConnected())
        c->database().rollback();
}

bool SqxBackend::reopenConnection()
{
    DbConnection *c = connection();
    if (!c)
        return false;
    try {
        c->disconnect();
        openConnection(*c, true);
    } catch (const DbError &failure) {
        m_bReconnectOwed = true;
        m_bReconnectUnavailable = isServerUnavailable(failure);
        m_sReconnectError = QStringLiteral("Die Verbindung zur Datenbank ist unterbrochen und ließ sich nicht "
                                           "wieder aufbauen (%1). ").arg(failure.message());
        return false;
    }
    m_bReconnectOwed = false;
    m_bReconnectUnavailable = false;
    m_sReconnectError.clear();
    LogInfo(QStringLiteral("Die Verbindung zur Datenbank war unterbrochen und wurde neu aufgebaut."));
    return afterConnect().isEmpty();
}

bool SqxBackend::reopenConnectionWaiting()
{
    QElapsedTimer timer;
    timer.start();
    const qint64 iLimitMs = qint64(effectiveDbTimeout()) * 1000;
    for (int iTry = 0;; ++iTry) {
        if (reopenConnection())
            return true;
        if (!m_bReconnectUnavailable || timer.elapsed() >= iLimitMs)
            return false;
        // A server that restarts takes seconds: tried again a little later each time, up to a second.
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>({100 + 100 * iTry, 1000, iLimitMs - timer.elapsed()})));
    }
}

bool SqxBackend::reconnectAfter(const DbError &e, qint64 iElapsedMs)
{
    // After a timeout the statement may still run on the server.  A
    // reconnect that failed before left the connection closed: the server
    // may be back now, so the next statement tries once more.
    DbConnection *c = connection();
    const bool owed = m_bReconnectOwed && c && !c->isConnected();
    if ((!isLostConnection(e) && !owed) || isTimeout(e, iElapsedMs) || m_oTransaction || !c)
        return false;
    return reopenConnectionWaiting();
}

SqxOutcome SqxBackend::runScript(const QString &sSql)
{
    DbConnection *c = connection();
    if (!c)
        return SqxOutcome::missing(m_description.missingConnection);
    if (!m_oScript)
        m_oScript = std::make_unique<DbScript>();
    m_oScript->setConnection(c);
    m_oScript->setSql(sSql);
    try {
        m_oScript->execute();
    } catch (const DbError &e) {
        return failureOf(e, sqlSuffix(sSql));
    }
    return SqxOutcome::ok();
}

QString SqxBackend::executeAs(const QString &sSql, const QString &sOperation)
{
    SetErrorText(QString());
    if (m_description.statements == Statements::OnWorkingQuery && !connection())
        return guardError(kConnectionPointerNotSet, sOperation);
    return fail(runStatement(sSql), sOperation);
}

QString SqxBackend::commitScript(const QString &sSql, bool *pbCommitAfter)
{
    const QString text = sSql.trimmed();
    const bool declare = text.startsWith(QLatin1String("DECLARE"), Qt::CaseInsensitive);
    if (pbCommitAfter)
        *pbCommitAfter = declare;
    if (declare || text.startsWith(QLatin1String("COMMIT"), Qt::CaseInsensitive))
        return text;
    return text + (text.endsWith(QLatin1Char(';')) ? QString() : QStringLiteral(";")) + QStringLiteral("Commit;");
}

QString SqxBackend::Execute(const QString &p_sSQL)
{
    return executeAs(p_sSQL, QStringLiteral("Execute"));
}

QString SqxBackend::ExecuteScript(const QString &p_sSQL)
{
    SetErrorText(QString());
    const QString sError = fail(runScript(p_sSQL), QStringLiteral("ExecuteScript"));
    // The script may have changed the session (SET NAMES, sql_mode), also when it failed half-way.
    const QString sSession = checkSession();
    return sError.isEmpty() ? sSession : sError;
}

// --- Transactions ----------------------------------------------------------------------

bool SqxBackend::beginTransaction()
{
    DbConnection *c = connection();
    // One the server ended stays until its owner closes it (commit or rollback).
    if (!c || m_oTransaction || m_bTransactionEnded)
        return false;
    QSqlDatabase &db = c->database();
    if (!db.driver() || !db.driver()->hasFeature(QSqlDriver::Transactions))
        return false;
    // A connection that a failed reconnect left closed, or that the server
    // closed meanwhile (a restart), is opened again first: the statements of
    // the transaction must not run one by one in autocommit in its place.
    const auto lostConnection = [&] {
        const QSqlError e = db.lastError();
        fail(failureOutcome(m_sReconnectError + QStringLiteral("Die Transaktion ließ sich nicht beginnen; es wurde "
                                                                "nichts gespeichert. ") + sqlErrorText(e),
                            e.nativeErrorCode(), m_description.errorCodes),
             QStringLiteral("BeginTransaction"));
        return false;
    };
    // A server that restarts, or the next node of a cluster, is waited for up to DbTimeout.
    if (!c->isConnected() && !reopenConnectionWaiting())
        return lostConnection();
    if (!startTransaction(*c)) {
        const QSqlError e = db.lastError();
        if (!isLostConnection(DbError(sqlErrorText(e), e.nativeErrorCode())))
            return false;   // none to be had: the statements as they come
        if (!reopenConnectionWaiting() || !startTransaction(*c))
            return lostConnection();
    }
    m_oTransaction = c;
    return true;
}

QString SqxBackend::commitTransaction()
{
    SetErrorText(QString());
    DbConnection *c = m_oTransaction.data();
    m_oTransaction.clear();
    if (std::exchange(m_bTransactionEnded, false))
        return fail(endedTransactionOutcome(), QStringLiteral("Commit"));
    if (!c || c->database().commit())
        return QString();
    const QSqlError sqlError = c->database().lastError();
    const DbError e(sqlErrorText(sqlError), sqlError.nativeErrorCode());
    SqxOutcome outcome = failureOf(DbError(failureText(e, 0), e.nativeCode()));
    if (isLostConnection(e)) {
        // Lost at COMMIT: the server may have committed before the answer was lost.
        reopenConnectionWaiting();
        outcome.kind = SqxOutcome::Kind::Unknown;
        outcome.text = QStringLiteral("Die Verbindung zur Datenbank brach beim Abschluss der Transaktion ab; sie "
                                      "wurde möglicherweise gespeichert. ") + outcome.text;
    } else {
        c->database().rollback();
        if (m_description.errorCodes.endsTransaction.contains(outcome.nativeCode))
            outcome.kind = SqxOutcome::Kind::TransactionAborted;
    }
    return fail(outcome, QStringLiteral("Commit"));
}

bool SqxBackend::lastFailureLostConnection() const
{
    const SqxOutcome &outcome = lastOutcome();
    return !outcome.isOk() && !outcome.nativeCode.isEmpty() && isLostConnection(DbError(outcome.text, outcome.nativeCode));
}

QString SqxBackend::rollbackTransaction()
{
    SetErrorText(QString());
    DbConnection *c = m_oTransaction.data();
    m_oTransaction.clear();
    m_bTransactionEnded = false;
    if (!c || c->database().rollback())
        return QString();
    return fail(sqlErrorText(c->database().lastError()), QStringLiteral("Rollback"));
}

// --- Working query -------------------------------------------------------------------

QString SqxBackend::QueryOpen(const QString &p_sSQL)
{
    if (!workQuery())
        return guardError(kPointerNotSet, QStringLiteral("QueryOpen"));
    SetErrorText(QString());
    DbQuery *q = workQuery();
    try {
        SqxOutcome outcome = reconnecting([q, &p_sSQL] {
            q->close();
            q->clearSql();
            q->setSql(p_sSQL);
            q->open();
        }, false);
        if (outcome.isOk())
            return ErrorText();
        outcome.text += sqlSuffix(p_sSQL);
        return fail(outcome, QStringLiteral("QueryOpen"));
    } catch (const std::exception &e) {
        return fail(QString::fromUtf8(e.what()) + sqlSuffix(p_sSQL), QStringLiteral("QueryOpen"));
    }
}

QString SqxBackend::QueryClose()
{
    if (DbQuery *q = workQuery())
        q->close();
    return QString();
}

DbQuery *SqxBackend::freshOwnQuery()
{
    m_bLinkedActive = false;
    m_oQuery = std::make_unique<DbQuery>();
    m_oQuery->setRecordCountOption(true);
    m_oQuery->setConnection(connection());
    return m_oQuery.get();
}

void SqxBackend::dropOwnQuery()
{
    if (!m_bLinkedActive)
        m_oQuery.reset();
}

QString SqxBackend::QueryDeActivate()
{
    if (DbQuery *q = workQuery())
        q->close();
    return QString();
}

QString SqxBackend::QueryLink(QObject *oQuery)
{
    auto *linked = qobject_cast<DbQuery *>(oQuery);
    if (!linked)
        return guardError(kPointerNotSet, QStringLiteral("QueryLink"));
    if (m_bLinkedActive && m_oLinkedQuery && m_oLinkedQuery != linked)
        m_oLinkedQuery->close();
    m_oLinkedQuery = linked;
    m_bLinkedActive = false;
    return QString();
}

QString SqxBackend::QueryActivate(const QString &p_sSQL)
{
    SetErrorText(QString());
    if (!m_oLinkedQuery)
        return guardError(kPointerNotSet, QStringLiteral("QueryActivate"));
    m_bLinkedActive = true;
    DbQuery *q = m_oLinkedQuery;
    DbConnection *c = connection();
    return guarded(QStringLiteral("QueryActivate"), [q, c, &p_sSQL] {
        q->close();
        q->setConnection(c);
        q->setSql(p_sSQL);
        q->open();
    }, sqlSuffix(p_sSQL));
}

QString SqxBackend::QueryUnLink()
{
    QueryDeActivate();
    // The back-end's own working query takes over again.
    m_bLinkedActive = false;
    m_oLinkedQuery.clear();
    return QString();
}

DbQuery *SqxBackend::cursorReaderQuery(const QString &sOperation)
{
    DbQuery *q = workQuery();
    if (!q && m_description.cursorReadersGuard)
        guardError(kPointerNotSet, sOperation);
    return q;
}

QString SqxBackend::SQL()
{
    DbQuery *q = cursorReaderQuery(QStringLiteral("GetSQL"));
    return q ? q->sql() : QString();
}

int SqxBackend::RecordCount()
{
    DbQuery *q = cursorReaderQuery(QStringLiteral("GetRecordCount"));
    return q ? q->recordCount() : 0;
}

bool SqxBackend::Eof()
{
    DbQuery *q = cursorReaderQuery(QStringLiteral("GetEOF"));
    return q ? q->eof() : true;
}

bool SqxBackend::Bof()
{
    DbQuery *q = cursorReaderQuery(QStringLiteral("GetBOF"));
    return q ? q->bof() : true;
}

bool SqxBackend::Empty()
{
    DbQuery *q = workQuery();
    return !q || q->recordCount() == 0;
}

bool SqxBackend::Modified()
{
    return false;
}

// --- Cursor operations -----------------------------------------------------------------

QString SqxBackend::queryStep(const QString &sOperation, void (DbDataSet::*step)())
{
    DbQuery *q = workQuery();
    if (!q)
        return guardError(kPointerNotSet, sOperation);
    // Without the std::function of guarded(): a Next runs once per row.
    return guardedCall(sOperation, [q, step] { (q->*step)(); }, QString());
}

QString SqxBackend::First() { return queryStep(QStringLiteral("First"), &DbDataSet::first); }
QString SqxBackend::Last() { return queryStep(QStringLiteral("Last"), &DbDataSet::last); }
QString SqxBackend::Next() { return queryStep(QStringLiteral("Next"), &DbDataSet::next); }
QString SqxBackend::Prev() { return queryStep(QStringLiteral("Prev"), &DbDataSet::prior); }
QString SqxBackend::Append() { return queryStep(QStringLiteral("Append"), &DbDataSet::append); }
QString SqxBackend::Edit() { return queryStep(QStringLiteral("Edit"), &DbDataSet::edit); }
QString SqxBackend::Post() { return queryStep(QStringLiteral("Post"), &DbDataSet::post); }
QString SqxBackend::Delete() { return queryStep(QStringLiteral("Delete"), &DbDataSet::deleteRecord); }
QString SqxBackend::EnableControls() { return queryStep(QStringLiteral("EnableControls"), &DbDataSet::enableControls); }
QString SqxBackend::DisableControls() { return queryStep(QStringLiteral("DisableControls"), &DbDataSet::disableControls); }

QString SqxBackend::ApplyUpdates()
{
    DbQuery *q = workQuery();
    if (!q)
        return guardError(kPointerNotSet, QStringLiteral("ApplyUpdates"));
    return guarded(QStringLiteral("ApplyUpdates"), [q] { q->applyUpdates(); });
}

// --- Locate ------------------------------------------------------------------------------

bool SqxBackend::locate(const QString &sOperation, const QStringList &fields, const QVariantList &values)
{
    m_bLocated = false;
    DbQuery *q = workQuery();
    if (!q) {
        guardError(kPointerNotSet, sOperation);
        return false;
    }
    bool found = false;
    guarded(sOperation, [&] { found = q->locate(fields, values); });
    m_bLocated = found;
    return found;
}

bool SqxBackend::LocateI(const QString &sFeld, qint32 iWert)
{
    return locate(QStringLiteral("LocateI"), {sFeld}, {QVariant(iWert)});
}

bool SqxBackend::LocateS(const QString &sFeld, const QString &sWert)
{
    return locate(QStringLiteral("LocateS"), {sFeld}, {QVariant(sWert)});
}

bool SqxBackend::LocateX(const QString &sFeld, const QString &sWert)
{
    m_bLocated = false;
    const QStringList fields = sFeld.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // One value as it stands, or a list led by its separator: "~4711~ABC~2".
    // A value of its own starts with a letter, digit, blank or sign.
    const QChar lead = sWert.isEmpty() ? QChar() : sWert.at(0);
    const bool list = !sWert.isEmpty() && !lead.isLetterOrNumber() && !lead.isSpace() && lead != QLatin1Char('-')
                      && lead != QLatin1Char('+') && lead != QLatin1Char('.');
    const QStringList values = list ? sWert.mid(1).split(lead) : QStringList{sWert};
    QVariantList typed;
    switch (values.size()) {
    case 1:
        typed = {values[0]};
        break;
    case 2:
        typed = {values[0], values[1]};
        break;
    case 3:
        typed = {TextToIntDef(values[0], 0), values[1], TextToIntDef(values[2], 0)};
        break;
    default:
        return false;
    }
    if (fields.size() != typed.size())
        return false;
    return locate(QStringLiteral("LocateX"), fields, typed);
}

// --- Field readers and writers -------------------------------------------------------------

namespace {

// A stored value's type without a library call (QVariant::typeId() makes one
// per call, several per field read).
int typeOf(const QVariant &v)
{
    return v.data_ptr().typeId();
}

// The field's value without a copy while the query browses (DbField::valueRef inlined).
const QVariant &storedValue(const DbQuery &q, const DbField &f, QVariant &scratch)
{
    if (const QVariant *stored = q.browseValue(f.index()))
        return *stored;
    return f.valueRef(scratch);
}

} // namespace

QString SqxBackend::gS(const QString &Variable, const QString &sWert)
{
    clearError();
    DbQuery *q = workQuery();
    if (!q) {
        if (m_description.fieldReadersReport)
            guardError(kPointerNotSet, QStringLiteral("gS"));
        return sWert;
    }
    DbField *f = q->findField(Variable);
    if (!f) {
        if (m_description.fieldReadersReport) {
            const QString message = QStringLiteral("Feld '%1' nicht gefunden").arg(Variable);
            fail(m_description.missingFieldNamed ? message + fieldSuffix(Variable) : message, QStringLiteral("gS"));
        }
        return sWert;
    }
    QVariant scratch;
    const QVariant &v = storedValue(*q, *f, scratch);
    // A text, the common case, as it stands (what variantDisplayText gives for it)
    // without the library calls for the general case; for a text the null flag is
    // all QVariant::isNull() looks at.
    if (typeOf(v) == QMetaType::QString)
        return v.data_ptr().is_null ? sWert : *static_cast<const QString *>(v.constData());
    if (v.isNull())
        return sWert;
    return variantDisplayText(v);
}

namespace {

// The value of a field read as the text gS gives and converted back: for numbers
// stored as numbers the result is known without the text, which is what makes
// reading large results cheap.  Texts take the text path.  A NULL of a numeric
// column (MySQL gives it the column's type) is "not stored": the caller's default.
bool isStoredNumber(const QVariant &v)
{
    switch (typeOf(v)) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// For the number types above the null flag is all QVariant::isNull() looks at;
// reading it directly spares a library call per field read.
bool isNullNumber(const QVariant &v)
{
    return v.data_ptr().is_null;
}

} // namespace

const QVariant *SqxBackend::storedNumber(const QString &Variable, QVariant &scratch)
{
    clearError();
    DbQuery *q = workQuery();
    DbField *f = q ? q->findField(Variable) : nullptr;
    if (!f)
        return nullptr;
    const QVariant &v = storedValue(*q, *f, scratch);
    return isStoredNumber(v) ? &v : nullptr;
}

qint32 SqxBackend::gI(const QString &Variable, qint32 iWert)
{
    QVariant scratch;
    if (const QVariant *stored = storedNumber(Variable, scratch)) {
        const QVariant &v = *stored;
        if (isNullNumber(v))
            return iWert;
        // The two common types read directly (no library conversion per field read).
        if (typeOf(v) == QMetaType::Int)
            return *static_cast<const int *>(v.constData());
        if (typeOf(v) == QMetaType::LongLong) {
            const qlonglong n = *static_cast<const qlonglong *>(v.constData());
            return n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max() ? qint32(n) : 0;
        }
        if (typeOf(v) != QMetaType::Double) {
            bool ok = false;
            const qlonglong n = v.toLongLong(&ok);
            return ok && n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max() ? qint32(n) : 0;
        }
        const double d = v.toDouble();   // a fraction is no whole number: 0, as for its text
        return d == std::trunc(d) && std::fabs(d) <= 2147483647.0 ? qint32(d) : 0;
    }
    const QString text = gS(Variable, QString());
    if (!ErrorText().isEmpty() || text.isEmpty())
        return iWert;
    return TextToIntDef(text, 0);
}

double SqxBackend::gR(const QString &Variable, double rWert)
{
    QVariant scratch;
    if (const QVariant *stored = storedNumber(Variable, scratch))
        return isNullNumber(*stored) ? rWert : stored->toDouble();
    const QString text = gS(Variable, QString());
    if (!ErrorText().isEmpty() || text.isEmpty())
        return rWert;
    return TextToFloatDef(text, rWert);
}

TDateTime SqxBackend::readDateText(const QString &sText)
{
    const QString text = sText.trimmed();
    if (text.isEmpty())
        return 0;
    if (text.size() == 14 && IsTimestamp(text, false))
        return TimestampToDateTime(text);
    for (Qt::DateFormat format : {Qt::ISODateWithMs, Qt::ISODate}) {
        const QDateTime iso = QDateTime::fromString(text, format);
        if (iso.isValid())
            return fromQDateTime(iso);
    }
    const QDateTime spaced = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (spaced.isValid())
        return fromQDateTime(spaced);
    return TextToDateTime(text);
}

TDateTime SqxBackend::gD(const QString &Variable, TDateTime dWert)
{
    const QString text = gS(Variable, QString());
    if (!ErrorText().isEmpty() || text.isEmpty())
        return dWert;
    return readDateText(text);
}

bool SqxBackend::gB(const QString &Variable, bool bWert)
{
    if (m_description.booleansThroughField) {
        SetErrorText(QString());
        DbQuery *q = workQuery();
        DbField *f = q ? q->findField(Variable) : nullptr;
        if (!f || f->isNull())
            return bWert;
        return bGetFieldValue(f);
    }
    QVariant scratch;
    if (const QVariant *stored = storedNumber(Variable, scratch)) {
        if (stored->isNull())
            return bWert;
        if (stored->typeId() != QMetaType::Double)
            return stored->toLongLong() != 0;
    }
    const QString text = gS(Variable, QString());
    if (!ErrorText().isEmpty() || text.isEmpty())
        return bWert;
    return TextToIntDef(text, 0) != 0;
}

QString SqxBackend::gZ(const QString &Variable, const QString &zWert)
{
    const QString text = gS(Variable, zWert);
    if (!ErrorText().isEmpty())
        return text;
    return DateTimeToTimestamp(readDateText(text));
}

void SqxBackend::writeField(const QString &sOperation, const QString &Variable, const QVariant &value)
{
    DbQuery *q = workQuery();
    if (!q) {
        guardError(kPointerNotSet, sOperation);
        return;
    }
    // Once per field written: no std::function, and the suffix made only for a failure.
    guardedCall(sOperation, [q, &Variable, &value] { q->fieldByName(Variable)->setValue(value); },
                [this, &Variable] { return fieldSuffix(Variable); });
}

void SqxBackend::sS(const QString &Variable, const QString &sWert)
{
    writeField(QStringLiteral("sS"), Variable, textValue(sWert));
}

void SqxBackend::sI(const QString &Variable, qint32 iWert)
{
    writeField(QStringLiteral("sI"), Variable, QVariant(iWert));
}

void SqxBackend::sR(const QString &Variable, double rWert)
{
    writeField(QStringLiteral("sR"), Variable, QVariant(rWert));
}

QVariant SqxBackend::dateValue(TDateTime dWert) const
{
    return QVariant(toQDateTime(dWert));
}

void SqxBackend::sD(const QString &Variable, TDateTime dWert)
{
    writeField(QStringLiteral("sD"), Variable, IsDateSet(dWert) ? dateValue(dWert) : QVariant());
}

void SqxBackend::sB(const QString &Variable, bool bWert)
{
    writeField(QStringLiteral("sB"), Variable, booleanValue(bWert));
}

void SqxBackend::sZ(const QString &Variable, const QString &zWert)
{
    writeField(QStringLiteral("sZ"), Variable, timestampValue(zWert));
}

QString SqxBackend::columnTypeLetter(const QString &sType)
{
    const QString t = sType.trimmed().toUpper();
    if (t == QLatin1String("DATETIME") || t == QLatin1String("TIMESTAMP"))
        return QStringLiteral("D");
    if (t == QLatin1String("INT") || t == QLatin1String("MEDIUMINT") || t == QLatin1String("SMALLINT"))
        return QStringLiteral("I");
    if (t == QLatin1String("DOUBLE"))
        return QStringLiteral("R");
    if (t == QLatin1String("VARCHAR") || t == QLatin1String("CHAR"))
        return QStringLiteral("S");
    if (t == QLatin1String("TINYINT"))
        return QStringLiteral("B");
    if (t == QLatin1String("LONGTEXT") || t == QLatin1String("MEDIUMTEXT") || t == QLatin1String("BLOB"))
        return QStringLiteral("M");
    return t;
}

} // namespace qz
