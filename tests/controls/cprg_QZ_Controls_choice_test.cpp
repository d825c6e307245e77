// SPDX-License-Identifier: MIT
// The choice and list kinds as a whole: loaded from a stored form, and
// rendered in every state, one sheet for a person to look at
// (test-output/choice_kinds.png) and one picture per kind and state
// (test-output/choice/KIND_state.png).  The sheet is checked for the state
// colours, each picture for its caption's place and for what its field shows.
#include "controls/cprg_QZ_Controls.h"
#include "controls_test_support.h"
#include "controls/kit_form_loader.h"
#include "platform/widgets/check_box.h"
#include "platform/widgets/combo_box.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/text_edit.h"
#include "tests/common/picture_checks.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using qz::test::greySpread;
using qz::test::inkBox;
using qz::test::pixelAt;

// Loads forms from ui XML, announces them as loaded and shows them, then checks values, heights,
// enabled states and the way focus travels. For the pictures, a grid is filled with one control
// per kind and state; the controls are brought into their states only after the sheet is on
// screen, because some states need simulated input. Each control is then grabbed by itself for
// caption and content, while the state colours are read from a single grab of the whole sheet. The
// kind and state tables drive these loops, and the helpers branch on their entries.
const char *const kForm = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>Adresse</class>
 <widget class="QWidget" name="Adresse">
  <property name="geometry"><rect><x>0</x><y>0</y><width>400</width><height>300</height></rect></property>
  <widget class="Tqzm_CMX_" name="qzm_CMX_ADR_Anrede">
   <property name="geometry"><rect><x>3</x><y>3</y><width>300</width><height>30</height></rect></property>
   <property name="Label_Caption"><string>Anrede</string></property>
   <property name="QzmListname"><string>ANREDE</string></property>
   <property name="QzmCodes"><stringlist><string>1;Herr;H</string><string>2;Frau;F</string></stringlist></property>
   <property name="QzmCodeIndex"><number>2</number></property>
  </widget>
  <widget class="Tqzm_CMZ_" name="qzm_CMZ_ADR_Land">
   <property name="geometry"><rect><x>3</x><y>40</y><width>300</width><height>21</height></rect></property>
   <property name="QzmNoTextEditing"><bool>true</bool></property>
   <property name="QzmEditMode"><bool>true</bool></property>
   <property name="QzmCodes"><stringlist><string>49;Deutschland</string><string>43;Österreich</string></stringlist></property>
   <property name="QzmCodeIndex"><number>1</number></property>
  </widget>
  <widget class="Tqzm_RBN_" name="qzm_RBN_ADR_Typ">
   <property name="geometry"><rect><x>3</x><y>70</y><width>300</width><height>60</height></rect></property>
   <property name="QzmCodes"><stringlist><string>1;privat</string><string>2;geschäftlich</string></stringlist></property>
   <property name="QzmCodeIndex"><number>2</number></property>
   <property name="QzmAusgabeFeld"><bool>true</bool></property>
   <property name="QzmEditMode"><bool>true</bool></property>
  </widget>
  <widget class="Tqzm_CHK_" name="qzm_CHK_ADR_Aktiv">
   <property name="geometry"><rect><x>3</x><y>140</y><width>300</width><height>30</height></rect></property>
   <property name="QzmTextForTrue"><string>ja</string></property>
   <property name="QzmTextForFalse"><string>nein</string></property>
   <property name="QzmText"><string>NEIN</string></property>
   <property name="QzmEditMode"><bool>true</bool></property>
  </widget>
  <widget class="Tqzm_LAB_" name="qzm_LAB_ADR_Nr">
   <property name="geometry"><rect><x>3</x><y>180</y><width>300</width><height>30</height></rect></property>
   <property name="QzmText"><string>4711</string></property>
   <property name="QzmAlignment"><enum>Tqzm::taRightJustify</enum></property>
  </widget>
 </widget>
</ui>
)";

TEST(ChoiceForms, LoadedFromUiXml)
{
    qz::KitFormLoader loader;
    std::unique_ptr<QWidget> form = qztest::loadForm(loader, kForm);
    ASSERT_NE(form, nullptr) << loader.errorString().toStdString();
    // The checks below need the loaded step: the height of 21 and the combo box that takes no
    // typing are results of loading, not of the stored properties alone.
    qz::notifyLoaded(form.get());
    form->show();
    QApplication::processEvents();

    auto *anrede = form->findChild<Tqzm_CMX_ *>("qzm_CMX_ADR_Anrede");
    auto *land = form->findChild<Tqzm_CMZ_ *>("qzm_CMZ_ADR_Land");
    auto *typ = form->findChild<Tqzm_RBN_ *>("qzm_RBN_ADR_Typ");
    auto *aktiv = form->findChild<Tqzm_CHK_ *>("qzm_CHK_ADR_Aktiv");
    auto *nr = form->findChild<Tqzm_LAB_ *>("qzm_LAB_ADR_Nr");
    // Stops the test if a control was not created or has another class, because the pointers are
    // used without further checks.
    ASSERT_TRUE(anrede && land && typ && aktiv && nr);

    // QzmCodeIndex 2 picks the second entry, "2;Frau;F": its code is the value, its text is shown,
    // and its third part is what QzmGetWertZuCode returns.
    EXPECT_EQ(anrede->QzmValue(), 2);
    EXPECT_EQ(anrede->QzmGetWertZuCode(2), "F");
    EXPECT_EQ(anrede->height(), 21);
    // This control is not in edit mode, so it shows its text in the separate display field.
    EXPECT_TRUE(anrede->DisplayField()->isVisible());
    EXPECT_EQ(anrede->DisplayField()->text(), "Frau");
    // The selection stored in the form counts as the reference, not as a change by the user.
    EXPECT_FALSE(anrede->QzmModified());
    // The field name is the object name without its leading part: qzm_CMX_ADR_Anrede gives
    // ADR_Anrede.
    EXPECT_EQ(anrede->GetQzmCalcFieldName(), "ADR_Anrede");

    // The index is a position counted from 1, not a code: index 1 is the entry "49;Deutschland",
    // so the value is 49.
    EXPECT_EQ(land->QzmValue(), 49);
    EXPECT_FALSE(land->ComboBox()->isEditable());   // QzmNoTextEditing applied when loaded
    EXPECT_TRUE(land->ComboBox()->isVisible());
    EXPECT_EQ(land->ComboBox()->text(), "Deutschland");

    EXPECT_EQ(typ->GetQzmText(), "geschäftlich");
    EXPECT_EQ(typ->height(), 60);   // the radio group keeps its stored height
    EXPECT_FALSE(typ->RadioGroup()->isEnabled());   // an output field, also in edit mode

    EXPECT_FALSE(aktiv->QzmValue());
    // The stored "NEIN" matches the false text without regard to case and is read back in the
    // configured spelling.
    EXPECT_EQ(aktiv->GetQzmText(), "nein");
    EXPECT_EQ(aktiv->height(), 21);
    EXPECT_FALSE(aktiv->QzmModified());

    EXPECT_EQ(nr->GetQzmText(), "4711");
    EXPECT_EQ(nr->GetQzmAlignment(), Tqzm::taRightJustify);
}

// A radio group keeps its place in the stored tab order, although its
// buttons are made only when the form has been loaded; Tab lands on the
// checked button and leaves the group with the next Tab.
TEST(ChoiceForms, RadioGroupKeepsItsPlaceInTheTabOrder)
{
    // The tab stops run Vorname, Typ, Name, while the widgets are created and placed as Vorname,
    // Name, Typ. The two orders differ so that a group pushed to the end of the chain is noticed.
    const char *const kTabForm = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>Person</class>
 <widget class="QWidget" name="Person">
  <property name="geometry"><rect><x>0</x><y>0</y><width>400</width><height>200</height></rect></property>
  <widget class="Tqzm_EDT_" name="qzm_EDT_PER_Vorname">
   <property name="geometry"><rect><x>3</x><y>3</y><width>300</width><height>21</height></rect></property>
   <property name="QzmEditMode"><bool>true</bool></property>
  </widget>
  <widget class="Tqzm_EDT_" name="qzm_EDT_PER_Name">
   <property name="geometry"><rect><x>3</x><y>30</y><width>300</width><height>21</height></rect></property>
   <property name="QzmEditMode"><bool>true</bool></property>
  </widget>
  <widget class="Tqzm_RBN_" name="qzm_RBN_PER_Typ">
   <property name="geometry"><rect><x>3</x><y>60</y><width>300</width><height>90</height></rect></property>
   <property name="QzmCodes"><stringlist><string>1;privat</string><string>2;geschäftlich</string><string>3;beides</string></stringlist></property>
   <property name="QzmCodeIndex"><number>2</number></property>
   <property name="QzmEditMode"><bool>true</bool></property>
  </widget>
 </widget>
 <tabstops>
  <tabstop>qzm_EDT_PER_Vorname</tabstop>
  <tabstop>qzm_RBN_PER_Typ</tabstop>
  <tabstop>qzm_EDT_PER_Name</tabstop>
 </tabstops>
</ui>
)";
    qz::KitFormLoader loader;
    std::unique_ptr<QWidget> form = qztest::loadForm(loader, kTabForm);
    ASSERT_NE(form, nullptr) << loader.errorString().toStdString();
    qz::notifyLoaded(form.get());
    form->show();
    // Focus can be followed only in a window that is on screen, so exposure is required. The wait
    // for activation below is a best effort whose result is dropped.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->activateWindow();
    (void)QTest::qWaitForWindowActive(form.get());
    auto *vorname = form->findChild<Tqzm_EDT_ *>("qzm_EDT_PER_Vorname");
    auto *name = form->findChild<Tqzm_EDT_ *>("qzm_EDT_PER_Name");
    auto *typ = form->findChild<Tqzm_RBN_ *>("qzm_RBN_PER_Typ");
    ASSERT_TRUE(vorname && name && typ);
    // Buttons are counted from 0 and QzmCodeIndex from 1, so the stored index 2 is button(1),
    // "geschäftlich".
    QRadioButton *checked = typ->RadioGroup()->button(1);
    ASSERT_NE(checked, nullptr);
    ASSERT_TRUE(checked->isChecked());

    // Describes the focused widget for failure messages. Class and object name may not tell radio
    // buttons apart, so the button's text is added; without any focus it says "none".
    const auto focusName = [] {
        QWidget *w = QApplication::focusWidget();
        return w ? (w->metaObject()->className() + QStringLiteral(" ") + w->objectName()
                    + (qobject_cast<QRadioButton *>(w) ? " " + qobject_cast<QRadioButton *>(w)->text() : QString()))
                       .toStdString()
                 : std::string("none");
    };
    // Sends the key to whatever has the focus at that moment, as a real keyboard would. The ASSERT
    // leaves only this lambda, so after a failure the test itself goes on.
    const auto press = [](Qt::Key key) {
        QWidget *w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, key);
        QApplication::processEvents();
    };
    vorname->SetFocus();
    QApplication::processEvents();
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), checked) << focusName();
    // The group counts as one stop: from the checked second button Tab goes on to the next field,
    // not to the third button.
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), name->EditControl()) << focusName();
    press(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), checked) << focusName();
    press(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), vorname->EditControl()) << focusName();

    // Checked by the program, another button is where Tab lands.
    typ->SetQzmValue(3);
    // Focus is on Vorname again after the two Backtabs, so a single Tab enters the group. Code 3
    // belongs to the third entry, which is button(2).
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), typ->RadioGroup()->button(2)) << focusName();
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), name->EditControl()) << focusName();

    // Checked by the user with an arrow key, that button is where Tab lands.
    press(Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), typ->RadioGroup()->button(2)) << focusName();
    // Inside the group an arrow key moves the focus and checks the button it reaches: from
    // button(2) up to button(1), which brings the value back to 2.
    press(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), checked) << focusName();
    EXPECT_TRUE(checked->isChecked());
    EXPECT_EQ(typ->QzmValue(), 2);
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), name->EditControl()) << focusName();
    press(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), checked) << focusName();
}

enum class State { Display, Input, Changed, Mandatory, Output, Disabled };

// The order gives the columns of the sheet. The name goes into file names and failure traces, the
// heading into the sheet itself.
const struct {
    State state;
    const char *name;
    const char *heading;
} kStates[] = {
    {State::Display, "display", "Anzeige"},     {State::Input, "input", "Eingabe"},
    {State::Changed, "changed", "geändert"},    {State::Mandatory, "mandatory", "Pflicht, leer"},
    {State::Output, "output", "Ausgabefeld"},   {State::Disabled, "disabled", "gesperrt"},
};

// The order gives the rows of the sheet, below the row of headings.
const char *const kKinds[] = {"CHK", "RBN", "CMB", "CMX", "CMZ", "LAB"};
// The caption's width, left of the field.
constexpr int kCaptionWidth = 70;

// The colour a state shows without a manager (the check box and the label are not coloured).
TColor stateColor(State state)
{
    // Display, output and disabled share the default colour, so the colour check cannot tell these
    // three apart.
    switch (state) {
    case State::Input: return 0xF5F5F5;
    case State::Changed: return 0xC0FFFF;
    case State::Mandatory: return 0xF4DEA4;
    default: return 0xC8D0D4;
    }
}

// Returns a control without a parent; the caller must hand it to a layout or parent that will
// delete it. A kind name not tested for falls through to Tqzm_CMZ_, so a new kind needs its own
// branch here.
Tqzm *makeKind(const QString &sKind)
{
    const QStringList lCodes{"1;Ja", "2;Nein", "3;Vielleicht"};
    Tqzm *control = nullptr;
    if (sKind == "CHK") {
        control = new Tqzm_CHK_;
    } else if (sKind == "LAB") {
        control = new Tqzm_LAB_;
    } else {
        qz::CodeListControl *list = nullptr;
        if (sKind == "RBN")
            list = new Tqzm_RBN_;
        else if (sKind == "CMB")
            list = new Tqzm_CMB_;
        else if (sKind == "CMX")
            list = new Tqzm_CMX_;
        else
            list = new Tqzm_CMZ_;
        // The codes are set by property name, as a stored form does it, which works for all list
        // kinds through the base pointer.
        list->setProperty("QzmCodes", lCodes);
        control = list;
    }
    // The same width is used by expectPicture to split the picture into caption and field, so the
    // two must stay in step.
    control->SetLabel_Width(kCaptionWidth);
    control->SetLabel_Caption(sKind);
    return control;
}

// Puts a shown control into the state, acting as the user where the state
// comes from the user.
void enterState(Tqzm *control, const QString &sKind, State state)
{
    auto *list = qobject_cast<qz::CodeListControl *>(control);
    if (list) {
        // Index 0 leaves no entry chosen, which is the empty field the mandatory state needs.
        // Index 2 is "2;Nein", with "3;Vielleicht" after it for the changed state to move to.
        list->SetQzmCodeIndex(state == State::Mandatory ? 0 : 2);
        list->Loaded();
    } else if (auto *chk = qobject_cast<Tqzm_CHK_ *>(control)) {
        // The changed state starts unticked so that the later click ticks it. Only the mandatory
        // state therefore ends without a tick, and expectPicture relies on that.
        chk->SetQzmText(state == State::Mandatory || state == State::Changed ? "0" : "1");
        chk->Loaded();
    } else {
        control->SetQzmText(QStringLiteral("Nur Anzeige"));
    }
    control->SetQzmZwang(state == State::Mandatory);
    control->SetQzmAusgabeFeld(state == State::Output);
    // The output state stays in edit mode, so it is the output flag and not display mode that
    // gives the field its look.
    control->SetQzmEditMode(state != State::Display && state != State::Disabled);
    if (state == State::Disabled)
        control->SetEnabled(false);
    // Lets pending layout and paint events run before the simulated input below is aimed at the
    // widgets.
    QApplication::processEvents();

    if (state != State::Changed)
        return;
    if (auto *chk = qobject_cast<Tqzm_CHK_ *>(control)) {
        QTest::mouseClick(chk->CheckBox(), Qt::LeftButton, {}, chk->CheckBox()->rect().center());
    } else if (auto *rbn = qobject_cast<Tqzm_RBN_ *>(control)) {
        // The third button, because the second is already checked and clicking it would change
        // nothing.
        QRadioButton *button = rbn->RadioGroup()->button(2);
        // Aims near the left edge, where the round mark is; the middle of a wide button may lie
        // beyond its text and miss the area that reacts.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    } else if (list) {
        // Down moves from the second entry to the third, a real change. A label matches none of
        // the branches and stays as it is, since it cannot be edited.
        QTest::keyClick(qobject_cast<qz::ComboBox *>(list->EditControl()), Qt::Key_Down);
    }
    Q_UNUSED(sKind);
}

// What one picture of a kind in a state must show: the caption left of the
// field and right-aligned against it; a check box ticked unless the mandatory
// state left it empty; a label's text at the start of the field.
void expectPicture(const QImage &picture, Tqzm *control, const QString &sKind, State state)
{
    // Whatever differs from the window colour is taken as ink, so this must be the colour actually
    // painted behind caption and field.
    const QColor window = control->palette().color(QPalette::Window);
    const int iHeight = control->height();
    const QRect caption = inkBox(picture, QRect(0, 0, kCaptionWidth, iHeight), window);
    ASSERT_FALSE(caption.isEmpty()) << "no caption left of the field";
    EXPECT_LT(caption.right(), kCaptionWidth);
    // With a caption width of 70 the ink has to reach at least column 58, which shows that the
    // caption is aligned to the right.
    EXPECT_GE(caption.right(), kCaptionWidth - 12) << "the caption ends at " << caption.right();
    const QRect field(kCaptionWidth, 0, control->width() - kCaptionWidth, iHeight);
    // Only the label and the check box are examined further. For the list kinds the caption is
    // enough here, as the calling test probes the colour of their fields.
    if (sKind == "LAB") {
        const QRect text = inkBox(picture, field, window);
        ASSERT_FALSE(text.isEmpty()) << "the label shows no text";
        EXPECT_LE(text.left(), kCaptionWidth + 12) << "the text starts at " << text.left();
    } else if (auto *chk = qobject_cast<Tqzm_CHK_ *>(control)) {
        // The box has no text beside it: the ink in the field is its frame.
        const QRect box = inkBox(picture, field, window);
        ASSERT_FALSE(box.isEmpty()) << "no check box in the field";
        EXPECT_LE(box.left(), kCaptionWidth + 12) << "the box starts at " << box.left();
        // Taking 3 pixels off each side leaves the frame out, so that only a mark inside the box
        // can raise the spread.
        const QRect inside = box.adjusted(3, 3, -3, -3);
        const bool bTicked = state != State::Mandatory;
        EXPECT_EQ(chk->CheckBox()->isChecked(), bTicked);
        // A tick must give a spread above 60 and an empty box one below 20. A value between them
        // fails either way, so a faint mark is not passed over.
        if (bTicked)
            EXPECT_GT(greySpread(picture, inside), 60) << "no tick in the box";
        else
            EXPECT_LT(greySpread(picture, inside), 20) << "the empty box shows a mark";
    }
}

TEST(ChoiceRendering, EveryKindInEveryStateToPng)
{
    QWidget sheet;
    sheet.setWindowTitle("Auswahl- und Listenfelder");
    auto *grid = new QGridLayout(&sheet);
    grid->setHorizontalSpacing(12);
    for (int c = 0; c < int(std::size(kStates)); ++c)
        grid->addWidget(new QLabel(QString::fromUtf8(kStates[c].heading)), 0, c);

    // Remembers which control belongs to which kind and state. The pointer is not an owner: the
    // sheet deletes the controls that its layout has taken in.
    struct Cell {
        QString sKind;
        State state;
        const char *name;
        Tqzm *control;
    };
    QList<Cell> cells;
    for (int r = 0; r < int(std::size(kKinds)); ++r) {
        const QString sKind = kKinds[r];
        for (int c = 0; c < int(std::size(kStates)); ++c) {
            Tqzm *control = makeKind(sKind);
            // The width leaves 160 pixels for the field beside the caption. The radio group is
            // taller because its three buttons need the room.
            control->setFixedSize(230, sKind == "RBN" ? 70 : 21);
            grid->addWidget(control, r + 1, c);
            cells.append({sKind, kStates[c].state, kStates[c].name, control});
        }
    }
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    // The states are entered only now, since clicks, key presses and the visibility of the inner
    // fields depend on a window that is on screen.
    for (const Cell &cell : cells)
        enterState(cell.control, cell.sKind, cell.state);
    QApplication::processEvents();

    // One picture taken after all states are set; the colour probes below read from it, so a
    // control's position has to be translated to the sheet.
    const QImage image = sheet.grab().toImage();
    ASSERT_FALSE(image.isNull());
    const QString dir = QStringLiteral(QZ_BINARY_DIR) + "/test-output";
    // Creates the whole path, so test-output itself exists before the sheet is saved into it.
    QDir().mkpath(dir + "/choice");
    EXPECT_TRUE(image.save(dir + "/choice_kinds.png"));

    for (const Cell &cell : cells) {
        SCOPED_TRACE((cell.sKind + " " + cell.name).toStdString());
        const QImage picture = cell.control->grab().toImage();
        EXPECT_TRUE(picture.save(dir + "/choice/" + cell.sKind + "_" + cell.name + ".png"));
        expectPicture(picture, cell.control, cell.sKind, cell.state);
        if (cell.sKind == "CHK" || cell.sKind == "LAB")
            continue;
        const TColor expected = stateColor(cell.state);
        EXPECT_EQ(cell.control->QzmColor(), expected);
        // The colour reaches the screen: the display field, the typed text
        // field of the plain combo box, or the radio group's background.
        // The platform style tints the inside of a group box frame a little.
        QWidget *painted = nullptr;
        // The branches below pick the widget that carries the colour and a point near its right
        // edge, away from the text, which starts on the left. The tolerance stays 0 except for the
        // radio group.
        QPoint pos;
        int iTolerance = 0;
        if (auto *rbn = qobject_cast<Tqzm_RBN_ *>(cell.control)) {
            painted = rbn->RadioGroup();
            pos = QPoint(painted->width() - 4, painted->height() / 2);
            iTolerance = 6;
        } else if (auto *display = qobject_cast<qz::TextEdit *>(cell.control->EditControl3());
                   display && display->isVisible()) {
            painted = display;
            pos = QPoint(painted->width() - 6, painted->height() / 2);
        } else if (auto *combo = qobject_cast<qz::ComboBox *>(cell.control->EditControl());
                   combo && combo->lineEdit()) {
            painted = combo->lineEdit();
            pos = QPoint(painted->width() - 3, painted->height() / 2);
        } else if (combo && combo->isVisible()) {
            // A list-style combo box: a flat fill, the same colour near the
            // top and in the middle of its field (a shaded button differs).
            painted = combo;
            // The style is asked where the field of this combo box lies, so that the probe avoids
            // the frame and the arrow whatever style is in use.
            QStyleOptionComboBox option;
            option.initFrom(combo);
            const QRect field =
                combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
            pos = QPoint(field.right() - 3, field.center().y());
            EXPECT_EQ(pixelAt(image, &sheet, combo, QPoint(field.right() - 3, field.top() + 1)),
                      pixelAt(image, &sheet, combo, pos));
        }
        if (!painted)
            continue;
        const QColor seen = pixelAt(image, &sheet, painted, pos);
        const QColor want = qz::toQColor(expected);
        // Each colour channel is compared by itself, so the tolerance of 6 allows a slight tint
        // but not a different state colour.
        EXPECT_LE(qAbs(seen.red() - want.red()), iTolerance) << seen.name().toStdString();
        EXPECT_LE(qAbs(seen.green() - want.green()), iTolerance) << seen.name().toStdString();
        EXPECT_LE(qAbs(seen.blue() - want.blue()), iTolerance) << seen.name().toStdString();
    }
}

} // namespace
