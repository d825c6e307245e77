// SPDX-License-Identifier: MIT
// The date and time fields' input rule decides as the character pattern it
// stands for: every text the pattern takes, nothing it refuses.

#include "platform/widgets/char_set_validator.h"

#include <gtest/gtest.h>

#include <QRegularExpressionValidator>

namespace {

TEST(CharSetValidator, DecidesAsThePattern)
{
    struct Case {
        const char *separators;
        int maxLength;
        const char *pattern;
        const char *input;
    };
    const Case cases[] = {
        {". ", 10, "[0-9. ]{0,10}", ""},
        {". ", 10, "[0-9. ]{0,10}", "12.08.1964"},
        {". ", 10, "[0-9. ]{0,10}", " 1. 2.  "},
        {". ", 10, "[0-9. ]{0,10}", "12.08.19645"},
        {". ", 10, "[0-9. ]{0,10}", "12-08-1964"},
        {". ", 10, "[0-9. ]{0,10}", "12.08.64a"},
        {". ", 10, "[0-9. ]{0,10}", "١٢"},   // Arabic-Indic digits are no digits here
        {": ", 8, "[0-9: ]{0,8}", "18:30:00"},
        {": ", 8, "[0-9: ]{0,8}", "18:30:001"},
        {": ", 8, "[0-9: ]{0,8}", "18.30"},
        {": ", 8, "[0-9: ]{0,8}", "  :  :  "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        const qz::CharSetValidator rule(QString::fromLatin1(c.separators), c.maxLength);
        const QRegularExpressionValidator pattern(QRegularExpression(QString::fromLatin1(c.pattern)));
        QString ruleText = QString::fromUtf8(c.input);
        QString patternText = ruleText;
        int rulePos = 0;
        int patternPos = 0;
        EXPECT_EQ(rule.validate(ruleText, rulePos), pattern.validate(patternText, patternPos));
        EXPECT_EQ(rulePos, patternPos);
        EXPECT_EQ(ruleText, patternText);
    }
}

} // namespace
