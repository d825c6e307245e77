#pragma once
// SPDX-License-Identifier: MIT
// The databases a test can run on.  SQLite (temporary files) is always there;
// MariaDB/MySQL when the test command started the private server and exported
// QZ_TEST_MYSQL_*; SQL Server, Access and Oracle only when their QZ_TEST_*
// variables name a server or file (see README, "Test databases").  Suites
// instantiate their cases for every name in allDatabaseNames() and skip, with
// the reason, those that settings() cannot give.

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>
#include <ostream>
#include <string>

#include "tests/common/qt_gtest_printers.h"

#include <gtest/gtest.h>


namespace qz::test {

struct DatabaseSettings {
    QString name;           // "SQLITE", "MYSQL", "MSSQL", "ACCESS", "ORACLE"
    QString dbType;         // the profile's type name for this database
    QString server;
    int port = 0;
    QString database;       // schema name; the file path for SQLite
    QString databaseFile;   // file path of file databases
    QString user;
    QString password;
    QString odbcDriver;     // ODBC driver name for the ODBC back-ends ("" = the back-end's default)
};

inline QStringList allDatabaseNames()
{
    return {QStringLiteral("SQLITE"), QStringLiteral("MYSQL"), QStringLiteral("MSSQL"),
            QStringLiteral("ACCESS"), QStringLiteral("ORACLE")};
}

inline QString env(const char *name)
{
    return qEnvironmentVariable(name);
}

// A directory for this test run's SQLite files, removed when the program ends.
inline QString scratchDirectory()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/qz-test-XXXXXX"));
    return dir.path();
}

// A fresh SQLite file path (the file does not exist yet).
inline QString newSqliteFile(const QString &stem = QStringLiteral("db"))
{
    static QAtomicInt counter;
    return scratchDirectory() + QStringLiteral("/%1-%2.sqlite").arg(stem).arg(counter.fetchAndAddRelaxed(1) + 1);
}

// Table names for shared servers: the suite's prefix and the process id, so that
// suites and runs in parallel never meet.
inline QString tableName(const QString &prefix)
{
    return QStringLiteral("%1_%2").arg(prefix).arg(QCoreApplication::applicationPid());
}

// The settings of the named database, or nothing when it is not available here.
inline std::optional<DatabaseSettings> settings(const QString &name)
{
    DatabaseSettings s;
    s.name = name;
    if (name == QLatin1String("SQLITE")) {
        s.dbType = QStringLiteral("SQLITE");
        s.database = s.databaseFile = newSqliteFile();
        return s;
    }
    if (name == QLatin1String("MYSQL")) {
        if (env("QZ_TEST_MYSQL_HOST").isEmpty())
            return std::nullopt;
        s.dbType = QStringLiteral("MYSQL");
        s.server = env("QZ_TEST_MYSQL_HOST");
        s.port = env("QZ_TEST_MYSQL_PORT").toInt();
        s.database = env("QZ_TEST_MYSQL_DATABASE");
        s.user = env("QZ_TEST_MYSQL_USER");
        s.password = env("QZ_TEST_MYSQL_PASSWORD");
        return s;
    }
    if (name == QLatin1String("MSSQL")) {
        if (env("QZ_TEST_MSSQL_SERVER").isEmpty())
            return std::nullopt;
        s.dbType = QStringLiteral("MSSQL");
        s.server = env("QZ_TEST_MSSQL_SERVER");
        s.database = env("QZ_TEST_MSSQL_DATABASE");
        s.user = env("QZ_TEST_MSSQL_USER");
        s.password = env("QZ_TEST_MSSQL_PASSWORD");
        s.odbcDriver = env("QZ_TEST_MSSQL_ODBC");
        return s;
    }
    if (name == QLatin1String("ACCESS")) {
        if (env("QZ_TEST_ACCESS_FILE").isEmpty())
            return std::nullopt;
        s.dbType = QStringLiteral("ADOMDB");
        s.databaseFile = env("QZ_TEST_ACCESS_FILE");
        s.odbcDriver = env("QZ_TEST_ACCESS_ODBC");
        return s;
    }
    if (name == QLatin1String("ORACLE")) {
        if (env("QZ_TEST_ORACLE_SERVER").isEmpty())
            return std::nullopt;
        s.dbType = QStringLiteral("ORACLE");
        s.server = env("QZ_TEST_ORACLE_SERVER");
        s.user = env("QZ_TEST_ORACLE_USER");
        s.password = env("QZ_TEST_ORACLE_PASSWORD");
        s.odbcDriver = env("QZ_TEST_ORACLE_ODBC");
        return s;
    }
    return std::nullopt;
}

// Why settings(name) gives nothing, for GTEST_SKIP.
inline std::string skipReason(const QString &name)
{
    if (name == QLatin1String("MYSQL"))
        return "MariaDB/MySQL not configured: QZ_TEST_MYSQL_HOST/PORT/USER/PASSWORD/DATABASE are not set "
               "(scripts/test.sh starts a private server)";
    if (name == QLatin1String("MSSQL"))
        return "SQL Server live test skipped: set QZ_TEST_MSSQL_SERVER (and _DATABASE, _USER, _PASSWORD, _ODBC)";
    if (name == QLatin1String("ACCESS"))
        return "Access live test skipped: set QZ_TEST_ACCESS_FILE (and QZ_TEST_ACCESS_ODBC)";
    if (name == QLatin1String("ORACLE"))
        return "Oracle live test skipped: set QZ_TEST_ORACLE_SERVER (and _USER, _PASSWORD, _ODBC)";
    return "database " + name.toStdString() + " not available";
}

// Test name suffix for TEST_P instantiations over database names.
struct DatabaseNamePrinter {
    std::string operator()(const testing::TestParamInfo<QString> &info) const { return info.param.toStdString(); }
};

} // namespace qz::test
