// SPDX-License-Identifier: MIT
// The Honorartafeln of the current HOAI and their lookup: the compiled cells
// against the files, every stored row and zone, the points half-way between
// rows, the named rates, the ends of the tables and inputs that are refused.
#include "app/fee_range_lookup.h"
#include "fee_table_csv.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

namespace {

using qz::FeeRangeOutcome;
using qz::FeeRangeTable;

// The edition and the file stem come from the table itself, but the directory is the 2021 one
// whatever the edition. A table of another edition would therefore be looked for in this same
// directory.
QString csvPath(const FeeRangeTable &table)
{
    return feetest::hoai2021TableDir() + QStringLiteral("/HOAI%1_%2.csv").arg(table.edition).arg(feetest::fileStem(table.id));
}

// Paragraph 0 marks the tables of Anlage 1, which have no paragraph of their own and go by their
// id: 35 gives "§ 35", while id 1.2.4 gives "Anlage 1 Nr. 1.2.4".
std::string label(const FeeRangeTable &table)
{
    return table.paragraph ? "§ " + std::to_string(table.paragraph) : std::string("Anlage 1 Nr. ") + table.id;
}

// Gives the 2021 table as a reference, so the tests can use it without a null check. An unknown
// paragraph throws with its number, which GoogleTest reports as a failure of the running test
// instead of a null pointer being followed.
const FeeRangeTable &table(int paragraph)
{
    const FeeRangeTable *found = qz::findFeeRangeTable(2021, paragraph);
    if (!found)
        throw std::runtime_error("no table § " + std::to_string(paragraph));
    return *found;
}

TEST(FeeRangeTables, KnowTheirEditionParagraphTitleAndShape)
{
    // As SOURCES.md lists them.
    const struct {
        const char *id;
        // 0 for the tables of Anlage 1; these are looked up by id only.
        int paragraph;
        const char *section;
        const char *title;
        const char *keyName;
        int zones;
        int rows;
        // The first row's key in the unit of keyName. Despite the name it is not always a cost:
        // the accessor aK() serves the ha and VE tables too.
        double firstAK;
        double lastAK;
        int profiles;
    } cases[] = {
        {"20", 20, "§ 20 Abs. 1", "Flächennutzungspläne", "ha", 3, 20, 1000, 15000, 1},
        {"21", 21, "§ 21 Abs. 1", "Bebauungspläne", "ha", 3, 20, 0.5, 100, 1},
        {"28", 28, "§ 28 Abs. 1", "Landschaftspläne", "ha", 3, 20, 1000, 15000, 1},
        {"29", 29, "§ 29 Abs. 1", "Grünordnungspläne", "ha", 3, 20, 1.5, 250, 1},
        {"30", 30, "§ 30 Abs. 1", "Landschaftsrahmenpläne", "ha", 3, 20, 5000, 100000, 1},
        {"31", 31, "§ 31 Abs. 1", "Landschaftspflegerische Begleitpläne", "ha", 3, 20, 6, 4000, 1},
        {"32", 32, "§ 32 Abs. 1", "Pflege- und Entwicklungspläne", "ha", 3, 20, 5, 10000, 1},
        {"35", 35, "§ 35 Abs. 1", "Gebäude und Innenräume", "aK", 5, 20, 25000, 25000000, 2},
        {"40", 40, "§ 40 Abs. 1", "Freianlagen", "aK", 5, 20, 20000, 1500000, 1},
        {"44", 44, "§ 44 Abs. 1", "Ingenieurbauwerke", "aK", 5, 20, 25000, 25000000, 1},
        {"48", 48, "§ 48 Abs. 1", "Verkehrsanlagen", "aK", 5, 20, 25000, 25000000, 1},
        {"52", 52, "§ 52 Abs. 1", "Tragwerksplanung", "aK", 5, 20, 10000, 15000000, 1},
        {"56", 56, "§ 56 Abs. 1", "Technische Ausrüstung", "aK", 3, 20, 5000, 4000000, 1},
        {"1.1.2", 0, "Anlage 1 Nr. 1.1.2", "Umweltverträglichkeitsstudie", "ha", 3, 20, 50, 10000, 1},
        {"1.2.3", 0, "Anlage 1 Nr. 1.2.3", "Wärmeschutz und Energiebilanzierung", "aK", 5, 20, 250000, 25000000, 1},
        {"1.2.4", 0, "Anlage 1 Nr. 1.2.4", "Bauakustik", "aK", 3, 20, 250000, 25000000, 1},
        {"1.2.5", 0, "Anlage 1 Nr. 1.2.5", "Raumakustik", "aK", 5, 20, 50000, 7500000, 1},
        {"1.3.4", 0, "Anlage 1 Nr. 1.3.4", "Geotechnik", "aK", 5, 20, 50000, 25000000, 1},
        {"1.4.8.1", 0, "Anlage 1 Nr. 1.4.8 Abs. 1", "Planungsbegleitende Vermessung", "VE", 5, 19, 6, 11726, 1},
        {"1.4.8.2", 0, "Anlage 1 Nr. 1.4.8 Abs. 2", "Bauvermessung", "aK", 5, 20, 50000, 10000000, 1},
    };
    // The ids above are all different and each one is found below, so equal counts also prove that
    // the lookup holds no table beyond these 20.
    ASSERT_EQ(qz::feeRangeTables().size(), std::size(cases));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        const FeeRangeTable *found = qz::findFeeRangeTable(2021, QLatin1String(c.id));
        // ASSERT ends the test here, because the checks below read through the pointer.
        ASSERT_NE(found, nullptr);
        // The lookups by paragraph and by id must lead to the same object, not just to equal
        // contents. Paragraph 0 is left out since several tables share it and it finds nothing, as
        // checked after the loop.
        if (c.paragraph) {
            EXPECT_EQ(qz::findFeeRangeTable(2021, c.paragraph), found);
        }
        EXPECT_EQ(found->edition, 2021);
        EXPECT_EQ(found->paragraph, c.paragraph);
        EXPECT_STREQ(found->id, c.id);
        EXPECT_STREQ(found->section, c.section);
        EXPECT_STREQ(found->title, c.title);
        EXPECT_STREQ(found->keyName, c.keyName);
        EXPECT_EQ(found->zones, c.zones);
        EXPECT_EQ(found->rows, c.rows);
        // Rows count from 1, so aK(1) is the smallest key and aK(rows) the largest.
        EXPECT_EQ(found->aK(1), c.firstAK);
        EXPECT_EQ(found->aK(found->rows), c.lastAK);
        EXPECT_EQ(found->profileCount, c.profiles);
    }
    // The 2021 pairs name paragraphs without a table. The 2009 and 2013 pairs name one that exists
    // in 2021, so a lookup that ignored the edition would fail here.
    for (const auto &[edition, paragraph] : {std::pair{2021, 34}, {2021, 43}, {2009, 35}, {2013, 35}, {2021, 0}})
        EXPECT_EQ(qz::findFeeRangeTable(edition, paragraph), nullptr) << edition << " § " << paragraph;
    // An id has to match as a whole. "1.2" and "1.4.8" are only beginnings of real ids, "035"
    // equals 35 only as a number, and "1.2.3 " differs by a trailing space.
    for (const char *id : {"", "0", "1.2", "1.4.8", "Anlage 1", "035", "1.2.3 ", "§ 35"})
        EXPECT_EQ(qz::findFeeRangeTable(2021, QLatin1String(id)), nullptr) << id;
}

// The compiled cells are the files' numbers, cell for cell.
TEST(FeeRangeTables, CellsAreTheFilesNumbers)
{
    for (const FeeRangeTable &t : qz::feeRangeTables()) {
        SCOPED_TRACE(label(t));
        const QList<QList<double>> csv = feetest::readRangeCsv(csvPath(t));
        // A short file has to stop the test here, since at(r - 1) below would run past its end.
        ASSERT_EQ(csv.size(), t.rows);
        for (int r = 1; r <= t.rows; ++r) {
            const QList<double> &row = csv.at(r - 1);
            // A row is the key followed by a von and bis pair for each zone: 7 numbers for three
            // zones, 11 for five.
            ASSERT_EQ(row.size(), 1 + 2 * t.zones) << "row " << r;
            EXPECT_EQ(t.aK(r), row.at(0)) << "row " << r;
            for (int z = 1; z <= t.zones; ++z) {
                // Column 0 holds the key, so zone z has its von in column 2z - 1 and its bis in
                // column 2z; zone III is in columns 5 and 6. The comparison is exact because
                // neither side has been calculated with.
                EXPECT_EQ(t.von(r, z), row.at(2 * z - 1)) << "row " << r << " zone " << z;
                EXPECT_EQ(t.bis(r, z), row.at(2 * z)) << "row " << r << " zone " << z;
            }
        }
    }
}

// At every stored row and zone the rate 0 gives the file's von and the rate 1 its bis;
// half-way between neighbouring rows von and bis are the means of the two rows'.
TEST(FeeRangeLookup, StoredRowsAndHalfWayPointsFromTheFiles)
{
    for (const FeeRangeTable &t : qz::feeRangeTables()) {
        const QList<QList<double>> csv = feetest::readRangeCsv(csvPath(t));
        ASSERT_EQ(csv.size(), t.rows) << label(t);
        for (qsizetype r = 0; r < csv.size(); ++r) {
            const QList<double> &row = csv.at(r);
            for (int z = 1; z <= t.zones; ++z) {
                SCOPED_TRACE(label(t) + " row " + std::to_string(r + 1) + " zone " + std::to_string(z));
                const double von = row.at(2 * z - 1), bis = row.at(2 * z);
                const qz::FeeRangeStep atVon = qz::rangeFee(t, z, row.at(0), 0);
                ASSERT_EQ(atVon.outcome, FeeRangeOutcome::Fee);
                // Exact equality is asked for: on a stored row t is 0 and rate 0 adds nothing to
                // von, so interpolation must not disturb the stored number.
                EXPECT_EQ(atVon.fee, von);
                EXPECT_EQ(atVon.t, 0);
                EXPECT_EQ(qz::rangeFee(t, z, row.at(0), 1).fee, bis);
                // The last row has no following row to be half-way to.
                if (r + 1 == csv.size())
                    continue;
                const QList<double> &next = csv.at(r + 1);
                const double aK = (row.at(0) + next.at(0)) / 2;
                const double midVon = (von + next.at(2 * z - 1)) / 2, midBis = (bis + next.at(2 * z)) / 2;
                const qz::FeeRangeStep half = qz::rangeFee(t, z, aK, 0.5);
                ASSERT_EQ(half.outcome, FeeRangeOutcome::Fee);
                // r counts from 0 and the table's rows from 1, so the neighbours r and r + 1 are
                // rows r + 1 and r + 2.
                EXPECT_EQ(half.lowerRow, r + 1);
                EXPECT_EQ(half.upperRow, r + 2);
                EXPECT_EQ(half.t, 0.5);
                // From here on the values are calculated, and the lookup may round in another
                // order than the means above. EXPECT_DOUBLE_EQ allows that difference of a few
                // last places.
                EXPECT_DOUBLE_EQ(half.von, midVon);
                EXPECT_DOUBLE_EQ(half.bis, midBis);
                // Two interpolations meet here, first between the rows and then between von and
                // bis. For § 35 zone III between rows 5 and 6 the means are 18280 and 22798, and
                // rate 0.5 gives 20539.
                EXPECT_DOUBLE_EQ(half.fee, (midVon + midBis) / 2);
                EXPECT_DOUBLE_EQ(qz::rangeFee(t, z, aK, 0).fee, midVon);
                EXPECT_DOUBLE_EQ(qz::rangeFee(t, z, aK, 1).fee, midBis);
            }
        }
    }
}

// Worked by hand from the files.
TEST(FeeRangeLookup, NamedRatesAndWorkedExamples)
{
    const struct {
        const char *what;
        int paragraph;
        int zone;
        double aK;
        // The key as a user may write it. "Mittel" and "OBERER" below show that upper and lower
        // case make no difference.
        const char *rate;
        // The fee is not rounded: § 56 zone III at the Mittelsatz keeps its half, 618188.5.
        double fee;
    } cases[] = {
        // § 35 row 5 (aK 100000), zone III: von 15005, bis 18713, a range of 3708.
        {"§ 35 III at row 5, Basissatz", 35, 3, 100000, "basis", 15005},
        {"§ 35 III at row 5, Viertelsatz", 35, 3, 100000, "viertel", 15932},
        {"§ 35 III at row 5, Mittelsatz", 35, 3, 100000, "mittel", 16859},
        {"§ 35 III at row 5, Dreiviertelsatz", 35, 3, 100000, "dreiviertel", 17786},
        {"§ 35 III at row 5, oberer Satz", 35, 3, 100000, "oberer", 18713},
        // Half-way between rows 5 and 6: von (15005 + 21555) / 2, bis (18713 + 26883) / 2.
        {"§ 35 III at 125000, Mittelsatz", 35, 3, 125000, "Mittel", 20539},
        // § 44 zone I between rows 1 (25000: 3449, 4109) and 2 (35000: 4475, 5331), t = 0.2:
        // von 3449 + 1026 * 0.2 = 3654.2, bis 4109 + 1222 * 0.2 = 4353.4.
        {"§ 44 I at 27000, Viertelsatz", 44, 1, 27000, "viertel", 3654.2 + (4353.4 - 3654.2) / 4},
        // § 56 last row (4000000), zone III: von 578046, bis 658331.
        {"§ 56 III at the last row, oberer Satz", 56, 3, 4000000, "OBERER", 658331},
        {"§ 56 III at the last row, Mittelsatz", 56, 3, 4000000, "mittel", 618188.5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const qz::NamedRate *rate = qz::findNamedRate(QLatin1String(c.rate));
        ASSERT_NE(rate, nullptr);
        // The name is first turned into its number, and only that number reaches the fee
        // calculation. For the Viertelsatz in § 35 III this is 15005 + 3708 * 0.25 = 15932.
        const qz::FeeRangeStep step = qz::rangeFee(table(c.paragraph), c.zone, c.aK, rate->rate);
        ASSERT_EQ(step.outcome, FeeRangeOutcome::Fee);
        EXPECT_DOUBLE_EQ(step.fee, c.fee);
    }

    const struct {
        const char *key;
        const char *name;
        double rate;
    } names[] = {{"basis", "Basissatz", 0}, {"viertel", "Viertelsatz", 0.25}, {"mittel", "Mittelsatz", 0.5},
                 {"dreiviertel", "Dreiviertelsatz", 0.75}, {"oberer", "oberer Satz", 1}};
    for (const auto &n : names) {
        const qz::NamedRate *rate = qz::findNamedRate(QLatin1String(n.key));
        ASSERT_NE(rate, nullptr) << n.key;
        EXPECT_STREQ(rate->name, n.name);
        // All five rates are exact in binary, so they can be compared without a tolerance.
        EXPECT_EQ(rate->rate, n.rate);
    }
    // Only the whole key counts: the display name "basissatz", the number "0.5" and a key with a
    // leading space are not accepted.
    for (const char *unknown : {"", "mitte", "halb", "0.5", "basissatz", " mittel"})
        EXPECT_EQ(qz::findNamedRate(QLatin1String(unknown)), nullptr) << unknown;
}

// The rows the lookup takes at and around the table's rows and ends.
TEST(FeeRangeLookup, EnclosingRowsAtTheBounds)
{
    const FeeRangeTable &t = table(35);
    const struct {
        const char *what;
        double aK;
        // A stored row belongs to the interval it begins, so 100000 takes rows 5 and 6 with t = 0.
        // The last row begins none, and there both numbers are 20.
        int lowerRow;
        int upperRow;
        double t;
    } cases[] = {
        {"the first row", 25000, 1, 2, 0},
        {"a middle row", 100000, 5, 6, 0},
        {"just below a row", std::nextafter(100000.0, 0.0), 4, 5, 1},
        {"the row before the last", 20000000, 19, 20, 0},
        {"just below the last row", std::nextafter(25000000.0, 0.0), 19, 20, 1},
        {"the last row", 25000000, 20, 20, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const qz::FeeRangeStep step = qz::rangeFee(t, 5, c.aK, 0.5);
        ASSERT_EQ(step.outcome, FeeRangeOutcome::Fee);
        EXPECT_EQ(step.lowerRow, c.lowerRow);
        EXPECT_EQ(step.upperRow, c.upperRow);
        // Just below a row t is a hair under 1 or rounds to it, hence the tolerance.
        EXPECT_NEAR(step.t, c.t, 1e-9);
        // Rounding so close to a row must not push the fee out of its own range.
        EXPECT_GE(step.fee, step.von);
        EXPECT_LE(step.fee, step.bis);
    }
    // At the last row the fee is that row's, for every zone and both ends of the range.
    for (int z = 1; z <= t.zones; ++z) {
        EXPECT_EQ(qz::rangeFee(t, z, t.aK(t.rows), 0).fee, t.von(t.rows, z)) << z;
        EXPECT_EQ(qz::rangeFee(t, z, t.aK(t.rows), 1).fee, t.bis(t.rows, z)) << z;
    }
}

// Nothing is clamped: each bad input gives its outcome, in every table.
TEST(FeeRangeLookup, BadInputsAreRefusedNotClamped)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    for (const FeeRangeTable &t : qz::feeRangeTables()) {
        // The bounds come from each table, so the same cases fit keys in ha, VE and aK alike.
        const double first = t.aK(1), last = t.aK(t.rows);
        const struct {
            const char *what;
            int zone;
            double aK;
            double rate;
            // When zone and aK are both bad, the zone is reported: zone 6 with aK 0 expects
            // ZoneOutside. The NaN cases matter because every ordered comparison with NaN is
            // false, so a test for "below the first or above the last" alone would let it through.
            FeeRangeOutcome outcome;
        } cases[] = {
            {"zone 0", 0, first, 0, FeeRangeOutcome::ZoneOutside},
            {"zone -1", -1, first, 0, FeeRangeOutcome::ZoneOutside},
            {"zone above the last", t.zones + 1, first, 0, FeeRangeOutcome::ZoneOutside},
            {"zone INT_MIN", INT_MIN, first, 0, FeeRangeOutcome::ZoneOutside},
            {"zone INT_MAX", INT_MAX, first, 0, FeeRangeOutcome::ZoneOutside},
            {"zone 6 with aK outside as well", 6, 0, 0, FeeRangeOutcome::ZoneOutside},
            {"rate below 0", 1, first, -0.25, FeeRangeOutcome::RateOutside},
            {"rate just below 0", 1, first, std::nextafter(0.0, -1.0), FeeRangeOutcome::RateOutside},
            {"rate just above 1", 1, first, std::nextafter(1.0, 2.0), FeeRangeOutcome::RateOutside},
            {"rate 50 (a percentage)", 1, first, 50, FeeRangeOutcome::RateOutside},
            {"rate NaN", 1, first, nan, FeeRangeOutcome::RateOutside},
            {"rate infinite", 1, first, inf, FeeRangeOutcome::RateOutside},
            {"aK 0", 1, 0, 0, FeeRangeOutcome::OutsideTable},
            {"aK negative", 1, -first, 0, FeeRangeOutcome::OutsideTable},
            {"aK just below the first row", 1, std::nextafter(first, 0.0), 0, FeeRangeOutcome::OutsideTable},
            {"aK just above the last row", t.zones, std::nextafter(last, 2 * last), 1, FeeRangeOutcome::OutsideTable},
            {"aK twice the last row", t.zones, 2 * last, 1, FeeRangeOutcome::OutsideTable},
            {"aK NaN", 1, nan, 0, FeeRangeOutcome::OutsideTable},
            {"aK infinite", 1, inf, 0, FeeRangeOutcome::OutsideTable},
            {"aK minus infinite", 1, -inf, 0, FeeRangeOutcome::OutsideTable},
            {"the first row itself", 1, first, 0, FeeRangeOutcome::Fee},
            {"the last row itself, last zone", t.zones, last, 1, FeeRangeOutcome::Fee},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(label(t) + ": " + c.what);
            const qz::FeeRangeStep step = qz::rangeFee(t, c.zone, c.aK, c.rate);
            EXPECT_EQ(step.outcome, c.outcome);
            // The zone asked for is handed back unchanged, even when it was refused.
            EXPECT_EQ(step.zone, c.zone);
            if (c.outcome != FeeRangeOutcome::Fee) {
                // Rows count from 1, so 0 says that no row was taken. A refused step carries fee
                // 0, and the outcome is what tells it from a calculated fee.
                EXPECT_EQ(step.lowerRow, 0);
                EXPECT_EQ(step.fee, 0);
            }
        }
    }
    // § 56 has three zones: zone IV is refused there and served in § 35.
    EXPECT_EQ(qz::rangeFee(table(56), 4, 100000, 0).outcome, FeeRangeOutcome::ZoneOutside);
    // The key 100000 lies inside both tables, so only the number of zones can make the two results
    // differ.
    EXPECT_EQ(qz::rangeFee(table(35), 4, 100000, 0).outcome, FeeRangeOutcome::Fee);
}

} // namespace
