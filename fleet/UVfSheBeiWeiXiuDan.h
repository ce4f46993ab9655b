#pragma once
// TfrmVfSheBeiWeiXiuDan (厂务维修): repair orders of the plant's workshop (Vf_SbwxZd, kind '1')
// with their labour lines (Vf_SbwxGsMx) and material lines (Vf_SbwxYlMx). An order records the
// repair's times, is passed on to the works department or an outside repairer, makes work cards
// and a stores issue of its materials (TfrmVfToDmBill), and is closed when the repair is done; a
// closed order takes no edit until it is reopened.
#include "framework/forms/UbaseGrid.h"

class QPushButton;
class QTabWidget;
class QToolButton;

namespace torva::ui {
class DateEdit;
class DbCheckBox;
class DbDateEdit;
class GridTableView;
}  // namespace torva::ui

namespace torva::fleet {

class TfrmVfSheBeiWeiXiuDan : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmVfSheBeiWeiXiuDan(QWidget* parent = nullptr);

    // The kind the screen lists and creates: '1' in-house, '2' works.
    QString OrderKind;

    db::Dataset dstDetail;  // labour lines of the current order
    db::Dataset dstUseMat;  // material lines of the current order
    db::Dataset qryFactory, qryEmployee, qryState, qryUrgency, qryProgress, qryEquipmentClass, qryCategory,
        qryVehicle, qryTransferType, qryRepairItem, qryMaterial, qryUnit;
    ui::GridTableView *gdtvDetail = nullptr, *gdtvMatDetail = nullptr;
    QTabWidget* pgcHeader = nullptr;  // the order's pages
    QTabWidget* pgcLines = nullptr;   // the line pages
    forms::DateRange filter;          // dtFrom, dtTo, edtEquipment
    ui::DbDateEdit *dbdtWxjssj = nullptr, *dbdtDljssj = nullptr;
    ui::DbCheckBox* chkJaf = nullptr;
    QToolButton *spdDNew = nullptr, *spdDEdit = nullptr, *SpeedButton2 = nullptr, *spdDSave = nullptr,
                *spdDCancel = nullptr;
    QToolButton *SpeedButton1 = nullptr, *SpeedButton4 = nullptr, *SpeedButton3 = nullptr,
                *SpeedButton5 = nullptr, *SpeedButton6 = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn3 = nullptr, *BitBtn4 = nullptr,
                *BitBtn5 = nullptr, *BitBtn6 = nullptr, *BitBtn7 = nullptr;

    void FormCreate() override;
    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void spdEditClick() override;
    void spdDeleteClick() override;
    void spdColWidthClick() override;
    void qryMainBeforePost() override;
    virtual void dstDetailBeforePost();
    virtual void dstUseMatBeforePost();
    virtual void cxGridDBBandedColumn3PropertiesButtonClick();   // 维修人员
    virtual void cxGridDBBandedColumn4PropertiesButtonClick();   // 维修项目
    virtual void btvDetailColumn1PropertiesButtonClick();        // 验收人员
    virtual void cxGridDBBandedColumn12PropertiesButtonClick();  // 物料编码
    virtual void cxGridDBBandedColumn13PropertiesButtonClick();  // 维修项目 of a material line
    virtual void cxGridDBBandedColumn17PropertiesButtonClick();  // 计量单位
    virtual void btvMatDetailColumn1PropertiesButtonClick();     // 领料人员
    virtual void BitBtn1Click();                                 // 转工务维修
    virtual void BitBtn2Click();                                 // 生成工时卡
    virtual void BitBtn3Click();                                 // 撤销转单
    virtual void BitBtn4Click();                                 // 维修结案 / 维修反结案
    virtual void BitBtn5Click();                                 // 维修记录
    virtual void BitBtn6Click();                                 // 维修领料
    virtual void BitBtn7Click();                                 // 转外部维修
    virtual void jafPropertiesChange();
    virtual void wxjssjExit();
    virtual void dljssjExit();
    virtual void spdDNewClick();
    virtual void spdDEditClick();
    virtual void SpeedButton2Click();  // 删除 of a labour line
    virtual void spdDSaveClick();
    virtual void spdDCancelClick();
    virtual void SpeedButton1Click();  // 新增 of a material line
    virtual void SpeedButton4Click();  // 修改
    virtual void SpeedButton3Click();  // 删除
    virtual void SpeedButton5Click();  // 保存
    virtual void SpeedButton6Click();  // 取消
    void TranDataToWeiXiu(const QString& type);
    bool CheckDockerEditFlag();

protected:
    bool hasOrder();
    // The repair-order queries of both screens: the list of OrderKind and its lines.
    void queryOrders();

private:
    void SplitDurations(const QString& startField, const QString& endField, const QString& hoursField,
                        const QString& daysField);
    void lineButton(ui::GridTableView* view, int column);
    void deleteLine(db::Dataset& lines, const QString& table);
};

}  // namespace torva::fleet
