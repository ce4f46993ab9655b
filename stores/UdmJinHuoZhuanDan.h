#pragma once
// UdmJinHuoZhuanDan / TfrmDmJinHuoZhuanDan (进货转入数据): picks open purchase-order lines of one vendor into
// a goods receipt. The query offers the vendor's audited open orders of a date range (PDm_JinHuoZhuanDan flag
// 1, which keeps their open lines as scratch rows of this workstation and user); the user ticks lines, and OK
// appends them to the receipt (flag 2). Closing the dialog in any way clears the scratch rows (flag 0).
#include "framework/db/dataset.h"
#include "framework/forms/UBaseSDI.h"
#include "framework/forms/UbaseGrid.h"

class QToolButton;

namespace torva::ui {
class GridTableView;
}  // namespace torva::ui

namespace torva::stores {

class TfrmDmJinHuoZhuanDan : public forms::TfrmBaseSDI {
    Q_OBJECT
public:
    explicit TfrmDmJinHuoZhuanDan(QWidget* parent = nullptr);

    QString Vendor;     // csbm of the receipt; set before showing
    QString ReceiptNo;  // jhdh of the receipt; set before showing

    db::Dataset qryMaster;  // the orders offered
    db::Dataset qryDetail;  // the scratch lines of the current order
    db::Dataset qryFactory, qryDept, qryMaterial, qryWarehouse, qryUnit;
    forms::DateRange filter;  // dtFrom, dtTo
    QToolButton *SpeedButton1 = nullptr, *btnDetailWidth = nullptr;
    ui::GridTableView *gdtvMaster = nullptr, *gdtvDetail = nullptr;

    virtual void FormShow();
    virtual void SpeedButton1Click();  // 查询(&Q)
    virtual void btnDetailWidthClick();
    void btnOKClick() override;
    void FormClose() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool shown_ = false;
    void runPick(int flag);
};

}  // namespace torva::stores
