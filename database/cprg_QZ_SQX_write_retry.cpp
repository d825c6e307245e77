// SPDX-License-Identifier: MIT

#include "database/cprg_QZ_SQX_write_retry.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

namespace qz {

namespace {

// Whether the message part of an error text (before the statement, "bei
// SQL:", so that a value inside the statement cannot make a different error
// look like this one) holds one of the markers, ignoring case.
template <std::size_t N>
bool messageContains(const QString &sErrorText, const char *const (&markers)[N])
{
    QString sMessage = sErrorText;
    const int iSql = sMessage.indexOf(QLatin1String("bei SQL:"));
    if (iSql >= 0)
        sMessage.truncate(iSql);
    sMessage = sMessage.toLower();
    for (const char *marker : markers) {
        if (sMessage.contains(QLatin1String(marker)))
            return true;
    }
    return false;
}

} // namespace

bool isDuplicateKeyError(const QString &sErrorText)
{
    static const char *const markers[] = {
        "unique constraint",           // SQLite, Oracle text
        "is not unique",               // older SQLite
        "must be unique",              // older SQLite
        "duplicate entry",             // MySQL/MariaDB 1062
        "duplicate key",               // SQL Server 2601/2627
        "violation of primary key",    // SQL Server
        "ora-00001",                   // Oracle
        "duplicate values",            // Access (Jet)
        "doppelte werte",              // Access, German
    };
    return messageContains(sErrorText, markers);
}

bool isWriteConflictError(const QString &sErrorText)
{
    static const char *const markers[] = {
        "deadlock",                    // MySQL/MariaDB 1213, SQL Server 1205
        "lock wait timeout exceeded",  // MySQL/MariaDB 1205
        "ora-00060",                   // Oracle deadlock
        "database is locked",          // SQLite busy
        "database table is locked",    // SQLite
    };
    return isDuplicateKeyError(sErrorText) || messageContains(sErrorText, markers);
}

namespace {

// A lock that the server waited for in vain (MySQL's innodb_lock_wait_timeout,
// SQLite's busy timeout): another program holds it and is not about to let go.
bool isLockTimeoutError(const QString &sErrorText)
{
    static const char *const markers[] = {
        "lock wait timeout exceeded",  // MySQL/MariaDB 1205
        "database is locked",          // SQLite busy
    };
    return messageContains(sErrorText, markers);
}

// A try counts as having waited for the lock from this long on.
constexpr qint64 kLockWaitMs = 500;
} // namespace

QString retryConflictingWrite(SqxOutcomeKeeper &keeper, const std::function<QString()> &attempt, RetryUnit unit)
{
    QString sError;
    int iLockWaits = 0;
    for (int iAttempt = 1; iAttempt <= kWriteAttempts; ++iAttempt) {
        QElapsedTimer timer;
        timer.start();
        keeper.forgetOutcome();
        {
            const SqxRetryTry marked(keeper, unit == RetryUnit::WholeTransaction);
            sError = attempt();
        }
        // The kind of the failure kept on the object that ran it decides; the
        // text only when the failure came from elsewhere.
        if (sError.isEmpty())
            break;
        const SqxOutcome outcome = outcomeOf(keeper, sError);
        const bool bAgain = outcome.isWriteConflict()
                            || (unit == RetryUnit::WholeTransaction
                                && outcome.kind == SqxOutcome::Kind::TransactionAborted);
        if (!bAgain)
            break;
        // A single write inside a transaction is not tried again on its own:
        // the transaction's snapshot shows the same largest key each time and
        // its locks stay held while it waits, so every other workstation
        // waits too.  The conflict goes to the transaction's owner, which
        // runs the whole transaction again (RetryUnit::WholeTransaction).
        if (unit == RetryUnit::Write && keeper.insideTransaction())
            break;
        // Each try that waited the server's lock timeout in vain took that
        // long (50 s by MySQL's default): a few of them, not kWriteAttempts,
        // before the error is reported.
        if (isLockTimeoutError(sError) && timer.elapsed() >= kLockWaitMs && ++iLockWaits >= kLockTimeoutAttempts)
            break;
        const int iLimit = 2 + 2 * qMin(iAttempt, 24);
        QThread::msleep(QRandomGenerator::global()->bounded(1, iLimit));
    }
    return sError;
}

} // namespace qz
