#pragma once
// TfrmSDorder_Change (合同变更管理): the sales office changes a confirmed contract of the login
// plant (SD_Ordh with its grade and surcharge lines SD_ordb, SD_ordc) and records each saved
// change with its reason through vrt_gentxid into the change history sd_Ordhtx, in the save's
// transaction. A closed
// contract is not changed; no contract is added or deleted here.
#include "sales/USDorder.h"

class QPlainTextEdit;

namespace torva::sales {

class TfrmSDorder_Change : public TfrmSDorderBase {
    Q_OBJECT
public:
    explicit TfrmSDorder_Change(QWidget* parent = nullptr);

    ui::DbLookupCombo* edtordtype = nullptr;
    QPlainTextEdit* memReason = nullptr;  // 异动原因描述: the reason of the change, not a column

    void spdQueryClick() override;
    void spdAddClick() override;
    void spdEditClick() override;
    void spdSaveClick() override;
    void spdDeleteClick() override;
    // A closed contract's lines are refused; confirmation does not count here.
    void CheckOrderEditState() override;

protected:
    void FollowOrderState() override;

private:
    void recordChange();
    bool recorded_ = false;  // the last post of the contract wrote its change record
};

}  // namespace torva::sales
