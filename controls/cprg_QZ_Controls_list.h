#pragma once
// SPDX-License-Identifier: MIT
// The list kinds of the control kit: the combo box over a fixed code list
// (Tqzm_CMB_) and the radio group (Tqzm_RBN_), and their common part, which
// the list-bound combo boxes (cprg_QZ_Controls_listbound.h) share too.
//
// A list kind keeps its choices in the code list QzmCodes, one entry
// "code;text" per choice (entries filled from the list table add ";value").
// The shown items are the entries' texts in the same order, so an item's index
// is its entry's index; the control's value is the code of the selected entry.

#include "controls/cprg_QZ_Controls_base.h"
#include "controls/cprg_QZ_Controls_codes.h"

namespace qz {

class ComboBox;
class RadioGroup;

// Code list, shown items and the selected entry of the four list kinds.
class CodeListControl : public Tqzm {
    Q_OBJECT
    // Stored forms fill the list through this property (QzmFillCodes replaces
    // entries and items); SetQzmCodes, the assignment by code, has no effect.
    Q_PROPERTY(QStringList QzmCodes READ QzmCodes WRITE QzmFillCodes)
    Q_PROPERTY(int QzmCodeIndex READ GetQzmCodeIndex WRITE SetQzmCodeIndex)
    Q_PROPERTY(int QzmListCount READ QzmListCount STORED false)
    // Accepted and kept, but the list kinds do not align their items.
    Q_PROPERTY(Tqzm::TAlignment QzmAlignment READ GetQzmAlignment WRITE SetQzmAlignment)

public:
    explicit CodeListControl(QWidget *parent = nullptr);

    // Appends the entry sCode;sText and the item sText; returns the item's index.
    int QzmAddToList(const QString &sCode, const QString &sText);
    void QzmClearList();
    int QzmListCount() const { return m_codes.count(); }

    QStringList QzmCodes() const { return m_lCodes; }
    QStringList QzmCodesList() const override { return m_lCodes; }
    void QzmFillCodes(const QStringList &lEntries);
    // The 1-based entry selected when the form is loaded; 0 or out of range: none.
    int GetQzmCodeIndex() const { return m_iQzmCodeIndex; }
    void SetQzmCodeIndex(int Value) { m_iQzmCodeIndex = Value; }

    TAlignment GetQzmAlignment() const { return m_oAlignment; }
    void SetQzmAlignment(TAlignment Value) { m_oAlignment = Value; }

    // The code of the selected entry as a whole number, 0 if none.
    int QzmValue() const;
    virtual void SetQzmValue(int Value) = 0;

    bool GetQzmIsPlausiZwang() const override;
    QString QzmValueSQL(const qz::SqlDialect &d) const override;
    // The code of the reference entry (0 for none).
    bool QzmReferenceValue(const qz::SqlDialect &d, qz::LoadedValue &value) const override;
    // A code as the text of its entry; a code without one as the number.
    QString QzmShownValueOf(TSQX &oSQX, const QString &sColumn, qz::FieldType type) const override;
    // Applies the kind's read-only state and the buttons, then the state colour.
    void SetQzmEditMode(bool Value) override;

    // Rebuilds the items, selects entry QzmCodeIndex and takes it as the reference.
    void Loaded() override;

    // The selected index, -1 for none.
    int QzmSelectedIndex() const { return shownIndex(); }
    const CodeList &QzmCodeList() const { return m_codes; }

protected:
    // A change in the editor: OnChange through QzmEditModeEvent (edit mode only).
    void EditChange(QObject *Sender) override;

    // The shown list of the kind's editor.
    virtual void setShownItems(const QStringList &lItems) = 0;
    virtual void addShownItem(const QString &sItem) = 0;
    virtual int shownIndex() const = 0;
    virtual int shownCount() const = 0;
    // Selects an item; an index outside the items selects none.
    virtual void selectShown(int iIndex) = 0;

    void rebuildItems() { setShownItems(m_codes.texts()); }
    // The reference part of SetQzmText: where QzmTakeReference allows it,
    // Value becomes the reference text, and the first time at run time the
    // items are built first.  Returns whether they were built now.
    bool takeReferenceText(const QString &Value);
    // Index of the first entry whose trimmed code equals iValue in decimal.
    int indexOfValue(int iValue) const;
    // iIndex when it is an item, else -1.
    int itemOrNone(int iIndex) const;

    QStringList m_lCodes;   // the entries "code;text" that m_codes works on
    CodeList m_codes{m_lCodes};
    QString m_sValueOrg;
    int m_iValueOrgIndex = -1;   // nothing selected is the reference of a new control
    int m_iQzmCodeIndex = 0;
    TAlignment m_oAlignment = taLeftJustify;
};

// A list kind whose editor is a combo box: Tqzm_CMB_ and the list-bound combo boxes.
class ComboCodeListControl : public CodeListControl {
    Q_OBJECT

public:
    explicit ComboCodeListControl(QWidget *parent = nullptr);

    qz::ComboBox *ComboBox() const;

    // The code of the chosen entry (trimmed); empty when none is chosen.
    QString GetQzmText() const override;
    // Another entry than the reference is chosen, or the combo box's text
    // (trimmed) differs from the reference text.
    bool GetQzmModified() const override;

protected:
    // The control's editor: a combo box in drop-down-list style (only listed
    // entries) or with typed text, 20 rows in its list, whose clicks and
    // changes go to EditClick and EditChange.
    qz::ComboBox *createComboEditor(QWidget *Owner, bool bDropDownList);

    void setShownItems(const QStringList &lItems) override;
    void addShownItem(const QString &sItem) override;
    int shownIndex() const override;
    int shownCount() const override;
    void selectShown(int iIndex) override;

    // SetQzmText without the state colour: the combo box shows Value, which
    // becomes the reference as takeReferenceText says.  Returns whether the
    // items were built now.
    bool setTextAndReference(const QString &Value);
    // QzmExecute_ValToOrg without the state colour: the chosen entry (-1 for
    // none) becomes the reference, its trimmed text the reference text.
    // Returns that entry.
    int takeChosenAsReference();
    // QzmExecute_OrgToVal without the state colour: the reference entry is
    // chosen again and the combo box shows the reference text.
    void chooseReferenceAgain();
};

// Paints a combo box: its text field and, for the drop-down list, its button face.
void paintComboColor(QWidget *combo, TColor color);

} // namespace qz

// Combo box over a fixed code list, text can be typed.
class Tqzm_CMB_ : public qz::ComboCodeListControl {
    Q_OBJECT
    Q_PROPERTY(bool QzmNoTextEditing READ GetQzmNoTextEditing WRITE SetQzmNoTextEditing)

public:
    explicit Tqzm_CMB_(QWidget *parent = nullptr);

    bool GetQzmNoTextEditing() const { return m_bNoTextEditing; }
    void SetQzmNoTextEditing(bool Value) { m_bNoTextEditing = Value; }   // only stored

    void SetQzmValue(int Value) override;
    QString QzmValueOrg() const { return m_sValueOrg; }
    void SetQzmValueOrg(const QString &Value) { m_sValueOrg = Value; }

    void SetQzmText(const QString &Value) override;
    void QzmExecute_ValToOrg() override;
    void QzmExecute_OrgToVal() override;
    void UpdateQzmColor() override;

protected:
    void CreateEditControl(QWidget *Owner) override;
    void QzmApplyReadOnly() override;

private:
    bool m_bNoTextEditing = false;
};

// Radio group over a code list.  Its text is the selected entry's text.
class Tqzm_RBN_ : public qz::CodeListControl {
    Q_OBJECT

public:
    explicit Tqzm_RBN_(QWidget *parent = nullptr);

    qz::RadioGroup *RadioGroup() const;

    void SetQzmValue(int Value) override;
    QString QzmValueOrg() const { return m_sValueOrg; }
    void SetQzmValueOrg(const QString &Value) { m_sValueOrg = Value; }

    QString GetQzmText() const override;
    void SetQzmText(const QString &Value) override;
    bool GetQzmModified() const override;
    void QzmExecute_ValToOrg() override;
    void QzmExecute_OrgToVal() override;
    void UpdateQzmColor() override;

protected:
    void CreateEditControl(QWidget *Owner) override;
    void QzmApplyReadOnly() override;

    void setShownItems(const QStringList &lItems) override;
    void addShownItem(const QString &sItem) override;
    int shownIndex() const override;
    int shownCount() const override;
    void selectShown(int iIndex) override;
};
