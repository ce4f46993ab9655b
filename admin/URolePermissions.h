#pragma once
// TfrmRolePermissions (角色权限管理): the roles of SYS_Roles and, for the role clicked, its rights
// per menu node as a tree with the seven rights as check boxes; each tick is stored at once. The
// rights list of a role is (re)built from the menu by sys_CreatePermissionList.
#include "framework/forms/UbaseGrid.h"

class QAction;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace torva::ui {
class DbNavigator;
}

namespace torva::admin {

class TfrmRolePermissions : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmRolePermissions(QWidget* parent = nullptr);

    ui::DbNavigator* navRoles = nullptr;
    QTreeWidget* tlRights = nullptr;
    QMenu* pmRights = nullptr;
    QAction *mniN1 = nullptr, *mniN2 = nullptr, *mniN3 = nullptr;
    // The role whose rights the tree shows; 0 when none.
    int RightsRole = 0;

    void FormCreate() override;
    void gdtvCellClick() override;
    virtual void mniN1Click();  // 生成权限列表
    virtual void mniN2Click();  // 全部展开
    virtual void mniN3Click();  // 全部收缩
    // Reads the rights of the role into the tree.
    void OpenRights(int roleId);

private:
    void rightTicked(QTreeWidgetItem* item, int column);
    bool filling_ = false;
    int deletedRole_ = 0;
};

}  // namespace torva::admin
