#pragma once
// TfrmDmJinHuoDan (进货单): goods receipts (Dm_JinHuoDanZd with their lines Dm_JinHuoDanMx), whose
// audit books the received quantities into the stock ledger (PDm_StockAudit). Lines are normally
// taken from open purchase-order lines of the receipt's vendor (TfrmDmJinHuoZhuanDan); entering
// them by hand is the switch DM_JHD_NEW. Posting a line moves its order line's received quantity
// by the change of iqty and recomputes the order's closed flag, in one transaction with the
// line's own post.
#include "framework/forms/UbaseGridBill.h"

#include <functional>

class QToolButton;

namespace torva::ui {
class DbLookupCombo;
}  // namespace torva::ui

namespace torva::stores {

class TfrmDmJinHuoDan : public forms::TfrmBaseGridBill {
    Q_OBJECT
public:
    explicit TfrmDmJinHuoDan(QWidget* parent = nullptr);

    db::Dataset qryFactory, qryDept, qryEmployee, qryMaterial, qryWarehouse, qryUnit, qryLocation,
        qrySupplier;
    ui::DbLookupCombo *dblcbFactid = nullptr, *dblcbCsbm = nullptr, *dblcbJhbm = nullptr,
                      *dblcbJhry = nullptr;
    QToolButton* btnImport = nullptr;  // 转入(&I)

    // Shows the pick dialog for the vendor and the receipt (a test replaces it).
    std::function<void(const QString& vendor, const QString& receipt)> runImport;

    void FormShow() override;
    void qryMainBeforePost() override;
    void SetNewDefaults() override;
    // Lines check only the audit; a line is deleted through PDm_JinHuoDanMx_Delete.
    void CheckEditFlag(forms::BillStep step) override;
    void spdDDelClick() override;
    void dstDetailBeforePost() override;
    // Only by hand (DM_JHD_NEW) and while not audited, by caption.
    void lineButton(int column) override;
    virtual void btnImportClick();
    virtual void dstDetailAfterPost();
    // Runs one statement, its values bound, on the business connection (inside the line's
    // transaction while a line is posted).
    void AdoCmdExecSQL(const QString& sql, const db::Params& params);

private:
    bool manual_ = false;    // DM_JHD_NEW
    bool discount_ = false;  // DM_JHD_YXZK
    QVariant storedIqty_;    // iqty of the line being edited, as stored (empty for a new line)
    QVariant storedItemid_;  // its itemid, as stored
};

}  // namespace torva::stores
