#pragma once
// TfrmAmDisPatcherSub (资产发放与回收): one issue (mode 1), change of a record (mode 2) or return
// (mode 3) of an asset card of the login company. Saving it moves the card's keeper and place and,
// on issue and return, its issue state, together with the record in one transaction; no record
// may be dated before a later one of the same card.
#include "framework/db/dataset.h"
#include "framework/forms/UBaseSDI.h"

class QLabel;
class QToolButton;

namespace torva::ui {
class DataSource;
class DbComboBox;
class DbLookupCombo;
}  // namespace torva::ui

namespace torva::assets {

class TfrmAmDisPatcherSub : public forms::TfrmBaseSDI {
    Q_OBJECT
public:
    explicit TfrmAmDisPatcherSub(QWidget* parent = nullptr);

    // Set by the caller before the dialog is shown.
    int mode = 1;  // 1 issue, 2 change a record, 3 return
    QString faCode;
    QVariant idno;                     // the record changed in mode 2
    db::Dataset* employees = nullptr;  // the caller's employee list, for the keeper's name

    db::Dataset qryEdit;
    ui::DataSource* dsEdit = nullptr;
    ui::DbComboBox* cbLocation = nullptr;
    ui::DbLookupCombo* cbOwnerName = nullptr;
    QToolButton* btnAdmin = nullptr;

    virtual void FormCreate();
    virtual void FormShow();
    virtual void qryEditBeforePost();
    void btnOKClick() override;
    void btnCancelClick() override;
    virtual void AdminPropertiesButtonClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool shown_ = false;
};

}  // namespace torva::assets
