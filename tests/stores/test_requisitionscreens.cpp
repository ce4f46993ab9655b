// The requisition and demand-analysis screens opened from their menu rows: numbering, the date
// of use, the freezing of a used requisition, the transfer to an inquiry, the import dialog and
// the frozen lines of an analysis.
#include "framework/db/storedproc.h"
#include "framework/forms/UbaseData.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/handover.h"
#include "framework/ui/gridview.h"
#include "stores/UDmChainOpen.h"
#include "stores/UDmQingGouXuQiuFenXi.h"
#include "stores/UDmQingGouZhuoYe.h"
#include "stores/UdmImportData.h"
#include "tests/support/menuscreen.h"
#include "tests/support/testdb.h"

#include <QCheckBox>
#include <QDate>

using namespace torva;

namespace {

// One row of each kind the requisitions and analyses point at: material M1, employee E1,
// department D1, requisition type 01 and warehouse W1 of factory 01. The tests use these codes
// literally, so changing one here means changing them as well.
constexpr char16_t kRows[] =
    uR"(insert into Dm_Material (matid, compid, mCnName, mUnitId) values ('M1', '01', '六角螺栓', '个');
insert into hr_employee (compid, empid, empname, onoff) values ('01', 'E1', '张三', '1');
insert into pub_dept (compid, deptid, name) values ('01', 'D1', '设备部');
insert into pub_BaseData (idnum, ctype, code, codename, compid) values (99001, '请购类型设置', '01', '日常请购', '01');
insert into DM_WareHouseZd (compid, factid, whid, whname) values ('01', '01', 'W1', '一号仓');)";

// Joins rows with " | " so that one comparison checks their number, order and content at once; an
// empty list gives an empty string.
std::string u8(const QStringList& l) {
    return l.join(QStringLiteral(" | ")).toStdString();
}

// Turns a database error into its message and a clean run into "(accepted)", so a test can compare
// either outcome as text. Only DbError is caught; another exception leaves the helper and fails
// the test.
std::string refusal(const std::function<void()>& call) {
    try {
        call();
    } catch (const db::DbError& e) {
        return e.message().toStdString();
    }
    return "(accepted)";
}

class RequisitionScreenTest : public test::DbTest {
protected:
    // The base set-up has to come first because the rows are written over dm->dbcon.
    void SetUp() override {
        DbTest::SetUp();
        forms::registerDialogBases();
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kRows)));
    }
    void TearDown() override {
        // handOver() returns a reference to shared state that outlives a screen. Without the
        // reset, the caption and rights one test leaves there would reach the next.
        forms::handOver() = forms::HandOver{};
        DbTest::TearDown();
    }

    // Opens a screen from its menu node, 6401 for the requisition and 6402 for the analysis, with
    // a fixed set of rights. The caller owns the result and asserts it is not null before using
    // it.
    template <class T>
    std::unique_ptr<T> open(int node) {
        return test::openMenuScreen<T>(*dm, node, {true, true, true, true, false, false});
    }

    // A saved requisition of today, used on useDate.
    void newRequisition(stores::TfrmDmsQingGou& form, const QVariant& useDate) {
        form.spdAddClick();
        form.qryMain.setValue(QStringLiteral("qgbm"), QStringLiteral("D1"));
        form.qryMain.setValue(QStringLiteral("qgry"), QStringLiteral("E1"));
        form.qryMain.setValue(QStringLiteral("qglx"), QStringLiteral("01"));
        form.qryMain.setValue(QStringLiteral("yjrq"), useDate);
        // When the save is refused the error leaves this helper here, and the header stays in edit
        // with its fields filled. The first test relies on that: it corrects only yjrq and saves
        // again.
        form.spdSaveClick();
        EXPECT_FALSE(form.qryMain.editing()) << u8(user->texts());
    }
    // Adds one line of M1 in W1 and returns "saved" or the message of the refusal. New, the field
    // values and Save share one try block, so the caller gets the message whichever step refuses.
    std::string line(stores::TfrmDmsQingGou& form, double qty, int itemid = 0) {
        try {
            form.spdDNewClick();
            form.qryDetail.setValue(QStringLiteral("whid"), QStringLiteral("W1"));
            form.qryDetail.setValue(QStringLiteral("matid"), QStringLiteral("M1"));
            form.qryDetail.setValue(QStringLiteral("unitid"), QStringLiteral("个"));
            form.qryDetail.setValue(QStringLiteral("qgqty"), qty);
            // 0 means no number is given and the line is left to be numbered on its own; another
            // value is posted as it stands.
            if (itemid)
                form.qryDetail.setValue(QStringLiteral("itemid"), itemid);
            form.spdDSaveClick();
        } catch (const db::DbError& e) {
            // Drops the half-entered line, so that the detail dataset is not left in insert state
            // for the next call.
            form.spdDCancelClick();
            return e.message().toStdString();
        }
        return "saved";
    }
    // Reads rows straight from the database, not from the form's datasets, and writes each as its
    // cells joined by colons: itemid 1 with quantity 2 becomes "1:2". A null cell comes out empty.
    QStringList lines(const QString& sql) {
        QStringList out;
        db::ResultSet rs;
        EXPECT_DB(rs = dm->dbcon.select(sql));
        for (const db::Row& r : rs.rows) {
            QStringList cells;
            // Trimmed, so that blanks padding a column do not have to appear in the expected text.
            for (const QVariant& v : r) cells << v.toString().trimmed();
            out << cells.join(QLatin1Char(':'));
        }
        return out;
    }
};

TEST_F(RequisitionScreenTest, RequisitionNumbersDatesOfUseAndLines) {
    auto form = open<stores::TfrmDmsQingGou>(6401);
    ASSERT_TRUE(form);
    // Midnight, because the dates of use below are built as offsets from the start of the day.
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    // An empty date of use, and one before the requisition date, refuse the save; the same day
    // (with a later time) passes.
    EXPECT_EQ(refusal([&] { newRequisition(*form, QVariant()); }), "使用日期不能小于请购日期！");
    // The header is still in edit after the first refusal, so only the date changes: yesterday is
    // before the requisition date.
    EXPECT_EQ(refusal([&] {
                  form->qryMain.setValue(QStringLiteral("yjrq"), today.addDays(-1));
                  form->spdSaveClick();
              }),
              "使用日期不能小于请购日期！");
    EXPECT_EQ(refusal([&] {
                  // Works out to 03:59 today: midnight less 60 seconds is 23:59 yesterday, a day
                  // later is 23:59 today, and 20 hours earlier is 03:59.
                  form->qryMain.setValue(QStringLiteral("yjrq"),
                                         today.addSecs(-60).addDays(1).addSecs(-3600 * 20));
                  form->spdSaveClick();
              }),
              "(accepted)");
    // On 5 March 2025 this would be 01QG250305001. The serial is still 001 although two saves were
    // refused before this one.
    EXPECT_EQ(form->qryMain.value(QStringLiteral("qgdh")).toString(),
              QStringLiteral("01QG") + QDate::currentDate().toString(QStringLiteral("yyMMdd")) +
                  QStringLiteral("001"));
    // 0 is an open requisition; with 1 the transfer refuses it as closed, as a later test shows.
    EXPECT_EQ(form->qryMain.value(QStringLiteral("sfja")).toString(), QStringLiteral("0"));
    // Four lines; one posted with a number keeps it; deleting line 2 renumbers 3 and 4.
    for (double qty : {1.0, 2.0, 3.0}) EXPECT_EQ(line(*form, qty), "saved");
    // The first three lines were numbered without help; this one brings its own 4, which is also
    // the next in the sequence.
    EXPECT_EQ(line(*form, 4, 4), "saved");
    EXPECT_EQ(u8(lines(QStringLiteral("select itemid, qgqty from Dm_QingGouMx order by itemid"))),
              "1:1 | 2:2 | 3:3 | 4:4");
    // The answer is queued before the click, because the delete asks for confirmation while it
    // runs.
    user->answer(ui::mbYes);
    form->qryDetail.first();
    form->qryDetail.next();
    EXPECT_DB(form->spdDDelClick());
    // The quantities show which rows moved: the line of 3 is now number 2 and the line of 4 is
    // number 3, while the line of 2 is gone.
    EXPECT_EQ(u8(lines(QStringLiteral("select itemid, qgqty from Dm_QingGouMx order by itemid"))),
              "1:1 | 2:3 | 3:4");
    // A warehouse of another factory is refused.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral(
        "insert into DM_WareHouseZd (compid, factid, whid, whname) values ('01', '02', 'W9', '九号仓')")));
    // Entered field by field, since the line() helper writes warehouse W1 only.
    form->spdDNewClick();
    form->qryDetail.setValue(QStringLiteral("whid"), QStringLiteral("W9"));
    form->qryDetail.setValue(QStringLiteral("matid"), QStringLiteral("M1"));
    form->qryDetail.setValue(QStringLiteral("unitid"), QStringLiteral("个"));
    // Only the refusal itself is checked here, not its wording.
    EXPECT_NE(refusal([&] { form->spdDSaveClick(); }), "(accepted)");
    form->spdDCancelClick();
}

TEST_F(RequisitionScreenTest, ATransferredRequisitionIsFrozen) {
    auto form = open<stores::TfrmDmsQingGou>(6401);
    ASSERT_TRUE(form);
    newRequisition(*form, QDateTime(QDate::currentDate(), QTime(0, 0)));
    EXPECT_EQ(line(*form, 10), "saved");
    // DM_QGD_SH on: an unaudited requisition is not transferred.
    dm->DM_QGD_SH = true;
    EXPECT_EQ(refusal([&] { form->btnXunJiaClick(); }), "单据未审核，不能转单！");
    EXPECT_DB(form->spdAuditClick());
    // The two buttons swap with the audit state, so an audited document offers only the way back.
    EXPECT_FALSE(form->spdAudit->isEnabled());
    EXPECT_TRUE(form->spdAntiAudit->isEnabled());
    EXPECT_EQ(refusal([&] { form->spdEditClick(); }), "此单据已经审核，不允许再编辑！");
    // Forgets the earlier messages, so that the text compared below is the transfer's question
    // alone.
    user->clear();
    // No to showing the inquiry, so the transfer finishes without opening its screen.
    user->answer(ui::mbNo);
    EXPECT_DB(form->btnXunJiaClick());
    const QString xjdh = QStringLiteral("01XJ") + QDate::currentDate().toString(QStringLiteral("yyMMdd")) +
                         QStringLiteral("001");
    EXPECT_EQ(u8(user->texts()), u8({QStringLiteral("转单成功！新生成询价单号：") + xjdh +
                                     QStringLiteral("是否显示此询价单？")}));
    // One inquiry line, which names its source by requisition number (lydh) and line (qgxc) and
    // takes over the whole quantity of 10.
    EXPECT_EQ(u8(lines(QStringLiteral("select djbh, itemid, lydh, qgxc, cgqty from Dm_QGXunJiaDanMx"))),
              u8({xjdh + QStringLiteral(":1:") + form->qryMain.value(QStringLiteral("qgdh")).toString() +
                  QStringLiteral(":1:10")}));
    // Used now: no un-audit, edit, delete, new line or second transfer.
    const std::string used = "此请购单已经生成其他单据，不能再编辑！";
    // The requisition is now both audited and used. Un-audit, edit, delete and transfer report the
    // use, while a new line reports the audit, so the order of the two checks differs between the
    // buttons.
    EXPECT_EQ(refusal([&] { form->spdAntiAuditClick(); }), used);
    EXPECT_EQ(refusal([&] { form->spdEditClick(); }), used);
    EXPECT_EQ(refusal([&] { form->spdDeleteClick(); }), used);
    EXPECT_EQ(refusal([&] { form->spdDNewClick(); }), "此单据已经审核，不允许再编辑！");
    EXPECT_EQ(refusal([&] { form->btnXunJiaClick(); }), used);
    // The refused un-audit has left the stamp in place.
    EXPECT_EQ(form->qryMain.value(QStringLiteral("shjg")).toString(), QStringLiteral("1"));
}

TEST_F(RequisitionScreenTest, UsedButUnauditedRequisitionRefusesLinesAndAClosedOneIsNotTransferred) {
    auto form = open<stores::TfrmDmsQingGou>(6401);
    ASSERT_TRUE(form);
    newRequisition(*form, QDateTime(QDate::currentDate(), QTime(0, 0)));
    EXPECT_EQ(line(*form, 1), "saved");
    const QString qgdh = form->qryMain.value(QStringLiteral("qgdh")).toString();
    // With the parameter on, the missing audit would be the reason given and the closed state
    // would not be reached.
    dm->DM_QGD_SH = false;
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update Dm_QingGouZd set sfja = '1'")));
    // The update went past the form, whose header still holds the old sfja, so the document is
    // loaded again.
    form->ShowBill(qgdh);
    EXPECT_EQ(refusal([&] { form->btnXunJiaClick(); }), "此请购单已经结案，不能再编辑！");
    // A purchase line naming the requisition and its line is enough to make it used. The form is
    // not reloaded afterwards, so the refusals below depend on a look into the database at the
    // time of the click.
    EXPECT_DB(dm->dbcon.exec(
        QStringLiteral("insert into Dm_PurchaseMx (purid, itemid, qgdh, qgxc) values ('CG1', 1, :q, 1)"),
        {{QStringLiteral("q"), qgdh}}));
    // The requisition is still closed as well, but for its lines the message about the use is the
    // one given.
    EXPECT_EQ(line(*form, 2), "此请购单已经生成其他单据，不能再编辑！");
    EXPECT_EQ(refusal([&] { form->spdDDelClick(); }), "此请购单已经生成其他单据，不能再编辑！");
}

TEST_F(RequisitionScreenTest, AnalysisImportSuggestionAndInquiry) {
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    // Written directly as audited (shjg 1) and open (sfja 0), so the test does not have to go
    // through the requisition screen.
    EXPECT_DB(dm->dbcon.exec(
        QStringLiteral("insert into Dm_QingGouZd (qgdh, qgrq, factid, qgbm, qgry, qglx, shjg, sfja, compid) "
                       "values ('QG1', :t, '01', 'D1', 'E1', '01', '1', '0', '01'), "
                       "('QG2', :t, '01', 'D1', 'E1', '01', '1', '0', '01')"),
        {{QStringLiteral("t"), today}}));
    EXPECT_DB(dm->dbcon.exec(
        QStringLiteral("insert into Dm_QingGouMx (qgdh, itemid, whid, storeid, matid, qgqty, unitid) "
                       "values ('QG1', 1, 'W1', '', 'M1', 10, '个'), ('QG1', 2, 'W1', '', 'M1', 5, '个'), "
                       "('QG2', 1, 'W1', '', 'M1', 3, '个')")));
    auto form = open<stores::TfrmDmQingGouXuQiuFenXi>(6402);
    ASSERT_TRUE(form);
    form->spdAddClick();
    // New fills in 0001 as fxry; the test replaces it with E1, the employee from the seed rows.
    EXPECT_EQ(form->qryMain.value(QStringLiteral("fxry")).toString(), QStringLiteral("0001"));
    form->qryMain.setValue(QStringLiteral("xqbm"), QStringLiteral("D1"));
    form->qryMain.setValue(QStringLiteral("fxry"), QStringLiteral("E1"));
    EXPECT_DB(form->spdSaveClick());
    EXPECT_FALSE(form->qryMain.editing()) << u8(user->texts());
    EXPECT_EQ(form->qryMain.value(QStringLiteral("djbh")).toString(),
              QStringLiteral("01FX") + QDate::currentDate().toString(QStringLiteral("yyMMdd")) +
                  QStringLiteral("001"));
    // The dialog offers both requisitions; QG1 line 2 and QG2 line 1 are ticked and the
    // requisitions closed.
    const auto importTicking = [&](std::vector<std::pair<int, int>> ticks, bool close) {
        // ticks and close are captured by value because the handler runs after this lambda has
        // returned and its parameters are gone.
        user->onDialog(QStringLiteral("frmDmImportData"), [&, ticks, close](QDialog& d) {
            auto& dialog = static_cast<stores::TfrmDmImportData&>(d);
            EXPECT_DB(dialog.SpeedButton1Click());
            for (const auto& [master, item] : ticks) {
                dialog.qryMaster.first();
                for (int i = 0; i < master; ++i) dialog.qryMaster.next();
                // Starts again from the first line, since the step in the master above has changed
                // which lines the detail shows.
                dialog.qryDetail.first();
                for (int i = 1; i < item; ++i) dialog.qryDetail.next();
                dialog.qryDetail.edit();
                dialog.qryDetail.setValue(QStringLiteral("chk"), QStringLiteral("1"));
                // Posts the tick so that it is no longer a pending edit when OK is pressed.
                dialog.qryDetail.post();
            }
            dialog.chkClose->setChecked(close);
            EXPECT_DB(dialog.btnOKClick());
        });
    };
    importTicking({{0, 2}, {1, 1}}, true);
    EXPECT_DB(form->btnImportClick());
    // The lines are numbered anew from 1, while lydh and sitemid keep the source number and line.
    EXPECT_EQ(u8(lines(QStringLiteral(
                  "select itemid, lydh, sitemid, cgqty from Dm_QGXuQiuFenXiMx order by itemid"))),
              "1:QG1:2:5 | 2:QG2:1:3");
    EXPECT_EQ(form->qryDetail.recordCount(), 2);
    EXPECT_EQ(u8(lines(QStringLiteral("select qgdh, sfja from Dm_QingGouZd order by qgdh"))),
              "QG1:1 | QG2:1");
    // A second import asks first; No keeps the lines.
    user->clear();
    user->answer(ui::mbNo);
    EXPECT_DB(form->btnImportClick());
    EXPECT_EQ(u8(user->texts()), "此需求分析单已经存在明细数据，重新转入会覆盖原有数据！是否重新转入？");
    EXPECT_EQ(form->qryDetail.recordCount(), 2);
    // Suggestion, then the inquiry: its number goes into both lines, which are frozen.
    EXPECT_DB(form->SpeedButton1Click());
    EXPECT_DB(form->SpeedButton2Click());
    // Only the last text is compared, because the question of the second import is still in the
    // list.
    EXPECT_EQ(user->texts().last(),
              QStringLiteral("转询价单操作成功！请双击“询价单”列，系统将自动调出对应的询价单详细数据！"));
    form->qryDetail.first();
    EXPECT_FALSE(form->qryDetail.value(QStringLiteral("xjdh")).toString().isEmpty());
    EXPECT_EQ(refusal([&] {
                  form->qryDetail.edit();
                  form->qryDetail.setValue(QStringLiteral("cgqty"), 1);
                  form->spdDSaveClick();
              }),
              "此项已经生成询价单，不能再编辑！");
    // Ends the pending edit before the delete is tried on the same line.
    form->spdDCancelClick();
    EXPECT_EQ(refusal([&] { form->spdDDelClick(); }), "此项已经生成询价单，不能再编辑！");
    // The frozen lines protect the document as a whole, even though its header is not audited yet.
    EXPECT_EQ(refusal([&] { form->spdDeleteClick(); }), "此需求分析单已经生成询价单，不能编辑！");
    // Audited, the header refuses edits.
    EXPECT_DB(form->spdAuditClick());
    EXPECT_EQ(refusal([&] { form->spdEditClick(); }), "此单据已经审核，不允许再编辑！");
}

TEST_F(RequisitionScreenTest, DeletingTheFirstOfThreeAnalysisLinesLeavesTwo) {
    auto form = open<stores::TfrmDmQingGouXuQiuFenXi>(6402);
    ASSERT_TRUE(form);
    form->spdAddClick();
    EXPECT_EQ(form->qryMain.value(QStringLiteral("fxry")).toString(), QStringLiteral("0001"));
    form->qryMain.setValue(QStringLiteral("xqbm"), QStringLiteral("D1"));
    form->qryMain.setValue(QStringLiteral("fxry"), QStringLiteral("E1"));
    EXPECT_DB(form->spdSaveClick());
    EXPECT_FALSE(form->qryMain.editing()) << u8(user->texts());
    const QString djbh = form->qryMain.value(QStringLiteral("djbh")).toString();
    // Only the middle line carries an inquiry number, so the delete has to renumber a frozen line
    // along with a free one.
    EXPECT_DB(dm->dbcon.exec(
        QStringLiteral("insert into Dm_QGXuQiuFenXiMx (djbh, itemid, lydh, cgqty, xjdh) values "
                       "(:d, 1, 'QG1', 1, null), (:d, 2, 'QG2', 2, 'XJ1'), (:d, 3, 'QG3', 3, null)"),
        {{QStringLiteral("d"), djbh}}));
    form->ShowBill(djbh);
    EXPECT_EQ(form->qryMain.recordCount(), 1) << djbh.toStdString();
    EXPECT_EQ(form->qryDetail.recordCount(), 3) << u8(user->texts());
    form->qryDetail.first();
    user->answer(ui::mbYes);
    EXPECT_DB(form->spdDDelClick());
    // lydh identifies the rows here, since the delete changes their itemid.
    EXPECT_EQ(u8(lines(QStringLiteral("select itemid, lydh from Dm_QGXuQiuFenXiMx order by itemid"))),
              "1:QG2 | 2:QG3");
    // The line with an inquiry is frozen while the other one is not.
    form->qryDetail.first();
    // The line from QG2 is now number 1 and still frozen: the freeze follows xjdh, not the
    // position.
    EXPECT_EQ(refusal([&] { form->spdDDelClick(); }), "此项已经生成询价单，不能再编辑！");
    form->qryDetail.next();
    form->qryDetail.edit();
    form->qryDetail.setValue(QStringLiteral("cgqty"), 9);
    EXPECT_EQ(refusal([&] { form->spdDSaveClick(); }), "(accepted)");
}

// The chain opens the requisition with the rights of the role's own node of its caption; without
// its query right nothing opens, and a caption whose screen is not built does nothing.
TEST_F(RequisitionScreenTest, AnotherKindsDocumentOpensWithTheRightsOfItsOwnNode) {
    EXPECT_DB(dm->dbcon.exec(
        QStringLiteral(
            "insert into Dm_QingGouZd (qgdh, qgrq, factid, compid) values ('QG7', :t, '01', '01')"),
        {{QStringLiteral("t"), QDateTime(QDate::currentDate(), QTime(0, 0))}}));
    // Takes the delete right from node 6401 alone, so that the rights of this node can be told
    // from those left in the hand-over below.
    EXPECT_DB(dm->conSys.exec(
        QStringLiteral("update SYS_RolePermissions set fdelete = 0 where RoleID = 1 and treeID = 6401")));
    forms::handOver() = forms::HandOver{};
    forms::handOver().NodeText = QStringLiteral("请购需求分析");
    // Pretends the analysis screen has left its own rights behind. If the chain reused them,
    // CanDelete would still be true after the requisition opens.
    forms::handOver().CanDelete = true;
    std::unique_ptr<QWidget> shown(
        stores::OpenChainDocument(nullptr, QStringLiteral("请购作业"), QStringLiteral("QG7")));
    auto* screen = qobject_cast<stores::TfrmDmsQingGou*>(shown.get());
    ASSERT_TRUE(screen);
    // The unique_ptr owns the widget. If closing deleted it too, the pointer would be left
    // dangling and free it a second time.
    shown->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("请购作业"));
    EXPECT_EQ(screen->qryMain.recordCount(), 1);
    EXPECT_EQ(screen->qryMain.value(QStringLiteral("qgdh")).toString(), QStringLiteral("QG7"));
    EXPECT_FALSE(forms::handOver().CanDelete);
    EXPECT_EQ(forms::handOver().NodeText, QStringLiteral("请购作业"));
    user->clear();
    // A caption without a menu node opens nothing.
    EXPECT_EQ(stores::OpenChainDocument(nullptr, QStringLiteral("没有此菜单的单据"), QStringLiteral("XJ1")),
              nullptr);
    EXPECT_TRUE(user->texts().isEmpty()) << u8(user->texts());
    EXPECT_DB(dm->conSys.exec(
        QStringLiteral("update SYS_RolePermissions set fquery = 0 where RoleID = 1 and treeID = 6401")));
    // Unlike the unknown caption above, which stays silent, a missing query right also tells the
    // user.
    EXPECT_EQ(stores::OpenChainDocument(nullptr, QStringLiteral("请购作业"), QStringLiteral("QG7")), nullptr);
    EXPECT_EQ(u8(user->texts()), "您没有此功能权限!");
}

}  // namespace
