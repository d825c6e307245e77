// SPDX-License-Identifier: MIT
// Tqzm_EDD_, the date field with its optional time part.

#include "controls_test_support.h"
#include "tests/common/qt_gtest_printers.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QToolButton>
#include <memory>

namespace {

class DateField : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<QWidget>();
        form->resize(400, 60);
        control = new Tqzm_EDD_(form.get());
        control->resize(300, 21);
    }
    void setParts(const QString &date, const QString &time)
    {
        control->DateEditor()->setText(date);
        control->TimeEditor()->setText(time);
    }
    QString dateText() const { return control->DateEditor()->text(); }
    QString timeText() const { return control->TimeEditor()->text(); }

    std::unique_ptr<QWidget> form;
    Tqzm_EDD_ *control = nullptr;
};

TEST_F(DateField, ValueTextFromBothParts)
{
    const struct {
        const char *name;
        int width2;
        const char *date;
        const char *time;
        const char *expected;
    } cases[] = {
        {"date only", 0, "24.12.2012", "", "20121224000000"},
        {"date only, time ignored", 0, "24.12.2012", "08:30", "20121224000000"},
        {"date only, empty", 0, "", "", ""},
        {"date only, before 1900", 0, "31.12.1899", "", ""},
        {"date only, no date", 0, "32.13.2012", "", ""},
        {"with time", 80, "24.12.2012", "14:30:05", "20121224143005"},
        {"with time, no time", 80, "24.12.2012", "", "20121224000000"},
        {"time without date", 80, "", "08:30", "18991230083000"},
        // A date before 1900 is text the field cannot take: no value at all,
        // not the time alone (that would read as today's date).
        {"time before 1900", 80, "01.01.1899", "08:30", ""},
        {"time beside the bare date mask", 80, ".  .", "08:30", "18991230083000"},
        {"both empty", 80, "", "", "18991230000000"},
        {"blank time mask", 80, "24.12.2012", ":  :", "20121224000000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        control->SetQzmFieldWidth2(c.width2);
        setParts(c.date, c.time);
        EXPECT_EQ(control->GetQzmText(), QString(c.expected));
    }
}

TEST_F(DateField, TimeWithoutDateIsTodayAtThatTime)
{
    setParts("", "08:30");
    EXPECT_DOUBLE_EQ(control->QzmValue(), TodayDate() + 8.5 / 24.0);
}

TEST_F(DateField, TimePartFollowsFieldWidth2NotThePixelWidth)
{
    EXPECT_EQ(control->GetQzmFieldWidth2(), 80);
    EXPECT_TRUE(control->HasTimePart());
    EXPECT_FALSE(control->TimeEditor()->isHidden());
    EXPECT_EQ(control->TimeEditor()->geometry().width(), 80);
    EXPECT_EQ(control->DateEditor()->geometry(), QRect(100, 0, 120, 21));
    control->SetQzmFieldWidth2(0);
    EXPECT_FALSE(control->HasTimePart());
    EXPECT_TRUE(control->TimeEditor()->isHidden());
    EXPECT_EQ(control->DateEditor()->geometry(), QRect(100, 0, 200, 21));
    // A time part that has no pixels yet (before layout) still holds a time.
    Tqzm_EDD_ unlaidOut;
    unlaidOut.resize(0, 0);
    unlaidOut.SetQzmText("20121027143000");
    EXPECT_EQ(unlaidOut.GetQzmText(), "20121027143000");
}

TEST_F(DateField, TwoEmptyDatesAreNoChange)
{
    control->SetQzmFieldWidth2(0);
    control->SetQzmText(QString());
    EXPECT_EQ(control->GetQzmText(), QString());
    control->SetQzmValueOrg(0);
    EXPECT_FALSE(control->QzmModified());

    control->SetQzmFieldWidth2(80);
    setParts("", "");
    EXPECT_EQ(control->GetQzmText(), "18991230000000");
    EXPECT_FALSE(control->QzmModified());
}

TEST_F(DateField, FirstWriteFixesTheReference)
{
    control->SetQzmEditMode(true);
    control->SetQzmText("20121224000000");
    EXPECT_EQ(dateText(), "24.12.2012");
    EXPECT_FALSE(control->QzmModified());
    control->SetQzmText("20130101000000");
    EXPECT_TRUE(control->QzmModified());
    EXPECT_DOUBLE_EQ(control->QzmValueOrg(), TimestampToDateTime("20121224000000"));
}

// A cleared date with a time part reads "18991230000000"; as an SQL literal
// that must be NULL, not an empty date literal.
TEST_F(DateField, ClearedDateIsNull)
{
    control->SetQzmText("20121224143000");
    control->SetQzmEditMode(true);
    qztest::typeInto(control->DateEditor()->lineEdit(), QString());
    qztest::typeInto(control->TimeEditor(), QString());
    EXPECT_EQ(control->GetQzmText(), "18991230000000");
    EXPECT_TRUE(control->QzmModified());
    EXPECT_EQ(qztest::mySqlText(control), "NULL");
    control->SetQzmFieldWidth2(0);
    EXPECT_EQ(control->GetQzmText(), QString());
    EXPECT_EQ(qztest::mySqlText(control), "NULL");
}

TEST_F(DateField, SqlLiteralThroughTheManager)
{
    qztest::FakeManager manager(form.get());
    control->SetQZM(&manager);
    control->SetQzmText("20121027143000");
    EXPECT_EQ(control->QzmTextSQL(), "D<20121027143000>");
}

// Undo of a time-only reference value must not put today's date in.
TEST_F(DateField, UndoOfATimeOnlyReference)
{
    setParts("", "08:30:00");
    control->SetQzmEditMode(true);
    control->QzmExecute_ValToOrg();
    EXPECT_EQ(control->GetQzmText(), "18991230083000");
    qztest::typeInto(control->DateEditor()->lineEdit(), "05.05.2015");
    qztest::typeInto(control->TimeEditor(), "10:00");
    EXPECT_TRUE(control->QzmModified());
    control->QzmExecute_OrgToVal();
    EXPECT_EQ(dateText(), QString());
    EXPECT_EQ(timeText(), "08:30:00");
    EXPECT_EQ(control->GetQzmText(), "18991230083000");
    EXPECT_FALSE(control->QzmModified());
    EXPECT_EQ(control->QzmColor(), 0xF5F5F5);
}

TEST_F(DateField, UndoRestoresDateAndTime)
{
    control->SetQzmText("20121027143000");
    control->SetQzmEditMode(true);
    qztest::typeInto(control->TimeEditor(), "09:15");
    EXPECT_EQ(control->GetQzmText(), "20121027091500");
    control->QzmExecute_OrgToVal();
    EXPECT_EQ(dateText(), "27.10.2012");
    EXPECT_EQ(timeText(), "14:30:00");
    EXPECT_FALSE(control->QzmModified());
}

// A timestamp with a time sets the time part too, so it reads back whole.
TEST_F(DateField, WritingATimestampWithATimeSetsTheTimePart)
{
    const struct {
        const char *name;
        const char *before;     // time part before the write
        const char *written;
        const char *date;
        const char *time;
        const char *readBack;
        int fieldWidth2 = 80;
    } cases[] = {
        {"date and time", "", "20121027143000", "27.10.2012", "14:30:00", "20121027143000"},
        {"date only keeps the time part", "11:11:11", "20121027000000", "27.10.2012", "11:11:11",
         "20121027111111"},
        {"time only", "", "18991230083000", "", "08:30:00", "18991230083000"},
        {"date and time into a date-only field", "", "20121027143000", "27.10.2012", "", "20121027000000", 0},
        {"time only into a date-only field", "", "18991230083000", "", "", "", 0},
        {"short text", "", "2012102714", "27.10.2012", "14:00:00", "20121027140000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Tqzm_EDD_ field;
        field.SetQzmFieldWidth2(c.fieldWidth2);
        {
            const QSignalBlocker quiet(field.TimeEditor());   // a change would take the first value itself
            field.TimeEditor()->setText(c.before);
        }
        field.SetQzmText(c.written);
        EXPECT_EQ(field.DateEditor()->text(), QString(c.date));
        EXPECT_EQ(field.TimeEditor()->text(), QString(c.time));
        EXPECT_EQ(field.GetQzmText(), QString(c.readBack));
        // The first write is the reference as the field holds it: no change yet.
        EXPECT_FALSE(field.QzmModified());
    }
}

TEST_F(DateField, EmptyWriteAtRunTimeTakesWhatTheFieldShows)
{
    {
        const QSignalBlocker quiet(control->TimeEditor());
        control->TimeEditor()->setText("07:00");
    }
    control->SetQzmText(QString());
    EXPECT_EQ(dateText(), QString());
    EXPECT_EQ(control->GetQzmText(), "18991230070000");
    EXPECT_FALSE(control->QzmModified());
}

TEST_F(DateField, ValueWrites)
{
    control->SetQzmValue(TimestampToDateTime("20121027143005"));
    EXPECT_EQ(dateText(), "27.10.2012");
    EXPECT_EQ(timeText(), "14:30:05");
    EXPECT_EQ(control->GetQzmText(), "20121027143005");
    control->SetQzmValue(5.0);   // no date: both parts cleared
    EXPECT_EQ(dateText(), QString());
    EXPECT_EQ(timeText(), QString());
    control->SetQzmValueOrg(TimestampToDateTime("20000101000000"));
    EXPECT_DOUBLE_EQ(control->QzmValueOrg(), TimestampToDateTime("20000101000000"));
}

TEST_F(DateField, MandatoryNeedsADate)
{
    control->SetQzmZwang(true);
    control->SetQzmFieldWidth2(0);
    EXPECT_FALSE(control->QzmIsPlausiZwang());
    control->SetQzmText("20121224000000");
    EXPECT_TRUE(control->QzmIsPlausiZwang());
}

TEST_F(DateField, EventsOfBothParts)
{
    int dateChanges = 0, timeChanges = 0, dateClicks = 0, timeClicks = 0;
    QObject::connect(control, &Tqzm::OnChange, [&](Tqzm *) { ++dateChanges; });
    QObject::connect(control, &Tqzm::OnChangeUhr, [&](Tqzm *) { ++timeChanges; });
    QObject::connect(control, &Tqzm::OnClick, [&](Tqzm *) { ++dateClicks; });
    QObject::connect(control, &Tqzm::OnClickUhr, [&](Tqzm *) { ++timeClicks; });
    setParts("01.01.2001", "01:00");
    QTest::mouseClick(control->DateEditor()->lineEdit(), Qt::LeftButton);
    EXPECT_EQ(dateChanges + timeChanges + dateClicks, 0);   // display mode: no events
    control->SetQzmEditMode(true);
    qztest::typeInto(control->DateEditor()->lineEdit(), "02.02.2002");
    qztest::typeInto(control->TimeEditor(), "02:00");
    QTest::mouseClick(control->DateEditor()->lineEdit(), Qt::LeftButton);
    QTest::mouseClick(control->TimeEditor(), Qt::LeftButton);
    EXPECT_GT(dateChanges, 0);
    EXPECT_GT(timeChanges, 0);
    EXPECT_EQ(dateClicks, 1);
    EXPECT_EQ(timeClicks, 1);
    EXPECT_EQ(control->QzmColor(), 0xC0FFFF);
}

TEST_F(DateField, CalendarWithWeekNumbersAndOwnPicture)
{
    QCalendarWidget *calendar = control->DateEditor()->calendar();
    EXPECT_EQ(calendar->verticalHeaderFormat(), QCalendarWidget::ISOWeekNumbers);
    const QIcon icon = control->DateEditor()->dropDownButton()->icon();
    ASSERT_FALSE(icon.isNull());
    const QPixmap picture(":/cprg_QZ_Controls/TQZMEDD_DATE");
    EXPECT_EQ(picture.size(), QSize(16, 16));
    control->SetQzmEditMode(true);
    emit calendar->clicked(QDate(2013, 3, 4));
    EXPECT_EQ(dateText(), "04.03.2013");
    control->SetQzmFieldWidth2(0);
    EXPECT_EQ(control->GetQzmText(), "20130304000000");
}

// Dates and times typed key by key: short forms are shown in full when the
// focus leaves the part; text that is no date or time stays, in the error
// state, and the field then holds no value at all.  The bare date mask is no
// date for the value and for the input check alike.
TEST_F(DateField, TypedDatesAndTimesOnLeavingThePart)
{
    const struct {
        const char *date;        // typed into the date part
        const char *time;        // typed into the time part
        const char *dateShown;   // after leaving
        const char *timeShown;
        const char *value;       // QzmText: empty while the field holds no value
        const char *error;       // QzmInputError
    } cases[] = {
        {"1.2.2013", "8:30", "01.02.2013", "08:30:00", "20130201083000", ""},
        {"24.12.12", "", "24.12.2012", "", "20121224000000", ""},
        {"24122012", "0830", "24.12.2012", "08:30:00", "20121224083000", ""},
        {"241285", "235959", "24.12.1985", "23:59:59", "19851224235959", ""},
        {"31.02.1964", "", "31.02.1964", "", "", "Kein gültiges Datum"},
        {"31.02.2013", "14:30", "31.02.2013", "14:30:00", "", "Kein gültiges Datum"},
        {"32.01.2020", "", "32.01.2020", "", "", "Kein gültiges Datum"},
        {"32.1.2000", "", "32.1.2000", "", "", "Kein gültiges Datum"},
        {"1.13.2000", "", "1.13.2000", "", "", "Kein gültiges Datum"},
        {"1..2000", "", "1..2000", "", "", "Kein gültiges Datum"},
        {"1.1.1899", "", "01.01.1899", "", "", "Kein gültiges Datum (frühestens 01.01.1900)"},
        {"24.12.2012", "25:99", "24.12.2012", "25:99", "", "Keine gültige Uhrzeit"},
        {"24.12.2012", "24:00", "24.12.2012", "24:00", "", "Keine gültige Uhrzeit"},
        {"24.12.2012", "12:60", "24.12.2012", "12:60", "", "Keine gültige Uhrzeit"},
        {"", "", "", "", "18991230000000", ""},   // cleared on purpose: no date
        {".  .", "08:30", ".  .", "08:30:00", "18991230083000", ""},   // the bare mask: a time without a date
        {".  .", "", ".  .", "", "18991230000000", ""},
    };
    auto *other = new QLineEdit(form.get());
    other->move(0, 30);
    control->SetQzmEditMode(true);
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.date) + " " + c.time);
        control->SetQzmValue(qz::fromDateAndTime(QDate(2000, 1, 1), QTime(12, 0)));
        control->QzmExecute_ValToOrg();
        qztest::typeInto(control->DateEditor()->lineEdit(), QString::fromUtf8(c.date));
        qztest::typeInto(control->TimeEditor(), QString::fromUtf8(c.time));
        other->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(dateText(), QString::fromUtf8(c.dateShown));
        EXPECT_EQ(timeText(), QString::fromUtf8(c.timeShown));
        EXPECT_EQ(control->GetQzmText(), QString::fromUtf8(c.value));
        EXPECT_EQ(control->QzmInputError(), QString::fromUtf8(c.error));
        EXPECT_TRUE(control->QzmModified());
        if (*c.error) {
            // No part of the typed text is handed out as a value.
            EXPECT_EQ(control->QzmValue(), 0.0);
            EXPECT_EQ(qztest::mySqlText(control), "NULL");
            EXPECT_EQ(control->QzmColor(), qz::kInvalidInputColor);
            EXPECT_EQ(control->DateEditor()->toolTip(), QString::fromUtf8(c.error));
            EXPECT_EQ(control->TimeEditor()->toolTip(), QString::fromUtf8(c.error));
        } else {
            EXPECT_EQ(control->QzmColor(), 0xC0FFFF);
            EXPECT_EQ(control->DateEditor()->toolTip(), QString());
        }
    }
}

TEST_F(DateField, ErrorStateShowsOnlyOnceThePartIsLeft)
{
    auto *other = new QLineEdit(form.get());
    other->move(0, 30);
    control->SetQzmFieldWidth2(0);
    control->SetQzmEditMode(true);
    control->SetQzmText("19640228000000");
    qztest::typeInto(control->DateEditor()->lineEdit(), "31.02.1964");
    EXPECT_FALSE(control->QzmInputErrorShown());   // still typing
    other->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(control->QzmInputErrorShown());
    EXPECT_EQ(qztest::mySqlText(control), "NULL");      // reads as no date; the manager refuses to save it
    // Mended to a date, the error state ends at once.
    qztest::typeInto(control->DateEditor()->lineEdit(), "29.02.1964");
    EXPECT_FALSE(control->QzmInputErrorShown());
    EXPECT_EQ(control->GetQzmText(), "19640229000000");
    EXPECT_EQ(control->QzmColor(), 0xC0FFFF);
}

// Alt+Down and F4 open the calendar as in every desktop date field; Escape
// closes it without a change.
TEST_F(DateField, CalendarOpensWithAltDownAndF4AndEscapeClosesIt)
{
    control->SetQzmFieldWidth2(0);
    control->SetQzmEditMode(true);
    control->SetQzmText("20130304000000");
    QLineEdit *line = control->DateEditor()->lineEdit();
    const std::pair<Qt::Key, Qt::KeyboardModifiers> openers[] = {{Qt::Key_Down, Qt::AltModifier},
                                                                 {Qt::Key_F4, Qt::NoModifier}};
    for (const auto &[key, modifiers] : openers) {
        SCOPED_TRACE(int(key));
        qztest::typeInto(line, QString(), false);
        QTest::keyClick(line, key, modifiers);
        ASSERT_TRUE(control->DateEditor()->isCalendarShown());
        QCalendarWidget *calendar = control->DateEditor()->calendar();
        EXPECT_EQ(calendar->selectedDate(), QDate(2013, 3, 4));
        QWidget *focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, Qt::Key_Right);    // moves the calendar's selection only
        QTest::keyClick(focused, Qt::Key_Escape);
        EXPECT_FALSE(control->DateEditor()->isCalendarShown());
        EXPECT_EQ(dateText(), "04.03.2013");
        EXPECT_FALSE(control->QzmModified());
        EXPECT_TRUE(line->hasFocus());
    }
    // Out of edit mode the keys open nothing.
    control->SetQzmEditMode(false);
    QTest::keyClick(line, Qt::Key_F4);
    EXPECT_FALSE(control->DateEditor()->isCalendarShown());
}

// Keys sent to the date field's editor itself (not to its inner text field)
// work as they do for every other editor of the kit: typed text arrives, F4
// and Alt+Down open the calendar, Escape closes it, and the error state
// shows its tooltip on the text field the mouse is over.
TEST_F(DateField, KeysSentToTheEditorReachItsTextField)
{
    auto *other = new QLineEdit(form.get());
    other->move(0, 30);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    control->SetQzmFieldWidth2(0);
    control->SetQzmEditMode(true);
    control->SetQzmText("20130304000000");
    QWidget *editor = control->EditControl();
    QTest::mouseClick(editor, Qt::LeftButton);
    ASSERT_TRUE(control->DateEditor()->lineEdit()->hasFocus());
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "24.12.12");
    EXPECT_EQ(dateText(), "24.12.12");
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(dateText(), "24.12.2012");
    EXPECT_EQ(control->GetQzmText(), "20121224000000");

    const std::pair<Qt::Key, Qt::KeyboardModifiers> openers[] = {{Qt::Key_Down, Qt::AltModifier},
                                                                 {Qt::Key_F4, Qt::NoModifier}};
    for (const auto &[key, modifiers] : openers) {
        SCOPED_TRACE(int(key));
        QTest::mouseClick(editor, Qt::LeftButton);
        QTest::keyClick(editor, key, modifiers);
        ASSERT_TRUE(control->DateEditor()->isCalendarShown());
        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_FALSE(control->DateEditor()->isCalendarShown());
        EXPECT_EQ(dateText(), "24.12.2012");
        // Escape at the text field the calendar was opened from closes it too.
        QTest::keyClick(control->DateEditor()->lineEdit(), key, modifiers);
        ASSERT_TRUE(control->DateEditor()->isCalendarShown());
        QTest::keyClick(control->DateEditor()->lineEdit(), Qt::Key_Escape);
        EXPECT_FALSE(control->DateEditor()->isCalendarShown());
        EXPECT_EQ(dateText(), "24.12.2012");
    }

    QTest::mouseClick(editor, Qt::LeftButton);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "31.02.1964");
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(dateText(), "31.02.1964");
    EXPECT_EQ(control->QzmColor(), qz::kInvalidInputColor);
    EXPECT_EQ(control->DateEditor()->lineEdit()->toolTip(), "Kein gültiges Datum");
    // Undone, the error state ends and the tooltip goes.
    control->QzmExecute_OrgToVal();
    EXPECT_EQ(dateText(), "04.03.2013");
    EXPECT_FALSE(control->QzmInputErrorShown());
    EXPECT_EQ(control->DateEditor()->lineEdit()->toolTip(), "");
}

// A date is chosen in the calendar with the keyboard alone: Alt+Down, an
// arrow key, Return.
TEST_F(DateField, CalendarChoiceByKeyboardIsTheNewValue)
{
    control->SetQzmFieldWidth2(0);
    control->SetQzmEditMode(true);
    control->SetQzmText("20130304000000");
    QLineEdit *line = control->DateEditor()->lineEdit();
    qztest::typeInto(line, QString(), false);
    QTest::keyClick(line, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(control->DateEditor()->isCalendarShown());
    QWidget *focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(control->DateEditor()->isCalendarShown());
    EXPECT_EQ(dateText(), "05.03.2013");
    EXPECT_EQ(control->GetQzmText(), "20130305000000");
    EXPECT_TRUE(control->QzmModified());
    EXPECT_EQ(control->QzmColor(), 0xC0FFFF);
    EXPECT_TRUE(line->hasFocus());
}

TEST_F(DateField, DisplayModeDisablesTheDropDown)
{
    EXPECT_FALSE(control->DateEditor()->dropDownButton()->isEnabled());
    control->SetQzmEditMode(true);
    EXPECT_TRUE(control->DateEditor()->dropDownButton()->isEnabled());
    EXPECT_FALSE(control->TimeEditor()->isReadOnly());
    control->SetQzmAusgabeFeld(true);
    EXPECT_TRUE(control->TimeEditor()->isReadOnly());
    EXPECT_FALSE(control->DateEditor()->dropDownButton()->isEnabled());
}

} // namespace
