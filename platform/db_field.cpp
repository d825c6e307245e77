// SPDX-License-Identifier: MIT

#include "platform/db_field.h"

#include "platform/db_dataset.h"
#include "util/user_locale.h"

#include <QByteArray>
#include <QDate>
#include <QTime>
#include <cmath>

namespace qz {
namespace {

// Converts between a dataset's column values and the forms callers ask for: display text,
// integers, doubles and dates. A field holds no value of its own; each read asks the dataset for
// the column at m_index, and each write goes back to it through setCurrentValue. Display text
// passes through variantDisplayText, the number and date readers convert a copy, and a null or
// unreadable value becomes an empty text, 0 or an invalid date.
QString decimalText(double value)
{
    // The 'g' form may switch to an exponent: 1000000 comes out as "1e+06" and is redone below as
    // "1000000". Values from 1e15 up or below 1e-4 keep the exponent, which stops long rows of
    // zeros.
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (text.contains(QLatin1Char('e')) && std::fabs(value) < 1e15 && std::fabs(value) >= 1e-4)
        text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    // The user's decimal separator, read once (the system locale does not change while we run).
    static const QString point = userLocale().decimalPoint();
    if (point != QLatin1String("."))
        text.replace(QLatin1Char('.'), point);
    return text;
}

QString dateTimeText(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return QString();
    // Midnight counts as a date without a time: 2024-03-05 00:00:00 shows as "05.03.2024".
    if (dateTime.time() == QTime(0, 0))
        return dateTime.toString(QStringLiteral("dd.MM.yyyy"));
    return dateTime.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

// Integer kinds only; a Double or Float gives false, so asDateTime() reads it through its text
// form.
bool isNumeric(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char: case QMetaType::SChar:
    case QMetaType::UChar: case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

QDateTime dateTimeFromText(const QString &text)
{
    const QString t = text.trimmed();
    static const char *const formats[] = {"yyyyMMddHHmmss", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss",
                                          "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd", "dd.MM.yyyy HH:mm:ss",
                                          "dd.MM.yyyy"};
    // The first format that fits the whole text wins. The formats without a time give midnight of
    // that day.
    for (const char *format : formats) {
        QDateTime dateTime = QDateTime::fromString(t, QLatin1String(format));
        if (dateTime.isValid())
            return dateTime;
    }
    return QDateTime();
}

} // namespace

QString variantDisplayText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    // Handled apart because QVariant::toString() would give "true" or "false".
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float:
        return decimalText(value.toDouble());
    case QMetaType::QDateTime:
        return dateTimeText(value.toDateTime());
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

QVariant DbField::value() const
{
    return m_dataSet->currentValue(m_index);
}

// The reference points either into the dataset or at scratch, so it must not outlive scratch or a
// change of the record.
const QVariant &DbField::valueRef(QVariant &scratch) const
{
    if (const QVariant *stored = m_dataSet->browseValue(m_index))
        return *stored;
    scratch = value();
    return scratch;
}

QString DbField::asString() const
{
    QVariant scratch;
    return variantDisplayText(valueRef(scratch));
}

qint64 DbField::asLargeInt() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull())
        return 0;
    // Rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return qint64(std::llround(v.toDouble()));
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? n : 0;
}

double DbField::asFloat() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull())
        return 0.0;
    bool ok = false;
    double d = v.toDouble(&ok);
    // Second try for text with a decimal comma: " 12,5 " becomes "12.5". With a thousands point,
    // "1.234,5" turns into "1.234.5", which does not parse and gives 0.0.
    if (!ok && v.typeId() == QMetaType::QString)
        d = v.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? d : 0.0;
}

QDateTime DbField::asDateTime() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull())
        return QDateTime();
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QDate:
        return v.toDate().startOfDay();
    default:
        break;
    }
    // 20240305143000 becomes 2024-03-05 14:30:00, while the eight digits 20240305 fit no format
    // and give an invalid date.
    if (isNumeric(v))   // 14 digits written as a number (SQLite stores them so)
        return dateTimeFromText(QString::number(v.toLongLong()));
    return dateTimeFromText(v.toString());
}

// The header's setters and clear() all end here; clear() passes an invalid QVariant.
void DbField::setValue(const QVariant &value)
{
    m_dataSet->setCurrentValue(m_index, value);
}

} // namespace qz
