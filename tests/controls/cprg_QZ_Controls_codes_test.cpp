// SPDX-License-Identifier: MIT
// The code list of the list controls: entry format and whole parts.
#include "controls/cprg_QZ_Controls_codes.h"

#include <gtest/gtest.h>

namespace {

// Works on a string list owned by the caller, in which an entry is stored as code, text and an
// optional value joined by semicolons. Such an entry is ambiguous once a part contains a
// semicolon, so the list also has to remember the parts it was given. The tests add entries, alter
// them through the list or from outside, and check when the remembered parts still count.
TEST(CodeList, EntriesKeepTheirStoredFormat)
{
    QStringList lEntries;
    qz::CodeList codes(lEntries);
    EXPECT_EQ(codes.add("1", "Ja"), 0);
    EXPECT_EQ(codes.addWithWert("2", "Nein", "N"), 1);
    EXPECT_EQ(lEntries, QStringList({"1;Ja", "2;Nein;N"}));
    EXPECT_EQ(codes.code(1), "2");
    EXPECT_EQ(codes.text(1), "Nein");
    EXPECT_EQ(codes.wert(1), "N");
    EXPECT_EQ(codes.wert(0), "");
    // A position past the end or below zero yields an empty text, so callers may pass a failed
    // search result.
    EXPECT_EQ(codes.text(2), "");
    EXPECT_EQ(codes.text(-1), "");
}

TEST(CodeList, TextAndValueWithSemicolonStayWhole)
{
    QStringList lEntries;
    qz::CodeList codes(lEntries);
    codes.addWithWert("7", "Nord;Süd", "N;S");
    codes.add("8", "Ost;West");
    EXPECT_EQ(lEntries, QStringList({"7;Nord;Süd;N;S", "8;Ost;West"}));
    EXPECT_EQ(codes.text(0), "Nord;Süd");
    EXPECT_EQ(codes.wert(0), "N;S");
    EXPECT_EQ(codes.text(1), "Ost;West");
    EXPECT_EQ(codes.wert(1), "");
    EXPECT_EQ(codes.texts(), QStringList({"Nord;Süd", "Ost;West"}));
}

TEST(CodeList, EntriesChangedFromOutsideAreReadByField)
{
    QStringList lEntries;
    qz::CodeList codes(lEntries);
    codes.addWithWert("7", "Nord;Süd", "x");
    lEntries[0] = "7;Nord;Süd";          // someone rewrote the entry
    lEntries.append("9;Mitte;M");        // and added one without us
    // The rewritten entry no longer matches the remembered parts, so it is split at each
    // semicolon: "Nord" becomes the text and "Süd" the value.
    EXPECT_EQ(codes.text(0), "Nord");
    EXPECT_EQ(codes.wert(0), "Süd");
    EXPECT_EQ(codes.text(1), "Mitte");
    EXPECT_EQ(codes.add("10", "A;B"), 2);
    EXPECT_EQ(codes.text(2), "A;B");
}

TEST(CodeList, AssignAndClearForgetTheParts)
{
    QStringList lEntries;
    qz::CodeList codes(lEntries);
    codes.addWithWert("1", "a;b", "c");
    codes.assign({"1;a;b;c"});
    // The assigned string equals the stored one, but its parts are unknown, so the text ends at
    // the first semicolon.
    EXPECT_EQ(codes.text(0), "a");
    codes.clear();
    EXPECT_EQ(codes.count(), 0);
    EXPECT_TRUE(lEntries.isEmpty());
}

TEST(CodeList, SetTextKeepsCodeAndValue)
{
    QStringList lEntries;
    qz::CodeList codes(lEntries);
    codes.addWithWert("3", "alt", "W;1");
    codes.setText(0, "neu;er");
    EXPECT_EQ(lEntries[0], "3;neu;er;W;1");
    EXPECT_EQ(codes.text(0), "neu;er");
    EXPECT_EQ(codes.wert(0), "W;1");
    codes.setText(5, "nichts");          // no such entry: nothing happens
    EXPECT_EQ(codes.count(), 1);
}

TEST(CodeList, FieldsAreReadTrimmedAndTheFirstCodeWins)
{
    QStringList lEntries{" 2 ;zwei", "2;auch zwei", "3;drei"};
    qz::CodeList codes(lEntries);
    EXPECT_EQ(codes.indexOfCode("2", false), 0);
    EXPECT_EQ(codes.indexOfCode("4", true), -1);
    // Only the outer blanks go; the one after the inner semicolon stays.
    codes.add("5", " fünf; 5 ");
    EXPECT_EQ(codes.text(3), "fünf; 5");
}

} // namespace
