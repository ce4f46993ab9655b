#pragma once
// TfrmMMmatCalc (原材费用结算作业): month settlements, the header MM_Calc with its lines MM_Calcb,
// one per material. "结算" has MM_MonthCalc (re)make the lines of the settled month and plant. A
// settlement of a closed month, or of a month before a settled one, is neither saved nor
// deleted; deleting a header deletes its lines. A line's figures may be corrected through the
// lines' navigator (edit, save, cancel) while the settlement's month is open for its plant.
#include "materials/materialspub.h"

namespace torva::materials {

inline constexpr char16_t kCalcKeysMissing[] = u"结算关键栏位不应为空！";
inline constexpr char16_t kRecalc[] = u"已经有结算值，要重新结算吗?";
inline constexpr char16_t kSaveCalcFirst[] = u"请先保存主表数据!";
inline constexpr char16_t kLaterMonthSettled[] = u"以后月份已结算，不能重新结算！";
inline constexpr char16_t kCalcDone[] = u"生成成功！";

class TfrmMMmatCalc : public TfrmMMStockDoc {
    Q_OBJECT
public:
    explicit TfrmMMmatCalc(QWidget* parent = nullptr);

    ui::DateEdit* dtpMonth = nullptr;  // yyyyMM
    ui::DbEdit *dbedtCalcid = nullptr, *dbedtCalcYYMM = nullptr, *dbedtMemo = nullptr;
    ui::DbDateEdit* dbdtCalcdate = nullptr;
    ui::DbComboBox* dbcbCalcType = nullptr;
    ui::DbLookupCombo* dblcbEmpid = nullptr;
    QPushButton* btn2 = nullptr;  // 结算
    ui::DbNavigator* navCalcb = nullptr;
    ui::GridTableView* gdtvCalcb = nullptr;

    db::Dataset qryCalcb, qryEmployee;

    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void btn2Click();  // 结算

protected:
    // A stored settlement is frozen in a closed month and, when routine, once a later month is
    // settled; a new one only in a closed month. Says so.
    bool refusedByClosedMonth() override;
    QDateTime postingDate(const QVariant& value) override { return monthDate(value); }
};

}  // namespace torva::materials
