#pragma once
// SPDX-License-Identifier: MIT
// The outcome of an operation inside the database layer: what kind of failure
// it was, the database's own error code and the message.  The back-ends
// decide the kind from the native code (QSqlError::nativeErrorCode) and their
// description's code lists; the message is scanned only when the code does
// not tell.  Where the outcome leaves TSQY it becomes the German "APPLOG;"
// text of ErrorText; the kind stays on the object that produced it
// (SqxOutcomeKeeper), so no caller has to read the text to decide.

#include <QString>
#include <QStringList>

namespace qz {

class DbError;

// The guard texts: the object an operation needs is not set.
inline const QString kPointerNotSet = QStringLiteral("Pointer nicht gesetzt.");
inline const QString kConnectionPointerNotSet = QStringLiteral("Connection-Pointer nicht gesetzt.");
inline const QString kSessionPointerNotSet = QStringLiteral("Session-Pointer nicht gesetzt.");

struct SqxOutcome {
    enum class Kind {
        Ok,
        MissingObject,   // the connection, session or query an operation needs is not set
        DuplicateKey,    // a write hit an existing key
        WriteConflict,   // a write lost against another writer (deadlock, lock wait, busy file)
        // The connection dropped after the write was sent, before its answer
        // (MySQL 2013, a read timeout): it may have been stored.  Never run
        // it again blindly; the row is looked up by its permanent key.
        Unknown,
        // The server ended the open transaction (a deadlock, a lost
        // connection): none of its writes stand.  Only the owner of the whole
        // transaction may run it again, from its start.
        TransactionAborted,
        Failed,          // any other failure
    };
    Kind kind = Kind::Ok;
    QString nativeCode;   // the database's own error number as text; empty where it gave none
    QString text;         // the message (with its " bei SQL:" suffix), not yet an APPLOG line

    bool isOk() const { return kind == Kind::Ok; }
    // A key clash or a lost write race: the same write may succeed when tried again.
    bool isWriteConflict() const { return kind == Kind::DuplicateKey || kind == Kind::WriteConflict; }

    static SqxOutcome ok() { return {}; }
    static SqxOutcome missing(const QString &sGuardText) { return {Kind::MissingObject, QString(), sGuardText}; }
    static SqxOutcome failed(const QString &sText) { return {Kind::Failed, QString(), sText}; }
};

// The native error codes by which a back-end recognises its failures.
struct SqxErrorCodes {
    QStringList duplicateKey;    // MySQL 1062; SQLite 1555, 2067; SQL Server 2627, 2601; Oracle 1
    QStringList writeConflict;   // deadlocks, lock waits, a busy or locked file
    QStringList unclear;         // codes of several kinds of failure (SQLite's plain 19 for every constraint)
    // Codes with which the server rolls back the whole open transaction
    // (MySQL's deadlock 1213), not only the statement.
    QStringList endsTransaction;
};

// The outcome of a failure with that message and native code (a driver may
// give several, joined by ";"): a code in the duplicate-key or write-conflict
// list decides, any other code means neither.  Only when there is no code, the
// code is an unclear one, or the back-end lists no codes at all, the message
// scan of isDuplicateKeyError / isWriteConflictError decides.
SqxOutcome failureOutcome(const QString &sText, const QString &sNativeCode, const SqxErrorCodes &codes);
SqxOutcome failureOutcome(const DbError &e, const QString &sSuffix, const SqxErrorCodes &codes);

// What keeps the outcome of its last operation, as Qt keeps lastError() on
// the query and the connection: each back-end (TSQY) and the database
// component (TSQX).  The one retry of conflicting writes
// (qz::retryConflictingWrite) reads the kind from here after each try, and
// marks the object while a try runs, so that a conflict the retry will try
// again is logged as debug information rather than as an error.
class SqxOutcomeKeeper {
public:
    const SqxOutcome &lastOutcome() const { return m_lastOutcome; }
    void keepOutcome(const SqxOutcome &outcome) { m_lastOutcome = outcome; }
    void forgetOutcome() { m_lastOutcome = SqxOutcome::ok(); }
    // True while the retry of conflicting writes runs a try on this object.
    bool retryingWrite() const { return m_iRetryDepth > 0; }
    // True while a retry runs and the outcome is one it will try again: a
    // conflict, or a transaction the server ended while a retry of the whole
    // transaction runs.
    bool retriesOutcome(const SqxOutcome &outcome) const
    {
        return retryingWrite()
               && (outcome.isWriteConflict()
                   || (m_iTransactionRetryDepth > 0 && outcome.kind == SqxOutcome::Kind::TransactionAborted));
    }
    // True while a retry runs and the last outcome is one it will try again.
    bool expectedConflict() const { return retriesOutcome(m_lastOutcome); }
    // True while the object's writes run inside a transaction that its owner
    // opened: a conflict there is the owner's to retry from the start.
    virtual bool insideTransaction() const { return false; }

protected:
    ~SqxOutcomeKeeper() = default;

private:
    friend class SqxRetryTry;
    int m_iRetryDepth = 0;
    int m_iTransactionRetryDepth = 0;   // of these, retries of a whole transaction
    SqxOutcome m_lastOutcome;
};

// Marks a keeper as being retried for the lifetime of the object.
class SqxRetryTry {
public:
    explicit SqxRetryTry(SqxOutcomeKeeper &keeper, bool bWholeTransaction = false)
        : m_keeper(keeper), m_bWholeTransaction(bWholeTransaction)
    {
        ++m_keeper.m_iRetryDepth;
        if (m_bWholeTransaction)
            ++m_keeper.m_iTransactionRetryDepth;
    }
    ~SqxRetryTry()
    {
        --m_keeper.m_iRetryDepth;
        if (m_bWholeTransaction)
            --m_keeper.m_iTransactionRetryDepth;
    }
    SqxRetryTry(const SqxRetryTry &) = delete;
    SqxRetryTry &operator=(const SqxRetryTry &) = delete;

private:
    SqxOutcomeKeeper &m_keeper;
    bool m_bWholeTransaction;
};

// The outcome of an operation that returned sErrorText, as a keeper that
// ran it knows it: its own kept outcome when it has one, else (a failure
// that came from elsewhere) the kind the message scan gives.
SqxOutcome outcomeOf(const SqxOutcomeKeeper &keeper, const QString &sErrorText);

} // namespace qz
