#pragma once
// TfrmSYSyyyymm (期别): the accounting months of SYS_CloseAccount, per factory and subsystem, with
// their first and last day and whether they are closed; the login reads its period from them.
#include "framework/forms/UbaseGrid.h"

namespace torva::ui {
class DbComboBox;
}

namespace torva::admin {

class TfrmSYSyyyymm : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmSYSyyyymm(QWidget* parent = nullptr);

    ui::DbComboBox* cbbsyscode = nullptr;

    void spdAddClick() override;

    // The subsystem codes a period may belong to.
    static const QStringList& subsystemCodes();
};

}  // namespace torva::admin
