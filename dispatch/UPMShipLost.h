#pragma once
// TfrmPMShipLost (销货折溢): shortage/overage adjustment sheets, rows of pd_shiph with saletype
// 'AD' numbered by the rule 销货折溢, booked by a plant against a customer's contract with an
// amount and an adjustment type; they are then confirmed like task sheets.
#include "framework/forms/UbaseGrid.h"

class QToolButton;

namespace torva::ui {
class DateEdit;
class DbLookupCombo;
}  // namespace torva::ui

namespace torva::dispatch {

class TfrmPMShipLost : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmPMShipLost(QWidget* parent = nullptr);

    ui::DateEdit *edtBDate = nullptr, *edtEDate = nullptr;
    ui::DbLookupCombo *lcbAdtype = nullptr, *lcbEmpid = nullptr, *lcbFactid = nullptr;
    ui::DbEdit *edtCustid = nullptr, *edtOrdid = nullptr;
    QToolButton *btnCustid = nullptr, *btnOrdid = nullptr;
    db::Dataset qrySaler, qryFactory;

    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void btnOrdidPropertiesButtonClick();
    void lpCustidPropertiesButtonClick();
};

}  // namespace torva::dispatch
