// SPDX-License-Identifier: MIT

#include "util/windows1252.h"

#include <array>

namespace {
// Bytes 0x80..0x9F, the only range where Windows-1252 differs from Latin-1.
// The unassigned bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D map to the C1 controls
// of the same value, as Windows itself does when converting.
constexpr std::array<char16_t, 32> kHighRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char encodeOne(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < kHighRange.size(); ++i)
        if (kHighRange[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}
} // namespace

namespace qz {

QByteArray toWindows1252(const QString &text)
{
    // Written through a pointer: this converter carries whole files and
    // megabytes of encrypted text, where per-character appends show.
    const qsizetype n = text.size();
    const QChar *src = text.constData();
    QByteArray out(n, Qt::Uninitialized);
    char *dst = out.data();
    qsizetype j = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = src[i].unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            dst[j++] = static_cast<char>(c);
            continue;
        }
        // A surrogate pair is one character outside the code page: one "?".
        if (QChar::isHighSurrogate(c) && i + 1 < n && src[i + 1].isLowSurrogate()) {
            dst[j++] = '?';
            ++i;
            continue;
        }
        dst[j++] = encodeOne(c);
    }
    out.truncate(j);
    return out;
}

QString fromWindows1252(const QByteArray &bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar *dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        dst[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHighRange[b - 0x80]) : QChar(b);
    }
    return out;
}

bool fitsWindows1252(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'?' || encodeOne(u) != '?')
            continue;
        return false;
    }
    return true;
}

} // namespace qz
