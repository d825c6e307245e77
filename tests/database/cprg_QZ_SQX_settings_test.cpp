// SPDX-License-Identifier: MIT
// The settings table syi_systemini of TSQX (qz::SettingsTable): the statements it
// builds for each back-end, its dialogs, and writers at the same moment.
#include "database/cprg_QZ_SQX_settings.h"
#include "tests/database/sqx_component_fixture.h"

#include <gtest/gtest.h>

using qz::test::CrowdedSQX;
using qz::test::DialogRecorder;
using qz::test::RecordingLog;
using qz::test::now;

namespace {

// A component whose statements are recorded instead of run, to see the text
// that the services generate for a back-end that is not at hand (Oracle).
class RecordingSQX : public TSQX {
public:
    QStringList statements;
    bool rowFound = false;
    qint32 maxValue = 7;
    QString queryError;          // what every QueryOpen answers
    QStringList executeErrors;   // what the n-th Execute answers (none left: success)

    QString QueryOpen(const QString &p_sSQL) override
    {
        statements << p_sSQL;
        return queryError;
    }
    QString QueryClose() override { return QString(); }
    bool Eof() override { return !rowFound; }
    qint32 gI(const QString &) override { return 3; }
    qint32 GetMaxValue(const QString &, const QString &) override { return maxValue; }
    QString Execute(const QString &p_sSQL) override
    {
        statements << p_sSQL;
        return executeErrors.isEmpty() ? QString() : executeErrors.takeFirst();
    }
};

TEST(SettingsTableOffline, OracleSettingMemoIsWrittenByABlock)
{
    const struct {
        int memoLength;
        bool block;
        int blockChars;  // characters of the memo in the block's literal
        bool warned;
    } cases[] = {
        {3998, false, 0, false},   // literal of 4000 characters: in the statement
        {3999, true, 3999, false}, // literal of 4001 characters: block
        {32000, true, 32000, false},
        {32001, true, 32000, true},  // cut, and the error log is told
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.memoLength);
        TUserLogin oProfile;
        oProfile.m_sDbType = QStringLiteral(" Oracle ");
        RecordingLog log;
        RecordingSQX oSQX;
        oSQX.SetUserLogin(&oProfile);
        oSQX.SetAppConnection(&log);
        const QString sMemo(c.memoLength, QLatin1Char('m'));
        oSQX.SyiSetM(QStringLiteral("G"), QStringLiteral("C"), sMemo, 0);
        const QString sKey = QStringLiteral("SYI_Group='G' AND SYI_Code='C' AND (SYI_MA_ID IS NULL OR SYI_MA_ID=0)");
        ASSERT_GE(oSQX.statements.size(), 3);
        EXPECT_EQ(oSQX.statements[0], QStringLiteral("SELECT SYI_ID FROM syi_systemini WHERE ") + sKey);
        // The row goes in only where none exists, then the value is written into it.
        const QString &sInsert = oSQX.statements[1];
        EXPECT_TRUE(sInsert.startsWith(QLatin1String("INSERT INTO syi_systemini (SYI_ID,SYI_ID_Perm,SYI_Group,SYI_Code,SYI_Memo,SYI_Standkorr,SYI_KrzKorr) SELECT 8,")))
            << sInsert.left(200).toStdString();
        EXPECT_TRUE(sInsert.endsWith(QStringLiteral(" FROM DUAL WHERE NOT EXISTS (SELECT SYI_ID FROM syi_systemini WHERE ") + sKey
                                     + QLatin1Char(')')));
        const QString &sUpdate = oSQX.statements[2];
        EXPECT_TRUE(sUpdate.startsWith(QLatin1String("UPDATE syi_systemini SET SYI_KrzKorr=")));
        EXPECT_TRUE(sUpdate.endsWith(QStringLiteral(" WHERE ") + sKey));
        if (!c.block) {
            EXPECT_EQ(oSQX.statements.size(), 3);
            EXPECT_TRUE(sInsert.contains(QLatin1Char('\'') + sMemo + QLatin1Char('\'')));
            EXPECT_TRUE(sUpdate.contains(QStringLiteral(",SYI_Memo='") + sMemo + QStringLiteral("' WHERE")));
            continue;
        }
        EXPECT_TRUE(sInsert.contains(QLatin1String(",'G','C','',")));
        EXPECT_TRUE(sUpdate.contains(QLatin1String(",SYI_Memo='' WHERE")));
        ASSERT_EQ(oSQX.statements.size(), 4);
        EXPECT_EQ(oSQX.statements[3], QStringLiteral("DECLARE memo varchar2(32767):='") + QString(c.blockChars, QLatin1Char('m'))
                                          + QStringLiteral("'; BEGIN UPDATE syi_systemini SET SYI_Memo=memo WHERE ") + sKey
                                          + QStringLiteral("; END;"));
        EXPECT_EQ(log.anyContains(QStringLiteral("TSQX.SyiSetM")), c.warned);
    }
}

TEST(SettingsTableOffline, OracleSettingMemoUpdatesTheExistingRowOfItsKey)
{
    TUserLogin oProfile;
    oProfile.m_sDbType = QStringLiteral("ORACLE");
    RecordingSQX oSQX;
    oSQX.rowFound = true;
    oSQX.SetUserLogin(&oProfile);
    oSQX.SyiSetM(QStringLiteral("G"), QStringLiteral("C"), QString(5000, QLatin1Char('m')), 4);
    ASSERT_EQ(oSQX.statements.size(), 3);
    EXPECT_TRUE(oSQX.statements[0].endsWith(QLatin1String(" AND SYI_MA_ID=4")));
    EXPECT_TRUE(oSQX.statements[1].startsWith(QLatin1String("UPDATE syi_systemini SET SYI_KrzKorr=")));
    EXPECT_TRUE(oSQX.statements[1].endsWith(QLatin1String(",SYI_Memo='' WHERE SYI_Group='G' AND SYI_Code='C' AND SYI_MA_ID=4")));
    EXPECT_TRUE(oSQX.statements[2].endsWith(QLatin1String(" WHERE SYI_Group='G' AND SYI_Code='C' AND SYI_MA_ID=4; END;")));
}

// The settings writers tell the user: a failing lookup of SyiSetS as it is,
// a failing statement under its heading with each "$$" as a paragraph break;
// SyiSetM ends silently when its lookup fails.
TEST(SettingsTableOffline, SettingWriterErrorsAreShownUnderTheirHeadings)
{
    const struct {
        const char *name;
        const char *type;
        bool memo;
        int memoLength;
        const char *queryError;
        QStringList executeErrors;
        QStringList dialogs;
    } cases[] = {
        {"S: lookup fails", "SQLITE", false, 1, "APPLOG;weg", {}, {QStringLiteral("APPLOG;weg")}},
        {"M: lookup fails", "SQLITE", true, 1, "APPLOG;weg", {}, {}},
        {"S: statement fails", "SQLITE", false, 1, "", {QStringLiteral("APPLOG;a$$b")},
         {QStringLiteral("Es ist ein Fehler aufgetreten:\nAPPLOG;a\n\nb")}},
        {"M: statement fails", "SQLITE", true, 1, "", {QStringLiteral("APPLOG;x")},
         {QStringLiteral("Es ist ein Fehler aufgetreten:\nAPPLOG;x")}},
        {"M: Oracle block fails", "ORACLE", true, 5000, "", {QString(), QString(), QStringLiteral("APPLOG;ora$$-1")},
         {QStringLiteral("Fehler beim Datenbankzugriff:\nAPPLOG;ora\n\n-1")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TUserLogin oProfile;
        oProfile.m_sDbType = QString::fromUtf8(c.type);
        RecordingSQX oSQX;
        oSQX.SetUserLogin(&oProfile);
        oSQX.queryError = QString::fromUtf8(c.queryError);
        oSQX.executeErrors = c.executeErrors;
        DialogRecorder dialogs;
        const QString sWert(c.memoLength, QLatin1Char('m'));
        if (c.memo)
            oSQX.SyiSetM(QStringLiteral("G"), QStringLiteral("C"), sWert, 0);
        else
            oSQX.SyiSetS(QStringLiteral("G"), QStringLiteral("C"), sWert, 0);
        EXPECT_EQ(dialogs.texts, c.dialogs);
    }
}

TEST(SettingsTableOffline, TypedSettingWritersStoreWithoutUserNumber)
{
    TUserLogin oProfile;
    oProfile.m_sDbType = QStringLiteral("SQLITE");
    RecordingSQX oSQX;
    oSQX.SetUserLogin(&oProfile);
    oSQX.SyiSetI(QStringLiteral("DB"), QStringLiteral("LOGGING"), 1, 5);
    ASSERT_EQ(oSQX.statements.size(), 3);   // lookup, insert where missing, update
    for (const QString &sStatement : oSQX.statements) {
        EXPECT_FALSE(sStatement.contains(QLatin1String("SYI_MA_ID=5"))) << sStatement.toStdString();
        EXPECT_TRUE(sStatement.contains(QLatin1String("(SYI_MA_ID IS NULL OR SYI_MA_ID=0)"))) << sStatement.toStdString();
    }
    EXPECT_TRUE(oSQX.statements[1].startsWith(QLatin1String("INSERT INTO syi_systemini (SYI_ID,SYI_ID_Perm,SYI_Group,")));
    EXPECT_TRUE(oSQX.statements[1].contains(QLatin1String(",'DB','LOGGING','1',")));
}

// --- On the test databases ---------------------------------------------------------

class SettingsTableDatabase : public qz::test::ComponentDatabase {};

TEST_P(SettingsTableDatabase, SettingsRoundTripWithAndWithoutUserFilter)
{
    const QString G = QStringLiteral("GRP"), C = QStringLiteral("CODE");
    EXPECT_EQ(m_oSQX.SyiGetS(G, C, QStringLiteral("dflt"), 0), QStringLiteral("dflt"));
    m_oSQX.SyiSetS(G, C, QStringLiteral("all users"), 0);
    m_oSQX.SyiSetS(G, C, QStringLiteral("user 7"), 7);
    EXPECT_EQ(m_oSQX.SyiGetS(G, C, QString(), 7), QStringLiteral("user 7"));
    EXPECT_EQ(m_oSQX.SyiGetS(G, C, QStringLiteral("none"), 8), QStringLiteral("none"));
    EXPECT_EQ(scalarInt(QStringLiteral("SELECT count(*) as n FROM syi_systemini")), 2);
    EXPECT_EQ(scalarInt(QStringLiteral("SELECT count(*) as n FROM syi_systemini WHERE SYI_MA_ID=7")), 1);
    EXPECT_EQ(scalarInt(QStringLiteral("SELECT count(*) as n FROM syi_systemini WHERE SYI_MA_ID IS NULL")), 1);

    // Updating keeps one row per entry.
    m_oSQX.SyiSetS(G, C, QStringLiteral("user 7, changed"), 7);
    EXPECT_EQ(m_oSQX.SyiGetS(G, C, QString(), 7), QStringLiteral("user 7, changed"));
    EXPECT_EQ(scalarInt(QStringLiteral("SELECT count(*) as n FROM syi_systemini")), 2);
    EXPECT_EQ(scalarText(QStringLiteral("SELECT SYI_KrzKorr as v FROM syi_systemini WHERE SYI_MA_ID=7")), QStringLiteral("TST"));
    const QString sPerm = scalarText(QStringLiteral("SELECT SYI_ID_Perm as v FROM syi_systemini WHERE SYI_MA_ID=7"));
    EXPECT_EQ(sPerm.size(), 38);
    EXPECT_TRUE(sPerm.startsWith(QLatin1Char('{')) && sPerm.endsWith(QLatin1Char('}')));
    EXPECT_TRUE(m_dialogs.texts.isEmpty()) << m_dialogs.texts.join(QLatin1Char('\n')).toStdString();

    // Quotes and backslashes are stored as they are.
    const QString sAwkward = QStringLiteral("it's a \\ path \"x\"");
    m_oSQX.SyiSetS(G, QStringLiteral("AWK"), sAwkward, 0);
    EXPECT_EQ(m_oSQX.SyiGetS(G, QStringLiteral("AWK"), QString(), 0), sAwkward);
}

TEST_P(SettingsTableDatabase, TypedSettingsAndTheirDefaults)
{
    const QString G = QStringLiteral("TYP");
    EXPECT_EQ(m_oSQX.SyiGetI(G, QStringLiteral("I"), 42, 0), 42);
    m_oSQX.SyiSetI(G, QStringLiteral("I"), -17, 0);
    EXPECT_EQ(m_oSQX.SyiGetI(G, QStringLiteral("I"), 42, 0), -17);
    m_oSQX.SyiSetS(G, QStringLiteral("ABC"), QStringLiteral("abc"), 0);
    EXPECT_EQ(m_oSQX.SyiGetI(G, QStringLiteral("ABC"), 42, 0), 0);

    EXPECT_DOUBLE_EQ(m_oSQX.SyiGetR(G, QStringLiteral("R"), 2.5, 0), 2.5);
    m_oSQX.SyiSetR(G, QStringLiteral("R"), 1234.5, 0);
    EXPECT_DOUBLE_EQ(m_oSQX.SyiGetR(G, QStringLiteral("R"), 0, 0), 1234.5);
    EXPECT_DOUBLE_EQ(m_oSQX.SyiGetR(G, QStringLiteral("ABC"), 9.5, 0), 9.5);

    EXPECT_TRUE(m_oSQX.SyiGetB(G, QStringLiteral("B"), true, 0));
    EXPECT_FALSE(m_oSQX.SyiGetB(G, QStringLiteral("B"), false, 0));
    m_oSQX.SyiSetB(G, QStringLiteral("B"), true, 0);
    EXPECT_TRUE(m_oSQX.SyiGetB(G, QStringLiteral("B"), false, 0));
    m_oSQX.SyiSetB(G, QStringLiteral("B"), false, 0);
    EXPECT_FALSE(m_oSQX.SyiGetB(G, QStringLiteral("B"), true, 0));

    const TDateTime dDefault = qz::fromDateAndTime(QDate(2001, 2, 3), QTime(4, 5, 6));
    const TDateTime dStored = qz::fromDateAndTime(QDate(2012, 10, 27), QTime(14, 30, 5));
    EXPECT_DOUBLE_EQ(m_oSQX.SyiGetD(G, QStringLiteral("D"), dDefault, 0), dDefault);
    m_oSQX.SyiSetD(G, QStringLiteral("D"), dStored, 0);
    EXPECT_EQ(m_oSQX.SyiGetS(G, QStringLiteral("D"), QString(), 0), QStringLiteral("20121027143005"));
    EXPECT_NEAR(m_oSQX.SyiGetD(G, QStringLiteral("D"), 0, 0), dStored, 1.0 / 86400 / 10);
    m_oSQX.SyiSetD(G, QStringLiteral("D"), 0, 0);  // a date that is not set is stored as empty text
    EXPECT_DOUBLE_EQ(m_oSQX.SyiGetD(G, QStringLiteral("D"), dDefault, 0), dDefault);

    // The typed writers store without user number, whatever they are given.
    m_oSQX.SyiSetI(QStringLiteral("DB"), QStringLiteral("LOGGING"), 1, 5);
    EXPECT_EQ(scalarInt(QStringLiteral("SELECT count(*) as n FROM syi_systemini WHERE SYI_Code='LOGGING' AND SYI_MA_ID IS NULL")), 1);
    EXPECT_TRUE(m_dialogs.texts.isEmpty()) << m_dialogs.texts.join(QLatin1Char('\n')).toStdString();
}

TEST_P(SettingsTableDatabase, MemoSettingsHoldLongTexts)
{
    QString sMemo;
    for (int i = 0; i < 2000; ++i)
        sMemo += QStringLiteral("Zeile %1 mit 'Quote'\n").arg(i);
    EXPECT_EQ(m_oSQX.SyiGetM(QStringLiteral("M"), QStringLiteral("LONG"), QStringLiteral("dflt"), 0), QStringLiteral("dflt"));
    m_oSQX.SyiSetM(QStringLiteral("M"), QStringLiteral("LONG"), sMemo, 3);
    EXPECT_EQ(m_oSQX.SyiGetM(QStringLiteral("M"), QStringLiteral("LONG"), QString(), 3), sMemo);
    m_oSQX.SyiSetM(QStringLiteral("M"), QStringLiteral("LONG"), QStringLiteral("short"), 3);
    EXPECT_EQ(m_oSQX.SyiGetM(QStringLiteral("M"), QStringLiteral("LONG"), QString(), 3), QStringLiteral("short"));
    EXPECT_TRUE(m_dialogs.texts.isEmpty());
}

TEST_P(SettingsTableDatabase, SettingWriterShowsErrorsInADialog)
{
    m_oSQX.Execute(QStringLiteral("DROP TABLE syi_systemini"));
    m_oSQX.SyiSetS(QStringLiteral("G"), QStringLiteral("C"), QStringLiteral("v"), 0);
    ASSERT_EQ(m_dialogs.texts.size(), 1);
    EXPECT_TRUE(m_dialogs.texts[0].contains(QLatin1String("syi_systemini")));
    // The readers swallow the error and give the default.
    EXPECT_EQ(m_oSQX.SyiGetS(QStringLiteral("G"), QStringLiteral("C"), QStringLiteral("d"), 0), QStringLiteral("d"));
    EXPECT_EQ(m_dialogs.texts.size(), 1);
}

// Lets the other component insert between this one's reading of the key and
// its INSERT, as a second program writing at the same moment would.
class InterleavingSQX : public TSQX {
public:
    std::function<void()> between;
    int inserts = 0;

    QString Execute(const QString &p_sSQL) override
    {
        if (p_sSQL.startsWith(QLatin1String("INSERT")) && between) {
            ++inserts;
            auto fn = std::move(between);
            between = nullptr;
            fn();
        }
        return TSQX::Execute(p_sSQL);
    }
};

TEST_P(SettingsTableDatabase, TwoWritersAtOnceKeepBothSettings)
{
    auto oProfile = secondProfile();
    TSQX oOther;
    oOther.SetUserLogin(oProfile.get());
    InterleavingSQX oSQX;
    oSQX.SetUserLogin(m_oProfile.get());
    oSQX.SetAppConnection(&m_log);
    oSQX.between = [&] { oOther.SyiSetS(QStringLiteral("G"), QStringLiteral("OTHER"), QStringLiteral("2"), 0); };
    oSQX.SyiSetS(QStringLiteral("G"), QStringLiteral("MINE"), QStringLiteral("1"), 0);
    EXPECT_EQ(oSQX.inserts, 1);
    EXPECT_TRUE(m_dialogs.texts.isEmpty()) << m_dialogs.texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(oSQX.SyiGetS(QStringLiteral("G"), QStringLiteral("MINE"), QString(), 0), QStringLiteral("1"));
    EXPECT_EQ(oSQX.SyiGetS(QStringLiteral("G"), QStringLiteral("OTHER"), QString(), 0), QStringLiteral("2"));
    EXPECT_EQ(scalarInt(QStringLiteral("SELECT count(DISTINCT SYI_ID) as n FROM syi_systemini")), 2);
}

// Another program sets the same new entry between this one's lookup and its
// insert: the key keeps one row, holding the value written last.
TEST_P(SettingsTableDatabase, TwoWritersOfTheSameNewSettingLeaveOneRow)
{
    auto oProfile = secondProfile();
    TSQX oOther;
    oOther.SetUserLogin(oProfile.get());
    for (int iUser : {0, 7}) {
        SCOPED_TRACE(iUser);
        InterleavingSQX oSQX;
        oSQX.SetUserLogin(m_oProfile.get());
        oSQX.between = [&] { oOther.SyiSetS(QStringLiteral("G"), QStringLiteral("SAME"), QStringLiteral("other"), iUser); };
        oSQX.SyiSetS(QStringLiteral("G"), QStringLiteral("SAME"), QStringLiteral("mine"), iUser);
        EXPECT_EQ(oSQX.inserts, 1);
        EXPECT_EQ(oSQX.SyiGetS(QStringLiteral("G"), QStringLiteral("SAME"), QString(), iUser), QStringLiteral("mine"));
        const QString sUser = iUser > 0 ? QStringLiteral("=7") : QStringLiteral(" IS NULL");
        EXPECT_EQ(scalarInt(QStringLiteral("SELECT count(*) as n FROM syi_systemini WHERE SYI_Code='SAME' AND SYI_MA_ID")
                            + sUser),
                  1);
    }
    EXPECT_TRUE(m_dialogs.texts.isEmpty()) << m_dialogs.texts.join(QLatin1Char('\n')).toStdString();
}

// A write without user filter is the global entry: it leaves a user's own
// row alone, and a read without filter then gets the global value; a key that
// only a user has answers a read without filter with that row.
TEST_P(SettingsTableDatabase, GlobalSettingWriteTouchesOnlyTheGlobalRow)
{
    const QString G = QStringLiteral("G"), C = QStringLiteral("C");
    m_oSQX.SyiSetS(G, C, QStringLiteral("user 7"), 7);
    m_oSQX.SyiSetS(G, C, QStringLiteral("global"), 0);
    EXPECT_EQ(scalarInt(QStringLiteral("SELECT count(*) as n FROM syi_systemini WHERE SYI_Code='C'")), 2);
    EXPECT_EQ(m_oSQX.SyiGetS(G, C, QString(), 7), QStringLiteral("user 7"));
    EXPECT_EQ(m_oSQX.SyiGetS(G, C, QString(), 0), QStringLiteral("global"));
    m_oSQX.SyiSetS(G, C, QStringLiteral("global 2"), 0);
    EXPECT_EQ(m_oSQX.SyiGetS(G, C, QString(), 0), QStringLiteral("global 2"));
    EXPECT_EQ(m_oSQX.SyiGetS(G, C, QString(), 7), QStringLiteral("user 7"));
    EXPECT_EQ(scalarInt(QStringLiteral("SELECT count(*) as n FROM syi_systemini WHERE SYI_Code='C'")), 2);

    m_oSQX.SyiSetS(G, QStringLiteral("NUR7"), QStringLiteral("nur 7"), 7);
    EXPECT_EQ(m_oSQX.SyiGetS(G, QStringLiteral("NUR7"), QString(), 0), QStringLiteral("nur 7"));
    EXPECT_TRUE(m_dialogs.texts.isEmpty()) << m_dialogs.texts.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Databases, SettingsTableDatabase, testing::Values(QStringLiteral("SQLITE"), QStringLiteral("MYSQL")),
                         qz::test::DatabaseNamePrinter());

} // namespace
