#pragma once
// TfrmAMdb (资产调拨): transfer documents of assets (Am_TransferZd with its lines Am_TransferMx),
// each line an asset's plant, department, keeper and place before and after, audited. The
// transfer is a record of the change: neither saving nor auditing it changes the card.
#include "framework/forms/UbaseGrid.h"

class QToolButton;

namespace torva::ui {
class GridTableView;
}  // namespace torva::ui

namespace torva::assets {

class AmCardPanel;

class TfrmAMdb : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmAMdb(QWidget* parent = nullptr);

    db::Dataset qryDetail;
    db::Dataset qryFactory, qryEmployee, qryDept, qryAuditResult, qryCards;
    ui::GridTableView* gdtvDetail = nullptr;
    forms::DateRange filter;  // dtFrom, dtTo, edtUser
    QToolButton *spdDNew = nullptr, *spdDEdit = nullptr, *spdDDel = nullptr, *spdDSave = nullptr,
                *spdDCancel = nullptr;
    AmCardPanel* pnlCard = nullptr;

    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void spdEditClick() override;
    void spdDeleteClick() override;
    void spdAuditClick() override;
    void spdAntiAuditClick() override;
    void gdtvCellClick() override;
    void spdColWidthClick() override;
    virtual void cxDBImage1DblClick();
    virtual void dstDetailBeforePost();
    virtual void spdDNewClick();
    virtual void spdDEditClick();
    virtual void spdDDelClick();
    virtual void spdDSaveClick();
    virtual void spdDCancelClick();
    virtual void btvDetailColumn1PropertiesButtonClick();   // card
    virtual void btvDetailColumn5PropertiesButtonClick();   // new plant
    virtual void btvDetailColumn9PropertiesButtonClick();   // new department
    virtual void btvDetailColumn13PropertiesButtonClick();  // new keeper
    // Before every line action, pick and the audit: a header being edited is saved first; a
    // saved one must be unaudited and its posting month open.
    virtual void CheckEditFlag();
    // Fills the line's old plant, department, keeper and place from its card.
    virtual void ReadLineCard();

private:
    void lineButton(int column);
};

}  // namespace torva::assets
