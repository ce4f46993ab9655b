#pragma once
// TfrmScmSuppler (供应商管理): the suppliers of the login company in scm_Supplyer, numbered by the
// numbering rule of the screen, and on the page 供应商产品 the materials each delivers
// (SCM_Supplyer_product), chosen from the raw materials in use (MM_Material).
#include "framework/forms/UbaseGrid.h"

class QTabWidget;

namespace torva::ui {
class DbEdit;
class GridTableView;
}  // namespace torva::ui

namespace torva::admin {

class TfrmScmSuppler : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmScmSuppler(QWidget* parent = nullptr);

    ui::DbEdit* edtVendID = nullptr;
    QTabWidget* pgcProduct = nullptr;
    QWidget* tsProduct = nullptr;  // 供应商产品
    ui::GridTableView* gdtvProduct = nullptr;
    db::Dataset qryProduct;
    db::Dataset qryMaterial;  // the raw materials in use

    void spdAddClick() override;
    void spdEditClick() override;
    void spdSaveClick() override;
    void spdCancelClick() override;
    void spdQueryClick() override;
    void qryMainAfterPost() override;
    void qryMainAfterCancel() override;
    // The material pick of a product row: the lookup writes the code, name and 规格 (size).
    void colMatidButtonClick();
    void qryProductBeforePost();

private:
    void setProductsEditable(bool editable);
    QVariant editedMatid_;  // the product row's material before the edit
};

}  // namespace torva::admin
