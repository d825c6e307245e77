// SPDX-License-Identifier: MIT
// The one dialect object per back-end: every string form of every dialect,
// read with that dialect's lexical rules, is one literal that stands for the
// value (unpaired surrogates as U+FFFD); and on the databases that are there
// (SQLite always, MariaDB from the test command, in both escape modes) every
// caller's literal is read back exactly, with no extra rows.
#include "database/cprg_QZ_SQX.h"
#include "database/sql_dialect.h"
#include "platform/db_connection.h"
#include "tests/common/hostile_values.h"
#include "tests/database/backend_fixture.h"
#include "tests/database/sql_literal_scanner.h"
#include "util/cmod_string.h"

#include <gtest/gtest.h>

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
            if (z != h.value && z != QLatin1String("NULL") && !z.front().isDigit())
                EXPECT_TRUE(isOneLiteralOf(z, form.lexis, h.stored));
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
            if (form.typeCode != DbTypeUnknown)
                EXPECT_EQ(d.profileDateLiteral(date), QStringLiteral("NULL"));
        }
    }
}

// --- on the databases ----------------------------------------------------------------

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
    caller.setDriverName(QStringLiteral("QMYSQL"));
    caller.setServer(settings.server);
    caller.setPort(settings.port);
    caller.setDatabase(settings.database);
    caller.setUserName(settings.user);
    caller.setPassword(settings.password);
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
