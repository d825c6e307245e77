// SPDX-License-Identifier: MIT
// Tqzm, the control base: caption placement, unit label and selection button,
// cancellable button events, state colours, column names, conversions and the
// manager link.

#include "controls_test_support.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>
#include <functional>
#include <memory>

namespace {

// A text field that counts what the base calls.
class CountingControl : public Tqzm_EDT_ {
public:
    using Tqzm_EDT_::Tqzm_EDT_;
    // Raised by the overrides below, so a test can tell whether a click reached the default action
    // or was held back by a handler.
    int auswahlActions = 0;
    int labelButtonActions = 0;
    // Construction may already rebuild the caption, so tests compare against a reading taken
    // beforehand instead of expecting an absolute number.
    int labelUpdates = 0;

protected:
    // Doesn't call the base, so counting is the whole effect of the default action here; the same
    // holds for DoLabelButton().
    void DoAuswahl() override { ++auswahlActions; }
    void DoLabelButton() override { ++labelButtonActions; }
    void UpdateLabel() override
    {
        ++labelUpdates;
        // The base still has to do the real rebuild, since tests also check the caption label and
        // its colours after it.
        Tqzm_EDT_::UpdateLabel();
    }
};

// A kind with a display editor beside its main editor, as the list-bound
// combo boxes have.
class TwoViewControl : public Tqzm {
public:
    // The build call belongs in this constructor's body: while the Tqzm constructor runs, a
    // virtual call would not yet reach the CreateEditControl() below. A kind derived from Tqzm
    // directly, like this one, therefore starts its own build.
    explicit TwoViewControl(QWidget *parent = nullptr) : Tqzm(parent) { QzmBuildControl(); }
    // The two value transfers stay empty because the tests of this kind look at geometry,
    // visibility and text, not at changed against original values.
    void QzmExecute_ValToOrg() override {}
    void QzmExecute_OrgToVal() override {}

protected:
    // Fills the base's two editor slots: m_Edit is what EditControl() returns, m_Edit3 what
    // EditControl3() returns. Owner becomes the Qt parent and so deletes both.
    void CreateEditControl(QWidget *Owner) override
    {
        m_Edit = new QLineEdit(Owner);
        m_Edit3 = new QLineEdit(Owner);
    }
};

// Reads the background from the main editor's palette, so a test can see that a state colour
// reached the widget and was not merely computed.
QColor editorBase(const Tqzm &control)
{
    return control.EditControl()->palette().color(QPalette::Base);
}

// One caption position with the text and alignment the label must then show for the caption "aK".
struct LabelPosCase {
    TLabelPos pos;
    QString text;
    Qt::Alignment alignment;
};

class LabelPlacement : public ::testing::TestWithParam<LabelPosCase> {};

// Runs once per position on a control of 300 x 60 with the default caption width of 100. Left and
// right give exact rectangles: 100 for the caption and the remaining 200 for the editor. Top and
// bottom check that the two areas touch without a gap and together reach both edges.
TEST_P(LabelPlacement, PlacesCaptionAndEditor)
{
    const LabelPosCase &c = GetParam();
    Tqzm_EDT_ control;
    control.resize(300, 60);
    control.SetLabel_Caption("aK");
    control.SetLabel_Pos(c.pos);
    QLabel *label = control.CaptionLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), c.text);
    EXPECT_EQ(label->alignment(), c.alignment);
    const QRect caption = label->geometry();
    const QRect editor = control.EditControl()->geometry();
    EXPECT_FALSE(caption.intersects(editor));
    switch (c.pos) {
    case Tqzm::lpLeft:
        EXPECT_EQ(caption, QRect(0, 0, 100, 60));
        EXPECT_EQ(editor, QRect(100, 0, 200, 60));
        break;
    case Tqzm::lpRight:
        EXPECT_EQ(caption, QRect(200, 0, 100, 60));
        EXPECT_EQ(editor, QRect(0, 0, 200, 60));
        break;
    case Tqzm::lpTop:
        // The caption's own height is left open; only the edges are fixed. QRect::bottom() is top
        // + height - 1, so a control 60 high ends at 59 and the editor starts one pixel after the
        // caption's bottom.
        EXPECT_EQ(caption.top(), 0);
        EXPECT_EQ(caption.width(), 300);
        EXPECT_EQ(editor.top(), caption.bottom() + 1);
        EXPECT_EQ(editor.bottom(), 59);
        break;
    case Tqzm::lpBottom:
        EXPECT_EQ(caption.bottom(), 59);
        EXPECT_EQ(caption.width(), 300);
        EXPECT_EQ(editor.top(), 0);
        EXPECT_EQ(editor.bottom(), caption.top() - 1);
        break;
    }
    // The buddy link is what lets a mnemonic in the caption move the focus to the editor, so it
    // must hold in all four positions.
    EXPECT_EQ(label->buddy(), control.EditControl());
}

// The " : " suffix belongs to captions that stand before the editor (left, top); to the right and
// below, the text stays as given.
INSTANTIATE_TEST_SUITE_P(AllPositions, LabelPlacement,
                         ::testing::Values(LabelPosCase{Tqzm::lpLeft, "aK : ", Qt::AlignRight | Qt::AlignVCenter},
                                           LabelPosCase{Tqzm::lpTop, "aK : ", Qt::AlignLeft | Qt::AlignTop},
                                           LabelPosCase{Tqzm::lpRight, "aK", Qt::AlignLeft | Qt::AlignTop},
                                           LabelPosCase{Tqzm::lpBottom, "aK", Qt::AlignLeft | Qt::AlignBottom}));

// These defaults are the base for the geometry in other tests: 300 wide less a caption of 100
// leaves an editor 200 wide starting at x = 100. The selection button and unit label don't exist
// until asked for, so their getters return null.
TEST(ControlBase, ConstructionDefaults)
{
    Tqzm_EDT_ control;
    EXPECT_EQ(control.size(), QSize(300, 21));
    EXPECT_EQ(control.GetLabel_Width(), 100);
    EXPECT_EQ(control.GetLabel_Height(), 13);
    EXPECT_EQ(control.GetLabel_Pos(), Tqzm::lpLeft);
    EXPECT_FALSE(control.GetQzmEditMode());
    EXPECT_FALSE(control.GetAuswahl_Visible());
    EXPECT_EQ(control.AuswahlButton(), nullptr);
    EXPECT_EQ(control.EinheitLabel(), nullptr);
    EXPECT_EQ(control.CaptionLabel()->text(), QString());   // empty caption, no " : "
    EXPECT_TRUE(control.QzmEditable());
}

// Both editors get the same rectangle, so the display editor covers the main one at run time. At
// design time it is hidden and also shrunk to width 0.
TEST(ControlBase, DisplayEditorFillsTheControlAndHidesAtDesignTime)
{
    TwoViewControl control;
    EXPECT_EQ(control.EditControl()->geometry(), QRect(100, 0, 200, 21));
    EXPECT_EQ(control.EditControl3()->geometry(), QRect(100, 0, 200, 21));
    EXPECT_FALSE(control.EditControl3()->isHidden());
    EXPECT_EQ(control.GetText(), QString());
    control.SetText("abc");   // the base reaches the editor's text property
    EXPECT_EQ(static_cast<QLineEdit *>(control.EditControl())->text(), "abc");
    control.setDesigning(true);
    EXPECT_TRUE(control.EditControl3()->isHidden());
    EXPECT_EQ(control.EditControl3()->width(), 0);
    EXPECT_EQ(control.QzmTextSQL(), QString());   // the base literal is its empty QzmText
}

// A zero in either dimension removes the label, and the editor takes over its space, here the full
// 300. The caption text is kept meanwhile: after the width goes from 0 to 30, "aK : " is back
// without being set again.
TEST(ControlBase, ZeroLabelSizeHidesCaptionUntilPositiveAgain)
{
    Tqzm_EDT_ control;
    control.SetLabel_Caption("aK");
    control.SetLabel_Width(0);
    EXPECT_EQ(control.CaptionLabel(), nullptr);
    EXPECT_EQ(control.EditControl()->geometry(), QRect(0, 0, 300, 21));
    control.SetLabel_Width(30);
    // The label is fetched anew after each setter, because a size change can remove it and a
    // pointer held from before would dangle.
    ASSERT_NE(control.CaptionLabel(), nullptr);
    EXPECT_EQ(control.CaptionLabel()->text(), "aK : ");
    control.SetLabel_Height(0);
    EXPECT_EQ(control.CaptionLabel(), nullptr);
    control.SetLabel_Height(13);
    EXPECT_NE(control.CaptionLabel(), nullptr);
}

TEST(ControlBase, SelectionButtonAndUnitLabelOnlyBesideLeftCaption)
{
    Tqzm_EDT_ control;
    control.SetAuswahl_Visible(true);
    control.SetEinheit_Caption("EUR");
    ASSERT_NE(control.AuswahlButton(), nullptr);
    ASSERT_NE(control.EinheitLabel(), nullptr);
    EXPECT_EQ(control.AuswahlButton()->text(), "...");
    EXPECT_TRUE(control.AuswahlButton()->font().bold());
    EXPECT_EQ(control.EinheitLabel()->text(), "EUR");

    // From the right: selection button, unit label, then the editor.
    const QRect button = control.AuswahlButton()->parentWidget()->geometry();
    // Compared with the button's parent widget, not the button itself: that parent is what is laid
    // out beside the unit label and the editor.
    const QRect unit = control.EinheitLabel()->geometry();
    const QRect editor = control.EditControl()->geometry();
    // Worked through for a width of 300: the last pixel is 299, so a button area 21 wide covers
    // 279 to 299. The unit label then ends at 278, is as wide as its text plus 4, and the editor
    // fills what is left from x = 100.
    EXPECT_EQ(button.right(), 299);
    EXPECT_EQ(button.width(), 21);
    EXPECT_EQ(unit.right(), button.left() - 1);
    EXPECT_EQ(unit.width(), control.EinheitLabel()->fontMetrics().horizontalAdvance("EUR") + 4);
    EXPECT_EQ(editor.right(), unit.left() - 1);
    EXPECT_EQ(editor.left(), 100);

    // Any move away from the left position takes both extras away, but their settings survive:
    // going back to lpLeft restores them without another setter call.
    control.SetLabel_Pos(Tqzm::lpTop);
    EXPECT_EQ(control.AuswahlButton(), nullptr);
    EXPECT_EQ(control.EinheitLabel(), nullptr);
    control.SetLabel_Pos(Tqzm::lpLeft);
    EXPECT_NE(control.AuswahlButton(), nullptr);
    EXPECT_NE(control.EinheitLabel(), nullptr);

    // Switching off the button and emptying the unit caption are separate conditions; with both
    // gone the editor has its 200 pixels back.
    control.SetAuswahl_Visible(false);
    control.SetEinheit_Caption(QString());
    EXPECT_EQ(control.AuswahlButton(), nullptr);
    EXPECT_EQ(control.EinheitLabel(), nullptr);
    EXPECT_EQ(control.EditControl()->geometry(), QRect(100, 0, 200, 21));
}

// Label and button exclude each other, and the getter of the one not in use returns null. The bold
// setting carries over in both directions, while the button shows the caption without " : ".
TEST(ControlBase, CaptionButtonReplacesLabel)
{
    Tqzm_EDT_ control;
    control.SetLabel_Caption("Kunde");
    control.SetLabel_Bold(true);
    control.SetLabel_Button(true);
    EXPECT_EQ(control.CaptionLabel(), nullptr);
    ASSERT_NE(control.CaptionButton(), nullptr);
    EXPECT_EQ(control.CaptionButton()->text(), "Kunde");
    EXPECT_TRUE(control.CaptionButton()->font().bold());
    // The caption area is 100 x 21; the button sits at its top left and is 4 narrower and 2 lower
    // in height, which gives 96 x 19.
    EXPECT_EQ(control.CaptionButton()->geometry(), QRect(0, 0, 96, 19));
    control.SetLabel_Button(false);
    EXPECT_EQ(control.CaptionButton(), nullptr);
    ASSERT_NE(control.CaptionLabel(), nullptr);
    EXPECT_TRUE(control.CaptionLabel()->font().bold());
}

// One combination of handler and answer; expectedActions applies to the selection button and the
// caption button alike.
struct ButtonEventCase {
    const char *name;
    bool connectHandler;
    bool cancel;
    int expectedActions;
};

// The default action depends on a handler being connected: without one a click does nothing at all
// (0 actions). With one, it runs after the handler unless DoCancel came back true.
TEST(ControlBase, ButtonEventsRunTheDefaultActionUnlessCancelled)
{
    const ButtonEventCase cases[] = {
        {"handler leaves DoCancel false", true, false, 1},
        {"handler sets DoCancel", true, true, 0},
        {"no handler", false, false, 0},
    };
    for (const ButtonEventCase &c : cases) {
        SCOPED_TRACE(c.name);
        CountingControl control;
        control.SetAuswahl_Visible(true);
        control.SetLabel_Button(true);
        control.SetLabel_Caption("Kunde");
        int handlerCalls = 0;
        // Starts as true so that the later check proves something: it becomes false only if the
        // handler really received false from the control.
        bool preset = true;
        if (c.connectHandler) {
            const auto handler = [&](Tqzm *Sender, bool &DoCancel) {
                EXPECT_EQ(Sender, &control);
                preset = DoCancel;
                ++handlerCalls;
                DoCancel = c.cancel;
            };
            QObject::connect(&control, &Tqzm::OnAuswahlClick, handler);
            QObject::connect(&control, &Tqzm::OnLabelButtonClick, handler);
        }
        // One click on each button with the same handler on both signals, hence two handler calls
        // per connected case.
        QTest::mouseClick(control.AuswahlButton(), Qt::LeftButton);
        QTest::mouseClick(control.CaptionButton(), Qt::LeftButton);
        EXPECT_EQ(control.auswahlActions, c.expectedActions);
        EXPECT_EQ(control.labelButtonActions, c.expectedActions);
        EXPECT_EQ(handlerCalls, c.connectHandler ? 2 : 0);
        if (c.connectHandler) {
            EXPECT_FALSE(preset);   // the control sets DoCancel false before the call
        }
    }
}

// The button still exists at design time and can be clicked, but neither the handler nor the
// default action runs.
TEST(ControlBase, ButtonEventsDoNothingAtDesignTime)
{
    CountingControl control;
    control.setDesigning(true);
    control.SetAuswahl_Visible(true);
    int handlerCalls = 0;
    QObject::connect(&control, &Tqzm::OnAuswahlClick, [&](Tqzm *, bool &) { ++handlerCalls; });
    QTest::mouseClick(control.AuswahlButton(), Qt::LeftButton);
    EXPECT_EQ(handlerCalls, 0);
    EXPECT_EQ(control.auswahlActions, 0);
}

// A handler may schedule its own control for deletion while the click is still being handled.
// deleteLater() keeps the object alive until the event returns, so the code after the signal still
// works on a valid control.
TEST(ControlBase, HandlerMayRemoveTheControl)
{
    auto *form = new QWidget;
    auto *control = new CountingControl(form);
    control->SetAuswahl_Visible(true);
    QPointer<Tqzm> watch(control);
    QObject::connect(control, &Tqzm::OnAuswahlClick, [control](Tqzm *, bool &) { control->deleteLater(); });
    QTest::mouseClick(control->AuswahlButton(), Qt::LeftButton);
    // No event loop runs in the test, so the deferred deletion has to be delivered by hand before
    // the QPointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
    delete form;
}

TEST(ControlBase, EnabledAtItsCurrentValueDoesNotRebuildTheCaption)
{
    CountingControl control;
    // Taken after construction, so rebuilds done while building the control don't count.
    const int before = control.labelUpdates;
    control.SetEnabled(true);
    EXPECT_EQ(control.labelUpdates, before);
    control.SetEnabled(false);
    // Exactly one rebuild per real change; it also gives the caption its grey text, which turns
    // black again on enabling.
    EXPECT_EQ(control.labelUpdates, before + 1);
    EXPECT_FALSE(control.EditControl()->isEnabled());
    EXPECT_EQ(control.CaptionLabel()->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x80));
    control.SetEnabled(true);
    EXPECT_EQ(control.CaptionLabel()->palette().color(QPalette::WindowText), QColor(Qt::black));
    // Setters store and rebuild only on a change.
    const int now = control.labelUpdates;
    control.SetLabel_Caption(control.GetLabel_Caption());
    control.SetLabel_Width(control.GetLabel_Width());
    EXPECT_EQ(control.labelUpdates, now);
}

// A TColor holds blue in the high byte and red in the low one. 16047780 is 0xF4DEA4, which reads
// as blue F4, green DE, red A4 and so becomes QColor(0xA4, 0xDE, 0xF4); fromQColor() takes the
// same way back.
TEST(StateColours, DefaultsAreConvertedFromBgr)
{
    EXPECT_EQ(qz::toQColor(qz::defaultStateColor(QzmColorNrForced)), QColor(0xA4, 0xDE, 0xF4));
    EXPECT_EQ(qz::toQColor(qz::defaultStateColor(QzmColorNrChangedDis)), QColor(0xE0, 0xE0, 0x80));
    EXPECT_EQ(qz::defaultStateColor(QzmColorNrDisabled), 13160660);
    EXPECT_EQ(qz::defaultStateColor(QzmColorNrEnabled), 16119285);
    EXPECT_EQ(qz::defaultStateColor(QzmColorNrChanged), 12648447);
    EXPECT_EQ(qz::defaultStateColor(QzmColorNrChangedDis), 8446176);
    EXPECT_EQ(qz::defaultStateColor(QzmColorNrForced), 16047780);
    // The numbers 0 and 99 give the same colour as the disabled state.
    EXPECT_EQ(qz::defaultStateColor(0), 13160660);
    EXPECT_EQ(qz::defaultStateColor(99), 13160660);
    EXPECT_EQ(qz::fromQColor(QColor(0xA4, 0xDE, 0xF4)), 0xF4DEA4);
}

// The four flags that decide the state colour, and the BGR value expected from them.
struct ColourCase {
    const char *name;
    bool editMode;
    bool output;
    bool mandatory;
    bool modified;
    TColor expected;
};

// The table fixes the precedence. In edit mode a change outranks the mandatory colour. An output
// field shows its own changed colour in either mode. An input field out of edit mode looks
// disabled, whether changed or mandatory.
TEST(StateColours, ChosenByModeAndStateWithoutManager)
{
    const ColourCase cases[] = {
        {"edit, input", true, false, false, false, 0xF5F5F5},
        {"edit, input changed", true, false, false, true, 0xC0FFFF},
        {"edit, mandatory", true, false, true, false, 0xF4DEA4},
        {"edit, mandatory changed", true, false, true, true, 0xC0FFFF},
        {"edit, output", true, true, false, false, 0xC8D0D4},
        {"edit, output changed", true, true, false, true, 0x80E0E0},
        {"display, output changed", false, true, false, true, 0x80E0E0},
        {"display, output", false, true, false, false, 0xC8D0D4},
        {"display, input changed", false, false, false, true, 0xC8D0D4},
        {"display, mandatory", false, false, true, false, 0xC8D0D4},
    };
    for (const ColourCase &c : cases) {
        SCOPED_TRACE(c.name);
        Tqzm_EDT_ control;
        // SetQzmText() sets the text that counts as unchanged; the later SetQzmValue("b") differs
        // from it and makes the control modified. Swapping the two would lose the change.
        control.SetQzmText("a");
        control.SetQzmZwang(c.mandatory);
        control.SetQzmAusgabeFeld(c.output);
        control.SetQzmEditMode(c.editMode);
        if (c.modified)
            control.SetQzmValue("b");
        // Asked for explicitly, so the result doesn't depend on which of the setters above
        // recolours by itself.
        control.UpdateQzmColor();
        EXPECT_EQ(control.QzmColor(), c.expected);
        EXPECT_EQ(editorBase(control), qz::toQColor(c.expected));
    }
}

// The modified state comes from comparing with the original text, not from having typed: retyping
// "alt" brings the plain edit colour back. For the mandatory field the original is empty, so a
// single "x" already counts as a change.
TEST(StateColours, TypingTurnsChangedAndBackWithoutManager)
{
    QWidget form;
    auto *control = new Tqzm_EDT_(&form);
    control->SetQzmText("alt");
    control->SetQzmEditMode(true);
    EXPECT_EQ(control->QzmColor(), 0xF5F5F5);
    qztest::typeInto(control->EditControl(), "neu");
    EXPECT_EQ(control->QzmColor(), 0xC0FFFF);
    qztest::typeInto(control->EditControl(), "alt");
    EXPECT_EQ(control->QzmColor(), 0xF5F5F5);

    auto *mandatory = new Tqzm_EDT_(&form);
    mandatory->SetQzmZwang(true);
    mandatory->SetQzmText(QString());
    mandatory->SetQzmEditMode(true);
    EXPECT_EQ(mandatory->QzmColor(), 0xF4DEA4);
    qztest::typeInto(mandatory->EditControl(), "x");
    EXPECT_EQ(mandatory->QzmColor(), 0xC0FFFF);
}

// An object name loses everything up to its second underscore: "qzm_EDI_034_HOZ" gives "034_HOZ",
// and a name without a second underscore gives an empty column name. A field name takes precedence
// unless it is blank, and is used as it stands, outer spaces included.
TEST(ControlBase, ColumnNameFromFieldnameOrObjectName)
{
    const struct {
        const char *objectName;
        const char *fieldname;
        const char *expected;
    } cases[] = {
        {"qzm_EDI_034_HOZ", "", "034_HOZ"},
        {"qzm_EDC_034_ak", "", "034_ak"},
        {"qzm_EDT", "", ""},
        {"qzmEDT", "", ""},
        {"qzm_EDT_ADR_Name", "   ", "ADR_Name"},
        {"qzm_EDT_ADR_Name", " ADR_Ort ", " ADR_Ort "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.objectName);
        Tqzm_EDT_ control;
        control.setObjectName(c.objectName);
        control.SetQzmFieldname(c.fieldname);
        EXPECT_EQ(control.GetQzmCalcFieldName(), QString(c.expected));
    }
}

// As a boolean, just "" and "0" are false, compared as text: "00" and "nein" are true although
// both convert to the integer 0.
TEST(ControlBase, TextConversions)
{
    const struct {
        const char *text;
        bool boolean;
        int integer;
    } cases[] = {{"0", false, 0}, {"", false, 0}, {"00", true, 0}, {"1", true, 1}, {"nein", true, 0}, {"42", true, 42}};
    Tqzm_EDT_ control;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        control.SetText(c.text);
        EXPECT_EQ(control.AsBoolean(), c.boolean);
        EXPECT_EQ(control.AsInteger(), c.integer);
    }
    control.SetAsBoolean(true);
    EXPECT_EQ(control.GetText(), "1");
    control.SetAsBoolean(false);
    EXPECT_EQ(control.GetText(), "0");
    control.SetAsInteger(-17);
    EXPECT_EQ(control.GetText(), "-17");
    // Text that is no number or date converts to zero instead of raising an error.
    control.SetText("abc");
    EXPECT_EQ(control.AsFloat(), 0.0L);
    EXPECT_EQ(control.AsDateTime(), 0.0);
}

// ---- the manager link ----

class ManagerLink : public ::testing::Test {
protected:
    // The buttons are in place before the control is linked, and "alt" is set as the original text
    // before edit mode starts, so each test begins with an unchanged, editable control.
    void SetUp() override
    {
        form = std::make_unique<QWidget>();
        manager = new qztest::FakeManager(form.get());
        manager->save = new QPushButton("Speichern", form.get());
        manager->undo = new QPushButton("Rück", form.get());
        manager->exit = new QPushButton("Exit", form.get());
        control = new Tqzm_EDT_(form.get());
        control->SetQZM(manager);
        control->SetQzmText("alt");
        control->SetQzmEditMode(true);
    }

    // The form owns the widgets. The two QPointers turn null when a test deletes the manager or
    // the control itself, so the teardown meets no stale pointer.
    std::unique_ptr<QWidget> form;
    QPointer<qztest::FakeManager> manager;
    QPointer<Tqzm_EDT_> control;
};

// The colours are the ones FakeManager defines, and S<...> is its dialect's mark for a string
// literal, so both must have come through the link and not from the defaults.
TEST_F(ManagerLink, UsesTheManagersColoursAndLiterals)
{
    EXPECT_EQ(control->QzmColor(), 0x010203);
    control->SetQzmZwang(true);
    control->UpdateQzmColor();
    EXPECT_EQ(control->QzmColor(), 0x070809);
    EXPECT_EQ(control->QzmTextSQL(), "S<alt>");
}

TEST_F(ManagerLink, ChangesDriveTheManagersButtonsAndEvent)
{
    QList<bool> notified;
    QObject *sender = nullptr;
    QObject::connect(manager, &qz::ControlManager::OnQzmChangeClick, [&](QObject *Sender, bool bIsChanged) {
        sender = Sender;
        notified << bIsChanged;
    });
    qztest::typeInto(control->EditControl(), "neu");
    EXPECT_EQ(sender, control.data());
    ASSERT_FALSE(notified.isEmpty());
    // Typing sends one key event per character and can notify several times, so only the last
    // report is compared with the final state.
    EXPECT_TRUE(notified.last());
    EXPECT_TRUE(manager->save->isEnabled());
    EXPECT_TRUE(manager->undo->isEnabled());
    // Exit works opposite to the other two: it is enabled just while nothing is changed.
    EXPECT_FALSE(manager->exit->isEnabled());
    EXPECT_EQ(control->QzmColor(), 0x0A0B0C);

    qztest::typeInto(control->EditControl(), "alt");
    EXPECT_FALSE(notified.last());
    EXPECT_FALSE(manager->save->isEnabled());
    EXPECT_FALSE(manager->undo->isEnabled());
    EXPECT_TRUE(manager->exit->isEnabled());
}

// The connection is made before edit mode is switched off, so a report from the switch itself
// would be counted too.
TEST_F(ManagerLink, ChangesOutOfEditModeAreNotReported)
{
    int calls = 0;
    QObject::connect(manager, &qz::ControlManager::OnQzmChangeClick, [&](QObject *, bool) { ++calls; });
    control->SetQzmEditMode(false);
    control->SetQzmValue("neu");
    EXPECT_EQ(calls, 0);
}

// The fixture's control is unchanged and the other one is changed under its own manager. The plain
// call asks QzmIsChanged(), which counts this manager's controls, and leaves save disabled; the
// All variant asks about the whole form and enables it.
TEST_F(ManagerLink, NotifyAllAsksForChangesOfEveryManager)
{
    auto *otherManager = new qztest::FakeManager(form.get());
    auto *other = new Tqzm_EDT_(form.get());
    other->SetQZM(otherManager);
    other->SetQzmText("x");
    other->SetQzmValue("y");   // changed, but under the other manager
    control->QzmSetNotifyButtons();
    EXPECT_FALSE(manager->save->isEnabled());
    control->QzmSetNotifyButtonsAll();
    EXPECT_TRUE(manager->save->isEnabled());
    EXPECT_FALSE(manager->exit->isEnabled());
}

// The hint is stored even while it isn't shown: switching ShowHint on later brings it to the
// editor without setting it again.
TEST_F(ManagerLink, HintIsForwardedToTheEditorWhenShown)
{
    control->SetHint("Name des Kunden");
    EXPECT_EQ(control->EditControl()->toolTip(), QString());
    control->SetShowHint(true);
    EXPECT_EQ(control->EditControl()->toolTip(), "Name des Kunden");
}

// Deleting the manager must reset the control's link, as it would otherwise notify and ask for
// colours through a dangling pointer. The value itself is untouched, which the literal made with
// an explicit dialect shows.
TEST_F(ManagerLink, ARemovedManagerClearsTheLink)
{
    delete manager.data();
    EXPECT_EQ(control->QZM(), nullptr);
    qztest::typeInto(control->EditControl(), "neu");   // notifies nobody
    EXPECT_EQ(control->QzmColor(), 0xC0FFFF);          // default colours again
    EXPECT_EQ(control->QzmTextSQL(), QString());        // no manager, no dialect: no SQL text
    EXPECT_EQ(qztest::mySqlText(control), "'neu'");
}

// The manager's button members are QPointers and read as null after the deletion; the remaining
// undo button must still be switched.
TEST_F(ManagerLink, ARemovedButtonIsSkipped)
{
    delete manager->save.data();
    delete manager->exit.data();
    qztest::typeInto(control->EditControl(), "neu");
    EXPECT_TRUE(manager->undo->isEnabled());
}

// The manager looks through the form's current children on each question, so a deleted control
// simply drops out and the answer rests on the one that remains.
TEST_F(ManagerLink, ARemovedControlLeavesTheManagerWorking)
{
    auto *other = new Tqzm_EDT_(form.get());
    other->SetQZM(manager);
    other->SetQzmText("x");
    other->SetQzmEditMode(true);
    delete control.data();
    EXPECT_FALSE(manager->QzmIsChanged());
    qztest::typeInto(other->EditControl(), "y");
    EXPECT_TRUE(manager->QzmIsChanged());
    EXPECT_TRUE(manager->save->isEnabled());
}

// Screen readers announce every kind's editor by its caption (without the
// mnemonic mark and the " : "), describe it by its hint, and hear a field
// outside edit mode or an output field as read-only.
TEST(Accessible, EveryKindIsNamedByItsCaptionAndDescribedByItsHint)
{
    const struct {
        const char *kind;
        // A factory, since each caption needs a fresh control of the kind; std::function converts
        // the differing pointer types to Tqzm*.
        std::function<Tqzm *()> make;
        bool lineEdit;   // the editor is a text field that reports read-only
    } kinds[] = {
        {"EDT", [] { return new Tqzm_EDT_; }, true},  {"EDC", [] { return new Tqzm_EDC_; }, true},
        {"EDI", [] { return new Tqzm_EDI_; }, false}, {"MEM", [] { return new Tqzm_MEM_; }, false},
        {"EDD", [] { return new Tqzm_EDD_; }, false}, {"CHK", [] { return new Tqzm_CHK_; }, false},
        {"CMB", [] { return new Tqzm_CMB_; }, false}, {"RBN", [] { return new Tqzm_RBN_; }, false},
        {"LAB", [] { return new Tqzm_LAB_; }, false},
    };
    const struct {
        const char *caption;
        // A single & marks the mnemonic and is not spoken, while && stands for one literal &.
        const char *spoken;
    } captions[] = {{"&Geburtsdatum", "Geburtsdatum"}, {"Preis && Leistung", "Preis & Leistung"}, {"aK", "aK"}};
    for (const auto &k : kinds) {
        for (const auto &c : captions) {
            SCOPED_TRACE(std::string(k.kind) + " " + c.caption);
            std::unique_ptr<Tqzm> control(k.make());
            control->SetLabel_Caption(QString::fromUtf8(c.caption));
            control->SetHint(QStringLiteral("Wie im Ausweis"));
            QWidget *editor = control->EditControl();
            // The date kind is made of several widgets; the text field inside its date editor is
            // the one that must carry the caption's name.
            if (auto *date = qobject_cast<Tqzm_EDD_ *>(control.get()))
                editor = date->DateEditor()->lineEdit();
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(editor);
            ASSERT_NE(accessible, nullptr);
            EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(c.spoken));
            EXPECT_EQ(accessible->text(QAccessible::Description), "Wie im Ausweis");
            if (auto *date = qobject_cast<Tqzm_EDD_ *>(control.get())) {
                // The calendar button and the time editor share the caption with the date field,
                // so each adds its own suffix to stay distinguishable when read aloud.
                EXPECT_EQ(QAccessible::queryAccessibleInterface(date->DateEditor()->dropDownButton())
                              ->text(QAccessible::Name),
                          QString::fromUtf8(c.spoken) + ": Kalender öffnen");
                EXPECT_EQ(QAccessible::queryAccessibleInterface(date->TimeEditor())->text(QAccessible::Name),
                          QString::fromUtf8(c.spoken) + ": Uhrzeit");
            }
        }
    }
    for (const auto &k : kinds) {
        if (!k.lineEdit)
            continue;
        SCOPED_TRACE(k.kind);
        std::unique_ptr<Tqzm> control(k.make());
        // Queries the accessible state anew on each call, so every check below sees the effect of
        // the setter just before it.
        const auto readOnly = [&] {
            return bool(QAccessible::queryAccessibleInterface(control->EditControl())->state().readOnly);
        };
        EXPECT_TRUE(readOnly()) << "edit mode off";
        control->SetQzmEditMode(true);
        EXPECT_FALSE(readOnly());
        // Edit mode is still on here: being an output field is enough by itself to make the editor
        // read-only.
        control->SetQzmAusgabeFeld(true);
        EXPECT_TRUE(readOnly()) << "output field";
    }
}

} // namespace
