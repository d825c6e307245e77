#pragma once
// SPDX-License-Identifier: MIT
// The connection object of the data-access layer: one Qt SQL connection
// (QSQLITE, QMYSQL or QODBC) under a name of its own, with the settings the
// back-ends give it, connect and disconnect, statement execution and the list
// of user tables.  Failures throw qz::DbError.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace qz {

class DbDataSet;

class DbConnection : public QObject {
    Q_OBJECT
public:
    explicit DbConnection(QObject *parent = nullptr);
    ~DbConnection() override;
    DbConnection(const DbConnection &) = delete;
    DbConnection &operator=(const DbConnection &) = delete;

    // The Qt SQL driver ("QSQLITE", "QMYSQL", "QODBC"); a change takes effect at the next connect.
    void setDriverName(const QString &driverName);
    QString driverName() const { return m_driverName; }
    // Provider name as the back-ends know it ("SQLITE", "MySQL", "ORACLE", an OLE DB provider).
    void setProviderName(const QString &providerName) { m_providerName = providerName; }
    QString providerName() const { return m_providerName; }

    void setServer(const QString &server) { m_server = server; }
    QString server() const { return m_server; }
    // 0 or less: the driver's default port.
    void setPort(int port) { m_port = port; }
    int port() const { return m_port; }
    // Database name; the file path for SQLite, the ODBC connection string for QODBC.
    void setDatabase(const QString &database) { m_database = database; }
    QString database() const { return m_database; }
    void setUserName(const QString &userName) { m_userName = userName; }
    QString userName() const { return m_userName; }
    void setPassword(const QString &password) { m_password = password; }
    QString password() const { return m_password; }
    // Driver options in Qt's "NAME=value;NAME=value" form.
    void setConnectOptions(const QString &options) { m_connectOptions = options; }
    QString connectOptions() const { return m_connectOptions; }
    // Kept for the back-ends that switch it off; the connection never prompts.
    void setLoginPrompt(bool on) { m_loginPrompt = on; }
    bool loginPrompt() const { return m_loginPrompt; }
    // Statements run right after every successful connect (session settings).
    void setSessionStatements(const QStringList &statements) { m_sessionStatements = statements; }
    QStringList sessionStatements() const { return m_sessionStatements; }

    void connect();
    void disconnect();
    bool isConnected() const;

    // Runs one statement that returns no rows.
    void execute(const QString &sql);
    // User tables in the driver's order, system tables left out.
    QStringList tableNames() const;
    // Applies the cached updates of every dataset that works on this connection.
    void applyUpdates();

    // The Qt connection; invalid before the first connect.
    QSqlDatabase &database() { return m_db; }
    QString connectionName() const { return m_connectionName; }
    // Counts the connects, so that objects tied to one session notice a new one.
    int generation() const { return m_generation; }

private:
    friend class DbDataSet;
    void attach(DbDataSet *dataSet);
    void detach(DbDataSet *dataSet);
    void notifyClosing();

    QString m_connectionName;
    QSqlDatabase m_db;
    QString m_driverName = QStringLiteral("QSQLITE");
    QString m_providerName;
    QString m_server;
    int m_port = 0;
    QString m_database;
    QString m_userName;
    QString m_password;
    QString m_connectOptions;
    bool m_loginPrompt = true;
    QStringList m_sessionStatements;
    QList<QPointer<DbDataSet>> m_dataSets;
    int m_generation = 0;
};

// The text of a Qt SQL error: the database's message, or the driver's when the database gave none.
QString sqlErrorText(const class QSqlError &error);
// The DbError of a Qt SQL error: its text and the database's native error code.
class DbError sqlError(const class QSqlError &error);

} // namespace qz
