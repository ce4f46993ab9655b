#pragma once
// TfrmCrmPotential (潜在客户): prospective customers (CRM_PreCust), each with its salesman picked
// from the company's active employees and its credit level picked from the code list
// 信用等级设置. Visits to prospects are kept in the visit list.
#include "framework/forms/UbaseGrid.h"

class QToolButton;

namespace torva::sales {

class TfrmCrmPotential : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmCrmPotential(QWidget* parent = nullptr);

    ui::DbEdit *dbedtCustid = nullptr, *dbedtLongname = nullptr, *dbedtShortname = nullptr;
    ui::DbComboBox* dbcbbCustType = nullptr;
    ui::DbEdit *dbedtEmpid = nullptr, *dbedtCrlevel = nullptr;
    QToolButton *btnEmpid = nullptr, *btnCrlevel = nullptr;
    ui::DbEdit *dbedtTel = nullptr, *dbedtFax = nullptr, *dbedtAddr = nullptr, *dbedtContack = nullptr;
    ui::DbEdit* dbedtCmotel = nullptr;
    ui::DbCheckBox* dbchkUseing = nullptr;

    db::Dataset qryEmployee;  // the company's active employees
    db::Dataset qryCrlevel;   // the code list 信用等级设置

    void FormShow() override;
    void spdAddClick() override;
    // The pickers write into the prospect being edited.
    void btnEmpidClick();
    void btnCrlevelClick();
    void dbedtLongnameExit();
};

}  // namespace torva::sales
