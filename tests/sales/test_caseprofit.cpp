// The case evaluation procedures on the real databases: the profit estimate of a case
// (PSd_GetOrderInfo) block by block on one worked case, its acceptance into a contract
// (PSd_AcceptOrder) and its rejection into the evaluation history (PSd_SavePredictionHistory).
#include "framework/db/storedproc.h"
#include "framework/forms/handover.h"
#include "framework/ui/gridview.h"
#include "sales/USDSEvaluateParm.h"
#include "sales/USdEvaluateCheck.h"
#include "sales/USdPredictionMemo.h"
#include "sales/USdsCustTotalInfo.h"
#include "sales/registry.h"
#include "server/server.h"
#include "tests/support/menuscreen.h"
#include "tests/support/testdb.h"

#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace torva;
using db::ParamDir;
using db::ParamType;
using db::StoredProc;

// Stops the test with the driver's message when a database call throws.
#define ASSERT_DB(statement)                                         \
    try {                                                            \
        statement;                                                   \
    } catch (const torva::db::DbError& e) {                          \
        FAIL() << "database error: " << qUtf8Printable(e.details()); \
    }

namespace {

// Case TK9901 of plant 03: C30 400 + 600 at 360, C35 200 at 390 (Q 1,200, A 438,000), introducer
// fee 5; paid 144,000 on 2027-01-15 for November, 294,000 on 2027-02-28 for December. C30's
// slag-powder mix costs 250 per m3 (500 kg at 500 per tonne), the mix without 300 (600 kg at 500).
constexpr char16_t kRows[] =
    uR"(insert into Sd_Order_Prediction (ordid, compid, ordfactid, ordtype, Custid, custName, EngName, SendAddr,
  workpart, empid, orddate, ordqty, ordamt, IntroFee, payType, payment, ordchk, closed, EvFlag, evTime)
  values ('TK9901', '01', '03', '01', 'K99', '九九建设', '九九工程', '九九路 1 号', '底板', 'S001', '20261101',
  1200, 438000, 5, '次月付本月', '按月结算', 'N', '0', '0', 0);
insert into Sd_Order_GoodsMx (OrderID, yymm, tqd, qty, price, amt) values ('TK9901', '202611', 'C30', 400, 360, 144000);
insert into Sd_Order_GoodsMx (OrderID, yymm, tqd, qty, price, amt) values ('TK9901', '202612', 'C30', 600, 360, 216000);
insert into Sd_Order_GoodsMx (OrderID, yymm, tqd, qty, price, amt) values ('TK9901', '202612', 'C35', 200, 390, 78000);
insert into Sd_Order_PayMx (OrderID, yymm, pyymm, pDate, pRate, pamt) values ('TK9901', '202611', '202701', 15, 100, 144000);
insert into Sd_Order_PayMx (OrderID, yymm, pyymm, pDate, pRate, pamt) values ('TK9901', '202612', '202702', 31, 100, 294000);
insert into Sd_Order_ParmC (compid, factid, yymm, msxc, jbcyn, mfhy) values ('01', '03', '202601', 9, 9, 9);
insert into Sd_Order_ParmC (compid, factid, yymm, msxc, jbcyn, mfhy) values ('01', '03', '202610', 2.5, 8, 0.3);
insert into Sd_Order_ParmC (compid, factid, yymm, msxc, jbcyn, mfhy) values ('01', '03', '202612', 1, 1, 1);
insert into SD_BorrowCar (idno, compid, factid, bdate, beng, car) values ('9901', '01', '03', '20260101', 1200, 600);
insert into SD_BorrowCar (idno, compid, factid, bdate, beng, car) values ('9902', '01', '03', '20261201', 9999, 9999);
insert into SD_Rate (idno, bdate, idvalue) values ('9901', '20260101', 6);
insert into SD_Rate (idno, bdate, idvalue) values ('9902', '20270101', 99);
insert into SD_FixFees (idno, ctype, idname, idvalue) values ('9901', '固定费用', '折旧', 6);
insert into SD_FixFees (idno, ctype, idname, idvalue) values ('9902', '固定费用', '管理', 4);
insert into SD_Wkfpb (tbh, hntbh, hkfpb, wkfpb) values ('C30', 'H30', 'TKH30', 'TKW30');
insert into QS_BOMb (compid, factid, formulaid, matid, matname, qty) values ('01', '03', 'TKH30', 'TKM1', '九九矿粉', 500);
insert into QS_BOMb (compid, factid, formulaid, matid, matname, qty) values ('01', '03', 'TKW30', 'TKM1', '九九矿粉', 600);
insert into QS_BOMb (compid, factid, formulaid, matid, matname, qty) values ('01', '04', 'TKH30', 'TKM1', '九九矿粉', 9000);
insert into MM_BuyApply (Buyid, Buydate, factid, matid, matPrice, tranPrice, chk) values ('TKB1', '2026-09-01 00:00:00', '03', 'TKM1', 300, 20, 1);
insert into MM_BuyApply (Buyid, Buydate, factid, matid, matPrice, tranPrice, chk) values ('TKB2', '2026-10-01 00:00:00', '03', 'TKM1', 470, 30, 1);
insert into MM_BuyApply (Buyid, Buydate, factid, matid, matPrice, tranPrice, chk) values ('TKB3', '2026-11-01 00:00:00', '03', 'TKM1', 900, 0, 0);
insert into SD_Ordh (ordid, compid, ordfactid, Custid, ordqty, ordamt, ordchk, closed) values ('TKO1', '01', '03', 'K99', 100, 30000, 'Y', '0');
insert into SD_Ordh (ordid, compid, ordfactid, Custid, ordqty, ordamt, ordchk, closed) values ('TKO2', '01', '03', 'K99', 200, 70000, 'Y', '1');
insert into SD_Ordh (ordid, compid, ordfactid, Custid, ordqty, ordamt, ordchk, closed) values ('TKO3', '01', '03', 'K99', 400, 90000, 'N', '0');
insert into Sd_OrderProfit (ordid, compid, ygwjbfl, ygwjcfl) values ('TK9901', '01', 0, 0);
insert into sd_Price (stgid, strength, stdprice) values ('TKP30B', 'C30', 350);
insert into sd_Price (stgid, strength, stdprice) values ('TKP30A', 'C30', 355);
insert into sd_Price (stgid, strength, stdprice) values ('TKP35', 'C35', 380);
insert into hr_employee (compid, empid, empname) values ('01', 'E001', '九九评估员'))";

// Runs the operation and returns the text of its DbError. If nothing is thrown it returns a marker
// that equals no expected message, so a refusal that fails to come shows up as a plain mismatch.
// Other exceptions pass through.
template <class F>
QString refusal(F&& operation) {
    try {
        operation();
    } catch (const db::DbError& e) {
        return e.message();
    }
    return QStringLiteral("(accepted)");
}

// Loads the worked case before each test and offers short calls for the three procedures and for
// reading single values. The tests change the case's state through setFlag() and setTransfer(),
// run a procedure and then read the tables back, so what is compared is what the database holds
// and not a returned value.
class CaseProfitTest : public test::DbTest {
protected:
    // Splits kRows at semicolons and runs the pieces one by one, so no text value in kRows may
    // contain a semicolon.
    void SetUp() override {
        test::DbTest::SetUp();
        for (const QString& s : QString::fromUtf16(kRows).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (withRows && !s.trimmed().isEmpty())
                EXPECT_DB(dm->dbcon.exec(s));
    }
    bool withRows = true;  // the worked case; the demo test goes without it
    void exec(const QString& text, const db::Params& params = {}) { EXPECT_DB(dm->dbcon.exec(text, params)); }
    // ASSERT_DB cannot be used here: FAIL() returns without a value, which a function with a
    // result does not allow. Hence the variable that is declared first and filled inside the
    // macro.
    QVariant value(const QString& text, const db::Params& params = {}) {
        QVariant v;
        EXPECT_DB(v = dm->dbcon.scalar(text, params));
        return v;
    }
    // A column name cannot be a bound parameter, so it is put into the text; pass literals here. A
    // null or missing figure reads as 0.
    double profit(const char* column) {
        return value(QStringLiteral("select %1 from Sd_OrderProfit where ordid = 'TK9901'")
                         .arg(QLatin1String(column)))
            .toDouble();
    }
    double costMx(const char* grade, const char* column) {
        return value(QStringLiteral("select %1 from Sd_Order_CostMx where ordid = 'TK9901' and stgid = :g")
                         .arg(QLatin1String(column)),
                     {{QStringLiteral("g"), QString::fromLatin1(grade)}})
            .toDouble();
    }
    // Runs the estimate with the fixed inputs all expected figures rest on: half the quantity
    // pumped, 15 km one way, 3 per m3, 7.6 per litre and 2 per m3 of other variable costs.
    // Changing one of them changes most numbers below.
    void estimate(const QString& ordid = QStringLiteral("TK9901")) {
        StoredProc p(dm->dbcon, QStringLiteral("PSd_GetOrderInfo"));
        p.addParam(QStringLiteral("@ordid"), ParamType::Text, 30, ParamDir::Input, ordid);
        p.addParam(QStringLiteral("@ybbl"), ParamType::Number, 0, ParamDir::Input, 50.0);
        p.addParam(QStringLiteral("@dcjl"), ParamType::Number, 0, ParamDir::Input, 15.0);
        p.addParam(QStringLiteral("@ywjj"), ParamType::Number, 0, ParamDir::Input, 3.0);
        p.addParam(QStringLiteral("@ygyj"), ParamType::Number, 0, ParamDir::Input, 7.6);
        p.addParam(QStringLiteral("@qtbdfy"), ParamType::Number, 0, ParamDir::Input, 2.0);
        p.execute();
    }
    void accept(const QString& ordid = QStringLiteral("TK9901")) {
        StoredProc p(dm->dbcon, QStringLiteral("PSd_AcceptOrder"));
        p.addParam(QStringLiteral("@OrderID"), ParamType::Text, 20, ParamDir::Input, ordid);
        p.addParam(QStringLiteral("@UserID"), ParamType::Text, 20, ParamDir::Input, QStringLiteral("0001"));
        p.execute();
    }
    // Rejects TK9901 in the name of evaluator E001, whose id the history row is later checked for.
    void reject(const QString& memo) {
        StoredProc p(dm->dbcon, QStringLiteral("PSd_SavePredictionHistory"));
        p.addParam(QStringLiteral("@OrdID"), ParamType::Text, 20, ParamDir::Input, QStringLiteral("TK9901"));
        p.addParam(QStringLiteral("@UserID"), ParamType::Text, 8, ParamDir::Input, QStringLiteral("E001"));
        p.addParam(QStringLiteral("@PreMemo"), ParamType::Text, 1000, ParamDir::Input, memo);
        p.execute();
    }
    // Puts the case straight into a state without going through the screen: 0 is not submitted, 1
    // submitted, 2 accepted. The second value is the submission count.
    void setFlag(const char* flag, int times = 1) {
        exec(QStringLiteral("update Sd_Order_Prediction set EvFlag = :f, evTime = :t where ordid = 'TK9901'"),
             {{QStringLiteral("f"), QString::fromLatin1(flag)}, {QStringLiteral("t"), times}});
    }
    // The switch lies in the system database, so this goes through conSys and not through dbcon as
    // the other helpers do.
    void setTransfer(const char* on) {
        EXPECT_DB(dm->conSys.exec(
            QStringLiteral("update SYS_Parm set pValue1 = :v where pEnName = 'SC_TRAN_ORDER'"),
            {{QStringLiteral("v"), QString::fromLatin1(on)}}));
    }
};

// Fuel: 150 trips of 8 m3 over 2 x 15 km at 2.5 km/l (1,800 l) and half the quantity pumped at
// 0.3 l (180 l); the plant's defaults of the first delivery month (202610), not older or later ones.
TEST_F(CaseProfitTest, FuelAndVariableCosts) {
    ASSERT_DB(estimate());
    // The first delivery is in 202611, which has no row of its own, so the newest row before it
    // counts. The rows of 202601 and 202612 carry 9 and 1 to show up at once if picked.
    EXPECT_DOUBLE_EQ(profit("msxc"), 2.5);
    EXPECT_DOUBLE_EQ(profit("jbcyn"), 8);
    EXPECT_DOUBLE_EQ(profit("jbcyy"), 1800);
    EXPECT_DOUBLE_EQ(profit("bcyy"), 180);
    EXPECT_DOUBLE_EQ(profit("ljyy"), 1980);
    // 1,980 l x 7.6 = 15,048; spread over 1,200 m3 this is the 12.54 of the next line.
    EXPECT_DOUBLE_EQ(profit("ljyycb"), 15048);
    EXPECT_DOUBLE_EQ(profit("mfyhcb"), 12.54);
    EXPECT_DOUBLE_EQ(profit("phfy"), 5);
    EXPECT_DOUBLE_EQ(profit("ywjj"), 3);
    // Per m3: fuel 12.54, introducer fee 5, bonus 3 and other costs 2 make 22.54; times 1,200 m3
    // gives 27,048.
    EXPECT_DOUBLE_EQ(profit("bdfy"), 27048);
    // The stored borrowed quantities are still 0, so nothing is added for borrowed pumps.
    EXPECT_DOUBLE_EQ(profit("ygwjbfy"), 0);

    // Borrowed pump 60 m3 at 1,200 and trucks 120 m3 at 600 (the prices in force on the case's
    // date): 60 and 60 per m3 more.
    exec(QStringLiteral("update Sd_OrderProfit set ygwjbfl = 60, ygwjcfl = 120 where ordid = 'TK9901'"));
    ASSERT_DB(estimate());
    // 60 x 1,200 / 1,200 m3 = 60, and for the trucks 120 x 600 / 1,200 m3 = 60. The case is dated
    // 20261101, so the price row of 9999 that starts on 20261201 must not be used.
    EXPECT_DOUBLE_EQ(profit("ygwjbfy"), 60);
    EXPECT_DOUBLE_EQ(profit("ygwjcfy"), 60);
    EXPECT_DOUBLE_EQ(profit("bdfy"), 27048 + 120 * 1200);
}

// Mix costs from the plant's newest approved purchase price (470 + 30), per grade and mix; a
// grade without a mix costs nothing; the lines' profit and the header's totals.
TEST_F(CaseProfitTest, MixCostsAndProfitPerGrade) {
    ASSERT_DB(estimate());
    // TKB3 is newer but has chk 0, and TKB1 is approved but older, so TKB2 sets the price.
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("select price from Sd_Order_MatPrice where ordid = 'TK9901' and matid = 'TKM1'"))
            .toDouble(),
        500);
    // Both rows belong to C30, one per mix. C35 has no row in SD_Wkfpb and so adds none.
    EXPECT_EQ(value(QStringLiteral("select count(*) from Sd_Order_CostSum where ordid = 'TK9901'")).toInt(),
              2);
    // 500 kg at 500 per tonne. Plant 04 has the same formula number with 9000 kg, so a lookup that
    // ignored the plant would give a far higher cost.
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("select amt from Sd_Order_CostSum where ordid = 'TK9901' and sfhkf = '1'"))
            .toDouble(),
        250);
    EXPECT_EQ(
        value(QStringLiteral("select formulaid from Sd_Order_CostSum where ordid = 'TK9901' and sfhkf = '0'"))
            .toString(),
        QStringLiteral("TKW30"));
    // The two C30 deliveries of 400 and 600 in different months are joined into one line.
    EXPECT_DOUBLE_EQ(costMx("C30", "qty"), 1000);
    EXPECT_DOUBLE_EQ(costMx("C30", "uniprice"), 360);
    EXPECT_DOUBLE_EQ(costMx("C30", "hamt"), 250);
    EXPECT_DOUBLE_EQ(costMx("C30", "wamt"), 300);
    // The sum of the two fixed fees, 6 + 4.
    EXPECT_DOUBLE_EQ(costMx("C30", "gdfy"), 10);
    EXPECT_DOUBLE_EQ(costMx("C30", "bdfy"), 22.54);
    // Price less mix, fixed and variable costs: 360 - 250 - 10 - 22.54 = 77.46. With the other mix
    // at 300 the next line gives 27.46.
    EXPECT_DOUBLE_EQ(costMx("C30", "hkflr"), 77.46);
    EXPECT_DOUBLE_EQ(costMx("C30", "wkflr"), 27.46);
    EXPECT_DOUBLE_EQ(costMx("C30", "thkflr"), 77460);
    // C30's share of the case's quantity: 1,000 / 1,200 = 83.33%.
    EXPECT_DOUBLE_EQ(costMx("C30", "qtybl"), 83.33);
    EXPECT_DOUBLE_EQ(costMx("C35", "uniprice"), 390);
    // With no mix cost the profit is 390 - 10 - 22.54 = 357.46, and 200 m3 of it make 71,492.
    EXPECT_DOUBLE_EQ(costMx("C35", "hkflr"), 357.46);
    EXPECT_DOUBLE_EQ(costMx("C35", "thkflr"), 71492);
    // 77,460 + 71,492 = 148,952; divided by 1,200 m3 this is 124.13.
    EXPECT_DOUBLE_EQ(profit("thkflr"), 148952);
    EXPECT_DOUBLE_EQ(profit("mfhl"), 124.13);
    // C35 enters both totals with the same 71,492, as it has no mix to tell them apart. 98,952 /
    // 1,200 = 82.46.
    EXPECT_DOUBLE_EQ(profit("twkflr"), 27460 + 71492);
    EXPECT_DOUBLE_EQ(profit("wkfhl"), 82.46);

    // Run again: the results are replaced, not added to.
    ASSERT_DB(estimate());
    EXPECT_EQ(value(QStringLiteral("select count(*) from Sd_Order_CostMx where ordid = 'TK9901'")).toInt(),
              2);
    EXPECT_EQ(value(QStringLiteral("select count(*) from Sd_Order_CostSum where ordid = 'TK9901'")).toInt(),
              2);
}

// Credit: receivable 144,000 after November, 438,000 after December, 294,000 after January, 0
// after February; days from the sales month's end to the payment 46 and 59, weighted by amount.
TEST_F(CaseProfitTest, CreditAndCustomerFigures) {
    ASSERT_DB(estimate());
    // The highest of the monthly balances, not the last one, which is 0.
    EXPECT_DOUBLE_EQ(profit("zdysk"), 438000);
    // The peak balance as a percentage of the case's amount: 438,000 of 438,000.
    EXPECT_DOUBLE_EQ(profit("xybl"), 100);
    // The second payment is entered with day 31 in February and counts as the month's last day,
    // the 28th; from 31 December that is 59 days.
    EXPECT_DOUBLE_EQ(profit("pjzzts"), 54.73);  // (144000 x 46 + 294000 x 59) / 438000
    // The average days in months of 30: 54.73 / 30 = 1.82.
    EXPECT_DOUBLE_EQ(profit("zl"), 1.82);
    // 6 is a yearly rate in percent, so one month of it is 6 / 1200 of the balance. The rate of 99
    // starts in 2027, after the case's date, and must not be used.
    EXPECT_DOUBLE_EQ(profit("cklxzc"), 4380);  // (144000 + 438000 + 294000) x 6 / 1200
    EXPECT_EQ(value(QStringLiteral("select ghqja || '-' || ghqjb from Sd_OrderProfit where ordid = 'TK9901'"))
                  .toString(),
              QStringLiteral("202611-202612"));
    // Confirmed contracts that are still open: TKO1 alone, with 100 m3 and 30,000.
    EXPECT_DOUBLE_EQ(profit("hzzgs"), 1);
    EXPECT_DOUBLE_EQ(profit("hzzfl"), 100);
    EXPECT_DOUBLE_EQ(profit("hzzje"), 30000);
    // Confirmed contracts whether closed or not: TKO1 and TKO2 make 300 m3 and 100,000. TKO3 is
    // unconfirmed and counts in neither group.
    EXPECT_DOUBLE_EQ(profit("hzggs"), 2);
    EXPECT_DOUBLE_EQ(profit("hzgfl"), 300);
    EXPECT_DOUBLE_EQ(profit("hzgje"), 100000);
    EXPECT_EQ(
        value(QStringLiteral(
                  "select longname || '/' || shdz || '/' || sgbw from Sd_OrderProfit where ordid = 'TK9901'"))
            .toString(),
        QStringLiteral("九九建设/九九路 1 号/底板"));
}

TEST_F(CaseProfitTest, EstimateRefusals) {
    // Just the row of 202612 remains. It is later than the first delivery month, so it counts as
    // no defaults at all.
    exec(QStringLiteral("delete from Sd_Order_ParmC where yymm <= '202611'"));
    EXPECT_EQ(refusal([&] { estimate(); }), QStringLiteral("未设置本厂盈利评估默认参数！"));
    // The defaults have to be back before the next check, or their refusal could hide the one for
    // missing deliveries. A row of the delivery month itself is enough.
    exec(
        QStringLiteral("insert into Sd_Order_ParmC (compid, factid, yymm, msxc, jbcyn, mfhy) values ('01', "
                       "'03', '202611', 2.5, 8, 0.3)"));
    exec(QStringLiteral("delete from Sd_Order_GoodsMx where OrderID = 'TK9901'"));
    EXPECT_EQ(refusal([&] { estimate(); }), QStringLiteral("此案件没有预估出货明细！"));
    EXPECT_EQ(refusal([&] { estimate(QStringLiteral("TK0000")); }), QStringLiteral("案件编号TK0000不存在！"));
}

// Accepted with the transfer on: an unconfirmed contract under the case's number, one line per
// grade with the grade's lowest product, its quantity and average price; a second acceptance is refused.
TEST_F(CaseProfitTest, AcceptanceMakesTheContract) {
    setTransfer("1");
    // The case still has flag 0, and an unsubmitted case cannot be accepted.
    EXPECT_EQ(refusal([&] { accept(); }), QStringLiteral("此案件不是送审状态，不能承接！"));
    setFlag("1");
    ASSERT_DB(accept());
    EXPECT_EQ(
        value(QStringLiteral("select EvFlag from Sd_Order_Prediction where ordid = 'TK9901'")).toString(),
        QStringLiteral("2"));
    // N marks the contract as unconfirmed, and the flag it carries is already the accepted state
    // 2.
    EXPECT_EQ(value(QStringLiteral(
                        "select ordchk || EvFlag || Custid || EngName from SD_Ordh where ordid = 'TK9901'"))
                  .toString(),
              QStringLiteral("N2K99九九工程"));
    // Three delivery rows become two lines, as C30's two months are joined.
    EXPECT_EQ(value(QStringLiteral("select count(*) from SD_ordb where ordid = 'TK9901'")).toInt(), 2);
    // TKP30A is the lowest product number of C30, though TKP30B has the lower list price. The line
    // carries the case's price of 360 and not the list's 355.
    EXPECT_EQ(value(QStringLiteral(
                        "select strength || ' ' || cast(qty as integer) || ' ' || cast(uniprice as integer) "
                        "from SD_ordb where ordid = 'TK9901' and stgid = 'TKP30A'"))
                  .toString(),
              QStringLiteral("C30 1000 360"));
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("select uniprice from SD_ordb where ordid = 'TK9901' and stgid = 'TKP35'"))
            .toDouble(),
        390);
    // The first acceptance moved the flag to 2, so the same state check that refuses an
    // unsubmitted case refuses this one.
    EXPECT_EQ(refusal([&] { accept(); }), QStringLiteral("此案件不是送审状态，不能承接！"));
}

// Each refusal writes nothing: the case stays submitted and no contract row is left.
TEST_F(CaseProfitTest, AcceptanceRefusals) {
    setTransfer("1");
    setFlag("1");
    // C30 keeps its products, so a single grade without one is enough to refuse the whole case.
    exec(QStringLiteral("delete from sd_Price where strength = 'C35'"));
    EXPECT_EQ(refusal([&] { accept(); }), QStringLiteral("报价单中没有强度C35的商品，不能承接！"));
    EXPECT_EQ(
        value(QStringLiteral("select EvFlag from Sd_Order_Prediction where ordid = 'TK9901'")).toString(),
        QStringLiteral("1"));
    // Neither a header nor a line for C30, which does have a product, may remain after the
    // refusal.
    EXPECT_EQ(value(QStringLiteral("select count(*) from SD_Ordh where ordid = 'TK9901'")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from SD_ordb where ordid = 'TK9901'")).toInt(), 0);
    exec(QStringLiteral(
        "insert into SD_Ordh (ordid, compid, ordchk, closed) values ('TK9901', '01', 'N', '0')"));
    // The products of C35 are still missing, yet the existing number is reported, so that check
    // comes first.
    EXPECT_EQ(refusal([&] { accept(); }), QStringLiteral("合同编号TK9901已经存在，不能承接！"));
    // The new number has 13 characters, one more than a contract number may have. Just the case's
    // header is renamed; its deliveries stay under TK9901.
    exec(QStringLiteral("update Sd_Order_Prediction set ordid = 'TK9901ABCDEFG' where ordid = 'TK9901'"));
    EXPECT_EQ(refusal([&] { accept(QStringLiteral("TK9901ABCDEFG")); }),
              QStringLiteral("合同编号不能超过12位！"));
    EXPECT_EQ(value(QStringLiteral("select EvFlag from Sd_Order_Prediction where ordid = 'TK9901ABCDEFG'"))
                  .toString(),
              QStringLiteral("1"));

    // With the transfer off the case is accepted and no contract is made.
    setTransfer("0");
    // The number that was too long a moment ago is accepted now, so the limit of 12 applies to the
    // contract to be made and not to the case.
    ASSERT_DB(accept(QStringLiteral("TK9901ABCDEFG")));
    EXPECT_EQ(value(QStringLiteral("select EvFlag from Sd_Order_Prediction where ordid = 'TK9901ABCDEFG'"))
                  .toString(),
              QStringLiteral("2"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from SD_Ordh where ordid = 'TK9901ABCDEFG'")).toInt(), 0);
}

// A rejection keeps the header, flag, count, opinion and evaluator and returns the case to not
// submitted with its count; rejecting again is refused and writes no second row.
TEST_F(CaseProfitTest, RejectionWritesHistoryOnce) {
    EXPECT_EQ(refusal([&] { reject(QStringLiteral("价格偏低")); }),
              QStringLiteral("此案件不是送审状态，不能放弃！"));
    // A count of 2 differs from the helper's default of 1, so the checks below show that the
    // case's own count is kept.
    setFlag("1", 2);
    ASSERT_DB(reject(QStringLiteral("价格偏低")));
    EXPECT_EQ(value(QStringLiteral(
                        "select EvFlag || '/' || evTime from Sd_Order_Prediction where ordid = 'TK9901'"))
                  .toString(),
              QStringLiteral("0/2"));
    // The history holds flag 1, the state before the case was returned, while the case itself is
    // back at 0.
    EXPECT_EQ(
        value(QStringLiteral(
                  "select EvFlag || '/' || EvTime || '/' || perMemo || '/' || PreMan || '/' || custName "
                  "|| '/' || ordfactid from Sd_Order_Pred_History where OrdID = 'TK9901'"))
            .toString(),
        QStringLiteral("1/2/价格偏低/E001/九九建设/03"));
    // The first rejection set the flag to 0, so the state check stops the second before it writes.
    EXPECT_EQ(refusal([&] { reject(QStringLiteral("再次")); }),
              QStringLiteral("此案件不是送审状态，不能放弃！"));
    EXPECT_EQ(
        value(QStringLiteral("select count(*) from Sd_Order_Pred_History where OrdID = 'TK9901'")).toInt(),
        1);
}

// The customer's contracts with the receivable rule: the opening row, then from its month on the
// sales-confirmed sheets and the audited receipts; and the initial evaluation with option texts.
TEST_F(CaseProfitTest, CustomerViews) {
    // The opening row of TKO1 for 202610: 100 m3, 30,000 sold and 5,000 received. Later sheets and
    // receipts are added to it.
    exec(
        QStringLiteral("insert into sd_ordAmt (ordid, yyyymm, custid, saleQty, saleamt, recamt, leftamt) "
                       "values ('TKO1', '202610', 'K99', 100, 30000, 5000, 25000)"));
    // Confirmed on both marks, so its 10 m3 and 3,600 count.
    exec(QStringLiteral(
        "insert into pd_shiph (compid, factid, shipid, saletype, shipdate, ordid, custid, chk1, chk2, "
        "ph28, sumprice, ph19) values ('01', '03', 'TKS1', 'SH', '20261105', 'TKO1', 'K99', 'Y', 'Y', "
        "10, 360, 3600)"));
    // chk2 is N here, so its 50 m3 and 18,000 must stay out of the totals.
    exec(QStringLiteral(
        "insert into pd_shiph (compid, factid, shipid, saletype, shipdate, ordid, custid, chk1, chk2, "
        "ph28, sumprice, ph19) values ('01', '03', 'TKS2', 'SH', '20261106', 'TKO1', 'K99', 'Y', 'N', "
        "50, 360, 18000)"));
    // Just TKR1 counts. TKR2 lies before the opening month, so adding it would count it twice, and
    // TKR3 is not audited. The odd amounts 999 and 777 would stand out in a wrong total.
    const char* receipts[][4] = {{"TKR1", "2026-11-05 10:00:00", "10000", "1"},
                                 {"TKR2", "2026-09-05 10:00:00", "999", "1"},
                                 {"TKR3", "2026-11-06 10:00:00", "777", "0"}};
    for (const auto& r : receipts)
        exec(QStringLiteral("insert into AR_Rec (BillNO, BillDate, Custid, OrdID, RecMoney, isaudit) "
                            "values (:no, :d, 'K99', 'TKO1', :m, :a)"),
             {{QStringLiteral("no"), QString::fromLatin1(r[0])},
              {QStringLiteral("d"),
               QDateTime::fromString(QString::fromLatin1(r[1]), QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
              {QStringLiteral("m"), QString::fromLatin1(r[2]).toDouble()},
              {QStringLiteral("a"), QString::fromLatin1(r[3])}});
    // 100 + 10 m3, 30,000 + 3,600 sold, 5,000 + 10,000 received, and 33,600 - 15,000 = 18,600
    // still owed.
    EXPECT_EQ(value(QStringLiteral(
                        "select cast(saleqty as integer) || '/' || cast(saleamt as integer) || '/' || "
                        "cast(rec_amt as integer) || '/' || cast(pay_amt as integer) from VSd_CustHistory "
                        "where ordid = 'TKO1'"))
                  .toString(),
              QStringLiteral("110/33600/15000/18600"));
    // All three contracts are listed, including the unconfirmed TKO3 and the two that have no
    // opening row.
    EXPECT_EQ(value(QStringLiteral("select count(*) from VSd_CustHistory where custid = 'K99'")).toInt(), 3);

    exec(QStringLiteral(
        "insert into CRM_EvaluateMx (sidno, IDNO, SIDDesc, SMark) values (99001, 9901, '信誉良好', 20)"));
    exec(
        QStringLiteral("insert into CRM_CustEvaluateZd (djbh, ddate, custID, cType) values ('TKE1', "
                       "'20261020', 'K99', '1')"));
    exec(
        QStringLiteral("insert into CRM_CustEvaluateZd (djbh, ddate, custID, cType) values ('TKE2', "
                       "'20261021', 'K99', '2')"));
    exec(QStringLiteral(
        "insert into CRM_CustEvaluateMx (djbh, IDNO, IDType, IDDesc, idmark, idresult, IdScore) "
        "values ('TKE1', 9901, '信用', '付款信誉', 20, 99001, 20)"));
    exec(QStringLiteral(
        "insert into CRM_CustEvaluateMx (djbh, IDNO, IDType, IDDesc, idmark, idresult, IdScore) "
        "values ('TKE2', 9901, '信用', '付款信誉', 20, 99001, 10)"));
    // Both evaluations have a line for the same question, so a view that ignored cType would give
    // 2. The one of type 1 counts.
    EXPECT_EQ(value(QStringLiteral("select count(*) from VSd_CustEvaluate where custid = 'K99'")).toInt(), 1);
    // The evaluation stores the chosen option as its number 99001; the view turns it into the
    // option's text.
    EXPECT_EQ(
        value(QStringLiteral("select iddesc || '/' || siddesc from VSd_CustEvaluate where custid = 'K99'"))
            .toString(),
        QStringLiteral("付款信誉/信誉良好"));
}

// Drives the same case through its screens instead of calling the procedures directly. The
// simulated user collects messages and answers questions, and flagAndCount() reads the state back
// from the database, so a screen's display is not taken as proof that something was stored.
class CaseScreensTest : public CaseProfitTest {
protected:
    // The rows are loaded first and the screens registered after that, both before a test opens
    // one from the menu.
    void SetUp() override {
        CaseProfitTest::SetUp();
        sales::registerCaseEvaluationScreens();
    }
    // The hand-over record is shared by the whole program, so it is emptied here to keep one
    // test's values from reaching the screen another test opens.
    void TearDown() override {
        forms::handOver() = forms::HandOver{};
        CaseProfitTest::TearDown();
    }
    // Flag and submission count as one text: "1/2" is a submitted case with count 2.
    QString flagAndCount() {
        return value(QStringLiteral(
                         "select EvFlag || '/' || evTime from Sd_Order_Prediction where ordid = 'TK9901'"))
            .toString();
    }
    // Opens the screen and queries TK9901, so the caller starts with the case loaded. Returns
    // null, without a query, if the screen did not open.
    std::unique_ptr<sales::TfrmSdsCustTotalInfo> openProfit() {
        auto f = test::openMenuScreen<sales::TfrmSdsCustTotalInfo>(*dm, QStringLiteral("案件盈利评估"));
        if (f) {
            f->edtOrdid->setText(QStringLiteral("TK9901"));
            f->spdQueryClick();
        }
        return f;
    }
    // Narrows the list by customer K99 and not by case number; TK9901 is the one case that
    // customer has here. The rights are passed on so that a test can open the screen without some
    // of them.
    std::unique_ptr<sales::TfrmSdEvaluateCheck> openCheck(test::MenuRights rights = {}) {
        auto f =
            test::openMenuScreen<sales::TfrmSdEvaluateCheck>(*dm, QStringLiteral("案件承接评估"), rights);
        if (f) {
            f->edtCustid->setText(QStringLiteral("K99"));
            f->spdQueryClick();
        }
        return f;
    }
};

// The estimate from the screen, then submission and withdrawal in every state: the case's flag
// and count after each step, and the message each refusal shows.
TEST_F(CaseScreensTest, ProfitScreenEstimatesSubmitsAndWithdraws) {
    // The screen takes its inputs from the stored row, so they are set to the numbers estimate()
    // passes. That is why the same 1,980 and 27,048 are expected below.
    exec(QStringLiteral("update Sd_OrderProfit set ybbl = 50, dcjl = 15, ygyj = 7.6, ywjj = 3, qtbdfy = 2"));
    auto f = openProfit();
    ASSERT_TRUE(f);
    ASSERT_EQ(f->qryMain.recordCount(), 1);
    f->btnCalc->click();
    // Printing the joined messages shows why a calculation was refused if this fails.
    EXPECT_TRUE(user->texts().isEmpty()) << user->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_DOUBLE_EQ(f->qryMain.value(QStringLiteral("ljyy")).toDouble(), 1980);
    EXPECT_DOUBLE_EQ(f->qryMain.value(QStringLiteral("bdfy")).toDouble(), 27048);
    EXPECT_EQ(f->qryCostMx.recordCount(), 2);

    // One click and what it should do. The button is held as a pointer to member, so the table
    // does not depend on a particular screen object.
    struct Step {
        const char* flagBefore;
        QToolButton* sales::TfrmSdsCustTotalInfo::*button;
        ui::MsgButton answer;
        const char16_t* message;  // the warning, or null when it asks and goes on
        const char* after;
    };
    // The steps form one sequence: the state after a step is what the next one starts from, so
    // they cannot be reordered. Submitting raises the count, 0/0 to 1/1, and withdrawing takes it
    // back to 0/0, unlike a rejection, which keeps it.
    const Step steps[] = {
        {"0", &sales::TfrmSdsCustTotalInfo::btnWithdraw, ui::mbYes, u"此案件尚未送审，不能执行此操作！",
         "0/0"},
        {"0", &sales::TfrmSdsCustTotalInfo::btnSubmit, ui::mbNo, nullptr, "0/0"},
        {"0", &sales::TfrmSdsCustTotalInfo::btnSubmit, ui::mbYes, nullptr, "1/1"},
        {"1", &sales::TfrmSdsCustTotalInfo::btnSubmit, ui::mbYes, u"此案件已经送审！", "1/1"},
        {"1", &sales::TfrmSdsCustTotalInfo::btnCalc, ui::mbYes, u"此案件已经送审，不能编辑！", "1/1"},
        {"1", &sales::TfrmSdsCustTotalInfo::btnWithdraw, ui::mbYes, nullptr, "0/0"},
    };
    for (const Step& step : steps) {
        user->clear();
        if (!step.message)
            user->answer(step.answer);
        ((*f).*(step.button))->click();
        const QStringList shown = user->texts();
        if (step.message)
            EXPECT_EQ(shown, QStringList{QString::fromUtf16(step.message)}) << step.after;
        else
            EXPECT_EQ(shown.size(), 1) << step.after;  // the question
        // Checked after refusals and after the answer No as well, where the state must not have
        // moved.
        EXPECT_EQ(flagAndCount(), QString::fromLatin1(step.after));
    }

    // An accepted case is neither withdrawn nor submitted again.
    setFlag("2", 1);
    // Both buttons must give the same message, so the accepted state is tested before the rules of
    // the single button.
    for (QToolButton* button : {f->btnWithdraw, f->btnSubmit}) {
        user->clear();
        button->click();
        EXPECT_EQ(user->texts(), QStringList{QStringLiteral("此案件已经承接，不能再编辑！")});
        EXPECT_EQ(flagAndCount(), QStringLiteral("2/1"));
    }
}

// Accepting with the transfer off still accepts, warns, then reports success; a second acceptance
// and a rejection of the accepted case are refused.
TEST_F(CaseScreensTest, AcceptanceScreenAccepts) {
    setTransfer("0");
    setFlag("1");
    auto f = openCheck();
    ASSERT_TRUE(f);
    ASSERT_EQ(f->qryMain.recordCount(), 1);
    // This screen shows the general audit buttons under its own captions, accept and give up.
    EXPECT_EQ(f->spdAudit->text(), QStringLiteral("承接"));
    EXPECT_EQ(f->spdAntiAudit->text(), QStringLiteral("放弃"));
    f->spdAuditClick();
    // The order counts: first the hint that the contract has to be entered by hand, then the
    // success message.
    EXPECT_EQ(
        user->texts(),
        (QStringList{QStringLiteral("在系统参数设置中未启用合同抛砖功能，请在【签约合同管理】中新建该合同！"),
                     QStringLiteral("合同承接成功！")}));
    EXPECT_EQ(flagAndCount(), QStringLiteral("2/1"));
    // The loaded record shows the new flag as well, so the screen was refreshed after the
    // procedure ran.
    EXPECT_EQ(f->qryMain.value(QStringLiteral("EvFlag")).toString(), QStringLiteral("2"));
    user->clear();
    f->spdAuditClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("此案件已经承接，不能再次承接！")});
    user->clear();
    f->spdAntiAuditClick();
    // One message and nothing else: the refusal comes before the opinion dialog is opened.
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("此案件已经承接，不能再次编辑！")});

    // Without the audit right neither button is offered.
    test::MenuRights rights;
    rights.audit = false;
    auto g = openCheck(rights);
    ASSERT_TRUE(g);
    // isVisibleTo() tells whether the button would show together with its screen. isVisible()
    // would also be false if just the screen itself were hidden.
    EXPECT_FALSE(g->spdAudit->isVisibleTo(g.get()));
    EXPECT_FALSE(g->spdAntiAudit->isVisibleTo(g.get()));
}

// A procedure's refusal shows as an error box with the server's text and nothing changes.
TEST_F(CaseScreensTest, AcceptanceShowsTheServersRefusal) {
    setTransfer("1");
    setFlag("1");
    // The same missing product as in the procedure's own test, so the refusal comes from the
    // server and not from a check on the screen.
    exec(QStringLiteral("delete from sd_Price where strength = 'C35'"));
    auto f = openCheck();
    ASSERT_TRUE(f);
    f->spdAuditClick();
    // Must stop the test on failure, because front() on an empty list is undefined.
    ASSERT_EQ(user->messages.size(), 1u);
    EXPECT_EQ(user->messages.front().kind, ui::MsgKind::Error);
    // Looks for the server's sentence inside the text, so anything the box adds around it does not
    // matter.
    EXPECT_TRUE(
        user->messages.front().text.contains(QStringLiteral("报价单中没有强度C35的商品，不能承接！")));
    EXPECT_EQ(flagAndCount(), QStringLiteral("1/1"));
}

// The opinion dialog: OK needs both fields, Cancel then No keeps it open, OK with both rejects.
TEST_F(CaseScreensTest, RejectionDialogThenReject) {
    setFlag("1");
    auto f = openCheck();
    ASSERT_TRUE(f);
    // The handler runs while spdAntiAuditClick() waits for the dialog, so all steps in the dialog
    // belong in here. A failing ASSERT in it leaves just the lambda, and the lines after the click
    // still run.
    user->onDialog(QStringLiteral("frmSdPredictionMemo"), [this](QDialog& d) {
        auto& m = static_cast<sales::TfrmSdPredictionMemo&>(d);
        // The entry is the number, three spaces and the name. An index above 0 means another entry
        // comes first, so the evaluator has to be chosen on purpose.
        ASSERT_EQ(m.cbbPreMan->findText(QStringLiteral("E001   九九评估员")) > 0, true);
        m.memPreMemo->setPlainText(QStringLiteral("价格偏低"));
        m.btnOK->click();
        // The opinion is filled in but no evaluator is chosen yet. value(0) gives an empty text if
        // no message came, so the comparison fails without reading past the end.
        EXPECT_EQ(user->texts().value(0), QStringLiteral("请填写评估意见和评估人员！"));
        EXPECT_FALSE(m.result() == QDialog::Accepted);
        // Cancel asks for confirmation, and the answer must be ready before the click.
        user->answer(ui::mbNo);
        m.btnCancel->click();
        EXPECT_EQ(m.result(), 0);
        // Supplies the missing field; the opinion typed before the two attempts is still there.
        m.cbbPreMan->setCurrentIndex(m.cbbPreMan->findText(QStringLiteral("E001   九九评估员")));
        m.btnOK->click();
    });
    f->spdAntiAuditClick();
    EXPECT_EQ(user->dialogsShown, QStringList{QStringLiteral("frmSdPredictionMemo")});
    // Back to not submitted, with the count of 1 kept.
    EXPECT_EQ(flagAndCount(), QStringLiteral("0/1"));
    EXPECT_EQ(value(QStringLiteral(
                        "select PreMan || '/' || perMemo from Sd_Order_Pred_History where OrdID = 'TK9901'"))
                  .toString(),
              QStringLiteral("E001/价格偏低"));
}

// Cancel then Yes closes the dialog and leaves the case as it was.
TEST_F(CaseScreensTest, RejectionDialogCancelled) {
    setFlag("1");
    auto f = openCheck();
    ASSERT_TRUE(f);
    user->onDialog(QStringLiteral("frmSdPredictionMemo"), [this](QDialog& d) {
        auto& m = static_cast<sales::TfrmSdPredictionMemo&>(d);
        m.memPreMemo->setPlainText(QStringLiteral("不放弃"));
        // Yes confirms that the dialog may be left, where No in the test above kept it open.
        user->answer(ui::mbYes);
        m.btnCancel->click();
    });
    f->spdAntiAuditClick();
    // The question is the one message: after a cancelled dialog the screen neither rejects nor
    // reports success.
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("确定放弃此操作吗？")});
    EXPECT_EQ(flagAndCount(), QStringLiteral("1/1"));
    EXPECT_EQ(
        value(QStringLiteral("select count(*) from Sd_Order_Pred_History where OrdID = 'TK9901'")).toInt(),
        0);
}

// The demo rows: the estimated case's stored figures are those the server computes again, the
// accepted case lists with its contract, the rejected one keeps its history.
class CaseDemoTest : public CaseScreensTest {
protected:
    // Set in the constructor because SetUp(), which loads the rows, runs before the body of a
    // test. The demo rows then stand alone.
    CaseDemoTest() { withRows = false; }
};

TEST_F(CaseDemoTest, DemoRowsAreWhatTheServerWrites) {
    server::BuildOptions options;
    options.demo = true;
    // Applies the schema to both databases once more, this time with the demo rows.
    EXPECT_DB(server::applySchema(dm->conSys, dm->dbcon, options));
    // Joined into one text so that a single comparison covers all figures, in the same form before
    // and after.
    const QString figures = QStringLiteral(
        "select jbcyy || '/' || bcyy || '/' || ljyy || '/' || mfyhcb || '/' || bdfy || '/' || zdysk"
        " || '/' || xybl || '/' || pjzzts || '/' || zl || '/' || cklxzc || '/' || hzzgs || '/' || hzzje"
        " || '/' || hzggs || '/' || hzgfl || '/' || hzgje || '/' || thkflr || '/' || mfhl"
        " from Sd_OrderProfit where ordid = 'AJ2612010001'");
    // Has to be read first, as the procedure overwrites these figures.
    const QString before = value(figures).toString();
    StoredProc p(dm->dbcon, QStringLiteral("PSd_GetOrderInfo"));
    p.addParam(QStringLiteral("@ordid"), ParamType::Text, 30, ParamDir::Input,
               QStringLiteral("AJ2612010001"));
    // The same five inputs as in estimate(). The demo row's figures must have been worked out with
    // them, or the comparison below fails.
    for (const auto& [name, v] :
         {std::pair{"@ybbl", 50.0}, {"@dcjl", 15.0}, {"@ywjj", 3.0}, {"@ygyj", 7.6}, {"@qtbdfy", 2.0}})
        p.addParam(QString::fromLatin1(name), ParamType::Number, 0, ParamDir::Input, v);
    ASSERT_DB(p.execute());
    EXPECT_EQ(value(figures).toString(), before);

    auto f = test::openMenuScreen<sales::TfrmSdEvaluateCheck>(*dm, QStringLiteral("案件承接评估"));
    ASSERT_TRUE(f);
    // Queried without a customer, unlike openCheck(), so the one record is what the screen lists
    // by itself.
    f->spdQueryClick();
    ASSERT_EQ(f->qryMain.recordCount(), 1);
    EXPECT_EQ(f->qryMain.value(QStringLiteral("ordid")).toString(), QStringLiteral("AJ2611200001"));
    // The same mark a real acceptance leaves: an unconfirmed contract with flag 2.
    EXPECT_EQ(
        value(QStringLiteral("select ordchk || EvFlag from SD_Ordh where ordid = 'AJ2611200001'")).toString(),
        QStringLiteral("N2"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from Sd_Order_Pred_History where OrdID = 'AJ2611050001'"))
                  .toInt(),
              1);
    EXPECT_EQ(value(QStringLiteral("select count(distinct factid) from Sd_Order_ParmC")).toInt(), 2);
}

// The parameter dialog: each tab opens its table; a fee posted without a kind is a fixed fee,
// a default posted without a company the login company's; the grade and mix drop-downs are filled.
TEST_F(CaseScreensTest, ParameterScreenTablesAndDefaults) {
    // These two rows feed the drop-downs: the grade goes to column 0 and the formula number to
    // column 2 of the first grid.
    exec(QStringLiteral("insert into pub_strength (strength, memo) values ('C30', '')"));
    exec(QStringLiteral(
        "insert into QS_BOM (compid, factid, formulaid, strength) values ('01', '03', 'TKH30', 'C30')"));
    // Created directly and not through the menu, so no menu node or rights are involved.
    sales::TfrmSDSEvaluateParm f;
    f.show();
    EXPECT_TRUE(f.qryNKF.active());
    EXPECT_EQ(f.qryNKF.recordCount(), 1);
    EXPECT_TRUE(f.gdtvNKF->column(0).comboItems.contains(QStringLiteral("C30")));
    EXPECT_TRUE(f.gdtvNKF->column(2).comboItems.contains(QStringLiteral("TKH30")));
    // The fixed fees are still closed; their table opens when its tab is chosen.
    EXPECT_FALSE(f.qryFix.active());
    f.pgcParm->setCurrentIndex(1);
    // Stops the test if the table is closed, since appending below needs it open.
    ASSERT_TRUE(f.qryFix.active());
    EXPECT_EQ(f.qryFix.recordCount(), 2);
    // ctype is left unset on purpose: it has to be filled in by the time the row is posted.
    ASSERT_DB(f.qryFix.append());
    f.qryFix.setValue(QStringLiteral("idno"), QStringLiteral("9903"));
    f.qryFix.setValue(QStringLiteral("idname"), QStringLiteral("其它"));
    f.qryFix.setValue(QStringLiteral("idvalue"), 1.5);
    ASSERT_DB(f.qryFix.post());
    EXPECT_EQ(value(QStringLiteral("select ctype from SD_FixFees where idno = '9903'")).toString(),
              QStringLiteral("固定费用"));
    f.pgcParm->setCurrentIndex(4);
    ASSERT_TRUE(f.qryDef.active());
    EXPECT_EQ(f.qryDef.value(QStringLiteral("yymm")).toString(), QStringLiteral("202612"));  // newest first
    ASSERT_DB(f.qryDef.append());
    // The worked case has defaults for plant 03 alone, so plant 04 identifies the new row in the
    // select below. compid is left unset.
    f.qryDef.setValue(QStringLiteral("factid"), QStringLiteral("04"));
    f.qryDef.setValue(QStringLiteral("yymm"), QStringLiteral("202701"));
    ASSERT_DB(f.qryDef.post());
    EXPECT_EQ(value(QStringLiteral("select compid from Sd_Order_ParmC where factid = '04'")).toString(),
              dm->CompID);
}

}  // namespace
