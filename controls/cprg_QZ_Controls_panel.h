#pragma once
// SPDX-License-Identifier: MIT
// Tqzm_PAN_Bottom, the panel along the bottom of a form that holds its
// buttons: 33 pixels high, no caption.  In a layout it asks for its height;
// in a parent without a layout it keeps itself along the parent's bottom edge.

#include <QFrame>
#include <QString>

class Tqzm_PAN_Bottom : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ GetCaption WRITE SetCaption)
public:
    explicit Tqzm_PAN_Bottom(QWidget *parent = nullptr);

    QString GetCaption() const { return m_sCaption; }
    void SetCaption(const QString &Value);

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void alignToParent();

    QString m_sCaption;
    QWidget *m_pWatched = nullptr;
};
