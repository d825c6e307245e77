// SPDX-License-Identifier: MIT
// What only the SQLite back-end does: file handling, its quiet field reader,
// its one-line messages, Truncate, catalogue errors in a dialog, scripts.
#include "platform/message_dialog.h"
#include "tests/common/message_recording.h"
#include "tests/database/backend_fixture.h"

#include <QFile>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace qz;

namespace {

std::unique_ptr<TSQY_SQLITE> openSqlite(const QString &file = test::newSqliteFile())
{
    auto db = std::make_unique<TSQY_SQLITE>();
    db->SetDbDatabase(file);
    EXPECT_EQ(db->DatabaseInit(), QString());
    return db;
}

TEST(SqliteBackend, MissingDirectoryGivesAClearErrorAndNoQuery)
{
    TSQY_SQLITE db;
    db.SetDbDatabase(test::scratchDirectory() + QStringLiteral("/nicht/da/x.sqlite"));
    const QString error = db.DatabaseInit();
    EXPECT_TRUE(error.startsWith(QLatin1String("APPLOG;"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral(";TSQY_SQLITE.DatabaseInit;")));
    EXPECT_TRUE(error.contains(QStringLiteral("Verzeichnis"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("nicht/da"))) << error.toStdString();
    EXPECT_FALSE(db.Connected());
    EXPECT_TRUE(db.QueryOpen(QStringLiteral("SELECT 1")).contains(QStringLiteral("Pointer nicht gesetzt.")));
    // The connection object stays until DatabaseFini, so a second DatabaseInit does nothing.
    EXPECT_EQ(db.DatabaseInit(), QString());
    EXPECT_EQ(db.DatabaseFini(), QString());
}

TEST(SqliteBackend, DatabaseFileFallsBackToDbDatabaseFile)
{
    TSQY_SQLITE db;
    const QString file = test::newSqliteFile();
    db.SetDbDatabaseFile(file);
    ASSERT_EQ(db.DatabaseInit(), QString());
    ASSERT_EQ(db.Execute(QStringLiteral("CREATE TABLE F (X INTEGER)")), QString());
    EXPECT_TRUE(QFile::exists(file));
}

TEST(SqliteBackend, UnknownFieldGivesTheDefaultWithoutError)
{
    auto db = openSqlite();
    ASSERT_EQ(db->QueryOpen(QStringLiteral("SELECT 1 AS A")), QString());
    EXPECT_EQ(db->gS(QStringLiteral("NOPE"), QStringLiteral("dflt")), QStringLiteral("dflt"));
    EXPECT_EQ(db->gI(QStringLiteral("NOPE"), 5), 5);
    EXPECT_EQ(db->ErrorText(), QString());
    // The writers do report, with the field after a line break (kept on one line as "$$").
    ASSERT_EQ(db->Edit(), QString());
    db->sS(QStringLiteral("NOPE"), QStringLiteral("x"));
    EXPECT_TRUE(db->ErrorText().contains(QStringLiteral("$$bei Feld:NOPE"))) << db->ErrorText().toStdString();
    EXPECT_TRUE(db->ErrorText().contains(QStringLiteral(";TSQY_SQLITE.sS;")));
}

TEST(SqliteBackend, MessagesStayOnOneLine)
{
    auto db = openSqlite();
    const QString error = db->Execute(QStringLiteral("SELECT * FROM\nnirgends"));
    EXPECT_FALSE(error.contains(QLatin1Char('\n'))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("$$bei SQL:SELECT * FROM$$nirgends"))) << error.toStdString();
}

TEST(SqliteBackend, TruncateDeletesEveryRow)
{
    auto db = openSqlite();
    ASSERT_EQ(db->ExecuteScript(QStringLiteral("CREATE TABLE TR (X INTEGER); INSERT INTO TR VALUES (1); "
                                               "INSERT INTO TR VALUES (2);")),
              QString());
    ASSERT_EQ(db->QueryOpen(QStringLiteral("SELECT COUNT(*) AS N FROM TR")), QString());
    EXPECT_EQ(db->gI(QStringLiteral("N"), -1), 2);   // every statement of the script ran
    EXPECT_EQ(db->Truncate(QStringLiteral("TR")), QString());
    ASSERT_EQ(db->QueryOpen(QStringLiteral("SELECT COUNT(*) AS N FROM TR")), QString());
    EXPECT_EQ(db->gI(QStringLiteral("N"), -1), 0);
}

TEST(SqliteBackend, CatalogueErrorsAreShownInAWarning)
{
    auto db = openSqlite();
    QList<MessageRequest> shown;
    const qz::test::MessageRecording recording(shown);
    db->Connection()->disconnect();
    db->FieldInit(QStringLiteral("T"));
    EXPECT_EQ(db->FieldCount(), 0);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, MessageKind::Warning);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("Es ist ein Fehler aufgetreten:\n"))) << shown[0].text.toStdString();
}

TEST(SqliteBackend, IndexListTakesTheColumnsFromTheCatalogue)
{
    auto db = openSqlite();
    ASSERT_EQ(db->ExecuteScript(QStringLiteral(
                  "CREATE TABLE IX (A INTEGER, B VARCHAR(10), C DOUBLE, PRIMARY KEY (A, B));"
                  "CREATE UNIQUE INDEX IX_U ON IX (C, B);"
                  "CREATE INDEX IX_I ON IX (C)")),
              QString());
    db->IndexInit(QStringLiteral("IX"));
    // The key's own automatic index is the P entry, not a second one.
    ASSERT_EQ(db->IndexCount(), 3) << db->IndexInfo(1).toStdString();
    EXPECT_EQ(db->IndexInfo(1), QStringLiteral("~P~IX~IX_PK~A,B~"));
    QStringList rest{db->IndexInfo(2), db->IndexInfo(3)};
    EXPECT_TRUE(rest.contains(QStringLiteral("~U~IX~IX_U~C,B~")));
    EXPECT_TRUE(rest.contains(QStringLiteral("~I~IX~IX_I~C~")));
    db->FieldInit(QStringLiteral("ix"));
    ASSERT_EQ(db->FieldCount(), 3);
    EXPECT_EQ(db->FieldDef(2), QStringLiteral("~B~S~10~"));
    EXPECT_EQ(db->FieldDef(3), QStringLiteral("~C~R~~"));
}

// A trigger created by a script is one statement up to its END, and it fires.
TEST(SqliteBackend, ScriptCreatesATriggerThatFires)
{
    auto db = openSqlite();
    ASSERT_EQ(db->ExecuteScript(QStringLiteral(
                  "CREATE TABLE TA (X INTEGER);\n"
                  "CREATE TABLE TL (N INTEGER, S VARCHAR(20));\n"
                  "CREATE TRIGGER TA_INS AFTER INSERT ON TA\n"
                  "BEGIN\n"
                  "  INSERT INTO TL VALUES (NEW.X, 'x;y'); -- logged; always\n"
                  "  UPDATE TL SET N = CASE WHEN NEW.X > 1 THEN N * 10 ELSE N END WHERE N = NEW.X;\n"
                  "END;\n"
                  "INSERT INTO TA VALUES (1);\n"
                  "INSERT INTO TA VALUES (2);")),
              QString());
    ASSERT_EQ(db->QueryOpen(QStringLiteral("SELECT COUNT(*) AS C, SUM(N) AS N, MIN(S) AS S FROM TL")), QString());
    EXPECT_EQ(db->gI(QStringLiteral("C"), -1), 2);
    EXPECT_EQ(db->gI(QStringLiteral("N"), -1), 21);
    EXPECT_EQ(db->gS(QStringLiteral("S"), QString()), QStringLiteral("x;y"));
}

// SQLite cannot add a primary key to a table that exists: a clear German answer,
// not the raw syntax error of ALTER TABLE ... ADD Primary Key.
TEST(SqliteBackend, AddingAPrimaryKeyToAnExistingTableIsAClearError)
{
    auto db = openSqlite();
    ASSERT_EQ(db->Execute(QStringLiteral("CREATE TABLE NK (ID INTEGER, NAME VARCHAR(20))")), QString());
    db->IndexInit(QStringLiteral("NK"));
    ASSERT_EQ(db->IndexCount(), 0);
    const QString error = db->IndexCreate(QStringLiteral("~P~NK~NK_PK~ID~"));
    EXPECT_TRUE(error.contains(QStringLiteral(";TSQY_SQLITE.IndexCreate;"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("Der Tabelle NK kann kein Primärschlüssel (ID) hinzugefügt werden")))
        << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("syntax"), Qt::CaseInsensitive)) << error.toStdString();
    db->IndexInit(QStringLiteral("NK"));
    EXPECT_EQ(db->IndexCount(), 0);
}

TEST(SqliteBackend, ConnectionLinkUsesTheCallersConnection)
{
    auto owner = openSqlite();
    ASSERT_EQ(owner->Execute(QStringLiteral("CREATE TABLE L (X INTEGER)")), QString());
    ASSERT_EQ(owner->Execute(QStringLiteral("INSERT INTO L VALUES (42)")), QString());
    TSQY_SQLITE db;   // no DatabaseInit of its own
    EXPECT_EQ(db.ConnectionLink(owner->Connection()), QString());
    EXPECT_TRUE(db.Connected());
    ASSERT_EQ(db.QueryOpen(QStringLiteral("SELECT X FROM L")), QString());
    EXPECT_EQ(db.gI(QStringLiteral("X"), 0), 42);
    EXPECT_EQ(db.ConnectionUnLink(), QString());
    EXPECT_FALSE(owner->Connected());   // unlinking disconnects the linked connection
    EXPECT_NE(owner->Connection(), nullptr);   // ... but never frees it
}

} // namespace

namespace {

// Date texts in a statement become the 14-digit number the other writers store;
// texts that are no date stay literals that cannot change the statement.
TEST(SqliteBackend, DateTextLiteralsBecomeTheStoredNumber)
{
    struct Case {
        const char *text;
        const char *literal;
    } const cases[] = {
        {"20230315120000", "20230315120000"},
        {"'2020-06-18 12:00:00'", "20200618120000"},
        {"#2021-05-01#", "20210501000000"},
        {"'2020-06-18T12:00:00'", "'''2020-06-18T12:00:00'''"},   // a "T" is no date character of the literal
        {"'99-99-9999'", "'99-99-9999'"},                           // no date: passed as the caller wrote it
        {"NULL", "NULL"},
        {"   ", "NULL"},
        {"x'; DROP TABLE T; --", "'x''; DROP TABLE T; --'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TSQY_SQLITE::ClassvZ(QString::fromUtf8(c.text)), QString::fromUtf8(c.literal));
        TSQY_SQLITE db;
        EXPECT_EQ(db.vZ(QString::fromUtf8(c.text)), QString::fromUtf8(c.literal));
    }
}

// A value that begins with U+FEFF (one or more) comes back with it: the
// stored UTF-8 is decoded without taking the mark for a byte-order mark.
TEST(SqliteBackend, LeadingByteOrderMarksOfAValueAreKept)
{
    auto db = openSqlite();
    ASSERT_EQ(db->Execute(QStringLiteral("CREATE TABLE B (ID INTEGER, S VARCHAR(20))")), QString());
    const QChar bom(0xFEFF);
    const QString values[] = {bom + QStringLiteral("Wert"), QString(bom) + bom + QStringLiteral("x"), QString(bom),
                              QStringLiteral("a") + bom, QStringLiteral("plain")};
    int id = 0;
    for (const QString &value : values) {
        SCOPED_TRACE(value.size());
        ++id;
        ASSERT_EQ(db->Execute(QStringLiteral("INSERT INTO B VALUES (%1,%2)").arg(id).arg(db->vS(value))), QString());
        ASSERT_EQ(db->QueryOpen(QStringLiteral("SELECT S FROM B WHERE ID=%1").arg(id)), QString());
        EXPECT_EQ(db->gS(QStringLiteral("S"), QString()), value);
        EXPECT_EQ(db->QueryClose(), QString());
    }
}


// ---- one file written by several programs ----------------------------------------

namespace shared_file {

int countRows(TSQY &db, const QString &sTable)
{
    EXPECT_EQ(db.QueryOpen(QStringLiteral("SELECT count(*) AS n FROM ") + sTable), QString());
    const int n = db.gI(QStringLiteral("n"), -1);
    db.QueryClose();
    return n;
}

} // namespace shared_file

// A file on a local disk is opened in WAL mode: a program that reads does not
// wait for one that writes, even while that one holds the file's write lock.
TEST(SqliteBackend, AReaderDoesNotWaitForAWriterHoldingTheFile)
{
    const QString file = test::newSqliteFile(QStringLiteral("shared"));
    auto writer = openSqlite(file);
    EXPECT_EQ(writer->journalMode(), QStringLiteral("wal"));
    ASSERT_EQ(writer->Execute(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY)")), QString());
    ASSERT_EQ(writer->Execute(QStringLiteral("INSERT INTO T VALUES (1)")), QString());
    ASSERT_EQ(writer->Execute(QStringLiteral("BEGIN EXCLUSIVE")), QString());
    ASSERT_EQ(writer->Execute(QStringLiteral("INSERT INTO T VALUES (2)")), QString());

    TSQY_SQLITE reader;
    reader.SetDbDatabase(file);
    reader.SetDbTimeout(1);
    ASSERT_EQ(reader.DatabaseInit(), QString());
    EXPECT_EQ(shared_file::countRows(reader, QStringLiteral("T")), 1);   // what was committed
    ASSERT_EQ(writer->Execute(QStringLiteral("COMMIT")), QString());
    EXPECT_EQ(shared_file::countRows(reader, QStringLiteral("T")), 2);
}

TEST(SqliteBackend, JournalModeIsWalOnALocalDiskAndNoneInMemory)
{
    EXPECT_EQ(TSQY_SQLITE::journalModeWanted(test::newSqliteFile()), QStringLiteral("wal"));
    EXPECT_EQ(TSQY_SQLITE::journalModeWanted(QStringLiteral(":memory:")), QString());
    EXPECT_EQ(TSQY_SQLITE::journalModeWanted(QString()), QString());
}

// Threads, each with its own connection, write one file at the same moment:
// transactions that read the next key and insert it, and single statements.
// Every write lands once and none reports a failure ("database is locked").
TEST(SqliteBackend, ProgramsWritingOneFileAtTheSameMomentAllLand)
{
    const QString file = test::newSqliteFile(QStringLiteral("shared"));
    {
        auto setup = openSqlite(file);
        ASSERT_EQ(setup->Execute(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, W INTEGER, I INTEGER)")),
                  QString());
    }
    constexpr int kThreads = 12;
    constexpr int kWrites = 40;
    std::vector<QStringList> errors(kThreads);
    std::vector<std::thread> threads;
    for (int w = 0; w < kThreads; ++w) {
        threads.emplace_back([&, w] {
            TSQY_SQLITE db;
            db.SetDbDatabase(file);
            if (const QString e = db.DatabaseInit(); !e.isEmpty()) {
                errors[w] << e;
                return;
            }
            for (int i = 0; i < kWrites; ++i) {
                if (i % 2 == 0) {
                    // The next key read and written in one transaction.
                    if (!db.beginTransaction()) {
                        errors[w] << QStringLiteral("no transaction");
                        continue;
                    }
                    QString e = db.QueryOpen(QStringLiteral("SELECT coalesce(max(ID),0)+1 AS k FROM T"));
                    const int k = e.isEmpty() ? db.gI(QStringLiteral("k"), 0) : 0;
                    db.QueryClose();
                    if (e.isEmpty())
                        e = db.Execute(QStringLiteral("INSERT INTO T VALUES (%1,%2,%3)").arg(k).arg(w).arg(i));
                    if (e.isEmpty())
                        e = db.commitTransaction();
                    else
                        db.rollbackTransaction();
                    if (!e.isEmpty())
                        errors[w] << e;
                } else {
                    const QString e = db.Execute(
                        QStringLiteral("INSERT INTO T (W, I) VALUES (%1,%2)").arg(w).arg(i));
                    if (!e.isEmpty())
                        errors[w] << e;
                }
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    for (int w = 0; w < kThreads; ++w)
        EXPECT_EQ(errors[w], QStringList()) << w;
    auto check = openSqlite(file);
    EXPECT_EQ(shared_file::countRows(*check, QStringLiteral("T")), kThreads * kWrites);
    EXPECT_EQ(shared_file::countRows(*check, QStringLiteral("(SELECT DISTINCT W, I FROM T)")), kThreads * kWrites);
}

} // namespace
