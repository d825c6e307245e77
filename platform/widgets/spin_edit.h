#pragma once
// The whole-number spin editor of the control kit, a QSpinBox whose text is
// what the field holds: it may be written with text that is no number (the
// control then reads 0), and that text survives until the user edits it.
// Minimum and maximum 0 and 0 mean no limit.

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

signals:
    void clicked();
    // Every change of the text, by the user or the program.
    void editTextChanged(const QString &text);

public:
    void stepBy(int steps) override;

protected:
    // Draws with one palette shared by all spin editors of the same colours,
    // see spin_edit.cpp.
    void initStyleOption(QStyleOptionSpinBox *option) const override;
    void showEvent(QShowEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Writes the text without signals and without the spin box's rewriting.
    void writeTextAsIs(const QString &text);

    // The user typed or stepped since the text was last written by the program.
    bool m_bUserEdited = false;
};

} // namespace qz
