// SPDX-License-Identifier: MIT
// The one dialect object per back-end: every string form of every dialect,
// read with that dialect's lexical rules, is one literal that stands for the
// value (unpaired surrogates as U+FFFD); and on the databases that are there
// (SQLite always, MariaDB from the test command, in both escape modes) every
// caller's literal is read back exactly, with no extra rows.
#include "database/cprg_QZ_SQX.h"
#include "database/sql_dialect.h"
#include "platform/db_connection.h"
#include "Sys/cprg_UserLogin.h"
#include "tests/common/hostile_values.h"
#include "tests/database/backend_fixture.h"
#include "tests/database/sql_literal_scanner.h"
#include "util/cmod_string.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qz;
using qz::test::isOneLiteralOf;
using qz::test::LiteralDialect;

namespace {

const test::HostileCorpus &corpus()
{
    static const test::HostileCorpus loaded = test::loadHostileValues();
    return loaded;
}

std::string str(const QString &s) { return s.left(80).toStdString(); }

struct DialectForm {
    const char *name;
    int typeCode;
    LiteralDialect lexis;        // how the server reads the dialect's string literal
    LiteralDialect profileLexis; // how it reads the form manager's form
    bool profileTrims;
};

const DialectForm kForms[] = {
    {"ADOMDB", DbTypeAdoMdb, LiteralDialect::Standard, LiteralDialect::Standard, false},
    {"MSSQL", DbTypeMsSql, LiteralDialect::Standard, LiteralDialect::Standard, false},
    {"MYSQL", DbTypeMySql, LiteralDialect::MySqlBackslash, LiteralDialect::MySqlBackslash, true},
    {"ORACLE", DbTypeOracle, LiteralDialect::Standard, LiteralDialect::OracleConcat, true},
    {"SQLITE", DbTypeSqlite, LiteralDialect::SqliteConcat, LiteralDialect::SqliteConcat, false},
    {"base", DbTypeUnknown, LiteralDialect::Standard, LiteralDialect::Standard, false},
};

TEST(SqlDialect, EveryStringFormIsOneLiteralOfItsDialect)
{
    ASSERT_TRUE(corpus().error.isEmpty()) << str(corpus().error);
    for (const DialectForm &form : kForms) {
        const SqlDialect &d = sqlDialect(form.typeCode);
        for (const test::HostileValue &h : corpus().values) {
            SCOPED_TRACE(std::string(form.name) + " / " + h.name.toStdString());
            EXPECT_TRUE(isOneLiteralOf(d.stringLiteral(h.value), form.lexis, h.stored));
            EXPECT_TRUE(isOneLiteralOf(d.memoLiteral(h.value), form.lexis, h.stored));
            for (int n : {1, 5, 7}) {
                // A cut never splits a surrogate pair, so the cut text is the stored text's start.
                const QString cut = d.cutStringLiteral(h.value, n);
                const test::LiteralScan scan = test::scanStringLiteral(cut, form.lexis);
                EXPECT_TRUE(scan.ok && scan.end == cut.size()) << str(scan.error);
                EXPECT_TRUE(h.stored.startsWith(scan.value));
                EXPECT_LE(scan.value.size(), n);
            }
            const QString expected = form.profileTrims ? trimBlanks(h.stored) : h.stored;
            EXPECT_TRUE(isOneLiteralOf(d.profileStringLiteral(h.value), form.profileLexis, expected));
            const QString z = d.timestampLiteral(h.value);
            if (z != h.value && z != QLatin1String("NULL") && !z.front().isDigit()) {
                EXPECT_TRUE(isOneLiteralOf(z, form.lexis, h.stored));
            }
        }
    }
}

// MySQL's literal follows its session: without backslash escapes only quotes
// are doubled; where the character set is not utf8mb4 the text is hex digits.
TEST(SqlDialect, MySqlFormsOfEverySession)
{
    const struct {
        bool escapes;
        bool utf8mb4;
        LiteralDialect lexis;
    } sessions[] = {
        {true, true, LiteralDialect::MySqlBackslash},
        {false, true, LiteralDialect::Standard},
        {true, false, LiteralDialect::MySqlBackslash},
        {false, false, LiteralDialect::MySqlBackslash},
    };
    for (const auto &session : sessions) {
        MySqlDialect d;
        d.setSession(session.escapes, session.utf8mb4);
        for (const test::HostileValue &h : corpus().values) {
            SCOPED_TRACE(std::to_string(session.escapes) + std::to_string(session.utf8mb4) + " " + h.name.toStdString());
            const QString literal = d.stringLiteral(h.value);
            EXPECT_TRUE(isOneLiteralOf(literal, session.lexis, h.stored));
            if (!session.utf8mb4) {
                // Hex digits only: no byte of it can be read as part of a multi-byte character.
                for (QChar c : literal)
                    ASSERT_LT(c.unicode(), 0x80);
            }
        }
    }
}

// An unset date is NULL in every dialect and every form.
TEST(SqlDialect, UnsetDateIsNullEverywhere)
{
    for (const DialectForm &form : kForms) {
        const SqlDialect &d = sqlDialect(form.typeCode);
        for (TDateTime date : {0.0, -1.0, 5.0, 9.000001, 2958466.0 + 400.0}) {
            SCOPED_TRACE(std::string(form.name) + " " + std::to_string(date));
            EXPECT_EQ(d.dateLiteral(date), QStringLiteral("NULL"));
            if (form.typeCode != DbTypeUnknown) {
                EXPECT_EQ(d.profileDateLiteral(date), QStringLiteral("NULL"));
            }
        }
    }
}

// The NULL-safe comparison of each dialect, as an UPDATE that must not
// overwrite another workstation's change puts it into its WHERE clause.
TEST(SqlDialect, NullSafeComparisonOfEveryDialect)
{
    const struct {
        int typeCode;
        ComparedValue kind;
        const char *literal;
        const char *expected;
    } cases[] = {
        {DbTypeMySql, ComparedValue::Value, "7", "a <=> 7"},
        {DbTypeMySql, ComparedValue::Date, "NULL", "a <=> NULL"},
        {DbTypeMySql, ComparedValue::Text, "'Anna'", "CAST(a AS BINARY) <=> CAST('Anna' AS BINARY)"},
        {DbTypeMySql, ComparedValue::Memo, "NULL", "CAST(a AS BINARY) <=> CAST(NULL AS BINARY)"},
        {DbTypeSqlite, ComparedValue::Value, "7", "a IS 7"},
        {DbTypeSqlite, ComparedValue::Text, "'Anna'", "a IS 'Anna'"},
        {DbTypeSqlite, ComparedValue::Date, "19640812000000", "a IS 19640812000000"},
        {DbTypeSqlite, ComparedValue::Date, "NULL", "(a IS NULL OR a = 0)"},
        {DbTypeMsSql, ComparedValue::Value, "7", "(a = 7 OR (a IS NULL AND 7 IS NULL))"},
        {DbTypeMsSql, ComparedValue::Text, "'Anna'",
         "(a COLLATE Latin1_General_100_BIN2 = 'Anna' OR (a IS NULL AND 'Anna' IS NULL))"},
        {DbTypeMsSql, ComparedValue::Memo, "'x'",
         "(CAST(a AS NVARCHAR(MAX)) COLLATE Latin1_General_100_BIN2 = 'x' OR (a IS NULL AND 'x' IS NULL))"},
        {DbTypeOracle, ComparedValue::Text, "'Anna'", "(a = 'Anna' OR (a IS NULL AND 'Anna' IS NULL))"},
        {DbTypeOracle, ComparedValue::Memo, "'x'",
         "(DBMS_LOB.COMPARE(a, TO_CLOB('x')) = 0 OR (a IS NULL AND 'x' IS NULL))"},
        {DbTypeAdoMdb, ComparedValue::Text, "'Anna'", "(StrComp(a, 'Anna', 0) = 0 OR (a IS NULL AND 'Anna' IS NULL))"},
        {DbTypeAdoMdb, ComparedValue::Date, "#1-2-2020 00.00.00#",
         "(a = #1-2-2020 00.00.00# OR (a IS NULL AND #1-2-2020 00.00.00# IS NULL))"},
        {DbTypeUnknown, ComparedValue::Value, "NULL", "(a = NULL OR (a IS NULL AND NULL IS NULL))"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.typeCode) + " " + c.literal);
        EXPECT_EQ(sqlDialect(c.typeCode).nullSafeEquals(QStringLiteral("a"), QString::fromUtf8(c.literal), c.kind).toStdString(),
                  c.expected);
    }
}

// The exact form of a double reads back as the same double, where the
// 15 digits of realLiteral do not.
TEST(SqlDialect, ExactRealLiteralReadsBackAsTheSameDouble)
{
    const SqlDialect &d = sqlDialect(DbTypeSqlite);
    for (double r : {0.1 + 0.2, 1.0 / 3.0, 1250.5, -2.5e-300, 1.7976931348623157e308, 0.0, 1e20}) {
        SCOPED_TRACE(r);
        EXPECT_EQ(d.exactRealLiteral(r).toDouble(), r);
    }
    EXPECT_NE(d.realLiteral(0.1 + 0.2).toDouble(), 0.1 + 0.2);
    EXPECT_EQ(d.exactRealLiteral(std::nan("")), QStringLiteral("NULL"));
}

// --- on the databases ----------------------------------------------------------------

// A value read from a column compares equal to the column through the
// dialect's NULL-safe comparison of its literal: a double written by any
// program (also with more digits than realLiteral writes), a date, a NULL;
// a text compares exactly, so "anna" and "Muller" do not stand for "Anna"
// and "Müller" (MariaDB's collations would say they do).
class NullSafeComparison : public ::testing::TestWithParam<QString> {
protected:
    void SetUp() override
    {
        const auto s = test::settings(GetParam());
        if (!s)
            GTEST_SKIP() << test::skipReason(GetParam());
        settings = *s;
        table = test::tableName(QStringLiteral("null_safe")).toUpper();
    }
    test::DatabaseSettings settings;
    QString table;
};

TEST_P(NullSafeComparison, AValueReadBackFindsItsRowAndATextOnlyItself)
{
    auto db = test::makeBackend(settings);
    ASSERT_EQ(db->DatabaseInit(), QString());
    const SqlDialect &d = db->dialect();
    const QString saved = db->ErrorText();
    db->Execute(QStringLiteral("DROP TABLE ") + table);
    db->SetErrorText(saved);
    ASSERT_EQ(db->Execute(db->fCreateTableStatement(
                  QStringLiteral("T=%1;IN=ID;R=R;D=D;S40=T;M=M;P=ID").arg(table))),
              QString());
    const struct {
        const char *r;   // as another program may write it
        TDateTime date;
        const char *text;
    } rows[] = {
        {"0.30000000000000004", 23601.5, "Anna"},
        {"1250.5", 23601.0, "anna"},
        {"0.333333333333333", 45000.999988425923, "Müller"},
        {"1e20", 1.0, "Muller"},
        {"NULL", 0, nullptr},
    };
    int id = 0;
    for (const auto &row : rows) {
        ++id;
        ASSERT_EQ(db->Execute(QStringLiteral("INSERT INTO %1 (ID,R,D,T,M) VALUES (%2,%3,%4,%5,%5)")
                                  .arg(table)
                                  .arg(id)
                                  .arg(QLatin1String(row.r),
                                       row.date > 9 ? d.profileDateLiteral(row.date) : QStringLiteral("NULL"),
                                       row.text ? d.stringLiteral(QString::fromUtf8(row.text)) : QStringLiteral("NULL"))),
                  QString());
    }
    const auto count = [&](const QString &sWhere) {
        EXPECT_EQ(db->QueryOpen(QStringLiteral("SELECT COUNT(*) AS N FROM %1 WHERE %2").arg(table, sWhere)), QString());
        const int n = db->gI(QStringLiteral("N"), -1);
        db->QueryClose();
        return n;
    };
    for (int k = 1; k <= id; ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(db->QueryOpen(QStringLiteral("SELECT R,D,T,M FROM %1 WHERE ID=%2").arg(table).arg(k)), QString());
        const bool bNull = k == id;
        const double r = db->gR(QStringLiteral("R"), 0);
        const TDateTime date = db->gD(QStringLiteral("D"), 0);
        const QString text = db->gS(QStringLiteral("T"), QString());
        db->QueryClose();
        const QString rLiteral = bNull ? SqlDialect::nullLiteral() : d.exactRealLiteral(r);
        const QString dLiteral = bNull ? SqlDialect::nullLiteral() : d.profileDateLiteral(date);
        const QString tLiteral = bNull ? SqlDialect::nullLiteral() : d.stringLiteral(text);
        const QString sRow = QStringLiteral("ID=%1 AND ").arg(k);
        EXPECT_EQ(count(sRow + d.nullSafeEquals(QStringLiteral("R"), rLiteral)), 1) << str(rLiteral);
        EXPECT_EQ(count(sRow + d.nullSafeEquals(QStringLiteral("D"), dLiteral, ComparedValue::Date)), 1)
            << str(dLiteral);
        EXPECT_EQ(count(d.nullSafeEquals(QStringLiteral("T"), tLiteral, ComparedValue::Text)), 1) << str(tLiteral);
        EXPECT_EQ(count(d.nullSafeEquals(QStringLiteral("M"), tLiteral, ComparedValue::Memo)), 1) << str(tLiteral);
    }
    db->Execute(QStringLiteral("DROP TABLE ") + table);
}

INSTANTIATE_TEST_SUITE_P(Databases, NullSafeComparison, ::testing::ValuesIn(test::allDatabaseNames()),
                         test::DatabaseNamePrinter());

class HostileCallers : public ::testing::TestWithParam<QString> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(corpus().error.isEmpty()) << str(corpus().error);
        const auto s = test::settings(GetParam());
        if (!s)
            GTEST_SKIP() << test::skipReason(GetParam());
        settings = *s;
        table = test::tableName(QStringLiteral("hostile_callers")).toUpper();
    }

    // Every caller's literal of every hostile value, inserted as its own row
    // into a fresh table through db and read back.
    void runAllCallers(SqxBackend &db)
    {
        const QString saved = db.ErrorText();
        db.Execute(QStringLiteral("DROP TABLE ") + table);
        db.SetErrorText(saved);
        ASSERT_EQ(db.Execute(db.fCreateTableStatement(QStringLiteral("T=%1;IN=ID;I=CALLER;M=TXT;P=ID").arg(table))),
                  QString());
        TUserLogin profile;
        profile.SetDbType(settings.dbType);
        TSQX sqx;   // a component before its Init(): the literals of the profile's back-end class
        sqx.SetUserLogin(&profile);
        const bool escapes = [&] {
            auto *mysql = dynamic_cast<TSQY_MYSQL *>(&db);
            return !mysql || mysql->backslashEscapes();
        }();
        struct Caller {
            const char *name;
            std::function<QString(const QString &)> literal;
            bool trims;
        };
        std::vector<Caller> callers = {
            {"vS", [&](const QString &v) { return db.vS(v); }, false},
            {"vX", [&](const QString &v) { return db.vX(v, 2000000); }, false},
            {"dialect", [&](const QString &v) { return db.dialect().memoLiteral(v); }, false},
            {"fMemoUpdate", nullptr, false},
        };
        // The class's own forms read the session the back-end sets up (backslash escapes on).
        if (escapes) {
            callers.push_back({"TSQX before Init", [&](const QString &v) { return sqx.vS(v); }, false});
            callers.push_back({"SqxStringToSQL", [&](const QString &v) { return SqxStringToSQL(v, settings.dbType); },
                               settings.dbType == QLatin1String("MYSQL")});
        }
        int id = 0;
        QList<QString> expected;
        for (int c = 0; c < int(callers.size()); ++c) {
            for (const test::HostileValue &h : corpus().values) {
                SCOPED_TRACE(std::string(callers[c].name) + " / " + h.name.toStdString());
                ++id;
                if (!callers[c].literal) {
                    ASSERT_EQ(db.Execute(QStringLiteral("INSERT INTO %1 (ID,CALLER,TXT) VALUES (%2,%3,'')")
                                             .arg(table).arg(id).arg(c)),
                              QString());
                    ASSERT_EQ(db.Execute(db.fMemoUpdateStatement(QStringLiteral("TXT"), h.value, table,
                                                                 QStringLiteral("ID"), id)),
                              QString());
                } else {
                    ASSERT_EQ(db.Execute(QStringLiteral("INSERT INTO %1 (ID,CALLER,TXT) VALUES (%2,%3,%4)")
                                             .arg(table).arg(id).arg(c).arg(callers[c].literal(h.value))),
                              QString());
                }
                expected.append(callers[c].trims ? trimBlanks(h.stored) : h.stored);
            }
        }
        ASSERT_EQ(db.QueryOpen(QStringLiteral("SELECT COUNT(*) AS N FROM ") + table), QString());
        EXPECT_EQ(db.gI(QStringLiteral("N"), -1), id) << "no extra rows";
        ASSERT_EQ(db.QueryOpen(QStringLiteral("SELECT ID,TXT FROM %1 ORDER BY ID").arg(table)), QString());
        for (int k = 0; k < id; ++k) {
            SCOPED_TRACE(k);
            ASSERT_FALSE(db.Eof());
            const QString back = db.gS(QStringLiteral("TXT"), QString());
            EXPECT_EQ(back, expected.at(k)) << "length " << back.size() << " vs " << expected.at(k).size();
            db.Next();
        }
        db.QueryClose();
        // A WHERE with each value's literal finds its rows and no others.
        for (const test::HostileValue &h : corpus().values) {
            if (h.value.size() > 1000)
                continue;
            SCOPED_TRACE(h.name.toStdString());
            int same = 0;
            for (const test::HostileValue &other : corpus().values)
                same += other.stored == h.stored ? 1 : 0;
            // MySQL compares bytes only as BINARY: its collations ignore case and trailing blanks.
            const QString binary = settings.dbType == QLatin1String("MYSQL") ? QStringLiteral("BINARY ") : QString();
            ASSERT_EQ(db.QueryOpen(QStringLiteral("SELECT COUNT(*) AS N FROM %1 WHERE CALLER=0 AND %2TXT=%2%3")
                                       .arg(table, binary, db.vS(h.value))),
                      QString());
            EXPECT_EQ(db.gI(QStringLiteral("N"), -1), same);
        }
        db.QueryClose();
        db.Execute(QStringLiteral("DROP TABLE ") + table);
    }

    test::DatabaseSettings settings;
    QString table;
};

TEST_P(HostileCallers, EveryCallerReadsBackExactly)
{
    auto db = test::makeBackend(settings);
    ASSERT_EQ(db->DatabaseInit(), QString());
    runAllCallers(*db);
}

// MariaDB in both escape modes: a caller's connection without backslash escapes
// is linked, and the back-end's literals follow its session.
TEST_P(HostileCallers, EveryCallerReadsBackOnALinkedSessionWithoutBackslashEscapes)
{
    if (settings.dbType != QLatin1String("MYSQL"))
        GTEST_SKIP() << "only MySQL/MariaDB has a backslash escape mode";
    DbConnection caller;
    qz::test::setUpCallerConnection(caller, settings);
    ASSERT_NO_THROW(caller.connect());
    ASSERT_NO_THROW(caller.execute(QStringLiteral("SET NAMES utf8mb4")));
    ASSERT_NO_THROW(caller.execute(QStringLiteral("SET SESSION sql_mode='NO_BACKSLASH_ESCAPES'")));
    auto db = test::makeBackend(settings);
    ASSERT_EQ(db->ConnectionLink(&caller), QString());
    ASSERT_FALSE(dynamic_cast<TSQY_MYSQL *>(db.get())->backslashEscapes());
    runAllCallers(*db);
    db->ConnectionUnLink();
}

INSTANTIATE_TEST_SUITE_P(Databases, HostileCallers, ::testing::ValuesIn(test::allDatabaseNames()),
                         test::DatabaseNamePrinter());

} // namespace
