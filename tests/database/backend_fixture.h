#pragma once
// SPDX-License-Identifier: MIT
// A back-end of the family connected to one of the test databases, the way
// the database component sets it up: created by type code, settings copied
// from the profile-like test settings, then DatabaseInit.

#include "database/cpas_QZ_SQX_ADOMDB.h"
#include "database/cpas_QZ_SQX_ADOMDF.h"
#include "database/cpas_QZ_SQX_MYSQL.h"
#include "database/cpas_QZ_SQX_OracleUDAC.h"
#include "database/cpas_QZ_SQX_SQLITE.h"
#include "database/cprg_QZ_SQX_backends.h"
#include "tests/common/test_databases.h"

#include <memory>

namespace qz::test {

inline std::unique_ptr<SqxBackend> makeBackend(const DatabaseSettings &s, ApplicationLog *app = nullptr)
{
    std::unique_ptr<TSQY> created = createBackEnd(dbTypeCode(s.dbType), app);
    auto *backend = dynamic_cast<SqxBackend *>(created.get());
    if (!backend)
        return nullptr;
    created.release();
    std::unique_ptr<SqxBackend> b(backend);
    b->SetDbServer(s.server);
    b->SetUser(s.user);
    b->SetPassword(s.password);
    b->SetDbDatabase(s.database);
    b->SetDbDatabaseFile(s.databaseFile);
    b->SetDbPort(s.port);
    if (app)
        b->SetApp(app);
    if (!s.odbcDriver.isEmpty()) {
        if (auto *a = dynamic_cast<TSQY_ADOMDB *>(b.get()))
            a->SetOdbcDriver(s.odbcDriver);
        if (auto *m = dynamic_cast<TSQY_ADOMDF *>(b.get()))
            m->SetOdbcDriver(s.odbcDriver);
        if (auto *o = dynamic_cast<TSQY_OracleUDAC *>(b.get()))
            o->SetOdbcDriver(s.odbcDriver);
    }
    return b;
}

// A connection of the caller's own to the MySQL/MariaDB test database, set
// up as a program would before it links a back-end to it (ConnectionLink).
inline void setUpCallerConnection(DbConnection &caller, const DatabaseSettings &s)
{
    caller.setDriverName(QStringLiteral("QMYSQL"));
    caller.setServer(s.server);
    caller.setPort(s.port);
    caller.setDatabase(s.database);
    caller.setUserName(s.user);
    caller.setPassword(s.password);
}

// A recording application object: every log entry, in order.
class RecordingLog : public ApplicationLog {
public:
    QString LogFormat(const QString &sText, const QString &sUnit, const QString &sFunction) override
    {
        return formatLogLine(sText, sUnit, sFunction);
    }
    void LogError(const QString &sText, bool) override { errors.append(sText); }
    void LogInfo(const QString &sText, bool) override { infos.append(sText); }
    void LogDebugInfo(const QString &sText, bool) override { debugs.append(sText); }
    QStringList errors, infos, debugs;
};

} // namespace qz::test
