#pragma once
// TfrmPubCar (设备资料维护): the vehicles and equipment of the fleet (pub_car) with, for the current
// vehicle, its drivers and their cards (pub_card), its configuration history (Vf_CarPeiZhi), its
// trips between two dates (procedure car_shiplist over pd_shipb and pd_shiph) and its repair
// orders (Vf_SbwxZd). Code lists 设备类别 and 设备型号设置 of pub_BaseData, factories and the
// employed drivers of hr_employee feed the lookups.
#include "framework/forms/UbaseGrid.h"

class QTabWidget;
class QToolButton;

namespace torva::ui {
class DateEdit;
class DbLookupCombo;
}  // namespace torva::ui

namespace torva::admin {

class TfrmPubCar : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmPubCar(QWidget* parent = nullptr);

    db::Dataset qryFactory, qryEquipClass, qryModel, qryDriverLookup;
    db::Dataset qryDriver;    // drivers of the current vehicle
    db::Dataset qryConfig;    // its configuration rows
    db::Dataset qryShipList;  // its trips
    db::Dataset qryRepair;    // its repair orders

    ui::DbLookupCombo *cbbcartype = nullptr, *cbbcarlist = nullptr, *cbbzccb = nullptr, *cbbsycb = nullptr;
    ui::DbLookupCombo *cbbempid = nullptr, *cbbvendid = nullptr;

    QTabWidget* pgcDetail = nullptr;
    QWidget *tsDriver = nullptr, *tsConfig = nullptr, *tsShip = nullptr, *tsRepair = nullptr;
    ui::GridTableView *tvDriver = nullptr, *tvConfig = nullptr, *tv1 = nullptr, *tv2 = nullptr;
    QToolButton *spdDEdit = nullptr, *spdDDel = nullptr, *spdDSave = nullptr, *spdDCancel = nullptr;
    QToolButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    QToolButton *BitBtn1 = nullptr, *BitBtn2 = nullptr;
    ui::DateEdit *dtpShipBegin = nullptr, *dtpShipEnd = nullptr;
    ui::DateEdit *dtpRepairBegin = nullptr, *dtpRepairEnd = nullptr;

    void FormShow() override;
    void spdQueryClick() override;
    void qryMainBeforePost() override;
    void spdColWidthClick() override;
    // Drivers page.
    void spdDEditClick();
    void spdDDelClick();
    void spdDSaveClick();
    void spdDCancelClick();
    // Configuration page.
    void SpeedButton1Click();  // 修改(&E)
    void SpeedButton2Click();  // 删除(&D)
    void SpeedButton3Click();  // 保存(&S)
    void SpeedButton4Click();  // 取消(&C)
    // Trips page and repair page.
    void BitBtn1Click();  // 查询 on 出车记录
    void BitBtn2Click();  // 查询 on 维修记录

private:
    void buildEditors();
    void buildDetailPages();
    void readLayouts();
    bool lookupsOpened_ = false;
};

}  // namespace torva::admin
