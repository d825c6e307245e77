// SPDX-License-Identifier: MIT
// The setting-up of the programs with windows: Qt's own texts in German, the
// program's German as Qt's default under C/POSIX, and Return and Enter on a
// focused push button.

#include "platform/widgets/application_setup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include <memory>

namespace {

// Installs Qt's translations for a locale for the scope of a test.
class ScopedQtTranslations {
public:
    // installQtTranslations() hands over the translators it installed, and this object removes and
    // deletes them. Without that the German texts would leak into later tests, since translators
    // belong to the whole application.
    explicit ScopedQtTranslations(const QLocale &locale) : m_translators(qz::installQtTranslations(locale)) {}
    ~ScopedQtTranslations()
    {
        for (QTranslator *translator : m_translators) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
    const QList<QTranslator *> &translators() const { return m_translators; }

private:
    QList<QTranslator *> m_translators;
};

TEST(QtTexts, MessageBoxButtonsAndContextMenuAreGerman)
{
    // The object has to live until the end of the test, because the message box and the menu look
    // up their texts when they are created.
    const ScopedQtTranslations german(QLocale(QLocale::German, QLocale::Germany));
    // A missing translation package stops the test here with its reason, instead of a row of
    // failing text comparisons.
    ASSERT_FALSE(german.translators().isEmpty()) << "Qt's German translations (qt6-translations-l10n) are missing";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Ja");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&No"), "&Nein");

    // The box is not shown; its standard buttons have their texts as soon as it is constructed.
    QMessageBox box(QMessageBox::Question, "Frage", "Wirklich?", QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), "&Ja");
    EXPECT_EQ(box.button(QMessageBox::No)->text(), "&Nein");

    QLineEdit edit;
    // createStandardContextMenu() leaves the menu to the caller, so the unique_ptr has to delete
    // it.
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    // Qt puts the shortcut after a tab in the action's text, so "Text\tShortcut" is cut to "Text";
    // the ampersand of the mnemonic stays in.
    for (const QAction *action : menu->actions())
        texts << action->text().section(QLatin1Char('\t'), 0, 0);   // without the shortcut
    EXPECT_TRUE(texts.contains("&Rückgängig")) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains("Alles auswählen")) << texts.join(" | ").toStdString();
}

TEST(QtTexts, EnglishNeedsNoTranslation)
{
    // The list of translators is not checked, since Qt's source texts are English already and it
    // may be empty; what counts is that the button text is unchanged.
    const ScopedQtTranslations english(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Yes");
}

TEST(ProgramLocale, GermanBecomesQtsDefaultUnderACLocale)
{
    if (QLocale::system().language() != QLocale::C)
        GTEST_SKIP() << "runs under LANG=C (as ctest runs it)";
    // A default-constructed QLocale is a copy of the current default. The default holds for the
    // whole process, so it is put back at the end for the tests that follow.
    const QLocale saved;
    qz::useProgramLocale();
    EXPECT_EQ(QLocale().language(), QLocale::German);
    // Months count from 1, so 3 is March; the German name shows that the locale's data is in use
    // and not just its language code.
    EXPECT_EQ(QLocale().monthName(3), "März");
    QLocale::setDefault(saved);
}

TEST(ProgramLocale, AChosenLocaleStays)
{
    const QLocale saved;
    // A default other than C, set before the call, counts as a choice that useProgramLocale() must
    // respect.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    qz::useProgramLocale();
    EXPECT_EQ(QLocale().language(), QLocale::English);
    QLocale::setDefault(saved);
}

// Counts the clicks of each button of a window.
struct ButtonWindow {
    // Fills a window with two usable buttons and a disabled one. The window owns the buttons, but
    // the click handlers write to this object's map through the captured this, so it must neither
    // be copied nor go away while clicks can still come.
    explicit ButtonWindow(QWidget *window)
    {
        auto *layout = new QHBoxLayout(window);
        // Iterates over the addresses of the members, so that the loop can store the new buttons
        // in them.
        for (QPushButton **button : {&first, &second, &off}) {
            *button = new QPushButton(window);
            layout->addWidget(*button);
        }
        first->setText("&Rückgängig");
        second->setText("Schließen");
        off->setText("Gesperrt");
        off->setEnabled(false);
        // A button that has not been clicked has no entry in the map; the first click creates it
        // with 0 and counts it up, and value() reads a missing one as 0.
        for (QPushButton *button : {first, second, off})
            QObject::connect(button, &QPushButton::clicked, window, [this, button] { ++clicks[button]; });
    }
    QPushButton *first = nullptr;
    QPushButton *second = nullptr;
    QPushButton *off = nullptr;
    QHash<QPushButton *, int> clicks;
};

TEST(ButtonReturnKeys, ReturnAndEnterPressTheFocusedButtonOfAnyWindowOnce)
{
    // Both calls must return the same thing. A second handler in the application could press a
    // button twice for one key.
    EXPECT_EQ(qz::installButtonReturnKeys(), qz::installButtonReturnKeys()) << "installed once";
    const struct {
        const char *window;
        bool dialog;
    } windows[] = {{"plain window", false}, {"dialog", true}};
    for (const auto &w : windows) {
        SCOPED_TRACE(w.window);
        // QDialog handles Return itself while a plain QWidget does not, so the dialog run shows
        // that the two ways do not add up to two clicks.
        std::unique_ptr<QWidget> window(w.dialog ? new QDialog : new QWidget);
        ButtonWindow buttons(window.get());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // A widget has the keyboard focus only in the active window. The result of the wait is
        // ignored because the hasFocus() assertion below decides.
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window.get());
        // Return is the main key; Enter is the one on the number pad and arrives with the keypad
        // modifier, which must not count as a modifier that blocks the press.
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        } keys[] = {{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}};
        // Goes up once per key, as the inner loop presses each of the two buttons once with it:
        // after Return both stand at 1, after Enter at 2.
        int expected = 0;
        for (const auto &k : keys) {
            for (QPushButton *button : {buttons.first, buttons.second}) {
                SCOPED_TRACE(button->text().toStdString() + " key " + std::to_string(int(k.key)));
                button->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                ASSERT_TRUE(button->hasFocus());
                const int before = buttons.clicks.value(button);
                QTest::keyClick(button, k.key, k.modifiers);
                EXPECT_EQ(buttons.clicks.value(button), before + 1);
            }
            ++expected;
        }
        EXPECT_EQ(buttons.clicks.value(buttons.first), expected);
        EXPECT_EQ(buttons.clicks.value(buttons.second), expected);
        // A key to a disabled button presses nothing; outside dialogs (whose
        // buttons take Return with any modifier) neither does Ctrl+Return.
        if (!w.dialog)
            QTest::keyClick(buttons.first, Qt::Key_Return, Qt::ControlModifier);
        // The event goes straight to the disabled button, which could not take the focus.
        QTest::keyClick(buttons.off, Qt::Key_Return);
        EXPECT_EQ(buttons.clicks.value(buttons.first), expected);
        EXPECT_EQ(buttons.clicks.value(buttons.off), 0);
    }
}

TEST(SetUpApplication, NamesTheProgram)
{
    // The application name is global to the process, so it is saved and set back for later tests.
    const QString saved = QCoreApplication::applicationName();
    qz::setUpApplication(*qApp, QStringLiteral("hoai-tabellen"));
    EXPECT_EQ(QCoreApplication::applicationName(), "hoai-tabellen");
    QCoreApplication::setApplicationName(saved);
}

} // namespace

namespace {

// Alt+letter without a mnemonic types nothing into a text field, Alt+letter
// of a caption's mnemonic still reaches its field, and the characters AltGr
// gives on a German keyboard are typed.
TEST(AltLettersTypeNothing, NoLetterReachesTheFieldButMnemonicsAndAltGrCharactersWork)
{
    // As with the Return keys, a repeated installation has to give back the existing one.
    EXPECT_EQ(qz::installAltLettersTypeNothing(), qz::installAltLettersTypeNothing()) << "installed once";
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *caption = new QLabel(QStringLiteral("&Name"), &window);
    auto *name = new QLineEdit(&window);
    auto *other = new QLineEdit(&window);
    // The buddy is what the mnemonic of the caption leads to: Alt+N moves the focus to this field.
    caption->setBuddy(name);
    layout->addWidget(caption);
    layout->addWidget(name);
    layout->addWidget(other);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window);
    other->setFocus();

    // The character µ and @ carry the same Alt modifier as b, 7 and ä and yet must be typed, so
    // the modifier alone cannot decide; the character has to be looked at too. The last row shows
    // that plain typing still works.
    const struct {
        Qt::Key key;
        const char *text;
        Qt::KeyboardModifiers modifiers;
        const char *typed;   // what the field holds afterwards
    } keys[] = {
        {Qt::Key_B, "b", Qt::AltModifier, ""},
        {Qt::Key_B, "B", Qt::AltModifier | Qt::ShiftModifier, ""},
        {Qt::Key_7, "7", Qt::AltModifier, ""},
        {Qt::Key_Adiaeresis, "ä", Qt::AltModifier, ""},
        {Qt::Key_mu, "µ", Qt::AltModifier, "µ"},
        {Qt::Key_At, "@", Qt::AltModifier, "@"},
        {Qt::Key_B, "b", Qt::NoModifier, "b"},
    };
    for (const auto &k : keys) {
        SCOPED_TRACE(k.text);
        // Each case starts from an empty field, so what it holds afterwards comes from one key.
        other->clear();
        // Key and text are passed separately, so the field gets exactly the character a keyboard
        // layout would deliver, such as "ä" in UTF-8.
        QTest::sendKeyEvent(QTest::Click, other, k.key, QString::fromUtf8(k.text), k.modifiers);
        EXPECT_EQ(other->text().toStdString(), k.typed);
    }
    // The field still holds the "b" of the last case. Alt+N must move the focus without leaving an
    // "n" in either field.
    QTest::keyClick(other, Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(name->hasFocus()) << "the caption's mnemonic still works";
    EXPECT_EQ(name->text().toStdString(), "");
    EXPECT_EQ(other->text().toStdString(), "b");
}

} // namespace
