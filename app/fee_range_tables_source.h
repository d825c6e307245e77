#pragma once
// SPDX-License-Identifier: MIT
// The build-time part for the fee tables of the current HOAI: reads
// hoai2021/HOAI2021_35.csv ... with the generator's own reader and parser,
// refuses tables the range lookup cannot serve, and writes the table unit
// app/hoai2021_tables.h the lookups are compiled from.  Used by qz_fee_table_tool.

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace qz {

// One table file and what the table is: its file name in the edition's
// directory, the edition and paragraph, the title and the number of zones.
struct FeeRangeInput {
    const char *file;
    int edition;
    int paragraph;
    const char *section;   // UTF-8
    const char *title;     // UTF-8
    int zones;
};

// The Honorartafeln of the HOAI 2021 (values of 2013), in the order they are written.
inline constexpr std::array<FeeRangeInput, 3> kHoai2021Inputs{{
    {"HOAI2021_35.csv", 2021, 35, "§ 35 Abs. 1", "Gebäude und Innenräume", 5},
    {"HOAI2021_44.csv", 2021, 44, "§ 44 Abs. 1", "Ingenieurbauwerke", 5},
    {"HOAI2021_56.csv", 2021, 56, "§ 56 Abs. 1", "Technische Ausrüstung", 3},
}};

// One table as read from its file: per row aK, then von and bis of zone 1 .. Z.
struct FeeRangeRows {
    FeeRangeInput input;
    QList<QList<double>> rows;
};

// Reads and checks every table of kHoai2021Inputs in sDir.  nullopt on the first
// file that is missing, unreadable or not a sound table; sError then names it.
std::optional<QList<FeeRangeRows>> readFeeRangeTables(const QString &sDir, QString &sError);

// The table unit app/hoai2021_tables.h (UTF-8, LF line ends).
QByteArray feeRangeTablesHeader(const QList<FeeRangeRows> &tables);

} // namespace qz
