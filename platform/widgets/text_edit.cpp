// SPDX-License-Identifier: MIT

#include "platform/widgets/text_edit.h"

#include <QMouseEvent>

namespace qz {

TextEdit::TextEdit(QWidget *parent) : QLineEdit(parent) {}

void TextEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace qz
