/*
 * Edits a tree of classes and, for the current class, a grid of its items. qryMain feeds the tree
 * and the class editors, and qryItem hangs on it through a master link, so moving to another class
 * changes the item list. Class actions go through the tree base, with checks added here that throw
 * RefusedError to stop them; the items have their own buttons and editing state. Dataset events
 * join the two sides: a pending item is posted when the class row moves or closes, and posting or
 * cancelling an item resets the buttons.
 */
#include "finance/UFICheckItem.h"

#include "framework/core/Udm.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/treeview.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::finance {

namespace {

constexpr char16_t kItemsSql[] =
    uR"(select * from FI_CheckItem where compid = :compid and clsid = :clsid order by itemid)";
constexpr char16_t kItemCountSql[] =
    uR"(select count(*) from FI_CheckItem where compid = :compid and clsid = :clsid)";
constexpr char16_t kChildCountSql[] =
    uR"(select count(*) from FI_CheckItemCls where compid = :compid and pid = :clsid)";
constexpr char16_t kServerTimeSql[] = uR"(select getdate())";

constexpr char16_t kRequired[] = u"红色部分为必输项，不能为空";
constexpr char16_t kChooseParent[] = u"请先选择上层目录！";
constexpr char16_t kHasItems[] = u"此目录已经含有明细项目，不能再增加子目录！";
constexpr char16_t kLowestOnly[] = u"只能在最底层目录增加！";
constexpr char16_t kNotDeletable[] = u"该类别下有子类别或明细项目，不能删除！";

}  // namespace

TfrmFICheckItem::TfrmFICheckItem(QWidget* parent) : forms::TfrmBaseTree(parent), qryItem(this) {
    setObjectName(QStringLiteral("frmFICheckItem"));
    setWindowTitle(QStringLiteral("核算项目"));
    SetTreeFields(QStringLiteral("clsID"), QStringLiteral("pid"), QStringLiteral("clsID"));
    tvLeft->setDisplayCaption(QStringLiteral("类别代号"));
    tvLeft->addColumn(QStringLiteral("类别名称"), QStringLiteral("clsName"), 140);
    spdColWidth->show();
    connect(spdColWidth, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { spdColWidthClick(); }); });

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    auto* grid = new QGridLayout(editors);
    grid->setContentsMargins(6, 6, 6, 6);
    ui::EditorGrid block(grid, &dsMain, 3, QStringLiteral("dbedt"));
    dbedtClsID = block.add<ui::DbEdit>(0, 0, QStringLiteral("类别代号"), QStringLiteral("clsID"), true);
    dbedtClsID->keyField = true;
    dbedtClsName = block.add<ui::DbEdit>(0, 1, QStringLiteral("类别名称"), QStringLiteral("clsName"));
    dbedtPid = block.add<ui::DbEdit>(0, 2, QStringLiteral("上层代号"), QStringLiteral("pid"));
    // pid is filled in code by appendTopClass and N4Click, so its editor stays read-only and no
    // parent is typed by hand.
    dbedtPid->keepReadOnly = true;
    dbedtPid->setReadOnly(true);
    block.stretchEditorColumns();
    panel->addWidget(editors);

    auto* buttons = new QWidget(pnlMain);
    auto* line = new QHBoxLayout(buttons);
    line->setContentsMargins(2, 0, 2, 0);
    // b is a reference, so the lambda fills the member itself; h is captured by value in the click
    // handler, which outlives this constructor.
    auto button = [&](QToolButton*& b, const QString& name, const QString& text,
                      void (TfrmFICheckItem::*h)()) {
        b = new QToolButton(buttons);
        b->setObjectName(name);
        b->setText(text);
        b->setAutoRaise(true);
        line->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, h] { forms::runHandler([&] { (this->*h)(); }); });
    };
    button(spdDNew, QStringLiteral("spdDNew"), QStringLiteral("新增(&A)"), &TfrmFICheckItem::spdDNewClick);
    button(spdDEdit, QStringLiteral("spdDEdit"), QStringLiteral("修改(&E)"), &TfrmFICheckItem::spdDEditClick);
    spdDDelete = new QToolButton(buttons);
    spdDDelete->setObjectName(QStringLiteral("spdDDelete"));
    spdDDelete->setText(QStringLiteral("删除(&D)"));
    spdDDelete->hide();
    line->addWidget(spdDDelete);
    button(SpeedButton2, QStringLiteral("SpeedButton2"), QStringLiteral("保存(&S)"),
           &TfrmFICheckItem::SpeedButton2Click);
    button(SpeedButton3, QStringLiteral("SpeedButton3"), QStringLiteral("取消(&C)"),
           &TfrmFICheckItem::SpeedButton3Click);
    line->addStretch();
    panel->addWidget(buttons);

    auto* items = new ui::Grid(pnlMain);
    gdtvItem = items->view();
    gdtvItem->setObjectName(QStringLiteral("gdtvItem"));
    gdtvItem->setDataset(&qryItem);
    const std::pair<const char16_t*, const char16_t*> columns[] = {
        {u"代号", u"itemid"}, {u"全称", u"itemLName"}, {u"简称", u"itemSName"}, {u"流向", u"orientation"}};
    for (const auto& [caption, field] : columns)
        gdtvItem->addColumn(QString::fromUtf16(caption), QString::fromUtf16(field), 120);
    gdtvItem->applyColumns();
    panel->addWidget(items, 1);
    // Needs the grid and the four buttons to exist, as setItemEditing dereferences them. The form
    // starts with New and Edit enabled, Save and Cancel disabled.
    setItemEditing(false);

    // An item typed but not saved goes with its class before the list follows another one.
    qryMain.afterScroll.add([this](db::Dataset&) { postItem(); });
    qryMain.beforeClose.add([this](db::Dataset&) { postItem(); });
    qryItem.setConnection(&dm().dbcon);
    qryItem.setSQL(QString::fromUtf16(kItemsSql));
    // The pairs carry the names of the parameters in kItemsSql: compid and clsid come from the
    // current class row, which makes the item list follow the tree.
    qryItem.setMaster(&qryMain, {{QStringLiteral("compid"), QStringLiteral("compid")},
                                 {QStringLiteral("clsid"), QStringLiteral("clsID")}});
    // The item takes its class when it is appended, so it belongs to the class it was started
    // under.
    qryItem.onNewRecord.add([this](db::Dataset& d) {
        d.setCurrentCell(d.fieldIndex(QStringLiteral("clsid")), qryMain.value(QStringLiteral("clsID")));
    });
    // Stamps an item whether the post comes from the Save button or from a move in the tree. The
    // time is asked of the database server at each post, so workstations with differing clocks
    // write comparable times.
    qryItem.beforePost.add([this](db::Dataset& d) {
        d.setValue(QStringLiteral("compid"), dm().CompID);
        d.setValue(QStringLiteral("updid"), dm().UserID);
        d.setValue(QStringLiteral("updtime"), dm().dbcon.scalar(QString::fromUtf16(kServerTimeSql)));
    });
    // The return to browsing hangs on the dataset's events rather than on the buttons, so a post
    // made while the tree moves also switches the buttons back.
    qryItem.afterPost.add([this](db::Dataset&) { setItemEditing(false); });
    qryItem.afterCancel.add([this](db::Dataset&) { setItemEditing(false); });
}

// Does nothing unless an item is being edited, which lets the scroll and close handlers call it
// freely. postEditor comes first because it hands over the cell still being typed; the post would
// otherwise miss that text.
void TfrmFICheckItem::postItem() {
    if (qryItem.editing()) {
        gdtvItem->postEditor();
        qryItem.post();
    }
}

// Keeps the two pairs of buttons opposite: New and Edit work while browsing, Save and Cancel while
// editing. The grid accepts typing in the second state only.
void TfrmFICheckItem::setItemEditing(bool editing) {
    gdtvItem->setAutoEdit(editing);
    spdDNew->setEnabled(!editing);
    spdDEdit->setEnabled(!editing);
    SpeedButton2->setEnabled(editing);
    SpeedButton3->setEnabled(editing);
}

// The tree base checks no required field, so the class code is checked here; the level is the
// depth of the class's node in the tree.
void TfrmFICheckItem::qryMainBeforePost() {
    if (qryMain.editing()) {
        // A code of blanks counts as empty. The throw leaves before the base method runs, and the
        // editor stays red until a later post passes this check.
        if (qryMain.value(QStringLiteral("clsID")).toString().trimmed().isEmpty()) {
            dbedtClsID->setStyleSheet(QStringLiteral("background-color: red;"));
            throw db::RefusedError(QString::fromUtf16(kRequired));
        }
        dbedtClsID->setStyleSheet(QString());
        int level = 0;
        QTreeWidgetItem* selected = tvLeft->itemForRecord(qryMain.recNo());
        if (!selected)
            selected = tvLeft->currentItem();
        // Each step up to a parent adds one: a top node gets 0, its child 1 and a grandchild 2.
        // With no node at all the level stays 0.
        for (QTreeWidgetItem* node = selected; node && node->parent(); node = node->parent()) ++level;
        qryMain.setValue(QStringLiteral("clsLevel"), level);
    }
    forms::TfrmBaseTree::qryMainBeforePost();
}

// Shared by N19Click and spdAddClick. Pending changes are posted before the append, and the null
// pid leaves the new class without a parent.
void TfrmFICheckItem::appendTopClass() {
    if (!qryMain.active())
        return;
    qryMain.post();
    qryMain.append();
    qryMain.setValue(QStringLiteral("clsName"), QStringLiteral("NewItem"));
    qryMain.setValue(QStringLiteral("pid"), QVariant());
    SetEditButtons();
}

void TfrmFICheckItem::N19Click() {
    appendTopClass();
}

void TfrmFICheckItem::spdAddClick() {
    if (!dm().CheckFactProp(windowTitle()))
        return;
    appendTopClass();
}

void TfrmFICheckItem::N4Click() {
    if (!qryMain.active())
        return;
    // Posted before the parent is looked up, since setRecNo and append below both change the
    // current row.
    qryMain.post();
    const int record = tvLeft->recordOf(tvLeft->currentItem());
    // Checks both ends before the value is used as a row number: with 5 records, 0 to 4 pass.
    if (record < 0 || record >= qryMain.recordCount())
        throw db::RefusedError(QString::fromUtf16(kChooseParent));
    qryMain.setRecNo(record);
    // Read before the append, which makes the new row current. A parent with code 10 and name Cash
    // gives a class with pid 10 named "Child of Cash".
    const QVariant parent = qryMain.value(QStringLiteral("clsID"));
    const QString name = qryMain.value(QStringLiteral("clsName")).toString();
    const int items = dm().dbcon
                          .scalar(QString::fromUtf16(kItemCountSql), {{QStringLiteral("compid"), dm().CompID},
                                                                      {QStringLiteral("clsid"), parent}})
                          .toInt();
    // A class holds either sub-classes or items, so the refusal comes before anything is appended.
    // spdDNewClick keeps the same rule from the item side.
    if (items > 0)
        throw db::RefusedError(QString::fromUtf16(kHasItems));
    qryMain.append();
    qryMain.setValue(QStringLiteral("pid"), parent);
    qryMain.setValue(QStringLiteral("clsName"), QString(QStringLiteral("Child of ") + name));
    SetEditButtons();
    if (QTreeWidgetItem* owner = tvLeft->itemForRecord(record))
        owner->setExpanded(true);
}

// Returns quietly when there is no stored class to check or one is being edited, and throws when
// the class has sub-classes or items. The items are counted only if no sub-class was found.
void TfrmFICheckItem::checkDeletable() {
    if (!qryMain.active() || qryMain.isEmpty() || qryMain.state() != db::Dataset::State::Browse)
        return;
    const db::Params params{{QStringLiteral("compid"), dm().CompID},
                            {QStringLiteral("clsid"), qryMain.value(QStringLiteral("clsID"))}};
    if (dm().dbcon.scalar(QString::fromUtf16(kChildCountSql), params).toInt() > 0 ||
        dm().dbcon.scalar(QString::fromUtf16(kItemCountSql), params).toInt() > 0)
        throw db::RefusedError(QString::fromUtf16(kNotDeletable));
}

// Sub-classes and items of a deleted class would stay in the tables out of sight of the tree.
void TfrmFICheckItem::spdDeleteClick() {
    // A refusal is thrown from here, so the base deletion below is not reached.
    checkDeletable();
    forms::TfrmBaseTree::spdDeleteClick();
}

void TfrmFICheckItem::N2Click() {
    // Brings the dataset to the node selected in the tree first, so that the check looks at that
    // class.
    if (QTreeWidgetItem* node = tvLeft->currentItem(); node && qryMain.active()) {
        const int record = tvLeft->recordOf(node);
        if (record >= 0 && record < qryMain.recordCount())
            qryMain.setRecNo(record);
    }
    checkDeletable();
    forms::TfrmBaseTree::N2Click();
}

void TfrmFICheckItem::spdQueryClick() {
    forms::TfrmBaseTree::spdQueryClick();
    if (!qryMain.active())
        return;
    // Opened once; afterwards the master link keeps the list in step with the class. The widths
    // are read under the window title, the name spdColWidthClick saves them under.
    if (!qryItem.active())
        qryItem.open();
    dm().ReadColWidths(*gdtvItem, windowTitle());
}

void TfrmFICheckItem::spdDNewClick() {
    if (!qryMain.active())
        return;
    QTreeWidgetItem* node = tvLeft->currentItem();
    if (node && node->childCount() > 0)
        throw db::RefusedError(QString::fromUtf16(kLowestOnly));
    // Items belong to a saved class: a class still being typed is saved first.
    if (qryMain.editing()) {
        qryMain.post();
        SetBrowseButtons();
    }
    // Tested after the post above, so a first class that was still being typed already counts.
    if (qryMain.isEmpty())
        return;
    if (!qryItem.active())
        qryItem.open();
    qryItem.append();
    setItemEditing(true);
}

void TfrmFICheckItem::spdDEditClick() {
    if (!qryItem.active() || qryItem.isEmpty())
        return;
    qryItem.edit();
    setItemEditing(true);
}

// Leaves the buttons alone: the afterPost handler switches them once the item is posted.
void TfrmFICheckItem::SpeedButton2Click() {
    postItem();
}

void TfrmFICheckItem::SpeedButton3Click() {
    if (qryItem.editing())
        qryItem.cancel();
    // cancel already does this through afterCancel; the direct call also resets the buttons when
    // no item was being edited.
    setItemEditing(false);
}

void TfrmFICheckItem::spdColWidthClick() {
    dm().SaveColWidths(*gdtvItem, windowTitle());
}

}  // namespace torva::finance
