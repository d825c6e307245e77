#pragma once
// SPDX-License-Identifier: MIT
// A record whose class description is a table of fields: name, type code and
// size per field, numbered from 1.  It keeps one value per field and answers
// the class operations, the value readers and writers and FillFromDbRecord
// from that table, so an application's record class only names its table
// and its fields.

#include "records/cpas_QZ_odv_record.h"

#include <QString>
#include <vector>

namespace qz {

// One column of a record class: name ("PER_Name"), type code ("STR", "INT",
// "FLT", "DAT", "CHK", "MEM") and size as decimal text (characters for STR).
struct FieldSpec {
    QString name;
    QString type;
    QString size;
};

class FieldTableRecord : public TQZRecord {
public:
    // fields[0] is field 1.  The table belongs to the class and outlives every
    // record of it (a function-local static of the derived class).
    explicit FieldTableRecord(const std::vector<FieldSpec> &fields);

    int ClassGetVarCount() const override { return int(m_fields->size()); }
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

    // Reads every field from the current row of the component's working query
    // by its type (gI, gS, gR, gD, gB).
    void FillFromDbRecord(TSQX *p_SQX) override;
    // Every field back to its empty value.
    void clear();

    // The table in the compact form of fCreateTableStatement: "T=" table, the
    // first field as the key ("IN=", a whole number) and primary key ("P="),
    // the others as S<size>, I, R, D, B or M by their type.
    static QString compactTableDescription(const QString &sTable, const std::vector<FieldSpec> &fields);

private:
    struct Value {
        int i = 0;
        double r = 0;
        TDateTime d = 0;
        QString s;
        bool b = false;
    };
    const FieldSpec *spec(int Nr) const;
    Value *value(int Nr);
    const Value *value(int Nr) const;

    const std::vector<FieldSpec> *m_fields;
    std::vector<Value> m_values;
};

} // namespace qz
