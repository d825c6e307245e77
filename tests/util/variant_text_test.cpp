// SPDX-License-Identifier: MIT

#include "util/variant_text.h"

#include "util/user_locale.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "tests/common/qt_gtest_printers.h"

#include <gtest/gtest.h>

TEST(VariantText, Variants)
{
    // No value means an invalid variant, a typed null, or nullptr. Zero, an empty text and false
    // below are real values and must not be replaced by a default.
    EXPECT_FALSE(VarHasValue(QVariant()));
    EXPECT_FALSE(VarHasValue(QVariant(QMetaType::fromType<int>())));   // a NULL column from Qt SQL
    EXPECT_FALSE(VarHasValue(QVariant::fromValue(nullptr)));
    EXPECT_TRUE(VarHasValue(QVariant(0)));
    EXPECT_TRUE(VarHasValue(QVariant(QString())));
    EXPECT_TRUE(VarHasValue(QVariant(false)));

    EXPECT_EQ(VarToTextDef(QVariant(), "dflt"), "dflt");
    EXPECT_EQ(VarToTextDef(QVariant(QMetaType::fromType<QString>()), "dflt"), "dflt");
    EXPECT_EQ(VarToTextDef(QVariant("abc"), "dflt"), "abc");
    EXPECT_EQ(VarToTextDef(QVariant(42), "dflt"), "42");
    // 2 to the power of 40 does not fit 32 bits, so a detour through int would show here.
    EXPECT_EQ(VarToTextDef(QVariant(qint64(1) << 40), "dflt"), "1099511627776");
    // The decimal sign follows the user's locale, so the expected text is built from it.
    EXPECT_EQ(VarToTextDef(QVariant(12.5), "dflt"), "12" + qz::userLocale().decimalPoint() + "5");
    EXPECT_EQ(VarToTextDef(QVariant(true), "dflt"), "True");
    // A plain date gets no time part, while a date with time is written down to the second.
    EXPECT_EQ(VarToTextDef(QVariant(QDate(2012, 10, 27)), "dflt"), "27.10.2012");
    EXPECT_EQ(VarToTextDef(QVariant(QDateTime(QDate(2012, 10, 27), QTime(14, 30, 5))), "dflt"),
              "27.10.2012 14:30:05");
}
