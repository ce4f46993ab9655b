// The screens that work on contracts after their confirmation and the cases with their payment
// plans, opened from their menu rows on the real databases, with the server procedures behind
// them: the change with its history (vrt_gentxid), closing through AuditBill, the bans, the
// monthly forecast (sd_batPreShip) and the payment lines (PSd_CopyPayMx).
#include "framework/db/storedproc.h"
#include "framework/forms/USelectData.h"
#include "framework/forms/UbaseData.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/handover.h"
#include "framework/ui/dbnavigator.h"
#include "framework/ui/gridview.h"
#include "sales/USDOrdForbid.h"
#include "sales/USDOrderPayPrediction.h"
#include "sales/USDordShipPlan.h"
#include "sales/USDorderClosed.h"
#include "sales/USDorder_Change.h"
#include "sales/USDorder_ChangeQry.h"
#include "sales/registry.h"
#include "server/server.h"
#include "tests/support/menuscreen.h"
#include "tests/support/testdb.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <thread>

using namespace torva;

namespace {

// Run by SetUp for each test. Contracts and cases name customer C01, contracts also salesperson
// S001, and plant 03 is the second plant from which tests take contracts that plant 01 must not
// see or plan.
constexpr char16_t kRows[] =
    uR"(insert into hr_employee (compid, empid, empname, isSaler, onoff) values ('01', 'S001', '张销售', '1', '1');
insert into crm_customer (custid, longname, shortname, useing, compid) values ('C01', '甲建设工程公司', '甲建设', '1', '01');
insert into pub_factory (compid, factid, factname, factprop) values ('01', '03', '一分厂', 3);)";

// The bound values are those the tests vary: company, plant, the two dates, confirmation and
// closing. Customer, project name 一号工程 and settlement 月底 stay fixed, so expected names in the
// tests can be literals.
constexpr char16_t kContractSql[] =
    uR"(insert into SD_Ordh (ordid, compid, ordfactid, ordtype, Custid, custName, EngName, SendAddr, empid,
  orddate, ordh38, placetype, ordh39, ordchk, closed) values
  (:ordid, :compid, :factid, '01', 'C01', '甲建设工程公司', '一号工程', '一号路', 'S001', :orddate, :ordh38, '01', '月底',
   :ordchk, :closed))";
// :stgid is bound twice, so strength and stgid hold the same text and a grade can be looked up
// through either column. The quantity is fixed at 100.
constexpr char16_t kGradeSql[] =
    uR"(insert into SD_ordb (ordid, stgid, strength, uniprice, qty) values (:ordid, :stgid, :stgid, :price, 100))";

// A case starts unconfirmed (ordchk N) and open (closed 0). Its quantity and amount totals are not
// set here, so the totals a test reads later come from the code under test.
constexpr char16_t kCaseSql[] =
    uR"(insert into Sd_Order_Prediction (ordid, compid, ordfactid, Custid, custName, EngName, orddate, paydate,
  ordh39, ordchk, closed, EvFlag) values (:ordid, :compid, '01', 'C01', '甲建设工程公司', '案件工程', :orddate,
  :paydate, :ordh39, 'N', '0', :evflag))";
// The price is fixed at 300, so :amt has to be bound as quantity times 300; addDelivery keeps the
// two in step.
constexpr char16_t kDeliverySql[] =
    uR"(insert into Sd_Order_GoodsMx (OrderID, yymm, tqd, qty, price, amt) values (:ordid, :yymm, 'C30', :qty, 300, :amt))";
// The amount goes in as 0. A non-zero pamt on such a line therefore proves that a recalculation
// ran, and a remaining 0 proves that none did.
constexpr char16_t kPaySql[] =
    uR"(insert into Sd_Order_PayMx (OrderID, yymm, pyymm, pDate, pRate, pamt) values (:ordid, :yymm, :pyymm, :pdate, :prate, 0))";

// One column of a dataset from top to bottom, in the dataset's own order. A closed dataset and an
// unknown field both give an empty list, so a test that expects values fails on them instead of
// reading out of range.
QStringList columnValues(db::Dataset& d, const QString& field) {
    QStringList out;
    const int c = d.fieldIndex(field);
    // The conditions run left to right: recordCount is asked only of an open dataset with a known
    // column. Trimming in the body lets values padded with blanks compare equal to plain literals.
    for (int r = 0; d.active() && c >= 0 && r < d.recordCount(); ++r)
        out << d.cell(r, c).toString().trimmed();
    return out;
}

// Runs an operation and turns a RefusedError into its message, with an empty string for
// acceptance. Exceptions of other types pass through and fail the test, so a technical failure
// cannot be taken for a business refusal.
template <class F>
QString refusal(F&& operation) {
    try {
        operation();
    } catch (const db::RefusedError& e) {
        return e.message();
    }
    return {};
}

// Shared base of the contract and case tests. The add helpers write rows directly through
// dm->dbcon, the procedure helpers call the server procedures, and the open helpers start a screen
// from its menu text, so a test can prepare data on one route and check it on another.
class ContractWorkTest : public test::DbTest {
protected:
    // The base set-up comes first because dm is used right after it. The screens have to be
    // registered before open() looks them up by menu text.
    void SetUp() override {
        DbTest::SetUp();
        forms::registerDialogBases();
        sales::registerContractScreens();
        sales::registerContractWorkScreens();
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kRows)));
    }
    // handOver() gives access to state that outlives a screen. Resetting it keeps values left by
    // one test from reaching a screen opened in the next.
    void TearDown() override {
        forms::handOver() = forms::HandOver{};
        DbTest::TearDown();
    }

    // The same six flags go to each screen, so tests differ only by menu row and data. Callers
    // check the returned pointer with ASSERT_TRUE before they use it.
    template <class Screen>
    std::unique_ptr<Screen> open(const QString& menuText) {
        return test::openMenuScreen<Screen>(*dm, menuText, {true, true, true, true, false, false});
    }
    // Opens a screen and lists one contract by its number, leaving the other query fields as the
    // screen filled them. If opening fails, the query is skipped and the null pointer goes back
    // for the caller's ASSERT_TRUE to report.
    template <class Screen>
    std::unique_ptr<Screen> openContract(const QString& menuText, const QString& ordid) {
        auto f = open<Screen>(menuText);
        if (f) {
            f->edtOrdid->setText(ordid);
            f->spdQueryClick();
        }
        return f;
    }

    // Only number, confirmation and closing have to be given. The defaults describe a contract of
    // company 01 and plant 01 signed on 20261015 with ordh38 20270131, a span that touches four
    // calendar months; the forecast tests count on those four.
    void addContract(const QString& ordid, const QString& ordchk, const QString& closed,
                     const QString& orddate = QStringLiteral("20261015"),
                     const QString& ordh38 = QStringLiteral("20270131"),
                     const QString& factid = QStringLiteral("01"),
                     const QString& compid = QStringLiteral("01")) {
        EXPECT_DB(dm->dbcon.exec(QString::fromUtf16(kContractSql), {{QStringLiteral("ordid"), ordid},
                                                                    {QStringLiteral("compid"), compid},
                                                                    {QStringLiteral("factid"), factid},
                                                                    {QStringLiteral("orddate"), orddate},
                                                                    {QStringLiteral("ordh38"), ordh38},
                                                                    {QStringLiteral("ordchk"), ordchk},
                                                                    {QStringLiteral("closed"), closed}}));
    }
    void addGrade(const QString& ordid, const QString& stgid, double price) {
        EXPECT_DB(dm->dbcon.exec(QString::fromUtf16(kGradeSql), {{QStringLiteral("ordid"), ordid},
                                                                 {QStringLiteral("stgid"), stgid},
                                                                 {QStringLiteral("price"), price}}));
    }
    // Reads one value straight from the database, past the screens' datasets, so it shows what was
    // really stored and not what a grid still displays.
    QVariant stored(const QString& sql, const db::Params& params = {}) {
        QVariant v;
        EXPECT_DB(v = dm->dbcon.scalar(sql, params));
        return v;
    }
    // Counts the whole table without a filter, so an expected number includes the rows of every
    // contract in the test. The name is joined into the text because a table name cannot be a
    // bound parameter; callers pass literals.
    int count(const QString& table) {
        return stored(QStringLiteral("select count(*) from ") + table).toInt();
    }
    // A procedure run as the screens run it; its refusal, or empty.
    QString run(const QString& name,
                const std::vector<std::tuple<const char*, db::ParamType, int, QVariant>>& params) {
        // Uses the connection that the screens share through dm, so the procedure works on the
        // same data as they do.
        db::StoredProc proc(dm->dbcon, name);
        // Every parameter is an input. The procedures report a refusal by an exception and not by
        // an output value, which is why the caught message is the whole result.
        for (const auto& [param, type, size, value] : params)
            proc.addParam(QString::fromLatin1(param), type, size, db::ParamDir::Input, value);
        // Catches DbError, not only a refusal, so a technical failure also comes back as text. A
        // test that expects an empty string then shows the error text in its failure.
        try {
            proc.execute();
        } catch (const db::DbError& e) {
            return e.message();
        }
        return {};
    }
    // Closes or reopens a contract: type Y turns closed from 0 to 1 and type N turns it back. The
    // form name passed is the menu text of the closing screen.
    QString audit(const QString& ordid, const QString& type) {
        return run(QStringLiteral("AuditBill"),
                   {{"@frmname", db::ParamType::Text, 50, QStringLiteral("合同结案")},
                    {"@BillNo", db::ParamType::Text, 20, ordid},
                    {"@Type", db::ParamType::Text, 20, type}});
    }
    // Records a change as user 0001. The two-workstation test uses 0002 for its second caller, so
    // the rows of the two can be told apart.
    QString recordChange(const QString& ordid, const QString& memo) {
        return run(QStringLiteral("vrt_gentxid"),
                   {{"@ordid", db::ParamType::Text, 24, ordid},
                    {"@userid", db::ParamType::Text, 10, QStringLiteral("0001")},
                    {"@memo", db::ParamType::Text, 200, memo}});
    }
    // Plans a contract on behalf of the given plant, from the month it was signed up to the month
    // of validdate (yyyyMMdd). The plant is compared with the contract's own, so a foreign
    // contract is refused.
    QString forecast(const QString& factid, const QString& ordid, const QString& validdate) {
        return run(QStringLiteral("sd_batPreShip"), {{"@factid", db::ParamType::Text, 2, factid},
                                                     {"@ordid", db::ParamType::Text, 12, ordid},
                                                     {"@validdate", db::ParamType::Text, 8, validdate}});
    }
    // Flag 1 copies the plan of the earliest planned month to delivery months without lines, flag
    // 2 spreads the unplanned rest of a month over new pay months, and flag 3 recomputes amounts
    // from the rates. The month count matters to the split; the copy gives its normal result with
    // 7 and the recalculation with 0.
    QString copyPay(const QString& ordid, int months, int flag) {
        return run(QStringLiteral("PSd_CopyPayMx"),
                   {{"@OrderID", db::ParamType::Text, 20, ordid},
                    {"@userID", db::ParamType::Text, 10, QStringLiteral("0001")},
                    {"@mnMonth", db::ParamType::Integer, 0, months},
                    {"@Flag", db::ParamType::Integer, 0, flag}});
    }

    // By default a case that is not submitted (EvFlag 0) with pay day 25. The dates are fixed at
    // 20100301 and 20101231, which gives the delivery months 201003 to 201012 that the screen
    // accepts.
    void addCase(const QString& ordid, const QString& evflag = QStringLiteral("0"),
                 const QString& ordh39 = QStringLiteral("25"), const QString& compid = QStringLiteral("01")) {
        EXPECT_DB(dm->dbcon.exec(QString::fromUtf16(kCaseSql),
                                 {{QStringLiteral("ordid"), ordid},
                                  {QStringLiteral("compid"), compid},
                                  {QStringLiteral("orddate"), QStringLiteral("20100301")},
                                  {QStringLiteral("paydate"), QStringLiteral("20101231")},
                                  {QStringLiteral("ordh39"), ordh39},
                                  {QStringLiteral("evflag"), evflag}}));
    }
    // The amount is derived here, so 200 gives 60,000. Rows go in past the screen, hence months
    // outside the contract's span, such as 201001, are possible and the header totals stay
    // untouched.
    void addDelivery(const QString& ordid, const QString& yymm, double qty) {
        EXPECT_DB(dm->dbcon.exec(QString::fromUtf16(kDeliverySql), {{QStringLiteral("ordid"), ordid},
                                                                    {QStringLiteral("yymm"), yymm},
                                                                    {QStringLiteral("qty"), qty},
                                                                    {QStringLiteral("amt"), qty * 300}}));
    }
    // Writes a line without the screen's checks on rates and days and with amount 0, so tests can
    // build half-planned months.
    void addPay(const QString& ordid, const QString& yymm, const QString& pyymm, int day, double rate) {
        EXPECT_DB(dm->dbcon.exec(QString::fromUtf16(kPaySql), {{QStringLiteral("ordid"), ordid},
                                                               {QStringLiteral("yymm"), yymm},
                                                               {QStringLiteral("pyymm"), pyymm},
                                                               {QStringLiteral("pdate"), day},
                                                               {QStringLiteral("prate"), rate}}));
    }
    // The payment lines of a case as "yymm>pyymm/day rate% amount", in order.
    QStringList payLines(const QString& ordid) {
        db::ResultSet rs;
        // The id is the last sort key, so lines with the same sales and pay month keep a definite
        // order and the expected lists can be compared as they stand.
        EXPECT_DB(rs = dm->dbcon.select(
                      QStringLiteral(
                          "select yymm, pyymm, pDate, pRate, pamt from Sd_Order_PayMx where OrderID = :o "
                          "order by yymm, pyymm, id"),
                      {{QStringLiteral("o"), ordid}}));
        QStringList out;
        // The rate is printed without padding zeros (70, 33.33) and the amount always with two
        // decimals, giving for example "201001>201002/15 70% 21000.00".
        for (const db::Row& r : rs.rows)
            out << QStringLiteral("%1>%2/%3 %4% %5")
                       .arg(r[0].toString().trimmed(), r[1].toString().trimmed(), r[2].toString())
                       .arg(r[3].toDouble())
                       .arg(r[4].toDouble(), 0, 'f', 2);
        return out;
    }
};

// The calls alternate between two contracts to show that each has its own counter: HT01, HT02,
// HT01 give HT01-001, HT02-001 and HT01-002. The memo's outer blanks are dropped.
TEST_F(ContractWorkTest, ChangeRecordsAreNumberedPerContractAndCopyTheHeader) {
    addContract(QStringLiteral("HT01"), QStringLiteral("Y"), QStringLiteral("0"));
    addContract(QStringLiteral("HT02"), QStringLiteral("Y"), QStringLiteral("0"));
    EXPECT_EQ(recordChange(QStringLiteral("HT01"), QStringLiteral("  单价调整 ")), QString());
    EXPECT_EQ(recordChange(QStringLiteral("HT02"), QStringLiteral("延期")), QString());
    // The rename falls between the two changes of HT01. Record 001 must keep 一号工程 and 002 must
    // carry 二号工程, which shows that the header is copied when the change is recorded and not looked
    // up later.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update SD_Ordh set EngName = '二号工程' where ordid = 'HT01'")));
    EXPECT_EQ(recordChange(QStringLiteral("HT01"), QStringLiteral("改名")), QString());
    db::ResultSet rs;
    EXPECT_DB(rs = dm->dbcon.select(QStringLiteral("select ordtxid, otxmemo, updid, EngName, compid, "
                                                   "ordfactid, custid, orddate, ordh38 from sd_Ordhtx "
                                                   "order by ordtxid")));
    QStringList rows;
    // Each record becomes one string, so a failed comparison shows the whole row and not a single
    // cell.
    for (const db::Row& r : rs.rows) {
        QStringList cells;
        for (const QVariant& v : r) cells << v.toString();
        rows << cells.join(QLatin1Char('|'));
    }
    EXPECT_EQ(rows,
              (QStringList{QStringLiteral("HT01-001|单价调整|0001|一号工程|01|01|C01|20261015|20270131"),
                           QStringLiteral("HT01-002|改名|0001|二号工程|01|01|C01|20261015|20270131"),
                           QStringLiteral("HT02-001|延期|0001|一号工程|01|01|C01|20261015|20270131")}));
    // The time depends on the clock and is therefore left out of the compared rows; only its
    // presence can be checked.
    EXPECT_FALSE(stored(QStringLiteral("select updtime from sd_Ordhtx where ordtxid = 'HT01-001'")).isNull());
    // An unknown contract is refused before a history row is written, so the count stays at the
    // three records made above.
    EXPECT_EQ(recordChange(QStringLiteral("HT99"), QStringLiteral("x")),
              QStringLiteral("合同编号HT99不存在！"));
    EXPECT_EQ(count(QStringLiteral("sd_Ordhtx")), 3);
}

TEST_F(ContractWorkTest, ClosingThroughAuditBillFollowsConfirmationAndState) {
    addContract(QStringLiteral("HT01"), QStringLiteral("N"), QStringLiteral("0"));
    addContract(QStringLiteral("HT02"), QStringLiteral("Y"), QStringLiteral("0"));
    // One call and the state it must leave behind. An empty refusal means the call is accepted;
    // closedAfter is null where the contract does not exist and there is no state to read.
    struct Step {
        const char* ordid;
        const char* type;
        QString refusal;
        const char* closedAfter;
    };
    // The order matters because HT02 carries its state from step to step: reopening is refused
    // while it is open, Y closes it, a second Y is refused, and N opens it again. HT01 is
    // unconfirmed and stays open.
    const Step steps[] = {
        {"HT01", "Y", QStringLiteral("此合同尚未确认！"), "0"},
        {"HT02", "N", QStringLiteral("此合同尚未结案！"), "0"},
        {"HT02", "Y", {}, "1"},
        {"HT02", "Y", QStringLiteral("此合同已经结案！不能再编辑！"), "1"},
        {"HT02", "N", {}, "0"},
        {"HT99", "Y", QStringLiteral("合同编号HT99不存在！"), nullptr},
        {"HT99", "N", QStringLiteral("合同编号HT99不存在！"), nullptr},
    };
    for (const Step& s : steps) {
        const QString ordid = QString::fromLatin1(s.ordid);
        EXPECT_EQ(audit(ordid, QString::fromLatin1(s.type)), s.refusal) << s.ordid << " " << s.type;
        // The state is read after refusals as well, which proves that a refused call left the
        // contract as it was.
        if (s.closedAfter) {
            EXPECT_EQ(stored(QStringLiteral("select closed from SD_Ordh where ordid = :o"),
                             {{QStringLiteral("o"), ordid}})
                          .toString(),
                      QString::fromLatin1(s.closedAfter))
                << s.ordid << " " << s.type;
        }
    }
    // Closing and reopening touch only the closed flag; the confirmation must survive the round
    // trip.
    EXPECT_EQ(stored(QStringLiteral("select ordchk from SD_Ordh where ordid = 'HT02'")).toString(),
              QStringLiteral("Y"));
}

TEST_F(ContractWorkTest, ForecastAddsEveryGradeAndMonthOnceAndKeepsTypedRows) {
    addContract(QStringLiteral("HT01"), QStringLiteral("Y"), QStringLiteral("0"));
    addGrade(QStringLiteral("HT01"), QStringLiteral("C30"), 360);
    addGrade(QStringLiteral("HT01"), QStringLiteral("C35"), 390);
    // Two grades over the months 202610, 202611, 202612 and 202701 give 2 x 4 = 8 rows. The
    // signing month counts in full although the contract starts on the 15th.
    EXPECT_EQ(forecast(QStringLiteral("01"), QStringLiteral("HT01"), QStringLiteral("20270131")), QString());
    EXPECT_EQ(stored(QStringLiteral("select count(*) from SD_ords where ordid = 'HT01'")).toInt(), 8);
    EXPECT_EQ(stored(QStringLiteral("select min(saleyymm) || '-' || max(saleyymm) from SD_ords")).toString(),
              QStringLiteral("202610-202701"));
    // Each generated row takes the price of its own grade, so C35 has 390 in every month and not
    // the 360 of C30.
    EXPECT_EQ(
        stored(QStringLiteral("select uniprice from SD_ords where strength = 'C35' and saleyymm = '202612'"))
            .toDouble(),
        390);
    // Prepares the second run with one row that a user has filled in and, by the delete below, one
    // that is missing.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral(
        "update SD_ords set saleqty = 50, saleamt = 18000 where strength = 'C30' and saleyymm = '202611'")));
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("delete from SD_ords where strength = 'C35' and saleyymm = '202701'")));
    // The rerun finds seven rows and adds only the missing C35 row of 202701, which makes eight
    // again. The typed 50 stays, so generating again is no way to reset the plan.
    EXPECT_EQ(forecast(QStringLiteral("01"), QStringLiteral("HT01"), QStringLiteral("20270131")), QString());
    EXPECT_EQ(stored(QStringLiteral("select count(*) from SD_ords where ordid = 'HT01'")).toInt(), 8);
    EXPECT_EQ(
        stored(QStringLiteral("select saleqty from SD_ords where strength = 'C30' and saleyymm = '202611'"))
            .toDouble(),
        50);

    // HT02 has no grades and HT03 belongs to plant 03. HT03 does get a grade, so its refusal can
    // only come from the plant and not from missing lines.
    addContract(QStringLiteral("HT02"), QStringLiteral("Y"), QStringLiteral("0"));
    addContract(QStringLiteral("HT03"), QStringLiteral("Y"), QStringLiteral("0"), QStringLiteral("20261015"),
                QStringLiteral("20270131"), QStringLiteral("03"));
    addGrade(QStringLiteral("HT03"), QStringLiteral("C30"), 360);
    // One failing condition per row. 20261014 is the day before the signing date 20261015, the
    // latest date that is too early; the empty date gives the same message.
    const std::tuple<const char*, const char*, QString> refusals[] = {
        {"HT01", "", QStringLiteral("有效日期不能为空或早于合同开始日期！")},
        {"HT01", "20261014", QStringLiteral("有效日期不能为空或早于合同开始日期！")},
        {"HT02", "20270131", QStringLiteral("此合同没有合同明细，不能生成！")},
        {"HT03", "20270131", QStringLiteral("此合同不是本厂合同，不能生成！")},
        {"HT99", "20270131", QStringLiteral("合同编号HT99不存在！")},
    };
    for (const auto& [ordid, date, message] : refusals)
        EXPECT_EQ(forecast(QStringLiteral("01"), QString::fromLatin1(ordid), QString::fromLatin1(date)),
                  message)
            << ordid << " " << date;
    // None of the refused calls added a row: the eight of HT01 are all there is.
    EXPECT_EQ(count(QStringLiteral("SD_ords")), 8);
}

TEST_F(ContractWorkTest, PaymentLinesAreRecomputedCopiedAndSplit) {
    const QString c = QStringLiteral("AJ01");
    // 月底 settles at the month's end, which decides the days of copied and split lines below. Lines
    // that exist already keep their own day.
    addCase(c, QStringLiteral("0"), QStringLiteral("月底"));
    addDelivery(c, QStringLiteral("201001"), 100);  // 30,000
    addDelivery(c, QStringLiteral("201002"), 200);  // 60,000
    addDelivery(c, QStringLiteral("201003"), 200);  // 60,000
    // Month 201001 is fully planned (70 + 30), 201002 has no line and 201003 is planned to 40 %
    // only. These three states are what copying and splitting have to tell apart.
    addPay(c, QStringLiteral("201001"), QStringLiteral("201002"), 15, 70);
    addPay(c, QStringLiteral("201001"), QStringLiteral("201003"), 31, 30);
    addPay(c, QStringLiteral("201003"), QStringLiteral("201004"), 30, 40);

    // Recomputing fills the zero amounts from the month's delivery: 30,000 x 70 % = 21,000, 30,000
    // x 30 % = 9,000 and 60,000 x 40 % = 24,000. Rates, pay months and days stay as they are, even
    // the 15th under 月底.
    EXPECT_EQ(copyPay(c, 0, 3), QString());
    EXPECT_EQ(payLines(c), (QStringList{QStringLiteral("201001>201002/15 70% 21000.00"),
                                        QStringLiteral("201001>201003/31 30% 9000.00"),
                                        QStringLiteral("201003>201004/30 40% 24000.00")}));
    // The earliest planned month is the model of every delivery month without lines; the pay day
    // 31 falls on the end of April, the 15th on the month's end under 月底.
    EXPECT_EQ(copyPay(c, 7, 1), QString());
    // The pay months keep their distance from the sales month: one and two months after 201001
    // become 201003 and 201004 for 201002, with 60,000 x 70 % = 42,000 and 60,000 x 30 % = 18,000.
    // Month 201003 has a line already, so it is not filled up although it is only partly planned.
    EXPECT_EQ(payLines(c), (QStringList{QStringLiteral("201001>201002/15 70% 21000.00"),
                                        QStringLiteral("201001>201003/31 30% 9000.00"),
                                        QStringLiteral("201002>201003/31 70% 42000.00"),
                                        QStringLiteral("201002>201004/30 30% 18000.00"),
                                        QStringLiteral("201003>201004/30 40% 24000.00")}));
    // The rest of 60 % over three months after the last pay month.
    EXPECT_EQ(copyPay(c, 3, 2), QString());
    // The existing line pays in 201004, so the three new ones start with 201005. Each takes 60 / 3
    // = 20 % of 60,000 = 12,000, on the last day of its month. mid(5) skips the five lines that
    // were there before.
    EXPECT_EQ(payLines(c).mid(5), (QStringList{QStringLiteral("201003>201005/31 20% 12000.00"),
                                               QStringLiteral("201003>201006/30 20% 12000.00"),
                                               QStringLiteral("201003>201007/31 20% 12000.00")}));
    // Only 201003 had something left to split; the two fully planned months gained no line, so 5 +
    // 3 = 8.
    EXPECT_EQ(payLines(c).size(), 8);

    // The second case covers rounding and a fixed pay day: settlement "10" puts each new line on
    // the 10th.
    const QString d = QStringLiteral("AJ02");
    addCase(d, QStringLiteral("0"), QStringLiteral("10"));
    addDelivery(d, QStringLiteral("201002"), 10);  // 3,000
    // With no line planned yet, splitting starts in the month after the delivery. 100 / 3 is
    // rounded to 33.33 and the last line takes the remainder 33.34, so the rates add up to 100 and
    // the amounts 999.90 + 999.90 + 1000.20 to exactly 3,000.
    EXPECT_EQ(copyPay(d, 3, 2), QString());
    EXPECT_EQ(payLines(d), (QStringList{QStringLiteral("201002>201003/10 33.33% 999.90"),
                                        QStringLiteral("201002>201004/10 33.33% 999.90"),
                                        QStringLiteral("201002>201005/10 33.34% 1000.20")}));

    // AJ03 is submitted and AJ04 closed. The two states have messages of their own, and either one
    // blocks even the recalculation.
    addCase(QStringLiteral("AJ03"), QStringLiteral("1"));
    addCase(QStringLiteral("AJ04"));
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("update Sd_Order_Prediction set closed = '1' where ordid = 'AJ04'")));
    EXPECT_EQ(copyPay(QStringLiteral("AJ03"), 0, 3), QStringLiteral("此案件已经送审，不能再编辑！"));
    EXPECT_EQ(copyPay(QStringLiteral("AJ04"), 0, 3), QStringLiteral("此案件已经结案，不能再编辑！"));
    // A split into zero months has no meaning and is refused, while the other two flags do accept
    // 0 as the month count.
    EXPECT_EQ(copyPay(d, 0, 2), QStringLiteral("请输入平均拆分的月数！"));
    EXPECT_EQ(copyPay(QStringLiteral("AJ99"), 0, 3), QStringLiteral("案件编号AJ99不存在！"));
    // AJ02 still has its three lines, so the refused split neither removed nor added any.
    EXPECT_EQ(payLines(d).size(), 3);
}

// Two workstations record changes of one contract and generate its forecast at the same time:
// the contract's lock keeps the change numbers distinct and the forecast rows single.
TEST_F(ContractWorkTest, TwoWorkstationsDrawDistinctChangeNumbersAndOneForecast) {
    addContract(QStringLiteral("HT01"), QStringLiteral("Y"), QStringLiteral("0"));
    addGrade(QStringLiteral("HT01"), QStringLiteral("C30"), 360);
    // With this many rounds on each side the two callers overlap often enough to collide if the
    // numbering or the forecast were not serialized.
    constexpr int kRuns = 40;
    // Written by the second thread only and read after join(), so it needs no lock.
    QString otherError;
    std::thread other([&] {
        // An exception leaving a thread's function would end the whole test program through
        // std::terminate. It is caught here and handed over as text.
        try {
            // The thread opens a connection of its own, as a second workstation would, so the two
            // sides meet only in the database and not in shared client objects.
            db::Connection connection(db::Database::Business);
            connection.open(settings);
            // Each round runs both procedures in the same order as the main thread. The first
            // error leaves the loop, so a failure is reported once and not forty times.
            for (int i = 0; i < kRuns; ++i) {
                db::StoredProc change(connection, QStringLiteral("vrt_gentxid"));
                change.addParam(QStringLiteral("@ordid"), db::ParamType::Text, 24, db::ParamDir::Input,
                                QStringLiteral("HT01"));
                change.addParam(QStringLiteral("@userid"), db::ParamType::Text, 10, db::ParamDir::Input,
                                QStringLiteral("0002"));
                change.addParam(QStringLiteral("@memo"), db::ParamType::Text, 200, db::ParamDir::Input,
                                QStringLiteral("乙"));
                change.execute();
                db::StoredProc plan(connection, QStringLiteral("sd_batPreShip"));
                plan.addParam(QStringLiteral("@factid"), db::ParamType::Text, 2, db::ParamDir::Input,
                              QStringLiteral("01"));
                plan.addParam(QStringLiteral("@ordid"), db::ParamType::Text, 12, db::ParamDir::Input,
                              QStringLiteral("HT01"));
                plan.addParam(QStringLiteral("@validdate"), db::ParamType::Text, 8, db::ParamDir::Input,
                              QStringLiteral("20270131"));
                plan.execute();
            }
        } catch (const db::DbError& e) {
            otherError = e.details();
        }
    });
    // EXPECT is used here rather than ASSERT: returning from the test before join() would destroy
    // a running thread object and terminate the program.
    for (int i = 0; i < kRuns; ++i) {
        EXPECT_EQ(recordChange(QStringLiteral("HT01"), QStringLiteral("甲")), QString());
        EXPECT_EQ(forecast(QStringLiteral("01"), QStringLiteral("HT01"), QStringLiteral("20270131")),
                  QString());
    }
    // The thread has to finish before its error text and the final row counts are read.
    other.join();
    EXPECT_EQ(otherError, QString());
    // Both sides together record 80 changes. 80 rows with 80 distinct numbers and a highest number
    // of HT01-080 mean that no number was drawn twice and none was skipped.
    EXPECT_EQ(count(QStringLiteral("sd_Ordhtx")), 2 * kRuns);
    EXPECT_EQ(stored(QStringLiteral("select count(distinct ordtxid) from sd_Ordhtx")).toInt(), 2 * kRuns);
    // The maximum is taken over text. That works because the suffix is padded to three digits:
    // "080" sorts after "079" just as the numbers do.
    EXPECT_EQ(stored(QStringLiteral("select max(ordtxid) from sd_Ordhtx")).toString(),
              QStringLiteral("HT01-080"));
    // One grade over four months. Eighty runs must not give more rows than a single one.
    EXPECT_EQ(count(QStringLiteral("SD_ords")), 4);
}

TEST_F(ContractWorkTest, ChangeScreenListsConfirmedContractsOfThePlantAndRecordsSavedChanges) {
    // All four contracts are signed in November 2026, so the month alone would find each of them.
    // HT02 drops out as unconfirmed and HT03 for its plant, whereas the closed HT04 stays in the
    // list.
    addContract(QStringLiteral("HT01"), QStringLiteral("Y"), QStringLiteral("0"), QStringLiteral("20261105"));
    addContract(QStringLiteral("HT02"), QStringLiteral("N"), QStringLiteral("0"), QStringLiteral("20261106"));
    addContract(QStringLiteral("HT03"), QStringLiteral("Y"), QStringLiteral("0"), QStringLiteral("20261107"),
                QStringLiteral("20270131"), QStringLiteral("03"));
    addContract(QStringLiteral("HT04"), QStringLiteral("Y"), QStringLiteral("1"), QStringLiteral("20261108"));
    addGrade(QStringLiteral("HT04"), QStringLiteral("C30"), 360);
    auto f = open<sales::TfrmSDorder_Change>(QStringLiteral("合同变更管理"));
    ASSERT_TRUE(f);
    // The screen starts with the current month, which depends on the day the test runs; the query
    // therefore gets a fixed month below.
    EXPECT_EQ(f->edtDate->text(), QDate::currentDate().toString(QStringLiteral("yyyyMM")));
    f->edtDate->setText(QStringLiteral("202611"));
    f->spdQueryClick();
    EXPECT_EQ(columnValues(f->qryMain, QStringLiteral("ordid")), (QStringList{"HT01", "HT04"}));
    // Five digits are neither a month nor a day. The screen complains and closes the earlier
    // result, so no old list stays visible under a wrong condition.
    f->edtDate->setText(QStringLiteral("20261"));
    f->spdQueryClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("请输入正确的年月或日期！")});
    EXPECT_FALSE(f->qryMain.active());
    // Messages pile up in user and are compared as a whole list, so they are cleared between the
    // steps.
    user->clear();

    // The unusable date is still in its field, yet the query works without a complaint: a contract
    // number takes precedence over the date.
    f->edtOrdid->setText(QStringLiteral("HT01"));
    f->spdQueryClick();
    ASSERT_EQ(columnValues(f->qryMain, QStringLiteral("ordid")), QStringList{"HT01"});
    EXPECT_TRUE(f->pnlHead->isEnabled());
    EXPECT_EQ(f->pgcDetail->count(), 2);
    f->spdEditClick();
    ASSERT_TRUE(f->qryMain.editing());
    // The new project name must show up in the history row, which means that the change is
    // recorded after the header has been saved and holds the new state, not the previous one.
    f->qryMain.setValue(QStringLiteral("EngName"), QStringLiteral("一号工程二期"));
    f->memReason->setPlainText(QStringLiteral("  单价调整 "));
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    EXPECT_EQ(
        stored(QStringLiteral("select otxmemo || '|' || EngName from sd_Ordhtx where ordtxid = 'HT01-001'"))
            .toString(),
        QStringLiteral("单价调整|一号工程二期"));
    user->clear();

    // An empty reason: the contract is saved, no history.
    f->spdEditClick();
    // The reason field is not touched by the test, so it must have been emptied since the last
    // save; otherwise this change would be recorded under the old reason. The header is saved
    // first and the missing reason reported afterwards.
    f->qryMain.setValue(QStringLiteral("maxqty"), 9000);
    f->spdSaveClick();
    EXPECT_EQ(user->texts(),
              (QStringList{QStringLiteral("保存成功！"), QStringLiteral("没有输入异动原因！")}));
    EXPECT_EQ(stored(QStringLiteral("select maxqty from SD_Ordh where ordid = 'HT01'")).toDouble(), 9000);
    user->clear();

    // A refused save writes no history either.
    f->spdEditClick();
    // A null in a required field makes the save fail. The reason is filled in on purpose, so that
    // a missing history row can only be due to the refused save.
    f->qryMain.setValue(QStringLiteral("EngName"), QVariant());
    f->memReason->setPlainText(QStringLiteral("去掉工程名"));
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("红色部分为必输项，不能为空")});
    // After a refused save the record stays in edit mode with the typed values, so the user can
    // correct it; the test has to cancel before going on.
    EXPECT_TRUE(f->qryMain.editing());
    f->spdCancelClick();
    EXPECT_EQ(count(QStringLiteral("sd_Ordhtx")), 1);
    user->clear();

    // Deleting a confirmed contract is refused; adding does nothing.
    f->spdDeleteClick();
    // The contract is confirmed, and that alone blocks the deletion, although its closed flag is
    // still 0.
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("单据已经确认，不能删除！")});
    f->spdAddClick();
    EXPECT_FALSE(f->qryMain.editing());
    user->clear();

    // A closed contract is neither edited nor are its lines changed.
    f->edtOrdid->setText(QStringLiteral("HT04"));
    f->spdQueryClick();
    f->spdEditClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("此合同已经结案，不能再编辑！")});
    EXPECT_FALSE(f->qryMain.editing());
    // Here edit() itself goes through and the closed state is checked when the line is posted.
    // That is why refusal() wraps post() only, and why the line has to be cancelled afterwards.
    f->qryOrdb.edit();
    f->qryOrdb.setValue(QStringLiteral("uniprice"), 999);
    EXPECT_EQ(refusal([&] { f->qryOrdb.post(); }), QStringLiteral("此合同已经结案，不能再编辑！"));
    f->qryOrdb.cancel();
    // Neither the attempt to add nor the attempt to delete changed the number of contracts.
    EXPECT_EQ(count(QStringLiteral("SD_Ordh")), 4);
}

TEST_F(ContractWorkTest, ChangeScreenChangesTheLinesOfAConfirmedContract) {
    addContract(QStringLiteral("HT01"), QStringLiteral("Y"), QStringLiteral("0"));
    addGrade(QStringLiteral("HT01"), QStringLiteral("C30"), 360);
    auto f = openContract<sales::TfrmSDorder_Change>(QStringLiteral("合同变更管理"), QStringLiteral("HT01"));
    ASSERT_TRUE(f);
    // Unlike on the history screen, confirmation does not lock the line page here, because
    // changing confirmed contracts is what this screen is for.
    EXPECT_TRUE(f->tsOrdb->isEnabled());
    f->qryOrdb.edit();
    f->qryOrdb.setValue(QStringLiteral("uniprice"), 375);
    // The counterpart of the refused post on a closed contract: the same edit goes through on an
    // open one and reaches the table.
    EXPECT_EQ(refusal([&] { f->qryOrdb.post(); }), QString());
    EXPECT_EQ(stored(QStringLiteral("select uniprice from SD_ordb where ordid = 'HT01'")).toDouble(), 375);
}

TEST_F(ContractWorkTest, HistoryScreenListsTheRecordsOfThePlantReadOnly) {
    addContract(QStringLiteral("HT01"), QStringLiteral("Y"), QStringLiteral("0"), QStringLiteral("20261105"));
    addContract(QStringLiteral("HT03"), QStringLiteral("Y"), QStringLiteral("0"), QStringLiteral("20261105"),
                QStringLiteral("20270131"), QStringLiteral("03"));
    addGrade(QStringLiteral("HT01"), QStringLiteral("C30"), 360);
    // Two records for HT01 and one for HT03 of plant 03. The third is there so that the list has
    // something to leave out.
    for (const char* ordid : {"HT01", "HT01", "HT03"})
        EXPECT_EQ(recordChange(QString::fromLatin1(ordid), QStringLiteral("调整")), QString());
    auto f = open<sales::TfrmSDorder_ChangeQry>(QStringLiteral("合同异动资料维护"));
    ASSERT_TRUE(f);
    // The first query runs with the screen's own date and raises no message. Only after the date
    // is cleared is a condition missing, hence exactly one message in the list.
    f->spdQueryClick();
    f->edtDate->clear();
    f->spdQueryClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("请输入合同号或合同签约年月！")});
    user->clear();
    // A year alone is enough as a date condition; it matches contracts signed on 20261105.
    f->edtDate->setText(QStringLiteral("2026"));
    f->spdQueryClick();
    EXPECT_TRUE(user->texts().isEmpty()) << user->texts().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(columnValues(f->qryMain, QStringLiteral("ordtxid")), (QStringList{"HT01-001", "HT01-002"}));
    // The lines below a history record are the contract's grades, reached through the contract and
    // not stored per change record.
    EXPECT_EQ(columnValues(f->qryOrdb, QStringLiteral("stgid")), QStringList{"C30"});
    EXPECT_EQ(f->pgcDetail->tabText(1), QStringLiteral("单价加价"));
    EXPECT_FALSE(f->tsOrdb->isEnabled());  // the contract is confirmed
    EXPECT_EQ(f->qryPlants.recordCount(), 2);
    // The three edit actions do nothing on this screen: the dataset stays out of edit mode and all
    // three records remain, HT03's included.
    f->spdAddClick();
    f->spdEditClick();
    f->spdDeleteClick();
    EXPECT_FALSE(f->qryMain.editing());
    EXPECT_EQ(count(QStringLiteral("sd_Ordhtx")), 3);
}

TEST_F(ContractWorkTest, ClosingScreenClosesAndReopensAListedContract) {
    addContract(QStringLiteral("HT01"), QStringLiteral("Y"), QStringLiteral("0"));
    addContract(QStringLiteral("HT02"), QStringLiteral("N"), QStringLiteral("0"));
    auto f = open<sales::TfrmSDorderClosed>(QStringLiteral("合同结案"));
    ASSERT_TRUE(f);
    f->edtDate->setText(QStringLiteral("202610"));
    f->spdQueryClick();
    // Only confirmed contracts are offered for closing, so HT02 is missing although it has the
    // same month.
    ASSERT_EQ(columnValues(f->qryMain, QStringLiteral("ordid")), QStringList{"HT01"});
    EXPECT_EQ(f->spdAudit->text(), QStringLiteral("结案"));
    EXPECT_EQ(f->spdAntiAudit->text(), QStringLiteral("反结"));
    EXPECT_TRUE(f->spdAudit->isVisibleTo(f.get()));
    // Exactly one of the two buttons is enabled, according to the closed flag of the current row.
    // This has to hold before the clicks below, because click() on a disabled button does nothing.
    EXPECT_TRUE(f->spdAudit->isEnabled());
    EXPECT_FALSE(f->spdAntiAudit->isEnabled());
    EXPECT_FALSE(f->navOrdb->isVisibleTo(f.get()));

    f->spdAudit->click();
    // The screen asks with the general audit question although its button reads 结案. Closing goes
    // on after the answer, as the stored flag shows.
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("您确定要审核吗?")});
    EXPECT_EQ(stored(QStringLiteral("select closed from SD_Ordh where ordid = 'HT01'")).toString(),
              QStringLiteral("1"));
    // The buttons and the label follow at once, without a new query, so the screen has taken over
    // the new state of the row.
    EXPECT_FALSE(f->spdAudit->isEnabled());
    EXPECT_TRUE(f->spdAntiAudit->isEnabled());
    EXPECT_EQ(f->lblStrClosed->text(), QStringLiteral("已结案"));
    user->clear();
    f->spdAntiAudit->click();
    EXPECT_EQ(stored(QStringLiteral("select closed from SD_Ordh where ordid = 'HT01'")).toString(),
              QStringLiteral("0"));
    EXPECT_TRUE(f->spdAudit->isEnabled());
    EXPECT_FALSE(f->spdAntiAudit->isEnabled());
    user->clear();

    f->spdDeleteClick();
    // The text ends in an ASCII exclamation mark, unlike the same message of the change screen
    // with its full-width one. The comparison is exact, so the two literals must not be merged.
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("单据已经确认，不能删除!")});
    EXPECT_EQ(count(QStringLiteral("SD_Ordh")), 2);
}

TEST_F(ContractWorkTest, ClosingScreenNumbersAContractFromThePlantMonthAndListedRows) {
    // The plant is set before the screen opens because it selects the listed rows and supplies the
    // first digit of new numbers.
    dm->FactID = QStringLiteral("03");
    for (int i = 1; i <= 3; ++i)
        addContract(QStringLiteral("HT0%1").arg(i), QStringLiteral("Y"), QStringLiteral("0"),
                    QStringLiteral("2026110%1").arg(i), QStringLiteral("20270131"), QStringLiteral("03"));
    auto f = open<sales::TfrmSDorderClosed>(QStringLiteral("合同结案"));
    ASSERT_TRUE(f);
    // The number is built from the plant's last digit, the two-digit year, the month and the given
    // count plus one in two digits: plant 03, 202611 and 11 give 3 + 2611 + 12. A full date gives
    // the same month part, and a year without a month gives an empty string.
    EXPECT_EQ(f->NewClosedOrderNo(QStringLiteral("202611"), 11), QStringLiteral("3261112"));
    EXPECT_EQ(f->NewClosedOrderNo(QStringLiteral("20261105"), 8), QStringLiteral("3261109"));
    EXPECT_EQ(f->NewClosedOrderNo(QStringLiteral("2026"), 3), QString());
    f->edtDate->setText(QStringLiteral("202611"));
    f->spdQueryClick();
    // These three rows are the count behind the next number: the insert below gets 3 + 1 = 04,
    // hence 3261104.
    ASSERT_EQ(f->qryMain.recordCount(), 3);
    f->spdAddClick();
    ASSERT_EQ(f->qryMain.state(), db::Dataset::State::Insert);
    EXPECT_EQ(f->qryMain.value(QStringLiteral("ordid")).toString(), QStringLiteral("3261104"));
    // A contract begun here leaves EvFlag null, whereas a case begun on the payment screen starts
    // with "0".
    EXPECT_TRUE(f->qryMain.value(QStringLiteral("EvFlag")).isNull());
    EXPECT_EQ(f->qryMain.value(QStringLiteral("ordfactid")).toString(), QStringLiteral("03"));
    f->spdCancelClick();
}

TEST_F(ContractWorkTest, BanListOffersOpenConfirmedContractsAndKeepsRowsWithoutStamps) {
    // One contract that may be banned and two that may not: HT02 is closed and HT03 unconfirmed.
    // Only HT01 may appear in the choice.
    addContract(QStringLiteral("HT01"), QStringLiteral("Y"), QStringLiteral("0"));
    addContract(QStringLiteral("HT02"), QStringLiteral("Y"), QStringLiteral("1"));
    addContract(QStringLiteral("HT03"), QStringLiteral("N"), QStringLiteral("0"));
    auto f = open<sales::TfrmSDOrdForbid>(QStringLiteral("合同禁排/解禁排作业"));
    ASSERT_TRUE(f);
    // The comparison includes the trailing blanks of the legend, so the literal must keep them.
    EXPECT_EQ(f->lblLegend->text(),
              QStringLiteral("说明：【禁排类型】1：表示可收款金额未按时支付。2： 表示证件不完备       "));
    EXPECT_FALSE(f->pnlMain->isVisibleTo(f.get()));
    f->spdQueryClick();
    ASSERT_TRUE(f->qryMain.active());
    // Column 1 stores the contract number but shows the project name; second is the text the user
    // sees.
    ASSERT_EQ(f->gdtv->column(1).lookupItems.size(), 1u);
    EXPECT_EQ(f->gdtv->column(1).lookupItems[0].second, QStringLiteral("一号工程"));
    f->spdAddClick();
    ASSERT_TRUE(f->qryMain.editing());
    f->qryMain.setValue(QStringLiteral("ordid"), QStringLiteral("HT01"));
    f->qryMain.setValue(QStringLiteral("ddate"), QStringLiteral("20261231"));
    f->qryMain.setValue(QStringLiteral("typeflag"), QStringLiteral("1"));
    f->qryMain.setValue(QStringLiteral("memo"), QStringLiteral("货款逾期"));
    f->qryMain.setValue(QStringLiteral("useing"), QStringLiteral("1"));
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    // The stored row is read back as one string. It holds the contract number, while the grid
    // shows 一号工程 for the same cell.
    EXPECT_EQ(
        stored(QStringLiteral(
                   "select ordid || '|' || ddate || '|' || typeflag || '|' || useing from SD_OrdForbid"))
            .toString(),
        QStringLiteral("HT01|20261231|1|1"));
    EXPECT_EQ(f->gdtv->displayText(0, 1), QStringLiteral("一号工程"));
}

TEST_F(ContractWorkTest, ForecastScreenGeneratesTheMonthsAndTakesTheGradesPrice) {
    // The contract is unconfirmed here, and generating still works: the forecast does not wait for
    // the confirmation.
    addContract(QStringLiteral("HT01"), QStringLiteral("N"), QStringLiteral("0"));
    addGrade(QStringLiteral("HT01"), QStringLiteral("C30"), 360);
    addGrade(QStringLiteral("HT01"), QStringLiteral("C35"), 390);
    auto f = open<sales::TfrmSDordShipPlan>(QStringLiteral("合同按年月预估出货"));
    ASSERT_TRUE(f);
    // The header is not edited on this screen, so its add and save buttons are hidden; the work is
    // done in the forecast lines.
    EXPECT_FALSE(f->spdAdd->isVisibleTo(f.get()));
    EXPECT_FALSE(f->spdSave->isVisibleTo(f.get()));
    f->btnBatAddClick();  // no list: nothing
    EXPECT_TRUE(user->texts().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SD_ords")), 0);

    f->edtOrdid->setText(QStringLiteral("HT01"));
    f->spdQueryClick();
    ASSERT_EQ(f->qryMain.recordCount(), 1);
    EXPECT_TRUE(f->tsOrdb->isEnabled());
    // No end date is typed in this test. Two grades with four rows each mean that the plan reaches
    // January 2027, the month of the contract's ordh38.
    f->btnBatAdd->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("生成成功！")});
    EXPECT_EQ(f->qryOrds.recordCount(), 8);
    user->clear();

    // The grade choice offers the contract's two grades. Choosing one below fills in its price
    // before the row is posted.
    ASSERT_EQ(f->tvOrds->column(0).lookupItems.size(), 2u);
    f->qryOrds.append();
    f->qryOrds.setValue(QStringLiteral("strength"), QStringLiteral("C35"));
    EXPECT_EQ(f->qryOrds.value(QStringLiteral("uniprice")).toDouble(), 390);
    // 202702 lies after the generated months, so the typed row does not repeat one of them and can
    // be found again by its month alone.
    f->qryOrds.setValue(QStringLiteral("saleyymm"), QStringLiteral("202702"));
    f->qryOrds.setValue(QStringLiteral("saleqty"), 300);
    f->qryOrds.post();
    EXPECT_EQ(stored(QStringLiteral("select uniprice from SD_ords where saleyymm = '202702'")).toDouble(),
              390);

    // Another plant's contract is refused with the procedure's message.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update SD_Ordh set ordfactid = '03', ordchk = 'Y'")));
    // The contract now belongs to plant 03 and is confirmed, so plant 01 no longer finds it.
    f->spdQueryClick();
    EXPECT_EQ(f->qryMain.recordCount(), 0);
    // The plant is switched only to get the contract into the list. Its line page is locked now
    // because the contract was confirmed by the update.
    dm->FactID = QStringLiteral("03");
    f->spdQueryClick();
    EXPECT_FALSE(f->tsOrdb->isEnabled());
    // Back to plant 01 without a new query: the foreign contract is still the current row, and the
    // button passes the plant in force at the click. Only in this way does the procedure's own
    // check come into play.
    dm->FactID = QStringLiteral("01");
    f->btnBatAddClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("产生异常:此合同不是本厂合同，不能生成！")});
}

// Adds helpers for the payment screen; the database set-up and the row helpers come from the base
// class.
class CaseTest : public ContractWorkTest {
protected:
    std::unique_ptr<sales::TfrmSDOrderPayPrediction> openCase(const QString& ordid) {
        auto f = open<sales::TfrmSDOrderPayPrediction>(QStringLiteral("案件付款预估"));
        if (f) {
            // The screen presets the current month, but the test cases are dated March 2010, so
            // the date is cleared before searching by number.
            f->edtQryDate->clear();
            f->edtQryOrdid->setText(ordid);
            f->spdQueryClick();
            EXPECT_EQ(columnValues(f->qryMain, QStringLiteral("ordid")), QStringList{ordid});
        }
        return f;
    }
    // A payment line typed and saved through the line toolbar; the refusal, or empty.
    QString typePay(sales::TfrmSDOrderPayPrediction& f, const QString& yymm, const QString& pyymm, int day,
                    double rate) {
        // The line goes through the toolbar's own steps, so the screen's checks and its amount
        // calculation run, unlike with addPay.
        f.LineAdd(f.qryPay);
        f.qryPay.setValue(QStringLiteral("yymm"), yymm);
        f.qryPay.setValue(QStringLiteral("pyymm"), pyymm);
        f.qryPay.setValue(QStringLiteral("pDate"), day);
        f.qryPay.setValue(QStringLiteral("pRate"), rate);
        const QString message = refusal([&] { f.LineSave(f.qryPay); });
        // A refused save leaves the line in edit mode. Cancelling it here lets the next call start
        // from a clean state.
        if (f.qryPay.editing())
            f.LineCancel(f.qryPay);
        return message;
    }
};

TEST_F(CaseTest, QueryNeedsAConditionAndKeepsToTheLoginCompany) {
    addCase(QStringLiteral("AJ01"));
    // AJ02 matches AJ01 in customer, name and date and differs only in its company, so the queries
    // below can leave it out for that reason alone.
    addCase(QStringLiteral("AJ02"), QStringLiteral("0"), QStringLiteral("25"), QStringLiteral("02"));
    auto f = open<sales::TfrmSDOrderPayPrediction>(QStringLiteral("案件付款预估"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->edtQryDate->text(), QDate::currentDate().toString(QStringLiteral("yyyyMM")));
    f->edtQryDate->clear();
    f->spdQueryClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("请至少输入一个查询条件！")});
    // Part of the project name is enough: 案件 finds 案件工程.
    f->edtQryEngName->setText(QStringLiteral("案件"));
    f->spdQueryClick();
    EXPECT_EQ(columnValues(f->qryMain, QStringLiteral("ordid")), QStringList{"AJ01"});
    // The conditions are combined: with customer and name unchanged, 201003 finds the case dated
    // 20100301 and 201004 finds none.
    f->edtQryDate->setText(QStringLiteral("201003"));
    f->edtQryCustid->setText(QStringLiteral("C01"));
    f->spdQueryClick();
    EXPECT_EQ(columnValues(f->qryMain, QStringLiteral("ordid")), QStringList{"AJ01"});
    f->edtQryDate->setText(QStringLiteral("201004"));
    f->spdQueryClick();
    EXPECT_EQ(f->qryMain.recordCount(), 0);
}

TEST_F(CaseTest, NewCaseTakesTheContractDefaultsAndItsNumber) {
    auto f = open<sales::TfrmSDOrderPayPrediction>(QStringLiteral("案件付款预估"));
    ASSERT_TRUE(f);
    // The screen's clock is replaced before the insert, so number and dates are predictable: AJ +
    // 261105 + a four-digit counter gives AJ2611050001.
    f->Now = [] { return QDateTime(QDate(2026, 11, 5), QTime(9, 0)); };
    f->spdQueryClick();
    f->spdAddClick();
    ASSERT_EQ(f->qryMain.state(), db::Dataset::State::Insert);
    const QString number = f->qryMain.value(QStringLiteral("ordid")).toString();
    EXPECT_EQ(number, QStringLiteral("AJ2611050001"));
    // These defaults are plain ASCII and fit into a table of C strings. The date relastdate falls
    // six days after orddate; the settlement 月底 is compared separately because fromLatin1 could
    // not convert it.
    for (const auto& [field, value] :
         {std::pair{"ordfactid", "01"}, std::pair{"ordtype", "01"}, std::pair{"orddate", "20261105"},
          std::pair{"relastdate", "20261111"}, std::pair{"status", "07"}, std::pair{"ordchk", "N"},
          std::pair{"closed", "0"}, std::pair{"EvFlag", "0"}})
        EXPECT_EQ(f->qryMain.value(QString::fromLatin1(field)).toString(), QString::fromLatin1(value))
            << field;
    EXPECT_EQ(f->qryMain.value(QStringLiteral("ordh39")).toString(), QStringLiteral("月底"));
    f->qryMain.setValue(QStringLiteral("EngName"), QStringLiteral("新案件"));
    f->spdSaveClick();
    // The company was never set by the test, so it must come from the screen. Without it the new
    // case would be lost to the company filter of the query.
    EXPECT_EQ(
        stored(QStringLiteral("select compid || '|' || EvFlag from Sd_Order_Prediction where ordid = :o"),
               {{QStringLiteral("o"), number}})
            .toString(),
        QStringLiteral("01|0"));
}

TEST_F(CaseTest, DeliveryLinesStayInsideTheContractMonthsAndSumIntoTheHeader) {
    addCase(QStringLiteral("AJ01"));
    auto f = openCase(QStringLiteral("AJ01"));
    ASSERT_TRUE(f);
    // Types one delivery line through the toolbar and returns the refusal, or empty. As in
    // typePay, a refused line is cancelled so that the next one can be added.
    const auto typeDelivery = [&](const QString& yymm, double qty, double price) {
        f->LineAdd(f->qryGoods);
        f->qryGoods.setValue(QStringLiteral("yymm"), yymm);
        f->qryGoods.setValue(QStringLiteral("qty"), qty);
        f->qryGoods.setValue(QStringLiteral("price"), price);
        const QString message = refusal([&] { f->LineSave(f->qryGoods); });
        if (f->qryGoods.editing())
            f->LineCancel(f->qryGoods);
        return message;
    };
    const QString outside = QStringLiteral(
        "您录入的数据有误:请检查您输入的销货年月:%1 格式是否为：yyyyMM格式!\n"
        "销货年月必须介于此合同的开始日期：201003和最后付款日期：201012 之间!");
    // One month before the start and one after the last payment date are refused. The months
    // 201003 and 201012 themselves are accepted, so both limits belong to the range.
    EXPECT_EQ(typeDelivery(QStringLiteral("201002"), 10, 300), outside.arg(QStringLiteral("201002")));
    EXPECT_EQ(typeDelivery(QStringLiteral("201101"), 10, 300), outside.arg(QStringLiteral("201101")));
    EXPECT_EQ(typeDelivery(QStringLiteral("201003"), 100, 300), QString());
    EXPECT_EQ(typeDelivery(QStringLiteral("201012"), 50, 320), QString());
    // 100 + 50 = 150 in quantity and 100 x 300 + 50 x 320 = 46,000 in amount, shown in the header
    // without a new query.
    EXPECT_EQ(f->qryMain.value(QStringLiteral("ordqty")).toDouble(), 150);
    EXPECT_EQ(f->qryMain.value(QStringLiteral("ordamt")).toDouble(), 46000);
    EXPECT_EQ(stored(QStringLiteral("select amt from Sd_Order_GoodsMx where yymm = '201012'")).toDouble(),
              16000);
    // The totals are also written to the case's row, not only displayed.
    EXPECT_EQ(
        stored(QStringLiteral("select ordamt from Sd_Order_Prediction where ordid = 'AJ01'")).toDouble(),
        46000);
    EXPECT_FALSE(stored(QStringLiteral("select updid from Sd_Order_GoodsMx where yymm = '201003'")).isNull());
    user->clear();
    // Deleting acts on the current line, so the cursor has to be put on 201003 first. What remains
    // is the December line with 50 and 16,000, and the header must follow.
    ASSERT_TRUE(f->qryGoods.locate({QStringLiteral("yymm")}, {QStringLiteral("201003")}));
    f->LineDelete(f->qryGoods);
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("确定要删除当前记录吗？")});
    EXPECT_EQ(
        stored(QStringLiteral("select ordqty from Sd_Order_Prediction where ordid = 'AJ01'")).toDouble(), 50);
    EXPECT_EQ(
        stored(QStringLiteral("select ordamt from Sd_Order_Prediction where ordid = 'AJ01'")).toDouble(),
        16000);
}

TEST_F(CaseTest, PaymentLinesKeepTheRatesOfAMonthWithinAHundredAndTheDayInsideThePayMonth) {
    addCase(QStringLiteral("AJ01"));
    addDelivery(QStringLiteral("AJ01"), QStringLiteral("201003"), 200);  // 60,000
    addDelivery(QStringLiteral("AJ01"), QStringLiteral("201004"), 100);
    auto f = openCase(QStringLiteral("AJ01"));
    ASSERT_TRUE(f);
    // 60 + 40 reach exactly 100 and are accepted; one more percent makes 101 and is refused. The
    // limit is kept per sales month, so the 70 % of 201004 are not affected.
    EXPECT_EQ(typePay(*f, QStringLiteral("201003"), QStringLiteral("201004"), 10, 60), QString());
    EXPECT_EQ(typePay(*f, QStringLiteral("201003"), QStringLiteral("201005"), 10, 40), QString());
    EXPECT_EQ(typePay(*f, QStringLiteral("201003"), QStringLiteral("201006"), 10, 1),
              QStringLiteral("销货年月：201003 的付款比率之和大于100%"));
    EXPECT_EQ(typePay(*f, QStringLiteral("201004"), QStringLiteral("201005"), 10, 70), QString());
    // The amounts are filled in on saving, from the month's delivery: 60,000 x 60 % = 36,000 and
    // 30,000 x 70 % = 21,000.
    EXPECT_EQ(payLines(QStringLiteral("AJ01")),
              (QStringList{QStringLiteral("201003>201004/10 60% 36000.00"),
                           QStringLiteral("201003>201005/10 40% 24000.00"),
                           QStringLiteral("201004>201005/10 70% 21000.00")}));
    // Editing the 60 % line to 70 % beside the 40 % line, or moving the 70 % line into 201003.
    ASSERT_TRUE(f->qryPay.locate({QStringLiteral("pRate")}, {60}));
    f->LineEdit(f->qryPay);
    // The check runs on edits too: 70 + 40 = 110.
    f->qryPay.setValue(QStringLiteral("pRate"), 70);
    EXPECT_EQ(refusal([&] { f->LineSave(f->qryPay); }),
              QStringLiteral("销货年月：201003 的付款比率之和大于100%"));
    f->LineCancel(f->qryPay);
    // The previous edit was cancelled, so the only line with 70 is the one of 201004. Moving it
    // gives 201003 a sum of 60 + 40 + 70 = 170, so the check has to use the newly typed month and
    // not the stored one.
    ASSERT_TRUE(f->qryPay.locate({QStringLiteral("pRate")}, {70}));
    f->LineEdit(f->qryPay);
    f->qryPay.setValue(QStringLiteral("yymm"), QStringLiteral("201003"));
    EXPECT_EQ(refusal([&] { f->LineSave(f->qryPay); }),
              QStringLiteral("销货年月：201003 的付款比率之和大于100%"));
    f->LineCancel(f->qryPay);
    // The line's own stored rate is not counted twice.
    ASSERT_TRUE(f->qryPay.locate({QStringLiteral("pRate")}, {60}));
    f->LineEdit(f->qryPay);
    // Only the day changes and the month stays at 60 + 40 = 100. Adding the stored 60 to the typed
    // 60 would give 160 and block a harmless edit.
    f->qryPay.setValue(QStringLiteral("pDate"), 20);
    EXPECT_EQ(refusal([&] { f->LineSave(f->qryPay); }), QString());

    // A payment needs a delivery in its sales month, because its amount is a share of that
    // delivery.
    EXPECT_EQ(typePay(*f, QStringLiteral("201005"), QStringLiteral("201006"), 10, 10),
              QStringLiteral("您输入的销货年月201005不存在！"));
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("delete from Sd_Order_PayMx where yymm = '201004'")));
    // February 2010 has 28 days, so 29 is refused and 28 accepted. A pay month before the sales
    // month is allowed, as with an advance payment.
    EXPECT_EQ(typePay(*f, QStringLiteral("201004"), QStringLiteral("201002"), 29, 10),
              QStringLiteral("付款日期:29 输入错误！"));
    EXPECT_EQ(typePay(*f, QStringLiteral("201004"), QStringLiteral("201002"), 28, 10), QString());
}

TEST_F(CaseTest, MonthEndSettlementStoresTheLastDayOfThePayMonth) {
    addCase(QStringLiteral("AJ01"), QStringLiteral("0"), QStringLiteral("月底"));
    addDelivery(QStringLiteral("AJ01"), QStringLiteral("201003"), 100);
    auto f = openCase(QStringLiteral("AJ01"));
    ASSERT_TRUE(f);
    // Under 月底 the typed day does not count: both 5 and 28 are stored as 28, the last day of
    // February 2010. The minimum and maximum below show that the two lines agree.
    EXPECT_EQ(typePay(*f, QStringLiteral("201003"), QStringLiteral("201002"), 5, 50), QString());
    EXPECT_EQ(typePay(*f, QStringLiteral("201003"), QStringLiteral("201002"), 28, 50), QString());
    EXPECT_EQ(stored(QStringLiteral("select min(pDate) || '-' || max(pDate) from Sd_Order_PayMx")).toString(),
              QStringLiteral("28-28"));
}

TEST_F(CaseTest, SubmittedCaseRefusesEveryChange) {
    addCase(QStringLiteral("AJ01"), QStringLiteral("1"));
    addDelivery(QStringLiteral("AJ01"), QStringLiteral("201003"), 100);
    addPay(QStringLiteral("AJ01"), QStringLiteral("201003"), QStringLiteral("201004"), 10, 50);
    auto f = openCase(QStringLiteral("AJ01"));
    ASSERT_TRUE(f);
    const QString submitted = QStringLiteral("此案件已经送审，不能再编辑！");
    // With a month count filled in, the split can be refused only because of the submission and
    // not for a missing number.
    f->edtMonths->setText(QStringLiteral("2"));
    // Each way of changing a case, named for the failure output. Header, lines, month choice and
    // plan buttons each have to make the check, since they start from different methods.
    const std::pair<const char*, std::function<void()>> paths[] = {
        {"edit", [&] { f->spdEditClick(); }},
        {"delete", [&] { f->spdDeleteClick(); }},
        {"add delivery", [&] { f->LineAdd(f->qryGoods); }},
        {"edit payment", [&] { f->LineEdit(f->qryPay); }},
        {"delete payment", [&] { f->LineDelete(f->qryPay); }},
        {"month", [&] { f->PickLineMonth(f->qryPay, QStringLiteral("pyymm")); }},
        {"copy", [&] { f->RunCopyPayMx(1); }},
        {"split", [&] { f->RunCopyPayMx(2); }},
        {"recompute", [&] { f->RunCopyPayMx(3); }},
    };
    for (const auto& [name, path] : paths) {
        user->clear();
        path();
        // contains is used because a path may show other messages besides this one; the refusal
        // only has to be among them.
        EXPECT_TRUE(user->texts().contains(submitted)) << name;
        EXPECT_FALSE(f->qryMain.editing()) << name;
        EXPECT_FALSE(f->qryGoods.editing() || f->qryPay.editing()) << name;
    }
    EXPECT_EQ(count(QStringLiteral("Sd_Order_Prediction")), 1);
    // The amount is still the 0.00 it was inserted with. A recalculation that had run would have
    // made it 30,000 x 50 % = 15,000.
    EXPECT_EQ(payLines(QStringLiteral("AJ01")), QStringList{QStringLiteral("201003>201004/10 50% 0.00")});
}

TEST_F(CaseTest, PaymentButtonsRunThePlanProcedureAndReReadTheLines) {
    addCase(QStringLiteral("AJ01"));
    addDelivery(QStringLiteral("AJ01"), QStringLiteral("201003"), 200);  // 60,000
    addPay(QStringLiteral("AJ01"), QStringLiteral("201003"), QStringLiteral("201004"), 10, 40);
    auto f = openCase(QStringLiteral("AJ01"));
    ASSERT_TRUE(f);
    // The month field is still empty, so the split is refused and no line is added before the
    // second attempt.
    f->btnPaySplit->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("请输入平均拆分的月数！")});
    f->edtMonths->setText(QStringLiteral("3"));
    f->btnPaySplit->click();
    // The screen's own dataset shows the new lines without a query by the test: the old line plus
    // three with (100 - 40) / 3 = 20 % each.
    EXPECT_EQ(f->qryPay.recordCount(), 4);
    EXPECT_EQ(columnValues(f->qryPay, QStringLiteral("pRate")),
              (QStringList{QStringLiteral("40"), QStringLiteral("20"), QStringLiteral("20"),
                           QStringLiteral("20")}));
    // The case settles on day 25, so new lines take that day and not the 10th of the existing one.
    // The last of the three months after 201004 is 201007.
    EXPECT_EQ(payLines(QStringLiteral("AJ01")).last(), QStringLiteral("201003>201007/25 20% 12000.00"));
    f->btnPayRecalc->click();
    // The first line was inserted with amount 0 and now has its 60,000 x 40 % = 24,000.
    EXPECT_EQ(payLines(QStringLiteral("AJ01")).first(), QStringLiteral("201003>201004/10 40% 24000.00"));
}

TEST_F(CaseTest, PickListsFillTheCustomerTheGradeAndTheSubmissionStates) {
    addCase(QStringLiteral("AJ01"));
    auto f = openCase(QStringLiteral("AJ01"));
    ASSERT_TRUE(f);
    EXPECT_EQ(columnValues(f->qryEvFlag, QStringLiteral("描述")),
              (QStringList{QStringLiteral("未送审"), QStringLiteral("已送审"), QStringLiteral("已承接")}));
    EXPECT_EQ(f->edtEvFlag->currentText(), QStringLiteral("未送审"));
    f->btnCustid->click();  // only while the header is edited
    EXPECT_TRUE(user->dialogsShown.isEmpty());
    // The customer is added while the screen is already open. The pick list still finds it,
    // because it reads the table when its query button is pressed.
    EXPECT_DB(dm->dbcon.exec(
        QStringLiteral("insert into crm_customer (custid, longname, shortname, useing, compid) "
                       "values ('C02', '乙房地产公司', '乙房地产', '1', '01')")));
    f->spdEditClick();
    // Builds a handler that works the selection dialog like a user: query, go to the key,
    // double-click. The key is captured by value because the handler runs after pick has returned.
    // The cast relies on the handler being registered for frmSelectData only.
    const auto pick = [](const QString& key) {
        return [key](QDialog& d) {
            auto& s = static_cast<forms::TfrmSelectData&>(d);
            s.btnQuery->click();
            ASSERT_TRUE(s.qryQuery.locate({s.KeyField}, {key}));
            s.dgvSelCellDblClick();
        };
    };
    // The handler has to be in place before the click, because the dialog is opened and answered
    // within it.
    user->onDialog(QStringLiteral("frmSelectData"), pick(QStringLiteral("C02")));
    f->btnCustid->click();
    EXPECT_EQ(f->qryMain.value(QStringLiteral("Custid")).toString(), QStringLiteral("C02"));
    EXPECT_EQ(f->qryMain.value(QStringLiteral("custName")).toString(), QStringLiteral("乙房地产公司"));
    f->spdSaveClick();

    EXPECT_DB(dm->dbcon.exec(QStringLiteral("insert into pub_strength (strength) values ('C40')")));
    f->LineAdd(f->qryGoods);
    user->onDialog(QStringLiteral("frmSelectData"), pick(QStringLiteral("C40")));
    // Emits the grid's signal directly in place of a click on the cell button. The case has no
    // other delivery, so the line just added is row 0.
    Q_EMIT f->tvGoods->editButtonClicked(0, 1);
    EXPECT_EQ(f->qryGoods.value(QStringLiteral("tqd")).toString(), QStringLiteral("C40"));
    f->LineCancel(f->qryGoods);
}

TEST_F(ContractWorkTest, DemoRowsOpenInTheirScreens) {
    // The demo option adds sample rows beside those of SetUp. The test ties them to the screens:
    // each sample has to meet the filters of the screen that should show it.
    server::BuildOptions options;
    options.demo = true;
    EXPECT_DB(server::applySchema(dm->conSys, dm->dbcon, options));
    auto history = openContract<sales::TfrmSDorder_ChangeQry>(QStringLiteral("合同异动资料维护"),
                                                              QStringLiteral("HT0002"));
    ASSERT_TRUE(history);
    EXPECT_EQ(columnValues(history->qryMain, QStringLiteral("otxmemo")),
              QStringList{QStringLiteral("单价调整")});
    auto bans = open<sales::TfrmSDOrdForbid>(QStringLiteral("合同禁排/解禁排作业"));
    ASSERT_TRUE(bans);
    bans->spdQueryClick();
    EXPECT_EQ(columnValues(bans->qryMain, QStringLiteral("ordid")), (QStringList{"HT0001", "HT0003"}));
    EXPECT_EQ(bans->gdtv->displayText(1, 1), QStringLiteral("东海商务中心"));
    // HT0003 belongs to plant 03 and would not be listed for plant 01. The plant is set back
    // afterwards for the case screen.
    dm->FactID = QStringLiteral("03");
    auto plan = openContract<sales::TfrmSDordShipPlan>(QStringLiteral("合同按年月预估出货"),
                                                       QStringLiteral("HT0003"));
    ASSERT_TRUE(plan);
    EXPECT_EQ(columnValues(plan->qryOrds, QStringLiteral("saleyymm")),
              (QStringList{"202610", "202611", "202612"}));
    dm->FactID = QStringLiteral("01");

    auto cases = open<sales::TfrmSDOrderPayPrediction>(QStringLiteral("案件付款预估"));
    ASSERT_TRUE(cases);
    cases->edtQryDate->setText(QStringLiteral("2026"));
    cases->spdQueryClick();
    // The samples cover two cases not submitted and one already accepted (state 2).
    EXPECT_EQ(columnValues(cases->qryMain, QStringLiteral("EvFlag")), (QStringList{"0", "2", "0"}));
    // No sales month is paid above 100 % (one is still partly planned, for the split), every
    // amount is its share of the month, and the header's totals are its deliveries'.
    EXPECT_EQ(stored(QStringLiteral("select count(*) from (select OrderID, yymm from Sd_Order_PayMx "
                                    "group by OrderID, yymm having sum(pRate) > 100) x"))
                  .toInt(),
              0);
    // Exactly one month stays below 100 %, so the split button has something to work on in the
    // demo data.
    EXPECT_EQ(stored(QStringLiteral("select count(*) from (select OrderID, yymm from Sd_Order_PayMx "
                                    "group by OrderID, yymm having sum(pRate) < 100) x"))
                  .toInt(),
              1);
    // Counts payment lines whose amount is not the delivered amount of their month times the rate.
    // A line whose month has no delivery compares with NULL and is not counted.
    EXPECT_EQ(
        stored(QStringLiteral("select count(*) from Sd_Order_PayMx p where p.pamt <> (select sum(g.amt) "
                              "from Sd_Order_GoodsMx g where g.OrderID = p.OrderID and g.yymm = p.yymm) "
                              "* p.pRate / 100"))
            .toInt(),
        0);
    // Counts the cases whose stored totals differ from the sum of their deliveries. Here too a
    // case without deliveries compares with NULL and does not show up.
    EXPECT_EQ(
        stored(QStringLiteral("select count(*) from Sd_Order_Prediction h where h.ordamt <> (select "
                              "sum(amt) from Sd_Order_GoodsMx g where g.OrderID = h.ordid) or h.ordqty <> "
                              "(select sum(qty) from Sd_Order_GoodsMx g where g.OrderID = h.ordid)"))
            .toInt(),
        0);
}

}  // namespace
