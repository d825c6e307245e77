#pragma once
// SPDX-License-Identifier: MIT
// A fee table of the current HOAI: per row the key (the chargeable costs aK in
// euros, an area in hectares or Verrechnungseinheiten) and, for each fee zone,
// the range of the fee from "von" (Basishonorarsatz) to "bis" (oberer
// Honorarsatz); beside it the Leistungsbilder the table serves, with their
// Leistungsphasen and, where the regulation decides the zone by points, their
// Bewertungsmerkmale and the point range of each zone.  All of it is generated
// at build time from the files in data/fee-tables/hoai2021/
// (app/hoai2021_tables.h); this header only says how it is laid out.
// GUI-free, constant data only.  Texts are UTF-8.

#include <cstddef>

namespace qz {

// One Leistungsphase (or, for Geotechnik, one part "a" to "c") and its share of the fee.
struct FeePhase {
    const char *lph;        // "1" ... "9", "a" ... "c"
    const char *name;       // "Grundlagenermittlung"
    double percent;         // 2: per cent of the fee
};

// One Bewertungsmerkmal: its points lie from minPoints to maxPoints.
struct FeeCriterion {
    const char *name;       // "Anforderungen an die Einbindung in die Umgebung"
    int minPoints;          // 0 where the regulation says "bis zu N Punkte"
    int maxPoints;
};

// The point range of one fee zone (zone 1 is the first entry).
struct FeeZonePoints {
    int minPoints;          // 0 for "bis zu N Punkte"
    int maxPoints;
};

// A Leistungsbild: the services one table is used for.
struct ServiceProfile {
    const char *name;           // "Gebäude"
    const char *provision;      // "§ 34 Abs. 3": where the phases are rated
    int phaseCount;
    const FeePhase *phases;
    const char *pointsProvision;   // "§ 35 Abs. 6"; empty when the zone is not decided by points
    int criterionCount;            // 0 when the zone is not decided by points
    const FeeCriterion *criteria;
    const FeeZonePoints *zonePoints;   // one per zone of the table, or nullptr
};

struct FeeRangeTable {
    int edition;             // 2021: the HOAI in force since that year
    int paragraph;           // 35: the paragraph whose Honorartafel this is; 0 for a table of Anlage 1
    const char *id;          // "35", "1.2.3", "1.4.8.1": as a command line names the table
    const char *section;     // "§ 35 Abs. 1"
    const char *title;       // "Gebäude und Innenräume"
    const char *keyName;     // "aK" (euros), "ha" (hectares) or "VE" (Verrechnungseinheiten)
    int zones;               // fee zones I to zones
    int rows;                // rows of the table, at least one
    const double *cells;     // row after row: key, then von and bis of zone 1, zone 2, ...
    int profileCount;        // Leistungsbilder served by the table, at least one
    const ServiceProfile *const *profiles;

    int stride() const { return 1 + 2 * zones; }
    // The offset of a row's cell, computed in the width of a pointer offset.
    std::ptrdiff_t cell(int iRow, int iColumn) const { return std::ptrdiff_t(iRow - 1) * stride() + iColumn; }
    // Rows are counted from 1, zones from 1.
    double aK(int iRow) const { return cells[cell(iRow, 0)]; }
    double von(int iRow, int iZone) const { return cells[cell(iRow, 2 * iZone - 1)]; }
    double bis(int iRow, int iZone) const { return cells[cell(iRow, 2 * iZone)]; }
};

} // namespace qz
