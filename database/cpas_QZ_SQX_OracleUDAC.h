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

    // Oracle SQL: REAL, DATE, CHAR(1) Booleans, Clob memos, 1 / 0, dates as
    // 'yyyy-mm-dd hh.nn.ss' (NULL when not set), NLS_Upper, "||" joins, IN lists split
    // at iMax values, memos in a PL/SQL block of at most two CLOB parts of 32000 characters.
    const qz::SqlDialect &dialect() const override { return qz::sqlDialect(qz::DbTypeOracle); }
    // The class operations: this back-end's dialect, without an object.
    static QString ClassvS(const QString &sWert) { return qz::sqlDialect(qz::DbTypeOracle).stringLiteral(sWert); }
    static QString ClassvX(const QString &sWert, int MaxLen) { return qz::sqlDialect(qz::DbTypeOracle).cutStringLiteral(sWert, MaxLen); }
    static QString ClassvB(bool bWert) { return qz::sqlDialect(qz::DbTypeOracle).booleanLiteral(bWert); }
    static QString ClassvD(TDateTime dWert) { return qz::sqlDialect(qz::DbTypeOracle).dateLiteral(dWert); }
    static QString ClassvZ(const QString &zWert) { return qz::sqlDialect(qz::DbTypeOracle).timestampLiteral(zWert); }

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
