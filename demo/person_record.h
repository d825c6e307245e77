#pragma once
// SPDX-License-Identifier: MIT
// The record of the demonstration form: one person of the table PER_Personen.
// Its field table is the class description that TQZRecord works on: the key,
// the permanent identifier, name, first name, birth date, salutation (a code
// of the list "ANREDE" in LIX_Listen), a yes/no flag, an amount, a memo and
// the two correction columns.

#include "records/field_table_record.h"

#include <QString>
#include <vector>

namespace qz::demo {

class PersonRecord : public FieldTableRecord {
public:
    enum FieldNr {
        Id = 1,
        IdPerm,
        Name,
        Vorname,
        Geburt,
        Anrede,
        Aktiv,
        Betrag,
        Notiz,
        Standkorr,
        KrzKorr,
        FieldCount = KrzKorr
    };

    PersonRecord();

    static QString tableName() { return QStringLiteral("PER_Personen"); }
    // The table in the compact form of fCreateTableStatement.
    static QString tableDescription();

    QString ClassGetObjectName() const override { return QStringLiteral("PersonRecord"); }

private:
    static const std::vector<FieldSpec> &fields();
};

} // namespace qz::demo
