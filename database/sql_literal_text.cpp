// SPDX-License-Identifier: MIT

#include "database/sql_literal_text.h"
#include "util/cmod_string.h"


#include <cmath>

namespace qz {

QString sqlDecimalText(double rValue)
{
    // NaN and infinity have no literal; NULL keeps the statement valid.
    if (!std::isfinite(rValue))
        return QStringLiteral("NULL");
    // The shortest form: up to 15 significant digits, "." as the
    // decimal point whatever the locale, no grouping.
    return FloatToText(false, rValue);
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
