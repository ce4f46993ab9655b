// The drivers' fuel bonus of a month: PVf_CalcOilBouns flag 1 for a factory of 300 vehicles (270
// trucks, 30 pumps) with 9,000 counted fuel lines, 60,000 trips on 6,000 task sheets and 6,000
// pump lines, beside the raw engine doing the same work as plain statements in one transaction:
// the delete of the month's results, the copies of the lines, trips and pump jobs counted, and the
// same sums as grouped statements written per vehicle and per driver (without the band and money
// arithmetic, which ours does on the 300 summed rows). On SQLite and, when TORVA_TEST_PG names a
// server, on PostgreSQL; the databases are built by the real schema. Ours is held within 1.3 times
// the raw engine on each.
#include "bench/benchmain.h"
#include "framework/db/connection.h"
#include "framework/db/storedproc.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>

namespace {

using torva::bench::insertRows;
using torva::bench::pgExec;
using torva::bench::sqliteExec;
using torva::db::Connection;
using torva::db::Database;
using torva::db::ParamDir;
using torva::db::ParamType;

// Vehicles share one zero-based index: 0 to 269 are trucks and 270 to 299 pumps. The fill tells
// them apart by that index alone, so trips may use only the first range and pump lines only the
// second.
constexpr int kTrucks = 270;
constexpr int kPumps = 30;
// All dates are built by putting a day number from 1 to kDays into November 2026, so a value above
// 30 would produce days that do not exist.
constexpr int kDays = 30;  // one fuel sheet a day, one line per vehicle: 9,000 lines
// At least 2 * kPumps sheets are needed for both drivers of every pump to appear, because the
// driver changes only after a full round of the pumps. The trips need two full rounds of the
// trucks in the same way.
constexpr int kSheets = 6000;
constexpr int kTripsPerSheet = 10;  // 60,000 trips; one pump line per sheet: 6,000

// Takes the zero-based index and numbers from one, padded to three digits: 0 gives V001, 270 gives
// V271 (the first pump) and 299 gives V300.
QString vehicle(int v) {
    return QStringLiteral("V%1").arg(v + 1, 3, 10, QLatin1Char('0'));
}
// Gives the compact text form that the raw statements compare with '20261101' and '20261131'. The
// index wraps after kDays, so 0 and 30 both give 20261101 and 29 gives 20261130, and any sheet
// number stays inside the month.
QString day(int i) {
    return QStringLiteral("202611%1").arg(i % kDays + 1, 2, 10, QLatin1Char('0'));
}

// Every row is computed from its index, with no random values, so each run builds the same data
// and settle can check against fixed counts. The keys made here (J, H, V and the codes S1 and Y01)
// must agree between the inserts, because the raw statements join on them.
void fill(Connection& biz) {
    biz.begin();
    insertRows(
        biz, kTrucks + kPumps,
        QStringLiteral("insert into pub_car (compid, carid, carlist, sycb, vendid, useing) values "),
        [](int v) {
            // The carlist value written from this flag, 2 for a pump and 1 for a truck, decides
            // whether the raw statements look for the vehicle's work in the trips or in the pump
            // lines.
            const bool pump = v >= kTrucks;
            // The fifth value is BP for pumps and BA or BB for odd and even truck indexes,
            // matching the three sbxh rows inserted next. The sycb value '01' makes the vehicle
            // count for factory 01: the raw copy falls back to it when Vf_CarPeiZhi has no row for
            // the vehicle, and none is filled here.
            return QStringLiteral("('01', '%1', '%2', '01', '%3', '1')")
                .arg(vehicle(v), pump ? QStringLiteral("2") : QStringLiteral("1"),
                     pump ? QStringLiteral("BP") : (v % 2 ? QStringLiteral("BA") : QStringLiteral("BB")));
        });
    // One row for each vendid value given to the vehicles above. The raw statements do not read
    // this table.
    biz.exec(
        QStringLiteral("insert into Vf_YhglYHBZ (compid, factid, yymm, sbxh, yhdb, dbxs, dbjs, yhzb, zbxs, "
                       "zbjs, yhgb, gbxs, gbjs) "
                       "values ('01', '01', '202611', 'BA', 2.4, 0.5, 20, 2.1, 0.4, 10, 1.8, 0.3, 0), "
                       "('01', '01', '202611', 'BB', 2.2, 0.5, 15, 2.0, 0.4, 8, 1.7, 0.3, 0), "
                       "('01', '01', '202611', 'BP', 0.3, 1, 100, 0.5, 1, 50, 0.6, 1, 0)"));
    biz.exec(
        QStringLiteral("insert into Vf_Yhgl_JieSuan (compid, factid, yymm) values ('01', '01', '202611')"));
    // Two prices make the lookup by date do real work. The raw copy takes the latest price dated
    // on or before the day of the fuel line, so lines of 1 to 14 November get 7.45 and those from
    // the 15th on get 7.745.
    biz.exec(
        QStringLiteral("insert into Vf_Yhgl_Price (compid, factid, csbm, ypbm, gyrq, price) values "
                       "('01', '01', 'S1', 'Y01', '2026-10-01 00:00:00', 7.45), "
                       "('01', '01', 'S1', 'Y01', '2026-11-15 00:00:00', 7.745)"));
    // Sheets J0 to J29 fall on 1 to 30 November, all inside the month, so no fuel line is lost to
    // the date filter.
    insertRows(biz, kDays, QStringLiteral("insert into Vf_YhglZd (JYDH, JYRQ, factid, compid) values "),
               [](int d) {
                   return QStringLiteral("('J%1', '2026-11-%2 00:00:00', '01', '01')")
                       .arg(d)
                       .arg(d + 1, 2, 10, QLatin1Char('0'));
               });
    const int vehicles = kTrucks + kPumps;
    insertRows(
        biz, kDays * vehicles,
        QStringLiteral("insert into Vf_YhglMx (JYDH, itemid, SBBM, CSBM, YHBM, KCSJ, JYSJ, BCJY, SJLC, "
                       "shjg, shry) values "),
        [vehicles](int i) {
            const int d = i / vehicles, v = i % vehicles;
            return QStringLiteral(
                       "('J%1', %2, '%3', 'S1', 'Y01', 'E%4', '2026-11-%5 08:00:00', %6, %7, "
                       "'1', '0001')")
                .arg(d)
                .arg(v + 1)
                .arg(vehicle(v))
                .arg(v)
                .arg(d + 1, 2, 10, QLatin1Char('0'))
                .arg(40 + i % 13)
                .arg(90 + i % 37);
        });
    insertRows(
        biz, kSheets,
        QStringLiteral("insert into pd_shiph (compid, factid, shipid, shipdate, miles, ordid) values "),
        [](int s) {
            // Sheet 31 becomes H31 of 20261102 with 16 miles and order O31. The miles reach the
            // totals through the join on shipid, once for each trip or pump line of the sheet.
            return QStringLiteral("('01', '01', 'H%1', '%2', %3, 'O%4')")
                .arg(s)
                .arg(day(s))
                .arg(5 + s % 20)
                .arg(s % 50);
        });
    insertRows(
        biz, kSheets * kTripsPerSheet,
        QStringLiteral("insert into pd_shipb (compid, factid, shipid, bodyno, shipdate, carid, empid, "
                       "shipqty, shiptime) values "),
        [](int i) {
            const int s = i / kTripsPerSheet, truck = i % kTrucks;
            return QStringLiteral("('01', '01', 'H%1', %2, '%3', '%4', 'D%5', 9, '2026-11-%6 10:00:00')")
                .arg(s)
                .arg(i % kTripsPerSheet + 1)
                .arg(day(s))
                .arg(vehicle(truck))
                .arg(truck * 2 + (i / kTrucks) % 2)
                .arg(s % kDays + 1, 2, 10, QLatin1Char('0'));
        });
    insertRows(biz, kSheets, QStringLiteral("insert into PD_ShipC (shipid, carid, empid, qty) values "),
               [](int s) {
                   // Pumps take the sheets in turn and alternate two drivers by round. Sheet 31
                   // goes to pump 1, which is V272, with driver P3 and quantity 21. The vehicle
                   // index is offset by kTrucks to land in the pump range.
                   const int pump = s % kPumps;
                   return QStringLiteral("('H%1', '%2', 'P%3', %4)")
                       .arg(s)
                       .arg(vehicle(kTrucks + pump))
                       .arg(pump * 2 + (s / kPumps) % 2)
                       .arg(20 + s % 30);
               });
    biz.commit();
}

// Runs the procedure for the same company, factory and month that the raw statements have written
// into their text; changing one side alone would compare different work.
void calculateOurs(Connection& biz) {
    torva::db::StoredProc proc(biz, QStringLiteral("PVf_CalcOilBouns"));
    for (const auto& [name, size, value] :
         {std::tuple{"@compid", 2, "01"}, std::tuple{"@factid", 2, "01"}, std::tuple{"@yymm", 6, "202611"}})
        proc.addParam(QString::fromLatin1(name), ParamType::Text, size, ParamDir::Input,
                      QString::fromLatin1(value));
    proc.addParam(QStringLiteral("@flag"), ParamType::Integer, 0, ParamDir::Input, 1);
    proc.addParam(QStringLiteral("@userid"), ParamType::Text, 10, ParamDir::Input, QStringLiteral("0001"));
    proc.execute();
}

// The same work as plain statements.
const char* const kRawStatements[] = {
    "delete from Vf_Yhgl_SumAmt where compid = '01' and factid = '01' and yymm = '202611'",
    "delete from Vf_Yhgl_SumAmtMx where compid = '01' and factid = '01' and yymm = '202611'",
    "delete from Vf_Yhgl_JyMx where compid = '01' and factid = '01' and yymm = '202611'",
    "delete from Vf_Yhgl_LcMx where compid = '01' and factid = '01' and yymm = '202611'",
    "delete from Vf_Yhgl_FlMx where compid = '01' and factid = '01' and yymm = '202611'",
    R"(insert into Vf_Yhgl_JyMx (compid, factid, yymm, SBBM, JYDH, ITEMID, KCSJ, YHBM, CSBM, BSFL, SJLC, SCLC, BCLC,
  BCJY, MSXC, HTLC, JYSJ, YPDJ)
select '01', '01', '202611', m.SBBM, m.JYDH, m.itemid, m.KCSJ, m.YHBM, m.CSBM, m.BSFL, m.SJLC, m.SCLC, m.BCLC,
  m.BCJY, m.MSXC, m.HTLC, m.JYSJ,
  (select p.price from Vf_Yhgl_Price p
   where p.factid = z.factid and p.csbm = m.CSBM and p.ypbm = m.YHBM
     and substr(cast(p.gyrq as varchar(30)), 1, 10) <= substr(cast(m.JYSJ as varchar(30)), 1, 10)
   order by p.gyrq desc limit 1)
from Vf_YhglZd z
join Vf_YhglMx m on m.JYDH = z.JYDH
join pub_car c on c.carid = m.SBBM
where z.compid = '01' and z.JYRQ >= '2026-11-01 00:00:00' and z.JYRQ < '2026-12-01 00:00:00'
  and m.JYDH <> 'ST001' and coalesce(m.shry, '') <> '' and c.compid = '01'
  and coalesce((select v.factid from Vf_CarPeiZhi v where v.carid = c.carid and v.bdate <= '2026-11-01 00:00:00'
                order by v.bdate desc limit 1), c.sycb) = '01')",
    R"(insert into Vf_Yhgl_LcMx (compid, factid, yymm, SHIPDATE, SHIPID, BODYNO, SHIPQTY, SHIPTIME, BACKTIME, CARID,
  EMPID, ORDID, ORDKM)
select '01', '01', '202611', b.shipdate, b.shipid, b.bodyno, b.shipqty, b.shiptime, b.backtime, b.carid, b.empid,
  h.ordid, h.miles
from pd_shipb b
left join pd_shiph h on h.compid = b.compid and h.factid = b.factid and h.shipid = b.shipid
where b.compid = '01' and b.shipdate >= '20261101' and b.shipdate <= '20261131'
  and b.carid in (select distinct j.SBBM from Vf_Yhgl_JyMx j join pub_car c on c.carid = j.SBBM
                  where j.compid = '01' and j.factid = '01' and j.yymm = '202611' and coalesce(c.carlist, '') <> '2'))",
    R"(insert into Vf_Yhgl_FlMx (compid, factid, yymm, SHIPDATE, SHIPID, CARID, EMPID, QTY, ORDKM)
select '01', '01', '202611', h.shipdate, c.shipid, c.carid, c.empid, c.qty, h.miles
from PD_ShipC c
join pd_shiph h on h.shipid = c.shipid
where h.compid = '01' and h.shipdate >= '20261101' and h.shipdate <= '20261131'
  and c.carid in (select distinct j.SBBM from Vf_Yhgl_JyMx j join pub_car p on p.carid = j.SBBM
                  where j.compid = '01' and j.factid = '01' and j.yymm = '202611' and coalesce(p.carlist, '') = '2'))",
    R"(insert into Vf_Yhgl_SumAmt (compid, factid, yymm, carid, sbxh, pzcb, ljjy, lcfl, htlc, tn, jyje)
select '01', '01', '202611', j.SBBM, c.vendid, '01', sum(coalesce(j.BCJY, 0)), sum(coalesce(j.SJLC, 0)), 0, 0,
  sum(coalesce(j.BCJY, 0) * j.YPDJ)
from Vf_Yhgl_JyMx j join pub_car c on c.carid = j.SBBM
where j.compid = '01' and j.factid = '01' and j.yymm = '202611'
group by j.SBBM, c.vendid)",
    R"(update Vf_Yhgl_SumAmt set tn = l.n, htlc = l.km
from (select CARID, count(*) as n, coalesce(sum(ORDKM), 0) as km from Vf_Yhgl_LcMx
      where compid = '01' and factid = '01' and yymm = '202611' group by CARID) l
where Vf_Yhgl_SumAmt.compid = '01' and Vf_Yhgl_SumAmt.factid = '01' and Vf_Yhgl_SumAmt.yymm = '202611'
  and Vf_Yhgl_SumAmt.carid = l.CARID
  and Vf_Yhgl_SumAmt.carid in (select carid from pub_car where coalesce(carlist, '') <> '2'))",
    R"(update Vf_Yhgl_SumAmt set tn = l.n, lcfl = l.qty, htlc = l.km
from (select CARID, count(*) as n, coalesce(sum(QTY), 0) as qty, coalesce(sum(ORDKM), 0) as km
      from Vf_Yhgl_FlMx where compid = '01' and factid = '01' and yymm = '202611' group by CARID) l
where Vf_Yhgl_SumAmt.compid = '01' and Vf_Yhgl_SumAmt.factid = '01' and Vf_Yhgl_SumAmt.yymm = '202611'
  and Vf_Yhgl_SumAmt.carid = l.CARID and Vf_Yhgl_SumAmt.carid in (select carid from pub_car where carlist = '2'))",
    R"(insert into Vf_Yhgl_SumAmtMx (compid, factid, yymm, carid, empid, tnmx)
select '01', '01', '202611', CARID, coalesce(EMPID, ''), count(*) from Vf_Yhgl_LcMx
where compid = '01' and factid = '01' and yymm = '202611' group by CARID, coalesce(EMPID, '')
union all
select '01', '01', '202611', CARID, coalesce(EMPID, ''), sum(coalesce(QTY, 0)) from Vf_Yhgl_FlMx
where compid = '01' and factid = '01' and yymm = '202611' group by CARID, coalesce(EMPID, ''))",
};

using Env = torva::bench::BenchDb;

// The order of kRawStatements matters. The deletes come first so that a repeated run does not add
// to the previous one, the fuel lines are copied before the trips and pump jobs that pick their
// vehicles from them, and the totals are inserted before the updates that complete them.
void rawSqlite(Env& env) {
    // Takes the write lock at the start instead of at the first delete.
    sqliteExec(env.sqliteRaw, "begin immediate");
    for (const char* statement : kRawStatements) sqliteExec(env.sqliteRaw, statement);
    sqliteExec(env.sqliteRaw, "commit");
}

// Runs the same texts as the SQLite side, so any edit to them has to stay within SQL that both
// engines accept. Their table names carry no schema and rely on the search path that settle sets
// on this connection.
void rawPg(Env& env) {
    pgExec(env.pgRaw, "begin");
    for (const char* statement : kRawStatements) pgExec(env.pgRaw, statement);
    pgExec(env.pgRaw, "commit");
}

// Both sides count the same vehicles, lines, trips, pump jobs and drivers.
QString counts(Connection& biz) {
    // The counts are joined in the order of the table list, which the literal in checkSame
    // repeats. Whole tables are counted, without a filter on the month, so rows left over from an
    // earlier run would show.
    QStringList out;
    for (const char* table :
         {"Vf_Yhgl_SumAmt", "Vf_Yhgl_SumAmtMx", "Vf_Yhgl_JyMx", "Vf_Yhgl_LcMx", "Vf_Yhgl_FlMx"})
        out << biz.scalar(QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(table)))
                   .toString();
    return out.join(QLatin1Char(' '));
}

// Ours runs first and the raw side then replaces its rows in the same tables. Only row counts are
// compared, not the amounts.
void checkSame(Env& env, const std::function<void()>& raw) {
    calculateOurs(*env.biz);
    const QString ours = counts(*env.biz);
    // The fixed text keeps two equally empty results from passing. It stands for 300 vehicles, 600
    // pairs of vehicle and driver (540 for trucks, 60 for pumps), 30 * 300 fuel lines, 6000 * 10
    // trips and 6000 pump lines, and must be changed together with the constants above.
    if (ours != QStringLiteral("300 600 9000 60000 6000"))
        throw std::runtime_error("the calculation counted " + ours.toStdString());
    raw();
    // Equal counts also show that the raw deletes removed what ours had written; otherwise the
    // fuel lines, for example, would number 18000. The rows are read through our connection, so
    // the raw side must have committed by now.
    if (counts(*env.biz) != ours)
        throw std::runtime_error("the raw statements and ours count differently");
}

// Statistics first, then both sides' counts compared.
void settle(Env& env) {
    if (env.engine == torva::bench::Engine::SQLite) {
        checkSame(env, [&env] { rawSqlite(env); });
        return;
    }
    // Gives the PostgreSQL planner figures on the freshly filled tables before either side runs.
    env.biz->exec(QStringLiteral("analyze"));
    // Must come before the first raw run, and stays in force on this connection for the timed runs
    // that follow.
    pgExec(env.pgRaw, "set search_path to " + env.settings.schemaName(Database::Business).toStdString());
    checkSame(env, [&env] { rawPg(env); });
}

// Gives our side the same signature as the raw functions, so the benchmark table can hold both.
void ours(Env& env) {
    calculateOurs(*env.biz);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace torva::bench;
    BenchRun<Env> run;
    run.pgDatabase = "torva_bench_vf_bonus";
    run.fill = fill;
    // The counts checked there hold only for the rows written by fill, so the two have to be
    // changed together.
    run.settle = settle;
    return benchMain(argc, argv, run,
                     {{"Calculate",
                       "fuel bonus month, 300 vehicles",
                       ours,
                       perEngine(rawSqlite, rawPg),
                       {atMost(1.3)},
                       3}});
}
