#pragma once
// SPDX-License-Identifier: MIT
// TSQY_SQLITE: the SQLite back-end (a database file, Qt's QSQLITE driver).
// The embedded default.  Its dialect is MySQL's with SQLite's own
// concatenation and null test; metadata comes from sqlite_master and the
// database's index catalogue.

#include "database/sqx_backend.h"

#include <QList>

class TSQY_SQLITE : public qz::SqxBackend {
    Q_OBJECT
public:
    explicit TSQY_SQLITE(QObject *parent = nullptr);
    explicit TSQY_SQLITE(qz::ApplicationLog *oApp, QObject *parent = nullptr);
    ~TSQY_SQLITE() override;

    QString unitName() const override { return QStringLiteral("cpas_QZ_SQX_SQLITE"); }
    QString className() const override { return QStringLiteral("TSQY_SQLITE"); }

    // "Provider Name=SQLite;Database=" + the file (no secrets in it).
    QString ConnectionString() override;
    // "DELETE FROM " + table: SQLite has no TRUNCATE.
    QString Truncate(const QString &Tablename) override;

    // Columns parsed from the table's CREATE statement; the key and indexes from the catalogue.
    void FieldInit(const QString &sName) override;
    void IndexInit(const QString &sName) override;

    QString tS() const override { return QStringLiteral("VARCHAR"); }
    QString tI() const override { return QStringLiteral("INTEGER"); }
    QString tR() const override { return QStringLiteral("DOUBLE"); }
    QString tD() const override { return QStringLiteral("DATETIME"); }
    QString tB() const override { return QStringLiteral("TinyInt"); }
    QString tM() const override { return QStringLiteral("LONGTEXT"); }

    // Quotes doubled; a NUL character, which ends an SQLite statement text, is
    // written as char(0) between the pieces: ('a' || char(0) || 'b').
    static QString ClassvS(const QString &sWert);
    static QString ClassvX(const QString &sWert, int MaxLen) { return cutLiteral(sWert, MaxLen, &ClassvS); }
    // A quoted date text ('2020-06-18 12:00:00') becomes the 14-digit number vD writes.
    static QString ClassvZ(const QString &zWert);
    static QString ClassvB(bool bWert);  // "1" / "0"
    QString vS(const QString &sWert) const override { return ClassvS(sWert); }
    QString vB(bool bWert) const override { return ClassvB(bWert); }
    QString vZ(const QString &zWert) const override { return ClassvZ(zWert); }
    // The integer yyyymmddhhnnss of a date text in any form the readers accept; 0 when it is none.
    static qint64 storedDate(const QString &sText);

    QString fUpper() const override { return QStringLiteral("UPPER"); }
    // "(v IS NULL)": SQLite has no ISNULL function.
    QString fIsNullWithParam(const QString &VarName) const override;
    QString fCreateTableEnd() const override { return QStringLiteral(")"); }
    QString fCreateTableStatement(const QString &sParams) const override { return TSQY::fCreateTableStatement(sParams); }
    QString fBooleanQuery(const QString &VarName) const override { return VarName.trimmed(); }
    // "(a || b || ...)": SQLite 3.40 has no CONCAT.
    QString fConCat(const QString &s1, const QString &s2, const QString &s3, const QString &s4,
                    const QString &s5, const QString &s6) const override;

    // The type letter of a declared column type ("VARCHAR" -> "S"); other types by their name.
    static QString typeLetter(const QString &sType);

    // One column of a parsed CREATE TABLE statement.
    struct Column {
        QString name;
        QString type;   // without the length, as declared
        int length = 0;
        bool key = false;
    };
    // The columns of "CREATE TABLE name (col type, ..., PRIMARY KEY (col))" in order.
    static QList<Column> parseCreateTable(const QString &sCreate);

protected:
    void setUpConnection(qz::DbConnection &oConnection) override;
    QString dropIndexStatement(const QString &sName, const QString &sTable) const override;
    // SQLite has no ALTER TABLE ... ADD PRIMARY KEY: the table must be created with its key.
    QString addPrimaryKeyUnsupported(const QString &sTable, const QString &sColumns) const override;
    // Dates are stored as the integer yyyymmddhhnnss that vD writes and existing files
    // hold, so that one column has one form and sorts and compares by date.
    QVariant dateValue(TDateTime dWert) const override;
    // A timestamp text of 14 digits, or a date text in another form, as that integer;
    // any other text as it stands.
    QVariant timestampValue(const QString &zWert) const override;

private:
    void showCatalogueError(const QString &sError);
};
