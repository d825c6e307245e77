// SPDX-License-Identifier: MIT
// Values read from MySQL rows' bytes against the driver's own values, for
// every column kind and the edge values of each, on the private MariaDB server.
#include "platform/db_connection.h"
#include "platform/db_mysql_text.h"
#include "platform/db_error.h"
#include "platform/db_query.h"
#include "platform/stored_utf8.h"
#include "tests/common/test_databases.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

using namespace qz;

namespace {

// Compares ways of reading MySQL rows with the values Qt's own driver returns. One reader takes
// the bytes of a query already run, another streams rows from the server, and a dataset is checked
// on top of them. A shared table holds a column of many types with their edge values, and further
// small tables cover padding, zero dates and byte order marks. The fixture's parameter is Qt's
// numerical precision policy, which decides the type a number arrives in. The first test ties the
// byte reader to the driver, and later ones use that reader as their reference.
class MysqlRowBytes : public ::testing::TestWithParam<QSql::NumericalPrecisionPolicy> {
protected:
    void SetUp() override
    {
        // These tests need the MySQL protocol, so without such a server they are all skipped.
        const auto s = test::settings(QStringLiteral("MYSQL"));
        if (!s)
            GTEST_SKIP() << test::skipReason(QStringLiteral("MYSQL"));
        conn = std::make_unique<DbConnection>();
        conn->setDriverName(QStringLiteral("QMYSQL"));
        conn->setServer(s->server);
        conn->setPort(s->port);
        conn->setUserName(s->user);
        conn->setPassword(s->password);
        conn->setDatabase(s->database);
        conn->connect();
        table = test::tableName(QStringLiteral("pf_rowbytes"));
        // Only removes a leftover here; each test creates the table with the columns it needs.
        conn->execute(QStringLiteral("DROP TABLE IF EXISTS ") + table);
    }
    void TearDown() override
    {
        // After a skipped SetUp there is no connection, so conn has to be checked first.
        if (conn && conn->isConnected())
            conn->execute(QStringLiteral("DROP TABLE IF EXISTS ") + table);
    }
    std::unique_ptr<DbConnection> conn;
    QString table;
};

bool sameValue(const QVariant &a, const QVariant &b)
{
    // Type and null state are compared first: a number delivered as text, or a NULL delivered as
    // an empty value, must count as a difference even if both would print the same.
    if (a.typeId() != b.typeId() || a.isNull() != b.isNull() || a.isValid() != b.isValid())
        return false;
    if (a.typeId() == QMetaType::Double) {   // bit for bit: -0.0 and rounding count
        const double x = a.toDouble(), y = b.toDouble();
        // With == the values 0.0 and -0.0 would be equal, so a lost sign would go unnoticed.
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    return a == b;
}

// A table with a column of every kind and rows of their edge values.
void createEveryKind(DbConnection &conn, const QString &table)
{
    conn.execute(QStringLiteral(
        "CREATE TABLE %1 (ID INT NOT NULL PRIMARY KEY, TI TINYINT, TU TINYINT UNSIGNED, SI SMALLINT, "
        "SU SMALLINT UNSIGNED, MI MEDIUMINT, I INT, IU INT UNSIGNED, BI BIGINT, BU BIGINT UNSIGNED, Y YEAR, "
        "F FLOAT, D DOUBLE, DE DECIMAL(30,10), C CHAR(5), V VARCHAR(40), T LONGTEXT, B BLOB, VB VARBINARY(10), "
        "DA DATE, DT DATETIME, TM TIME, BT BIT(5), E ENUM('a','ü-b'), J JSON) DEFAULT CHARSET=utf8mb4").arg(table));
    // Row 1 holds the lower limits and empty texts, row 2 the upper limits, row 3 small values and
    // embedded special characters. Row 4 is NULL in everything but its key, row 5 has blanks and
    // negative zeros, and row 6 mixes NULLs with numbers that are hard to round. X'EFBBBF' is
    // U+FEFF in UTF-8.
    const QString rows[] = {
        QStringLiteral("1,-128,0,-32768,0,-8388608,-2147483648,0,-9223372036854775808,0,1901,-3.4e38,-1.7976931348623157e308,"
                       "-99999999999999999999.9999999999,'','','',x'',x'','1000-01-01','1000-01-01 00:00:00','-838:59:59',"
                       "b'0','a','[]'"),
        QStringLiteral("2,127,255,32767,65535,8388607,2147483647,4294967295,9223372036854775807,18446744073709551615,2155,"
                       "3.4e38,1.7976931348623157e308,99999999999999999999.9999999999,'äöü€','Ab''c\\\\d',"
                       "CONCAT(_utf8mb4 X'EFBBBF', 'Wert'),x'00ff',x'0001','9999-12-31','9999-12-31 23:59:59',"
                       "'838:59:59',b'11111','ü-b','{\"a\": 1}'"),
        QStringLiteral("3,0,1,-1,1,0,-1,1,-1,1,0,1.25,0.1,0.0000000001,'x',CONCAT(_utf8mb4 X'EFBBBFEFBBBF','x'),"
                       "CONCAT('a', CHAR(0), 'b'),'t',x'41','2013-02-01','2013-02-01 08:30:00','00:00:00',b'101','a','1'"),
        QStringLiteral("4,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,"
                       "NULL,NULL,NULL,NULL,NULL,NULL"),
        QStringLiteral("5,1,2,3,4,5,6,7,8,9,2000,-0.0,-0.0,-0.5,'  a ',' ','\n',x'20',NULL,NULL,NULL,NULL,NULL,NULL,'null'"),
        QStringLiteral("6,-1,NULL,-2,NULL,-3,123456789,NULL,4503599627370497,NULL,NULL,3.14159,2.2250738585072014e-308,"
                       "12345678901234567890.1234567891,NULL,CONCAT(_utf8mb4 X'EFBBBF'),'a',NULL,NULL,NULL,NULL,NULL,"
                       "NULL,NULL,NULL"),
    };
    // The two-argument form of arg() fills both places in one pass, so a percent sign inside the
    // values would not be taken for a place marker.
    for (const QString &values : rows)
        conn.execute(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, values));
}

TEST_P(MysqlRowBytes, GiveTheDriversValueForEveryKind)
{
    createEveryKind(*conn, table);

    QSqlQuery query(conn->database());
    query.setForwardOnly(true);
    // Qt applies the policy when a statement is executed, so it has to be set before exec().
    query.setNumericalPrecisionPolicy(GetParam());
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(table)));
    // Built from the query after exec(), when the result and its columns are known; value() then
    // reads whichever row the query stands on.
    const MysqlRowValues bytes(query);
    const QSqlRecord record = query.record();
    const QChar bom(0xFEFF);
    int rowCount = 0;
    while (query.next()) {
        ++rowCount;
        for (int i = 0; i < record.count(); ++i) {
            SCOPED_TRACE(QStringLiteral("row %1, %2").arg(rowCount).arg(record.fieldName(i)).toStdString());
            const QVariant ours = bytes.value(query, i);
            QVariant driver = query.value(i);
            // The driver drops one leading U+FEFF of a text; the stored value keeps it.
            const QString name = record.fieldName(i);
            // These are the texts that begin with the mark. Row 3 of V stores two marks and an x:
            // the driver returns one mark and the x, and putting one back gives the stored value.
            // Row 6 stores the mark alone, which the driver turns into an empty text.
            if (name == QLatin1String("T") && rowCount == 2)
                driver = QVariant(bom + driver.toString());
            if (name == QLatin1String("V") && (rowCount == 3 || rowCount == 6))
                driver = QVariant(bom + driver.toString());
            EXPECT_TRUE(sameValue(ours, driver)) << "ours " << ours.typeName() << " "
                                                 << ours.toString().toStdString() << ", driver "
                                                 << driver.typeName() << " " << driver.toString().toStdString();
        }
    }
    // Without this count, a query that ended early would pass with its missing rows unchecked.
    EXPECT_EQ(rowCount, 6);
}

// Rows read one at a time from the server: the same values as the driver's (the
// leading U+FEFF kept), and each text what its kind says it is.
TEST_P(MysqlRowBytes, StreamGivesTheSameValuesAndTheServersText)
{
    createEveryKind(*conn, table);
    const QString sql = QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(table);
    QSqlQuery query(conn->database());
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(GetParam());
    ASSERT_TRUE(query.exec(sql));
    // The reference values come from the byte reader, not from the driver, so the leading marks
    // are already kept and need no correction here.
    const MysqlRowValues bytes(query);
    std::vector<std::vector<QVariant>> expected;
    while (query.next()) {
        expected.emplace_back();
        for (int i = 0; i < query.record().count(); ++i)
            expected.back().push_back(bytes.value(query, i));
    }
    // Ends the first result before streamQuery() puts its own statement on the same connection.
    query.finish();

    // streamQuery() takes no policy argument, so the policy is set on the connection. database()
    // returns a QSqlDatabase, whose copies share one connection, so the setting holds beyond this
    // line.
    conn->database().setNumericalPrecisionPolicy(GetParam());
    QStringList names;
    std::size_t rowCount = 0;
    // The first callback receives the column names, which the row callback uses for its loop, so
    // it has to run before the first row arrives.
    streamQuery(*conn, sql, [&](const QStringList &columns) { names = columns; }, [&](const StreamedRow &row) {
        // Guards the access to expected below. Inside a lambda a failed ASSERT leaves only the
        // lambda, so streaming goes on and any further surplus row is reported too.
        ASSERT_LT(rowCount, expected.size());
        for (int i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(QStringLiteral("row %1, %2").arg(rowCount + 1).arg(names[i]).toStdString());
            const QVariant ours = row.value(i);
            const QVariant driver = expected[rowCount][std::size_t(i)];
            EXPECT_TRUE(sameValue(ours, driver)) << "ours " << ours.typeName() << " " << ours.toString().toStdString()
                                                 << ", driver " << driver.typeName() << " "
                                                 << driver.toString().toStdString();
            const char *data = nullptr;
            qsizetype size = 0;
            // Besides the value, a row can hand out the server's raw text with a kind that says
            // how far it may be relied on. Each kind is held to its own promise.
            switch (row.text(i, data, size)) {
            case StreamedRow::Text::None:
                break;
            case StreamedRow::Text::Integer:
                // Integer promises the exact characters, so the text must equal the printed value
                // digit for digit.
                EXPECT_EQ(QString::fromLatin1(data, size), ours.toString());
                break;
            case StreamedRow::Text::Number:
                // Number promises only the same numeric value: the server may spell a number
                // differently from Qt, so both sides are compared as doubles.
                EXPECT_EQ(QString::fromLatin1(data, size).toDouble(), driver.toDouble());
                break;
            case StreamedRow::Text::Utf8:
                // Utf8 text has to go through storedUtf8() to match the value, including a leading
                // mark.
                EXPECT_EQ(storedUtf8(data, size), ours.toString());
                break;
            }
        }
        ++rowCount;
    });
    EXPECT_EQ(names, QStringList({"ID", "TI", "TU", "SI", "SU", "MI", "I", "IU", "BI", "BU", "Y", "F", "D", "DE", "C", "V",
                                  "T", "B", "VB", "DA", "DT", "TM", "BT", "E", "J"}));
    // The check inside the callback catches surplus rows; this one catches missing rows.
    EXPECT_EQ(rowCount, expected.size());
    // The connection is free again for the next statement.
    EXPECT_EQ(conn->database().exec(QStringLiteral("SELECT 1")).lastError().type(), QSqlError::NoError);
}

// A dataset on MariaDB (its rows read one at a time from the server) holds the
// driver's columns (names, kinds of text and their lengths) and values.
TEST_P(MysqlRowBytes, DataSetHoldsTheDriversColumnsAndValues)
{
    createEveryKind(*conn, table);
    const QString sql = QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(table);
    QSqlQuery query(conn->database());
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(GetParam());
    ASSERT_TRUE(query.exec(sql));
    const MysqlRowValues bytes(query);
    const QSqlRecord record = query.record();
    std::vector<std::vector<QVariant>> expected;
    while (query.next()) {
        expected.emplace_back();
        for (int i = 0; i < record.count(); ++i)
            expected.back().push_back(bytes.value(query, i));
    }
    query.finish();

    // The dataset has no policy of its own in this test, so it has to take the one set on the
    // connection.
    conn->database().setNumericalPrecisionPolicy(GetParam());
    DbQuery q;
    q.setConnection(conn.get());
    q.setSql(sql);
    q.open();
    ASSERT_EQ(q.fieldCount(), record.count());
    for (int i = 0; i < record.count(); ++i) {
        SCOPED_TRACE(record.fieldName(i).toStdString());
        const QSqlField f = record.field(i);
        EXPECT_EQ(q.field(i)->fieldName(), f.name());
        const bool text = f.metaType().id() == QMetaType::QString;
        // A text column whose length is zero or less, or above 65535, counts as Memo. A length of
        // 65535 is therefore still a String, while 65536 is a Memo. Only String fields report a
        // size; Memo and non-text fields report 0.
        const bool memo = text && (f.length() <= 0 || f.length() > 65535);
        EXPECT_EQ(q.field(i)->dataType() == DbFieldKind::Memo, memo);
        EXPECT_EQ(q.field(i)->dataType() == DbFieldKind::String, text && !memo);
        EXPECT_EQ(q.field(i)->size(), text && !memo ? f.length() : 0);
    }
    ASSERT_EQ(q.recordCount(), int(expected.size()));
    // The cursor moves along with r, since field() gives the column of the current row only.
    for (std::size_t r = 0; r < expected.size(); ++r, q.next()) {
        for (int i = 0; i < record.count(); ++i) {
            SCOPED_TRACE(QStringLiteral("row %1, %2").arg(r + 1).arg(record.fieldName(i)).toStdString());
            const QVariant ours = q.field(i)->value();
            EXPECT_TRUE(sameValue(ours, expected[r][std::size_t(i)]))
                << "ours " << ours.typeName() << " " << ours.toString().toStdString();
        }
    }
    // A failing statement reports what the driver reports, and the connection goes on.
    q.close();
    q.setSql(QStringLiteral("SELECT NOSUCHCOLUMN FROM %1").arg(table));
    QSqlQuery failing(conn->database());
    // Runs the same faulty statement directly through the driver to obtain the error text and code
    // to compare with, so the test does not depend on the server's wording.
    ASSERT_FALSE(failing.exec(q.sql()));
    try {
        q.open();
        ADD_FAILURE() << "no error";
    } catch (const DbError &error) {
        // The driver's text is trimmed because the dataset's message comes without surrounding
        // white space.
        EXPECT_EQ(error.message().toStdString(), failing.lastError().text().trimmed().toStdString());
        EXPECT_EQ(error.nativeCode(), failing.lastError().nativeErrorCode());
    }
    EXPECT_FALSE(q.isActive());
    // The same query and connection have to work after the failure: the table still counts its 6
    // rows.
    q.setSql(QStringLiteral("SELECT COUNT(*) AS N FROM %1").arg(table));
    q.open();
    EXPECT_EQ(q.field(0)->value().toInt(), 6);
}

// Zero-padded numbers (ZEROFILL, YEAR) and zero dates are read as the driver reads them.
TEST_P(MysqlRowBytes, StreamReadsPaddedNumbersAndZeroDatesAsTheDriver)
{
    // An empty sql_mode turns off the strict checks, under which the server can refuse the zero
    // dates inserted below.
    conn->execute(QStringLiteral("SET SESSION sql_mode=''"));
    conn->execute(QStringLiteral("CREATE TABLE %1 (ID INT NOT NULL PRIMARY KEY, Z INT(6) ZEROFILL, Y YEAR, DA DATE, "
                                 "DT DATETIME(3), TS TIMESTAMP NULL, VB VARCHAR(10) COLLATE utf8mb4_bin) "
                                 "DEFAULT CHARSET=utf8mb4").arg(table));
    conn->execute(QStringLiteral("INSERT INTO %1 VALUES (1, 42, 0, '0000-00-00', '0000-00-00 00:00:00', NULL, 'ä'), "
                                 "(2, 0, 2024, '2024-02-29', '2024-03-31 02:30:00.125', '2024-01-05 13:45:00', '')")
                      .arg(table));
    const QString sql = QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(table);
    QSqlQuery query(conn->database());
    query.setNumericalPrecisionPolicy(GetParam());
    ASSERT_TRUE(query.exec(sql));
    // Here the reference comes straight from the driver, because no text in this table begins with
    // a mark. Both lists are filled row by row, so index 8 is column Z of the second row.
    std::vector<QVariant> expected;
    while (query.next())
        for (int i = 0; i < 7; ++i)
            expected.push_back(query.value(i));
    query.finish();
    conn->database().setNumericalPrecisionPolicy(GetParam());
    std::vector<QVariant> ours;
    std::vector<QString> texts;
    streamQuery(*conn, sql, [](const QStringList &) {}, [&](const StreamedRow &row) {
        for (int i = 0; i < 7; ++i) {
            ours.push_back(row.value(i));
            const char *data = nullptr;
            qsizetype size = 0;
            // Collects the texts of columns reported as Integer, in order to see which columns
            // make that promise.
            if (row.text(i, data, size) == StreamedRow::Text::Integer)
                texts.push_back(QString::fromLatin1(data, size));
        }
    });
    ASSERT_EQ(ours.size(), expected.size());
    for (std::size_t i = 0; i < ours.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(sameValue(ours[i], expected[i])) << ours[i].toString().toStdString() << " / "
                                                     << expected[i].toString().toStdString();
    }
    // Z and Y are integers too, but the server pads them with zeros: 42 in Z arrives as 000042,
    // which is not how the number prints. They must therefore not be reported as Integer, which
    // leaves one ID per row.
    EXPECT_EQ(texts, std::vector<QString>({QStringLiteral("1"), QStringLiteral("2")}));   // the IDs only
}

// A text beginning with U+FEFF keeps every mark; a text without one is unchanged.
TEST_P(MysqlRowBytes, KeepALeadingByteOrderMark)
{
    conn->execute(QStringLiteral("CREATE TABLE %1 (ID INT, S VARCHAR(20)) DEFAULT CHARSET=utf8mb4").arg(table));
    // The first text starts with two marks, so dropping one and dropping all would give different
    // results; the second has none and shows that no mark is added.
    conn->execute(QStringLiteral("INSERT INTO %1 VALUES (1, CONCAT(_utf8mb4 X'EFBBBFEFBBBF', 'x')), (2, 'x')").arg(table));
    QSqlQuery query(conn->database());
    query.setForwardOnly(true);
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT S FROM %1 ORDER BY ID").arg(table)));
    const MysqlRowValues bytes(query);
    ASSERT_TRUE(query.next());
    EXPECT_EQ(bytes.value(query, 0).toString(), QString(QChar(0xFEFF)) + QChar(0xFEFF) + QLatin1Char('x'));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(bytes.value(query, 0).toString(), QStringLiteral("x"));
}

// Runs each test once per policy. A DECIMAL, for example, arrives as a double, a text or a 64-bit
// integer depending on it, so the readers have to follow the driver in the type as well as in the
// value.
INSTANTIATE_TEST_SUITE_P(Policies, MysqlRowBytes,
                         ::testing::Values(QSql::LowPrecisionDouble, QSql::HighPrecision, QSql::LowPrecisionInt64));

} // namespace
