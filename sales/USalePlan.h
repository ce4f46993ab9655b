#pragma once
// TfrmSalePlan (每月销售计划): the planned quantity and sales amount of each salesman per month,
// typed straight into the grid.
#include "framework/forms/uBaseBatEdit.h"

namespace torva::sales {

class TfrmSalePlan : public forms::TfrmBaseBatEdit {
    Q_OBJECT
public:
    explicit TfrmSalePlan(QWidget* parent = nullptr);

    void FormShow() override;

private:
    void checkPlanRow();
};

}  // namespace torva::sales
