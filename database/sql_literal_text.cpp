#include "database/sql_literal_text.h"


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
    if (exponent >= -4 && exponent <= 14) {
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

QString sqlDateText(const QString &sPattern, TDateTime dDate)
{
    if (!isLiteralDateSet(dDate))
        return QString();
    // The pattern letters give digits only, so the user's locale plays no part.
    return DateTimeToTextFmt(sPattern, dDate);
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
