// The base form through a test screen: the generated query panel and the statements it builds,
// rights, toolbar states, stamps, the level guard, audit and leaving with unsaved changes.
#include "framework/forms/Ubase.h"
#include "framework/forms/handover.h"
#include "framework/ui/dateedit.h"
#include "server/procs/audit.h"
#include "server/server.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace torva;
using forms::TfrmBase;

namespace {

// Drives the screen through its own click methods over a two-row table, then checks the dataset,
// the buttons, the recorded messages and the stored rows. What the screen is to show comes from
// the shared forms::handOver() object and from rows in the system tables, so a test fills these in
// before it calls makeForm(). Answers are given with user->answer() ahead of the click that asks,
// and user->messages grows until clear(), which is why several tests clear it just before the step
// they check. SetUp creates t_doc and a new hand-over for each test.
constexpr char16_t kDocTable[] =
    uR"(create table VuzDb.t_doc (billno varchar(20) not null, factid varchar(2),
  qty numeric(18,4), memo varchar(50), kind varchar(10), ddate @DATETIME, isaudit varchar(1),
  Auditdate @DATETIME, compid varchar(2), updid varchar(10), updtime @DATETIME, primary key (billno)))";

class BaseFormTest : public test::DbTest {
protected:
    // Runs once for the suite. The action is registered under the same text that SetUp puts into
    // NodeText; if the two differed, AuditAndUnaudit would find no action for its screen.
    static void SetUpTestSuite() {
        server::procs::registerAuditAction(
            QStringLiteral("测试单据"),
            server::procs::auditStampAction(QStringLiteral("t_doc"), QStringLiteral("billno")));
    }
    void SetUp() override {
        DbTest::SetUp();
        // The @DATETIME markers in kDocTable are not SQL. portableTypes has to replace them with a
        // type of the connected engine before the statement is run.
        EXPECT_DB(dm->dbcon.exec(server::portableTypes(QString::fromUtf16(kDocTable), dm->dbcon.engine())));
        // The two rows differ in each filled column, so a filter on a single column can tell them
        // apart. isaudit, compid, updid and updtime stay null, which lets the tests see whether a
        // stamp was written.
        EXPECT_DB(dm->dbcon.execScript(
            QStringLiteral("insert into t_doc (billno, factid, qty, memo, kind, ddate) values ('B001', '01', "
                           "5, '甲', 'A', '2026-01-15 00:00:00');"
                           "insert into t_doc (billno, factid, qty, memo, kind, ddate) values ('B002', '02', "
                           "7, '乙', 'B', '2026-11-01 00:00:00');")));
        // The node number has to agree with h.NodeID below and with the tree_id that the tests
        // write into S_Tree_Qry and S_Tree_frmPara.
        EXPECT_DB(
            dm->conSys.exec(QStringLiteral("insert into S_Tree (NodeID, Text, ParentID, azxt, azxs, azxc) "
                                           "values (1991, '测试单据', 1000, '1', '1', '0')")));
        forms::HandOver& h = forms::handOver();
        // h is a reference, so this assignment replaces the shared object itself and drops
        // whatever an earlier test left in it.
        h = forms::HandOver{};
        h.NodeID = QStringLiteral("1991");
        h.NodeText = QStringLiteral("测试单据");
        // The statement and its ordering are handed over separately because the screen puts the
        // where clause between them.
        h.MainSQL = QStringLiteral("select * from t_doc");
        h.OrderSQL = QStringLiteral("order by billno");
        h.CanAdd = h.CanEdit = h.CanDelete = h.CanAudit = true;
    }
    void TearDown() override {
        forms::handOver() = forms::HandOver{};
        DbTest::TearDown();
    }
    // Describes one control of the query panel. para serves both as the column name in the
    // condition and as the object name by which the tests find the control. Rows must be added
    // before makeForm(), since the panel is already built when that returns. The hint is the same
    // for each row and shows up as the tool tip.
    void addPanelRow(int id, const char* para, const char* name, const char* dataType, const char* ctlType,
                     const char* defaultType = "无默认值", const char* values = "",
                     const char* itemSql = "") {
        EXPECT_DB(dm->conSys.exec(
            QStringLiteral("insert into S_Tree_Qry (tree_id, id, paraID, paraName, hints, dataType, ctlType, "
                           "defaultType, "
                           "defaultvalue, itemSQL) values (1991, :id, :p, :n, :h, :d, :c, :dt, :v, :s)"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("p"), QString::fromUtf8(para)},
             {QStringLiteral("n"), QString::fromUtf8(name)},
             {QStringLiteral("h"), QStringLiteral("提示")},
             {QStringLiteral("d"), QString::fromUtf8(dataType)},
             {QStringLiteral("c"), QString::fromUtf8(ctlType)},
             {QStringLiteral("dt"), QString::fromUtf8(defaultType)},
             {QStringLiteral("v"), QString::fromUtf8(values)},
             {QStringLiteral("s"), QString::fromUtf8(itemSql)}}));
    }
    std::unique_ptr<TfrmBase> makeForm() {
        std::unique_ptr<TfrmBase> f(TfrmBase::create<TfrmBase>());
        // The unique_ptr owns the form. If closing deleted it as well, the tests that read the
        // form after closing it would touch freed memory and the pointer would delete it a second
        // time.
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        return f;
    }
    // Column 0 is billno only because MainSQL selects * and kDocTable declares billno first;
    // moving that column breaks the row checks that use this.
    QStringList billNos(TfrmBase& f) {
        QStringList out;
        for (int r = 0; r < f.qryMain.recordCount(); ++r) out << f.qryMain.cell(r, 0).toString();
        return out;
    }
};

// Positions follow from the row number i: even rows start at x 100, odd ones at 350, and y is 2 +
// 25 * (i / 2). For i = 6 this gives x 100 and y 2 + 25 * 3 = 77. The names memo0 to memo6 need
// not be columns of t_doc, because no query is run here.
TEST_F(BaseFormTest, GeneratedPanelPlacesControlsInTwoColumns) {
    for (int i = 0; i < 7; ++i)
        addPanelRow(i, qPrintable(QStringLiteral("memo%1").arg(i)), "备注", "文本", "文本框");
    auto f = makeForm();
    EXPECT_TRUE(f->QryPanelBuilt);
    const QPoint expected[] = {{100, 2}, {350, 2}, {100, 27}, {350, 27}, {100, 52}, {350, 52}, {100, 77}};
    for (int i = 0; i < 7; ++i) {
        auto* edit = f->pnlQry->findChild<QLineEdit*>(QStringLiteral("memo%1").arg(i));
        ASSERT_TRUE(edit) << i;
        EXPECT_EQ(edit->pos(), expected[i]) << i;
        EXPECT_EQ(edit->width(), 145);
        EXPECT_EQ(edit->property("Tag").toInt(), 2);
        EXPECT_EQ(edit->toolTip(), QStringLiteral("提示"));
    }
    // Labels are looked up by text and place. The trailing spaces are part of the expected text,
    // and the first label sits 90 to the left of its edit and 3 lower.
    const auto labels = f->pnlQry->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel* l) {
        return l->text() == QStringLiteral("备注    ") && l->pos() == QPoint(10, 5);
    }));
    // The form is never shown in this test, so isVisible() would be false for any child.
    // isVisibleTo() tells whether the button would appear once the form does.
    EXPECT_TRUE(f->spdClear->isVisibleTo(f.get()));
}

// Compares both the statement text and the rows it returns. Parameters are numbered in the order
// in which conditions are added, not by panel row: with qty empty, the condition on kind gets :q1
// although it stands third on the panel.
TEST_F(BaseFormTest, PanelBuildsBoundStatements) {
    addPanelRow(0, "billno", "单号", "文本", "文本框");
    addPanelRow(1, "qty", "数量", "数字", "文本框");
    // The default list gives index 0 = A, 1 = empty, 2 = B. The cases below use index 1 to switch
    // this filter off.
    addPanelRow(2, "kind", "类别", "文本", "可选框", "固定默认值", "A,,B");
    addPanelRow(3, "factid", "厂别", "文本", "可选框", "初始SQL", "", "select factid from pub_factory");
    addPanelRow(4, "ddate", "日期", "文本", "日期");
    // The type 其他 yields an edit that adds no condition. The case that types x into memo proves
    // it: its statement has no memo part and B002 is still found.
    addPanelRow(5, "memo", "备注", "其他", "文本框");
    auto f = makeForm();
    auto* billno = f->pnlQry->findChild<QLineEdit*>(QStringLiteral("billno"));
    auto* qty = f->pnlQry->findChild<QLineEdit*>(QStringLiteral("qty"));
    auto* kind = f->pnlQry->findChild<QComboBox*>(QStringLiteral("kind"));
    auto* fact = f->pnlQry->findChild<QComboBox*>(QStringLiteral("factid"));
    auto* date = f->pnlQry->findChild<ui::DateEdit*>(QStringLiteral("ddate"));
    auto* memo = f->pnlQry->findChild<QLineEdit*>(QStringLiteral("memo"));
    // Stops the test here if a control was not generated, before any of the pointers is used.
    ASSERT_TRUE(billno && qty && kind && fact && date && memo);
    EXPECT_EQ(kind->count(), 3);  // the empty part between the commas stays an item
    // One item comes from the query on pub_factory; the empty one is put in front so that the
    // filter can be left open.
    ASSERT_EQ(fact->count(), 2);
    EXPECT_TRUE(fact->itemText(0).isEmpty());
    EXPECT_EQ(date->date(), QDate::currentDate());

    // The date starts at today: a query with nothing else filters by today (an empty text edit
    // still adds its LIKE).
    dm->dbcon.exec(QStringLiteral("update t_doc set ddate = :d where billno = 'B002'"),
                   {{QStringLiteral("d"), QDateTime(QDate::currentDate(), QTime(0, 0))}});
    kind->setCurrentIndex(1);  // the empty item adds nothing
    f->spdQueryClick();
    EXPECT_EQ(billNos(*f), QStringList{QStringLiteral("B002")});
    // Clearing empties the date, so the cases below carry no date condition. It also sets kind
    // back to index 0, which is A and therefore a real filter; for that reason each case sets kind
    // itself.
    f->spdClearClick();
    EXPECT_TRUE(date->isEmpty());
    EXPECT_EQ(kind->currentIndex(), 0);
    struct Case {
        const char* billno;
        const char* qty;
        int kind;
        const char* memo;
        const char* where;
        QStringList rows;
    } cases[] = {
        {"", "", 1, "", " where 1=1  and billno like :q0", {"B001", "B002"}},
        {"00", "", 1, "", " where 1=1  and billno like :q0", {"B001", "B002"}},
        {"", "7", 1, "", " where 1=1  and billno like :q0 and qty = :q1", {"B002"}},
        {"", "", 2, "x", " where 1=1  and billno like :q0 and kind = :q1", {"B002"}},
        {"", "", 0, "", " where 1=1  and billno like :q0 and kind = :q1", {"B001"}},
        {"' or 1=1 --", "", 1, "", " where 1=1  and billno like :q0", {}},
    };
    // The pattern matches inside the number, not only at its start: 00 finds B001 and B002 alike.
    for (const Case& c : cases) {
        billno->setText(QString::fromUtf8(c.billno));
        qty->setText(QString::fromUtf8(c.qty));
        kind->setCurrentIndex(c.kind);
        memo->setText(QString::fromUtf8(c.memo));
        // buildQuery() hands back the statement without running it; the click further down runs
        // one from the same control values, so text and rows belong together.
        const TfrmBase::BuiltQuery q = f->buildQuery();
        EXPECT_EQ(q.sql, QStringLiteral("select * from t_doc") + QString::fromUtf8(c.where) +
                             QStringLiteral(" order by billno"))
            << c.billno;
        // Typed text has to travel as a parameter value and never become part of the statement.
        // Were the quoted input of the last case pasted in, its or 1=1 would return both rows
        // instead of none.
        EXPECT_FALSE(q.sql.contains(QStringLiteral("1=1 --")));
        f->spdQueryClick();
        EXPECT_EQ(billNos(*f), c.rows) << c.billno;
    }
    date->setValue(QDateTime(QDate(2026, 1, 15), QTime(10, 30)));  // filters by the day, not the time
    // Replaces the text left by the last case. B matches both numbers, so the day alone decides,
    // and B001, stored at midnight, must still be found for 10:30.
    billno->setText(QStringLiteral("B"));
    f->spdQueryClick();
    EXPECT_EQ(billNos(*f), QStringList{QStringLiteral("B001")});
    EXPECT_TRUE(user->messages.empty());
}

// With qty left empty and memo of a type that adds nothing, no condition remains. A generated
// panel then refuses and leaves the dataset closed instead of loading the whole table.
TEST_F(BaseFormTest, PanelWithoutConditionsRefusesAndPlainScreensRunTheirStatement) {
    addPanelRow(0, "qty", "数量", "数字", "文本框");
    addPanelRow(1, "memo", "备注", "其他", "文本框");
    auto f = makeForm();
    f->spdQueryClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("请输入查询条件！")});
    EXPECT_FALSE(f->qryMain.active());

    // A screen that places its own controls on the panel gets none generated.
    struct OwnPanel : TfrmBase {
        explicit OwnPanel(QWidget* parent) : TfrmBase(parent) { new QLineEdit(pnlQry); }
    };
    // The two S_Tree_Qry rows from above are still there, so it is the control already on the
    // panel that prevents generation.
    std::unique_ptr<OwnPanel> own(TfrmBase::create<OwnPanel>());
    EXPECT_FALSE(own->QryPanelBuilt);
    EXPECT_TRUE(own->spdClear->isVisibleTo(own.get()));  // its own controls may be cleared
    // Without a generated panel, an empty condition list is no reason to refuse: the bare where
    // 1=1 is run and both rows come back.
    EXPECT_EQ(own->buildQuery().sql, QStringLiteral("select * from t_doc where 1=1 order by billno"));
    own->spdQueryClick();
    EXPECT_EQ(own->qryMain.recordCount(), 2);
    EXPECT_TRUE(own->spdAdd->isEnabled());
}

TEST_F(BaseFormTest, RightsDecideTheVisibleButtons) {
    forms::HandOver& h = forms::handOver();
    // Changed before makeForm(), because the buttons are already set up from the hand-over when
    // the form is returned.
    h.CanAdd = false;
    h.CanPrint = true;
    auto f = makeForm();
    EXPECT_FALSE(f->spdAdd->isVisibleTo(f.get()));
    EXPECT_TRUE(f->spdEdit->isVisibleTo(f.get()));
    EXPECT_TRUE(f->spdPrint->isVisibleTo(f.get()));
    EXPECT_FALSE(f->spdAudit->isVisibleTo(f.get()));  // Tag 2 in the base form
    EXPECT_FALSE(f->spdAdd->isEnabled());
    // CanAudit was true all along and the button was hidden by its Tag alone. With Tag 0 the right
    // decides, but only after ApplyRights() has been run again.
    f->spdAudit->setProperty("Tag", 0);
    f->ApplyRights();
    EXPECT_TRUE(f->spdAudit->isVisibleTo(f.get()));
}

TEST_F(BaseFormTest, AddSaveStampsAndReturnsToBrowse) {
    // A parameter row named after a column supplies the starting value of that column in a new
    // record, here Z for kind.
    EXPECT_DB(
        dm->conSys.exec(QStringLiteral("insert into S_Tree_frmPara (tree_id, paID, paDataType, paValue) "
                                       "values (1991, 'kind', '文本', 'Z')")));
    auto f = makeForm();
    f->show();
    EXPECT_EQ(f->lblTitle->text(), QStringLiteral("测试单据"));
    EXPECT_EQ(f->qryLoginDS.value(QStringLiteral("操作人")).toString(), QStringLiteral("系统管理员"));
    f->spdQueryClick();
    f->spdAddClick();
    EXPECT_FALSE(f->spdAdd->isEnabled());
    EXPECT_TRUE(f->spdSave->isEnabled());
    EXPECT_EQ(f->qryMain.value(QStringLiteral("kind")).toString(), QStringLiteral("Z"));
    f->qryMain.setValue(QStringLiteral("billno"), QStringLiteral("B003"));
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    EXPECT_TRUE(f->spdAdd->isEnabled());
    EXPECT_FALSE(f->spdSave->isEnabled());
    const db::ResultSet rs =
        dm->dbcon.select(QStringLiteral("select compid, updid, updtime from t_doc where billno = 'B003'"));
    ASSERT_EQ(rs.rows.size(), 1u);
    EXPECT_EQ(rs.rows[0][0].toString(), QStringLiteral("01"));
    EXPECT_EQ(rs.rows[0][1].toString(), QStringLiteral("0001"));
    // Allows a minute either way, since time passes between the save and this check.
    EXPECT_LT(qAbs(rs.rows[0][2].toDateTime().secsTo(QDateTime::currentDateTime())), 60);

    // A refused post keeps the row being edited and the edit buttons.
    user->clear();
    // The clash needs a current row other than B001, as renaming B001 to itself would break no
    // key.
    f->spdEditClick();
    f->qryMain.setValue(QStringLiteral("billno"), QStringLiteral("B001"));  // duplicate key
    f->spdSaveClick();
    ASSERT_EQ(user->messages.size(), 1u);
    // Only the prefix is compared, because the rest of the message depends on the database engine.
    EXPECT_TRUE(user->messages[0].text.startsWith(QStringLiteral("产生异常:")));
    EXPECT_TRUE(f->spdSave->isEnabled());
    EXPECT_TRUE(f->qryMain.editing());
    f->spdCancelClick();
    EXPECT_FALSE(f->qryMain.editing());
    EXPECT_TRUE(f->spdAdd->isEnabled());
}

// bindBeforePost() hooks the screen's stamping to another dataset. Posting a line then stamps the
// header in qryMain, not the line, and does so only while qryMain is being edited.
TEST_F(BaseFormTest, DetailBoundToTheStampHandlerStampsOnlyAnEditedMain) {
    EXPECT_DB(dm->dbcon.exec(QStringLiteral(
        "create table VuzDb.t_line (billno varchar(20), itemid integer, primary key (billno, itemid))")));
    auto f = makeForm();
    f->spdQueryClick();
    // Declared after f, so it is destroyed before the form whose handler it is bound to.
    db::Dataset lines(nullptr, &dm->dbcon);
    lines.setSQL(QStringLiteral("select * from t_line"));
    lines.open();
    f->bindBeforePost(lines);
    lines.append();
    lines.setValue(QStringLiteral("billno"), QStringLiteral("B001"));
    lines.setValue(QStringLiteral("itemid"), 1);
    lines.post();  // qryMain browsing: nothing to stamp
    EXPECT_TRUE(f->qryMain.value(QStringLiteral("updid")).isNull());
    f->spdEditClick();
    lines.append();
    lines.setValue(QStringLiteral("billno"), QStringLiteral("B001"));
    lines.setValue(QStringLiteral("itemid"), 2);
    lines.post();
    EXPECT_EQ(f->qryMain.value(QStringLiteral("updid")).toString(), QStringLiteral("0001"));
}

TEST_F(BaseFormTest, LevelGuardStopsChanges) {
    dm->FactProp = 3;  // the node is not allowed for branch plants
    auto f = makeForm();
    f->spdQueryClick();
    user->clear();
    f->spdAddClick();
    f->spdEditClick();
    f->spdDeleteClick();
    // One message per click also shows that the delete was stopped before its question, for which
    // no answer was given.
    EXPECT_EQ(user->messages.size(), 3u);
    EXPECT_TRUE(user->texts().front().endsWith(QStringLiteral(" 是分厂版本！该功能不能执行！")));
    EXPECT_EQ(f->qryMain.state(), db::Dataset::State::Browse);
    EXPECT_EQ(f->qryMain.recordCount(), 2);
}

TEST_F(BaseFormTest, DeleteAsksFirst) {
    auto f = makeForm();
    f->spdQueryClick();
    user->answer(ui::mbCancel);
    f->spdDeleteClick();
    EXPECT_EQ(f->qryMain.recordCount(), 2);
    ASSERT_EQ(user->messages.size(), 1u);
    EXPECT_EQ(user->messages[0].text, QStringLiteral("您是否真的要删除该项？"));
    EXPECT_EQ(user->messages[0].caption, QStringLiteral("提示！"));
    user->answer(ui::mbOK);
    f->spdDeleteClick();
    // Counts in the database rather than in the dataset, so the row must really be gone from the
    // table.
    EXPECT_EQ(dm->dbcon.scalar(QStringLiteral("select count(*) from t_doc")).toInt(), 1);
}

TEST_F(BaseFormTest, AuditAndUnaudit) {
    auto f = makeForm();
    f->spdQueryClick();
    f->spdEditClick();
    // While a record is being edited the audit refuses at once and does not put its question.
    f->spdAuditClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("请先保存!")});
    f->spdCancelClick();
    // Moves to B002 on purpose: if the audit reloaded the data and fell back to the first row, the
    // check of billno below would show it.
    f->qryMain.last();
    user->clear();
    user->answer(ui::mbYes);
    f->spdAuditClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("您确定要审核吗?")});
    EXPECT_EQ(user->messages[0].caption, QStringLiteral("信息"));
    EXPECT_EQ(f->qryMain.value(QStringLiteral("billno")).toString(), QStringLiteral("B002"));
    EXPECT_EQ(f->qryMain.value(QStringLiteral("isaudit")).toString(), QStringLiteral("1"));
    user->clear();
    user->answer(ui::mbYes);
    f->spdAntiAuditClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("您确定要反审吗?")});
    EXPECT_EQ(f->qryMain.value(QStringLiteral("isaudit")).toString(), QStringLiteral("0"));
    EXPECT_EQ(f->qryMain.value(QStringLiteral("billno")).toString(), QStringLiteral("B002"));

    // A number of blanks identifies no document, so the audit must refuse without asking. The
    // refresh brings the changed key into qryMain, and blanks sort before B, which makes first()
    // land on that row.
    dm->dbcon.exec(QStringLiteral("update t_doc set billno = '  ' where billno = 'B001'"));
    f->spdRefreshClick();
    f->qryMain.first();
    user->clear();
    f->spdAuditClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("本操作不需要审核功能或权限未设置!")});
}

TEST_F(BaseFormTest, LeavingWithUnsavedChangesAsks) {
    // The order matters. The first pass stores 保存 and the second discards 丢弃, so finding 保存 at the
    // end proves both. The other way round, a wrongly saved 丢弃 would be overwritten and go
    // unnoticed.
    for (ui::MsgButton answer : {ui::mbYes, ui::mbNo}) {
        auto f = makeForm();
        f->show();
        f->spdQueryClick();
        f->spdEditClick();
        f->qryMain.setValue(QStringLiteral("memo"),
                            answer == ui::mbYes ? QStringLiteral("保存") : QStringLiteral("丢弃"));
        user->clear();
        user->answer(answer);
        f->spdQuitClick();
        // 是 saves through the screen's own 保存, which confirms it.
        const QStringList said =
            answer == ui::mbYes
                ? QStringList{QStringLiteral("数据已有修改，是否保存？"), QStringLiteral("保存成功！")}
                : QStringList{QStringLiteral("数据已有修改，是否保存？")};
        EXPECT_EQ(user->texts(), said);
        EXPECT_FALSE(f->isVisible());
        EXPECT_FALSE(f->qryMain.active());
    }
    EXPECT_EQ(dm->dbcon.scalar(QStringLiteral("select memo from t_doc where billno = 'B001'")).toString(),
              QStringLiteral("保存"));
}

TEST_F(BaseFormTest, ShowHidesTheMenuPanelAndEnterActsAsTab) {
    bool panel = true;
    forms::HandOver& h = forms::handOver();
    // Both callbacks hold panel by reference, so they must be taken out of the hand-over before
    // this test returns.
    h.menuPanelVisible = [&] { return panel; };
    h.setMenuPanelVisible = [&](bool v) { panel = v; };
    h.MenuPanelShown = true;
    {
        auto f = makeForm();
        auto* first = new QLineEdit(f->pnlClient);
        auto* second = new QLineEdit(f->pnlClient);
        first->move(0, 0);
        second->move(0, 30);
        f->show();
        // Keyboard focus goes only to a widget in the active window; the events processed after
        // setFocus() let the change settle before the key is sent.
        QApplication::setActiveWindow(f.get());
        EXPECT_FALSE(panel);
        first->setFocus();
        QApplication::processEvents();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // sendEvent() delivers the key directly to the first edit. The second was created after it
        // and so follows it in the tab order.
        QApplication::sendEvent(first, &enter);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), second);
        f->close();
        // Closing brings the menu panel back, since MenuPanelShown said it was showing before.
        EXPECT_TRUE(panel);
    }
    h.menuPanelVisible = nullptr;
    h.setMenuPanelVisible = nullptr;
}

}  // namespace
