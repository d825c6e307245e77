#pragma once
// SPDX-License-Identifier: MIT
// The table object of the data-access layer: a dataset over every row of
// one table, with the column kinds and sizes and the index definitions that
// the metadata operations read.

#include "platform/db_dataset.h"

#include <QList>

namespace qz {

struct DbIndexDef {
    QString name;
    QString fields;     // column names joined by ";", in key order
    bool primary = false;
    bool unique = false;
};

class DbTable : public DbDataSet {
    Q_OBJECT
public:
    explicit DbTable(QObject *parent = nullptr);

    void setTableName(const QString &name) { m_tableName = name; }
    const QString &tableName() const { return m_tableName; }

    // Indexes of the open table, primary key first.
    const QList<DbIndexDef> &indexDefs() const { return m_indexDefs; }
    // Reads the indexes again (after one was created or dropped); a failure empties the
    // list and leaves its message in indexError().
    void readIndexes();
    // Why the index catalogue could not be read (the list then holds at most the key); empty when it could.
    const QString &indexError() const { return m_indexError; }

protected:
    QString selectStatement() const override;
    void afterOpen() override;

private:
    QString m_tableName;
    QList<DbIndexDef> m_indexDefs;
    QString m_indexError;
};

} // namespace qz
