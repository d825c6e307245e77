// SPDX-License-Identifier: MIT

#include "platform/widgets/time_edit.h"

#include "platform/widgets/char_set_validator.h"

#include <QFocusEvent>
#include <QStringList>
#include <algorithm>

namespace qz {

namespace {

// Turns loosely typed text into a QTime and writes it back in one fixed form. parseTime() cuts the
// text into at most three fields, at colons or by digit count, and fills missing ones with zero.
// When the focus goes, text that parses is rewritten through setTime() before editingLeft is
// emitted, so receivers read the final text.
const QString kTimeFormat = QStringLiteral("HH:mm:ss");

bool allDigits(const QString &text)
{
    // all_of() is true for an empty range, so emptiness is tested separately.
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

} // namespace

TimeEdit::TimeEdit(QWidget *parent) : TextEdit(parent)
{
    setValidator(new CharSetValidator(QStringLiteral(": "), 8, this));
}

bool TimeEdit::isEmptyTime(const QString &text)
{
    QString rest = text;
    rest.remove(QLatin1Char(':'));
    return rest.trimmed().isEmpty();
}

QTime TimeEdit::parseTime(const QString &text)
{
    if (isEmptyTime(text))
        return QTime();
    const QString trimmed = text.trimmed();
    QStringList fields;
    if (trimmed.contains(QLatin1Char(':'))) {
        fields = trimmed.split(QLatin1Char(':'));
        if (fields.size() > 3)
            return QTime();
        // Blanks inside a field become zeros: "8: 5" gives "8" and "05", and the empty middle
        // field of "8::30" becomes "0".
        for (QString &field : fields) {
            field.replace(QLatin1Char(' '), QLatin1Char('0'));
            if (field.isEmpty())
                field = QStringLiteral("0");
            if (field.size() > 2 || !allDigits(field))
                return QTime();
        }
    } else {
        if (!allDigits(trimmed))
            return QTime();
        // Digits alone are cut in pairs: "083015" gives 08, 30 and 15, while three or five digits
        // give an invalid time.
        switch (trimmed.size()) {
        case 1:
        case 2: fields = {trimmed}; break;
        case 4: fields = {trimmed.left(2), trimmed.mid(2)}; break;
        case 6: fields = {trimmed.left(2), trimmed.mid(2, 2), trimmed.mid(4)}; break;
        default: return QTime();
        }
    }
    while (fields.size() < 3)
        fields.append(QStringLiteral("0"));
    const int hours = fields.at(0).toInt();
    const int minutes = fields.at(1).toInt();
    const int seconds = fields.at(2).toInt();
    if (hours > 23 || minutes > 59 || seconds > 59)
        return QTime();
    return QTime(hours, minutes, seconds);
}

void TimeEdit::setTime(const QTime &time)
{
    setText(time.isValid() ? time.toString(kTimeFormat) : QString());
}

void TimeEdit::focusOutEvent(QFocusEvent *event)
{
    TextEdit::focusOutEvent(event);
    const QTime typed = parseTime(text());
    if (typed.isValid() && typed.toString(kTimeFormat) != text())
        setTime(typed);   // the one form of a short one
    emit editingLeft();
}

} // namespace qz
