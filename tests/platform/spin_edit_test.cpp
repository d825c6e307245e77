// SPDX-License-Identifier: MIT
// The spin editor draws exactly as a plain QSpinBox of the same colours, also
// after spin editors of other colours (or of the same ones) were drawn.

#include "platform/widgets/spin_edit.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPalette>
#include <QSpinBox>
#include <limits>

namespace {

// Grabs a qz::SpinEdit and a QSpinBox as images and requires them to be equal, for enabled editors
// in changing colours and for a disabled pair. Both widgets get their colours here and their size
// in drawn, so neither can cause a difference.
void paintBackground(QWidget &widget, const QColor &color)
{
    QPalette palette = widget.palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, color);
        palette.setColor(group, QPalette::Window, color);
    }
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

QImage drawn(QWidget &widget)
{
    widget.resize(47, 21);
    return widget.grab().toImage();
}

TEST(SpinEdit, DrawsLikeAPlainSpinBoxOfTheSameColours)
{
    // The last two colours repeat the first two. The editors are new in each pass, so only state
    // shared between instances could carry a wrong colour over.
    const QColor colors[] = {QColor(0xF5, 0xF5, 0xF5), QColor(0xFF, 0xFF, 0xC0), QColor(0xD4, 0xD0, 0xC8),
                             QColor(0xF5, 0xF5, 0xF5), QColor(0xFF, 0xFF, 0xC0)};
    for (const QColor &color : colors) {
        SCOPED_TRACE(color.name().toStdString());
        qz::SpinEdit edit;
        QSpinBox plain;
        // A QSpinBox starts at 0 in the range 0 to 99, where it cannot step down; the full int
        // range keeps both steps enabled.
        plain.setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        paintBackground(edit, color);
        paintBackground(plain, color);
        EXPECT_EQ(drawn(edit), drawn(plain));
    }
}

TEST(SpinEdit, DisabledDrawsLikeAPlainDisabledSpinBox)
{
    qz::SpinEdit edit;
    QSpinBox plain;
    plain.setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    for (QWidget *widget : {static_cast<QWidget *>(&edit), static_cast<QWidget *>(&plain)}) {
        paintBackground(*widget, QColor(0xD4, 0xD0, 0xC8));
        widget->setEnabled(false);
    }
    EXPECT_EQ(drawn(edit), drawn(plain));
}

} // namespace
