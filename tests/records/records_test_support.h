#pragma once
// SPDX-License-Identifier: MIT
// What the record tests share: a concrete record class over a field table,
// and a database component that records its statements and fails on demand.

#include "database/cprg_QZ_SQX_component.h"
#include "records/cpas_QZ_odv.h"
#include "tests/common/test_databases.h"  // also prints QString in failures

#include <QList>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

namespace qz::test {

struct FieldDef {
    QString name;
    QString type;  // INT STR FLT DAT CHK MEM (or anything else for an unknown type)
    QString size;
};

// A record whose class describes the fields of a table given at construction;
// values are kept as QVariants and converted by the getters.
class TableRecord : public TQZRecord {
public:
    explicit TableRecord(QList<FieldDef> fields, QString objectName = QStringLiteral("TTableRecord"))
        : m_fields(std::move(fields)), m_sObjectName(std::move(objectName)), m_values(size_t(m_fields.size()))
    {
    }

    QString ClassGetObjectName() const override { return m_sObjectName; }
    int ClassGetVarCount() const override { return int(m_fields.size()); }
    QString ClassGetNamByNr(int Nr) const override { return def(Nr).name; }
    QString ClassGetTypByNr(int Nr) const override { return def(Nr).type; }
    QString ClassGetSizByNr(int Nr) const override { return def(Nr).size; }

    int GetInt(int Nr) const override { return value(Nr).toInt(); }
    TDateTime GetDate(int Nr) const override { return value(Nr).toDouble(); }
    double GetDouble(int Nr) const override { return value(Nr).toDouble(); }
    QString GetString(int Nr) const override { return value(Nr).toString(); }
    bool GetBool(int Nr) const override { return value(Nr).toBool(); }
    void SetInt(int Nr, int Value) override { set(Nr, Value); }
    void SetDate(int Nr, TDateTime Value) override { set(Nr, Value); }
    void SetDouble(int Nr, double Value) override { set(Nr, Value); }
    void SetString(int Nr, const QString &Value) override { set(Nr, Value); }
    void SetBool(int Nr, bool Value) override { set(Nr, Value); }

    // Reads every field of the current row by its type.
    void FillFromDbRecord(TSQX *p_SQX) override
    {
        for (int Nr = 1; Nr <= VarCount(); ++Nr) {
            const QString sName = GetVarName(Nr);
            switch (fieldTypeOf(GetVarType(Nr))) {
            case FieldType::Int: SetInt(Nr, p_SQX->gI(sName)); break;
            case FieldType::Str:
            case FieldType::Mem: SetString(Nr, p_SQX->gS(sName)); break;
            case FieldType::Flt: SetDouble(Nr, p_SQX->gR(sName)); break;
            case FieldType::Dat: SetDate(Nr, p_SQX->gD(sName)); break;
            case FieldType::Chk: SetBool(Nr, p_SQX->gB(sName)); break;
            case FieldType::Unknown: break;
            }
        }
    }

    QVariant value(int Nr) const { return valid(Nr) ? m_values[size_t(Nr - 1)] : QVariant(); }
    void set(int Nr, const QVariant &v)
    {
        if (valid(Nr))
            m_values[size_t(Nr - 1)] = v;
    }
    void setByName(const QString &sName, const QVariant &v) { set(GetVarIndex(sName), v); }
    QVariant byName(const QString &sName) const { return value(GetVarIndex(sName)); }

private:
    bool valid(int Nr) const { return Nr >= 1 && Nr <= int(m_fields.size()); }
    FieldDef def(int Nr) const { return valid(Nr) ? m_fields[Nr - 1] : FieldDef{}; }

    QList<FieldDef> m_fields;
    QString m_sObjectName;
    std::vector<QVariant> m_values;
};

// A database component without a database: Execute and QueryOpen record the
// statement and answer with failExecute / failQuery (empty = success); the
// key query's row holds maxValue (or no row with emptyResult).
class RecordingSQX : public TSQX {
public:
    QString Execute(const QString &p_sSQL) override
    {
        executed << p_sSQL;
        return failExecute ? failExecute(p_sSQL, int(executed.size())) : QString();
    }
    QString QueryOpen(const QString &p_sSQL) override
    {
        queried << p_sSQL;
        m_bOpen = true;
        return failQuery;
    }
    QString QueryClose() override
    {
        m_bOpen = false;
        return QString();
    }
    bool Eof() override { return !m_bOpen || emptyResult; }
    qint32 gI(const QString &Variable) override { return Variable == QLatin1String("maxy") ? maxValue : 0; }

    QStringList executed;
    QStringList queried;
    std::function<QString(const QString &sql, int number)> failExecute;
    QString failQuery;
    qint32 maxValue = 0;
    bool emptyResult = false;

private:
    bool m_bOpen = false;
};

} // namespace qz::test
