#pragma once
// TfrmMMyearlist (原料年度结存表): the yearly table MM_matYearList of every plant for the year
// typed, list only, the material under the band "原料信息" and each month's closing price and
// quantity under the month's band. "导入" has MM_impMat fill the login plant's rows of that year.
#include "framework/forms/UbaseGrid.h"

class QLineEdit;
class QToolButton;

namespace torva::materials {

inline constexpr char16_t kYearMissing[] = u"请输入年份！";

class TfrmMMyearlist : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmMMyearlist(QWidget* parent = nullptr);

    QLineEdit* edtYear = nullptr;
    QToolButton* spdImp = nullptr;  // 导入

    void spdQueryClick() override;
    void spdImpClick();
};

}  // namespace torva::materials
