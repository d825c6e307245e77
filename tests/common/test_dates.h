#pragma once
// SPDX-License-Identifier: MIT
// A date-time value from its parts, for the tests' expected and given dates.

#include "util/cmod_date.h"

#include <QDate>
#include <QTime>

namespace qz::test {

inline TDateTime dateOf(int y, int m, int d, int h = 0, int n = 0, int s = 0, int ms = 0)
{
    return qz::fromDateAndTime(QDate(y, m, d), QTime(h, n, s, ms));
}

} // namespace qz::test
