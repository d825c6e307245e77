#pragma once
// The list table LIX_Listen, from which the list-bound combo boxes fill their
// code lists (Tqzm_CMX_::QzmLixFill).  One row per list entry: the list's short
// key and caption (LIX_LIV_...), the entry's code, short text and value text
// (LIX_LIS_...), and its running number LIX_Lfd, which orders the entries.
// Like the framework's other tables it is described in the compact form of
// fCreateTableStatement and created when a database does not have it yet.

#include <QString>

class TSQX;

namespace qz {

// "T=LIX_Listen;IN=LIX_ID;..."
QString lixListenDescription();

// Creates LIX_Listen unless the database has it; an existing table is left as
// it is.  Returns the error text (empty on success); *bCreated tells whether
// the table was created.
QString createLixListenTable(TSQX &oSQX, bool *bCreated = nullptr);

// One entry of a list.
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

} // namespace qz
