#pragma once
// TfrmSDPriceSet (加价信息设置): the surcharge items a contract line may carry beside its grade.
#include "framework/forms/UbaseGrid.h"

namespace torva::sales {

class TfrmSDPriceSet : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmSDPriceSet(QWidget* parent = nullptr);
};

}  // namespace torva::sales
