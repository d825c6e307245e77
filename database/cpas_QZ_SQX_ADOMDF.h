#pragma once
// SPDX-License-Identifier: MIT
// TSQY_ADOMDF: the Microsoft SQL Server back-end.  ConnectionString gives the
// settings as an SQLOLEDB connection text; the connection goes through Qt's QODBC driver and
// the SQL Server ODBC driver the user installs (OdbcDriver), with the same
// settings in an ODBC connection string whose values are quoted.

#include "database/sqx_backend.h"

class TSQY_ADOMDF : public qz::SqxBackend {
    Q_OBJECT
public:
    explicit TSQY_ADOMDF(QObject *parent = nullptr);
    explicit TSQY_ADOMDF(qz::ApplicationLog *oApp, QObject *parent = nullptr);
    ~TSQY_ADOMDF() override;

    QString unitName() const override { return QStringLiteral("cpas_QZ_SQX_ADOMDF"); }
    QString className() const override { return QStringLiteral("TSQY_ADOMDF"); }

    QString ConnectionString() override;
    QString OdbcConnectionString() const;
    // Name of the installed ODBC driver; default "ODBC Driver 18 for SQL Server".
    QString OdbcDriver() const { return m_sOdbcDriver; }
    void SetOdbcDriver(const QString &sDriver) { m_sOdbcDriver = sDriver; }

    // Execute("TRUNCATE TABLE " + table): errors name TSQY_ADOMDF.Execute.
    QString Truncate(const QString &Tablename) override;
    void FieldInit(const QString &sName) override { tableObjectFieldInit(sName); }
    void IndexInit(const QString &sName) override { tableObjectIndexInit(sName); }
    // The tables of the login's default schema only (SCHEMA_NAME()), not those of every schema it may see.
    QString tableListQuery() const override;

    // T-SQL: INT, FLOAT, TEXT memos, 1 / 0, dates as 'yyyymmdd hh:nn:ss' (NULL when not set),
    // "+" joins; a memo is written as it is, in one UPDATE.
    const qz::SqlDialect &dialect() const override { return qz::sqlDialect(qz::DbTypeMsSql); }
    // The class operations: this back-end's dialect, without an object.
    static QString ClassvS(const QString &sWert) { return qz::sqlDialect(qz::DbTypeMsSql).stringLiteral(sWert); }
    static QString ClassvX(const QString &sWert, int MaxLen) { return qz::sqlDialect(qz::DbTypeMsSql).cutStringLiteral(sWert, MaxLen); }
    static QString ClassvB(bool bWert) { return qz::sqlDialect(qz::DbTypeMsSql).booleanLiteral(bWert); }
    static QString ClassvD(TDateTime dWert) { return qz::sqlDialect(qz::DbTypeMsSql).dateLiteral(dWert); }
    static QString ClassvZ(const QString &zWert) { return qz::sqlDialect(qz::DbTypeMsSql).timestampLiteral(zWert); }

protected:
    void setUpConnection(qz::DbConnection &oConnection) override;

private:
    QString m_sOdbcDriver = QStringLiteral("ODBC Driver 18 for SQL Server");
};
