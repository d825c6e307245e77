// SPDX-License-Identifier: MIT

#include "honorar/fee_record.h"

#include "database/cprg_QZ_SQX_component.h"

#include <QStringList>

#include <cmath>

namespace qz::honorar {
namespace {

// Defines the columns of two fee tables and builds the SQL that writes a part record. Each
// fields() list gives name, type code and size by field number, and the other methods look these
// up instead of naming columns themselves. literal() turns one field into SQL text by its type
// code, and insertStatement() and updateStatement() join these texts for the whole record. They
// only return the statement; the caller has to run it.
FieldSpec field(const char *name, const char *type, const char *size)
{
    return {QString::fromLatin1(name), QString::fromLatin1(type), QString::fromLatin1(size)};
}

} // namespace

const std::vector<FieldSpec> &FeeRecord::fields()
{
    // In the order of FieldNr, from Id = 1.
    static const std::vector<FieldSpec> table = {
        field("HON_ID", "INT", "0"),
        field("HON_ID_PERM", "STR", "38"),
        field("HON_Buero", "STR", "80"),
        field("HON_Auftraggeber", "STR", "80"),
        field("HON_Verbraucher", "CHK", "0"),
        field("HON_Projekt", "STR", "120"),
        field("HON_USt", "FLT", "0"),
        field("HON_Netto", "FLT", "0"),
        field("HON_Brutto", "FLT", "0"),
        field("HON_Standkorr", "DAT", "0"),
        field("HON_KrzKorr", "STR", "20"),
    };
    return table;
}

// fields() is static, so it can be called here before the object itself exists.
FeeRecord::FeeRecord() : FieldTableRecord(fields()) {}

QString FeeRecord::tableDescription()
{
    return compactTableDescription(tableName(), fields());
}

const std::vector<FieldSpec> &FeePartRecord::fields()
{
    // The lambda runs once, on first use, because the phase columns come from loops; all records
    // then share the list.
    static const std::vector<FieldSpec> table = [] {
        std::vector<FieldSpec> f = {
            field("HLB_ID", "INT", "0"),
            field("HLB_ID_PERM", "STR", "38"),
            field("HLB_HON_ID", "INT", "0"),
            field("HLB_HON_ID_PERM", "STR", "38"),
            field("HLB_Nr", "INT", "0"),
            field("HLB_Leistungsbild", "INT", "0"),
            field("HLB_Zone", "INT", "0"),
            field("HLB_Punkte", "STR", "60"),
            field("HLB_aK", "FLT", "0"),
            field("HLB_Satz", "INT", "0"),
        };
        // The suffix is the outer loop, so all check columns come first, then all "P" and then all
        // "T" columns. Ten fields precede them: counted from 1, HLB_LPH1 is number 11 and
        // HLB_LPH1P is 11 + kPhaseRows. Swapping the loops would shift the numbers.
        for (const char *suffix : {"", "P", "T"})
            for (int i = 1; i <= kPhaseRows; ++i)
                f.push_back({QStringLiteral("HLB_LPH%1%2").arg(i).arg(QLatin1String(suffix)),
                             QString::fromLatin1(*suffix ? "FLT" : "CHK"), QStringLiteral("0")});
        for (const FieldSpec &s : {field("HLB_Umbau", "CHK", "0"), field("HLB_UmbauP", "FLT", "0"),
                                   field("HLB_Nebenkosten", "FLT", "0"), field("HLB_NKBetrag", "CHK", "0"),
                                   field("HLB_Netto", "FLT", "0"), field("HLB_Standkorr", "DAT", "0"),
                                   field("HLB_KrzKorr", "STR", "20")})
            f.push_back(s);
        return f;
    }();
    return table;
}

FeePartRecord::FeePartRecord() : FieldTableRecord(fields()) {}

QString FeePartRecord::tableDescription()
{
    return compactTableDescription(tableName(), fields());
}

// Only the fields from Leistungsbild to NebenkostenBetrag count, so keys, the net amount and the
// correction columns may differ. A new input field must lie within this span to be compared.
bool FeePartRecord::sameInputs(const FeePartRecord &other) const
{
    for (int nr = Leistungsbild; nr <= NebenkostenBetrag; ++nr) {
        const QString type = ClassGetTypByNr(nr);
        // Amounts are equal within 1e-9: a difference of 1e-10 is ignored, one of 1e-8 is not.
        if (type == QLatin1String("INT") ? GetInt(nr) != other.GetInt(nr)
            : type == QLatin1String("CHK") ? GetBool(nr) != other.GetBool(nr)
            : type == QLatin1String("FLT") ? std::fabs(GetDouble(nr) - other.GetDouble(nr)) > 1e-9
                                           : GetString(nr) != other.GetString(nr))
            return false;
    }
    return true;
}

QString FeePartRecord::literal(TSQX &sqx, int nr) const
{
    const QString type = ClassGetTypByNr(nr);
    if (type == QLatin1String("INT"))
        return sqx.vI(GetInt(nr));
    if (type == QLatin1String("CHK"))
        return sqx.vB(GetBool(nr));
    if (type == QLatin1String("FLT"))
        return sqx.vR(GetDouble(nr));
    if (type == QLatin1String("DAT"))
        return sqx.vD(GetDate(nr));
    // Every remaining type code ends here as text, together with its column size, for example 60
    // for HLB_Punkte.
    return sqx.vX(GetString(nr), ClassGetSizByNr(nr).toInt());
}

QString FeePartRecord::insertStatement(TSQX &sqx, int iId) const
{
    // The key comes from iId, not from the record's own Id field, which stays unchanged.
    QStringList columns{ClassGetNamByNr(Id)};
    QStringList values{sqx.vI(iId)};
    // Both lists grow in the same pass, so each value stands at the position of its column.
    for (int nr = IdPerm; nr <= FieldCount; ++nr) {
        columns.append(ClassGetNamByNr(nr));
        values.append(literal(sqx, nr));
    }
    // A single arg() call fills all places at once, so a "%1" inside a stored text is not
    // replaced.
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(tableName(), columns.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
}

QString FeePartRecord::updateStatement(TSQX &sqx) const
{
    QStringList assignments;
    // Every column except the key is written, changed or not, so the record must be completely
    // filled beforehand.
    for (int nr = IdPerm; nr <= FieldCount; ++nr)
        assignments.append(ClassGetNamByNr(nr) + QLatin1Char('=') + literal(sqx, nr));
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3=%4")
        .arg(tableName(), assignments.join(QLatin1Char(',')), ClassGetNamByNr(Id), sqx.vI(GetInt(Id)));
}

} // namespace qz::honorar
