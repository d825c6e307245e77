#pragma once
// SPDX-License-Identifier: MIT
// Tqzm_LAB_, the read-only label kind: its value is the caption it shows.  It
// has no reference value, is never modified and never enters edit mode.

#include "controls/cprg_QZ_Controls_base.h"

class QLabel;

class Tqzm_LAB_ : public Tqzm {
    Q_OBJECT
    Q_PROPERTY(Tqzm::TAlignment QzmAlignment READ GetQzmAlignment WRITE SetQzmAlignment)

public:
    explicit Tqzm_LAB_(QWidget *parent = nullptr);

    TAlignment GetQzmAlignment() const { return m_oAlignment; }
    void SetQzmAlignment(TAlignment Value);

    QLabel *Label() const;

    // The caption; writing either has no effect.
    QString QzmValue() const { return GetQzmText(); }
    void SetQzmValue(const QString &Value) { Q_UNUSED(Value); }
    QString QzmValueOrg() const { return GetQzmText(); }
    void SetQzmValueOrg(const QString &Value) { Q_UNUSED(Value); }

    QString GetQzmText() const override;
    void SetQzmText(const QString &Value) override;
    bool GetQzmModified() const override { return false; }
    void QzmExecute_ValToOrg() override {}
    void QzmExecute_OrgToVal() override {}
    QString QzmValueSQL(const qz::SqlDialect &d) const override;
    // Edit mode stays off; only the buttons follow the value.
    void SetQzmEditMode(bool Value) override;

protected:
    void CreateEditControl(QWidget *Owner) override;

private:
    TAlignment m_oAlignment = taLeftJustify;
};
