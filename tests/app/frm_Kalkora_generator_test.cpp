// SPDX-License-Identifier: MIT
// The fee table source generator: byte-exact output for the shipped tables,
// the rules for single fields and lines, input decoding, and the failures that
// must leave HOT.pas untouched.
#include "app/frm_Kalkora_generator.h"
#include "fee_table_csv.h"
#include "tests/common/test_files.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using qz::test::readBytes;
using qz::test::writeBytes;

namespace {

// Runs the fee table generator on temporary copies of the shipped CSV tables and compares the
// HOT.pas it writes with a stored reference. GeneratorDir gives each of its tests its own
// directory, so a test can remove, overwrite or replace an input without touching the shipped
// files. An empty QString from generateFeeTableSource means success; any other text is the error
// to be shown. The table-driven tests call the parser, the block formatter and the decoder
// directly, without files, and the FeeTableDir tests check which directory the tables are taken
// from.
QByteArray expectedHotPas()
{
    return readBytes(QStringLiteral(QZ_SOURCE_DIR "/tests/app/data/HOT.pas"));
}

// A temporary directory holding copies of the five shipped table files.
class GeneratorDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a directory
        // that could not be made.
        ASSERT_TRUE(dir.isValid());
        for (const qz::FeeTableInput &input : qz::kFeeTableInputs) {
            const QString name = qz::feeTableFileName(input);
            writeBytes(path(name), readBytes(feetest::shippedTableDir() + u'/' + name));
        }
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    QString hotPas() const { return path(QStringLiteral("HOT.pas")); }

    // Deleted with its contents when the fixture is destroyed. gtest builds a new fixture for each
    // test, so a damaged input never reaches the next one.
    QTemporaryDir dir;
};

TEST_F(GeneratorDir, ShippedTablesGiveTheExpectedSourceByteForByte)
{
    const QByteArray expected = expectedHotPas();
    // An empty reference would make the comparison below meaningless, so the test stops here
    // first.
    ASSERT_FALSE(expected.isEmpty());
    ASSERT_EQ(qz::generateFeeTableSource(dir.path()), QString());
    EXPECT_EQ(readBytes(hotPas()), expected);

    // A second run replaces the file with identical bytes.
    ASSERT_EQ(qz::generateFeeTableSource(dir.path()), QString());
    EXPECT_EQ(readBytes(hotPas()), expected);

    // Only the input files and HOT.pas are left: no temporary file stays behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 6);
}

TEST_F(GeneratorDir, OutputDoesNotDependOnTheLocale)
{
    const QLocale saved;
    // German number formatting writes 2182.5 as 2.182,5. In the generated array the comma would
    // split one value into two.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString error = qz::generateFeeTableSource(dir.path());
    // Set back before the assertion: ASSERT_EQ returns from the test on failure and would leave
    // the German default to the tests that follow.
    QLocale::setDefault(saved);
    ASSERT_EQ(error, QString());
    EXPECT_EQ(readBytes(hotPas()), expectedHotPas());
}

// The same rows in UTF-16 or UTF-8 with a byte-order mark give the same source.
TEST_F(GeneratorDir, UnicodeInputFilesGiveTheSameSource)
{
    const QString name = QStringLiteral("HOT034.csv");
    // Read before the loop, because each pass overwrites this file with another encoding of the
    // same text.
    const QString text = QString::fromLatin1(readBytes(path(name)));
    const struct {
        const char *label;
        QByteArray bom;
        QStringConverter::Encoding encoding;
    } encodings[] = {
        {"UTF-8", "\xEF\xBB\xBF", QStringConverter::Utf8},
        {"UTF-16 LE", "\xFF\xFE", QStringConverter::Utf16LE},
        {"UTF-16 BE", "\xFE\xFF", QStringConverter::Utf16BE},
    };
    for (const auto &e : encodings) {
        SCOPED_TRACE(e.label);
        // Without the WriteBom flag the encoder emits no mark of its own, so e.bom is the only one
        // in the file.
        QStringEncoder encoder(e.encoding, QStringConverter::Flag::Stateless);
        writeBytes(path(name), e.bom + QByteArray(encoder(text)));
        ASSERT_EQ(qz::generateFeeTableSource(dir.path()), QString());
        EXPECT_EQ(readBytes(hotPas()), expectedHotPas());
    }
}

TEST_F(GeneratorDir, MissingInputStopsAndLeavesHotPasUnchanged)
{
    const QByteArray old = "old table source\r\n";
    // Recognisable old content: a failed run that truncated or rewrote the file would show in the
    // byte comparison at the end.
    writeBytes(hotPas(), old);
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("HOT207.csv"))));

    const QString error = qz::generateFeeTableSource(dir.path());
    EXPECT_TRUE(error.contains(QStringLiteral("HOT207.csv"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("nicht vorhanden"))) << error.toStdString();
    EXPECT_EQ(readBytes(hotPas()), old);
}

TEST_F(GeneratorDir, MissingInputWritesNoHotPas)
{
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("HOT034.csv"))));
    EXPECT_FALSE(qz::generateFeeTableSource(dir.path()).isEmpty());
    // With no earlier HOT.pas, a failed run must not leave an empty or partial one either.
    EXPECT_FALSE(QFile::exists(hotPas()));
}

TEST_F(GeneratorDir, EmptyInputStopsAndLeavesHotPasUnchanged)
{
    const QByteArray old = "old table source\r\n";
    writeBytes(hotPas(), old);
    // An empty file and a file holding only a byte-order mark both lack the heading.
    for (const QByteArray &content : {QByteArray(), QByteArray("\xEF\xBB\xBF")}) {
        // The size tells the passes apart: 0 for the empty file, 3 for the mark alone.
        SCOPED_TRACE(content.size());
        writeBytes(path(QStringLiteral("HOTAHO.csv")), content);
        const QString error = qz::generateFeeTableSource(dir.path());
        EXPECT_TRUE(error.contains(QStringLiteral("HOTAHO.csv"))) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("leer"))) << error.toStdString();
        EXPECT_EQ(readBytes(hotPas()), old);
    }
}

TEST_F(GeneratorDir, DirectoryInPlaceOfAnInputFileIsAnError)
{
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("HOT054.csv"))));
    // The name still exists, so a check for existence alone would pass; the generator has to
    // notice that it is no file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("HOT054.csv")));
    const QString error = qz::generateFeeTableSource(dir.path());
    EXPECT_TRUE(error.contains(QStringLiteral("HOT054.csv"))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(hotPas()));
}

TEST_F(GeneratorDir, UnwritableOutputIsReportedAndNothingIsReplaced)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("HOT.pas")));   // a directory cannot be replaced by a file
    const QString error = qz::generateFeeTableSource(dir.path());
    EXPECT_TRUE(error.contains(QStringLiteral("HOT.pas"))) << error.toStdString();
    // The failed run must neither remove the directory nor put a file in its place.
    EXPECT_TRUE(QFileInfo(hotPas()).isDir());
}

// One case for parsing and formatting. The braces of input give the table's key and its number of
// fee columns; the aK column comes on top, so {"034", 5} gives Array[1..MAXHOT034,0..5] with six
// values a row.
struct BlockCase {
    const char *name;
    // Lines without their breaks. The first is dropped as the heading whatever it holds, so a
    // heading and two rows give MAXHOT034 = 2.
    QStringList lines;
    qz::FeeTableInput input;
    QStringList block;
};

TEST(FeeTableBlock, LinesAndFields)
{
    // A single comma or point is the decimal sign: 2182,5 and 2182.5 both give 2182.5. With a
    // grouping mark as well, 1.234,5 is no number and gives 0. The first row opens with a bare
    // bracket and later rows with a comma, so no comma trails the last one.
    const BlockCase cases[] = {
        {"heading only",
         {"aK;Zone I;Zone II;Zone III"},
         {"054", 3},
         {"MAXHOT054 = 0;", "HS054:Array[1..MAXHOT054,0..3] of Double =", "  (", "  );"}},
        {"first and later rows",
         {"aK;I;II;III;IV;V", "25565;2182;2654;3290;4241;4876", "30000;2558;3109;3847;4948;5686"},
         {"034", 5},
         {"MAXHOT034 = 2;", "HS034:Array[1..MAXHOT034,0..5] of Double =", "  (",
          "    (25565,2182,2654,3290,4241,4876)", "  , (30000,2558,3109,3847,4948,5686)", "  );"}},
        {"decimal comma and point",
         {"h", "5113;2182,5;2182.5;0,25"},
         {"054", 3},
         {"MAXHOT054 = 1;", "HS054:Array[1..MAXHOT054,0..3] of Double =", "  (", "    (5113,2182.5,2182.5,0.25)",
          "  );"}},
        {"thousands separator, text and an empty field are 0",
         {"h", "1.234,5;abc;;7"},
         {"AHO", 3},
         {"MAXHOTAHO = 1;", "HSAHO:Array[1..MAXHOTAHO,0..3] of Double =", "  (", "    (0,0,0,7)", "  );"}},
        {"a numeric heading is dropped too",
         {"1;2;3;4", "50000;1078;1347;1683"},
         {"AHO", 3},
         {"MAXHOTAHO = 1;", "HSAHO:Array[1..MAXHOTAHO,0..3] of Double =", "  (", "    (50000,1078,1347,1683)",
          "  );"}},
        {"missing fields are 0, further fields are ignored",
         {"h", "50000;1078", "150000;2040;2550;3187;9999;x"},
         {"AHO", 3},
         {"MAXHOTAHO = 2;", "HSAHO:Array[1..MAXHOTAHO,0..3] of Double =", "  (", "    (50000,1078,0,0)",
          "  , (150000,2040,2550,3187)", "  );"}},
        {"blank lines after the heading are rows of zeros",
         {"h", "", "50000;1;2;3", "   "},
         {"AHO", 3},
         {"MAXHOTAHO = 3;", "HSAHO:Array[1..MAXHOTAHO,0..3] of Double =", "  (", "    (0,0,0,0)",
          "  , (50000,1,2,3)", "  , (0,0,0,0)", "  );"}},
        {"blanks around fields do not count",
         {"h", " 50000 ; 1078 ;1347;  1683  "},
         {"AHO", 3},
         {"MAXHOTAHO = 1;", "HSAHO:Array[1..MAXHOTAHO,0..3] of Double =", "  (", "    (50000,1078,1347,1683)",
          "  );"}},
        {"signs and fractions in shortest form",
         {"h", "-5;0.1;1234567.891;+2.50"},
         {"AHO", 3},
         {"MAXHOTAHO = 1;", "HSAHO:Array[1..MAXHOTAHO,0..3] of Double =", "  (", "    (-5,0.1,1234567.891,2.5)",
          "  );"}},
    };
    for (const BlockCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto table = qz::parseFeeTable(c.lines, c.input);
        // Guards the dereference below: parseFeeTable returns an empty optional when there is no
        // table.
        ASSERT_TRUE(table.has_value());
        EXPECT_EQ(qz::feeTableBlock(*table), c.block);
    }
}

TEST(FeeTableBlock, NoHeadingNoTable)
{
    // No lines means not even a heading, hence no table. A heading alone is different: it gives a
    // table of 0 rows, as in the first case above.
    EXPECT_FALSE(qz::parseFeeTable({}, {"034", 5}).has_value());
}

struct DecodeCase {
    const char *name;
    // Built from a plain literal, a QByteArray ends at the first zero byte. The UTF-16 cases
    // therefore pass their length: 2 bytes of mark and 4 units of 2 bytes make 10.
    QByteArray bytes;
    QStringList lines;
};

TEST(DecodeTextLines, ByteOrderMarksAndLineBreaks)
{
    // Some literals are split before the letter a because a \x escape takes in all hex digits that
    // follow it, and a is one.
    const DecodeCase cases[] = {
        {"empty", "", {}},
        {"one line without a break", "aK", {"aK"}},
        {"a final break adds no line", "a\r\nb\r\n", {"a", "b"}},
        {"CR LF, LF and CR all end a line", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"empty lines count", "\r\n\n", {"", ""}},
        {"LF CR is two breaks", "a\n\rb", {"a", "", "b"}},
        {"no mark: Windows-1252", "Zone \x80 \xE4\r\n1", {QStringLiteral("Zone € ä"), "1"}},
        {"no mark: UTF-8 bytes are read as Windows-1252", "\xC3\xA4", {QStringLiteral("Ã¤")}},
        {"UTF-8 mark", "\xEF\xBB\xBFZone \xC3\xA4\r\n1", {QStringLiteral("Zone ä"), "1"}},
        {"UTF-16 LE mark", QByteArray("\xFF\xFE" "a\0\r\0\n\0\xE4\0", 10), {"a", QStringLiteral("ä")}},
        {"UTF-16 BE mark", QByteArray("\xFE\xFF\0a\0\r\0\n\0\xE4", 10), {"a", QStringLiteral("ä")}},
        {"only the first mark is taken off", "\xEF\xBB\xBF\xEF\xBB\xBF" "a", {QStringLiteral("\uFEFFa")}},
    };
    for (const DecodeCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qz::decodeTextLines(c.bytes), c.lines);
    }
}

TEST(FeeTableDir, IsTheDirectoryTheBuildTookItsTablesFrom)
{
    // Compared as QDir, not as text, so that two spellings of the same directory count as equal.
    EXPECT_EQ(QDir(QString::fromUtf8(qz::kFeeTableDir)), QDir(feetest::buildTableDir()));
}

// An installed program (prefix/bin/hoai-tabellen) works on the tables installed
// beside it; a program without them (the build tree) on the build's directory.
TEST(FeeTableDir, AnInstalledProgramTakesTheTablesInstalledBesideIt)
{
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    EXPECT_EQ(qz::feeTableDirectory(bin), QString::fromUtf8(qz::kFeeTableDir)) << "nothing installed yet";

    // The constant is a path relative to the program's own directory, so it is resolved from bin.
    const QString installed = QDir(bin).filePath(QString::fromUtf8(qz::kInstalledFeeTableDir));
    ASSERT_TRUE(QDir().mkpath(installed));
    EXPECT_EQ(qz::feeTableDirectory(bin), QString::fromUtf8(qz::kFeeTableDir)) << "an empty folder is no table folder";

    const QString source = QDir(feetest::buildTableDir()).filePath(QStringLiteral("HOT034.csv"));
    // One table file is enough for the folder to count as installed; the other four are not needed
    // for the choice.
    ASSERT_TRUE(QFile::copy(source, QDir(installed).filePath(QStringLiteral("HOT034.csv"))));
    // The strings must match exactly, so the result has to be the absolute path under prefix,
    // without a detour through bin.
    EXPECT_EQ(qz::feeTableDirectory(bin), QDir(prefix.filePath(QStringLiteral("share/hoai-tabellen/fee-tables"))).absolutePath());
    // Without a program directory the build's directory is used, although installed tables exist
    // by now.
    EXPECT_EQ(qz::feeTableDirectory(QString()), QString::fromUtf8(qz::kFeeTableDir));
}

// A directory or an input larger than the cap is refused with a German error
// before anything is read into memory, and HOT.pas stays as it was.
TEST_F(GeneratorDir, InputThatIsNoRegularFileOrTooLargeIsRefused)
{
    writeBytes(hotPas(), "old HOT.pas\r\n");
    const QString name = qz::feeTableFileName(qz::kFeeTableInputs[2]);
    QByteArray large = readBytes(path(name));
    // Adding as many bytes as the cap to a shipped table exceeds the cap by that table's own
    // length, whatever the cap is.
    large.append(QByteArray(qz::kMaxInputFileBytes, '\n'));
    writeBytes(path(name), large);
    QString error = qz::generateFeeTableSource(dir.path());
    EXPECT_TRUE(error.contains(QStringLiteral("größer als 10 MB"))) << error.toStdString();
    EXPECT_TRUE(error.contains(name)) << error.toStdString();
    EXPECT_EQ(readBytes(hotPas()), QByteArray("old HOT.pas\r\n"));

    // The file has to go first, since mkdir fails where a file of that name exists.
    ASSERT_TRUE(QFile::remove(path(name)));
    ASSERT_TRUE(QDir(dir.path()).mkdir(name));
    error = qz::generateFeeTableSource(dir.path());
    EXPECT_TRUE(error.contains(QStringLiteral("kann nicht geöffnet werden"))) << error.toStdString();
    EXPECT_EQ(readBytes(hotPas()), QByteArray("old HOT.pas\r\n"));
}

// The output follows the rules (zeros for what is no number), but a table
// that is hardly meant so gets a German warning: a UTF-16 file without
// byte-order mark reads as a table of zeros, a row out of order breaks the
// lookups' bisection.
TEST_F(GeneratorDir, ZeroOrFallingAKGivesAWarning)
{
    QStringList warnings;
    ASSERT_EQ(qz::generateFeeTableSource(dir.path(), &warnings), QString());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();

    const QString utf16 = qz::feeTableFileName(qz::kFeeTableInputs[0]);
    const QString text = QString::fromLatin1(readBytes(path(utf16)));
    // utf16() gives the units in the host's byte order and size() counts units, hence twice as
    // many bytes.
    writeBytes(path(utf16), QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2));  // no BOM
    const QString falling = qz::feeTableFileName(qz::kFeeTableInputs[3]);
    // aK runs 100, 300, 200, so it first falls at the third data row. The warning's "Zeile 3"
    // leaves the heading out of the count; in the file it is the fourth line.
    writeBytes(path(falling), "aK;1;2;3;4;5\r\n100;1;2;3;4;5\r\n300;1;2;3;4;5\r\n200;1;2;3;4;5\r\n");
    // Emptied so that the count below covers the second run alone.
    warnings.clear();
    // Warnings do not make the run fail: the error text stays empty.
    ASSERT_EQ(qz::generateFeeTableSource(dir.path(), &warnings), QString());
    // Fatal on a wrong count, because at(0) and at(2) below need three entries. The first file
    // gives two warnings and the falling one a single one, as none of its aK values is zero.
    ASSERT_EQ(warnings.size(), 3) << warnings.join(u'\n').toStdString();  // HOT034: zero aK and not ascending
    EXPECT_TRUE(warnings.at(0).startsWith(QStringLiteral("Warnung: In „"))) << warnings.at(0).toStdString();
    EXPECT_TRUE(warnings.at(0).contains(utf16) && warnings.at(0).contains(QStringLiteral("aK"))) << warnings.at(0).toStdString();
    EXPECT_TRUE(warnings.at(2).contains(falling) && warnings.at(2).contains(QStringLiteral("zuerst Zeile 3")))
        << warnings.at(2).toStdString();
}

} // namespace
