// SPDX-License-Identifier: MIT

#include "platform/widgets/currency_edit.h"

#include "platform/display_format.h"
#include "util/user_locale.h"

#include <QEvent>
#include <QMouseEvent>
#include <cmath>

namespace qz {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The ASCII digits at `text[i]` onwards, appended to `out`; returns how many.
int takeDigits(const QString &text, qsizetype &i, std::string &out)
{
    int count = 0;
    for (; i < text.size() && isAsciiDigit(text.at(i)); ++i, ++count)
        out.push_back(char(text.at(i).unicode()));
    return count;
}

bool startsAt(const QString &text, qsizetype i, const QString &part)
{
    return !part.isEmpty() && QStringView(text).mid(i).startsWith(part);
}

} // namespace

CurrencyEdit::CurrencyEdit(QWidget *parent) : QLineEdit(parent)
{
    // No validator: typed text that is no number is kept and shown as such,
    // instead of keys being dropped and the rest read as another number.
    connect(this, &QLineEdit::textEdited, this, &CurrencyEdit::userEdited);
    showCurrent();
}

QLocale CurrencyEdit::numberLocale() const
{
    // A locale set on the editor or on a widget above it wins; otherwise the
    // user's locale (German under C/POSIX).
    // A widget holds the locale it had when it was made, so a locale the
    // program chose later (QLocale::setDefault) only shows through
    // userLocale().
    for (const QWidget *w = this; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (w->testAttribute(Qt::WA_SetLocale))
            return locale();
    }
    return userLocale();
}

std::optional<double> CurrencyEdit::parseNumber(const QString &text, const QLocale &locale)
{
    QString plain = text;
    plain.remove(QStringLiteral("€"));
    plain.remove(locale.currencySymbol());
    plain = plain.trimmed();
    plain.remove(QChar::Nbsp);
    if (plain.isEmpty())
        return std::nullopt;
    bool ok = false;
    QString point = plain;
    point.replace(QLatin1Char(','), QLatin1Char('.'));
    const double value = QLocale::c().toDouble(point, &ok);
    if (ok && std::isfinite(value))
        return value;
    const double localValue = locale.toDouble(plain, &ok);
    if (ok && std::isfinite(localValue))
        return localValue;
    return std::nullopt;
}

std::optional<double> CurrencyEdit::parseTypedNumber(const QString &text, const QLocale &locale)
{
    QString plain = text;
    plain.remove(QStringLiteral("€"));
    plain = plain.trimmed();
    if (plain.isEmpty())
        return std::nullopt;
    const QString decimal = locale.decimalPoint();
    QString group = locale.groupSeparator();
    // A blank typed for a locale whose groups are (narrow) no-break spaces.
    if (group == QString(QChar::Nbsp) || group == QString(QChar(0x202F)))
        plain.replace(QLatin1Char(' '), group);

    std::string number;
    qsizetype i = 0;
    if (startsAt(plain, i, locale.negativeSign()) || plain.at(i) == QLatin1Char('-')) {
        number.push_back('-');
        i += startsAt(plain, i, locale.negativeSign()) ? locale.negativeSign().size() : 1;
    } else if (startsAt(plain, i, locale.positiveSign()) || plain.at(i) == QLatin1Char('+')) {
        i += startsAt(plain, i, locale.positiveSign()) ? locale.positiveSign().size() : 1;
    }
    // The whole part: digits, grouped by threes where separators are typed.
    const int leading = takeDigits(plain, i, number);
    int wholeDigits = leading;
    if (startsAt(plain, i, group) && group != decimal) {
        if (leading < 1 || leading > 3)
            return std::nullopt;
        while (startsAt(plain, i, group)) {
            i += group.size();
            if (takeDigits(plain, i, number) != 3)
                return std::nullopt;
            wholeDigits += 3;
        }
    }
    int fractionDigits = 0;
    if (startsAt(plain, i, decimal)) {
        i += decimal.size();
        number.push_back('.');
        fractionDigits = takeDigits(plain, i, number);
    }
    if (wholeDigits + fractionDigits == 0)
        return std::nullopt;
    if (i < plain.size() && (plain.at(i) == QLatin1Char('e') || plain.at(i) == QLatin1Char('E'))) {
        number.push_back('e');
        ++i;
        if (i < plain.size() && (plain.at(i) == QLatin1Char('-') || plain.at(i) == QLatin1Char('+')))
            number.push_back(char(plain.at(i++).unicode()));
        if (takeDigits(plain, i, number) == 0)
            return std::nullopt;
    }
    if (i != plain.size())
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(QString::fromLatin1(number.data(), qsizetype(number.size())), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double CurrencyEdit::limited(double value) const
{
    if (m_minimum < m_maximum)
        return qBound(m_minimum, value, m_maximum);
    return value;
}

void CurrencyEdit::store(std::optional<double> value)
{
    if (value)
        value = limited(*value);
    const bool changed = value != m_value || m_bInvalidText;
    m_value = value;
    m_bInvalidText = false;
    showCurrent();
    if (changed)
        emit valueChanged();
}

void CurrencyEdit::setValue(double value)
{
    store(value);
}

void CurrencyEdit::clearValue()
{
    store(std::nullopt);
}

QString CurrencyEdit::editText() const
{
    if (m_bInvalidText)
        return QLineEdit::text();
    if (!m_value)
        return QString();
    QLocale locale = numberLocale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // The shortest text that reads back as the value, in plain digits where
    // an amount has them ("100000", not the shorter "1E+05" the user never typed);
    // only very large or very small values keep the exponent.
    const double value = *m_value;
    const bool plain = value == 0 || (std::fabs(value) >= 1e-4 && std::fabs(value) < 1e15);
    return locale.toString(value, plain ? 'f' : 'g', QLocale::FloatingPointShortest);
}

void CurrencyEdit::setEditText(const QString &text)
{
    store(parseNumber(text, numberLocale()));
}

QString CurrencyEdit::displayText() const
{
    if (!m_value)
        return QString();
    const QLocale locale = numberLocale();
    if (m_displayFormat.isEmpty())
        return locale.toCurrencyString(*m_value, QStringLiteral("€"), m_decimals);
    return formatFloat(m_displayFormat, *m_value, locale);
}

void CurrencyEdit::setDisplayFormat(const QString &format)
{
    m_displayFormat = format;
    showCurrent();
}

void CurrencyEdit::setDecimals(int decimals)
{
    m_decimals = qMax(0, decimals);
    showCurrent();
}

void CurrencyEdit::setLimits(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void CurrencyEdit::setReadOnly(bool readOnly)
{
    QLineEdit::setReadOnly(readOnly);
    showCurrent();
}

bool CurrencyEdit::isEditing() const
{
    return hasFocus() && !isReadOnly();
}

void CurrencyEdit::showCurrent()
{
    if (m_bInvalidText)
        return;   // the typed text stays until it is mended or overwritten
    const bool editing = isEditing();
    const QString text = editing ? editText() : displayText();
    if (text == QLineEdit::text())
        return;
    QLineEdit::setText(text);
    // The line edit scrolls to its cursor, which the text leaves at its end:
    // an amount wider than the field would lose its leading digits.
    if (!editing)
        setCursorPosition(0);
}

void CurrencyEdit::userEdited(const QString &text)
{
    const std::optional<double> value = parseTypedNumber(text, numberLocale());
    const bool invalid = !value && !text.trimmed().isEmpty();
    if (value != m_value || invalid != m_bInvalidText) {
        m_value = value;
        m_bInvalidText = invalid;
        emit valueChanged();
    }
}

void CurrencyEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    showCurrent();
    if (isEditing())
        selectAll();
}

void CurrencyEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (!m_bInvalidText)
        store(m_value);   // applies the limits to what was typed
    emit editingLeft();
}

void CurrencyEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void CurrencyEdit::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        showCurrent();
}

} // namespace qz
