// SPDX-License-Identifier: MIT

#include "controls/cprg_QZ_Controls_manager.h"

#include "util/cmod_string.h"

namespace qz {

QString plainStringToSQL(const QString &sValue)
{
    QString sText = sValue;
    sText.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + sText + QLatin1Char('\'');
}

QString plainDoubleToSQL(double rValue)
{
    return FloatToText(false, rValue);
}

QString plainDateToSQL(TDateTime dValue)
{
    if (!IsDateSet(dValue))
        return QStringLiteral("NULL");
    return QLatin1Char('\'') + toQDateTime(dValue).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('\'');
}

QString plainBooleanToSQL(bool bValue)
{
    return bValue ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace qz
