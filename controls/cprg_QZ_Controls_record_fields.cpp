// SPDX-License-Identifier: MIT

#include "controls/cprg_QZ_Controls_record_fields.h"

#include "util/cmod_string.h"

namespace qz {

FieldType fieldTypeOf(const QString &sTypeCode)
{
    // Normalised first, so " int " counts as INT.
    const QString sCode = trimBlanks(sTypeCode).toUpper();
    if (sCode == QLatin1String("INT"))
        return FieldType::Int;
    if (sCode == QLatin1String("STR"))
        return FieldType::Str;
    if (sCode == QLatin1String("FLT"))
        return FieldType::Flt;
    if (sCode == QLatin1String("DAT"))
        return FieldType::Dat;
    if (sCode == QLatin1String("CHK"))
        return FieldType::Chk;
    if (sCode == QLatin1String("MEM"))
        return FieldType::Mem;
    // An empty or unlisted code ends here, and fieldLiteralOf then returns false, which leaves the
    // field out of the statement.
    return FieldType::Unknown;
}

} // namespace qz
