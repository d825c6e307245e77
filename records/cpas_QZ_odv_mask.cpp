// SPDX-License-Identifier: MIT

#include "records/cpas_QZ_odv_mask.h"

#include "controls/cprg_QZ_Controls_base.h"
#include "controls/cprg_QZ_Controls_check.h"
#include "controls/cprg_QZ_Controls_date.h"
#include "controls/cprg_QZ_Controls_edit.h"
#include "controls/cprg_QZ_Controls_label.h"
#include "controls/cprg_QZ_Controls_list.h"
#include "controls/input_refusal.h"
#include "platform/widgets/currency_edit.h"
#include "platform/widgets/radio_group.h"
#include "util/cmod_string.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <type_traits>
#include <vector>

namespace qz {

namespace {

// Moves values between a record's fields and the components of a form, choosing the way by the
// kind code in the component's name. The container is first walked into a flat list, from which
// bindings are made for names that split and whose kind carries a value. For each binding a table
// of kinds and component sorts yields a pair of read and write functions, and writeMaskValue and
// readMaskValue run the one they need. Reading checks the typed text before it touches the
// caller's value. Plain combo boxes also need the container, because their codes stand in a second
// combo box.
void collect(QObject *oParent, QList<QObject *> &components)
{
    for (QObject *oChild : oParent->children()) {
        components.append(oChild);
        // The control itself is already in the list; only its inner parts are left out. A parent
        // therefore comes before its children.
        if (!qobject_cast<Tqzm *>(oChild))
            collect(oChild, components);
    }
}

// The companion of a plain combo box: "qzi_cmb_" + field part, any case.
QComboBox *companionOf(const MaskBinding &b, QWidget *oContainer)
{
    if (!oContainer)
        return nullptr;
    const QString sName = QStringLiteral("qzi_cmb_") + b.fieldPart;
    // The combo itself is skipped, so one whose own name has the companion's form is not taken as
    // its own companion. The whole container is walked again at each call, so the companion may
    // come and go between calls.
    for (QObject *o : maskComponents(oContainer))
        if (auto *combo = qobject_cast<QComboBox *>(o); combo && o != b.component
                                                      && trimBlanks(o->objectName()).compare(sName, Qt::CaseInsensitive) == 0)
            return combo;
    return nullptr;
}

void writePlainCombo(QComboBox *combo, const MaskBinding &b, int iCode, QWidget *oContainer)
{
    // Set before the lookup, so the code is kept even when no item stands for it. readPlainCombo
    // hands out this property when there is no companion.
    combo->setProperty("Tag", iCode);
    int iIndex = -1;
    if (QComboBox *companion = companionOf(b, oContainer)) {
        // The position of the code in the companion is the index of the visible item: with codes
        // 10, 20, 30 in the companion, code 20 selects index 1. A code that is not found gives -1,
        // which means no selection.
        iIndex = companion->findText(QString::number(iCode), Qt::MatchExactly);
        // A companion with more entries than the visible combo could name an item that does not
        // exist; that counts as not found.
        if (iIndex >= combo->count())
            iIndex = -1;
    }
    combo->setCurrentIndex(iIndex);
    // An editable combo can hold text without a selected item, so the old text is emptied or it
    // would seem to belong to the new code.
    if (iIndex < 0 && combo->isEditable())
        combo->setEditText(QString());
}

int readPlainCombo(QComboBox *combo, const MaskBinding &b, QWidget *oContainer)
{
    QComboBox *companion = companionOf(b, oContainer);
    // Without a companion the selection cannot be turned into a code, so the code last written is
    // returned; a property that was not set reads 0.
    if (!companion)
        return combo->property("Tag").toInt();
    // A code that was not in the list leaves the combo without a selection;
    // that reads as 0, not as an item outside the companion.
    const int iIndex = combo->currentIndex();
    if (iIndex < 0 || iIndex >= companion->count())
        return 0;
    // The reverse of writePlainCombo: index 1 with companion codes 10, 20, 30 gives 20. Text that
    // is no number gives 0.
    return TextToIntDef(companion->itemText(iIndex), 0);
}

// The value a radio group of the kit gets: the integer when it is one of the
// group's codes, else 0.  Groups whose codes run 1..n behave as a range check.
int radioValue(const Tqzm_RBN_ *group, int iValue)
{
    // Codes are compared as text, so an entry has to hold its code in plain decimal form: 7
    // matches "7" but not "07".
    const QString sCode = QString::number(iValue);
    for (const QString &entry : group->QzmCodes())
        if (trimBlanks(GetField(entry, 1)) == sCode)
            return iValue;
    return 0;
}

} // namespace

bool isMemoKind(const QString &sKind)
{
    // The comparison is case-sensitive; it relies on the upper-case kind that a binding holds.
    return sKind == QLatin1String("MEM") || sKind == QLatin1String("AEM");
}

QList<QObject *> maskComponents(QWidget *oContainer)
{
    QList<QObject *> components;
    if (oContainer)
        collect(oContainer, components);
    return components;
}

bool maskBinding(QObject *oComponent, MaskBinding &binding)
{
    ComponentName parts;
    // The binding is filled only after both checks have passed, so on false the caller's binding
    // is unchanged.
    if (!oComponent || !splitComponentName(oComponent->objectName(), parts))
        return false;
    const ValueClass valueClass = valueClassOfKind(parts.kind);
    if (valueClass == ValueClass::None)
        return false;
    binding.component = oComponent;
    binding.kind = parts.kind;
    binding.fieldPart = parts.fieldPart;
    binding.valueClass = valueClass;
    return true;
}

QList<MaskBinding> maskBindings(QWidget *oContainer)
{
    QList<MaskBinding> bindings;
    for (QObject *oComponent : maskComponents(oContainer)) {
        MaskBinding binding;
        if (maskBinding(oComponent, binding))
            bindings.append(binding);
    }
    return bindings;
}

namespace {

// One sort of component a kind can be bound to: whether the component is of
// that sort, and how its value is read and written.
struct MaskAccess {
    // Decides whether read and write may be called at all: both cast without a check of their own.
    bool (*matches)(QObject *c);
    // These two are std::function and not plain pointers because the functions built by access()
    // capture the typed lambda they call.
    std::function<void(QObject *c, MaskValue &v, const MaskBinding &b, QWidget *oContainer)> read;
    std::function<void(QObject *c, const MaskValue &v, const MaskBinding &b, QWidget *oContainer)> write;
    // What is wrong with the typed text of a plain platform control; empty
    // when it can be taken (controls of the kit say it themselves).
    QString (*inputError)(QObject *c) = nullptr;
};

// The kinds of one value sort and the component sorts they take, tried in order.
struct MaskKindGroup {
    std::vector<const char *> kinds;
    // The first sort that matches wins. The kit's class stands before the platform class, so a kit
    // control that also matched the platform class would still be handled through its own methods.
    std::vector<MaskAccess> accesses;
};

// V is deduced as MaskValue for reading and as const MaskValue for writing, so one template serves
// both directions.
template <typename Fn, typename W, typename V>
void callAccess(const Fn &fn, W *w, V &v, const MaskBinding &b, QWidget *oContainer)
{
    // The choice is made at compile time, since the call with the wrong number of arguments would
    // not compile. Only the lambdas of the plain combo box take four arguments; the others get the
    // component and the value.
    if constexpr (std::is_invocable_v<Fn, W *, V &, const MaskBinding &, QWidget *>)
        fn(w, v, b, oContainer);
    else
        fn(w, v);
}

// Components of class W (but not of class Not) with read(W *, MaskValue &) and
// write(W *, const MaskValue &); combos also take the binding and the container.
template <typename W, typename Not = void, typename Read, typename Write>
MaskAccess access(Read read, Write write, QString (*inputError)(QObject *c) = nullptr)
{
    MaskAccess a;
    a.inputError = inputError;
    // Captures nothing, which is what lets it convert to the plain function pointer in MaskAccess.
    a.matches = [](QObject *c) {
        // With Not left at void there is nothing to exclude and the cast must not be compiled. The
        // code list entry passes Tqzm_RBN_ here, so that entry does not take a radio group of the
        // kit that is bound under a combo kind.
        if constexpr (!std::is_void_v<Not>) {
            if (qobject_cast<Not *>(c))
                return false;
        }
        return qobject_cast<W *>(c) != nullptr;
    };
    a.read = [read](QObject *c, MaskValue &v, const MaskBinding &b, QWidget *oContainer) {
        // The unchecked cast holds because maskAccess returns an entry only after its matches()
        // has accepted this component.
        callAccess(read, static_cast<W *>(c), v, b, oContainer);
    };
    a.write = [write](QObject *c, const MaskValue &v, const MaskBinding &b, QWidget *oContainer) {
        callAccess(write, static_cast<W *>(c), v, b, oContainer);
    };
    return a;
}

// A plain line edit of a whole-number kind: empty text reads 0, any other
// text must be a whole number.
QString wholeNumberError(QObject *c)
{
    const QString sText = static_cast<QLineEdit *>(c)->text();
    // Converting twice with different defaults shows whether the text is a number: "12" gives 12
    // both times, while "abc" gives 0 and then 1 and is refused. A single call could not tell "0"
    // from a failure.
    if (trimBlanks(sText).isEmpty() || TextToIntDef(sText, 0) == TextToIntDef(sText, 1))
        return QString();
    return noWholeNumberText();
}

QString currencyError(QObject *c)
{
    // The cast relies on this check being attached only to the CurrencyEdit entry of the table.
    return static_cast<CurrencyEdit *>(c)->hasInvalidText() ? noNumberText() : QString();
}

const std::vector<MaskKindGroup> &maskKindGroups()
{
    // Built at the first call and not changed afterwards, so the pointers to its entries that
    // maskAccess hands out stay valid. A new kind needs a group here as well as a value class, or
    // its components are not moved.
    static const std::vector<MaskKindGroup> groups = {
        {{"LAB"},
         {access<Tqzm_LAB_>([](Tqzm_LAB_ *w, MaskValue &v) { v.sValue = w->GetQzmText(); },
                            [](Tqzm_LAB_ *w, const MaskValue &v) { w->SetQzmText(v.sValue); }),
          access<QLabel>([](QLabel *w, MaskValue &v) { v.sValue = w->text(); },
                         [](QLabel *w, const MaskValue &v) { w->setText(v.sValue); })}},
        {{"EDT", "ADT"},
         {access<Tqzm_EDT_>([](Tqzm_EDT_ *w, MaskValue &v) { v.sValue = w->GetQzmText(); },
                            [](Tqzm_EDT_ *w, const MaskValue &v) { w->SetQzmText(v.sValue); }),
          access<QLineEdit>([](QLineEdit *w, MaskValue &v) { v.sValue = w->text(); },
                            [](QLineEdit *w, const MaskValue &v) { w->setText(v.sValue); })}},
        {{"EDI", "ADI"},
         {access<Tqzm_EDI_>([](Tqzm_EDI_ *w, MaskValue &v) { v.iValue = w->QzmValue(); },
                            [](Tqzm_EDI_ *w, const MaskValue &v) { w->SetQzmValue(v.iValue); }),
          access<QLineEdit>([](QLineEdit *w, MaskValue &v) { v.iValue = TextToIntDef(w->text(), 0); },
                            [](QLineEdit *w, const MaskValue &v) { w->setText(QString::number(v.iValue)); },
                            wholeNumberError)}},
        {{"EDD", "ADD"},
         {access<Tqzm_EDD_>([](Tqzm_EDD_ *w, MaskValue &v) { v.rValue = w->QzmValue(); },
                            [](Tqzm_EDD_ *w, const MaskValue &v) { w->SetQzmValue(v.rValue); })}},
        {{"EDC", "ADC"},
         {access<Tqzm_EDC_>([](Tqzm_EDC_ *w, MaskValue &v) { v.rValue = w->QzmValue(); },
                            [](Tqzm_EDC_ *w, const MaskValue &v) { w->SetQzmValue(v.rValue); }),
          access<CurrencyEdit>([](CurrencyEdit *w, MaskValue &v) { v.rValue = w->value(); },
                               [](CurrencyEdit *w, const MaskValue &v) { w->setValue(v.rValue); },
                               currencyError)}},
        {{"CHK", "AHK"},
         {access<Tqzm_CHK_>([](Tqzm_CHK_ *w, MaskValue &v) { v.iValue = w->QzmValue() ? 1 : 0; },
                            [](Tqzm_CHK_ *w, const MaskValue &v) { w->SetQzmValue(v.iValue != 0); }),
          access<QCheckBox>([](QCheckBox *w, MaskValue &v) { v.iValue = w->isChecked() ? 1 : 0; },
                            [](QCheckBox *w, const MaskValue &v) { w->setChecked(v.iValue != 0); })}},
        {{"RBN", "ABN"},
         {access<Tqzm_RBN_>([](Tqzm_RBN_ *w, MaskValue &v) { v.iValue = w->QzmValue(); },
                            [](Tqzm_RBN_ *w, const MaskValue &v) { w->SetQzmValue(radioValue(w, v.iValue)); }),
          access<RadioGroup>([](RadioGroup *w, MaskValue &v) { v.iValue = w->itemIndex() + 1; },
                             [](RadioGroup *w, const MaskValue &v) {
                                 // Values count from 1 and items from 0: in a group of three, 3
                                 // selects index 2, while 0 and 4 both give -1, no item. Reading
                                 // adds 1 again, so no selection comes back as 0.
                                 w->setItemIndex(v.iValue >= 1 && v.iValue <= w->count() ? v.iValue - 1 : -1);
                             })}},
        {{"LST", "AST"},
         {access<QListWidget>(
             [](QListWidget *w, MaskValue &v) {
                 const int iRow = w->currentRow();
                 // A row can be current without being selected, and that reads as 0. The test for
                 // iRow >= 0 has to come first, because item(-1) is a null pointer.
                 v.iValue = iRow >= 0 && w->item(iRow)->isSelected() ? iRow + 1 : 0;
             },
             [](QListWidget *w, const MaskValue &v) {
                 // Clearing first means that a value outside the list leaves nothing selected. The
                 // current row may stay where it was, but it reads as 0 because it is no longer
                 // selected.
                 w->clearSelection();
                 if (v.iValue >= 1 && v.iValue <= w->count()) {
                     w->item(v.iValue - 1)->setSelected(true);
                     // Reading asks for a row that is both current and selected, so both are set.
                     w->setCurrentRow(v.iValue - 1);
                 }
             })}},
        {{"MEM", "AEM"},
         {access<Tqzm_MEM_>([](Tqzm_MEM_ *w, MaskValue &v) { v.sValue = w->GetQzmText(); },   // CR LF already
                            [](Tqzm_MEM_ *w, const MaskValue &v) { w->SetQzmText(v.sValue); }),
          access<QPlainTextEdit>([](QPlainTextEdit *w, MaskValue &v) { v.sValue = withCrLf(w->toPlainText()); },
                                 [](QPlainTextEdit *w, const MaskValue &v) { w->setPlainText(v.sValue); }),
          access<QTextEdit>([](QTextEdit *w, MaskValue &v) { v.sValue = withCrLf(w->toPlainText()); },
                            [](QTextEdit *w, const MaskValue &v) { w->setPlainText(v.sValue); })}},
        {{"CMB", "AMB", "CMX", "CMZ"},
         {access<CodeListControl, Tqzm_RBN_>([](CodeListControl *w, MaskValue &v) { v.iValue = w->QzmValue(); },
                                             [](CodeListControl *w, const MaskValue &v) { w->SetQzmValue(v.iValue); }),
          access<QComboBox>(
              [](QComboBox *w, MaskValue &v, const MaskBinding &b, QWidget *oContainer) {
                  v.iValue = readPlainCombo(w, b, oContainer);
              },
              [](QComboBox *w, const MaskValue &v, const MaskBinding &b, QWidget *oContainer) {
                  writePlainCombo(w, b, v.iValue, oContainer);
              })}},
    };
    return groups;
}

// The way the bound component's value is moved; nullptr when its kind takes
// no component of its sort.
const MaskAccess *maskAccess(const MaskBinding &b, QObject *c)
{
    for (const MaskKindGroup &group : maskKindGroups()) {
        // A kind belongs to one group only, so the search ends with the first group that names it.
        if (std::none_of(group.kinds.begin(), group.kinds.end(),
                         [&](const char *kind) { return b.kind == QLatin1String(kind); }))
            continue;
        for (const MaskAccess &a : group.accesses)
            if (a.matches(c))
                return &a;
        // The kind is known but the component is of another sort, such as a date kind on a plain
        // line edit; it is left alone.
        return nullptr;
    }
    return nullptr;
}

} // namespace

bool writeMaskValue(const MaskBinding &b, const MaskValue &v, QWidget *oContainer)
{
    // Null when the component has been destroyed since the binding was made; the value is then not
    // moved, as with an unsuitable component.
    QObject *c = b.component.data();
    const MaskAccess *a = c ? maskAccess(b, c) : nullptr;
    if (!a)
        return false;
    a->write(c, v, b, oContainer);
    return true;
}

MaskRead readMaskValue(const MaskBinding &b, MaskValue &v, QWidget *oContainer, QString *psInputError)
{
    QObject *c = b.component.data();
    const MaskAccess *a = c ? maskAccess(b, c) : nullptr;
    if (!a)
        return MaskRead::NotMoved;
    // Every control of the kit answers for its own text, whatever its kind.
    QString sError;
    // A kit control is asked even when the table entry has no check of its own. The entry's check
    // runs only for plain controls, so the two do not mix.
    if (const auto *control = qobject_cast<const Tqzm *>(c))
        sError = control->QzmInputError();
    else if (a->inputError)
        sError = a->inputError(c);
    // Returning before the read keeps the caller's value from being replaced by the 0 that
    // unreadable text would convert to.
    if (!sError.isEmpty()) {
        if (psInputError)
            *psInputError = sError;
        return MaskRead::InputError;
    }
    // Only the member of v that belongs to the kind is set; the others keep what the caller had in
    // them.
    a->read(c, v, b, oContainer);
    return MaskRead::Value;
}

} // namespace qz
