#pragma once
// SPDX-License-Identifier: MIT
// TSQY_ADOMDB: the Microsoft Access back-end.  The Jet OLE DB settings of the
// original stay in ConnectionString; the connection itself goes through Qt's
// QODBC driver and the Access ODBC driver the user installs (OdbcDriver),
// with an ODBC connection string whose values are quoted.

#include "database/sqx_backend.h"

class TSQY_ADOMDB : public qz::SqxBackend {
    Q_OBJECT
public:
    explicit TSQY_ADOMDB(QObject *parent = nullptr);
    explicit TSQY_ADOMDB(qz::ApplicationLog *oApp, QObject *parent = nullptr);
    ~TSQY_ADOMDB() override;

    QString unitName() const override { return QStringLiteral("cpas_QZ_SQX_ADOMDB"); }
    QString className() const override { return QStringLiteral("TSQY_ADOMDB"); }

    // The Jet 4.0 OLE DB connection string for DbDatabaseFile.
    QString ConnectionString() override;
    // The ODBC connection string the connection opens: driver and file, both quoted.
    QString OdbcConnectionString() const;
    // Name of the installed ODBC driver; default "Microsoft Access Driver (*.mdb, *.accdb)".
    QString OdbcDriver() const { return m_sOdbcDriver; }
    void SetOdbcDriver(const QString &sDriver) { m_sOdbcDriver = sDriver; }

    // Execute("DELETE FROM " + table): errors name TSQY_ADOMDB.Execute.
    QString Truncate(const QString &Tablename) override;
    void FieldInit(const QString &sName) override { tableObjectFieldInit(sName); }
    void IndexInit(const QString &sName) override { tableObjectIndexInit(sName); }

    // Access SQL: TEXT(n) columns, TRUE / FALSE, dates as #m-d-yyyy hh.nn.ss# (NULL when not set),
    // UCASE, "&" joins.
    const qz::SqlDialect &dialect() const override { return qz::sqlDialect(qz::DbTypeAdoMdb); }
    // The class operations: this back-end's dialect, without an object.
    static QString ClassvS(const QString &sWert) { return qz::sqlDialect(qz::DbTypeAdoMdb).stringLiteral(sWert); }
    static QString ClassvX(const QString &sWert, int MaxLen) { return qz::sqlDialect(qz::DbTypeAdoMdb).cutStringLiteral(sWert, MaxLen); }
    static QString ClassvB(bool bWert) { return qz::sqlDialect(qz::DbTypeAdoMdb).booleanLiteral(bWert); }
    static QString ClassvD(TDateTime dWert) { return qz::sqlDialect(qz::DbTypeAdoMdb).dateLiteral(dWert); }
    static QString ClassvZ(const QString &zWert) { return qz::sqlDialect(qz::DbTypeAdoMdb).timestampLiteral(zWert); }

protected:
    void setUpConnection(qz::DbConnection &oConnection) override;

private:
    QString m_sOdbcDriver = QStringLiteral("Microsoft Access Driver (*.mdb, *.accdb)");
};
