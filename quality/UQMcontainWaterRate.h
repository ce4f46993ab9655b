#pragma once
// TfrmQMcontainWaterRate (含水率检测记录): moisture of sand and stone samples (QS_HSLTZ): the wet
// mass, two drying runs and their moistures, (wet − dry) ÷ dry × 100 on Enter in a dry mass, and
// the mean of the two shown moistures after run 2. The mix adjustment reads the latest mean of a
// day and material size (规格, YPGG).
#include "framework/forms/UbaseGrid.h"

class QToolButton;

namespace torva::quality {

class TfrmQMcontainWaterRate : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmQMcontainWaterRate(QWidget* parent = nullptr);

    ui::DbEdit* edtBH = nullptr;
    ui::DbDateEdit* dtpRQ = nullptr;
    ui::DbEdit* edtSJ = nullptr;
    ui::DbEdit* btnStrength = nullptr;  // the sample name with its pick button
    QToolButton* btnStrengthButton = nullptr;
    ui::DbEdit *edtYPGG = nullptr, *edtYPSZ = nullptr;
    ui::DbEdit *edtYMGZ1 = nullptr, *edtHSL1 = nullptr, *edtYMGZ2 = nullptr, *edtHSL2 = nullptr;
    ui::DbEdit *edtPJHSL = nullptr, *edtQW = nullptr;
    ui::DbComboBox* cbbTQQK = nullptr;

    void spdAddClick() override;
    void btnStrengthPropertiesButtonClick();
    void edtYMGZ1KeyDown();
    void edtYMGZ2KeyDown();

private:
    // One run's moisture into result; false when a mass is missing (the warning is shown).
    bool moistureRun(ui::DbEdit* dry, ui::DbEdit* result);
};

}  // namespace torva::quality
