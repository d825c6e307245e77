#pragma once
// The script runner of the data-access stand-ins: a text of several statements
// separated by ";", run one after the other on a connection.  A PL/SQL block
// (DECLARE ... END; or BEGIN ... END;) is sent as one statement.

#include "platform/db_connection.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace qz {

class DbScript : public QObject {
    Q_OBJECT
public:
    explicit DbScript(QObject *parent = nullptr);

    void setConnection(DbConnection *connection) { m_connection = connection; }
    DbConnection *connection() const { return m_connection; }
    void setSql(const QString &sql) { m_sql = sql; }
    const QString &sql() const { return m_sql; }

    // Runs the statements in order and stops at the first that fails (throws qz::DbError).
    void execute();

    // The statements of a script text, without their ";" and surrounding blanks.
    // With backslash escapes (MySQL) a backslash inside quotes takes the next
    // character with it, so 'a\';b' stays one literal.
    static QStringList splitStatements(const QString &script, bool backslashEscapes = false);

private:
    QPointer<DbConnection> m_connection;
    QString m_sql;
};

} // namespace qz
