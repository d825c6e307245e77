#pragma once
// The date editor of the control kit: a text field holding "dd.mm.yyyy" (or
// nothing) with a drop-down button that opens a calendar with week numbers.
// The text is the field's value; a date picked in the calendar is written in
// the same form.  The drop-down button shows the picture it is given.

#include <QDate>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QCalendarWidget;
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
    // Reads "24.12.2012" (also "24.12.12" and one-digit day and month);
    // an invalid QDate for anything else.
    static QDate parseDate(const QString &text);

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

signals:
    void clicked();
    // Every change of the text, by the user or the program.
    void textChanged(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_line;
    QToolButton *m_button;
    QPointer<QWidget> m_popup;
    QCalendarWidget *m_calendar = nullptr;
};

} // namespace qz
