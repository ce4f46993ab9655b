#pragma once
// TfrmVfSheBeiBaoXiuDan (设备报修单): repair requests of vehicles and equipment (Vf_SbbxZd) with
// their inspection lines (Vf_SbbxMx). A request is turned on the server into an in-house (厂务) or
// works (工务) repair order, after which it is no longer edited until the transfer is undone; its
// lines with a mechanic become work cards.
#include "framework/forms/UbaseGrid.h"

#include <QDateTime>

class QPushButton;
class QToolButton;

namespace torva::ui {
class DateEdit;
class DbDateEdit;
class DbEdit;
class DbLookupCombo;
class GridTableView;
}  // namespace torva::ui

namespace torva::fleet {

// A repair's duration as whole days of a working day and the hours left over.
struct DurationSplit {
    int days = 0;
    int hours = 0;
};
// The whole hours between two times (whichever is later; whole minutes counted from the seconds)
// split into working days of hoursPerDay hours, 24 when it is 0 or less. Throws
// std::invalid_argument when a time is not valid.
DurationSplit SplitDuration(const QDateTime& from, const QDateTime& to, int hoursPerDay);

class TfrmVfSheBeiBaoXiuDan : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmVfSheBeiBaoXiuDan(QWidget* parent = nullptr);

    db::Dataset qryDetail;  // inspection lines of the current request
    db::Dataset qryFactory, qryEmployee, qryState, qryUrgency, qryEquipmentClass, qryCategory, qryVehicle,
        qryTransferType, qryRepairItem;
    ui::GridTableView* gdtvDetail = nullptr;
    forms::DateRange filter;  // dtFrom, dtTo, edtEquipment (the query's equipment code)
    ui::DbDateEdit *dbdtJcrq = nullptr, *dbdtWcrq = nullptr;
    QToolButton *btnSbbm = nullptr, *btnSjgh = nullptr, *btnWxdl = nullptr, *btnWxzl = nullptr,
                *btnWxxl = nullptr;
    QToolButton *spdDNew = nullptr, *spdDEdit = nullptr, *spdDDel = nullptr, *spdDSave = nullptr,
                *spdDCancel = nullptr;
    QPushButton *btnPurchase = nullptr, *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn3 = nullptr,
                *BitBtn5 = nullptr;

    void FormCreate() override;
    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void spdEditClick() override;
    void spdDeleteClick() override;
    void spdColWidthClick() override;
    virtual void dstDetailBeforePost();
    virtual void sbbmPropertiesButtonClick();
    virtual void sjghPropertiesButtonClick();
    virtual void wxdlPropertiesButtonClick();
    virtual void wxzlPropertiesButtonClick();
    virtual void wxxlPropertiesButtonClick();
    virtual void btvDetailColumn3PropertiesButtonClick();  // 检修人员
    virtual void btvDetailColumn4PropertiesButtonClick();  // 维修项目
    virtual void btnPurchaseClick();                       // 转厂务维修
    virtual void BitBtn1Click();                           // 转工务维修
    virtual void BitBtn2Click();                           // 生成工时卡
    virtual void BitBtn3Click();                           // 撤销转单
    virtual void BitBtn5Click();                           // 维修记录
    virtual void wcrqExit();
    virtual void spdDNewClick();
    virtual void spdDEditClick();
    virtual void spdDDelClick();
    virtual void spdDSaveClick();
    virtual void spdDCancelClick();
    void TranDataToWeiXiu(const QString& type);

private:
    bool CheckNotTransferred();
    void SplitDuration();
    void lineButton(int column);
    // The company's categories whose parent is the code (the top level for an empty code).
    void pickCategory(const QString& field, const QString& parent);
};

}  // namespace torva::fleet
