// SPDX-License-Identifier: MIT
// TQZRecord and forms: pushing record values into the bound components of a
// form or frame, pulling them back, and telling whether they differ.

#include "records/cpas_QZ_odv_record.h"

#include "records/cpas_QZ_odv_mask.h"
#include "util/cmod_date.h"
#include "util/cmod_string.h"

#include <QHash>
#include <QWidget>

#include <algorithm>

namespace {

// The record's field numbers by name, built once per push, pull or comparison
// instead of a search through every field for every component.  Names match as
// in ClassGetVarIndex: trimmed, any case, the first of equal names.
class FieldNumbers {
public:
    explicit FieldNumbers(const TQZRecord &oRecord)
    {
        const int iCount = oRecord.ClassGetVarCount();
        QStringList names, keys;
        names.reserve(iCount);
        keys.reserve(iCount);
        m_folded.reserve(iCount);
        for (int Nr = 1; Nr <= iCount; ++Nr) {
            names.append(qz::trimBlanks(oRecord.ClassGetNamByNr(Nr)));
            keys.append(names.last().toCaseFolded());
            if (!names.last().isEmpty() && !m_folded.contains(keys.last()))
                m_folded.insert(keys.last(), Nr);   // the first of equal names stays
        }
        // A name as it is written answers without folding, unless an earlier
        // field has it in another case.
        m_exact.reserve(iCount);
        for (int Nr = 1; Nr <= iCount; ++Nr) {
            if (!names[Nr - 1].isEmpty() && m_folded.value(keys[Nr - 1]) == Nr && !m_exact.contains(names[Nr - 1]))
                m_exact.insert(names[Nr - 1], Nr);
        }
    }

    // The field number of a bound component, 0 when it is not bound to this
    // record or has gone away.
    int of(const qz::MaskBinding &binding) const
    {
        if (!binding.component)
            return 0;
        const QString sWanted = qz::trimBlanks(binding.fieldPart);
        if (sWanted.isEmpty())
            return 0;
        if (const auto it = m_exact.constFind(sWanted); it != m_exact.constEnd())
            return it.value();
        return m_folded.value(sWanted.toCaseFolded(), 0);
    }

private:
    QHash<QString, int> m_exact;
    QHash<QString, int> m_folded;
};

// The record's text as the component would give it back: a memo turns every
// line break into CR LF, so a record text that differs only in its breaks is
// no change and is kept as it is.
QString asComponentText(const qz::MaskBinding &binding, const QString &sText)
{
    return qz::isMemoKind(binding.kind) ? qz::withCrLf(sText) : sText;
}

} // namespace

void TQZRecord::pushInto(QWidget *oContainer)
{
    const FieldNumbers numbers(*this);
    for (const qz::MaskBinding &binding : qz::maskBindings(oContainer)) {
        const int Nr = numbers.of(binding);
        if (Nr == 0)
            continue;
        qz::MaskValue value;
        switch (binding.valueClass) {
        case qz::ValueClass::String: value.sValue = GetString(Nr); break;
        case qz::ValueClass::Integer: value.iValue = GetInt(Nr); break;
        case qz::ValueClass::Double: value.rValue = GetDouble(Nr); break;
        case qz::ValueClass::Date: value.rValue = GetDate(Nr); break;
        case qz::ValueClass::Boolean: value.iValue = GetBool(Nr) ? 1 : 0; break;
        case qz::ValueClass::None: continue;
        }
        if (qz::writeMaskValue(binding, value, oContainer))
            forgetRefusedInput(Nr);
    }
}

void TQZRecord::forgetRefusedInput(int Nr)
{
    m_lRefusedInputs.removeIf([Nr](const qz::RefusedInput &refused) { return refused.iField == Nr; });
}

void TQZRecord::pullFrom(QWidget *oContainer)
{
    const FieldNumbers numbers(*this);
    // Every component is read before any field is written: a field one of
    // whose controls holds text that cannot be taken keeps its value, even
    // where another control of the same field could be read.
    struct Pulled {
        qz::MaskBinding binding;
        int Nr;
        qz::MaskValue value;
    };
    QList<Pulled> pulled;
    QList<qz::RefusedInput> refused;
    const auto isRefused = [&refused](int Nr) {
        return std::any_of(refused.cbegin(), refused.cend(), [Nr](const qz::RefusedInput &r) { return r.iField == Nr; });
    };
    for (const qz::MaskBinding &binding : qz::maskBindings(oContainer)) {
        const int Nr = numbers.of(binding);
        if (Nr == 0)
            continue;
        qz::MaskValue value;
        QString sError;
        switch (qz::readMaskValue(binding, value, oContainer, &sError)) {
        case qz::MaskRead::NotMoved:
            break;
        case qz::MaskRead::InputError:
            if (!isRefused(Nr))
                refused.append({Nr, qz::inputFieldName(binding.component, GetVarName(Nr)), sError, binding.component});
            break;
        case qz::MaskRead::Value:
            pulled.append({binding, Nr, value});
            break;
        }
    }
    // What this pull saw of a field replaces what an earlier one remembered.
    for (const Pulled &p : std::as_const(pulled))
        forgetRefusedInput(p.Nr);
    for (const qz::RefusedInput &r : std::as_const(refused))
        forgetRefusedInput(r.iField);
    m_lRefusedInputs.append(refused);

    for (const Pulled &p : std::as_const(pulled)) {
        if (isRefused(p.Nr))
            continue;
        const qz::MaskBinding &binding = p.binding;
        const int Nr = p.Nr;
        const qz::MaskValue &value = p.value;
        switch (binding.valueClass) {
        case qz::ValueClass::String:
            if (value.sValue != asComponentText(binding, GetString(Nr)))
                SetString(Nr, value.sValue);
            break;
        case qz::ValueClass::Integer: SetInt(Nr, value.iValue); break;
        case qz::ValueClass::Double: SetDouble(Nr, value.rValue); break;
        case qz::ValueClass::Date: SetDate(Nr, value.rValue); break;
        case qz::ValueClass::Boolean: SetBool(Nr, value.iValue != 0); break;
        case qz::ValueClass::None: break;
        }
    }
}

bool TQZRecord::changeIn(QWidget *oContainer, int iOnlyField) const
{
    const QString sOnlyName = iOnlyField > 0 ? GetVarName(iOnlyField) : QString();
    const FieldNumbers numbers(*this);
    for (const qz::MaskBinding &binding : qz::maskBindings(oContainer)) {
        const int Nr = numbers.of(binding);
        if (Nr == 0)
            continue;
        if (iOnlyField > 0 && binding.fieldPart.compare(sOnlyName, Qt::CaseInsensitive) != 0)
            continue;
        qz::MaskValue value;
        const qz::MaskRead read = qz::readMaskValue(binding, value, oContainer);
        if (read == qz::MaskRead::InputError)
            return true;   // what it holds is no value, so not the record's
        if (read == qz::MaskRead::NotMoved)
            continue;
        bool bDiffers = false;
        switch (binding.valueClass) {
        case qz::ValueClass::String: bDiffers = value.sValue != asComponentText(binding, GetString(Nr)); break;
        case qz::ValueClass::Integer: bDiffers = value.iValue != GetInt(Nr); break;
        case qz::ValueClass::Double: bDiffers = value.rValue != GetDouble(Nr); break;
        case qz::ValueClass::Date:
            // Controls keep whole seconds: compare what both would store.
            bDiffers = DateTimeToTimestamp(value.rValue) != DateTimeToTimestamp(GetDate(Nr));
            break;
        case qz::ValueClass::Boolean: bDiffers = (value.iValue != 0) != GetBool(Nr); break;
        case qz::ValueClass::None: break;
        }
        if (bDiffers)
            return true;
    }
    return false;
}

void TQZRecord::PushIntoMask(QWidget *Form) { pushInto(Form); }
void TQZRecord::PushIntoFrame(QWidget *p_oFrame) { pushInto(p_oFrame); }
void TQZRecord::PullFromMask(QWidget *Form) { pullFrom(Form); }
void TQZRecord::PullFromFrame(QWidget *p_oFrame) { pullFrom(p_oFrame); }
bool TQZRecord::ChangeInMask(QWidget *Form) const { return changeIn(Form, 0); }
bool TQZRecord::ChangeInFrame(QWidget *p_oFrame) const { return changeIn(p_oFrame, 0); }

bool TQZRecord::ChangeInMaskField(QWidget *Form, int Index) const
{
    return Index >= 1 && changeIn(Form, Index);
}

bool TQZRecord::ChangeInFrameField(QWidget *p_oFrame, int Index) const
{
    return Index >= 1 && changeIn(p_oFrame, Index);
}
