// SPDX-License-Identifier: MIT

#include "database/cprg_QZ_SQX_settings.h"

#include "database/cprg_QZ_SQX_component.h"
#include "database/cprg_QZ_SQX_write_retry.h"
#include "platform/message_dialog.h"
#include "util/cmod_string.h"

namespace qz {

namespace {

void showWarning(const QString &sText)
{
    showMessage(MessageKind::Warning, QStringLiteral("Warnung"), sText);
}

// The error shown under a heading; each "$$" of the error is a paragraph break.
void showStatementError(const QString &sHeading, const QString &sError)
{
    showWarning(sHeading + QLatin1Char('\n') + marksAsParagraphs(sError));
}

} // namespace

QString SettingsTable::condition(const QString &sGroup, const QString &sCode, qint32 iUserFilter, Rows rows)
{
    QString sWhere = QStringLiteral("SYI_Group=") + m_oSQX.vS(sGroup) + QStringLiteral(" AND SYI_Code=") + m_oSQX.vS(sCode);
    if (iUserFilter > 0)
        sWhere += QStringLiteral(" AND SYI_MA_ID=") + m_oSQX.vI(iUserFilter);
    else if (rows == Rows::GlobalOnly)
        sWhere += QStringLiteral(" AND (SYI_MA_ID IS NULL OR SYI_MA_ID=0)");
    return sWhere;
}

QString SettingsTable::singleRowSource()
{
    // What an INSERT ... SELECT of plain values reads from, so that its WHERE
    // decides whether the one row goes in.
    switch (m_oSQX.DbTypeCode()) {
    case DbTypeMySql:
    case DbTypeOracle:
        return QStringLiteral(" FROM DUAL");
    case DbTypeAdoMdb:
        return QStringLiteral(" FROM (SELECT COUNT(*) AS n FROM syi_systemini) AS one_row");
    default:
        return QString();   // SQLite and SQL Server select values without a table
    }
}

void SettingsTable::set(Column column, const QString &sGroup, const QString &sCode, const QString &sWert,
                        qint32 iUserFilter)
{
    const bool bMemo = column == Column::Memo;
    const QString sColumn = bMemo ? QStringLiteral("SYI_Memo") : QStringLiteral("SYI_Value");
    // A write without user filter is the global entry (no user number); it
    // never touches a user's own row.
    const QString sWhere = condition(sGroup, sCode, iUserFilter, Rows::GlobalOnly);

    const QString sLookupError = m_oSQX.QueryOpen(QStringLiteral("SELECT SYI_ID FROM syi_systemini WHERE ") + sWhere);
    if (!sLookupError.isEmpty()) {
        if (!bMemo)
            showWarning(sLookupError);
        return;
    }
    const bool bMissing = m_oSQX.Eof();
    m_oSQX.QueryClose();

    // Oracle takes a text literal of at most 4000 characters in a statement;
    // a longer memo is written afterwards by a PL/SQL block.  The type is
    // matched by its code, so " oracle " counts as well.
    QString sLiteral = m_oSQX.vS(sWert);
    bool bOracleBlock = false;
    if (bMemo && m_oSQX.DbTypeCode() == DbTypeOracle && sLiteral.size() >= 4001) {
        bOracleBlock = true;
        sLiteral = m_oSQX.vS(QString());
    }

    const QString sKrz = m_oSQX.correctionUserName();
    QString sError;
    if (bMissing) {
        // One key has one row: the row goes in only where none exists, in one
        // statement, so that programs setting the same new entry at the same
        // moment leave one row behind.  A program whose row lost (another one
        // inserted it, or took its new key) tries again and then finds it.
        const bool bFiltered = iUserFilter > 0;
        const QString sPermId = newPermanentId();
        sError = m_oSQX.insertWithNewKey(QStringLiteral("syi_systemini"), QStringLiteral("SYI_ID"), [&](qint32 iNewKey) {
            return QStringLiteral("INSERT INTO syi_systemini ") + QStringLiteral("(SYI_ID") + QStringLiteral(",SYI_ID_Perm")
                   + (bFiltered ? QStringLiteral(",SYI_MA_ID") : QString()) + QStringLiteral(",SYI_Group")
                   + QStringLiteral(",SYI_Code") + QLatin1Char(',') + sColumn + QStringLiteral(",SYI_Standkorr")
                   + QStringLiteral(",SYI_KrzKorr") + QStringLiteral(") SELECT ") + QString::number(iNewKey)
                   + QLatin1Char(',') + m_oSQX.vS(sPermId) + (bFiltered ? QLatin1Char(',') + m_oSQX.vI(iUserFilter) : QString())
                   + QLatin1Char(',') + m_oSQX.vS(sGroup) + QLatin1Char(',') + m_oSQX.vS(sCode) + QLatin1Char(',') + sLiteral
                   + QLatin1Char(',') + m_oSQX.vD(currentDateTime()) + QLatin1Char(',') + m_oSQX.vS(sKrz) + singleRowSource()
                   + QStringLiteral(" WHERE NOT EXISTS (SELECT SYI_ID FROM syi_systemini WHERE ") + sWhere
                   + QLatin1Char(')');
        });
    }
    // Then the value is written into the row, whoever inserted it.
    if (sError.isEmpty()) {
        sError = retryConflictingWrite(m_oSQX, [&] {
            return m_oSQX.Execute(QStringLiteral("UPDATE syi_systemini SET") + QStringLiteral(" SYI_KrzKorr=") + m_oSQX.vS(sKrz)
                           + QStringLiteral(",SYI_Standkorr=") + m_oSQX.vD(currentDateTime()) + QLatin1Char(',') + sColumn
                           + QLatin1Char('=') + sLiteral + QStringLiteral(" WHERE ") + sWhere);
        });
    }
    if (!sError.isEmpty()) {
        showStatementError(QStringLiteral("Es ist ein Fehler aufgetreten:"), sError);
        return;
    }

    if (bOracleBlock) {
        QString sBlockLiteral = m_oSQX.vS(sWert);
        if (sBlockLiteral.size() > 32000) {
            sBlockLiteral = m_oSQX.vX(sWert, 32000);
            if (sWert.size() > 32000) {
                m_oSQX.logWarning(QStringLiteral("Memo von %1 Zeichen auf 32000 Zeichen gekürzt (syi_systemini, %2/%3)")
                               .arg(sWert.size())
                               .arg(sGroup, sCode),
                           QStringLiteral("TSQX.SyiSetM"));
            }
        }
        const QString sBlockError =
            m_oSQX.Execute(QStringLiteral("DECLARE memo varchar2(32767):=") + sBlockLiteral + QLatin1Char(';')
                    + QStringLiteral(" BEGIN UPDATE syi_systemini SET SYI_Memo=memo") + QStringLiteral(" WHERE ")
                    + sWhere + QLatin1Char(';') + QStringLiteral(" END;"));
        if (!sBlockError.isEmpty())
            showStatementError(QStringLiteral("Fehler beim Datenbankzugriff:"), sBlockError);
    }
}

QString SettingsTable::get(Column column, const QString &sGroup, const QString &sCode, const QString &sDefault,
                           qint32 iUserFilter, QString *psReadError)
{
    const auto opened = [&](const QString &sError) {
        if (!sError.isEmpty() && psReadError && psReadError->isEmpty())
            *psReadError = sError;
        return sError.isEmpty();
    };
    const QString sColumn = column == Column::Memo ? QStringLiteral("SYI_Memo") : QStringLiteral("SYI_Value");
    QString sResult = sDefault;
    // Without user filter the global entry comes first; only when there is
    // none does any row of the key answer.
    bool bFound = false;
    if (iUserFilter <= 0) {
        if (opened(m_oSQX.QueryOpen(QStringLiteral("SELECT ") + sColumn + QStringLiteral(" FROM syi_systemini WHERE ")
                                    + condition(sGroup, sCode, 0, Rows::GlobalOnly)))
            && !m_oSQX.Eof()) {
            sResult = m_oSQX.gS(sColumn);
            bFound = true;
        }
        m_oSQX.QueryClose();
    }
    if (!bFound) {
        if (opened(m_oSQX.QueryOpen(QStringLiteral("SELECT ") + sColumn + QStringLiteral(" FROM syi_systemini WHERE ")
                                    + condition(sGroup, sCode, iUserFilter, Rows::Any)))
            && !m_oSQX.Eof())
            sResult = m_oSQX.gS(sColumn);
        m_oSQX.QueryClose();
    }
    return sResult;
}

void SettingsTable::setInteger(const QString &sGroup, const QString &sCode, qint32 iWert)
{
    m_oSQX.SyiSetS(sGroup, sCode, QString::number(iWert), 0);
}

void SettingsTable::setReal(const QString &sGroup, const QString &sCode, double rWert)
{
    m_oSQX.SyiSetS(sGroup, sCode, m_oSQX.vR(rWert), 0);
}

void SettingsTable::setBoolean(const QString &sGroup, const QString &sCode, bool bWert)
{
    m_oSQX.SyiSetS(sGroup, sCode, m_oSQX.vB(bWert), 0);
}

void SettingsTable::setDate(const QString &sGroup, const QString &sCode, TDateTime dWert)
{
    m_oSQX.SyiSetS(sGroup, sCode, DateTimeToTimestamp(dWert), 0);
}

qint32 SettingsTable::getInteger(const QString &sGroup, const QString &sCode, qint32 iDefault)
{
    const QString s = m_oSQX.SyiGetS(sGroup, sCode, QString(), 0);
    return s.isEmpty() ? iDefault : TextToIntDef(s, 0);
}

double SettingsTable::getReal(const QString &sGroup, const QString &sCode, double rDefault)
{
    const QString s = m_oSQX.SyiGetS(sGroup, sCode, QString(), 0);
    return s.isEmpty() ? rDefault : TextToFloatDef(s, rDefault);
}

bool SettingsTable::getBoolean(const QString &sGroup, const QString &sCode, bool bDefault)
{
    QString s = m_oSQX.SyiGetS(sGroup, sCode, QString(), 0);
    if (s.isEmpty())
        s = bDefault ? QStringLiteral("1") : QStringLiteral("0");
    return TextToBool(s);
}

TDateTime SettingsTable::getDate(const QString &sGroup, const QString &sCode, TDateTime dDefault)
{
    const QString s = m_oSQX.SyiGetS(sGroup, sCode, QString(), 0);
    return s.isEmpty() ? dDefault : TimestampToDateTime(s);
}

} // namespace qz
