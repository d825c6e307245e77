// SPDX-License-Identifier: MIT
// qz-demo-load: one workstation of a load run on the demo's database.  It
// opens the demo form on the given profile and saves persons through the
// form's own path, as a user would: "Neu", a name, "Speichern" (INSERT with
// the next key and an audit line), then "Bearbeiten", a changed first name,
// "Speichern" (UPDATE of its own row and an audit line), then a setting of
// its own, a setting that every workstation writes, a setting under its
// user number, and one under user number 1 that every workstation writes.
// scripts/load-run.sh starts many of these at once and counts the rows they
// leave; a test of the demo starts a few.
//
//     qz-demo-load --profile FILE --worker N --count M
//
// The worker's user name is "load-w" + N.  Persons are named "W<N>-<i>",
// their first name becomes "upd-W<N>-<i>" by the UPDATE.  On stdout one line
// per save that reported success ("INSERT <id> W<N>-<i>", "UPDATE <id>",
// "SETTING <i>"), one per save whose outcome the form reported as unknown
// ("UNKNOWN INSERT W<N>-<i>", "UNKNOWN UPDATE <id> W<N>-<i>": the message
// said "möglicherweise gespeichert") and one per save reported failed
// ("FAILED INSERT W<N>-<i>", "FAILED UPDATE <id> W<N>-<i>"), and at the end "DONE ok=<saves>
// failed=<failures> unknown=<unknown outcomes> ... lostaudit=<audit lines that
// could not be written> logerrors=<error entries> recovered=<clashes tried
// again>"; every message the form showed and every error entry of the log
// goes to stderr.  After a save that did not report success the worker waits
// a second, as a user reading the message would.  Exit 0 when every
// save reported success and no audit line was lost, 1 otherwise, 2 on wrong
// arguments.

#include "controls/cprg_QZ_Controls.h"
#include "database/cprg_QZ_SQX_component.h"
#include "database/cprg_QZ_SQX_write_retry.h"
#include "demo/demo_form.h"
#include "platform/application_log.h"
#include "platform/message_dialog.h"
#include "Sys/cprg_UserLogin.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>
#include <QThread>

namespace {

// Errors of the database layer, counted and passed to stderr.
class LoadLog : public qz::ApplicationLog {
public:
    explicit LoadLog(QTextStream &err) : m_err(err) {}
    QString LogFormat(const QString &sText, const QString &sUnit, const QString &sFunction) override
    {
        return qz::formatLogLine(sText, sUnit, sFunction);
    }
    void LogError(const QString &sText, bool) override
    {
        ++errors;
        if (sText.contains(QLatin1String("Protokollzeile nicht geschrieben")))
            ++lostAuditLines;
        m_err << "LOG " << sText << Qt::endl;
    }
    void LogInfo(const QString &, bool) override {}
    // A key clash or lock conflict that is tried again comes as debug information.
    void LogDebugInfo(const QString &sText, bool) override
    {
        if (qz::isWriteConflictError(sText))
            ++recoveredClashes;
    }
    bool debugEnabled() const override { return true; }
    int errors = 0;
    int lostAuditLines = 0;
    int recoveredClashes = 0;

private:
    QTextStream &m_err;
};

bool setText(QWidget &form, const char *name, const QString &sValue)
{
    auto *control = form.findChild<Tqzm_EDT_ *>(QLatin1String(name));
    if (!control)
        return false;
    control->SetQzmValue(sValue);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QString sProfile;
    int iWorker = 0;
    int iCount = -1;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--profile"))
            sProfile = args[i + 1];
        else if (args[i] == QLatin1String("--worker"))
            iWorker = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--count"))
            iCount = args[i + 1].toInt();
    }
    if (sProfile.isEmpty() || !QFileInfo::exists(sProfile) || iWorker < 1 || iCount < 0 || args.size() % 2 != 0) {
        err << "Aufruf: qz-demo-load --profile DATEI --worker N --count M" << Qt::endl;
        return 2;
    }

    // A message the form shows is a failure the user would see.
    int iShown = 0;
    int iShownUnknown = 0;   // of these, messages that the save was possibly stored
    qz::ScopedMessageHandler handler([&](const qz::MessageRequest &request) {
        ++iShown;
        if (request.text.contains(TSQX::possiblyStoredText()))
            ++iShownUnknown;
        err << "MESSAGE " << request.text << Qt::endl;
        return qz::defaultAnswer(request.buttons);
    });

    TUserLogin profile;
    profile.SetUserLoginModus(TUserLogin::umManual);
    profile.SetUliFileName(sProfile);
    profile.LiesIni();
    profile.SetUserNameCalc(TUserLogin::ucFixNameFromHere);
    profile.SetUserNameForDbFix(QStringLiteral("load-w%1").arg(iWorker));

    LoadLog log(err);
    qz::demo::DemoForm form(&profile, &log);
    if (!form.openError().isEmpty()) {
        err << "OPEN " << form.openError() << Qt::endl;
        return 1;
    }
    TSQX *oSQX = form.database();

    int iOk = 0;
    int iFailed = 0;
    int iUnknown = 0;
    // A save that did not report success: "UNKNOWN" where the form said it was
    // possibly stored, "FAILED" otherwise.
    const auto reportNotSaved = [&](int iUnknownBefore, const QString &sWhat) {
        const bool bUnknown = iShownUnknown != iUnknownBefore;
        (bUnknown ? iUnknown : iFailed) += 1;
        out << (bUnknown ? "UNKNOWN " : "FAILED ") << sWhat << Qt::endl;
        // A user reads the message before the next save; without the pause a
        // workstation would run through all its saves while a server restarts.
        QThread::msleep(1000);
    };
    for (int i = 1; i <= iCount; ++i) {
        const QString sName = QStringLiteral("W%1-%2").arg(iWorker).arg(i);
        form.beginNew();
        setText(form, "qzm_EDT_PER_Name", sName);
        setText(form, "qzm_EDT_PER_Vorname", QStringLiteral("neu"));
        int iUnknownBefore = iShownUnknown;
        if (!form.save()) {
            reportNotSaved(iUnknownBefore, QStringLiteral("INSERT ") + sName);
            form.closeEditing();
            continue;
        }
        ++iOk;
        const int iId = form.currentId();
        out << "INSERT " << iId << ' ' << sName << Qt::endl;

        form.beginEdit();
        setText(form, "qzm_EDT_PER_Vorname", QStringLiteral("upd-") + sName);
        iUnknownBefore = iShownUnknown;
        if (form.save()) {
            ++iOk;
            out << "UPDATE " << iId << Qt::endl;
        } else {
            reportNotSaved(iUnknownBefore, QStringLiteral("UPDATE %1 %2").arg(iId).arg(sName));
            form.closeEditing();
        }

        // The settings writers report a failure in a message box.
        const int iShownBefore = iShown;
        oSQX->SyiSetS(QStringLiteral("LOAD"), QStringLiteral("W%1").arg(iWorker), QString::number(i), 0);
        oSQX->SyiSetS(QStringLiteral("LOAD"), QStringLiteral("SHARED"), sName, 0);
        oSQX->SyiSetS(QStringLiteral("LOAD"), QStringLiteral("USER"), sName, iWorker);
        oSQX->SyiSetS(QStringLiteral("LOAD"), QStringLiteral("SHAREDUSER"), sName, 1);
        if (iShown == iShownBefore) {
            ++iOk;
            out << "SETTING " << i << Qt::endl;
        } else {
            ++iFailed;
        }
    }
    out << "DONE ok=" << iOk << " failed=" << iFailed << " unknown=" << iUnknown << " messages=" << iShown << " lostaudit=" << log.lostAuditLines
        << " logerrors=" << log.errors << " recovered=" << log.recoveredClashes << Qt::endl;
    return iFailed == 0 && iUnknown == 0 && log.lostAuditLines == 0 ? 0 : 1;
}
