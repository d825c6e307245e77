// SPDX-License-Identifier: MIT
// The encrypted ini file and the ini text it holds.

#include "Sys/cmod_Ini.h"
#include "Sys/ini_text.h"
#include "platform/message_dialog.h"

#include <QFile>

#include "tests/common/builtin_keys_test.h"
#include "tests/common/message_recording.h"
#include "tests/common/qt_gtest_printers.h"
#include "tests/common/test_files.h"

#include <gtest/gtest.h>

using qz::test::readBytes;
using qz::test::writeBytes;

namespace {

// Lines may end in CRLF or LF. Blanks around a name or value are dropped, a comment line or one
// without an equals sign gives no key, and sections() and keys() return the names in file order
// with their own spelling.
TEST(IniText, ReadsSectionsAndKeysWithoutRegardToCase)
{
    const qz::IniText ini(QStringLiteral("; comment\r\n[UserLogin]\r\n  User = abc \r\nEMPTY=\r\nuser=second\r\n"
                                         "[Other]\nA=1=2\nno equals sign\n"));
    // Where a key stands twice, value() gives the first line: "User = abc" wins over
    // "user=second", although keys() lists both.
    EXPECT_EQ(ini.value(QStringLiteral("USERLOGIN"), QStringLiteral("USER"), QStringLiteral("d")), QStringLiteral("abc"));
    // A key that is present with nothing after the equals sign gives the empty text; the default
    // is for a missing key or section.
    EXPECT_EQ(ini.value(QStringLiteral("userlogin"), QStringLiteral("empty"), QStringLiteral("d")), QString());
    EXPECT_EQ(ini.value(QStringLiteral("USERLOGIN"), QStringLiteral("MISSING"), QStringLiteral("d")), QStringLiteral("d"));
    // The line is split at its first equals sign, so A=1=2 is the key A with the value 1=2.
    EXPECT_EQ(ini.value(QStringLiteral("Other"), QStringLiteral("A"), QString()), QStringLiteral("1=2"));
    EXPECT_EQ(ini.value(QStringLiteral("Nowhere"), QStringLiteral("A"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(ini.sections(), (QStringList{QStringLiteral("UserLogin"), QStringLiteral("Other")}));
    EXPECT_EQ(ini.keys(QStringLiteral("userlogin")),
              (QStringList{QStringLiteral("User"), QStringLiteral("EMPTY"), QStringLiteral("user")}));
}

TEST(IniText, WritingKeepsCommentsAndOrder)
{
    qz::IniText ini(QStringLiteral("; head\n[A]\nx=1\n\n[B]\ny=2\n"));
    // Finds x=1 without regard to case and changes the value in place; the file's own spelling of
    // the name stays.
    ini.setValue(QStringLiteral("a"), QStringLiteral("X"), QStringLiteral("10"));
    // A new key goes after the last key of its section, ahead of the blank line that separates it
    // from [B].
    ini.setValue(QStringLiteral("A"), QStringLiteral("z"), QStringLiteral("3"));
    // An unknown section is added at the end. CR and LF in a value become one blank each, hence
    // the two blanks in the result; kept as they are, they would start another line in the file.
    ini.setValue(QStringLiteral("C"), QStringLiteral("w"), QStringLiteral("multi\r\nline"));
    EXPECT_EQ(ini.toText(), QStringLiteral("; head\r\n[A]\r\nx=10\r\nz=3\r\n\r\n[B]\r\ny=2\r\n[C]\r\nw=multi  line\r\n"));
    ini.removeKey(QStringLiteral("A"), QStringLiteral("X"));
    // Takes the header and its keys. The blank line above [B] counts as part of [A] and stays.
    ini.removeSection(QStringLiteral("b"));
    EXPECT_EQ(ini.toText(), QStringLiteral("; head\r\n[A]\r\nz=3\r\n\r\n[C]\r\nw=multi  line\r\n"));
    // Written text reads back to the same text, so saving again does not change a file any
    // further.
    EXPECT_EQ(qz::IniText(ini.toText()).toText(), ini.toText());
}

class CryptIniTest : public qz::test::BuiltInKeysTest
{
};

TEST_F(CryptIniTest, WritesAndReadsBackPerMethod)
{
    for (TCryptMethode m : {cymNo, cymNot, cymqzblow}) {
        SCOPED_TRACE(int(m));
        {
            // The writer has its own block, so it is gone before the file is read back from disk.
            TCryptIniFile ini(path("p.uli"), 1, m);
            ini.WriteString(QStringLiteral("USERLOGIN"), QStringLiteral("USER"), QStringLiteral("Müller €"));
            ini.WriteString(QStringLiteral("USERLOGIN"), QStringLiteral("DBPORT"), QStringLiteral("3306"));
            ASSERT_TRUE(ini.UpdateFile());
        }
        TQzCrypt crypt;
        EXPECT_EQ(crypt.GetFileType(path("p.uli")), int(m));
        // The reader is given cymqzblow in each pass, whatever the file was written with: how to
        // decode comes from the file, not from this argument.
        const TCryptIniFile back(path("p.uli"), 1, cymqzblow);
        EXPECT_TRUE(back.Loaded());
        EXPECT_EQ(back.ReadString(QStringLiteral("userlogin"), QStringLiteral("user"), QString()), QStringLiteral("Müller €"));
        EXPECT_EQ(back.ReadString(QStringLiteral("USERLOGIN"), QStringLiteral("DBPORT"), QString()), QStringLiteral("3306"));
        // The next pass starts without a file, so what it reads back is its own writing.
        QFile::remove(path("p.uli"));
    }
}

TEST_F(CryptIniTest, EncryptedFileHoldsNoClearText)
{
    TCryptIniFile ini(path("p.uli"), 1, cymqzblow);
    ini.WriteString(QStringLiteral("USERLOGIN"), QStringLiteral("PASSWORD"), QStringLiteral("s3cret"));
    ASSERT_TRUE(ini.UpdateFile());
    const QByteArray bytes = readBytes(path("p.uli"));
    // The marker at the front stays readable, but the name of a key has to be hidden as well as
    // its value.
    EXPECT_TRUE(bytes.startsWith("QZCRYPT"));
    EXPECT_FALSE(bytes.contains("s3cret"));
    EXPECT_FALSE(bytes.contains("PASSWORD"));
}

TEST_F(CryptIniTest, MissingOrDamagedFilesReadAsEmpty)
{
    // Declared before the recording that fills it, so that it is destroyed after it.
    std::vector<qz::MessageRequest> shown;
    const qz::test::MessageRecording recording(shown);
    const TCryptIniFile missing(path("missing.uli"), 1, cymqzblow);
    EXPECT_FALSE(missing.Loaded());
    EXPECT_EQ(missing.ReadString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("d")), QStringLiteral("d"));

    // The lengths are given because the data holds zero bytes; without them QByteArray would end
    // at the first one, after the seven letters.
    const QByteArray damaged[] = {QByteArray("QZCRYPT\0\x03", 9), QByteArray("QZCRYPT\0\x09\0xxxx\0\0\0\0", 18),
                                  QByteArray("QZCRYPT\0\x03\0%%%%\0\0\0\0", 18), QByteArray("QZCRYPT\0\x02\0abc\0\0\0\0", 17)};
    for (const QByteArray &bytes : damaged) {
        writeBytes(path("bad.uli"), bytes);
        const TCryptIniFile ini(path("bad.uli"), 1, cymqzblow);
        EXPECT_TRUE(ini.ReadSections().isEmpty());
        EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("d")), QStringLiteral("d"));
    }
    // Five files were opened, the missing one and four damaged ones, and together they raise a
    // single message.
    EXPECT_EQ(shown.size(), 1u);  // the version-1 container
}

// A file that exists but cannot be read (damaged, unknown type, version 1)
// is not overwritten by a save: its content may still be recovered.
TEST_F(CryptIniTest, UnreadableFileIsNotOverwritten)
{
    qz::ScopedMessageHandler handler([](const qz::MessageRequest &) { return qz::MessageResult::Ok; });
    const QByteArray future("QZCRYPT\0\x07\0future\0\0\0\0", 20);
    writeBytes(path("future.uli"), future);
    TCryptIniFile ini(path("future.uli"), 1, cymqzblow);
    // The refusal is settled when the file is opened. WriteString() may still change the text in
    // memory; UpdateFile() is what leaves the disk alone.
    EXPECT_FALSE(ini.Writable());
    ini.WriteString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"));
    EXPECT_FALSE(ini.UpdateFile());
    EXPECT_EQ(readBytes(path("future.uli")), future);
}

// Containers that decode to nothing or to garbage (bad base64, another key,
// a checksum that fits no form) are refused as well, with a German reason.
TEST_F(CryptIniTest, DamagedOrForeignContainersAreNotOverwritten)
{
    TQzCrypt crypt;
    ASSERT_TRUE(crypt.WriteFile(path("good.uli"), QStringLiteral("[USERLOGIN]\r\nPASSWORD=x\r\nUSER=y\r\n"), cymqzblow));
    QByteArray flipped = readBytes(path("good.uli"));
    // XOR with a nonzero mask changes the byte whatever its encrypted value is. In the containers
    // spelled out in these tests the payload begins at index 10, so index 14 lies inside it.
    flipped[14] = static_cast<char>(flipped.at(14) ^ 0x01);
    QByteArray wrongChecksum = readBytes(path("good.uli"));
    wrongChecksum[wrongChecksum.size() - 1] = static_cast<char>(wrongChecksum.back() ^ 0x40);
    struct Case { const char *name; QByteArray bytes; };
    const Case cases[] = {
        {"bad base64", QByteArray("QZCRYPT\0\x03\0%%%%\0\0\0\0", 18)},
        {"payload byte changed", flipped},
        {"checksum changed", wrongChecksum},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path("bad.uli"), c.bytes);
        TCryptIniFile ini(path("bad.uli"), 1, cymqzblow);
        EXPECT_FALSE(ini.Loaded());
        EXPECT_FALSE(ini.Writable());
        // ErrorText() first tells that the file could not be read; after the refused save it says
        // that the file was left unchanged.
        EXPECT_TRUE(ini.ErrorText().contains(QStringLiteral("kann nicht gelesen werden"))) << ini.ErrorText().toStdString();
        ini.WriteString(QStringLiteral("USERLOGIN"), QStringLiteral("USER"), QStringLiteral("z"));
        EXPECT_FALSE(ini.UpdateFile());
        EXPECT_TRUE(ini.ErrorText().contains(QStringLiteral("unverändert"))) << ini.ErrorText().toStdString();
        EXPECT_EQ(readBytes(path("bad.uli")), c.bytes);
    }
    // The good file under another site's key.
    writeBytes(path("keys.ini"), "[Crypt]\nPassphraseA=a passphrase of another site\n");
    // good.uli was written before this switch and its bytes are intact, so the key is the one
    // thing that differs.
    qz::setCryptKeyFilePath(path("keys.ini"));
    const QByteArray good = readBytes(path("good.uli"));
    TCryptIniFile foreign(path("good.uli"), 1, cymqzblow);
    EXPECT_FALSE(foreign.Writable());
    foreign.WriteString(QStringLiteral("USERLOGIN"), QStringLiteral("USER"), QStringLiteral("z"));
    EXPECT_FALSE(foreign.UpdateFile());
    EXPECT_EQ(readBytes(path("good.uli")), good);
}

// A line break, "=", "[" or "]" in a name would write another line, key or
// section (a MASTERULI redirect, for one): such names are refused.
TEST_F(CryptIniTest, NamesThatWouldWriteOtherLinesAreRefused)
{
    struct Case { const char *section; const char *key; };
    // Names with a line break at either end are listed too: trimming before the check would let
    // "KEY\n" pass as KEY. Empty section and key names are refused as well.
    const Case refused[] = {
        {"USERLOGIN", "X\r\nMASTERULI"}, {"USERLOGIN", "X\nMASTERULI"}, {"USERLOGIN", "X\rY"},
        {"USERLOGIN", "KEY=WITH"}, {"USERLOGIN", "[K]"}, {"USERLOGIN", "K]"},
        {"USER]\r\n[OTHER", "K"}, {"A=B", "K"}, {"[S", "K"}, {"USERLOGIN", ""}, {"", "K"},
        {"USERLOGIN", "KEY\n"}, {"USERLOGIN", "\r\nKEY"}, {"USERLOGIN\r\n", "K"}, {" USERLOGIN", "KEY\r"},
    };
    TCryptIniFile ini(path("p.uli"), 1, cymqzblow);
    ASSERT_TRUE(ini.WriteString(QStringLiteral("USERLOGIN"), QStringLiteral("USER"), QStringLiteral("u")).isEmpty());
    // Comparing the whole text shows that a refused name leaves nothing behind, not even a new
    // empty section.
    const QString before = ini.Text();
    for (const Case &c : refused) {
        SCOPED_TRACE(c.section + std::string("/") + c.key);
        const QString error = ini.WriteString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QStringLiteral("v"));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(ini.Text(), before);
    }
    // WriteString() returns an error text, empty when the name is accepted. Blanks and dots inside
    // a name are allowed.
    EXPECT_TRUE(ini.WriteString(QStringLiteral("USERLOGIN"), QStringLiteral("KEY WITH BLANK.Punkt"), QStringLiteral("v")).isEmpty());
}

TEST_F(CryptIniTest, KeepsOtherSectionsOnSave)
{
    writeBytes(path("plain.ini"), "[A]\r\nx=1\r\n; note\r\n[B]\r\ny=2\r\n");
    TCryptIniFile ini(path("plain.ini"), 1, cymqzblow);
    // Only the value of y may change; the note between the two sections and the order of the lines
    // have to survive the save.
    ini.WriteString(QStringLiteral("B"), QStringLiteral("y"), QStringLiteral("3"));
    ASSERT_TRUE(ini.UpdateFile());
    QString text;
    TQzCrypt crypt;
    ASSERT_TRUE(crypt.GetFileText(path("plain.ini"), text));
    EXPECT_EQ(text, QStringLiteral("[A]\r\nx=1\r\n; note\r\n[B]\r\ny=3\r\n"));
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("a"), QStringLiteral("X")));
    // y exists in [B] but not in [A]: the lookup stays within the section it is given.
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("a"), QStringLiteral("y")));
}

} // namespace
