#pragma once
// SPDX-License-Identifier: MIT
// TSQY_OracleUDAC: the Oracle back-end, over Qt's QODBC driver and the Oracle
// ODBC driver the user installs (OdbcDriver).  Statements run through the
// script runner together with a commit; every QueryOpen gets a fresh query
// and one reconnect when the server runs out of cursors (ORA-01000).

#include "database/sqx_backend.h"

class TSQY_OracleUDAC : public qz::SqxBackend {
    Q_OBJECT
public:
    explicit TSQY_OracleUDAC(QObject *parent = nullptr);
    explicit TSQY_OracleUDAC(qz::ApplicationLog *oApp, QObject *parent = nullptr);
    ~TSQY_OracleUDAC() override;

    QString unitName() const override { return QStringLiteral("cpas_QZ_SQX_OracleUDAC"); }
    QString className() const override { return QStringLiteral("TSQY_OracleUDAC"); }

    // A fresh own query for every statement (prepared, then opened); when the
    // server has no cursor left (ORA-01000) the connection is rebuilt once and
    // the statement tried again.
    QString QueryOpen(const QString &p_sSQL) override;
    // Closes the working query and lets the own one go (the next QueryOpen makes a new one).
    QString QueryClose() override;
    // The working query has changes not yet applied; true without one.
    bool Modified() override;
    // The cached changes are applied on the connection.
    QString ApplyUpdates() override;

    // "Provider Name=Oracle;Server=...;User ID=..." (the password is left out).
    QString ConnectionString() override;
    // DBQ is DbServer, a TNS name, or for direct connections "host:port:SID" written as the
    // connect descriptor (DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=host)(PORT=port))(CONNECT_DATA=(SID=SID))),
    // which names the instance even where its service name differs.
    QString OdbcConnectionString() const;
    // The tables of the user's own schema: "SELECT TABLE_NAME FROM USER_TABLES ...".
    QString tableListQuery() const override;
    QString OdbcDriver() const { return m_sOdbcDriver; }
    void SetOdbcDriver(const QString &sDriver) { m_sOdbcDriver = sDriver; }

    // ExecuteScript("TRUNCATE TABLE " + table + ";"): errors name TSQY_OracleUDAC.ExecuteScript.
    QString Truncate(const QString &Tablename) override;
    void FieldInit(const QString &sName) override;
    void IndexInit(const QString &sName) override;

    QString tS() const override { return QStringLiteral("VARCHAR"); }
    QString tI() const override { return QStringLiteral("INTEGER"); }
    QString tR() const override { return QStringLiteral("REAL"); }
    QString tD() const override { return QStringLiteral("DATE"); }
    QString tB() const override { return QStringLiteral("CHAR(1)"); }
    QString tM() const override { return QStringLiteral("Clob"); }

    static QString ClassvB(bool bWert);        // "1" / "0"
    // "NULL" below 0.001, else 'yyyy-mm-dd hh.nn.ss' ('' for a date that is not set).
    static QString ClassvD(TDateTime dWert);
    QString vB(bool bWert) const override { return ClassvB(bWert); }
    QString vD(TDateTime dWert) const override { return ClassvD(dWert); }

    // Splits an IN list longer than iMax into groups joined by ") OR sVar IN (".
    QString fWhereIn(const QString &sFilter, int iMax, const QString &sVar) const override;
    QString fUpperWithParam(const QString &VarName) const override;   // NLS_Upper(v,'NLS_SORT=GERMAN')
    QString fUpper() const override { return QStringLiteral("UPPER"); }
    QString fIsNullWithParam(const QString &VarName) const override;  // "(NVL(v,0)=0)"
    QString fCreateTableEnd() const override { return QStringLiteral(")"); }
    QString fCreateTableStatement(const QString &sParams) const override { return TSQY::fCreateTableStatement(sParams); }
    QString fBooleanQuery(const QString &VarName) const override;     // "(v<>0)"
    QString fConCat(const QString &s1, const QString &s2, const QString &s3, const QString &s4,
                    const QString &s5, const QString &s6) const override;
    // A PL/SQL block with the memo in at most two CLOB parts of 32000 characters.
    QString fMemoUpdateStatement(const QString &sVarName, const QString &sMemo, const QString &sTableName,
                                 const QString &sIdVarName, qint32 iId) const override;

    // Boolean fields hold 1 or 0.
    void bSetFieldValue(qz::DataField *Field, bool bValue) override;
    bool bGetFieldValue(qz::DataField *Field) override;

    // The type letter of an all_tab_columns row.
    static QString typeLetter(const QString &sType, int iLength, int iScale, bool bScaleKnown);

protected:
    void setUpConnection(qz::DbConnection &oConnection) override;
    QString afterConnect() override;
    QString dropIndexStatement(const QString &sName, const QString &sTable) const override;
    QVariant booleanValue(bool bWert) const override { return QVariant(bWert ? 1 : 0); }
    // "\\n" written in a text stands for a line break (CR LF).
    QVariant textValue(const QString &sWert) const override;

private:
    QString m_sOdbcDriver = QStringLiteral("Oracle ODBC Driver");
};
