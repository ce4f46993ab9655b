#pragma once
// TfrmMMsywt (原材试验委托单): test requests QS_SYWTD to the laboratory for the material of an
// intake, the requests of one day.
#include "framework/forms/UbaseGrid.h"

class QToolButton;

namespace torva::ui {
class DateEdit;
}

namespace torva::materials {

class TfrmMMsywt : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmMMsywt(QWidget* parent = nullptr);

    ui::DateEdit* dtpDate = nullptr;
    ui::DbEdit *dbedtWTBH = nullptr, *btnImpid = nullptr, *dbedtMatID = nullptr, *dbedtMatName = nullptr;
    ui::DbEdit* dbedtMatSpec = nullptr;
    ui::DbDateEdit* dbdtWTRQ = nullptr;
    ui::DbLookupCombo *dblcbVendid = nullptr, *dblcbWTR = nullptr;
    QToolButton* btnImpidButton = nullptr;

    db::Dataset qryEmployee, qrySupplier;

    void FormCreate() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void spdSaveClick() override;
    void gdtvCellClick() override;
    void btnImpidPropertiesButtonClick();

private:
    // The supplier list: every supplier in use, or only vendid when given.
    void openSuppliers(const QString& vendid);
};

}  // namespace torva::materials
