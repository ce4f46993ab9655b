#pragma once
// TfrmPubUnit (计量单位设置): the units of measure of the login company in pub_unit.
#include "framework/forms/UbaseGrid.h"

namespace torva::admin {

class TfrmPubUnit : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmPubUnit(QWidget* parent = nullptr);
};

}  // namespace torva::admin
