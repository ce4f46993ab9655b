#pragma once
// TfrmARrec (收款作业): the receipts of the contracts. A receipt names its customer, contract,
// amount, collector (an employee marked as salesman and in service) and whether it was paid in
// cash or by bill; its audit books it into the customer's receivable figures. The lines
// (AR_RecA) stay behind the receipt: the line tab and the bottom panel are hidden.
#include "framework/forms/uBaseBill.h"

class QToolButton;

namespace torva::sales {

class TfrmARrec : public forms::TfrmBaseBill {
    Q_OBJECT
public:
    explicit TfrmARrec(QWidget* parent = nullptr);

    ui::DbEdit *edtCustid = nullptr, *edtCustName = nullptr, *edtOrdID = nullptr, *edtEngName = nullptr;
    ui::DbEdit* edtRecMoney = nullptr;
    ui::DbLookupCombo* lcbEmpid = nullptr;  // the collector
    ui::DbComboBox* cbRecType = nullptr;
    ui::DbEdit* edtRecMemo = nullptr;
    QToolButton *btnCustid = nullptr, *btnOrdID = nullptr;

    db::Dataset qryEmp;  // the collectors

    void spdQueryClick() override;
    void spdAddClick() override;
    void btnCustidClick();
    void btnOrdIDClick();
};

}  // namespace torva::sales
