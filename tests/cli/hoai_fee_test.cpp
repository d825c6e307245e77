// SPDX-License-Identifier: MIT
// hoai-fee as scripts see it: stdout, stderr and the exit code.
#include "hoai_fee_run.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <sys/stat.h>

#include "tests/common/small_tmpfs.h"
#include "tests/common/test_files.h"

#include <gtest/gtest.h>

namespace {

using feetest::CliRun;
using feetest::hoaiFee;
using feetest::shown;

// Each case compares the whole of stdout, so the fee comes without unit, padding or trailing
// zeros: 6425.8 keeps its decimal, 12442 has none. Zones and costs beyond the table are accepted
// and moved to its edge: zone -2 with cost -1 gives 2182, the fee of the first row for zone 1.
TEST(HoaiFee, PrintsTheFeeAsAPlainNumber)
{
    const struct {
        QStringList args;
        const char *out;
    } cases[] = {
        {{"034", "1", "27782.5"}, "2370\n"},
        {{"043", "2", "60000"}, "6425.8\n"},
        {{"034", "3", "100000"}, "12442\n"},
        {{"034", "0", "0"}, "2182\n"},
        {{"034", "5", "30000000"}, "2378856\n"},
        {{"034", "-2", "-1"}, "2182\n"},
        {{"054", "9", "10000"}, "4421\n"},
        {{"034", "1", "27782,5"}, "2370\n"},   // a decimal comma is read as well
    };
    for (const auto &c : cases) {
        // All cases share the checks below, so the trace is what tells which arguments failed.
        SCOPED_TRACE(shown(c.args));
        const CliRun run = hoaiFee(c.args);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, QString::fromLatin1(c.out));
        EXPECT_EQ(run.err, QString());   // complete tables carry no note
    }
}

// The shipped § 207 and AHO files hold only some rows: stderr says so in one line.
TEST(HoaiFee, IncompleteTablesCarryANote)
{
    // The table name is read in upper and lower case. Zone 7 gives 2435 for a cost of 100000, the
    // same fee that --explain derives for zone 9 from zone 3.
    const struct {
        QStringList args;
        const char *out;
    } cases[] = {
        {{"AHO", "2", "100000"}, "1948.5\n"},
        {{"aho", "7", "100000"}, "2435\n"},
        {{"207", "1", "500000"}, "16423\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(shown(c.args));
        const CliRun run = hoaiFee(c.args);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, QString::fromLatin1(c.out));
        // Both states of the tables pass: an empty stderr is accepted, but anything written there
        // has to be the note, and on one line.
        if (run.err.isEmpty())
            continue;   // a build with the complete tables
        EXPECT_TRUE(run.err.contains(QStringLiteral("Näherungswerte"))) << run.err.toStdString();
        EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
    }
}

TEST(HoaiFee, ExplainShowsZoneRowsTAndFormula)
{
    // Zone 9 is above the AHO table's range and is calculated as zone 3. The cost lies halfway
    // between two rows, so t is 0.5 and the fee is 1683 + 1504 * 0.5 = 2435.
    const CliRun run = hoaiFee({"--explain", "AHO", "9", "100000"});
    EXPECT_EQ(run.exitCode, 0);
    // Only fragments are looked for, so the layout around them may change; the first one leaves
    // its bracket open because more text may follow the given zone.
    for (const char *part : {"Zone 3 (angegeben 9", "untere Zeile 1: aK 50000, Honorar 1683",
                             "obere Zeile 2: aK 150000, Honorar 3187", "t = (100000 - 50000) / (150000 - 50000) = 0.5",
                             "Honorar = 1683 + (3187 - 1683) * 0.5 = 2435"})
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(part))) << part << "\n" << run.out.toStdString();

    // A cost of 0 lies below the first row at 25565. There is nothing to interpolate, so the
    // explanation names that one row and ends with its fee alone.
    const CliRun below = hoaiFee({"--explain", "034", "1", "0"});
    EXPECT_EQ(below.exitCode, 0);
    EXPECT_TRUE(below.out.contains(QStringLiteral("Zeile 1: aK 25565, Honorar 2182"))) << below.out.toStdString();
    EXPECT_TRUE(below.out.endsWith(QStringLiteral("Honorar = 2182\n"))) << below.out.toStdString();
}

TEST(HoaiFee, WrongArgumentsGiveOneUsageLineAndExitTwo)
{
    // The first entry is a call without arguments. The zone must be a whole number that fits its
    // integer type, which rules out 1.5 and 99999999999; the cost must be a finite decimal number
    // with nothing after it, which rules out inf, nan, 0x10 and "1000 Euro".
    const QStringList cases[] = {
        {},
        {"034"},
        {"034", "1"},
        {"034", "1", "1", "1"},
        {"035", "1", "1000"},
        {"HS034", "1", "1000"},
        {"034", "x", "1000"},
        {"034", "1.5", "1000"},
        {"034", "99999999999", "1000"},
        {"034", "1", "abc"},
        {"034", "1", "inf"},
        {"034", "1", "nan"},
        {"034", "1", "0x10"},
        {"034", "1", "1000 Euro"},
        {"034", "1", ""},
        {"--explain"},
        {"--generate"},
        {"--bogus", "034", "1", "1"},
    };
    for (const QStringList &args : cases)
        feetest::expectUsageError(args);
}

// The five shipped table files, copied into dir.
void copyShippedTables(const QTemporaryDir &dir)
{
    const QDir shipped(QStringLiteral(QZ_SOURCE_DIR "/data/fee-tables"));
    // ASSERT_TRUE leaves only this helper, not the test that called it, so callers check
    // HasFatalFailure() before they go on. QFile::copy does not overwrite, so dir must not hold
    // these files yet.
    for (const char *name : {"HOT034.csv", "HOT043.csv", "HOT054.csv", "HOT207.csv", "HOTAHO.csv"})
        ASSERT_TRUE(QFile::copy(shipped.filePath(QLatin1String(name)), dir.filePath(QLatin1String(name))));
}

TEST(HoaiFee, GenerateWritesHotPasOrReportsTheMissingFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    copyShippedTables(dir);
    // Without this check a failed copy would show up again below as a misleading error of the
    // generator.
    if (HasFatalFailure())
        return;

    // The generator reads its tables from the folder it is given and writes HOT.pas into the same
    // one.
    const CliRun run = hoaiFee({"--generate", dir.path()});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    QFile written(dir.filePath(QStringLiteral("HOT.pas")));
    QFile expected(QStringLiteral(QZ_SOURCE_DIR "/tests/app/data/HOT.pas"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    // Both files are opened without the Text flag, so the comparison is byte for byte and includes
    // the line endings.
    EXPECT_EQ(written.readAll(), expected.readAll());

    // One missing table is enough to fail the run, and the error has to name that file. HOT.pas of
    // the first run is still in the folder here.
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("HOT043.csv"))));
    const CliRun failed = hoaiFee({"--generate", dir.path()});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.err.contains(QStringLiteral("HOT043.csv"))) << failed.err.toStdString();
}

// On a full file system --generate exits 1 with the reason and HOT.pas stays
// as it was (it used to be left empty with exit 0).
TEST(HoaiFee, GenerateOnAFullFileSystemKeepsHotPas)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The small file system gets a folder of its own inside dir, so that dir itself keeps room for
    // the copy of HOT.pas.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("full")));
    // The order matters: tables and old HOT.pas go in first, then dd fills what is left. dd ends
    // with an error when the disk is full, hence the "true" after it. The generator's exit code is
    // saved before the cp, which would otherwise replace it.
    const QString script = QStringLiteral(
        "cp \"$2\"/HOT*.csv \"$D/\" && printf 'old HOT.pas\\r\\n' > \"$D/HOT.pas\" && "
        "(dd if=/dev/zero of=\"$D/fill\" bs=4k 2>/dev/null; true) && "
        "\"$1\" --generate \"$D\"; code=$?; cp \"$D/HOT.pas\" \"$3/after.pas\"; exit $code");
    QString skip;
    // In the script $1 is the program, $2 the folder with the shipped tables and $3 the temporary
    // folder, which receives after.pas.
    const auto run = qz::test::runOnSmallTmpfs(dir.filePath(QStringLiteral("full")), 256, script,
                                               {QStringLiteral(QZ_HOAI_FEE), QStringLiteral(QZ_SOURCE_DIR "/data/fee-tables"),
                                                dir.path()},
                                               skip);
    // No result means the small file system could not be used here; the test is then skipped with
    // the reason in skip, not failed.
    if (!run)
        GTEST_SKIP() << skip.toStdString();
    EXPECT_EQ(run->exitCode, 1) << run->err.toStdString();
    EXPECT_TRUE(run->err.contains(QStringLiteral("kein Speicherplatz frei"))) << run->err.toStdString();
    EXPECT_EQ(qz::test::readBytes(dir.filePath(QStringLiteral("after.pas"))), QByteArray("old HOT.pas\r\n"));
}

// A FIFO or /dev/zero in place of an input file used to hang the generator:
// both are refused at once with a German error, and HOT.pas stays.
TEST(HoaiFee, GenerateRefusesPipesAndDevicesAtOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    copyShippedTables(dir);
    if (HasFatalFailure())
        return;
    qz::test::writeBytes(dir.filePath(QStringLiteral("HOT.pas")), "old\r\n");
    const QString target = dir.filePath(QStringLiteral("HOT054.csv"));
    // The functions capture target by reference, which holds because they run while this test is
    // still on the stack.
    struct Case { const char *name; std::function<bool()> make; };
    const Case cases[] = {
        {"fifo", [&] { return QFile::remove(target) && ::mkfifo(QFile::encodeName(target).constData(), 0600) == 0; }},
        {"/dev/zero", [&] { return QFile::remove(target) && QFile::link(QStringLiteral("/dev/zero"), target); }},
    };
    // The cases build on each other: each first removes what stands at HOT054.csv, so the second
    // one clears away the FIFO of the first.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.make());
        const CliRun run = hoaiFee({"--generate", dir.path()});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(QStringLiteral("keine gewöhnliche Datei"))) << run.err.toStdString();
        EXPECT_EQ(qz::test::readBytes(dir.filePath(QStringLiteral("HOT.pas"))), QByteArray("old\r\n"));
    }
}

// An amount too small for a double reads as 0 (it used to be "keine Zahl");
// one too large stays a usage error.
TEST(HoaiFee, AnAmountThatUnderflowsReadsAsZero)
{
    // The output for a plain 0 is the yardstick for the tiny amounts, so this test does not depend
    // on the fee in the table.
    const CliRun zero = hoaiFee({"034", "1", "0"});
    ASSERT_EQ(zero.exitCode, 0) << zero.err.toStdString();
    // The smallest positive double is about 4.9e-324, so all three underflow; the last one also
    // has a decimal comma.
    for (const char *tiny : {"1e-400", "-1e-400", "0,5e-330"}) {
        SCOPED_TRACE(tiny);
        const CliRun run = hoaiFee({"034", "1", tiny});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, zero.out);
    }
    // The largest double is about 1.8e308, so 1e400 has no finite value.
    EXPECT_EQ(hoaiFee({"034", "1", "1e400"}).exitCode, 2);
}

} // namespace
