#pragma once
// SPDX-License-Identifier: MIT
// The whole-number spin editor of the control kit, a QSpinBox whose text is
// what the field holds: it may be written with text that is no number (the
// control then reads 0), and that text survives until the user edits it.
// Minimum and maximum 0 and 0 mean no limit.  Typing takes digits and a sign;
// a decimal separator ("," or ".") is taken too but not dropped: the typed
// text is kept as it stands ("3,5" is no whole number, not 35) and
// hasInvalidText() says so.

#include <QSpinBox>

namespace qz {

class SpinEdit : public QSpinBox {
    Q_OBJECT
    Q_PROPERTY(QString text READ editText WRITE setEditText)
public:
    explicit SpinEdit(QWidget *parent = nullptr);

    QString editText() const;
    void setEditText(const QString &text);
    void setLimits(int minimum, int maximum);
    // The user typed text with a decimal separator.
    bool hasInvalidText() const;

signals:
    void clicked();
    // Every change of the text, by the user or the program.
    void editTextChanged(const QString &text);
    // The focus left the editor (the typing there is done).
    void editingLeft();

public:
    void stepBy(int steps) override;
    QValidator::State validate(QString &input, int &pos) const override;

protected:
    int valueFromText(const QString &text) const override;

protected:
    // Draws with one palette shared by all spin editors of the same colours,
    // see spin_edit.cpp.
    void initStyleOption(QStyleOptionSpinBox *option) const override;
    void showEvent(QShowEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // Return and Enter take the text as the spin box does, but keep a typed
    // text with a decimal separator as it stands.
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Writes the text without signals and without the spin box's rewriting.
    void writeTextAsIs(const QString &text);

    // The user typed or stepped since the text was last written by the program.
    bool m_bUserEdited = false;
};

} // namespace qz
