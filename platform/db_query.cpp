#include "platform/db_query.h"

#include "platform/db_connection.h"
#include "platform/db_error.h"

#include <QSqlError>

namespace qz {

DbQuery::DbQuery(QObject *parent) : DbDataSet(parent) {}

DbQuery::~DbQuery() = default;

void DbQuery::connectionClosing()
{
    m_exec.reset();
    DbDataSet::connectionClosing();
}

void DbQuery::execSql()
{
    DbConnection *connection = requireConnection();
    if (!m_exec || m_execConnection != connection || m_execGeneration != connection->generation()) {
        m_exec.emplace(connection->database());
        m_execConnection = connection;
        m_execGeneration = connection->generation();
        attachToConnection();
    }
    if (!m_exec->exec(m_sql)) {
        const DbError error = sqlError(m_exec->lastError());
        m_exec->finish();
        throw error;
    }
    m_rowsAffected = m_exec->numRowsAffected();
    m_exec->finish();
}

void DbQuery::prepare()
{
    DbConnection *connection = requireConnection();
    QSqlQuery query(connection->database());
    if (!query.prepare(m_sql))
        throw sqlError(query.lastError());
}

} // namespace qz
