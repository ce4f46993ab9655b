#pragma once
// TfrmPubAuditSet (审核流程设置): the audit workflow types of SYS_WorkFlowSetup and, on the page
// 具体流程设计, the steps of the current type (SYS_WorkFlowSetupA), chained through their previous
// and next step numbers. A new step takes the current type; deleting a type deletes its steps.
#include "framework/forms/UbaseGrid.h"

namespace torva::ui {
class DbNavigator;
}

namespace torva::admin {

class TfrmPubAuditSet : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmPubAuditSet(QWidget* parent = nullptr);

    QWidget* tsFlow = nullptr;
    ui::GridTableView* gdtvFlow = nullptr;
    ui::DbNavigator* navFlow = nullptr;
    db::Dataset qryFlow;

    void FormCreate() override;
    void spdQueryClick() override;

private:
    QString deletedType_;
};

}  // namespace torva::admin
