#pragma once
// TfrmPmshipLeader (总调发货中心): the dispatch-centre sheet. The task sheets of every plant and
// kind delivered in a date range, with their trips, through the report report/ShipCenter.rmf,
// previewed inside the screen; the preview's popup opens the designer and the page setup.
#include "framework/forms/UbaseGrid.h"

class QAction;
class QMenu;

namespace torva::ui {
class DateEdit;
}
namespace torva::report {
class TfrmReportPreview;
}

namespace torva::dispatch {

class TfrmPmshipLeader : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmPmshipLeader(QWidget* parent = nullptr);

    ui::DateEdit *edtBDate = nullptr, *edtEDate = nullptr;
    db::Dataset qryShipB;  // the trips of the sheets, the report's second data set
    QWidget* pnlPreview = nullptr;
    report::TfrmReportPreview* preview = nullptr;
    QMenu* pmPreview = nullptr;
    QAction *N12 = nullptr, *N14 = nullptr;

    static QString reportPath();

    void FormShow() override;
    void spdQueryClick() override;
    void N12Click();  // 设计报表
    void N14Click();  // 页面设置

private:
    forms::CustomReportSource source();
};

}  // namespace torva::dispatch
