#pragma once
// SPDX-License-Identifier: MIT
// The record of the demonstration form: one person of the table PER_Personen.
// Its field table is the class description that TQZRecord works on: the key,
// the permanent identifier, name, first name, birth date, salutation (a code
// of the list "ANREDE" in LIX_Listen), a yes/no flag, an amount, a memo and
// the two correction columns.

#include "records/cpas_QZ_odv_record.h"

#include <QString>
#include <array>

namespace qz::demo {

class PersonRecord : public TQZRecord {
public:
    enum FieldNr {
        Id = 1,
        IdPerm,
        Name,
        Vorname,
        Geburt,
        Anrede,
        Aktiv,
        Betrag,
        Notiz,
        Standkorr,
        KrzKorr,
        FieldCount = KrzKorr
    };

    static QString tableName() { return QStringLiteral("PER_Personen"); }
    // The table in the compact form of fCreateTableStatement.
    static QString tableDescription();

    QString ClassGetObjectName() const override { return QStringLiteral("PersonRecord"); }
    int ClassGetVarCount() const override { return FieldCount; }
    QString ClassGetNamByNr(int Nr) const override;
    QString ClassGetTypByNr(int Nr) const override;
    QString ClassGetSizByNr(int Nr) const override;

    int GetInt(int Nr) const override;
    TDateTime GetDate(int Nr) const override;
    double GetDouble(int Nr) const override;
    QString GetString(int Nr) const override;
    bool GetBool(int Nr) const override;
    void SetInt(int Nr, int Value) override;
    void SetDate(int Nr, TDateTime Value) override;
    void SetDouble(int Nr, double Value) override;
    void SetString(int Nr, const QString &Value) override;
    void SetBool(int Nr, bool Value) override;

    // Reads the current row of the component's working query.
    void FillFromDbRecord(TSQX *p_SQX) override;
    // Every field back to its empty value.
    void clear();

private:
    struct Value {
        int i = 0;
        double r = 0;
        TDateTime d = 0;
        QString s;
        bool b = false;
    };
    Value *value(int Nr);
    const Value *value(int Nr) const;

    std::array<Value, FieldCount + 1> m_values{};
};

} // namespace qz::demo
