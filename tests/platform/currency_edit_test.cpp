// SPDX-License-Identifier: MIT
// The currency editor: value, display and edit text, reading typed text.

#include "platform/widgets/currency_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace {

// Two sections split by a semicolon, the first for zero and positive amounts, the second for
// negative ones. The comma asks for grouping and the dot marks the decimals; the locale supplies
// the real characters, so 2182 shows as "2.182,00 €" in German and "2,182.00 €" in English.
const QString kEuro = QStringLiteral(",0.00 €;-,0.00 €");

TEST(CurrencyEdit, DisplayUnderGermanAndEnglishLocales)
{
    // The last case has three decimals: the display rounds 1234567.891 to two, while value() must
    // still return all three.
    const struct {
        double value;
        const char *german;
        const char *english;
    } cases[] = {
        {2182, "2.182,00 €", "2,182.00 €"},
        {-1234.5, "-1.234,50 €", "-1,234.50 €"},
        {0, "0,00 €", "0.00 €"},
        {1234567.891, "1.234.567,89 €", "1,234,567.89 €"},
    };
    qz::CurrencyEdit german;
    german.setLocale(QLocale(QLocale::German, QLocale::Germany));
    german.setDisplayFormat(kEuro);
    qz::CurrencyEdit english;
    english.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    english.setDisplayFormat(kEuro);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        german.setValue(c.value);
        english.setValue(c.value);
        // The qualified call reads the text the line edit really shows, whatever the derived class
        // offers beside it.
        EXPECT_EQ(german.QLineEdit::text(), QString::fromUtf8(c.german));
        EXPECT_EQ(english.QLineEdit::text(), QString::fromUtf8(c.english));
        EXPECT_DOUBLE_EQ(german.value(), c.value);   // the display rounds, the value does not
    }
}

TEST(CurrencyEdit, UserLocaleIsGermanUnderC)
{
    // The suites run with LANG=C.UTF-8: numbers then show in German.
    if (QLocale::system().language() != QLocale::C)
        GTEST_SKIP() << "system locale is not C";
    // No locale is set here, so the editor has to arrive at German by itself.
    qz::CurrencyEdit edit;
    edit.setDisplayFormat(kEuro);
    edit.setValue(2182);
    EXPECT_EQ(edit.displayText(), "2.182,00 €");
    // Without a display format the editor falls back to the locale's own currency form.
    edit.setDisplayFormat(QString());
    QString currency = edit.displayText();   // the locale's currency form
    // The locale's form may put a no-break space before the euro sign, which would fail against
    // the ordinary space in the expected text.
    currency.replace(QChar::Nbsp, QLatin1Char(' '));
    EXPECT_EQ(currency, "2.182,00 €");
}

TEST(CurrencyEdit, ReadsPlainAndLocaleText)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    // Under the German locale both "2182,5" and "2182.5" are read as 2182.5, so this reader also
    // takes the plain notation with a dot. parseTypedNumber() is stricter and refuses "12.5" in
    // German. The value column is ignored where isNumber is false.
    const struct {
        const char *text;
        bool isNumber;
        double value;
    } cases[] = {
        {"2182", true, 2182},   {"2182,5", true, 2182.5}, {"2182.5", true, 2182.5},
        {"2.182,50 €", true, 2182.5}, {"-1,5", true, -1.5}, {"", false, 0},
        {"  ", false, 0},       {"abc", false, 0},        {"12a", false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<double> value = qz::CurrencyEdit::parseNumber(QString::fromUtf8(c.text), german);
        EXPECT_EQ(value.has_value(), c.isNumber);
        if (value) {
            EXPECT_DOUBLE_EQ(*value, c.value);
        }
    }
}

TEST(CurrencyEdit, EditTextKeepsFullPrecision)
{
    qz::CurrencyEdit edit;
    edit.setLocale(QLocale(QLocale::German, QLocale::Germany));
    // Five decimals, more than a currency display shows, so an edit text built from a rounded
    // amount would be noticed.
    edit.setValue(100.00001);
    EXPECT_EQ(edit.editText(), "100,00001");
    // Feeding the edit text back stands for entering and leaving the field unchanged, which must
    // not alter the amount.
    edit.setEditText(edit.editText());
    EXPECT_DOUBLE_EQ(edit.value(), 100.00001);
    // Clearing the text leaves a value of 0.0, so isEmpty() is what tells a cleared field from an
    // entered zero.
    edit.setEditText(QString());
    EXPECT_TRUE(edit.isEmpty());
    EXPECT_EQ(edit.value(), 0.0);
    EXPECT_EQ(edit.QLineEdit::text(), QString());
}

// The text to edit is the amount in plain digits, as a user types it: an
// amount with trailing zeros is no "1E+05" when the field is entered again.
TEST(CurrencyEdit, EditTextIsPlainDigits)
{
    // Plain digits have their bounds: 0.0001 is written out, while 1.23456e+40 and 1e-7 keep an
    // exponent, in German notation with a comma.
    const struct {
        double value;
        const char *text;
    } cases[] = {
        {100000, "100000"}, {25564594, "25564594"}, {123456789012345, "123456789012345"}, {-30000, "-30000"},
        {2182.5, "2182,5"}, {0.0001, "0,0001"}, {0, "0"}, {1.23456e+40, "1,23456E+40"}, {1e-7, "1E-07"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        qz::CurrencyEdit edit;
        edit.setLocale(QLocale(QLocale::German, QLocale::Germany));
        edit.setValue(c.value);
        EXPECT_EQ(edit.editText(), QString::fromUtf8(c.text));
        edit.setEditText(edit.editText());
        // Compared exactly and not within a tolerance, since the edit text has to carry enough
        // digits to give back the same double.
        EXPECT_EQ(edit.value(), c.value);
    }
}

// A window with a German euro editor that holds 5 and a line edit below it
// to move the focus to.
struct TypingWindow {
    TypingWindow()
    {
        // There is no layout, so the second field is moved down to keep it from covering the
        // first.
        other->move(0, 40);
        edit->setLocale(QLocale(QLocale::German, QLocale::Germany));
        edit->setDisplayFormat(kEuro);
        edit->setValue(5);
    }

    // Shows the window and waits until it is active.
    bool showActive()
    {
        // Focus changes take effect only in an active window, and the editor switches between
        // display and edit text on them; tests that move the focus therefore assert this result
        // first.
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    // Has to be declared before the two fields, as members are initialized in order and both take
    // it as their parent. The parent also deletes them.
    QWidget window;
    qz::CurrencyEdit *edit = new qz::CurrencyEdit(&window);
    QLineEdit *other = new QLineEdit(&window);
};

TEST(CurrencyEdit, TypingShowsPlainNumberThenDisplay)
{
    TypingWindow w;
    ASSERT_TRUE(w.showActive());
    qz::CurrencyEdit *edit = w.edit;
    QLineEdit *other = w.other;
    int changes = 0;
    QObject::connect(edit, &qz::CurrencyEdit::valueChanged, [&] { ++changes; });
    edit->setFocus();
    QApplication::processEvents();
    // On focus the display "5,00 €" gives way to the plain edit text.
    EXPECT_EQ(edit->QLineEdit::text(), "5");
    // The typed keys replace the 5 that was there: the result is 1234.5 and not 51234.5.
    QTest::keyClicks(edit, "1234,5");
    EXPECT_DOUBLE_EQ(edit->value(), 1234.5);
    // The signal may come for every key typed, so the exact number is left open.
    EXPECT_GT(changes, 0);
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(edit->QLineEdit::text(), "1.234,50 €");
}

TEST(CurrencyEdit, TypedTextThatIsNoNumberIsKeptUntilMended)
{
    TypingWindow w;
    ASSERT_TRUE(w.showActive());
    qz::CurrencyEdit *edit = w.edit;
    QLineEdit *other = w.other;
    edit->setFocus();
    QApplication::processEvents();
    // Selects the whole text so that the next key replaces the 5.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, "1234,5x");   // the x is kept, not dropped
    // While the text is no number the editor reports itself as empty with value 0, the same as a
    // cleared field. Code that stores the amount has to ask hasInvalidText() to tell the two
    // apart, or it would lose what the user typed.
    EXPECT_TRUE(edit->hasInvalidText());
    EXPECT_TRUE(edit->isEmpty());
    EXPECT_EQ(edit->value(), 0.0);
    EXPECT_EQ(edit->editText(), "1234,5x");
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(edit->QLineEdit::text(), "1234,5x");   // not turned into another number
    edit->setFocus();
    QApplication::processEvents();
    // Moves the cursor behind the x so that Backspace removes it; the remaining "1234,5" is a
    // number again.
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_FALSE(edit->hasInvalidText());
    EXPECT_DOUBLE_EQ(edit->value(), 1234.5);
    // Makes the text invalid once more, so that the following setValue() has something to replace.
    QTest::keyClicks(edit, "y");
    edit->setValue(7);   // a value written by the program replaces the text
    EXPECT_FALSE(edit->hasInvalidText());
    EXPECT_EQ(edit->editText(), "7");
}

TEST(CurrencyEdit, ReadsTypedTextAsTheLocaleWritesNumbers)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The marker is compared with the expected values, so no case may use -999 as a real amount.
    constexpr double kNo = -999;   // no number in that locale
    // A group separator counts only before exactly three digits: "30.000" is 30000 in German and
    // 30 in English, while "1.2345" is no number in German. "100,000" turns the same way, 100 in
    // German and 100000 in English.
    const struct {
        const char *text;
        double german;
        double english;
    } cases[] = {
        {"30.000", 30000, 30},      {"100.000", 100000, 100}, {"100000", 100000, 100000},
        {"1.000,50", 1000.5, kNo},  {"1.234,56", 1234.56, kNo}, {"12,5", 12.5, kNo},
        {"12.5", kNo, 12.5},        {"-1.234", -1234, -1.234}, {"1e3", 1000, 1000},
        {"1.23,4", kNo, kNo},       {"abc", kNo, kNo},        {"", kNo, kNo},
        {"  7 ", 7, 7},             {"100,000", 100, 100000}, {"1.234.567,8", 1234567.8, kNo},
        {"1,234,567.8", kNo, 1234567.8}, {"12,5,0", kNo, kNo}, {",5", 0.5, kNo},
        {"1.2345", kNo, 1.2345},    {"2.500 €", 2500, 2.5},   {"+3", 3, 3},
        {"-", kNo, kNo},            {"1e", kNo, kNo},         {"1.", kNo, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Runs each text through both locales, pairing each locale with its own column of the
        // table.
        for (const auto &[locale, expected] : {std::pair{german, c.german}, std::pair{english, c.english}}) {
            SCOPED_TRACE(locale.name().toStdString());
            const std::optional<double> value = qz::CurrencyEdit::parseTypedNumber(QString::fromUtf8(c.text), locale);
            EXPECT_EQ(value.has_value(), expected != kNo);
            if (value && expected != kNo) {
                EXPECT_DOUBLE_EQ(*value, expected);
            }
        }
    }
}

TEST(CurrencyEdit, LimitsOnlyWhenMinimumBelowMaximum)
{
    qz::CurrencyEdit edit;
    // A minimum that is not below the maximum means no limits, so 0 and 0 let -5e9 through.
    edit.setLimits(0, 0);
    edit.setValue(-5e9);
    EXPECT_EQ(edit.value(), -5e9);
    // With 10 below 20 the limits apply, and setValue() moves an amount outside them to the nearer
    // bound instead of refusing it: 25 becomes 20 and 1 becomes 10.
    edit.setLimits(10, 20);
    edit.setValue(25);
    EXPECT_EQ(edit.value(), 20);
    edit.setValue(1);
    EXPECT_EQ(edit.value(), 10);
}

} // namespace
