#pragma once
// TfrmDmGuanZhang (系统关帐): the stores' month closing documents (Dm_GuanZhangZd kind '2' with the
// lines Dm_GuanZhangMx that PDm_GuanZhangCalcMx computes). While a factory's closing document of a
// month exists, the closed-month guard refuses changes to the stores documents of that month.
// TfrmDmQiZhangZuoYe, the opening-stock screen, is the same document of kind '1' typed by hand.
#include "framework/forms/UbaseGridBill.h"

class QToolButton;

namespace torva::ui {
class DbComboBox;
class DbLookupCombo;
}  // namespace torva::ui

namespace torva::stores {

class TfrmDmGuanZhang : public forms::TfrmBaseGridBill {
    Q_OBJECT
public:
    explicit TfrmDmGuanZhang(QWidget* parent = nullptr);

    // Kind (djlx): '2' month close, '1' opening stock.
    db::Dataset qryCompany, qryFactory, qryEmployee, qryMaterial, qryWarehouse, qryUnit, qryStore;
    ui::DbComboBox* cbYymm = nullptr;
    ui::DbLookupCombo *dblcbFactory = nullptr, *dblcbCompany = nullptr, *dblcbPerson = nullptr;
    QWidget* edtBNoZd = nullptr;
    QToolButton* SpeedButton1 = nullptr;  // 计算(&A)

    void FormCreate() override;
    void FormShow() override;
    void SetNewDefaults() override;
    void qryMainBeforePost() override;
    void dstDetailBeforePost() override;
    // The closing lines are computed only; the opening screen types them.
    void spdDNewClick() override;
    void spdDEditClick() override;
    virtual void SpeedButton1Click();  // 计算(&A)
    // The line pick buttons.
    virtual void matidPropertiesButtonClick();
    virtual void whidPropertiesButtonClick();
    virtual void storeidPropertiesButtonClick();

protected:
    // Shows the header and line fields of the kind: the computed lines of a close, the typed
    // balances of an opening.
    void applyKind();
    bool opening() const { return Kind == QLatin1String("1"); }
    // The first day of the document's month.
    QDate monthStart();
};

}  // namespace torva::stores
