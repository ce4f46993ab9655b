// The receivables screens opened from their menu rows on the real databases: receipts and their
// collectors, invoices and invoice requests with their locked fields and contract months, the
// opening receivables carried into the customer's figures in one transaction with the row, the
// statement of a contract, and the payment screens defined by their form.
#include "framework/forms/UbaseData.h"
#include "framework/forms/customreport.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/handover.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/gridview.h"
#include "sales/UARbackBill.h"
#include "sales/UARcheckBill.h"
#include "sales/UARinAccount.h"
#include "sales/UARinAccountBack.h"
#include "sales/UARinAccountConfirm.h"
#include "sales/UARinitReci.h"
#include "sales/UARinvoice.h"
#include "sales/UARrec.h"
#include "sales/registry.h"
#include "tests/support/menuscreen.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

using namespace torva;
using sales::TfrmARcheckBill;
using sales::TfrmARinitReci;
using sales::TfrmARinvoice;
using sales::TfrmARrec;

namespace {

// Works the receivables screens as a clerk would: it picks customers and contracts in lookup
// dialogs, saves, audits and un-audits, then compares the tables with what the screen shows. The
// fixture registers the dialogs and screens and loads these rows before each test. Dialog scripts
// and answers to questions are handed to the scripted user before the click that needs them. The
// helpers month() and receivable() read customer C01's figures, which is where saved openings and
// audited receipts must show up. Preview and design are replaced by counters where a statement is
// tested.
constexpr char16_t kRows[] =
    uR"(insert into hr_employee (compid, empid, empname, isSaler, onoff) values
  ('01', 'S001', '张收款', '1', '1'), ('01', 'S002', '李离职', '1', '0'), ('01', 'S003', '王司机', '0', '1');
insert into crm_customer (custid, longname, shortname, useing, compid) values
  ('C01', '甲建设工程公司', '甲建设', '1', '01'), ('C02', '乙房地产公司', '乙房地产', '1', '01');
insert into SD_Ordh (ordid, compid, ordfactid, Custid, custName, EngName, empid, ordchk, closed, payPercent) values
  ('O1', '01', '03', 'C01', '甲建设工程公司', '一号工程', 'S001', 'Y', '0', 80),
  ('O2', '01', '03', 'C01', '甲建设工程公司', '二号工程', 'S001', 'Y', '0', 70),
  ('O3', '01', '03', 'C02', '乙房地产公司', '三号工程', 'S001', 'Y', '0', 90),
  ('O4', '01', '03', 'C02', '乙房地产公司', '已结案工程', 'S001', 'Y', '1', 90);
delete from SYS_CloseAccount where cayymm in ('202609', '202610');
insert into SYS_CloseAccount (cayymm, factid, syscode, closed, compid) values
  ('202609', '03', 'MMS', '0', '01'), ('202610', '03', 'MMS', '0', '01'), ('202610', '01', 'MMS', '0', '01');)";

// Cells are read by row and column index, and values are trimmed so that padding does not matter
// in comparisons. An unknown field gives an index below 0 and therefore an empty list, which a
// comparison with expected values reports as a mismatch.
QStringList columnValues(db::Dataset& d, const QString& field) {
    QStringList out;
    const int c = d.fieldIndex(field);
    for (int r = 0; c >= 0 && r < d.recordCount(); ++r) out << d.cell(r, c).toString().trimmed();
    return out;
}

// The lookup dialog's script: note what it offers, choose the row whose field holds the key.
test::ScriptedUser::DialogScript lookupKey(const QString& field, const QString& key,
                                           QStringList* offered = nullptr) {
    // Field and key are copied into the script, but offered is a plain pointer, so the caller's
    // list must still exist when the dialog opens. The cast relies on the script being registered
    // for frmbaseData dialogs.
    return [=](QDialog& d) {
        auto& lookup = static_cast<forms::TfrmbaseData&>(d);
        // Noted before the key is searched, so the list is filled even when the key is not on
        // offer.
        if (offered)
            *offered = columnValues(lookup.qryHelp, field);
        // A failed assertion leaves just this script, so OK is not clicked and the calling test
        // carries on with its own checks.
        ASSERT_TRUE(lookup.qryHelp.locate({field}, {key}));
        lookup.btnOk->click();
    };
}

class ReceivableScreensTest : public test::DbTest {
protected:
    // Dialogs and screens are registered before a test opens one by its menu name. The rows go in
    // last because they need the connection made by the base class.
    void SetUp() override {
        DbTest::SetUp();
        forms::registerDialogBases();
        sales::registerReceivableScreens();
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kRows)));
    }
    // The lookup maker and both form hooks are process-wide, so they are cleared while the base
    // fixture is still up. A preview hook left behind would refer to local variables of a finished
    // test.
    void TearDown() override {
        core::Tdm::setLookupDialogMaker(nullptr);
        forms::handOver() = forms::HandOver{};
        forms::gridReporting() = forms::GridReporting{};
        DbTest::TearDown();
    }
    QVariant stored(const QString& sql, const db::Params& params = {}) {
        QVariant v;
        EXPECT_DB(v = dm->dbcon.scalar(sql, params));
        return v;
    }
    // SaleAmt, recamt, leftamt of C01's month, or nothing; and C01's receivable.
    QString month(const QString& yyyymm) {
        db::ResultSet rs;
        EXPECT_DB(rs = dm->dbcon.select(QStringLiteral("select SaleAmt, recamt, leftamt from crm_CustomerA "
                                                       "where custid = 'C01' and yyyymm = :m"),
                                        {{QStringLiteral("m"), yyyymm}}));
        // A missing row gives "-", which keeps it apart from a row whose figures are all zero,
        // "0.00/0.00/0.00". The delete test depends on that difference.
        if (rs.rows.empty())
            return QStringLiteral("-");
        QStringList out;
        for (const QVariant& v : rs.rows.front()) out << QString::number(v.toDouble(), 'f', 2);
        return out.join(QLatin1Char('/'));
    }
    // A null figure reads as 0, so a customer who has not been booked yet and one whose bookings
    // cancel out look the same here.
    double receivable() {
        return stored(QStringLiteral("select cust33 from crm_customer where custid = 'C01'")).toDouble();
    }
    QString lastMessage() const { return user->messages.empty() ? QString() : user->messages.back().text; }
};

// Follows one receipt through its whole life. The steps build on each other: the contract lookup
// needs the customer, the audit needs the saved bill, and the refused un-audit needs the audited
// one.
TEST_F(ReceivableScreensTest, AReceiptPicksItsCustomerThenOneOfItsContractsAndItsAuditBooksIt) {
    auto screen = test::openMenuScreen<TfrmARrec>(*dm, QStringLiteral("收款作业"));
    ASSERT_TRUE(screen);
    screen->spdQueryClick();
    EXPECT_TRUE(screen->pgDetail->isHidden());
    EXPECT_TRUE(screen->pnlBottom->isHidden());
    EXPECT_TRUE(screen->cbEmpid->isHidden());
    // S002 is a salesman with onoff '0' and S003 is in service but has isSaler '0', so S001 alone
    // meets both conditions.
    EXPECT_EQ(columnValues(screen->qryEmp, QStringLiteral("empid")), QStringList{QStringLiteral("S001")})
        << "only salesmen in service collect";

    screen->spdAddClick();
    ASSERT_EQ(screen->qryMain.state(), db::Dataset::State::Insert);
    EXPECT_TRUE(screen->qryMain.value(QStringLiteral("BillNO")).toString().startsWith(QStringLiteral("SK")));
    EXPECT_EQ(screen->qryMain.value(QStringLiteral("recType")).toString(), QStringLiteral("现金"));
    EXPECT_EQ(screen->qryMain.value(QStringLiteral("Billtype")).toString(), QStringLiteral("收款作业"));

    // Clicked too early on purpose. With no customer chosen, the button must give its message and
    // open no dialog, which the empty dialogsShown list confirms.
    screen->btnOrdID->click();
    EXPECT_EQ(lastMessage(), QStringLiteral("请先选择客户编号！"));
    EXPECT_TRUE(user->dialogsShown.isEmpty());

    // The script has to be registered before the click, because the dialog opens and is answered
    // while the click is being handled.
    user->onDialog(QStringLiteral("frmbaseData"), lookupKey(QStringLiteral("custid"), QStringLiteral("C01")));
    screen->btnCustid->click();
    EXPECT_EQ(screen->qryMain.value(QStringLiteral("custName")).toString(), QStringLiteral("甲建设工程公司"));
    QStringList offered;
    user->onDialog(QStringLiteral("frmbaseData"),
                   lookupKey(QStringLiteral("ordid"), QStringLiteral("O2"), &offered));
    screen->btnOrdID->click();
    // O3 and O4 belong to C02, so a list of O1 and O2 shows that the lookup is limited to the
    // chosen customer.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("O1"), QStringLiteral("O2")}))
        << "the customer's contracts";
    EXPECT_EQ(screen->qryMain.value(QStringLiteral("OrdID")).toString(), QStringLiteral("O2"));
    EXPECT_EQ(screen->qryMain.value(QStringLiteral("engName")).toString(), QStringLiteral("二号工程"));
    screen->qryMain.setValue(QStringLiteral("RecMoney"), 60000);
    screen->qryMain.setValue(QStringLiteral("empid"), QStringLiteral("S001"));
    screen->spdSaveClick();
    const QString billNo = screen->qryMain.value(QStringLiteral("BillNO")).toString();
    EXPECT_EQ(stored(QStringLiteral("select RecMoney from AR_Rec where BillNO = :b"),
                     {{QStringLiteral("b"), billNo}})
                  .toDouble(),
              60000);
    // Saving alone books nothing: the receipt of 60,000 is stored, but the customer's figure moves
    // with the audit below.
    EXPECT_EQ(receivable(), 0);

    user->answer(ui::mbYes);
    screen->spdAuditClick();
    EXPECT_EQ(screen->status(), QStringLiteral("已审核"));
    const QString thisMonth = QDate::currentDate().toString(QStringLiteral("yyyyMM"));
    // Nothing was sold this month and 60,000 came in, so the balance is 0 - 60000 = -60000. The
    // bill date was left as the new bill set it, which is why the figures are looked up under the
    // current month.
    EXPECT_EQ(month(thisMonth), QStringLiteral("0.00/60000.00/-60000.00"));
    EXPECT_EQ(receivable(), -60000);

    // Closed for the contract's plant, the month's audited receipt can no longer be un-audited.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("delete from SYS_CloseAccount where cayymm = :m"),
                             {{QStringLiteral("m"), thisMonth}}));
    EXPECT_DB(dm->dbcon.exec(
        QStringLiteral("insert into SYS_CloseAccount (cayymm, factid, syscode, closed, compid) "
                       "values (:m, '03', 'MMS', '1', '01')"),
        {{QStringLiteral("m"), thisMonth}}));
    user->answer(ui::mbYes);
    screen->spdAntiAuditClick();
    // The messages are joined and searched because the confirmation question may stand beside the
    // refusal, so the last message alone is not relied on.
    EXPECT_TRUE(
        user->texts().join(QLatin1Char('|')).contains(QStringLiteral("该月已关帐，不能修改该月资料！")));
    EXPECT_EQ(stored(QStringLiteral("select isaudit from AR_Rec where BillNO = :b"),
                     {{QStringLiteral("b"), billNo}})
                  .toString(),
              QStringLiteral("1"));
}

// In a wide window the header's editors are as wide as their fields need, the new number whole.
TEST_F(ReceivableScreensTest, TheHeadersEditorsAreAsWideAsTheirFieldsInAWideWindow) {
    // Both menus are opened through the common bill form, since the number and date editors under
    // test belong to that base.
    for (const char16_t* menu : {u"收款作业", u"开票作业"}) {
        auto screen = test::openMenuScreen<forms::TfrmBaseBill>(*dm, QString::fromUtf16(menu));
        ASSERT_TRUE(screen);
        screen->resize(1600, 900);
        // Widths mean something only after the layout has run, so the screen is shown and pending
        // events are processed before measuring.
        screen->show();
        screen->spdQueryClick();
        screen->spdAddClick();
        QApplication::processEvents();
        const QString number = screen->qryMain.value(QStringLiteral("BillNO")).toString();
        const QString what = QString::fromUtf16(menu);
        ASSERT_FALSE(number.isEmpty()) << what.toStdString();
        // Two bounds work together: below 300 pixels the editor has not been stretched across the
        // 1600 pixel window, and the font width of the number ensures that it is not cut off.
        EXPECT_LT(screen->edtBillCode->width(), 300) << what.toStdString();
        EXPECT_GE(screen->edtBillCode->width(), screen->edtBillCode->fontMetrics().horizontalAdvance(number))
            << what.toStdString();
        EXPECT_LT(screen->edtBillDate->width(), 300) << what.toStdString();
        screen->spdCancelClick();
    }
}

TEST_F(ReceivableScreensTest, TheRequestTypesAmountsTheInvoiceScreenNumbersAndOnlyNumberedAmountsCount) {
    // The same form class serves both menu rows. One flag covers both locks because they are
    // opposites: a request locks the invoice numbers and opens the amounts, and the invoice screen
    // does the reverse.
    struct Case {
        const char16_t* menu;
        const char* prefix;
        bool numbersLocked;
    } cases[] = {{u"业务发票申请", "FS", true}, {u"开票作业", "KP", false}};
    for (const Case& c : cases) {
        auto screen = test::openMenuScreen<TfrmARinvoice>(*dm, QString::fromUtf16(c.menu));
        ASSERT_TRUE(screen);
        screen->spdQueryClick();
        EXPECT_EQ(screen->isRequest(), c.numbersLocked);
        for (ui::DbEdit* number : {screen->edtInvNO, screen->edtShipInvNO})
            EXPECT_EQ(number->keepReadOnly, c.numbersLocked) << number->objectName().toStdString();
        for (ui::DbEdit* amount : {screen->edtInvMoney, screen->edtShipInvMoney})
            EXPECT_EQ(amount->keepReadOnly, !c.numbersLocked) << amount->objectName().toStdString();
        QStringList periods;
        for (int i = 0; i < screen->cbYyyymm->count(); ++i) periods << screen->cbYyyymm->itemText(i);
        // The months come from the closing table, where 202610 is seeded for plants 03 and 01.
        // Listing it once shows that plants do not multiply the months.
        EXPECT_TRUE(periods.contains(QStringLiteral("202609")) && periods.contains(QStringLiteral("202610")))
            << periods.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(periods.count(QStringLiteral("202610")), 1) << "a month of two plants once";
        screen->spdAddClick();
        EXPECT_TRUE(
            screen->qryMain.value(QStringLiteral("BillNO")).toString().startsWith(QLatin1String(c.prefix)));
        EXPECT_EQ(screen->qryMain.value(QStringLiteral("BillType")).toString(), QString::fromUtf16(c.menu));
        screen->spdCancelClick();
    }

    // A request of 5,000 on O1 with a sold sheet in 202610.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral(
        "insert into pd_shiph (compid, factid, shipid, saletype, shipdate, ordid, custid, strength, chk1, "
        "chk2, ph28, "
        "sumprice) values ('01', '03', 'PH01', 'SH', '20261005', 'O1', 'C01', 'C30', 'Y', 'Y', 100, 315)")));
    auto request = test::openMenuScreen<TfrmARinvoice>(*dm, QStringLiteral("业务发票申请"));
    ASSERT_TRUE(request);
    request->spdQueryClick();
    request->spdAddClick();
    user->onDialog(QStringLiteral("frmbaseData"), lookupKey(QStringLiteral("custid"), QStringLiteral("C01")));
    request->btnCustid->click();
    user->onDialog(QStringLiteral("frmbaseData"), lookupKey(QStringLiteral("ordid"), QStringLiteral("O1")));
    request->btnOrdID->click();
    EXPECT_EQ(columnValues(request->tbDetailA, QStringLiteral("saleamt")),
              QStringList{QStringLiteral("31500")})
        << "the contract's months follow the pick";
    // No invoice number is entered, as the request screen keeps that field locked. The audit must
    // still succeed, and the amount must stay out of the customer's figures.
    request->qryMain.setValue(QStringLiteral("InvMoney"), 5000);
    request->qryMain.setValue(QStringLiteral("yyyymm"), QStringLiteral("202610"));
    request->spdSaveClick();
    const QString billNo = request->qryMain.value(QStringLiteral("BillNO")).toString();
    user->answer(ui::mbYes);
    request->spdAuditClick();
    EXPECT_EQ(request->status(), QStringLiteral("已审核"));
    EXPECT_EQ(stored(QStringLiteral("select AuditID from AR_Inv where BillNO = :b"),
                     {{QStringLiteral("b"), billNo}})
                  .toString(),
              dm->UserName);
    // An un-audited invoice without amount or number, so it adds nothing to the customer's
    // figures. It is there to give the two screens something different to list.
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("insert into AR_Inv (BillNO, BillType, Custid, OrdID, yyyymm, isaudit) "
                                      "values ('KP9901', '开票作业', 'C01', 'O1', '202610', '0')")));
    EXPECT_EQ(
        stored(QStringLiteral("select InvAmt from crm_CustomerA where custid = 'C01' and yyyymm = '202610'"))
            .toDouble(),
        0)
        << "an unnumbered request does not count";

    // The invoice screen lists the requests too; the request screen only its own.
    auto invoices = test::openMenuScreen<TfrmARinvoice>(*dm, QStringLiteral("开票作业"));
    ASSERT_TRUE(invoices);
    invoices->spdQueryClick();
    EXPECT_EQ(columnValues(invoices->qryMain, QStringLiteral("BillNO")),
              (QStringList{billNo, QStringLiteral("KP9901")}));
    // The request screen is still open from before and must be queried again to see the table as
    // it is now, including KP9901, which it has to leave out.
    request->spdQueryClick();
    EXPECT_EQ(columnValues(request->qryMain, QStringLiteral("BillNO")), QStringList{billNo});

    // Numbered in the invoice screen (un-audited, numbered, audited again), the request counts.
    ASSERT_TRUE(invoices->qryMain.locate({QStringLiteral("BillNO")}, {billNo}));
    // Called by hand after the locate, so that the form follows the bill it now stands on before
    // the audit buttons are used.
    invoices->qryMainAfterScroll();
    user->answer(ui::mbYes);
    // The order matters: the request is audited, so it is un-audited before it can be edited, then
    // numbered, saved and audited again. The assertion on editing() stops the test if the bill did
    // not open, as setting the number would then prove nothing.
    invoices->spdAntiAuditClick();
    invoices->spdEditClick();
    ASSERT_TRUE(invoices->qryMain.editing());
    invoices->qryMain.setValue(QStringLiteral("InvNO"), QStringLiteral("FP0001"));
    invoices->spdSaveClick();
    user->answer(ui::mbYes);
    invoices->spdAuditClick();
    // The same 5,000 that counted as 0 before now counts in full, and the invoice number is all
    // that was changed.
    EXPECT_EQ(
        stored(QStringLiteral("select InvAmt from crm_CustomerA where custid = 'C01' and yyyymm = '202610'"))
            .toDouble(),
        5000);
    EXPECT_EQ(stored(QStringLiteral("select BillType from AR_Inv where BillNO = :b"),
                     {{QStringLiteral("b"), billNo}})
                  .toString(),
              QStringLiteral("业务发票申请"))
        << "numbering keeps the request a request";
}

TEST_F(ReceivableScreensTest, AnOpeningRowGoesIntoTheCustomersFiguresWithItsSaveEditAndDelete) {
    // Two openings of one month and customer that differ in company: O3 belongs to '01' and X9 to
    // '02'. The screen must list O3 alone.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral(
        "insert into sd_ordAmt (ordid, yyyymm, custid, saleamt, recamt, leftamt, compid) "
        "values ('O3', '202609', 'C02', 1000, 0, 1000, '01'), ('X9', '202609', 'C02', 5, 0, 5, '02')")));
    auto screen = test::openMenuScreen<TfrmARinitReci>(*dm, QStringLiteral("应收款期初作业"));
    ASSERT_TRUE(screen);
    screen->spdQueryClick();
    EXPECT_EQ(columnValues(screen->qryMain, QStringLiteral("ordid")), QStringList{QStringLiteral("O3")})
        << "the login company's rows";
    EXPECT_EQ(screen->gdtv->displayText(0, screen->gdtv->columnOfField(QStringLiteral("yyyymm"))),
              QStringLiteral("2026/09"));
    // The opening row holds no rate itself; 90 is the payPercent of contract O3.
    EXPECT_EQ(screen->qryMain.value(QStringLiteral("RateofReci")).toDouble(), 90);

    screen->spdAddClick();
    EXPECT_EQ(screen->Operation, QStringLiteral("add"));
    EXPECT_EQ(screen->qryMain.value(QStringLiteral("yyyymm")).toString(),
              QDate::currentDate().toString(QStringLiteral("yyyyMM")));
    QStringList offered;
    user->onDialog(QStringLiteral("frmbaseData"),
                   lookupKey(QStringLiteral("ordid"), QStringLiteral("O1"), &offered));
    screen->btnOrdid->click();
    EXPECT_FALSE(offered.contains(QStringLiteral("O4"))) << "closed contracts are not offered";
    EXPECT_EQ(screen->qryMain.value(QStringLiteral("custid")).toString(), QStringLiteral("C01"));
    EXPECT_EQ(screen->qryMain.value(QStringLiteral("custName")).toString(), QStringLiteral("甲建设工程公司"));
    // Replaces the current month, which the new row starts with, by 202609, a month seeded as open
    // for plant 03.
    screen->qryMain.setValue(QStringLiteral("yyyymm"), QStringLiteral("202609"));
    screen->qryMain.setValue(QStringLiteral("saleamt"), 150000);
    screen->qryMain.setValue(QStringLiteral("recamt"), 100000);
    screen->spdSaveClick();
    EXPECT_EQ(lastMessage(), QStringLiteral("保存成功！"));
    // The balance was not entered. Saving derives it as 150000 - 100000 = 50000, and the same
    // three figures must appear in the customer's month.
    EXPECT_EQ(stored(QStringLiteral("select leftamt from sd_ordAmt where ordid = 'O1'")).toDouble(), 50000);
    EXPECT_EQ(month(QStringLiteral("202609")), QStringLiteral("150000.00/100000.00/50000.00"));
    EXPECT_EQ(receivable(), 50000);

    // A second opening of the same contract: the warning at the pick, and nothing saved.
    screen->spdAddClick();
    user->onDialog(QStringLiteral("frmbaseData"), lookupKey(QStringLiteral("ordid"), QStringLiteral("O1")));
    screen->btnOrdid->click();
    EXPECT_EQ(lastMessage(), QStringLiteral("已经有该合同存在，不能再做期初作业"));
    // The refused pick ends the new row altogether, so there is nothing left to cancel or to save
    // by mistake.
    EXPECT_FALSE(screen->qryMain.editing());
    EXPECT_EQ(stored(QStringLiteral("select count(*) from sd_ordAmt where ordid = 'O1'")).toInt(), 1);

    // Edited: the contract stays, the figures follow.
    ASSERT_TRUE(screen->qryMain.locate({QStringLiteral("ordid")}, {QStringLiteral("O1")}));
    screen->spdEditClick();
    EXPECT_EQ(screen->Operation, QStringLiteral("edt"));
    screen->btnOrdid->click();
    // The two dialogs counted are the earlier picks of O1. The click while editing must not add a
    // third, since a saved opening keeps its contract.
    EXPECT_TRUE(user->dialogsShown.size() == 2) << "no contract pick for a saved row";
    screen->qryMain.setValue(QStringLiteral("recamt"), 120000);
    screen->spdSaveClick();
    // The old figures are taken out before the new ones go in. Received is therefore 120000 and
    // not 100000 + 120000 = 220000, and the balance is 150000 - 120000 = 30000.
    EXPECT_EQ(month(QStringLiteral("202609")), QStringLiteral("150000.00/120000.00/30000.00"));

    // A closed month: the save and the figures are undone together, the row stays typed.
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("update SYS_CloseAccount set closed = '1' where cayymm = '202609'")));
    screen->spdEditClick();
    screen->qryMain.setValue(QStringLiteral("recamt"), 10);
    // Row and customer figures are written in one transaction, so the refusal for the closed month
    // must undo both. The table keeps 120000 while the typed 10 stays on screen for correction.
    screen->spdSaveClick();
    EXPECT_EQ(lastMessage(), QStringLiteral("产生异常:该月已关帐，不能修改该月资料！"));
    EXPECT_TRUE(screen->qryMain.editing());
    EXPECT_EQ(screen->qryMain.value(QStringLiteral("recamt")).toDouble(), 10);
    EXPECT_EQ(stored(QStringLiteral("select recamt from sd_ordAmt where ordid = 'O1'")).toDouble(), 120000);
    screen->spdCancelClick();
    // The question is answered with OK, so the refusal that follows comes from the closed month
    // and not from the user declining.
    user->answer(ui::mbOK);
    screen->spdDeleteClick();
    EXPECT_EQ(lastMessage(), QStringLiteral("产生异常:该月已关帐，不能修改该月资料！"));
    EXPECT_EQ(stored(QStringLiteral("select count(*) from sd_ordAmt where ordid = 'O1'")).toInt(), 1)
        << "the refused delete is undone";
    EXPECT_TRUE(screen->qryMain.locate({QStringLiteral("ordid")}, {QStringLiteral("O1")}));
    // Opened again so that the next delete can be stopped by the user's answer alone, and the one
    // after it can go through.
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("update SYS_CloseAccount set closed = '0' where cayymm = '202609'")));

    // Declined, the delete leaves the figures alone; confirmed, it takes the row out of them.
    user->answer(ui::mbCancel);
    screen->spdDeleteClick();
    EXPECT_EQ(month(QStringLiteral("202609")), QStringLiteral("150000.00/120000.00/30000.00"));
    user->answer(ui::mbOK);
    screen->spdDeleteClick();
    EXPECT_EQ(stored(QStringLiteral("select count(*) from sd_ordAmt where ordid = 'O1'")).toInt(), 0);
    // The customer's month row is gone, not just set to zero: zeros would read "0.00/0.00/0.00".
    // The overall receivable returns to 0 with it.
    EXPECT_EQ(month(QStringLiteral("202609")), QStringLiteral("-"));
    EXPECT_EQ(receivable(), 0);

    // The month typed in the query panel.
    screen->edtQryYyyymm->setText(QStringLiteral("202610"));
    // O3's opening for 202609 is still stored, so an empty list shows that the typed month really
    // filters the query.
    screen->spdQueryClick();
    EXPECT_TRUE(screen->qryMain.isEmpty());
}

// The check at the pick passes because O2 has no opening yet. The row inserted behind the screen's
// back then makes the contract a duplicate, and the save must find it by asking the database
// again.
TEST_F(ReceivableScreensTest, TheDuplicateCheckRunsAgainBeforeTheNewRowIsSaved) {
    auto screen = test::openMenuScreen<TfrmARinitReci>(*dm, QStringLiteral("应收款期初作业"));
    ASSERT_TRUE(screen);
    screen->spdQueryClick();
    screen->spdAddClick();
    user->onDialog(QStringLiteral("frmbaseData"), lookupKey(QStringLiteral("ordid"), QStringLiteral("O2")));
    screen->btnOrdid->click();
    // Another workstation saves an opening of the same contract meanwhile.
    EXPECT_DB(dm->dbcon.exec(
        QStringLiteral("insert into sd_ordAmt (ordid, yyyymm, custid, saleamt, recamt, compid) "
                       "values ('O2', '202609', 'C01', 1, 0, '01')")));
    screen->spdSaveClick();
    EXPECT_EQ(lastMessage(), QStringLiteral("已经有该合同存在，不能再做期初作业"));
    EXPECT_FALSE(screen->qryMain.editing());
    // The stored figure is still 1, so the other workstation's row was not overwritten by the
    // refused save.
    EXPECT_EQ(stored(QStringLiteral("select saleamt from sd_ordAmt where ordid = 'O2'")).toDouble(), 1);
}

TEST_F(ReceivableScreensTest, TheStatementListsTheContractsOfThePeriodAndShowsTheChosenTemplate) {
    // Sheet number, date, grade and quantity. The insert below prices C30 at 315 and other grades
    // at 340, and gives PH04 alone chk1 'N' so that the statement has a sheet to leave out.
    const char* sheets[][4] = {{"PH01", "20261003", "C30", "16"},
                               {"PH02", "20261008", "C30", "8.5"},
                               {"PH03", "20261012", "C35", "10"},
                               {"PH04", "20261013", "C35", "1"}};
    for (const auto& s : sheets)
        EXPECT_DB(dm->dbcon.exec(
            QStringLiteral(
                "insert into pd_shiph (compid, factid, shipid, saletype, shipdate, ordid, custid, "
                "strength, chk1, chk2, ph28, sumprice) values ('01', '03', :id, 'SH', :d, 'O1', 'C01', "
                ":g, :chk, 'N', :q, :p)"),
            {{QStringLiteral("id"), QString::fromLatin1(s[0])},
             {QStringLiteral("d"), QString::fromLatin1(s[1])},
             {QStringLiteral("g"), QString::fromLatin1(s[2])},
             {QStringLiteral("chk"), QString::fromLatin1(s[0]) == QLatin1String("PH04") ? "N" : "Y"},
             {QStringLiteral("q"), QString::fromLatin1(s[3]).toDouble()},
             {QStringLiteral("p"), QString::fromLatin1(s[2]) == QLatin1String("C30") ? 315 : 340}}));
    int previews = 0, designs = 0;
    QString shownPath;
    std::vector<QString> datasets;
    // Records the call instead of showing a report. The dataset names are cleared each time, so
    // they describe the latest preview, while the counter runs on through the test.
    forms::gridReporting().preview = [&](const forms::GridReportSource& source, const QString& path) {
        ++previews;
        shownPath = path;
        datasets.clear();
        for (const auto& [name, d] : source.datasets) datasets.push_back(name);
    };
    forms::gridReporting().design = [&](const forms::GridReportSource&, const QString&) { ++designs; };

    auto screen = test::openMenuScreen<TfrmARcheckBill>(*dm, QStringLiteral("商品砼对账单"));
    ASSERT_TRUE(screen);
    screen->spdQueryClick();
    // The screen proposes a period from today to 30 days ahead. The test replaces it below with
    // fixed months, so its results do not depend on the day it runs.
    EXPECT_EQ(screen->dtpBegin->date(), QDate::currentDate());
    EXPECT_EQ(screen->dtpEnd->date(), QDate::currentDate().addDays(30));
    EXPECT_EQ(screen->cbbReport->currentText(), QStringLiteral("商品砼对账单"));

    screen->dtpBegin->setValue(QDate(2026, 11, 1).startOfDay());
    screen->dtpEnd->setValue(QDate(2026, 11, 30).startOfDay());
    screen->spdQueryClick();
    EXPECT_TRUE(screen->qryMain.isEmpty()) << "a period without shipments lists no contract";
    // With no contract listed, a preview must not reach the hook, or an empty statement would be
    // shown.
    screen->spdPreviewClick();
    EXPECT_EQ(previews, 0) << "no statement produced yet";

    screen->dtpBegin->setValue(QDate(2026, 10, 1).startOfDay());
    screen->dtpEnd->setValue(QDate(2026, 10, 31).startOfDay());
    screen->spdQueryClick();
    // All four October sheets belong to O1, so a query that returned a row per sheet would give
    // more than one here.
    ASSERT_EQ(screen->qryMain.recordCount(), 1) << "each contract once";
    EXPECT_EQ(screen->qryMain.value(QStringLiteral("engname")).toString(), QStringLiteral("一号工程"));
    EXPECT_EQ(screen->qryMain.value(QStringLiteral("empname")).toString(), QStringLiteral("张收款"));
    EXPECT_EQ(screen->qryMain.value(QStringLiteral("longname")).toString(), QStringLiteral("甲建设工程公司"));

    // The double click fills the list, group and variable datasets for the current contract and
    // then previews them, so the datasets are checked after this call and not after the query.
    screen->gdtvDblClick();
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(shownPath.endsWith(QStringLiteral("report/商品砼对账单.rls"))) << shownPath.toStdString();
    // These four names must be among the datasets handed to the report. Further ones are allowed,
    // and their order does not matter.
    for (const char* name : {"RmdsMain", "RmdsVar", "RmdsList", "RmdsGroup"})
        EXPECT_NE(std::find(datasets.begin(), datasets.end(), QString::fromLatin1(name)), datasets.end())
            << name;
    EXPECT_EQ(columnValues(screen->qryList, QStringLiteral("shipid")),
              (QStringList{QStringLiteral("PH01"), QStringLiteral("PH02"), QStringLiteral("PH03")}));
    // Totals are per grade. C30 has 16 + 8.5 = 24.5, worth 24.5 x 315 = 7717.5; C35 has 10, worth
    // 10 x 340 = 3400. PH04 would have raised C35 to 11 if it were counted.
    EXPECT_EQ(columnValues(screen->qryGroup, QStringLiteral("qty")),
              (QStringList{QStringLiteral("24.5"), QStringLiteral("10")}));
    EXPECT_EQ(columnValues(screen->qryGroup, QStringLiteral("amount")),
              (QStringList{QStringLiteral("7717.5"), QStringLiteral("3400")}));
    EXPECT_EQ(screen->qryVar.value(QStringLiteral("bdate")).toString(), QStringLiteral("2026/10/01"));
    EXPECT_EQ(screen->qryVar.value(QStringLiteral("username")).toString(), dm->UserName);
    screen->spdPreviewClick();
    EXPECT_EQ(previews, 2);

    // The event goes straight to the grid and is handled before sendEvent returns, so the counter
    // can be read at once. The plain A sent afterwards shows that the Ctrl key is required to open
    // the designer.
    QKeyEvent ctrlA(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
    QApplication::sendEvent(screen->gdtv, &ctrlA);
    EXPECT_EQ(designs, 1);
    QKeyEvent plainA(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(screen->gdtv, &plainA);
    EXPECT_EQ(designs, 1);

    // A cleared end date leaves the period incomplete, and the query must ask for the dates
    // instead of running.
    screen->dtpEnd->clear();
    screen->spdQueryClick();
    EXPECT_EQ(lastMessage(), QStringLiteral("请选择对账起止日期！"));
}

TEST_F(ReceivableScreensTest, ThePaymentScreensShowTheirFormOverTheMenuRowsStatement) {
    // One payment of 800 by C01, stored before the screens are opened. The entry, confirmation and
    // return screens each read it through their own menu row, so it serves as the common sample.
    EXPECT_DB(dm->dbcon.exec(
        QStringLiteral("insert into AR_ORech (orechid, ddate, custid, other2, orech11, txchk, compid) "
                       "values ('JK9901', '20261015', 'C01', 'O1', 800, 'N', '01')")));
    auto payment = test::openMenuScreen<sales::TfrmARinAccount>(*dm, QStringLiteral("缴款冲账"));
    ASSERT_TRUE(payment);
    payment->spdQueryClick();
    EXPECT_EQ(columnValues(payment->qryMain, QStringLiteral("orechid")),
              QStringList{QStringLiteral("JK9901")});
    // The editors show readable text for stored codes: the customer number is followed by its
    // name, and txchk 'N' is displayed as 正常.
    EXPECT_EQ(payment->lcbCustid->currentText(), QStringLiteral("C01  甲建设工程公司"));
    EXPECT_EQ(payment->lcbTxchk->currentText(), QStringLiteral("正常"));
    EXPECT_EQ(payment->pgcLines->count(), 2);
    EXPECT_EQ(payment->pgcLines->tabText(1), QStringLiteral("现金/票据"));

    auto confirm = test::openMenuScreen<sales::TfrmARinAccountConfirm>(*dm, QStringLiteral("缴款确认"));
    ASSERT_TRUE(confirm);
    confirm->spdQueryClick();
    EXPECT_EQ(confirm->qryMain.recordCount(), 1);
    EXPECT_EQ(confirm->tvBills->column(0).caption, QStringLiteral("票据/现金号码"));
    auto back = test::openMenuScreen<sales::TfrmARinAccountBack>(*dm, QStringLiteral("缴款还原"));
    ASSERT_TRUE(back);
    back->spdQueryClick();
    const int transferred = back->gdtv->columnOfField(QString());
    EXPECT_GE(transferred, 0);
    // The column is found by field name, so the check survives a change in column order, and the
    // amount appears as plain 800 without decimals.
    EXPECT_EQ(back->gdtv->displayText(0, back->gdtv->columnOfField(QStringLiteral("orech11"))),
              QStringLiteral("800"));
    auto bills = test::openMenuScreen<sales::TfrmARbackBill>(*dm, QStringLiteral("退票作业"));
    ASSERT_TRUE(bills);
    bills->spdQueryClick();
    EXPECT_EQ(bills->gdtv->column(0).caption, QStringLiteral("全选"));
    EXPECT_EQ(bills->gdtv->displayText(0, 1), QString()) << "a column without a field shows nothing";
}

}  // namespace
