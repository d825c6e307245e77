#pragma once
// SPDX-License-Identifier: MIT
// The login dialog "Benutzeranmeldung": asks for the short name and the
// password when the profile has LoginErforderlich set.  Three wrong entries
// close it as cancelled.

#include <QDialog>
#include <memory>

class TUserLogin;
namespace Ui { class LoginDialog; }

namespace qz {

class LoginDialog : public QDialog
{
    Q_OBJECT
public:
    explicit LoginDialog(const TUserLogin &profile, QWidget *parent = nullptr);
    ~LoginDialog() override;

    static constexpr int MaxAttempts = 3;
    int failedAttempts() const { return m_iFailed; }

private:
    void tryLogin();

    std::unique_ptr<Ui::LoginDialog> m_ui;
    const TUserLogin &m_profile;
    int m_iFailed = 0;
};

enum class LoginResult { NotRequired, LoggedIn, Bypassed, Cancelled };

// Shows the dialog when the profile asks for a login.  With LoginCanByPass,
// "Abbruch" goes on without a login (Bypassed) instead of Cancelled.
LoginResult loginIfRequired(const TUserLogin &profile, QWidget *parent = nullptr);

} // namespace qz
