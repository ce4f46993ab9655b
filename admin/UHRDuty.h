#pragma once
// TfrmHRDuty (岗位设置): the job posts of the login company in HR_Duty, each in a category of the
// configured pick list 岗位分类设置 and allowed for use or not.
#include "framework/forms/UbaseGrid.h"

namespace torva::ui {
class DbLookupCombo;
}

namespace torva::admin {

class TfrmHRDuty : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmHRDuty(QWidget* parent = nullptr);

    db::Dataset qryGwlb;  // the categories: 分类编号, 编号名称
    ui::DbLookupCombo* cbbGwlb = nullptr;

    void FormCreate() override;
    void spdAddClick() override;
};

}  // namespace torva::admin
