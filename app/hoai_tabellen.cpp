// SPDX-License-Identifier: MIT
// hoai-tabellen: the test program for the fee tables.  It opens the window
// TForm3 and runs until the window is closed.  It reads no setting or file of
// its own; of the command line it answers --help and --version (before any
// display is needed) and leaves the rest to Qt.

#include "app/frm_Kalkora.h"
#include "app/hoai_tabellen_help.h"
#include "cli/help_language.h"
#include "platform/widgets/application_setup.h"
#include "platform/widgets/display_check.h"

#include <QApplication>

int main(int argc, char **argv)
{
    if (const auto answered = qz::answerStandardOption(argc, argv, "hoai-tabellen", qz::help::kGerman,
                                                       qz::help::kEnglish))
        return *answered;

    // 1. The application object, once a display can be opened (else a German
    //    line and exit 1 instead of Qt's abort), set up as every program with
    //    windows is (message boxes, Qt's texts in German, Return on buttons).
    qz::requireDisplay("hoai-tabellen", argc, argv);
    QApplication app(argc, argv);
    qz::endDisplayStartCheck();
    qz::setUpApplication(app, QStringLiteral("hoai-tabellen"));

    // 2. The main form's button on the task bar: every top-level Qt window has
    //    its own, so there is nothing to switch on.

    // 3. The main form from its stored layout.
    TForm3 form;
    form.show();

    // 4. The message loop, until the main form is closed.
    return app.exec();
}
