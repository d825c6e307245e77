// hoai-tabellen: the test program for the fee tables.  It opens the window
// TForm3 and runs until the window is closed.  It reads no command line
// option, setting or file of its own.

#include "app/frm_Kalkora.h"
#include "platform/widgets/application_setup.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // 1. The application object, set up as every program with windows is
    //    (message boxes, Qt's texts in German, Return on buttons).
    QApplication app(argc, argv);
    qz::setUpApplication(app, QStringLiteral("hoai-tabellen"));

    // 2. The main form's button on the task bar: every top-level Qt window has
    //    its own, so there is nothing to switch on.

    // 3. The main form from its stored layout.
    TForm3 form;
    form.show();

    // 4. The message loop, until the main form is closed.
    return app.exec();
}
