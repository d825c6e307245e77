// SPDX-License-Identifier: MIT

#include "controls/cprg_QZ_Controls_edit.h"

#include "controls/input_refusal.h"
#include "util/cmod_string.h"
#include "util/windows1252.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <cmath>

// ======================================================================
// Tqzm_EDT_

Tqzm_EDT_::Tqzm_EDT_(QWidget *parent) : EditorKind(parent)
{
    QzmBuildControl();
    setQzmTypeCode(2);
    setQzmFieldCode(2);
}

void Tqzm_EDT_::CreateEditControl(QWidget *Owner)
{
    // textEdited fires for typing only, not for setText, so the limit tightens again as the user
    // shortens an overlong text. With a limit of 5 and 8 characters loaded, deleting two lowers
    // the maximum from 8 to 6, and it stops falling at 5.
    qz::TextEdit *editor = createEditor(Owner, &QLineEdit::textChanged);
    connect(editor, &QLineEdit::textEdited, this, [this] { applyMaxText(); });
}

QString Tqzm_EDT_::GetText() const
{
    return Editor() ? Editor()->text() : QString();
}

void Tqzm_EDT_::SetText(const QString &Value)
{
    if (!Editor())
        return;
    // QLineEdit would cut the text to its maximum length; the limit is for typing.
    if (m_iQzmMaxText > 0)
        Editor()->setMaxLength(qMax(m_iQzmMaxText, int(Value.size())));
    Editor()->setText(Value);
}

void Tqzm_EDT_::applyMaxText()
{
    // Never shorter than the text it holds (QLineEdit would cut it): a longer
    // text can be shortened but not lengthened.
    if (Editor())
        Editor()->setMaxLength(m_iQzmMaxText > 0 ? qMax(m_iQzmMaxText, int(Editor()->text().size())) : 32767);
}

QString Tqzm_EDT_::QzmValue() const
{
    return GetText();
}

void Tqzm_EDT_::SetQzmValue(const QString &Value)
{
    SetText(Value);
}

bool Tqzm_EDT_::GetQzmIsPlausiZwang() const
{
    // Blanks alone do not fill a mandatory field, although GetText returns them untrimmed.
    return !GetQzmZwang() || !GetText().trimmed().isEmpty();
}

QString Tqzm_EDT_::QzmValueSQL(const qz::SqlDialect &d) const
{
    return QzmStringToSQL(d, GetText());
}

// An empty reference sets the third member of the result but still gets a string literal, not
// NULL.
bool Tqzm_EDT_::QzmReferenceValue(const qz::SqlDialect &d, qz::LoadedValue &value) const
{
    // Exactly as loaded: the writer's trimming is no part of what the column holds.
    value = {d.stringLiteral(m_sValueOrg), qz::FieldType::Str, m_sValueOrg.isEmpty()};
    return true;
}

void Tqzm_EDT_::Loaded()
{
    QzmLoadedStart();
}

void Tqzm_EDT_::SetPasswordChar(const QString &Value)
{
    m_sPasswordChar = Value;
    // Just the first character decides: a blank or null character shows plain text, as an empty
    // string does. Any other one switches to password echo, where QLineEdit draws its own mask
    // character and not the one given here.
    const bool password = !Value.isEmpty() && !Value.at(0).isSpace() && !Value.at(0).isNull();
    if (Editor())
        Editor()->setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
}

int Tqzm_EDT_::GetQzmMaxText() const
{
    return m_iQzmMaxText;
}

void Tqzm_EDT_::SetQzmMaxText(int Value)
{
    // 0 (or less) is no limit, as QLineEdit's 32767.
    m_iQzmMaxText = qMax(0, Value);
    applyMaxText();
}

// ======================================================================
// Tqzm_EDI_

Tqzm_EDI_::Tqzm_EDI_(QWidget *parent) : EditorKind(parent)
{
    QzmBuildControl();
    setQzmTypeCode(1);
    setQzmFieldCode(3);
}

void Tqzm_EDI_::CreateEditControl(QWidget *Owner)
{
    qz::SpinEdit *editor = createEditor(Owner, &qz::SpinEdit::editTextChanged);
    connect(editor, &qz::SpinEdit::editingLeft, this, &Tqzm_EDI_::QzmInputLeft);
}

QString Tqzm_EDI_::GetText() const
{
    return Editor() ? Editor()->editText() : QString();
}

void Tqzm_EDI_::SetText(const QString &Value)
{
    if (Editor())
        Editor()->setEditText(Value);
}

int Tqzm_EDI_::QzmValue() const
{
    // Text that is no whole number reads as 0, so callers that must tell it from a typed 0 have to
    // ask QzmInputError.
    if (!QzmInputError().isEmpty())
        return 0;
    return TextToIntDef(GetText(), 0);
}

void Tqzm_EDI_::SetQzmValue(int Value)
{
    SetText(QString::number(Value));
}

int Tqzm_EDI_::QzmValueOrg() const
{
    return TextToIntDef(m_sValueOrg, 0);
}

void Tqzm_EDI_::SetQzmValueOrg(int Value)
{
    m_sValueOrg = QString::number(Value);
}

bool Tqzm_EDI_::GetQzmIsPlausiZwang() const
{
    // Zero and negative numbers leave a mandatory field unfilled, and so does text that cannot be
    // taken, because it reads as 0.
    return !GetQzmZwang() || QzmValue() > 0;
}

QString Tqzm_EDI_::QzmValueSQL(const qz::SqlDialect &d) const
{
    // Writes an integer literal in every case, never NULL: an empty field gives the literal for 0.
    return d.integerLiteral(QzmValue());
}

bool Tqzm_EDI_::QzmReferenceValue(const qz::SqlDialect &d, qz::LoadedValue &value) const
{
    const int iOrg = TextToIntDef(m_sValueOrg, 0);
    // An empty or unreadable reference text has already become 0 here, so it cannot be told from a
    // stored 0 and both set the third member.
    value = {d.integerLiteral(iOrg), qz::FieldType::Int, iOrg == 0};
    return true;
}

void Tqzm_EDI_::Loaded()
{
    QzmLoadedStart();
}

QString Tqzm_EDI_::QzmInputError() const
{
    return Editor() && Editor()->hasInvalidText() ? qz::noWholeNumberText() : QString();
}

void Tqzm_EDI_::EditClick(QObject *Sender)
{
    Q_UNUSED(Sender);
    QzmEditModeEvent(&Tqzm::OnClick);
}

void Tqzm_EDI_::SetQzmIntMinimum(int Value)
{
    m_iQzmIntMinimum = Value;
    // The editor takes both limits in one call, so the stored maximum goes along unchanged.
    if (Editor())
        Editor()->setLimits(m_iQzmIntMinimum, m_iQzmIntMaximum);
}

void Tqzm_EDI_::SetQzmIntMaximum(int Value)
{
    m_iQzmIntMaximum = Value;
    if (Editor())
        Editor()->setLimits(m_iQzmIntMinimum, m_iQzmIntMaximum);
}

// ======================================================================
// Tqzm_EDC_

Tqzm_EDC_::Tqzm_EDC_(QWidget *parent) : EditorKind(parent)
{
    QzmBuildControl();
    setQzmTypeCode(3);
    setQzmFieldCode(5);
}

void Tqzm_EDC_::CreateEditControl(QWidget *Owner)
{
    qz::CurrencyEdit *editor = createEditor(Owner, &qz::CurrencyEdit::valueChanged);
    connect(editor, &qz::CurrencyEdit::editingLeft, this, &Tqzm_EDC_::QzmInputLeft);
}

QString Tqzm_EDC_::GetText() const
{
    return Editor() ? Editor()->editText() : QString();
}

void Tqzm_EDC_::SetText(const QString &Value)
{
    if (Editor())
        Editor()->setEditText(Value);
}

void Tqzm_EDC_::SetQzmText(const QString &Value)
{
    // Reference first, as every editor kind: the change signal of the write
    // sees no modification.
    if (QzmTakeReference()) {
        // The reference is kept twice, as text and as number. GetQzmModified compares the number,
        // so both must be set together; text that does not parse gives the number 0.
        m_sValueOrg = Value;
        m_rValueOrg = TextToFloatDef(Value, 0);
    }
    SetText(Value);
    UpdateQzmColor();
}

double Tqzm_EDC_::QzmValue() const
{
    if (!Editor() || Editor()->hasInvalidText())
        return 0.0;
    return Editor()->value();
}

void Tqzm_EDC_::SetQzmValue(double Value)
{
    if (Editor())
        Editor()->setValue(Value);
}

bool Tqzm_EDC_::GetQzmModified() const
{
    if (Editor() && Editor()->hasInvalidText())
        return true;   // what it holds is no value, so not the reference value
    // Compares numbers and not texts, so another spelling of the same amount is no change. The
    // tolerance absorbs rounding: 12.5 against 12.5000004 is unmodified, 12.5 against 12.51 is
    // modified.
    return std::fabs(QzmValue() - m_rValueOrg) > 0.000001;
}

bool Tqzm_EDC_::GetQzmIsPlausiZwang() const
{
    // The sign does not matter here, unlike in the integer field: -5 fills a mandatory field,
    // while 0.0005 still counts as empty.
    return !GetQzmZwang() || std::fabs(QzmValue()) >= 0.001;
}

void Tqzm_EDC_::QzmExecute_ValToOrg()
{
    // The numeric reference belongs to this class, so it is set here besides what the base does.
    // Without it GetQzmModified would go on comparing with the old number.
    m_rValueOrg = QzmValue();
    EditorKind::QzmExecute_ValToOrg();
}

QString Tqzm_EDC_::QzmValueSQL(const qz::SqlDialect &d) const
{
    const double value = QzmValue();
    // The comparison is exact, without the tolerance of GetQzmModified. Text that is no number
    // reads as 0.0 and so becomes NULL when the null value is 0.
    if (value == m_rNullValue)
        return QStringLiteral("NULL");
    return QzmDoubleToSQL(d, value);
}

bool Tqzm_EDC_::QzmReferenceValue(const qz::SqlDialect &d, qz::LoadedValue &value) const
{
    // A NULL reads as 0; the null value is written as NULL.
    const bool bNull = m_rValueOrg == m_rNullValue;
    // The third member is set for the null value and for 0 alike. With a null value of -1, a
    // reference of -1 gives NULL and a reference of 0 gives a real literal, both with the member
    // set.
    value = {bNull ? QStringLiteral("NULL") : d.exactRealLiteral(m_rValueOrg), qz::FieldType::Flt,
             bNull || m_rValueOrg == 0};
    return true;
}

void Tqzm_EDC_::Loaded()
{
    QzmLoadedStart();
}

QString Tqzm_EDC_::QzmInputError() const
{
    return Editor() && Editor()->hasInvalidText() ? qz::noNumberText() : QString();
}

void Tqzm_EDC_::SetFont(const QFont &Value)
{
    EditorKind::SetFont(Value);
    // A font set explicitly ends the following of the parent font until SetParentFont(true) is
    // called.
    m_bParentFont = false;
}

void Tqzm_EDC_::SetParentFont(bool Value)
{
    // Passing false only records the flag; the editor keeps the font it has. A default QFont sets
    // no attributes of its own, which is why the editor inherits again on true.
    m_bParentFont = Value;
    if (Value && m_Edit)
        m_Edit->setFont(QFont());   // follow the control's font again
}

void Tqzm_EDC_::SetQzmDblMinimum(double Value)
{
    m_rQzmDblMinimum = Value;
    if (Editor())
        Editor()->setLimits(m_rQzmDblMinimum, m_rQzmDblMaximum);
}

void Tqzm_EDC_::SetQzmDblMaximum(double Value)
{
    m_rQzmDblMaximum = Value;
    if (Editor())
        Editor()->setLimits(m_rQzmDblMinimum, m_rQzmDblMaximum);
}

QString Tqzm_EDC_::GetQzmDblDisplayFormat() const
{
    return Editor() ? Editor()->displayFormat() : QString();
}

void Tqzm_EDC_::SetQzmDblDisplayFormat(const QString &Value)
{
    if (Editor())
        Editor()->setDisplayFormat(Value);
}

int Tqzm_EDC_::GetQzmDblDecimals() const
{
    return Editor() ? Editor()->decimals() : 2;
}

void Tqzm_EDC_::SetQzmDblDecimals(int Value)
{
    if (Editor())
        Editor()->setDecimals(Value);
}

// ======================================================================
// Tqzm_MEM_

Tqzm_MEM_::Tqzm_MEM_(QWidget *parent) : EditorKind(parent)
{
    QzmBuildControl();
    setQzmTypeCode(6);
    setQzmFieldCode(18);
}

void Tqzm_MEM_::CreateEditControl(QWidget *Owner)
{
    qz::MemoEdit *editor = createEditor(Owner, &QPlainTextEdit::textChanged);
    // Painted once at creation, while edit mode is still off.
    qz::paintEditorColor(editor, QzmStartColor());
}

// The editor keeps its lines apart by LF; the memo's text has CR LF line
// breaks, because stored memos use CR LF.  Writes take CR LF, LF or CR alone.
QString Tqzm_MEM_::GetText() const
{
    return Editor() ? qz::withCrLf(Editor()->toPlainText()) : QString();
}

void Tqzm_MEM_::SetText(const QString &Value)
{
    if (Editor())
        Editor()->setPlainText(Value);
}

void Tqzm_MEM_::SetQzmText(const QString &Value)
{
    // GetText returns CR LF breaks, so the reference needs the same form: "a", LF, "b" kept as
    // given would differ from the text read back and the memo would count as modified at once.
    if (QzmTakeReference())
        m_sValueOrg = qz::withCrLf(Value);
    SetText(Value);
    UpdateQzmColor();
}

void Tqzm_MEM_::SetQzmValueOrg(const QString &Value)
{
    // Brought to CR LF for the same comparison in GetQzmModified.
    m_sValueOrg = qz::withCrLf(Value);
}

QString Tqzm_MEM_::QzmValue() const
{
    return GetText();
}

void Tqzm_MEM_::SetQzmValue(const QString &Value)
{
    SetText(Value);
}

QString Tqzm_MEM_::QzmTextMitTags() const
{
    const QString text = GetText();
    if (text.isEmpty())
        return QString();
    // CR LF stands first in the pattern so that the pair counts as one break; matched singly, it
    // would add an empty line between any two lines.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();   // a final line break ends the last line, it starts none
    QString joined;
    // Each line gets its own CR LF, the last one too. "a" gives "a" plus one break, and a text
    // already ending in a break comes out with the same single one, because its empty last piece
    // was removed.
    for (const QString &line : std::as_const(lines))
        joined += line + QStringLiteral("\r\n");
    // The way through Windows-1252 and back limits the result to characters of that code page, so
    // it can differ from GetText.
    return qz::fromWindows1252(qz::toWindows1252(joined));
}

bool Tqzm_MEM_::GetQzmModified() const
{
    // Outside edit mode a memo never counts as modified, even when its text differs from the
    // reference.
    return QzmEditMode() && GetText() != m_sValueOrg;
}

bool Tqzm_MEM_::GetQzmIsPlausiZwang() const
{
    return !GetQzmZwang() || !GetText().trimmed().isEmpty();
}

QString Tqzm_MEM_::QzmValueSQL(const qz::SqlDialect &d) const
{
    return QzmStringToSQL(d, GetText());
}

bool Tqzm_MEM_::QzmReferenceValue(const qz::SqlDialect &d, qz::LoadedValue &value) const
{
    // The reference is written untrimmed with its CR LF breaks; an empty one sets the third member
    // but stays a string literal.
    value = {d.stringLiteral(m_sValueOrg), qz::FieldType::Mem, m_sValueOrg.isEmpty()};
    return true;
}

