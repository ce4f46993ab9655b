#pragma once
// TfrmPMShipPlan (生产任务单): the dispatch office plans the production task sheets of a day
// (pd_shiph, saletype SH) on the confirmed open contracts of a plant, with their extra charges
// (PD_ShipA) and pumps (PD_ShipC). Opened as 生产任务单(试验室) the same screen lets the laboratory
// fill only the technical group (mix design, slump, aggregate) and nothing else. A sheet confirmed
// as shipped keeps its charge and pump lines; a sheet that has trips is never deleted.
#include "framework/db/connection.h"
#include "framework/forms/UbaseGrid.h"

#include <optional>

class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QTabWidget;

namespace torva::ui {
class DateEdit;
class DbNavigator;
class GridTableView;
}  // namespace torva::ui

namespace torva::dispatch {

// The concrete mark of a sheet: strength, slump and aggregate joined by "-" (each trimmed), then
// "-" and the trimmed code of every extra charge in order.
QString PMShipMark(const QString& strength, const QString& slump, const QString& diameter,
                   const QStringList& chargeCodes);

class TfrmPMShipPlan : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmPMShipPlan(QWidget* parent = nullptr);
    ~TfrmPMShipPlan() override;

    // The laboratory's variant, fixed at creation from the menu text.
    bool Lab = false;

    // Query panel
    ui::DateEdit* edtDate = nullptr;
    QComboBox* cbbFactid = nullptr;
    // Edit panel
    QGroupBox* gbContract = nullptr;  // 合同信息
    QWidget* pnlSheet = nullptr;
    QGroupBox* gbTech = nullptr;  // 技术要求(此部分实验室操作)
    QTabWidget* pgcLines = nullptr;
    QWidget *tsShipA = nullptr, *tsShipC = nullptr;
    ui::GridTableView *tvShipA = nullptr, *tvShipC = nullptr;
    ui::DbNavigator *navShipA = nullptr, *navShipC = nullptr;
    ui::DbEdit *edtordid = nullptr, *edtstrength = nullptr, *edtformulaid = nullptr, *edtshipid = nullptr;
    ui::DbEdit *edtCNO = nullptr, *edtshiptime = nullptr, *edtcustName = nullptr;
    ui::DbLookupCombo *edtfactid = nullptr, *edtimempid = nullptr, *edtfaempid = nullptr;
    QToolButton *btnOrdid = nullptr, *btnStrength = nullptr, *btnformulaid = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblClosed = nullptr;

    db::Dataset qryShipA, qryShipC;
    db::Dataset qryEmployee, qryFactory;
    db::Dataset qryHead;  // the one-row header of the prints

    // The delivery date of the last query, YYYYMMDD; empty before the first.
    QString QueryDate;

    void FormCreate() override;
    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void spdDeleteClick() override;
    void spdPreviewClick() override;
    void spdPrintClick() override;
    void gdtvCellClick() override;
    // Ctrl+A opens the designer on report/shipplan.rls; true when the key was taken.
    bool gdtvKeyPress(QKeyEvent* event);
    void btnOrdidPropertiesButtonClick();
    void btnStrengthPropertiesButtonClick();
    void btnformulaidPropertiesButtonClick();
    void cxGridDBColumn1PropertiesButtonClick();  // 加价编号: the pick of a surcharge
    void colCaridPropertiesButtonClick();

    // Rebuilds CNO from the sheet being edited and its charge lines.
    void BuildMark();
    // The report data: the sheets, the login data and the header.
    forms::GridReportSource shipReportSource();
    static QString layoutPath();

private:
    void buildQueryPanel();
    void buildEditPanel();
    void applyVariant();
    void fillHead();
    void showStatus();
    bool sheetEditing() const;
    std::optional<db::Transaction> deleting_;
    bool listsOpened_ = false;
};

}  // namespace torva::dispatch
