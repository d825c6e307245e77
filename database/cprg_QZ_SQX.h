#pragma once
// SPDX-License-Identifier: MIT
// Unit of the database component TSQX.  It also offers the stand-alone
// literal functions that build SQL literals from a database type name instead
// of a back-end object; the form data manager uses them with the type name of
// the user profile.  The type name is matched trimmed and upper-cased, as for
// qz::dbTypeCode ("mysql", " MYSQL " and "MySql" are all MySQL).

#include "database/cpas_QZ_SQX.h"
#include "database/cprg_QZ_SQX_component.h"  // TSQX, the component itself

#include <QString>

// Each function forwards to the dialect of the type name (qz::sqlDialectOf);
// every literal comes from the back-end's own builders, so these forms read
// back as the back-end's literals do.
//
// Date literal: MYSQL 'yyyymmddhhnnss'; ADOMDB #m-d-yyyy hh.nn.ss#;
// MSSQL 'yyyymmdd hh:nn:ss' (read alike under every server language);
// ORACLE 'yyyy-mm-dd hh:nn:ss'; SQLITE the integer yyyymmddhhnnss, as the
// SQLite back-end's vD.  A date that is not set gives NULL for every one of
// them.  POSTGRE, DB2 and unknown types: empty text.
QString SqxDateToSQL(const QString &DbType, TDateTime Value);

// MYSQL, MSSQL, ORACLE, SQLITE: "1" / "0"; ADOMDB: "TRUE" / "FALSE";
// POSTGRE, DB2 and unknown types: empty text.
QString SqxBooleanToString(bool Value, const QString &DbType);
QString SqxBooleanToSQL(bool Value, const QString &DbType);  // same as SqxBooleanToString

// The decimal text of vR ("." and no grouping); the type plays no part.
QString SqxDoubleToString(const QString &DbType, double Value);
QString SqxDoubleToSQL(const QString &DbType, double Value);  // same as SqxDoubleToString

// String literal, the back-end's vS.  MYSQL: trimmed, then "\" and "'"
// doubled (a session with backslash escapes, as the back-end's own); line
// breaks and double quotes stay as they are.  ORACLE: trimmed, "'" doubled,
// each CR LF written as "' || chr(13) || chr(10) || '".  SQLITE: "'" doubled,
// a text with a NUL as CAST(X'...' AS TEXT).  Any other type: "'" doubled.
// An unpaired UTF-16 surrogate is written as U+FFFD.  Every value, including
// one holding "$$$$", comes out as one literal that reads back as the
// (trimmed) value.
QString SqxStringToSQL(const QString &Value, const QString &DbType);
