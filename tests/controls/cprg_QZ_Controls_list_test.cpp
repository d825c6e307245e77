// SPDX-License-Identifier: MIT
// The list kinds: Tqzm_CMB_, Tqzm_RBN_ and the list-bound Tqzm_CMX_ and Tqzm_CMZ_.
// Most cases run over all four kinds; the user acts through QTest (keys on the
// combo boxes, clicks on the radio buttons), not by setting values.
#include "controls_test_support.h"
#include "controls/cprg_QZ_Controls_list.h"
#include "controls/cprg_QZ_Controls_listbound.h"
#include "platform/widgets/combo_box.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/text_edit.h"
#include "tests/common/qt_gtest_printers.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Any name other than CMB, RBN or CMX ends in the last return and gives a CMZ control. A new kind
// therefore needs its own branch here as well as its name in the parameter list at the end of the
// parameterised tests.
std::unique_ptr<qz::CodeListControl> makeKind(const QString &sKind)
{
    if (sKind == "CMB")
        return std::make_unique<Tqzm_CMB_>();
    if (sKind == "RBN")
        return std::make_unique<Tqzm_RBN_>();
    if (sKind == "CMX")
        return std::make_unique<Tqzm_CMX_>();
    return std::make_unique<Tqzm_CMZ_>();
}

// A form manager stand-in that counts the change notices of its controls.
class CountingManager : public qz::ControlManager {
public:
    // The colours differ from one another and from the ones a control shows without a manager
    // (such as 0xF5F5F5 and 0xC0FFFF), so a check of QzmColor tells where the colour came from.
    TColor QzmColorEnabled() const override { return 0x00FF00; }
    TColor QzmColorDisabled() const override { return 0x808080; }
    TColor QzmColorForced() const override { return 0xFF0000; }
    TColor QzmColorChanged() const override { return 0x0000FF; }
    TColor QzmColorChangedDis() const override { return 0x00FFFF; }
    // Asks the control at the moment of the call. Until a test sets the control pointer, the
    // answer is "not changed".
    bool QzmIsChanged() const override { return control && control->QzmModified(); }
    bool QzmIsChangedAll() const override { return QzmIsChanged(); }
    QPushButton *QzmButtonSpeichern() const override { return save.get(); }
    QPushButton *QzmButtonRueck() const override { return nullptr; }
    QPushButton *QzmButtonExit() const override { return nullptr; }
    const qz::SqlDialect *QzmDialect() const override { return &qz::sqlDialectOf(QStringLiteral("SQLITE")); }

    // Not owned: the test sets it by hand, apart from SetQZM, which links the other direction.
    Tqzm *control = nullptr;
    std::unique_ptr<QPushButton> save = std::make_unique<QPushButton>();
};

// The parameter is the kind's name. The helpers hide whether a combo box, a display field or a
// radio group is at work, so that one test body serves all four kinds.
class ListKind : public ::testing::TestWithParam<QString> {
protected:
    // A shown control of the kind with the entries 1;Ja and 2;Nein, loaded
    // with QzmCodeIndex (as a stored form does).
    void load(int iCodeIndex, const QStringList &lEntries = {"1;Ja", "2;Nein"})
    {
        // Replaces and destroys the control of an earlier call, which lets a test load several
        // times. Editor pointers fetched before the call are no longer valid after it.
        control = makeKind(GetParam());
        // The radio group needs room for its buttons, since pick() clicks at a real position
        // inside them.
        control->resize(300, GetParam() == "RBN" ? 60 : 21);
        // Goes through the property, because the plain setter SetQzmCodes leaves the list empty
        // (see AssigningTheCodesHasNoEffectButStoredFormsFillThem).
        control->setProperty("QzmCodes", lEntries);
        // The code index is a position counted from 1, not a code: with "0;---" and "1;Ja", index
        // 0 selects nothing although an entry of code 0 exists. It is set before Loaded(), which
        // turns it into the selection.
        control->SetQzmCodeIndex(iCodeIndex);
        control->Loaded();
        control->show();
        QCoreApplication::processEvents();   // lay the radio buttons out
    }
    bool isCombo() const { return GetParam() != "RBN"; }
    bool isListBound() const { return GetParam() == "CMX" || GetParam() == "CMZ"; }

    // The casts give nullptr when the editor is of another type, so callers ask isCombo() or
    // isListBound() first.
    qz::ComboBox *combo() const { return qobject_cast<qz::ComboBox *>(control->EditControl()); }
    qz::RadioGroup *group() const { return qobject_cast<qz::RadioGroup *>(control->EditControl()); }
    qz::TextEdit *display() const { return qobject_cast<qz::TextEdit *>(control->EditControl3()); }

    // The text the user sees: the shown editor's text, or the checked button's.
    QString shownText() const
    {
        if (!isCombo()) {
            const int i = group()->itemIndex();
            return i >= 0 ? group()->button(i)->text() : QString();
        }
        // The list-bound kinds swap between display field and combo box. isVisible() is true only
        // once the control itself is shown, which load() sees to.
        if (isListBound() && display()->isVisible())
            return display()->text();
        return combo()->text();
    }

    // The user picks item iIndex: arrow keys on a combo box, a click on a radio button.
    void pick(int iIndex)
    {
        if (isCombo()) {
            // Each key press moves one item, so going from index 0 to 1 is a single Down and gives
            // a single change notice. From -1, one Down reaches item 0. The isEnabled() test ends
            // the loop for a disabled box, whose index would never reach the target.
            while (combo()->currentIndex() < iIndex && combo()->isEnabled())
                QTest::keyClick(combo(), Qt::Key_Down);
            while (combo()->currentIndex() > iIndex && combo()->isEnabled())
                QTest::keyClick(combo(), Qt::Key_Up);
            // Down followed by Up would end on the old item even if the keys were taken, so
            // callers also check that no OnChange was counted, not just the value.
            if (!combo()->isEnabled()) {   // the user's keys do not reach it
                QTest::keyClick(combo(), Qt::Key_Down);
                QTest::keyClick(combo(), Qt::Key_Up);
            }
        } else {
            // A radio button takes clicks on its indicator and text only.
            QRadioButton *button = group()->button(iIndex);
            // The default click position is the button's centre, which can lie to the right of a
            // short text such as "Ja". Eight pixels from the left edge hits the indicator.
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
        }
    }

    std::unique_ptr<qz::CodeListControl> control;
};

TEST_P(ListKind, LoadingSelectsTheCodeIndexEntry)
{
    load(2);
    EXPECT_EQ(control->QzmListCount(), 2);
    EXPECT_EQ(control->QzmValue(), 2);
    // The text of a radio group is the caption of the chosen entry, while the combo kinds give its
    // code.
    EXPECT_EQ(control->GetQzmText(), GetParam() == "RBN" ? "Nein" : "2");
    EXPECT_EQ(control->QzmTextSQL(), QString());   // no manager: no SQL text
    EXPECT_EQ(qztest::mySqlText(control.get()), "2");
    EXPECT_EQ(shownText(), "Nein");
    EXPECT_FALSE(control->QzmModified());
    EXPECT_EQ(control->QzmTypeCode(), 1);
    EXPECT_EQ(control->QzmFieldCode(), GetParam() == "RBN" ? 8 : 7);
}

TEST_P(ListKind, CodeIndexOutsideTheEntriesSelectsNothing)
{
    // With two entries the valid positions are 1 and 2, so 0 and 3 are the nearest values on
    // either side.
    for (const int iCodeIndex : {0, 3, -1}) {
        SCOPED_TRACE(iCodeIndex);
        load(iCodeIndex);
        EXPECT_EQ(control->QzmSelectedIndex(), -1);
        EXPECT_EQ(control->QzmValue(), 0);
        EXPECT_EQ(control->GetQzmText(), "");
        // An empty selection is written to SQL as 0, not as an empty string.
        EXPECT_EQ(qztest::mySqlText(control.get()), "0");
        EXPECT_FALSE(control->QzmModified());
    }
}

TEST_P(ListKind, ValueWithoutEntrySelectsNothingAndClearsTheText)
{
    load(2);
    // SetQzmValue takes a code, not a position: code 1 is found at index 0. Code 3 has no entry,
    // so the old selection is dropped rather than kept.
    control->SetQzmValue(1);
    EXPECT_EQ(control->QzmSelectedIndex(), 0);
    EXPECT_EQ(shownText(), "Ja");
    control->SetQzmValue(3);
    EXPECT_EQ(control->QzmSelectedIndex(), -1);
    EXPECT_EQ(control->QzmValue(), 0);
    EXPECT_EQ(shownText(), "");
    // Out of edit mode shownText() reads the display field of the list-bound kinds, so the combo
    // box behind it is checked separately.
    if (isCombo()) {
        EXPECT_EQ(combo()->text(), "");
    }
    // The reference is still entry 2 from loading, and an empty selection differs from it.
    EXPECT_TRUE(control->QzmModified());
}

TEST_P(ListKind, MandatoryNeedsAnEntryWithACodeAboveZero)
{
    // Both "nothing selected" and "entry of code 0" give the value 0. Only the selected index, -1
    // or 0, tells them apart, and a mandatory field rejects both.
    load(0, {"0;---", "1;Ja"});
    control->SetQzmZwang(true);
    EXPECT_FALSE(control->QzmIsPlausiZwang());   // nothing selected
    control->SetQzmValue(0);
    EXPECT_EQ(control->QzmSelectedIndex(), 0);
    EXPECT_FALSE(control->QzmIsPlausiZwang());   // the entry of code 0
    control->SetQzmValue(1);
    EXPECT_TRUE(control->QzmIsPlausiZwang());
    control->SetQzmZwang(false);
    control->SetQzmValue(0);
    EXPECT_TRUE(control->QzmIsPlausiZwang());
}

TEST_P(ListKind, UserChoiceInEditModeIsAChangeUntilUndone)
{
    load(1);
    control->SetQzmEditMode(true);
    EXPECT_EQ(control->QzmColor(), 0xF5F5F5);
    QSignalSpy changes(control.get(), &Tqzm::OnChange);
    pick(1);
    EXPECT_EQ(control->QzmValue(), 2);
    EXPECT_EQ(shownText(), "Nein");
    EXPECT_TRUE(control->QzmModified());
    // One step from item 0 to item 1 must give exactly one notice. A second one would mean that
    // the control also reports its own update of the editor.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(control->QzmColor(), 0xC0FFFF);

    // QzmExecute_OrgToVal copies the reference back into the value. QzmExecute_ValToOrg further
    // down goes the other way: the value 2 stays and becomes the new reference, so the change mark
    // goes without the choice being lost.
    control->QzmExecute_OrgToVal();
    EXPECT_EQ(control->QzmValue(), 1);
    EXPECT_EQ(shownText(), "Ja");
    EXPECT_FALSE(control->QzmModified());
    EXPECT_EQ(control->QzmColor(), 0xF5F5F5);

    pick(1);
    control->QzmExecute_ValToOrg();
    EXPECT_FALSE(control->QzmModified());
    EXPECT_EQ(control->QzmValue(), 2);
}

TEST_P(ListKind, MandatoryFieldInEditModeShowsTheMandatoryColour)
{
    load(0);
    control->SetQzmZwang(true);
    control->SetQzmEditMode(true);
    EXPECT_EQ(control->QzmColor(), 0xF4DEA4);
    pick(0);
    // Once an entry is chosen, the colour for a changed field takes the place of the mandatory
    // colour.
    EXPECT_EQ(control->QzmColor(), 0xC0FFFF);
}

TEST_P(ListKind, DisplayModeAndOutputFieldsTakeNoChoice)
{
    const struct {
        const char *name;
        bool editMode;
        bool output;
        bool reenabled;   // Enabled switched off and on again
    } cases[] = {{"display mode", false, false, false}, {"output field in display mode", false, true, false},
                 {"output field in edit mode", true, true, false}, {"display mode re-enabled", false, false, true},
                 {"output field in edit mode re-enabled", true, true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        load(1);
        control->SetQzmAusgabeFeld(c.output);
        control->SetQzmEditMode(c.editMode);
        // Switching Enabled on again must not open the editor by itself: display mode and the
        // output flag still have to hold it closed.
        if (c.reenabled) {
            control->SetEnabled(false);
            control->SetEnabled(true);
        }
        EXPECT_FALSE(control->EditControl()->isEnabled());
        QSignalSpy changes(control.get(), &Tqzm::OnChange);
        pick(1);
        EXPECT_EQ(control->QzmValue(), 1);
        EXPECT_FALSE(control->QzmModified());
        EXPECT_EQ(changes.count(), 0);
        EXPECT_EQ(control->QzmColor(), 0xC8D0D4);
        if (isListBound()) {
            EXPECT_TRUE(display()->isVisible());
            EXPECT_TRUE(display()->isReadOnly());
            EXPECT_FALSE(combo()->isVisible());
            EXPECT_EQ(display()->text(), "Ja");
        }
    }
}

TEST_P(ListKind, ChoiceNotifiesTheManager)
{
    load(1);
    CountingManager manager;
    // Both directions have to be linked: the manager asks this control whether it changed, and the
    // control reports to the manager and takes its colours from there.
    manager.control = control.get();
    control->SetQZM(&manager);
    control->SetQzmEditMode(true);
    EXPECT_EQ(control->QzmColor(), 0x00FF00);
    QSignalSpy notices(&manager, &qz::ControlManager::OnQzmChangeClick);
    pick(1);
    // An assertion that stops the test, because last() on an empty list would be undefined. The
    // second argument of the notice carries the changed state.
    ASSERT_GE(notices.count(), 1);
    EXPECT_TRUE(notices.last().at(1).toBool());
    EXPECT_TRUE(manager.save->isEnabled());
    EXPECT_EQ(control->QzmColor(), 0x0000FF);
}

TEST_P(ListKind, AddAndClearKeepEntriesAndItemsTogether)
{
    load(0, {});
    EXPECT_EQ(control->QzmAddToList("5", "fünf"), 0);
    EXPECT_EQ(control->QzmAddToList("6", "sechs"), 1);
    EXPECT_EQ(control->QzmCodes(), QStringList({"5;fünf", "6;sechs"}));
    control->SetQzmValue(6);
    EXPECT_EQ(shownText(), "sechs");
    // The count must also be readable by name through the property system.
    EXPECT_EQ(control->property("QzmListCount").toInt(), 2);
    control->QzmClearList();
    EXPECT_EQ(control->QzmListCount(), 0);
    EXPECT_EQ(control->QzmSelectedIndex(), -1);
    EXPECT_EQ(control->QzmValue(), 0);
}

TEST_P(ListKind, TextWithSemicolonIsShownWholeAndIsNoChange)
{
    load(0, {});
    control->QzmAddToList("7", "Nord;Süd");
    control->QzmAddToList("8", "Mitte");
    // The code ends at the first semicolon. Everything after it is the text here, so "7;Nord;Süd"
    // is code 7 with the text "Nord;Süd".
    EXPECT_EQ(control->QzmCodes(), QStringList({"7;Nord;Süd", "8;Mitte"}));
    control->SetQzmValue(7);
    control->QzmExecute_ValToOrg();
    EXPECT_EQ(shownText(), "Nord;Süd");
    // Would fail if the value or the reference were cut at the second semicolon, as "Nord" and
    // "Nord;Süd" would then count as different.
    EXPECT_FALSE(control->QzmModified());
    if (GetParam() == "RBN") {
        EXPECT_EQ(control->GetQzmText(), "Nord;Süd");
    }
    control->Loaded();   // the items are rebuilt from the entries
    EXPECT_EQ(isCombo() ? combo()->itemText(0) : group()->button(0)->text(), "Nord;Süd");
}

TEST_P(ListKind, FirstTextWriteAtRunTimeIsTheReference)
{
    load(1);
    // This write sets the reference to "1", and the next one must leave it alone. A CMX control
    // matches none of the casts below; its reference is a number and has its own test.
    control->SetQzmText("1");
    control->SetQzmText("2");
    // Only the first write took the reference value.
    if (auto *cmb = qobject_cast<Tqzm_CMB_ *>(control.get())) {
        EXPECT_EQ(cmb->QzmValueOrg(), "1");
    } else if (auto *rbn = qobject_cast<Tqzm_RBN_ *>(control.get())) {
        EXPECT_EQ(rbn->QzmValueOrg(), "1");
        EXPECT_EQ(rbn->GetQzmText(), "");   // the first write rebuilt the items: nothing selected
    } else if (auto *cmz = qobject_cast<Tqzm_CMZ_ *>(control.get())) {
        EXPECT_EQ(cmz->QzmValueOrg(), "1");
    }
}

TEST_P(ListKind, AlignmentIsKeptButNotApplied)
{
    load(1);
    control->setProperty("QzmAlignment", QVariant::fromValue(Tqzm::taCenter));
    EXPECT_EQ(control->GetQzmAlignment(), Tqzm::taCenter);
}

// The kind's name becomes the end of the test name, so it must be unique and consist of letters,
// digits or underscores only.
INSTANTIATE_TEST_SUITE_P(AllListKinds, ListKind, ::testing::Values("CMB", "RBN", "CMX", "CMZ"),
                         [](const auto &info) { return info.param.toStdString(); });

// ---- what only some kinds do ----

TEST(ComboBoxKind, TypedTextIsAChangeInEditModeOnly)
{
    Tqzm_CMB_ cmb;
    cmb.setProperty("QzmCodes", QStringList{"1;Ja", "2;Nein"});
    cmb.SetQzmCodeIndex(1);
    cmb.Loaded();
    cmb.show();
    QLineEdit *edit = cmb.ComboBox()->lineEdit();
    ASSERT_NE(edit, nullptr);
    cmb.SetQzmEditMode(true);
    QSignalSpy changes(&cmb, &Tqzm::OnChange);
    // Selecting everything first makes the typed text replace "Ja" instead of being added to it.
    edit->selectAll();
    QTest::keyClicks(edit, "Jawohl");
    EXPECT_EQ(cmb.ComboBox()->text(), "Jawohl");
    EXPECT_TRUE(cmb.QzmModified());
    // Typing sends one key per letter, and each may give a notice, so only a lower bound is
    // checked.
    EXPECT_GE(changes.count(), 1);
    EXPECT_EQ(cmb.QzmColor(), 0xC0FFFF);
    cmb.QzmExecute_OrgToVal();
    EXPECT_EQ(cmb.ComboBox()->text(), "Ja");
    EXPECT_FALSE(cmb.QzmModified());
}

TEST(ComboBoxKind, PlainComboKeepsItsStoredHeightAndShowsTwentyItems)
{
    Tqzm_CMB_ cmb;
    cmb.resize(300, 40);
    cmb.Loaded();
    EXPECT_EQ(cmb.height(), 40);
    EXPECT_EQ(cmb.ComboBox()->maxVisibleItems(), 20);
    cmb.SetQzmNoTextEditing(true);   // only stored
    EXPECT_TRUE(cmb.ComboBox()->isEditable());
}

TEST(RadioGroupKind, OutputFieldStaysDisabledInEditMode)
{
    Tqzm_RBN_ rbn;
    rbn.setProperty("QzmCodes", QStringList{"1;Ja", "2;Nein"});
    rbn.SetQzmCodeIndex(1);
    rbn.Loaded();
    rbn.SetQzmAusgabeFeld(true);
    rbn.SetQzmEditMode(true);
    EXPECT_FALSE(rbn.RadioGroup()->isEnabled());
    // Clearing the output flag while in edit mode must open the group at once, without another
    // call of SetQzmEditMode.
    rbn.SetQzmAusgabeFeld(false);
    EXPECT_TRUE(rbn.RadioGroup()->isEnabled());
    rbn.SetQzmAusgabeFeld(true);   // set after edit mode, as a stored form may
    EXPECT_FALSE(rbn.RadioGroup()->isEnabled());
}

TEST(ListBoundKind, DisplayFieldOutOfEditModeDropDownListInEditMode)
{
    Tqzm_CMX_ cmx;
    cmx.setProperty("QzmCodes", QStringList{"1;Ja", "2;Nein"});
    cmx.SetQzmCodeIndex(2);
    cmx.resize(300, 40);
    cmx.Loaded();
    cmx.show();
    // Unlike the plain combo box, which keeps a stored height of 40, this kind is set to 21 on
    // loading.
    EXPECT_EQ(cmx.height(), 21);
    EXPECT_TRUE(cmx.DisplayField()->isVisible());
    EXPECT_FALSE(cmx.ComboBox()->isVisible());
    EXPECT_EQ(cmx.DisplayField()->text(), "Nein");

    cmx.SetQzmEditMode(true);
    EXPECT_TRUE(cmx.ComboBox()->isVisible());
    EXPECT_TRUE(cmx.ComboBox()->isEnabled());
    EXPECT_FALSE(cmx.DisplayField()->isVisible());
    EXPECT_FALSE(cmx.ComboBox()->isEditable());   // drop-down list: no free text
    cmx.SetFocus();
    // Qt gives keyboard focus only within the active window, and a test run may not get one. The
    // second half accepts that case.
    EXPECT_TRUE(cmx.ComboBox()->hasFocus() || !cmx.window()->isActiveWindow());

    QTest::keyClick(cmx.ComboBox(), Qt::Key_Up);
    EXPECT_EQ(cmx.QzmValue(), 1);
    cmx.SetQzmEditMode(false);   // the display field takes the chosen text
    EXPECT_TRUE(cmx.DisplayField()->isVisible());
    EXPECT_EQ(cmx.DisplayField()->text(), "Ja");
}

TEST(ListBoundKind, ReferenceValueOfCmxIsTheReferenceEntrysCode)
{
    Tqzm_CMX_ cmx;
    cmx.setProperty("QzmCodes", QStringList{"1;Ja", "2;Nein"});
    cmx.SetQzmCodeIndex(2);
    cmx.Loaded();
    EXPECT_EQ(cmx.QzmValueOrg(), 2);
    cmx.SetQzmEditMode(true);
    QTest::keyClick(cmx.ComboBox(), Qt::Key_Up);
    EXPECT_EQ(cmx.QzmValue(), 1);
    EXPECT_EQ(cmx.QzmValueOrg(), 2);   // still the reference, not the current value
    cmx.SetQzmValueOrg(1);
    EXPECT_EQ(cmx.QzmValueOrg(), 1);
    EXPECT_FALSE(cmx.QzmModified());
    // The current entry is still code 1, so losing the reference entry turns the unchanged control
    // into a changed one, with 0 as the reference value.
    cmx.SetQzmValueOrg(9);   // no such entry: no reference entry
    EXPECT_EQ(cmx.QzmValueOrg(), 0);
    EXPECT_TRUE(cmx.QzmModified());
}

TEST(ListBoundKind, CodeLookupsAndTextReplacement)
{
    Tqzm_CMX_ cmx;
    // An entry may have a third part, the "Wert". "02" also reads as the number 2, and the lookups
    // of code 2 must give the earlier entry, "Nein" with "N".
    cmx.setProperty("QzmCodes", QStringList{"1;Ja;J", "2;Nein;N", "02;Zwei"});
    cmx.Loaded();
    EXPECT_EQ(cmx.QzmGetTextZuCode(2), "Nein");
    EXPECT_EQ(cmx.QzmGetWertZuCode(2), "N");
    EXPECT_EQ(cmx.QzmGetTextZuCode(3), "");
    EXPECT_EQ(cmx.QzmGetWertZuCode(3), "");
    cmx.QzmSetTextZuCode(2, "Niemals");
    // Only the middle part is replaced. The code and the third part stay, and the item in the
    // combo box follows the entry.
    EXPECT_EQ(cmx.QzmCodes().at(1), "2;Niemals;N");
    EXPECT_EQ(cmx.ComboBox()->itemText(1), "Niemals");
    cmx.QzmSetTextZuCode(5, "x");   // no entry: nothing
    EXPECT_EQ(cmx.QzmListCount(), 3);

    Tqzm_CMZ_ cmz;
    cmz.setProperty("QzmCodes", QStringList{"4;vier"});
    // The lookup reads the entries themselves and works before Loaded() has run.
    EXPECT_EQ(cmz.QzmGetTextZuCode(4), "vier");
}

TEST(ListBoundKind, CmzTakesItsComboStyleWhenLoaded)
{
    for (const bool bNoTextEditing : {false, true}) {
        SCOPED_TRACE(bNoTextEditing);
        Tqzm_CMZ_ cmz;
        cmz.SetQzmNoTextEditing(bNoTextEditing);
        // Set to true beforehand so that the check below shows Loaded() resetting it.
        cmz.SetQzmListLoaded(true);
        cmz.Loaded();
        EXPECT_EQ(cmz.ComboBox()->isEditable(), !bNoTextEditing);
        EXPECT_FALSE(cmz.QzmListLoaded());
    }
}

TEST(ListBoundKind, DesignTimeShowsTheComboBoxOnly)
{
    Tqzm_CMX_ cmx;
    cmx.setDesigning(true);   // as a designer does right after construction
    // The control is never shown here, so isVisible() would be false for both editors.
    // isVisibleTo() tells whether each would appear together with its parent.
    EXPECT_FALSE(cmx.DisplayField()->isVisibleTo(&cmx));
    EXPECT_TRUE(cmx.ComboBox()->isVisibleTo(&cmx));
    cmx.SetQzmEditMode(false);
    EXPECT_FALSE(cmx.DisplayField()->isVisibleTo(&cmx));
    EXPECT_TRUE(cmx.ComboBox()->isVisibleTo(&cmx));
}

TEST(ListKinds, AssigningTheCodesHasNoEffectButStoredFormsFillThem)
{
    Tqzm_CMB_ cmb;
    cmb.SetQzmCodes({"1;Ja"});
    EXPECT_EQ(cmb.QzmListCount(), 0);
    cmb.setProperty("QzmCodes", QStringList{"1;Ja"});
    EXPECT_EQ(cmb.QzmListCount(), 1);
}

} // namespace

TEST(ComboBoxKind, ListStyleBuiltAsSuchTakesNoTextUntilSwitchedToDropDown)
{
    qz::ComboBox combo(qz::DropDownList);
    combo.setItems({"Herr", "Frau"});
    EXPECT_EQ(combo.comboStyle(), qz::DropDownList);
    EXPECT_EQ(combo.lineEdit(), nullptr);
    combo.setText("Frau");   // selects the item of that text
    EXPECT_EQ(combo.itemIndex(), 1);

    combo.setComboStyle(qz::DropDown);
    ASSERT_NE(combo.lineEdit(), nullptr);
    // Changing the style must keep the selected item, although the box gains a line edit.
    EXPECT_EQ(combo.itemIndex(), 1);
    // The spy starts after the switch of style, so the single notice counted belongs to the one
    // typed key.
    QSignalSpy changed(&combo, &qz::ComboBox::changed);
    combo.show();
    QTest::keyClicks(combo.lineEdit(), "x");
    EXPECT_EQ(changed.count(), 1);
}
