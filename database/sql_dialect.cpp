// SPDX-License-Identifier: MIT

#include "database/sql_dialect.h"

#include "database/cpas_QZ_SQX.h"
#include "database/sql_literal_text.h"
#include "database/cpas_QZ_SQX_SQLITE.h"
#include "util/cmod_string.h"

#include <QList>
#include <QLocale>
#include <QStringList>

#include <cmath>

namespace qz {

// --- Base rules ------------------------------------------------------------------

QString SqlDialect::stringType(int iLen) const { return QStringLiteral("VARTEXT(") + QString::number(iLen) + QLatin1Char(')'); }
// The bare type name that goes with stringType, without the length; ServerDialect and
// AccessDialect override the two together, so a change to one needs the other.
QString SqlDialect::stringTypeName() const { return QStringLiteral("VARTEXT"); }
// These base names are not mere placeholders: AccessDialect replaces only the string type and
// SqliteDialect only the string and Boolean types, so both create their other columns with the
// names written here.
QString SqlDialect::integerType() const { return QStringLiteral("INTEGER"); }
QString SqlDialect::realType() const { return QStringLiteral("DOUBLE"); }
QString SqlDialect::dateType() const { return QStringLiteral("DATETIME"); }
QString SqlDialect::booleanType() const { return QStringLiteral("BIT"); }
QString SqlDialect::memoType() const { return QStringLiteral("LONGTEXT"); }

// Doubles each quote and, when bBackslashes is set, each backslash, so that the value cannot end
// the literal early: O'Neil becomes 'O''Neil'. The flag has to match how the server reads a
// backslash; doubling it where it is an ordinary character would store two.
QString SqlDialect::quoted(const QString &sValue, bool bBackslashes)
{
    const QString text = wellFormedText(sValue);
    QString out;
    // Room for the two enclosing quotes and for about one doubled character in sixteen; a text
    // with more of them just makes the string grow.
    out.reserve(text.size() + text.size() / 16 + 2);
    out += QLatin1Char('\'');
    for (QChar c : text) {
        if (c == QLatin1Char('\'') || (bBackslashes && c == QLatin1Char('\\')))
            out += c;
        out += c;
    }
    out += QLatin1Char('\'');
    return out;
}

QString SqlDialect::stringLiteral(const QString &sValue) const { return quoted(sValue, false); }

// Cuts first and quotes afterwards: iMaxLen counts characters of the value, not the doubled
// quotes, and the cut cannot fall between the two halves of a doubled quote.
QString SqlDialect::cutStringLiteral(const QString &sValue, int iMaxLen) const
{
    return stringLiteral(leftCharacters(sValue, iMaxLen));
}

QString SqlDialect::integerLiteral(qint32 iValue) const { return QString::number(iValue); }

QString SqlDialect::realLiteral(double rValue) const { return sqlDecimalText(rValue); }

// Writes the shortest digits that read back as the same double, with an exponent: 0.1 becomes
// 1e-01. Infinity and NaN have no SQL number and become NULL.
QString SqlDialect::exactRealLiteral(double rValue) const
{
    if (!std::isfinite(rValue))
        return nullLiteral();
    return QString::number(rValue, 'e', QLocale::FloatingPointShortest);
}

QString SqlDialect::booleanLiteral(bool bValue) const { return bValue ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }

// Writes the date as a bare 14-digit number, so 18 June 2020, 12:00 is 20200618120000. An empty
// text from sqlDateText becomes NULL, since nothing at all would break the statement's syntax.
QString SqlDialect::dateLiteral(TDateTime dValue) const
{
    const QString text = sqlDateText(QStringLiteral("yyyymmddhhnnss"), dValue);
    return text.isEmpty() ? nullLiteral() : text;
}

namespace {

bool isDigitsOnly(QStringView text)
{
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    // The loop accepts an empty text, which must not count as a number: it would leave a gap in
    // the statement.
    return !text.isEmpty();
}

// Inside quotes (or, in the Access dialect, "#" marks) a date text may also hold separators.
bool isWrappedDateText(QStringView text, bool bHashMarks)
{
    // Two marks and at least one character between them. The lower bound also keeps a single quote
    // from counting as its own opening and closing mark.
    if (text.size() < 3)
        return false;
    const QChar open = text.front();
    if ((open != QLatin1Char('\'') && !(bHashMarks && open == QLatin1Char('#'))) || text.back() != open)
        return false;
    for (QChar c : text.mid(1, text.size() - 2)) {
        // Neither quotes nor letters are allowed between the marks, so the text cannot close its
        // literal and go on as SQL. A "T" between date and time is refused too.
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(' ') || c == QLatin1Char('-')
              || c == QLatin1Char('.') || c == QLatin1Char(':') || c == QLatin1Char('/')))
            return false;
    }
    return true;
}

} // namespace

// Decides which date texts may enter a statement as they stand: digits only, a quoted date, or the
// word NULL in any case. Blanks around the text are not trimmed here, so " NULL" does not pass.
bool SqlDialect::isSafeDateText(const QString &zValue, bool bHashMarks)
{
    return isDigitsOnly(zValue) || isWrappedDateText(zValue, bHashMarks)
           || zValue.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0;
}

// Blank text becomes NULL, an accepted date text is passed on unchanged and everything else is
// quoted as a string. A bare 2020-06-18 is therefore written as '2020-06-18'; without quotes the
// server would subtract and get 1996.
QString SqlDialect::timestampLiteral(const QString &zValue) const
{
    if (trimBlanks(zValue).isEmpty())
        return nullLiteral();
    return isSafeDateText(zValue, dateHashMarks()) ? zValue : stringLiteral(zValue);
}

QString SqlDialect::profileStringLiteral(const QString &sValue) const { return stringLiteral(sValue); }
// The base rules have no profile form for dates and Booleans and return an empty text.
// ServerDialect and AccessDialect override both with their ordinary literals.
QString SqlDialect::profileDateLiteral(TDateTime) const { return QString(); }
QString SqlDialect::profileBooleanLiteral(bool) const { return QString(); }

// In SQL a comparison with NULL is never true, so the case that both sides are NULL is added by
// hand: (A = NULL OR (A IS NULL AND NULL IS NULL)). The outer brackets keep the OR together when
// the caller joins the condition to others with AND. sEquality may wrap the column in a cast or
// function; sColumn is tested as it is.
QString SqlDialect::equalOrBothNull(const QString &sEquality, const QString &sColumn, const QString &sLiteral)
{
    return QLatin1Char('(') + sEquality + QStringLiteral(" OR (") + sColumn + QStringLiteral(" IS NULL AND ")
           + sLiteral + QStringLiteral(" IS NULL))");
}

// The kind of value makes no difference here. The dialects whose "=" ignores case or does not take
// memo columns override this and come back to it for the other kinds.
QString SqlDialect::nullSafeEquals(const QString &sColumn, const QString &sLiteral, ComparedValue) const
{
    return equalOrBothNull(sColumn + QStringLiteral(" = ") + sLiteral, sColumn, sLiteral);
}

// Leaves the value list as it is; only OracleDialect has to split it.
QString SqlDialect::whereIn(const QString &sFilter, int, const QString &) const { return sFilter; }
QString SqlDialect::upper() const { return QStringLiteral("UPPER"); }
QString SqlDialect::upperWithParam(const QString &sVarName) const
{
    return QStringLiteral("UPPER(") + trimBlanks(sVarName) + QLatin1Char(')');
}
QString SqlDialect::isNullWithParam(const QString &sVarName) const
{
    return QStringLiteral("ISNULL(") + trimBlanks(sVarName) + QLatin1Char(')');
}
// The column itself serves as the condition. SQL Server and Oracle do not accept that and compare
// with 0 instead.
QString SqlDialect::booleanQuery(const QString &sVarName) const { return trimBlanks(sVarName); }

QString SqlDialect::conCat(const QString &s1, const QString &s2, const QString &s3, const QString &s4,
                           const QString &s5, const QString &s6) const
{
    return QLatin1Char('(') + s1 + s2 + s3 + s4 + s5 + s6 + QLatin1Char(')');
}

// Builds sOpen, the operands with sSeparator between them, and the closing bracket. s1 and s2 are
// written even when empty, s3 to s6 only when they hold something, so an empty SQL string has to
// be passed as '' and not as an empty text. With "CONCAT(" and "," the operands A, B and C give
// CONCAT(A,B,C).
QString SqlDialect::joinConcat(const QString &sOpen, const QString &sSeparator, const QString &s1, const QString &s2,
                               const QString &s3, const QString &s4, const QString &s5, const QString &s6)
{
    QString text = sOpen + s1 + sSeparator + s2;
    for (const QString *s : {&s3, &s4, &s5, &s6}) {
        if (!s->isEmpty())
            text += sSeparator + *s;
    }
    return text + QLatin1Char(')');
}

// Closes the bracket that createTableStatement opens before the first column.
QString SqlDialect::createTableEnd() const { return QStringLiteral(")"); }

namespace {

// One entry of a table description. The spec is upper-cased so that its letters can be tested in
// one case; the name keeps the case in which it was written.
struct TableEntry {
    QString spec;  // upper-cased
    QString name;
};

// "SPEC=NAME": SPEC before the first "=", NAME up to a second "=", both
// trimmed; without "=" the whole text is SPEC.  Blank entries are left out.
QList<TableEntry> splitTableParams(const QString &sParams)
{
    QList<TableEntry> entries;
    const QStringList parts = sParams.split(QLatin1Char(';'));
    for (const QString &part : parts) {
        if (trimBlanks(part).isEmpty())
            continue;
        TableEntry entry;
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq < 0) {
            entry.spec = trimBlanks(part).toUpper();
        } else {
            entry.spec = trimBlanks(part.left(eq)).toUpper();
            // section() stops at a second "=", so "S40=NAME=x" yields the name NAME.
            entry.name = trimBlanks(part.mid(eq + 1).section(QLatin1Char('='), 0, 0));
        }
        entries.append(entry);
    }
    return entries;
}

// The whole number written after the first "S" of the column's type text; 0 when the text
// there is not one ("40N").
int stringLength(const QString &spec)
{
    // Everything after the "S" must be the number, so the letter for NOT NULL has to stand before
    // it: "NS40" gives 40, while "S40N" gives 0.
    return TextToIntDef(trimBlanks(spec.mid(spec.indexOf(QLatin1Char('S')) + 1)), 0);
}

} // namespace

// Turns a list of entries into one statement. "T=USERS;NI=ID;S40=NAME;P=ID" gives, under the base
// rules, CREATE TABLE USERS (ID INTEGER NOT NULL,NAME VARTEXT(40),PRIMARY KEY (ID)). The type
// names come from the virtual methods, so the same description serves each dialect.
QString SqlDialect::createTableStatement(const QString &sParams) const
{
    const QList<TableEntry> entries = splitTableParams(sParams);
    QString sql = QStringLiteral("CREATE TABLE ");
    // The table name has to come first in the SQL, wherever its "T" entry stands in the list; the
    // first one found is used and the column loop skips them all.
    for (const TableEntry &entry : entries) {
        if (entry.spec.startsWith(QLatin1Char('T'))) {
            sql += entry.name + QLatin1Char(' ');
            break;
        }
    }

    bool first = true;
    QStringList keys;
    for (const TableEntry &entry : entries) {
        if (entry.spec.startsWith(QLatin1Char('T')))
            continue;
        // Key columns are only collected here, because the key clause follows the columns. Their
        // order in the list becomes their order in the compound key. A "P" entry defines no
        // column; that needs an entry of its own.
        if (entry.spec.startsWith(QLatin1Char('P'))) {
            keys.append(entry.name);
            continue;
        }
        sql += first ? QLatin1Char('(') : QLatin1Char(',');
        first = false;
        const QString &spec = entry.spec;
        const QString column = entry.name + QLatin1Char(' ');
        // The letters are tested independently and each type letter found appends name and type,
        // so a spec must hold exactly one of I, D, M, R, B and S. N is tested last because NOT
        // NULL follows the type.
        if (spec.contains(QLatin1Char('I')))
            sql += column + integerType();
        if (spec.contains(QLatin1Char('D')))
            sql += column + dateType();
        if (spec.contains(QLatin1Char('M')))
            sql += column + memoType();
        if (spec.contains(QLatin1Char('R')))
            sql += column + realType();
        if (spec.contains(QLatin1Char('B')))
            sql += column + booleanType();
        if (spec.contains(QLatin1Char('S')))
            sql += column + stringType(stringLength(spec));
        if (spec.contains(QLatin1Char('N')))
            sql += QStringLiteral(" NOT NULL");
    }
    // A table has one primary key: several "P" entries form one compound key.
    if (!keys.isEmpty())
        sql += QStringLiteral(",PRIMARY KEY (") + keys.join(QLatin1Char(',')) + QLatin1Char(')');
    return sql + createTableEnd();
}

// Only the memo and the id are turned into literals. Table and column names go into the statement
// as given, so they must be valid identifiers already.
QString SqlDialect::memoUpdateStatement(const QString &sVarName, const QString &sMemo, const QString &sTableName,
                                        const QString &sIdVarName, qint32 iId) const
{
    // Doubled quotes and backslashes are part of the text and are written as they
    // stand (a path "\\server\share" keeps its backslashes).
    return QStringLiteral("UPDATE ") + sTableName + QStringLiteral(" SET ") + sVarName + QLatin1Char('=')
           + memoLiteral(sMemo) + QStringLiteral(" WHERE ") + sIdVarName + QLatin1Char('=') + integerLiteral(iId)
           + QLatin1Char(';');
}

// --- MySQL / MariaDB -------------------------------------------------------------

MySqlDialect::MySqlDialect() : SqlDialect(DbTypeMySql) {}

QString MySqlDialect::stringType(int iLen) const { return QStringLiteral("VARCHAR(") + QString::number(iLen) + QLatin1Char(')'); }

// Writes the UTF-8 bytes in hexadecimal, so the statement itself stays plain ASCII and neither the
// connection's character set nor the backslash rule can change the value: "Ä" becomes _utf8mb4
// X'C384'.
QString MySqlDialect::hexStringLiteral(const QString &sValue)
{
    return QStringLiteral("_utf8mb4 X'") + QString::fromLatin1(wellFormedText(sValue).toUtf8().toHex().toUpper())
           + QLatin1Char('\'');
}

QString MySqlDialect::stringLiteral(const QString &sValue) const
{
    // Without the utf8mb4 flag the text goes as hex bytes, since a connection in another character
    // set could not carry every character.
    if (!m_bUtf8mb4)
        return hexStringLiteral(sValue);
    // MySQL reads a backslash as an escape unless the session's NO_BACKSLASH_ESCAPES mode is on,
    // so the flag must agree with that mode.
    return quoted(sValue, m_bBackslashEscapes);
}

QString MySqlDialect::booleanLiteral(bool bValue) const { return bValue ? QStringLiteral("1") : QStringLiteral("0"); }

QString MySqlDialect::profileStringLiteral(const QString &sValue) const { return stringLiteral(trimBlanks(sValue)); }

// Same digits as the base dateLiteral, but in quotes; a date that yields no text is still NULL
// without quotes.
QString MySqlDialect::profileDateLiteral(TDateTime dValue) const
{
    const QString text = sqlDateText(QStringLiteral("yyyymmddhhnnss"), dValue);
    return text.isEmpty() ? nullLiteral() : QLatin1Char('\'') + text + QLatin1Char('\'');
}

// "<=>" is MySQL's equality that is also true for two NULLs, so equalOrBothNull is not needed.
// Text and memo are compared as bytes, because under a case-insensitive collation 'a' = 'A' would
// hide a change of case.
QString MySqlDialect::nullSafeEquals(const QString &sColumn, const QString &sLiteral, ComparedValue kind) const
{
    if (kind == ComparedValue::Text || kind == ComparedValue::Memo)
        return QStringLiteral("CAST(") + sColumn + QStringLiteral(" AS BINARY) <=> CAST(") + sLiteral
               + QStringLiteral(" AS BINARY)");
    return sColumn + QStringLiteral(" <=> ") + sLiteral;
}

// Uses the CONCAT function because MySQL reads "||" as a logical OR by default.
QString MySqlDialect::conCat(const QString &s1, const QString &s2, const QString &s3, const QString &s4,
                             const QString &s5, const QString &s6) const
{
    return joinConcat(QStringLiteral("CONCAT("), QStringLiteral(","), s1, s2, s3, s4, s5, s6);
}

namespace {

// The back-ends other than Access name their string columns VARCHAR(n) and write Booleans as 1 / 0.
class ServerDialect : public SqlDialect {
public:
    using SqlDialect::SqlDialect;
    QString stringType(int iLen) const override { return QStringLiteral("VARCHAR(") + QString::number(iLen) + QLatin1Char(')'); }
    QString stringTypeName() const override { return QStringLiteral("VARCHAR"); }
    QString booleanLiteral(bool bValue) const override { return bValue ? QStringLiteral("1") : QStringLiteral("0"); }
    // Calls the virtual dateLiteral, so a derived dialect that overrides only that one gets the
    // matching profile form as well.
    QString profileDateLiteral(TDateTime dValue) const override { return dateLiteral(dValue); }
    QString profileBooleanLiteral(bool bValue) const override { return booleanLiteral(bValue); }
};

// --- Access ------------------------------------------------------------------------

class AccessDialect : public SqlDialect {
public:
    AccessDialect() : SqlDialect(DbTypeAdoMdb) {}
    QString stringType(int iLen) const override { return QStringLiteral("TEXT(") + QString::number(iLen) + QLatin1Char(')'); }
    QString stringTypeName() const override { return QStringLiteral("TEXT"); }
    // #m-d-yyyy hh.nn.ss# of the date rounded to whole seconds; NULL when not set.
    QString dateLiteral(TDateTime dValue) const override
    {
        if (!isLiteralDateSet(dValue))
            return nullLiteral();
        // A date counts in days, so times 86400 gives seconds, which are rounded and turned back
        // into days: noon plus 0.4 s (43200.4) becomes 43200 / 86400 = 0.5. The division may land
        // a hair below the whole second; the 1e-9 days added below, about 0.09 ms, lift it over
        // that. The product of a huge value can overflow to infinity, hence the isfinite test.
        const double seconds = std::round(dValue * 86400.0) / 86400.0;
        const QString text =
            std::isfinite(seconds) ? sqlDateText(QStringLiteral("m-d-yyyy hh.nn.ss"), seconds + 1e-9) : QString();
        return text.isEmpty() ? nullLiteral() : QLatin1Char('#') + text + QLatin1Char('#');
    }
    QString profileDateLiteral(TDateTime dValue) const override { return dateLiteral(dValue); }
    QString profileBooleanLiteral(bool bValue) const override { return booleanLiteral(bValue); }
    // Text compared by StrComp in binary mode: "=" ignores case.
    QString nullSafeEquals(const QString &sColumn, const QString &sLiteral, ComparedValue kind) const override
    {
        if (kind != ComparedValue::Text && kind != ComparedValue::Memo)
            return SqlDialect::nullSafeEquals(sColumn, sLiteral, kind);
        // The last argument 0 selects the binary comparison, and StrComp returns 0 for equal
        // texts. With a NULL operand it returns NULL, so that case is left to the second half of
        // equalOrBothNull.
        return equalOrBothNull(QStringLiteral("StrComp(") + sColumn + QStringLiteral(", ") + sLiteral
                                   + QStringLiteral(", 0) = 0"),
                               sColumn, sLiteral);
    }
    QString upper() const override { return QStringLiteral("UCASE"); }
    QString upperWithParam(const QString &sVarName) const override
    {
        return QStringLiteral("UCASE(") + trimBlanks(sVarName) + QLatin1Char(')');
    }
    QString conCat(const QString &s1, const QString &s2, const QString &s3, const QString &s4, const QString &s5,
                   const QString &s6) const override
    {
        // In Access "&" treats NULL as an empty text, whereas "+" would make the whole result
        // NULL.
        return joinConcat(QStringLiteral("("), QStringLiteral(" & "), s1, s2, s3, s4, s5, s6);
    }

protected:
    // Access writes its dates in "#" marks.
    bool dateHashMarks() const override { return true; }
};

// --- SQL Server ----------------------------------------------------------------------

class SqlServerDialect : public ServerDialect {
public:
    SqlServerDialect() : ServerDialect(DbTypeMsSql) {}
    QString integerType() const override { return QStringLiteral("INT"); }
    QString realType() const override { return QStringLiteral("FLOAT"); }
    QString memoType() const override { return QStringLiteral("TEXT"); }
    // 'yyyymmdd hh:nn:ss', read alike under every login language; NULL when not set
    // (the server would store a zero date as 1900-01-01).
    QString dateLiteral(TDateTime dValue) const override
    {
        const QString text = sqlDateText(QStringLiteral("yyyymmdd hh:nn:ss"), dValue);
        return text.isEmpty() ? nullLiteral() : QLatin1Char('\'') + text + QLatin1Char('\'');
    }
    QString isNullWithParam(const QString &sVarName) const override
    {
        // The server's ISNULL(v,0) is no test but a replacement: it returns 0 for NULL, and the
        // comparison makes a condition of it. A column that holds 0 therefore counts as null too.
        return QStringLiteral("(ISNULL(") + trimBlanks(sVarName) + QStringLiteral(",0)=0)");
    }
    // Text in a binary collation (the server's default one ignores case); a
    // memo (TEXT, which "=" does not take) as NVARCHAR(MAX).
    QString nullSafeEquals(const QString &sColumn, const QString &sLiteral, ComparedValue kind) const override
    {
        if (kind != ComparedValue::Text && kind != ComparedValue::Memo)
            return SqlDialect::nullSafeEquals(sColumn, sLiteral, kind);
        // Only the comparison uses the cast; the IS NULL test gets the plain column, which a TEXT
        // column allows.
        const QString sCompared = kind == ComparedValue::Memo
            ? QStringLiteral("CAST(") + sColumn + QStringLiteral(" AS NVARCHAR(MAX))")
            : sColumn;
        // The explicit collation on the left side decides for the whole comparison, so the literal
        // needs none of its own.
        return equalOrBothNull(sCompared + QStringLiteral(" COLLATE Latin1_General_100_BIN2 = ") + sLiteral, sColumn,
                               sLiteral);
    }
    QString booleanQuery(const QString &sVarName) const override
    {
        // SQL Server does not take a BIT column as a condition by itself. A NULL column makes the
        // comparison unknown and so does not match.
        return QLatin1Char('(') + trimBlanks(sVarName) + QStringLiteral("<>0)");
    }
    QString conCat(const QString &s1, const QString &s2, const QString &s3, const QString &s4, const QString &s5,
                   const QString &s6) const override
    {
        return joinConcat(QStringLiteral("("), QStringLiteral(" + "), s1, s2, s3, s4, s5, s6);
    }
};

// --- Oracle --------------------------------------------------------------------------

class OracleDialect : public ServerDialect {
public:
    OracleDialect() : ServerDialect(DbTypeOracle) {}
    QString realType() const override { return QStringLiteral("REAL"); }
    // Oracle's DATE also holds the time of day, in whole seconds.
    QString dateType() const override { return QStringLiteral("DATE"); }
    QString booleanType() const override { return QStringLiteral("CHAR(1)"); }
    QString memoType() const override { return QStringLiteral("Clob"); }
    // 'yyyy-mm-dd hh.nn.ss'; NULL when not set.
    QString dateLiteral(TDateTime dValue) const override { return quotedDate("yyyy-mm-dd hh.nn.ss", dValue); }
    // Differs from dateLiteral only in the colons between hours, minutes and seconds.
    QString profileDateLiteral(TDateTime dValue) const override { return quotedDate("yyyy-mm-dd hh:nn:ss", dValue); }
    // Trimmed; each CR LF between the pieces as chr(13) || chr(10).
    QString profileStringLiteral(const QString &sValue) const override
    {
        // Splits at CR LF pairs only, so a single line feed stays inside its literal. "a", CR LF,
        // "b" becomes 'a' || chr(13) || chr(10) || 'b'. An empty line gives '', which Oracle
        // treats as NULL and "||" skips.
        const QStringList pieces = trimBlanks(sValue).split(QLatin1String("\r\n"));
        QString text;
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i > 0)
                text += QStringLiteral(" || chr(13) || chr(10) || ");
            text += stringLiteral(pieces.at(i));
        }
        return text;
    }
    // An IN list holds at most iMax values: longer lists in groups joined by ") OR sVar IN (".
    QString whereIn(const QString &sFilter, int iMax, const QString &sVar) const override
    {
        // Each comma counts as a separator, even one inside a quoted value.
        const QStringList values = sFilter.split(QLatin1Char(','));
        if (iMax <= 0 || values.size() < iMax)
            return sFilter;
        QString text;
        for (int i = 0; i < values.size(); ++i) {
            if (i > 0)
                text += i % iMax == 0 ? QStringLiteral(") OR ") + sVar + QStringLiteral(" IN (") : QStringLiteral(",");
            text += values.at(i);
        }
        return text;
    }
    QString upperWithParam(const QString &sVarName) const override
    {
        // Names the German rules in the call, so the result does not depend on the language
        // settings of the session.
        return QStringLiteral("NLS_Upper(") + trimBlanks(sVarName) + QStringLiteral(",'NLS_SORT=GERMAN')");
    }
    QString isNullWithParam(const QString &sVarName) const override
    {
        // NVL replaces NULL by 0, so a column that holds 0 counts as null too, as in the SQL
        // Server form.
        return QStringLiteral("(NVL(") + trimBlanks(sVarName) + QStringLiteral(",0)=0)");
    }
    // A memo (CLOB, which "=" does not take) through DBMS_LOB.COMPARE.
    QString nullSafeEquals(const QString &sColumn, const QString &sLiteral, ComparedValue kind) const override
    {
        // Oracle treats '' as NULL, so for an empty text the equality is never true and the IS
        // NULL half of the base form finds the row.
        if (kind != ComparedValue::Memo)
            return SqlDialect::nullSafeEquals(sColumn, sLiteral, kind);
        // COMPARE returns 0 when both values are equal and NULL when one of them is NULL; the
        // latter case is left to equalOrBothNull.
        return equalOrBothNull(QStringLiteral("DBMS_LOB.COMPARE(") + sColumn + QStringLiteral(", TO_CLOB(") + sLiteral
                                   + QStringLiteral(")) = 0"),
                               sColumn, sLiteral);
    }
    QString booleanQuery(const QString &sVarName) const override
    {
        // The Boolean column is a CHAR(1), which Oracle converts to a number for this comparison;
        // it must hold digits, as booleanLiteral writes them.
        return QLatin1Char('(') + trimBlanks(sVarName) + QStringLiteral("<>0)");
    }
    QString conCat(const QString &s1, const QString &s2, const QString &s3, const QString &s4, const QString &s5,
                   const QString &s6) const override
    {
        return joinConcat(QStringLiteral("("), QStringLiteral(" || "), s1, s2, s3, s4, s5, s6);
    }
    // A text literal holds at most 32000 characters: a PL/SQL block with the memo in
    // at most two CLOB parts (characters beyond 64000 are not written).
    QString memoUpdateStatement(const QString &sVarName, const QString &sMemo, const QString &sTableName,
                                const QString &sIdVarName, qint32 iId) const override
    {
        constexpr int part = 32000;
        const QString first = leftCharacters(sMemo, part);
        // Starts where the first part really ended, whatever length leftCharacters returned, so no
        // character is lost or doubled in between. 40000 characters give parts of 32000 and 8000.
        // Both are cut before quoting, so doubled quotes do not count.
        const QString second = leftCharacters(sMemo.mid(first.size()), part);
        QString block = QStringLiteral("DECLARE memo CLOB:=") + stringLiteral(first) + QLatin1Char(';');
        if (!second.isEmpty())
            block += QStringLiteral(" memo2 CLOB:=") + stringLiteral(second) + QLatin1Char(';');
        block += QStringLiteral(" BEGIN UPDATE ") + sTableName + QStringLiteral(" SET ") + sVarName
                 + QStringLiteral("=memo");
        // Must depend on the same test as the declaration of memo2 above; a block that uses an
        // undeclared variable does not compile.
        if (!second.isEmpty())
            block += QStringLiteral(" || memo2");
        return block + QStringLiteral(" WHERE ") + sIdVarName + QLatin1Char('=') + integerLiteral(iId)
               + QLatin1Char(';') + QStringLiteral(" END;");
    }

private:
    // The text is written without TO_DATE, so Oracle converts it by the session's date format,
    // which has to fit the order of the fields in the pattern.
    static QString quotedDate(const char *pattern, TDateTime dValue)
    {
        const QString text = sqlDateText(QLatin1String(pattern), dValue);
        return text.isEmpty() ? nullLiteral() : QLatin1Char('\'') + text + QLatin1Char('\'');
    }
};

// --- SQLite ----------------------------------------------------------------------------

class SqliteDialect : public ServerDialect {
public:
    SqliteDialect() : ServerDialect(DbTypeSqlite) {}
    QString booleanType() const override { return QStringLiteral("TinyInt"); }
    // A NUL would end the statement's text inside a quoted literal.  A text with NULs
    // is its UTF-8 bytes as one blob read as text: any number of NULs at the depth of
    // one expression (a join per NUL passes SQLite's depth limit of 1000).
    QString stringLiteral(const QString &sValue) const override
    {
        // The ordinary case; a backslash has no special meaning in SQLite and is not doubled. With
        // a NUL the bytes go as hex instead: "a", NUL, "b" becomes CAST(X'610062' AS TEXT).
        if (!sValue.contains(QChar(0)))
            return quoted(sValue, false);
        return QStringLiteral("CAST(X'") + QString::fromLatin1(wellFormedText(sValue).toUtf8().toHex().toUpper())
               + QStringLiteral("' AS TEXT)");
    }
    // A quoted date text ('2020-06-18 12:00:00') becomes the 14-digit number dateLiteral writes.
    QString timestampLiteral(const QString &zValue) const override
    {
        // Trimmed first, because the checks look at the outermost characters. Quotes and "#" marks
        // are both accepted, so a date text in the Access manner is converted as well.
        const QString text = zValue.trimmed();
        if (text.size() >= 3 && (text.front() == QLatin1Char('\'') || text.front() == QLatin1Char('#'))
            && text.back() == text.front() && isSafeDateText(text, true)) {
            const qint64 stored = TSQY_SQLITE::storedDate(text.mid(1, text.size() - 2));
            // A result of 0 or less is not used as a date; the base rules then decide about the
            // original text, blanks included.
            if (stored > 0)
                return QString::number(stored);
        }
        return SqlDialect::timestampLiteral(zValue);
    }
    // "col IS lit"; a date that is not set also matches the 0 that older
    // files hold for it (it reads as no date as well).
    QString nullSafeEquals(const QString &sColumn, const QString &sLiteral, ComparedValue kind) const override
    {
        // The comparison with 0 is added only when the literal is NULL; a date that is set takes
        // the plain form below.
        if (kind == ComparedValue::Date && sLiteral.compare(nullLiteral(), Qt::CaseInsensitive) == 0)
            return QLatin1Char('(') + sColumn + QStringLiteral(" IS NULL OR ") + sColumn + QStringLiteral(" = 0)");
        // SQLite's IS takes any two operands and is true for two NULLs, so no second half is
        // needed.
        return sColumn + QStringLiteral(" IS ") + sLiteral;
    }
    // "(v IS NULL)": SQLite has no ISNULL function.
    QString isNullWithParam(const QString &sVarName) const override
    {
        return QLatin1Char('(') + trimBlanks(sVarName) + QStringLiteral(" IS NULL)");
    }
    // "(a || b || ...)": SQLite 3.40 has no CONCAT.
    QString conCat(const QString &s1, const QString &s2, const QString &s3, const QString &s4, const QString &s5,
                   const QString &s6) const override
    {
        return joinConcat(QStringLiteral("("), QStringLiteral(" || "), s1, s2, s3, s4, s5, s6);
    }

};

} // namespace

// Returns one of six shared objects, created on the first call and kept until the program ends, so
// callers may hold on to the reference. They are const: the MySqlDialect here keeps the flags it
// was constructed with, whatever a connection has found out about its server. An unknown code gets
// the base rules.
const SqlDialect &sqlDialect(int iTypeCode)
{
    static const SqlDialect base;
    static const MySqlDialect mysql;
    static const AccessDialect access;
    static const SqlServerDialect sqlServer;
    static const OracleDialect oracle;
    static const SqliteDialect sqlite;
    switch (iTypeCode) {
    case DbTypeMySql: return mysql;
    case DbTypeAdoMdb: return access;
    case DbTypeMsSql: return sqlServer;
    case DbTypeOracle: return oracle;
    case DbTypeSqlite: return sqlite;
    default: return base;
    }
}

// Goes through the type code, so a name and its code lead to the same shared object.
const SqlDialect &sqlDialectOf(const QString &sDbType) { return sqlDialect(dbTypeCode(sDbType)); }

} // namespace qz
