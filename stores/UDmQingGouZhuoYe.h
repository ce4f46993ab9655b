#pragma once
// UDmQingGouZhuoYe / TfrmDmsQingGou (请购作业): requisitions (Dm_QingGouZd with their lines Dm_QingGouMx). A
// requisition that a demand analysis, an inquiry or a purchase order refers to is frozen; one can
// be turned into an inquiry (PDm_QingGouZhuanXunJiaDan), and a line's purchase order opened.
#include "framework/forms/UbaseGridBill.h"

class QToolButton;

namespace torva::ui {
class DbEdit;
class DbLookupCombo;
}  // namespace torva::ui

namespace torva::stores {

class TfrmDmsQingGou : public forms::TfrmBaseGridBill {
    Q_OBJECT
public:
    explicit TfrmDmsQingGou(QWidget* parent = nullptr);

    db::Dataset qryFactory, qryDept, qryEmployee, qryMaterial, qryWarehouse, qryUnit, qryLocation, qryType;
    ui::DbLookupCombo *dblcbFactid = nullptr, *dblcbDept = nullptr, *dblcbPerson = nullptr,
                      *dblcbType = nullptr, *dblcbBuyDept = nullptr, *dblcbMaker = nullptr,
                      *dblcbAuditor = nullptr;
    ui::DbEdit *edtWxdh = nullptr, *edtSbbm = nullptr;
    QToolButton* btnWxdh = nullptr;
    QToolButton* btnXunJia = nullptr;

    // Loads requisition number alone with its lines, browsing.
    Q_INVOKABLE void ShowBill(const QString& number);

    void FormShow() override;
    void SetNewDefaults() override;
    void CheckEditFlag(forms::BillStep step) override;
    void ShowAuditState() override;
    void dstDetailBeforePost() override;
    // By caption: 仓库编号, 库位编号, 物料编码, 单位, 采购单号.
    void lineButton(int column) override;
    virtual void whidPropertiesButtonClick();
    virtual void storeidPropertiesButtonClick();
    virtual void matidPropertiesButtonClick();
    virtual void unitidPropertiesButtonClick();
    virtual void cgdhPropertiesButtonClick();
    virtual void wxdhPropertiesButtonClick();
    virtual void btnXunJiaClick();
    // Raises "此请购单已经生成其他单据，不能再编辑！" when another document refers to the requisition.
    void CheckReferenced();
    // Raises "使用日期不能小于请购日期！" when the date of use is empty or before the requisition date.
    void CheckDateFlag();
    void SetDetailEdit();
};

}  // namespace torva::stores
