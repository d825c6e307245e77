// SPDX-License-Identifier: MIT
// Helpers of the database component: duplicate-key errors and password masking.
#include "database/cprg_QZ_SQX_support.h"

#include <gtest/gtest.h>

namespace {

TEST(SqxDuplicateKey, RecognisesEachServersMessage)
{
    const struct {
        const char *text;
        bool duplicate;
    } cases[] = {
        {"UNIQUE constraint failed: syi_systemini.SYI_ID Unable to fetch row$$bei SQL:INSERT INTO syi_systemini", true},
        {"APPLOG;x;y;Duplicate entry '3' for key 'PRIMARY' QMYSQL: Unable to execute query\nbei SQL:INSERT", true},
        {"ORA-00001: unique constraint (QZ.SYI_PK) violated bei SQL:INSERT", true},
        {"Violation of PRIMARY KEY constraint 'PK_syi'. Cannot insert duplicate key in object", true},
        {"The changes you requested to the table were not successful because they would create duplicate values", true},
        {"no such table: syi_systemini", false},
        {"Table 'qztest.syl_logging' doesn't exist", false},
        {"", false},
        // A value inside the statement must not make another error look like a key clash.
        {"no such column: X$$bei SQL:INSERT INTO t VALUES ('Duplicate entry')", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(qz::isDuplicateKeyError(QString::fromUtf8(c.text)), c.duplicate);
    }
}

TEST(SqxMaskSecret, MasksThePasswordWhereverItStands)
{
    const struct {
        const char *text;
        const char *secret;
        const char *expected;
    } cases[] = {
        {"Access denied for user 'qz' using s3cr3t-pw here", "s3cr3t-pw", "Access denied for user 'qz' using **** here"},
        {"xs3cr3t-pwy", "s3cr3t-pw", "x****y"},
        {"Provider=SQLOLEDB.1;Password=whatever;User ID=qz", "", "Provider=SQLOLEDB.1;Password=****;User ID=qz"},
        {"DRIVER={x};PWD={a;b};UID=qz", "", "DRIVER={x};PWD=****;UID=qz"},
        {"Password=\"\";User ID=", "", "Password=\"\";User ID="},
        // A short password is masked as a whole word only.
        {"the key abc is abcdef", "abc", "the key **** is abcdef"},
        {"nothing to hide", "geheim", "nothing to hide"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(qz::maskSecret(QString::fromUtf8(c.text), QString::fromUtf8(c.secret)), QString::fromUtf8(c.expected));
    }
}

TEST(SqxProgramFacts, MacAddressFitsItsColumn)
{
    const QString sMac = qz::macAddressText();
    EXPECT_LE(sMac.size(), 20);
    EXPECT_FALSE(qz::programFileName().isEmpty());
    EXPECT_EQ(qz::programVersion().count(QLatin1Char('.')), 3);
}

} // namespace
