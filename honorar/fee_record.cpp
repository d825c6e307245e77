// SPDX-License-Identifier: MIT

#include "honorar/fee_record.h"

#include "database/cprg_QZ_SQX_component.h"

namespace qz::honorar {
namespace {

struct FieldDescription {
    QString name;
    QString type;
    QString size;
};

// Index 0 is unused: fields are numbered from 1.
const std::array<FieldDescription, FeeRecord::FieldCount + 1> &fields()
{
    static const std::array<FieldDescription, FeeRecord::FieldCount + 1> table = [] {
        std::array<FieldDescription, FeeRecord::FieldCount + 1> f;
        const auto set = [&f](int nr, const char *name, const char *type, const char *size) {
            f[std::size_t(nr)] = {QString::fromLatin1(name), QString::fromLatin1(type), QString::fromLatin1(size)};
        };
        set(FeeRecord::Id, "HON_ID", "INT", "0");
        set(FeeRecord::IdPerm, "HON_ID_PERM", "STR", "38");
        set(FeeRecord::Buero, "HON_Buero", "STR", "80");
        set(FeeRecord::Auftraggeber, "HON_Auftraggeber", "STR", "80");
        set(FeeRecord::Verbraucher, "HON_Verbraucher", "CHK", "0");
        set(FeeRecord::Projekt, "HON_Projekt", "STR", "120");
        set(FeeRecord::Leistungsbild, "HON_Leistungsbild", "INT", "0");
        set(FeeRecord::Zone, "HON_Zone", "INT", "0");
        set(FeeRecord::Punkte, "HON_Punkte", "STR", "60");
        set(FeeRecord::aK, "HON_aK", "FLT", "0");
        set(FeeRecord::Satz, "HON_Satz", "INT", "0");
        for (int i = 0; i < FeeRecord::kPhaseRows; ++i) {
            const QByteArray name = "HON_LPH" + QByteArray::number(i + 1);
            set(FeeRecord::Phase1 + i, name.constData(), "CHK", "0");
            set(FeeRecord::Percent1 + i, (name + 'P').constData(), "FLT", "0");
        }
        set(FeeRecord::Umbau, "HON_Umbau", "CHK", "0");
        set(FeeRecord::UmbauProzent, "HON_UmbauP", "FLT", "0");
        set(FeeRecord::Nebenkosten, "HON_Nebenkosten", "FLT", "0");
        set(FeeRecord::USt, "HON_USt", "FLT", "0");
        set(FeeRecord::Netto, "HON_Netto", "FLT", "0");
        set(FeeRecord::Brutto, "HON_Brutto", "FLT", "0");
        set(FeeRecord::Standkorr, "HON_Standkorr", "DAT", "0");
        set(FeeRecord::KrzKorr, "HON_KrzKorr", "STR", "20");
        return f;
    }();
    return table;
}

bool valid(int Nr)
{
    return Nr >= 1 && Nr <= FeeRecord::FieldCount;
}

} // namespace

QString FeeRecord::tableDescription()
{
    // The compact form: S<n> text, I whole number, B yes/no, R real, D date.
    QString s = QStringLiteral("T=") + tableName() + QStringLiteral(";IN=HON_ID");
    for (int nr = IdPerm; nr <= FieldCount; ++nr) {
        const FieldDescription &f = fields()[std::size_t(nr)];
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
        s += QLatin1Char(';') + code + QLatin1Char('=') + f.name;
    }
    return s + QStringLiteral(";P=HON_ID");
}

QString FeeRecord::ClassGetNamByNr(int Nr) const
{
    return valid(Nr) ? fields()[std::size_t(Nr)].name : QString();
}

QString FeeRecord::ClassGetTypByNr(int Nr) const
{
    return valid(Nr) ? fields()[std::size_t(Nr)].type : QString();
}

QString FeeRecord::ClassGetSizByNr(int Nr) const
{
    return valid(Nr) ? fields()[std::size_t(Nr)].size : QString();
}

FeeRecord::Value *FeeRecord::value(int Nr)
{
    return valid(Nr) ? &m_values[std::size_t(Nr)] : nullptr;
}

const FeeRecord::Value *FeeRecord::value(int Nr) const
{
    return valid(Nr) ? &m_values[std::size_t(Nr)] : nullptr;
}

int FeeRecord::GetInt(int Nr) const
{
    const Value *v = value(Nr);
    return v ? v->i : 0;
}

TDateTime FeeRecord::GetDate(int Nr) const
{
    const Value *v = value(Nr);
    return v ? v->d : 0;
}

double FeeRecord::GetDouble(int Nr) const
{
    const Value *v = value(Nr);
    return v ? v->r : 0;
}

QString FeeRecord::GetString(int Nr) const
{
    const Value *v = value(Nr);
    return v ? v->s : QString();
}

bool FeeRecord::GetBool(int Nr) const
{
    const Value *v = value(Nr);
    return v && v->b;
}

void FeeRecord::SetInt(int Nr, int Value)
{
    if (auto *v = value(Nr))
        v->i = Value;
}

void FeeRecord::SetDate(int Nr, TDateTime Value)
{
    if (auto *v = value(Nr))
        v->d = Value;
}

void FeeRecord::SetDouble(int Nr, double Value)
{
    if (auto *v = value(Nr))
        v->r = Value;
}

void FeeRecord::SetString(int Nr, const QString &Value)
{
    if (auto *v = value(Nr))
        v->s = Value;
}

void FeeRecord::SetBool(int Nr, bool Value)
{
    if (auto *v = value(Nr))
        v->b = Value;
}

void FeeRecord::FillFromDbRecord(TSQX *p_SQX)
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

void FeeRecord::clear()
{
    m_values = {};
}

} // namespace qz::honorar
