#pragma once
// TfrmWnItemPower (项目权限管理): per role, which alert items it may subscribe to in each factory
// (Wn_Yjxmqx.chk); the list is regenerated from the roles, factories and items on request.
#include "framework/db/dataset.h"

#include <QDialog>

class QPushButton;

namespace torva::ui {
class GridTableView;
}

namespace torva::admin {

class TfrmWnItemPower : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWnItemPower(QWidget* parent = nullptr);

    ui::GridTableView *gdtvRoles = nullptr, *gdtvPower = nullptr;
    QPushButton *btnSave = nullptr, *btnGen = nullptr, *btnExit = nullptr;
    db::Dataset qryRoles, qryPower;

    virtual void FormShow();
    virtual void btnSaveClick();
    virtual void btnGenClick();
    virtual void btnExitClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openPower();
    bool shown_ = false;
};

}  // namespace torva::admin
