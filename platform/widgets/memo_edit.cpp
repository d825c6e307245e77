// SPDX-License-Identifier: MIT

#include "platform/widgets/memo_edit.h"

#include <QMouseEvent>
#include <QTextOption>

namespace qz {

// Sets up a plain text editor that wraps at its own width, passes Tab on to the next widget and
// reports clicks.
MemoEdit::MemoEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(true);
}

void MemoEdit::setAlignment(Qt::Alignment alignment)
{
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document()->setDefaultTextOption(option);
}

void MemoEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    // Qt delivers the release to the widget that was pressed, so one outside the viewport arrives
    // here too and is no click.
    if (event->button() == Qt::LeftButton && viewport()->rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace qz
