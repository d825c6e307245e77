// SPDX-License-Identifier: MIT

#include "records/field_table_record.h"

#include "database/cprg_QZ_SQX_component.h"

namespace qz {

// Keeps one value slot per entry of a shared field table and answers access by field number
// through two range-checked lookups, spec() for the description and value() for the data. The
// record stores only the table's address and sizes its slots once, so the table must outlive it
// and keep its length. A number out of range reads as zero, false or an empty string, and writing
// to it does nothing. FillFromDbRecord() and compactTableDescription() both choose what to do by
// the table's type codes.
FieldTableRecord::FieldTableRecord(const std::vector<FieldSpec> &fields)
    : m_fields(&fields), m_values(fields.size())
{
}

const FieldSpec *FieldTableRecord::spec(int Nr) const
{
    // Field numbers start at 1 and the vector at 0: with three fields, 3 gives index 2, while 0
    // and 4 give null.
    return Nr >= 1 && Nr <= int(m_fields->size()) ? &(*m_fields)[std::size_t(Nr - 1)] : nullptr;
}

FieldTableRecord::Value *FieldTableRecord::value(int Nr)
{
    return Nr >= 1 && Nr <= int(m_values.size()) ? &m_values[std::size_t(Nr - 1)] : nullptr;
}

const FieldTableRecord::Value *FieldTableRecord::value(int Nr) const
{
    return Nr >= 1 && Nr <= int(m_values.size()) ? &m_values[std::size_t(Nr - 1)] : nullptr;
}

QString FieldTableRecord::ClassGetNamByNr(int Nr) const
{
    const FieldSpec *f = spec(Nr);
    return f ? f->name : QString();
}

QString FieldTableRecord::ClassGetTypByNr(int Nr) const
{
    const FieldSpec *f = spec(Nr);
    return f ? f->type : QString();
}

QString FieldTableRecord::ClassGetSizByNr(int Nr) const
{
    const FieldSpec *f = spec(Nr);
    return f ? f->size : QString();
}

int FieldTableRecord::GetInt(int Nr) const
{
    const Value *v = value(Nr);
    // A slot has a separate member per type and nothing converts between them: after SetString(2,
    // "7"), GetInt(2) is still 0.
    return v ? v->i : 0;
}

TDateTime FieldTableRecord::GetDate(int Nr) const
{
    const Value *v = value(Nr);
    return v ? v->d : 0;
}

double FieldTableRecord::GetDouble(int Nr) const
{
    const Value *v = value(Nr);
    return v ? v->r : 0;
}

QString FieldTableRecord::GetString(int Nr) const
{
    const Value *v = value(Nr);
    return v ? v->s : QString();
}

bool FieldTableRecord::GetBool(int Nr) const
{
    const Value *v = value(Nr);
    return v && v->b;
}

void FieldTableRecord::SetInt(int Nr, int Value)
{
    // The parameter Value hides the nested struct of that name in here, so the pointer is declared
    // with auto.
    if (auto *v = value(Nr))
        v->i = Value;
}

void FieldTableRecord::SetDate(int Nr, TDateTime Value)
{
    if (auto *v = value(Nr))
        v->d = Value;
}

void FieldTableRecord::SetDouble(int Nr, double Value)
{
    if (auto *v = value(Nr))
        v->r = Value;
}

void FieldTableRecord::SetString(int Nr, const QString &Value)
{
    if (auto *v = value(Nr))
        v->s = Value;
}

void FieldTableRecord::SetBool(int Nr, bool Value)
{
    if (auto *v = value(Nr))
        v->b = Value;
}

void FieldTableRecord::FillFromDbRecord(TSQX *p_SQX)
{
    if (!p_SQX)
        return;
    for (int nr = 1; nr <= ClassGetVarCount(); ++nr) {
        const FieldSpec &f = *spec(nr);
        Value &v = *value(nr);
        // Only the member that fits the type code is written. The others keep what they held
        // before, as does the whole slot for a code not listed here.
        if (f.type == QLatin1String("INT"))
            v.i = p_SQX->gI(f.name);
        else if (f.type == QLatin1String("STR") || f.type == QLatin1String("MEM"))
            v.s = p_SQX->gS(f.name);
        else if (f.type == QLatin1String("FLT"))
            v.r = p_SQX->gR(f.name);
        else if (f.type == QLatin1String("DAT"))
            v.d = p_SQX->gD(f.name);
        else if (f.type == QLatin1String("CHK"))
            v.b = p_SQX->gB(f.name);
    }
}

void FieldTableRecord::clear()
{
    m_values.assign(m_values.size(), Value{});
}

QString FieldTableRecord::compactTableDescription(const QString &sTable, const std::vector<FieldSpec> &fields)
{
    if (fields.empty())
        return QString();
    // The first field goes out as the key whatever its type code says. Fields A_Nr and A_Text
    // (STR, size 40) of table A give "T=A;IN=A_Nr;S40=A_Text;P=A_Nr".
    QString s = QStringLiteral("T=") + sTable + QStringLiteral(";IN=") + fields.front().name;
    for (std::size_t i = 1; i < fields.size(); ++i) {
        const FieldSpec &f = fields[i];
        QString code;
        if (f.type == QLatin1String("STR"))
            code = QLatin1Char('S') + f.size;
        else if (f.type == QLatin1String("INT"))
            code = QStringLiteral("I");
        else if (f.type == QLatin1String("CHK"))
            code = QStringLiteral("B");
        else if (f.type == QLatin1String("FLT"))
            code = QStringLiteral("R");
        else if (f.type == QLatin1String("DAT"))
            code = QStringLiteral("D");
        else if (f.type == QLatin1String("MEM"))
            code = QStringLiteral("M");
        s += QLatin1Char(';') + code + QLatin1Char('=') + f.name;
    }
    return s + QStringLiteral(";P=") + fields.front().name;
}

} // namespace qz
