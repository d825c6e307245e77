// The back-ends against the raw libraries under them: 10 000 INSERT statements
// (one transaction) and a full read of the 10 000 rows, through TSQY_SQLITE and
// TSQY_MYSQL, through plain QSqlQuery with the same SQL texts, and for SQLite
// through the sqlite3 C API with the same texts.  The read takes every column
// of every row as the callers do (by name, through gI/gS/gR; the baselines by
// name with QSqlQuery::value and by index with sqlite3_column_*).  A summary at
// the end prints the ratios (targets: at most 1.2 against Qt SQL, at most 2
// against sqlite3).  MariaDB runs when QZ_TEST_MYSQL_* name a server
// (eval "$(bash scripts/mariadb-server.sh start)").
#include "bench/common/ratio_report.h"
#include "database/cpas_QZ_SQX_MYSQL.h"
#include "database/cpas_QZ_SQX_SQLITE.h"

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
    e.backend = std::move(db);
    engines()["mysql"] = std::move(e);
}

void tearDown()
{
    for (auto &[key, e] : engines()) {
        if (e.backend && e.error.isEmpty())
            e.backend->Execute(QStringLiteral("DROP TABLE ") + e.name);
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

void insertBackend(benchmark::State &state, const char *key)
{
    Engine *e = engine(key, state);
    if (!e)
        return;
    for (auto _ : state) {
        clearTable(*e, state);
        auto &db = *e->backend;
        check(db.Execute(QStringLiteral("BEGIN")), state);
        for (const QString &sql : e->inserts)
            if (!db.Execute(sql).isEmpty()) {
                state.SkipWithError(db.ErrorText().toStdString().c_str());
                break;
            }
        check(db.Execute(QStringLiteral("COMMIT")), state);
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kRows);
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

void readBackend(benchmark::State &state, const char *key)
{
    Engine *e = engine(key, state);
    if (!e)
        return;
    fillTable(*e, state);
    auto &db = *e->backend;
    const QString id = QStringLiteral("ID"), name = QStringLiteral("NAME"), amount = QStringLiteral("AMOUNT");
    for (auto _ : state) {
        check(db.QueryOpen(e->select), state);
        std::int64_t sum = 0;
        while (!db.Eof()) {
            sum += db.gI(id, 0);
            sum += db.gS(name, QString()).size();
            sum += std::int64_t(db.gR(amount, 0));
            db.Next();
        }
        benchmark::DoNotOptimize(sum);
        db.QueryClose();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kRows);
}

void readQt(benchmark::State &state, const char *key)
{
    Engine *e = engine(key, state);
    if (!e)
        return;
    fillTable(*e, state);
    QSqlDatabase qt = QSqlDatabase::database(e->qtConnection, false);
    const QString id = QStringLiteral("ID"), name = QStringLiteral("NAME"), amount = QStringLiteral("AMOUNT");
    for (auto _ : state) {
        QSqlQuery q(qt);
        q.exec(e->select);
        std::int64_t sum = 0;
        while (q.next()) {
            sum += q.value(id).toInt();
            sum += q.value(name).toString().size();
            sum += std::int64_t(q.value(amount).toDouble());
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

// Times in ms; with --benchmark_repetitions the mean stands for the runs.
void printSummary(const qz::bench::TimesReporter &times)
{
    std::printf("\nSummary (real time per 10 000 rows):\n");
    const struct {
        const char *ours, *base;
        double target;
    } pairs[] = {
        {"insert/sqlite/backend", "insert/sqlite/qt", 1.2}, {"insert/sqlite/backend", "insert/sqlite/sqlite3", 2.0},
        {"read/sqlite/backend", "read/sqlite/qt", 1.2},     {"read/sqlite/backend", "read/sqlite/sqlite3", 2.0},
        {"insert/mysql/backend", "insert/mysql/qt", 1.2},   {"read/mysql/backend", "read/mysql/qt", 1.2},
    };
    for (const auto &pair : pairs) {
        const auto p = times.pair(pair.ours, pair.base);
        if (!p) {
            std::printf("  %-24s vs %-24s not run\n", pair.ours, pair.base);
            continue;
        }
        const double ratio = p->ratio();
        std::printf("  %-24s %8.2f ms vs %-24s %8.2f ms: ratio %.2f (target <= %.1f) %s\n", pair.ours, p->ours,
                    pair.base, p->base, ratio, pair.target, qz::bench::verdict(ratio, pair.target));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    setUpSqlite();
    setUpMysql();
    for (const char *key : {"sqlite", "mysql"}) {
        const std::string k = key;
        benchmark::RegisterBenchmark(("insert/" + k + "/backend").c_str(), insertBackend, key)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("insert/" + k + "/qt").c_str(), insertQt, key)->Unit(benchmark::kMillisecond);
        if (k == "sqlite")
            benchmark::RegisterBenchmark("insert/sqlite/sqlite3", insertSqlite3)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("read/" + k + "/backend").c_str(), readBackend, key)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("read/" + k + "/qt").c_str(), readQt, key)->Unit(benchmark::kMillisecond);
        if (k == "sqlite")
            benchmark::RegisterBenchmark("read/sqlite/sqlite3", readSqlite3)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    qz::bench::TimesReporter times;
    benchmark::RunSpecifiedBenchmarks(&times);
    printSummary(times);
    benchmark::Shutdown();
    tearDown();
    return 0;
}
