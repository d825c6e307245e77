#pragma once
// SPDX-License-Identifier: MIT
// Locale-free text pieces of SQL literals, shared by TSQY, the back-ends and
// the stand-alone literal functions.  A statement must read the same whatever
// the user's locale, so nothing here looks at QLocale.

#include "util/cmod_date.h"

#include <QString>

namespace qz {

// A date counts as set for the literal builders above 9.000001 and as empty below 0.001.
inline bool isLiteralDateSet(TDateTime dDate) { return dDate > 9.000001; }
inline bool isLiteralDateEmpty(TDateTime dDate) { return dDate < 0.001; }

// The shortest decimal text of up to 15 significant digits (FloatToText), with "." as
// decimal point and no grouping: 1234.5, 0.1, 1E20, 1.5E-7 (fixed notation for
// exponents -4 ... 14, as FloatToText).  "NULL" for NaN and infinities, which SQL cannot hold.
QString sqlDecimalText(double rValue);

// dDate written with the pattern letters yyyy, mm, dd, m, d, hh, nn, ss (as
// DateTimeToTextFmt); every other character is copied.  Empty text for a date
// that is not set or that no pattern can write (beyond the year 9999).
QString sqlDateText(const QString &sPattern, TDateTime dDate);

// sText with every unpaired UTF-16 surrogate (U+D800 to U+DFFF standing
// alone) replaced by U+FFFD.  A literal must hold well-formed text: SQLite
// reads its statement as UTF-16 and joins a lone surrogate with the code unit
// after it, which swallows the closing quote; other servers store "?".
QString wellFormedText(const QString &sText);

// The first n characters of sText (none for n <= 0); a surrogate pair is
// never cut in half, so the result may be one character shorter.
QString leftCharacters(const QString &sText, int n);

} // namespace qz
