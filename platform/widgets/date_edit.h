#pragma once
// SPDX-License-Identifier: MIT
// The date editor of the control kit: a text field holding "dd.mm.yyyy" (or
// nothing) with a drop-down button that opens a calendar with week numbers.
// The text is the field's value; a date picked in the calendar is written in
// the same form.  The drop-down button shows the picture it is given.
// Alt+Down and F4 open the calendar, as the drop-down button does; Escape
// closes it without a change.  Keys sent to the editor itself go to its text
// field.  When the focus leaves the text field, a text that reads as a date is
// shown in the one form ("1.2.2013" becomes "01.02.2013"); any other text
// stays as typed.

#include <QDate>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QCalendarWidget;
class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;
class QToolButton;

namespace qz {

class DateEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    explicit DateEdit(QWidget *parent = nullptr);

    // The one text form of the editor.
    static QString dateFormat() { return QStringLiteral("dd.MM.yyyy"); }
    // Reads "24.12.2012" (also "24.12.12", one-digit day and month, and the
    // digits alone: "24122012", "241212"); an invalid QDate for anything else,
    // also for days and months out of range ("31.02.2013").
    static QDate parseDate(const QString &text);
    // No date typed: empty text, or the bare mask of dots and blanks (".  .").
    static bool isEmptyDate(const QString &text);

    QString text() const;
    void setText(const QString &text);
    // The date of the text; invalid when the text holds none.
    QDate date() const { return parseDate(text()); }
    // Writes the date as "dd.mm.yyyy"; an invalid date clears the text.
    void setDate(const QDate &date);

    bool isReadOnly() const;
    void setReadOnly(bool readOnly);
    void setAlignment(Qt::Alignment alignment);
    void setButtonPicture(const QPixmap &picture);

    QLineEdit *lineEdit() const { return m_line; }
    QToolButton *dropDownButton() const { return m_button; }
    // The calendar of the drop-down, created on first use.
    QCalendarWidget *calendar();
    void showCalendar();
    bool isCalendarShown() const;
    // Hides the calendar without a change; the text field has the focus again.
    void closeCalendar();

signals:
    void clicked();
    // Every change of the text, by the user or the program.
    void textChanged(const QString &text);
    // The focus left the text field for another field (not for the calendar).
    void editingLeft();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Keys and input sent to the editor go to its text field.
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    // Its tooltip is the text field's too.
    bool event(QEvent *event) override;

private:
    // Alt+Down and F4 open the calendar (not when read-only); true when taken.
    bool opensCalendar(const QKeyEvent *key);

    QLineEdit *m_line;
    QToolButton *m_button;
    QPointer<QWidget> m_popup;
    QCalendarWidget *m_calendar = nullptr;
};

} // namespace qz
