// SPDX-License-Identifier: MIT

#include "controls/cprg_QZ_Controls_label.h"

#include <QLabel>

namespace {

Qt::Alignment labelAlignment(TAlignment alignment)
{
    switch (alignment) {
    case Tqzm::taRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
    case Tqzm::taCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    case Tqzm::taLeftJustify:
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

Tqzm_LAB_::Tqzm_LAB_(QWidget *parent) : Tqzm(parent)
{
    setQzmTypeCode(2);
    setQzmFieldCode(1);
    setQzmEditable(false);
    QzmBuildControl();
}

QLabel *Tqzm_LAB_::Label() const
{
    return qobject_cast<QLabel *>(m_Edit.data());
}

void Tqzm_LAB_::CreateEditControl(QWidget *Owner)
{
    auto *label = new QLabel(Owner);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(labelAlignment(m_oAlignment));
    m_Edit = label;
}

void Tqzm_LAB_::SetQzmAlignment(TAlignment Value)
{
    m_oAlignment = Value;
    if (QLabel *label = Label())
        label->setAlignment(labelAlignment(Value));
}

QString Tqzm_LAB_::GetQzmText() const
{
    const QLabel *label = Label();
    return label ? label->text() : QString();
}

void Tqzm_LAB_::SetQzmText(const QString &Value)
{
    if (QLabel *label = Label())
        label->setText(Value);
}

QString Tqzm_LAB_::QzmValueSQL(const qz::SqlDialect &d) const
{
    return QzmStringToSQL(d, GetQzmText());
}

void Tqzm_LAB_::SetQzmEditMode(bool Value)
{
    SetEnableButtons(Value);
}
