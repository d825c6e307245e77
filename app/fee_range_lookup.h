#pragma once
// SPDX-License-Identifier: MIT
// The fee lookup of the current HOAI's Honorartafeln: for a table, a fee zone,
// the chargeable costs aK and a rate p within the zone's range, the fee is
//   von + p * (bis - von),
// von and bis each interpolated linearly between the two table rows that
// enclose aK (§ 13 HOAI).  Nothing is clamped: a zone outside the table's zones
// and a rate outside 0 to 1 are errors, and an aK below the first or above the
// last row lies outside the table: the Honorartafel gives no Orientierungswert
// for it, and the fee is to be agreed.
// Constant data only, callable from any thread.  GUI-free: Qt Core only.

#include "app/fee_range_table.h"

#include <QAnyStringView>

#include <array>

namespace qz {

// The Honorartafeln of the HOAI 2021 (values of 2013): by paragraph, then those of Anlage 1.
const std::array<FeeRangeTable, 20> &feeRangeTables();
// The table of the edition (2021) and paragraph (20, 35, 56, ...); nullptr when there is none.
const FeeRangeTable *findFeeRangeTable(int edition, int paragraph);
// The table of the edition by the number a command line names it by: the
// paragraph ("35") or the number in Anlage 1 ("1.2.3", "1.4.8.1"); nullptr when there is none.
const FeeRangeTable *findFeeRangeTable(int edition, QAnyStringView id);

// The usual points within a zone's range.
struct NamedRate {
    const char *key;    // "mittel": as typed on the command line
    const char *name;   // "Mittelsatz" (UTF-8)
    double rate;        // 0.5
};
inline constexpr std::array<NamedRate, 5> kNamedRates{{
    {"basis", "Basissatz", 0},
    {"viertel", "Viertelsatz", 0.25},
    {"mittel", "Mittelsatz", 0.5},
    {"dreiviertel", "Dreiviertelsatz", 0.75},
    {"oberer", "oberer Satz", 1},
}};
// The named rate with this key (letters in any case); nullptr when there is none.
const NamedRate *findNamedRate(QAnyStringView key);

enum class FeeRangeOutcome {
    Fee,            // the fee is found
    ZoneOutside,    // the zone is not one of 1 to the table's zones
    RateOutside,    // the rate is not a number from 0 to 1
    OutsideTable,   // aK lies below the first or above the last row (or is not a number)
};

// How the lookup arrives at its fee.  Rows are counted from 1; an aK equal to a
// row's aK takes that row and the next with t = 0, the last row both rows.
// Rows, t, von, bis and fee are filled only for the outcome Fee.
struct FeeRangeStep {
    FeeRangeOutcome outcome = FeeRangeOutcome::Fee;
    int zone = 0;
    double aK = 0;
    double rate = 0;
    int lowerRow = 0;
    int upperRow = 0;
    double t = 0;        // (aK - aK[lower]) / (aK[upper] - aK[lower])
    double von = 0;      // von[lower] + (von[upper] - von[lower]) * t
    double bis = 0;      // bis[lower] + (bis[upper] - bis[lower]) * t
    double fee = 0;      // von + rate * (bis - von)
};
FeeRangeStep rangeFee(const FeeRangeTable &table, int iZone, double rAK, double rRate);

} // namespace qz
