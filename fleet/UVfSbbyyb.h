#pragma once
// TfrmVfSbbyyb (设备预排保养): maintenance plans per company, factory and month. The list shows the
// months planned; for the current one the plan rows (Vf_SbYbby: the days each vehicle is to be
// serviced and the group it needs) and the execution rows (Vf_SbYbbyZx: the days it was) are
// edited in their grids. Months before the current one are read-only. A month's plan is generated
// on the server, and its materials are requested through TfrmVfYpToQg.
#include "framework/forms/UbaseGrid.h"

class QComboBox;
class QPushButton;
class QTabWidget;

namespace torva::ui {
class GridTableView;
}

namespace torva::fleet {

class TfrmVfSbbyyb : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmVfSbbyyb(QWidget* parent = nullptr);

    db::Dataset dstPlan;       // plan rows of the current month
    db::Dataset dstExecution;  // execution rows of the current month
    db::Dataset qryGroup, qryVehicle;
    ui::GridTableView *gdtDetail = nullptr, *gdtExecution = nullptr;
    QTabWidget* pgcDetail = nullptr;
    QComboBox *cbbFactory = nullptr, *cbbMonth = nullptr;
    QPushButton* btnMaterial = nullptr;

    void FormShow() override;
    void FormClose() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void gdtvCellClick() override;
    virtual void gdtvFocusedRecordChanged();
    virtual void gdtDetailColumn33PropertiesButtonClick();  // 保养群组
    virtual void btnMaterialClick();

    // Whether the plan and execution grids take edits (the focused month is not a past one).
    bool monthEditable() const { return editable_; }

private:
    void applyMonthRule();
    void postRows();
    bool hasMonth();
    bool editable_ = true;
};

}  // namespace torva::fleet
