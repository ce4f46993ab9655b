#pragma once
// TfrmARinAccountConfirm (缴款确认): the payment documents (AR_ORech) to confirm, as their form
// shows them: a payment period, the documents' grid and the bill/cash page, which holds no data.
#include "framework/forms/UbaseGrid.h"

namespace torva::ui {
class DateEdit;
}

namespace torva::sales {

class TfrmARinAccountConfirm : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmARinAccountConfirm(QWidget* parent = nullptr);

    ui::DateEdit *dtpBegin = nullptr, *dtpEnd = nullptr;
    ui::GridTableView* tvBills = nullptr;  // 票据/现金明细
};

// The columns of the bill/cash page that the payment screens share.
QStringList paymentBillCaptions();

}  // namespace torva::sales
