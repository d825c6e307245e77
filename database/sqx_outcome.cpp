#include "database/sqx_outcome.h"

#include "database/cprg_QZ_SQX_support.h"
#include "platform/db_error.h"

#include <optional>

namespace qz {

SqxOutcome failureOutcome(const QString &sText, const QString &sNativeCode, const SqxErrorCodes &codes)
{
    SqxOutcome outcome{SqxOutcome::Kind::Failed, sNativeCode.trimmed(), sText};
    if (!outcome.nativeCode.isEmpty() && codes.duplicateKey.contains(outcome.nativeCode))
        outcome.kind = SqxOutcome::Kind::DuplicateKey;
    else if (!outcome.nativeCode.isEmpty() && codes.writeConflict.contains(outcome.nativeCode))
        outcome.kind = SqxOutcome::Kind::WriteConflict;
    else if (isDuplicateKeyError(sText))
        outcome.kind = SqxOutcome::Kind::DuplicateKey;
    else if (isWriteConflictError(sText))
        outcome.kind = SqxOutcome::Kind::WriteConflict;
    return outcome;
}

SqxOutcome failureOutcome(const DbError &e, const QString &sSuffix, const SqxErrorCodes &codes)
{
    return failureOutcome(e.message() + sSuffix, e.nativeCode(), codes);
}

namespace {
thread_local std::optional<SqxOutcome> t_reported;
} // namespace

void noteReportedOutcome(const SqxOutcome &outcome)
{
    t_reported = outcome;
}

void forgetReportedOutcome()
{
    t_reported.reset();
}

const SqxOutcome *reportedOutcome()
{
    return t_reported ? &*t_reported : nullptr;
}

bool isReportedWriteConflict(const QString &sErrorText)
{
    if (const SqxOutcome *outcome = reportedOutcome(); outcome && !outcome->isOk())
        return outcome->isWriteConflict();
    return isWriteConflictError(sErrorText);
}

} // namespace qz
