#pragma once
// TfrmAmCalcDepreciation (计提折旧): the depreciation runs of the login plant (Am_CalcDeprZd), one
// document per plant and date, with the lines PAm_CalcDepreciation writes (Am_CalcDeprMx). The
// run button charges the month of the run's date to the plant's posted cards (Am_Card); deleting
// a run gives the cards back what it charged and removes it.
#include "framework/forms/UbaseGrid.h"

class QLineEdit;
class QPushButton;

namespace torva::ui {
class DbLookupCombo;
class GridTableView;
}  // namespace torva::ui

namespace torva::assets {

class TfrmAmCalcDepreciation : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmAmCalcDepreciation(QWidget* parent = nullptr);

    db::Dataset qryDetail, qryEmployee, qryFactory;
    ui::GridTableView* gdtvDetail = nullptr;
    forms::DateRange filter;         // dtFrom, dtTo, edtPerson (计提人员)
    QLineEdit* edtNumber = nullptr;  // 单据编号 filter
    ui::DbLookupCombo *dblcbFactory = nullptr, *dblcbPerson = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr;  // 计提折旧(&C), 抛转凭证(&N)

    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void spdDeleteClick() override;
    void spdColWidthClick() override;
    void qryMainBeforePost() override;
    virtual void BitBtn1Click();  // 计提折旧(&C)

    static QString detailKey(const QString& caption) { return caption + QStringLiteral("Detail"); }

private:
    void runProcedure(int flag);
};

}  // namespace torva::assets
