#pragma once
// SPDX-License-Identifier: MIT
// Variants (QVariant holds every value a field or property may carry) and
// their text: numbers as cmod_string writes them, dates as cmod_date does.
// Kept apart from both so that the string conversions need no dates.
// Empty is an invalid QVariant, Null a null one (as Qt SQL gives for NULL columns).

#include <QString>
#include <QVariant>

bool VarHasValue(const QVariant &vValue);
// Numbers show as FloatToText(true, ...), dates as DateTimeToText, booleans
// as "True"/"False", everything else as QVariant::toString().
QString VarToTextDef(const QVariant &vValue, const QString &sDefault);
