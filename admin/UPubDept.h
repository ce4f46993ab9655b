#pragma once
// TfrmPubDept (部门设置): the departments of the login company in pub_dept as a list, with their
// code and name; the base form stamps the login company on the rows it posts.
#include "framework/forms/UbaseGrid.h"

namespace torva::admin {

class TfrmPubDept : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmPubDept(QWidget* parent = nullptr);
};

}  // namespace torva::admin
