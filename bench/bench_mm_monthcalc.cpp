// The month settlement: MM_MonthCalc settling one plant's month (20 materials in 40 silos, the
// previous month settled, 10,000 confirmed intake lines and 40,000 consumption lines in the month),
// beside one aggregate SQL statement giving each material's intake quantity, amount and
// consumption of the month through the raw engine in the same run (sqlite3's C API; libpq when
// TORVA_TEST_PG names a server). A table of ours/raw ratios (median wall time) ends the output.
#include "bench/keyedsum.h"
#include "framework/db/connection.h"
#include "framework/db/storedproc.h"

#include <map>
#include <string>

namespace {

using torva::bench::numbers;
using torva::db::Connection;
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
    return torva::bench::silo(i, kSilos);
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

void settle(Connection& biz) {
    using torva::db::ParamDir;
    using torva::db::ParamType;
    torva::db::StoredProc proc(biz, QStringLiteral("MM_MonthCalc"));
    proc.addParam(QStringLiteral("@Calcid"), ParamType::Text, 20, ParamDir::Input, QStringLiteral("K05"));
    proc.addParam(QStringLiteral("@yyyymm"), ParamType::Text, 6, ParamDir::Input, QStringLiteral("202605"));
    proc.addParam(QStringLiteral("@factid"), ParamType::Text, 2, ParamDir::Input, QStringLiteral("03"));
    proc.execute();
}

// Each material's intake quantity and amount and its consumption of May; %s the schema prefix.
constexpr const char* kRawIntake =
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

// The settlement's intake quantities by material, as MM_MonthCalc left them.
std::map<std::string, double> intakeByMaterial(Connection& biz) {
    return torva::bench::figuresByKey(
        biz, QStringLiteral("select matid, inqty from MM_Calcb where calcid = 'K05'"));
}

}  // namespace

int main(int argc, char** argv) {
    return torva::bench::runKeyedSum(argc, argv,
                                     {"month settlement, 20 materials",
                                      "MonthCalc",
                                      "torva_bench_mm_monthcalc",
                                      fill,
                                      settle,
                                      intakeByMaterial,
                                      kRawIntake,
                                      size_t(kMaterials),
                                      {torva::bench::atMost(1.5)}});
}
