#pragma once
// TfrmDmPanDianZuoYe (库存盘点作业): stock counts (Dm_PanDianDanZd with its lines Dm_PanDianDanMx)
// of one warehouse at a posting date. "计算" fills the lines with the book stock (rpt_Dm_Mat_Qty
// @flag 2), the counter types the counted quantity and cost, and the audit books the difference
// through PDm_StockAudit. A warehouse has at most one month-end count (盘点方式 '1' or below) per
// month; spot checks may repeat.
#include "framework/forms/UbaseGrid.h"

class QToolButton;

namespace torva::ui {
class DbLookupCombo;
class GridBandedTableView;
}  // namespace torva::ui

namespace torva::stores {

class TfrmDmPanDianZuoYe : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmDmPanDianZuoYe(QWidget* parent = nullptr);

    db::Dataset qryDetail;
    db::Dataset qryFactory, qryEmployee, qryMaterial, qryWarehouse, qryUnit, qryStore, qryAuditResult,
        qryMethod;
    ui::GridBandedTableView* gdtvDetail = nullptr;
    forms::DateRange filter;  // dtFrom, dtTo, edtPerson (盘点人员工号)
    ui::DbLookupCombo *dblcbFactory = nullptr, *dblcbWarehouse = nullptr, *dblcbMethod = nullptr,
                      *dblcbCounter = nullptr, *dblcbSupervisor = nullptr;
    QToolButton *bwhidButton = nullptr, *SpeedButton1 = nullptr, *spdDEdit = nullptr, *spdDSave = nullptr,
                *spdDCancel = nullptr;

    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void spdEditClick() override;
    void spdSaveClick() override;
    void spdDeleteClick() override;
    void spdAuditClick() override;
    void spdAntiAuditClick() override;
    void gdtvCellClick() override;
    void spdColWidthClick() override;
    void qryMainBeforePost() override;
    virtual void SpeedButton1Click();  // 计算
    virtual void bwhidPropertiesButtonClick();
    virtual void ewhidPropertiesButtonClick();
    virtual void dstDetailBeforePost();
    virtual void spdDEditClick();
    virtual void spdDSaveClick();
    virtual void spdDCancelClick();

private:
    void checkMonth();
    void pickWarehouse(const QString& field);
};

}  // namespace torva::stores
