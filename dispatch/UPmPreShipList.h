#pragma once
// TfrmPmPreShipList (预计排货表): the forecast list. The menu row's query over the task sheets of
// the panel's dates; the grid-report template chosen in the toolbar is then previewed in the
// screen's own preview pane.
#include "framework/forms/UbaseGrid.h"

namespace torva::ui {
class DateEdit;
}
namespace torva::report {
class TfrmReportPreview;
}

namespace torva::dispatch {

class TfrmPmPreShipList : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmPmPreShipList(QWidget* parent = nullptr);

    ui::DateEdit *edtBDate = nullptr, *edtEDate = nullptr;
    QWidget* tsPreview = nullptr;  // the preview pane
    report::TfrmReportPreview* preview = nullptr;

    void FormShow() override;
    void spdQueryClick() override;
};

}  // namespace torva::dispatch
