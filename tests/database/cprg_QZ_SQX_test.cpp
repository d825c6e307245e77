// SPDX-License-Identifier: MIT
// Tests of the stand-alone literal functions of the database component's unit.
#include "database/cprg_QZ_SQX.h"
#include "database/sql_literal_text.h"
#include "tests/common/hostile_values.h"
#include "tests/common/test_dates.h"
#include "tests/common/test_strings.h"
#include "tests/database/sql_literal_scanner.h"
#include "util/cmod_string.h"

#include <QDateTime>
#include <QLocale>

#include <gtest/gtest.h>

using qz::test::isOneLiteralOf;
using qz::test::LiteralDialect;
using qz::test::dateOf;

namespace {

// The string rule for MySQL and Oracle step by step with the "$$$$" marker,
// as it was first written.  For every value without "$$$$" the one-pass
// builder must give the same text.  MySQL's form is the back-end's own vS of
// the trimmed text: line breaks and double quotes stay as they are (a "\r\n"
// or "\"" escape would read as two characters in a session without backslash
// escapes).
QString markerStringToSql(QString s, const QString &dbType)
{
    if (dbType == QLatin1String("MYSQL")) {
        s.replace(QLatin1String("\\"), QLatin1String("$$$$"));
        s = qz::trimBlanks(s);
        // The quote doubled, as in every session mode (the rule once wrote a backslash before it).
        s.replace(QLatin1String("'"), QLatin1String("''"));
        s.replace(QLatin1String("$$$$"), QLatin1String("\\\\"));
    } else if (dbType == QLatin1String("ORACLE")) {
        s.replace(QLatin1String("'"), QLatin1String("$$$$"));
        s = qz::trimBlanks(s);
        s.replace(QLatin1String("\r\n"), QLatin1String("' || chr(13) || chr(10) || '"));
        s = qz::trimBlanks(s);
        s.replace(QLatin1String("$$$$"), QLatin1String("''"));
    } else {
        s.replace(QLatin1String("'"), QLatin1String("''"));
    }
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

// Type names as the profile may hold them, with the dialect their server reads.
struct TypeName {
    const char *name;
    LiteralDialect dialect;
    bool trims;  // MySQL and Oracle forms drop blanks at the ends
};
const TypeName kTypeNames[] = {
    {"MYSQL", LiteralDialect::MySqlBackslash, true},
    {"mysql", LiteralDialect::MySqlBackslash, true},
    {" MYSQL", LiteralDialect::MySqlBackslash, true},
    {"MySql ", LiteralDialect::MySqlBackslash, true},
    {"ORACLE", LiteralDialect::OracleConcat, true},
    {" oracle ", LiteralDialect::OracleConcat, true},
    {"MSSQL", LiteralDialect::Standard, false},
    {"ADOMDB", LiteralDialect::Standard, false},
    {"SQLITE", LiteralDialect::SqliteConcat, false},
    {"POSTGRE", LiteralDialect::Standard, false},
    {"DB2", LiteralDialect::Standard, false},
    {"", LiteralDialect::Standard, false},
    {"PostgreSQL", LiteralDialect::Standard, false},
};

} // namespace

// --- Strings -----------------------------------------------------------------

TEST(SqxStringToSQL, PartCases)
{
    const struct {
        const char *value;
        const char *type;
        const char *literal;
    } cases[] = {
        {"a'b", "MSSQL", "'a''b'"},
        {"a'b", "MYSQL", "'a''b'"},
        {"a'b", "ORACLE", "'a''b'"},
        {"a'b", "SQLITE", "'a''b'"},
        {"a\\b", "MYSQL", "'a\\\\b'"},
        {"a\"b", "MYSQL", "'a\"b'"},
        {"a\r\nb", "MYSQL", "'a\r\nb'"},
        {"a\r\nb", "ORACLE", "'a' || chr(13) || chr(10) || 'b'"},
        {"  x  ", "MYSQL", "'x'"},
        {"  x  ", "ORACLE", "'x'"},
        {"  x  ", "MSSQL", "'  x  '"},
        {"\r\nx\r\n", "MYSQL", "'x'"},
        // Every spelling of the type name gets the type's escaping.
        {"\\' OR 1=1 -- ", "mysql", "'\\\\'' OR 1=1 --'"},
        {"\\' OR 1=1 -- ", " MYSQL", "'\\\\'' OR 1=1 --'"},
        {"a'b", " oracle ", "'a''b'"},
        {"a\r\nb", "Oracle", "'a' || chr(13) || chr(10) || 'b'"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.value) + " / " + c.type);
        EXPECT_EQ(str(SqxStringToSQL(QString::fromUtf8(c.value), QString::fromUtf8(c.type))), c.literal);
    }
}

TEST(SqxStringToSQL, ValueWithMarkerTextKeepsIt)
{
    const struct {
        const char *value;
        const char *type;
        const char *literal;
    } cases[] = {
        {"ab$$$$cd", "MYSQL", "'ab$$$$cd'"},
        {"ab$$$$cd", "ORACLE", "'ab$$$$cd'"},
        {"ab$$$$cd", "MSSQL", "'ab$$$$cd'"},
        {"$$$$'", "MYSQL", "'$$$$'''"},
        {"$$$$'", "ORACLE", "'$$$$'''"},
        {"\\$$$$\\", "MYSQL", "'\\\\$$$$\\\\'"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.value) + " / " + c.type);
        EXPECT_EQ(str(SqxStringToSQL(QString::fromUtf8(c.value), QString::fromUtf8(c.type))), c.literal);
    }
}

class SqxHostileValues : public ::testing::Test {
protected:
    static void SetUpTestSuite() { corpus = new qz::test::HostileCorpus(qz::test::loadHostileValues()); }
    static void TearDownTestSuite()
    {
        delete corpus;
        corpus = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(corpus->error.isEmpty()) << str(corpus->error); }

    static qz::test::HostileCorpus *corpus;
};
qz::test::HostileCorpus *SqxHostileValues::corpus = nullptr;

// Without "$$$$" in the value the text is exactly the step-by-step rule's.
TEST_F(SqxHostileValues, OutputWithoutMarkerIsTheStepByStepRule)
{
    for (const char *type : {"MYSQL", "ORACLE", "MSSQL"}) {
        for (const auto &entry : corpus->values) {
            if (entry.value.contains(QLatin1String("$$$$")))
                continue;
            SCOPED_TRACE(str(entry.name) + " / " + type);
            EXPECT_EQ(SqxStringToSQL(entry.value, QString::fromLatin1(type)),
                      markerStringToSql(entry.stored, QString::fromLatin1(type)));
        }
    }
}

// No value ends the literal early, under the dialect of every type name, and
// the server reads back the value (trimmed where the form trims).
TEST_F(SqxHostileValues, EveryValueIsOneLiteralOfItsDialect)
{
    for (const TypeName &type : kTypeNames) {
        for (const auto &entry : corpus->values) {
            SCOPED_TRACE(str(entry.name) + " / '" + type.name + "'");
            const QString expected = type.trims ? qz::trimBlanks(entry.stored) : entry.stored;
            EXPECT_TRUE(isOneLiteralOf(SqxStringToSQL(entry.value, QString::fromUtf8(type.name)), type.dialect,
                                       expected));
        }
    }
}

// SQLite's own builder: a text with a NUL is one blob read as text, so the NUL
// cannot end the statement's text and a thousand NULs are no deeper than one.
TEST(SqxStringToSQL, SqliteNulTextIsOneHexBlob)
{
    const QString value = QStringLiteral("a") + QChar(0) + QStringLiteral("b'c");
    EXPECT_EQ(str(SqxStringToSQL(value, QStringLiteral("SQLITE"))), "CAST(X'6100622763' AS TEXT)");
    EXPECT_EQ(str(SqxStringToSQL(value, QStringLiteral(" sqlite"))), "CAST(X'6100622763' AS TEXT)");
}

// A session of the caller may run without backslash escapes: the MySQL form
// must still be one literal there (its quotes are doubled, never backslashed).
TEST_F(SqxHostileValues, MySqlFormIsOneLiteralWithoutBackslashEscapesToo)
{
    for (const auto &entry : corpus->values) {
        SCOPED_TRACE(str(entry.name));
        const QString literal = SqxStringToSQL(entry.value, QStringLiteral("MYSQL"));
        const qz::test::LiteralScan scan = qz::test::scanStringLiteral(literal, LiteralDialect::Standard);
        EXPECT_TRUE(scan.ok) << str(scan.error);
        EXPECT_EQ(scan.end, literal.size());
        // Without backslashes it reads back unchanged.
        if (!entry.value.contains(QLatin1Char('\\'))) {
            EXPECT_EQ(scan.value, qz::trimBlanks(entry.stored));
        }
    }
}

// A value read back in the wrong dialect shows why the type name must be matched
// loosely: the quote-doubled form ends early on a MySQL server.
TEST(SqxStringToSQL, QuoteDoublingAloneIsNotSafeOnMySql)
{
    const QString value = QStringLiteral("\\' OR 1=1 -- ");
    EXPECT_FALSE(isOneLiteralOf(SqxStringToSQL(value, QStringLiteral("MSSQL")), LiteralDialect::MySqlBackslash, value));
    EXPECT_TRUE(isOneLiteralOf(SqxStringToSQL(value, QStringLiteral("mysql")), LiteralDialect::MySqlBackslash,
                               qz::trimBlanks(value)));
}

// --- Dates -------------------------------------------------------------------

TEST(SqxDateToSQL, FormsPerType)
{
    const TDateTime part = dateOf(2012, 10, 27, 14, 30, 5);
    const TDateTime earlyDay = dateOf(2012, 3, 4, 5, 6, 7);
    const struct {
        const char *type;
        TDateTime date;
        const char *literal;
    } cases[] = {
        {"MYSQL", part, "'20121027143005'"},
        {"MYSQL", 0.0, "NULL"},
        {"MYSQL", 5.0, "NULL"},
        {" mysql ", part, "'20121027143005'"},
        {"ADOMDB", part, "#10-27-2012 14.30.05#"},
        {"ADOMDB", earlyDay, "#3-4-2012 05.06.07#"},
        {"ADOMDB", 0.0, "NULL"},
        {"ADOMDB", 5.0, "NULL"},
        {"MSSQL", part, "'20121027 14:30:05'"},
        {"MSSQL", earlyDay, "'20120304 05:06:07'"},
        {"MSSQL", 0.0, "NULL"},
        {"MSSQL", 9.000001, "NULL"},
        {"ORACLE", part, "'2012-10-27 14:30:05'"},
        {"ORACLE", -1.0, "NULL"},
        {"ORACLE", 5.0, "NULL"},
        {"SQLITE", part, "20121027143005"},
        {"SQLITE", 0.0, "NULL"},
        {"SQLITE", 5.0, "NULL"},
        {"sqlite", earlyDay, "20120304050607"},
        {"POSTGRE", part, ""},
        {"DB2", part, ""},
        {"PostgreSQL", part, ""},
        {"", part, ""},
        {"MYSQL", 2958466.0 + 400.0, "NULL"},  // beyond the year 9999
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.type) + " / " + std::to_string(c.date));
        EXPECT_EQ(str(SqxDateToSQL(QString::fromUtf8(c.type), c.date)), c.literal);
    }
}

TEST(SqxDateToSQL, DoesNotDependOnTheLocale)
{
    const TDateTime date = dateOf(2012, 10, 27, 14, 30, 5);
    const QLocale previous;
    for (const QLocale &locale : {QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::Arabic, QLocale::Egypt), QLocale(QLocale::Finnish, QLocale::Finland)}) {
        QLocale::setDefault(locale);
        SCOPED_TRACE(str(locale.name()));
        EXPECT_EQ(SqxDateToSQL(QStringLiteral("MSSQL"), date), QStringLiteral("'20121027 14:30:05'"));
        EXPECT_EQ(SqxDateToSQL(QStringLiteral("ORACLE"), date), QStringLiteral("'2012-10-27 14:30:05'"));
        EXPECT_EQ(SqxDateToSQL(QStringLiteral("ADOMDB"), date), QStringLiteral("#10-27-2012 14.30.05#"));
    }
    QLocale::setDefault(previous);
}

// --- Booleans and numbers ----------------------------------------------------

TEST(SqxBooleanToString, FormsPerType)
{
    const struct {
        const char *type;
        const char *yes;
        const char *no;
    } cases[] = {
        {"MYSQL", "1", "0"}, {"MSSQL", "1", "0"}, {"ORACLE", "1", "0"}, {" oracle", "1", "0"},
        {"SQLITE", "1", "0"}, {"ADOMDB", "TRUE", "FALSE"}, {"adomdb ", "TRUE", "FALSE"},
        {"POSTGRE", "", ""}, {"DB2", "", ""}, {"XYZ", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        const QString type = QString::fromUtf8(c.type);
        EXPECT_EQ(str(SqxBooleanToString(true, type)), c.yes);
        EXPECT_EQ(str(SqxBooleanToString(false, type)), c.no);
        EXPECT_EQ(str(SqxBooleanToSQL(true, type)), c.yes);
        EXPECT_EQ(str(SqxBooleanToSQL(false, type)), c.no);
    }
}

TEST(SqxDoubleToString, PointWithoutGroupingForEveryType)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const char *type : {"MYSQL", "ORACLE", "ADOMDB", "XYZ", ""}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(SqxDoubleToString(QString::fromLatin1(type), 1234567.5), QStringLiteral("1234567.5"));
        EXPECT_EQ(SqxDoubleToSQL(QString::fromLatin1(type), -0.25), QStringLiteral("-0.25"));
        EXPECT_EQ(SqxDoubleToSQL(QString::fromLatin1(type), 1e20), QStringLiteral("1E20"));
    }
    QLocale::setDefault(previous);
}
