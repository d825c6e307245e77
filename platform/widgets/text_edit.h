#pragma once
// SPDX-License-Identifier: MIT
// The single-line text editor of the control kit: a QLineEdit that also
// reports a click (mouse released inside it), which the kit's controls pass
// on as their editor click event.  What the user types or pastes at the
// maximum length never leaves half of a character behind.

#include <QLineEdit>

namespace qz {

class TextEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TextEdit(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void dropHalfCharacterBeforeCursor();
};

} // namespace qz
