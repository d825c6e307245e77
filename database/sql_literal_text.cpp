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

QString wellFormedText(const QString &sText)
{
    const qsizetype n = sText.size();
    qsizetype i = 0;
    // Most texts have no surrogate at all: no copy for them.
    for (; i < n; ++i) {
        if (sText.at(i).isSurrogate())
            break;
    }
    if (i == n)
        return sText;
    QString out = sText;
    QChar *data = out.data();
    for (; i < n; ++i) {
        if (!data[i].isSurrogate())
            continue;
        if (data[i].isHighSurrogate() && i + 1 < n && data[i + 1].isLowSurrogate()) {
            ++i;   // a pair: one character beyond the BMP
            continue;
        }
        data[i] = QChar(QChar::ReplacementCharacter);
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
