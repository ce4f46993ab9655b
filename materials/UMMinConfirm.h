#pragma once
// TfrmMMinConfirm (进货确认作业): truck and ship intakes of a date range with their lines below.
// Each line is tied to an approved order of the document's supplier and material; the tick 确认
// then confirms the document, or withdraws its confirmation, through MM_IMPConfirm: in one
// transaction with the received totals of the orders and the stock of the silos its lines name.
// Ticking needs the node's edit right; a refused tick goes back to what it was. The net of a line
// may be corrected here and is stored as typed.
#include "framework/forms/UbaseGrid.h"

class QComboBox;

namespace torva::ui {
class DateEdit;
class GridTableView;
}  // namespace torva::ui

namespace torva::materials {

class TfrmMMinConfirm : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmMMinConfirm(QWidget* parent = nullptr);

    ui::DateEdit *dtpBegin = nullptr, *dtpEnd = nullptr;
    QComboBox* cbbType = nullptr;  // 车运 '01', 船运 '02'
    ui::GridTableView* gdtvIMPb = nullptr;

    db::Dataset qryIMPb, qryEmployee, qrySupplier, qryStock, qryOrder;

    void FormCreate() override;
    void FormShow() override;
    void spdQueryClick() override;
    void spdSaveClick() override;
    void spdCancelClick() override;
    void gdtvCellClick() override;
    void gdtvInitEdit();
    void colChkPropertiesEditValueChanged();
    void N2Click() override;  // 允许分组

private:
    void guardLine();
    QVariant seenChk_;
    bool canTick_ = false;
    bool handling_ = false;
};

}  // namespace torva::materials
