#pragma once
// SPDX-License-Identifier: MIT
// The SQL dialect of a database: the one place that writes the SQL text of a
// value (string, memo, integer, real, Boolean, date, timestamp text, NULL),
// the column type names and the fragments (upper-casing, concatenation, null
// test, IN lists, CREATE TABLE, memo update).  Each back-end has one dialect
// object and every caller reaches it: the TSQY operations and class
// operations, the database component, the stand-alone Sqx* functions, the
// form manager, the controls, the records and qz-db.
//
// Rules every dialect keeps:
// - A string literal holds well-formed text: an unpaired UTF-16 surrogate is
//   written as U+FFFD (SQLite would join it with the closing quote).
// - A string cut to a length never splits a surrogate pair.
// - A date that is not set (9.000001 or less, or beyond the year 9999) is NULL.
// - Nothing here looks at the user's locale.

#include "util/cmod_date.h"

#include <QString>

namespace qz {

// What a NULL-safe comparison compares: a number, Boolean or code (Value), a
// line of text (Text), a memo (Memo) or a date (Date).  Text and memos are
// compared exactly (case and accents count) where the server's own comparison
// would not.
enum class ComparedValue { Value, Text, Memo, Date };

class SqlDialect {
public:
    // iTypeCode: the database type code of qz::DbTypeCodes (0 for the base rules).
    explicit SqlDialect(int iTypeCode = 0) : m_iTypeCode(iTypeCode) {}
    virtual ~SqlDialect() = default;
    SqlDialect(const SqlDialect &) = default;
    SqlDialect &operator=(const SqlDialect &) = default;

    int typeCode() const { return m_iTypeCode; }

    // --- Column type names (base: "VARTEXT(n)", "VARTEXT", "INTEGER", "DOUBLE",
    // "DATETIME", "BIT", "LONGTEXT") -------------------------------------------
    virtual QString stringType(int iLen) const;
    virtual QString stringTypeName() const;
    virtual QString integerType() const;
    virtual QString realType() const;
    virtual QString dateType() const;
    virtual QString booleanType() const;
    virtual QString memoType() const;

    // --- Literals ------------------------------------------------------------
    // Base: "'" + the text with every "'" doubled + "'".
    virtual QString stringLiteral(const QString &sValue) const;
    // The first iMaxLen characters (none for 0 or less) as stringLiteral.
    QString cutStringLiteral(const QString &sValue, int iMaxLen) const;
    // A memo is a string without a length.
    QString memoLiteral(const QString &sValue) const { return stringLiteral(sValue); }
    virtual QString integerLiteral(qint32 iValue) const;
    // Shortest decimal text with "." and no grouping (1234.5, 1E20); NULL for NaN and infinities.
    virtual QString realLiteral(double rValue) const;
    // The double exactly, for comparing a column with a value read from it:
    // the shortest text that reads back as the same double, in exponent form
    // (3.0000000000000004e-01), which every server reads as a floating-point
    // number; NULL for NaN and infinities.  realLiteral's 15 digits would
    // not find a value another program stored with more.
    QString exactRealLiteral(double rValue) const;
    virtual QString booleanLiteral(bool bValue) const;   // base "TRUE" / "FALSE"
    // Base: yyyymmddhhnnss without quotes; NULL for a date that is not set.
    virtual QString dateLiteral(TDateTime dValue) const;
    // A date written as text: unchanged when it is digits only, "NULL", or quote-wrapped
    // digits and " -.:/" ("#...#" as well where dateHashMarks()); blank text gives NULL;
    // any other text becomes a string literal, so that it cannot change the statement.
    virtual QString timestampLiteral(const QString &zValue) const;
    static QString nullLiteral() { return QStringLiteral("NULL"); }
    // True when timestampLiteral may pass zValue through unchanged.
    static bool isSafeDateText(const QString &zValue, bool bHashMarks = false);

    // --- The forms of the stand-alone functions (SqxStringToSQL, SqxDateToSQL,
    // SqxBooleanToString), which the form manager uses with the profile's type name.
    // String: base stringLiteral; MySQL and Oracle drop blanks at the ends, Oracle
    // joins each CR LF as chr(13) || chr(10).  Date and Boolean: base empty text (no
    // back-end knows the type); the back-ends' own forms otherwise.
    virtual QString profileStringLiteral(const QString &sValue) const;
    virtual QString profileDateLiteral(TDateTime dValue) const;
    virtual QString profileBooleanLiteral(bool bValue) const;

    // --- Fragments -------------------------------------------------------------
    // The condition that column sColumn holds the value of sLiteral, true also
    // when both are NULL.  Base "(col = lit OR (col IS NULL AND lit IS NULL))";
    // MySQL "col <=> lit", SQLite "col IS lit".  An UPDATE that must not
    // overwrite another workstation's change puts one per changed column into
    // its WHERE clause.
    virtual QString nullSafeEquals(const QString &sColumn, const QString &sLiteral,
                                   ComparedValue kind = ComparedValue::Value) const;
    // The values of an IN list, split for the server's limit where it has one (base: unchanged).
    virtual QString whereIn(const QString &sFilter, int iMax, const QString &sVar) const;
    virtual QString upper() const;                                 // "UPPER"
    virtual QString upperWithParam(const QString &sVarName) const;  // "UPPER(" + trimmed + ")"
    virtual QString isNullWithParam(const QString &sVarName) const; // "ISNULL(" + trimmed + ")"
    virtual QString booleanQuery(const QString &sVarName) const;    // trimmed
    // Base "(" + s1 + ... + s6 + ")"; the back-ends put their operator between the
    // arguments, s3 to s6 only when not empty.
    virtual QString conCat(const QString &s1, const QString &s2, const QString &s3, const QString &s4,
                           const QString &s5, const QString &s6) const;
    virtual QString createTableEnd() const;                         // ")"
    // CREATE TABLE from "T=NAME;IN=COL;NS40=COL;D=COL;P=COL" with this dialect's
    // type names; several "P" entries give one ",PRIMARY KEY (A,B)".
    QString createTableStatement(const QString &sParams) const;
    // "UPDATE t SET c=" + stringLiteral(memo) + " WHERE id=" + integerLiteral(iId) + ";"
    virtual QString memoUpdateStatement(const QString &sVarName, const QString &sMemo, const QString &sTableName,
                                        const QString &sIdVarName, qint32 iId) const;

protected:
    // "(" + sEquality + " OR (" + column + " IS NULL AND " + literal + " IS NULL))":
    // a comparison that also holds when both sides are NULL, for the dialects
    // whose equality has no NULL-safe form of its own.
    static QString equalOrBothNull(const QString &sEquality, const QString &sColumn, const QString &sLiteral);
    // "'" + well-formed text with "'" doubled (and "\" doubled when bBackslashes) + "'".
    static QString quoted(const QString &sValue, bool bBackslashes);
    // open + s1 + separator + s2, then separator + each of s3..s6 that is not empty, + ")".
    static QString joinConcat(const QString &sOpen, const QString &sSeparator, const QString &s1,
                              const QString &s2, const QString &s3, const QString &s4, const QString &s5,
                              const QString &s6);
    // Whether a timestamp text in "#" marks passes (Access).
    virtual bool dateHashMarks() const { return false; }

private:
    int m_iTypeCode = 0;
};

// MySQL / MariaDB.  Its string literal follows the session: backslashes
// doubled where the session treats them as escapes (the back-end's own
// sessions always do), quotes doubled in both modes; in a session whose
// character set is not utf8mb4 (and could not be set back) every text is
// written as _utf8mb4 X'...', hex digits that read the same in any character set.
class MySqlDialect : public SqlDialect {
public:
    MySqlDialect();
    void setSession(bool bBackslashEscapes, bool bUtf8mb4)
    {
        m_bBackslashEscapes = bBackslashEscapes;
        m_bUtf8mb4 = bUtf8mb4;
    }
    bool backslashEscapes() const { return m_bBackslashEscapes; }
    bool utf8mb4() const { return m_bUtf8mb4; }
    static QString hexStringLiteral(const QString &sValue);

    QString stringTypeName() const override { return QStringLiteral("VARCHAR"); }
    QString stringType(int iLen) const override;
    QString booleanType() const override { return QStringLiteral("TinyInt"); }
    QString stringLiteral(const QString &sValue) const override;
    QString booleanLiteral(bool bValue) const override;
    QString profileStringLiteral(const QString &sValue) const override;
    QString profileDateLiteral(TDateTime dValue) const override;
    QString profileBooleanLiteral(bool bValue) const override { return booleanLiteral(bValue); }
    // "col <=> lit"; text and memos as their bytes ("CAST(col AS BINARY) <=>
    // CAST(lit AS BINARY)"), since the columns' collation ignores case and accents.
    QString nullSafeEquals(const QString &sColumn, const QString &sLiteral, ComparedValue kind) const override;
    QString conCat(const QString &s1, const QString &s2, const QString &s3, const QString &s4, const QString &s5,
                   const QString &s6) const override;
    // New tables are InnoDB with utf8mb4, whatever the server's defaults.
    QString createTableEnd() const override { return QStringLiteral(") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;"); }

private:
    bool m_bBackslashEscapes = true;
    bool m_bUtf8mb4 = true;
};

// The dialect of a database type code (qz::DbTypeCodes); the base rules for a
// code without a back-end.  MySQL's is that of a session with backslash escapes.
const SqlDialect &sqlDialect(int iTypeCode);
// The dialect of a profile's type name, matched trimmed and upper-cased.
const SqlDialect &sqlDialectOf(const QString &sDbType);

} // namespace qz
