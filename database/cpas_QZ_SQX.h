#pragma once
// SPDX-License-Identifier: MIT
// TSQY, the abstract database object: one connection with one working query,
// one optional linked query and one table object, plus the SQL dialect of its
// database (column type names, literals, fragments).  The back-ends derive
// from it and fill in every abstract operation; the database component TSQX
// owns one back-end and forwards to it.
//
// Conventions of the whole layer:
// - Operations that do work return a QString: empty on success, otherwise the
//   error text (one "APPLOG;" line, see ReportError).  Nothing throws out of
//   a back-end: exceptions of Qt or a driver are caught where they arise.
// - Operations returning Boolean, a number or an object give a neutral value
//   on failure and leave the error in ErrorText().
// - Dates are TDateTime: days since 1899-12-30, the fraction the time of day.
//   A date is "set" when it is greater than 9.000001; below 0.001 it is empty.
//
// Names: the interface's names as callers use them (TSQY, m_sDbType, gS, vS, fConCat ...).
// Property readers carry the property's name (User()), writers "Set" + name
// (SetUser()).  EOF is a C library macro, so its reader is Eof(), and BOF's
// reader Bof() matches it.
//
// SQL text: the column type names, literals and fragments all come from the
// object's one dialect (qz::SqlDialect, dialect()); the operations of TSQY
// forward to it, and the static class operations ClassvS ... ClassvZ (callable
// without an object) to the dialect of their class.

#include "database/sql_dialect.h"
#include "database/sqx_outcome.h"
#include "platform/application_log.h"
#include "platform/data_field.h"
#include "util/cmod_date.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace qz {

// Database type codes, from the type name trimmed and upper-cased.
enum DbTypeCodes : int {
    DbTypeUnknown = 0,
    DbTypeMySql = 1,    // "MYSQL"   -> TSQY_MYSQL
    DbTypeAdoMdb = 2,   // "ADOMDB"  -> TSQY_ADOMDB
    DbTypeMsSql = 3,    // "MSSQL"   -> TSQY_ADOMDF
    DbTypeOracle = 4,   // "ORACLE"  -> TSQY_OracleUDAC
    DbTypeSqlite = 5,   // "SQLITE"  -> TSQY_SQLITE
    DbTypePostgre = 6,  // "POSTGRE" (no back-end)
    DbTypeDb2 = 7,      // "DB2"     (no back-end)
};

// The code of a database type name (" mysql " gives 1, "PostgreSQL" 0).
int dbTypeCode(const QString &sDbType);

} // namespace qz

class TSQY : public QObject, public qz::SqxOutcomeKeeper {
    Q_OBJECT
    Q_PROPERTY(QString User READ User WRITE SetUser)
    Q_PROPERTY(QString Password READ Password WRITE SetPassword)
    Q_PROPERTY(QString DbType READ DbType WRITE SetDbType)
    Q_PROPERTY(int DbTypeCode READ DbTypeCode)
    Q_PROPERTY(QString DbServer READ DbServer WRITE SetDbServer)
    Q_PROPERTY(QString DbDatabase READ DbDatabase WRITE SetDbDatabase)
    Q_PROPERTY(QString DbDatabaseFile READ DbDatabaseFile WRITE SetDbDatabaseFile)
    Q_PROPERTY(QString DbSID READ DbSID WRITE SetDbSID)
    Q_PROPERTY(int DbPort READ DbPort WRITE SetDbPort)
    Q_PROPERTY(bool DbDirekt READ DbDirekt WRITE SetDbDirekt)
    Q_PROPERTY(QString Provider READ Provider WRITE SetProvider)
    Q_PROPERTY(QString ErrorText READ ErrorText WRITE SetErrorText)
    Q_PROPERTY(bool Located READ Located WRITE SetLocated)

public:
    // Create: no application object.  CreateWithApp: with one (not owned).
    // Both start with empty Provider and DbType.
    explicit TSQY(QObject *parent = nullptr);
    explicit TSQY(qz::ApplicationLog *oApp, QObject *parent = nullptr);
    // Destroy: every back-end closes and frees what it owns here.
    ~TSQY() override;

    TSQY(const TSQY &) = delete;
    TSQY &operator=(const TSQY &) = delete;

    // The unit (source file name) that declares the object's actual class,
    // e.g. "cpas_QZ_SQX_MYSQL"; ReportError writes it into the log line.
    virtual QString unitName() const = 0;

    // --- Connection settings: plain field access -------------------------
    virtual QString User() const;
    virtual void SetUser(const QString &sValue);
    virtual QString Password() const;
    virtual void SetPassword(const QString &sValue);
    virtual QString DbType() const;
    virtual void SetDbType(const QString &sValue);
    virtual int DbTypeCode() const;  // qz::dbTypeCode(DbType())
    virtual QString DbServer() const;
    virtual void SetDbServer(const QString &sValue);
    virtual QString DbDatabase() const;
    virtual void SetDbDatabase(const QString &sValue);
    virtual QString DbDatabaseFile() const;
    virtual void SetDbDatabaseFile(const QString &sValue);
    virtual QString Provider() const;
    virtual void SetProvider(const QString &sValue);
    virtual QString ErrorText() const;
    virtual void SetErrorText(const QString &sValue);
    // Whether ErrorText is set, without copying it (asked after every field read).
    bool HasErrorText() const { return !m_sErrorText.isEmpty(); }
    virtual bool Located() const;
    virtual void SetLocated(bool bValue);
    virtual QString DbSID() const;
    virtual void SetDbSID(const QString &sValue);
    virtual qint32 DbPort() const;
    virtual void SetDbPort(qint32 iValue);
    virtual bool DbDirekt() const;
    virtual void SetDbDirekt(bool bValue);

    // Settings of our own, from the profile keys DBTIMEOUT and DBENCRYPT.
    // DbTimeout: seconds a MySQL server may take to answer a read or write
    // of the connection before the statement fails (0 or less: the default,
    // kDefaultDbTimeout).  DbEncrypt: the SQL Server driver's "Encrypt"
    // value ("yes", "no", "strict"); empty leaves the driver's default.
    static constexpr int kDefaultDbTimeout = 30;
    int DbTimeout() const { return m_iTimeout; }
    void SetDbTimeout(int iSeconds) { m_iTimeout = iSeconds; }
    int effectiveDbTimeout() const { return m_iTimeout > 0 ? m_iTimeout : kDefaultDbTimeout; }
    QString DbEncrypt() const { return m_sEncrypt; }
    void SetDbEncrypt(const QString &sValue) { m_sEncrypt = sValue; }
    // DbTls and DbTlsCa, from the profile keys DBTLS and DBTLSCA: TLS of a
    // MySQL/MariaDB connection.  Empty or "off": none; "on": encrypted when
    // the server offers it; "required": refused unless encrypted; "verify":
    // required, and the server's certificate checked against the CA file DbTlsCa.
    QString DbTls() const { return m_sTls; }
    void SetDbTls(const QString &sValue) { m_sTls = sValue; }
    QString DbTlsCa() const { return m_sTlsCa; }
    void SetDbTlsCa(const QString &sValue) { m_sTlsCa = sValue; }

    // --- Supplied by the back-end -----------------------------------------
    // Version: every back-end returns "1".  Connection, Query, Table and
    // DataSet are the back-end's own objects (not owned by the caller); a
    // back-end may narrow the return type (covariant return).
    virtual QString Version() = 0;
    virtual QObject *Connection() = 0;
    virtual QObject *Query() = 0;
    virtual QObject *Table() = 0;
    virtual QString ConnectionString() = 0;
    virtual bool Connected() = 0;

    // Cursor state of the working query; defaults 0, true, true, true, false.
    virtual int RecordCount();
    virtual bool Eof();
    virtual bool Bof();
    virtual bool Empty();
    virtual bool Modified();

    virtual QString SQL() = 0;         // text of the working query
    virtual QObject *DataSet() = 0;    // the working query as a dataset

    // Formats a non-empty sText as a log line of unitName() and sFunction,
    // stores it through LogError and returns it; an empty text stays empty.
    QString ReportError(const QString &sText, const QString &sFunction);
    // Reports a typed outcome: an empty text and a success stay empty; a
    // failure becomes the log line of ReportError and is kept on the object
    // (lastOutcome).  A conflict that a retry running on this object will try
    // again goes to the debug log instead of the error log.
    QString reportOutcome(const qz::SqxOutcome &outcome, const QString &sFunction);

    // --- Connection and statements (abstract) ------------------------------
    virtual QString DatabaseInit() = 0;
    virtual QString DatabaseFini() = 0;
    virtual QString Execute(const QString &p_sSQL) = 0;
    virtual QString ExecuteScript(const QString &p_sSQL) = 0;
    virtual QString Truncate(const QString &Tablename) = 0;
    // Checks that the session still reads this object's literals as they are
    // written, after statements of others ran on it (a script may switch its
    // character set or sql_mode); the error text.  Default: nothing to check.
    virtual QString checkSession() { return QString(); }
    virtual QString QueryOpen(const QString &p_sSQL) = 0;
    virtual QString QueryClose() = 0;
    virtual QString QueryActivate(const QString &p_sSQL) = 0;
    virtual QString QueryDeActivate() = 0;
    virtual QString EnableControls() = 0;
    virtual QString DisableControls() = 0;
    // Links use objects owned by the caller; the back-end never frees them.
    virtual QString ConnectionLink(QObject *oConnection) = 0;
    virtual QString ConnectionUnLink() = 0;
    virtual QString QueryLink(QObject *oQuery) = 0;
    virtual QString QueryUnLink() = 0;

    // --- Cursor and editing on the working query (abstract) ---------------
    virtual QString First() = 0;
    virtual QString Last() = 0;
    virtual QString Next() = 0;
    virtual QString Prev() = 0;
    virtual QString Append() = 0;
    virtual QString Edit() = 0;
    virtual QString Post() = 0;
    virtual QString Delete() = 0;
    virtual QString ApplyUpdates();  // default: nothing to apply, empty text

    // --- Transactions of the connection ------------------------------------
    // For writes of several statements that must succeed or fail as a whole.
    // beginTransaction is false where the connection has none (or one is
    // open already); the statements then take effect one by one.  Commit and
    // rollback return the error text.  Defaults: none, empty text.
    virtual bool beginTransaction();
    virtual QString commitTransaction();
    virtual QString rollbackTransaction();
    // Whether the failure last reported (lastOutcome) lost the connection
    // (the server went away, the network dropped): what the server made of
    // the statement, or of the commit, is then not known.  Default: false.
    virtual bool lastFailureLostConnection() const { return false; }

    // Locate: also stored in Located().  LocateX: sFeld lists field names
    // separated by ";", sWert is one value or a separator-led list ("~4711~ABC").
    virtual bool LocateI(const QString &sFeld, qint32 iWert) = 0;
    virtual bool LocateS(const QString &sFeld, const QString &sWert) = 0;
    virtual bool LocateX(const QString &sFeld, const QString &sWert) = 0;

    // --- Metadata (1-based lists; defaults: nothing, 0, empty, none) -------
    virtual void TableInit();
    virtual void TableFini();
    virtual int TableCount();
    virtual QString TableName(int Index);
    virtual void FieldInit(const QString &sName);
    virtual void FieldFini();
    virtual int FieldCount();
    virtual QString FieldName(int Index);
    virtual QString FieldDef(int Index);
    virtual qz::DataField *Field(const QString &sName);
    virtual void IndexInit(const QString &sName);
    virtual void IndexFini();
    virtual int IndexCount();
    virtual QString IndexText(int Index);
    virtual QString IndexInfo(int Index);
    virtual QString IndexCreate(const QString &sIndexDef);

    // --- SQL dialect ----------------------------------------------------------
    // The one object that writes this database's SQL text: column type names,
    // literals and fragments.  Every operation below forwards to it; the base
    // class has the base rules (qz::sqlDialect(0)), each back-end its own.
    virtual const qz::SqlDialect &dialect() const;

    // --- Column type names (the dialect's) ------------------------------------
    // Base "VARTEXT(n)", "VARTEXT", "INTEGER", "DOUBLE", "DATETIME", "BIT", "LONGTEXT".
    virtual QString tS_Length(int iLen) const;
    virtual QString tS() const;
    virtual QString tI() const;
    virtual QString tR() const;
    virtual QString tD() const;
    virtual QString tB() const;
    virtual QString tM() const;

    // --- Field readers of the current record --------------------------------
    // The second argument is the value returned when the field cannot be read.
    // Base bodies: empty, 0, false, 0, 0, empty.  gZ gives "yyyymmddhhnnss".
    virtual QString gS(const QString &Variable, const QString &sWert);
    virtual qint32 gI(const QString &Variable, qint32 iWert);
    virtual bool gB(const QString &Variable, bool bWert);
    virtual double gR(const QString &Variable, double rWert);
    virtual TDateTime gD(const QString &Variable, TDateTime dWert);
    virtual QString gZ(const QString &Variable, const QString &zWert);

    // --- Field writers of the current record (base: nothing) ---------------
    virtual void sS(const QString &Variable, const QString &sWert);
    virtual void sI(const QString &Variable, qint32 iWert);
    virtual void sB(const QString &Variable, bool bWert);
    virtual void sR(const QString &Variable, double rWert);
    virtual void sD(const QString &Variable, TDateTime dWert);
    virtual void sZ(const QString &Variable, const QString &zWert);

    // --- SQL literals: class operations (the base rules of qz::sqlDialect(0)) --
    // Each back-end class has the same static names for its own dialect.
    // ClassvS: "'" + value with every "'" doubled + "'" (unpaired surrogates as U+FFFD).
    static QString ClassvS(const QString &sWert);
    // ClassvX: the first MaxLen characters (none when MaxLen <= 0, never half
    // a surrogate pair) as ClassvS.
    static QString ClassvX(const QString &sWert, int MaxLen);
    static QString ClassvI(qint32 iWert);
    static QString ClassvB(bool bWert);  // "TRUE" / "FALSE"
    // Shortest decimal text with "." and no grouping, whatever the locale
    // (1234.5, 1E20, 1.5E-7); "NULL" for NaN and infinities.
    static QString ClassvR(double rWert);
    // "yyyymmddhhnnss" (no quotes) when set, "NULL" for a date that is not set.
    static QString ClassvD(TDateTime dWert);
    // A date written as text (yyyymmddhhnnss): unchanged when it is digits
    // only, "NULL", or wrapped in "'" around digits and " -.:/" ("#" marks
    // only in the Access dialect: elsewhere "#" may start a comment); a
    // blank text gives "NULL"; any other text is quoted as ClassvS, so that
    // it cannot change the statement.
    static QString ClassvZ(const QString &zWert);

    // --- SQL literals of this object (the dialect's) --------------------------
    virtual QString vS(const QString &sWert) const;
    virtual QString vX(const QString &sWert, int MaxLen) const;  // cut, then as vS
    virtual QString vI(qint32 iWert) const;
    virtual QString vB(bool bWert) const;
    virtual QString vR(double rWert) const;
    virtual QString vD(TDateTime dWert) const;
    virtual QString vZ(const QString &zWert) const;

    // True when vZ may pass zWert through unchanged (see ClassvZ).
    // bHashMarks: "#...#" counts as well (Access).
    static bool isSafeDateText(const QString &zWert, bool bHashMarks = false);

    // --- SQL fragments (the dialect's) ----------------------------------------
    // fWhereIn: the values of an IN list, possibly split for the server's
    // limit (default: sFilter unchanged).  Callers bracket the whole
    // condition, since a split list contains ") OR sVar IN (".
    virtual QString fWhereIn(const QString &sFilter, int iMax, const QString &sVar) const;
    virtual QString fUpperWithParam(const QString &VarName) const;   // "UPPER(" + trimmed + ")"
    virtual QString fUpper() const;                                  // "UPPER"
    virtual QString fIsNullWithParam(const QString &VarName) const;  // "ISNULL(" + trimmed + ")"
    virtual QString fCreateTableEnd() const;                         // ")"
    // CREATE TABLE from "T=NAME;IN=COL;NS40=COL;D=COL;P=COL"; several "P"
    // entries give one ",PRIMARY KEY (A,B)".  Uses the dialect's type names.
    virtual QString fCreateTableStatement(const QString &sParams) const;
    virtual QString fBooleanQuery(const QString &VarName) const;     // trimmed VarName
    virtual QString fConCat(const QString &s1, const QString &s2, const QString &s3,
                            const QString &s4, const QString &s5, const QString &s6) const;
    // "UPDATE t SET c=" + vS(memo) + " WHERE id=" + vI(iId) + ";"
    virtual QString fMemoUpdateStatement(const QString &sVarName, const QString &sMemo,
                                         const QString &sTableName, const QString &sIdVarName,
                                         qint32 iId) const;

    // Boolean field objects: the field's Boolean accessors; nothing (false)
    // for no field.  A field that refuses (dataset not in edit mode) gives an
    // error through ReportError, never an exception.
    virtual void bSetFieldValue(qz::DataField *Field, bool bValue);
    virtual bool bGetFieldValue(qz::DataField *Field);

    // --- Logging (not overridden) -------------------------------------------
    // The application object's LogFormat when one is set, else
    // qz::formatLogLine (a text beginning "APPLOG;" is returned unchanged).
    QString LogFormat(const QString &sText, const QString &sUnit, const QString &sFunction);
    // Stores sText in ErrorText and passes it to the application's error log.
    void LogError(const QString &sText);
    // Only passed to the application's debug or info log; silent without one.
    void LogDebugInfo(const QString &sText);
    void LogInfo(const QString &sText);

    // The application object (not owned; cleared when it is destroyed).
    qz::ApplicationLog *App() const { return m_oApp.data(); }
    void SetApp(qz::ApplicationLog *oApp) { m_oApp = oApp; }

protected:
    QString m_sDbType;          // type name from the profile
    QString m_sDbServer;        // host or data source (Oracle direct: host:port:SID)
    QString m_sDbDataBase;      // database (schema) name
    QString m_sDbDataBaseFile;  // database file (file-based back-ends)
    QString m_sUser;
    QString m_sPassword;
    QString m_sProvider;
    QString m_sErrorText;       // last error written by LogError
    bool m_bLocated = false;    // result of the last Locate
    QString m_sSID;             // Oracle service identifier
    qint32 m_iPort = 0;
    bool m_bDirekt = false;     // direct (client-less) connection
    QPointer<qz::ApplicationLog> m_oApp;
    int m_iTimeout = 0;         // DbTimeout
    QString m_sEncrypt;         // DbEncrypt
    QString m_sTls;             // DbTls
    QString m_sTlsCa;           // DbTlsCa
};
