// SPDX-License-Identifier: MIT

#include "platform/db_sqlite_fetch.h"

#include "platform/stored_text_blocks.h"

#include <QSqlDriver>
#include <sqlite3.h>

namespace qz {
namespace {

DbFieldKind declaredKind(const QString &declared, int &size)
{
    const QString t = declared.toUpper();
    size = 0;
    if (t.contains(QLatin1String("INT")))
        return DbFieldKind::Integer;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("CLOB"))) {
        const qsizetype open = t.indexOf(QLatin1Char('('));
        const qsizetype close = t.indexOf(QLatin1Char(')'), open);
        if (open >= 0 && close > open)
            size = t.mid(open + 1, close - open - 1).trimmed().toInt();
        return size > 0 ? DbFieldKind::String : DbFieldKind::Memo;
    }
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return DbFieldKind::Float;
    if (t.contains(QLatin1String("BOOL")))
        return DbFieldKind::Boolean;
    if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME")))
        return DbFieldKind::DateTime;
    if (t.contains(QLatin1String("BLOB")))
        return DbFieldKind::Blob;
    return DbFieldKind::Unknown;
}

QString errorText(sqlite3 *handle)
{
    return QString::fromUtf8(sqlite3_errmsg(handle)) + QStringLiteral(" Unable to execute statement");
}

} // namespace

namespace {

// Appends column i of the current row to values, built in place (no temporary
// to move and destroy per value: this runs for every field of large results).
// The column is taken once as a value: the sqlite3_column_* functions each
// lock the connection, the value functions do not.  The dataset reads on the
// connection's own thread (as Qt requires of every connection), where the
// value read this way is safe.
void appendColumnValue(std::vector<QVariant> &values, sqlite3_stmt *stmt, int i, StoredTextBlocks &texts)
{
    sqlite3_value *value = sqlite3_column_value(stmt, i);
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        values.emplace_back(qlonglong(sqlite3_value_int64(value)));
        break;
    case SQLITE_FLOAT:
        values.emplace_back(sqlite3_value_double(value));
        break;
    case SQLITE_BLOB: {
        const auto *blob = static_cast<const char *>(sqlite3_value_blob(value));
        values.emplace_back(QByteArray(blob, sqlite3_value_bytes(value)));
        break;
    }
    case SQLITE_NULL:
        values.emplace_back();
        break;
    default: {
        // The file keeps UTF-8: converting here once is cheaper than asking SQLite for UTF-16.
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
        values.emplace_back(texts.decode(text, sqlite3_value_bytes(value)));
        break;
    }
    }
}

// Runs sql and calls perRow(stmt, count) for every row; the rest as fetchSqlite.
template <typename PerRow>
FetchResult runSqlite(QSqlDatabase &db, const QString &sql, std::vector<FetchedColumn> &columns, QString &error,
                      PerRow perRow)
{
    if (db.driverName() != QLatin1String("QSQLITE") || !db.isOpen())
        return FetchResult::NotSqlite;
    const QVariant handleValue = db.driver()->handle();
    if (!handleValue.isValid() || qstrcmp(handleValue.typeName(), "sqlite3*") != 0)
        return FetchResult::NotSqlite;
    sqlite3 *handle = *static_cast<sqlite3 *const *>(handleValue.constData());
    if (!handle)
        return FetchResult::NotSqlite;

    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare16_v2(handle, sql.constData(), int(sql.size() * sizeof(QChar)), &stmt, nullptr) != SQLITE_OK) {
        error = errorText(handle);
        sqlite3_finalize(stmt);
        return FetchResult::Failed;
    }
    if (!stmt) {   // an empty statement
        error = QStringLiteral("Die Abfrage liefert keine Datenmenge.");
        return FetchResult::NoResultSet;
    }
    const int count = sqlite3_column_count(stmt);
    columns.clear();
    for (int i = 0; i < count; ++i) {
        FetchedColumn c;
        c.name = QString::fromUtf8(sqlite3_column_name(stmt, i));
        c.kind = declaredKind(QString::fromUtf8(sqlite3_column_decltype(stmt, i)), c.size);
        columns.push_back(c);
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        perRow(stmt, count);
    const bool failed = rc != SQLITE_DONE;
    if (failed)
        error = errorText(handle);
    sqlite3_finalize(stmt);
    if (failed)
        return FetchResult::Failed;
    if (count == 0) {
        error = QStringLiteral("Die Abfrage liefert keine Datenmenge.");
        return FetchResult::NoResultSet;
    }
    return FetchResult::Ok;
}

} // namespace

FetchResult fetchSqlite(QSqlDatabase &db, const QString &sql, std::vector<FetchedColumn> &columns,
                        std::vector<QVariant> &values, qsizetype &rows, QString &error)
{
    rows = 0;
    StoredTextBlocks texts;
    return runSqlite(db, sql, columns, error, [&](sqlite3_stmt *stmt, int count) {
        for (int i = 0; i < count; ++i)
            appendColumnValue(values, stmt, i, texts);
        ++rows;
    });
}

FetchResult streamSqlite(QSqlDatabase &db, const QString &sql, std::vector<FetchedColumn> &columns,
                         const std::function<void(QVariant *values)> &onRow, QString &error)
{
    std::vector<QVariant> row;
    StoredTextBlocks texts;
    return runSqlite(db, sql, columns, error, [&](sqlite3_stmt *stmt, int count) {
        row.clear();
        for (int i = 0; i < count; ++i)
            appendColumnValue(row, stmt, i, texts);
        onRow(row.data());
    });
}

} // namespace qz
