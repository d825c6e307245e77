#pragma once
// SPDX-License-Identifier: MIT
// The script runner of the data-access layer: a text of several statements
// separated by ";", run one after the other on a connection.  Stored code
// (CREATE TRIGGER / PROCEDURE / FUNCTION / PACKAGE [BODY], a PL/SQL block) is
// sent as one statement up to the END that closes its body.  The script is
// read as the dialect's tokens (strings, quoted identifiers such as [a;b] or
// `a;b`, comments, words); a small rule per dialect tells which ";" ends a
// statement.

#include "platform/db_connection.h"

#include <QByteArrayView>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

namespace qz {

class DbScript : public QObject {
    Q_OBJECT
public:
    // How a database reads a script:
    // - Generic (SQL Server, Access): BEGIN ... END blocks; a line "GO" ends a statement.
    // - Oracle: DECLARE / BEGIN blocks and stored code keep the ";" after their END;
    //   a line "/" ends a statement.
    // - MySql: a backslash inside quotes takes the next character with it ('a\';b' is
    //   one literal), "#" starts a comment, a line "DELIMITER xx" sets the terminator.
    // - Sqlite: a trigger runs up to the END of its BEGIN ... END.
    enum class Dialect { Generic, Oracle, MySql, Sqlite };

    explicit DbScript(QObject *parent = nullptr);

    void setConnection(DbConnection *connection) { m_connection = connection; }
    DbConnection *connection() const { return m_connection; }
    void setSql(const QString &sql) { m_sql = sql; }
    const QString &sql() const { return m_sql; }

    // Runs the statements in order and stops at the first that fails (throws qz::DbError).
    void execute();

    // The statements of a script text, without their terminator and surrounding blanks
    // (Oracle's stored code and blocks keep the ";" after END, which PL/SQL needs).
    static QStringList splitStatements(const QString &script, Dialect dialect = Dialect::Generic);
    // The positions of the ";" (or DELIMITER text) that end statements, in order.
    static QList<int> statementEnds(const QString &script, Dialect dialect);
    static Dialect dialectOf(const DbConnection &connection);

    // What a statement does to the transaction it runs in:
    // - CommitsImplicitly: the database commits what the transaction holds
    //   when it runs the statement, and the statement itself stays, whatever
    //   follows.  MySQL/MariaDB and Oracle do so for their DDL (CREATE, ALTER,
    //   DROP, RENAME, TRUNCATE, GRANT, ...; MySQL also LOCK TABLES, FLUSH,
    //   ANALYZE TABLE, ...), except MySQL's CREATE/DROP TEMPORARY TABLE.
    //   SQLite and SQL Server keep DDL inside the transaction.
    // - ControlsTransaction: the statement begins, commits or ends a
    //   transaction itself (COMMIT, ROLLBACK, BEGIN [TRANSACTION], START
    //   TRANSACTION, END on SQLite, SET autocommit and XA on MySQL).
    enum class TransactionEffect { None, CommitsImplicitly, ControlsTransaction };
    static TransactionEffect transactionEffect(const QString &statement, Dialect dialect);
    // The first words of a statement in capitals (comments skipped; MySQL
    // reads the text of a "/*! ... */" comment as SQL), at most maxWords.
    static QStringList leadingWords(const QString &statement, Dialect dialect, int maxWords);

private:
    QPointer<DbConnection> m_connection;
    QString m_sql;
};

// The statements of a script in UTF-8, one at a time and each as
// DbScript::splitStatements gives it for the decoded text, so that a script
// file is neither decoded as a whole nor held as a list of statements (the
// reader keeps where each statement lies).  The bytes must stay as they are
// while the reader reads them.
class DbScriptReader {
public:
    DbScriptReader(QByteArrayView utf8Script, DbScript::Dialect dialect);
    ~DbScriptReader();
    DbScriptReader(const DbScriptReader &) = delete;
    DbScriptReader &operator=(const DbScriptReader &) = delete;

    // The next statement into *statement; false after the last.
    bool next(QString *statement);
    // Starts over at the first statement; those read before are then taken
    // from the positions kept, not read once more.
    void rewind();

private:
    struct Reader;
    std::unique_ptr<Reader> m_reader;
};

} // namespace qz
