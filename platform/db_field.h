#pragma once
// SPDX-License-Identifier: MIT
// A field of the current record of a dataset: the value of one column with the
// conversions the back-ends read and write through.  The field belongs to its
// dataset and is valid while the dataset stays open.  Readers never throw;
// writers throw qz::DbError when the dataset is not being edited.

#include "platform/data_field.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace qz {

class DbDataSet;

// Field kinds as the metadata operations describe them.
enum class DbFieldKind {
    Unknown, String, WideString, Memo, WideMemo, Boolean, SmallInt, Integer, Word,
    LargeInt, Float, Currency, Date, Time, DateTime, Blob
};

class DbField : public DataField {
public:
    DbField(DbDataSet *dataSet, int index, QString name, DbFieldKind kind, int size)
        : m_dataSet(dataSet), m_index(index), m_name(std::move(name)), m_kind(kind), m_size(size) {}

    QString fieldName() const override { return m_name; }
    const QString &name() const { return m_name; }
    DbFieldKind dataType() const { return m_kind; }
    // Declared length of character columns, 0 otherwise.
    int size() const { return m_size; }
    int index() const { return m_index; }

    QVariant value() const override;
    // The value without a copy while the dataset browses; otherwise a copy in scratch.
    const QVariant &valueRef(QVariant &scratch) const;
    void setValue(const QVariant &value) override;
    // Text for display: numbers with the user's decimal separator,
    // dates as "dd.mm.yyyy" or "dd.mm.yyyy hh:nn:ss", Booleans as "1"/"0"; null gives "".
    QString asString() const;
    qint64 asLargeInt() const;
    int asInteger() const { return int(asLargeInt()); }
    double asFloat() const;
    QDateTime asDateTime() const;

    void clear() { setValue(QVariant()); }
    void setAsString(const QString &value) { setValue(value); }
    void setAsInteger(qint64 value) { setValue(value); }
    void setAsFloat(double value) { setValue(value); }
    void setAsDateTime(const QDateTime &value) { setValue(value); }

private:
    DbDataSet *m_dataSet;
    int m_index;
    QString m_name;
    DbFieldKind m_kind;
    int m_size;
};

// The text form of a stored value as asString() gives it.
QString variantDisplayText(const QVariant &value);

} // namespace qz
