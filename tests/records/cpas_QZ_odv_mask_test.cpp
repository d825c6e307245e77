// SPDX-License-Identifier: MIT
// Records and forms: a form with a control of every kind of the kit and a
// plain platform control of every sort, values pushed in, changed through
// the controls, compared and pulled back.

#include "records/cpas_QZ_odv.h"
#include "records/cpas_QZ_odv_mask.h"
#include "tests/records/records_test_support.h"

#include "controls/cprg_QZ_Controls.h"
#include "controls/cprg_QZ_Controls_check.h"
#include "controls/cprg_QZ_Controls_label.h"
#include "controls/cprg_QZ_Controls_list.h"
#include "controls/cprg_QZ_Controls_listbound.h"
#include "platform/widgets/combo_box.h"
#include "platform/widgets/currency_edit.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/text_edit.h"
#include "util/cmod_date.h"
#include "tests/common/test_dates.h"
#include "tests/controls/controls_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace qz;
using qz::test::FieldDef;
using qz::test::TableRecord;
using qz::test::dateOf;

namespace {

QList<FieldDef> formFields()
{
    return {
        {"ADR_ID", "INT", "10"},      {"ADR_Titel", "STR", "40"},  {"ADR_Name", "STR", "40"},
        {"ADR_Anzahl", "INT", "10"},  {"ADR_Datum", "DAT", "8"},   {"ADR_Betrag", "FLT", "15"},
        {"ADR_Aktiv", "CHK", "1"},    {"ADR_Art", "INT", "10"},    {"ADR_Anrede", "INT", "10"},
        {"ADR_Memo", "MEM", "0"},     {"ADR_Land", "INT", "10"},   {"ADR_Region", "INT", "10"},
        {"ADR_Ort", "STR", "40"},     {"ADR_Plz", "INT", "10"},    {"ADR_Summe", "FLT", "15"},
        {"ADR_Flag", "INT", "1"},     {"ADR_Stufe", "INT", "10"},  {"ADR_Pos", "INT", "10"},
        {"ADR_Notiz", "MEM", "0"},    {"ADR_Typ", "INT", "10"},    {"ADR_Hinweis", "STR", "40"},
        {"ADR_Info", "STR", "40"},    {"ADR_Extra", "STR", "40"},
    };
}

void fillRecord(TableRecord &r)
{
    r.setByName("ADR_ID", 1);
    r.setByName("ADR_Titel", "Dr.");
    r.setByName("ADR_Name", "Müller");
    r.setByName("ADR_Anzahl", 42);
    r.setByName("ADR_Datum", dateOf(2024, 2, 29, 14, 30, 5));
    r.setByName("ADR_Betrag", 1234.5);
    r.setByName("ADR_Aktiv", true);
    r.setByName("ADR_Art", 2);
    r.setByName("ADR_Anrede", 5);
    r.setByName("ADR_Memo", "Zeile 1\r\nZeile 2");
    r.setByName("ADR_Land", 20);
    r.setByName("ADR_Region", 7);
    r.setByName("ADR_Ort", "Köln");
    r.setByName("ADR_Plz", 50667);
    r.setByName("ADR_Summe", -17.25);
    r.setByName("ADR_Flag", 1);
    r.setByName("ADR_Stufe", 2);
    r.setByName("ADR_Pos", 3);
    r.setByName("ADR_Notiz", "Notiz\r\n");
    r.setByName("ADR_Typ", 6);
    r.setByName("ADR_Hinweis", "Hinweis");
    r.setByName("ADR_Info", "Info");
    r.setByName("ADR_Extra", "Extra");
}

// Field values compare as what would be stored: dates by their timestamp text.
bool sameValue(const TableRecord &a, const TableRecord &b, int Nr)
{
    switch (fieldTypeOf(a.GetVarType(Nr))) {
    case FieldType::Int: return a.GetInt(Nr) == b.GetInt(Nr);
    case FieldType::Str:
    case FieldType::Mem: return a.GetString(Nr) == b.GetString(Nr);
    case FieldType::Flt: return a.GetDouble(Nr) == b.GetDouble(Nr);
    case FieldType::Dat: return DateTimeToTimestamp(a.GetDate(Nr)) == DateTimeToTimestamp(b.GetDate(Nr));
    case FieldType::Chk: return a.GetBool(Nr) == b.GetBool(Nr);
    case FieldType::Unknown: break;
    }
    return false;
}

template <typename T>
T *make(QWidget *parent, const char *name)
{
    auto *w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A form holding every kind of the kit, every plain platform sort, and
// components that must not be bound.
class MaskForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<QWidget>();
        form->resize(600, 900);
        lab = make<Tqzm_LAB_>(form.get(), "qzm_LAB_ADR_Titel");
        edt = make<Tqzm_EDT_>(form.get(), "qzm_EDT_ADR_Name");
        edi = make<Tqzm_EDI_>(form.get(), "qzm_EDI_ADR_Anzahl");
        edd = make<Tqzm_EDD_>(form.get(), "qzm_EDD_ADR_Datum");
        edd->resize(300, 21);
        edc = make<Tqzm_EDC_>(form.get(), "qzm_EDC_ADR_Betrag");
        chk = make<Tqzm_CHK_>(form.get(), "qzm_CHK_ADR_Aktiv");
        cmb = make<Tqzm_CMB_>(form.get(), "qzm_CMB_ADR_Art");
        loadCodes(cmb, {"1;Privat", "2;Firma", "3;Amt"});
        rbn = make<Tqzm_RBN_>(form.get(), "qzm_RBN_ADR_Anrede");
        loadCodes(rbn, {"1;A", "2;B", "5;C"});
        mem = make<Tqzm_MEM_>(form.get(), "qzm_MEM_ADR_Memo");
        cmx = make<Tqzm_CMX_>(form.get(), "qzm_CMX_ADR_Land");
        loadCodes(cmx, {"10;DE", "20;AT"});
        cmz = make<Tqzm_CMZ_>(form.get(), "qzm_CMZ_ADR_Region");
        loadCodes(cmz, {"7;Nord", "8;Süd"});
        edm = make<Tqzm_EDT_>(form.get(), "qzm_EDM_ADR_Info");   // a kind that carries no value
        xyz = make<Tqzm_EDT_>(form.get(), "qzm_XYZ_ADR_Extra");  // an unknown kind
        unbound = make<QLineEdit>(form.get(), "Edit1");
        wrongField = make<Tqzm_EDT_>(form.get(), "qzm_EDT_ADR_Nix");

        // Plain platform controls, some inside a panel (component order is depth first).
        auto *panel = make<QWidget>(form.get(), "Panel1");
        adt = make<QLineEdit>(panel, "qzm_ADT_ADR_Ort");
        adi = make<QLineEdit>(panel, "qzm_ADI_ADR_Plz");
        adc = make<CurrencyEdit>(panel, "qzm_ADC_ADR_Summe");
        ahk = make<QCheckBox>(panel, "qzm_AHK_ADR_Flag");
        abn = make<RadioGroup>(form.get(), "qzm_ABN_ADR_Stufe");
        abn->setItems({"eins", "zwei", "drei"});
        ast = make<QListWidget>(form.get(), "qzm_AST_ADR_Pos");
        ast->addItems({"a", "b", "c", "d"});
        aem = make<QPlainTextEdit>(form.get(), "qzm_AEM_ADR_Notiz");
        amb = make<QComboBox>(form.get(), "qzm_AMB_ADR_Typ");
        amb->addItems({"drei", "sechs", "neun"});
        companion = make<QComboBox>(form.get(), "QZI_CMB_ADR_Typ");
        companion->addItems({"3", "6", "9"});
        label = make<QLabel>(form.get(), "qzm_LAB_ADR_Hinweis");

        xyz->SetQzmText("unberührt");
        edm->SetQzmText("unberührt");
        unbound->setText("unberührt");
        fillRecord(record);
    }

    template <typename T>
    static void loadCodes(T *control, const QStringList &codes)
    {
        control->setProperty("QzmCodes", codes);
        control->Loaded();
    }

public:
    void editModeOn()
    {
        for (Tqzm *c : form->findChildren<Tqzm *>())
            c->SetQzmEditMode(true);
    }

    std::unique_ptr<QWidget> form;
    Tqzm_LAB_ *lab;
    Tqzm_EDT_ *edt;
    Tqzm_EDI_ *edi;
    Tqzm_EDD_ *edd;
    Tqzm_EDC_ *edc;
    Tqzm_CHK_ *chk;
    Tqzm_CMB_ *cmb;
    Tqzm_RBN_ *rbn;
    Tqzm_MEM_ *mem;
    Tqzm_CMX_ *cmx;
    Tqzm_CMZ_ *cmz;
    Tqzm_EDT_ *edm;
    Tqzm_EDT_ *xyz;
    QLineEdit *unbound;
    Tqzm_EDT_ *wrongField;
    QLineEdit *adt;
    QLineEdit *adi;
    CurrencyEdit *adc;
    QCheckBox *ahk;
    RadioGroup *abn;
    QListWidget *ast;
    QPlainTextEdit *aem;
    QComboBox *amb;
    QComboBox *companion;
    QLabel *label;
    TableRecord record{formFields()};
};

} // namespace

TEST_F(MaskForm, PushShowsEveryValue)
{
    record.PushIntoMask(form.get());
    EXPECT_EQ(lab->GetQzmText(), "Dr.");
    EXPECT_EQ(edt->GetQzmText(), "Müller");
    EXPECT_EQ(edi->QzmValue(), 42);
    EXPECT_EQ(edd->GetQzmText(), "20240229143005");
    EXPECT_EQ(edc->QzmValue(), 1234.5);
    EXPECT_TRUE(chk->QzmValue());
    EXPECT_EQ(cmb->QzmValue(), 2);
    EXPECT_EQ(rbn->QzmValue(), 5);
    EXPECT_EQ(rbn->GetQzmText(), "C");
    EXPECT_EQ(mem->GetQzmText(), "Zeile 1\r\nZeile 2");   // the memo's CR LF, as stored
    EXPECT_EQ(mem->Editor()->toPlainText(), "Zeile 1\nZeile 2");
    EXPECT_EQ(cmx->QzmValue(), 20);
    EXPECT_EQ(cmz->QzmValue(), 7);
    EXPECT_EQ(adt->text(), "Köln");
    EXPECT_EQ(adi->text(), "50667");
    EXPECT_EQ(adc->value(), -17.25);
    EXPECT_TRUE(ahk->isChecked());
    EXPECT_EQ(abn->itemIndex(), 1);
    EXPECT_EQ(ast->currentRow(), 2);
    EXPECT_EQ(ast->selectedItems().size(), 1);
    EXPECT_EQ(aem->toPlainText(), "Notiz\n");
    EXPECT_EQ(amb->currentText(), "sechs");
    EXPECT_EQ(amb->property("Tag").toInt(), 6);
    EXPECT_EQ(label->text(), "Hinweis");
    // Not bound, or bound to a kind without a value: untouched.
    EXPECT_EQ(xyz->GetQzmText(), "unberührt");
    EXPECT_EQ(edm->GetQzmText(), "unberührt");
    EXPECT_EQ(unbound->text(), "unberührt");
    EXPECT_EQ(wrongField->GetQzmText(), QString());
    EXPECT_FALSE(record.ChangeInMask(form.get()));
}

TEST_F(MaskForm, PullGivesBackWhatWasPushed)
{
    record.PushIntoMask(form.get());
    TableRecord back(formFields());
    back.setByName("ADR_ID", 1);
    back.setByName("ADR_Info", "Info");
    back.setByName("ADR_Extra", "Extra");
    back.PullFromMask(form.get());
    for (int Nr = 1; Nr <= record.VarCount(); ++Nr) {
        SCOPED_TRACE(record.GetVarName(Nr).toStdString());
        EXPECT_TRUE(sameValue(record, back, Nr)) << back.value(Nr).toString().toStdString();
    }
}

// Each control changed through its own editor: the change is seen for that
// field only, and the pull brings the new value into the record.
TEST_F(MaskForm, ChangeThroughEachControl)
{
    struct Case {
        const char *field;
        std::function<void(MaskForm &)> change;
        QVariant expected;
    };
    const Case cases[] = {
        {"ADR_Titel", [](MaskForm &f) { f.lab->SetQzmText("Prof."); }, "Prof."},
        {"ADR_Name", [](MaskForm &f) { QTest::keyClicks(f.edt->Editor(), "-Schmidt"); }, "Müller-Schmidt"},
        {"ADR_Anzahl", [](MaskForm &f) { f.edi->SetQzmValue(43); }, 43},
        {"ADR_Datum", [](MaskForm &f) { f.edd->SetQzmValue(dateOf(2025, 1, 2, 3, 4, 5)); }, dateOf(2025, 1, 2, 3, 4, 5)},
        {"ADR_Betrag", [](MaskForm &f) { f.edc->SetQzmValue(99.25); }, 99.25},
        {"ADR_Aktiv", [](MaskForm &f) { f.chk->SetQzmValue(false); }, false},
        {"ADR_Art", [](MaskForm &f) { f.cmb->ComboBox()->setCurrentIndex(2); }, 3},
        {"ADR_Anrede", [](MaskForm &f) { f.rbn->RadioGroup()->button(0)->click(); }, 1},
        {"ADR_Memo", [](MaskForm &f) { f.mem->SetQzmValue("anders\nneu"); }, "anders\r\nneu"},
        {"ADR_Land", [](MaskForm &f) { f.cmx->SetQzmValue(10); }, 10},
        {"ADR_Region", [](MaskForm &f) { f.cmz->SetQzmValue(8); }, 8},
        {"ADR_Ort", [](MaskForm &f) { QTest::keyClicks(f.adt, "-Deutz"); }, "Köln-Deutz"},
        {"ADR_Plz", [](MaskForm &f) { f.adi->setText("50679"); }, 50679},
        {"ADR_Summe", [](MaskForm &f) { f.adc->setValue(7.5); }, 7.5},
        {"ADR_Flag", [](MaskForm &f) { f.ahk->click(); }, 0},
        {"ADR_Stufe", [](MaskForm &f) { f.abn->button(2)->click(); }, 3},
        {"ADR_Pos", [](MaskForm &f) { f.ast->setCurrentRow(0); }, 1},
        {"ADR_Notiz", [](MaskForm &f) { f.aem->setPlainText("neu"); }, "neu"},
        {"ADR_Typ", [](MaskForm &f) { f.amb->setCurrentIndex(2); }, 9},
        {"ADR_Hinweis", [](MaskForm &f) { f.label->setText("x"); }, "x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        fillRecord(record);
        record.PushIntoMask(form.get());
        editModeOn();
        ASSERT_FALSE(record.ChangeInMask(form.get()));
        c.change(*this);
        const int Nr = record.GetVarIndex(c.field);
        EXPECT_TRUE(record.ChangeInMask(form.get()));
        EXPECT_TRUE(record.ChangeInMaskField(form.get(), Nr));
        const int other = Nr == 3 ? 4 : 3;
        EXPECT_FALSE(record.ChangeInMaskField(form.get(), other));

        TableRecord expected(formFields());
        fillRecord(expected);
        expected.set(Nr, c.expected);
        record.PullFromMask(form.get());
        EXPECT_TRUE(sameValue(expected, record, Nr)) << record.value(Nr).toString().toStdString();
        EXPECT_FALSE(record.ChangeInMask(form.get()));
    }
}

// Memos show line breaks as LF and give them back as CR LF; a record text
// that differs only in its line breaks is no change and stays as it is.
TEST_F(MaskForm, MemoLineBreaks)
{
    const int Nr = record.GetVarIndex("ADR_Memo");
    for (const char *text : {"a\nb\n", "a\r\nb\r\n", "a\rb"}) {
        SCOPED_TRACE(text);
        record.setByName("ADR_Memo", text);
        record.PushIntoMask(form.get());
        EXPECT_FALSE(record.ChangeInMaskField(form.get(), Nr));
        record.PullFromMask(form.get());
        EXPECT_EQ(record.byName("ADR_Memo").toString(), text);
    }
    mem->SetQzmValue("x\ny");
    EXPECT_TRUE(record.ChangeInMaskField(form.get(), Nr));
    record.PullFromMask(form.get());
    EXPECT_EQ(record.byName("ADR_Memo").toString(), "x\r\ny");
}

// A record time with milliseconds is not a change: the control keeps whole seconds.
TEST_F(MaskForm, DateMillisecondsAreNoChange)
{
    record.setByName("ADR_Datum", dateOf(2024, 2, 29, 14, 30, 5, 250));
    record.PushIntoMask(form.get());
    EXPECT_FALSE(record.ChangeInMask(form.get()));
    EXPECT_FALSE(record.ChangeInMaskField(form.get(), record.GetVarIndex("ADR_Datum")));
    edd->SetQzmValue(dateOf(2024, 2, 29, 14, 30, 6));
    EXPECT_TRUE(record.ChangeInMask(form.get()));
}

// A code the plain combo does not list leaves it without a selection, and
// reads back as 0, not as an item outside the companion.
TEST_F(MaskForm, PlainComboWithUnknownCode)
{
    record.setByName("ADR_Typ", 4);
    record.PushIntoMask(form.get());
    EXPECT_EQ(amb->currentIndex(), -1);
    EXPECT_EQ(amb->currentText(), QString());
    EXPECT_TRUE(record.ChangeInMaskField(form.get(), record.GetVarIndex("ADR_Typ")));
    record.PullFromMask(form.get());
    EXPECT_EQ(record.byName("ADR_Typ").toInt(), 0);
}

// A companion longer than the visible combo: a code past the visible items
// selects nothing.
TEST_F(MaskForm, PlainComboCodeBeyondVisibleItems)
{
    companion->addItem("12");
    record.setByName("ADR_Typ", 12);
    record.PushIntoMask(form.get());
    EXPECT_EQ(amb->currentIndex(), -1);
}

// Without a companion the code is kept in Tag.
TEST_F(MaskForm, PlainComboWithoutCompanionUsesTag)
{
    delete companion;
    record.PushIntoMask(form.get());
    EXPECT_EQ(amb->currentIndex(), -1);
    EXPECT_EQ(amb->property("Tag").toInt(), 6);
    EXPECT_FALSE(record.ChangeInMask(form.get()));
    amb->setProperty("Tag", 9);
    record.PullFromMask(form.get());
    EXPECT_EQ(record.byName("ADR_Typ").toInt(), 9);
}

// Radio groups: the value is written when it is one of the group's codes,
// else 0; a plain group takes value - 1 as its index.
TEST_F(MaskForm, RadioGroupCodes)
{
    const struct {
        const char *name;
        QStringList codes;
        int value;
        int shown;
    } cases[] = {
        {"code 5 of 1,2,5", {"1;A", "2;B", "5;C"}, 5, 5},
        {"code 3 not in 1,2,5", {"1;A", "2;B", "5;C"}, 3, 0},
        {"1..n in range", {"1;A", "2;B", "3;C"}, 3, 3},
        {"1..n above", {"1;A", "2;B", "3;C"}, 4, 0},
        {"1..n below", {"1;A", "2;B", "3;C"}, -1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        rbn->QzmClearList();
        loadCodes(rbn, c.codes);
        record.setByName("ADR_Anrede", c.value);
        record.PushIntoMask(form.get());
        EXPECT_EQ(rbn->QzmValue(), c.shown);
        record.PullFromMask(form.get());
        EXPECT_EQ(record.byName("ADR_Anrede").toInt(), c.shown);
    }
    for (int value : {0, 4, -2}) {
        SCOPED_TRACE(value);
        record.setByName("ADR_Stufe", value);
        record.PushIntoMask(form.get());
        EXPECT_EQ(abn->itemIndex(), -1);
    }
}

// A list box value outside its items deselects everything.
TEST_F(MaskForm, ListBoxOutOfRange)
{
    record.PushIntoMask(form.get());
    record.setByName("ADR_Pos", 9);
    record.PushIntoMask(form.get());
    EXPECT_TRUE(ast->selectedItems().isEmpty());
    record.PullFromMask(form.get());
    EXPECT_EQ(record.byName("ADR_Pos").toInt(), 0);
}

// A frame's variants reach only the frame's components.
TEST(MaskFrame, OnlyTheFrame)
{
    QWidget form;
    auto *outside = make<Tqzm_EDT_>(&form, "qzm_EDT_F_Name");
    auto *frame = make<QWidget>(&form, "Frame1");
    auto *inside = make<Tqzm_EDT_>(frame, "qzm_EDT_F_Name");
    TableRecord r({{"F_ID", "INT", "1"}, {"F_Name", "STR", "20"}});
    r.setByName("F_Name", "drin");
    r.PushIntoFrame(frame);
    EXPECT_EQ(inside->GetQzmText(), "drin");
    EXPECT_EQ(outside->GetQzmText(), QString());
    EXPECT_FALSE(r.ChangeInFrame(frame));
    EXPECT_TRUE(r.ChangeInMask(&form));
    EXPECT_FALSE(r.ChangeInFrameField(frame, 2));
    EXPECT_FALSE(r.ChangeInFrameField(frame, 0));
    inside->SetQzmText("anders");
    r.PullFromFrame(frame);
    EXPECT_EQ(r.byName("F_Name").toString(), "anders");
}

// The inner editors of the kit's controls are parts, not components.
TEST(MaskComponents, KitControlsAreNotEntered)
{
    QWidget form;
    auto *cmx = make<Tqzm_CMX_>(&form, "qzm_CMX_F_Land");
    auto *plain = make<QLineEdit>(&form, "qzm_EDT_F_Name");
    const QList<QObject *> components = maskComponents(&form);
    EXPECT_TRUE(components.contains(cmx));
    EXPECT_TRUE(components.contains(plain));
    EXPECT_FALSE(components.contains(cmx->ComboBox()));
}

// A control finds its field by the name after its kind, trimmed and in any case;
// of two fields whose names differ only in case the first is taken.
TEST(MaskComponents, FieldFoundByNameInAnyCaseFirstOfEqualNames)
{
    QWidget form;
    auto *exact = make<Tqzm_EDT_>(&form, "qzm_EDT_F_Name");
    auto *lower = make<Tqzm_EDT_>(&form, "qzm_EDT_f_ort");
    auto *padded = make<Tqzm_EDT_>(&form, "qzm_EDT_F_Plz ");
    TableRecord r({{"F_ID", "INT", "1"}, {"f_name", "STR", "20"}, {"F_Name", "STR", "20"}, {" F_Ort", "STR", "20"},
                   {"F_PLZ", "STR", "5"}});
    r.set(2, "erstes");
    r.set(3, "zweites");
    r.set(4, "Ort");
    r.set(5, "12345");
    r.PushIntoMask(&form);
    EXPECT_EQ(exact->GetQzmText(), "erstes");
    EXPECT_EQ(lower->GetQzmText(), "Ort");
    EXPECT_EQ(padded->GetQzmText(), "12345");
    exact->SetQzmText("neu");
    EXPECT_TRUE(r.ChangeInMaskField(&form, 2));
    r.PullFromMask(&form);
    EXPECT_EQ(r.value(2).toString(), "neu");
    EXPECT_EQ(r.value(3).toString(), "zweites");
}

// Typed text a component cannot take is no value on any of the record's
// mask paths: the field differs from the record, is not pulled and is
// remembered as refused, until the record is pushed into the form again.
TEST_F(MaskForm, TypedTextThatCannotBeTakenIsNotPulled)
{
    form->setLocale(QLocale(QLocale::German, QLocale::Germany));
    const struct {
        const char *field;
        std::function<QWidget *(MaskForm &)> keys;
        const char *typed;
        const char *error;
    } cases[] = {
        {"ADR_Anzahl", [](MaskForm &f) -> QWidget * { return f.edi->Editor(); }, "3,5", "Keine ganze Zahl"},
        {"ADR_Betrag", [](MaskForm &f) -> QWidget * { return f.edc->Editor(); }, "abc", "Keine gültige Zahl"},
        {"ADR_Datum", [](MaskForm &f) -> QWidget * { return f.edd->DateEditor()->lineEdit(); }, "31.02.2013",
         "Kein gültiges Datum"},
        {"ADR_Datum", [](MaskForm &f) -> QWidget * { return f.edd->TimeEditor(); }, "25:99", "Keine gültige Uhrzeit"},
        {"ADR_Plz", [](MaskForm &f) -> QWidget * { return f.adi; }, "12a", "Keine ganze Zahl"},
        {"ADR_Plz", [](MaskForm &f) -> QWidget * { return f.adi; }, "3,5", "Keine ganze Zahl"},
        {"ADR_Summe", [](MaskForm &f) -> QWidget * { return f.adc; }, "1.23,4", "Keine gültige Zahl"},
    };
    editModeOn();
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        record.PushIntoMask(form.get());
        const TableRecord before = record;
        const int Nr = record.GetVarIndex(c.field);
        QWidget *keys = c.keys(*this);
        qztest::typeInto(keys, QString::fromUtf8(c.typed));
        edt->SetFocus();
        QApplication::processEvents();

        EXPECT_TRUE(record.ChangeInMask(form.get()));
        EXPECT_TRUE(record.ChangeInMaskField(form.get(), Nr));
        EXPECT_FALSE(record.ChangeInMaskField(form.get(), record.GetVarIndex("ADR_Name")));
        record.PullFromMask(form.get());
        for (int i = 1; i <= record.VarCount(); ++i)
            EXPECT_TRUE(sameValue(before, record, i)) << record.GetVarName(i).toStdString();
        const QList<RefusedInput> refused = record.refusedInputs();
        ASSERT_EQ(refused.size(), 1);
        EXPECT_EQ(refused.at(0).iField, Nr);
        EXPECT_EQ(refused.at(0).sField, QString::fromLatin1(c.field));   // no caption: the column
        EXPECT_EQ(refused.at(0).sError, QString::fromUtf8(c.error));
        EXPECT_EQ(refused.at(0).oComponent.data()->objectName().mid(8), QString::fromLatin1(c.field));
        // Pulled again unmended, it is still the one field.
        record.PullFromMask(form.get());
        EXPECT_EQ(record.refusedInputs().size(), 1);

        // Pushing the record writes the field again: nothing is refused any more.
        record.PushIntoMask(form.get());
        EXPECT_FALSE(record.holdsRefusedInput());
        EXPECT_FALSE(record.ChangeInMask(form.get()));
    }

    // An emptied plain whole-number field is 0, not text that cannot be taken.
    qztest::typeInto(adi, QString());
    record.PullFromMask(form.get());
    EXPECT_FALSE(record.holdsRefusedInput());
    EXPECT_EQ(record.byName("ADR_Plz").toInt(), 0);
}
