#pragma once
// TfrmDmDiaoBoDan (调拨作业): stock transfers (Dm_DiaoBoDanZd with its lines Dm_DiaoBoDanMx) from a
// sending factory's warehouse to a receiving factory's, with an outgoing batch picked from stock
// and an incoming batch drawn on every post of a line. Every guard checks the months of both
// factories; the audit books the ledger through PDm_StockAudit.
#include "framework/forms/UbaseGridBill.h"

namespace torva::ui {
class DbLookupCombo;
}

namespace torva::stores {

class TfrmDmDiaoBoDan : public forms::TfrmBaseGridBill {
    Q_OBJECT
public:
    explicit TfrmDmDiaoBoDan(QWidget* parent = nullptr);

    db::Dataset qryFactory, qryEmployee, qryMaterial, qryWarehouse, qryUnit;
    ui::DbLookupCombo *dblcbOut = nullptr, *dblcbIn = nullptr, *dblcbPerson = nullptr;

    void FormCreate() override;
    void FormShow() override;
    void dstDetailBeforePost() override;
    // Not audited, then the posting months; the line tools check only that the header is saved.
    void CheckEditFlag(forms::BillStep step) override;
    // A transfer changes the stock of both factories: both posting months.
    void CheckPostingMonth() override;
    void CheckLineStock() override;
    // The line pick buttons.
    virtual void owhidPropertiesButtonClick();
    virtual void iwhidPropertiesButtonClick();
    virtual void oStoreidPropertiesButtonClick();
    virtual void iStoreidPropertiesButtonClick();
    virtual void matidPropertiesButtonClick();
    virtual void unitidPropertiesButtonClick();
    virtual void dbphPropertiesButtonClick();
};

}  // namespace torva::stores
