#pragma once
// TfrmBaseGrid: the list-and-edit screen. A numbered grid over the main query on the page "列表",
// an edit panel beside it, the required-field check before saving, the grid popup (grouping,
// sorting, filtering, footers, fit to width, merging equal values, grid printing, field display
// settings), per-user column widths, and grid reports whose templates come per menu node from
// the system database and are kept as files under report/ beside the program.
#include "framework/forms/Ubase.h"
#include "framework/forms/customreport.h"

#include <functional>

class QAction;
class QBoxLayout;
class QLineEdit;
class QMenu;
class QSplitter;
class QTabWidget;

namespace torva::ui {
class DateEdit;
class GridTableView;
}  // namespace torva::ui

namespace torva::forms {

class TfrmBaseGrid : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmBaseGrid(QWidget* parent = nullptr);
    // The same with the given view (a banded one, say) as the list grid gdtv, taken over.
    TfrmBaseGrid(QWidget* parent, ui::GridTableView* listView);

    QTabWidget* pgc1 = nullptr;
    QWidget* tsList = nullptr;
    QWidget* gdMain = nullptr;
    ui::GridTableView* gdtv = nullptr;
    QSplitter* splMain = nullptr;
    QWidget* pnlMain = nullptr;
    QMenu* pmGrid = nullptr;
    QMenu* PopupMenu1 = nullptr;  // of the template list
    QAction *N2 = nullptr, *N3 = nullptr, *N4 = nullptr, *N5 = nullptr, *N6 = nullptr, *N11 = nullptr;
    QAction *N8 = nullptr, *N9 = nullptr, *ppPreview = nullptr, *ppPrint = nullptr, *ppSetup = nullptr;
    QAction *ppPage = nullptr, *mniExcel = nullptr, *mniN8 = nullptr, *N10 = nullptr;

    void FormCreate() override;
    void FormShow() override;
    void spdQueryClick() override;
    void spdCancelClick() override;
    void spdSaveClick() override;
    void spdAddClick() override;
    void spdEditClick() override;
    void spdDeleteClick() override;
    void spdRefreshClick() override;
    virtual void FormResize();
    virtual void btnListClick();
    virtual void gdtvCellClick();
    virtual void ppPreviewClick();
    virtual void ppPrintClick();
    virtual void ppSetupClick();
    virtual void ppPageClick();
    virtual void spdPreviewClick();
    virtual void spdPrintClick();
    virtual void gdtvKeyDown(int key);
    virtual void spdColWidthClick();
    virtual void N10Click();
    virtual void mniN8Click();
    virtual void pmGridPopup();
    // The grid popup's switches: grouping, sorting, filtering, footer, fit to width, merging
    // equal values; expanding and collapsing all groups.
    virtual void N2Click();
    virtual void N3Click();
    virtual void N4Click();
    virtual void N5Click();
    virtual void N6Click();
    virtual void N11Click();
    virtual void N8Click();
    virtual void N9Click();
    // The row indicator shows the row's position in the view + 1.
    static QString gdtvCustomDrawIndicatorCell(int viewRow) { return QString::number(viewRow + 1); }

    // Paints empty required editors (Tag 1) red; returns the refusal, or an empty text.
    QString CheckRequired();
    // What the grid report templates print: RmdsMain over qryMain, rdLoginDs, the captions of
    // gdtv, and what the screen adds (addReportDatasets).
    GridReportSource reportSource();

protected:
    // What a click on the list shows for the row: the screen's gdtvCellClick.
    void ShowCurrentRow() override { gdtvCellClick(); }
    // A screen whose printout needs more than its list adds its datasets, opened, and their
    // captions here; the base adds none.
    virtual void addReportDatasets(GridReportSource& source);
    // The list alone, as the grid printing (表格预览, 表格打印 and their set-ups) prints it.
    GridReportSource listSource();
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* addToggle(const QString& text, void (TfrmBaseGrid::*handler)());
    void addAction(QAction*& action, const QString& text, void (TfrmBaseGrid::*handler)());
};

void registerGridForms();

// The date range a list is filtered by ("<caption> [from] 至 [to]"), with the text filter most lists
// put beside it. The range binds :bdate, the first day at 0:00, and :edate, the day after the last at
// 0:00, so a statement's "date >= :bdate and date < :edate" takes the whole last day.
struct DateRange {
    ui::DateEdit* from = nullptr;                   // named dtFrom
    ui::DateEdit* to = nullptr;                     // named dtTo
    QLineEdit* text = nullptr;                      // null when the range has no text filter
    db::Params params(db::Params with = {}) const;  // with the range's two values added
    // From n days before today to today.
    void lastDays(int n) const;
};

// Makes a range's editors on parent and puts them with their labels into into: at the end, or from
// index at on. The text filter, named textName, comes with a text caption only.
DateRange addDateRange(QBoxLayout* into, QWidget* parent, const QString& dateCaption,
                       const QString& textCaption = {}, const QString& textName = {}, int at = -1);

}  // namespace torva::forms
