#pragma once
// SPDX-License-Identifier: MIT
// Exact numbers for fee calculations: amounts of money as whole cents, and
// keys, rates and percentages as whole millionths, so that no step drifts by
// binary rounding.  Money is rounded half up to the cent ("kaufmännisch").
// The readers take numbers the German way and the plain way; the writers give
// German amounts ("19.418,24 €") and the plain shortest form ("19418.24").
// GUI-free: Qt Core only.

#include <QString>
#include <QStringView>

#include <optional>

namespace qz {

using Cents = qint64;
// Keys, rates and percentages are held in millionths: 20,5 % is 20500000.
inline constexpr qint64 kMicro = 1000000;
// The largest whole part a reader takes (twelve digits); larger numbers are TooLarge.
inline constexpr qint64 kMaxWholePart = 999999999999;

// a / b rounded half up (x.5 goes up), for any signs with b != 0.
qint64 roundHalfUp(__int128 a, __int128 b);

enum class DecimalRead {
    Ok,
    NotANumber,        // empty, letters, two decimal separators, badly grouped thousands, a sign
    TooManyDecimals,   // more decimal places than allowed
    TooLarge,          // more than twelve digits before the decimal separator
};

// Reads an unsigned decimal number into millionths.  With a comma the number
// is read the German way: the comma is the decimal separator and points may
// group the thousands ("123.456,78", "123456,78"); without a comma a point is
// the decimal separator ("123456.78").  Blanks around it are allowed; no sign,
// no exponent.  At most maxDecimals (up to 6) decimal places.
DecimalRead readDecimal(QStringView text, qint64 &micros, int maxDecimals = 6);

// A percentage as typed: "20", "20%", "20 %", "20,5" (all per cent) into millionths of a per cent.
DecimalRead readPercent(QStringView text, qint64 &micros);

// Millionths in German: "0,5", "1.234,25"; at least minDecimals decimal places.
QString germanDecimal(qint64 micros, int minDecimals = 0);
// Millionths in the plain shortest form with "." ("0.5", "1234.25").
QString plainDecimal(qint64 micros);
// A percentage in German: "20 %", "20,5 %".
QString germanPercent(qint64 micros);
// Money in German with two decimals and the euro sign: "19.418,24 €".
QString germanEuros(Cents cents);
// Money in the plain shortest form with "." ("19418.24", "19635.4", "16859").
QString plainEuros(Cents cents);
// Millionths to a double (for JSON): the nearest double.
double microsToDouble(qint64 micros);
double centsToDouble(Cents cents);

} // namespace qz
