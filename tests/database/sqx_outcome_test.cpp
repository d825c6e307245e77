// SPDX-License-Identifier: MIT
// Typed outcomes of the back-ends: a failure's kind comes from its native
// error code where the back-end knows the code, from the message only where
// it does not, and the retry of conflicting writes follows the kind.
#include "database/cprg_QZ_SQX_write_retry.h"
#include "database/sqx_outcome.h"
#include "tests/database/backend_fixture.h"

#include <gtest/gtest.h>

using namespace qz;

namespace {

const SqxErrorCodes kCodes{{QStringLiteral("1062"), QStringLiteral("2067")},
                           {QStringLiteral("1213"), QStringLiteral("5")},
                           {QStringLiteral("19")},
                           {}};

TEST(SqxOutcome, NativeCodeDecidesAndTheMessageOnlyWhenTheCodeSaysNothing)
{
    struct Case {
        const char *text;
        const char *code;
        SqxOutcome::Kind kind;
    } cases[] = {
        // A listed code wins whatever language the server speaks.
        {"Doppelter Eintrag '7' für Schlüssel 'PRIMARY'", "1062", SqxOutcome::Kind::DuplicateKey},
        {"UNIQUE constraint failed: T.ID", "2067", SqxOutcome::Kind::DuplicateKey},
        {"Deadlock gefunden", "1213", SqxOutcome::Kind::WriteConflict},
        {"database is locked", "5", SqxOutcome::Kind::WriteConflict},
        // No code, or an unclear one: the message tells.
        {"UNIQUE constraint failed: T.ID", "", SqxOutcome::Kind::DuplicateKey},
        {"UNIQUE constraint failed: T.ID", "19", SqxOutcome::Kind::DuplicateKey},
        {"Lock wait timeout exceeded", "1205", SqxOutcome::Kind::Failed},   // a code the lists do not name
        {"CHECK constraint failed: positive", "19", SqxOutcome::Kind::Failed},
        {"NOT NULL constraint failed: T.NAME", "1299", SqxOutcome::Kind::Failed},
        // A marker inside the statement is no key clash.
        {"You have an error in your SQL syntax bei SQL:INSERT INTO T VALUES ('duplicate entry')", "1064",
         SqxOutcome::Kind::Failed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.code);
        const SqxOutcome o = failureOutcome(QString::fromUtf8(c.text), QString::fromUtf8(c.code), kCodes);
        EXPECT_EQ(o.kind, c.kind);
        EXPECT_EQ(o.nativeCode, QString::fromUtf8(c.code));
        EXPECT_EQ(o.text, QString::fromUtf8(c.text));
    }
}

std::unique_ptr<SqxBackend> sqliteWithTable()
{
    auto db = test::makeBackend(*test::settings(QStringLiteral("SQLITE")));
    EXPECT_TRUE(db);
    if (db && db->DatabaseInit().isEmpty()) {
        EXPECT_EQ(db->Execute(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, \"duplicate entry\" TEXT NOT NULL)")),
                  QString());
    }
    return db;
}

TEST(SqxOutcome, SqliteReportsItsKeyClashByTheExtendedCode)
{
    auto db = sqliteWithTable();
    ASSERT_TRUE(db);
    ASSERT_EQ(db->Execute(QStringLiteral("INSERT INTO T VALUES (1, 'a')")), QString());
    const QString error = db->Execute(QStringLiteral("INSERT INTO T VALUES (1, 'b')"));
    ASSERT_FALSE(error.isEmpty());
    EXPECT_TRUE(error.startsWith(QLatin1String("APPLOG;"))) << error.toStdString();
    EXPECT_EQ(db->lastOutcome().kind, SqxOutcome::Kind::DuplicateKey);
    EXPECT_EQ(db->lastOutcome().nativeCode, QStringLiteral("1555"));
    EXPECT_EQ(outcomeOf(*db, error).kind, SqxOutcome::Kind::DuplicateKey);
}

TEST(SqxOutcome, RetryStopsAtAFailureWhoseMessageOnlyLooksLikeAClash)
{
    // The NOT NULL message names the column "duplicate entry": the scan alone
    // would take it for a key clash and try the write again and again.
    auto db = sqliteWithTable();
    ASSERT_TRUE(db);
    int attempts = 0;
    const QString error = retryConflictingWrite(*db, [&] {
        ++attempts;
        return db->Execute(QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
    });
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(isDuplicateKeyError(error)) << "the case needs a message that looks like a clash: " << error.toStdString();
    EXPECT_EQ(db->lastOutcome().kind, SqxOutcome::Kind::Failed);
    EXPECT_EQ(attempts, 1);
}

TEST(SqxOutcome, RetryRepeatsAKeyClashUntilTheWriteLands)
{
    auto db = sqliteWithTable();
    ASSERT_TRUE(db);
    ASSERT_EQ(db->Execute(QStringLiteral("INSERT INTO T VALUES (1, 'a')")), QString());
    int key = 1;
    int attempts = 0;
    const QString error = retryConflictingWrite(*db, [&] {
        ++attempts;
        return db->Execute(QStringLiteral("INSERT INTO T VALUES (%1, 'b')").arg(key++));
    });
    EXPECT_EQ(error, QString());
    EXPECT_EQ(attempts, 2);
}

TEST(SqxOutcome, GuardsAreMissingObjectsAndNoConflicts)
{
    TSQY_SQLITE db;   // never initialised: no working query
    const QString error = db.Execute(QStringLiteral("SELECT 1"));
    EXPECT_TRUE(error.contains(kConnectionPointerNotSet)) << error.toStdString();
    EXPECT_EQ(db.lastOutcome().kind, SqxOutcome::Kind::MissingObject);
    EXPECT_FALSE(outcomeOf(db, error).isWriteConflict());
}

} // namespace
