#pragma once
// TfrmDmCaiGouDan (采购作业): purchase orders (Dm_PurchaseZd with their lines Dm_PurchaseMx),
// normally made from an inquiry (PDm_QZhuanCaiGouDan); entering them by hand is the switch
// DM_CGZY_NEW. Goods receipts keep each line's received quantity yjsl and the order's closed flag
// jaf; a received line and a closed order are frozen. The two change screens derive from it.
#include "framework/forms/UbaseGrid.h"

class QLabel;
class QToolButton;

namespace torva::ui {
class DbLookupCombo;
class GridTableView;
}  // namespace torva::ui

namespace torva::stores {

class TfrmDmCaiGouDan : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmDmCaiGouDan(QWidget* parent = nullptr);

    db::Dataset qryDetail;
    db::Dataset qryFactory, qryDept, qryEmployee, qryMaterial, qryWarehouse, qryUnit, qryLocation,
        qryAuditResult, qryTaxClass, qryBuyClass, qryDelivery, qryTrade, qryCurrency, qrySupplier;
    ui::GridTableView* gdtvDetail = nullptr;
    QWidget* pnlFilter = nullptr;
    QWidget* pnlLines = nullptr;  // the lines page: line tools over the grid
    forms::DateRange filter;      // dtFrom, dtTo, edtPerson
    ui::DbLookupCombo *dblcbFactid = nullptr, *dblcbDept = nullptr, *dblcbSybm = nullptr,
                      *dblcbCgry = nullptr, *dblcbCsbm = nullptr, *dblcbKslb = nullptr, *dblcbCglb = nullptr,
                      *dblcbJhfs = nullptr, *dblcbJyfs = nullptr, *dblcbJybb = nullptr;
    QWidget* edtPurid = nullptr;
    QToolButton *spdDNew = nullptr, *spdDEdit = nullptr, *spdDDel = nullptr, *spdDSave = nullptr,
                *spdDCancel = nullptr;
    QLabel* matPhoto = nullptr;

    // Loads order number alone with its lines, browsing.
    Q_INVOKABLE void ShowBill(const QString& number);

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
    virtual void spdDNewClick();
    virtual void spdDEditClick();
    virtual void spdDDelClick();
    virtual void spdDSaveClick();
    virtual void spdDCancelClick();
    virtual void dstDetailBeforePost();
    virtual void dstDetailAfterPost();
    virtual void matPhotoDblClick();
    // Raises "此采购单已经结案，不能再次编辑！" for a closed order and "此项目已经产生进货，不能再次编辑！"
    // when the focused line has been received.
    void CheckEditFlag();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool manual_ = false;    // DM_CGZY_NEW
    double storedYjsl_ = 0;  // the received quantity of the line being edited, as stored
    // Opens the list and its lines; the widths of the lines under detailKey.
    void openList(const QString& sql, const db::Params& params, const QString& detailKey);
    void reopenLines();
    // The change screens' list: orders of the login company and factory dated within the last 60
    // days, without a receipt of the last 60 days, audited or not as Dm_CGD_SH asks.
    void openChangeList();
    // Recomputes the stored closed flag of the current order from its lines (yjsl >= cgqty
    // everywhere) and returns it; with refresh the list shows it when it changed.
    QString recomputeClosed(bool refresh);
    void lineButton(int column);
    void linkClicked(int column);
};

}  // namespace torva::stores
