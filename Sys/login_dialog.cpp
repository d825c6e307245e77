// SPDX-License-Identifier: MIT

#include "Sys/login_dialog.h"

#include "Sys/cprg_UserLogin.h"
#include "Sys/login_check.h"
#include "ui_login_dialog.h"

namespace qz {

// Asks for name and password and turns the outcome into a LoginResult. Each click on the login
// button runs tryLogin, which leaves the decision to loginMatches; accept and reject end the
// exec() that loginIfRequired waits in. The dialog keeps a reference to the profile, which must
// outlive it.
LoginDialog::LoginDialog(const TUserLogin &profile, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::LoginDialog>()), m_profile(profile)
{
    m_ui->setupUi(this);
    m_ui->messageLabel->hide();
    connect(m_ui->loginButton, &QPushButton::clicked, this, &LoginDialog::tryLogin);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

LoginDialog::~LoginDialog() = default;

void LoginDialog::tryLogin()
{
    const bool ok = loginMatches(m_profile, m_ui->kuerzelEdit->text(), m_ui->passwordEdit->text());
    m_ui->passwordEdit->clear();
    if (ok) {
        accept();
        return;
    }
    // The count is raised before the test, so the third wrong entry closes the dialog without
    // showing the message again.
    if (++m_iFailed >= MaxAttempts) {
        reject();
        return;
    }
    m_ui->messageLabel->setText(QStringLiteral("Anmeldung fehlgeschlagen."));
    m_ui->messageLabel->show();
    m_ui->kuerzelEdit->setFocus();
}

LoginResult loginIfRequired(const TUserLogin &profile, QWidget *parent)
{
    if (!profile.LoginErforderlich())
        return LoginResult::NotRequired;
    LoginDialog dialog(profile, parent);
    if (dialog.exec() == QDialog::Accepted)
        return LoginResult::LoggedIn;
    return profile.LoginCanByPass() ? LoginResult::Bypassed : LoginResult::Cancelled;
}

} // namespace qz
