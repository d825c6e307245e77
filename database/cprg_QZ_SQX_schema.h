#pragma once
// SPDX-License-Identifier: MIT
// The framework's own tables: the list table LIX_Listen, the settings table
// syi_systemini, the audit log syl_logging and the project evaluations
// PRW_Projektbewertungen, described in
// the compact form of fCreateTableStatement, so that an installation can start
// from an empty SQLite file or MariaDB database.

#include <QString>
#include <QStringList>

class TSQX;

namespace qz {

// "T=syi_systemini;IN=SYI_ID;..." and so on.  The project evaluations carry a
// "_Standkorr" and a "_KrzKorr" column per evaluation area (PRW_<area>_...).
QString syiSystemIniDescription();
QString sylLoggingDescription();
QString prwProjektbewertungenDescription(const QStringList &areas);
// The list table from which the list-bound combo boxes fill their code lists
// (Tqzm_CMX_::QzmLixFill): one row per entry with the list's short key and
// caption (LIX_LIV_...), the entry's code, text and value text (LIX_LIS_...)
// and its running number LIX_Lfd, which orders the entries of a list.
QString lixListenDescription();

// Whether the database's catalogue lists the table (names compared without
// case).  Asks the catalogue, so a missing table puts no error in the log.
bool tableExists(TSQX &oSQX, const QString &sTable);

// Creates the table in the compact form of fCreateTableStatement unless the
// catalogue lists it; a table that another program created meanwhile counts
// as there, so programs setting up one database at the same moment all
// succeed and one of them creates it.  Returns the error text; *pbCreated
// (when given) tells whether this call created the table.
// tablesThere: names (in lower case) the caller has just read from the
// catalogue (createFrameworkTables gives them): a table among them needs no
// look of its own.
QString createTableUnlessThere(TSQX &oSQX, const QString &sTable, const QString &sDescription,
                               bool *pbCreated = nullptr, const QStringList *tablesThere = nullptr);

// Creates those of the four tables that the database does not have yet;
// a table that another program created meanwhile counts as existing, so
// programs setting up one database at the same moment all succeed;
// tables that exist are left as they are, except that project evaluations
// get the area columns they lack (addProjectEvaluationAreas).  Area names
// must be plain names (letters, digits, "_").  Returns the error text (empty
// on success); the names of the tables created are added to *created and
// those of the columns added to *addedColumns when they are given;
// *tablesThere gets the names (lower case) the catalogue listed before.
QString createFrameworkTables(TSQX &oSQX, const QStringList &areas = {}, QStringList *created = nullptr,
                              QStringList *addedColumns = nullptr, QStringList *tablesThere = nullptr);

// Adds to the existing PRW_Projektbewertungen the columns PRW_<area>_Standkorr
// and PRW_<area>_KrzKorr that it lacks, with ALTER TABLE; columns that exist
// are left as they are.  The error names the column that could not be added
// (the ones before it stay added, listed in *added).
QString addProjectEvaluationAreas(TSQX &oSQX, const QStringList &areas, QStringList *added = nullptr);

// Creates LIX_Listen alone, unless the database has it.  Returns the error
// text; *bCreated tells whether the table was created.
QString createLixListenTable(TSQX &oSQX, bool *bCreated = nullptr);

// One entry of a list in LIX_Listen.
struct LixListenEntry {
    QString sKuerzel;            // LIX_LIV_Kuerzel, the list's short key (QzmListname)
    QString sBeschriftung;       // LIX_LIV_Beschriftung, the list's caption (may be empty)
    int iCode = 0;               // LIX_LIS_ID, the entry's code
    QString sKurzbeschreibung;   // LIX_LIS_Kurzbeschreibung, the text shown
    QString sWert;               // LIX_LIS_Wert, the entry's value text
    int iLfd = 0;                // LIX_Lfd, the order; 0 puts the entry behind all rows
};

// Adds an entry under the next free LIX_ID; the texts go in as literals of the
// database.  Returns the error text (empty on success).
QString addLixListenEntry(TSQX &oSQX, const LixListenEntry &entry);

// Adds the entry unless its list has an entry with its code already, in one
// statement (INSERT ... SELECT ... WHERE NOT EXISTS), and takes a fresh key
// when another program took the new one: programs filling the same list at
// the same moment leave each entry once.  Returns the error text.
QString addLixListenEntryOnce(TSQX &oSQX, const LixListenEntry &entry);

// Switches the audit log on (setting DB/LOGGING = 1) unless it is on.
void switchOnAuditLog(TSQX &oSQX);

} // namespace qz
