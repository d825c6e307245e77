#pragma once
// Date values and their three text forms: "dd.mm.yyyy", "dd.mm.yyyy hh:nn:ss"
// and the 14-digit timestamp "yyyymmddhhnnss".  A date value is a TDateTime:
// days since 1899-12-30, the time of day as the fraction.  Nothing here throws.

#include <QDateTime>
#include <QString>

using TDateTime = double;

bool IsDateSet(TDateTime dDate);
// sFormat uses the stored-format pattern letters: d, dd, m, mm, yy, yyyy, h, hh, n, nn, s, ss.
QString DateTimeToTextFmt(const QString &sFormat, TDateTime dDate);
QString DateTimeToText(bool bDateOnly, TDateTime dDate);
QString DateTimeToTimestamp(TDateTime dDate);
QString NormalizeTimestamp(const QString &sText);
bool IsTimestamp(const QString &sText, bool bLoose);
TDateTime TimestampToDateTime(const QString &sText);
QString TimeTextToTimestamp(const QString &sText);
TDateTime TextToDateTime(const QString &sText);
TDateTime TextToDate(const QString &sText);
TDateTime TodayDate();
QString DateTimeToHashLiteral(TDateTime dDate);
QString TimestampToHashLiteral(const QString &sText);

namespace qz {
// Conversions at the edges between TDateTime and Qt's types (local time).
// An unset date (not IsDateSet) converts to an invalid QDateTime and back to 0.
QDateTime toQDateTime(TDateTime dDate);
TDateTime fromQDateTime(const QDateTime &dateTime);
TDateTime fromDateAndTime(const QDate &date, const QTime &time);
} // namespace qz
