#pragma once
// SPDX-License-Identifier: MIT
// Small helpers of the database component that need no connection: spotting a
// duplicate-key failure, keeping the connection password out of every text that
// leaves the component, and the facts about this computer and program that the
// audit log records.

#include "platform/application_log.h"

#include <QPointer>
#include <QString>
#include <functional>

namespace qz {

// Width of the "_KrzKorr" columns (short name of the user of the last change)
// of the framework's tables; every writer cuts the name to it, since login
// names reach 32 characters and a strict server refuses a longer value.
constexpr int kCorrectionUserWidth = 20;

// The message scans behind the typed outcomes (qz::SqxOutcome): used where a
// failure brings no native error code the back-end knows.
// True when an error text reports that an INSERT hit an existing key (SQLite,
// MySQL/MariaDB, Oracle, SQL Server, Access).  Only the message part before the
// statement ("bei SQL:") is looked at, so a value inside the statement cannot
// make a different error look like a key clash.
bool isDuplicateKeyError(const QString &sErrorText);

// True when an error text reports a write that lost against another writer
// and may simply be repeated: a key clash (isDuplicateKeyError), a deadlock,
// a lock wait that timed out, or a SQLite file locked by another program.
bool isWriteConflictError(const QString &sErrorText);

// How often retryConflictingWrite tries: enough that 64 programs writing new
// keys max + 1 at the same moment all get theirs (each round one of them wins).
constexpr int kWriteAttempts = 250;
// How often a write is tried whose tries each waited in vain for a lock until
// the server's timeout (a lock wait timeout, SQLite's busy timeout): the
// program holding it is not about to let go, and each try took that timeout.
constexpr int kLockTimeoutAttempts = 3;

// Runs attempt() until it succeeds or fails otherwise than by a write
// conflict, at most kWriteAttempts times (kLockTimeoutAttempts times when
// the tries wait for a lock until the server's timeout).  Whether a failure is one is told by
// the outcome the back-end reported during the try (qz::reportedOutcome), by
// the text (isWriteConflictError) only when none was reported.  Between
// tries it sleeps a short random time (up to about 50 ms, growing with the
// tries), so that writers that clashed do not clash again in step.  Returns
// the error of the last try, empty on success.
QString retryConflictingWrite(const std::function<QString()> &attempt);

// True while retryConflictingWrite runs a try on this thread.  A write
// conflict reported meanwhile is expected and tried again, so the database
// component and its back-end log it as debug information, not as an error;
// a write that fails for good is reported by the caller of the retry.
bool retryingConflictingWrite();

// The text with the secret replaced by "****".  "Password=..." / "PWD=..." pairs
// of connection strings are masked whatever the secret is; the secret itself is
// masked wherever it stands when it has four characters or more, and as a whole
// word when it is shorter (masking every "a" of a text would make it unreadable).
QString maskSecret(const QString &sText, const QString &sSecret);

// File name of the running program ("qz-db"), for the audit log.
QString programFileName();
// Version of the running program as four numbers joined by ".".
QString programVersion();
// Network name of this computer.
QString computerName();
// Hardware address of the first network adapter that has one, as
// "AA-BB-CC-DD-EE-FF"; empty text when there is none.
QString macAddressText();

// The application object as a back-end of the database component sees it:
// every text passes through the mask first, then goes to the application
// object that was given at construction.  When that one goes away the
// entries are dropped and lines are formatted as without an application object.
class MaskingApplicationLog : public ApplicationLog {
    Q_OBJECT
public:
    using Mask = std::function<QString(const QString &)>;
    MaskingApplicationLog(ApplicationLog *oTarget, Mask mask, QObject *parent = nullptr);

    QString LogFormat(const QString &sText, const QString &sUnit, const QString &sFunction) override;
    void LogError(const QString &sText, bool bWrite) override;
    void LogInfo(const QString &sText, bool bWrite) override;
    void LogDebugInfo(const QString &sText, bool bWrite) override;
    bool debugEnabled() const override { return m_oTarget && m_oTarget->debugEnabled(); }

private:
    QPointer<ApplicationLog> m_oTarget;
    Mask m_mask;
};

} // namespace qz
