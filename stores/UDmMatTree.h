#pragma once
// UDmMatTree / TfrmMatTree (物料主档设置): the stores' materials by class. The class tree (DM_MatClass) on
// the left chooses the class; the list shows the materials (Dm_Material) of that class and of its
// sub-classes, of every company. A material is added under a class without sub-classes; each save
// writes the level-0 and level-1 classes on the path of its class beside the class itself. Its
// detail page holds the stock attributes per factory and warehouse (DM_Mat_Store), the unit
// conversions (DM_Mat_Unit), the vendors (DM_Mat_Vend), the photo of the login company
// (Dm_Mat_Photo), and three read-only pages of stock, purchase history and ending prices from the
// server's PDm_QueryStoreQty.
#include "framework/forms/UbaseTree.h"
#include "framework/ui/dbedits.h"

#include <QDate>
#include <initializer_list>

class QLabel;
class QLineEdit;
class QTabWidget;

namespace torva::ui {
class DateEdit;
class GridTableView;
}  // namespace torva::ui

namespace torva::stores {

class TfrmMatTree : public forms::TfrmBaseTree {
    Q_OBJECT
public:
    explicit TfrmMatTree(QWidget* parent = nullptr);

    // The id of the class last clicked in the tree; null before the first click.
    QVariant SelectedClass;

    db::Dataset qryClass;                    // the class tree
    db::Dataset qryStore, qryUnit, qryVend;  // details of the current material
    db::Dataset qryPhoto;                    // its photo of the login company
    db::Dataset qryUnits, qryFactories, qryWarehouses, qrySuppliers;
    db::Dataset qryStoreMx, qryPurHis, qryPrice;  // results of the three query pages

    QTabWidget* PageControl2 = nullptr;  // 物料列表, 物料明细
    QWidget *tsMatList = nullptr, *tsMatDetail = nullptr;
    QTabWidget* PageControl4 = nullptr;  // the pages of the detail
    QWidget *tsProps = nullptr, *tsStore = nullptr, *tsUnit = nullptr, *tsVend = nullptr;
    QWidget *tsStoreMx = nullptr, *tsPurHis = nullptr, *tsPrice = nullptr;
    ui::GridTableView *dgvMaterial = nullptr, *dgvStore = nullptr, *dgvUnit = nullptr, *dgvVend = nullptr;
    ui::GridTableView *dgvStoreMx = nullptr, *dgvPurHis = nullptr, *dgvPrice = nullptr;
    ui::DbEdit* edtmatid = nullptr;
    ui::DbComboBox* cbbmColor = nullptr;
    QLabel* matPhoto = nullptr;
    QAction *actPhotoLoad = nullptr, *actPhotoClear = nullptr;
    QLineEdit* edtWhid = nullptr;                           // warehouse of the stock page
    ui::DateEdit *dtpBegin = nullptr, *dtpEnd = nullptr;    // purchase history
    ui::DateEdit *dtpBegin2 = nullptr, *dtpEnd2 = nullptr;  // ending prices
    QToolButton *btnQueryStock = nullptr, *btnQueryPurHis = nullptr, *btnQueryPrice = nullptr;
    QToolButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn3 = nullptr, *BitBtn4 = nullptr;
    QToolButton *spdDEdit = nullptr, *spdDDel = nullptr, *spdDSave = nullptr, *spdDCancel = nullptr;
    QToolButton *SpeedButton3 = nullptr, *SpeedButton4 = nullptr, *SpeedButton5 = nullptr,
                *SpeedButton6 = nullptr;
    QToolButton *SpeedButton7 = nullptr, *SpeedButton8 = nullptr, *SpeedButton9 = nullptr,
                *SpeedButton10 = nullptr;

    // Published handlers.
    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void spdEditClick() override;
    void spdSaveClick() override;
    void qryMainBeforePost() override;
    virtual void tvLeftClick();
    virtual void tvLeftDblClick();
    virtual void spdColWidthClick();
    virtual void btnListClick();
    virtual void dgvMaterialCellDblClick();
    virtual void PageControl2Change();
    virtual void PageControl4Change();
    // Stock attributes, unit conversions and vendors: edit, delete, save, cancel.
    virtual void spdDEditClick();
    virtual void spdDDelClick();
    virtual void spdDSaveClick();
    virtual void spdDCancelClick();
    virtual void SpeedButton3Click();   // 单位转换明细: 修改
    virtual void SpeedButton4Click();   // 单位转换明细: 删除
    virtual void SpeedButton5Click();   // 单位转换明细: 保存
    virtual void SpeedButton6Click();   // 单位转换明细: 取消
    virtual void SpeedButton7Click();   // 客户/供应商明细: 修改
    virtual void SpeedButton8Click();   // 客户/供应商明细: 删除
    virtual void SpeedButton9Click();   // 客户/供应商明细: 保存
    virtual void SpeedButton10Click();  // 客户/供应商明细: 取消
    virtual void dgvUnitColumn2PropertiesButtonClick();
    virtual void dgvUnitColumn3PropertiesButtonClick();
    // First, previous, next and last material.
    virtual void BitBtn1Click();  // |<
    virtual void BitBtn2Click();  // <
    virtual void BitBtn3Click();  // >
    virtual void BitBtn4Click();  // >|
    virtual void matPhotoDblClick();
    // The 查询(&Q) of the stock, purchase-history and price pages.
    virtual void SpeedButton2Click();  // 查询(&Q)
    void DeleteDetailItem(db::Dataset& detail);
    void CreateColumns(ui::GridTableView& grid);
    // The photo box's menu: a JPEG file into the photo row, or the photo cleared.
    void PhotoLoadClick();
    void PhotoClearClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildDetailPage();
    struct ToolSpec {
        QToolButton** button;
        const char16_t* name;
        const char16_t* text;
        void (TfrmMatTree::*handler)();
    };
    // A page of the detail: a tool row (the given buttons, then the filters), a grid under it.
    QWidget* gridPage(const QString& title, ui::GridTableView*& grid, db::Dataset* dataset,
                      std::initializer_list<ToolSpec> tools, QWidget* filters = nullptr);
    void detailEdit(db::Dataset& detail);
    void detailSave(db::Dataset& detail);
    void detailCancel(db::Dataset& detail);
    // The class tree's level of a class: 0 for a top-level class; -1 when not in the tree.
    int classLevel(const QVariant& id) const;
    // A photo loaded for a change that is dropped goes with it.
    void dropPhotoEdit();
    void showPhoto();
    void readGridWidths(ui::GridTableView* grid);
    QString widthKey(const ui::GridTableView* grid) const;
    // The grid of the inner page showing, for the pages that hold one.
    ui::GridTableView* pageGrid() const;
};

}  // namespace torva::stores
