// SPDX-License-Identifier: MIT
// What only the MySQL back-end does: its session settings, the port, its
// errors for a wrong password or a server that is not there, field errors.
#include "database/cpas_QZ_SQX_MYSQL.h"
#include "database/cprg_QZ_SQX.h"
#include "tests/database/backend_fixture.h"
#include "tests/database/restarting_proxy.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <thread>

#include <gtest/gtest.h>

#include <functional>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace qz;

namespace {

class MySqlBackend : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto s = test::settings(QStringLiteral("MYSQL"));
        if (!s)
            GTEST_SKIP() << test::skipReason(QStringLiteral("MYSQL"));
        settings = *s;
    }
    std::unique_ptr<SqxBackend> connected()
    {
        auto db = test::makeBackend(settings);
        EXPECT_EQ(db->DatabaseInit(), QString());
        return db;
    }
    QString scalar(SqxBackend &db, const QString &sql)
    {
        EXPECT_EQ(db.QueryOpen(sql), QString());
        return db.gS(QStringLiteral("V"), QStringLiteral("?"));
    }
    // A new empty InnoDB table of one INT column ID, made on db.
    QString freshTable(SqxBackend &db, const QString &stem)
    {
        const QString table = test::tableName(stem);
        db.Execute(QStringLiteral("DROP TABLE IF EXISTS ") + table);
        EXPECT_EQ(db.Execute(QStringLiteral("CREATE TABLE %1 (ID INT) ENGINE=InnoDB").arg(table)), QString());
        return table;
    }
    // The server drops db's connection, as a restart or an administrator's KILL does.
    void killSession(SqxBackend &db, SqxBackend &admin)
    {
        const QString id = scalar(db, QStringLiteral("SELECT CONNECTION_ID() AS V"));
        ASSERT_EQ(admin.Execute(QStringLiteral("KILL ") + id), QString());
    }
    test::DatabaseSettings settings;
};

// A write waiting for a row lock fails with the server's lock wait timeout
// (the write did not happen) before the client stops waiting for the answer
// (its outcome unknown): the session waits less long than DbTimeout.
TEST_F(MySqlBackend, SessionWaitsForALockLessLongThanTheClientForAnAnswer)
{
    for (int iTimeout : {0, 30, 5}) {
        SCOPED_TRACE(iTimeout);
        auto db = test::makeBackend(settings);
        db->SetDbTimeout(iTimeout);
        ASSERT_EQ(db->DatabaseInit(), QString());
        const int iLockWait = scalar(*db, QStringLiteral("SELECT @@SESSION.innodb_lock_wait_timeout AS V")).toInt();
        EXPECT_GE(iLockWait, 1);
        EXPECT_LT(iLockWait, db->effectiveDbTimeout());
    }
}

TEST_F(MySqlBackend, SessionTreatsBackslashesAsEscapesAndSpeaksUtf8mb4)
{
    auto db = connected();
    const QString sMode = scalar(*db, QStringLiteral("SELECT @@SESSION.sql_mode AS V"));
    for (const char *mode : {"NO_BACKSLASH_ESCAPES", "NO_ZERO_DATE", "NO_ZERO_IN_DATE"})
        EXPECT_FALSE(sMode.contains(QLatin1String(mode))) << mode << " in " << sMode.toStdString();
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT @@SESSION.character_set_connection AS V")), QStringLiteral("utf8mb4"));
    // The same statements remove NO_BACKSLASH_ESCAPES, NO_ZERO_DATE and NO_ZERO_IN_DATE wherever
    // they stand (MySQL 8 has the last two by default) and keep the other modes.
    struct Case {
        const char *mode;
        const char *expected;
    } const cases[] = {
        {"NO_BACKSLASH_ESCAPES", ""},
        {"ANSI_QUOTES,NO_BACKSLASH_ESCAPES,STRICT_ALL_TABLES", "ANSI_QUOTES,STRICT_ALL_TABLES"},
        {"NO_BACKSLASH_ESCAPES,STRICT_ALL_TABLES", "STRICT_ALL_TABLES"},
        {"STRICT_ALL_TABLES,NO_BACKSLASH_ESCAPES", "STRICT_ALL_TABLES"},
        {"STRICT_ALL_TABLES", "STRICT_ALL_TABLES"},
        {"NO_ZERO_IN_DATE,NO_ZERO_DATE", ""},
        {"STRICT_TRANS_TABLES,NO_ZERO_IN_DATE,NO_ZERO_DATE,ERROR_FOR_DIVISION_BY_ZERO",
         "STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO"},
        {"NO_ZERO_DATE,NO_BACKSLASH_ESCAPES,STRICT_ALL_TABLES,NO_ZERO_IN_DATE", "STRICT_ALL_TABLES"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_EQ(db->Execute(QStringLiteral("SET SESSION sql_mode='%1'").arg(QLatin1String(c.mode))), QString());
        for (const QString &statement : TSQY_MYSQL::sessionStatements())
            ASSERT_EQ(db->Execute(statement), QString());
        EXPECT_EQ(scalar(*db, QStringLiteral("SELECT @@SESSION.sql_mode AS V")), QString::fromUtf8(c.expected));
    }
    // With the server's escaping in force a backslash comes back single.
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT ") + db->vS(QStringLiteral("a\\b'c")) + QStringLiteral(" AS V")),
              QStringLiteral("a\\b'c"));
}

TEST_F(MySqlBackend, WrongPasswordIsAClearError)
{
    settings.password += QStringLiteral("-falsch");
    auto db = test::makeBackend(settings);
    const QString error = db->DatabaseInit();
    EXPECT_TRUE(error.startsWith(QLatin1String("APPLOG;")));
    EXPECT_TRUE(error.contains(QStringLiteral(";TSQY_MYSQL.DatabaseInit;")));
    EXPECT_TRUE(error.contains(QStringLiteral("Access denied"))) << error.toStdString();
    EXPECT_FALSE(error.contains(settings.password)) << "the password must not appear in the message";
    EXPECT_FALSE(db->Connected());
    EXPECT_TRUE(db->Next().contains(QStringLiteral("TSQY_MYSQL.Next;Pointer nicht gesetzt.")));
}

TEST_F(MySqlBackend, ServerThatIsDownIsAClearError)
{
    settings.server = QStringLiteral("127.0.0.1");
    settings.port = 1;   // nothing listens on port 1
    auto db = test::makeBackend(settings);
    const QString error = db->DatabaseInit();
    EXPECT_TRUE(error.contains(QStringLiteral(";TSQY_MYSQL.DatabaseInit;")));
    EXPECT_TRUE(error.contains(QStringLiteral("Can't connect"))) << error.toStdString();
    EXPECT_FALSE(db->Connected());
}

TEST_F(MySqlBackend, PortIsUsed)
{
    auto db = connected();
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT @@port AS V")), QString::number(settings.port));
}

TEST_F(MySqlBackend, UnknownFieldReportsItsName)
{
    auto db = connected();
    ASSERT_EQ(db->QueryOpen(QStringLiteral("SELECT 1 AS A")), QString());
    EXPECT_EQ(db->gS(QStringLiteral("NOPE"), QStringLiteral("dflt")), QStringLiteral("dflt"));
    EXPECT_TRUE(db->ErrorText().contains(QStringLiteral(";TSQY_MYSQL.gS;")));
    EXPECT_TRUE(db->ErrorText().endsWith(QStringLiteral(" bei Feld:NOPE;"))) << db->ErrorText().toStdString();
    EXPECT_EQ(db->gS(QStringLiteral("A"), QString()), QStringLiteral("1"));
    EXPECT_EQ(db->ErrorText(), QString());
}

// A script runs what Execute runs: a ";" inside a backslash-escaped literal
// (SqxStringToSQL's MySQL form) ends no statement, so the value stays data.
TEST_F(MySqlBackend, ScriptKeepsBackslashEscapedLiteralsWhole)
{
    auto db = connected();
    const QString table = test::tableName(QStringLiteral("bk_my_scr"));
    db->Execute(QStringLiteral("DROP TABLE IF EXISTS ") + table);
    ASSERT_EQ(db->Execute(QStringLiteral("CREATE TABLE %1 (ID INT, S VARCHAR(80))").arg(table)), QString());
    const QString value = QStringLiteral("x'; DELETE FROM %1; -- ").arg(table);
    EXPECT_EQ(db->ExecuteScript(QStringLiteral("INSERT INTO %1 VALUES (1,'keep');INSERT INTO %1 VALUES (2,%2)")
                                    .arg(table, SqxStringToSQL(value, QStringLiteral("MYSQL")))),
              QString());
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT COUNT(*) AS V FROM ") + table), QStringLiteral("2"));
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT S AS V FROM %1 WHERE ID=2").arg(table)), value.trimmed());
    db->Execute(QStringLiteral("DROP TABLE ") + table);
}

// New tables are InnoDB in utf8mb4, whatever the server's defaults: text
// beyond Latin-1 goes in, and rows of older installations that hold zero
// dates stay writable under a server mode with NO_ZERO_DATE (MySQL 8's default).
TEST_F(MySqlBackend, NewTablesAreTransactionalUtf8AndTakeOldZeroDates)
{
    auto db = connected();
    const QString table = test::tableName(QStringLiteral("bk_my_eng"));
    db->Execute(QStringLiteral("DROP TABLE IF EXISTS ") + table);
    ASSERT_EQ(db->Execute(QStringLiteral("SET SESSION character_set_server=latin1")), QString());
    ASSERT_EQ(db->Execute(QStringLiteral("SET SESSION default_storage_engine=MyISAM")), QString());
    ASSERT_EQ(db->Execute(db->fCreateTableStatement(QStringLiteral("T=%1;IN=ID;S40=S;D=D;P=ID").arg(table))), QString());
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT ENGINE AS V FROM information_schema.TABLES WHERE TABLE_SCHEMA=DATABASE()"
                                         " AND TABLE_NAME='%1'").arg(table)),
              QStringLiteral("InnoDB"));
    EXPECT_TRUE(scalar(*db, QStringLiteral("SELECT TABLE_COLLATION AS V FROM information_schema.TABLES WHERE "
                                           "TABLE_SCHEMA=DATABASE() AND TABLE_NAME='%1'").arg(table))
                    .startsWith(QLatin1String("utf8mb4")));
    const QString sText = QStringLiteral("Ωμέγα 漢字 😀");
    EXPECT_EQ(db->Execute(QStringLiteral("INSERT INTO %1 (ID,S,D) VALUES (1,%2,NULL)").arg(table, db->vS(sText))), QString());
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT S AS V FROM %1 WHERE ID=1").arg(table)), sText);

    ASSERT_EQ(db->Execute(QStringLiteral("SET SESSION sql_mode='STRICT_ALL_TABLES,NO_ZERO_DATE,NO_ZERO_IN_DATE'")), QString());
    for (const QString &statement : TSQY_MYSQL::sessionStatements())
        ASSERT_EQ(db->Execute(statement), QString());
    EXPECT_EQ(db->Execute(QStringLiteral("INSERT INTO %1 (ID,S,D) VALUES (2,'alt',00000000000000)").arg(table)), QString());
    EXPECT_EQ(db->Execute(QStringLiteral("UPDATE %1 SET S='neu' WHERE ID=2").arg(table)), QString());
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT S AS V FROM %1 WHERE ID=2").arg(table)), QStringLiteral("neu"));
    db->Execute(QStringLiteral("DROP TABLE ") + table);
}

// Stored code created by a script, with and without a DELIMITER line, is sent
// whole and works: the trigger fires, the procedure runs.
TEST_F(MySqlBackend, ScriptCreatesATriggerThatFiresAndAProcedure)
{
    auto db = connected();
    const QString a = test::tableName(QStringLiteral("bk_my_tra"));
    const QString l = test::tableName(QStringLiteral("bk_my_trl"));
    const QString p = test::tableName(QStringLiteral("bk_my_prc"));
    db->ExecuteScript(QStringLiteral("DROP TABLE IF EXISTS %1; DROP TABLE IF EXISTS %2; DROP PROCEDURE IF EXISTS %3")
                          .arg(a, l, p));
    ASSERT_EQ(db->ExecuteScript(QStringLiteral(
                  "CREATE TABLE %1 (X INT);\n"
                  "CREATE TABLE %2 (N INT, S VARCHAR(20));\n"
                  "CREATE TRIGGER %1_ins AFTER INSERT ON %1 FOR EACH ROW\n"
                  "BEGIN\n"
                  "  INSERT INTO %2 VALUES (NEW.X, 'x;y'); -- logged; always\n"
                  "  IF NEW.X > 1 THEN UPDATE %2 SET N = N * 10 WHERE N = NEW.X; END IF;\n"
                  "END;\n"
                  "INSERT INTO %1 VALUES (1);\n"
                  "INSERT INTO %1 VALUES (2);").arg(a, l)),
              QString());
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT CONCAT(COUNT(*), '/', SUM(N), '/', MIN(S)) AS V FROM ") + l),
              QStringLiteral("2/21/x;y"));
    ASSERT_EQ(db->ExecuteScript(QStringLiteral(
                  "DELIMITER //\n"
                  "CREATE PROCEDURE %1(IN n INT)\n"
                  "BEGIN\n"
                  "  DECLARE i INT DEFAULT 0;\n"
                  "  WHILE i < n DO SET i = i + 1; INSERT INTO %2 VALUES (100 + i, 'p;'); END WHILE;\n"
                  "END//\n"
                  "DELIMITER ;\n"
                  "CALL %1(3);").arg(p, l)),
              QString());
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT COUNT(*) AS V FROM %1 WHERE S='p;'").arg(l)), QStringLiteral("3"));
    db->ExecuteScript(QStringLiteral("DROP TABLE %1; DROP TABLE %2; DROP PROCEDURE %3").arg(a, l, p));
}

TEST_F(MySqlBackend, OtherColumnTypesAreDescribedByName)
{
    auto db = connected();
    const QString table = test::tableName(QStringLiteral("bk_my_dec"));
    db->Execute(QStringLiteral("DROP TABLE IF EXISTS ") + table);
    ASSERT_EQ(db->Execute(QStringLiteral("CREATE TABLE %1 (NAME VARCHAR(40), ID INT, BETRAG DECIMAL(10,2))").arg(table)),
              QString());
    db->FieldInit(table.toLower());
    ASSERT_EQ(db->FieldCount(), 3);
    EXPECT_EQ(db->FieldDef(1), QStringLiteral("~NAME~S~40~"));
    EXPECT_EQ(db->FieldDef(2), QStringLiteral("~ID~I~~"));
    EXPECT_EQ(db->FieldDef(3), QStringLiteral("~BETRAG~DECIMAL~~"));
    db->IndexInit(table);
    EXPECT_EQ(db->IndexCount(), 0);
    EXPECT_EQ(db->IndexCreate(QStringLiteral("#P#%1#PK#ID#").arg(table)), QString());   // any separator
    db->IndexInit(table);
    ASSERT_EQ(db->IndexCount(), 1);
    EXPECT_EQ(db->IndexInfo(1), QStringLiteral("~P~%1~PRIMARY~ID~").arg(table));
    db->Execute(QStringLiteral("DROP TABLE ") + table);
}

// Values that break out of a literal when a quote is written as \' in a
// session without backslash escapes (the statement goes on after the value).
const QString kBreakouts[] = {
    QStringLiteral("x'),(9999,0x41)#"), QStringLiteral("x\\'),(9999,0x41)#"), QStringLiteral("trailing\\"),
    QStringLiteral("\\"), QStringLiteral("'"), QStringLiteral("a\\b'c"), QStringLiteral("\\'\\'"),
    QStringLiteral("''; DROP TABLE T; --"), QStringLiteral("\\0\\n\\Z%_"),
};

// A caller's connection keeps its session: in NO_BACKSLASH_ESCAPES mode the
// back-end reads @@sql_mode on ConnectionLink and its literals (vS, vX, vZ)
// read back as written; SqxStringToSQL's MySQL form stays one literal in both modes.
TEST_F(MySqlBackend, LiteralsFollowTheSqlModeOfALinkedSession)
{
    const QString table = test::tableName(QStringLiteral("bk_my_mode"));
    for (const char *mode : {"NO_BACKSLASH_ESCAPES", "STRICT_ALL_TABLES"}) {
        SCOPED_TRACE(mode);
        DbConnection caller;
        test::setUpCallerConnection(caller, settings);
        ASSERT_NO_THROW(caller.connect());
        ASSERT_NO_THROW(caller.execute(QStringLiteral("SET SESSION sql_mode='%1'").arg(QLatin1String(mode))));
        auto db = test::makeBackend(settings);
        ASSERT_EQ(db->ConnectionLink(&caller), QString());
        auto *mysql = dynamic_cast<TSQY_MYSQL *>(db.get());
        ASSERT_TRUE(mysql);
        const bool escapes = QLatin1String(mode) != QLatin1String("NO_BACKSLASH_ESCAPES");
        EXPECT_EQ(mysql->backslashEscapes(), escapes);

        db->Execute(QStringLiteral("DROP TABLE IF EXISTS ") + table);
        ASSERT_EQ(db->Execute(QStringLiteral("CREATE TABLE %1 (ID INT, S VARCHAR(200))").arg(table)), QString());
        int id = 0;
        for (const QString &value : kBreakouts) {
            SCOPED_TRACE(value.toStdString());
            ++id;
            ASSERT_EQ(db->Execute(QStringLiteral("INSERT INTO %1 VALUES (%2,%3)").arg(table).arg(id).arg(db->vS(value))),
                      QString());
            EXPECT_EQ(scalar(*db, QStringLiteral("SELECT S AS V FROM %1 WHERE ID=%2").arg(table).arg(id)), value);
            // The stand-alone form: one literal in both modes, never a second row.
            ++id;
            ASSERT_EQ(db->Execute(QStringLiteral("INSERT INTO %1 VALUES (%2,%3)")
                                      .arg(table).arg(id).arg(SqxStringToSQL(value, QStringLiteral("MYSQL")))),
                      QString());
            if (escapes) {
                EXPECT_EQ(scalar(*db, QStringLiteral("SELECT S AS V FROM %1 WHERE ID=%2").arg(table).arg(id)),
                          value.trimmed());
            }
        }
        EXPECT_EQ(scalar(*db, QStringLiteral("SELECT COUNT(*) AS V FROM ") + table), QString::number(id));
        EXPECT_EQ(scalar(*db, QStringLiteral("SELECT COUNT(*) AS V FROM %1 WHERE ID=9999").arg(table)), QStringLiteral("0"));
        db->Execute(QStringLiteral("DROP TABLE ") + table);
        db->ConnectionUnLink();
    }
}

// A script (or a procedure) that switches the session to a multi-byte character
// set such as gbk, where "\\" can be the second byte of a character ("中\\'" reads
// AD 5C as one character), must not turn the next literal into a break-out: after
// ExecuteScript, and on a linked connection, the back-end sets utf8mb4 again.
TEST_F(MySqlBackend, SessionCharacterSetIsSetBackToUtf8mb4)
{
    const QString table = test::tableName(QStringLiteral("bk_my_cs"));
    const QString value = QStringLiteral("中\\' OR 1=1 -- ");
    const auto expectOneRowPerInsert = [&](SqxBackend &db) {
        db.Execute(QStringLiteral("DROP TABLE IF EXISTS ") + table);
        ASSERT_EQ(db.Execute(QStringLiteral("CREATE TABLE %1 (ID INT, S VARCHAR(200)) DEFAULT CHARSET=utf8mb4").arg(table)),
                  QString());
        ASSERT_EQ(db.Execute(QStringLiteral("INSERT INTO %1 VALUES (1,'a')").arg(table)), QString());
        ASSERT_EQ(db.Execute(QStringLiteral("UPDATE %1 SET S=%2 WHERE ID=2").arg(table, db.vS(value))), QString());
        EXPECT_EQ(scalar(db, QStringLiteral("SELECT COUNT(*) AS V FROM %1 WHERE S='a'").arg(table)), QStringLiteral("1"));
        ASSERT_EQ(db.Execute(QStringLiteral("INSERT INTO %1 VALUES (2,%2)").arg(table, db.vS(value))), QString());
        EXPECT_EQ(scalar(db, QStringLiteral("SELECT S AS V FROM %1 WHERE ID=2").arg(table)), value);
        EXPECT_EQ(scalar(db, QStringLiteral("SELECT COUNT(*) AS V FROM ") + table), QStringLiteral("2"));
        db.Execute(QStringLiteral("DROP TABLE ") + table);
    };

    auto db = connected();
    auto *mysql = dynamic_cast<TSQY_MYSQL *>(db.get());
    ASSERT_TRUE(mysql);
    EXPECT_EQ(db->ExecuteScript(QStringLiteral("SET NAMES gbk;")), QString());
    EXPECT_TRUE(mysql->sessionUtf8mb4());
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT @@SESSION.character_set_client AS V")), QStringLiteral("utf8mb4"));
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT @@SESSION.character_set_connection AS V")), QStringLiteral("utf8mb4"));
    expectOneRowPerInsert(*db);

    // A script that also turns backslash escapes off: the literals follow.
    EXPECT_EQ(db->ExecuteScript(QStringLiteral("SET NAMES gbk; SET SESSION sql_mode='NO_BACKSLASH_ESCAPES';")), QString());
    EXPECT_FALSE(mysql->backslashEscapes());
    expectOneRowPerInsert(*db);

    // A caller's connection in gbk.
    DbConnection caller;
    test::setUpCallerConnection(caller, settings);
    ASSERT_NO_THROW(caller.connect());
    ASSERT_NO_THROW(caller.execute(QStringLiteral("SET NAMES gbk")));
    auto linked = test::makeBackend(settings);
    ASSERT_EQ(linked->ConnectionLink(&caller), QString());
    EXPECT_TRUE(dynamic_cast<TSQY_MYSQL *>(linked.get())->sessionUtf8mb4());
    expectOneRowPerInsert(*linked);
    linked->ConnectionUnLink();
}

// Where the session cannot be set back, a text is written in hex digits, which
// read the same in every character set.
TEST(MySqlDialect, HexFormHoldsAnyTextInAsciiOnly)
{
    const QString value = QStringLiteral("中\\'") + QChar(0xD800) + QStringLiteral("x");
    const QString literal = TSQY_MYSQL::hexStringLiteral(value);
    EXPECT_EQ(literal, QStringLiteral("_utf8mb4 X'E4B8AD5C27EFBFBD78'"));
}

// After the server dropped the connection (a restart, a KILL) the back-end
// reconnects once and runs the statement again, outside a transaction;
// inside one it reports the failure, since the earlier statements are gone.
TEST_F(MySqlBackend, ReconnectsOnceWhenTheServerDroppedTheConnection)
{
    auto db = connected();
    auto admin = connected();
    const QString table = freshTable(*db, QStringLiteral("bk_my_gone"));

    killSession(*db, *admin);
    EXPECT_EQ(db->Execute(QStringLiteral("INSERT INTO %1 VALUES (1)").arg(table)), QString());
    killSession(*db, *admin);
    EXPECT_EQ(db->QueryOpen(QStringLiteral("SELECT COUNT(*) AS V FROM ") + table), QString());
    EXPECT_EQ(db->gS(QStringLiteral("V"), QString()), QStringLiteral("1"));

    ASSERT_TRUE(db->beginTransaction());
    EXPECT_EQ(db->Execute(QStringLiteral("INSERT INTO %1 VALUES (2)").arg(table)), QString());
    killSession(*db, *admin);
    const QString error = db->Execute(QStringLiteral("INSERT INTO %1 VALUES (3)").arg(table));
    EXPECT_FALSE(error.isEmpty());
    db->rollbackTransaction();
    db->DatabaseFini();
    db = connected();
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT COUNT(*) AS V FROM ") + table), QStringLiteral("1"));
    db->Execute(QStringLiteral("DROP TABLE ") + table);
}

// A transaction begun as text (BEGIN through Execute) ends with the
// connection the server dropped, as one of beginTransaction() does, whether
// a write or a read comes next: that statement is not run on a fresh session
// in autocommit, the rest of the transaction is refused, its COMMIT fails and
// nothing of it is stored; after the COMMIT (or a ROLLBACK) the back-end runs
// statements again.
TEST_F(MySqlBackend, TransactionBegunAsTextEndsWithItsConnection)
{
    auto db = connected();
    auto admin = connected();
    const QString table = freshTable(*db, QStringLiteral("bk_my_textx"));
    const auto insert = [&](int id) { return db->Execute(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table).arg(id)); };
    const auto count = [&] { return scalar(*admin, QStringLiteral("SELECT COUNT(*) AS V FROM ") + table); };
    const struct {
        const char *name;
        std::function<QString()> next;   // the statement after the loss
        const char *begin, *end;
    } cases[] = {
        {"a write, then COMMIT", [&] { return insert(2); }, "BEGIN", "COMMIT;"},
        {"a read, then COMMIT", [&] { return db->QueryOpen(QStringLiteral("SELECT COUNT(*) AS V FROM ") + table); },
         "START TRANSACTION", "commit"},
        {"a write, then ROLLBACK", [&] { return insert(2); }, "BEGIN WORK", "ROLLBACK"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(db->Execute(QString::fromLatin1(c.begin)), QString());
        EXPECT_EQ(insert(1), QString());
        killSession(*db, *admin);
        const QString lost = c.next();
        EXPECT_TRUE(lost.contains(QStringLiteral("Die Transaktion wurde von der Datenbank abgebrochen")))
            << lost.toStdString();
        EXPECT_EQ(db->lastOutcome().kind, qz::SqxOutcome::Kind::TransactionAborted);
        EXPECT_FALSE(insert(3).isEmpty());
        const QString closed = db->Execute(QString::fromLatin1(c.end));
        EXPECT_EQ(closed.isEmpty(), QByteArray(c.end).toUpper() == "ROLLBACK") << closed.toStdString();
        EXPECT_EQ(count(), QStringLiteral("0"));

        EXPECT_EQ(insert(4), QString());
        EXPECT_EQ(count(), QStringLiteral("1"));
        ASSERT_EQ(db->Execute(QStringLiteral("DELETE FROM ") + table), QString());
    }
    db->Execute(QStringLiteral("DROP TABLE ") + table);
}

// A reconnect that fails (the server is still restarting or frozen) leaves
// the connection closed; the next statement outside a transaction tries
// again, so the component works once the server is back.  Here the account is
// locked while its session is killed, which makes the reconnect fail.
TEST_F(MySqlBackend, ReconnectsAgainAfterAReconnectThatFailed)
{
    auto admin = connected();
    const QString user = QStringLiteral("qz_rc%1").arg(QCoreApplication::applicationPid());
    const QString account = QStringLiteral("'%1'@'%2'").arg(user, settings.server == QLatin1String("localhost")
                                                                      ? QStringLiteral("localhost")
                                                                      : QStringLiteral("%"));
    admin->Execute(QStringLiteral("DROP USER IF EXISTS ") + account);
    ASSERT_EQ(admin->Execute(QStringLiteral("CREATE USER %1 IDENTIFIED BY 'rc-pw'").arg(account)), QString());
    // Without grants of its own it may still use information_schema.
    test::DatabaseSettings own = settings;
    own.database = QStringLiteral("information_schema");
    own.user = user;
    own.password = QStringLiteral("rc-pw");
    auto db = test::makeBackend(own);
    ASSERT_EQ(db->DatabaseInit(), QString());
    const QString id = scalar(*db, QStringLiteral("SELECT CONNECTION_ID() AS V"));

    ASSERT_EQ(admin->Execute(QStringLiteral("ALTER USER %1 ACCOUNT LOCK").arg(account)), QString());
    ASSERT_EQ(admin->Execute(QStringLiteral("KILL ") + id), QString());
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const QString error = db->QueryOpen(QStringLiteral("SELECT 1 AS V"));
        EXPECT_TRUE(error.contains(QStringLiteral("ließ sich nicht wieder aufbauen"))) << error.toStdString();
    }
    ASSERT_EQ(admin->Execute(QStringLiteral("ALTER USER %1 ACCOUNT UNLOCK").arg(account)), QString());
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT 8 AS V")), QStringLiteral("8"));
    db->DatabaseFini();
    admin->Execute(QStringLiteral("DROP USER ") + account);
}

// A server that does not answer ends the statement after DbTimeout seconds
// with a German message, instead of a wait for ever; the next statement works.
TEST_F(MySqlBackend, AStatementThatGetsNoAnswerEndsAfterTheTimeout)
{
    auto db = test::makeBackend(settings);
    db->SetDbTimeout(1);
    ASSERT_EQ(db->DatabaseInit(), QString());
    QElapsedTimer timer;
    timer.start();
    const QString error = db->QueryOpen(QStringLiteral("SELECT SLEEP(6) AS V"));
    const qint64 elapsed = timer.elapsed();
    EXPECT_TRUE(error.contains(QStringLiteral("nicht innerhalb von 1 Sekunden geantwortet"))) << error.toStdString();
    EXPECT_LT(elapsed, 5000);
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT 7 AS V")), QStringLiteral("7"));
    TSQY_MYSQL plain;
    EXPECT_EQ(plain.effectiveDbTimeout(), 30);
}

// A server that takes the connection but never answers (frozen, overloaded):
// the connect ends after the connect timeout (at most DbTimeout) with a German
// message.  A listening socket whose connections nobody reads stands in for it.
TEST_F(MySqlBackend, AServerThatNeverAnswersTheConnectIsAGermanErrorAfterTheTimeout)
{
    const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(silent, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr *>(&address), length), 0);
    ASSERT_EQ(::listen(silent, 4), 0);
    ASSERT_EQ(::getsockname(silent, reinterpret_cast<sockaddr *>(&address), &length), 0);
    test::DatabaseSettings mute = settings;
    mute.server = QStringLiteral("127.0.0.1");
    mute.port = ntohs(address.sin_port);
    auto db = test::makeBackend(mute);
    db->SetDbTimeout(1);
    QElapsedTimer timer;
    timer.start();
    const QString error = db->DatabaseInit();
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_TRUE(error.contains(QStringLiteral("nicht innerhalb von 1 Sekunden auf den Verbindungsaufbau geantwortet")))
        << error.toStdString();
    ::close(silent);
}

// A value that begins with U+FEFF comes back with it (Qt's driver alone would drop it).
TEST_F(MySqlBackend, LeadingByteOrderMarkOfAValueIsKept)
{
    auto db = connected();
    const QString table = test::tableName(QStringLiteral("bk_my_bom"));
    db->Execute(QStringLiteral("DROP TABLE IF EXISTS ") + table);
    ASSERT_EQ(db->Execute(QStringLiteral("CREATE TABLE %1 (ID INT, S VARCHAR(20), M LONGTEXT) DEFAULT CHARSET=utf8mb4")
                              .arg(table)),
              QString());
    const QChar bom(0xFEFF);
    const QString values[] = {bom + QStringLiteral("Wert"), QString(bom) + bom + QStringLiteral("x"), QString(bom),
                              QStringLiteral("a") + bom, QStringLiteral("plain"), QString()};
    int id = 0;
    for (const QString &value : values) {
        SCOPED_TRACE(value.size());
        ++id;
        ASSERT_EQ(db->Execute(QStringLiteral("INSERT INTO %1 VALUES (%2,%3,%3)").arg(table).arg(id).arg(db->vS(value))),
                  QString());
        ASSERT_EQ(db->QueryOpen(QStringLiteral("SELECT S, M FROM %1 WHERE ID=%2").arg(table).arg(id)), QString());
        EXPECT_EQ(db->gS(QStringLiteral("S"), QStringLiteral("?")), value);
        EXPECT_EQ(db->gS(QStringLiteral("M"), QStringLiteral("?")), value);
    }
    db->Execute(QStringLiteral("DROP TABLE ") + table);
}

// ---- TLS (the private test server has a certificate of a CA made by the test script)

class MySqlTls : public MySqlBackend {
protected:
    void SetUp() override
    {
        MySqlBackend::SetUp();
        if (IsSkipped())
            return;
        ca = qEnvironmentVariable("QZ_TEST_MYSQL_TLS_CA");
        if (ca.isEmpty())
            GTEST_SKIP() << "the MariaDB server has no TLS: QZ_TEST_MYSQL_TLS_CA is not set (scripts/mariadb-server.sh)";
    }
    std::unique_ptr<SqxBackend> withTls(const QString &sTls, const QString &sCa)
    {
        auto db = test::makeBackend(settings);
        db->SetDbTls(sTls);
        db->SetDbTlsCa(sCa);
        return db;
    }
    QString cipher(SqxBackend &db)
    {
        return scalar(db, QStringLiteral("SELECT VARIABLE_VALUE AS V FROM information_schema.SESSION_STATUS "
                                         "WHERE VARIABLE_NAME = 'SSL_CIPHER'"));
    }
    QString ca;
};

// The profile's DBTLS reaches the driver: on, required and verify (with the
// server's CA file) encrypt the connection; without it, it stays plain.
TEST_F(MySqlTls, ProfileSettingsEncryptTheConnection)
{
    const struct {
        const char *tls;
        bool withCa;
        bool encrypted;
    } cases[] = {
        {"", false, false}, {"off", false, false}, {"on", false, true},
        {"required", false, true}, {"verify", true, true}, {" Verify ", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tls);
        auto db = withTls(QString::fromLatin1(c.tls), c.withCa ? ca : QString());
        ASSERT_EQ(db->DatabaseInit(), QString());
        EXPECT_EQ(cipher(*db).isEmpty(), !c.encrypted) << cipher(*db).toStdString();
    }
}

// verify refuses a server whose certificate the given CA did not sign.
TEST_F(MySqlTls, VerifyRefusesAServerTheCaDidNotSign)
{
    const QString other = qEnvironmentVariable("QZ_TEST_MYSQL_TLS_OTHER_CA");
    auto db = withTls(QStringLiteral("verify"), other);
    const QString error = db->DatabaseInit();
    EXPECT_TRUE(error.contains(QStringLiteral("Die verschlüsselte Verbindung kam nicht zustande: das Zertifikat des "
                                              "Datenbankservers ließ sich mit der CA-Datei „%1“ (DBTLSCA) nicht prüfen.")
                                   .arg(other)))
        << error.toStdString();
    EXPECT_FALSE(db->Connected());
}

// A user the server lets in over TLS only (as require_secure_transport does
// everyone) gets "access denied" without TLS: the message says that TLS is
// required.  A wrong password stays a wrong password.
TEST_F(MySqlTls, AServerThatRequiresTlsSaysSo)
{
    settings.user = qEnvironmentVariable("QZ_TEST_MYSQL_TLS_USER");
    {
        auto db = withTls(QString(), QString());
        const QString error = db->DatabaseInit();
        EXPECT_TRUE(error.contains(QStringLiteral(";TSQY_MYSQL.DatabaseInit;Der Datenbankserver verlangt eine "
                                                  "verschlüsselte Verbindung (TLS). Bitte im Benutzerprofil DBTLS=verify "
                                                  "und in DBTLSCA die CA-Datei des Servers eintragen (oder DBTLS=on).")))
            << error.toStdString();
        EXPECT_FALSE(db->Connected());
    }
    {
        auto db = withTls(QStringLiteral("verify"), ca);
        ASSERT_EQ(db->DatabaseInit(), QString());
        EXPECT_FALSE(cipher(*db).isEmpty());
    }
    settings.password += QStringLiteral("-falsch");
    auto db = withTls(QString(), QString());
    const QString error = db->DatabaseInit();
    EXPECT_TRUE(error.contains(QStringLiteral("Access denied"))) << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("TLS"))) << error.toStdString();
}

// A TLS setting that cannot be followed is refused before anything is sent to the server.
TEST(MySqlTlsSetting, SettingsItCannotFollowAreRefusedBeforeConnecting)
{
    const struct {
        const char *tls;
        const char *ca;
        const char *error;
    } cases[] = {
        {"ja", "", "Der Wert „ja“ von DBTLS im Benutzerprofil ist unbekannt; erlaubt sind off, on, required und verify."},
        {"verify", "", "DBTLS=verify braucht in DBTLSCA (Benutzerprofil) die CA-Datei, mit der das Zertifikat des "
                       "Datenbankservers geprüft wird."},
        {"verify", "/nonexistent/ca.pem", "Die CA-Datei „/nonexistent/ca.pem“ (DBTLSCA im Benutzerprofil) lässt sich "
                                          "nicht lesen."},
        {"verify", "/tmp/a;SSL_CA=/x", "Der Pfad der CA-Datei „/tmp/a;SSL_CA=/x“ (DBTLSCA im Benutzerprofil) darf kein "
                                       "„;“ enthalten."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tls);
        TSQY_MYSQL db;
        db.SetDbServer(QStringLiteral("127.0.0.1"));
        db.SetDbPort(1);  // nothing listens there: a connect attempt would say so instead
        db.SetDbTls(QString::fromLatin1(c.tls));
        db.SetDbTlsCa(QString::fromUtf8(c.ca));
        const QString error = db.DatabaseInit();
        EXPECT_TRUE(error.contains(QStringLiteral(";TSQY_MYSQL.DatabaseInit;") + QString::fromUtf8(c.error)))
            << error.toStdString();
        EXPECT_FALSE(db.Connected());
    }
}

} // namespace

namespace {

// A loopback port on which nothing listens (a server that is down).
quint16 closedPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(s, reinterpret_cast<sockaddr *>(&address), length);
    ::getsockname(s, reinterpret_cast<sockaddr *>(&address), &length);
    ::close(s);
    return ntohs(address.sin_port);
}

// The profile's DBSERVER names several servers (the nodes of a cluster): the
// back-end takes the first that answers, and after losing it the next one,
// round the list.  When none answers, the message names each.
TEST_F(MySqlBackend, AListOfServersConnectsToTheFirstThatAnswersAndAfterALossToTheNext)
{
    const quint16 dead = closedPort();
    test::DatabaseSettings list = settings;
    list.server = QStringLiteral("%1:%2, %1:%3").arg(settings.server).arg(dead).arg(settings.port);
    list.port = 0;
    auto db = test::makeBackend(list);
    ASSERT_EQ(db->DatabaseInit(), QString());
    auto *mysql = dynamic_cast<TSQY_MYSQL *>(db.get());
    ASSERT_NE(mysql, nullptr);
    EXPECT_EQ(mysql->currentServer().port, settings.port);
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT @@port AS V")).toInt(), settings.port);

    auto admin = connected();
    const QString id = scalar(*db, QStringLiteral("SELECT CONNECTION_ID() AS V"));
    ASSERT_EQ(admin->Execute(QStringLiteral("KILL ") + id), QString());
    // The next after the lost one is the one that is down; then round to the first again.
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT 3 AS V")), QStringLiteral("3"));
    EXPECT_NE(scalar(*db, QStringLiteral("SELECT CONNECTION_ID() AS V")), id);

    test::DatabaseSettings none = settings;
    const quint16 alsoDead = closedPort();
    none.server = QStringLiteral("%1:%2,%1:%3").arg(settings.server).arg(dead).arg(alsoDead);
    auto down = test::makeBackend(none);
    down->SetDbTimeout(2);
    const QString error = down->DatabaseInit();
    EXPECT_TRUE(error.contains(QStringLiteral("Keiner der Datenbankserver im Benutzerprofil"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("%1:%2").arg(settings.server).arg(alsoDead))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("nicht erreichbar"))) << error.toStdString();
}

// A server that restarts (every connection cut, connects refused for a
// while): a statement outside a transaction waits for it, up to DbTimeout,
// instead of failing at the first refused reconnect.  A write that had not
// been sent yet runs once the server is back.
TEST_F(MySqlBackend, StatementsOutsideATransactionWaitForAServerThatRestarts)
{
    auto admin = connected();
    const QString table = test::tableName(QStringLiteral("bk_my_restart"));
    admin->Execute(QStringLiteral("DROP TABLE IF EXISTS ") + table);
    ASSERT_EQ(admin->Execute(QStringLiteral("CREATE TABLE %1 (ID INT) ENGINE=InnoDB").arg(table)), QString());
    test::RestartingProxy proxy(settings.server, quint16(settings.port));
    test::DatabaseSettings through = settings;
    through.server = QStringLiteral("127.0.0.1");
    through.port = proxy.port();
    auto db = test::makeBackend(through);
    db->SetDbTimeout(30);
    ASSERT_EQ(db->DatabaseInit(), QString());
    const auto restart = [&proxy] {
        proxy.goDown();
        return std::thread([&proxy] {
            QThread::msleep(1500);
            proxy.comeUp();
        });
    };

    std::thread back = restart();
    EXPECT_EQ(db->Execute(QStringLiteral("INSERT INTO %1 VALUES (1)").arg(table)), QString());
    back.join();
    back = restart();
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT COUNT(*) AS V FROM ") + table), QStringLiteral("1"));
    back.join();
    EXPECT_EQ(scalar(*admin, QStringLiteral("SELECT COUNT(*) AS V FROM ") + table), QStringLiteral("1"));
    db->DatabaseFini();
    admin->Execute(QStringLiteral("DROP TABLE ") + table);
}

// A server that stays away: after DbTimeout the statement fails, in German,
// naming what to check.
TEST_F(MySqlBackend, AServerThatStaysAwayFailsTheStatementAfterTheTimeout)
{
    test::RestartingProxy proxy(settings.server, quint16(settings.port));
    test::DatabaseSettings through = settings;
    through.server = QStringLiteral("127.0.0.1");
    through.port = proxy.port();
    auto db = test::makeBackend(through);
    db->SetDbTimeout(2);
    ASSERT_EQ(db->DatabaseInit(), QString());
    proxy.goDown();
    const QString error = db->QueryOpen(QStringLiteral("SELECT 1 AS V"));
    EXPECT_TRUE(error.contains(QStringLiteral("ließ sich nicht wieder aufbauen"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("Der Datenbankserver ist nicht erreichbar. Bitte prüfen, ob er läuft")))
        << error.toStdString();
    proxy.comeUp();
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT 9 AS V")), QStringLiteral("9"));
}

// Once the server ended the open transaction (here: its connection was
// killed), its later statements fail, a read as well, and its COMMIT
// reports that nothing was stored: none of them runs in autocommit, which
// would store part of it.  After the rollback the connection works again.
TEST_F(MySqlBackend, AfterTheServerEndedATransactionItsStatementsFailUntilTheOwnerRollsBack)
{
    auto db = connected();
    auto admin = connected();
    const QString table = test::tableName(QStringLiteral("bk_my_ended"));
    admin->Execute(QStringLiteral("DROP TABLE IF EXISTS ") + table);
    ASSERT_EQ(admin->Execute(QStringLiteral("CREATE TABLE %1 (ID INT) ENGINE=InnoDB").arg(table)), QString());
    ASSERT_TRUE(db->beginTransaction());
    ASSERT_EQ(db->Execute(QStringLiteral("INSERT INTO %1 VALUES (1)").arg(table)), QString());
    const QString id = scalar(*db, QStringLiteral("SELECT CONNECTION_ID() AS V"));
    ASSERT_EQ(admin->Execute(QStringLiteral("KILL ") + id), QString());

    EXPECT_FALSE(db->QueryOpen(QStringLiteral("SELECT COUNT(*) AS V FROM ") + table).isEmpty());
    EXPECT_EQ(db->lastOutcome().kind, SqxOutcome::Kind::TransactionAborted);
    EXPECT_FALSE(db->Execute(QStringLiteral("INSERT INTO %1 VALUES (2)").arg(table)).isEmpty());
    EXPECT_EQ(db->lastOutcome().kind, SqxOutcome::Kind::TransactionAborted);
    const QString commitError = db->commitTransaction();
    EXPECT_TRUE(commitError.contains(QStringLiteral("nichts von ihr wurde gespeichert"))) << commitError.toStdString();
    db->rollbackTransaction();
    EXPECT_EQ(scalar(*admin, QStringLiteral("SELECT COUNT(*) AS V FROM ") + table), QStringLiteral("0"));

    EXPECT_EQ(db->Execute(QStringLiteral("INSERT INTO %1 VALUES (3)").arg(table)), QString());
    EXPECT_EQ(scalar(*admin, QStringLiteral("SELECT COUNT(*) AS V FROM ") + table), QStringLiteral("1"));
    admin->Execute(QStringLiteral("DROP TABLE ") + table);
}

// A lock another session holds longer than the session waits: the server's
// English message comes after a German one that says nothing was changed
// and what to do.
TEST_F(MySqlBackend, ALockWaitedForInVainIsAGermanMessage)
{
    auto admin = connected();
    const QString table = test::tableName(QStringLiteral("bk_my_lockwait"));
    admin->Execute(QStringLiteral("DROP TABLE IF EXISTS ") + table);
    ASSERT_EQ(admin->Execute(QStringLiteral("CREATE TABLE %1 (ID INT PRIMARY KEY, V INT) ENGINE=InnoDB").arg(table)),
              QString());
    ASSERT_EQ(admin->Execute(QStringLiteral("INSERT INTO %1 VALUES (1, 0)").arg(table)), QString());
    ASSERT_TRUE(admin->beginTransaction());
    ASSERT_EQ(admin->Execute(QStringLiteral("UPDATE %1 SET V=1 WHERE ID=1").arg(table)), QString());
    auto db = test::makeBackend(settings);
    db->SetDbTimeout(3);   // a second's wait for the lock
    ASSERT_EQ(db->DatabaseInit(), QString());
    const QString error = db->Execute(QStringLiteral("UPDATE %1 SET V=2 WHERE ID=1").arg(table));
    EXPECT_EQ(db->lastOutcome().nativeCode, QStringLiteral("1205"));
    EXPECT_TRUE(error.contains(QStringLiteral("Ein anderer Arbeitsplatz hält den Datensatz länger gesperrt"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("Lock wait timeout exceeded"))) << error.toStdString();
    admin->rollbackTransaction();
    admin->Execute(QStringLiteral("DROP TABLE ") + table);
}

} // namespace

// The server's common codes, each with what to do in German; any other code
// keeps the server's message alone.
TEST(MySqlErrorDescription, TheCommonCodesGetGermanTextsNamingWhatToDo)
{
    struct Case {
        const char *code;
        const char *message;
        const char *german;   // part of the description; "" for none
    };
    const Case cases[] = {
        {"1205", "Lock wait timeout exceeded; try restarting transaction", "etwas später noch einmal speichern"},
        {"1213", "Deadlock found when trying to get lock; try restarting transaction", "Konflikt mit einem anderen Knoten"},
        {"1021", "Disk full (/var/tmp/x); waiting for someone to free some space...", "keinen Platz mehr"},
        {"1114", "The table 'PER_Personen' is full", "Datenträger oder Tabelle voll"},
        {"3", "Error writing file './qz/x.ibd' (Errcode: 28 \"No space left on device\")", "auf dem Server Platz zu schaffen"},
        {"2006", "MySQL server has gone away", "Bitte prüfen, ob der Server läuft"},
        {"2013", "Lost connection to server during query", "Die Verbindung zum Datenbankserver ist abgebrochen"},
        {"1290", "The MariaDB server is running with the --read-only option so it cannot execute this statement",
         "nur Lesezugriffe"},
        {"1836", "Running in read-only mode", "einen Server eintragen, der Änderungen annimmt"},
        {"1047", "WSREP has not yet prepared node for application use", "Knoten des Datenbank-Clusters ist nicht bereit"},
        {"2002", "Can't connect to server on '127.0.0.1' (111)", "DBSERVER, DBPORT"},
        {"1064", "You have an error in your SQL syntax", ""},
        {"1062", "Duplicate entry '1' for key 'PRIMARY'", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const QString description = TSQY_MYSQL::errorDescription(QString::fromLatin1(c.code), QString::fromUtf8(c.message));
        if (*c.german == '\0')
            EXPECT_EQ(description, QString());
        else
            EXPECT_TRUE(description.contains(QString::fromUtf8(c.german))) << description.toStdString();
    }
}
