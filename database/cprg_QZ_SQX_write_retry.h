#pragma once
// SPDX-License-Identifier: MIT
// The one retry of writes that lost against another writer: a key taken as
// max + 1 that another program took meanwhile, a deadlock, a lock wait that
// timed out.  Whether a failure is one is told by the typed outcome kept on
// the object that ran the write (qz::SqxOutcomeKeeper).

#include "database/sqx_outcome.h"

#include <QString>
#include <functional>

namespace qz {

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
// the tries wait for a lock until the server's timeout).  attempt() runs its
// statements through keeper (the database component or a back-end); whether
// a failure is a conflict is told by the outcome keeper kept of it
// (qz::outcomeOf: by the text only when the failure came from elsewhere).
// While a try runs, keeper is marked as retried, so that the conflict is
// logged as debug information, not as an error.  Between tries it sleeps a
// short random time (up to about 50 ms, growing with the tries), so that
// writers that clashed do not clash again in step.  Returns the error of the
// last try, empty on success.
// What a try of the retry is: one write, or a whole transaction from its
// start.  Only the owner of the whole transaction runs it again after the
// server ended it (a deadlock, a lost connection: TransactionAborted); a
// write inside it reports that, and any other conflict (a key taken
// meanwhile, a lock), to the owner instead of trying again on its own.
enum class RetryUnit { Write, WholeTransaction };
QString retryConflictingWrite(SqxOutcomeKeeper &keeper, const std::function<QString()> &attempt,
                              RetryUnit unit = RetryUnit::Write);

} // namespace qz
