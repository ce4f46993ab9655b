#pragma once
// TfrmVfWeiXiuLeiBei (维修类别设置): the repair categories (vf_wxlb) as a tree of three levels, big,
// middle and small. A new category's code is its parent's code followed by the next free two
// digits ("01", "0101", "010101"); a category with sub-categories is not deleted.
#include "framework/forms/UbaseTree.h"

namespace torva::ui {
class DbEdit;
}

namespace torva::fleet {

class TfrmVfWeiXiuLeiBei : public forms::TfrmBaseClassTree {
    Q_OBJECT
public:
    explicit TfrmVfWeiXiuLeiBei(QWidget* parent = nullptr);

    ui::DbEdit *edtlbdm = nullptr, *edtlbmc = nullptr;

    void qryMainBeforePost() override;
};

}  // namespace torva::fleet
