// SPDX-License-Identifier: MIT
// Tests of the form data manager TQZM_: edit modes and buttons, colours,
// field lookup and the UPDATE and INSERT texts it builds.

#include "controls/cprg_QZ_Controls.h"
#include "controls/cprg_QZ_Controls_check.h"
#include "controls/cprg_QZ_Controls_form_manager.h"
#include "controls/cprg_QZ_Controls_label.h"
#include "controls/cprg_QZ_Controls_list.h"
#include "controls/cprg_QZ_Controls_listbound.h"
#include "database/cprg_QZ_SQX_component.h"
#include "platform/message_dialog.h"
#include "platform/widgets/radio_group.h"
#include "Sys/cprg_UserLogin.h"
#include "tests/common/hostile_values.h"
#include "tests/common/message_recording.h"
#include "tests/common/qt_gtest_printers.h"
#include "tests/common/test_databases.h"
#include "tests/common/test_strings.h"
#include "tests/controls/controls_test_support.h"
#include "tests/database/sqx_fixture.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <cstring>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

// 2024-03-05 14:30:05, the fixed "now" of the correction columns.
TDateTime fixedNow()
{
    // Day and month are single digits and differ, so the expected literals tell padding and field
    // order apart: MYSQL writes 20240305143005, while ADOMDB writes #3-5-2024 14.30.05# with the
    // month first and no leading zeros.
    return qz::fromDateAndTime(QDate(2024, 3, 5), QTime(14, 30, 5));
}

// A form with a manager, a profile and the three buttons.
struct Form {
    // The buttons are children of widget, which deletes them with itself, so the pointers below
    // own nothing. A test may delete a button or the profile earlier, but must not use the member
    // afterwards.
    Form()
    {
        widget.resize(600, 800);
        manager = new TQZM_(&widget);
        manager->SetQzmTableName(QStringLiteral("ADR_Adressen"));
        // Time and GUID are replaced by constants because the tests compare whole statements as
        // text. With the real clock or a new GUID for each call, the correction columns and
        // ADR_ID_PERM would differ in every run.
        manager->setNowFunction(fixedNow);
        manager->setGuidFunction([] { return QStringLiteral("{11111111-2222-3333-4444-555555555555}"); });
        save = new QPushButton(QStringLiteral("Speichern"), &widget);
        undo = new QPushButton(QStringLiteral("Rückgängig"), &widget);
        exit = new QPushButton(QStringLiteral("Schließen"), &widget);
        manager->SetQzmButtonSpeichern(save);
        manager->SetQzmButtonRueck(undo);
        manager->SetQzmButtonExit(exit);
    }

    // Creates a profile of the given type with a fixed user name and links it to the manager,
    // which takes its SQL dialect and its colours from there. The umlaut in the name also shows
    // that the correction column keeps characters outside ASCII. The profile is returned so that a
    // test can change it after it has been linked.
    TUserLogin *linkProfile(const QString &sDbType)
    {
        profile = new TUserLogin(&widget);
        profile->SetDbType(sDbType);
        profile->SetUserNameCalc(TUserLogin::ucFixNameFromHere);
        profile->SetUserNameForDbFix(QStringLiteral("MÜ"));
        manager->SetUserLogin(profile);
        return profile;
    }

    // A profile of the type without a user name for the correction column.
    TUserLogin *linkProfileWithoutUser(const QString &sDbType)
    {
        // The name is emptied only after linking, so the manager has to read it when it builds the
        // statement. The correction column is then written as an empty literal, ADR_KrzKorr='',
        // and not left out.
        TUserLogin *linked = linkProfile(sDbType);
        linked->SetUserNameForDbFix(QString());
        return linked;
    }

    // Creates a control of the given kind on the form, or on the given parent. The column comes
    // from the object name, as the text behind its second underscore: "qzm_EDT_ADR_Name" stands
    // for ADR_Name. With bOwn false the control gets no manager here, which the tests of foreign
    // and loose controls need.
    template <typename Kind>
    Kind *add(const QString &sName, QWidget *parent = nullptr, bool bOwn = true)
    {
        auto *control = new Kind(parent ? parent : &widget);
        control->setObjectName(sName);
        if (bOwn)
            control->SetQZM(manager);
        return control;
    }

    QWidget widget;
    TQZM_ *manager = nullptr;
    TUserLogin *profile = nullptr;
    QPushButton *save = nullptr;
    QPushButton *undo = nullptr;
    QPushButton *exit = nullptr;
};

// ---- the UPDATE text of every kind in every dialect -------------------------

struct DialectCase {
    const char *dbType;   // "" for no profile
    const char *date;     // literal of 2024-03-05 14:30:05
    const char *boolTrue;
    const char *name;     // literal of "O'Brien \"Bob\""
    const char *memo;     // literal of "Pfad C:\Temp" CR LF "Zeile 2" (the memo's line break)
    const char *user;     // literal of the correction user
};

// Each row holds the same five values as the dialect writes them. ADOMDB has TRUE where the others
// have 1, ORACLE joins the line break from chr(13) and chr(10), and SQLITE writes the date without
// quotes. In the MYSQL memo the four backslashes of the C++ literal are two in the SQL text, in
// the other rows there is one.
const DialectCase kDialects[] = {
    // MySQL: the back-end's vS (backslash doubled; quotes, line breaks stay as they are).
    {"MYSQL", "'20240305143005'", "1", R"('O''Brien "Bob"')", "'Pfad C:\\\\Temp\r\nZeile 2'", "'MÜ'"},
    {"ADOMDB", "#3-5-2024 14.30.05#", "TRUE", R"('O''Brien "Bob"')", "'Pfad C:\\Temp\r\nZeile 2'", "'MÜ'"},
    {"MSSQL", "'20240305 14:30:05'", "1", R"('O''Brien "Bob"')", "'Pfad C:\\Temp\r\nZeile 2'", "'MÜ'"},
    {"ORACLE", "'2024-03-05 14:30:05'", "1", R"('O''Brien "Bob"')",
     R"('Pfad C:\Temp' || chr(13) || chr(10) || 'Zeile 2')", "'MÜ'"},
    {"SQLITE", "20240305143005", "1", R"('O''Brien "Bob"')", "'Pfad C:\\Temp\r\nZeile 2'", "'MÜ'"},
};
// Index 4 is the SQLITE row. A dialect inserted before it shifts the index, and the INSERT tests
// would then compare with another dialect's literals.
const DialectCase &sqliteCase() { return kDialects[4]; }

// Runs each of its tests once per dialect on a form with one control of each of eleven kinds.
// SetUp leaves all of them at their reference values and in edit mode, so a test sees only the
// changes it makes itself.
class EveryKind : public ::testing::TestWithParam<DialectCase> {
protected:
    void SetUp() override
    {
        // The profile is linked before the controls are made, so the manager knows the dialect
        // from the start. An empty type leaves the manager without a profile.
        if (*GetParam().dbType)
            form.linkProfile(QString::fromUtf8(GetParam().dbType));
        // One control of each kind, some inside a group box: component order
        // is creation order over the whole form.
        edt = form.add<Tqzm_EDT_>("qzm_EDT_ADR_Name");
        edi = form.add<Tqzm_EDI_>("qzm_EDI_ADR_Alter");
        auto *box = new QGroupBox(&form.widget);
        // These two sit one level deeper, in the group box, but are made between the age and the
        // memo. The expected texts therefore list ADR_Betrag and ADR_Geburt in third and fourth
        // place, not at the end.
        edc = form.add<Tqzm_EDC_>("qzm_EDC_ADR_Betrag", box);
        edd = form.add<Tqzm_EDD_>("qzm_EDD_ADR_Geburt", box);
        mem = form.add<Tqzm_MEM_>("qzm_MEM_ADR_Notiz");
        chk = form.add<Tqzm_CHK_>("qzm_CHK_ADR_Aktiv");
        lab = form.add<Tqzm_LAB_>("qzm_LAB_ADR_Info");
        cmb = form.add<Tqzm_CMB_>("qzm_CMB_ADR_Land");
        cmx = form.add<Tqzm_CMX_>("qzm_CMX_ADR_Anrede");
        cmz = form.add<Tqzm_CMZ_>("qzm_CMZ_ADR_Titel");
        rbn = form.add<Tqzm_RBN_>("qzm_RBN_ADR_Typ");
        for (qz::CodeListControl *list : std::initializer_list<qz::CodeListControl *>{cmb, cmx, cmz, rbn}) {
            // The blanks around the text are deliberate: the text of entry 1 is expected as
            // 'Erster' in the second UPDATE form, so the list has to trim it. The three texts
            // differ, so a wrong entry shows up in the statement.
            list->QzmAddToList("1", " Erster ");
            list->QzmAddToList("2", "Zweiter");
            list->QzmAddToList("3", "Dritter");
        }
        // The first value written is the reference of a new control, as when
        // a record fills the form.
        for (Tqzm *control : form.manager->QzmControls(false))
            control->SetQzmText(QString());
        // The check box and the label get a text of their own after the loop has emptied
        // everything. For the check box "0" is the unchecked state, from which changeAll switches
        // it to true.
        chk->SetQzmText("0");
        lab->SetQzmText("Hinweis");
        // The first argument is the new-record mode, so false stands for editing a stored record.
        // From here on a control counts as changed when its value differs from its reference.
        form.manager->QzmBeginEdit(false, false);
    }

    // Gives every kind except the label a value that differs from its reference. The label keeps
    // its text because no statement writes it.
    void changeAll()
    {
        edt->SetQzmValue(QStringLiteral("O'Brien \"Bob\""));
        edi->SetQzmValue(42);
        edc->SetQzmValue(1234.5);
        edd->SetQzmValue(fixedNow());
        // The text is set with a bare LF, while the expected literals contain CR LF: the memo
        // holds its own form of line break, and that form is what gets stored.
        mem->SetQzmValue(QStringLiteral("Pfad C:\\Temp\nZeile 2"));
        chk->SetQzmValue(true);
        // The lists are set by number: 1, 2 and 3 for the combos and 2 for the radio group.
        // QzmSQLUpdate writes these numbers, and QzmSQLUpdate2 writes 'Erster', 'Zweiter' and
        // 'Dritter' for the combos but still 2 for the radio group.
        cmb->SetQzmValue(1);
        cmx->SetQzmValue(2);
        cmz->SetQzmValue(3);
        rbn->SetQzmValue(2);
    }

    QString lit(const char *s) const { return QString::fromUtf8(s); }

    Form form;
    Tqzm_EDT_ *edt = nullptr;
    Tqzm_EDI_ *edi = nullptr;
    Tqzm_EDC_ *edc = nullptr;
    Tqzm_EDD_ *edd = nullptr;
    Tqzm_MEM_ *mem = nullptr;
    Tqzm_CHK_ *chk = nullptr;
    Tqzm_LAB_ *lab = nullptr;
    Tqzm_CMB_ *cmb = nullptr;
    Tqzm_CMX_ *cmx = nullptr;
    Tqzm_CMZ_ *cmz = nullptr;
    Tqzm_RBN_ *rbn = nullptr;
};

TEST_P(EveryKind, UpdateWritesEveryChangedControlInComponentOrder)
{
    const DialectCase &d = GetParam();
    changeAll();
    QString sql;
    // The third argument takes the controls of every manager and of none, the fourth adds the two
    // correction columns. The return value is the key that was passed in, here 17, and 0 would
    // mean that no statement was built.
    EXPECT_EQ(form.manager->QzmSQLUpdate(sql, 17, false, true), 17);
    // The key column is made from the table's prefix, ADR_Adressen giving ADR_ID. Numbers carry no
    // quotes and a decimal point whatever the dialect; only the name, date, memo, check box and
    // user literals come from the table of dialects.
    const QString expected = "UPDATE ADR_Adressen SET ADR_Name=" + lit(d.name) + ",ADR_Alter=42"
        + ",ADR_Betrag=1234.5,ADR_Geburt=" + lit(d.date) + ",ADR_Notiz=" + lit(d.memo) + ",ADR_Aktiv="
        + lit(d.boolTrue) + ",ADR_Land=1,ADR_Anrede=2,ADR_Titel=3,ADR_Typ=2" + ",ADR_Standkorr=" + lit(d.date)
        + ",ADR_KrzKorr=" + lit(d.user) + " WHERE ADR_ID=17";
    EXPECT_EQ(str(sql), str(expected));
}

TEST_P(EveryKind, Update2WritesTheCombosShownTextAndAlwaysTheCorrection)
{
    const DialectCase &d = GetParam();
    changeAll();
    QString sql;
    // This form of the UPDATE has no flags: it takes the manager's own controls and writes
    // ADR_Standkorr and ADR_KrzKorr each time.
    EXPECT_EQ(form.manager->QzmSQLUpdate2(sql, 5), 5);
    const QString expected = "UPDATE ADR_Adressen SET ADR_Name=" + lit(d.name) + ",ADR_Alter=42"
        + ",ADR_Betrag=1234.5,ADR_Geburt=" + lit(d.date) + ",ADR_Notiz=" + lit(d.memo) + ",ADR_Aktiv="
        + lit(d.boolTrue) + ",ADR_Land='Erster',ADR_Anrede='Zweiter',ADR_Titel='Dritter',ADR_Typ=2"
        + ",ADR_Standkorr=" + lit(d.date) + ",ADR_KrzKorr=" + lit(d.user) + " WHERE ADR_ID=5";
    EXPECT_EQ(str(sql), str(expected));
}

TEST_P(EveryKind, UnchangedControlsAndTheLabelAreLeftOut)
{
    edt->SetQzmValue("x");
    QString sql;
    form.manager->QzmSQLUpdate(sql, 3, false, false);
    // Ten controls are unchanged and only the name is written. The correction columns are left out
    // as well, because the last argument is false.
    EXPECT_EQ(str(sql), "UPDATE ADR_Adressen SET ADR_Name='x' WHERE ADR_ID=3");
    edt->SetQzmValue("");   // back to the reference value
    form.manager->QzmSQLUpdate(sql, 3, false, false);
    // With nothing changed and no correction asked for, the SET list is empty, which leaves two
    // blanks before WHERE. A caller has to ask for changes before it runs such a text, as the test
    // with the hostile values does.
    EXPECT_EQ(str(sql), "UPDATE ADR_Adressen SET  WHERE ADR_ID=3");
}

TEST_P(EveryKind, AllTakesAControlOfNoManagerInTheManagersDialect)
{
    const DialectCase &d = GetParam();
    // Made after editing began, so the manager has not taken it over. The last argument false
    // keeps add from linking it.
    auto *loose = form.add<Tqzm_EDT_>("qzm_EDT_ADR_Ort", nullptr, false);
    loose->SetQzmText(QString());
    // Takes the current empty text as the reference, so the value set next counts as a change.
    loose->QzmExecute_ValToOrg();
    loose->SetQzmValue(QStringLiteral("O'Brien \"Bob\""));
    QString sql;
    form.manager->QzmSQLUpdate(sql, 9, true, false);
    EXPECT_EQ(str(sql), str("UPDATE ADR_Adressen SET ADR_Ort=" + lit(d.name) + " WHERE ADR_ID=9"));
    // The part for a single control starts with a comma, ready to be appended to a list. The
    // control itself knows no dialect, so the literal has to come from the manager that was asked.
    EXPECT_EQ(str(form.manager->QzmUpdateModified(loose)), str(",ADR_Ort=" + lit(d.name)));
    EXPECT_EQ(loose->QZM(), nullptr) << "the control stays without a manager";
    // Without "All" it is not taken, and the own controls' save, which would
    // skip what was typed into it, is refused.
    std::vector<qz::MessageRequest> shown;
    // Collects the messages in shown while it lives. It is declared after the vector and so ends
    // before it, which any test using it has to keep.
    const qz::test::MessageRecording recording(shown);
    // A marker text: if it is still there afterwards, the refused save has not touched the
    // caller's string. The other refusal tests use the same word in the same way.
    sql = "vorher";
    EXPECT_EQ(form.manager->QzmSQLUpdate(sql, 9, false, false), 0);
    EXPECT_EQ(str(sql), "vorher");
    ASSERT_EQ(shown.size(), 1u);
    // The control has no caption, so the message falls back to its column name, ADR_Ort.
    EXPECT_TRUE(shown[0].text.startsWith("Das Feld \"ADR_Ort\" ist mit keinem Formular-Manager verbunden"))
        << str(shown[0].text);
}

std::string dialectName(const ::testing::TestParamInfo<DialectCase> &info)
{
    // The text becomes part of the test's name. GoogleTest accepts only letters, digits and
    // underscores there and wants each name once, so a new dbType in the table has to keep to
    // that.
    return *info.param.dbType ? info.param.dbType : "NoProfile";
}

INSTANTIATE_TEST_SUITE_P(Dialects, EveryKind, ::testing::ValuesIn(kDialects), dialectName);

// ---- UPDATE details ---------------------------------------------------------------

TEST(FormManagerUpdate, PlainRadioGroupsAreAlwaysWrittenButNotTheKindsEditor)
{
    Form form;
    form.linkProfile("MYSQL");
    // This kind shows its choices in a radio group of its own. That inner group must not be
    // mistaken for a plain one on the form, or the statement would get another entry for it.
    auto *rbn = form.add<Tqzm_RBN_>("qzm_RBN_ADR_Typ");
    rbn->QzmAddToList("1", "a");
    auto *plain = new qz::RadioGroup(&form.widget);
    plain->setObjectName("qzm_RGP_ADR_Gruppe");
    plain->setItems({"x", "y", "z"});
    auto *box = new QGroupBox(&form.widget);
    auto *unselected = new qz::RadioGroup(box);
    // Left without a selection and placed inside a box: the group must still be found, and must be
    // written as 0.
    unselected->setObjectName("qzm_RGP_ADR_Leer");
    unselected->setItems({"x"});
    form.manager->QzmBeginEdit(false, false);
    plain->setItemIndex(2);

    QString sql;
    form.manager->QzmSQLUpdate(sql, 1, false, false);
    // A plain group has no reference value, so it is written each time as its item index plus one:
    // index 2 gives 3, and no selection, index -1, gives 0. The radio kind ADR_Typ was not changed
    // and is absent.
    EXPECT_EQ(str(sql), "UPDATE ADR_Adressen SET ADR_Gruppe=3,ADR_Leer=0 WHERE ADR_ID=1");
    form.manager->QzmSQLUpdate2(sql, 1);
    // QzmSQLUpdate2 leaves plain radio groups out, so only the correction columns remain here.
    EXPECT_EQ(str(sql), "UPDATE ADR_Adressen SET ADR_Standkorr='20240305143005',ADR_KrzKorr='MÜ' WHERE ADR_ID=1");
}

TEST(FormManagerUpdate, RadioGroupsAndControlsKeepTheOwnersComponentOrder)
{
    // One pass over the owner: a radio group between two controls stays
    // between them, and the bottom panel (no kit control) is looked into.
    Form form;
    form.linkProfile("MYSQL");
    // Declared after form and therefore destroyed before it, while the widget it was made for
    // still exists.
    TQZM_ second(&form.widget);
    auto *first = form.add<Tqzm_EDT_>("qzm_EDT_ADR_Erst");
    auto *group = new qz::RadioGroup(&form.widget);
    group->setObjectName("qzm_RGP_ADR_Gruppe");
    group->setItems({"x", "y"});
    group->setItemIndex(0);
    auto *panel = new Tqzm_PAN_Bottom(&form.widget);
    // Made without the form's manager and then given to the second one. It thus lies between the
    // own controls in component order but belongs to another manager.
    auto *onPanel = form.add<Tqzm_EDT_>("qzm_EDT_ADR_Panel", panel, false);
    onPanel->SetQZM(&second);
    auto *last = form.add<Tqzm_EDI_>("qzm_EDI_ADR_Letzt");
    for (Tqzm *control : form.manager->QzmControls(true))
        control->SetQzmText(QString());
    // The "All" call is needed to put the second manager's control into edit mode too;
    // QzmBeginEdit reaches the own controls only.
    form.manager->QzmBeginEditAll(false);
    first->SetQzmValue("a");
    onPanel->SetQzmValue("b");
    last->SetQzmValue(3);

    QString sql;
    form.manager->QzmSQLUpdate(sql, 1, true, false);
    // The index 0 of the group gives ADR_Gruppe=1, in its place between the first and the panel's
    // control. The last control follows the panel although the panel's child is nested deeper.
    EXPECT_EQ(str(sql), "UPDATE ADR_Adressen SET ADR_Erst='a',ADR_Gruppe=1,ADR_Panel='b',ADR_Letzt=3 WHERE ADR_ID=1");
    form.manager->QzmSQLUpdate(sql, 1, false, false);
    // Without "All" the second manager's ADR_Panel drops out. The radio group belongs to no
    // manager and is still written.
    EXPECT_EQ(str(sql), "UPDATE ADR_Adressen SET ADR_Erst='a',ADR_Gruppe=1,ADR_Letzt=3 WHERE ADR_ID=1");
}

// A login name longer than the correction column (20 characters) is cut to
// it in the UPDATE and the INSERT: a strict server refuses the row otherwise.
TEST(FormManagerUpdate, LongUserNameIsCutToTheCorrectionColumn)
{
    Form form;
    TUserLogin *profile = form.linkProfile("MYSQL");
    // 28 characters, cut to "Ölgard.Müller-Lüdens". The cut counts characters and not bytes: those
    // 20 characters take 23 bytes in UTF-8 because of the three umlauts.
    const QString sLong = QStringLiteral("Ölgard.Müller-Lüdenscheidt.x");
    profile->SetUserNameForDbFix(sLong);
    form.manager->QzmBeginEdit(false, false);
    QString sql;
    form.manager->QzmSQLUpdate(sql, 1, false, true);
    EXPECT_EQ(str(sql), "UPDATE ADR_Adressen SET ADR_Standkorr='20240305143005',ADR_KrzKorr='"
                            + str(sLong.left(20)) + "' WHERE ADR_ID=1");
    form.manager->QzmSQLUpdate2(sql, 1);
    // Both ways to build the UPDATE have to cut the name. The WHERE directly behind the literal
    // shows that nothing of the rest follows.
    EXPECT_TRUE(sql.contains("ADR_KrzKorr='" + sLong.left(20) + "' WHERE")) << str(sql);
}

TEST(FormManagerUpdate, DoNotUpdateIsNeverWritten)
{
    Form form;
    form.linkProfileWithoutUser("SQLITE");
    auto *edt = form.add<Tqzm_EDT_>("qzm_EDT_ADR_Name");
    edt->SetQzmDoNotUpdate(true);
    form.manager->QzmBeginEdit(false, false);
    edt->SetQzmValue("neu");
    // Makes sure that the control really is changed. Otherwise the empty SET list below would
    // prove nothing about the flag.
    ASSERT_TRUE(edt->QzmModified());
    QString sql;
    form.manager->QzmSQLUpdate(sql, 2, true, false);
    EXPECT_EQ(str(sql), "UPDATE ADR_Adressen SET  WHERE ADR_ID=2");
    form.manager->QzmSQLUpdate2(sql, 2);
    // The flag holds for both ways to build the statement, even with "All". The correction columns
    // are no controls and are written all the same.
    EXPECT_EQ(str(sql), "UPDATE ADR_Adressen SET ADR_Standkorr=20240305143005,ADR_KrzKorr='' WHERE ADR_ID=2");
}

TEST(FormManagerUpdate, FieldnameWinsOverTheNameAndThePrefixIsTrimmed)
{
    Form form;
    form.linkProfileWithoutUser("SQLITE");
    // The blanks around PER test how the prefix is found: the part before the underscore is
    // trimmed, which gives PER_ID as the key column. The table name itself goes into the statement
    // as it was set, so the expected text has two blanks after UPDATE.
    form.manager->SetQzmTableName(" PER _Personen");
    // By its name alone this control would stand for the column X; the field name set on the next
    // line takes precedence and gives PER_Zahl.
    auto *edi = form.add<Tqzm_EDI_>("qzm_EDI_X");
    edi->SetQzmFieldname("PER_Zahl");
    form.manager->QzmBeginEdit(false, false);
    edi->SetQzmValue(3);
    QString sql;
    form.manager->QzmSQLUpdate(sql, 4, false, false);
    EXPECT_EQ(str(sql), "UPDATE  PER _Personen SET PER_Zahl=3 WHERE PER_ID=4");
}

// ---- typed text that cannot be taken stops the save ----------------------------------

struct InvalidInputCase {
    const char *name;
    // A function and not a ready control, because each case gets a form of its own and the control
    // can be made only once that form exists.
    std::function<Tqzm *(Form &)> make;   // an own control captioned "Betrag" or so
    const char *typed;
    const char *caption;
    const char *error;
};

std::vector<InvalidInputCase> invalidInputCases()
{
    // The texts are judged by German rules, with a comma for decimals and points between groups of
    // three digits. "1.23,4" has a group of two, "41,5" is a number but not a whole one, and 31
    // February does not exist.
    return {
        {"amount", [](Form &f) { return f.add<Tqzm_EDC_>("qzm_EDC_ADR_Betrag"); }, "1.23,4", "Betrag",
         "Keine gültige Zahl"},
        {"letters", [](Form &f) { return f.add<Tqzm_EDC_>("qzm_EDC_ADR_Betrag"); }, "zwanzig", "Betrag",
         "Keine gültige Zahl"},
        {"whole number", [](Form &f) { return f.add<Tqzm_EDI_>("qzm_EDI_ADR_Alter"); }, "41,5", "Alter",
         "Keine ganze Zahl"},
        {"date", [](Form &f) { return f.add<Tqzm_EDD_>("qzm_EDD_ADR_Geburt"); }, "31.02.1964", "Geburtsdatum",
         "Kein gültiges Datum"},
    };
}

// The widget that takes the keys of a control.
QWidget *keysOf(Tqzm *control)
{
    // A date control is made of a date and a time editor, so its keys go to the line edit of the
    // date part. The other kinds take them directly in EditControl.
    if (auto *date = qobject_cast<Tqzm_EDD_ *>(control))
        return date->DateEditor()->lineEdit();
    return control->EditControl();
}

TEST(FormManagerInvalidInput, UpdateAndInsertAreRefusedNamingTheField)
{
    for (const InvalidInputCase &c : invalidInputCases()) {
        SCOPED_TRACE(c.name);
        Form form;
        form.linkProfileWithoutUser("SQLITE");
        // Set before the controls are made and typed into. Without it the machine's own locale
        // would decide whether a comma or a point is the decimal sign.
        form.widget.setLocale(QLocale(QLocale::German, QLocale::Germany));
        auto *name = form.add<Tqzm_EDT_>("qzm_EDT_ADR_Name");
        Tqzm *field = c.make(form);
        field->SetLabel_Caption(QString::fromUtf8(c.caption));
        field->move(0, 30);
        form.manager->QzmBeginEdit(false, false);
        // A valid change in another field, so that the refusal is shown to stop the whole save and
        // not just to skip the bad field.
        qztest::typeInto(name->EditControl(), "Meier");
        qztest::typeInto(keysOf(field), QString::fromUtf8(c.typed));
        name->SetFocus();   // leaves the field
        // Lets pending events run before the error state is read, since the typed text is judged
        // when the field is left.
        QApplication::processEvents();
        EXPECT_EQ(field->QzmInputError(), QString::fromUtf8(c.error));
        EXPECT_EQ(form.manager->invalidInputControl(false), field);

        std::vector<qz::MessageRequest> shown;
        const qz::test::MessageRecording recording(shown);
        QString sql = "vorher";
        EXPECT_EQ(form.manager->QzmSQLUpdate(sql, 2, false, true), 0);
        EXPECT_EQ(form.manager->QzmSQLUpdate2(sql, 2), 0);
        EXPECT_EQ(str(sql), "vorher");
        // One message for each refused call. Both ways to build the statement go through the same
        // check, and neither changes the text.
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0].kind, qz::MessageKind::Warning);
        EXPECT_TRUE(shown[0].text.contains(QStringLiteral("\"%1\"").arg(QString::fromUtf8(c.caption))))
            << shown[0].text.toStdString();
        EXPECT_TRUE(shown[0].text.contains(QString::fromUtf8(c.error))) << shown[0].text.toStdString();
        EXPECT_TRUE(shown[0].text.contains("nichts gespeichert")) << shown[0].text.toStdString();
        EXPECT_TRUE(keysOf(field)->hasFocus());   // where the user has to mend it

        // Mended, the same form saves.
        qztest::typeInto(keysOf(field), QString());
        // Empty text counts as valid input, so clearing the field is enough to end the refusal.
        EXPECT_EQ(form.manager->invalidInputControl(false), nullptr);
        EXPECT_EQ(form.manager->QzmSQLUpdate(sql, 2, false, false), 2);
        EXPECT_TRUE(sql.startsWith("UPDATE ADR_Adressen SET ADR_Name='Meier'")) << sql.toStdString();
        EXPECT_EQ(shown.size(), 2u);
    }
}

// Undo (QzmRueckEdit) after text that cannot be taken: every field shows its
// stored value again, the error state and its tooltip end, nothing counts as
// changed and the form saves again.  The time part of a date field is one of
// them ("25:99" is no time of day).
TEST(FormManagerInvalidInput, UndoRestoresTheStoredValuesAndEndsTheErrorState)
{
    Form form;
    form.linkProfileWithoutUser("SQLITE");
    form.widget.setLocale(QLocale(QLocale::German, QLocale::Germany));
    auto *name = form.add<Tqzm_EDT_>("qzm_EDT_ADR_Name");
    auto *alter = form.add<Tqzm_EDI_>("qzm_EDI_ADR_Alter");
    auto *betrag = form.add<Tqzm_EDC_>("qzm_EDC_ADR_Betrag");
    auto *termin = form.add<Tqzm_EDD_>("qzm_EDD_ADR_Termin");
    alter->SetLabel_Caption("Alter");
    betrag->SetLabel_Caption("Betrag");
    termin->SetLabel_Caption("Termin");
    int y = 0;
    for (Tqzm *c : std::initializer_list<Tqzm *>{name, alter, betrag, termin}) {
        c->setGeometry(0, y, 400, 21);
        y += 30;
    }
    // The stored values are given in a neutral form: a decimal point for the amount and year to
    // second without separators for the date. The fields show them in the form of the locale.
    name->SetQzmText("Meier");
    alter->SetQzmText("41");
    betrag->SetQzmText("1250.5");
    termin->SetQzmText("20121224083000");
    form.manager->QzmBeginEdit(false, false);
    ASSERT_FALSE(form.manager->QzmIsChanged());

    const struct {
        Tqzm *field;
        // Kept apart from the field because the date control has two editors: one case types into
        // its time part, the next into its date part, and both have to undo to the same stored
        // value.
        QWidget *keys;
        const char *typed;
        const char *error;
        const char *stored;   // QzmText after the undo
    } cases[] = {
        {alter, alter->EditControl(), "41,5", "Keine ganze Zahl", "41"},
        {betrag, betrag->EditControl(), "1.250,5,0", "Keine gültige Zahl", "1250,5"},
        {termin, termin->TimeEditor(), "25:99", "Keine gültige Uhrzeit", "20121224083000"},
        {termin, termin->DateEditor()->lineEdit(), "31.02.2012", "Kein gültiges Datum", "20121224083000"},
    };
    // All cases run on one form, one after the other. Each round has to leave the form unchanged
    // and without an error, or the next would fail for a reason of its predecessor.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        qztest::typeInto(c.keys, QString::fromUtf8(c.typed));
        name->SetFocus();
        QApplication::processEvents();
        EXPECT_EQ(c.field->QzmColor(), qz::kInvalidInputColor);
        EXPECT_EQ(str(c.keys->toolTip()), c.error);
        // Text that cannot be taken still counts as a change for the buttons. Save stays enabled,
        // so the user can press it and be told which field is wrong.
        EXPECT_TRUE(form.save->isEnabled());
        // Made anew for each case, so the counts below start at zero every round.
        std::vector<qz::MessageRequest> shown;
        const qz::test::MessageRecording recording(shown);
        QString sql = "vorher";
        EXPECT_EQ(form.manager->QzmSQLUpdate(sql, 2, false, false), 0);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].text.contains(QStringLiteral("\"%1\"").arg(c.field->GetLabel_Caption())))
            << str(shown[0].text);
        EXPECT_TRUE(shown[0].text.contains(QString::fromUtf8(c.error))) << str(shown[0].text);

        // One call has to restore the value, colour, tooltip and buttons together. If any of them
        // stayed behind, the checks below or the next case would show it.
        form.manager->QzmRueckEdit(false);
        EXPECT_EQ(str(c.field->GetQzmText()), c.stored);
        EXPECT_FALSE(c.field->QzmInputErrorShown());
        EXPECT_EQ(c.field->QzmInputError(), QString());
        EXPECT_NE(c.field->QzmColor(), qz::kInvalidInputColor);
        EXPECT_EQ(str(c.keys->toolTip()), "");
        EXPECT_FALSE(c.field->QzmModified());
        EXPECT_FALSE(form.manager->QzmIsChanged());
        EXPECT_FALSE(form.save->isEnabled());
        // Leaving the field again shows no error.
        c.keys->setFocus();
        name->SetFocus();
        QApplication::processEvents();
        EXPECT_FALSE(c.field->QzmInputErrorShown());
        // Returns the key again and shows no second message, so the undo has also lifted the
        // refusal and not only its display.
        EXPECT_EQ(form.manager->QzmSQLUpdate(sql, 2, false, false), 2);
        EXPECT_EQ(shown.size(), 1u);
    }
    // Both parts are back after the two date cases: 20121224083000 is shown as 24.12.2012 and
    // 08:30:00.
    EXPECT_EQ(str(termin->TimeEditor()->text()), "08:30:00");
    EXPECT_EQ(str(termin->DateEditor()->text()), "24.12.2012");
}

// ---- edit modes, buttons, colours ------------------------------------------------------

TEST(FormManagerEditing, ButtonsFollowTheStateAndTheChanges)
{
    Form form;
    auto *edt = form.add<Tqzm_EDT_>("qzm_EDT_ADR_Name");
    edt->SetQzmText("Alt");
    bool lastChanged = false;
    int notified = 0;
    // The signal carries the control that changed and whether anything is changed now. Each call
    // has to name the edit field, and the last state is kept to be compared after each step.
    QObject::connect(form.manager, &qz::ControlManager::OnQzmChangeClick, [&](QObject *sender, bool changed) {
        EXPECT_EQ(sender, edt);
        lastChanged = changed;
        ++notified;
    });
    // isVisible is false for any child of a window that is not shown, so without this the checks
    // for visible buttons could not succeed.
    form.widget.show();
    form.manager->QzmEndeEdit();
    EXPECT_FALSE(form.save->isVisible());
    EXPECT_FALSE(form.undo->isVisible());
    EXPECT_FALSE(form.exit->isVisible());

    form.manager->QzmBeginEdit(true, false);
    EXPECT_TRUE(form.manager->QzmIsEditing());
    // Follows from the first argument, true, of QzmBeginEdit.
    EXPECT_TRUE(form.manager->QzmNewRecordModus());
    EXPECT_TRUE(edt->QzmEditMode());
    EXPECT_TRUE(form.save->isVisible());
    // At the start of editing save and undo are visible but disabled, and exit is enabled. The
    // first change turns all three round, so the user can leave only after saving or undoing.
    EXPECT_FALSE(form.save->isEnabled());
    EXPECT_TRUE(form.save->isDefault());
    EXPECT_TRUE(form.undo->isVisible());
    EXPECT_FALSE(form.undo->isEnabled());
    EXPECT_TRUE(form.exit->isVisible());
    EXPECT_TRUE(form.exit->isEnabled());
    // The same value as the default of QzmColorEnabled, 16119285. After a change the field takes
    // 0xC0FFFF, which is 12648447, the default of QzmColorChanged.
    EXPECT_EQ(edt->QzmColor(), TColor(0xF5F5F5));

    qztest::typeInto(edt->EditControl(), "Neu");
    EXPECT_TRUE(form.manager->QzmIsChanged());
    EXPECT_TRUE(form.save->isEnabled());
    EXPECT_TRUE(form.undo->isEnabled());
    EXPECT_FALSE(form.exit->isEnabled());
    EXPECT_TRUE(lastChanged);
    EXPECT_GT(notified, 0);
    EXPECT_EQ(edt->QzmColor(), TColor(0xC0FFFF));

    // typeInto replaces the whole text. As "Alt" equals the reference again, the form counts as
    // unchanged: the state compares values and does not remember that there was typing.
    qztest::typeInto(edt->EditControl(), "Alt");
    EXPECT_FALSE(form.manager->QzmIsChanged());
    EXPECT_FALSE(form.save->isEnabled());
    EXPECT_TRUE(form.exit->isEnabled());
    EXPECT_FALSE(lastChanged);

    qztest::typeInto(edt->EditControl(), "Anders");
    form.manager->QzmRueckEdit(false);
    EXPECT_EQ(edt->QzmValue(), "Alt");
    EXPECT_FALSE(form.save->isEnabled());
    EXPECT_FALSE(form.undo->isEnabled());
    EXPECT_TRUE(form.exit->isEnabled());
    EXPECT_TRUE(form.manager->QzmIsEditing()) << "undo stays in editing";
    EXPECT_TRUE(edt->QzmEditMode());

    form.manager->QzmEndeEdit();
    // Ending the edit resets the manager's state, the control's edit mode and the buttons'
    // visibility; undo above changed only the value and the enabled states.
    EXPECT_FALSE(form.manager->QzmIsEditing());
    EXPECT_FALSE(edt->QzmEditMode());
    EXPECT_FALSE(form.save->isVisible());
    EXPECT_FALSE(form.exit->isVisible());
}

TEST(FormManagerEditing, EscapeClicksTheExitButtonWhileItIsEnabled)
{
    Form form;
    auto *edt = form.add<Tqzm_EDT_>("qzm_EDT_ADR_Name");
    int exits = 0;
    // Counts real clicks of the exit button. The key goes to the edit field, so the count shows
    // that Escape reaches the button from there.
    QObject::connect(form.exit, &QPushButton::clicked, [&] { ++exits; });
    form.manager->QzmBeginEdit(false, false);
    qztest::typeInto(edt->EditControl(), "x");
    QTest::keyClick(edt->EditControl(), Qt::Key_Escape);
    EXPECT_EQ(exits, 0) << "exit is disabled while something changed";
    // Undo takes back the "x" and with it enables the exit button, so the same key now works.
    form.manager->QzmRueckEdit(false);
    QTest::keyClick(edt->EditControl(), Qt::Key_Escape);
    EXPECT_EQ(exits, 1);
}

TEST(FormManagerEditing, OwnAndAllControls)
{
    Form form;
    auto *own = form.add<Tqzm_EDT_>("qzm_EDT_ADR_Name");
    auto *other = form.add<Tqzm_EDT_>("qzm_EDT_ADR_Ort", nullptr, false);
    // Two managers on one form. Each step below runs the call for the own controls first and then
    // its "All" form, and checks that only the second reaches the control of this manager.
    TQZM_ second(&form.widget);
    other->SetQZM(&second);

    form.manager->QzmBeginEdit(false, false);
    EXPECT_TRUE(own->QzmEditMode());
    EXPECT_FALSE(other->QzmEditMode());
    form.manager->QzmBeginEditAll(false);
    EXPECT_TRUE(other->QzmEditMode());

    other->SetQzmValue("x");
    EXPECT_FALSE(form.manager->QzmIsChanged());
    EXPECT_TRUE(form.manager->QzmIsChangedAll());
    form.manager->QzmRueckEdit(false);
    // The undo of the own controls leaves a foreign change alone; only QzmRueckEditAll brings it
    // back to the empty reference.
    EXPECT_EQ(other->QzmValue(), "x");
    form.manager->QzmRueckEditAll();
    EXPECT_EQ(other->QzmValue(), "");

    other->SetQzmValue("y");
    // A reset ends the modified state of the controls it reaches. The foreign control stays
    // modified until the "All" form is called.
    form.manager->QzmBeginReset(false);
    EXPECT_TRUE(other->QzmModified());
    form.manager->QzmBeginResetAll();
    EXPECT_FALSE(other->QzmModified());

    form.manager->QzmEndeEdit();
    EXPECT_TRUE(other->QzmEditMode()) << "QzmEndeEdit takes the own controls only";
}

// The changed state follows a modified control that leaves the manager, the
// form, or goes away, and one that is modified without a change event.
TEST(FormManagerEditing, ChangedStateFollowsControlsThatLeave)
{
    Form form;
    auto *first = form.add<Tqzm_EDT_>("qzm_EDT_ADR_Name");
    auto *second = form.add<Tqzm_EDT_>("qzm_EDT_ADR_Ort");
    TQZM_ other(&form.widget);
    form.manager->QzmBeginEdit(false, false);
    EXPECT_FALSE(form.manager->QzmIsChanged());

    first->SetQzmValue("x");
    EXPECT_TRUE(form.manager->QzmIsChanged());
    // The changed control moves to another manager and takes its change along: the own state falls
    // back at once, while the "All" state still sees it on the form.
    first->SetQZM(&other);
    EXPECT_FALSE(form.manager->QzmIsChanged());
    EXPECT_TRUE(form.manager->QzmIsChangedAll());
    first->SetQZM(form.manager);
    // The value "x" was kept during the move, so the control counts again as soon as it is back.
    EXPECT_TRUE(form.manager->QzmIsChanged());

    // A second window outside the form. Moving the control there removes it even from the "All"
    // state, although its manager was not changed; it has to be moved back before this local
    // widget ends and deletes its children.
    QWidget elsewhere;
    first->setParent(&elsewhere);
    EXPECT_FALSE(form.manager->QzmIsChanged());
    EXPECT_FALSE(form.manager->QzmIsChangedAll());
    first->setParent(&form.widget);
    EXPECT_TRUE(form.manager->QzmIsChanged());

    second->SetQzmValue("y");
    delete first;
    // The deleted control no longer counts, but the second one holds "y" and keeps the form
    // changed. The next step takes that away too.
    EXPECT_TRUE(form.manager->QzmIsChanged());
    second->QzmExecute_ValToOrg();   // no change event: the reference takes the value
    EXPECT_FALSE(form.manager->QzmIsChanged());
    // Sets the value back from the reference, which is "y" since the step before. The "z" set next
    // differs from it, so the form is changed again.
    second->QzmExecute_OrgToVal();
    second->SetQzmValue("z");
    EXPECT_TRUE(form.manager->QzmIsChanged());
}

TEST(FormManagerEditing, EndeEditAllKeepsIsEditing)
{
    Form form;
    auto *edt = form.add<Tqzm_EDT_>("qzm_EDT_ADR_Name", nullptr, false);
    form.manager->QzmBeginEditAll(false);
    form.manager->QzmEndeEditAll();
    // QzmEndeEditAll ends the edit mode of the controls and hides the buttons, but leaves the
    // manager's own flag as it is. Only QzmEndeEdit clears that flag, and the later "All" call
    // does not set it again.
    EXPECT_TRUE(form.manager->QzmIsEditing());
    EXPECT_FALSE(edt->QzmEditMode());
    // The form is never shown in this test, so isVisible would be false in any case. isVisibleTo
    // tells whether the button itself is hidden.
    EXPECT_FALSE(form.save->isVisibleTo(&form.widget));
    form.manager->QzmEndeEdit();
    form.manager->QzmEndeEditAll();
    EXPECT_FALSE(form.manager->QzmIsEditing());
}

TEST(FormManagerEditing, MandatoryFieldsArePlausibleOnlyWhenFilled)
{
    Form form;
    EXPECT_TRUE(form.manager->QzmIsPlausiZwang()) << "no controls";
    auto *edt = form.add<Tqzm_EDT_>("qzm_EDT_ADR_Name");
    edt->SetQzmZwang(true);
    auto *loose = form.add<Tqzm_EDT_>("qzm_EDT_ADR_Ort", nullptr, false);
    loose->SetQzmZwang(true);
    EXPECT_FALSE(form.manager->QzmIsPlausiZwang());
    edt->SetQzmValue("da");
    EXPECT_TRUE(form.manager->QzmIsPlausiZwang()) << "a mandatory control of no manager does not count";
}

TEST(FormManagerEditing, RemovedButtonsAndProfileAreNoLongerUsed)
{
    Form form;
    form.linkProfile("MYSQL");
    auto *edt = form.add<Tqzm_EDT_>("qzm_EDT_ADR_Name");
    // The objects are deleted while the manager still refers to them. It has to drop its pointers
    // by itself, because the calls below go through all buttons and the profile.
    delete form.save;
    delete form.exit;
    delete form.profile;
    EXPECT_EQ(form.manager->QzmButtonSpeichern(), nullptr);
    EXPECT_EQ(form.manager->UserLogin(), nullptr);
    form.manager->QzmBeginEdit(false, false);
    edt->SetQzmValue("a'b");
    edt->QzmSetNotifyButtons();
    // The button that is left still follows the changes, so the two deleted ones do not end the
    // notification.
    EXPECT_TRUE(form.undo->isEnabled());
    form.manager->QzmEndeEdit();
    // Without a profile the manager knows no dialect: no literal, and no statement.
    EXPECT_EQ(form.manager->QzmStringToSQL("a'b"), QString());
    QString sql = "vorher";
    std::vector<qz::MessageRequest> shown;
    // Without a dialect the UPDATE is refused with a message, which is taken here and not shown.
    const qz::test::MessageRecording recording(shown);
    EXPECT_EQ(form.manager->QzmSQLUpdate(sql, 1, false, true), 0);
    EXPECT_EQ(str(sql), "vorher");
}

TEST(FormManagerColours, OwnValuesOrTheProfilesWhenLinked)
{
    Form form;
    // The defaults are given as decimal numbers: 16119285 is 0xF5F5F5, 13160660 is 0xC8D0D4,
    // 12648447 is 0xC0FFFF and 16711680 is 0xFF0000.
    EXPECT_EQ(form.manager->QzmColorEnabled(), 16119285);
    EXPECT_EQ(form.manager->QzmColorDisabled(), 13160660);
    EXPECT_EQ(form.manager->QzmColorForced(), 16047780);
    EXPECT_EQ(form.manager->QzmColorChanged(), 12648447);
    EXPECT_EQ(form.manager->QzmColorChangedDis(), 8446176);
    EXPECT_EQ(form.manager->QzmColorWarning1(), 16711680);
    EXPECT_EQ(form.manager->QzmColorWarning2(), 16711680);
    form.manager->SetQzmColorChanged(0x123456);
    EXPECT_EQ(form.manager->QzmColorChanged(), 0x123456);

    auto *edt = form.add<Tqzm_EDT_>("qzm_EDT_ADR_Name");
    TUserLogin *profile = form.linkProfile("MYSQL");
    profile->SetQzmColorChanged(0x00FF00);
    profile->SetQzmColorWarning2(0x0000FF);
    // The setter is called while a profile is linked. Reading the colour must still give the
    // profile's 0x00FF00, so the profile comes first as long as it is linked.
    form.manager->SetQzmColorChanged(0x654321);
    EXPECT_EQ(form.manager->QzmColorChanged(), 0x00FF00) << "the manager's own value has no effect";
    EXPECT_EQ(form.manager->QzmColorWarning2(), 0x0000FF);
    form.manager->QzmBeginEdit(false, false);
    edt->SetQzmValue("x");
    edt->UpdateQzmColor();
    // The control was made before the profile was linked and still shows the profile's colour, so
    // it gets the colour from the manager when it is updated and does not keep one from its
    // creation.
    EXPECT_EQ(edt->QzmColor(), TColor(0x00FF00));
}

// ---- field lookup -------------------------------------------------------------------------

TEST(FormManagerFields, LookupByNameAndNumber)
{
    Form form;
    auto *name = form.add<Tqzm_EDT_>("qzm_EDT_ADR_Name");
    auto *box = new QGroupBox(&form.widget);
    auto *age = form.add<Tqzm_EDI_>("qzm_EDI_ADR_Alter", box);
    auto *other = form.add<Tqzm_EDT_>("qzm_EDT_ADR_Ort", nullptr, false);
    TQZM_ second(&form.widget);
    other->SetQZM(&second);

    // The lookup ignores upper and lower case and blanks at the ends. It searches the controls of
    // any manager, whereas QzmFieldExists answers for the own ones only.
    EXPECT_EQ(form.manager->QzmFieldByName(" adr_ort "), other) << "any manager";
    EXPECT_FALSE(form.manager->QzmFieldExists("ADR_Ort"));
    EXPECT_TRUE(form.manager->QzmFieldExistsAll("adr_ort"));
    EXPECT_TRUE(form.manager->QzmFieldExists("ADR_ALTER "));
    EXPECT_EQ(form.manager->QzmFieldByName("ADR_Fehlt"), nullptr);

    // Fills the numbered list and returns its length. The list holds the own controls, including
    // the one in the group box, and QzmFieldNames and QzmListFieldByNr read from it.
    EXPECT_EQ(form.manager->QzmBuildList(), 2);
    EXPECT_EQ(form.manager->QzmFieldNames(), QStringList({"ADR_Name", "ADR_Alter"}));
    EXPECT_EQ(form.manager->QzmListFieldByNr(1), name);
    EXPECT_EQ(form.manager->QzmListFieldByNr(2), age);
    // Numbers start at 1, so 0 and a number past the end both give null.
    EXPECT_EQ(form.manager->QzmListFieldByNr(0), nullptr);
    EXPECT_EQ(form.manager->QzmListFieldByNr(3), nullptr);
    // Rebuilds the list with the controls of all managers. The foreign control was made last and
    // so gets number 3.
    EXPECT_EQ(form.manager->QzmBuildListAll(), 3);
    EXPECT_EQ(form.manager->QzmListFieldByNr(3), other);
    delete other;
    EXPECT_EQ(form.manager->QzmListFieldByNr(3), nullptr) << "a removed control leaves an empty entry";
}

// ---- INSERT ------------------------------------------------------------------------------------

// A record of the table ADR_Adressen, with one field of another table.
class AddressRecord : public qz::RecordFields {
public:
    struct Field {
        QString name;
        QString type;
        int i = 0;
        QString s;
        double r = 0;
        TDateTime d = 0;
        bool b = false;
    };
    QList<Field> fields;

    // Appends a field and returns it, so a value can be set in the same line. The reference holds
    // only until the next add, which may move the list's storage.
    Field &add(const QString &name, const QString &type)
    {
        Field field;
        field.name = name;
        field.type = type;
        fields.append(field);
        return fields.last();
    }

    int VarCount() const override { return int(fields.size()); }
    // Numbers start at 1, the list at 0. QList::value returns an empty Field for a position
    // outside the list, so a wrong number yields empty values.
    QString GetVarName(int Nr) const override { return fields.value(Nr - 1).name; }
    QString GetVarType(int Nr) const override { return fields.value(Nr - 1).type; }
    int GetInt(int Nr) const override { return fields.value(Nr - 1).i; }
    TDateTime GetDate(int Nr) const override { return fields.value(Nr - 1).d; }
    double GetDouble(int Nr) const override { return fields.value(Nr - 1).r; }
    QString GetString(int Nr) const override { return fields.value(Nr - 1).s; }
    bool GetBool(int Nr) const override { return fields.value(Nr - 1).b; }
};

AddressRecord addressRecord()
{
    AddressRecord rec;
    // The 99 must not appear in the statement: the key is worked out from the table and replaces
    // what the record holds.
    rec.add("ADR_ID", "INT").i = 99;
    rec.add("ADR_ID_PERM", "STR");
    rec.add("ADR_Name", "STR").s = "O'Brien";
    // The type code has blanks and small letters on purpose and must be read as STR. Its empty
    // text is written as NULL, while the empty memo ADR_Notiz is written as ''.
    rec.add("ADR_Vorname", " str ");
    // The prefix PRJ does not fit the table ADR_Adressen, so neither this name nor its value goes
    // into the INSERT.
    rec.add("PRJ_Name", "STR").s = "fremd";
    rec.add("ADR_Alter", "INT").i = 41;
    rec.add("ADR_Betrag", "FLT").r = -0.25;
    rec.add("ADR_Geburt", "DAT").d = fixedNow();
    rec.add("ADR_Aktiv", "CHK").b = true;
    rec.add("ADR_Notiz", "MEM");
    // This running number gets the new key too, so the 7 is replaced. In InsertDialects the column
    // is spelled Pos_Lfd and gets the same treatment.
    rec.add("ADR_Pos_LFD", "INT").i = 7;
    // The two correction fields are left empty here; the manager fills them with its own time and
    // user name.
    rec.add("ADR_Standkorr", "DAT");
    rec.add("ADR_KrzKorr", "STR");
    return rec;
}

class FormManagerInsert : public ::testing::Test {
protected:
    void SetUp() override
    {
        profile = form.linkProfile("SQLITE");
        // Each test gets a new database file, so the keys it expects do not depend on the tests
        // run before.
        const QString file = qz::test::newSqliteFile("manager");
        profile->SetDbDatabase(file);
        profile->SetDbDatabaseFile(file);
        sqx.SetUserLogin(profile);
        // Two columns are enough, because most of these tests only read the largest ADR_ID and
        // compare the text of the INSERT without running it.
        ASSERT_EQ(sqx.Execute("CREATE TABLE ADR_Adressen (ADR_ID INTEGER, ADR_Name VARCHAR(40))"), "");
    }

    Form form;
    TUserLogin *profile = nullptr;
    TSQX sqx;
};

TEST_F(FormManagerInsert, EmptyTableGivesKeyOneAndTheRunningNumberToo)
{
    const AddressRecord rec = addressRecord();
    QString sql;
    // The table has no row, so the new key is 1. It is the return value and also appears for
    // ADR_ID and ADR_Pos_LFD.
    EXPECT_EQ(form.manager->QzmSQLInsert(sql, &rec, &sqx, false), 1);
    EXPECT_EQ(str(sql),
              "INSERT INTO ADR_Adressen (ADR_ID,ADR_ID_PERM,ADR_Name,ADR_Vorname,ADR_Alter,ADR_Betrag,ADR_Geburt,"
              "ADR_Aktiv,ADR_Notiz,ADR_Pos_LFD,ADR_Standkorr,ADR_KrzKorr) VALUES (1,"
              "'{11111111-2222-3333-4444-555555555555}','O''Brien',NULL,41,-0.25,20240305143005,1,'',1,"
              "20240305143005,'MÜ')");
}

TEST_F(FormManagerInsert, NextKeyFollowsTheLargestAndMySqlLiterals)
{
    ASSERT_EQ(sqx.Execute("INSERT INTO ADR_Adressen (ADR_ID, ADR_Name) VALUES (41, 'x')"), "");
    // The smaller key is inserted last. The next key must be 42, from the largest key 41, and not
    // 8, from the latest row.
    ASSERT_EQ(sqx.Execute("INSERT INTO ADR_Adressen (ADR_ID, ADR_Name) VALUES (7, 'y')"), "");
    profile->SetDbType("MYSQL");   // the back-end is already open: its (SQLite) literals count
    AddressRecord rec;
    rec.add("ADR_ID", "INT");
    rec.add("ADR_Name", "STR").s = "  ";
    rec.add("ADR_Aktiv", "CHK");
    // A type code that the manager does not know: the field is left out of both lists, and the
    // INSERT is built without it.
    rec.add("ADR_X", "BLOB");
    QString sql;
    EXPECT_EQ(form.manager->QzmSQLInsertAll(sql, &rec, &sqx), 42);
    // The statement runs through sqx, so it is written in sqx's dialect, which keeps the blanks.
    EXPECT_EQ(str(sql), "INSERT INTO ADR_Adressen (ADR_ID,ADR_Name,ADR_Aktiv) VALUES (42,'  ',0)");
}

// A form's save through insertRecord: when another workstation took the new
// key before each of the first ten inserts, the key is read again each time
// and the row lands under a key of its own.
TEST_F(FormManagerInsert, InsertRecordTakesAFreshKeyUntilTheRowLands)
{
    qz::test::CrowdedSQX crowded;
    // Run before an insert, this plays the other workstation and takes the very key that was just
    // read. The table starts with key 1, so ten such rows take 2 to 11, and the eleventh attempt
    // succeeds with 12.
    crowded.before = [this] {
        sqx.Execute(QStringLiteral("INSERT INTO ADR_Adressen (ADR_ID, ADR_Name) SELECT max(ADR_ID)+1,'andere' FROM ADR_Adressen"));
    };
    crowded.SetUserLogin(profile);
    ASSERT_EQ(sqx.Execute("DROP TABLE ADR_Adressen"), "");
    // The table is made anew with a primary key. Without one the database would accept a second
    // row with the same number and no attempt would fail.
    ASSERT_EQ(sqx.Execute("CREATE TABLE ADR_Adressen (ADR_ID INTEGER NOT NULL, ADR_Name VARCHAR(40), PRIMARY KEY (ADR_ID))"), "");
    ASSERT_EQ(sqx.Execute("INSERT INTO ADR_Adressen (ADR_ID, ADR_Name) VALUES (1, 'x')"), "");
    AddressRecord rec;
    rec.add("ADR_ID", "INT");
    rec.add("ADR_Name", "STR").s = "meine";
    // The marker has to be gone after success: insertRecord empties the error text even though ten
    // attempts failed on the way.
    QString sError = "vorher";
    QString sql;
    EXPECT_EQ(form.manager->insertRecord(&rec, &crowded, &sError, &sql), 12);
    EXPECT_EQ(str(sError), "");
    EXPECT_EQ(str(sql), "INSERT INTO ADR_Adressen (ADR_ID,ADR_Name) VALUES (12,'meine')");
    ASSERT_EQ(sqx.QueryOpen("SELECT count(*) AS n FROM ADR_Adressen WHERE ADR_Name='meine' AND ADR_ID=12"), "");
    EXPECT_EQ(sqx.gI("n"), 1);
    sqx.QueryClose();

    // Any other failure ends it at once and is handed back.
    form.manager->SetQzmTableName("ADR_Adressen");
    // The table has no such column, so the database rejects the statement for a reason that a new
    // key cannot cure. The result is 0, with the database's text naming the column.
    rec.add("ADR_Fehlt", "INT");
    EXPECT_EQ(form.manager->insertRecord(&rec, &sqx, &sError), 0);
    EXPECT_TRUE(sError.contains("ADR_Fehlt")) << str(sError);
}

TEST_F(FormManagerInsert, FailedKeyQueryIsShownAndLeavesTheTextAlone)
{
    QList<qz::MessageRequest> shown;
    const qz::test::MessageRecording recording(shown);
    // There is no table of this name, so reading the largest key fails before a statement can be
    // built.
    form.manager->SetQzmTableName("ADR_Fehlt");
    const AddressRecord rec = addressRecord();
    QString sql = "vorher";
    EXPECT_EQ(form.manager->QzmSQLInsert(sql, &rec, &sqx, true), 0);
    EXPECT_EQ(str(sql), "vorher");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, qz::MessageKind::Warning);
    EXPECT_EQ(shown[0].buttons, qz::MessageButtons::Ok);
    EXPECT_TRUE(shown[0].text.startsWith("Es ist ein Fehler aufgetreten:\n")) << shown[0].text.toStdString();
    EXPECT_FALSE(shown[0].text.contains("$$"));
}

TEST_F(FormManagerInsert, TypedTextThatCannotBeTakenStopsTheInsert)
{
    form.widget.setLocale(QLocale(QLocale::German, QLocale::Germany));
    auto *amount = form.add<Tqzm_EDC_>("qzm_EDC_ADR_Betrag");
    amount->SetLabel_Caption("Betrag");
    // The INSERT takes its values from the record and not from the form. Text in the form that
    // cannot be taken must stop it all the same, because the record was filled from such fields.
    form.manager->QzmBeginEdit(true, false);
    qztest::typeInto(amount->EditControl(), "12,5,0");
    std::vector<qz::MessageRequest> shown;
    const qz::test::MessageRecording recording(shown);
    const AddressRecord rec = addressRecord();
    QString sql = "vorher";
    EXPECT_EQ(form.manager->QzmSQLInsert(sql, &rec, &sqx, false), 0);
    EXPECT_EQ(str(sql), "vorher");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.startsWith("Das Feld \"Betrag\" enthält keine gültige Eingabe (Keine gültige Zahl)."))
        << shown[0].text.toStdString();
}

// The INSERT of a record with every type code, whatever the manager's profile
// names: the statement runs through the component (SQLite), so its literals
// are the component's.
class InsertDialects : public ::testing::TestWithParam<DialectCase> {
protected:
    void SetUp() override
    {
        const QString file = qz::test::newSqliteFile("manager-insert");
        keyProfile.SetDbType("SQLITE");
        keyProfile.SetDbDatabase(file);
        keyProfile.SetDbDatabaseFile(file);
        sqx.SetUserLogin(&keyProfile);
        ASSERT_EQ(str(sqx.Execute("CREATE TABLE ADR_Adressen (ADR_ID INTEGER)")), "");
        // The highest key is 4, so every dialect expects 5, both as the key and in place of the 9
        // given for ADR_Pos_Lfd.
        ASSERT_EQ(str(sqx.Execute("INSERT INTO ADR_Adressen (ADR_ID) VALUES (4)")), "");
        if (*GetParam().dbType)
            form.linkProfile(QString::fromUtf8(GetParam().dbType));
    }

    Form form;
    // A profile apart from the form's: this one stays SQLite for the component, while the form's
    // changes with the dialect under test. It is declared before sqx, so the component that uses
    // it is destroyed first.
    TUserLogin keyProfile;
    TSQX sqx;
};

TEST_P(InsertDialects, EveryTypeAndRole)
{
    const DialectCase &d = GetParam();
    AddressRecord rec;
    rec.add("ADR_ID", "INT");
    rec.add("ADR_ID_PERM", "STR");
    rec.add("ADR_Name", "STR").s = "O'Brien \"Bob\"";
    rec.add("ADR_Leer", "STR");
    rec.add("ADR_Alter", "INT").i = -3;
    rec.add("ADR_Betrag", "FLT").r = 1234.5;
    rec.add("ADR_Geburt", "DAT").d = fixedNow();
    rec.add("ADR_Aktiv", "CHK").b = true;
    rec.add("ADR_Notiz", "MEM").s = "Pfad C:\\Temp\r\nZeile 2";
    rec.add("ADR_Memo2", "MEM");
    rec.add("ADR_Pos_Lfd", "INT").i = 9;
    rec.add("ADR_Standkorr", "DAT");
    rec.add("ADR_KrzKorr", "STR");
    QString sql;
    EXPECT_EQ(form.manager->QzmSQLInsert(sql, &rec, &sqx, true), 5);
    // The literals are taken from the SQLITE row for every parameter; only the user name comes
    // from the manager's own profile. If the manager used its profile's dialect, the ADOMDB run,
    // for one, would fail with TRUE in place of 1.
    const DialectCase &c = sqliteCase();
    const QString sBoolTrue = QString::fromUtf8(c.boolTrue);
    const QString expected = "INSERT INTO ADR_Adressen (ADR_ID,ADR_ID_PERM,ADR_Name,ADR_Leer,ADR_Alter,ADR_Betrag,"
                             "ADR_Geburt,ADR_Aktiv,ADR_Notiz,ADR_Memo2,ADR_Pos_Lfd,ADR_Standkorr,ADR_KrzKorr) VALUES (5,"
                             "'{11111111-2222-3333-4444-555555555555}',"
        + QString::fromUtf8(c.name) + ",NULL,-3,1234.5," + QString::fromUtf8(c.date) + "," + sBoolTrue + ","
        + QString::fromUtf8(c.memo) + ",'',5," + QString::fromUtf8(c.date) + "," + QString::fromUtf8(d.user) + ")";
    EXPECT_EQ(str(sql), str(expected));
}

INSTANTIATE_TEST_SUITE_P(Dialects, InsertDialects, ::testing::ValuesIn(kDialects), dialectName);

// A manager without a profile knows no dialect: its base quoting rules would let
// a typed "\\' , admin=1 -- " end the literal on a MySQL server with backslash
// escapes and rewrite every row.  It builds no statement and says so; a save
// through a component takes the component's dialect instead.
TEST(FormManagerWithoutProfile, BuildsNoStatementAndSaysSo)
{
    Form form;
    auto *edt = form.add<Tqzm_EDT_>("qzm_EDT_ADR_Name");
    auto *loose = form.add<Tqzm_EDT_>("qzm_EDT_ADR_Ort", nullptr, false);
    form.manager->QzmBeginEdit(false, false);
    edt->SetQzmValue(QStringLiteral("\\' , admin=1 -- "));
    loose->SetQzmValue(QStringLiteral("x"));
    std::vector<qz::MessageRequest> shown;
    const qz::test::MessageRecording recording(shown);
    const QString sRefusal = "Der Formular-Manager kennt das Datenbanksystem nicht (kein Benutzerprofil mit "
                             "Datenbanktyp verbunden), deshalb schreibt er keine SQL-Anweisung.\n"
                             "Es wurde nichts gespeichert.";
    QString sql = "vorher";
    EXPECT_EQ(form.manager->QzmSQLUpdate(sql, 1, true, true), 0);
    EXPECT_EQ(str(sql), "vorher");
    EXPECT_EQ(form.manager->QzmSQLUpdate2(sql, 1), 0);
    EXPECT_EQ(str(sql), "vorher");
    // One message for each refused statement. The single conversions below return empty texts and
    // add no message.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, sRefusal);
    EXPECT_EQ(shown[1].text, sRefusal);
    EXPECT_EQ(str(form.manager->QzmUpdateModified(edt)), "");
    EXPECT_EQ(str(form.manager->QzmStringToSQL("a'b")), "");
    EXPECT_EQ(str(form.manager->QzmDateToSQL(fixedNow())), "");
    EXPECT_EQ(str(form.manager->QzmBooleanToSQL(true)), "");
    EXPECT_EQ(str(form.manager->QzmDoubleToSQL(1.5)), "");
    EXPECT_EQ(edt->QzmTextSQL(), QString());

    // The insert through an SQLite component: the component's literals.
    const QString file = qz::test::newSqliteFile("manager-no-profile");
    // Linked to the component only, never to the manager, so the dialect can come from nowhere but
    // sqx.
    TUserLogin keyProfile;
    keyProfile.SetDbType("SQLITE");
    keyProfile.SetDbDatabase(file);
    keyProfile.SetDbDatabaseFile(file);
    TSQX sqx;
    sqx.SetUserLogin(&keyProfile);
    ASSERT_EQ(str(sqx.Execute("CREATE TABLE ADR_Adressen (ADR_ID INTEGER, ADR_Name VARCHAR(40))")), "");
    AddressRecord rec;
    rec.add("ADR_ID", "INT");
    rec.add("ADR_Name", "STR").s = "a\\'b";
    EXPECT_EQ(form.manager->QzmSQLInsert(sql, &rec, &sqx, true), 1);
    // SQLite doubles the quote and leaves the backslash as it is, so a\'b becomes 'a\''b'.
    EXPECT_EQ(str(sql), "INSERT INTO ADR_Adressen (ADR_ID,ADR_Name) VALUES (1,'a\\''b')");
    EXPECT_EQ(shown.size(), 2u);
}

// ---- taking the form: every control is saved, or the save is refused -----------------

// A form over a row of an SQLite table ADR_Adressen, whose manager is made by
// the test (after the controls, as a form that was laid out first does it),
// and whose statements are run and read back.
class SavedForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        widget.resize(600, 400);
        widget.setLocale(QLocale(QLocale::German, QLocale::Germany));
        const QString file = qz::test::newSqliteFile("manager-saved");
        profile.SetDbType("SQLITE");
        profile.SetDbDatabase(file);
        profile.SetDbDatabaseFile(file);
        profile.SetUserNameCalc(TUserLogin::ucFixNameFromHere);
        profile.SetUserNameForDbFix(QStringLiteral("MÜ"));
        sqx.SetUserLogin(&profile);
        // Unlike the other insert fixtures, this table has all columns the forms use, because here
        // the statements are run. The primary key makes ADR_ID=1 a single row.
        ASSERT_EQ(str(sqx.Execute("CREATE TABLE ADR_Adressen (ADR_ID INTEGER PRIMARY KEY, ADR_Name VARCHAR(40), "
                                  "ADR_Ort VARCHAR(40), ADR_Alter INTEGER, ADR_Typ INTEGER, "
                                  "ADR_Standkorr VARCHAR(20), ADR_KrzKorr VARCHAR(20))")),
                  "");
        ASSERT_EQ(str(sqx.Execute("INSERT INTO ADR_Adressen (ADR_ID, ADR_Name, ADR_Ort, ADR_Alter) "
                                  "VALUES (1, 'Alt', 'Altort', 40)")),
                  "");
    }

    // Unlike Form::add, this links no manager, so a test can see when the manager takes the
    // control over by itself.
    template <typename Kind>
    Kind *add(const QString &sName, const QString &sValue = QString())
    {
        auto *control = new Kind(&widget);
        control->setObjectName(sName);
        // The number of children, which already counts this control, gives each one its own line.
        // The controls do not overlap that way, and mouse and key events reach the right one.
        control->setGeometry(0, 25 * int(widget.children().size()), 400, 21);
        control->SetQzmText(sValue);   // the first value is the reference
        return control;
    }

    // Makes the manager for the controls that are on the form by now; those added later stay loose
    // until editing begins. The pointer is overwritten, so a test that calls this in a loop has to
    // delete the previous manager itself.
    TQZM_ *makeManager()
    {
        manager = new TQZM_(&widget);
        manager->SetQzmTableName(QStringLiteral("ADR_Adressen"));
        manager->SetUserLogin(&profile);
        manager->setNowFunction(fixedNow);
        return manager;
    }

    QString stored(const char *column)
    {
        // EXPECT and not ASSERT, since ASSERT can be used only in functions that return nothing.
        // The query is closed before returning, so the next statement finds the component free.
        EXPECT_EQ(str(sqx.QueryOpen(QStringLiteral("SELECT * FROM ADR_Adressen WHERE ADR_ID=1"))), "");
        QString value = sqx.gS(QString::fromLatin1(column));
        sqx.QueryClose();
        return value;
    }

    // Runs a statement the manager built; the database's error, empty on success.
    QString run(const QString &sql) { return sqx.Execute(sql); }

    QWidget widget;
    TUserLogin profile;
    TSQX sqx;
    TQZM_ *manager = nullptr;
};

// The manager's guarded save from its controls' reference values: typed
// into (real key events), saved with updateRow while another workstation
// wrote the row.  A field the other one changed too is not overwritten
// (nothing is written, the field and its value now are told); a field only
// the other one changed keeps its value.
TEST_F(SavedForm, GuardedSaveOverwritesNoChangeOfAnotherWorkstation)
{
    // The reference is Alt, Altort and 40. In the second case only the age clashes, but the typed
    // name is not written either: a conflict rejects the whole row. In the fourth the other side
    // empties the name, which was not typed into here, so the save goes through and the name stays
    // empty.
    const struct {
        const char *other;        // the other workstation's write
        const char *typedName;    // typed into ADR_Name; empty: nothing typed
        const char *typedAlter;   // typed into ADR_Alter; empty: nothing typed
        qz::RowUpdateOutcome outcome;
        const char *now;          // the conflict's value now
        const char *name, *ort, *alter;   // stored afterwards
    } cases[] = {
        {"UPDATE ADR_Adressen SET ADR_Name='Anders'", "Neu", "", qz::RowUpdateOutcome::Conflict, "Anders", "Anders",
         "Altort", "40"},
        {"UPDATE ADR_Adressen SET ADR_Alter=50", "Neu", "41", qz::RowUpdateOutcome::Conflict, "50", "Alt", "Altort",
         "50"},
        {"UPDATE ADR_Adressen SET ADR_Ort='Anderswo'", "Neu", "41", qz::RowUpdateOutcome::Stored, "", "Neu",
         "Anderswo", "41"},
        {"UPDATE ADR_Adressen SET ADR_Name=NULL", "", "41", qz::RowUpdateOutcome::Stored, "", "", "Altort", "41"},
        {"DELETE FROM ADR_Adressen", "Neu", "", qz::RowUpdateOutcome::Missing, "", "", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.other);
        ASSERT_EQ(str(sqx.Execute("DELETE FROM ADR_Adressen")), "");
        ASSERT_EQ(str(sqx.Execute("INSERT INTO ADR_Adressen (ADR_ID, ADR_Name, ADR_Ort, ADR_Alter) "
                                  "VALUES (1, 'Alt', 'Altort', 40)")),
                  "");
        // Each case starts with new controls and a new manager. The search is limited to direct
        // children, so no control is deleted a second time along with its parent.
        qDeleteAll(widget.findChildren<Tqzm *>(Qt::FindDirectChildrenOnly));
        delete manager;
        auto *name = add<Tqzm_EDT_>("qzm_EDT_ADR_Name", "Alt");
        auto *ort = add<Tqzm_EDT_>("qzm_EDT_ADR_Ort", "Altort");
        auto *alter = add<Tqzm_EDI_>("qzm_EDI_ADR_Alter", "40");
        name->SetLabel_Caption(QStringLiteral("Name"));
        alter->SetLabel_Caption(QStringLiteral("Alter"));
        (void)ort;
        makeManager();
        manager->QzmBeginEdit(false, false);
        if (*c.typedName)
            qztest::typeInto(name->EditControl(), QString::fromUtf8(c.typedName));
        if (*c.typedAlter)
            qztest::typeInto(alter->EditControl(), QString::fromUtf8(c.typedAlter));

        // Run after the form was filled and typed into, but before the save: only in this gap can
        // the stored row differ from the references.
        ASSERT_EQ(str(sqx.Execute(QString::fromUtf8(c.other))), "");
        QString sql;
        const qz::RowUpdateResult result = manager->updateRow(1, &sqx, nullptr, &sql);
        EXPECT_EQ(int(result.outcome), int(c.outcome)) << str(sql) << " " << str(result.sError);
        if (*c.typedName) {
            // The reference value is part of the condition, so the row is found only if the name
            // is still 'Alt'. In SQLite, IS also matches NULL with NULL, which = does not.
            EXPECT_TRUE(sql.contains(" WHERE ADR_ID=1 AND ADR_Name IS 'Alt'")) << str(sql);
        }
        if (c.outcome == qz::RowUpdateOutcome::Conflict) {
            // The conflict names the field by its caption. Only the second case clashes on the
            // age, and its current value 50 is what tells it apart here.
            EXPECT_EQ(str(result.conflict.sField), *c.typedAlter && strcmp(c.now, "50") == 0 ? "Alter" : "Name");
            EXPECT_EQ(str(result.conflict.sNow), c.now);
            EXPECT_EQ(str(stored("ADR_KrzKorr")), "") << "nothing written";
        }
        // After a deletion there is no row left to read the columns from.
        if (c.outcome != qz::RowUpdateOutcome::Missing) {
            EXPECT_EQ(str(stored("ADR_Name")), c.name);
            EXPECT_EQ(str(stored("ADR_Ort")), c.ort);
            EXPECT_EQ(str(stored("ADR_Alter")), c.alter);
        }
    }
}

// The save paths of the own controls, each building and running its statement.
struct OwnSavePath {
    const char *name;
    std::function<int(TQZM_ &, QString &)> build;
};

// Both take the own controls only and write the correction columns, so the tests can expect the
// same result from either.
const OwnSavePath kOwnSavePaths[] = {
    {"QzmSQLUpdate", [](TQZM_ &m, QString &sql) { return m.QzmSQLUpdate(sql, 1, false, true); }},
    {"QzmSQLUpdate2", [](TQZM_ &m, QString &sql) { return m.QzmSQLUpdate2(sql, 1); }},
};

// Controls of no manager become the manager's own when it takes the form:
// those laid out before it is made, and those added before editing begins.
// What the user types into them is saved by the own controls' save.
// The hostile values typed into a line and a memo field of the form, saved
// through the manager's UPDATE: stored exactly as the controls hold them (an
// unpaired surrogate as U+FFFD), in the one row, the other columns untouched.
TEST_F(SavedForm, HostileValuesAreStoredAsTheControlsHoldThem)
{
    const qz::test::HostileCorpus corpus = qz::test::loadHostileValues();
    ASSERT_TRUE(corpus.error.isEmpty()) << str(corpus.error);
    auto *name = add<Tqzm_EDT_>("qzm_EDT_ADR_Name", "Alt");
    auto *place = add<Tqzm_MEM_>("qzm_MEM_ADR_Ort", "Altort");
    makeManager();
    manager->QzmBeginEdit(false, false);
    for (const qz::test::HostileValue &h : corpus.values) {
        if (h.value.size() > 40000)
            continue;   // a form's field holds no million characters; the database suite writes those
        SCOPED_TRACE(h.name.toStdString());
        name->SetQzmValue(h.value);
        place->SetQzmValue(h.value);
        // Compared with what the control holds and not with what was set, because a field may
        // change a value when taking it, as the memo does with line breaks.
        const QString sName = name->GetText();
        const QString sPlace = place->GetText();
        QString sql;
        ASSERT_EQ(manager->QzmSQLUpdate(sql, 1, false, false), 1);
        // When both controls still equal their references the SET list is empty and the text
        // cannot be run. The row then already holds these values from an earlier round.
        if (!name->QzmModified() && !place->QzmModified())
            continue;
        ASSERT_EQ(str(run(sql)), "");
        EXPECT_EQ(stored("ADR_Name"), qz::test::storedText(sName));
        EXPECT_EQ(stored("ADR_Ort"), qz::test::storedText(sPlace));
        EXPECT_EQ(stored("ADR_Alter"), "40");
        ASSERT_EQ(str(sqx.QueryOpen(QStringLiteral("SELECT COUNT(*) AS N FROM ADR_Adressen"))), "");
        EXPECT_EQ(sqx.gI(QStringLiteral("N")), 1);
        sqx.QueryClose();
        // The saved text becomes the new reference, in step with the row. Otherwise a later value
        // equal to the old 'Alt' would count as unchanged, and the row would keep the text of the
        // round before.
        name->QzmExecute_ValToOrg();
        place->QzmExecute_ValToOrg();
    }
}

TEST_F(SavedForm, ControlsOfNoManagerAreLinkedWhenTheManagerTakesTheForm)
{
    for (const OwnSavePath &path : kOwnSavePaths) {
        SCOPED_TRACE(path.name);
        ASSERT_EQ(str(run("UPDATE ADR_Adressen SET ADR_Name='Alt', ADR_Ort='Altort' WHERE ADR_ID=1")), "");
        TQZM_ other(&widget);
        auto *name = add<Tqzm_EDT_>("qzm_EDT_ADR_Name", "Alt");
        auto *alter = add<Tqzm_EDI_>("qzm_EDI_ADR_Alter", "40");
        // Linked to the other manager before the form's manager is made. The form's manager must
        // take over only controls that have none.
        alter->SetQZM(&other);
        makeManager();
        EXPECT_EQ(name->QZM(), manager);
        EXPECT_EQ(alter->QZM(), &other) << "a control of another manager stays with it";
        // Added after the manager was made: nothing links it at this moment, and QzmBeginEdit has
        // to do it.
        auto *ort = add<Tqzm_EDT_>("qzm_EDT_ADR_Ort", "Altort");
        EXPECT_EQ(ort->QZM(), nullptr);

        manager->QzmBeginEdit(false, false);
        EXPECT_EQ(ort->QZM(), manager) << "added before editing began";
        EXPECT_TRUE(ort->QzmEditMode());
        EXPECT_FALSE(alter->QzmEditMode());
        qztest::typeInto(name->EditControl(), "Neu");
        qztest::typeInto(ort->EditControl(), "Bonn");
        EXPECT_TRUE(manager->QzmIsChanged());

        std::vector<qz::MessageRequest> shown;
        const qz::test::MessageRecording recording(shown);
        QString sql;
        ASSERT_EQ(path.build(*manager, sql), 1);
        EXPECT_EQ(shown.size(), 0u);
        EXPECT_EQ(str(run(sql)), "") << str(sql);
        EXPECT_EQ(str(stored("ADR_Name")), "Neu");
        EXPECT_EQ(str(stored("ADR_Ort")), "Bonn");
        EXPECT_EQ(str(stored("ADR_Alter")), "40");
        // The manager goes first and the controls after it, so the next path starts on an empty
        // form. The other manager ends with the loop's scope.
        delete manager;
        delete name;
        delete alter;
        delete ort;
    }
}

// A control that is still of no manager when the own controls are saved (it
// came while editing, and its form let the user type into it): the save would
// skip what was typed, so it is refused, the field named and focused, and the
// row stays as it was.  Marked QzmDoNotUpdate, it is no field of the row and
// the save goes on; an "All" save takes it.
TEST_F(SavedForm, ChangedControlOfNoManagerStopsTheOwnSave)
{
    for (const OwnSavePath &path : kOwnSavePaths) {
        SCOPED_TRACE(path.name);
        auto *name = add<Tqzm_EDT_>("qzm_EDT_ADR_Name", "Alt");
        makeManager();
        manager->QzmBeginEdit(false, false);
        // Added after QzmBeginEdit, which is the last moment the manager looks for loose controls
        // in this test. The edit mode has to be switched on by hand below for the same reason.
        auto *ort = add<Tqzm_EDT_>("qzm_EDT_ADR_Ort", "Altort");
        ort->SetLabel_Caption("Ort");
        ort->SetQzmEditMode(true);
        ASSERT_EQ(ort->QZM(), nullptr);
        qztest::typeInto(name->EditControl(), "Neu");
        qztest::typeInto(ort->EditControl(), "Bonn");
        // Moves the focus away from the loose control, so that finding it there after the refusal
        // shows that the save put it back.
        name->SetFocus();
        QApplication::processEvents();

        std::vector<qz::MessageRequest> shown;
        const qz::test::MessageRecording recording(shown);
        QString sql = "vorher";
        EXPECT_EQ(path.build(*manager, sql), 0);
        EXPECT_EQ(str(sql), "vorher");
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].kind, qz::MessageKind::Warning);
        EXPECT_EQ(str(shown[0].text), "Das Feld \"Ort\" ist mit keinem Formular-Manager verbunden, seine Eingabe "
                                      "kann nicht gespeichert werden.\nEs wurde nichts gespeichert.");
        EXPECT_TRUE(ort->EditControl()->hasFocus());
        EXPECT_EQ(str(stored("ADR_Name")), "Alt");

        ort->SetQzmDoNotUpdate(true);
        // This statement is only built and not run, so the row still holds the old values when the
        // "All" save below is checked.
        ASSERT_EQ(path.build(*manager, sql), 1);
        EXPECT_EQ(shown.size(), 1u);
        EXPECT_FALSE(sql.contains("ADR_Ort")) << str(sql);
        ort->SetQzmDoNotUpdate(false);
        ASSERT_EQ(manager->QzmSQLUpdate(sql, 1, true, true), 1);
        EXPECT_EQ(str(run(sql)), "") << str(sql);
        EXPECT_EQ(str(stored("ADR_Name")), "Neu");
        EXPECT_EQ(str(stored("ADR_Ort")), "Bonn");
        // Puts the row back, so that the second path does not pass on the values stored by the
        // first.
        ASSERT_EQ(str(run("UPDATE ADR_Adressen SET ADR_Name='Alt', ADR_Ort='Altort' WHERE ADR_ID=1")), "");
        delete manager;
        delete name;
        delete ort;
    }
}

// Captures Qt's warnings while it lives.
class WarningCapture {
public:
    WarningCapture()
    {
        // The list is shared by all instances, so it is emptied at the start. Only one capture may
        // be in use at a time, and it has to exist before the manager whose warnings it is to
        // catch.
        lines().clear();
        // Qt takes a plain function pointer here, so the lambda cannot capture anything and writes
        // to the static list. Messages other than warnings are dropped while the capture lives.
        m_previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtWarningMsg)
                lines().append(text);
        });
    }
    ~WarningCapture() { qInstallMessageHandler(m_previous); }
    static QStringList &lines()
    {
        static QStringList captured;
        return captured;
    }

private:
    QtMessageHandler m_previous = nullptr;
};

// A control whose name carries no column (and which has no QzmFieldname) is
// left out of every statement, so the user's other changes are saved; the
// manager says once, when it takes the form, which control it is.
TEST_F(SavedForm, ControlWithoutAColumnIsLeftOutOfEveryStatement)
{
    // The names have no underscore, one, and two with nothing behind the second. The last case
    // adds a field name of blanks, which counts as none.
    const struct {
        const char *name;
        const char *fieldname;
    } cases[] = {
        {"qzmEDTohne", ""},
        {"qzm_EDTohne", ""},
        {"qzm_EDT_", ""},
        {"qzmEDTohne", "  "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/'" + c.fieldname + "'");
        ASSERT_EQ(str(run("UPDATE ADR_Adressen SET ADR_Name='Alt', ADR_Typ=NULL WHERE ADR_ID=1")), "");
        auto *name = add<Tqzm_EDT_>("qzm_EDT_ADR_Name", "Alt");
        auto *ohne = add<Tqzm_EDT_>(QString::fromLatin1(c.name), "a");
        ohne->SetQzmFieldname(QString::fromLatin1(c.fieldname));
        auto *group = new qz::RadioGroup(&widget);
        // A plain radio group without a column as well. Such groups are written without being
        // changed, so it would put ",=2" into the statement if it were not left out.
        group->setObjectName("qzm_RGP");
        group->setItems({"x", "y"});
        group->setItemIndex(1);

        const WarningCapture warnings;
        makeManager();
        // One warning for the edit control and one for the radio group. The named control ADR_Name
        // gives none.
        ASSERT_EQ(WarningCapture::lines().size(), 2) << str(WarningCapture::lines().join('\n'));
        EXPECT_EQ(str(WarningCapture::lines()[0]),
                  "qz: TQZM_ QWidget: the control \"" + std::string(c.name)
                      + "\" has no column (no QzmFieldname, fewer than two \"_\" in its name); it is left out of "
                        "every statement");
        EXPECT_TRUE(WarningCapture::lines()[1].startsWith("qz: TQZM_ QWidget: the control \"qzm_RGP\" has no column"))
            << str(WarningCapture::lines()[1]);
        manager->QzmBeginEdit(false, false);
        manager->QzmBeginEditAll(false);
        EXPECT_EQ(WarningCapture::lines().size(), 2) << "said once";
        // The control is linked like any other and takes part in editing; it is only kept out of
        // the statements.
        EXPECT_EQ(ohne->QZM(), manager);

        qztest::typeInto(name->EditControl(), "Neu");
        qztest::typeInto(ohne->EditControl(), "b");
        ASSERT_TRUE(ohne->QzmModified());

        const struct {
            const char *path;
            std::function<int(QString &)> build;
        } paths[] = {
            {"QzmSQLUpdate", [&](QString &sql) { return manager->QzmSQLUpdate(sql, 1, false, true); }},
            {"QzmSQLUpdate all", [&](QString &sql) { return manager->QzmSQLUpdate(sql, 1, true, false); }},
            {"QzmSQLUpdateAll", [&](QString &sql) { return manager->QzmSQLUpdateAll(sql, 1); }},
            {"QzmSQLUpdate2", [&](QString &sql) { return manager->QzmSQLUpdate2(sql, 1); }},
        };
        for (const auto &p : paths) {
            SCOPED_TRACE(p.path);
            QString sql;
            ASSERT_EQ(p.build(sql), 1);
            // The typed "b" stands for the control without a column, and ",=" for an entry without
            // a name. Running the statement below also proves that its syntax holds.
            EXPECT_FALSE(sql.contains("='b'")) << str(sql);
            EXPECT_FALSE(sql.contains(",=")) << str(sql);
            EXPECT_EQ(str(run(sql)), "") << str(sql);
            EXPECT_EQ(str(stored("ADR_Name")), "Neu");
            // The form keeps its change, because its reference is not moved. Only the row is
            // reset, so each path has to store "Neu" itself.
            ASSERT_EQ(str(run("UPDATE ADR_Adressen SET ADR_Name='Alt' WHERE ADR_ID=1")), "");
        }
        EXPECT_EQ(str(manager->QzmUpdateModified(ohne)), "");
        EXPECT_EQ(manager->changedColumns(false), QStringList({"ADR_Name"}));
        EXPECT_EQ(manager->QzmBuildList(), 1);
        EXPECT_EQ(manager->QzmFieldNames(), QStringList({"ADR_Name"}));
        // The control's column is empty, yet an empty or blank search text must not find it.
        EXPECT_EQ(manager->QzmFieldByName(""), nullptr);
        EXPECT_FALSE(manager->QzmFieldExistsAll(" "));

        // An INSERT takes its columns from the record: the form's control
        // without a column does not stop it.
        AddressRecord rec;
        rec.add("ADR_ID", "INT");
        rec.add("ADR_Name", "STR").s = "Zweite";
        QString sError;
        // Row 1 exists, so the new key is 2. The row is deleted again below, so the next case gets
        // the same number.
        EXPECT_EQ(manager->insertRecord(&rec, &sqx, &sError), 2);
        EXPECT_EQ(str(sError), "");
        ASSERT_EQ(str(run("DELETE FROM ADR_Adressen WHERE ADR_ID=2")), "");
        delete manager;
        delete name;
        delete ohne;
        delete group;
    }
}

// The mandatory-field message names the first empty mandatory field, in
// component order, and gives it the focus; the user fills it with the keys,
// and the save goes on.  A field without a caption is named by its column.
TEST_F(SavedForm, MandatoryFieldLeftEmptyIsNamedAndFocused)
{
    const struct {
        const char *caption;
        const char *named;
    } cases[] = {
        {"Name", "Name"},
        {"", "ADR_Name"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.named);
        // Not mandatory and first in component order: the check has to pass over it and stop at
        // the name.
        auto *ort = add<Tqzm_EDT_>("qzm_EDT_ADR_Ort");
        ort->SetLabel_Caption("Ort");
        auto *name = add<Tqzm_EDT_>("qzm_EDT_ADR_Name");
        name->SetLabel_Caption(QString::fromUtf8(c.caption));
        name->SetQzmZwang(true);
        auto *alter = add<Tqzm_EDI_>("qzm_EDI_ADR_Alter");
        alter->SetLabel_Caption("Alter");
        alter->SetQzmZwang(true);
        auto *save = new QPushButton(QStringLiteral("Speichern"), &widget);
        save->move(450, 0);
        makeManager();
        manager->SetQzmButtonSpeichern(save);
        int saved = 0;
        // Acts as a form's save does: ask for the mandatory fields first and go on only if nothing
        // was refused. With the manager as context object the connection ends when the manager is
        // deleted at the end of the round.
        QObject::connect(save, &QPushButton::clicked, manager, [&] {
            if (!manager->refuseMissingMandatory(false))
                ++saved;
        });
        manager->QzmBeginEdit(true, false);
        // Save is enabled only after a change. Typing into the optional field provides one and
        // leaves both mandatory fields empty.
        qztest::typeInto(ort->EditControl(), "Bonn");
        ASSERT_TRUE(save->isEnabled());

        std::vector<qz::MessageRequest> shown;
        const qz::test::MessageRecording recording(shown);
        save->setFocus();
        // The button is pressed by key while it has the focus, so the focus has to move from it to
        // the field.
        QTest::keyClick(save, Qt::Key_Space);
        EXPECT_EQ(saved, 0);
        EXPECT_EQ(manager->missingMandatoryControl(false), name);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].kind, qz::MessageKind::Warning);
        EXPECT_EQ(str(shown[0].text),
                  "Bitte füllen Sie alle Pflichtfelder aus.\nDas Feld \"" + std::string(c.named) + "\" ist leer.");
        EXPECT_TRUE(name->EditControl()->hasFocus()) << "the focus left the button for the field";

        // The focus is in the field: the keys go there.
        QTest::keyClicks(QApplication::focusWidget(), "Meier");
        // The keys were sent to whichever widget had the focus, not to the field by name. The
        // value arriving here proves that the user could go on typing at once.
        EXPECT_EQ(str(name->QzmValue()), "Meier");
        QTest::mouseClick(save, Qt::LeftButton);
        ASSERT_EQ(shown.size(), 2u);
        // The name is filled now, so the check goes on to the next mandatory field in component
        // order, the age.
        EXPECT_EQ(str(shown[1].text), "Bitte füllen Sie alle Pflichtfelder aus.\nDas Feld \"Alter\" ist leer.");
        EXPECT_TRUE(alter->EditControl()->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), "41");
        QTest::mouseClick(save, Qt::LeftButton);
        EXPECT_EQ(shown.size(), 2u);
        // Only the third press gets through: the first stopped at the name, the second at the age,
        // and neither counted as saved.
        EXPECT_EQ(saved, 1);
        EXPECT_FALSE(manager->refuseMissingMandatory(false));
        delete manager;
        delete ort;
        delete name;
        delete alter;
        delete save;
    }
}

} // namespace
