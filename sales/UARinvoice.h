#pragma once
// TfrmARinvoice (开票作业): the invoices of the contracts, a goods and a transport invoice each
// with its number and amount, booked into the period chosen from pub_yyyymm. Opened as
// 业务发票申请 the same screen keeps the salesman's invoice requests: there the amounts are typed
// and the numbers locked; in the invoice screen, which also lists the requests, the numbers are
// typed and the amounts locked. An amount counts in the figures once its number is filled and the
// document audited. The lines show the contract's sales and invoiced amounts per month (VAR_InvA).
#include "framework/forms/uBaseBill.h"

class QToolButton;

namespace torva::sales {

class TfrmARinvoice : public forms::TfrmBaseBill {
    Q_OBJECT
public:
    explicit TfrmARinvoice(QWidget* parent = nullptr);

    ui::DbEdit *edtCustid = nullptr, *edtCustName = nullptr, *edtOrdID = nullptr, *edtEngName = nullptr;
    ui::DbEdit *edtInvNO = nullptr, *edtInvMoney = nullptr, *edtShipInvNO = nullptr,
               *edtShipInvMoney = nullptr;
    ui::DbComboBox* cbYyyymm = nullptr;
    QToolButton *btnCustid = nullptr, *btnOrdID = nullptr;

    // Whether the screen was opened as the invoice request.
    bool isRequest() const;

    void FormShow() override;
    void spdAddClick() override;
    void btnCustidClick();
    void btnOrdIDClick();

private:
    void showContractLines();
};

}  // namespace torva::sales
