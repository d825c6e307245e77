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

    QString tS_Length(int iLen) const override;
    QString tS() const override { return QStringLiteral("TEXT"); }
    QString tI() const override { return QStringLiteral("INTEGER"); }
    QString tR() const override { return QStringLiteral("DOUBLE"); }
    QString tD() const override { return QStringLiteral("DATETIME"); }
    QString tB() const override { return QStringLiteral("BIT"); }
    QString tM() const override { return QStringLiteral("LONGTEXT"); }

    static QString ClassvB(bool bWert);        // "TRUE" / "FALSE"
    // "NULL" when not set, else #m-d-yyyy hh.nn.ss# of the date rounded to whole seconds.
    // (also "NULL" past the year 9999 and for infinities, which no pattern writes).
    static QString ClassvD(TDateTime dWert);
    // As TSQY::ClassvZ, and a date in "#" marks passes too: Access writes its dates so.
    static QString ClassvZ(const QString &zWert) { return dateTextLiteral(zWert, &TSQY::ClassvS, true); }
    QString vB(bool bWert) const override { return ClassvB(bWert); }
    QString vD(TDateTime dWert) const override { return ClassvD(dWert); }
    QString vZ(const QString &zWert) const override { return ClassvZ(zWert); }

    QString fUpperWithParam(const QString &VarName) const override;
    QString fUpper() const override { return QStringLiteral("UCASE"); }
    QString fIsNullWithParam(const QString &VarName) const override;
    QString fCreateTableEnd() const override { return QStringLiteral(")"); }
    QString fCreateTableStatement(const QString &sParams) const override { return TSQY::fCreateTableStatement(sParams); }
    QString fBooleanQuery(const QString &VarName) const override { return VarName.trimmed(); }
    QString fConCat(const QString &s1, const QString &s2, const QString &s3, const QString &s4,
                    const QString &s5, const QString &s6) const override;

protected:
    void setUpConnection(qz::DbConnection &oConnection) override;

private:
    QString m_sOdbcDriver = QStringLiteral("Microsoft Access Driver (*.mdb, *.accdb)");
};
