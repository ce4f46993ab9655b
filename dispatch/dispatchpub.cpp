/*
 * Helpers the dispatch screens call while they are built and while they run. Builders hand their
 * widgets back through reference parameters, and the dataset helpers act on the current row of the
 * dataset passed in. Nothing is kept here between calls: a pick travels through the lookup fields
 * of the shared data module, whose connection also serves the sheet lines and the procedure calls.
 * bindSheetLines gives the lines their SQL and master, so it has to run before openSheetLines
 * opens them.
 */
#include "dispatch/dispatchpub.h"

#include "framework/core/Udm.h"
#include "framework/core/texts.h"
#include "framework/report/engine.h"
#include "framework/report/preview.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/dbnavigator.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

namespace torva::dispatch {

namespace {

constexpr char16_t kSurchargeLookupSql[] =
    uR"(select addid, addname, addmoney from SD_ordc where ordid = :ordid)";
constexpr char16_t kDriversSql[] =
    uR"(select empid, empname from HR_employee where onoff = '1' and driver = '1' order by empid)";
constexpr char16_t kPumpLookupSql[] = uR"(select carid, empid from pub_car where carlist = '2')";

// The pick's rows into the line being edited in lines; an inserted line it left empty is dropped.
void pickInto(db::Dataset& lines, const char16_t* sql, const db::Params& params, const QString& targets,
              const QString& sources, const QString& captions) {
    // The lookup fields belong to the shared data module, so all five are set on each pick; one
    // left out would keep the value of the pick before. Targets and sources pair up by position.
    core::Tdm& d = dmod();
    d.LookupSQL = text(sql);
    d.LookupParams = params;
    d.LookupTargetFields = targets;
    d.LookupSourceFields = sources;
    d.LookupCaptions = captions;
    d.ShowMultiLookup(lines);
    // Only an untouched insert is cancelled. An existing line, or a new one that has been
    // modified, stays in its edit state for the user to post or cancel.
    if (lines.state() == db::Dataset::State::Insert && !lines.modified())
        lines.cancel();
}

}  // namespace

// Builds columns and cells in step, so the pairs (a, 1) and (b, 2) give columns a, b over the
// single row 1, 2. The row is added even when there are no pairs.
db::ResultSet headRow(const std::vector<std::pair<QString, QString>>& columns) {
    db::ResultSet rs;
    db::Row row;
    for (const auto& [name, value] : columns) {
        rs.columns.push_back({name, db::FieldType::String, {}, {}});
        row.push_back(value);
    }
    rs.rows.push_back(row);
    return rs;
}

void makeShipDates(QWidget* parent, ui::DateEdit*& from, ui::DateEdit*& to) {
    from = new ui::DateEdit(parent);
    from->setObjectName(QStringLiteral("edtBDate"));
    to = new ui::DateEdit(parent);
    to->setObjectName(QStringLiteral("edtEDate"));
    for (ui::DateEdit* e : {from, to}) e->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
}

// Each insert moves the index on by one: from 2 the four widgets take 2 to 5 and 6 is returned,
// ready for the next insert.
int insertShipDates(QBoxLayout* panel, int at, ui::DateEdit* from, ui::DateEdit* to) {
    QWidget* parent = panel->parentWidget();
    panel->insertWidget(at++, new QLabel(QStringLiteral("出货日期"), parent));
    panel->insertWidget(at++, from);
    panel->insertWidget(at++, new QLabel(QStringLiteral("至"), parent));
    panel->insertWidget(at++, to);
    return at;
}

void runTicket(TicketAction action, const forms::GridReportSource& source, const QString& path,
               const std::function<void()>& fillHead) {
    const forms::GridReporting& reporting = forms::gridReporting();
    const auto& run = action == TicketAction::Preview ? reporting.preview
                      : action == TicketAction::Print ? reporting.print
                                                      : reporting.design;
    // The handler is checked before fillHead runs, so the header row is not filled for an action
    // the reporting cannot do. fillHead must come before run, which reads that row.
    if (!run)
        return;
    fillHead();
    run(source, path);
}

// Control is tested as a bit, so further modifiers do not matter: Ctrl+Shift+A counts as well.
bool isTicketDesignKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_A && (event->modifiers() & Qt::ControlModifier);
}

report::TfrmReportPreview* previewInPane(report::Report& report, QWidget* pane) {
    report::RenderedReport rendered;
    // Rendering comes before any change to the pane, so a failure leaves an earlier preview as it
    // was.
    try {
        rendered = report.render();
    } catch (const report::ReportError& e) {
        ui::warning(e.message());
        return nullptr;
    }
    // Only direct children are searched, so a preview nested deeper in the pane is not taken for
    // this one.
    auto* preview = pane->findChild<report::TfrmReportPreview*>(QString(), Qt::FindDirectChildrenOnly);
    if (!preview) {
        preview = new report::TfrmReportPreview(std::move(rendered), pane);
        // Plain widget flags keep the preview embedded in the pane instead of opening as a window
        // of its own.
        preview->setWindowFlags(Qt::Widget);
        if (!pane->layout()) {
            auto* layout = new QVBoxLayout(pane);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        pane->layout()->addWidget(preview);
    } else {
        preview->setReport(std::move(rendered));
    }
    // Set on each call so that page setup renders the report shown now, not the one before. The
    // report is captured by reference and must outlive the preview or its next call.
    preview->setRerender([&report](const report::PageSettings& page) { return report.render(page); });
    preview->show();
    return preview;
}

QHBoxLayout* addSheetStateRow(QWidget* states, QLabel*& status, QLabel*& closed) {
    // The row installs itself as the layout of states, which must not have a layout yet.
    auto* row = new QHBoxLayout(states);
    row->setContentsMargins(0, 0, 0, 0);
    status = new QLabel(states);
    status->setObjectName(QStringLiteral("lblStatus"));
    closed = new QLabel(states);
    closed->setObjectName(QStringLiteral("lblClosed"));
    for (QLabel* label : {status, closed}) {
        label->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
        row->addWidget(label);
    }
    return row;
}

// Each label has just two texts, so a value other than Y in chk1, or other than 1 in closed, an
// empty one included, shows as 执行中 or 未结案.
void showSheetState(db::Dataset& sheets, QLabel* status, QLabel* closed) {
    status->setText(text(sheets, "chk1") == QLatin1String("Y") ? QStringLiteral("已确认")
                                                               : QStringLiteral("执行中"));
    closed->setText(text(sheets, "closed") == QLatin1String("1") ? QStringLiteral("已结案")
                                                                 : QStringLiteral("未结案"));
}

void bindSheetLines(db::Dataset& lines, db::Dataset& sheets, const QString& sql) {
    lines.setConnection(&dmod().dbcon);
    lines.setSQL(sql);
    lines.setMaster(&sheets, {{QStringLiteral("shipid"), QStringLiteral("shipid")}});
    // The handler holds sheets by reference, so sheets must live as long as lines can still add
    // records. Without a current sheet the new line gets no shipid here.
    lines.onNewRecord.add([&sheets](db::Dataset& d) {
        if (sheets.active() && !sheets.isEmpty())
            d.setValue(QStringLiteral("shipid"), sheets.value(QStringLiteral("shipid")));
    });
}

ui::GridTableView* addSheetLinesBox(QWidget* parent, QGroupBox*& box, const QString& title,
                                    db::Dataset& lines, db::Dataset& sheets, const QString& sql,
                                    ui::DbNavigator** navigator) {
    box = new QGroupBox(title, parent);
    auto* inner = new QVBoxLayout(box);
    // One pointer decides two things: with a navigator the lines can be added to and edited as
    // typed, and with null the grid gets neither.
    if (navigator) {
        *navigator = new ui::DbNavigator(box);
        (*navigator)->setDataset(&lines);
        inner->addWidget(*navigator);
    }
    auto* grid = new ui::Grid(box);
    ui::GridTableView* view = grid->view();
    view->setDataset(&lines);
    view->setAutoEdit(navigator != nullptr);
    inner->addWidget(grid, 1);
    bindSheetLines(lines, sheets, sql);
    return view;
}

void openSheetLines(db::Dataset& charges, db::Dataset& pumps, db::Dataset& drivers,
                    ui::GridTableView* pumpGrid) {
    // Lines already open are left alone, while the driver list below is read again on each call.
    for (db::Dataset* lines : {&charges, &pumps})
        if (!lines->active())
            lines->open();
    dmod().OpenBizQuery(text(kDriversSql), drivers);
    // The driver column is found by position, so it must be the second column of pumpGrid and
    // exist before this call. applyColumns follows so that the grid takes up the new items.
    pumpGrid->column(1).lookupItems = ui::lookupItems(drivers);
    pumpGrid->applyColumns();
}

// The price has another name on each side: addmoney of the contract goes into addprice of the
// line.
void pickSurcharge(db::Dataset& charges, const QString& ordid) {
    pickInto(charges, kSurchargeLookupSql, {{QStringLiteral("ordid"), ordid}},
             QStringLiteral("addid;addname;addprice"), QStringLiteral("addid;addname;addmoney"),
             QStringLiteral("加价编号;加价名称;加价金额"));
}

void pickPump(db::Dataset& pumps) {
    pickInto(pumps, kPumpLookupSql, {}, QStringLiteral("carid;empid"), QStringLiteral("carid;empid"),
             QStringLiteral("车号;司机工号"));
}

bool shipidFits(const QString& shipid, int size) {
    // Outer blanks do not count: with size 12, a number of 12 characters between blanks passes and
    // one of 13 is refused.
    if (shipid.trimmed().size() <= size)
        return true;
    ui::warning(QStringLiteral("出货单号超过%1位，不能执行此操作！").arg(size));
    return false;
}

void reloadList(db::Dataset& list, const QString& sql, const db::Params& params, const QString& shipid) {
    // A pending edit is dropped before the list is read again, so callers save first whatever must
    // be kept.
    if (list.editing())
        list.cancel();
    core::dm->OpenBizQuery(sql, list, params);
    if (list.active() && !shipid.isEmpty())
        list.locate({QStringLiteral("shipid")}, {shipid});
}

// Only prepares the call; the caller runs it. ordid is read from the current row while shipid is
// passed in, so sheets must stand on the row of that shipid.
db::StoredProc confirmationCall(const QString& procedure, db::Dataset& sheets, const QString& shipid,
                                bool ticking) {
    db::StoredProc proc(dmod().dbcon, procedure);
    proc.addParam(QStringLiteral("@shipid"), db::ParamType::Text, 16, db::ParamDir::Input, shipid);
    proc.addParam(QStringLiteral("@ordid"), db::ParamType::Text, 12, db::ParamDir::Input,
                  text(sheets, "ordid"));
    proc.addParam(QStringLiteral("@chkflag"), db::ParamType::Text, 1, db::ParamDir::Input,
                  ticking ? QStringLiteral("Y") : QStringLiteral("N"));
    return proc;
}

void stampAccountDate(db::Dataset& sheets) {
    if (!sheets.active() || sheets.isEmpty() || text(sheets, "chk1") != QLatin1String("Y"))
        return;
    // A row already being edited is not put into edit again. The date joins its pending changes
    // and is not posted here, and it replaces an account date entered earlier.
    if (!sheets.editing())
        sheets.edit();
    sheets.setValue(QStringLiteral("ordh39date"), sheets.value(QStringLiteral("shipdate")));
}

}  // namespace torva::dispatch
