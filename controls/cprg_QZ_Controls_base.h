#pragma once
// SPDX-License-Identifier: MIT
// Tqzm, the base of every labelled data-bound control of the kit: a caption
// label (or caption button) beside an inner editor, optionally a unit label and
// a selection button "...", a link to a database column by name, a reference
// value taken when editing begins, a state colour and an SQL literal.
//
// The kinds (Tqzm_EDT_, Tqzm_EDC_, ...) create their editors in
// CreateEditControl and implement the value protocol: QzmText, QzmValue,
// QzmModified, QzmExecute_ValToOrg/OrgToVal, QzmIsPlausiZwang, QzmTextSQL.
//
// Events are Qt signals.  The cancellable button events pass `bool &DoCancel`
// and must be connected directly (the default for objects of one thread).
//
// Forms are stored as Qt Designer .ui files: every published property is a
// Q_PROPERTY under its system name.  After a stored form has been loaded the
// loader calls Loaded() on each control, so it can finish what depends on
// several properties at once.

#include "controls/cprg_QZ_Controls_colors.h"
#include "controls/cprg_QZ_Controls_manager.h"
#include "controls/update_guard.h"
#include "platform/widgets/focus_frame.h"
#include "util/cmod_date.h"

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <QLabel>
#include <QPushButton>

class TSQX;

class Tqzm : public QWidget {
    Q_OBJECT
public:
    // Where the caption label stands.
    enum TLabelPos { lpLeft, lpTop, lpRight, lpBottom };
    Q_ENUM(TLabelPos)
    // Horizontal text alignment of an editor (QzmAlignment).
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };
    Q_ENUM(TAlignment)

    Q_PROPERTY(int Label_Width READ GetLabel_Width WRITE SetLabel_Width)
    Q_PROPERTY(int Label_Height READ GetLabel_Height WRITE SetLabel_Height)
    Q_PROPERTY(bool Label_AutoSize READ GetLabel_AutoSize WRITE SetLabel_AutoSize)
    Q_PROPERTY(TLabelPos Label_Pos READ GetLabel_Pos WRITE SetLabel_Pos)
    Q_PROPERTY(bool Label_Bold READ GetLabel_Bold WRITE SetLabel_Bold)
    Q_PROPERTY(bool Label_Button READ GetLabel_Button WRITE SetLabel_Button)
    Q_PROPERTY(QString Label_Caption READ GetLabel_Caption WRITE SetLabel_Caption)
    Q_PROPERTY(bool Auswahl_Visible READ GetAuswahl_Visible WRITE SetAuswahl_Visible)
    Q_PROPERTY(QString Einheit_Caption READ GetEinheit_Caption WRITE SetEinheit_Caption)
    Q_PROPERTY(QString Text READ GetText WRITE SetText STORED false)
    Q_PROPERTY(bool QzmModified READ GetQzmModified STORED false)
    Q_PROPERTY(bool QzmZwang READ GetQzmZwang WRITE SetQzmZwang)
    Q_PROPERTY(bool Enabled READ GetEnabled WRITE SetEnabled)
    Q_PROPERTY(QString Hint READ GetHint WRITE SetHint)
    Q_PROPERTY(bool ShowHint READ GetShowHint WRITE SetShowHint)
    Q_PROPERTY(QPixmap Glyph READ GetGlyph WRITE SetGlyph)
    Q_PROPERTY(QString QzmParam READ GetQzmParam WRITE SetQzmParam)
    Q_PROPERTY(QString QzmText READ GetQzmText WRITE SetQzmText)
    Q_PROPERTY(bool QzmEditMode READ GetQzmEditMode WRITE SetQzmEditMode)
    Q_PROPERTY(bool QzmDoNotUpdate READ GetQzmDoNotUpdate WRITE SetQzmDoNotUpdate)
    Q_PROPERTY(bool ReadOnly READ GetReadOnly WRITE SetReadOnly)
    Q_PROPERTY(qz::ControlManager *QZM READ QZM WRITE SetQZM STORED false DESIGNABLE false)
    Q_PROPERTY(bool QzmAusgabeFeld READ GetQzmAusgabeFeld WRITE SetQzmAusgabeFeld)
    Q_PROPERTY(bool QzmIsUpdateable READ GetQzmIsUpdateable WRITE SetQzmIsUpdateable)
    Q_PROPERTY(QString QzmFieldname READ GetQzmFieldname WRITE SetQzmFieldname)
    Q_PROPERTY(int QzmTypeCode READ QzmTypeCode STORED false)

    explicit Tqzm(QWidget *parent = nullptr);
    ~Tqzm() override;

    // Design time: set while the form is edited in a designer.  Editor events,
    // button events and the first-time reference rule follow it.
    // At design time the alternative display editor m_Edit3 is hidden.
    bool isDesigning() const { return m_bDesigning; }
    virtual void setDesigning(bool bDesigning);

    // Called once after a stored form has set every property of the control
    // (by the form loader, the Designer plugin or notifyLoaded).
    virtual void Loaded() {}
    // Focuses the inner editor.
    virtual void SetFocus();

    // Caption, unit and selection button.
    int GetLabel_Width() const { return m_Label_Width; }
    void SetLabel_Width(int Value);
    int GetLabel_Height() const { return m_Label_Height; }
    void SetLabel_Height(int Value);
    bool GetLabel_AutoSize() const { return m_Label_AutoSize; }
    void SetLabel_AutoSize(bool Value);
    TLabelPos GetLabel_Pos() const { return m_Label_Pos; }
    void SetLabel_Pos(TLabelPos Value);
    bool GetLabel_Bold() const { return m_Label_Bold; }
    void SetLabel_Bold(bool Value);
    bool GetLabel_Button() const { return m_Label_Button; }
    void SetLabel_Button(bool Value);
    QString GetLabel_Caption() const { return m_Label_Caption; }
    void SetLabel_Caption(const QString &Value);
    bool GetAuswahl_Visible() const { return m_Auswahl_Visible; }
    void SetAuswahl_Visible(bool Value);
    QString GetEinheit_Caption() const { return m_Einheit_Caption; }
    void SetEinheit_Caption(const QString &Value);

    // The parts, for tests and forms: nullptr while a part is not shown.
    QLabel *CaptionLabel() const { return m_Label; }
    QPushButton *CaptionButton() const { return m_LabelButton; }
    QPushButton *AuswahlButton() const { return m_Auswahl; }
    QLabel *EinheitLabel() const { return m_Einheit; }
    QWidget *EditControl() const { return m_Edit; }
    QWidget *EditControl2() const { return m_Edit2; }
    QWidget *EditControl3() const { return m_Edit3; }

    // Enabled state of the control and its inner editor.
    bool GetEnabled() const;
    void SetEnabled(bool Value);
    QString GetHint() const { return m_sHint; }
    void SetHint(const QString &Value);
    bool GetShowHint() const { return m_bShowHint; }
    void SetShowHint(bool Value);

    QPixmap GetGlyph() const { return m_oGlyph; }
    void SetGlyph(const QPixmap &Value) { m_oGlyph = Value; }
    QString GetQzmParam() const { return m_sQzmParam; }
    void SetQzmParam(const QString &Value) { m_sQzmParam = Value; }

    // The inner editor's text.
    virtual QString GetText() const;
    virtual void SetText(const QString &Value);

    // Conversions of Text; none of them fails (0/false for text that does not convert).
    int AsInteger() const;
    void SetAsInteger(int Value);
    bool AsBoolean() const;
    void SetAsBoolean(bool Value);
    long double AsFloat() const;
    void SetAsFloat(long double Value);
    TDateTime AsDateTime() const;
    void SetAsDateTime(TDateTime Value);

    // The value protocol.
    virtual QString GetQzmText() const { return QString(); }
    virtual void SetQzmText(const QString &Value) { Q_UNUSED(Value); }
    virtual bool GetQzmModified() const { return false; }
    bool QzmModified() const { return GetQzmModified(); }
    virtual bool GetQzmIsPlausiZwang() const { return true; }
    bool QzmIsPlausiZwang() const { return GetQzmIsPlausiZwang(); }
    virtual void QzmExecute_ValToOrg() = 0;
    virtual void QzmExecute_OrgToVal() = 0;
    // The value as SQL text in the dialect of the control's manager; no text
    // (empty) without a manager or where the manager knows no dialect.  sDbTyp
    // plays no part.
    virtual QString QzmTextSQL(const QString &sDbTyp = QString()) const;
    // The value as SQL text in dialect d ("NULL" where the kind has an empty
    // value); base: the string literal of GetQzmText.  The form manager asks a
    // control of no manager so, with its own dialect.
    virtual QString QzmValueSQL(const qz::SqlDialect &d) const;
    // The reference value (taken when editing began, QzmExecute_ValToOrg) as
    // the value a guarded UPDATE expects the column still to hold, in dialect
    // d (see controls/update_guard.h).  False where the kind keeps none (base).
    virtual bool QzmReferenceValue(const qz::SqlDialect &d, qz::LoadedValue &value) const;
    // The value of sColumn in the current row of oSQX's query as this field
    // shows it, for telling the user what another workstation stored; type is
    // that of the reference value.  Base: qz::shownValue.
    virtual QString QzmShownValueOf(TSQX &oSQX, const QString &sColumn, qz::FieldType type) const;

    bool GetQzmEditMode() const { return m_bQzmEditMode; }
    virtual void SetQzmEditMode(bool Value);
    bool QzmEditMode() const { return m_bQzmEditMode; }
    bool GetReadOnly() const { return m_bReadOnly; }
    void SetReadOnly(bool Value) { m_bReadOnly = Value; }
    bool GetQzmZwang() const { return m_bQzmZwang; }
    void SetQzmZwang(bool Value) { m_bQzmZwang = Value; }
    bool GetQzmAusgabeFeld() const { return m_bQzmAusgabeFeld; }
    void SetQzmAusgabeFeld(bool Value);
    bool GetQzmDoNotUpdate() const { return m_bQzmDoNotUpdate; }
    void SetQzmDoNotUpdate(bool Value) { m_bQzmDoNotUpdate = Value; }
    bool GetQzmIsUpdateable() const { return m_bQzmIsUpdateable; }
    void SetQzmIsUpdateable(bool Value) { m_bQzmIsUpdateable = Value; }
    QString GetQzmFieldname() const { return m_sQzmFieldname; }
    void SetQzmFieldname(const QString &Value) { m_sQzmFieldname = Value; }
    int QzmTypeCode() const { return m_iQzmTypeCode; }
    int QzmFieldCode() const { return m_iQzmFieldCode; }
    bool QzmEditable() const { return m_bQzmEditable; }

    // The form manager; a plain reference that clears itself when the manager goes.
    qz::ControlManager *QZM() const { return m_oQZM; }
    void SetQZM(qz::ControlManager *Value) { m_oQZM = Value; }

    // What is wrong with the text the user typed, in German ("Keine gültige
    // Zahl"), for the kinds that read typed text; empty when it can be taken.
    // The form manager refuses to save while a field reports one.  Once the
    // focus has left the field, it shows the error state: the colour
    // qz::kInvalidInputColor and the text as its tooltip, until the text can
    // be taken again.
    virtual QString QzmInputError() const { return QString(); }
    bool QzmInputErrorShown() const { return !m_sShownInputError.isEmpty(); }

    // The state colour last computed by UpdateQzmColor.
    TColor QzmColor() const { return m_iColor; }
    virtual void UpdateQzmColor();
    virtual bool UpdateQzmGlyph() { return false; }

    // The database column: QzmFieldname unless blank, else the object name
    // after its second "_" (qzm_EDC_034_ak gives 034_ak).
    QString GetQzmCalcFieldName() const;
    // Enables or disables the selection button and the caption button.
    void SetEnableButtons(bool Value);
    virtual void QzmSetNotifyButtons();
    virtual void QzmSetNotifyButtonsAll();

    // List entries of the list kinds (none for other kinds); assigning has no effect (see SetQzmCodes).
    virtual QStringList QzmCodesList() const { return {}; }
    virtual void SetQzmCodes(const QStringList &Value) { Q_UNUSED(Value); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The frame drawn around the inner editor while it has the keyboard
    // focus (a 2-pixel border in the highlight colour); nullptr until the
    // control first had the focus.
    qz::FocusFrame *QzmFocusFrame() const { return m_focusFrame; }
    // Shows the focus frame around the inner editor that holds `focused`, or
    // hides it when none does (the focus went elsewhere).
    void QzmShowFocus(QWidget *focused);

signals:
    void OnClick(Tqzm *Sender);
    void OnChange(Tqzm *Sender);
    void OnClickUhr(Tqzm *Sender);
    void OnChangeUhr(Tqzm *Sender);
    void OnResize(Tqzm *Sender);
    void OnAuswahlClick(Tqzm *Sender, bool &DoCancel);
    void OnLabelButtonClick(Tqzm *Sender, bool &DoCancel);

protected:
    // Builds the editors, the caption and the optional parts.  Each concrete
    // kind calls it at the end of its constructor, where CreateEditControl
    // reaches the kind's own override.
    void QzmBuildControl();
    virtual void CreateEditControl(QWidget *Owner) = 0;
    virtual void AfterCreateEdit() {}
    virtual void UpdateLabel();

    virtual void EditClick(QObject *Sender);
    virtual void EditChange(QObject *Sender);
    virtual void AuswahlClick(QObject *Sender);
    virtual void DoAuswahl() {}
    virtual void LabelButtonClick(QObject *Sender);
    virtual void DoLabelButton() {}

    // The focus left an editor: show the error state if the typed text cannot
    // be taken (see QzmInputError), and recolour; unless designing and only
    // in edit mode, as the other editor events.
    void QzmInputLeft();

    // The "edit mode only" pattern of most editor handlers: unless designing and
    // while edit mode is on, raise the event, recolour, notify the manager.
    void QzmEditModeEvent(void (Tqzm::*event)(Tqzm *));

    // The first-time reference rule: true when a QzmText write is to become the
    // reference value (always at design time, at run time only the first time).
    bool QzmTakeReference();

    // Colour of a role from the manager, or the default without one.
    TColor QzmRoleColor(int iNr) const;
    // The simpler colour painted after loading: enabled in edit mode, else disabled.
    TColor QzmStartColor() const;
    // Makes the inner editor(s) read-only (output field or edit mode off).
    virtual void QzmApplyReadOnly() {}

    // QzmAlignment as a Qt alignment, vertically centred.
    static Qt::Alignment QzmQtAlignment(TAlignment Value);
    // The start colour painting of Loaded: height QzmLoadedHeight, editors in the start colour.
    void QzmLoadedStart();
    // The height a one-line kind takes when loaded: 21, and with the caption
    // above or below (lpTop, lpBottom) the caption's height on top of that.
    int QzmLoadedHeight() const;

    // Width of m_Edit when m_Edit2 stands beside it.
    virtual int QzmEditWidthBesideSecond(int iAvailable) const { return iAvailable / 2; }
    void QzmArrangeParts();

    // The literals of the kinds in dialect d: the forms of the form manager
    // (SqxStringToSQL, SqxDoubleToSQL, SqxDateToSQL, SqxBooleanToSQL).
    static QString QzmStringToSQL(const qz::SqlDialect &d, const QString &sValue) { return d.profileStringLiteral(sValue); }
    static QString QzmDoubleToSQL(const qz::SqlDialect &d, double rValue) { return d.realLiteral(rValue); }
    static QString QzmDateToSQL(const qz::SqlDialect &d, TDateTime dValue) { return d.profileDateLiteral(dValue); }
    static QString QzmBooleanToSQL(const qz::SqlDialect &d, bool bValue) { return d.profileBooleanLiteral(bValue); }

    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

    // For the kinds: their type and field codes, whether they take input, and
    // the first-time reference rule's flag.
    void setQzmTypeCode(int iCode) { m_iQzmTypeCode = iCode; }
    void setQzmFieldCode(int iCode) { m_iQzmFieldCode = iCode; }
    void setQzmEditable(bool bEditable) { m_bQzmEditable = bEditable; }
    bool isFirstTime() const { return m_bFirstTime; }
    void setFirstTime(bool bFirstTime) { m_bFirstTime = bFirstTime; }

    // The inner editors the kind creates in CreateEditControl (m_Edit, EditControl()).
    QPointer<QWidget> m_Edit;
    QPointer<QWidget> m_Edit2;
    QPointer<QWidget> m_Edit3;

private:
    bool m_bQzmEditable = true;
    QPixmap m_oGlyph;
    QString m_sQzmParam;
    QPointer<QLabel> m_Label;
    QPointer<QLabel> m_Einheit;
    QPointer<QPushButton> m_Auswahl;
    QPointer<QWidget> m_AuswahlPanel;
    QPointer<QPushButton> m_LabelButton;
    QPointer<QWidget> m_LabelButtonPanel;
    bool m_Label_AutoSize = false;
    bool m_Label_Bold = false;
    bool m_Label_Button = false;
    int m_Label_Height = 13;
    TLabelPos m_Label_Pos = lpLeft;
    int m_Label_Width = 100;
    bool m_Auswahl_Visible = false;
    QString m_Einheit_Caption;
    bool m_Edit_Modified = false;
    bool m_bQzmZwang = false;
    bool m_bQzmEditMode = false;
    bool m_bReadOnly = false;
    QPointer<qz::ControlManager> m_oQZM;
    bool m_bQzmAusgabeFeld = false;
    bool m_bQzmIsUpdateable = false;
    bool m_bQzmDoNotUpdate = false;
    QString m_sQzmFieldname;
    int m_iQzmTypeCode = 0;
    int m_iQzmFieldCode = 0;
    QString m_Label_Caption;
    TColor m_iColor = 0;

    // The first-time reference rule (QzmTakeReference), for every kind that has a reference value.
    bool m_bFirstTime = true;

    // Sets a field of the caption, unit or selection button and rebuilds them; nothing when it holds the value.
    template <typename T>
    void setCaptionPart(T &field, const T &value)
    {
        if (value == field)
            return;
        field = value;
        UpdateLabel();
    }
    // Height of the caption above or below the editors; 0 at lpLeft and lpRight.
    int captionHeight() const;
    void removeCaptionLabel();
    void removeCaptionButton();
    void createCaptionLabel();
    void createCaptionButton();
    void updateAuswahl();
    void updateEinheit();
    void applyHint();
    // Caption and unit label in colours that read on the window: black (gray
    // when disabled) on a light window, the palette's own on a dark one.
    QColor captionTextColor() const;
    void applyCaptionColors();
    // Accessible name (the caption without its mnemonic) and description (the
    // hint) of the inner editors.
    void applyAccessibleTexts();

    bool m_bDesigning = false;
    bool m_bInputErrorDue = false;   // the focus left the field while its text could not be taken
    QString m_sShownInputError;      // the error shown (colour and tooltip), empty for none
    bool m_bEnabled = true;
    QString m_sHint;
    bool m_bShowHint = false;
    QPointer<qz::FocusFrame> m_focusFrame;
};

namespace qz {
// Calls Loaded() on every control of the kit in a form that has just been
// built from its stored layout.
void notifyLoaded(QWidget *form);
} // namespace qz

using TLabelPos = Tqzm::TLabelPos;
using TAlignment = Tqzm::TAlignment;
// The cancellable button event (OnAuswahlClick, OnLabelButtonClick): the
// control passes DoCancel false; a handler that sets it true suppresses the
// control's default action.
using TButtonClickEvent = void (Tqzm::*)(Tqzm *Sender, bool &DoCancel);
