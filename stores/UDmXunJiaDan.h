#pragma once
// TfrmDmXunJiaDan (询价(议比价)单): inquiries (Dm_QGXunJiaDanZd with their lines Dm_QGXunJiaDanMx),
// each line with up to three vendor offers beside the quantity, the stock and the purchase history
// of its material. The chosen offers become purchase orders (PDm_QZhuanCaiGouDan); a line that
// went into an order is frozen. Entering inquiries by hand is the switch DM_XJD_NEW.
#include "framework/forms/UbaseGrid.h"

class QLabel;
class QToolButton;

namespace torva::ui {
class DbLookupCombo;
class GridTableView;
}  // namespace torva::ui

namespace torva::stores {

class TfrmDmXunJiaDan : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmDmXunJiaDan(QWidget* parent = nullptr);

    db::Dataset qryDetail;
    db::Dataset qryEmployee, qryFactory, qryUnit, qryDept, qrySupplier, qryMaterial, qryAuditResult,
        qryWarehouse, qryLocation;
    ui::GridTableView* gdtvDetail = nullptr;
    forms::DateRange filter;  // dtFrom, dtTo, edtPerson
    ui::DbLookupCombo* dblcbPerson = nullptr;
    QToolButton* SpeedButton2 = nullptr;  // 转采购单(&P)
    QToolButton *spdDNew = nullptr, *spdDEdit = nullptr, *spdDSave = nullptr, *spdDCancel = nullptr;
    QLabel* matPhoto = nullptr;

    // Loads inquiry number alone with its lines, browsing.
    Q_INVOKABLE void ShowBill(const QString& number);
    void ShowCaiGouDan(const QString& number);
    void ShowFenXiDan(const QString& number);
    void ShowQingGouDan(const QString& number);

    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void spdEditClick() override;
    void spdSaveClick() override;
    void spdDeleteClick() override;
    void spdAuditClick() override;
    void spdAntiAuditClick() override;
    void gdtvCellClick() override;
    void spdColWidthClick() override;
    virtual void SpeedButton2Click();
    virtual void spdDSaveClick();
    virtual void spdDCancelClick();
    virtual void dstDetailBeforePost();
    virtual void matPhotoDblClick();
    // Raises "此项目已经生成采购单，不能编辑！" when the focused line has a purchase order.
    void CheckEditFlag();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool manual_ = false;  // DM_XJD_NEW
    void openList(const QString& sql, const db::Params& params);
    void reopenLines();
    void lineButton(int column);
    void linkClicked(int column);
};

}  // namespace torva::stores
