/*
 * Shows the rows of qryMain as a tree and turns the tree's popup commands into edits of that
 * dataset. The handlers use moveToNode to reach the row behind an item, and additions and text
 * changes stay pending in qryMain until they are posted. SetTreeFields has to run before the popup
 * is used, because the handlers address columns through the names it stores. TfrmBaseClassTree
 * puts a depth limit and a check for children in front of the base handlers and reads the tree
 * again after a save.
 */
#include "framework/forms/UbaseTree.h"

#include "framework/db/dberror.h"
#include "framework/forms/UBaseSDI.h"
#include "framework/ui/messages.h"
#include "framework/ui/treeview.h"

#include <QAbstractItemDelegate>
#include <QHBoxLayout>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>

namespace torva::forms {

TfrmBaseTree::TfrmBaseTree(QWidget* parent) : TfrmBase(parent) {
    setObjectName(QStringLiteral("frmBaseTree"));
    setWindowTitle(QStringLiteral("树形模板基类"));
    spdCancel->hide();

    auto* layout = new QHBoxLayout(pnlClient);
    layout->setContentsMargins(0, 0, 0, 0);
    splLeft = new QSplitter(Qt::Horizontal, pnlClient);
    splLeft->setObjectName(QStringLiteral("splLeft"));
    layout->addWidget(splLeft);
    pgcLeft = new QTabWidget(splLeft);
    pgcLeft->setObjectName(QStringLiteral("pgcLeft"));
    tsTree = new QWidget(pgcLeft);
    tsTree->setObjectName(QStringLiteral("tsTree"));
    auto* page = new QHBoxLayout(tsTree);
    page->setContentsMargins(0, 0, 0, 0);
    tvLeft = new ui::DbTreeView(tsTree);
    tvLeft->setObjectName(QStringLiteral("tvLeft"));
    // With no edit triggers, clicks and keys open no editor; N1Click opens it in code after
    // checking TreeEditable.
    tvLeft->setEditTriggers(QAbstractItemView::NoEditTriggers);
    page->addWidget(tvLeft);
    pgcLeft->addTab(tsTree, QStringLiteral("树形列表"));
    pnlMain = new QWidget(splLeft);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    splLeft->addWidget(pgcLeft);
    splLeft->addWidget(pnlMain);
    splLeft->setStretchFactor(1, 1);

    pmMat = new QMenu(tvLeft);
    pmMat->setObjectName(QStringLiteral("pmMat"));
    // The member pointers name virtual handlers, so a call through them reaches an override such
    // as TfrmBaseClassTree::N4Click. The lambda below copies the pointer because this table ends
    // with the constructor.
    const std::pair<QAction**, std::pair<const char16_t*, void (TfrmBaseTree::*)()>> items[] = {
        {&N19, {u"增加节点", &TfrmBaseTree::N19Click}},
        {&N4, {u"添加子节点", &TfrmBaseTree::N4Click}},
        {&N1, {u"编辑节点", &TfrmBaseTree::N1Click}},
        {&N2, {u"删除节点", &TfrmBaseTree::N2Click}}};
    for (const auto& [action, item] : items) {
        *action = pmMat->addAction(QString::fromUtf16(item.first));
        connect(*action, &QAction::triggered, this,
                [this, h = item.second] { runHandler([&] { (this->*h)(); }); });
    }
    tvLeft->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tvLeft, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmMat->popup(tvLeft->viewport()->mapToGlobal(at)); });
    // itemChanged also fires when code changes an item, so nodeTextEdited compares the item with
    // editedItem_.
    connect(tvLeft, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item) { runHandler([&] { nodeTextEdited(item); }); });
    // The delegate commits the text before it closes the editor, so an accepted change has already
    // reached nodeTextEdited; after an abandoned edit this clears the mark.
    connect(tvLeft->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this] { editedItem_ = nullptr; });
}

void TfrmBaseTree::SetTreeFields(const QString& keyField, const QString& parentField,
                                 const QString& displayField) {
    KeyField = keyField;
    ParentField = parentField;
    DisplayField = displayField;
    tvLeft->setDataset(&qryMain, keyField, parentField, displayField);
}

// The tree follows every change of the main query's rows, so its items do not outlive a post,
// an insert or a delete: callers take what they need from a node before moving the query.
bool TfrmBaseTree::moveToNode(QTreeWidgetItem* item) {
    const int record = tvLeft->recordOf(item);
    if (!item || !qryMain.active() || record < 0 || record >= qryMain.recordCount())
        return false;
    qryMain.setRecNo(record);
    // The position is read back so that a move that did not take place is reported and the caller
    // does not change another row.
    return qryMain.recNo() == record;
}

void TfrmBaseTree::N19Click() {
    if (!qryMain.active())
        return;
    qryMain.post();  // a node still pending is saved first, as moving off it would
    // Without a usable current node the parent stays an invalid value, which makes the new row a
    // root at the end.
    QVariant parentValue;
    int at = qryMain.recordCount();
    if (moveToNode(tvLeft->currentItem())) {
        parentValue = qryMain.value(ParentField);
        // Records count from 0: with five rows and row 1 selected, at is 2 and the row is inserted
        // there; with row 4 selected, at is 5 and the row is appended.
        at = qryMain.recNo() + 1;
    }
    // Inserted right behind the selected row, the new row follows it among its siblings.
    if (at < qryMain.recordCount()) {
        qryMain.setRecNo(at);
        qryMain.insert();
    } else {
        qryMain.append();
    }
    qryMain.setValue(ParentField, parentValue);
    qryMain.setValue(DisplayField, QStringLiteral("New Item"));
    SetEditButtons();
}

void TfrmBaseTree::N4Click() {
    if (!qryMain.active())
        return;
    // Posted before the current item is read, because the post can replace the tree's items.
    qryMain.post();
    QTreeWidgetItem* selected = tvLeft->currentItem();
    if (!moveToNode(selected))
        return;
    // Text, key and record number are taken before the append, after which selected may no longer
    // exist. The new row goes to the end, so parentRecord still leads to the parent.
    const QString text = QStringLiteral("Child of ") + selected->text(0);
    const QVariant parentValue = qryMain.value(KeyField);
    const int parentRecord = qryMain.recNo();
    qryMain.append();
    qryMain.setValue(ParentField, parentValue);
    qryMain.setValue(DisplayField, text);
    SetEditButtons();
    if (QTreeWidgetItem* owner = tvLeft->itemForRecord(parentRecord))
        owner->setExpanded(true);
}

void TfrmBaseTree::N1Click() {
    QTreeWidgetItem* selected = tvLeft->currentItem();
    if (!selected || !TreeEditable)
        return;
    // Changing the flags emits itemChanged itself; editedItem_ is set afterwards so that this
    // signal is ignored.
    selected->setFlags(selected->flags() | Qt::ItemIsEditable);
    editedItem_ = selected;
    tvLeft->editItem(selected, 0);
}

void TfrmBaseTree::nodeTextEdited(QTreeWidgetItem* item) {
    if (!item || item != editedItem_)
        return;
    // Cleared first, so that item changes caused by moving or editing the row are not taken for
    // another entry.
    editedItem_ = nullptr;
    const QString text = item->text(0);
    if (!moveToNode(item))
        return;
    qryMain.edit();
    qryMain.setValue(DisplayField, text);
    SetEditButtons();
}

void TfrmBaseTree::N2Click() {
    QTreeWidgetItem* selected = tvLeft->currentItem();
    if (!selected || !qryMain.active() || qryMain.isEmpty())
        return;
    if (ui::question(QStringLiteral("您是否真的要删除该项？"), ui::mbOK | ui::mbCancel,
                     QStringLiteral("提示！")) != ui::mbOK)
        return;
    // The current item is fetched again because the tree may have changed while the question was
    // open.
    if (moveToNode(tvLeft->currentItem()))
        qryMain.remove();
}

// rules_ copies the struct but not the texts it points to, so both must live as long as the
// screen.
TfrmBaseClassTree::TfrmBaseClassTree(QWidget* parent, const ClassTreeRules& rules)
    : TfrmBaseTree(parent), rules_(rules) {}

void TfrmBaseClassTree::N4Click() {
    int level = 0;
    const QTreeWidgetItem* item = tvLeft->currentItem();
    for (const QTreeWidgetItem* p = item ? item->parent() : nullptr; p; p = p->parent()) ++level;
    // A root has level 0. With levels = 3 a child may be added at levels 0 and 1, while a node at
    // level 2 is refused.
    if (level >= rules_.levels - 1) {
        ui::warning(QString::fromUtf16(rules_.tooDeep));
        if (qryMain.editing())
            qryMain.cancel();
        return;
    }
    TfrmBaseTree::N4Click();
}

void TfrmBaseClassTree::spdSaveClick() {
    try {
        TfrmBaseTree::spdSaveClick();
    } catch (const db::RefusedError& e) {
        ui::warning(e.message());
        qryMain.cancel();
        SetBrowseButtons();
        return;
    }
    // A save that failed keeps the row in edit; it draws its number again at the next save.
    if (qryMain.editing())
        return;
    // The query replaces the tree's items, so they are expanded only afterwards.
    spdQueryClick();
    tvLeft->expandAll();
}

// Counts the children among the tree's items, so it knows the loaded rows and does not ask the
// database. With nothing selected it returns false and leaves the case to the base handler.
bool TfrmBaseClassTree::refuseWithChildren() {
    const QTreeWidgetItem* selected = tvLeft->currentItem();
    if (selected && selected->childCount() > 0) {
        ui::warning(QString::fromUtf16(rules_.hasChildren));
        return true;
    }
    return false;
}

void TfrmBaseClassTree::spdDeleteClick() {
    if (refuseWithChildren())
        return;
    TfrmBaseTree::spdDeleteClick();
}

// The tree's own 删除节点 keeps the same rule: sub-classes never lose their parent.
void TfrmBaseClassTree::N2Click() {
    // Checked before the base handler, so no confirmation is asked for a class that is going to be
    // refused.
    if (refuseWithChildren())
        return;
    TfrmBaseTree::N2Click();
}

}  // namespace torva::forms
