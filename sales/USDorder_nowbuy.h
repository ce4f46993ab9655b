#pragma once
// TfrmSDorder_nowbuy (现买单合同): cash-sale contracts (SD_Ordh type '02') with their grades,
// surcharges and plant distances, each with the credit limit that may be shipped against it. The
// list is chosen by contract number, or by year, month or day of the contract date. Cash
// contracts are confirmed in the confirmation screen (合同确认作业); a confirmed or closed one is
// no longer edited here, and one that a task sheet names is never deleted.
#include "sales/USDorder.h"

namespace torva::sales {

class TfrmSDorder_nowbuy : public TfrmSDorderBase {
    Q_OBJECT
public:
    explicit TfrmSDorder_nowbuy(QWidget* parent = nullptr);

    void spdQueryClick() override;
    void spdAddClick() override;
    void spdEditClick() override;
    void spdDeleteClick() override;
    void spdSaveClick() override;
};

}  // namespace torva::sales
