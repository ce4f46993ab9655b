#pragma once
// TfrmWnDispacherUserItem (分配预警项目): an administrator gives users alert items. Opening it
// prepares the assignment rows of this workstation and administrator; the channels ticked for the
// chosen user become his subscriptions on 给选定用户分配预警项目.
#include "framework/db/dataset.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace torva::ui {
class GridTableView;
}

namespace torva::admin {

class TfrmWnDispacherUserItem : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWnDispacherUserItem(QWidget* parent = nullptr);

    QLineEdit* edtEmpid = nullptr;
    QPushButton *btnFind = nullptr, *btnAssign = nullptr, *btnExit = nullptr;
    QTabWidget* pgcItems = nullptr;
    ui::GridTableView *gdtvUsers = nullptr, *gdtvItems = nullptr, *gdtvOwned = nullptr;
    db::Dataset qryUsers, qryItems, qryOwned;
    QString IpId;  // this workstation's address, the key of its assignment rows

    virtual void FormCreate();
    virtual void btnFindClick();
    virtual void btnAssignClick();
    virtual void btnExitClick();
};

}  // namespace torva::admin
