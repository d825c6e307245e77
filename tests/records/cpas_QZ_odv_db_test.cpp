// Records against real databases (SQLite always, MariaDB when the test command
// started the private server): a row inserted, read, shown in a form of every
// control kind, changed there, pulled and written back, and read again equal;
// a 250-field record; every name role of an insert; the hostile-value corpus.

#include "records/cpas_QZ_odv.h"
#include "tests/common/message_recording.h"
#include "tests/records/records_test_support.h"

#include "controls/cprg_QZ_Controls.h"
#include "controls/cprg_QZ_Controls_check.h"
#include "controls/cprg_QZ_Controls_label.h"
#include "controls/cprg_QZ_Controls_list.h"
#include "controls/cprg_QZ_Controls_listbound.h"
#include "platform/message_dialog.h"
#include "platform/widgets/combo_box.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/text_edit.h"
#include "Sys/cprg_UserLogin.h"
#include "tests/common/hostile_values.h"
#include "tests/common/test_databases.h"
#include "tests/common/test_dates.h"
#include "tests/database/sqx_fixture.h"
#include "util/cmod_date.h"

#include <QDateTime>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

using namespace qz;
using qz::test::FieldDef;
using qz::test::TableRecord;
using qz::test::dateOf;

namespace {

QList<FieldDef> rowFields()
{
    return {
        {"RQA_ID", "INT", "10"},       {"RQA_ID_Perm", "STR", "38"}, {"RQA_Name", "STR", "40"},
        {"RQA_Anzahl", "INT", "10"},   {"RQA_Betrag", "FLT", "15"},  {"RQA_Datum", "DAT", "8"},
        {"RQA_Aktiv", "CHK", "1"},     {"RQA_Memo", "MEM", "0"},     {"RQA_Lfd", "INT", "10"},
        {"RQA_Standkorr", "DAT", "8"}, {"RQA_KrzKorr", "STR", "10"}, {"RQA_Art", "INT", "10"},
        {"RQA_Anrede", "INT", "10"},   {"RQA_Land", "INT", "10"},    {"RQA_Region", "INT", "10"},
        {"RQA_Titel", "STR", "40"},
    };
}

// The table description of fCreateTableStatement for the fields.
QString tableSpec(const QString &sTable, const QList<FieldDef> &fields, const QString &sKey)
{
    QString spec = QStringLiteral("T=") + sTable;
    for (const FieldDef &f : fields) {
        switch (fieldTypeOf(f.type)) {
        case FieldType::Int: spec += ";I=" + f.name; break;
        case FieldType::Str: spec += ";S" + f.size + "=" + f.name; break;
        case FieldType::Flt: spec += ";R=" + f.name; break;
        case FieldType::Dat: spec += ";D=" + f.name; break;
        case FieldType::Chk: spec += ";B=" + f.name; break;
        case FieldType::Mem: spec += ";M=" + f.name; break;
        case FieldType::Unknown: break;
        }
    }
    return spec + ";P=" + sKey;
}

bool sameValue(const TableRecord &a, const TableRecord &b, int Nr)
{
    switch (fieldTypeOf(a.GetVarType(Nr))) {
    case FieldType::Int: return a.GetInt(Nr) == b.GetInt(Nr);
    case FieldType::Str:
    case FieldType::Mem: return a.GetString(Nr) == b.GetString(Nr);
    case FieldType::Flt: return std::fabs(a.GetDouble(Nr) - b.GetDouble(Nr)) < 1e-9;
    case FieldType::Dat: return DateTimeToTimestamp(a.GetDate(Nr)) == DateTimeToTimestamp(b.GetDate(Nr));
    case FieldType::Chk: return a.GetBool(Nr) == b.GetBool(Nr);
    case FieldType::Unknown: break;
    }
    return false;
}

template <typename T>
T *make(QWidget *parent, const QString &name)
{
    auto *w = new T(parent);
    w->setObjectName(name);
    return w;
}

class RecordOnDatabase : public ::testing::TestWithParam<QString> {
protected:
    void SetUp() override
    {
        const auto settings = qz::test::settings(GetParam());
        if (!settings)
            GTEST_SKIP() << qz::test::skipReason(GetParam());
        m_profile.SetDbType(settings->dbType);
        m_profile.SetDbServer(settings->server);
        m_profile.SetDbPort(settings->port);
        m_profile.SetUser(settings->user);
        m_profile.SetPassword(settings->password);
        m_profile.SetDbDatabase(settings->database);
        m_profile.SetDbDatabaseFile(settings->databaseFile);
        sqx.SetUserLogin(&m_profile);
        ASSERT_EQ(sqx.Init(), QString());
    }

    void TearDown() override
    {
        for (const QString &t : m_created)
            sqx.Execute(QStringLiteral("DROP TABLE ") + t);
        sqx.Fini();
    }

    // A new table of the prefix, unique to this process and test.
    QString createTable(const QString &sPrefix, const QList<FieldDef> &fields)
    {
        const QString sTable = qz::test::tableName(sPrefix) + QLatin1Char('_') + QString::number(++s_iCounter);
        sqx.Execute(QStringLiteral("DROP TABLE ") + sTable);
        const QString sError = sqx.Execute(sqx.fCreateTableStatement(tableSpec(sTable, fields, sPrefix + "_ID")));
        EXPECT_EQ(sError, QString());
        m_created << sTable;
        return sTable;
    }

    bool readRow(const QString &sTable, const QString &sKey, int iId, TableRecord &r)
    {
        const QString sError =
            sqx.QueryOpen(QStringLiteral("SELECT * FROM %1 WHERE %2=%3").arg(sTable, sKey).arg(iId));
        EXPECT_EQ(sError, QString());
        if (!sError.isEmpty() || sqx.Eof())
            return false;
        r.FillFromDbRecord(&sqx);
        sqx.QueryClose();
        return true;
    }

    int rowCount(const QString &sTable)
    {
        if (!sqx.QueryOpen(QStringLiteral("SELECT count(*) AS n FROM ") + sTable).isEmpty())
            return -1;
        const int n = sqx.gI(QStringLiteral("n"));
        sqx.QueryClose();
        return n;
    }

    TSQX sqx;
    QList<MessageRequest> shown;
    qz::test::MessageRecording<QList<MessageRequest>> recording{shown};

private:
    TUserLogin m_profile;
    QStringList m_created;
    static inline int s_iCounter = 0;
};

} // namespace

// Inserted, read, shown in a form, changed through its controls, pulled,
// written back with UpdateTableRaw, and read again equal to the pulled record.
TEST_P(RecordOnDatabase, FormRoundTripForEveryValueType)
{
    const QString table = createTable("RQA", rowFields());
    TableRecord r(rowFields());
    r.setByName("RQA_Name", "Müller");
    r.setByName("RQA_Anzahl", 42);
    r.setByName("RQA_Betrag", 1234.5);
    r.setByName("RQA_Datum", dateOf(2024, 2, 29, 14, 30, 5));
    r.setByName("RQA_Aktiv", true);
    r.setByName("RQA_Memo", "Zeile 1\r\nZeile 2");
    r.setByName("RQA_Art", 2);
    r.setByName("RQA_Anrede", 5);
    r.setByName("RQA_Land", 20);
    r.setByName("RQA_Region", 7);
    r.setByName("RQA_Titel", "Dr.");
    ASSERT_EQ(r.InsertIntoTable(table, &sqx, "QZ", {}, false), 1);
    ASSERT_TRUE(shown.isEmpty()) << shown.first().text.toStdString();

    TableRecord read(rowFields());
    ASSERT_TRUE(readRow(table, "RQA_ID", 1, read));
    for (const char *name : {"RQA_Name", "RQA_Anzahl", "RQA_Betrag", "RQA_Datum", "RQA_Aktiv", "RQA_Memo", "RQA_Art",
                             "RQA_Anrede", "RQA_Land", "RQA_Region", "RQA_Titel"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(sameValue(r, read, r.GetVarIndex(name))) << read.byName(name).toString().toStdString();
    }

    QWidget form;
    form.resize(600, 600);
    auto *lab = make<Tqzm_LAB_>(&form, "qzm_LAB_RQA_Titel");
    auto *edt = make<Tqzm_EDT_>(&form, "qzm_EDT_RQA_Name");
    auto *edi = make<Tqzm_EDI_>(&form, "qzm_EDI_RQA_Anzahl");
    auto *edd = make<Tqzm_EDD_>(&form, "qzm_EDD_RQA_Datum");
    edd->resize(300, 21);
    auto *edc = make<Tqzm_EDC_>(&form, "qzm_EDC_RQA_Betrag");
    auto *chk = make<Tqzm_CHK_>(&form, "qzm_CHK_RQA_Aktiv");
    auto *mem = make<Tqzm_MEM_>(&form, "qzm_MEM_RQA_Memo");
    auto *cmb = make<Tqzm_CMB_>(&form, "qzm_CMB_RQA_Art");
    auto *rbn = make<Tqzm_RBN_>(&form, "qzm_RBN_RQA_Anrede");
    auto *cmx = make<Tqzm_CMX_>(&form, "qzm_CMX_RQA_Land");
    auto *cmz = make<Tqzm_CMZ_>(&form, "qzm_CMZ_RQA_Region");
    const auto loadCodes = [](auto *control, const QStringList &codes) {
        control->setProperty("QzmCodes", codes);
        control->Loaded();
    };
    loadCodes(cmb, {"1;Privat", "2;Firma", "3;Amt"});
    loadCodes(rbn, {"1;A", "2;B", "5;C"});
    loadCodes(cmx, {"10;DE", "20;AT"});
    loadCodes(cmz, {"7;Nord", "8;Süd"});

    read.PushIntoMask(&form);
    for (int Nr = 1; Nr <= read.VarCount(); ++Nr)
        EXPECT_FALSE(read.ChangeInMaskField(&form, Nr)) << read.GetVarName(Nr).toStdString();
    for (Tqzm *c : form.findChildren<Tqzm *>())
        c->SetQzmEditMode(true);
    lab->SetQzmText("Prof.");
    QTest::keyClicks(edt->Editor(), "-Schmidt");
    edi->SetQzmValue(-7);
    edd->SetQzmValue(dateOf(2025, 12, 31, 23, 59, 58));
    edc->SetQzmValue(-0.125);
    chk->SetQzmValue(false);
    mem->SetQzmValue("anders\r\nneu");
    cmb->ComboBox()->setCurrentIndex(2);
    rbn->RadioGroup()->button(1)->click();
    cmx->SetQzmValue(10);
    cmz->SetQzmValue(8);
    EXPECT_TRUE(read.ChangeInMask(&form));
    read.PullFromMask(&form);
    for (int Nr = 1; Nr <= read.VarCount(); ++Nr)
        EXPECT_FALSE(read.ChangeInMaskField(&form, Nr)) << read.GetVarName(Nr).toStdString();
    EXPECT_EQ(read.byName("RQA_Name").toString(), "Müller-Schmidt");
    EXPECT_EQ(read.byName("RQA_Anrede").toInt(), 2);
    EXPECT_EQ(read.byName("RQA_Art").toInt(), 3);

    EXPECT_EQ(read.UpdateTableRaw(table, "RQA_ID", 1, &sqx), QString());
    TableRecord again(rowFields());
    ASSERT_TRUE(readRow(table, "RQA_ID", 1, again));
    for (int Nr = 1; Nr <= read.VarCount(); ++Nr) {
        SCOPED_TRACE(read.GetVarName(Nr).toStdString());
        EXPECT_TRUE(sameValue(read, again, Nr)) << again.value(Nr).toString().toStdString();
    }
    again.PushIntoMask(&form);
    EXPECT_FALSE(again.ChangeInMask(&form));
}

// UpdateTable writes the named fields and the correction columns only.
TEST_P(RecordOnDatabase, UpdateTableWritesNamedFieldsAndCorrection)
{
    const QString table = createTable("RQA", rowFields());
    TableRecord r(rowFields());
    r.setByName("RQA_Name", "alt");
    r.setByName("RQA_Anzahl", 1);
    ASSERT_EQ(r.InsertIntoTable(table, &sqx, "AB", {}, false), 1);
    r.setByName("RQA_Name", "neu");
    r.setByName("RQA_Anzahl", 2);
    r.setByName("RQA_Lfd", 77);
    const TDateTime before = fromQDateTime(QDateTime::currentDateTime().addSecs(-2));
    EXPECT_EQ(r.UpdateTable(table, &sqx, "CD", 1, {"RQA_Name", "RQA_Lfd"}), 1);
    EXPECT_TRUE(shown.isEmpty());
    TableRecord back(rowFields());
    ASSERT_TRUE(readRow(table, "RQA_ID", 1, back));
    EXPECT_EQ(back.byName("RQA_Name").toString(), "neu");
    EXPECT_EQ(back.byName("RQA_Anzahl").toInt(), 1);  // not named
    EXPECT_EQ(back.byName("RQA_Lfd").toInt(), 1);     // a role field, ignored
    EXPECT_EQ(back.byName("RQA_KrzKorr").toString(), "CD");
    EXPECT_GE(back.byName("RQA_Standkorr").toDouble(), before);

    EXPECT_EQ(r.UpdateTable(table + "_fehlt", &sqx, "CD", 1, {"RQA_Name"}), 0);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.at(0).text.startsWith("SQL-Fehler(\"UPDATE " + table + "_fehlt SET RQA_Name='neu',"));
}

// Saving a record whose row another workstation deleted meanwhile: the
// UPDATE runs without error but stores nothing, so it is a failure.
TEST_P(RecordOnDatabase, UpdateOfADeletedRowFails)
{
    const QString table = createTable("RQA", rowFields());
    TableRecord r(rowFields());
    r.setByName("RQA_Name", "eins");
    ASSERT_EQ(r.InsertIntoTable(table, &sqx, "AB", {}, false), 1);
    ASSERT_EQ(sqx.Execute(QStringLiteral("DELETE FROM ") + table), QString());
    r.setByName("RQA_Name", "zwei");
    EXPECT_EQ(r.UpdateTable(table, &sqx, "CD", 1, {"RQA_Name"}), 0);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.at(0).kind, MessageKind::Warning);
    EXPECT_TRUE(shown.at(0).text.contains("existiert nicht mehr")) << shown.at(0).text.toStdString();
    EXPECT_EQ(rowCount(table), 0);

    // UpdateTableRaw reports it as its error text, with one chunk and with several.
    for (const int iFields : {16, 250}) {
        SCOPED_TRACE(iFields);
        QList<FieldDef> fields{{"RQB_ID", "INT", "10"}};
        for (int i = 2; i <= iFields; ++i)
            fields << FieldDef{QStringLiteral("RQB_F%1").arg(i), "INT", "10"};
        const QString raw = createTable("RQB", fields);
        TableRecord b(fields);
        b.set(1, 1);
        ASSERT_EQ(b.InsertIntoTableRaw(raw, &sqx), 0);
        ASSERT_EQ(sqx.Execute(QStringLiteral("DELETE FROM ") + raw), QString());
        b.set(2, 5);
        const QString report = b.UpdateTableRaw(raw, "RQB_ID", 1, &sqx);
        EXPECT_TRUE(report.contains("existiert nicht mehr")) << report.toStdString();
        EXPECT_EQ(rowCount(raw), 0);
        b.set(1, 2);
        ASSERT_EQ(b.InsertIntoTableRaw(raw, &sqx), 0);
        EXPECT_EQ(b.UpdateTableRaw(raw, "RQB_ID", 2, &sqx), QString());
    }
}

// Other writers take the new key max + 1 before each of the first ten
// inserts: the row still lands, under a key of its own.
TEST_P(RecordOnDatabase, InsertLandsAfterManyKeyClashes)
{
    const QString table = createTable("RQA", rowFields());
    qz::test::CrowdedSQX crowded;
    crowded.SetUserLogin(sqx.UserLogin());
    TableRecord other(rowFields());
    other.setByName("RQA_Name", "andere");
    crowded.before = [&] { ASSERT_GT(other.InsertIntoTable(table, &sqx, "XY", {}, false), 0); };
    TableRecord mine(rowFields());
    mine.setByName("RQA_Name", "meine");
    EXPECT_EQ(mine.InsertIntoTable(table, &crowded, "AB", {}, false), 11);
    EXPECT_TRUE(shown.isEmpty()) << shown.first().text.toStdString();
    EXPECT_EQ(rowCount(table), 11);
    TableRecord back(rowFields());
    ASSERT_TRUE(readRow(table, "RQA_ID", 11, back));
    EXPECT_EQ(back.byName("RQA_Name").toString(), "meine");
}

// A date that is not set is written as NULL by the insert and by both
// updates, as the form path writes it (a zero date is refused by servers in
// NO_ZERO_DATE mode, MySQL 8's default).
TEST_P(RecordOnDatabase, UnsetDateIsWrittenAsNull)
{
    const QString table = createTable("RQA", rowFields());
    TableRecord r(rowFields());
    r.setByName("RQA_Name", "ohne Datum");
    ASSERT_EQ(r.InsertIntoTable(table, &sqx, "AB", {}, false), 1);
    const QString sNull = QStringLiteral("SELECT count(*) AS n FROM %1 WHERE RQA_Datum IS NULL").arg(table);
    ASSERT_EQ(sqx.QueryOpen(sNull), QString());
    EXPECT_EQ(sqx.gI("n"), 1);
    sqx.QueryClose();
    r.setByName("RQA_ID", 1);   // UpdateTableRaw writes every field, the key too
    r.setByName("RQA_Datum", dateOf(2012, 10, 27));
    ASSERT_EQ(r.UpdateTableRaw(table, "RQA_ID", 1, &sqx), QString());
    ASSERT_EQ(sqx.QueryOpen(sNull), QString());
    EXPECT_EQ(sqx.gI("n"), 0);
    sqx.QueryClose();
    r.setByName("RQA_Datum", 0.0);
    EXPECT_EQ(r.UpdateTable(table, &sqx, "CD", 1, {"RQA_Datum"}), 1);
    EXPECT_TRUE(shown.isEmpty()) << shown.first().text.toStdString();
    ASSERT_EQ(sqx.QueryOpen(sNull), QString());
    EXPECT_EQ(sqx.gI("n"), 1);
    sqx.QueryClose();
}

// A user name longer than the correction column (Linux login names reach 32
// characters) is cut to the column's width: a strict server would refuse
// the whole row otherwise.
TEST_P(RecordOnDatabase, LongUserNameIsCutToTheCorrectionColumn)
{
    const QString table = createTable("RQA", rowFields());   // RQA_KrzKorr holds 10 characters
    const QString sLong = QStringLiteral("sehr.langer.anmeldename.mit.32zc");
    ASSERT_EQ(sLong.size(), 32);
    TableRecord r(rowFields());
    r.setByName("RQA_Name", "eins");
    ASSERT_EQ(r.InsertIntoTable(table, &sqx, sLong, {}, false), 1);
    TableRecord back(rowFields());
    ASSERT_TRUE(readRow(table, "RQA_ID", 1, back));
    EXPECT_EQ(back.byName("RQA_KrzKorr").toString(), sLong.left(10));
    r.setByName("RQA_Name", "zwei");
    EXPECT_EQ(r.UpdateTable(table, &sqx, QStringLiteral("Ü") + sLong, 1, {"RQA_Name"}), 1);
    EXPECT_TRUE(shown.isEmpty()) << shown.first().text.toStdString();
    ASSERT_TRUE(readRow(table, "RQA_ID", 1, back));
    EXPECT_EQ(back.byName("RQA_Name").toString(), "zwei");
    EXPECT_EQ(back.byName("RQA_KrzKorr").toString(), (QStringLiteral("Ü") + sLong).left(10));
}

// Inserts fill every role: key max + 1, a braced upper-case GUID, the
// correction time and user, and the running number (the key, or the
// record's own with bNoAutoLfd).
TEST_P(RecordOnDatabase, InsertRoles)
{
    const QString table = createTable("RQA", rowFields());
    TableRecord r(rowFields());
    r.setByName("RQA_ID", 500);
    r.setByName("RQA_Lfd", 33);
    const TDateTime before = fromQDateTime(QDateTime::currentDateTime().addSecs(-2));
    EXPECT_EQ(r.InsertIntoTable(table, &sqx, "QZ", {}, false), 1);
    EXPECT_EQ(r.InsertIntoTable(table, &sqx, "XY", {}, true), 2);
    EXPECT_EQ(r.InsertIntoTable(table, &sqx, "XY", {"RQA_ID_PERM", "rqa_memo"}, false), 3);
    EXPECT_TRUE(shown.isEmpty());

    static const QRegularExpression guid("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$");
    TableRecord one(rowFields()), two(rowFields()), three(rowFields());
    ASSERT_TRUE(readRow(table, "RQA_ID", 1, one));
    ASSERT_TRUE(readRow(table, "RQA_ID", 2, two));
    ASSERT_TRUE(readRow(table, "RQA_ID", 3, three));
    EXPECT_TRUE(guid.match(one.byName("RQA_ID_Perm").toString()).hasMatch()) << one.byName("RQA_ID_Perm").toString().toStdString();
    EXPECT_NE(one.byName("RQA_ID_Perm").toString(), two.byName("RQA_ID_Perm").toString());
    EXPECT_EQ(three.byName("RQA_ID_Perm").toString(), QString());
    EXPECT_EQ(one.byName("RQA_Lfd").toInt(), 1);
    EXPECT_EQ(two.byName("RQA_Lfd").toInt(), 33);
    EXPECT_EQ(three.byName("RQA_Lfd").toInt(), 3);
    EXPECT_EQ(one.byName("RQA_KrzKorr").toString(), "QZ");
    EXPECT_EQ(two.byName("RQA_KrzKorr").toString(), "XY");
    EXPECT_GE(one.byName("RQA_Standkorr").toDouble(), before);
    EXPECT_EQ(rowCount(table), 3);
}

// 250 fields: written in three UPDATE statements and read back whole; a
// column the table lacks fails its chunk, and the chunks written before it
// are rolled back: the row is never half old, half new.
TEST_P(RecordOnDatabase, TwoHundredFiftyFields)
{
    QList<FieldDef> fields{{"BIG_ID", "INT", "10"}};
    const char *types[] = {"INT", "STR", "FLT", "DAT", "CHK", "MEM"};
    for (int i = 2; i <= 250; ++i)
        fields << FieldDef{QStringLiteral("BIG_F%1").arg(i), types[i % 6], "20"};
    const QString table = createTable("BIG", fields);
    TableRecord r(fields);
    r.set(1, 1);
    EXPECT_EQ(r.InsertIntoTableRaw(table, &sqx), 0);
    ASSERT_TRUE(shown.isEmpty()) << shown.first().text.toStdString();
    for (int i = 2; i <= 250; ++i) {
        switch (i % 6) {
        case 0: r.set(i, i); break;
        case 1: r.set(i, QStringLiteral("s%1'").arg(i)); break;
        case 2: r.set(i, i + 0.5); break;
        case 3: r.set(i, dateOf(2000 + i % 20, 1 + i % 12, 1 + i % 28, i % 24, i % 60, i % 60)); break;
        case 4: r.set(i, i % 4 == 0); break;
        case 5: r.set(i, QStringLiteral("Memo %1\r\n").arg(i)); break;
        }
    }
    EXPECT_EQ(r.UpdateTableRaw(table, "BIG_ID", 1, &sqx), QString());
    TableRecord back(fields);
    ASSERT_TRUE(readRow(table, "BIG_ID", 1, back));
    for (int Nr = 1; Nr <= 250; ++Nr) {
        SCOPED_TRACE(r.GetVarName(Nr).toStdString());
        EXPECT_TRUE(sameValue(r, back, Nr)) << back.value(Nr).toString().toStdString();
    }

    // Field 130 names a column the table does not have: the second chunk fails.
    QList<FieldDef> broken = fields;
    broken[129].name = QStringLiteral("BIG_Fehlt");
    TableRecord b(broken);
    for (int Nr = 1; Nr <= 250; ++Nr)
        b.set(Nr, r.value(Nr));
    b.set(2, 9002);      // chunk 1
    b.set(242, 9242);    // chunk 3 (242 % 6 == 2: a double)
    b.set(200, 9200.5);  // chunk 2 (200 % 6 == 2)
    const QString report = b.UpdateTableRaw(table, "BIG_ID", 1, &sqx);
    EXPECT_TRUE(report.startsWith("SQL-Fehler(\"UPDATE " + table + " SET BIG_F121=")) << report.toStdString();
    EXPECT_TRUE(report.contains("\"):\r\n"));
    ASSERT_TRUE(readRow(table, "BIG_ID", 1, back));
    for (int Nr = 1; Nr <= 250; ++Nr) {
        SCOPED_TRACE(r.GetVarName(Nr).toStdString());
        EXPECT_TRUE(sameValue(r, back, Nr)) << back.value(Nr).toString().toStdString();
    }
    EXPECT_EQ(back.GetDouble(2), 2.5);      // chunk 1 rolled back
    EXPECT_EQ(back.GetDouble(242), 242.5);  // chunk 3 never ran
}

// Every value of the hostile corpus survives an insert and an update, as
// string and as memo, and the table holds exactly the rows written.
TEST_P(RecordOnDatabase, HostileValuesSurvive)
{
    const test::HostileCorpus corpus = test::loadHostileValues();
    ASSERT_TRUE(corpus.error.isEmpty()) << corpus.error.toStdString();
    const QList<FieldDef> fields{{"RQH_ID", "INT", "10"}, {"RQH_Text", "STR", "0"}, {"RQH_Memo", "MEM", "0"}};
    // Both as memo columns, so that every length fits.
    const QString table = createTable("RQH", {{"RQH_ID", "INT", "10"}, {"RQH_Text", "MEM", "0"}, {"RQH_Memo", "MEM", "0"}});
    int iKey = 0;
    for (const test::HostileValue &h : corpus.values) {
        SCOPED_TRACE(h.name.toStdString());
        TableRecord r(fields);
        r.setByName("RQH_Text", h.value);
        r.setByName("RQH_Memo", h.value);
        iKey = r.InsertIntoTable(table, &sqx, "QZ", {}, false);
        ASSERT_GT(iKey, 0) << (shown.isEmpty() ? std::string() : shown.last().text.toStdString());
        TableRecord back(fields);
        ASSERT_TRUE(readRow(table, "RQH_ID", iKey, back));
        EXPECT_EQ(back.byName("RQH_Text").toString(), h.stored);
        EXPECT_EQ(back.byName("RQH_Memo").toString(), h.stored);

        // And once more through UpdateTableRaw, reversed.
        QString reversed = h.value;
        std::reverse(reversed.begin(), reversed.end());
        if (reversed.size() > 1 && reversed.at(0).isLowSurrogate())
            reversed = h.value;  // keep surrogate pairs whole
        r.set(1, iKey);
        r.setByName("RQH_Memo", reversed);
        EXPECT_EQ(r.UpdateTableRaw(table, "RQH_ID", iKey, &sqx), QString());
        ASSERT_TRUE(readRow(table, "RQH_ID", iKey, back));
        EXPECT_EQ(back.byName("RQH_Memo").toString(), test::storedText(reversed));
        EXPECT_EQ(back.byName("RQH_Text").toString(), h.stored);
    }
    EXPECT_EQ(rowCount(table), int(corpus.values.size()));
    EXPECT_TRUE(shown.isEmpty());
}

// A list built from a query: the derived list reads the rows into records.
TEST_P(RecordOnDatabase, ListFromQuery)
{
    const QString table = createTable("RQA", rowFields());
    for (const char *name : {"C", "A", "B"}) {
        TableRecord r(rowFields());
        r.setByName("RQA_Name", name);
        ASSERT_GT(r.InsertIntoTable(table, &sqx, "QZ", {}, false), 0);
    }
    class AddressList : public TQZList {
    public:
        explicit AddressList(const QString &sTable) { m_sSelect = "SELECT * FROM " + sTable; }
        QString CreateList(TSQX *oSQX, const QString &p_Where, const QString &p_Order, bool bNurSQL) override
        {
            const QString sError = CreateListSQL(oSQX, p_Where, p_Order);
            if (!sError.isEmpty() || bNurSQL)
                return sError;
            while (!oSQX->Eof()) {
                auto record = std::make_unique<TableRecord>(rowFields());
                record->FillFromDbRecord(oSQX);
                AddRecord(std::move(record));
                oSQX->Next();
            }
            oSQX->QueryClose();
            return QString();
        }
    } list(table);
    EXPECT_EQ(list.CreateList(&sqx, "WHERE RQA_Name<>'B'", "ORDER BY RQA_Name", false), QString());
    EXPECT_EQ(list.GetSQL(), "SELECT * FROM " + table + " \r\nWHERE RQA_Name<>'B' \r\nORDER BY RQA_Name");
    ASSERT_EQ(list.RecordCount(), 2);
    EXPECT_EQ(list.GetRecord(1)->GetString(3), "A");
    EXPECT_EQ(list.GetRecord(2)->GetString(3), "C");
    EXPECT_NE(list.CreateList(&sqx, "WHERE Unsinn(", "", false), QString());
    EXPECT_EQ(list.RecordCount(), 2);  // a failed query leaves the list as it was
}

INSTANTIATE_TEST_SUITE_P(Databases, RecordOnDatabase, ::testing::Values(QStringLiteral("SQLITE"), QStringLiteral("MYSQL")),
                         qz::test::DatabaseNamePrinter());
