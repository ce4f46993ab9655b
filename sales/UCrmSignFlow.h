#pragma once
// TfrmCrmSignFlow (客诉签核设置): the sign-off flows of the customer complaints (CRM_SignFlow),
// each with its steps (CRM_SignFlowMx, numbered 1, 2, 3 ... with who signs and the deputy) and the
// persons notified at the current step (CRM_SignFlowMxA). Each line grid has its own buttons;
// deleting a step or a person moves the later ones down by one in one transaction. A flow goes
// with its steps and persons.
#include "framework/forms/UbaseGrid.h"

class QTabWidget;
class QToolButton;

namespace torva::ui {
class GridTableView;
}

namespace torva::sales {

class TfrmCrmSignFlow : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmCrmSignFlow(QWidget* parent = nullptr);

    ui::DbEdit *dbedtFlowID = nullptr, *dbedtFlowName = nullptr, *dbedtUpdid = nullptr,
               *dbedtUpdtime = nullptr;
    ui::DbDateEdit *dbdtBdate = nullptr, *dbdtEdate = nullptr;
    ui::DbMemo* dbmmRemark = nullptr;
    QTabWidget *pgcMx = nullptr, *pgcMxA = nullptr;
    QWidget *tsMx = nullptr, *tsMxA = nullptr;  // 签核明细, 知会人员
    ui::GridTableView *gdtvMx = nullptr, *gdtvMxA = nullptr;
    QToolButton *spdMxNew = nullptr, *spdMxEdit = nullptr, *spdMxDel = nullptr, *spdMxSave = nullptr,
                *spdMxCancel = nullptr;
    QToolButton *spdMxANew = nullptr, *spdMxAEdit = nullptr, *spdMxADel = nullptr, *spdMxASave = nullptr,
                *spdMxACancel = nullptr;

    db::Dataset qryMx;   // steps of the current flow
    db::Dataset qryMxA;  // persons notified at the current step
    db::Dataset qryEmployee;

    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void spdColWidthClick() override;
    void spdMxNewClick();
    void spdMxEditClick();
    void spdMxDelClick();
    void spdMxSaveClick();
    void spdMxCancelClick();
    void spdMxANewClick();
    void spdMxAEditClick();
    void spdMxADelClick();
    void spdMxASaveClick();
    void spdMxACancelClick();
    // The person columns: the employee picker into the column's field.
    void pickEmployee(db::Dataset& lines, const QString& field);
};

}  // namespace torva::sales
