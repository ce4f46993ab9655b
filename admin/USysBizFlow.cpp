/*
 * Shows and edits flow charts from two sources: S_Tree_Flow rows for the branches of the full
 * menu, and .flc files for the overview and the user's own menu. FlowNodeID and qryFlow together
 * say which branch an edit is stored under; spdQueryClick, spdRefreshClick and a page change reset
 * them through forgetBranch. The menu rows belong to the main window and reach both trees in
 * spdQueryClick, so a click on the full menu does nothing before that.
 */
#include "admin/USysBizFlow.h"

#include "framework/core/Udm.h"
#include "framework/flow/floweditor.h"
#include "framework/forms/handover.h"
#include "framework/ui/messages.h"
#include "framework/ui/treeview.h"

#include <QHBoxLayout>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::admin {

namespace {

constexpr char16_t kFlowSql[] = uR"(select * from S_Tree_Flow where tree_id = :tree_id)";

const QString kMainChart = QStringLiteral("flow/main.flc");

// The path is relative to the working directory: the name "stock" gives flow/stock.flc. Callers
// pass a user ID or a menu caption.
QString localChart(const QString& name) {
    return QStringLiteral("flow/") + name + QStringLiteral(".flc");
}

ui::DbTreeView* menuTree(QWidget* page, const QString& name) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tree = new ui::DbTreeView(page);
    tree->setObjectName(name);
    layout->addWidget(tree);
    return tree;
}

}  // namespace

TfrmSysBizFlow::TfrmSysBizFlow(QWidget* parent) : forms::TfrmBaseTree(parent), qryFlow(this) {
    setObjectName(QStringLiteral("frmSysBizFlow"));
    setWindowTitle(QStringLiteral("业务流程图"));
    spdRefresh->setEnabled(true);

    // The base's tree page lists every node; a second page beside it the administrator's own menu.
    // Both trees show the main window's menu, so the base's node commands have no rows to act on.
    pgcLeft->setFixedWidth(230);
    pgcLeft->setTabText(pgcLeft->indexOf(tsTree), QStringLiteral("所有菜单"));
    tvLeft->setContextMenuPolicy(Qt::NoContextMenu);
    TabSheet1 = new QWidget(pgcLeft);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    tvLeft1 = menuTree(TabSheet1, QStringLiteral("tvLeft1"));
    pgcLeft->addTab(TabSheet1, QStringLiteral("我的菜单"));

    auto* row = new QHBoxLayout(pnlMain);
    row->setContentsMargins(0, 0, 0, 0);
    dxFlowChart = new flow::FlowChartView(pnlMain);
    dxFlowChart->setObjectName(QStringLiteral("dxFlowChart"));
    dxFlowChart->setReadOnly(false);
    row->addWidget(dxFlowChart, 1);

    // Wraps a method for use as a slot, since exceptions must not escape into Qt's event loop.
    // Database errors are tested first and get their own prefix; other standard exceptions show
    // their plain text.
    auto guarded = [this](void (TfrmSysBizFlow::*handler)()) {
        return [this, handler] {
            try {
                (this->*handler)();
            } catch (const db::DbError& e) {
                ui::warning(QStringLiteral("产生异常:") + e.message());
            } catch (const std::exception& e) {
                ui::warning(QString::fromUtf8(e.what()));
            }
        };
    };
    connect(tvLeft, &QTreeWidget::itemClicked, this, guarded(&TfrmSysBizFlow::tvLeftClick));
    connect(tvLeft1, &QTreeWidget::itemClicked, this, guarded(&TfrmSysBizFlow::tvLeft1Click));
    connect(dxFlowChart, &flow::FlowChartView::doubleClicked, this,
            guarded(&TfrmSysBizFlow::dxFlowChartDblClick));
    // Page 0 is the base's tree page, any other index the user's own menu. The last pair of
    // brackets calls the wrapped handler at once.
    connect(pgcLeft, &QTabWidget::currentChanged, this, [this, guarded](int page) {
        guarded(page == 0 ? &TfrmSysBizFlow::tsTreeShow : &TfrmSysBizFlow::TabSheet1Show)();
    });
}

bool TfrmSysBizFlow::onAllMenus() const {
    return pgcLeft->currentWidget() == tsTree;
}

void TfrmSysBizFlow::attachMenu(db::Dataset* menu) {
    // Both trees share one dataset, and passing nullptr detaches both.
    for (ui::DbTreeView* tree : {tvLeft, tvLeft1})
        tree->setDataset(menu, QStringLiteral("nodeid"), QStringLiteral("parentid"), QStringLiteral("text"));
}

// A chart edited after the overview or a local file was loaded must not land in the row of the
// branch shown before, so loading anything else forgets that branch.
void TfrmSysBizFlow::forgetBranch() {
    // Zero stands for no branch; dxFlowChartDblClick then stores nothing in the database.
    FlowNodeID = 0;
    qryFlow.close();
}

void TfrmSysBizFlow::loadFileIfExists(const QString& path) {
    // An unreadable chart is reported here and goes no further, so spdQueryClick still gets to
    // reload the menu.
    try {
        dxFlowChart->loadFromFileIfExists(path);
    } catch (const flow::FlowError& e) {
        ui::warning(e.message());
    }
}

void TfrmSysBizFlow::loadStoredChart() {
    // Cleared first, so a branch without a row, or with a null Chart, shows an empty chart and not
    // that of the branch before.
    dxFlowChart->clear();
    if (!qryFlow.active() || qryFlow.isEmpty())
        return;
    const db::Field chart = qryFlow.fieldByName(QStringLiteral("Chart"));
    if (chart.isNull())
        return;
    try {
        dxFlowChart->loadFromData(chart.asBytes());
    } catch (const flow::FlowError& e) {
        ui::warning(e.message());
    }
}

void TfrmSysBizFlow::tsTreeShow() {
    // The trees stay detached after a page change until spdQueryClick attaches the menu again.
    attachMenu(nullptr);
    forgetBranch();
}

void TfrmSysBizFlow::TabSheet1Show() {
    attachMenu(nullptr);
    forgetBranch();
}

void TfrmSysBizFlow::spdQueryClick() {
    forms::HandOver& host = forms::handOver();
    // The trees are bound to the main window's dataset first, and its rows are reloaded as the
    // last step, in the mode of the visible page.
    attachMenu(host.menuQuery);
    (onAllMenus() ? tvLeft : tvLeft1)->fullCollapse();
    dxFlowChart->clear();
    dxFlowChart->setEnabled(true);
    forgetBranch();
    const bool all = onAllMenus();
    // The full menu opens with the overview chart, the own menu with the file named after the user
    // ID.
    loadFileIfExists(all ? kMainChart : localChart(dm().UserID));
    // The main window keeps its own menu mode; only its rows are reloaded here.
    if (host.reloadMenu)
        host.reloadMenu(all ? QStringLiteral("all") : QStringLiteral("my"));
}

void TfrmSysBizFlow::spdRefreshClick() {
    forgetBranch();
    dxFlowChart->setEnabled(true);
    try {
        // Loads the overview whichever page is open, and with loadFromFile, not the variant for
        // files that may be absent.
        dxFlowChart->loadFromFile(kMainChart);
    } catch (const flow::FlowError& e) {
        ui::warning(e.message());
    }
}

void TfrmSysBizFlow::tvLeftClick() {
    db::Dataset* menu = tvLeft->dataset();
    if (!menu || !menu->active() || menu->isEmpty())
        return;
    // Taken from the menu's current row, so the dataset has to stand on the clicked node.
    FlowNodeID = int(menu->fieldByName(QStringLiteral("NodeID")).asInteger());
    dm().OpenSysQuery(QString::fromUtf16(kFlowSql), qryFlow, {{QStringLiteral("tree_id"), FlowNodeID}});
    const QTreeWidgetItem* item = tvLeft->currentItem();
    if (item && item->childCount() > 0) {
        loadStoredChart();
        dxFlowChart->setEnabled(true);
    } else {
        // On a leaf the chart shown before stays visible. A disabled widget gets no double-clicks,
        // so that chart cannot be stored under the leaf's FlowNodeID.
        dxFlowChart->setEnabled(false);
    }
}

void TfrmSysBizFlow::tvLeft1Click() {
    const QTreeWidgetItem* item = tvLeft1->currentItem();
    if (!item)
        return;
    // Cleared first, so an entry without a chart file shows an empty chart.
    dxFlowChart->clear();
    loadFileIfExists(localChart(item->text(0).trimmed()));
}

void TfrmSysBizFlow::dxFlowChartDblClick() {
    // If the editor returns false, nothing is stored.
    if (!flow::editChart(*dxFlowChart, this))
        return;
    // On 我的菜单, and before a branch is chosen, the chart belongs to a file: the editor's save
    // command keeps it, the database gets nothing.
    if (!onAllMenus() || FlowNodeID == 0 || !qryFlow.active())
        return;
    db::Dataset* menu = tvLeft->dataset();
    const QString flowName = menu && menu->active() && !menu->isEmpty()
                                 ? menu->fieldByName(QStringLiteral("Text")).asString().trimmed()
                                 : QString();
    // The query was opened for this tree_id, so an empty result means the branch has no chart yet
    // and gets a new row; otherwise its row is updated.
    if (qryFlow.isEmpty())
        qryFlow.append();
    else
        qryFlow.edit();
    try {
        qryFlow.setValue(QStringLiteral("tree_id"), FlowNodeID);
        qryFlow.setValue(QStringLiteral("flowName"), flowName);
        qryFlow.setValue(QStringLiteral("Chart"), dxFlowChart->saveToData());
        qryFlow.setValue(QStringLiteral("BkColor"), flow::colorValue(dxFlowChart->color()));
        qryFlow.post();
    } catch (const db::DbError& e) {
        // Drops the half-written row, so qryFlow does not stay in edit; the wrapper around this
        // handler would show the message but not cancel. The edited chart remains on screen.
        qryFlow.cancel();
        ui::warning(QStringLiteral("产生异常:") + e.message());
    }
}

}  // namespace torva::admin
