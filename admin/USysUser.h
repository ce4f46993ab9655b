#pragma once
// TfrmSysUser (用户管理): the users of SYS_users on the system database. Number, name, sex and
// department come only from the pick of an employed person; the role comes from SYS_Roles. The
// password edit takes a new password, stored as a hash, and never shows the stored one.
#include "framework/forms/UbaseTree.h"

class QLineEdit;
class QToolButton;

namespace torva::ui {
class GridTableView;
}

namespace torva::admin {

class TfrmSysUser : public forms::TfrmBaseTree {
    Q_OBJECT
public:
    explicit TfrmSysUser(QWidget* parent = nullptr);

    ui::GridTableView* gdtvUsers = nullptr;
    ui::DbEdit *edtUserid = nullptr, *edtUserName = nullptr, *edtSex = nullptr, *edtDeptID = nullptr;
    ui::DbLookupCombo* edtRoleID = nullptr;
    QToolButton* btnUserid = nullptr;
    QLineEdit* edtPassword = nullptr;
    db::Dataset qrySYSRoles;

    void FormShow() override;
    void spdAddClick() override;
    void qryMainBeforePost() override;
    virtual void btnUseridPropertiesButtonClick();
};

}  // namespace torva::admin
