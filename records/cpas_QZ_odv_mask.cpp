#include "records/cpas_QZ_odv_mask.h"

#include "controls/cprg_QZ_Controls_base.h"
#include "controls/cprg_QZ_Controls_check.h"
#include "controls/cprg_QZ_Controls_date.h"
#include "controls/cprg_QZ_Controls_edit.h"
#include "controls/cprg_QZ_Controls_label.h"
#include "controls/cprg_QZ_Controls_list.h"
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

namespace qz {

namespace {

void collect(QObject *oParent, QList<QObject *> &components)
{
    for (QObject *oChild : oParent->children()) {
        components.append(oChild);
        if (!qobject_cast<Tqzm *>(oChild))
            collect(oChild, components);
    }
}

bool isKind(const MaskBinding &b, std::initializer_list<const char *> kinds)
{
    for (const char *kind : kinds)
        if (b.kind == QLatin1String(kind))
            return true;
    return false;
}

// The companion of a plain combo box: "qzi_cmb_" + field part, any case.
QComboBox *companionOf(const MaskBinding &b, QWidget *oContainer)
{
    if (!oContainer)
        return nullptr;
    const QString sName = QStringLiteral("qzi_cmb_") + b.fieldPart;
    for (QObject *o : maskComponents(oContainer))
        if (auto *combo = qobject_cast<QComboBox *>(o); combo && o != b.component
                                                      && trimBlanks(o->objectName()).compare(sName, Qt::CaseInsensitive) == 0)
            return combo;
    return nullptr;
}

void writePlainCombo(QComboBox *combo, const MaskBinding &b, int iCode, QWidget *oContainer)
{
    combo->setProperty("Tag", iCode);
    int iIndex = -1;
    if (QComboBox *companion = companionOf(b, oContainer)) {
        iIndex = companion->findText(QString::number(iCode), Qt::MatchExactly);
        if (iIndex >= combo->count())
            iIndex = -1;
    }
    combo->setCurrentIndex(iIndex);
    if (iIndex < 0 && combo->isEditable())
        combo->setEditText(QString());
}

int readPlainCombo(QComboBox *combo, const MaskBinding &b, QWidget *oContainer)
{
    QComboBox *companion = companionOf(b, oContainer);
    if (!companion)
        return combo->property("Tag").toInt();
    // A code that was not in the list leaves the combo without a selection;
    // that reads as 0, not as an item outside the companion.
    const int iIndex = combo->currentIndex();
    if (iIndex < 0 || iIndex >= companion->count())
        return 0;
    return TextToIntDef(companion->itemText(iIndex), 0);
}

// The value a radio group of the kit gets: the integer when it is one of the
// group's codes, else 0.  Groups whose codes run 1..n behave as a range check.
int radioValue(const Tqzm_RBN_ *group, int iValue)
{
    const QString sCode = QString::number(iValue);
    for (const QString &entry : group->QzmCodes())
        if (trimBlanks(GetField(entry, 1)) == sCode)
            return iValue;
    return 0;
}

} // namespace

bool isMemoKind(const QString &sKind)
{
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

bool writeMaskValue(const MaskBinding &b, const MaskValue &v, QWidget *oContainer)
{
    QObject *c = b.component.data();
    if (!c)
        return false;
    if (isKind(b, {"LAB"})) {
        if (auto *lab = qobject_cast<Tqzm_LAB_ *>(c)) {
            lab->SetQzmText(v.sValue);
            return true;
        }
        if (auto *label = qobject_cast<QLabel *>(c)) {
            label->setText(v.sValue);
            return true;
        }
        return false;
    }
    if (isKind(b, {"EDT", "ADT"})) {
        if (auto *edt = qobject_cast<Tqzm_EDT_ *>(c)) {
            edt->SetQzmText(v.sValue);
            return true;
        }
        if (auto *edit = qobject_cast<QLineEdit *>(c)) {
            edit->setText(v.sValue);
            return true;
        }
        return false;
    }
    if (isKind(b, {"EDI", "ADI"})) {
        if (auto *edi = qobject_cast<Tqzm_EDI_ *>(c)) {
            edi->SetQzmValue(v.iValue);
            return true;
        }
        if (auto *edit = qobject_cast<QLineEdit *>(c)) {
            edit->setText(QString::number(v.iValue));
            return true;
        }
        return false;
    }
    if (isKind(b, {"EDD", "ADD"})) {
        if (auto *edd = qobject_cast<Tqzm_EDD_ *>(c)) {
            edd->SetQzmValue(v.rValue);
            return true;
        }
        return false;
    }
    if (isKind(b, {"EDC", "ADC"})) {
        if (auto *edc = qobject_cast<Tqzm_EDC_ *>(c)) {
            edc->SetQzmValue(v.rValue);
            return true;
        }
        if (auto *currency = qobject_cast<CurrencyEdit *>(c)) {
            currency->setValue(v.rValue);
            return true;
        }
        return false;
    }
    if (isKind(b, {"CHK", "AHK"})) {
        if (auto *chk = qobject_cast<Tqzm_CHK_ *>(c)) {
            chk->SetQzmValue(v.iValue != 0);
            return true;
        }
        if (auto *box = qobject_cast<QCheckBox *>(c)) {
            box->setChecked(v.iValue != 0);
            return true;
        }
        return false;
    }
    if (isKind(b, {"RBN", "ABN"})) {
        if (auto *rbn = qobject_cast<Tqzm_RBN_ *>(c)) {
            rbn->SetQzmValue(radioValue(rbn, v.iValue));
            return true;
        }
        if (auto *group = qobject_cast<RadioGroup *>(c)) {
            group->setItemIndex(v.iValue >= 1 && v.iValue <= group->count() ? v.iValue - 1 : -1);
            return true;
        }
        return false;
    }
    if (isKind(b, {"LST", "AST"})) {
        if (auto *list = qobject_cast<QListWidget *>(c)) {
            list->clearSelection();
            if (v.iValue >= 1 && v.iValue <= list->count()) {
                list->item(v.iValue - 1)->setSelected(true);
                list->setCurrentRow(v.iValue - 1);
            }
            return true;
        }
        return false;
    }
    if (isKind(b, {"MEM", "AEM"})) {
        if (auto *mem = qobject_cast<Tqzm_MEM_ *>(c)) {
            mem->SetQzmText(v.sValue);
            return true;
        }
        if (auto *plain = qobject_cast<QPlainTextEdit *>(c)) {
            plain->setPlainText(v.sValue);
            return true;
        }
        if (auto *rich = qobject_cast<QTextEdit *>(c)) {
            rich->setPlainText(v.sValue);
            return true;
        }
        return false;
    }
    if (isKind(b, {"CMB", "AMB", "CMX", "CMZ"})) {
        if (auto *list = qobject_cast<CodeListControl *>(c); list && !qobject_cast<Tqzm_RBN_ *>(c)) {
            list->SetQzmValue(v.iValue);
            return true;
        }
        if (auto *combo = qobject_cast<QComboBox *>(c)) {
            writePlainCombo(combo, b, v.iValue, oContainer);
            return true;
        }
        return false;
    }
    return false;
}

bool readMaskValue(const MaskBinding &b, MaskValue &v, QWidget *oContainer)
{
    QObject *c = b.component.data();
    if (!c)
        return false;
    if (isKind(b, {"LAB"})) {
        if (auto *lab = qobject_cast<Tqzm_LAB_ *>(c)) {
            v.sValue = lab->GetQzmText();
            return true;
        }
        if (auto *label = qobject_cast<QLabel *>(c)) {
            v.sValue = label->text();
            return true;
        }
        return false;
    }
    if (isKind(b, {"EDT", "ADT"})) {
        if (auto *edt = qobject_cast<Tqzm_EDT_ *>(c)) {
            v.sValue = edt->GetQzmText();
            return true;
        }
        if (auto *edit = qobject_cast<QLineEdit *>(c)) {
            v.sValue = edit->text();
            return true;
        }
        return false;
    }
    if (isKind(b, {"EDI", "ADI"})) {
        if (auto *edi = qobject_cast<Tqzm_EDI_ *>(c)) {
            v.iValue = edi->QzmValue();
            return true;
        }
        if (auto *edit = qobject_cast<QLineEdit *>(c)) {
            v.iValue = TextToIntDef(edit->text(), 0);
            return true;
        }
        return false;
    }
    if (isKind(b, {"EDD", "ADD"})) {
        if (auto *edd = qobject_cast<Tqzm_EDD_ *>(c)) {
            v.rValue = edd->QzmValue();
            return true;
        }
        return false;
    }
    if (isKind(b, {"EDC", "ADC"})) {
        if (auto *edc = qobject_cast<Tqzm_EDC_ *>(c)) {
            v.rValue = edc->QzmValue();
            return true;
        }
        if (auto *currency = qobject_cast<CurrencyEdit *>(c)) {
            v.rValue = currency->value();
            return true;
        }
        return false;
    }
    if (isKind(b, {"CHK", "AHK"})) {
        if (auto *chk = qobject_cast<Tqzm_CHK_ *>(c)) {
            v.iValue = chk->QzmValue() ? 1 : 0;
            return true;
        }
        if (auto *box = qobject_cast<QCheckBox *>(c)) {
            v.iValue = box->isChecked() ? 1 : 0;
            return true;
        }
        return false;
    }
    if (isKind(b, {"RBN", "ABN"})) {
        if (auto *rbn = qobject_cast<Tqzm_RBN_ *>(c)) {
            v.iValue = rbn->QzmValue();
            return true;
        }
        if (auto *group = qobject_cast<RadioGroup *>(c)) {
            v.iValue = group->itemIndex() + 1;
            return true;
        }
        return false;
    }
    if (isKind(b, {"LST", "AST"})) {
        if (auto *list = qobject_cast<QListWidget *>(c)) {
            const int iRow = list->currentRow();
            v.iValue = iRow >= 0 && list->item(iRow)->isSelected() ? iRow + 1 : 0;
            return true;
        }
        return false;
    }
    if (isKind(b, {"MEM", "AEM"})) {
        if (auto *mem = qobject_cast<Tqzm_MEM_ *>(c)) {
            v.sValue = mem->GetQzmText();   // CR LF already
            return true;
        }
        if (auto *plain = qobject_cast<QPlainTextEdit *>(c)) {
            v.sValue = withCrLf(plain->toPlainText());
            return true;
        }
        if (auto *rich = qobject_cast<QTextEdit *>(c)) {
            v.sValue = withCrLf(rich->toPlainText());
            return true;
        }
        return false;
    }
    if (isKind(b, {"CMB", "AMB", "CMX", "CMZ"})) {
        if (auto *list = qobject_cast<CodeListControl *>(c); list && !qobject_cast<Tqzm_RBN_ *>(c)) {
            v.iValue = list->QzmValue();
            return true;
        }
        if (auto *combo = qobject_cast<QComboBox *>(c)) {
            v.iValue = readPlainCombo(combo, b, oContainer);
            return true;
        }
        return false;
    }
    return false;
}

} // namespace qz
