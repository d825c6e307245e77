#pragma once
// SPDX-License-Identifier: MIT
// Reading a SELECT on a SQLite connection straight through the sqlite3 handle
// of Qt's QSQLITE driver (the system libsqlite3 that the driver itself uses).
// It yields the same values as QSqlQuery (integers as qlonglong, reals as
// double, texts as QString, blobs as QByteArray, NULL as a null QVariant) at a
// fraction of the cost per value, which matters for full-table reads.

#include "platform/db_field.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

namespace qz {

struct FetchedColumn {
    QString name;
    DbFieldKind kind = DbFieldKind::Unknown;
    int size = 0;   // declared length of character columns
};

enum class FetchResult { NotSqlite, Ok, Failed, NoResultSet };

// Runs sql on db and appends every row's values (row after row) to values.
// NotSqlite: db is no open QSQLITE connection; the caller reads through Qt instead.
FetchResult fetchSqlite(QSqlDatabase &db, const QString &sql, std::vector<FetchedColumn> &columns,
                        std::vector<QVariant> &values, qsizetype &rows, QString &error);

// The same, row by row: columns is filled before the first row, and onRow gets
// each row's values (columns.size() of them), which it may move from; no row is kept.
FetchResult streamSqlite(QSqlDatabase &db, const QString &sql, std::vector<FetchedColumn> &columns,
                         const std::function<void(QVariant *values)> &onRow, QString &error);

} // namespace qz
