// SPDX-License-Identifier: MIT
// Painting the state colours: a repaint of the colour a widget already holds
// may skip the palette, but only when the widget's own palette really holds it.

#include "controls/cprg_QZ_Controls_colors.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QWidget>

namespace {

constexpr TColor kEnabled = 0xF5F5F5;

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
    changed.setColor(QPalette::Disabled, QPalette::Base, Qt::red);
    editor.setPalette(changed);

    qz::paintEditorColor(&editor, kEnabled);
    EXPECT_TRUE(holdsEverywhere(editor, qz::toQColor(kEnabled)));
}

TEST(PaintEditorColor, RepaintTurnsBackgroundFillingBackOn)
{
    QLineEdit editor;
    qz::paintEditorColor(&editor, kEnabled);
    editor.setAutoFillBackground(false);

    qz::paintEditorColor(&editor, kEnabled);
    EXPECT_TRUE(editor.autoFillBackground());
}

} // namespace
