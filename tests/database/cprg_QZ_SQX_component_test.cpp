// SPDX-License-Identifier: MIT
// TSQX, the database component: life cycle, links, forwarding, the writes of
// single rows, the retry of writes that wait for a lock, and the framework
// schema, on SQLite files and on the private MariaDB server.  The settings
// table, the audit log and the project evaluations have test files of their own.
#include "database/cprg_QZ_SQX_component.h"
#include "database/cprg_QZ_SQX_backends.h"
#include "database/cprg_QZ_SQX_schema.h"
#include "database/cprg_QZ_SQX_write_retry.h"
#include "platform/message_dialog.h"
#include "tests/database/sqx_component_fixture.h"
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
using qz::test::DialogRecorder;
using qz::test::now;

namespace {

// --- Without a database --------------------------------------------------------------

TEST(TSQXOffline, WithoutProfileEveryOperationReportsIt)
{
    RecordingLog log;
    TSQX oSQX;
    oSQX.SetAppConnection(&log);
    const QString sInit = oSQX.Init();
    // Only the two ends of the message are compared; the part between them is left open.
    EXPECT_TRUE(sInit.startsWith(QLatin1String("APPLOG;")));
    EXPECT_TRUE(sInit.endsWith(QLatin1String(";cprg_QZ_SQX;;Userlogin nicht definiert.;"))) << sInit.toStdString();
    EXPECT_EQ(oSQX.ErrorText(), sInit);
    // Without a profile no back-end object is made at all. That differs from a failed connection,
    // after which the object exists.
    EXPECT_EQ(oSQX.SQY(), nullptr);
    // Execute brings up the back-end itself, so it returns the same error without a call of Init
    // before it.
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
    // CheckUserLogin gives the bare sentence, without the APPLOG frame that Init puts around it.
    EXPECT_EQ(oSQX.CheckUserLogin(), QStringLiteral("Userlogin nicht definiert."));
    EXPECT_EQ(oSQX.ErrorText(), QStringLiteral("Userlogin nicht definiert."));
    TUserLogin oProfile;
    oSQX.SetUserLogin(&oProfile);
    EXPECT_TRUE(oSQX.CheckUserLogin().isEmpty());
    // The successful check also empties the error text; otherwise the message of the first call
    // would still look like a current error.
    EXPECT_TRUE(oSQX.ErrorText().isEmpty());
}

TEST(TSQXOffline, TypeNamesWithoutBackEndAreRefused)
{
    // Two kinds of refusal: a name that matches no known type is unknown, while a known type
    // without a back-end is reported as not supported, with its name trimmed and in upper case, so
    // " db2 " appears as DB2. The whole name must match: PostgreSQL is not taken for POSTGRE.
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
        // The type is refused before a back-end object is made, so nothing is left over that a
        // later call could use.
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
    // Normally nothing listens on port 1. If the TLS settings were ignored, the connect would fail
    // with a different text and the check for the CA file message would notice it.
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
    // The profile keeps the text as it was given, blanks included; trimming and upper-casing
    // happen only when the code is looked up.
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
    // Both objects are destroyed while still linked. The component must notice this by itself, or
    // UserLogin() and App() would return pointers to freed memory.
    oProfile.reset();
    oLog.reset();
    EXPECT_EQ(oSQX.UserLogin(), nullptr);
    EXPECT_EQ(oSQX.App(), nullptr);
    // With the link cleared, Init treats the component as one that never had a profile.
    EXPECT_TRUE(oSQX.Init().endsWith(QLatin1String("Userlogin nicht definiert.;")));
}

TEST(TSQXOffline, LinksReturnTheErrorOfAFailedInit)
{
    TSQX oSQX;
    const QString sExpected = QStringLiteral("Userlogin nicht definiert.;");
    // Each of the four calls needs the back-end first, so the error of Init comes back whatever
    // the argument is; the nullptr plays no part here.
    EXPECT_TRUE(oSQX.ConnectionLink(nullptr).endsWith(sExpected));
    EXPECT_TRUE(oSQX.ConnectionUnLink().endsWith(sExpected));
    EXPECT_TRUE(oSQX.QueryLink(nullptr).endsWith(sExpected));
    EXPECT_TRUE(oSQX.QueryUnLink().endsWith(sExpected));
}

TEST(TSQXOffline, CursorStateAfterAFailedInitEndsALoop)
{
    TSQX oSQX;
    // Eof is true without a back-end, so a loop such as "while (!Eof())" ends at once instead of
    // running forever.
    EXPECT_TRUE(oSQX.Eof());
    EXPECT_TRUE(oSQX.Bof());
    EXPECT_TRUE(oSQX.Empty());
    EXPECT_FALSE(oSQX.Connected());
    EXPECT_EQ(oSQX.RecordCount(), 0);
    EXPECT_EQ(oSQX.DataSet(), nullptr);
    EXPECT_TRUE(oSQX.tS().isEmpty());
    EXPECT_TRUE(oSQX.fUpper().isEmpty());
    // Most text builders give an empty string here, but this one still gives the bracket that
    // closes a CREATE TABLE.
    EXPECT_EQ(oSQX.fCreateTableEnd(), QStringLiteral(")"));
}

TEST(TSQXOffline, FieldReadersBeforeInitGiveNeutralValues)
{
    TUserLogin oProfile;
    oProfile.m_sDbType = QStringLiteral("SQLITE");
    TSQX oSQX;
    oSQX.SetUserLogin(&oProfile);
    // The profile names a usable type, but the field readers do not start Init as Execute does.
    // They set the error text and return the neutral value of their type.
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
    // The value holds a backslash and a quote because databases differ over them: MySQL by default
    // reads the backslash as an escape character, while standard SQL only doubles the quote.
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
        // The same component is used for all types. As long as no back-end exists, the type is
        // taken from the profile at each call, so a change shows at once.
        oProfile.m_sDbType = QString::fromUtf8(c.type);
        EXPECT_EQ(oSQX.vS(sValue), c.expected);
        // vX cuts first and quotes afterwards: "abcdef" with length 3 gives the literal of "abc".
        // Length 0 gives the empty text and does not mean unlimited.
        EXPECT_EQ(oSQX.vX(QStringLiteral("abcdef"), 3), oSQX.vS(QStringLiteral("abc")));
        EXPECT_EQ(oSQX.vX(QStringLiteral("abc"), 0), oSQX.vS(QString()));
        EXPECT_EQ(oSQX.vI(-42), QStringLiteral("-42"));
    }
    EXPECT_EQ(oSQX.SQY(), nullptr);  // no back-end was needed
}

TEST(TSQXOffline, MemoUpdateVariableOnOracleLeavesLongMemosToTheBlock)
{
    // The two lengths lie on either side of the limit: on Oracle 3999 characters still go into the
    // UPDATE itself, from 4000 on the fragment stays empty. The other databases take both lengths
    // directly.
    const QString s3999(3999, QLatin1Char('x'));
    const QString s4000(4000, QLatin1Char('x'));
    const struct {
        const char *type;
        // A reference to one of the two strings above, which outlive the table, so the long texts
        // are not copied for each case.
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
        // A fragment starts with a comma, so it can be appended to a SET list that already has an
        // entry; an empty one leaves the statement valid.
        if (c.fragment)
            EXPECT_EQ(sResult, QStringLiteral(",X_MEMO=") + oSQX.vS(c.memo));
        else
            EXPECT_TRUE(sResult.isEmpty());
    }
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
    // The failed connection has already written errors; they are dropped so that the checks see
    // only what the statement builder reports.
    log.errors.clear();
    // 64000 characters is the longest memo that passes without a message; the second call, with
    // one character more, must be reported.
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
    // The direct connection is what makes the back-end join its server name from three profile
    // fields: dbhost, 1521 and ORCL become dbhost:1521:ORCL.
    oProfile.m_bDbDirekt = true;
    TSQX oSQX;
    oSQX.SetUserLogin(&oProfile);
    oSQX.Init();  // no Oracle here: the connection fails, the back-end exists
    ASSERT_NE(oSQX.SQY(), nullptr);
    EXPECT_EQ(oSQX.SQY()->DbServer(), QStringLiteral("dbhost:1521:ORCL"));
    EXPECT_EQ(oSQX.SQY()->DbPort(), 1521);
    // The joined name lives in the back-end only. Were it written back to the profile, the next
    // Init would join port and SID to it a second time.
    EXPECT_EQ(oProfile.m_sDbServer, QStringLiteral("dbhost"));
}

TEST(TSQXOffline, WhereInConditionIsBracketed)
{
    // An Oracle list split into groups: without the brackets a surrounding
    // AND binds to the first group only.
    class SplittingSQX : public TSQX {
    public:
        // Stands in for the Oracle split with groups of two: for "1,2,3" it returns "1,2) OR X IN
        // (3". whereInCondition puts "(X IN (" before it and "))" after it, which gives two
        // complete groups inside one outer bracket.
        QString fWhereIn(const QString &sFilter, int, const QString &sVar) override
        {
            return sFilter == QLatin1String("1,2,3") ? QStringLiteral("1,2) OR ") + sVar + QStringLiteral(" IN (3") : sFilter;
        }
    } oSQX;
    EXPECT_EQ(qz::whereInCondition(oSQX, QStringLiteral("X"), QStringLiteral("1,2,3"), 2),
              QStringLiteral("(X IN (1,2) OR X IN (3))"));
    // A list that needs no split gets the outer bracket too, so callers can join the condition
    // with AND in either case.
    EXPECT_EQ(qz::whereInCondition(oSQX, QStringLiteral("X"), QStringLiteral("4"), 2), QStringLiteral("(X IN (4))"));
}

// --- On the test databases -----------------------------------------------------------

class TSQXDatabase : public qz::test::ComponentDatabase {};

TEST_P(TSQXDatabase, InitCreatesOneBackEndUntilFini)
{
    EXPECT_EQ(m_oSQX.Init(), QString());
    // QPointer turns null when its object is deleted, so the check after Fini proves that the
    // back-end was destroyed and not merely unlinked.
    QPointer<TSQY> oFirst = m_oSQX.SQY();
    ASSERT_FALSE(oFirst.isNull());
    EXPECT_TRUE(m_oSQX.Connected());
    EXPECT_EQ(m_oSQX.Init(), QString());
    // A second Init keeps the existing back-end; a new one would drop the open connection together
    // with any transaction on it.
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
    // Execute runs Init again after Fini, and only now is the changed type read from the profile
    // and refused.
    EXPECT_TRUE(m_oSQX.Execute(QStringLiteral("DELETE FROM syl_logging")).endsWith(QLatin1String("Unbekannter Datenbanktyp;")));
    m_oSQX.SetDbType(m_settings.dbType);
}

// A login name longer than the correction columns (Linux allows 32
// characters) is cut to their 20 in every service that writes it.
TEST_P(TSQXDatabase, LongUserNameIsCutToTheCorrectionColumns)
{
    // The name has 32 characters; the first 20, "sehr.langer.anmelden", are what the columns must
    // hold.
    const QString sLong = QStringLiteral("sehr.langer.anmeldename.mit.32zc");
    m_oProfile->SetUserNameForDbFix(sLong);
    // The first call inserts the row and the second updates it, so both ways of writing a setting
    // meet the long name.
    m_oSQX.SyiSetS(QStringLiteral("G"), QStringLiteral("C"), QStringLiteral("neu"), 0);
    m_oSQX.SyiSetS(QStringLiteral("G"), QStringLiteral("C"), QStringLiteral("geändert"), 0);
    EXPECT_EQ(scalarText(QStringLiteral("SELECT SYI_KrzKorr as v FROM syi_systemini WHERE SYI_Code='C'")), sLong.left(20));
    EXPECT_EQ(m_oSQX.SyiGetS(QStringLiteral("G"), QStringLiteral("C"), QString(), 0), QStringLiteral("geändert"));
    ASSERT_EQ(m_oSQX.Execute(QStringLiteral("INSERT INTO PRW_Projektbewertungen (PRW_ID,PRW_IstAktuell) VALUES (1,1)")), QString());
    EXPECT_EQ(m_oSQX.PrwSetInaktuell(1, QStringLiteral("Kosten")), QString());
    EXPECT_EQ(scalarText(QStringLiteral("SELECT PRW_Kosten_KrzKorr as v FROM PRW_Projektbewertungen")), sLong.left(20));
    m_oSQX.SylLogWert(QStringLiteral("a"), QString(), 0, QString(), QString(), QString(), QString());
    EXPECT_EQ(scalarText(QStringLiteral("SELECT SYL_KrzKorr as v FROM syl_logging")), sLong.left(20));
    // SyiSetS shows its failures in a dialog, so an empty list means that neither write was
    // refused because of the long name.
    EXPECT_TRUE(m_dialogs.texts.isEmpty()) << m_dialogs.texts.join(QLatin1Char('\n')).toStdString();
}


// An UPDATE of a row that another workstation deleted stores nothing: that is
// an error, not a success.
TEST_P(TSQXDatabase, UpdateOfADeletedRowIsAnError)
{
    ASSERT_EQ(m_oSQX.Execute(QStringLiteral("INSERT INTO PRW_Projektbewertungen (PRW_ID,PRW_IstAktuell) VALUES (1,1)")), QString());
    // Starts as true so that the successful update has to set it to false; an untouched flag would
    // fail the check.
    bool bMissing = true;
    // The statement sets the value that is already there. MySQL can report zero changed rows for
    // that, so a count of zero alone must not be read as a missing row.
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
    // The statement itself fails here because its table does not exist. The error is returned but
    // the flag stays false, so callers can tell a deleted row from other failures.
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
    // Logging is switched on, so that each deletion has an audit line to write.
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
    // The descriptive text handed to deleteRow ends up in the memo of the audit line, next to the
    // table name and the key of the deleted row.
    EXPECT_EQ(scalarInt(QStringLiteral("SELECT count(*) as n FROM syl_logging WHERE SYL_Aktion='DELETE'"
                                       " AND SYL_Tabelle='PRW_Projektbewertungen' AND SYL_Record_ID=1"
                                       " AND SYL_Memo='Projekt 1'")),
              1);

    // The same key a second time: the row is gone, which sets the flag and returns an error, and
    // the number of audit lines stays at 1.
    const QString sGone = m_oSQX.deleteRow(sTable, QStringLiteral("PRW_ID"), 1, QString(), &bMissing);
    EXPECT_TRUE(bMissing);
    EXPECT_TRUE(sGone.contains(QLatin1String("Der Datensatz Nr. 1 in PRW_Projektbewertungen existiert nicht mehr")))
        << sGone.toStdString();
    EXPECT_EQ(scalarInt(sLines), 1) << "nothing logged for it";

    ASSERT_EQ(m_oSQX.Execute(QStringLiteral("DROP TABLE syl_logging")), QString());
    // Without the log table the audit line fails, and the deletion must not remain without it. Row
    // 1 went earlier, so a count of 1 means that row 2 is still there.
    const QString sError = m_oSQX.deleteRow(sTable, QStringLiteral("PRW_ID"), 2, QString(), &bMissing);
    EXPECT_FALSE(bMissing);
    EXPECT_TRUE(sError.contains(QLatin1String("Protokollzeile nicht geschrieben"))) << sError.toStdString();
    EXPECT_EQ(m_oSQX.ErrorText(), sError);
    EXPECT_EQ(scalarInt(sRows), 1) << "the row stays with its line";
    EXPECT_TRUE(m_dialogs.texts.isEmpty());
}

// Runs every statement as TSQX does and keeps its text.
class StatementCountingSQX : public TSQX {
public:
    // The text is kept before the statement runs, so failed tries are counted as well. This works
    // because Execute is virtual and the writers send their statements through it.
    QString Execute(const QString &p_sSQL) override
    {
        statements << p_sSQL;
        return TSQX::Execute(p_sSQL);
    }
    // The comparison is case-sensitive and starts at the first character, so the prefix must be
    // spelled exactly as the writers build their SQL.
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
    // The lock has to be held by a second connection, since a connection is not blocked by its own
    // locks.
    auto oProfile = secondProfile();
    TSQX oHolder;
    oHolder.SetUserLogin(oProfile.get());
    ASSERT_EQ(oHolder.Init(), QString());
    ASSERT_TRUE(oHolder.beginTransaction());
    // The open transaction keeps the lock until the rollback below: in MySQL on the row, in SQLite
    // on the whole database file against other writers.
    ASSERT_EQ(oHolder.Execute(QStringLiteral("UPDATE syi_systemini SET SYI_Value='gesperrt' WHERE SYI_Code='LOCKED'")),
              QString());
    // SQLite needs no such step, as its write lock already covers the log table.
    if (bMySql) {   // also the gap behind the last audit line, where the next one goes
        ASSERT_EQ(oHolder.QueryOpen(QStringLiteral("SELECT SYL_ID FROM syl_logging FOR UPDATE")), QString());
        // Closing the query does not release the locks; they last until the transaction ends.
        oHolder.QueryClose();
    }
    // Forgets the statements of the setup, so the counts below hold only the tries of the two
    // writers.
    oWriter.statements.clear();

    oWriter.SyiSetS(QStringLiteral("G"), QStringLiteral("LOCKED"), QStringLiteral("neu"), 0);
    EXPECT_EQ(oWriter.count("UPDATE syi_systemini"), qz::kLockTimeoutAttempts);
    // One dialog for the whole call, not one for each try. The setting writer reports in this way,
    // while the audit writer below uses the error text.
    ASSERT_EQ(m_dialogs.texts.size(), 1);
    EXPECT_TRUE(m_dialogs.texts.at(0).startsWith(QLatin1String("Es ist ein Fehler aufgetreten:")))
        << m_dialogs.texts.at(0).toStdString();

    oWriter.SylLog(QStringLiteral("a"), QString(), QString(), 0);
    EXPECT_EQ(oWriter.count("INSERT INTO syl_logging"), qz::kLockTimeoutAttempts);
    EXPECT_TRUE(oWriter.ErrorText().contains(QStringLiteral(";TSQX.SylLog;Protokollzeile nicht geschrieben: ")))
        << oWriter.ErrorText().toStdString();

    // The rollback also discards the value "gesperrt". The same call now succeeds on the writer
    // that failed before, so the timeouts have left it usable, and the value is read back through
    // another component.
    EXPECT_EQ(oHolder.rollbackTransaction(), QString());
    oWriter.SyiSetS(QStringLiteral("G"), QStringLiteral("LOCKED"), QStringLiteral("neu"), 0);
    EXPECT_EQ(m_oSQX.SyiGetS(QStringLiteral("G"), QStringLiteral("LOCKED"), QString(), 0), QStringLiteral("neu"));
}

TEST_P(TSQXDatabase, MaxValueIsZeroForEmptyAndMissingTables)
{
    EXPECT_EQ(m_oSQX.GetMaxValue(QStringLiteral("syl_logging"), QStringLiteral("SYL_ID")), 0);
    // A missing table gives 0 just like an empty one; only the error text tells the two apart.
    EXPECT_EQ(m_oSQX.GetMaxValue(QStringLiteral("no_such_table_qzsqx"), QStringLiteral("X")), 0);
    EXPECT_FALSE(m_oSQX.ErrorText().isEmpty());
    m_oSQX.SylLogWert(QStringLiteral("a"), QString(), 0, QString(), QString(), QString(), QString());
    m_oSQX.SylLogWert(QStringLiteral("b"), QString(), 0, QString(), QString(), QString(), QString());
    // The first line in an empty table gets key 1 and the next one key 2, so the highest value is
    // 2.
    EXPECT_EQ(m_oSQX.GetMaxValue(QStringLiteral("syl_logging"), QStringLiteral("SYL_ID")), 2);
}

TEST_P(TSQXDatabase, FieldExistsLooksAtTheCurrentRecordsFields)
{
    m_oSQX.SyiSetS(QStringLiteral("G"), QStringLiteral("C"), QStringLiteral("v"), 0);
    ASSERT_EQ(m_oSQX.QueryOpen(QStringLiteral("SELECT SYI_ID, SYI_Value FROM syi_systemini")), QString());
    EXPECT_TRUE(m_oSQX.FieldExists(QStringLiteral("SYI_ID")));
    // Field names are compared without regard to case.
    EXPECT_TRUE(m_oSQX.FieldExists(QStringLiteral("syi_value")));
    // Only the columns of the open query count: SYI_Memo is not in the SELECT list and is
    // therefore reported as missing.
    EXPECT_FALSE(m_oSQX.FieldExists(QStringLiteral("SYI_Memo")));
    EXPECT_FALSE(m_oSQX.FieldExists(QStringLiteral("NO_SUCH_FIELD")));
    m_oSQX.QueryClose();
    EXPECT_FALSE(m_oSQX.FieldExists(QStringLiteral("SYI_ID")));
}

TEST_P(TSQXDatabase, WhereInWithAnEmptyFilterMatchesNothing)
{
    // An empty list would give "IN ()", which MySQL rejects as a syntax error. The 0 keeps the
    // statement valid and matches nothing, as the keys start at 1.
    EXPECT_EQ(m_oSQX.fWhereIn(QString(), 1000, QStringLiteral("X_ID")), QStringLiteral("0"));
    m_oSQX.SyiSetS(QStringLiteral("G"), QStringLiteral("C"), QStringLiteral("v"), 0);
    const QString sCondition = qz::whereInCondition(m_oSQX, QStringLiteral("SYI_ID"), QString(), 1000);
    EXPECT_EQ(scalarInt(QStringLiteral("SELECT count(*) as n FROM syi_systemini WHERE SYI_Group='G' AND ") + sCondition), 0);
    // The counter-check: the same row is found once its key is in the list, so the zero before
    // came from the filter and not from missing data.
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
    // SQL binds AND before OR. Put behind sBase without brackets, this reads as "(group B and key
    // 1 or 2) or key 3" and finds the keys 2 and 3.
    const QString sSplit = QStringLiteral("SYI_ID IN (1,2) OR SYI_ID IN (3)");
    const QString sBase = QStringLiteral("SELECT count(*) as n FROM syi_systemini WHERE SYI_Group='B' AND ");
    // Keys 1..6 alternate between the groups A and B: of 1, 2 and 3 only 2 is in B.
    EXPECT_EQ(scalarInt(sBase + sSplit), 2);  // unbracketed: key 3 of group A slips in
    EXPECT_EQ(scalarInt(sBase + QLatin1Char('(') + sSplit + QLatin1Char(')')), 1);
}

TEST_P(TSQXDatabase, CloneCopiesTheConnectionSettings)
{
    m_oSQX.SyiSetS(QStringLiteral("G"), QStringLiteral("C"), QStringLiteral("cloned"), 0);
    // These two fields get values that an empty profile does not have, so the comparison fails if
    // the copy leaves them out.
    m_oProfile->m_sDataDir = QStringLiteral("/data");
    m_oProfile->m_sDbSID = QStringLiteral("SID");
    TUserLogin oEmpty;
    TSQX oClone;
    oClone.SetUserLogin(&oEmpty);
    // The settings are copied into the clone's own profile, so the two components share neither
    // profile nor connection.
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
    // Reading the row shows that the copied settings are enough for the clone to reach the same
    // database over its own connection.
    EXPECT_EQ(oClone.SyiGetS(QStringLiteral("G"), QStringLiteral("C"), QString(), 0), QStringLiteral("cloned"));

    TSQX oNoProfile;
    oNoProfile.CloneSQX(&m_oSQX);  // nothing to copy into
    EXPECT_TRUE(oNoProfile.ErrorText().endsWith(QLatin1String("Userlogin nicht definiert.;")));
}

TEST_P(TSQXDatabase, TryConnectionAlwaysTriesAFreshConnection)
{
    EXPECT_TRUE(m_oSQX.TryConnection());
    // TryConnection leaves no back-end behind, whether it succeeds or fails; its result is the
    // return value and the error text.
    EXPECT_EQ(m_oSQX.SQY(), nullptr);
    EXPECT_TRUE(m_oSQX.ErrorText().isEmpty());

    // A bad profile: the back-end exists after Init although its connection failed.
    const QString sGood = m_oProfile->m_sDbDatabase;
    const QString sGoodPassword = m_oProfile->m_sPassword;
    // Each database is made to fail in its own way: SQLite cannot create a file in a directory
    // that does not exist, and the MySQL server refuses the wrong password.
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
    // The failed back-end was set up with the bad settings and would fail again. Success here
    // requires that TryConnection builds a new one from the present profile.
    EXPECT_TRUE(m_oSQX.TryConnection()) << m_oSQX.ErrorText().toStdString();
}

TEST_P(TSQXDatabase, ThePasswordNeverAppearsInLogsOrErrors)
{
    if (m_settings.password.isEmpty()) {
        // SQLite needs no password; give the profile one all the same.
        m_oProfile->m_sPassword = QStringLiteral("geheim-qzsqx-1");
    }
    // A back-end keeps the settings it was created with, so the old one must go before the
    // password set above can take effect.
    m_oSQX.Fini();
    const QString sPassword = m_oProfile->m_sPassword;
    EXPECT_EQ(m_oSQX.Init(), QString());
    // A statement holding the password, and an error that quotes it.
    m_oSQX.Execute(QStringLiteral("SELECT '") + sPassword + QStringLiteral("' FROM no_such_table_qzsqx"));
    EXPECT_FALSE(m_oSQX.ErrorText().isEmpty());
    EXPECT_FALSE(m_oSQX.ErrorText().contains(sPassword));
    // Here the password is part of a table name, so the database's own message about the missing
    // table would quote it.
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
    // Makes sure that something was logged at all; with an empty log the loop above would pass
    // without proving anything.
    EXPECT_FALSE(m_log.debugs.isEmpty());
    m_oProfile->m_sPassword = m_settings.password;
}

TEST_P(TSQXDatabase, SchemaCreatesOnlyWhatIsMissing)
{
    QStringList created;
    // The fixture's database already has all framework tables, so this run must succeed and name
    // none as created.
    EXPECT_EQ(qz::createFrameworkTables(m_oSQX, {}, &created), QString());
    EXPECT_TRUE(created.isEmpty());
    m_oSQX.Execute(QStringLiteral("DROP TABLE syl_logging"));
    EXPECT_EQ(qz::createFrameworkTables(m_oSQX, {}, &created), QString());
    EXPECT_EQ(created, QStringList{QStringLiteral("syl_logging")});
    // The extra names become parts of column names, as in PRW_Kosten_KrzKorr, and cannot be quoted
    // like values. A name with a semicolon is therefore refused with an error.
    EXPECT_FALSE(qz::createFrameworkTables(m_oSQX, {QStringLiteral("x;DROP")}).isEmpty());
}

TEST(TSQXSchema, AnEmptySqliteFileGetsTheFrameworkTables)
{
    qz::test::DatabaseSettings s = *qz::test::settings(QStringLiteral("SQLITE"));
    // The file must not exist yet; otherwise the test would not show that the tables are made from
    // nothing.
    ASSERT_FALSE(QFileInfo::exists(s.database));
    auto oProfile = qz::test::makeProfile(s);
    TSQX oSQX;
    oSQX.SetUserLogin(oProfile.get());
    QStringList created;
    ASSERT_EQ(qz::createFrameworkTables(oSQX, {QStringLiteral("Kosten"), QStringLiteral("Termine")}, &created), QString());
    // The comparison includes the order in which the tables are reported.
    EXPECT_EQ(created, (QStringList{QStringLiteral("LIX_Listen"), QStringLiteral("syi_systemini"),
                                    QStringLiteral("syl_logging"), QStringLiteral("PRW_Projektbewertungen")}));
    EXPECT_TRUE(QFileInfo::exists(s.database));
    ASSERT_EQ(oSQX.QueryOpen(QStringLiteral("SELECT * FROM PRW_Projektbewertungen")), QString());
    // Each name passed above adds two columns to the evaluation table, one ending in _Standkorr
    // and one in _KrzKorr; the first three fields do not depend on the names.
    for (const char *field : {"PRW_ID", "PRW_IstAktuell", "PRW_Datum_Stichtag", "PRW_Kosten_Standkorr", "PRW_Kosten_KrzKorr",
                              "PRW_Termine_Standkorr", "PRW_Termine_KrzKorr"})
        EXPECT_TRUE(oSQX.FieldExists(QLatin1String(field))) << field;
    oSQX.QueryClose();
}

INSTANTIATE_TEST_SUITE_P(Databases, TSQXDatabase, testing::Values(QStringLiteral("SQLITE"), QStringLiteral("MYSQL")),
                         qz::test::DatabaseNamePrinter());

} // namespace
