#pragma once
// SPDX-License-Identifier: MIT
// The locale that numbers, currencies and dates are shown in: QLocale's
// default (the system's, or the one the program set with QLocale::setDefault).
// The program is German: under a C/POSIX locale (no user choice) it uses German.

#include <QLocale>

namespace qz {
QLocale userLocale();
} // namespace qz
