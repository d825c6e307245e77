// SPDX-License-Identifier: MIT
// The display-format language of number fields.

#include "platform/display_format.h"

#include <gtest/gtest.h>

namespace {

// Sends one table of format strings and numbers through qz::formatFloat twice, with a German and a
// US English locale, and compares each result with the text written out for it. In a format the
// comma asks for grouping and the dot starts the decimals; the locale picks the characters shown,
// so 2182 gives "2.182,00 €" or "2,182.00 €".
const QLocale kGerman(QLocale::German, QLocale::Germany);
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QString kEuro = QStringLiteral(",0.00 €;-,0.00 €");

struct FormatCase {
    const char *format;
    double value;
    const char *german;
    const char *english;
};

TEST(DisplayFormat, CurrencyInGermanAndEnglish)
{
    // Semicolons part the sections for positive, negative and zero values, in that order. A #
    // leaves out a digit that 0 would pad: 0.5 under "#.##" gives ".5" in English, 7 under "000"
    // gives "007".
    const FormatCase cases[] = {
        {",0.00 €;-,0.00 €", 2182, "2.182,00 €", "2,182.00 €"},
        {",0.00 €;-,0.00 €", -1234.5, "-1.234,50 €", "-1,234.50 €"},
        {",0.00 €;-,0.00 €", 0, "0,00 €", "0.00 €"},
        {",0.00 €;-,0.00 €", 1234567.891, "1.234.567,89 €", "1,234,567.89 €"},
        {",0.00 €;-,0.00 €", 999.995, "1.000,00 €", "1,000.00 €"},
        {",0.00 €;-,0.00 €", -0.001, "0,00 €", "0.00 €"},   // rounds to zero: no negative zero
        {",0.00 €", -5, "-5,00 €", "-5.00 €"},              // no negative section: leading minus
        {"0.00;(0.00);'null'", -5, "(5,00)", "(5.00)"},
        {"0.00;(0.00);'null'", 0, "null", "null"},
        {"#,##0.##", 1234.5, "1.234,5", "1,234.5"},
        {"#.##", 0.5, ",5", ".5"},
        {"000", 7, "007", "007"},
        {"0", 2.5, "3", "3"},
        {"\"EUR \"0.00", 3, "EUR 3,00", "EUR 3.00"},
    };
    for (const FormatCase &c : cases) {
        SCOPED_TRACE(std::string(c.format) + " / " + std::to_string(c.value));
        EXPECT_EQ(qz::formatFloat(QString::fromUtf8(c.format), c.value, kGerman), QString::fromUtf8(c.german));
        EXPECT_EQ(qz::formatFloat(QString::fromUtf8(c.format), c.value, kEnglish), QString::fromUtf8(c.english));
    }
}

} // namespace
