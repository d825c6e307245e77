#pragma once
// SPDX-License-Identifier: MIT
// The outcome of an operation inside the database layer: what kind of failure
// it was, the database's own error code and the message.  The back-ends
// decide the kind from the native code (QSqlError::nativeErrorCode) and their
// description's code lists; the message is scanned only when the code does
// not tell.  Where the outcome leaves TSQY it becomes the German "APPLOG;"
// text of ErrorText; the kind stays readable for the component's retry of
// conflicting writes, so no caller has to read the text to decide.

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
};

// The outcome of a failure with that message and native code (a driver may
// give several, joined by ";"): a code in the duplicate-key or write-conflict
// list decides, any other code means neither.  Only when there is no code, the
// code is an unclear one, or the back-end lists no codes at all, the message
// scan of isDuplicateKeyError / isWriteConflictError decides.
SqxOutcome failureOutcome(const QString &sText, const QString &sNativeCode, const SqxErrorCodes &codes);
SqxOutcome failureOutcome(const DbError &e, const QString &sSuffix, const SqxErrorCodes &codes);

// The outcome last reported on this thread by a back-end (TSQY) since
// forgetReportedOutcome(), if any.  The retry of conflicting writes reads it
// instead of the error text it gets back.
void noteReportedOutcome(const SqxOutcome &outcome);
void forgetReportedOutcome();
const SqxOutcome *reportedOutcome();
// Whether the failure with that text is a write conflict: by the outcome
// reported on this thread when there is one, else by scanning the text.
bool isReportedWriteConflict(const QString &sErrorText);

} // namespace qz
