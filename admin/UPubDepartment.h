#pragma once
// TfrmPubDepartment (部门设置): the departments of the login company in pub_dept as a tree, each
// node a department under its parent department (pid), labelled by its code.
#include "framework/forms/UbaseTree.h"

namespace torva::admin {

class TfrmPubDepartment : public forms::TfrmBaseTree {
    Q_OBJECT
public:
    explicit TfrmPubDepartment(QWidget* parent = nullptr);
};

}  // namespace torva::admin
