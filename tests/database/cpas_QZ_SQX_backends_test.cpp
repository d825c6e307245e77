// SPDX-License-Identifier: MIT
// One suite for the whole back-end family on real databases: every case runs
// on each database that is there (SQLite always, MariaDB from the test
// command, SQL Server / Access / Oracle when their QZ_TEST_* settings are given).
#include "platform/db_field.h"
#include "tests/common/hostile_values.h"
#include "tests/common/test_dates.h"
#include "tests/database/backend_fixture.h"
#include "database/cprg_QZ_SQX.h"
#include "util/cmod_date.h"

#include <QDateTime>
#include <QProcess>
#include <QPointer>
#include <cmath>
#include <gtest/gtest.h>

using namespace qz;
using qz::test::dateOf;

namespace {

// Each case works on a freshly connected back-end and a table name that SetUp prepares. The case
// creates the table, fills it through SQL literals (v...) or dataset writers (s...), and checks it
// through the readers (g...), row counts or the schema lists. Calls that can fail return an empty
// text on success and an error line otherwise, hence the many comparisons with QString(). Tables a
// case creates must be listed in `created`, because TearDown drops only those. The statement
// helpers of the back-end hide the dialects, so expectations differ by database in just a few
// places.
class BackendOnDatabase : public ::testing::TestWithParam<QString> {
protected:
    // The order matters: without settings the case is skipped before a back-end exists, and a
    // failed assertion here keeps the test body from running. TearDown still runs in both cases.
    void SetUp() override
    {
        const auto s = test::settings(GetParam());
        if (!s)
            GTEST_SKIP() << test::skipReason(GetParam());
        settings = *s;
        db = test::makeBackend(settings);
        ASSERT_NE(db, nullptr);
        ASSERT_EQ(db->DatabaseInit(), QString());
        // Upper case, so that the name can be compared directly with catalogue entries that the
        // cases convert with toUpper().
        table = test::tableName(QStringLiteral("bk_t")).toUpper();
        // Removes a table of this name that an earlier, interrupted run may have left; otherwise
        // CREATE TABLE would fail.
        dropTable(table);
    }
    void TearDown() override
    {
        // After a skip or a failure early in SetUp there is no back-end, so the pointer must be
        // tested before anything is dropped.
        if (db) {
            for (const QString &t : created)
                dropTable(t);
        }
    }
    void dropTable(const QString &name)
    {
        // The DROP may fail and would then leave its message in the back-end. Saving the text and
        // putting it back keeps later checks for an empty ErrorText meaningful.
        const QString saved = db->ErrorText();
        db->Execute(QStringLiteral("DROP TABLE ") + name);   // may not exist
        db->SetErrorText(saved);
    }
    // The test table: every value letter once.
    void createValueTable()
    {
        // Noted before the CREATE, so the table is dropped even if an assertion ends the case
        // right after it was made.
        created << table;
        const QString sql = db->fCreateTableStatement(
            QStringLiteral("T=%1;IN=ID;S200=S_TXT;I=I_NUM;B=B_FLAG;R=R_NUM;D=D_DAT;D=Z_DAT;M=M_MEMO;P=ID").arg(table));
        ASSERT_EQ(db->Execute(sql), QString()) << sql.toStdString();
    }
    // `where` is appended directly to the table name, so it must begin with a blank. The count
    // runs through the fixture's own query, so a dataset the case had open is gone afterwards.
    int count(const QString &where = QString())
    {
        EXPECT_EQ(db->QueryOpen(QStringLiteral("SELECT COUNT(*) AS N FROM ") + table + where), QString());
        // The default -1 is no possible count, so a query that failed cannot pass for an empty
        // table.
        const int n = db->gI(QStringLiteral("N"), -1);
        db->QueryClose();
        return n;
    }

    // A copy of the settings SetUp found; cases use it for the database type, the name and the
    // SQLite file.
    test::DatabaseSettings settings;
    std::unique_ptr<SqxBackend> db;
    QString table;
    // Tables to drop in TearDown. A name must be added before its CREATE statement runs.
    QStringList created;
};

// One test row, with a member for each reader. `z` is a date as 14 digits, year to second, and is
// stored in a date column just like `d`.
struct Values {
    QString s;
    qint32 i;
    bool b;
    double r;
    TDateTime d;
    QString z;
    QString m;
};

// The first row carries quotes, backslashes, non-ASCII characters and a memo of 23 * 300 = 6900
// characters with line breaks. The second has zero, false, a date without time and a leap day. The
// third has blanks at both ends, the largest qint32 and a memo that is a single tab, all of which
// must survive unchanged.
const Values kValues[] = {
    {QStringLiteral("Grüße, 'Zitat' \\ C:\\temp € \"x\""), -123456, true, 1234.5, dateOf(2012, 10, 27, 14, 30, 5),
     QStringLiteral("20121027143005"), QStringLiteral("Zeile 1\r\nZeile 2 'x' \\n").repeated(300)},
    {QStringLiteral("a"), 0, false, -0.001, dateOf(1999, 1, 2), QStringLiteral("20000229235959"), QStringLiteral("m")},
    {QStringLiteral("  blanks  "), 2147483647, true, 1e15, dateOf(2030, 12, 31, 23, 59, 59),
     QStringLiteral("19991231000000"), QStringLiteral("\t")},
};

// The defaults handed to the readers differ from the stored values, for example !v.b for the flag.
// A reader that silently falls back to its default therefore fails the check.
void expectValues(SqxBackend &db, const Values &v)
{
    EXPECT_EQ(db.gS(QStringLiteral("S_TXT"), QStringLiteral("?")), v.s);
    EXPECT_EQ(db.gI(QStringLiteral("I_NUM"), -1), v.i);
    EXPECT_EQ(db.gB(QStringLiteral("B_FLAG"), !v.b), v.b);
    EXPECT_DOUBLE_EQ(db.gR(QStringLiteral("R_NUM"), -1), v.r);
    // A TDateTime counts days, so 0.5 / 86400 allows half a second of rounding but not a wrong
    // second.
    EXPECT_NEAR(db.gD(QStringLiteral("D_DAT"), 0), v.d, 0.5 / 86400);
    EXPECT_EQ(db.gZ(QStringLiteral("Z_DAT"), QString()), v.z);
    EXPECT_EQ(db.gS(QStringLiteral("M_MEMO"), QStringLiteral("?")), v.m);
    EXPECT_EQ(db.ErrorText(), QString());
}

// The rows of `table` in ID order hold kValues.
void expectStoredValues(SqxBackend &db, const QString &table)
{
    ASSERT_EQ(db.QueryOpen(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(table)), QString());
    // Must hold before the loop, which would otherwise read past the last row. ASSERT leaves only
    // this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_EQ(db.RecordCount(), int(std::size(kValues)));
    for (const Values &v : kValues) {
        SCOPED_TRACE(v.s.toStdString());
        expectValues(db, v);
        db.Next();
    }
}

// Every value letter written with the back-end's literals reads back equal.
TEST_P(BackendOnDatabase, LiteralsRoundTrip)
{
    createValueTable();
    int id = 0;
    for (const Values &v : kValues) {
        // IDs run from 1 in the order of kValues, which is what lets expectStoredValues match rows
        // by ORDER BY ID. The literals are joined with +, since a chained arg() would also replace
        // place markers inside values already inserted.
        const QString sql = QStringLiteral("INSERT INTO %1 (ID,S_TXT,I_NUM,B_FLAG,R_NUM,D_DAT,Z_DAT,M_MEMO) VALUES (")
                                .arg(table)
                            + db->vI(++id) + QLatin1Char(',') + db->vS(v.s) + QLatin1Char(',') + db->vI(v.i)
                            + QLatin1Char(',') + db->vB(v.b) + QLatin1Char(',') + db->vR(v.r) + QLatin1Char(',')
                            + db->vD(v.d) + QLatin1Char(',') + db->vZ(v.z) + QLatin1Char(',') + db->vS(v.m)
                            + QLatin1Char(')');
        ASSERT_EQ(db->Execute(sql), QString());
    }
    ASSERT_NO_FATAL_FAILURE(expectStoredValues(*db, table));
}

// The same values written with the field writers through the dataset.
TEST_P(BackendOnDatabase, FieldWritersRoundTrip)
{
    createValueTable();
    // No row has a negative ID, so this opens an empty dataset that still knows the columns;
    // Append needs them to write by name.
    ASSERT_EQ(db->QueryOpen(QStringLiteral("SELECT * FROM %1 WHERE ID<0").arg(table)), QString());
    EXPECT_TRUE(db->Empty());
    int id = 0;
    for (const Values &v : kValues) {
        ASSERT_EQ(db->Append(), QString());
        db->sI(QStringLiteral("ID"), ++id);
        db->sS(QStringLiteral("S_TXT"), v.s);
        db->sI(QStringLiteral("I_NUM"), v.i);
        db->sB(QStringLiteral("B_FLAG"), v.b);
        db->sR(QStringLiteral("R_NUM"), v.r);
        db->sD(QStringLiteral("D_DAT"), v.d);
        db->sZ(QStringLiteral("Z_DAT"), v.z);
        db->sS(QStringLiteral("M_MEMO"), v.m);
        // A problem in one of the field writers shows up in ErrorText, so it is looked at before
        // Post does its own work.
        ASSERT_EQ(db->ErrorText(), QString());
        ASSERT_EQ(db->Post(), QString());
    }
    // Post only completes a row in the dataset; ApplyUpdates sends the rows to the database. The
    // check that follows opens a new query and so sees the table, not the buffer.
    ASSERT_EQ(db->ApplyUpdates(), QString());
    ASSERT_NO_FATAL_FAILURE(expectStoredValues(*db, table));
    // Editing a row and deleting another go through the same dataset.
    ASSERT_EQ(db->First(), QString());
    // The dataset is the one expectStoredValues opened, sorted by ID. The edit therefore changes
    // row 1, and the Next further down moves to row 2, which is deleted.
    ASSERT_EQ(db->Edit(), QString());
    db->sS(QStringLiteral("S_TXT"), QStringLiteral("neu"));
    db->sS(QStringLiteral("M_MEMO"), QString());   // empty text clears the field
    ASSERT_EQ(db->Post(), QString());
    ASSERT_EQ(db->Next(), QString());
    ASSERT_EQ(db->Delete(), QString());
    ASSERT_EQ(db->ApplyUpdates(), QString());
    EXPECT_EQ(count(), int(std::size(kValues)) - 1);
    // An empty text written with sS is expected as NULL in the table, not as a text of length
    // zero.
    EXPECT_EQ(count(QStringLiteral(" WHERE S_TXT='neu' AND M_MEMO IS NULL")), 1);
}

// A failed ApplyUpdates writes nothing, in a table the back-end created itself:
// the dataset's all-or-nothing needs a table with transactions (on MySQL InnoDB,
// which fCreateTableStatement asks for, not MyISAM).
TEST_P(BackendOnDatabase, FailedApplyUpdatesLeavesTheTableAsItWas)
{
    created << table;
    ASSERT_EQ(db->Execute(db->fCreateTableStatement(QStringLiteral("T=%1;IN=ID;S40=NAME;P=ID").arg(table))), QString());
    ASSERT_EQ(db->Execute(QStringLiteral("INSERT INTO %1 (ID,NAME) VALUES (1,'eins')").arg(table)), QString());
    ASSERT_EQ(db->Execute(QStringLiteral("INSERT INTO %1 (ID,NAME) VALUES (2,'zwei')").arg(table)), QString());
    ASSERT_EQ(db->QueryOpen(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(table)), QString());
    // The cursor stands on the first row after opening, so this changes ID 1. The change and the
    // new row 3 are both valid and are posted ahead of the bad row, so they would remain if the
    // updates were applied one by one.
    ASSERT_EQ(db->Edit(), QString());
    db->sS(QStringLiteral("NAME"), QStringLiteral("geändert"));
    ASSERT_EQ(db->Post(), QString());
    ASSERT_EQ(db->Append(), QString());
    db->sI(QStringLiteral("ID"), 3);
    db->sS(QStringLiteral("NAME"), QStringLiteral("drei"));
    ASSERT_EQ(db->Post(), QString());
    ASSERT_EQ(db->Append(), QString());
    // Post accepts the duplicate because the key is checked by the database; the conflict with row
    // 2 appears only in ApplyUpdates.
    db->sI(QStringLiteral("ID"), 2);   // the key of an existing row
    ASSERT_EQ(db->Post(), QString());
    EXPECT_NE(db->ApplyUpdates(), QString());
    // Drops the dataset with its unapplied rows, so the counts below come from the table alone.
    db->QueryClose();
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(count(QStringLiteral(" WHERE NAME='geändert' OR ID=3")), 0);
}

// The hostile corpus written with vS reads back unchanged, and the table holds exactly its rows.
TEST_P(BackendOnDatabase, HostileValuesStayData)
{
    const test::HostileCorpus corpus = test::loadHostileValues();
    // Without this stop, a corpus that could not be loaded would let the loops run over nothing
    // and the case pass.
    ASSERT_TRUE(corpus.error.isEmpty()) << corpus.error.toStdString();
    created << table;
    ASSERT_EQ(db->Execute(db->fCreateTableStatement(QStringLiteral("T=%1;IN=ID;M=TXT;P=ID").arg(table))), QString());
    int id = 0;
    for (const test::HostileValue &h : corpus.values) {
        SCOPED_TRACE(h.name.toStdString());
        // The value goes in with the last arg(). Were it inserted earlier, a value containing
        // something like %3 would be changed by the next arg() call.
        EXPECT_EQ(db->Execute(QStringLiteral("INSERT INTO %1 (ID,TXT) VALUES (%2,%3)").arg(table).arg(++id).arg(db->vS(h.value))),
                  QString());
    }
    // A value that broke out of its literal could fail, add rows or remove some; one row for each
    // value shows that it stayed text.
    EXPECT_EQ(count(), int(corpus.values.size()));
    ASSERT_EQ(db->QueryOpen(QStringLiteral("SELECT ID,TXT FROM %1 ORDER BY ID").arg(table)), QString());
    for (const test::HostileValue &h : corpus.values) {
        SCOPED_TRACE(h.name.toStdString());
        ASSERT_FALSE(db->Eof());
        const QString back = db->gS(QStringLiteral("TXT"), QString());
        // Compared with h.stored and not h.value, as the corpus gives the expected text
        // separately. The lengths are printed because differences in invisible characters do not
        // show in the message.
        EXPECT_EQ(back, h.stored) << "length " << back.size() << " vs " << h.stored.size();
        db->Next();
    }
    // vX cuts before escaping: the cut literal is still one literal.
    for (const test::HostileValue &h : corpus.values) {
        SCOPED_TRACE(h.name.toStdString());
        // Cutting ab'c to 3 characters gives ab' and then the literal 'ab'''. Cutting after the
        // quote was doubled would leave ab' with a lone quote that ends the literal too early. The
        // two-text arg() replaces both markers in one pass, so the value is not searched for
        // markers.
        EXPECT_EQ(db->Execute(QStringLiteral("UPDATE %1 SET TXT=%2 WHERE ID=1").arg(table, db->vX(h.value, 3))), QString());
    }
    EXPECT_EQ(count(), int(corpus.values.size()));
}

// The dialect's fragments inside real statements.
TEST_P(BackendOnDatabase, FragmentsRunOnTheServer)
{
    created << table;
    ASSERT_EQ(db->Execute(db->fCreateTableStatement(QStringLiteral("T=%1;IN=ID;S20=A;S20=B;B=F;I=N;P=ID").arg(table))),
              QString());
    ASSERT_EQ(db->Execute(QStringLiteral("INSERT INTO %1 (ID,A,B,F,N) VALUES (1,'ab','Cd',%2,NULL)").arg(table, db->vB(true))),
              QString());
    ASSERT_EQ(db->Execute(QStringLiteral("INSERT INTO %1 (ID,A,B,F,N) VALUES (2,'x','y',%2,5)").arg(table, db->vB(false))),
              QString());
    // A condition in the dialect of the back-end and the number of the two rows it must match.
    struct Case {
        QString where;
        int expected;
    };
    // Row 1 is ('ab', 'Cd', true, NULL) and row 2 is ('x', 'y', false, 5), so each condition with
    // an expected 1 fits exactly one of them: 'abCd' comes from row 1, 'x-y-x' from row 2. Empty
    // arguments of fConCat must add nothing, and the blanks around B must do no harm. The ID list
    // matches both rows.
    const Case cases[] = {
        {db->fUpperWithParam(QStringLiteral(" B ")) + QStringLiteral("='CD'"), 1},
        {db->fUpper() + QStringLiteral("(A)='AB'"), 1},
        {db->fIsNullWithParam(QStringLiteral("N")), 1},
        {db->fBooleanQuery(QStringLiteral("F")), 1},
        {db->fConCat(QStringLiteral("A"), QStringLiteral("B"), QString(), QString(), QString(), QString())
             + QStringLiteral("='abCd'"), 1},
        {db->fConCat(QStringLiteral("A"), QStringLiteral("'-'"), QStringLiteral("B"), QStringLiteral("'-'"),
                     QStringLiteral("A"), QString()) + QStringLiteral("='x-y-x'"), 1},
        {QStringLiteral("ID IN (") + db->fWhereIn(QStringLiteral("1,2"), 1000, QStringLiteral("ID")) + QLatin1Char(')'), 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where.toStdString());
        EXPECT_EQ(count(QStringLiteral(" WHERE ") + c.where), c.expected);
        EXPECT_EQ(db->ErrorText(), QString());
    }
    // The memo statement of the dialect writes the memo.
    const QString memo = QStringLiteral("x'y\\z").repeated(10);
    // The text has 5 characters repeated 10 times; left(20) keeps four whole repeats, which just
    // fill the 20 characters of column A. Quote and backslash both remain in it.
    ASSERT_EQ(db->Execute(db->fMemoUpdateStatement(QStringLiteral("A"), memo.left(20), table, QStringLiteral("ID"), 2)),
              QString());
    EXPECT_EQ(count(QStringLiteral(" WHERE A=") + db->vS(memo.left(20))), 1);
}

TEST_P(BackendOnDatabase, ErrorsAreLogLinesWithTheFunctionName)
{
    // `log` is destroyed at the end of the case, before the fixture's back-end. The back-end has
    // to notice that, which ApplicationObjectThatGoesAwayIsNotCalled checks.
    test::RecordingLog log;
    db->SetApp(&log);
    const QString prefix = db->className() + QLatin1Char('.');
    // `operation` is the function name expected in the message, which need not be the function
    // called: Truncate may report under the name of the call it uses inside.
    struct Case {
        QString operation;
        std::function<QString()> call;
        QString mustContain;
    };
    // Each call uses a table that does not exist, so the failure is certain on every database.
    const Case cases[] = {
        {QStringLiteral("Execute"), [&] { return db->Execute(QStringLiteral("UPDATE no_such_tbl_x SET A=1")); },
         QStringLiteral("bei SQL:UPDATE no_such_tbl_x SET A=1")},
        {QStringLiteral("QueryOpen"), [&] { return db->QueryOpen(QStringLiteral("SELECT * FROM no_such_tbl_x")); },
         QStringLiteral("bei SQL:SELECT * FROM no_such_tbl_x")},
        // Access and SQL Server empty the table with Execute, Oracle with ExecuteScript.
        {GetParam() == QLatin1String("ACCESS") || GetParam() == QLatin1String("MSSQL") ? QStringLiteral("Execute")
         : GetParam() == QLatin1String("ORACLE")                                      ? QStringLiteral("ExecuteScript")
                                                                                       : QStringLiteral("Truncate"),
         [&] { return db->Truncate(QStringLiteral("no_such_tbl_x")); },
         QStringLiteral("no_such_tbl_x")},
        {QStringLiteral("ExecuteScript"),
         [&] { return db->ExecuteScript(QStringLiteral("SELECT 1 FROM no_such_tbl_x; SELECT 2")); },
         QStringLiteral("no_such_tbl_x")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.operation.toStdString());
        // Emptied for each operation, so that the comparison below proves exactly one log line for
        // this call.
        log.errors.clear();
        const QString error = c.call();
        EXPECT_TRUE(error.startsWith(QLatin1String("APPLOG;"))) << error.toStdString();
        // The semicolons on both sides make the whole field match: ;X.Execute; is not found in
        // ;X.ExecuteScript;.
        EXPECT_TRUE(error.contains(QLatin1Char(';') + prefix + c.operation + QLatin1Char(';'))) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1Char(';') + db->unitName() + QLatin1Char(';'))) << error.toStdString();
        EXPECT_TRUE(error.contains(c.mustContain)) << error.toStdString();
        EXPECT_EQ(db->ErrorText(), error);
        // The returned text, ErrorText and the logged line must be the same, and an operation that
        // works through another one must not log twice.
        EXPECT_EQ(log.errors, QStringList{error});
    }
    // Success clears the error.
    EXPECT_EQ(db->QueryOpen(QStringLiteral("SELECT 1 AS X") + (GetParam() == QLatin1String("ORACLE") ? QStringLiteral(" FROM DUAL") : QString())), QString());
    EXPECT_EQ(db->ErrorText(), QString());
}

TEST_P(BackendOnDatabase, TruncateEmptiesTheTable)
{
    createValueTable();
    for (int id = 1; id <= 3; ++id)
        ASSERT_EQ(db->Execute(QStringLiteral("INSERT INTO %1 (ID) VALUES (%2)").arg(table).arg(id)), QString());
    ASSERT_EQ(count(), 3);
    EXPECT_EQ(db->Truncate(table), QString());
    EXPECT_EQ(count(), 0);
}

TEST_P(BackendOnDatabase, CursorAndLocate)
{
    createValueTable();
    // Gives the rows (1, N1, 10) to (4, N4, 40), so each value below identifies one row.
    for (int id = 1; id <= 4; ++id)
        ASSERT_EQ(db->Execute(QStringLiteral("INSERT INTO %1 (ID,S_TXT,I_NUM) VALUES (%2,%3,%4)")
                                  .arg(table).arg(id).arg(db->vS(QStringLiteral("N%1").arg(id))).arg(id * 10)),
                  QString());
    ASSERT_EQ(db->QueryOpen(QStringLiteral("SELECT ID,S_TXT,I_NUM FROM %1 ORDER BY ID").arg(table)), QString());
    EXPECT_EQ(db->RecordCount(), 4);
    EXPECT_TRUE(db->Bof());
    int rows = 0;
    while (!db->Eof()) {
        ++rows;
        db->Next();
    }
    EXPECT_EQ(rows, 4);
    // The loop has left the cursor behind the last row, yet row 3 is found: the search covers the
    // whole dataset and does not continue from the cursor. The same holds for N2 next, which lies
    // before row 3.
    EXPECT_TRUE(db->LocateI(QStringLiteral("I_NUM"), 30));
    EXPECT_TRUE(db->Located());
    EXPECT_EQ(db->gI(QStringLiteral("ID"), 0), 3);
    EXPECT_TRUE(db->LocateS(QStringLiteral("S_TXT"), QStringLiteral("N2")));
    EXPECT_EQ(db->gI(QStringLiteral("ID"), 0), 2);
    EXPECT_FALSE(db->LocateS(QStringLiteral("S_TXT"), QStringLiteral("n2")));   // case counts
    EXPECT_FALSE(db->Located());
    EXPECT_TRUE(db->LocateX(QStringLiteral("S_TXT"), QStringLiteral("N4")));
    // With several fields the names are separated by ; and each value follows a ~, so ~1~N1 means
    // ID 1 and S_TXT N1. A single field takes its value plain, as in the line above. All fields
    // must match: ~3~N3~31 fails on I_NUM alone.
    EXPECT_TRUE(db->LocateX(QStringLiteral("ID;S_TXT"), QStringLiteral("~1~N1")));
    EXPECT_TRUE(db->LocateX(QStringLiteral("ID;S_TXT;I_NUM"), QStringLiteral("~3~N3~30")));
    EXPECT_FALSE(db->LocateX(QStringLiteral("ID;S_TXT;I_NUM"), QStringLiteral("~3~N3~31")));
    EXPECT_FALSE(db->LocateX(QStringLiteral("ID;S_TXT;I_NUM;ID"), QStringLiteral("~1~A~2~B")));
    EXPECT_EQ(db->Last(), QString());
    EXPECT_EQ(db->gI(QStringLiteral("ID"), 0), 4);
    EXPECT_EQ(db->Prev(), QString());
    EXPECT_EQ(db->gI(QStringLiteral("ID"), 0), 3);
    EXPECT_EQ(db->QueryClose(), QString());
    EXPECT_EQ(db->RecordCount(), 0);
}

TEST_P(BackendOnDatabase, LinkedQueryWorksAndUnlinkReturnsToTheOwnQuery)
{
    createValueTable();
    ASSERT_EQ(db->Execute(QStringLiteral("INSERT INTO %1 (ID,S_TXT) VALUES (7,'linked')").arg(table)), QString());
    DbQuery mine;
    ASSERT_EQ(db->QueryOpen(QStringLiteral("SELECT ID FROM %1").arg(table)), QString());
    // Remembered to show that unlinking brings back the very same query object and not a new one.
    DbQuery *own = db->Query();
    EXPECT_EQ(db->QueryLink(&mine), QString());
    // While `mine` is linked, statements run in it and the readers take their values from it.
    // Unlinking closes it, but the object still belongs to the caller.
    EXPECT_EQ(db->QueryActivate(QStringLiteral("SELECT S_TXT FROM %1").arg(table)), QString());
    EXPECT_EQ(db->DataSet(), &mine);
    EXPECT_EQ(db->gS(QStringLiteral("S_TXT"), QString()), QStringLiteral("linked"));
    EXPECT_EQ(db->QueryUnLink(), QString());
    EXPECT_FALSE(mine.isActive());
    EXPECT_EQ(db->Query(), own);
    EXPECT_EQ(db->QueryOpen(QStringLiteral("SELECT ID FROM %1").arg(table)), QString());
    EXPECT_EQ(db->gI(QStringLiteral("ID"), 0), 7);
}

TEST_P(BackendOnDatabase, SchemaOperations)
{
    created << table;
    ASSERT_EQ(db->Execute(db->fCreateTableStatement(
                  QStringLiteral("T=%1;IN=ID;NS40=NAME;D=DAT;I=NUM;M=MEMO;P=ID").arg(table))),
              QString());
    db->TableInit();
    db->TableInit();   // a second read lists every table once
    // The list counts from 1 to TableCount(); 0 and TableCount() + 1 give an empty text. Names are
    // compared without regard to case, since a database may report them in another case than they
    // were written.
    int seen = 0;
    for (int i = 1; i <= db->TableCount(); ++i)
        seen += db->TableName(i).compare(table, Qt::CaseInsensitive) == 0;
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(db->TableName(0), QString());
    EXPECT_EQ(db->TableName(db->TableCount() + 1), QString());

    db->FieldInit(table);
    ASSERT_EQ(db->FieldCount(), 5);
    EXPECT_EQ(db->FieldName(2).toUpper(), QStringLiteral("NAME"));
    // Access and SQL Server report the length 0 for types that have none, the others leave it
    // empty: ~ID~I~0~ against ~ID~I~~.
    const bool ado = GetParam() == QLatin1String("ACCESS") || GetParam() == QLatin1String("MSSQL");
    const QString empty = ado ? QStringLiteral("0") : QString();
    EXPECT_EQ(db->FieldDef(1).toUpper(), QStringLiteral("~ID~I~%1~").arg(empty));
    EXPECT_EQ(db->FieldDef(2).toUpper(), QStringLiteral("~NAME~S~40~"));
    EXPECT_EQ(db->FieldDef(3).toUpper(), QStringLiteral("~DAT~D~%1~").arg(empty));
    EXPECT_EQ(db->FieldDef(5).toUpper(), QStringLiteral("~MEMO~M~%1~").arg(empty));
    EXPECT_EQ(db->FieldDef(6), QString());

    EXPECT_EQ(db->IndexCreate(QStringLiteral("~I~%1~%1_IX~NUM~").arg(table)), QString());   // before IndexInit: nothing
    db->IndexInit(table);
    // The primary key is the first entry. Only its start and its column are compared, which leaves
    // the name of the key open.
    ASSERT_GE(db->IndexCount(), 1);
    EXPECT_TRUE(db->IndexInfo(1).startsWith(QStringLiteral("~P~") + table + QLatin1Char('~'))) << db->IndexInfo(1).toStdString();
    EXPECT_TRUE(db->IndexInfo(1).toUpper().endsWith(QStringLiteral("~ID~")));
    EXPECT_EQ(db->IndexCount(), 1);   // nothing was created before IndexInit
    EXPECT_EQ(db->IndexCreate(QStringLiteral("~P~%1~%1_PK~ID~").arg(table)), QString());   // key exists: nothing
    const QString ix = table + QStringLiteral("_IX");
    EXPECT_EQ(db->IndexCreate(QStringLiteral("~I~%1~%2~NUM~").arg(table, ix)), QString());
    EXPECT_EQ(db->IndexCreate(QStringLiteral("~I~%1~%2~NUM~").arg(table, ix)), QString());   // known now: nothing

    // Discards the list and reads it again, so the entry checked next comes from the database and
    // not from what IndexCreate remembered.
    db->IndexFini();
    db->IndexInit(table);
    ASSERT_EQ(db->IndexCount(), 2);
    EXPECT_EQ(db->IndexInfo(2).toUpper(), QStringLiteral("~I~%1~%2~NUM~").arg(table, ix.toUpper()));
    // Asking for the same name as unique turns the index into a unique one.
    EXPECT_EQ(db->IndexCreate(QStringLiteral("~U~%1~%2~NUM~").arg(table, ix)), QString());
    db->IndexInit(table);
    // Still two entries: the unique index has replaced the plain one and does not stand beside it.
    ASSERT_EQ(db->IndexCount(), 2);
    EXPECT_EQ(db->IndexInfo(2).toUpper(), QStringLiteral("~U~%1~%2~NUM~").arg(table, ix.toUpper()));
    // A second index over two columns reports both.
    EXPECT_EQ(db->IndexCreate(QStringLiteral("~I~%1~%1_IX2~NAME,DAT~").arg(table)), QString());
    db->IndexInit(table);
    // Searches all entries, so the check does not depend on where the new index appears in the
    // list.
    bool two = false;
    for (int i = 1; i <= db->IndexCount(); ++i)
        two = two || db->IndexInfo(i).toUpper() == QStringLiteral("~I~%1~%1_IX2~NAME,DAT~").arg(table);
    EXPECT_TRUE(two);
    db->IndexFini();
    EXPECT_EQ(db->IndexCount(), 0);
    EXPECT_EQ(db->IndexCreate(QStringLiteral("~I~%1~%1_IX3~NUM~").arg(table)), QString());
    db->FieldFini();
    EXPECT_EQ(db->FieldCount(), 0);
}

// An index whose new kind cannot be built (duplicate values for a unique index)
// stays as it was, and the error comes back.
TEST_P(BackendOnDatabase, FailedKindChangeKeepsTheOldIndex)
{
    created << table;
    ASSERT_EQ(db->Execute(db->fCreateTableStatement(QStringLiteral("T=%1;IN=ID;S20=NAME;I=NUM;P=ID").arg(table))),
              QString());
    // All three rows get the same NAME, which a plain index allows and a unique one must refuse.
    for (int id = 1; id <= 3; ++id)
        ASSERT_EQ(db->Execute(QStringLiteral("INSERT INTO %1 (ID,NAME,NUM) VALUES (%2,'gleich',%2)").arg(table).arg(id)),
                  QString());
    const QString ix = table + QStringLiteral("_NX");
    db->IndexInit(table);
    ASSERT_EQ(db->IndexCreate(QStringLiteral("~I~%1~%2~NAME~").arg(table, ix)), QString());
    db->IndexInit(table);
    const QString plain = QStringLiteral("~I~%1~%2~NAME~").arg(table, ix).toUpper();
    // Reads the list as it is at the moment of the call, so IndexInit has to run first whenever
    // the index may have changed.
    auto listed = [&] {
        QStringList entries;
        for (int i = 1; i <= db->IndexCount(); ++i)
            entries << db->IndexInfo(i).toUpper();
        return entries;
    };
    ASSERT_TRUE(listed().contains(plain)) << listed().join(QLatin1Char(' ')).toStdString();

    const QString error = db->IndexCreate(QStringLiteral("~U~%1~%2~NAME~").arg(table, ix));
    EXPECT_TRUE(error.startsWith(QLatin1String("APPLOG;"))) << error.toStdString();
    EXPECT_TRUE(error.contains(db->className() + QStringLiteral(".IndexCreate;"))) << error.toStdString();
    EXPECT_EQ(db->ErrorText(), error);
    // The list is read anew after the failure; the old one could still show an index that the
    // database had already lost.
    db->IndexInit(table);
    EXPECT_TRUE(listed().contains(plain)) << listed().join(QLatin1Char(' ')).toStdString();
    // The index is still there and still plain: a second row with the same name is taken.
    EXPECT_EQ(db->Execute(QStringLiteral("INSERT INTO %1 (ID,NAME,NUM) VALUES (4,'gleich',4)").arg(table)), QString());
    // With the duplicates gone the change succeeds.
    ASSERT_EQ(db->Execute(QStringLiteral("UPDATE %1 SET NAME=%2").arg(table, db->fConCat(QStringLiteral("'n'"),
              db->fUpperWithParam(QStringLiteral("ID")), QString(), QString(), QString(), QString()))), QString());
    // NAME was set to 'n' followed by the ID, so the four rows now hold n1 to n4 and a unique
    // index can be built.
    EXPECT_EQ(db->IndexCreate(QStringLiteral("~U~%1~%2~NAME~").arg(table, ix)), QString());
    db->IndexInit(table);
    EXPECT_TRUE(listed().contains(QStringLiteral("~U~%1~%2~NAME~").arg(table, ix).toUpper()))
        << listed().join(QLatin1Char(' ')).toStdString();
}

TEST_P(BackendOnDatabase, ApplicationObjectThatGoesAwayIsNotCalled)
{
    // Created with new so that it can be deleted while the back-end still refers to it.
    auto *log = new test::RecordingLog;
    db->SetApp(log);
    db->Execute(QStringLiteral("UPDATE no_such_tbl_x SET A=1"));
    EXPECT_EQ(log->errors.size(), 1);
    delete log;
    EXPECT_EQ(db->App(), nullptr);
    // Without an application object the error is no longer logged, but the caller must still get
    // it.
    const QString error = db->Execute(QStringLiteral("UPDATE no_such_tbl_x SET A=1"));
    EXPECT_TRUE(error.startsWith(QLatin1String("APPLOG;")));
}

TEST_P(BackendOnDatabase, FiniAndInitAgain)
{
    EXPECT_TRUE(db->Connected());
    EXPECT_EQ(db->Version(), QStringLiteral("1"));
    EXPECT_EQ(db->DatabaseFini(), QString());
    EXPECT_FALSE(db->Connected());
    EXPECT_EQ(db->Query(), nullptr);
    // With no query left, a call has to answer with an error line that names the function.
    const QString error = db->First();
    EXPECT_TRUE(error.contains(QStringLiteral("Pointer nicht gesetzt."))) << error.toStdString();
    EXPECT_TRUE(error.contains(db->className() + QStringLiteral(".First;"))) << error.toStdString();
    // The same object connects again with the settings it was given in SetUp; DatabaseFini must
    // not lose them.
    EXPECT_EQ(db->DatabaseInit(), QString());
    EXPECT_TRUE(db->Connected());
}

// One date column written through every writer path holds one form: ORDER BY
// and comparisons with a date literal follow the dates, and every reader gets
// them back.  SQLite's file is also read by Python's own sqlite3 module.
TEST_P(BackendOnDatabase, DatesFromEveryWriterSortAndCompare)
{
    created << table;
    ASSERT_EQ(db->Execute(db->fCreateTableStatement(QStringLiteral("T=%1;IN=ID;S20=HOW;D=D_DAT;P=ID").arg(table))),
              QString());
    // `how` names the way the date is written and is stored with the row, so a failing check shows
    // which writer was at fault.
    struct Row {
        int id;
        const char *how;
        TDateTime date;
    };
    // IDs follow the position, so rows[id - 1] finds the source of a row read back. The dates are
    // deliberately not in ID order, otherwise ORDER BY D_DAT could not be told from the order of
    // insertion.
    const Row rows[] = {
        {1, "vD", dateOf(2023, 3, 15, 12, 0, 0)},
        {2, "sD", dateOf(2020, 6, 18, 12, 0, 0)},
        {3, "SqxDateToSQL", dateOf(2021, 5, 1, 8, 30, 0)},
        {4, "sZ", dateOf(2022, 1, 1)},
        {5, "vZ", dateOf(2019, 1, 1, 23, 59, 59)},
        {6, "sD edit", dateOf(2024, 2, 29, 6, 0, 1)},
    };
    auto insert = [&](const Row &r, const QString &literal) {
        return db->Execute(QStringLiteral("INSERT INTO %1 (ID,HOW,D_DAT) VALUES (%2,'%3',%4)")
                               .arg(table).arg(r.id).arg(QString::fromUtf8(r.how), literal));
    };
    ASSERT_EQ(insert(rows[0], db->vD(rows[0].date)), QString());
    ASSERT_EQ(insert(rows[2], SqxDateToSQL(settings.dbType, rows[2].date)), QString());
    ASSERT_EQ(insert(rows[4], db->vZ(DateTimeToTimestamp(rows[4].date))), QString());
    // Row 6 starts without a date and gets it later through Edit, which covers the update path
    // beside the two appended rows.
    ASSERT_EQ(insert(rows[5], QStringLiteral("NULL")), QString());
    ASSERT_EQ(db->QueryOpen(QStringLiteral("SELECT * FROM %1 WHERE ID<0").arg(table)), QString());
    ASSERT_EQ(db->Append(), QString());
    db->sI(QStringLiteral("ID"), rows[1].id);
    db->sS(QStringLiteral("HOW"), QString::fromUtf8(rows[1].how));
    db->sD(QStringLiteral("D_DAT"), rows[1].date);
    ASSERT_EQ(db->Post(), QString());
    ASSERT_EQ(db->Append(), QString());
    db->sI(QStringLiteral("ID"), rows[3].id);
    db->sS(QStringLiteral("HOW"), QString::fromUtf8(rows[3].how));
    db->sZ(QStringLiteral("D_DAT"), DateTimeToTimestamp(rows[3].date));
    ASSERT_EQ(db->Post(), QString());
    ASSERT_EQ(db->ApplyUpdates(), QString());
    ASSERT_EQ(db->ErrorText(), QString());
    ASSERT_EQ(db->QueryOpen(QStringLiteral("SELECT * FROM %1 WHERE ID=6").arg(table)), QString());
    ASSERT_EQ(db->Edit(), QString());
    db->sD(QStringLiteral("D_DAT"), rows[5].date);
    ASSERT_EQ(db->Post(), QString());
    ASSERT_EQ(db->ApplyUpdates(), QString());

    // Sorted by the column: 2019, 2020, 2021, 2022, 2023, 2024.
    ASSERT_EQ(db->QueryOpen(QStringLiteral("SELECT ID,HOW,D_DAT FROM %1 ORDER BY D_DAT").arg(table)), QString());
    QList<int> order;
    for (; !db->Eof(); db->Next()) {
        const int id = db->gI(QStringLiteral("ID"), 0);
        order << id;
        SCOPED_TRACE(db->gS(QStringLiteral("HOW"), QString()).toStdString());
        // Each row is read both as a number of days and as 14 digits, whichever writer stored it.
        EXPECT_NEAR(db->gD(QStringLiteral("D_DAT"), 0), rows[id - 1].date, 0.5 / 86400);
        EXPECT_EQ(db->gZ(QStringLiteral("D_DAT"), QString()), DateTimeToTimestamp(rows[id - 1].date));
    }
    EXPECT_EQ(order, (QList<int>{5, 2, 3, 4, 1, 6}));
    // Rows 3, 4, 1 and 6 lie after the start of 2021. The next limit is one second after row 2, so
    // rows 5 and 2 match only if seconds are compared correctly.
    EXPECT_EQ(count(QStringLiteral(" WHERE D_DAT > ") + db->vD(dateOf(2021, 1, 1))), 4);
    EXPECT_EQ(count(QStringLiteral(" WHERE D_DAT < ") + db->vD(dateOf(2020, 6, 18, 12, 0, 1))), 2);
    EXPECT_EQ(count(QStringLiteral(" WHERE D_DAT = ") + db->vD(rows[1].date)), 1);

    if (settings.name != QLatin1String("SQLITE"))
        return;
    // Closes the back-end's connection before another program opens the file.
    db->DatabaseFini();
    // Prints ID, storage type and value of each row, then the number of dates after the start of
    // 2021. The comparison with a bare number works only if the column holds integers and not
    // texts.
    const QString script = QStringLiteral(
        "import sqlite3, sys\n"
        "c = sqlite3.connect(sys.argv[1])\n"
        "for r in c.execute('SELECT ID, typeof(D_DAT), D_DAT FROM %1 ORDER BY D_DAT'): print(r[0], r[1], r[2])\n"
        "print(c.execute(\"SELECT COUNT(*) FROM %1 WHERE D_DAT > 20210101000000\").fetchone()[0])\n").arg(table);
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, settings.databaseFile});
    // All checks through the back-end have passed or failed by now; a missing python3 only leaves
    // out the reading from outside.
    if (!python.waitForStarted(10000))
        GTEST_SKIP() << "python3 is not installed: the file was not read back by Python's sqlite3";
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()),
              QStringLiteral("5 integer 20190101235959\n2 integer 20200618120000\n3 integer 20210501083000\n"
                             "4 integer 20220101000000\n1 integer 20230315120000\n6 integer 20240229060001\n4\n"));
}

// A NULL is "not stored" on every back-end: each reader gives the caller's default.
TEST_P(BackendOnDatabase, NullReadsAsTheCallersDefault)
{
    createValueTable();
    ASSERT_EQ(db->Execute(QStringLiteral("INSERT INTO %1 (ID) VALUES (1)").arg(table)), QString());
    ASSERT_EQ(db->QueryOpen(QStringLiteral("SELECT * FROM %1").arg(table)), QString());
    EXPECT_EQ(db->gI(QStringLiteral("I_NUM"), 42), 42);
    // Flag and integer columns are also read with readers of another type, because the conversion
    // must not turn a NULL into 0 or false before the default is applied.
    EXPECT_EQ(db->gI(QStringLiteral("B_FLAG"), -7), -7);
    EXPECT_DOUBLE_EQ(db->gR(QStringLiteral("R_NUM"), 2.5), 2.5);
    EXPECT_DOUBLE_EQ(db->gR(QStringLiteral("I_NUM"), -1.25), -1.25);
    EXPECT_TRUE(db->gB(QStringLiteral("B_FLAG"), true));
    EXPECT_FALSE(db->gB(QStringLiteral("I_NUM"), false));
    EXPECT_DOUBLE_EQ(db->gD(QStringLiteral("D_DAT"), 12.5), 12.5);
    EXPECT_EQ(db->gS(QStringLiteral("S_TXT"), QStringLiteral("leer")), QStringLiteral("leer"));
    // The timestamp reader is the exception: for a NULL it gives the empty text and not the
    // caller's "x".
    EXPECT_EQ(db->gZ(QStringLiteral("Z_DAT"), QStringLiteral("x")), QString());
    EXPECT_EQ(db->ErrorText(), QString());
}

// An unset date is written as NULL now; SQLite files written before hold the
// integer 0 for it, and that still reads as no date (day 0, the empty
// timestamp), beside the NULLs written since.
TEST_P(BackendOnDatabase, UnsetDateStoredAsZeroBeforeStillReadsAsNoDate)
{
    if (settings.name != QLatin1String("SQLITE"))
        GTEST_SKIP() << "only SQLite files hold such dates";
    createValueTable();
    ASSERT_EQ(db->Execute(QStringLiteral("INSERT INTO %1 (ID, D_DAT) VALUES (1, 0)").arg(table)), QString());
    // vD(0) gives NULL as its literal, so row 2 shows the present form beside the stored 0 of row
    // 1.
    ASSERT_EQ(db->Execute(QStringLiteral("INSERT INTO %1 (ID, D_DAT) VALUES (2, %2)").arg(table, db->vD(0))), QString());
    ASSERT_EQ(db->QueryOpen(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(table)), QString());
    // The default 12.5 tells the two forms apart: the stored 0 is a value and comes back as 0.0,
    // while the NULL in row 2 gives 12.5. As a timestamp both are empty.
    EXPECT_DOUBLE_EQ(db->gD(QStringLiteral("D_DAT"), 12.5), 0.0) << "the stored 0";
    EXPECT_EQ(db->gZ(QStringLiteral("D_DAT"), QStringLiteral("x")), QString());
    db->Next();
    EXPECT_DOUBLE_EQ(db->gD(QStringLiteral("D_DAT"), 12.5), 12.5) << "NULL: the caller's default";
    EXPECT_EQ(db->gZ(QStringLiteral("D_DAT"), QStringLiteral("x")), QString());
    EXPECT_EQ(db->ErrorText(), QString());
}

// Runs every case once for each known database name; names without settings are reported as
// skipped by SetUp.
INSTANTIATE_TEST_SUITE_P(Databases, BackendOnDatabase,
                         ::testing::ValuesIn(test::allDatabaseNames()), test::DatabaseNamePrinter());

} // namespace
