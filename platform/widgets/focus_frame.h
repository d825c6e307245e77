#pragma once
// SPDX-License-Identifier: MIT
// A frame drawn around the editor that has the keyboard focus, on top of it:
// a 2-pixel border in the palette's highlight colour.  Every editor shows the
// focus the same way, also those whose style draws a faint focus mark or none
// (a memo, a check box with a picture).  The frame takes no mouse input and
// no focus; only its border is part of it.

#include <QPointer>
#include <QWidget>

namespace qz {

class FocusFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 2;

    // A frame in `parent`, hidden until it is given an editor.
    explicit FocusFrame(QWidget *parent);

    // Shows the frame around `editor` (a widget inside the frame's parent),
    // or hides it for nullptr.
    void frame(QWidget *editor);
    QWidget *framed() const { return m_framed; }
    // Follows the framed editor's place (after the parent arranged its parts).
    void follow();

    // The colour the border is drawn in.
    QColor frameColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<QWidget> m_framed;
};

} // namespace qz
