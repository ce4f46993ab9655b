#pragma once
// TfrmVfSheBeiWaiXiuDan (设备外修): outside repair orders (Vf_SbwwZd), made when a repair order is
// passed on to an outside repairer, with their labour-cost lines (Vf_SbwwGsMx) and parts lines
// (Vf_SbwwYlMx). The screen records the repairer, the insurer and the amounts, and closes or
// reopens the order; a closed order stays editable.
#include "framework/forms/UbaseGrid.h"

class QPushButton;
class QTabWidget;
class QToolButton;

namespace torva::ui {
class DbCheckBox;
class GridTableView;
}  // namespace torva::ui

namespace torva::fleet {

class TfrmVfSheBeiWaiXiuDan : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmVfSheBeiWaiXiuDan(QWidget* parent = nullptr);

    db::Dataset dstRgMx;  // labour-cost lines of the current order
    db::Dataset dstYlMx;  // parts lines of the current order
    db::Dataset qryFactory, qryEmployee, qryState, qryUrgency, qryProgress, qryEquipmentClass, qryVehicle,
        qrySupplier, qryRepairItem, qryUnit, qryOutsideType;
    ui::GridTableView *gdtvRgMx = nullptr, *gdtvYlMx = nullptr;
    QTabWidget* pgcHeader = nullptr;
    QTabWidget* pgcLines = nullptr;
    forms::DateRange filter;  // dtFrom, dtTo, edtEquipment
    ui::DbCheckBox* chkJaf = nullptr;
    QToolButton *btnCxcs = nullptr, *btnBxgs = nullptr;
    QToolButton *spdDNew = nullptr, *spdDEdit = nullptr, *SpeedButton2 = nullptr, *spdDSave = nullptr,
                *spdDCancel = nullptr;
    QToolButton *SpeedButton6 = nullptr, *SpeedButton1 = nullptr, *SpeedButton3 = nullptr,
                *SpeedButton4 = nullptr, *SpeedButton5 = nullptr;
    QPushButton *BitBtn4 = nullptr, *BitBtn5 = nullptr;

    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void spdDeleteClick() override;
    void spdColWidthClick() override;
    virtual void dstRgMxBeforePost();
    virtual void dstYlMxBeforePost();
    virtual void cxcsPropertiesButtonClick();                    // 承修厂商
    virtual void bxgsPropertiesButtonClick();                    // 保险公司
    virtual void cxGridDBBandedColumn4PropertiesButtonClick();   // 维修项目 of a labour line
    virtual void btvDetailColumn1PropertiesButtonClick();        // 验收人员 of a labour line
    virtual void cxGridDBBandedColumn13PropertiesButtonClick();  // 维修项目 of a parts line
    virtual void cxGridDBBandedColumn17PropertiesButtonClick();  // 计量单位
    virtual void btvMatDetailColumn1PropertiesButtonClick();     // 验收人员 of a parts line
    virtual void BitBtn4Click();                                 // 维修结案 / 维修反结案
    virtual void BitBtn5Click();                                 // 维修记录
    virtual void jafPropertiesChange();
    virtual void spdDNewClick();
    virtual void spdDEditClick();
    virtual void SpeedButton2Click();  // 删除 of a labour line
    virtual void spdDSaveClick();
    virtual void spdDCancelClick();
    virtual void SpeedButton6Click();  // 新增 of a parts line
    virtual void SpeedButton1Click();  // 修改
    virtual void SpeedButton3Click();  // 删除
    virtual void SpeedButton4Click();  // 保存
    virtual void SpeedButton5Click();  // 取消

private:
    bool hasOrder();
    void lineButton(ui::GridTableView* view, int column);
    void deleteLine(db::Dataset& lines, const QString& table);
};

}  // namespace torva::fleet
