#include "platform/widgets/time_edit.h"

#include <QRegularExpressionValidator>

namespace qz {

TimeEdit::TimeEdit(QWidget *parent) : TextEdit(parent)
{
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9: ]{0,8}")), this));
}

void TimeEdit::setTime(const QTime &time)
{
    setText(time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : QString());
}

} // namespace qz
