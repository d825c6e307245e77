// SPDX-License-Identifier: MIT
// TQZRecord and forms: pushing record values into the bound components of a
// form or frame, pulling them back, and telling whether they differ.

#include "records/cpas_QZ_odv_record.h"

#include "records/cpas_QZ_odv_mask.h"
#include "util/cmod_date.h"
#include "util/cmod_string.h"

#include <QHash>
#include <QWidget>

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
        qz::writeMaskValue(binding, value, oContainer);
    }
}

void TQZRecord::pullFrom(QWidget *oContainer)
{
    const FieldNumbers numbers(*this);
    for (const qz::MaskBinding &binding : qz::maskBindings(oContainer)) {
        const int Nr = numbers.of(binding);
        qz::MaskValue value;
        if (Nr == 0 || !qz::readMaskValue(binding, value, oContainer))
            continue;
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
        if (!qz::readMaskValue(binding, value, oContainer))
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
