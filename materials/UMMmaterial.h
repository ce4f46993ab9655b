#pragma once
// TfrmMMmaterial (原料设定): the raw-material master MM_Material, every field required, with the
// month-settlement history of the material clicked in the list (MM_Calcb with its header MM_Calc)
// as figures on the page 每月结算单价 and as a chart of the closing amount and quantity on 图表.
#include "framework/forms/UbaseGrid.h"

class QTabWidget;

namespace torva::ui {
class DataChart;
}

namespace torva::materials {

class TfrmMMmaterial : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmMMmaterial(QWidget* parent = nullptr);

    ui::DbEdit *dbedtMatid = nullptr, *dbedtMatname = nullptr, *dbedtMatSpec = nullptr;
    ui::DbComboBox *dbcbbMatType = nullptr, *dbcbbImunit = nullptr;
    QTabWidget* pgcHistory = nullptr;
    ui::GridTableView* gdtvHistory = nullptr;
    ui::DataChart* chtHistory = nullptr;

    db::Dataset qryHistory;

    void spdAddClick() override;
    void gdtvCellClick() override;

private:
    // The month-settlement figures and chart of a material.
    void showHistory(const QString& matid);
};

}  // namespace torva::materials
