#pragma once
// TfrmDMmatClass (物料类别设置): the stores keep their material classes in DM_MatClass as a tree
// of at most three levels (clsLevel 0 big, 1 middle, 2 small), each class numbered max + 1 when
// it is first saved. A class with sub-classes is not deleted.
#include "framework/forms/UbaseTree.h"

namespace torva::ui {
class DbCheckBox;
class DbEdit;
}  // namespace torva::ui

namespace torva::stores {

class TfrmDMmatClass : public forms::TfrmBaseClassTree {
    Q_OBJECT
public:
    explicit TfrmDMmatClass(QWidget* parent = nullptr);

    ui::DbEdit *edtclsNO = nullptr, *edtclsName = nullptr;
    ui::DbCheckBox* chkenable = nullptr;

    void qryMainBeforePost() override;

private:
    // Tree level of the current row from its parents: 0 for a class without a parent.
    int currentRowLevel();
};

}  // namespace torva::stores
