#pragma once
// TfrmDmsQingGou (请购作业): requisitions (Dm_QingGouZd with their lines Dm_QingGouMx). A
// requisition that a demand analysis, an inquiry or a purchase order refers to is frozen; one can
// be turned into an inquiry (PDm_QingGouZhuanXunJiaDan), and a line's purchase order opened.
#include "framework/forms/UbaseGrid.h"
#include "framework/lib/matphoto.h"

class QLabel;
class QToolButton;

namespace torva::ui {
class DbEdit;
class DbLookupCombo;
class GridTableView;
}  // namespace torva::ui

namespace torva::stores {

class TfrmDmsQingGou : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmDmsQingGou(QWidget* parent = nullptr);

    db::Dataset qryDetail;  // lines of the current requisition
    db::Dataset qryFactory, qryDept, qryEmployee, qryMaterial, qryWarehouse, qryUnit, qryLocation, qryType,
        qryAuditResult;
    ui::GridTableView* gdtvDetail = nullptr;
    forms::DateRange filter;  // dtFrom, dtTo, edtPerson
    ui::DbLookupCombo *dblcbFactid = nullptr, *dblcbDept = nullptr, *dblcbPerson = nullptr,
                      *dblcbType = nullptr, *dblcbBuyDept = nullptr;
    ui::DbEdit *edtWxdh = nullptr, *edtSbbm = nullptr;
    QToolButton* btnWxdh = nullptr;
    QToolButton* btnXunJia = nullptr;
    QToolButton *spdDNew = nullptr, *spdDEdit = nullptr, *spdDDel = nullptr, *spdDSave = nullptr,
                *spdDCancel = nullptr;
    lib::MaterialPhoto* matPhoto = nullptr;  // photo of the current line's material

    // Loads requisition number alone with its lines, browsing.
    Q_INVOKABLE void ShowBill(const QString& number);

    void FormCreate() override;
    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void spdEditClick() override;
    void spdSaveClick() override;
    void spdDeleteClick() override;
    void spdAuditClick() override;
    void spdAntiAuditClick() override;
    void gdtvCellClick() override;
    void spdColWidthClick() override;
    virtual void spdDNewClick();
    virtual void spdDEditClick();
    virtual void spdDDelClick();
    virtual void spdDSaveClick();
    virtual void spdDCancelClick();
    virtual void dstDetailBeforePost();
    virtual void whidPropertiesButtonClick();
    virtual void storeidPropertiesButtonClick();
    virtual void matidPropertiesButtonClick();
    virtual void unitidPropertiesButtonClick();
    virtual void cgdhPropertiesButtonClick();
    virtual void wxdhPropertiesButtonClick();
    virtual void matPhotoDblClick();
    virtual void btnXunJiaClick();
    // Raises "此请购单已经生成其他单据，不能再编辑！" when another document refers to the requisition.
    void CheckEditFlag();
    // Raises "使用日期不能小于请购日期！" when the date of use is empty or before the requisition date.
    void CheckDateFlag();
    void SetDetailEdit();

private:
    void openList(const QString& sql, const db::Params& params);
    void lineButton(int column);
};

}  // namespace torva::stores
