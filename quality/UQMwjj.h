#pragma once
// TfrmQMwjj (外加剂试验): the laboratory's test of an admixture sample (QS_WJJSY, plant in
// Factid): up to seven test items chosen from the item catalogue (qs_wjjsy_items) or typed,
// their results and a conclusion chosen from the earlier ones or typed. Nothing is computed.
#include "quality/UQMtestBase.h"

#include <array>

namespace torva::quality {

class TfrmQMwjj : public TfrmQMtestBase {
    Q_OBJECT
public:
    explicit TfrmQMwjj(QWidget* parent = nullptr);

    QWidget* tsItems = nullptr;
    ui::DbDateEdit* dbdtSYRQ = nullptr;
    std::array<ui::DbComboBox*, 7> SYXM{};
    std::array<ui::DbEdit*, 7> SYJG{};
    ui::DbComboBox* JL = nullptr;

    void FormShow() override;
};

}  // namespace torva::quality
