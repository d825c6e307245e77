// SPDX-License-Identifier: MIT

#include "demo/person_record.h"

namespace qz::demo {

// One table serves both the record's field access and the column description for creating the
// table, so an entry inserted or moved here shifts the numbers of those after it and FieldNr must
// follow.
const std::vector<FieldSpec> &PersonRecord::fields()
{
    // In the order of FieldNr, from Id = 1.
    static const std::vector<FieldSpec> table = {
        {QStringLiteral("PER_ID"), QStringLiteral("INT"), QStringLiteral("0")},
        {QStringLiteral("PER_ID_PERM"), QStringLiteral("STR"), QStringLiteral("38")},
        {QStringLiteral("PER_Name"), QStringLiteral("STR"), QStringLiteral("40")},
        {QStringLiteral("PER_Vorname"), QStringLiteral("STR"), QStringLiteral("40")},
        {QStringLiteral("PER_Geburt"), QStringLiteral("DAT"), QStringLiteral("0")},
        {QStringLiteral("PER_Anrede"), QStringLiteral("INT"), QStringLiteral("0")},
        {QStringLiteral("PER_Aktiv"), QStringLiteral("CHK"), QStringLiteral("0")},
        {QStringLiteral("PER_Betrag"), QStringLiteral("FLT"), QStringLiteral("0")},
        {QStringLiteral("PER_Notiz"), QStringLiteral("MEM"), QStringLiteral("0")},
        {QStringLiteral("PER_Standkorr"), QStringLiteral("DAT"), QStringLiteral("0")},
        {QStringLiteral("PER_KrzKorr"), QStringLiteral("STR"), QStringLiteral("20")},
    };
    // The static table is built on the first call and lives until the program ends, so the
    // reference stays valid for every record.
    return table;
}

PersonRecord::PersonRecord() : FieldTableRecord(fields()) {}

QString PersonRecord::tableDescription()
{
    // Derived from the same fields, so the description cannot drift from what the record holds.
    return compactTableDescription(tableName(), fields());
}

} // namespace qz::demo
