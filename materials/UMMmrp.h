#pragma once
// TfrmMMmrp (物料需求计划): material requirements plans MM_Mrp with the lines MM_Mrpb that
// MM_CalcMRP writes (MRP运算后需求量). "计算" takes the month's expected volume from
// MM_CalcPreQty; "MRP运算" spreads the volume planned for over the mix's materials and sets it
// against the plant's stock. Deleting a plan deletes its lines.
#include "framework/forms/UbaseGrid.h"

class QPushButton;

namespace torva::ui {
class DateEdit;
class GridTableView;
}  // namespace torva::ui

namespace torva::materials {

inline constexpr char16_t kMrpConditionsMissing[] = u"MRP计算条件不应为空！";
inline constexpr char16_t kSavePlanFirst[] = u"请先保存主表数据!";

class TfrmMMmrp : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmMMmrp(QWidget* parent = nullptr);

    ui::DateEdit* dtpMonth = nullptr;  // yyyyMM
    ui::DbEdit *dbedtMrpID = nullptr, *dbedtMrpYYMM = nullptr, *dbedtMrpShipQty = nullptr;
    ui::DbEdit *dbedtAdShipQty = nullptr, *dbedtMemo = nullptr;
    ui::DbLookupCombo *dblcbFactid = nullptr, *dblcbMrpempid = nullptr;
    ui::DbComboBox* dbcbCalcFormulaid = nullptr;
    QPushButton *btn2 = nullptr, *btn3 = nullptr;  // 计算, MRP运算
    ui::GridTableView* gdtvMrpb = nullptr;

    db::Dataset qryMrpb, qryEmployee, qryFactory;

    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void spdSaveClick() override;
    void spdDeleteClick() override;
    void btn2Click();  // 计算
    void btn3Click();  // MRP运算
};

}  // namespace torva::materials
