// SPDX-License-Identifier: MIT

#include "util/cmod_string.h"

#include "util/user_locale.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>
#include <system_error>

namespace {

// Comparing code units makes tabs, line breaks and NUL trim like spaces, while a no-break space
// (U+00A0) stays.
bool isTrimChar(QChar c)
{
    return c.unicode() <= 0x20;
}

// Index arithmetic is done in qsizetype so that sums like from + n never overflow.
QString leftPart(const QString &text, qsizetype n)
{
    // n may be negative or past the end, since ReplaceRange passes its start minus 1 unchecked: 0
    // or less gives empty text, a large n the whole text.
    if (n <= 0 || text.isEmpty())
        return {};
    return text.left(std::min(n, text.size()));
}

QString rightFromPos(const QString &text, qsizetype from)
{
    if (from < 1 || from > text.size())
        return {};
    return text.mid(from - 1);
}

// QChar::isDigit would also accept digits of other scripts, but TextToIntDef computes c - '0' and
// std::from_chars reads plain char text, so exactly 0 to 9 may pass.
bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

} // namespace

namespace qz {

QString trimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimChar(text.at(begin)))
        ++begin;
    while (end > begin && isTrimChar(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString trimRightBlanks(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && isTrimChar(text.at(end - 1)))
        --end;
    return text.left(end);
}

QString lineBreaksAsMarks(QString text)
{
    // CR LF must go first; replacing LF and CR singly would turn one such pair into "$$$$".
    text.replace(QLatin1String("\r\n"), QLatin1String("$$"));
    text.replace(QLatin1Char('\n'), QLatin1String("$$"));
    text.replace(QLatin1Char('\r'), QLatin1String("$$"));
    return text;
}

QString marksAsParagraphs(QString text)
{
    text.replace(QLatin1String("$$"), QLatin1String("\n\n"));
    return text;
}

QString withoutMnemonics(const QString &text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skipping the "&" and copying whatever follows handles both cases: "&Save && Exit"
        // becomes "Save & Exit". An "&" at the very end has nothing to mark and is kept.
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;   // the marked letter (or the second "&" of "&&") stays
        result += text.at(i);
    }
    return result;
}

QString withCrLf(const QString &text)
{
    // Most texts have no line break or CR LF ones only: they come back as they are.
    const qsizetype n = text.size();
    qsizetype i = 0;
    // The scan stops at the first lone LF or CR and steps over CR LF pairs as a unit, so
    // everything before i can be copied unchanged.
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n'))
            break;
        if (c == QLatin1Char('\r')) {
            if (i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            else
                break;
        }
    }
    if (i == n)
        return text;
    QString result;
    result.reserve(n + n / 16 + 2);
    result.append(QStringView(text).left(i));
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            result += QLatin1String("\r\n");
            if (i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            result += QLatin1String("\r\n");
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace qz

// ---------------------------------------------------------------- fields and words

QString GetFieldSep(const QString &sText, int iIndex, QChar cSep)
{
    QString rest = qz::trimBlanks(sText);
    if (rest.isEmpty() || iIndex < 1)
        return {};
    // Each round cuts one field off the front of rest. Once no separator is left, rest is the last
    // field: the matching index gets it, higher ones give empty text.
    for (int search = 1; search <= iIndex; ++search) {
        const qsizetype pos = rest.indexOf(cSep);
        if (pos < 0)
            return search == iIndex ? rest : QString();
        if (search == iIndex)
            return qz::trimBlanks(rest.left(pos));
        rest = rest.mid(pos + 1);
    }
    return {};
}

QString GetField(const QString &sText, int iIndex)
{
    return GetFieldSep(sText, iIndex, QLatin1Char(';'));
}

QString GetFieldLead(const QString &sText, int iIndex)
{
    // The text brings its own separator as its first character: "|a|b" is split at "|", so field 2
    // is "b". A single character leaves no field.
    if (sText.size() < 2)
        return {};
    return GetFieldSep(sText.mid(1), iIndex, sText.at(0));
}

QString GetWord(const QString &sText, int iIndex)
{
    const QChar blank = QLatin1Char(' ');
    if (iIndex < 1 || (iIndex == 1 && sText.startsWith(blank)))
        return {};
    const QString text = qz::trimRightBlanks(sText) + blank;
    // A mark is a blank whose left neighbour is not a blank (position 0 counts as marked).
    qsizetype wordStart = 0;
    int marks = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Only the first blank of a run ends a word. In "a  b" the blank at 1 ends word 1, the one
        // at 2 is skipped, and the appended one at 4 ends word 2, whose extra leading blank the
        // trim removes.
        if (text.at(i) != blank || (i > 0 && text.at(i - 1) == blank))
            continue;
        ++marks;
        if (marks == iIndex)
            return qz::trimBlanks(text.mid(wordStart, i - wordStart));
        wordStart = i + 1;
    }
    return {};
}

QStringList SplitToList(QChar cSep, const QString &sText, int iMinCount)
{
    QStringList list;
    QString rest = sText;
    if (cSep != QLatin1Char(' ')) {
        for (;;) {
            const qsizetype pos = rest.indexOf(cSep);
            if (pos < 0) {
                list.append(rest);
                break;
            }
            if (pos == 0) {
                list.append(QString());
                rest = rest.mid(1);
                continue;
            }
            list.append(rest.left(pos));
            // A separator that ends the text right after a non-empty field opens no further entry:
            // "a;b;" gives "a" and "b".
            if (pos == rest.size() - 1)
                break;
            rest = rest.mid(pos + 1);
        }
    } else {
        // Leading spaces count as one empty entry however many there are. Without the trim the
        // loop would find a space at position 0 and add a second one.
        if (rest.startsWith(cSep)) {
            list.append(QString());
            rest = qz::trimBlanks(rest);
        }
        for (;;) {
            const qsizetype pos = rest.indexOf(cSep);
            if (pos < 0) {
                list.append(rest);
                break;
            }
            list.append(rest.left(pos));
            rest = qz::trimBlanks(rest.mid(pos + 1));
        }
    }
    while (iMinCount > 0 && list.size() < iMinCount)
        list.append(QString());
    return list;
}

// ---------------------------------------------------------------- safe substrings

QString LeftText(const QString &sText, int n)
{
    return leftPart(sText, n);
}

QString RightText(const QString &sText, int n)
{
    if (n <= 0 || sText.isEmpty())
        return {};
    return sText.right(std::min<qsizetype>(n, sText.size()));
}

QString MidText(const QString &sText, int iFrom, int n)
{
    if (n <= 0 || iFrom < 1 || iFrom > sText.size())
        return {};
    // iFrom lies within the text here, so at least one character is available: "abcd" from 3 has
    // 2, and a request for 10 gives "cd".
    const qsizetype available = sText.size() - iFrom + 1;
    return sText.mid(iFrom - 1, std::min<qsizetype>(n, available));
}

QString RightFrom(const QString &sText, int iFrom)
{
    return rightFromPos(sText, iFrom);
}

QString ReplaceRange(const QString &sText, int iFrom, int n, const QString &sInsert)
{
    const qsizetype from = iFrom;
    // "abcdef" with iFrom 3, n 2 and "X" joins "ab", "X" and "ef". With n 0 and a valid iFrom this
    // inserts before that position.
    return leftPart(sText, from - 1) + sInsert + rightFromPos(sText, from + qsizetype(n));
}

int PosNth(const QString &sText, const QString &sSub, int n)
{
    if (n < 1 || sSub.isEmpty())
        return 0;
    qsizetype from = 0;
    for (int found = 1;; ++found) {
        const qsizetype pos = sText.indexOf(sSub, from);
        if (pos < 0)
            return 0;
        if (found == n)
            return int(pos + 1);
        // The search resumes after the whole match, so matches do not overlap: "aa" in "aaaa" is
        // found at 1 and 3. CountSub steps the same way, so its count is the highest n that
        // succeeds here.
        from = pos + sSub.size();
    }
}

int PosLast(const QString &sText, const QString &sSub)
{
    if (sSub.isEmpty() || sSub.size() > sText.size())
        return 0;
    return int(sText.lastIndexOf(sSub) + 1);
}

int CountSub(const QString &sText, const QString &sSub)
{
    // An empty search text would match again and again without moving pos forward, and the loop
    // below would not end.
    if (sSub.isEmpty())
        return 0;
    int count = 0;
    for (qsizetype pos = sText.indexOf(sSub); pos >= 0; pos = sText.indexOf(sSub, pos + sSub.size()))
        ++count;
    return count;
}

QString AddBackslash(const QString &sPath)
{
    if (sPath.isEmpty() || sPath.endsWith(QLatin1Char('\\')))
        return sPath;
    return sPath + QLatin1Char('\\');
}

QString RemoveBackslash(const QString &sPath)
{
    if (sPath.endsWith(QLatin1Char('\\')))
        return sPath.left(sPath.size() - 1);
    return sPath;
}

QString IntToZeroPad(qint64 iValue, int iWidth, bool bKeepLong, const QString &sOverflow)
{
    const QString plain = QString::number(iValue);
    // The sign is part of plain, so -5 has length 2: at width 3 one zero is added, giving "-05",
    // and at width 1 it is already too long.
    if (plain.size() > iWidth)
        return bKeepLong ? plain : sOverflow;
    const qsizetype zeros = iWidth - plain.size();
    if (iValue < 0)
        return QLatin1Char('-') + QString(zeros, QLatin1Char('0')) + plain.mid(1);
    return QString(zeros, QLatin1Char('0')) + plain;
}

// ---------------------------------------------------------------- booleans and numbers

bool TextToBool(const QString &sText)
{
    // The numeric forms must match exactly, while the words below are compared trimmed and in
    // upper case: " ja " is true but " 1 " is false.
    if (sText == QLatin1String("0"))
        return false;
    if (sText == QLatin1String("1") || sText == QLatin1String("-1"))
        return true;
    const QString word = qz::trimBlanks(sText.toUpper());
    return word == QLatin1String("TRUE") || word == QLatin1String("WAHR")
        || word == QLatin1String("YES") || word == QLatin1String("JA");
}

int TextToIntDef(const QString &sText, int iDefault)
{
    if (qz::trimBlanks(sText).isEmpty())
        return iDefault;
    qsizetype i = 0;
    const qsizetype size = sText.size();
    // Only spaces are skipped here, so a tab in front, or a blank of any sort after the digits,
    // fails the digit check and gives the default.
    while (i < size && sText.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < size && (sText.at(i) == QLatin1Char('+') || sText.at(i) == QLatin1Char('-'))) {
        negative = sText.at(i) == QLatin1Char('-');
        ++i;
    }
    if (i == size)
        return iDefault;
    // Accumulate as a negative number so that INT_MIN fits.
    qint64 value = 0;
    for (; i < size; ++i) {
        const QChar c = sText.at(i);
        if (!isAsciiDigit(c))
            return iDefault;
        // The range check after each digit keeps value small enough that the next step cannot
        // overflow the qint64, however long the text is.
        value = value * 10 - (c.unicode() - '0');
        if (value < qint64(INT_MIN))
            return iDefault;
    }
    if (!negative) {
        // The negative range is one larger: "-2147483648" is accepted, while "2147483648" is
        // refused here and gives the default.
        if (-value > qint64(INT_MAX))
            return iDefault;
        return int(-value);
    }
    return int(value);
}

int TextToIntSafe(const QString &sText)
{
    return TextToIntDef(sText, 0);
}

namespace {

// For a checked number text ("-12.5e-400") out of a double's range: true
// when it is too small rather than too large, that is when the decimal
// exponent of its first significant digit is negative.
bool isUnderflow(const std::string &ascii)
{
    const std::size_t ePos = ascii.find('e');
    const std::string mantissa = ascii.substr(0, ePos);
    long long exponent = 0;
    if (ePos != std::string::npos) {
        bool negative = false;
        std::size_t k = ePos + 1;
        if (k < ascii.size() && (ascii[k] == '-' || ascii[k] == '+'))
            negative = ascii[k++] == '-';
        // The cap is applied at each digit, so an exponent of any length stays within long long.
        for (; k < ascii.size(); ++k)
            exponent = std::min<long long>(exponent * 10 + (ascii[k] - '0'), 1000000000LL);
        if (negative)
            exponent = -exponent;
    }
    const std::size_t point = mantissa.find('.');
    const std::string whole = mantissa.substr(mantissa.front() == '-' ? 1 : 0,
                                              point == std::string::npos ? std::string::npos
                                                                         : point - (mantissa.front() == '-' ? 1 : 0));
    const std::string fraction = point == std::string::npos ? std::string() : mantissa.substr(point + 1);
    long long leading = 0;  // decimal exponent of the first significant digit
    // "1250" has its first significant digit at 3, "0.004" at -3. For "1000e-400" the sum is -400
    // + 3 = -397, which means too small.
    if (const std::size_t i = whole.find_first_not_of('0'); i != std::string::npos)
        leading = static_cast<long long>(whole.size() - 1 - i);
    else if (const std::size_t j = fraction.find_first_not_of('0'); j != std::string::npos)
        leading = -static_cast<long long>(j + 1);
    else
        return false;  // zero is never out of range
    return exponent + leading < 0;
}

} // namespace

bool TryTextToFloat(const QString &sText, double &rValue)
{
    // Set before any check, so each failing return leaves the marker that IsNullFloat recognises.
    rValue = DblNullValue;
    const QString text = qz::trimBlanks(sText);
    if (text.isEmpty())
        return false;

    // Check the syntax ourselves: std::from_chars would also take "inf", "nan" and the like.
    std::string ascii;
    ascii.reserve(std::size_t(text.size()));
    qsizetype i = 0;
    const qsizetype size = text.size();
    // Past the end this gives a null QChar, which is neither digit, sign, point nor exponent
    // letter, so the steps below stop without bounds checks of their own.
    auto at = [&](qsizetype k) { return k < size ? text.at(k) : QChar(); };
    if (at(i) == QLatin1Char('+') || at(i) == QLatin1Char('-')) {
        // std::from_chars takes a leading "-" but no "+", so a plus is accepted and dropped.
        if (at(i) == QLatin1Char('-'))
            ascii.push_back('-');
        ++i;
    }
    int mantissaDigits = 0;
    for (; isAsciiDigit(at(i)); ++i, ++mantissaDigits)
        ascii.push_back(char(at(i).unicode()));
    if (at(i) == QLatin1Char('.') || at(i) == QLatin1Char(',')) {
        ascii.push_back('.');
        for (++i; isAsciiDigit(at(i)); ++i, ++mantissaDigits)
            ascii.push_back(char(at(i).unicode()));
    }
    if (mantissaDigits == 0)
        return false;
    if (at(i) == QLatin1Char('e') || at(i) == QLatin1Char('E')) {
        ascii.push_back('e');
        ++i;
        if (at(i) == QLatin1Char('+') || at(i) == QLatin1Char('-')) {
            ascii.push_back(char(at(i).unicode()));
            ++i;
        }
        int exponentDigits = 0;
        for (; isAsciiDigit(at(i)); ++i, ++exponentDigits)
            ascii.push_back(char(at(i).unicode()));
        if (exponentDigits == 0)
            return false;
    }
    // Whatever the steps above did not consume makes the text invalid: "1.234,5" stops at the
    // comma and "12 km" at the blank.
    if (i != size)
        return false;

    double value = 0;
    const char *first = ascii.data();
    const char *last = first + ascii.size();
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    // std::from_chars reports too large and too small values with the same error, so isUnderflow
    // decides: "1e-400" succeeds as 0, "1e400" goes on to the failing return below.
    if (ec == std::errc::result_out_of_range && ptr == last && isUnderflow(ascii)) {
        // Too small for a double ("1e-400"): the nearest double is 0.
        rValue = ascii.front() == '-' ? -0.0 : 0.0;
        return true;
    }
    if (ec != std::errc() || ptr != last || !std::isfinite(value))
        return false;
    rValue = value;
    return true;
}

double TextToFloatDef(const QString &sText, double rDefault)
{
    double value = 0;
    return TryTextToFloat(sText, value) ? value : rDefault;
}

QString FloatToText(bool bLocale, double rValue)
{
    if (std::isnan(rValue))
        return QStringLiteral("NAN");
    if (std::isinf(rValue))
        return rValue > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // This catches -0.0 as well, which would otherwise come out as "-0".
    if (rValue == 0)
        return QStringLiteral("0");

    // 15 significant digits, locale-independent: "d.dddddddddddddde+XX".
    char buf[64];
    // Rounding happens here, before the exponent is read, so the choice of form below sees the
    // rounded value: 999999999999999.9 becomes 1.00000000000000e+15 and is written "1E15".
    const auto result = std::to_chars(buf, buf + sizeof buf, rValue, std::chars_format::scientific, 14);
    const std::string sci(buf, result.ptr);
    const bool negative = sci.front() == '-';
    const std::size_t ePos = sci.find('e');
    std::string digits;
    for (std::size_t k = negative ? 1 : 0; k < ePos; ++k)
        if (sci[k] != '.')
            digits.push_back(sci[k]);
    const int exponent = std::stoi(sci.substr(ePos + 1));
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    const QString point = bLocale ? qz::userLocale().decimalPoint() : QStringLiteral(".");
    QString out;
    if (negative)
        out += QLatin1Char('-');
    const int count = int(digits.size());
    // The exponent says where the point falls among the digits. 0.00012 has "12" and -4, so three
    // zeros follow the point; 1500 has "15" and 3, so two zeros are appended; 1234.5 has "12345"
    // and 3, so the point comes after four digits.
    if (exponent < -4 || exponent >= 15) {
        out += QLatin1Char(digits[0]);
        if (count > 1)
            out += point + QString::fromLatin1(digits.data() + 1, count - 1);
        out += QLatin1Char('E') + QString::number(exponent);
    } else if (exponent < 0) {
        out += QLatin1Char('0') + point + QString(-exponent - 1, QLatin1Char('0'))
            + QString::fromLatin1(digits.data(), count);
    } else if (count <= exponent + 1) {
        out += QString::fromLatin1(digits.data(), count) + QString(exponent + 1 - count, QLatin1Char('0'));
    } else {
        out += QString::fromLatin1(digits.data(), exponent + 1) + point
            + QString::fromLatin1(digits.data() + exponent + 1, count - exponent - 1);
    }
    return out;
}

bool IsNullFloat(double rValue)
{
    // Exact comparison is enough because the markers are fixed constants, not results of
    // arithmetic; NaN equals neither.
    return rValue == DblNullValue || rValue == DblNullValueOld;
}

