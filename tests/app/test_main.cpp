// The main window driven as a user would: first show (version check, login, status, menu), the
// menu modes by role and level, opening screens by their node, the tile menu and closing.
#include "app/UFlow.h"
#include "app/UMain.h"
#include "framework/forms/Ubase.h"
#include "framework/forms/formregistry.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"
#include "framework/ui/treeview.h"
#include "tests/support/testdb.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStackedWidget>

using namespace torva;
using app::TfrmMain;

namespace {

// A screen whose save refuses, as a screen's own checks do.
class RefusingScreen : public forms::TfrmBase {
public:
    using TfrmBase::TfrmBase;
    // Only warns and never posts, so an edited qryMain is still in its editing state afterwards.
    // The closing test relies on that to see the program stay open.
    void spdSaveClick() override { ui::warning(QStringLiteral("不能保存")); }
};

// A dialog for a node that opens outside the MDI area. Its object name is the key under which a
// test scripts it with user->onDialog, so the two strings must stay equal. It sets no title of its
// own, so the title a test sees comes from the opening code.
class TestDialog : public QDialog {
public:
    explicit TestDialog(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("frmTestDialog")); }
};

// The fixture prepares menu nodes, their screen classes and a second factory, and leaves the
// session logged out. A test scripts the login dialog first, then constructs and shows TfrmMain,
// because showing is what runs the version check, the login and the menu load.
class MainTest : public test::DbTest {
protected:
    // Runs once for the suite, since the registry is one shared instance that outlives each test.
    // The names registered here must match the FrmName values inserted by SetUp; TfrmNoSuchClass
    // is deliberately left out so that a node can name an unregistered class. Child screens open
    // inside the MDI area, while the Normal one runs as a modal dialog.
    static void SetUpTestSuite() {
        forms::FormRegistry::instance().add(
            {QStringLiteral("TfrmTestScreen"), {}, forms::FormStyle::Child, [](QWidget* p) {
                 // No title is set, so the caption 测试屏幕 checked later can only have come from the
                 // node's text.
                 return new QWidget(p);
             }});
        forms::FormRegistry::instance().add(
            {QStringLiteral("TfrmTestOther"), {}, forms::FormStyle::Child, [](QWidget* p) {
                 // Carries the same title as the nodes of TfrmTestScreen, so a lookup of open
                 // screens by caption alone would confuse the two classes.
                 auto* w = new QWidget(p);
                 w->setWindowTitle(QStringLiteral("测试屏幕"));
                 return w;
             }});
        forms::FormRegistry::instance().add(
            {QStringLiteral("TfrmTestRefusing"), {}, forms::FormStyle::Child, [](QWidget* p) -> QWidget* {
                 return forms::TfrmBase::create<RefusingScreen>(p);
             }});
        forms::FormRegistry::instance().add(
            {QStringLiteral("TfrmTestDialog"), {}, forms::FormStyle::Normal, [](QWidget* p) {
                 return new TestDialog(p);
             }});
    }
    void SetUp() override {
        DbTest::SetUp();
        // Logged out, so that the first show has to go through the login dialog instead of finding
        // a session already in place.
        dm->LoggedIn = false;
        // Nodes 1901, 1903 and 1906 share one text: 1903 names the class of 1901 in other case and
        // with a trailing space, and 1906 names a different class. Node 1905 is invisible and 1904
        // names no registered class. The last insert gives role 1 rights on these nodes with fadd
        // and fprint 1 but fedit and faudit 0, which are the values the context test expects back.
        // A new node outside 1901 to 1999 would get no rights from it.
        EXPECT_DB(dm->conSys.execScript(QStringLiteral(
            "insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, SubSysID, Visible, showt, shows, "
            "showc) "
            "values (1901, '测试屏幕', 1000, 1, 'TfrmTestScreen', 1, '1', '1', '1', '1');"
            "insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, SubSysID, Visible, showt, shows, "
            "showc) "
            "values (1902, '测试对话框', 1000, 2, 'TfrmTestDialog', 1, '1', '1', '1', '0');"
            "insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, SubSysID, Visible, showt, shows, "
            "showc) "
            "values (1903, '测试屏幕', 1000, 3, 'tfrmtestscreen ', 1, '1', '1', '1', '1');"
            "insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, SubSysID, Visible, showt, shows, "
            "showc) "
            "values (1904, '没有类', 1000, 4, 'TfrmNoSuchClass', 1, '1', '1', '1', '1');"
            "insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, SubSysID, Visible, showt, shows, "
            "showc) "
            "values (1905, '隐藏', 1000, 5, 'TfrmTestScreen', 1, '0', '1', '1', '1');"
            "insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, SubSysID, Visible, showt, shows, "
            "showc) "
            "values (1906, '测试屏幕', 1000, 6, 'TfrmTestOther', 1, '1', '1', '1', '1');"
            "insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, SubSysID, Visible, showt, shows, "
            "showc) "
            "values (1907, '拒存屏幕', 1000, 7, 'TfrmTestRefusing', 1, '1', '1', '1', '1');"
            "insert into SYS_RolePermissions (RoleID, treeID, fquery, fadd, fedit, fdelete, ftoexcel, "
            "fprint, faudit) "
            "select 1, NodeID, 1, 1, 0, 1, 0, 1, 0 from S_Tree where NodeID between 1901 and 1999;")));
        // Factory 03 has factprop 3, so logging in again with it visibly changes both FactID and
        // FactProp.
        EXPECT_DB(
            dm->dbcon.exec(QStringLiteral("insert into pub_factory (compid, factid, factname, factprop) "
                                          "values ('01', '03', '一分厂', 3)")));
    }
    // The login dialog answered with the administrator's password for a factory.
    void scriptLogin(const QString& factory = QStringLiteral("01"),
                     const QString& userId = QStringLiteral("0001")) {
        // The handler runs later, when the login dialog appears, so it captures the factory and
        // user by value; references to the parameters would dangle by then. Call this before the
        // step that opens the dialog.
        user->onDialog(QStringLiteral("frmSysLogin"), [=](QDialog& d) {
            auto* grid = d.findChild<ui::GridTableView*>();
            // Picks the factory by the text of column 0. If no row matches, the grid keeps the row
            // it had and the login goes on with that one.
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                if (grid->displayText(r, 0) == factory)
                    grid->setCurrentIndex(grid->model()->index(r, 0));
            d.findChild<QLineEdit*>(QStringLiteral("edtUser"))->setText(userId);
            d.findChild<QLineEdit*>(QStringLiteral("edtPwd"))
                ->setText(QString::fromLatin1(test::kAdminPassword));
            d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        });
    }
    QStringList treeTexts(TfrmMain& m) {
        QStringList out;
        // The iterator visits nodes at every depth, collapsed branches included, so the list does
        // not depend on what is expanded.
        QTreeWidgetItemIterator it(m.tvMenu);
        for (; *it; ++it) out << (*it)->text(0);
        return out;
    }
    // Selects a node and calls the double-click handler directly, so no mouse event or visible
    // item is needed. The occurrence counts from 0 among nodes of equal text.
    void openByText(TfrmMain& m, const QString& text, int occurrence = 0) {
        QTreeWidgetItemIterator it(m.tvMenu);
        for (; *it; ++it) {
            // The counter drops only on a matching text, because && stops before it otherwise.
            // With 测试屏幕 and occurrence 2, the first two matches take it to 1 and 0, and the third
            // is opened.
            if ((*it)->text(0) == text && occurrence-- == 0) {
                m.tvMenu->setCurrentItem(*it);
                m.tvMenuDblClick();
                return;
            }
        }
        // A non-fatal failure: the calling test runs on, with nothing opened.
        ADD_FAILURE() << "no node " << text.toStdString();
    }
    int screens(TfrmMain& m) { return int(m.mdi->subWindowList().size()) - 1; }  // less the flow-chart page
    // SYS_Version is keyed by this file name, so the version test writes its row under the name
    // the running test program really has.
    static QString exeName() { return QFileInfo(QCoreApplication::applicationFilePath()).fileName(); }
};

TEST_F(MainTest, FirstShowLogsInAndLoadsTheMyMenu) {
    scriptLogin();
    TfrmMain m(*dm);
    m.show();
    EXPECT_FALSE(m.terminated());
    // SYS_Version is not filled in here, and the first show must then pass without a question; the
    // texts are printed if one appears.
    EXPECT_TRUE(user->messages.empty()) << user->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(m.useinfo->text(), QStringLiteral("系统管理员"));
    EXPECT_EQ(m.stsAccountRegion->text(), QStringLiteral("集团总部版本"));
    EXPECT_EQ(m.server->text(), dm->LinkIP + QStringLiteral("\\") + dm->LinkBizDB);
    EXPECT_EQ(m.windowTitle(), QStringLiteral("dazAVOvire-集团总部版本"));
    EXPECT_EQ(m.MenuMode, QStringLiteral("my"));
    EXPECT_EQ(m.pages->currentWidget(), m.tsTree);
    const QStringList nodes = treeTexts(m);
    EXPECT_TRUE(nodes.contains(QStringLiteral("系统管理")));
    EXPECT_TRUE(nodes.contains(QStringLiteral("测试对话框")));
    EXPECT_FALSE(nodes.contains(QStringLiteral("隐藏")));
    // The tree starts collapsed, although its child nodes are already loaded, as the names checked
    // above show.
    EXPECT_FALSE(m.tvMenu->topLevelItem(0)->isExpanded());
    EXPECT_EQ(m.tvMenu->topLevelItem(0)->text(0), QStringLiteral("系统管理"));
}

// With the embedded files in the default folder beside the program, the server pane names that
// folder as its data source.
TEST_F(MainTest, TheServerPaneNamesTheDefaultDataFolderOnTheEmbeddedFiles) {
    if (test::onPostgres())
        GTEST_SKIP() << "the embedded files only";
    const QString data = QDir(folder()).filePath(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(data));
    dm->conSys.close();  // the files whole, as they were written
    dm->dbcon.close();
    for (const QString& db : {settings.sysDb, settings.bizDb})
        ASSERT_TRUE(QFile::copy(QDir(settings.server).filePath(db + QStringLiteral(".db")),
                                QDir(data).filePath(db + QStringLiteral(".db"))));
    // Settings without a server make the new Tdm read an empty LinkIP, which is the condition for
    // the default folder. The databases were copied there beforehand, so the opens below find
    // them.
    db::ConnectionSettings defaulted = settings;
    defaulted.server.clear();
    writeSysIni(defaulted);
    // Replaces the fixture's data module, so the main window must be built after this line and
    // take the new one.
    dm = std::make_unique<core::Tdm>(nullptr, QDir(folder()).filePath(QStringLiteral("sys.ini")));
    dm->ReadSettings();
    ASSERT_TRUE(dm->LinkIP.isEmpty());
    EXPECT_DB(dm->conSys.open(dm->linkSettings()));
    EXPECT_DB(dm->dbcon.open(dm->linkSettings()));
    scriptLogin();
    TfrmMain m(*dm);
    m.show();
    ASSERT_FALSE(m.terminated());
    // Joining an empty LinkIP, a backslash and the database name would give a text starting with a
    // backslash; this rules that out before the full text is compared.
    EXPECT_FALSE(m.server->text().startsWith(QLatin1Char('\\'))) << m.server->text().toStdString();
    EXPECT_EQ(m.server->text(), data + QLatin1Char('\\') + dm->LinkBizDB);
}

TEST_F(MainTest, VersionCheck) {
    struct Case {
        const char* stored;  // nullptr: no row
        ui::MsgButton answer;
        bool asked;
        bool ends;
    } cases[] = {{nullptr, ui::mbOK, false, false},
                 {TORVA_VERSION_TEXT, ui::mbOK, false, false},
                 {"0.9.0.0", ui::mbCancel, true, false},
                 {"0.9.0.0", ui::mbOK, true, true}};
    for (const Case& c : cases) {
        user->clear();
        // Clears the row left by the previous case, so the nullptr case really has none and the
        // others have exactly the one inserted below.
        dm->conSys.exec(QStringLiteral("delete from SYS_Version where exename = :e"),
                        {{QStringLiteral("e"), exeName()}});
        if (c.stored)
            dm->conSys.exec(
                QStringLiteral("insert into SYS_Version (exename, fileversion) values (:e, :v)"),
                {{QStringLiteral("e"), exeName()}, {QStringLiteral("v"), QString::fromLatin1(c.stored)}});
        user->answer(c.answer);
        // The ending case must not reach the login, so no handler is set up for it.
        if (!c.ends)
            scriptLogin();
        TfrmMain m(*dm);
        m.show();
        EXPECT_EQ(m.terminated(), c.ends) << c.stored;
        // The emptiness test comes first because messages[0] does not exist when nothing was
        // asked.
        const bool asked =
            !user->messages.empty() && user->messages[0].text == QStringLiteral("有一个新版本需要更新");
        EXPECT_EQ(asked, c.asked) << c.stored;
        if (asked) {
            EXPECT_EQ(user->messages[0].caption, QStringLiteral("Torva"));
        }
        EXPECT_EQ(user->dialogsShown.contains(QStringLiteral("frmSysLogin")), !c.ends) << c.stored;
        // Otherwise a login recorded in this case would still be found by the next one, and the
        // ending case would fail.
        user->dialogsShown.clear();
        m.close();
    }
}

TEST_F(MainTest, CancelledFirstLoginEndsTheProgram) {
    user->onDialog(QStringLiteral("frmSysLogin"),
                   [](QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("btnCancel"))->click(); });
    TfrmMain m(*dm);
    m.show();
    EXPECT_TRUE(m.terminated());
    // The menu query stays empty, so a cancelled login stops the start before the menu is loaded.
    EXPECT_TRUE(m.qryMenu.isEmpty());
}

TEST_F(MainTest, RoleWithoutRightsSeesNothingInMyModeAndIsRefusedInAllMode) {
    // Role 7 gets no permission rows from SetUp, which grants role 1 only. The user shares the
    // administrator's password because scriptLogin types that one for whichever user it is given.
    dm->conSys.exec(
        QStringLiteral(
            "insert into SYS_users (userid, Username, roleid, Password) values ('0009', '王五', '7', :p)"),
        {{QStringLiteral("p"), QString::fromLatin1(test::kAdminPassword)}});
    scriptLogin(QStringLiteral("01"), QStringLiteral("0009"));
    TfrmMain m(*dm);
    m.show();
    EXPECT_EQ(m.tvMenu->topLevelItemCount(), 0);
    m.btnAllMenuClick();
    EXPECT_EQ(m.MenuMode, QStringLiteral("all"));
    EXPECT_EQ(m.frmFlow->lblTitle->text(), QStringLiteral("【ERP】流程图"));
    EXPECT_TRUE(treeTexts(m).contains(QStringLiteral("测试屏幕")));
    // Drops earlier messages, so that the comparison below sees only what opening the node
    // produced.
    user->clear();
    openByText(m, QStringLiteral("测试屏幕"));
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("您没有此功能权限!")});
    EXPECT_EQ(screens(m), 0);
    m.btnMyMenuClick();
    EXPECT_EQ(m.frmFlow->lblTitle->text(), QStringLiteral("【我的ERP】流程图"));
    EXPECT_EQ(m.tvMenu->topLevelItemCount(), 0);
}

TEST_F(MainTest, OpeningANodeHandsOverItsContextAndReusesAnOpenScreen) {
    scriptLogin();
    TfrmMain m(*dm);
    m.show();
    openByText(m, QStringLiteral("测试屏幕"));
    ASSERT_EQ(screens(m), 1);
    // The context holds the node's own columns and the role's rights: fadd 1 and fedit 0 on node
    // 1901 become CanAdd true and CanEdit false.
    EXPECT_EQ(m.ctx.NodeID, QStringLiteral("1901"));
    EXPECT_EQ(m.ctx.NodeText, QStringLiteral("测试屏幕"));
    EXPECT_EQ(m.ctx.SubSysID, 1);
    EXPECT_TRUE(m.ctx.CanAdd);
    EXPECT_FALSE(m.ctx.CanEdit);
    EXPECT_TRUE(m.ctx.CanPrint);
    EXPECT_FALSE(m.ctx.CanAudit);
    QMdiSubWindow* first = m.mdi->activeSubWindow();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->widget()->windowTitle(), QStringLiteral("测试屏幕"));

    m.mdi->setActiveSubWindow(m.mdi->subWindowList().front());  // the flow-chart page to the front
    openByText(m, QStringLiteral("测试屏幕"), 1);               // another node with the same text
    EXPECT_EQ(screens(m), 1);
    // Node 1903 brings back the window of 1901, so the class name is matched regardless of case
    // and trailing space.
    EXPECT_EQ(m.mdi->activeSubWindow(), first);

    // A node of the same text naming another class gets a screen of its own, though its caption
    // is the same; opening each node again brings its own screen to the front.
    openByText(m, QStringLiteral("测试屏幕"), 2);
    EXPECT_EQ(screens(m), 2);
    QMdiSubWindow* other = m.mdi->activeSubWindow();
    EXPECT_NE(other, first);
    openByText(m, QStringLiteral("测试屏幕"));
    EXPECT_EQ(m.mdi->activeSubWindow(), first);
    openByText(m, QStringLiteral("测试屏幕"), 2);
    EXPECT_EQ(m.mdi->activeSubWindow(), other);
    EXPECT_EQ(screens(m), 2);
    other->close();
    // A closed screen is freed by a deferred delete, and no event loop runs here to deliver it.
    // Without this call the closed window could still be counted below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    openByText(m, QStringLiteral("没有类"));    // no registered class: nothing happens
    openByText(m, QStringLiteral("系统管理"));  // a branch: nothing happens
    EXPECT_EQ(screens(m), 1);
    EXPECT_TRUE(user->messages.empty());

    first->close();  // screens free themselves when closed
    // Once this has run, first points to a freed window and must not be used; the next opening has
    // to build a new screen.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    openByText(m, QStringLiteral("测试屏幕"));
    EXPECT_EQ(screens(m), 1);
}

TEST_F(MainTest, NormalWindowOpensModally) {
    scriptLogin();
    bool ran = false;
    // Captures ran by reference, which works because the modal dialog finishes before openByText
    // returns, while ran is still in scope.
    user->onDialog(QStringLiteral("frmTestDialog"), [&](QDialog& d) {
        ran = true;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("测试对话框"));
        d.accept();
    });
    TfrmMain m(*dm);
    m.show();
    openByText(m, QStringLiteral("测试对话框"));
    EXPECT_TRUE(ran);
    EXPECT_EQ(screens(m), 0);
}

TEST_F(MainTest, TileMenuShowsVisibleClassesInOrder) {
    // The style and the hidden class must be in place before show, which picks the page and loads
    // the classes.
    dm->MenuStyle = QStringLiteral("表格");
    dm->conSys.exec(QStringLiteral("update SYS_Class set visible = 0 where ClassID = 2"));
    scriptLogin();
    TfrmMain m(*dm);
    m.show();
    EXPECT_EQ(m.pages->currentWidget(), m.tsGrid);
    ASSERT_EQ(m.qryClass.recordCount(), 8);
    EXPECT_EQ(m.gdLeft->displayText(0, 0), QStringLiteral("系统管理"));
    EXPECT_EQ(m.gdLeft->displayText(1, 0), QStringLiteral("生产调度"));
    // Record numbers start at 0, so 1 is the second tile, 生产调度, the same row as displayText(1, 0)
    // above.
    m.qryClass.setRecNo(1);
    m.ShowClassChart();
    EXPECT_EQ(m.frmFlow->lblTitle->text(), QStringLiteral("生产调度"));
}

TEST_F(MainTest, LoggingInAgainKeepsMenuAndCaption) {
    scriptLogin();
    TfrmMain m(*dm);
    m.show();
    const QStringList before = treeTexts(m);
    const QString caption = m.windowTitle();
    // A second script is needed for the login that the double click opens; it picks factory 03
    // instead of the default 01.
    scriptLogin(QStringLiteral("03"));
    m.useinfoDblClick();
    EXPECT_EQ(dm->FactID, QStringLiteral("03"));
    EXPECT_EQ(dm->FactProp, 3);
    EXPECT_EQ(treeTexts(m), before);
    EXPECT_EQ(m.windowTitle(), caption);
    EXPECT_EQ(m.stsAccountRegion->text(), QStringLiteral("集团总部版本"));
    // The level guard answers for the new factory at once.
    user->clear();
    EXPECT_FALSE(dm->CheckFactProp(QStringLiteral("测试屏幕")));
}

TEST_F(MainTest, ClosingAsksFirst) {
    scriptLogin();
    TfrmMain m(*dm);
    m.show();
    user->clear();
    // Answers are queued ahead of the close that asks for them, because the question is answered
    // while close is still running.
    user->answer(ui::mbNo);
    m.close();
    EXPECT_TRUE(m.isVisible());
    // Fatal if the count is wrong, since the lines below index the first message.
    ASSERT_EQ(user->messages.size(), 1u);
    EXPECT_EQ(user->messages[0].text, QStringLiteral("您确定要退出系统吗?"));
    EXPECT_EQ(user->messages[0].caption, QStringLiteral("信息"));
    user->answer(ui::mbYes);
    m.close();
    EXPECT_FALSE(m.isVisible());
}

// Closing the program closes each screen as its own close button does: a pending change whose
// save is refused keeps the screen and the program open; 否 drops it and the program ends.
TEST_F(MainTest, ClosingAsksAboutAScreensPendingChange) {
    scriptLogin();
    TfrmMain m(*dm);
    m.show();
    openByText(m, QStringLiteral("拒存屏幕"));
    ASSERT_EQ(screens(m), 1);
    auto* screen = qobject_cast<forms::TfrmBase*>(m.mdi->activeSubWindow()->widget());
    ASSERT_TRUE(screen);
    // Gives the bare test screen a real dataset; the factory inserted by SetUp ensures there is a
    // row to edit.
    dm->OpenBizQuery(QStringLiteral("select * from pub_factory"), screen->qryMain);
    screen->qryMain.edit();
    screen->qryMain.setValue(QStringLiteral("factname"), QStringLiteral("改名"));
    user->clear();
    // The first Yes confirms leaving and the second asks to save. The save then refuses with its
    // own warning, which is the third text expected below.
    user->answer(ui::mbYes);
    user->answer(ui::mbYes);
    m.close();
    EXPECT_EQ(user->texts(), (QStringList{"您确定要退出系统吗?", "数据已有修改，是否保存？", "不能保存"}));
    EXPECT_TRUE(m.isVisible());
    EXPECT_EQ(screens(m), 1);
    EXPECT_TRUE(screen->qryMain.editing());

    user->clear();
    user->answer(ui::mbYes);
    // The Yes before it confirms leaving again; this No discards the edit, so the screen's
    // refusing save is not called and no third message appears.
    user->answer(ui::mbNo);
    m.close();
    EXPECT_EQ(user->texts(), (QStringList{"您确定要退出系统吗?", "数据已有修改，是否保存？"}));
    EXPECT_FALSE(m.isVisible());
    // Counts in the database itself, to prove that the dropped name was not written on the way
    // out.
    EXPECT_EQ(
        dm->dbcon.scalar(QStringLiteral("select count(*) from pub_factory where factname = '改名'")).toInt(),
        0);
}

TEST_F(MainTest, MenuPanelButtonHidesAndShowsThePanel) {
    scriptLogin();
    TfrmMain m(*dm);
    m.show();
    m.btnLeftshowClick();
    EXPECT_FALSE(m.pnlLeft->isVisible());
    EXPECT_FALSE(m.MenuPanelShown);
    // Visibility is asked relative to the frame, so the check concerns the button and what lies
    // between it and the frame, whatever the state of the windows around them.
    EXPECT_TRUE(m.frmFlow->btnLeftshow->isVisibleTo(m.frmFlow));
    m.btnLeftshowClick();
    EXPECT_TRUE(m.pnlLeft->isVisible());
    EXPECT_TRUE(m.MenuPanelShown);
}

}  // namespace
