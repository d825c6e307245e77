// SPDX-License-Identifier: MIT

#include "controls/cprg_QZ_Controls_check.h"

#include "controls/kit_pictures.h"

#include "platform/widgets/check_box.h"

// The pictures live in this library's resources; a static library has to
// register them itself (the function must stand outside any namespace).
static void initCheckPictures()
{
    // The flag lets the first check box register the pictures; later ones return at once.
    static bool bDone = false;
    if (bDone)
        return;
    Q_INIT_RESOURCE(cprg_QZ_Controls_choice);
    bDone = true;
}

namespace {

Qt::Alignment toQtAlignment(TAlignment alignment)
{
    switch (alignment) {
    case Tqzm::taRightJustify: return Qt::AlignRight;
    case Tqzm::taCenter: return Qt::AlignHCenter;
    case Tqzm::taLeftJustify:
    default: return Qt::AlignLeft;
    }
}

} // namespace

Tqzm_CHK_::Tqzm_CHK_(QWidget *parent) : Tqzm(parent)
{
    setQzmTypeCode(5);
    setQzmFieldCode(6);
    // Until a form sets its own texts, GetQzmText gives "1" for a ticked box and "0" for an
    // unticked one.
    if (m_sTextForTrue.isEmpty())
        m_sTextForTrue = QStringLiteral("1");
    if (m_sTextForFalse.isEmpty())
        m_sTextForFalse = QStringLiteral("0");
    QzmBuildControl();
}

// Null before CreateEditControl has run and once the editor is destroyed (m_Edit is a QPointer),
// so callers test the result.
qz::CheckBox *Tqzm_CHK_::CheckBox() const
{
    return qobject_cast<qz::CheckBox *>(m_Edit.data());
}

void Tqzm_CHK_::CreateEditControl(QWidget *Owner)
{
    initCheckPictures();
    m_oBitmapForOutput = qz::kitPicture("TQZMCHK_OUTPUT");
    m_oBitmapForInput = qz::kitPicture("TQZMCHK_INPUT");
    m_oBitmapForChange = qz::kitPicture("TQZMCHK_CHANGE");

    auto *box = new qz::CheckBox(Owner);
    box->setAlignment(toQtAlignment(m_oAlignment));
    box->setGlyph(m_oBitmapForOutput, 2);
    // clicked comes from user clicks, not from setChecked; toggled comes with every change of
    // state, also one made by SetQzmValue or SetQzmText. On a user click toggled comes first, so
    // OnChange precedes OnClick.
    connect(box, &QAbstractButton::clicked, this, [this, box] { EditClick(box); });
    connect(box, &QAbstractButton::toggled, this, [this, box] { EditChange(box); });
    m_Edit = box;
}

void Tqzm_CHK_::SetQzmAlignment(TAlignment Value)
{
    m_oAlignment = Value;
    if (qz::CheckBox *box = CheckBox())
        box->setAlignment(toQtAlignment(Value));
}

void Tqzm_CHK_::showBitmap(const QPixmap &bitmap)
{
    if (qz::CheckBox *box = CheckBox())
        box->setGlyph(bitmap, 2);
}

QPixmap Tqzm_CHK_::QzmShownBitmap() const
{
    const qz::CheckBox *box = CheckBox();
    return box ? box->glyph() : QPixmap();
}

bool Tqzm_CHK_::QzmValue() const
{
    const qz::CheckBox *box = CheckBox();
    return box && box->isChecked();
}

// Leaves the reference value alone, so a write that differs from it makes the field modified.
void Tqzm_CHK_::SetQzmValue(bool Value)
{
    if (qz::CheckBox *box = CheckBox())
        box->setChecked(Value);
    // The picture follows the new state, so that putting the reference value
    // back (undo) leaves no "changed" picture behind.
    UpdateQzmGlyph();
}

QString Tqzm_CHK_::GetQzmText() const
{
    return QzmValue() ? m_sTextForTrue : m_sTextForFalse;
}

// Everything except the false text, compared without regard to case, ticks the box: with "0" as
// false text, "0" unticks it, while "1" and "abc" tick it.
void Tqzm_CHK_::SetQzmText(const QString &Value)
{
    const bool bChecked = Value.compare(m_sTextForFalse, Qt::CaseInsensitive) != 0;
    if (qz::CheckBox *box = CheckBox())
        box->setChecked(bChecked);
    // At run time the first write sets the reference; after a first "1", a later "0" counts as a
    // change.
    if (QzmTakeReference())
        m_bValueOrg = QzmValue();
    UpdateQzmGlyph();
}

bool Tqzm_CHK_::GetQzmModified() const
{
    // Compared with the reference, not tracked by a flag: ticking and unticking again leaves the
    // field unmodified.
    return QzmValue() != m_bValueOrg;
}

void Tqzm_CHK_::QzmExecute_ValToOrg()
{
    m_bValueOrg = QzmValue();
    UpdateQzmGlyph();
}

void Tqzm_CHK_::QzmExecute_OrgToVal()
{
    SetQzmValue(m_bValueOrg);
}

QString Tqzm_CHK_::QzmValueSQL(const qz::SqlDialect &d) const
{
    return QzmBooleanToSQL(d, QzmValue());
}

bool Tqzm_CHK_::QzmReferenceValue(const qz::SqlDialect &d, qz::LoadedValue &value) const
{
    // Built from the reference, not from the box's present state, because the guarded UPDATE
    // compares with what the column held before editing.
    value = {d.booleanLiteral(m_bValueOrg), qz::FieldType::Chk, !m_bValueOrg};
    return true;
}

// The order of the tests matters: outside edit mode even a changed value shows the display
// picture, while in edit mode a change outranks the output field.
bool Tqzm_CHK_::UpdateQzmGlyph()
{
    if (!QzmEditMode())
        showBitmap(m_oBitmapForOutput);
    else if (GetQzmModified())
        showBitmap(m_oBitmapForChange);
    else if (GetQzmAusgabeFeld())
        showBitmap(m_oBitmapForOutput);
    else
        showBitmap(m_oBitmapForInput);
    return false;
}

void Tqzm_CHK_::QzmApplyReadOnly()
{
    if (qz::CheckBox *box = CheckBox()) {
        box->setReadOnly(isReadOnlyNow());
        if (isReadOnlyNow())
            showBitmap(m_oBitmapForOutput);
    }
}

void Tqzm_CHK_::SetQzmEditMode(bool Value)
{
    // The base call comes first because isReadOnlyNow reads the edit mode it stores.
    // QzmApplyReadOnly must follow showBitmap: for an output field it replaces the input picture
    // just set with the display picture.
    Tqzm::SetQzmEditMode(Value);
    SetEnableButtons(Value);
    showBitmap(Value ? m_oBitmapForInput : m_oBitmapForOutput);
    QzmApplyReadOnly();
    UpdateQzmColor();   // the check box itself is not repainted
}

void Tqzm_CHK_::Loaded()
{
    showBitmap(QzmEditMode() ? m_oBitmapForInput : m_oBitmapForOutput);
    resize(width(), QzmLoadedHeight());
}

void Tqzm_CHK_::EditClick(QObject *Sender)
{
    Q_UNUSED(Sender);
    if (isDesigning() || !QzmEditMode())
        return;
    // A slot connected to OnClick may delete this control; the guard then keeps the code below
    // from touching it.
    QPointer<Tqzm> self(this);
    emit OnClick(this);
    if (!self)
        return;
    UpdateQzmGlyph();
    QzmSetNotifyButtons();
}

void Tqzm_CHK_::EditChange(QObject *Sender)
{
    Q_UNUSED(Sender);
    // Edit mode is not tested here, unlike in EditClick, so values written by the program raise
    // OnChange too. The picture is left to SetQzmValue, SetQzmText and EditClick, which refresh it
    // after the change.
    if (isDesigning())
        return;
    QPointer<Tqzm> self(this);
    emit OnChange(this);
    if (self)
        QzmSetNotifyButtons();
}
