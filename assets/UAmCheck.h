#pragma once
// TfrmAmCheck (资产盘点): stock-takes of a plant's assets (Am_CheckZd); the lines (Am_CheckMx), one
// per card the plant uses, are computed by PAm_ChackDetail, and the user marks a missing card 盘亏.
// A stock-take that a reduction (Am_Reduce) names is not deleted. The screen offers no audit of its
// own: the audit buttons stay hidden.
#include "framework/forms/UbaseGridBill.h"

class QPushButton;

namespace torva::ui {
class DbLookupCombo;
}  // namespace torva::ui

namespace torva::assets {

class AmCardPanel;

class TfrmAmCheck : public forms::TfrmBaseGridBill {
    Q_OBJECT
public:
    explicit TfrmAmCheck(QWidget* parent = nullptr);

    db::Dataset qryFactory, qryEmployee, qryDept, qryWays, qryCards;
    QPushButton* SpeedButton1 = nullptr;  // 计算盘点明细
    ui::DbLookupCombo *cbFactory = nullptr, *cbCounter = nullptr, *cbSupervisor = nullptr, *cbWay = nullptr;
    AmCardPanel* pnlCard = nullptr;

    void FormShow() override;
    void SetNewDefaults() override;
    void spdDeleteClick() override;
    void qryMainBeforePost() override;
    // The user's marks on the lines (状态, 备注): only on a saved, unaudited stock-take of an open month.
    void CheckEditFlag(forms::BillStep step) override;
    void dstDetailBeforePost() override;
    virtual void SpeedButton1Click();   // 计算盘点明细
    virtual void cxDBImage1DblClick();  // the card's picture: zoomed
};

}  // namespace torva::assets
