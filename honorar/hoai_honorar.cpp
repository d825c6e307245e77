// SPDX-License-Identifier: MIT
// hoai-honorar: the window Honorarermittlung.  On first start it writes a
// user profile with German defaults into the user's config folder
// (hoai-honorar.uli) and creates an SQLite database in the user's data
// folder; a profile pointed at MariaDB keeps the calculations there.  It
// answers --help and --version before any display is needed.

#include "cli/help_language.h"
#include "honorar/hoai_honorar_help.h"
#include "honorar/honorar_form.h"
#include "platform/application_log.h"
#include "platform/message_dialog.h"
#include "platform/widgets/application_setup.h"
#include "platform/widgets/display_check.h"
#include "Sys/cprg_UserLogin.h"
#include "Sys/program_profile.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    if (const auto answered = qz::answerStandardOption(argc, argv, "hoai-honorar", qz::help::kGerman, qz::help::kEnglish))
        return *answered;
    qz::requireDisplay("hoai-honorar", argc, argv);
    QApplication app(argc, argv);
    qz::endDisplayStartCheck();
    qz::setUpApplication(app, QStringLiteral("hoai-honorar"));

    const QString sProgram = QStringLiteral("hoai-honorar");
    const qz::ProgramPaths paths = qz::programPaths(sProgram);
    const QString sError = qz::ensureProgramProfile(paths);
    if (!sError.isEmpty()) {
        qz::showMessage(qz::MessageKind::Error, QStringLiteral("Honorarermittlung"), sError);
        return 1;
    }
    TUserLogin profile;
    qz::readProgramProfile(profile, paths.profileFile, sProgram);

    // The database layer's errors (a lost audit line, for one) go to the
    // program's log file and stderr.
    qz::FileApplicationLog log;
    log.setDebugEnabled(false);
    qz::honorar::HonorarForm form(&profile, &log);
    if (!form.openError().isEmpty()) {
        qz::showMessage(qz::MessageKind::Error, QStringLiteral("Honorarermittlung"),
                        QStringLiteral("Die Datenbank konnte nicht geöffnet werden:\n") + form.openError());
        return 1;
    }
    form.show();
    return app.exec();
}
