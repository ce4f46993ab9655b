#pragma once
// TfrmFIvoucher (记账凭证): one screen for the four voucher entries of the menu: 凭证录入 (entry),
// 凭证查询 (query, without the edit panel), 凭证检查 (check: only the audit, captioned 检查) and
// 凭证过账 (posting: 入账 and 撤账). The list shows FI_Voucher; the header and the lines are laid
// out but bound to nothing, as no voucher is entered by this program.
#include "framework/forms/UbaseGrid.h"

class QLineEdit;

namespace torva::ui {
class GridTableView;
}

namespace torva::finance {

class TfrmFIvoucher : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmFIvoucher(QWidget* parent = nullptr);

    std::vector<QLineEdit*> headerEdits;     // 制票日期 … 冲账注记2, in that order
    ui::GridTableView* gdtvLines = nullptr;  // 科目明细

    void FormCreate() override;
    void FormShow() override;

private:
    void ShowEditButtons(bool visible);
};

}  // namespace torva::finance
