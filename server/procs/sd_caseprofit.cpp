// Procedures of the case evaluation: the profit estimate of a case (PSd_GetOrderInfo), the
// acceptance of a submitted case with the contract made from it (PSd_AcceptOrder) and the
// rejection written into the evaluation history (PSd_SavePredictionHistory).
#include "framework/db/storedproc.h"
#include "server/procs/procs.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <map>

namespace torva::server::procs {

namespace {

using db::ParamDir;
using db::Params;
using db::ParamType;
using db::ProcContext;
using db::RefusedError;

// Decodes the statement text as UTF-8, so the constants below can be handed to the connection as
// QString.
QString sql(const char* text) {
    return QString::fromUtf8(text);
}

// Rounds to 2 decimals, halves away from zero. The 1e-7 nudge, taken in the direction of the sign,
// lifts halves that binary storage leaves just short: 1.005 * 100 is held as 100.49999999999999
// and would round to 1.00, with the nudge it gives 1.01.
double r2(double value) {
    return std::round(value * 100 + (value >= 0 ? 1e-7 : -1e-7)) / 100;
}

// Division that yields 0 for a zero divisor, for averages and percentages where no quantity,
// payment or amount simply means 0.
double ratio(double a, double b) {
    return b == 0 ? 0 : a / b;
}

// Sets EvFlag to itself: nothing changes, but the update takes the row's write lock for the
// surrounding transaction, and its row count tells whether the case exists.
constexpr auto kLockCase = R"(update Sd_Order_Prediction set EvFlag = EvFlag where ordid = :ordid)";
// getOrderInfo reads these columns by position, cs[0] compid to cs[8] IntroFee, so inserting or
// reordering columns here shifts its indexes.
constexpr auto kCase = R"(select compid, ordfactid, Custid, custName, SendAddr, workpart, orddate, ordqty,
  coalesce(IntroFee, 0), EvFlag from Sd_Order_Prediction where ordid = :ordid)";
constexpr auto kGoods = R"(select yymm, tqd, coalesce(qty, 0), coalesce(amt, 0) from Sd_Order_GoodsMx
where OrderID = :ordid order by yymm, tqd)";
constexpr auto kPays = R"(select yymm, pyymm, coalesce(pDate, 0), coalesce(pamt, 0) from Sd_Order_PayMx
where OrderID = :ordid order by pyymm)";
// Takes the newest row not later than the month. The yyyyMM texts sort like dates: with rows for
// 202401 and 202404, month 202403 gets 202401.
constexpr auto kParmC = R"(select coalesce(msxc, 0), coalesce(jbcyn, 0), coalesce(mfhy, 0) from Sd_Order_ParmC
where factid = :factid and yymm <= :yymm order by yymm desc limit 1)";
// The prices in force on the case date; idno decides between several rows of the same day.
constexpr auto kBorrow = R"(select coalesce(beng, 0), coalesce(car, 0) from SD_BorrowCar
where factid = :factid and bdate <= :orddate order by bdate desc, idno desc limit 1)";
constexpr auto kRate = R"(select coalesce(idvalue, 0) from SD_Rate
where bdate <= :orddate order by bdate desc, idno desc limit 1)";
constexpr auto kFixFees = R"(select coalesce(sum(idvalue), 0) from SD_FixFees)";
// These two quantities are inputs of the estimate. kSetProfit writes the costs ygwjbfy and ygwjcfy
// but leaves ygwjbfl and ygwjcfl alone, so a rerun works from the same quantities.
constexpr auto kProfitRow = R"(select coalesce(ygwjbfl, 0), coalesce(ygwjcfl, 0) from Sd_OrderProfit
where ordid = :ordid)";
constexpr auto kAddProfitRow = R"(insert into Sd_OrderProfit (ordid, compid) values (:ordid, :compid))";
// Column 0 is the mix with slag powder and column 1 the one without; getOrderInfo picks them by
// that position.
constexpr auto kMixes = R"(select hkfpb, wkfpb from SD_Wkfpb where tbh = :tbh)";
constexpr auto kMixLines = R"(select matid, matname, coalesce(qty, 0) from QS_BOMb
where factid = :factid and formulaid = :formulaid order by matid)";
constexpr auto kBuyPrice = R"(select coalesce(matPrice, 0) + coalesce(tranPrice, 0) from MM_BuyApply
where factid = :factid and matid = :matid and chk = 1 order by Buydate desc, Buyid desc limit 1)";
// Counts confirmed contracts only. acceptOrder creates its contract with ordchk 'N', so that one
// stays out of these figures until ordchk becomes 'Y'.
constexpr auto kAllContracts =
    R"(select count(*), coalesce(sum(ordqty), 0), coalesce(sum(ordamt), 0) from SD_Ordh
where Custid = :custid and ordchk = 'Y')";
// A null closed flag counts as open here.
constexpr auto kOpenContracts =
    R"(select count(*), coalesce(sum(ordqty), 0), coalesce(sum(ordamt), 0) from SD_Ordh
where Custid = :custid and ordchk = 'Y' and coalesce(closed, '0') <> '1')";
constexpr auto kDropCostMx = R"(delete from Sd_Order_CostMx where ordid = :ordid)";
constexpr auto kDropMatPrice = R"(delete from Sd_Order_MatPrice where ordid = :ordid)";
constexpr auto kDropCostSum = R"(delete from Sd_Order_CostSum where ordid = :ordid)";
// One row per material of a mix; sfhkf is '1' for the mix with slag powder and '0' for the one
// without.
constexpr auto kAddCostSum =
    R"(insert into Sd_Order_CostSum (ordid, sfhkf, tqd, formulaid, matid, matname, qty, price, amt)
values (:ordid, :sfhkf, :tqd, :formulaid, :matid, :matname, :qty, :price, :amt))";
constexpr auto kAddMatPrice =
    R"(insert into Sd_Order_MatPrice (ordid, matid, price) values (:ordid, :matid, :price))";
constexpr auto kAddCostMx =
    R"(insert into Sd_Order_CostMx (ordid, stgid, uniprice, qty, hamt, wamt, gdfy, bdfy, qtybl, hkflr, wkflr,
  thkflr, twkflr)
values (:ordid, :stgid, :uniprice, :qty, :hamt, :wamt, :gdfy, :bdfy, :qtybl, :hkflr, :wkflr, :thkflr, :twkflr))";
// A plain update, so the row must exist beforehand; getOrderInfo inserts it when it is missing.
constexpr auto kSetProfit = R"(update Sd_OrderProfit set ybbl = :ybbl, dcjl = :dcjl, ygyj = :ygyj,
  qtbdfy = :qtbdfy, ywjj = :ywjj, phfy = :phfy, longname = :longname, custid = :custid, shdz = :shdz,
  sgbw = :sgbw, ghqja = :ghqja, ghqjb = :ghqjb, ordqty = :ordqty, mfhy = :mfhy, msxc = :msxc,
  jbcyn = :jbcyn, jbcyy = :jbcyy, bcyy = :bcyy, ljyy = :ljyy, ljyycb = :ljyycb, mfyhcb = :mfyhcb,
  ygwjbfy = :ygwjbfy, ygwjcfy = :ygwjcfy, bdfy = :bdfy, zdysk = :zdysk, xybl = :xybl,
  pjzzts = :pjzzts, zl = :zl, cklxzc = :cklxzc, hzzgs = :hzzgs, hzzfl = :hzzfl, hzzje = :hzzje,
  hzggs = :hzggs, hzgfl = :hzgfl, hzgje = :hzgje, thkflr = :thkflr, mfhl = :mfhl, twkflr = :twkflr,
  wkfhl = :wkfhl, updid = :updid, updtime = :updtime
where ordid = :ordid)";

// Turns 202403 into 2024-03-01. Text that is no yyyyMM month gives an invalid date, which the
// callers test before using it.
QDate monthOf(const QString& yymm) {
    return QDate::fromString(yymm.trimmed() + QStringLiteral("01"), QStringLiteral("yyyyMMdd"));
}

// The inverse of monthOf; its result must match the trimmed month texts that serve as keys of the
// delivered and paid maps.
QString monthText(const QDate& d) {
    return d.toString(QStringLiteral("yyyyMM"));
}

// Each of the three procedures starts here. The trimmed number is locked before anything is read,
// so two calls for one case cannot both act on the same old state within their transactions, and
// an unknown number is refused.
QString caseNumber(ProcContext& c, const QString& name) {
    const QString ordid = c.text(name).trimmed();
    if (c.db().exec(sql(kLockCase), {{QStringLiteral("ordid"), ordid}}) == 0)
        throw RefusedError(QStringLiteral("案件编号%1不存在！").arg(ordid));
    return ordid;
}

// PSd_GetOrderInfo: rewrites the estimate of case @ordid from its deliveries (Q, A), payments,
// the plant's fuel defaults, borrowed-car prices, the financing rate, the fixed fees and the
// mixes of its grades; every stored figure to 2 decimals and later steps computed from the
// stored (rounded) figures, so the screen's figures add up as shown. The fuel defaults are those
// of the first delivery month; a zero truck load or km per litre counts no mixer fuel.
void getOrderInfo(ProcContext& c) {
    const QString ordid = caseNumber(c, QStringLiteral("@ordid"));
    const Params key{{QStringLiteral("ordid"), ordid}};
    db::Connection& db = c.db();
    // front() has a row to return because caseNumber has just updated this case.
    const db::Row cs = db.select(sql(kCase), key).rows.front();
    const QString factid = cs[1].toString().trimmed();
    const QString orddate = cs[6].toString().trimmed();

    struct Grade {
        double qty = 0, amt = 0;
    };
    // Both maps are sorted by key, which gives the grades a fixed order and makes the first and
    // last key of delivered the earliest and latest sales month.
    std::map<QString, Grade> grades;
    std::map<QString, double> delivered;  // sales month -> amount
    double q = 0, a = 0;
    for (const db::Row& r : db.select(sql(kGoods), key).rows) {
        const double qty = r[2].toDouble(), amt = r[3].toDouble();
        // Keys are trimmed, so grade texts that differ only in surrounding blanks are added
        // together.
        Grade& g = grades[r[1].toString().trimmed()];
        g.qty += qty;
        g.amt += amt;
        delivered[r[0].toString().trimmed()] += amt;
        q += qty;
        a += amt;
    }
    // Without delivery rows both months fall back to the month of the case date. That only serves
    // the parameter lookup below, since a case without quantity is refused right after it.
    const QString firstMonth = delivered.empty() ? orddate.left(6) : delivered.begin()->first;
    const QString lastMonth = delivered.empty() ? orddate.left(6) : delivered.rbegin()->first;

    const db::ResultSet parmC =
        db.select(sql(kParmC), {{QStringLiteral("factid"), factid}, {QStringLiteral("yymm"), firstMonth}});
    // The fuel defaults are mandatory, whereas a missing borrowed-car price or financing rate
    // below counts as 0.
    if (parmC.rows.empty())
        throw RefusedError(QStringLiteral("未设置本厂盈利评估默认参数！"));
    // The later divisions by q rely on this check. It tests the rounded total, so a quantity such
    // as 0.004 is refused as well.
    if (r2(q) == 0)
        throw RefusedError(QStringLiteral("此案件没有预估出货明细！"));
    const double msxc = parmC.rows.front()[0].toDouble();
    const double jbcyn = parmC.rows.front()[1].toDouble();
    const double mfhy = parmC.rows.front()[2].toDouble();
    const db::ResultSet borrow =
        db.select(sql(kBorrow), {{QStringLiteral("factid"), factid}, {QStringLiteral("orddate"), orddate}});
    const double beng = borrow.rows.empty() ? 0 : borrow.rows.front()[0].toDouble();
    const double car = borrow.rows.empty() ? 0 : borrow.rows.front()[1].toDouble();
    const db::ResultSet rateRow = db.select(sql(kRate), {{QStringLiteral("orddate"), orddate}});
    const double rate = rateRow.rows.empty() ? 0 : rateRow.rows.front()[0].toDouble();
    const double fixed = r2(db.scalar(sql(kFixFees)).toDouble());

    // A first run creates the row and reads it again, so the borrowed quantities come from the
    // table in both cases, and the closing update finds its row.
    db::ResultSet profit = db.select(sql(kProfitRow), key);
    if (profit.rows.empty()) {
        db.exec(sql(kAddProfitRow), {{QStringLiteral("ordid"), ordid}, {QStringLiteral("compid"), cs[0]}});
        profit = db.select(sql(kProfitRow), key);
    }
    const double borrowedPump = profit.rows.front()[0].toDouble();
    const double borrowedCar = profit.rows.front()[1].toDouble();

    const double ybbl = c.number(QStringLiteral("@ybbl")), dcjl = c.number(QStringLiteral("@dcjl"));
    const double ywjj = c.number(QStringLiteral("@ywjj")), ygyj = c.number(QStringLiteral("@ygyj"));
    const double qtbdfy = c.number(QStringLiteral("@qtbdfy"));

    // Fuel and variable costs.
    const double trips = jbcyn > 0 ? std::ceil(q / jbcyn - 1e-9) : 0;
    // Trips are whole, each driven out and back. With q 100 and jbcyn 8, 12.5 becomes 13 trips; at
    // dcjl 20 and msxc 2 that is 13 * 2 * 20 / 2 = 260. The 1e-9 taken off before ceil keeps
    // floating-point noise on an exact quotient from adding a trip.
    const double jbcyy = r2(msxc > 0 ? trips * 2 * dcjl / msxc : 0);
    // ybbl is a percentage of the quantity: q 100, ybbl 30 and mfhy 1.5 give 100 * 30 / 100 * 1.5
    // = 45.
    const double bcyy = r2(q * ybbl / 100 * mfhy);
    const double ljyy = r2(jbcyy + bcyy);
    const double ljyycb = r2(ljyy * ygyj);
    // Fuel cost per unit of quantity: 305 of fuel at ygyj 7 costs 2135, spread over q 100 that is
    // 21.35.
    const double mfyhcb = r2(ljyycb / q);
    const double phfy = r2(cs[8].toDouble());
    // The cost of the borrowed pump, and of the borrowed car in the next line, is spread over the
    // whole quantity so that it can join the other per-unit costs.
    const double ygwjbfy = r2(borrowedPump * beng / q);
    const double ygwjcfy = r2(borrowedCar * car / q);
    // The terms in the brackets are all per unit; multiplying by q gives the total for the case.
    const double bdfy = r2((mfyhcb + ywjj + phfy + qtbdfy + ygwjbfy + ygwjcfy) * q);
    // Derived back from the stored total, not from the bracket above, so each grade is charged the
    // share that the saved total shows.
    const double bdfyPerM3 = r2(bdfy / q);

    // Mix costs per grade from the plant's newest approved purchase price of each material.
    db.exec(sql(kDropCostMx), key);
    // All three detail tables are emptied for this case before the grade loop fills them, so a
    // rerun replaces the rows instead of adding a second set.
    db.exec(sql(kDropMatPrice), key);
    db.exec(sql(kDropCostSum), key);
    // Materials already priced in this run. A material used by several mixes or grades is looked
    // up once and gets a single row in Sd_Order_MatPrice.
    std::map<QString, double> prices;
    const auto priceOf = [&](const QString& matid) {
        if (const auto it = prices.find(matid); it != prices.end())
            return it->second;
        const db::ResultSet p =
            db.select(sql(kBuyPrice), {{QStringLiteral("factid"), factid}, {QStringLiteral("matid"), matid}});
        // A material without an approved purchase is priced 0 and still recorded, so it appears in
        // the details but adds nothing to the cost.
        const double price = r2(p.rows.empty() ? 0 : p.rows.front()[0].toDouble());
        prices[matid] = price;
        db.exec(sql(kAddMatPrice), {{QStringLiteral("ordid"), ordid},
                                    {QStringLiteral("matid"), matid},
                                    {QStringLiteral("price"), price}});
        return price;
    };
    // Totals over the grades, with and without slag powder, summed from the rounded line results.
    double thkflr = 0, twkflr = 0;
    for (const auto& [tqd, g] : grades) {
        double cost[2] = {0, 0};  // [0] without, [1] with slag powder
        const db::ResultSet mixes = db.select(sql(kMixes), {{QStringLiteral("tbh"), tqd}});
        // Runs the mix with slag powder first, then the one without, using the first SD_Wkfpb row
        // of the grade. A grade without a row skips the loop, keeps both costs at 0 and still gets
        // its line in Sd_Order_CostMx.
        for (int with = 1; with >= 0 && !mixes.rows.empty(); --with) {
            const QString formula = mixes.rows.front()[with == 1 ? 0 : 1].toString().trimmed();
            // A grade may have only one of the two mixes; the cost of the other stays 0.
            if (formula.isEmpty())
                continue;
            for (const db::Row& m : db.select(sql(kMixLines), {{QStringLiteral("factid"), factid},
                                                               {QStringLiteral("formulaid"), formula}})
                                        .rows) {
                const QString matid = m[0].toString().trimmed();
                const double qty = r2(m[2].toDouble());
                const double price = priceOf(matid);
                // The price applies to 1000 units of the mix quantity: 350 at 420 gives 147.00.
                // Each line is rounded before it is added, so the saved lines sum to the grade's
                // cost.
                const double amt = r2(qty * price / 1000);
                cost[with] += amt;
                db.exec(sql(kAddCostSum),
                        {{QStringLiteral("ordid"), ordid},
                         {QStringLiteral("sfhkf"), with == 1 ? QStringLiteral("1") : QStringLiteral("0")},
                         {QStringLiteral("tqd"), tqd},
                         {QStringLiteral("formulaid"), formula},
                         {QStringLiteral("matid"), matid},
                         {QStringLiteral("matname"), m[1]},
                         {QStringLiteral("qty"), qty},
                         {QStringLiteral("price"), price},
                         {QStringLiteral("amt"), amt}});
            }
        }
        const double qty = r2(g.qty);
        // Average price over all deliveries of the grade, weighted by quantity; a grade whose
        // quantities cancel to 0 gets price 0.
        const double uniprice = r2(ratio(g.amt, g.qty));
        const double hamt = r2(cost[1]), wamt = r2(cost[0]);
        // What one unit leaves after material, fixed and variable cost: 400 - 230 - 40 - 30.25 =
        // 99.75. The next line does the same for the mix without slag powder.
        const double hkflr = r2(uniprice - hamt - fixed - bdfyPerM3);
        const double wkflr = r2(uniprice - wamt - fixed - bdfyPerM3);
        // Computed from the rounded margin and quantity, so it equals the product of the two
        // figures saved in the same row.
        const double lineH = r2(hkflr * qty), lineW = r2(wkflr * qty);
        thkflr += lineH;
        twkflr += lineW;
        // qtybl is the grade's share of the whole quantity in percent: 25 of 100 gives 25.
        db.exec(sql(kAddCostMx), {{QStringLiteral("ordid"), ordid},
                                  {QStringLiteral("stgid"), tqd},
                                  {QStringLiteral("uniprice"), uniprice},
                                  {QStringLiteral("qty"), qty},
                                  {QStringLiteral("hamt"), hamt},
                                  {QStringLiteral("wamt"), wamt},
                                  {QStringLiteral("gdfy"), fixed},
                                  {QStringLiteral("bdfy"), bdfyPerM3},
                                  {QStringLiteral("qtybl"), r2(qty / q * 100)},
                                  {QStringLiteral("hkflr"), hkflr},
                                  {QStringLiteral("wkflr"), wkflr},
                                  {QStringLiteral("thkflr"), lineH},
                                  {QStringLiteral("twkflr"), lineW}});
    }

    // Credit: the receivable after each month, from the first delivery to the last payment.
    std::map<QString, double> paid;  // pay month -> amount
    // Numerator and denominator of the average payment days; both grow only for rows whose sales
    // and pay months are valid, so they cover the same payments.
    double paidSum = 0, weightedDays = 0;
    // Starts at the last delivery month, so the credit period covers every delivery even when
    // payments end earlier or there are none.
    QString lastPay = lastMonth;
    for (const db::Row& r : db.select(sql(kPays), key).rows) {
        const QString yymm = r[0].toString().trimmed(), pyymm = r[1].toString().trimmed();
        const double pamt = r[3].toDouble();
        // Booked before the month check below: a payment with an unreadable sales month still
        // lowers the receivable, though it has no part in the average days.
        paid[pyymm] += pamt;
        lastPay = std::max(lastPay, pyymm);
        const QDate sales = monthOf(yymm), pay = monthOf(pyymm);
        if (!sales.isValid() || !pay.isValid())
            continue;
        // Fits the pay day into its month: 0 becomes 1, and 31 becomes 29 in February 2024.
        const int day = std::clamp(r[2].toInt(), 1, pay.daysInMonth());
        const QDate salesEnd(sales.year(), sales.month(), sales.daysInMonth());
        // Days run from the end of the sales month to the pay day. Sales of 202401 paid on day 15
        // of 202403 take 44 days, so 1000 adds 44000; a payment before that month end counts
        // negative days.
        weightedDays += pamt * double(salesEnd.daysTo(QDate(pay.year(), pay.month(), day)));
        paidSum += pamt;
    }
    double balance = 0, largest = 0, interest = 0;
    bool any = false;
    const QDate from = monthOf(firstMonth), to = monthOf(lastPay);
    // Walks every calendar month, including those without movement, because an open balance costs
    // interest there too. An invalid first or last month skips the loop and leaves the figures at
    // 0.
    for (QDate m = from; m.isValid() && to.isValid() && m <= to; m = m.addMonths(1)) {
        const QString text = monthText(m);
        // count is asked first because operator[] would insert an empty entry for each month
        // without movement.
        balance += (delivered.count(text) ? delivered[text] : 0) - (paid.count(text) ? paid[text] : 0);
        // The first month seeds the maximum, so a balance that stays below 0 reports its highest
        // value and not 0.
        largest = any ? std::max(largest, balance) : balance;
        any = true;
        // Dividing by 1200 turns a yearly percentage into a monthly fraction: 100000 at rate 6
        // adds 500. A negative balance earns nothing, and rounding waits until the sum is stored.
        interest += std::max(balance, 0.0) * rate / 1200;
    }
    const double zdysk = r2(largest);
    // Average days weighted by amount, 0 when no payment could be dated.
    const double pjzzts = r2(ratio(weightedDays, paidSum));

    // The customer's contracts, open and all.
    const QString custid = cs[2].toString().trimmed();
    // Both contract queries are aggregates without grouping and return one row even for a customer
    // without contracts, so front() is valid.
    const db::Row open = db.select(sql(kOpenContracts), {{QStringLiteral("custid"), custid}}).rows.front();
    const db::Row all = db.select(sql(kAllContracts), {{QStringLiteral("custid"), custid}}).rows.front();

    // Stores the inputs next to the results. xybl is the largest receivable in percent of the case
    // amount, 60000 of 240000 giving 25; zl expresses the average days in months of 30; mfhl and
    // wkfhl are the totals per unit of quantity.
    db.exec(sql(kSetProfit), {{QStringLiteral("ordid"), ordid},
                              {QStringLiteral("ybbl"), r2(ybbl)},
                              {QStringLiteral("dcjl"), r2(dcjl)},
                              {QStringLiteral("ygyj"), r2(ygyj)},
                              {QStringLiteral("qtbdfy"), r2(qtbdfy)},
                              {QStringLiteral("ywjj"), r2(ywjj)},
                              {QStringLiteral("phfy"), phfy},
                              {QStringLiteral("longname"), cs[3]},
                              {QStringLiteral("custid"), custid},
                              {QStringLiteral("shdz"), cs[4]},
                              {QStringLiteral("sgbw"), cs[5]},
                              {QStringLiteral("ghqja"), firstMonth},
                              {QStringLiteral("ghqjb"), lastMonth},
                              {QStringLiteral("ordqty"), cs[7]},
                              {QStringLiteral("mfhy"), r2(mfhy)},
                              {QStringLiteral("msxc"), r2(msxc)},
                              {QStringLiteral("jbcyn"), r2(jbcyn)},
                              {QStringLiteral("jbcyy"), jbcyy},
                              {QStringLiteral("bcyy"), bcyy},
                              {QStringLiteral("ljyy"), ljyy},
                              {QStringLiteral("ljyycb"), ljyycb},
                              {QStringLiteral("mfyhcb"), mfyhcb},
                              {QStringLiteral("ygwjbfy"), ygwjbfy},
                              {QStringLiteral("ygwjcfy"), ygwjcfy},
                              {QStringLiteral("bdfy"), bdfy},
                              {QStringLiteral("zdysk"), zdysk},
                              {QStringLiteral("xybl"), r2(ratio(zdysk, a) * 100)},
                              {QStringLiteral("pjzzts"), pjzzts},
                              {QStringLiteral("zl"), r2(pjzzts / 30)},
                              {QStringLiteral("cklxzc"), r2(interest)},
                              {QStringLiteral("hzzgs"), open[0].toInt()},
                              {QStringLiteral("hzzfl"), r2(open[1].toDouble())},
                              {QStringLiteral("hzzje"), r2(open[2].toDouble())},
                              {QStringLiteral("hzggs"), all[0].toInt()},
                              {QStringLiteral("hzgfl"), r2(all[1].toDouble())},
                              {QStringLiteral("hzgje"), r2(all[2].toDouble())},
                              {QStringLiteral("thkflr"), r2(thkflr)},
                              {QStringLiteral("mfhl"), r2(thkflr / q)},
                              {QStringLiteral("twkflr"), r2(twkflr)},
                              {QStringLiteral("wkfhl"), r2(twkflr / q)},
                              {QStringLiteral("updid"), c.session(QStringLiteral("userid"))},
                              {QStringLiteral("updtime"), QDateTime::currentDateTime()}});
}

// pUseVal selects which of the nine value columns holds the setting; any other number yields null.
// The row of the given company and plant wins, otherwise the first by compid and factid applies.
constexpr auto kTransferParm =
    R"(select case pUseVal when 1 then pValue1 when 2 then pValue2 when 3 then pValue3 when 4 then pValue4
 when 5 then pValue5 when 6 then pValue6 when 7 then pValue7 when 8 then pValue8 when 9 then pValue9 end
from VDv_parm where PEnName = 'SC_TRAN_ORDER'
order by case when compid = :compid and factid = :factid then 0 else 1 end, compid, factid limit 1)";
// The procedures here test for '1', submitted, and write '2' for accepted or '0' for returned.
constexpr auto kSetFlag = R"(update Sd_Order_Prediction set EvFlag = :flag where ordid = :ordid)";
constexpr auto kContractExists = R"(select count(*) from SD_Ordh where ordid = :ordid)";
// The header columns a contract shares with a case.
constexpr auto kCopyHeader =
    R"(insert into SD_Ordh (ordid, compid, updid, updtime, Custid, custName, EngName, ordfactid, ordtype, SendAddr,
  LinkMan, LinkTel, ordh42, workpart, empid, orddate, ordtxdate, ordh38, relastdate, reFlag, ourordid, maxqty,
  ordqty, ordamt, Introducer, IntroFee, ordh45, placetype, ordh39, paydate, payment, payType, payPercent, status,
  taxtype, taxratio, sured, ordchk, closed, EvFlag)
select ordid, compid, :userid, :now, Custid, custName, EngName, ordfactid, ordtype, SendAddr, LinkMan, LinkTel,
  ordh42, workpart, empid, orddate, ordtxdate, ordh38, relastdate, reFlag, ourordid, maxqty, ordqty, ordamt,
  Introducer, IntroFee, ordh45, placetype, ordh39, paydate, payment, payType, payPercent, status, taxtype,
  taxratio, sured, 'N', '0', '2'
from Sd_Order_Prediction where ordid = :ordid)";
constexpr auto kGradeTotals =
    R"(select tqd, sum(coalesce(qty, 0)), sum(coalesce(amt, 0)) from Sd_Order_GoodsMx
where OrderID = :ordid group by tqd order by tqd)";
// min over no rows still returns a row, holding null, which acceptOrder reads as an empty product
// number and refuses.
constexpr auto kProductOf = R"(select min(stgid) from sd_Price where strength = :strength)";
constexpr auto kAddLine = R"(insert into SD_ordb (ordid, stgid, strength, uniprice, qty)
values (:ordid, :stgid, :strength, :uniprice, :qty))";

// Call it after caseNumber: with the row locked, a second call waits for the first and then reads
// the flag that one has written.
QString flagOf(ProcContext& c, const QString& ordid) {
    return c.db()
        .scalar(sql("select EvFlag from Sd_Order_Prediction where ordid = :ordid"),
                {{QStringLiteral("ordid"), ordid}})
        .toString()
        .trimmed();
}

// PSd_AcceptOrder: a submitted case becomes accepted; with SC_TRAN_ORDER '1' a contract under the
// case's number is made from its header (unconfirmed) with one line per delivery grade, the
// grade's lowest product of the price list, its quantity and average price. Any refusal writes
// nothing.
void acceptOrder(ProcContext& c) {
    const QString ordid = caseNumber(c, QStringLiteral("@OrderID"));
    const Params key{{QStringLiteral("ordid"), ordid}};
    if (flagOf(c, ordid) != QLatin1String("1"))
        throw RefusedError(QStringLiteral("此案件不是送审状态，不能承接！"));
    // The flag is written before the contract checks below, so a refusal there leaves the case
    // unaccepted only if the RefusedError rolls the transaction back.
    c.db().exec(sql(kSetFlag),
                {{QStringLiteral("ordid"), ordid}, {QStringLiteral("flag"), QStringLiteral("2")}});
    const QString transfer =
        c.db()
            .scalar(sql(kTransferParm), {{QStringLiteral("compid"), c.session(QStringLiteral("compid"))},
                                         {QStringLiteral("factid"), c.session(QStringLiteral("factid"))}})
            .toString()
            .trimmed();
    // With any other setting, including none, acceptance ends here and no contract is made.
    if (transfer != QLatin1String("1"))
        return;
    // The case number is used unchanged as the contract number, so the contract's shorter limit is
    // checked here although the parameter admits 20.
    if (ordid.size() > 12)
        throw RefusedError(QStringLiteral("合同编号不能超过12位！"));
    if (c.db().scalar(sql(kContractExists), key).toInt() > 0)
        throw RefusedError(QStringLiteral("合同编号%1已经存在，不能承接！").arg(ordid));
    struct Line {
        QString stgid, strength;
        double qty, uniprice;
    };
    // Every grade is matched to a product before anything is inserted, so a missing product is
    // found before the contract header is written.
    std::vector<Line> lines;
    for (const db::Row& r : c.db().select(sql(kGradeTotals), key).rows) {
        const QString tqd = r[0].toString().trimmed();
        const QString stgid =
            c.db().scalar(sql(kProductOf), {{QStringLiteral("strength"), tqd}}).toString().trimmed();
        if (stgid.isEmpty())
            throw RefusedError(QStringLiteral("报价单中没有强度%1的商品，不能承接！").arg(tqd));
        const double qty = r[1].toDouble();
        // The average divides by the unrounded quantity: 60 for 24000 and 40 for 17000 give one
        // line of 100 at 41000 / 100 = 410.
        lines.push_back({stgid, tqd, r2(qty), r2(ratio(r[2].toDouble(), qty))});
    }
    // The header goes in before its lines. Its quantity and amount are copied from the case, not
    // summed from the lines.
    c.db().exec(sql(kCopyHeader), {{QStringLiteral("ordid"), ordid},
                                   {QStringLiteral("userid"), c.text(QStringLiteral("@UserID")).trimmed()},
                                   {QStringLiteral("now"), QDateTime::currentDateTime()}});
    for (const Line& l : lines)
        c.db().exec(sql(kAddLine), {{QStringLiteral("ordid"), ordid},
                                    {QStringLiteral("stgid"), l.stgid},
                                    {QStringLiteral("strength"), l.strength},
                                    {QStringLiteral("uniprice"), l.uniprice},
                                    {QStringLiteral("qty"), l.qty}});
}

// Copies the case row as it stands when the statement runs, so EvFlag and evTime are those of the
// submission being rejected.
constexpr auto kAddHistory =
    R"(insert into Sd_Order_Pred_History (ordfactid, OrdID, EvFlag, EvTime, perMemo, PreMan, Pretime, compid,
  Custid, custName, EngName, SendAddr, workpart, empid, orddate, ordh38, ordqty, ordamt, Introducer, IntroFee,
  payment, payType)
select ordfactid, ordid, EvFlag, evTime, :memo, :preman, :now, compid, Custid, custName, EngName, SendAddr,
  workpart, empid, orddate, ordh38, ordqty, ordamt, Introducer, IntroFee, payment, payType
from Sd_Order_Prediction where ordid = :ordid)";

// PSd_SavePredictionHistory: a submitted case is rejected: the history keeps its header, flag,
// submission count, the opinion and the evaluator; the case returns to not submitted.
void savePredictionHistory(ProcContext& c) {
    const QString ordid = caseNumber(c, QStringLiteral("@OrdID"));
    if (flagOf(c, ordid) != QLatin1String("1"))
        throw RefusedError(QStringLiteral("此案件不是送审状态，不能放弃！"));
    // Must come before the flag is reset, or the history would record '0' in place of the
    // submitted '1'.
    c.db().exec(sql(kAddHistory), {{QStringLiteral("ordid"), ordid},
                                   {QStringLiteral("memo"), c.text(QStringLiteral("@PreMemo"))},
                                   {QStringLiteral("preman"), c.text(QStringLiteral("@UserID")).trimmed()},
                                   {QStringLiteral("now"), QDateTime::currentDateTime()}});
    // With '0' the case no longer passes the submitted check, so it can be neither accepted nor
    // rejected again until its flag is back at '1'.
    c.db().exec(sql(kSetFlag),
                {{QStringLiteral("ordid"), ordid}, {QStringLiteral("flag"), QStringLiteral("0")}});
}

}  // namespace

// Makes the three procedures callable by name; until it has run, the registry has no entry from
// here.
void registerSdCaseProfit() {
    auto& registry = db::ServerRegistry::instance();
    // The parameter names must match what getOrderInfo reads through c.text and c.number. The
    // three procedures spell the case number differently: @ordid here, @OrderID and @OrdID below.
    registry.add({QStringLiteral("PSd_GetOrderInfo"),
                  {{QStringLiteral("@ordid"), ParamType::Text, 30, ParamDir::Input},
                   {QStringLiteral("@ybbl"), ParamType::Number, 0, ParamDir::Input},
                   {QStringLiteral("@dcjl"), ParamType::Number, 0, ParamDir::Input},
                   {QStringLiteral("@ywjj"), ParamType::Number, 0, ParamDir::Input},
                   {QStringLiteral("@ygyj"), ParamType::Number, 0, ParamDir::Input},
                   {QStringLiteral("@qtbdfy"), ParamType::Number, 0, ParamDir::Input}},
                  getOrderInfo});
    registry.add({QStringLiteral("PSd_AcceptOrder"),
                  {{QStringLiteral("@OrderID"), ParamType::Text, 20, ParamDir::Input},
                   {QStringLiteral("@UserID"), ParamType::Text, 20, ParamDir::Input}},
                  acceptOrder});
    registry.add({QStringLiteral("PSd_SavePredictionHistory"),
                  {{QStringLiteral("@OrdID"), ParamType::Text, 20, ParamDir::Input},
                   {QStringLiteral("@UserID"), ParamType::Text, 8, ParamDir::Input},
                   {QStringLiteral("@PreMemo"), ParamType::Text, 1000, ParamDir::Input}},
                  savePredictionHistory});
}

}  // namespace torva::server::procs
