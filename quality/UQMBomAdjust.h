#pragma once
// TfrmQMBomAdjust (调整配合比): the plant's adjustment of a design report (QS_PHBTZZD). The design
// pick copies the report and shows its lines; the first save lets the server write the adjustment
// lines (QM_GetTZBH); a line's moisture is picked from the day's moisture records and its
// quantities computed again.
#include "quality/UQMconcreteBase.h"

namespace torva::quality {

class TfrmQMBomAdjust : public TfrmQMconcreteBase {
    Q_OBJECT
public:
    explicit TfrmQMBomAdjust(QWidget* parent = nullptr);

    db::Dataset qryDetail;  // the adjustment lines, or the design lines after a pick
    ui::GridTableView* gdtvDetail = nullptr;
    QWidget* tsDetail = nullptr;
    ui::DbEdit* btnBGBH = nullptr;
    QToolButton* btnBGBHButton = nullptr;
    ui::DbLookupCombo *lkpTZR = nullptr, *lkpUSR = nullptr, *lkpCHK_MAN = nullptr;

    void spdAddClick() override;
    void spdSaveClick() override;
    void gdtvCellClick() override;
    void btnShipidPropertiesButtonClick();
    void colHslPropertiesButtonClick();

protected:
    void afterQuery() override { showLines(); }

private:
    void showLines();
    // Runs QM_GetTZBH for the record; a failure is shown.
    void computeLines();
};

}  // namespace torva::quality
