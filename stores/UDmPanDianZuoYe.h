#pragma once
// TfrmDmPanDianZuoYe (库存盘点作业): stock counts (Dm_PanDianDanZd with its lines Dm_PanDianDanMx)
// of one warehouse at a posting date. "计算" fills the lines with the book stock (rpt_Dm_Mat_Qty
// @flag 2), the counter types the counted quantity and cost, and the audit books the difference
// through PDm_StockAudit. A warehouse has at most one month-end count (盘点方式 '1' or below) per
// month; spot checks may repeat.
#include "framework/forms/UbaseGridBill.h"

class QToolButton;

namespace torva::ui {
class DbLookupCombo;
}  // namespace torva::ui

namespace torva::stores {

class TfrmDmPanDianZuoYe : public forms::TfrmBaseGridBill {
    Q_OBJECT
public:
    explicit TfrmDmPanDianZuoYe(QWidget* parent = nullptr);

    db::Dataset qryFactory, qryEmployee, qryMaterial, qryWarehouse, qryUnit, qryStore, qryMethod;
    ui::DbLookupCombo *dblcbFactory = nullptr, *dblcbWarehouse = nullptr, *dblcbMethod = nullptr,
                      *dblcbCounter = nullptr, *dblcbSupervisor = nullptr;
    QToolButton *bwhidButton = nullptr, *SpeedButton1 = nullptr;

    void FormShow() override;
    void SetNewDefaults() override;
    void spdSaveClick() override;
    void qryMainBeforePost() override;
    void dstDetailBeforePost() override;
    virtual void SpeedButton1Click();  // 计算
    virtual void bwhidPropertiesButtonClick();
    virtual void ewhidPropertiesButtonClick();

private:
    void pickWarehouse(const QString& field);
};

}  // namespace torva::stores
