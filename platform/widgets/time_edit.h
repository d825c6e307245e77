#pragma once
// The time editor of the control kit: a text field holding "hh:mm:ss" (or
// nothing, or what the user has typed so far, such as "08:30").

#include "platform/widgets/text_edit.h"

#include <QTime>

namespace qz {

class TimeEdit : public TextEdit {
    Q_OBJECT
public:
    explicit TimeEdit(QWidget *parent = nullptr);

    // Writes the time as "hh:mm:ss"; an invalid time clears the text.
    void setTime(const QTime &time);
};

} // namespace qz
