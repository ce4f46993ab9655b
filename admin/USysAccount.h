#pragma once
// TfrmSysAccount (帐套管理): the account sets of this installation. There is one, made by
// torva-db init: its number is the business database's name, its name the login company's.
// Account sets are not created, changed or deleted here, so those buttons are shown disabled.
#include "framework/db/dataset.h"

#include <QDialog>

class QPushButton;

namespace torva::ui {
class GridTableView;
}

namespace torva::admin {

class TfrmSysAccount : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSysAccount(QWidget* parent = nullptr);

    db::Dataset qryAccount;
    ui::GridTableView* dbgAccount = nullptr;
    QPushButton *btnCreate = nullptr, *btnEdit = nullptr, *btnDelete = nullptr, *btnExit = nullptr;

    virtual void FormShow();
    virtual void btnExitClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool shown_ = false;
};

}  // namespace torva::admin
