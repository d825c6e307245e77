#pragma once
// SPDX-License-Identifier: MIT
// Text that a database keeps as UTF-8, decoded as stored: a leading U+FEFF is
// part of the value (QString::fromUtf8 takes it for a byte-order mark and drops it).

#include <QString>

namespace qz {

QString storedUtf8(const char *text, qsizetype size);

// Whether every byte is plain ASCII (below 0x80), tested eight at a time.
bool isPlainAscii(const char *text, qsizetype size);

} // namespace qz
