#pragma once
// TfrmVfWeiXiuXiangMu (维修项目设置): the standard repair items (vf_wxxm) of the company with their
// level and standard hours, over the menu row's query.
#include "framework/forms/UbaseGrid.h"

namespace torva::fleet {

class TfrmVfWeiXiuXiangMu : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmVfWeiXiuXiangMu(QWidget* parent = nullptr);
};

}  // namespace torva::fleet
