#pragma once
// SPDX-License-Identifier: MIT
// One field (column) of a dataset's current record, as the database layer
// hands it out (TSQY::Field, TSQY::bGetFieldValue, TSQY::bSetFieldValue).
// The datasets over Qt SQL implement it; a field object belongs to
// its dataset and lives as long as the dataset's current column layout.

#include <QString>
#include <QVariant>

namespace qz {

class DataField {
public:
    virtual ~DataField() = default;

    virtual QString fieldName() const = 0;
    // The value of the current record; a null QVariant for SQL NULL.
    virtual QVariant value() const = 0;
    // Writes into the dataset's edit buffer; a null QVariant clears the field.
    virtual void setValue(const QVariant &value) = 0;

    bool isNull() const { return value().isNull(); }
    // Boolean accessors: numbers are true when not 0, texts "1", "-1", "true" are true.
    bool asBoolean() const;
    void setAsBoolean(bool bValue) { setValue(QVariant(bValue)); }
};

inline bool DataField::asBoolean() const
{
    const QVariant v = value();
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        bool ok = false;
        const long long n = s.toLongLong(&ok);
        if (ok)
            return n != 0;
        return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    return v.toBool();
}

} // namespace qz
