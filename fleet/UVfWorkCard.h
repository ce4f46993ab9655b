#pragma once
// TfrmVfWorkCard (工时卡): work cards (Vf_WorkCardZd), one mechanic's repair work of a day, with
// their lines (Vf_WorkCardMx) split into normal, overtime and special-overtime work, travel and
// waiting. Cards are made from repair requests and orders; here they are completed and approved.
// TfrmVfWorkCardPg shows the same cards for the assessment of their lines.
#include "framework/forms/UbaseGrid.h"

class QToolButton;

namespace torva::ui {
class GridTableView;
}  // namespace torva::ui

namespace torva::fleet {

class TfrmVfWorkCard : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmVfWorkCard(QWidget* parent = nullptr);

    db::Dataset dstDetail;  // lines of the current card
    db::Dataset qryEmployee, qryRepairItem, qryCategory, qryVehicle, qryEquipmentClass;
    ui::GridTableView* gdtvDetail = nullptr;
    forms::DateRange filter;  // dtFrom, dtTo, edtEmployee
    QToolButton *btnYgbh = nullptr, *btnPzry = nullptr, *btnSpry = nullptr;
    QToolButton *spdDEdit = nullptr, *spdDDelete = nullptr, *spdDSave = nullptr, *spdDCancel = nullptr;

    void FormShow() override;
    void FormClose() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void spdDeleteClick() override;
    void spdColWidthClick() override;
    virtual void ygbhPropertiesButtonClick();
    virtual void pzryPropertiesButtonClick();
    virtual void spryPropertiesButtonClick();
    virtual void btvDetailColumn15PropertiesButtonClick();  // 评估人员
    virtual void spdDEditClick();
    virtual void spdDSaveClick();
    virtual void spdDCancelClick();
    virtual void btnDetailWidthClick();  // 删除 of a line
    void SelectEmployee(db::Dataset& query, const QString& field);

protected:
    bool hasCard();
    // The line being typed is posted, so nothing typed is lost on a move, a query or closing.
    void postLine();
    // The columns of the assessment (评估人员 with its name, 评估结果, 评估内容).
    static constexpr int kFirstAssessmentColumn = 16;
};

}  // namespace torva::fleet
