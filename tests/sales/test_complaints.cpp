// Sign-off flows and customer complaints on the real databases: the flow's steps and notified
// persons with their renumbering deletes, the complaint's own query panel, its sign-off lines
// (always the login user's) and its Word attachments, written only into a private folder.
#include "framework/forms/USelectData.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/handover.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/gridview.h"
#include "sales/UCrmCustComplain.h"
#include "sales/UCrmSignFlow.h"
#include "sales/registry.h"
#include "tests/support/menuscreen.h"
#include "tests/support/testdb.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

using namespace torva;

namespace {

// Seed rows shared by the fixture's tests. The text is a UTF-16 literal holding several
// statements, so it goes through QString::fromUtf16 into execScript. The employees, customers,
// order and department are the rows that the name lookups and pick lists below search, so changing
// a code or name here breaks the expectations that spell it out.
constexpr char16_t kRows[] =
    uR"(insert into hr_employee (compid, empid, empname, onoff) values ('01', 'A1', '甲', '1'), ('01', 'A2', '乙', '1'),
  ('01', 'A3', '丙', '1'), ('01', 'B1', '丁', '1'), ('01', 'B2', '戊', '1'), ('01', 'B3', '己', '1');
insert into CRM_SignFlow (FlowID, FlowName, bdate, edate) values ('F1', '一般流程', '20260101', '20261231');
insert into crm_customer (custid, longname, compid) values ('C01', '甲公司', '01'), ('C02', '乙公司', '01');
insert into SD_Ordh (ordid, Custid, EngName) values ('HT01', 'C01', '一号工程');
insert into pub_dept (compid, deptid, name) values ('01', 'D7', '品管部');)";

// Steps 1, 2, 3 of flow F1, with one notified person at steps 1 and 2 and three at step 3.
constexpr char16_t kSteps[] =
    uR"(insert into CRM_SignFlowMx (FlowID, itemid, EmpID, EmpID2) values ('F1', 1, 'A1', 'B1'), ('F1', 2, 'A2', 'B2'),
  ('F1', 3, 'A3', 'B3');
insert into CRM_SignFlowMxA (FlowID, itemid, ItemIDA, EmpID) values ('F1', 1, 1, 'B1'), ('F1', 2, 1, 'B2'),
  ('F1', 3, 1, 'B3'), ('F1', 3, 2, 'A1'), ('F1', 3, 3, 'A2');)";

// One complaint with three bound values; the rest is fixed. Factory, main unit, contact and
// telephone are filled because a complaint without its marked fields is refused on saving, and a
// later test edits and saves K1.
constexpr char16_t kComplaintSql[] =
    uR"(insert into Crm_CustComplainZd (djbh, recDate, factid, custid, mainUnit, linkman, linkTel)
values (:djbh, :recdate, '01', :custid, '02', '某人', '1390000'))";

// Reads the column from top to bottom in the dataset's present order, so the result checks order
// as well as content. A negative field index skips the loop and gives an empty list, the same as a
// dataset with no rows.
QStringList columnValues(db::Dataset& d, const QString& field) {
    QStringList out;
    const int c = d.fieldIndex(field);
    for (int r = 0; c >= 0 && r < d.recordCount(); ++r) out << d.cell(r, c).toString();
    return out;
}

// QLineEdit::setText sends textChanged but not textEdited, which Qt keeps for real typing. The
// signal is sent by hand so that whatever listens for user edits reacts as it would to the
// keyboard.
void type(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    Q_EMIT edit->textEdited(text);
}

// Gives the date as eight digits, the form in which the tests store and compare dates; text of
// this form sorts in date order. With today at 20260105, daysAgo(10) is 20251226.
QString daysAgo(int days) {
    return QDate::currentDate().addDays(-days).toString(QStringLiteral("yyyyMMdd"));
}

class ComplaintsTest : public test::DbTest {
protected:
    // The base class goes first because the statements below already need dm and its connection.
    // Steps and persons are seeded before a test opens a screen, so its first query finds them.
    void SetUp() override {
        DbTest::SetUp();
        sales::registerEvaluationScreens();
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kRows)));
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kSteps)));
        // Age in days and customer are chosen against the panel's default range of thirty days:
        // K1, K2 and K3 fall inside it and K4, at 45 days, outside. Only K2 belongs to C02, so a
        // customer filter on C01 has something to leave out.
        const std::tuple<const char*, int, const char*> complaints[] = {
            {"K1", 0, "C01"}, {"K2", 10, "C02"}, {"K3", 29, "C01"}, {"K4", 45, "C01"}};
        for (const auto& [djbh, days, custid] : complaints)
            EXPECT_DB(
                dm->dbcon.exec(QString::fromUtf16(kComplaintSql), {{QStringLiteral("djbh"), djbh},
                                                                   {QStringLiteral("recdate"), daysAgo(days)},
                                                                   {QStringLiteral("custid"), custid}}));
    }
    // The opener and the hand-over are reached through references to state that outlives a test,
    // so both are put back here. An opener left in place could hold references to the local
    // variables of a test that has ended.
    void TearDown() override {
        sales::TfrmCrmCustComplain::attachmentOpener() = savedOpener_;
        forms::handOver() = forms::HandOver{};
        DbTest::TearDown();
    }

    // Opens a screen through its menu text with the same six flags for every test of the fixture.
    // The caller owns the screen and must check the pointer before using it, as the tests do with
    // ASSERT_TRUE.
    template <class Screen>
    std::unique_ptr<Screen> open(const QString& menuText) {
        return test::openMenuScreen<Screen>(*dm, menuText, {true, true, true, false, false, false});
    }

    // Fetches a single value straight from the database, so a test sees what was really stored and
    // not what a screen's dataset holds. The variable stands outside the macro so that it can be
    // returned; a failed statement leaves it an invalid QVariant.
    QVariant stored(const QString& sql, const db::Params& params = {}) {
        QVariant v;
        EXPECT_DB(v = dm->dbcon.scalar(sql, params));
        return v;
    }
    // "step:person" of every notified person of F1, in order, or the steps "step:signer".
    QStringList persons() {
        // An entry is step, person number and employee, so "3.2:A1" is the second person notified
        // at step 3. Having both numbers in the text lets one list comparison catch a wrong
        // renumbering at either level.
        QStringList out;
        db::ResultSet rs;
        EXPECT_DB(rs = dm->dbcon.select(QStringLiteral("select itemid, ItemIDA, EmpID from CRM_SignFlowMxA "
                                                       "where FlowID = 'F1' order by itemid, ItemIDA")));
        for (const db::Row& r : rs.rows)
            out << QStringLiteral("%1.%2:%3").arg(r[0].toString(), r[1].toString(), r[2].toString());
        return out;
    }
    // The signers of F1 read from the table, as "2:A2" for step 2. It does not touch the persons'
    // table, so it still works while a test has renamed that one.
    QStringList steps() {
        QStringList out;
        db::ResultSet rs;
        EXPECT_DB(rs = dm->dbcon.select(QStringLiteral(
                      "select itemid, EmpID from CRM_SignFlowMx where FlowID = 'F1' order by itemid")));
        for (const db::Row& r : rs.rows) out << QStringLiteral("%1:%2").arg(r[0].toString(), r[1].toString());
        return out;
    }

    // Copied while the fixture is being built, which is before a test body can replace the opener;
    // TearDown gives this copy back.
    std::function<bool(const QString&)> savedOpener_ = sales::TfrmCrmCustComplain::attachmentOpener();
};

// Builds a flow from nothing: the head is saved first, then its steps, then the persons of a step.
// The flow number is generated on adding, so the test reads it from the dataset and binds it in
// the final count.
TEST_F(ComplaintsTest, FlowIsNumberedAndItsStepsAndPersonsCountOnFromTheRowsShown) {
    auto f = open<sales::TfrmCrmSignFlow>(QStringLiteral("客诉签核设置"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    f->spdAddClick();
    const QString flow = f->qryMain.value(QStringLiteral("FlowID")).toString();
    EXPECT_TRUE(flow.startsWith(QStringLiteral("QH"))) << flow.toStdString();
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    EXPECT_EQ(f->qryMain.value(QStringLiteral("bdate")).toString(), today);
    EXPECT_EQ(f->qryMain.value(QStringLiteral("edate")).toString(), today);
    type(f->dbedtFlowName, QStringLiteral("新流程"));
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});

    // Each step is saved before the next is begun, because the new number counts on from the rows
    // already there: the first gets 1, the second 2.
    for (const char* who : {"A1", "A2"}) {
        f->spdMxNew->click();
        f->qryMx.setValue(QStringLiteral("EmpID"), QString::fromUtf8(who));
        f->spdMxSave->click();
    }
    EXPECT_EQ(columnValues(f->qryMx, QStringLiteral("itemid")), (QStringList{"1", "2"}));
    // Row and column count from zero, so this is the second step. Only the code A2 was set; the
    // text shown is that employee's name in hr_employee.
    EXPECT_EQ(f->gdtvMx->displayText(1, 2), QStringLiteral("乙"));  // the signer's name
    // No step is selected here: step 2 was saved last and is still the current one, so both
    // persons go under it. The count below therefore asks for itemid 2.
    for (const char* who : {"B1", "B2"}) {
        f->spdMxANew->click();
        f->qryMxA.setValue(QStringLiteral("EmpID"), QString::fromUtf8(who));
        f->spdMxASave->click();
    }
    EXPECT_EQ(stored(QStringLiteral("select count(*) from CRM_SignFlowMxA where FlowID = :f and itemid = 2 "
                                    "and ItemIDA in (1, 2)"),
                     {{QStringLiteral("f"), flow}})
                  .toInt(),
              2);
}

TEST_F(ComplaintsTest, DeletingAStepMovesTheLaterStepsAndTheirPersonsDown) {
    struct Case {
        int step;
        QStringList steps, persons;
    };
    // Deleting step 2 also removes its person B2; step 3 becomes step 2 and its persons 3.1 to 3.3
    // become 2.1 to 2.3, keeping their own second number. Step 3 is the last, so nothing moves.
    // Deleting step 1 moves both later steps down by one.
    const Case cases[] = {
        {2, {"1:A1", "2:A3"}, {"1.1:B1", "2.1:B3", "2.2:A1", "2.3:A2"}},
        {3, {"1:A1", "2:A2"}, {"1.1:B1", "2.1:B2"}},
        {1, {"1:A2", "2:A3"}, {"1.1:B2", "2.1:B3", "2.2:A1", "2.3:A2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // The previous case has changed the rows, so both tables are emptied and filled again.
        // This happens before the screen is opened, which then loads the fresh steps.
        EXPECT_DB(
            dm->dbcon.execScript(QStringLiteral("delete from CRM_SignFlowMx; delete from CRM_SignFlowMxA;")));
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kSteps)));
        auto f = open<sales::TfrmCrmSignFlow>(QStringLiteral("客诉签核设置"));
        ASSERT_TRUE(f);
        f->spdQueryClick();
        // The delete button works on the current row, so the step has to be located first.
        ASSERT_TRUE(f->qryMx.locate({QStringLiteral("itemid")}, {c.step}));
        f->spdMxDel->click();  // no question asked
        EXPECT_TRUE(user->texts().isEmpty()) << user->texts().join(u'\n').toStdString();
        EXPECT_EQ(steps(), c.steps);
        EXPECT_EQ(persons(), c.persons);
        // The dataset on the screen must follow the tables: of three steps, two remain.
        EXPECT_EQ(f->qryMx.recordCount(), 2);
    }
}

TEST_F(ComplaintsTest, AFailingStatementLeavesTheFlowAsItWas) {
    auto f = open<sales::TfrmCrmSignFlow>(QStringLiteral("客诉签核设置"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    const QStringList before = steps();
    // The persons' table gone: the step is deleted and renumbered, then the persons' statement fails.
    ASSERT_TRUE(f->qryMx.locate({QStringLiteral("itemid")}, {2}));
    // The table is renamed only after the screen has loaded its rows and the step is current, so
    // the failure falls within the delete and not in the query before it.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("alter table CRM_SignFlowMxA rename to CRM_SignFlowMxA_gone")));
    f->spdMxDel->click();
    ASSERT_FALSE(user->messages.empty());
    EXPECT_EQ(user->messages.front().kind, ui::MsgKind::Error);
    // The step is back under its old number, so the delete and renumbering that had already run
    // were undone together with the failed statement. The steps can be compared now, but persons()
    // has to wait until its table has its name again.
    EXPECT_EQ(steps(), before);
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("alter table CRM_SignFlowMxA_gone rename to CRM_SignFlowMxA")));
    // All five seeded persons remain: one each at steps 1 and 2, and three at step 3.
    EXPECT_EQ(persons().size(), 5);
}

TEST_F(ComplaintsTest, DeletingANotifiedPersonMovesTheLaterOnesOfItsStepDown) {
    auto f = open<sales::TfrmCrmSignFlow>(QStringLiteral("客诉签核设置"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    ASSERT_TRUE(f->qryMx.locate({QStringLiteral("itemid")}, {3}));
    // Moving to step 3 also makes the persons' dataset show that step's rows, in the order of
    // their numbers.
    EXPECT_EQ(columnValues(f->qryMxA, QStringLiteral("EmpID")), (QStringList{"B3", "A1", "A2"}));
    ASSERT_TRUE(f->qryMxA.locate({QStringLiteral("ItemIDA")}, {1}));
    f->spdMxADel->click();
    // B3 was 3.1, so A1 moves from 3.2 to 3.1 and A2 from 3.3 to 3.2. Steps 1 and 2 also have a
    // person numbered 1 and must stay as they were.
    EXPECT_EQ(persons(), (QStringList{"1.1:B1", "2.1:B2", "3.1:A1", "3.2:A2"}));
    EXPECT_EQ(columnValues(f->qryMxA, QStringLiteral("ItemIDA")), (QStringList{"1", "2"}));
}

TEST_F(ComplaintsTest, QueryTakesTheAcceptanceDatesAndTheCustomerAsValues) {
    // Here narrow changes the query panel before the search, and a null one leaves the defaults;
    // complaints lists the numbers expected, in order.
    struct Case {
        std::function<void(sales::TfrmCrmCustComplain&)> narrow;
        QStringList complaints;
    };
    // A start 60 days back lets in K4, which is 45 days old. An end 5 days back drops today's K1.
    // Spaces around C01 are ignored, and K4 stays out although it is C01's, because the date range
    // still applies. The text with quotes is compared as one customer code, matches none and gives
    // an empty result instead of every row.
    const Case cases[] = {
        {nullptr, {"K1", "K2", "K3"}},  // the last thirty days
        {[](auto& f) { f.dtpBegin->setDate(QDate::currentDate().addDays(-60)); }, {"K1", "K2", "K3", "K4"}},
        {[](auto& f) { f.dtpEnd->setDate(QDate::currentDate().addDays(-5)); }, {"K2", "K3"}},
        {[](auto& f) { f.edtCustid->setText(QStringLiteral(" C01 ")); }, {"K1", "K3"}},
        {[](auto& f) { f.edtCustid->setText(QStringLiteral("C01' or '1'='1")); }, {}},
    };
    for (const Case& c : cases) {
        auto f = open<sales::TfrmCrmCustComplain>(QStringLiteral("客户投诉"));
        ASSERT_TRUE(f);
        // The defaults are checked before narrow changes them, and each case opens a new screen so
        // that no filter carries over from the one before.
        EXPECT_EQ(f->dtpBegin->date(), QDate::currentDate().addDays(-30));
        EXPECT_EQ(f->dtpEnd->date(), QDate::currentDate());
        if (c.narrow)
            c.narrow(*f);
        f->spdQueryClick();
        EXPECT_TRUE(user->texts().isEmpty()) << user->texts().join(u'\n').toStdString();
        EXPECT_EQ(columnValues(f->qryMain, QStringLiteral("djbh")), c.complaints);
    }
}

TEST_F(ComplaintsTest, ComplaintIsNumberedAndNeedsItsMarkedFields) {
    auto f = open<sales::TfrmCrmCustComplain>(QStringLiteral("客户投诉"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    f->spdAddClick();
    ASSERT_EQ(f->qryMain.state(), db::Dataset::State::Insert);
    const QString djbh = f->qryMain.value(QStringLiteral("djbh")).toString();
    EXPECT_TRUE(djbh.startsWith(QStringLiteral("KS"))) << djbh.toStdString();
    EXPECT_EQ(f->qryMain.value(QStringLiteral("recDate")).toString(), daysAgo(0));
    EXPECT_EQ(f->qryMain.value(QStringLiteral("compid")).toString(), QStringLiteral("01"));

    // A sign-off line or attachment waits for the complaint to be saved.
    for (QToolButton* button : {f->spdSignNew, f->spdFjNew}) {
        // The recorded messages pile up, so they are cleared before each click; the comparison
        // then proves that this click gave exactly one message.
        user->clear();
        button->click();
        EXPECT_EQ(user->texts(), QStringList{QStringLiteral("请先保存主表数据!")});
    }
    user->clear();
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("红色部分为必输项，不能为空")});
    // Setting the index in code does not send QComboBox::activated, which Qt reserves for a choice
    // by the user, so the signal is sent by hand. The entry is found by its stored code and not by
    // the text it shows.
    f->dblcbFactid->setCurrentIndex(f->dblcbFactid->findData(QStringLiteral("01")));
    Q_EMIT f->dblcbFactid->activated(f->dblcbFactid->currentIndex());
    type(f->dbedtMainUnit, QStringLiteral("02"));
    type(f->dbedtLinkman, QStringLiteral("王五"));
    type(f->dbedtLinkTel, QStringLiteral("13911112222"));
    user->clear();
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    // The columns are joined so that one comparison covers them: 01, 02, 王五 and 0001, the login
    // user's number, which the test never enters. A null column would make the whole joined value
    // null and fail the test.
    EXPECT_EQ(stored(QStringLiteral("select factid || mainUnit || linkman || updID from Crm_CustComplainZd "
                                    "where djbh = :d"),
                     {{QStringLiteral("d"), djbh}})
                  .toString(),
              QStringLiteral("0102王五0001"));
}

TEST_F(ComplaintsTest, CodeButtonsPickFromTheirListsWhileTheComplaintIsEdited) {
    auto f = open<sales::TfrmCrmCustComplain>(QStringLiteral("客户投诉"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    // The complaint is only being viewed at this point, so the button must not open its list.
    f->btnRecType->click();
    EXPECT_TRUE(user->dialogsShown.isEmpty());
    f->spdEditClick();
    // Button, field it fills and key to pick. K1 begins with customer C01, so C02 shows a real
    // change. Order HT01 belongs to C01, yet picking it afterwards leaves the chosen C02 in place,
    // as the stored row shows at the end.
    const std::tuple<QToolButton*, const char*, const char*> picks[] = {
        {f->btnCustid, "custid", "C02"},    {f->btnOrdid, "ordid", "HT01"},
        {f->btnSalesMan, "SalesMan", "A2"}, {f->btnMainUnit, "mainUnit", "D7"},
        {f->btnRecType, "recType", "03"},   {f->btnPayType, "PayType", "02"}};
    for (const auto& [button, field, key] : picks) {
        SCOPED_TRACE(field);
        // The answer is set up before the click because the dialog is opened and closed during it.
        // The key is captured by value, and the cast relies on the dialog of this name being a
        // TfrmSelectData. The list is queried, the key's row made current, and a double click
        // takes it.
        user->onDialog(QStringLiteral("frmSelectData"), [k = QString::fromUtf8(key)](QDialog& d) {
            auto& s = static_cast<forms::TfrmSelectData&>(d);
            s.btnQuery->click();
            ASSERT_TRUE(s.qryQuery.locate({s.KeyField}, {k}));
            s.dgvSelCellDblClick();
        });
        button->click();
        EXPECT_EQ(f->qryMain.value(QString::fromUtf8(field)).toString(), QString::fromUtf8(key));
    }
    EXPECT_TRUE(user->texts().isEmpty()) << user->texts().join(u'\n').toStdString();
    // Until now the picks were only in the dataset; saving writes them to K1, the row that was
    // current after the query. The joined value reads C02, HT01, A2, D7, 03, 02.
    f->spdSaveClick();
    EXPECT_EQ(stored(QStringLiteral("select custid || ordid || SalesMan || mainUnit || recType || PayType "
                                    "from Crm_CustComplainZd where djbh = 'K1'"))
                  .toString(),
              QStringLiteral("C02HT01A2D70302"));
}

TEST_F(ComplaintsTest, SignOffLineIsTheLoginUsersOwnAndTimedWhenPosted) {
    auto f = open<sales::TfrmCrmCustComplain>(QStringLiteral("客户投诉"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("djbh")}, {QStringLiteral("K2")}));
    for (const char* opinion : {"同意", "复核"}) {
        f->spdSignNew->click();
        EXPECT_EQ(f->pgcSign->currentWidget(), f->tsSignDetail);
        // Number and name are filled in as soon as the line is begun, and the number is read-only,
        // so the user cannot sign for someone else. The test supplies nothing but the opinion.
        EXPECT_EQ(f->dbedtSignMan->text(), QStringLiteral("0001"));
        EXPECT_EQ(f->edtSignManName->text(), QStringLiteral("系统管理员"));
        EXPECT_TRUE(f->dbedtSignMan->isReadOnly());
        f->qrySign.setValue(QStringLiteral("sRemark"), QString::fromUtf8(opinion));
        f->spdSignSave->click();
    }
    db::ResultSet rs;
    EXPECT_DB(rs = dm->dbcon.select(QStringLiteral("select itemid, SignMan, sRemark, sTime from "
                                                   "CRM_CustCompSign where djbh = 'K2' order by itemid")));
    ASSERT_EQ(rs.rows.size(), 2u);
    // Index 1 is the second line, which was numbered 2 by counting on from the first. Its time is
    // filled although the test never set one.
    EXPECT_EQ(rs.rows[1][0].toInt(), 2);
    EXPECT_EQ(rs.rows[1][1].toString(), QStringLiteral("0001"));
    EXPECT_EQ(rs.rows[1][2].toString(), QStringLiteral("复核"));
    EXPECT_FALSE(rs.rows[1][3].isNull());
    EXPECT_EQ(f->gdtvSign->displayText(0, 2), QStringLiteral("系统管理员"));

    // Deleting line 1 asks, then moves line 2 down.
    user->answer(ui::mbYes);
    ASSERT_TRUE(f->qrySign.locate({QStringLiteral("itemid")}, {1}));
    f->spdSignDel->click();
    EXPECT_EQ(user->messages.back().text, QStringLiteral("确定要删除第1行吗?"));
    EXPECT_EQ(columnValues(f->qrySign, QStringLiteral("sRemark")), QStringList{"复核"});
    EXPECT_EQ(columnValues(f->qrySign, QStringLiteral("itemid")), QStringList{"1"});
}

TEST_F(ComplaintsTest, AttachmentsAreUploadedWithinTheLimitAndRenumberedOnDelete) {
    auto f = open<sales::TfrmCrmCustComplain>(QStringLiteral("客户投诉"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("djbh")}, {QStringLiteral("K1")}));
    const QString small = folder() + QStringLiteral("/报告.doc");
    const QString large = folder() + QStringLiteral("/大.doc");
    {
        // The inner block closes both files, and so flushes them, before an upload reads them.
        // Resizing makes the second file exactly one byte too large without writing its content.
        QFile out(small);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("report bytes");
        QFile big(large);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(sales::TfrmCrmCustComplain::kMaxAttachmentBytes + 1));
    }
    // Prepares the answer for the next file dialog, so it must be called before the click that
    // opens it. It fills the file name line inside Qt's own dialog, a child that a native dialog
    // would not have. The name is captured by value because the handler runs after this call has
    // returned.
    const auto choose = [this](const QString& file) {
        user->onDialog(QStringLiteral("dlgAttachment"), [file](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(file);
            d.done(QDialog::Accepted);
        });
    };
    for (const char* name : {"一", "二", "三"}) {
        f->spdFjNew->click();
        EXPECT_EQ(f->pgcFj->currentWidget(), f->tsFjDetail);
        type(f->dbedtFjName, QString::fromUtf8(name));
        choose(small);
        f->btnUpload->click();
        // No save button is pressed: a successful upload posts the line itself, so the dataset is
        // no longer being edited.
        EXPECT_FALSE(f->qryFj.editing());
    }
    EXPECT_EQ(columnValues(f->qryFj, QStringLiteral("itemid")), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(stored(QStringLiteral("select fja from CRM_CustComplainMx where djbh = 'K1' and itemid = 2"))
                  .toByteArray(),
              QByteArray("report bytes"));

    // Over 16 MB: refused, nothing posted.
    f->spdFjEdit->click();
    choose(large);
    user->clear();
    f->btnUpload->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("附件不能超过16MB！")});
    // A refused upload leaves the line in edit mode, so the test cancels it before going on.
    f->spdFjCancel->click();
    // "report bytes" is 12 bytes long, so a maximum of 12 shows that nothing from the large file
    // reached any line.
    EXPECT_EQ(stored(QStringLiteral("select max(length(fja)) from CRM_CustComplainMx")).toInt(), 12);

    user->answer(ui::mbYes);
    ASSERT_TRUE(f->qryFj.locate({QStringLiteral("itemid")}, {1}));
    f->spdFjDel->click();
    EXPECT_EQ(columnValues(f->qryFj, QStringLiteral("itemid")), (QStringList{"1", "2"}));
    EXPECT_EQ(columnValues(f->qryFj, QStringLiteral("fjName")), (QStringList{"二", "三"}));
}

TEST(ComplaintAttachment, NameBecomesAFileOfTheFolderWithTheDocExtension) {
    // What follows the last slash or backslash counts; outer spaces and leading dots are dropped,
    // and a .doc or .docx ending gives way to .doc. In "a.b.doc" only the last ending is replaced,
    // so the inner dot stays. When nothing is left, as with "..." or "dir/", the name becomes 附件.
    const std::pair<const char*, const char*> cases[] = {
        {"..\\..\\x", "x.doc"},
        {"../../etc/passwd", "passwd.doc"},
        {"  报告.docx ", "报告.doc"},
        {"..hidden", "hidden.doc"},
        {"C:\\tmp\\a.b.doc", "a.b.doc"},
        {"...", "附件.doc"},
        {"dir/", "附件.doc"},
        {"纪要", "纪要.doc"},
    };
    for (const auto& [name, file] : cases)
        EXPECT_EQ(sales::TfrmCrmCustComplain::attachmentPath(QStringLiteral("/f"), QString::fromUtf8(name)),
                  QStringLiteral("/f/") + QString::fromUtf8(file))
            << name;
}

TEST_F(ComplaintsTest, OpenedAttachmentIsWrittenOnlyIntoThePrivateFolder) {
    // The row is inserted directly, so the name with its parent folder parts is stored just as
    // written, and before the screen's query loads the attachments.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("insert into CRM_CustComplainMx (djbh, itemid, fjName, fja) "
                                            "values ('K1', 1, :name, :fja)"),
                             {{QStringLiteral("name"), QStringLiteral("..\\..\\x")},
                              {QStringLiteral("fja"), QByteArray("word document")}}));
    auto f = open<sales::TfrmCrmCustComplain>(QStringLiteral("客户投诉"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("djbh")}, {QStringLiteral("K1")}));
    QString opened;
    QByteArray content;
    // Stands in for the program that would open the document. It reads the file during the call,
    // so the test does not depend on the file remaining afterwards, and true reports that it was
    // opened.
    sales::TfrmCrmCustComplain::attachmentOpener() = [&](const QString& path) {
        opened = path;
        QFile in(path);
        if (in.open(QIODevice::ReadOnly))
            content = in.readAll();
        return true;
    };
    const QString cwd = QDir::currentPath();
    f->btnOpen->click();
    EXPECT_TRUE(user->texts().isEmpty()) << user->texts().join(u'\n').toStdString();
    EXPECT_EQ(QFileInfo(opened).fileName(), QStringLiteral("x.doc"));
    EXPECT_EQ(content, QByteArray("word document"));
    // The file lies below the temporary folder but not directly in it, so it has a folder of its
    // own.
    EXPECT_TRUE(QFileInfo(opened).absolutePath().startsWith(QDir::tempPath())) << opened.toStdString();
    EXPECT_NE(QFileInfo(opened).absolutePath(), QDir::tempPath());
    // The mask keeps only the bits named; an empty result means that others can neither read nor
    // write the folder and the group cannot read it.
    EXPECT_EQ(QFileInfo(QFileInfo(opened).absolutePath()).permissions() &
                  (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());
    // Looks for a stray copy in the working folder, its parent and the temporary folder itself.
    for (const QString& dir : {cwd, QFileInfo(cwd).absolutePath(), QDir::tempPath()})
        EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/x.doc"))) << dir.toStdString();

    // An opener that returns false leads to a message for the user. The first opening gave no
    // message, so this must be the only one recorded.
    sales::TfrmCrmCustComplain::attachmentOpener() = [](const QString&) { return false; };
    f->btnOpen->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("没有可以打开此附件的程序！")});
}

}  // namespace
