// SPDX-License-Identifier: MIT
// Recognising the failures the retry of conflicting writes tries again.
#include "database/cprg_QZ_SQX_write_retry.h"
#include "tests/database/sqx_fixture.h"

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

// The retry marks the component it retries, and only that one: an error of
// another component reported while a try runs (here one without a profile)
// is an error in its log, even when the try itself lost a key clash just
// before.
TEST(SqxWriteRetry, AnotherComponentsErrorDuringATryStaysAnError)
{
    auto oProfile = qz::test::makeProfile(*qz::test::settings(QStringLiteral("SQLITE")));
    qz::test::RecordingLog logA;
    qz::test::RecordingLog logB;
    TSQX oA;
    oA.SetUserLogin(oProfile.get());
    oA.SetAppConnection(&logA);
    TSQX oB;   // no profile: every operation fails
    oB.SetAppConnection(&logB);
    ASSERT_EQ(oA.Execute(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY)")), QString());
    ASSERT_EQ(oA.Execute(QStringLiteral("INSERT INTO T VALUES (1)")), QString());
    int iKey = 1;
    const QString sError = qz::retryConflictingWrite(oA, [&] {
        const QString sInsert = oA.Execute(QStringLiteral("INSERT INTO T VALUES (%1)").arg(iKey++));
        if (!sInsert.isEmpty())
            oB.Execute(QStringLiteral("SELECT 1"));
        return sInsert;
    });
    EXPECT_EQ(sError, QString());
    EXPECT_EQ(iKey, 3);
    EXPECT_TRUE(logA.errors.isEmpty()) << logA.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(logA.debugs.isEmpty());
    ASSERT_FALSE(logB.errors.isEmpty());
    EXPECT_TRUE(logB.errors.first().contains(QLatin1String("Userlogin nicht definiert."))) << logB.errors.first().toStdString();
}

} // namespace
