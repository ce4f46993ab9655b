/*
 * Shows the purchase orders of a date range in a grid and edits the current one through editors
 * bound to the same row. The query comes first: it opens qryMain and, the first time it succeeds,
 * the lists behind the combos. Adding fills a fresh row with defaults and a number, and the
 * material picker copies a product of the chosen supplier into it. Saving works out the amounts
 * before the base class takes over, while editing and deleting first ask the database whether the
 * order is approved.
 */
#include "materials/UMMbuyApply.h"

#include "framework/core/Udm.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/messages.h"
#include "materials/materialspub.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace torva::materials {

namespace {

// The upper bound is exclusive so that an order with a time of day on the last date is still
// found: for a range ending 3 May, eafter is 4 May 00:00 and an order of 3 May 15:00 is listed.
constexpr char16_t kOrdersSql[] =
    uR"(select * from MM_BuyApply where Buydate >= :bdate and Buydate < :eafter order by Buydate desc, Buyid desc)";
// The coalesce keeps employees whose driver column is null; a bare comparison with null is not
// true in SQL and would drop them from the list.
constexpr char16_t kEmployeesSql[] =
    uR"(select empid, empname, deptid, compid from HR_employee
where onoff = '1' and coalesce(driver, '0') <> '1' order by empid)";
constexpr char16_t kSuppliersSql[] =
    uR"(select vendid, shortname from SCM_Supplyer where useing = '1' and vendType = '原料' order by vendid)";
constexpr char16_t kDepartmentsSql[] = uR"(select deptid, name from pub_dept order by deptid)";
constexpr char16_t kPlantsSql[] = uR"(select factid, factname from pub_factory order by factid)";
// Column names here are the ones LookupSourceFields names in edtMatIDPropertiesButtonClick; rename
// them together.
constexpr char16_t kProductsSql[] =
    uR"(select matid, matname, matspec from SCM_Supplyer_product where vendid = :vendid order by matid)";
constexpr char16_t kStoredChkSql[] = uR"(select chk from MM_BuyApply where Buyid = :buyid)";

using Items = std::vector<std::pair<QVariant, QString>>;

// A fixed code list shown in its combo and in the grid column of its field.
void setCodeItems(ui::DbLookupCombo* combo, ui::GridTableView* grid, const QString& field,
                  const Items& items) {
    // The row holds the code and the user sees the name, so combo and column must get the same
    // list. A field without a grid column still gets its combo items, and the function stops
    // there.
    combo->setItems(items);
    const int column = grid->columnOfField(field);
    if (column < 0)
        return;
    grid->column(column).editor = ui::EditorKind::LookupCombo;
    grid->column(column).lookupItems = items;
    grid->applyColumns();
}

}  // namespace

// The order of the steps matters: the grid columns must exist before they are looked up by field,
// and the combos must be created before setCodeItems fills them.
TfrmMMbuyApply::TfrmMMbuyApply(QWidget* parent)
    : forms::TfrmBaseGrid(parent), qryEmployee(this), qrySupplier(this), qryDept(this), qryFactory(this) {
    setObjectName(QStringLiteral("frmMMbuyApply"));
    setWindowTitle(QStringLiteral("采购单"));

    addDatePair(pnlQry, QStringLiteral("采购日期"), dtpBegin, dtpEnd);

    gdtv->addColumns({{u"采购单号", u"Buyid", 110},
                      {u"采购日期", u"Buydate", 80},
                      {u"厂别", u"factid", 80},
                      {u"采购部门", u"deptid", 80},
                      {u"采购人", u"BuyEmpid", 70},
                      {u"采购类型", u"Buytype", 70},
                      {u"交货方式", u"DeliverType", 60},
                      {u"计量单位", u"Unit", 50},
                      {u"扣税类别", u"TaxType", 60},
                      {u"供应厂商", u"vendid", 100},
                      {u"材料编号", u"matid", 70},
                      {u"材料名称", u"matName", 110},
                      {u"品种规格", u"matSpec", 90},
                      {u"预计到货日", u"PreRecdate", 80},
                      {u"实际到货日", u"FactRecdate", 80},
                      {u"采购数量", u"buyQty", 70},
                      {u"材料单价", u"matPrice", 70},
                      {u"运费单价", u"tranPrice", 70},
                      {u"采购金额", u"buyMatCost", 90},
                      {u"采购运费", u"buyTranCost", 80},
                      {u"到货数量", u"recQty", 70},
                      {u"到货金额", u"recMatCost", 90},
                      {u"到货运费", u"recTranCost", 80},
                      {u"审核否", u"chk", 50},
                      {u"结案否", u"closed", 50},
                      {u"备注", u"memo", 150}});
    // The result of columnOfField is used as an index without a test here, so each field named in
    // these two loops must stay in the column list above.
    for (const char* field : {"chk", "closed"})
        gdtv->column(gdtv->columnOfField(QString::fromLatin1(field))).editor = ui::EditorKind::Check;
    for (const char* field : {"Buydate", "PreRecdate", "FactRecdate"})
        gdtv->column(gdtv->columnOfField(QString::fromLatin1(field))).displayFormat =
            QStringLiteral("yyyy-MM-dd");
    gdtv->applyColumns();

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    // Each editor is placed by row and column and tied to a field of dsMain, so editors and grid
    // show the same record and a value set on qryMain by code appears in both.
    ui::EditorGrid block = editorBlock(editors, dsMain);
    dbedtBuyid = block.add<ui::DbEdit>(0, 0, QStringLiteral("采购单号"), QStringLiteral("Buyid"));
    dbdtBuydate = block.add<ui::DbDateEdit>(0, 1, QStringLiteral("采购日期"), QStringLiteral("Buydate"));
    dblcbFactid = block.add<ui::DbLookupCombo>(1, 0, QStringLiteral("厂别"), QStringLiteral("factid"));
    dblcbDeptid = block.add<ui::DbLookupCombo>(1, 1, QStringLiteral("采购部门"), QStringLiteral("deptid"));
    dblcbBuyEmpid = block.add<ui::DbLookupCombo>(2, 0, QStringLiteral("采购人"), QStringLiteral("BuyEmpid"));
    dblcbBuytype = block.add<ui::DbLookupCombo>(2, 1, QStringLiteral("采购类型"), QStringLiteral("Buytype"));
    dblcbDeliverType =
        block.add<ui::DbLookupCombo>(3, 0, QStringLiteral("交货方式"), QStringLiteral("DeliverType"));
    dblcbUnit = block.add<ui::DbLookupCombo>(3, 1, QStringLiteral("计量单位"), QStringLiteral("Unit"));
    dblcbTaxType = block.add<ui::DbLookupCombo>(4, 0, QStringLiteral("扣税类别"), QStringLiteral("TaxType"));
    dblcbVendid = block.add<ui::DbLookupCombo>(4, 1, QStringLiteral("供应厂商"), QStringLiteral("vendid"));
    // The number itself is not typed: the button opens the picker, which fills matid together with
    // the name and specification.
    edtMatID = block.addWithButton<ui::DbEdit>(5, 0, QStringLiteral("材料编号"), QStringLiteral("matid"),
                                               false, btnMatID, QStringLiteral("btnMatID"));
    dbedtMatName = block.add<ui::DbEdit>(5, 1, QStringLiteral("材料名称"), QStringLiteral("matName"));
    dbedtMatSpec = block.add<ui::DbEdit>(6, 0, QStringLiteral("品种规格"), QStringLiteral("matSpec"));
    dbdtPreRecdate =
        block.add<ui::DbDateEdit>(6, 1, QStringLiteral("预计到货日"), QStringLiteral("PreRecdate"));
    dbdtFactRecdate =
        block.add<ui::DbDateEdit>(7, 0, QStringLiteral("实际到货日"), QStringLiteral("FactRecdate"));
    edtBuyQty = block.add<ui::DbEdit>(7, 1, QStringLiteral("采购数量"), QStringLiteral("buyQty"));
    dbedtMatPrice = block.add<ui::DbEdit>(8, 0, QStringLiteral("材料单价"), QStringLiteral("matPrice"));
    dbedtTranPrice = block.add<ui::DbEdit>(8, 1, QStringLiteral("运费单价"), QStringLiteral("tranPrice"));
    dbedtBuyMatCost = block.add<ui::DbEdit>(9, 0, QStringLiteral("采购金额"), QStringLiteral("buyMatCost"));
    dbedtBuyTranCost = block.add<ui::DbEdit>(9, 1, QStringLiteral("采购运费"), QStringLiteral("buyTranCost"));
    dbedtRecQty = block.add<ui::DbEdit>(10, 0, QStringLiteral("到货数量"), QStringLiteral("recQty"));
    dbedtRecMatCost = block.add<ui::DbEdit>(10, 1, QStringLiteral("到货金额"), QStringLiteral("recMatCost"));
    dbedtRecTranCost =
        block.add<ui::DbEdit>(11, 0, QStringLiteral("到货运费"), QStringLiteral("recTranCost"));
    dbchkChk = block.addCheck(12, 0, QStringLiteral("审核否"), QStringLiteral("chk"));
    dbchkClosed = block.addCheck(12, 1, QStringLiteral("结案否"), QStringLiteral("closed"));
    dbedtMemo = block.add<ui::DbEdit>(13, 0, QStringLiteral("备注"), QStringLiteral("memo"), false, 2);
    // These fields are kept out of the user's hands: the number comes from spdAddClick, the
    // material from the picker and the two purchase amounts from computeAmounts. The element type
    // is spelled out because the list mixes edits and check boxes, from which the loop could not
    // deduce a common pointer type.
    for (ui::FieldLink* shown : std::initializer_list<ui::FieldLink*>{
             dbedtBuyid, edtMatID, dbedtMatName, dbedtMatSpec, dbedtBuyMatCost, dbedtBuyTranCost, dbedtRecQty,
             dbedtRecMatCost, dbedtRecTranCost, dbchkChk, dbchkClosed})
        shown->keepReadOnly = true;
    for (ui::DbDateEdit* date : {dbdtBuydate, dbdtPreRecdate, dbdtFactRecdate})
        date->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    // For each of these four lists the code 01 is also the default that spdAddClick writes, so
    // removing or renumbering it means changing the defaults too.
    setCodeItems(dblcbBuytype, gdtv, QStringLiteral("Buytype"),
                 {{QStringLiteral("01"), QStringLiteral("计划采购")},
                  {QStringLiteral("02"), QStringLiteral("紧急采购")}});
    setCodeItems(
        dblcbDeliverType, gdtv, QStringLiteral("DeliverType"),
        {{QStringLiteral("01"), QStringLiteral("送货")}, {QStringLiteral("02"), QStringLiteral("自运")}});
    setCodeItems(
        dblcbUnit, gdtv, QStringLiteral("Unit"),
        {{QStringLiteral("01"), QStringLiteral("吨")}, {QStringLiteral("02"), QStringLiteral("千克")}});
    setCodeItems(
        dblcbTaxType, gdtv, QStringLiteral("TaxType"),
        {{QStringLiteral("01"), QStringLiteral("不扣税")}, {QStringLiteral("02"), QStringLiteral("扣税")}});
    panel->addWidget(editors);
    panel->addStretch(1);

    // Key presses in the quantity box now pass through eventFilter of this form, which is how
    // Enter there reaches computeAmounts.
    edtBuyQty->installEventFilter(this);
    connect(btnMatID, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { edtMatIDPropertiesButtonClick(); }); });
}

// Both ends count, so the preset range covers eight days: opened on 15 May it runs from 8 May
// through 15 May.
void TfrmMMbuyApply::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    const QDate today = QDate::currentDate();
    dtpBegin->setValue(QDateTime(today.addDays(-7), QTime(0, 0)));
    dtpEnd->setValue(QDateTime(today, QTime(0, 0)));
}

void TfrmMMbuyApply::spdQueryClick() {
    if (dtpBegin->isEmpty())
        return;
    const QDate end = dtpEnd->isEmpty() ? QDate(9999, 12, 30) : dtpEnd->value().date();
    dm().OpenBizQuery(QString::fromUtf16(kOrdersSql), qryMain,
                      {{QStringLiteral("bdate"), QDateTime(dtpBegin->value().date(), QTime(0, 0))},
                       {QStringLiteral("eafter"), QDateTime(end.addDays(1), QTime(0, 0))}});
    // If the orders could not be opened, the lookup lists, column widths and buttons are left as
    // they were.
    if (!qryMain.active())
        return;
    const std::tuple<db::Dataset*, const char16_t*, ui::DbLookupCombo*, const char*> lists[] = {
        {&qryEmployee, kEmployeesSql, dblcbBuyEmpid, "BuyEmpid"},
        {&qrySupplier, kSuppliersSql, dblcbVendid, "vendid"},
        {&qryDept, kDepartmentsSql, dblcbDeptid, "deptid"},
        {&qryFactory, kPlantsSql, dblcbFactid, "factid"}};
    for (const auto& [list, sql, combo, field] : lists) {
        // A list already open is kept, so later queries reuse it and a supplier or employee added
        // meanwhile does not appear until the list is opened afresh.
        if (list->active())
            continue;
        dm().OpenBizQuery(QString::fromUtf16(sql), *list);
        ui::showLookupItems(*list, combo, gdtv, QString::fromLatin1(field));
    }
    dm().ReadColWidths(*gdtv, windowTitle());
    SetBrowseButtons();
}

void TfrmMMbuyApply::spdAddClick() {
    forms::TfrmBaseGrid::spdAddClick();
    // The base class may not have started an insert; without this test the defaults would be aimed
    // at an existing order, and a bill number would be requested for nothing.
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    const QDateTime start = dtpBegin->value();
    // The flags are written as 0 and not left null because the approval and closing screens select
    // with chk = 0 or closed = 0, which a null never satisfies; such an order would be missing
    // from their lists.
    const std::pair<const char*, QVariant> defaults[] = {{"factid", dm().FactID},
                                                         {"BuyEmpid", dm().UserID},
                                                         {"Buydate", start},
                                                         {"deptid", dm().DeptID},
                                                         {"Buytype", QStringLiteral("01")},
                                                         {"chk", 0},
                                                         {"closed", 0},
                                                         {"TaxType", QStringLiteral("01")},
                                                         {"DeliverType", QStringLiteral("01")},
                                                         {"Unit", QStringLiteral("01")}};
    for (const auto& [field, value] : defaults) qryMain.setValue(QString::fromLatin1(field), value);
    // Number and order date are made from the same start value, and the plant passed is the one
    // just set as factid, so a new order's number agrees with its default date and plant.
    qryMain.setValue(QStringLiteral("Buyid"), dm().NewBillNo(windowTitle().trimmed(), dm().FactID, start));
}

// The order is looked up by the Buyid of the stored row, not by the value under edit, and chk is
// read from the table, since the loaded row may be older. A null chk turns into 0 and counts as
// not approved.
bool TfrmMMbuyApply::storedApproved() {
    const QString buyid =
        qryMain.storedCell(qryMain.recNo(), qryMain.fieldIndex(QStringLiteral("Buyid"))).toString();
    return dm().dbcon.scalar(QString::fromUtf16(kStoredChkSql), {{QStringLiteral("buyid"), buyid}}).toInt() ==
           1;
}

void TfrmMMbuyApply::spdEditClick() {
    // The tests for an open, non-empty dataset come first because storedApproved reads the current
    // record; with no record the base class decides what happens.
    if (qryMain.active() && !qryMain.isEmpty() && storedApproved()) {
        ui::warning(QString::fromUtf16(kApprovedNoEdit));
        return;
    }
    forms::TfrmBaseGrid::spdEditClick();
}

void TfrmMMbuyApply::spdDeleteClick() {
    // An order still being inserted has no stored row whose approval could be asked for, so it
    // goes straight to the base class.
    if (qryMain.active() && !qryMain.isEmpty() && qryMain.state() != db::Dataset::State::Insert &&
        storedApproved()) {
        ui::warning(QString::fromUtf16(kApprovedNoDelete));
        return;
    }
    forms::TfrmBaseGrid::spdDeleteClick();
}

void TfrmMMbuyApply::edtMatIDPropertiesButtonClick() {
    if (!qryMain.editing())
        return;
    const QString vendid = qryMain.value(QStringLiteral("vendid")).toString().trimmed();
    // The product list is filtered by supplier, so without one there would be nothing to choose
    // from.
    if (vendid.isEmpty()) {
        ui::warning(QString::fromUtf16(kChooseSupplierFirst));
        return;
    }
    // The lookup settings live in the shared data module and outlast this call. Each one used here
    // is therefore assigned, and the search field and title are cleared, so that values left by
    // another screen do not leak into this lookup.
    core::Tdm& d = dm();
    d.LookupSQL = QString::fromUtf16(kProductsSql);
    d.LookupParams = {{QStringLiteral("vendid"), vendid}};
    d.LookupSourceFields = QStringLiteral("matid;matname;matspec");
    // Source fields, target fields and captions are matched by position: the second entry takes
    // matname into matName under the caption 原料名称. Adding a field means extending all three
    // strings at the same place.
    d.LookupTargetFields = QStringLiteral("matid;matName;matSpec");
    d.LookupCaptions = QStringLiteral("原料代号;原料名称;原料规格");
    d.LookupSearchField.clear();
    d.LookupTitle.clear();
    d.ShowLookup(qryMain);
}

// An amount is always the product of the quantity and its price, to the cent: it is worked out
// again at every Enter in the quantity and at every save, and is empty while either is missing.
void TfrmMMbuyApply::computeAmounts() {
    if (!qryMain.editing())
        return;
    const QVariant qty = qryMain.value(QStringLiteral("buyQty"));
    const std::pair<const char*, const char*> amounts[] = {{"matPrice", "buyMatCost"},
                                                           {"tranPrice", "buyTranCost"}};
    for (const auto& [priceField, amountField] : amounts) {
        const QVariant price = qryMain.value(QString::fromLatin1(priceField));
        // Null and blank text both count as missing, but zero does not: a freight price of 0 gives
        // a freight of 0, while an empty one gives an empty freight.
        const bool known = !qty.isNull() && !qty.toString().trimmed().isEmpty() && !price.isNull() &&
                           !price.toString().trimmed().isEmpty();
        // With a quantity of 12.5 and a price of 3.333 the product 41.6625 is stored as 41.66.
        // Writing null in the other case also wipes an amount worked out earlier from a price
        // since removed.
        qryMain.setValue(QString::fromLatin1(amountField),
                         known ? QVariant(money(qty.toDouble() * price.toDouble())) : QVariant());
    }
}

void TfrmMMbuyApply::edtBuyQtyKeyDown(int key) {
    // Qt reports the main Enter key and the one on the keypad as different keys, so both are
    // tested.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        computeAmounts();
}

bool TfrmMMbuyApply::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtBuyQty && event->type() == QEvent::KeyPress) {
        // The cast is valid only after the event type has been tested. The key is copied into the
        // lambda, and the event is still passed on below, so Enter keeps its usual effect in the
        // editor.
        const int key = static_cast<QKeyEvent*>(event)->key();
        forms::runHandler([this, key] { edtBuyQtyKeyDown(key); });
    }
    return forms::TfrmBaseGrid::eventFilter(watched, event);
}

void TfrmMMbuyApply::spdSaveClick() {
    // The amounts must be in the row before the base class saves it. When CheckRequired returns a
    // non-empty result they are left alone, and the base class is called all the same.
    if (qryMain.editing() && CheckRequired().isEmpty())
        computeAmounts();
    forms::TfrmBaseGrid::spdSaveClick();
}

}  // namespace torva::materials
