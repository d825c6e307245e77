#pragma once
// SPDX-License-Identifier: MIT
// The edit kinds of the control kit for typed-in values: text (Tqzm_EDT_),
// whole number (Tqzm_EDI_), currency or other double (Tqzm_EDC_) and
// multi-line text (Tqzm_MEM_).  The date kind Tqzm_EDD_ has its own header.
//
// Each implements the value protocol of Tqzm in its own type: QzmText,
// QzmValue, QzmValueOrg, QzmModified, QzmExecute_ValToOrg/OrgToVal,
// QzmIsPlausiZwang and QzmTextSQL.

#include "controls/cprg_QZ_Controls_base.h"

#include <QColor>
#include <QFont>

#include "platform/widgets/currency_edit.h"
#include "platform/widgets/memo_edit.h"
#include "platform/widgets/spin_edit.h"
#include "platform/widgets/text_edit.h"

namespace qz {

// The editor plumbing of the edit kinds on one editor of class E (a
// qz::TextEdit, SpinEdit, CurrencyEdit or MemoEdit): the editor is read-only
// outside edit mode and for output fields, shows the state colour, and
// carries the kind's colour, font and alignment; a change of its text raises
// OnChange in edit mode.  The reference value is kept as text: QzmText is the
// editor's text, and by default a written QzmText becomes the reference
// value, modified means the text differs from it, and ValToOrg/OrgToVal copy
// between the two (a kind with a value of its own type overrides these).
template <class E>
class EditorKind : public Tqzm {
public:
    using Tqzm::Tqzm;

    E *Editor() const { return static_cast<E *>(m_Edit.data()); }

    void SetQzmEditMode(bool Value) override
    {
        Tqzm::SetQzmEditMode(Value);
        QzmApplyReadOnly();
        SetEnableButtons(Value);
        UpdateQzmColor();
    }
    void UpdateQzmColor() override
    {
        Tqzm::UpdateQzmColor();
        paintEditorColor(m_Edit, QzmColor());
    }

    QColor GetColor() const { return m_Edit ? m_Edit->palette().color(QPalette::Base) : QColor(); }
    void SetColor(const QColor &Value)
    {
        if (m_Edit && Value.isValid())
            paintEditorColor(m_Edit, fromQColor(Value));
    }
    QFont GetFont() const { return m_Edit ? m_Edit->font() : font(); }
    void SetFont(const QFont &Value)
    {
        if (m_Edit)
            m_Edit->setFont(Value);
    }
    TAlignment GetQzmAlignment() const { return m_oAlignment; }
    void SetQzmAlignment(TAlignment Value)
    {
        m_oAlignment = Value;
        if (Editor())
            Editor()->setAlignment(QzmQtAlignment(Value));
    }

    QString GetQzmText() const override { return GetText(); }
    // The reference is taken before the text is written: the editor's change
    // signal then sees the field as it ends up (a first write is no
    // modification), so it is not painted in the changed colour for a moment
    // and back again (a stored form writes its texts this way).
    void SetQzmText(const QString &Value) override
    {
        if (QzmTakeReference())
            m_sValueOrg = Value;
        SetText(Value);
        UpdateQzmColor();
    }
    bool GetQzmModified() const override { return GetText() != m_sValueOrg; }
    void QzmExecute_ValToOrg() override
    {
        m_sValueOrg = GetText();
        UpdateQzmColor();
    }
    void QzmExecute_OrgToVal() override
    {
        SetText(m_sValueOrg);
        UpdateQzmColor();
    }

protected:
    // Creates the kind's editor on Owner with the kind's alignment: a click
    // on it raises EditClick, its signal changed (the text changed) EditChange.
    template <class Signal>
    E *createEditor(QWidget *Owner, Signal changed)
    {
        auto *editor = new E(Owner);
        editor->setAlignment(QzmQtAlignment(m_oAlignment));
        QObject::connect(editor, &E::clicked, this, [this, editor] { EditClick(editor); });
        QObject::connect(editor, changed, this, [this, editor] { EditChange(editor); });
        m_Edit = editor;
        return editor;
    }

    void EditChange(QObject *Sender) override
    {
        Q_UNUSED(Sender);
        QzmEditModeEvent(&Tqzm::OnChange);
    }
    void QzmApplyReadOnly() override
    {
        if (Editor())
            Editor()->setReadOnly(GetQzmAusgabeFeld() || !QzmEditMode());
    }

    TAlignment m_oAlignment = taLeftJustify;
    // The reference value as text.
    QString m_sValueOrg;
};

} // namespace qz

// Text field.  Type code 2, kind number 2.
class Tqzm_EDT_ : public qz::EditorKind<qz::TextEdit> {
    Q_OBJECT
    Q_PROPERTY(QString PasswordChar READ GetPasswordChar WRITE SetPasswordChar)
    Q_PROPERTY(QColor Color READ GetColor WRITE SetColor)
    Q_PROPERTY(QFont Font READ GetFont WRITE SetFont)
    Q_PROPERTY(Tqzm::TAlignment QzmAlignment READ GetQzmAlignment WRITE SetQzmAlignment)
    Q_PROPERTY(int QzmMaxText READ GetQzmMaxText WRITE SetQzmMaxText)
public:
    explicit Tqzm_EDT_(QWidget *parent = nullptr);

    QString GetText() const override;
    void SetText(const QString &Value) override;
    QString QzmValue() const;
    void SetQzmValue(const QString &Value);
    QString QzmValueOrg() const { return m_sValueOrg; }
    void SetQzmValueOrg(const QString &Value) { m_sValueOrg = Value; }
    bool GetQzmIsPlausiZwang() const override;
    QString QzmValueSQL(const qz::SqlDialect &d) const override;
    bool QzmReferenceValue(const qz::SqlDialect &d, qz::LoadedValue &value) const override;
    void Loaded() override;

    // A non-blank character switches to password echo; blank or none back.
    QString GetPasswordChar() const { return m_sPasswordChar; }
    void SetPasswordChar(const QString &Value);
    int GetQzmMaxText() const;
    void SetQzmMaxText(int Value);

protected:
    void CreateEditControl(QWidget *Owner) override;

private:
    // The typed-in limit: a longer text written by the program is kept whole.
    void applyMaxText();

    QString m_sPasswordChar;
    int m_iQzmMaxText = 0;
};

// Whole-number field on a spin editor.  Type code 1, kind number 3.
class Tqzm_EDI_ : public qz::EditorKind<qz::SpinEdit> {
    Q_OBJECT
    Q_PROPERTY(QColor Color READ GetColor WRITE SetColor)
    Q_PROPERTY(QFont Font READ GetFont WRITE SetFont)
    Q_PROPERTY(Tqzm::TAlignment QzmAlignment READ GetQzmAlignment WRITE SetQzmAlignment)
    Q_PROPERTY(int QzmIntMinimum READ GetQzmIntMinimum WRITE SetQzmIntMinimum)
    Q_PROPERTY(int QzmIntMaximum READ GetQzmIntMaximum WRITE SetQzmIntMaximum)
    Q_PROPERTY(int QzmIntIncrement READ GetQzmIntIncrement WRITE SetQzmIntIncrement)
public:
    explicit Tqzm_EDI_(QWidget *parent = nullptr);

    QString GetText() const override;
    void SetText(const QString &Value) override;
    // The text as a whole number, 0 when it is none.  Typed text with a
    // decimal separator ("3,5") is kept as it stands and reported by
    // QzmInputError ("Keine ganze Zahl"); in that state QzmValue and
    // QzmTextSQL give 0, never the digits around the separator, and QzmText
    // gives the typed text as it stands (the text, not a value).  Whoever
    // writes the value asks QzmInputError first.
    int QzmValue() const;
    void SetQzmValue(int Value);
    int QzmValueOrg() const;
    void SetQzmValueOrg(int Value);
    bool GetQzmIsPlausiZwang() const override;
    QString QzmValueSQL(const qz::SqlDialect &d) const override;
    bool QzmReferenceValue(const qz::SqlDialect &d, qz::LoadedValue &value) const override;
    void Loaded() override;
    QString QzmInputError() const override;

    int GetQzmIntMinimum() const { return m_iQzmIntMinimum; }
    void SetQzmIntMinimum(int Value);
    int GetQzmIntMaximum() const { return m_iQzmIntMaximum; }
    void SetQzmIntMaximum(int Value);
    // Stored only.
    int GetQzmIntIncrement() const { return m_iQzmIntIncrement; }
    void SetQzmIntIncrement(int Value) { m_iQzmIntIncrement = Value; }

protected:
    void CreateEditControl(QWidget *Owner) override;
    void EditClick(QObject *Sender) override;

    int m_iQzmIntMinimum = 0;
    int m_iQzmIntMaximum = 0;
    int m_iQzmIntIncrement = 0;
};

// Currency (or other double) field.  Type code 3, kind number 5.
class Tqzm_EDC_ : public qz::EditorKind<qz::CurrencyEdit> {
    Q_OBJECT
    Q_PROPERTY(QColor Color READ GetColor WRITE SetColor)
    Q_PROPERTY(QFont Font READ GetFont WRITE SetFont)
    Q_PROPERTY(Tqzm::TAlignment QzmAlignment READ GetQzmAlignment WRITE SetQzmAlignment)
    Q_PROPERTY(double QzmDblMinimum READ GetQzmDblMinimum WRITE SetQzmDblMinimum)
    Q_PROPERTY(double QzmDblMaximum READ GetQzmDblMaximum WRITE SetQzmDblMaximum)
    Q_PROPERTY(double QzmDblNullValue READ GetQzmDblNullValue WRITE SetQzmDblNullValue)
    Q_PROPERTY(QString QzmDblDisplayFormat READ GetQzmDblDisplayFormat WRITE SetQzmDblDisplayFormat)
    Q_PROPERTY(int QzmDblDecimals READ GetQzmDblDecimals WRITE SetQzmDblDecimals)
    Q_PROPERTY(bool ParentFont READ GetParentFont WRITE SetParentFont)
    Q_PROPERTY(bool ParentColor READ GetParentColor WRITE SetParentColor)
public:
    explicit Tqzm_EDC_(QWidget *parent = nullptr);

    QString GetText() const override;
    void SetText(const QString &Value) override;
    void SetQzmText(const QString &Value) override;
    // The editor's value; 0 when it is empty or holds typed text that is no
    // number in the locale ("Keine gültige Zahl", see QzmInputError).  In that
    // error state QzmValue and QzmTextSQL give 0, never a number read from
    // part of the text, and QzmText gives the typed text as it stands (the
    // text, not a value).  Whoever writes the value asks QzmInputError first.
    double QzmValue() const;
    void SetQzmValue(double Value);
    double QzmValueOrg() const { return m_rValueOrg; }
    void SetQzmValueOrg(double Value) { m_rValueOrg = Value; }
    // Also true while the editor holds typed text that is no number.
    bool GetQzmModified() const override;
    bool GetQzmIsPlausiZwang() const override;
    void QzmExecute_ValToOrg() override;
    QString QzmValueSQL(const qz::SqlDialect &d) const override;
    bool QzmReferenceValue(const qz::SqlDialect &d, qz::LoadedValue &value) const override;
    void Loaded() override;
    QString QzmInputError() const override;

    void SetFont(const QFont &Value);
    double GetQzmDblMinimum() const { return m_rQzmDblMinimum; }
    void SetQzmDblMinimum(double Value);
    double GetQzmDblMaximum() const { return m_rQzmDblMaximum; }
    void SetQzmDblMaximum(double Value);
    double GetQzmDblNullValue() const { return m_rNullValue; }
    void SetQzmDblNullValue(double Value) { m_rNullValue = Value; }
    QString GetQzmDblDisplayFormat() const;
    void SetQzmDblDisplayFormat(const QString &Value);
    int GetQzmDblDecimals() const;
    void SetQzmDblDecimals(int Value);
    bool GetParentFont() const { return m_bParentFont; }
    void SetParentFont(bool Value);
    bool GetParentColor() const { return m_bParentColor; }
    void SetParentColor(bool Value) { m_bParentColor = Value; }

protected:
    void CreateEditControl(QWidget *Owner) override;

    double m_rNullValue = 1.23456e+40;
    double m_rValueOrg = 0;
    double m_rQzmDblMinimum = 0;
    double m_rQzmDblMaximum = 0;

private:
    bool m_bParentFont = true;
    bool m_bParentColor = false;
};

// Multi-line text field.  Type code 6, kind number 18.  Its text (QzmText,
// QzmValue, the reference value and so QzmTextSQL) has CR LF line breaks, as
// stored memos have them; writes take CR LF, LF or CR alone.
class Tqzm_MEM_ : public qz::EditorKind<qz::MemoEdit> {
    Q_OBJECT
    Q_PROPERTY(QFont Font READ GetFont WRITE SetFont)
    Q_PROPERTY(Tqzm::TAlignment QzmAlignment READ GetQzmAlignment WRITE SetQzmAlignment)
public:
    explicit Tqzm_MEM_(QWidget *parent = nullptr);

    QString GetText() const override;
    void SetText(const QString &Value) override;
    void SetQzmText(const QString &Value) override;
    QString QzmValue() const;
    void SetQzmValue(const QString &Value);
    QString QzmValueOrg() const { return m_sValueOrg; }
    void SetQzmValueOrg(const QString &Value);
    // Every line ended by CR LF, passed through the ANSI code page.
    QString QzmTextMitTags() const;
    bool GetQzmModified() const override;
    bool GetQzmIsPlausiZwang() const override;
    QString QzmValueSQL(const qz::SqlDialect &d) const override;
    bool QzmReferenceValue(const qz::SqlDialect &d, qz::LoadedValue &value) const override;

protected:
    void CreateEditControl(QWidget *Owner) override;
};
