#pragma once
// TfrmFIActStart (起初): the layout of the opening balances of the accounts, bound to nothing, as
// no balance is kept by this program. The voucher screen's lines share its grid of account lines.
#include "framework/forms/Ubase.h"

class QVBoxLayout;

namespace torva::ui {
class GridTableView;
}

namespace torva::finance {

// A grid of account lines (科目代号 … 部门代号) bound to nothing, added to layout; with footerSums the
// footer shows the sums of the two amounts.
ui::GridTableView* addAccountLinesGrid(QWidget* parent, QVBoxLayout* layout, bool footerSums);

class TfrmFIActStart : public forms::TfrmBase {
    Q_OBJECT
public:
    explicit TfrmFIActStart(QWidget* parent = nullptr);

    ui::GridTableView* gdtvStart = nullptr;
};

}  // namespace torva::finance
