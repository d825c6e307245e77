// SPDX-License-Identifier: MIT

#include "controls/cprg_QZ_Controls_list.h"

#include "platform/widgets/combo_box.h"
#include "platform/widgets/radio_group.h"
#include "util/cmod_string.h"

#include <QPalette>

namespace qz {

// ---- common part of the list kinds ----

CodeListControl::CodeListControl(QWidget *parent) : Tqzm(parent)
{
    setQzmTypeCode(1);
}

int CodeListControl::QzmAddToList(const QString &sCode, const QString &sText)
{
    m_codes.add(sCode, sText);
    addShownItem(sText);
    return shownCount() - 1;
}

void CodeListControl::QzmClearList()
{
    m_codes.clear();
    setShownItems({});
}

void CodeListControl::QzmFillCodes(const QStringList &lEntries)
{
    m_codes.assign(lEntries);
    rebuildItems();
}

int CodeListControl::QzmValue() const
{
    return TextToIntDef(m_codes.code(shownIndex()), 0);
}

int CodeListControl::indexOfValue(int iValue) const
{
    return m_codes.indexOfCode(QString::number(iValue), true);
}

int CodeListControl::itemOrNone(int iIndex) const
{
    return iIndex >= 0 && iIndex < shownCount() ? iIndex : -1;
}

bool CodeListControl::takeReferenceText(const QString &Value)
{
    const bool bFirstAtRunTime = !isDesigning() && isFirstTime();
    if (!QzmTakeReference())
        return false;
    if (bFirstAtRunTime)
        rebuildItems();
    m_sValueOrg = Value;
    return bFirstAtRunTime;
}

bool CodeListControl::GetQzmIsPlausiZwang() const
{
    return !GetQzmZwang() || QzmValue() > 0;
}

QString CodeListControl::QzmValueSQL(const qz::SqlDialect &d) const
{
    return d.integerLiteral(QzmValue());
}

bool CodeListControl::QzmReferenceValue(const qz::SqlDialect &d, qz::LoadedValue &value) const
{
    const int iOrg = TextToIntDef(m_codes.code(m_iValueOrgIndex), 0);
    value = {d.integerLiteral(iOrg), qz::FieldType::Int, iOrg == 0};
    return true;
}

QString CodeListControl::QzmShownValueOf(TSQX &oSQX, const QString &sColumn, qz::FieldType type) const
{
    const QString sCode = Tqzm::QzmShownValueOf(oSQX, sColumn, type);
    const int iIndex = indexOfValue(TextToIntDef(sCode, 0));
    const QString sText = iIndex >= 0 ? m_codes.text(iIndex).trimmed() : QString();
    return sText.isEmpty() ? sCode : sText;
}

void CodeListControl::SetQzmEditMode(bool Value)
{
    Tqzm::SetQzmEditMode(Value);
    QzmApplyReadOnly();
    SetEnableButtons(Value);
    UpdateQzmColor();
}

void CodeListControl::EditChange(QObject *Sender)
{
    Q_UNUSED(Sender);
    QzmEditModeEvent(&Tqzm::OnChange);
}

void CodeListControl::Loaded()
{
    rebuildItems();
    const int iEntry = m_iQzmCodeIndex - 1;
    selectShown(iEntry >= 0 && iEntry < m_codes.count() ? iEntry : -1);
    QzmExecute_ValToOrg();
}

void paintComboColor(QWidget *combo, TColor color)
{
    paintEditorColor(combo, color);
    if (!combo)
        return;
    QPalette palette = combo->palette();
    const QColor qcolor = toQColor(color);
    // The shown entry of a drop-down list is drawn on the button colour.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Button, qcolor);
        palette.setColor(group, QPalette::ButtonText,
                         group == QPalette::Disabled ? readableDisabledTextColor(qcolor) : readableTextColor(qcolor));
    }
    combo->setPalette(palette);
}

// ---- ComboCodeListControl ----

ComboCodeListControl::ComboCodeListControl(QWidget *parent) : CodeListControl(parent) {}

qz::ComboBox *ComboCodeListControl::ComboBox() const
{
    return qobject_cast<qz::ComboBox *>(m_Edit.data());
}

qz::ComboBox *ComboCodeListControl::createComboEditor(QWidget *Owner, bool bDropDownList)
{
    auto *combo = new qz::ComboBox(bDropDownList ? DropDownList : DropDown, Owner);
    combo->setDropDownCount(20);
    connect(combo, &qz::ComboBox::clicked, this, [this, combo] { EditClick(combo); });
    connect(combo, &qz::ComboBox::changed, this, [this, combo] { EditChange(combo); });
    m_Edit = combo;
    return combo;
}

QString ComboCodeListControl::GetQzmText() const
{
    return m_codes.code(shownIndex());
}

bool ComboCodeListControl::GetQzmModified() const
{
    const qz::ComboBox *combo = ComboBox();
    const QString sText = combo ? combo->text() : QString();
    return shownIndex() != m_iValueOrgIndex || sText.trimmed() != m_sValueOrg.trimmed();
}

void ComboCodeListControl::setShownItems(const QStringList &lItems)
{
    if (qz::ComboBox *combo = ComboBox())
        combo->setItems(lItems);
}

void ComboCodeListControl::addShownItem(const QString &sItem)
{
    if (qz::ComboBox *combo = ComboBox())
        combo->addItem(sItem);
}

int ComboCodeListControl::shownIndex() const
{
    const qz::ComboBox *combo = ComboBox();
    return combo ? combo->itemIndex() : -1;
}

int ComboCodeListControl::shownCount() const
{
    const qz::ComboBox *combo = ComboBox();
    return combo ? combo->count() : 0;
}

void ComboCodeListControl::selectShown(int iIndex)
{
    if (qz::ComboBox *combo = ComboBox())
        combo->setItemIndex(iIndex);
}

bool ComboCodeListControl::setTextAndReference(const QString &Value)
{
    if (qz::ComboBox *combo = ComboBox())
        combo->setText(Value);
    return takeReferenceText(Value);
}

int ComboCodeListControl::takeChosenAsReference()
{
    const int iIndex = itemOrNone(shownIndex());
    m_iValueOrgIndex = iIndex;
    selectShown(iIndex);
    m_sValueOrg = m_codes.text(iIndex).trimmed();
    return iIndex;
}

void ComboCodeListControl::chooseReferenceAgain()
{
    const int iIndex = itemOrNone(m_iValueOrgIndex);
    m_sValueOrg = m_codes.text(iIndex).trimmed();
    selectShown(iIndex);
    if (qz::ComboBox *combo = ComboBox())
        combo->setText(m_sValueOrg);
}

} // namespace qz

// ---- Tqzm_CMB_ ----

Tqzm_CMB_::Tqzm_CMB_(QWidget *parent) : qz::ComboCodeListControl(parent)
{
    setQzmFieldCode(7);
    QzmBuildControl();
}

void Tqzm_CMB_::CreateEditControl(QWidget *Owner)
{
    qz::paintComboColor(createComboEditor(Owner, false), QzmStartColor());
}

void Tqzm_CMB_::SetQzmText(const QString &Value)
{
    setTextAndReference(Value);
    UpdateQzmColor();
}

void Tqzm_CMB_::SetQzmValue(int Value)
{
    selectShown(indexOfValue(Value));
    UpdateQzmColor();
}

void Tqzm_CMB_::QzmExecute_ValToOrg()
{
    takeChosenAsReference();
    UpdateQzmColor();
}

void Tqzm_CMB_::QzmExecute_OrgToVal()
{
    chooseReferenceAgain();
    UpdateQzmColor();
}

void Tqzm_CMB_::QzmApplyReadOnly()
{
    if (m_Edit)
        m_Edit->setEnabled(QzmEditMode() && !GetQzmAusgabeFeld());
}

void Tqzm_CMB_::UpdateQzmColor()
{
    Tqzm::UpdateQzmColor();
    qz::paintComboColor(m_Edit, QzmColor());
}

// ---- Tqzm_RBN_ ----

Tqzm_RBN_::Tqzm_RBN_(QWidget *parent) : qz::CodeListControl(parent)
{
    setQzmFieldCode(8);
    QzmBuildControl();
}

qz::RadioGroup *Tqzm_RBN_::RadioGroup() const
{
    return qobject_cast<qz::RadioGroup *>(m_Edit.data());
}

void Tqzm_RBN_::CreateEditControl(QWidget *Owner)
{
    auto *group = new qz::RadioGroup(Owner);
    qz::paintEditorColor(group, QzmStartColor());
    connect(group, &qz::RadioGroup::itemClicked, this, [this, group] { EditChange(group); });
    m_Edit = group;
}

void Tqzm_RBN_::setShownItems(const QStringList &lItems)
{
    if (qz::RadioGroup *group = RadioGroup())
        group->setItems(lItems);
}

void Tqzm_RBN_::addShownItem(const QString &sItem)
{
    if (qz::RadioGroup *group = RadioGroup()) {
        const int iIndex = group->itemIndex();
        group->setItems(group->items() << sItem);
        group->setItemIndex(iIndex);
    }
}

int Tqzm_RBN_::shownIndex() const
{
    const qz::RadioGroup *group = RadioGroup();
    return group ? group->itemIndex() : -1;
}

int Tqzm_RBN_::shownCount() const
{
    const qz::RadioGroup *group = RadioGroup();
    return group ? group->count() : 0;
}

void Tqzm_RBN_::selectShown(int iIndex)
{
    if (qz::RadioGroup *group = RadioGroup())
        group->setItemIndex(iIndex);
}

QString Tqzm_RBN_::GetQzmText() const
{
    return m_codes.text(shownIndex());
}

void Tqzm_RBN_::SetQzmText(const QString &Value)
{
    // A radio group shows no text; the value only becomes the reference.
    takeReferenceText(Value);
    UpdateQzmColor();
}

void Tqzm_RBN_::SetQzmValue(int Value)
{
    selectShown(indexOfValue(Value));
    UpdateQzmColor();
}

bool Tqzm_RBN_::GetQzmModified() const
{
    return shownIndex() != m_iValueOrgIndex;
}

void Tqzm_RBN_::QzmExecute_ValToOrg()
{
    const int iIndex = itemOrNone(shownIndex());
    m_iValueOrgIndex = iIndex;
    selectShown(iIndex);
    m_sValueOrg = m_codes.code(iIndex);
    UpdateQzmColor();
}

void Tqzm_RBN_::QzmExecute_OrgToVal()
{
    const int iIndex = itemOrNone(m_iValueOrgIndex);
    m_sValueOrg = m_codes.code(iIndex);
    selectShown(iIndex);
    UpdateQzmColor();
}

void Tqzm_RBN_::QzmApplyReadOnly()
{
    // An output field stays disabled in edit mode as well: it is never edited.
    if (m_Edit)
        m_Edit->setEnabled(QzmEditMode() && !GetQzmAusgabeFeld());
}

void Tqzm_RBN_::UpdateQzmColor()
{
    Tqzm::UpdateQzmColor();
    qz::paintEditorColor(m_Edit, QzmColor());
}

