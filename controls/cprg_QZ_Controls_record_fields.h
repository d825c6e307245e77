#pragma once
// SPDX-License-Identifier: MIT
// What the form data manager needs of a record object to build an INSERT:
// its field description (names and type codes, numbered from 1) and its
// values.  The record objects (TQZRecord, one layer above the control kit)
// implement it with the same operations, so the manager never needs their
// header.

#include "controls/input_refusal.h"
#include "util/cmod_date.h"

#include <QList>
#include <QString>

namespace qz {

// The type codes of record fields; the numbers are the codes' own.
enum class FieldType { Unknown = 0, Int = 1, Str = 2, Flt = 3, Dat = 4, Chk = 5, Mem = 6 };

// "INT", "STR", "FLT", "DAT", "CHK", "MEM", compared trimmed and upper-cased.
FieldType fieldTypeOf(const QString &sTypeCode);

class RecordFields {
public:
    virtual ~RecordFields() = default;

    virtual int VarCount() const = 0;
    // Column name and type code ("INT", "STR", "FLT", "DAT", "CHK", "MEM") of field Nr.
    virtual QString GetVarName(int Nr) const = 0;
    virtual QString GetVarType(int Nr) const = 0;

    virtual int GetInt(int Nr) const = 0;
    virtual TDateTime GetDate(int Nr) const = 0;
    virtual double GetDouble(int Nr) const = 0;
    virtual QString GetString(int Nr) const = 0;
    virtual bool GetBool(int Nr) const = 0;

    // The fields whose typed text the record could not take from its form
    // (see TQZRecord::PullFromMask), first one first; a record that holds
    // any is not written.  Base: none.
    virtual QList<RefusedInput> refusedInputs() const { return {}; }

protected:
    RecordFields() = default;
    RecordFields(const RecordFields &) = default;
    RecordFields &operator=(const RecordFields &) = default;
};

// The SQL literal of field Nr of rec by its type code: a whole number as it
// stands, every other type through the writer's own rules, which literals
// gives as string(Nr, value), memo(value), number(value), date(value) and
// boolean(value).  False for an unknown type: the writer leaves that field
// out, so its statement stays valid.
template <class Literals>
bool fieldLiteralOf(const RecordFields &rec, int Nr, const Literals &literals, QString &sLiteral)
{
    switch (fieldTypeOf(rec.GetVarType(Nr))) {
    case FieldType::Int:
        sLiteral = QString::number(rec.GetInt(Nr));
        return true;
    case FieldType::Str:
        sLiteral = literals.string(Nr, rec.GetString(Nr));
        return true;
    case FieldType::Mem:
        sLiteral = literals.memo(rec.GetString(Nr));
        return true;
    case FieldType::Flt:
        sLiteral = literals.number(rec.GetDouble(Nr));
        return true;
    case FieldType::Dat:
        sLiteral = literals.date(rec.GetDate(Nr));
        return true;
    case FieldType::Chk:
        sLiteral = literals.boolean(rec.GetBool(Nr));
        return true;
    case FieldType::Unknown:
        break;
    }
    return false;
}

} // namespace qz
