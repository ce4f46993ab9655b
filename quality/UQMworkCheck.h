#pragma once
// TfrmQMworkCheck (开盘鉴定): the appraisal of an adjustment's first batch (QS_KPJD), design
// values against measured ones; the page "工程及用料" shows the appraised adjustment and its lines.
#include "quality/UQMconcreteBase.h"

namespace torva::quality {

class TfrmQMworkCheck : public TfrmQMconcreteBase {
    Q_OBJECT
public:
    explicit TfrmQMworkCheck(QWidget* parent = nullptr);

    db::Dataset qryAdjust, qryAdjustLines;
    ui::DataSource dsAdjust;
    ui::DbEdit* btnBGBH = nullptr;
    QToolButton* btnBGBHButton = nullptr;
    ui::DbComboBox *cbbJLDW = nullptr, *cbbSPDW = nullptr;
    ui::DbLookupCombo *lkpJSFZR = nullptr, *lkpCZFZR = nullptr, *lkpshry = nullptr;

    void spdAddClick() override;
    void gdtvCellClick() override;
    void btnBGBHPropertiesButtonClick();

protected:
    void afterQuery() override { showAdjustment(); }

private:
    void showAdjustment();
};

}  // namespace torva::quality
