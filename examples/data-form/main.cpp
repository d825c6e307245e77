// SPDX-License-Identifier: MIT
// kontakte: a data form built on the installed QZ framework.
//
//   kontakte [DATABASE]            shows the form on an SQLite file (default: kontakte.sqlite here)
//   kontakte --check DATABASE      no window needed: changes the name, saves, reads it back;
//                                  prints what the database holds and exits 0, else 1

#include "contact_form.h"

#include "controls/cprg_QZ_Controls.h"
#include "database/cprg_QZ_SQX_component.h"
#include "platform/widgets/application_setup.h"
#include "Sys/cprg_UserLogin.h"

#include <QApplication>
#include <QTextStream>

namespace {

// Edits the form as a user would and checks the row the manager's UPDATE wrote:
// the changed name is stored, the untouched fields keep their values.
int check(ContactForm &form)
{
    QTextStream out(stdout);
    auto *name = form.findChild<Tqzm *>(QStringLiteral("qzm_EDT_KON_Name"));
    auto *ort = form.findChild<Tqzm *>(QStringLiteral("qzm_EDT_KON_Ort"));
    auto *aktiv = form.findChild<Tqzm_CHK_ *>(QStringLiteral("qzm_CHK_KON_Aktiv"));
    if (!name || !ort || !aktiv) {
        out << "kontakte: the form lacks its controls\n";
        return 1;
    }
    const QString sOldOrt = ort->GetText();
    if (!aktiv->QzmValue()) {
        out << "kontakte: the stored contact is active, the form shows it inactive\n";
        return 1;
    }
    const QString sNewName = name->GetText() == QLatin1String("Erika Musterfrau") ? QStringLiteral("Erika Mustermann")
                                                                                  : QStringLiteral("Erika Musterfrau");
    form.beginEdit();
    name->SetText(sNewName);
    if (!name->QzmModified() || ort->QzmModified()) {
        out << "kontakte: the manager did not follow the change\n";
        return 1;
    }
    QString sError;
    if (!form.save(&sError)) {
        out << "kontakte: " << (sError.isEmpty() ? QStringLiteral("the manager refused the save") : sError) << '\n';
        return 1;
    }
    form.showContact(1);
    out << "KON_Name=" << name->GetText() << " KON_Ort=" << ort->GetText()
        << " KON_Aktiv=" << (aktiv->QzmValue() ? 1 : 0) << '\n';
    return name->GetText() == sNewName && ort->GetText() == sOldOrt && aktiv->QzmValue() ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    qz::setUpApplication(app, QStringLiteral("kontakte"));

    QStringList args = QApplication::arguments().mid(1);
    const bool bCheck = !args.isEmpty() && args.first() == QLatin1String("--check");
    if (bCheck)
        args.removeFirst();
    const QString sDatabase = args.isEmpty() ? QStringLiteral("kontakte.sqlite") : args.first();

    // The profile in code: an SQLite database.  A real program reads it from its .uli file.
    TUserLogin profile;
    profile.SetProgrammName(QStringLiteral("kontakte"));
    profile.SetDbType(QStringLiteral("SQLITE"));
    profile.SetDbDatabase(sDatabase);
    profile.SetDbDatabaseFile(sDatabase);

    ContactForm form(&profile);
    if (!form.openError().isEmpty()) {
        QTextStream(stderr) << "kontakte: " << form.openError() << '\n';
        return 1;
    }
    if (bCheck)
        return check(form);
    form.show();
    return app.exec();
}
