#pragma once
// TfrmQMtldCheck (混凝土坍落度抽检): slump spot checks (QS_TLDCJ) on the menu node's query; the
// list and an empty edit panel.
#include "framework/forms/UbaseGrid.h"

namespace torva::quality {

class TfrmQMtldCheck : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmQMtldCheck(QWidget* parent = nullptr);
};

}  // namespace torva::quality
