// The receivables procedures on the real databases: a customer's monthly figures rebuilt from
// opening rows, sales confirmations, receipt and invoice audits (AR_OrdInit2Cust, vrt_SaleConfirm,
// AuditBill), the freeze of a closed month, the view VAR_InvA and the statement of a contract
// (AR_ShipCheckList, AR_ShipCheckGroup).
#include "framework/db/storedproc.h"
#include "tests/support/testdb.h"

#include <QDateTime>
#include <QThread>

#include <thread>

using namespace torva;
using db::ParamDir;
using db::ParamType;
using db::StoredProc;

namespace {

// SetUp cuts this text at each ASCII semicolon and runs the pieces one by one, so no value in it
// may contain that character. Both contracts belong to customer C01 and plant 03, which is the
// plant the closed-month test has to close.
constexpr char16_t kRows[] =
    uR"(insert into crm_customer (custid, longname, shortname, useing, compid) values ('C01', '甲建设工程公司', '甲建设', '1', '01');
insert into SD_Ordh (ordid, compid, ordfactid, Custid, custName, EngName, ordchk, closed, payPercent)
  values ('O1', '01', '03', 'C01', '甲建设工程公司', '一号工程', 'Y', '0', 80);
insert into SD_Ordh (ordid, compid, ordfactid, Custid, custName, EngName, ordchk, closed)
  values ('O2', '01', '03', 'C01', '甲建设工程公司', '二号工程', 'Y', '0');)";

// The customer is fixed to C01, while strength and invitem are bound separately because sheet()
// fills one and blanks the other according to the sale type.
constexpr char16_t kSheet[] =
    uR"(insert into pd_shiph (compid, factid, shipid, saletype, shipdate, ordid, custid, strength, invitem, workpart,
  chk1, chk2, ordh39date, ph28, sumprice, ph19) values ('01', '03', :shipid, :saletype, :shipdate, :ordid, 'C01',
  :strength, :invitem, '基础', 'Y', 'N', '20261031', :qty, :price, :amount))";
// Receipts start with isaudit '0' and stay out of the customer's figures until audit() is called
// for them. Unlike the invoice insert, the customer is a parameter, so a receipt without one can
// be created.
constexpr char16_t kReceipt[] =
    uR"(insert into AR_Rec (BillNO, BillDate, Custid, OrdID, RecMoney, recType, isaudit)
  values (:billno, :billdate, :custid, :ordid, :money, '现金', '0'))";
// Customer, contract and the month 202610 are literals here, so every invoice made with this text
// counts towards O1 in October.
constexpr char16_t kInvoice[] =
    uR"(insert into AR_Inv (BillNO, BillDate, Custid, OrdID, InvNO, InvMoney, ShipInvNO, ShipInvMoney, yyyymm, isaudit)
  values (:billno, :billdate, 'C01', 'O1', :invno, :inv, :shipno, :ship, '202610', '0'))";

// Runs an operation that is expected to be refused and hands back the procedure's message for
// comparison. If nothing is thrown, the "(accepted)" text makes the comparison fail with a
// readable reason. Exceptions other than DbError pass through.
template <class F>
QString refusal(F&& operation) {
    try {
        operation();
    } catch (const db::DbError& e) {
        return e.message();
    }
    return QStringLiteral("(accepted)");
}

// Fixture whose helpers insert raw documents and then call the procedures that post them. The
// procedure wrappers let DbError out, so a test can wrap the same call either in EXPECT_DB, when
// it must succeed, or in refusal(), when it must not.
class ReceivablesTest : public test::DbTest {
protected:
    void SetUp() override {
        test::DbTest::SetUp();
        for (const QString& s : QString::fromUtf16(kRows).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!s.trimmed().isEmpty())
                EXPECT_DB(dm->dbcon.exec(s));
    }
    void sql(const char16_t* text, const db::Params& params) {
        EXPECT_DB(dm->dbcon.exec(QString::fromUtf16(text), params));
    }
    // For type AD the grade argument is an item name: it goes to invitem and strength stays empty;
    // other types do the reverse. A null amount leaves the value to quantity times price, as in
    // 100 x 315 = 31,500, whereas a given amount counts as it stands.
    void sheet(const QString& shipid, const QString& ordid, const QString& type, const QString& date,
               const QString& grade, double qty, double price, const QVariant& amount) {
        sql(kSheet, {{QStringLiteral("shipid"), shipid},
                     {QStringLiteral("saletype"), type},
                     {QStringLiteral("shipdate"), date},
                     {QStringLiteral("ordid"), ordid},
                     {QStringLiteral("strength"), type == QLatin1String("AD") ? QString() : grade},
                     {QStringLiteral("invitem"), type == QLatin1String("AD") ? grade : QString()},
                     {QStringLiteral("qty"), qty},
                     {QStringLiteral("price"), price},
                     {QStringLiteral("amount"), amount}});
    }
    // The date is fixed in October 2026, so each receipt falls into month 202610 whatever test it
    // is used in.
    void receipt(const QString& billno, const QString& custid, const QString& ordid, double money) {
        sql(kReceipt, {{QStringLiteral("billno"), billno},
                       {QStringLiteral("billdate"), QDateTime(QDate(2026, 10, 10), QTime(9, 30))},
                       {QStringLiteral("custid"), custid},
                       {QStringLiteral("ordid"), ordid},
                       {QStringLiteral("money"), money}});
    }
    // Carries two number and amount pairs, InvNO/InvMoney and ShipInvNO/ShipInvMoney, and both can
    // count in the same month's InvAmt.
    void invoice(const QString& billno, const QString& invno, double inv, const QString& shipno,
                 double ship) {
        sql(kInvoice, {{QStringLiteral("billno"), billno},
                       {QStringLiteral("billdate"), QDateTime(QDate(2026, 10, 20), QTime(9, 0))},
                       {QStringLiteral("invno"), invno},
                       {QStringLiteral("inv"), inv},
                       {QStringLiteral("shipno"), shipno},
                       {QStringLiteral("ship"), ship}});
    }
    // Flag Y confirms the sheet and adds its sale to the customer's month; N undoes that. The
    // procedure takes the contract along with the sheet.
    void saleConfirm(const QString& shipid, const QString& ordid, const QString& flag) {
        StoredProc p(dm->dbcon, QStringLiteral("vrt_SaleConfirm"));
        p.addParam(QStringLiteral("@shipid"), ParamType::Text, 16, ParamDir::Input, shipid);
        p.addParam(QStringLiteral("@ordid"), ParamType::Text, 12, ParamDir::Input, ordid);
        p.addParam(QStringLiteral("@chkflag"), ParamType::Text, 1, ParamDir::Input, flag);
        p.execute();
    }
    // The caption tells AuditBill which kind of document the number belongs to, so it must match
    // the table the bill was inserted into. Type Y audits and N takes the audit back.
    void audit(const QString& caption, const QString& billno, const QString& type) {
        audit(dm->dbcon, caption, billno, type);
    }
    // Takes the connection as an argument so that the concurrency test can audit inside a
    // transaction of its own and from a second thread.
    static void audit(db::Connection& c, const QString& caption, const QString& billno, const QString& type) {
        StoredProc p(c, QStringLiteral("AuditBill"));
        p.addParam(QStringLiteral("@frmname"), ParamType::Text, 50, ParamDir::Input, caption);
        p.addParam(QStringLiteral("@BillNo"), ParamType::Text, 20, ParamDir::Input, billno);
        p.addParam(QStringLiteral("@Type"), ParamType::Text, 20, ParamDir::Input, type);
        p.execute();
    }
    // The procedure does not create or remove the sd_ordAmt row itself: the caller inserts it
    // before "add" and deletes it before "del", otherwise the call is refused. It then brings the
    // customer's figures in line with the table.
    void opening(const QString& ordid, const QString& yyyymm, double saleamt, double recamt,
                 const QString& flag) {
        StoredProc p(dm->dbcon, QStringLiteral("AR_OrdInit2Cust"));
        p.addParam(QStringLiteral("@ordid"), ParamType::Text, 12, ParamDir::Input, ordid);
        p.addParam(QStringLiteral("@yyyymm"), ParamType::Text, 6, ParamDir::Input, yyyymm);
        p.addParam(QStringLiteral("@custid"), ParamType::Text, 12, ParamDir::Input, QStringLiteral("C01"));
        p.addParam(QStringLiteral("@saleqty"), ParamType::Number, 0, ParamDir::Input, 0);
        p.addParam(QStringLiteral("@saleamt"), ParamType::Number, 0, ParamDir::Input, saleamt);
        p.addParam(QStringLiteral("@recamt"), ParamType::Number, 0, ParamDir::Input, recamt);
        p.addParam(QStringLiteral("@flag"), ParamType::Text, 3, ParamDir::Input, flag);
        p.execute();
    }
    // The row goes in first because "add" is refused while the contract has no opening row.
    void addOpening(const QString& ordid, const QString& yyyymm, double saleamt, double recamt) {
        EXPECT_DB(dm->dbcon.exec(
            QStringLiteral("insert into sd_ordAmt (ordid, yyyymm, custid, saleQty, saleamt, recamt, compid) "
                           "values (:o, :m, 'C01', 0, :s, :r, '01')"),
            {{QStringLiteral("o"), ordid},
             {QStringLiteral("m"), yyyymm},
             {QStringLiteral("s"), saleamt},
             {QStringLiteral("r"), recamt}}));
        EXPECT_DB(opening(ordid, yyyymm, saleamt, recamt, QStringLiteral("add")));
    }
    // SaleAmt, InvAmt, recamt, leftamt of the customer's month; empty when there is no row.
    std::vector<double> month(const QString& yyyymm) {
        const db::ResultSet rs =
            dm->dbcon.select(QStringLiteral("select SaleAmt, InvAmt, recamt, leftamt from crm_CustomerA "
                                            "where custid = 'C01' and yyyymm = :m"),
                             {{QStringLiteral("m"), yyyymm}});
        std::vector<double> out;
        // Both branches of the conditional yield a temporary vector, which the range-for keeps
        // alive for the whole loop. With no row the loop body never runs and the result stays
        // empty, which differs from a row of zeros.
        for (const QVariant& v : rs.rows.empty() ? std::vector<QVariant>{} : rs.rows.front())
            out.push_back(v.toDouble());
        return out;
    }
    // The customer's total balance across months, kept on the customer row: after scenario() it is
    // 50,000 from September plus -11,500 from October, 38,500.
    double receivable() {
        return dm->dbcon.scalar(QStringLiteral("select cust33 from crm_customer where custid = 'C01'"))
            .toDouble();
    }
    // The month of the scenario: opening 150,000/100,000 in 202609, in 202610 two confirmed sales,
    // an audited and an unaudited receipt, a numbered invoice and a request, all audited.
    void scenario() {
        addOpening(QStringLiteral("O1"), QStringLiteral("202609"), 150000, 100000);
        sheet(QStringLiteral("S1"), QStringLiteral("O1"), QStringLiteral("SH"), QStringLiteral("20261005"),
              QStringLiteral("C30"), 100, 315, QVariant());
        // The price is 0 here, so the 17,000 can come from the explicit amount alone. Together
        // with S1 this gives October sales of 31,500 + 17,000 = 48,500.
        sheet(QStringLiteral("S2"), QStringLiteral("O1"), QStringLiteral("AD"), QStringLiteral("20261012"),
              QStringLiteral("超方调整"), 50, 0, 17000);
        // Delivered before the contract's opening month: the opening balance already holds it.
        sheet(QStringLiteral("S0"), QStringLiteral("O1"), QStringLiteral("SH"), QStringLiteral("20260820"),
              QStringLiteral("C30"), 10, 315, 3150);
        for (const char* s : {"S1", "S2", "S0"})
            EXPECT_DB(saleConfirm(QString::fromLatin1(s), QStringLiteral("O1"), QStringLiteral("Y")));
        receipt(QStringLiteral("R1"), QStringLiteral("C01"), QStringLiteral("O1"), 60000);
        // R2 is deliberately left unaudited, so the tests can show that its 10,000 is missing from
        // the month until it is audited.
        receipt(QStringLiteral("R2"), QStringLiteral("C01"), QStringLiteral("O1"), 10000);
        invoice(QStringLiteral("I1"), QStringLiteral("FP001"), 40000, QStringLiteral("YS001"), 8500);
        // Audited, but without an invoice number: its 5,000 must not show up in InvAmt, which
        // stays at 40,000 + 8,500 = 48,500 from I1.
        invoice(QStringLiteral("I2"), QString(), 5000, QString(), 0);
        EXPECT_DB(audit(QStringLiteral("收款作业"), QStringLiteral("R1"), QStringLiteral("Y")));
        EXPECT_DB(audit(QStringLiteral("开票作业"), QStringLiteral("I1"), QStringLiteral("Y")));
        EXPECT_DB(audit(QStringLiteral("业务发票申请"), QStringLiteral("I2"), QStringLiteral("Y")));
    }
};

TEST_F(ReceivablesTest, CustomerMonthsFollowOpeningSalesReceiptsAndInvoices) {
    scenario();
    // The opening amounts become the figures of their own month, with a balance of 150,000 -
    // 100,000 = 50,000. The vectors are compared exactly, which works because all amounts are
    // whole numbers.
    EXPECT_EQ(month(QStringLiteral("202609")), (std::vector<double>{150000, 0, 100000, 50000}));
    // Sales 48,500 less receipts 60,000 leave -11,500. The month's balance does not carry
    // September's 50,000 forward, and invoices do not enter it.
    EXPECT_EQ(month(QStringLiteral("202610")), (std::vector<double>{48500, 48500, 60000, -11500}));
    // S0 was confirmed like the others, yet its August delivery must not create a month.
    EXPECT_TRUE(month(QStringLiteral("202608")).empty());
    EXPECT_DOUBLE_EQ(receivable(), 38500);
    EXPECT_DOUBLE_EQ(
        dm->dbcon.scalar(QStringLiteral("select leftamt from sd_ordAmt where ordid = 'O1'")).toDouble(),
        50000);

    // Auditing R2 raises receipts by 10,000 to 70,000, so the month's balance and the customer's
    // total both fall by 10,000.
    EXPECT_DB(audit(QStringLiteral("收款作业"), QStringLiteral("R2"), QStringLiteral("Y")));
    EXPECT_EQ(month(QStringLiteral("202610")), (std::vector<double>{48500, 48500, 70000, -21500}));
    EXPECT_DOUBLE_EQ(receivable(), 28500);

    // Undoing a sales confirmation takes its amount off again.
    EXPECT_DB(saleConfirm(QStringLiteral("S2"), QStringLiteral("O1"), QStringLiteral("N")));
    // Removing S2's 17,000 leaves sales of 31,500 and a balance of 31,500 - 70,000 = -38,500. The
    // invoiced amount is untouched.
    EXPECT_EQ(month(QStringLiteral("202610")), (std::vector<double>{31500, 48500, 70000, -38500}));

    const db::ResultSet view = dm->dbcon.select(
        QStringLiteral("select yyyymm, Shipqty, saleamt, invamt, leftInvAmt from VAR_InvA where ordid = 'O1' "
                       "order by yyyymm"));
    ASSERT_EQ(view.rows.size(), 1u);  // August lies before the opening month
    EXPECT_EQ(view.rows[0][0].toString(), QStringLiteral("202610"));
    EXPECT_DOUBLE_EQ(view.rows[0][1].toDouble(), 100);
    EXPECT_DOUBLE_EQ(view.rows[0][2].toDouble(), 31500);
    EXPECT_DOUBLE_EQ(view.rows[0][3].toDouble(), 48500);
    // Sales less invoices: 31,500 - 48,500, negative because S2 was invoiced but is no longer
    // confirmed.
    EXPECT_DOUBLE_EQ(view.rows[0][4].toDouble(), -17000);
}

TEST_F(ReceivablesTest, ClosedMonthFreezesAuditsOpeningAndSalesConfirmation) {
    scenario();
    // R2 has to be audited while the month is still open, so that there is an audit to take back
    // once it is closed.
    EXPECT_DB(audit(QStringLiteral("收款作业"), QStringLiteral("R2"), QStringLiteral("Y")));
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("insert into SYS_CloseAccount (cayymm, factid, syscode, closed) values "
                                      "('202610', '03', 'MMS', '1')")));
    const QString closed = QStringLiteral("该月已关帐，不能修改该月资料！");
    EXPECT_EQ(refusal([&] { audit(QStringLiteral("收款作业"), QStringLiteral("R2"), QStringLiteral("N")); }),
              closed);
    EXPECT_EQ(refusal([&] { audit(QStringLiteral("开票作业"), QStringLiteral("I1"), QStringLiteral("N")); }),
              closed);
    EXPECT_EQ(refusal([&] { saleConfirm(QStringLiteral("S1"), QStringLiteral("O1"), QStringLiteral("N")); }),
              closed);
    // The figures equal those from before the close, and R2 below is still audited: a refused call
    // leaves neither the months nor the document changed.
    EXPECT_EQ(month(QStringLiteral("202610")), (std::vector<double>{48500, 48500, 70000, -21500}));
    EXPECT_EQ(dm->dbcon.scalar(QStringLiteral("select isaudit from AR_Rec where BillNO = 'R2'")).toString(),
              QStringLiteral("1"));
    // The opening month 202609 is still open, and another plant's close does not freeze it.
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("insert into SYS_CloseAccount (cayymm, factid, syscode, closed) values "
                                      "('202609', '7Z', 'MMS', '1')")));
    EXPECT_DB(opening(QStringLiteral("O1"), QStringLiteral("202609"), 150000, 100000, QStringLiteral("edt")));
    // Inserted directly instead of through addOpening(), which expects its "add" to succeed, while
    // here that very call must be refused.
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("insert into sd_ordAmt (ordid, yyyymm, custid, saleamt, recamt) values "
                                      "('O2', '202610', 'C01', 1, 0)")));
    EXPECT_EQ(refusal([&] {
                  opening(QStringLiteral("O2"), QStringLiteral("202610"), 1, 0, QStringLiteral("add"));
              }),
              closed);
}

TEST_F(ReceivablesTest, OpeningAndAuditRefusals) {
    // No opening row exists yet, so getting the message about the flag shows that the flag is
    // checked before the row is looked for.
    EXPECT_EQ(refusal([&] {
                  opening(QStringLiteral("O1"), QStringLiteral("202609"), 1, 0, QStringLiteral("xyz"));
              }),
              QStringLiteral("期初作业的操作只能是add、edt或del！"));
    EXPECT_EQ(refusal([&] {
                  opening(QStringLiteral("O1"), QStringLiteral("202609"), 1, 0, QStringLiteral("add"));
              }),
              QStringLiteral("合同O1的期初资料不存在！"));
    addOpening(QStringLiteral("O1"), QStringLiteral("202609"), 150000, 100000);
    EXPECT_DOUBLE_EQ(receivable(), 50000);
    EXPECT_EQ(refusal([&] {
                  opening(QStringLiteral("O1"), QStringLiteral("202609"), 1, 0, QStringLiteral("del"));
              }),
              QStringLiteral("合同O1的期初资料尚未删除！"));
    // With the row gone, "del" is accepted and rebuilds the customer: the total returns to 0 and
    // the September month disappears instead of staying behind with zeros.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("delete from sd_ordAmt where ordid = 'O1'")));
    EXPECT_DB(opening(QStringLiteral("O1"), QStringLiteral("202609"), 150000, 100000, QStringLiteral("del")));
    EXPECT_DOUBLE_EQ(receivable(), 0);
    EXPECT_TRUE(month(QStringLiteral("202609")).empty());

    // The receipt names a contract but no customer, and that alone is enough for the audit to be
    // refused.
    receipt(QStringLiteral("R9"), QString(), QStringLiteral("O1"), 100);
    EXPECT_EQ(refusal([&] { audit(QStringLiteral("收款作业"), QStringLiteral("R9"), QStringLiteral("Y")); }),
              QStringLiteral("没有客户或合同，不能审核！"));
}

// Two workstations audit receipts of one customer at once: the second rebuild of the customer's
// months waits for the first and counts both receipts, instead of writing the months again from
// what it read before the first committed.
TEST_F(ReceivablesTest, ReceiptsOfOneCustomerAuditedAtOnceCountBoth) {
    if (!test::onPostgres())
        GTEST_SKIP() << "two server connections";
    // The receipts belong to different contracts, so the two audits meet at the customer they
    // share and not at a common contract.
    receipt(QStringLiteral("R1"), QStringLiteral("C01"), QStringLiteral("O1"), 1000);
    receipt(QStringLiteral("R2"), QStringLiteral("C01"), QStringLiteral("O2"), 300);
    db::Connection first(db::Database::Business);
    EXPECT_DB(first.open(settings));
    // The open transaction keeps the locks taken by the first audit until commit() below, which is
    // what holds the second one back.
    first.begin();
    EXPECT_DB(audit(first, QStringLiteral("收款作业"), QStringLiteral("R1"), QStringLiteral("Y")));
    QString failure;
    // The thread uses its own connection and turns a DbError into text, since an exception leaving
    // a thread function would end the whole test program. The text is read after join(), so both
    // threads never touch it at once.
    std::thread second([this, &failure] {
        try {
            db::Connection mine(db::Database::Business);
            mine.open(settings);
            audit(mine, QStringLiteral("收款作业"), QStringLiteral("R2"), QStringLiteral("Y"));
        } catch (const db::DbError& e) {
            failure = e.details();
        }
    });
    // The second audit is waiting for a lock the first one holds.
    const QString waiting = QStringLiteral(
        "select count(*) from pg_stat_activity where datname = current_database() and wait_event_type = "
        "'Lock'");
    // Polls through a third connection for at most 200 x 50 ms, about 10 seconds, and stops as
    // soon as a session waits for a lock. Committing without this wait could let the audits run
    // one after the other and prove nothing.
    for (int i = 0; i < 200 && dm->dbcon.scalar(waiting).toInt() == 0; ++i) QThread::msleep(50);
    EXPECT_EQ(dm->dbcon.scalar(waiting).toInt(), 1);
    first.commit();
    second.join();
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    // 1,000 + 300 received and no sales give -1,300. A second rebuild working from stale data
    // would have missed R1's 1,000.
    EXPECT_EQ(month(QStringLiteral("202610")), (std::vector<double>{0, 0, 1300, -1300}));
    EXPECT_DOUBLE_EQ(receivable(), -1300);
}

TEST_F(ReceivablesTest, StatementListsAndGroupsTheContractsShipments) {
    // None of these sheets is confirmed, so the test also shows that the statement does not depend
    // on saleConfirm(). T1 lies on the first day of the period, which is included.
    sheet(QStringLiteral("T1"), QStringLiteral("O2"), QStringLiteral("SH"), QStringLiteral("20261101"),
          QStringLiteral("C30"), 16, 315, QVariant());
    sheet(QStringLiteral("T2"), QStringLiteral("O2"), QStringLiteral("SH"), QStringLiteral("20261102"),
          QStringLiteral("C30"), 8.5, 315, QVariant());
    sheet(QStringLiteral("T3"), QStringLiteral("O2"), QStringLiteral("SH"), QStringLiteral("20261102"),
          QStringLiteral("C35"), 10, 340, 3400);
    sheet(QStringLiteral("T4"), QStringLiteral("O2"), QStringLiteral("SH"), QStringLiteral("20261201"),
          QStringLiteral("C35"), 99, 340, QVariant());  // after the period
    // Serves both statement procedures, which take the same parameters. The first result set is
    // returned by value, so it outlives the procedure object, and a call without any result set
    // gives an empty one.
    const auto run = [&](const QString& name, const QString& ordid, const QDate& from, const QDate& to) {
        StoredProc p(dm->dbcon, name);
        p.addParam(QStringLiteral("@bdate"), ParamType::Date, 0, ParamDir::Input,
                   QDateTime(from, QTime(0, 0)));
        p.addParam(QStringLiteral("@edate"), ParamType::Date, 0, ParamDir::Input, QDateTime(to, QTime(0, 0)));
        p.addParam(QStringLiteral("@ordid"), ParamType::Text, 12, ParamDir::Input, ordid);
        p.open();
        return p.results().empty() ? db::ResultSet{} : p.results().front();
    };
    const QDate from(2026, 11, 1), to(2026, 11, 30);
    const db::ResultSet list = run(QStringLiteral("AR_ShipCheckList"), QStringLiteral("O2"), from, to);
    ASSERT_EQ(list.rows.size(), 3u);
    EXPECT_EQ(list.rows[0][1].toString(), QStringLiteral("T1"));
    // T2 has no stored amount, so the list works it out: 8.5 x 315 = 2,677.5.
    EXPECT_DOUBLE_EQ(list.rows[1][7].toDouble(), 2677.5);
    const db::ResultSet group = run(QStringLiteral("AR_ShipCheckGroup"), QStringLiteral("O2"), from, to);
    ASSERT_EQ(group.rows.size(), 2u);
    EXPECT_EQ(group.rows[0][0].toString(), QStringLiteral("C30"));
    // T1 and T2 share grade C30 and are added up: 16 + 8.5 = 24.5 in quantity and 5,040 + 2,677.5
    // = 7,717.5 in amount. C35 holds T3 alone, because T4 is dated in December.
    EXPECT_DOUBLE_EQ(group.rows[0][2].toDouble(), 24.5);
    EXPECT_DOUBLE_EQ(group.rows[0][3].toDouble(), 7717.5);
    EXPECT_DOUBLE_EQ(group.rows[1][2].toDouble(), 10);
    EXPECT_DOUBLE_EQ(group.rows[1][3].toDouble(), 3400);
    // A contract without shipments gives an empty list, not an error; a missing contract or a
    // reversed period is refused.
    EXPECT_TRUE(run(QStringLiteral("AR_ShipCheckList"), QStringLiteral("O1"), from, to).rows.empty());
    EXPECT_EQ(refusal([&] { run(QStringLiteral("AR_ShipCheckList"), QString(), from, to); }),
              QStringLiteral("请选择合同！"));
    EXPECT_EQ(refusal([&] { run(QStringLiteral("AR_ShipCheckGroup"), QStringLiteral("O2"), to, from); }),
              QStringLiteral("开始日期不能大于结束日期！"));
}

}  // namespace
