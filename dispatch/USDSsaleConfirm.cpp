/*
 * Lists the task sheets of a date range by their sales confirmation flag and lets the user confirm
 * a sheet, or take that back, by clicking the flag. The query fills qryMain, opens the surcharge,
 * pump and driver data sets beside it, and keeps its SQL and parameters. A click on the flag is
 * checked against the sheet's own fields, then goes to the procedure vrt_SaleConfirm, after which
 * the list is read again with the kept query. Clicks count only while dsMain is in auto-edit mode,
 * which each successful query switches off.
 */
#include "dispatch/USDSsaleConfirm.h"

#include "dispatch/dispatchpub.h"
#include "framework/core/Udm.h"
#include "framework/core/texts.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/trips.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/dbnavigator.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace torva::dispatch {

namespace {

constexpr char16_t kSheetsSql[] =
    uR"(select * from pd_shiph where chk2 = :chk2 and shipdate between :bdate and :edate order by shipid)";
constexpr char16_t kChargesSql[] = uR"(select * from PD_ShipA where shipid = :shipid)";
constexpr char16_t kPumpsSql[] = uR"(select * from PD_ShipC where shipid = :shipid)";

}  // namespace

TfrmSDSsaleConfirm::TfrmSDSsaleConfirm(QWidget* parent)
    : forms::TfrmBaseGrid(parent), qryShipA(this), qryShipC(this), qryDriver(this) {
    setObjectName(QStringLiteral("frmSDSsaleConfirm"));
    setWindowTitle(QStringLiteral("销货确认作业"));
    auto* panel = static_cast<QHBoxLayout*>(pnlQry->layout());
    makeShipDates(pnlQry, edtBDate, edtEDate);
    cbbChk = new QComboBox(pnlQry);
    cbbChk->setObjectName(QStringLiteral("cbbChk"));
    cbbChk->addItems({QString(), QStringLiteral("Y"), QStringLiteral("N")});
    // insertShipDates returns the next free position in the panel: if that is 4, the label goes to
    // 4 and the box to 5.
    int at = insertShipDates(panel, 0, edtBDate, edtEDate);
    panel->insertWidget(at++, new QLabel(QStringLiteral("确认否"), pnlQry));
    panel->insertWidget(at++, cbbChk);

    const std::tuple<const char16_t*, const char*, int> columns[] = {
        {u"出货确认", "chk1", 60},       {u"销货确认", "chk2", 60},     {u"出货日期", "shipdate", 80},
        {u"结账日期", "ordh39date", 80}, {u"出货单号", "shipid", 110},  {u"合同编号", "ordid", 100},
        {u"工程名称", "engname", 150},   {u"强度", "strength", 60},     {u"出货方数", "sumqty", 70},
        {u"销货方数", "ph28", 70},       {u"标准单价", "uniprice", 70}, {u"总单价(含加价)", "sumprice", 90},
        {u"金额", "ph19", 90},           {u"车次", "shipcount", 50},    {u"送货地址", "sendaddr", 150},
        {u"施工部位", "workpart", 100},  {u"配比代号", "formulaid", 90}};
    for (const auto& [caption, field, width] : columns) {
        ui::GridColumn& c = gdtv->addColumn(text(caption), QString::fromLatin1(field), width);
        const QLatin1String name(field);
        // The flags are ticked by the screen; the amounts are the confirmations'.
        c.readOnly = true;
        // The check editor only gives the flags their look; the columns stay read-only, and a
        // click on chk2 is handled through cellClicked below.
        if (name == QLatin1String("chk1") || name == QLatin1String("chk2"))
            c.editor = ui::EditorKind::Check;
        if (name == QLatin1String("ph19"))
            c.summary = ui::SummaryKind::Sum;
    }

    auto* layout = new QHBoxLayout(pnlMain);
    layout->setContentsMargins(4, 4, 4, 4);
    tvShipA = addSheetLinesBox(pnlMain, gbShipA, QStringLiteral("加价确认"), qryShipA, qryMain,
                               text(kChargesSql), &navShipA);
    layout->addWidget(gbShipA, 1);
    tvShipA->setObjectName(QStringLiteral("tvShipA"));
    ui::GridColumn& code = tvShipA->addColumn(QStringLiteral("加价编号"), QStringLiteral("addid"), 100);
    code.editor = ui::EditorKind::Combo;
    code.comboItems = {QStringLiteral("含泵指导价"), QStringLiteral("非泵指导价"), QStringLiteral("同时使用"),
                       QStringLiteral("固定价")};
    tvShipA->addColumn(QStringLiteral("加价名称"), QStringLiteral("addname"), 120);
    tvShipA->addColumn(QStringLiteral("单价"), QStringLiteral("addprice"), 80).alignment =
        Qt::AlignRight | Qt::AlignVCenter;
    tvShipC = addSheetLinesBox(pnlMain, gbShipC, QStringLiteral("泵送确认"), qryShipC, qryMain,
                               text(kPumpsSql), nullptr);
    layout->addWidget(gbShipC, 1);
    tvShipC->setObjectName(QStringLiteral("tvShipC"));
    tvShipC->addColumn(QStringLiteral("车号"), QStringLiteral("carid"), 90);
    tvShipC->addColumn(QStringLiteral("司机"), QStringLiteral("empid"), 90).editor =
        ui::EditorKind::LookupCombo;
    tvShipC->addColumn(QStringLiteral("方量"), QStringLiteral("qty"), 80).alignment =
        Qt::AlignRight | Qt::AlignVCenter;
    // Surcharge rows are written back by shipid and addid together, so an addid must occur once
    // per sheet to identify its row.
    qryShipA.setUpdateTable(QStringLiteral("PD_ShipA"), {QStringLiteral("shipid"), QStringLiteral("addid")});
    qryShipC.setReadOnly(true);
    qryDriver.setReadOnly(true);
    gbShipC->setEnabled(false);

    // The signal comes for every cell, so the column is compared with the current position of chk2
    // and clicks elsewhere do nothing.
    connect(gdtv, &ui::GridTableView::cellClicked, this, [this](int, int column) {
        if (column == gdtv->columnOfField(QStringLiteral("chk2")))
            forms::runHandler([this] { cxColumn15PropertiesEditValueChanged(); });
    });
}

void TfrmSDSsaleConfirm::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    // Starts with yesterday and today and the flag 'N', that is, the recent sheets still waiting
    // for confirmation.
    edtBDate->setValue(today.addDays(-1));
    edtEDate->setValue(today);
    cbbChk->setCurrentText(QStringLiteral("N"));
}

void TfrmSDSsaleConfirm::spdQueryClick() {
    const QString flag = cbbChk->currentText().trimmed();
    // A blank flag or date leaves at once, before the kept query is touched, so the list on screen
    // and listParams_ still belong together.
    if (flag.isEmpty() || edtBDate->isEmpty() || edtEDate->isEmpty())
        return;
    listSql_ = text(kSheetsSql);
    listParams_ = {{QStringLiteral("chk2"), flag},
                   {QStringLiteral("bdate"), edtBDate->value().date().toString(QStringLiteral("yyyyMMdd"))},
                   {QStringLiteral("edate"), edtEDate->value().date().toString(QStringLiteral("yyyyMMdd"))}};
    dm().OpenBizQuery(listSql_, qryMain, listParams_);
    if (!qryMain.active())
        return;
    openSheetLines(qryShipA, qryShipC, qryDriver, tvShipC);
    SetBrowseButtons();
    // A fresh list starts locked: until auto-edit is on, a click on the flag returns without
    // effect.
    dsMain.setAutoEdit(false);
}

// 出货确认 is read-only here; the sales flag is ticked by the screen itself.
void TfrmSDSsaleConfirm::gdtvInitEdit() {}

void TfrmSDSsaleConfirm::cxColumn15PropertiesEditValueChanged() {
    if (!qryMain.active() || qryMain.isEmpty() || !dsMain.autoEdit())
        return;
    // The direction comes from the stored flag. 'N' or empty means confirming, which needs chk1 =
    // 'Y' and a filled ordh39date; 'Y' means taking the confirmation back, and both checks are
    // skipped.
    const bool ticking = text(qryMain, "chk2") != QLatin1String("Y");
    // A refused tick leaves the box clear as 'N': an empty flag would drop the sheet from both
    // the confirmed and the unconfirmed list.
    const auto clearFlag = [this] {
        // beginChange is called only when the record is not being edited yet; if it refuses, the
        // flag is left alone.
        if (qryMain.editing() || dsMain.beginChange())
            qryMain.setValue(QStringLiteral("chk2"), QStringLiteral("N"));
    };
    if (ticking && text(qryMain, "chk1") != QLatin1String("Y")) {
        ui::warning(QStringLiteral("请先进行出货确认！"));
        clearFlag();
        return;
    }
    if (ticking && text(qryMain, "ordh39date").isEmpty()) {
        ui::warning(QStringLiteral("账款年月需有值！"));
        clearFlag();
        return;
    }
    // Copied out before the procedure runs, because the reload replaces the records and still
    // needs the number of this sheet.
    const QString shipid = text(qryMain, "shipid");
    if (!shipidFits(shipid, 16))
        return;
    db::StoredProc proc = confirmationCall(QStringLiteral("vrt_SaleConfirm"), qryMain, shipid, ticking);
    lib::RunWithPendingEdits(qryMain, proc);
    // This function never writes 'Y' itself; a new flag reaches the grid through this reload. It
    // uses the parameters of the last query, not the boxes, which may have changed since. Under
    // the filter 'N', a sheet whose flag has become 'Y' drops out of the list.
    reloadList(qryMain, listSql_, listParams_, shipid);
    // The list stays in edit mode for the next sheet.
    dsMain.setAutoEdit(true);
}

void TfrmSDSsaleConfirm::spdSaveClick() {
    // Runs before the base save, so that whatever it sets in the sheet is part of the same save.
    stampAccountDate(qryMain);
    forms::TfrmBaseGrid::spdSaveClick();
}

}  // namespace torva::dispatch
