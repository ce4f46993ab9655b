#pragma once
// TfrmFIVoucherNumber (凭证字号): the accountants set the voucher word, the voucher category (code
// list 凭证模式) and the six account rules of the login company's voucher words in
// FI_VoucherNumber; the words themselves are given, so none is added or deleted here.
#include "framework/forms/UbaseGrid.h"

namespace torva::finance {

class TfrmFIVoucherNumber : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmFIVoucherNumber(QWidget* parent = nullptr);

    ui::DbEdit *dbedtVID = nullptr, *dbedtVDesc = nullptr, *dbedtVCode = nullptr, *dbedtState = nullptr;
    ui::DbLookupCombo* dblcbVMode = nullptr;
    std::vector<std::pair<QString, ui::DbLookupCombo*>> accountRules;  // field, editor
    db::Dataset qryVMode, qryAccounts;

    void FormShow() override;
    void spdAddClick() override;
    void spdDeleteClick() override;
};

}  // namespace torva::finance
