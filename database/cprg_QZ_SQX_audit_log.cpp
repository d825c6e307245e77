// SPDX-License-Identifier: MIT

#include "database/cprg_QZ_SQX_audit_log.h"

#include "database/cprg_QZ_SQX_component.h"
#include "database/cprg_QZ_SQX_settings.h"
#include "database/cprg_QZ_SQX_write_retry.h"
#include "platform/application_log.h"
#include "util/cmod_string.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qz {

// An empty result means either that the line was inserted or that logging is switched off; a
// caller cannot tell the two apart. A failure comes back as the text from ReportError.
QString AuditLog::writeLine(const QString &sAktion, const QString &sMemo, const QString &sTabelle, qint32 iId)
{
    // A switch that could not be read because the connection was lost (or
    // could not be opened again) is no "logging off": the save stands, so its
    // line would be missing while the save reports success.  A database
    // without the settings table keeps its log off, as before.
    QString sReadError;
    const QString sLogging = SettingsTable(m_oSQX).get(SettingsTable::Column::Value, QStringLiteral("DB"),
                                                       QStringLiteral("LOGGING"), QStringLiteral("0"), 0, &sReadError);
    if (!sReadError.isEmpty() && (m_oSQX.lastFailureLostConnection() || !m_oSQX.Connected()))
        return m_oSQX.ReportError(QStringLiteral("Protokollzeile nicht geschrieben: die Einstellung DB/LOGGING ließ "
                                                 "sich nicht lesen: ") + sReadError,
                                  QStringLiteral("TSQX.SylLog"));
    // The fallback of 0 makes a setting that is no number count as off, while any number other
    // than 0 switches the log on.
    if (TextToIntDef(sLogging, 0) == 0)
        return QString();

    // The texts are cut to the column widths of syl_logging, as SylLogWert
    // does: a server in strict mode would refuse the whole line otherwise.
    const QString sProgramm = programFileName();
    const QString sVersion = programVersion();
    const QString sKrz = m_oSQX.correctionUserName();
    // The key is known only inside the callback, so the whole statement is built there. The
    // program facts and the user name are gathered before the call and stay the same whatever key
    // is passed in.
    const QString sError = m_oSQX.insertWithNewKey(QStringLiteral("syl_logging"), QStringLiteral("SYL_ID"), [&](qint32 iKey) {
        // Both lists start with an open parenthesis and grow in step: whatever adds a column must
        // add its value at the same position, or later values land in the wrong columns. The
        // parentheses are closed in the return statement.
        QString sColumns = QStringLiteral("(SYL_ID");
        QString sValues = QLatin1Char('(') + m_oSQX.vI(iKey);
        // An action of blanks alone is left out, whereas the table and memo tests below skip only
        // a truly empty text.
        if (!sAktion.trimmed().isEmpty()) {
            sColumns += QStringLiteral(",SYL_Aktion");
            sValues += QLatin1Char(',') + m_oSQX.vX(sAktion, 20);
        }
        if (!sTabelle.isEmpty()) {
            sColumns += QStringLiteral(",SYL_Tabelle");
            sValues += QLatin1Char(',') + m_oSQX.vX(sTabelle, 50);
        }
        // An id of 0 stands for "no record", so the column is left out instead of storing 0.
        if (iId != 0) {
            sColumns += QStringLiteral(",SYL_Record_ID");
            sValues += QLatin1Char(',') + m_oSQX.vI(iId);
        }
        if (!sMemo.isEmpty()) {
            sColumns += QStringLiteral(",SYL_Memo");
            sValues += QLatin1Char(',') + m_oSQX.vS(sMemo);
        }
        sColumns += QStringLiteral(",SYL_ClientProgramm,SYL_ClientVersion,SYL_Standkorr,SYL_KrzKorr");
        sValues += QLatin1Char(',') + m_oSQX.vX(sProgramm, 20) + QLatin1Char(',') + m_oSQX.vX(sVersion, 20) + QLatin1Char(',')
                   + m_oSQX.vD(currentDateTime()) + QLatin1Char(',') + m_oSQX.vX(sKrz, 20);
        return QStringLiteral("INSERT INTO syl_logging ") + sColumns + QStringLiteral(") VALUES ") + sValues
               + QLatin1Char(')');
    });
    if (sError.isEmpty())
        return QString();
    return m_oSQX.ReportError(QStringLiteral("Protokollzeile nicht geschrieben: ") + sError, QStringLiteral("TSQX.SylLog"));
}

// Unlike writeLine this does not read DB/LOGGING, so each call attempts an insert. It also records
// the computer, its hardware address and the old and new value.
QString AuditLog::writeValueLine(const QString &sAktion, const QString &sTabelle, qint32 iId, const QString &sVariable,
                                 const QString &sWertAlt, const QString &sWertNeu, const QString &sMemo)
{
    const QString sProgramm = programFileName();
    const QString sComputer = computerName();
    const QString sMac = macAddressText();
    const QString sVersion = programVersion();
    const QString sKrz = m_oSQX.correctionUserName();

    const QString sError = m_oSQX.insertWithNewKey(QStringLiteral("syl_logging"), QStringLiteral("SYL_ID"), [&](qint32 iKey) {
        QString sColumns = QStringLiteral("(SYL_ID");
        QString sValues = QLatin1Char('(') + m_oSQX.vI(iKey);
        // Leaves out a column whose text is blank, so a change from an empty value to "A" names
        // SYL_Wert_Neu but not SYL_Wert_Alt. A length of 0 means uncut: the text then goes through
        // vS instead of vX.
        auto addText = [&](const char *column, const QString &sText, int iMaxLen) {
            if (sText.trimmed().isEmpty())
                return;
            sColumns += QLatin1Char(',') + QLatin1String(column);
            sValues += QLatin1Char(',') + (iMaxLen > 0 ? m_oSQX.vX(sText, iMaxLen) : m_oSQX.vS(sText));
        };
        addText("SYL_Aktion", sAktion, 20);
        addText("SYL_Tabelle", sTabelle, 50);
        if (iId != 0) {
            sColumns += QStringLiteral(",SYL_Record_ID");
            sValues += QLatin1Char(',') + m_oSQX.vI(iId);
        }
        addText("SYL_Variable", sVariable, 50);
        addText("SYL_Wert_Alt", sWertAlt, 80);
        addText("SYL_Wert_Neu", sWertNeu, 80);
        addText("SYL_Memo", sMemo, 0);
        sColumns += QStringLiteral(",SYL_ClientProgramm,SYL_Computer,SYL_MacAdresse,SYL_ClientVersion,SYL_Standkorr,SYL_KrzKorr");
        // These values follow the order of the six columns appended just above. The time is taken
        // when the statement is built, not when writeValueLine is entered.
        sValues += QLatin1Char(',') + m_oSQX.vX(sProgramm, 20) + QLatin1Char(',') + m_oSQX.vX(sComputer, 50) + QLatin1Char(',')
                   + m_oSQX.vX(sMac, 20) + QLatin1Char(',') + m_oSQX.vX(sVersion, 20) + QLatin1Char(',') + m_oSQX.vD(currentDateTime())
                   + QLatin1Char(',') + m_oSQX.vX(sKrz, 20);
        return QStringLiteral("INSERT INTO syl_logging ") + sColumns + QStringLiteral(") VALUES ") + sValues
               + QLatin1Char(')');
    });
    if (sError.isEmpty())
        return QString();
    return m_oSQX.ReportError(QStringLiteral("Protokollzeile nicht geschrieben: ") + sError,
                              QStringLiteral("TSQX.SylLogWert"));
}

// The file name without its directories; the application name stands in when Qt knows no path.
QString programFileName()
{
    const QString sPath = QCoreApplication::applicationFilePath();
    return sPath.isEmpty() ? QCoreApplication::applicationName() : QFileInfo(sPath).fileName();
}

QString programVersion()
{
    return programFacts().version;
}

QString computerName()
{
    return programFacts().hostName;
}

// Gives the address of the first usable adapter in name order, or an empty text when there is
// none, as on a system without this directory.
QString macAddressText()
{
    // Linux lists each adapter under /sys/class/net with its address; the
    // loopback adapter and adapters without a hardware address are skipped.
    const QDir net(QStringLiteral("/sys/class/net"));
    // The entries are symbolic links to directories, which QDir::Dirs includes; plain files in the
    // same place are left out. Sorting by name keeps the choice the same from call to call while
    // the adapters stay the same.
    const QStringList names = net.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &sName : names) {
        QFile file(net.filePath(sName + QStringLiteral("/address")));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // The file ends with a line feed; without trimming, the comparison with the all-zero
        // address would never match.
        const QString sAddress = QString::fromLatin1(file.readAll()).trimmed();
        if (sAddress.isEmpty() || sAddress == QLatin1String("00:00:00:00:00:00"))
            continue;
        // "0a:1b" becomes "0A-1B". A usual six-byte address takes 17 characters, so the limit of
        // 20, the width writeValueLine also uses, shortens only longer hardware addresses.
        return sAddress.toUpper().replace(QLatin1Char(':'), QLatin1Char('-')).left(20);
    }
    return QString();
}

} // namespace qz
