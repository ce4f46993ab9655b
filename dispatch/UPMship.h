#pragma once
// TfrmPMship (调度出货作业): the dispatcher records the truck trips (pd_shipb) of the task sheets
// found by contract and delivery dates, checks that each trip's quantity balances with its
// make-up, and prints the delivery ticket (report/invoice.rls). Opened as 出货补单作业 the same
// screen enters trips after the fact, each marked pb31 'Y'. Trips are written by the server
// procedures Pd_SaveTrip and Pd_DeleteTrip, which number them under the sheet's lock and keep the
// sheet's totals; a sheet confirmed as shipped is read-only here.
#include "framework/forms/UbaseGrid.h"

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace torva::ui {
class DateEdit;
class GridTableView;
}  // namespace torva::ui

namespace torva::dispatch {

// The quantities of a trip as typed; empty texts count as 0.
struct TripQuantities {
    QString shipqty, mixqty, pb27, adjustqty, backout, leaveout, pb22, backqty, lossqty;
};
// Whether shipqty = mixqty + pb27 + adjustqty + backout + leaveout + pb22 - backqty - lossqty,
// compared as the decimal numbers typed; a text that is no number never balances.
bool PMshipBalances(const TripQuantities& q);

class TfrmPMship : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmPMship(QWidget* parent = nullptr);

    // Opened as 出货补单作业: new trips are marked pb31 'Y'.
    bool Supplement = false;

    // Query panel
    QLineEdit* edtOrdid = nullptr;
    ui::DateEdit *edtBDate = nullptr, *edtEDate = nullptr;
    // Sheet
    QWidget* pnlSheet = nullptr;
    QLabel *lblStatus = nullptr, *lblClosed = nullptr, *lblEmpName = nullptr, *lblImEmpName = nullptr;
    ui::DbEdit *edtCNO = nullptr, *edtcustName = nullptr;
    ui::GridTableView* tvShipA = nullptr;
    QLabel *lblCurBodyNo = nullptr, *lblCurQty = nullptr;
    // Trips
    QTabWidget* pgcTrips = nullptr;
    QWidget *tsTripList = nullptr, *tsTripEdit = nullptr;
    ui::GridTableView* gdtvb1 = nullptr;
    ui::DbEdit *fqty = nullptr, *edtcarid = nullptr, *fbanji = nullptr, *fmixqty = nullptr, *fpb22 = nullptr;
    ui::DbEdit *edtformulaid2 = nullptr, *fleaveout = nullptr, *fbackout = nullptr, *fadjustqty = nullptr;
    ui::DbEdit *fpb27 = nullptr, *flossqty = nullptr, *fleaveqty = nullptr, *fbackqty = nullptr;
    ui::DbEdit *fpb28 = nullptr, *fpb23 = nullptr, *fmemo = nullptr;
    ui::DbLookupCombo* cbbempid = nullptr;
    QPushButton *btnadd = nullptr, *btnedit = nullptr, *btndelete = nullptr, *btnsave = nullptr;
    QPushButton *btncancel = nullptr, *btnprint = nullptr;
    QCheckBox* chkDriverByCar = nullptr;  // 司机根据车辆过滤产生

    db::Dataset qryShipA, qryShipb, qryDriver, qryHead;
    ui::DataSource dsShipb;

    // The highest bodyno of the sheet as loaded, raised by each new trip.
    qlonglong TripCounter = 0;
    // 当前车次 and 当前方量累计.
    int CurBodyNo = 0;
    double CurQty = 0;

    void FormShow() override;
    void spdQueryClick() override;
    void spdClearClick() override;
    void spdAddClick() override;
    void spdEditClick() override;
    void spdDeleteClick() override;
    void spdPreviewClick() override;
    void spdPrintClick() override;
    void gdtvCellClick() override;
    void gdtvFocusedRecordChanged();
    bool gdtvKeyPress(QKeyEvent* event);
    void gdtvb1CellClick();
    void gdtvb1DblClick();
    void btnaddClick();
    void btneditClick();
    void btndeleteClick();
    void btnsaveClick();
    void btncancelClick();
    void btnprintClick();
    void edtcaridKeyPress();
    void fmixqtyEnter();
    // False when the mixer is refused (the focus goes back to it).
    bool fbanjiExit();

    static QString layoutPath();
    forms::GridReportSource ticketSource();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildQueryPanel();
    void buildSheetPanel();
    void buildTrips();
    void loadSheet();
    void loadTrips();
    void showCounters();
    void setTripButtons(bool browsing);
    void showList();
    bool sheetConfirmed();
    void fillHead();
    void openDrivers(const QString& carid);
    bool closing_ = false;
    QString listSql_;
    db::Params listParams_;
};

}  // namespace torva::dispatch
