#include "database/cprg_QZ_SQX.h"

#include "database/sql_literal_text.h"

// --- Stand-alone literal functions ---------------------------------------------

QString SqxDateToSQL(const QString &DbType, TDateTime Value)
{
    const auto quoted = [Value](const char *pattern) {
        return QLatin1Char('\'') + qz::sqlDateText(QLatin1String(pattern), Value) + QLatin1Char('\'');
    };
    const QString null = QStringLiteral("NULL");
    switch (qz::dbTypeCode(DbType)) {
    case qz::DbTypeMySql:
        return qz::isLiteralDateSet(Value) ? quoted("yyyymmddhhnnss") : null;
    case qz::DbTypeAdoMdb:
        return qz::isLiteralDateSet(Value) ? qz::sqlDateText(QStringLiteral("#m-d-yyyy hh.nn.ss#"), Value) : null;
    case qz::DbTypeMsSql:
        // yyyymmdd is read the same under every login language; dd.mm.yyyy is not.
        return qz::isLiteralDateSet(Value) ? quoted("yyyymmdd hh:nn:ss") : null;
    case qz::DbTypeOracle:
        return qz::isLiteralDateSet(Value) ? quoted("yyyy-mm-dd hh:nn:ss") : null;
    case qz::DbTypeSqlite:
        return TSQY::ClassvD(Value);
    default:
        return QString();
    }
}

QString SqxBooleanToString(bool Value, const QString &DbType)
{
    switch (qz::dbTypeCode(DbType)) {
    case qz::DbTypeMySql:
    case qz::DbTypeMsSql:
    case qz::DbTypeOracle:
    case qz::DbTypeSqlite:
        return Value ? QStringLiteral("1") : QStringLiteral("0");
    case qz::DbTypeAdoMdb:
        return Value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    default:
        return QString();
    }
}

QString SqxBooleanToSQL(bool Value, const QString &DbType) { return SqxBooleanToString(Value, DbType); }

QString SqxDoubleToString(const QString &, double Value) { return qz::sqlDecimalText(Value); }

QString SqxDoubleToSQL(const QString &DbType, double Value) { return SqxDoubleToString(DbType, Value); }

namespace {

bool isLineBreakAt(const QString &s, qsizetype i)
{
    return s.at(i) == QLatin1Char('\r') && i + 1 < s.size() && s.at(i + 1) == QLatin1Char('\n');
}

// MySQL with backslash escapes: one pass over the trimmed value, so that no
// replacement sees the output of another.
QString mySqlStringBody(const QString &value)
{
    const QString s = value.trimmed();
    QString out;
    out.reserve(s.size() + s.size() / 8 + 2);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (isLineBreakAt(s, i)) {
            out += QLatin1String("\\r\\n");
            ++i;
        } else if (c == QLatin1Char('\\')) {
            out += QLatin1String("\\\\");
        } else if (c == QLatin1Char('"')) {
            out += QLatin1String("\\\"");
        } else if (c == QLatin1Char('\'')) {
            out += QLatin1String("\\'");
        } else {
            out += c;
        }
    }
    return out;
}

// Oracle: quotes doubled, each CR LF written as a chr(13) || chr(10) join.
QString oracleStringBody(const QString &value)
{
    const QString s = value.trimmed();
    QString out;
    out.reserve(s.size() + s.size() / 8 + 2);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (isLineBreakAt(s, i)) {
            out += QLatin1String("' || chr(13) || chr(10) || '");
            ++i;
        } else if (c == QLatin1Char('\'')) {
            out += QLatin1String("''");
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QString SqxStringToSQL(const QString &Value, const QString &DbType)
{
    switch (qz::dbTypeCode(DbType)) {
    case qz::DbTypeMySql:
        return QLatin1Char('\'') + mySqlStringBody(Value) + QLatin1Char('\'');
    case qz::DbTypeOracle:
        return QLatin1Char('\'') + oracleStringBody(Value) + QLatin1Char('\'');
    default:
        return TSQY::ClassvS(Value);
    }
}
