#pragma once
// TfrmAmFaClass (资产类别设置): the company's asset classes (Am_FaClass) as a tree of at most three
// levels (0 big, 1 middle, 2 small), each node showing the class's number and name.
#include "framework/forms/UbaseTree.h"

namespace torva::assets {

class TfrmAmFaClass : public forms::TfrmBaseTree {
    Q_OBJECT
public:
    explicit TfrmAmFaClass(QWidget* parent = nullptr);
    void qryMainBeforePost() override;
};

}  // namespace torva::assets
