#pragma once
// SPDX-License-Identifier: MIT
// What a record field's description and name tell without any value: the six
// type codes and their letters, the roles a column plays by its name (key,
// permanent identifier, correction time and user, running number: the rule the
// form data manager uses too, controls/cprg_QZ_Controls_name_roles.h), and how
// a form component is bound to a field by its own name.

#include "controls/cprg_QZ_Controls_name_roles.h"
#include "controls/cprg_QZ_Controls_record_fields.h"

#include <QString>

namespace qz {

// FieldType and fieldTypeOf (the six type codes) come with qz::RecordFields.
// The upper-case letter I, S, R, D, B, M; empty for an unknown type.
QString fieldTypeLetter(FieldType type);

// The value a bound component carries, by its kind code.
enum class ValueClass { None, String, Integer, Double, Date, Boolean };

// LAB, EDT, ADT, MEM, AEM string; EDI, CMB, RBN, LST, ADI, AHK, AMB, ABN, AST,
// CMX, CMZ integer; EDD, ADD date; EDC, ADC double; CHK Boolean; EDM, EDJ and
// anything else none.
ValueClass valueClassOfKind(const QString &sKind);

// The parts of a component name that binding looks at.
struct ComponentName {
    QString kind;       // second "_"-part, upper-cased
    QString fieldPart;  // everything after the second "_"
};
// The parts of a trimmed name that begins with "QZM_" (any case) and has a
// known kind code; nothing for every other name.
bool splitComponentName(const QString &sName, ComponentName &parts);

} // namespace qz
