// SPDX-License-Identifier: MIT

#include "util/cmod_string.h"

#include "util/user_locale.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "tests/common/qt_gtest_printers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// One row for both GetField and GetWord. The index counts from 1, so 0 and negative values are the
// out-of-range cases.
struct FieldCase {
    const char *text;
    int index;
    const char *expected;
};

TEST(CmodString, GetFieldCutsFieldsAtSemicolons)
{
    // In "a ; b;c" the blanks around the first two fields are dropped, but the last field is the
    // untouched rest, hence " b" for "a; b". An empty field and a missing one look alike: "a;b;"
    // gives an empty text for both 3 and 4.
    const std::vector<FieldCase> cases = {
        {"a ; b;c", 1, "a"},
        {"a ; b;c", 2, "b"},
        {"a ; b;c", 3, "c"},
        {"a ; b;c", 4, ""},
        {"a; b", 2, " b"},          // the last field keeps the blank after the separator
        {"  a;b  ", 2, "b"},        // the whole text is trimmed first
        {"", 1, ""},
        {"   ", 1, ""},
        {"a;b;c", 0, ""},
        {"a;b;c", -3, ""},
        {"a;;c", 2, ""},
        {"a;;c", 3, "c"},
        {"a;b;", 3, ""},            // trimmed text ends in the separator: field 3 is the empty rest
        {"a;b;", 4, ""},
        {"no separator", 1, "no separator"},
        {"no separator", 2, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" #" << c.index);
        EXPECT_EQ(GetField(QString::fromUtf8(c.text), c.index), QString::fromUtf8(c.expected));
    }
}

// GetFieldLead takes the first character of the text as the separator, so in "|x|y" field 1 is x
// and field 2 is y. An empty text has no such character and must be caught first. With '|' as
// separator the semicolon is ordinary text.
TEST(CmodString, GetFieldSepAndGetFieldLeadUseTheirSeparator)
{
    EXPECT_EQ(GetFieldSep("10:20:30", 2, ':'), "20");
    EXPECT_EQ(GetFieldSep("a;b|c", 2, '|'), "c");
    EXPECT_EQ(GetFieldLead("|x|y", 2), "y");
    EXPECT_EQ(GetFieldLead(",a,b,c", 3), "c");
    EXPECT_EQ(GetFieldLead("|", 1), "");
    EXPECT_EQ(GetFieldLead("", 1), "");
}

// Unlike GetField, the text is not trimmed first: in " lead word" the blank ends an empty word 1
// and "lead" is word 2. Inner runs count as one gap.
TEST(CmodString, GetWordSplitsAtRunsOfBlanks)
{
    const std::vector<FieldCase> cases = {
        {"one two  three", 1, "one"},
        {"one two  three", 2, "two"},
        {"one two  three", 3, "three"},
        {"one two  three", 4, ""},
        {"one two  three   ", 3, "three"},
        {" lead word", 1, ""},       // a leading blank makes the first word empty
        {" lead word", 2, "lead"},
        {" lead word", 3, "word"},
        {"single", 1, "single"},
        {"", 1, ""},
        {"", 2, ""},
        {"a b", 0, ""},
        {"a b", -1, ""},             // below 1: empty, never a read before the text
        {"a b", -100, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" #" << c.index);
        EXPECT_EQ(GetWord(QString::fromUtf8(c.text), c.index), QString::fromUtf8(c.expected));
    }
}

struct SplitCase {
    char sep;
    const char *text;
    int minCount;
    std::vector<const char *> expected;
};

TEST(CmodString, SplitToList)
{
    // The minimum only pads: "a;;b;" has three elements, since a closing separator opens no
    // further one, and 5 adds two empty texts. Semicolons in a row give empty elements, but blanks
    // in a row act as one separator, and leading blanks give a single empty element, as in
    // GetWord.
    const std::vector<SplitCase> cases = {
        {';', "a;;b;", 5, {"a", "", "b", "", ""}},
        {';', "a;;b;", 0, {"a", "", "b"}},
        {';', "a;b;c", 2, {"a", "b", "c"}},   // the minimum never cuts
        {';', ";a", 0, {"", "a"}},
        {';', "abc", -1, {"abc"}},
        {' ', "a b  c", 0, {"a", "b", "c"}},
        {' ', "  a b", 0, {"", "a", "b"}},
        {' ', "a b", 4, {"a", "b", "", ""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "sep '" << c.sep << "' \"" << c.text << "\" min " << c.minCount);
        QStringList expected;
        for (const char *e : c.expected)
            expected << QString::fromUtf8(e);
        EXPECT_EQ(SplitToList(QLatin1Char(c.sep), QString::fromUtf8(c.text), c.minCount), expected);
    }
}

TEST(CmodString, SafeSubstringsNeverReadOutsideTheText)
{
    // The calls run while the table is being built, so a row holds only the finished result. That
    // is why the trace below can name no more than the row number, counted from 0.
    struct Case {
        QString got;
        const char *expected;
    };
    const QString t = "abcdef";
    // Positions count from 1. A start below 1 gives an empty text and is not moved up to 1, so
    // MidText(t, 0, 2) is not "a". With the largest int as length, start plus length would
    // overflow; the length has to be limited by what is left of the text. ReplaceRange may start
    // one past the end, where it appends.
    const std::vector<Case> cases = {
        {LeftText(t, 2), "ab"},
        {LeftText(t, 99), "abcdef"},
        {LeftText(t, 0), ""},
        {LeftText(t, -1), ""},
        {LeftText("", 3), ""},
        {RightText(t, 2), "ef"},
        {RightText(t, 99), "abcdef"},
        {RightText(t, 0), ""},
        {RightText(t, -1), ""},       // through Qt this would be the whole text
        {RightText("", 2), ""},
        {MidText(t, 2, 3), "bcd"},
        {MidText(t, 5, 10), "ef"},
        {MidText(t, 6, 1), "f"},
        {MidText(t, 7, 1), ""},
        {MidText(t, 0, 2), ""},
        {MidText(t, -5, 2), ""},
        {MidText(t, 2, 0), ""},
        {MidText(t, 2, -1), ""},      // through Qt this would be the rest of the text
        {MidText(t, 2, std::numeric_limits<int>::max()), "bcdef"},
        {MidText("", 1, 1), ""},
        {RightFrom(t, 3), "cdef"},
        {RightFrom(t, 1), "abcdef"},
        {RightFrom(t, 6), "f"},
        {RightFrom(t, 7), ""},
        {RightFrom(t, 0), ""},
        {ReplaceRange(t, 2, 3, "XY"), "aXYef"},
        {ReplaceRange(t, 1, 0, ">"), ">abcdef"},
        {ReplaceRange(t, 7, 0, "<"), "abcdef<"},
        {ReplaceRange(t, 5, 99, "!"), "abcd!"},
        {ReplaceRange(t, 2, std::numeric_limits<int>::max(), "!"), "a!"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "case " << i);
        EXPECT_EQ(cases[i].got, QString::fromUtf8(cases[i].expected));
    }
}

TEST(CmodString, SearchesCountNonOverlappingOccurrences)
{
    struct Case {
        const char *text;
        const char *sub;
        int n;
        int posNth;
    };
    // Positions count from 1, which leaves 0 free for "not found". In "aaaa" the first "aa" uses
    // up positions 1 and 2, so the search goes on at 3.
    const std::vector<Case> cases = {
        {"a;b;c", ";", 1, 2},
        {"a;b;c", ";", 2, 4},
        {"a;b;c", ";", 3, 0},
        {"a;b;c", ";", 0, 0},
        {"a;b;c", ";", -1, 0},
        {"aaaa", "aa", 2, 3},     // non-overlapping: the second "aa" starts at 3, not 2
        {"aaaa", "aa", 3, 0},
        {"abc", "", 1, 0},        // an empty search text is never found
        {"", "a", 1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" / \"" << c.sub << "\" #" << c.n);
        EXPECT_EQ(PosNth(QString::fromUtf8(c.text), QString::fromUtf8(c.sub), c.n), c.posNth);
    }

    EXPECT_EQ(CountSub("a;b;c", ";"), 2);
    EXPECT_EQ(CountSub("aaaa", "aa"), 2);
    EXPECT_EQ(CountSub("aaa", "aa"), 1);
    EXPECT_EQ(CountSub("abc", "x"), 0);
    EXPECT_EQ(CountSub("abc", ""), 0);
    EXPECT_EQ(CountSub("", ""), 0);

    EXPECT_EQ(PosLast("a;b;c", ";"), 4);
    // PosLast does see overlapping matches: it finds "aa" at 2 in "aaa", although CountSub counts
    // just one there, the match at 1. The last position is therefore not always PosNth with the
    // count as its number.
    EXPECT_EQ(PosLast("aaa", "aa"), 2);
    EXPECT_EQ(PosLast("abc", "abc"), 1);
    EXPECT_EQ(PosLast("ab", "abc"), 0);
    EXPECT_EQ(PosLast("abc", "x"), 0);
    EXPECT_EQ(PosLast("abc", ""), 0);
}

TEST(CmodString, Backslashes)
{
    EXPECT_EQ(AddBackslash("C:\\dir"), "C:\\dir\\");
    EXPECT_EQ(AddBackslash("C:\\dir\\"), "C:\\dir\\");
    // An empty path stays empty; a lone backslash would turn "no path" into the root directory.
    EXPECT_EQ(AddBackslash(""), "");
    EXPECT_EQ(RemoveBackslash("C:\\dir\\"), "C:\\dir");
    EXPECT_EQ(RemoveBackslash("C:\\dir\\\\"), "C:\\dir\\");   // only one is removed
    EXPECT_EQ(RemoveBackslash("C:\\dir"), "C:\\dir");
    EXPECT_EQ(RemoveBackslash("\\"), "");
    EXPECT_EQ(RemoveBackslash(""), "");
}

TEST(CmodString, IntToZeroPad)
{
    // The second argument is the full width including the sign, so -5 needs at least 2. If the
    // number is longer, the third argument decides: true returns all its digits, false returns the
    // last argument in place of the number. Width 0 has no room even for one digit.
    EXPECT_EQ(IntToZeroPad(7, 2, false, "*"), "07");
    EXPECT_EQ(IntToZeroPad(123, 2, false, "*"), "*");
    EXPECT_EQ(IntToZeroPad(123, 2, true, "*"), "123");
    EXPECT_EQ(IntToZeroPad(42, 5, false, "*"), "00042");
    EXPECT_EQ(IntToZeroPad(0, 3, false, "*"), "000");
    EXPECT_EQ(IntToZeroPad(12, 2, false, "*"), "12");
    EXPECT_EQ(IntToZeroPad(5, 0, false, "x"), "x");
    EXPECT_EQ(IntToZeroPad(-5, 3, false, "*"), "-05");   // the sign stays in front
    EXPECT_EQ(IntToZeroPad(-5, 2, false, "*"), "-5");
    EXPECT_EQ(IntToZeroPad(-5, 1, false, "*"), "*");
}

TEST(CmodString, TextToBool)
{
    struct Case {
        const char *text;
        bool expected;
    };
    // Words are trimmed and compared without regard to case, while "1" and "-1" must match
    // exactly. Whatever is not on the list counts as false, even "2" and "j".
    const std::vector<Case> cases = {
        {"1", true}, {"-1", true}, {"0", false},
        {" 1", false},            // the digits are compared untrimmed
        {"1 ", false},
        {"TRUE", true}, {"true", true}, {" ja ", true}, {"Wahr", true}, {"yes", true}, {"JA", true},
        {"nein", false}, {"false", false}, {"", false}, {"2", false}, {"j", false}, {"truex", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << '"');
        EXPECT_EQ(TextToBool(QString::fromUtf8(c.text)), c.expected);
    }
}

TEST(CmodString, TextToIntDefAcceptsOnlyPlainIntegers)
{
    struct Case {
        const char *text;
        // No text in the table stands for -77, so the default cannot be mistaken for a number that
        // was read, as 0 could.
        int expected;   // the default is -77
    };
    // Blanks are skipped in front only, and a tab is not a blank here. One step past either end of
    // the int range gives the default instead of a wrapped value: 2147483647 is read, 2147483648
    // is not.
    const std::vector<Case> cases = {
        {"42", 42},
        {"-42", -42},
        {"+42", 42},
        {"  42", 42},               // leading blanks are skipped
        {"007", 7},
        {"42 ", -77},               // a trailing blank is not part of the number
        {"", -77},
        {"   ", -77},
        {"4 2", -77},
        {"4.2", -77},
        {"4,2", -77},
        {"42abc", -77},
        {"abc", -77},
        {"-", -77},
        {"+", -77},
        {"--1", -77},
        {"$1F", -77},               // no hexadecimal
        {"0x1F", -77},
        {"1e3", -77},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483648", -77},        // out of range
        {"-2147483649", -77},
        {"99999999999999999999", -77},
        {"\t5", -77},
        {"\xd9\xa3", -77},          // ARABIC-INDIC DIGIT THREE is not a digit here
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << '"');
        EXPECT_EQ(TextToIntDef(QString::fromUtf8(c.text), -77), c.expected);
    }
    EXPECT_EQ(TextToIntSafe("12"), 12);
    EXPECT_EQ(TextToIntSafe("x"), 0);
    EXPECT_EQ(TextToIntSafe(""), 0);
}

struct FloatCase {
    const char *text;
    bool ok;
    double value;
};

const std::vector<FloatCase> &floatCases()
{
    // Comma and point both work as the decimal mark, but only one may occur, so "1.234,5" is
    // refused rather than guessed at. Names like "inf" and hexadecimal forms, which C's strtod
    // would accept, are refused as well. The ends of the range differ: 1e400 is an error, while
    // 1e-400 is read as 0.
    static const std::vector<FloatCase> cases = {
        {"12,5", true, 12.5},
        {"12.5", true, 12.5},
        {"-12.5", true, -12.5},
        {"+3", true, 3},
        {"  7,25  ", true, 7.25},
        {"0", true, 0},
        {".5", true, 0.5},
        {",5", true, 0.5},
        {"5.", true, 5},
        {"1e3", true, 1000},
        {"1E+3", true, 1000},
        {"2,5e-1", true, 0.25},
        {"27782.5", true, 27782.5},
        {"1.23456E40", true, 1.23456E40},
        {"  ", false, 0},
        {"", false, 0},
        {"1.234,5", false, 0},      // no thousands separators
        {"1,234,5", false, 0},
        {"1 234", false, 0},
        {"inf", false, 0},
        {"-inf", false, 0},
        {"INF", false, 0},
        {"infinity", false, 0},
        {"nan", false, 0},
        {"NaN", false, 0},
        {"0x10", false, 0},
        {"0x1p3", false, 0},
        {"$10", false, 0},
        {"12abc", false, 0},
        {"abc12", false, 0},
        {"12 €", false, 0},
        {"1e", false, 0},
        {"1e+", false, 0},
        {"e5", false, 0},
        {".", false, 0},
        {"-", false, 0},
        {"+-1", false, 0},
        {"1e400", false, 0},        // outside the double range
        {"-1.5e400", false, 0},
        {"0.1e310", false, 0},
        // Too small for a double: the nearest double, 0 ("keine Zahl" before).
        {"1e-400", true, 0},
        {"-1e-400", true, 0},
        {"0,5e-330", true, 0},
        {"12345e-400", true, 0},
        {"0.0000000001e-320", true, 0},
        {"1e-320", true, 1e-320},   // a subnormal is still a number of its own
        {"0e-99999", true, 0},
        {"\xd9\xa3", false, 0},
    };
    return cases;
}

TEST(CmodString, TryTextToFloatAcceptsExactlyDecimalNumbers)
{
    for (const auto &c : floatCases()) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << '"');
        // The start value -1 occurs in no row, so the checks below also prove that the function
        // writes its output, both on success and on failure. The same holds for the default -3.5
        // further down.
        double value = -1;
        EXPECT_EQ(TryTextToFloat(QString::fromUtf8(c.text), value), c.ok);
        if (c.ok)
            EXPECT_EQ(value, c.value);
        else
            EXPECT_EQ(value, DblNullValue);   // failure leaves the marker
        EXPECT_EQ(TextToFloatDef(QString::fromUtf8(c.text), -3.5), c.ok ? c.value : -3.5);
    }
}

TEST(CmodString, FloatToTextShortestGeneralForm)
{
    struct Case {
        double value;
        const char *sql;
    };
    // Plain notation runs from 0.0001 to below 1E15; outside it the exponent has neither a plus
    // sign nor leading zeros. With 15 digits, 0.30000000000000004 becomes "0.3", but
    // 123456789012345678 loses its last digits. Negative zero drops its sign.
    const std::vector<Case> cases = {
        {12.5, "12.5"},
        {25565, "25565"},
        {1234.5, "1234.5"},
        {-1234.5, "-1234.5"},
        {0, "0"},
        {-0.0, "0"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},                     // 15 significant digits hide the binary noise
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {0.000123, "0.000123"},
        {1.5e-7, "1.5E-7"},
        {999999999999999, "999999999999999"},
        {1e15, "1E15"},
        {1.5e20, "1.5E20"},
        {123456789012345678.0, "1.23456789012346E17"},
        {DblNullValue, "1.23456E40"},
        {1e38, "1E38"},
        {6425.8, "6425.8"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.sql);
        EXPECT_EQ(FloatToText(false, c.value), QString::fromUtf8(c.sql));
        // The same digits with the user's decimal point (German: a comma).
        EXPECT_EQ(FloatToText(true, c.value), QString::fromUtf8(c.sql).replace(".", qz::userLocale().decimalPoint()));
    }
}

TEST(CmodString, FloatToTextOfNonFiniteValuesDoesNotThrow)
{
    // These texts are for output only: TryTextToFloat refuses "INF", so such a value does not
    // survive a round trip.
    EXPECT_EQ(FloatToText(false, std::numeric_limits<double>::quiet_NaN()), "NAN");
    EXPECT_EQ(FloatToText(false, std::numeric_limits<double>::infinity()), "INF");
    EXPECT_EQ(FloatToText(false, -std::numeric_limits<double>::infinity()), "-INF");
}

// printf's "%.15g" follows the same rules (15 digits, exponent below 1E-4 and
// from 1E15): over random values our text must carry the same digits.
std::string printfGeneral(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    std::string s(buf);
    for (char &c : s)
        if (c == ',')
            c = '.';   // in case the C library runs under a German locale
    // C writes a signed exponent of at least two digits. Passing it through stoi drops the plus
    // sign and the zeros: "1e-05" becomes "1E-5" and "1.5e+20" becomes "1.5E20".
    const auto e = s.find('e');
    if (e != std::string::npos)
        s = s.substr(0, e) + "E" + std::to_string(std::stoi(s.substr(e + 1)));
    return s;
}

TEST(CmodString, FloatToTextAgreesWithPrintfOverRandomValues)
{
    std::mt19937_64 rng(20121027);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-12, 22);
    for (int i = 0; i < 20000; ++i) {
        // Scaling by a random power of ten spreads the values evenly over the magnitudes, so both
        // switches to exponent form, below 1E-4 and from 1E15, are crossed often.
        const double v = mantissa(rng) * std::pow(10.0, exponent(rng));
        const std::string expected = printfGeneral(v);
        ASSERT_EQ(FloatToText(false, v).toStdString(), expected) << "value " << v;
    }
}

TEST(CmodString, FloatTextRoundTrip)
{
    // These values come back exactly because 15 digits are enough for them. One third would not:
    // its text 0.333333333333333 is read as a different double.
    for (double v : {0.5, 12.25, -7.125, 25565.0, 1e-3, 123456.789, 1.5e20}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(TextToFloatDef(FloatToText(false, v), 0), v);
        EXPECT_EQ(TextToFloatDef(FloatToText(true, v), 0), v);
    }
}

// The marker test is an exact comparison with particular values, not a limit: a number slightly
// above 1.23456E40 is an ordinary one. Since TryTextToFloat also reads the text "1.23456E40" with
// success, its return value, not the marker, tells whether the text was a number.
TEST(CmodString, NullFloatMarkers)
{
    EXPECT_TRUE(IsNullFloat(1.23456E40));
    EXPECT_TRUE(IsNullFloat(1E38));
    EXPECT_FALSE(IsNullFloat(0));
    EXPECT_FALSE(IsNullFloat(1.23456E40 * 1.0000001));
}

// Random texts from characters that matter to the parsers, through every
// function with awkward indices: nothing may throw (the sanitizer build also
// catches out-of-range reads here).
TEST(CmodString, NoInputThrows)
{
    // The zero character at the end matters for code that hands the text to C functions, which
    // would stop reading there.
    const QString alphabet = QString::fromUtf8("0123456789 ;:.,+-eEx\\ab\t\xe2\x82\xac") + QChar(0xD800) + QChar(0);
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> length(0, 16);
    std::uniform_int_distribution<int> pick(0, int(alphabet.size()) - 1);
    // The two extremes would overflow in a plain i - 1 or i + n, and signed overflow is undefined
    // behaviour.
    const int indices[] = {std::numeric_limits<int>::min(), -2, -1, 0, 1, 2, 3, 7, 100,
                           std::numeric_limits<int>::max()};
    for (int round = 0; round < 3000; ++round) {
        QString text;
        for (int k = length(rng); k > 0; --k)
            text += alphabet.at(pick(rng));
        // Taken from the middle of the text itself, so the searches have something to find. An
        // empty text gives an empty search text.
        const QString sub = text.mid(text.size() / 2, 2);
        EXPECT_NO_THROW({
            for (int i : indices) {
                GetField(text, i);
                GetFieldSep(text, i, ':');
                GetFieldLead(text, i);
                GetWord(text, i);
                // The index serves as the minimum count here, and the list is padded up to it.
                // Without the cap, the largest int would ask for about two billion empty strings.
                SplitToList(';', text, i > 50 ? 50 : i);
                SplitToList(' ', text, 2);
                LeftText(text, i);
                RightText(text, i);
                RightFrom(text, i);
                PosNth(text, sub, i);
                for (int n : indices) {
                    MidText(text, i, n);
                    ReplaceRange(text, i, n, sub);
                }
            }
            PosLast(text, sub);
            CountSub(text, sub);
            AddBackslash(text);
            RemoveBackslash(text);
            TextToBool(text);
            TextToIntDef(text, 0);
            double value;
            TryTextToFloat(text, value);
            FloatToText(true, TextToFloatDef(text, 0));
        });
    }
    std::mt19937_64 bits(7);
    for (int round = 0; round < 3000; ++round) {
        const std::uint64_t raw = bits();
        double v;
        std::memcpy(&v, &raw, sizeof v);
        EXPECT_NO_THROW(FloatToText(false, v));
        EXPECT_NO_THROW(IntToZeroPad(qint64(raw), int(raw % 30), raw & 1, "*"));
    }
    // The smallest qint64 has no positive counterpart, so code that negates it to get the digits
    // would overflow. Sign and 19 digits fill the width of 20 exactly.
    EXPECT_EQ(IntToZeroPad(std::numeric_limits<qint64>::min(), 20, false, "*"), "-9223372036854775808");
}

TEST(CmodString, TrimmingRemovesBlanksAndControlCharacters)
{
    EXPECT_EQ(qz::trimBlanks(" \t a b \r\n"), "a b");
    EXPECT_EQ(qz::trimBlanks(QString::fromUtf8("\xc2\xa0x")), QString::fromUtf8("\xc2\xa0x"));   // NBSP stays
    EXPECT_EQ(qz::trimRightBlanks("  a  "), "  a");
    EXPECT_EQ(qz::trimBlanks(""), "");
}

TEST(CmodString, WithCrLfEndsEveryLineBreakAsCrLf)
{
    // A CR directly followed by LF is one break; otherwise each of the two is a break of its own.
    // In "a\r\r\nb" the first CR stands alone and the second pairs with the LF, which makes two
    // breaks. Text already in CR LF form is unchanged.
    const struct {
        const char *text;
        const char *expected;
    } cases[] = {
        {"", ""},
        {"ab", "ab"},
        {"a\r\nb", "a\r\nb"},
        {"a\nb", "a\r\nb"},
        {"a\rb", "a\r\nb"},
        {"\n", "\r\n"},
        {"\r", "\r\n"},
        {"a\r\n\nb\r", "a\r\n\r\nb\r\n"},
        {"a\n\rb", "a\r\n\r\nb"},      // LF then CR: two breaks
        {"a\r\r\nb", "a\r\n\r\nb"},
        {"x\r\ny\nz", "x\r\ny\r\nz"},  // a CR LF before the first lone LF is kept
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(qz::withCrLf(QString::fromLatin1(c.text)), QString::fromLatin1(c.expected));
    }
}

TEST(CmodString, WithoutMnemonicsIsTheCaptionAsRead)
{
    // Read from left to right, "&" is dropped and the character after it is kept as it is. In
    // "&&&Speichern" the first two give one "&", and the third merely marks the S.
    const struct {
        const char *text;
        const char *expected;
    } cases[] = {
        {"", ""},
        {"Name", "Name"},
        {"&Name", "Name"},
        {"Na&me", "Name"},
        {"Soll && Haben", "Soll & Haben"},
        {"&&Name", "&Name"},
        {"&Rückgängig", "Rückgängig"},
        {"Ende&", "Ende&"},   // a last "&" marks nothing
        {"= Honorar&satz", "= Honorarsatz"},
        {"Tabelle nach § &207 HOAI (Näherungswerte)", "Tabelle nach § 207 HOAI (Näherungswerte)"},
        {"&&&Speichern", "&Speichern"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(qz::withoutMnemonics(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected));
    }
}

} // namespace
