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
#include "Sys/cprg_UserLogin.h"
#include "util/cmod_date.h"
#include "util/cmod_string.h"

#include <QDateTime>
#include <QRegularExpression>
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

// --- Writes whose outcome is unknown, transactions ------------------------------------

QString TSQX::possiblyStoredText()
{
    return QStringLiteral("möglicherweise gespeichert");
}

std::optional<TSQX::PermanentRow> TSQX::permanentRowOf(const QString &sSQL)
{
    // The framework's rows carry "<prefix>_ID_Perm", a GUID written once in
    // its braced form: the one GUID literal of the statement is that key.
    static const QRegularExpression insert(QStringLiteral("^\\s*INSERT\\s+INTO\\s+([A-Za-z][A-Za-z0-9_]*)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression guid(
        QStringLiteral("'\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}'"));
    // Most statements hold no GUID literal at all: a plain search for its "{"
    // says so before the expressions run (a script runs thousands in one transaction).
    if (!sSQL.contains(QLatin1Char('{')))
        return std::nullopt;
    const QRegularExpressionMatch m = insert.match(sSQL);
    if (!m.hasMatch())
        return std::nullopt;
    const QString sTable = m.captured(1);
    const QString sColumn = sTable.section(QLatin1Char('_'), 0, 0) + QStringLiteral("_ID_Perm");
    if (!sSQL.contains(sColumn, Qt::CaseInsensitive))
        return std::nullopt;
    auto it = guid.globalMatch(sSQL);
    if (!it.hasNext())
        return std::nullopt;
    const QString sLiteral = it.next().captured(0);
    if (it.hasNext())
        return std::nullopt;   // more than one: which is the key is not plain
    return PermanentRow{sTable, sColumn, sLiteral};
}

QString TSQX::resolveUnknownWrite(const PermanentRow &row, const QString &sError)
{
    const qz::SqxOutcome unknown = lastOutcome();
    const QString sLookup = QStringLiteral("SELECT ") + row.sColumn + QStringLiteral(" FROM ") + row.sTable
                            + QStringLiteral(" WHERE ") + row.sColumn + QLatin1Char('=') + row.sLiteral;
    const QString sLookupError = QueryOpen(sLookup);
    const bool bFound = sLookupError.isEmpty() && !Eof();
    QueryClose();
    if (!sLookupError.isEmpty()) {
        // Neither there nor known to be missing: the outcome stays unknown.
        keepOutcome(unknown);
        m_sErrorText = sError;
        return sError;
    }
    if (bFound) {
        keepOutcome(qz::SqxOutcome::ok());
        m_sErrorText.clear();
        LogInfo(QStringLiteral("Die Verbindung brach nach dem Senden ab; die Zeile %1=%2 in %3 ist gespeichert.")
                    .arg(row.sColumn, row.sLiteral, row.sTable));
        return QString();
    }
    keepOutcome(qz::SqxOutcome::failed(sError));
    return ReportError(QStringLiteral("Die Verbindung zur Datenbank brach beim Speichern ab; die Zeile ist nicht in "
                                      "der Datenbank, es wurde nichts gespeichert."),
                       QStringLiteral("TSQX.Execute"));
}

QString TSQX::runTransaction(const std::function<QString()> &body)
{
    return qz::retryConflictingWrite(*this, [&]() -> QString {
        if (!beginTransaction()) {
            // The connection is down and none could be opened: the statements
            // do not run one by one without it.
            if (!lastOutcome().isOk())
                return m_sErrorText;
            return body();   // none, or the caller's: the statements as they come
        }
        const QString sError = body();
        if (sError.isEmpty())
            return commitTransaction();
        // The outcome of the failure, not of the rollback, tells the retry what happened.
        const qz::SqxOutcome failure = qz::outcomeOf(*this, sError);
        // Also after the server ended it: the back-end keeps it ended until it is closed.
        rollbackTransaction();
        keepOutcome(failure);
        m_sErrorText = sError;
        return sError;
    }, qz::RetryUnit::WholeTransaction);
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
    const QString sWhere = QStringLiteral(" WHERE ") + sKeyColumn + QLatin1Char('=') + vI(iId);
    bool bMissing = false;
    const QString sError = runTransaction([&]() -> QString {
        QString sStep = QueryOpen(QStringLiteral("SELECT ") + sKeyColumn + QStringLiteral(" FROM ") + sTable + sWhere);
        bMissing = sStep.isEmpty() && Eof();
        QueryClose();
        if (sStep.isEmpty() && bMissing)
            return ReportError(rowGoneText(sTable, iId), QStringLiteral("TSQX.deleteRow"));
        if (sStep.isEmpty())
            sStep = Execute(QStringLiteral("DELETE FROM ") + sTable + sWhere);
        if (!sStep.isEmpty())
            return sStep;
        const QString sLogError = qz::AuditLog(*this).writeLine(QStringLiteral("DELETE"), sMemo, sTable, iId);
        // Without a transaction the deletion stands, and the lost line is in the error log.
        return inTransaction() ? sLogError : QString();
    });
    if (pbMissing)
        *pbMissing = bMissing;
    return sError;
}
