/*
 * Runs a header-and-lines screen from the flags and texts of its BillSpec, so one set of handlers
 * serves different documents. The list query fills qryMain, and qryDetail follows its current row
 * through the key field both share. A screen adds the filter row, the header and the lines page in
 * that order, because each is appended to panel and the lines page only hooks up a photo that
 * already exists. Guarded handlers call CheckEditFlag before they change anything; it refuses by
 * throwing, so the code after it runs only for an allowed step.
 */
#include "framework/forms/UbaseGridBill.h"

#include "framework/core/Udm.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/lib/matphoto.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::forms {

namespace {

const char16_t kNoKind[] = u"数据类型初始化错误！查询失败!";

// A null pointer gives an empty string, so the optional texts of a BillSpec can be passed without
// a test.
QString fromUtf16(const char16_t* s) {
    return s ? QString::fromUtf16(s) : QString();
}

}  // namespace

TfrmBaseGridBill::TfrmBaseGridBill(QWidget* parent, const BillSpec& spec)
    : TfrmBaseGrid(parent), qryDetail(this), qryAuditResult(this), spec_(spec) {
    // The audit buttons follow the audit right; a document without an audit leaves them hidden.
    if (spec_.auditButtons) {
        spdAudit->setProperty("Tag", 0);
        spdAntiAudit->setProperty("Tag", 0);
    }
    // The add functions append to this layout, so the order in which a screen calls them is the
    // order of its rows from top to bottom.
    panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    connectLists({&qryDetail, &qryAuditResult});
}

// A derived screen calls this for its own lookup datasets before it opens them; the two datasets
// of this class are connected by the constructor.
void TfrmBaseGridBill::connectLists(std::initializer_list<db::Dataset*> lists) {
    for (db::Dataset* d : lists) d->setConnection(&dmod().dbcon);
}

QHBoxLayout* TfrmBaseGridBill::addFilter(const QString& dateCaption, const QString& textCaption,
                                         const QString& textName) {
    pnlFilter = new QWidget(pnlMain);
    auto* row = new QHBoxLayout(pnlFilter);
    row->setContentsMargins(0, 0, 0, 0);
    filter = addDateRange(row, pnlFilter, dateCaption, textCaption, textName);
    row->addStretch();
    panel->addWidget(pnlFilter);
    return row;
}

void TfrmBaseGridBill::addAuditResult(ui::EditorGrid& block, int row, int column) {
    auto* result =
        block.add<ui::DbLookupCombo>(row, column, QStringLiteral("审核结果"), QStringLiteral("shjg"));
    result->keepReadOnly = true;
    result->followList(qryAuditResult);
}

// Returns the block that places editors bound to dsMain, pairsPerRow captions and editors to a
// row. With withPhoto false matPhoto stays null, and addLinesTab and matPhotoDblClick then skip
// the photo.
ui::EditorGrid TfrmBaseGridBill::addHeader(bool withPhoto, int pairsPerRow) {
    auto* editors = new QWidget(pnlMain);
    auto* grid = new QGridLayout(editors);
    grid->setContentsMargins(6, 6, 6, 6);
    auto* top = new QHBoxLayout();
    top->addWidget(editors, 1);
    if (withPhoto) {
        matPhoto = new lib::MaterialPhoto(pnlMain);
        connect(matPhoto, &lib::MaterialPhoto::doubleClicked, this,
                [this] { runHandler([this] { matPhotoDblClick(); }); });
        top->addWidget(matPhoto);
    }
    panel->addLayout(top);
    return ui::EditorGrid(grid, &dsMain, pairsPerRow, QStringLiteral("edt"));
}

// Builds the page with all five tools and then takes out those the spec leaves out, so each button
// member is either a live button or null when addLinesTab wires the page.
void TfrmBaseGridBill::addLinesPage(const QString& caption, std::span<const LineColumn> columns) {
    pgcDetail = new QTabWidget(pnlMain);
    const LinesPage lines =
        makeLinesPage(pgcDetail, qryDetail, columns,
                      {{&spdDNew, u"spdDNew", u"新增", [this] { spdDNewClick(); }},
                       {&spdDEdit, u"spdDEdit", u"修改", [this] { spdDEditClick(); }},
                       {&spdDDel, u"spdDDel", u"删除", [this] { spdDDelClick(); }},
                       {&spdDSave, u"spdDSave", u"保存", [this] { spdDSaveClick(); }},
                       {&spdDCancel, u"spdDCancel", u"取消", [this] { spdDCancelClick(); }}});
    // A tool the document has not is not there at all, as on the screens that never had it.
    const std::pair<QToolButton**, unsigned> tools[] = {{&spdDNew, kLineNew},
                                                        {&spdDEdit, kLineEdit},
                                                        {&spdDDel, kLineDelete},
                                                        {&spdDSave, kLineSave},
                                                        {&spdDCancel, kLineCancel}};
    // With lineTools = kLineNew | kLineSave, that is 1 + 8 = 9, the test 9 & 2 is 0, so spdDEdit
    // is deleted and set to null. The null matters: the new, edit and delete handlers test the
    // pointer and return, even when a screen calls them directly.
    for (const auto& [tool, bit] : tools)
        if (!(spec_.lineTools & bit)) {
            delete *tool;
            *tool = nullptr;
        }
    addLinesTab(lines.page, caption, lines.grid);
}

// Reached from addLinesPage, which has already made pgcDetail, or directly from a screen with its
// own page, where the tab widget is made here. Call it once per screen: it adds pgcDetail to the
// panel and appends handlers to qryDetail.
void TfrmBaseGridBill::addLinesTab(QWidget* page, const QString& caption, ui::GridTableView* view) {
    if (!pgcDetail)
        pgcDetail = new QTabWidget(pnlMain);
    gdtvDetail = view;
    pnlLines = page;
    pgcDetail->addTab(page, caption);
    panel->addWidget(pgcDetail, 1);

    const QString key = fromUtf16(spec_.key);
    qryDetail.setSQL(fromUtf16(spec_.linesSql));
    // The same field name stands on both sides of the link, so the header and the lines table must
    // both call the number by spec_.key.
    qryDetail.setMaster(&qryMain, {{key, key}});
    // itemid 0 marks a line that has no number yet; numberLine replaces it just before the line is
    // written. Without keyOnNewLine the screen has to fill the key itself.
    if (spec_.keyOnNewLine)
        qryDetail.onNewRecord.add([this, key](db::Dataset& d) {
            d.setValue(key, qryMain.value(key));
            d.setValue(QStringLiteral("itemid"), 0);
        });
    // The hook sits on the dataset rather than on the save button, so a line posted by another
    // route meets the same guards.
    qryDetail.beforePost.add([this](db::Dataset&) { dstDetailBeforePost(); });
    if (matPhoto)
        matPhoto->follow(qryDetail);
    connect(gdtvDetail, &ui::GridTableView::editButtonClicked, this,
            [this](int, int column) { runHandler([this, column] { lineButton(column); }); });
}

// Replaces the whole set, so a second call drops the handlers given by the first.
void TfrmBaseGridBill::setLineButtons(std::vector<std::pair<QString, std::function<void()>>> handlers) {
    lineButtons_ = std::move(handlers);
}

// The clicked column is turned into its field name first, so handlers keep working when columns
// are reordered. A field without a handler does nothing, and one listed twice runs both in list
// order.
void TfrmBaseGridBill::lineButton(int column) {
    const QString field = gdtvDetail->column(column).fieldName;
    for (const auto& [name, handler] : lineButtons_)
        if (field == name)
            handler();
}

// Columns are found by their caption, so a caption changed in the column table must be changed in
// this call too.
void TfrmBaseGridBill::setLineLookups(std::initializer_list<std::pair<const char16_t*, db::Dataset*>> lists) {
    for (const auto& [caption, list] : lists)
        ui::showLookupItems(*list, gdtvDetail, gdtvDetail->columnOfCaption(caption));
}

// The names of the audit results are loaded before the list column is tied to them. The date range
// is set on show, which leaves the list itself unread until a query or an add asks for it.
void TfrmBaseGridBill::FormShow() {
    TfrmBaseGrid::FormShow();
    if (spec_.audited) {
        lib::LoadAuditResults(qryAuditResult);
        ui::showLookupItems(qryAuditResult, nullptr, gdtv, QStringLiteral("shjg"));
    }
    filter.lastDays(spec_.listDays);
}

QString TfrmBaseGridBill::headerText(const char16_t* field) const {
    return qryMain.value(QString::fromUtf16(field)).toString().trimmed();
}

QString TfrmBaseGridBill::widthsKey() const {
    return spec_.widthsKey ? QString::fromUtf16(spec_.widthsKey) : windowTitle();
}

// Common end of a query, also for screens that build their own statement. The header opens first
// because the lines take their key from its current row.
void TfrmBaseGridBill::openList(const QString& sql, const db::Params& params, const QString& widths) {
    dmod().OpenBizQuery(sql, qryMain, params);
    // When the list did not open, the lines, widths and buttons are left as they were.
    if (!qryMain.active())
        return;
    // Closing here makes the next test open the lines afresh; otherwise lines that are already
    // open stay open and rely on the master link.
    if (spec_.reopenLines)
        qryDetail.close();
    if (!qryDetail.active())
        qryDetail.open();
    dmod().ReadColWidths(*gdtv, windowTitle());
    // The cast is unchecked: bandedLines may be set only when the view given to addLinesTab really
    // is a GridBandedTableView. The same holds in spdColWidthClick.
    if (spec_.bandedLines)
        dmod().ReadBandedColWidths(static_cast<ui::GridBandedTableView&>(*gdtvDetail),
                                   widths.isEmpty() ? widthsKey() : widths);
    else
        dmod().ReadColWidths(*gdtvDetail, widths.isEmpty() ? widthsKey() : widths);
    SetBrowseButtons();
    // With auto-edit off, typing in a header editor does not put the record into edit state, so
    // editing starts at the edit button and its guards.
    dsMain.setAutoEdit(false);
    ShowAuditState();
}

// Collects only the parameters the spec asks for, so each flag must match a parameter in listSql:
// byCompany needs :compid, byKind :djlx and byFactory :factid.
void TfrmBaseGridBill::spdQueryClick() {
    if (spec_.kindRequired && Kind.isEmpty()) {
        ui::warning(QString::fromUtf16(kNoKind));
        return;
    }
    const QString text = filter.text->text().trimmed();
    db::Params p = filter.params();
    if (spec_.byCompany)
        p.set(QStringLiteral("compid"), dmod().CompID);
    if (spec_.byKind)
        p.set(QStringLiteral("djlx"), Kind);
    if (spec_.byFactory)
        p.set(QStringLiteral("factid"), dmod().FactID);
    if (!text.isEmpty())
        p.set(fromUtf16(spec_.textParam), text);
    // The %1 in listSql becomes textFilter when text was typed and nothing when the box is blank
    // or holds only spaces. The text parameter is set under the same condition, so the statement
    // and its values agree.
    openList(fromUtf16(spec_.listSql).arg(text.isEmpty() ? QString() : fromUtf16(spec_.textFilter)), p);
}

void TfrmBaseGridBill::spdAddClick() {
    // A new header needs an open dataset, so the list is queried first when the user adds straight
    // after opening the screen.
    if (!qryMain.active())
        spdQueryClick();
    TfrmBaseGrid::spdAddClick();
    // The base handler may leave without starting a record. Stopping here keeps the defaults off
    // an existing document and avoids drawing a number for nothing.
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    // The document date carries no time of day while the stamp does: an add at 15:40 gives
    // dateField 00:00 and updtime 15:40.
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    const QDateTime now = QDateTime::currentDateTime();
    qryMain.setValue(fromUtf16(spec_.dateField), today);
    if (spec_.zzrqOnAdd)
        qryMain.setValue(QStringLiteral("zzrq"), today);
    if (spec_.factoryOnAdd)
        qryMain.setValue(QStringLiteral("factid"), dmod().FactID);
    const QString rule =
        spec_.numberCaption ? QString::fromUtf16(spec_.numberCaption) : windowTitle().trimmed();
    qryMain.setValue(fromUtf16(spec_.key), dmod().NewBillNo(rule, dmod().FactID, now));
    qryMain.setValue(QStringLiteral("compid"), dmod().CompID);
    if (spec_.byKind)
        qryMain.setValue(QStringLiteral("djlx"), Kind);
    if (spec_.stampOnAdd) {
        qryMain.setValue(QStringLiteral("updid"), dmod().UserID);
        qryMain.setValue(QStringLiteral("updtime"), now);
    }
    // Runs last, so a screen can override any default set above.
    SetNewDefaults();
}

// A null monthField switches the check off. The factory comes from the document itself, not from
// the login.
void TfrmBaseGridBill::CheckPostingMonth() {
    if (spec_.monthField)
        lib::CheckMonthClosed(headerText(u"factid"), qryMain.value(QString::fromUtf16(spec_.monthField)));
}

void TfrmBaseGridBill::CheckAudited() {
    if (spec_.audited)
        lib::CheckBillAudited(headerText(u"shjg"));
}

// The order inside a step decides which refusal the user sees when several apply. Audit steps
// leave out CheckAudited, since un-auditing works on an audited document. The default branch takes
// the four line steps, and would also take any step added to the enum later.
void TfrmBaseGridBill::CheckEditFlag(BillStep step) {
    switch (step) {
        case BillStep::Edit:
        case BillStep::Delete:
            CheckPostingMonth();
            CheckAudited();
            break;
        case BillStep::Audit:
        case BillStep::AntiAudit:
            CheckPostingMonth();
            break;
        case BillStep::Save:
            CheckAudited();
            CheckPostingMonth();
            break;
        default:
            lib::CheckHeaderSaved(qryMain);
            CheckAudited();
            CheckPostingMonth();
            break;
    }
}

void TfrmBaseGridBill::spdEditClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    CheckEditFlag(BillStep::Edit);
    TfrmBaseGrid::spdEditClick();
}

// Unlike edit and delete, this asks only for an open list and makes no test for an empty one.
void TfrmBaseGridBill::spdSaveClick() {
    if (!qryMain.active())
        return;
    CheckEditFlag(BillStep::Save);
    TfrmBaseGrid::spdSaveClick();
}

void TfrmBaseGridBill::spdDeleteClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    CheckEditFlag(BillStep::Delete);
    // The list is read again only when the call reports true, so a declined confirmation leaves
    // the screen untouched.
    if (lib::ConfirmExecProc(fromUtf16(spec_.deleteProc), fromUtf16(spec_.deleteParam),
                             headerText(spec_.key)))
        spdQueryClick();
}

// Without auditButtons the base class handles the click and none of the checks below run.
void TfrmBaseGridBill::spdAuditClick() {
    if (!spec_.auditButtons)
        return TfrmBaseGrid::spdAuditClick();
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    CheckEditFlag(BillStep::Audit);
    if (spec_.auditNeedsLines && (!qryDetail.active() || qryDetail.isEmpty()))
        return;
    // Returns nothing, so an override must throw to stop the audit; it has to stand before
    // AuditHeader for that reason.
    CheckLineStock();
    lib::AuditHeader(qryMain, true);
    ShowAuditState();
}

// Mirrors the audit without the lines and stock checks, which concern only the way in.
void TfrmBaseGridBill::spdAntiAuditClick() {
    if (!spec_.auditButtons)
        return TfrmBaseGrid::spdAntiAuditClick();
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    CheckEditFlag(BillStep::AntiAudit);
    lib::AuditHeader(qryMain, false);
    ShowAuditState();
}

void TfrmBaseGridBill::ShowAuditState() {
    if (spec_.auditButtons)
        lib::SetAuditButtons(spdAudit, spdAntiAudit, qryMain);
}

// A click can move to another document, so the audit buttons are set again for the row now
// current.
void TfrmBaseGridBill::gdtvCellClick() {
    TfrmBaseGrid::gdtvCellClick();
    ShowAuditState();
}

void TfrmBaseGridBill::spdColWidthClick() {
    // The two modes differ when neither grid has the focus: by default the lines' widths are
    // saved, while widthsByLinesFocus saves the list's.
    const bool lines = spec_.widthsByLinesFocus ? gdtvDetail->hasFocus() : !gdtv->hasFocus();
    if (!lines)
        TfrmBaseGrid::spdColWidthClick();
    else if (spec_.bandedLines)
        dmod().SaveBandedColWidths(static_cast<ui::GridBandedTableView&>(*gdtvDetail), widthsKey());
    else
        dmod().SaveColWidths(*gdtvDetail, widthsKey());
}

// Line tools need an open list, open lines and, with linesNeedHeader, a header row. If one is
// lacking the click is ignored silently, whereas a failed guard throws.
void TfrmBaseGridBill::spdDNewClick() {
    if (!spdDNew || !qryMain.active() || (spec_.linesNeedHeader && qryMain.isEmpty()) || !qryDetail.active())
        return;
    CheckEditFlag(BillStep::LineNew);
    qryDetail.append();
}

void TfrmBaseGridBill::spdDEditClick() {
    if (!spdDEdit || !qryMain.active() || (spec_.linesNeedHeader && qryMain.isEmpty()) ||
        !qryDetail.active() || qryDetail.isEmpty())
        return;
    CheckEditFlag(BillStep::LineEdit);
    qryDetail.edit();
}

void TfrmBaseGridBill::spdDDelClick() {
    if (!spdDDel || !qryMain.active() || (spec_.linesNeedHeader && qryMain.isEmpty()) ||
        !qryDetail.active() || qryDetail.isEmpty())
        return;
    CheckEditFlag(BillStep::LineDelete);
    const QString key = fromUtf16(spec_.key);
    // The line is removed by its position, counted from 1: recNo() 2 is passed as 3. This bypasses
    // the dataset, so reopen is needed to show the remaining lines with their new numbers.
    lib::DeleteDetailLine(fromUtf16(spec_.linesTable), key, qryMain.value(key), qryDetail.recNo() + 1);
    qryDetail.reopen();
}

void TfrmBaseGridBill::spdDSaveClick() {
    postLine(qryDetail);
}

void TfrmBaseGridBill::spdDCancelClick() {
    cancelLine(qryDetail);
}

// Only 0 is replaced, and toInt also gives 0 for a null or non-numeric value. A line that already
// has a number keeps it when it is edited.
void TfrmBaseGridBill::numberLine() {
    if (qryDetail.value(QStringLiteral("itemid")).toInt() == 0)
        qryDetail.setValue(QStringLiteral("itemid"), qryDetail.recordCount());
}

// The guards come first, so a refused line keeps itemid 0 and is numbered on a later attempt.
void TfrmBaseGridBill::dstDetailBeforePost() {
    CheckEditFlag(BillStep::LinePost);
    numberLine();
}

void TfrmBaseGridBill::matPhotoDblClick() {
    if (matPhoto && !matPhoto->material().isEmpty())
        lib::ShowMaterialCard(matPhoto->material());
}

}  // namespace torva::forms
