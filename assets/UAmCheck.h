#pragma once
// TfrmAmCheck (资产盘点): stock-takes of a plant's assets (Am_CheckZd); the lines (Am_CheckMx), one
// per card the plant uses, are computed by PAm_ChackDetail, and the user marks a missing card 盘亏.
// A stock-take that a reduction (Am_Reduce) names is not deleted. The screen offers no audit of its
// own: the audit buttons stay hidden.
#include "framework/forms/UbaseGrid.h"

class QPushButton;
class QToolButton;

namespace torva::ui {
class DbLookupCombo;
class GridTableView;
}  // namespace torva::ui

namespace torva::assets {

class AmCardPanel;

class TfrmAmCheck : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmAmCheck(QWidget* parent = nullptr);

    db::Dataset qryDetail;
    db::Dataset qryFactory, qryEmployee, qryAuditResult, qryDept, qryWays, qryCards;
    ui::GridTableView* gdtvDetail = nullptr;
    forms::DateRange filter;              // dtFrom, dtTo, edtNumber
    QPushButton* SpeedButton1 = nullptr;  // 计算盘点明细
    QToolButton *spdDEdit = nullptr, *spdDSave = nullptr, *spdDCancel = nullptr;
    ui::DbLookupCombo *cbFactory = nullptr, *cbCounter = nullptr, *cbSupervisor = nullptr, *cbWay = nullptr;
    AmCardPanel* pnlCard = nullptr;

    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void spdDeleteClick() override;
    void spdColWidthClick() override;
    void qryMainBeforePost() override;
    virtual void SpeedButton1Click();
    virtual void cxDBImage1DblClick();
    // The user's marks on the lines (状态, 备注): only on a saved, unaudited stock-take of an open month.
    virtual void spdDEditClick();
    virtual void spdDSaveClick();
    virtual void spdDCancelClick();

private:
    void checkLinesOpen();
};

}  // namespace torva::assets
