#pragma once
// TfrmQMstht (混凝土实体回弹): rebound tests on structures (QS_STHT) on the menu node's query; the
// list and an empty edit panel.
#include "framework/forms/UbaseGrid.h"

namespace torva::quality {

class TfrmQMstht : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmQMstht(QWidget* parent = nullptr);
};

// The columns of the rebound and slump check lists: number, date, task sheet, project, grade and
// the value found.
void addSpotCheckColumns(forms::TfrmBaseGrid& screen, const QString& valueCaption);

}  // namespace torva::quality
