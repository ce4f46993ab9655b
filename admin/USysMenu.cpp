/*
 * Maintains the menu tree together with four sets of rows that hang on a single node. Scrolling or
 * reopening the tree's dataset leads to tvLeftClick, which reloads the detail datasets when the
 * node has no children and otherwise leaves them closed. The member detailNode_ remembers which
 * node they were loaded for, and detailBeforePost writes that number into the rows being stored.
 * The constructor builds the controls, while FormCreate supplies connections, statements and
 * dataset handlers, so it has to run before a detail can be opened. Deleting and switching child
 * nodes work by direct statements, after which the tree is read again.
 */
#include "admin/USysMenu.h"

#include "framework/core/Udm.h"
#include "framework/core/texts.h"
#include "framework/forms/customreport.h"
#include "framework/forms/runhandler.h"
#include "framework/report/filechooser.h"
#include "framework/report/report.h"
#include "framework/ui/dbform.h"
#include "framework/ui/dbnavigator.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"
#include "framework/ui/treeview.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::admin {

namespace {

constexpr char16_t kQrySql[] = uR"(select * from S_Tree_Qry where tree_id = :node order by id)";
constexpr char16_t kParaSql[] = uR"(select * from S_Tree_frmPara where tree_id = :node order by id)";
constexpr char16_t kReportSql[] = uR"(select * from S_Tree_Report where tree_id = :node)";
constexpr char16_t kTempSql[] = uR"(select * from S_Tree_rptTemp where tree_id = :node order by id)";
constexpr char16_t kChildCountSql[] = uR"(select count(*) from S_Tree where ParentID = :node)";
// Numbering is per node: without rows coalesce gives 0 and the first id is 1, while ids 1, 2 and 5
// lead to 6, so gaps are not filled.
constexpr char16_t kNextQryIdSql[] =
    uR"(select coalesce(max(id), 0) + 1 from S_Tree_Qry where tree_id = :node)";
// Seeded nodes stay below 100000, so a node added here never takes a number a later seed uses.
constexpr char16_t kNextNodeSql[] =
    uR"(select coalesce(max(NodeID), 99999) + 1 from S_Tree where NodeID >= 100000)";
// Children and grandchildren of the node; the node itself and deeper levels stay as they are.
constexpr char16_t kChildVisibleSql[] =
    uR"(update S_Tree set Visible = :v
where ParentID = :node or ParentID in (select t.NodeID from S_Tree t where t.ParentID = :node))";
// A node goes with its rights and every per-node row.
constexpr const char16_t* kDeleteNodeSql[] = {u"delete from SYS_RolePermissions where treeID = :node",
                                              u"delete from S_Tree_Qry where tree_id = :node",
                                              u"delete from S_Tree_frmPara where tree_id = :node",
                                              u"delete from S_Tree_Report where tree_id = :node",
                                              u"delete from S_Tree_rptTemp where tree_id = :node",
                                              u"delete from S_Tree_Flow where tree_id = :node",
                                              u"delete from S_Tree where NodeID = :node"};
// Templates are dated by the database server, not by the workstation.
constexpr char16_t kServerTimeSql[] = uR"(select getdate())";
constexpr char16_t kFileFilter[] = u"RM表格格式 (*.rls);;RM自定义格式 (*.rmf)";

// A detail grid with its navigator on a page of its own.
ui::GridTableView* detailPage(QWidget* page, ui::DbNavigator*& navigator, db::Dataset& detail,
                              const std::vector<std::pair<const char16_t*, const char16_t*>>& columns) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    // The navigator goes back through the reference parameter, so the caller's member pointer is
    // set here. The page is its parent and therefore deletes it.
    navigator = new ui::DbNavigator(page);
    navigator->setDataset(&detail);
    layout->addWidget(navigator);
    auto* grid = new ui::Grid(page);
    ui::GridTableView* view = grid->view();
    view->setDataset(&detail);
    view->setAutoEdit(true);
    for (const auto& [caption, field] : columns) view->addColumn(text(caption), text(field), 90);
    layout->addWidget(grid, 1);
    return view;
}

}  // namespace

// The data source dsReport takes the address of qryReport. The header declares it after the
// datasets, so qryReport is already constructed at this point; members are initialised in
// declaration order, not in the order of this list.
TfrmSysMenu::TfrmSysMenu(QWidget* parent)
    : forms::TfrmBaseTree(parent),
      qryQry(this),
      qryPara(this),
      qryReport(this),
      qryTemp(this),
      dsReport(&qryReport) {
    setObjectName(QStringLiteral("frmSysMenu"));
    setWindowTitle(QStringLiteral("菜单管理"));
    SetTreeFields(QStringLiteral("NodeID"), QStringLiteral("ParentID"), QStringLiteral("Text"));
    tvLeft->setDisplayCaption(QStringLiteral("节点名称"));

    auto* main = new QVBoxLayout(pnlMain);
    main->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    auto* grid = new QGridLayout(editors);
    ui::EditorGrid block(grid, &dsMain, 2, QStringLiteral("edt"));
    // The number is shown but not typed, since qryMainBeforePost assigns it to a new node.
    block.add<ui::DbEdit>(0, 0, QStringLiteral("节         点："), QStringLiteral("NodeID"))
        ->setReadOnly(true);
    block.add<ui::DbEdit>(0, 1, QStringLiteral("节点名称："), QStringLiteral("Text"));
    block.add<ui::DbEdit>(1, 0, QStringLiteral("节点顺序："), QStringLiteral("OrderID"));
    block.add<ui::DbEdit>(1, 1, QStringLiteral("父级节点："), QStringLiteral("ParentID"));
    block.add<ui::DbEdit>(2, 0, QStringLiteral("子系统代号："), QStringLiteral("SubSysID"));
    block.add<ui::DbEdit>(2, 1, QStringLiteral("窗体类名："), QStringLiteral("FrmName"));
    block.add<ui::DbMemo>(3, 0, QStringLiteral("主查询语句："), QStringLiteral("MainSQL"), false, 2);
    block.add<ui::DbEdit>(4, 0, QStringLiteral("主查询排序语句："), QStringLiteral("OrderSQL"), false, 2);
    block.add<ui::DbMemo>(5, 0, QStringLiteral("逻辑描述"), QStringLiteral("rptDesc"), false, 2);
    block.stretchEditorColumns();
    auto* flags = new QHBoxLayout();
    const std::pair<const char16_t*, const char16_t*> checks[] = {
        {u"使用否", u"Visible"},    {u"允许集团执行", u"azxt"},  {u"允许子公司执行", u"azxs"},
        {u"允许分厂执行", u"azxc"}, {u"允许集团显示", u"showt"}, {u"允许子公司显示", u"shows"},
        {u"允许分厂显示", u"showc"}};
    for (const auto& [caption, field] : checks)
        flags->addWidget(ui::boundCheck(editors, text(caption), &dsMain, text(field),
                                        QStringLiteral("chk") + text(field)));
    flags->addStretch();
    grid->addLayout(flags, 6, 0, 1, 4);
    auto* buttons = new QHBoxLayout();
    btnEnableChildNodes = new QPushButton(QStringLiteral("启用所有子节点"), editors);
    btnEnableChildNodes->setObjectName(QStringLiteral("btnEnableChildNodes"));
    btnDisableChildNodes = new QPushButton(QStringLiteral("停用所有子节点"), editors);
    btnDisableChildNodes->setObjectName(QStringLiteral("btnDisableChildNodes"));
    btnClose = new QPushButton(QStringLiteral("关闭"), editors);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton* b : {btnEnableChildNodes, btnDisableChildNodes, btnClose}) buttons->addWidget(b);
    buttons->addStretch();
    grid->addLayout(buttons, 7, 0, 1, 4);
    main->addWidget(editors);

    pgcDetail = new QTabWidget(pnlMain);
    pgcDetail->setObjectName(QStringLiteral("pgcDetail"));
    tsQry = new QWidget(pgcDetail);
    tsQry->setObjectName(QStringLiteral("tsQry"));
    gdtvQry = detailPage(tsQry, navQry, qryQry,
                         {{u"参数", u"paraID"},
                          {u"参数名称", u"paraName"},
                          {u"提示框", u"hints"},
                          {u"数据类型", u"dataType"},
                          {u"控件类型", u"ctlType"},
                          {u"长度", u"paraLong"},
                          {u"下拉框类型", u"defaultType"},
                          {u"默认值", u"defaultvalue"},
                          {u"动态下拉框SQL", u"itemSQL"}});
    // The numbers are zero-based positions in the column list passed to detailPage just above: 3
    // is dataType, 4 is ctlType and 6 is defaultType. Inserting or moving a column there means
    // changing them here as well.
    const std::pair<int, QStringList> qryCombos[] = {
        {3, {QStringLiteral("数字"), QStringLiteral("文本"), QStringLiteral("日期")}},
        {4, {QStringLiteral("文本框"), QStringLiteral("可选框"), QStringLiteral("日期")}},
        {6, {QStringLiteral("无默认值"), QStringLiteral("固定默认值"), QStringLiteral("初始SQL")}}};
    for (const auto& [column, items] : qryCombos) {
        gdtvQry->column(column).editor = ui::EditorKind::Combo;
        gdtvQry->column(column).comboItems = items;
    }
    gdtvQry->applyColumns();
    pgcDetail->addTab(tsQry, QStringLiteral("主表查询参数设定 "));

    tsPara = new QWidget(pgcDetail);
    tsPara->setObjectName(QStringLiteral("tsPara"));
    gdtvPara = detailPage(tsPara, navPara, qryPara,
                          {{u"参数(字段)代号", u"paId"},
                           {u"参数名称", u"paName"},
                           {u"数据类型", u"paDataType"},
                           {u"参数值", u"paValue"},
                           {u"备注", u"paMemo"}});
    // Column 2 is paDataType in the list above, counted from zero.
    gdtvPara->column(2).editor = ui::EditorKind::Combo;
    gdtvPara->column(2).comboItems = {QStringLiteral("文本"), QStringLiteral("整数"), QStringLiteral("浮点"),
                                      QStringLiteral("日期"), QStringLiteral("布尔")};
    gdtvPara->applyColumns();
    pgcDetail->addTab(tsPara, QStringLiteral("主表缺省参数设定"));

    tsReport = new QWidget(pgcDetail);
    tsReport->setObjectName(QStringLiteral("tsReport"));
    auto* report = new QVBoxLayout(tsReport);
    navReport = new ui::DbNavigator(tsReport);
    navReport->setDataset(&qryReport);
    report->addWidget(navReport);
    auto* reportForm = new QFormLayout();
    report->addLayout(reportForm);
    report->addStretch();
    edtqryType =
        ui::addDbEditor<ui::DbComboBox>(reportForm, QStringLiteral("主表查询类型："),
                                        QStringLiteral("edtqryType"), &dsReport, QStringLiteral("qryType"));
    // The empty first item stands for no query type. While it is selected, edtqryPKEnter does not
    // start an edit.
    edtqryType->addItems({QString(), QStringLiteral("依表或视图"), QStringLiteral("依存储过程")});
    edtqryPK = ui::addDbEditor<ui::DbEdit>(reportForm, QStringLiteral("主表查询主键："),
                                           QStringLiteral("edtqryPK"), &dsReport, QStringLiteral("qryPK"));
    // Focus entering this editor is caught in eventFilter, which calls edtqryPKEnter.
    edtqryPK->installEventFilter(this);
    ui::addDbEditor<ui::DbComboBox>(reportForm, QStringLiteral("是否有子查询："),
                                    QStringLiteral("edtfrmType"), &dsReport, QStringLiteral("frmType"))
        ->addItems({QString(), QStringLiteral("是"), QStringLiteral("否")});
    ui::addDbEditor<ui::DbEdit>(reportForm, QStringLiteral("子查询主键："), QStringLiteral("edtdqryPK"),
                                &dsReport, QStringLiteral("dqryPK"));
    ui::addDbEditor<ui::DbMemo>(reportForm, QStringLiteral("子查询过程名或SQL语句："),
                                QStringLiteral("edtdqryTbName"), &dsReport, QStringLiteral("dqryTbName"));
    ui::addDbEditor<ui::DbComboBox>(reportForm, QStringLiteral("子查询显示类型："),
                                    QStringLiteral("edtrptShowType"), &dsReport,
                                    QStringLiteral("rptShowType"))
        ->addItems({QStringLiteral("表格"), QStringLiteral("子报表"), QStringLiteral("卡片"),
                    QStringLiteral("图表")});
    ui::addDbCheck(reportForm, QStringLiteral("是否用主查询参数："), QStringLiteral("chkisUseMainQry"),
                   &dsReport, QStringLiteral("isUseMainQry"));
    pgcDetail->addTab(tsReport, QStringLiteral("报表系统参数设定"));

    tsTemp = new QWidget(pgcDetail);
    tsTemp->setObjectName(QStringLiteral("tsTemp"));
    gdtvTemp = detailPage(tsTemp, navTemp, qryTemp,
                          {{u"模块代号", u"tree_id"},
                           {u"报表名称", u"rptName"},
                           {u"格式", u"ext"},
                           {u"更新日期", u"updatedate"}});
    navTemp->btnPost->hide();
    // Of the four columns just rptName, at position 1, can be typed into. The node number comes
    // from detailBeforePost, and format and date are set when a template file is stored.
    for (int c = 0; c < gdtvTemp->columnCount(); ++c) gdtvTemp->column(c).readOnly = c != 1;
    gdtvTemp->applyColumns();
    auto* tempButtons = new QHBoxLayout();
    // The cast relies on detailPage having given the page a QVBoxLayout. Index 1 puts the buttons
    // between the navigator at 0 and the grid, which moves down to 2.
    auto* tempPage = static_cast<QVBoxLayout*>(tsTemp->layout());
    tempPage->insertLayout(1, tempButtons);
    // The table holds the addresses of the member pointers because the buttons do not exist yet;
    // the loop creates each one and stores it through its address.
    const std::pair<QToolButton**, std::pair<const char16_t*, const char16_t*>> tempTools[] = {
        {&btnFile, {u"btnFile", u"文件流"}},
        {&SpeedButton3, {u"SpeedButton3", u"保存"}},
        {&SpeedButton4, {u"SpeedButton4", u"查看"}}};
    for (const auto& [button, names] : tempTools) {
        *button = new QToolButton(tsTemp);
        (*button)->setObjectName(text(names.first));
        (*button)->setText(text(names.second));
        tempButtons->addWidget(*button);
    }
    tempButtons->addStretch();
    pgcDetail->addTab(tsTemp, QStringLiteral("报表模板设定"));
    main->addWidget(pgcDetail, 1);

    // This table copies the pointer values, so it must come after all six buttons have been
    // created; built earlier, it would hold null pointers. The handlers are pointers to virtual
    // methods, so an override in a derived form is the one that gets called.
    const std::pair<QAbstractButton*, void (TfrmSysMenu::*)()> handlers[] = {
        {btnEnableChildNodes, &TfrmSysMenu::btnEnableChildNodesClick},
        {btnDisableChildNodes, &TfrmSysMenu::btnDisableChildNodesClick},
        {btnClose, &TfrmSysMenu::btnCloseClick},
        {btnFile, &TfrmSysMenu::dxDBGrid1Column4EditButtonClick},
        {SpeedButton3, &TfrmSysMenu::SpeedButton3Click},
        {SpeedButton4, &TfrmSysMenu::SpeedButton4Click}};
    for (const auto& [button, handler] : handlers)
        connect(button, &QAbstractButton::clicked, this,
                [this, h = handler] { forms::runHandler([&] { (this->*h)(); }); });
}

void TfrmSysMenu::FormCreate() {
    forms::TfrmBaseTree::FormCreate();
    const std::pair<db::Dataset*, const char16_t*> details[] = {
        {&qryQry, kQrySql}, {&qryPara, kParaSql}, {&qryReport, kReportSql}, {&qryTemp, kTempSql}};
    // The details are prepared but not opened, because their node parameter has no value until
    // tvLeftClick sets it. One handler serves all four, as the dataset being posted is passed in.
    for (const auto& [detail, sql] : details) {
        detail->setConnection(&dm().conSys);
        detail->setSQL(text(sql));
        detail->beforePost.add([this](db::Dataset& d) { detailBeforePost(d); });
    }
    // Opening and scrolling are both hooked, so the details also follow when the tree is loaded or
    // reloaded. If both events arrive for the same leaf, the second call finds the details open
    // and returns at once.
    qryMain.afterScroll.add([this](db::Dataset&) { forms::runHandler([this] { tvLeftClick(); }); });
    qryMain.afterOpen.add([this](db::Dataset&) { forms::runHandler([this] { tvLeftClick(); }); });
    pgcDetail->setEnabled(false);
}

int TfrmSysMenu::currentNode() {
    // A closed or empty tree gives 0, which the callers treat as no node and answer by doing
    // nothing or by clearing the details.
    if (!qryMain.active() || qryMain.isEmpty())
        return 0;
    return int(qryMain.fieldByName(QStringLiteral("NodeID")).asInteger());
}

void TfrmSysMenu::spdQueryClick() {
    forms::TfrmBaseTree::spdQueryClick();
    tvLeft->fullCollapse();
}

// A node with children has no screen of its own: its pages stay disabled.
void TfrmSysMenu::tvLeftClick() {
    const int node = currentNode();
    // Nothing is reloaded while the same leaf stays current, which keeps its open detail rows in
    // place. For a branch qryQry is closed, so the test fails and its children are counted again
    // on each call.
    if (node == detailNode_ && (node == 0 || qryQry.active()))
        return;
    detailNode_ = node;
    // All four are closed before the leaf test, so a branch or an empty tree does not go on
    // showing the rows of the node selected before.
    for (db::Dataset* d : {&qryQry, &qryPara, &qryReport, &qryTemp}) d->close();
    // For node 0 the condition is settled by its first half and the database is not asked.
    const bool leaf =
        node != 0 && dm().conSys.scalar(text(kChildCountSql), {{QStringLiteral("node"), node}}).toInt() == 0;
    pgcDetail->setEnabled(leaf);
    if (!leaf)
        return;
    for (db::Dataset* d : {&qryQry, &qryReport, &qryTemp, &qryPara}) {
        // The parameter is set before opening, so each statement reads the rows of the new node.
        d->setParam(QStringLiteral("node"), node);
        d->open();
    }
}

// Runs before each detail post and ties the row to the node whose details are loaded, overwriting
// any other tree_id in it. Without a node, or with a row that is not being edited, it changes
// nothing.
void TfrmSysMenu::detailBeforePost(db::Dataset& detail) {
    const int node = detailNode_;
    if (node == 0 || !detail.editing())
        return;
    // An edit that changed nothing is left alone, so no value is set in it merely because it was
    // posted.
    if (detail.state() == db::Dataset::State::Insert || detail.modified())
        detail.setValue(QStringLiteral("tree_id"), node);
    // Query-panel fields alone get a number here. It is fetched at the post, so a row that is
    // begun and cancelled uses none up, and an id that is already filled in stays.
    if (&detail == &qryQry && detail.fieldByName(QStringLiteral("id")).isNull())
        detail.setValue(QStringLiteral("id"),
                        dm().conSys.scalar(text(kNextQryIdSql), {{QStringLiteral("node"), node}}));
}

// A new node takes the next number from 100000 up; a top-level one has parent 0.
void TfrmSysMenu::qryMainBeforePost() {
    forms::TfrmBaseTree::qryMainBeforePost();
    // An existing node leaves here and keeps its number, which its detail rows refer to by
    // tree_id.
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    // With 100004 as the highest number the new node gets 100005. If no node has reached 100000
    // yet, coalesce supplies 99999 and the first one gets 100000.
    if (qryMain.fieldByName(QStringLiteral("NodeID")).isNull())
        qryMain.setValue(QStringLiteral("NodeID"), dm().conSys.scalar(text(kNextNodeSql)));
    if (qryMain.fieldByName(QStringLiteral("ParentID")).isNull())
        qryMain.setValue(QStringLiteral("ParentID"), 0);
}

void TfrmSysMenu::spdDeleteClick() {
    if (!dm().CheckFactProp(windowTitle()))
        return;
    deleteNode();
}

void TfrmSysMenu::N2Click() {
    deleteNode();
}

void TfrmSysMenu::deleteNode() {
    const int node = currentNode();
    // A node whose row is still being edited is not deleted; the edit must be posted or cancelled
    // first.
    if (node == 0 || qryMain.editing())
        return;
    // Children are counted before the question is asked, so the user is not made to confirm a
    // delete that is then refused. Without this test the children would stay behind with a
    // ParentID that no longer exists.
    if (dm().conSys.scalar(text(kChildCountSql), {{QStringLiteral("node"), node}}).toInt() > 0) {
        ui::warning(QStringLiteral("该节点下还有子节点，不能删除！"));
        return;
    }
    if (ui::question(QStringLiteral("您是否真的要删除该项？"), ui::mbOK | ui::mbCancel,
                     QStringLiteral("提示！")) != ui::mbOK)
        return;
    try {
        // The statements run in the order of the array, dependent rows first and the S_Tree row
        // last. The commit is reached when all of them have succeeded; a database error on the way
        // goes to the catch, which shows it and leaves the tree as displayed.
        db::Transaction t(dm().conSys);
        for (const char16_t* sql : kDeleteNodeSql)
            dm().conSys.exec(text(sql), {{QStringLiteral("node"), node}});
        t.commit();
    } catch (const db::DbError& e) {
        ui::warning(QStringLiteral("产生异常:") + e.message());
        return;
    }
    // The rows went by direct statements, so the open datasets know nothing of it. With -1 the
    // early return in tvLeftClick does not apply even when the tree is now empty and currentNode
    // gives 0, so the deleted node's details are closed.
    detailNode_ = -1;
    qryMain.refresh();
    tvLeftClick();
}

void TfrmSysMenu::setChildNodesVisible(const QString& flag) {
    const int node = currentNode();
    if (node == 0)
        return;
    try {
        // For node 10 with child 11, its child 12 and that one's child 13, the flag changes on 11
        // and 12, while 10 and 13 keep theirs.
        dm().conSys.exec(text(kChildVisibleSql),
                         {{QStringLiteral("v"), flag}, {QStringLiteral("node"), node}});
    } catch (const db::DbError& e) {
        ui::errorBox(QStringLiteral("系统执行失败，错误信息如下：") + e.message());
        return;
    }
    ui::information(QStringLiteral("系统执行成功！"));
    // The update bypassed qryMain, so the query is run again to show the new flags, and the tree
    // comes back collapsed. After a failed update the method has already returned and the display
    // stays.
    spdQueryClick();
}

void TfrmSysMenu::btnEnableChildNodesClick() {
    setChildNodesVisible(QStringLiteral("1"));
}

void TfrmSysMenu::btnDisableChildNodesClick() {
    setChildNodesVisible(QStringLiteral("0"));
}

bool TfrmSysMenu::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtqryPK && event->type() == QEvent::FocusIn)
        forms::runHandler([this] { edtqryPKEnter(); });
    // The event is passed on after the handler has run, so the editor still receives its focus
    // normally.
    return forms::TfrmBaseTree::eventFilter(watched, event);
}

void TfrmSysMenu::edtqryPKEnter() {
    // An edit starts when the report details are open, a query type is chosen and a node is
    // loaded; the last test rules out both 0 and the -1 set by deleteNode.
    if (!qryReport.active() || edtqryType->currentText().trimmed().isEmpty() || detailNode_ <= 0)
        return;
    if (!qryReport.editing()) {
        // A node without a report configuration gets its row here, and one that has a row gets
        // that row opened for editing. A row already being edited is used as it is, so unsaved
        // entries survive.
        if (qryReport.isEmpty())
            qryReport.append();
        else
            qryReport.edit();
    }
    qryReport.setValue(QStringLiteral("tree_id"), detailNode_);
}

void TfrmSysMenu::dxDBGrid1Column4EditButtonClick() {
    const QString path =
        report::chooseFile(this, QStringLiteral("dlgTemplateFile"), text(kFileFilter), false);
    // An empty path leaves the earlier choice in place. The file is not read until
    // SpeedButton3Click stores it.
    if (!path.isEmpty())
        TemplateFile = path;
}

// The template is stored under its base name with its extension as the format; a file that is
// not a template of its kind is refused and nothing is stored.
void TfrmSysMenu::SpeedButton3Click() {
    if (!qryTemp.active())
        return;
    const QFileInfo info(TemplateFile);
    // The file is looked for again when it is stored, since it may have been moved or deleted
    // after it was chosen.
    if (TemplateFile.isEmpty() || !info.isFile()) {
        ui::errorBox(QStringLiteral("找不到文件") + TemplateFile, QStringLiteral("错误"));
        return;
    }
    const QString suffix = info.suffix().toLower();
    QFile file(TemplateFile);
    if (!file.open(QIODevice::ReadOnly)) {
        ui::errorBox(QStringLiteral("找不到文件") + TemplateFile, QStringLiteral("错误"));
        return;
    }
    // The whole file is read and checked before the dataset is touched, so a refused file leaves
    // no half-filled row in edit.
    const QByteArray bytes = file.readAll();
    try {
        if (suffix != QLatin1String("rls") && suffix != QLatin1String("rmf"))
            throw report::TemplateError(QStringLiteral("文件不是 .rls 或 .rmf 格式"));
        (void)report::ReportTemplate::fromJson(bytes);
    } catch (const report::ReportError& e) {
        ui::warning(QStringLiteral("报表模板无效：") + e.message());
        return;
    }
    // The current row is overwritten, and a row is appended by itself just when the list is empty.
    // To keep the existing template and add another, a new row must be started first; it is then
    // already in edit and skips this block.
    if (!qryTemp.editing()) {
        if (qryTemp.isEmpty())
            qryTemp.append();
        else
            qryTemp.edit();
    }
    // The extension keeps the case it has on disk. A file named Stock.v2.RMF is stored with format
    // .RMF and name Stock.v2, since the split is at the last dot.
    qryTemp.setValue(QStringLiteral("ext"), QString(QLatin1Char('.') + info.suffix()));
    qryTemp.setValue(QStringLiteral("rptName"), info.completeBaseName());
    qryTemp.setValue(QStringLiteral("updatedate"), dm().conSys.scalar(text(kServerTimeSql)));
    qryTemp.setValue(QStringLiteral("rptEntity"), bytes);
    // Posting runs detailBeforePost, which adds the node number, so it is not set here.
    qryTemp.post();
}

// Previewed by its format: a custom report (.rmf) through the custom report, a grid report as
// a plain report of its template.
void TfrmSysMenu::SpeedButton4Click() {
    if (!qryTemp.active() || qryTemp.isEmpty())
        return;
    // Brings the stored format to one form, so that .RMF, .rmf and rmf all become rmf for the
    // comparison below.
    QString ext = qryTemp.value(QStringLiteral("ext")).toString().trimmed().toLower();
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    // The directory and the preview file are deleted when this object goes out of scope, so the
    // file exists only until the method returns.
    QTemporaryDir dir;
    const QString path =
        dir.filePath(QStringLiteral("preview.") + (ext.isEmpty() ? QStringLiteral("rls") : ext));
    {
        // The inner block ends the life of the file object, which flushes and closes it. Without
        // that the preview could read a file whose last bytes are still in the buffer.
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            return;
        out.write(qryTemp.value(QStringLiteral("rptEntity")).toByteArray());
    }
    // The custom preview is a hook that may be unset. In that case an rmf template takes the same
    // path as a grid report.
    if (ext == QLatin1String("rmf") && forms::customReporting().preview) {
        forms::customReporting().preview(forms::CustomReportSource{this, {}, {}}, path);
        return;
    }
    report::Report report;
    // If the template cannot be loaded, no preview opens.
    if (report::loadReportTemplate(report, path))
        report::previewReport(report, this);
}

void TfrmSysMenu::btnCloseClick() {
    close();
}

}  // namespace torva::admin
