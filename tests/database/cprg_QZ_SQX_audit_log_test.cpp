// SPDX-License-Identifier: MIT
// The audit log syl_logging of TSQX (qz::AuditLog): the logging setting, the
// column widths, lost lines and writers at the same moment.
#include "database/cprg_QZ_SQX_audit_log.h"
#include "database/cprg_QZ_SQX_write_retry.h"
#include "tests/database/sqx_component_fixture.h"

#include <gtest/gtest.h>

using qz::test::CrowdedSQX;
using qz::test::DialogRecorder;
using qz::test::RecordingLog;
using qz::test::now;

namespace {

TEST(SqxProgramFacts, MacAddressFitsItsColumn)
{
    const QString sMac = qz::macAddressText();
    // SYL_MacAdresse is read back further down and compared with this text uncut, so an address
    // longer than 20 characters would break that comparison as well as the column.
    EXPECT_LE(sMac.size(), 20);
    EXPECT_FALSE(qz::programFileName().isEmpty());
    EXPECT_EQ(qz::programVersion().count(QLatin1Char('.')), 3);
}


// The empty subclass gives these tests a suite name of their own, which the instantiation at the
// end of the file runs once for each database name.
class AuditLogDatabase : public qz::test::ComponentDatabase {};

// Other programs take the new key before one, and before ten, of this
// one's inserts: every line goes in with a key of its own, and the clashes
// that were tried again are no errors in the log, only debug entries.
TEST_P(AuditLogDatabase, AuditWritersAtOnceKeepEveryLine)
{
    // SylLog writes only while DB/LOGGING is 1. Without this row the SylLog rounds would insert
    // nothing and the counts below would not be reached.
    m_oSQX.SyiSetS(QStringLiteral("DB"), QStringLiteral("LOGGING"), QStringLiteral("1"), 0);
    auto oProfile = secondProfile();
    TSQX oOther;
    oOther.SetUserLogin(oProfile.get());
    for (int iCrowded : {1, 10}) {
        for (bool bWert : {false, true}) {
            SCOPED_TRACE(bWert ? "SylLogWert" : "SylLog");
            SCOPED_TRACE(iCrowded);
            // Component and log are new in each of the four rounds, so the insert counter and the
            // recorded messages belong to that round alone.
            CrowdedSQX oSQX;
            oSQX.SetUserLogin(m_oProfile.get());
            RecordingLog log;
            oSQX.SetAppConnection(&log);
            oSQX.iCrowded = iCrowded;
            // The hook puts a line of another writer into the same table. It uses SylLogWert,
            // which writes whatever the logging setting says.
            oSQX.before = [&] {
                oOther.SylLogWert(QStringLiteral("other"), QStringLiteral("T"), 1, QString(), QString(), QString(), QString());
            };
            // Lines pile up over the rounds, so the check further down compares with the count
            // taken here and not with a fixed number.
            const qint32 iBefore = scalarInt(QStringLiteral("SELECT count(*) as n FROM syl_logging"));
            // The action differs in each round and stays below the 20 characters of its column, so
            // a search for the equal text finds the line of this round only.
            const QString sAktion = QStringLiteral("mine %1 %2").arg(iCrowded).arg(bWert);
            if (bWert)
                oSQX.SylLogWert(sAktion, QStringLiteral("T"), 2, QString(), QString(), QString(), QString());
            else
                oSQX.SylLog(sAktion, QString(), QStringLiteral("T"), 2);
            // One insert fails for each key taken by the other writer and the last one goes
            // through: 2 tries for one clash, 11 for ten.
            EXPECT_EQ(oSQX.inserts, iCrowded + 1);
            EXPECT_EQ(oSQX.ErrorText(), QString());
            // With ten clashes the table grows by 11: ten lines of the other writer and one of
            // this one.
            EXPECT_EQ(scalarInt(QStringLiteral("SELECT count(*) as n FROM syl_logging")), iBefore + iCrowded + 1);
            // Exactly one line shows that the repeated tries neither lost the entry nor stored it
            // twice.
            EXPECT_EQ(scalarInt(QStringLiteral("SELECT count(*) as n FROM syl_logging WHERE SYL_Aktion='") + sAktion
                                + QLatin1Char('\'')),
                      1);
            EXPECT_TRUE(log.errors.isEmpty()) << log.errors.join(QLatin1Char('\n')).toStdString();
            int iClashes = 0;
            for (const QString &sDebug : std::as_const(log.debugs))
                iClashes += qz::isDuplicateKeyError(sDebug) ? 1 : 0;
            // A lower bound: each clash must leave a debug entry recognised as a duplicate key,
            // but a clash may leave more than one.
            EXPECT_GE(iClashes, iCrowded);
        }
    }
}

TEST_P(AuditLogDatabase, AuditLogFollowsTheLoggingSetting)
{
    const QString sCount = QStringLiteral("SELECT count(*) as n FROM syl_logging");
    m_oSQX.SylLog(QStringLiteral("Anlegen"), QStringLiteral("memo"), QStringLiteral("PER"), 12);
    EXPECT_EQ(scalarInt(sCount), 0);  // setting missing
    m_oSQX.SyiSetS(QStringLiteral("DB"), QStringLiteral("LOGGING"), QStringLiteral("0"), 0);
    m_oSQX.SylLog(QStringLiteral("Anlegen"), QStringLiteral("memo"), QStringLiteral("PER"), 12);
    EXPECT_EQ(scalarInt(sCount), 0);
    m_oSQX.SyiSetS(QStringLiteral("DB"), QStringLiteral("LOGGING"), QStringLiteral("1"), 0);
    // The same call as in the two cases before; only the setting has changed, from missing over 0
    // to 1.
    m_oSQX.SylLog(QStringLiteral("Anlegen"), QStringLiteral("memo"), QStringLiteral("PER"), 12);
    m_oSQX.SylLog(QStringLiteral("  "), QString(), QString(), 0);
    // The checks below read the lines by the keys 1 and 2, so they make sense only if both exist.
    // The suppressed calls must not have used up a key.
    ASSERT_EQ(scalarInt(sCount), 2);
    EXPECT_EQ(scalarText(QStringLiteral("SELECT SYL_Aktion as v FROM syl_logging WHERE SYL_ID=1")), QStringLiteral("Anlegen"));
    EXPECT_EQ(scalarText(QStringLiteral("SELECT SYL_Tabelle as v FROM syl_logging WHERE SYL_ID=1")), QStringLiteral("PER"));
    EXPECT_EQ(scalarInt(QStringLiteral("SELECT SYL_Record_ID as n FROM syl_logging WHERE SYL_ID=1")), 12);
    EXPECT_EQ(scalarText(QStringLiteral("SELECT SYL_Memo as v FROM syl_logging WHERE SYL_ID=1")), QStringLiteral("memo"));
    // The caller passes neither user nor program version; SylLog adds both to the line itself.
    EXPECT_EQ(scalarText(QStringLiteral("SELECT SYL_KrzKorr as v FROM syl_logging WHERE SYL_ID=1")), QStringLiteral("TST"));
    EXPECT_EQ(scalarText(QStringLiteral("SELECT SYL_ClientVersion as v FROM syl_logging WHERE SYL_ID=1")),
              QStringLiteral(QZ_PROJECT_VERSION));
    // An action of blanks only and an empty table name still make a line, and both read back as
    // empty text.
    EXPECT_EQ(scalarText(QStringLiteral("SELECT SYL_Aktion as v FROM syl_logging WHERE SYL_ID=2")), QString());
    EXPECT_EQ(scalarText(QStringLiteral("SELECT SYL_Tabelle as v FROM syl_logging WHERE SYL_ID=2")), QString());
}

TEST_P(AuditLogDatabase, AuditValuesAreCutToTheirColumns)
{
    // At 100 characters the text is longer than each column it goes into, so the cuts to 20, 50
    // and 80 all show.
    const QString sLong(100, QLatin1Char('w'));
    // No logging setting has been stored at this point: SylLogWert writes its line without it,
    // unlike SylLog.
    m_oSQX.SylLogWert(sLong, sLong, 5, sLong, sLong, QStringLiteral("neu"), QStringLiteral("m"));
    ASSERT_EQ(scalarInt(QStringLiteral("SELECT count(*) as n FROM syl_logging")), 1);
    EXPECT_EQ(scalarText(QStringLiteral("SELECT SYL_Aktion as v FROM syl_logging")), sLong.left(20));
    EXPECT_EQ(scalarText(QStringLiteral("SELECT SYL_Tabelle as v FROM syl_logging")), sLong.left(50));
    EXPECT_EQ(scalarText(QStringLiteral("SELECT SYL_Variable as v FROM syl_logging")), sLong.left(50));
    EXPECT_EQ(scalarText(QStringLiteral("SELECT SYL_Wert_Alt as v FROM syl_logging")), sLong.left(80));
    EXPECT_EQ(scalarText(QStringLiteral("SELECT SYL_Wert_Neu as v FROM syl_logging")), QStringLiteral("neu"));
    EXPECT_EQ(scalarText(QStringLiteral("SELECT SYL_Computer as v FROM syl_logging")), qz::computerName().left(50));
    EXPECT_EQ(scalarText(QStringLiteral("SELECT SYL_MacAdresse as v FROM syl_logging")), qz::macAddressText());

    // SylLog cuts the same way, so a long action does not lose the line on a strict server.
    m_oSQX.SyiSetS(QStringLiteral("DB"), QStringLiteral("LOGGING"), QStringLiteral("1"), 0);
    m_oSQX.SylLog(sLong, QString(), sLong, 0);
    EXPECT_EQ(scalarInt(QStringLiteral("SELECT count(*) as n FROM syl_logging")), 2);
}

TEST_P(AuditLogDatabase, ALostAuditLineReachesTheErrorLog)
{
    m_oSQX.SyiSetS(QStringLiteral("DB"), QStringLiteral("LOGGING"), QStringLiteral("1"), 0);
    // The settings table stays, so logging is still switched on and the writers get as far as the
    // insert, which then fails.
    m_oSQX.Execute(QStringLiteral("DROP TABLE syl_logging"));
    // Messages from the setup are dropped, so the one found next comes from SylLog.
    m_log.errors.clear();
    m_oSQX.SylLog(QStringLiteral("a"), QString(), QString(), 0);
    EXPECT_TRUE(m_log.anyContains(QStringLiteral(";TSQX.SylLog;Protokollzeile nicht geschrieben: ")));
    // The caller learns it from the error text as well.
    EXPECT_TRUE(m_oSQX.ErrorText().contains(QStringLiteral(";TSQX.SylLog;Protokollzeile nicht geschrieben: ")));
    // The log is not cleared in between; the method name inside the message keeps this failure
    // apart from the one before.
    m_oSQX.SylLogWert(QStringLiteral("a"), QString(), 0, QString(), QString(), QString(), QString());
    EXPECT_TRUE(m_log.anyContains(QStringLiteral(";TSQX.SylLogWert;Protokollzeile nicht geschrieben: ")));
    EXPECT_TRUE(m_oSQX.ErrorText().contains(QStringLiteral(";TSQX.SylLogWert;Protokollzeile nicht geschrieben: ")));
    // A lost audit line goes to the log and the error text but opens no dialog, so it does not
    // interrupt the user's work.
    EXPECT_TRUE(m_dialogs.texts.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Databases, AuditLogDatabase, testing::Values(QStringLiteral("SQLITE"), QStringLiteral("MYSQL")),
                         qz::test::DatabaseNamePrinter());

} // namespace
