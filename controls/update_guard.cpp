// SPDX-License-Identifier: MIT

#include "controls/update_guard.h"

#include "database/cprg_QZ_SQX_component.h"
#include "database/sql_literal_text.h"
#include "platform/message_dialog.h"

#include <QDateTime>
#include <QLocale>

namespace qz {
namespace {

// Turns loaded field values into SQL conditions and judges a guarded UPDATE by reading the row
// back, not by a count of affected rows. A field becomes a literal with an empty flag in
// loadedValueOf, guardConditions joins the conditions for the statement's WHERE, and
// runGuardedUpdate executes the finished statement. The same conditions are then asked again one
// by one to name the field that changed. Each lookup opens and closes the query of the one oSQX
// passed in, so lookups run strictly one after another.
bool isNull(const QString &sLiteral)
{
    return sLiteral.compare(SqlDialect::nullLiteral(), Qt::CaseInsensitive) == 0;
}

// The date literal the dialect's writers use for a set date.
QString dateLiteralOf(const SqlDialect &d, TDateTime dValue)
{
    // An unset date must become NULL here, since loadedValueOf recognises an empty date by that
    // literal.
    if (!isLiteralDateSet(dValue))
        return SqlDialect::nullLiteral();
    const QString sLiteral = d.profileDateLiteral(dValue);
    // profileDateLiteral has precedence; dateLiteral steps in when it gives an empty text.
    return sLiteral.isEmpty() ? d.dateLiteral(dValue) : sLiteral;
}

// Whether the row of sTable whose key is iId exists and meets sCondition
// (" AND ..." or empty).  False with *psError set when the query failed.
bool rowMeets(TSQX &oSQX, const QString &sTable, const QString &sKeyColumn, int iId, const QString &sCondition,
              QString *psError)
{
    const QString sError = oSQX.QueryOpen(QStringLiteral("SELECT ") + sKeyColumn + QStringLiteral(" FROM ") + sTable
                                          + QStringLiteral(" WHERE ") + sKeyColumn + QLatin1Char('=')
                                          + oSQX.vI(iId) + sCondition);
    // Eof is asked only after a successful open, and the answer is taken before QueryClose ends
    // the result set.
    const bool bFound = sError.isEmpty() && !oSQX.Eof();
    oSQX.QueryClose();
    // psError is written on failure and otherwise left alone, so the caller has to pass in an
    // empty text to tell "no such row" from "query failed".
    if (!sError.isEmpty() && psError)
        *psError = sError;
    return bFound;
}

// An empty result can mean an empty value, a vanished row or a failed query; the caller reports
// the conflict in each case, just without a current value.
QString nowShown(TSQX &oSQX, const QString &sTable, const QString &sKeyColumn, int iId, const GuardedColumn &column)
{
    const QString sError = oSQX.QueryOpen(QStringLiteral("SELECT ") + column.sColumn + QStringLiteral(" FROM ")
                                          + sTable + QStringLiteral(" WHERE ") + sKeyColumn + QLatin1Char('=')
                                          + oSQX.vI(iId));
    QString sShown;
    // A column's own fnShown wins over the display by type, so the text can match what the field
    // itself would show.
    if (sError.isEmpty() && !oSQX.Eof())
        sShown = column.fnShown ? column.fnShown(oSQX, column.sColumn)
                                : shownValue(oSQX, column.sColumn, column.loaded.type);
    oSQX.QueryClose();
    return sShown;
}

} // namespace

ComparedValue comparedValueOf(FieldType type)
{
    switch (type) {
    case FieldType::Str:
        return ComparedValue::Text;
    case FieldType::Mem:
        return ComparedValue::Memo;
    case FieldType::Dat:
        return ComparedValue::Date;
    // Numbers and Booleans, and an unknown type too, are compared as plain values.
    default:
        return ComparedValue::Value;
    }
}

QString stillHoldsCondition(const SqlDialect &d, const QString &sColumn, const LoadedValue &v)
{
    const ComparedValue kind = comparedValueOf(v.type);
    // A LoadedValue without a literal counts as NULL, so the comparison is never built with a
    // missing operand.
    const QString sLiteral = v.sLiteral.isEmpty() ? SqlDialect::nullLiteral() : v.sLiteral;
    const QString sEquals = d.nullSafeEquals(sColumn, sLiteral, kind);
    // One comparison is enough for a value that is not empty, and for a literal that is NULL
    // already, where the second test would repeat the first.
    if (!v.bEmpty || isNull(sLiteral))
        return sEquals;
    // The brackets are needed because AND binds tighter than OR. For a loaded 0 in row 7, "key=7
    // AND a is 0 OR a is NULL" would also match every other row whose a is NULL.
    return QLatin1Char('(') + sEquals + QStringLiteral(" OR ") + d.nullSafeEquals(sColumn, SqlDialect::nullLiteral(), kind)
           + QLatin1Char(')');
}

bool loadedValueOf(const RecordFields &rec, int Nr, const SqlDialect &d, LoadedValue &v)
{
    // The type is set before the kind is known to be usable, so on a false return v has a new type
    // but its old literal and flag.
    v.type = fieldTypeOf(rec.GetVarType(Nr));
    switch (v.type) {
    case FieldType::Int: {
        const int iValue = rec.GetInt(Nr);
        v.sLiteral = d.integerLiteral(iValue);
        v.bEmpty = iValue == 0;
        return true;
    }
    case FieldType::Str:
    case FieldType::Mem: {
        // Exactly as loaded: the writers' trimming is no part of what the column holds.
        const QString sValue = rec.GetString(Nr);
        v.sLiteral = d.stringLiteral(sValue);
        v.bEmpty = sValue.isEmpty();
        return true;
    }
    case FieldType::Flt: {
        const double rValue = rec.GetDouble(Nr);
        v.sLiteral = d.exactRealLiteral(rValue);
        // Negative zero compares equal to 0 and so counts as empty as well.
        v.bEmpty = rValue == 0;
        return true;
    }
    case FieldType::Dat:
        v.sLiteral = dateLiteralOf(d, rec.GetDate(Nr));
        // Emptiness is read from the literal, not from the date, so an empty date always has the
        // literal NULL and stillHoldsCondition builds a single comparison for it.
        v.bEmpty = isNull(v.sLiteral);
        return true;
    case FieldType::Chk: {
        const bool bValue = rec.GetBool(Nr);
        v.sLiteral = d.booleanLiteral(bValue);
        v.bEmpty = !bValue;
        return true;
    }
    case FieldType::Unknown:
        break;
    }
    return false;
}

// Each condition brings its own leading " AND ", so the text can be appended directly to a key
// condition. With two guarded columns and one unguarded it holds two conditions, in list order.
QString guardConditions(const SqlDialect &d, const QList<GuardedColumn> &columns)
{
    QString sConditions;
    for (const GuardedColumn &column : columns) {
        if (column.bGuarded)
            sConditions += QStringLiteral(" AND ") + stillHoldsCondition(d, column.sColumn, column.loaded);
    }
    return sConditions;
}

QString shownValue(TSQX &oSQX, const QString &sColumn, FieldType type)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    switch (type) {
    case FieldType::Int:
        return QString::number(oSQX.gI(sColumn));
    case FieldType::Flt: {
        QLocale plain = german;
        // Without this option 1250.5 would come out as "1.250,5" instead of "1250,5".
        plain.setNumberOptions(QLocale::OmitGroupSeparator);
        // The shortest digits that read back as the same double, written without an exponent: 0.1
        // gives "0,1".
        return plain.toString(oSQX.gR(sColumn), 'f', QLocale::FloatingPointShortest);
    }
    case FieldType::Dat: {
        const TDateTime dValue = oSQX.gD(sColumn);
        if (!isLiteralDateSet(dValue))
            return QString();
        const QDateTime dateTime = toQDateTime(dValue);
        // A time of exactly midnight cannot be told from a date without a time, so it is left out.
        if (dateTime.time() == QTime(0, 0))
            return dateTime.toString(QStringLiteral("dd.MM.yyyy"));
        return dateTime.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    }
    case FieldType::Chk:
        return oSQX.gB(sColumn) ? QStringLiteral("ja") : QStringLiteral("nein");
    case FieldType::Str:
    case FieldType::Mem:
    case FieldType::Unknown:
        break;
    }
    return oSQX.gS(sColumn);
}

QString updateConflictText(const UpdateConflict &conflict)
{
    // Both texts go into one arg call, which replaces the markers in a single pass. Chained calls
    // would also replace a "%2" that happens to stand in the field's name.
    return QStringLiteral("Das Feld \"%1\" wurde inzwischen an einem anderen Arbeitsplatz geändert: jetzt \"%2\". "
                          "Es wurde nichts gespeichert.")
        .arg(conflict.sField, conflict.sNow);
}

bool askReloadAfterConflict(const UpdateConflict &conflict)
{
    MessageRequest request;
    request.kind = MessageKind::Confirmation;
    request.text = updateConflictText(conflict) + QStringLiteral("\nNeu laden?");
    request.buttons = MessageButtons::YesNo;
    // Reloading drops what the user typed: Return keeps it.
    request.defaultButton = MessageResult::No;
    // Any answer other than Yes counts as keeping the typed values.
    return showMessage(request) == MessageResult::Yes;
}

RowUpdateResult runGuardedUpdate(TSQX &oSQX, const QString &sSQL, const QString &sTable, const QString &sKeyColumn,
                                 int iId, const QList<GuardedColumn> &columns)
{
    RowUpdateResult result;
    // The UPDATE and the look at what it did form one unit: no other
    // workstation's write comes between them.
    const bool bOwnTransaction = oSQX.beginTransaction();
    // Every exit after this point goes through finish, which ends a transaction begun here.
    // Without one of its own it neither commits nor rolls back, leaving that to the caller. A
    // failed commit turns Stored into Failed.
    const auto finish = [&](RowUpdateOutcome outcome) {
        result.outcome = outcome;
        if (!bOwnTransaction)
            return result;
        if (outcome == RowUpdateOutcome::Stored) {
            const QString sCommitError = oSQX.commitTransaction();
            if (!sCommitError.isEmpty()) {
                result.outcome = RowUpdateOutcome::Failed;
                result.sError = sCommitError;
            }
        } else {
            oSQX.rollbackTransaction();
        }
        return result;
    };

    result.sError = oSQX.Execute(sSQL);
    // No error does not yet mean that something was written: a guard that no longer holds makes
    // the UPDATE match no row, which the database accepts as success.
    if (!result.sError.isEmpty())
        return finish(RowUpdateOutcome::Failed);
    const SqlDialect &d = oSQX.dialect();

    // Written: the row holds every value the statement wrote.
    QString sWritten;
    // Unguarded columns are checked here too, since the statement writes them as well. If another
    // workstation already stored the same new value, the UPDATE matches no row but this test
    // holds, and the outcome is Stored.
    for (const GuardedColumn &column : columns)
        sWritten += QStringLiteral(" AND ")
                    + d.nullSafeEquals(column.sColumn, column.sNewLiteral, comparedValueOf(column.loaded.type));
    QString sError;
    if (rowMeets(oSQX, sTable, sKeyColumn, iId, sWritten, &sError))
        return finish(RowUpdateOutcome::Stored);
    // A failed first lookup skips the second. The empty condition asks merely whether the key
    // exists, which separates a deleted row from a changed one.
    if (!sError.isEmpty() || !rowMeets(oSQX, sTable, sKeyColumn, iId, QString(), &sError)) {
        if (!sError.isEmpty()) {
            result.sError = sError;
            return finish(RowUpdateOutcome::Failed);
        }
        result.sError = TSQX::rowMissingText(sTable, iId);
        return finish(RowUpdateOutcome::Missing);
    }
    // Not written: the first guarded column that no longer holds its loaded value.
    for (const GuardedColumn &column : columns) {
        if (!column.bGuarded)
            continue;
        if (rowMeets(oSQX, sTable, sKeyColumn, iId,
                     QStringLiteral(" AND ") + stillHoldsCondition(d, column.sColumn, column.loaded), &sError))
            continue;
        // rowMeets is also false when its query failed, so the error has to be ruled out before
        // the column is called changed.
        if (!sError.isEmpty()) {
            result.sError = sError;
            return finish(RowUpdateOutcome::Failed);
        }
        result.conflict.sField = column.sField;
        // Read before finish rolls back, so the value comes from the same transaction as the check
        // that found the conflict.
        result.conflict.sNow = nowShown(oSQX, sTable, sKeyColumn, iId, column);
        return finish(RowUpdateOutcome::Conflict);
    }
    // Every field holds its loaded value again (changed and changed back
    // meanwhile), yet the row does not hold what was written.
    result.sError = QStringLiteral("Der Datensatz Nr. %1 in %2 wurde inzwischen an einem anderen Arbeitsplatz "
                                   "geändert. Es wurde nichts gespeichert.")
                        .arg(iId)
                        .arg(sTable);
    // Failed rather than Conflict, because there is no single field to name.
    return finish(RowUpdateOutcome::Failed);
}

} // namespace qz
