#pragma once
// TfrmMMBeginAccount (库别期初作业): the opening stock MM_StkInit of a silo of the login plant.
// Saving a new opening enables the silo (MM_Stock.onoff 'Y') and refreshes its book quantity
// (MM_StockRefresh) in the same transaction; deleting it disables the silo again. Openings dated
// in a closed month are neither saved nor deleted.
#include "materials/materialspub.h"

class QToolButton;

namespace torva::materials {

// A silo already enabled is not opened twice, whatever the other workstations did meanwhile.
inline constexpr char16_t kSiloAlreadyOpen[] = u"该库别已经启用，不能再做期初！";

class TfrmMMBeginAccount : public TfrmMMStockDoc {
    Q_OBJECT
public:
    explicit TfrmMMBeginAccount(QWidget* parent = nullptr);

    ui::DbEdit *dbedtInitstkid = nullptr, *btnedtStkid = nullptr, *dbedtMatid = nullptr;
    ui::DbEdit *dbedtMatName = nullptr, *dbedtMatSpec = nullptr, *dbedtInitqty = nullptr,
               *dbedtInitprice = nullptr;
    ui::DbDateEdit* dbdtInitStkdate = nullptr;
    ui::DbLookupCombo* dblcbEmpid = nullptr;
    QToolButton* btnStkid = nullptr;

    db::Dataset qryEmployee;

    void spdQueryClick() override;
    void spdAddClick() override;
    void spdSaveClick() override;
    void spdDeleteClick() override;
    void btnedtStkidPropertiesButtonClick();

private:
    QString storedText(const QString& field) const;
};

}  // namespace torva::materials
