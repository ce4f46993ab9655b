// The stores' movement report 进耗存明细表: rpt_Dm_MatJHC_TotalMx over November for a factory whose
// stock ledger holds 100,000 audited lines (1,000 materials in 4 warehouses, October and November,
// receipts, issues, returns, scrap, increases and decreases of 10,000 movement documents, transfers
// and counts), beside one SQL statement computing the same figures with the same grouping per
// warehouse and material on the same connection. The ledger is built by the real schema, on SQLite
// and, when TORVA_TEST_PG names a server, on PostgreSQL. A table of ours/plain ratios (median wall
// time) ends the output.
#include "bench/benchmain.h"
#include "framework/db/connection.h"
#include "framework/db/storedproc.h"

#include <benchmark/benchmark.h>

namespace {

using torva::db::Connection;
using torva::db::ParamDir;
using torva::db::ParamType;

constexpr int kLines = 100000;
constexpr int kMaterials = 1000;
constexpr int kWarehouses = 4;
constexpr int kLinesPerDocument = 10;
constexpr int kPerStatement = 500;

// The ledger's kinds and classes in the proportions of a working store: per ten lines, two
// receipts, three issues (movement kind 1), a return (2), scrap (3), an increase (4) or a
// decrease (5), a transfer line (out and in) and a count line.
struct Pattern {
    const char* djlx;
    const char* mclass;
    const char* kind;  // the movement document's djlx, for TZ
    double sign;
};
constexpr Pattern kPatterns[] = {{"JH", "I", "", 1},   {"TZ", "O", "1", -1}, {"TZ", "O", "1", -1},
                                 {"JH", "I", "", 1},   {"TZ", "R", "2", -1}, {"TZ", "O", "1", -1},
                                 {"TZ", "B", "3", -1}, {"TZ", "I", "4", 1},  {"DB", "BC", "", -1},
                                 {"PD", "O", "", -1}};

QString matid(int m) {
    return QStringLiteral("M%1").arg(m, 4, 10, QLatin1Char('0'));
}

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
        QString sql =
            QStringLiteral("insert into Dm_Material (matid, compid, mCnName, matSP, mUnitId) values ");
        for (int k = m; k < m + kPerStatement && k < kMaterials; ++k)
            sql += QStringLiteral("%1('%2', '01', '物料%3', '规格%3', 'PCS')")
                       .arg(k == m ? QString() : QStringLiteral(", "), matid(k))
                       .arg(k);
        biz.exec(sql);
    }
    // The movement documents: one header per ten lines of a kind, every line of a document dated
    // the document's day; each tenth document is a decrease instead of an increase.
    const auto dayOf = [](int document) {
        return QStringLiteral("2026-%1-%2 00:00:00")
            .arg(document % 3 == 0 ? 10 : 11)
            .arg(document % 28 + 1, 2, 10, QLatin1Char('0'));
    };
    for (int d = 0; d < kLines / kLinesPerDocument; d += kPerStatement) {
        QString sql =
            QStringLiteral("insert into Dm_TiaoZhenDanZd (djbh, djlx, zzrq, factid, compid, shjg) values ");
        for (int k = d; k < d + kPerStatement; ++k)
            sql += QStringLiteral("%1('D%2', '%3', '%4', '03', '01', '1')")
                       .arg(k == d ? QString() : QStringLiteral(", "))
                       .arg(k)
                       .arg(k % 10 == 9 ? QStringLiteral("5") : QString::number(k % 4 + 1))
                       .arg(dayOf(k));
        biz.exec(sql);
    }
    for (int i = 0; i < kLines; i += kPerStatement) {
        QString sql = QStringLiteral(
            "insert into Dm_StockMove (djlx, djbh, itemid, side, mclass, compid, factid, whid, storeid, "
            "matid, bno, zzrq, qty, amt) values ");
        for (int k = i; k < i + kPerStatement; ++k) {
            const Pattern& p = kPatterns[k % 10];
            const int document = k / kLinesPerDocument;
            const double qty = p.sign * double(k % 7 + 1);
            sql += QStringLiteral(
                       "%1('%2', 'D%3', %4, '1', '%5', '01', '03', 'W%6', '', '%7', '', '%8', %9, %10)")
                       .arg(k == i ? QString() : QStringLiteral(", "), QLatin1String(p.djlx))
                       .arg(document)
                       .arg(k % kLinesPerDocument + 1)
                       .arg(QLatin1String(p.mclass))
                       .arg(k % kWarehouses + 1)
                       .arg(matid((k / kWarehouses) % kMaterials), dayOf(document))
                       .arg(qty)
                       .arg(qty * 2.5);
        }
        biz.exec(sql);
    }
    biz.commit();
}

size_t movementReport(Connection& biz) {
    torva::db::StoredProc proc(biz, QStringLiteral("rpt_Dm_MatJHC_TotalMx"));
    const auto text = [&](const char* name, int size, const QString& v) {
        proc.addParam(QString::fromLatin1(name), ParamType::Text, size, ParamDir::Input, v);
    };
    text("@factid", 2, QStringLiteral("03"));
    proc.addParam(QStringLiteral("@bdate"), ParamType::Date, 20, ParamDir::Input,
                  QStringLiteral("2026-11-01"));
    proc.addParam(QStringLiteral("@edate"), ParamType::Date, 20, ParamDir::Input,
                  QStringLiteral("2026-11-30"));
    text("@flag", 10, QStringLiteral("1"));
    text("@whid", 10, {});
    text("@matid", 50, {});
    text("@matname", 100, {});
    text("@compid", 2, QStringLiteral("01"));
    text("@deptid", 10, {});
    for (const char* name : {"@bClsID", "@mClsID", "@sClsID"})
        proc.addParam(QString::fromLatin1(name), ParamType::Integer, 4, ParamDir::Input, 0);
    text("@vendid", 10, {});
    proc.open();
    return proc.results().at(0).rows.size();
}

// The same figures per warehouse and material in one statement, the names joined to the groups.
constexpr auto kPlainSql = R"(select g.*, w.whname, x.mCnName, x.matSP, x.mUnitId from (
select m.whid, m.matid,
  sum(case when m.zzrq < :b or m.mclass = 'S' then m.qty else 0 end) as sqty,
  sum(case when m.zzrq < :b or m.mclass = 'S' then m.amt else 0 end) as samt,
  sum(case when m.zzrq >= :b and m.mclass = 'I' and m.djlx = 'JH' then m.qty else 0 end) as receipt,
  sum(case when m.zzrq >= :b and m.mclass = 'BR' then m.qty else 0 end) as transferin,
  sum(case when m.zzrq >= :b and m.mclass = 'I' and m.djlx <> 'JH' then m.qty else 0 end) as adjustup,
  sum(case when m.zzrq >= :b and m.mclass <> 'S' and m.qty >= 0 then m.qty else 0 end) as inqty,
  sum(case when m.zzrq >= :b and m.mclass <> 'S' and m.qty >= 0 then m.amt else 0 end) as inamt,
  sum(case when m.zzrq >= :b and m.mclass = 'O' and m.djlx = 'TZ' and k.djlx = '1' then -m.qty else 0 end) as issue,
  sum(case when m.zzrq >= :b and m.mclass = 'R' then -m.qty else 0 end) as ret,
  sum(case when m.zzrq >= :b and m.mclass = 'B' then -m.qty else 0 end) as scrap,
  sum(case when m.zzrq >= :b and m.mclass = 'BC' then -m.qty else 0 end) as transferout,
  sum(case when m.zzrq >= :b and m.mclass = 'O' and (m.djlx <> 'TZ' or k.djlx <> '1') then -m.qty else 0 end)
    as adjustdown,
  sum(case when m.zzrq >= :b and m.mclass <> 'S' and m.qty < 0 then -m.qty else 0 end) as outqty,
  sum(case when m.zzrq >= :b and m.mclass <> 'S' and m.qty < 0 then -m.amt else 0 end) as outamt,
  sum(m.qty) as eqty, sum(m.amt) as eamt
from Dm_StockMove m
left join Dm_TiaoZhenDanZd k on m.djlx = 'TZ' and k.djbh = m.djbh
where m.compid = '01' and m.factid = '03' and m.zzrq < :e
group by m.whid, m.matid) g
left join Dm_Material x on x.matid = g.matid
left join DM_WareHouseZd w on w.compid = '01' and w.whid = g.whid
order by g.whid, g.matid)";

size_t plainReport(Connection& biz) {
    return biz
        .select(QString::fromUtf8(kPlainSql),
                {{QStringLiteral("b"), QDateTime(QDate(2026, 11, 1), QTime(0, 0))},
                 {QStringLiteral("e"), QDateTime(QDate(2026, 12, 1), QTime(0, 0))}})
        .rows.size();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace torva::bench;
    BenchRun<> run;
    run.pgDatabase = "torva_bench_dm_reports";
    run.fill = fill;
    run.other = "Plain";
    run.settle = [](BenchDb& env) {
        if (env.engine == Engine::PostgreSQL) {
            env.biz->exec(QStringLiteral("analyze Dm_StockMove"));
            env.biz->exec(QStringLiteral("analyze Dm_TiaoZhenDanZd"));
        }
    };
    return benchMain(argc, argv, run,
                     {{"MovementReport",
                       "movements by warehouse and material",
                       [](BenchDb& env) { return movementReport(*env.biz); },
                       [](BenchDb& env) { return plainReport(*env.biz); },
                       {atMost(1.5)}}});
}
