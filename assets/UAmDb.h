#pragma once
// UAmDb / TfrmAMdb (资产调拨): transfer documents of assets (Am_TransferZd with its lines Am_TransferMx),
// each line an asset's plant, department, keeper and place before and after, audited. The
// transfer is a record of the change: neither saving nor auditing it changes the card.
#include "framework/forms/UbaseGridBill.h"

namespace torva::assets {

class AmCardPanel;

class TfrmAMdb : public forms::TfrmBaseGridBill {
    Q_OBJECT
public:
    explicit TfrmAMdb(QWidget* parent = nullptr);

    db::Dataset qryFactory, qryEmployee, qryDept, qryCards;
    AmCardPanel* pnlCard = nullptr;

    void FormShow() override;
    void spdDeleteClick() override;
    void spdSaveClick() override;
    void gdtvCellClick() override;
    void ShowAuditState() override;
    void CheckEditFlag(forms::BillStep step) override;
    // The login factory's month of zzrq.
    void CheckPostingMonth() override;
    void dstDetailBeforePost() override;
    void spdDDelClick() override;
    void spdDSaveClick() override;
    void spdDCancelClick() override;
    virtual void cxDBImage1DblClick();                      // the card's picture: zoomed
    virtual void btvDetailColumn1PropertiesButtonClick();   // card
    virtual void btvDetailColumn5PropertiesButtonClick();   // new plant
    virtual void btvDetailColumn9PropertiesButtonClick();   // new department
    virtual void btvDetailColumn13PropertiesButtonClick();  // new keeper
    // Before every line action, pick and the audit: none while the header is being added or
    // edited; otherwise the document must be unaudited and its posting month open.
    virtual void CheckLineFlag();
    // Fills the line's old plant, department, keeper and place from its card.
    virtual void ReadLineCard();
};

}  // namespace torva::assets
