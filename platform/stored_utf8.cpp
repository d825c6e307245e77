// SPDX-License-Identifier: MIT

#include "platform/stored_utf8.h"

namespace qz {

QString storedUtf8(const char *text, qsizetype size)
{
    const auto bomAt = [&](qsizetype at) {
        return size - at >= 3 && static_cast<unsigned char>(text[at]) == 0xEF
               && static_cast<unsigned char>(text[at + 1]) == 0xBB && static_cast<unsigned char>(text[at + 2]) == 0xBF;
    };
    if (!bomAt(0))
        return QString::fromUtf8(text, size);
    qsizetype at = 0;
    QString marks;
    while (bomAt(at)) {
        marks += QChar(0xFEFF);
        at += 3;
    }
    return marks + QString::fromUtf8(text + at, size - at);
}

} // namespace qz
