#pragma once
// SPDX-License-Identifier: MIT
// Tqzm_EDD_, the date field with an optional time part.  Type code 4, kind
// number 4.
//
// Its value text is the 14-character timestamp "yyyymmddhhnnss"; an empty
// text and every text at or below "18991230000000" is the empty date.  The
// date part shows and reads "dd.mm.yyyy" whatever the locale, so a date
// written always reads back.  QzmFieldWidth2 > 0 gives the control a time
// part of that width; 0 or less makes it a date-only field.
//
// Typed text that is no date ("31.02.1964", a date before 1900) or no time
// ("25:99") is not taken: QzmInputError says so ("Kein gültiges Datum",
// "Keine gültige Uhrzeit"), the field shows it once the focus has left the
// part, and the form manager and the records refuse to save it.  While
// either part holds such text the field holds no value at all: QzmText is
// the empty text, QzmValue 0 (no date) and QzmTextSQL "NULL", never the
// other part alone nor a timestamp built from the typed digits.  Whoever
// writes the value asks QzmInputError first; the empty date only keeps a
// caller that does not from storing an impossible one.
//
// An emptied part means no date (or no time); so does the bare mask of the
// date part (".  ."), for the value and for the input check alike, so that a
// time typed beside it is a time without a date.

#include "controls/cprg_QZ_Controls_base.h"
#include "platform/widgets/date_edit.h"
#include "platform/widgets/time_edit.h"

class Tqzm_EDD_ : public Tqzm {
    Q_OBJECT
    Q_PROPERTY(int QzmFieldWidth2 READ GetQzmFieldWidth2 WRITE SetQzmFieldWidth2)
    Q_PROPERTY(Tqzm::TAlignment QzmAlignment READ GetQzmAlignment WRITE SetQzmAlignment)
public:
    explicit Tqzm_EDD_(QWidget *parent = nullptr);

    QString GetQzmText() const override;
    void SetQzmText(const QString &Value) override;
    // TimestampToDateTime of the value text; 0 in the error state.
    TDateTime QzmValue() const;
    void SetQzmValue(TDateTime Value);
    TDateTime QzmValueOrg() const;
    void SetQzmValueOrg(TDateTime Value);
    // Also true while a part holds typed text that is no date or time.
    bool GetQzmModified() const override;
    QString QzmInputError() const override;
    // The date part; the time part when only it holds text that is no time.
    void SetFocus() override;
    bool GetQzmIsPlausiZwang() const override;
    void QzmExecute_ValToOrg() override;
    void QzmExecute_OrgToVal() override;
    QString QzmValueSQL(const qz::SqlDialect &d) const override;
    bool QzmReferenceValue(const qz::SqlDialect &d, qz::LoadedValue &value) const override;
    void SetQzmEditMode(bool Value) override;
    void UpdateQzmColor() override;
    void Loaded() override;

    int GetQzmFieldWidth2() const { return m_QzmFieldWidth2; }
    void SetQzmFieldWidth2(int Value);
    bool HasTimePart() const { return m_QzmFieldWidth2 > 0; }
    TAlignment GetQzmAlignment() const { return m_oAlignment; }
    void SetQzmAlignment(TAlignment Value);

    qz::DateEdit *DateEditor() const;
    qz::TimeEdit *TimeEditor() const;

    // True for the empty date: empty text or a text at or below "18991230000000".
    static bool IsEmptyDateText(const QString &sValue);

protected:
    void CreateEditControl(QWidget *Owner) override;
    void QzmApplyReadOnly() override;
    int QzmEditWidthBesideSecond(int iAvailable) const override;

private:
    // Reads the current value text from both parts into m_sValue.  With
    // bTakeFirst (a change of either part) the first value read also becomes
    // the reference value, as the first write would.
    QString readValueText(bool bTakeFirst = false) const;
    // What is wrong with the date part's text; empty when it can be taken.
    QString dateInputError() const;
    // The time part is shown and holds text that is no time of day.
    bool timePartInvalid() const;
    void writeTimeOnly(const QString &sValue);
    void writeParts(TDateTime Value);
    void dateChanged();
    void timeChanged();
    void dateClicked();
    void timeClicked();

    mutable QString m_sValueOrg;
    mutable QString m_sValue;
    TAlignment m_oAlignment = taLeftJustify;
    QPixmap m_oBitmapForButton;
    int m_QzmFieldWidth2 = 80;
};
