#pragma once
// TfrmDmCaiGouDan (采购作业): purchase orders (Dm_PurchaseZd with their lines Dm_PurchaseMx),
// normally made from an inquiry (PDm_QZhuanCaiGouDan); entering them by hand is the switch
// DM_CGZY_NEW. Goods receipts keep each line's received quantity yjsl and the order's closed flag
// jaf; a received line and a closed order are frozen. The two change screens derive from it.
#include "framework/forms/UbaseGridBill.h"

namespace torva::ui {
class DbLookupCombo;
}  // namespace torva::ui

namespace torva::stores {

class TfrmDmCaiGouDan : public forms::TfrmBaseGridBill {
    Q_OBJECT
public:
    explicit TfrmDmCaiGouDan(QWidget* parent = nullptr);

    db::Dataset qryFactory, qryDept, qryEmployee, qryMaterial, qryWarehouse, qryUnit, qryLocation,
        qryTaxClass, qryBuyClass, qryDelivery, qryTrade, qryCurrency, qrySupplier;
    ui::DbLookupCombo *dblcbFactid = nullptr, *dblcbDept = nullptr, *dblcbSybm = nullptr,
                      *dblcbCgry = nullptr, *dblcbCsbm = nullptr, *dblcbKslb = nullptr, *dblcbCglb = nullptr,
                      *dblcbJhfs = nullptr, *dblcbJyfs = nullptr, *dblcbJybb = nullptr;
    QWidget* edtPurid = nullptr;

    // Loads order number alone with its lines, browsing.
    Q_INVOKABLE void ShowBill(const QString& number);

    void FormShow() override;
    void spdAddClick() override;
    void SetNewDefaults() override;
    void gdtvCellClick() override;
    void CheckEditFlag(forms::BillStep step) override;
    void dstDetailBeforePost() override;
    // Only by hand (DM_CGZY_NEW) and while not audited, by caption; otherwise a chain link.
    void lineButton(int column) override;
    virtual void dstDetailAfterPost();
    // Raises "此采购单已经结案，不能再次编辑！" for a closed order and "此项目已经产生进货，不能再次编辑！"
    // when the focused line has been received.
    void CheckOrderOpen();

protected:
    bool manual_ = false;    // DM_CGZY_NEW
    double storedYjsl_ = 0;  // the received quantity of the line being edited, as stored
    // The change screens' list: orders of the login company and factory dated within the last 60
    // days, without a receipt of the last 60 days, audited or not as Dm_CGD_SH asks.
    void openChangeList();
    // Recomputes the stored closed flag of the current order from its lines (yjsl >= cgqty
    // everywhere) and returns it; with refresh the list shows it when it changed.
    QString recomputeClosed(bool refresh);
    void linkClicked(int column);
};

}  // namespace torva::stores
