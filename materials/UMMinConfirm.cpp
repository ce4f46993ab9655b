/*
 * Lists the intakes of one transport type in qryMain, with the lines of the current document in
 * qryIMPb, and turns a changed tick into a call of MM_IMPConfirm. The constructor ties the parts
 * together through dataset signals: starting an edit switches the buttons, and a change of chk
 * runs colChkPropertiesEditValueChanged. Head rows are put into edit only to catch the tick, and
 * that edit is cancelled again; line edits are posted, each after guardLine. FormCreate sets
 * canTick_, which the later steps use whenever they set the head grid's auto edit.
 */
#include "materials/UMMinConfirm.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/handover.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/griddelegate.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"
#include "materials/UMMimpBase.h"
#include "materials/materialspub.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::materials {

namespace {

// The upper bound is exclusive, so the caller passes the day after the last one wanted.
constexpr char16_t kIntakesSql[] =
    uR"(select * from MM_IMP where IMPtype = :imptype and IMPdate >= :bdate and IMPdate < :eafter
order by IMPdate desc, IMPid desc)";
constexpr char16_t kLinesSql[] = uR"(select * from MM_IMPb where impid = :IMPid order by id)";
// Drivers are left out; an employee with an empty driver flag counts as a non-driver and is
// listed.
constexpr char16_t kEmployeesSql[] =
    uR"(select empid, empname, deptid, compid from HR_employee
where onoff = '1' and coalesce(driver, '0') <> '1' order by empid)";
constexpr char16_t kSuppliersSql[] =
    uR"(select vendid, shortname from SCM_Supplyer where useing = '1' order by vendid)";
constexpr char16_t kSilosSql[] = uR"(select stkid, stkname from MM_Stock where onoff = 'Y' order by stkid)";
// Only orders whose closing flag is 0: an empty flag is not offered here.
constexpr char16_t kOrdersSql[] =
    uR"(select Buyid, matid, matName, matSpec from MM_BuyApply
where chk = 1 and closed = 0 and vendid = :vendid and matid = :matid order by Buyid)";
// guardLine reads these columns by position, so their order must stay chk, factid, IMPdate.
constexpr char16_t kStoredSql[] = uR"(select chk, factid, IMPdate from MM_IMP where IMPid = :impid)";

}  // namespace

TfrmMMinConfirm::TfrmMMinConfirm(QWidget* parent)
    : forms::TfrmBaseGrid(parent),
      qryIMPb(this),
      qryEmployee(this),
      qrySupplier(this),
      qryStock(this),
      qryOrder(this) {
    setObjectName(QStringLiteral("frmMMinConfirm"));
    setWindowTitle(QStringLiteral("进货确认作业"));
    const int at = addDatePair(pnlQry, QStringLiteral("进货日期"), dtpBegin, dtpEnd);
    cbbType = new QComboBox(pnlQry);
    cbbType->setObjectName(QStringLiteral("cbbType"));
    // The item data is the IMPtype value the query binds; the caption is for display only.
    cbbType->addItem(QStringLiteral("车运"), QStringLiteral("01"));
    cbbType->addItem(QStringLiteral("船运"), QStringLiteral("02"));
    auto* query = static_cast<QHBoxLayout*>(pnlQry->layout());
    query->insertWidget(at, new QLabel(QStringLiteral("进货方式"), pnlQry));
    query->insertWidget(at + 1, cbbType);

    gdtv->addColumns({{u"确认", u"chk", 40},
                      {u"进货单号", u"IMPid", 110},
                      {u"进货日期", u"IMPdate", 80},
                      {u"厂别", u"factid", 40},
                      {u"进货人", u"IMPEmpid", 70},
                      {u"供应厂商", u"vendid", 100},
                      {u"材料编号", u"matid", 70},
                      {u"材料名称", u"matName", 110},
                      {u"品种规格", u"matSpec", 90},
                      {u"备注", u"memo", 150}});
    // All head columns start locked; FormCreate reopens column 0, the tick, for users with the
    // edit right.
    for (int c = 0; c < gdtv->columnCount(); ++c) gdtv->column(c).readOnly = true;
    gdtv->column(0).editor = ui::EditorKind::Check;
    gdtv->column(gdtv->columnOfField(QStringLiteral("IMPdate"))).displayFormat = QStringLiteral("yyyy-MM-dd");
    gdtv->applyColumns();
    pnlMain->hide();
    btnList->hide();

    auto* grid = new ui::Grid(tsList);
    gdtvIMPb = grid->view();
    gdtvIMPb->setObjectName(QStringLiteral("gdtvIMPb"));
    gdtvIMPb->setDataset(&qryIMPb);
    gdtvIMPb->setAutoEdit(true);
    gdtvIMPb->setFooterVisible(true);
    tsList->layout()->addWidget(grid);
    const std::tuple<const char16_t*, const char16_t*, int, ui::EditorKind> lines[] = {
        {u"库别", u"stkid", 110, ui::EditorKind::LookupCombo},
        {u"采购单号", u"priorId", 200, ui::EditorKind::LookupCombo},
        {u"车(船)号", u"ShipCarID", 80, ui::EditorKind::Text},
        {u"运输厂商", u"ShipVendid", 100, ui::EditorKind::LookupCombo},
        {u"发货单号", u"VendShipid", 90, ui::EditorKind::Text},
        {u"发货单数量", u"ShipQty", 80, ui::EditorKind::Text},
        {u"实收数量", u"factqty", 80, ui::EditorKind::Text},
        {u"进场时间", u"inTime", 120, ui::EditorKind::Date},
        {u"出场时间", u"outTime", 120, ui::EditorKind::Date}};
    for (const auto& [caption, field, width, editor] : lines)
        gdtvIMPb->addColumn(QString::fromUtf16(caption), QString::fromUtf16(field), width).editor = editor;
    for (const char* field : {"stkid", "ShipVendid", "VendShipid"})
        gdtvIMPb->column(gdtvIMPb->columnOfField(QString::fromLatin1(field))).readOnly = true;
    for (const char* field : {"ShipQty", "factqty"})
        gdtvIMPb->column(gdtvIMPb->columnOfField(QString::fromLatin1(field))).summary = ui::SummaryKind::Sum;
    gdtvIMPb->applyColumns();

    qryIMPb.setConnection(&dm().dbcon);
    qryIMPb.setSQL(QString::fromUtf16(kLinesSql));
    // The current head row supplies :IMPid, so the lines follow the selected document.
    qryIMPb.setMaster(&qryMain, {{QStringLiteral("IMPid"), QStringLiteral("IMPid")}});
    // Lines come from the intake screens; throwing before the insert keeps this grid from adding
    // any.
    qryIMPb.beforeInsert.add(
        [](db::Dataset&) { throw db::RefusedError(QStringLiteral("不能在此新增明细！")); });
    // The guard runs before the stamps, so a refused line is not marked with a new user and time.
    qryIMPb.beforePost.add([this](db::Dataset& d) {
        guardLine();
        d.setValue(QStringLiteral("updid"), dm().UserID);
        d.setValue(QStringLiteral("updtime"), QDateTime::currentDateTime());
    });
    qryIMPb.beforeDelete.add(
        [](db::Dataset&) { throw db::RefusedError(QStringLiteral("不能在此删除明细！")); });

    // Remembers chk as it stands when the edit starts, for the rowChanged handler below to compare
    // with; leaving the edit clears it. The check on spdSave keeps gdtvInitEdit from running again
    // when the buttons are already in edit mode.
    connect(&qryMain, &db::Dataset::stateChanged, this, [this] {
        seenChk_ = qryMain.editing() ? qryMain.value(QStringLiteral("chk")) : QVariant();
        if (qryMain.editing() && !spdSave->isEnabled())
            forms::runHandler([this] { gdtvInitEdit(); });
    });
    connect(&qryIMPb, &db::Dataset::stateChanged, this, [this] {
        if (qryIMPb.editing() && !spdSave->isEnabled())
            forms::runHandler([this] { gdtvInitEdit(); });
    });
    // Only a real change of the tick counts: both values are reduced to ticked or not, so an edit
    // that leaves the tick alone does nothing. The handler itself cancels, refreshes and moves the
    // row, and handling_ keeps signals raised by that from starting it a second time.
    connect(&qryMain, &db::Dataset::rowChanged, this, [this] {
        if (handling_ || !qryMain.editing())
            return;
        if (ui::GridDelegate::isTicked(qryMain.value(QStringLiteral("chk"))) ==
            ui::GridDelegate::isTicked(seenChk_))
            return;
        handling_ = true;
        forms::runHandler([this] { colChkPropertiesEditValueChanged(); });
        handling_ = false;
    });
}

void TfrmMMinConfirm::FormCreate() {
    forms::TfrmBaseGrid::FormCreate();
    // The right is read once here and kept in canTick_ for the life of the form.
    canTick_ = forms::handOver().CanEdit;
    gdtv->column(0).readOnly = !canTick_;
    gdtv->applyColumns();
    gdtv->setAutoEdit(canTick_);
}

void TfrmMMinConfirm::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    const QDateTime now = QDateTime::currentDateTime();
    // The default range is yesterday and today; spdQueryClick uses only the date part of both
    // values.
    dtpBegin->setValue(now.addDays(-1));
    dtpEnd->setValue(now);
    cbbType->setCurrentIndex(0);
}

void TfrmMMinConfirm::spdQueryClick() {
    if (dtpBegin->isEmpty() || dtpEnd->isEmpty() || cbbType->currentIndex() < 0)
        return;
    // With 15 March as the last day, eafter is 16 March 00:00, so an intake stored at 15 March
    // 23:59 is still found.
    dm().OpenBizQuery(
        QString::fromUtf16(kIntakesSql), qryMain,
        {{QStringLiteral("imptype"), cbbType->currentData().toString()},
         {QStringLiteral("bdate"), QDateTime(dtpBegin->value().date(), QTime(0, 0))},
         {QStringLiteral("eafter"), QDateTime(dtpEnd->value().date().addDays(1), QTime(0, 0))}});
    if (!qryMain.active())
        return;
    // Opened once only; after that the master link brings the lines of each document.
    if (!qryIMPb.active())
        qryIMPb.open();
    const std::tuple<db::Dataset*, const char16_t*, ui::GridTableView*, const char*> lists[] = {
        {&qryEmployee, kEmployeesSql, gdtv, "IMPEmpid"},
        {&qrySupplier, kSuppliersSql, gdtv, "vendid"},
        {&qryStock, kSilosSql, gdtvIMPb, "stkid"}};
    // Each list is loaded on the first query and skipped while it stays open, so later changes to
    // staff, suppliers or silos are not picked up by another query. The supplier list serves two
    // columns: vendid of the heads and ShipVendid of the lines.
    for (const auto& [list, sql, view, field] : lists) {
        if (list->active())
            continue;
        dm().OpenBizQuery(QString::fromUtf16(sql), *list);
        ui::showLookupItems(*list, nullptr, view, QString::fromLatin1(field));
        if (list == &qrySupplier)
            ui::showLookupItems(*list, nullptr, gdtvIMPb, QStringLiteral("ShipVendid"));
    }
    SetBrowseButtons();
    // Set again after SetBrowseButtons, so that ticking depends on canTick_ whatever the base step
    // left behind.
    gdtv->setAutoEdit(canTick_);
    gdtvCellClick();
}

void TfrmMMinConfirm::gdtvCellClick() {
    forms::TfrmBaseGrid::gdtvCellClick();
    gdtv->setAutoEdit(canTick_);
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    // The orders depend on both supplier and material, so they are fetched anew for every selected
    // document.
    dm().OpenBizQuery(
        QString::fromUtf16(kOrdersSql), qryOrder,
        {{QStringLiteral("vendid"), qryMain.value(QStringLiteral("vendid")).toString().trimmed()},
         {QStringLiteral("matid"), qryMain.value(QStringLiteral("matid")).toString().trimmed()}});
    // Each choice stores the Buyid in priorId and shows Buyid, matid and matName side by side. If
    // the query did not open or found nothing, the list is empty, which also removes the orders of
    // the document selected before.
    std::vector<std::pair<QVariant, QString>> items;
    for (int r = 0; qryOrder.active() && r < qryOrder.recordCount(); ++r)
        items.emplace_back(qryOrder.cell(r, 0), QStringLiteral("%1 %2 %3")
                                                    .arg(qryOrder.cell(r, 0).toString().trimmed(),
                                                         qryOrder.cell(r, 1).toString().trimmed(),
                                                         qryOrder.cell(r, 2).toString().trimmed()));
    gdtvIMPb->column(gdtvIMPb->columnOfField(QStringLiteral("priorId"))).lookupItems = items;
    gdtvIMPb->applyColumns();
    // The lines of a confirmed document are locked in the grid; guardLine checks the stored state
    // again at each post.
    gdtvIMPb->setEnabled(qryMain.value(QStringLiteral("chk")).toString().trimmed() != QLatin1String("Y"));
}

void TfrmMMinConfirm::gdtvInitEdit() {
    SetEditButtons();
}

// A line of a confirmed document, or of one dated in a closed month, is not changed.
void TfrmMMinConfirm::guardLine() {
    // Asks the database and not qryMain, because the document may have been confirmed elsewhere
    // since the list was loaded.
    const db::ResultSet stored = dm().dbcon.select(
        QString::fromUtf16(kStoredSql),
        {{QStringLiteral("impid"), qryIMPb.value(QStringLiteral("impid")).toString().trimmed()}});
    // Without a stored head there is nothing to check against, and the post goes on.
    if (stored.rows.empty())
        return;
    if (stored.rows[0][0].toString().trimmed() == QLatin1String("Y"))
        throw db::RefusedError(QString::fromUtf16(kIntakeConfirmedNoEdit));
    if (monthClosed(stored.rows[0][1].toString(), stored.rows[0][2].toDateTime()))
        throw db::RefusedError(QString::fromUtf16(kMonthClosed));
}

// The tick goes to MM_IMPConfirm; the row's edit is given up first, so a refusal leaves the tick
// as it was and a success shows the stored document.
void TfrmMMinConfirm::colChkPropertiesEditValueChanged() {
    if (!qryMain.editing())
        return;
    // Both values must be read before the cancel, which puts the old tick back into the row.
    const bool confirm = ui::GridDelegate::isTicked(qryMain.value(QStringLiteral("chk")));
    const QString impid = qryMain.value(QStringLiteral("IMPid")).toString().trimmed();
    qryMain.cancel();
    SetBrowseButtons();
    gdtv->setAutoEdit(canTick_);
    // Without the edit right the tick has just been undone, and nothing more happens.
    if (!canTick_)
        return;
    // A corrected quantity or order must be stored before the procedure works on the lines. If
    // guardLine refuses the post, its error leaves this method and the procedure is not called.
    if (qryIMPb.editing())
        qryIMPb.post();
    try {
        db::StoredProc proc(dm().dbcon, QStringLiteral("MM_IMPConfirm"));
        proc.addParam(QStringLiteral("@impid"), db::ParamType::Text, 30, db::ParamDir::Input, impid);
        proc.addParam(QStringLiteral("@chk"), db::ParamType::Text, 1, db::ParamDir::Input,
                      confirm ? QStringLiteral("Y") : QStringLiteral("N"));
        proc.addParam(QStringLiteral("@updid"), db::ParamType::Text, 10, db::ParamDir::Input, dm().UserID);
        proc.execute();
    } catch (const db::DbError& e) {
        ui::warning(e.message());
        return;
    }
    // Shows what the procedure stored and returns to the same document. gdtvCellClick then locks
    // or unlocks the lines by the new chk: after a confirmation they are disabled, after a
    // withdrawal they can be edited again.
    qryMain.refresh();
    qryMain.locate({QStringLiteral("IMPid")}, {impid});
    gdtvCellClick();
}

// Saves the open line only. A head still in edit is cancelled, since chk is to change through
// MM_IMPConfirm and not by a plain post.
void TfrmMMinConfirm::spdSaveClick() {
    if (qryIMPb.editing())
        qryIMPb.post();
    if (qryMain.editing())
        qryMain.cancel();
    SetBrowseButtons();
    gdtv->setAutoEdit(canTick_);
}

void TfrmMMinConfirm::spdCancelClick() {
    // The line edit is dropped first, before the base class cancels its own part and resets the
    // buttons.
    if (qryIMPb.editing())
        qryIMPb.cancel();
    forms::TfrmBaseGrid::spdCancelClick();
    gdtv->setAutoEdit(canTick_);
}

void TfrmMMinConfirm::N2Click() {
    // Posts an open line before the base handler acts on the grid; if guardLine refuses it, the
    // base step does not run.
    if (qryIMPb.editing())
        qryIMPb.post();
    forms::TfrmBaseGrid::N2Click();
}

}  // namespace torva::materials
