/*
 * Shows the result of a configured stored procedure or statement in a pivot grid, read-only, with
 * a context menu for its areas and totals. FormCreate reads the configuration of NodeID from the
 * system connection, and spdQueryClick uses it to choose between sp and qryMaster, passes in the
 * panel's values and hands the filled dataset to the pivot through ds. The check marks of the menu
 * are the only record of the arrangement: each click flips one mark, and ApplyAreas or ApplyTotals
 * then copies the marks to the grid.
 */
#include "framework/forms/UbasePivot.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/panelvalues.h"
#include "framework/forms/runhandler.h"
#include "framework/pivot/pivotgrid.h"
#include "framework/ui/messages.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::forms {

namespace {

// The left join keeps a node that has no S_Tree_Report row; its type and key columns are then null
// and read as empty text. FormCreate reads the columns by position, so their order here must stay.
constexpr char16_t kConfigSql[] =
    uR"(select r.qryType, r.qryPK, t.MainSQL, t.OrderSQL
from S_Tree t left join S_Tree_Report r on r.tree_id = t.NodeID
where t.NodeID = :node)";

// Compared with the trimmed qryType as whole strings, so the stored configuration must hold
// exactly these texts.
const QString kByProcedure = QStringLiteral("依存储过程");
const QString kByView = QStringLiteral("依表或视图");
const char16_t kException[] = u"产生异常:";

// An index outside the row gives an empty string instead of an invalid access, and the negative
// test comes first because size_t(-1) would be a huge number.
QString cellText(const db::Row& row, int column) {
    return column < 0 || size_t(column) >= row.size() ? QString() : row[size_t(column)].toString().trimmed();
}

}  // namespace

// ds starts without a dataset, as the kind of source is known only after FormCreate; the first
// query that finds a usable configuration attaches one.
TfrmBasePivot::TfrmBasePivot(QWidget* parent)
    : TfrmBase(parent), sp(this), qryMaster(this), ds(nullptr, this) {
    setObjectName(QStringLiteral("frmBasePivot"));
    setWindowTitle(QStringLiteral("交叉表基类"));
    sp.setReadOnly(true);
    qryMaster.setReadOnly(true);
    ds.setAutoEdit(false);
    // A report changes nothing: these buttons are never shown.
    for (QToolButton* b : {spdAdd, spdAddSub, spdEdit, spdDelete, spdRefresh, spdSave, spdCancel}) {
        b->setProperty("Tag", 9);
        b->hide();
    }

    auto* client = new QVBoxLayout(pnlClient);
    client->setContentsMargins(0, 0, 0, 0);
    pvReport = new pivot::PivotGrid(pnlClient);
    pvReport->setObjectName(QStringLiteral("pvReport"));
    pvReport->setToolTip(QStringLiteral("交叉透视表模板"));
    client->addWidget(pvReport);

    // The menu comes before the first ApplyAreas and ApplyTotals because both read its items. The
    // flag given to each item is the starting arrangement: all areas shown, the column subtotals
    // and both single-value options off.
    pmArea = new QMenu(this);
    pmArea->setObjectName(QStringLiteral("pmArea"));
    miShowColumnFields = addMenuItem(QStringLiteral("miShowColumnFields"), QStringLiteral("显示列字段"), true,
                                     &TfrmBasePivot::miShowColumnFieldsClick);
    miShowDataFields = addMenuItem(QStringLiteral("miShowDataFields"), QStringLiteral("显示数据字段"), true,
                                   &TfrmBasePivot::miShowDataFieldsClick);
    miShowFilterFields = addMenuItem(QStringLiteral("miShowFilterFields"), QStringLiteral("显示过滤字段"),
                                     true, &TfrmBasePivot::miShowFilterFieldsClick);
    miShowFilterSeparator =
        addMenuItem(QStringLiteral("miShowFilterSeparator"), QStringLiteral("显示过滤分隔区"), true,
                    &TfrmBasePivot::miShowFilterSeparatorClick);
    miShowRowFields = addMenuItem(QStringLiteral("miShowRowFields"), QStringLiteral("显示行字段"), true,
                                  &TfrmBasePivot::miShowRowFieldsClick);
    pmArea->addSeparator();
    miShowColumnTotals = addMenuItem(QStringLiteral("miShowColumnTotals"), QStringLiteral("显示小计列汇总"),
                                     false, &TfrmBasePivot::miShowColumnTotalsClick);
    miShowRowTotals = addMenuItem(QStringLiteral("miShowRowTotals"), QStringLiteral("显示小计行汇总"), true,
                                  &TfrmBasePivot::miShowRowTotalsClick);
    miShowColumnGrandTotals =
        addMenuItem(QStringLiteral("miShowColumnGrandTotals"), QStringLiteral("显示总计列汇总"), true,
                    &TfrmBasePivot::miShowColumnGrandTotalsClick);
    miShowRowGrandTotals =
        addMenuItem(QStringLiteral("miShowRowGrandTotals"), QStringLiteral("显示总计行汇总"), true,
                    &TfrmBasePivot::miShowRowGrandTotalsClick);
    miShowTotalsForSingleValues =
        addMenuItem(QStringLiteral("miShowTotalsForSingleValues"), QStringLiteral("显示单行值汇总"), false,
                    &TfrmBasePivot::miShowTotalsForSingleValuesClick);
    miShowGrandTotalsForSingleValues =
        addMenuItem(QStringLiteral("miShowGrandTotalsForSingleValues"), QStringLiteral("显示小计单行值汇总"),
                    false, &TfrmBasePivot::miShowGrandTotalsForSingleValuesClick);
    // Qt emits customContextMenuRequested only under this policy. The point it gives is relative
    // to the widget, hence mapToGlobal before the popup.
    pvReport->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pvReport, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmArea->popup(pvReport->mapToGlobal(at)); });
    // The marks hold from creation on, not only after their first click.
    ApplyAreas();
    ApplyTotals();

    connect(spdExcel, &QToolButton::clicked, this, [this] { runHandler([this] { spdExcelClick(); }); });
}

// Binds one checkable item to a member function, which runs through runHandler like the other
// clicks of the form.
QAction* TfrmBasePivot::addMenuItem(const QString& name, const QString& text, bool checked,
                                    void (TfrmBasePivot::*handler)()) {
    QAction* a = pmArea->addAction(text);
    a->setObjectName(name);
    a->setCheckable(true);
    a->setChecked(checked);
    // The menu has already toggled the mark when it reports the click; the handler toggles it.
    connect(a, &QAction::triggered, this, [this, a, handler](bool checked) {
        // An item that is on arrives here already off; this puts it back on, and the handler's
        // toggle then turns it off for good. Without it the two flips would cancel out. setChecked
        // does not emit triggered, so the slot is not entered again.
        a->setChecked(!checked);
        runHandler([&] { (this->*handler)(); });
    });
    return a;
}

// Handlers flip the mark themselves, so calling one from code has the same effect as a click on
// the menu.
void TfrmBasePivot::toggle(QAction* item) {
    item->setChecked(!item->isChecked());
}

// NodeID has to be set before this runs. A database error is shown and leaves rows empty, so the
// form still opens, but with its configuration unset.
void TfrmBasePivot::FormCreate() {
    TfrmBase::FormCreate();
    db::ResultSet rows;
    try {
        rows = dm().conSys.select(QString::fromUtf16(kConfigSql), {{QStringLiteral("node"), NodeID}});
    } catch (const db::DbError& e) {
        ui::warning(QString::fromUtf16(kException) + e.message());
    }
    // Only the first row counts, even if the join yields several for the node. With none, QryType
    // and MasterSource keep their values.
    if (!rows.rows.empty()) {
        const db::Row& r = rows.rows.front();
        QryType = cellText(r, 0);
        QryPK = cellText(r, 1);
        MasterSource = cellText(r, 2);
        MasterOrder = cellText(r, 3);
    }
}

// The master's errors are shown as "产生异常:" and the message; the pivot then stays empty and
// keeps its arrangement for the next query.
void TfrmBasePivot::spdQueryClick() {
    if (QryType == kByProcedure && !MasterSource.isEmpty()) {
        // In this mode MasterSource is the name of the procedure; in the view mode below it is the
        // text of a statement.
        db::StoredProc proc(dm().dbcon, MasterSource);
        addPanelParams(pnlQry, proc);
        // The old result is dropped before the call, so a failure cannot leave earlier figures on
        // screen under new conditions.
        sp.close();
        try {
            proc.open();
            // A procedure that returns no result set is treated as an empty one, not as an error.
            sp.openResult(proc.results().empty() ? db::ResultSet{} : proc.takeResult());
        } catch (const db::DbError& e) {
            sp.close();
            ui::warning(QString::fromUtf16(kException) + e.message());
        }
        // Also reached after a failure, so the pivot is tied to the closed dataset and shows
        // nothing rather than the data of the other mode.
        ds.setDataset(&sp);
    } else if (QryType == kByView && !MasterSource.isEmpty()) {
        qryMaster.setConnection(&dm().dbcon);
        qryMaster.close();
        qryMaster.setSQL(MasterSource);
        // Built from the same MasterSource that was just set, so the values taken from the panel
        // belong to this statement; they must be in place before open.
        qryMaster.params() = panelStatementParams(pnlQry, MasterSource, true, {});
        try {
            qryMaster.open();
        } catch (const db::DbError& e) {
            qryMaster.close();
            ui::warning(QString::fromUtf16(kException) + e.message());
        }
        ds.setDataset(&qryMaster);
    } else {
        // An unknown type or an empty source leaves the pivot and its present data alone, without
        // a message.
        return;
    }
    // A repeated query in the same mode refills the dataset the pivot already holds, so it is not
    // attached again and the arrangement survives.
    if (pvReport->dataset() != ds.dataset())
        pvReport->setDataset(ds.dataset());
}

// Exports what the pivot holds to a file the user picks; cancelling or choosing no file writes
// nothing.
void TfrmBasePivot::spdExcelClick() {
    QFileDialog dialog(this, QString(), QString(), QStringLiteral("Excel (*.xlsx)"));
    dialog.setObjectName(QStringLiteral("dlgExport"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    if (ui::runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString path = dialog.selectedFiles().front();
    // The default suffix helps only names without one. Here "sales.xls" becomes "sales.xls.xlsx",
    // while "sales.XLSX" is kept because case is ignored.
    if (!path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    pvReport->exportToXlsx(path);
}

// Copies all the area marks each time, not just the changed one, so it can be called at any moment
// and gives the same result when repeated.
void TfrmBasePivot::ApplyAreas() {
    pvReport->setAreaVisible(pivot::Area::Column, miShowColumnFields->isChecked());
    pvReport->setAreaVisible(pivot::Area::Data, miShowDataFields->isChecked());
    pvReport->setAreaVisible(pivot::Area::Filter, miShowFilterFields->isChecked());
    pvReport->setFilterSeparatorVisible(miShowFilterSeparator->isChecked());
    pvReport->setAreaVisible(pivot::Area::Row, miShowRowFields->isChecked());
}

// The six options travel in one PivotTotals, so each must be filled from its mark; one left out
// would fall back to the default of the struct.
void TfrmBasePivot::ApplyTotals() {
    pivot::PivotTotals t;
    t.columnTotals = miShowColumnTotals->isChecked();
    t.rowTotals = miShowRowTotals->isChecked();
    t.columnGrandTotals = miShowColumnGrandTotals->isChecked();
    t.rowGrandTotals = miShowRowGrandTotals->isChecked();
    t.totalsForSingleValues = miShowTotalsForSingleValues->isChecked();
    t.grandTotalsForSingleValues = miShowGrandTotalsForSingleValues->isChecked();
    pvReport->setTotals(t);
}

// This and the other area handlers flip their mark first and apply second, because ApplyAreas
// reads the marks.
void TfrmBasePivot::miShowColumnFieldsClick() {
    toggle(miShowColumnFields);
    ApplyAreas();
}

void TfrmBasePivot::miShowDataFieldsClick() {
    toggle(miShowDataFields);
    ApplyAreas();
}

void TfrmBasePivot::miShowFilterFieldsClick() {
    toggle(miShowFilterFields);
    ApplyAreas();
}

void TfrmBasePivot::miShowFilterSeparatorClick() {
    toggle(miShowFilterSeparator);
    ApplyAreas();
}

void TfrmBasePivot::miShowRowFieldsClick() {
    toggle(miShowRowFields);
    ApplyAreas();
}

// The totals handlers follow the same order but end in ApplyTotals; a new item must call the one
// that reads its mark.
void TfrmBasePivot::miShowColumnTotalsClick() {
    toggle(miShowColumnTotals);
    ApplyTotals();
}

void TfrmBasePivot::miShowRowTotalsClick() {
    toggle(miShowRowTotals);
    ApplyTotals();
}

void TfrmBasePivot::miShowColumnGrandTotalsClick() {
    toggle(miShowColumnGrandTotals);
    ApplyTotals();
}

void TfrmBasePivot::miShowRowGrandTotalsClick() {
    toggle(miShowRowGrandTotals);
    ApplyTotals();
}

void TfrmBasePivot::miShowTotalsForSingleValuesClick() {
    toggle(miShowTotalsForSingleValues);
    ApplyTotals();
}

void TfrmBasePivot::miShowGrandTotalsForSingleValuesClick() {
    toggle(miShowGrandTotalsForSingleValues);
    ApplyTotals();
}

// Has to be called before the form is asked for by name. Only a factory is stored, so no form
// exists until the registry runs the lambda with a parent.
void registerPivotForms() {
    FormRegistry::instance().add(
        {QStringLiteral("TfrmBasePivot"), QStringLiteral("交叉表基类"), FormStyle::Child,
         [](QWidget* parent) -> QWidget* { return TfrmBase::create<TfrmBasePivot>(parent); }});
}

}  // namespace torva::forms
