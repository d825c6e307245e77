#pragma once
// SPDX-License-Identifier: MIT
// Per-dialect scanners for string literals, as the database server reads
// them: where does the literal end, and what text does it stand for?  A
// builder is safe for a value when the scan ends exactly at the end of the
// builder's output and gives the value back.

#include <QString>
#include <gtest/gtest.h>

namespace qz::test {

enum class LiteralDialect {
    Standard,        // '...' with '' for a quote; backslash is an ordinary character
    MySqlBackslash,  // MySQL/MariaDB with backslash escapes (the server default); also _utf8mb4 X'utf-8 hex'
    OracleConcat,    // standard literals joined by || with chr(n) pieces
    SqliteConcat,    // a standard literal, "(" literals joined by || with char(n) pieces ")",
                     // or CAST(X'utf-8 hex' AS TEXT)
};

struct LiteralScan {
    bool ok = false;
    qsizetype end = 0;  // position after the literal (expression)
    QString value;      // the text the server reads
    QString error;
};

namespace detail {

inline LiteralScan scanQuoted(const QString &text, qsizetype pos, bool backslashEscapes)
{
    LiteralScan scan;
    if (pos >= text.size() || text.at(pos) != QLatin1Char('\'')) {
        scan.error = QStringLiteral("no opening quote");
        return scan;
    }
    for (qsizetype i = pos + 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (backslashEscapes && c == QLatin1Char('\\')) {
            if (i + 1 >= text.size())
                break;
            const QChar e = text.at(++i);
            switch (e.unicode()) {
            case '0': scan.value += QChar(0); break;
            case 'n': scan.value += QLatin1Char('\n'); break;
            case 'r': scan.value += QLatin1Char('\r'); break;
            case 't': scan.value += QLatin1Char('\t'); break;
            case 'b': scan.value += QChar(8); break;
            case 'Z': scan.value += QChar(0x1A); break;
            case '%': scan.value += QLatin1String("\\%"); break;  // kept for LIKE
            case '_': scan.value += QLatin1String("\\_"); break;
            default: scan.value += e; break;
            }
            continue;
        }
        if (c == QLatin1Char('\'')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\'')) {
                scan.value += c;
                ++i;
                continue;
            }
            scan.ok = true;
            scan.end = i + 1;
            return scan;
        }
        scan.value += c;
    }
    scan.error = QStringLiteral("literal not closed");
    return scan;
}

// A hex literal of UTF-8 bytes between `open` and `close`: SQLite's
// CAST(X'..' AS TEXT), MySQL's _utf8mb4 X'..'.
inline LiteralScan scanHexText(const QString &text, qsizetype pos, QLatin1String open, QLatin1String close)
{
    LiteralScan scan;
    const qsizetype start = pos + open.size();
    const qsizetype quote = text.indexOf(QLatin1Char('\''), start);
    if (quote < 0) {
        scan.error = QStringLiteral("hex literal not closed");
        return scan;
    }
    const QString hex = text.mid(start, quote - start);
    for (QChar c : hex) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
              || (c >= QLatin1Char('a') && c <= QLatin1Char('f')))) {
            scan.error = QStringLiteral("no hex digit in hex literal");
            return scan;
        }
    }
    if (hex.size() % 2 != 0 || !QStringView(text).mid(quote).startsWith(close)) {
        scan.error = QStringLiteral("bad hex literal");
        return scan;
    }
    scan.value = QString::fromUtf8(QByteArray::fromHex(hex.toLatin1()));
    scan.ok = true;
    scan.end = quote + close.size();
    return scan;
}

inline qsizetype skipBlanks(const QString &text, qsizetype pos)
{
    while (pos < text.size() && text.at(pos) == QLatin1Char(' '))
        ++pos;
    return pos;
}

} // namespace detail

// Scans the literal that starts at text[pos].
inline LiteralScan scanStringLiteral(const QString &text, LiteralDialect dialect, qsizetype pos = 0)
{
    const QLatin1String sqliteHex("CAST(X'");
    const QLatin1String mysqlHex("_utf8mb4 X'");
    if (dialect == LiteralDialect::SqliteConcat && QStringView(text).mid(pos).startsWith(sqliteHex))
        return detail::scanHexText(text, pos, sqliteHex, QLatin1String("' AS TEXT)"));
    if (dialect == LiteralDialect::MySqlBackslash && QStringView(text).mid(pos).startsWith(mysqlHex))
        return detail::scanHexText(text, pos, mysqlHex, QLatin1String("'"));
    const bool sqliteJoin = dialect == LiteralDialect::SqliteConcat && pos < text.size() && text.at(pos) == QLatin1Char('(');
    if (dialect != LiteralDialect::OracleConcat && !sqliteJoin)
        return detail::scanQuoted(text, pos, dialect == LiteralDialect::MySqlBackslash);
    if (sqliteJoin)
        ++pos;
    const QLatin1String charCall = sqliteJoin ? QLatin1String("char(") : QLatin1String("chr(");
    const auto closeJoin = [&](LiteralScan scan) {
        if (!sqliteJoin || !scan.ok)
            return scan;
        if (scan.end < text.size() && text.at(scan.end) == QLatin1Char(')')) {
            ++scan.end;
        } else {
            scan.ok = false;
            scan.error = QStringLiteral("join not closed");
        }
        return scan;
    };

    // literal { "||" ( literal | chr(n) ) }
    LiteralScan scan = detail::scanQuoted(text, pos, false);
    if (!scan.ok)
        return scan;
    for (;;) {
        qsizetype p = detail::skipBlanks(text, scan.end);
        if (!QStringView(text).mid(p).startsWith(QLatin1String("||")))
            return closeJoin(scan);
        p = detail::skipBlanks(text, p + 2);
        if (QStringView(text).mid(p).startsWith(charCall)) {
            const qsizetype close = text.indexOf(QLatin1Char(')'), p);
            bool ok = false;
            const int code = close > 0 ? text.mid(p + charCall.size(), close - p - charCall.size()).toInt(&ok) : 0;
            if (!ok) {
                scan.ok = false;
                scan.error = QStringLiteral("bad chr()");
                return scan;
            }
            scan.value += QChar(char16_t(code));
            scan.end = close + 1;
            continue;
        }
        const LiteralScan next = detail::scanQuoted(text, p, false);
        if (!next.ok)
            return next;
        scan.value += next.value;
        scan.end = next.end;
    }
}

// True when the whole of text is one literal of the dialect standing for expected.
inline ::testing::AssertionResult isOneLiteralOf(const QString &text, LiteralDialect dialect, const QString &expected)
{
    const LiteralScan scan = scanStringLiteral(text, dialect);
    if (!scan.ok)
        return ::testing::AssertionFailure() << "not a literal: " << scan.error.toStdString();
    if (scan.end != text.size())
        return ::testing::AssertionFailure() << "literal ends early at " << scan.end << " of " << text.size()
                                             << ", rest: " << text.mid(scan.end, 60).toStdString();
    if (scan.value != expected)
        return ::testing::AssertionFailure() << "literal reads back as another text (" << scan.value.size()
                                             << " characters, expected " << expected.size() << ")";
    return ::testing::AssertionSuccess();
}

} // namespace qz::test
