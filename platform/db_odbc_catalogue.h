#pragma once
// SPDX-License-Identifier: MIT
// The ODBC catalogue of a QODBC connection, read through the driver manager's
// own functions where Qt gives no access: which database is behind the
// connection, and the indexes of a table (SQLStatistics), for the ODBC
// databases that have no catalogue views of their own to query (Access).

#include "platform/db_table.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace qz {

// The database's name as the ODBC driver reports it ("Microsoft SQL Server",
// "ACCESS", "SQLite"); throws qz::DbError when the connection has no ODBC handle.
QString odbcDbmsName(QSqlDatabase &db);

// Every index of the table that SQLStatistics lists, in the driver's order, with
// its columns in key order (joined by ";"); no entry is marked primary.  Throws
// qz::DbError with the driver's message when the catalogue cannot be read.
QList<DbIndexDef> odbcIndexes(QSqlDatabase &db, const QString &table);

} // namespace qz
