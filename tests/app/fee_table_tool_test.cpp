// SPDX-License-Identifier: MIT
// The build-time tool that turns the table files into HOT.pas and the table unit.
#include "app/frm_Kalkora_generator.h"
#include "fee_table_csv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the real tool on a private copy of the shipped 2009 tables. SetUp() restores the inputs but
// leaves the outputs alone, so a test that runs the tool more than once must deal with the earlier
// files itself.
class FeeTableTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(input.isValid());
        ASSERT_TRUE(output.isValid());
        for (const qz::FeeTableInput &table : qz::kFeeTableInputs) {
            const QString name = qz::feeTableFileName(table);
            replaceInput(name, readBytes(feetest::shippedTableDir() + u'/' + name));
        }
    }

    // Returns the exit code, or -1 if the tool did not start or finish within ten seconds; errors
    // is then left unchanged. With two arguments the tool handles the 2009 tables only.
    int run()
    {
        QProcess process;
        process.start(QStringLiteral(QZ_FEE_TABLE_TOOL), {input.path(), output.path()});
        if (!process.waitForFinished(10000))
            return -1;
        errors = QString::fromLocal8Bit(process.readAllStandardError());
        return process.exitCode();
    }

    void replaceInput(const QString &name, const QByteArray &bytes)
    {
        QFile file(input.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QString hotPas() const { return output.filePath(QStringLiteral("HOT.pas")); }
    QString unit() const { return output.filePath(QStringLiteral("app/pas_KPX_Hot.h")); }

    QTemporaryDir input;
    QTemporaryDir output;
    QString errors;
};

TEST_F(FeeTableTool, WritesHotPasAndTheTableUnitFromTheSameRows)
{
    ASSERT_EQ(run(), 0) << errors.toStdString();
    EXPECT_EQ(readBytes(hotPas()), readBytes(QStringLiteral(QZ_SOURCE_DIR "/tests/app/data/HOT.pas")));
    const QByteArray header = readBytes(unit());
    EXPECT_TRUE(header.contains("inline constexpr int MAXHOT034 = 29;\n"));
    // Four columns are the aK and the fees of three zones; unlike the range tables, each zone has
    // a single fee.
    EXPECT_TRUE(header.contains("inline constexpr double HS054[MAXHOT054][4] = {\n    {5113, 1626, 2109, 2593},\n"));
    EXPECT_TRUE(header.contains("inline constexpr int MAXHOTAHO = 3;\n"));
}

// Qt sets a file time only on an open file. ReadWrite keeps the content, where WriteOnly alone
// would truncate it and make the next run see a changed file.
void setModified(const QString &path, const QDateTime &time)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

// An unchanged table leaves both files untouched, so nothing that uses them is rebuilt.
TEST_F(FeeTableTool, UnchangedTablesLeaveTheFilesAlone)
{
    ASSERT_EQ(run(), 0) << errors.toStdString();
    const QDateTime unitTime = QFileInfo(unit()).lastModified();
    const QDateTime pasTime = QFileInfo(hotPas()).lastModified();
    // Moved back a minute so that a rewrite is sure to show: two runs in quick succession could
    // otherwise leave equal times even if the file had been written again.
    setModified(unit(), unitTime.addSecs(-60));
    setModified(hotPas(), pasTime.addSecs(-60));
    ASSERT_EQ(run(), 0) << errors.toStdString();
    // A rewritten file would carry the present time, not the one set a minute back.
    EXPECT_EQ(QFileInfo(unit()).lastModified(), unitTime.addSecs(-60));
    EXPECT_EQ(QFileInfo(hotPas()).lastModified(), pasTime.addSecs(-60));
}

// The lookups bisect an ascending aK column of at least one row: other tables stop the build.
TEST_F(FeeTableTool, RefusesTablesTheLookupsCannotServe)
{
    const struct {
        const char *label;
        const char *file;
        QByteArray content;
        const char *message;
    } cases[] = {
        {"heading only", "HOT207.csv", "aK;I;II;III;IV;V\r\n", "HOT207.csv holds no table row"},
        {"aK not ascending", "HOTAHO.csv", "aK;I;II;III\r\n50000;1;2;3\r\n40000;1;2;3\r\n", "HOTAHO.csv, table row 2"},
        {"aK repeated", "HOTAHO.csv", "aK;I;II;III\r\n50000;1;2;3\r\n50000;1;2;3\r\n", "HOTAHO.csv, table row 2"},
        {"empty file", "HOT043.csv", "", "HOT043.csv"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // Undoes the previous case's replacement, since all cases share one input directory.
        SetUp();
        // SetUp() does not clear outputs in this fixture, so the unit is removed here to let the
        // check at the end of the loop show what this run wrote.
        QFile::remove(unit());
        replaceInput(QLatin1String(c.file), c.content);
        EXPECT_EQ(run(), 1);
        // For rows out of order the message must name the second row: 40000 after 50000 and a
        // repeated 50000 are both refused, so aK has to rise strictly.
        EXPECT_TRUE(errors.contains(QLatin1String(c.message))) << errors.toStdString();
        EXPECT_FALSE(QFile::exists(unit()));
    }
}

} // namespace
