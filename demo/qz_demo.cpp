// SPDX-License-Identifier: MIT
// qz-demo: the framework's data form on a database of its own.  On first
// start it writes a user profile with German defaults into the user's config
// folder (qz-demo.uli) and creates an SQLite database in the user's data
// folder; pointing the profile at MariaDB is described in the README.  It
// answers --help and --version before any display is needed.

#include "cli/help_language.h"
#include "demo/demo_form.h"
#include "demo/qz_demo_help.h"
#include "demo/demo_setup.h"
#include "platform/application_log.h"
#include "platform/message_dialog.h"
#include "platform/widgets/application_setup.h"
#include "platform/widgets/display_check.h"
#include "Sys/cprg_UserLogin.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    if (const auto answered = qz::answerStandardOption(argc, argv, "qz-demo", qz::help::kGerman, qz::help::kEnglish))
        return *answered;
    qz::requireDisplay("qz-demo", argc, argv);
    QApplication app(argc, argv);
    qz::endDisplayStartCheck();
    qz::setUpApplication(app, QStringLiteral("qz-demo"));

    const qz::demo::DemoPaths paths = qz::demo::standardPaths();
    const QString sError = qz::demo::ensureProfile(paths);
    if (!sError.isEmpty()) {
        qz::showMessage(qz::MessageKind::Error, QStringLiteral("qz-demo"), sError);
        return 1;
    }
    TUserLogin profile;
    qz::demo::readProfile(profile, paths.profileFile);

    // The database layer's errors (a lost audit line, for one) go to the
    // program's log file and stderr.
    qz::FileApplicationLog log;
    log.setDebugEnabled(false);
    qz::demo::DemoForm form(&profile, &log);
    if (!form.openError().isEmpty()) {
        qz::showMessage(qz::MessageKind::Error, QStringLiteral("qz-demo"),
                        QStringLiteral("Die Datenbank konnte nicht geöffnet werden:\n") + form.openError());
        return 1;
    }
    form.show();
    return app.exec();
}
