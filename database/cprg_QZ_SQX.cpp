// SPDX-License-Identifier: MIT

#include "database/cprg_QZ_SQX.h"

#include "database/sql_dialect.h"

// --- Stand-alone literal functions: the dialect of the type name ---------------------

QString SqxDateToSQL(const QString &DbType, TDateTime Value)
{
    return qz::sqlDialectOf(DbType).profileDateLiteral(Value);
}

QString SqxBooleanToString(bool Value, const QString &DbType)
{
    return qz::sqlDialectOf(DbType).profileBooleanLiteral(Value);
}

QString SqxBooleanToSQL(bool Value, const QString &DbType) { return SqxBooleanToString(Value, DbType); }

// Goes through the dialect's general realLiteral, while date, Boolean and string each use a
// separate profile builder.
QString SqxDoubleToString(const QString &DbType, double Value) { return qz::sqlDialectOf(DbType).realLiteral(Value); }

QString SqxDoubleToSQL(const QString &DbType, double Value) { return SqxDoubleToString(DbType, Value); }

// Both parameters are QString, so swapped arguments still compile: here the value comes first and
// the type name second, the reverse of SqxDateToSQL and SqxDoubleToString.
QString SqxStringToSQL(const QString &Value, const QString &DbType)
{
    return qz::sqlDialectOf(DbType).profileStringLiteral(Value);
}
