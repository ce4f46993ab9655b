/*
 * Runs a report screen whose queries, keys and display mode come from configuration rather than
 * code. FormCreate has to run first, because it loads the strings on which the query and
 * drill-down handlers branch. spdQueryClick opens a procedure or a statement into its own data set
 * and points ds at it; preview, print, design and the double click then all take the master from
 * ds. A double click hands the current row's key to a detail query and passes the result to
 * showDetail. A failing query is reported and leaves its data set closed, so handlers check for an
 * active master before using its rows.
 */
#include "framework/forms/UbaseCxRpt.h"

#include "framework/core/Udm.h"
#include "framework/db/sqltext.h"
#include "framework/db/storedproc.h"
#include "framework/forms/USysGrid.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/handover.h"
#include "framework/forms/panelvalues.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridcard.h"
#include "framework/ui/griddelegate.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::forms {

namespace {

// The left join gives a node without an S_Tree_Report row one result row with nulls, which
// FormCreate then sees as an empty query type. FormCreate reads the columns by position, so a
// change of their order here must be made there too.
constexpr char16_t kConfigSql[] =
    uR"(select t.MainSQL, r.qryType, r.qryPK, r.frmType, r.dqryPK, r.dqryTbName, r.rptShowType,
       r.isUseMainQry
from S_Tree t left join S_Tree_Report r on r.tree_id = t.NodeID
where t.NodeID = :node)";

// These texts are compared literally with the stored configuration, so they are data and not
// captions: rewording one would stop existing nodes from matching.
const QString kByProcedure = QStringLiteral("依存储过程");
const QString kByView = QStringLiteral("依表或视图");
const QString kYes = QStringLiteral("是");
const QString kTable = QStringLiteral("表格");
const QString kCard = QStringLiteral("卡片");
const QString kSubReport = QStringLiteral("子报表");
const QString kChart = QStringLiteral("图表");
const QString kDetailCaption = QStringLiteral("明细表");
const char16_t kNotConfigured[] = u"该报表查询参数未设置完整，请与系统管理员联系!";
const char16_t kException[] = u"产生异常:";

// Key field lists as the configuration writes them: "a;b" or "a,b".
QStringList keyFields(const QString& names) {
    // Blank parts are dropped, so "a; ;b," gives a and b. The order is kept because tvmDblClick
    // pairs detail keys with master keys by position.
    static const QRegularExpression separators(QStringLiteral("[;,]"));
    QStringList out;
    for (const QString& n : names.split(separators, Qt::SkipEmptyParts))
        if (!n.trimmed().isEmpty())
            out << n.trimmed();
    return out;
}

// A negative column, as a failed name lookup gives, or one past the row's end reads as empty text,
// so callers need no check of their own for a missing column.
QString cellText(const db::Row& row, int column) {
    return column < 0 || size_t(column) >= row.size() ? QString() : row[size_t(column)].toString().trimmed();
}

// A date of the condition data set: the day, and the time only when it is not midnight.
QString conditionDate(const QDateTime& value) {
    if (!value.isValid())
        return {};
    // 2024-03-05 00:00 becomes "2024-03-05", while 2024-03-05 14:30 becomes "2024-03-05 14:30:00".
    return value.time() == QTime(0, 0) ? value.toString(QStringLiteral("yyyy-MM-dd"))
                                       : value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace

// Builds the widgets and connections without touching the configuration, which FormCreate reads
// later. The connections call virtual handlers, so an override in a descendant runs without
// connecting anything again.
TfrmBaseCxRpt::TfrmBaseCxRpt(QWidget* parent)
    : TfrmBase(parent),
      sp(this),
      qryMaster(this),
      spDtl(this),
      qryDetail(this),
      qryCond(this),
      ds(nullptr, this),
      dsDetail(nullptr, this) {
    setObjectName(QStringLiteral("frmBaseCxRpt"));
    setWindowTitle(QStringLiteral("报表基类模板"));
    // The report only displays rows: read-only data sets go together with the automatic edit and
    // edit triggers switched off on the sources and grids.
    for (db::Dataset* d : {&sp, &qryMaster, &spDtl, &qryDetail, &qryCond}) d->setReadOnly(true);
    ds.setAutoEdit(false);
    dsDetail.setAutoEdit(false);

    auto* client = new QVBoxLayout(pnlClient);
    client->setContentsMargins(0, 0, 0, 0);
    gd1 = new ui::Grid(pnlClient);
    gd1->setObjectName(QStringLiteral("gd1"));
    tvm = gd1->view();
    tvm->setObjectName(QStringLiteral("tvm"));
    tvm->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvm->setAutoEdit(false);
    // Sorting, grouping and filtering start off because their toggles in pm1 start unchecked. The
    // click handlers copy the check state to the view, so both sides must begin equal.
    tvm->setSortingEnabled(false);
    tvm->horizontalHeader()->setSectionsMovable(false);
    tvm->setGroupBoxVisible(false);
    tvm->setGroupingAllowed(false);
    tvm->setFilteringAllowed(false);
    tvm->onCustomDrawIndicatorCell = &TfrmBaseCxRpt::tvmCustomDrawIndicatorCell;
    client->addWidget(gd1);
    // The detail views wait, hidden, until the show places the configured one under the master.
    tvd = new ui::GridTableView(gd1);
    tvd->setObjectName(QStringLiteral("tvd"));
    tvd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvd->setAutoEdit(false);
    tvd->hide();
    tvCard = new ui::GridCardView(gd1);
    tvCard->hide();

    pm1 = new QMenu(this);
    pm1->setObjectName(QStringLiteral("pm1"));
    N2 = addMenuItem(pm1, QStringLiteral("允许分组"), &TfrmBaseCxRpt::N2Click);
    N3 = addMenuItem(pm1, QStringLiteral("允许排序"), &TfrmBaseCxRpt::N3Click);
    N4 = addMenuItem(pm1, QStringLiteral("允许过滤"), &TfrmBaseCxRpt::N4Click);
    N5 = addMenuItem(pm1, QStringLiteral("适应到页面宽度"), &TfrmBaseCxRpt::N5Click);
    N6 = addMenuItem(pm1, QStringLiteral("相同值合并显示"), &TfrmBaseCxRpt::N6Click);
    // Qt flips a checkable action before it emits triggered, so N2Click to N6Click already read
    // the new state from isChecked().
    for (QAction* toggle : {N2, N3, N4, N5, N6}) toggle->setCheckable(true);
    pm1->addSeparator();
    ppopen = addMenuItem(pm1, QStringLiteral("全部展开"), &TfrmBaseCxRpt::ppopenClick);
    ppclose = addMenuItem(pm1, QStringLiteral("全部收缩"), &TfrmBaseCxRpt::ppcloseClick);
    pm1->addSeparator();
    ppmniN1 = addMenuItem(pm1, QStringLiteral("表格预览"), &TfrmBaseCxRpt::ppmniN1Click);
    ppmniN2 = addMenuItem(pm1, QStringLiteral("表格打印"), &TfrmBaseCxRpt::ppmniN2Click);
    pm1->addSeparator();
    ppmniN4 = addMenuItem(pm1, QStringLiteral("表格设置"), &TfrmBaseCxRpt::ppmniN4Click);
    ppmniN5 = addMenuItem(pm1, QStringLiteral("页面设置"), &TfrmBaseCxRpt::ppmniN5Click);
    pm1->addSeparator();
    ppmniN8 = addMenuItem(pm1, QStringLiteral("字段显示设置"), &TfrmBaseCxRpt::ppmniN8Click);
    tvm->setContextMenuPolicy(Qt::CustomContextMenu);
    // pm1Popup runs before the menu opens, so the expand and collapse entries match the grid at
    // that moment. The position arrives in viewport coordinates, hence the mapping through the
    // viewport.
    connect(tvm, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        runHandler([this] { pm1Popup(); });
        pm1->popup(tvm->viewport()->mapToGlobal(at));
    });

    pmDetail = new QMenu(this);
    pmDetail->setObjectName(QStringLiteral("pmDetail"));
    mni1 = addMenuItem(pmDetail, QStringLiteral("表格预览"), &TfrmBaseCxRpt::mni1Click);
    mni2 = addMenuItem(pmDetail, QStringLiteral("表格打印"), &TfrmBaseCxRpt::mni2Click);
    pmDetail->addSeparator();
    mni4 = addMenuItem(pmDetail, QStringLiteral("表格设置"), &TfrmBaseCxRpt::mni4Click);
    mni5 = addMenuItem(pmDetail, QStringLiteral("页面设置"), &TfrmBaseCxRpt::mni5Click);
    tvd->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tvd, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmDetail->popup(tvd->viewport()->mapToGlobal(at)); });

    PopupMenu1 = new QMenu(this);
    N10 = addMenuItem(PopupMenu1, QStringLiteral("报表设计"), &TfrmBaseCxRpt::N10Click);
    cbbReport->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cbbReport, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(cbbReport->mapToGlobal(at)); });

    connect(tvm, &ui::GridTableView::cellDoubleClicked, this,
            [this](int, int) { runHandler([this] { tvmDblClick(); }); });
    // Ctrl+A with a template chosen opens the designer. It is passed on as QChar(1), the control
    // character of Ctrl+A, which is the value tvmKeyPress tests for. Without a template the event
    // is not accepted here.
    connect(tvm, &ui::GridTableView::keyPressed, this, [this](QKeyEvent* event) {
        if (event->key() == Qt::Key_A && (event->modifiers() & Qt::ControlModifier) && templateChosen()) {
            event->accept();
            runHandler([this] { tvmKeyPress(QChar(1)); });
        }
    });
    spdColWidth->show();
    connect(spdPreview, &QToolButton::clicked, this, [this] { runHandler([this] { spdPreviewClick(); }); });
    connect(spdPrint, &QToolButton::clicked, this, [this] { runHandler([this] { spdPrintClick(); }); });
    connect(spdColWidth, &QToolButton::clicked, this, [this] { runHandler([this] { spdColWidthClick(); }); });
}

QAction* TfrmBaseCxRpt::addMenuItem(QMenu* menu, const QString& text, void (TfrmBaseCxRpt::*handler)()) {
    QAction* a = menu->addAction(text);
    // Calling through the member pointer still dispatches virtually, so a menu entry reaches a
    // descendant's override of the named handler.
    connect(a, &QAction::triggered, this, [this, handler] { runHandler([&] { (this->*handler)(); }); });
    return a;
}

// The mode needs both the matching type and a source. Since QryType equals at most one of the two
// texts, this and viewMode cannot both hold; when neither does, spdQueryClick leaves the screen
// unchanged.
bool TfrmBaseCxRpt::procedureMode() const {
    return QryType == kByProcedure && !MasterSource.isEmpty();
}

bool TfrmBaseCxRpt::viewMode() const {
    return QryType == kByView && !MasterSource.isEmpty();
}

// Decides what a double click on the master means: with a detail source it runs the detail query,
// otherwise it previews the chosen template.
bool TfrmBaseCxRpt::drillDown() const {
    return FrmType == kYes && !DqryTbName.isEmpty();
}

bool TfrmBaseCxRpt::templateChosen() const {
    return !cbbReport->currentText().trimmed().isEmpty();
}

void TfrmBaseCxRpt::FormCreate() {
    TfrmBase::FormCreate();
    // Hidden because the report's data sets are read-only and leave nothing to save or cancel.
    spdSave->hide();
    spdCancel->hide();
    db::ResultSet rows;
    try {
        rows = dm().conSys.select(QString::fromUtf16(kConfigSql), {{QStringLiteral("node"), NodeID}});
    } catch (const db::DbError& e) {
        // After a failed read the rows stay empty and the settings keep their defaults, so the
        // check for an empty query type below stops the setup as well.
        ui::warning(QString::fromUtf16(kException) + e.message());
    }
    if (!rows.rows.empty()) {
        const db::Row& r = rows.rows.front();
        // The pointers stand in the select order of kConfigSql: index 0 is MainSQL, index 1
        // qryType, up to index 6 for rptShowType. The eighth column is read separately as a flag.
        QString* values[] = {&MasterSource, &QryType, &QryPK, &FrmType, &DqryPK, &DqryTbName, &RptShowType};
        for (int i = 0; i < 7; ++i) *values[i] = cellText(r, i);
        IsUseMainQry = cellText(r, 7) == QLatin1String("1");
    }
    if (QryType.isEmpty()) {
        ui::warning(QString::fromUtf16(kNotConfigured));
        return;
    }
    if (handOver().CanPrint) {
        pnlPrint->show();
        LoadTemplates();
    } else {
        pnlPrint->hide();
    }
}

void TfrmBaseCxRpt::FormShow() {
    TfrmBase::FormShow();
    if (drillDown()) {
        // A chart shows as the table does; a sub-report prints the template and needs no pane.
        if (RptShowType == kTable || RptShowType == kChart)
            gd1->setDetailLevel(kDetailCaption, tvd);
        else if (RptShowType == kCard)
            gd1->setDetailLevel(kDetailCaption, tvCard);
    }
    // The window title is the key under which spdColWidthClick saves, so the two calls must use
    // the same text or the saved layout is not found.
    ReadColumnLayout(*tvm, windowTitle());
}

void TfrmBaseCxRpt::ReadColumnLayout(ui::GridTableView& view, const QString& key) {
    db::ResultSet saved;
    try {
        db::StoredProc proc(dm().dbcon, QStringLiteral("Sys_ReadColWidth"));
        proc.addParam(QStringLiteral("@userid"), db::ParamType::Text, 10, db::ParamDir::Input, dm().UserID);
        proc.addParam(QStringLiteral("@frmName"), db::ParamType::Text, 50, db::ParamDir::Input, key);
        proc.open();
        saved = proc.takeResult();
    } catch (const db::DbError&) {
        // As with every saved grid layout, one that cannot be read leaves the view as it is.
        return;
    }
    // Switched off before the saved widths are applied, as fitting the columns to the page would
    // override them. This happens even when the user has no saved rows.
    view.setAutoWidth(false);
    if (saved.rows.empty())
        return;
    // The columns are found by name, so their order in the procedure's result does not matter, and
    // one that is missing reads as empty text through cellText.
    const int name = saved.indexOf(QStringLiteral("colName"));
    const int field = saved.indexOf(QStringLiteral("colField"));
    const int width = saved.indexOf(QStringLiteral("colWidth"));
    const int visible = saved.indexOf(QStringLiteral("visible"));
    const int footer = saved.indexOf(QStringLiteral("colFooter"));
    view.clearColumns();
    bool footers = false;
    for (const db::Row& r : saved.rows) {
        const QString savedWidth = cellText(r, width);
        // An empty width falls back to 80, while a saved "120" gives 120. The returned reference
        // is used within this pass of the loop and not kept while further columns are added.
        ui::GridColumn& c = view.addColumn(cellText(r, name), cellText(r, field),
                                           savedWidth.isEmpty() ? 80 : savedWidth.toInt());
        // Anything but "0" shows the column, so a null or missing flag leaves it visible.
        c.visible = cellText(r, visible) != QLatin1String("0");
        c.summary = ui::summaryKindOf(cellText(r, footer));
        footers = footers || c.summary != ui::SummaryKind::None;
    }
    // Visibility and summaries are set after addColumn has returned, so the columns are applied
    // once the whole list is complete.
    view.applyColumns();
    // Saved footer sums are meant to be seen.
    if (footers)
        view.setFooterVisible(true);
}

QList<QWidget*> TfrmBaseCxRpt::panelControls() const {
    return generatedControls(pnlQry);
}

void TfrmBaseCxRpt::addPanelParams(db::StoredProc& proc) const {
    forms::addPanelParams(pnlQry, proc);
}

// dpk is the key of the clicked master row. The master query passes an empty variant, as no row
// has been chosen yet; for a detail, panelValues follows IsUseMainQry.
db::Params TfrmBaseCxRpt::statementParams(const QString& sql, bool panelValues, const QVariant& dpk) const {
    return panelStatementParams(pnlQry, sql, panelValues, dpk);
}

void TfrmBaseCxRpt::openProcedure(db::Dataset& target, db::StoredProc& proc) {
    // Closing first keeps rows of the previous query from staying on screen as if they answered
    // the new one when the call fails.
    target.close();
    try {
        proc.open();
        // A procedure may return no result set at all; an empty one is opened then, instead of
        // taking a result that does not exist.
        target.openResult(proc.results().empty() ? db::ResultSet{} : proc.takeResult());
    } catch (const db::DbError& e) {
        target.close();
        ui::warning(QString::fromUtf16(kException) + e.message());
    }
}

void TfrmBaseCxRpt::openStatement(db::Dataset& target, const QString& sql, const db::Params& params) {
    target.setConnection(&dm().dbcon);
    target.close();
    target.setSQL(sql);
    // The whole parameter list is replaced, so no value of an earlier statement on this data set
    // lingers.
    target.params() = params;
    try {
        target.open();
    } catch (const db::DbError& e) {
        target.close();
        ui::warning(QString::fromUtf16(kException) + e.message());
    }
}

// Replaces the base handler rather than extending it, because the rows go to sp or qryMaster and
// not to qryMain.
void TfrmBaseCxRpt::spdQueryClick() {
    if (procedureMode()) {
        db::StoredProc proc(dm().dbcon, MasterSource);
        addPanelParams(proc);
        openProcedure(sp, proc);
        // ds is pointed at the data set even when the call failed, so master() can be non-null yet
        // closed, and callers have to test active() as well. The local proc may go away here
        // because sp has taken over its rows.
        ds.setDataset(&sp);
    } else if (viewMode()) {
        openStatement(qryMaster, MasterSource, statementParams(MasterSource, true, {}));
        ds.setDataset(&qryMaster);
    } else {
        return;
    }
    tvm->setDataset(ds.dataset());
    // Columns are generated just for a view that has none, so a layout loaded by FormShow, or one
    // the user adjusted, survives repeated queries.
    if (tvm->columnCount() == 0)
        tvm->createColumnsFromFields();
    // The panel values are captured at query time, so a template prints the conditions the rows
    // were fetched with even if the user changes the panel afterwards.
    buildConditions();
}

void TfrmBaseCxRpt::buildConditions() {
    const QList<QWidget*> controls = panelControls();
    if (controls.isEmpty())
        return;
    db::ResultSet conditions;
    db::Row row;
    for (QWidget* w : controls) {
        // Each control becomes a text column named after it, which is the name a template uses for
        // the condition. Every branch below must add exactly one value, or the later values would
        // slip under the wrong columns.
        conditions.columns.push_back({w->objectName(), db::FieldType::String, {}, {}});
        // The date editor is tested ahead of the general Qt classes, so its value goes through
        // conditionDate rather than being taken as plain displayed text.
        if (auto* date = qobject_cast<ui::DateEdit*>(w))
            row.push_back(conditionDate(date->value()));
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            row.push_back(combo->currentText());
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            row.push_back(edit->text());
        else
            row.push_back(QString());
    }
    conditions.rows.push_back(std::move(row));
    qryCond.openResult(std::move(conditions));
}

void TfrmBaseCxRpt::tvmDblClick() {
    db::Dataset* m = master();
    // Covers a double click before the first query (no master), after a failed one (closed) and
    // after one without rows.
    if (tvm->columnCount() == 0 || !m || !m->active() || m->isEmpty())
        return;
    if (!drillDown()) {
        if (templateChosen())
            previewTemplate();
        return;
    }
    // The name in DqryPK is looked up in the master's current row, not in the detail. If the
    // master has no such field, the key stays a null variant and the detail query still runs.
    const db::Field keyField = m->findField(DqryPK);
    const QVariant key = keyField.isValid() ? QVariant(keyField.asString().trimmed()) : QVariant();
    // The word boundary separates a statement from a name: "Select * from t" is a statement, while
    // "selectOrders" counts as a procedure. Text that does not begin with the word select is
    // called as a procedure.
    static const QRegularExpression statement(QStringLiteral("^\\s*select\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    if (statement.match(DqryTbName).hasMatch()) {
        openStatement(qryDetail, DqryTbName, statementParams(DqryTbName, IsUseMainQry, key));
        dsDetail.setDataset(&qryDetail);
    } else {
        db::StoredProc proc(dm().dbcon, DqryTbName);
        if (IsUseMainQry)
            addPanelParams(proc);
        proc.addParam(QStringLiteral("@dpk"), db::ParamType::Text, 20, db::ParamDir::Input, key);
        spDtl.close();
        try {
            proc.open();
            db::ResultSet rows = proc.results().empty() ? db::ResultSet{} : proc.takeResult();
            // A procedure detail keeps the rows of the master row: detail key = master key.
            const QStringList detailKeys = keyFields(DqryPK), masterKeys = keyFields(QryPK);
            // Each entry holds a column of the detail result and the value it must have. With
            // DqryPK "id;line" and QryPK "bill;seq", id is compared with bill and line with seq.
            // Surplus names are ignored, and a pair missing on either side is left out; with no
            // pair left, all rows are kept.
            std::vector<std::pair<int, QString>> match;
            for (qsizetype i = 0; i < qMin(detailKeys.size(), masterKeys.size()); ++i) {
                const db::Field mf = m->findField(masterKeys[i]);
                const int column = rows.indexOf(detailKeys[i]);
                if (mf.isValid() && column >= 0)
                    match.emplace_back(column, mf.asString().trimmed());
            }
            // A row stays when every pair agrees. Both sides are compared as trimmed text, so a
            // padded "A01  " in the detail matches "A01" in the master.
            std::erase_if(rows.rows, [&](const db::Row& r) {
                for (const auto& [column, value] : match)
                    if (r[size_t(column)].toString().trimmed() != value)
                        return true;
                return false;
            });
            spDtl.openResult(std::move(rows));
        } catch (const db::DbError& e) {
            spDtl.close();
            ui::warning(QString::fromUtf16(kException) + e.message());
        }
        dsDetail.setDataset(&spDtl);
    }
    // Both branches have set dsDetail by now, even after a failure, so the pointer is not null;
    // the data set behind it may be closed.
    showDetail(*dsDetail.dataset());
}

void TfrmBaseCxRpt::showDetail(db::Dataset& detail) {
    if (RptShowType == kTable || RptShowType == kChart) {
        tvd->setDataset(&detail);
        // Columns follow the detail's fields: one per field when the view has none, or when the
        // fields they show are no longer there.
        bool stale = tvd->columnCount() == 0;
        // If the view shows qty and price and the new detail has just qty, the lookup of price is
        // negative and all columns are rebuilt. If the shown fields are all still there, the
        // columns and their widths stay.
        for (int i = 0; i < tvd->columnCount() && !stale; ++i)
            stale = detail.fieldIndex(tvd->column(i).fieldName) < 0;
        // A closed detail after a failed query has no fields to build from, so the old columns
        // remain until a detail opens.
        if (stale && detail.active())
            tvd->createColumnsFromFields();
    } else if (RptShowType == kCard) {
        tvCard->setDataset(&detail);
    } else if (RptShowType == kSubReport) {
        // The preview has to come after the detail was opened and bound, because reportSource
        // hands the template whatever dsDetail holds at that moment.
        if (templateChosen())
            previewTemplate();
    }
}

GridReportSource TfrmBaseCxRpt::reportSource() {
    GridReportSource source;
    source.owner = this;
    // Templates refer to the data sets by these names. The fallbacks put a data set behind each
    // name before the first query too, when the designer can already be opened from the template
    // list.
    source.datasets = {{QStringLiteral("RmdsMain"), master() ? master() : &qryMaster},
                       {QStringLiteral("RmdsDetail"), dsDetail.dataset() ? dsDetail.dataset() : &qryDetail},
                       {QStringLiteral("RmdsCond"), &qryCond},
                       {QStringLiteral("rdLoginDs"), &qryLoginDS}};
    source.columns = {{QStringLiteral("RmdsMain"), tvm}, {QStringLiteral("RmdsDetail"), tvd}};
    source.grid = tvm;
    return source;
}

void TfrmBaseCxRpt::previewTemplate() {
    // The reporting functions are replaceable hooks; where one is not set, the command does
    // nothing.
    if (gridReporting().preview)
        gridReporting().preview(reportSource(), templatePath());
}

// Preview and print serve both kinds of master: whichever the last query opened.
void TfrmBaseCxRpt::spdPreviewClick() {
    if (!master() || !master()->active() || master()->isEmpty())
        return;
    previewTemplate();
}

void TfrmBaseCxRpt::spdPrintClick() {
    if (!master() || !master()->active() || master()->isEmpty() || !gridReporting().print)
        return;
    gridReporting().print(reportSource(), templatePath());
}

void TfrmBaseCxRpt::tvmKeyPress(QChar key) {
    if (key == QChar(1) && templateChosen() && gridReporting().design)
        gridReporting().design(reportSource(), templatePath());
}

void TfrmBaseCxRpt::N10Click() {
    // Unlike Ctrl+A on the grid, this entry also works without a chosen template and passes an
    // empty path then.
    if (gridReporting().design)
        gridReporting().design(reportSource(), templateChosen() ? templatePath() : QString());
}

void TfrmBaseCxRpt::spdColWidthClick() {
    dm().SaveColWidthsByCaption(*tvm, windowTitle());
}

void TfrmBaseCxRpt::tvmCustomDrawIndicatorCell(ui::GridTableView& view, ui::GridIndicatorPaint& cell) {
    // A negative row is not a data row; done stays untouched, so the view can paint that cell
    // itself.
    if (cell.row < 0)
        return;
    cell.painter->fillRect(cell.rect, ui::gridColor(view.gridStyle(), &ui::GridStyleSheet::styIndicator,
                                                    false, view.palette().color(QPalette::Button)));
    cell.painter->setPen(Qt::black);
    cell.painter->drawText(cell.rect, Qt::AlignCenter | Qt::TextSingleLine, QString::number(cell.row + 1));
    // Tells the view the cell has been painted, so its own drawing does not cover the number.
    cell.done = true;
}

void TfrmBaseCxRpt::N2Click() {
    // The three settings switch together, so unticking the entry also takes back column moving,
    // which the constructor leaves off.
    tvm->setGroupBoxVisible(N2->isChecked());
    tvm->setGroupingAllowed(N2->isChecked());
    tvm->setColumnMovingAllowed(N2->isChecked());
}

void TfrmBaseCxRpt::N3Click() {
    tvm->setSortingEnabled(N3->isChecked());
}

void TfrmBaseCxRpt::N4Click() {
    tvm->setFilteringAllowed(N4->isChecked());
}

void TfrmBaseCxRpt::N5Click() {
    tvm->setAutoWidth(N5->isChecked());
}

void TfrmBaseCxRpt::N6Click() {
    tvm->setCellMerging(N6->isChecked());
}

void TfrmBaseCxRpt::pm1Popup() {
    // Read at each opening of the menu, since the user can group or ungroup the grid in between.
    ppopen->setEnabled(tvm->isGrouped());
    ppclose->setEnabled(tvm->isGrouped());
}

void TfrmBaseCxRpt::ppopenClick() {
    tvm->fullExpand();
}

void TfrmBaseCxRpt::ppcloseClick() {
    tvm->fullCollapse();
}

void TfrmBaseCxRpt::ppmniN1Click() {
    // Works on the grid itself rather than on a template, so no template has to be chosen; the
    // window title is passed along with it.
    if (gridReporting().gridPreview)
        gridReporting().gridPreview(reportSource(), windowTitle());
}

void TfrmBaseCxRpt::ppmniN2Click() {
    if (gridReporting().gridPrint)
        gridReporting().gridPrint(reportSource(), windowTitle());
}

void TfrmBaseCxRpt::ppmniN4Click() {
    if (gridReporting().gridSetup)
        gridReporting().gridSetup(reportSource());
}

void TfrmBaseCxRpt::ppmniN5Click() {
    if (gridReporting().pageSetup)
        gridReporting().pageSetup(reportSource());
}

void TfrmBaseCxRpt::ppmniN8Click() {
    // Nothing is read back after the dialog closes; this screen loads its saved layout in
    // FormShow.
    TFrmSysGrid dialog(dm(), this);
    dialog.ScreenKey = windowTitle().trimmed();
    dialog.pgcMain->setCurrentWidget(dialog.tsColumns);
    ui::runModal(dialog);
}

void registerCxRptForms() {
    // The registered name is what a menu node gives to open this screen. Creation goes through
    // create<T>() because a virtual FormCreate called from the base constructor would not reach
    // this class.
    FormRegistry::instance().add(
        {QStringLiteral("TfrmBaseCxRpt"), QStringLiteral("报表基类模板"), FormStyle::Child,
         [](QWidget* parent) -> QWidget* { return TfrmBase::create<TfrmBaseCxRpt>(parent); }});
}

}  // namespace torva::forms
