#pragma once
// SPDX-License-Identifier: MIT
// The memo of the control kit: multi-line plain text with word wrap, a
// vertical scroll bar and line breaks accepted as input.

#include <QPlainTextEdit>

namespace qz {

class MemoEdit : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(QString text READ toPlainText WRITE setPlainText)
public:
    explicit MemoEdit(QWidget *parent = nullptr);

    void setAlignment(Qt::Alignment alignment);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace qz
