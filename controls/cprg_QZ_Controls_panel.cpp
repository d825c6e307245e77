// SPDX-License-Identifier: MIT

#include "controls/cprg_QZ_Controls_panel.h"

#include <QEvent>
#include <QLayout>
#include <QPainter>

namespace {
constexpr int kPanelHeight = 33;
}

Tqzm_PAN_Bottom::Tqzm_PAN_Bottom(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    // The fixed vertical policy makes a layout keep the height from sizeHint, while the width may
    // follow the form.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    resize(200, kPanelHeight);
    // A parent given to the constructor was set while only the base class existed, so event()
    // below could not react to it; the first alignment has to happen here.
    alignToParent();
}

void Tqzm_PAN_Bottom::SetCaption(const QString &Value)
{
    m_sCaption = Value;
    update();
}

QSize Tqzm_PAN_Bottom::sizeHint() const
{
    return QSize(200, kPanelHeight);
}

bool Tqzm_PAN_Bottom::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange)
        alignToParent();
    return QFrame::event(event);
}

bool Tqzm_PAN_Bottom::eventFilter(QObject *watched, QEvent *event)
{
    // The parent's event is only observed: the base result is passed on, so the parent still
    // handles its own resize.
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        alignToParent();
    return QFrame::eventFilter(watched, event);
}

// Aligned to the bottom: full width of the parent, at its bottom edge.  A
// parent with a layout places the panel itself.
void Tqzm_PAN_Bottom::alignToParent()
{
    QWidget *parent = parentWidget();
    // The filter moves along with the parent, so a former parent no longer triggers an alignment.
    // This comes before the layout check, which keeps the parent watched even while its layout
    // places the panel.
    if (m_pWatched != parent) {
        if (m_pWatched)
            m_pWatched->removeEventFilter(this);
        m_pWatched = parent;
        if (parent)
            parent->installEventFilter(this);
    }
    if (!parent || parent->layout())
        return;
    // A parent of 400 x 300 puts the panel at (0, 267) with a size of 400 x 33.
    setGeometry(0, parent->height() - kPanelHeight, parent->width(), kPanelHeight);
}

void Tqzm_PAN_Bottom::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (m_sCaption.isEmpty())
        return;
    QPainter painter(this);
    painter.drawText(contentsRect(), Qt::AlignCenter, m_sCaption);
}
