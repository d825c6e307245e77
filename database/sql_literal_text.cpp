#include "database/sql_literal_text.h"

#include <QDate>

#include <charconv>
#include <cmath>
#include <string>

namespace qz {

QString sqlDecimalText(double rValue)
{
    if (!std::isfinite(rValue))
        return QStringLiteral("NULL");
    if (rValue == 0.0)
        return QStringLiteral("0");  // also for -0.0

    // Shortest round-trip digits in scientific form, e.g. "-1.2345e+03".
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, rValue, std::chars_format::scientific);
    const std::string text(buffer, result.ptr);
    const std::size_t ePos = text.find('e');
    const bool negative = text.front() == '-';
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < ePos; ++i) {
        if (text[i] != '.')
            digits += text[i];
    }
    const int exponent = std::stoi(text.substr(ePos + 1));

    std::string out = negative ? "-" : "";
    if (exponent >= -5 && exponent <= 14) {
        if (exponent >= 0) {
            const std::size_t intDigits = std::size_t(exponent) + 1;
            if (digits.size() <= intDigits) {
                out += digits + std::string(intDigits - digits.size(), '0');
            } else {
                out += digits.substr(0, intDigits) + "." + digits.substr(intDigits);
            }
        } else {
            out += "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
        }
    } else {
        out += digits.substr(0, 1);
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        out += "E" + std::to_string(exponent);
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

namespace {

struct DateParts {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
};

DateParts splitDate(TDateTime dDate)
{
    constexpr qint64 msPerDay = 86400000;
    const qint64 ms = std::llround(dDate * double(msPerDay));
    qint64 days = ms / msPerDay;
    qint64 msOfDay = ms % msPerDay;
    if (msOfDay < 0) {
        // A negative date counts its time of day from the start of its day.
        msOfDay = -msOfDay;
    }
    const QDate date = QDate(1899, 12, 30).addDays(days);
    DateParts parts;
    parts.year = date.year();
    parts.month = date.month();
    parts.day = date.day();
    const qint64 seconds = msOfDay / 1000;
    parts.hour = int(seconds / 3600);
    parts.minute = int(seconds / 60 % 60);
    parts.second = int(seconds % 60);
    return parts;
}

QString padded(int value, int width)
{
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

} // namespace

QString sqlDateText(const QString &sPattern, TDateTime dDate)
{
    const DateParts p = splitDate(dDate);
    QString out;
    out.reserve(sPattern.size() + 4);
    const auto at = [&](qsizetype i, const char *token) {
        return QStringView(sPattern).mid(i).startsWith(QLatin1String(token));
    };
    for (qsizetype i = 0; i < sPattern.size();) {
        if (at(i, "yyyy")) {
            out += padded(p.year, 4);
            i += 4;
        } else if (at(i, "mm")) {
            out += padded(p.month, 2);
            i += 2;
        } else if (at(i, "dd")) {
            out += padded(p.day, 2);
            i += 2;
        } else if (at(i, "hh")) {
            out += padded(p.hour, 2);
            i += 2;
        } else if (at(i, "nn")) {
            out += padded(p.minute, 2);
            i += 2;
        } else if (at(i, "ss")) {
            out += padded(p.second, 2);
            i += 2;
        } else if (at(i, "m")) {
            out += QString::number(p.month);
            i += 1;
        } else if (at(i, "d")) {
            out += QString::number(p.day);
            i += 1;
        } else {
            out += sPattern.at(i);
            i += 1;
        }
    }
    return out;
}

QString leftCharacters(const QString &sText, int n)
{
    if (n <= 0)
        return QString();
    if (n >= sText.size())
        return sText;
    qsizetype keep = n;
    if (sText.at(keep - 1).isHighSurrogate() && sText.at(keep).isLowSurrogate())
        --keep;
    return sText.left(keep);
}

} // namespace qz
