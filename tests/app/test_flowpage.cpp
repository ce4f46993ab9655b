// The flow-chart page and the chart administration screen driven as a user would: the overview
// after login, chart objects that open functions or branch charts (and those that must not), the
// main window's buttons and tree clicks, the tile chart with F10, storing branch charts and
// reading them back after a restart, and the seed overview chart.
#include "admin/USysBizFlow.h"
#include "app/UFlow.h"
#include "app/UMain.h"
#include "framework/flow/floweditor.h"
#include "framework/forms/formregistry.h"
#include "framework/ui/gridview.h"
#include "framework/ui/treeview.h"
#include "tests/support/testdb.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

using namespace torva;
using admin::TfrmSysBizFlow;
using app::TfrmMain;
using flow::FlowChart;

namespace {

// Four function nodes under node 2000, 销售管理, each opening the same stub screen but differing in
// one thing that decides whether it may open. 2901 has a rights row with query, add and audit set
// and edit clear, so a test can tell the flags apart; 2902 has full rights but showt '0'; 2903 has
// every right but fquery; 2904 has no rights row at all. Changing a flag here changes what the
// tests below expect.
constexpr char16_t kNodes[] =
    uR"(insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, SubSysID, Visible, showt, shows, showc)
values (2901, '合同登记', 2000, 1, 'TfrmTestScreen', 0, '1', '1', '1', '1'),
       (2902, '隐藏功能', 2000, 2, 'TfrmTestScreen', 0, '1', '0', '1', '1'),
       (2903, '无权功能', 2000, 3, 'TfrmTestScreen', 0, '1', '1', '1', '1'),
       (2904, '无行功能', 2000, 4, 'TfrmTestScreen', 0, '1', '1', '1', '1');
insert into SYS_RolePermissions (RoleID, treeID, fquery, fadd, fedit, fdelete, ftoexcel, fprint, faudit)
values (1, 2901, 1, 1, 0, 0, 0, 0, 1), (1, 2902, 1, 1, 1, 1, 1, 1, 1), (1, 2903, 0, 1, 1, 1, 1, 1, 1))";

// Builds a chart as a single row of boxes, one for each text in the order given, chained by
// arrows. Ids start at 1, so an object's id is its index plus one; tests that select by index must
// keep the two apart.
FlowChart chartOf(const QStringList& texts, QColor color = Qt::white) {
    FlowChart c;
    c.color = color;
    int id = 1;
    for (const QString& t : texts) {
        flow::FlowObject o;
        o.id = id;
        o.text = t;
        // Boxes are 120 wide at steps of 160, which leaves gaps of 40: the first starts at x = 20,
        // the second at 180, the third at 340. They never overlap, so a click at one object's
        // position cannot hit another.
        o.rect = QRectF(20 + 160 * (id - 1), 40, 120, 50);
        c.objects.push_back(o);
        ++id;
    }
    // The numbers joined are ids, not indexes: three texts give 1 to 2 and 2 to 3. A chart of one
    // text, or of none, gets no connection.
    for (int i = 1; i < int(c.objects.size()); ++i) c.connections.push_back({i, i + 1, flow::Arrow::End});
    return c;
}

// Keeps chart order and any blanks around a text, so comparisons with an expected list are strict
// about both.
QStringList texts(const flow::FlowChartView& view) {
    QStringList out;
    for (const flow::FlowObject& o : view.chart().objects) out << o.text;
    return out;
}

// The old selection is dropped first, so a text that no object carries leaves nothing selected
// instead of a leftover from an earlier step. The comparison is exact, blanks included.
void selectByText(flow::FlowChartView& view, const QString& text) {
    view.clearSelection();
    for (int i = 0; i < int(view.chart().objects.size()); ++i)
        if (view.chart().objects[size_t(i)].text == text)
            view.selectObject(i);
}

// Walks the whole tree depth first, children of collapsed nodes included, and returns the first
// item whose first column is exactly this text. A branch therefore need not be expanded for its
// functions to be found.
QTreeWidgetItem* itemByText(QTreeWidget* tree, const QString& text) {
    QTreeWidgetItemIterator it(tree);
    for (; *it; ++it)
        if ((*it)->text(0) == text)
            return *it;
    // ADD_FAILURE records the failure without ending the test, so the caller goes on with a null
    // item.
    ADD_FAILURE() << "no node " << text.toStdString();
    return nullptr;
}

// Each test gets its own working folder with an empty flow directory and the nodes of kNodes,
// prepares charts as files or table rows, and then calls started() for a logged-in main window.
// Charts must be in place before the step that reads them; for the overview shown at login that
// means before started(). Dialog answers, too, are registered ahead of the action that opens the
// dialog.
class FlowPageTest : public test::DbTest {
protected:
    // The registry is a single shared instance, so the stub is added once for the suite and not
    // for each test. It is a bare widget: the tests look only at whether a screen opens, under
    // which title and with which rights.
    static void SetUpTestSuite() {
        forms::FormRegistry::instance().add(
            {QStringLiteral("TfrmTestScreen"), {}, forms::FormStyle::Child, [](QWidget* p) {
                 return new QWidget(p);
             }});
    }
    void SetUp() override {
        DbTest::SetUp();
        // Begins logged out, so that the check of LoggedIn in started() shows the dialog's work
        // and not a value left from the set-up.
        dm->LoggedIn = false;
        oldFolder_ = QDir::currentPath();
        QDir(folder()).mkpath(QStringLiteral("flow"));
        // Chart files are named by relative paths such as flow/main.flc, here and in the message
        // the administration screen gives, so the test's folder has to be the current one. The old
        // directory was saved just before, for TearDown to restore.
        QDir::setCurrent(folder());
        EXPECT_DB(dm->conSys.execScript(QString::fromUtf16(kNodes)));
    }
    void TearDown() override {
        // The current directory belongs to the whole process; it is put back before the base class
        // tears down, so that no later test starts in this one's folder.
        QDir::setCurrent(oldFolder_);
        DbTest::TearDown();
    }
    // A main window after the administrator's login at factory 01.
    std::unique_ptr<TfrmMain> started() {
        // The answer is registered before the window exists, because the login dialog runs while
        // the window is being brought up and needs its answer at that moment. The handler picks
        // the factory row by its code, not by position, so the order of the grid does not matter.
        user->onDialog(QStringLiteral("frmSysLogin"), [](QDialog& d) {
            auto* grid = d.findChild<ui::GridTableView*>();
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                if (grid->displayText(r, 0) == QStringLiteral("01"))
                    grid->setCurrentIndex(grid->model()->index(r, 0));
            d.findChild<QLineEdit*>(QStringLiteral("edtUser"))->setText(QStringLiteral("0001"));
            d.findChild<QLineEdit*>(QStringLiteral("edtPwd"))
                ->setText(QString::fromLatin1(test::kAdminPassword));
            d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        });
        auto m = std::make_unique<TfrmMain>(*dm);
        m->show();
        EXPECT_TRUE(dm->LoggedIn);
        // Drops whatever was said during login, so a test that expects no messages counts only its
        // own steps.
        user->clear();
        return m;
    }
    static void write(const QString& path, const FlowChart& chart) { chart.saveFile(path); }
    // Stores a chart as if an administrator had saved it earlier. BkColor is always written as
    // white (16777215 is 0xFFFFFF), whatever colour the chart itself carries, which lets a test
    // see which of the two the page uses.
    void storeBranchChart(int node, const FlowChart& chart) {
        EXPECT_DB(dm->conSys.exec(
            QStringLiteral(
                "insert into S_Tree_Flow (tree_id, Chart, BkColor) values (:id, :chart, 16777215)"),
            {{QStringLiteral("id"), node}, {QStringLiteral("chart"), chart.save()}}));
    }
    // The flow page itself occupies one sub-window of the MDI area and is not counted: 0 means
    // that no function has been opened.
    int screens(TfrmMain& m) { return int(m.mdi->subWindowList().size()) - 1; }
    // Selects the object and calls the page's handler directly, since the handler works on the
    // selection. The path from a real mouse event is covered once, in
    // DoubleClickOnAFunctionOpensItOnceWithItsRights.
    void doubleClick(TfrmMain& m, const QString& text) {
        selectByText(*m.frmFlow->dxFlowChart, text);
        m.frmFlow->dxFlowChartDblClick();
    }
    // Opens the administration screen the way a user does, through its menu node, and takes it
    // from the active sub-window. Switching to the full menu first leaves MenuMode at "all", which
    // AdminMyMenuPageWorksOnLocalFilesOnly relies on. Returns null, with a failure recorded, if
    // another kind of screen is active.
    TfrmSysBizFlow* openAdmin(TfrmMain& m) {
        m.btnAllMenuClick();
        m.tvMenu->setCurrentItem(itemByText(m.tvMenu, QStringLiteral("业务流程图")));
        m.tvMenuDblClick();
        auto* f = m.mdi->activeSubWindow() ? qobject_cast<TfrmSysBizFlow*>(m.mdi->activeSubWindow()->widget())
                                           : nullptr;
        EXPECT_TRUE(f);
        return f;
    }
    // Making an item current in code does not emit itemClicked, so the signal is sent by hand,
    // after the current item is set, as with a real click.
    void clickIn(ui::DbTreeView* tree, const QString& text) {
        QTreeWidgetItem* item = itemByText(tree, text);
        tree->setCurrentItem(item);
        Q_EMIT tree->itemClicked(item, 0);
    }
    // The editor opened next adds one object with this text and is left with 确定 or 取消.
    void editorAdds(const QString& text, bool accept = true) {
        // The outer lambda runs only when the editor opens, after this function has returned, so
        // it must copy its captures. The inner one may take them by reference because it is used
        // up within updateSelected.
        user->onDialog(QStringLiteral("frmFlowEditor"), [=](QDialog& d) {
            auto& e = static_cast<flow::FlowChartEditor&>(d);
            e.btnAdd->click();
            // The object just added is the selected one, so this names the new object and leaves
            // the existing ones alone.
            e.view->updateSelected([&](flow::FlowObject& o) { o.text = text; });
            (accept ? e.btnOK : e.btnCancel)->click();
        });
    }
    // Returns the raw bytes, so tests can require that what is stored equals the view's
    // saveToData() byte for byte.
    QByteArray storedChart(int node) {
        return dm->conSys
            .scalar(QStringLiteral("select Chart from S_Tree_Flow where tree_id = :id"),
                    {{QStringLiteral("id"), node}})
            .toByteArray();
    }
    int flowRows() { return dm->conSys.scalar(QStringLiteral("select count(*) from S_Tree_Flow")).toInt(); }

    QString oldFolder_;
};

// The title is still without a name right after login; the three ways back to the overview then
// each set their own.
TEST_F(FlowPageTest, OverviewShowsAfterLoginAndTheButtonsBringItBack) {
    write(QStringLiteral("flow/main.flc"), chartOf({QStringLiteral("销售管理"), QStringLiteral("合同登记")}));
    auto m = started();
    app::TfrmFlow& page = *m->frmFlow;
    EXPECT_EQ(page.windowTitle(), QStringLiteral("系统流程图"));
    EXPECT_EQ(page.lblSysTopic->text(), QStringLiteral("流程图：  "));
    EXPECT_EQ(texts(*page.dxFlowChart),
              (QStringList{QStringLiteral("销售管理"), QStringLiteral("合同登记")}));
    EXPECT_TRUE(page.dxFlowChart->readOnly());

    struct Case {
        const char* what;
        std::function<void()> click;
        const char16_t* title;
    } cases[] = {{"所有主界面", [&] { m->btnAllMenuClick(); }, u"【ERP】流程图"},
                 {"我的菜单", [&] { m->btnMyMenuClick(); }, u"【我的ERP】流程图"},
                 {"回到主界面", [&] { page.pp1->trigger(); }, u"【ERP】流程图"}};
    for (const Case& c : cases) {
        // A chart of one object and an expanded tree are set up before each click. Only a real
        // reload of main.flc brings the count back to 2, and only a real reset of the tree
        // collapses it.
        page.dxFlowChart->setChart(chartOf({QStringLiteral("别的")}));
        m->tvMenu->expandAll();
        c.click();
        EXPECT_EQ(page.lblSysTopic->text(), QString::fromUtf16(c.title)) << c.what;
        EXPECT_EQ(texts(*page.dxFlowChart).size(), 2) << c.what;
        EXPECT_FALSE(m->tvMenu->topLevelItem(0)->isExpanded()) << c.what;
    }
    // Without the file the overview is just empty, and nothing is said.
    QFile::remove(QStringLiteral("flow/main.flc"));
    page.pp1Click();
    EXPECT_TRUE(page.dxFlowChart->chart().isEmpty());
    EXPECT_TRUE(user->messages.empty());
}

// The object's text has a blank on each side while the node's has none: the lookup must trim, and
// the screen's title and NodeText come out without the blanks.
TEST_F(FlowPageTest, DoubleClickOnAFunctionOpensItOnceWithItsRights) {
    write(QStringLiteral("flow/main.flc"),
          chartOf({QStringLiteral("销售管理"), QStringLiteral(" 合同登记 ")}));
    auto m = started();
    flow::FlowChartView& chart = *m->frmFlow->dxFlowChart;
    // A real double click on the object, through the view.
    const QPoint pos = chart.viewportPosOf(1);
    QMouseEvent press(QEvent::MouseButtonDblClick, QPointF(pos), chart.viewport()->mapToGlobal(QPointF(pos)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Sent to the viewport, because that is the widget that receives the mouse in a scrolling
    // view.
    QApplication::sendEvent(chart.viewport(), &press);
    ASSERT_EQ(screens(*m), 1);
    QMdiSubWindow* first = m->mdi->activeSubWindow();
    EXPECT_EQ(first->widget()->windowTitle(), QStringLiteral("合同登记"));
    // Opening also hands the node and its rights to the context. The flags match the row for 2901
    // in kNodes: fadd 1, fedit 0, faudit 1.
    EXPECT_EQ(m->ctx.NodeID, QStringLiteral("2901"));
    EXPECT_EQ(m->ctx.NodeText, QStringLiteral("合同登记"));
    EXPECT_TRUE(m->ctx.CanAdd);
    EXPECT_FALSE(m->ctx.CanEdit);
    EXPECT_TRUE(m->ctx.CanAudit);

    // Sub-windows are listed in order of creation, so the front one is the flow page. Activating
    // it first means that the second double click has to bring the open screen forward again, not
    // merely leave it in front.
    m->mdi->setActiveSubWindow(m->mdi->subWindowList().front());
    doubleClick(*m, QStringLiteral(" 合同登记 "));
    EXPECT_EQ(screens(*m), 1);
    EXPECT_EQ(m->mdi->activeSubWindow(), first);
    EXPECT_TRUE(user->messages.empty());
}

// Of all the dead ends only the missing query right is told to the user; the others stay silent.
// In each case the chart shown must remain as it was.
TEST_F(FlowPageTest, ObjectsThatNameNoReachableFunctionDoNothing) {
    auto m = started();
    flow::FlowChartView& chart = *m->frmFlow->dxFlowChart;
    struct Case {
        const char16_t* text;
        const char16_t* message;          // nullptr: nothing is said
    } cases[] = {{u"隐藏功能", nullptr},  // hidden at the login level
                 {u"无行功能", nullptr},  // no rights row of the role
                 {u"没有此节点", nullptr},
                 {u"   ", nullptr},
                 {u"无权功能", u"您没有此功能权限!"}};
    for (const Case& c : cases) {
        user->clear();
        chart.setChart(chartOf({QString::fromUtf16(c.text)}));
        doubleClick(*m, QString::fromUtf16(c.text));
        EXPECT_EQ(screens(*m), 0) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(user->texts(), c.message ? QStringList{QString::fromUtf16(c.message)} : QStringList())
            << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(texts(chart), QStringList{QString::fromUtf16(c.text)});
    }
    // With nothing selected the handler has no text to look up, and must return without opening
    // anything.
    chart.clearSelection();
    m->frmFlow->dxFlowChartDblClick();
    EXPECT_EQ(screens(*m), 0);

    // Once shown at the login level the same node opens.
    EXPECT_DB(dm->conSys.exec(QStringLiteral("update S_Tree set showt = '1' where NodeID = 2902")));
    // The main window is neither restarted nor its menu reloaded after the update, so the node's
    // visibility has to be read at the double click.
    chart.setChart(chartOf({QStringLiteral("隐藏功能")}));
    doubleClick(*m, QStringLiteral("隐藏功能"));
    EXPECT_EQ(screens(*m), 1);
}

// Follows one object text through its outcomes: a branch with a stored chart, a function inside
// that chart, a branch without a chart, and a chart that cannot be read.
TEST_F(FlowPageTest, ObjectsNamingABranchShowItsStoredChart) {
    storeBranchChart(2000,
                     chartOf({QStringLiteral("合同登记"), QStringLiteral("价格")}, QColor(0xE2, 0xEF, 0xDA)));
    auto m = started();
    app::TfrmFlow& page = *m->frmFlow;
    page.dxFlowChart->setChart(chartOf({QStringLiteral("销售管理"), QStringLiteral("生产调度")}));
    doubleClick(*m, QStringLiteral("销售管理"));
    EXPECT_EQ(page.lblSysTopic->text(), QStringLiteral("【销售管理】流程图"));
    EXPECT_EQ(texts(*page.dxFlowChart), (QStringList{QStringLiteral("合同登记"), QStringLiteral("价格")}));
    // The row's BkColor is white, so this colour can only have come from the stored chart itself.
    EXPECT_EQ(page.dxFlowChart->color(), QColor(0xE2, 0xEF, 0xDA));
    // From the branch chart on into one of its functions.
    doubleClick(*m, QStringLiteral("合同登记"));
    EXPECT_EQ(screens(*m), 1);

    page.dxFlowChart->setChart(chartOf({QStringLiteral("生产调度")}));
    doubleClick(*m, QStringLiteral("生产调度"));  // no chart stored for it
    // The title changes even though no chart is stored, so the user sees which branch the empty
    // page belongs to.
    EXPECT_EQ(page.lblSysTopic->text(), QStringLiteral("【生产调度】流程图"));
    EXPECT_TRUE(page.dxFlowChart->chart().isEmpty());

    // A damaged blob is reported and leaves an empty chart.
    EXPECT_DB(dm->conSys.exec(QStringLiteral("update S_Tree_Flow set Chart = :c where tree_id = 2000"),
                              {{QStringLiteral("c"), QByteArray("{broken")}}));
    // The page now shows the empty chart of 生产调度, so an object naming the branch has to be put
    // back before it can be double-clicked.
    page.dxFlowChart->setChart(chartOf({QStringLiteral("销售管理")}));
    doubleClick(*m, QStringLiteral("销售管理"));
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("流程图数据格式不正确")});
    EXPECT_TRUE(page.dxFlowChart->chart().isEmpty());
}

// The same branch has both a stored chart and a local file with different contents, so the text
// shown tells which source was read: the table in "all" mode, the file named after the branch in
// "my" mode.
TEST_F(FlowPageTest, ClickOnATopLevelBranchShowsTheStoredOrTheLocalChart) {
    storeBranchChart(2000, chartOf({QStringLiteral("共享图")}));
    write(QStringLiteral("flow/销售管理.flc"), chartOf({QStringLiteral("本地图")}));
    auto m = started();
    app::TfrmFlow& page = *m->frmFlow;
    struct Case {
        bool all;
        const char16_t* shown;
    } cases[] = {{true, u"共享图"}, {false, u"本地图"}};
    for (const Case& c : cases) {
        c.all ? m->btnAllMenuClick() : m->btnMyMenuClick();
        QTreeWidgetItem* branch = itemByText(m->tvMenu, QStringLiteral("销售管理"));
        m->tvMenu->setCurrentItem(branch);
        Q_EMIT m->tvMenu->itemClicked(branch, 0);
        EXPECT_EQ(page.lblSysTopic->text(), QStringLiteral("【销售管理】流程图"));
        EXPECT_EQ(texts(*page.dxFlowChart), QStringList{QString::fromUtf16(c.shown)});
        // A function node leaves the chart and its title alone.
        branch->setExpanded(true);
        QTreeWidgetItem* leaf = itemByText(m->tvMenu, QStringLiteral("合同登记"));
        m->tvMenu->setCurrentItem(leaf);
        Q_EMIT m->tvMenu->itemClicked(leaf, 0);
        EXPECT_EQ(texts(*page.dxFlowChart), QStringList{QString::fromUtf16(c.shown)});
        EXPECT_EQ(page.lblSysTopic->text(), QStringLiteral("【销售管理】流程图"));
    }
    // In "my" mode a branch without a local file shows an empty chart.
    QTreeWidgetItem* other = itemByText(m->tvMenu, QStringLiteral("系统管理"));
    m->tvMenu->setCurrentItem(other);
    m->tvMenuClick();
    EXPECT_TRUE(page.dxFlowChart->chart().isEmpty());
    EXPECT_TRUE(user->messages.empty());
}

TEST_F(FlowPageTest, TileChartShowsAndF10StoresItsEdits) {
    // Set before started(), so the main window comes up with the tile menu; the next test shows
    // that F10 has no effect with the tree menu.
    dm->MenuStyle = QStringLiteral("表格");
    EXPECT_DB(
        dm->conSys.exec(QStringLiteral("update SYS_Class set Chart = :c, BkColor = :k where ClassID = 3"),
                        {{QStringLiteral("c"), chartOf({QStringLiteral("调度")}).save()},
                         {QStringLiteral("k"), 0x99CCFF}}));  // 0x00BBGGRR
    auto m = started();
    app::TfrmFlow& page = *m->frmFlow;
    auto f10 = [&] {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
        QApplication::sendEvent(page.dxFlowChart, &e);
    };
    ASSERT_TRUE(m->qryClass.locate({QStringLiteral("ClassID")}, {3}));
    m->ShowClassChart();
    EXPECT_EQ(texts(*page.dxFlowChart), QStringList{QStringLiteral("调度")});
    // 0x99CCFF holds blue 99, green CC and red FF, which gives QColor(0xFF, 0xCC, 0x99). The chart
    // was saved with a white background, so for tiles the colour comes from BkColor, unlike the
    // branch charts.
    EXPECT_EQ(page.dxFlowChart->color(), QColor(0xFF, 0xCC, 0x99));

    // The cancelled edit comes first. Both key presses must open the editor, yet the stored chart
    // ends with 2 objects, the original and 派车; had the cancelled one been kept there would be 3.
    editorAdds(QStringLiteral("不保存"), false);
    f10();
    editorAdds(QStringLiteral("派车"));
    f10();
    EXPECT_EQ(user->dialogsShown.count(QStringLiteral("frmFlowEditor")), 2);
    const db::Row row =
        dm->conSys.select(QStringLiteral("select Chart, BkColor from SYS_Class where ClassID = 3"))
            .rows.at(0);
    EXPECT_EQ(FlowChart::load(row[0].toByteArray()).objects.size(), 2u);
    EXPECT_EQ(row[0].toByteArray(), page.dxFlowChart->saveToData());
    EXPECT_EQ(row[1].toInt(), 0x99CCFF);
    // Storing must leave the tile query read-only again.
    EXPECT_TRUE(m->qryClass.readOnly());

    // Another tile shows its own chart; a fresh start shows the stored one.
    ASSERT_TRUE(m->qryClass.locate({QStringLiteral("ClassID")}, {1}));
    m->ShowClassChart();
    EXPECT_TRUE(page.dxFlowChart->chart().isEmpty());
    // The first main window is destroyed before the next login, so the chart read afterwards can
    // come only from the database.
    m.reset();
    auto again = started();
    ASSERT_TRUE(again->qryClass.locate({QStringLiteral("ClassID")}, {3}));
    again->ShowClassChart();
    EXPECT_EQ(texts(*again->frmFlow->dxFlowChart),
              (QStringList{QStringLiteral("调度"), QStringLiteral("派车")}));
}

TEST_F(FlowPageTest, F10DoesNothingWithTheTreeMenu) {
    auto m = started();
    QKeyEvent e(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
    QApplication::sendEvent(m->frmFlow->dxFlowChart, &e);
    EXPECT_FALSE(user->dialogsShown.contains(QStringLiteral("frmFlowEditor")));
}

// Takes a branch chart through its whole life: no row at first, a row created by the first
// accepted edit, the same row updated by the second, then the chart read back by a new main
// window.
TEST_F(FlowPageTest, AdminStoresABranchChartCreatingItsRowAndItComesBackAfterARestart) {
    write(QStringLiteral("flow/main.flc"), chartOf({QStringLiteral("总览")}));
    auto m = started();
    TfrmSysBizFlow* f = openAdmin(*m);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("业务流程图"));
    // Puts the main window in "my" mode on purpose, so that the query of the administration
    // screen, which lists all nodes, can be seen not to change the mode.
    m->btnMyMenuClick();
    EXPECT_EQ(m->MenuMode, QStringLiteral("my"));
    f->spdQuery->click();
    EXPECT_EQ(texts(*f->dxFlowChart), QStringList{QStringLiteral("总览")});
    EXPECT_EQ(m->MenuMode, QStringLiteral("my"));  // the rows are all, the remembered mode stays
    EXPECT_TRUE(itemByText(f->tvLeft, QStringLiteral("无权功能")));
    EXPECT_TRUE(itemByText(m->tvMenu, QStringLiteral("无权功能")));

    clickIn(f->tvLeft, QStringLiteral("系统管理"));
    itemByText(f->tvLeft, QStringLiteral("销售管理"))->setExpanded(true);
    clickIn(f->tvLeft, QStringLiteral("合同登记"));
    // Only branches own charts: a function node disables the view, and going back to the branch
    // enables it again.
    EXPECT_FALSE(f->dxFlowChart->isEnabled());
    clickIn(f->tvLeft, QStringLiteral("销售管理"));
    EXPECT_TRUE(f->dxFlowChart->isEnabled());
    EXPECT_TRUE(f->dxFlowChart->chart().isEmpty());

    // Cancelling must not leave an empty row behind, so the count is checked before the first
    // accepted edit.
    editorAdds(QStringLiteral("取消的"), false);
    Q_EMIT f->dxFlowChart->doubleClicked();
    EXPECT_EQ(flowRows(), 0);
    editorAdds(QStringLiteral("合同登记"));
    Q_EMIT f->dxFlowChart->doubleClicked();
    // Asserted, not just expected, because the next lines read the first row of the result.
    ASSERT_EQ(flowRows(), 1);
    const db::Row row =
        dm->conSys.select(QStringLiteral("select tree_id, flowName, BkColor from S_Tree_Flow")).rows.at(0);
    EXPECT_EQ(row[0].toInt(), 2000);
    EXPECT_EQ(row[1].toString(), QStringLiteral("销售管理"));
    EXPECT_EQ(row[2].toInt(), 0xFFFFFF);
    // The second accepted edit must find the row made by the first. The count stays 1 while the
    // chart grows to 2 objects.
    editorAdds(QStringLiteral("价格"));
    Q_EMIT f->dxFlowChart->doubleClicked();
    EXPECT_EQ(flowRows(), 1);
    const QByteArray stored = storedChart(2000);
    EXPECT_EQ(stored, f->dxFlowChart->saveToData());
    EXPECT_EQ(FlowChart::load(stored).objects.size(), 2u);

    // The overview loaded by the query is not the branch's: an edit of it stores nothing.
    f->spdQuery->click();
    editorAdds(QStringLiteral("总览的"));
    Q_EMIT f->dxFlowChart->doubleClicked();
    EXPECT_EQ(storedChart(2000), stored);
    EXPECT_TRUE(user->messages.empty()) << user->texts().join(QLatin1Char('|')).toStdString();

    m.reset();
    auto again = started();
    again->btnAllMenuClick();
    QTreeWidgetItem* branch = itemByText(again->tvMenu, QStringLiteral("销售管理"));
    again->tvMenu->setCurrentItem(branch);
    again->tvMenuClick();
    EXPECT_EQ(again->frmFlow->dxFlowChart->saveToData(), stored);
    // The stored object's text is also the name of node 2901, so the chart that came back works
    // for opening functions too.
    doubleClick(*again, QStringLiteral("合同登记"));
    EXPECT_EQ(screens(*again), 1);
}

TEST_F(FlowPageTest, AdminMyMenuPageWorksOnLocalFilesOnly) {
    // The personal overview is named after the login user, 0001, whom started() logs in.
    write(QStringLiteral("flow/0001.flc"), chartOf({QStringLiteral("我的图")}));
    write(QStringLiteral("flow/销售管理.flc"), chartOf({QStringLiteral("销售本地")}));
    auto m = started();
    TfrmSysBizFlow* f = openAdmin(*m);
    ASSERT_TRUE(f);
    f->spdQuery->click();
    // Makes the zero below mean something: the tree had rows before the page was changed.
    ASSERT_GT(f->tvLeft->topLevelItemCount(), 0);
    f->pgcLeft->setCurrentWidget(f->TabSheet1);
    EXPECT_EQ(f->tvLeft->topLevelItemCount(), 0);  // showing a page detaches the trees
    EXPECT_EQ(f->tvLeft1->topLevelItemCount(), 0);
    f->spdQuery->click();
    EXPECT_EQ(texts(*f->dxFlowChart), QStringList{QStringLiteral("我的图")});
    EXPECT_EQ(m->MenuMode, QStringLiteral("all"));  // as the opening left it
    EXPECT_FALSE(itemByText(f->tvLeft1, QStringLiteral("销售管理")) == nullptr);
    clickIn(f->tvLeft1, QStringLiteral("销售管理"));
    EXPECT_EQ(texts(*f->dxFlowChart), QStringList{QStringLiteral("销售本地")});
    // Visits a branch without a file in between, so the return to 销售管理 has to load its chart
    // afresh and the edit that follows belongs to that branch.
    clickIn(f->tvLeft1, QStringLiteral("生产调度"));
    EXPECT_TRUE(f->dxFlowChart->chart().isEmpty());
    clickIn(f->tvLeft1, QStringLiteral("销售管理"));
    editorAdds(QStringLiteral("改过"));
    Q_EMIT f->dxFlowChart->doubleClicked();
    EXPECT_EQ(texts(*f->dxFlowChart).size(), 2);
    // The edit shows in the view, one local object plus the added one, but nothing may reach the
    // shared table from this page.
    EXPECT_EQ(flowRows(), 0);
    EXPECT_TRUE(user->messages.empty());
}

// The two buttons treat a missing overview differently: the query passes over it in silence, the
// refresh names the file.
TEST_F(FlowPageTest, AdminRefreshReportsAMissingOverview) {
    auto m = started();
    TfrmSysBizFlow* f = openAdmin(*m);
    ASSERT_TRUE(f);
    f->spdQuery->click();  // a missing file is skipped here
    EXPECT_TRUE(user->messages.empty());
    ASSERT_TRUE(f->spdRefresh->isEnabled());
    f->spdRefresh->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("流程图文件不存在：flow/main.flc")});
    write(QStringLiteral("flow/main.flc"), chartOf({QStringLiteral("总览")}));
    // Emptied first, so the text checked next can come only from the refresh.
    f->dxFlowChart->clear();
    f->spdRefresh->click();
    EXPECT_EQ(texts(*f->dxFlowChart), QStringList{QStringLiteral("总览")});
}

TEST_F(FlowPageTest, SeedOverviewShowsEveryWingAndEachOpensItsBranch) {
    // The seed lies beside the test program, so its path is built from there; the current
    // directory is the test's own folder.
    const QString seed = QCoreApplication::applicationDirPath() + QStringLiteral("/flow/main.flc");
    const FlowChart chart = FlowChart::loadFile(seed);
    QStringList wings;
    for (const db::Row& r :
         dm->conSys.select(QStringLiteral("select Text from S_Tree where ParentID = 0 order by OrderID"))
             .rows)
        wings << r[0].toString();
    ASSERT_EQ(wings.size(), 9);
    QStringList shown;
    for (const flow::FlowObject& o : chart.objects) shown << o.text;
    // Both lists are sorted because the order in which the chart holds its objects need not follow
    // the menu's OrderID.
    shown.sort();
    wings.sort();
    EXPECT_EQ(shown, wings);
    EXPECT_FALSE(chart.connections.empty());

    QFile::copy(seed, QStringLiteral("flow/main.flc"));
    auto m = started();
    app::TfrmFlow& page = *m->frmFlow;
    // Loading the file and saving it again must give the same bytes, so showing the seed changes
    // nothing in it.
    EXPECT_EQ(page.dxFlowChart->saveToData(), chart.save());
    for (const QString& wing : wings) {
        // Each double click replaces the overview by the wing's own chart, where the next wing
        // could not be found, so the overview is brought back first.
        page.pp1Click();
        doubleClick(*m, wing);
        EXPECT_EQ(page.lblSysTopic->text(), QStringLiteral("【") + wing + QStringLiteral("】流程图"));
    }
    EXPECT_TRUE(user->messages.empty());
}

}  // namespace
