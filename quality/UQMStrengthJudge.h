#pragma once
// TfrmQMStrengthJudge (强度统计评定): the cube tests (QS_KYSY) of a test-date range with their
// converted strength and percentage of the grade, and the page "图表" charting the converted
// strength of the list's rows as the list filters and sorts them. The screen only queries, prints
// and exports; it computes no statistics.
#include "framework/forms/UbaseGrid.h"

namespace torva::ui {
class DataChart;
class DateEdit;
}  // namespace torva::ui

namespace torva::quality {

class TfrmQMStrengthJudge : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmQMStrengthJudge(QWidget* parent = nullptr);

    ui::DateEdit *bdate = nullptr, *edate = nullptr;  // the first and last test date
    QWidget* tsChart = nullptr;
    ui::DataChart* chtStrength = nullptr;

    void FormShow() override;
    void spdQueryClick() override;
};

}  // namespace torva::quality
