// SPDX-License-Identifier: MIT
// Several workstations on one MariaDB, or on one SQLite file, at the same
// moment, through the demo form's own save path (qz-demo-load as processes):
// nothing lost, nothing doubled, no false success.  The large run with figures is
// scripts/load-run.sh; this is the small one the suite keeps.

#include "database/cprg_QZ_SQX_component.h"
#include "tests/common/test_databases.h"
#include "tests/common/test_strings.h"
#include "tests/database/sqx_fixture.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Runs each test against SQLite and MySQL with real child processes that share one database, and
// judges them from outside. The fixture empties the database and writes a login profile to a
// temporary file, whose path each child gets on its command line. The tests start the children
// without waiting, then collect exit codes and printed lines, and compare these with counts read
// over the fixture's own connection. The checks are therefore exact numbers derived from the
// worker and record constants, so changing a constant moves the expectations with it.
constexpr char kPrefix[] = "qzload";
constexpr int kWorkers = 8;
constexpr int kCount = 20;

class DemoLoad : public ::testing::TestWithParam<QString> {
protected:
    // Skipping or a failed assertion here keeps the test body from running. Dropping the tables
    // makes both tests independent of each other and of an earlier aborted run, and it gives the
    // start-up test its new database.
    void SetUp() override
    {
        std::optional<qz::test::DatabaseSettings> s = qz::test::sqxSettings(GetParam(), kPrefix);
        if (!s)
            GTEST_SKIP() << qz::test::skipReason(GetParam());
        m_oProfile = qz::test::makeProfile(*s);
        m_oSQX.SetUserLogin(m_oProfile.get());
        for (const char *table : {"PER_Personen", "LIX_Listen", "syi_systemini", "syl_logging", "PRW_Projektbewertungen"})
            m_oSQX.Execute(QStringLiteral("DROP TABLE IF EXISTS ") + QLatin1String(table));
        ASSERT_TRUE(m_dir.isValid());
        m_sProfile = m_dir.filePath(QStringLiteral("load.uli"));
        QFile file(m_sProfile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The order of the arg calls matters, as each fills the lowest placeholders still open:
        // type and server take %1 and %2, the port %3, the rest %4 to %7. The file is closed when
        // SetUp returns, so the text is on disk before a child reads it.
        file.write(QStringLiteral("[USERLOGIN]\nDBTYPE=%1\nDBSERVER=%2\nDBPORT=%3\nDBDATABASE=%4\nDBDATABASEFILE=%5\n"
                                  "USER=%6\nPASSWORD=%7\n")
                       .arg(s->dbType, s->server)
                       .arg(s->port)
                       .arg(s->database, s->databaseFile, s->user, s->password)
                       .toUtf8());
    }

    // Runs once after the last test of the suite, not after each one, and needs the same prefix
    // that SetUp passed for the settings.
    static void TearDownTestSuite() { qz::test::dropMysqlDatabase(kPrefix); }

    // Returns without waiting, which lets the callers overlap several processes. The caller owns
    // the process and must keep it alive until it has finished, because destroying a running
    // QProcess kills it. A failed launch shows up later, when waitForFinished returns false.
    std::unique_ptr<QProcess> start(int iWorker, int iCount)
    {
        auto process = std::make_unique<QProcess>();
        process->start(QStringLiteral(QZ_DEMO_LOAD),
                       {QStringLiteral("--profile"), m_sProfile, QStringLiteral("--worker"), QString::number(iWorker),
                        QStringLiteral("--count"), QString::number(iCount)});
        return process;
    }

    // The statement must name its result column n. A failing query is recorded as a test failure
    // but does not end the test.
    int count(const QString &sSQL)
    {
        EXPECT_EQ(str(m_oSQX.QueryOpen(sSQL)), "") << str(sSQL);
        const int n = m_oSQX.gI(QStringLiteral("n"));
        m_oSQX.QueryClose();
        return n;
    }

    QTemporaryDir m_dir;
    QString m_sProfile;
    std::unique_ptr<TUserLogin> m_oProfile;
    // Declared after the login it was given as a raw pointer, so it is destroyed first.
    TSQX m_oSQX;
};

TEST_P(DemoLoad, EightWorkstationsLoseAndDoubleNothing)
{
    // The first start creates the tables and the sample persons.
    auto setup = start(1, 0);
    ASSERT_TRUE(setup->waitForFinished(60000));
    ASSERT_EQ(setup->exitCode(), 0) << setup->readAllStandardError().toStdString();

    std::vector<std::unique_ptr<QProcess>> workers;
    for (int w = 1; w <= kWorkers; ++w)
        workers.push_back(start(w, kCount));
    // Lives outside the loop so that a key reported by two different workers is caught, not just a
    // repeat within one.
    QSet<int> claimedKeys;
    int iInserts = 0;
    int iUpdates = 0;
    int iSettings = 0;
    // Waiting in order does not serialise the work: while worker 1 is being checked, the others
    // may still be writing.
    for (int w = 1; w <= kWorkers; ++w) {
        SCOPED_TRACE(w);
        QProcess &p = *workers[std::size_t(w - 1)];
        ASSERT_TRUE(p.waitForFinished(120000));
        const QString sOut = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_EQ(p.exitCode(), 0) << str(sOut.right(300)) << p.readAllStandardError().right(2000).toStdString();
        static const QRegularExpression insertLine(QStringLiteral("^INSERT (\\d+) (W\\d+-\\d+)$"),
                                                   QRegularExpression::MultilineOption);
        for (auto it = insertLine.globalMatch(sOut); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const int iId = m.captured(1).toInt();
            EXPECT_FALSE(claimedKeys.contains(iId)) << "key reported twice: " << iId;
            claimedKeys.insert(iId);
            ++iInserts;
            // A reported success is the row as written, under the reported key.
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) AS n FROM PER_Personen WHERE PER_ID=%1 AND PER_Name='%2'")
                                .arg(iId)
                                .arg(m.captured(2))),
                      1);
        }
        iUpdates += int(sOut.count(QRegularExpression(QStringLiteral("^UPDATE "), QRegularExpression::MultilineOption)));
        iSettings += int(sOut.count(QRegularExpression(QStringLiteral("^SETTING "), QRegularExpression::MultilineOption)));
    }
    const int iExpected = kWorkers * kCount;
    EXPECT_EQ(iInserts, iExpected);
    EXPECT_EQ(iUpdates, iExpected);
    EXPECT_EQ(iSettings, iExpected);
    // This count and the next work as a pair. One lost and one doubled row would still give 160
    // here, but only 159 distinct names.
    EXPECT_EQ(count("SELECT count(*) AS n FROM PER_Personen WHERE PER_Name LIKE 'W%-%'"), iExpected);
    EXPECT_EQ(count("SELECT count(DISTINCT PER_Name) AS n FROM PER_Personen WHERE PER_Name LIKE 'W%-%'"), iExpected);
    // Each row must carry its own name in the update, such as upd-W3-7 for W3-7, so a lost update
    // or one that hit another worker's row lowers the count.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) AS n FROM PER_Personen WHERE PER_Vorname=")
                    + m_oSQX.fConCat(QStringLiteral("'upd-'"), QStringLiteral("PER_Name"), QString(), QString(), QString(),
                                     QString())),
              iExpected);
    EXPECT_EQ(count("SELECT count(*) AS n FROM syl_logging WHERE SYL_KrzKorr LIKE 'load-w%'"), 2 * iExpected);
    // Counts the keys that occur more than once; IFNULL makes a row without a user and one with
    // user 0 the same key.
    EXPECT_EQ(count("SELECT count(*) AS n FROM (SELECT SYI_Group, SYI_Code, IFNULL(SYI_MA_ID,0) AS u FROM syi_systemini "
                    "GROUP BY SYI_Group, SYI_Code, IFNULL(SYI_MA_ID,0) HAVING count(*) > 1) d"),
              0);
    // The 160 reported settings must end in 2 * 8 + 2 = 18 rows.
    EXPECT_EQ(count("SELECT count(*) AS n FROM syi_systemini WHERE SYI_Group='LOAD'"), 2 * kWorkers + 2);
    // Each worker's own row must hold the final value, 20, and not an earlier one.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) AS n FROM syi_systemini WHERE SYI_Group='LOAD' AND SYI_Code LIKE 'W%'"
                                   " AND SYI_Value='%1'")
                        .arg(kCount)),
              kWorkers);
}

// Workstations whose first start falls on the same moment on a new database:
// each one opens (a table another one created meanwhile is there, as wanted),
// and the list entries and sample persons of the first start are there once.
TEST_P(DemoLoad, WorkstationsStartingTogetherOnANewDatabaseAllOpen)
{
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int w = 1; w <= kWorkers; ++w)
        workers.push_back(start(w, 2));
    for (int w = 1; w <= kWorkers; ++w) {
        SCOPED_TRACE(w);
        QProcess &p = *workers[std::size_t(w - 1)];
        ASSERT_TRUE(p.waitForFinished(120000));
        const QString sErr = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), 0) << str(sErr.right(2000));
        // SQLite keeps DDL inside a transaction: the look into the catalogue and
        // the CREATE are one, so no workstation even meets a table created meanwhile.
        if (GetParam() == QLatin1String("SQLITE")) {
            EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(QLatin1String(" logerrors=0 ")))
                << str(sErr.right(2000));
        }
    }
    EXPECT_EQ(count("SELECT count(*) AS n FROM LIX_Listen WHERE LIX_LIV_Kuerzel='ANREDE'"), 3);
    EXPECT_EQ(count("SELECT count(DISTINCT LIX_LIS_ID) AS n FROM LIX_Listen WHERE LIX_LIV_Kuerzel='ANREDE'"), 3);
    // Persons not named in the workers' pattern are the samples; if all eight starts had added
    // them, there would be 16 instead of 2.
    EXPECT_EQ(count("SELECT count(*) AS n FROM PER_Personen WHERE PER_Name NOT LIKE 'W%-%'"), 2);
    EXPECT_EQ(count("SELECT count(*) AS n FROM PER_Personen WHERE PER_Name LIKE 'W%-%'"), 2 * kWorkers);
    EXPECT_EQ(count("SELECT count(*) AS n FROM syi_systemini WHERE SYI_Group='DB' AND SYI_Code='LOGGING'"), 1);
}

INSTANTIATE_TEST_SUITE_P(Databases, DemoLoad, testing::Values(QStringLiteral("SQLITE"), QStringLiteral("MYSQL")),
                         qz::test::DatabaseNamePrinter());

} // namespace
