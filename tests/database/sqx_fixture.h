#pragma once
// SPDX-License-Identifier: MIT
// Shared pieces of the TSQX tests: an application object that records what
// it is given, profiles for the test databases, and a private MariaDB
// database per test program (the framework tables have fixed names, so
// suites running at the same time on the same server must not share one).

#include "Sys/cprg_UserLogin.h"
#include "database/cprg_QZ_SQX_component.h"
#include "platform/application_log.h"
#include "tests/common/test_databases.h"

#include <QCoreApplication>
#include <QStringList>
#include <functional>
#include <memory>

namespace qz::test {

class RecordingLog : public ApplicationLog {
public:
    QString LogFormat(const QString &sText, const QString &sUnit, const QString &sFunction) override
    {
        return formatLogLine(sText, sUnit, sFunction);
    }
    void LogError(const QString &sText, bool) override { errors << sText; }
    void LogInfo(const QString &sText, bool) override { infos << sText; }
    void LogDebugInfo(const QString &sText, bool) override { debugs << sText; }

    QStringList all() const { return errors + infos + debugs; }
    bool anyContains(const QString &sText) const
    {
        for (const QString &s : all()) {
            if (s.contains(sText))
                return true;
        }
        return false;
    }

    QStringList errors;
    QStringList infos;
    QStringList debugs;
};

// A database component before each of whose first iCrowded INSERTs another
// program takes the new key max + 1 (before() writes it), as programs
// writing at the same moment would.  inserts counts the INSERTs it ran.
class CrowdedSQX : public TSQX {
public:
    std::function<void()> before;
    int iCrowded = 10;
    int inserts = 0;

    QString Execute(const QString &p_sSQL) override
    {
        const bool bInsert = p_sSQL.startsWith(QLatin1String("INSERT"));
        if (bInsert && iCrowded > 0 && before) {
            --iCrowded;
            before();
        }
        if (bInsert)
            ++inserts;
        return TSQX::Execute(p_sSQL);
    }
};

// The private MariaDB database of this test program.
inline QString mysqlDatabaseName(const char *prefix)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(QCoreApplication::applicationPid());
}

inline std::unique_ptr<TUserLogin> makeProfile(const DatabaseSettings &s)
{
    auto oProfile = std::make_unique<TUserLogin>();
    oProfile->SetUserLoginModus(TUserLogin::umManual);
    oProfile->m_sDbType = s.dbType;
    oProfile->m_sDbServer = s.server;
    oProfile->m_iDbPort = s.port;
    oProfile->m_sDbDatabase = s.database;
    oProfile->m_sDbDatabaseFile = s.databaseFile;
    oProfile->m_sUser = s.user;
    oProfile->m_sPassword = s.password;
    oProfile->SetUserNameCalc(TUserLogin::ucFixNameFromHere);
    oProfile->SetUserNameForDbFix(QStringLiteral("TST"));
    return oProfile;
}

// Settings of the named database for a TSQX test: SQLite a fresh file,
// MariaDB the program's own database (created here when missing).
inline std::optional<DatabaseSettings> sqxSettings(const QString &name, const char *prefix)
{
    std::optional<DatabaseSettings> s = settings(name);
    if (!s || name != QLatin1String("MYSQL"))
        return s;
    const QString sDatabase = mysqlDatabaseName(prefix);
    auto oProfile = makeProfile(*s);
    TSQX oSQX;
    oSQX.SetUserLogin(oProfile.get());
    if (!oSQX.Execute(QStringLiteral("CREATE DATABASE IF NOT EXISTS ") + sDatabase
                      + QStringLiteral(" CHARACTER SET utf8mb4"))
             .isEmpty())
        return std::nullopt;
    s->database = sDatabase;
    return s;
}

inline void dropMysqlDatabase(const char *prefix)
{
    std::optional<DatabaseSettings> s = settings(QStringLiteral("MYSQL"));
    if (!s)
        return;
    auto oProfile = makeProfile(*s);
    TSQX oSQX;
    oSQX.SetUserLogin(oProfile.get());
    oSQX.Execute(QStringLiteral("DROP DATABASE IF EXISTS ") + mysqlDatabaseName(prefix));
}

} // namespace qz::test
