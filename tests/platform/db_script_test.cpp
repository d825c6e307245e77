// SPDX-License-Identifier: MIT

#include "platform/db_connection.h"
#include "platform/db_error.h"
#include "platform/db_query.h"
#include "platform/db_script.h"
#include "tests/common/test_databases.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace qz;

namespace {

// The statements as DbScriptReader reads them from the UTF-8 bytes: once
// through, then again after a rewind() in the middle and one at the end, which
// must give the same.
QStringList readStatements(const QByteArray &utf8, DbScript::Dialect dialect)
{
    // The bytes stay valid for as long as the reader needs them. Where a caller passes a const
    // char*, the temporary QByteArray made from it lives until the call is over, after the reader
    // has gone.
    DbScriptReader reader(utf8, dialect);
    QStringList statements;
    QString statement;
    // One statement is read and then taken back, so the loop below has to start from the first
    // statement again. For "SELECT 1;SELECT 2" a rewind() that did not go back would leave only
    // "SELECT 2" in the list, and the caller's comparison would fail. An empty script gives false
    // here and needs no rewind.
    if (reader.next(&statement))
        reader.rewind();
    // The loop relies on next() returning false once the script is used up. The one string is
    // overwritten in each round, and the list keeps its own value of it.
    while (reader.next(&statement))
        statements.append(statement);
    // This rewind starts from a reader that has already reported its end, unlike the one above,
    // which starts from a reader that has just delivered a statement. The end state must be
    // cleared as well as the position.
    reader.rewind();
    QStringList again;
    while (reader.next(&statement))
        again.append(statement);
    // EXPECT_EQ is needed because the ASSERT_ macros return without a value and do not compile in
    // a function that returns a list. A mismatch is reported together with the SCOPED_TRACE label
    // that the calling test has set.
    EXPECT_EQ(again, statements) << "after rewind()";
    // The caller compares this first full pass with its expected list. Since the second pass was
    // compared with the first, both passes are held to the same result.
    return statements;
}

// Each row goes through the splitter for decoded text and through the reader for bytes, and both
// must give the same list. The rows also fix what is dropped: the separating ";", the blanks
// around a statement and empty statements. "INSERT INTO T VALUES ('a;b');;  " therefore gives one
// entry, not two or three.
TEST(DbScript, SplitsStatementsAndKeepsBlocksWhole)
{
    struct Case {
        const char *script;
        // Statements in script order. Comments stay in the text, in front of or inside their
        // statement. An Oracle block keeps the ";" after its END, while a plain Oracle statement
        // loses it: "BEGIN ... END; SELECT 2 FROM DUAL" gives "BEGIN ... END;" and "SELECT 2 FROM
        // DUAL".
        QStringList expected;
        // Rows that name no dialect run as Generic, where the backslash is an ordinary character.
        // In "SELECT 'a\';SELECT 2" the quote after the backslash then closes the literal and the
        // ";" splits. In MySQL the same quote is escaped, so the literal 'a\';b' runs on to the
        // last quote and its ";" does not split. A doubled backslash escapes itself, so 'a\\' is
        // closed again.
        DbScript::Dialect dialect = DbScript::Dialect::Generic;   // MySQL reads a backslash in a literal as an escape
    };
    constexpr auto Oracle = DbScript::Dialect::Oracle;
    constexpr auto MySql = DbScript::Dialect::MySql;
    // In the DECLARE row the ";" after 'x;y' and the one after 'z' come before BEGIN, yet neither
    // may split: an Oracle block starts at DECLARE, not at BEGIN. In the IF row the first END
    // belongs to "END IF" and must not close the block; only the second one does, and SELECT 2
    // starts a new statement.
    const Case cases[] = {
        {"UPDATE T SET A=1;Commit;", {"UPDATE T SET A=1", "Commit"}},
        {"COMMIT", {"COMMIT"}},
        {"INSERT INTO T VALUES ('a;b');;  ", {"INSERT INTO T VALUES ('a;b')"}},
        {"INSERT INTO T VALUES ('it''s; here')", {"INSERT INTO T VALUES ('it''s; here')"}},
        {"-- a; comment\nSELECT 1", {"-- a; comment\nSELECT 1"}},
        {"/* a; 'b */ SELECT 1; SELECT 2", {"/* a; 'b */ SELECT 1", "SELECT 2"}},
        {"SELECT 1 /* open; to the end", {"SELECT 1 /* open; to the end"}},
        {"DECLARE memo CLOB:='x;y'; memo2 CLOB:='z'; BEGIN UPDATE T SET M=memo || memo2 WHERE ID=1; END;",
         {"DECLARE memo CLOB:='x;y'; memo2 CLOB:='z'; BEGIN UPDATE T SET M=memo || memo2 WHERE ID=1; END;"}, Oracle},
        {"BEGIN IF 1=1 THEN NULL; END IF; END; SELECT 2 FROM DUAL",
         {"BEGIN IF 1=1 THEN NULL; END IF; END;", "SELECT 2 FROM DUAL"}, Oracle},
        {"TRUNCATE TABLE T;", {"TRUNCATE TABLE T"}},
        {"INSERT INTO T VALUES ('a\\';b');SELECT 1", {"INSERT INTO T VALUES ('a\\';b')", "SELECT 1"}, MySql},
        {"INSERT INTO T VALUES (\"x\\\";y\");SELECT 1", {"INSERT INTO T VALUES (\"x\\\";y\")", "SELECT 1"}, MySql},
        {"INSERT INTO T VALUES ('a\\\\');SELECT 1", {"INSERT INTO T VALUES ('a\\\\')", "SELECT 1"}, MySql},
        {"SELECT 'a\\';SELECT 2", {"SELECT 'a\\'", "SELECT 2"}},
        // Quoted identifiers of each dialect may hold ";" and quotes.
        {"SELECT [a;b] FROM T; SELECT 2", {"SELECT [a;b] FROM T", "SELECT 2"}},
        {"SELECT [it's;x] FROM T; SELECT 2", {"SELECT [it's;x] FROM T", "SELECT 2"}},
        {"SELECT [a;b] FROM T; SELECT 2", {"SELECT [a;b] FROM T", "SELECT 2"}, DbScript::Dialect::Sqlite},
        {"SELECT `a;b` FROM T; SELECT 2", {"SELECT `a;b` FROM T", "SELECT 2"}, MySql},
        {"SELECT \"a;b\" FROM T; SELECT 2", {"SELECT \"a;b\" FROM T", "SELECT 2"}, Oracle},
        // A comment open at the end stays with its statement.
        {"SELECT 1; SELECT 2 /* open; rest", {"SELECT 1", "SELECT 2 /* open; rest"}},
        {"SELECT 1; SELECT 2 /* open; rest", {"SELECT 1", "SELECT 2 /* open; rest"}, MySql},
        {"SELECT 1; /* open; rest", {"SELECT 1", "/* open; rest"}, Oracle},
    };
    for (const Case &c : cases) {
        // The rows have no name, so the script itself tells which one failed.
        SCOPED_TRACE(c.script);
        EXPECT_EQ(DbScript::splitStatements(QString::fromUtf8(c.script), c.dialect), c.expected);
        // The const char* turns into a QByteArray up to its terminating zero, so a row cannot hold
        // a zero byte.
        EXPECT_EQ(readStatements(c.script, c.dialect), c.expected);
    }
}

// Stored code stays one statement up to the END that closes its body, in each
// dialect; plain statements around it, and ";" in strings and comments, split as usual.
TEST(DbScript, KeepsStoredCodeWholeInEveryDialect)
{
    using D = DbScript::Dialect;
    struct Case {
        // Label for a failed row, as many of the scripts here run over several lines.
        const char *name;
        // The dialect decides what a leading BEGIN means. For SQLite and MySQL "BEGIN; ..." is a
        // statement of its own that starts a transaction, and the statements after it split one by
        // one. Inside a CREATE TRIGGER or CREATE PROCEDURE the same word opens a body that holds
        // its ";" together.
        D dialect;
        // The column rows use BEGIN and END where they are no keywords of a block. In "SET begin =
        // 1, "end" = 2 WHERE end > 0;" nothing may be opened or closed, or the trigger would end
        // too early or swallow the SELECT after it. In "SET end = CASE WHEN begin THEN 1 END;
        // END;" the first end is a column, the next closes the CASE and only the last closes the
        // trigger.
        const char *script;
        // The ";" after the closing END is dropped for SQLite, MySQL and Generic and kept for
        // Oracle units. Nothing is added: function G, which ends with "END" and a "/" line, is
        // expected without a ";". "CREATE TYPE TP AS OBJECT (...)" has no body and loses its ";"
        // like a plain statement, while "CREATE TYPE BODY" keeps it.
        QStringList expected;
    };
    // DELIMITER lines steer the split and are not part of any statement. After "DELIMITER //" the
    // ";" behind SELECT 1 no longer splits, the "//" inside the literal '//;' does not either, and
    // "END//" ends the procedure. After "DELIMITER ;" the usual rule is back. The comment "# end;
    // here" follows the ";" of CALL Q(), so it belongs to the next statement, SELECT 2.
    const Case cases[] = {
        // SQLite: a trigger runs to the END of its BEGIN ... END; BEGIN alone is a transaction.
        {"sqlite trigger", D::Sqlite,
         "CREATE TABLE A (X INTEGER);\n"
         "CREATE TRIGGER TA AFTER INSERT ON A BEGIN\n"
         "  INSERT INTO L VALUES ('x;y'); -- a; comment\n"
         "  UPDATE C SET N = CASE WHEN N > 0 THEN N + 1 ELSE 1 END; /* ; */\n"
         "END;\n"
         "INSERT INTO A VALUES (1);",
         {"CREATE TABLE A (X INTEGER)",
          "CREATE TRIGGER TA AFTER INSERT ON A BEGIN\n  INSERT INTO L VALUES ('x;y'); -- a; comment\n"
          "  UPDATE C SET N = CASE WHEN N > 0 THEN N + 1 ELSE 1 END; /* ; */\nEND",
          "INSERT INTO A VALUES (1)"}},
        {"sqlite temp trigger if not exists", D::Sqlite,
         "create temp trigger if not exists T2 before delete on A begin select raise(abort, 'nein;'); end; select 1",
         {"create temp trigger if not exists T2 before delete on A begin select raise(abort, 'nein;'); end", "select 1"}},
        // BEGIN and END as column names inside a trigger end nothing and open nothing.
        {"sqlite trigger with columns begin and end", D::Sqlite,
         "CREATE TRIGGER TB AFTER INSERT ON A BEGIN UPDATE B SET begin = 1, \"end\" = 2 WHERE end > 0; "
         "UPDATE B SET end = CASE WHEN begin THEN 1 END; END; SELECT begin, end FROM B; SELECT 3",
         {"CREATE TRIGGER TB AFTER INSERT ON A BEGIN UPDATE B SET begin = 1, \"end\" = 2 WHERE end > 0; "
          "UPDATE B SET end = CASE WHEN begin THEN 1 END; END",
          "SELECT begin, end FROM B", "SELECT 3"}},
        {"sqlite trigger named in brackets", D::Sqlite,
         "CREATE TRIGGER [t;1] AFTER INSERT ON [a;b] BEGIN INSERT INTO [l;x] VALUES (';'); END; SELECT 1",
         {"CREATE TRIGGER [t;1] AFTER INSERT ON [a;b] BEGIN INSERT INTO [l;x] VALUES (';'); END", "SELECT 1"}},
        {"sqlite transaction", D::Sqlite, "BEGIN; INSERT INTO A VALUES (2); COMMIT;",
         {"BEGIN", "INSERT INTO A VALUES (2)", "COMMIT"}},
        {"sqlite begin transaction", D::Sqlite, "BEGIN TRANSACTION; DELETE FROM A; END;",
         {"BEGIN TRANSACTION", "DELETE FROM A", "END"}},
        // MySQL: bodies of BEGIN ... END with IF, WHILE, REPEAT, LOOP and CASE inside.
        {"mysql procedure", D::MySql,
         "DROP PROCEDURE IF EXISTS P;\n"
         "CREATE DEFINER=`qz`@`%` PROCEDURE P(IN n INT)\n"
         "BEGIN\n"
         "  DECLARE i INT DEFAULT 0;\n"
         "  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; END;\n"
         "  IF n > 0 THEN SET i = 1; END IF;\n"
         "  WHILE i < n DO SET i = i + 1; END WHILE;\n"
         "  REPEAT SET i = i - 1; UNTIL i <= 0 END REPEAT;\n"
         "  l: LOOP LEAVE l; END LOOP l;\n"
         "  CASE n WHEN 1 THEN SELECT 'a\\';b'; ELSE SELECT 2; END CASE;\n"
         "END;\n"
         "CALL P(3);",
         {"DROP PROCEDURE IF EXISTS P",
          "CREATE DEFINER=`qz`@`%` PROCEDURE P(IN n INT)\nBEGIN\n  DECLARE i INT DEFAULT 0;\n"
          "  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; END;\n  IF n > 0 THEN SET i = 1; END IF;\n"
          "  WHILE i < n DO SET i = i + 1; END WHILE;\n  REPEAT SET i = i - 1; UNTIL i <= 0 END REPEAT;\n"
          "  l: LOOP LEAVE l; END LOOP l;\n  CASE n WHEN 1 THEN SELECT 'a\\';b'; ELSE SELECT 2; END CASE;\nEND",
          "CALL P(3)"}},
        {"mysql trigger with one statement", D::MySql,
         "CREATE TRIGGER T1 BEFORE INSERT ON A FOR EACH ROW SET NEW.X = NEW.X + 1; INSERT INTO A VALUES (1)",
         {"CREATE TRIGGER T1 BEFORE INSERT ON A FOR EACH ROW SET NEW.X = NEW.X + 1", "INSERT INTO A VALUES (1)"}},
        {"mysql function", D::MySql,
         "CREATE OR REPLACE FUNCTION F(x INT) RETURNS INT DETERMINISTIC BEGIN RETURN IF(x > 0, x, 0); END; SELECT F(1)",
         {"CREATE OR REPLACE FUNCTION F(x INT) RETURNS INT DETERMINISTIC BEGIN RETURN IF(x > 0, x, 0); END",
          "SELECT F(1)"}},
        {"mysql delimiter lines", D::MySql,
         "DELIMITER //\n"
         "CREATE PROCEDURE Q() BEGIN SELECT 1; SELECT '//;'; END//\n"
         "# a; comment\n"
         "DELIMITER ;\n"
         "CALL Q(); # end; here\n"
         "SELECT 2;",
         {"CREATE PROCEDURE Q() BEGIN SELECT 1; SELECT '//;'; END", "# a; comment\nCALL Q()", "# end; here\nSELECT 2"}},
        {"mysql delimiter $$", D::MySql, "delimiter $$\nCREATE TRIGGER T3 AFTER DELETE ON A FOR EACH ROW BEGIN DELETE FROM L; END$$\ndelimiter ;\nSELECT 1",
         {"CREATE TRIGGER T3 AFTER DELETE ON A FOR EACH ROW BEGIN DELETE FROM L; END", "SELECT 1"}},
        {"mysql trigger with columns begin and end", D::MySql,
         "CREATE TRIGGER TB BEFORE INSERT ON A FOR EACH ROW BEGIN SET NEW.begin = 1; SET NEW.end = NEW.begin; END; "
         "SELECT 1; SELECT 2",
         {"CREATE TRIGGER TB BEFORE INSERT ON A FOR EACH ROW BEGIN SET NEW.begin = 1; SET NEW.end = NEW.begin; END",
          "SELECT 1", "SELECT 2"}},
        {"mysql transaction", D::MySql, "BEGIN; UPDATE A SET X=1; COMMIT", {"BEGIN", "UPDATE A SET X=1", "COMMIT"}},
        // Oracle: units keep the ";" after their END; a "/" line ends a statement.
        {"oracle procedure", D::Oracle,
         "CREATE OR REPLACE PROCEDURE P (n IN NUMBER) IS\n  i NUMBER:=0; s VARCHAR2(10):='a;b';\n"
         "BEGIN\n  IF n > 0 THEN i:=1; END IF;\n  FOR r IN 1..n LOOP i:=i + r; END LOOP;\n"
         "  CASE WHEN i > 1 THEN NULL; ELSE i:=2; END CASE;\nEND P;\nSELECT 1 FROM DUAL;",
         {"CREATE OR REPLACE PROCEDURE P (n IN NUMBER) IS\n  i NUMBER:=0; s VARCHAR2(10):='a;b';\n"
          "BEGIN\n  IF n > 0 THEN i:=1; END IF;\n  FOR r IN 1..n LOOP i:=i + r; END LOOP;\n"
          "  CASE WHEN i > 1 THEN NULL; ELSE i:=2; END CASE;\nEND P;",
          "SELECT 1 FROM DUAL"}},
        {"oracle function and slash", D::Oracle,
         "CREATE FUNCTION F RETURN NUMBER AS BEGIN RETURN 1; END;\n/\nCREATE EDITIONABLE FUNCTION G RETURN NUMBER IS\n"
         "BEGIN RETURN 2; END\n/\nUPDATE T SET A=1",
         {"CREATE FUNCTION F RETURN NUMBER AS BEGIN RETURN 1; END;",
          "CREATE EDITIONABLE FUNCTION G RETURN NUMBER IS\nBEGIN RETURN 2; END", "UPDATE T SET A=1"}},
        {"oracle trigger", D::Oracle,
         "CREATE OR REPLACE TRIGGER TR BEFORE INSERT ON T FOR EACH ROW DECLARE v NUMBER; BEGIN :NEW.A:=1; END;\n"
         "INSERT INTO T (A) VALUES (0)",
         {"CREATE OR REPLACE TRIGGER TR BEFORE INSERT ON T FOR EACH ROW DECLARE v NUMBER; BEGIN :NEW.A:=1; END;",
          "INSERT INTO T (A) VALUES (0)"}},
        {"oracle package", D::Oracle,
         "CREATE OR REPLACE PACKAGE PK AS\n  PROCEDURE A;\n  FUNCTION B (x NUMBER) RETURN NUMBER;\nEND PK;\n"
         "CREATE OR REPLACE PACKAGE BODY PK AS\n  g NUMBER;\n  PROCEDURE H;\n"
         "  PROCEDURE A IS BEGIN NULL; END A;\n"
         "  FUNCTION B (x NUMBER) RETURN NUMBER IS\n    y NUMBER;\n  BEGIN y:=x; RETURN y; END B;\n"
         "  PROCEDURE H AS BEGIN BEGIN NULL; END; END;\n"
         "BEGIN\n  g:=0;\nEND PK;\n"
         "COMMIT;",
         {"CREATE OR REPLACE PACKAGE PK AS\n  PROCEDURE A;\n  FUNCTION B (x NUMBER) RETURN NUMBER;\nEND PK;",
          "CREATE OR REPLACE PACKAGE BODY PK AS\n  g NUMBER;\n  PROCEDURE H;\n"
          "  PROCEDURE A IS BEGIN NULL; END A;\n"
          "  FUNCTION B (x NUMBER) RETURN NUMBER IS\n    y NUMBER;\n  BEGIN y:=x; RETURN y; END B;\n"
          "  PROCEDURE H AS BEGIN BEGIN NULL; END; END;\nBEGIN\n  g:=0;\nEND PK;",
          "COMMIT"}},
        {"oracle package body without initialisation", D::Oracle,
         "CREATE PACKAGE BODY PK AS PROCEDURE A IS BEGIN NULL; END; END;UPDATE T SET A=2;",
         {"CREATE PACKAGE BODY PK AS PROCEDURE A IS BEGIN NULL; END; END;", "UPDATE T SET A=2"}},
        {"oracle type", D::Oracle, "CREATE TYPE TP AS OBJECT (A NUMBER);\nCREATE TYPE BODY TP AS MEMBER FUNCTION F RETURN NUMBER IS BEGIN RETURN 1; END; END;",
         {"CREATE TYPE TP AS OBJECT (A NUMBER)",
          "CREATE TYPE BODY TP AS MEMBER FUNCTION F RETURN NUMBER IS BEGIN RETURN 1; END; END;"}},
        {"oracle plain statements", D::Oracle, "CREATE TABLE T (A NUMBER); CREATE INDEX I ON T (A);",
         {"CREATE TABLE T (A NUMBER)", "CREATE INDEX I ON T (A)"}},
        // SQL Server: BEGIN ... END bodies, BEGIN TRAN is no block, a "GO" line ends a batch.
        {"sql server procedure", D::Generic,
         "CREATE OR ALTER PROCEDURE P AS\nBEGIN\n  SET NOCOUNT ON;\n  BEGIN TRAN;\n  BEGIN TRY UPDATE T SET A=';'; END TRY\n"
         "  BEGIN CATCH ROLLBACK; END CATCH;\n  COMMIT;\nEND;\nEXEC P;",
         {"CREATE OR ALTER PROCEDURE P AS\nBEGIN\n  SET NOCOUNT ON;\n  BEGIN TRAN;\n  BEGIN TRY UPDATE T SET A=';'; END TRY\n"
          "  BEGIN CATCH ROLLBACK; END CATCH;\n  COMMIT;\nEND",
          "EXEC P"}},
        {"sql server procedure with columns begin and end", D::Generic,
         "CREATE PROCEDURE P AS BEGIN UPDATE T SET [begin] = 1, [end;x] = 2; UPDATE T SET T.end = 3; END; EXEC P",
         {"CREATE PROCEDURE P AS BEGIN UPDATE T SET [begin] = 1, [end;x] = 2; UPDATE T SET T.end = 3; END", "EXEC P"}},
        {"sql server go", D::Generic, "CREATE TRIGGER TR ON T AFTER INSERT AS UPDATE C SET N=N+1; UPDATE D SET N=0\nGO\nSELECT 1",
         {"CREATE TRIGGER TR ON T AFTER INSERT AS UPDATE C SET N=N+1; UPDATE D SET N=0", "SELECT 1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both checks are EXPECT, so a wrong row does not keep the later rows from running, and
        // one failure shows whether the text path, the byte path or both went wrong.
        EXPECT_EQ(DbScript::splitStatements(QString::fromUtf8(c.script), c.dialect), c.expected);
        EXPECT_EQ(readStatements(c.script, c.dialect), c.expected);
    }
}

// Read from its UTF-8 bytes a script splits as its decoded text: letters and
// blanks beyond ASCII are letters and blanks, a word beyond ASCII may be a
// keyword in capitals ("begın" is BEGIN), a byte-order mark is dropped only at
// the start of the script, and bytes that are no UTF-8 stand for U+FFFD.
TEST(DbScript, ReadsAUtf8ScriptAsItsDecodedText)
{
    using D = DbScript::Dialect;
    struct Case {
        const char *name;
        D dialect;
        // Kept as bytes because some rows are no valid UTF-8. A hex escape takes in as many hex
        // digits as follow it, so the literal is broken before a digit: "\xC2\xA0" "1" is a
        // no-break space and a 1, whereas "\xA01" would be read as one escape.
        QByteArray script;
        QStringList expected;
    };
    // The first row starts with one mark and has two more after its first ";". The leading one
    // vanishes, and the other two stay in front of the second statement, so a mark within the
    // script is not trimmed away as a blank would be.
    const QString mark(QChar(0xFEFF));
    // Each byte that fits no valid sequence gives one U+FFFD of its own. The cut-off sequence E2
    // 82 gives two, and ED A0 80 C0 AF gives five. In 'a\xFF;b' the bad byte must not disturb the
    // literal, whose ";" still does not split.
    const QString replacement(QChar(0xFFFD));
    // The last row sets its delimiter to the byte FF, which decodes to U+FFFD. The delimiter is
    // compared as decoded text, so FF, the proper encoding EF BF BD and the byte FE each end a
    // statement, giving SELECT 1, 2 and 3. The "DELIMITER ;" line then restores the ";" for SELECT
    // 4.
    const Case cases[] = {
        {"byte-order marks", D::Sqlite, "\xEF\xBB\xBFSELECT 1;\xEF\xBB\xBF\xEF\xBB\xBFSELECT 'Grüße; x';",
         {"SELECT 1", mark + mark + QStringLiteral("SELECT 'Grüße; x'")}},
        {"keyword beyond ascii", D::Generic, "BEG\xC4\xB1N SELECT 1; END; SELECT 2",
         {QStringLiteral("BEGıN SELECT 1; END"), "SELECT 2"}},
        {"letters beyond ascii", D::Sqlite,
         "CREATE TRIGGER Tä AFTER INSERT ON Straße BEGIN SELECT 'x;y'; END;\nSELECT '😀;' AS 😀x; SELECT 2",
         {QStringLiteral("CREATE TRIGGER Tä AFTER INSERT ON Straße BEGIN SELECT 'x;y'; END"),
          QStringLiteral("SELECT '😀;' AS 😀x"), "SELECT 2"}},
        {"blanks beyond ascii", D::Generic, "SELECT\xC2\xA0" "1;\xC2\xA0SELECT 1\n\xE3\x80\x80GO\xE3\x80\x80\nSELECT 2",
         {QStringLiteral("SELECT\u00A0" "1"), "SELECT 1", "SELECT 2"}},
        {"oracle slash after a blank beyond ascii", D::Oracle, "BEGIN NULL; END;\n\xC2\xA0/\nSELECT 1 FROM DUAL",
         {"BEGIN NULL; END;", "SELECT 1 FROM DUAL"}},
        {"bytes that are no utf-8", D::MySql, "SELECT 'a\xFF;b';SELECT \xE2\x82;SELECT \xED\xA0\x80\xC0\xAF",
         {QStringLiteral("SELECT 'a") + replacement + QStringLiteral(";b'"), QStringLiteral("SELECT ") + replacement + replacement,
          QStringLiteral("SELECT ") + replacement.repeated(5)}},
        {"delimiter beyond ascii", D::MySql,
         "-- vorher\nDELIMITER \xC2\xA7\xC2\xA7\nCREATE PROCEDURE p() BEGIN SELECT '\xC3\xA4'; END\xC2\xA7\xC2\xA7\n"
         "DELIMITER ;\nSELECT 1;",
         {QStringLiteral("-- vorher\nCREATE PROCEDURE p() BEGIN SELECT 'ä'; END"), "SELECT 1"}},
        {"delimiter of a byte that is no utf-8", D::MySql,
         "DELIMITER \xFF\nSELECT 1\xFFSELECT 2\xEF\xBF\xBDSELECT 3\xFE\nDELIMITER ;\nSELECT 4;",
         {"SELECT 1", "SELECT 2", "SELECT 3", "SELECT 4"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // QString::fromUtf8 does the decoding here and sets the measure: the reader, given the raw
        // bytes, must arrive at the same characters and the same splits.
        EXPECT_EQ(DbScript::splitStatements(QString::fromUtf8(c.script), c.dialect), c.expected);
        EXPECT_EQ(readStatements(c.script, c.dialect), c.expected);
    }
}

// For SQLite the statement ends are those that SQLite itself sees: a ";" ends a
// statement exactly where sqlite3_complete calls the text since the last end complete.
TEST(DbScript, SqliteStatementEndsAreThoseOfSqlite3Complete)
{
    // No expected results stand beside these scripts, since SQLite computes them in the loop
    // below. A new row needs only its text.
    const char *scripts[] = {
        "CREATE TABLE A (X INTEGER);\nCREATE TRIGGER TA AFTER INSERT ON A BEGIN\n  INSERT INTO L VALUES ('x;y'); -- a; c\n"
        "  UPDATE C SET N = CASE WHEN N > 0 THEN N + 1 ELSE 1 END; /* ; */\nEND;\nINSERT INTO A VALUES (1);",
        "create temp trigger if not exists T2 before delete on A begin select raise(abort, 'nein;'); end; select 1",
        "BEGIN; INSERT INTO A VALUES (2); COMMIT;",
        "BEGIN TRANSACTION; DELETE FROM A; END;",
        "CREATE TRIGGER TB AFTER INSERT ON A BEGIN UPDATE B SET begin = 1, \"end\" = 2 WHERE end > 0; "
        "UPDATE B SET end = CASE WHEN begin THEN 1 END; END; SELECT begin, end FROM B; SELECT 3",
        "CREATE TRIGGER [t;1] AFTER INSERT ON [a;b] BEGIN INSERT INTO [l;x] VALUES (';'); END; SELECT 1",
        "SELECT [a;b], `c;d`, \"e;f\", 'g;''h' FROM T; SELECT 2 -- x;\n; SELECT 3 /* ; */;",
        "CREATE TRIGGER T4 AFTER UPDATE ON A BEGIN SELECT 1; END ; SELECT 5;;",
        "EXPLAIN CREATE TRIGGER T5 AFTER UPDATE ON A BEGIN SELECT 1;END;SELECT 6",
        "SELECT 1; SELECT 2 /* open; rest",
    };
    for (const char *text : scripts) {
        SCOPED_TRACE(text);
        const QString script = QString::fromUtf8(text);
        // Positions of the ending ";" as indexes into the QString. For "BEGIN; INSERT INTO A
        // VALUES (2); COMMIT;" they are 5, 31 and 39.
        QList<int> expected;
        // Index of the first character after the last end found. sqlite3_complete keeps nothing
        // between calls, so it gets the whole text from here each time.
        int start = 0;
        for (int i = 0; i < script.size(); ++i) {
            if (script.at(i) != QLatin1Char(';'))
                continue;
            if (sqlite3_complete(script.mid(start, i - start + 1).toUtf8().constData())) {
                expected.append(i);
                start = i + 1;
            }
        }
        // Unlike splitStatements, statementEnds also reports the end of an empty statement: after
        // "SELECT 5;" the second ";" stands alone, SQLite calls it complete, and its position is
        // expected too.
        EXPECT_EQ(DbScript::statementEnds(script, DbScript::Dialect::Sqlite), expected);
    }
}

// Two scripts run on one connection. The first leaves the rows 1 and 2. The second adds 3, fails
// on the table NOPE and must not get as far as 5.
TEST(DbScript, RunsEveryStatementAndStopsAtTheFirstFailure)
{
    // Declared before the script and the query, which are given its address, so it is destroyed
    // after both of them.
    DbConnection c;
    c.setDatabase(test::newSqliteFile());
    c.connect();
    DbScript script;
    script.setConnection(&c);
    script.setSql(QStringLiteral("CREATE TABLE S (X INTEGER); INSERT INTO S VALUES (1); INSERT INTO S VALUES (2);"));
    script.execute();
    // The new text must replace the old one. If the first script ran again, its CREATE TABLE would
    // fail because S exists already, and row 3 would never be added.
    script.setSql(QStringLiteral("INSERT INTO S VALUES (3); INSERT INTO NOPE VALUES (4); INSERT INTO S VALUES (5)"));
    // The failure has to reach the caller as a DbError; any other exception type fails the test as
    // well.
    EXPECT_THROW(script.execute(), DbError);
    DbQuery q;
    q.setConnection(&c);
    // The alias N gives the count a column name that fieldByName can look up.
    q.setSql(QStringLiteral("SELECT COUNT(*) AS N FROM S"));
    // COUNT(*) without GROUP BY yields exactly one row, even for an empty table, so there is a
    // value to read right after open().
    q.open();
    // Three rows are 1, 2 and 3. A count of 2 would mean that the failure also undid the statement
    // before it, and 4 that the script went on to insert 5.
    EXPECT_EQ(q.fieldByName(QStringLiteral("N"))->asInteger(), 3);
}

} // namespace

// Which statements a database commits on its own, and which control a
// transaction themselves: one row per statement and dialect.
TEST(DbScriptTransactionEffect, StatementsThatCommitOrControlTheTransaction)
{
    using D = qz::DbScript::Dialect;
    using E = qz::DbScript::TransactionEffect;
    const struct {
        D dialect;
        const char *statement;
        // The first word alone does not settle the effect. "ROLLBACK" ends the transaction, while
        // "ROLLBACK TO SAVEPOINT s" leaves it open and gives None. A bare "BEGIN" controls the
        // transaction, while "BEGIN NOT ATOMIC ..." or an Oracle "BEGIN ... END;" is a code block.
        // CREATE TABLE commits in MySQL and Oracle, but not with TEMPORARY in MySQL, and gives
        // None for SQLite and Generic.
        E effect;
    } cases[] = {
        {D::MySql, "CREATE TABLE t (a INT)", E::CommitsImplicitly},
        {D::MySql, "  -- new table\n/* first */ create table t (a INT)", E::CommitsImplicitly},
        {D::MySql, "CREATE TEMPORARY TABLE t (a INT)", E::None},
        {D::MySql, "DROP TEMPORARY TABLE t", E::None},
        {D::MySql, "DROP TABLE t", E::CommitsImplicitly},
        {D::MySql, "ALTER TABLE t ADD b INT", E::CommitsImplicitly},
        {D::MySql, "RENAME TABLE t TO u", E::CommitsImplicitly},
        {D::MySql, "TRUNCATE TABLE t", E::CommitsImplicitly},
        {D::MySql, "LOCK TABLES t WRITE", E::CommitsImplicitly},
        {D::MySql, "/*!40101 ALTER TABLE t DISABLE KEYS */", E::CommitsImplicitly},
        {D::MySql, "/*!40101 SET NAMES utf8mb4 */", E::None},
        {D::MySql, "INSERT INTO t VALUES ('CREATE TABLE x')", E::None},
        {D::MySql, "UPDATE t SET a = 1", E::None},
        {D::MySql, "SET autocommit = 1", E::ControlsTransaction},
        {D::MySql, "SET @@session.autocommit=0", E::ControlsTransaction},
        {D::MySql, "SET @x = 1", E::None},
        {D::MySql, "START TRANSACTION", E::ControlsTransaction},
        {D::MySql, "BEGIN", E::ControlsTransaction},
        {D::MySql, "BEGIN NOT ATOMIC SELECT 1; END", E::None},
        {D::MySql, "COMMIT", E::ControlsTransaction},
        {D::MySql, "ROLLBACK TO SAVEPOINT s", E::None},
        {D::MySql, "ROLLBACK", E::ControlsTransaction},
        {D::Oracle, "CREATE TABLE t (a INT)", E::CommitsImplicitly},
        {D::Oracle, "COMMENT ON TABLE t IS 'x'", E::CommitsImplicitly},
        {D::Oracle, "BEGIN UPDATE t SET a = 1; END;", E::None},
        {D::Oracle, "INSERT INTO t VALUES (1)", E::None},
        {D::Sqlite, "CREATE TABLE t (a INT)", E::None},
        {D::Sqlite, "DROP TABLE t", E::None},
        {D::Sqlite, "BEGIN IMMEDIATE", E::ControlsTransaction},
        {D::Sqlite, "END TRANSACTION", E::ControlsTransaction},
        {D::Sqlite, "commit", E::ControlsTransaction},
        {D::Generic, "CREATE TABLE t (a INT)", E::None},
        {D::Generic, "BEGIN TRANSACTION", E::ControlsTransaction},
        {D::Generic, "BEGIN UPDATE t SET a = 1 END", E::None},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.statement);
        // The statement alone does not identify a row, as "CREATE TABLE t (a INT)" appears under
        // each of the four dialects.
        SCOPED_TRACE(int(c.dialect));
        // Compared as int so that a failure prints the enumerators' numbers, since a scoped enum
        // has no stream output of its own.
        EXPECT_EQ(int(qz::DbScript::transactionEffect(QString::fromUtf8(c.statement), c.dialect)), int(c.effect));
    }
}
