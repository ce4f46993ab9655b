#pragma once
// TfrmMMbuyApply (采购单): raw-material purchase orders MM_BuyApply of a date range. An order
// names one supplier and one of the supplier's products (SCM_Supplyer_product); its amount and
// freight follow the quantity and the prices. An approved order is neither edited nor deleted
// here; approval and closing have screens of their own.
#include "framework/forms/UbaseGrid.h"

class QToolButton;

namespace torva::ui {
class DateEdit;
}

namespace torva::materials {

inline constexpr char16_t kChooseSupplierFirst[] = u"请先选择供应厂商！";
inline constexpr char16_t kApprovedNoEdit[] = u"订单已审核，不可修改！";
inline constexpr char16_t kApprovedNoDelete[] = u"订单已审核，不可删除！";

class TfrmMMbuyApply : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmMMbuyApply(QWidget* parent = nullptr);

    ui::DateEdit *dtpBegin = nullptr, *dtpEnd = nullptr;
    ui::DbEdit* dbedtBuyid = nullptr;
    ui::DbDateEdit *dbdtBuydate = nullptr, *dbdtPreRecdate = nullptr, *dbdtFactRecdate = nullptr;
    ui::DbLookupCombo *dblcbFactid = nullptr, *dblcbDeptid = nullptr, *dblcbBuyEmpid = nullptr;
    ui::DbLookupCombo *dblcbBuytype = nullptr, *dblcbDeliverType = nullptr, *dblcbUnit = nullptr;
    ui::DbLookupCombo *dblcbTaxType = nullptr, *dblcbVendid = nullptr;
    ui::DbEdit *edtMatID = nullptr, *dbedtMatName = nullptr, *dbedtMatSpec = nullptr;
    ui::DbEdit *edtBuyQty = nullptr, *dbedtMatPrice = nullptr, *dbedtTranPrice = nullptr;
    ui::DbEdit *dbedtBuyMatCost = nullptr, *dbedtBuyTranCost = nullptr;
    ui::DbEdit *dbedtRecQty = nullptr, *dbedtRecMatCost = nullptr, *dbedtRecTranCost = nullptr;
    ui::DbCheckBox *dbchkChk = nullptr, *dbchkClosed = nullptr;
    ui::DbEdit* dbedtMemo = nullptr;
    QToolButton* btnMatID = nullptr;

    db::Dataset qryEmployee, qrySupplier, qryDept, qryFactory;

    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void spdEditClick() override;
    void spdDeleteClick() override;
    void spdSaveClick() override;
    void edtMatIDPropertiesButtonClick();
    void edtBuyQtyKeyDown(int key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Amount and freight from the quantity and the two prices.
    void computeAmounts();
    // Whether the order is approved as stored now (another workstation may have approved it).
    bool storedApproved();
};

}  // namespace torva::materials
