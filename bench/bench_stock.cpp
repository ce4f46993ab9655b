// The stock query of the stores: rpt_Dm_Mat_Qty (flag 3, by warehouse and batch) over 200,000
// movements of the stock ledger (2,000 materials in 4 warehouses of one factory, 5 batches, two
// months), beside one SQL statement summing the same movements by the same key on the same
// connection; and the month's close, PDm_GuanZhangCalcMx computing the lines of November over the
// same ledger, beside one statement summing the movements by key and kind. The ledger is built by the real
// schema (torva-db's), on SQLite and, when TORVA_TEST_PG names a server, on PostgreSQL. A table of ours/plain
// ratios (median wall time) ends the output. Both sides run with one allocator setting (see main).
#include "bench/benchenv.h"
#include "bench/benchraw.h"
#include "bench/ratioreporter.h"
#include "framework/db/connection.h"
#include "framework/db/storedproc.h"
#include "server/server.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using torva::db::Connection;
using torva::db::ConnectionSettings;
using torva::db::Database;
using torva::db::ParamDir;
using torva::db::ParamType;

constexpr int kMoves = 200000;
constexpr int kMaterials = 2000;
constexpr int kWarehouses = 4;
constexpr int kBatches = 5;
constexpr int kPerStatement = 500;

const char* const kClasses[] = {"S", "I", "O", "R", "B", "BR", "BC", "I"};

QString matid(int m) {
    return QStringLiteral("M%1").arg(m, 4, 10, QLatin1Char('0'));
}

// The factory, warehouses, materials and the movements, in one transaction.
void fill(Connection& biz) {
    biz.begin();
    biz.exec(
        QStringLiteral("insert into pub_factory (compid, factid, factname, factprop) values ('01', '03', "
                       "'一分厂', 3) on conflict do nothing"));
    for (int w = 1; w <= kWarehouses; ++w)
        biz.exec(QStringLiteral(
                     "insert into DM_WareHouseZd (compid, factid, whid, whname) values ('01', '03', :w, :n)"),
                 {{QStringLiteral("w"), QStringLiteral("W%1").arg(w)},
                  {QStringLiteral("n"), QStringLiteral("仓库%1").arg(w)}});
    for (int m = 0; m < kMaterials; m += kPerStatement) {
        QString sql = QStringLiteral("insert into Dm_Material (matid, compid, mCnName, mUnitId) values ");
        for (int k = m; k < m + kPerStatement && k < kMaterials; ++k)
            sql += QStringLiteral("%1('%2', '01', '物料%3', 'PCS')")
                       .arg(k == m ? QString() : QStringLiteral(", "), matid(k))
                       .arg(k);
        biz.exec(sql);
    }
    for (int i = 0; i < kMoves; i += kPerStatement) {
        QString sql = QStringLiteral(
            "insert into Dm_StockMove (djlx, djbh, itemid, side, mclass, compid, factid, whid, storeid, "
            "matid, bno, "
            "zzrq, qty, amt) values ");
        for (int k = i; k < i + kPerStatement; ++k) {
            const char* mclass = kClasses[k % 8];
            const bool in =
                QByteArray(mclass) == "S" || QByteArray(mclass) == "I" || QByteArray(mclass) == "BR";
            const double qty = (in ? 1 : -1) * double(k % 7 + 1);
            const QString date = QStringLiteral("2026-%1-%2 00:00:00")
                                     .arg(k % 3 == 0 ? 10 : 11)
                                     .arg(k % 28 + 1, 2, 10, QLatin1Char('0'));
            sql += QStringLiteral(
                       "%1('TZ', 'D%2', 1, '1', '%3', '01', '03', 'W%4', '', '%5', 'B%6', '%7', %8, %9)")
                       .arg(k == i ? QString() : QStringLiteral(", "))
                       .arg(k)
                       .arg(QLatin1String(mclass))
                       .arg(k % kWarehouses + 1)
                       .arg(matid((k / kWarehouses) % kMaterials))
                       .arg((k / (kWarehouses * kMaterials)) % kBatches)
                       .arg(date)
                       .arg(qty)
                       .arg(qty * 2.5);
        }
        biz.exec(sql);
    }
    biz.exec(
        QStringLiteral("insert into Dm_GuanZhangZd (djbh, djlx, yymm, factid, compid) values ('03GZ1', '2', "
                       "'202611', '03', '01')"));
    biz.commit();
}

size_t stockQuery(Connection& biz) {
    torva::db::StoredProc proc(biz, QStringLiteral("rpt_Dm_Mat_Qty"));
    const auto text = [&](const char* name, int size, const QString& v) {
        proc.addParam(QString::fromLatin1(name), ParamType::Text, size, ParamDir::Input, v);
    };
    text("@factid", 2, QStringLiteral("03"));
    text("@ddate", 30, QStringLiteral("2026-11-30"));
    for (const auto& [name, size] :
         {std::pair{"@whid", 30}, std::pair{"@matid", 50}, std::pair{"@matname", 100},
          std::pair{"@BClsid", 10}, std::pair{"@MClsid", 10}, std::pair{"@CClsID", 10}})
        text(name, size, QString());
    text("@compid", 2, QStringLiteral("01"));
    proc.addParam(QStringLiteral("@flag"), ParamType::Integer, 4, ParamDir::Input, 3);
    text("@djbh", 30, QString());
    text("@tWhid", 1, QStringLiteral("1"));
    text("@tStoreID", 1, QStringLiteral("0"));
    text("@tBNO", 1, QStringLiteral("1"));
    proc.open();
    return proc.results().at(0).rows.size();
}

size_t plainSum(Connection& biz) {
    return biz
        .select(QStringLiteral("select factid, matid, whid, bno, sum(qty), sum(amt) from Dm_StockMove "
                               "where compid = '01' and factid = '03' and zzrq < '2026-12-01 00:00:00' "
                               "group by factid, matid, whid, bno"))
        .rows.size();
}

// The close of November: the lines it writes.
size_t monthClose(Connection& biz) {
    torva::db::StoredProc proc(biz, QStringLiteral("PDm_GuanZhangCalcMx"));
    const auto text = [&](const char* name, int size, const QString& v) {
        proc.addParam(QString::fromLatin1(name), ParamType::Text, size, ParamDir::Input, v);
    };
    text("@djbh", 30, QStringLiteral("03GZ1"));
    text("@compid", 2, QStringLiteral("01"));
    text("@factid", 2, QStringLiteral("03"));
    text("@yymm", 30, QStringLiteral("202611"));
    proc.execute();
    return biz.scalar(QStringLiteral("select count(*) from Dm_GuanZhangMx where djbh = '03GZ1'"))
        .toULongLong();
}

size_t plainKindSum(Connection& biz) {
    return biz
        .select(
            QStringLiteral("select whid, storeid, matid, bno, mclass, sum(qty), sum(amt) from Dm_StockMove "
                           "where compid = '01' and factid = '03' and zzrq < '2026-12-01 00:00:00' "
                           "group by whid, storeid, matid, bno, mclass"))
        .rows.size();
}

using Env = torva::bench::BenchDb;
std::unique_ptr<Env> sqliteEnv, pgEnv;

Env& sqlite() {
    if (!sqliteEnv)
        sqliteEnv = std::make_unique<Env>(std::string(), fill);
    return *sqliteEnv;
}

Env& pg() {
    if (!pgEnv) {
        pgEnv = std::make_unique<Env>("torva_bench_stock", fill);
        // A settled database has been vacuumed and analysed by the server (visibility map and
        // statistics of every table); the fresh one is brought there before measuring.
        pgEnv->biz->execScript(QStringLiteral("vacuum analyze"));
    }
    return *pgEnv;
}

void BM_SQLite_StockQuery_Ours(benchmark::State& state) {
    Env& env = sqlite();
    for (auto _ : state) benchmark::DoNotOptimize(stockQuery(*env.biz));
}
void BM_SQLite_StockQuery_Plain(benchmark::State& state) {
    Env& env = sqlite();
    for (auto _ : state) benchmark::DoNotOptimize(plainSum(*env.biz));
}
void BM_PostgreSQL_StockQuery_Ours(benchmark::State& state) {
    Env& env = pg();
    for (auto _ : state) benchmark::DoNotOptimize(stockQuery(*env.biz));
}
void BM_PostgreSQL_StockQuery_Plain(benchmark::State& state) {
    Env& env = pg();
    for (auto _ : state) benchmark::DoNotOptimize(plainSum(*env.biz));
}
void BM_SQLite_MonthClose_Ours(benchmark::State& state) {
    Env& env = sqlite();
    for (auto _ : state) benchmark::DoNotOptimize(monthClose(*env.biz));
}
void BM_SQLite_MonthClose_Plain(benchmark::State& state) {
    Env& env = sqlite();
    for (auto _ : state) benchmark::DoNotOptimize(plainKindSum(*env.biz));
}
void BM_PostgreSQL_MonthClose_Ours(benchmark::State& state) {
    Env& env = pg();
    for (auto _ : state) benchmark::DoNotOptimize(monthClose(*env.biz));
}
void BM_PostgreSQL_MonthClose_Plain(benchmark::State& state) {
    Env& env = pg();
    for (auto _ : state) benchmark::DoNotOptimize(plainKindSum(*env.biz));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    torva::server::registerProcedures();
    benchmark::Initialize(&argc, argv);
    auto add = [](const char* name, void (*fn)(benchmark::State&)) {
        benchmark::RegisterBenchmark(name, fn)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    };
    add("BM_SQLite_StockQuery_Ours", BM_SQLite_StockQuery_Ours);
    add("BM_SQLite_StockQuery_Plain", BM_SQLite_StockQuery_Plain);
    add("BM_SQLite_MonthClose_Ours", BM_SQLite_MonthClose_Ours);
    add("BM_SQLite_MonthClose_Plain", BM_SQLite_MonthClose_Plain);
    if (qEnvironmentVariableIsEmpty("TORVA_TEST_PG")) {
        std::fprintf(stderr, "TORVA_TEST_PG is not set: the PostgreSQL benchmarks are not registered\n");
    } else {
        add("BM_PostgreSQL_StockQuery_Ours", BM_PostgreSQL_StockQuery_Ours);
        add("BM_PostgreSQL_StockQuery_Plain", BM_PostgreSQL_StockQuery_Plain);
        add("BM_PostgreSQL_MonthClose_Ours", BM_PostgreSQL_MonthClose_Ours);
        add("BM_PostgreSQL_MonthClose_Plain", BM_PostgreSQL_MonthClose_Plain);
    }
    RatioReporter reporter(
        {{"stock by warehouse and batch", "StockQuery"}, {"month close by key and kind", "MonthClose"}},
        "Plain");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    sqliteEnv.reset();
    pgEnv.reset();
    benchmark::Shutdown();
    return 0;
}
