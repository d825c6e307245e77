#pragma once
// SPDX-License-Identifier: MIT
// The list-bound combo boxes Tqzm_CMX_ and Tqzm_CMZ_: a combo box over a code
// list that can be filled from the database's list table LIX_Listen, and a
// read-only display field.  In edit mode the drop-down list is shown, out of
// edit mode (and for an output field) the display field with the chosen text.

#include "controls/cprg_QZ_Controls_list.h"

class TSQX;

namespace qz {

class ComboBox;
class TextEdit;

// What the two list-bound kinds share.
class ListBoundCombo : public ComboCodeListControl {
    Q_OBJECT
    Q_PROPERTY(QString QzmListname READ GetQzmListname WRITE SetQzmListname)

public:
    explicit ListBoundCombo(QWidget *parent = nullptr);

    // The list's short key in LIX_Listen (LIX_LIV_Kuerzel).
    QString GetQzmListname() const { return m_sListname; }
    void SetQzmListname(const QString &Value) { m_sListname = Value; }

    // The read-only display field shown out of edit mode.
    qz::TextEdit *DisplayField() const;

    // Text of the first entry whose code is iCode in decimal, empty if none.
    QString QzmGetTextZuCode(int iCode) const;

    void SetQzmValue(int Value) override;
    void SetQzmText(const QString &Value) override;
    void QzmExecute_ValToOrg() override;
    void QzmExecute_OrgToVal() override;
    void UpdateQzmColor() override;
    void SetFocus() override;
    void Loaded() override;

protected:
    void CreateEditControl(QWidget *Owner) override;
    void QzmApplyReadOnly() override;
    // Called by Loaded before the editors are shown: the combo style.
    virtual void applyLoadedStyle() {}

    // Index of the first entry whose code is exactly iCode in decimal.
    int indexOfCode(int iCode) const { return m_codes.indexOfCode(QString::number(iCode), false); }
    void setDisplayText(const QString &sText);

    QString m_sListname;
    bool m_bListLoaded = false;
};

} // namespace qz

// List-bound combo box in drop-down-list style: only listed entries can be chosen.
class Tqzm_CMX_ : public qz::ListBoundCombo {
    Q_OBJECT

public:
    explicit Tqzm_CMX_(QWidget *parent = nullptr);

    // The code of the reference entry, 0 if none.  Writing chooses the entry
    // of that code as the reference (none if there is no such entry).
    int QzmValueOrg() const;
    void SetQzmValueOrg(int Value);

    // Field 3 (the value text) of the first entry of code iCode, empty if none.
    QString QzmGetWertZuCode(int iCode) const;
    // Gives the entry of code iCode the text sText (entry and item); nothing if none.
    void QzmSetTextZuCode(int iCode, const QString &sText);

    // Appends the rows of list QzmListname from LIX_Listen, in LIX_Lfd order:
    // with bMitMinus first the entry "0;---;", at most iMax rows when iMax > 0.
    // The caption of the first row that has one becomes Label_Caption.  A
    // query that fails leaves the list as it was; the error stays with poSQX.
    void QzmLixFill(TSQX *poSQX, bool bMitMinus, int iMax);
};

// List-bound combo box whose text can be typed unless QzmNoTextEditing is set
// (applied when the form has been loaded).
class Tqzm_CMZ_ : public qz::ListBoundCombo {
    Q_OBJECT
    Q_PROPERTY(bool QzmNoTextEditing READ GetQzmNoTextEditing WRITE SetQzmNoTextEditing)

public:
    explicit Tqzm_CMZ_(QWidget *parent = nullptr);

    bool GetQzmNoTextEditing() const { return m_bNoTextEditing; }
    void SetQzmNoTextEditing(bool Value) { m_bNoTextEditing = Value; }

    QString QzmValueOrg() const { return m_sValueOrg; }
    void SetQzmValueOrg(const QString &Value) { m_sValueOrg = Value; }

    bool QzmListLoaded() const { return m_bListLoaded; }
    void SetQzmListLoaded(bool Value) { m_bListLoaded = Value; }

protected:
    void applyLoadedStyle() override;

private:
    bool m_bNoTextEditing = false;
};
