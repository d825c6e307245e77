#pragma once
// SPDX-License-Identifier: MIT
// The display-format language of number fields, as in ",0.00 €;-,0.00 €":
// up to three sections separated by ";" (positive, negative, zero).  In a
// section "0" is a digit that is always shown, "#" a digit shown only when
// significant, the first "." the decimal point and a "," before it switches on
// thousands separators; text in quotes and every other character is literal.
// A negative value uses the negative section with its absolute value (the
// section writes its own sign); without one it gets a leading minus.  Decimal
// point and thousands separator are shown as the locale's.

#include <QLocale>
#include <QString>

namespace qz {

QString formatFloat(const QString &sFormat, double rValue, const QLocale &locale);

} // namespace qz
