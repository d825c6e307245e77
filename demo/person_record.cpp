// SPDX-License-Identifier: MIT

#include "demo/person_record.h"

#include "database/cprg_QZ_SQX_component.h"

namespace qz::demo {
namespace {

struct FieldDescription {
    const char *name;
    const char *type;
    const char *size;
};

// Index 0 is unused: fields are numbered from 1.
constexpr FieldDescription kFields[] = {
    {"", "", ""},
    {"PER_ID", "INT", "0"},
    {"PER_ID_PERM", "STR", "38"},
    {"PER_Name", "STR", "40"},
    {"PER_Vorname", "STR", "40"},
    {"PER_Geburt", "DAT", "0"},
    {"PER_Anrede", "INT", "0"},
    {"PER_Aktiv", "CHK", "0"},
    {"PER_Betrag", "FLT", "0"},
    {"PER_Notiz", "MEM", "0"},
    {"PER_Standkorr", "DAT", "0"},
    {"PER_KrzKorr", "STR", "20"},
};

bool valid(int Nr)
{
    return Nr >= 1 && Nr <= PersonRecord::FieldCount;
}

} // namespace

QString PersonRecord::tableDescription()
{
    return QStringLiteral(
        "T=PER_Personen;IN=PER_ID;S38=PER_ID_PERM;S40=PER_Name;S40=PER_Vorname;D=PER_Geburt;I=PER_Anrede;"
        "B=PER_Aktiv;R=PER_Betrag;M=PER_Notiz;D=PER_Standkorr;S20=PER_KrzKorr;P=PER_ID");
}

QString PersonRecord::ClassGetNamByNr(int Nr) const
{
    return valid(Nr) ? QString::fromLatin1(kFields[Nr].name) : QString();
}

QString PersonRecord::ClassGetTypByNr(int Nr) const
{
    return valid(Nr) ? QString::fromLatin1(kFields[Nr].type) : QString();
}

QString PersonRecord::ClassGetSizByNr(int Nr) const
{
    return valid(Nr) ? QString::fromLatin1(kFields[Nr].size) : QString();
}

PersonRecord::Value *PersonRecord::value(int Nr)
{
    return valid(Nr) ? &m_values[std::size_t(Nr)] : nullptr;
}

const PersonRecord::Value *PersonRecord::value(int Nr) const
{
    return valid(Nr) ? &m_values[std::size_t(Nr)] : nullptr;
}

int PersonRecord::GetInt(int Nr) const
{
    const Value *v = value(Nr);
    return v ? v->i : 0;
}

TDateTime PersonRecord::GetDate(int Nr) const
{
    const Value *v = value(Nr);
    return v ? v->d : 0;
}

double PersonRecord::GetDouble(int Nr) const
{
    const Value *v = value(Nr);
    return v ? v->r : 0;
}

QString PersonRecord::GetString(int Nr) const
{
    const Value *v = value(Nr);
    return v ? v->s : QString();
}

bool PersonRecord::GetBool(int Nr) const
{
    const Value *v = value(Nr);
    return v && v->b;
}

void PersonRecord::SetInt(int Nr, int Value)
{
    if (auto *v = value(Nr))
        v->i = Value;
}

void PersonRecord::SetDate(int Nr, TDateTime Value)
{
    if (auto *v = value(Nr))
        v->d = Value;
}

void PersonRecord::SetDouble(int Nr, double Value)
{
    if (auto *v = value(Nr))
        v->r = Value;
}

void PersonRecord::SetString(int Nr, const QString &Value)
{
    if (auto *v = value(Nr))
        v->s = Value;
}

void PersonRecord::SetBool(int Nr, bool Value)
{
    if (auto *v = value(Nr))
        v->b = Value;
}

void PersonRecord::FillFromDbRecord(TSQX *p_SQX)
{
    if (!p_SQX)
        return;
    for (int nr = 1; nr <= FieldCount; ++nr) {
        const QString sName = ClassGetNamByNr(nr);
        const QString sType = ClassGetTypByNr(nr);
        Value &v = m_values[std::size_t(nr)];
        if (sType == QLatin1String("INT"))
            v.i = p_SQX->gI(sName);
        else if (sType == QLatin1String("STR") || sType == QLatin1String("MEM"))
            v.s = p_SQX->gS(sName);
        else if (sType == QLatin1String("FLT"))
            v.r = p_SQX->gR(sName);
        else if (sType == QLatin1String("DAT"))
            v.d = p_SQX->gD(sName);
        else if (sType == QLatin1String("CHK"))
            v.b = p_SQX->gB(sName);
    }
}

void PersonRecord::clear()
{
    m_values = {};
}

} // namespace qz::demo
