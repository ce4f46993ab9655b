#pragma once
// TfrmVfFixGroup (预排保养群组设置): maintenance groups (Vf_FixGroupZd) with their repair items
// (VF_FixGroupXmMx) and the materials each item uses (VF_FixGroupMatMx). A maintenance plan names
// a group for each vehicle; its requisition sums the group's materials.
#include "framework/forms/UbaseGrid.h"

class QLineEdit;
class QToolButton;

namespace torva::ui {
class GridTableView;
}

namespace torva::fleet {

class TfrmVfFixGroup : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmVfFixGroup(QWidget* parent = nullptr);

    db::Dataset dstWxxmMx;  // repair items of the current group
    db::Dataset dstMatMx;   // materials of the current group
    db::Dataset qryRepairItem, qryMaterial, qryUnit;
    ui::GridTableView *gdtvItemMx = nullptr, *gdtvMatMx = nullptr;
    QLineEdit *edtCode = nullptr, *edtDesc = nullptr;
    QToolButton *spdDNew = nullptr, *spdDEdit = nullptr, *spdDDel = nullptr, *spdDSave = nullptr,
                *spdDCancel = nullptr;
    QToolButton *SpeedButton5 = nullptr, *SpeedButton1 = nullptr, *SpeedButton2 = nullptr,
                *SpeedButton3 = nullptr, *SpeedButton4 = nullptr;

    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void spdDeleteClick() override;
    void spdColWidthClick() override;
    virtual void dstWxxmMxBeforePost();
    virtual void dstMatMxBeforePost();
    virtual void btvItemMxColumn1PropertiesButtonClick();  // 维修项目 of an item line
    virtual void cxGridDBColumn1PropertiesButtonClick();   // 维修项目 of a material line
    virtual void cxGridDBColumn3PropertiesButtonClick();   // 物料编码
    virtual void spdDNewClick();
    virtual void spdDEditClick();
    virtual void spdDDelClick();
    virtual void spdDSaveClick();
    virtual void spdDCancelClick();
    virtual void SpeedButton5Click();  // 新增 of a material line
    virtual void SpeedButton1Click();  // 修改
    virtual void SpeedButton2Click();  // 删除
    virtual void SpeedButton3Click();  // 保存
    virtual void SpeedButton4Click();  // 取消

private:
    bool hasGroup();
    void deleteLine(db::Dataset& lines);
};

}  // namespace torva::fleet
