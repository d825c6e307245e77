#pragma once
// SPDX-License-Identifier: MIT
// The fee lookups of the test window: one per fee table of pas_KPX_Hot.  Each
// clamps the fee zone to the table's zones, finds the two table rows that
// enclose the chargeable costs aK and interpolates linearly between their fees.
// Amounts at or below the first row give the first row's fee, amounts at or
// above the last row the last row's fee; there is no extrapolation and no
// rounding.  They read constant data only and may be called from any thread.
// GUI-free: Qt Core only.

#include "app/pas_KPX_Hot.h"

#include <QAnyStringView>

#include <array>
#include <cstddef>

// Fee (Honorarsatz) in euros for fee zone iHOZ and chargeable costs rAK.
double GetHonorarsatz034(int iHOZ, double rAK);   // HS034, zones 1 to 5
double GetHonorarsatz043(int iHOZ, double rAK);   // HS043, zones 1 to 5
double GetHonorarsatz054(int iHOZ, double rAK);   // HS054, zones 1 to 3
double GetHonorarsatz207(int iHOZ, double rAK);   // HS207, zones 1 to 5
double GetHonorarsatzAHO(int iHOZ, double rAK);   // HSAHO, zones 1 to 3

namespace qz {

// A fee table as the command line and the explanations see it.
struct FeeTable {
    const char *key;         // "034": the key of its file and constant names
    const char *title;       // "§ 34 HOAI" (UTF-8)
    const double *cells;     // row after row, zones + 1 cells each
    int rows;                // MAXHOTxxx
    int zones;
    int publishedRows;       // rows of the published table
    double (*lookup)(int iHOZ, double rAK);

    // The offset of a row's cell (rows from 1), computed in the width of a pointer offset.
    std::ptrdiff_t cell(int iRow, int iColumn) const { return std::ptrdiff_t(iRow - 1) * (zones + 1) + iColumn; }
    double aK(int iRow) const { return cells[cell(iRow, 0)]; }
    double fee(int iRow, int iZone) const { return cells[cell(iRow, iZone)]; }
    // False while rows of the published table are missing (the shipped § 207 and
    // AHO files): fees between the present rows are then approximations.
    bool isComplete() const { return rows >= publishedRows; }
};

// The five tables in the order 034, 043, 054, 207, AHO.
const std::array<FeeTable, 5> &feeTables();
// The table with the key ("034" ... "AHO", letters in any case); nullptr when there is none.
const FeeTable *findFeeTable(QAnyStringView key);

// How a lookup arrives at its fee.  At either end of the table both rows are
// the end row and t is 0.
struct FeeInterpolation {
    int zone = 1;        // after clamping
    int lowerRow = 1;    // enclosing rows, counted from 1
    int upperRow = 1;
    double t = 0;        // (aK - aK[lower]) / (aK[upper] - aK[lower])
    double fee = 0;      // fee[lower] + (fee[upper] - fee[lower]) * t
};
// The lookup of the table, with its steps; the fee equals table.lookup(iHOZ, rAK).
FeeInterpolation interpolateFee(const FeeTable &table, int iHOZ, double rAK);

// Where an amount lies against the table's aK column.  Below the first row
// and above the last the lookup gives that row's fee as it stands (there is
// no extrapolation); an amount equal to an end row is that row itself.
enum class FeeRange { Within, BelowFirstRow, AboveLastRow };
FeeRange feeRangeOf(const FeeTable &table, double rAK);

} // namespace qz
