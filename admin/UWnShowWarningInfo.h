#pragma once
// TfrmWnShowWarningInfo (显示预警信息): the pages of the twelve alert areas with the alert list.
// No alert is delivered by this system, so the pages stay empty.
#include "framework/forms/Ubase.h"

class QTabWidget;

namespace torva::ui {
class GridTableView;
}

namespace torva::admin {

class TfrmWnShowWarningInfo : public forms::TfrmBase {
    Q_OBJECT
public:
    explicit TfrmWnShowWarningInfo(QWidget* parent = nullptr);

    QTabWidget* pgcWarning = nullptr;
    ui::GridTableView* gdtvWarning = nullptr;
};

}  // namespace torva::admin
