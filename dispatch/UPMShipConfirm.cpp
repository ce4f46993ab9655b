/*
 * Lists rows of pd_shiph by confirmation flag, period and contract, and sends confirming, undoing
 * and splitting to stored procedures. spdQueryClick builds the list, remembers its SQL and
 * parameters and opens the line tables; a click on the chk1 cell then calls PD_shipconfirm and
 * reloads from the remembered query. The current row of qryMain is the state the handlers share:
 * gdtvInitEdit and gdtvCellClick derive from it what may be changed. Confirming needs a queried
 * list with auto-edit switched on, which a fresh query switches off.
 */
#include "dispatch/UPMShipConfirm.h"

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
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace torva::dispatch {

namespace {

// The conditions below are appended to this text, so they begin with a blank and "and", and the
// ordering goes last. Flag N with a contract and no dates gives: where chk1 = :chk1 and ordid =
// :ordid order by shipid.
constexpr char16_t kSheetsSql[] = uR"(select * from pd_shiph where chk1 = :chk1)";
constexpr char16_t kContractCondition[] = uR"( and ordid = :ordid)";
constexpr char16_t kDatesCondition[] = uR"( and shipdate between :bdate and :edate)";
constexpr char16_t kSheetOrder[] = uR"( order by shipid)";
constexpr char16_t kChargesSql[] = uR"(select * from PD_ShipA where shipid = :shipid)";
constexpr char16_t kPumpsSql[] = uR"(select * from PD_ShipC where shipid = :shipid)";
constexpr char16_t kPondTypesSql[] = uR"(select * from pub_PondType order by ID)";

const char16_t kNoQty[] = u"销货方量不能为空或0";
const char16_t kSalesConfirmed[] = u"已经进行了销货确认，不能进行出货确认相关操作！";

// Eight digits with the year first keep calendar order even when compared as text: within a year
// 0131 sorts before 0201.
QString day(const ui::DateEdit* e) {
    return e->value().date().toString(QStringLiteral("yyyyMMdd"));
}

}  // namespace

TfrmPMShipConfirm::TfrmPMShipConfirm(QWidget* parent)
    : forms::TfrmBaseGrid(parent), qryShipA(this), qryShipC(this), qryDriver(this), qryPondType(this) {
    setObjectName(QStringLiteral("frmPMShipConfirm"));
    setWindowTitle(QStringLiteral("出货确认作业"));
    // The cast is unchecked, so the base form must supply pnlQry with a horizontal box layout.
    auto* panel = static_cast<QHBoxLayout*>(pnlQry->layout());
    cbbChk = new QComboBox(pnlQry);
    cbbChk->setObjectName(QStringLiteral("cbbChk"));
    cbbChk->addItems({QString(), QStringLiteral("Y"), QStringLiteral("N")});
    makeShipDates(pnlQry, edtBDate, edtEDate);
    edtOrdid = new QLineEdit(pnlQry);
    edtOrdid->setObjectName(QStringLiteral("edtOrdid"));
    edtOrdid->setMaximumWidth(130);
    btnchadan = new QPushButton(QStringLiteral("拆  单"), pnlQry);
    btnchadan->setObjectName(QStringLiteral("btnchadan"));
    // Counts the next free place, which puts the filter ahead of whatever the panel already holds.
    // insertShipDates adds several widgets, so its return value continues the count.
    int at = 0;
    panel->insertWidget(at++, new QLabel(QStringLiteral("确认否"), pnlQry));
    panel->insertWidget(at++, cbbChk);
    at = insertShipDates(panel, at, edtBDate, edtEDate);
    panel->insertWidget(at++, new QLabel(QStringLiteral("合同编号"), pnlQry));
    panel->insertWidget(at++, edtOrdid);
    panel->insertWidget(at++, btnchadan);

    // Only the sold quantity is typed in the list; the check boxes are ticked by the screen.
    const std::tuple<const char16_t*, const char*, int> columns[] = {
        {u"出货确认", "chk1", 60},       {u"销货确认", "chk2", 60},     {u"出货日期", "shipdate", 80},
        {u"结账日期", "ordh39date", 80}, {u"出货单号", "shipid", 110},  {u"合同编号", "ordid", 100},
        {u"工程名称", "engname", 150},   {u"强度", "strength", 60},     {u"出货方数", "sumqty", 70},
        {u"销货方数", "ph28", 70},       {u"车次", "shipcount", 50},    {u"送货地址", "sendaddr", 150},
        {u"施工部位", "workpart", 100},  {u"配比代号", "formulaid", 90}};
    for (const auto& [caption, field, width] : columns) {
        ui::GridColumn& c = gdtv->addColumn(text(caption), QString::fromLatin1(field), width);
        const QLatin1String name(field);
        // For ph28 this is just the starting state; gdtvInitEdit switches it with the current
        // sheet.
        c.readOnly = name != QLatin1String("ph28");
        if (name == QLatin1String("chk1") || name == QLatin1String("chk2"))
            c.editor = ui::EditorKind::Check;
        if (name == QLatin1String("ph28")) {
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
            c.summary = ui::SummaryKind::Sum;
        }
    }

    auto* layout = new QHBoxLayout(pnlMain);
    // The box gets qryMain beside its own SQL because the lines belong to one sheet, matched
    // through :shipid.
    layout->setContentsMargins(4, 4, 4, 4);
    tvShipA = addSheetLinesBox(pnlMain, gbShipA, QStringLiteral("加价确认"), qryShipA, qryMain,
                               text(kChargesSql), &navShipA);
    layout->addWidget(gbShipA, 1);
    tvShipA->setObjectName(QStringLiteral("tvShipA"));
    tvShipA->addColumn(QStringLiteral("加价编号"), QStringLiteral("addid"), 90).editor =
        ui::EditorKind::ButtonEdit;
    tvShipA->addColumn(QStringLiteral("加价名称"), QStringLiteral("addname"), 120);
    tvShipA->addColumn(QStringLiteral("单价"), QStringLiteral("addprice"), 80).alignment =
        Qt::AlignRight | Qt::AlignVCenter;
    tvShipC = addSheetLinesBox(pnlMain, gbShipC, QStringLiteral("泵送确认"), qryShipC, qryMain,
                               text(kPumpsSql), &navShipC);
    layout->addWidget(gbShipC, 1);
    tvShipC->setObjectName(QStringLiteral("tvShipC"));
    tvShipC->addColumn(QStringLiteral("车号"), QStringLiteral("carid"), 90).editor =
        ui::EditorKind::ButtonEdit;
    tvShipC->addColumn(QStringLiteral("司机"), QStringLiteral("empid"), 90).editor =
        ui::EditorKind::LookupCombo;
    tvShipC->addColumn(QStringLiteral("方量"), QStringLiteral("qty"), 80).alignment =
        Qt::AlignRight | Qt::AlignVCenter;
    // The sheet number is paired with the line's own code, since shipid by itself matches every
    // line of a sheet.
    qryShipA.setUpdateTable(QStringLiteral("PD_ShipA"), {QStringLiteral("shipid"), QStringLiteral("addid")});
    qryShipC.setUpdateTable(QStringLiteral("PD_ShipC"), {QStringLiteral("shipid"), QStringLiteral("carid")});
    qryDriver.setReadOnly(true);
    qryPondType.setReadOnly(true);
    // Both boxes stay closed until gdtvCellClick has looked at the state of the clicked sheet.
    gbShipA->setEnabled(false);
    gbShipC->setEnabled(false);

    connect(btnchadan, &QPushButton::clicked, this,
            [this] { forms::runHandler([this] { btnchadanClick(); }); });
    // The picker answers to column 0, which is addid here and carid in tvShipC. A column added
    // ahead of either would take over its button.
    connect(tvShipA, &ui::GridTableView::editButtonClicked, this, [this](int, int column) {
        if (column == 0)
            forms::runHandler([this] { cxGridDBColumn1PropertiesButtonClick(); });
    });
    connect(tvShipC, &ui::GridTableView::editButtonClicked, this, [this](int, int column) {
        if (column == 0)
            forms::runHandler([this] { colCaridPropertiesButtonClick(); });
    });
    // chk1 is read-only in the grid, so the click itself is the command. The column is looked up
    // by field name and may be moved freely.
    connect(gdtv, &ui::GridTableView::cellClicked, this, [this](int, int column) {
        if (column == gdtv->columnOfField(QStringLiteral("chk1")))
            forms::runHandler([this] { colChk1PropertiesEditValueChanged(); });
    });
    // The ph28 lock belongs to the whole column, not to a row, so it has to be worked out again
    // whenever another sheet becomes current.
    qryMain.afterScroll.add([this](db::Dataset&) { gdtvInitEdit(); });
}

void TfrmPMShipConfirm::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    edtBDate->setValue(today.addDays(-1));
    edtEDate->setValue(today);
    cbbChk->setCurrentText(QStringLiteral("Y"));
}

// Index 0 is the blank flag, and spdQueryClick returns at once on a blank flag. After clearing, Y
// or N must be chosen before a new list can be loaded.
void TfrmPMShipConfirm::spdClearClick() {
    cbbChk->setCurrentIndex(0);
    edtBDate->clear();
    edtEDate->clear();
    edtOrdid->clear();
}

void TfrmPMShipConfirm::spdQueryClick() {
    const QString flag = cbbChk->currentText().trimmed();
    if (flag.isEmpty())
        return;
    const QString ordid = edtOrdid->text().trimmed();
    // A period needs both ends; a single date adds no date condition.
    const bool dates = !edtBDate->isEmpty() && !edtEDate->isEmpty();
    QString sql = text(kSheetsSql);
    db::Params params{{QStringLiteral("chk1"), flag}};
    if (dates) {
        sql += text(kDatesCondition);
        params.set(QStringLiteral("bdate"), day(edtBDate));
        params.set(QStringLiteral("edate"), day(edtEDate));
    }
    if (!ordid.isEmpty() && (dates || (edtBDate->isEmpty() && edtEDate->isEmpty()))) {
        sql += text(kContractCondition);
        params.set(QStringLiteral("ordid"), ordid);
    }
    // Kept for the reload after a confirmation, which must show the same list even if the filter
    // boxes have been changed since.
    listSql_ = sql + text(kSheetOrder);
    listParams_ = params;
    dm().OpenBizQuery(listSql_, qryMain, listParams_);
    if (!qryMain.active())
        return;
    // The lines follow the current sheet, so they are opened after qryMain is known to be active.
    openLines();
    SetBrowseButtons();
    // A fresh list starts locked: while auto-edit is off, colChk1PropertiesEditValueChanged
    // ignores clicks.
    dsMain.setAutoEdit(false);
    gdtvInitEdit();
}

void TfrmPMShipConfirm::openLines() {
    dm().OpenBizQuery(text(kPondTypesSql), qryPondType);
    openSheetLines(qryShipA, qryShipC, qryDriver, tvShipC);
}

// The sold quantity of a shipping-confirmed sheet is read-only: its amount was booked from it.
void TfrmPMShipConfirm::gdtvInitEdit() {
    const int column = gdtv->columnOfField(QStringLiteral("ph28"));
    if (column < 0)
        return;
    // With no list or an empty one this is false, and the column is left unlocked.
    const bool confirmed =
        qryMain.active() && !qryMain.isEmpty() && text(qryMain, "chk1") == QLatin1String("Y");
    gdtv->column(column).readOnly = confirmed;
}

void TfrmPMShipConfirm::gdtvCellClick() {
    forms::TfrmBaseGrid::gdtvCellClick();
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    // Must come before the test below, which returns early for a confirmed sheet.
    gdtvInitEdit();
    if (text(qryMain, "chk1") == QLatin1String("Y")) {
        gbShipA->setEnabled(false);
        gbShipC->setEnabled(false);
        ui::warning(QStringLiteral("出货已确认，不可更改！"));
        return;
    }
    // A filled relshipid marks a sheet that came from a split; btnchadanClick relies on the same
    // field. Surcharges open for such sheets alone, pumps for any unconfirmed sheet.
    gbShipA->setEnabled(!text(qryMain, "relshipid").isEmpty());
    gbShipC->setEnabled(true);
}

void TfrmPMShipConfirm::colChk1PropertiesEditValueChanged() {
    if (!qryMain.active() || qryMain.isEmpty() || !dsMain.autoEdit())
        return;
    // The click reverses the current flag: a sheet at Y is undone, anything else is confirmed.
    const bool ticking = text(qryMain, "chk1") != QLatin1String("Y");
    const QString shipid = text(qryMain, "shipid");
    if (!shipidFits(shipid, 16))
        return;
    // Stops both directions, so a sales-confirmed sheet can be neither confirmed nor undone here.
    if (text(qryMain, "chk2") == QLatin1String("Y")) {
        ui::warning(text(kSalesConfirmed));
        return;
    }
    const QString qty = qryMain.value(QStringLiteral("ph28")).toString().trimmed();
    // Text that is not a number also converts to 0 and is refused. The check runs for undoing as
    // well, since the quantity is passed in both cases.
    if (qty.isEmpty() || qty.toDouble() == 0) {
        ui::warning(text(kNoQty));
        // A row not yet in edit state has to be opened by beginChange first; if that is refused,
        // the flag is left as it is.
        if (qryMain.editing() || dsMain.beginChange())
            qryMain.setValue(QStringLiteral("chk1"), QStringLiteral("N"));
        return;
    }
    db::StoredProc proc = confirmationCall(QStringLiteral("PD_shipconfirm"), qryMain, shipid, ticking);
    proc.addParam(QStringLiteral("@saleqty"), db::ParamType::Text, 12, db::ParamDir::Input, qty);
    lib::RunWithPendingEdits(qryMain, proc);
    // A list queried with N no longer contains a sheet whose stored flag has become Y, so the
    // confirmed row can drop out here.
    reloadList(qryMain, listSql_, listParams_, shipid);
    // The list stays in edit mode for the next sheet.
    dsMain.setAutoEdit(true);
    gdtvInitEdit();
}

void TfrmPMShipConfirm::spdSaveClick() {
    // Runs before the base save so that the date is already in the row when it is stored.
    stampAccountDate(qryMain);
    forms::TfrmBaseGrid::spdSaveClick();
}

void TfrmPMShipConfirm::btnchadanClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    // Both refusals come before the procedure and outside its try block, so they leave this method
    // as exceptions instead of being swallowed with the split's own errors.
    if (text(qryMain, "chk1") == QLatin1String("Y"))
        throw db::RefusedError(QStringLiteral("已确认资料不可拆单！"));
    if (!text(qryMain, "relshipid").isEmpty())
        throw db::RefusedError(QStringLiteral("拆单资料不可再拆单！"));
    const QString shipid = text(qryMain, "shipid");
    // The limit equals the declared length of @shipid below.
    if (!shipidFits(shipid, 12))
        return;
    db::StoredProc proc(dm().dbcon, QStringLiteral("pd_divshipid"));
    proc.addParam(QStringLiteral("@ordid"), db::ParamType::Text, 12, db::ParamDir::Input,
                  text(qryMain, "ordid"));
    proc.addParam(QStringLiteral("@shipid"), db::ParamType::Text, 12, db::ParamDir::Input, shipid);
    // An error of the split is not shown: the list queried again shows what was stored.
    try {
        proc.execute();
    } catch (const db::DbError&) {
    }
    // Uses the filter boxes as they stand now, not the remembered query. shipid was copied
    // beforehand, so the cursor can be put back on the sheet that was split.
    spdQueryClick();
    if (qryMain.active())
        qryMain.locate({QStringLiteral("shipid")}, {shipid});
}

void TfrmPMShipConfirm::cxGridDBColumn1PropertiesButtonClick() {
    // A pick is written into the surcharge line, so that line must be in edit state; the contract
    // number comes from the current sheet, which must exist too.
    if (!qryShipA.active() || !qryShipA.editing() || !qryMain.active() || qryMain.isEmpty())
        return;
    pickSurcharge(qryShipA, text(qryMain, "ordid"));
}

void TfrmPMShipConfirm::colCaridPropertiesButtonClick() {
    // Unlike the surcharge pick, this needs nothing from the sheet, so the line's own state is
    // enough.
    if (!qryShipC.active() || !qryShipC.editing())
        return;
    pickPump(qryShipC);
}

}  // namespace torva::dispatch
