#pragma once
// The locale that numbers, currencies and dates are shown in.  The program is
// German: under a C/POSIX locale (no user choice) it uses German.

#include <QLocale>

namespace qz {
QLocale userLocale();
} // namespace qz
