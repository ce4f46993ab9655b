#pragma once
// TfrmSysDownList (系统下拉列表设置): the configured pick lists of pub_GenQueryData, one row per
// list key and company, from which the pickers and loaders build their list statements.
#include "framework/forms/UbaseGrid.h"

namespace torva::admin {

class TfrmSysDownList : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmSysDownList(QWidget* parent = nullptr);

    void qryMainBeforePost() override;
};

}  // namespace torva::admin
