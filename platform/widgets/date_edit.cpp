// SPDX-License-Identifier: MIT

#include "platform/widgets/date_edit.h"

#include "platform/widgets/char_set_validator.h"

#include "util/user_locale.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolButton>

#include <algorithm>

namespace qz {

// Joins a line edit and a button into one input whose only stored value is the line's text; date()
// parses that text anew on each call. The calendar popup is built on first use, takes its
// selection from the text when opened, and writes a picked day back through setDate(). One event
// filter, installed on the line, the popup and the popup's children, handles Escape, the opening
// keys, clicks and the tidying of the text on focus loss. Keys delivered to the outer widget are
// handed on to the line.
DateEdit::DateEdit(QWidget *parent) : QWidget(parent), m_line(new QLineEdit(this)), m_button(new QToolButton(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_line, 1);
    layout->addWidget(m_button);
    m_line->setValidator(new CharSetValidator(QStringLiteral(". "), 10, this));
    // Clicking the button leaves the focus in the line, so the click itself does not count as
    // leaving the field.
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setAutoRaise(false);
    m_button->setFixedWidth(18);
    m_button->setIconSize(QSize(16, 16));
    setFocusProxy(m_line);
    setFocusPolicy(m_line->focusPolicy());
    connect(m_line, &QLineEdit::textChanged, this, &DateEdit::textChanged);
    connect(m_button, &QToolButton::clicked, this, &DateEdit::showCalendar);
    m_line->installEventFilter(this);
}

QDate DateEdit::parseDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QDate();
    // Text of digits alone has no separators, so its length picks the format: 8 digits for a full
    // year, 6 for a short one.
    const bool digitsOnly = std::all_of(trimmed.cbegin(), trimmed.cend(), [](QChar c) { return c.isDigit(); });
    const QString fullFormat = digitsOnly && trimmed.size() == 8 ? QStringLiteral("ddMMyyyy") : QStringLiteral("d.M.yyyy");
    const QDate full = QDate::fromString(trimmed, fullFormat);
    if (full.isValid())
        return full;
    // Two-digit years: 80 to 99 in the 1900s, the others in the 2000s.
    const QString shortFormat = digitsOnly && trimmed.size() == 6 ? QStringLiteral("ddMMyy") : QStringLiteral("d.M.yy");
    const QDate shortYear = QDate::fromString(trimmed, shortFormat);
    if (!shortYear.isValid())
        return QDate();
    // Only the last two digits of the parsed year are used, so the century Qt assumes does not
    // matter: "24.12.12" gives 12 and so 2012, "24.12.85" gives 85 and so 1985.
    const int century = shortYear.year() % 100 < 80 ? 2000 : 1900;
    return QDate(century + shortYear.year() % 100, shortYear.month(), shortYear.day());
}

bool DateEdit::isEmptyDate(const QString &text)
{
    QString rest = text;
    // Dots are dropped wherever they stand, so " . ." counts as empty while "1. ." does not.
    rest.remove(QLatin1Char('.'));
    return rest.trimmed().isEmpty();
}

QString DateEdit::text() const
{
    return m_line->text();
}

void DateEdit::setText(const QString &text)
{
    // The text is taken as it stands; rewriting it to the one form happens when the focus leaves
    // the line.
    m_line->setText(text);
}

void DateEdit::setDate(const QDate &date)
{
    m_line->setText(date.isValid() ? date.toString(dateFormat()) : QString());
}

bool DateEdit::isReadOnly() const
{
    return m_line->isReadOnly();
}

void DateEdit::setReadOnly(bool readOnly)
{
    m_line->setReadOnly(readOnly);
    // Disabling the button covers the mouse only; opensCalendar() and showCalendar() check the
    // read-only state for themselves.
    m_button->setEnabled(!readOnly);
}

void DateEdit::setAlignment(Qt::Alignment alignment)
{
    m_line->setAlignment(alignment);
}

void DateEdit::setButtonPicture(const QPixmap &picture)
{
    m_button->setIcon(QIcon(picture));
}

QCalendarWidget *DateEdit::calendar()
{
    if (!m_calendar) {
        // A child of the editor, so it is destroyed with it, yet a window of its own because of
        // the Popup flag.
        m_popup = new QWidget(this, Qt::Popup);
        auto *layout = new QHBoxLayout(m_popup);
        layout->setContentsMargins(0, 0, 0, 0);
        m_calendar = new QCalendarWidget(m_popup);
        // Month and day names in the program's language: German under a
        // C/POSIX locale, as the numbers and the date text are.
        if (locale().language() == QLocale::C)
            m_calendar->setLocale(userLocale());
        m_calendar->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
        m_calendar->setGridVisible(true);
        layout->addWidget(m_calendar);
        connect(m_calendar, &QCalendarWidget::clicked, this, [this](QDate date) {
            setDate(date);
            m_popup->hide();
            m_line->setFocus();
        });
        // clicked reports the mouse only; activated adds Return and Enter. A double click may run
        // both handlers, and the second writes the same date again.
        connect(m_calendar, &QCalendarWidget::activated, this, [this](QDate date) {
            setDate(date);
            m_popup->hide();
            m_line->setFocus();
        });
        // Escape closes the calendar from wherever its focus is, without a change.
        m_popup->installEventFilter(this);
        // Keys go to whichever inner widget of the calendar has the focus, so filtering the popup
        // alone would miss them. The loop reaches only children that exist by now and therefore
        // comes after the calendar is built.
        for (QWidget *part : m_popup->findChildren<QWidget *>())
            part->installEventFilter(this);
    }
    return m_calendar;
}

bool DateEdit::isCalendarShown() const
{
    return m_popup && m_popup->isVisible();
}

void DateEdit::showCalendar()
{
    if (isReadOnly())
        return;
    QCalendarWidget *shown = calendar();
    const QDate current = date();
    // Without a readable date the calendar opens on today; selecting it here does not alter the
    // text.
    shown->setSelectedDate(current.isValid() ? current : QDate::currentDate());
    m_popup->adjustSize();
    // A popup is placed in screen coordinates, here directly under the editor's lower left corner.
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    shown->setFocus();
}

void DateEdit::closeCalendar()
{
    if (!isCalendarShown())
        return;
    m_popup->hide();
    m_line->setFocus(Qt::PopupFocusReason);
}

bool DateEdit::eventFilter(QObject *watched, QEvent *event)
{
    // Tested before the other cases and for every watched object; returning true keeps Escape from
    // travelling further, for instance to a dialog that would close on it.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
        && isCalendarShown()) {
        closeCalendar();
        return true;
    }
    if (watched == m_line && event->type() == QEvent::KeyPress && opensCalendar(static_cast<QKeyEvent *>(event)))
        return true;
    // Opening a popup also takes the focus from the line; neither that nor a visible calendar
    // counts as leaving.
    if (watched == m_line && event->type() == QEvent::FocusOut
        && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason && !isCalendarShown()) {
        const QDate typed = date();
        // "1.2.13" is rewritten to "01.02.2013" before editingLeft is sent, so receivers already
        // read the final text. Text that does not parse is left alone.
        if (typed.isValid() && typed.toString(dateFormat()) != m_line->text())
            setDate(typed);   // the one form of a short one
        emit editingLeft();
    }
    // The release is only observed and still reaches the line; one that ends outside the line's
    // rectangle is no click.
    if (watched == m_line && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && m_line->rect().contains(mouse->position().toPoint()))
            emit clicked();
    }
    return QWidget::eventFilter(watched, event);
}

bool DateEdit::opensCalendar(const QKeyEvent *key)
{
    // Alt may be combined with other modifiers here, while F4 must come alone, which leaves Alt+F4
    // to the window system.
    const bool altDown = key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier);
    if ((altDown || (key->key() == Qt::Key_F4 && key->modifiers() == Qt::NoModifier)) && !isReadOnly()) {
        showCalendar();
        return true;
    }
    // Also reached when read-only, so the key then goes on to the text field as usual.
    return false;
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    // Keys sent to the editor itself are the text field's, as in a combo box.
    if (event->key() == Qt::Key_Escape && isCalendarShown()) {
        closeCalendar();
        return;
    }
    if (opensCalendar(event))
        return;
    // Calling event() directly bypasses event filters, so eventFilter() does not see this key;
    // that is why Escape and the opening keys are tested above.
    static_cast<QObject *>(m_line)->event(event);
}

void DateEdit::keyReleaseEvent(QKeyEvent *event)
{
    static_cast<QObject *>(m_line)->event(event);
}

// Text composed by an input method arrives through this event rather than as key presses, so it
// needs forwarding of its own.
void DateEdit::inputMethodEvent(QInputMethodEvent *event)
{
    static_cast<QObject *>(m_line)->event(event);
}

bool DateEdit::event(QEvent *event)
{
    // The tooltip (the error state's text among others) is shown where the
    // mouse is, over the text field.
    if (event->type() == QEvent::ToolTipChange)
        m_line->setToolTip(toolTip());
    return QWidget::event(event);
}

} // namespace qz
