#pragma once
// TfrmARinAccount (缴款冲账): the payment write-off documents (AR_ORech) as their form shows them:
// the list by date and number, the document's customer, sales period, contract, payer and
// amounts, and the two line pages, which hold no data.
#include "framework/forms/UbaseGrid.h"

class QTabWidget;

namespace torva::sales {

class TfrmARinAccount : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmARinAccount(QWidget* parent = nullptr);

    ui::DbLookupCombo *lcbCustid = nullptr, *lcbOther2 = nullptr, *lcbTxchk = nullptr;
    QTabWidget* pgcLines = nullptr;

    void FormShow() override;
};

}  // namespace torva::sales
