#pragma once
// TfrmVfYpToQg (产生物料计划请购单): makes a requisition (Dm_QingGouZd) from a month's maintenance
// plan. The dialog shows a new requisition header numbered under 请购作业 for the plan's factory;
// on OK the header is written and PVf_SbYpbyQingGou fills it with the plan's materials from the
// warehouse chosen, both in one transaction. The plan screen makes it.
#include "framework/db/dataset.h"
#include "framework/forms/UBaseSDI.h"
#include "framework/ui/dbedits.h"

class QComboBox;

namespace torva::fleet {

class TfrmVfYpToQg : public forms::TfrmBaseSDI {
    Q_OBJECT
public:
    explicit TfrmVfYpToQg(QWidget* parent = nullptr);

    QString YearMonth;      // set by the caller
    QString FactID;         // set by the caller
    QString RequisitionNo;  // the new requisition's number

    db::Dataset qryMain;  // the new requisition header
    ui::DataSource dsMain;
    db::Dataset qryFactory, qryEmployee, qryWarehouse, qryDepartment, qryType;
    QComboBox* cbbWarehouse = nullptr;  // 仓库编号, not part of the row

    // Published handlers.
    void FormShow();
    void btnOKClick() override;
    void btnCancelClick() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void newHeader(const std::vector<std::pair<QString, QVariant>>& values);
    bool shown_ = false;
};

}  // namespace torva::fleet
