/*
 * Builds a screen with a list grid on the left and an edit panel on the right, and ties its
 * toolbar and popup menus to virtual handlers that descendants can override. The edit commands run
 * the base class first and then set automatic editing on dsMain to match the state of qryMain.
 * Printing goes through the callbacks of gridReporting, which are tested before use, with a
 * GridReportSource that describes the datasets and the grid. Column widths are read on show and
 * saved on request under the window title. Separate helpers build a date filter for lists and
 * register the form.
 */
#include "framework/forms/UbaseGrid.h"

#include "framework/core/Udm.h"
#include "framework/forms/USysGrid.h"
#include "framework/forms/customreport.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/handover.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::forms {

TfrmBaseGrid::TfrmBaseGrid(QWidget* parent) : TfrmBaseGrid(parent, nullptr) {}

// Builds the screen inside pnlClient of the base. A null listView lets ui::Grid make its own view;
// either way gdtv is taken from the grid, so the rest of the code need not know which was used.
TfrmBaseGrid::TfrmBaseGrid(QWidget* parent, ui::GridTableView* listView) : TfrmBase(parent) {
    setObjectName(QStringLiteral("frmBaseGrid"));
    setWindowTitle(QStringLiteral("表格模板基类"));
    auto* client = new QVBoxLayout(pnlClient);
    client->setContentsMargins(0, 0, 0, 0);
    splMain = new QSplitter(Qt::Horizontal, pnlClient);
    splMain->setObjectName(QStringLiteral("splMain"));
    pgc1 = new QTabWidget(splMain);
    pgc1->setObjectName(QStringLiteral("pgc1"));
    tsList = new QWidget(pgc1);
    auto* listLayout = new QVBoxLayout(tsList);
    listLayout->setContentsMargins(0, 0, 0, 0);
    auto* grid = listView ? new ui::Grid(listView, tsList) : new ui::Grid(tsList);
    gdMain = grid;
    gdMain->setObjectName(QStringLiteral("gdMain"));
    gdtv = grid->view();
    gdtv->setObjectName(QStringLiteral("gdtv"));
    gdtv->setDataset(&qryMain);
    gdtv->verticalHeader()->setFixedWidth(30);
    gdtv->horizontalHeader()->setMinimumHeight(24);
    gdtv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Sorting, column moving, grouping and filtering start off, in step with the unchecked items
    // of the popup menu; N2Click, N3Click and N4Click switch them later.
    gdtv->setSortingEnabled(false);
    gdtv->horizontalHeader()->setSectionsMovable(false);
    // Brings key presses in the grid to eventFilter, which passes them to gdtvKeyDown.
    gdtv->installEventFilter(this);
    gdtv->setGroupBoxVisible(false);
    gdtv->setGroupingAllowed(false);
    gdtv->setFilteringAllowed(false);
    listLayout->addWidget(gdMain);
    pgc1->addTab(tsList, QStringLiteral("列表"));
    pnlMain = new QWidget(splMain);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    // The order matters: FormResize gives its sizes as list first, panel second, and btnListClick
    // takes handle 1 as the one between them.
    splMain->addWidget(pgc1);
    splMain->addWidget(pnlMain);
    client->addWidget(splMain);

    pmGrid = new QMenu(this);
    pmGrid->setObjectName(QStringLiteral("pmGrid"));
    N2 = addToggle(QStringLiteral("允许分组"), &TfrmBaseGrid::N2Click);
    N3 = addToggle(QStringLiteral("允许排序"), &TfrmBaseGrid::N3Click);
    N4 = addToggle(QStringLiteral("允许过滤"), &TfrmBaseGrid::N4Click);
    N5 = addToggle(QStringLiteral("允许汇总"), &TfrmBaseGrid::N5Click);
    N6 = addToggle(QStringLiteral("自适应到页宽"), &TfrmBaseGrid::N6Click);
    N11 = addToggle(QStringLiteral("相同值合并显示"), &TfrmBaseGrid::N11Click);
    pmGrid->addSeparator();
    addAction(N8, QStringLiteral("全部展开"), &TfrmBaseGrid::N8Click);
    addAction(N9, QStringLiteral("全部收缩"), &TfrmBaseGrid::N9Click);
    // Stay disabled until pmGridPopup finds the grid grouped.
    N8->setEnabled(false);
    N9->setEnabled(false);
    pmGrid->addSeparator();
    addAction(ppPreview, QStringLiteral("表格预览"), &TfrmBaseGrid::ppPreviewClick);
    addAction(ppPrint, QStringLiteral("表格打印"), &TfrmBaseGrid::ppPrintClick);
    pmGrid->addSeparator();
    addAction(ppSetup, QStringLiteral("表格设置"), &TfrmBaseGrid::ppSetupClick);
    addAction(ppPage, QStringLiteral("页面设置"), &TfrmBaseGrid::ppPageClick);
    pmGrid->addSeparator();
    mniExcel = pmGrid->addAction(QStringLiteral("导出Excel"));  // descendants give it its action
    addAction(mniN8, QStringLiteral("字段显示设置"), &TfrmBaseGrid::mniN8Click);
    gdtv->setContextMenuPolicy(Qt::CustomContextMenu);
    // The group items are brought up to date before the menu appears. A scroll area reports the
    // position relative to its viewport, so the viewport does the mapping to the screen.
    connect(gdtv, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        pmGridPopup();
        pmGrid->popup(gdtv->viewport()->mapToGlobal(at));
    });
    connect(gdtv, &QAbstractItemView::clicked, this, [this] { gdtvCellClick(); });

    PopupMenu1 = new QMenu(this);
    N10 = PopupMenu1->addAction(QStringLiteral("报表设计"));
    connect(N10, &QAction::triggered, this, [this] { N10Click(); });
    cbbReport->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cbbReport, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(cbbReport->mapToGlobal(at)); });

    btnList->show();
    spdColWidth->show();
    connect(spdPreview, &QToolButton::clicked, this, [this] { spdPreviewClick(); });
    connect(spdPrint, &QToolButton::clicked, this, [this] { spdPrintClick(); });
    connect(btnList, &QToolButton::clicked, this, [this] { btnListClick(); });
    connect(spdColWidth, &QToolButton::clicked, this, [this] { spdColWidthClick(); });
}

// Qt changes the check mark before it emits triggered, so the handler reads the new state from
// isChecked. Calling setChecked from code does not emit triggered; a screen that presets a switch
// must also call its handler. The call through the member pointer is virtual, so overrides are
// reached.
QAction* TfrmBaseGrid::addToggle(const QString& text, void (TfrmBaseGrid::*handler)()) {
    QAction* a = pmGrid->addAction(text);
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return a;
}

// Takes the member pointer by reference and sets it, so the action can be enabled or changed later
// through that member.
void TfrmBaseGrid::addAction(QAction*& action, const QString& text, void (TfrmBaseGrid::*handler)()) {
    action = pmGrid->addAction(text);
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
}

void TfrmBaseGrid::FormCreate() {
    TfrmBase::FormCreate();
    // Templates are loaded only for a user who may print; for others the print panel is hidden and
    // the load is skipped.
    if (handOver().CanPrint) {
        pnlPrint->show();
        LoadTemplates();
    } else {
        pnlPrint->hide();
    }
}

void TfrmBaseGrid::FormShow() {
    TfrmBase::FormShow();
    // Uses the same key as spdColWidthClick. A screen that changes its title between saving and
    // reading looks under a different key, so the title should be final by now.
    dm().ReadColWidths(*gdtv, windowTitle());
}

void TfrmBaseGrid::resizeEvent(QResizeEvent* event) {
    TfrmBase::resizeEvent(event);
    FormResize();
}

// Gives the edit panel 80 percent of the form and the list the rest. With a form 1000 wide, a
// splitter of 980 and a handle of 5, the panel gets 800 and the list 980 - 800 - 5 = 175. The
// list's share never goes below 0.
void TfrmBaseGrid::FormResize() {
    const int panel = qRound(width() * 0.8);
    pnlMain->resize(panel, pnlMain->height());
    // A hidden panel takes no share of the splitter, so the sizes are left alone and btnListClick
    // sets them when the panel returns.
    if (pnlMain->isVisible())
        splMain->setSizes({qMax(0, splMain->width() - panel - splMain->handleWidth()), panel});
}

void TfrmBaseGrid::btnListClick() {
    pnlMain->setVisible(!pnlMain->isVisible());
    if (splMain->count() > 1)
        splMain->handle(1)->setVisible(pnlMain->isVisible());
    // The form may have changed its width while the panel was hidden, so the split is worked out
    // afresh. This also drops a position the user had dragged the handle to.
    if (pnlMain->isVisible())
        FormResize();
}

// Query, cancel, delete and refresh switch automatic editing off once the base has done its work,
// so that looking through the list does not start an edit.
void TfrmBaseGrid::spdQueryClick() {
    TfrmBase::spdQueryClick();
    dsMain.setAutoEdit(false);
}

void TfrmBaseGrid::spdCancelClick() {
    TfrmBase::spdCancelClick();
    dsMain.setAutoEdit(false);
}

void TfrmBaseGrid::spdDeleteClick() {
    TfrmBase::spdDeleteClick();
    dsMain.setAutoEdit(false);
}

void TfrmBaseGrid::spdRefreshClick() {
    TfrmBase::spdRefreshClick();
    dsMain.setAutoEdit(false);
}

// Automatic edit only while there is a row being edited: 修改 on an empty list changes nothing.
void TfrmBaseGrid::spdAddClick() {
    TfrmBase::spdAddClick();
    // Asked after the base call, because only then does editing() tell whether a row was really
    // opened for editing.
    dsMain.setAutoEdit(qryMain.editing());
}

void TfrmBaseGrid::spdEditClick() {
    TfrmBase::spdEditClick();
    dsMain.setAutoEdit(qryMain.editing());
}

// Also reached through ShowCurrentRow, so it must work without an actual mouse click. A screen
// that shows more for the current row overrides it.
void TfrmBaseGrid::gdtvCellClick() {
    dsMain.setAutoEdit(qryMain.editing());
}

QString TfrmBaseGrid::CheckRequired() {
    return ui::checkRequired(this);
}

void TfrmBaseGrid::spdSaveClick() {
    // The check comes before the base save. On a refusal nothing is saved and automatic editing
    // stays as it was, so the user can fill in the field and save again.
    const QString refusal = CheckRequired();
    if (!refusal.isEmpty()) {
        ui::warning(refusal);
        return;
    }
    TfrmBase::spdSaveClick();
    dsMain.setAutoEdit(false);
}

// The dataset names are those the report templates refer to, and the columns entry ties gdtv to
// RmdsMain by the same name, so the two must change together. The source points into this form and
// must not be used after the form is gone.
GridReportSource TfrmBaseGrid::listSource() {
    GridReportSource source;
    source.owner = this;
    source.datasets = {{QStringLiteral("RmdsMain"), &qryMain}, {QStringLiteral("rdLoginDs"), &qryLoginDS}};
    source.columns = {{QStringLiteral("RmdsMain"), gdtv}};
    source.grid = gdtv;
    return source;
}

// Adds the screen's own datasets to the list source. Template reports use this one, while the grid
// printing of the popup menu uses listSource alone.
GridReportSource TfrmBaseGrid::reportSource() {
    GridReportSource source = listSource();
    addReportDatasets(source);
    return source;
}

void TfrmBaseGrid::addReportDatasets(GridReportSource&) {}

void TfrmBaseGrid::spdPreviewClick() {
    // Does nothing without rows to print or when no preview callback is set; calling an empty
    // std::function would throw.
    if (!qryMain.active() || qryMain.isEmpty() || !gridReporting().preview)
        return;
    gridReporting().preview(reportSource(), templatePath());
}

void TfrmBaseGrid::spdPrintClick() {
    if (!qryMain.active() || qryMain.isEmpty() || !gridReporting().print)
        return;
    gridReporting().print(reportSource(), templatePath());
}

// Unlike preview and print, the designer opens on an empty list too, so a template can be worked
// on without data.
void TfrmBaseGrid::gdtvKeyDown(int key) {
    if (key == Qt::Key_F10 && gridReporting().design)
        gridReporting().design(reportSource(), templatePath());
}

void TfrmBaseGrid::N10Click() {
    if (!gridReporting().design)
        return;
    // With no template chosen the designer gets an empty path instead of one built from a blank
    // name.
    gridReporting().design(reportSource(),
                           cbbReport->currentText().trimmed().isEmpty() ? QString() : templatePath());
}

bool TfrmBaseGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == gdtv && event->type() == QEvent::KeyPress)
        gdtvKeyDown(static_cast<QKeyEvent*>(event)->key());
    // The key is not consumed here: after gdtvKeyDown it goes on to the base filter, whose answer
    // decides whether the grid still gets it.
    return TfrmBase::eventFilter(watched, event);
}

void TfrmBaseGrid::ppPreviewClick() {
    if (gridReporting().gridPreview)
        gridReporting().gridPreview(listSource(), windowTitle());
}

void TfrmBaseGrid::ppPrintClick() {
    if (gridReporting().gridPrint)
        gridReporting().gridPrint(listSource(), windowTitle());
}

void TfrmBaseGrid::ppSetupClick() {
    if (gridReporting().gridSetup)
        gridReporting().gridSetup(listSource());
}

void TfrmBaseGrid::ppPageClick() {
    if (gridReporting().pageSetup)
        gridReporting().pageSetup(listSource());
}

void TfrmBaseGrid::spdColWidthClick() {
    // Widths are stored only on this click; dragging a column and closing the form does not save
    // them here.
    dm().SaveColWidths(*gdtv, windowTitle());
}

void TfrmBaseGrid::mniN8Click() {
    TFrmSysGrid dialog(dm(), this);
    // The key and the opening page are set before the dialog runs, since runModal comes back only
    // after it has been closed.
    dialog.ScreenKey = windowTitle().trimmed();
    dialog.pgcMain->setCurrentWidget(dialog.tsColumns);
    ui::runModal(dialog);
}

// Called just before the menu opens, as the user may have grouped or ungrouped columns since the
// last time.
void TfrmBaseGrid::pmGridPopup() {
    const bool grouped = gdtv->isGrouped();
    N8->setEnabled(grouped);
    N9->setEnabled(grouped);
}

// The three settings move together, so switching grouping off also hides the group box and stops
// columns from being moved.
void TfrmBaseGrid::N2Click() {
    gdtv->setGroupBoxVisible(N2->isChecked());
    gdtv->setGroupingAllowed(N2->isChecked());
    gdtv->setColumnMovingAllowed(N2->isChecked());
}

void TfrmBaseGrid::N3Click() {
    gdtv->setSortingEnabled(N3->isChecked());
}

void TfrmBaseGrid::N4Click() {
    gdtv->setFilteringAllowed(N4->isChecked());
}

void TfrmBaseGrid::N5Click() {
    gdtv->setFooterVisible(N5->isChecked());
}

void TfrmBaseGrid::N6Click() {
    gdtv->setAutoWidth(N6->isChecked());
}

void TfrmBaseGrid::N11Click() {
    gdtv->setCellMerging(N11->isChecked());
}

void TfrmBaseGrid::N8Click() {
    gdtv->fullExpand();
}

void TfrmBaseGrid::N9Click() {
    gdtv->fullCollapse();
}

// Takes the parameters by value, so the caller's set stays as it was and can be reused. Only the
// dates of the editors count, not their times: 1 March to 31 March binds 1 March 0:00 and 1 April
// 0:00.
db::Params DateRange::params(db::Params with) const {
    with.set(QStringLiteral("bdate"), QDateTime(from->value().date(), QTime(0, 0)));
    with.set(QStringLiteral("edate"), QDateTime(to->value().date().addDays(1), QTime(0, 0)));
    return with;
}

// Today is included, so n = 7 on 10 June gives 3 June to 10 June, eight calendar days, and n = 0
// gives today alone.
void DateRange::lastDays(int n) const {
    const QDate today = QDate::currentDate();
    from->setValue(QDateTime(today.addDays(-n), QTime(0, 0)));
    to->setValue(QDateTime(today, QTime(0, 0)));
}

DateRange addDateRange(QBoxLayout* into, QWidget* parent, const QString& dateCaption,
                       const QString& textCaption, const QString& textName, int at) {
    // Holds plain pointers; the widgets belong to parent, so copies of the range are cheap but
    // must not be used after parent is destroyed.
    DateRange range;
    range.from = new ui::DateEdit(parent);
    range.from->setObjectName(QStringLiteral("dtFrom"));
    range.to = new ui::DateEdit(parent);
    range.to->setObjectName(QStringLiteral("dtTo"));
    if (!textCaption.isEmpty()) {
        range.text = new QLineEdit(parent);
        range.text->setObjectName(textName);
        // The lists filter here by a code or a person's number, so the box is as wide as a code.
        ui::sizeToLength(range.text, 20);
    }
    // A negative at appends each widget. Otherwise at moves on with each one, which keeps their
    // order: from 2 on, the date label is at 2, the first editor at 3, the separator at 4 and the
    // second editor at 5, with the text label and box at 6 and 7.
    const auto put = [&](QWidget* w) { into->insertWidget(at < 0 ? -1 : at++, w); };
    put(new QLabel(dateCaption, parent));
    put(range.from);
    put(new QLabel(QStringLiteral("至"), parent));
    put(range.to);
    if (range.text) {
        put(new QLabel(textCaption, parent));
        put(range.text);
    }
    return range;
}

// Must run before the form is asked for by its name in the registry; the lambda makes a new form
// at each call.
void registerGridForms() {
    FormRegistry::instance().add(
        {QStringLiteral("TfrmBaseGrid"), QStringLiteral("表格模板基类"), FormStyle::Child,
         [](QWidget* parent) -> QWidget* { return TfrmBase::create<TfrmBaseGrid>(parent); }});
}

}  // namespace torva::forms
