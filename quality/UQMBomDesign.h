#pragma once
// TfrmQMBomDesign (配合比申请单): the design report of a task sheet (QS_PHBSJZD) and its standard
// mix. The task-sheet pick copies the sheet's project data and the mix's proportions and shows the
// standard mix's lines; the save lets the server write the design lines (QM_GetPbbh).
#include "quality/UQMconcreteBase.h"

namespace torva::quality {

class TfrmQMBomDesign : public TfrmQMconcreteBase {
    Q_OBJECT
public:
    explicit TfrmQMBomDesign(QWidget* parent = nullptr);

    db::Dataset qryDetail;  // the design lines, or the standard mix's lines after a pick
    ui::GridTableView* gdtvDetail = nullptr;
    QWidget* tsDetail = nullptr;
    ui::DbEdit* btnShipid = nullptr;
    QToolButton* btnShipidButton = nullptr;
    ui::DbLookupCombo *lkpSJR = nullptr, *lkpPZR = nullptr, *lkpSHR = nullptr;

    void spdAddClick() override;
    void spdSaveClick() override;
    void gdtvCellClick() override;
    void btnShipidPropertiesButtonClick();

protected:
    void afterQuery() override { showDesignLines(); }

private:
    void showDesignLines();
};

}  // namespace torva::quality
