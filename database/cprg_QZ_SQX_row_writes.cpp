// SPDX-License-Identifier: MIT
// TSQX's writes of single rows: the maximum of a key column and new keys
// max + 1, the UPDATE of one row that must still exist, and the deletion of
// a row with its audit line.  Every statement goes through the component's
// own QueryOpen, QueryClose and Execute, so it is debug-logged and its errors
// reported like any other.

#include "database/cprg_QZ_SQX_component.h"

#include "database/cprg_QZ_SQX_audit_log.h"
#include "database/cprg_QZ_SQX_write_retry.h"
#include "database/sql_literal_text.h"
#include "util/cmod_date.h"
#include "util/cmod_string.h"

#include <QDateTime>
#include <QUuid>

QString qz::newPermanentId()
{
    // The usual braced text form of a GUID (registry form), upper case.
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

TDateTime qz::currentDateTime()
{
    return qz::fromQDateTime(QDateTime::currentDateTime());
}

QString TSQX::correctionUserName()
{
    // Cut to the width of the "_KrzKorr" columns, which a login name may exceed.
    return m_oUserLogin ? qz::leftCharacters(m_oUserLogin->UserNameForDb(), qz::kCorrectionUserWidth) : QString();
}

// --- Key column maximum and new keys -----------------------------------------------

qint32 TSQX::GetMaxValue(const QString &sTable, const QString &sVar)
{
    if (!ReportError(Init(), QString()).isEmpty())
        return 0;
    if (!QueryOpen(QStringLiteral("SELECT max(") + sVar + QStringLiteral(") as maxy FROM ") + sTable).isEmpty())
        return 0;
    const qint32 iMax = gI(QStringLiteral("maxy"));
    QueryClose();
    return iMax;
}

QString TSQX::insertWithNewKey(const QString &sTable, const QString &sKeyColumn,
                               const std::function<QString(qint32)> &buildInsert, qint32 *piKey)
{
    // The key is max + 1, so programs inserting at the same moment pick the
    // same one; each one that lost reads the maximum again and tries once more.
    const QString sError = qz::retryConflictingWrite(*this, [&] {
        const qint32 iKey = GetMaxValue(sTable, sKeyColumn) + 1;
        if (piKey)
            *piKey = iKey;
        return Execute(buildInsert(iKey));
    });
    // A clash that a later try got past is no error of the operation.
    if (sError.isEmpty())
        m_sErrorText.clear();
    return sError;
}

// --- Writing one row ---------------------------------------------------------------

QString TSQX::rowMissingText(const QString &sTable, qint32 iId)
{
    return QStringLiteral("Der Datensatz Nr. %1 in %2 existiert nicht mehr; er wurde inzwischen an einem anderen "
                          "Arbeitsplatz gelöscht. Die Änderungen wurden nicht gespeichert.")
        .arg(iId)
        .arg(sTable);
}

QString TSQX::executeRowUpdate(const QString &sSQL, const QString &sTable, const QString &sKeyColumn, qint32 iId,
                               bool *pbMissing)
{
    if (pbMissing)
        *pbMissing = false;
    const QString sError = Execute(sSQL);
    if (!sError.isEmpty())
        return sError;
    // An UPDATE that finds no row succeeds without changing anything; only
    // the row itself tells whether the values were stored.
    const QString sCheck = QStringLiteral("SELECT ") + sKeyColumn + QStringLiteral(" FROM ") + sTable
                           + QStringLiteral(" WHERE ") + sKeyColumn + QLatin1Char('=') + vI(iId);
    QString sCheckError = QueryOpen(sCheck);
    const bool bMissing = sCheckError.isEmpty() && Eof();
    QueryClose();
    if (!sCheckError.isEmpty())
        return sCheckError;
    if (!bMissing)
        return QString();
    if (pbMissing)
        *pbMissing = true;
    return ReportError(rowMissingText(sTable, iId), QStringLiteral("TSQX.executeRowUpdate"));
}

QString TSQX::rowGoneText(const QString &sTable, qint32 iId)
{
    return QStringLiteral("Der Datensatz Nr. %1 in %2 existiert nicht mehr; er wurde inzwischen an einem anderen "
                          "Arbeitsplatz gelöscht.")
        .arg(iId)
        .arg(sTable);
}

QString TSQX::deleteRow(const QString &sTable, const QString &sKeyColumn, qint32 iId, const QString &sMemo,
                        bool *pbMissing)
{
    if (pbMissing)
        *pbMissing = false;
    // The row and its audit line go together: a deletion nobody can trace is
    // not made.
    const bool bTransaction = beginTransaction();
    const QString sWhere = QStringLiteral(" WHERE ") + sKeyColumn + QLatin1Char('=') + vI(iId);
    QString sError = QueryOpen(QStringLiteral("SELECT ") + sKeyColumn + QStringLiteral(" FROM ") + sTable + sWhere);
    const bool bMissing = sError.isEmpty() && Eof();
    QueryClose();
    if (sError.isEmpty() && bMissing) {
        if (pbMissing)
            *pbMissing = true;
        sError = ReportError(rowGoneText(sTable, iId), QStringLiteral("TSQX.deleteRow"));
    }
    if (sError.isEmpty())
        sError = Execute(QStringLiteral("DELETE FROM ") + sTable + sWhere);
    if (sError.isEmpty()) {
        const QString sLogError = qz::AuditLog(*this).writeLine(QStringLiteral("DELETE"), sMemo, sTable, iId);
        if (bTransaction)
            sError = sLogError;
    }
    if (!bTransaction)
        return sError;
    if (!sError.isEmpty()) {
        rollbackTransaction();
        m_sErrorText = sError;
        return sError;
    }
    return commitTransaction();
}
