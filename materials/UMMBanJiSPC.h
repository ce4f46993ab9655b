#pragma once
// TfrmMMBanJiSPC (拌机规格设置): MM_BanJiSPC maps the material name a plant's batching system
// records (拌机规格) to the raw material it means, for the consumption import.
#include "framework/forms/UbaseGrid.h"

namespace torva::materials {

class TfrmMMBanJiSPC : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmMMBanJiSPC(QWidget* parent = nullptr);

    ui::DbLookupCombo *dblcbFactid = nullptr, *dblcbMatid = nullptr;
    ui::DbEdit* dbedtFpzgg = nullptr;

    db::Dataset qryFactory;
    db::Dataset qryMaterial;

    void FormShow() override;
};

}  // namespace torva::materials
