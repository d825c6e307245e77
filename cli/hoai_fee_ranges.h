#pragma once
// SPDX-License-Identifier: MIT
// hoai-fee --hoai 2021: the fee from the Honorartafeln of the current HOAI.
//
//   hoai-fee --hoai 2021 TAFEL ZONE AK [--satz SATZ]   the fee as a plain number ("16859")
//       --explain              the derivation in German: table, zone, the two rows with
//                              von and bis, t, the interpolated von and bis, rate, formula
//       --explain --pdf DATEI  the same, and as a one-page PDF written to DATEI
//       --format json          one JSON object for scripts
//
// TAFEL is 35, 44 or 56; ZONE 1 to 5 or I to V (as many as the table has);
// SATZ basis, viertel, mittel, dreiviertel, oberer, or a number from 0 to 1
// ("0.3", "0,3", "30%"); without --satz the Basissatz applies.  Exit codes:
// 0 done, 1 the PDF could not be written, 2 wrong arguments, a zone the table
// does not have, or an aK outside the table (one German line on stderr each).

#include <QStringList>

namespace qz {

// True when the arguments ask for the current HOAI (they hold "--hoai").
bool isFeeRangeCommand(const QStringList &args);
// Runs the command on the arguments after the program name; returns the exit code.
int runFeeRangeCommand(const QStringList &args);

} // namespace qz
