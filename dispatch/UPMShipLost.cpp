/*
 * Lists, adds and edits adjustment rows of pd_shiph for the user's own plant. spdQueryClick loads
 * the rows of a period and fills the salesman and plant lookups; spdAddClick starts a row with the
 * fixed values that make it match that same query. The two button handlers fill customer and
 * contract through the lookup dialog of the shared data module, customer first, because the
 * contract list depends on it. The editors are bound to dsMain, so these methods work on the
 * current row of qryMain.
 */
#include "dispatch/UPMShipLost.h"

#include "dispatch/dispatchpub.h"
#include "framework/core/Udm.h"
#include "framework/core/texts.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::dispatch {

namespace {

// The saletype and factid tested here are the values spdAddClick writes. Changing one side alone
// would hide newly added rows from the list.
constexpr char16_t kSheetsSql[] =
    uR"(select * from pd_shiph where saletype = 'AD' and factid = :factid
and shipdate between :bdate and :edate order by shipid)";
constexpr char16_t kSalesmenSql[] = uR"(select empid, empname from HR_Employee order by empid)";
constexpr char16_t kFactoriesSql[] = uR"(select factid, factname from pub_factory order by factid)";
constexpr char16_t kCustomerLookupSql[] = uR"(select custid, longName from crm_customer)";
// Offers open contracts of a single customer; :custid is taken from the row being edited.
constexpr char16_t kContractLookupSql[] =
    uR"(select ordid, EngName, SendAddr, ordh39, empid from SD_Ordh where closed = '0' and Custid = :custid)";

// More than a caption: it is also stored as invitem and passed to NewBillNo as the numbering rule,
// so rewording it would affect stored rows and numbers as well as the title.
const char16_t kCaption[] = u"销货折溢";

}  // namespace

TfrmPMShipLost::TfrmPMShipLost(QWidget* parent)
    : forms::TfrmBaseGrid(parent), qrySaler(this), qryFactory(this) {
    setObjectName(QStringLiteral("frmPMShipLost"));
    setWindowTitle(text(kCaption));
    auto* panel = static_cast<QHBoxLayout*>(pnlQry->layout());
    makeShipDates(pnlQry, edtBDate, edtEDate);
    insertShipDates(panel, 0, edtBDate, edtEDate);

    gdtv->addColumn(QStringLiteral("出货日期"), QStringLiteral("shipdate"), 90);
    gdtv->addColumn(QStringLiteral("合同编号"), QStringLiteral("ordid"), 110);
    gdtv->addColumn(QStringLiteral("客户"), QStringLiteral("custName"), 200);

    using ui::DbEdit;
    auto* layout = new QVBoxLayout(pnlMain);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* head = new QWidget(pnlMain);
    auto* headGrid = new QGridLayout(head);
    headGrid->setContentsMargins(0, 0, 0, 0);
    // The EditorGrid objects are local helpers for placing editors; the widgets they create remain
    // after the constructor ends.
    ui::EditorGrid top(headGrid, &dsMain, 3, QStringLiteral("edt"));
    top.setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top.add<DbEdit>(0, 0, QStringLiteral("异动单号"), QStringLiteral("shipid"))->keepReadOnly = true;
    ui::DbCheckBox* adflag = top.addCheck(0, 1, QStringLiteral("折溢"), QStringLiteral("adflag"));
    // The flag is stored as the letters Y and N, so the check box is told which one stands for
    // each state.
    adflag->checkedValue = QStringLiteral("Y");
    adflag->uncheckedValue = QStringLiteral("N");
    lcbAdtype = top.add<ui::DbLookupCombo>(0, 2, QStringLiteral("折溢类别"), QStringLiteral("adtype"));
    // The two-digit code is what goes into adtype; the text beside it is for display.
    lcbAdtype->setItems({{QStringLiteral("01"), QStringLiteral("正常折溢")},
                         {QStringLiteral("02"), QStringLiteral("客诉折溢")},
                         {QStringLiteral("03"), QStringLiteral("尾款无法收回折溢")}});
    top.add<DbEdit>(1, 0, QStringLiteral("客诉单号"), QStringLiteral("complainid"));
    top.add<DbEdit>(1, 1, QStringLiteral("发票品名"), QStringLiteral("invitem"))->keepReadOnly = true;
    top.stretchEditorColumns();
    layout->addWidget(head);

    auto* gbContract = new QGroupBox(QStringLiteral("合同信息"), pnlMain);
    gbContract->setObjectName(QStringLiteral("gbContract"));
    auto* contractGrid = new QGridLayout(gbContract);
    ui::EditorGrid contract(contractGrid, &dsMain, 3, QStringLiteral("edt"));
    contract.setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtCustid = contract.addWithButton<DbEdit>(0, 0, QStringLiteral("客户"), QStringLiteral("custid"), false,
                                               btnCustid, QStringLiteral("btnCustid"));
    // Customer and contract numbers cannot be typed, which keeps them in step with the name and
    // address fields copied by the same pick.
    edtCustid->keepReadOnly = true;
    contract.add<DbEdit>(0, 1, QStringLiteral("客户名称"), QStringLiteral("custName"), false, 2)
        ->keepReadOnly = true;
    edtOrdid = contract.addWithButton<DbEdit>(1, 0, QStringLiteral("合同编号"), QStringLiteral("ordid"),
                                              false, btnOrdid, QStringLiteral("btnOrdid"));
    edtOrdid->keepReadOnly = true;
    contract.add<DbEdit>(1, 1, QStringLiteral("工程名称"), QStringLiteral("engname"), false, 2)
        ->keepReadOnly = true;
    contract.add<DbEdit>(2, 0, QStringLiteral("送货地址"), QStringLiteral("sendaddr"), false, 2)
        ->keepReadOnly = true;
    contract.add<DbEdit>(2, 2, QStringLiteral("结账日期"), QStringLiteral("ordh39date"))->keepReadOnly = true;
    lcbEmpid = contract.add<ui::DbLookupCombo>(3, 0, QStringLiteral("业务员"), QStringLiteral("empid"));
    // The salesman is not chosen here: the contract pick copies empid into the row, and the combo
    // just shows it.
    lcbEmpid->setEnabled(false);
    contract.add<DbEdit>(3, 1, QStringLiteral("备注"), QStringLiteral("memo"), false, 2);
    contract.add<DbEdit>(4, 0, QStringLiteral("总金额"), QStringLiteral("ph19"));
    contract.add<ui::DbDateEdit>(4, 1, QStringLiteral("出货日期"), QStringLiteral("shipdate"))
        ->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    lcbFactid =
        contract.add<ui::DbLookupCombo>(4, 2, QStringLiteral("出货厂别"), QStringLiteral("invfactid"), true);
    contract.stretchEditorColumns();
    layout->addWidget(gbContract);
    layout->addStretch();

    qrySaler.setReadOnly(true);
    qryFactory.setReadOnly(true);
    // addWithButton has filled in btnCustid and btnOrdid above. Both start as null, so the
    // connections must come after the editors are built.
    connect(btnCustid, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { lpCustidPropertiesButtonClick(); }); });
    connect(btnOrdid, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { btnOrdidPropertiesButtonClick(); }); });
}

void TfrmPMShipLost::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    // Both ends count in the query, so this covers 31 days: opened on 31 March, it runs from 1
    // March to 31 March.
    edtBDate->setValue(today.addDays(-30));
    edtEDate->setValue(today);
}

void TfrmPMShipLost::spdQueryClick() {
    // The SQL always needs both dates, so a missing one leaves the present list untouched.
    if (edtBDate->isEmpty() || edtEDate->isEmpty())
        return;
    dm().OpenBizQuery(
        text(kSheetsSql), qryMain,
        {{QStringLiteral("factid"), dm().FactID},
         {QStringLiteral("bdate"), edtBDate->value().date().toString(QStringLiteral("yyyyMMdd"))},
         {QStringLiteral("edate"), edtEDate->value().date().toString(QStringLiteral("yyyyMMdd"))}});
    if (!qryMain.active())
        return;
    // Opened again with each successful query, so the combos pick up employees and plants added in
    // the meantime.
    dm().OpenBizQuery(text(kSalesmenSql), qrySaler);
    ui::showLookupItems(qrySaler, lcbEmpid, gdtv, QStringLiteral("empid"));
    dm().OpenBizQuery(text(kFactoriesSql), qryFactory);
    ui::showLookupItems(qryFactory, lcbFactid, gdtv, QStringLiteral("invfactid"));
    SetBrowseButtons();
    // The queried rows are for browsing at first; typing in an editor does not start a change by
    // itself.
    dsMain.setAutoEdit(false);
}

void TfrmPMShipLost::spdAddClick() {
    forms::TfrmBaseGrid::spdAddClick();
    // The base class may not have started a new row. Without this check the defaults below would
    // overwrite the current sheet.
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    // The end of the queried period dates the new sheet, so it falls inside the list on screen:
    // with an end of 31 March, shipdate becomes 31 March. An empty box means today.
    const QDateTime end =
        edtEDate->isEmpty() ? QDateTime(QDate::currentDate(), QTime(0, 0)) : edtEDate->value();
    qryMain.setValue(QStringLiteral("compid"), dm().CompID);
    qryMain.setValue(QStringLiteral("shipdate"), end.date().toString(QStringLiteral("yyyyMMdd")));
    qryMain.setValue(QStringLiteral("adflag"), QStringLiteral("Y"));
    qryMain.setValue(QStringLiteral("seno"), QStringLiteral("0"));
    qryMain.setValue(QStringLiteral("saletype"), QStringLiteral("AD"));
    qryMain.setValue(QStringLiteral("invitem"), text(kCaption));
    // The plant appears twice: factid has no editor and keeps the sheet in this plant's list,
    // while invfactid is a default that can be changed in the plant combo.
    qryMain.setValue(QStringLiteral("factid"), dm().FactID);
    qryMain.setValue(QStringLiteral("invfactid"), dm().FactID);
    qryMain.setValue(QStringLiteral("faempid"), dm().UserID);
    // Numbered with the same date as shipdate, so number and sheet agree when the period ends on a
    // day other than today.
    qryMain.setValue(QStringLiteral("shipid"), dm().NewBillNo(text(kCaption), dm().FactID, end));
    lcbAdtype->setFocus();
}

void TfrmPMShipLost::lpCustidPropertiesButtonClick() {
    // The pick is written into the current row, so nothing happens unless that row is being
    // edited.
    if (!qryMain.active() || !qryMain.editing())
        return;
    core::Tdm& d = dm();
    d.LookupSQL = text(kCustomerLookupSql);
    // The lookup settings live in the shared data module. Clearing the parameters removes the
    // custid a contract lookup may have left there.
    d.LookupParams = {};
    // Target and source fields are paired by position: custid receives custid, and custName
    // receives longName. Both lists must keep the same order and length.
    d.LookupTargetFields = QStringLiteral("custid;custName");
    d.LookupSourceFields = QStringLiteral("custid;longName");
    d.LookupCaptions = QStringLiteral("客户代号;客户名称");
    d.LookupSearchField = QStringLiteral("longName");
    d.LookupTitle = QStringLiteral("客户名称");
    d.ShowLookup(qryMain);
}

void TfrmPMShipLost::btnOrdidPropertiesButtonClick() {
    if (!qryMain.active() || !qryMain.editing())
        return;
    core::Tdm& d = dm();
    d.LookupSQL = text(kContractLookupSql);
    // Reads the customer from the row at the moment of the click, so a customer just picked is
    // already taken into account.
    d.LookupParams = {
        {QStringLiteral("custid"), qryMain.value(QStringLiteral("custid")).toString().trimmed()}};
    // Five targets for five source columns, again by position; the fourth pair puts the contract's
    // ordh39 into ordh39date.
    d.LookupTargetFields = QStringLiteral("ordid;engname;sendaddr;ordh39date;empid");
    // The dialog shows the first four columns; the salesman is copied without being shown.
    d.LookupSourceFields = QStringLiteral("ordid;EngName;SendAddr;ordh39;empid");
    d.LookupCaptions = QStringLiteral("合同编号;工程名称;送货地址;结账日");
    d.LookupSearchField = QStringLiteral("EngName");
    d.LookupTitle = QStringLiteral("工程名称");
    d.ShowLookup(qryMain);
}

}  // namespace torva::dispatch
