// SPDX-License-Identifier: MIT

#include "controls/cprg_QZ_Controls_colors.h"

#include <QPalette>

namespace qz {

TColor defaultStateColor(int iNr)
{
    switch (iNr) {
    case QzmColorNrEnabled: return 0xF5F5F5;
    case QzmColorNrChanged: return 0xC0FFFF;
    case QzmColorNrChangedDis: return 0x80E0E0;
    case QzmColorNrForced: return 0xF4DEA4;
    case QzmColorNrDisabled:
    default: return 0xC8D0D4;
    }
}

QColor toQColor(TColor color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor fromQColor(const QColor &color)
{
    return TColor(color.red() | (color.green() << 8) | (color.blue() << 16));
}

bool paletteHolds(const QWidget *widget, const QColor &color, QPalette::ColorRole first,
                  QPalette::ColorRole second)
{
    // Only a palette set on the widget itself counts: an inherited one would
    // still need the explicit setting.
    if (!widget->testAttribute(Qt::WA_SetPalette))
        return false;
    const QPalette &palette = widget->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (const QPalette::ColorRole role : {first, second}) {
            if (!palette.isBrushSet(group, role))
                return false;
            const QBrush &brush = palette.brush(group, role);
            if (brush.style() != Qt::SolidPattern || brush.color() != color || !brush.transform().isIdentity())
                return false;
        }
    }
    return true;
}

void paintEditorColor(QWidget *editor, TColor color)
{
    if (!editor)
        return;
    const QColor qcolor = toQColor(color);
    // Most calls repaint the colour the editor already has (every state change
    // recolours): leave the palette alone then.
    if (editor->autoFillBackground() && paletteHolds(editor, qcolor, QPalette::Base, QPalette::Window))
        return;
    QPalette palette = editor->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, qcolor);
        palette.setColor(group, QPalette::Window, qcolor);
    }
    editor->setPalette(palette);
    editor->setAutoFillBackground(true);
}

} // namespace qz
