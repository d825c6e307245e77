// SPDX-License-Identifier: MIT

#include "util/cmod_date.h"

#include "util/cmod_string.h"
#include "util/user_locale.h"

#include <QDate>
#include <QTime>

#include <cmath>
#include <optional>

namespace {

constexpr qint64 kMsecsPerDay = 86400000;
// 0001-01-01 and 9999-12-31 as day counts: the range the date texts can show.
constexpr double kFirstDay = -693593;
constexpr double kLastDay = 2958465;

// Day zero of a TDateTime. The whole part of a value counts days from here: 1 is 1899-12-31 and
// 41209 is 2012-10-27.
QDate baseDate()
{
    return QDate(1899, 12, 30);
}

struct DateParts {
    QDate date;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;
};

// Splits a date value into calendar date and time of day, rounded to the
// millisecond.  Before 1899-12-30 the fraction still counts forwards from
// midnight (-1.25 is 1899-12-29 06:00), as the stored values do.
std::optional<DateParts> decode(TDateTime dDate)
{
    // Times on the first day lie between kFirstDay and kFirstDay - 1, because the fraction of a
    // negative value leads away from zero; times on the last day lie above kLastDay. Infinity and
    // NaN must go before the conversion to qint64, which is undefined for them.
    if (!std::isfinite(dDate) || dDate <= kFirstDay - 1 || dDate >= kLastDay + 1)
        return std::nullopt;
    qint64 days = qint64(std::trunc(dDate));
    qint64 ms = std::llround(std::fabs(dDate - double(days)) * double(kMsecsPerDay));
    // Rounding can fill the day: 1.9999999999 gives 86400000 ms, which becomes midnight of day 2
    // instead of hour 24. Negative values also carry upwards, since their time runs forwards too.
    if (ms >= kMsecsPerDay) {
        ms -= kMsecsPerDay;
        ++days;
    }
    DateParts parts;
    parts.date = baseDate().addDays(days);
    // The carry above can move the last moment of 9999-12-31 into the year 10000, so the range is
    // checked again.
    if (!parts.date.isValid() || parts.date.year() < 1 || parts.date.year() > 9999)
        return std::nullopt;
    parts.hour = int(ms / 3600000);
    parts.minute = int(ms / 60000 % 60);
    parts.second = int(ms / 1000 % 60);
    parts.msec = int(ms % 1000);
    return parts;
}

// The sum is done in int, which is enough for one day: 23:59:59.999 is 86399999 ms. 06:00 gives
// 0.25.
double timeFraction(int hour, int minute, int second, int msec)
{
    return double(((hour * 60 + minute) * 60 + second) * 1000 + msec) / double(kMsecsPerDay);
}

// The inverse of the split in decode. Day -1 at 06:00 must become -1.25; adding the fraction would
// give -0.75, which decode reads as 18:00 on day 0.
TDateTime combine(double days, double fraction)
{
    return days >= 0 ? days + fraction : days - fraction;
}

QString pad(int value, int width)
{
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

// Declared early because formatParts and the two helpers below call each other. The recursion ends
// because the patterns passed on contain no "t", no "c" and no run of five or more "d".
QString formatParts(const QString &format, const DateParts &p);

QString shortDate(const DateParts &p)
{
    return formatParts(QStringLiteral("dd.mm.yyyy"), p);
}

QString longTime(const DateParts &p)
{
    return formatParts(QStringLiteral("hh:nn:ss"), p);
}

// Walks through the format once. A run of the same letter, in either case, is one token whose
// length selects the form; characters that are no token letter are copied.
QString formatParts(const QString &format, const DateParts &p)
{
    // Only the name patterns need the locale; timestamps are formatted without it.
    std::optional<QLocale> userLocale;
    auto locale = [&userLocale]() -> const QLocale & {
        if (!userLocale)
            userLocale = qz::userLocale();
        return *userLocale;
    };
    QString out;
    QChar previousToken;
    qsizetype i = 0;
    const qsizetype size = format.size();
    while (i < size) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A quote that is never closed makes the rest of the format literal text.
            qsizetype close = format.indexOf(c, i + 1);
            if (close < 0)
                close = size;
            out += format.mid(i + 1, close - i - 1);
            i = close + 1;
            continue;
        }
        // The slash stands for the date separator, which is fixed to a point here whatever the
        // locale.
        if (c == QLatin1Char('/')) {
            out += QLatin1Char('.');
            ++i;
            continue;
        }
        const QChar token = c.toUpper();
        if (!QStringLiteral("DMYHNSZTC").contains(token)) {
            out += c;
            ++i;
            continue;
        }
        qsizetype count = 1;
        while (i + count < size && format.at(i + count).toUpper() == token)
            ++count;
        i += count;
        switch (token.unicode()) {
        case 'D':
            if (count == 1 || count == 2)
                out += pad(p.date.day(), int(count));
            else if (count == 3)
                out += locale().dayName(p.date.dayOfWeek(), QLocale::ShortFormat);
            else if (count == 4)
                out += locale().dayName(p.date.dayOfWeek(), QLocale::LongFormat);
            else if (count == 5)
                out += shortDate(p);
            else
                out += formatParts(QStringLiteral("dddd, d. mmmm yyyy"), p);
            break;
        case 'M':
            // One or two "m" after an hour token are minutes. Text in between does not matter,
            // because previousToken changes only with tokens: in "hh:mm dd.mm" the first "mm" is
            // the minute and the second the month.
            if (previousToken == QLatin1Char('H') && count <= 2)
                out += pad(p.minute, int(count));
            else if (count <= 2)
                out += pad(p.date.month(), int(count));
            else if (count == 3)
                out += locale().monthName(p.date.month(), QLocale::ShortFormat);
            else
                out += locale().monthName(p.date.month(), QLocale::LongFormat);
            break;
        case 'Y':
            out += count <= 2 ? pad(p.date.year() % 100, 2) : pad(p.date.year(), 4);
            break;
        case 'H':
            out += pad(p.hour, count == 1 ? 1 : 2);
            break;
        case 'N':
            out += pad(p.minute, count == 1 ? 1 : 2);
            break;
        case 'S':
            out += pad(p.second, count == 1 ? 1 : 2);
            break;
        case 'Z':
            // Below three letters the number is not padded: 7 ms is "7" with "z" and "007" with
            // "zzz".
            out += pad(p.msec, count >= 3 ? 3 : 1);
            break;
        case 'T':
            out += count == 1 ? formatParts(QStringLiteral("hh:nn"), p) : longTime(p);
            break;
        case 'C':
            out += shortDate(p);
            // Exactly midnight shows the date alone.
            if (p.hour || p.minute || p.second || p.msec)
                out += QLatin1Char(' ') + longTime(p);
            break;
        }
        previousToken = token;
    }
    return out;
}

// A small scanner for "d.m[.[y]] [h:n[:s[.z]]]" and a time alone.
class DateTimeScanner {
public:
    explicit DateTimeScanner(const QString &text) : m_text(text) {}

    // Tries a date with an optional time first, then a time alone. The whole text must be used up;
    // anything left over makes it unreadable instead of being ignored.
    std::optional<TDateTime> parse()
    {
        const qsizetype start = m_pos;
        if (auto date = scanDate()) {
            skipBlanks();
            if (atEnd())
                return *date;
            auto time = scanTime();
            if (!time || !atEnd())
                return std::nullopt;
            return combine(*date, *time);
        }
        // scanDate may have consumed digits before it gave up: in "14:30" it takes the 14 and
        // stops at the colon, so the time scan has to start over.
        m_pos = start;
        auto time = scanTime();
        if (!time || !atEnd())
            return std::nullopt;
        return *time;
    }

private:
    struct Number {
        int value = 0;
        int digits = 0;
    };

    bool atEnd() const { return m_pos >= m_text.size(); }

    void skipBlanks()
    {
        while (!atEnd() && m_text.at(m_pos).unicode() <= 0x20)
            ++m_pos;
    }

    bool scanChar(char c)
    {
        skipBlanks();
        if (atEnd() || m_text.at(m_pos) != QLatin1Char(c))
            return false;
        ++m_pos;
        return true;
    }

    // Takes a run of digits after optional blanks. A run longer than maxDigits fails as a whole
    // instead of being split, so "2012-10-27" is not read as day 20. The small limits also keep
    // the value far from int overflow.
    std::optional<Number> scanNumber(int maxDigits)
    {
        skipBlanks();
        Number n;
        while (!atEnd() && m_text.at(m_pos).unicode() >= '0' && m_text.at(m_pos).unicode() <= '9') {
            if (++n.digits > maxDigits)
                return std::nullopt;
            n.value = n.value * 10 + (m_text.at(m_pos).unicode() - '0');
            ++m_pos;
        }
        if (n.digits == 0)
            return std::nullopt;
        return n;
    }

    std::optional<double> scanDate()
    {
        const auto day = scanNumber(2);
        if (!day || !scanChar('.'))
            return std::nullopt;
        const auto month = scanNumber(2);
        if (!month)
            return std::nullopt;
        const int currentYear = QDate::currentDate().year();
        int year = currentYear;
        if (scanChar('.')) {
            const qsizetype afterPoint = m_pos;
            if (const auto y = scanNumber(4)) {
                year = y->value;
                // The number of digits counts, not the value: "0012" stays the year 12. With 2024
                // as the current year centuryBase is 1974, so 80 becomes 1980, while 12 first
                // becomes 1912 and then moves to 2012.
                if (y->digits <= 2) {
                    // Two-digit years: the 100 years from 50 years before now.
                    const int centuryBase = currentYear - 50;
                    year += centuryBase / 100 * 100;
                    if (year < centuryBase)
                        year += 100;
                }
            } else {
                // "27.10." keeps the current year. Going back also returns the digits of a year
                // that was too long, so that parse finds them left over.
                m_pos = afterPoint;
            }
        }
        const QDate date(year, month->value, day->value);
        if (year < 1 || !date.isValid())
            return std::nullopt;
        return double(baseDate().daysTo(date));
    }

    std::optional<double> scanTime()
    {
        const auto hour = scanNumber(2);
        if (!hour || !scanChar(':'))
            return std::nullopt;
        const auto minute = scanNumber(2);
        if (!minute)
            return std::nullopt;
        int second = 0;
        int msec = 0;
        if (scanChar(':')) {
            const auto s = scanNumber(2);
            if (!s)
                return std::nullopt;
            second = s->value;
            if (scanChar('.')) {
                // The digits are a count of milliseconds, not a decimal fraction: ".5" is 5 ms.
                const auto z = scanNumber(3);
                if (!z)
                    return std::nullopt;
                msec = z->value;
            }
        }
        // 24:00 is rejected. The milliseconds need no check, as three digits cannot exceed 999.
        if (hour->value > 23 || minute->value > 59 || second > 59)
            return std::nullopt;
        return timeFraction(hour->value, minute->value, second, msec);
    }

    // Only a reference, so the text must outlive the scanner, as the local variable in
    // parseDateTime does.
    const QString &m_text;
    qsizetype m_pos = 0;
};

std::optional<TDateTime> parseDateTime(const QString &text)
{
    const QString trimmed = qz::trimBlanks(text);
    if (trimmed.isEmpty())
        return std::nullopt;
    return DateTimeScanner(trimmed).parse();
}

} // namespace

// Values up to day 9 (1900-01-08) count as "no date", and so does NaN. A time alone, being below
// 1, is therefore unset and the text functions below return nothing for it.
bool IsDateSet(TDateTime dDate)
{
    return dDate > 9.000001;
}

// Returns an empty text for an unset date and for one that decode rejects, so callers never see a
// partly filled pattern.
QString DateTimeToTextFmt(const QString &sFormat, TDateTime dDate)
{
    if (!IsDateSet(dDate))
        return {};
    const auto parts = decode(dDate);
    if (!parts)
        return {};
    return formatParts(sFormat, *parts);
}

QString DateTimeToText(bool bDateOnly, TDateTime dDate)
{
    return DateTimeToTextFmt(bDateOnly ? QStringLiteral("dd.mm.yyyy") : QStringLiteral("dd.mm.yyyy hh:nn:ss"),
                             dDate);
}

QString DateTimeToTimestamp(TDateTime dDate)
{
    return DateTimeToTextFmt(QStringLiteral("yyyymmddhhnnss"), dDate);
}

// Brings a timestamp to 14 digits. Twelve digits lack the century: "121027143005" becomes
// "20121027143005", and years from 80 on get "19". Other lengths are filled with zeros or cut, so
// "20121027" means midnight of that day.
QString NormalizeTimestamp(const QString &sText)
{
    const QString text = qz::trimBlanks(sText);
    if (text.isEmpty())
        return {};
    if (text.size() == 12)
        return (text.left(2) < QLatin1String("80") ? QStringLiteral("20") : QStringLiteral("19")) + text;
    return (text + QStringLiteral("00000000000000")).left(14);
}

// The loose form accepts whatever is neither blank nor all zeros. The strict form needs 12 or 14
// characters that make up a real date and time.
bool IsTimestamp(const QString &sText, bool bLoose)
{
    const QString trimmed = qz::trimBlanks(sText);
    if (trimmed.isEmpty() || trimmed == QLatin1String("00000000000000"))
        return false;
    if (bLoose)
        return true;
    QString text = sText;
    if (text.size() == 12)
        text = (TextToIntDef(text.left(2), 0) <= 60 ? QStringLiteral("20") : QStringLiteral("19")) + text;
    if (text.size() != 14)
        return false;
    // Rewritten as "d.m.y h:n:s" so that the scanner does the calendar check: "20120229000000"
    // becomes "29.02.2012 00:00:00" and passes, while the same day in 2011 fails.
    const QString rebuilt = text.mid(6, 2) + QLatin1Char('.') + text.mid(4, 2) + QLatin1Char('.') + text.left(4)
        + QLatin1Char(' ') + text.mid(8, 2) + QLatin1Char(':') + text.mid(10, 2) + QLatin1Char(':')
        + text.mid(12, 2);
    return parseDateTime(rebuilt).has_value();
}

// Lenient, unlike the strict IsTimestamp: an impossible time counts as midnight and an impossible
// date as day 0, without an error.
TDateTime TimestampToDateTime(const QString &sText)
{
    const QString text = NormalizeTimestamp(sText);
    if (text.isEmpty())
        return 0;
    double time = 0;
    bool hasTime = false;
    if (text.mid(8, 6) != QLatin1String("000000")) {
        const int hour = TextToIntDef(text.mid(8, 2), 0);
        const int minute = TextToIntDef(text.mid(10, 2), 0);
        const int second = TextToIntDef(text.mid(12, 2), 0);
        if (QTime::isValid(hour, minute, second)) {
            time = timeFraction(hour, minute, second, 0);
            hasTime = true;
        }
    }
    const int year = TextToIntDef(text.left(4), 0);
    // A year before 1910 together with a time means "time only" and is placed on today. This is
    // what gives the results of TimeTextToTimestamp, which begin with 18991230, a usable date.
    if (year < 1910 && hasTime)
        return TodayDate() + time;
    const QDate date(year, TextToIntDef(text.mid(4, 2), 0), TextToIntDef(text.mid(6, 2), 0));
    const double days = (year >= 1 && date.isValid()) ? double(baseDate().daysTo(date)) : 0.0;
    return combine(days, time);
}

QString TimeTextToTimestamp(const QString &sText)
{
    QString text = qz::trimBlanks(sText);
    // Colons without digits are an entry left blank, which must not turn into midnight.
    if (text.isEmpty() || text == QLatin1String(":  :") || text == QLatin1String(":"))
        return {};
    text.replace(QLatin1Char(' '), QLatin1Char('0'));
    QString out = QStringLiteral("18991230");
    for (int field = 1; field <= 3; ++field)
        out += IntToZeroPad(TextToIntDef(GetFieldSep(text, field, QLatin1Char(':')), 0), 2, false,
                            QStringLiteral("*"));
    return out;
}

// Unreadable text gives 0, the same value as "00:00" alone; callers that must tell them apart
// cannot do so from the result.
TDateTime TextToDateTime(const QString &sText)
{
    return parseDateTime(sText).value_or(0.0);
}

TDateTime TextToDate(const QString &sText)
{
    // trunc cuts towards zero, which is right for days before the base date as well: -1.25 becomes
    // -1, where floor would give -2.
    return std::trunc(TextToDateTime(sText));
}

TDateTime TodayDate()
{
    return double(baseDate().daysTo(QDate::currentDate()));
}

// Month first, with points in the time: 27.10.2012 14:30:05 becomes "#10-27-2012 14.30.05#".
QString DateTimeToHashLiteral(TDateTime dDate)
{
    // The limit is far below that of IsDateSet, so a time alone is still written, with 1899-12-30
    // as its date. The negated comparison also turns NaN away.
    if (!(dDate >= 0.001))
        return {};
    const auto p = decode(dDate);
    if (!p)
        return {};
    return QLatin1Char('#') + QString::number(p->date.month()) + QLatin1Char('-') + QString::number(p->date.day())
        + QLatin1Char('-') + pad(p->date.year(), 4) + QLatin1Char(' ') + pad(p->hour, 2) + QLatin1Char('.')
        + pad(p->minute, 2) + QLatin1Char('.') + pad(p->second, 2) + QLatin1Char('#');
}

QString TimestampToHashLiteral(const QString &sText)
{
    // The strict check comes first because TimestampToDateTime would quietly turn an impossible
    // date into day 0.
    if (!IsTimestamp(sText, false))
        return {};
    return DateTimeToHashLiteral(TimestampToDateTime(sText));
}

namespace qz {

// Gives an invalid QDateTime for an unset or undecodable value, otherwise a local time. Dates up
// to 1900-01-08 do not survive the way through fromQDateTime and back, as IsDateSet takes them for
// unset.
QDateTime toQDateTime(TDateTime dDate)
{
    if (!IsDateSet(dDate))
        return {};
    const auto p = decode(dDate);
    if (!p)
        return {};
    return QDateTime(p->date, QTime(p->hour, p->minute, p->second, p->msec));
}

TDateTime fromQDateTime(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return 0;
    // A TDateTime carries no time zone, so a value in UTC or another zone is moved to local time
    // before it is split.
    const QDateTime local = dateTime.toLocalTime();
    return fromDateAndTime(local.date(), local.time());
}

// An invalid date or time counts as zero: 06:00 without a date gives 0.25, and a date without a
// time is midnight.
TDateTime fromDateAndTime(const QDate &date, const QTime &time)
{
    const double days = date.isValid() ? double(baseDate().daysTo(date)) : 0.0;
    const double fraction = time.isValid() ? double(time.msecsSinceStartOfDay()) / double(kMsecsPerDay) : 0.0;
    return combine(days, fraction);
}

} // namespace qz
