#include "platform/widgets/currency_edit.h"

#include "platform/display_format.h"
#include "util/user_locale.h"

#include <QEvent>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <cmath>

namespace qz {

CurrencyEdit::CurrencyEdit(QWidget *parent) : QLineEdit(parent)
{
    // Typing takes digits, one decimal point ("," or ".") and a sign.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+]?[0-9]*([.,][0-9]*)?")), this));
    connect(this, &QLineEdit::textEdited, this, &CurrencyEdit::userEdited);
    showCurrent();
}

QLocale CurrencyEdit::numberLocale() const
{
    // A locale set on the editor or on a widget above it wins; otherwise the
    // user's locale (German under C/POSIX).
    const QLocale own = locale();
    return testAttribute(Qt::WA_SetLocale) || own != QLocale() ? own : userLocale();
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
    const bool changed = value != m_value;
    m_value = value;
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
    if (!m_value)
        return QString();
    QLocale locale = numberLocale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(*m_value, 'g', QLocale::FloatingPointShortest);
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
    const QString text = isEditing() ? editText() : displayText();
    if (text == QLineEdit::text())
        return;
    QLineEdit::setText(text);
}

void CurrencyEdit::userEdited(const QString &text)
{
    std::optional<double> value = parseNumber(text, numberLocale());
    if (value != m_value) {
        m_value = value;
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
    store(m_value);   // applies the limits to what was typed
    showCurrent();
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
