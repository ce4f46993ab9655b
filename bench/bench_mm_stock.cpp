// The book values of a stock count: MM_CalcChkQty making the lines of 40 silos of one plant from a
// year of their ledger (600,000 movement rows of all five kinds: openings, confirmed and
// unconfirmed intake lines, return lines, transfers and the adjustments of twelve earlier counts),
// beside one aggregate SQL statement giving the same balances through the raw engine in the same
// run (sqlite3's C API; libpq when TORVA_TEST_PG names a server). The ledger is built by the real
// schema (torva-db's). A table of ours/raw ratios (median wall time) ends the output.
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
constexpr int kIntakeLines = 420000;  // 21,000 intakes of 20 lines, one in ten unconfirmed
constexpr int kReturnLines = 60000;   // 6,000 returns of 10 lines
constexpr int kTransfers = 119480;
constexpr int kCountLines = 12 * kSilos;  // twelve monthly counts, one line per silo
// 40 openings + the above: 600,000 rows.

// The count whose book values are taken: November's, dated on its last day.
constexpr const char* kCount = "03PD261130001";

// A date of day i of 2026 (months of 28 days) as the engine stores a date-time column.
QString dayOf(const Connection& c, const QString& i) {
    const QString text = QStringLiteral(
                             "'2026-' || right('0' || (1 + (%1) % 12), 2) || '-' || right('0' || (1 + (%1) % "
                             "28), 2) || ' 08:00:00'")
                             .arg(i);
    return c.engine() == Engine::PostgreSQL ? QStringLiteral("cast(%1 as timestamp)").arg(text) : text;
}

QString silo(const QString& i) {
    return torva::bench::silo(i, kSilos);
}

void fill(Connection& biz) {
    biz.begin();
    biz.exec(
        QStringLiteral("insert into pub_factory (compid, factid, factname, factprop) values ('01', '03', "
                       "'一分厂', 3) on conflict do nothing"));
    biz.exec(
        numbers(kSilos) +
        QStringLiteral("insert into MM_Stock (stkid, factid, stkname, matid, matName, unit, curqty, onoff) "
                       "select %1, '03', '仓' || i, 'M' || (i % 8), '原料' || (i % 8), 'T', 0, 'Y' from n")
            .arg(silo(QStringLiteral("i"))));
    biz.exec(numbers(kSilos) +
             QStringLiteral("insert into MM_StkInit (initstkid, factid, stkid, initqty, initStkdate) "
                            "select 'Q' || i, '03', %1, 1000, %2 from n")
                 .arg(silo(QStringLiteral("i")), dayOf(biz, QStringLiteral("0"))));
    biz.exec(numbers(kIntakeLines / 20) +
             QStringLiteral(
                 "insert into MM_IMP (IMPid, IMPdate, IMPtype, factid, vendid, chk) "
                 "select 'I' || i, %1, '01', '03', 'V1', case when i % 10 = 0 then 'N' else 'Y' end from n")
                 .arg(dayOf(biz, QStringLiteral("i"))));
    biz.exec(numbers(kIntakeLines) + QStringLiteral("insert into MM_IMPb (impid, stkid, factqty) "
                                                    "select 'I' || (i / 20), %1, 30 + i % 7 from n")
                                         .arg(silo(QStringLiteral("i"))));
    biz.exec(numbers(kReturnLines / 10) +
             QStringLiteral("insert into MM_BACK (BAKid, BakDate, vendid, factid) "
                            "select 'R' || i, %1, 'V1', '03' from n")
                 .arg(dayOf(biz, QStringLiteral("i"))));
    biz.exec(numbers(kReturnLines) + QStringLiteral("insert into MM_BACKb (bakid, stkid, BAKqty) "
                                                    "select 'R' || (i / 10), %1, 1 + i % 3 from n")
                                         .arg(silo(QStringLiteral("i"))));
    biz.exec(
        numbers(kTransfers) +
        QStringLiteral("insert into MM_StkChg (ChgStkid, ChgStkdate, factid, oldstkid, newstkid, tranqty) "
                       "select 'T' || i, %1, '03', %2, %3, 2 from n")
            .arg(dayOf(biz, QStringLiteral("i")), silo(QStringLiteral("i")), silo(QStringLiteral("i + 1"))));
    biz.exec(numbers(12) +
             QStringLiteral("insert into MM_StkChkH (Chkid, factid, ChkYYMM, Chkdate, empid) "
                            "select 'K' || i, '03', '2026' || right('0' || (1 + i), 2), %1, 'E1' from n")
                 .arg(dayOf(biz, QStringLiteral("i + 12 * 27"))));
    biz.exec(numbers(kCountLines) +
             QStringLiteral("insert into MM_StkChkB (Chkid, stkid, accountqty, Chkqty, adqty) "
                            "select 'K' || (i / %1), %2, 0, 0, 0.5 - i % 2 from n")
                 .arg(kSilos)
                 .arg(silo(QStringLiteral("i"))));
    biz.exec(
        QStringLiteral("insert into MM_StkChkH (Chkid, factid, ChkYYMM, Chkdate, empid) values (:c, '03', "
                       "'202611', :d, 'E1')"),
        {{QStringLiteral("c"), QString::fromLatin1(kCount)},
         {QStringLiteral("d"), QDateTime(QDate(2026, 11, 30), QTime(9, 0))}});
    biz.commit();
}

void bookValues(Connection& biz) {
    using torva::db::ParamDir;
    using torva::db::ParamType;
    torva::db::StoredProc proc(biz, QStringLiteral("MM_CalcChkQty"));
    proc.addParam(QStringLiteral("@CHKid"), ParamType::Text, 20, ParamDir::Input,
                  QString::fromLatin1(kCount));
    proc.addParam(QStringLiteral("@factid"), ParamType::Text, 2, ParamDir::Input, QStringLiteral("03"));
    proc.execute();
}

// The balances on 30 November of every silo, in one statement; %s the schema prefix.
constexpr const char* kRawBalances =
    "select stkid, sum(q) from ("
    "select stkid, initqty as q from %sMM_StkInit where initStkdate < '2026-12-01 00:00:00' "
    "union all select b.stkid, b.factqty from %sMM_IMPb b join %sMM_IMP a on a.IMPid = b.impid "
    "where a.chk = 'Y' and a.IMPdate < '2026-12-01 00:00:00' "
    "union all select b.stkid, -b.BAKqty from %sMM_BACKb b join %sMM_BACK a on a.BAKid = b.bakid "
    "where a.BakDate < '2026-12-01 00:00:00' "
    "union all select oldstkid, -tranqty from %sMM_StkChg where ChgStkdate < '2026-12-01 00:00:00' "
    "union all select newstkid, tranqty from %sMM_StkChg where ChgStkdate < '2026-12-01 00:00:00' "
    "union all select b.stkid, b.adqty from %sMM_StkChkB b join %sMM_StkChkH h on h.Chkid = b.Chkid "
    "where h.Chkdate < '2026-12-01 00:00:00' or h.ChkYYMM < '202612'"
    ") u group by stkid";

// The count's lines as MM_CalcChkQty left them, by silo.
std::map<std::string, double> countLines(Connection& biz) {
    return torva::bench::figuresByKey(
        biz, QStringLiteral("select stkid, accountqty from MM_StkChkB where Chkid = :c"),
        {{QStringLiteral("c"), QString::fromLatin1(kCount)}});
}

}  // namespace

int main(int argc, char** argv) {
    return torva::bench::runKeyedSum(argc, argv,
                                     {"book values, 40 silos",
                                      "BookValues",
                                      "torva_bench_mm_stock",
                                      fill,
                                      bookValues,
                                      countLines,
                                      kRawBalances,
                                      size_t(kSilos),
                                      {torva::bench::atMost(1.3)}});
}
