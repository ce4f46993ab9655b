#pragma once
// TfrmQMQsCheck (质量检查表): the quality inspection sheets (QS_QSCheck) on the menu node's query:
// the sampling date, the inspection and sampling numbers, the basic data of the sheet, two empty
// inspection record pages, the report date and the three people.
#include "framework/forms/UbaseGrid.h"

class QTabWidget;
class QToolButton;

namespace torva::quality {

class TfrmQMQsCheck : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmQMQsCheck(QWidget* parent = nullptr);

    QTabWidget* pgcCheck = nullptr;
    QWidget *tsBase = nullptr, *tsRecord1 = nullptr, *tsRecord2 = nullptr;
    ui::DbEdit* btnDemoNO = nullptr;
    QToolButton* btnDemoNOButton = nullptr;  // a button without a pick
};

}  // namespace torva::quality
