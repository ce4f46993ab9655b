#pragma once
// TfrmBaseBill: the document screen. Document headers listed on the left, the current header's
// fields above its lines on the right; the status "执行中" or "已审核" follows the header's
// isaudit and locks header and lines once audited; a new document gets its maker, date and
// number; the audit stamps auditor and date; custom reports (.rmf) print header and lines.
// Descendants set the main query through the menu node, and the lines' statement and link with
// tbDetailA.setSQL() and tbDetailA.setMaster(&qryMain, {{"BillNO", "BillNO"}}); a link parameter
// named as a line field is also what a new line takes from its header.
#include "framework/forms/Ubase.h"
#include "framework/forms/customreport.h"

class QAction;
class QMenu;
class QSplitter;
class QTabWidget;

namespace torva::ui {
class Grid;
class GridTableView;
}  // namespace torva::ui

namespace torva::forms {

class TfrmBaseBill : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmBaseBill(QWidget* parent = nullptr);

    QTabWidget* pgLeft = nullptr;
    QWidget* tsList = nullptr;
    ui::Grid* gdMain = nullptr;
    ui::GridTableView* gdtv = nullptr;
    QSplitter* splMain = nullptr;
    QWidget* pnlMain = nullptr;
    QWidget* pnlTop = nullptr;
    ui::DbEdit* edtBillCode = nullptr;
    ui::DbDateEdit* edtBillDate = nullptr;
    ui::DbComboBox* cbEmpid = nullptr;
    QLabel* lbBillSts = nullptr;
    QWidget* pnlBottom = nullptr;
    ui::DbEdit* edtUserID = nullptr;
    ui::DbEdit* edtAuditID = nullptr;
    ui::DbDateEdit* edtAuditDate = nullptr;
    ui::DbEdit* edtMemo = nullptr;
    QTabWidget* pgDetail = nullptr;
    QWidget* tsDetail = nullptr;
    ui::Grid* cxGrid1 = nullptr;
    ui::GridTableView* tvDetail = nullptr;

    db::Dataset tbDetailA;
    ui::DataSource dsDetailA;

    QMenu* pmGrid = nullptr;
    QAction *N2 = nullptr, *N3 = nullptr, *N4 = nullptr, *N5 = nullptr, *N6 = nullptr;
    QAction *N8 = nullptr, *N9 = nullptr;
    QMenu* ppDesignReport = nullptr;
    QAction *N11 = nullptr, *N10 = nullptr;  // custom report designer; the grid report one, hidden
    QMenu* ppExcel = nullptr;
    QAction *mi2Detail = nullptr, *mi2Main = nullptr;

    static constexpr const char16_t* kRunning = u"执行中";
    static constexpr const char16_t* kAudited = u"已审核";

    // Published handlers.
    static QString gdtvCustomDrawIndicatorCell(int viewRow) { return QString::number(viewRow + 1); }
    void spdQueryClick() override;
    virtual void btnListClick();
    virtual void gdtvCellClick();
    void spdCancelClick() override;
    void spdSaveClick() override;
    virtual void spdPreviewClick();
    virtual void spdPrintClick();
    // The list's popup: grouping, sorting, filtering, fit to width, merging equal values.
    virtual void N4Click();
    virtual void N2Click();
    virtual void N3Click();
    virtual void N5Click();
    virtual void N6Click();
    virtual void N8Click();
    virtual void N9Click();
    virtual void pmGridPopup();
    virtual void spdColWidthClick();
    virtual void spdExcelClick();
    virtual void N11Click();
    void FormShow() override;
    virtual void tvDetailCanFocusRecord();
    void spdAddClick() override;
    virtual void tbDetailAAfterPost();
    virtual void qryMainAfterScroll();
    virtual void mi2DetailClick();
    virtual void mi2MainClick();
    void spdDeleteClick() override;
    void spdEditClick() override;
    static QString tvDetailCustomDrawIndicatorCell(int viewRow) { return QString::number(viewRow + 1); }
    void spdAuditClick() override;
    void spdAntiAuditClick() override;

    QString status() const;
    bool isRunning() const;
    // The custom report file of the chosen template; empty when none is chosen.
    QString templatePath() const;
    CustomReportSource reportSource();

protected:
    // What a click on the list shows for the row: the screen's gdtvCellClick.
    void ShowCurrentRow() override { gdtvCellClick(); }

private:
    QAction* addToggle(const QString& text, void (TfrmBaseBill::*handler)());
    void newLineFromHeader();
    void rereadLines();
    bool rereadQueued_ = false;
};

void registerBillForms();

}  // namespace torva::forms
