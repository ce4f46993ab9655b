#pragma once
// TfrmVfYpToQg (产生物料计划请购单): makes a requisition (Dm_QingGouZd) from a month's maintenance
// plan. The dialog shows a new requisition header numbered under 请购作业 for the plan's factory;
// on OK the header is written and PVf_SbYpbyQingGou fills it with the plan's materials from the
// warehouse chosen, both in one transaction. The plan screen makes it.
#include "fleet/UVfToDmBill.h"

namespace torva::fleet {

class TfrmVfYpToQg : public TfrmVfMakeBillBase {
    Q_OBJECT
public:
    explicit TfrmVfYpToQg(QWidget* parent = nullptr);

    QString YearMonth;      // set by the caller
    QString FactID;         // set by the caller
    QString RequisitionNo;  // the new requisition's number

    db::Dataset qryType;

protected:
    std::vector<const char*> requiredFields() const override;
    void loadLists() override;
    Values newDefaults() override;
    void fillLines(const QString& whid) override;
};

}  // namespace torva::fleet
