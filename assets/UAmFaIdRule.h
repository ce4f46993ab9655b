#pragma once
// TfrmAmFaIdRule (资产编号设置): the numbering rule of each plant of the company (Am_FaIdRule):
// the format (资产编号格式) and the digits of the serial, over the menu row's query.
#include "framework/forms/UbaseGrid.h"

namespace torva::assets {

class TfrmAmFaIdRule : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmAmFaIdRule(QWidget* parent = nullptr);
    db::Dataset qryFormat, qryFactory;
    void FormShow() override;
};

}  // namespace torva::assets
