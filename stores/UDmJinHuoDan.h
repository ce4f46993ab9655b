#pragma once
// TfrmDmJinHuoDan (进货单): goods receipts (Dm_JinHuoDanZd with their lines Dm_JinHuoDanMx), whose
// audit books the received quantities into the stock ledger (PDm_StockAudit). Lines are normally
// taken from open purchase-order lines of the receipt's vendor (TfrmDmJinHuoZhuanDan); entering
// them by hand is the switch DM_JHD_NEW. Posting a line moves its order line's received quantity
// by the change of iqty and recomputes the order's closed flag, in one transaction with the
// line's own post.
#include "framework/forms/UbaseGrid.h"

#include <functional>

class QLabel;
class QToolButton;

namespace torva::ui {
class DbLookupCombo;
class GridTableView;
}  // namespace torva::ui

namespace torva::stores {

class TfrmDmJinHuoDan : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmDmJinHuoDan(QWidget* parent = nullptr);

    db::Dataset qryDetail;
    db::Dataset qryFactory, qryDept, qryEmployee, qryMaterial, qryWarehouse, qryUnit, qryLocation,
        qrySupplier, qryAuditResult;
    ui::GridTableView* gdtvDetail = nullptr;
    forms::DateRange filter;  // dtFrom, dtTo, edtPerson
    ui::DbLookupCombo *dblcbFactid = nullptr, *dblcbCsbm = nullptr, *dblcbJhbm = nullptr,
                      *dblcbJhry = nullptr;
    QToolButton* btnImport = nullptr;  // 转入(&I)
    QToolButton *spdDNew = nullptr, *spdDEdit = nullptr, *spdDDel = nullptr, *spdDSave = nullptr,
                *spdDCancel = nullptr;
    QLabel* matPhoto = nullptr;

    // Shows the pick dialog for the vendor and the receipt (a test replaces it).
    std::function<void(const QString& vendor, const QString& receipt)> runImport;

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
    virtual void btnImportClick();
    virtual void spdDNewClick();
    virtual void spdDEditClick();
    virtual void spdDDelClick();
    virtual void spdDSaveClick();
    virtual void spdDCancelClick();
    virtual void dstDetailBeforePost();
    virtual void dstDetailAfterPost();
    virtual void matPhotoDblClick();
    // Runs one statement, its values bound, on the business connection (inside the line's
    // transaction while a line is posted).
    void AdoCmdExecSQL(const QString& sql, const db::Params& params);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool manual_ = false;    // DM_JHD_NEW
    bool discount_ = false;  // DM_JHD_YXZK
    QVariant storedIqty_;    // iqty of the line being edited, as stored (empty for a new line)
    QVariant storedItemid_;  // its itemid, as stored
    void reopenLines();
    void lineButton(int column);
};

}  // namespace torva::stores
