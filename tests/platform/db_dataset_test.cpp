// SPDX-License-Identifier: MIT
// The data-access stand-ins on real databases: SQLite files always, MariaDB
// when the private server is there.
#include "platform/db_connection.h"
#include "platform/db_error.h"
#include "platform/db_query.h"
#include "platform/db_script.h"
#include "platform/db_table.h"
#include "tests/common/test_databases.h"

#include <QDateTime>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

using namespace qz;

namespace {

// Runs the dataset classes against real databases and checks results both through the dataset's
// cursor and through fresh queries on the same connection. The fixture connects, rebuilds a table
// of three known rows before each test and drops it afterwards if the connection is still open.
// Its tests cover moving, locating, editing, cached updates and errors, once per database kind.
// The plain tests after it use SQLite files of their own, apart from one MariaDB login, for
// connecting, reading dates and finding the table an edit belongs to.
std::unique_ptr<DbConnection> connectTo(const test::DatabaseSettings &s)
{
    auto c = std::make_unique<DbConnection>();
    if (s.name == QLatin1String("MYSQL")) {
        c->setDriverName(QStringLiteral("QMYSQL"));
        c->setServer(s.server);
        c->setPort(s.port);
        c->setUserName(s.user);
        c->setPassword(s.password);
        // With this option the server counts the rows an UPDATE matched, not just those it
        // changed. Otherwise, writing a value a row already holds would report 0 rows, the same
        // count as for a row that no longer exists.
        c->setConnectOptions(QStringLiteral("CLIENT_FOUND_ROWS=1"));
    } else {
        c->setDriverName(QStringLiteral("QSQLITE"));
    }
    c->setDatabase(s.database);
    c->connect();
    return c;
}

// The parameter is the name of a database kind. A kind without settings is skipped in SetUp,
// before a connection exists.
class DataSetOnDatabase : public ::testing::TestWithParam<QString> {
protected:
    void SetUp() override
    {
        const auto s = test::settings(GetParam());
        if (!s)
            GTEST_SKIP() << test::skipReason(GetParam());
        conn = connectTo(*s);
        table = test::tableName(QStringLiteral("pf_ds"));
        conn->execute(QStringLiteral("DROP TABLE IF EXISTS ") + table);
        conn->execute(QStringLiteral("CREATE TABLE %1 (ID INTEGER NOT NULL, NAME VARCHAR(200), AMOUNT DOUBLE, "
                                     "PRIMARY KEY (ID))").arg(table));
        // Row 2 has no amount, which gives the tests a NULL to read; 1.5 and 3.25 are exact in
        // binary, so they come back without rounding.
        conn->execute(QStringLiteral("INSERT INTO %1 VALUES (1,'eins',1.5)").arg(table));
        conn->execute(QStringLiteral("INSERT INTO %1 VALUES (2,'zwei',NULL)").arg(table));
        conn->execute(QStringLiteral("INSERT INTO %1 VALUES (3,'drei',3.25)").arg(table));
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp, when conn is still null, and after a test that
        // reset or closed the connection itself.
        if (conn && conn->isConnected())
            conn->execute(QStringLiteral("DROP TABLE IF EXISTS ") + table);
    }
    // Returns the query with its SQL set but not yet run; the caller chooses between open() for
    // rows and execSql() for a statement.
    std::unique_ptr<DbQuery> query(const QString &sql)
    {
        auto q = std::make_unique<DbQuery>();
        q->setConnection(conn.get());
        q->setSql(sql);
        return q;
    }
    // Asks the database through a separate query, so changes still waiting in another dataset's
    // cache are not counted. The condition is appended right behind the table name and therefore
    // has to begin with a space.
    int countRows(const QString &where = QString())
    {
        auto q = query(QStringLiteral("SELECT COUNT(*) AS N FROM ") + table + where);
        q->open();
        return q->fieldByName(QStringLiteral("N"))->asInteger();
    }

    std::unique_ptr<DbConnection> conn;
    QString table;
};

TEST_P(DataSetOnDatabase, CursorFollowsThePlatformRules)
{
    auto q = query(QStringLiteral("SELECT ID, NAME FROM %1 ORDER BY ID").arg(table));
    q->open();
    EXPECT_EQ(q->recordCount(), 3);
    // Opening puts the cursor on the first row with bof() already true; no call to prior() is
    // needed for that.
    EXPECT_TRUE(q->bof());
    EXPECT_FALSE(q->eof());
    QStringList names;
    while (!q->eof()) {
        // The column is called NAME, so this lookup also shows that field names are matched
        // without regard to case.
        names << q->fieldByName(QStringLiteral("name"))->asString();
        q->next();
    }
    EXPECT_EQ(names, QStringList({"eins", "zwei", "drei"}));
    EXPECT_EQ(q->fieldByName(QStringLiteral("ID"))->asInteger(), 3);   // next() at the end stays on the last row
    q->prior();
    EXPECT_EQ(q->fieldByName(QStringLiteral("ID"))->asInteger(), 2);
    q->last();
    // last() sets eof() at once, although the cursor stands on a real row; a loop that ends at
    // eof() would not visit that row after last().
    EXPECT_TRUE(q->eof());
    q->first();
    EXPECT_TRUE(q->bof());
    // Moving back from the first row does not throw: bof() stays true and row 1 stays current, as
    // the next lines check.
    q->prior();
    EXPECT_TRUE(q->bof());
    EXPECT_EQ(q->fieldByName(QStringLiteral("ID"))->asInteger(), 1);
    EXPECT_THROW(q->fieldByName(QStringLiteral("NOPE")), DbError);
}

TEST_P(DataSetOnDatabase, EmptyResultIsBofAndEof)
{
    auto q = query(QStringLiteral("SELECT * FROM %1 WHERE ID=99").arg(table));
    q->open();
    EXPECT_TRUE(q->isEmpty());
    EXPECT_TRUE(q->bof());
    EXPECT_TRUE(q->eof());
    // The columns are known even without rows, so the lookup succeeds and the field reads as NULL
    // instead of throwing.
    EXPECT_TRUE(q->fieldByName(QStringLiteral("NAME"))->isNull());
}

TEST_P(DataSetOnDatabase, NumbersAndNullsReadAsText)
{
    auto q = query(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(table));
    q->open();
    EXPECT_DOUBLE_EQ(q->fieldByName(QStringLiteral("AMOUNT"))->asFloat(), 1.5);
    EXPECT_EQ(q->fieldByName(QStringLiteral("AMOUNT"))->asString(), QStringLiteral("1,5"));   // German decimal comma
    q->next();
    EXPECT_TRUE(q->fieldByName(QStringLiteral("AMOUNT"))->isNull());
    // NULL reads as an empty text, so only isNull() can tell it from a stored empty string.
    EXPECT_EQ(q->fieldByName(QStringLiteral("AMOUNT"))->asString(), QString());
}

TEST_P(DataSetOnDatabase, LocateFindsExactCaseSensitiveMatches)
{
    auto q = query(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(table));
    q->open();
    EXPECT_TRUE(q->locate({QStringLiteral("NAME")}, {QStringLiteral("drei")}));
    EXPECT_EQ(q->fieldByName(QStringLiteral("ID"))->asInteger(), 3);
    EXPECT_FALSE(q->locate({QStringLiteral("NAME")}, {QStringLiteral("DREI")}));
    EXPECT_EQ(q->fieldByName(QStringLiteral("ID"))->asInteger(), 3);   // stays where it was
    // With several fields a single row has to match all of them. ID 2 and 'eins' both occur in the
    // table, but in different rows, so the second search below fails.
    EXPECT_TRUE(q->locate({QStringLiteral("ID"), QStringLiteral("NAME")}, {2, QStringLiteral("zwei")}));
    EXPECT_EQ(q->recNo(), 2);
    EXPECT_FALSE(q->locate({QStringLiteral("ID"), QStringLiteral("NAME")}, {2, QStringLiteral("eins")}));
}

TEST_P(DataSetOnDatabase, EditsAreWrittenWithBoundValues)
{
    // A value that would end the statement if it were pasted into the SQL text.
    const QString hostile = QStringLiteral("x'); DELETE FROM %1; -- \\' \" ; ü €").arg(table);
    auto q = query(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(table));
    q->open();
    // Updates are not cached here, so each post() and deleteRecord() writes straight to the table.
    // The same text goes once through an insert and once through an update.
    q->append();
    q->fieldByName(QStringLiteral("ID"))->setAsInteger(4);
    q->fieldByName(QStringLiteral("NAME"))->setAsString(hostile);
    q->post();
    ASSERT_TRUE(q->locate({QStringLiteral("ID")}, {2}));
    q->edit();
    q->fieldByName(QStringLiteral("NAME"))->setAsString(hostile);
    q->post();
    ASSERT_TRUE(q->locate({QStringLiteral("ID")}, {3}));
    q->deleteRecord();

    // Three rows at the start, plus row 4, minus row 3, leaves rows 1, 2 and 4. A DELETE run from
    // inside the text would have changed this count.
    EXPECT_EQ(countRows(), 3);
    auto check = query(QStringLiteral("SELECT NAME FROM %1 WHERE ID IN (2,4) ORDER BY ID").arg(table));
    check->open();
    ASSERT_EQ(check->recordCount(), 2);
    EXPECT_EQ(check->fieldByName(QStringLiteral("NAME"))->asString(), hostile);
    check->next();
    EXPECT_EQ(check->fieldByName(QStringLiteral("NAME"))->asString(), hostile);
}

TEST_P(DataSetOnDatabase, CachedUpdatesWaitForApply)
{
    // Makes one change of each kind while cached: row 1 is edited, row 2 deleted and row 7 added.
    // The table has to look untouched until applyUpdates() and show all three changes after it.
    auto q = query(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(table));
    q->setCachedUpdates(true);
    q->open();
    q->edit();
    q->fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("neu"));
    q->next();   // moving posts the edit into the cache
    q->deleteRecord();
    q->append();
    q->fieldByName(QStringLiteral("ID"))->setAsInteger(7);
    q->post();
    EXPECT_TRUE(q->updatesPending());
    // Cached, the deletion and the insertion would cancel out in the total, so the search for
    // 'neu' below is what shows that the edit has not been written either.
    EXPECT_EQ(countRows(), 3);
    EXPECT_EQ(countRows(QStringLiteral(" WHERE NAME='neu'")), 0);
    q->applyUpdates();
    EXPECT_FALSE(q->updatesPending());
    EXPECT_EQ(countRows(QStringLiteral(" WHERE NAME='neu'")), 1);
    EXPECT_EQ(countRows(QStringLiteral(" WHERE ID=2")), 0);
    EXPECT_EQ(countRows(QStringLiteral(" WHERE ID=7")), 1);
}

TEST_P(DataSetOnDatabase, DeletingRowAfterRowKeepsCursorAndCount)
{
    conn->execute(QStringLiteral("INSERT INTO %1 VALUES (4,'vier',4.0)").arg(table));
    auto q = query(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(table));
    q->setCachedUpdates(true);
    q->open();
    q->next();
    q->deleteRecord();   // 2: the next row becomes current
    EXPECT_EQ(q->fieldByName(QStringLiteral("ID"))->asInteger(), 3);
    // Row 3 moves up into the place of the deleted row, so the record number stays 2 while the ID
    // changes.
    EXPECT_EQ(q->recNo(), 2);
    q->deleteRecord();   // 3
    EXPECT_EQ(q->fieldByName(QStringLiteral("NAME"))->asString(), QStringLiteral("vier"));
    EXPECT_EQ(q->recordCount(), 2);
    EXPECT_EQ(q->recNo(), 2);
    q->prior();
    EXPECT_EQ(q->fieldByName(QStringLiteral("ID"))->asInteger(), 1);
    q->next();
    q->deleteRecord();   // 4, the last: the row before becomes current
    EXPECT_EQ(q->fieldByName(QStringLiteral("ID"))->asInteger(), 1);
    EXPECT_EQ(q->recordCount(), 1);
    // Cancelling brings back all three cached deletions. The IDs are sorted before comparing
    // because the position of a restored row is not part of what is checked.
    q->cancelUpdates();
    EXPECT_EQ(q->recordCount(), 4);
    QList<int> ids;
    for (q->first(); !q->eof(); q->next())
        ids << q->fieldByName(QStringLiteral("ID"))->asInteger();
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, QList<int>({1, 2, 3, 4}));

    q->first();
    // Each deletion makes a neighbour current, so the loop needs no move of its own and ends when
    // the dataset is empty. The table still holds its four rows until the updates are applied.
    while (!q->isEmpty())
        q->deleteRecord();
    EXPECT_TRUE(q->eof());
    EXPECT_EQ(countRows(), 4);
    q->applyUpdates();
    EXPECT_EQ(countRows(), 0);
}

// Rows deleted from the top with first() before each deletion, and a row deleted
// in the middle followed by a move: the records keep their order and numbers,
// moving, locating and cancelling see exactly the rows that are left.
TEST_P(DataSetOnDatabase, DeletingFromTheTopKeepsTheRestInOrder)
{
    // Adds nine rows to the three from SetUp. arg(i) fills every %2, so i = 4 inserts (4,'r4',4).
    for (int i = 4; i <= 12; ++i)
        conn->execute(QStringLiteral("INSERT INTO %1 VALUES (%2,'r%2',%2)").arg(table).arg(i));
    auto q = query(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(table));
    q->setCachedUpdates(true);
    q->open();
    // Walks the whole dataset and leaves the cursor on the last row, so code that uses it has to
    // move the cursor again if it needs another row.
    auto ids = [&] {
        QList<int> all;
        for (q->first(); !q->eof(); q->next())
            all << q->fieldByName(QStringLiteral("ID"))->asInteger();
        return all;
    };
    auto id = [&] { return q->fieldByName(QStringLiteral("ID"))->asInteger(); };
    for (int i = 1; i <= 7; ++i) {
        SCOPED_TRACE(i);
        q->first();
        EXPECT_EQ(id(), i);
        EXPECT_EQ(q->recNo(), 1);
        q->deleteRecord();
        // After i deletions 12 - i rows are left and row i + 1 is record 1. For i = 3 that means 9
        // rows with ID 4 current.
        EXPECT_EQ(q->recordCount(), 12 - i);
        EXPECT_EQ(id(), i + 1);
        EXPECT_EQ(q->recNo(), 1);
    }
    // Rows 8 to 12 are left, and prior() on the first of them must not step back onto a deleted
    // row.
    q->first();
    q->prior();
    EXPECT_TRUE(q->bof());
    EXPECT_EQ(id(), 8);
    q->next();
    q->next();
    q->deleteRecord();   // 10, in the middle: the rows before it move, 11 stays current
    EXPECT_EQ(id(), 11);
    EXPECT_EQ(q->recNo(), 3);
    q->prior();
    EXPECT_EQ(id(), 9);
    EXPECT_EQ(q->recNo(), 2);
    EXPECT_EQ(ids(), QList<int>({8, 9, 11, 12}));
    // Row 3 is still in the database at this point, but its deletion is cached, so locate() must
    // not find it.
    EXPECT_FALSE(q->locate({QStringLiteral("ID")}, {3}));
    ASSERT_TRUE(q->locate({QStringLiteral("ID")}, {12}));
    EXPECT_EQ(q->recNo(), 4);
    q->last();
    EXPECT_EQ(id(), 12);
    q->deleteRecord();   // the last
    EXPECT_EQ(id(), 11);
    EXPECT_EQ(ids(), QList<int>({8, 9, 11}));
    // ids() left the cursor on the last row, so this edit goes to row 11. It is applied together
    // with the nine deletions made so far, which leaves 3 of the 12 rows.
    q->edit();
    q->fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("neun"));
    q->post();
    q->applyUpdates();
    EXPECT_EQ(countRows(), 3);
    EXPECT_EQ(countRows(QStringLiteral(" WHERE NAME='neun'")), 1);

    q->first();
    q->deleteRecord();
    q->first();
    q->deleteRecord();
    // applyUpdates() has set a new starting point: cancelling restores the two rows deleted since
    // then and not the nine whose deletion was already written.
    q->cancelUpdates();
    EXPECT_EQ(q->recordCount(), 3);
    QList<int> left = ids();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, QList<int>({8, 9, 11}));

    // Written at once: every row deleted from the top.
    q->setCachedUpdates(false);
    // Caching was switched off while the dataset is open, so each deletion here reaches the table
    // without applyUpdates().
    while (!q->isEmpty()) {
        q->first();
        q->deleteRecord();
    }
    EXPECT_TRUE(q->eof());
    // Record numbers begin at 1, and 0 means there is no current row.
    EXPECT_EQ(q->recNo(), 0);
    EXPECT_EQ(countRows(), 0);
}

TEST_P(DataSetOnDatabase, ApplyWritesRowsOfDifferentShapes)
{
    // Every changed row touches a different set of columns: NAME alone, AMOUNT alone, both with
    // one set to NULL, a new row with only its ID, and a new row with ID and NAME. A statement
    // prepared for one row therefore does not fit the next.
    auto q = query(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(table));
    q->setCachedUpdates(true);
    q->open();
    q->edit();
    q->fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("EINS"));
    // Moving on posts the edit of the row being left, so the first two edits need no post() of
    // their own.
    q->next();
    q->edit();
    q->fieldByName(QStringLiteral("AMOUNT"))->setAsFloat(2.5);
    q->next();
    q->edit();
    q->fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("DREI"));
    q->fieldByName(QStringLiteral("AMOUNT"))->clear();
    q->post();
    q->append();
    q->fieldByName(QStringLiteral("ID"))->setAsInteger(5);
    q->post();
    q->append();
    q->fieldByName(QStringLiteral("ID"))->setAsInteger(6);
    q->fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("sechs"));
    q->post();
    q->applyUpdates();

    auto check = query(QStringLiteral("SELECT ID, NAME, AMOUNT FROM %1 ORDER BY ID").arg(table));
    check->open();
    // Columns that were not edited have to keep their values: row 1 still has 1.5 and row 2 is
    // still 'zwei'. Columns left unset in the new rows become NULL.
    const struct {
        int id;
        const char *name;   // nullptr: NULL
        double amount;      // < 0: NULL
    } expected[] = {{1, "EINS", 1.5}, {2, "zwei", 2.5}, {3, "DREI", -1}, {5, nullptr, -1}, {6, "sechs", -1}};
    ASSERT_EQ(check->recordCount(), 5);
    for (const auto &row : expected) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(check->fieldByName(QStringLiteral("ID"))->asInteger(), row.id);
        EXPECT_EQ(check->fieldByName(QStringLiteral("NAME"))->isNull(), row.name == nullptr);
        if (row.name) {
            EXPECT_EQ(check->fieldByName(QStringLiteral("NAME"))->asString(), QString::fromUtf8(row.name));
        }
        EXPECT_EQ(check->fieldByName(QStringLiteral("AMOUNT"))->isNull(), row.amount < 0);
        if (row.amount >= 0) {
            EXPECT_DOUBLE_EQ(check->fieldByName(QStringLiteral("AMOUNT"))->asFloat(), row.amount);
        }
        check->next();
    }
}

TEST_P(DataSetOnDatabase, FailedApplyWritesNothing)
{
    auto q = query(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(table));
    q->setCachedUpdates(true);
    q->open();
    // This edit is valid by itself and is queued before the insert that collides with row 2, so it
    // shows whether a failure also takes back the other changes.
    q->edit();
    q->fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("geändert"));
    q->post();
    q->append();
    q->fieldByName(QStringLiteral("ID"))->setAsInteger(2);   // duplicate key
    q->post();
    EXPECT_THROW(q->applyUpdates(), DbError);
    // The cached changes are kept after the failure, so the caller can still cancel them or apply
    // them again.
    EXPECT_TRUE(q->updatesPending());
    // This count runs on the same connection, which would see its own uncommitted changes. A
    // result of 0 therefore means the edit was rolled back, not merely left uncommitted.
    EXPECT_EQ(countRows(QStringLiteral(" WHERE NAME='geändert'")), 0);
}

TEST_P(DataSetOnDatabase, UpdateOfARowChangedMeanwhileFails)
{
    auto q = query(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(table));
    q->open();
    // Removes the row behind the dataset's back. The dataset still shows it, but the UPDATE sent
    // by post() finds no row to change, and that has to count as an error.
    conn->execute(QStringLiteral("DELETE FROM %1 WHERE ID=1").arg(table));
    q->edit();
    q->fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("weg"));
    EXPECT_THROW(q->post(), DbError);
    // A failed post() leaves the dataset in Edit and does not fall back to browsing.
    EXPECT_EQ(q->state(), DbState::Edit);
}

TEST_P(DataSetOnDatabase, WritingOutsideEditModeThrows)
{
    auto q = query(QStringLiteral("SELECT * FROM %1").arg(table));
    q->open();
    // A field only accepts a value between edit() or append() and the post; opening the dataset is
    // not enough.
    EXPECT_THROW(q->fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("x")), DbError);
    q->close();
    EXPECT_THROW(q->next(), DbError);
}

TEST_P(DataSetOnDatabase, FailingStatementsThrowTheServerMessage)
{
    auto q = query(QStringLiteral("SELECT * FROM no_such_table_xyz"));
    try {
        q->open();
        FAIL() << "no error";
    } catch (const DbError &e) {
        // The message has to name the missing table, whatever the wording around it, since the two
        // databases phrase it differently.
        EXPECT_TRUE(e.message().contains(QStringLiteral("no_such_table_xyz"))) << e.what();
    }
    // The same query object is used again after its failed open(), this time for a statement
    // without rows.
    q->setSql(QStringLiteral("UPDATE %1 SET NAME='n' WHERE ID=1").arg(table));
    q->execSql();
    EXPECT_EQ(q->rowsAffected(), 1);
    EXPECT_EQ(countRows(QStringLiteral(" WHERE NAME='n'")), 1);
}

TEST_P(DataSetOnDatabase, TableObjectKnowsColumnsAndIndexes)
{
    conn->execute(QStringLiteral("CREATE UNIQUE INDEX %1_UX ON %1 (NAME, AMOUNT)").arg(table));
    conn->execute(QStringLiteral("CREATE INDEX %1_IX ON %1 (AMOUNT)").arg(table));
    DbTable t;
    t.setConnection(conn.get());
    t.setTableName(table);
    t.open();
    EXPECT_EQ(t.recordCount(), 3);
    ASSERT_EQ(t.fieldCount(), 3);
    EXPECT_EQ(t.field(1)->fieldName(), QStringLiteral("NAME"));
    const auto &defs = t.indexDefs();
    // The primary key counts as an index and comes first, followed by the two created above.
    ASSERT_EQ(defs.size(), 3);
    EXPECT_TRUE(defs[0].primary);
    EXPECT_EQ(defs[0].fields, QStringLiteral("ID"));
    // The order of the other two indexes is left open, so they are found by name, and the flags
    // make sure the loop really met both.
    bool sawUnique = false, sawPlain = false;
    for (const DbIndexDef &d : defs) {
        if (d.name.compare(table + QStringLiteral("_UX"), Qt::CaseInsensitive) == 0) {
            sawUnique = true;
            EXPECT_TRUE(d.unique);
            // The columns of an index are joined by semicolons in index order.
            EXPECT_EQ(d.fields, QStringLiteral("NAME;AMOUNT"));
        }
        if (d.name.compare(table + QStringLiteral("_IX"), Qt::CaseInsensitive) == 0) {
            sawPlain = true;
            EXPECT_FALSE(d.unique);
        }
    }
    EXPECT_TRUE(sawUnique && sawPlain);
    EXPECT_TRUE(conn->tableNames().contains(table, Qt::CaseInsensitive));
}

TEST_P(DataSetOnDatabase, ClosingTheConnectionClosesItsDataSets)
{
    auto q = query(QStringLiteral("SELECT * FROM %1").arg(table));
    q->open();
    // Changes the SQL and runs it while the rows of the first statement are open, so the query
    // holds both rows and a statement when the connection closes.
    q->setSql(QStringLiteral("SELECT 1"));
    q->execSql();
    conn->disconnect();
    EXPECT_FALSE(q->isActive());
    EXPECT_THROW(q->execSql(), DbError);
    conn->connect();
    q->execSql();   // a new session gets a new statement object
    conn.reset();   // the dataset outlives its connection safely
    // Destroying the connection clears the pointer in its datasets, so a later open() throws
    // DbError instead of using a deleted object.
    EXPECT_EQ(q->connection(), nullptr);
    EXPECT_THROW(q->open(), DbError);
}

// Every test of the fixture runs once per name.
INSTANTIATE_TEST_SUITE_P(Databases, DataSetOnDatabase,
                         ::testing::Values(QStringLiteral("SQLITE"), QStringLiteral("MYSQL")),
                         test::DatabaseNamePrinter());

TEST(DbConnection, MissingSqliteDirectoryGivesAClearError)
{
    DbConnection c;
    c.setDriverName(QStringLiteral("QSQLITE"));
    // SQLite creates a missing file but not a missing directory, so the error has to say which
    // directory is absent.
    c.setDatabase(test::scratchDirectory() + QStringLiteral("/no/such/dir/x.sqlite"));
    try {
        c.connect();
        FAIL() << "connected";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Verzeichnis"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("no/such/dir"))) << e.what();
    }
    EXPECT_FALSE(c.isConnected());
}

TEST(DbConnection, SqliteBookkeepingTablesAreNotListed)
{
    DbConnection c;
    // No driver name is set here, so the connection has to open an SQLite file by default.
    c.setDatabase(test::newSqliteFile());
    c.connect();
    // AUTOINCREMENT makes SQLite keep a table of its own, sqlite_sequence, in the same file;
    // tableNames() has to leave it out.
    c.execute(QStringLiteral("CREATE TABLE T1 (ID INTEGER PRIMARY KEY AUTOINCREMENT, X TEXT)"));
    c.execute(QStringLiteral("INSERT INTO T1 (X) VALUES ('a')"));
    EXPECT_EQ(c.tableNames(), QStringList{QStringLiteral("T1")});
}

TEST(DbConnection, SessionStatementsRunOnConnect)
{
    DbConnection c;
    c.setDatabase(test::newSqliteFile());
    // A temporary table exists only in the session that created it, so the insert below can
    // succeed only if the statement ran on this very connection.
    c.setSessionStatements({QStringLiteral("CREATE TEMP TABLE session_marker (X INTEGER)")});
    c.connect();
    EXPECT_NO_THROW(c.execute(QStringLiteral("INSERT INTO session_marker VALUES (1)")));
    // Setting the statements runs nothing yet; they take effect at the next connect(). If one
    // fails, the connection must not stay open half prepared.
    c.setSessionStatements({QStringLiteral("THIS IS NOT SQL")});
    c.disconnect();
    EXPECT_THROW(c.connect(), DbError);
    EXPECT_FALSE(c.isConnected());
}

TEST(DbConnection, WrongMariaDbPasswordGivesTheServerMessage)
{
    auto s = test::settings(QStringLiteral("MYSQL"));
    if (!s)
        GTEST_SKIP() << test::skipReason(QStringLiteral("MYSQL"));
    s->password += QStringLiteral("-wrong");
    try {
        // The returned connection is dropped because connect() inside is expected to throw before
        // anything is returned.
        connectTo(*s);
        FAIL() << "connected";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Access denied"))) << e.what();
    }
}

TEST(DbField, DatesReadFromTheirStoredForms)
{
    DbConnection c;
    c.setDatabase(test::newSqliteFile());
    c.connect();
    DbQuery q;
    q.setConnection(&c);
    // One instant in different spellings: a number of the form yyyymmddhhmmss, an ISO text, and a
    // German date without a time, which reads as midnight. Text that is no date gives an invalid
    // value and does not throw.
    q.setSql(QStringLiteral("SELECT 20121027143005 AS A, '2012-10-27 14:30:05' AS B, '27.10.2012' AS C, 'x' AS D"));
    q.open();
    const QDateTime expected(QDate(2012, 10, 27), QTime(14, 30, 5));
    EXPECT_EQ(q.fieldByName(QStringLiteral("A"))->asDateTime(), expected);
    EXPECT_EQ(q.fieldByName(QStringLiteral("B"))->asDateTime(), expected);
    EXPECT_EQ(q.fieldByName(QStringLiteral("C"))->asDateTime(), QDateTime(QDate(2012, 10, 27), QTime(0, 0)));
    EXPECT_FALSE(q.fieldByName(QStringLiteral("D"))->asDateTime().isValid());
    EXPECT_EQ(variantDisplayText(QVariant(expected)), QStringLiteral("27.10.2012 14:30:05"));
    // A time of exactly midnight is left out of the display text, so a pure date shows without
    // 00:00:00.
    EXPECT_EQ(variantDisplayText(QVariant(QDateTime(QDate(2012, 10, 27), QTime(0, 0)))), QStringLiteral("27.10.2012"));
    EXPECT_EQ(variantDisplayText(QVariant(true)), QStringLiteral("1"));
}

} // namespace

namespace {

// Running a statement on the query while rows are open must not send later edits elsewhere.
TEST(DbQueryEdits, GoToTheTableTheRowsCameFrom)
{
    DbConnection c;
    c.setDatabase(test::newSqliteFile());
    c.connect();
    c.execute(QStringLiteral("CREATE TABLE A (ID INTEGER PRIMARY KEY, X TEXT)"));
    c.execute(QStringLiteral("CREATE TABLE B (ID INTEGER PRIMARY KEY, X TEXT)"));
    c.execute(QStringLiteral("INSERT INTO A VALUES (1,'a')"));
    // Both tables have a row with ID 1, so an edit sent to the wrong table would find a row there
    // and succeed without an error.
    c.execute(QStringLiteral("INSERT INTO B VALUES (1,'b')"));
    DbQuery q;
    q.setConnection(&c);
    q.setSql(QStringLiteral("SELECT * FROM A"));
    q.open();
    // Replaces the SQL text while the rows of A are still open. The post() below has to go by the
    // table those rows were read from and not by the latest statement.
    q.setSql(QStringLiteral("UPDATE B SET X='b2'"));
    q.execSql();
    q.edit();
    q.fieldByName(QStringLiteral("X"))->setAsString(QStringLiteral("a2"));
    q.post();
    DbQuery check;
    check.setConnection(&c);
    // Reads both tables in one row: A has to hold the edit, and B what its own UPDATE wrote.
    check.setSql(QStringLiteral("SELECT (SELECT X FROM A) AS A, (SELECT X FROM B) AS B"));
    check.open();
    EXPECT_EQ(check.fieldByName(QStringLiteral("A"))->asString(), QStringLiteral("a2"));
    EXPECT_EQ(check.fieldByName(QStringLiteral("B"))->asString(), QStringLiteral("b2"));
}

} // namespace
