// SPDX-License-Identifier: MIT

#include "platform/widgets/text_edit.h"

#include <QMouseEvent>

namespace qz {

TextEdit::TextEdit(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, &TextEdit::dropHalfCharacterBeforeCursor);
}

void TextEdit::dropHalfCharacterBeforeCursor()
{
    // QLineEdit cuts what is typed or pasted at its maximum length by UTF-16
    // code units, so a character outside the BMP (an emoji) that no longer
    // fits leaves its first half behind; the field takes all of it or none.
    const QString sText = text();
    const int iCursor = cursorPosition();
    if (iCursor > 0 && sText.at(iCursor - 1).isHighSurrogate()
        && (iCursor == sText.size() || !sText.at(iCursor).isLowSurrogate()))
        backspace();
}

void TextEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace qz
