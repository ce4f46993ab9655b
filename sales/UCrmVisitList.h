#pragma once
// TfrmCrmVisitList (拜访记录): the salesmen's visits (CRM_VisitList). Opened under the menu text
// 现有客户拜访记录 it lists the visits to customers of crm_customer, under any other text the
// visits to prospects. Its own query panel takes a date range, a plant and a salesman number.
// A visit names a customer or a prospect (CRM_PreCust) and optionally a contract of it (SD_Ordh).
#include "framework/forms/UbaseGrid.h"

class QComboBox;
class QLineEdit;
class QToolButton;

namespace torva::ui {
class DateEdit;
}

namespace torva::sales {

class TfrmCrmVisitList : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmCrmVisitList(QWidget* parent = nullptr);

    // Query panel.
    ui::DateEdit *dtpBegin = nullptr, *dtpEnd = nullptr;
    QComboBox* cbbFact = nullptr;  // "factid   factname", the blank item for every plant
    QLineEdit* edtEmpid = nullptr;

    ui::DbLookupCombo* dblcbFactid = nullptr;
    ui::DbEdit *dbedtEmpid = nullptr, *dbedtVisMan = nullptr, *dbedtTelNo = nullptr, *dbedtVisTime = nullptr;
    ui::DbEdit *dbedtCmpName = nullptr, *dbedtCustid = nullptr, *dbedtOrdid = nullptr,
               *dbedtEngName = nullptr;
    ui::DbEdit* dbedtAccAmt = nullptr;
    ui::DbDateEdit* dbdtDdate = nullptr;
    ui::DbComboBox *dbcbbVisType = nullptr, *dbcbbAccMonth = nullptr;
    ui::DbMemo *dbmmVisRem = nullptr, *dbmmThjz = nullptr, *dbmmRemark = nullptr;
    QToolButton *btnEmpid = nullptr, *btnOrdid = nullptr;

    db::Dataset qryEmployee;
    db::Dataset qryFactory;

    // Visits to customers (true) or to prospects, by the menu text the screen was opened with.
    bool showsCustomers() const;

    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    // Numbers a new visit and refuses one whose customer or contract is unknown.
    void qryMainBeforePost() override;
    void btnEmpidClick();
    void btnOrdidClick();
};

}  // namespace torva::sales
