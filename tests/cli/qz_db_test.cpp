// SPDX-License-Identifier: MIT
// qz-db: the commands in-process, and the program once as a process.
#include "cli/qz_db_commands.h"
#include "database/cprg_QZ_SQX_schema.h"
#include "tests/database/sqx_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// The exit code starts at -1, a value no test expects, so a run that never set it cannot pass for
// a success (0), a failure (1) or a usage error (2).
struct DbRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs one command line inside the test process: both streams write into the strings of the
// returned struct. The log is local and dropped, so a test sees only the exit code and the two
// texts.
DbRun qzDb(const QStringList &args)
{
    DbRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    qz::test::RecordingLog log;
    run.exitCode = qz::runQzDb(args, out, err, &log);
    // The flushes come before the return instead of relying on the streams' destructors, which run
    // only once the return value has been formed.
    out.flush();
    err.flush();
    return run;
}

// A profile is a plain or encrypted ini file with the section USERLOGIN.
QString writeProfile(const QTemporaryDir &dir, const QString &name, const QStringList &lines)
{
    QString sPath = dir.filePath(name);
    QFile file(sPath);
    // EXPECT, not ASSERT: googletest's fatal assertions work only in functions returning void, and
    // this one returns the path.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The section heading is added here, so callers pass bare KEY=value lines: {"DBTYPE=MYSQL",
    // "DBPORT=1"} becomes "[USERLOGIN]", "DBTYPE=MYSQL", "DBPORT=1", each on its own line. The
    // file is closed when the function returns, before a caller can hand the path to qz-db.
    file.write(("[USERLOGIN]\n" + lines.join(QLatin1Char('\n')) + "\n").toUtf8());
    return sPath;
}

// Gives each test its own temporary folder with a profile for a SQLite file that does not exist
// yet. SetUp only names the database, so a test can tell from the file's existence whether a
// command opened it.
class QzDbTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with paths
        // in a folder that was not created.
        ASSERT_TRUE(m_dir.isValid());
        m_sDatabase = m_dir.filePath(QStringLiteral("neu.sqlite"));
        m_sProfile = writeProfile(m_dir, QStringLiteral("sqlite.uli"),
                                  {QStringLiteral("DBTYPE=SQLITE"), QStringLiteral("DBDATABASE=") + m_sDatabase,
                                   QStringLiteral("DBDATABASEFILE=") + m_sDatabase});
    }

    // Puts the fixture's profile in front of the command: {"get", "DB", "LOGGING"} runs as
    // --profile <path of sqlite.uli> get DB LOGGING.
    DbRun onProfile(QStringList args) { return qzDb(QStringList{QStringLiteral("--profile"), m_sProfile} + args); }

    QTemporaryDir m_dir;
    QString m_sDatabase;
    QString m_sProfile;
};

TEST_F(QzDbTest, UsageErrorsExitTwoWithOneLine)
{
    // Each row breaks one rule: no arguments, no --profile, no command, an unknown command, too
    // few arguments for sql, get and set, a value that is no integer, an unknown letter, a text
    // that is no date, and one argument too many. The row with x.uli must give 2 although no such
    // profile was written, so the missing command has to be noticed before the profile counts.
    const QStringList cases[] = {
        {},
        {QStringLiteral("check")},
        {QStringLiteral("--profile"), QStringLiteral("x.uli")},
        {QStringLiteral("--profile"), m_sProfile, QStringLiteral("frobnicate")},
        {QStringLiteral("--profile"), m_sProfile, QStringLiteral("sql")},
        {QStringLiteral("--profile"), m_sProfile, QStringLiteral("get"), QStringLiteral("G")},
        {QStringLiteral("--profile"), m_sProfile, QStringLiteral("set"), QStringLiteral("G"), QStringLiteral("C")},
        {QStringLiteral("--profile"), m_sProfile, QStringLiteral("literal"), QStringLiteral("I"), QStringLiteral("abc")},
        {QStringLiteral("--profile"), m_sProfile, QStringLiteral("literal"), QStringLiteral("X"), QStringLiteral("1")},
        {QStringLiteral("--profile"), m_sProfile, QStringLiteral("literal"), QStringLiteral("D"), QStringLiteral("kein Datum")},
        {QStringLiteral("--profile"), m_sProfile, QStringLiteral("check"), QStringLiteral("extra")},
    };
    for (const QStringList &args : cases) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const DbRun run = qzDb(args);
        EXPECT_EQ(run.exitCode, 2);
        // Exactly one line break means the message is a single finished line; a second line, such
        // as a help text, would fail here.
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith(QLatin1String("qz-db: ")));
        EXPECT_TRUE(run.out.isEmpty());
    }
    // Most rows name a valid profile, so this shows that a usage error is found before the
    // database is opened, which would have created the file.
    EXPECT_FALSE(QFileInfo::exists(m_sDatabase));
}

TEST_F(QzDbTest, MissingProfileFails)
{
    const DbRun run = qzDb({QStringLiteral("--profile"), m_dir.filePath(QStringLiteral("nope.uli")), QStringLiteral("check")});
    // The command line itself is well formed here, so the result is 1 and not the 2 of a usage
    // error.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QLatin1String("nope.uli")));
}

TEST_F(QzDbTest, InitCreatesTheDatabaseFileAndTheMissingTables)
{
    // Shows that the fixture left no file behind, so the one found after init was created by init.
    ASSERT_FALSE(QFileInfo::exists(m_sDatabase));
    DbRun run = onProfile({QStringLiteral("init")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The exact text fixes the set of tables as well as the order in which they are created and
    // reported.
    EXPECT_EQ(run.out, QStringLiteral("angelegt: LIX_Listen\nangelegt: syi_systemini\nangelegt: syl_logging\n"
                                    "angelegt: PRW_Projektbewertungen\n"));
    EXPECT_TRUE(QFileInfo::exists(m_sDatabase));
    // A second init on the same file must find everything in place: it creates nothing, still
    // exits 0 and says so in one line.
    run = onProfile({QStringLiteral("init")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, QStringLiteral("Alle Tabellen vorhanden.\n"));
}

TEST_F(QzDbTest, CheckReportsTheConnection)
{
    // No init has run before this, so check has to succeed on a database without any tables.
    DbRun run = onProfile({QStringLiteral("check")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("Verbindung in Ordnung.\n"));

    const QString sBad = writeProfile(m_dir, QStringLiteral("bad.uli"), {QStringLiteral("DBTYPE=PostgreSQL")});
    run = qzDb({QStringLiteral("--profile"), sBad, QStringLiteral("check")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QLatin1String("Unbekannter Datenbanktyp"))) << run.err.toStdString();

    // SQLite creates a missing file but not a missing folder, so opening fails. Only a message
    // that is not blank is required, since its wording is not fixed here.
    const QString sNoDir = writeProfile(m_dir, QStringLiteral("nodir.uli"),
                                        {QStringLiteral("DBTYPE=SQLITE"),
                                         QStringLiteral("DBDATABASE=/nonexistent-qzsqx-dir/x.sqlite")});
    run = qzDb({QStringLiteral("--profile"), sNoDir, QStringLiteral("check")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.err.trimmed().isEmpty());
}

// A relative MASTERULI is taken from the given profile's folder (where the
// files of one installation are kept together), not from qz-db's.
TEST_F(QzDbTest, RelativeMasterUliLiesNextToTheProfile)
{
    // The folder has to be made first, because QTemporaryDir creates only the last part of its
    // template, not the parents.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("site")));
    const QString sSub = m_dir.filePath(QStringLiteral("site"));
    QTemporaryDir site(sSub + QStringLiteral("/XXXXXX"));
    ASSERT_TRUE(site.isValid());
    // Only master.uli holds the connection and entry.uli merely points to it. The database file
    // checked at the end can therefore exist only if the master was found in the folder of
    // entry.uli and its settings were used.
    writeProfile(site, QStringLiteral("master.uli"),
                 {QStringLiteral("DBTYPE=SQLITE"), QStringLiteral("DBDATABASE=") + m_sDatabase});
    const QString sEntry = writeProfile(site, QStringLiteral("entry.uli"), {QStringLiteral("MASTERULI=#master.uli")});
    const DbRun run = qzDb({QStringLiteral("--profile"), sEntry, QStringLiteral("init")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(m_sDatabase));
}

// A profile that exists but cannot be read is said so, instead of a
// connection attempt without settings.
TEST_F(QzDbTest, DamagedProfileIsReported)
{
    const QString sDamaged = m_dir.filePath(QStringLiteral("damaged.uli"));
    QFile file(sDamaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The length is given explicitly because the bytes contain zeros, at which a QByteArray built
    // from a plain C string would stop. It must match the literal: 7 letters, 3 bytes, 16
    // characters and 4 zeros make 30.
    file.write(QByteArray("QZCRYPT\0\x03\0bm90IGJhc2U2NA==\0\0\0\0", 30));
    // The QFile is still in scope while qz-db reads the path, so it is closed by hand; otherwise
    // the bytes could still sit in its buffer.
    file.close();
    const DbRun run = qzDb({QStringLiteral("--profile"), sDamaged, QStringLiteral("check")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("kann nicht gelesen werden"))) << run.err.toStdString();
}

TEST_F(QzDbTest, SettingsAndStatements)
{
    // The steps below build on each other in one database: init supplies syi_systemini, set fills
    // it, the statements change and read it, and the last part drops it.
    ASSERT_EQ(onProfile({QStringLiteral("init")}).exitCode, 0);
    DbRun run = onProfile({QStringLiteral("get"), QStringLiteral("DB"), QStringLiteral("LOGGING")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // A setting without an entry is no error: get prints an empty line and exits 0.
    EXPECT_EQ(run.out, QStringLiteral("\n"));
    run = onProfile({QStringLiteral("set"), QStringLiteral("DB"), QStringLiteral("LOGGING"), QStringLiteral("1")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    run = onProfile({QStringLiteral("get"), QStringLiteral("DB"), QStringLiteral("LOGGING")});
    EXPECT_EQ(run.out, QStringLiteral("1\n"));

    // The value holds a semicolon on purpose. The statement has to reach the database whole, and
    // as it returns no rows, nothing is printed.
    run = onProfile({QStringLiteral("sql"), QStringLiteral("UPDATE syi_systemini SET SYI_Value='a;b' WHERE SYI_Code='LOGGING'")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    run = onProfile({QStringLiteral("sql"), QStringLiteral("SELECT SYI_ID, SYI_Group, SYI_Value, SYI_MA_ID FROM syi_systemini")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Fields are joined with ";" without quoting, so the value a;b looks like two fields in the
    // row. The line ends in ";" because the last column, SYI_MA_ID, is empty.
    EXPECT_EQ(run.out, QStringLiteral("SYI_ID;SYI_Group;SYI_Value;SYI_MA_ID\n1;DB;a;b;\n"));
    run = onProfile({QStringLiteral("sql"), QStringLiteral("SELECT * FROM syi_systemini WHERE 1=0")});
    EXPECT_EQ(run.exitCode, 0);
    // A query that finds no rows still prints its column names, so a caller can tell it from a
    // statement without a result.
    EXPECT_EQ(run.out.count(QLatin1Char('\n')), 1);  // the heading alone

    run = onProfile({QStringLiteral("sql"), QStringLiteral("SELECT nothing FROM no_such_table")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QLatin1String("no_such_table")));

    // Without the settings table the writer fails visibly.
    ASSERT_EQ(onProfile({QStringLiteral("sql"), QStringLiteral("DROP TABLE syi_systemini")}).exitCode, 0);
    run = onProfile({QStringLiteral("set"), QStringLiteral("G"), QStringLiteral("C"), QStringLiteral("v")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QLatin1String("syi_systemini")));
    // Unlike the missing entry above, which gave an empty line and exit 0, a missing table makes
    // get fail.
    run = onProfile({QStringLiteral("get"), QStringLiteral("G"), QStringLiteral("C")});
    EXPECT_EQ(run.exitCode, 1);
}

TEST_F(QzDbTest, LiteralsOfTheProfilesBackEnd)
{
    // This profile serves only to choose the MySQL way of writing literals. It names no database
    // and port 1, and the rows using it must still succeed because nothing connects.
    const QString sMysql = writeProfile(m_dir, QStringLiteral("mysql.uli"),
                                        {QStringLiteral("DBTYPE=MYSQL"), QStringLiteral("DBSERVER=127.0.0.1"),
                                         QStringLiteral("DBPORT=1")});
    // Each row gives a profile, the type letter, the input and the literal expected. Both
    // back-ends quote texts, but MySQL also needs the backslash doubled: a\b becomes 'a\\b' once
    // the C++ escapes are removed. The decimal comma of 12,5 turns into a point, and the date is
    // accepted both as 14 digits and as 27.10.2012 14:30:05, with the same result.
    const struct {
        QString profile;
        const char *letter;
        const char *value;
        const char *expected;
    } cases[] = {
        {m_sProfile, "S", "it's", "'it''s'"},
        {sMysql, "S", "a\\b", "'a\\\\b'"},
        {m_sProfile, "I", "-42", "-42"},
        {m_sProfile, "b", "ja", "1"},
        {m_sProfile, "R", "12,5", "12.5"},
        {sMysql, "D", "20121027143005", "20121027143005"},
        {sMysql, "D", "27.10.2012 14:30:05", "20121027143005"},
        {m_sProfile, "Z", "20121027143005", "20121027143005"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.letter) + " " + c.value);
        const DbRun run = qzDb({QStringLiteral("--profile"), c.profile, QStringLiteral("literal"), QString::fromUtf8(c.letter),
                              QString::fromUtf8(c.value)});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, QString::fromUtf8(c.expected) + QLatin1Char('\n'));
    }
    EXPECT_FALSE(QFileInfo::exists(m_sDatabase));  // literals need no connection
}

// A script that never ends (here /dev/zero, only read) is cut off at 64 MB
// with exit 1 instead of filling the memory; nothing runs.
TEST_F(QzDbTest, RunOfAnEndlessScriptEndsWithAnError)
{
    const QString endless = m_dir.filePath(QStringLiteral("endless.sql"));
    // The link gives the endless device an ordinary script name. A device has no meaningful file
    // size to ask for beforehand, so the limit has to take effect while the data is being read.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), endless));
    const DbRun run = onProfile({QStringLiteral("run"), endless});
    EXPECT_EQ(run.exitCode, 1);
    // Only the first 300 characters go into a failure message, so a wrong result cannot flood the
    // test log with script text.
    EXPECT_TRUE(run.err.contains(QStringLiteral("ist größer als 64 MB"))) << run.err.left(300).toStdString();
    EXPECT_TRUE(run.out.isEmpty());
}

TEST_F(QzDbTest, WrongMariaDbPasswordIsReportedWithoutIt)
{
    const std::optional<qz::test::DatabaseSettings> s = qz::test::settings(QStringLiteral("MYSQL"));
    if (!s)
        GTEST_SKIP() << qz::test::skipReason(QStringLiteral("MYSQL"));
    // The prefix makes the password certain to differ from the right one and gives it a text that
    // can be searched for in the error output.
    const QString sWrong = QStringLiteral("falsch-qzdb-") + s->password;
    const QString sGood = writeProfile(m_dir, QStringLiteral("maria.uli"),
                                       {QStringLiteral("DBTYPE=MYSQL"), QStringLiteral("DBSERVER=") + s->server,
                                        QStringLiteral("DBPORT=%1").arg(s->port), QStringLiteral("DBDATABASE=") + s->database,
                                        QStringLiteral("USER=") + s->user, QStringLiteral("PASSWORD=") + s->password});
    // The good profile is tried first. It differs from the bad one only in the password, so the
    // later failure cannot come from the server, the port, the database or the user.
    DbRun run = qzDb({QStringLiteral("--profile"), sGood, QStringLiteral("check")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString sBad = writeProfile(m_dir, QStringLiteral("maria-bad.uli"),
                                      {QStringLiteral("DBTYPE=MYSQL"), QStringLiteral("DBSERVER=") + s->server,
                                       QStringLiteral("DBPORT=%1").arg(s->port), QStringLiteral("DBDATABASE=") + s->database,
                                       QStringLiteral("USER=") + s->user, QStringLiteral("PASSWORD=") + sWrong});
    run = qzDb({QStringLiteral("--profile"), sBad, QStringLiteral("check")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.err.trimmed().isEmpty());
    EXPECT_FALSE(run.err.contains(sWrong)) << run.err.toStdString();
}

// "init AREA..." on a database whose project evaluations exist: the missing
// area columns are added with ALTER TABLE, the existing ones left alone; a
// column that cannot be added makes it exit 1 naming it.
class QzDbOnDatabase : public testing::TestWithParam<QString> {
protected:
    void SetUp() override
    {
        // The name given here must be the one TearDownTestSuite passes on, or the database used by
        // these tests would not be the one dropped at the end.
        std::optional<qz::test::DatabaseSettings> s = qz::test::sqxSettings(GetParam(), "qzdbcli");
        if (!s)
            GTEST_SKIP() << qz::test::skipReason(GetParam());
        m_settings = *s;
        // The test's own object m_oSQX gets the same settings as the profile file written below.
        // Both therefore reach the same database, and the tests can prepare and check through
        // m_oSQX what qz-db does through its profile.
        m_oProfile = qz::test::makeProfile(*s);
        m_oSQX.SetUserLogin(m_oProfile.get());
        // Tables may remain from a run that was broken off before TearDown, so each test starts by
        // removing them as well.
        dropTables();
        m_sProfile = writeProfile(m_dir, QStringLiteral("db.uli"),
                                  {QStringLiteral("DBTYPE=") + s->dbType, QStringLiteral("DBSERVER=") + s->server,
                                   QStringLiteral("DBPORT=%1").arg(s->port), QStringLiteral("DBDATABASE=") + s->database,
                                   QStringLiteral("DBDATABASEFILE=") + s->databaseFile, QStringLiteral("USER=") + s->user,
                                   QStringLiteral("PASSWORD=") + s->password});
    }
    void TearDown() override
    {
        // TearDown also runs after a skip in SetUp. The profile is then still null and m_oSQX has
        // no login, so there is nothing to drop.
        if (m_oProfile)
            dropTables();
    }
    // Runs once after the last test of the suite, not after each one, so the tests share the
    // database and have to clean up their own tables.
    static void TearDownTestSuite() { qz::test::dropMysqlDatabase("qzdbcli"); }
    // Removes the four tables that init creates; IF EXISTS lets it run on an empty database too.
    // Tables with a qzdb_ name are not covered, so the tests that create them drop them
    // themselves. After Fini the object can be used again, as the tests do.
    void dropTables()
    {
        for (const char *table : {"LIX_Listen", "syi_systemini", "syl_logging", "PRW_Projektbewertungen"})
            m_oSQX.Execute(QStringLiteral("DROP TABLE IF EXISTS ") + QLatin1String(table));
        m_oSQX.Fini();
    }
    DbRun onProfile(QStringList args) { return qzDb(QStringList{QStringLiteral("--profile"), m_sProfile} + args); }
    // Writes a script into the test's folder as UTF-8 and returns its path for the run command. A
    // second script of the same name replaces the first.
    QString script(const QString &name, const QString &text)
    {
        const QString sPath = m_dir.filePath(name);
        QFile file(sPath);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        return sPath;
    }
    // The number of rows of the query (its first column), through the test's own connection.
    int count(const QString &sSQL)
    {
        // -1 stands for a query that failed, so a missing table cannot be mistaken for an empty
        // one where a test expects 0.
        if (!m_oSQX.QueryOpen(sSQL).isEmpty())
            return -1;
        // The value is read by column name, so the query has to call it n, as in SELECT count(*)
        // AS n FROM qzdb_ddl.
        const int n = m_oSQX.gI(QStringLiteral("n"));
        m_oSQX.QueryClose();
        return n;
    }
    bool isMySql() const { return GetParam() == QLatin1String("MYSQL"); }

    QTemporaryDir m_dir;
    QString m_sProfile;
    qz::test::DatabaseSettings m_settings;
    // Owns the login whose raw pointer m_oSQX receives. Members are destroyed in reverse order, so
    // it has to stay declared before m_oSQX in order to outlive it.
    std::unique_ptr<TUserLogin> m_oProfile;
    TSQX m_oSQX;
};

TEST_P(QzDbOnDatabase, InitAddsTheMissingAreaColumns)
{
    // The first init creates the table with the columns of the area Kosten; the INSERT that
    // follows relies on them. Its value AB shows later that adding columns kept the row.
    DbRun run = onProfile({QStringLiteral("init"), QStringLiteral("Kosten")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(m_oSQX.Execute(QStringLiteral("INSERT INTO PRW_Projektbewertungen (PRW_ID,PRW_IstAktuell,PRW_Kosten_KrzKorr)"
                                            " VALUES (1,1,'AB')")),
              QString());

    // Both areas are named, but only Termine is new. Exactly its two columns may be reported, and
    // none for Kosten.
    run = onProfile({QStringLiteral("init"), QStringLiteral("Kosten"), QStringLiteral("Termine")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("ergänzt: PRW_Projektbewertungen.PRW_Termine_Standkorr\n"
                                      "ergänzt: PRW_Projektbewertungen.PRW_Termine_KrzKorr\n"));
    // The new columns work as PrwSetInaktuell writes them; the old row and column are kept.
    EXPECT_EQ(m_oSQX.PrwSetInaktuell(1, QStringLiteral("Termine")), QString());
    ASSERT_EQ(m_oSQX.QueryOpen(QStringLiteral("SELECT * FROM PRW_Projektbewertungen")), QString());
    EXPECT_EQ(m_oSQX.gS(QStringLiteral("PRW_Kosten_KrzKorr")), QStringLiteral("AB"));
    // The INSERT never set this column, so TST can only come from PrwSetInaktuell. The same holds
    // for the number below, which is checked against a lower bound only.
    EXPECT_EQ(m_oSQX.gS(QStringLiteral("PRW_Termine_KrzKorr")), QStringLiteral("TST"));
    EXPECT_GT(m_oSQX.gD(QStringLiteral("PRW_Termine_Standkorr")), 40000);
    // The query is closed before qz-db works on the same table through a connection of its own.
    m_oSQX.QueryClose();

    // Once the columns exist, init for the same area changes nothing and reports it with the same
    // line as for complete tables.
    run = onProfile({QStringLiteral("init"), QStringLiteral("Termine")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, QStringLiteral("Alle Tabellen vorhanden.\n"));

    // A column that cannot be added (the database refuses the name's length):
    // exit 1, and the message names it.
    const QString sArea = QString(70, QLatin1Char('X'));
    run = onProfile({QStringLiteral("init"), sArea});
    // The column name would have 4 + 70 + 10 = 84 characters, while MySQL and MariaDB allow 64.
    // SQLite has no such limit, so no failure is expected there.
    if (GetParam() == QLatin1String("MYSQL")) {
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(QStringLiteral("Spalte PRW_%1_Standkorr konnte nicht angelegt werden").arg(sArea)))
            << run.err.toStdString();
    }
}

// run: the statements of a file split as ExecuteScript splits them (a ";" in a
// literal or a comment ends nothing), in one transaction: a failing statement is
// named with its number and nothing of the script is kept.
TEST_P(QzDbOnDatabase, RunScriptIsAllOrNothing)
{
    // The result is overwritten at once; the DROP only clears a table left by an earlier run.
    DbRun run = onProfile({QStringLiteral("sql"), QStringLiteral("DROP TABLE IF EXISTS qzdb_run")});
    run = onProfile({QStringLiteral("sql"),
                     QStringLiteral("CREATE TABLE qzdb_run (ID INTEGER NOT NULL, NAME VARCHAR(40), PRIMARY KEY (ID))")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Hides the fixture's function of the same name inside this test and does the same work.
    auto script = [&](const QString &name, const QString &text) {
        QString sPath = m_dir.filePath(name);
        QFile file(sPath);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        return sPath;
    };
    // Returns the whole table as sql prints it, ordered by ID so that the text can be compared.
    // Every call is a new qz-db run and so sees only what the script's run has really stored.
    auto names = [&] {
        return onProfile({QStringLiteral("sql"), QStringLiteral("SELECT ID, NAME FROM qzdb_run ORDER BY ID")}).out;
    };

    run = onProfile({QStringLiteral("run"),
                     script(QStringLiteral("good.sql"),
                            QStringLiteral("INSERT INTO qzdb_run VALUES (1, 'a;b');\n"
                                           "-- a comment; still a comment\n"
                                           "INSERT INTO qzdb_run VALUES (2, 'Grüße') ; /* ; */\n"
                                           "UPDATE qzdb_run SET NAME = 'c' WHERE ID = 1"))});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Three statements, although the text holds semicolons in a literal, in a line comment and in
    // a block comment, and the last statement ends without one. The UPDATE turns the a;b of row 1
    // into c, which the next check sees.
    EXPECT_EQ(run.out, QStringLiteral("3 Anweisungen ausgeführt.\n"));
    EXPECT_EQ(names(), QStringLiteral("ID;NAME\n1;c\n2;Grüße\n"));

    // The third statement repeats ID 1, which good.sql has already stored, and breaks the primary
    // key. By then row 3 was inserted and every name set to x, so the unchanged table below proves
    // that both were rolled back.
    run = onProfile({QStringLiteral("run"),
                     script(QStringLiteral("bad.sql"),
                            QStringLiteral("INSERT INTO qzdb_run VALUES (3, 'drei');\n"
                                           "UPDATE qzdb_run SET NAME = 'x';\n"
                                           "INSERT INTO qzdb_run VALUES (1, 'doppelt');\n"
                                           "INSERT INTO qzdb_run VALUES (4, 'vier');\n"))});
    EXPECT_EQ(run.exitCode, 1);
    // Statements are counted from 1, and the total includes the fourth, which is not run.
    EXPECT_TRUE(run.err.startsWith(QLatin1String("Anweisung 3 von 4: "))) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(names(), QStringLiteral("ID;NAME\n1;c\n2;Grüße\n"));

    run = onProfile({QStringLiteral("run"), m_dir.filePath(QStringLiteral("missing.sql"))});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QLatin1String("missing.sql")));
    onProfile({QStringLiteral("sql"), QStringLiteral("DROP TABLE qzdb_run")});
}

// run with statements the database commits on its own (DDL on MySQL/MariaDB):
// without --ddl the script is refused before anything runs, naming the first
// such statement and the option; SQLite keeps DDL in the transaction, so there
// the script is all or nothing.  With --ddl each statement is stored on its
// own, and a failure names those stored and those not run.
TEST_P(QzDbOnDatabase, RunTellsWhichStatementsTheDatabaseKeeps)
{
    m_oSQX.Execute(QStringLiteral("DROP TABLE IF EXISTS qzdb_ddl"));
    // The fifth statement repeats ID 1 and must fail. The sixth would succeed on its own, so its
    // missing row shows that the run stops at the failure.
    const QStringList lines = {
        QStringLiteral("CREATE TABLE qzdb_ddl (ID INTEGER NOT NULL, NAME VARCHAR(40), PRIMARY KEY (ID));"),
        QStringLiteral("INSERT INTO qzdb_ddl VALUES (1, 'eins');"),
        QStringLiteral("INSERT INTO qzdb_ddl VALUES (2, 'zwei');"),
        QStringLiteral("INSERT INTO qzdb_ddl VALUES (3, 'drei');"),
        QStringLiteral("INSERT INTO qzdb_ddl VALUES (1, 'doppelt');"),
        QStringLiteral("INSERT INTO qzdb_ddl VALUES (4, 'vier');"),
    };
    const QString sFailing = script(QStringLiteral("tables.sql"), lines.join(QLatin1Char('\n')));

    DbRun run = onProfile({QStringLiteral("run"), sFailing});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    // MySQL refuses the script because of its first statement, before anything runs. SQLite runs
    // it up to the duplicate in statement 5 and then takes everything back, including the CREATE
    // TABLE. The two messages therefore end differently, "ausgeführt" against "gespeichert".
    if (isMySql()) {
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("Anweisung 1 von 6 wird von MySQL/MariaDB sofort und endgültig "
                                                      "gespeichert: „CREATE TABLE qzdb_ddl")))
            << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("„qz-db run --ddl“"))) << run.err.toStdString();
        EXPECT_TRUE(run.err.endsWith(QStringLiteral("Nichts wurde ausgeführt.\n"))) << run.err.toStdString();
    } else {
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("Anweisung 5 von 6: "))) << run.err.toStdString();
        EXPECT_TRUE(run.err.endsWith(QStringLiteral("Nichts wurde gespeichert.\n"))) << run.err.toStdString();
    }
    m_oSQX.Fini();
    // Both ways lead to the same state without the table. The next run depends on it, since its
    // CREATE TABLE would fail on an existing one.
    EXPECT_FALSE(qz::tableExists(m_oSQX, QStringLiteral("qzdb_ddl")));

    run = onProfile({QStringLiteral("run"), QStringLiteral("--ddl"), sFailing});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("Anweisung 5 von 6: "))) << run.err.toStdString();
    // The statements are listed without their semicolon, and a long one is cut: the CREATE TABLE
    // stops after 60 characters, followed by an ellipsis.
    EXPECT_TRUE(run.err.endsWith(QStringLiteral("\nGespeichert sind die Anweisungen 1 bis 4:\n"
                                                "  1: CREATE TABLE qzdb_ddl (ID INTEGER NOT NULL, NAME VARCHAR(40)…\n"
                                                "  2: INSERT INTO qzdb_ddl VALUES (1, 'eins')\n"
                                                "  3: INSERT INTO qzdb_ddl VALUES (2, 'zwei')\n"
                                                "  4: INSERT INTO qzdb_ddl VALUES (3, 'drei')\n"
                                                "Anweisung 5 ist gescheitert.\n"
                                                "Anweisung 6 wurde nicht ausgeführt.\n")))
        << run.err.toStdString();
    m_oSQX.Fini();
    // Statements 2 to 4 each left a row; the duplicate and the sixth statement left none.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) AS n FROM qzdb_ddl")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) AS n FROM qzdb_ddl WHERE NAME = 'eins'")), 1);
    // The corrected script creates the table again, so it has to be gone first.
    m_oSQX.Execute(QStringLiteral("DROP TABLE qzdb_ddl"));
    m_oSQX.Fini();

    QStringList good = lines;
    // The index counts from 0, so 4 removes the fifth line, the duplicate. What remains is one
    // CREATE TABLE and four INSERTs: 5 statements and 4 rows.
    good.removeAt(4);
    run = onProfile({QStringLiteral("run"), QStringLiteral("--ddl"), script(QStringLiteral("good.sql"), good.join(u'\n'))});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("5 Anweisungen ausgeführt, jede für sich gespeichert.\n"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) AS n FROM qzdb_ddl")), 4);
    m_oSQX.Execute(QStringLiteral("DROP TABLE qzdb_ddl"));
    m_oSQX.Fini();
}

// A script that begins or ends a transaction itself is refused in both
// modes: its COMMIT would store half of the script.
TEST_P(QzDbOnDatabase, RunRefusesAScriptThatControlsItsOwnTransaction)
{
    m_oSQX.Execute(QStringLiteral("DROP TABLE IF EXISTS qzdb_tx"));
    // The table is created outside the script, so the script holds no DDL and the commit is the
    // only reason to refuse it.
    ASSERT_EQ(m_oSQX.Execute(QStringLiteral("CREATE TABLE qzdb_tx (ID INTEGER NOT NULL, PRIMARY KEY (ID))")), QString());
    m_oSQX.Fini();
    // The commit is written in small letters with a space before the semicolon. It has to be
    // recognised all the same, and the message quotes it without that space.
    const QString sPath = script(QStringLiteral("tx.sql"), QStringLiteral("INSERT INTO qzdb_tx VALUES (1);\n"
                                                                          "commit ;\n"
                                                                          "INSERT INTO qzdb_tx VALUES (2);\n"));
    for (const QStringList &args : {QStringList{QStringLiteral("run"), sPath},
                                    QStringList{QStringLiteral("run"), QStringLiteral("--ddl"), sPath}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const DbRun run = onProfile(args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("Anweisung 2 von 3 beginnt oder beendet selbst eine Transaktion: "
                                                      "„commit“.\n")))
            << run.err.toStdString();
        EXPECT_TRUE(run.err.endsWith(QStringLiteral("Nichts wurde ausgeführt.\n")));
        // The INSERT before the commit must not have run either, so the whole script is examined
        // before its first statement is executed.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) AS n FROM qzdb_tx")), 0);
    }
    m_oSQX.Execute(QStringLiteral("DROP TABLE qzdb_tx"));
    m_oSQX.Fini();
}

// An administrator's KILL CONNECTION in the middle of a 200-statement script:
// the run ends at that statement with exit 1, and nothing of the script is
// stored (the back-end does not connect again and run the rest without the
// transaction).
TEST_P(QzDbOnDatabase, RunThatLosesItsConnectionStoresNothing)
{
    if (!isMySql())
        GTEST_SKIP() << "KILL CONNECTION needs MariaDB";
    m_oSQX.Execute(QStringLiteral("DROP TABLE IF EXISTS qzdb_kill"));
    // InnoDB is named because it supports transactions; in a table of an engine without them the
    // rows would stay after the connection is lost.
    ASSERT_EQ(m_oSQX.Execute(QStringLiteral("CREATE TABLE qzdb_kill (ID INT NOT NULL PRIMARY KEY) ENGINE=InnoDB")),
              QString());
    m_oSQX.Fini();
    QString sText;
    for (int i = 1; i <= 100; ++i)
        sText += QStringLiteral("INSERT INTO qzdb_kill VALUES (%1);\n").arg(i);
    // Statement 101 of 200, after 100 INSERTs and before 99 more. Its five seconds give the second
    // connection time to find it, and its text is what that connection looks for.
    sText += QStringLiteral("DO SLEEP(5);\n");
    for (int i = 101; i <= 199; ++i)
        sText += QStringLiteral("INSERT INTO qzdb_kill VALUES (%1);\n").arg(i);
    const QString sPath = script(QStringLiteral("kill.sql"), sText);

    // A second connection waits for the script's SLEEP and kills its connection.
    std::atomic<bool> killed{false};
    std::thread killer([this, &killed] {
        const QString name = QStringLiteral("qzdb_killer");
        {
            // Qt allows a database connection to be used only in the thread that created it, so
            // this thread opens its own under a separate name.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
            db.setHostName(m_settings.server);
            db.setPort(m_settings.port);
            db.setDatabaseName(m_settings.database);
            db.setUserName(m_settings.user);
            db.setPassword(m_settings.password);
            if (db.open()) {
                QSqlQuery query(db);
                // At most 400 tries with pauses of 25 ms, about 10 seconds. The thread thus ends
                // even if the SLEEP never shows up, and the join below cannot wait forever.
                for (int i = 0; i < 400 && !killed; ++i) {
                    // INFO holds the text of the statement a connection is running. This query
                    // does not find itself, since its own text begins with SELECT and not with DO
                    // SLEEP.
                    if (query.exec(QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST "
                                                  "WHERE INFO LIKE 'DO SLEEP%'"))
                        && query.next()) {
                        // The id is copied first, because the next exec on the same query object
                        // discards the result it comes from.
                        const QString id = query.value(0).toString();
                        killed = query.exec(QStringLiteral("KILL CONNECTION ") + id);
                    } else {
                        std::this_thread::sleep_for(std::chrono::milliseconds(25));
                    }
                }
            }
            db.close();
        }
        // The inner block has ended by now, so db and query are gone. Qt requires this before a
        // connection is removed and otherwise warns that it is still in use.
        QSqlDatabase::removeDatabase(name);
    });
    const DbRun run = onProfile({QStringLiteral("run"), sPath});
    // Joined before the first ASSERT: a fatal failure returns from the test, and destroying a
    // std::thread that was not joined ends the whole program.
    killer.join();
    // Without a successful KILL the script would simply have run through, and the checks below
    // would say nothing about a lost connection.
    ASSERT_TRUE(killed);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("Anweisung 101 von 200: "))) << run.err.toStdString();
    EXPECT_TRUE(run.err.endsWith(QStringLiteral("Die Verbindung zur Datenbank brach ab; die Transaktion ist damit "
                                                "zurückgenommen.\nNichts wurde gespeichert.\n")))
        << run.err.toStdString();
    // 0 covers both dangers: the 100 rows inserted before the loss are rolled back, and none of
    // the 99 after it was written through a new connection.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) AS n FROM qzdb_kill")), 0);
    m_oSQX.Execute(QStringLiteral("DROP TABLE qzdb_kill"));
    m_oSQX.Fini();
}

// sql prints text values as stored: a leading U+FEFF (which a UTF-8 decoder
// takes for a byte-order mark) stays in the printed row.
TEST_P(QzDbOnDatabase, SqlPrintsALeadingByteOrderMark)
{
    m_oSQX.Execute(QStringLiteral("DROP TABLE IF EXISTS qzdb_bom"));
    ASSERT_EQ(m_oSQX.Execute(QStringLiteral("CREATE TABLE qzdb_bom (ID INT, S VARCHAR(20))")), QString());
    const QChar bom(0xFEFF);
    // The mark stands in front of a text, twice with nothing else, and at the end. A printer that
    // drops one leading mark would change the first two rows.
    const QString values[] = {bom + QStringLiteral("Wert"), QString(bom) + bom, QStringLiteral("a") + bom};
    // The index becomes the ID, which gives the query below its order, and vS writes the text as a
    // literal for the back-end under test.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(m_oSQX.Execute(QStringLiteral("INSERT INTO qzdb_bom VALUES (%1,%2)").arg(i).arg(m_oSQX.vS(values[i]))),
                  QString());
    const DbRun run = onProfile({QStringLiteral("sql"), QStringLiteral("SELECT S FROM qzdb_bom ORDER BY ID")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("S\n") + values[0] + QStringLiteral("\n") + values[1] + QStringLiteral("\n")
                           + values[2] + QStringLiteral("\n"));
    m_oSQX.Execute(QStringLiteral("DROP TABLE qzdb_bom"));
    m_oSQX.Fini();
}

// sql prints numbers, dates and texts of every kind in one form: doubles with
// up to 17 digits (0.1 as 0.10000000000000001, -0 as 0, exponents as 1e+20),
// DECIMAL without padding zeros, integers to their limits, zero-padded columns
// without their padding, dates and times without fractions.
TEST_P(QzDbOnDatabase, SqlPrintsEveryKindInItsOneForm)
{
    if (GetParam() != QLatin1String("MYSQL"))
        GTEST_SKIP() << "the column kinds are MariaDB's";
    m_oSQX.Execute(QStringLiteral("DROP TABLE IF EXISTS qzdb_kinds"));
    ASSERT_EQ(m_oSQX.Execute(QStringLiteral(
                  "CREATE TABLE qzdb_kinds (ID INT NOT NULL PRIMARY KEY, D DOUBLE, F FLOAT, DE DECIMAL(12,4), BI BIGINT, "
                  "BU BIGINT UNSIGNED, Z INT(5) ZEROFILL, Y YEAR, DA DATE, DT DATETIME(3), S VARCHAR(20)) "
                  "DEFAULT CHARSET=utf8mb4")),
              QString());
    // Values at the edges of each column type, in the order of the CREATE TABLE. 9007199254740993
    // is 2^53 + 1, which a double cannot hold, so it comes out right only if integers do not pass
    // through one. 18446744073709551615 exceeds the signed 64-bit range, and 42 in the ZEROFILL
    // column would read 00042 if its padding were kept.
    const char *rows[] = {
        "1, 12.5, 12.5, 12.5, 9223372036854775807, 18446744073709551615, 42, 2024, '2024-02-29', '2024-01-05 13:45:00', 'a;b'",
        "2, 0.1, 0.1, 0.1, -9223372036854775808, 0, 0, 0, '0999-12-31', '1000-01-01 00:00:00.5', ''",
        "3, -0.0, -0.0, -0.0, 0, 1, 1, 1901, '9999-12-31', '9999-12-31 23:59:59', NULL",
        "4, 1e20, 1e20, 12345678.1234, -1, 9007199254740993, 99999, 2155, NULL, NULL, 'Grüße'",
        "5, 0.0001, 0.0001, 0.0001, 9007199254740993, 123, NULL, NULL, '2000-01-01', '2024-03-31 02:30:00', 'x'",
        "6, 0.00001, 0.00001, -0.0625, 1, 2, 3, 2000, NULL, NULL, NULL",
        "7, 1234567890123456, 3.4e38, 0.5, 3, 4, 5, 1998, NULL, NULL, NULL",
        "8, 0.0000152587890625, 16777217, -12.5, 4, 5, 6, 1997, NULL, NULL, NULL",
        "9, -1.7976931348623157e308, -2.5, 1, 5, 6, 7, 1996, NULL, NULL, NULL",
        "10, 0.3, 1000000, 0.3, 7, 8, 9, 1994, NULL, NULL, NULL",
        "11, 999999999999999, 1e-5, 0.0005, 7, 8, 9, 1994, NULL, NULL, NULL",
        "12, 1e15, 0.1, 0.0125, 7, 8, 9, 1994, NULL, NULL, NULL",
        "13, 12345.678, 100, 10, 7, 8, 9, 1994, NULL, NULL, NULL",
        "14, -0.001953125, 0.25, 100, 7, 8, 9, 1994, NULL, NULL, NULL",
    };
    for (const char *row : rows)
        ASSERT_EQ(m_oSQX.Execute(QStringLiteral("INSERT INTO qzdb_kinds VALUES (%1)").arg(QString::fromUtf8(row))), QString());
    const DbRun run = onProfile({QStringLiteral("sql"), QStringLiteral("SELECT * FROM qzdb_kinds ORDER BY ID")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // DECIMAL values show the digits of a double: 12345678.1234 is printed as 12345678.123400001.
    // The FLOAT 16777217 comes out as 16777200, since a float cannot hold it and the server sends
    // six significant digits. 0.0001 stays plain while 0.00001 gets an exponent. NULL and an empty
    // text look alike, as the ends of rows 2 and 3 show.
    EXPECT_EQ(run.out.toStdString(),
              std::string(
                  "ID;D;F;DE;BI;BU;Z;Y;DA;DT;S\n"
                  "1;12.5;12.5;12.5;9223372036854775807;18446744073709551615;42;2024;2024-02-29;2024-01-05 13:45:00;a;b\n"
                  "2;0.10000000000000001;0.10000000000000001;0.10000000000000001;-9223372036854775808;0;0;0;0999-12-31;"
                  "1000-01-01 00:00:00;\n"
                  "3;0;0;0;0;1;1;1901;9999-12-31;9999-12-31 23:59:59;\n"
                  "4;1e+20;1e+20;12345678.123400001;-1;9007199254740993;99999;2155;;;Grüße\n"
                  "5;0.0001;0.0001;0.0001;9007199254740993;123;;;2000-01-01;2024-03-31 02:30:00;x\n"
                  "6;1.0000000000000001e-05;1.0000000000000001e-05;-0.0625;1;2;3;2000;;;\n"
                  "7;1234567890123456;3.4e+38;0.5;3;4;5;1998;;;\n"
                  "8;1.52587890625e-05;16777200;-12.5;4;5;6;1997;;;\n"
                  "9;-1.7976931348623157e+308;-2.5;1;5;6;7;1996;;;\n"
                  "10;0.29999999999999999;1000000;0.29999999999999999;7;8;9;1994;;;\n"
                  "11;999999999999999;1.0000000000000001e-05;0.00050000000000000001;7;8;9;1994;;;\n"
                  "12;1000000000000000;0.10000000000000001;0.012500000000000001;7;8;9;1994;;;\n"
                  "13;12345.678;100;10;7;8;9;1994;;;\n"
                  "14;-0.001953125;0.25;100;7;8;9;1994;;;\n"));
    m_oSQX.Execute(QStringLiteral("DROP TABLE qzdb_kinds"));
    m_oSQX.Fini();
}

// Every test of the suite runs once for each name. One without settings for its database is
// skipped in SetUp and does not fail.
INSTANTIATE_TEST_SUITE_P(Databases, QzDbOnDatabase, testing::Values(QStringLiteral("SQLITE"), QStringLiteral("MYSQL")),
                         qz::test::DatabaseNamePrinter());

TEST_F(QzDbTest, TheProgramRunsAsAProcess)
{
    // One QProcess serves all four runs. Each start needs the previous run to have ended, which is
    // why every waitForFinished is an ASSERT.
    QProcess process;
    // The program's log file goes into the test's directory.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_STATE_HOME"), m_dir.path());
    process.setProcessEnvironment(environment);
    // QZ_QZ_DB has to expand to a string literal, as QStringLiteral accepts nothing else.
    process.start(QStringLiteral(QZ_QZ_DB), {QStringLiteral("--profile"), m_sProfile, QStringLiteral("init")});
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardOutput()).contains(QLatin1String("angelegt: syi_systemini")));
    process.start(QStringLiteral(QZ_QZ_DB), {});
    ASSERT_TRUE(process.waitForFinished(20000));
    // The same result as the empty argument list gives in-process, here as the exit code of the
    // real process.
    EXPECT_EQ(process.exitCode(), 2);

    // A script on standard input, and a query's rows on standard output.
    process.start(QStringLiteral(QZ_QZ_DB), {QStringLiteral("--profile"), m_sProfile, QStringLiteral("run"), QStringLiteral("-")});
    ASSERT_TRUE(process.waitForStarted(20000));
    process.write("UPDATE syi_systemini SET SYI_Value = 'x;y';\nINSERT INTO syi_systemini (SYI_ID, SYI_Group, SYI_Code, SYI_Value)"
                  " VALUES (7, 'G', 'C', 'neu');\n");
    // Closing the channel is what ends the script for the program. Without it, a read to the end
    // of standard input would go on waiting until the time limit below.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // Two statements, as the semicolon in 'x;y' separates nothing. The table is still empty after
    // init, so the UPDATE changes no row, yet it counts as executed.
    EXPECT_EQ(process.readAllStandardOutput(), QByteArray("2 Anweisungen ausgeführt.\n"));
    process.start(QStringLiteral(QZ_QZ_DB), {QStringLiteral("--profile"), m_sProfile, QStringLiteral("sql"),
                                            QStringLiteral("SELECT SYI_ID, SYI_Value FROM syi_systemini WHERE SYI_ID = 7")});
    ASSERT_TRUE(process.waitForFinished(20000));
    // The row was written by the previous process and is read by a new one, so it was really
    // stored in the file. The output is compared as bytes, including the line breaks.
    EXPECT_EQ(process.readAllStandardOutput(), QByteArray("SYI_ID;SYI_Value\n7;neu\n"));
}

} // namespace
