#pragma once
// TfrmDmBatchNumber (批号设置): the batch-number rules of the login company (Dm_BatchNumberSet),
// one per batch kind, and the batch numbers already drawn under the current rule (Dm_batchNumber).
#include "framework/forms/UbaseGrid.h"

namespace torva::ui {
class GridTableView;
}

namespace torva::stores {

class TfrmDmBatchNumber : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmDmBatchNumber(QWidget* parent = nullptr);

    QTabWidget* pgcDetail = nullptr;
    ui::GridTableView* gdtvDetail = nullptr;
    db::Dataset qryDetail;  // numbers drawn under the current rule

    void spdQueryClick() override;
};

}  // namespace torva::stores
