#pragma once
// TfrmDmPurParm (系统参数设置): the system parameters of each factory (SYS_Parm). The factories
// of every company on the left; on the right the editable parameters (the rows of VDm_Sys_Parm_RW), one
// parameter's fields, and the account-set parameters (VDm_Sys_Parm_ReadOnly), which are only
// shown. Changes are written back to SYS_Parm and need the edit right of the menu node.
#include "framework/db/dataset.h"
#include "framework/forms/UBaseSDI.h"
#include "framework/ui/dbedits.h"

class QTabWidget;
class QLabel;

namespace torva::ui {
class GridTableView;
}

namespace torva::stores {

class TfrmDmPurParm : public forms::TfrmBaseSDI {
    Q_OBJECT
public:
    explicit TfrmDmPurParm(QWidget* parent = nullptr);

    db::Dataset qryFactory;   // factories with their company
    db::Dataset dstSysParm;   // editable parameters of the current factory
    db::Dataset dstReadOnly;  // account-set parameters of the current factory
    ui::DataSource dsSysParm;
    ui::GridTableView *dgvFactory = nullptr, *dgvDetail = nullptr, *dgvReadOnly = nullptr;
    QTabWidget* pgcParm = nullptr;
    QWidget *tsList = nullptr, *tsDetail = nullptr, *tsReadOnly = nullptr;
    QPushButton* btnDetailWidth = nullptr;
    bool CanEdit = false;

    // Published handlers.
    void FormShow();
    void btnOKClick() override;
    void btnDetailWidthClick();
    void dstSysParmBeforePost();
    void dgvDetailCellDblClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool shown_ = false;
};

}  // namespace torva::stores
