// SPDX-License-Identifier: MIT

#include "platform/stored_utf8.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

using namespace qz;

// Plain ASCII takes a shorter path than other text; both give the text as stored,
// wherever in the bytes the first character beyond ASCII stands.
TEST(StoredUtf8, DecodesEveryTextAsStored)
{
    // With words of eight bytes, "Abcdefgh" fills the first so its umlaut opens the second,
    // "Abcdef" puts the umlaut in bytes 7 and 8, and the euro sign after 11 digits falls in the
    // rest behind the first word.
    const struct {
        const char *name;
        // Literals are split after a hex escape because a following "e", "abc" or digit would be
        // read as part of it. The text with a zero byte needs its length 3, or it would end after
        // "a".
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {"empty", QByteArray(), QString()},
        {"short ASCII", QByteArray("Name 7"), QStringLiteral("Name 7")},
        {"ASCII of whole words", QByteArray("Name 1234 'x' ab"), QStringLiteral("Name 1234 'x' ab")},
        {"umlaut in the first word", QByteArray("Gr\xc3\xb6\xc3\x9f" "e und mehr"), QStringLiteral("Größe und mehr")},
        {"umlaut after a whole word", QByteArray("Abcdefgh\xc3\xa4"), QStringLiteral("Abcdefghä")},
        {"umlaut as the last byte pair of a word", QByteArray("Abcdef\xc3\xbc" "12345678"),
         QStringLiteral("Abcdefü12345678")},
        {"euro sign in the tail", QByteArray("12345678901\xe2\x82\xac"), QStringLiteral("12345678901€")},
        {"zero byte kept", QByteArray("a\0b", 3), QString(QStringLiteral("a")) + QChar(0) + QStringLiteral("b")},
        {"leading byte-order mark kept", QByteArray("\xef\xbb\xbf" "abc"), QChar(0xFEFF) + QStringLiteral("abc")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = storedUtf8(c.bytes.constData(), c.bytes.size());
        EXPECT_EQ(text, c.expected);
        // Sizes count UTF-16 units, not bytes: the euro case has 14 bytes but 12 units.
        EXPECT_EQ(text.size(), c.expected.size());
    }
}
