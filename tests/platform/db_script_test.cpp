#include "platform/db_connection.h"
#include "platform/db_error.h"
#include "platform/db_query.h"
#include "platform/db_script.h"
#include "tests/common/test_databases.h"

#include <gtest/gtest.h>

using namespace qz;

namespace {

TEST(DbScript, SplitsStatementsAndKeepsBlocksWhole)
{
    struct Case {
        const char *script;
        QStringList expected;
        bool backslashEscapes = false;   // MySQL reads a backslash in a literal as an escape
    };
    const Case cases[] = {
        {"UPDATE T SET A=1;Commit;", {"UPDATE T SET A=1", "Commit"}},
        {"COMMIT", {"COMMIT"}},
        {"INSERT INTO T VALUES ('a;b');;  ", {"INSERT INTO T VALUES ('a;b')"}},
        {"INSERT INTO T VALUES ('it''s; here')", {"INSERT INTO T VALUES ('it''s; here')"}},
        {"-- a; comment\nSELECT 1", {"-- a; comment\nSELECT 1"}},
        {"/* a; 'b */ SELECT 1; SELECT 2", {"/* a; 'b */ SELECT 1", "SELECT 2"}},
        {"SELECT 1 /* open; to the end", {"SELECT 1 /* open; to the end"}},
        {"DECLARE memo CLOB:='x;y'; memo2 CLOB:='z'; BEGIN UPDATE T SET M=memo || memo2 WHERE ID=1; END;",
         {"DECLARE memo CLOB:='x;y'; memo2 CLOB:='z'; BEGIN UPDATE T SET M=memo || memo2 WHERE ID=1; END;"}},
        {"BEGIN IF 1=1 THEN NULL; END IF; END; SELECT 2 FROM DUAL",
         {"BEGIN IF 1=1 THEN NULL; END IF; END;", "SELECT 2 FROM DUAL"}},
        {"TRUNCATE TABLE T;", {"TRUNCATE TABLE T"}},
        {"INSERT INTO T VALUES ('a\\';b');SELECT 1", {"INSERT INTO T VALUES ('a\\';b')", "SELECT 1"}, true},
        {"INSERT INTO T VALUES (\"x\\\";y\");SELECT 1", {"INSERT INTO T VALUES (\"x\\\";y\")", "SELECT 1"}, true},
        {"INSERT INTO T VALUES ('a\\\\');SELECT 1", {"INSERT INTO T VALUES ('a\\\\')", "SELECT 1"}, true},
        {"SELECT 'a\\';SELECT 2", {"SELECT 'a\\'", "SELECT 2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(DbScript::splitStatements(QString::fromUtf8(c.script), c.backslashEscapes), c.expected);
    }
}

TEST(DbScript, RunsEveryStatementAndStopsAtTheFirstFailure)
{
    DbConnection c;
    c.setDatabase(test::newSqliteFile());
    c.connect();
    DbScript script;
    script.setConnection(&c);
    script.setSql(QStringLiteral("CREATE TABLE S (X INTEGER); INSERT INTO S VALUES (1); INSERT INTO S VALUES (2);"));
    script.execute();
    script.setSql(QStringLiteral("INSERT INTO S VALUES (3); INSERT INTO NOPE VALUES (4); INSERT INTO S VALUES (5)"));
    EXPECT_THROW(script.execute(), DbError);
    DbQuery q;
    q.setConnection(&c);
    q.setSql(QStringLiteral("SELECT COUNT(*) AS N FROM S"));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("N"))->asInteger(), 3);
}

} // namespace
