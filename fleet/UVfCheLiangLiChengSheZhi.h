#pragma once
// TfrmVfCheLiangLiChengSheZhi (车辆里程设置): the vehicles' odometer baselines, lines of the fixed
// fuel sheet 'ST001' (SBBM the vehicle, JYSJ the time from which it applies, BCLC the reading).
// They give a vehicle without refuellings its last odometer reading.
#include "framework/forms/UbaseGrid.h"

namespace torva::fleet {

class TfrmVfCheLiangLiChengSheZhi : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmVfCheLiangLiChengSheZhi(QWidget* parent = nullptr);

    void spdQueryClick() override;
    void spdAddClick() override;
    void spdSaveClick() override;
};

}  // namespace torva::fleet
