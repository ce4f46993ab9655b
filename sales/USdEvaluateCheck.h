#pragma once
// TfrmSdEvaluateCheck (案件承接评估): the submitted and accepted cases with their profit estimate,
// the customer, the deliveries and payments, the customer's contracts and initial evaluation and
// the case's evaluation history. "承接" (the audit button) accepts a submitted case through
// PSd_AcceptOrder, "放弃" (the un-audit button) rejects it through PSd_SavePredictionHistory
// after the opinion dialog; both need the node's audit right.
#include "framework/forms/UbaseGrid.h"

#include <utility>
#include <vector>

class QLineEdit;
class QTabWidget;

namespace torva::sales {

class TfrmSdEvaluateCheck : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmSdEvaluateCheck(QWidget* parent = nullptr);

    QLineEdit *edtCustid = nullptr, *edtOrdid = nullptr;
    QTabWidget* pgcDetail = nullptr;
    db::Dataset qryProfit, qryCustomer, qryGoods, qryPays, qryCustHistory, qryCustEvaluate, qryHistory;

    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override {}
    void spdEditClick() override {}
    void spdDeleteClick() override {}
    void spdAuditClick() override;      // 承接
    void spdAntiAuditClick() override;  // 放弃
    void spdColWidthClick() override;

private:
    void reReadRow();
    std::vector<std::pair<ui::GridTableView*, QString>> layouts_;
};

}  // namespace torva::sales
