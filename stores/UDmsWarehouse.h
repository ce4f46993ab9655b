#pragma once
// TfrmDmsWarehouse (仓库资料): the warehouses of the login company (DM_WareHouseZd), each in a
// factory with its keeper, contact data, issue rule (pub_OutRule) and, when the stores keep
// storage locations (parameter DM_Store_Enable), its locations (DM_WareHouseMx). A warehouse
// without locations issues by rule '3'.
#include "framework/forms/UbaseGrid.h"

class QTabWidget;

namespace torva::ui {
class DbCheckBox;
class DbEdit;
class DbLookupCombo;
class GridTableView;
}  // namespace torva::ui

namespace torva::stores {

class TfrmDmsWarehouse : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmDmsWarehouse(QWidget* parent = nullptr);

    ui::DbLookupCombo *dblcbFactid = nullptr, *dblcbLinkman = nullptr, *dblcbOutRule = nullptr;
    ui::DbCheckBox *AreaFlag = nullptr, *yxfkc = nullptr;
    QTabWidget* pgcDetail = nullptr;
    QWidget* tsArea = nullptr;  // 库位明细
    ui::GridTableView* gdtvArea = nullptr;
    QToolButton *spdDNew = nullptr, *spdDEdit = nullptr, *spdDDel = nullptr, *spdDSave = nullptr;
    QToolButton* spdDCancel = nullptr;

    db::Dataset qryFactory, qryEmployee, qryOutRule;
    db::Dataset qryArea;  // locations of the current warehouse

    void FormShow() override;
    void spdQueryClick() override;
    void spdColWidthClick() override;
    void AreaFlagPropertiesEditValueChanged();
    void spdDNewClick();
    void spdDEditClick();
    void spdDDelClick();
    void spdDSaveClick();
    void spdDCancelClick();

private:
    // A warehouse without storage locations being edited: its rule is '3'.
    bool ruleLocked();
};

}  // namespace torva::stores
