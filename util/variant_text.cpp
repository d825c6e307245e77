// SPDX-License-Identifier: MIT

#include "util/variant_text.h"

#include "util/cmod_date.h"
#include "util/cmod_string.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

bool VarHasValue(const QVariant &vValue)
{
    return vValue.isValid() && !vValue.isNull();
}

// The default replaces a missing value only; 0, false or an empty, non-null string is converted
// like any other value.
QString VarToTextDef(const QVariant &vValue, const QString &sDefault)
{
    if (!VarHasValue(vValue))
        return sDefault;
    // Integers take the default branch, not FloatToText. Booleans need their own case because
    // QVariant::toString() would write them in lower case.
    switch (vValue.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FloatToText(true, vValue.toDouble());
    case QMetaType::Bool:
        return vValue.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDateTime:
        return DateTimeToText(false, qz::fromQDateTime(vValue.toDateTime()));
    case QMetaType::QDate:
        return DateTimeToText(true, qz::fromDateAndTime(vValue.toDate(), QTime()));
    default:
        return vValue.toString();
    }
}
