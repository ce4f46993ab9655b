#pragma once
// TfrmSDSsaleConfirm (销货确认作业): shipping-confirmed sheets are confirmed as sold, which hands
// them to receivables; vrt_SaleConfirm books the sold quantity on the contract's grade line, or
// takes it off on the undo. The sheet's extra charges can be set here; its pumps are shown only.
#include "framework/forms/UbaseGrid.h"

class QComboBox;
class QGroupBox;

namespace torva::ui {
class DateEdit;
class DbNavigator;
class GridTableView;
}  // namespace torva::ui

namespace torva::dispatch {

class TfrmSDSsaleConfirm : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmSDSsaleConfirm(QWidget* parent = nullptr);

    ui::DateEdit *edtBDate = nullptr, *edtEDate = nullptr;
    QComboBox* cbbChk = nullptr;  // 确认否
    QGroupBox *gbShipA = nullptr, *gbShipC = nullptr;
    ui::GridTableView *tvShipA = nullptr, *tvShipC = nullptr;
    ui::DbNavigator* navShipA = nullptr;
    db::Dataset qryShipA, qryShipC, qryDriver;

    void FormShow() override;
    void spdQueryClick() override;
    void spdSaveClick() override;
    void gdtvInitEdit();
    void cxColumn15PropertiesEditValueChanged();  // 销货确认: its tick or clear on the current sheet

private:
    QString listSql_;
    db::Params listParams_;
};

}  // namespace torva::dispatch
