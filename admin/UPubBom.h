#pragma once
// TfrmPubBom (配合比用量设置): the standard mix designs of each factory (QS_BOM) with their material
// quantities per cubic metre (QS_BOMb), whose lines are taken from the laboratory's tested batches
// (view VQM_matTestList). Strength grades come from pub_strength, factories from pub_factory.
#include "framework/forms/UbaseGrid.h"

class QComboBox;
class QLineEdit;
class QTabWidget;

namespace torva::ui {
class DateEdit;
class DbLookupCombo;
}  // namespace torva::ui

namespace torva::admin {

class TfrmPubBom : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmPubBom(QWidget* parent = nullptr);

    QComboBox* cbbFactory = nullptr;  // filter: code, three blanks, name
    QLineEdit* edtFormulaid = nullptr;
    db::Dataset qryStrength, qryFactory;
    db::Dataset adsBomb;  // lines of the current mix
    ui::DbLookupCombo *cbbstrength = nullptr, *cbbfactid = nullptr;
    QTabWidget* pgcDetail = nullptr;
    QWidget* tsBomb = nullptr;
    ui::DateEdit *dtpBegin = nullptr, *dtpEnd = nullptr;
    ui::GridTableView* tvBomb = nullptr;

    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void spdSaveClick() override;
    void spdCancelClick() override;
    void adsBombBeforePost();
    void colmatTestIDPropertiesButtonClick();

private:
    void buildEditors();
    void buildLines();
    void followMixState();
};

}  // namespace torva::admin
