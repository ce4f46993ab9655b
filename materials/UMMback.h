#pragma once
// TfrmMMback (退料作业): returns of raw material to a supplier, the header MM_BACK with its lines
// MM_BACKb (退料明细), each line a silo the material leaves. A line counts in its silo's stock
// (−BAKqty on the return date) once saved: every line save and delete and every delete of a
// document refreshes the silos touched (MM_StockRefresh) in the same transaction. Nothing of a
// return dated in a closed month of its plant is saved or deleted. Deleting a header deletes its
// lines.
#include "materials/materialspub.h"

namespace torva::ui {
class DateEdit;
class GridTableView;
}  // namespace torva::ui

namespace torva::materials {

inline constexpr char16_t kReturnQtyMissing[] = u"【退货数量】不可为空！";
inline constexpr char16_t kSaveReturnFirst[] = u"请先保存主表数据!";

class TfrmMMback : public TfrmMMStockDoc {
    Q_OBJECT
public:
    explicit TfrmMMback(QWidget* parent = nullptr);

    ui::DateEdit *dtpBegin = nullptr, *dtpEnd = nullptr;
    ui::DbEdit *dbedtBAKid = nullptr, *dbedtMemo = nullptr;
    ui::DbDateEdit* dbdtBakDate = nullptr;
    ui::DbLookupCombo *dblcbVendid = nullptr, *dblcbBaktype = nullptr, *dblcbBakempid = nullptr;
    ui::GridTableView* gdtvBAKb = nullptr;  // 退料明细

    db::Dataset qryBAKb, qryEmployee, qrySupplier, qryStock;

    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void gdtvCellClick() override;
    void colStkidPropertiesInitPopup();
    void colStkidPropertiesChange();
    void qryBAKbBeforePost();
    void spdPreviewClick() override;
    void spdPrintClick() override;

private:
    void guardLine();
    StoredRow storedLine_{qryBAKb};
    QStringList touched_;  // the silos of the line being posted, as stored and as edited
};

}  // namespace torva::materials
