#pragma once
// TfrmARinitReci (应收款期初作业): the opening receivable of a contract when the system is taken
// into use, one row a contract (sd_ordAmt): its month, quantity, receivable and received amounts.
// Saving or deleting a row and carrying it into the customer's figures (AR_OrdInit2Cust) are one
// transaction: an error of either undoes both and is shown. The contract is picked only while the
// row is new; a contract that already has an opening row is refused, at the pick and again before
// the row is saved.
#include "framework/forms/UbaseGrid.h"

class QLineEdit;
class QToolButton;

namespace torva::sales {

class TfrmARinitReci : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmARinitReci(QWidget* parent = nullptr);

    QLineEdit* edtQryYyyymm = nullptr;  // the month queried, yyyyMM
    ui::DbEdit *dbedtOrdid = nullptr, *dbedtYyyymm = nullptr, *dbedtCustid = nullptr,
               *dbedtCustName = nullptr;
    ui::DbEdit *dbedtEngName = nullptr, *dbedtSaleQty = nullptr, *dbedtSaleamt = nullptr,
               *dbedtRecamt = nullptr;
    ui::DbEdit* dbedtLeftamt = nullptr;
    QToolButton* btnOrdid = nullptr;

    // The operation of the row being edited: 'add' or 'edt'.
    QString Operation;

    void spdQueryClick() override;
    void spdAddClick() override;
    void spdEditClick() override;
    void spdSaveClick() override;
    void spdDeleteClick() override;
    void btnOrdidClick();

private:
    bool hasOpening(const QString& ordid);
    void refuseDuplicate();
    void carryToCustomer(const db::Params& row, const QString& flag);
    void restoreAfterFailure(bool inserting, const std::vector<std::pair<QString, QVariant>>& values);
};

}  // namespace torva::sales
