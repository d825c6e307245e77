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

    QString tS() const override { return QStringLiteral("VARCHAR"); }
    QString tI() const override { return QStringLiteral("INT"); }
    QString tR() const override { return QStringLiteral("FLOAT"); }
    QString tD() const override { return QStringLiteral("DATETIME"); }
    QString tB() const override { return QStringLiteral("BIT"); }
    QString tM() const override { return QStringLiteral("TEXT"); }

    static QString ClassvB(bool bWert);        // "1" / "0"
    // "00000000000000" when not set, else 'yyyymmdd hh:nn:ss', which every server language reads alike.
    static QString ClassvD(TDateTime dWert);
    QString vB(bool bWert) const override { return ClassvB(bWert); }
    QString vD(TDateTime dWert) const override { return ClassvD(dWert); }

    // "UPPER": T-SQL has no UCASE.
    QString fUpper() const override { return QStringLiteral("UPPER"); }
    QString fIsNullWithParam(const QString &VarName) const override;   // "(ISNULL(v,0)=0)"
    QString fCreateTableEnd() const override { return QStringLiteral(")"); }
    QString fCreateTableStatement(const QString &sParams) const override { return TSQY::fCreateTableStatement(sParams); }
    QString fBooleanQuery(const QString &VarName) const override;      // "(v<>0)"
    QString fConCat(const QString &s1, const QString &s2, const QString &s3, const QString &s4,
                    const QString &s5, const QString &s6) const override;
    // The memo is written as it is, in one UPDATE.
    QString fMemoUpdateStatement(const QString &sVarName, const QString &sMemo, const QString &sTableName,
                                 const QString &sIdVarName, qint32 iId) const override;

protected:
    void setUpConnection(qz::DbConnection &oConnection) override;

private:
    QString m_sOdbcDriver = QStringLiteral("ODBC Driver 18 for SQL Server");
};
