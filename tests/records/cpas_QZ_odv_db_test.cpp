// SPDX-License-Identifier: MIT
// Records against real databases (SQLite always, MariaDB when the test command
// started the private server): a row inserted, read, shown in a form of every
// control kind, changed there, pulled and written back, and read again equal;
// a 250-field record; every name role of an insert; the hostile-value corpus.

#include "records/cpas_QZ_odv.h"
#include "tests/common/message_recording.h"
#include "tests/records/records_test_support.h"

#include "controls/cprg_QZ_Controls.h"
#include "controls/cprg_QZ_Controls_check.h"
#include "controls/cprg_QZ_Controls_form_manager.h"
#include "controls/cprg_QZ_Controls_label.h"
#include "controls/cprg_QZ_Controls_list.h"
#include "controls/cprg_QZ_Controls_listbound.h"
#include "platform/message_dialog.h"
#include "platform/widgets/combo_box.h"
#include "platform/widgets/currency_edit.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/text_edit.h"
#include "Sys/cprg_UserLogin.h"
#include "tests/common/hostile_values.h"
#include "tests/common/test_databases.h"
#include "tests/common/test_dates.h"
#include "tests/controls/controls_test_support.h"
#include "tests/database/sqx_fixture.h"
#include "util/cmod_date.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <functional>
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
        QString sTable = qz::test::tableName(sPrefix) + QLatin1Char('_') + QString::number(++s_iCounter);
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

    // Reads the row through oSQX into r as the values it loaded.
    bool loadRow(TSQX &oSQX, const QString &sTable, const QString &sKey, int iId, TableRecord &r)
    {
        const QString sError =
            oSQX.QueryOpen(QStringLiteral("SELECT * FROM %1 WHERE %2=%3").arg(sTable, sKey).arg(iId));
        EXPECT_EQ(sError, QString());
        if (!sError.isEmpty() || oSQX.Eof())
            return false;
        r.LoadFromDbRecord(&oSQX);
        oSQX.QueryClose();
        return true;
    }

    TSQX sqx;
    QList<MessageRequest> shown;
    qz::test::MessageRecording<QList<MessageRequest>> recording{shown};

protected:
    TUserLogin m_profile;

private:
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

// Two workstations (two connections) hold the same row in records that keep
// what they loaded.  The second UpdateTable of a field the first one changed
// writes nothing and says which field changed and to what; a field only the
// second one changed is written, and the first one's change stays.
TEST_P(RecordOnDatabase, UpdateTableOverwritesNoChangeOfAnotherWorkstation)
{
    const QString table = createTable("RQA", rowFields());
    TableRecord r(rowFields());
    r.setByName("RQA_Name", "alt");
    r.setByName("RQA_Anzahl", 1);
    ASSERT_EQ(r.InsertIntoTable(table, &sqx, "AB", {}, false), 1);
    TSQX other;
    other.SetUserLogin(&m_profile);
    ASSERT_EQ(other.Init(), QString());

    TableRecord first(rowFields());
    TableRecord second(rowFields());
    ASSERT_TRUE(loadRow(sqx, table, "RQA_ID", 1, first));
    ASSERT_TRUE(loadRow(other, table, "RQA_ID", 1, second));

    first.setByName("RQA_Name", "Anna");
    EXPECT_EQ(first.UpdateTable(table, &sqx, "AA", 1, {"RQA_Name"}), 1);
    EXPECT_TRUE(shown.isEmpty());

    second.setByName("RQA_Name", "Bruno");
    EXPECT_EQ(second.UpdateTable(table, &other, "BB", 1, {"RQA_Name"}), 0);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.at(0).kind, MessageKind::Warning);
    EXPECT_EQ(shown.at(0).text.toStdString(),
              "Das Feld \"Name\" wurde inzwischen an einem anderen Arbeitsplatz geändert: jetzt \"Anna\". "
              "Es wurde nichts gespeichert.");
    EXPECT_EQ(second.LastUpdateConflict().sNow.toStdString(), "Anna");
    TableRecord back(rowFields());
    ASSERT_TRUE(readRow(table, "RQA_ID", 1, back));
    EXPECT_EQ(back.byName("RQA_Name").toString(), "Anna");
    EXPECT_EQ(back.byName("RQA_KrzKorr").toString(), "AA") << "nothing of the refused save was written";

    // A field the first workstation left alone: written, its name stays.
    shown.clear();
    second.setByName("RQA_Anzahl", 5);
    EXPECT_EQ(second.UpdateTable(table, &other, "BB", 1, {"RQA_Anzahl"}), 1);
    EXPECT_TRUE(shown.isEmpty());
    ASSERT_TRUE(readRow(table, "RQA_ID", 1, back));
    EXPECT_EQ(back.byName("RQA_Name").toString(), "Anna");
    EXPECT_EQ(back.byName("RQA_Anzahl").toInt(), 5);

    // What a workstation stored is what it expects next time.
    first.setByName("RQA_Name", "Anja");
    EXPECT_EQ(first.UpdateTable(table, &sqx, "AA", 1, {"RQA_Name"}), 1);
    EXPECT_TRUE(shown.isEmpty());
    ASSERT_TRUE(readRow(table, "RQA_ID", 1, back));
    EXPECT_EQ(back.byName("RQA_Name").toString(), "Anja");
    other.Fini();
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
            QString sError = CreateListSQL(oSQX, p_Where, p_Order);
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

namespace {

QList<FieldDef> typedFields()
{
    return {
        {"RQT_ID", "INT", "10"},       {"RQT_ID_Perm", "STR", "38"}, {"RQT_Name", "STR", "40"},
        {"RQT_Anzahl", "INT", "10"},   {"RQT_Stueck", "INT", "10"},  {"RQT_Betrag", "FLT", "15"},
        {"RQT_Preis", "FLT", "15"},    {"RQT_Datum", "DAT", "8"},    {"RQT_Standkorr", "DAT", "8"},
        {"RQT_KrzKorr", "STR", "10"},
    };
}

// A list over a table of typedFields, read by its query.
class TypedList : public TQZList {
public:
    explicit TypedList(const QString &sTable) { m_sSelect = "SELECT * FROM " + sTable; }
    QString CreateList(TSQX *oSQX, const QString &p_Where, const QString &p_Order, bool bNurSQL) override
    {
        QString sError = CreateListSQL(oSQX, p_Where, p_Order);
        if (!sError.isEmpty() || bNurSQL)
            return sError;
        while (!oSQX->Eof()) {
            auto record = std::make_unique<TableRecord>(typedFields());
            record->FillFromDbRecord(oSQX);
            AddRecord(std::move(record));
            oSQX->Next();
        }
        oSQX->QueryClose();
        return QString();
    }
};

// A form over typedFields with a manager: kit fields captioned "Name",
// "Anzahl", "Betrag", "Datum" (with its time part), and plain platform
// fields named by their labels "Stück" and "Preis".
struct TypedForm {
    explicit TypedForm(TUserLogin *profile)
    {
        widget.resize(500, 300);
        widget.setLocale(QLocale(QLocale::German, QLocale::Germany));
        manager = new TQZM_(&widget);
        manager->SetQzmTableName(QStringLiteral("RQT_Typed"));
        manager->SetUserLogin(profile);
        name = kit<Tqzm_EDT_>("qzm_EDT_RQT_Name", "Name", 0);
        anzahl = kit<Tqzm_EDI_>("qzm_EDI_RQT_Anzahl", "Anzahl", 30);
        betrag = kit<Tqzm_EDC_>("qzm_EDC_RQT_Betrag", "Betrag", 60);
        datum = kit<Tqzm_EDD_>("qzm_EDD_RQT_Datum", "Datum", 90);
        stueck = plain<QLineEdit>("qzm_EDI_RQT_Stueck", "&Stück:", 120);
        preis = plain<CurrencyEdit>("qzm_EDC_RQT_Preis", "Preis:", 150);
    }

    template <typename Kind>
    Kind *kit(const char *sName, const char *sCaption, int y)
    {
        auto *control = new Kind(&widget);
        control->setObjectName(QString::fromLatin1(sName));
        control->SetLabel_Caption(QString::fromUtf8(sCaption));
        control->setGeometry(0, y, 400, 21);
        control->SetQZM(manager);
        return control;
    }

    template <typename W>
    W *plain(const char *sName, const char *sCaption, int y)
    {
        auto *label = new QLabel(QString::fromUtf8(sCaption), &widget);
        label->setGeometry(0, y, 100, 21);
        auto *editor = new W(&widget);
        editor->setObjectName(QString::fromLatin1(sName));
        editor->setGeometry(100, y, 200, 21);
        label->setBuddy(editor);
        return editor;
    }

    QWidget widget;
    TQZM_ *manager = nullptr;
    Tqzm_EDT_ *name = nullptr;
    Tqzm_EDI_ *anzahl = nullptr;
    Tqzm_EDC_ *betrag = nullptr;
    Tqzm_EDD_ *datum = nullptr;
    QLineEdit *stueck = nullptr;
    CurrencyEdit *preis = nullptr;
};

QString refusal(const char *sField, const char *sError)
{
    return QStringLiteral("Das Feld \"%1\" enthält keine gültige Eingabe (%2).\n"
                          "Bitte korrigieren Sie die Eingabe; es wurde nichts gespeichert.")
        .arg(QString::fromUtf8(sField), QString::fromUtf8(sError));
}

} // namespace

// Text typed key by key that a field cannot take (every kind: a date that
// does not exist, a time that does not, an amount and a whole number that are
// none, in the kit's controls and in plain platform ones), saved on every
// path: the form manager's UPDATE and INSERT, a record pulled from the form
// and written with UpdateTable, UpdateTableRaw, InsertIntoTable and
// InsertIntoTableRaw, and a record of a list.  Every path writes nothing and
// says which field holds what, and the row read back is the row as stored.
TEST_P(RecordOnDatabase, TypedTextThatCannotBeTakenIsStoredByNoPath)
{
    const QString table = createTable("RQT", typedFields());
    TableRecord stored(typedFields());
    stored.setByName("RQT_Name", "Alt");
    stored.setByName("RQT_Anzahl", 7);
    stored.setByName("RQT_Stueck", 12);
    stored.setByName("RQT_Betrag", 1250.5);
    stored.setByName("RQT_Preis", 99.95);
    stored.setByName("RQT_Datum", dateOf(2012, 12, 24, 14, 30, 5));
    ASSERT_EQ(stored.InsertIntoTable(table, &sqx, "QZ", {}, false), 1);
    TableRecord original(typedFields());
    ASSERT_TRUE(readRow(table, "RQT_ID", 1, original));

    struct TypedCase {
        const char *name;
        std::function<QWidget *(TypedForm &)> keys;   // the editor the keys go to
        bool bKit;                                     // a control of the kit
        const char *typed;
        const char *field;                             // as the message names it
        const char *error;
    };
    const std::vector<TypedCase> cases = {
        {"day 31 of February", [](TypedForm &f) -> QWidget * { return f.datum->DateEditor()->lineEdit(); }, true,
         "31.02.2013", "Datum", "Kein gültiges Datum"},
        {"day 32", [](TypedForm &f) -> QWidget * { return f.datum->DateEditor()->lineEdit(); }, true, "32.01.2020",
         "Datum", "Kein gültiges Datum"},
        {"time 25:99", [](TypedForm &f) -> QWidget * { return f.datum->TimeEditor(); }, true, "25:99", "Datum",
         "Keine gültige Uhrzeit"},
        {"amount of letters", [](TypedForm &f) -> QWidget * { return f.betrag->Editor(); }, true, "abc", "Betrag",
         "Keine gültige Zahl"},
        {"amount with a stray comma", [](TypedForm &f) -> QWidget * { return f.betrag->Editor(); }, true, "1.23,4",
         "Betrag", "Keine gültige Zahl"},
        {"whole number with a comma", [](TypedForm &f) -> QWidget * { return f.anzahl->Editor(); }, true, "3,5",
         "Anzahl", "Keine ganze Zahl"},
        {"plain line edit, comma", [](TypedForm &f) -> QWidget * { return f.stueck; }, false, "3,5", "Stück",
         "Keine ganze Zahl"},
        {"plain line edit, letters", [](TypedForm &f) -> QWidget * { return f.stueck; }, false, "abc", "Stück",
         "Keine ganze Zahl"},
        {"plain currency editor", [](TypedForm &f) -> QWidget * { return f.preis; }, false, "1.23,4", "Preis",
         "Keine gültige Zahl"},
    };

    const QStringList allFields{"RQT_Name", "RQT_Anzahl", "RQT_Stueck", "RQT_Betrag", "RQT_Preis", "RQT_Datum"};
    // Each path saves what the form holds and gives back what it answered:
    // its result, and the text it returned instead of showing it.
    struct Answer {
        int iResult = -1;
        QString sText;
    };
    struct SavePath {
        const char *name;
        bool bKitOnly;   // the manager's UPDATE writes the kit's controls only
        bool bShows;     // the refusal is shown in a box, not returned
        std::function<Answer(TypedForm &, TQZRecord &, TSQX &, const QString &)> save;
    };
    const std::vector<SavePath> paths = {
        {"form manager UPDATE", true, true,
         [](TypedForm &f, TQZRecord &, TSQX &oSQX, const QString &sTable) {
             QString sql;
             Answer a;
             a.iResult = f.manager->QzmSQLUpdate(sql, 1, false, true);
             if (a.iResult != 0)
                 a.sText = oSQX.Execute(sql.replace("RQT_Typed", sTable));
             return a;
         }},
        {"form manager INSERT of the pulled record", false, true,
         [](TypedForm &f, TQZRecord &r, TSQX &oSQX, const QString &sTable) {
             f.manager->SetQzmTableName(sTable);
             r.PullFromMask(&f.widget);
             Answer a;
             a.iResult = f.manager->insertRecord(&r, &oSQX, &a.sText);
             return a;
         }},
        {"UpdateTable", false, true,
         [&allFields](TypedForm &f, TQZRecord &r, TSQX &oSQX, const QString &sTable) {
             r.PullFromMask(&f.widget);
             return Answer{r.UpdateTable(sTable, &oSQX, "QZ", 1, allFields), QString()};
         }},
        {"UpdateTableRaw", false, false,
         [](TypedForm &f, TQZRecord &r, TSQX &oSQX, const QString &sTable) {
             r.PullFromMask(&f.widget);
             return Answer{0, r.UpdateTableRaw(sTable, "RQT_ID", 1, &oSQX)};
         }},
        {"InsertIntoTable", false, true,
         [](TypedForm &f, TQZRecord &r, TSQX &oSQX, const QString &sTable) {
             r.PullFromMask(&f.widget);
             return Answer{r.InsertIntoTable(sTable, &oSQX, "QZ", {}, false), QString()};
         }},
        {"InsertIntoTableRaw", false, true,
         [](TypedForm &f, TQZRecord &r, TSQX &oSQX, const QString &sTable) {
             r.PullFromMask(&f.widget);
             r.SetInt(1, 2);   // a key of its own, so only the refusal stops it
             return Answer{r.InsertIntoTableRaw(sTable, &oSQX), QString()};
         }},
        {"record of a list, UpdateTable", false, true,
         [&allFields](TypedForm &f, TQZRecord &, TSQX &oSQX, const QString &sTable) {
             TypedList list(sTable);
             EXPECT_EQ(list.CreateList(&oSQX, "WHERE RQT_ID=1", "", false), QString());
             TQZRecord *listed = list.GetRecord(1);
             if (!listed)
                 return Answer{};
             listed->PullFromMask(&f.widget);
             EXPECT_TRUE(listed->ChangeInMask(&f.widget));
             return Answer{listed->UpdateTable(sTable, &oSQX, "QZ", 1, allFields), QString()};
         }},
    };

    for (const SavePath &path : paths) {
        for (const TypedCase &c : cases) {
            if (path.bKitOnly && !c.bKit)
                continue;
            SCOPED_TRACE(std::string(path.name) + ": " + c.name);
            TypedForm form(sqx.UserLogin());
            TableRecord record(typedFields());
            ASSERT_TRUE(readRow(table, "RQT_ID", 1, record));
            record.PushIntoMask(&form.widget);
            form.manager->QzmBeginEdit(false, false);
            qztest::typeInto(form.name->Editor(), "Neu");   // a change that can be taken
            QWidget *keys = c.keys(form);
            qztest::typeInto(keys, QString::fromUtf8(c.typed));
            form.name->SetFocus();   // leaves the field
            QApplication::processEvents();

            shown.clear();
            const Answer answer = path.save(form, record, sqx, table);
            const QString expected = refusal(c.field, c.error);
            if (path.bShows) {
                EXPECT_EQ(answer.iResult, 0);
                EXPECT_EQ(answer.sText, QString());
                EXPECT_EQ(shown.size(), 1);
                if (!shown.isEmpty()) {
                    EXPECT_EQ(shown.at(0).kind, MessageKind::Warning);
                    EXPECT_EQ(shown.at(0).text, expected);
                }
                EXPECT_TRUE(keys->hasFocus()) << "the focus is where the text has to be mended";
            } else {
                EXPECT_EQ(answer.sText, expected);
                EXPECT_TRUE(shown.isEmpty());
            }

            EXPECT_EQ(rowCount(table), 1);
            TableRecord back(typedFields());
            ASSERT_TRUE(readRow(table, "RQT_ID", 1, back));
            for (int Nr = 1; Nr <= back.VarCount(); ++Nr) {
                SCOPED_TRACE(back.GetVarName(Nr).toStdString());
                EXPECT_TRUE(sameValue(original, back, Nr)) << back.value(Nr).toString().toStdString();
            }
        }
    }
}

// The record that refused typed text keeps its field as it was and knows
// which one it is; mended and pulled again, the same record saves.
TEST_P(RecordOnDatabase, RecordWithRefusedInputSavesOnceMended)
{
    const QString table = createTable("RQT", typedFields());
    TableRecord stored(typedFields());
    stored.setByName("RQT_Name", "Alt");
    stored.setByName("RQT_Betrag", 1250.5);
    stored.setByName("RQT_Datum", dateOf(2012, 12, 24, 14, 30, 5));
    ASSERT_EQ(stored.InsertIntoTable(table, &sqx, "QZ", {}, false), 1);

    TypedForm form(sqx.UserLogin());
    TableRecord record(typedFields());
    ASSERT_TRUE(readRow(table, "RQT_ID", 1, record));
    record.PushIntoMask(&form.widget);
    form.manager->QzmBeginEdit(false, false);
    qztest::typeInto(form.betrag->Editor(), "1.23,4");
    qztest::typeInto(form.datum->TimeEditor(), "25:99");
    form.name->SetFocus();
    QApplication::processEvents();

    record.PullFromMask(&form.widget);
    EXPECT_DOUBLE_EQ(record.byName("RQT_Betrag").toDouble(), 1250.5);
    EXPECT_EQ(DateTimeToTimestamp(record.byName("RQT_Datum").toDouble()), "20121224143005");
    const QList<RefusedInput> refused = record.refusedInputs();
    ASSERT_EQ(refused.size(), 2);
    EXPECT_EQ(refused.at(0).iField, record.GetVarIndex("RQT_Betrag"));
    EXPECT_EQ(refused.at(0).sField, "Betrag");
    EXPECT_EQ(refused.at(0).sError, "Keine gültige Zahl");
    EXPECT_EQ(refused.at(0).oComponent, form.betrag);
    EXPECT_EQ(refused.at(1).iField, record.GetVarIndex("RQT_Datum"));
    EXPECT_EQ(refused.at(1).sError, "Keine gültige Uhrzeit");
    EXPECT_EQ(record.UpdateTable(table, &sqx, "QZ", 1, {"RQT_Betrag"}), 0);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.at(0).text, refusal("Betrag", "Keine gültige Zahl"));

    // One field mended: the other still stops every write.
    qztest::typeInto(form.betrag->Editor(), "1.234,5");
    form.name->SetFocus();
    QApplication::processEvents();
    record.PullFromMask(&form.widget);
    ASSERT_EQ(record.refusedInputs().size(), 1);
    EXPECT_EQ(record.UpdateTableRaw(table, "RQT_ID", 1, &sqx), refusal("Datum", "Keine gültige Uhrzeit"));

    // Both mended: saved.  The bare date mask with a time is a time without a
    // date, saved as such.
    qztest::typeInto(form.datum->DateEditor()->lineEdit(), ".  .");
    qztest::typeInto(form.datum->TimeEditor(), "08:30");
    form.name->SetFocus();
    QApplication::processEvents();
    EXPECT_EQ(form.datum->QzmInputError(), QString());
    record.PullFromMask(&form.widget);
    EXPECT_FALSE(record.holdsRefusedInput());
    shown.clear();
    EXPECT_EQ(record.UpdateTable(table, &sqx, "QZ", 1, {"RQT_Betrag", "RQT_Datum"}), 1);
    EXPECT_TRUE(shown.isEmpty()) << shown.first().text.toStdString();
    TableRecord back(typedFields());
    ASSERT_TRUE(readRow(table, "RQT_ID", 1, back));
    EXPECT_DOUBLE_EQ(back.byName("RQT_Betrag").toDouble(), 1234.5);
    EXPECT_EQ(DateTimeToTimestamp(back.byName("RQT_Datum").toDouble()).mid(8), "083000");
}

INSTANTIATE_TEST_SUITE_P(Databases, RecordOnDatabase, ::testing::Values(QStringLiteral("SQLITE"), QStringLiteral("MYSQL")),
                         qz::test::DatabaseNamePrinter());
