#pragma once
// SPDX-License-Identifier: MIT
// The time editor of the control kit: a text field holding "hh:mm:ss" (or
// nothing, or what the user has typed so far, such as "08:30").  When the
// focus leaves it, a text that reads as a time is shown in that one form
// ("8:30" becomes "08:30:00"); any other text stays as typed.

#include "platform/widgets/text_edit.h"

#include <QTime>

namespace qz {

class TimeEdit : public TextEdit {
    Q_OBJECT
public:
    explicit TimeEdit(QWidget *parent = nullptr);

    // Reads "8", "8:30", "08:30:15" (blanks count as zeros) and the digits
    // alone ("0830", "083015"); hours 0 to 23, minutes and seconds 0 to 59.
    // An invalid QTime for anything else, also for empty text and the bare
    // separators ":" and ":  :", which mean no time (see isEmptyTime).
    static QTime parseTime(const QString &text);
    // No time at all: empty text, blanks or the bare separators.
    static bool isEmptyTime(const QString &text);

    // Writes the time as "hh:mm:ss"; an invalid time clears the text.
    void setTime(const QTime &time);

signals:
    // The focus left the editor (the typing there is done).
    void editingLeft();

protected:
    void focusOutEvent(QFocusEvent *event) override;
};

} // namespace qz
