#pragma once
// TfrmVfSheBeiWeiXiuJiLu (历史维修记录): a read-only history of the repair orders (Vf_SbwxZd) of a
// date range, optionally of one piece of equipment, with the labour and material lines of the
// current order and its fields on a second page. Opened from the menu and from the request and
// order screens; it frees itself when closed.
#include "framework/db/dataset.h"
#include "framework/forms/UBaseSDI.h"
#include "framework/forms/UbaseGrid.h"

class QPushButton;

namespace torva::ui {
class DataSource;
class GridTableView;
}  // namespace torva::ui

namespace torva::fleet {

class TfrmVfSheBeiWeiXiuJiLu : public forms::TfrmBaseSDI {
    Q_OBJECT
public:
    explicit TfrmVfSheBeiWeiXiuJiLu(QWidget* parent = nullptr);

    db::Dataset qryMain, qryLabour, qryMaterial;
    db::Dataset qryFactory, qryEmployee, qryState, qryUrgency, qryProgress, qryEquipmentClass, qryCategory,
        qryVehicle, qryTransferType, qryRepairItem, qryMaterials, qryUnit;
    ui::DataSource* dsMain = nullptr;
    ui::GridTableView *gdtv = nullptr, *gdtvLabour = nullptr, *gdtvMaterial = nullptr;
    forms::DateRange filter;         // dtFrom, dtTo, edtEquipment
    QPushButton* BitBtn1 = nullptr;  // 列宽(&U)

    virtual void FormShow();
    void btnOKClick() override;   // 查询(&Q)
    virtual void BitBtn1Click();  // 列宽(&U)

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool shown_ = false;
};

}  // namespace torva::fleet
