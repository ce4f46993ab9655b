#pragma once
// TfrmSysUserMenu (用户菜单设置): the execute and show flags of the three organisational levels
// (集团, 子公司, 分厂) for every menu node in use, as check boxes in the menu's tree. A changed
// node is posted with 确定 or 保存设置, or when another node is changed; 取消 drops the pending one.
#include "framework/db/dataset.h"
#include "framework/forms/UBaseSDI.h"

class QAction;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace torva::admin {

class TfrmSysUserMenu : public forms::TfrmBaseSDI {
    Q_OBJECT
public:
    explicit TfrmSysUserMenu(QWidget* parent = nullptr);

    QTreeWidget* tlMenu = nullptr;
    QMenu* pmMenu = nullptr;
    QAction *E1 = nullptr, *A1 = nullptr, *B1 = nullptr, *N2 = nullptr, *N3 = nullptr;
    db::Dataset qryTree;

    virtual void FormCreate();
    void btnOKClick() override;
    void btnCancelClick() override;
    virtual void E1Click();  // 保存设置(&E)
    virtual void A1Click();  // 全部展开(&A)
    virtual void B1Click();  // 全部收缩(&B)
    virtual void N2Click();  // 展开子功能列表(&C)
    virtual void N3Click();  // 收缩子功能列表(&D)

    // The item of a node, for tests; nullptr when not shown.
    QTreeWidgetItem* itemOf(int nodeId) const;

private:
    void flagTicked(QTreeWidgetItem* item, int column);
    void fill();
    void setExpandedDeep(QTreeWidgetItem* item, bool expanded);
};

}  // namespace torva::admin
