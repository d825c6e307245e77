// SPDX-License-Identifier: MIT
// The SQL dialect, literals and connection strings of the five back-ends,
// offline: no database needed, so this runs everywhere.
#include "tests/common/test_dates.h"
#include "tests/database/backend_fixture.h"
#include "util/cmod_date.h"

#include <QMap>
#include <gtest/gtest.h>
#include <functional>

using namespace qz;
using qz::test::dateOf;

namespace {

// Checks what the five SQL back-ends write and read as text: type names, literals, statements,
// connection strings, table queries and dates. Most tests build a back-end, call one operation and
// compare the result with an exact expected string, so a changed blank or quote already fails. The
// static class operations are compared with the object methods, and connection strings are split
// again by a small ODBC parser to show that values survive the round trip. The last tests run the
// back-ends without a usable connection. The order of these five names is also the column order of
// the expected values in the dialect table.
const QString kBackends[] = {QStringLiteral("ADOMDB"), QStringLiteral("MSSQL"), QStringLiteral("MYSQL"),
                             QStringLiteral("ORACLE"), QStringLiteral("SQLITE")};

// Goes through dbTypeCode and createBackEnd, so name lookup and factory are exercised along with
// the back-end. The caller owns the object. The tests set no connection on it, which is enough for
// operations that only build text.
std::unique_ptr<TSQY> backend(const QString &type)
{
    return createBackEnd(dbTypeCode(type), nullptr);
}

// One operation with its five results. The call is stored as a function on the TSQY interface, so
// the same row runs against whichever back-end the loop passes in.
struct DialectRow {
    const char *what;
    std::function<QString(TSQY &)> call;
    // Indexed with the same k as kBackends. A back-end inserted there without a matching column
    // here would be compared with its neighbour's text.
    QString expected[5];   // ADOMDB, MSSQL, MYSQL, ORACLE, SQLITE
};

TEST(BackendDialect, EveryMemberWritesItsOwnForms)
{
    // Day 27 cannot be a month and hour 14 needs a 24-hour clock, so swapped day and month or a
    // 12-hour format shows up in the expected texts.
    const TDateTime when = dateOf(2012, 10, 27, 14, 30, 5);
    // Some rows pin an order of steps. In vX three backslashes are cut to two first and escaped
    // afterwards, so MySQL ends with four; escaping first could cut a pair in half. In "vD rounds"
    // the extra 600 ms turn second 5 into 6 for Access, while the others drop the fraction. In
    // fWhereIn a limit of 2 makes Oracle close the list after "1,2" and reopen it for "3", so the
    // text only fits inside parentheses that the caller writes.
    const DialectRow rows[] = {
        {"DbType", [](TSQY &b) { return b.DbType(); }, {"ADOMDB", "ADOMDF", "MYSQL", "ORACLE", "SQLITE"}},
        {"Provider", [](TSQY &b) { return b.Provider(); }, {"Microsoft.Jet.OLEDB.4.0", "SQLOLEDB.1", "", "", ""}},
        {"Version", [](TSQY &b) { return b.Version(); }, {"1", "1", "1", "1", "1"}},
        {"tS_Length", [](TSQY &b) { return b.tS_Length(40); },
         {"TEXT(40)", "VARCHAR(40)", "VARCHAR(40)", "VARCHAR(40)", "VARCHAR(40)"}},
        {"tS", [](TSQY &b) { return b.tS(); }, {"TEXT", "VARCHAR", "VARCHAR", "VARCHAR", "VARCHAR"}},
        {"tI", [](TSQY &b) { return b.tI(); }, {"INTEGER", "INT", "INTEGER", "INTEGER", "INTEGER"}},
        {"tR", [](TSQY &b) { return b.tR(); }, {"DOUBLE", "FLOAT", "DOUBLE", "REAL", "DOUBLE"}},
        {"tD", [](TSQY &b) { return b.tD(); }, {"DATETIME", "DATETIME", "DATETIME", "DATE", "DATETIME"}},
        {"tB", [](TSQY &b) { return b.tB(); }, {"BIT", "BIT", "TinyInt", "CHAR(1)", "TinyInt"}},
        {"tM", [](TSQY &b) { return b.tM(); }, {"LONGTEXT", "TEXT", "LONGTEXT", "Clob", "LONGTEXT"}},
        {"fCreateTableEnd", [](TSQY &b) { return b.fCreateTableEnd(); }, {")", ")", ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;", ")", ")"}},
        {"fUpper", [](TSQY &b) { return b.fUpper(); }, {"UCASE", "UPPER", "UPPER", "UPPER", "UPPER"}},
        {"fUpperWithParam", [](TSQY &b) { return b.fUpperWithParam(QStringLiteral(" v ")); },
         {"UCASE(v)", "UPPER(v)", "UPPER(v)", "NLS_Upper(v,'NLS_SORT=GERMAN')", "UPPER(v)"}},
        {"fIsNullWithParam", [](TSQY &b) { return b.fIsNullWithParam(QStringLiteral(" v ")); },
         {"ISNULL(v)", "(ISNULL(v,0)=0)", "ISNULL(v)", "(NVL(v,0)=0)", "(v IS NULL)"}},
        {"fBooleanQuery", [](TSQY &b) { return b.fBooleanQuery(QStringLiteral(" v ")); },
         {"v", "(v<>0)", "v", "(v<>0)", "v"}},
        {"fConCat 2", [](TSQY &b) { return b.fConCat("A", "B", "", "", "", ""); },
         {"(A & B)", "(A + B)", "CONCAT(A,B)", "(A || B)", "(A || B)"}},
        {"fConCat 4", [](TSQY &b) { return b.fConCat("A", "B", "", "C", "D", ""); },
         {"(A & B & C & D)", "(A + B + C + D)", "CONCAT(A,B,C,D)", "(A || B || C || D)", "(A || B || C || D)"}},
        {"vB true", [](TSQY &b) { return b.vB(true); }, {"TRUE", "1", "1", "1", "1"}},
        {"vB false", [](TSQY &b) { return b.vB(false); }, {"FALSE", "0", "0", "0", "0"}},
        {"vS quote", [](TSQY &b) { return b.vS(QStringLiteral("it's")); },
         {"'it''s'", "'it''s'", "'it''s'", "'it''s'", "'it''s'"}},
        {"vS backslash", [](TSQY &b) { return b.vS(QStringLiteral("a\\'b")); },
         {"'a\\''b'", "'a\\''b'", "'a\\\\''b'", "'a\\''b'", "'a\\''b'"}},
        {"vX", [](TSQY &b) { return b.vX(QStringLiteral("\\\\\\"), 2); },
         {"'\\\\'", "'\\\\'", "'\\\\\\\\'", "'\\\\'", "'\\\\'"}},
        // An unset date is NULL on every back-end (SQL Server would store a zero date as 1900-01-01,
        // SQLite would hold the integer 0 beside the NULLs of the other writers).
        {"vD 0", [](TSQY &b) { return b.vD(0); }, {"NULL", "NULL", "NULL", "NULL", "NULL"}},
        {"vD 5", [](TSQY &b) { return b.vD(5); }, {"NULL", "NULL", "NULL", "NULL", "NULL"}},
        {"vD set", [when](TSQY &b) { return b.vD(when); },
         {"#10-27-2012 14.30.05#", "'20121027 14:30:05'", "20121027143005", "'2012-10-27 14.30.05'", "20121027143005"}},
        {"vD rounds (Access)", [](TSQY &b) { return b.vD(dateOf(2012, 1, 2, 3, 4, 5, 600)); },
         {"#1-2-2012 03.04.06#", "'20120102 03:04:05'", "20120102030405", "'2012-01-02 03.04.05'", "20120102030405"}},
        {"vI", [](TSQY &b) { return b.vI(-42); }, {"-42", "-42", "-42", "-42", "-42"}},
        {"vR", [](TSQY &b) { return b.vR(1234.5); }, {"1234.5", "1234.5", "1234.5", "1234.5", "1234.5"}},
        {"vZ", [](TSQY &b) { return b.vZ(QStringLiteral("20121027143005")); },
         {"20121027143005", "20121027143005", "20121027143005", "20121027143005", "20121027143005"}},
        {"fCreateTableStatement",
         [](TSQY &b) { return b.fCreateTableStatement(QStringLiteral("T=PERSON;IN=PER_ID;NS40=PER_NAME;D=PER_DATUM;P=PER_ID")); },
         {"CREATE TABLE PERSON (PER_ID INTEGER NOT NULL,PER_NAME TEXT(40) NOT NULL,PER_DATUM DATETIME,PRIMARY KEY (PER_ID))",
          "CREATE TABLE PERSON (PER_ID INT NOT NULL,PER_NAME VARCHAR(40) NOT NULL,PER_DATUM DATETIME,PRIMARY KEY (PER_ID))",
          "CREATE TABLE PERSON (PER_ID INTEGER NOT NULL,PER_NAME VARCHAR(40) NOT NULL,PER_DATUM DATETIME,PRIMARY KEY (PER_ID)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;",
          "CREATE TABLE PERSON (PER_ID INTEGER NOT NULL,PER_NAME VARCHAR(40) NOT NULL,PER_DATUM DATE,PRIMARY KEY (PER_ID))",
          "CREATE TABLE PERSON (PER_ID INTEGER NOT NULL,PER_NAME VARCHAR(40) NOT NULL,PER_DATUM DATETIME,PRIMARY KEY (PER_ID))"}},
        {"fMemoUpdateStatement", [](TSQY &b) { return b.fMemoUpdateStatement("M", "a''b\\\\c", "T", "ID", 7); },
         {"UPDATE T SET M='a''''b\\\\c' WHERE ID=7;", "UPDATE T SET M='a''''b\\\\c' WHERE ID=7;",
          "UPDATE T SET M='a''''b\\\\\\\\c' WHERE ID=7;", "DECLARE memo CLOB:='a''''b\\\\c'; BEGIN UPDATE T SET M=memo WHERE ID=7; END;",
          "UPDATE T SET M='a''''b\\\\c' WHERE ID=7;"}},
        {"fWhereIn", [](TSQY &b) { return b.fWhereIn("1,2,3", 2, "X"); }, {"1,2,3", "1,2,3", "1,2,3", "1,2) OR X IN (3", "1,2,3"}},
    };
    // The bound 5 is the length of both kBackends and DialectRow::expected and has to change
    // together with them.
    for (int k = 0; k < 5; ++k) {
        // One object serves all rows of a back-end, so a row must not leave a setting behind that
        // changes the text of a later one.
        auto b = backend(kBackends[k]);
        // A fatal assertion, because the rows dereference the pointer.
        ASSERT_NE(b, nullptr);
        for (const DialectRow &row : rows) {
            // The comparison below is the same line for all rows and back-ends; without the trace
            // a failure would not say which pair it belongs to.
            SCOPED_TRACE(kBackends[k].toStdString() + " " + row.what);
            EXPECT_EQ(row.call(*b), row.expected[k]);
        }
    }
}

// The database component calls the class operations before it has a back-end
// object: on every class each of them must give what the class's objects give.
template <typename C>
void expectClassOperationsMatchTheObject(const QString &type)
{
    // Inputs chosen where escaping can go wrong: a quote, a backslash before a quote, a NUL
    // character inside the text, digits and a quoted date that vZ might pass as they are, half of
    // a surrogate pair, and a null string.
    const QString texts[] = {QStringLiteral("it's"), QStringLiteral("\\' OR 1=1 -- "), QStringLiteral("a\\b"),
                             QStringLiteral("a") + QChar(0) + QStringLiteral("'b"), QStringLiteral("20121027143005"),
                             QStringLiteral("'2012-10-27 14:30:05'"), QStringLiteral("x") + QChar(0xD800) + QStringLiteral("'"),
                             QString()};
    // An unset date, a small value that the dialect table also expects as NULL, and a real date.
    const TDateTime dates[] = {0, 5, dateOf(2012, 10, 27, 14, 30, 5)};
    const auto object = backend(type);
    // Has to stay a reference: the next check compares addresses, and a copy would differ from the
    // object's dialect on each back-end.
    const SqlDialect &ofClass = sqlDialect(dbTypeCode(type));
    // Identity is expected, not just equal output: four classes hand out the shared dialect,
    // MySQL's object has one of its own. The literals compared below must still agree for a fresh
    // MySQL object.
    EXPECT_EQ(&object->dialect() == &ofClass, type != QLatin1String("MYSQL"));  // MySQL's follows its session
    for (const QString &text : texts) {
        SCOPED_TRACE(type.toStdString() + " " + text.toStdString());
        EXPECT_EQ(C::ClassvS(text), object->vS(text));
        // The limit of 4 is shorter than most of the texts, so truncation and escaping are
        // compared together.
        EXPECT_EQ(C::ClassvX(text, 4), object->vX(text, 4));
        EXPECT_EQ(C::ClassvZ(text), object->vZ(text));
        // Third way to the same literal: the shared dialect used directly, without class operation
        // or object.
        EXPECT_EQ(ofClass.stringLiteral(text), object->vS(text));
    }
    for (TDateTime date : dates) {
        SCOPED_TRACE(type.toStdString() + " " + std::to_string(date));
        EXPECT_EQ(C::ClassvD(date), object->vD(date));
    }
    EXPECT_EQ(C::ClassvB(true), object->vB(true));
    EXPECT_EQ(C::ClassvI(-42), object->vI(-42));
    EXPECT_EQ(C::ClassvR(1234.5), object->vR(1234.5));
}

// Each call pairs a class with the name that the factory knows it by. The names differ for two of
// them: TSQY_ADOMDF belongs to "MSSQL" and TSQY_OracleUDAC to "ORACLE".
TEST(BackendDialect, LiteralClassOperationsMatchTheObjects)
{
    expectClassOperationsMatchTheObject<TSQY_ADOMDB>(QStringLiteral("ADOMDB"));
    expectClassOperationsMatchTheObject<TSQY_ADOMDF>(QStringLiteral("MSSQL"));
    expectClassOperationsMatchTheObject<TSQY_MYSQL>(QStringLiteral("MYSQL"));
    expectClassOperationsMatchTheObject<TSQY_OracleUDAC>(QStringLiteral("ORACLE"));
    expectClassOperationsMatchTheObject<TSQY_SQLITE>(QStringLiteral("SQLITE"));

    // The comparisons above would also pass if class and object were wrong in the same way, so a
    // few results are pinned as fixed texts.
    EXPECT_EQ(TSQY_MYSQL::ClassvS(QStringLiteral("a\\b")), QStringLiteral("'a\\\\b'"));
    EXPECT_EQ(TSQY_ADOMDB::ClassvD(0), QStringLiteral("NULL"));
    EXPECT_EQ(TSQY_ADOMDF::ClassvD(0), QStringLiteral("NULL"));
    // A text with a NUL is written as hex bytes instead of a quoted literal: "a" is 61, NUL is 00
    // and the quote is 27, which gives X'610027'. The quote needs no doubling in this form.
    EXPECT_EQ(TSQY_SQLITE::ClassvS(QStringLiteral("a") + QChar(0) + QStringLiteral("'")),
              QStringLiteral("CAST(X'610027' AS TEXT)"));
}

// Covers the two places where Oracle text is cut into pieces: IN lists at the given number of
// values, and memo literals at 32000 characters.
TEST(BackendDialect, OracleSplitsLongInListsAndMemos)
{
    TSQY_OracleUDAC o;
    QStringList values;
    for (int i = 1; i <= 2500; ++i)
        values << QString::number(i);
    // 999 values stay below the limit of 1000, so the list has to come back unchanged.
    EXPECT_EQ(o.fWhereIn(values.mid(0, 999).join(QLatin1Char(',')), 1000, "X"), values.mid(0, 999).join(QLatin1Char(',')));
    const QString split = o.fWhereIn(values.join(QLatin1Char(',')), 1000, "X");
    // 2500 values give groups of 1000, 1000 and 500, and three groups have two seams.
    EXPECT_EQ(split.count(QStringLiteral(") OR X IN (")), 2);
    // The first group holds exactly 1000 values: the seam lies between 1000 and 1001, with no
    // comma left over on either side.
    EXPECT_TRUE(split.contains(QStringLiteral(",1000) OR X IN (1001,")));
    EXPECT_TRUE(split.endsWith(QStringLiteral(",2500")));

    // 40000 characters need two variables, 32000 in memo and 8000 in memo2, which the UPDATE joins
    // again with ||.
    const QString memo = QString(40000, QLatin1Char('a'));
    const QString block = o.fMemoUpdateStatement("M", memo, "T", "ID", 1);
    EXPECT_TRUE(block.startsWith(QStringLiteral("DECLARE memo CLOB:='") + QString(32000, QLatin1Char('a')) + "';"));
    EXPECT_TRUE(block.contains(QStringLiteral(" memo2 CLOB:='") + QString(8000, QLatin1Char('a')) + "';"));
    EXPECT_TRUE(block.endsWith(QStringLiteral(" BEGIN UPDATE T SET M=memo || memo2 WHERE ID=1; END;")));
    const QString longer = o.fMemoUpdateStatement("M", QString(70000, QLatin1Char('b')), "T", "ID", 1);
    // Counting works because QString::count is case sensitive and the SQL around the memo contains
    // no lower-case "b".
    EXPECT_EQ(longer.count(QLatin1Char('b')), 64000);   // characters beyond 64000 are not written
}

TEST(BackendDialect, OracleExecuteCommitsWithTheStatement)
{
    // A plain statement is trimmed, gets exactly one ";" and then "Commit;", whether or not it
    // already ended in ";". A commit on its own is left alone, so it is not doubled. A DECLARE
    // block is passed unchanged and the flag asks for a separate commit. Keywords are recognised
    // in either case.
    struct Case {
        const char *sql;
        const char *script;
        // True when the script itself holds no commit and one has to follow it.
        bool commitAfter;
    } const cases[] = {
        {"UPDATE T SET A=1", "UPDATE T SET A=1;Commit;", false},
        {"  UPDATE T SET A=1;  ", "UPDATE T SET A=1;Commit;", false},
        {"COMMIT", "COMMIT", false},
        {"commit;", "commit;", false},
        {"DECLARE x CLOB:='a'; BEGIN NULL; END;", "DECLARE x CLOB:='a'; BEGIN NULL; END;", true},
        {"declare x number; begin null; end;", "declare x number; begin null; end;", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        // Starts with the opposite of the expected value, so the check fails if commitScript
        // leaves the flag untouched.
        bool after = !c.commitAfter;
        EXPECT_EQ(SqxBackend::commitScript(QString::fromUtf8(c.sql), &after), QString::fromUtf8(c.script));
        EXPECT_EQ(after, c.commitAfter);
    }
}

// What Oracle's Execute sends for stored code: the unit whole, with its ";" after
// END, then the commit.
TEST(BackendDialect, OracleExecuteSendsStoredCodeWhole)
{
    // Each unit has semicolons inside its body, where a plain split at ";" would tear it apart.
    // The package body also has an inner END that must not be taken for the end of the unit.
    const char *const units[] = {
        "CREATE OR REPLACE PROCEDURE P IS BEGIN UPDATE T SET A=1; END;",
        "CREATE OR REPLACE TRIGGER TR BEFORE INSERT ON T FOR EACH ROW BEGIN :NEW.A:=1; END;",
        "CREATE OR REPLACE PACKAGE BODY PK AS PROCEDURE A IS BEGIN NULL; END A; END PK;",
        "CREATE FUNCTION F RETURN NUMBER IS n NUMBER; BEGIN SELECT COUNT(*) INTO n FROM T; RETURN n; END F;",
    };
    for (const char *unit : units) {
        SCOPED_TRACE(unit);
        const QString sql = QString::fromUtf8(unit);
        // Exactly two parts are expected: the unit with its final ";" kept, and "Commit" with its
        // ";" removed. Passing nullptr shows that the flag is optional.
        EXPECT_EQ(DbScript::splitStatements(SqxBackend::commitScript(sql, nullptr), DbScript::Dialect::Oracle),
                  (QStringList{sql, QStringLiteral("Commit")}));
    }
}

// Reads an ODBC connection string the way the driver manager does: KEY=value
// pairs split at ";", a value in braces running to the closing "}" ("}}" is one "}").
QMap<QString, QString> parseOdbc(const QString &text, bool *ok)
{
    // Keys are stored trimmed and in upper case, so the tests look them up as "PWD" or "DRIVER"
    // however the back-end spells them.
    QMap<QString, QString> pairs;
    *ok = true;
    // Start of the next pair; it moves past the ";" at the end of each round.
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype eq = text.indexOf(QLatin1Char('='), i);
        // No further "=": only blanks may remain, anything else is text that belongs to no pair.
        if (eq < 0) {
            *ok = text.mid(i).trimmed().isEmpty();
            break;
        }
        const QString key = text.mid(i, eq - i).trimmed().toUpper();
        QString value;
        qsizetype j = eq + 1;
        // A brace opens a quoted value only directly after "="; further on it is an ordinary
        // character.
        if (j < text.size() && text.at(j) == QLatin1Char('{')) {
            ++j;
            for (;;) {
                // The closing brace is missing. The pairs read so far are returned without this
                // one, and ok is already false.
                if (j >= text.size()) {
                    *ok = false;
                    return pairs;
                }
                if (text.at(j) == QLatin1Char('}')) {
                    // Looks one character ahead to tell "}}" from the end of the value. For {x}}y}
                    // the loop collects x, then one brace for the pair, then y, and stops at the
                    // last brace.
                    if (j + 1 < text.size() && text.at(j + 1) == QLatin1Char('}')) {
                        value += QLatin1Char('}');
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                value += text.at(j++);
            }
            // After the closing brace only ";" or the end of the text may follow. Otherwise part
            // of the value has escaped from its braces.
            if (j < text.size() && text.at(j) != QLatin1Char(';'))
                *ok = false;
        } else {
            const qsizetype semi = text.indexOf(QLatin1Char(';'), j);
            // A length of -1 makes mid() take everything up to the end, for a last value without
            // ";".
            value = text.mid(j, semi < 0 ? -1 : semi - j);
            j = semi < 0 ? text.size() : semi;
        }
        // A repeated key counts as an error, because a value that broke out could set an option a
        // second time. The later value replaces the earlier one in the map.
        if (pairs.contains(key))
            *ok = false;
        pairs.insert(key, value);
        // Steps over the ";". At the end of the text this gives size + 1, which ends the loop as
        // well.
        i = j + 1;
    }
    return pairs;
}

// Each value is put into a connection string, parsed again and has to come back character for
// character. Checking the other keys and the number of pairs shows that it added no setting of its
// own.
TEST(BackendConnectionStrings, OdbcValuesCannotBreakOutOrAddOptions)
{
    // Values with separators, closing braces, a complete extra option, an empty value and outer
    // blanks. "}};DRIVER={evil}" tests the doubling: written as it is, its braces could end the
    // quoted value early.
    const QString hostile[] = {QStringLiteral("plain"), QStringLiteral("a;b"), QStringLiteral("x}y"),
                               QStringLiteral("}};DRIVER={evil}"), QStringLiteral("{a}"), QStringLiteral("p=w;Trusted_Connection=yes"),
                               QString(), QStringLiteral(" blank ")};
    for (const QString &secret : hostile) {
        SCOPED_TRACE(secret.toStdString());
        TSQY_ADOMDF mssql;
        mssql.SetUser(QStringLiteral("sa"));
        mssql.SetPassword(secret);
        mssql.SetDbServer(QStringLiteral("srv,1433"));
        mssql.SetDbDatabase(secret);
        bool ok = false;
        auto pairs = parseOdbc(mssql.OdbcConnectionString(), &ok);
        EXPECT_TRUE(ok) << mssql.OdbcConnectionString().toStdString();
        // An empty secret passes too, since QString treats null and empty as equal.
        EXPECT_EQ(pairs.value("PWD"), secret);
        EXPECT_EQ(pairs.value("DATABASE"), secret);
        EXPECT_EQ(pairs.value("SERVER"), QStringLiteral("srv,1433"));
        EXPECT_EQ(pairs.value("DRIVER"), QStringLiteral("ODBC Driver 18 for SQL Server"));
        // Encryption is the driver's default unless the profile sets DBENCRYPT.
        EXPECT_FALSE(pairs.contains("ENCRYPT"));
        mssql.SetDbEncrypt(secret);
        pairs = parseOdbc(mssql.OdbcConnectionString(), &ok);
        EXPECT_TRUE(ok) << mssql.OdbcConnectionString().toStdString();
        // An empty setting must leave the key out entirely, not write it with an empty value.
        EXPECT_EQ(pairs.contains("ENCRYPT"), !secret.isEmpty());
        // Also holds for the empty secret: value() returns an empty string for a key that is not
        // there.
        EXPECT_EQ(pairs.value("ENCRYPT"), secret);
        EXPECT_EQ(pairs.value("PWD"), secret);
        // One of the secrets carries this very option, so finding the key here would mean the
        // value was read as a setting.
        EXPECT_FALSE(pairs.contains("TRUSTED_CONNECTION"));

        TSQY_OracleUDAC oracle;
        oracle.SetUser(QStringLiteral("scott"));
        oracle.SetPassword(secret);
        oracle.SetDbServer(QStringLiteral("dbhost:1521:ORCL"));
        pairs = parseOdbc(oracle.OdbcConnectionString(), &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(pairs.value("PWD"), secret);
        EXPECT_EQ(pairs.value("DBQ"),
                  QStringLiteral("(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=dbhost)(PORT=1521))(CONNECT_DATA=(SID=ORCL)))"));
        // The count catches an added pair whatever its key is, without naming the possible ones.
        EXPECT_EQ(pairs.size(), 4);

        TSQY_ADOMDB access;
        // Here the value sits in the middle of a path, so the quoting has to cover the file name
        // as a whole.
        access.SetDbDatabaseFile(QStringLiteral("C:\\daten\\") + secret + QStringLiteral(".mdb"));
        pairs = parseOdbc(access.OdbcConnectionString(), &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(pairs.value("DBQ"), access.DbDatabaseFile());
        EXPECT_EQ(pairs.size(), 2);
    }
}

// Oracle's DBQ: a TNS name or Easy Connect text as given; a direct connection's
// host:port:SID as a descriptor that names the SID, not a service.
TEST(BackendConnectionStrings, OracleDirectConnectionNamesTheSid)
{
    // Two colons make a direct connection: dbhost:1521:ORCL is taken apart into host, port and
    // SID. "dbhost:1521/hoai.example" has one colon and a slash and passes through unchanged, as
    // does a plain name.
    struct Case {
        const char *server;
        const char *dbq;
    } const cases[] = {
        {"dbhost:1521:ORCL", "(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=dbhost)(PORT=1521))(CONNECT_DATA=(SID=ORCL)))"},
        {"10.0.0.7:1522:XE", "(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=10.0.0.7)(PORT=1522))(CONNECT_DATA=(SID=XE)))"},
        {"HOAI_PROD", "HOAI_PROD"},
        {"dbhost:1521/hoai.example", "dbhost:1521/hoai.example"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.server);
        TSQY_OracleUDAC oracle;
        oracle.SetDbServer(QString::fromUtf8(c.server));
        bool ok = false;
        const auto pairs = parseOdbc(oracle.OdbcConnectionString(), &ok);
        EXPECT_TRUE(ok) << oracle.OdbcConnectionString().toStdString();
        EXPECT_EQ(pairs.value("DBQ"), QString::fromUtf8(c.dbq));
    }
}

// Oracle and SQL Server list the tables of the current schema only; the others
// take the connection's list, which holds only the database's own tables.
TEST(BackendMetadata, TableListsOfTheCurrentSchema)
{
    EXPECT_EQ(TSQY_OracleUDAC().tableListQuery(),
              QStringLiteral("SELECT TABLE_NAME FROM USER_TABLES WHERE TABLE_NAME NOT LIKE 'BIN$%' ORDER BY TABLE_NAME"));
    EXPECT_EQ(TSQY_ADOMDF().tableListQuery(),
              QStringLiteral("SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_TYPE='BASE TABLE'"
                             " AND TABLE_SCHEMA=SCHEMA_NAME() ORDER BY TABLE_NAME"));
    // An empty query is the sign that this back-end has no table statement of its own.
    EXPECT_EQ(TSQY_ADOMDB().tableListQuery(), QString());
    EXPECT_EQ(TSQY_MYSQL().tableListQuery(), QString());
    EXPECT_EQ(TSQY_SQLITE().tableListQuery(), QString());
}

// Compares whole strings, so the order of the settings and the fixed ones between the variable
// parts are pinned too.
TEST(BackendConnectionStrings, OleDbTextsAsTheOriginalWroteThem)
{
    TSQY_ADOMDB access;
    // User and password are not set here; they still appear in the expected text as an empty User
    // ID and an empty quoted password.
    access.SetDbDatabaseFile(QStringLiteral("C:\\Daten\\hoai.mdb"));
    EXPECT_EQ(access.ConnectionString(),
              QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Password=\"\";User ID=;Data Source=C:\\Daten\\hoai.mdb;"
                             "Mode=Share Deny None;Extended Properties=\"\";Locale Identifier=1033;Jet OLEDB:System database=;"
                             "Jet OLEDB:Registry Path=\"\";Jet OLEDB:Database Password=\"\";Jet OLEDB:Engine Type=4;"
                             "Jet OLEDB:Database Locking Mode=0;Jet OLEDB:Global Partial Bulk Ops=2;"
                             "Jet OLEDB:Global Bulk Transactions=1;Jet OLEDB:New Database Password=\"\";"
                             "Jet OLEDB:Create System Database=False;Jet OLEDB:Encrypt Database=False;"
                             "Jet OLEDB:Don't Copy Locale on Compact=False;Jet OLEDB:Compact Without Replica Repair=False;"
                             "Jet OLEDB:SFP=False"));
    TSQY_ADOMDF mssql;
    mssql.SetUser(QStringLiteral("sa"));
    mssql.SetPassword(QStringLiteral("geheim"));
    mssql.SetDbDatabase(QStringLiteral("HOAI"));
    mssql.SetDbServer(QStringLiteral("SRV\\SQLEXPRESS"));
    EXPECT_EQ(mssql.ConnectionString(),
              QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=True;User ID=sa;Password=geheim;Initial Catalog=HOAI;"
                             "Data Source=SRV\\SQLEXPRESS;Use Procedure for Prepare=1;Auto Translate=True;Packet Size=4096;"
                             "Use Encryption for Data=False;Tag with column collation when possible=False"));
    // A value with ";" is quoted, so it cannot add settings.
    mssql.SetPassword(QStringLiteral("a;Data Source=evil"));
    // Without the quotes the text after ";" would be read as a second Data Source setting.
    EXPECT_TRUE(mssql.ConnectionString().contains(QStringLiteral("Password=\"a;Data Source=evil\";")));
    // The server back-ends' own descriptions leave the password out.
    TSQY_MYSQL mysql;
    mysql.SetPassword(QStringLiteral("geheim"));
    mysql.SetDbServer(QStringLiteral("db"));
    mysql.SetDbPort(3307);
    EXPECT_EQ(mysql.ConnectionString(), QStringLiteral("Provider Name=MySQL;Server=db;Port=3307;Database=;User ID="));
}

// The lookup ignores case and outer blanks, so " int " gives I. A type without a letter comes back
// as its name in upper case, as "decimal" gives DECIMAL. The two back-ends differ for INTEGER,
// which only SQLite turns into I.
TEST(BackendMetadata, TypeLettersFromDatabaseTypes)
{
    struct Case {
        const char *type;
        const char *mysql;
        const char *sqlite;
    } const cases[] = {
        {"VARCHAR", "S", "S"}, {"char", "S", "S"}, {" int ", "I", "I"}, {"INTEGER", "INTEGER", "I"},
        {"SMALLINT", "I", "I"}, {"MEDIUMINT", "I", "I"}, {"DOUBLE", "R", "R"}, {"DATETIME", "D", "D"},
        {"TIMESTAMP", "D", "D"}, {"TINYINT", "B", "B"}, {"LONGTEXT", "M", "M"}, {"MEDIUMTEXT", "M", "M"},
        {"BLOB", "M", "M"}, {"decimal", "DECIMAL", "DECIMAL"}, {"TEXT", "TEXT", "TEXT"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(TSQY_MYSQL::typeLetter(QString::fromUtf8(c.type)), QString::fromUtf8(c.mysql));
        EXPECT_EQ(TSQY_SQLITE::typeLetter(QString::fromUtf8(c.type)), QString::fromUtf8(c.sqlite));
    }
    // Length decides for CHAR: one character is B, matching the CHAR(1) that the Oracle dialect
    // writes for a boolean; two characters are an ordinary S.
    EXPECT_EQ(TSQY_OracleUDAC::typeLetter("CHAR", 1, 0, false), QStringLiteral("B"));
    EXPECT_EQ(TSQY_OracleUDAC::typeLetter("CHAR", 2, 0, false), QStringLiteral("S"));
    EXPECT_EQ(TSQY_OracleUDAC::typeLetter("VARCHAR2", 40, 0, false), QStringLiteral("S"));
    EXPECT_EQ(TSQY_OracleUDAC::typeLetter("NUMBER", 22, 0, true), QStringLiteral("I"));
    EXPECT_EQ(TSQY_OracleUDAC::typeLetter("NUMBER", 22, 0, false), QStringLiteral("I"));
    // The third argument separates the numbers: 0 gives I, 2 gives R. The last argument makes no
    // difference to the two whole-number cases above.
    EXPECT_EQ(TSQY_OracleUDAC::typeLetter("NUMBER", 22, 2, true), QStringLiteral("R"));
    EXPECT_EQ(TSQY_OracleUDAC::typeLetter("FLOAT", 22, 0, false), QStringLiteral("R"));
    EXPECT_EQ(TSQY_OracleUDAC::typeLetter("DATE", 7, 0, false), QStringLiteral("D"));
    EXPECT_EQ(TSQY_OracleUDAC::typeLetter("CLOB", 4000, 0, false), QStringLiteral("M"));
    // Differs from MySQL and SQLite, where BLOB is a memo with the letter M; here the type name
    // comes back.
    EXPECT_EQ(TSQY_OracleUDAC::typeLetter("BLOB", 4000, 0, false), QStringLiteral("BLOB"));
}

TEST(BackendMetadata, SqliteCreateStatementsParseBack)
{
    TSQY_SQLITE s;
    // A round trip: the statement is produced by the back-end itself and then read back into
    // columns, so writer and parser have to agree on the format.
    auto columns = TSQY_SQLITE::parseCreateTable(s.fCreateTableStatement(QStringLiteral("T=T;IN=ID;S20=NAME;P=ID")));
    // Fatal, because the checks below index into the list.
    ASSERT_EQ(columns.size(), 2);
    EXPECT_EQ(columns[0].name, QStringLiteral("ID"));
    EXPECT_EQ(TSQY_SQLITE::typeLetter(columns[0].type), QStringLiteral("I"));
    EXPECT_TRUE(columns[0].key);
    EXPECT_EQ(columns[1].name, QStringLiteral("NAME"));
    EXPECT_EQ(TSQY_SQLITE::typeLetter(columns[1].type), QStringLiteral("S"));
    EXPECT_EQ(columns[1].length, 20);
    EXPECT_FALSE(columns[1].key);

    // Irregular blanks, a comma inside DECIMAL(10,2) that must not split the column, and a key
    // over two columns.
    columns = TSQY_SQLITE::parseCreateTable(
        QStringLiteral("CREATE TABLE  X  ( A   INTEGER , B DECIMAL(10,2),C VARCHAR(x),  PRIMARY   KEY  ( A , B ) );"));
    // Three columns: neither the "2)" of the DECIMAL nor the PRIMARY KEY clause may count as one.
    ASSERT_EQ(columns.size(), 3);
    EXPECT_TRUE(columns[0].key);
    EXPECT_EQ(columns[1].type, QStringLiteral("DECIMAL"));
    EXPECT_TRUE(columns[1].key);
    EXPECT_EQ(columns[2].length, 0);   // not a whole number
    EXPECT_TRUE(TSQY_SQLITE::parseCreateTable(QString()).isEmpty());
}

TEST(BackendFields, DatesReadFromEveryWrittenForm)
{
    const TDateTime expected = dateOf(2012, 10, 27, 14, 30, 5);
    // The compact digits that MySQL and SQLite literals use, the German form, and ISO forms with a
    // blank, a "T" and milliseconds.
    for (const char *text : {"20121027143005", "27.10.2012 14:30:05", "2012-10-27 14:30:05", "2012-10-27T14:30:05",
                             "2012-10-27T14:30:05.000"}) {
        SCOPED_TRACE(text);
        // The value counts days, so 1e-6 is about 0.09 seconds. That absorbs rounding, while an
        // error of one second, about 1.2e-5, still fails.
        EXPECT_NEAR(SqxBackend::readDateText(QString::fromUtf8(text)), expected, 1e-6);
    }
    // Unreadable text gives 0, the same value as an unset date, which the dialects write as NULL.
    EXPECT_EQ(SqxBackend::readDateText(QStringLiteral("kein Datum")), 0.0);
    EXPECT_EQ(SqxBackend::readDateText(QString()), 0.0);
}

// Without a connection every operation reports its guard and nothing crashes.
TEST(BackendGuards, OperationsWithoutAConnectionReportTheirGuard)
{
    for (const QString &type : kBackends) {
        SCOPED_TRACE(type.toStdString());
        auto b = backend(type);
        // className() is reached through SqxBackend, so the cast is needed to build the expected
        // message prefix.
        auto *sqx = dynamic_cast<SqxBackend *>(b.get());
        ASSERT_NE(sqx, nullptr);
        const QString prefix = sqx->className() + QLatin1Char('.');
        EXPECT_TRUE(b->First().contains(prefix + QStringLiteral("First;Pointer nicht gesetzt.")));
        EXPECT_TRUE(b->QueryOpen(QStringLiteral("SELECT 1")).contains(QStringLiteral("nicht gesetzt.")));
        EXPECT_TRUE(b->Execute(QStringLiteral("SELECT 1")).contains(QStringLiteral("nicht gesetzt.")));
        EXPECT_FALSE(b->Connected());
        // With no query, Eof, Bof and Empty are all true, so a loop that runs until Eof ends at
        // once.
        EXPECT_TRUE(b->Eof());
        EXPECT_TRUE(b->Bof());
        EXPECT_TRUE(b->Empty());
        EXPECT_EQ(b->RecordCount(), 0);
        // A reader returns the caller's default when there is nothing to read from.
        EXPECT_EQ(b->gS(QStringLiteral("X"), QStringLiteral("dflt")), QStringLiteral("dflt"));
        // The readers report the missing query, except SQLite's, which never report.
        EXPECT_EQ(b->ErrorText().contains(prefix + QStringLiteral("gS;Pointer nicht gesetzt.")), type != QLatin1String("SQLITE"))
            << b->ErrorText().toStdString();
        EXPECT_EQ(b->gI(QStringLiteral("X"), 7), 7);
        EXPECT_FALSE(b->LocateX(QStringLiteral("A;B;C;D"), QStringLiteral("~1~A~2~B")));
        b->TableInit();
        EXPECT_EQ(b->TableCount(), 0);
        EXPECT_EQ(b->IndexCreate(QStringLiteral("~P~T~T_PK~ID~")), QString());
        // Closing without an earlier DatabaseInit is not an error: the result is empty.
        EXPECT_EQ(b->DatabaseFini(), QString());
    }
}

// The ODBC back-ends without a reachable server or driver: a clear error, no crash.
TEST(BackendGuards, OdbcBackendsWithoutServerFailCleanly)
{
    // Only the three back-ends that connect through ODBC; each gets the same settings, whether or
    // not it uses all of them.
    for (const QString &type : {QStringLiteral("ADOMDB"), QStringLiteral("MSSQL"), QStringLiteral("ORACLE")}) {
        SCOPED_TRACE(type.toStdString());
        auto b = backend(type);
        auto *sqx = dynamic_cast<SqxBackend *>(b.get());
        b->SetDbServer(QStringLiteral("127.0.0.1,1"));
        b->SetDbDatabaseFile(test::scratchDirectory() + QStringLiteral("/missing.mdb"));
        b->SetUser(QStringLiteral("u"));
        b->SetPassword(QStringLiteral("p"));
        // SetOdbcDriver is called on the concrete classes, hence the three casts, of which one
        // matches per round. The made-up driver name lets the connection fail even on a machine
        // that has the real drivers installed.
        if (auto *a = dynamic_cast<TSQY_ADOMDB *>(b.get()))
            a->SetOdbcDriver(QStringLiteral("qz no such odbc driver"));
        if (auto *m = dynamic_cast<TSQY_ADOMDF *>(b.get()))
            m->SetOdbcDriver(QStringLiteral("qz no such odbc driver"));
        if (auto *o = dynamic_cast<TSQY_OracleUDAC *>(b.get()))
            o->SetOdbcDriver(QStringLiteral("qz no such odbc driver"));
        const QString error = b->DatabaseInit();
        // The error is a single text that starts with "APPLOG;" and names class and method, so its
        // source can be read from the text alone.
        EXPECT_TRUE(error.startsWith(QLatin1String("APPLOG;"))) << error.toStdString();
        EXPECT_TRUE(error.contains(sqx->className() + QStringLiteral(".DatabaseInit;"))) << error.toStdString();
        EXPECT_FALSE(b->Connected());
        EXPECT_FALSE(b->QueryOpen(QStringLiteral("SELECT 1")).isEmpty());
        // Closing after a failed DatabaseInit has to work without a new error.
        EXPECT_EQ(b->DatabaseFini(), QString());
    }
}

TEST(BackendDialects, OnlyTheAccessDialectPassesDatesInHashMarks)
{
    const QString date = QStringLiteral("#10-27-2012 14.30.05#");
    TSQY_ADOMDB access;
    TSQY_MYSQL mysql;
    TSQY_ADOMDF mssql;
    EXPECT_EQ(access.vZ(date), date);
    EXPECT_EQ(TSQY_ADOMDB::ClassvZ(date), date);
    // The hash form counts only when the whole text is one date. Here more text follows the second
    // "#", so all of it becomes a quoted string and the OR cannot act as SQL.
    EXPECT_EQ(access.vZ(QStringLiteral("#1# OR 1=1")), QStringLiteral("'#1# OR 1=1'"));
    EXPECT_EQ(mysql.vZ(date), QStringLiteral("'#10-27-2012 14.30.05#'"));
    EXPECT_EQ(TSQY_MYSQL::ClassvZ(date), QStringLiteral("'#10-27-2012 14.30.05#'"));
    EXPECT_EQ(mssql.vZ(date), QStringLiteral("'#10-27-2012 14.30.05#'"));
}

// Access has no literal for a date past the year 9999 or an infinite one: NULL, as in the other dialects.
TEST(BackendDialects, AccessDateBeyondItsRangeIsNull)
{
    // The first value is one day past the last valid second; the others are a far larger number,
    // both infinities and NaN, for which no calendar date can be worked out.
    const double cases[] = {dateOf(9999, 12, 31, 23, 59, 59) + 1.0, 1e9, std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    for (double d : cases) {
        SCOPED_TRACE(d);
        EXPECT_EQ(TSQY_ADOMDB::ClassvD(d), QStringLiteral("NULL"));
    }
    // The last second of the year 9999 is still written as a date, so the limit lies after it.
    EXPECT_EQ(TSQY_ADOMDB::ClassvD(dateOf(9999, 12, 31, 23, 59, 59)), QStringLiteral("#12-31-9999 23.59.59#"));
}

} // namespace
