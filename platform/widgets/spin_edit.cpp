#include "platform/widgets/spin_edit.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <limits>

namespace qz {

SpinEdit::SpinEdit(QWidget *parent) : QSpinBox(parent)
{
    setLimits(0, 0);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    connect(lineEdit(), &QLineEdit::textChanged, this, &SpinEdit::editTextChanged);
    lineEdit()->installEventFilter(this);
}

QString SpinEdit::editText() const
{
    return lineEdit()->text();
}

void SpinEdit::setEditText(const QString &text)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    if (ok && number >= minimum() && number <= maximum() && QString::number(number) == text) {
        if (number == value())
            lineEdit()->setText(text);
        else
            setValue(number);
        return;
    }
    lineEdit()->setText(text);
}

void SpinEdit::setLimits(int minimum, int maximum)
{
    if (minimum == 0 && maximum == 0)
        setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    else
        setRange(minimum, maximum);
}

void SpinEdit::showEvent(QShowEvent *event)
{
    // QAbstractSpinBox rewrites the text from its value when shown; keep the
    // text the field was given.
    const QString text = lineEdit()->text();
    QSpinBox::showEvent(event);
    if (lineEdit()->text() != text) {
        const QSignalBlocker blocker(lineEdit());
        lineEdit()->setText(text);
    }
}

void SpinEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QSpinBox::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

bool SpinEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && lineEdit()->rect().contains(mouse->position().toPoint()))
            emit clicked();
    }
    return QSpinBox::eventFilter(watched, event);
}

} // namespace qz
