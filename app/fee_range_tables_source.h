#pragma once
// SPDX-License-Identifier: MIT
// The build-time part for the fee tables of the current HOAI: reads
// hoai2021/HOAI2021_20.csv ... with the generator's own reader and parser,
// Leistungsphasen.csv and Zonen-Punkte.csv (UTF-8) beside them, refuses
// tables the calculation cannot serve, and writes the table unit
// app/hoai2021_tables.h the lookups are compiled from.  Used by qz_fee_table_tool.

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace qz {

// One table file and what the table is: its file name in the edition's
// directory, the edition, paragraph (0 for Anlage 1) and the number a command
// line names it by, the provision and title, the key's name in the heading,
// the number of zones, and the "Honorartafel" by which Leistungsphasen.csv
// names the table of its Leistungsbilder.
struct FeeRangeInput {
    const char *file;
    int edition;
    int paragraph;
    const char *id;
    const char *section;     // UTF-8
    const char *title;       // UTF-8
    const char *keyName;     // "aK", "ha" or "VE"
    int zones;
    const char *phasesTable; // UTF-8
};

// The Honorartafeln of the HOAI 2021 (values of 2013), in the order they are written.
inline constexpr std::array<FeeRangeInput, 20> kHoai2021Inputs{{
    {"HOAI2021_20.csv", 2021, 20, "20", "§ 20 Abs. 1", "Flächennutzungspläne", "ha", 3, "§ 20"},
    {"HOAI2021_21.csv", 2021, 21, "21", "§ 21 Abs. 1", "Bebauungspläne", "ha", 3, "§ 21"},
    {"HOAI2021_28.csv", 2021, 28, "28", "§ 28 Abs. 1", "Landschaftspläne", "ha", 3, "§ 28"},
    {"HOAI2021_29.csv", 2021, 29, "29", "§ 29 Abs. 1", "Grünordnungspläne", "ha", 3, "§ 29"},
    {"HOAI2021_30.csv", 2021, 30, "30", "§ 30 Abs. 1", "Landschaftsrahmenpläne", "ha", 3, "§ 30"},
    {"HOAI2021_31.csv", 2021, 31, "31", "§ 31 Abs. 1", "Landschaftspflegerische Begleitpläne", "ha", 3, "§ 31"},
    {"HOAI2021_32.csv", 2021, 32, "32", "§ 32 Abs. 1", "Pflege- und Entwicklungspläne", "ha", 3, "§ 32"},
    {"HOAI2021_35.csv", 2021, 35, "35", "§ 35 Abs. 1", "Gebäude und Innenräume", "aK", 5, "§ 35"},
    {"HOAI2021_40.csv", 2021, 40, "40", "§ 40 Abs. 1", "Freianlagen", "aK", 5, "§ 40"},
    {"HOAI2021_44.csv", 2021, 44, "44", "§ 44 Abs. 1", "Ingenieurbauwerke", "aK", 5, "§ 44"},
    {"HOAI2021_48.csv", 2021, 48, "48", "§ 48 Abs. 1", "Verkehrsanlagen", "aK", 5, "§ 48"},
    {"HOAI2021_52.csv", 2021, 52, "52", "§ 52 Abs. 1", "Tragwerksplanung", "aK", 5, "§ 52"},
    {"HOAI2021_56.csv", 2021, 56, "56", "§ 56 Abs. 1", "Technische Ausrüstung", "aK", 3, "§ 56"},
    {"HOAI2021_Anl1_1_2.csv", 2021, 0, "1.1.2", "Anlage 1 Nr. 1.1.2", "Umweltverträglichkeitsstudie", "ha", 3,
     "Anlage 1 Nr. 1.1.2"},
    {"HOAI2021_Anl1_2_3.csv", 2021, 0, "1.2.3", "Anlage 1 Nr. 1.2.3", "Wärmeschutz und Energiebilanzierung", "aK", 5,
     "Anlage 1 Nr. 1.2.3–1.2.5"},
    {"HOAI2021_Anl1_2_4.csv", 2021, 0, "1.2.4", "Anlage 1 Nr. 1.2.4", "Bauakustik", "aK", 3,
     "Anlage 1 Nr. 1.2.3–1.2.5"},
    {"HOAI2021_Anl1_2_5.csv", 2021, 0, "1.2.5", "Anlage 1 Nr. 1.2.5", "Raumakustik", "aK", 5,
     "Anlage 1 Nr. 1.2.3–1.2.5"},
    {"HOAI2021_Anl1_3_4.csv", 2021, 0, "1.3.4", "Anlage 1 Nr. 1.3.4", "Geotechnik", "aK", 5, "Anlage 1 Nr. 1.3.4"},
    {"HOAI2021_Anl1_4_8_1.csv", 2021, 0, "1.4.8.1", "Anlage 1 Nr. 1.4.8 Abs. 1", "Planungsbegleitende Vermessung",
     "VE", 5, "Anlage 1 Nr. 1.4.8 Abs. 1"},
    {"HOAI2021_Anl1_4_8_2.csv", 2021, 0, "1.4.8.2", "Anlage 1 Nr. 1.4.8 Abs. 2", "Bauvermessung", "aK", 5,
     "Anlage 1 Nr. 1.4.8 Abs. 2"},
}};

inline constexpr char kPhasesFile[] = "Leistungsphasen.csv";
inline constexpr char kZonePointsFile[] = "Zonen-Punkte.csv";

// One table as read from its file: per row the key, then von and bis of zone 1 .. Z.
struct FeeRangeRows {
    FeeRangeInput input;
    QList<QList<double>> rows;
};

struct PhaseRow {
    QString lph;
    QString name;
    double percent = 0;
};
struct CriterionRow {
    QString name;
    int minPoints = 0;
    int maxPoints = 0;
};
struct ZonePointsRow {
    int minPoints = 0;
    int maxPoints = 0;
};
// A Leistungsbild as read from Leistungsphasen.csv and Zonen-Punkte.csv.
struct ServiceProfileRows {
    QString name;
    QString provision;
    QString phasesTable;
    QList<PhaseRow> phases;
    QString pointsProvision;
    QList<CriterionRow> criteria;
    QList<ZonePointsRow> zonePoints;
};

struct FeeRangeData {
    QList<FeeRangeRows> tables;
    QList<ServiceProfileRows> profiles;
};

// Reads and checks every table of kHoai2021Inputs in sDir, and the Leistungsbilder
// of its Leistungsphasen.csv and Zonen-Punkte.csv.  nullopt on the first file that
// is missing, unreadable or not sound; sError then names it.
std::optional<FeeRangeData> readFeeRangeTables(const QString &sDir, QString &sError);

// The table unit app/hoai2021_tables.h (UTF-8, LF line ends).
QByteArray feeRangeTablesHeader(const FeeRangeData &data);

} // namespace qz
