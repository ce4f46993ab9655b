#pragma once
// TfrmSDDir_Price_Mon (报价单): the products of the price list with their list prices, and below
// the current product its prices per plant and month, which the contracts draw on.
#include "framework/forms/UbaseGrid.h"

class QTabWidget;

namespace torva::ui {
class DbComboBox;
class DbEdit;
class Grid;
}  // namespace torva::ui

namespace torva::sales {

class TfrmSDDir_Price_Mon : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmSDDir_Price_Mon(QWidget* parent = nullptr);

    ui::DbEdit* edtStgid = nullptr;
    ui::DbComboBox* cbStrength = nullptr;
    ui::DbEdit* edtStdPrice = nullptr;
    ui::DbEdit* edtSugPrice = nullptr;
    QTabWidget* pgcDetail = nullptr;
    QWidget* tsPriceA = nullptr;
    ui::Grid* grdPriceA = nullptr;
    ui::GridTableView* tvPriceA = nullptr;
    db::Dataset qryPriceA;
    db::Dataset qryFactory;

    void FormShow() override;
    void spdQueryClick() override;

private:
    void followEditState();
};

}  // namespace torva::sales
