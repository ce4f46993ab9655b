// The trip save: Pd_SaveTrip adding a trip to a task sheet of 60 trips in a business database
// holding a year of history (10,000 sheets of 60 trips, 600,000 trips), beside the raw engine doing
// the same statements in the same run: lock the sheet, read the highest trip number, insert the
// trip, recompute the sheet's totals, in one transaction (sqlite3's C API; libpq when TORVA_TEST_PG
// names a server). Each added trip is deleted again outside the timing, so every save meets a
// 60-trip sheet. A table of ours/raw ratios (median wall time) ends the output.
#include "bench/benchraw.h"
#include "framework/db/connection.h"
#include "framework/db/storedproc.h"
#include "server/server.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using torva::bench::pgConnect;
using torva::bench::pgExec;
using torva::bench::sqliteExec;

using torva::db::Connection;
using torva::db::ConnectionSettings;
using torva::db::Database;

constexpr int kSheets = 10000;
constexpr int kTripsPerSheet = 60;
// The sheet saved on: one in the middle of the year (the removal statements name it too).
constexpr const char* kSheet = "PH0005000";

// A year of sheets and their trips, built by the database itself.
void fillHistory(Connection& biz) {
    biz.begin();
    biz.exec(QStringLiteral(
                 "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                 "insert into pd_shiph (compid, factid, shipid, saletype, shipdate, ordid, custid, custName, "
                 "engname, formulaid, chk1, closed) "
                 "select '01', '01', 'PH' || right('0000000' || i, 7), 'SH', '2026' || "
                 "right('0' || (1 + i % 12), 2) || right('0' || (1 + i % 28), 2), 'HT0001', 'C0001', "
                 "'客户', '工程', 'C30-01', 'N', '0' from n")
                 .arg(kSheets));
    biz.exec(
        QStringLiteral(
            "with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
            "insert into pd_shipb (compid, factid, shipid, bodyno, serino, shipdate, formulaid, shipqty, "
            "carid, empid, banji, mixqty, pb22, shiptime, updid) "
            "select '01', '01', 'PH' || right('0000000' || (1 + i / %2), 7), 1 + i % %2, 1 + i % %2, "
            "'20260101', 'C30-01', 8, 'C' || (i % 40), 'D' || (i % 40), '1', 8, 0, getdate(), 'bench' from n")
            .arg(kSheets * kTripsPerSheet - 1)
            .arg(kTripsPerSheet));
    biz.exec(QStringLiteral("update pd_shiph set sumqty = 480, shipcount = 60"));
    biz.commit();
}

void saveOurs(Connection& biz) {
    using torva::db::ParamDir;
    using torva::db::ParamType;
    torva::db::StoredProc proc(biz, QStringLiteral("Pd_SaveTrip"));
    proc.addParam(QStringLiteral("@compid"), ParamType::Text, 2, ParamDir::Input, QStringLiteral("01"));
    proc.addParam(QStringLiteral("@factid"), ParamType::Text, 2, ParamDir::Input, QStringLiteral("01"));
    proc.addParam(QStringLiteral("@shipid"), ParamType::Text, 20, ParamDir::Input,
                  QString::fromLatin1(kSheet));
    proc.addParam(QStringLiteral("@bodyno"), ParamType::Integer, 0, ParamDir::InputOutput, 0);
    proc.addParam(QStringLiteral("@counter"), ParamType::Integer, 0, ParamDir::Input, kTripsPerSheet);
    proc.addParam(QStringLiteral("@message"), ParamType::Text, 100, ParamDir::Input, QString());
    const QDateTime now = QDateTime::currentDateTime();
    const std::tuple<const char*, ParamType, int, QVariant> columns[] = {
        {"formulaid", ParamType::Text, 30, QStringLiteral("C30-01")},
        {"formulaid2", ParamType::Text, 30, {}},
        {"shipqty", ParamType::Number, 0, 8.5},
        {"carid", ParamType::Text, 20, QStringLiteral("C01")},
        {"empid", ParamType::Text, 20, QStringLiteral("D01")},
        {"banji", ParamType::Text, 1, QStringLiteral("1")},
        {"mixqty", ParamType::Number, 0, 8.5},
        {"pb22", ParamType::Number, 0, 0},
        {"leaveout", ParamType::Number, 0, {}},
        {"backout", ParamType::Number, 0, {}},
        {"adjustqty", ParamType::Number, 0, {}},
        {"pb27", ParamType::Number, 0, {}},
        {"lossqty", ParamType::Number, 0, {}},
        {"leaveqty", ParamType::Number, 0, {}},
        {"backqty", ParamType::Number, 0, {}},
        {"shiptime", ParamType::Date, 0, now},
        {"atime", ParamType::Date, 0, {}},
        {"ltime", ParamType::Date, 0, {}},
        {"backtime", ParamType::Date, 0, {}},
        {"pb26", ParamType::Number, 0, {}},
        {"pb28", ParamType::Number, 0, {}},
        {"pb23", ParamType::Number, 0, 20400},
        {"pb31", ParamType::Text, 1, {}},
        {"memo", ParamType::Text, 200, QString()},
        {"updid", ParamType::Text, 50, QStringLiteral("bench")},
        {"updtime", ParamType::Date, 0, now}};
    for (const auto& [name, type, size, value] : columns)
        proc.addParam(QLatin1Char('@') + QString::fromLatin1(name), type, size, ParamDir::Input, value);
    proc.addParam(QStringLiteral("@carstate"), ParamType::Text, 1, ParamDir::Input, QString());
    proc.execute();
}

// The raw side's statements, in the engine's placeholders: lock, highest trip, insert, totals.
constexpr const char* kRawLock =
    "select chk1, shipdate from %spd_shiph where compid = '01' and factid = '01' "
    "and shipid = '%s'%s";
constexpr const char* kRawHighest =
    "select coalesce(max(bodyno), 0) from %spd_shipb where compid = '01' and "
    "factid = '01' and shipid = '%s'";
constexpr const char* kRawInsert =
    "insert into %spd_shipb (compid, factid, shipid, bodyno, serino, shipdate, formulaid, formulaid2, "
    "shipqty, "
    "carid, empid, banji, mixqty, pb22, leaveout, backout, adjustqty, pb27, lossqty, leaveqty, backqty, "
    "shiptime, "
    "atime, ltime, backtime, pb26, pb28, pb23, pb31, memo, updid, updtime) values ('01', '01', '%s', %s, %s, "
    "%s, "
    "'C30-01', null, 8.5, 'C01', 'D01', '1', 8.5, 0, null, null, null, null, null, null, null, %s, null, "
    "null, "
    "null, null, null, 20400, null, '', 'bench', %s)";
constexpr const char* kRawTotals =
    "update %spd_shiph set sumqty = (select coalesce(sum(b.shipqty), 0) from %spd_shipb b where b.compid = "
    "pd_shiph.compid and b.factid = pd_shiph.factid and b.shipid = pd_shiph.shipid), shipcount = (select "
    "count(*) "
    "from %spd_shipb b where b.compid = pd_shiph.compid and b.factid = pd_shiph.factid and b.shipid = "
    "pd_shiph.shipid) where compid = '01' and factid = '01' and shipid = '%s'";

std::string format(const char* pattern, std::initializer_list<std::string> parts) {
    std::string out;
    auto it = parts.begin();
    for (const char* p = pattern; *p; ++p) {
        if (p[0] == '%' && p[1] == 's' && it != parts.end()) {
            out += *it++;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

// ---------------------------------------------------------------- SQLite

struct SqliteEnv {
    QTemporaryDir dir;
    ConnectionSettings settings;
    std::unique_ptr<Connection> biz;
    sqlite3* raw = nullptr;
    ~SqliteEnv() { sqlite3_close(raw); }
};
std::unique_ptr<SqliteEnv> sqliteEnv;

long long sqliteScalar(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    long long value = 0;
    if (sqlite3_step(s) == SQLITE_ROW)
        value = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return value;
}

SqliteEnv& sqlite() {
    if (!sqliteEnv) {
        auto env = std::make_unique<SqliteEnv>();
        env->settings.server = env->dir.path();
        env->settings.sysDb = QStringLiteral("bench_sys");
        env->settings.bizDb = QStringLiteral("bench_biz");
        torva::server::createDatabases(env->settings, {});
        env->biz = std::make_unique<Connection>(Database::Business);
        env->biz->open(env->settings);
        fillHistory(*env->biz);
        sqlite3_open(QString(env->dir.path() + QStringLiteral("/bench_biz.db")).toStdString().c_str(),
                     &env->raw);
        sqlite3_busy_timeout(env->raw, 15000);
        sqliteExec(env->raw, "pragma journal_mode=wal; pragma synchronous=normal");
        sqliteEnv = std::move(env);
    }
    return *sqliteEnv;
}

void sqliteRemoveAdded(sqlite3* db) {
    sqliteExec(db, "delete from pd_shipb where shipid = 'PH0005000' and bodyno > 60");
}

void BM_SQLite_TripSave_Ours(benchmark::State& state) {
    SqliteEnv& env = sqlite();
    for (auto _ : state) {
        saveOurs(*env.biz);
        state.PauseTiming();
        sqliteRemoveAdded(env.raw);
        state.ResumeTiming();
    }
}

void BM_SQLite_TripSave_Raw(benchmark::State& state) {
    SqliteEnv& env = sqlite();
    for (auto _ : state) {
        sqliteExec(env.raw, "begin immediate");
        sqliteScalar(env.raw, format(kRawLock, {"", kSheet, ""}));
        const long long next = sqliteScalar(env.raw, format(kRawHighest, {"", kSheet})) + 1;
        const std::string n = std::to_string(std::max<long long>(next, kTripsPerSheet + 1));
        sqliteExec(env.raw, format(kRawInsert,
                                   {"", kSheet, n, n, "'20260101'", "datetime('now')", "datetime('now')"}));
        sqliteExec(env.raw, format(kRawTotals, {"", "", "", kSheet}));
        sqliteExec(env.raw, "commit");
        state.PauseTiming();
        sqliteRemoveAdded(env.raw);
        state.ResumeTiming();
    }
}

// ---------------------------------------------------------------- PostgreSQL

struct PgEnv {
    ConnectionSettings settings;
    std::unique_ptr<Connection> biz;
    PGconn* raw = nullptr;
    std::string database = "torva_bench_dispatch";
    ~PgEnv() { PQfinish(raw); }
};
std::unique_ptr<PgEnv> pgEnv;

std::string pgScalar(PGconn* conn, const std::string& sql) {
    PGresult* r = PQexec(conn, sql.c_str());
    const ExecStatusType status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const std::string message = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error(message + ": " + sql);
    }
    const std::string value = status == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return value;
}

PgEnv& pg() {
    if (!pgEnv) {
        auto env = std::make_unique<PgEnv>();
        PGconn* admin = pgConnect("postgres");
        pgScalar(admin, "drop database if exists " + env->database);
        PQfinish(admin);
        ConnectionSettings& s = env->settings;
        s.server = qEnvironmentVariable("TORVA_TEST_PG");
        s.user = qEnvironmentVariable("TORVA_TEST_PG_USER", QStringLiteral("postgres"));
        s.password = qEnvironmentVariable("TORVA_TEST_PG_PASSWORD");
        s.pgDatabase = QString::fromStdString(env->database);
        s.sysDb = QStringLiteral("bench_sys");
        s.bizDb = QStringLiteral("bench_biz");
        torva::server::createDatabases(s, {});
        env->biz = std::make_unique<Connection>(Database::Business);
        env->biz->open(s);
        fillHistory(*env->biz);
        env->biz->exec(QStringLiteral("analyze"));
        env->raw = pgConnect(env->database);
        pgEnv = std::move(env);
    }
    return *pgEnv;
}

void pgRemoveAdded(PGconn* conn) {
    pgScalar(conn, "delete from bench_biz.pd_shipb where shipid = 'PH0005000' and bodyno > 60");
}

void BM_PostgreSQL_TripSave_Ours(benchmark::State& state) {
    PgEnv& env = pg();
    for (auto _ : state) {
        saveOurs(*env.biz);
        state.PauseTiming();
        pgRemoveAdded(env.raw);
        state.ResumeTiming();
    }
}

void BM_PostgreSQL_TripSave_Raw(benchmark::State& state) {
    PgEnv& env = pg();
    const std::string schema = "bench_biz.";
    for (auto _ : state) {
        pgScalar(env.raw, "begin");
        pgScalar(env.raw, format(kRawLock, {schema, kSheet, " for update"}));
        const long long next = std::stoll(pgScalar(env.raw, format(kRawHighest, {schema, kSheet}))) + 1;
        const std::string n = std::to_string(std::max<long long>(next, kTripsPerSheet + 1));
        pgScalar(env.raw, format(kRawInsert, {schema, kSheet, n, n, "'20260101'", "now()", "now()"}));
        pgScalar(env.raw, format(kRawTotals, {schema, schema, schema, kSheet}));
        pgScalar(env.raw, "commit");
        state.PauseTiming();
        pgRemoveAdded(env.raw);
        state.ResumeTiming();
    }
}

// Prints ours/raw of the medians once the runs are reported.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-32s %12s %12s %8s\n", "trip save, 60-trip sheet", "ours (ms)", "raw (ms)", "ratio");
        for (const char* engine : {"SQLite", "PostgreSQL"}) {
            const std::string base = std::string("BM_") + engine + "_TripSave_";
            if (!medians_.count(base + "Ours") || !medians_.count(base + "Raw"))
                continue;
            const double ours = medians_[base + "Ours"], raw = medians_[base + "Raw"];
            std::printf("%-32s %12.3f %12.3f %7.2fx\n", engine, ours, raw, ours / raw);
        }
    }

private:
    std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    torva::server::registerProcedures();
    benchmark::Initialize(&argc, argv);
    auto add = [](const char* name, void (*fn)(benchmark::State&)) {
        benchmark::RegisterBenchmark(name, fn)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(200)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    };
    add("BM_SQLite_TripSave_Ours", BM_SQLite_TripSave_Ours);
    add("BM_SQLite_TripSave_Raw", BM_SQLite_TripSave_Raw);
    if (qEnvironmentVariableIsEmpty("TORVA_TEST_PG")) {
        std::fprintf(stderr, "TORVA_TEST_PG is not set: the PostgreSQL benchmarks are not registered\n");
    } else {
        add("BM_PostgreSQL_TripSave_Ours", BM_PostgreSQL_TripSave_Ours);
        add("BM_PostgreSQL_TripSave_Raw", BM_PostgreSQL_TripSave_Raw);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    sqliteEnv.reset();
    pgEnv.reset();
    benchmark::Shutdown();
    return 0;
}
