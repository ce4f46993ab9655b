#pragma once
// TfrmARbackBill (退票作业): the returned bills as their form shows them: one grid over the menu
// row's statement whose columns name no field of it and so show nothing.
#include "framework/forms/UbaseGrid.h"

namespace torva::sales {

class TfrmARbackBill : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmARbackBill(QWidget* parent = nullptr);
};

}  // namespace torva::sales
