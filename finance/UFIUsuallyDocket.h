#pragma once
// TfrmFIUsuallyDocket (常用摘要): the accountants keep the login company's standard voucher texts
// in FI_UsuallyDocket, each of a category of the code list 摘要类别.
#include "framework/forms/UbaseGrid.h"

namespace torva::finance {

class TfrmFIUsuallyDocket : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmFIUsuallyDocket(QWidget* parent = nullptr);

    ui::DbEdit *dbedtCode = nullptr, *dbedtCdesc = nullptr;
    ui::DbLookupCombo* dblcbCtype = nullptr;
    db::Dataset qryCtype;

    void FormShow() override;
};

}  // namespace torva::finance
