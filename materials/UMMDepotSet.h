#pragma once
// TfrmMMDepotSet (库别资料设定): the silos and stock bins MM_Stock of the plants, one material
// each, listed by plant and enabled state, with their book stock charted on 最新库存图表. A
// silo that holds stock keeps its material and cannot be deleted; its quantity and enabled state
// are the server's (MM_StockRefresh, the opening stock).
#include "framework/forms/UbaseGrid.h"

class QComboBox;
class QToolButton;

namespace torva::ui {
class DataChart;
}

namespace torva::materials {

inline constexpr char16_t kSiloMaterialRefused[] = u"该库当前数量不为0，不可更改原料！";
inline constexpr char16_t kSiloDeleteRefused[] = u"该库当前数量不为0，不可删除该原料库别！";

class TfrmMMDepotSet : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmMMDepotSet(QWidget* parent = nullptr);

    QComboBox *cbbFact = nullptr, *cbbOnoff = nullptr;
    ui::DbLookupCombo* dblcbFactid = nullptr;
    ui::DbEdit *dbedtStkid = nullptr, *dbedtStkname = nullptr, *btnedtMatID = nullptr;
    ui::DbEdit *dbedtMatName = nullptr, *dbedtMatSpec = nullptr;
    ui::DbComboBox* dbcbbUnit = nullptr;
    ui::DbEdit *dbedtMinqty = nullptr, *dbedtMaxqty = nullptr, *dbedtCurqty = nullptr,
               *dbedtCurPrice = nullptr;
    ui::DbCheckBox* dbchkOnoff = nullptr;
    QToolButton* btnMatID = nullptr;
    QWidget* tsChart = nullptr;  // 最新库存图表
    ui::DataChart* chtStock = nullptr;

    db::Dataset qryFactory;

    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void spdDeleteClick() override;
    void btnedtMatIDPropertiesButtonClick();

private:
    // The silo's book quantity as stored now; empty reads as 0.
    double storedQuantity();
};

}  // namespace torva::materials
