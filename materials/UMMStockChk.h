#pragma once
// TfrmMMStockChk (盘点作业): monthly stock counts of the login plant, the header MM_StkChkH with
// its lines MM_StkChkB, one per silo. "取账面值" has MM_CalcChkQty (re)make the lines with the book
// quantities; the counted quantities are typed into the lines, whose adjustment (counted − book)
// counts in the silo's stock on the count's day, so every line save refreshes its silo in the same
// transaction. Nothing of a count of a closed month is saved or deleted; deleting a header deletes
// its lines.
#include "materials/materialspub.h"

namespace torva::materials {

inline constexpr char16_t kCountKeysMissing[] = u"盘点关键栏位不应为空！";
inline constexpr char16_t kRetakeBookValues[] = u"已经有盘点值，要重新取账面值吗?";
inline constexpr char16_t kSaveCountFirst[] = u"请先保存主表数据!";
inline constexpr char16_t kProcedureDone[] = u"生成成功！";

class TfrmMMStockChk : public TfrmMMStockDoc {
    Q_OBJECT
public:
    explicit TfrmMMStockChk(QWidget* parent = nullptr);

    ui::DateEdit* dtpMonth = nullptr;  // yyyyMM
    ui::DbEdit *dbedtChkid = nullptr, *dbedtChkYYMM = nullptr, *dbedtMemo = nullptr;
    ui::DbDateEdit* dbdtChkdate = nullptr;
    ui::DbComboBox* dbcbChktype = nullptr;
    ui::DbLookupCombo* dblcbEmpid = nullptr;
    QPushButton* btn2 = nullptr;            // 取账面值
    ui::DbNavigator* navStkChkB = nullptr;  // edit, save and cancel of the lines
    ui::GridTableView* gdtvStkChkB = nullptr;

    db::Dataset qryStkChkB, qryEmployee;

    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void btn2Click();  // 取账面值
    void calc();

protected:
    QDateTime postingDate(const QVariant& value) override { return monthDate(value); }

private:
    void guardLine();
    QVariant seenChkqty_;
    bool changing_ = false;
};

}  // namespace torva::materials
