/*
 * Checks that qz::withoutMnemonic gives a caption as the user reads it, from a table of captions
 * and expected texts.
 */
#include "util/mnemonic_text.h"

#include "tests/common/qt_gtest_printers.h"

#include <gtest/gtest.h>

namespace {

TEST(MnemonicText, CaptionAsShownWithoutTheMark)
{
    // Marks pair up from the left: "&&&Speichern" is one literal "&" followed by a mark that goes.
    // A "&" with nothing after it stays.
    const struct {
        const char *caption;
        const char *shown;
    } cases[] = {
        {"&Berechnen", "Berechnen"},
        {"a&K", "aK"},
        {"= Honorar&satz", "= Honorarsatz"},
        {"Tabelle nach § &207 HOAI (Näherungswerte)", "Tabelle nach § 207 HOAI (Näherungswerte)"},
        {"Müller && Söhne", "Müller & Söhne"},
        {"&&&Speichern", "&Speichern"},
        {"Ende&", "Ende&"},
        {"", ""},
        {"ohne", "ohne"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(qz::withoutMnemonic(QString::fromUtf8(c.caption)), QString::fromUtf8(c.shown));
    }
}

} // namespace
