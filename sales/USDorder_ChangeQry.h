#pragma once
// TfrmSDorder_ChangeQry (合同异动资料维护): the change history of the contracts of the login plant
// (sd_Ordhtx, written by vrt_gentxid), read only, each record shown with the current grade and
// surcharge lines of its contract.
#include "sales/USDorder.h"

namespace torva::sales {

class TfrmSDorder_ChangeQry : public TfrmSDorderBase {
    Q_OBJECT
public:
    explicit TfrmSDorder_ChangeQry(QWidget* parent = nullptr);

    db::Dataset qryPlants;

    void spdQueryClick() override;
    void spdAddClick() override;
    void spdEditClick() override;
    void spdDeleteClick() override;

protected:
    // A record of a confirmed contract keeps its line pages disabled.
    void FollowOrderState() override;
};

}  // namespace torva::sales
