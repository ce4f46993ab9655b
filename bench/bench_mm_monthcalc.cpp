// The month settlement: MM_MonthCalc settling one plant's month (20 materials in 40 silos, the
// previous month settled, 10,000 confirmed intake lines and 40,000 consumption lines in the month),
// beside one aggregate SQL statement giving each material's intake quantity, amount and
// consumption of the month through the raw engine in the same run (sqlite3's C API; libpq when
// TORVA_TEST_PG names a server). A table of ours/raw ratios (median wall time) ends the output.
#include "bench/benchenv.h"
#include "bench/benchraw.h"
#include "bench/ratioreporter.h"
#include "framework/db/connection.h"
#include "framework/db/storedproc.h"
#include "server/server.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cmath>
#include <cstdlib>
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
using torva::db::Engine;

constexpr int kSilos = 40;
constexpr int kMaterials = 20;
constexpr int kIntakeLines = 10000;  // 500 intakes of 20 lines
constexpr int kUseLines = 40000;     // 1,000 consumption documents of 40 lines

// Day i of May 2026 as the engine stores a date-time column.
QString dayOf(const Connection& c, const QString& i) {
    const QString text =
        QStringLiteral("'2026-05-' || right('0' || (1 + (%1) % 28), 2) || ' 08:00:00'").arg(i);
    return c.engine() == Engine::PostgreSQL ? QStringLiteral("cast(%1 as timestamp)").arg(text) : text;
}

QString silo(const QString& i) {
    return QStringLiteral("'S' || right('0' || (1 + (%1) % %2), 2)").arg(i).arg(kSilos);
}

// Rows numbered from 0 to n - 1 in the recursive sequence n(i).
QString numbers(int n) {
    return QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) ")
        .arg(n - 1);
}

void fill(Connection& biz) {
    biz.begin();
    // Silo S01..S40 holds material M0..M19 (two silos each).
    biz.exec(
        numbers(kSilos) +
        QStringLiteral("insert into MM_Stock (stkid, factid, stkname, matid, matName, unit, curqty, onoff) "
                       "select %1, '03', '仓' || i, 'M' || ((i + 1) % %2), '原料', 'T', 0, 'Y' from n")
            .arg(silo(QStringLiteral("i")))
            .arg(kMaterials));
    biz.exec(numbers(kMaterials) +
             QStringLiteral("insert into MM_BuyApply (Buyid, factid, matid, matPrice, tranPrice) "
                            "select 'B' || i, '03', 'M' || i, 100 + i, 5 from n"));
    biz.exec(
        QStringLiteral("insert into MM_Calc (calcid, calcyymm, Calcdate, factid, CalcType) values "
                       "('K04', '202604', '2026-05-01 00:00:00', '03', '例行结算')"));
    biz.exec(numbers(kMaterials) +
             QStringLiteral("insert into MM_Calcb (calcid, matid, nowqty, nowprice, nowcost) "
                            "select 'K04', 'M' || i, 100000, 100, 10000000 from n"));
    biz.exec(
        QStringLiteral("insert into MM_Calc (calcid, calcyymm, Calcdate, factid, CalcType) values "
                       "('K05', '202605', '2026-06-01 00:00:00', '03', '例行结算')"));
    // Intake document j carries material j % 20 into its two silos.
    biz.exec(numbers(kIntakeLines / 20) +
             QStringLiteral("insert into MM_IMP (IMPid, IMPdate, IMPtype, factid, matid, chk) "
                            "select 'I' || i, %1, '01', '03', 'M' || (i % %2), 'Y' from n")
                 .arg(dayOf(biz, QStringLiteral("i")))
                 .arg(kMaterials));
    biz.exec(numbers(kIntakeLines) +
             QStringLiteral("insert into MM_IMPb (impid, stkid, factqty, priorId) "
                            "select 'I' || (i / 20), %1, 30 + i % 7, 'B' || ((i / 20) % %2) from n")
                 .arg(silo(QStringLiteral("((i / 20) % 20) + 20 * (i % 2) - 1 + 40")))
                 .arg(kMaterials));
    biz.exec(numbers(kUseLines / 40) +
             QStringLiteral("insert into MM_Used (Useid, Usedate, Factid) select 'U' || i, %1, '03' from n")
                 .arg(dayOf(biz, QStringLiteral("i"))));
    biz.exec(numbers(kUseLines) +
             QStringLiteral("insert into MM_UsedB (Useid, stkid, matid, UseQty) "
                            "select 'U' || (i / 40), %1, 'M' || ((i % 40 + 1) % %2), 1 + i % 3 from n")
                 .arg(silo(QStringLiteral("i % 40")))
                 .arg(kMaterials));
    biz.commit();
}

size_t bookValues(Connection& biz) {
    using torva::db::ParamDir;
    using torva::db::ParamType;
    torva::db::StoredProc proc(biz, QStringLiteral("MM_MonthCalc"));
    proc.addParam(QStringLiteral("@Calcid"), ParamType::Text, 20, ParamDir::Input, QStringLiteral("K05"));
    proc.addParam(QStringLiteral("@yyyymm"), ParamType::Text, 6, ParamDir::Input, QStringLiteral("202605"));
    proc.addParam(QStringLiteral("@factid"), ParamType::Text, 2, ParamDir::Input, QStringLiteral("03"));
    proc.execute();
    return 0;
}

// Each material's intake quantity and amount and its consumption of May; %s the schema prefix.
constexpr const char* kRawBalances =
    "select matid, sum(iq), sum(ic), sum(uq) from ("
    "select a.matid, b.factqty as iq, b.factqty * (o.matPrice + o.tranPrice) as ic, 0 as uq "
    "from %sMM_IMPb b join %sMM_IMP a on a.IMPid = b.impid join %sMM_Stock s on s.stkid = b.stkid "
    "left join %sMM_BuyApply o on o.Buyid = b.priorId "
    "where a.chk = 'Y' and s.factid = '03' and a.IMPdate >= '2026-05-01 00:00:00' and a.IMPdate < "
    "'2026-06-01 00:00:00' "
    "union all select b.matid, 0, 0, b.UseQty from %sMM_UsedB b join %sMM_Used a on a.Useid = b.Useid "
    "join %sMM_Stock s on s.stkid = b.stkid "
    "where s.factid = '03' and a.Usedate >= '2026-05-01 00:00:00' and a.Usedate < '2026-06-01 00:00:00'"
    ") u group by matid";

std::string rawBalances(const std::string& schema) {
    std::string out;
    for (const char* p = kRawBalances; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            out += schema;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

// The settlement's intake quantities by material, as MM_MonthCalc left them.
std::map<std::string, double> countLines(Connection& biz) {
    bookValues(biz);
    std::map<std::string, double> lines;
    for (const auto& row :
         biz.select(QStringLiteral("select matid, inqty from MM_Calcb where calcid = 'K05'")).rows)
        lines[row[0].toString().toStdString()] = row[1].toDouble();
    return lines;
}

// Both sides must give the same intake before either is timed.
void checkSame(const std::map<std::string, double>& ours, const std::map<std::string, double>& raw) {
    if (ours.size() != size_t(kMaterials) || raw.size() != ours.size())
        throw std::runtime_error("the settlement's lines and the raw figures differ in number");
    for (const auto& [matid, qty] : raw)
        if (!ours.count(matid) || std::abs(ours.at(matid) - qty) > 1e-6)
            throw std::runtime_error("the intake of " + matid + " differs from the raw figure");
}

// ---------------------------------------------------------------- SQLite

// Our databases and the raw engine's handle on the same file (closed first).
struct SqliteEnv : torva::bench::BenchDb {
    SqliteEnv() : BenchDb(std::string(), fill) {}
    sqlite3* raw = nullptr;
    sqlite3_stmt* balances = nullptr;
    ~SqliteEnv() {
        sqlite3_finalize(balances);
        sqlite3_close(raw);
    }
};

std::unique_ptr<SqliteEnv> sqliteEnv;

SqliteEnv& sqlite() {
    if (!sqliteEnv) {
        auto env = std::make_unique<SqliteEnv>();
        env->biz->exec(QStringLiteral("analyze"));
        sqlite3_open(QString(env->settings.server + QStringLiteral("/bench_biz.db")).toStdString().c_str(),
                     &env->raw);
        sqlite3_busy_timeout(env->raw, 15000);
        const std::string sql = rawBalances("");
        if (sqlite3_prepare_v2(env->raw, sql.c_str(), -1, &env->balances, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(env->raw));
        std::map<std::string, double> raw;
        while (sqlite3_step(env->balances) == SQLITE_ROW)
            raw[reinterpret_cast<const char*>(sqlite3_column_text(env->balances, 0))] =
                sqlite3_column_double(env->balances, 1);
        sqlite3_reset(env->balances);
        checkSame(countLines(*env->biz), raw);
        sqliteEnv = std::move(env);
    }
    return *sqliteEnv;
}

size_t sqliteBalances(SqliteEnv& env) {
    size_t rows = 0;
    double total = 0;
    while (sqlite3_step(env.balances) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_text(env.balances, 0));
        total += sqlite3_column_double(env.balances, 1);
        ++rows;
    }
    sqlite3_reset(env.balances);
    benchmark::DoNotOptimize(total);
    return rows;
}

void BM_SQLite_MonthCalc_Ours(benchmark::State& state) {
    SqliteEnv& env = sqlite();
    for (auto _ : state) benchmark::DoNotOptimize(bookValues(*env.biz));
}

void BM_SQLite_MonthCalc_Raw(benchmark::State& state) {
    SqliteEnv& env = sqlite();
    for (auto _ : state) benchmark::DoNotOptimize(sqliteBalances(env));
}

// ---------------------------------------------------------------- PostgreSQL

// Our databases and the raw engine's connection to the same database (closed first).
struct PgEnv : torva::bench::BenchDb {
    PgEnv() : BenchDb(database, fill) {}
    PGconn* raw = nullptr;
    static inline const std::string database = "torva_bench_mm_monthcalc";
    ~PgEnv() { PQfinish(raw); }
};

std::unique_ptr<PgEnv> pgEnv;

PgEnv& pg() {
    if (!pgEnv) {
        auto env = std::make_unique<PgEnv>();
        env->biz->exec(QStringLiteral("analyze"));
        env->raw = pgConnect(env->database);
        PGresult* r = PQexec(env->raw, rawBalances("bench_biz.").c_str());
        std::map<std::string, double> raw;
        for (int i = 0; PQresultStatus(r) == PGRES_TUPLES_OK && i < PQntuples(r); ++i)
            raw[PQgetvalue(r, i, 0)] = std::strtod(PQgetvalue(r, i, 1), nullptr);
        PQclear(r);
        checkSame(countLines(*env->biz), raw);
        pgEnv = std::move(env);
    }
    return *pgEnv;
}

size_t pgBalances(PGconn* conn, const std::string& sql) {
    PGresult* r = PQexec(conn, sql.c_str());
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        const std::string message = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error(message);
    }
    double total = 0;
    const int rows = PQntuples(r);
    for (int i = 0; i < rows; ++i) {
        benchmark::DoNotOptimize(PQgetvalue(r, i, 0));
        total += std::strtod(PQgetvalue(r, i, 1), nullptr);
    }
    PQclear(r);
    benchmark::DoNotOptimize(total);
    return size_t(rows);
}

void BM_PostgreSQL_MonthCalc_Ours(benchmark::State& state) {
    PgEnv& env = pg();
    for (auto _ : state) benchmark::DoNotOptimize(bookValues(*env.biz));
}

void BM_PostgreSQL_MonthCalc_Raw(benchmark::State& state) {
    PgEnv& env = pg();
    const std::string sql = rawBalances("bench_biz.");
    for (auto _ : state) benchmark::DoNotOptimize(pgBalances(env.raw, sql));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    torva::server::registerProcedures();
    benchmark::Initialize(&argc, argv);
    auto add = [](const char* name, void (*fn)(benchmark::State&)) {
        benchmark::RegisterBenchmark(name, fn)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    };
    add("BM_SQLite_MonthCalc_Ours", BM_SQLite_MonthCalc_Ours);
    add("BM_SQLite_MonthCalc_Raw", BM_SQLite_MonthCalc_Raw);
    if (qEnvironmentVariableIsEmpty("TORVA_TEST_PG")) {
        std::fprintf(stderr, "TORVA_TEST_PG is not set: the PostgreSQL benchmarks are not registered\n");
    } else {
        add("BM_PostgreSQL_MonthCalc_Ours", BM_PostgreSQL_MonthCalc_Ours);
        add("BM_PostgreSQL_MonthCalc_Raw", BM_PostgreSQL_MonthCalc_Raw);
    }
    RatioReporter reporter(std::vector<RatioReporter::Path>{{"month settlement, 20 materials", "MonthCalc"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    sqliteEnv.reset();
    pgEnv.reset();
    benchmark::Shutdown();
    return 0;
}
