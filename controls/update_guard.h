#pragma once
// SPDX-License-Identifier: MIT
// UPDATEs that do not overwrite another workstation's change.  Two users edit
// the same row: each form knows what every field held when its user began
// (the controls' reference values, or the values a record loaded).  The
// guarded UPDATE writes the changed columns only where each of them still
// holds that value:
//
//     UPDATE t SET a=new, ... WHERE t_ID=7 AND <a still holds old> AND ...
//
// the comparison NULL-safe in the back-end's dialect (SqlDialect::nullSafeEquals).
// When another workstation changed one of them meanwhile the statement
// matches no row and nothing is written, also not the columns the other one
// did not touch; runGuardedUpdate then finds which field changed and what
// it holds now, so the user can be told and may reload.  Columns this user
// did not change are not in the statement, so another workstation's change
// of them stays.
//
// Values are compared in the literal form the dialect writes: a number that
// was written and read back compares equal, a text exactly (case and accents
// count), a date to the second.  The empty value of a kind (empty text, 0, no
// date, unchecked) also matches NULL, since a NULL in the column reads as it.
//
// Both paths that write a changed row use this unit: the form data manager
// (TQZM_::QzmSQLUpdateGuarded, TQZM_::updateRow) and the records
// (TQZRecord::UpdateTable).

#include "controls/cprg_QZ_Controls_record_fields.h"
#include "database/sql_dialect.h"

#include <QList>
#include <QString>

#include <functional>

class TSQX;

namespace qz {

// The value a column held when the form or record loaded it.
struct LoadedValue {
    QString sLiteral;                 // its SQL text in the statement's dialect, "NULL" for none
    FieldType type = FieldType::Str;  // how it is compared and shown
    bool bEmpty = false;              // the empty value of its type, which a NULL reads as too
};

// How the values of a field type are compared.
ComparedValue comparedValueOf(FieldType type);

// The condition that sColumn still holds the loaded value v.
QString stillHoldsCondition(const SqlDialect &d, const QString &sColumn, const LoadedValue &v);

// The loaded value of field Nr of rec (whose values are the ones loaded) in
// dialect d; false for a field of unknown type.
bool loadedValueOf(const RecordFields &rec, int Nr, const SqlDialect &d, LoadedValue &v);

// One column that a guarded UPDATE writes.
struct GuardedColumn {
    QString sColumn;
    QString sField;        // what the user knows the field by ("Vorname")
    QString sNewLiteral;   // the value written
    LoadedValue loaded;
    bool bGuarded = false; // loaded is known: the column is written only where it still holds it
    // The value the column holds now, as the field would show it; empty
    // function: shown by the loaded value's type (shownValue).
    std::function<QString(TSQX &oSQX, const QString &sColumn)> fnShown;
};

// " AND " + the condition of every guarded column, empty when none is guarded.
QString guardConditions(const SqlDialect &d, const QList<GuardedColumn> &columns);

// The value of sColumn in the current row of oSQX's query, shown as text: a
// text as it stands, a number in German form (1250,5), a date as dd.mm.yyyy
// (with the time when it has one), a Boolean as "ja" or "nein".
QString shownValue(TSQX &oSQX, const QString &sColumn, FieldType type);

// Another workstation changed a field of the row meanwhile.
struct UpdateConflict {
    QString sField;   // the field, as the user knows it
    QString sNow;     // what it holds now, as shown text
};

// "Das Feld \"<field>\" wurde inzwischen an einem anderen Arbeitsplatz
// geändert: jetzt \"<now>\". Es wurde nichts gespeichert."
QString updateConflictText(const UpdateConflict &conflict);
// updateConflictText, then "Neu laden?" as a Ja/Nein question (Return keeps
// the typed values: Nein).  True when the user chose to reload.
bool askReloadAfterConflict(const UpdateConflict &conflict);

enum class RowUpdateOutcome {
    Refused,   // no statement was built: the form manager has said why
    Stored,    // the row holds the values written
    Conflict,  // another workstation changed a field meanwhile: nothing written
    Missing,   // the row no longer exists: nothing written
    Failed     // the database refused; sError says why
};

struct RowUpdateResult {
    RowUpdateOutcome outcome = RowUpdateOutcome::Failed;
    QString sError;            // the database's error text (Failed), the missing row's text (Missing)
    UpdateConflict conflict;   // Conflict: the first changed field another workstation changed
};

// Runs sSQL, a guarded UPDATE of the row of sTable whose sKeyColumn is iId
// built over columns, and tells what it did.  Inside one transaction where
// the back-end has them and none is open yet: the UPDATE, then whether the row
// holds the values written, else whether it exists and which guarded column
// no longer holds its loaded value.  An open transaction of the caller is
// used as it stands.
RowUpdateResult runGuardedUpdate(TSQX &oSQX, const QString &sSQL, const QString &sTable, const QString &sKeyColumn,
                                 int iId, const QList<GuardedColumn> &columns);

} // namespace qz
