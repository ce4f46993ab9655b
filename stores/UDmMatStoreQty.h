#pragma once
// TfrmDmMatStoreQty (分仓存量查询): the stock at the end of a day per factory and material, broken
// down by warehouse, storage location and batch as the user chooses (rpt_Dm_Mat_Qty, flag 3). The
// filter is the user's row of Dm_MatStoreQtyParm, kept between runs and always editable.
#include "framework/forms/Ubase.h"
#include "framework/lib/matphoto.h"

class QLabel;
class QToolButton;

namespace torva::ui {
class DbCheckBox;
class DbEdit;
class DbLookupCombo;
class GridTableView;
}  // namespace torva::ui

namespace torva::stores {

class TfrmDmMatStoreQty : public forms::TfrmBase {
    Q_OBJECT
public:
    explicit TfrmDmMatStoreQty(QWidget* parent = nullptr);

    db::Dataset qryFactory, qryWarehouse, qryClass;
    db::Dataset qryResult;  // the stock rows of the last query
    ui::GridTableView* gdtvResult = nullptr;
    ui::DbLookupCombo *factid = nullptr, *whid = nullptr;
    ui::DbEdit *matid = nullptr, *BClsID = nullptr, *MClsID = nullptr, *SClsID = nullptr;
    QToolButton *btnMatid = nullptr, *btnBClsID = nullptr, *btnMClsID = nullptr, *btnSClsID = nullptr;
    QLabel *lblBCls = nullptr, *lblMCls = nullptr, *lblSCls = nullptr;
    ui::DbCheckBox *TWHID = nullptr, *TStoreID = nullptr, *TBNO = nullptr, *TZData = nullptr;
    lib::MaterialPhoto* cxDBImage1 = nullptr;  // photo of the current result row's material

    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;
    void spdQueryClick() override;
    void spdQuitClick() override;
    void spdClearClick() override;
    void qryMainAfterPost() override;
    void spdColWidthClick();
    void matidPropertiesButtonClick();
    void BClsIDPropertiesButtonClick();
    void MClsIDPropertiesButtonClick();
    void SClsIDPropertiesButtonClick();
    void cxDBImage1DblClick();

protected:
    // The main query is the filter: 退出 stores it, any other close drops it, neither asks.
    bool HasPendingChange() override { return false; }

private:
    static QString caption();
    void showClassNames();
    void showColumns();
};

}  // namespace torva::stores
