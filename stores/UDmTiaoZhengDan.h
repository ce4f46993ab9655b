#pragma once
// TfrmDmTiaoZhengDan (调整单): the stock movement documents (Dm_TiaoZhenDanZd with its lines
// Dm_TiaoZhenDanMx) of one kind: '1' issue, '2' return, '3' scrap, '4' increase, '5' decrease; the
// five kinds derive from it and set their kind, caption and reason list. Lines are checked against
// the stock counting unaudited documents, the audit against audited stock; the audit books the
// stock ledger through PDm_StockAudit. A document is frozen while audited or while its posting
// month is closed.
#include "framework/forms/UbaseGrid.h"
#include "framework/lib/matphoto.h"

#include <QHash>

class QToolButton;

namespace torva::ui {
class DateEdit;
class DbDateEdit;
class DbEdit;
class DbLookupCombo;
class GridTableView;
}  // namespace torva::ui

namespace torva::stores {

class TfrmDmTiaoZhengDan : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmDmTiaoZhengDan(QWidget* parent = nullptr);

    QString Kind;        // djlx of the documents listed
    QString ReasonList;  // pub_BaseData list of the reasons

    db::Dataset qryDetail;  // lines of the current document
    db::Dataset qryFactory, qryDept, qryEmployee, qryReason, qrySupplier, qryMaterial, qryWarehouse, qryUnit,
        qryLocation, qryAuditResult;
    ui::GridTableView* gdtvDetail = nullptr;
    forms::DateRange filter;  // dtFrom, dtTo, edtPerson
    ui::DbLookupCombo *dblcbFactid = nullptr, *dblcbDept = nullptr, *dblcbPerson = nullptr,
                      *dblcbReason = nullptr, *dblcbVendor = nullptr;
    ui::DbDateEdit* edtLlrq = nullptr;
    ui::DbEdit *edtLlph = nullptr, *edtWxdh = nullptr, *edtSbbm = nullptr;
    QToolButton *btnLlph = nullptr, *btnWxdh = nullptr;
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
    void gdtvCellClick() override;
    void spdColWidthClick() override;
    void qryMainBeforePost() override;
    virtual void spdDNewClick();
    virtual void spdDEditClick();
    virtual void spdDDelClick();
    virtual void spdDSaveClick();
    virtual void spdDCancelClick();
    virtual void dstDetailBeforePost();
    virtual void llphPropertiesButtonClick();
    virtual void wxdhPropertiesButtonClick();
    // The line pick buttons: 仓库编号, 储位编号, 物料编码, 单位, 批号.
    virtual void whidPropertiesButtonClick();
    virtual void storeidPropertiesButtonClick();
    virtual void matidPropertiesButtonClick();
    virtual void unitidPropertiesButtonClick();
    virtual void llxhPropertiesButtonClick();
    virtual void matPhotoDblClick();

protected:
    // The kind's own fields: the issue's repair order, the return's vendor, price and amount.
    virtual void showKindFields();
    // The kind's word in the captions of date, department, person, reason and batch: 领料, 退料,
    // 报废, and 调整 for the increase, the decrease and the base.
    QString kindWord() const;
    bool isIssue() const { return Kind == QLatin1String("1"); }
    bool isReturn() const { return Kind == QLatin1String("2"); }

private:
    void checkLineEditable();
    // The stored values of the line being edited (key fields and quantity), taken when its edit began.
    QHash<QString, QVariant> storedLine_;
    void lineButton(int column);
};

}  // namespace torva::stores
