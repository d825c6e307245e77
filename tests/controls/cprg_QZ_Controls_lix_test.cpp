// SPDX-License-Identifier: MIT
// The list table LIX_Listen and Tqzm_CMX_::QzmLixFill against real databases:
// SQLite always, MariaDB when the test command started the private server.
#include "database/cprg_QZ_SQX_schema.h"
#include "controls/cprg_QZ_Controls_listbound.h"
#include "database/cprg_QZ_SQX_component.h"
#include "platform/widgets/combo_box.h"
#include "platform/widgets/text_edit.h"
#include "Sys/cprg_UserLogin.h"
#include "tests/common/test_databases.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The database name comes as its own argument instead of from the settings, so one set of settings
// serves both the administrative connection to the configured database and the connection to a
// test's own schema.
void configure(TUserLogin &profile, const qz::test::DatabaseSettings &s, const QString &sDatabase)
{
    profile.SetDbType(s.dbType);
    profile.SetDbServer(s.server);
    profile.SetDbPort(s.port);
    profile.SetUser(s.user);
    profile.SetPassword(s.password);
    profile.SetDbDatabase(sDatabase);
    profile.SetDbDatabaseFile(s.databaseFile);
}

// A database of its own for each test: a new SQLite file, or on the shared
// MariaDB server a schema named after the process, dropped afterwards, so that
// the fixed table name LIX_Listen never meets another suite's.
class LixFill : public ::testing::TestWithParam<QString> {
protected:
    // GTEST_SKIP returns from SetUp, and the test body is then not run. GoogleTest still calls
    // TearDown, which finds m_sSchema empty and has no schema to drop.
    void SetUp() override
    {
        const auto settings = qz::test::settings(GetParam());
        if (!settings)
            GTEST_SKIP() << qz::test::skipReason(GetParam());
        m_settings = *settings;
        QString sDatabase = m_settings.database;
        if (m_settings.dbType == QLatin1String("MYSQL")) {
            // The name is stored before the schema is created, so TearDown also cleans up after a
            // failed CREATE. The counter is shared by all tests of the process and gives their
            // schemas the endings 1, 2, 3 and so on.
            m_sSchema = qz::test::tableName(QStringLiteral("qz_choice_lix")) + QString::number(++s_iCounter);
            TUserLogin admin;
            // The administrative connection uses the configured database, because the test's own
            // schema does not exist yet.
            configure(admin, m_settings, m_settings.database);
            TSQX adminSQX;
            adminSQX.SetUserLogin(&admin);
            // A schema left under the same name by an earlier run would make CREATE DATABASE fail,
            // so it is dropped first.
            ASSERT_EQ(adminSQX.Execute(QStringLiteral("DROP DATABASE IF EXISTS ") + m_sSchema), "");
            ASSERT_EQ(adminSQX.Execute(QStringLiteral("CREATE DATABASE ") + m_sSchema), "");
            sDatabase = m_sSchema;
        }
        configure(m_profile, m_settings, sDatabase);
        m_sqx.SetUserLogin(&m_profile);
    }

    void TearDown() override
    {
        // The component under test is shut down before the schema it worked in is dropped through
        // a second connection.
        m_sqx.Fini();
        if (m_sSchema.isEmpty())
            return;
        TUserLogin admin;
        configure(admin, m_settings, m_settings.database);
        TSQX adminSQX;
        adminSQX.SetUserLogin(&admin);
        // The result is not checked: a failed drop does not turn a passed test into a failed one.
        adminSQX.Execute(QStringLiteral("DROP DATABASE IF EXISTS ") + m_sSchema);
    }

    // ASSERT_ leaves this helper but not the test that called it, so after a failure here the test
    // goes on and reports follow-up failures as well. The flag starts as false, so the second
    // check proves that the call set it.
    void createTable()
    {
        bool bCreated = false;
        ASSERT_EQ(qz::createLixListenTable(m_sqx, &bCreated), "");
        ASSERT_TRUE(bCreated);
    }

    // Writes one row: list name, caption, code, text, value and running number. The function has
    // to return void for ASSERT_EQ to compile in it. Tests that add a single row can leave the
    // running number at 0, since there is no order to check.
    void add(const QString &sKuerzel, const QString &sBeschriftung, int iCode, const QString &sText,
             const QString &sWert, int iLfd = 0)
    {
        ASSERT_EQ(qz::addLixListenEntry(m_sqx, {sKuerzel, sBeschriftung, iCode, sText, sWert, iLfd}), "");
    }

    // Eight rows of list ANREDE, stored out of their LIX_Lfd order, and a row
    // of another list in between.  The caption stands on the third row only.
    void addAnrede()
    {
        add("ANREDE", "", 11, "Herr", "H", 10);
        add("ANREDE", "", 12, "Frau", "F", 20);
        add("ANREDE", "Anrede", 13, "Firma", "", 30);
        // This row is stored fourth but sorts last, with running number 80. Its different caption
        // lets a test tell the first caption in sorted order from a later one.
        add("ANREDE", "Andere Beschriftung", 18, "Dr.", "D", 80);
        // Running number 15 lies between Herr (10) and Frau (20), so a fill that did not filter by
        // list name would show this row in second place.
        add("LAND", "Land", 99, "Deutschland", "DE", 15);
        add("ANREDE", "", 16, "Eheleute", "E", 60);
        add("ANREDE", "", 14, "Familie", "FA", 40);
        add("ANREDE", "", 17, "Prof.", "P", 70);
        add("ANREDE", "", 15, "Divers", "X", 50);
    }

    // The caption "vorher" is a marker: a test that still finds it afterwards knows that the fill
    // did not set a caption.
    std::unique_ptr<Tqzm_CMX_> combo(const QString &sListname)
    {
        auto cmx = std::make_unique<Tqzm_CMX_>();
        cmx->SetQzmListname(sListname);
        cmx->SetLabel_Caption(QStringLiteral("vorher"));
        return cmx;
    }

    qz::test::DatabaseSettings m_settings;
    // Stays empty for SQLite and for skipped tests; TearDown takes that as the sign that there is
    // nothing to drop.
    QString m_sSchema;
    TUserLogin m_profile;
    // Declared after m_profile and therefore destroyed before it, so the login outlives the
    // component that was given its address.
    TSQX m_sqx;
    static inline int s_iCounter = 0;
};

TEST_P(LixFill, CreatesTheListTableOnce)
{
    createTable();
    // Starts as true, so the check below fails unless the second call really writes false.
    bool bCreated = true;
    EXPECT_EQ(qz::createLixListenTable(m_sqx, &bCreated), "");
    EXPECT_FALSE(bCreated);
    add("X", "", 1, "eins", "1");
    EXPECT_EQ(m_sqx.GetMaxValue("LIX_Listen", "LIX_ID"), 1);
}

TEST_P(LixFill, FrameworkTablesIncludeTheListTable)
{
    QStringList created;
    ASSERT_EQ(qz::createFrameworkTables(m_sqx, {}, &created), "");
    EXPECT_TRUE(created.contains("LIX_Listen"));
    add("X", "Liste X", 1, "eins", "1");
    auto cmx = combo(QStringLiteral("X"));
    // The row is read back through a control to show that the table made by the framework call has
    // the columns the fill needs, not just the right name.
    cmx->QzmLixFill(&m_sqx, false, 0);
    EXPECT_EQ(cmx->QzmCodes(), QStringList({"1;eins;1"}));
    bool bCreated = true;
    EXPECT_EQ(qz::createLixListenTable(m_sqx, &bCreated), "");
    EXPECT_FALSE(bCreated);
}

TEST_P(LixFill, MinusEntryAndMaximumCountInRunningNumberOrder)
{
    createTable();
    addAnrede();
    auto cmx = combo(QStringLiteral("ANREDE"));
    // The limit of 5 counts rows of the table and not the "---" entry, which gives 1 + 5 = 6
    // entries. Familie was stored seventh among the list's rows and second to last of all but one,
    // yet it comes fourth here because its running number is 40.
    cmx->QzmLixFill(&m_sqx, true, 5);
    EXPECT_EQ(cmx->QzmCodes(), QStringList({"0;---;", "11;Herr;H", "12;Frau;F", "13;Firma;", "14;Familie;FA",
                                            "15;Divers;X"}));
    EXPECT_EQ(cmx->QzmListCount(), 6);
    EXPECT_EQ(cmx->ComboBox()->items(), QStringList({"---", "Herr", "Frau", "Firma", "Familie", "Divers"}));
    EXPECT_EQ(cmx->GetLabel_Caption(), "Anrede");   // the first row that has one
    EXPECT_EQ(m_sqx.ErrorText(), "");
}

TEST_P(LixFill, WholeListWithoutMinusAndTheListNameMatchedLoosely)
{
    createTable();
    addAnrede();
    auto cmx = combo(QStringLiteral(" anrede "));
    // A maximum of 0 means no limit: all eight rows of the list arrive, without the LAND row that
    // sits between them.
    cmx->QzmLixFill(&m_sqx, false, 0);
    ASSERT_EQ(cmx->QzmListCount(), 8);
    EXPECT_EQ(cmx->QzmCodes().first(), "11;Herr;H");
    EXPECT_EQ(cmx->QzmCodes().last(), "18;Dr.;D");
    EXPECT_EQ(cmx->QzmGetWertZuCode(14), "FA");
    EXPECT_EQ(cmx->QzmGetTextZuCode(99), "");   // another list's row
    cmx->SetQzmValue(16);
    EXPECT_EQ(cmx->ComboBox()->text(), "Eheleute");
}

TEST_P(LixFill, CaptionStaysWhenNoFilledRowHasOne)
{
    createTable();
    addAnrede();
    auto cmx = combo(QStringLiteral("ANREDE"));
    // The two rows taken have the running numbers 10 and 20 and no caption. The first caption
    // stands at 30, beyond the limit, so it must not be picked up.
    cmx->QzmLixFill(&m_sqx, false, 2);
    EXPECT_EQ(cmx->QzmListCount(), 2);
    EXPECT_EQ(cmx->GetLabel_Caption(), "vorher");
}

TEST_P(LixFill, FillAppendsToWhatIsThere)
{
    createTable();
    add("LAND", "Land", 99, "Deutschland", "DE", 15);
    auto cmx = combo(QStringLiteral("LAND"));
    // An entry added by hand without a value has two parts, "1;eigener", while filled rows have
    // three. The two fills that follow must keep it and append their row once each, without
    // removing duplicates.
    cmx->QzmAddToList("1", "eigener");
    cmx->QzmLixFill(&m_sqx, false, 0);
    cmx->QzmLixFill(&m_sqx, false, 0);
    EXPECT_EQ(cmx->QzmCodes(), QStringList({"1;eigener", "99;Deutschland;DE", "99;Deutschland;DE"}));
    EXPECT_EQ(cmx->GetLabel_Caption(), "Land");
}

TEST_P(LixFill, UnknownListGivesNoEntries)
{
    createTable();
    addAnrede();
    // The middle name would match all rows if it were put between quotes unescaped. It has to be
    // handled as plain text, and like the unknown and the empty name it gives an empty list
    // without a database error.
    for (const char *name : {"NICHTDA", "x' OR '1'='1", ""}) {
        SCOPED_TRACE(name);
        auto cmx = combo(QString::fromUtf8(name));
        cmx->QzmLixFill(&m_sqx, false, 0);
        EXPECT_EQ(cmx->QzmListCount(), 0);
        EXPECT_EQ(m_sqx.ErrorText(), "");
    }
}

TEST_P(LixFill, FailingQueryLeavesTheListAsItWas)
{
    // No LIX_Listen in this database.
    auto cmx = combo(QStringLiteral("ANREDE"));
    cmx->QzmAddToList("1", "eigener");
    // The "---" entry is asked for, yet it must not appear either: a failed query may not leave a
    // half-filled list behind.
    cmx->QzmLixFill(&m_sqx, true, 0);
    EXPECT_EQ(cmx->QzmCodes(), QStringList({"1;eigener"}));
    EXPECT_EQ(cmx->ComboBox()->items(), QStringList({"eigener"}));
    EXPECT_EQ(cmx->GetLabel_Caption(), "vorher");
    EXPECT_NE(m_sqx.ErrorText(), "");   // the error stays with the database component
}

TEST_P(LixFill, TextAndValueWithSemicolonStayWhole)
{
    createTable();
    // Cutting "1;Nord;Süd;N;S" at its semicolons would give the text "Nord" and the value "Süd".
    // The getters must return "Nord;Süd" and "N;S", so they cannot rely on the joined string
    // alone.
    add("HIMMEL", "Richtung", 1, "Nord;Süd", "N;S", 1);
    add("HIMMEL", "", 2, "Ost", "O", 2);
    auto cmx = combo(QStringLiteral("HIMMEL"));
    cmx->QzmLixFill(&m_sqx, false, 0);
    EXPECT_EQ(cmx->QzmCodes(), QStringList({"1;Nord;Süd;N;S", "2;Ost;O"}));   // the stored format
    EXPECT_EQ(cmx->QzmGetTextZuCode(1), "Nord;Süd");
    EXPECT_EQ(cmx->QzmGetWertZuCode(1), "N;S");
    EXPECT_EQ(cmx->QzmGetWertZuCode(2), "O");

    cmx->SetQzmValue(1);
    // Makes the current value the original one, so switching to edit mode afterwards does not
    // count as a change. The steps below go through editor, display field and reset to show that
    // the text stays whole in each.
    cmx->QzmExecute_ValToOrg();
    cmx->SetQzmEditMode(true);
    EXPECT_EQ(cmx->ComboBox()->text(), "Nord;Süd");
    EXPECT_FALSE(cmx->QzmModified());
    EXPECT_EQ(cmx->QzmValueOrg(), 1);
    cmx->SetQzmEditMode(false);
    EXPECT_EQ(cmx->DisplayField()->text(), "Nord;Süd");
    cmx->QzmExecute_OrgToVal();
    EXPECT_EQ(cmx->DisplayField()->text(), "Nord;Süd");
    EXPECT_FALSE(cmx->QzmModified());
}

// Every stored list name is found, whatever its letters and however the control
// writes it: SQLite's UPPER knows no umlauts, and no database turns "ß" into "SS".
// A name that only looks alike under a loose collation ("Strase") is another list.
TEST_P(LixFill, ListNamesWithUmlautsAreFoundOnEveryBackEnd)
{
    createTable();
    add("Gebäude", "Gebäudeart", 1, "Wohnhaus", "W", 1);
    add("Gebäude", "", 2, "Halle", "H", 2);
    add("Straße", "Straßenart", 3, "Allee", "A", 3);
    add("ÄRGER", "Ärger", 4, "klein", "k", 4);
    add("Strase", "", 5, "falsch", "f", 5);
    add("Plan", "Plan", 6, "Lageplan", "L", 6);
    // "STRASSE" finds "Straße" because Unicode upper case turns "ß" into "SS", while "Strase"
    // becomes "STRASE" and stays a list of its own. "Gebaude" must find nothing, although a
    // collation that ignores accents would equate it with "Gebäude".
    const struct {
        const char *listname;
        QStringList codes;
    } cases[] = {
        {"Gebäude", {"1;Wohnhaus;W", "2;Halle;H"}},
        {"GEBÄUDE", {"1;Wohnhaus;W", "2;Halle;H"}},
        {" gebäude ", {"1;Wohnhaus;W", "2;Halle;H"}},
        {"Straße", {"3;Allee;A"}},
        {"STRASSE", {"3;Allee;A"}},
        {"straße", {"3;Allee;A"}},
        {"ÄRGER", {"4;klein;k"}},
        {"Ärger", {"4;klein;k"}},
        {"Strase", {"5;falsch;f"}},
        {"PLAN", {"6;Lageplan;L"}},
        {"plan", {"6;Lageplan;L"}},
        {"Gebaude", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.listname);
        auto cmx = combo(QString::fromUtf8(c.listname));
        cmx->QzmLixFill(&m_sqx, false, 0);
        EXPECT_EQ(cmx->QzmCodes(), c.codes);
        EXPECT_EQ(m_sqx.ErrorText(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, LixFill, ::testing::Values(QStringLiteral("SQLITE"), QStringLiteral("MYSQL")),
                         qz::test::DatabaseNamePrinter());

} // namespace

namespace {

// A database component that serves rows from memory and can fail on the way.
class ScriptedSQX : public TSQX {
public:
    QString fUpperWithParam(const QString &VarName) override { return "UPPER(" + VarName.trimmed() + ")"; }
    QString vS(const QString &sWert) override { return "'" + QString(sWert).replace("'", "''") + "'"; }
    // Tells the query for the stored names from the list query by its exact text, so a changed
    // wording in the fill has to be repeated here. Only the list query is kept in sql. With
    // openError set, the name query already fails.
    QString QueryOpen(const QString &p_sSQL) override
    {
        row = 0;
        namesQuery = p_sSQL == QLatin1String("SELECT LIX_LIV_Kuerzel FROM LIX_Listen");
        if (namesQuery)
            return openError;
        sql = p_sSQL;
        return openError;
    }
    QString QueryClose() override
    {
        ++closes;
        return QString();
    }
    bool Eof() override
    {
        if (namesQuery)
            return row >= names.size();
        // neverEof affects the list query alone; the name query ends normally, so the fill gets as
        // far as the list rows.
        return neverEof ? false : row >= rows.size();
    }
    QString Next() override
    {
        if (namesQuery) {
            ++row;
            return QString();
        }
        // Counts the moves from 1: with failAtNext 2 the first call goes from row 0 to row 1 and
        // the second one fails. A failed move leaves row where it is, and the default -1 never
        // matches.
        if (row + 1 == failAtNext)
            return QStringLiteral("APPLOG;...;Verbindung verloren;");
        ++row;
        return QString();
    }
    QString gS(const QString &Variable) override
    {
        if (namesQuery)
            return row < names.size() && Variable == QLatin1String("LIX_LIV_Kuerzel") ? names[row] : QString();
        if (row >= rows.size())
            return QString();
        // Rows built by lixRow carry no list name, so the shared kuerzel stands in for it.
        return rows[row].value(Variable, Variable == QLatin1String("LIX_LIV_Kuerzel") ? kuerzel : QString());
    }

    QList<QHash<QString, QString>> rows;
    QStringList names{QStringLiteral("ANREDE'"), QStringLiteral("LISTE")};   // the stored list names
    QString kuerzel = QStringLiteral("ANREDE'");                             // the list name of every row
    bool namesQuery = false;
    QString sql;
    QString openError;
    int failAtNext = -1;
    bool neverEof = false;
    int row = 0;
    int closes = 0;
};

QHash<QString, QString> lixRow(const QString &sId, const QString &sText, const QString &sWert,
                               const QString &sCaption = QString())
{
    return {{"LIX_LIS_ID", sId}, {"LIX_LIS_Kurzbeschreibung", sText}, {"LIX_LIS_Wert", sWert},
            {"LIX_LIV_Beschriftung", sCaption}};
}

// The list is asked for by the names as they are stored that match the list name
// in upper case (here one of two), each as a literal of the component.
TEST(LixFillQuery, AsksForTheListByItsUpperCaseShortKey)
{
    ScriptedSQX sqx;
    sqx.rows = {lixRow("1", "a", "x")};
    Tqzm_CMX_ cmx;
    // Trimmed and in upper case this is ANREDE', which matches the first stored name and not
    // LISTE. As a literal the quote is doubled, hence the three quotes at the end of 'ANREDE'''
    // below.
    cmx.SetQzmListname(" anrede' ");
    cmx.QzmLixFill(&sqx, false, 0);
    EXPECT_EQ(sqx.sql.toStdString(),
              "SELECT LIX_LIS_ID,LIX_LIS_Wert,LIX_LIS_Kurzbeschreibung,LIX_LIV_Beschriftung,LIX_LIV_Kuerzel FROM LIX_Listen "
              "WHERE LIX_LIV_Kuerzel IN ('ANREDE''') ORDER BY LIX_Lfd");
    EXPECT_EQ(sqx.closes, 2);   // the name query and the list query
    EXPECT_EQ(cmx.QzmCodes(), QStringList({"1;a;x"}));
}

TEST(LixFillQuery, FailingOpenOrCursorLeavesTheListAsItWas)
{
    // In the second case two rows have been read when the move fails. In the third the first move
    // fails and Eof stays false, so a loop that watched Eof alone would not end.
    const struct {
        const char *name;
        QString openError;
        int failAtNext;
        bool neverEof;
    } cases[] = {
        {"open fails", "APPLOG;...;Tabelle fehlt;", -1, false},
        {"cursor fails on the way", "", 2, false},
        {"cursor cannot move and never ends", "", 1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedSQX sqx;
        // The caption "Liste" is on the first row, which is read before the cursor fails; it must
        // not reach the control either.
        sqx.rows = {lixRow("1", "a", "x", "Liste"), lixRow("2", "b", "y"), lixRow("3", "c", "z")};
        sqx.openError = c.openError;
        sqx.failAtNext = c.failAtNext;
        sqx.neverEof = c.neverEof;
        Tqzm_CMX_ cmx;
        cmx.SetQzmListname("ANREDE'");
        cmx.SetLabel_Caption("vorher");
        cmx.QzmAddToList("9", "eigener");
        cmx.QzmLixFill(&sqx, true, 0);
        EXPECT_EQ(cmx.QzmCodes(), QStringList({"9;eigener"}));
        EXPECT_EQ(cmx.ComboBox()->items(), QStringList({"eigener"}));
        EXPECT_EQ(cmx.GetLabel_Caption(), "vorher");
    }
}

TEST(LixFillQuery, NoDatabaseComponentDoesNothing)
{
    Tqzm_CMX_ cmx;
    // Without a component even the requested "---" entry is left out.
    cmx.QzmLixFill(nullptr, true, 0);
    EXPECT_EQ(cmx.QzmListCount(), 0);
}

} // namespace
