/*
 * Runs the main window: start-up, menu, opened screens and exit. The first show event leads
 * through the version check and the login dialog before the menu is loaded; an accepted update or
 * a login that fails ends the program there. The tree shows qryMenu, whose current row follows the
 * clicked node: a click on a top-level branch draws its chart in frmFlow, and a double click hands
 * the row to OpenNode, which copies it into the shared ctx and then creates the screen or brings
 * the open one to the front. LoadMenu decides which nodes appear, rowRight what the user may do
 * with them.
 */
#include "app/UMain.h"

#include "app/UFlow.h"
#include "app/ULocalSet.h"
#include "app/USYSedtPwd.h"
#include "app/USysLogin.h"
#include "framework/core/Udm.h"
#include "framework/core/colortext.h"
#include "framework/flow/flowview.h"
#include "framework/forms/Ubase.h"
#include "framework/forms/formregistry.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"
#include "framework/ui/treeview.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::app {

namespace {

// Looked up by the file name of the running program, so a renamed executable finds no row and
// CheckVersion lets it start.
constexpr char16_t kVersionSql[] = uR"(select fileversion from SYS_Version where exename = :exename)";

// The menu rows of the login level joined with the rights of the user's role; the level's show
// flag, the root and the "my" condition are added by LoadMenu.
constexpr char16_t kMenuSql[] =
    uR"(select t.NodeID, t.Text, t.ParentID, t.OrderID, t.FrmName, t.MainSQL, t.OrderSQL,
       t.SubSysID, p.fquery, p.fadd, p.fedit, p.fdelete, p.ftoexcel, p.fprint, p.faudit
from S_Tree t
left join SYS_RolePermissions p on p.treeID = t.NodeID
 and cast(p.RoleID as varchar(10)) = (select trim(u.roleid) from SYS_users u where u.userid = :userid)
where t.Visible = '1')";

// One row for each entry of the grid menu. The same row also carries the chart and the background
// colour that ShowClassChart uses.
constexpr char16_t kClassSql[] = uR"(select * from SYS_Class where visible = 1 order by ClassID)";

constexpr char16_t kBranchFlowSql[] = uR"(select * from S_Tree_Flow where tree_id = :tree_id)";

QToolButton* flatButton(QWidget* parent, const QString& name, const QString& text, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

// Panes stand from left to right in the order of the calls; a stretch above 0 makes a pane take up
// the spare width.
QLabel* pane(QStatusBar* bar, const QString& name, const QString& hint, int stretch = 0) {
    auto* l = new QLabel(bar);
    l->setObjectName(name);
    l->setToolTip(hint);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bar->addWidget(l, stretch);
    return l;
}

}  // namespace

TfrmMain::TfrmMain(core::Tdm& dm, QWidget* parent)
    : QMainWindow(parent),
      ctx(forms::handOver()),
      MenuPanelShown(forms::handOver().MenuPanelShown),
      qryMenu(this, &dm.conSys),
      qryClass(this, &dm.conSys),
      dm_(dm) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("dazAVOvire"));
    // The layout comes first: buildMenu fills the window menu from mdi, and the callbacks below
    // use pnlLeft.
    buildLayout();
    buildMenu();
    // frmFlow is read when the callback runs, not here, so it must not be called before frmFlow is
    // assigned a few lines further down.
    ctx.setMenuPanelVisible = [this](bool visible) {
        pnlLeft->setVisible(visible);
        frmFlow->btnLeftshow->setVisible(!visible);
    };
    ctx.menuPanelVisible = [this] { return pnlLeft->isVisible(); };
    frmFlow = new TfrmFlow(*this, dm);
    // The chart page is added first and without a frame, so it has no close button of its own;
    // closeScreens and findOpenScreen leave it out.
    QMdiSubWindow* flowWindow = mdi->addSubWindow(frmFlow, Qt::FramelessWindowHint);
    flowWindow->showMaximized();
    ctx.menuQuery = &qryMenu;
    // AppTitle is read at the time of the call, so a reload uses the title that FormShow has set.
    ctx.reloadMenu = [this](const QString& mode) { LoadMenu(AppTitle, mode); };
    // The size the window falls back to when it is no longer maximized.
    resize(1280, 800);
    setWindowState(Qt::WindowMaximized);
}

// The hand-over object is not owned by this window, while the callbacks capture this and menuQuery
// points at a member. They are cleared so that nothing reaches into a destroyed window.
TfrmMain::~TfrmMain() {
    ctx.setMenuPanelVisible = nullptr;
    ctx.menuPanelVisible = nullptr;
    ctx.menuQuery = nullptr;
    ctx.reloadMenu = nullptr;
}

// The text is fixed when the program is built. CheckVersion compares it with the database, and the
// status bar shows it.
QString TfrmMain::versionText() {
    return QStringLiteral(TORVA_VERSION_TEXT);
}

void TfrmMain::buildLayout() {
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    pnlLeft = new QWidget(central);
    pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
    pnlLeft->setFixedWidth(230);
    auto* left = new QVBoxLayout(pnlLeft);
    left->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QHBoxLayout;
    btnLeftshow = flatButton(pnlLeft, QStringLiteral("btnLeftshow"), QStringLiteral("«"),
                             QStringLiteral("显示/隐藏菜单"));
    btnAllMenu = flatButton(pnlLeft, QStringLiteral("btnAllMenu"), QStringLiteral("全部"),
                            QStringLiteral("所有主界面"));
    btnMyMenu =
        flatButton(pnlLeft, QStringLiteral("btnMyMenu"), QStringLiteral("我的"), QStringLiteral("我的菜单"));
    spdExit = flatButton(pnlLeft, QStringLiteral("spdExit"), QStringLiteral("退出"), QStringLiteral("退出"));
    for (QToolButton* b : {btnLeftshow, btnAllMenu, btnMyMenu, spdExit}) bar->addWidget(b);
    bar->addStretch();
    left->addLayout(bar);

    // Two pages for the two menu styles, tree and grid; FormShow picks one according to
    // dm_.MenuStyle.
    pages = new QStackedWidget(pnlLeft);
    tsTree = new QWidget(pages);
    auto* treeLayout = new QVBoxLayout(tsTree);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    tvMenu = new ui::DbTreeView(tsTree);
    tvMenu->setObjectName(QStringLiteral("tvMenu"));
    tvMenu->setToolTip(QStringLiteral("系统功能菜单"));
    tvMenu->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* expand = new QAction(QStringLiteral("全部展开"), tvMenu);
    auto* collapse = new QAction(QStringLiteral("全部收缩"), tvMenu);
    connect(expand, &QAction::triggered, tvMenu, &ui::DbTreeView::fullExpand);
    connect(collapse, &QAction::triggered, tvMenu, &ui::DbTreeView::fullCollapse);
    tvMenu->addActions({expand, collapse});
    // The tree is built from NodeID and ParentID. The dataset is attached while still closed; the
    // nodes come when LoadMenu opens it.
    tvMenu->setDataset(&qryMenu, QStringLiteral("NodeID"), QStringLiteral("ParentID"),
                       QStringLiteral("Text"));
    treeLayout->addWidget(tvMenu);
    pages->addWidget(tsTree);

    tsGrid = new QWidget(pages);
    auto* gridLayout = new QVBoxLayout(tsGrid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gdLeft = new ui::GridTableView(tsGrid);
    gdLeft->setObjectName(QStringLiteral("gdLeft"));
    gdLeft->setDataset(&qryClass);
    gdLeft->addColumn(QStringLiteral("Text"), QStringLiteral("Text"), 200);
    gdLeft->setAutoWidth(true);
    gdLeft->horizontalHeader()->hide();
    gdLeft->verticalHeader()->hide();
    gdLeft->verticalHeader()->setDefaultSectionSize(32);
    // The grid serves as a list of buttons: a click shows the chart, and the cells cannot be
    // edited.
    gdLeft->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridLayout->addWidget(gdLeft);
    pages->addWidget(tsGrid);
    left->addWidget(pages);
    row->addWidget(pnlLeft);

    mdi = new QMdiArea(central);
    mdi->setObjectName(QStringLiteral("mdi"));
    row->addWidget(mdi, 1);
    setCentralWidget(central);

    QStatusBar* bar2 = statusBar();
    server = pane(bar2, QStringLiteral("server"), QStringLiteral("服务器信息"));
    useinfo = pane(bar2, QStringLiteral("useinfo"), QStringLiteral("登录人员信息"));
    // QLabel has no signal for a double click, so eventFilter catches it for this pane.
    useinfo->installEventFilter(this);
    pane(bar2, QStringLiteral("caption"), QString())->setText(QStringLiteral("dazAVOvire"));
    stsAccountRegion = pane(bar2, QStringLiteral("stsAccountRegion"), QString());
    stsinfo = pane(bar2, QStringLiteral("stsinfo"), QString(), 1);
    // The callback is kept outside this window and may be called after the label is gone; the
    // QPointer is then null and the text is dropped.
    core::dm->onStatusInfo = [label = QPointer<QLabel>(stsinfo)](const QString& text) {
        if (label)
            label->setText(text);
    };
    vsts = new QLabel(versionText(), bar2);
    vsts->setObjectName(QStringLiteral("vsts"));
    vsts->setToolTip(QStringLiteral("系统版本信息"));
    bar2->addPermanentWidget(vsts);

    connect(btnLeftshow, &QToolButton::clicked, this, &TfrmMain::btnLeftshowClick);
    connect(btnAllMenu, &QToolButton::clicked, this, &TfrmMain::btnAllMenuClick);
    connect(btnMyMenu, &QToolButton::clicked, this, &TfrmMain::btnMyMenuClick);
    connect(spdExit, &QToolButton::clicked, this, &QWidget::close);
    // Qt reports the first click of a double click as itemClicked too, so tvMenuClick has already
    // run for the node when tvMenuDblClick is called.
    connect(tvMenu, &QTreeWidget::itemDoubleClicked, this, [this] { tvMenuDblClick(); });
    connect(tvMenu, &QTreeWidget::itemClicked, this, [this] { tvMenuClick(); });
    connect(gdLeft, &QAbstractItemView::clicked, this, [this] { ShowClassChart(); });
}

void TfrmMain::buildMenu() {
    QMenu* settings = menuBar()->addMenu(QStringLiteral("设置"));
    settings->addAction(QStringLiteral("修改密码"), this, [this] {
        TfrmSYSedtPwd dialog(dm_, this);
        ui::runModal(dialog);
    });
    settings->addAction(QStringLiteral("本地设置"), this, [this] {
        TfrmLocalSet dialog(dm_, this);
        ui::runModal(dialog);
    });
    windowMenu_ = menuBar()->addMenu(QStringLiteral("窗口"));
    // Screens come and go, so the list is built anew each time the menu is about to open.
    connect(windowMenu_, &QMenu::aboutToShow, this, &TfrmMain::fillWindowMenu);
    fillWindowMenu();
}

void TfrmMain::fillWindowMenu() {
    // Deletes the actions the menu owns, including their connections to windows that may since
    // have been closed.
    windowMenu_->clear();
    for (QMdiSubWindow* w : mdi->subWindowList()) {
        // The caption is taken from the screen inside the frame, and from the frame itself only
        // when it is empty.
        QAction* a = windowMenu_->addAction(w->widget() ? w->widget()->windowTitle() : w->windowTitle());
        a->setCheckable(true);
        a->setChecked(w == mdi->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, w] { mdi->setActiveSubWindow(w); });
    }
    windowMenu_->addSeparator();
    windowMenu_->addAction(QStringLiteral("树形菜单显示/收缩"), this,
                           [this] { pnlLeft->setVisible(!pnlLeft->isVisible()); });
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_)
        return;
    // Set before FormShow, which runs modal dialogs: their event loops can deliver another show
    // event, and that must not start a second login.
    shown_ = true;
    FormShow();
}

void TfrmMain::terminate() {
    // Tells closeEvent to accept at once, so that ending the program from the start-up does not
    // ask whether to quit.
    terminated_ = true;
    // exit() has no effect while the event loop is not running yet, which is the case when the
    // window is first shown before exec(). The timer repeats the request as soon as the loop runs.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exit(0);
}

// True means that the user accepted the update and the program has to end. A database error, a
// missing row, an equal version and a declined question all give false, and the start goes on.
bool TfrmMain::CheckVersion() {
    const QString exename = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QString stored;
    bool found = false;
    try {
        const db::ResultSet rs =
            dm_.conSys.select(QString::fromUtf16(kVersionSql), {{QStringLiteral("exename"), exename}});
        found = !rs.rows.empty();
        if (found)
            stored = rs.rows.front().front().toString();
    } catch (const db::DbError& e) {
        ui::warning(QStringLiteral("产生异常:") + e.message());
        return false;
    }
    // The versions are compared as text and only for equality: a running "2.1" against a stored
    // "2.1" goes on silently, while any other stored text, higher or lower, brings up the
    // question.
    if (!found || stored == versionText())
        return false;
    if (ui::showMessage(ui::MsgKind::Question, QStringLiteral("Torva"),
                        QStringLiteral("有一个新版本需要更新"), ui::mbOK | ui::mbCancel) != ui::mbOK)
        return false;
    // The updater is started by bare name from our own folder; whether it started is not checked.
    QProcess::startDetached(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Plintor")),
                            {});
    return true;
}

// Uses the same split of FactProp as LoadMenu: 1, 2, and everything else as the lowest level.
QString TfrmMain::levelText() const {
    return dm_.FactProp == 1   ? QStringLiteral("集团总部版本")
           : dm_.FactProp == 2 ? QStringLiteral("子公司版本")
                               : QStringLiteral("分厂版本");
}

// Runs once, guarded by shown_. The order matters: the version check comes before the login, and
// the login before anything that depends on the user.
void TfrmMain::FormShow() {
    if (CheckVersion()) {
        terminate();
        return;
    }
    {
        // The inner block destroys the login dialog before the window is filled.
        TfrmSysLogin login(dm_, this);
        ui::runModal(login);
        // Both are needed: the user may have asked to quit, or the dialog may have closed without
        // a login.
        if (login.QuitProgram || !dm_.LoggedIn) {
            terminate();
            return;
        }
    }
    // Has to be set before LoadMenu, which takes it as the title of the root to load.
    AppTitle = QApplication::applicationDisplayName();
    // On the embedded files the data source is the data folder, also when the settings leave it
    // to the default one beside the program.
    server->setText(dm_.linkSettings().dataSource() + QLatin1Char('\\') + dm_.LinkBizDB);
    useinfo->setText(dm_.UserName);
    MenuPanelShown = true;
    stsAccountRegion->setText(levelText());
    if (dm_.LoggedIn) {
        // Any value other than 表格, also an empty one, gives the tree.
        if (dm_.MenuStyle != QStringLiteral("表格")) {
            pages->setCurrentWidget(tsTree);
            LoadMenu(AppTitle, QStringLiteral("my"));
            MenuMode = QStringLiteral("my");
        } else {
            pages->setCurrentWidget(tsGrid);
            // This branch does not load qryMenu, and OpenNode finds no row until LoadMenu is
            // called, for example by one of the menu buttons.
            LoadClasses();
            gdLeft->setFocus();
        }
    }
    tvMenu->fullCollapse();
    // Appends to the present title, for example "dazAVOvire-分厂版本"; a second run would append the
    // level again.
    setWindowTitle(windowTitle() + QLatin1Char('-') + levelText());
}

// Builds the menu query from up to four parts: the fixed select, the show flag of the level, the
// subsystem of the root, and in "my" mode the right to open. With FactProp 2 and mode "my" the
// conditions added are t.shows = '1', the SubSysID of the root, and p.fquery = 1.
void TfrmMain::LoadMenu(const QString& rootTitle, const QString& mode) {
    const char* flag = dm_.FactProp == 1 ? "showt" : dm_.FactProp == 2 ? "shows" : "showc";
    // A column name cannot be a bound parameter, so it is put into the text; it comes from the
    // three literals above. User and root are values and are bound.
    QString sql = QString::fromUtf16(kMenuSql) + QStringLiteral(" and t.%1 = '1'").arg(QLatin1String(flag));
    db::Params params{{QStringLiteral("userid"), dm_.UserID}};
    // This title stands for the whole tree and sets no limit. For another title the node with that
    // text gives the SubSysID; if there is none, the subquery is null and the menu stays empty.
    if (rootTitle != QLatin1String("dazAVOvire")) {
        sql +=
            QStringLiteral(" and t.SubSysID = (select r.NodeID from S_Tree r where r.Text = :root limit 1)");
        params.set(QStringLiteral("root"), rootTitle);
    }
    // Turns the left join into a filter: nodes without a rights row have a null fquery and drop
    // out. In the other mode they stay visible, and OpenNode refuses them.
    if (mode == QLatin1String("my"))
        sql += QStringLiteral(" and p.fquery = 1");
    // Siblings come one after another in their menu order.
    sql += QStringLiteral(" order by t.ParentID, t.OrderID");
    qryMenu.setReadOnly(true);
    dm_.OpenSysQuery(sql, qryMenu, params);
}

void TfrmMain::LoadClasses() {
    qryClass.setReadOnly(true);
    dm_.OpenSysQuery(QString::fromUtf16(kClassSql), qryClass);
}

// Works on the current row of qryClass, the one just clicked in the grid.
void TfrmMain::ShowClassChart() {
    if (!qryClass.active() || qryClass.isEmpty())
        return;
    frmFlow->setTitle(qryClass.fieldByName(QStringLiteral("Text")).asString());
    frmFlow->LoadChart(qryClass, *frmFlow->dxFlowChart);
    const db::Field color = qryClass.fieldByName(QStringLiteral("BkColor"));
    // Applied after the chart is loaded; a null colour leaves the view as LoadChart left it.
    if (!color.isNull())
        frmFlow->dxFlowChart->setColor(core::toQColor(int(color.asInteger())));
}

// A right counts only when the column exists, is not null and equals 1. Nodes without a row in
// SYS_RolePermissions have nulls from the left join and so grant nothing.
bool TfrmMain::rowRight(db::Dataset& menuRow, const char* field) {
    const db::Field f = menuRow.findField(QString::fromLatin1(field));
    return f.isValid() && !f.isNull() && f.asInteger() == 1;
}

namespace {

// Each screen the menu opens keeps the node text and the class it was opened as, so that two
// nodes of one caption (or one class under two texts) each get their own screen.
constexpr char kOpenedText[] = "torvaNodeText";
constexpr char kOpenedClass[] = "torvaFormClass";

// Both marks have to match. A widget never marked has empty properties and so does not match a
// real node.
bool openedAs(const QWidget* w, const QString& nodeText, const QString& frmName) {
    return w && w->property(kOpenedText).toString() == nodeText &&
           w->property(kOpenedClass).toString() == frmName;
}

void markOpened(QWidget* w, const QString& nodeText, const QString& frmName) {
    w->setProperty(kOpenedText, nodeText);
    w->setProperty(kOpenedClass, frmName);
}

}  // namespace

// Returns the MDI frame for a child screen and the widget itself for a separate window; OpenNode
// tells the two apart by a cast. Null means that the screen has to be created.
QWidget* TfrmMain::findOpenScreen(const QString& nodeText, const QString& frmName) {
    QList<QMdiSubWindow*> windows = mdi->subWindowList(QMdiArea::StackingOrder);
    // StackingOrder lists the windows from back to front. Reversed, the frontmost of several
    // matches is found first.
    std::reverse(windows.begin(), windows.end());  // front first
    for (QMdiSubWindow* w : windows)
        if (w->widget() && w->widget() != frmFlow && openedAs(w->widget(), nodeText, frmName))
            return w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && openedAs(w, nodeText, frmName) && !qobject_cast<QMenu*>(w))
            return w;
    return nullptr;
}

// Opens from the row on which the tree has placed qryMenu. The text does not look up a row; it
// only names the screen.
void TfrmMain::OpenNode(const QString& nodeText) {
    OpenNode(nodeText, qryMenu);
}

// The caller must have placed menuRow on the node to open, since rights, class and SQL all come
// from that row. The steps are: check the right, fill ctx, find the class, then activate an open
// screen or create one according to its style.
void TfrmMain::OpenNode(const QString& nodeText, db::Dataset& menuRow) {
    if (!menuRow.active() || menuRow.isEmpty())
        return;
    if (!rowRight(menuRow, "fquery")) {
        ui::warning(QStringLiteral("您没有此功能权限!"));
        return;
    }
    const QString frmName = menuRow.fieldByName(QStringLiteral("FrmName")).asString().trimmed();
    // A node without a form name, such as a pure branch, opens nothing and gives no message.
    if (frmName.isEmpty())
        return;
    // Filled before create() is called, so that a screen can already read its node, SQL and rights
    // in its constructor. The values are also replaced when an open screen is only brought to the
    // front.
    ctx.NodeID = menuRow.fieldByName(QStringLiteral("NodeID")).asString();
    ctx.NodeText = nodeText.trimmed();
    ctx.MainSQL = menuRow.fieldByName(QStringLiteral("MainSQL")).asString().trimmed();
    ctx.OrderSQL = menuRow.fieldByName(QStringLiteral("OrderSQL")).asString().trimmed();
    ctx.SubSysID = int(menuRow.fieldByName(QStringLiteral("SubSysID")).asInteger());
    ctx.CanAdd = rowRight(menuRow, "fadd");
    ctx.CanEdit = rowRight(menuRow, "fedit");
    ctx.CanDelete = rowRight(menuRow, "fdelete");
    ctx.CanExport = rowRight(menuRow, "ftoexcel");
    ctx.CanPrint = rowRight(menuRow, "fprint");
    ctx.CanAudit = rowRight(menuRow, "faudit");
    const forms::FormClass* formClass = forms::FormRegistry::instance().find(frmName);
    // An unregistered name, or a class without a create function, ends here without a message.
    if (!formClass || !formClass->create)
        return;
    // The node text and the registered class name together identify a screen, so a second double
    // click on the same node does not create a second one.
    if (QWidget* open = findOpenScreen(ctx.NodeText, formClass->className)) {
        open->show();
        open->raise();
        open->activateWindow();
        // An MDI screen also has to be made active in its area, and the focus belongs to the
        // widget inside the frame.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(open)) {
            mdi->setActiveSubWindow(sub);
            if (sub->widget())
                sub->widget()->setFocus();
        } else {
            open->setFocus();
        }
        return;
    }
    try {
        switch (formClass->style) {
            case forms::FormStyle::Child: {
                // Painting is held back while the screen is built and placed. It has to be
                // switched on again on each way out; the catch below does so when create() or a
                // later step throws.
                setUpdatesEnabled(false);
                // Created without a parent, because addSubWindow puts it into a frame that becomes
                // its parent.
                QWidget* screen = formClass->create(nullptr);
                markOpened(screen, ctx.NodeText, formClass->className);
                // Only a screen that brings no title of its own gets the node text.
                if (screen->windowTitle().isEmpty())
                    screen->setWindowTitle(ctx.NodeText);
                screen->setAttribute(Qt::WA_DeleteOnClose);
                QMdiSubWindow* sub = mdi->addSubWindow(screen);
                // Without this flag a closed frame would only be hidden and stay in the area's
                // list, where findOpenScreen would find it again.
                sub->setAttribute(Qt::WA_DeleteOnClose);
                sub->show();
                setUpdatesEnabled(true);
                break;
            }
            case forms::FormStyle::Normal: {
                // Held by a unique_ptr, so the screen is deleted if a step throws, and a dialog as
                // soon as its modal run is over.
                std::unique_ptr<QWidget> screen(formClass->create(this));
                markOpened(screen.get(), ctx.NodeText, formClass->className);
                if (screen->windowTitle().isEmpty())
                    screen->setWindowTitle(ctx.NodeText);
                if (auto* dialog = qobject_cast<QDialog*>(screen.get())) {
                    ui::runModal(*dialog);
                } else {
                    screen->setWindowModality(Qt::ApplicationModal);
                    screen->setAttribute(Qt::WA_DeleteOnClose);
                    // show() returns at once, so ownership is given up here, and WA_DeleteOnClose
                    // deletes the window when the user closes it.
                    screen.release()->show();
                }
                break;
            }
            case forms::FormStyle::Other: {
                // Not marked with markOpened, so findOpenScreen does not match it, and each
                // opening creates it anew.
                QWidget* screen = formClass->create(this);
                screen->hide();
                break;
            }
        }
    } catch (const std::exception& e) {
        // Needed for the child style, where the exception skips the line that switches painting on
        // again; for the other styles it changes nothing.
        setUpdatesEnabled(true);
        ui::warning(QString::fromUtf8(e.what()));
    }
}

// Does nothing on an empty tree or without a current node. Otherwise the trimmed caption becomes
// the name under which the screen is opened and found again.
void TfrmMain::tvMenuDblClick() {
    if (tvMenu->topLevelItemCount() == 0 || !tvMenu->currentItem())
        return;
    const QString text = tvMenu->currentItem()->text(0).trimmed();
    ctx.NodeText = text;
    OpenNode(text);
}

void TfrmMain::tvMenuClick() {
    QTreeWidgetItem* item = tvMenu->currentItem();
    if (!item || !qryMenu.active() || qryMenu.isEmpty())
        return;
    // Only a top-level branch has a chart; the tree keeps the query on the clicked node.
    const db::Field parent = qryMenu.fieldByName(QStringLiteral("ParentID"));
    // Top-level nodes have a ParentID of null or 0; any deeper node leaves the chart as it is.
    if (!parent.isNull() && parent.asInteger() != 0)
        return;
    const QString text = item->text(0);
    dm_.OpenSysQuery(
        QString::fromUtf16(kBranchFlowSql), frmFlow->qryFlow,
        {{QStringLiteral("tree_id"), qryMenu.fieldByName(QStringLiteral("NodeID")).asInteger()}});
    // Cleared before loading, so that a branch whose chart file is not there shows an empty page
    // and not the chart of the branch before it.
    frmFlow->dxFlowChart->clear();
    frmFlow->setTitle(QStringLiteral("【") + text + QStringLiteral("】流程图"));
    // MenuMode, set by the menu buttons and FormShow, picks the source: "all" takes the row just
    // queried, any other mode a file named after the node. A node 销售 gives "flow/销售.flc".
    if (MenuMode == QLatin1String("all"))
        frmFlow->LoadChart(frmFlow->qryFlow, *frmFlow->dxFlowChart);
    else
        frmFlow->loadChartFile(QStringLiteral("flow/") + text + QStringLiteral(".flc"));
}

void TfrmMain::btnAllMenuClick() {
    tvMenu->fullCollapse();
    frmFlow->dxFlowChart->clear();
    frmFlow->setTitle(QStringLiteral("【ERP】流程图"));
    frmFlow->loadMainChart();
    LoadMenu(AppTitle, QStringLiteral("all"));
    // From here on tvMenuClick takes the branch charts from the database.
    MenuMode = QStringLiteral("all");
    // The tree has been rebuilt by LoadMenu, so it is collapsed again.
    tvMenu->fullCollapse();
}

// Same steps as btnAllMenuClick, but the menu is limited to nodes the role may open, and MenuMode
// sends tvMenuClick to the local chart files.
void TfrmMain::btnMyMenuClick() {
    tvMenu->fullCollapse();
    frmFlow->dxFlowChart->clear();
    frmFlow->setTitle(QStringLiteral("【我的ERP】流程图"));
    frmFlow->loadMainChart();
    LoadMenu(AppTitle, QStringLiteral("my"));
    MenuMode = QStringLiteral("my");
}

// Changes three things together: the panel, the button on the chart page that brings it back, and
// MenuPanelShown. The page's button is visible just when the panel is hidden, so there is always a
// way to reopen it.
void TfrmMain::btnLeftshowClick() {
    if (pnlLeft->isVisible()) {
        pnlLeft->hide();
        frmFlow->btnLeftshow->show();
        MenuPanelShown = false;
    } else {
        pnlLeft->show();
        frmFlow->btnLeftshow->hide();
        MenuPanelShown = true;
    }
}

void TfrmMain::useinfoDblClick() {
    TfrmSysLogin login(dm_, this);
    ui::runModal(login);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == useinfo && event->type() == QEvent::MouseButtonDblClick) {
        useinfoDblClick();
        // The double click is used up here; other events go on to the base class.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Ending from the start-up passes without a question. Otherwise the user has to confirm, and then
// closeScreens has to succeed; it is not called when the answer is no.
void TfrmMain::closeEvent(QCloseEvent* event) {
    if (terminated_) {
        event->accept();
        return;
    }
    if (ui::showMessage(ui::MsgKind::Question, QStringLiteral("信息"), QStringLiteral("您确定要退出系统吗?"),
                        ui::mbYes | ui::mbNo) != ui::mbYes ||
        !closeScreens()) {
        event->ignore();
        return;
    }
    event->accept();
}

// Each open screen is closed as its own close button closes it, asking about a pending change;
// one that stays open (its save refused) keeps the program running.
bool TfrmMain::closeScreens() {
    // subWindowList returns a copy, so windows leaving the area do not disturb the loop. The first
    // refusal stops it, and screens closed before that stay closed.
    for (QMdiSubWindow* w : mdi->subWindowList())
        if (w->widget() != frmFlow && !w->close())
            return false;
    // Screens outside the MDI area are top-level widgets. The cast limits the loop to those
    // derived from TfrmBase, and hidden ones are skipped.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<forms::TfrmBase*>(w) && w->isVisible() && !w->close())
            return false;
    return true;
}

}  // namespace torva::app
