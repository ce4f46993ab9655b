#pragma once
// TfrmDmDiaoBoDan (调拨作业): stock transfers (Dm_DiaoBoDanZd with its lines Dm_DiaoBoDanMx) from a
// sending factory's warehouse to a receiving factory's, with an outgoing batch picked from stock
// and an incoming batch drawn on every post of a line. Every guard checks the months of both
// factories; the audit books the ledger through PDm_StockAudit.
#include "framework/forms/UbaseGrid.h"
#include "framework/lib/matphoto.h"

class QToolButton;

namespace torva::ui {
class DbLookupCombo;
class GridTableView;
}  // namespace torva::ui

namespace torva::stores {

class TfrmDmDiaoBoDan : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmDmDiaoBoDan(QWidget* parent = nullptr);

    QString Kind;  // djlx, always '1'
    db::Dataset qryDetail;
    db::Dataset qryFactory, qryEmployee, qryMaterial, qryWarehouse, qryUnit, qryAuditResult;
    ui::GridTableView* gdtvDetail = nullptr;
    forms::DateRange filter;  // dtFrom, dtTo, edtPerson
    ui::DbLookupCombo *dblcbOut = nullptr, *dblcbIn = nullptr, *dblcbPerson = nullptr;
    QToolButton *spdDNew = nullptr, *spdDEdit = nullptr, *spdDDel = nullptr, *spdDSave = nullptr,
                *spdDCancel = nullptr;
    lib::MaterialPhoto* matPhoto = nullptr;  // photo of the current line's material

    void FormCreate() override;
    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void spdEditClick() override;
    void spdSaveClick() override;
    void spdDeleteClick() override;
    void spdAuditClick() override;
    void spdAntiAuditClick() override;
    void spdColWidthClick() override;
    void gdtvCellClick() override;
    virtual void spdDNewClick();
    virtual void spdDEditClick();
    virtual void spdDDelClick();
    virtual void spdDSaveClick();
    virtual void spdDCancelClick();
    virtual void dstDetailBeforePost();
    // Not audited, posting month open for both factories.
    virtual void CheckEditFlag();
    // The line pick buttons.
    virtual void owhidPropertiesButtonClick();
    virtual void iwhidPropertiesButtonClick();
    virtual void oStoreidPropertiesButtonClick();
    virtual void iStoreidPropertiesButtonClick();
    virtual void matidPropertiesButtonClick();
    virtual void unitidPropertiesButtonClick();
    virtual void dbphPropertiesButtonClick();
    virtual void matPhotoDblClick();

private:
    void checkMonths();
    void lineButton(int column);
};

}  // namespace torva::stores
