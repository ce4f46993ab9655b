#pragma once
// TfrmSdsCustTotalInfo (案件盈利评估): one profit estimate a case of the login company. The user
// types the inputs; "预估每方成本(&C)" has the server (PSd_GetOrderInfo) write the results and the
// cost lines; "送审" submits the case for acceptance, "撤审" withdraws the submission.
#include "framework/forms/UbaseGrid.h"

#include <utility>
#include <vector>

class QLineEdit;
class QTabWidget;
class QToolButton;

namespace torva::sales {

class TfrmSdsCustTotalInfo : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmSdsCustTotalInfo(QWidget* parent = nullptr);

    QLineEdit* edtOrdid = nullptr;  // the query's case number
    QToolButton *btnCalc = nullptr, *btnSubmit = nullptr, *btnWithdraw = nullptr;
    ui::DbLookupCombo* dblcbOrdid = nullptr;
    QTabWidget* pgcDetail = nullptr;

    db::Dataset qryCases;  // cases of the login company, for the pick
    db::Dataset qryCostMx, qryMatPrice, qryHKFPB, qryWKFPB;
    db::Dataset qryCase, qryGoods, qryPays, qryHistory;

    void spdQueryClick() override;
    void spdAddClick() override;
    void spdColWidthClick() override;
    void btnCalcClick();
    void btnSubmitClick();
    void btnWithdrawClick();

private:
    void reopenResults();
    std::vector<std::pair<ui::GridTableView*, QString>> layouts_;
    QString currentCase();
};

}  // namespace torva::sales
