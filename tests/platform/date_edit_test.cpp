// SPDX-License-Identifier: MIT
// The date, time and spin editors of the control kit.

#include "platform/widgets/date_edit.h"
#include "platform/widgets/spin_edit.h"
#include "platform/widgets/time_edit.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Checks what the three editors make of typed text and what they show for a value set by code.
// Parsing is tested without a widget, by running tables of text and expected result through the
// static parse functions. The other tests build an editor, set a value or fire a calendar signal,
// and read the text back. An invalid QDate or QTime stands for "no value" in both directions:
// unreadable text gives one, and setting one empties the editor.
TEST(DateEdit, ReadsDayMonthYear)
{
    // Two-digit years fall in either century: 12 gives 2012 and 85 gives 1985. Without dots, eight
    // digits are read as day, month and full year and six with a short year, while seven are
    // refused. A day the month lacks, such as 29.02.2013, gives no date instead of rolling over
    // into March.
    const struct {
        const char *text;
        QDate expected;
    } cases[] = {
        {"24.12.2012", QDate(2012, 12, 24)}, {"1.2.2013", QDate(2013, 2, 1)}, {" 24.12.2012 ", QDate(2012, 12, 24)},
        {"24.12.12", QDate(2012, 12, 24)},   {"24.12.85", QDate(1985, 12, 24)}, {"", QDate()},
        {".  .", QDate()},                   {"32.12.2012", QDate()},           {"2012-12-24", QDate()},
        {"24122012", QDate(2012, 12, 24)},   {"241285", QDate(1985, 12, 24)},   {"31.02.1964", QDate()},
        {"29.02.2013", QDate()},             {"1.13.2012", QDate()},            {"1.1.1899", QDate(1899, 1, 1)},
        {"2412201", QDate()},                {"1..2012", QDate()},              {"0.1.2012", QDate()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(qz::DateEdit::parseDate(c.text), c.expected);
    }
}

TEST(DateEdit, WritesOneFormatAndPicksFromTheCalendar)
{
    qz::DateEdit edit;
    edit.setDate(QDate(2013, 3, 4));
    EXPECT_EQ(edit.text(), "04.03.2013");
    edit.setDate(QDate());
    EXPECT_EQ(edit.text(), QString());
    EXPECT_EQ(edit.calendar()->verticalHeaderFormat(), QCalendarWidget::ISOWeekNumbers);
    // Emitting the signal stands in for a mouse click, so the calendar need not be on screen.
    emit edit.calendar()->clicked(QDate(2020, 2, 29));
    EXPECT_EQ(edit.text(), "29.02.2020");
    edit.setReadOnly(true);
    EXPECT_TRUE(edit.lineEdit()->isReadOnly());
}

// Under a C/POSIX locale the calendar names months and days in German, as
// the program writes its numbers; a locale the program chose stays.
TEST(DateEdit, CalendarSpeaksTheProgramsLanguage)
{
    // A default-constructed QLocale holds the current default. setDefault acts on the whole
    // process, so the saved one is put back for the tests that follow.
    const QLocale saved;
    const struct {
        QLocale locale;
        const char *march;
    } cases[] = {{QLocale::c(), "März"}, {QLocale(QLocale::English, QLocale::UnitedStates), "March"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.march);
        QLocale::setDefault(c.locale);
        qz::DateEdit edit;
        edit.setDate(QDate(2013, 3, 4));
        edit.showCalendar();
        QCalendarWidget *calendar = edit.calendar();
        EXPECT_EQ(calendar->locale().monthName(3), QString::fromUtf8(c.march));
        // Qt gives the month button of its navigation bar this object name. Its text is checked as
        // well, because the header has to follow the locale and not only the calendar's own
        // property.
        auto *month = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
        ASSERT_NE(month, nullptr);
        EXPECT_EQ(month->text(), QString::fromUtf8(c.march));
        edit.closeCalendar();
    }
    QLocale::setDefault(saved);
}

TEST(TimeEdit, ReadsTimesAndTheirShortForms)
{
    // Wrong and empty input both parse to an invalid QTime, so the second column tells them apart:
    // "25:99" is wrong, while separators and blanks alone count as empty. Four digits mean hours
    // and minutes, six add seconds, and three are refused.
    const struct {
        const char *text;
        QTime expected;   // invalid: no time
        bool empty;       // no time at all (not a wrong one)
    } cases[] = {
        {"08:30:15", QTime(8, 30, 15), false}, {"8:30", QTime(8, 30), false},   {"8", QTime(8, 0), false},
        {"0830", QTime(8, 30), false},         {"083015", QTime(8, 30, 15), false}, {" 8: 5", QTime(8, 5), false},
        {"23:59:59", QTime(23, 59, 59), false}, {"00:00:00", QTime(0, 0), false},
        {"25:99", QTime(), false},             {"24:00", QTime(), false},        {"12:60", QTime(), false},
        {"12:00:60", QTime(), false},          {"123", QTime(), false},          {"1:2:3:4", QTime(), false},
        {"123:4", QTime(), false},             {"", QTime(), true},              {":  :", QTime(), true},
        {":", QTime(), true},                  {"  ", QTime(), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(qz::TimeEdit::parseTime(c.text), c.expected);
        EXPECT_EQ(qz::TimeEdit::isEmptyTime(c.text), c.empty);
    }
}

TEST(TimeEdit, WritesHoursMinutesSeconds)
{
    qz::TimeEdit edit;
    edit.setTime(QTime(8, 5, 0));
    EXPECT_EQ(edit.text(), "08:05:00");
    edit.setTime(QTime());
    EXPECT_EQ(edit.text(), QString());
}

TEST(SpinEdit, KeepsItsTextWhenShown)
{
    QWidget window;
    auto *spin = new qz::SpinEdit(&window);
    spin->setEditText("12a");
    window.show();
    // Text that is no number has to survive the first show, without being replaced by the current
    // value.
    EXPECT_EQ(spin->editText(), "12a");
    spin->setEditText("42");
    EXPECT_EQ(spin->value(), 42);
    EXPECT_EQ(spin->editText(), "42");
    spin->setEditText(QString());
    EXPECT_EQ(spin->editText(), QString());
    // Equal limits of 0 and 0 mean "no limits", so the minimum drops to the smallest int; 1 and 6
    // are then taken as a real range.
    spin->setLimits(0, 0);
    EXPECT_EQ(spin->minimum(), std::numeric_limits<int>::min());
    spin->setLimits(1, 6);
    EXPECT_EQ(spin->maximum(), 6);
}

} // namespace
