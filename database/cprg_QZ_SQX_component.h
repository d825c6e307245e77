#pragma once
// SPDX-License-Identifier: MIT
// TSQX, the database component that forms and data modules hold.  It is linked
// to the user profile (TUserLogin), creates on first use the back-end that the
// profile's database type names, copies the connection settings into it and
// forwards every database operation to it.  Every error becomes one "APPLOG;"
// line (unit "cprg_QZ_SQX"), kept in ErrorText().  On top of plain SQL it keeps
// a settings table (syi_systemini), an audit log (syl_logging), project
// evaluation flags (PRW_Projektbewertungen) and the maximum of a key column.
//
// Life cycle: no back-end (m_bFirst false) until the first forwarded operation
// runs Init(); Init() moves to "back-end created" as soon as the back-end object
// exists, before its DatabaseInit, so a failed connection is not retried until
// Fini() (or TryConnection()).  Profile settings changed later take effect at
// the next Init() after Fini().
//
// The settings table, the audit log and the project evaluations are classes
// of their own (qz::SettingsTable, qz::AuditLog, qz::ProjectEvaluations) that
// these operations forward to; their statements run through this component's
// QueryOpen, QueryClose and Execute.
//
// Like its back-end, the component keeps the typed outcome of its last
// forwarded operation (lastOutcome()).
//
// Names follow TSQY: property readers carry the property's name (User()),
// writers "Set" + name; EOF and BOF are C library macros, so their readers are
// Eof() and Bof().
//
// The connection password never leaves the component in clear: error texts,
// log lines and debug-logged statements have it masked (qz::maskSecret), also
// those that the back-end writes to the application object.

#include "database/cpas_QZ_SQX.h"
#include "util/cmod_date.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <QList>

class TUserLogin;
namespace qz {
class DbDataSet;
class MaskingApplicationLog;
} // namespace qz

class TSQX : public QObject, public qz::SqxOutcomeKeeper {
    Q_OBJECT
    // The property's type is only declared here; its meta type needs the class.
    Q_MOC_INCLUDE("Sys/cprg_UserLogin.h")
    Q_PROPERTY(TUserLogin *UserLogin READ UserLogin WRITE SetUserLogin)
    Q_PROPERTY(QString User READ User WRITE SetUser STORED false)
    Q_PROPERTY(QString Password READ Password WRITE SetPassword STORED false)
    Q_PROPERTY(QString DbType READ DbType WRITE SetDbType STORED false)
    Q_PROPERTY(QString DbServer READ DbServer WRITE SetDbServer STORED false)
    Q_PROPERTY(QString DbDatabase READ DbDatabase WRITE SetDbDatabase STORED false)
    Q_PROPERTY(QString DbDatabaseFile READ DbDatabaseFile WRITE SetDbDatabaseFile STORED false)
    Q_PROPERTY(int DbTypeCode READ DbTypeCode STORED false)
    Q_PROPERTY(QString ErrorText READ ErrorText WRITE SetErrorText STORED false)
    Q_PROPERTY(TSQY *SQY READ SQY STORED false)

public:
    // Create: no back-end, no error, no application object.
    explicit TSQX(QObject *AOwner = nullptr);
    // Frees the back-end first.
    ~TSQX() override;

    TSQX(const TSQX &) = delete;
    TSQX &operator=(const TSQX &) = delete;

    // --- Links ---------------------------------------------------------------
    // The user profile (not owned; cleared when it is destroyed).
    TUserLogin *UserLogin() const;
    void SetUserLogin(TUserLogin *oUserLogin);
    // The back-end after Init(); nullptr before.
    TSQY *SQY() const { return m_oSQY.get(); }
    // The application object for log formatting and output (not owned; cleared
    // when it is destroyed).  A back-end created earlier keeps the one it got.
    virtual void SetAppConnection(qz::ApplicationLog *p_oApp);
    qz::ApplicationLog *App() const { return m_oApp.data(); }

    QString ErrorText() const { return m_sErrorText; }
    void SetErrorText(const QString &sValue) { m_sErrorText = sValue; }

    // --- Read-only state of the back-end (Init() first; neutral on failure) ---
    virtual QString Provider();
    virtual QString ConnectionString();
    virtual bool Connected();
    virtual QObject *DataSet();
    virtual int RecordCount();
    virtual bool Eof();
    virtual bool Bof();
    virtual bool Empty();
    virtual bool Modified();
    virtual QString SQL();

    // --- Profile-backed settings: read and write the linked profile ----------
    // Without a profile a reader gives empty text (DbTypeCode 0) and a writer
    // does nothing.  A back-end that exists keeps what it got in Init().
    virtual QString DbType();
    virtual void SetDbType(const QString &sValue);
    virtual int DbTypeCode();
    virtual QString User();
    virtual void SetUser(const QString &sValue);
    virtual QString Password();
    virtual void SetPassword(const QString &sValue);
    virtual QString DbServer();
    virtual void SetDbServer(const QString &sValue);
    virtual QString DbDatabase();
    virtual void SetDbDatabase(const QString &sValue);
    virtual QString DbDatabaseFile();
    virtual void SetDbDatabaseFile(const QString &sValue);

    virtual QObject *Connection();
    virtual QObject *Query();

    // "Userlogin nicht definiert." without a profile, else empty text.
    virtual QString CheckUserLogin();
    // Formats a non-empty sText as a log line of unit "cprg_QZ_SQX", stores it
    // through LogError and returns it (a line that is one already stays as it is).
    virtual QString ReportError(const QString &sText, const QString &sFunction);

    // --- Forwarded operations: Init(), then the back-end's, result reported ---
    // The links return Init()'s error when it fails.
    virtual QString ConnectionLink(QObject *oConnection);
    virtual QString ConnectionUnLink();
    virtual QString QueryLink(QObject *oQuery);
    virtual QString QueryUnLink();
    virtual QString Execute(const QString &p_sSQL);
    virtual QString ExecuteScript(const QString &p_sSQL);
    // The back-end's checkSession (after statements of a script ran one by one); empty without a back-end.
    QString checkSession();
    virtual QString Truncate(const QString &Tablename);
    virtual QString QueryOpen(const QString &p_sSQL);
    virtual QString QueryClose();
    virtual QString QueryActivate(const QString &p_sSQL);
    virtual QString QueryDeActivate();
    virtual QString EnableControls();
    virtual QString DisableControls();
    virtual QString First();
    virtual QString Last();
    virtual QString Next();
    virtual QString Prev();
    virtual QString Append();
    virtual QString Edit();
    virtual QString Post();
    virtual QString Delete();
    virtual QString ApplyUpdates();
    // Transactions of the back-end's connection (Init() first): false, and
    // statements take effect one by one, where it has none.  Commit and
    // rollback report and return their error.
    bool beginTransaction();
    QString commitTransaction();
    QString rollbackTransaction();
    // The back-end's lastFailureLostConnection: the failure last reported
    // lost the connection, so what the server stored of it is not known.
    bool lastFailureLostConnection() const;
    // True between a beginTransaction that opened one and its end.
    bool inTransaction() const { return m_bInTransaction; }
    bool insideTransaction() const override { return m_bInTransaction; }
    // Runs body, the writes of one unit (a save and its audit line), in one
    // transaction where the back-end has them: committed when body returns
    // empty text, else rolled back.  When the server ends the transaction (a
    // deadlock) or another writer wins, the whole transaction runs again from
    // its start (qz::retryConflictingWrite, RetryUnit::WholeTransaction).  A
    // commit whose answer was lost is resolved by the permanent key of a row
    // the transaction inserted.  Where there are no transactions body runs
    // once, its statements taking effect one by one; inside a transaction
    // opened by the caller body runs as part of it.  The error text.
    QString runTransaction(const std::function<QString()> &body);
    virtual bool LocateI(const QString &sFeld, qint32 iWert);
    virtual bool LocateS(const QString &sFeld, const QString &sWert);
    virtual bool LocateX(const QString &sFeld, const QString &sWert);

    // Creates and opens the back-end once; returns the error text.
    virtual QString Init();
    // Frees the back-end; always empty text.
    virtual QString Fini();

    // --- Column type names of the back-end (Init() first; empty on failure) --
    virtual QString tS_Length(int iLen);
    virtual QString tS();
    virtual QString tI();
    virtual QString tR();
    virtual QString tD();
    virtual QString tB();
    virtual QString tM();

    // --- Field readers and writers of the current record (no Init()) --------
    // A reader passes the neutral default to the back-end and copies the
    // back-end's error text into ErrorText().  Before the first Init() there is
    // no record: readers give the neutral value and set "Pointer nicht
    // gesetzt.", writers do nothing.
    virtual QString gS(const QString &Variable);
    // The first MaxLen characters of gS.
    virtual QString gX(const QString &Variable, int MaxLen);
    virtual qint32 gI(const QString &Variable);
    virtual bool gB(const QString &Variable);
    virtual double gR(const QString &Variable);
    virtual TDateTime gD(const QString &Variable);
    virtual QString gZ(const QString &Variable);
    virtual void sS(const QString &Variable, const QString &sWert);
    virtual void sI(const QString &Variable, qint32 iWert);
    virtual void sB(const QString &Variable, bool bWert);
    virtual void sR(const QString &Variable, double rWert);
    virtual void sD(const QString &Variable, TDateTime dWert);
    virtual void sZ(const QString &Variable, const QString &zWert);

    // --- SQL literals of the back-end's dialect (no Init()) -------------------
    // With a back-end its dialect (which follows its session); before the first
    // Init() the dialect of the type the profile names (the base rules for a
    // type without a back-end).  vX keeps the first MaxLen characters for vS.
    const qz::SqlDialect &dialect() const;
    // The same, but nullptr where the component knows no back-end's dialect (no
    // back-end yet, and no profile or one naming a type without a back-end).
    const qz::SqlDialect *knownDialect() const;
    virtual QString vS(const QString &sWert);
    virtual QString vX(const QString &sWert, int MaxLen);
    virtual QString vI(qint32 iWert);
    virtual QString vB(bool bWert);
    virtual QString vR(double rWert);
    virtual QString vD(TDateTime dWert);
    virtual QString vZ(const QString &zWert);

    // --- SQL fragments (Init() first; empty on failure) ----------------------
    // fWhereIn: the values of an IN list, "0" for an empty filter.  On Oracle a
    // long list comes back split as "1,2) OR X IN (3", so the caller must
    // bracket the whole condition, "(" + X + " IN (" + result + "))", or a
    // surrounding AND binds to the first group only; qz::whereInCondition builds
    // the bracketed form.
    virtual QString fWhereIn(const QString &sFilter, int iMax, const QString &sVar);
    virtual QString fUpperWithParam(const QString &VarName);
    virtual QString fUpper();
    virtual QString fIsNullWithParam(const QString &VarName);
    // Not forwarded: always ")".
    virtual QString fCreateTableEnd();
    virtual QString fCreateTableStatement(const QString &sParams);
    virtual QString fBooleanQuery(const QString &VarName);
    virtual QString fConCat(const QString &s1, const QString &s2, const QString &s3,
                            const QString &s4, const QString &s5, const QString &s6);
    // "," + sVarName + "=" + vS(sMemo) for a SET list; empty text on Oracle for
    // a memo of 4000 characters or more (write it with fMemoUpdateStatement).
    virtual QString fMemoUpdateVariable(const QString &sVarName, const QString &sMemo);
    // The back-end's statement; on Oracle a memo beyond 64000 characters is cut
    // and a warning goes to the error log.
    virtual QString fMemoUpdateStatement(const QString &sVarName, const QString &sMemo,
                                         const QString &sTableName, const QString &sIdVarName,
                                         qint32 iId);

    // --- Settings table syi_systemini (qz::SettingsTable) -----------------------
    virtual void SyiSetS(const QString &sGroup, const QString &sCode, const QString &sWert, qint32 iUserFilter);
    virtual void SyiSetI(const QString &sGroup, const QString &sCode, qint32 iWert, qint32 iUserFilter);
    virtual void SyiSetR(const QString &sGroup, const QString &sCode, double rWert, qint32 iUserFilter);
    virtual void SyiSetB(const QString &sGroup, const QString &sCode, bool bWert, qint32 iUserFilter);
    virtual void SyiSetD(const QString &sGroup, const QString &sCode, TDateTime dWert, qint32 iUserFilter);
    virtual void SyiSetM(const QString &sGroup, const QString &sCode, const QString &sWert, qint32 iUserFilter);
    virtual QString SyiGetS(const QString &sGroup, const QString &sCode, const QString &sDefault, qint32 iUserFilter);
    virtual qint32 SyiGetI(const QString &sGroup, const QString &sCode, qint32 iDefault, qint32 iUserFilter);
    virtual double SyiGetR(const QString &sGroup, const QString &sCode, double rDefault, qint32 iUserFilter);
    virtual bool SyiGetB(const QString &sGroup, const QString &sCode, bool bDefault, qint32 iUserFilter);
    virtual TDateTime SyiGetD(const QString &sGroup, const QString &sCode, TDateTime dDefault, qint32 iUserFilter);
    virtual QString SyiGetM(const QString &sGroup, const QString &sCode, const QString &sDefault, qint32 iUserFilter);

    // --- Audit log syl_logging (qz::AuditLog) -----------------------------------
    // SylLog writes only while the setting "DB"/"LOGGING" is not 0; SylLogWert
    // always.  A line that cannot be written is reported: ErrorText() holds it
    // and the application's error log gets it.
    virtual void SylLog(const QString &sAktion, const QString &sMemo, const QString &sTabelle, qint32 iId);
    // SylLog with its outcome: the reported error line, empty when the line
    // was written or the log is switched off.
    QString writeAuditLine(const QString &sAktion, const QString &sMemo, const QString &sTabelle, qint32 iId);
    virtual void SylLogWert(const QString &sAktion, const QString &sTabelle, qint32 iId, const QString &sVariable,
                            const QString &sWertAlt, const QString &sWertNeu, const QString &sMemo);

    // --- Project evaluations PRW_Projektbewertungen (qz::ProjectEvaluations) ----
    virtual bool PrwIstAktuell(qint32 iPrjId, qint32 iSeitWievielTagen);
    virtual QString PrwSetInaktuell(qint32 iPrjId, const QString &sBereich);

    // Runs the INSERT that buildInsert makes for a new key max(sKeyColumn) + 1;
    // when another program took that key in between, reads the maximum again
    // and retries (qz::retryConflictingWrite).  Returns the error of the last attempt.
    QString insertWithNewKey(const QString &sTable, const QString &sKeyColumn,
                             const std::function<QString(qint32 iKey)> &buildInsert, qint32 *piKey = nullptr);
    // The profile's short user name for the "_KrzKorr" columns, cut to their width.
    QString correctionUserName();
    // A warning for the application's error log that is not the result of an
    // operation: ErrorText() stays as it is.
    void logWarning(const QString &sText, const QString &sFunction);

    // The text of an outcome that stays unknown ("möglicherweise gespeichert").
    static QString possiblyStoredText();

    // Runs sSQL, an UPDATE of the one row of sTable whose sKeyColumn is iId.
    // When it succeeds but the row does not exist (another workstation deleted
    // it meanwhile), nothing was stored: that is reported as an error ("Der
    // Datensatz ... existiert nicht mehr ...") and *pbMissing is set.  Returns
    // the error text, empty when the row was written.
    QString executeRowUpdate(const QString &sSQL, const QString &sTable, const QString &sKeyColumn, qint32 iId,
                             bool *pbMissing = nullptr);
    // The German text of that error, for a caller that shows it.
    static QString rowMissingText(const QString &sTable, qint32 iId);
    // Deletes the one row of sTable whose sKeyColumn is iId and writes its
    // audit line (SylLog with action "DELETE" and sMemo), both in one
    // transaction where the back-end has transactions: when the line cannot
    // be written the row is kept and the error returned.  Without
    // transactions a lost line goes to the error log as SylLog's does, and the
    // deletion stands.  A row that no longer exists (deleted at another
    // workstation) deletes and logs nothing: *pbMissing is set and
    // rowGoneText is reported.  Returns the error text, empty when the row
    // was deleted.
    QString deleteRow(const QString &sTable, const QString &sKeyColumn, qint32 iId, const QString &sMemo,
                      bool *pbMissing = nullptr);
    static QString rowGoneText(const QString &sTable, qint32 iId);

    // Integer maximum of the column; 0 on any error and for an empty table.
    virtual qint32 GetMaxValue(const QString &sTable, const QString &sVar);
    // Whether a fresh connection with the profile's settings opens: Fini(),
    // Init(), Fini(); the error is left in ErrorText().
    virtual bool TryConnection();
    // Copies the other component's connection settings into this one's profile.
    virtual void CloneSQX(TSQX *p_oSQX);

    // --- Logging -----------------------------------------------------------------
    virtual QString LogFormat(const QString &sText, const QString &sUnit, const QString &sFunction);
    // Stores the text in ErrorText() and passes it to the application's error log.
    virtual void LogError(const QString &sText);
    virtual void LogDebugInfo(const QString &sText);
    virtual void LogInfo(const QString &sText);

    // Whether the current record of the working query has the field.
    bool FieldExists(const QString &sFieldName);

protected:
    // Masks the connection password in a text that leaves the component.
    QString masked(const QString &sText) const;

private:
    // Init() then fn(back-end); Init()'s error otherwise.
    template <typename Fn>
    QString forward(Fn fn);
    // Init() then fn(back-end); the neutral value when Init() fails.
    template <typename T, typename Fn>
    T readState(T neutral, Fn fn);
    // A field reader, without Init(): fn(back-end) with the back-end's error
    // cleared before and taken (masked) after; without a back-end the neutral
    // value and "Pointer nicht gesetzt." under sFunction.
    template <typename T, typename Fn>
    T readField(T neutral, const QString &sFunction, Fn fn);
    // A profile setting as a string (the profile's field), "" without a profile.
    QString profileString(QString TUserLogin::*field);
    void setProfileString(QString TUserLogin::*field, const QString &sValue);
    QString neutralReaderError(const QString &sFunction);
    // A row an INSERT of this transaction wrote, found again by its permanent key.
    struct PermanentRow {
        QString sTable;
        QString sColumn;
        QString sLiteral;
    };
    // The permanent key of the row an INSERT writes ("..._ID_Perm" of its
    // table and its GUID literal), when it has one.
    static std::optional<PermanentRow> permanentRowOf(const QString &sSQL);
    // After a write whose outcome is unknown: whether the row is there now.
    // Found: done (empty text); not there: not stored; the look-up failed:
    // the outcome stays unknown.  The error text.
    QString resolveUnknownWrite(const PermanentRow &row, const QString &sError);

    bool m_bInTransaction = false;
    QList<PermanentRow> m_lTransactionRows;   // rows the open transaction inserted

    bool m_bFirst = false;
    qint32 m_iRegTyp = 0;
    QPointer<TUserLogin> m_oUserLogin;
    std::unique_ptr<TSQY> m_oSQY;
    QPointer<qz::ApplicationLog> m_oApp;
    QString m_sErrorText;
    // The password the back-end got in Init(), masked as well as the profile's.
    QString m_sSQYPassword;
    // What the back-end logs through: masks the password, then passes on to
    // the application object that was set at Init().
    std::unique_ptr<qz::MaskingApplicationLog> m_oMaskingApp;
};

namespace qz {
// Width of the "_KrzKorr" columns (short name of the user of the last change)
// of the framework's tables; every writer cuts the name to it, since login
// names reach 32 characters and a strict server refuses a longer value.
constexpr int kCorrectionUserWidth = 20;
// A new permanent key ("..._ID_Perm"): a GUID in its braced text form, upper case.
QString newPermanentId();
// The current date and time as a TDateTime.
TDateTime currentDateTime();

// "(" + sVar + " IN (" + fWhereIn(sFilter, iMax, sVar) + "))": the IN condition
// of a list of values, bracketed so that an Oracle list split into several IN
// groups joined by OR still binds as one condition.
QString whereInCondition(TSQX &oSQX, const QString &sVar, const QString &sFilter, int iMax);
} // namespace qz
