/*
 * Lists purchase orders by the state of one flag and lets permitted users tick flags directly in
 * the grid. A derived class names the filter column and fills tickedFlags and watchedFlags in its
 * constructor; FormCreate then opens the ticked columns. When an edit begins, the watched values
 * are remembered in seen_; each later row change is compared with them, and a difference goes to
 * flagChanged, where the derived class posts the row or puts the tick back.
 */
#include "materials/UMMbuyFlags.h"

#include "framework/core/Udm.h"
#include "framework/forms/handover.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/messages.h"
#include "materials/materialspub.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace torva::materials {

namespace {

// The flag's column name is one of the two this screen is made with, never typed.
constexpr char16_t kOrdersSql[] =
    uR"(select * from MM_BuyApply where %1 = :flag and Buydate >= :bdate and Buydate < :eafter
order by Buydate desc, Buyid desc)";
constexpr char16_t kEmployeesSql[] =
    uR"(select empid, empname, deptid, compid from HR_employee
where onoff = '1' and coalesce(driver, '0') <> '1' order by empid)";
// There is no filter on vendType here, unlike in the order entry screen, so suppliers of other
// types are also shown by name.
constexpr char16_t kSuppliersSql[] =
    uR"(select vendid, shortname from SCM_Supplyer where useing = '1' order by vendid)";

}  // namespace

// flagField becomes part of the SQL text, so it must be a column name fixed in code. The filter
// box goes in at the position addDatePair returns.
TfrmMMbuyFlags::TfrmMMbuyFlags(QWidget* parent, const QString& flagField, const QString& filterCaption)
    : forms::TfrmBaseGrid(parent), qryEmployee(this), qrySupplier(this), flagField_(flagField) {
    const int at = addDatePair(pnlQry, QStringLiteral("采购日期"), dtpBegin, dtpEnd);
    cbbFlag = new QComboBox(pnlQry);
    cbbFlag->setObjectName(QStringLiteral("cbbFlag"));
    cbbFlag->addItem(QStringLiteral("是"), 1);
    cbbFlag->addItem(QStringLiteral("否"), 0);
    auto* query = static_cast<QHBoxLayout*>(pnlQry->layout());
    query->insertWidget(at, new QLabel(filterCaption, pnlQry));
    query->insertWidget(at + 1, cbbFlag);

    gdtv->addColumns({{u"审核", u"chk", 40},
                      {u"结案", u"closed", 40},
                      {u"采购单号", u"Buyid", 110},
                      {u"采购日期", u"Buydate", 80},
                      {u"厂别", u"factid", 50},
                      {u"采购人", u"BuyEmpid", 70},
                      {u"供应厂商", u"vendid", 100},
                      {u"材料编号", u"matid", 70},
                      {u"材料名称", u"matName", 110},
                      {u"品种规格", u"matSpec", 90},
                      {u"预计到货日", u"PreRecdate", 80},
                      {u"采购数量", u"buyQty", 70},
                      {u"材料单价", u"matPrice", 70},
                      {u"运费单价", u"tranPrice", 70},
                      {u"采购金额", u"buyMatCost", 90},
                      {u"采购运费", u"buyTranCost", 80},
                      {u"到货数量", u"recQty", 70},
                      {u"备注", u"memo", 150}});
    // Everything starts read-only; FormCreate later reopens just the tickedFlags columns, and only
    // for a user who may edit.
    for (int c = 0; c < gdtv->columnCount(); ++c) gdtv->column(c).readOnly = true;
    for (const char* field : {"Buydate", "PreRecdate"})
        gdtv->column(gdtv->columnOfField(QString::fromLatin1(field))).displayFormat =
            QStringLiteral("yyyy-MM-dd");
    gdtv->applyColumns();

    // The list is the whole screen.
    pnlMain->hide();
    btnList->hide();

    connect(&qryMain, &db::Dataset::rowChanged, this,
            [this] { forms::runHandler([this] { rowChanged(); }); });
    // The old values are dropped at every state change and taken again if the row is now being
    // edited, so a comparison never uses another row's values. A disabled save button means the
    // edit began in the grid and not from the toolbar, so the buttons still have to be switched.
    connect(&qryMain, &db::Dataset::stateChanged, this, [this] {
        seen_.clear();
        if (!qryMain.editing())
            return;
        for (const QString& field : watchedFlags) seen_.insert(field, qryMain.value(field));
        if (!spdSave->isEnabled())
            forms::runHandler([this] { gdtvInitEdit(); });
    });
}

// Must run after the derived constructor, which fills tickedFlags. Index 1 selects 否, so the
// screen starts with the orders still waiting for their flag.
void TfrmMMbuyFlags::FormCreate() {
    forms::TfrmBaseGrid::FormCreate();
    const QDate today = QDate::currentDate();
    dtpBegin->setValue(QDateTime(today.addDays(-7), QTime(0, 0)));
    dtpEnd->setValue(QDateTime(today, QTime(0, 0)));
    cbbFlag->setCurrentIndex(1);
    canTick_ = forms::handOver().CanEdit;
    for (const QString& field : tickedFlags) {
        const int column = gdtv->columnOfField(field);
        gdtv->column(column).editor = ui::EditorKind::Check;
        gdtv->column(column).readOnly = !canTick_;
    }
    gdtv->applyColumns();
    gdtv->setAutoEdit(canTick_);
}

void TfrmMMbuyFlags::spdQueryClick() {
    if (dtpBegin->isEmpty() || dtpEnd->isEmpty() || cbbFlag->currentIndex() < 0)
        return;
    // A column name cannot be a bound parameter, hence the arg call; the values are bound. The day
    // added to the end date makes the whole last day count.
    dm().OpenBizQuery(
        QString::fromUtf16(kOrdersSql).arg(flagField_), qryMain,
        {{QStringLiteral("flag"), cbbFlag->currentData().toInt()},
         {QStringLiteral("bdate"), QDateTime(dtpBegin->value().date(), QTime(0, 0))},
         {QStringLiteral("eafter"), QDateTime(dtpEnd->value().date().addDays(1), QTime(0, 0))}});
    if (!qryMain.active())
        return;
    if (!qryEmployee.active()) {
        dm().OpenBizQuery(QString::fromUtf16(kEmployeesSql), qryEmployee);
        ui::showLookupItems(qryEmployee, nullptr, gdtv, QStringLiteral("BuyEmpid"));
        // Set again after showLookupItems so that the column stays for display only, whatever that
        // call did to it.
        gdtv->column(gdtv->columnOfField(QStringLiteral("BuyEmpid"))).readOnly = true;
    }
    if (!qrySupplier.active()) {
        dm().OpenBizQuery(QString::fromUtf16(kSuppliersSql), qrySupplier);
        ui::showLookupItems(qrySupplier, nullptr, gdtv, QStringLiteral("vendid"));
        gdtv->column(gdtv->columnOfField(QStringLiteral("vendid"))).readOnly = true;
    }
    gdtv->applyColumns();
    SetBrowseButtons();
    // Comes after SetBrowseButtons so that the user's right to tick has the last word; postRow
    // keeps the same order.
    gdtv->setAutoEdit(canTick_);
}

void TfrmMMbuyFlags::gdtvInitEdit() {
    SetEditButtons();
}

void TfrmMMbuyFlags::postRow() {
    if (!qryMain.editing())
        return;
    qryMain.post();
    SetBrowseButtons();
    gdtv->setAutoEdit(canTick_);
}

// A watched tick differs from what the row held when its edit began, or from what the last
// handling left: hand it over. The handler's own changes (a refused tick put back, the stamps of
// the post) do not come round again.
void TfrmMMbuyFlags::rowChanged() {
    if (handling_ || !qryMain.editing())
        return;
    for (const QString& field : watchedFlags) {
        const QVariant now = qryMain.value(field);
        const QVariant before = seen_.value(field);
        // Null and 0 count as different although both convert to 0, so going from an empty flag to
        // an explicit 0 is also handed over.
        if (now.isNull() == before.isNull() && now.toInt() == before.toInt())
            continue;
        handling_ = true;
        try {
            flagChanged(field);
        } catch (...) {
            // Without this reset an exception from the handler would leave the guard set, and
            // later ticks would be ignored.
            handling_ = false;
            throw;
        }
        handling_ = false;
        // Still editing means the handler did not post. Example: closed goes from 0 to 1, is
        // refused and put back to 0; remembering that 0 lets a second tick be noticed again. After
        // a post, the state change has already cleared seen_.
        if (qryMain.editing())
            seen_.insert(field, qryMain.value(field));
        return;
    }
}

}  // namespace torva::materials
