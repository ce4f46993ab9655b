#pragma once
// TfrmPmShipGoods (调度出货作业): the dispatcher's working screen for one plant and a range of days.
// The task sheets with their completion, the trips of the current sheet with the truck's times at
// the plant and the site, a compact trip editor, and on a second page the state of every truck on
// the road (VPm_CarStates). Trips are written by Pd_SaveTrip and Pd_DeleteTrip; a new trip sends
// its truck out only while it stands in the plant (a truck out on another sheet is refused).
#include "framework/forms/Ubase.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace torva::ui {
class DateEdit;
class GridTableView;
}  // namespace torva::ui

namespace torva::dispatch {

class TfrmPmShipGoods : public forms::TfrmBase {
    Q_OBJECT
public:
    explicit TfrmPmShipGoods(QWidget* parent = nullptr);

    // Query panel
    ui::DateEdit *edtBDate = nullptr, *edtEDate = nullptr;
    QComboBox* cbbFactID = nullptr;
    // Pages
    QTabWidget* pgcMain = nullptr;
    QWidget *tsShip = nullptr, *tsCarState = nullptr;
    ui::GridTableView *gdtvMain = nullptr, *gdtvDetail = nullptr, *gdtvState = nullptr;
    QLabel* lblDone = nullptr;
    // Trip editor
    ui::DbEdit *fshipqty = nullptr, *fpb22 = nullptr, *fformulaid2 = nullptr, *flossqty = nullptr;
    ui::DbEdit *fleaveout = nullptr, *fbackout = nullptr, *fadjustqty = nullptr, *fpb27 = nullptr;
    ui::DbEdit *fmixqty = nullptr, *fpb26 = nullptr, *memo = nullptr;
    ui::DbComboBox *edtcarid = nullptr, *cbbbanji = nullptr;
    ui::DbLookupCombo *cbbempid = nullptr, *cbbpb31 = nullptr;
    ui::DbDateEdit *cxDBDateEdit1 = nullptr, *cxDBDateEdit2 = nullptr, *cxDBDateEdit3 = nullptr,
                   *cxDBDateEdit4 = nullptr;
    QPushButton *btnDetailAdd = nullptr, *btnDetailEdit = nullptr, *btnDetailDelete = nullptr;
    QPushButton *btnDetailCancel = nullptr, *btnDetailSave = nullptr;

    db::Dataset qryDetail, qryState, qryEmployee, qryCar, qryDriver;
    ui::DataSource dsDetail, dsState;

    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;
    void spdQueryClick() override;
    void spdColWidthClick();
    void btnDetailAddClick();
    void btnDetailEditClick();
    void btnDetailDeleteClick();
    void btnDetailCancelClick();
    void btnDetailSaveClick();
    void cxDBDateEdit2DblClick();  // 到达时间
    void cxDBDateEdit3DblClick();  // 离开时间
    void cxDBDateEdit4DblClick();  // 回厂时间
    void edtcaridExit();
    void fshipqtyExit();
    void memoExit();

    // The plant code of the plant box (its text up to the first space).
    QString factid() const;
    bool browsing() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildQueryPanel();
    void buildShipPage();
    void buildStatePage();
    void loadTrips();
    void openCars();
    void openDrivers(const QString& carid);
    void setButtons(bool browsing);
    void lockFrozen(bool locked);
    bool editGuard();
    void stampNow(ui::DbDateEdit* edit);
    void readLayouts();
    QString listSql_;
    db::Params listParams_;
};

}  // namespace torva::dispatch
