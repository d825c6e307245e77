// SPDX-License-Identifier: MIT
// The login dialog and the check behind it.

#include "Sys/cprg_UserLogin.h"
#include "Sys/login_check.h"
#include "Sys/login_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "tests/common/qt_gtest_printers.h"

#include <gtest/gtest.h>

namespace {

// gtest builds a new fixture for every case, so a case may change flags or the user without
// putting them back.
class LoginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.SetUser(QStringLiteral("MM"));
        profile.SetPassword(QStringLiteral("Geheim1"));
        profile.SetPasswordErforderlich(true);
        profile.SetLoginErforderlich(true);
    }
    TUserLogin profile;
};

TEST_F(LoginTest, CheckComparesShortNameAndPassword)
{
    struct Case { const char *kuerzel; const char *password; bool required; bool ok; };
    // The short name is compared without outer blanks or letter case (" mm " matches "MM"), the
    // password exactly. When no password is required an empty one passes, but the short name must
    // still match.
    const Case cases[] = {
        {"MM", "Geheim1", true, true},
        {" mm ", "Geheim1", true, true},
        {"MM", "geheim1", true, false},
        {"MM", "Geheim", true, false},
        {"MM", "", true, false},
        {"XY", "Geheim1", true, false},
        {"", "Geheim1", true, false},
        {"MM", "", false, true},
        {"XY", "", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kuerzel) + "/" + c.password);
        profile.SetPasswordErforderlich(c.required);
        EXPECT_EQ(qz::loginMatches(profile, QString::fromUtf8(c.kuerzel), QString::fromUtf8(c.password)), c.ok);
    }
    // A profile without a short name matches nobody, even with the right password; otherwise a
    // blank name field would be enough to log in.
    profile.SetUser(QString());
    EXPECT_FALSE(qz::loginMatches(profile, QString(), QStringLiteral("Geheim1")));
}

// The unequal pairs are a text that is a prefix of the other, which a comparison over the shorter
// length would miss, and one that differs only in its last character.
TEST(ConstantTimeEquals, ComparesWholeTexts)
{
    EXPECT_TRUE(qz::constantTimeEquals(QString(), QString()));
    EXPECT_TRUE(qz::constantTimeEquals(QStringLiteral("äöü€"), QStringLiteral("äöü€")));
    EXPECT_FALSE(qz::constantTimeEquals(QStringLiteral("abc"), QStringLiteral("abcd")));
    EXPECT_FALSE(qz::constantTimeEquals(QStringLiteral("abc"), QStringLiteral("abd")));
}

TEST_F(LoginTest, FormHasTheCaptionsAndAHiddenPassword)
{
    qz::LoginDialog dialog(profile);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Benutzeranmeldung"));
    QStringList labels;
    for (QLabel *label : dialog.findChildren<QLabel *>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Anmelde-Kürzel : ")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Kennwort : ")));
    QStringList buttons;
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        buttons << button->text();
    // Compares the whole list, so an additional button or another order fails as well.
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("&Anmelden"), QStringLiteral("Abbruch")}));
    auto *password = dialog.findChild<QLineEdit *>(QStringLiteral("passwordEdit"));
    ASSERT_TRUE(password);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
}

TEST_F(LoginTest, RightEntriesAccept)
{
    qz::LoginDialog dialog(profile);
    dialog.show();
    QTest::keyClicks(dialog.findChild<QLineEdit *>(QStringLiteral("kuerzelEdit")), QStringLiteral("mm"));
    QTest::keyClicks(dialog.findChild<QLineEdit *>(QStringLiteral("passwordEdit")), QStringLiteral("Geheim1"));
    // The click is delivered synchronously, so the result can be read right after it without
    // running an event loop.
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("loginButton")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(LoginTest, WrongEntriesWarnAndCloseAfterThreeTries)
{
    qz::LoginDialog dialog(profile);
    dialog.show();
    auto *kuerzel = dialog.findChild<QLineEdit *>(QStringLiteral("kuerzelEdit"));
    auto *password = dialog.findChild<QLineEdit *>(QStringLiteral("passwordEdit"));
    auto *login = dialog.findChild<QPushButton *>(QStringLiteral("loginButton"));
    auto *message = dialog.findChild<QLabel *>(QStringLiteral("messageLabel"));
    QTest::keyClicks(kuerzel, QStringLiteral("MM"));
    QTest::keyClicks(password, QStringLiteral("falsch"));
    QTest::mouseClick(login, Qt::LeftButton);
    // A first failure keeps the dialog open, empties only the password field and shows a message
    // that reveals nothing of the stored password.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(password->text().isEmpty());
    EXPECT_EQ(message->text(), QStringLiteral("Anmeldung fehlgeschlagen."));
    EXPECT_FALSE(message->text().contains(QStringLiteral("Geheim")));
    // The password field is empty by now, so these two clicks fail on an empty password and bring
    // the count from one to three.
    QTest::mouseClick(login, Qt::LeftButton);
    QTest::mouseClick(login, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.failedAttempts(), 3);
}

TEST_F(LoginTest, LoginIfRequired)
{
    profile.SetLoginErforderlich(false);
    EXPECT_EQ(qz::loginIfRequired(profile), qz::LoginResult::NotRequired);

    profile.SetLoginErforderlich(true);
    // loginIfRequired blocks while its dialog is open, so the click has to be queued beforehand;
    // the zero timer fires once the dialog's event loop runs. The captured pointer refers to a
    // string literal and stays valid until then.
    auto clickWhenShown = [](const char *button) {
        QTimer::singleShot(0, [button] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<qz::LoginDialog *>(w); d && d->isVisible())
                    QTest::mouseClick(d->findChild<QPushButton *>(QString::fromLatin1(button)), Qt::LeftButton);
        });
    };
    clickWhenShown("cancelButton");
    EXPECT_EQ(qz::loginIfRequired(profile), qz::LoginResult::Cancelled);
    // The same click on Abbruch now counts as Bypassed, because the profile allows the login to be
    // passed over.
    profile.SetLoginCanByPass(true);
    clickWhenShown("cancelButton");
    EXPECT_EQ(qz::loginIfRequired(profile), qz::LoginResult::Bypassed);
}

} // namespace
