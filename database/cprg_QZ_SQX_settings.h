#pragma once
// SPDX-License-Identifier: MIT
// The settings table syi_systemini of the database component (TSQX's SyiSet
// and SyiGet operations forward here).  Rows are found by group and code and,
// when a user filter (> 0) is given, user number.  A writer without user
// filter writes the global entry (no user number) only; a reader without one
// takes the global entry, else any row of the key.  One key has one row: a new
// entry is inserted only where none exists, in one statement, then its value
// is written.  The writers show errors in warning dialogs; the typed writers
// store without user filter.  The readers give the default when nothing is
// found.  Every statement runs through the component's own QueryOpen,
// QueryClose and Execute.

#include "util/cmod_date.h"

#include <QString>

class TSQX;

namespace qz {

class SettingsTable {
public:
    explicit SettingsTable(TSQX &oSQX) : m_oSQX(oSQX) {}

    enum class Column { Value, Memo };   // SYI_Value (short text), SYI_Memo (long text)
    void set(Column column, const QString &sGroup, const QString &sCode, const QString &sWert, qint32 iUserFilter);
    // The stored text, sDefault when there is none.  psReadError, when given,
    // gets the error of a read that failed (sDefault is returned then too).
    QString get(Column column, const QString &sGroup, const QString &sCode, const QString &sDefault,
                qint32 iUserFilter, QString *psReadError = nullptr);

    // The typed forms: written as text through the component's SyiSetS and
    // read through its SyiGetS, without user filter.  Integer in decimal,
    // double as vR, Boolean as vB, date as "yyyymmddhhnnss" (empty when not
    // set); empty text read gives the default.
    void setInteger(const QString &sGroup, const QString &sCode, qint32 iWert);
    void setReal(const QString &sGroup, const QString &sCode, double rWert);
    void setBoolean(const QString &sGroup, const QString &sCode, bool bWert);
    void setDate(const QString &sGroup, const QString &sCode, TDateTime dWert);
    qint32 getInteger(const QString &sGroup, const QString &sCode, qint32 iDefault);
    double getReal(const QString &sGroup, const QString &sCode, double rDefault);
    bool getBoolean(const QString &sGroup, const QString &sCode, bool bDefault);
    TDateTime getDate(const QString &sGroup, const QString &sCode, TDateTime dDefault);

private:
    // Which rows of a key a condition without user filter takes: the global
    // entry only (no user number; what the writers touch), or any (the readers'
    // fallback when there is no global entry).
    enum class Rows { GlobalOnly, Any };
    // "SYI_Group=... AND SYI_Code=..." and, when iUserFilter > 0, "AND SYI_MA_ID=...".
    QString condition(const QString &sGroup, const QString &sCode, qint32 iUserFilter, Rows rows);
    // What an INSERT ... SELECT of plain values reads from in the back-end's dialect.
    QString singleRowSource();

    TSQX &m_oSQX;
};

} // namespace qz
