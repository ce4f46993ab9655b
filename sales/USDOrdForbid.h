#pragma once
// TfrmSDOrdForbid (合同禁排/解禁排作业): shipping bans on the open confirmed contracts
// (SD_OrdForbid), listed by the menu row's statement and edited directly in the list.
#include "framework/forms/UbaseGrid.h"

class QLabel;

namespace torva::sales {

class TfrmSDOrdForbid : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmSDOrdForbid(QWidget* parent = nullptr);

    QLabel* lblLegend = nullptr;
    db::Dataset qryOrder;  // the contracts a ban may name

    void spdQueryClick() override;
    void qryMainBeforePost() override;
};

}  // namespace torva::sales
