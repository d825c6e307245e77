#pragma once
// SPDX-License-Identifier: MIT
// A fee table of the current HOAI: per row the chargeable costs aK and, for each
// fee zone, the range of the fee from "von" (Basishonorarsatz) to "bis" (oberer
// Honorarsatz).  The tables themselves are generated at build time from the
// files in data/fee-tables/hoai2021/ (app/hoai2021_tables.h); this header only
// says how their cells are laid out.  GUI-free, constant data only.

#include <cstddef>

namespace qz {

struct FeeRangeTable {
    int edition;             // 2021: the HOAI in force since that year
    int paragraph;           // 35: the paragraph whose Honorartafel this is
    const char *section;     // "§ 35 Abs. 1" (UTF-8)
    const char *title;       // "Gebäude und Innenräume" (UTF-8)
    int zones;               // fee zones I to zones
    int rows;                // rows of the table, at least one
    const double *cells;     // row after row: aK, then von and bis of zone 1, zone 2, ...

    int stride() const { return 1 + 2 * zones; }
    // The offset of a row's cell, computed in the width of a pointer offset.
    std::ptrdiff_t cell(int iRow, int iColumn) const { return std::ptrdiff_t(iRow - 1) * stride() + iColumn; }
    // Rows are counted from 1, zones from 1.
    double aK(int iRow) const { return cells[cell(iRow, 0)]; }
    double von(int iRow, int iZone) const { return cells[cell(iRow, 2 * iZone - 1)]; }
    double bis(int iRow, int iZone) const { return cells[cell(iRow, 2 * iZone)]; }
};

} // namespace qz
