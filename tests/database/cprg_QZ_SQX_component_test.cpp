// SPDX-License-Identifier: MIT
// TSQX, the database component: life cycle, links, forwarding, the settings
// table, the audit log, the project evaluations and the framework schema, on
// SQLite files and on the private MariaDB server.
#include "database/cprg_QZ_SQX_component.h"
#include "database/cprg_QZ_SQX_backends.h"
#include "database/cprg_QZ_SQX_schema.h"
#include "database/cprg_QZ_SQX_support.h"
#include "platform/message_dialog.h"
#include "tests/database/sqx_fixture.h"
#include "util/cmod_date.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <cmath>

#include <gtest/gtest.h>

using qz::test::DatabaseSettings;
using qz::test::CrowdedSQX;
using qz::test::RecordingLog;

namespace {

constexpr const char *kPrefix = "qzsqx";

TDateTime now()
{
    return qz::fromQDateTime(QDateTime::currentDateTime());
}

// Records the texts of the dialogs that would be shown.
struct DialogRecorder {
    QStringList texts;
    qz::ScopedMessageHandler handler{[this](const qz::MessageRequest &r) {
        texts << r.text;
        return qz::defaultAnswer(r.buttons);
    }};
};

// --- Without a database --------------------------------------------------------------

TEST(TSQXOffline, WithoutProfileEveryOperationReportsIt)
{
    RecordingLog log;
    TSQX oSQX;
    oSQX.SetAppConnection(&log);
    const QString sInit = oSQX.Init();
    EXPECT_TRUE(sInit.startsWith(QLatin1String("APPLOG;")));
    EXPECT_TRUE(sInit.endsWith(QLatin1String(";cprg_QZ_SQX;;Userlogin nicht definiert.;"))) << sInit.toStdString();
    EXPECT_EQ(oSQX.ErrorText(), sInit);
    EXPECT_EQ(oSQX.SQY(), nullptr);
    EXPECT_TRUE(oSQX.Execute(QStringLiteral("SELECT 1")).endsWith(QLatin1String("Userlogin nicht definiert.;")));
    EXPECT_TRUE(oSQX.DbType().isEmpty());
    EXPECT_EQ(oSQX.DbTypeCode(), 0);
    oSQX.SetDbServer(QStringLiteral("x"));  // nothing to write to
    EXPECT_TRUE(oSQX.DbServer().isEmpty());
    EXPECT_FALSE(log.errors.isEmpty());
}

TEST(TSQXOffline, CheckUserLoginClearsTheErrorOnceAProfileIsLinked)
{
    TSQX oSQX;
    EXPECT_EQ(oSQX.CheckUserLogin(), QStringLiteral("Userlogin nicht definiert."));
    EXPECT_EQ(oSQX.ErrorText(), QStringLiteral("Userlogin nicht definiert."));
    TUserLogin oProfile;
    oSQX.SetUserLogin(&oProfile);
    EXPECT_TRUE(oSQX.CheckUserLogin().isEmpty());
    EXPECT_TRUE(oSQX.ErrorText().isEmpty());
}

TEST(TSQXOffline, TypeNamesWithoutBackEndAreRefused)
{
    const struct {
        const char *type;
        const char *message;
    } cases[] = {
        {"PostgreSQL", ";TSQX.Init;Unbekannter Datenbanktyp;"},
        {"", ";TSQX.Init;Unbekannter Datenbanktyp;"},
        {"POSTGRE", ";TSQX.Init;Datenbanktyp wird nicht unterstützt: POSTGRE;"},
        {" db2 ", ";TSQX.Init;Datenbanktyp wird nicht unterstützt: DB2;"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        TUserLogin oProfile;
        oProfile.m_sDbType = QString::fromUtf8(c.type);
        TSQX oSQX;
        oSQX.SetUserLogin(&oProfile);
        const QString sError = oSQX.Init();
        EXPECT_TRUE(sError.endsWith(QString::fromUtf8(c.message))) << sError.toStdString();
        EXPECT_EQ(oSQX.SQY(), nullptr);
        EXPECT_FALSE(oSQX.TryConnection());
    }
}

// The profile's TLS settings reach the MySQL back-end: one it cannot follow
// stops the connect with its reason.
TEST(TSQXOffline, ProfileTlsSettingsReachTheMySqlBackEnd)
{
    TUserLogin oProfile;
    oProfile.m_sDbType = QStringLiteral("MYSQL");
    oProfile.m_sDbServer = QStringLiteral("127.0.0.1");
    oProfile.m_iDbPort = 1;
    oProfile.m_sDbTls = QStringLiteral(" verify ");
    oProfile.m_sDbTlsCa = QStringLiteral("/nonexistent/buero-ca.pem");
    TSQX oSQX;
    oSQX.SetUserLogin(&oProfile);
    const QString sError = oSQX.Init();
    EXPECT_TRUE(sError.contains(QStringLiteral("Die CA-Datei „/nonexistent/buero-ca.pem“ (DBTLSCA im Benutzerprofil) "
                                               "lässt sich nicht lesen.")))
        << sError.toStdString();
}

TEST(TSQXOffline, TypeCodeIsMatchedTrimmedAndUpperCased)
{
    TUserLogin oProfile;
    TSQX oSQX;
    oSQX.SetUserLogin(&oProfile);
    oSQX.SetDbType(QStringLiteral(" oracle "));
    EXPECT_EQ(oProfile.m_sDbType, QStringLiteral(" oracle "));
    EXPECT_EQ(oSQX.DbTypeCode(), qz::DbTypeOracle);
    oSQX.SetDbType(QStringLiteral("sqlite"));
    EXPECT_EQ(oSQX.DbTypeCode(), qz::DbTypeSqlite);
}

TEST(TSQXOffline, ProfileAndApplicationLinksClearWhenTheyGoAway)
{
    TSQX oSQX;
    auto oProfile = std::make_unique<TUserLogin>();
    auto oLog = std::make_unique<RecordingLog>();
    oSQX.SetUserLogin(oProfile.get());
    oSQX.SetAppConnection(oLog.get());
    oProfile.reset();
    oLog.reset();
    EXPECT_EQ(oSQX.UserLogin(), nullptr);
    EXPECT_EQ(oSQX.App(), nullptr);
    EXPECT_TRUE(oSQX.Init().endsWith(QLatin1String("Userlogin nicht definiert.;")));
}

TEST(TSQXOffline, LinksReturnTheErrorOfAFailedInit)
{
    TSQX oSQX;
    const QString sExpected = QStringLiteral("Userlogin nicht definiert.;");
    EXPECT_TRUE(oSQX.ConnectionLink(nullptr).endsWith(sExpected));
    EXPECT_TRUE(oSQX.ConnectionUnLink().endsWith(sExpected));
    EXPECT_TRUE(oSQX.QueryLink(nullptr).endsWith(sExpected));
    EXPECT_TRUE(oSQX.QueryUnLink().endsWith(sExpected));
}

TEST(TSQXOffline, CursorStateAfterAFailedInitEndsALoop)
{
    TSQX oSQX;
    EXPECT_TRUE(oSQX.Eof());
    EXPECT_TRUE(oSQX.Bof());
    EXPECT_TRUE(oSQX.Empty());
    EXPECT_FALSE(oSQX.Connected());
    EXPECT_EQ(oSQX.RecordCount(), 0);
    EXPECT_EQ(oSQX.DataSet(), nullptr);
    EXPECT_TRUE(oSQX.tS().isEmpty());
    EXPECT_TRUE(oSQX.fUpper().isEmpty());
    EXPECT_EQ(oSQX.fCreateTableEnd(), QStringLiteral(")"));
}

TEST(TSQXOffline, FieldReadersBeforeInitGiveNeutralValues)
{
    TUserLogin oProfile;
    oProfile.m_sDbType = QStringLiteral("SQLITE");
    TSQX oSQX;
    oSQX.SetUserLogin(&oProfile);
    EXPECT_TRUE(oSQX.gS(QStringLiteral("X")).isEmpty());
    EXPECT_TRUE(oSQX.ErrorText().endsWith(QLatin1String(";TSQX.gS;Pointer nicht gesetzt.;")));
    EXPECT_EQ(oSQX.gI(QStringLiteral("X")), 0);
    EXPECT_FALSE(oSQX.gB(QStringLiteral("X")));
    EXPECT_EQ(oSQX.gD(QStringLiteral("X")), 0.0);
    oSQX.sS(QStringLiteral("X"), QStringLiteral("y"));  // nothing to write to, no crash
    EXPECT_FALSE(oSQX.FieldExists(QStringLiteral("X")));
}

TEST(TSQXOffline, LiteralsBeforeInitFollowTheProfilesBackEnd)
{
    TUserLogin oProfile;
    TSQX oSQX;
    oSQX.SetUserLogin(&oProfile);
    const QString sValue = QStringLiteral("a\\b'c");
    const struct {
        const char *type;
        QString expected;
    } cases[] = {
        {"MYSQL", TSQY_MYSQL::ClassvS(sValue)},
        {" oracle ", TSQY_OracleUDAC::ClassvS(sValue)},
        {"SQLITE", TSQY_SQLITE::ClassvS(sValue)},
        {"unknown", TSQY::ClassvS(sValue)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        oProfile.m_sDbType = QString::fromUtf8(c.type);
        EXPECT_EQ(oSQX.vS(sValue), c.expected);
        EXPECT_EQ(oSQX.vX(QStringLiteral("abcdef"), 3), oSQX.vS(QStringLiteral("abc")));
        EXPECT_EQ(oSQX.vX(QStringLiteral("abc"), 0), oSQX.vS(QString()));
        EXPECT_EQ(oSQX.vI(-42), QStringLiteral("-42"));
    }
    EXPECT_EQ(oSQX.SQY(), nullptr);  // no back-end was needed
}

TEST(TSQXOffline, MemoUpdateVariableOnOracleLeavesLongMemosToTheBlock)
{
    const QString s3999(3999, QLatin1Char('x'));
    const QString s4000(4000, QLatin1Char('x'));
    const struct {
        const char *type;
        const QString &memo;
        bool fragment;
    } cases[] = {
        {"ORACLE", s4000, false},
        {"ORACLE", s3999, true},
        {" oracle ", s4000, false},  // the type code decides, as in Init
        {"MYSQL", s4000, true},
        {"SQLITE", s4000, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.memo.size()));
        TUserLogin oProfile;
        oProfile.m_sDbType = QString::fromUtf8(c.type);
        TSQX oSQX;
        oSQX.SetUserLogin(&oProfile);
        const QString sResult = oSQX.fMemoUpdateVariable(QStringLiteral("X_MEMO"), c.memo);
        if (c.fragment)
            EXPECT_EQ(sResult, QStringLiteral(",X_MEMO=") + oSQX.vS(c.memo));
        else
            EXPECT_TRUE(sResult.isEmpty());
    }
}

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

TEST(TSQXOffline, OracleSettingMemoIsWrittenByABlock)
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

TEST(TSQXOffline, OracleSettingMemoUpdatesTheExistingRowOfItsKey)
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
TEST(TSQXOffline, SettingWriterErrorsAreShownUnderTheirHeadings)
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

TEST(TSQXOffline, TypedSettingWritersStoreWithoutUserNumber)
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

TEST(TSQXOffline, OracleMemoStatementBeyondItsLimitIsReported)
{
    // Needs an Oracle back-end object; its connection fails without a server,
    // but the statement builder works without one.
    TUserLogin oProfile;
    oProfile.m_sDbType = QStringLiteral("ORACLE");
    RecordingLog log;
    TSQX oSQX;
    oSQX.SetUserLogin(&oProfile);
    oSQX.SetAppConnection(&log);
    oSQX.Init();
    ASSERT_NE(oSQX.SQY(), nullptr);
    log.errors.clear();
    const QString sShort = oSQX.fMemoUpdateStatement(QStringLiteral("M"), QString(64000, QLatin1Char('a')),
                                                     QStringLiteral("T"), QStringLiteral("ID"), 1);
    EXPECT_FALSE(sShort.isEmpty());
    EXPECT_FALSE(log.anyContains(QStringLiteral("TSQX.fMemoUpdateStatement")));
    oSQX.fMemoUpdateStatement(QStringLiteral("M"), QString(64001, QLatin1Char('a')), QStringLiteral("T"),
                              QStringLiteral("ID"), 1);
    EXPECT_TRUE(log.anyContains(QStringLiteral("TSQX.fMemoUpdateStatement")));
}

TEST(TSQXOffline, OracleDirectConnectionJoinsServerPortAndSid)
{
    TUserLogin oProfile;
    oProfile.m_sDbType = QStringLiteral(" oracle ");
    oProfile.m_sDbServer = QStringLiteral("dbhost");
    oProfile.m_iDbPort = 1521;
    oProfile.m_sDbSID = QStringLiteral("ORCL");
    oProfile.m_bDbDirekt = true;
    TSQX oSQX;
    oSQX.SetUserLogin(&oProfile);
    oSQX.Init();  // no Oracle here: the connection fails, the back-end exists
    ASSERT_NE(oSQX.SQY(), nullptr);
    EXPECT_EQ(oSQX.SQY()->DbServer(), QStringLiteral("dbhost:1521:ORCL"));
    EXPECT_EQ(oSQX.SQY()->DbPort(), 1521);
    EXPECT_EQ(oProfile.m_sDbServer, QStringLiteral("dbhost"));
}

TEST(TSQXOffline, WhereInConditionIsBracketed)
{
    // An Oracle list split into groups: without the brackets a surrounding
    // AND binds to the first group only.
    class SplittingSQX : public TSQX {
    public:
        QString fWhereIn(const QString &sFilter, int, const QString &sVar) override
        {
            return sFilter == QLatin1String("1,2,3") ? QStringLiteral("1,2) OR ") + sVar + QStringLiteral(" IN (3") : sFilter;
        }
    } oSQX;
    EXPECT_EQ(qz::whereInCondition(oSQX, QStringLiteral("X"), QStringLiteral("1,2,3"), 2),
              QStringLiteral("(X IN (1,2) OR X IN (3))"));
    EXPECT_EQ(qz::whereInCondition(oSQX, QStringLiteral("X"), QStringLiteral("4"), 2), QStringLiteral("(X IN (4))"));
}

// --- On the test databases -----------------------------------------------------------

class TSQXDatabase : public testing::TestWithParam<QString> {
protected:
    void SetUp() override
    {
        std::optional<DatabaseSettings> s = qz::test::sqxSettings(GetParam(), kPrefix);
        if (!s)
            GTEST_SKIP() << qz::test::skipReason(GetParam());
        m_settings = *s;
        m_oProfile = qz::test::makeProfile(m_settings);
        m_oSQX.SetUserLogin(m_oProfile.get());
        m_oSQX.SetAppConnection(&m_log);
        dropTables(m_oSQX);
        ASSERT_EQ(qz::createFrameworkTables(m_oSQX, {QStringLiteral("Kosten")}), QString());
    }

    void TearDown() override
    {
        if (m_oProfile)
            dropTables(m_oSQX);
    }

    static void TearDownTestSuite() { qz::test::dropMysqlDatabase(kPrefix); }

    static void dropTables(TSQX &oSQX)
    {
        for (const char *table : {"LIX_Listen", "syi_systemini", "syl_logging", "PRW_Projektbewertungen"})
            oSQX.Execute(QStringLiteral("DROP TABLE IF EXISTS ") + QLatin1String(table));
    }

    qint32 scalarInt(const QString &sSQL)
    {
        EXPECT_EQ(m_oSQX.QueryOpen(sSQL), QString()) << sSQL.toStdString();
        const qint32 i = m_oSQX.gI(QStringLiteral("n"));
        m_oSQX.QueryClose();
        return i;
    }

    QString scalarText(const QString &sSQL)
    {
        EXPECT_EQ(m_oSQX.QueryOpen(sSQL), QString()) << sSQL.toStdString();
        const QString s = m_oSQX.gS(QStringLiteral("v"));
        m_oSQX.QueryClose();
        return s;
    }

    std::unique_ptr<TUserLogin> secondProfile() { return qz::test::makeProfile(m_settings); }

    DatabaseSettings m_settings;
    std::unique_ptr<TUserLogin> m_oProfile;
    RecordingLog m_log;
    TSQX m_oSQX;
    DialogRecorder m_dialogs;
};

TEST_P(TSQXDatabase, InitCreatesOneBackEndUntilFini)
{
    EXPECT_EQ(m_oSQX.Init(), QString());
    QPointer<TSQY> oFirst = m_oSQX.SQY();
    ASSERT_FALSE(oFirst.isNull());
    EXPECT_TRUE(m_oSQX.Connected());
    EXPECT_EQ(m_oSQX.Init(), QString());
    EXPECT_EQ(m_oSQX.SQY(), oFirst.data());
    EXPECT_EQ(m_oSQX.Fini(), QString());
    EXPECT_TRUE(oFirst.isNull());
    EXPECT_EQ(m_oSQX.SQY(), nullptr);
    EXPECT_EQ(m_oSQX.Init(), QString());
    EXPECT_NE(m_oSQX.SQY(), nullptr);
    EXPECT_TRUE(m_log.debugs.contains(QStringLiteral("SQX.Fini")));
    EXPECT_TRUE(m_log.debugs.contains(QStringLiteral("Start INIT")));
}

TEST_P(TSQXDatabase, ProfileChangesTakeEffectAfterFini)
{
    ASSERT_EQ(m_oSQX.Init(), QString());
    m_oSQX.SetDbType(QStringLiteral("PostgreSQL"));
    EXPECT_EQ(m_oSQX.Execute(QStringLiteral("DELETE FROM syl_logging")), QString());  // the back-end keeps its settings
    m_oSQX.Fini();
    EXPECT_TRUE(m_oSQX.Execute(QStringLiteral("DELETE FROM syl_logging")).endsWith(QLatin1String("Unbekannter Datenbanktyp;")));
    m_oSQX.SetDbType(m_settings.dbType);
}

TEST_P(TSQXDatabase, SettingsRoundTripWithAndWithoutUserFilter)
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

// A login name longer than the correction columns (Linux allows 32
// characters) is cut to their 20 in every service that writes it.
TEST_P(TSQXDatabase, LongUserNameIsCutToTheCorrectionColumns)
{
    const QString sLong = QStringLiteral("sehr.langer.anmeldename.mit.32zc");
    m_oProfile->SetUserNameForDbFix(sLong);
    m_oSQX.SyiSetS(QStringLiteral("G"), QStringLiteral("C"), QStringLiteral("neu"), 0);
    m_oSQX.SyiSetS(QStringLiteral("G"), QStringLiteral("C"), QStringLiteral("geändert"), 0);
    EXPECT_EQ(scalarText(QStringLiteral("SELECT SYI_KrzKorr as v FROM syi_systemini WHERE SYI_Code='C'")), sLong.left(20));
    EXPECT_EQ(m_oSQX.SyiGetS(QStringLiteral("G"), QStringLiteral("C"), QString(), 0), QStringLiteral("geändert"));
    ASSERT_EQ(m_oSQX.Execute(QStringLiteral("INSERT INTO PRW_Projektbewertungen (PRW_ID,PRW_IstAktuell) VALUES (1,1)")), QString());
    EXPECT_EQ(m_oSQX.PrwSetInaktuell(1, QStringLiteral("Kosten")), QString());
    EXPECT_EQ(scalarText(QStringLiteral("SELECT PRW_Kosten_KrzKorr as v FROM PRW_Projektbewertungen")), sLong.left(20));
    m_oSQX.SylLogWert(QStringLiteral("a"), QString(), 0, QString(), QString(), QString(), QString());
    EXPECT_EQ(scalarText(QStringLiteral("SELECT SYL_KrzKorr as v FROM syl_logging")), sLong.left(20));
    EXPECT_TRUE(m_dialogs.texts.isEmpty()) << m_dialogs.texts.join(QLatin1Char('\n')).toStdString();
}

TEST_P(TSQXDatabase, TypedSettingsAndTheirDefaults)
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

TEST_P(TSQXDatabase, MemoSettingsHoldLongTexts)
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

TEST_P(TSQXDatabase, SettingWriterShowsErrorsInADialog)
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

TEST_P(TSQXDatabase, TwoWritersAtOnceKeepBothSettings)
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
TEST_P(TSQXDatabase, TwoWritersOfTheSameNewSettingLeaveOneRow)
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
TEST_P(TSQXDatabase, GlobalSettingWriteTouchesOnlyTheGlobalRow)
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


// An UPDATE of a row that another workstation deleted stores nothing: that is
// an error, not a success.
TEST_P(TSQXDatabase, UpdateOfADeletedRowIsAnError)
{
    ASSERT_EQ(m_oSQX.Execute(QStringLiteral("INSERT INTO PRW_Projektbewertungen (PRW_ID,PRW_IstAktuell) VALUES (1,1)")), QString());
    bool bMissing = true;
    EXPECT_EQ(m_oSQX.executeRowUpdate(QStringLiteral("UPDATE PRW_Projektbewertungen SET PRW_IstAktuell=1 WHERE PRW_ID=1"),
                                      QStringLiteral("PRW_Projektbewertungen"), QStringLiteral("PRW_ID"), 1, &bMissing),
              QString());
    EXPECT_FALSE(bMissing);   // unchanged values are still a row that exists
    const QString sError =
        m_oSQX.executeRowUpdate(QStringLiteral("UPDATE PRW_Projektbewertungen SET PRW_IstAktuell=0 WHERE PRW_ID=2"),
                                QStringLiteral("PRW_Projektbewertungen"), QStringLiteral("PRW_ID"), 2, &bMissing);
    EXPECT_TRUE(bMissing);
    EXPECT_TRUE(sError.startsWith(QLatin1String("APPLOG;"))) << sError.toStdString();
    EXPECT_TRUE(sError.contains(QLatin1String("Der Datensatz Nr. 2 in PRW_Projektbewertungen existiert nicht mehr")));
    EXPECT_EQ(m_oSQX.ErrorText(), sError);
    EXPECT_FALSE(m_oSQX.executeRowUpdate(QStringLiteral("UPDATE PRW_Fehlt SET X=1 WHERE PRW_ID=1"),
                                         QStringLiteral("PRW_Fehlt"), QStringLiteral("PRW_ID"), 1, &bMissing)
                     .isEmpty());
    EXPECT_FALSE(bMissing);
}

// A deletion and its audit line land together: the row goes with one line
// "DELETE" naming it; when the line cannot be written the row stays; a row
// that is gone already deletes and logs nothing.
TEST_P(TSQXDatabase, DeleteRowWritesItsAuditLineOrKeepsTheRow)
{
    m_oSQX.SyiSetS(QStringLiteral("DB"), QStringLiteral("LOGGING"), QStringLiteral("1"), 0);
    for (int i = 1; i <= 2; ++i)
        ASSERT_EQ(m_oSQX.Execute(QStringLiteral("INSERT INTO PRW_Projektbewertungen (PRW_ID,PRW_IstAktuell) VALUES (%1,1)")
                                     .arg(i)),
                  QString());
    const QString sTable = QStringLiteral("PRW_Projektbewertungen");
    const QString sRows = QStringLiteral("SELECT count(*) as n FROM PRW_Projektbewertungen");
    const QString sLines = QStringLiteral("SELECT count(*) as n FROM syl_logging");
    bool bMissing = true;
    EXPECT_EQ(m_oSQX.deleteRow(sTable, QStringLiteral("PRW_ID"), 1, QStringLiteral("Projekt 1"), &bMissing), QString());
    EXPECT_FALSE(bMissing);
    EXPECT_EQ(scalarInt(sRows), 1);
    EXPECT_EQ(scalarInt(QStringLiteral("SELECT count(*) as n FROM syl_logging WHERE SYL_Aktion='DELETE'"
                                       " AND SYL_Tabelle='PRW_Projektbewertungen' AND SYL_Record_ID=1"
                                       " AND SYL_Memo='Projekt 1'")),
              1);

    const QString sGone = m_oSQX.deleteRow(sTable, QStringLiteral("PRW_ID"), 1, QString(), &bMissing);
    EXPECT_TRUE(bMissing);
    EXPECT_TRUE(sGone.contains(QLatin1String("Der Datensatz Nr. 1 in PRW_Projektbewertungen existiert nicht mehr")))
        << sGone.toStdString();
    EXPECT_EQ(scalarInt(sLines), 1) << "nothing logged for it";

    ASSERT_EQ(m_oSQX.Execute(QStringLiteral("DROP TABLE syl_logging")), QString());
    const QString sError = m_oSQX.deleteRow(sTable, QStringLiteral("PRW_ID"), 2, QString(), &bMissing);
    EXPECT_FALSE(bMissing);
    EXPECT_TRUE(sError.contains(QLatin1String("Protokollzeile nicht geschrieben"))) << sError.toStdString();
    EXPECT_EQ(m_oSQX.ErrorText(), sError);
    EXPECT_EQ(scalarInt(sRows), 1) << "the row stays with its line";
    EXPECT_TRUE(m_dialogs.texts.isEmpty());
}

// Other programs take the new key before one, and before ten, of this
// one's inserts: every line goes in with a key of its own, and the clashes
// that were tried again are no errors in the log, only debug entries.
TEST_P(TSQXDatabase, AuditWritersAtOnceKeepEveryLine)
{
    m_oSQX.SyiSetS(QStringLiteral("DB"), QStringLiteral("LOGGING"), QStringLiteral("1"), 0);
    auto oProfile = secondProfile();
    TSQX oOther;
    oOther.SetUserLogin(oProfile.get());
    for (int iCrowded : {1, 10}) {
        for (bool bWert : {false, true}) {
            SCOPED_TRACE(bWert ? "SylLogWert" : "SylLog");
            SCOPED_TRACE(iCrowded);
            CrowdedSQX oSQX;
            oSQX.SetUserLogin(m_oProfile.get());
            RecordingLog log;
            oSQX.SetAppConnection(&log);
            oSQX.iCrowded = iCrowded;
            oSQX.before = [&] {
                oOther.SylLogWert(QStringLiteral("other"), QStringLiteral("T"), 1, QString(), QString(), QString(), QString());
            };
            const qint32 iBefore = scalarInt(QStringLiteral("SELECT count(*) as n FROM syl_logging"));
            const QString sAktion = QStringLiteral("mine %1 %2").arg(iCrowded).arg(bWert);
            if (bWert)
                oSQX.SylLogWert(sAktion, QStringLiteral("T"), 2, QString(), QString(), QString(), QString());
            else
                oSQX.SylLog(sAktion, QString(), QStringLiteral("T"), 2);
            EXPECT_EQ(oSQX.inserts, iCrowded + 1);
            EXPECT_EQ(oSQX.ErrorText(), QString());
            EXPECT_EQ(scalarInt(QStringLiteral("SELECT count(*) as n FROM syl_logging")), iBefore + iCrowded + 1);
            EXPECT_EQ(scalarInt(QStringLiteral("SELECT count(*) as n FROM syl_logging WHERE SYL_Aktion='") + sAktion
                                + QLatin1Char('\'')),
                      1);
            EXPECT_TRUE(log.errors.isEmpty()) << log.errors.join(QLatin1Char('\n')).toStdString();
            int iClashes = 0;
            for (const QString &sDebug : std::as_const(log.debugs))
                iClashes += qz::isDuplicateKeyError(sDebug) ? 1 : 0;
            EXPECT_GE(iClashes, iCrowded);
        }
    }
}

TEST_P(TSQXDatabase, AuditLogFollowsTheLoggingSetting)
{
    const QString sCount = QStringLiteral("SELECT count(*) as n FROM syl_logging");
    m_oSQX.SylLog(QStringLiteral("Anlegen"), QStringLiteral("memo"), QStringLiteral("PER"), 12);
    EXPECT_EQ(scalarInt(sCount), 0);  // setting missing
    m_oSQX.SyiSetS(QStringLiteral("DB"), QStringLiteral("LOGGING"), QStringLiteral("0"), 0);
    m_oSQX.SylLog(QStringLiteral("Anlegen"), QStringLiteral("memo"), QStringLiteral("PER"), 12);
    EXPECT_EQ(scalarInt(sCount), 0);
    m_oSQX.SyiSetS(QStringLiteral("DB"), QStringLiteral("LOGGING"), QStringLiteral("1"), 0);
    m_oSQX.SylLog(QStringLiteral("Anlegen"), QStringLiteral("memo"), QStringLiteral("PER"), 12);
    m_oSQX.SylLog(QStringLiteral("  "), QString(), QString(), 0);
    ASSERT_EQ(scalarInt(sCount), 2);
    EXPECT_EQ(scalarText(QStringLiteral("SELECT SYL_Aktion as v FROM syl_logging WHERE SYL_ID=1")), QStringLiteral("Anlegen"));
    EXPECT_EQ(scalarText(QStringLiteral("SELECT SYL_Tabelle as v FROM syl_logging WHERE SYL_ID=1")), QStringLiteral("PER"));
    EXPECT_EQ(scalarInt(QStringLiteral("SELECT SYL_Record_ID as n FROM syl_logging WHERE SYL_ID=1")), 12);
    EXPECT_EQ(scalarText(QStringLiteral("SELECT SYL_Memo as v FROM syl_logging WHERE SYL_ID=1")), QStringLiteral("memo"));
    EXPECT_EQ(scalarText(QStringLiteral("SELECT SYL_KrzKorr as v FROM syl_logging WHERE SYL_ID=1")), QStringLiteral("TST"));
    EXPECT_EQ(scalarText(QStringLiteral("SELECT SYL_ClientVersion as v FROM syl_logging WHERE SYL_ID=1")),
              QStringLiteral(QZ_PROJECT_VERSION));
    EXPECT_EQ(scalarText(QStringLiteral("SELECT SYL_Aktion as v FROM syl_logging WHERE SYL_ID=2")), QString());
    EXPECT_EQ(scalarText(QStringLiteral("SELECT SYL_Tabelle as v FROM syl_logging WHERE SYL_ID=2")), QString());
}

TEST_P(TSQXDatabase, AuditValuesAreCutToTheirColumns)
{
    const QString sLong(100, QLatin1Char('w'));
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

TEST_P(TSQXDatabase, ALostAuditLineReachesTheErrorLog)
{
    m_oSQX.SyiSetS(QStringLiteral("DB"), QStringLiteral("LOGGING"), QStringLiteral("1"), 0);
    m_oSQX.Execute(QStringLiteral("DROP TABLE syl_logging"));
    m_log.errors.clear();
    m_oSQX.SylLog(QStringLiteral("a"), QString(), QString(), 0);
    EXPECT_TRUE(m_log.anyContains(QStringLiteral(";TSQX.SylLog;Protokollzeile nicht geschrieben: ")));
    // The caller learns it from the error text as well.
    EXPECT_TRUE(m_oSQX.ErrorText().contains(QStringLiteral(";TSQX.SylLog;Protokollzeile nicht geschrieben: ")));
    m_oSQX.SylLogWert(QStringLiteral("a"), QString(), 0, QString(), QString(), QString(), QString());
    EXPECT_TRUE(m_log.anyContains(QStringLiteral(";TSQX.SylLogWert;Protokollzeile nicht geschrieben: ")));
    EXPECT_TRUE(m_oSQX.ErrorText().contains(QStringLiteral(";TSQX.SylLogWert;Protokollzeile nicht geschrieben: ")));
    EXPECT_TRUE(m_dialogs.texts.isEmpty());
}

// Runs every statement as TSQX does and keeps its text.
class StatementCountingSQX : public TSQX {
public:
    QString Execute(const QString &p_sSQL) override
    {
        statements << p_sSQL;
        return TSQX::Execute(p_sSQL);
    }
    int count(const char *prefix) const
    {
        int n = 0;
        for (const QString &s : statements)
            n += s.startsWith(QLatin1String(prefix)) ? 1 : 0;
        return n;
    }
    QStringList statements;
};

// Another program keeps the rows locked (an open transaction): the setting
// writer and the audit writer each try a few times, each try waiting the
// server's lock timeout, and then report the failure, instead of trying
// again for as long as kWriteAttempts such waits take (hours by MySQL's
// default of 50 s).
TEST_P(TSQXDatabase, ALockThatIsNotLetGoEndsInAnError)
{
    m_oSQX.SyiSetS(QStringLiteral("DB"), QStringLiteral("LOGGING"), QStringLiteral("1"), 0);
    m_oSQX.SyiSetS(QStringLiteral("G"), QStringLiteral("LOCKED"), QStringLiteral("alt"), 0);
    const bool bMySql = GetParam() == QLatin1String("MYSQL");
    StatementCountingSQX oWriter;
    oWriter.SetUserLogin(m_oProfile.get());
    ASSERT_EQ(oWriter.Init(), QString());
    // The writer waits about half a second for a lock (MySQL: one second, its least).
    ASSERT_EQ(oWriter.Execute(bMySql ? QStringLiteral("SET SESSION innodb_lock_wait_timeout=1")
                                     : QStringLiteral("PRAGMA busy_timeout=600")),
              QString());
    auto oProfile = secondProfile();
    TSQX oHolder;
    oHolder.SetUserLogin(oProfile.get());
    ASSERT_EQ(oHolder.Init(), QString());
    ASSERT_TRUE(oHolder.beginTransaction());
    ASSERT_EQ(oHolder.Execute(QStringLiteral("UPDATE syi_systemini SET SYI_Value='gesperrt' WHERE SYI_Code='LOCKED'")),
              QString());
    if (bMySql) {   // also the gap behind the last audit line, where the next one goes
        ASSERT_EQ(oHolder.QueryOpen(QStringLiteral("SELECT SYL_ID FROM syl_logging FOR UPDATE")), QString());
        oHolder.QueryClose();
    }
    oWriter.statements.clear();

    oWriter.SyiSetS(QStringLiteral("G"), QStringLiteral("LOCKED"), QStringLiteral("neu"), 0);
    EXPECT_EQ(oWriter.count("UPDATE syi_systemini"), qz::kLockTimeoutAttempts);
    ASSERT_EQ(m_dialogs.texts.size(), 1);
    EXPECT_TRUE(m_dialogs.texts.at(0).startsWith(QLatin1String("Es ist ein Fehler aufgetreten:")))
        << m_dialogs.texts.at(0).toStdString();

    oWriter.SylLog(QStringLiteral("a"), QString(), QString(), 0);
    EXPECT_EQ(oWriter.count("INSERT INTO syl_logging"), qz::kLockTimeoutAttempts);
    EXPECT_TRUE(oWriter.ErrorText().contains(QStringLiteral(";TSQX.SylLog;Protokollzeile nicht geschrieben: ")))
        << oWriter.ErrorText().toStdString();

    EXPECT_EQ(oHolder.rollbackTransaction(), QString());
    oWriter.SyiSetS(QStringLiteral("G"), QStringLiteral("LOCKED"), QStringLiteral("neu"), 0);
    EXPECT_EQ(m_oSQX.SyiGetS(QStringLiteral("G"), QStringLiteral("LOCKED"), QString(), 0), QStringLiteral("neu"));
}

TEST_P(TSQXDatabase, ProjectEvaluationAgeCountsWholeDays)
{
    const double rToday = std::trunc(now());
    const struct {
        const char *name;
        bool flag;
        double stichtag;
        int limit;
        bool expected;
    } cases[] = {
        {"ten days ago, limit 10", true, rToday - 10 + 0.999, 10, true},
        {"ten days ago early, limit 10", true, rToday - 10 + 0.0001, 10, true},
        {"ten days ago, limit 9", true, rToday - 10 + 0.999, 9, false},
        {"ten days ago, no limit", true, rToday - 10, 0, true},
        {"eleven days ago late, limit 10", true, rToday - 11 + 0.9999, 10, false},
        {"today, limit 1", true, rToday + 0.5, 1, true},
        {"flag off", false, rToday, 10, false},
    };
    int iId = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ++iId;
        ASSERT_EQ(m_oSQX.Execute(QStringLiteral("INSERT INTO PRW_Projektbewertungen (PRW_ID,PRW_IstAktuell,PRW_Datum_Stichtag) VALUES (")
                                 + m_oSQX.vI(iId) + QLatin1Char(',') + m_oSQX.vB(c.flag) + QLatin1Char(',')
                                 + m_oSQX.vD(c.stichtag) + QLatin1Char(')')),
                  QString());
        EXPECT_EQ(m_oSQX.PrwIstAktuell(iId, c.limit), c.expected);
    }
    EXPECT_FALSE(m_oSQX.PrwIstAktuell(999, 0));  // no such evaluation

    EXPECT_EQ(m_oSQX.PrwSetInaktuell(1, QStringLiteral("Kosten")), QString());
    EXPECT_FALSE(m_oSQX.PrwIstAktuell(1, 0));
    EXPECT_EQ(scalarText(QStringLiteral("SELECT PRW_Kosten_KrzKorr as v FROM PRW_Projektbewertungen WHERE PRW_ID=1")),
              QStringLiteral("TST"));
    EXPECT_TRUE(m_oSQX.PrwIstAktuell(2, 10));
    EXPECT_FALSE(m_oSQX.PrwSetInaktuell(2, QStringLiteral("Kosten=1,PRW_IstAktuell")).isEmpty());
    EXPECT_TRUE(m_oSQX.PrwIstAktuell(2, 10));
    EXPECT_FALSE(m_oSQX.PrwSetInaktuell(2, QStringLiteral("Unbekannt")).isEmpty());
}

TEST_P(TSQXDatabase, MaxValueIsZeroForEmptyAndMissingTables)
{
    EXPECT_EQ(m_oSQX.GetMaxValue(QStringLiteral("syl_logging"), QStringLiteral("SYL_ID")), 0);
    EXPECT_EQ(m_oSQX.GetMaxValue(QStringLiteral("no_such_table_qzsqx"), QStringLiteral("X")), 0);
    EXPECT_FALSE(m_oSQX.ErrorText().isEmpty());
    m_oSQX.SylLogWert(QStringLiteral("a"), QString(), 0, QString(), QString(), QString(), QString());
    m_oSQX.SylLogWert(QStringLiteral("b"), QString(), 0, QString(), QString(), QString(), QString());
    EXPECT_EQ(m_oSQX.GetMaxValue(QStringLiteral("syl_logging"), QStringLiteral("SYL_ID")), 2);
}

TEST_P(TSQXDatabase, FieldExistsLooksAtTheCurrentRecordsFields)
{
    m_oSQX.SyiSetS(QStringLiteral("G"), QStringLiteral("C"), QStringLiteral("v"), 0);
    ASSERT_EQ(m_oSQX.QueryOpen(QStringLiteral("SELECT SYI_ID, SYI_Value FROM syi_systemini")), QString());
    EXPECT_TRUE(m_oSQX.FieldExists(QStringLiteral("SYI_ID")));
    EXPECT_TRUE(m_oSQX.FieldExists(QStringLiteral("syi_value")));
    EXPECT_FALSE(m_oSQX.FieldExists(QStringLiteral("SYI_Memo")));
    EXPECT_FALSE(m_oSQX.FieldExists(QStringLiteral("NO_SUCH_FIELD")));
    m_oSQX.QueryClose();
    EXPECT_FALSE(m_oSQX.FieldExists(QStringLiteral("SYI_ID")));
}

TEST_P(TSQXDatabase, WhereInWithAnEmptyFilterMatchesNothing)
{
    EXPECT_EQ(m_oSQX.fWhereIn(QString(), 1000, QStringLiteral("X_ID")), QStringLiteral("0"));
    m_oSQX.SyiSetS(QStringLiteral("G"), QStringLiteral("C"), QStringLiteral("v"), 0);
    const QString sCondition = qz::whereInCondition(m_oSQX, QStringLiteral("SYI_ID"), QString(), 1000);
    EXPECT_EQ(scalarInt(QStringLiteral("SELECT count(*) as n FROM syi_systemini WHERE SYI_Group='G' AND ") + sCondition), 0);
    EXPECT_EQ(scalarInt(QStringLiteral("SELECT count(*) as n FROM syi_systemini WHERE SYI_Group='G' AND ")
                        + qz::whereInCondition(m_oSQX, QStringLiteral("SYI_ID"), QStringLiteral("1,2"), 1000)),
              1);
}

TEST_P(TSQXDatabase, BracketedSplitListKeepsTheSurroundingAnd)
{
    // The text an Oracle list split into groups gives, run on this database.
    for (int i = 1; i <= 3; ++i) {
        m_oSQX.SyiSetS(QStringLiteral("A"), QString::number(i), QString(), 0);
        m_oSQX.SyiSetS(QStringLiteral("B"), QString::number(i), QString(), 0);
    }
    const QString sSplit = QStringLiteral("SYI_ID IN (1,2) OR SYI_ID IN (3)");
    const QString sBase = QStringLiteral("SELECT count(*) as n FROM syi_systemini WHERE SYI_Group='B' AND ");
    // Keys 1..6 alternate between the groups A and B: of 1, 2 and 3 only 2 is in B.
    EXPECT_EQ(scalarInt(sBase + sSplit), 2);  // unbracketed: key 3 of group A slips in
    EXPECT_EQ(scalarInt(sBase + QLatin1Char('(') + sSplit + QLatin1Char(')')), 1);
}

TEST_P(TSQXDatabase, CloneCopiesTheConnectionSettings)
{
    m_oSQX.SyiSetS(QStringLiteral("G"), QStringLiteral("C"), QStringLiteral("cloned"), 0);
    m_oProfile->m_sDataDir = QStringLiteral("/data");
    m_oProfile->m_sDbSID = QStringLiteral("SID");
    TUserLogin oEmpty;
    TSQX oClone;
    oClone.SetUserLogin(&oEmpty);
    oClone.CloneSQX(&m_oSQX);
    EXPECT_EQ(oEmpty.m_sDbType, m_oProfile->m_sDbType);
    EXPECT_EQ(oEmpty.m_sDbServer, m_oProfile->m_sDbServer);
    EXPECT_EQ(oEmpty.m_sDbDatabase, m_oProfile->m_sDbDatabase);
    EXPECT_EQ(oEmpty.m_sDbDatabaseFile, m_oProfile->m_sDbDatabaseFile);
    EXPECT_EQ(oEmpty.m_sUser, m_oProfile->m_sUser);
    EXPECT_EQ(oEmpty.m_sPassword, m_oProfile->m_sPassword);
    EXPECT_EQ(oEmpty.m_sDataDir, QStringLiteral("/data"));
    EXPECT_EQ(oEmpty.m_iDbPort, m_oProfile->m_iDbPort);
    EXPECT_EQ(oEmpty.m_sDbSID, QStringLiteral("SID"));
    EXPECT_EQ(oClone.SyiGetS(QStringLiteral("G"), QStringLiteral("C"), QString(), 0), QStringLiteral("cloned"));

    TSQX oNoProfile;
    oNoProfile.CloneSQX(&m_oSQX);  // nothing to copy into
    EXPECT_TRUE(oNoProfile.ErrorText().endsWith(QLatin1String("Userlogin nicht definiert.;")));
}

TEST_P(TSQXDatabase, TryConnectionAlwaysTriesAFreshConnection)
{
    EXPECT_TRUE(m_oSQX.TryConnection());
    EXPECT_EQ(m_oSQX.SQY(), nullptr);
    EXPECT_TRUE(m_oSQX.ErrorText().isEmpty());

    // A bad profile: the back-end exists after Init although its connection failed.
    const QString sGood = m_oProfile->m_sDbDatabase;
    const QString sGoodPassword = m_oProfile->m_sPassword;
    if (GetParam() == QLatin1String("SQLITE"))
        m_oProfile->m_sDbDatabase = m_oProfile->m_sDbDatabaseFile = QStringLiteral("/nonexistent-qzsqx-dir/x.sqlite");
    else
        m_oProfile->m_sPassword = QStringLiteral("wrong-pw-qzsqx");
    EXPECT_FALSE(m_oSQX.Init().isEmpty());
    EXPECT_NE(m_oSQX.SQY(), nullptr);
    EXPECT_FALSE(m_oSQX.TryConnection());
    EXPECT_FALSE(m_oSQX.ErrorText().isEmpty());
    EXPECT_EQ(m_oSQX.SQY(), nullptr);

    // Back to the good settings, with the failed back-end still there.
    EXPECT_FALSE(m_oSQX.Init().isEmpty());
    m_oProfile->m_sDbDatabase = m_oProfile->m_sDbDatabaseFile = sGood;
    m_oProfile->m_sPassword = sGoodPassword;
    EXPECT_TRUE(m_oSQX.TryConnection()) << m_oSQX.ErrorText().toStdString();
}

TEST_P(TSQXDatabase, ThePasswordNeverAppearsInLogsOrErrors)
{
    if (m_settings.password.isEmpty()) {
        // SQLite needs no password; give the profile one all the same.
        m_oProfile->m_sPassword = QStringLiteral("geheim-qzsqx-1");
    }
    m_oSQX.Fini();
    const QString sPassword = m_oProfile->m_sPassword;
    EXPECT_EQ(m_oSQX.Init(), QString());
    // A statement holding the password, and an error that quotes it.
    m_oSQX.Execute(QStringLiteral("SELECT '") + sPassword + QStringLiteral("' FROM no_such_table_qzsqx"));
    EXPECT_FALSE(m_oSQX.ErrorText().isEmpty());
    EXPECT_FALSE(m_oSQX.ErrorText().contains(sPassword));
    m_oSQX.QueryOpen(QStringLiteral("SELECT x FROM qzsqx_") + sPassword);
    EXPECT_FALSE(m_oSQX.ErrorText().contains(sPassword));
    m_oSQX.Fini();

    // A wrong password is not echoed either.
    m_oProfile->m_sPassword = QStringLiteral("wrong-") + sPassword;
    m_oSQX.TryConnection();
    EXPECT_FALSE(m_oSQX.ErrorText().contains(m_oProfile->m_sPassword));
    for (const QString &sLine : m_log.all()) {
        EXPECT_FALSE(sLine.contains(sPassword)) << sLine.toStdString();
    }
    EXPECT_FALSE(m_log.debugs.isEmpty());
    m_oProfile->m_sPassword = m_settings.password;
}

TEST_P(TSQXDatabase, SchemaCreatesOnlyWhatIsMissing)
{
    QStringList created;
    EXPECT_EQ(qz::createFrameworkTables(m_oSQX, {}, &created), QString());
    EXPECT_TRUE(created.isEmpty());
    m_oSQX.Execute(QStringLiteral("DROP TABLE syl_logging"));
    EXPECT_EQ(qz::createFrameworkTables(m_oSQX, {}, &created), QString());
    EXPECT_EQ(created, QStringList{QStringLiteral("syl_logging")});
    EXPECT_FALSE(qz::createFrameworkTables(m_oSQX, {QStringLiteral("x;DROP")}).isEmpty());
}

TEST(TSQXSchema, AnEmptySqliteFileGetsTheFrameworkTables)
{
    qz::test::DatabaseSettings s = *qz::test::settings(QStringLiteral("SQLITE"));
    ASSERT_FALSE(QFileInfo::exists(s.database));
    auto oProfile = qz::test::makeProfile(s);
    TSQX oSQX;
    oSQX.SetUserLogin(oProfile.get());
    QStringList created;
    ASSERT_EQ(qz::createFrameworkTables(oSQX, {QStringLiteral("Kosten"), QStringLiteral("Termine")}, &created), QString());
    EXPECT_EQ(created, (QStringList{QStringLiteral("LIX_Listen"), QStringLiteral("syi_systemini"),
                                    QStringLiteral("syl_logging"), QStringLiteral("PRW_Projektbewertungen")}));
    EXPECT_TRUE(QFileInfo::exists(s.database));
    ASSERT_EQ(oSQX.QueryOpen(QStringLiteral("SELECT * FROM PRW_Projektbewertungen")), QString());
    for (const char *field : {"PRW_ID", "PRW_IstAktuell", "PRW_Datum_Stichtag", "PRW_Kosten_Standkorr", "PRW_Kosten_KrzKorr",
                              "PRW_Termine_Standkorr", "PRW_Termine_KrzKorr"})
        EXPECT_TRUE(oSQX.FieldExists(QLatin1String(field))) << field;
    oSQX.QueryClose();
}

INSTANTIATE_TEST_SUITE_P(Databases, TSQXDatabase, testing::Values(QStringLiteral("SQLITE"), QStringLiteral("MYSQL")),
                         qz::test::DatabaseNamePrinter());

} // namespace
