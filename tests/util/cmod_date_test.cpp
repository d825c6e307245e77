// SPDX-License-Identifier: MIT

#include "util/cmod_date.h"

#include "util/user_locale.h"

#include <QDate>
#include <QTime>

#include "tests/common/qt_gtest_printers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

// 2012-10-27 as a date value.
constexpr double k20121027 = 41209;

// Turns a clock time into the fraction of a day that is added to a whole day number: at(12, 0, 0)
// is 43200 / 86400 = 0.5. Nothing is range-checked.
double at(int h, int n, int s)
{
    return (h * 3600.0 + n * 60.0 + s) / 86400.0;
}

// The limit is exclusive and lies just above day 9, which is 08.01.1900 at midnight. NaN must
// count as unset too; a check written as "not less or equal" would let it through.
TEST(CmodDate, IsDateSetThreshold)
{
    EXPECT_FALSE(IsDateSet(0));
    EXPECT_FALSE(IsDateSet(-5));
    EXPECT_FALSE(IsDateSet(9.000001));
    EXPECT_TRUE(IsDateSet(9.0000011));
    EXPECT_TRUE(IsDateSet(9.5));
    EXPECT_FALSE(IsDateSet(std::numeric_limits<double>::quiet_NaN()));
}

TEST(CmodDate, DateTimeToText)
{
    struct Case {
        bool dateOnly;
        double value;
        const char *expected;
    };
    // 9.5 is day 9 plus half a day, hence noon. The value with 0.9999999999 lies 8.64 microseconds
    // before midnight, so rounding the time has to carry into the date. Unset, infinite and too
    // late values give an empty text, not an error.
    const std::vector<Case> cases = {
        {true, 0, ""},
        {true, 9.000001, ""},
        {true, -3, ""},
        {true, 9.5, "08.01.1900"},
        {false, 9.5, "08.01.1900 12:00:00"},
        {true, k20121027, "27.10.2012"},
        {false, k20121027 + at(14, 30, 5), "27.10.2012 14:30:05"},
        {false, k20121027 + at(23, 59, 59), "27.10.2012 23:59:59"},
        {false, k20121027 + 0.9999999999, "28.10.2012 00:00:00"},   // rounds to the millisecond
        {true, 2958465, "31.12.9999"},
        {true, 2958466, ""},                                       // beyond the last day
        {true, 1e300, ""},
        {true, std::numeric_limits<double>::infinity(), ""},
        {true, std::numeric_limits<double>::quiet_NaN(), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << (c.dateOnly ? " date" : " date+time"));
        EXPECT_EQ(DateTimeToText(c.dateOnly, c.value), QString::fromUtf8(c.expected));
    }
}

TEST(CmodDate, DateTimeToTextFmtPatterns)
{
    // Minute, second and millisecond all need a leading zero here, which makes padded and plain
    // codes differ: "nn" gives 05 but "n" 5, "zzz" 042 but "z" 42.
    const double v = k20121027 + at(14, 5, 9) + 0.042 / 86400.0;   // Saturday
    struct Case {
        const char *format;
        const char *expected;
    };
    // "mm" depends on what precedes it: after yyyy it is the month 10, after hh the minute 05. "/"
    // prints as a point, quoted text is copied without its quotes, and an unclosed quote runs to
    // the end.
    const std::vector<Case> cases = {
        {"yyyymmddhhnnss", "20121027140509"},
        {"d.m.yy", "27.10.12"},
        {"dd/mm/yyyy", "27.10.2012"},
        {"h:n:s", "14:5:9"},
        {"hh:mm", "14:05"},               // m right after h is the minute
        {"zzzssnnhh", "042090514"},
        {"z", "42"},
        {"DD.MM.YYYY", "27.10.2012"},
        {"t", "14:05"},
        {"tt", "14:05:09"},
        {"ddddd", "27.10.2012"},
        {"c", "27.10.2012 14:05:09"},
        {"'Tag' d", "Tag 27"},
        {"\"mm\" mm", "mm 10"},
        {"", ""},
        {"'unclosed", "unclosed"},
        {"[x] #", "[x] #"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(DateTimeToTextFmt(QString::fromUtf8(c.format), v), QString::fromUtf8(c.expected));
    }
    // Names come from the user's locale (German under C/POSIX: "Samstag", "Oktober").
    EXPECT_EQ(DateTimeToTextFmt("dddd", v), qz::userLocale().dayName(6, QLocale::LongFormat));
    EXPECT_EQ(DateTimeToTextFmt("mmmm", v), qz::userLocale().monthName(10, QLocale::LongFormat));
    if (qz::userLocale().language() == QLocale::German) {
        EXPECT_EQ(DateTimeToTextFmt("dddd, d. mmmm yyyy", v), "Samstag, 27. Oktober 2012");
    }
    EXPECT_EQ(DateTimeToTextFmt("c", k20121027), "27.10.2012");   // midnight: no time
    EXPECT_EQ(DateTimeToTextFmt("yyyy", 5), "");
}

TEST(CmodDate, DateTimeToTimestamp)
{
    EXPECT_EQ(DateTimeToTimestamp(k20121027 + at(14, 30, 0)), "20121027143000");
    EXPECT_EQ(DateTimeToTimestamp(k20121027), "20121027000000");
    EXPECT_EQ(DateTimeToTimestamp(0), "");
    EXPECT_EQ(DateTimeToTimestamp(9), "");
}

// Works on the text without checking the date: "2012" is filled with zeros to 14 characters and so
// gets month 00. With twelve digits the year has two: 79 becomes 2079, 80 becomes 1980. Blank
// input stays empty.
TEST(CmodDate, NormalizeTimestamp)
{
    struct Case {
        const char *text;
        const char *expected;
    };
    const std::vector<Case> cases = {
        {"791231235959", "20791231235959"},
        {"801231235959", "19801231235959"},
        {"2012", "20120000000000"},
        {"20121027143000", "20121027143000"},
        {"2012102714300099", "20121027143000"},   // cut to 14
        {"  20121027  ", "20121027000000"},
        {"", ""},
        {"   ", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NormalizeTimestamp(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected));
    }
}

TEST(CmodDate, IsTimestamp)
{
    struct Case {
        const char *text;
        bool loose;
        bool expected;
    };
    // Strict mode checks calendar and clock, so 29 February passes for 2012 and fails for 2013.
    // Loose mode still refuses blank text and fourteen zeros, but its true does not mean that the
    // text can be converted.
    const std::vector<Case> cases = {
        {"20121027143000", false, true},
        {"20121032000000", false, false},
        {"20121027250000", false, false},
        {"20130229000000", false, false},
        {"20120229000000", false, true},
        {"2012102714300", false, false},    // 13 characters
        {" 20121027143000", false, false},  // the length is taken untrimmed
        {"00000000000000", false, false},
        {"00000000000000", true, false},
        {"", true, false},
        {"  ", false, false},
        {"garbage", true, true},            // loose: anything not blank
        {"garbage", false, false},
        {"abcdefghijklmn", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" loose " << c.loose);
        EXPECT_EQ(IsTimestamp(QString::fromUtf8(c.text), c.loose), c.expected);
    }
}

TEST(CmodDate, IsTimestampTwoDigitYearPivotIsSixty)
{
    // 1961 was no leap year, 2060 is one: the 29th of February tells the century.
    EXPECT_FALSE(IsTimestamp("610229000000", false));   // 1961
    EXPECT_TRUE(IsTimestamp("600229000000", false));    // 2060
    // 31 December exists in every year, so these two only show that twelve digits are accepted on
    // both sides of the pivot. NormalizeTimestamp has a different pivot, between 79 and 80.
    EXPECT_TRUE(IsTimestamp("611231000000", false));
    EXPECT_TRUE(IsTimestamp("601231000000", false));
}

TEST(CmodDate, TimestampToDateTime)
{
    struct Case {
        const char *text;
        double expected;
    };
    // Date and time are judged apart, and an invalid half counts as 0 while the other is kept:
    // hour 25 leaves the plain date 41209, day 32 leaves only the time. A result of 0 can mean
    // unreadable text or 1899-12-30, the day the numbers start from.
    const std::vector<Case> cases = {
        {"20121027000000", k20121027},
        {"20121027143000", k20121027 + at(14, 30, 0)},
        {"20121032000000", 0},
        {"20121027", k20121027},
        {"121027143000", k20121027 + at(14, 30, 0)},   // two-digit year
        {"", 0},
        {"   ", 0},
        {"00000000000000", 0},
        {"18991230000000", 0},
        {"20121027250000", k20121027},                 // invalid time counts as none
        {"20121032143000", at(14, 30, 0)},             // invalid date counts as 0
        {"abcdefgh000000", 0},
        {"18991229000000", -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_NEAR(TimestampToDateTime(QString::fromUtf8(c.text)), c.expected, 1e-9);
    }
}

// Both 1899-12-30 and 1909-12-31 with a time of day are replaced by today, whereas the round trip
// below keeps noon on 1910-01-01. At midnight there is no time to move: the table above expects -1
// for 1899-12-29.
TEST(CmodDate, StoredPureTimeBecomesTodayAtThatTime)
{
    const double today = TodayDate();
    const double v = TimestampToDateTime("18991230143000");
    // The expected value uses the day read before the conversion. If midnight passed in between,
    // the two could rightly differ, so the test is skipped instead of failing.
    if (TodayDate() != today)
        GTEST_SKIP() << "the day changed during the test";
    EXPECT_NEAR(v, today + at(14, 30, 0), 1e-9);
    EXPECT_NEAR(TimestampToDateTime("19091231080000"), today + at(8, 0, 0), 1e-9);
}

TEST(CmodDate, TimestampRoundTrip)
{
    for (const char *ts : {"20121027143005", "19800101000001", "99991231235959", "19100101120000"}) {
        SCOPED_TRACE(ts);
        EXPECT_EQ(DateTimeToTimestamp(TimestampToDateTime(ts)), QString::fromLatin1(ts));
    }
}

TEST(CmodDate, TextFormsRoundTripOverRandomDates)
{
    std::mt19937 rng(1027);
    // The range starts at 1910-01-01, day 3654, because an earlier day with a time can come back
    // as today. It ends at the last day DateTimeToText writes.
    const qint64 first = QDate(1899, 12, 30).daysTo(QDate(1910, 1, 1));
    std::uniform_int_distribution<qint64> day(first, 2958465);
    std::uniform_int_distribution<int> second(0, 86399);
    for (int i = 0; i < 5000; ++i) {
        const double v = double(day(rng)) + second(rng) / 86400.0;
        const QString ts = DateTimeToTimestamp(v);
        // Near the end of the range neighbouring doubles are about 4.7e-10 apart, so the tolerance
        // is wider than in the tables, yet still under a millisecond.
        ASSERT_NEAR(TimestampToDateTime(ts), v, 1e-8) << ts.toStdString();
        ASSERT_TRUE(IsTimestamp(ts, false)) << ts.toStdString();
        const QString text = DateTimeToText(false, v);
        ASSERT_NEAR(TextToDateTime(text), v, 1e-8) << text.toStdString();
        ASSERT_EQ(TextToDate(DateTimeToText(true, v)), std::trunc(v)) << text.toStdString();
    }
}

TEST(CmodDate, NoInputThrows)
{
    // The euro sign lies outside Latin-1, and 0xD800 is one half of a surrogate pair, which is not
    // valid UTF-16 by itself.
    const QString alphabet = QString::fromUtf8("0123456789 .:-+/x\t\xe2\x82\xac") + QChar(0xD800);
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> length(0, 20);
    std::uniform_int_distribution<int> pick(0, int(alphabet.size()) - 1);
    for (int round = 0; round < 5000; ++round) {
        QString text;
        for (int k = length(rng); k > 0; --k)
            text += alphabet.at(pick(rng));
        EXPECT_NO_THROW({
            NormalizeTimestamp(text);
            IsTimestamp(text, false);
            IsTimestamp(text, true);
            TimestampToDateTime(text);
            TimeTextToTimestamp(text);
            TextToDateTime(text);
            TextToDate(text);
            TimestampToHashLiteral(text);
            DateTimeToTextFmt(text, 41209.5);
        });
    }
    std::mt19937_64 bits(5);
    for (int round = 0; round < 5000; ++round) {
        const std::uint64_t raw = bits();
        double v;
        std::memcpy(&v, &raw, sizeof v);
        // Raw bit patterns seldom look like dates, so odd rounds take a day from -1000000 to
        // 4999999 plus thousandths. That range crosses both day 0 and the last day, 2958465.
        if (round % 2)
            v = double(std::int64_t(raw % 6000000) - 1000000) + double(raw % 1000) / 1000.0;
        EXPECT_NO_THROW({
            DateTimeToText(false, v);
            DateTimeToTextFmt("c dddd mmmm zzz ddddd dddddd t", v);
            DateTimeToTimestamp(v);
            DateTimeToHashLiteral(v);
            qz::toQDateTime(v);
        });
    }
}

TEST(CmodDate, TimeTextToTimestamp)
{
    struct Case {
        const char *text;
        const char *expected;
    };
    // The time is put on 1899-12-30, the form TimestampToDateTime turns into today at that time.
    // Missing parts become 00, so " 9: 5:  " ends in 090500. Colons and blanks alone give nothing,
    // whereas "ab:cd:ef" has content and becomes midnight.
    const std::vector<Case> cases = {
        {"14:30:05", "18991230143005"},
        {"9:5:0", "18991230090500"},
        {" 9: 5:  ", "18991230090500"},
        {"14:30", "18991230143000"},
        {"123:00:00", "18991230*0000"},   // more than two digits shows as "*"
        {"", ""},
        {"   ", ""},
        {":  :", ""},
        {":", ""},
        {"ab:cd:ef", "18991230000000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TimeTextToTimestamp(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected));
    }
}

TEST(CmodDate, TextToDateTime)
{
    const int year = QDate::currentDate().year();
    const double thisYear1May = QDate(1899, 12, 30).daysTo(QDate(year, 5, 1));
    struct Case {
        const char *text;
        double expected;
    };
    // One bad part rejects the whole text: "27.10.2012 24:00" is 0, where TimestampToDateTime
    // would keep the date. A time by itself stays a bare fraction and is not moved to today.
    const std::vector<Case> cases = {
        {"27.10.2012", k20121027},
        {"27.10.2012 14:30:05", k20121027 + at(14, 30, 5)},
        {"27.10.2012 14:30", k20121027 + at(14, 30, 0)},
        {"  27.10.2012  ", k20121027},
        {"7.1.1900", 8},
        {"1.5.", thisYear1May},
        {"1.5", thisYear1May},
        {"14:30", at(14, 30, 0)},
        {"", 0},
        {"   ", 0},
        {".  .", 0},
        {"31.02.2012", 0},
        {"27.13.2012", 0},
        {"27.10.2012 24:00", 0},
        {"27.10.2012 14:60", 0},
        {"27.10.2012 x", 0},
        {"2012-10-27", 0},
        {"27.10.20123", 0},
        {"00.00.0000", 0},
        {"abc", 0},
        {"27/10/2012", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_NEAR(TextToDateTime(QString::fromUtf8(c.text)), c.expected, 1e-9);
    }
}

TEST(CmodDate, TwoDigitYearsFallInTheHundredYearsFromFiftyYearsAgo)
{
    // If the current year were 2030, the window would be 1980 to 2079, so "80" means 1980 and "79"
    // means 2079. A hundred years hold each two-digit ending once, which makes the result unique.
    const int base = QDate::currentDate().year() - 50;
    for (int yy = 0; yy < 100; ++yy) {
        SCOPED_TRACE(yy);
        const QString text = QStringLiteral("01.01.%1").arg(yy, 2, 10, QLatin1Char('0'));
        const QDate date = QDate(1899, 12, 30).addDays(qint64(TextToDateTime(text)));
        EXPECT_GE(date.year(), base);
        EXPECT_LT(date.year(), base + 100);
        EXPECT_EQ(date.year() % 100, yy);
    }
}

TEST(CmodDate, TextToDateCutsTheTime)
{
    EXPECT_EQ(TextToDate("27.10.2012 14:30:05"), k20121027);
    EXPECT_EQ(TextToDate("14:30"), 0);
    EXPECT_EQ(TextToDate("garbage"), 0);
}

TEST(CmodDate, TodayDateHasNoTime)
{
    const double today = TodayDate();
    EXPECT_EQ(today, std::trunc(today));
    EXPECT_EQ(QDate(1899, 12, 30).addDays(qint64(today)), QDate::currentDate());
}

// The month comes first and is not padded, nor is the day, while the time is. The lower limit is
// not that of IsDateSet: noon on day 0 is written, but 0.0009, about 78 seconds, is not.
TEST(CmodDate, HashLiterals)
{
    EXPECT_EQ(DateTimeToHashLiteral(k20121027 + at(14, 30, 5)), "#10-27-2012 14.30.05#");
    EXPECT_EQ(DateTimeToHashLiteral(QDate(1899, 12, 30).daysTo(QDate(2013, 1, 2))), "#1-2-2013 00.00.00#");
    EXPECT_EQ(DateTimeToHashLiteral(0.5), "#12-30-1899 12.00.00#");
    EXPECT_EQ(DateTimeToHashLiteral(0.0009), "");
    EXPECT_EQ(DateTimeToHashLiteral(0), "");
    EXPECT_EQ(DateTimeToHashLiteral(-1), "");
    EXPECT_EQ(DateTimeToHashLiteral(std::numeric_limits<double>::quiet_NaN()), "");
    EXPECT_EQ(DateTimeToHashLiteral(1e300), "");
    EXPECT_EQ(TimestampToHashLiteral("20121027143005"), "#10-27-2012 14.30.05#");
    // Day 32 voids the whole literal, although TimestampToDateTime would still deliver the time.
    EXPECT_EQ(TimestampToHashLiteral("20121032143005"), "");
    EXPECT_EQ(TimestampToHashLiteral(""), "");
}

TEST(CmodDate, QtEdges)
{
    const double v = k20121027 + at(14, 30, 5);
    const QDateTime dt = qz::toQDateTime(v);
    EXPECT_EQ(dt.date(), QDate(2012, 10, 27));
    EXPECT_EQ(dt.time(), QTime(14, 30, 5));
    EXPECT_DOUBLE_EQ(qz::fromQDateTime(dt), v);
    EXPECT_FALSE(qz::toQDateTime(0).isValid());
    EXPECT_FALSE(qz::toQDateTime(9.000001).isValid());
    EXPECT_EQ(qz::fromQDateTime(QDateTime()), 0);
    EXPECT_DOUBLE_EQ(qz::fromDateAndTime(QDate(2012, 10, 27), QTime(14, 30, 5)), v);
    EXPECT_DOUBLE_EQ(qz::fromDateAndTime(QDate(2012, 10, 27), QTime()), k20121027);
    // Before day 0 the time is subtracted from the day number: -1 - 0.25 = -1.25. Plain addition
    // would give -0.75.
    EXPECT_DOUBLE_EQ(qz::fromDateAndTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25);
    // Milliseconds survive the way there and back.
    const QDateTime precise(QDate(2020, 2, 29), QTime(23, 59, 59, 999));
    EXPECT_EQ(qz::toQDateTime(qz::fromQDateTime(precise)), precise);
}

} // namespace
