#pragma once
// TfrmDmTiaoZhengDan (调整单): the stock movement documents (Dm_TiaoZhenDanZd with its lines
// Dm_TiaoZhenDanMx) of one kind: '1' issue, '2' return, '3' scrap, '4' increase, '5' decrease; the
// five kinds derive from it and set their kind, caption and reason list. Lines are checked against
// the stock counting unaudited documents, the audit against audited stock; the audit books the
// stock ledger through PDm_StockAudit. A document is frozen while audited or while its posting
// month is closed.
#include "framework/forms/UbaseGridBill.h"

#include <QHash>

class QToolButton;

namespace torva::ui {
class DbDateEdit;
class DbEdit;
class DbLookupCombo;
}  // namespace torva::ui

namespace torva::stores {

class TfrmDmTiaoZhengDan : public forms::TfrmBaseGridBill {
    Q_OBJECT
public:
    explicit TfrmDmTiaoZhengDan(QWidget* parent = nullptr);

    QString ReasonList;  // pub_BaseData list of the reasons

    db::Dataset qryFactory, qryDept, qryEmployee, qryReason, qrySupplier, qryMaterial, qryWarehouse, qryUnit,
        qryLocation;
    ui::DbLookupCombo *dblcbFactid = nullptr, *dblcbDept = nullptr, *dblcbPerson = nullptr,
                      *dblcbReason = nullptr, *dblcbVendor = nullptr;
    ui::DbDateEdit* edtLlrq = nullptr;
    ui::DbEdit *edtLlph = nullptr, *edtWxdh = nullptr, *edtSbbm = nullptr;
    QToolButton *btnLlph = nullptr, *btnWxdh = nullptr;

    void FormCreate() override;
    void FormShow() override;
    void qryMainBeforePost() override;
    void dstDetailBeforePost() override;
    void CheckEditFlag(forms::BillStep step) override;
    void CheckLineStock() override;
    virtual void llphPropertiesButtonClick();
    virtual void wxdhPropertiesButtonClick();
    // The line pick buttons: 仓库编号, 储位编号, 物料编码, 单位, 批号.
    virtual void whidPropertiesButtonClick();
    virtual void storeidPropertiesButtonClick();
    virtual void matidPropertiesButtonClick();
    virtual void unitidPropertiesButtonClick();
    virtual void llxhPropertiesButtonClick();

protected:
    // The kind's own fields: the issue's repair order, the return's vendor, price and amount.
    virtual void showKindFields();
    // The kind's word in the captions of date, department, person, reason and batch: 领料, 退料,
    // 报废, and 调整 for the increase, the decrease and the base.
    QString kindWord() const;
    bool isIssue() const { return Kind == QLatin1String("1"); }
    bool isReturn() const { return Kind == QLatin1String("2"); }

private:
    // The stored values of the line being edited (key fields and quantity), taken when its edit began.
    QHash<QString, QVariant> storedLine_;
};

}  // namespace torva::stores
