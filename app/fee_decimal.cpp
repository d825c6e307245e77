// SPDX-License-Identifier: MIT

#include "app/fee_decimal.h"

#include <QChar>
#include <QList>

#include <cstdlib>

namespace qz {

// Adding half before a floor division gives the rounding: 5/2 becomes 12/4 = 3, and -5/2 becomes
// -8/4 = -2, so a tie goes towards plus infinity. The 128-bit operands leave room for products of
// two 64-bit amounts; the quotient itself must fit in qint64.
qint64 roundHalfUp(__int128 a, __int128 b)
{
    if (b < 0) {
        a = -a;
        b = -b;
    }
    // floor((2a + b) / 2b), with floor division for negative numerators
    const __int128 n = 2 * a + b, d = 2 * b;
    // C++ division truncates towards zero, so a negative inexact quotient has to be lowered by
    // one: -7/4 gives -10/8 = -1, then -2.
    __int128 q = n / d;
    if (n % d != 0 && n < 0)
        --q;
    return qint64(q);
}

namespace {

// ASCII digits only; QChar::isDigit would also accept digits of other scripts, which the
// subtraction of u'0' in readDecimal would turn into wrong values.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Expects a value of zero or more, since a minus sign would be counted as a digit. Working from
// the right keeps the remaining positions valid: 1234567, 1234.567, 1.234.567.
QString groupThousands(qint64 whole)
{
    QString digits = QString::number(whole);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u'.');
    return digits;
}

QString fraction(qint64 micros, int minDecimals)
{
    // The padding keeps leading zeros of the fraction: 50000 becomes "050000" and then "05", not
    // "5".
    QString digits = QString::number(micros % kMicro).rightJustified(6, u'0');
    while (digits.size() > minDecimals && digits.endsWith(u'0'))
        digits.chop(1);
    return digits;
}

} // namespace

DecimalRead readDecimal(QStringView text, qint64 &micros, int maxDecimals)
{
    // Every failing return therefore leaves zero in micros.
    micros = 0;
    text = text.trimmed();
    const qsizetype comma = text.indexOf(u',');
    // The comma alone decides the notation: "1.234" is read as 1.234, while "1.234,0" is 1234.
    const bool german = comma >= 0;
    QStringView whole = german ? text.left(comma) : text;
    QStringView decimals;
    if (german) {
        decimals = text.mid(comma + 1);
    } else if (const qsizetype point = text.indexOf(u'.'); point >= 0) {
        whole = text.left(point);
        decimals = text.mid(point + 1);
    }
    if (german && whole.contains(u'.')) {
        // Thousands groups: 1 to 3 digits, then groups of exactly three.
        const QList<QStringView> groups = whole.split(u'.');
        for (qsizetype g = 0; g < groups.size(); ++g)
            if (groups.at(g).isEmpty() || groups.at(g).size() > 3 || (g > 0 && groups.at(g).size() != 3))
                return DecimalRead::NotANumber;
    }
    QString digits;
    for (QChar c : whole)
        if (c != u'.' || !german)
            digits.append(c);
    if (digits.isEmpty() && decimals.isEmpty())
        return DecimalRead::NotANumber;
    for (QChar c : digits)
        if (!isDigit(c))
            return DecimalRead::NotANumber;
    for (QChar c : decimals)
        if (!isDigit(c))
            return DecimalRead::NotANumber;
    if (digits.isEmpty() && decimals.isEmpty())
        return DecimalRead::NotANumber;
    // Leading zeros are dropped before the length check, so they don't count towards the twelve
    // digits.
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    // Twelve digits times kMicro stay below 10^18, which fits in qint64.
    if (digits.size() > 12)
        return DecimalRead::TooLarge;
    if (decimals.size() > maxDecimals) {
        // Trailing zeros beyond the allowed places change nothing.
        for (qsizetype i = maxDecimals; i < decimals.size(); ++i)
            if (decimals.at(i) != u'0')
                return DecimalRead::TooManyDecimals;
        decimals = decimals.left(maxDecimals);
    }
    const qint64 wholeValue = digits.isEmpty() ? 0 : digits.toLongLong();
    qint64 fractionValue = 0;
    // Places that were not typed count as zero, so "5" after the separator becomes 500000.
    for (int i = 0; i < 6; ++i)
        fractionValue = fractionValue * 10 + (i < decimals.size() ? decimals.at(i).unicode() - u'0' : 0);
    micros = wholeValue * kMicro + fractionValue;
    return DecimalRead::Ok;
}

DecimalRead readPercent(QStringView text, qint64 &micros)
{
    text = text.trimmed();
    if (text.endsWith(u'%'))
        text.chop(1);
    // readDecimal trims again, which removes the blank left in "20 %"; a second % sign is refused
    // there as a non-digit.
    return readDecimal(text, micros);
}

QString germanDecimal(qint64 micros, int minDecimals)
{
    const bool negative = micros < 0;
    const qint64 value = std::llabs(micros);
    const QString decimals = fraction(value, minDecimals);
    QString text = groupThousands(value / kMicro);
    if (!decimals.isEmpty())
        text += u',' + decimals;
    return negative ? u'−' + text : text;
}

QString plainDecimal(qint64 micros)
{
    const bool negative = micros < 0;
    const qint64 value = std::llabs(micros);
    const QString decimals = fraction(value, 0);
    QString text = QString::number(value / kMicro);
    if (!decimals.isEmpty())
        text += u'.' + decimals;
    // An ASCII hyphen here, unlike the typographic minus of germanDecimal, because microsToDouble
    // parses this text again.
    return negative ? u'-' + text : text;
}

QString germanPercent(qint64 micros)
{
    return germanDecimal(micros) + QStringLiteral(" %");
}

QString germanEuros(Cents cents)
{
    const bool negative = cents < 0;
    const qint64 value = std::llabs(cents);
    return (negative ? QStringLiteral("−") : QString()) + groupThousands(value / 100) + u','
           + QString::number(value % 100).rightJustified(2, u'0') + QStringLiteral(" €");
}

QString plainEuros(Cents cents)
{
    // One cent is 10000 millionths, so 1941824 cents become "19418.24".
    return plainDecimal(cents * (kMicro / 100));
}

double microsToDouble(qint64 micros)
{
    // Parsing the decimal text rounds just once, even for values too large for a double to hold
    // exactly before a division.
    return plainDecimal(micros).toDouble();
}

double centsToDouble(Cents cents)
{
    return plainEuros(cents).toDouble();
}

} // namespace qz
