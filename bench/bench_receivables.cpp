// The rebuild of a customer's receivable figures: AR_OrdInit2Cust on one opening row, which
// rebuilds all months of the customer (crm_CustomerA) and its receivable cust33, for a customer
// with 20 contracts, 50,000 sales-confirmed sheets, 5,000 audited receipts and 2,000 audited
// invoices over 36 months (and another customer's 20,000 sheets beside them), beside the raw
// engine rebuilding the same months with one statement (in one transaction with the delete of the
// old months before it and the receivable set after it), on SQLite and, when TORVA_TEST_PG names a
// server, on PostgreSQL. The databases are built by the real schema. A table of ours/raw ratios
// (median wall time) ends the output.
#include "bench/benchmain.h"
#include "framework/db/connection.h"
#include "framework/db/storedproc.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using torva::bench::insertRows;
using torva::bench::pgExec;
using torva::bench::sqliteExec;
using torva::db::Connection;
using torva::db::ParamDir;
using torva::db::ParamType;

// The data below takes contract k % 20 and month k % 36. Both remainders agree modulo 4, so each
// contract meets 9 of the 36 months, not all of them: O01 gets months 0, 4, 8 and so on.
constexpr int kContracts = 20;
constexpr int kMonths = 36;
constexpr int kSheets = 50000;
constexpr int kOtherSheets = 20000;
constexpr int kReceipts = 5000;
constexpr int kInvoices = 2000;

// Wraps round, so a row number can be passed straight in: 0 gives O01, 19 gives O20 and 20 gives
// O01 again.
QString contract(int c) {
    return QStringLiteral("O%1").arg(c % kContracts + 1, 2, 10, QLatin1Char('0'));
}
// Month m from 0 (202401) as yyyyMM.
QString month(int m) {
    // Month 35, the last used, gives 202612. The zero-padded text sorts in time order, which the
    // comparison of months in kRawMonths relies on.
    return QStringLiteral("%1%2").arg(2024 + m / 12).arg(m % 12 + 1, 2, 10, QLatin1Char('0'));
}

void fill(Connection& biz) {
    biz.begin();
    biz.exec(
        QStringLiteral("insert into crm_customer (custid, longname, shortname, useing, compid) values "
                       "('C01', '甲建设工程公司', '甲建设', '1', '01'), ('C02', '乙房地产公司', '乙房地产', "
                       "'1', '01')"));
    insertRows(
        biz, kContracts,
        QStringLiteral(
            "insert into SD_Ordh (ordid, compid, ordfactid, Custid, EngName, ordchk, closed) values "),
        [](int c) {
            return QStringLiteral("('%1', '01', '03', 'C01', '工程%2', 'Y', '0')").arg(contract(c)).arg(c);
        });
    // Each contract opens in the first month, so no later movement falls before its opening and
    // the raw statement's "not exists" drops nothing here.
    insertRows(
        biz, kContracts,
        QStringLiteral("insert into sd_ordAmt (ordid, yyyymm, custid, saleQty, saleamt, recamt, leftamt, "
                       "compid) values "),
        [](int c) {
            return QStringLiteral("('%1', '202401', 'C01', 100, 30000, 20000, 10000, '01')").arg(contract(c));
        });
    // One sheet in ten is an adjustment with price 0 and its amount in ph19; the others leave ph19
    // null, so their amount is quantity times price. Sheet 0 is 0.5 at 315, thus 157.50; sheet 9
    // is an AD of 5 with amount -9.
    const auto sheet = [](int k, const QString& custid, const QString& ordid) {
        const bool adjustment = k % 10 == 9;
        // Days stop at 28 so that the date exists in every month.
        const QString day =
            month(k % kMonths) + QStringLiteral("%1").arg(k % 28 + 1, 2, 10, QLatin1Char('0'));
        // The customer leads the sheet number, which keeps C01's and C02's sheets apart although
        // both count from 0.
        return QStringLiteral("('01', '03', '%1%2', '%3', '%4', '%5', '%6', 'Y', 'Y', %7, %8, %9)")
            .arg(custid, QString::number(k), adjustment ? QStringLiteral("AD") : QStringLiteral("SH"), day,
                 ordid, custid)
            .arg(double(k % 12 + 1) / 2)
            .arg(adjustment ? 0 : 315 + k % 3 * 25)
            .arg(adjustment ? QStringLiteral("-%1").arg(k % 50) : QStringLiteral("null"));
    };
    const QString sheetHead = QStringLiteral(
        "insert into pd_shiph (compid, factid, shipid, saletype, shipdate, ordid, custid, chk1, chk2, "
        "ph28, sumprice, ph19) values ");
    insertRows(biz, kSheets, sheetHead, [&](int k) { return sheet(k, QStringLiteral("C01"), contract(k)); });
    // These rows must not reach C01's figures: they make both rebuilds pick one customer out of a
    // shared table.
    insertRows(biz, kOtherSheets, sheetHead,
               [&](int k) { return sheet(k, QStringLiteral("C02"), QStringLiteral("P01")); });
    insertRows(
        biz, kReceipts,
        QStringLiteral(
            "insert into AR_Rec (BillNO, BillDate, Custid, OrdID, RecMoney, recType, isaudit) values "),
        [](int k) {
            // Receipts carry a full date-time, unlike the sheets' yyyyMMdd text, so the raw
            // statement needs an engine-specific expression for their month.
            const QString m = month(k % kMonths);
            return QStringLiteral("('SK%1', '%2-%3-%4 09:30:00', 'C01', '%5', %6, '现金', '1')")
                .arg(k)
                .arg(m.left(4), m.mid(4))
                .arg(k % 28 + 1, 2, 10, QLatin1Char('0'))
                .arg(contract(k))
                .arg(1000 + k % 17 * 100);
        });
    insertRows(
        biz, kInvoices,
        QStringLiteral("insert into AR_Inv (BillNO, Custid, OrdID, InvNO, InvMoney, ShipInvNO, ShipInvMoney, "
                       "yyyymm, isaudit) values "),
        [](int k) {
            // One invoice in four has a blank ShipInvNO, and its 500 is then left out of the
            // invoiced sum: invoice 0 counts 4000, invoice 1 counts 4250 + 500 = 4750.
            return QStringLiteral("('KP%1', 'C01', '%2', 'FP%1', %3, %4, 500, '%5', '1')")
                .arg(k)
                .arg(contract(k))
                .arg(4000 + k % 9 * 250)
                .arg(k % 4 == 0 ? QStringLiteral("''") : QStringLiteral("'YS%1'").arg(k))
                .arg(month(k % kMonths));
        });
    biz.commit();
}

// The arguments repeat the opening row that fill wrote for O01 (100, 30000, 20000). Keep the two
// in step: the raw statement reads its openings from sd_ordAmt, and checkSame expects equal
// results.
void rebuildOurs(Connection& biz) {
    torva::db::StoredProc proc(biz, QStringLiteral("AR_OrdInit2Cust"));
    proc.addParam(QStringLiteral("@ordid"), ParamType::Text, 12, ParamDir::Input, contract(0));
    proc.addParam(QStringLiteral("@yyyymm"), ParamType::Text, 6, ParamDir::Input, QStringLiteral("202401"));
    proc.addParam(QStringLiteral("@custid"), ParamType::Text, 12, ParamDir::Input, QStringLiteral("C01"));
    proc.addParam(QStringLiteral("@saleqty"), ParamType::Number, 0, ParamDir::Input, 100);
    proc.addParam(QStringLiteral("@saleamt"), ParamType::Number, 0, ParamDir::Input, 30000);
    proc.addParam(QStringLiteral("@recamt"), ParamType::Number, 0, ParamDir::Input, 20000);
    proc.addParam(QStringLiteral("@flag"), ParamType::Text, 3, ParamDir::Input, QStringLiteral("edt"));
    proc.execute();
}

// The raw rebuild; {S} the schema prefix, {M} the engine's month of a date-time.
constexpr const char* kRawDelete = "delete from {S}crm_CustomerA where custid = 'C01'";
// Four sources are brought to one shape (contract, month, quantity, sales, invoiced, received) and
// summed by month. It must be "union all", since a plain union would merge two sheets with equal
// figures. A row is dropped when its contract has an opening in a later month, so the latest
// opening replaces what came before, while movements of the opening month itself are added to it.
// leftamt is the month's own sales less receipts, not a running balance.
constexpr const char* kRawMonths =
    R"(insert into {S}crm_CustomerA (custid, yyyymm, SaleQty, SaleAmt, InvAmt, recamt, leftamt, compid)
select 'C01', m.yyyymm, round(sum(m.q), 2), round(sum(m.s), 2), round(sum(m.i), 2), round(sum(m.r), 2),
  round(sum(m.s) - sum(m.r), 2), '01'
from (
  select ordid, yyyymm, saleQty as q, saleamt as s, 0 as i, recamt as r from {S}sd_ordAmt where custid = 'C01'
  union all
  select ordid, substr(shipdate, 1, 6), coalesce(ph28, 0),
    coalesce(ph19, round(coalesce(ph28, 0) * coalesce(sumprice, 0), 2)), 0, 0
  from {S}pd_shiph where custid = 'C01' and chk2 = 'Y' and saletype in ('SH', 'AD')
  union all
  select OrdID, {M}, 0, 0, 0, coalesce(RecMoney, 0) from {S}AR_Rec where Custid = 'C01' and isaudit = '1'
  union all
  select OrdID, yyyymm, 0, 0,
    case when coalesce(InvNO, '') <> '' then coalesce(InvMoney, 0) else 0 end
    + case when coalesce(ShipInvNO, '') <> '' then coalesce(ShipInvMoney, 0) else 0 end, 0
  from {S}AR_Inv where Custid = 'C01' and isaudit = '1'
) m
where not exists (select 1 from {S}sd_ordAmt o where o.ordid = m.ordid and o.yyyymm > m.yyyymm)
group by m.yyyymm)";
// Adds up the leftamt of the months, so it has to run after they are inserted.
constexpr const char* kRawReceivable =
    "update {S}crm_customer set cust33 = (select sum(leftamt) from {S}crm_CustomerA where custid = 'C01') "
    "where custid = 'C01'";

// Each search starts again from the front of the text, so a replacement must not contain its own
// mark, or the loop would never end.
std::string format(const char* text, const std::string& schema, const std::string& monthOf) {
    std::string s = text;
    for (std::string::size_type at; (at = s.find("{S}")) != std::string::npos;) s.replace(at, 3, schema);
    for (std::string::size_type at; (at = s.find("{M}")) != std::string::npos;) s.replace(at, 3, monthOf);
    return s;
}

// The months both sides wrote, as one text, so a run can check the two agree.
QString monthsText(Connection& biz) {
    // Every value, the month included, goes through a double to two decimals, so differing column
    // types or trailing zeros cannot make equal figures look different. A null reads as 0.00. The
    // fixed month order makes the texts comparable.
    QStringList out;
    for (const auto& r :
         biz.select(
                QStringLiteral("select yyyymm, SaleQty, SaleAmt, InvAmt, recamt, leftamt from crm_CustomerA "
                               "where custid = 'C01' order by yyyymm"))
             .rows) {
        QStringList cells;
        for (const QVariant& v : r) cells << QString::number(v.toDouble(), 'f', 2);
        out << cells.join(QLatin1Char(','));
    }
    out << QString::number(
        biz.scalar(QStringLiteral("select cust33 from crm_customer where custid = 'C01'")).toDouble(), 'f',
        2);
    return out.join(QLatin1Char(';'));
}

using Env = torva::bench::BenchDb;

// Ours runs first and its result is kept as text, because the raw rebuild then replaces the same
// rows. A difference throws, since times of two unequal results would mean nothing.
void checkSame(Env& env, const std::function<void()>& raw) {
    rebuildOurs(*env.biz);
    const QString ours = monthsText(*env.biz);
    raw();
    if (monthsText(*env.biz) != ours)
        throw std::runtime_error("the raw rebuild and ours differ");
}

void rawSqlite(Env& env) {
    const std::string month = "strftime('%Y%m', BillDate)";
    // Takes the write lock at the start instead of at the first delete. The commit at the end is
    // what lets the other connection read the new months.
    sqliteExec(env.sqliteRaw, "begin immediate");
    sqliteExec(env.sqliteRaw, format(kRawDelete, "", month));
    sqliteExec(env.sqliteRaw, format(kRawMonths, "", month));
    sqliteExec(env.sqliteRaw, format(kRawReceivable, "", month));
    sqliteExec(env.sqliteRaw, "commit");
}

void rawPg(Env& env) {
    // The raw connection names the schema in each table, where the SQLite statements use bare
    // names.
    const std::string schema = "bench_biz.", month = "to_char(BillDate, 'YYYYMM')";
    pgExec(env.pgRaw, "begin");
    pgExec(env.pgRaw, format(kRawDelete, schema, month));
    pgExec(env.pgRaw, format(kRawMonths, schema, month));
    pgExec(env.pgRaw, format(kRawReceivable, schema, month));
    pgExec(env.pgRaw, "commit");
}

}  // namespace

int main(int argc, char** argv) {
    using namespace torva::bench;
    BenchRun<> run;
    run.pgDatabase = "torva_bench_receivables";
    run.fill = fill;
    run.decimals = 2;
    run.settle = [](Env& env) {
        // Gives the planner statistics on the freshly loaded tables before it has to plan either
        // rebuild.
        if (env.engine == Engine::PostgreSQL)
            env.biz->exec(QStringLiteral("analyze"));
        checkSame(env, [&env] { (env.engine == Engine::SQLite ? rawSqlite : rawPg)(env); });
    };
    return benchMain(argc, argv, run,
                     {{"Rebuild",
                       "customer rebuild, 36 months",
                       [](Env& env) { rebuildOurs(*env.biz); },
                       perEngine(rawSqlite, rawPg),
                       {atMost(1.5)},
                       20}});
}
