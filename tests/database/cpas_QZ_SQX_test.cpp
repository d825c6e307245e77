// SPDX-License-Identifier: MIT
// Tests of TSQY, the abstract database object, through the test back-ends.
#include "database/cpas_QZ_SQX.h"
#include "database/sql_literal_text.h"
#include "tests/common/hostile_values.h"
#include "tests/common/test_dates.h"
#include "tests/common/test_strings.h"
#include "tests/database/sql_literal_scanner.h"
#include "tests/database/test_backend.h"
#include "util/cmod_string.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

using qz::test::isOneLiteralOf;
using qz::test::LiteralDialect;
using qz::test::dateOf;

namespace {

// Sets the default locale for one test and restores it afterwards.
class ScopedDefaultLocale {
public:
    // The initializer list runs before the body, so m_previous holds the default that was in force
    // before setDefault replaces it.
    explicit ScopedDefaultLocale(const QLocale &locale) : m_previous(QLocale()) { QLocale::setDefault(locale); }
    // Restoring in the destructor also covers a test body that is left early, by a fatal assertion
    // or an exception.
    ~ScopedDefaultLocale() { QLocale::setDefault(m_previous); }

private:
    QLocale m_previous;
};

} // namespace

// --- Type codes --------------------------------------------------------------

TEST(TSQY, DbTypeCodeMatchesTheNameTrimmedAndUpperCased)
{
    // Case and surrounding white space, tabs and line ends included, do not matter, but inner
    // blanks and extra letters do. The full name PostgreSQL therefore gives 0, the code for an
    // unknown type, while POSTGRE gives 6.
    const struct {
        const char *name;
        int code;
    } cases[] = {
        {"MYSQL", 1}, {" mysql ", 1}, {"MySql", 1}, {"ADOMDB", 2}, {"mssql", 3}, {"\tORACLE\n", 4},
        {"SQLite", 5}, {"POSTGRE", 6}, {"db2", 7}, {"PostgreSQL", 0}, {"MY SQL", 0}, {"", 0},
        {"ORACLE9", 0}, {"ADOMDF", 0},
    };
    // One back-end serves the whole table, so SetDbType must replace the type left by the previous
    // row. The rows with code 0 would show a stale code.
    TestBackend backend;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qz::dbTypeCode(QString::fromUtf8(c.name)), c.code);
        backend.SetDbType(QString::fromUtf8(c.name));
        EXPECT_EQ(backend.DbTypeCode(), c.code);
    }
}

TEST(TSQY, ConstructorsStartWithoutProviderAndTypeAndKeepTheApplicationObject)
{
    // The application object is declared before the back-ends, so it is destroyed after them.
    RecordingApplicationLog app;
    TestBackend plain;
    TestBackend withApp(&app);
    EXPECT_TRUE(plain.Provider().isEmpty());
    EXPECT_TRUE(plain.DbType().isEmpty());
    EXPECT_EQ(plain.App(), nullptr);
    EXPECT_EQ(withApp.App(), &app);
}

// A caller looping "until Eof" over a back-end without a query must stop at once.
TEST(TSQY, CursorStateDefaultsAreThoseOfAnEmptyQuery)
{
    TestBackend backend;
    EXPECT_EQ(backend.RecordCount(), 0);
    EXPECT_TRUE(backend.Eof());
    // Bof and Eof hold together, which is the usual sign of a result without rows; a backward loop
    // ends at once just like a forward one.
    EXPECT_TRUE(backend.Bof());
    EXPECT_TRUE(backend.Empty());
    EXPECT_FALSE(backend.Modified());
    EXPECT_EQ(backend.ApplyUpdates(), QString());
    EXPECT_EQ(backend.TableCount(), 0);
    EXPECT_EQ(backend.FieldCount(), 0);
    EXPECT_EQ(backend.IndexCount(), 0);
    EXPECT_EQ(backend.Field(QStringLiteral("X")), nullptr);
    // The base class returns an empty text here and does not hand back the fallback passed as
    // second argument.
    EXPECT_EQ(backend.gS(QStringLiteral("X"), QStringLiteral("fallback")), QString());
}

// --- Literals ----------------------------------------------------------------

TEST(TSQY, StringIntegerAndBooleanLiterals)
{
    TestBackend backend;
    EXPECT_EQ(backend.vS(QStringLiteral("it's")), QStringLiteral("'it''s'"));
    // An empty QString becomes an empty literal, not NULL; vZ further down differs in this.
    EXPECT_EQ(backend.vS(QString()), QStringLiteral("''"));
    EXPECT_EQ(backend.vI(-42), QStringLiteral("-42"));
    // The smallest qint32 has no positive counterpart, so code that prints a sign and then the
    // negated value would overflow here.
    EXPECT_EQ(backend.vI(std::numeric_limits<qint32>::min()), QStringLiteral("-2147483648"));
    EXPECT_EQ(backend.vB(true), QStringLiteral("TRUE"));
    EXPECT_EQ(backend.vB(false), QStringLiteral("FALSE"));
    EXPECT_EQ(TSQY::ClassvS(QStringLiteral("a'b")), QStringLiteral("'a''b'"));
}

TEST(TSQY, DecimalLiteralUsesPointAndNoGroupingUnderEveryLocale)
{
    // The form switches to an exponent below 1E-4 and from 1E15 on, because 15 significant digits
    // are carried: 123456789012345 still fits, 1E15 would need 16 digits. The exponent has no plus
    // sign and no leading zero. Negative zero loses its sign, and 0.1 + 0.2, which is slightly
    // more than 0.3 in binary, rounds to 0.3. DblNullValue is written as an ordinary number and
    // does not turn into NULL.
    const struct {
        double value;
        const char *text;
    } cases[] = {
        {1234.5, "1234.5"}, {-0.5, "-0.5"}, {0.0, "0"}, {-0.0, "0"}, {12.5, "12.5"},
        {1234567.25, "1234567.25"}, {0.1, "0.1"}, {0.0001, "0.0001"}, {0.00001, "1E-5"},
        {1.5e-7, "1.5E-7"}, {1e20, "1E20"}, {123456789012345.0, "123456789012345"},
        {1e15, "1E15"}, {-2.5e-300, "-2.5E-300"}, {1.0 / 3.0, "0.333333333333333"}, {0.1 + 0.2, "0.3"},
        {DblNullValue, "1.23456E40"},
    };
    // These locales differ in decimal sign and grouping. Under a German default, locale-aware
    // formatting would turn 1234.5 into 1.234,5, and its comma would split a value list in SQL.
    const QLocale locales[] = {
        QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale(QLocale::French, QLocale::France), QLocale(QLocale::German, QLocale::Switzerland),
        QLocale(QLocale::Arabic, QLocale::Egypt), QLocale::c(),
    };
    TestBackend backend;
    for (const QLocale &locale : locales) {
        // The guard lives for one pass of the loop, so the old default is back before the next
        // locale is set.
        ScopedDefaultLocale scoped(locale);
        SCOPED_TRACE(str(locale.name()));
        for (const auto &c : cases) {
            SCOPED_TRACE(c.text);
            const QString text = backend.vR(c.value);
            EXPECT_EQ(text, QString::fromLatin1(c.text));
            // The text reads back as the same value to the 15 significant digits it carries.
            bool ok = false;
            // The C locale is named explicitly because the default has just been changed. The
            // QString copy is needed since replace works in place and text must stay as vR gave
            // it.
            const double back = QLocale::c().toDouble(QString(text).replace(QLatin1Char('E'), QLatin1Char('e')), &ok);
            EXPECT_TRUE(ok);
            // Comparing the doubles directly would fail for 1/3, since 0.333333333333333 reads
            // back as a neighbouring value. Both sides are therefore rounded to 15 digits first.
            EXPECT_EQ(QString::number(back, 'g', 15), QString::number(c.value, 'g', 15));
        }
    }
}

TEST(TSQY, DecimalLiteralOfNonFiniteValuesIsNull)
{
    // None of the three non-finite values can be written as digits, and the sign of an infinity is
    // dropped too.
    EXPECT_EQ(TSQY::ClassvR(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("NULL"));
    EXPECT_EQ(TSQY::ClassvR(std::numeric_limits<double>::infinity()), QStringLiteral("NULL"));
    EXPECT_EQ(TSQY::ClassvR(-std::numeric_limits<double>::infinity()), QStringLiteral("NULL"));
}

TEST(TSQY, DateLiteral)
{
    // Day 0 is 1899-12-30, so 9 days later is 1900-01-08. Values up to and including 9.000001
    // count as not set and give NULL. With 9.00001 the fraction is 0.864 seconds, which is cut and
    // not rounded up, hence 000000 as the time. In the row for 4 March both numbers are below 13,
    // so swapped day and month would still form a valid date and show up only in the text. A year
    // of five digits does not fit the 14-digit form and gives NULL.
    const struct {
        const char *label;
        TDateTime date;
        const char *text;
    } cases[] = {
        {"zero", 0.0, "NULL"},
        {"negative", -3.5, "NULL"},
        {"just below 0.001", 0.0009, "NULL"},
        {"0.001 is not empty but not set", 0.001, "NULL"},
        {"five", 5.0, "NULL"},
        {"9.000001 is not set", 9.000001, "NULL"},
        {"just above 9.000001", 9.00001, "19000108000000"},
        {"Part example", dateOf(2012, 10, 27, 14, 30, 5), "20121027143005"},
        {"day below 13", dateOf(2012, 3, 4, 5, 6, 7), "20120304050607"},
        {"last second of a day", dateOf(1999, 12, 31, 23, 59, 59), "19991231235959"},
        {"beyond year 9999", 2958466.0 + 400.0, "NULL"},
    };
    TestBackend backend;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(backend.vD(c.date), QString::fromLatin1(c.text));
    }
}

TEST(TSQY, DateTextLiteralPassesDateTextsAndQuotesEverythingElse)
{
    // A text passes unchanged when it is a date as a whole, bare or in apostrophes, or the word
    // NULL; empty and blank texts become NULL. Starting with digits or being enclosed in
    // apostrophes is not enough: '2012' OR '1'='1' has further apostrophes inside, so it is quoted
    // as a plain string and its apostrophes are doubled.
    const struct {
        const char *value;
        const char *base;     // TSQY's vZ
        const char *dialect;  // vZ of a back-end whose vS doubles backslashes
    } cases[] = {
        {"20121027143005", "20121027143005", "20121027143005"},
        {"'2012-10-27 14:30:05'", "'2012-10-27 14:30:05'", "'2012-10-27 14:30:05'"},
        // "#" marks only in the Access dialect (TSQY_ADOMDB, below): in MariaDB "#" starts a comment.
        {"#10-27-2012 14.30.05#", "'#10-27-2012 14.30.05#'", "'#10-27-2012 14.30.05#'"},
        {"#1#,(SELECT 1)#", "'#1#,(SELECT 1)#'", "'#1#,(SELECT 1)#'"},
        {"NULL", "NULL", "NULL"},
        {"", "NULL", "NULL"},
        {"   ", "NULL", "NULL"},
        {"2012; DROP TABLE T", "'2012; DROP TABLE T'", "'2012; DROP TABLE T'"},
        {"20121027 -- ", "'20121027 -- '", "'20121027 -- '"},
        {"'2012' OR '1'='1'", "'''2012'' OR ''1''=''1'''", "'''2012'' OR ''1''=''1'''"},
        {"\\' OR 1=1 -- ", "'\\'' OR 1=1 -- '", "'\\\\'' OR 1=1 -- '"},
    };
    TestBackend base;
    TestDialectBackend dialect;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(base.vZ(QString::fromUtf8(c.value)), QString::fromUtf8(c.base));
        // The static variant has no object and so cannot reach an overridden vS, which is why it
        // is held against the base column even where the dialect differs.
        EXPECT_EQ(TSQY::ClassvZ(QString::fromUtf8(c.value)), QString::fromUtf8(c.base));
        // The last row is the one where the two columns differ: vZ falls back to the vS of the
        // object, which doubles the backslash.
        EXPECT_EQ(dialect.vZ(QString::fromUtf8(c.value)), QString::fromUtf8(c.dialect));
    }
}

TEST(TSQY, CutLiteralUsesTheVsOfTheActualClass)
{
    // The cut is applied to the raw value and the quoting follows. With a\b'c and a limit of 4,
    // a\b' is kept and its apostrophe doubled afterwards. Cutting the finished literal instead
    // could lose the closing apostrophe or split a doubled one.
    const struct {
        QString value;
        // Counted in UTF-16 units of the raw value, so an emoji takes two. Zero and negative
        // limits give an empty literal.
        int maxLen;
        QString base;
        QString dialect;
    } cases[] = {
        {QStringLiteral("abcdef"), 3, QStringLiteral("'abc'"), QStringLiteral("'abc'")},
        {QStringLiteral("abc"), 0, QStringLiteral("''"), QStringLiteral("''")},
        {QStringLiteral("abc"), -5, QStringLiteral("''"), QStringLiteral("''")},
        {QStringLiteral("abc"), 10, QStringLiteral("'abc'"), QStringLiteral("'abc'")},
        {QStringLiteral("a\\b'c"), 4, QStringLiteral("'a\\b'''"), QStringLiteral("'a\\\\b'''")},
        // A cut never leaves half a surrogate pair behind.
        {QStringLiteral("a\U0001F600b"), 2, QStringLiteral("'a'"), QStringLiteral("'a'")},
        {QStringLiteral("a\U0001F600b"), 3, QStringLiteral("'a\U0001F600'"), QStringLiteral("'a\U0001F600'")},
    };
    TestBackend base;
    TestDialectBackend dialect;
    // Calling through the base type shows that vX, reached from TSQY, picks up the dialect's vS by
    // virtual dispatch.
    const TSQY &dialectAsBase = dialect;
    for (const auto &c : cases) {
        SCOPED_TRACE(str(c.value) + " / " + std::to_string(c.maxLen));
        EXPECT_EQ(base.vX(c.value, c.maxLen), c.base);
        EXPECT_EQ(TSQY::ClassvX(c.value, c.maxLen), c.base);
        EXPECT_EQ(dialectAsBase.vX(c.value, c.maxLen), c.dialect);
    }
}

// --- CREATE TABLE ------------------------------------------------------------

TEST(TSQY, CreateTableStatement)
{
    // The parameter text is a list of pairs split at semicolons. T names the table, P adds a key
    // column, and other letters on the left define the column named on the right. In
    // NS40=PER_NAME, S gives the text type, 40 its length and N adds NOT NULL. Column definitions
    // keep their list order, and the key clause comes last wherever its P entries stand, as the
    // row starting with P=B shows.
    const struct {
        const char *label;
        // Letters on the left are read without regard to case and blanks around both sides are
        // dropped, but names keep their case: s20 = b gives the column b, not B.
        const char *params;
        const char *base;     // TSQY's type names
        const char *dialect;  // MySQL-like type names and table end
    } cases[] = {
        {"Part example", "T=PERSON;IN=PER_ID;NS40=PER_NAME;D=PER_DATUM;P=PER_ID",
         "CREATE TABLE PERSON (PER_ID INTEGER NOT NULL,PER_NAME VARTEXT(40) NOT NULL,PER_DATUM DATETIME,"
         "PRIMARY KEY (PER_ID))",
         "CREATE TABLE PERSON (PER_ID INTEGER NOT NULL,PER_NAME VARCHAR(40) NOT NULL,PER_DATUM DATETIME,"
         "PRIMARY KEY (PER_ID)) ENGINE=MyISAM;"},
        {"length followed by N is 0", "T=X;S40N=A", "CREATE TABLE X (A VARTEXT(0) NOT NULL)",
         "CREATE TABLE X (A VARCHAR(0) NOT NULL) ENGINE=MyISAM;"},
        {"S without length", "T=X;S=A", "CREATE TABLE X (A VARTEXT(0))", "CREATE TABLE X (A VARCHAR(0)) ENGINE=MyISAM;"},
        {"blank before the length", "T=X;S 30=A", "CREATE TABLE X (A VARTEXT(30))",
         "CREATE TABLE X (A VARCHAR(30)) ENGINE=MyISAM;"},
        {"only the first T names the table", "T=FIRST;I=A;T=SECOND", "CREATE TABLE FIRST (A INTEGER)",
         "CREATE TABLE FIRST (A INTEGER) ENGINE=MyISAM;"},
        {"several P form one compound key", "T=X;I=A;I=B;P=A;P=B",
         "CREATE TABLE X (A INTEGER,B INTEGER,PRIMARY KEY (A,B))",
         "CREATE TABLE X (A INTEGER,B INTEGER,PRIMARY KEY (A,B)) ENGINE=MyISAM;"},
        {"key columns in list order", "P=B;T=X;I=A;IN=B;P=A",
         "CREATE TABLE X (A INTEGER,B INTEGER NOT NULL,PRIMARY KEY (B,A))",
         "CREATE TABLE X (A INTEGER,B INTEGER NOT NULL,PRIMARY KEY (B,A)) ENGINE=MyISAM;"},
        {"no key", "T=X;R=A;B=B;M=C;D=D", "CREATE TABLE X (A DOUBLE,B BIT,C LONGTEXT,D DATETIME)",
         "CREATE TABLE X (A DOUBLE,B TinyInt,C LONGTEXT,D DATETIME) ENGINE=MyISAM;"},
        {"lower case, blanks and a final ;", " t = X ; in = A ; s20 = b ;",
         "CREATE TABLE X (A INTEGER NOT NULL,b VARTEXT(20))",
         "CREATE TABLE X (A INTEGER NOT NULL,b VARCHAR(20)) ENGINE=MyISAM;"},
        {"text after a second = is dropped", "T=X;S10=A=ignored", "CREATE TABLE X (A VARTEXT(10))",
         "CREATE TABLE X (A VARCHAR(10)) ENGINE=MyISAM;"},
        {"two type letters give two pairs", "T=X;ID=A", "CREATE TABLE X (A INTEGERA DATETIME)",
         "CREATE TABLE X (A INTEGERA DATETIME) ENGINE=MyISAM;"},
        {"letters in test order I D M R B S N", "T=X;NSBRMDI=A",
         "CREATE TABLE X (A INTEGERA DATETIMEA LONGTEXTA DOUBLEA BITA VARTEXT(0) NOT NULL)",
         "CREATE TABLE X (A INTEGERA DATETIMEA LONGTEXTA DOUBLEA TinyIntA VARCHAR(0) NOT NULL) ENGINE=MyISAM;"},
    };
    TestBackend base;
    TestDialectBackend dialect;
    // The statement is assembled by TSQY and the dialect supplies type names and table end, so the
    // call goes through the base type.
    const TSQY &dialectAsBase = dialect;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // Converting to std::string makes the comparison with the const char pointer one of
        // contents, not of addresses.
        EXPECT_EQ(str(base.fCreateTableStatement(QString::fromLatin1(c.params))), c.base);
        EXPECT_EQ(str(dialectAsBase.fCreateTableStatement(QString::fromLatin1(c.params))), c.dialect);
    }
}

// --- Fragments ---------------------------------------------------------------

TEST(TSQY, Fragments)
{
    TestBackend b;
    // Blanks around the expression are trimmed here, and likewise in fIsNullWithParam and
    // fBooleanQuery.
    EXPECT_EQ(b.fUpperWithParam(QStringLiteral("  T.NAME ")), QStringLiteral("UPPER(T.NAME)"));
    EXPECT_EQ(b.fUpper(), QStringLiteral("UPPER"));
    EXPECT_EQ(b.fIsNullWithParam(QStringLiteral(" X ")), QStringLiteral("ISNULL(X)"));
    EXPECT_EQ(b.fBooleanQuery(QStringLiteral(" FLAG ")), QStringLiteral("FLAG"));
    EXPECT_EQ(b.fCreateTableEnd(), QStringLiteral(")"));
    // The base class puts the parts side by side without an operator and adds parentheses; empty
    // parts leave no trace.
    EXPECT_EQ(b.fConCat(QStringLiteral("A"), QStringLiteral("B"), {}, {}, {}, {}), QStringLiteral("(AB)"));
    // The list comes back as given; the count and the column name have no effect on the result in
    // the base class.
    EXPECT_EQ(b.fWhereIn(QStringLiteral("1,2,3"), 2, QStringLiteral("X")), QStringLiteral("1,2,3"));
}

TEST(TSQY, MemoUpdateStatementUsesTheLiteralsOfTheActualClass)
{
    TestBackend base;
    TestDialectBackend dialect;
    const TSQY &dialectAsBase = dialect;
    // The apostrophe is doubled but the backslash stays single, as standard SQL gives it no
    // special meaning. The key is written as a bare integer.
    EXPECT_EQ(base.fMemoUpdateStatement(QStringLiteral("MEMO"), QStringLiteral("it's \\"), QStringLiteral("T"),
                                        QStringLiteral("ID"), 42),
              QStringLiteral("UPDATE T SET MEMO='it''s \\' WHERE ID=42;"));
    // The same memo gets two backslashes here. With a single one, a MySQL server would read the
    // backslash as escaping the closing apostrophe, and the literal would run on into the WHERE
    // clause.
    EXPECT_EQ(dialectAsBase.fMemoUpdateStatement(QStringLiteral("MEMO"), QStringLiteral("it's \\"),
                                                 QStringLiteral("T"), QStringLiteral("ID"), -7),
              QStringLiteral("UPDATE T SET MEMO='it''s \\\\' WHERE ID=-7;"));
}

TEST(TSQY, BooleanFieldAccessorsWorkOnTheFieldAndToleratesNone)
{
    // A minimal field over one QVariant. The member is public so that the test can plant values
    // that bSetFieldValue itself would not write.
    class OneField : public qz::DataField {
    public:
        QString fieldName() const override { return QStringLiteral("F"); }
        QVariant value() const override { return m_value; }
        void setValue(const QVariant &v) override { m_value = v; }
        QVariant m_value;
    } field;
    TestBackend backend;
    backend.bSetFieldValue(&field, true);
    EXPECT_TRUE(backend.bGetFieldValue(&field));
    backend.bSetFieldValue(&field, false);
    EXPECT_FALSE(backend.bGetFieldValue(&field));
    // Reading converts the variant, so the text 1 counts as true; an invalid variant, as set
    // further down, counts as false.
    field.m_value = QStringLiteral("1");
    EXPECT_TRUE(backend.bGetFieldValue(&field));
    field.m_value = QVariant();
    EXPECT_FALSE(backend.bGetFieldValue(&field));
    // Without a field, writing does nothing and reading gives false.
    backend.bSetFieldValue(nullptr, true);
    EXPECT_FALSE(backend.bGetFieldValue(nullptr));
}

TEST(TSQY, BooleanFieldThatRefusesGivesAnErrorTextNotAnException)
{
    // Both accessors throw, so reading and writing each have to turn the exception into an error
    // line.
    class RefusingField : public qz::DataField {
    public:
        QString fieldName() const override { return QStringLiteral("F"); }
        QVariant value() const override { throw std::runtime_error("kein Datensatz"); }
        void setValue(const QVariant &) override { throw std::runtime_error("nicht im Bearbeitungsmodus"); }
    } field;
    TestBackend backend;
    EXPECT_NO_THROW(backend.bSetFieldValue(&field, true));
    // Just the end of the line is compared, since the earlier fields hold the time and the program
    // path.
    EXPECT_TRUE(backend.ErrorText().endsWith(QLatin1String(";TSQY.bSetFieldValue;nicht im Bearbeitungsmodus;")))
        << str(backend.ErrorText());
    // Starting from true makes sure that the false checked below was really returned by the
    // accessor.
    bool value = true;
    EXPECT_NO_THROW(value = backend.bGetFieldValue(&field));
    EXPECT_FALSE(value);
    EXPECT_TRUE(backend.ErrorText().endsWith(QLatin1String(";TSQY.bGetFieldValue;kein Datensatz;")));
}

// --- Hostile values ----------------------------------------------------------

class HostileValues : public ::testing::Test {
protected:
    // The corpus is loaded once for the tests of this suite and shared by them, because loading it
    // for each test would repeat the same work.
    static void SetUpTestSuite()
    {
        corpus = std::make_unique<qz::test::HostileCorpus>(qz::test::loadHostileValues());
    }
    static void TearDownTestSuite() { corpus.reset(); }
    // A fatal failure in SetUp keeps the test body from running. Without this check a corpus that
    // failed to load could leave the loops with nothing to do, and the tests would pass.
    void SetUp() override { ASSERT_TRUE(corpus->error.isEmpty()) << str(corpus->error); }

    // It must be static because googletest builds a new fixture object for each test, while the
    // suite functions run without any object.
    static std::unique_ptr<qz::test::HostileCorpus> corpus;
};
std::unique_ptr<qz::test::HostileCorpus> HostileValues::corpus;

TEST_F(HostileValues, BaseStringLiteralsAreOneStandardLiteral)
{
    TestBackend backend;
    for (const auto &entry : corpus->values) {
        SCOPED_TRACE(str(entry.name));
        EXPECT_TRUE(isOneLiteralOf(backend.vS(entry.value), LiteralDialect::Standard, entry.stored));
        EXPECT_TRUE(isOneLiteralOf(TSQY::ClassvS(entry.value), LiteralDialect::Standard, entry.stored));
        for (int n : {1, 2, 7, 4000}) {
            // The expectation follows the same order as vX: cut the raw value first, then work out
            // what is stored. Cutting entry.stored could give another result if storing changes
            // the length.
            const QString cut = qz::test::storedText(qz::leftCharacters(entry.value, n));
            EXPECT_TRUE(isOneLiteralOf(backend.vX(entry.value, n), LiteralDialect::Standard, cut));
        }
        const QString z = backend.vZ(entry.value);
        // A date text passed through and NULL are not string literals made by vS, so the scanner
        // has nothing to check for them.
        if (z != entry.value && z != QLatin1String("NULL")) {
            EXPECT_TRUE(isOneLiteralOf(z, LiteralDialect::Standard, entry.stored));
        }
    }
}

// A back-end whose vS doubles backslashes gives literals a MySQL server reads back unchanged.
TEST_F(HostileValues, BackslashDoublingLiteralsAreOneMySqlLiteral)
{
    TestDialectBackend backend;
    const TSQY &asBase = backend;
    for (const auto &entry : corpus->values) {
        SCOPED_TRACE(str(entry.name));
        EXPECT_TRUE(isOneLiteralOf(asBase.vS(entry.value), LiteralDialect::MySqlBackslash, entry.stored));
        // The limit of 20 applies before backslashes and apostrophes are doubled, so the finished
        // literal may well be longer.
        EXPECT_TRUE(isOneLiteralOf(asBase.vX(entry.value, 20), LiteralDialect::MySqlBackslash,
                                   qz::test::storedText(qz::leftCharacters(entry.value, 20))));
        const QString z = asBase.vZ(entry.value);
        if (z != entry.value && z != QLatin1String("NULL")) {
            EXPECT_TRUE(isOneLiteralOf(z, LiteralDialect::MySqlBackslash, entry.stored));
        }
    }
}

// The memo's literal ends exactly where " WHERE" begins, whatever the memo holds.
TEST_F(HostileValues, MemoUpdateStatementKeepsTheMemoInsideItsLiteral)
{
    TestBackend backend;
    // The text ends right where the literal starts, so its size is also the position at which the
    // scan begins.
    const QString head = QStringLiteral("UPDATE T SET M=");
    for (const auto &entry : corpus->values) {
        SCOPED_TRACE(str(entry.name));
        const QString sql = backend.fMemoUpdateStatement(QStringLiteral("M"), entry.value, QStringLiteral("T"),
                                                         QStringLiteral("ID"), 1);
        ASSERT_TRUE(sql.startsWith(head));
        const auto scan = qz::test::scanStringLiteral(sql, LiteralDialect::Standard, head.size());
        ASSERT_TRUE(scan.ok) << str(scan.error);
        EXPECT_EQ(scan.value, entry.stored);
        // If a memo closed its literal early, the scan would stop inside the memo and the rest
        // would hold more than this clause.
        EXPECT_EQ(sql.mid(scan.end), QStringLiteral(" WHERE ID=1;"));
    }
}

// --- Error reporting and logging ---------------------------------------------

namespace {

// The nine fields of a log line; the last field (the text) may hold ";" itself.
QStringList logFields(const QString &line)
{
    QStringList fields;
    qsizetype pos = 0;
    // Splitting stops after eight separators, so a semicolon in the message, as in "Fehler; mit",
    // stays inside the ninth field.
    for (int i = 0; i < 8; ++i) {
        const qsizetype sep = line.indexOf(QLatin1Char(';'), pos);
        // An empty list makes the size check of the callers fail before they index into it.
        if (sep < 0)
            return {};
        fields.append(line.mid(pos, sep - pos));
        pos = sep + 1;
    }
    if (!line.endsWith(QLatin1Char(';')))
        return {};
    // The length leaves out the closing semicolon, which ends the line and is not part of the
    // text.
    fields.append(line.mid(pos, line.size() - 1 - pos));
    return fields;
}

} // namespace

TEST(TSQY, LogFormatWithoutApplicationObjectGivesNineFieldsOfTheRunningProgram)
{
    TestBackend backend;
    // The time has a fixed width with the year first, so comparing the texts orders them by time.
    // Taking it before and after the call allows for a second that passes in between.
    const QString before = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    const QString line = backend.LogFormat(QStringLiteral("Fehler; mit\r\nZeilen"), QStringLiteral("unit_x"),
                                           QStringLiteral("TSQY_X.Op"));
    const QString after = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    const QStringList f = logFields(line);
    ASSERT_EQ(f.size(), 9) << str(line);
    EXPECT_EQ(f[0], QStringLiteral("APPLOG"));
    EXPECT_GE(f[1], before);
    EXPECT_LE(f[1], after);
    EXPECT_EQ(f[2], QCoreApplication::applicationFilePath());
    EXPECT_EQ(f[3], QStringLiteral(QZ_PROJECT_VERSION));
    EXPECT_EQ(f[6], QStringLiteral("unit_x"));
    EXPECT_EQ(f[7], QStringLiteral("TSQY_X.Op"));
    EXPECT_EQ(f[8], QStringLiteral("Fehler; mit\r\nZeilen"));
    // A formatted line is never formatted again.
    EXPECT_EQ(backend.LogFormat(line, QStringLiteral("other"), QStringLiteral("Other.Op")), line);
}

TEST(TSQY, ReportErrorFormatsWithTheUnitOfTheActualClassAndKeepsTheLine)
{
    TestBackend base;
    TestDialectBackend dialect;
    const QString line = base.ReportError(QStringLiteral("Pointer nicht gesetzt."), QStringLiteral("TestBackend.First"));
    QStringList f = logFields(line);
    ASSERT_EQ(f.size(), 9) << str(line);
    EXPECT_EQ(f[6], QStringLiteral("test_backend"));
    EXPECT_EQ(f[7], QStringLiteral("TestBackend.First"));
    EXPECT_EQ(f[8], QStringLiteral("Pointer nicht gesetzt."));
    EXPECT_EQ(base.ErrorText(), line);

    // The same call on the other class gives another unit name, so the unit comes from the object
    // and is not passed by the caller.
    f = logFields(dialect.ReportError(QStringLiteral("x"), QStringLiteral("F")));
    ASSERT_EQ(f.size(), 9);
    EXPECT_EQ(f[6], QStringLiteral("test_dialect_backend"));

    // The component reports the back-end's line again: it stays as it is.
    EXPECT_EQ(dialect.ReportError(line, QStringLiteral("TSQX.Execute")), line);
    // The line reported for x is replaced, so ErrorText holds the latest report.
    EXPECT_EQ(dialect.ErrorText(), line);
}

TEST(TSQY, ReportErrorOfAnEmptyTextLogsNothing)
{
    RecordingApplicationLog app;
    TestBackend backend(&app);
    // A text set beforehand reveals whether the empty report would clear or overwrite it.
    backend.SetErrorText(QStringLiteral("earlier"));
    EXPECT_EQ(backend.ReportError(QString(), QStringLiteral("TestBackend.First")), QString());
    EXPECT_TRUE(app.entries.isEmpty());
    EXPECT_TRUE(app.formatCalls.isEmpty());
    EXPECT_EQ(backend.ErrorText(), QStringLiteral("earlier"));
}

TEST(TSQY, ApplicationObjectFormatsAndReceivesTheLogs)
{
    RecordingApplicationLog app;
    TestBackend backend(&app);
    // Setting failWith makes the test back-end's Execute fail with this text, to which it appends
    // the SQL statement.
    backend.failWith = QStringLiteral("kaputt");
    const QString result = backend.Execute(QStringLiteral("DELETE FROM T"));

    // One entry means the error was formatted a single time on its way from Execute to the log.
    ASSERT_EQ(app.formatCalls.size(), 1);
    EXPECT_EQ(app.formatCalls[0],
              QStringList({QStringLiteral("kaputt bei SQL:DELETE FROM T"), QStringLiteral("test_backend"),
                           QStringLiteral("TestBackend.Execute")}));
    // The line comes from the recording object and not from TSQY's own format, as its second field
    // shows: it reads recorded where a time would stand.
    EXPECT_EQ(result, QStringLiteral("APPLOG;recorded;test_backend;TestBackend.Execute;kaputt bei SQL:DELETE FROM T;"));
    EXPECT_EQ(backend.ErrorText(), result);
    ASSERT_EQ(app.entries.size(), 1);
    EXPECT_EQ(app.entries[0].kind, QStringLiteral("error"));
    EXPECT_EQ(app.entries[0].text, result);
    EXPECT_TRUE(app.entries[0].flag);

    backend.LogInfo(QStringLiteral("info text"));
    backend.LogDebugInfo(QStringLiteral("SELECT 1"));
    // Together with the earlier error this makes three entries, so each of the two calls was
    // passed on once and in order.
    ASSERT_EQ(app.entries.size(), 3);
    EXPECT_EQ(app.entries[1].kind, QStringLiteral("info"));
    EXPECT_EQ(app.entries[1].text, QStringLiteral("info text"));
    EXPECT_TRUE(app.entries[1].flag);
    EXPECT_EQ(app.entries[2].kind, QStringLiteral("debug"));
    EXPECT_EQ(app.entries[2].text, QStringLiteral("SELECT 1"));
    EXPECT_TRUE(app.entries[2].flag);
    EXPECT_EQ(backend.ErrorText(), result);  // info and debug leave the error alone
}

TEST(TSQY, WithoutApplicationObjectOnlyTheErrorTextIsKept)
{
    TestBackend backend;
    // LogError keeps the text as it is; the nine-field format is added by ReportError, not here.
    backend.LogError(QStringLiteral("E"));
    EXPECT_EQ(backend.ErrorText(), QStringLiteral("E"));
    backend.LogInfo(QStringLiteral("I"));
    backend.LogDebugInfo(QStringLiteral("D"));
    EXPECT_EQ(backend.ErrorText(), QStringLiteral("E"));
}

TEST(TSQY, ApplicationObjectThatGoesAwayIsNeverCalled)
{
    // Held by pointer so that it can be destroyed while the back-end is still in use.
    auto app = std::make_unique<RecordingApplicationLog>();
    TestBackend backend(app.get());
    app.reset();
    // The back-end notices the destruction and gives null instead of a dangling pointer, which
    // later calls rely on.
    EXPECT_EQ(backend.App(), nullptr);
    // With the application object gone, formatting falls back to the back-end's own nine-field
    // line.
    const QString line = backend.ReportError(QStringLiteral("x"), QStringLiteral("TestBackend.First"));
    EXPECT_TRUE(line.startsWith(QLatin1String("APPLOG;")));
    EXPECT_EQ(logFields(line).size(), 9);
    // These two calls have nowhere to write now and must return without touching the destroyed
    // object.
    backend.LogInfo(QStringLiteral("I"));
    backend.LogDebugInfo(QStringLiteral("D"));
}
