// The depreciation run of a month: PAm_CalcDepreciation over 20,000 posted cards of one plant, a
// quarter of them on each of the four methods and spread over the years of their lives, beside the
// raw engine charging the straight-line month to the same cards with one insert…select of the
// lines and one update of the cards (in one transaction), on SQLite and, when TORVA_TEST_PG names
// a server, on PostgreSQL. Before every run the cards are set back to where they stood, outside
// the measured time. The databases are built by the real schema. A table of ours/raw ratios
// (median wall time) ends the output.
#include "bench/benchmain.h"
#include "framework/db/connection.h"
#include "framework/db/storedproc.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

using torva::bench::pgExec;
using torva::bench::sqliteExec;
using torva::db::Connection;
using torva::db::ParamDir;
using torva::db::ParamType;

constexpr int kCards = 20000;
constexpr int kPerStatement = 500;

// The month's straight-line amount of a card, rounded to cents by the engine; %1 the schema, %2
// the rounding of an amount x as the engine writes it.
constexpr auto kRawLines =
    R"(insert into %1Am_CalcDeprMx (djbh, facode, zjff, zcjz, Rzrq, jtrq, synx, ytzjys, ljzje, jthjz, zcczl, yzje)
select 'RAW', FACode, DeprMethod, FactValue, WriteDate, WriteDate, UseYears, DeprMothes + 1,
  DeprSum + %2, FactValue - %2, SalRate, %2
from %1Am_Card where compid = '01' and Fowner = '03' and isList = '0' and DeleteFlag = '0'
  and WriteDate < '2026-12-01 00:00:00' and FactValue > FAValue * SalRate / 100)";
constexpr auto kRawCards =
    R"(update %1Am_Card set DeprSum = DeprSum + %2, DeprMothes = DeprMothes + 1, FactValue = FactValue - %2
where compid = '01' and Fowner = '03' and isList = '0' and DeleteFlag = '0'
  and WriteDate < '2026-12-01 00:00:00' and FactValue > FAValue * SalRate / 100)";
constexpr auto kAmount = "FAValue * (100 - SalRate) / 1200.0 / UseYears";

std::string format(const char* text, const std::string& schema, const std::string& rounded) {
    return QString::fromUtf8(text)
        .arg(QString::fromStdString(schema), QString::fromStdString(rounded))
        .toStdString();
}

// The plant, 20,000 cards posted in January and the run of December, in one transaction; then a
// copy of each card's depreciation state for the resets.
void fill(Connection& biz) {
    biz.begin();
    biz.exec(
        QStringLiteral("insert into pub_factory (compid, factid, factname, factprop) values ('01', '03', "
                       "'一分厂', 3) on conflict do nothing"));
    for (int i = 0; i < kCards; i += kPerStatement) {
        QString sql = QStringLiteral(
            "insert into Am_Card (compid, FACode, FAName, Fowner, Fuser, isList, DeleteFlag, DeprMethod, "
            "FAValue, "
            "SalRate, UseYears, UnitDepr, MUse, FactValue, DeprSum, DeprMothes, WriteDate) values ");
        for (int k = i; k < i + kPerStatement; ++k) {
            const int method = k % 4 + 1;
            const int years = 5 + k % 11;
            const int done = (k / 4) % (years * 12 - 1);
            const double value = 10000 + (k % 997) * 13.25;
            sql += QStringLiteral(
                       "%1('01', 'B%2', '设备', '03', '03', '0', '0', '%3', %4, 5, %5, %6, 1000, %4, 0, %7, "
                       "'2026-01-01 00:00:00')")
                       .arg(k == i ? QString() : QStringLiteral(", "))
                       .arg(k, 5, 10, QLatin1Char('0'))
                       .arg(method)
                       .arg(value, 0, 'f', 2)
                       .arg(years)
                       .arg(value * 0.95 / (years * 12000.0), 0, 'g', 15)
                       .arg(done);
        }
        biz.exec(sql);
    }
    biz.exec(
        QStringLiteral("insert into Am_CalcDeprZd (djbh, ddate, factid, compid) values ('03ZJ1', "
                       "'2026-12-31 00:00:00', '03', '01')"));
    biz.exec(
        QStringLiteral("create table bench_card_state as select FACode, DeprSum, DeprMothes, FactValue "
                       "from Am_Card where Fowner = '03'"));
    biz.commit();
}

// Every card back to where it stood and no lines.
void reset(Connection& biz) {
    biz.begin();
    biz.exec(QStringLiteral("delete from Am_CalcDeprMx"));
    biz.exec(QStringLiteral(
        "update Am_Card set DeprSum = s.DeprSum, DeprMothes = s.DeprMothes, FactValue = s.FactValue "
        "from bench_card_state s where s.FACode = Am_Card.FACode"));
    biz.commit();
}

void runOurs(Connection& biz) {
    torva::db::StoredProc proc(biz, QStringLiteral("PAm_CalcDepreciation"));
    proc.addParam(QStringLiteral("@djbh"), ParamType::Text, 30, ParamDir::Input, QStringLiteral("03ZJ1"));
    proc.addParam(QStringLiteral("@flag"), ParamType::Integer, 4, ParamDir::Input, 2);
    proc.execute();
}

using Env = torva::bench::BenchDb;

void rawSqlite(Env& env) {
    const std::string rounded = QStringLiteral("round(%1, 2)").arg(QLatin1String(kAmount)).toStdString();
    sqliteExec(env.sqliteRaw, "begin immediate");
    sqliteExec(env.sqliteRaw, format(kRawLines, "", rounded));
    sqliteExec(env.sqliteRaw, format(kRawCards, "", rounded));
    sqliteExec(env.sqliteRaw, "commit");
}

void rawPg(Env& env) {
    const std::string rounded =
        QStringLiteral("round(cast(%1 as numeric), 2)").arg(QLatin1String(kAmount)).toStdString();
    pgExec(env.pgRaw, "begin");
    pgExec(env.pgRaw, format(kRawLines, "bench_biz.", rounded));
    pgExec(env.pgRaw, format(kRawCards, "bench_biz.", rounded));
    pgExec(env.pgRaw, "commit");
}

// The straight-line cards charge the same on both sides.
qlonglong straightLineCents(Connection& biz, const QString& djbh) {
    return biz
        .scalar(
            QStringLiteral("select sum(round(yzje * 100)) from Am_CalcDeprMx m join Am_Card c on c.FACode = "
                           "m.facode where m.djbh = :d and c.DeprMethod = '1'"),
            {{QStringLiteral("d"), djbh}})
        .toLongLong();
}

void checkSame(Env& env, void (*raw)(Env&)) {
    reset(*env.biz);
    runOurs(*env.biz);
    const qlonglong ours = straightLineCents(*env.biz, QStringLiteral("03ZJ1"));
    const qlonglong lines =
        env.biz->scalar(QStringLiteral("select count(*) from Am_CalcDeprMx")).toLongLong();
    reset(*env.biz);
    raw(env);
    if (straightLineCents(*env.biz, QStringLiteral("RAW")) != ours || ours == 0 || lines < kCards * 9 / 10)
        throw std::runtime_error("the raw straight-line month and ours differ");
}

template <void (*Run)(Env&)>
void afterReset(benchmark::State& state, Env& env) {
    for (auto _ : state) {
        state.PauseTiming();
        reset(*env.biz);
        state.ResumeTiming();
        Run(env);
    }
}

void ours(Env& env) {
    runOurs(*env.biz);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace torva::bench;
    BenchRun<Env> run;
    run.pgDatabase = "torva_bench_am_depr";
    run.fill = fill;
    run.sqlitePragmas = "pragma journal_mode=wal; pragma synchronous=normal";
    run.settle = [](Env& env) {
        if (env.engine == Engine::PostgreSQL)
            env.biz->exec(QStringLiteral("analyze"));
        checkSame(env, env.engine == Engine::SQLite ? rawSqlite : rawPg);
    };
    return benchMain(argc, argv, run,
                     {{"Depreciation",
                       "depreciation month, 20,000 cards",
                       afterReset<ours>,
                       perEngine(afterReset<rawSqlite>, afterReset<rawPg>),
                       {atMost(3)},
                       3}});
}
