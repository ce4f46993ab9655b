// The contract screens opened from their menu rows on the real databases: the query panel's
// number and date rules, the defaults and numbering of a new contract, the edit guard on every
// path that changes a contract or its lines, the usage check, confirmation through AuditBill,
// the pickers, the upgrade of an older contract table and the demo contracts.
#include "framework/db/storedproc.h"
#include "framework/forms/UbaseData.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/handover.h"
#include "framework/forms/uBaseMultiSelect.h"
#include "framework/ui/dbnavigator.h"
#include "framework/ui/gridview.h"
#include "sales/USDorder.h"
#include "sales/USDorder_nowbuy.h"
#include "sales/registry.h"
#include "server/server.h"
#include "tests/support/menuscreen.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using namespace torva;
using sales::TfrmSDorderBase;

namespace {

// The employees differ so that a salesman list can be told apart: S001 is a salesman in service,
// S002 a salesman with onoff 0, E001 in service but no salesman, which leaves S001 as the one
// entry the picker test expects. No contract is seeded here, so tests can count the whole contract
// table and find just what they added themselves.
constexpr char16_t kRows[] =
    uR"(insert into hr_employee (compid, empid, empname, isSaler, onoff) values ('01', 'S001', '张销售', '1', '1'),
  ('01', 'S002', '李离职', '1', '0'), ('01', 'E001', '王会计', '0', '1');
insert into crm_customer (custid, longname, shortname, useing, compid) values
  ('C01', '甲建设工程公司', '甲建设工', '1', '01'), ('C02', '乙房地产公司', '乙房地产', '1', '01');
insert into sd_Price (stgid, strength, stdprice) values ('C25', 'C25', 340), ('C30', 'C30', 365), ('C35', 'C35', 390);
insert into sd_addPrice (ADDID, ADDNAME, ADDMONEY, ADDCLASS) values ('JJ01', '汽车泵', 25, '泵车加价'),
  ('JJ02', '地泵', 15, '泵车加价');
insert into pub_factory (compid, factid, factname, factprop) values ('01', '03', '一分厂', 3);)";

// Contracts of the query table: signed (01) and cash (02), of this company and of another.
constexpr char16_t kQueryRows[] =
    uR"(insert into SD_Ordh (ordid, compid, ordtype, orddate, ordchk, closed) values
  ('HT1', '01', '01', '20100415', 'N', '0'), ('HT2', '01', '01', '20201004', 'N', '0'),
  ('HT3', '01', '01', '20100501', 'N', '0'), ('HT9', '02', '01', '20100415', 'N', '0'),
  ('XM1', '01', '02', '20100415', 'N', '0'), ('XM2', '01', '02', '20100420', 'N', '0'),
  ('XM3', '01', '02', '20101103', 'N', '0'), ('XM4', '01', '02', '20110101', 'N', '0');)";

// Four values are bound and the rest is fixed. The customer, project, address, salesman and site
// category are filled in, which lets a test save an edited contract without first completing
// required fields.
constexpr char16_t kContractSql[] =
    uR"(insert into SD_Ordh (ordid, compid, ordfactid, ordtype, Custid, custName, EngName, SendAddr, empid,
  orddate, placetype, ordh39, ordchk, closed) values
  (:ordid, '01', '01', :ordtype, 'C01', '甲建设工程公司', '一号工程', '一号路', 'S001', '20261201', '01', '月底',
   :ordchk, :closed))";
// addLines splits this text at the semicolons and runs each piece by itself. The last statement
// therefore carries no closing semicolon, which would produce an empty fourth statement, and no
// value may contain one.
constexpr char16_t kLinesSql[] =
    uR"(insert into SD_ordb (ordid, stgid, strength, uniprice, qty) values (:ordid, 'C30', 'C30', 360, 100);
insert into SD_ordc (ordid, addid, addname, addmoney) values (:ordid, 'JJ01', '汽车泵', 25);
insert into SD_ordg (ordid, factid, begdate, regid, distance) values (:ordid, '01', '20200101', 'A', 12))";

// The edit guard's wording. AuditBill refuses a second confirmation with a shorter text, so
// kConfirmed must not be used for that case, while kClosed is expected from both the guard and
// AuditBill.
const QString kConfirmed = QStringLiteral("此合同已经确认！不能再编辑！");
const QString kClosed = QStringLiteral("此合同已经结案！不能再编辑！");

// Gives an empty list for a closed dataset and for an unknown field as well as for no rows. A test
// that must tell a closed dataset from an empty one has to check active() itself.
QStringList columnValues(db::Dataset& d, const QString& field) {
    QStringList out;
    const int c = d.fieldIndex(field);
    for (int r = 0; d.active() && c >= 0 && r < d.recordCount(); ++r) out << d.cell(r, c).toString();
    return out;
}

// QLineEdit::setText emits textChanged but not textEdited, which Qt reserves for the user's own
// typing. The signal is raised by hand so that whatever listens for typed input sees the new text.
void type(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    Q_EMIT edit->textEdited(text);
}

// The position comes from visualRect, which works in viewport coordinates, and an item view takes
// its mouse input through the viewport, so both events go there and not to the view itself.
// Passing Qt::ControlModifier adds a row to the selection instead of replacing it. sendEvent
// delivers at once, so the selection is settled on return.
void clickRow(QAbstractItemView& view, int row, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    const QPoint at = view.visualRect(view.model()->index(row, 0)).center();
    const QPoint global = view.viewport()->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, keys);
    QApplication::sendEvent(view.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, keys);
    QApplication::sendEvent(view.viewport(), &release);
}

// The message of the refusal an operation raises; empty when it goes through.
template <class F>
QString refusal(F&& operation) {
    // Only RefusedError is turned into text. Another exception passes through and fails the test,
    // so a broken statement cannot be mistaken for a business refusal.
    try {
        operation();
    } catch (const db::RefusedError& e) {
        return e.message();
    }
    // An empty QString compares equal to a default one, so callers can hold "no refusal" as {} in
    // their case tables and compare both outcomes with the same line.
    return {};
}

// Each test starts with registered screens, the master rows of kRows and no contracts. Screens are
// driven through their widgets and handlers, messages shown to the user are read from the
// inherited user object, and results are checked by separate queries on dm->dbcon.
class ContractsTest : public test::DbTest {
protected:
    // The base set-up has to run first because the seed script needs dm. The dialog bases and
    // contract screens are registered here since the tests open their screens by menu text.
    void SetUp() override {
        DbTest::SetUp();
        forms::registerDialogBases();
        sales::registerContractScreens();
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kRows)));
    }
    // The lookup dialog maker and the hand-over record are shared by the whole process, not owned
    // by a test. They are reset before the base tear-down so that nothing set by one test reaches
    // the next.
    void TearDown() override {
        core::Tdm::setLookupDialogMaker(nullptr);
        forms::handOver() = forms::HandOver{};
        DbTest::TearDown();
    }

    // Opens the screen of a menu row as the main window does, with every right.
    template <class Screen>
    std::unique_ptr<Screen> open(const QString& menuText) {
        return test::openMenuScreen<Screen>(*dm, menuText, {true, true, true, true, false, false});
    }
    // Opens a screen and lists one contract by its number.
    template <class Screen>
    std::unique_ptr<Screen> openContract(const QString& menuText, const QString& ordid) {
        // The number takes precedence over the date, so the month already standing in the date
        // edit does not narrow the search. The list must hold exactly this one contract. Google
        // Test's ASSERT macros cannot be used in a function that returns a value, so a screen that
        // does not open comes back as null and each caller asserts on it.
        auto f = open<Screen>(menuText);
        if (f) {
            f->edtOrdid->setText(ordid);
            f->spdQueryClick();
            EXPECT_EQ(columnValues(f->qryMain, QStringLiteral("ordid")), QStringList{ordid});
        }
        return f;
    }

    // Also adds the three lines, so a fresh contract has a lineCount of 3. ordchk takes Y or N and
    // closed takes 1 or 0; ordtype 01 is a signed contract and 02 a cash one.
    void addContract(const QString& ordid, const QString& ordtype, const QString& ordchk,
                     const QString& closed) {
        const db::Params p{{QStringLiteral("ordid"), ordid},
                           {QStringLiteral("ordtype"), ordtype},
                           {QStringLiteral("ordchk"), ordchk},
                           {QStringLiteral("closed"), closed}};
        EXPECT_DB(dm->dbcon.exec(QString::fromUtf16(kContractSql), p));
        addLines(ordid);
    }
    // One grade, one surcharge and one distance line.
    void addLines(const QString& ordid) {
        // Each statement is run separately with its own binding of the contract number. The edit
        // guard test calls this a second time for the same contract, after it has emptied the
        // three tables for it.
        for (const QString& sql : QString::fromUtf16(kLinesSql).split(QLatin1Char(';')))
            EXPECT_DB(dm->dbcon.exec(sql, {{QStringLiteral("ordid"), ordid}}));
    }
    // Reads through the connection and not through a screen's dataset, so it shows what was really
    // saved and not what is pending on the screen. The variant is declared outside the macro
    // because the assignment happens inside it.
    QVariant stored(const QString& sql, const db::Params& params = {}) {
        QVariant v;
        EXPECT_DB(v = dm->dbcon.scalar(sql, params));
        return v;
    }
    // The sum covers grades, surcharges and distances together, so it does not tell which table
    // changed. With the lines of addLines it is 1 + 1 + 1 = 3.
    int lineCount(const QString& ordid) {
        return stored(QStringLiteral("select (select count(*) from SD_ordb where ordid = :o) + "
                                     "(select count(*) from SD_ordc where ordid = :o) + "
                                     "(select count(*) from SD_ordg where ordid = :o)"),
                      {{QStringLiteral("o"), ordid}})
            .toInt();
    }
    // AuditBill as the base form calls it; the refusal's message, or empty.
    QString audit(const QString& caption, const QString& ordid, const QString& type) {
        // Type Y confirms a contract and N takes the confirmation back; the caption is the menu
        // text of the calling screen.
        db::StoredProc proc(dm->dbcon, QStringLiteral("AuditBill"));
        proc.addParam(QStringLiteral("@frmname"), db::ParamType::Text, 50, db::ParamDir::Input, caption);
        proc.addParam(QStringLiteral("@BillNo"), db::ParamType::Text, 20, db::ParamDir::Input, ordid);
        proc.addParam(QStringLiteral("@Type"), db::ParamType::Text, 20, db::ParamDir::Input, type);
        // DbError is caught here, so a database failure also comes back as text. A step that
        // expects success compares with an empty string and then shows that text in its failure
        // message.
        try {
            proc.execute();
        } catch (const db::DbError& e) {
            return e.message();
        }
        return {};
    }
    QString ordchk(const QString& ordid) {
        return stored(QStringLiteral("select ordchk from SD_Ordh where ordid = :o"),
                      {{QStringLiteral("o"), ordid}})
            .toString();
    }
};

// HT9 belongs to company 02 but has the same date as HT1. It is in none of the expected lists,
// which shows that the query keeps to the user's own company.
TEST_F(ContractsTest, QueryPanelSelectsByNumberOrByTheBeginningOfTheDate) {
    EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kQueryRows)));
    // The menu is UTF-16 because it holds Chinese text, while number and date are plain ASCII.
    // expected is compared as an ordered list, so the cases also fix the order in which the rows
    // come back.
    struct Case {
        const char16_t* menu;
        const char* number;
        const char* date;
        QStringList expected;
    };
    // HT2 is the trap for a search anywhere in the date: 20201004 contains 201004 from its third
    // digit on, yet it does not begin with it, so it must stay out. For cash contracts, 2010 finds
    // XM3 (20101103) and 201004 does not. XM4 dates from 2011 and appears beside the date 2010
    // only because its number was given. The confirmation screen lists both contract types, the
    // other two screens one type each.
    const Case cases[] = {
        {u"签约合同管理", "HT3", "201004", {"HT3"}},  // the number wins over the date
        {u"签约合同管理", "", "201004", {"HT1"}},     // not 20201004, and only signed contracts
        {u"签约合同管理", "", "2010", {"HT1", "HT3"}},
        {u"签约合同管理", "", "20100415", {"HT1"}},
        {u"签约合同管理", "XM1", "", {}},
        {u"合同确认作业", "XM1", "", {"XM1"}},
        {u"合同确认作业", "", "201004", {"HT1", "XM1", "XM2"}},
        {u"现买单合同", "", "2010", {"XM1", "XM2", "XM3"}},
        {u"现买单合同", "", "201004", {"XM1", "XM2"}},
        {u"现买单合同", "", "20100415", {"XM1"}},
        {u"现买单合同", "XM4", "2010", {"XM4"}},
        {u"现买单合同", "HT1", "", {}},
    };
    // A new screen is opened for each case, so neither the edits nor the result of one case can
    // influence the next. The shared base class is enough here because the query panel belongs to
    // it.
    for (const Case& c : cases) {
        const QString menu = QString::fromUtf16(c.menu);
        auto f = open<TfrmSDorderBase>(menu);
        ASSERT_TRUE(f);
        f->edtOrdid->setText(QString::fromLatin1(c.number));
        f->edtDate->setText(QString::fromLatin1(c.date));
        f->spdQueryClick();
        EXPECT_TRUE(user->messages.empty()) << qPrintable(user->texts().join(QLatin1Char('|')));
        EXPECT_EQ(columnValues(f->qryMain, QStringLiteral("ordid")), c.expected)
            << qPrintable(menu) << " " << c.number << "/" << c.date;
        // The user object outlives the screen, so a message left from a failing case would
        // otherwise be reported again by the case after it.
        user->clear();
    }
}

// The lengths 4, 6 and 8 are a year, a month and a day, and the cash screen accepts just these.
// The lengths 3, 5 and 7 tried below fall between them and must be refused.
TEST_F(ContractsTest, QueryPanelRefusesEmptyEditsAndCashDatesOfAnotherLength) {
    EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kQueryRows)));
    for (const char16_t* menu : {u"签约合同管理", u"合同确认作业", u"现买单合同"}) {
        auto f = open<TfrmSDorderBase>(QString::fromUtf16(menu));
        ASSERT_TRUE(f);
        // The date edit opens with the current month, so a query without typing is valid. The test
        // has to clear it before the refusal of two empty edits can appear; the number edit starts
        // empty.
        EXPECT_EQ(f->edtDate->text(), QDate::currentDate().toString(QStringLiteral("yyyyMM")));
        EXPECT_EQ(f->pgcDetail->currentWidget(), f->tsOrdb);
        EXPECT_EQ(f->pgcDetail->tabText(0), QStringLiteral("合同明细"));
        f->edtDate->clear();
        f->spdQueryClick();
        EXPECT_EQ(user->texts(), QStringList{QStringLiteral("请输入合同号或合同签约年月！")});
        // A refused query must not open the list at all.
        EXPECT_FALSE(f->qryMain.active());
        user->clear();
    }
    auto f = open<TfrmSDorderBase>(QStringLiteral("现买单合同"));
    ASSERT_TRUE(f);
    // A valid query is run first so that qryMain is open. The check after the first wrong date
    // then proves that the refusal closes an old result, which would otherwise stay on screen
    // beside a date it does not match.
    f->edtDate->setText(QStringLiteral("2010"));
    f->spdQueryClick();
    ASSERT_TRUE(f->qryMain.active());
    for (const char* date : {"201", "20104", "2010041"}) {
        f->edtDate->setText(QString::fromLatin1(date));
        f->spdQueryClick();
        EXPECT_EQ(user->texts(), QStringList{QStringLiteral("请输入正确的年月或日期！")}) << date;
        EXPECT_FALSE(f->qryMain.active()) << date;
        user->clear();
    }
}

TEST_F(ContractsTest, NewContractTakesItsDefaultsAndNumberThenSavesWithTheRequiredFields) {
    auto f = open<sales::TfrmSDorder>(QStringLiteral("签约合同管理"));
    ASSERT_TRUE(f);
    // The clock is replaced so that the dates and the number can be predicted. The day lies close
    // to the end of the year on purpose for relastdate: six days after 28 December 2026 is 3
    // January 2027, so month and year both have to roll over.
    f->Now = [] { return QDateTime(QDate(2026, 12, 28), QTime(9, 30)); };
    f->spdQueryClick();
    f->spdAddClick();
    ASSERT_EQ(f->qryMain.state(), db::Dataset::State::Insert);
    const std::pair<const char*, QString> defaults[] = {{"ordfactid", QStringLiteral("01")},
                                                        {"ordtype", QStringLiteral("01")},
                                                        {"ordh39", QStringLiteral("月底")},
                                                        {"orddate", QStringLiteral("20261228")},
                                                        {"ordtxdate", QStringLiteral("20261228")},
                                                        {"relastdate", QStringLiteral("20270103")},
                                                        {"payType", QStringLiteral("次月付本月")},
                                                        {"status", QStringLiteral("07")},
                                                        {"taxtype", QStringLiteral("2")},
                                                        {"sured", QStringLiteral("0")},
                                                        {"ordchk", QStringLiteral("N")},
                                                        {"closed", QStringLiteral("0")},
                                                        {"EvFlag", QStringLiteral("2")}};
    // Compared as text, because most of these fields hold codes in which a leading zero counts,
    // such as 01 or 07.
    for (const auto& [field, value] : defaults)
        EXPECT_EQ(f->qryMain.value(QString::fromLatin1(field)).toString(), value) << field;
    // The two percentages are compared as numbers, since their text form may or may not carry
    // decimals.
    EXPECT_DOUBLE_EQ(f->qryMain.value(QStringLiteral("payPercent")).toDouble(), 70);
    EXPECT_DOUBLE_EQ(f->qryMain.value(QStringLiteral("taxratio")).toDouble(), 5.0);
    const QString number = f->qryMain.value(QStringLiteral("ordid")).toString();
    // The number is HT, then the date as yyMMdd, then a serial of four digits: HT + 261228 + 0001.
    // That makes exactly 12 characters, the longest number allowed, as the end of this test shows.
    EXPECT_EQ(number, QStringLiteral("HT2612280001"));

    f->spdSaveClick();  // project, address, salesman and site category still missing
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("红色部分为必输项，不能为空")});
    // A refused save stays in Insert, so what has been entered is kept and can be completed.
    EXPECT_EQ(f->qryMain.state(), db::Dataset::State::Insert);
    user->clear();
    // Two fields are typed through their edits and two are set on the dataset, so the save has to
    // combine both ways of entry. No customer is given and the save still succeeds, so the
    // customer is not among the required fields of this screen.
    type(f->findChild<QLineEdit*>(QStringLiteral("edtEngName")), QStringLiteral("二号工程"));
    type(f->findChild<QLineEdit*>(QStringLiteral("edtSendAddr")), QStringLiteral("二号路"));
    f->qryMain.setValue(QStringLiteral("empid"), QStringLiteral("S001"));
    f->qryMain.setValue(QStringLiteral("placetype"), QStringLiteral("02"));
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    db::ResultSet saved;
    EXPECT_DB(saved = dm->dbcon.select(
                  QStringLiteral("select ordtype, orddate, relastdate, payPercent, taxratio, ordchk, closed, "
                                 "EvFlag, compid, updid from SD_Ordh where ordid = :o"),
                  {{QStringLiteral("o"), number}}));
    // An ASSERT, because the lines below index the first row and must not run without one.
    ASSERT_EQ(saved.rows.size(), 1u);
    EXPECT_EQ(saved.rows[0][0].toString(), QStringLiteral("01"));
    EXPECT_EQ(saved.rows[0][2].toString(), QStringLiteral("20270103"));
    EXPECT_DOUBLE_EQ(saved.rows[0][3].toDouble(), 70);
    EXPECT_DOUBLE_EQ(saved.rows[0][4].toDouble(), 5);
    // The cells follow the order of the select list: 5, 6 and 7 are ordchk N, closed 0 and EvFlag
    // 2, which join to N02.
    EXPECT_EQ(saved.rows[0][5].toString() + saved.rows[0][6].toString() + saved.rows[0][7].toString(),
              QStringLiteral("N02"));
    // Company 01 and updid 0001 joined. Neither was entered by the test, so the save itself has to
    // fill them.
    EXPECT_EQ(saved.rows[0][8].toString() + saved.rows[0][9].toString(), QStringLiteral("010001"));
    EXPECT_EQ(f->lblStrOrdChk->text(), QStringLiteral("执行中"));
    EXPECT_EQ(f->lblStrClosed->text(), QStringLiteral("未结案"));

    // The next contract of that day draws the next serial; a number longer than 12 is refused.
    user->clear();
    f->spdAddClick();
    EXPECT_EQ(f->qryMain.value(QStringLiteral("ordid")).toString(), QStringLiteral("HT2612280002"));
    EXPECT_EQ(refusal([&] {
                  // This number has 13 characters. Setting the value and posting are both inside
                  // the operation, so the test holds whichever of the two raises the refusal.
                  f->qryMain.setValue(QStringLiteral("ordid"), QStringLiteral("HT26122800021"));
                  f->qryMain.post();
              }),
              QStringLiteral("合同编号不能超过12位！"));
}

// The three parts use one set of databases in turn: the signed screen with the transfer switched
// on, the cash screen under the same setting, and the confirmation screen after it is switched
// off.
TEST_F(ContractsTest, AddingFollowsTheTransferParameterAndTheScreensNumberingRule) {
    auto f = open<sales::TfrmSDorder>(QStringLiteral("签约合同管理"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    // The value 0 is what switches the transfer on and blocks adding; 1 allows it. The parameter
    // is kept in the system database, not the business one. It is changed after the screen was
    // opened, which shows that it is read when adding and not remembered from the opening.
    EXPECT_DB(
        dm->conSys.exec(QStringLiteral("update SYS_Parm set pValue1 = '0' where pEnName = 'CS_TRAN_ORDER'")));
    f->spdAddClick();
    EXPECT_EQ(user->texts(),
              QStringList{QStringLiteral(
                  "系统参数设置中已经启用合同抛砖功能！请在CRM信评管理中新建案件，然后通过CRM系"
                  "统抛砖合同至销售管理系统中！")});
    // The refusal comes before a row is appended: the dataset stays in Browse with no rows, and
    // the button remains usable for another try once the parameter changes.
    EXPECT_EQ(f->qryMain.state(), db::Dataset::State::Browse);
    EXPECT_EQ(f->qryMain.recordCount(), 0);
    EXPECT_TRUE(f->spdAdd->isEnabled());

    // The cash screen does not read the parameter; its numbers start with XM and it sets no
    // confirmation-screen marks.
    user->clear();
    // CS_TRAN_ORDER is still 0 at this point, so reaching Insert below proves that this screen
    // ignores it.
    auto cash = open<sales::TfrmSDorder_nowbuy>(QStringLiteral("现买单合同"));
    ASSERT_TRUE(cash);
    cash->Now = [] { return QDateTime(QDate(2026, 12, 28), QTime(10, 0)); };
    cash->spdQueryClick();
    cash->spdAddClick();
    ASSERT_EQ(cash->qryMain.state(), db::Dataset::State::Insert);
    EXPECT_EQ(cash->qryMain.value(QStringLiteral("ordid")).toString(), QStringLiteral("XM2612280001"));
    EXPECT_EQ(cash->qryMain.value(QStringLiteral("ordtype")).toString(), QStringLiteral("02"));
    // The signed screen fills these two with 0 and 2. Here they must be null, not merely zero.
    EXPECT_TRUE(cash->qryMain.value(QStringLiteral("sured")).isNull());
    EXPECT_TRUE(cash->qryMain.value(QStringLiteral("EvFlag")).isNull());
    // isVisibleTo tells whether the widget would be visible if the form were shown, so the check
    // does not depend on the form being on screen.
    EXPECT_FALSE(cash->pnlPay->isVisibleTo(cash.get()));
    EXPECT_FALSE(cash->spdAudit->isVisibleTo(cash.get()));
    EXPECT_TRUE(cash->edtordqty->keepReadOnly);
    type(cash->findChild<QLineEdit*>(QStringLiteral("edtEngName")), QStringLiteral("售楼处"));
    type(cash->findChild<QLineEdit*>(QStringLiteral("edtSendAddr")), QStringLiteral("三号路"));
    cash->qryMain.setValue(QStringLiteral("empid"), QStringLiteral("S001"));
    cash->qryMain.setValue(QStringLiteral("placetype"), QStringLiteral("01"));
    cash->spdSaveClick();  // the credit limit is required here
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("红色部分为必输项，不能为空")});
    // The message is the same for all missing fields, so the red style is what tells which one is
    // meant.
    EXPECT_TRUE(cash->edtmaxqty->styleSheet().contains(QStringLiteral("red")));
    user->clear();
    type(cash->edtmaxqty, QStringLiteral("50000"));
    cash->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    EXPECT_DOUBLE_EQ(
        stored(QStringLiteral("select maxqty from SD_Ordh where ordid = 'XM2612280001'")).toDouble(), 50000);

    // The confirmation screen has no numbering rule: the number is typed.
    user->clear();
    // The parameter is set back to 1 so that the transfer rule cannot be what decides the outcome
    // on the confirmation screen, which uses the same class as the signed screen.
    EXPECT_DB(
        dm->conSys.exec(QStringLiteral("update SYS_Parm set pValue1 = '1' where pEnName = 'CS_TRAN_ORDER'")));
    auto confirm = open<sales::TfrmSDorder>(QStringLiteral("合同确认作业"));
    ASSERT_TRUE(confirm);
    confirm->spdQueryClick();
    confirm->spdAddClick();
    ASSERT_EQ(confirm->qryMain.state(), db::Dataset::State::Insert);
    EXPECT_TRUE(confirm->qryMain.value(QStringLiteral("ordid")).toString().isEmpty());
    // With no number drawn, the empty ordid becomes one of the missing required fields and is
    // marked red like the others.
    confirm->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("红色部分为必输项，不能为空")});
    EXPECT_TRUE(confirm->edtordid->styleSheet().contains(QStringLiteral("red")));
}

// Each combination of confirmed and closed is tried on both screens. The buttons report a refusal
// as a message to the user, while the line datasets raise it as an exception, so the two are
// checked in different ways.
TEST_F(ContractsTest, EditGuardHoldsOnEditDeleteAndEveryLinePath) {
    struct Case {
        const char* ordchk;
        const char* closed;
        QString message;  // empty: the contract may be changed
    };
    // The last case fixes the order of the checks: a contract that is both confirmed and closed is
    // refused as confirmed.
    const Case cases[] = {
        {"N", "0", {}}, {"Y", "0", kConfirmed}, {"N", "1", kClosed}, {"Y", "1", kConfirmed}};
    for (const Case& c : cases) {
        // The number spells out the case, for example HTY0 for confirmed and not closed, so the
        // four contracts can stand side by side in the table.
        const QString ordid =
            QStringLiteral("HT") + QString::fromLatin1(c.ordchk) + QString::fromLatin1(c.closed);
        addContract(ordid, QStringLiteral("01"), QString::fromLatin1(c.ordchk),
                    QString::fromLatin1(c.closed));
        // The order of the two screens matters. The contract is created as type 01 for the signed
        // screen and then switched to 02, because the cash screen lists no other type.
        for (const char16_t* menu : {u"签约合同管理", u"现买单合同"}) {
            // The cash screen keeps the same guard over a cash contract.
            const bool cashScreen = QString::fromUtf16(menu) == QStringLiteral("现买单合同");
            if (cashScreen)
                EXPECT_DB(dm->dbcon.exec(QStringLiteral("update SD_Ordh set ordtype = '02' where ordid = :o"),
                                         {{QStringLiteral("o"), ordid}}));
            auto f = openContract<TfrmSDorderBase>(QString::fromUtf16(menu), ordid);
            ASSERT_TRUE(f);
            const QString where = QString::fromUtf16(menu) + QLatin1Char(' ') + ordid;
            const QStringList expected = c.message.isEmpty() ? QStringList() : QStringList{c.message};

            f->spdEdit->click();
            EXPECT_EQ(user->texts(), expected) << qPrintable(where) << " edit";
            EXPECT_EQ(f->qryMain.state(),
                      c.message.isEmpty() ? db::Dataset::State::Edit : db::Dataset::State::Browse);
            // Takes the contract out of Edit where the guard allowed it, so that the line checks
            // below start from the same Browse state in all four cases.
            f->spdCancelClick();
            user->clear();

            ASSERT_EQ(f->qryOrdb.recordCount(), 1);
            // The whole sequence of edit, set and post is one operation, so the test does not
            // depend on which of the steps the guard stops.
            EXPECT_EQ(refusal([&] {
                          f->qryOrdb.edit();
                          f->qryOrdb.setValue(QStringLiteral("qty"), 150);
                          f->qryOrdb.post();
                      }),
                      c.message)
                << qPrintable(where) << " line post";
            // A refused post can leave the change pending. It is dropped so that the next step
            // does not run into a half-finished line.
            f->qryOrdb.cancel();
            EXPECT_DOUBLE_EQ(stored(QStringLiteral("select qty from SD_ordb where ordid = :o"),
                                    {{QStringLiteral("o"), ordid}})
                                 .toDouble(),
                             c.message.isEmpty() ? 150 : 100)
                << qPrintable(where);
            // No begdate is set, so the line must receive today's date by default, which is
            // checked below. The distance 30 sets it apart from the seeded line, which has 12.
            EXPECT_EQ(refusal([&] {
                          f->qryOrdg.append();
                          f->qryOrdg.setValue(QStringLiteral("distance"), 30);
                          f->qryOrdg.post();
                      }),
                      c.message)
                << qPrintable(where) << " new line";
            f->qryOrdg.cancel();
            // One line is removed from each of the two tables. The distance table is left out,
            // which keeps the line just appended available for the checks below.
            for (db::Dataset* lines : {&f->qryOrdb, &f->qryOrdc})
                EXPECT_EQ(refusal([&] {
                              lines->first();
                              lines->remove();
                          }),
                          c.message)
                    << qPrintable(where) << " line delete";
            // Line operations on the dataset stay silent: no question before a delete and no
            // message beside the exception.
            EXPECT_EQ(user->texts(), QStringList()) << qPrintable(where);
            if (c.message.isEmpty()) {
                EXPECT_EQ(
                    stored(QStringLiteral("select begdate from SD_ordg where ordid = :o and distance = 30"),
                           {{QStringLiteral("o"), ordid}})
                        .toString(),
                    QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
                EXPECT_EQ(lineCount(ordid), 2);  // one distance line added, a grade and a surcharge gone
                // Put the lines back for the next screen.
                EXPECT_DB(dm->dbcon.exec(QStringLiteral("delete from SD_ordg where ordid = :o"),
                                         {{QStringLiteral("o"), ordid}}));
                // All three tables are empty for this contract by now: the grade and surcharge
                // were removed above and the distances by the statement before. The next screen
                // therefore finds the same three lines as the first.
                addLines(ordid);
            } else {
                // Nothing was appended or removed by the refused operations.
                EXPECT_EQ(lineCount(ordid), 3) << qPrintable(where);
                // Confirmed contracts show disabled pages; the refusal on delete keeps the contract.
                f->spdDelete->click();
                // The refusal is the only text, so the guard speaks before the user is asked
                // whether to delete.
                EXPECT_EQ(user->texts(), expected) << qPrintable(where) << " delete";
                EXPECT_EQ(stored(QStringLiteral("select count(*) from SD_Ordh where ordid = :o"),
                                 {{QStringLiteral("o"), ordid}})
                              .toInt(),
                          1);
                user->clear();
            }
        }
    }
    // An open, unconfirmed contract is deleted with all its lines.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update SD_Ordh set ordtype = '01' where ordid = 'HTN0'")));
    // HTN0 was left as a cash contract by the loop, so its type had to be set back before this
    // screen could list it. Its lines were restored at the end of the last pass.
    auto f = openContract<sales::TfrmSDorder>(QStringLiteral("签约合同管理"), QStringLiteral("HTN0"));
    ASSERT_TRUE(f);
    ASSERT_EQ(lineCount(QStringLiteral("HTN0")), 3);
    f->spdDelete->click();
    // The question is the only text: the scripted user agrees to it, and a successful delete adds
    // no message of its own.
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("您是否真的要删除该项？")});
    EXPECT_EQ(stored(QStringLiteral("select count(*) from SD_Ordh where ordid = 'HTN0'")).toInt(), 0);
    EXPECT_EQ(lineCount(QStringLiteral("HTN0")), 0);
}

TEST_F(ContractsTest, ContractNamedByATaskSheetIsNotDeleted) {
    addContract(QStringLiteral("HT01"), QStringLiteral("01"), QStringLiteral("N"), QStringLiteral("0"));
    addContract(QStringLiteral("XM01"), QStringLiteral("02"), QStringLiteral("N"), QStringLiteral("0"));
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("insert into pd_shiph (compid, factid, shipid, ordid) values ('01', "
                                      "'01', 'PH1', 'HT01'), ('01', '01', 'PH2', 'XM01')")));
    // The two messages differ in their last character alone, a half-width exclamation mark on the
    // signed screen and a full-width one on the cash screen. They are compared exactly, so keep
    // the difference when editing.
    const std::tuple<const char16_t*, const char*, const char16_t*> cases[] = {
        {u"签约合同管理", "HT01", u"此笔数据已经被后面流程的数据使用，不能删除!"},
        {u"现买单合同", "XM01", u"此笔数据已经被后面流程的数据使用，不能删除！"}};
    for (const auto& [menu, ordid, message] : cases) {
        auto f = openContract<TfrmSDorderBase>(QString::fromUtf16(menu), QString::fromLatin1(ordid));
        ASSERT_TRUE(f);
        f->spdDelete->click();
        // The usage check answers in place of the question, so the user is not asked about a
        // delete that cannot happen.
        EXPECT_EQ(user->texts(), QStringList{QString::fromUtf16(message)});
        EXPECT_EQ(f->qryMain.recordCount(), 1);
        EXPECT_EQ(lineCount(QString::fromLatin1(ordid)), 3);
        user->clear();
    }
    EXPECT_EQ(stored(QStringLiteral("select count(*) from SD_Ordh")).toInt(), 2);
}

// Covers the full round trip of one contract, N to Y and back to N. After each step the stored
// mark is compared and the buttons are checked.
TEST_F(ContractsTest, ConfirmationScreenConfirmsAndTakesBackThroughAuditBill) {
    addContract(QStringLiteral("HT01"), QStringLiteral("01"), QStringLiteral("N"), QStringLiteral("0"));
    auto f = openContract<sales::TfrmSDorder>(QStringLiteral("合同确认作业"), QStringLiteral("HT01"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->spdAudit->text(), QStringLiteral("确认"));
    EXPECT_EQ(f->spdAntiAudit->text(), QStringLiteral("取消"));
    EXPECT_TRUE(f->spdAudit->isVisibleTo(f.get()));
    EXPECT_TRUE(f->spdAudit->isEnabled());
    EXPECT_FALSE(f->spdAntiAudit->isEnabled());
    EXPECT_EQ(f->lblStrOrdChk->text(), QStringLiteral("执行中"));

    f->spdAudit->click();  // the scripted user answers yes
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("您确定要审核吗?")});
    EXPECT_EQ(ordchk(QStringLiteral("HT01")), QStringLiteral("Y"));
    // The screen's own row must show the new mark without another query by the user.
    EXPECT_EQ(f->qryMain.value(QStringLiteral("ordchk")).toString(), QStringLiteral("Y"));
    EXPECT_EQ(f->lblStrOrdChk->text(), QStringLiteral("已确认"));
    // The row is clicked before the buttons are checked, as a user would select the contract
    // again.
    clickRow(*f->gdtv, 0);
    EXPECT_FALSE(f->spdAudit->isEnabled());
    EXPECT_TRUE(f->spdAntiAudit->isEnabled());
    // Confirmation locks the head and the line pages, which supports the guard by keeping input
    // away in the first place.
    EXPECT_FALSE(f->pnlHead->isEnabled());
    EXPECT_FALSE(f->tsOrdb->isEnabled());
    EXPECT_FALSE(f->tsOrdg->isEnabled());

    user->clear();
    f->spdAntiAudit->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("您确定要反审吗?")});
    EXPECT_EQ(ordchk(QStringLiteral("HT01")), QStringLiteral("N"));
    clickRow(*f->gdtv, 0);
    EXPECT_TRUE(f->spdAudit->isEnabled());
    EXPECT_FALSE(f->spdAntiAudit->isEnabled());
    EXPECT_TRUE(f->pnlHead->isEnabled());
    EXPECT_TRUE(f->tsOrdc->isEnabled());

    // The contract screen labels its buttons as the base form does.
    auto signedScreen = open<sales::TfrmSDorder>(QStringLiteral("签约合同管理"));
    ASSERT_TRUE(signedScreen);
    // The same class serves both menu rows, so the label follows from the menu row the screen was
    // opened from, not from its type.
    EXPECT_EQ(signedScreen->spdAudit->text(), QStringLiteral("审核"));
}

TEST_F(ContractsTest, AuditBillSetsOnlyTheConfirmationAndRefusesWhatDoesNotFit) {
    addContract(QStringLiteral("HT01"), QStringLiteral("01"), QStringLiteral("N"), QStringLiteral("0"));
    addContract(QStringLiteral("HT02"), QStringLiteral("01"), QStringLiteral("Y"), QStringLiteral("1"));
    addContract(QStringLiteral("XM01"), QStringLiteral("02"), QStringLiteral("N"), QStringLiteral("0"));
    const QString before =
        stored(QStringLiteral("select updid || '|' || EngName || '|' || closed from SD_Ordh "
                              "where ordid = 'HT01'"))
            .toString();
    // ordchkAfter is null where the contract does not exist, and the comparison of the stored mark
    // is then skipped.
    struct Step {
        const char16_t* caption;
        const char* ordid;
        const char* type;
        QString refusal;
        const char* ordchkAfter;
    };
    // The steps run in order and build on each other: HT01 is refused while unconfirmed,
    // confirmed, refused a second time and then taken back, so moving a row changes the results
    // after it. HT02 is both confirmed and closed. Taking it back is refused because it is closed,
    // while confirming it again is refused because it is already confirmed.
    const Step steps[] = {
        {u"签约合同管理", "HT01", "N", QStringLiteral("此合同尚未确认！"), "N"},
        {u"签约合同管理", "HT01", "Y", {}, "Y"},
        {u"合同确认作业", "HT01", "Y", QStringLiteral("此合同已经确认！"), "Y"},
        {u"合同确认作业", "HT01", "N", {}, "N"},
        {u"签约合同管理", "HT02", "N", kClosed, "Y"},
        {u"合同确认作业", "HT02", "Y", QStringLiteral("此合同已经确认！"), "Y"},
        {u"合同确认作业", "XM01", "Y", {}, "Y"},  // cash contracts are confirmed here
        {u"合同确认作业", "HT99", "Y", QStringLiteral("合同编号HT99不存在！"), nullptr},
        {u"签约合同管理", "HT99", "N", QStringLiteral("合同编号HT99不存在！"), nullptr},
    };
    for (const Step& s : steps) {
        const QString ordid = QString::fromLatin1(s.ordid);
        EXPECT_EQ(audit(QString::fromUtf16(s.caption), ordid, QString::fromLatin1(s.type)), s.refusal)
            << s.ordid << " " << s.type;
        if (s.ordchkAfter) {
            EXPECT_EQ(ordchk(ordid), QString::fromLatin1(s.ordchkAfter)) << s.ordid << " " << s.type;
        }
    }
    EXPECT_EQ(stored(QStringLiteral("select updid || '|' || EngName || '|' || closed from SD_Ordh "
                                    "where ordid = 'HT01'"))
                  .toString(),
              before);
}

TEST_F(ContractsTest, PickersWriteTheCustomerAndAppendGradeAndSurchargeLines) {
    addContract(QStringLiteral("HT01"), QStringLiteral("01"), QStringLiteral("N"), QStringLiteral("0"));
    // These three statements need no condition because HT01 is the only contract. Without a
    // customer the line pickers must refuse, and with no grades or surcharges the counts below
    // start at zero.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update SD_Ordh set Custid = null, custName = null")));
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("delete from SD_ordb")));
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("delete from SD_ordc")));
    auto f = openContract<sales::TfrmSDorder>(QStringLiteral("签约合同管理"), QStringLiteral("HT01"));
    ASSERT_TRUE(f);
    // Salesmen in service and the plants fill the drop-down lists.
    EXPECT_EQ(columnValues(f->qrySaler, QStringLiteral("empid")), QStringList{"S001"});
    EXPECT_EQ(f->edtordfactid->count(), 2);
    EXPECT_EQ(f->tvOrdg->column(0).lookupItems.size(), 2u);

    // The handlers are called directly, so the refusal arrives as an exception and not as a
    // message shown to the user.
    EXPECT_EQ(refusal([&] { f->colStgidPropertiesButtonClick(); }), QStringLiteral("请先选择客户！"));
    EXPECT_EQ(refusal([&] { f->colAddidPropertiesButtonClick(); }), QStringLiteral("请先选择客户！"));

    f->spdEditClick();
    // The answer has to be registered before the button is clicked, since the dialog is answered
    // while that click is still being handled. It is found by the dialog's name, and the cast is
    // valid only as long as that name belongs to TfrmbaseData.
    user->onDialog(QStringLiteral("frmbaseData"), [](QDialog& d) {
        auto& s = static_cast<forms::TfrmbaseData&>(d);
        EXPECT_EQ(s.dtvmain->column(1).caption, QStringLiteral("客户名称"));
        ASSERT_TRUE(s.qryHelp.locate({QStringLiteral("custid")}, {QStringLiteral("C02")}));
        s.btnOk->click();
    });
    f->btnCustid->click();
    // One pick must fill both the number and the name.
    EXPECT_EQ(f->edtCustid->text(), QStringLiteral("C02"));
    EXPECT_EQ(f->edtcustName->text(), QStringLiteral("乙房地产公司"));
    f->spdSaveClick();
    // Drops the message of the save, so that the check after the grade picker sees that picker's
    // messages alone.
    user->clear();

    user->onDialog(QStringLiteral("frmBaseMultiSelect"), [](QDialog& d) {
        auto& s = static_cast<forms::TfrmBaseMultiSelect&>(d);
        EXPECT_EQ(s.dtvmain->column(2).caption, QStringLiteral("非泵单价"));
        // The plain click selects the first row and the Ctrl click adds the third, skipping the
        // one between, so two grades are taken over in one go.
        clickRow(*s.dtvmain, 0);
        clickRow(*s.dtvmain, 2, Qt::ControlModifier);
        s.btnOk->click();
    });
    // The contract has been saved and is not being edited; the picker stores its lines at once,
    // without a further save.
    f->colStgidPropertiesButtonClick();
    EXPECT_EQ(user->texts(), QStringList());
    EXPECT_EQ(stored(QStringLiteral("select count(*) from SD_ordb where ordid = 'HT01'")).toInt(), 2);
    // The join counts a line only if grade, strength and price all equal the same price list row.
    // A count of 2 therefore shows that each line took its values from its own row.
    EXPECT_EQ(
        stored(QStringLiteral("select count(*) from SD_ordb b join sd_Price p on p.stgid = b.stgid and "
                              "p.strength = b.strength and p.stdprice = b.uniprice where b.ordid = 'HT01'"))
            .toInt(),
        2);
    // The picker must finish the last line it wrote and not leave the grid in an open edit.
    EXPECT_FALSE(f->qryOrdb.editing());

    user->onDialog(QStringLiteral("frmBaseMultiSelect"), [](QDialog& d) {
        auto& s = static_cast<forms::TfrmBaseMultiSelect&>(d);
        clickRow(*s.dtvmain, 1);
        s.btnOk->click();
    });
    f->colAddidPropertiesButtonClick();
    EXPECT_EQ(
        stored(QStringLiteral("select count(*) from SD_ordc c join sd_addPrice a on a.ADDID = c.addid and "
                              "a.ADDNAME = c.addname and a.ADDMONEY = c.addmoney where c.ordid = 'HT01'"))
            .toInt(),
        1);
    // The join above leaves out lines that match no surcharge. The plain count shows that no such
    // line was written beside the good one.
    EXPECT_EQ(stored(QStringLiteral("select count(*) from SD_ordc")).toInt(), 1);

    // Cancelling the dialog leaves no empty line behind.
    user->onDialog(QStringLiteral("frmBaseMultiSelect"),
                   [](QDialog& d) { static_cast<forms::TfrmBaseMultiSelect&>(d).btnCancel->click(); });
    f->colStgidPropertiesButtonClick();
    EXPECT_EQ(f->qryOrdb.recordCount(), 2);
    EXPECT_FALSE(f->qryOrdb.editing());

    // A new contract shows none of the lines of the one before; a grade picked for it goes with it
    // when it is dropped.
    f->spdAddClick();
    // The line dataset has to be open but empty, so that lines can be picked for a contract that
    // is not yet saved.
    EXPECT_TRUE(f->qryOrdb.active());
    EXPECT_TRUE(f->qryOrdb.isEmpty());
    // The number is copied now because cancelling drops the new row, and the count after that
    // still needs it.
    const db::Params number{{QStringLiteral("o"), f->qryMain.value(QStringLiteral("ordid"))}};
    // The customer is set directly, since the pickers refuse to work without one.
    f->qryMain.setValue(QStringLiteral("Custid"), QStringLiteral("C01"));
    user->onDialog(QStringLiteral("frmBaseMultiSelect"), [](QDialog& d) {
        auto& s = static_cast<forms::TfrmBaseMultiSelect&>(d);
        clickRow(*s.dtvmain, 0);
        s.btnOk->click();
    });
    f->colStgidPropertiesButtonClick();
    // The line is already in the table although its contract is not saved yet. This is why
    // cancelling has to delete it, or it would remain without a contract.
    EXPECT_EQ(stored(QStringLiteral("select count(*) from SD_ordb where ordid = :o"), number).toInt(), 1);
    f->spdCancelClick();
    EXPECT_EQ(stored(QStringLiteral("select count(*) from SD_ordb where ordid = :o"), number).toInt(), 0);
    // Cancelling removes the lines of the dropped number only, and the grid goes back to the two
    // lines of HT01.
    EXPECT_EQ(stored(QStringLiteral("select count(*) from SD_ordb where ordid = 'HT01'")).toInt(), 2);
    EXPECT_EQ(f->qryOrdb.recordCount(), 2);
}

TEST_F(ContractsTest, LineNavigatorsFollowTheContractAndItsGuard) {
    addContract(QStringLiteral("HT01"), QStringLiteral("01"), QStringLiteral("N"), QStringLiteral("0"));
    auto f = openContract<sales::TfrmSDorder>(QStringLiteral("签约合同管理"), QStringLiteral("HT01"));
    ASSERT_TRUE(f);
    // The new line starts with plant 01, the same as the contract's own ordfactid. It is then
    // changed to 03, which no seeded line uses, so the count below can find just this line.
    f->navOrdg->btnAppend->click();
    EXPECT_EQ(f->qryOrdg.value(QStringLiteral("factid")).toString(), QStringLiteral("01"));
    f->qryOrdg.setValue(QStringLiteral("factid"), QStringLiteral("03"));
    f->qryOrdg.setValue(QStringLiteral("distance"), 20);
    f->navOrdg->btnPost->click();
    EXPECT_EQ(
        stored(QStringLiteral("select count(*) from SD_ordg where ordid = 'HT01' and factid = '03'")).toInt(),
        1);
    // Confirmed meanwhile and re-read here: the pages and their navigators are disabled.
    EXPECT_EQ(audit(QStringLiteral("合同确认作业"), QStringLiteral("HT01"), QStringLiteral("Y")), QString());
    // The confirmation was made by a direct call that the screen knows nothing about, so the
    // screen has to be refreshed before its pages and labels can follow the new mark.
    f->spdRefreshClick();
    EXPECT_FALSE(f->tsOrdb->isEnabled());
    EXPECT_FALSE(f->navOrdb->btnAppend->isEnabled());
    EXPECT_FALSE(f->navOrdg->btnDelete->isEnabled());
    EXPECT_EQ(f->lblStrOrdChk->text(), QStringLiteral("已确认"));
    // Confirmed and closed are separate marks, so this label must not change with the other.
    EXPECT_EQ(f->lblStrClosed->text(), QStringLiteral("未结案"));
}

// Replaces the contract table by a short one with seven columns and one row, then runs the schema
// upgrade over it.
TEST_F(ContractsTest, UpgradeCompletesAnOlderContractTableAndKeepsItsRows) {
    db::Connection& biz = dm->dbcon;
    EXPECT_DB(biz.exec(QStringLiteral("drop view VuzDb.VSd_CustHistory")));  // reads SD_Ordh
    EXPECT_DB(biz.exec(QStringLiteral("drop table VuzDb.SD_Ordh")));
    // portableTypes puts the engine's own type in place of @DATETIME, so the same statement works
    // on whichever engine the connection uses.
    EXPECT_DB(biz.exec(server::portableTypes(
        QStringLiteral(
            "create table VuzDb.SD_Ordh (ordid varchar(12) not null, compid varchar(2), updid varchar(10), "
            "updtime @DATETIME, Custid varchar(12), custName varchar(100), EngName varchar(100), "
            "primary key (ordid))"),
        biz.engine())));
    EXPECT_DB(biz.exec(
        QStringLiteral("insert into SD_Ordh (ordid, Custid, EngName) values ('HT01', 'C01', '老工程')")));
    // The table was dropped and created behind the back of both connections. What they remember of
    // its columns is discarded so that the upgrade sees the short table and adds what is lacking.
    biz.forgetTableInfo();
    dm->conSys.forgetTableInfo();
    server::BuildOptions options;
    EXPECT_DB(server::applySchema(dm->conSys, biz, options));
    // Column names are compared without regard to case, because engines differ in how they report
    // them.
    const QStringList columns = biz.tableInfo(QStringLiteral("VuzDb.SD_Ordh")).columns;
    for (const char* column :
         {"ordfactid", "ordchk", "closed", "payPercent", "taxratio", "ordh42", "ordh45", "EvFlag"})
        EXPECT_TRUE(columns.contains(QString::fromLatin1(column), Qt::CaseInsensitive)) << column;
    EXPECT_EQ(stored(QStringLiteral("select EngName from SD_Ordh where ordid = 'HT01'")).toString(),
              QStringLiteral("老工程"));
    // Writes to two of the added columns on the old row. The value 72.5 also shows that payPercent
    // keeps a fraction.
    EXPECT_DB(
        biz.exec(QStringLiteral("update SD_Ordh set payPercent = 72.5, ordchk = 'Y' where ordid = 'HT01'")));
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select payPercent from SD_Ordh")).toDouble(), 72.5);
}

TEST_F(ContractsTest, DemoContractsBackTheDemoTaskSheets) {
    server::BuildOptions options;
    options.demo = true;
    // The schema is applied to databases that SetUp has already built, this time with the demo
    // data switched on. kRows contains no contract, so the counts below are those of the demo
    // data.
    EXPECT_DB(server::applySchema(dm->conSys, dm->dbcon, options));
    // Six contracts signed, and one made unconfirmed from an accepted case.
    EXPECT_EQ(stored(QStringLiteral("select count(*) from SD_Ordh")).toInt(), 7);
    // Five of the seven are confirmed and two are not. The closed contract and the cash contract
    // counted next are both among the five.
    EXPECT_EQ(stored(QStringLiteral("select count(*) from SD_Ordh where ordchk = 'Y'")).toInt(), 5);
    EXPECT_EQ(
        stored(QStringLiteral("select count(*) from SD_Ordh where ordchk = 'Y' and closed = '1'")).toInt(),
        1);
    EXPECT_EQ(stored(QStringLiteral("select count(*) from SD_Ordh where ordtype = '02' and ordchk = 'Y' and "
                                    "maxqty > 0"))
                  .toInt(),
              1);
    // Every task sheet names a contract of its customer; every contract has grades from the price
    // list and distances, and its customer is a demo customer.
    EXPECT_EQ(
        stored(QStringLiteral("select count(*) from pd_shiph s where not exists (select 1 from SD_Ordh h "
                              "where h.ordid = s.ordid and h.Custid = s.custid and h.custName = s.custName)"))
            .toInt(),
        0);
    // The checks of this kind count the rows that break a rule, so 0 is the wanted result and any
    // other number tells how many rows are wrong.
    EXPECT_EQ(
        stored(QStringLiteral("select count(*) from SD_ordb b where not exists (select 1 from sd_Price p "
                              "where p.stgid = b.stgid)"))
            .toInt(),
        0);
    // The three conditions are joined with or, so a contract counts as wrong if it lacks a grade,
    // a distance or a known customer.
    EXPECT_EQ(
        stored(QStringLiteral("select count(*) from SD_Ordh h where not exists (select 1 from SD_ordb b "
                              "where b.ordid = h.ordid) or not exists (select 1 from SD_ordg g where "
                              "g.ordid = h.ordid) or not exists (select 1 from crm_customer c where "
                              "c.custid = h.Custid)"))
            .toInt(),
        0);
    // The distance lines span three plants, while the contracts themselves are limited to plants
    // 01 and 03.
    EXPECT_EQ(stored(QStringLiteral("select count(distinct factid) from SD_ordg")).toInt(), 3);
    EXPECT_EQ(
        stored(QStringLiteral("select count(*) from SD_Ordh where ordfactid not in ('01', '03')")).toInt(),
        0);
}

}  // namespace
