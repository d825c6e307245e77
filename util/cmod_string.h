#pragma once
// SPDX-License-Identifier: MIT
// Text fields and pieces, booleans and numbers: the conversions every layer uses
// to move values between text and numbers.  None of them throws; bad or blank
// input yields a neutral result (empty text, 0, false, the default or a marker).
// Positions and counts are 1-based character positions, as in the stored formats.
// "Trimmed" means: characters up to U+0020 (blanks and control characters) are
// removed at both ends; a "blank" on its own is the space character.

#include <QChar>
#include <QString>
#include <QStringList>

// Marker values of a numeric field that holds no value.
inline constexpr double DblNullValue = 1.23456E40;   // written by failed parsing
inline constexpr double DblNullValueOld = 1E38;      // older marker, still accepted

// Fields and words
QString GetFieldSep(const QString &sText, int iIndex, QChar cSep);
QString GetField(const QString &sText, int iIndex);
QString GetFieldLead(const QString &sText, int iIndex);
// Words are separated by runs of spaces; a text that begins with a space has an
// empty first word.  An index below 1 gives empty text.
QString GetWord(const QString &sText, int iIndex);
// Returns the list by value (the caller owns it).
QStringList SplitToList(QChar cSep, const QString &sText, int iMinCount);

// Safe substrings: never read outside the text; a count of 0 or less gives empty text.
QString LeftText(const QString &sText, int n);
QString RightText(const QString &sText, int n);
QString MidText(const QString &sText, int iFrom, int n);
QString RightFrom(const QString &sText, int iFrom);
QString ReplaceRange(const QString &sText, int iFrom, int n, const QString &sInsert);
// Searches give 1-based positions, 0 when not found; an empty search text is
// never found (0), so callers that loop over occurrences always end.
int PosNth(const QString &sText, const QString &sSub, int n);
int PosLast(const QString &sText, const QString &sSub);
int CountSub(const QString &sText, const QString &sSub);
QString AddBackslash(const QString &sPath);
QString RemoveBackslash(const QString &sPath);
// A negative value keeps its sign in front of the zeros ("-05"); the width counts the sign.
QString IntToZeroPad(qint64 iValue, int iWidth, bool bKeepLong, const QString &sOverflow);

// Booleans and numbers.  The readers depend on no locale and accept only
// plain decimal numbers: no "inf"/"nan", no hexadecimal, no thousands
// separators, no text before or after the number.
bool TextToBool(const QString &sText);
// Optional leading spaces, optional sign, ASCII digits, within the int range.
int TextToIntDef(const QString &sText, int iDefault);
int TextToIntSafe(const QString &sText);
// Surrounding blanks are allowed; "," counts as ".", so "12,5" is 12.5.  Syntax:
// [+|-] digits [. [digits]] | [+|-] . digits, then optionally e|E [+|-] digits.
// A value outside the double range fails.
double TextToFloatDef(const QString &sText, double rDefault);
// Sets rValue to DblNullValue first; on success stores the value and returns true.
bool TryTextToFloat(const QString &sText, double &rValue);
// Shortest general form with up to 15 significant digits: "25565", "1234.5",
// exponent form "1.5E20" / "1E-5" below 1E-4 and from 1E15 on.  With bLocale the
// decimal point is the user's locale's, otherwise "." (the form used inside SQL).
QString FloatToText(bool bLocale, double rValue);
bool IsNullFloat(double rValue);

namespace qz {
// The trimming every conversion here uses (characters up to U+0020 at the ends).
QString trimBlanks(const QString &text);
QString trimRightBlanks(const QString &text);
// Every line break (CR LF, LF or CR alone) as CR LF, the line break of
// stored memos and texts.
QString withCrLf(const QString &text);
// Every line break (CR LF, LF or CR alone) as "$$", so that a text stays on
// one line: log entries and one-line error texts are written so.
QString lineBreaksAsMarks(QString text);
// Each "$$" of such a text as a paragraph break (two LF), for showing it.
QString marksAsParagraphs(QString text);
// A caption as the user reads it, for messages and accessible names: each "&"
// that marks the next letter as the caption's Alt+letter key is left out,
// "&&" stands for one "&".
QString withoutMnemonics(const QString &text);
} // namespace qz
