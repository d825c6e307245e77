#pragma once
// SPDX-License-Identifier: MIT
// The common body of the five back-ends (TSQY_ADOMDB, TSQY_ADOMDF, TSQY_MYSQL,
// TSQY_OracleUDAC, TSQY_SQLITE) over the data-access objects in platform/.
// Every operation follows one skeleton: guard the object it needs ("Pointer
// nicht gesetzt."), clear ErrorText, call the data-access object, and turn a thrown
// qz::DbError into the error text through ReportError with the function name
// class + "." + operation.  How the members differ in this body is told by
// the one SqxBackendDescription each hands to it (how a statement runs, the
// guard text of a missing connection, the message style, whether readers
// guard, the native codes of key clashes and write conflicts); their
// connection settings, SQL dialect and catalogue queries are the virtual hooks
// below, overridden in each member's own unit.

#include "database/cpas_QZ_SQX.h"
#include "platform/db_connection.h"
#include "platform/db_error.h"
#include "platform/db_query.h"
#include "platform/db_script.h"
#include "platform/db_table.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>
#include <memory>

namespace qz {

// What sets a back-end apart in the common body.
struct SqxBackendDescription {
    // How a statement (Execute) runs: on the connection itself; on the working
    // query; or through the script runner, each statement followed by its
    // commit (then a failed connect still leaves the connection object and
    // the working query in place, which asks for its record count up front).
    enum class Statements { OnConnection, OnWorkingQuery, AsCommittedScript };
    Statements statements = Statements::OnWorkingQuery;
    // The guard text of an operation that needs the connection and finds none
    // (kConnectionPointerNotSet or kSessionPointerNotSet).
    QString missingConnection = kConnectionPointerNotSet;
    // Message style: "bei SQL:" on a line of its own or after a blank; messages
    // on one line (line breaks become "$$") with "bei Feld:" on a line of its
    // own; whether "Feld '...' nicht gefunden" is followed by "bei Feld:".
    bool sqlOnNewLine = false;
    bool oneLineMessages = false;
    bool missingFieldNamed = true;
    // Whether the readers report what they miss: the cursor-state readers
    // (SQL, RecordCount, Eof, Bof) a missing query; gS a missing query or field.
    // Connected reports a missing connection as well.
    bool cursorReadersGuard = false;
    bool fieldReadersReport = true;
    bool connectedGuards = false;
    // gB reads a field through its own Boolean conversion (bGetFieldValue)
    // instead of from its number or text.
    bool booleansThroughField = false;
    // The native error codes of key clashes and of lost write races.
    SqxErrorCodes errorCodes;
};

class SqxBackend : public TSQY {
    Q_OBJECT
public:
    using Statements = SqxBackendDescription::Statements;

    SqxBackend(SqxBackendDescription description, ApplicationLog *oApp, QObject *parent);
    const SqxBackendDescription &description() const { return m_description; }
    ~SqxBackend() override;

    // The class name that starts every function name in messages ("TSQY_MYSQL").
    virtual QString className() const = 0;

    QString Version() override { return QStringLiteral("1"); }
    DbConnection *Connection() override { return connection(); }
    DbQuery *Query() override { return workQuery(); }
    DbTable *Table() override { return m_oTable.get(); }
    bool Connected() override;
    QString SQL() override;
    DbQuery *DataSet() override { return workQuery(); }
    int RecordCount() override;
    bool Eof() override;
    bool Bof() override;
    bool Empty() override;
    bool Modified() override;

    QString DatabaseInit() override;
    QString DatabaseFini() override;
    QString Execute(const QString &p_sSQL) override;
    // Every statement of the script in turn (split at ";" outside quotes and blocks).
    QString ExecuteScript(const QString &p_sSQL) override;
    QString QueryOpen(const QString &p_sSQL) override;
    QString QueryClose() override;
    QString QueryActivate(const QString &p_sSQL) override;
    QString QueryDeActivate() override;
    QString EnableControls() override;
    QString DisableControls() override;
    QString ConnectionLink(QObject *oConnection) override;
    QString ConnectionUnLink() override;
    QString QueryLink(QObject *oQuery) override;
    QString QueryUnLink() override;

    QString First() override;
    QString Last() override;
    QString Next() override;
    QString Prev() override;
    QString Append() override;
    QString Edit() override;
    QString Post() override;
    QString Delete() override;
    QString ApplyUpdates() override;
    // On the connection in use (own or linked), where its driver has transactions.
    // While one is open the back-ends that run statements as committed scripts run them without their commit.
    bool beginTransaction() override;
    QString commitTransaction() override;
    QString rollbackTransaction() override;
    // By the native code of lastOutcome (isLostConnection).
    bool lastFailureLostConnection() const override;

    bool LocateI(const QString &sFeld, qint32 iWert) override;
    bool LocateS(const QString &sFeld, const QString &sWert) override;
    bool LocateX(const QString &sFeld, const QString &sWert) override;

    QString gS(const QString &Variable, const QString &sWert) override;
    qint32 gI(const QString &Variable, qint32 iWert) override;
    bool gB(const QString &Variable, bool bWert) override;
    double gR(const QString &Variable, double rWert) override;
    TDateTime gD(const QString &Variable, TDateTime dWert) override;
    QString gZ(const QString &Variable, const QString &zWert) override;
    void sS(const QString &Variable, const QString &sWert) override;
    void sI(const QString &Variable, qint32 iWert) override;
    void sB(const QString &Variable, bool bWert) override;
    void sR(const QString &Variable, double rWert) override;
    void sD(const QString &Variable, TDateTime dWert) override;
    void sZ(const QString &Variable, const QString &zWert) override;

    // Metadata lists (1-based; out of range gives empty text).
    // TableInit lists the tables of tableListQuery() when the back-end has one, else the connection's.
    void TableInit() override;
    // The catalogue query that lists the current schema's tables (column TABLE_NAME); empty where
    // the connection's own list holds only them (SQLite, MySQL's database, an Access file).
    virtual QString tableListQuery() const { return QString(); }
    void TableFini() override;
    int TableCount() override { return int(m_SLTables.size()); }
    QString TableName(int Index) override { return item(m_SLTables, Index); }
    void FieldFini() override;
    int FieldCount() override { return int(m_SLFields.size()); }
    QString FieldName(int Index) override { return item(m_SLFields, Index); }
    QString FieldDef(int Index) override { return item(m_SLFieldx, Index); }
    DataField *Field(const QString &sName) override;
    void IndexFini() override;
    int IndexCount() override { return int(m_SLIndex.size()); }
    QString IndexInfo(int Index) override { return item(m_SLIndex, Index); }
    QString IndexText(int Index) override { return item(m_SLIndexText, Index); }
    QString IndexCreate(const QString &sIndexDef) override;

    // The text a date read from a field is taken from: the user's date form
    // ("27.10.2012 14:30:05"), the 14-digit timestamp and the ISO form, since
    // the back-ends write dates in all three.  0 when it is no date.
    static TDateTime readDateText(const QString &sText);

    // Oracle runs each statement together with its commit: the trimmed text, unless it
    // begins with COMMIT or DECLARE, gets ";" (when missing) and "Commit;".  A DECLARE
    // block runs as it is and *pbCommitAfter tells that "COMMIT;" follows on its own.
    static QString commitScript(const QString &sSql, bool *pbCommitAfter);

protected:
    // Settings of a connection object before it connects (own or linked).
    virtual void setUpConnection(DbConnection &oConnection) = 0;
    // Connects the connection object (own or linked) with the settings
    // setUpConnection gave it; a failure throws DbError with the
    // connectFailureText.  A back-end that knows several servers (MySQL with
    // a list in DbServer) tries them in turn: the first one first, after a
    // lost connection (bAfterLoss) the one after the server it had.
    virtual void openConnection(DbConnection &oConnection, bool bAfterLoss);
    // Whether a failed connect may succeed once the server is back (it is
    // restarting, not reachable, not ready): statements outside a transaction
    // then wait for it up to DbTimeout seconds.  A refused login is not.
    virtual bool isServerUnavailable(const DbError &) const { return false; }
    // Runs after the own connection is up; Oracle sets its session's date format.
    virtual QString afterConnect() { return QString(); }
    // Opens a transaction on the connection (the driver's own begin); false when it did not open.
    virtual bool startTransaction(DbConnection &oConnection) { return oConnection.database().transaction(); }
    // Options of the working query the back-end creates.
    virtual bool cachedUpdatesWanted() const { return m_description.statements == Statements::OnWorkingQuery; }
    // The statement that drops an index; SQLite and Oracle know no "ON table".
    virtual QString dropIndexStatement(const QString &sName, const QString &sTable) const;
    // Why a primary key cannot be added to an existing table (SQLite); empty where it can.
    virtual QString addPrimaryKeyUnsupported(const QString &sTable, const QString &sColumns) const
    {
        Q_UNUSED(sTable);
        Q_UNUSED(sColumns);
        return QString();
    }
    // How a field writer stores values; Oracle writes Booleans as 1 / 0 and
    // turns "\\n" in texts into line breaks, SQLite dates (sD and sZ) as the
    // 14-digit number its date literals write.  An empty text is NULL.
    virtual QVariant textValue(const QString &sWert) const { return sWert.isEmpty() ? QVariant() : QVariant(sWert); }
    virtual QVariant booleanValue(bool bWert) const { return QVariant(bWert); }
    virtual QVariant dateValue(TDateTime dWert) const;
    virtual QVariant timestampValue(const QString &zWert) const { return QVariant(zWert); }
    // A statement failed because the connection was lost (the server went
    // away or restarted), so that one reconnect may help; MySQL only.
    virtual bool isLostConnection(const DbError &) const { return false; }
    // Whether the failure is an expired read or write timeout (MySQL): the
    // statement may still be running on the server, so it is not retried.
    virtual bool isTimeout(const DbError &, qint64 /*iElapsedMs*/) const { return false; }
    // Whether the connection was lost after the statement had been sent
    // (MySQL 2013): the server may have run it.
    virtual bool isLostAfterSending(const DbError &) const { return false; }
    // A statement that does nothing, run before a write outside a transaction
    // where a lost connection shows only after sending (MySQL); empty: none.
    virtual QString probeStatement() const { return QString(); }
    // Whether the server's session is inside a transaction that was begun as
    // text (a BEGIN sent through Execute), not through beginTransaction();
    // only back-ends whose server reports it (MySQL) know.
    virtual bool sessionInTransaction() const { return false; }
    // The message of a failed statement; MySQL puts an expired timeout in German first.
    virtual QString failureText(const DbError &e, qint64 /*iElapsedMs*/) const { return e.message(); }
    // The message of a failed connect; MySQL puts an expired connect timeout in German first.
    virtual QString connectFailureText(const DbError &e, qint64 /*iElapsedMs*/) const { return e.message(); }

    // "Class.Operation".
    QString fn(const QString &sOperation) const { return className() + QLatin1Char('.') + sOperation; }
    // A guard error: the text formatted with the operation name and reported.
    QString guardError(const QString &sText, const QString &sOperation);
    // Reports message + suffix with the operation's function name (one-line messages: line breaks become "$$").
    QString fail(const QString &sMessage, const QString &sOperation);
    // Reports a failure outcome the same way; a success or a guard passes as it is.
    QString fail(const SqxOutcome &outcome, const QString &sOperation);
    // The outcome of a thrown DbError, its message followed by sSuffix.
    SqxOutcome failureOf(const DbError &e, const QString &sSuffix = QString()) const
    {
        return failureOutcome(e, sSuffix, m_description.errorCodes);
    }
    // The type letter of an SQL column type name ("VARCHAR" -> "S", "INT" -> "I");
    // other types by their name in capitals.
    static QString columnTypeLetter(const QString &sType);
    // Clears ErrorText, runs the call, and reports a DbError with its message + suffix.
    QString guarded(const QString &sOperation, const std::function<void()> &call,
                    const QString &sSuffix = QString());
    // guarded() for any callable (defined beside it, used in this back-end's source only);
    // suffix: the suffix's text, or a callable that makes it (only on failure).
    template <typename Call, typename Suffix>
    QString guardedCall(const QString &sOperation, const Call &call, const Suffix &suffix);
    // One cursor or editing step of the working query (first, post, ...), guarded.
    QString queryStep(const QString &sOperation, void (qz::DbDataSet::*step)());
    // The suffix of a failed statement: " bei SQL:" or a line break + "bei SQL:", then the text.
    QString sqlSuffix(const QString &sSql) const;
    QString fieldSuffix(const QString &sName) const;
    // Runs one statement the back-end's way without reporting; a failure carries its message with suffix.
    SqxOutcome runStatement(const QString &sSql);
    SqxOutcome runScript(const QString &sSql);
    // Runs a statement and reports its error under the operation's name.
    QString executeAs(const QString &sSql, const QString &sOperation);

    // A new own working query on the connection in use, with the record count
    // asked for up front; it replaces the previous own query.
    DbQuery *freshOwnQuery();
    // Lets the own working query go, unless the linked query is the working query.
    void dropOwnQuery();

    DbConnection *connection() const { return m_oLinkedConnection ? m_oLinkedConnection.data() : m_oConnection.get(); }
    DbQuery *workQuery() const { return m_bLinkedActive ? m_oLinkedQuery.data() : m_oQuery.get(); }
    // A query of the back-end's own for catalogue reads, so the working query stays as it is.
    std::unique_ptr<DbQuery> catalogueQuery(const QString &sSql);
    // Opens a catalogue query and hands each row to the reader; the error text (not yet reported).
    QString readCatalogue(const QString &sSql, const std::function<void(DbQuery &)> &reader);

    // The columns and indexes of a table object opened on the connection
    // (the back-ends whose statements run on the connection read them so).
    void tableObjectFieldInit(const QString &sName);
    void tableObjectIndexInit(const QString &sName);

    static QString item(const QStringList &list, int index)
    {
        return index >= 1 && index <= list.size() ? list.at(index - 1) : QString();
    }
    static QString fieldDef(const QString &sName, const QString &sLetter, const QString &sLength)
    {
        return QLatin1Char('~') + sName + QLatin1Char('~') + sLetter + QLatin1Char('~') + sLength + QLatin1Char('~');
    }
    static QString indexEntry(const QString &sKind, const QString &sTable, const QString &sName, const QString &sColumns)
    {
        return QLatin1Char('~') + sKind + QLatin1Char('~') + sTable + QLatin1Char('~') + sName + QLatin1Char('~')
               + sColumns + QLatin1Char('~');
    }

    // The metadata lists a back-end's FieldInit and IndexInit fill: each
    // starts a list for a table, adds its entries and (indexes) marks it read.
    void startFieldList(const QString &sTable);
    void addField(const QString &sName, const QString &sLetter, const QString &sLength);
    void startIndexList(const QString &sTable);
    // Appends "~kind~table~name~columns~"; returns its position (0-based).
    int addIndex(const QString &sKind, const QString &sTable, const QString &sName, const QString &sColumns);
    void setIndex(int iPosition, const QString &sKind, const QString &sTable, const QString &sName,
                  const QString &sColumns);
    void finishIndexList() { m_bIndexRead = true; }

    // The metadata lists themselves (1-based through TableName, FieldName, IndexInfo ...).
    QString m_sTable;          // table of the last metadata request
    QStringList m_SLTables;
    QStringList m_SLFields;
    QStringList m_SLFieldx;    // column descriptions "~name~letter~length~"
    QStringList m_SLIndex;     // index descriptions "~kind~table~name~columns~"
    QStringList m_SLIndexText; // CREATE statements of the table-object index list
    bool m_bIndexRead = false; // an index list has been read since the last IndexFini

private:
    SqxBackendDescription m_description;
    std::unique_ptr<DbConnection> m_oConnection;   // own connection
    QPointer<DbConnection> m_oLinkedConnection;    // the caller's, never freed here
    std::unique_ptr<DbQuery> m_oQuery;             // own working query
    QPointer<DbQuery> m_oLinkedQuery;              // the caller's, never freed here
    bool m_bLinkedActive = false;                  // the linked query is the working query
    std::unique_ptr<DbTable> m_oTable;             // table object of the metadata reads
    std::unique_ptr<DbScript> m_oScript;           // script runner, created on first use

    QPointer<DbConnection> m_oTransaction;  // the connection of the open transaction, if any
    // The server ended the open transaction (a lost connection, a deadlock)
    // and its owner has not closed it yet: every further statement of it
    // fails at once and its commit too, so that none of them runs on its own
    // in autocommit and no commit reports what the server threw away.
    bool m_bTransactionEnded = false;
    // For a transaction begun as text that the server ended: a COMMIT or
    // ROLLBACK sent as text closes it; the outcome it gets, or nullopt for any
    // other statement.
    std::optional<SqxOutcome> closeEndedTextTransaction(const QString &sSql);
    // The outcome a statement of such a transaction and its commit get.
    SqxOutcome endedTransactionOutcome() const;
    // A reconnect failed (the server was still down or frozen): the connection
    // stays closed, and the next statement outside a transaction tries again.
    bool m_bReconnectOwed = false;
    QString m_sReconnectError;               // why the last reconnect failed, German

    void releaseQueries();
    // The working query for a cursor-state reader; a missing one is reported
    // under sOperation where the description says the readers guard.
    DbQuery *cursorReaderQuery(const QString &sOperation);
    // After a lost connection outside a transaction (or while an earlier
    // reconnect is owed): closes and reopens the connection in use once.
    // True when it is up again and the statement may be retried.
    bool reconnectAfter(const DbError &e, qint64 iElapsedMs);
    // Runs the call, and once more after reconnectAfter; success, or the
    // failure of its DbError with the failureText (other exceptions pass).
    // A write (bWrite) is run once more only when the connection was gone
    // before it was sent (2006); lost while the server had it (2013, a
    // timeout), its outcome is Unknown.  Inside a transaction a lost
    // connection or a failure that ends the transaction ends it here as
    // well (TransactionAborted), so the owner learns that nothing of it stands.
    SqxOutcome reconnecting(const std::function<void()> &call, bool bWrite);
    // Closes and reopens the connection in use; false (and a reconnect owed) when it does not come up.
    bool reopenConnection();
    // reopenConnection until it succeeds, or DbTimeout seconds have passed,
    // or a connect failed otherwise than by an unavailable server (a server
    // that restarts, a cluster node that is gone while the next one answers).
    bool reopenConnectionWaiting();
    bool m_bReconnectUnavailable = false;    // the last reconnect failed because the server was unavailable
    // The open transaction ended by the server: forgotten here, rolled back on the client's side.
    void dropTransaction();
    bool locate(const QString &sOperation, const QStringList &fields, const QVariantList &values);
    void writeField(const QString &sOperation, const QString &Variable, const QVariant &value);
    // The field's value when it holds a number (gI, gR, gB read it without its text), else nullptr.
    const QVariant *storedNumber(const QString &Variable, QVariant &scratch);
    void clearError()
    {
        if (!m_sErrorText.isEmpty())
            SetErrorText(QString());
    }
};

// ODBC connection string value: wrapped in braces with "}" doubled, so that ";",
// "=", "{" or "}" in a password neither break the string nor add options.
QString odbcValue(const QString &sValue);
// OLE DB connection string value: as it is unless it holds ";", quotes or
// surrounding blanks; then quoted with the quote character doubled.
QString oleDbValue(const QString &sValue);

} // namespace qz
