// SPDX-License-Identifier: MIT

#include "util/windows1252.h"

#include "tests/common/qt_gtest_printers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Windows1252, EveryByteSurvivesTheRoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = qz::fromWindows1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(qz::toWindows1252(text), all);
}

TEST(Windows1252, CharactersOfTheHighRange)
{
    struct Case {
        char16_t unicode;
        unsigned char byte;
    };
    const std::vector<Case> cases = {
        {0x20AC, 0x80},   // €
        {0x201E, 0x84},   // „
        {0x201C, 0x93},   // “
        {0x2013, 0x96},   // –
        {0x0160, 0x8A},   // Š
        {0x0178, 0x9F},   // Ÿ
        {0x0081, 0x81},   // unassigned: the C1 control of the same value
        {0x00E4, 0xE4},   // ä
        {0x00DF, 0xDF},   // ß
        {0x00A0, 0xA0},
        {0x00FF, 0xFF},
        {0x0041, 0x41},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.unicode));
        const QString text(QChar(c.unicode));
        EXPECT_EQ(qz::toWindows1252(text), QByteArray(1, char(c.byte)));
        EXPECT_EQ(qz::fromWindows1252(QByteArray(1, char(c.byte))), text);
    }
    EXPECT_EQ(qz::toWindows1252(QString::fromUtf8("12,50 €")), QByteArray("12,50 \x80"));
    EXPECT_EQ(qz::fromWindows1252(QByteArray("Stra\xdf" "e \x80")), QString::fromUtf8("Straße €"));
}

TEST(Windows1252, UnmappableCharactersBecomeQuestionMarks)
{
    struct Case {
        const char *utf8;
        const char *expected;
    };
    const std::vector<Case> cases = {
        {"\xce\xa9", "?"},                 // Ω
        {"a\xe2\x82\xb9" "b", "a?b"},      // ₹
        {"\xe6\x97\xa5\xe6\x9c\xac", "??"},
        {"\xf0\x9f\x98\x80", "?"},         // one emoji (a surrogate pair) is one "?"
        {"\xc2\x80", "?"},                 // U+0080: 0x80 is the euro sign here
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(qz::toWindows1252(QString::fromUtf8(c.utf8)), QByteArray(c.expected));
    }
    // A lone surrogate is a character outside the code page as well.
    EXPECT_EQ(qz::toWindows1252(QString(QChar(0xD800))), QByteArray("?"));
    EXPECT_EQ(qz::toWindows1252(QString(QChar(0xDC00)) + QLatin1Char('x')), QByteArray("?x"));
}

} // namespace

// A passphrase or key must not lose characters to "?": two different Cyrillic
// texts would become the same bytes.
TEST(Windows1252, TellsWhetherATextFitsTheCodePage)
{
    const struct {
        const char *text;
        bool fits;
    } cases[] = {
        {"plain ASCII ?", true},
        {"Größe € „Zitat“ – œ", true},
        {"", true},
        {"Пароль", false},
        {"ascii then ж", false},
        {"emoji \xF0\x9F\x94\x91", false},
        {"\xE2\x82\xAC\xC5\xA0\xC5\xB8", true},  // € Š Ÿ from the high range
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(qz::fitsWindows1252(QString::fromUtf8(c.text)), c.fits);
    }
}
