#pragma once
// What the form data manager needs of a record object to build an INSERT:
// its field description (names and type codes, numbered from 1) and its
// values.  The record objects (TQZRecord, one layer above the control kit)
// implement it with the same operations, so the manager never needs their
// header.

#include "util/cmod_date.h"

#include <QString>

namespace qz {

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

protected:
    RecordFields() = default;
    RecordFields(const RecordFields &) = default;
    RecordFields &operator=(const RecordFields &) = default;
};

} // namespace qz
