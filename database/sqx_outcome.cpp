// SPDX-License-Identifier: MIT

#include "database/sqx_outcome.h"

#include "database/cprg_QZ_SQX_write_retry.h"
#include "platform/db_error.h"

namespace qz {

// Yields Failed, DuplicateKey or WriteConflict; codes.endsTransaction is not consulted here, so
// TransactionAborted has to be decided by the caller.
SqxOutcome failureOutcome(const QString &sText, const QString &sNativeCode, const SqxErrorCodes &codes)
{
    SqxOutcome outcome{SqxOutcome::Kind::Failed, sNativeCode.trimmed(), sText};
    bool bScan = outcome.nativeCode.isEmpty() || (codes.duplicateKey.isEmpty() && codes.writeConflict.isEmpty());
    // The first part found in a deciding list wins: with 2067 as a duplicate-key code and 19 as
    // unclear, "19;2067" gives DuplicateKey without a look at the message.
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

SqxOutcome outcomeOf(const SqxOutcomeKeeper &keeper, const QString &sErrorText)
{
    if (sErrorText.isEmpty())
        return SqxOutcome::ok();
    // The kept outcome wins because it still has the native code; the bare text does not. The
    // empty code lists in the last call make the message scan decide.
    if (!keeper.lastOutcome().isOk())
        return keeper.lastOutcome();
    return failureOutcome(sErrorText, QString(), SqxErrorCodes{});
}

} // namespace qz
