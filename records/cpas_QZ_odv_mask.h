#pragma once
// SPDX-License-Identifier: MIT
// Reading and writing the value of one bound form component, for the record's
// PushIntoMask, PullFromMask and ChangeInMask.  A component is either a
// control of the kit of the kind its name names (Tqzm_EDT_ for EDT and ADT,
// ...) or a plain platform control of the matching sort:
//
//   LAB           QLabel text
//   EDT, ADT      QLineEdit text
//   EDI, ADI      QLineEdit text as a whole number
//   EDC, ADC      qz::CurrencyEdit value
//   CHK, AHK      QCheckBox checked
//   RBN, ABN      qz::RadioGroup, item index = value - 1
//   LST, AST      QListWidget, item value - 1 selected and current
//   MEM, AEM      QPlainTextEdit / QTextEdit plain text
//   CMB, AMB,     QComboBox: the code is kept in the dynamic property "Tag"; the
//   CMX, CMZ      companion "qzi_cmb_" + field part holds the codes as decimal
//                 text in the order of the visible items
//
// Memo values (MEM, AEM) have CR LF line breaks, the form stored records carry:
// the kit's memo gives its text so, and the text of a plain platform memo,
// which holds its lines apart by "\n", is read with CR LF.
//
// Anything else (a date kind with a platform control, a control of another
// kind than its name says) is not moved.
//
// A component holding typed text that cannot be taken hands out no value:
// a control of the kit whose QzmInputError is not empty, a plain line edit
// of a whole-number kind whose text is no whole number ("3,5", "abc"; an
// empty one reads 0), a plain currency editor holding text that is no number.

#include "records/cpas_QZ_odv_roles.h"
#include "util/cmod_date.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace qz {

// One value of a component, by its value class: integers and Booleans (1/0)
// in iValue, strings in sValue, doubles and dates in rValue.
struct MaskValue {
    int iValue = 0;
    QString sValue;
    double rValue = 0;
};

// A component bound to a record field.
struct MaskBinding {
    QPointer<QObject> component;  // cleared if writing another component removed it
    QString kind;        // kind code, upper case
    QString fieldPart;   // the name after its second "_"
    ValueClass valueClass = ValueClass::None;
};

// MEM and AEM.
bool isMemoKind(const QString &sKind);

// The components of a form or frame in component order: every descendant,
// depth first, without looking inside the kit's controls (their editors are
// parts of the control, not components of the form).
QList<QObject *> maskComponents(QWidget *oContainer);

// The name parts and value class of a component whose name binds it, when
// the kind carries a value; false otherwise.
bool maskBinding(QObject *oComponent, MaskBinding &binding);

// The bound components of a form or frame in component order.  Taken before
// any value is written: writing into a platform control can create and remove
// its internal children.
QList<MaskBinding> maskBindings(QWidget *oContainer);

// Writes the value into the component; false when the component is not of a
// sort the kind can take (nothing is written then).
bool writeMaskValue(const MaskBinding &binding, const MaskValue &value, QWidget *oContainer);
enum class MaskRead {
    Value,       // the value was read
    NotMoved,    // the component is not of a sort the kind can take
    InputError,  // it holds typed text that cannot be taken
};
// Reads the component's value.  On InputError the value is left as it was
// and *psInputError (when given) says in German what is wrong, as the field
// itself says it ("Keine gültige Zahl").
MaskRead readMaskValue(const MaskBinding &binding, MaskValue &value, QWidget *oContainer,
                       QString *psInputError = nullptr);

} // namespace qz
