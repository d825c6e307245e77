// qz-demo: the framework's data form on a database of its own.  On first
// start it writes a user profile with German defaults into the user's config
// folder (qz-demo.uli) and creates an SQLite database in the user's data
// folder; pointing the profile at MariaDB is described in the README.

#include "demo/demo_form.h"
#include "demo/demo_setup.h"
#include "platform/application_log.h"
#include "platform/message_dialog.h"
#include "platform/widgets/application_setup.h"
#include "Sys/cprg_UserLogin.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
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
