/*
 * Turns the corpus file into a list of named strings, each with the form expected back from a
 * database. The loader takes the file line by line, splits off the name and an optional repeat
 * count, decodes the escapes, repeats the result and derives the stored form from it. The first
 * fault stops the load and is reported as text in the corpus, with path and line number when a
 * line is to blame, so callers check the error before the values.
 */
#pragma once
// SPDX-License-Identifier: MIT
// Loads the hostile-value corpus tests/data/hostile-values.txt (its head
// describes the format).  Header-only, so that every test suite can use it:
//
//     const qz::test::HostileCorpus corpus = qz::test::loadHostileValues();
//     ASSERT_TRUE(corpus.error.isEmpty()) << corpus.error.toStdString();
//     for (const auto &entry : corpus.values) { SCOPED_TRACE(entry.name.toStdString()); ... }

#include <QFile>
#include <QList>
#include <QString>

namespace qz::test {

struct HostileValue {
    QString name;
    // Decoded and already repeated; it may hold NUL characters and unpaired surrogates.
    QString value;
    QString stored;  // what a database reads back: value with every unpaired surrogate as U+FFFD
};

// The text a literal of sText stands for: well-formed UTF-16, each surrogate
// that is not part of a pair replaced by U+FFFD.
inline QString storedText(const QString &sText)
{
    QString out = sText;
    for (qsizetype i = 0; i < out.size(); ++i) {
        // A valid pair is stepped over whole, so its low half is not taken for a lone one: D83D
        // DE00 stays, while DE00 D83D becomes FFFD FFFD. The length never changes.
        if (out.at(i).isHighSurrogate() && i + 1 < out.size() && out.at(i + 1).isLowSurrogate())
            ++i;
        else if (out.at(i).isSurrogate())
            out[i] = QChar(QChar::ReplacementCharacter);
    }
    return out;
}

struct HostileCorpus {
    // After a fault this still holds the entries read before the bad line.
    QList<HostileValue> values;
    QString error;  // empty when the file was read without fault
};

// Decodes the escapes of one VALUE; sets error on an unknown or broken escape.
inline QString decodeHostileEscapes(const QString &text, QString &error)
{
    // error is not cleared here, so the caller passes an empty string and tests it afterwards.
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        if (i + 1 >= text.size()) {
            error = QStringLiteral("backslash at the end of the line");
            return out;
        }
        const QChar e = text.at(++i);
        switch (e.unicode()) {
        case '\\': out += QLatin1Char('\\'); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case 't': out += QLatin1Char('\t'); break;
        case '0': out += QChar(0); break;
        case 's': out += QLatin1Char(' '); break;
        case 'x': {
            bool ok = false;
            const uint code = text.mid(i + 1, 2).toUInt(&ok, 16);
            // mid() stops at the end of the text, so a single last digit would still parse; the
            // size check rejects it.
            if (!ok || text.mid(i + 1, 2).size() != 2) {
                error = QStringLiteral("bad \\x escape");
                return out;
            }
            out += QChar(char16_t(code));
            i += 2;
            break;
        }
        case 'c': {
            // One UTF-16 code unit, also an unpaired surrogate: \c{D800}.
            const qsizetype close = text.indexOf(QLatin1Char('}'), i);
            bool ok = false;
            // i stands on the letter c. In \c{D800} the closing brace is at i + 6, so four digits
            // are taken from i + 2. A missing brace or empty \c{} leaves hex empty, and toUInt
            // then fails.
            const QString hex = (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('{') && close > i + 2)
                                    ? text.mid(i + 2, close - i - 2)
                                    : QString();
            const uint code = hex.toUInt(&ok, 16);
            if (!ok || hex.size() > 4) {
                error = QStringLiteral("bad \\c{...} escape");
                return out;
            }
            out += QChar(char16_t(code));
            // The loop's own ++i then moves past the brace.
            i = close;
            break;
        }
        case 'u': {
            const qsizetype close = text.indexOf(QLatin1Char('}'), i);
            bool ok = false;
            const QString hex = (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('{') && close > i + 2)
                                    ? text.mid(i + 2, close - i - 2)
                                    : QString();
            const uint code = hex.toUInt(&ok, 16);
            if (!ok || hex.size() > 6 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
                error = QStringLiteral("bad \\u{...} escape");
                return out;
            }
            const char32_t cp = code;
            out += QString::fromUcs4(&cp, 1);
            i = close;
            break;
        }
        default:
            error = QStringLiteral("unknown escape \\") + e;
            return out;
        }
    }
    return out;
}

inline HostileCorpus loadHostileValues(const QString &path = QStringLiteral(QZ_SOURCE_DIR "/tests/data/hostile-values.txt"))
{
    HostileCorpus corpus;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        corpus.error = QStringLiteral("cannot read ") + path;
        return corpus;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        QString line = lines.at(n);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Trimming serves only this test; spaces at the end of a value are kept.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QString where = path + QLatin1Char(':') + QString::number(n + 1) + QStringLiteral(": ");
        const qsizetype colon = line.indexOf(QLatin1String(": "));
        const qsizetype bareColon = line.endsWith(QLatin1Char(':')) ? line.size() - 1 : -1;
        // The first ": " wins; a colon at the very end counts only without one and means an empty
        // value. "a: b:" gives the value "b:", and "a:" gives an empty one.
        const qsizetype sep = colon >= 0 ? colon : bareColon;
        if (sep <= 0) {
            corpus.error = where + QStringLiteral("no \"NAME: \" at the start");
            return corpus;
        }
        QString name = line.left(sep);
        int repeat = 1;
        // "long*3: ab" gives the name "long" and the value "ababab".
        if (const qsizetype star = name.indexOf(QLatin1Char('*')); star >= 0) {
            bool ok = false;
            repeat = name.mid(star + 1).toInt(&ok);
            if (!ok || repeat < 1) {
                corpus.error = where + QStringLiteral("bad repeat count");
                return corpus;
            }
            name = name.left(star);
        }
        QString error;
        const QString value = decodeHostileEscapes(sep == colon ? line.mid(sep + 2) : QString(), error);
        if (!error.isEmpty()) {
            corpus.error = where + error;
            return corpus;
        }
        const QString repeated = value.repeated(repeat);
        // The stored form is taken after repeating, since copies can join into pairs: DE00 D83D
        // twice has a valid pair in the middle, so only the outer two units become FFFD.
        corpus.values.append({name, repeated, storedText(repeated)});
    }
    // Without this, a test that loops over no values would pass without checking anything.
    if (corpus.values.isEmpty())
        corpus.error = path + QStringLiteral(": no values");
    return corpus;
}

} // namespace qz::test
