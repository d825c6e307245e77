// SPDX-License-Identifier: MIT

#include "records/cpas_QZ_odv_roles.h"

#include "util/cmod_string.h"

#include <array>

namespace qz {

QString fieldTypeLetter(FieldType type)
{
    switch (type) {
    case FieldType::Int: return QStringLiteral("I");
    case FieldType::Str: return QStringLiteral("S");
    case FieldType::Flt: return QStringLiteral("R");
    case FieldType::Dat: return QStringLiteral("D");
    case FieldType::Chk: return QStringLiteral("B");
    case FieldType::Mem: return QStringLiteral("M");
    case FieldType::Unknown: break;
    }
    return QString();
}

namespace {

struct KindEntry {
    const char *code;
    ValueClass valueClass;
};

constexpr std::array<KindEntry, 23> kKinds{{
    {"LAB", ValueClass::String},  {"EDT", ValueClass::String},  {"EDI", ValueClass::Integer},
    {"EDD", ValueClass::Date},    {"EDC", ValueClass::Double},  {"CHK", ValueClass::Boolean},
    {"CMB", ValueClass::Integer}, {"RBN", ValueClass::Integer}, {"LST", ValueClass::Integer},
    {"ADT", ValueClass::String},  {"ADI", ValueClass::Integer}, {"ADD", ValueClass::Date},
    {"ADC", ValueClass::Double},  {"AHK", ValueClass::Integer}, {"AMB", ValueClass::Integer},
    {"ABN", ValueClass::Integer}, {"AST", ValueClass::Integer}, {"MEM", ValueClass::String},
    {"AEM", ValueClass::String},  {"EDM", ValueClass::None},    {"EDJ", ValueClass::None},
    {"CMX", ValueClass::Integer}, {"CMZ", ValueClass::Integer},
}};

const KindEntry *findKind(const QString &sKind)
{
    for (const KindEntry &entry : kKinds)
        if (sKind == QLatin1String(entry.code))
            return &entry;
    return nullptr;
}

// The kind codes a bound component's name may carry, in table order: LAB, EDT,
// EDI, EDD, EDC, CHK, CMB, RBN, LST, ADT, ADI, ADD, ADC, AHK, AMB, ABN, AST,
// MEM, AEM, EDM, EDJ, CMX, CMZ.  True for one of them (upper case).
bool isKindCode(const QString &sKind)
{
    return findKind(sKind) != nullptr;
}

} // namespace

ValueClass valueClassOfKind(const QString &sKind)
{
    const KindEntry *entry = findKind(sKind);
    return entry ? entry->valueClass : ValueClass::None;
}

bool splitComponentName(const QString &sName, ComponentName &parts)
{
    const QString sTrimmed = trimBlanks(sName);
    if (!sTrimmed.startsWith(QLatin1String("QZM_"), Qt::CaseInsensitive))
        return false;
    const qsizetype iSecond = sTrimmed.indexOf(QLatin1Char('_'), 4);
    if (iSecond < 0)
        return false;
    const QString sKind = sTrimmed.mid(4, iSecond - 4).toUpper();
    if (!isKindCode(sKind))
        return false;
    parts.kind = sKind;
    parts.fieldPart = sTrimmed.mid(iSecond + 1);
    return true;
}

} // namespace qz
