#pragma once
// TfrmARinAccountBack (缴款还原): the payment documents (AR_ORech) to reverse, as their form shows
// them: the documents' grid, the payment page and the bill/cash page, the two pages without data.
#include "framework/forms/UbaseGrid.h"

namespace torva::sales {

class TfrmARinAccountBack : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmARinAccountBack(QWidget* parent = nullptr);

    ui::GridTableView *tvPayments = nullptr, *tvBills = nullptr;
};

}  // namespace torva::sales
