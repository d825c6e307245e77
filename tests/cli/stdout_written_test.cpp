// SPDX-License-Identifier: MIT
// The three tools when their result cannot reach stdout (a full disk behind a
// redirection, here /dev/full): exit 1 and one German line on stderr, never
// exit 0 with nothing written.  Errors they report anyway keep their exit code.
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

// Each row of the table is run as a process of its own with stdout on /dev/full, then its exit
// code and the end of its stderr are compared. The profile written first names an SQLite file in
// the same temporary folder, and the rows that take a profile get its path.
TEST(CliOutput, AResultThatCannotBeWrittenIsAFailure)
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "this system has no /dev/full";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString profile = dir.filePath(QStringLiteral("p.uli"));
    {
        // The block ends the QFile's life, which flushes and closes the profile before another
        // process reads it.
        QFile file(profile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[USERLOGIN]\nDBTYPE=SQLITE\nDBDATABASE=" + QFile::encodeName(dir.filePath("db.sqlite")) + "\n");
    }
    const struct {
        const char *program;
        const char *name;
        QStringList args;
        int exitCode;
    } cases[] = {
        {QZ_HOAI_FEE, "hoai-fee", {"034", "1", "27782.5"}, 1},
        {QZ_HOAI_FEE, "hoai-fee", {"--explain", "043", "2", "60000"}, 1},
        {QZ_HOAI_FEE, "hoai-fee", {"--hoai", "2021", "35", "3", "100000", "--satz", "mittel"}, 1},
        {QZ_HOAI_FEE, "hoai-fee", {"--hoai", "2021", "--format", "json", "44", "II", "30000"}, 1},
        {QZ_HOAI_FEE, "hoai-fee", {"--help"}, 1},
        {QZ_HOAI_FEE, "hoai-fee", {"--hoai", "2021", "35", "3", "1", "--format", "json"}, 2},   // outside the table stays 2
        {QZ_CRYPT_EXE, "qz-crypt", {"encrypt", "Geheimnis"}, 1},
        {QZ_CRYPT_EXE, "qz-crypt", {"show", profile}, 1},
        {QZ_CRYPT_EXE, "qz-crypt", {"--help"}, 1},
        {QZ_QZ_DB, "qz-db", {"--profile", profile, "sql", "SELECT 1 AS a"}, 1},
        {QZ_QZ_DB, "qz-db", {"--profile", profile, "literal", "S", "x"}, 1},
        {QZ_QZ_DB, "qz-db", {"--help"}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.args.join(u' ').toStdString());
        QProcess process;
        // The redirection has to be set before start() to take effect.
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(QString::fromUtf8(c.program), c.args);
        // This is also false when the program could not be started. ASSERT leaves the whole test,
        // so later rows do not run, while the EXPECTs below let them go on.
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), c.exitCode);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        // Only the end is compared, so a tool may print an error of its own first. The row that
        // expects 2 must end with this line too.
        EXPECT_TRUE(err.endsWith(QString::fromUtf8(c.name) + QStringLiteral(": Die Ausgabe kann nicht geschrieben werden.\n")))
            << err.toStdString();
    }
}

} // namespace
