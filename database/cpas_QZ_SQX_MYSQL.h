#pragma once
// SPDX-License-Identifier: MIT
// TSQY_MYSQL: the MySQL / MariaDB back-end (Qt's QMYSQL driver).  Its session
// runs with utf8mb4 and without NO_BACKSLASH_ESCAPES, so that its string
// literals (backslash doubled) read back as written, and without NO_ZERO_DATE
// and NO_ZERO_IN_DATE, so that rows of older installations holding zero dates
// stay readable and writable; metadata comes from information_schema.

#include <optional>
#include "database/server_list.h"
#include "database/sqx_backend.h"

class TSQY_MYSQL : public qz::SqxBackend {
    Q_OBJECT
public:
    explicit TSQY_MYSQL(QObject *parent = nullptr);
    explicit TSQY_MYSQL(qz::ApplicationLog *oApp, QObject *parent = nullptr);
    ~TSQY_MYSQL() override;

    QString unitName() const override { return QStringLiteral("cpas_QZ_SQX_MYSQL"); }
    QString className() const override { return QStringLiteral("TSQY_MYSQL"); }

    // "Provider Name=MySQL;Server=...;Port=...;Database=...;User ID=..." (the password is left out).
    QString ConnectionString() override;
    QString Truncate(const QString &Tablename) override;

    void FieldInit(const QString &sName) override;
    // One entry per index (the primary key is "PRIMARY"), with the index's columns.
    void IndexInit(const QString &sName) override;

    // MySQL SQL: TinyInt Booleans, 1 / 0, dates as yyyymmddhhnnss (NULL when not set: a
    // server in NO_ZERO_DATE mode refuses the zero date), CONCAT, InnoDB utf8mb4 tables.
    // Its string literal follows the session in use (own or linked): backslashes doubled
    // where it treats them as escapes, quotes doubled in both modes, hex digits where its
    // character set is not utf8mb4.
    const qz::SqlDialect &dialect() const override { return m_dialect; }
    // The class operations: this back-end's dialect, without an object.
    static QString ClassvS(const QString &sWert) { return qz::sqlDialect(qz::DbTypeMySql).stringLiteral(sWert); }
    static QString ClassvX(const QString &sWert, int MaxLen) { return qz::sqlDialect(qz::DbTypeMySql).cutStringLiteral(sWert, MaxLen); }
    static QString ClassvB(bool bWert) { return qz::sqlDialect(qz::DbTypeMySql).booleanLiteral(bWert); }
    static QString ClassvD(TDateTime dWert) { return qz::sqlDialect(qz::DbTypeMySql).dateLiteral(dWert); }
    static QString ClassvZ(const QString &zWert) { return qz::sqlDialect(qz::DbTypeMySql).timestampLiteral(zWert); }
    static QString hexStringLiteral(const QString &sWert) { return qz::MySqlDialect::hexStringLiteral(sWert); }
    // A connection of the caller keeps its session; its sql_mode and character set decide vS.
    QString ConnectionLink(QObject *oConnection) override;
    // True while the session in use treats backslashes as escapes.
    bool backslashEscapes() const { return m_dialect.backslashEscapes(); }
    // True while the session's client and connection character sets are utf8mb4.
    bool sessionUtf8mb4() const { return m_dialect.utf8mb4(); }
    // Reads the session's sql_mode and character sets; a character set other than
    // utf8mb4 (a script's SET NAMES gbk) is set back with SET NAMES utf8mb4.  Runs on
    // every connect, on ConnectionLink and after ExecuteScript.
    QString checkSession() override;

    static QString typeLetter(const QString &sType);
    // Run on every connect: utf8mb4, and the server's sql_mode without NO_BACKSLASH_ESCAPES,
    // NO_ZERO_DATE and NO_ZERO_IN_DATE.
    static QStringList sessionStatements();
    // Seconds the session waits for a row lock (innodb_lock_wait_timeout):
    // below the client's read timeout of iReadTimeout seconds (30 gives 24).
    static int lockWaitTimeout(int iReadTimeout);

    // Refuses a TLS setting (DbTls, DbTlsCa) it cannot follow before it connects.
    QString DatabaseInit() override;

protected:
    void setUpConnection(qz::DbConnection &oConnection) override;
    QString afterConnect() override;
    // DbServer may name several servers of a cluster (qz::parseServerList):
    // they are tried in turn, the first that answers and is ready is used.
    // On a Galera node reads wait until the node has applied what the
    // cluster committed before them (wsrep_sync_wait), so that a row written
    // through another node, or through the node that was just lost, is seen.
    void openConnection(qz::DbConnection &oConnection, bool bAfterLoss) override;
    // Not reachable (2002, 2003), gone (2006, 2013, 4031), too many
    // connections (1040), shutting down (1053), killed (1927), a cluster node
    // that is not ready (1047).
    bool isServerUnavailable(const qz::DbError &e) const override;
    // 2006 "server has gone away", 2013 "lost connection", 4031 closed for
    // inactivity, 1053 shutdown in progress, 1927 connection killed, and 1047
    // a cluster node that left the cluster (the statement was refused).
    bool isLostConnection(const qz::DbError &e) const override;
    bool isTimeout(const qz::DbError &e, qint64 iElapsedMs) const override;
    // 2013 "lost connection during query", 1053 and 1927: the statement had been sent.
    bool isLostAfterSending(const qz::DbError &e) const override;
    QString probeStatement() const override { return QStringLiteral("DO 0"); }
    bool sessionInTransaction() const override;
    // The server's message, after the German description of its common codes.
    QString failureText(const qz::DbError &e, qint64 iElapsedMs) const override;
    QString connectFailureText(const qz::DbError &e, qint64 iElapsedMs) const override;
    // Seconds a connect may take: 10, or DbTimeout when that is shorter.
    int connectTimeout() const;

public:
    // The German description of the server's common error codes, naming what
    // to do: a lock waited for in vain (1205), a deadlock or a conflict in the
    // cluster (1213), a full disk or table (1021, 1114, "No space left on
    // device"), a lost connection (2006, 2013), a read-only server (1290,
    // 1836), a cluster node that is not ready (1047), a server that cannot be
    // reached (2002, 2003).  Empty for other codes.
    static QString errorDescription(const QString &sNativeCode, const QString &sMessage);
    // The servers of DbServer and DbPort, and the one in use (or tried last).
    QList<qz::ServerAddress> servers() const;
    qz::ServerAddress currentServer() const;

private:
    enum class Tls { Off, On, Required, Verify };
    // The DbTls setting; nullopt for a value that is none of off, on, required, verify.
    std::optional<Tls> tlsMode() const;
    // Empty when the TLS settings can be followed, else the German reason.
    QString tlsSettingError() const;
    // The driver's options for the TLS setting ("" for none).
    QString tlsOptions() const;
    // True when the server lets these credentials in over TLS: after an
    // "access denied" of a connect without TLS, it tells a server that
    // requires TLS from a wrong password.
    bool acceptsOverTls() const;

    // Reads sql_mode and the character sets of the connection in use.  Only a
    // mode that was read and names NO_BACKSLASH_ESCAPES switches the doubling
    // off: a backslash left single in a session with escapes could end a
    // literal.  Only character sets that were read as utf8mb4 count as such.
    void readSession();

    // A Galera node: refuses one that is not ready (1047) and makes the
    // session's reads wait for what the cluster committed.  Nothing on other servers.
    static void setUpClusterNode(qz::DbConnection &oConnection);

    qz::MySqlDialect m_dialect;
    int m_iServer = 0;   // index into servers() of the server in use or being tried
};
