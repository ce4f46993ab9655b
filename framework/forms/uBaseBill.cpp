/*
 * Lays out a bill form, with a list of bills on the left and the chosen bill's header, lines and
 * footer on the right, and keeps it in step with the bill's audit status. qryMain feeds the list
 * and the header editors, tbDetailA the lines. Scrolling or opening qryMain recomputes the status
 * into the label lbBillSts, and the other methods read it back from there to allow or refuse
 * editing. The toolbar overrides run the base handler and then bring the lines, the status and the
 * editing options up to date.
 */
#include "framework/forms/uBaseBill.h"
#include "framework/core/texts.h"

#include "framework/core/Udm.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/handover.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::forms {

namespace {

constexpr char16_t kEmployeesSql[] = uR"(select empname from hr_employee)";

// A label and its editor side by side, as the header and footer panels line them up; the editor
// as wide as its field needs, as on every panel, or filling what the row leaves (the remark).
template <class Editor>
Editor* labelled(QHBoxLayout* row, QWidget* parent, const QString& label, const QString& name,
                 ui::DataSource* source, const QString& field, bool fillRow = false) {
    row->addWidget(new QLabel(label, parent));
    auto* editor = new Editor(parent);
    editor->setObjectName(name);
    editor->bind(source, field);
    // A filling editor is not sized here; it gets its width from the stretch of 1 below, while the
    // others are added with 0.
    if (!fillRow)
        ui::sizeToField(editor);
    row->addWidget(editor, fillRow ? 1 : 0);
    return editor;
}

}  // namespace

TfrmBaseBill::TfrmBaseBill(QWidget* parent)
    : TfrmBase(parent), tbDetailA(this, core::dm ? &core::dm->dbcon : nullptr), dsDetailA(&tbDetailA, this) {
    setObjectName(QStringLiteral("frmBaseBill"));
    setWindowTitle(QStringLiteral("单据基类"));
    auto* client = new QVBoxLayout(pnlClient);
    client->setContentsMargins(0, 0, 0, 0);
    // Pane 0 is the list and pane 1 the bill; btnListClick relies on this order when it hides the
    // list or puts it back.
    splMain = new QSplitter(Qt::Horizontal, pnlClient);
    splMain->setObjectName(QStringLiteral("splMain"));
    client->addWidget(splMain);

    pgLeft = new QTabWidget(splMain);
    pgLeft->setObjectName(QStringLiteral("pgLeft"));
    tsList = new QWidget(pgLeft);
    auto* listLayout = new QVBoxLayout(tsList);
    listLayout->setContentsMargins(0, 0, 0, 0);
    gdMain = new ui::Grid(tsList);
    gdMain->setObjectName(QStringLiteral("gdMain"));
    gdtv = gdMain->view();
    gdtv->setObjectName(QStringLiteral("gdtv"));
    gdtv->setDataset(&qryMain);
    gdtv->addColumn(QStringLiteral("单号"), QStringLiteral("BillNO"), 100);
    gdtv->addColumn(QStringLiteral("日期"), QStringLiteral("BillDate"), 80).displayFormat =
        QStringLiteral("yyyy-MM-dd");
    gdtv->addColumn(QStringLiteral("经手人"), QStringLiteral("Empid"), 70);
    gdtv->addColumn(QStringLiteral("备注"), QStringLiteral("Memo"), 120);
    // The list is for choosing a bill, so typing in it must not start an edit. Sorting, grouping
    // and filtering start off to agree with the menu toggles N2 to N4, which start unchecked.
    gdtv->setAutoEdit(false);
    gdtv->setIndicatorWidth(30);
    gdtv->horizontalHeader()->setMinimumHeight(24);
    gdtv->setSortingEnabled(false);
    gdtv->setGroupBoxVisible(false);
    gdtv->setGroupingAllowed(false);
    gdtv->setFilteringAllowed(false);
    listLayout->addWidget(gdMain);
    pgLeft->addTab(tsList, QStringLiteral("列表"));
    splMain->addWidget(pgLeft);

    pnlMain = new QWidget(splMain);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    auto* mainLayout = new QVBoxLayout(pnlMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    splMain->addWidget(pnlMain);
    splMain->setStretchFactor(1, 3);

    pnlTop = new QWidget(pnlMain);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    auto* top = new QHBoxLayout(pnlTop);
    edtBillCode = labelled<ui::DbEdit>(top, pnlTop, QStringLiteral("单  号："), QStringLiteral("edtBillCode"),
                                       &dsMain, QStringLiteral("BillNO"));
    // The number is not typed: spdAddClick fills BillNO for a new bill.
    edtBillCode->keepReadOnly = true;
    edtBillCode->setReadOnly(true);
    edtBillDate =
        labelled<ui::DbDateEdit>(top, pnlTop, QStringLiteral("日    期："), QStringLiteral("edtBillDate"),
                                 &dsMain, QStringLiteral("BillDate"));
    edtBillDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    cbEmpid = labelled<ui::DbComboBox>(top, pnlTop, QStringLiteral("经手人："), QStringLiteral("cbEmpid"),
                                       &dsMain, QStringLiteral("EmpID"));
    top->addStretch(1);
    lbBillSts = new QLabel(pnlTop);
    lbBillSts->setObjectName(QStringLiteral("lbBillSts"));
    QFont statusFont = lbBillSts->font();
    statusFont.setBold(true);
    statusFont.setPointSize(statusFont.pointSize() + 4);
    lbBillSts->setFont(statusFont);
    top->addWidget(lbBillSts);
    mainLayout->addWidget(pnlTop);

    pgDetail = new QTabWidget(pnlMain);
    pgDetail->setObjectName(QStringLiteral("pgDetail"));
    tsDetail = new QWidget(pgDetail);
    tsDetail->setObjectName(QStringLiteral("tsDetail"));
    auto* detailLayout = new QVBoxLayout(tsDetail);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    cxGrid1 = new ui::Grid(tsDetail);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    tvDetail = cxGrid1->view();
    tvDetail->setObjectName(QStringLiteral("tvDetail"));
    tvDetail->setDataset(&tbDetailA);
    // Lines can be typed straight into the grid: the blank row at its edge starts a new one, which
    // newLineFromHeader then links to the bill.
    tvDetail->setNewItemRowVisible(true);
    tvDetail->setAppendingAllowed(true);
    tvDetail->setAutoEdit(true);
    tvDetail->setTabKeyNavigation(true);
    tvDetail->setFooterVisible(true);
    tvDetail->setWordWrap(true);
    tvDetail->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tvDetail->setIndicatorWidth(30);
    // Focus is never refused; the status decides what may be done with the line.
    tvDetail->canFocusRecord = [this](int) {
        tvDetailCanFocusRecord();
        return true;
    };
    detailLayout->addWidget(cxGrid1);
    pgDetail->addTab(tsDetail, QStringLiteral("明细"));
    mainLayout->addWidget(pgDetail, 1);

    pnlBottom = new QWidget(pnlMain);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto* bottom = new QHBoxLayout(pnlBottom);
    edtUserID = labelled<ui::DbEdit>(bottom, pnlBottom, QStringLiteral("制单人："),
                                     QStringLiteral("edtUserID"), &dsMain, QStringLiteral("UserID"));
    edtAuditID = labelled<ui::DbEdit>(bottom, pnlBottom, QStringLiteral("审核人："),
                                      QStringLiteral("edtAuditID"), &dsMain, QStringLiteral("AuditID"));
    edtAuditDate =
        labelled<ui::DbDateEdit>(bottom, pnlBottom, QStringLiteral("审核日期："),
                                 QStringLiteral("edtAuditDate"), &dsMain, QStringLiteral("Auditdate"));
    edtAuditDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edtMemo = labelled<ui::DbEdit>(bottom, pnlBottom, QStringLiteral("备  注："), QStringLiteral("edtMemo"),
                                   &dsMain, QStringLiteral("Memo"), true);
    mainLayout->addWidget(pnlBottom);

    // The audit buttons are shown by the audit right alone.
    spdAudit->setProperty("Tag", 0);
    spdAntiAudit->setProperty("Tag", 0);
    btnList->show();
    spdColWidth->show();

    // The menu must exist before the toggles, because addToggle adds its actions to pmGrid.
    pmGrid = new QMenu(this);
    pmGrid->setObjectName(QStringLiteral("pmGrid"));
    N2 = addToggle(QStringLiteral("允许分组"), &TfrmBaseBill::N2Click);
    N3 = addToggle(QStringLiteral("允许排序"), &TfrmBaseBill::N3Click);
    N4 = addToggle(QStringLiteral("允许过滤"), &TfrmBaseBill::N4Click);
    N5 = addToggle(QStringLiteral("自适应到页宽"), &TfrmBaseBill::N5Click);
    N6 = addToggle(QStringLiteral("相同值合并显示"), &TfrmBaseBill::N6Click);
    pmGrid->addSeparator();
    N8 = pmGrid->addAction(QStringLiteral("全部展开"));
    N9 = pmGrid->addAction(QStringLiteral("全部收缩"));
    connect(N8, &QAction::triggered, this, [this] { runHandler([this] { N8Click(); }); });
    connect(N9, &QAction::triggered, this, [this] { runHandler([this] { N9Click(); }); });
    gdtv->setContextMenuPolicy(Qt::CustomContextMenu);
    // The popup state is refreshed before the menu opens. The point is in viewport coordinates, as
    // for any Qt scroll area, so it is mapped from the viewport and not from the grid.
    connect(gdtv, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        runHandler([this] { pmGridPopup(); });
        pmGrid->popup(gdtv->viewport()->mapToGlobal(at));
    });

    ppDesignReport = new QMenu(this);
    ppDesignReport->setObjectName(QStringLiteral("ppDesignReport"));
    N11 = ppDesignReport->addAction(QStringLiteral("设计自定义式报表"));
    N10 = ppDesignReport->addAction(QStringLiteral("设计表格式报表"));
    N10->setVisible(false);
    connect(N11, &QAction::triggered, this, [this] { runHandler([this] { N11Click(); }); });
    cbbReport->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cbbReport, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ppDesignReport->popup(cbbReport->mapToGlobal(at)); });

    ppExcel = new QMenu(this);
    ppExcel->setObjectName(QStringLiteral("ppExcel"));
    mi2Detail = ppExcel->addAction(QStringLiteral("导出明细表"));
    mi2Main = ppExcel->addAction(QStringLiteral("导出主表"));
    connect(mi2Detail, &QAction::triggered, this, [this] { runHandler([this] { mi2DetailClick(); }); });
    connect(mi2Main, &QAction::triggered, this, [this] { runHandler([this] { mi2MainClick(); }); });
    // Clicking the button itself runs spdExcelClick; the arrow beside it opens the menu with the
    // choice of lines or list.
    spdExcel->setMenu(ppExcel);
    spdExcel->setPopupMode(QToolButton::MenuButtonPopup);

    const std::pair<QToolButton*, void (TfrmBaseBill::*)()> handlers[] = {
        {spdPreview, &TfrmBaseBill::spdPreviewClick},
        {spdPrint, &TfrmBaseBill::spdPrintClick},
        {spdExcel, &TfrmBaseBill::spdExcelClick},
        {btnList, &TfrmBaseBill::btnListClick},
        {spdColWidth, &TfrmBaseBill::spdColWidthClick}};
    // Each lambda copies its member pointer, since the table is gone once the constructor returns.
    for (const auto& [button, handler] : handlers)
        connect(button, &QToolButton::clicked, this,
                [this, h = handler] { runHandler([&] { (this->*h)(); }); });
    connect(gdtv, &ui::GridTableView::cellClicked, this, [this] { runHandler([this] { gdtvCellClick(); }); });

    // Both events are needed: the status must be right after an open as well as after a move
    // between bills.
    qryMain.afterScroll.add([this](db::Dataset&) { qryMainAfterScroll(); });
    qryMain.afterOpen.add([this](db::Dataset&) { qryMainAfterScroll(); });
    tbDetailA.afterPost.add([this](db::Dataset&) { tbDetailAAfterPost(); });
    tbDetailA.onNewRecord.add([this](db::Dataset&) { newLineFromHeader(); });
    // A line belongs to a header that exists: a header still being added is saved first.
    tbDetailA.beforePost.add([this](db::Dataset&) {
        // Only a header in Insert state is posted here; one that already exists and is being
        // edited stays in edit state.
        if (qryMain.state() == db::Dataset::State::Insert)
            qryMain.post();
    });
}

// Qt flips a checkable action before it emits triggered, so the handlers can read isChecked as the
// new setting.
QAction* TfrmBaseBill::addToggle(const QString& caption, void (TfrmBaseBill::*handler)()) {
    QAction* a = pmGrid->addAction(caption);
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, handler] { runHandler([&] { (this->*handler)(); }); });
    return a;
}

// The label text is the form's only record of the status, so it must hold exactly text(kRunning)
// or text(kAudited); any other wording would fail the comparisons. Until the first update it is
// empty, and isRunning answers false.
QString TfrmBaseBill::status() const {
    return lbBillSts->text();
}

bool TfrmBaseBill::isRunning() const {
    return status() == text(kRunning);
}

void TfrmBaseBill::FormShow() {
    TfrmBase::FormShow();
    if (customReporting().prepare)
        customReporting().prepare(reportSource());
    // Cleared first, so showing the form again does not list each name twice.
    cbEmpid->clear();
    const db::ResultSet names = dm().dbcon.select(QString::fromUtf16(kEmployeesSql));
    for (const db::Row& r : names.rows) cbEmpid->addItem(r[0].toString());
    cbEmpid->refresh();
}

// The names pair each dataset with its grid's columns: rdMain is the bill list and rdDetailA the
// lines. The datasets stay owned by the form, so the source is valid only while the form lives.
CustomReportSource TfrmBaseBill::reportSource() {
    CustomReportSource source;
    source.owner = this;
    source.datasets = {{QStringLiteral("rdMain"), &qryMain}, {QStringLiteral("rdDetailA"), &tbDetailA}};
    source.columns = {{QStringLiteral("rdMain"), gdtv}, {QStringLiteral("rdDetailA"), tvDetail}};
    return source;
}

void TfrmBaseBill::spdQueryClick() {
    TfrmBase::spdQueryClick();
    // After a query the header is only looked at; typing in its editors must not put the bill into
    // edit state.
    dsMain.setAutoEdit(false);
    if (!qryMain.active())
        return;
    // A descendant that sets no detail statement has nothing to open. An already open detail set
    // is left as it is.
    if (!tbDetailA.active() && !tbDetailA.sql().isEmpty())
        tbDetailA.open();
    // The form's object name is the key, the same one spdColWidthClick saves under, so changing it
    // loses sight of widths saved before.
    dm().ReadColWidths(*tvDetail, objectName());
}

void TfrmBaseBill::qryMainAfterScroll() {
    const db::Field audited = qryMain.findField(QStringLiteral("isaudit"));
    // A closed or empty query, or one without an isaudit field, counts as running. With isaudit
    // true the label turns blue, the audit button goes off and the anti-audit button on; otherwise
    // the reverse.
    const bool isAudited = qryMain.active() && !qryMain.isEmpty() && audited.isValid() && audited.asBoolean();
    if (isAudited) {
        lbBillSts->setText(text(kAudited));
        lbBillSts->setStyleSheet(QStringLiteral("color: blue"));
    } else {
        lbBillSts->setText(text(kRunning));
        lbBillSts->setStyleSheet(QStringLiteral("color: red"));
    }
    spdAudit->setEnabled(!isAudited);
    spdAntiAudit->setEnabled(isAudited);
    // The lines' options follow the status at once, not only once a line takes the focus.
    tvDetailCanFocusRecord();
}

void TfrmBaseBill::rereadLines() {
    // A line being edited is left alone, because a refresh would put its unsaved input at risk.
    if (tbDetailA.active() && !tbDetailA.editing())
        tbDetailA.refresh();
}

void TfrmBaseBill::gdtvCellClick() {
    // The header accepts typing only if the bill was already being edited, so a click in the list
    // never opens an edit by itself.
    dsMain.setAutoEdit(qryMain.editing());
    rereadLines();
    const bool running = isRunning();
    // An audited bill has its header panel and its lines tab disabled as a whole.
    pnlTop->setEnabled(running);
    tsDetail->setEnabled(running);
}

void TfrmBaseBill::tvDetailCanFocusRecord() {
    const bool running = isRunning();
    // The line enters edit state at its first change, so moving through lines writes nothing.
    tvDetail->setAutoEdit(running);
    tvDetail->setDeletingAllowed(running);
}

void TfrmBaseBill::newLineFromHeader() {
    // Header values are copied only when the lines are really linked to qryMain and it has a
    // current row.
    if (tbDetailA.master() != &qryMain || !qryMain.active() || qryMain.isEmpty())
        return;
    for (const auto& [param, headerField] : tbDetailA.masterLinks()) {
        const db::Field line = tbDetailA.findField(param);
        const db::Field header = qryMain.findField(headerField);
        // Only null cells are filled. If a link pairs the line's BillNO with the header's BillNO
        // and the header holds B7, a new line gets B7, while a line that already has a number
        // keeps it. A link naming a field absent on either side is skipped.
        if (line.isValid() && header.isValid() && line.isNull())
            tbDetailA.setCurrentCell(line.index(), header.value());
    }
}

void TfrmBaseBill::spdAddClick() {
    TfrmBase::spdAddClick();
    // The base handler may not have started a new record; without this test the values below would
    // overwrite the current bill.
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    // One moment serves both the bill date and the number, so the two cannot fall on different
    // days around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    const std::pair<const char*, QVariant> values[] = {
        {"Userid", dm().UserName},
        {"Billdate", now},
        {"BillNO", dm().NewBillNo(windowTitle().trimmed(), QString(), now)}};
    // The trimmed window title is handed to NewBillNo, so a change of title changes what the
    // number is made from. Fields the query does not have are passed over.
    for (const auto& [name, value] : values) {
        const db::Field f = qryMain.findField(QString::fromLatin1(name));
        if (f.isValid())
            f.setValue(value);
    }
    lbBillSts->setText(text(kRunning));
    lbBillSts->setStyleSheet(QStringLiteral("color: red"));
    // The bill looked at before may have been audited, which leaves these parts disabled; a new
    // bill needs them open for typing.
    pnlTop->setEnabled(true);
    tsDetail->setEnabled(true);
    tvDetail->setAutoEdit(true);
    tvDetail->setDeletingAllowed(true);
}

void TfrmBaseBill::spdEditClick() {
    // Tested before the base handler runs, so an audited bill never enters edit state through this
    // button.
    if (status() == text(kAudited)) {
        ui::warning(QStringLiteral("单据已审核，不可修改!"));
        return;
    }
    TfrmBase::spdEditClick();
}

void TfrmBaseBill::spdDeleteClick() {
    // The refusal must come first here too, since the base handler is what carries out the
    // deletion.
    if (status() == text(kAudited)) {
        ui::warning(QStringLiteral("单据已审核，不可删除!"));
        return;
    }
    TfrmBase::spdDeleteClick();
}

void TfrmBaseBill::spdSaveClick() {
    TfrmBase::spdSaveClick();
    dsMain.setAutoEdit(false);
    // With no query, no bill number or no detail statement there are no lines to read back.
    if (!qryMain.active() || edtBillCode->text().isEmpty() || tbDetailA.sql().isEmpty())
        return;
    if (!tbDetailA.active())
        tbDetailA.open();
    rereadLines();
}

void TfrmBaseBill::spdCancelClick() {
    TfrmBase::spdCancelClick();
    dsMain.setAutoEdit(false);
    // spdAddClick may have set the label to running by hand; after a cancel the current row can be
    // an audited bill again, so the status is taken anew from its isaudit field.
    qryMainAfterScroll();
}

void TfrmBaseBill::tbDetailAAfterPost() {
    // Re-read once the grid has finished with the posted line.
    if (rereadQueued_)
        return;
    rereadQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Reset before the refresh, so a post made during it can queue another and an error
            // cannot leave the flag stuck.
            rereadQueued_ = false;
            runHandler([this] { rereadLines(); });
        },
        Qt::QueuedConnection);
}

void TfrmBaseBill::spdAuditClick() {
    TfrmBase::spdAuditClick();
    // The auditor and time are written only if AuditRan is set once the base handler returns, and
    // only onto an existing row.
    if (AuditRan && qryMain.active() && !qryMain.isEmpty()) {
        qryMain.edit();
        qryMain.setValue(QStringLiteral("AuditID"), dm().UserName);
        qryMain.setValue(QStringLiteral("Auditdate"), QDateTime::currentDateTime());
        qryMain.post();
    }
    // Called directly, because the buttons and line options must follow the audit even when the
    // current row has not moved.
    qryMainAfterScroll();
}

void TfrmBaseBill::spdAntiAuditClick() {
    TfrmBase::spdAntiAuditClick();
    // Read again after the base handler, so that a bill back to running gets its line editing and
    // its audit button back.
    qryMainAfterScroll();
}

QString TfrmBaseBill::templatePath() const {
    return customReportPath(cbbReport->currentText());
}

void TfrmBaseBill::spdPreviewClick() {
    // With no bill to show, or no preview hook set, the click does nothing.
    if (!qryMain.active() || qryMain.isEmpty() || !customReporting().preview)
        return;
    customReporting().preview(reportSource(), templatePath());
}

void TfrmBaseBill::spdPrintClick() {
    if (!qryMain.active() || qryMain.isEmpty() || !customReporting().print)
        return;
    customReporting().print(reportSource(), templatePath());
}

void TfrmBaseBill::N11Click() {
    // Designing needs no open bill, only the hook, unlike preview and print.
    if (customReporting().design)
        customReporting().design(reportSource(), templatePath());
}

void TfrmBaseBill::spdExcelClick() {
    // The button's own click exports the lines, the same as mi2DetailClick; the list is reached
    // only through the menu.
    dm().ExportGrid(*tvDetail);
}

void TfrmBaseBill::mi2DetailClick() {
    dm().ExportGrid(*tvDetail);
}

void TfrmBaseBill::mi2MainClick() {
    dm().ExportGrid(*gdtv);
}

void TfrmBaseBill::spdColWidthClick() {
    dm().SaveColWidths(*tvDetail, objectName());
}

void TfrmBaseBill::btnListClick() {
    const bool show = !pgLeft->isVisible();
    pgLeft->setVisible(show);
    if (splMain->count() > 1)
        splMain->handle(1)->setVisible(show);
    // If the list is no longer the first pane, or not in the splitter at all, it is put back on
    // the left when shown.
    if (show && splMain->indexOf(pgLeft) != 0)
        splMain->insertWidget(0, pgLeft);
}

void TfrmBaseBill::pmGridPopup() {
    // Expanding and collapsing mean something only with groups, so both entries are greyed out
    // otherwise.
    const bool grouped = gdtv->isGrouped();
    N8->setEnabled(grouped);
    N9->setEnabled(grouped);
}

void TfrmBaseBill::N2Click() {
    // The three settings move together: grouping works by dragging column headings to the box, so
    // the box and movable columns are switched along with it.
    gdtv->setGroupBoxVisible(N2->isChecked());
    gdtv->setGroupingAllowed(N2->isChecked());
    gdtv->setColumnMovingAllowed(N2->isChecked());
}

void TfrmBaseBill::N3Click() {
    gdtv->setSortingEnabled(N3->isChecked());
}

void TfrmBaseBill::N4Click() {
    gdtv->setFilteringAllowed(N4->isChecked());
}

void TfrmBaseBill::N5Click() {
    gdtv->setAutoWidth(N5->isChecked());
}

void TfrmBaseBill::N6Click() {
    gdtv->setCellMerging(N6->isChecked());
}

void TfrmBaseBill::N8Click() {
    gdtv->fullExpand();
}

void TfrmBaseBill::N9Click() {
    gdtv->fullCollapse();
}

void registerBillForms() {
    // The form is made through TfrmBase::create and not plain new, so that its FormCreate step is
    // run as well.
    FormRegistry::instance().add(
        {QStringLiteral("TfrmBaseBill"), QStringLiteral("单据基类"), FormStyle::Child,
         [](QWidget* parent) -> QWidget* { return TfrmBase::create<TfrmBaseBill>(parent); }});
}

}  // namespace torva::forms
