// SPDX-License-Identifier: MIT
// Painting the state colours: a repaint of the colour a widget already holds
// may skip the palette, but only when the widget's own palette really holds it.

#include "controls/cprg_QZ_Controls_colors.h"

#include "controls/cprg_QZ_Controls.h"
#include "tests/common/dark_palette.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>

namespace {

// Checks how state colours are painted and whether text stays readable on them. The first tests
// paint a widget, disturb its palette or its background filling and paint the same colour again,
// which must repair it. The dark desktop tests then build each kind in its states under a
// light-on-dark palette and measure the contrast between the palette's text and background
// colours. The colours met on the way are collected, so that a state that was never reached shows
// up at the end.
constexpr TColor kEnabled = 0xF5F5F5;

// Checks three colour groups with two roles each. The colour alone is not enough, because a colour
// inherited from the parent compares equal; isBrushSet tells whether the palette itself sets it.
bool holdsEverywhere(const QWidget &widget, const QColor &color)
{
    const QPalette &palette = widget.palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Window}) {
            if (!palette.isBrushSet(group, role) || palette.color(group, role) != color)
                return false;
        }
    }
    return true;
}

TEST(PaintEditorColor, EditorBelowAParentOfTheSameColourGetsItsOwnPalette)
{
    QWidget parent;
    qz::paintEditorColor(&parent, kEnabled);
    auto *editor = new QLineEdit(&parent);
    ASSERT_EQ(editor->palette().color(QPalette::Base), qz::toQColor(kEnabled));   // inherited only

    qz::paintEditorColor(editor, kEnabled);
    // This attribute shows that the editor now has a palette of its own. Skipping the paint
    // because the inherited colour already matched would leave it unset.
    EXPECT_TRUE(editor->testAttribute(Qt::WA_SetPalette));
    EXPECT_TRUE(editor->autoFillBackground());

    // The editor keeps its colour when the parent changes to another one.
    qz::paintEditorColor(&parent, 0xC8D0D4);
    EXPECT_TRUE(holdsEverywhere(*editor, qz::toQColor(kEnabled)));
}

TEST(PaintEditorColor, RepaintRestoresAColourGroupChangedSinceTheLastPaint)
{
    QLineEdit editor;
    qz::paintEditorColor(&editor, kEnabled);
    QPalette changed = editor.palette();
    // Changes one group and one role while the active colour stays right, so a shortcut that
    // looked only at the active colour would miss it.
    changed.setColor(QPalette::Disabled, QPalette::Base, Qt::red);
    editor.setPalette(changed);

    qz::paintEditorColor(&editor, kEnabled);
    EXPECT_TRUE(holdsEverywhere(editor, qz::toQColor(kEnabled)));
}

TEST(PaintEditorColor, RepaintTurnsBackgroundFillingBackOn)
{
    QLineEdit editor;
    qz::paintEditorColor(&editor, kEnabled);
    // The palette still holds the colour here, so this flag is the only sign that the widget needs
    // painting again.
    editor.setAutoFillBackground(false);

    qz::paintEditorColor(&editor, kEnabled);
    EXPECT_TRUE(editor.autoFillBackground());
}

// ---- a dark desktop ----

TEST(ReadableText, BlackOnTheLightStateColoursWhiteOnDarkOnes)
{
    for (const TColor color : {0xC8D0D4, 0xF5F5F5, 0xC0FFFF, 0x80E0E0, 0xF4DEA4, 0xC0C0FF}) {
        SCOPED_TRACE(color);
        EXPECT_EQ(qz::readableTextColor(qz::toQColor(color)), QColor(Qt::black));
        EXPECT_GE(qz::contrastRatio(qz::readableDisabledTextColor(qz::toQColor(color)), qz::toQColor(color)),
                  qz::kReadableContrast);
    }
    EXPECT_EQ(qz::readableTextColor(QColor(0x35, 0x35, 0x35)), QColor(Qt::white));
    // The two ends of the scale: black on white gives (1 + 0.05) / (0 + 0.05) = 21, and a colour
    // on itself gives 1.
    EXPECT_NEAR(qz::contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(qz::contrastRatio(Qt::white, Qt::white), 1.0, 1e-9);
}

enum class DarkState { Display, Input, Mandatory, Changed, Output, OutputChanged, Invalid, Disabled };

const struct {
    DarkState state;
    const char *name;
} kDarkStates[] = {
    {DarkState::Display, "display"},   {DarkState::Input, "input"},
    {DarkState::Mandatory, "mandatory"}, {DarkState::Changed, "changed"},
    {DarkState::Output, "output"},     {DarkState::OutputChanged, "output changed"},
    {DarkState::Invalid, "invalid input"}, {DarkState::Disabled, "disabled"},
};

// Every kind, with a first value (the reference), a second one (a change)
// and text that cannot be taken (empty: the kind reads no typed text).
struct DarkKind {
    const char *name;
    // Makes a new control for each state, so that nothing carries over from the state before. The
    // caller takes ownership through the layout.
    std::function<Tqzm *()> make;
    const char *first;
    const char *second;
    const char *invalid;
};

// Gives the list kinds their entries before Loaded is called, so that the control is complete
// before the first value is written.
template <class T>
Tqzm *listKind()
{
    auto *control = new T;
    control->setProperty("QzmCodes", QStringList{"1;Ja", "2;Nein", "3;Vielleicht"});
    control->Loaded();
    return control;
}

// The invalid text has to be one the kind refuses: 31.02.2013 looks like a date but names a day
// that does not exist. An empty string leaves the invalid state out for that kind.
const DarkKind kDarkKinds[] = {
    {"EDT", [] { return new Tqzm_EDT_; }, "Alt", "Neu", ""},
    {"EDI", [] { return new Tqzm_EDI_; }, "1", "2", "3,5"},
    {"EDC", [] { return new Tqzm_EDC_; }, "1", "2", "abc"},
    {"EDD", [] { return new Tqzm_EDD_; }, "20130101083000", "20130202093000", "31.02.2013"},
    {"MEM", [] { return new Tqzm_MEM_; }, "Alt", "Neu", ""},
    {"CHK", [] { return new Tqzm_CHK_; }, "0", "1", ""},
    {"CMB", [] { return listKind<Tqzm_CMB_>(); }, "1", "2", ""},
    {"CMX", [] { return listKind<Tqzm_CMX_>(); }, "1", "2", ""},
    {"CMZ", [] { return listKind<Tqzm_CMZ_>(); }, "1", "2", ""},
    {"RBN", [] { return listKind<Tqzm_RBN_>(); }, "1", "2", ""},
    {"LAB", [] { return new Tqzm_LAB_; }, "Alt", "Neu", ""},
};

// Each background a widget draws text on, with that text's colour.
const std::pair<QPalette::ColorRole, QPalette::ColorRole> kTextOnBackground[] = {
    {QPalette::Base, QPalette::Text},
    {QPalette::Window, QPalette::WindowText},
    {QPalette::Button, QPalette::ButtonText},
};

// Under a dark desktop palette (light text colours) every kind in every state
// draws its text in a colour that reads on its (light) state colour, and its
// caption in one that reads on the dark window.
TEST(DarkDesktop, EveryKindInEveryStateDrawsReadableTextAndCaption)
{
    // Declared before the sheet, so the widgets are created under the dark palette and destroyed
    // before it is taken back.
    const qz::test::ScopedDarkDesktop dark;
    QWidget sheet;
    auto *grid = new QGridLayout(&sheet);
    QSet<TColor> seen;
    int row = 0;
    for (const DarkKind &kind : kDarkKinds) {
        for (const auto &state : kDarkStates) {
            if (state.state == DarkState::Invalid && !*kind.invalid)
                continue;
            SCOPED_TRACE(std::string(kind.name) + " " + state.name);
            Tqzm *control = kind.make();
            control->SetLabel_Width(130);
            control->SetLabel_Caption(QStringLiteral("%1 %2").arg(kind.name, state.name));
            const bool tall = qobject_cast<Tqzm_MEM_ *>(control) || qobject_cast<Tqzm_RBN_ *>(control);
            control->setMinimumSize(330, tall ? 44 : 22);
            // Fills the grid downwards, 22 controls to a column: control number 25 goes to row 3
            // of column 1.
            grid->addWidget(control, row % 22, row / 22);
            ++row;
            sheet.show();
            (void)QTest::qWaitForWindowExposed(&sheet);

            // The first text becomes the reference while edit mode is still off; the second one,
            // written further down, is then a change.
            control->SetQzmText(QString::fromUtf8(kind.first));
            control->SetQzmZwang(state.state == DarkState::Mandatory);
            control->SetQzmAusgabeFeld(state.state == DarkState::Output || state.state == DarkState::OutputChanged);
            control->SetQzmEditMode(state.state != DarkState::Display && state.state != DarkState::Disabled);
            if (state.state == DarkState::Changed || state.state == DarkState::OutputChanged)
                control->SetQzmText(QString::fromUtf8(kind.second));
            if (state.state == DarkState::Invalid) {
                // Typing must reach the widget that takes the keys. For the date kind that is the
                // line edit inside its date editor.
                QWidget *editor = control->EditControl();
                if (auto *date = qobject_cast<Tqzm_EDD_ *>(control))
                    editor = date->DateEditor()->lineEdit();
                sheet.activateWindow();
                editor->setFocus();
                QApplication::processEvents();
                // Selects the old text so that the typed one replaces it. The Tab afterwards
                // leaves the field, and only then is the error colour expected.
                QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(editor, QString::fromUtf8(kind.invalid));
                QTest::keyClick(editor, Qt::Key_Tab);
                EXPECT_EQ(control->QzmColor(), qz::kInvalidInputColor);
            }
            if (state.state == DarkState::Disabled)
                control->SetEnabled(false);
            control->UpdateQzmColor();
            QApplication::processEvents();
            seen.insert(control->QzmColor());

            // The palette group is chosen by the state and not by the window, so the result does
            // not depend on whether the sheet is the active window.
            const QPalette::ColorGroup group =
                state.state == DarkState::Disabled ? QPalette::Disabled : QPalette::Active;
            // Disabled text may be fainter (it is not meant to be read as a value).
            const double minimum = group == QPalette::Disabled ? 3.0 : qz::kReadableContrast;
            // A control may have up to three editor widgets. Null ones are skipped, and so are
            // those hidden within the control, since their colours are not seen.
            for (QWidget *editor : {control->EditControl(), control->EditControl2(), control->EditControl3()}) {
                if (!editor || !editor->isVisibleTo(control))
                    continue;
                // Inner widgets such as the line edit of a combo box draw text with their own
                // palettes, so they are measured as well. Those that are windows of their own,
                // such as popups, are left out.
                QList<QWidget *> parts = editor->findChildren<QWidget *>();
                parts.prepend(editor);
                for (QWidget *part : parts) {
                    if (part->isWindow())
                        continue;
                    const QPalette &palette = part->palette();
                    for (const auto &[background, text] : kTextOnBackground) {
                        const double ratio = qz::contrastRatio(palette.color(group, text), palette.color(group, background));
                        EXPECT_GE(ratio, minimum)
                            << part->metaObject()->className() << " " << part->objectName().toStdString() << " role "
                            << int(text) << " " << palette.color(group, text).name().toStdString() << " on "
                            << palette.color(group, background).name().toStdString();
                    }
                }
            }
            QLabel *caption = control->CaptionLabel();
            ASSERT_NE(caption, nullptr);
            // The caption stands on the dark window and not on the state colour, so it is measured
            // against the control's own window colour.
            const QColor window = control->palette().color(QPalette::Active, QPalette::Window);
            EXPECT_GE(qz::contrastRatio(caption->palette().color(QPalette::Active, QPalette::WindowText), window),
                      minimum)
                << caption->palette().color(QPalette::WindowText).name().toStdString();
        }
    }
    // All five state colours and the error colour were painted.
    for (const TColor color : {0xC8D0D4, 0xF5F5F5, 0xC0FFFF, 0x80E0E0, 0xF4DEA4, int(qz::kInvalidInputColor)})
        EXPECT_TRUE(seen.contains(color)) << color;
    EXPECT_TRUE(qz::test::saveShot(&sheet, QStringLiteral("dark-kit")));
}

// A caption made on a light desktop follows the palette when the desktop
// turns dark, and back.
TEST(DarkDesktop, CaptionsFollowThePaletteWhenTheDesktopChanges)
{
    // Created before the dark palette is set, so the caption starts out with the colour of the
    // light desktop.
    Tqzm_EDT_ control;
    control.SetLabel_Caption(QStringLiteral("Name"));
    control.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
    // Reads both palettes afresh on each call, so the same lambda serves before and after the
    // change.
    const auto captionOnWindow = [&control] {
        return qz::contrastRatio(control.CaptionLabel()->palette().color(QPalette::WindowText),
                                 control.palette().color(QPalette::Window));
    };
    EXPECT_EQ(control.CaptionLabel()->palette().color(QPalette::WindowText), QColor(Qt::black));
    {
        // The inner block limits the dark palette: at its end the light one returns, and the
        // caption must be black again without being set anew.
        const qz::test::ScopedDarkDesktop dark;
        EXPECT_GE(captionOnWindow(), qz::kReadableContrast);
        EXPECT_NE(control.CaptionLabel()->palette().color(QPalette::WindowText), QColor(Qt::black));
    }
    EXPECT_EQ(control.CaptionLabel()->palette().color(QPalette::WindowText), QColor(Qt::black));
}

} // namespace
