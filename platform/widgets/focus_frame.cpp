// SPDX-License-Identifier: MIT

#include "platform/widgets/focus_frame.h"

#include <QPainter>
#include <QRegion>

namespace qz {

// Lays a mouse-transparent child widget over one chosen descendant of its parent. The editor given
// to frame() is held in a QPointer, so a deleted editor reads as null and the next follow() hides
// the frame. follow() derives geometry, mask and stacking order from the editor's current place,
// and paintEvent() fills the four edges.
FocusFrame::FocusFrame(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("qzFocusFrame"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void FocusFrame::frame(QWidget *editor)
{
    m_framed = editor;
    follow();
}

void FocusFrame::follow()
{
    QWidget *editor = m_framed;
    if (!editor || !parentWidget() || !editor->isVisible() || !parentWidget()->isAncestorOf(editor)) {
        hide();
        return;
    }
    // mapTo() requires the parent to be an ancestor of the editor, which the check above ensures.
    const QRect area(editor->mapTo(parentWidget(), QPoint(0, 0)), editor->size());
    if (geometry() != area)
        setGeometry(area);
    // Only the border belongs to the frame: the editor inside is painted and
    // reached as if there were no frame.
    const QRegion border = QRegion(rect()) - QRegion(rect().adjusted(kWidth, kWidth, -kWidth, -kWidth));
    // For a 100 by 20 editor the mask leaves out the inner 96 by 16.
    if (mask() != border)
        setMask(border);
    raise();
    show();
}

QColor FocusFrame::frameColor() const
{
    return palette().color(QPalette::Active, QPalette::Highlight);
}

void FocusFrame::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    const QColor color = frameColor();
    painter.fillRect(QRect(0, 0, width(), kWidth), color);
    painter.fillRect(QRect(0, height() - kWidth, width(), kWidth), color);
    painter.fillRect(QRect(0, 0, kWidth, height()), color);
    painter.fillRect(QRect(width() - kWidth, 0, kWidth, height()), color);
}

} // namespace qz
