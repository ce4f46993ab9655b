#pragma once
// TfrmBaseTree: the base of the tree administration screens (users, menus, departments, regions,
// flow charts). A tree of the main query's rows on the left page "树形列表", each descendant
// naming the key, parent and display fields (rows whose parent is null are the roots), and the
// tree's popup to add a node, add a child, edit a node's text and delete a node. A node added
// from the popup is a new row of the main query, saved with the toolbar's 保存.
#include "framework/forms/Ubase.h"

class QAction;
class QMenu;
class QSplitter;
class QTabWidget;
class QTreeWidgetItem;

namespace torva::ui {
class DbTreeView;
}

namespace torva::forms {

class TfrmBaseTree : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmBaseTree(QWidget* parent = nullptr);

    QSplitter* splLeft = nullptr;
    QTabWidget* pgcLeft = nullptr;
    QWidget* tsTree = nullptr;
    ui::DbTreeView* tvLeft = nullptr;
    QWidget* pnlMain = nullptr;  // the descendant's list and editors, right of the tree
    QMenu* pmMat = nullptr;
    QAction *N19 = nullptr, *N4 = nullptr, *N1 = nullptr, *N2 = nullptr;

    QString KeyField, ParentField, DisplayField;
    // Descendants whose node texts may be edited in place set this.
    bool TreeEditable = false;
    // Binds the tree to the main query through the descendant's fields.
    void SetTreeFields(const QString& keyField, const QString& parentField, const QString& displayField);

    // Published handlers: 增加节点, 添加子节点, 编辑节点, 删除节点.
    virtual void N19Click();
    virtual void N4Click();
    virtual void N1Click();
    virtual void N2Click();

private:
    // Moves the main query to the node's row.
    bool moveToNode(QTreeWidgetItem* item);
    void nodeTextEdited(QTreeWidgetItem* item);
    QTreeWidgetItem* editedItem_ = nullptr;
};

// The rules of a class tree, a code table of at most levels levels (big, middle and small classes).
struct ClassTreeRules {
    int levels;
    const char16_t* tooDeep;      // refuses a child below the last level
    const char16_t* hasChildren;  // refuses deleting a class with sub-classes
};

// A class tree: no child is added below the last level, a class with sub-classes is not deleted
// (by the toolbar or the popup), and a save the rules refuse shows its message and drops the
// edit; a save that went through reads the tree again, opened out.
class TfrmBaseClassTree : public TfrmBaseTree {
    Q_OBJECT
public:
    TfrmBaseClassTree(QWidget* parent, const ClassTreeRules& rules);

    void N4Click() override;  // 添加子节点
    void N2Click() override;  // 删除节点
    void spdSaveClick() override;
    void spdDeleteClick() override;

private:
    // Refuses, with its message, a selected class that has sub-classes.
    bool refuseWithChildren();
    ClassTreeRules rules_;
};

}  // namespace torva::forms
