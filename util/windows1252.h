#pragma once
// SPDX-License-Identifier: MIT
// The ANSI code page of the stored formats is Windows-1252.  Every text that
// leaves or enters the program as "ANSI" goes through these two functions.

#include <QByteArray>
#include <QString>

namespace qz {
// Characters the code page cannot hold become "?".
QByteArray toWindows1252(const QString &text);
// True when every character of text has a byte of its own in the code page
// (nothing would become "?").
bool fitsWindows1252(const QString &text);
// Every byte maps to a character; the five unassigned bytes map to U+0081 etc. as C1 controls.
QString fromWindows1252(const QByteArray &bytes);
} // namespace qz
