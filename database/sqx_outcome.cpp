// SPDX-License-Identifier: MIT

#include "database/sqx_outcome.h"

#include "database/cprg_QZ_SQX_support.h"
#include "platform/db_error.h"

#include <optional>

namespace qz {

SqxOutcome failureOutcome(const QString &sText, const QString &sNativeCode, const SqxErrorCodes &codes)
{
    SqxOutcome outcome{SqxOutcome::Kind::Failed, sNativeCode.trimmed(), sText};
    bool bScan = outcome.nativeCode.isEmpty() || (codes.duplicateKey.isEmpty() && codes.writeConflict.isEmpty());
    for (const QString &part : outcome.nativeCode.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString code = part.trimmed();
        if (codes.duplicateKey.contains(code)) {
            outcome.kind = SqxOutcome::Kind::DuplicateKey;
            return outcome;
        }
        if (codes.writeConflict.contains(code)) {
            outcome.kind = SqxOutcome::Kind::WriteConflict;
            return outcome;
        }
        if (codes.unclear.contains(code))
            bScan = true;
    }
    if (!bScan)
        return outcome;
    if (isDuplicateKeyError(sText))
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
