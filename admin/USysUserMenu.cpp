/*
 * Shows the rows of S_Tree as a tree of check boxes and writes ticks back through one updatable
 * dataset, qryTree. fill builds the tree from the open query and stores each row's index in its
 * item, and that index is the only link from an item back to its row. A tick travels through
 * itemChanged to flagTicked, which moves the dataset to that row and puts it in edit. At most one
 * row is pending at a time: moving to another node, E1Click or btnOKClick posts it, and
 * btnCancelClick drops it. The dataset must not be reordered or reopened without a new fill, or
 * the stored indexes would point at other rows.
 */
#include "admin/USysUserMenu.h"

#include "framework/core/Udm.h"
#include "framework/ui/messages.h"

#include <QHash>
#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace torva::admin {

namespace {

// Cells are read by position: 0 is NodeID, 1 ParentID, 2 Text and 3 to 8 the flags. A column added
// or moved here must be followed in fill and itemOf.
constexpr char16_t kTreeSql[] =
    uR"(select NodeID, ParentID, Text, azxt, showt, azxs, shows, azxc, showc from S_Tree
where Visible = '1' order by OrderID)";
// Columns after the menu name, in the order of the query's flag fields.
constexpr const char* kFlags[] = {"azxt", "showt", "azxs", "shows", "azxc", "showc"};
// Runs parallel to kFlags: tree column 3 shows the third caption, 子公司 执行, and writes the third
// field, azxs.
constexpr const char16_t* kFlagCaptions[] = {u"集团\n执行",   u"集团\n显示", u"子公司\n执行",
                                             u"子公司\n显示", u"分厂\n执行", u"分厂\n显示"};
// Data role, on column 0, under which an item keeps its zero-based row index in qryTree.
constexpr int kRecordRole = Qt::UserRole;

}  // namespace

TfrmSysUserMenu::TfrmSysUserMenu(QWidget* parent) : forms::TfrmBaseSDI(parent), qryTree(this) {
    setObjectName(QStringLiteral("frmSysUserMenu"));
    setWindowTitle(QStringLiteral("用户菜单设置"));
    resize(720, 560);
    auto* layout = new QVBoxLayout(pnlClient);
    layout->setContentsMargins(0, 0, 0, 0);
    tlMenu = new QTreeWidget(pnlClient);
    tlMenu->setObjectName(QStringLiteral("tlMenu"));
    QStringList headers{QStringLiteral(" 系统功能列表")};
    for (const char16_t* caption : kFlagCaptions) headers << QString::fromUtf16(caption);
    tlMenu->setHeaderLabels(headers);
    tlMenu->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tlMenu->header()->setStretchLastSection(false);
    layout->addWidget(tlMenu);

    pmMenu = new QMenu(tlMenu);
    pmMenu->setObjectName(QStringLiteral("pmMenu"));
    const std::pair<QAction**, std::pair<const char16_t*, void (TfrmSysUserMenu::*)()>> items[] = {
        {&E1, {u"保存设置(&E)", &TfrmSysUserMenu::E1Click}},
        {&A1, {u"全部展开(&A)", &TfrmSysUserMenu::A1Click}},
        {&B1, {u"全部收缩(&B)", &TfrmSysUserMenu::B1Click}},
        {&N2, {u"展开子功能列表(&C)", &TfrmSysUserMenu::N2Click}},
        {&N3, {u"收缩子功能列表(&D)", &TfrmSysUserMenu::N3Click}}};
    for (const auto& [action, item] : items) {
        *action = pmMenu->addAction(QString::fromUtf16(item.first));
        // The handler is captured by value because item refers to an array that is gone when the
        // constructor returns. Calling through the member pointer still reaches an override in a
        // derived class.
        connect(*action, &QAction::triggered, this,
                [this, h = item.second] { forms::runHandler([&] { (this->*h)(); }); });
    }
    tlMenu->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the click in viewport coordinates, so the viewport and not the tree
    // does the mapping; otherwise the menu would open shifted by the header's height.
    connect(tlMenu, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmMenu->popup(tlMenu->viewport()->mapToGlobal(at)); });
    connect(tlMenu, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        forms::runHandler([&] { flagTicked(item, column); });
    });
    // Needs the tree built above. Called from the constructor, it runs this class's version even
    // when a derived class overrides it.
    FormCreate();
}

void TfrmSysUserMenu::FormCreate() {
    qryTree.setConnection(&core::dm->conSys);
    qryTree.setSQL(QString::fromUtf16(kTreeSql));
    qryTree.setUpdateTable(QStringLiteral("S_Tree"), {QStringLiteral("NodeID")});
    try {
        qryTree.open();
    } catch (const db::DbError& e) {
        ui::warning(QStringLiteral("产生异常:") + e.message());
    }
    // Also runs after a failed open; fill then just leaves the tree empty.
    fill();
}

// The top-level nodes (ParentID 0) are the roots; a node whose parent is not in use shows at the
// top as well, so its flags can still be set.
void TfrmSysUserMenu::fill() {
    // Keeps itemChanged from reaching flagTicked while the tree is rebuilt, so that filling is
    // never taken for a user's tick.
    const QSignalBlocker blocker(tlMenu);
    tlMenu->clear();
    if (!qryTree.active())
        return;
    // Two passes are needed: rows arrive by OrderID, so a child may come before its parent. All
    // items are made first and linked afterwards.
    QHash<qint64, QTreeWidgetItem*> byNode;
    std::vector<std::pair<qint64, QTreeWidgetItem*>> items;
    for (int r = 0; r < qryTree.recordCount(); ++r) {
        auto* item = new QTreeWidgetItem;
        item->setText(0, qryTree.cell(r, 2).toString());
        item->setData(0, kRecordRole, r);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Only the text 1 counts as ticked; null, empty or other values show unticked. For i = 2
        // the cell is 5 (azxs) and the tree column 3.
        for (int i = 0; i < 6; ++i)
            item->setCheckState(
                i + 1, qryTree.cell(r, 3 + i).toString() == QLatin1String("1") ? Qt::Checked : Qt::Unchecked);
        byNode.insert(qryTree.cell(r, 0).toLongLong(), item);
        items.emplace_back(qryTree.cell(r, 1).toLongLong(), item);
    }
    for (const auto& [parent, item] : items) {
        // A parent that was not loaded gives nullptr here. A node naming itself as parent also
        // goes to the top, since an item cannot be its own child.
        QTreeWidgetItem* owner = parent == 0 ? nullptr : byNode.value(parent);
        if (owner && owner != item)
            owner->addChild(item);
        else
            tlMenu->addTopLevelItem(item);
    }
}

QTreeWidgetItem* TfrmSysUserMenu::itemOf(int nodeId) const {
    for (QTreeWidgetItemIterator it(tlMenu); *it; ++it) {
        const int record = (*it)->data(0, kRecordRole).toInt();
        if (record >= 0 && record < qryTree.recordCount() && qryTree.cell(record, 0).toInt() == nodeId)
            return *it;
    }
    return nullptr;
}

// A tick edits its node's row; a row still pending on another node is posted first.
void TfrmSysUserMenu::flagTicked(QTreeWidgetItem* item, int column) {
    // Column 0 holds the name and has no flag, so changes there are ignored.
    if (!item || column < 1 || column > 6 || !qryTree.active())
        return;
    const int record = item->data(0, kRecordRole).toInt();
    // Posting comes before the move so that the edit is saved on its own row. With row 4 pending,
    // a tick on row 7 posts 4, moves to 7 and edits it; a second tick on row 7 only sets another
    // field.
    if (qryTree.editing() && qryTree.recNo() != record)
        qryTree.post();
    if (qryTree.recNo() != record)
        qryTree.setRecNo(record);
    if (!qryTree.editing())
        qryTree.edit();
    qryTree.setValue(QString::fromLatin1(kFlags[column - 1]),
                     item->checkState(column) == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"));
}

void TfrmSysUserMenu::btnOKClick() {
    try {
        if (qryTree.editing())
            qryTree.post();
    } catch (const db::DbError& e) {
        ui::warning(QStringLiteral("产生异常:") + e.message());
        // Leaves before the base handler runs, so a row that could not be posted stays pending and
        // can be corrected or cancelled.
        return;
    }
    forms::TfrmBaseSDI::btnOKClick();
}

// Only the pending row is undone; rows posted earlier while moving between nodes stay saved.
void TfrmSysUserMenu::btnCancelClick() {
    if (qryTree.editing())
        qryTree.cancel();
    forms::TfrmBaseSDI::btnCancelClick();
}

void TfrmSysUserMenu::E1Click() {
    if (qryTree.editing())
        qryTree.post();
}

void TfrmSysUserMenu::A1Click() {
    tlMenu->expandAll();
}

void TfrmSysUserMenu::B1Click() {
    tlMenu->collapseAll();
}

void TfrmSysUserMenu::setExpandedDeep(QTreeWidgetItem* item, bool expanded) {
    item->setExpanded(expanded);
    for (int i = 0; i < item->childCount(); ++i) setExpandedDeep(item->child(i), expanded);
}

void TfrmSysUserMenu::N2Click() {
    if (QTreeWidgetItem* item = tlMenu->currentItem())
        setExpandedDeep(item, true);
}

void TfrmSysUserMenu::N3Click() {
    if (QTreeWidgetItem* item = tlMenu->currentItem())
        setExpandedDeep(item, false);
}

}  // namespace torva::admin
