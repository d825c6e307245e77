// SPDX-License-Identifier: MIT

#include "tests/database/test_backend.h"

QString TestBackend::step(const QString &operation)
{
    SetErrorText(QString());
    return ReportError(failWith, QStringLiteral("TestBackend.") + operation);
}

bool TestBackend::locate()
{
    // Unlike step(), this reports no error text; a set failWith shows only as false.
    SetLocated(failWith.isEmpty());
    return Located();
}

QString TestBackend::DatabaseInit()
{
    const QString result = step(QStringLiteral("DatabaseInit"));
    // A failed repeat also disconnects, so Connection() returns null again.
    m_connected = result.isEmpty();
    return result;
}

QString TestBackend::DatabaseFini()
{
    m_connected = false;
    return QString();
}

QString TestBackend::Execute(const QString &p_sSQL)
{
    // Recorded before the outcome is decided, so failing statements are listed too.
    executed.append(p_sSQL);
    SetErrorText(QString());
    // With failWith "locked", the statement "SELECT 1" gives "locked bei SQL:SELECT 1".
    const QString error = failWith.isEmpty() ? QString() : failWith + QStringLiteral(" bei SQL:") + p_sSQL;
    return ReportError(error, QStringLiteral("TestBackend.Execute"));
}

QString TestBackend::QueryOpen(const QString &p_sSQL)
{
    // Kept even when the open fails; Execute leaves SQL() unchanged.
    m_sql = p_sSQL;
    executed.append(p_sSQL);
    return step(QStringLiteral("QueryOpen"));
}
