#pragma once
// TfrmDmQingGouXuQiuFenXi (请购需求分析): demand analyses (Dm_QGXuQiuFenXiZd with their lines
// Dm_QGXuQiuFenXiMx). Lines come from requisitions through the import dialog; the suggestion
// fills stock and quantities to buy (PDm_QGAdvice), and the lines become an inquiry
// (PDm_QZhuanXunJiaDan). A line that produced an inquiry is frozen.
#include "framework/forms/UbaseGridBill.h"

#include <functional>

class QToolButton;

namespace torva::ui {
class DbLookupCombo;
}  // namespace torva::ui

namespace torva::stores {

class TfrmDmQingGouXuQiuFenXi : public forms::TfrmBaseGridBill {
    Q_OBJECT
public:
    explicit TfrmDmQingGouXuQiuFenXi(QWidget* parent = nullptr);

    db::Dataset qryEmployee, qryFactory, qryUnit, qryDept, qrySupplier, qryMaterial, qryWarehouse,
        qryLocation;
    ui::DbLookupCombo *dblcbDept = nullptr, *dblcbPerson = nullptr;
    QToolButton *btnImport = nullptr, *SpeedButton1 = nullptr, *SpeedButton2 = nullptr;

    Q_INVOKABLE void ShowBill(const QString& number);

    void FormShow() override;
    void SetNewDefaults() override;
    void CheckEditFlag(forms::BillStep step) override;
    void dstDetailBeforePost() override;
    // By caption: 厂商编码, 请购单号, 询价单号.
    void lineButton(int column) override;
    virtual void btnImportClick();
    virtual void SpeedButton1Click();  // 建议(&U)
    virtual void SpeedButton2Click();  // 转询价单(&N)
    virtual void csbmPropertiesButtonClick();
    virtual void lydhPropertiesButtonClick();
    virtual void xjdhPropertiesButtonClick();
    // Raises "此需求分析单已经生成询价单，不能编辑！" when an inquiry line refers to the analysis.
    void CheckDeleteFlag();
    // Raises "此项已经生成询价单，不能再编辑！" when the current line has an inquiry number.
    void CheckLineUsed();

    // Shows the import dialog for the current analysis (a test replaces it).
    std::function<void(const QString& number)> runImport;
};

}  // namespace torva::stores
