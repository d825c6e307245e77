// SPDX-License-Identifier: MIT

#include "platform/display_format.h"

#include <QStringList>
#include <cmath>

namespace qz {
namespace {

// Formats a number by a text of up to three sections. formatFloat splits the format, parses the
// positive section and rounds the magnitude with it to decide between positive, negative and zero;
// formatWith then renders an absolute value from the chosen parsed section. The sign is therefore
// either put in front by formatFloat or written by the negative section's own literal text.
// Nothing is kept between calls.
struct Section {
    QString prefix;            // literal text before the first digit placeholder
    QString suffix;            // literal text after the last one
    int minIntegerDigits = 0;  // "0" before the decimal point
    int minDecimals = 0;       // "0" after it
    int maxDecimals = 0;       // "0" and "#" after it
    bool grouping = false;
    bool hasPlaceholder = false;
};

// Quote characters stay in the pieces, because parseSection reads them again to tell literal text
// from placeholders. The result holds at least one section, an empty one for an empty format.
QStringList splitSections(const QString &format)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            current += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            current += c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    sections << current;
    return sections;
}

// Reads ",0.00 €" as grouping on, one integer digit, two decimals both required, an empty prefix
// and the suffix " €".
Section parseSection(const QString &text)
{
    Section section;
    bool afterPoint = false;
    QString literal;   // literal text seen since the last placeholder
    QChar quote;
    for (const QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                literal += c;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (!section.hasPlaceholder)
                section.prefix = literal;
            // Only text before the first and after the last placeholder is kept, so the collected
            // literal starts afresh at each placeholder.
            literal.clear();
            section.hasPlaceholder = true;
            if (afterPoint) {
                ++section.maxDecimals;
                // The last "0" fixes the minimum, so "0.#0" requires two decimals although the
                // first is a "#".
                if (c == QLatin1Char('0'))
                    section.minDecimals = section.maxDecimals;
            } else if (c == QLatin1Char('0')) {
                ++section.minIntegerDigits;
            }
        } else if (c == QLatin1Char('.') && !afterPoint) {
            // A format such as "ca. .00" would reach its first point in "ca."; in one that starts
            // with the point, the point itself ends the prefix and counts as a placeholder.
            if (!section.hasPlaceholder) {
                section.prefix = literal;
                literal.clear();
            }
            section.hasPlaceholder = true;
            afterPoint = true;
        } else if (c == QLatin1Char(',') && !afterPoint) {
            section.grouping = true;
        } else {
            literal += c;
        }
    }
    if (section.hasPlaceholder)
        section.suffix = literal;
    else
        section.prefix = literal;
    return section;
}

QString formatWith(const Section &section, double absValue, const QLocale &locale)
{
    if (!section.hasPlaceholder)
        return section.prefix;
    // QString::number writes "." whatever the locale is, so the search below finds it; the
    // locale's own point is added at the end.
    QString digits = QString::number(absValue, 'f', section.maxDecimals);
    QString integerPart = digits;
    QString decimalPart;
    const int point = digits.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        integerPart = digits.left(point);
        decimalPart = digits.mid(point + 1);
    }
    // With "0.0##" the value 1.5 arrives as "1.500" and is cut back to "1.5".
    while (decimalPart.size() > section.minDecimals && decimalPart.endsWith(QLatin1Char('0')))
        decimalPart.chop(1);
    // Leading zeros only as far as "0" placeholders ask for them.
    while (integerPart.size() > section.minIntegerDigits && integerPart.startsWith(QLatin1Char('0')))
        integerPart.remove(0, 1);
    while (integerPart.size() < section.minIntegerDigits)
        integerPart.prepend(QLatin1Char('0'));
    if (section.grouping) {
        const QString separator = locale.groupSeparator();
        // Going from right to left keeps the remaining positions valid: "1234567" gets separators
        // at 4 and then at 1.
        for (int i = integerPart.size() - 3; i > 0; i -= 3)
            integerPart.insert(i, separator);
    }
    QString number = integerPart;
    if (!decimalPart.isEmpty())
        number += locale.decimalPoint() + decimalPart;
    return section.prefix + number + section.suffix;
}

} // namespace

QString formatFloat(const QString &sFormat, double rValue, const QLocale &locale)
{
    // Infinity and NaN have no digits to lay out, so they bypass the format.
    if (!std::isfinite(rValue))
        return QString::number(rValue);
    const QStringList texts = splitSections(sFormat);
    const Section positive = parseSection(texts.value(0));
    // The sign is decided on the value as it will be shown, so that -0.001
    // with two decimals shows as zero, not as a negative zero.
    const double rounded = QString::number(std::fabs(rValue), 'f', positive.maxDecimals).toDouble();
    if (rounded == 0.0) {
        if (texts.size() > 2 && !texts.at(2).isEmpty())
            return formatWith(parseSection(texts.at(2)), 0.0, locale);
        return formatWith(positive, 0.0, locale);
    }
    if (rValue < 0) {
        // An empty negative section counts as missing: "0.00;;-" shows -1.5 with a leading minus.
        if (texts.size() > 1 && !texts.at(1).isEmpty())
            return formatWith(parseSection(texts.at(1)), -rValue, locale);
        // The minus precedes the prefix too, so "€ 0" shows -5 as a minus followed by "€ 5".
        return locale.negativeSign() + formatWith(positive, -rValue, locale);
    }
    return formatWith(positive, rValue, locale);
}

} // namespace qz
