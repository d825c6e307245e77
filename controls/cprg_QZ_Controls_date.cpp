// SPDX-License-Identifier: MIT

#include "controls/cprg_QZ_Controls_date.h"

#include "controls/kit_pictures.h"

#include "util/cmod_string.h"

#include <QLineEdit>

namespace {

const QString kEmptyDate = QStringLiteral("18991230000000");
const QString kFirstDate = QStringLiteral("19000101000000");
const QString kNoDateDay = QStringLiteral("18991230");

// The date of a "dd.mm.yyyy" text as a timestamp cut to whole days; empty for no date.
QString dateTextToTimestamp(const QString &sText)
{
    const QDate date = qz::DateEdit::parseDate(sText);
    if (!date.isValid())
        return QString();
    return DateTimeToTimestamp(qz::fromDateAndTime(date, QTime(0, 0)));
}

// "hh:nn:ss" from positions 9 to 14 of a timestamp text.
QString timestampTimeText(const QString &sValue)
{
    const QString normalized = NormalizeTimestamp(sValue);
    const auto field = [&normalized](int from) {
        return IntToZeroPad(TextToIntDef(normalized.mid(from, 2), 0), 2, false, QStringLiteral("*"));
    };
    return field(8) + QLatin1Char(':') + field(10) + QLatin1Char(':') + field(12);
}

bool holdsTime(const QString &sValue)
{
    const QString normalized = NormalizeTimestamp(sValue);
    return normalized.size() == 14 && normalized.mid(8) != QLatin1String("000000");
}

// A time without a date: the day part is the day zero 1899-12-30.
bool isTimeOnly(const QString &sValue)
{
    return NormalizeTimestamp(sValue).left(8) == kNoDateDay && holdsTime(sValue);
}

} // namespace

Tqzm_EDD_::Tqzm_EDD_(QWidget *parent) : Tqzm(parent)
{
    m_oBitmapForButton = qz::kitPicture("TQZMEDD_DATE");
    QzmBuildControl();
    setQzmTypeCode(4);
    setQzmFieldCode(4);
}

bool Tqzm_EDD_::IsEmptyDateText(const QString &sValue)
{
    return sValue.isEmpty() || sValue <= kEmptyDate;
}

qz::DateEdit *Tqzm_EDD_::DateEditor() const
{
    return static_cast<qz::DateEdit *>(m_Edit.data());
}

qz::TimeEdit *Tqzm_EDD_::TimeEditor() const
{
    return static_cast<qz::TimeEdit *>(m_Edit2.data());
}

void Tqzm_EDD_::CreateEditControl(QWidget *Owner)
{
    auto *date = new qz::DateEdit(Owner);
    date->setAlignment(QzmQtAlignment(m_oAlignment));
    date->setButtonPicture(m_oBitmapForButton);
    connect(date, &qz::DateEdit::clicked, this, &Tqzm_EDD_::dateClicked);
    connect(date, &qz::DateEdit::textChanged, this, &Tqzm_EDD_::dateChanged);
    connect(date, &qz::DateEdit::editingLeft, this, &Tqzm_EDD_::QzmInputLeft);
    auto *time = new qz::TimeEdit(Owner);
    time->setAlignment(QzmQtAlignment(m_oAlignment));
    connect(time, &qz::TimeEdit::clicked, this, &Tqzm_EDD_::timeClicked);
    connect(time, &QLineEdit::textChanged, this, &Tqzm_EDD_::timeChanged);
    connect(time, &qz::TimeEdit::editingLeft, this, &Tqzm_EDD_::QzmInputLeft);
    m_Edit = date;
    m_Edit2 = time;
    time->setHidden(m_QzmFieldWidth2 <= 0);
}

int Tqzm_EDD_::QzmEditWidthBesideSecond(int iAvailable) const
{
    return iAvailable - m_QzmFieldWidth2;
}

void Tqzm_EDD_::SetQzmFieldWidth2(int Value)
{
    m_QzmFieldWidth2 = Value;
    if (m_Edit2)
        m_Edit2->setHidden(Value <= 0);
    QzmArrangeParts();
}

void Tqzm_EDD_::SetQzmAlignment(TAlignment Value)
{
    m_oAlignment = Value;
    if (DateEditor())
        DateEditor()->setAlignment(QzmQtAlignment(Value));
    if (TimeEditor())
        TimeEditor()->setAlignment(QzmQtAlignment(Value));
}

// ---- the value text ----

QString Tqzm_EDD_::readValueText(bool bTakeFirst) const
{
    auto *self = const_cast<Tqzm_EDD_ *>(this);
    const QString D = DateEditor() ? DateEditor()->text().trimmed() : QString();
    const bool noDate = qz::DateEdit::isEmptyDate(D);
    const QString DS = noDate ? QString() : dateTextToTimestamp(D);
    const bool hasDate = !noDate && DS >= kFirstDate;
    QString value;
    if (!QzmInputError().isEmpty()) {
        // Text that is no date or time gives no value at all, not half of one
        // (the date without its time, or today's date with the typed time).
    } else if (!HasTimePart()) {
        value = hasDate ? DS : QString();
    } else {
        const QString T = TimeEditor() ? TimeEditor()->text().trimmed() : QString();
        // A short form ("0830") reads as the time it stands for even before
        // it is shown in full; other text as the fields between its ":".
        const QTime typed = qz::TimeEdit::parseTime(T);
        QString TS = typed.isValid() ? kNoDateDay + typed.toString(QStringLiteral("HHmmss")) : TimeTextToTimestamp(T);
        if (TS.isEmpty())
            TS = QStringLiteral("00000000000000");
        value = (hasDate ? DS.left(8) : kNoDateDay) + TS.right(6);
    }
    self->m_sValue = value;
    // Only a change takes the first value: reading for a colour or a literal
    // before the first write must not fix an empty reference value.
    if (bTakeFirst && self->isFirstTime() && !isDesigning()) {
        self->m_sValueOrg = value;
        self->setFirstTime(false);
    }
    return value;
}

// Clears the date part and shows only the time of a "18991230hhnnss" text, so
// that a pure time does not turn into today's date.
void Tqzm_EDD_::writeTimeOnly(const QString &sValue)
{
    if (DateEditor())
        DateEditor()->setText(QString());
    if (TimeEditor() && HasTimePart())
        TimeEditor()->setText(timestampTimeText(sValue));
}

void Tqzm_EDD_::writeParts(TDateTime Value)
{
    const QDateTime dateTime = qz::toQDateTime(Value);
    if (DateEditor())
        DateEditor()->setDate(dateTime.date());
    if (TimeEditor())
        TimeEditor()->setTime(dateTime.time());
}

QString Tqzm_EDD_::GetQzmText() const
{
    return readValueText();
}

void Tqzm_EDD_::SetQzmText(const QString &Value)
{
    const bool takeReference = QzmTakeReference();
    {
        const QSignalBlocker blockDate(DateEditor());
        const QSignalBlocker blockTime(TimeEditor());
        if (IsEmptyDateText(Value)) {
            if (DateEditor())
                DateEditor()->setText(QString());
        } else if (isTimeOnly(Value)) {
            writeTimeOnly(Value);
        } else {
            const TDateTime dateTime = TimestampToDateTime(Value);
            if (DateEditor())
                DateEditor()->setDate(qz::toQDateTime(dateTime).date());
            // A timestamp with a time sets the time part too, or the time
            // would be lost on the way back.
            if (HasTimePart() && holdsTime(Value) && TimeEditor())
                TimeEditor()->setText(timestampTimeText(Value));
        }
    }
    if (takeReference) {
        if (isDesigning()) {
            m_sValueOrg = IsEmptyDateText(Value) ? QString() : Value;
        } else {
            // The reference is what the field holds of the text, as it reads
            // back: a date-only field drops the time of "20121027143000", and
            // a field just filled must not count as changed.
            m_sValueOrg = readValueText();
            m_sValue = m_sValueOrg;
        }
    }
    dateChanged();
    UpdateQzmColor();
}

TDateTime Tqzm_EDD_::QzmValue() const
{
    return TimestampToDateTime(readValueText());
}

void Tqzm_EDD_::SetQzmValue(TDateTime Value)
{
    m_sValue = DateTimeToTimestamp(Value);
    {
        const QSignalBlocker blockDate(DateEditor());
        const QSignalBlocker blockTime(TimeEditor());
        if (IsEmptyDateText(m_sValue)) {
            m_sValue.clear();
            if (DateEditor())
                DateEditor()->setText(QString());
            if (TimeEditor())
                TimeEditor()->setText(QString());
        } else {
            writeParts(Value);
        }
    }
    // Both parts are written before the change is handled once, so the value
    // is never read half written.
    dateChanged();
    UpdateQzmColor();
}

TDateTime Tqzm_EDD_::QzmValueOrg() const
{
    return TimestampToDateTime(m_sValueOrg);
}

void Tqzm_EDD_::SetQzmValueOrg(TDateTime Value)
{
    m_sValueOrg = DateTimeToTimestamp(Value);
}

QString Tqzm_EDD_::dateInputError() const
{
    const QString D = DateEditor() ? DateEditor()->text().trimmed() : QString();
    if (!qz::DateEdit::isEmptyDate(D)) {
        const QDate date = qz::DateEdit::parseDate(D);
        if (!date.isValid())
            return QStringLiteral("Kein gültiges Datum");
        if (date < QDate(1900, 1, 1))
            return QStringLiteral("Kein gültiges Datum (frühestens 01.01.1900)");
    }
    return QString();
}

QString Tqzm_EDD_::QzmInputError() const
{
    if (QString sDateError = dateInputError(); !sDateError.isEmpty())
        return sDateError;
    if (timePartInvalid())
        return QStringLiteral("Keine gültige Uhrzeit");
    return QString();
}

bool Tqzm_EDD_::timePartInvalid() const
{
    if (!HasTimePart() || !TimeEditor())
        return false;
    const QString T = TimeEditor()->text();
    return !qz::TimeEdit::isEmptyTime(T) && !qz::TimeEdit::parseTime(T).isValid();
}

void Tqzm_EDD_::SetFocus()
{
    // Where the text to be mended is: the time part when only it holds
    // text that cannot be taken.
    if (dateInputError().isEmpty() && timePartInvalid())
        TimeEditor()->setFocus();
    else
        Tqzm::SetFocus();
}

bool Tqzm_EDD_::GetQzmModified() const
{
    if (!QzmInputError().isEmpty())
        return true;   // what it holds is no value, so not the reference value
    const QString current = readValueText();
    if (IsEmptyDateText(current) && IsEmptyDateText(m_sValueOrg))
        return false;
    return current != m_sValueOrg;
}

bool Tqzm_EDD_::GetQzmIsPlausiZwang() const
{
    return !GetQzmZwang() || QzmValue() >= 0.001;
}

void Tqzm_EDD_::QzmExecute_ValToOrg()
{
    readValueText();
    m_sValueOrg = m_sValue;
    UpdateQzmColor();
}

void Tqzm_EDD_::QzmExecute_OrgToVal()
{
    m_sValue = m_sValueOrg;
    if (isTimeOnly(m_sValueOrg)) {
        {
            const QSignalBlocker blockDate(DateEditor());
            const QSignalBlocker blockTime(TimeEditor());
            writeTimeOnly(m_sValueOrg);
        }
        dateChanged();
    } else {
        SetQzmValue(TimestampToDateTime(m_sValueOrg));
    }
    UpdateQzmColor();
}

QString Tqzm_EDD_::QzmValueSQL(const qz::SqlDialect &d) const
{
    // Every empty date, also the "18991230000000" of a cleared field with a
    // time part, is NULL: an empty date literal is no date to the servers.
    if (IsEmptyDateText(readValueText().trimmed()))
        return QStringLiteral("NULL");
    return QzmDateToSQL(d, QzmValue());
}

bool Tqzm_EDD_::QzmReferenceValue(const qz::SqlDialect &d, qz::LoadedValue &value) const
{
    if (IsEmptyDateText(m_sValueOrg.trimmed())) {
        value = {QStringLiteral("NULL"), qz::FieldType::Dat, true};
        return true;
    }
    const QString sLiteral = QzmDateToSQL(d, TimestampToDateTime(m_sValueOrg));
    value = {sLiteral.isEmpty() ? d.dateLiteral(TimestampToDateTime(m_sValueOrg)) : sLiteral, qz::FieldType::Dat, false};
    return true;
}

// ---- edit mode, colour, events ----

void Tqzm_EDD_::QzmApplyReadOnly()
{
    const bool readOnly = GetQzmAusgabeFeld() || !QzmEditMode();
    if (DateEditor())
        DateEditor()->setReadOnly(readOnly);
    if (TimeEditor())
        TimeEditor()->setReadOnly(readOnly);
}

void Tqzm_EDD_::SetQzmEditMode(bool Value)
{
    Tqzm::SetQzmEditMode(Value);
    QzmApplyReadOnly();
    SetEnableButtons(Value);
    UpdateQzmColor();
}

void Tqzm_EDD_::UpdateQzmColor()
{
    Tqzm::UpdateQzmColor();
    qz::paintEditorColor(m_Edit, QzmColor());
    qz::paintEditorColor(m_Edit2, QzmColor());
}

void Tqzm_EDD_::Loaded()
{
    QzmLoadedStart();
}

void Tqzm_EDD_::dateChanged()
{
    readValueText(true);
    QzmEditModeEvent(&Tqzm::OnChange);
}

void Tqzm_EDD_::timeChanged()
{
    readValueText(true);
    QzmEditModeEvent(&Tqzm::OnChangeUhr);
}

void Tqzm_EDD_::dateClicked()
{
    QzmEditModeEvent(&Tqzm::OnClick);
}

void Tqzm_EDD_::timeClicked()
{
    QzmEditModeEvent(&Tqzm::OnClickUhr);
}
