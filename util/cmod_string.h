#pragma once
// Text fields and pieces, booleans and numbers: the conversions every layer uses
// to move values between text and numbers.  None of them throws; bad or blank
// input yields a neutral result (empty text, 0, false, the default or a marker).
// Positions and counts are 1-based character positions, as in the stored formats.

#include <QChar>
#include <QString>
#include <QStringList>
#include <QVariant>

// Marker values of a numeric field that holds no value.
inline constexpr double DblNullValue = 1.23456E40;   // written by failed parsing
inline constexpr double DblNullValueOld = 1E38;      // older marker, still accepted

// Fields and words
QString GetFieldSep(const QString &sText, int iIndex, QChar cSep);
QString GetField(const QString &sText, int iIndex);
QString GetFieldLead(const QString &sText, int iIndex);
QString GetWord(const QString &sText, int iIndex);
QStringList SplitToList(QChar cSep, const QString &sText, int iMinCount);

// Safe substrings
QString LeftText(const QString &sText, int n);
QString RightText(const QString &sText, int n);
QString MidText(const QString &sText, int iFrom, int n);
QString RightFrom(const QString &sText, int iFrom);
QString ReplaceRange(const QString &sText, int iFrom, int n, const QString &sInsert);
int PosNth(const QString &sText, const QString &sSub, int n);
int PosLast(const QString &sText, const QString &sSub);
int CountSub(const QString &sText, const QString &sSub);
QString AddBackslash(const QString &sPath);
QString RemoveBackslash(const QString &sPath);
QString IntToZeroPad(qint64 iValue, int iWidth, bool bKeepLong, const QString &sOverflow);

// Booleans and numbers
bool TextToBool(const QString &sText);
int TextToIntDef(const QString &sText, int iDefault);
int TextToIntSafe(const QString &sText);
double TextToFloatDef(const QString &sText, double rDefault);
bool TryTextToFloat(const QString &sText, double &rValue);
QString FloatToText(bool bLocale, double rValue);
bool IsNullFloat(double rValue);

// Variants (QVariant stands for the platform's variant type)
bool VarHasValue(const QVariant &vValue);
QString VarToTextDef(const QVariant &vValue, const QString &sDefault);
