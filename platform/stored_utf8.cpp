// SPDX-License-Identifier: MIT

#include "platform/stored_utf8.h"

#include <cstring>

namespace qz {

bool isPlainAscii(const char *text, qsizetype size)
{
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, text + i, sizeof word);
        if (word & 0x8080808080808080ULL)
            return false;
    }
    for (; i < size; ++i) {
        if (static_cast<unsigned char>(text[i]) & 0x80)
            return false;
    }
    return true;
}

QString storedUtf8(const char *text, qsizetype size)
{
    const auto bomAt = [&](qsizetype at) {
        return size - at >= 3 && static_cast<unsigned char>(text[at]) == 0xEF
               && static_cast<unsigned char>(text[at + 1]) == 0xBB && static_cast<unsigned char>(text[at + 2]) == 0xBF;
    };
    if (!bomAt(0)) {
        // Mostly plain ASCII, for which the Latin-1 widening gives the same text
        // at a fraction of the cost of the UTF-8 decoder.
        if (size > 0 && isPlainAscii(text, size))
            return QString::fromLatin1(text, size);
        return QString::fromUtf8(text, size);
    }
    qsizetype at = 0;
    QString marks;
    while (bomAt(at)) {
        marks += QChar(0xFEFF);
        at += 3;
    }
    return marks + QString::fromUtf8(text + at, size - at);
}

} // namespace qz
