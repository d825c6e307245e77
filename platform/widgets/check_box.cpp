// SPDX-License-Identifier: MIT

#include "platform/widgets/check_box.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace qz {

// Draws a check box from a strip of equally wide images, and behaves as a plain QCheckBox while no
// strip is set. The image count divides the strip wherever a size or an image is needed;
// paintEvent takes its place from indicatorRect and its image from glyphImage, by the checked
// state.
CheckBox::CheckBox(QWidget *parent) : QCheckBox(parent) {}

void CheckBox::setGlyph(const QPixmap &glyph, int iGlyphCount)
{
    m_glyph = glyph;
    // The count is a divisor in the size calculations, so it is kept at 1 or more.
    m_iGlyphCount = iGlyphCount > 0 ? iGlyphCount : 1;
    updateGeometry();
    update();
}

QPixmap CheckBox::glyphImage(int iIndex) const
{
    if (m_glyph.isNull() || iIndex < 0 || iIndex >= m_iGlyphCount)
        return {};
    // A strip 32 pixels wide with two images gives 16 each, and index 1 starts at x = 16.
    const int w = m_glyph.width() / m_iGlyphCount;
    return m_glyph.copy(iIndex * w, 0, w, m_glyph.height());
}

void CheckBox::setAlignment(Qt::Alignment alignment)
{
    // Alignment moves the drawing but not the size hint, so a repaint is enough.
    m_alignment = alignment;
    update();
}

QSize CheckBox::sizeHint() const
{
    if (m_glyph.isNull())
        return QCheckBox::sizeHint();
    const QSize image(m_glyph.width() / m_iGlyphCount, m_glyph.height());
    const int textWidth = text().isEmpty() ? 0 : fontMetrics().horizontalAdvance(text()) + 4;
    return {image.width() + textWidth, qMax(image.height(), fontMetrics().height())};
}

QSize CheckBox::minimumSizeHint() const
{
    return m_glyph.isNull() ? QCheckBox::minimumSizeHint() : QSize(0, 0);
}

QRect CheckBox::indicatorRect() const
{
    // The width must be worked out as in sizeHint. In a widget 100 wide, a 16 pixel image with 40
    // for the text starts at 22 when centred and at 44 when right-aligned.
    const QSize image(m_glyph.width() / m_iGlyphCount, m_glyph.height());
    const int textWidth = text().isEmpty() ? 0 : fontMetrics().horizontalAdvance(text()) + 4;
    const int total = image.width() + textWidth;
    int x = 0;
    if (m_alignment & Qt::AlignHCenter)
        x = (width() - total) / 2;
    else if (m_alignment & Qt::AlignRight)
        x = width() - total;
    // When the content is wider than the widget, x would be negative; starting at 0 keeps the
    // image in view.
    return {QPoint(qMax(0, x), (height() - image.height()) / 2), image};
}

void CheckBox::paintEvent(QPaintEvent *event)
{
    if (m_glyph.isNull()) {
        QCheckBox::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect box = indicatorRect();
    const QPixmap image = glyphImage(isChecked() ? 1 : 0);
    if (isEnabled())
        painter.drawPixmap(box.topLeft(), image);
    else {
        QStyleOption option;
        option.initFrom(this);
        painter.drawPixmap(box.topLeft(),
                           style()->generatedIconPixmap(QIcon::Disabled, image, &option));
    }
    if (!text().isEmpty()) {
        // QRect::right() is the last column inside the box, so adding 5 leaves the gap of 4 pixels
        // that the size calculation allows for.
        const QRect textRect(box.right() + 5, 0, width() - box.right() - 5, height());
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text());
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = box.adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void CheckBox::nextCheckState()
{
    // A read-only box still reports the click, but keeps its state.
    if (!m_bReadOnly)
        QCheckBox::nextCheckState();
}

bool CheckBox::hitButton(const QPoint &pos) const
{
    // With a strip the whole widget takes clicks, since the base class tests against the style's
    // own indicator and label areas.
    return m_glyph.isNull() ? QCheckBox::hitButton(pos) : rect().contains(pos);
}

} // namespace qz
