// SPDX-License-Identifier: MIT
// The table unit generated at build time: its constants and cells must be the
// rows of the table files, and the complete HOAI tables must have their
// published shape.
#include "app/frm_Kalkora_fees.h"
#include "fee_table_csv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Compares the fee tables compiled into the program with three references: the CSV table files of
// the build tree, aK columns written out here, and single rows typed in by hand. The first and the
// last test go through qz::FeeTable, whose row and zone numbers start at 1, while the others read
// the HS arrays directly. The tests share no state and can run in any order.
TEST(PasKpxHot, CellsAreTheRowsOfTheTableFiles)
{
    for (const qz::FeeTable &table : qz::feeTables()) {
        SCOPED_TRACE(table.key);
        const feetest::CsvTable csv = feetest::readCsvTable(feetest::buildTableDir(), QLatin1String(table.key),
                                                            table.zones);
        // Has to be fatal: the loop below reads csv.rows.at(r - 1) for each row of the table and
        // would run past the end of a shorter file.
        ASSERT_EQ(table.rows, csv.rows.size());
        for (int r = 1; r <= table.rows; ++r) {
            EXPECT_EQ(table.aK(r), csv.rows.at(r - 1).at(0)) << "row " << r;
            // Only the row index is shifted by one. Cell 0 of a CSV row is the aK, so zone z
            // already sits in cell z.
            for (int z = 1; z <= table.zones; ++z)
                EXPECT_EQ(table.fee(r, z), csv.rows.at(r - 1).at(z)) << "row " << r << " zone " << z;
        }
    }
}

TEST(PasKpxHot, ConstantsMatchTheArrays)
{
    EXPECT_EQ(MAXHOT034, int(std::size(HS034)));
    EXPECT_EQ(MAXHOT043, int(std::size(HS043)));
    EXPECT_EQ(MAXHOT054, int(std::size(HS054)));
    EXPECT_EQ(MAXHOT207, int(std::size(HS207)));
    EXPECT_EQ(MAXHOTAHO, int(std::size(HSAHO)));
    // A row is the aK followed by one fee per zone, so 6 cells mean five zones and 4 cells mean
    // three.
    EXPECT_EQ(std::size(HS034[0]), 6u);
    EXPECT_EQ(std::size(HS043[0]), 6u);
    EXPECT_EQ(std::size(HS054[0]), 4u);
    EXPECT_EQ(std::size(HS207[0]), 6u);
    EXPECT_EQ(std::size(HSAHO[0]), 4u);
}

// Taking the array by reference lets the compiler deduce both dimensions, so one helper serves the
// tables with 4 and with 6 columns. The values keep their stored order, which makes the vector
// comparisons below check the order of the rows as well.
template <std::size_t N, std::size_t C>
std::vector<double> aKColumn(const double (&table)[N][C])
{
    std::vector<double> column;
    for (const auto &row : table)
        column.push_back(row[0]);
    return column;
}

TEST(PasKpxHot, CompleteHoaiTablesHaveTheirPublishedRows)
{
    EXPECT_EQ(MAXHOT034, 29);
    EXPECT_EQ(MAXHOT043, 32);
    EXPECT_EQ(MAXHOT054, 30);
    EXPECT_EQ(aKColumn(HS034),
              (std::vector<double>{25565, 30000, 35000, 40000, 45000, 50000, 100000, 150000, 200000, 250000,
                                   300000, 350000, 400000, 450000, 500000, 1000000, 1500000, 2000000, 2500000,
                                   3000000, 3500000, 4000000, 4500000, 5000000, 10000000, 15000000, 20000000,
                                   25000000, 25564594}));
    EXPECT_EQ(aKColumn(HS043),
              (std::vector<double>{25565, 30000, 35000, 40000, 45000, 50000, 75000, 100000, 150000, 200000,
                                   250000, 300000, 350000, 400000, 450000, 500000, 750000, 1000000, 1500000,
                                   2000000, 2500000, 3000000, 3500000, 4000000, 4500000, 5000000, 7500000,
                                   10000000, 15000000, 20000000, 25000000, 25564594}));
    EXPECT_EQ(aKColumn(HS054),
              (std::vector<double>{5113, 7500, 10000, 15000, 20000, 25000, 30000, 35000, 40000, 45000, 50000,
                                   75000, 100000, 150000, 200000, 250000, 300000, 350000, 400000, 450000,
                                   500000, 750000, 1000000, 1500000, 2000000, 2500000, 3000000, 3500000,
                                   3750000, 3834689}));
}

// § 207 and AHO may hold only some of their rows; those present must be rows of
// the published tables, in order, including the first and the last.
TEST(PasKpxHot, PartialTablesHoldPublishedRowsOnly)
{
    std::vector<double> published207;
    // Gives 500000, 1000000 and so on up to 50 * 500000 = 25000000.
    for (int n = 1; n <= 50; ++n)
        published207.push_back(n * 500000.0);
    const std::vector<double> publishedAHO{
        50000, 150000, 200000, 250000, 300000, 350000, 400000, 450000, 500000, 1000000, 1500000, 2000000,
        2500000, 3000000, 3500000, 4000000, 4500000, 5000000, 7500000, 10000000, 12500000, 15000000,
        17500000, 20000000, 22500000, 25000000};

    // std::includes expects both ranges in ascending order and counts repeats: 500000, 1000000,
    // 25000000 passes for § 207, an additional 750000 or a second 1000000 fails. The emptiness
    // check comes first because front() and back() are undefined on an empty vector; its ASSERT
    // leaves the lambda only.
    const auto check = [](const std::vector<double> &present, const std::vector<double> &published) {
        ASSERT_FALSE(present.empty());
        EXPECT_EQ(present.front(), published.front());
        EXPECT_EQ(present.back(), published.back());
        EXPECT_TRUE(std::includes(published.begin(), published.end(), present.begin(), present.end()));
    };
    {
        SCOPED_TRACE("HS207");
        check(aKColumn(HS207), published207);
    }
    {
        SCOPED_TRACE("HSAHO");
        check(aKColumn(HSAHO), publishedAHO);
    }
}

// A row number counts from 1, and a value of 0 or less stands for the last row of the table. The
// cells are the aK and then the fees from zone 1 upwards.
struct TellingRow {
    const char *key;
    int row;
    std::vector<double> cells;
};

TEST(PasKpxHot, TellingRows)
{
    const TellingRow rows[] = {
        {"034", 1, {25565, 2182, 2654, 3290, 4241, 4876}},
        {"034", 2, {30000, 2558, 3109, 3847, 4948, 5686}},
        {"034", 7, {100000, 8531, 10206, 12442, 15796, 18032}},
        {"034", 16, {1000000, 60822, 72089, 87112, 109650, 124674}},
        {"034", 29, {25564594, 1459117, 1621426, 1837835, 2162447, 2378856}},
        {"043", 1, {25565, 2616, 3290, 3959, 4634, 5303}},
        {"043", 6, {50000, 4495, 5585, 6675, 7759, 8851}},
        {"043", 7, {75000, 6233, 7687, 9141, 10591, 12045}},
        {"043", 32, {25564594, 687391, 773458, 859520, 945588, 1031649}},
        {"054", 1, {5113, 1626, 2109, 2593}},
        {"054", 3, {10000, 2812, 3618, 4421}},
        {"054", 4, {15000, 3903, 4981, 6053}},
        {"054", 30, {3834689, 408667, 434499, 460336}},
        {"207", 1, {500000, 16423, 20149, 25680, 30874, 34656}},
        {"207", 2, {1000000, 29492, 36087, 45980, 55198, 61981}},
        {"207", -1, {25000000, 348028, 413316, 524844, 619498, 698538}},   // the last row
        {"AHO", 1, {50000, 1078, 1347, 1683}},
        {"AHO", 2, {150000, 2040, 2550, 3187}},
        {"AHO", -1, {25000000, 39860, 49815, 62273}},
    };
    for (const TellingRow &telling : rows) {
        SCOPED_TRACE(std::string(telling.key) + " row " + std::to_string(telling.row));
        const qz::FeeTable *table = qz::findFeeTable(QLatin1String(telling.key));
        ASSERT_NE(table, nullptr);
        // The last row of a table that may hold only some of its rows has no fixed number, so -1
        // is resolved to table->rows here.
        const int row = telling.row > 0 ? telling.row : table->rows;
        ASSERT_LE(row, table->rows);
        // Keeps telling.cells[z] below within the vector: a table of five zones needs six cells.
        ASSERT_EQ(int(telling.cells.size()), table->zones + 1);
        EXPECT_EQ(table->aK(row), telling.cells[0]);
        for (int z = 1; z <= table->zones; ++z)
            EXPECT_EQ(table->fee(row, z), telling.cells[z]) << "zone " << z;
    }
}

} // namespace
