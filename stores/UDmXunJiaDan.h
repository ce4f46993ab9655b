#pragma once
// TfrmDmXunJiaDan (询价(议比价)单): inquiries (Dm_QGXunJiaDanZd with their lines Dm_QGXunJiaDanMx),
// each line with up to three vendor offers beside the quantity, the stock and the purchase history
// of its material. The chosen offers become purchase orders (PDm_QZhuanCaiGouDan); a line that
// went into an order is frozen. Entering inquiries by hand is the switch DM_XJD_NEW.
#include "framework/forms/UbaseGridBill.h"

class QToolButton;

namespace torva::ui {
class DbLookupCombo;
}  // namespace torva::ui

namespace torva::stores {

class TfrmDmXunJiaDan : public forms::TfrmBaseGridBill {
    Q_OBJECT
public:
    explicit TfrmDmXunJiaDan(QWidget* parent = nullptr);

    db::Dataset qryEmployee, qryFactory, qryUnit, qryDept, qrySupplier, qryMaterial, qryWarehouse,
        qryLocation;
    ui::DbLookupCombo *dblcbPerson = nullptr, *dblcbMaker = nullptr, *dblcbAuditor = nullptr;
    QToolButton* SpeedButton2 = nullptr;  // 转采购单(&P)

    // Loads inquiry number alone with its lines, browsing.
    Q_INVOKABLE void ShowBill(const QString& number);
    void ShowCaiGouDan(const QString& number);
    void ShowFenXiDan(const QString& number);
    void ShowQingGouDan(const QString& number);

    void FormShow() override;
    void spdAddClick() override;
    void SetNewDefaults() override;
    void spdDNewClick() override;
    void spdDEditClick() override;
    void CheckEditFlag(forms::BillStep step) override;
    void dstDetailBeforePost() override;
    // By caption: the three vendors, and by hand (DM_XJD_NEW) factory, warehouse, location and
    // material; otherwise a chain link.
    void lineButton(int column) override;
    virtual void SpeedButton2Click();  // 转采购单(&P)
    // Raises "此项目已经生成采购单，不能编辑！" when the focused line has a purchase order.
    void CheckLineOrdered();

private:
    bool manual_ = false;  // DM_XJD_NEW
    void linkClicked(int column);
};

}  // namespace torva::stores
