// SPDX-License-Identifier: MIT

#include "platform/stored_text_blocks.h"
#include "platform/stored_utf8.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <vector>

using namespace qz;

// Whatever path a text takes (a shared block, or its own allocation for long
// and non-ASCII texts), it is the text storedUtf8 gives.
TEST(StoredTextBlocks, DecodesAsStoredUtf8)
{
    const QByteArray cases[] = {
        QByteArray(), QByteArray(""), QByteArray("Name 7"), QByteArray("a\0b", 3),
        QByteArray("Gr\xc3\xb6\xc3\x9f" "e"), QByteArray("\xef\xbb\xbf" "abc"), QByteArray(511, 'x'),
        QByteArray(600, 'y'), QByteArray(2100, 'z'),
    };
    StoredTextBlocks blocks;
    for (const QByteArray &bytes : cases) {
        SCOPED_TRACE(bytes.left(20).toStdString());
        const QString text = blocks.decode(bytes.constData(), bytes.size());
        const QString expected = storedUtf8(bytes.constData(), bytes.size());
        EXPECT_EQ(text, expected);
        EXPECT_EQ(text.isNull(), expected.isNull());
    }
}

// Texts over several blocks stay intact after the decoder is gone; each ends
// in a 0 as Qt's own strings do; changing one (appending, writing a character)
// leaves the texts beside it in its block as they were.
TEST(StoredTextBlocks, TextsLiveAndChangeOnTheirOwn)
{
    std::vector<QString> texts;
    {
        StoredTextBlocks blocks;
        for (int i = 0; i < 2000; ++i) {
            const QByteArray bytes = "Name " + QByteArray::number(i) + " 'x'";
            texts.push_back(blocks.decode(bytes.constData(), bytes.size()));
        }
    }
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(texts[std::size_t(i)], QStringLiteral("Name %1 'x'").arg(i));
        ASSERT_EQ(texts[std::size_t(i)].utf16()[texts[std::size_t(i)].size()], 0);
    }
    // Neighbours in one block: 10 and 11, 20 and 21.
    texts[10].append(QStringLiteral(" und noch viel mehr Text"));
    texts[20][0] = QLatin1Char('X');
    QString copy = texts[30];
    copy += QLatin1Char('!');
    for (int i = 0; i < 2000; ++i) {
        QString expected = QStringLiteral("Name %1 'x'").arg(i);
        if (i == 10)
            expected += QStringLiteral(" und noch viel mehr Text");
        if (i == 20)
            expected[0] = QLatin1Char('X');
        ASSERT_EQ(texts[std::size_t(i)], expected) << i;
    }
    EXPECT_EQ(copy, QStringLiteral("Name 30 'x'!"));
    // The last text of a block, alone now, grows in place without harm.
    texts.erase(texts.begin(), texts.begin() + 1999);
    texts[0].append(QString(3000, QLatin1Char('a')));
    EXPECT_EQ(texts[0], QStringLiteral("Name 1999 'x'") + QString(3000, QLatin1Char('a')));
}
