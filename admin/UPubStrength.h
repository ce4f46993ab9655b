#pragma once
// TfrmPubStrength (强度等级信息): the concrete strength grades in pub_strength, which the mixes,
// contracts and laboratory screens offer.
#include "framework/forms/UbaseGrid.h"

namespace torva::admin {

class TfrmPubStrength : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmPubStrength(QWidget* parent = nullptr);
};

}  // namespace torva::admin
