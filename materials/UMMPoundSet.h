#pragma once
// TfrmMMPoundSet (地磅资料设定): the serial settings MM_pond of each plant's weighbridge, read by
// the weighbridge reader of the truck intake and the mixer-truck weighing. One row per plant.
#include "framework/forms/UbaseGrid.h"

namespace torva::materials {

class TfrmMMPoundSet : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmMMPoundSet(QWidget* parent = nullptr);

    ui::DbLookupCombo* dblcbFactID = nullptr;
    ui::DbComboBox *dbcbbPort = nullptr, *dbcbbRate = nullptr, *dbcbbParity = nullptr, *dbcbbBegbit = nullptr;
    ui::DbComboBox *dbcbbEndbit = nullptr, *dbcbbInputmode = nullptr, *dbcbbBits = nullptr,
                   *dbcbbSeq = nullptr;
    ui::DbEdit* dbedtFlag = nullptr;

    db::Dataset qryFactory;

    void spdQueryClick() override;
};

}  // namespace torva::materials
