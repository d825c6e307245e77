// SPDX-License-Identifier: MIT
// The ADO family's own paths (statements on the connection, metadata from the
// table object, index statements) and the Oracle family's (a fresh query per
// QueryOpen, statements committed through the script runner), run offline on
// a SQLite connection handed to them with ConnectionLink.
#include "platform/db_connection.h"
#include "platform/db_error.h"
#include "platform/db_query.h"
#include "platform/db_table.h"
#include "tests/database/backend_fixture.h"

#include <gtest/gtest.h>

using namespace qz;

namespace {

std::unique_ptr<DbConnection> sqliteConnection(const QString &file)
{
    auto c = std::make_unique<DbConnection>();
    c->setDriverName(QStringLiteral("QSQLITE"));
    c->setDatabase(file);
    c->connect();
    return c;
}

TEST(AdoFamilyOnALinkedConnection, MetadataComesFromTheTableObject)
{
    const QString file = test::newSqliteFile();
    auto conn = sqliteConnection(file);
    for (TSQY *raw : {static_cast<TSQY *>(new TSQY_ADOMDB), static_cast<TSQY *>(new TSQY_ADOMDF)}) {
        std::unique_ptr<TSQY> db(raw);
        SCOPED_TRACE(db->DbType().toStdString());
        ASSERT_EQ(db->ConnectionLink(conn.get()), QString());
        db->Execute(QStringLiteral("DROP TABLE IF EXISTS ADO_T"));
        ASSERT_EQ(db->Execute(QStringLiteral("CREATE TABLE ADO_T (ID INTEGER NOT NULL, NAME VARCHAR(40), DAT DATETIME, "
                                             "BETRAG DOUBLE, MEMO LONGTEXT, PRIMARY KEY (ID))")),
                  QString());
        ASSERT_EQ(db->Execute(QStringLiteral("CREATE UNIQUE INDEX ADO_UX ON ADO_T (NAME)")), QString());
        db->IndexCreate(QStringLiteral("~I~ADO_T~ADO_IX~DAT~"));   // no column list yet: nothing
        db->FieldInit(QStringLiteral("ADO_T"));
        ASSERT_EQ(db->FieldCount(), 5);
        EXPECT_EQ(db->FieldDef(1), QStringLiteral("~ID~I~0~"));
        EXPECT_EQ(db->FieldDef(2), QStringLiteral("~NAME~S~40~"));
        EXPECT_EQ(db->FieldDef(3), QStringLiteral("~DAT~D~0~"));
        EXPECT_EQ(db->FieldDef(4), QStringLiteral("~BETRAG~R~0~"));
        EXPECT_EQ(db->FieldDef(5), QStringLiteral("~MEMO~M~0~"));
        ASSERT_NE(db->Field(QStringLiteral("NAME")), nullptr);
        EXPECT_EQ(db->Field(QStringLiteral("NAME"))->fieldName(), QStringLiteral("NAME"));

        db->IndexInit(QStringLiteral("ADO_T"));
        ASSERT_EQ(db->IndexCount(), 2);
        EXPECT_EQ(db->IndexInfo(1), QStringLiteral("~P~ADO_T~~ID~"));
        EXPECT_EQ(db->IndexInfo(2), QStringLiteral("~U~ADO_T~ADO_UX~NAME~"));
        EXPECT_EQ(db->IndexText(2), QStringLiteral("CREATE UNIQUE INDEX [ADO_UX] ON [ADO_T] (NAME)"));
        EXPECT_EQ(db->IndexCreate(QStringLiteral("~U~ADO_T~ADO_UX~NAME~")), QString());   // exists
        EXPECT_EQ(db->IndexCreate(QStringLiteral("~I~ADO_T~ADO_IX~DAT~")), QString());
        db->IndexFini();
        EXPECT_EQ(db->FieldCount(), 0);   // IndexFini drops the column list too
        db->IndexInit(QStringLiteral("ADO_T"));
        EXPECT_EQ(db->IndexCount(), 3);

        db->TableInit();
        db->TableInit();
        if (db->DbType() == QLatin1String("ADOMDB")) {
            EXPECT_EQ(db->TableCount(), 1);
            EXPECT_EQ(db->TableName(1), QStringLiteral("ADO_T"));
        } else {   // SQL Server's schema catalogue (SCHEMA_NAME()) is not there on SQLite
            EXPECT_EQ(db->TableCount(), 0);
            EXPECT_TRUE(db->ErrorText().contains(QStringLiteral(";TSQY_ADOMDF.TableInit;"))) << db->ErrorText().toStdString();
        }
        // Truncate: Access deletes, SQL Server truncates (which SQLite does not know).
        const QString truncated = db->Truncate(QStringLiteral("ADO_T"));
        if (db->DbType() == QLatin1String("ADOMDB"))
            EXPECT_EQ(truncated, QString());
        else
            EXPECT_TRUE(truncated.contains(QStringLiteral(";TSQY_ADOMDF.Execute;"))) << truncated.toStdString();
        // The Boolean reader takes the field's Boolean value.
        ASSERT_EQ(db->QueryOpen(QStringLiteral("SELECT 1 AS T, 0 AS F, NULL AS N")), QString());
        EXPECT_TRUE(db->gB(QStringLiteral("T"), false));
        EXPECT_FALSE(db->gB(QStringLiteral("F"), true));
        EXPECT_TRUE(db->gB(QStringLiteral("N"), true));
        EXPECT_EQ(db->gS(QStringLiteral("NOPE"), QStringLiteral("d")), QStringLiteral("d"));
        EXPECT_TRUE(db->ErrorText().endsWith(QStringLiteral("nicht gefunden;"))) << db->ErrorText().toStdString();
        EXPECT_EQ(db->ConnectionUnLink(), QString());
        conn->connect();
    }
}

// A NULL is "not stored" in the ADO and Oracle families too: every reader gives
// the caller's default.
TEST(AdoFamilyOnALinkedConnection, NullReadsAsTheCallersDefault)
{
    auto conn = sqliteConnection(test::newSqliteFile());
    conn->execute(QStringLiteral("CREATE TABLE NUL_T (ID INTEGER, I INTEGER, R DOUBLE, B TINYINT, D DATETIME, S VARCHAR(10))"));
    conn->execute(QStringLiteral("INSERT INTO NUL_T (ID) VALUES (1)"));
    for (TSQY *raw : {static_cast<TSQY *>(new TSQY_ADOMDB), static_cast<TSQY *>(new TSQY_ADOMDF),
                      static_cast<TSQY *>(new TSQY_OracleUDAC)}) {
        std::unique_ptr<TSQY> db(raw);
        SCOPED_TRACE(db->DbType().toStdString());
        ASSERT_EQ(db->ConnectionLink(conn.get()), QString());
        ASSERT_EQ(db->QueryOpen(QStringLiteral("SELECT * FROM NUL_T")), QString());
        EXPECT_EQ(db->gI(QStringLiteral("I"), 42), 42);
        EXPECT_DOUBLE_EQ(db->gR(QStringLiteral("R"), 2.5), 2.5);
        EXPECT_TRUE(db->gB(QStringLiteral("B"), true));
        EXPECT_FALSE(db->gB(QStringLiteral("B"), false));
        EXPECT_DOUBLE_EQ(db->gD(QStringLiteral("D"), 12.5), 12.5);
        EXPECT_EQ(db->gS(QStringLiteral("S"), QStringLiteral("leer")), QStringLiteral("leer"));
        EXPECT_EQ(db->ErrorText(), QString());
        db->QueryClose();
    }
}

// An ODBC connection to a database that is not SQL Server (the SQLite ODBC
// driver stands in for Access's): the Access back-end lists the secondary
// indexes from the ODBC catalogue, so IndexCreate knows them and leaves them be.
std::unique_ptr<DbConnection> odbcConnection(const QString &file, QString *skip)
{
    // The name libsqliteodbc registers with unixODBC, or its library on Debian's path.
    for (const QString &driver : {QStringLiteral("SQLite3"), QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so")}) {
        auto c = std::make_unique<DbConnection>();
        c->setDriverName(QStringLiteral("QODBC"));
        c->setDatabase(QStringLiteral("DRIVER={%1};Database=%2;").arg(driver, file));
        try {
            c->connect();
            return c;
        } catch (const DbError &e) {
            *skip = QStringLiteral("the SQLite ODBC driver (libsqliteodbc, scripts/install-deps.sh) cannot be loaded: ")
                    + e.message();
        }
    }
    return nullptr;
}

TEST(AdoFamilyOnAnOdbcSource, AccessIndexesComeFromTheOdbcCatalogue)
{
    const QString file = test::newSqliteFile();
    {
        auto setup = sqliteConnection(file);
        setup->execute(QStringLiteral("CREATE TABLE ODBC_T (ID INTEGER NOT NULL, NAME VARCHAR(40), NUM INTEGER, "
                                      "PRIMARY KEY (ID))"));
        setup->execute(QStringLiteral("CREATE UNIQUE INDEX ODBC_UX ON ODBC_T (NAME)"));
        setup->execute(QStringLiteral("CREATE INDEX ODBC_IX ON ODBC_T (NUM, NAME)"));
    }
    QString skip;
    auto conn = odbcConnection(file, &skip);
    if (!conn)
        GTEST_SKIP() << skip.toStdString();
    TSQY_ADOMDB db;
    ASSERT_EQ(db.ConnectionLink(conn.get()), QString());
    db.IndexInit(QStringLiteral("ODBC_T"));
    EXPECT_EQ(db.ErrorText(), QString());
    QStringList entries;
    for (int i = 1; i <= db.IndexCount(); ++i)
        entries << db.IndexInfo(i);
    EXPECT_TRUE(entries.contains(QStringLiteral("~U~ODBC_T~ODBC_UX~NAME~"))) << entries.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(entries.contains(QStringLiteral("~I~ODBC_T~ODBC_IX~NUM,NAME~"))) << entries.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(db.IndexText(1).startsWith(QStringLiteral("CREATE "))) << db.IndexText(1).toStdString();
    // Known indexes are not created again: no statement runs, so none can fail.
    EXPECT_EQ(db.IndexCreate(QStringLiteral("~U~ODBC_T~ODBC_UX~NAME~")), QString());
    EXPECT_EQ(db.IndexCreate(QStringLiteral("~I~ODBC_T~ODBC_IX~NUM,NAME~")), QString());
    // A new one is.
    EXPECT_EQ(db.IndexCreate(QStringLiteral("~I~ODBC_T~ODBC_IX2~NUM~")), QString());
    db.IndexInit(QStringLiteral("ODBC_T"));
    entries.clear();
    for (int i = 1; i <= db.IndexCount(); ++i)
        entries << db.IndexInfo(i);
    EXPECT_TRUE(entries.contains(QStringLiteral("~I~ODBC_T~ODBC_IX2~NUM~"))) << entries.join(QLatin1Char(' ')).toStdString();
}

// A catalogue that cannot be read is an error of IndexInit, and IndexCreate then
// creates nothing (it would take every existing index for missing).
TEST(AdoFamilyOnAnOdbcSource, FailedIndexCatalogueIsReported)
{
    const QString file = test::newSqliteFile();
    {
        auto setup = sqliteConnection(file);
        setup->execute(QStringLiteral("CREATE TABLE ODBC_F (ID INTEGER NOT NULL, NAME VARCHAR(40), PRIMARY KEY (ID))"));
        setup->execute(QStringLiteral("CREATE INDEX ODBC_FX ON ODBC_F (NAME)"));
    }
    QString skip;
    auto conn = odbcConnection(file, &skip);
    if (!conn)
        GTEST_SKIP() << skip.toStdString();
    DbTable table;
    table.setConnection(conn.get());
    table.setTableName(QStringLiteral("ODBC_F"));
    table.open();
    EXPECT_EQ(table.indexError(), QString());
    ASSERT_EQ(table.indexDefs().size(), 2);
    EXPECT_TRUE(table.indexDefs().at(0).primary);
    EXPECT_EQ(table.indexDefs().at(1).name, QStringLiteral("ODBC_FX"));

    TSQY_ADOMDB db;
    ASSERT_EQ(db.ConnectionLink(conn.get()), QString());
    db.FieldInit(QStringLiteral("ODBC_F"));
    ASSERT_EQ(db.FieldCount(), 2);
    // The session goes away under the open table objects: the catalogue cannot be read.
    conn->database().close();
    table.readIndexes();
    EXPECT_FALSE(table.indexError().isEmpty());
    EXPECT_TRUE(table.indexDefs().isEmpty());
    db.IndexInit(QStringLiteral("ODBC_F"));
    EXPECT_TRUE(db.ErrorText().contains(QStringLiteral(";TSQY_ADOMDB.IndexInit;"))) << db.ErrorText().toStdString();
    EXPECT_EQ(db.IndexCount(), 0);
    EXPECT_EQ(db.IndexCreate(QStringLiteral("~I~ODBC_F~ODBC_FX~NAME~")), QString());   // no list: nothing runs
}

TEST(OracleFamilyOnALinkedConnection, FreshQueriesAndCommittedStatements)
{
    const QString file = test::newSqliteFile();
    auto conn = sqliteConnection(file);
    conn->execute(QStringLiteral("CREATE TABLE ORA_T (ID INTEGER, FLAG CHAR(1))"));
    TSQY_OracleUDAC db;
    ASSERT_EQ(db.ConnectionLink(conn.get()), QString());
    ASSERT_EQ(db.QueryOpen(QStringLiteral("SELECT 1 AS A")), QString());
    const QPointer<DbQuery> first = db.DataSet();
    ASSERT_EQ(db.QueryOpen(QStringLiteral("SELECT 2 AS A")), QString());
    EXPECT_TRUE(first.isNull());   // every QueryOpen gets a query of its own; the last one is freed
    EXPECT_EQ(db.gI(QStringLiteral("A"), 0), 2);
    EXPECT_FALSE(db.Modified());
    EXPECT_EQ(db.QueryClose(), QString());
    EXPECT_EQ(db.DataSet(), nullptr);
    EXPECT_TRUE(db.Modified());   // no query: the guard's answer

    // Execute runs the statement and its commit as one script.
    conn->execute(QStringLiteral("BEGIN"));
    EXPECT_EQ(db.Execute(QStringLiteral("INSERT INTO ORA_T VALUES (1, '1')")), QString());
    auto other = sqliteConnection(file);   // sees only committed rows
    DbQuery q;
    q.setConnection(other.get());
    q.setSql(QStringLiteral("SELECT COUNT(*) AS N FROM ORA_T"));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("N"))->asInteger(), 1);
    // Without an open transaction the commit itself fails and says so.
    const QString error = db.Execute(QStringLiteral("INSERT INTO ORA_T VALUES (2, '0')"));
    EXPECT_TRUE(error.contains(QStringLiteral(";TSQY_OracleUDAC.Execute;")));
    EXPECT_TRUE(error.contains(QStringLiteral(" bei SQL:INSERT INTO ORA_T VALUES (2, '0');Commit;"))) << error.toStdString();

    // Booleans are 1 / 0.
    ASSERT_EQ(db.QueryOpen(QStringLiteral("SELECT ID, FLAG FROM ORA_T WHERE ID=1")), QString());
    EXPECT_TRUE(db.gB(QStringLiteral("FLAG"), false));
    EXPECT_TRUE(db.bGetFieldValue(db.DataSet()->findField(QStringLiteral("FLAG"))));
    ASSERT_EQ(db.Edit(), QString());
    db.sB(QStringLiteral("FLAG"), false);
    EXPECT_EQ(db.DataSet()->findField(QStringLiteral("FLAG"))->value(), QVariant(0));
    db.sS(QStringLiteral("FLAG"), QStringLiteral("a\\nb"));   // "\n" typed as two characters becomes a line break
    EXPECT_EQ(db.gS(QStringLiteral("FLAG"), QString()), QStringLiteral("a\r\nb"));
    // Truncate is a script "TRUNCATE TABLE t;" (which SQLite does not know), reported as such.
    const QString truncated = db.Truncate(QStringLiteral("ORA_T"));
    EXPECT_TRUE(truncated.contains(QStringLiteral(";TSQY_OracleUDAC.ExecuteScript;"))) << truncated.toStdString();
    EXPECT_TRUE(truncated.contains(QStringLiteral("bei SQL:TRUNCATE TABLE ORA_T;"))) << truncated.toStdString();
    EXPECT_EQ(db.ConnectionUnLink(), QString());
}

// IndexCreate drops an index that changes its kind the back-end's own way: on
// Oracle through the script runner, which needs no working query (QueryClose
// frees it).  SQLite's DROP INDEX reads as Oracle's.
// TableInit reads the schema's own catalogue: on the SQLite stand-in a view
// USER_TABLES names two of three tables, and only those two are listed.  A
// catalogue that cannot be read is an error with the operation's name.
TEST(OracleFamilyOnALinkedConnection, TableInitListsTheUsersOwnTables)
{
    auto conn = sqliteConnection(test::newSqliteFile());
    conn->execute(QStringLiteral("CREATE TABLE EIGENE_A (X INTEGER)"));
    conn->execute(QStringLiteral("CREATE TABLE EIGENE_B (X INTEGER)"));
    conn->execute(QStringLiteral("CREATE TABLE FREMDE (X INTEGER)"));
    TSQY_OracleUDAC oracle;
    ASSERT_EQ(oracle.ConnectionLink(conn.get()), QString());
    oracle.TableInit();
    EXPECT_TRUE(oracle.ErrorText().contains(QStringLiteral(";TSQY_OracleUDAC.TableInit;"))) << oracle.ErrorText().toStdString();
    EXPECT_TRUE(oracle.ErrorText().contains(QStringLiteral("USER_TABLES"))) << oracle.ErrorText().toStdString();
    EXPECT_EQ(oracle.TableCount(), 0);
    conn->execute(QStringLiteral("CREATE VIEW USER_TABLES AS SELECT name AS TABLE_NAME FROM sqlite_master "
                                 "WHERE type='table' AND name LIKE 'EIGENE%' UNION ALL SELECT 'BIN$x==$0'"));
    oracle.TableInit();
    EXPECT_EQ(oracle.ErrorText(), QString());
    ASSERT_EQ(oracle.TableCount(), 2);
    EXPECT_EQ(oracle.TableName(1), QStringLiteral("EIGENE_A"));
    EXPECT_EQ(oracle.TableName(2), QStringLiteral("EIGENE_B"));

    TSQY_ADOMDF mssql;   // SQLite knows no SCHEMA_NAME(): the error is reported, not an empty list
    ASSERT_EQ(mssql.ConnectionLink(conn.get()), QString());
    mssql.TableInit();
    EXPECT_TRUE(mssql.ErrorText().contains(QStringLiteral(";TSQY_ADOMDF.TableInit;"))) << mssql.ErrorText().toStdString();
    EXPECT_EQ(mssql.TableCount(), 0);
}

TEST(OracleFamilyOnALinkedConnection, IndexKindChangeDropsAfterQueryClose)
{
    struct SeededOracle : TSQY_OracleUDAC {
        void seed(const QString &entry)
        {
            m_SLIndex = QStringList{entry};
            m_bIndexRead = true;
        }
    };
    auto conn = sqliteConnection(test::newSqliteFile());
    conn->execute(QStringLiteral("CREATE TABLE T (A INTEGER)"));
    conn->execute(QStringLiteral("CREATE INDEX IX ON T (A)"));
    SeededOracle db;
    ASSERT_EQ(db.ConnectionLink(conn.get()), QString());
    ASSERT_EQ(db.QueryOpen(QStringLiteral("SELECT 1 AS X")), QString());
    db.QueryClose();
    db.seed(QStringLiteral("~I~T~IX~A~"));
    // SQLite finds no transaction for Oracle's "Commit;" after each statement; what counts is the catalogue.
    db.IndexCreate(QStringLiteral("~U~T~IX~A~"));
    ASSERT_EQ(db.QueryOpen(QStringLiteral("SELECT \"unique\" AS U FROM pragma_index_list('T') WHERE name='IX'")), QString());
    EXPECT_EQ(db.gI(QStringLiteral("U"), -1), 1);
}

} // namespace
