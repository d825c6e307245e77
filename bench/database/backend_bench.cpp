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
//            The yardstick is the database's C API reading the rows into a
//            vector of structs (an int, a std::string, a double) and then
//            going over them as the callers do: sqlite3 (prepare, step,
//            column_*) and the MariaDB client (mysql_use_result, fetch_row).
//            read1m: the same through TSQX and the C API on 1 000 000 rows.
//   apply    10 000 rows edited through TSQX (Edit, sS, Post) and written by
//            ApplyUpdates of the working query (cached updates), against the
//            same UPDATE prepared once in Qt SQL with the same new values made
//            and bound for each row: both time the edits and the writes.
//   delete   the 10 000 rows deleted one by one with cached updates and
//            written by ApplyUpdates, against one prepared DELETE in Qt SQL.
//   deletetop/N  N rows deleted through TSQX with First() before each Delete()
//            (cached updates, nothing written): 10 000 rows at most 15 times
//            1 000 rows, i.e. growing linearly.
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
#include <mysql.h>
#include <sqlite3.h>

#include <charconv>
#include <malloc.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 10000;
constexpr int kBigRows = 1000000;

// A row as a program on the C API holds it.
struct PlainRow {
    int id;
    std::string name;
    double amount;
};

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
    MYSQL *client = nullptr;               // the MariaDB C API (MariaDB only)
    QString name;
    QString bigName;                       // kBigRows rows
    QString bigSelect;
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
    e.bigName = e.name + QStringLiteral("_big");
    e.bigSelect = QStringLiteral("SELECT ID,NAME,AMOUNT FROM ") + e.bigName;
    if (e.error.isEmpty())
        e.error = db->Execute(db->fCreateTableStatement(QStringLiteral("T=%1;IN=ID;S60=NAME;R=AMOUNT;P=ID").arg(e.bigName)));
    if (e.error.isEmpty())
        e.error = db->Execute(QStringLiteral("INSERT INTO %1 WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c "
                                             "WHERE i < %2) SELECT i, 'Name ' || i || ' ''x''', i * 1.25 FROM c")
                                  .arg(e.bigName).arg(kBigRows));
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
    e.bigName = e.name + QStringLiteral("_big");
    e.bigSelect = QStringLiteral("SELECT ID,NAME,AMOUNT FROM ") + e.bigName;
    if (e.error.isEmpty())
        db->Execute(QStringLiteral("DROP TABLE IF EXISTS ") + e.bigName);
    if (e.error.isEmpty())
        e.error = db->Execute(QStringLiteral("CREATE TABLE %1 (ID INTEGER NOT NULL, NAME VARCHAR(60), AMOUNT DOUBLE, "
                                             "PRIMARY KEY (ID)) ENGINE=InnoDB").arg(e.bigName));
    if (e.error.isEmpty())
        e.error = db->Execute(QStringLiteral("SET SESSION max_recursive_iterations = %1").arg(kBigRows + 1));
    if (e.error.isEmpty())
        e.error = db->Execute(QStringLiteral("INSERT INTO %1 WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c "
                                             "WHERE i < %2) SELECT i, CONCAT('Name ', i, ' ''x'''), i * 1.25 FROM c")
                                  .arg(e.bigName).arg(kBigRows));
    e.client = mysql_init(nullptr);
    if (!mysql_real_connect(e.client, db->DbServer().toUtf8().constData(), db->User().toUtf8().constData(),
                            db->Password().toUtf8().constData(), db->DbDatabase().toUtf8().constData(),
                            unsigned(db->DbPort()), nullptr, 0)
        || mysql_set_character_set(e.client, "utf8mb4") != 0)
        e.error = QString::fromUtf8(mysql_error(e.client));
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
        if (e.backend && e.error.isEmpty()) {
            e.backend->Execute(QStringLiteral("DROP TABLE ") + e.name);
            e.backend->Execute(QStringLiteral("DROP TABLE ") + e.bigName);
        }
        if (e.client)
            mysql_close(e.client);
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
    // The back-end keeps SQLite files in WAL mode: the new rows are moved into
    // the file itself, so that every contender after this reads the same pages
    // the same way (from the WAL they cost a look-up per page, and how many are
    // there would depend on what ran before).
    if (std::string(e.key) == "sqlite")
        check(db.Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")), state);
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
void timeReads(benchmark::State &state, const QString &select, int rows, Db &db, Read read)
{
    for (auto _ : state) {
        check(db.QueryOpen(select), state);
        benchmark::DoNotOptimize(readAll(db, read));
        db.QueryClose();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * rows);
}

template <typename Db, typename Read>
void timeReads(benchmark::State &state, const Engine &e, Db &db, Read read)
{
    timeReads(state, e.select, kRows, db, read);
}

std::int64_t sumOf(const std::vector<PlainRow> &rows)
{
    std::int64_t sum = 0;
    for (const PlainRow &row : rows)
        sum += row.id + std::int64_t(row.name.size()) + std::int64_t(row.amount);
    return sum;
}

// The C API's read into structs; big: the table of kBigRows rows.
void readSqlite3Structs(benchmark::State &state, bool big)
{
    Engine *e = engine("sqlite", state);
    if (!e)
        return;
    if (!big)
        fillTable(*e, state);
    const QByteArray sql = (big ? e->bigSelect : e->select).toUtf8();
    for (auto _ : state) {
        std::vector<PlainRow> rows;
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(e->raw, sql.constData(), -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            rows.push_back({sqlite3_column_int(stmt, 0),
                            std::string(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1)),
                                        std::size_t(sqlite3_column_bytes(stmt, 1))),
                            sqlite3_column_double(stmt, 2)});
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(sumOf(rows));
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * (big ? kBigRows : kRows));
}

void readMysqlStructs(benchmark::State &state, bool big)
{
    Engine *e = engine("mysql", state);
    if (!e)
        return;
    if (!big)
        fillTable(*e, state);
    const QByteArray sql = (big ? e->bigSelect : e->select).toUtf8();
    for (auto _ : state) {
        std::vector<PlainRow> rows;
        if (mysql_real_query(e->client, sql.constData(), sql.size()) != 0) {
            state.SkipWithError(mysql_error(e->client));
            break;
        }
        MYSQL_RES *result = mysql_use_result(e->client);
        while (MYSQL_ROW row = mysql_fetch_row(result)) {
            const unsigned long *lengths = mysql_fetch_lengths(result);
            PlainRow plain{0, std::string(row[1], lengths[1]), 0};
            std::from_chars(row[0], row[0] + lengths[0], plain.id);
            std::from_chars(row[2], row[2] + lengths[2], plain.amount);
            rows.push_back(std::move(plain));
        }
        mysql_free_result(result);
        benchmark::DoNotOptimize(sumOf(rows));
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * (big ? kBigRows : kRows));
}

void readComponentBig(benchmark::State &state, const char *key)
{
    Engine *e = engine(key, state);
    if (!e)
        return;
    timeReads(state, e->bigSelect, kBigRows, *e->component,
              [](TSQX &q, const QString &id, const QString &name, const QString &amount) {
                  return std::int64_t(q.gI(id)) + q.gS(name).size() + std::int64_t(q.gR(amount));
              });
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
        state.ResumeTiming();
        for (int i = 0; !db.Eof(); ++i) {
            db.Edit();
            db.sS(name, QStringLiteral("Neu %1 %2").arg(i).arg(round));
            db.Post();
            db.Next();
        }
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

// Rows deleted from the top, First() before each Delete(); the rows are only
// cached (nothing is written), so that the dataset's own work is timed.
void deleteTopComponent(benchmark::State &state, int rows)
{
    Engine *e = engine("sqlite", state);
    if (!e)
        return;
    TSQX &db = *e->component;
    fillTable(*e, state);
    for (auto _ : state) {
        state.PauseTiming();
        check(db.QueryOpen(e->select + QStringLiteral(" WHERE ID <= %1").arg(rows)), state);
        auto *dataSet = qobject_cast<qz::DbDataSet *>(db.DataSet());
        if (!dataSet) {
            state.SkipWithError("no working query");
            break;
        }
        dataSet->setCachedUpdates(true);
        state.ResumeTiming();
        while (!db.Empty()) {
            db.First();
            if (!db.Delete().isEmpty()) {
                state.SkipWithError(db.ErrorText().toStdString().c_str());
                break;
            }
        }
        state.PauseTiming();
        dataSet->cancelUpdates();
        dataSet->setCachedUpdates(false);
        db.QueryClose();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * rows);
}

void deleteQt(benchmark::State &state, const char *key)
{
    preparedOnceQt(state, key, QStringLiteral("DELETE FROM %1 WHERE ID=?"),
                   [](QSqlQuery &q, int i, int) { q.bindValue(0, i + 1); });
}

// Times in ms, medians of the repetitions.
void printSummary(qz::bench::TimesReporter &times)
{
    std::printf("\nsummary (real time per 10 000 rows unless named, ms; median [lowest..highest] of the repetitions)\n");
    const struct {
        const char *ours, *base;
        double target;
    } pairs[] = {
        {"insert/sqlite/backend", "insert/sqlite/qt", 1.2},   {"insert/sqlite/tsqx", "insert/sqlite/qt", 1.2},
        {"insert/sqlite/backend", "insert/sqlite/sqlite3", 2.0},
        {"read/sqlite/backend", "read/sqlite/qt", 1.2},       {"read/sqlite/tsqx", "read/sqlite/qt", 1.2},
        {"read/sqlite/backend", "read/sqlite/sqlite3", 2.0},
        {"read/sqlite/tsqx", "read/sqlite/capi", 1.25},       {"read1m/sqlite/tsqx", "read1m/sqlite/capi", 1.25},
        {"apply/sqlite/tsqx", "apply/sqlite/qt", 1.5},        {"delete/sqlite/tsqx", "delete/sqlite/qt", 1.5},
        {"deletetop/sqlite/tsqx/10000", "deletetop/sqlite/tsqx/1000", 15.0},
        {"insert/mysql/backend", "insert/mysql/qt", 1.2},     {"insert/mysql/tsqx", "insert/mysql/qt", 1.2},
        {"read/mysql/backend", "read/mysql/qt", 1.2},         {"read/mysql/tsqx", "read/mysql/qt", 1.2},
        {"read/mysql/tsqx", "read/mysql/capi", 1.25},         {"read1m/mysql/tsqx", "read1m/mysql/capi", 1.25},
        {"apply/mysql/tsqx", "apply/mysql/qt", 1.5},          {"delete/mysql/tsqx", "delete/mysql/qt", 1.5},
    };
    for (const auto &pair : pairs)
        qz::bench::printRatio(times, std::string(pair.ours) + " vs " + pair.base, pair.ours, pair.base, pair.target,
                              "ms");
}

} // namespace

int main(int argc, char **argv)
{
    // Large blocks come from the heap as in a program that has run for a
    // while (glibc raises its mmap threshold after the first large free), not
    // fresh from the kernel with a page fault per page: otherwise which
    // contender pays the faults depends on what ran before it.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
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
        add("read/" + k + "/capi", k == "sqlite" ? readSqlite3Structs : readMysqlStructs, false);
        add("read1m/" + k + "/tsqx", readComponentBig, key);
        add("read1m/" + k + "/capi", k == "sqlite" ? readSqlite3Structs : readMysqlStructs, true);
        add("apply/" + k + "/tsqx", applyComponent, key);
        add("apply/" + k + "/qt", applyQt, key);
        add("delete/" + k + "/tsqx", deleteComponent, key);
        add("delete/" + k + "/qt", deleteQt, key);
        if (k == "sqlite") {
            add("deletetop/sqlite/tsqx/1000", deleteTopComponent, 1000);
            add("deletetop/sqlite/tsqx/10000", deleteTopComponent, 10000);
        }
    }
    qz::bench::TimesReporter times;
    const int result = qz::bench::runBenchmarks(argc, argv, times, [&] { printSummary(times); });
    tearDown();
    return result;
}
