// SPDX-License-Identifier: MIT
// The back-ends and the database component against the raw libraries under
// them, on 10 000 rows of three columns:
//   insert   10 000 INSERT statements in one transaction, through TSQY, through
//            TSQX (with an application log whose debug entries are off, as in
//            the programs) and through plain QSqlQuery with the same SQL texts;
//            for SQLite also through the sqlite3 C API.
//   read     every column of every row, as the callers read them (by name,
//            through gI/gS/gR of TSQY and TSQX); the baselines read forward-only
//            by index (QSqlQuery::setForwardOnly, value(i); sqlite3_column_*).
//   apply    10 000 edited rows written by ApplyUpdates of the working query
//            (cached updates), against the same UPDATE prepared once in Qt SQL.
//   delete   the 10 000 rows deleted one by one with cached updates and
//            written by ApplyUpdates, against one prepared DELETE in Qt SQL.
// The summary prints each ratio with its target and verdict.  MariaDB runs when
// QZ_TEST_MYSQL_* name a server (eval "$(bash scripts/mariadb-server.sh start)").
#include "bench/common/ratio_report.h"
#include "Sys/cprg_UserLogin.h"
#include "database/cpas_QZ_SQX_MYSQL.h"
#include "database/cpas_QZ_SQX_SQLITE.h"
#include "database/cprg_QZ_SQX_component.h"
#include "platform/application_log.h"
#include "platform/db_dataset.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 10000;

QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

QString table(const char *engine)
{
    return QStringLiteral("bench_%1_%2").arg(QLatin1String(engine)).arg(QCoreApplication::applicationPid());
}

// The statements every contender runs, written with the back-end's literals.
std::vector<QString> insertStatements(const TSQY &dialect, const QString &name)
{
    std::vector<QString> sql;
    sql.reserve(kRows);
    for (int i = 1; i <= kRows; ++i)
        sql.push_back(QStringLiteral("INSERT INTO ") + name + QStringLiteral(" (ID,NAME,AMOUNT) VALUES (") + dialect.vI(i)
                      + QLatin1Char(',') + dialect.vS(QStringLiteral("Name %1 'x'").arg(i)) + QLatin1Char(',')
                      + dialect.vR(i * 1.25) + QLatin1Char(')'));
    return sql;
}

struct Engine {
    const char *key;
    std::unique_ptr<qz::SqxBackend> backend;   // our code
    std::unique_ptr<TUserLogin> profile;       // the database component on the same database
    std::unique_ptr<qz::FileApplicationLog> log;
    std::unique_ptr<TSQX> component;
    QString qtConnection;                  // raw Qt SQL on the same database
    sqlite3 *raw = nullptr;                // raw sqlite3 (SQLite only)
    QString name;
    std::vector<QString> inserts;
    QString select;
    QString error;
};

std::map<std::string, Engine> &engines()
{
    static std::map<std::string, Engine> all;
    return all;
}

void check(const QString &error, benchmark::State &state)
{
    if (!error.isEmpty())
        state.SkipWithError(error.toStdString().c_str());
}

Engine *engine(const char *key, benchmark::State &state)
{
    auto it = engines().find(key);
    if (it == engines().end() || !it->second.error.isEmpty()) {
        state.SkipWithError(it == engines().end() ? "not configured (QZ_TEST_MYSQL_* unset)"
                                                  : it->second.error.toStdString().c_str());
        return nullptr;
    }
    return &it->second;
}

// The component as a program holds it: a profile and an application log whose
// debug entries are switched off.
void setUpComponent(Engine &e, const QString &type)
{
    e.log = std::make_unique<qz::FileApplicationLog>(scratch().path() + QStringLiteral("/bench.log"));
    e.log->setDebugEnabled(false);
    e.log->setStderrEnabled(false);
    e.component = std::make_unique<TSQX>();
    e.component->SetUserLogin(e.profile.get());
    e.component->SetAppConnection(e.log.get());
    e.profile->m_sDbType = type;
    if (e.error.isEmpty())
        e.error = e.component->Init();
}

void setUpSqlite()
{
    Engine e;
    e.key = "sqlite";
    const QString file = scratch().path() + QStringLiteral("/bench.sqlite");
    auto db = std::make_unique<TSQY_SQLITE>();
    db->SetDbDatabase(file);
    e.name = table("sqlite");
    e.error = db->DatabaseInit();
    // The same pragmas for every contender: the disk is not what is measured.
    if (e.error.isEmpty())
        e.error = db->Execute(QStringLiteral("PRAGMA synchronous=OFF"));
    if (e.error.isEmpty())
        e.error = db->Execute(db->fCreateTableStatement(QStringLiteral("T=%1;IN=ID;S60=NAME;R=AMOUNT;P=ID").arg(e.name)));
    e.inserts = insertStatements(*db, e.name);
    e.select = QStringLiteral("SELECT ID,NAME,AMOUNT FROM ") + e.name;
    e.backend = std::move(db);
    e.qtConnection = QStringLiteral("bench_sqlite");
    QSqlDatabase qt = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), e.qtConnection);
    qt.setDatabaseName(file);
    if (!qt.open())
        e.error = qt.lastError().text();
    QSqlQuery(qt).exec(QStringLiteral("PRAGMA synchronous=OFF"));
    if (sqlite3_open(file.toUtf8().constData(), &e.raw) != SQLITE_OK)
        e.error = QStringLiteral("sqlite3_open failed");
    sqlite3_exec(e.raw, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    e.profile = std::make_unique<TUserLogin>();
    e.profile->m_sDbDatabase = file;
    setUpComponent(e, QStringLiteral("SQLITE"));
    if (e.error.isEmpty())
        e.error = e.component->Execute(QStringLiteral("PRAGMA synchronous=OFF"));
    engines()["sqlite"] = std::move(e);
}

void setUpMysql()
{
    if (qEnvironmentVariableIsEmpty("QZ_TEST_MYSQL_HOST"))
        return;
    Engine e;
    e.key = "mysql";
    auto db = std::make_unique<TSQY_MYSQL>();
    db->SetDbServer(qEnvironmentVariable("QZ_TEST_MYSQL_HOST"));
    db->SetDbPort(qEnvironmentVariableIntValue("QZ_TEST_MYSQL_PORT"));
    db->SetDbDatabase(qEnvironmentVariable("QZ_TEST_MYSQL_DATABASE"));
    db->SetUser(qEnvironmentVariable("QZ_TEST_MYSQL_USER"));
    db->SetPassword(qEnvironmentVariable("QZ_TEST_MYSQL_PASSWORD"));
    e.name = table("mysql");
    e.error = db->DatabaseInit();
    if (e.error.isEmpty())
        db->Execute(QStringLiteral("DROP TABLE IF EXISTS ") + e.name);
    // InnoDB, so that both contenders run their inserts in one transaction.
    if (e.error.isEmpty())
        e.error = db->Execute(QStringLiteral("CREATE TABLE %1 (ID INTEGER NOT NULL, NAME VARCHAR(60), AMOUNT DOUBLE, "
                                             "PRIMARY KEY (ID)) ENGINE=InnoDB").arg(e.name));
    e.inserts = insertStatements(*db, e.name);
    e.select = QStringLiteral("SELECT ID,NAME,AMOUNT FROM ") + e.name;
    e.qtConnection = QStringLiteral("bench_mysql");
    QSqlDatabase qt = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), e.qtConnection);
    qt.setHostName(db->DbServer());
    qt.setPort(db->DbPort());
    qt.setDatabaseName(db->DbDatabase());
    qt.setUserName(db->User());
    qt.setPassword(db->Password());
    if (!qt.open())
        e.error = qt.lastError().text();
    e.profile = std::make_unique<TUserLogin>();
    e.profile->m_sDbServer = db->DbServer();
    e.profile->m_iDbPort = db->DbPort();
    e.profile->m_sDbDatabase = db->DbDatabase();
    e.profile->m_sUser = db->User();
    e.profile->m_sPassword = db->Password();
    e.backend = std::move(db);
    setUpComponent(e, QStringLiteral("MYSQL"));
    engines()["mysql"] = std::move(e);
}

void tearDown()
{
    for (auto &[key, e] : engines()) {
        if (e.backend && e.error.isEmpty())
            e.backend->Execute(QStringLiteral("DROP TABLE ") + e.name);
        e.component.reset();
        e.backend.reset();
        if (e.raw)
            sqlite3_close(e.raw);
        QSqlDatabase::database(e.qtConnection, false).close();
    }
    engines().clear();
}

// Empties the table before each round; not timed.
void clearTable(Engine &e, benchmark::State &state)
{
    state.PauseTiming();
    check(e.backend->Execute(QStringLiteral("DELETE FROM ") + e.name), state);
    state.ResumeTiming();
}

void fillTable(Engine &e, benchmark::State &state)
{
    auto &db = *e.backend;
    db.Execute(QStringLiteral("DELETE FROM ") + e.name);
    db.Execute(QStringLiteral("BEGIN"));
    for (const QString &sql : e.inserts)
        check(db.Execute(sql), state);
    db.Execute(QStringLiteral("COMMIT"));
}

// Times emptying the table and the 10 000 INSERTs in one transaction on Db (TSQY or TSQX).
template <typename Db>
void timeInserts(benchmark::State &state, Engine &e, Db &db)
{
    for (auto _ : state) {
        clearTable(e, state);
        check(db.Execute(QStringLiteral("BEGIN")), state);
        for (const QString &sql : e.inserts)
            if (!db.Execute(sql).isEmpty()) {
                state.SkipWithError(db.ErrorText().toStdString().c_str());
                break;
            }
        check(db.Execute(QStringLiteral("COMMIT")), state);
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kRows);
}

void insertBackend(benchmark::State &state, const char *key)
{
    if (Engine *e = engine(key, state))
        timeInserts(state, *e, *e->backend);
}

void insertComponent(benchmark::State &state, const char *key)
{
    if (Engine *e = engine(key, state))
        timeInserts(state, *e, *e->component);
}

void insertQt(benchmark::State &state, const char *key)
{
    Engine *e = engine(key, state);
    if (!e)
        return;
    QSqlDatabase qt = QSqlDatabase::database(e->qtConnection, false);
    for (auto _ : state) {
        clearTable(*e, state);
        QSqlQuery q(qt);
        q.exec(QStringLiteral("BEGIN"));
        for (const QString &sql : e->inserts)
            if (!q.exec(sql)) {
                state.SkipWithError(q.lastError().text().toStdString().c_str());
                break;
            }
        q.exec(QStringLiteral("COMMIT"));
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kRows);
}

void insertSqlite3(benchmark::State &state)
{
    Engine *e = engine("sqlite", state);
    if (!e)
        return;
    std::vector<QByteArray> utf8;
    for (const QString &sql : e->inserts)
        utf8.push_back(sql.toUtf8());
    for (auto _ : state) {
        clearTable(*e, state);
        sqlite3_exec(e->raw, "BEGIN", nullptr, nullptr, nullptr);
        for (const QByteArray &sql : utf8)
            if (sqlite3_exec(e->raw, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
                state.SkipWithError(sqlite3_errmsg(e->raw));
                break;
            }
        sqlite3_exec(e->raw, "COMMIT", nullptr, nullptr, nullptr);
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kRows);
}

// Reads every row by name as the callers do; Db is TSQY or TSQX.
template <typename Db, typename Read>
std::int64_t readAll(Db &db, Read read)
{
    const QString id = QStringLiteral("ID"), name = QStringLiteral("NAME"), amount = QStringLiteral("AMOUNT");
    std::int64_t sum = 0;
    while (!db.Eof()) {
        sum += read(db, id, name, amount);
        db.Next();
    }
    return sum;
}

// Times opening the query, reading every row and closing it on Db (TSQY or TSQX).
template <typename Db, typename Read>
void timeReads(benchmark::State &state, const Engine &e, Db &db, Read read)
{
    for (auto _ : state) {
        check(db.QueryOpen(e.select), state);
        benchmark::DoNotOptimize(readAll(db, read));
        db.QueryClose();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kRows);
}

void readBackend(benchmark::State &state, const char *key)
{
    Engine *e = engine(key, state);
    if (!e)
        return;
    fillTable(*e, state);
    timeReads(state, *e, *e->backend, [](TSQY &q, const QString &id, const QString &name, const QString &amount) {
        return std::int64_t(q.gI(id, 0)) + q.gS(name, QString()).size() + std::int64_t(q.gR(amount, 0));
    });
}

void readComponent(benchmark::State &state, const char *key)
{
    Engine *e = engine(key, state);
    if (!e)
        return;
    fillTable(*e, state);
    timeReads(state, *e, *e->component, [](TSQX &q, const QString &id, const QString &name, const QString &amount) {
        return std::int64_t(q.gI(id)) + q.gS(name).size() + std::int64_t(q.gR(amount));
    });
}

// The fair raw read: forward-only, values by index.
void readQt(benchmark::State &state, const char *key)
{
    Engine *e = engine(key, state);
    if (!e)
        return;
    fillTable(*e, state);
    QSqlDatabase qt = QSqlDatabase::database(e->qtConnection, false);
    for (auto _ : state) {
        QSqlQuery q(qt);
        q.setForwardOnly(true);
        q.exec(e->select);
        std::int64_t sum = 0;
        while (q.next()) {
            sum += q.value(0).toInt();
            sum += q.value(1).toString().size();
            sum += std::int64_t(q.value(2).toDouble());
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kRows);
}

void readSqlite3(benchmark::State &state)
{
    Engine *e = engine("sqlite", state);
    if (!e)
        return;
    fillTable(*e, state);
    const QByteArray sql = e->select.toUtf8();
    for (auto _ : state) {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(e->raw, sql.constData(), -1, &stmt, nullptr);
        std::int64_t sum = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            sum += sqlite3_column_int(stmt, 0);
            sum += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1))).size();
            sum += std::int64_t(sqlite3_column_double(stmt, 2));
        }
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kRows);
}

// Opens the full table in the component's working query with cached updates on.
qz::DbDataSet *openCached(Engine &e, benchmark::State &state)
{
    TSQX &db = *e.component;
    check(db.QueryOpen(e.select), state);
    auto *dataSet = qobject_cast<qz::DbDataSet *>(db.DataSet());
    if (!dataSet) {
        state.SkipWithError("no working query");
        return nullptr;
    }
    dataSet->setCachedUpdates(true);
    return dataSet;
}

void applyComponent(benchmark::State &state, const char *key)
{
    Engine *e = engine(key, state);
    if (!e)
        return;
    TSQX &db = *e->component;
    const QString name = QStringLiteral("NAME");
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fillTable(*e, state);
        qz::DbDataSet *dataSet = openCached(*e, state);
        if (!dataSet)
            break;
        ++round;
        for (int i = 0; !db.Eof(); ++i) {
            db.Edit();
            db.sS(name, QStringLiteral("Neu %1 %2").arg(i).arg(round));
            db.Post();
            db.Next();
        }
        state.ResumeTiming();
        check(db.ApplyUpdates(), state);
        state.PauseTiming();
        dataSet->setCachedUpdates(false);
        db.QueryClose();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kRows);
}

// One statement prepared once in Qt SQL and run for each of the 10 000 rows in one
// transaction, bind(query, i, round) giving its values; the table is refilled
// before each round (not timed).
template <typename Bind>
void preparedOnceQt(benchmark::State &state, const char *key, const QString &statement, Bind bind)
{
    Engine *e = engine(key, state);
    if (!e)
        return;
    QSqlDatabase qt = QSqlDatabase::database(e->qtConnection, false);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fillTable(*e, state);
        ++round;
        state.ResumeTiming();
        qt.transaction();
        QSqlQuery q(qt);
        q.prepare(statement.arg(e->name));
        for (int i = 0; i < kRows; ++i) {
            bind(q, i, round);
            if (!q.exec() || q.numRowsAffected() != 1) {
                state.SkipWithError(q.lastError().text().toStdString().c_str());
                break;
            }
        }
        qt.commit();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kRows);
}

void applyQt(benchmark::State &state, const char *key)
{
    preparedOnceQt(state, key, QStringLiteral("UPDATE %1 SET NAME=? WHERE ID=?"), [](QSqlQuery &q, int i, int round) {
        q.bindValue(0, QStringLiteral("Neu %1 %2").arg(i).arg(round));
        q.bindValue(1, i + 1);
    });
}

void deleteComponent(benchmark::State &state, const char *key)
{
    Engine *e = engine(key, state);
    if (!e)
        return;
    TSQX &db = *e->component;
    for (auto _ : state) {
        state.PauseTiming();
        fillTable(*e, state);
        qz::DbDataSet *dataSet = openCached(*e, state);
        if (!dataSet)
            break;
        state.ResumeTiming();
        while (!db.Empty())
            if (!db.Delete().isEmpty()) {
                state.SkipWithError(db.ErrorText().toStdString().c_str());
                break;
            }
        check(db.ApplyUpdates(), state);
        state.PauseTiming();
        dataSet->setCachedUpdates(false);
        db.QueryClose();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kRows);
}

void deleteQt(benchmark::State &state, const char *key)
{
    preparedOnceQt(state, key, QStringLiteral("DELETE FROM %1 WHERE ID=?"),
                   [](QSqlQuery &q, int i, int) { q.bindValue(0, i + 1); });
}

// Times in ms, medians of the repetitions.
void printSummary(qz::bench::TimesReporter &times)
{
    std::printf("\nsummary (real time per 10 000 rows, ms; median [lowest..highest] of the repetitions)\n");
    const struct {
        const char *ours, *base;
        double target;
    } pairs[] = {
        {"insert/sqlite/backend", "insert/sqlite/qt", 1.2},   {"insert/sqlite/tsqx", "insert/sqlite/qt", 1.2},
        {"insert/sqlite/backend", "insert/sqlite/sqlite3", 2.0},
        {"read/sqlite/backend", "read/sqlite/qt", 1.2},       {"read/sqlite/tsqx", "read/sqlite/qt", 1.2},
        {"read/sqlite/backend", "read/sqlite/sqlite3", 2.0},
        {"apply/sqlite/tsqx", "apply/sqlite/qt", 1.5},        {"delete/sqlite/tsqx", "delete/sqlite/qt", 1.5},
        {"insert/mysql/backend", "insert/mysql/qt", 1.2},     {"insert/mysql/tsqx", "insert/mysql/qt", 1.2},
        {"read/mysql/backend", "read/mysql/qt", 1.2},         {"read/mysql/tsqx", "read/mysql/qt", 1.2},
        {"apply/mysql/tsqx", "apply/mysql/qt", 1.5},          {"delete/mysql/tsqx", "delete/mysql/qt", 1.5},
    };
    for (const auto &pair : pairs)
        qz::bench::printRatio(times, std::string(pair.ours) + " vs " + pair.base, pair.ours, pair.base, pair.target,
                              "ms");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    setUpSqlite();
    setUpMysql();
    for (const char *key : {"sqlite", "mysql"}) {
        const std::string k = key;
        auto add = [](const std::string &name, auto fn, auto... args) {
            benchmark::RegisterBenchmark(name.c_str(), fn, args...)->Unit(benchmark::kMillisecond);
        };
        add("insert/" + k + "/backend", insertBackend, key);
        add("insert/" + k + "/tsqx", insertComponent, key);
        add("insert/" + k + "/qt", insertQt, key);
        if (k == "sqlite")
            add("insert/sqlite/sqlite3", insertSqlite3);
        add("read/" + k + "/backend", readBackend, key);
        add("read/" + k + "/tsqx", readComponent, key);
        add("read/" + k + "/qt", readQt, key);
        if (k == "sqlite")
            add("read/sqlite/sqlite3", readSqlite3);
        add("apply/" + k + "/tsqx", applyComponent, key);
        add("apply/" + k + "/qt", applyQt, key);
        add("delete/" + k + "/tsqx", deleteComponent, key);
        add("delete/" + k + "/qt", deleteQt, key);
    }
    qz::bench::TimesReporter times;
    const int result = qz::bench::runBenchmarks(argc, argv, times, [&] { printSummary(times); });
    tearDown();
    return result;
}
