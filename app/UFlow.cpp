/*
 * Shows a read-only flow chart whose objects act as links into the menu. A double click looks up
 * the object's text as a menu node for the login user: a node with a parent is opened through the
 * main window, while a top-level node replaces the chart with its stored one. F10 edits the chart
 * and saves it into the current row of the main window's tile dataset. Signal handlers and the
 * first show run inside guarded, which turns exceptions into warnings before they can reach Qt's
 * event loop.
 */
#include "app/UFlow.h"

#include "app/UMain.h"
#include "framework/core/Udm.h"
#include "framework/flow/floweditor.h"
#include "framework/ui/messages.h"
#include "framework/ui/treeview.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::app {

namespace {

// The menu node a chart object names, for the login user's role, visible at the login level (%1 is
// the level's show flag); a node without a rights row of the role is not found.
constexpr char16_t kNodeSql[] =
    uR"(select t.NodeID, t.Text, t.ParentID, t.OrderID, t.FrmName, t.MainSQL, t.OrderSQL,
       t.SubSysID, p.fquery, p.fadd, p.fedit, p.fdelete, p.ftoexcel, p.fprint, p.faudit
from S_Tree t
join SYS_RolePermissions p on p.treeID = t.NodeID
 and cast(p.RoleID as varchar(10)) = (select trim(u.roleid) from SYS_users u where u.userid = :userid)
where t.Text = :text and t.Visible = '1' and t.%1 = '1'
order by t.ParentID, t.OrderID)";

// One chart belongs to one node, found by the NodeID that the node query returned.
constexpr char16_t kFlowSql[] = uR"(select * from S_Tree_Flow where tree_id = :tree_id)";

const QString kMainChart = QStringLiteral("flow/main.flc");

// DbError is caught first so that its message gets the prefix; other standard exceptions show
// their what() text. Anything not derived from these passes through.
template <class F>
void guarded(F&& handler) {
    try {
        handler();
    } catch (const db::DbError& e) {
        ui::warning(QStringLiteral("产生异常:") + e.message());
    } catch (const std::exception& e) {
        ui::warning(QString::fromUtf8(e.what()));
    }
}

}  // namespace

// Both datasets work on the system connection, and main_ and dm_ are references, so the main
// window and data module must outlive this widget.
TfrmFlow::TfrmFlow(TfrmMain& main, core::Tdm& dm, QWidget* parent)
    : QWidget(parent), qryMenu(this, &dm.conSys), qryFlow(this, &dm.conSys), main_(main), dm_(dm) {
    setObjectName(QStringLiteral("frmFlow"));
    setWindowTitle(QStringLiteral("系统流程图"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("pnlTop"));
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(4, 4, 4, 4);
    btnLeftshow = new QToolButton(top);
    btnLeftshow->setObjectName(QStringLiteral("btnLeftshow"));
    btnLeftshow->setText(QStringLiteral("»"));
    btnLeftshow->setToolTip(QStringLiteral("显示/隐藏菜单"));
    btnLeftshow->setAutoRaise(true);
    // Starts hidden; the click merely forwards to the main window's handler of the same name.
    btnLeftshow->hide();
    topLayout->addWidget(btnLeftshow);
    lblSysTopic = new QLabel(QStringLiteral("流程图：  "), top);
    lblSysTopic->setObjectName(QStringLiteral("lblSysTopic"));
    QFont f = lblSysTopic->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    lblSysTopic->setFont(f);
    topLayout->addWidget(lblSysTopic, 1, Qt::AlignCenter);
    layout->addWidget(top);

    dxFlowChart = new flow::FlowChartView(this);
    dxFlowChart->setObjectName(QStringLiteral("dxFlowChart"));
    dxFlowChart->setReadOnly(true);
    dxFlowChart->setToolTip(QStringLiteral("双击模块名称进入功能模块"));
    dxFlowChart->setFrameShape(QFrame::NoFrame);
    // This policy builds the context menu from the actions added to the view, so pp1 appears there
    // only because of addAction below.
    dxFlowChart->setContextMenuPolicy(Qt::ActionsContextMenu);
    pp1 = new QAction(QStringLiteral("回到主界面"), dxFlowChart);
    pp1->setObjectName(QStringLiteral("pp1"));
    dxFlowChart->addAction(pp1);
    layout->addWidget(dxFlowChart, 1);

    connect(btnLeftshow, &QToolButton::clicked, this, [this] { guarded([this] { btnLeftshowClick(); }); });
    connect(pp1, &QAction::triggered, this, [this] { guarded([this] { pp1Click(); }); });
    connect(dxFlowChart, &flow::FlowChartView::doubleClicked, this,
            [this] { guarded([this] { dxFlowChartDblClick(); }); });
    connect(dxFlowChart, &flow::FlowChartView::keyPressed, this,
            [this](QKeyEvent* event) { guarded([&] { dxFlowChartKeyDown(event); }); });
}

void TfrmFlow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_)
        return;
    // Set before FormShow so that a show event arriving while a warning is open does not load the
    // chart again. Later shows keep whatever chart is displayed.
    shown_ = true;
    guarded([this] { FormShow(); });
}

void TfrmFlow::setTitle(const QString& title) {
    lblSysTopic->setText(title);
}

void TfrmFlow::loadChartFile(const QString& path) {
    // A chart file that cannot be parsed is reported here, so callers carry on.
    try {
        dxFlowChart->loadFromFileIfExists(path);
    } catch (const flow::FlowError& e) {
        ui::warning(e.message());
    }
}

void TfrmFlow::loadMainChart() {
    loadChartFile(kMainChart);
}

void TfrmFlow::LoadChart(db::Dataset& query, flow::FlowChartView& chart) {
    // Painting is held back so that the emptied chart does not flash up before the new one is
    // loaded.
    chart.setUpdatesEnabled(false);
    chart.clear();
    // A closed or empty query gives an invalid field. Together with a missing or null Chart column
    // that leaves the view cleared, so an old chart does not remain under a new title.
    const db::Field field =
        query.active() && !query.isEmpty() ? query.findField(QStringLiteral("Chart")) : db::Field();
    if (field.isValid() && !field.isNull()) {
        try {
            chart.loadFromData(field.asBytes());
        } catch (const flow::FlowError& e) {
            ui::warning(e.message());
        }
    }
    chart.setUpdatesEnabled(true);
}

void TfrmFlow::FormShow() {
    dxFlowChart->clear();
    loadMainChart();
}

void TfrmFlow::pp1Click() {
    // Collapses the menu tree as well, so that tree, title and chart return to the starting view
    // together.
    main_.tvMenu->fullCollapse();
    dxFlowChart->clear();
    setTitle(QStringLiteral("【ERP】流程图"));
    loadMainChart();
}

void TfrmFlow::btnLeftshowClick() {
    main_.btnLeftshowClick();
}

void TfrmFlow::dxFlowChartDblClick() {
    const flow::FlowObject* object = dxFlowChart->firstSelected();
    if (!object || object->text.trimmed().isEmpty())
        return;
    const QString text = object->text.trimmed();
    // Set before the lookup, so the main window's context holds the clicked text even when no node
    // is found for it.
    main_.ctx.NodeText = text;
    // FactProp 1 filters on showt, 2 on shows and other values on showc. The column name cannot be
    // bound as a parameter, so it comes from these three literals, while the user id and text are
    // bound.
    const char* flag = dm_.FactProp == 1 ? "showt" : dm_.FactProp == 2 ? "shows" : "showc";
    qryMenu.setReadOnly(true);
    dm_.OpenSysQuery(QString::fromUtf16(kNodeSql).arg(QLatin1String(flag)), qryMenu,
                     {{QStringLiteral("userid"), dm_.UserID}, {QStringLiteral("text"), text}});
    if (!qryMenu.active() || qryMenu.isEmpty())
        return;
    // Several nodes may carry the same text; the query sorts by ParentID and then OrderID, and the
    // first row decides.
    qryMenu.first();
    const db::Field parent = qryMenu.fieldByName(QStringLiteral("ParentID"));
    // A null or zero ParentID marks a top-level node, which has a chart to show; any other node is
    // opened using the row qryMenu stands on.
    if (!parent.isNull() && parent.asInteger() != 0) {
        main_.OpenNode(text, qryMenu);
        return;
    }
    setTitle(QStringLiteral("【") + text + QStringLiteral("】流程图"));
    dm_.OpenSysQuery(
        QString::fromUtf16(kFlowSql), qryFlow,
        {{QStringLiteral("tree_id"), qryMenu.fieldByName(QStringLiteral("NodeID")).asInteger()}});
    LoadChart(qryFlow, *dxFlowChart);
}

void TfrmFlow::dxFlowChartKeyDown(QKeyEvent* event) {
    if (event->key() != Qt::Key_F10)
        return;
    db::Dataset& tile = main_.qryClass;
    // The edited chart is saved in the tile dataset's current row, so F10 is ignored unless the
    // tile page is in front and has a row.
    if (main_.pages->currentWidget() != main_.tsGrid || !tile.active() || tile.isEmpty())
        return;
    // Tells Qt the key has been dealt with, so it is not passed on to the parent widget.
    event->accept();
    if (!flow::editChart(*dxFlowChart, this))
        return;
    // The tile list is read-only for the menu; only this store writes it.
    const bool readOnly = tile.readOnly();
    tile.setReadOnly(false);
    try {
        tile.edit();
        tile.setValue(QStringLiteral("Chart"), dxFlowChart->saveToData());
        tile.setValue(QStringLiteral("BkColor"), flow::colorValue(dxFlowChart->color()));
        tile.post();
    } catch (const db::DbError& e) {
        // A failed post can leave the row in edit state; cancelling drops the half-made change
        // before the read-only flag is put back.
        if (tile.editing())
            tile.cancel();
        ui::warning(QStringLiteral("产生异常:") + e.message());
    }
    // Restores the remembered state and not simply true, after a caught DbError as well as after a
    // successful save.
    tile.setReadOnly(readOnly);
}

}  // namespace torva::app
