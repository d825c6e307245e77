// SPDX-License-Identifier: MIT
// TSQX services on top of plain SQL: the settings table syi_systemini, the
// audit log syl_logging, the project evaluations PRW_Projektbewertungen, the
// maximum of a key column and copying connection settings.  Every statement
// goes through the component's own QueryOpen, QueryClose and Execute, so it is
// debug-logged and its errors reported like any other.

#include "database/cprg_QZ_SQX_component.h"

#include "database/cprg_QZ_SQX_support.h"
#include "database/sql_literal_text.h"
#include "platform/message_dialog.h"
#include "util/cmod_date.h"
#include "util/cmod_string.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QUuid>
#include <cmath>
#include <optional>

namespace {

TDateTime now()
{
    return qz::fromQDateTime(QDateTime::currentDateTime());
}

QString newPermanentId()
{
    // The usual braced text form of a GUID (registry form), upper case.
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

void showWarning(const QString &sText)
{
    qz::showMessage(qz::MessageKind::Warning, QStringLiteral("Warnung"), sText);
}

// The error shown under a heading; each "$$" of the error is a paragraph break.
void showStatementError(const QString &sHeading, const QString &sError)
{
    showWarning(sHeading + QLatin1Char('\n') + qz::marksAsParagraphs(sError));
}

} // namespace

QString TSQX::userShortName()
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
    const QString sError = qz::retryConflictingWrite([&] {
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
        const QString sLogError = writeAuditLine(QStringLiteral("DELETE"), sMemo, sTable, iId);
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

// --- Settings table --------------------------------------------------------------

QString TSQX::syiCondition(const QString &sGroup, const QString &sCode, qint32 iUserFilter, SyiRows rows)
{
    QString sWhere = QStringLiteral("SYI_Group=") + vS(sGroup) + QStringLiteral(" AND SYI_Code=") + vS(sCode);
    if (iUserFilter > 0)
        sWhere += QStringLiteral(" AND SYI_MA_ID=") + vI(iUserFilter);
    else if (rows == SyiRows::GlobalOnly)
        sWhere += QStringLiteral(" AND (SYI_MA_ID IS NULL OR SYI_MA_ID=0)");
    return sWhere;
}

QString TSQX::singleRowSource()
{
    // What an INSERT ... SELECT of plain values reads from, so that its WHERE
    // decides whether the one row goes in.
    switch (DbTypeCode()) {
    case qz::DbTypeMySql:
    case qz::DbTypeOracle:
        return QStringLiteral(" FROM DUAL");
    case qz::DbTypeAdoMdb:
        return QStringLiteral(" FROM (SELECT COUNT(*) AS n FROM syi_systemini) AS one_row");
    default:
        return QString();   // SQLite and SQL Server select values without a table
    }
}

void TSQX::syiSet(SyiColumn column, const QString &sGroup, const QString &sCode, const QString &sWert,
                  qint32 iUserFilter)
{
    const bool bMemo = column == SyiColumn::Memo;
    const QString sColumn = bMemo ? QStringLiteral("SYI_Memo") : QStringLiteral("SYI_Value");
    // A write without user filter is the global entry (no user number); it
    // never touches a user's own row.
    const QString sWhere = syiCondition(sGroup, sCode, iUserFilter, SyiRows::GlobalOnly);

    const QString sLookupError = QueryOpen(QStringLiteral("SELECT SYI_ID FROM syi_systemini WHERE ") + sWhere);
    if (!sLookupError.isEmpty()) {
        if (!bMemo)
            showWarning(sLookupError);
        return;
    }
    const bool bMissing = Eof();
    QueryClose();

    // Oracle takes a text literal of at most 4000 characters in a statement;
    // a longer memo is written afterwards by a PL/SQL block.  The type is
    // matched by its code, so " oracle " counts as well.
    QString sLiteral = vS(sWert);
    bool bOracleBlock = false;
    if (bMemo && DbTypeCode() == qz::DbTypeOracle && sLiteral.size() >= 4001) {
        bOracleBlock = true;
        sLiteral = vS(QString());
    }

    const QString sKrz = userShortName();
    QString sError;
    if (bMissing) {
        // One key has one row: the row goes in only where none exists, in one
        // statement, so that programs setting the same new entry at the same
        // moment leave one row behind.  A program whose row lost (another one
        // inserted it, or took its new key) tries again and then finds it.
        const bool bFiltered = iUserFilter > 0;
        const QString sPermId = newPermanentId();
        sError = insertWithNewKey(QStringLiteral("syi_systemini"), QStringLiteral("SYI_ID"), [&](qint32 iNewKey) {
            return QStringLiteral("INSERT INTO syi_systemini ") + QStringLiteral("(SYI_ID") + QStringLiteral(",SYI_ID_Perm")
                   + (bFiltered ? QStringLiteral(",SYI_MA_ID") : QString()) + QStringLiteral(",SYI_Group")
                   + QStringLiteral(",SYI_Code") + QLatin1Char(',') + sColumn + QStringLiteral(",SYI_Standkorr")
                   + QStringLiteral(",SYI_KrzKorr") + QStringLiteral(") SELECT ") + QString::number(iNewKey)
                   + QLatin1Char(',') + vS(sPermId) + (bFiltered ? QLatin1Char(',') + vI(iUserFilter) : QString())
                   + QLatin1Char(',') + vS(sGroup) + QLatin1Char(',') + vS(sCode) + QLatin1Char(',') + sLiteral
                   + QLatin1Char(',') + vD(now()) + QLatin1Char(',') + vS(sKrz) + singleRowSource()
                   + QStringLiteral(" WHERE NOT EXISTS (SELECT SYI_ID FROM syi_systemini WHERE ") + sWhere
                   + QLatin1Char(')');
        });
    }
    // Then the value is written into the row, whoever inserted it.
    if (sError.isEmpty()) {
        sError = qz::retryConflictingWrite([&] {
            return Execute(QStringLiteral("UPDATE syi_systemini SET") + QStringLiteral(" SYI_KrzKorr=") + vS(sKrz)
                           + QStringLiteral(",SYI_Standkorr=") + vD(now()) + QLatin1Char(',') + sColumn
                           + QLatin1Char('=') + sLiteral + QStringLiteral(" WHERE ") + sWhere);
        });
    }
    if (!sError.isEmpty()) {
        showStatementError(QStringLiteral("Es ist ein Fehler aufgetreten:"), sError);
        return;
    }

    if (bOracleBlock) {
        QString sBlockLiteral = vS(sWert);
        if (sBlockLiteral.size() > 32000) {
            sBlockLiteral = vX(sWert, 32000);
            if (sWert.size() > 32000) {
                logWarning(QStringLiteral("Memo von %1 Zeichen auf 32000 Zeichen gekürzt (syi_systemini, %2/%3)")
                               .arg(sWert.size())
                               .arg(sGroup, sCode),
                           QStringLiteral("TSQX.SyiSetM"));
            }
        }
        const QString sBlockError =
            Execute(QStringLiteral("DECLARE memo varchar2(32767):=") + sBlockLiteral + QLatin1Char(';')
                    + QStringLiteral(" BEGIN UPDATE syi_systemini SET SYI_Memo=memo") + QStringLiteral(" WHERE ")
                    + sWhere + QLatin1Char(';') + QStringLiteral(" END;"));
        if (!sBlockError.isEmpty())
            showStatementError(QStringLiteral("Fehler beim Datenbankzugriff:"), sBlockError);
    }
}

QString TSQX::syiGet(SyiColumn column, const QString &sGroup, const QString &sCode, const QString &sDefault,
                     qint32 iUserFilter)
{
    const QString sColumn = column == SyiColumn::Memo ? QStringLiteral("SYI_Memo") : QStringLiteral("SYI_Value");
    QString sResult = sDefault;
    // Without user filter the global entry comes first; only when there is
    // none does any row of the key answer.
    bool bFound = false;
    if (iUserFilter <= 0) {
        if (QueryOpen(QStringLiteral("SELECT ") + sColumn + QStringLiteral(" FROM syi_systemini WHERE ")
                      + syiCondition(sGroup, sCode, 0, SyiRows::GlobalOnly))
                .isEmpty()
            && !Eof()) {
            sResult = gS(sColumn);
            bFound = true;
        }
        QueryClose();
    }
    if (!bFound) {
        if (QueryOpen(QStringLiteral("SELECT ") + sColumn + QStringLiteral(" FROM syi_systemini WHERE ")
                      + syiCondition(sGroup, sCode, iUserFilter, SyiRows::Any))
                .isEmpty()
            && !Eof())
            sResult = gS(sColumn);
        QueryClose();
    }
    return sResult;
}

void TSQX::SyiSetS(const QString &sGroup, const QString &sCode, const QString &sWert, qint32 iUserFilter)
{
    syiSet(SyiColumn::Value, sGroup, sCode, sWert, iUserFilter);
}

void TSQX::SyiSetM(const QString &sGroup, const QString &sCode, const QString &sWert, qint32 iUserFilter)
{
    syiSet(SyiColumn::Memo, sGroup, sCode, sWert, iUserFilter);
}

void TSQX::SyiSetI(const QString &sGroup, const QString &sCode, qint32 iWert, qint32 /*iUserFilter*/)
{
    SyiSetS(sGroup, sCode, QString::number(iWert), 0);
}

void TSQX::SyiSetR(const QString &sGroup, const QString &sCode, double rWert, qint32 /*iUserFilter*/)
{
    SyiSetS(sGroup, sCode, vR(rWert), 0);
}

void TSQX::SyiSetB(const QString &sGroup, const QString &sCode, bool bWert, qint32 /*iUserFilter*/)
{
    SyiSetS(sGroup, sCode, vB(bWert), 0);
}

void TSQX::SyiSetD(const QString &sGroup, const QString &sCode, TDateTime dWert, qint32 /*iUserFilter*/)
{
    SyiSetS(sGroup, sCode, DateTimeToTimestamp(dWert), 0);
}

QString TSQX::SyiGetS(const QString &sGroup, const QString &sCode, const QString &sDefault, qint32 iUserFilter)
{
    return syiGet(SyiColumn::Value, sGroup, sCode, sDefault, iUserFilter);
}

QString TSQX::SyiGetM(const QString &sGroup, const QString &sCode, const QString &sDefault, qint32 iUserFilter)
{
    return syiGet(SyiColumn::Memo, sGroup, sCode, sDefault, iUserFilter);
}

qint32 TSQX::SyiGetI(const QString &sGroup, const QString &sCode, qint32 iDefault, qint32 /*iUserFilter*/)
{
    const QString s = SyiGetS(sGroup, sCode, QString(), 0);
    return s.isEmpty() ? iDefault : TextToIntDef(s, 0);
}

double TSQX::SyiGetR(const QString &sGroup, const QString &sCode, double rDefault, qint32 /*iUserFilter*/)
{
    const QString s = SyiGetS(sGroup, sCode, QString(), 0);
    return s.isEmpty() ? rDefault : TextToFloatDef(s, rDefault);
}

bool TSQX::SyiGetB(const QString &sGroup, const QString &sCode, bool bDefault, qint32 /*iUserFilter*/)
{
    QString s = SyiGetS(sGroup, sCode, QString(), 0);
    if (s.isEmpty())
        s = bDefault ? QStringLiteral("1") : QStringLiteral("0");
    return TextToBool(s);
}

TDateTime TSQX::SyiGetD(const QString &sGroup, const QString &sCode, TDateTime dDefault, qint32 /*iUserFilter*/)
{
    const QString s = SyiGetS(sGroup, sCode, QString(), 0);
    return s.isEmpty() ? dDefault : TimestampToDateTime(s);
}

// --- Audit log -----------------------------------------------------------------------

void TSQX::SylLog(const QString &sAktion, const QString &sMemo, const QString &sTabelle, qint32 iId)
{
    writeAuditLine(sAktion, sMemo, sTabelle, iId);
}

QString TSQX::writeAuditLine(const QString &sAktion, const QString &sMemo, const QString &sTabelle, qint32 iId)
{
    if (TextToIntDef(SyiGetS(QStringLiteral("DB"), QStringLiteral("LOGGING"), QStringLiteral("0"), 0), 0) == 0)
        return QString();

    // The texts are cut to the column widths of syl_logging, as SylLogWert
    // does: a server in strict mode would refuse the whole line otherwise.
    const QString sProgramm = qz::programFileName();
    const QString sVersion = qz::programVersion();
    const QString sKrz = userShortName();
    const QString sError = insertWithNewKey(QStringLiteral("syl_logging"), QStringLiteral("SYL_ID"), [&](qint32 iKey) {
        QString sColumns = QStringLiteral("(SYL_ID");
        QString sValues = QLatin1Char('(') + vI(iKey);
        if (!sAktion.trimmed().isEmpty()) {
            sColumns += QStringLiteral(",SYL_Aktion");
            sValues += QLatin1Char(',') + vX(sAktion, 20);
        }
        if (!sTabelle.isEmpty()) {
            sColumns += QStringLiteral(",SYL_Tabelle");
            sValues += QLatin1Char(',') + vX(sTabelle, 50);
        }
        if (iId != 0) {
            sColumns += QStringLiteral(",SYL_Record_ID");
            sValues += QLatin1Char(',') + vI(iId);
        }
        if (!sMemo.isEmpty()) {
            sColumns += QStringLiteral(",SYL_Memo");
            sValues += QLatin1Char(',') + vS(sMemo);
        }
        sColumns += QStringLiteral(",SYL_ClientProgramm,SYL_ClientVersion,SYL_Standkorr,SYL_KrzKorr");
        sValues += QLatin1Char(',') + vX(sProgramm, 20) + QLatin1Char(',') + vX(sVersion, 20) + QLatin1Char(',')
                   + vD(now()) + QLatin1Char(',') + vX(sKrz, 20);
        return QStringLiteral("INSERT INTO syl_logging ") + sColumns + QStringLiteral(") VALUES ") + sValues
               + QLatin1Char(')');
    });
    if (sError.isEmpty())
        return QString();
    return ReportError(QStringLiteral("Protokollzeile nicht geschrieben: ") + sError, QStringLiteral("TSQX.SylLog"));
}

void TSQX::SylLogWert(const QString &sAktion, const QString &sTabelle, qint32 iId, const QString &sVariable,
                      const QString &sWertAlt, const QString &sWertNeu, const QString &sMemo)
{
    const QString sProgramm = qz::programFileName();
    const QString sComputer = qz::computerName();
    const QString sMac = qz::macAddressText();
    const QString sVersion = qz::programVersion();
    const QString sKrz = userShortName();

    const QString sError = insertWithNewKey(QStringLiteral("syl_logging"), QStringLiteral("SYL_ID"), [&](qint32 iKey) {
        QString sColumns = QStringLiteral("(SYL_ID");
        QString sValues = QLatin1Char('(') + vI(iKey);
        auto addText = [&](const char *column, const QString &sText, int iMaxLen) {
            if (sText.trimmed().isEmpty())
                return;
            sColumns += QLatin1Char(',') + QLatin1String(column);
            sValues += QLatin1Char(',') + (iMaxLen > 0 ? vX(sText, iMaxLen) : vS(sText));
        };
        addText("SYL_Aktion", sAktion, 20);
        addText("SYL_Tabelle", sTabelle, 50);
        if (iId != 0) {
            sColumns += QStringLiteral(",SYL_Record_ID");
            sValues += QLatin1Char(',') + vI(iId);
        }
        addText("SYL_Variable", sVariable, 50);
        addText("SYL_Wert_Alt", sWertAlt, 80);
        addText("SYL_Wert_Neu", sWertNeu, 80);
        addText("SYL_Memo", sMemo, 0);
        sColumns += QStringLiteral(",SYL_ClientProgramm,SYL_Computer,SYL_MacAdresse,SYL_ClientVersion,SYL_Standkorr,SYL_KrzKorr");
        sValues += QLatin1Char(',') + vX(sProgramm, 20) + QLatin1Char(',') + vX(sComputer, 50) + QLatin1Char(',')
                   + vX(sMac, 20) + QLatin1Char(',') + vX(sVersion, 20) + QLatin1Char(',') + vD(now())
                   + QLatin1Char(',') + vX(sKrz, 20);
        return QStringLiteral("INSERT INTO syl_logging ") + sColumns + QStringLiteral(") VALUES ") + sValues
               + QLatin1Char(')');
    });
    if (!sError.isEmpty())
        ReportError(QStringLiteral("Protokollzeile nicht geschrieben: ") + sError, QStringLiteral("TSQX.SylLogWert"));
}

// --- Project evaluations ---------------------------------------------------------------

bool TSQX::PrwIstAktuell(qint32 iPrjId, qint32 iSeitWievielTagen)
{
    bool bResult = false;
    if (QueryOpen(QStringLiteral("SELECT PRW_IstAktuell,PRW_Datum_Stichtag FROM PRW_Projektbewertungen WHERE PRW_ID=")
                  + vI(iPrjId))
            .isEmpty()
        && !Eof()) {
        bResult = gB(QStringLiteral("PRW_IstAktuell"));
        if (bResult && iSeitWievielTagen > 0) {
            const double rToday = std::trunc(now());
            const double rStichtag = std::trunc(gD(QStringLiteral("PRW_Datum_Stichtag")));
            if (rToday - rStichtag > iSeitWievielTagen)
                bResult = false;
        }
    }
    QueryClose();
    return bResult;
}

QString TSQX::PrwSetInaktuell(qint32 iPrjId, const QString &sBereich)
{
    // The area names two columns; only a plain name may go into the statement.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!identifier.match(sBereich).hasMatch())
        return ReportError(QStringLiteral("Ungültiger Bereich: ") + sBereich, QStringLiteral("TSQX.PrwSetInaktuell"));
    return Execute(QStringLiteral("UPDATE PRW_Projektbewertungen SET PRW_IstAktuell=") + vB(false) + QStringLiteral(",PRW_")
                   + sBereich + QStringLiteral("_Standkorr=") + vD(now()) + QStringLiteral(",PRW_") + sBereich
                   + QStringLiteral("_KrzKorr=") + vS(userShortName()) + QStringLiteral(" WHERE PRW_ID=") + vI(iPrjId));
}

// --- Copying settings ------------------------------------------------------------------

void TSQX::CloneSQX(TSQX *p_oSQX)
{
    TUserLogin *oTarget = m_oUserLogin.data();
    TUserLogin *oSource = p_oSQX ? p_oSQX->UserLogin() : nullptr;
    if (!oTarget || !oSource) {
        // Both components need a profile.
        ReportError(QStringLiteral("Userlogin nicht definiert."), QStringLiteral("TSQX.CloneSQX"));
        return;
    }
    oTarget->m_sDbType = oSource->m_sDbType;
    oTarget->m_sDbServer = oSource->m_sDbServer;
    oTarget->m_sDbDatabase = oSource->m_sDbDatabase;
    oTarget->m_sDbDatabaseFile = oSource->m_sDbDatabaseFile;
    oTarget->m_sUser = oSource->m_sUser;
    oTarget->m_sPassword = oSource->m_sPassword;
    oTarget->m_sDataDir = oSource->m_sDataDir;
    oTarget->m_bDbDirekt = oSource->m_bDbDirekt;
    oTarget->m_iDbPort = oSource->m_iDbPort;
    oTarget->m_sDbSID = oSource->m_sDbSID;
}
