#pragma once
// TfrmMMchangeStk (调拨换库作业): moving a quantity of material from one silo to another silo of
// the same material and plant (MM_StkChg). A transfer counts in both silos' stock (−/+tranqty on
// the transfer date): its save and its delete refresh the silos it names, as stored and as
// edited, in the same transaction. Transfers dated in a closed month are neither saved nor
// deleted.
#include "materials/materialspub.h"

class QToolButton;

namespace torva::materials {

inline constexpr char16_t kTransferQtyInvalid[] = u"【调拨数量】不可为空或0!";

class TfrmMMchangeStk : public TfrmMMStockDoc {
    Q_OBJECT
public:
    explicit TfrmMMchangeStk(QWidget* parent = nullptr);

    ui::DbEdit *dbedtChgStkid = nullptr, *edtMatID = nullptr, *cxDBButtonEdit1 = nullptr;
    ui::DbEdit *dbedtMatid = nullptr, *dbedtMatName = nullptr, *dbedtMatSpec = nullptr;
    ui::DbEdit *dbedtOldqty = nullptr, *dbedtTranqty = nullptr;
    ui::DbDateEdit* dbdtChgStkdate = nullptr;
    ui::DbLookupCombo* dblcbEmpid = nullptr;
    QToolButton *btnOldStk = nullptr, *btnNewStk = nullptr;

    db::Dataset qryEmployee;

    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void spdSaveClick() override;
    void spdDeleteClick() override;
    void edtMatIDPropertiesButtonClick();         // source silo
    void cxDBButtonEdit1PropertiesButtonClick();  // target silo

private:
    QStringList storedSilos() const;
};

}  // namespace torva::materials
