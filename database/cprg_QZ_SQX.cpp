#include "database/cprg_QZ_SQX.h"

#include "database/cpas_QZ_SQX_SQLITE.h"
#include "database/sql_literal_text.h"
#include "util/cmod_string.h"

// --- Stand-alone literal functions ---------------------------------------------

QString SqxDateToSQL(const QString &DbType, TDateTime Value)
{
    // Every form writes NULL for a date that is not set: an empty literal ''
    // is rejected by strict servers or stored as 1900-01-01.
    const auto literal = [Value](const char *pattern, QChar open, QChar close) {
        const QString text = qz::sqlDateText(QLatin1String(pattern), Value);
        return text.isEmpty() ? QStringLiteral("NULL") : open + text + close;
    };
    const QChar quote = QLatin1Char('\'');
    switch (qz::dbTypeCode(DbType)) {
    case qz::DbTypeMySql:
        return literal("yyyymmddhhnnss", quote, quote);
    case qz::DbTypeAdoMdb:
        return literal("m-d-yyyy hh.nn.ss", QLatin1Char('#'), QLatin1Char('#'));
    case qz::DbTypeMsSql:
        // yyyymmdd is read the same under every login language; dd.mm.yyyy is not.
        return literal("yyyymmdd hh:nn:ss", quote, quote);
    case qz::DbTypeOracle:
        return literal("yyyy-mm-dd hh:nn:ss", quote, quote);
    case qz::DbTypeSqlite:
        // The stored number; a date that is not set is NULL here too, as the
        // record writers and the field writer store it.
        return qz::isLiteralDateSet(Value) ? TSQY::ClassvD(Value) : QStringLiteral("NULL");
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

// One pass over the trimmed value, so that no replacement sees the output of
// another: each CR LF becomes `lineBreak`, any other character what
// `replacement` gives for it, or stays itself where that is nullptr.
template <class Replacement>
QString escapedBody(const QString &value, const char *lineBreak, Replacement replacement)
{
    const QString s = qz::wellFormedText(qz::trimBlanks(value));
    QString out;
    out.reserve(s.size() + s.size() / 8 + 2);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (isLineBreakAt(s, i)) {
            out += QLatin1String(lineBreak);
            ++i;
        } else if (const char *replaced = replacement(c)) {
            out += QLatin1String(replaced);
        } else {
            out += c;
        }
    }
    return out;
}

// MySQL: the quote is doubled, which reads the same with and without
// NO_BACKSLASH_ESCAPES; "\\'" would end the literal in a session without
// backslash escapes.
QString mySqlStringBody(const QString &value)
{
    return escapedBody(value, "\\r\\n", [](QChar c) -> const char * {
        if (c == QLatin1Char('\\'))
            return "\\\\";
        if (c == QLatin1Char('"'))
            return "\\\"";
        if (c == QLatin1Char('\''))
            return "''";
        return nullptr;
    });
}

// Oracle: quotes doubled, each CR LF written as a chr(13) || chr(10) join.
QString oracleStringBody(const QString &value)
{
    return escapedBody(value, "' || chr(13) || chr(10) || '",
                       [](QChar c) -> const char * { return c == QLatin1Char('\'') ? "''" : nullptr; });
}

} // namespace

QString SqxStringToSQL(const QString &Value, const QString &DbType)
{
    switch (qz::dbTypeCode(DbType)) {
    case qz::DbTypeMySql:
        return QLatin1Char('\'') + mySqlStringBody(Value) + QLatin1Char('\'');
    case qz::DbTypeOracle:
        return QLatin1Char('\'') + oracleStringBody(Value) + QLatin1Char('\'');
    case qz::DbTypeSqlite:
        // A NUL would end the statement's text inside the literal: SQLite's own builder joins char(0).
        return TSQY_SQLITE::ClassvS(Value);
    default:
        return TSQY::ClassvS(Value);
    }
}
