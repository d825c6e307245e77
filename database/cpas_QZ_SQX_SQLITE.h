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

    // SQLite SQL: MySQL's type names, 1 / 0, dates as the integer yyyymmddhhnnss (NULL when
    // not set), "(v IS NULL)", "||" joins; a text with NULs as CAST(X'...' AS TEXT); a
    // quoted date text as vZ becomes the 14-digit number.
    const qz::SqlDialect &dialect() const override { return qz::sqlDialect(qz::DbTypeSqlite); }
    // The class operations: this back-end's dialect, without an object.
    static QString ClassvS(const QString &sWert) { return qz::sqlDialect(qz::DbTypeSqlite).stringLiteral(sWert); }
    static QString ClassvX(const QString &sWert, int MaxLen) { return qz::sqlDialect(qz::DbTypeSqlite).cutStringLiteral(sWert, MaxLen); }
    static QString ClassvB(bool bWert) { return qz::sqlDialect(qz::DbTypeSqlite).booleanLiteral(bWert); }
    static QString ClassvD(TDateTime dWert) { return qz::sqlDialect(qz::DbTypeSqlite).dateLiteral(dWert); }
    static QString ClassvZ(const QString &zWert) { return qz::sqlDialect(qz::DbTypeSqlite).timestampLiteral(zWert); }
    // The integer yyyymmddhhnnss of a date text in any form the readers accept; 0 when it is none.
    static qint64 storedDate(const QString &sText);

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

    // The journal mode a connect sets for the file: "wal" on a local disk,
    // "delete" (the rollback journal) on a network file system; empty for an
    // in-memory database.
    static QString journalModeWanted(const QString &sFile);
    // The journal mode the file is in since the last connect ("wal", "delete",
    // ...), as SQLite answered; empty before it.
    QString journalMode() const { return m_sJournalMode; }

protected:
    void setUpConnection(qz::DbConnection &oConnection) override;
    // Sets the journal mode (journalModeWanted).
    QString afterConnect() override;
    // BEGIN IMMEDIATE.
    bool startTransaction(qz::DbConnection &oConnection) override;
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
    QString m_sJournalMode;
};
