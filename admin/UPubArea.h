#pragma once
// TfrmPubArea (地区资料维护): the areas of the login company in pub_area as a tree, each node an
// area under its parent area (PID), labelled by its code.
#include "framework/forms/UbaseTree.h"

namespace torva::admin {

class TfrmPubArea : public forms::TfrmBaseTree {
    Q_OBJECT
public:
    explicit TfrmPubArea(QWidget* parent = nullptr);
};

}  // namespace torva::admin
