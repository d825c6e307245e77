#pragma once
// SPDX-License-Identifier: MIT
// Date values and their three text forms: "dd.mm.yyyy", "dd.mm.yyyy hh:nn:ss"
// and the 14-digit timestamp "yyyymmddhhnnss".  A date value is a TDateTime:
// days since 1899-12-30, the time of day as the fraction.  Nothing here throws.
//
// "The user's locale settings" of the stored formats are the German ones and do
// not follow the process or system locale: dates read and written as
// "dd.mm.yyyy" with "." between the parts, times "hh:nn:ss" with ":", so the
// texts mean the same on every machine.  Only the day and month names of the
// "ddd"/"dddd"/"mmm"/"mmmm" patterns come from qz::userLocale().

#include <QDateTime>
#include <QString>

using TDateTime = double;

// True when the value is greater than 9.000001; anything else is "no date".
bool IsDateSet(TDateTime dDate);
// sFormat uses the stored-format pattern letters (case does not matter):
// d dd (day), ddd dddd (day name), ddddd (dd.mm.yyyy), m mm (month; minutes
// right after an h/hh), mmm mmmm (month name), yy (two-digit year; y too),
// yyyy (four digits), h hh, n nn, s ss, z zzz (milliseconds), t (hh:nn),
// tt (hh:nn:ss), c (ddddd tt); "/" is the date separator ".", ":" the time
// separator; text in '...' or "..." and every other character is copied.
// Empty when the date is not set or outside 0001-01-01 .. 9999-12-31.
QString DateTimeToTextFmt(const QString &sFormat, TDateTime dDate);
// "dd.mm.yyyy" (bDateOnly) or "dd.mm.yyyy hh:nn:ss".
QString DateTimeToText(bool bDateOnly, TDateTime dDate);
// "yyyymmddhhnnss"; empty when the date is not set.
QString DateTimeToTimestamp(TDateTime dDate);
// 14 characters: a 12-character "yymmddhhnnss" gets the century (below "80": 20,
// else 19); other texts are filled with "0" or cut to 14.  Blank stays empty.
QString NormalizeTimestamp(const QString &sText);
// bLoose: any text except blank and "00000000000000".  Otherwise the text must
// be 14 characters (or 12 with the century pivot 60) and a real date and time.
bool IsTimestamp(const QString &sText, bool bLoose);
// 0 for blank or invalid dates; a year below 1910 with a time of day (a stored
// pure time "18991230hhnnss") gives today at that time.
TDateTime TimestampToDateTime(const QString &sText);
// "hh:nn:ss" -> "18991230hhnnss"; blanks read as "0", a field of more than two
// digits shows as "*".  Empty for blank text and the blank masks ":  :" and ":".
QString TimeTextToTimestamp(const QString &sText);
// Reads "d.m.yyyy" (a two-digit year falls in the 100 years that begin 50 years
// before the current one; no year means the current year), optionally followed
// by "h:n", "h:n:s" or "h:n:s.zzz", or a time alone.  Blanks may stand around
// the numbers.  0 for blank text, ".  ." and anything that does not parse.
TDateTime TextToDateTime(const QString &sText);
// The whole days of TextToDateTime.
TDateTime TextToDate(const QString &sText);
TDateTime TodayDate();
// "#m-d-yyyy hh.nn.ss#"; empty below 0.001.
QString DateTimeToHashLiteral(TDateTime dDate);
QString TimestampToHashLiteral(const QString &sText);

namespace qz {
// Conversions at the edges between TDateTime and Qt's types (local time).
// An unset date (not IsDateSet) converts to an invalid QDateTime and back to 0.
QDateTime toQDateTime(TDateTime dDate);
TDateTime fromQDateTime(const QDateTime &dateTime);
TDateTime fromDateAndTime(const QDate &date, const QTime &time);
} // namespace qz
