#pragma once
// SPDX-License-Identifier: MIT
// The working query of the data-access layer: a dataset opened from SQL
// text, which can also run a statement without a result set.

#include "platform/db_dataset.h"
#include "platform/db_streamed_row.h"

#include <QSqlQuery>
#include <QStringList>
#include <functional>
#include <optional>

namespace qz {

class DbQuery : public DbDataSet {
    Q_OBJECT
public:
    explicit DbQuery(QObject *parent = nullptr);
    ~DbQuery() override;

    void setSql(const QString &sql) { m_sql = sql; }
    const QString &sql() const { return m_sql; }
    void clearSql() { m_sql.clear(); }

    // Runs the SQL text as a statement that returns no rows.  The dataset stays as it is.
    void execSql();
    // Checks the SQL text with the server without running it (a no-op where the driver cannot).
    void prepare();
    // Asks for the record count up front; the query always knows it (rows are held in memory).
    void setRecordCountOption(bool on) { m_recordCountOption = on; }
    bool recordCountOption() const { return m_recordCountOption; }
    int rowsAffected() const { return m_rowsAffected; }

protected:
    QString selectStatement() const override { return m_sql; }
    void connectionClosing() override;

private:
    QString m_sql;
    bool m_recordCountOption = false;
    int m_rowsAffected = -1;
    // Reused by execSql() so that running many statements costs one query object.
    std::optional<QSqlQuery> m_exec;
    QPointer<DbConnection> m_execConnection;
    int m_execGeneration = 0;
};

// Runs a SELECT on the connection forward-only and hands over the column names,
// then each row (its values as a dataset would hold them, and on MySQL the
// server's text of each), without keeping the rows: for results too large to
// hold.  MySQL rows are read from the server one at a time, so no other
// statement may run on the connection from within the callbacks.  Throws
// qz::DbError; rows handed over before a failure stay handed over.
void streamQuery(DbConnection &connection, const QString &sql,
                 const std::function<void(const QStringList &names)> &onColumns,
                 const std::function<void(const StreamedRow &row)> &onRow);

} // namespace qz
