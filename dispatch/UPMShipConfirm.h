#pragma once
// TfrmPMShipConfirm (出货确认作业): the dispatch office confirms task sheets as shipped with the
// quantity sold (PD_shipconfirm books the quantity, prices and amount, or undoes them), confirms
// the extra charges of split-off sheets and the pumps with their drivers and pumped quantities,
// fills the settlement date on save, and splits a sheet not yet confirmed (pd_divshipid).
#include "framework/forms/UbaseGrid.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QGroupBox;

namespace torva::ui {
class DateEdit;
class DbNavigator;
class GridTableView;
}  // namespace torva::ui

namespace torva::dispatch {

class TfrmPMShipConfirm : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmPMShipConfirm(QWidget* parent = nullptr);

    QComboBox* cbbChk = nullptr;  // 确认否
    ui::DateEdit *edtBDate = nullptr, *edtEDate = nullptr;
    QLineEdit* edtOrdid = nullptr;
    QPushButton* btnchadan = nullptr;
    QGroupBox *gbShipA = nullptr, *gbShipC = nullptr;
    ui::GridTableView *tvShipA = nullptr, *tvShipC = nullptr;
    ui::DbNavigator *navShipA = nullptr, *navShipC = nullptr;
    db::Dataset qryShipA, qryShipC, qryDriver, qryPondType;

    void FormShow() override;
    void spdQueryClick() override;
    void spdClearClick() override;
    void spdSaveClick() override;
    void gdtvCellClick() override;
    void gdtvInitEdit();
    void colChk1PropertiesEditValueChanged();  // 出货确认: its tick or clear on the current sheet
    void btnchadanClick();
    void cxGridDBColumn1PropertiesButtonClick();  // 加价编号: the pick of a surcharge
    void colCaridPropertiesButtonClick();

private:
    void openLines();
    QString listSql_;
    db::Params listParams_;
};

}  // namespace torva::dispatch
