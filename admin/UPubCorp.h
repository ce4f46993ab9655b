#pragma once
// TfrmPubCorp (公司信息): the companies of the group in pub_company, with their addresses,
// contacts, tax number and tax rate. The company password is entered masked and kept as an
// Argon2id hash; nothing reads it back.
#include "framework/forms/UbaseGrid.h"

namespace torva::ui {
class DbEdit;
}

namespace torva::admin {

class TfrmPubCorp : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmPubCorp(QWidget* parent = nullptr);

    ui::DbEdit* edtCompID = nullptr;
    ui::DbEdit* edtPwd = nullptr;

    void spdAddClick() override;
    void qryMainBeforePost() override;

private:
    QVariant storedPwd_;  // the row's pwd as read, so only a newly typed password is hashed
};

}  // namespace torva::admin
