#pragma once
// SPDX-License-Identifier: MIT
// Tqzm_CHK_, the check box kind: a Boolean value shown by one of three
// pictures (display, input, changed), each holding an unchecked and a checked
// image, so that the box itself shows the state of the field.

#include "controls/cprg_QZ_Controls_base.h"

#include <QPixmap>

namespace qz {
class CheckBox;
}

class Tqzm_CHK_ : public Tqzm {
    Q_OBJECT
    Q_PROPERTY(Tqzm::TAlignment QzmAlignment READ GetQzmAlignment WRITE SetQzmAlignment)
    Q_PROPERTY(QString QzmTextForTrue READ GetQzmTextForTrue WRITE SetQzmTextForTrue)
    Q_PROPERTY(QString QzmTextForFalse READ GetQzmTextForFalse WRITE SetQzmTextForFalse)

public:
    explicit Tqzm_CHK_(QWidget *parent = nullptr);

    TAlignment GetQzmAlignment() const { return m_oAlignment; }
    void SetQzmAlignment(TAlignment Value);
    QString GetQzmTextForTrue() const { return m_sTextForTrue; }
    void SetQzmTextForTrue(const QString &Value) { m_sTextForTrue = Value; }
    QString GetQzmTextForFalse() const { return m_sTextForFalse; }
    void SetQzmTextForFalse(const QString &Value) { m_sTextForFalse = Value; }

    // The box's state (false without editor).
    bool QzmValue() const;
    void SetQzmValue(bool Value);
    bool QzmValueOrg() const { return m_bValueOrg; }
    void SetQzmValueOrg(bool Value) { m_bValueOrg = Value; }

    // The three pictures, 48 x 24 each: unchecked and checked image side by side.
    const QPixmap &BitmapForOutput() const { return m_oBitmapForOutput; }
    const QPixmap &BitmapForInput() const { return m_oBitmapForInput; }
    const QPixmap &BitmapForChange() const { return m_oBitmapForChange; }
    // The picture the box shows now (one of the three).
    QPixmap QzmShownBitmap() const;

    qz::CheckBox *CheckBox() const;

    QString GetQzmText() const override;
    void SetQzmText(const QString &Value) override;
    bool GetQzmModified() const override;
    bool GetQzmIsPlausiZwang() const override { return true; }
    void QzmExecute_ValToOrg() override;
    void QzmExecute_OrgToVal() override;
    QString QzmValueSQL(const qz::SqlDialect &d) const override;
    bool QzmReferenceValue(const qz::SqlDialect &d, qz::LoadedValue &value) const override;
    void SetQzmEditMode(bool Value) override;
    bool UpdateQzmGlyph() override;
    void Loaded() override;

protected:
    void CreateEditControl(QWidget *Owner) override;
    void EditClick(QObject *Sender) override;
    void EditChange(QObject *Sender) override;
    void QzmApplyReadOnly() override;

private:
    bool isReadOnlyNow() const { return GetQzmAusgabeFeld() || !QzmEditMode(); }
    void showBitmap(const QPixmap &bitmap);

    bool m_bValueOrg = false;
    QString m_sTextForTrue;
    QString m_sTextForFalse;
    QPixmap m_oBitmapForOutput;
    QPixmap m_oBitmapForInput;
    QPixmap m_oBitmapForChange;
    TAlignment m_oAlignment = taLeftJustify;
};
