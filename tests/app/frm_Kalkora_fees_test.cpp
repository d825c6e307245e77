// SPDX-License-Identifier: MIT
// The five fee lookups: clamping, the ends of the tables, exact rows and
// interpolation between them.
#include "app/frm_Kalkora_fees.h"
#include "fee_table_csv.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

using Lookup = double (*)(int, double);

struct LookupCase {
    const char *name;
    Lookup lookup;
    int zone;
    double aK;
    double expected;
};

TEST(FeeLookup, WorkedExamples)
{
    const LookupCase cases[] = {
        {"034 half-way between rows 1 and 2", GetHonorarsatz034, 1, 27782.5, 2370},
        {"043 t = 0.4 between rows 6 and 7", GetHonorarsatz043, 2, 60000, 6425.8},
        {"AHO half-way between rows 1 and 2", GetHonorarsatzAHO, 2, 100000, 1948.5},
        {"AHO zone 7 clamped to 3", GetHonorarsatzAHO, 7, 100000, 2435},
        {"AHO zone 9 clamped to 3", GetHonorarsatzAHO, 9, 100000, 2435},
        {"034 amount equal to row 7", GetHonorarsatz034, 3, 100000, 12442},
        {"034 zone 0 and aK 0 (the form's start values)", GetHonorarsatz034, 0, 0, 2182},
        {"034 negative aK", GetHonorarsatz034, 1, -1000, 2182},
        {"034 aK at the first row", GetHonorarsatz034, 1, 25565, 2182},
        {"034 above the last row", GetHonorarsatz034, 5, 30000000, 2378856},
        {"034 at the last row", GetHonorarsatz034, 5, 25564594, 2378856},
        {"043 first row, zone 6 clamped to 5", GetHonorarsatz043, 6, 1, 5303},
        {"054 zone 4 clamped to 3", GetHonorarsatz054, 4, 10000, 4421},
        {"207 last row", GetHonorarsatz207, 5, 25000000, 698538},
        {"207 first row, negative zone", GetHonorarsatz207, -3, 500000, 16423},
    };
    for (const LookupCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(c.lookup(c.zone, c.aK), c.expected);
    }
}

// Amounts that are not ordinary numbers still end at a table end: NaN is not
// above the first row, infinities lie beyond either end.
TEST(FeeLookup, NonFiniteAmountsTakeAnEndRow)
{
    for (const qz::FeeTable &table : qz::feeTables()) {
        SCOPED_TRACE(table.key);
        EXPECT_EQ(table.lookup(1, std::numeric_limits<double>::quiet_NaN()), table.fee(1, 1));
        EXPECT_EQ(table.lookup(1, -std::numeric_limits<double>::infinity()), table.fee(1, 1));
        EXPECT_EQ(table.lookup(1, std::numeric_limits<double>::infinity()), table.fee(table.rows, 1));
    }
}

// Every zone outside 1..Z behaves as the nearest end zone, at every kind of amount.
TEST(FeeLookup, ZonesAreClampedInEveryTable)
{
    for (const qz::FeeTable &table : qz::feeTables()) {
        const double amounts[] = {-1, 0, table.aK(1), (table.aK(1) + table.aK(table.rows)) / 3,
                                  table.aK(table.rows), table.aK(table.rows) * 2};
        const struct {
            int zone;
            int clampedTo;
        } zones[] = {
            {INT_MIN, 1}, {-1, 1}, {0, 1}, {1, 1}, {table.zones, table.zones},
            {table.zones + 1, table.zones}, {100, table.zones}, {INT_MAX, table.zones},
        };
        for (double aK : amounts)
            for (const auto &z : zones) {
                SCOPED_TRACE(std::string(table.key) + " zone " + std::to_string(z.zone) + " aK " + std::to_string(aK));
                EXPECT_EQ(table.lookup(z.zone, aK), table.lookup(z.clampedTo, aK));
                EXPECT_EQ(qz::interpolateFee(table, z.zone, aK).zone, z.clampedTo);
            }
        // Below and above the table the fee is the end row's, for each zone.
        for (int z = 1; z <= table.zones; ++z) {
            SCOPED_TRACE(std::string(table.key) + " zone " + std::to_string(z));
            EXPECT_EQ(table.lookup(z, table.aK(1) - 1), table.fee(1, z));
            EXPECT_EQ(table.lookup(z, table.aK(table.rows) + 1), table.fee(table.rows, z));
        }
    }
}

// Computed from the table files themselves: every stored row gives its own fee,
// and the amount half-way between two rows gives the mean of their fees.
TEST(FeeLookup, StoredRowsAndHalfWayPointsFromTheFiles)
{
    for (const qz::FeeTable &table : qz::feeTables()) {
        const feetest::CsvTable csv = feetest::readCsvTable(feetest::buildTableDir(), QLatin1String(table.key),
                                                            table.zones);
        ASSERT_EQ(csv.rows.size(), table.rows) << table.key;
        for (qsizetype r = 0; r < csv.rows.size(); ++r) {
            const QList<double> &row = csv.rows.at(r);
            for (int z = 1; z <= table.zones; ++z) {
                SCOPED_TRACE(std::string(table.key) + " row " + std::to_string(r + 1) + " zone " + std::to_string(z));
                EXPECT_EQ(table.lookup(z, row.at(0)), row.at(z));
                if (r + 1 < csv.rows.size()) {
                    const QList<double> &next = csv.rows.at(r + 1);
                    EXPECT_DOUBLE_EQ(table.lookup(z, (row.at(0) + next.at(0)) / 2), (row.at(z) + next.at(z)) / 2);
                }
            }
        }
    }
}

// Just below a row the fee approaches that row's fee from the row before.
TEST(FeeLookup, JustBelowARowInterpolatesFromThePreviousRow)
{
    const double below = std::nextafter(100000.0, 0.0);   // HS034 row 7
    const qz::FeeInterpolation step = qz::interpolateFee(qz::feeTables()[0], 3, below);
    EXPECT_EQ(step.lowerRow, 6);
    EXPECT_EQ(step.upperRow, 7);
    EXPECT_LT(step.fee, 12442);
    EXPECT_NEAR(step.fee, 12442, 1e-6);
}

TEST(FeeInterpolation, ShowsTheEnclosingRowsAndT)
{
    const qz::FeeTable *table = qz::findFeeTable(u"043");
    ASSERT_NE(table, nullptr);
    const qz::FeeInterpolation step = qz::interpolateFee(*table, 2, 60000);
    EXPECT_EQ(step.zone, 2);
    EXPECT_EQ(step.lowerRow, 6);
    EXPECT_EQ(step.upperRow, 7);
    EXPECT_DOUBLE_EQ(step.t, 0.4);
    EXPECT_EQ(step.fee, GetHonorarsatz043(2, 60000));

    // An amount equal to a row interpolates from that row to the next with t = 0.
    const qz::FeeInterpolation atRow = qz::interpolateFee(qz::feeTables()[0], 3, 100000);
    EXPECT_EQ(atRow.lowerRow, 7);
    EXPECT_EQ(atRow.upperRow, 8);
    EXPECT_EQ(atRow.t, 0);

    const qz::FeeInterpolation below = qz::interpolateFee(*table, 1, 0);
    EXPECT_EQ(below.lowerRow, 1);
    EXPECT_EQ(below.upperRow, 1);
    const qz::FeeInterpolation above = qz::interpolateFee(*table, 1, 1e9);
    EXPECT_EQ(above.lowerRow, table->rows);
    EXPECT_EQ(above.upperRow, table->rows);
}

// The explanation the command line prints must be the lookup's own result.
TEST(FeeInterpolation, AgreesWithTheLookupEverywhere)
{
    for (const qz::FeeTable &table : qz::feeTables()) {
        const double top = table.aK(table.rows) * 1.1;
        for (int i = -5; i <= 2000; ++i) {
            const double aK = top * i / 2000;
            for (int z = 0; z <= table.zones + 1; ++z)
                ASSERT_EQ(qz::interpolateFee(table, z, aK).fee, table.lookup(z, aK))
                    << table.key << " zone " << z << " aK " << aK;
        }
    }
}

// An amount outside the aK column is told apart from one inside it: there the
// lookup gives an end row's fee as it stands, whatever the amount.
TEST(FeeRange, BelowTheFirstAndAboveTheLastRow)
{
    using qz::FeeRange;
    for (const qz::FeeTable &table : qz::feeTables()) {
        SCOPED_TRACE(table.key);
        const double first = table.aK(1);
        const double last = table.aK(table.rows);
        const struct {
            double aK;
            FeeRange range;
        } cases[] = {
            {first, FeeRange::Within},
            {std::nextafter(first, 0.0), FeeRange::BelowFirstRow},
            {0, FeeRange::BelowFirstRow},
            {-1, FeeRange::BelowFirstRow},
            {std::numeric_limits<double>::quiet_NaN(), FeeRange::BelowFirstRow},
            {(first + table.aK(2)) / 2, FeeRange::Within},
            {last, FeeRange::Within},
            {std::nextafter(last, 1e300), FeeRange::AboveLastRow},
            {1e15, FeeRange::AboveLastRow},
            {std::numeric_limits<double>::infinity(), FeeRange::AboveLastRow},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.aK);
            EXPECT_EQ(qz::feeRangeOf(table, c.aK), c.range);
            // Outside the column the fee is the end row's, as the lookup gives it.
            if (c.range == FeeRange::BelowFirstRow) {
                EXPECT_EQ(table.lookup(2, c.aK), table.fee(1, 2));
            }
            if (c.range == FeeRange::AboveLastRow) {
                EXPECT_EQ(table.lookup(2, c.aK), table.fee(table.rows, 2));
            }
        }
    }
}

TEST(FeeTables, FoundByKey)
{
    const struct {
        const char16_t *key;
        const char *found;
    } cases[] = {
        {u"034", "034"}, {u"043", "043"}, {u"054", "054"}, {u"207", "207"}, {u"AHO", "AHO"},
        {u"aho", "AHO"}, {u"34", nullptr}, {u"", nullptr}, {u"HOT034", nullptr}, {u"035", nullptr},
    };
    for (const auto &c : cases) {
        const qz::FeeTable *table = qz::findFeeTable(QStringView(c.key));
        if (c.found) {
            ASSERT_NE(table, nullptr) << QString::fromUtf16(c.key).toStdString();
            EXPECT_STREQ(table->key, c.found);
        } else {
            EXPECT_EQ(table, nullptr) << QString::fromUtf16(c.key).toStdString();
        }
    }
}

} // namespace
