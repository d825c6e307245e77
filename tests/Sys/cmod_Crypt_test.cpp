// SPDX-License-Identifier: MIT
// Encryption service: known-answer vectors per layer (computed independently
// with OpenSSL's Blowfish and Python's base64/hashlib), round trips, the
// container format, and damaged input.

#include "Sys/blowfish_cfb8.h"
#include "Sys/cmod_Crypt.h"
#include "Sys/crypt_keys.h"
#include "platform/message_dialog.h"
#include "util/windows1252.h"

#include <botan/block_cipher.h>
#include <botan/hex.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <cstring>
#include <sys/stat.h>

#include "tests/common/builtin_keys_test.h"
#include "tests/common/message_recording.h"
#include "tests/common/qt_gtest_printers.h"
#include "tests/common/test_files.h"

#include <gtest/gtest.h>

using qz::test::readBytes;
using qz::test::writeBytes;

namespace {

// Tests the encryption service from the inside out: cipher mode and checksum first, then the text
// layers, the container files and the key file. Fixed vectors pin the stored format, which round
// trips alone cannot do, since they still pass when both directions change together. Tests on
// CryptTest share one crypt object per test and put their files under path(). The tests with
// damaged or random input draw from the global random generator, so their data differs from run to
// run.
QByteArray fromHex(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// These 56 characters are used as key bytes just as they stand, not converted from hex. 56 bytes
// is the longest key Blowfish takes.
const QByteArray kKeyA = "3e1f0c9b84d2a6e7c5b0f19d3a8e24c67b0d5f9a12e8c3b7d40f6a95";
// The euro sign has a code in Windows-1252 but none in Latin-1, so a mix-up of the two shows. The
// 16 characters become 16 bytes.
const QString kSample = QStringLiteral("Hallo Welt äöü €");

// Independent CFB-8 over the library's raw Blowfish block: one block
// encryption per byte, the register shifted by the ciphertext byte.
QByteArray referenceCfb8(const QByteArray &key, const QByteArray &iv, const QByteArray &plain)
{
    auto bf = Botan::BlockCipher::create_or_throw("Blowfish");
    bf->set_key(reinterpret_cast<const std::uint8_t *>(key.constData()), key.size());
    std::uint8_t reg[8];
    std::memcpy(reg, iv.constData(), 8);
    QByteArray out;
    for (char p : plain) {
        std::uint8_t block[8];
        // The register is what gets encrypted, not the text, and only the first byte of the result
        // is used. This is why CFB decryption also runs the block cipher in its encrypting
        // direction.
        bf->encrypt(reg, block);
        const auto c = static_cast<std::uint8_t>(p ^ block[0]);
        out.append(static_cast<char>(c));
        // The shift has to come after the byte is encrypted, because the register takes in the
        // ciphertext byte. After eight bytes nothing of the start vector is left in it.
        std::memmove(reg, reg + 1, 7);
        reg[7] = c;
    }
    return out;
}

// The test framework builds a new fixture for each test, so crypt starts fresh. This matters for
// m_bHalt, which stays set once it has been raised.
class CryptTest : public qz::test::BuiltInKeysTest
{
protected:
    TQzCrypt crypt;
};

// ---- known answers per layer

TEST(BlowfishCfb8, MatchesTheLibrarysBlockCipherInCfb8)
{
    auto bf = Botan::BlockCipher::create_or_throw("Blowfish");
    const std::uint8_t zero[8] = {};
    std::uint8_t out[8];
    bf->set_key(zero, 8);
    bf->encrypt(zero, out);
    // Checks the library's cipher by itself first. It stops the test on failure, because the
    // reference built on that cipher would then prove nothing.
    ASSERT_EQ(Botan::hex_encode(out, 8), "4EF997456198DD78");  // the classic Blowfish vector

    const QByteArray plain = qz::toWindows1252(kSample);
    // encrypt() and decrypt() work in place, so the plain bytes are kept apart for the
    // comparisons.
    QByteArray data = plain;
    qz::BlowfishCfb8::forKey(kKeyA).encrypt("12345678", data);
    EXPECT_EQ(data.toHex(), "f685e41b42e06b9175e50dbe3b707df5");
    // The fixed hex value and the reference loop are two separate witnesses: the one would catch a
    // mistake made in the other.
    EXPECT_EQ(data, referenceCfb8(kKeyA, "12345678", plain));
    qz::BlowfishCfb8::forKey(kKeyA).decrypt("12345678", data);
    EXPECT_EQ(data, plain);
}

TEST(BlowfishCfb8, ReusedScheduleGivesTheSameResultEveryTime)
{
    // Long input runs far past the eight-byte register. A register left over from an earlier call
    // would make the second or third round differ from the first.
    const QByteArray plain(5000, 'x');
    const QByteArray expected = referenceCfb8(kKeyA, "00000000", plain);
    for (int i = 0; i < 3; ++i) {
        QByteArray data = plain;
        qz::BlowfishCfb8::forKey(kKeyA).encrypt("00000000", data);
        EXPECT_EQ(data, expected);
    }
}

TEST(QzCrc32, IsTheTableUpdateFromZeroWithoutInversion)
{
    EXPECT_EQ(qz::qzCrc32("123456789"), 0x2DFD2D88u);  // the common CRC-32 would be CBF43926
    EXPECT_EQ(qz::qzCrc32(qz::toWindows1252(QStringLiteral("ä€"))), 0xD7AAB5C8u);
    // Starting from zero with no inversion at the end, empty input leaves the checksum at 0.
    // Leading zero bytes would not change it either.
    EXPECT_EQ(qz::qzCrc32(QByteArray()), 0u);
}

TEST_F(CryptTest, Base64OfTheAnsiBytes)
{
    struct Case { QString plain; QString encoded; };
    const Case cases[] = {
        {QString(), QString()},
        {QStringLiteral("f"), QStringLiteral("Zg==")},
        {QStringLiteral("fo"), QStringLiteral("Zm8=")},
        {QStringLiteral("foobar"), QStringLiteral("Zm9vYmFy")},
        {QStringLiteral("ä"), QStringLiteral("5A==")},
        {QStringLiteral("€"), QStringLiteral("gA==")},
        {QStringLiteral("Ω"), QStringLiteral("Pw==")},  // not in the code page: "?"
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.plain.toStdString());
        EXPECT_EQ(crypt.Base64EncodeStr(c.plain), c.encoded);
        // The omega is left out on the way back, since it was already encoded as a question mark
        // and cannot return.
        if (c.plain != QStringLiteral("Ω")) {
            EXPECT_EQ(crypt.Base64DecodeStr(c.encoded), c.plain);
        }
    }
    // Text that is not base64 gives an empty result, not the part that could be decoded.
    EXPECT_EQ(crypt.Base64DecodeStr(QStringLiteral("not base64 !!")), QString());
}

TEST_F(CryptTest, Md5OfTheAnsiBytesInUpperCaseHex)
{
    EXPECT_EQ(crypt.MD5(QString()), QStringLiteral("D41D8CD98F00B204E9800998ECF8427E"));
    EXPECT_EQ(crypt.MD5(QStringLiteral("abc")), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
    // The letter is hashed as its single code page byte E4. Its UTF-8 form, C3 A4, would give
    // another digest.
    EXPECT_EQ(crypt.MD5(QStringLiteral("ä")), QStringLiteral("C15BCC5577F9FADE4B4A3256190A59B0"));
    EXPECT_EQ(crypt.MD5(QStringLiteral("€")), QStringLiteral("8D39DD7EEF115EA6975446EF4082951F"));
}

// Values encrypted by other installations (fixed vectors) stay readable.
TEST_F(CryptTest, DecryptsKnownValues)
{
    // Each of the four decrypting methods gets a stored value of its own, so a format change in
    // just one of them is noticed.
    EXPECT_EQ(crypt.DeCryptString(QStringLiteral("MTIzNDU2Nzg5b1hrRzBMZ2E1RjE1UTIrTzNCOTlRPT0=")), kSample);
    EXPECT_EQ(crypt.DeCryptStringEx2(QStringLiteral("ODc2NTQzMjFFa3VtOUx3RjduZmwxb2tHK3JWcHlBPT0=")), kSample);
    EXPECT_EQ(crypt.DeCryptString2(QStringLiteral(
                  "MDAwMDAwMDFDT2pVblI3a2xpRDViK1pXSnh5Y1RqOFRJMTRkWXkvcEJrQnZxSkwxZ1VyYjVwcTdRNnA3WSttNkFDaDF1SEhIbDFqRzl3PT0=")),
              QStringLiteral("Hallo"));
    EXPECT_EQ(crypt.DeCryptString3(QStringLiteral(
                  "MDAwMDAwMDJHc3FUMlQrSjRXTkdSbW9SNzJDSHJ4VTI5SFFNVTNVZ0NranQ5RDU0ZHY2YXhJd3FXRkhrcVppVDM0QzlIT1pidnFrZGFRPT0=")),
              QStringLiteral("Hallo"));
    // An inner text shorter than its length prefix ("05ab") comes back whole.
    EXPECT_EQ(crypt.DeCryptString2(QStringLiteral("MTIzNDU2NzhqZ1E4UkE9PQ==")), QStringLiteral("05ab"));
}

// A 60-character value written by an earlier version ("50" + the whole
// value) comes back whole, not as its last 50 characters.
TEST_F(CryptTest, LongLengthHiddenValueComesBackWhole)
{
    // The ten x stand before 50 digits. A reader that trusted the prefix "50" and took the last 50
    // characters would lose exactly the x.
    const QString value = QString(10, QLatin1Char('x')) + QStringLiteral("0123456789").repeated(5);
    EXPECT_EQ(crypt.DeCryptString2(QStringLiteral(
                  "OTk5OTk5OTlkKzNmRVJyRFNhQmd5UkxpeVpOQlN6WDREVVZQS3Z5N2pTRkYyZDNjS3o2VFhjUDJhRE5xSTNRY3FneUs0NmliQnBVcTRSL0V4cFZDRXNvb09EYz0=")),
              value);
}

// ---- round trips

TEST_F(CryptTest, RoundTripsOverTexts)
{
    // 49, 50 and 51 characters lie on both sides of the 50 to which the length-hiding form fills
    // up. A text beginning with "99" must not be taken for a length prefix, and outer blanks must
    // survive the filling.
    const QString cases[] = {
        QString(),
        QStringLiteral("a"),
        QString(49, QLatin1Char('b')),
        QString(50, QLatin1Char('c')),
        QString(51, QLatin1Char('d')),
        QStringLiteral("0123456789").repeated(500),
        QStringLiteral("Größe äöüß ÄÖÜ"),
        QStringLiteral("€ 1.234,56"),
        QStringLiteral("99 leading digits"),
        QStringLiteral("  blanks  "),
    };
    for (const QString &x : cases) {
        SCOPED_TRACE(x.left(60).toStdString());
        EXPECT_EQ(crypt.DeCryptString(crypt.EnCryptString(x)), x);
        EXPECT_EQ(crypt.DeCryptStringEx2(crypt.EnCryptStringEx2(x)), x);
        EXPECT_EQ(crypt.DeCryptString2(crypt.EnCryptString2(x)), x);
        EXPECT_EQ(crypt.DeCryptString3(crypt.EnCryptString3(x)), x);
        EXPECT_EQ(crypt.Base64DecodeStr(crypt.Base64EncodeStr(x)), x);
    }
}

TEST_F(CryptTest, UnmappableCharactersBecomeQuestionMarks)
{
    const QString x = QStringLiteral("Ωmega 😀 ok");
    // The emoji takes two UTF-16 units but becomes one question mark, so the text gets one unit
    // shorter.
    EXPECT_EQ(crypt.DeCryptString(crypt.EnCryptString(x)), QStringLiteral("?mega ? ok"));
    EXPECT_EQ(crypt.DeCryptString2(crypt.EnCryptString2(x)), QStringLiteral("?mega ? ok"));
}

TEST_F(CryptTest, EncryptedStringHasTheVectorFormat)
{
    for (int i = 0; i < 20; ++i) {
        // The outer base64 layer holds the eight vector characters followed by a second base64
        // text, which is the ciphertext.
        const QByteArray inner = QByteArray::fromBase64(crypt.EnCryptString(kSample).toLatin1());
        const QByteArray vector = inner.left(8);
        ASSERT_EQ(vector.size(), 8);
        // 8 of the 64 base64 characters: 48 bits, where digits gave 10^8 values.
        for (char c : vector)
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/') << vector.constData();
        // CFB-8 needs no padding, so the ciphertext has as many bytes as the text in the code
        // page: 16 for the sample.
        EXPECT_EQ(QByteArray::fromBase64(inner.mid(8)).size(), qz::toWindows1252(kSample).size());
    }
}

// Both base64 layers are the padded standard form for every remainder of
// the length (no line breaks, "=" padding), as any base64 reader expects.
TEST_F(CryptTest, EncryptedStringIsStandardBase64AtEveryLength)
{
    // The five-character pattern repeated 16 times gives 80 characters, enough for each n up to
    // 79. The lengths thus pass through all remainders of 3, which decide the "=" padding.
    for (int n = 0; n < 80; ++n) {
        SCOPED_TRACE(n);
        const QString plain = QStringLiteral("äb€?x").repeated(16).left(n);
        for (const QString &encrypted : {crypt.EnCryptString(plain), crypt.EnCryptString2(plain)}) {
            const QByteArray outer = encrypted.toLatin1();
            const QByteArray inner = QByteArray::fromBase64(outer);
            // Qt's decoder skips characters that are not base64, so decoding alone would forgive
            // line breaks. Encoding again and comparing does not.
            EXPECT_EQ(inner.toBase64(), outer);
            EXPECT_EQ(QByteArray::fromBase64(inner.mid(8)).toBase64(), inner.mid(8));
        }
        EXPECT_EQ(crypt.DeCryptString(crypt.EnCryptString(plain)), plain);
        EXPECT_EQ(crypt.DeCryptString2(crypt.EnCryptString2(plain)), plain);
    }
}

// The vector is random, not the clock: many encryptions in a row differ.
TEST_F(CryptTest, EncryptionsOfOneValueDiffer)
{
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(crypt.EnCryptString(QStringLiteral("same")));
    // The set drops duplicates, so 200 entries mean that no result came twice. With 48 random bits
    // a chance repeat among 200 is negligible.
    EXPECT_EQ(seen.size(), 200);
}

TEST_F(CryptTest, KeysAreNotInterchangeable)
{
    const QString x = QStringLiteral("geheim");
    // The test only asks that the other key does not give the text back. It does not ask for an
    // empty result, so callers cannot take one as the sign of a wrong key.
    EXPECT_NE(crypt.DeCryptStringEx2(crypt.EnCryptString(x)), x);
    EXPECT_NE(crypt.DeCryptString(crypt.EnCryptStringEx2(x)), x);
}

TEST_F(CryptTest, LengthHidingPlainTextAlwaysHas52Characters)
{
    for (int n : {0, 1, 25, 49, 50}) {
        SCOPED_TRACE(n);
        const QString x(n, QLatin1Char('v'));
        // Encrypting with the length-hiding method and decrypting with the plain one lays open the
        // inner text. This works because both use the same key and the same outer format.
        const QString plain = crypt.DeCryptString(crypt.EnCryptString2(x));
        EXPECT_EQ(plain.size(), 52);
        // The two digits give the length and the text stands at the end: for n = 1 the result is
        // "01", 49 fill characters and one "v".
        EXPECT_EQ(plain.left(2), QString::number(n).rightJustified(2, QLatin1Char('0')));
        EXPECT_TRUE(plain.endsWith(x));
    }
}

TEST_F(CryptTest, DecryptingGarbageNeverFails)
{
    EXPECT_EQ(crypt.DeCryptString3(QStringLiteral("   ")), QString());
    const QString inputs[] = {QString(), QStringLiteral("x"), QStringLiteral("QUJD"), QStringLiteral("@@@@"),
                              QStringLiteral("MTIzNDU2Nzg="), QStringLiteral("MTIzNDU2NzhAQEA=")};
    for (const QString &in : inputs) {
        SCOPED_TRACE(in.toStdString());
        // The results are dropped on purpose: for these inputs the check is that each call returns
        // at all.
        crypt.DeCryptString(in);
        crypt.DeCryptString2(in);
        crypt.DeCryptString3(in);
        crypt.Base64DecodeStr(in);
    }
    auto *rng = QRandomGenerator::global();
    for (int i = 0; i < 200; ++i) {
        QString s;
        // The upper bound is exclusive and zero is left out, so characters run from 1 to 0x2FE.
        // Many of them have no code in Windows-1252.
        for (int k = rng->bounded(120); k > 0; --k)
            s += QChar(static_cast<char16_t>(rng->bounded(1, 0x2FF)));
        crypt.DeCryptString(s);
        // Wrapping the random text in valid base64 takes it past the outer layer, so the code
        // behind that layer meets the garbage too.
        crypt.DeCryptString2(crypt.Base64EncodeStr(s));
    }
}

// ---- the container

TEST_F(CryptTest, ReadsAKnownContainer)
{
    // The container is laid down byte by byte, so the reader is tested without help from
    // WriteFile().
    writeBytes(path("known.uli"),
               fromHex("515a43525950540003004d7a45304d5455354d6a597a5a6d3555646c564a6156646d6245685861466c5a656d566f4f5655"
                       "72527a527362325675566a466a50513d3d4305df13"));
    QString text;
    EXPECT_EQ(crypt.GetFileType(path("known.uli")), 3);
    ASSERT_TRUE(crypt.GetFileText(path("known.uli"), text));
    EXPECT_EQ(text, QStringLiteral("[USERLOGIN]\r\nUSER=abc\r\n"));
}

TEST_F(CryptTest, WriteFileLayoutPerMethod)
{
    const QString text = QStringLiteral("Größe €");
    const QByteArray ansi = qz::toWindows1252(text);

    ASSERT_TRUE(crypt.WriteFile(path("m0"), text, cymNo));
    // cymNo writes the bare text without header or checksum, which is why the type comes back as
    // 0, the same as for a plain text file.
    EXPECT_EQ(readBytes(path("m0")), ansi);
    EXPECT_EQ(crypt.GetFileType(path("m0")), 0);

    ASSERT_TRUE(crypt.WriteFile(path("m1"), text, cymNot));
    const QByteArray m1 = readBytes(path("m1"));
    // The header is seven letters, a zero, the type and another zero. With seven text bytes and
    // four checksum bytes the file has 10 + 7 + 4 = 21.
    ASSERT_EQ(m1.size(), 10 + ansi.size() + 4);
    // The length 10 must be given, because without it the byte array would end at the first zero
    // in the literal.
    EXPECT_EQ(m1.left(10), QByteArray("QZCRYPT\0\x01\0", 10));
    for (int i = 0; i < ansi.size(); ++i)
        EXPECT_EQ(static_cast<char>(~m1.at(10 + i)), ansi.at(i));
    // The checksum covers the text before its bytes are inverted, not the bytes that stand in the
    // file.
    const std::uint32_t crc = qz::qzCrc32(ansi);
    EXPECT_EQ(m1.right(4), QByteArray::fromRawData(reinterpret_cast<const char *>(&crc), 4));  // little-endian host

    for (TCryptMethode m : {cymBlowfish, cymqzblow}) {
        SCOPED_TRACE(int(m));
        ASSERT_TRUE(crypt.WriteFile(path("m3"), text, m));
        const QByteArray m3 = readBytes(path("m3"));
        EXPECT_EQ(m3.left(10), QByteArray("QZCRYPT\0\x03\0", 10));  // method 2 is stored as 3
        // Taking off 14 bytes removes the header of 10 and the checksum of 4. What remains is an
        // ordinary EnCryptString() value.
        EXPECT_EQ(crypt.DeCryptString(QString::fromLatin1(m3.mid(10, m3.size() - 14))), text);
        QString back;
        ASSERT_TRUE(crypt.GetFileText(path("m3"), back));
        EXPECT_EQ(back, text);
    }
}

TEST_F(CryptTest, ContainerRoundTripsOverTexts)
{
    const QString cases[] = {QString(), QStringLiteral("x"), QStringLiteral("[A]\r\nB=äöü €\r\n"),
                             QStringLiteral("0123456789").repeated(500)};
    // Each round rewrites the same file, at times with fewer bytes: "x" takes 30 under cymqzblow
    // (10 + 16 + 4), and the next text only 14 under cymNo. A tail left from the longer file would
    // show.
    for (const QString &x : cases)
        for (TCryptMethode m : {cymNo, cymNot, cymBlowfish, cymqzblow}) {
            SCOPED_TRACE(int(m));
            ASSERT_TRUE(crypt.WriteFile(path("rt"), x, m));
            QString back;
            ASSERT_TRUE(crypt.GetFileText(path("rt"), back));
            EXPECT_EQ(back, x);
        }
}

TEST_F(CryptTest, ReadersAcceptTheOlderMagicWords)
{
    // Files of older installations carry the older checksum: as many bytes of
    // the text's UTF-16 LE form as it has characters ("a", 0, "b" for "abc").
    const std::uint32_t olderCrc = qz::qzCrc32(QByteArray("a\0b", 3));
    for (const char *magic : {"JVCRYPT", "QVCRYPT"}) {
        QByteArray bytes(magic);
        bytes += QByteArray("\0\x01\0", 3);
        for (char c : QByteArray("abc"))
            bytes += static_cast<char>(~c);
        // Shifting puts the lowest byte first whatever the byte order of the host.
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((olderCrc >> (8 * i)) & 0xFF);
        writeBytes(path("old"), bytes);
        QString text;
        EXPECT_EQ(crypt.GetFileType(path("old")), 1);
        ASSERT_TRUE(crypt.GetFileText(path("old"), text));
        EXPECT_EQ(text, QStringLiteral("abc"));
    }
}

TEST_F(CryptTest, PlainFileIsReturnedAsItStands)
{
    // One letter differs from the magic word, so nothing is treated as a header: the zero bytes
    // and the 3 come back as characters of the text.
    writeBytes(path("plain"), QByteArray("QZCRYPX\0\x03\0 \xe4\x80", 13));
    QString text;
    ASSERT_TRUE(crypt.GetFileText(path("plain"), text));
    EXPECT_EQ(text, QStringLiteral("QZCRYPX") + QChar(0) + QChar(3) + QChar(0) + QStringLiteral(" ä€"));
    EXPECT_EQ(crypt.GetFileType(path("plain")), 0);
}

TEST_F(CryptTest, MissingFile)
{
    // Starting with a value shows that a failed read empties the text instead of leaving the old
    // one. The type -1 keeps a missing file apart from a plain one, which gives 0.
    QString text = QStringLiteral("old");
    EXPECT_FALSE(crypt.GetFileText(path("missing"), text));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(crypt.GetFileType(path("missing")), -1);
    EXPECT_FALSE(crypt.GetFileTextBin(path("missing"), text));
    EXPECT_FALSE(crypt.GetFileText64(path("missing"), text));
}

// The checksum of a container in the form written here, little-endian.
QByteArray checksumOf(const QByteArray &ansi)
{
    const std::uint32_t crc = qz::qzCrc32(ansi);
    QByteArray bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((crc >> (8 * i)) & 0xFF);
    return bytes;
}

TEST_F(CryptTest, DamagedContainersAreRejectedAndNeverCrash)
{
    // Answers each message at once, because a container of type 2 reports itself through a message
    // and the random files below can have that type.
    qz::ScopedMessageHandler quiet([](const qz::MessageRequest &) { return qz::MessageResult::Ok; });
    const QByteArray type3 = QByteArray("QZCRYPT\0\x03\0", 10);
    struct Case { const char *name; QByteArray bytes; bool readable; };
    // The cases with broken base64 carry the checksum of an empty text. If a decoding failure were
    // passed on as empty text, the checksum would agree, so the failure has to be noticed earlier.
    // In the type 1 cases, 9e and 9d are the inverted bytes 61 and 62, that is "ab".
    const Case cases[] = {
        {"9 bytes", QByteArray("QZCRYPT\0\x03", 9), false},
        {"7 bytes", QByteArray("QZCRYPT"), false},
        {"type 4", QByteArray("QZCRYPT\0\x04\0abcd\0\0\0\0", 18), false},
        {"type 255", QByteArray("QZCRYPT\0\xff\0abcd\0\0\0\0", 18), false},
        {"header only", QByteArray("QZCRYPT\0\x03\0", 10), false},
        {"no checksum", QByteArray("QZCRYPT\0\x03\0ab", 12), false},
        {"odd payload", QByteArray("QZCRYPT\0\x03\0MTIzNDU2NzhAQ\0\0\0\0", 28), false},
        {"payload not base64", type3 + "!!!!" + checksumOf(""), false},
        {"inner layer not base64", type3 + QByteArray("12345678!!").toBase64() + checksumOf(""), false},
        {"vector too short", type3 + QByteArray("1234").toBase64() + checksumOf(""), false},
        {"type 1 odd", QByteArray("QZCRYPT\0\x01\0\x01\x02\x03", 13), false},
        {"type 1 wrong checksum", QByteArray("QZCRYPT\0\x01\0\x9e\x9d\0\0\0\0", 16), false},
        {"type 1 right checksum", QByteArray("QZCRYPT\0\x01\0\x9e\x9d", 12) + checksumOf("ab"), true},
        {"type 0 wrong checksum", QByteArray("QZCRYPT\0\0\0hello\0\0\0\0", 19), false},
        {"type 0 right checksum", QByteArray("QZCRYPT\0\0\0hello", 15) + checksumOf("hello"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path("bad"), c.bytes);
        QString text;
        EXPECT_EQ(crypt.GetFileText(path("bad"), text), c.readable);
        // The error text is empty exactly when the file was readable, so it must also be cleared
        // after a failure in the case before.
        EXPECT_EQ(crypt.ReadError().isEmpty(), c.readable) << crypt.ReadError().toStdString();
        if (!c.readable) {
            EXPECT_TRUE(text.isEmpty());
        }
        crypt.GetFileType(path("bad"));
    }
    auto *rng = QRandomGenerator::global();
    for (int i = 0; i < 300; ++i) {
        QByteArray bytes = QByteArray("QZCRYPT\0", 8);
        // Draws one of the types 0 to 3, so that the random rest gets as far as the code for each
        // type instead of failing at an unknown one.
        bytes += static_cast<char>(rng->bounded(4));
        for (int k = rng->bounded(200); k > 0; --k)
            bytes += static_cast<char>(rng->bounded(256));
        writeBytes(path("random"), bytes);
        QString text;
        crypt.GetFileText(path("random"), text);
    }
}

// A container that was damaged after it was written is read either as it was
// written or not at all (never as other text that a rewrite would then store).
TEST_F(CryptTest, DamagedCopiesOfAGoodContainerNeverReadAsOtherText)
{
    const QString original = QStringLiteral("[USERLOGIN]\r\nPASSWORD=geheim\r\nDBSERVER=db.example\r\n");
    auto *rng = QRandomGenerator::global();
    for (TCryptMethode method : {cymNot, cymqzblow}) {
        SCOPED_TRACE(int(method));
        ASSERT_TRUE(crypt.WriteFile(path("good"), original, method));
        const QByteArray good = readBytes(path("good"));
        for (int i = 0; i < 400; ++i) {
            QByteArray bytes = good;
            const int changes = 1 + rng->bounded(3);
            for (int k = 0; k < changes; ++k) {
                // The position runs from 10 to the last byte, so both payload and checksum can be
                // hit.
                const qsizetype at = 10 + rng->bounded(bytes.size() - 10);  // the header left intact
                // The XOR value is 1 to 255, not 0, so each step really changes its byte. Two
                // steps can still hit the same place and cancel out, and such a copy may read as
                // the good text.
                bytes[at] = static_cast<char>(bytes.at(at) ^ (1 + rng->bounded(255)));
            }
            // Every seventh copy loses 1 to 8 bytes, which can take the whole checksum and the end
            // of the payload with it.
            if (i % 7 == 0)
                bytes.chop(1 + rng->bounded(8));  // a torn tail
            writeBytes(path("copy"), bytes);
            QString text;
            if (crypt.GetFileText(path("copy"), text)) {
                // Being refused is a valid outcome here; only a successful read with other text
                // fails the test.
                EXPECT_EQ(text, original) << i;
            }
        }
    }
}

TEST_F(CryptTest, ContainerOfAnotherKeyIsUnreadable)
{
    // The two key files differ only in PassphraseA, the one this container is encrypted with.
    // Having the second passphrase in common must not make it readable.
    writeBytes(path("site1.ini"), "[Crypt]\nPassphraseA=the passphrase of site one\nPassphraseB=and its second one\n");
    writeBytes(path("site2.ini"), "[Crypt]\nPassphraseA=a passphrase of another site\nPassphraseB=and its second one\n");
    qz::setCryptKeyFilePath(path("site1.ini"));
    ASSERT_TRUE(crypt.WriteFile(path("p.uli"), QStringLiteral("[S]\r\nK=v\r\n"), cymqzblow));
    // The same crypt object goes on after the switch, so it has to work with the keys of the file
    // named last.
    qz::setCryptKeyFilePath(path("site2.ini"));
    QString text;
    EXPECT_FALSE(crypt.GetFileText(path("p.uli"), text));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_TRUE(crypt.ReadError().contains(QStringLiteral("anderen Schlüssel"))) << crypt.ReadError().toStdString();
    EXPECT_EQ(crypt.ReadKey(), qz::ContainerKey::None);
}

// New settings files may hold a password: 0600.  A file the operator opened
// up keeps its mode when it is rewritten.
TEST_F(CryptTest, NewFilesAreForTheOwnerOnlyAndExistingOnesKeepTheirMode)
{
    for (TCryptMethode method : {cymNo, cymNot, cymqzblow}) {
        SCOPED_TRACE(int(method));
        // The file of the round before has mode 0640 by now and would keep it, so it must go
        // before a new file's mode can be checked.
        QFile::remove(path("new.uli"));
        ASSERT_TRUE(crypt.WriteFile(path("new.uli"), QStringLiteral("x"), method));
        EXPECT_EQ(qz::test::modeOf(path("new.uli")), 0600);
        ASSERT_EQ(::chmod(QFile::encodeName(path("new.uli")).constData(), 0640), 0);
        ASSERT_TRUE(crypt.WriteFile(path("new.uli"), QStringLiteral("y"), method));
        EXPECT_EQ(qz::test::modeOf(path("new.uli")), 0640);
    }
}

TEST_F(CryptTest, Version1ContainerIsRefusedWithAMessage)
{
    std::vector<qz::MessageRequest> shown;
    const qz::test::MessageRecording recording(shown);
    writeBytes(path("v1.uli"), QByteArray("QZCRYPT\0\x02\0payload\0\0\0\0", 21));
    QString text = QStringLiteral("x");
    // The call reports success although it delivers no text. A caller learns of the refusal from
    // m_bHalt, not from the return value.
    EXPECT_TRUE(crypt.GetFileText(path("v1.uli"), text));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_TRUE(crypt.m_bHalt);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, qz::MessageKind::Error);
    EXPECT_EQ(shown[0].buttons, qz::MessageButtons::Ok);
    EXPECT_EQ(shown[0].text, QStringLiteral("Zugriff auf Crypto-Daten aus Version 1 in Datei \"%1\".\r\n"
                                            "Datei bitte vor der weiteren Verarbeitung konvertieren.")
                                 .arg(path("v1.uli")));
    // m_bHalt is never reset by the class.
    ASSERT_TRUE(crypt.WriteFile(path("ok"), QStringLiteral("a"), cymNot));
    // A good read of another file leaves the flag as it is, so a caller that reuses the object has
    // to reset it.
    EXPECT_TRUE(crypt.GetFileText(path("ok"), text));
    EXPECT_TRUE(crypt.m_bHalt);
}

// A descendant that can convert version 1 sees the payload text.
TEST_F(CryptTest, DescendantCanReadVersion1)
{
    // Overriding ReadVersion1() replaces the refusal: its result becomes the file's text and
    // m_bHalt stays false. It gets the payload without the ten header bytes and the last four.
    struct Converter : TQzCrypt {
        QString ReadVersion1(const QString &, const QString &Text) override { return QStringLiteral("v1:") + Text; }
    } converter;
    writeBytes(path("v1"), QByteArray("QZCRYPT\0\x02\0abc\0\0\0\0", 17));
    QString text;
    ASSERT_TRUE(converter.GetFileText(path("v1"), text));
    EXPECT_EQ(text, QStringLiteral("v1:abc"));
    EXPECT_FALSE(converter.m_bHalt);
}

TEST_F(CryptTest, RawFileTextAndItsBase64)
{
    // The literal is split before the "a", since the hex escape would otherwise take that letter
    // in as another digit.
    writeBytes(path("raw"), QByteArray("\x00\x80\xff" "a", 4));
    QString text;
    ASSERT_TRUE(crypt.GetFileTextBin(path("raw"), text));
    // Here a byte becomes the character with the same number, so 80 stays U+0080. GetFileText()
    // would turn it into a euro sign.
    EXPECT_EQ(text, QString::fromLatin1(QByteArray("\x00\x80\xff" "a", 4)));
    ASSERT_TRUE(crypt.GetFileText64(path("raw"), text));
    EXPECT_EQ(text, QStringLiteral("AID/YQ=="));
}

// A failed write leaves the old file as it was and reports false.
TEST_F(CryptTest, FailedWriteKeepsTheOldFile)
{
    EXPECT_FALSE(crypt.WriteFile(path("no/such/dir/file"), QStringLiteral("x"), cymNo));

    ASSERT_TRUE(crypt.WriteFile(path("keep"), QStringLiteral("old"), cymqzblow));
    QString target = path("keep");
    // Only the directory loses its write permission, not the file in it. The write has to fail all
    // the same, as it needs a new file in that directory.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Permission bits do not hold root back, so the directory still counts as writable then and
    // another target is needed.
    if (QFileInfo(dir.path()).isWritable())
        target = QStringLiteral("/proc/version");  // as root: a file whose directory takes no new files
    const QByteArray before = readBytes(target);
    ASSERT_FALSE(before.isEmpty());
    EXPECT_FALSE(crypt.WriteFile(target, QStringLiteral("new"), cymqzblow));
    // Gives the permission back, without which the files in the directory could not be deleted
    // afterwards.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(readBytes(target), before);
}

// ---- the key file

// A key file's passphrase under 16 characters, one with characters that the
// code page cannot hold (two different Cyrillic passphrases would be the same
// key of "?"), or a missing entry make the key file unusable: nothing is
// encrypted or written with it, and the built-in passphrases do not step in.
// The reason names the entry, never the passphrase.
TEST_F(CryptTest, AWeakOrIncompleteKeyFileIsRefused)
{
    ASSERT_TRUE(crypt.WriteFile(path("old.uli"), QStringLiteral("[S]\r\nK=v\r\n"), cymqzblow));  // built-in key
    // "fifteen chars.." has 15 characters and "sixteen chars ok" has 16, so the limit is tested on
    // both sides. In the last case both entries are there but stand outside the section, which
    // counts as missing.
    const struct {
        const char *content;
        const char *reason;
    } cases[] = {
        {"[Crypt]\nPassphraseA=short\nPassphraseB=sixteen chars ok\n",
         "die Passphrase PassphraseA wird nicht verwendet, denn sie hat weniger als 16 Zeichen"},
        {"[Crypt]\nPassphraseA=fifteen chars..\nPassphraseB=sixteen chars ok\n",
         "die Passphrase PassphraseA wird nicht verwendet, denn sie hat weniger als 16 Zeichen"},
        {"[Crypt]\nPassphraseA=sixteen chars ok\nPassphraseB=\xd0\xbf\xd0\xb0\xd1\x80\xd0\xbe\xd0\xbb\xd1\x8c "
         "\xd0\xbf\xd0\xb0\xd1\x80\xd0\xbe\xd0\xbb\xd1\x8c \xd0\xbf\xd0\xb0\xd1\x80\xd0\xbe\xd0\xbb\xd1\x8c\n",
         "die Passphrase PassphraseB wird nicht verwendet, denn sie enthält Zeichen, die die Codepage Windows-1252 "
         "nicht darstellen kann"},
        {"[Crypt]\nPassphraseA=my own passphrase\n", "der Eintrag PassphraseB im Abschnitt [Crypt] fehlt"},
        {"PassphraseA=my own passphrase\nPassphraseB=my own passphrase\n",
         "der Eintrag PassphraseA im Abschnitt [Crypt] fehlt"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.content);
        QFile::remove(path("keys.ini"));
        writeBytes(path("keys.ini"), c.content);
        QFile::setPermissions(path("keys.ini"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The path is the same in each round, so setting it again has to replace what was loaded
        // from the file's earlier content.
        qz::setCryptKeyFilePath(path("keys.ini"));
        const qz::CryptKeys &keys = qz::cryptKeys();
        EXPECT_EQ(keys.error, QStringLiteral("Die Schlüsseldatei „%1“ lässt sich nicht verwenden: %2. Ohne sie werden "
                                             "keine verschlüsselten Dateien gelesen oder geschrieben; der eingebaute "
                                             "Schlüssel tritt nicht an ihre Stelle.")
                                  .arg(path("keys.ini"), QString::fromUtf8(c.reason)));
        EXPECT_TRUE(keys.keyA.isEmpty());
        EXPECT_TRUE(keys.keyB.isEmpty());
        // "short" and "own passphrase" are pieces of the passphrases above; finding them in the
        // message would mean that it gives a passphrase away.
        EXPECT_FALSE(keys.error.contains(QStringLiteral("short")));
        EXPECT_FALSE(keys.error.contains(QStringLiteral("own passphrase")));
        // The encrypting methods have no return code and report the unusable key by an empty
        // result. A caller must check for that before storing it.
        EXPECT_TRUE(crypt.EnCryptString(QStringLiteral("x")).isEmpty());
        EXPECT_TRUE(crypt.EnCryptString3(QStringLiteral("x")).isEmpty());
        EXPECT_FALSE(crypt.WriteFile(path("new.uli"), QStringLiteral("x"), cymqzblow));
        EXPECT_EQ(crypt.WriteError(), keys.error);
        EXPECT_FALSE(QFileInfo::exists(path("new.uli")));
        QString text;
        // This file was written under the built-in key and would be readable with it, so the
        // refusal shows that no fallback takes place.
        EXPECT_FALSE(crypt.GetFileText(path("old.uli"), text));
        EXPECT_EQ(crypt.ReadError(), keys.error);
        EXPECT_TRUE(text.isEmpty());
    }
}

TEST_F(CryptTest, KeyFileReplacesBothPassphrases)
{
    const QString x = QStringLiteral("Wert");
    // Both values must be made before the key file is set, while the built-in passphrases still
    // apply.
    const QString underBuiltInA = crypt.EnCryptString(x);
    const QString underBuiltInB = crypt.EnCryptStringEx2(x);

    writeBytes(path("keys.ini"), "[Crypt]\nPassphraseA=my own passphrase\nPassphraseB=my second passphrase\n");
    QFile::setPermissions(path("keys.ini"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    qz::setCryptKeyFilePath(path("keys.ini"));
    // A passphrase shorter than 56 characters becomes the key as it stands, neither filled up nor
    // hashed.
    EXPECT_EQ(qz::cryptKeys().keyA, QByteArray("my own passphrase"));
    EXPECT_EQ(qz::cryptKeys().keyB, QByteArray("my second passphrase"));
    // Once a key file is in use, values encrypted under the built-in passphrases no longer
    // decrypt, so they must be converted before the switch.
    EXPECT_NE(crypt.DeCryptString(underBuiltInA), x);
    EXPECT_NE(crypt.DeCryptStringEx2(underBuiltInB), x);
    EXPECT_EQ(crypt.DeCryptString(crypt.EnCryptString(x)), x);
    EXPECT_EQ(crypt.DeCryptStringEx2(crypt.EnCryptStringEx2(x)), x);
}

TEST(CryptKeys, BuiltInKeysAreTheFirst56Characters)
{
    const qz::CryptKeys keys = qz::builtInCryptKeys();
    EXPECT_EQ(keys.keyA, kKeyA);
    EXPECT_EQ(keys.keyB, QByteArray("5d2c8a0e71b9f4e6d3c0a8174e3f9b4c0d6a3e8f21b7c9d05ea3f60b"));
    // A key file that is not there gives no keys: the built-in ones are never a fallback.
    const qz::CryptKeys missing = qz::loadCryptKeys(QStringLiteral("/nonexistent/keys.ini"));
    // The path is handed straight to loadCryptKeys(), without setCryptKeyFilePath(). A caller has
    // to ask ok() before it uses the keys, since a missing file shows up only there and in the
    // empty fields.
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(missing.keyA.isEmpty());
}

} // namespace
