/*
 * Runs the purchase order screen on the bill framework: kSpec hands the base class its SQL and
 * field names, the constructor builds the header editors and the line grid, and FormShow loads the
 * lookups and reads the hand-entry switch into manual_. That flag then decides whether orders and
 * lines can be entered or the line buttons just open source documents. Line changes are guarded by
 * step in CheckEditFlag and again before the post; both use CheckOrderOpen, which relies on the
 * received quantity kept in storedYjsl_ since the edit began. The change list and the closed-flag
 * update are protected helpers for derived screens.
 */
#include "stores/UDmCaiGouDan.h"

#include "framework/core/Udm.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"
#include "stores/UDmChainOpen.h"
#include "stores/storespub.h"

#include <QDate>
#include <QToolButton>

namespace torva::stores {

namespace {

// The date range is half open: an order dated exactly :bdate is listed, one dated exactly :edate
// is not. The %1 stands right after the date condition, which is why kPersonFilter begins with a
// space and "and".
constexpr char16_t kListSql[] =
    uR"(select * from Dm_PurchaseZd where compid = :compid and pudate >= :bdate and pudate < :edate%1 order by purid)";
constexpr char16_t kPersonFilter[] = u" and cgry = :cgry";
constexpr char16_t kOneSql[] = uR"(select * from Dm_PurchaseZd where purid = :purid)";
// One :since limits both the order date and the receipts. A single receipt line on or after it, in
// the same company and factory, hides the whole order; an older receipt does not. A null shjg
// counts as '0', so such an order is listed among the unaudited ones.
constexpr char16_t kChangeListSql[] =
    uR"(select * from Dm_PurchaseZd h
where h.compid = :compid and h.factid = :factid and h.pudate >= :since
  and not exists (select 1 from Dm_JinHuoDanMx l join Dm_JinHuoDanZd j on j.jhdh = l.jhdh
                  where l.cgdh = h.purid and j.compid = :compid and j.factid = :factid and j.jhrq >= :since)
  and coalesce(nullif(h.shjg, ''), '0') = :shjg
order by h.purid)";
constexpr char16_t kLinesSql[] = uR"(select * from Dm_PurchaseMx where purid = :purid order by itemid)";
constexpr char16_t kOrderCaption[] = u"采购作业";
constexpr char16_t kDetailKey[] = u"frmPurchaseDetail";
// The month guards only the audit, of the order date.
constexpr forms::BillSpec kSpec{.listSql = kListSql,
                                .textFilter = kPersonFilter,
                                .textParam = u"cgry",
                                .linesSql = kLinesSql,
                                .key = u"purid",
                                .dateField = u"pudate",
                                .monthField = u"pudate",
                                .linesTable = u"Dm_PurchaseMx",
                                .deleteProc = u"PDm_PurchaseZd_Delete",
                                .deleteParam = u"@purid",
                                .widthsKey = kDetailKey,
                                .numberCaption = kOrderCaption,
                                .zzrqOnAdd = false,
                                .reopenLines = true};
// The order is closed when no line has more ordered than received, with nulls counted as 0. Lines
// of 100 ordered and 100 received, and 50 ordered and 40 received, give '0' because 50 > 40; once
// the second has 50 or more received, the flag becomes '1'. With no lines at all nothing is
// outstanding, so the result is also '1'.
constexpr char16_t kCloseSql[] =
    uR"(update Dm_PurchaseZd set jaf = case when exists (select 1 from Dm_PurchaseMx d
where d.purid = :purid and coalesce(d.cgqty, 0) > coalesce(d.yjsl, 0)) then '0' else '1' end where purid = :purid)";

const char16_t kNoAdd[] = u"系统不允许在次作业中新增单据，只能从【询价单】中转入输入！";
const char16_t kClosed[] = u"此采购单已经结案，不能再次编辑！";
const char16_t kReceived[] = u"此项目已经产生进货，不能再次编辑！";
const char16_t kNoLineEdit[] = u"明细项目不能编辑！";
const char16_t kLogic[] = u"你输入的的数据逻辑检查未通过，不能保存！";
const char16_t kNoWarehouse[] = u"请先选择仓库！";

// Several fields appear twice, once as a code with a pick button and once as a read-only name
// looked up from the same field. The captions also act as keys: lineButton, linkClicked,
// setLineLookups and the read-only and visibility calls in FormShow find columns by them, so a
// caption must be changed in all these places together. The two button columns marked read-only,
// 请购单号 and 询价单号, are links to source documents and not picks.
constexpr forms::LineColumn kLineColumns[] = {
    {u"项次", u"itemid", 40, ui::EditorKind::Text, true},
    {u"厂别代号", u"factid", 60, ui::EditorKind::ButtonEdit, false},
    {u"厂别名称", u"factid", 90, ui::EditorKind::LookupCombo, true},
    {u"仓库编号", u"whid", 70, ui::EditorKind::ButtonEdit, false},
    {u"仓库名称", u"whid", 90, ui::EditorKind::LookupCombo, true},
    {u"储位编号", u"storeid", 70, ui::EditorKind::ButtonEdit, false},
    {u"储位名称", u"storeid", 90, ui::EditorKind::LookupCombo, true},
    {u"物料编码", u"matid", 90, ui::EditorKind::ButtonEdit, false},
    {u"物料简称", u"matid", 110, ui::EditorKind::LookupCombo, true},
    {u"单位", u"unitid", 50, ui::EditorKind::Text, true},
    {u"采购数量", u"cgqty", 70, ui::EditorKind::Text, false},
    {u"单价", u"price", 70, ui::EditorKind::Text, false},
    {u"金额", u"amt", 80, ui::EditorKind::Text, true},
    {u"交货日期", u"jhrq", 90, ui::EditorKind::Date, false},
    {u"已交数量", u"yjsl", 70, ui::EditorKind::Text, true},
    {u"折扣比率", u"zkbl", 60, ui::EditorKind::Text, false},
    {u"扣税金额", u"ksje", 70, ui::EditorKind::Text, false},
    {u"部门编号", u"qgbm", 70, ui::EditorKind::ButtonEdit, false},
    {u"请购部门", u"qgbm", 90, ui::EditorKind::LookupCombo, true},
    {u"请购单号", u"qgdh", 110, ui::EditorKind::ButtonEdit, true},
    {u"请购单项次", u"qgxc", 60, ui::EditorKind::Text, true},
    {u"询价单号", u"xjdh", 110, ui::EditorKind::ButtonEdit, true},
    {u"询价单项次", u"xjxc", 60, ui::EditorKind::Text, true},
    {u"备注信息", u"bzxx", 120, ui::EditorKind::Text, false}};

}  // namespace

TfrmDmCaiGouDan::TfrmDmCaiGouDan(QWidget* parent)
    : forms::TfrmBaseGridBill(parent, kSpec),
      qryFactory(this),
      qryDept(this),
      qryEmployee(this),
      qryMaterial(this),
      qryWarehouse(this),
      qryUnit(this),
      qryLocation(this),
      qryTaxClass(this),
      qryBuyClass(this),
      qryDelivery(this),
      qryTrade(this),
      qryCurrency(this),
      qrySupplier(this) {
    setObjectName(QStringLiteral("frmDmCaiGouDan"));
    setWindowTitle(QString::fromUtf16(kOrderCaption));
    gdtv->addColumns(
        {{u"采购单号", u"purid", 110}, {u"采购日期", u"pudate", 90}, {u"厂别代号", u"factid", 60},
         {u"采购部门", u"deptid", 80}, {u"使用部门", u"sybm", 80},   {u"采购人员", u"cgry", 70},
         {u"厂商编码", u"csbm", 80},   {u"交货日期", u"jhrq", 90},   {u"扣税类别", u"kslb", 70},
         {u"采购类别", u"cglb", 70},   {u"交货方式", u"jhfs", 70},   {u"交易方式", u"jyfs", 70},
         {u"交易币别", u"jybb", 60},   {u"来源单号", u"lydh", 110},  {u"受订单号", u"ordid", 90},
         {u"审核人员", u"shry", 70},   {u"审核日期", u"shrq", 90},   {u"审核结果", u"shjg", 60},
         {u"结案否", u"jaf", 50},      {u"更新人员", u"updid", 70},  {u"更新时间", u"updtime", 120},
         {u"备注信息", u"bzxx", 150}});
    // The closed flag is drawn as a check box; a negative index means the caption was not found,
    // and the column is then left alone.
    if (const int at = gdtv->columnOfCaption(u"结案否"); at >= 0)
        gdtv->column(at).editor = ui::EditorKind::Check;

    addFilter(QStringLiteral("采购日期"), QStringLiteral("采购人员工号"));

    ui::EditorGrid block = addHeader(true, 4);
    auto* purid = block.add<ui::DbEdit>(0, 0, QStringLiteral("采购单号"), QStringLiteral("purid"));
    // keepReadOnly, here and below, marks the header fields the user does not type: the order
    // number, the source number, the audit data, the closed flag and the updater.
    purid->keepReadOnly = true;
    edtPurid = purid;
    block.add<ui::DbDateEdit>(0, 1, QStringLiteral("采购日期"), QStringLiteral("pudate"));
    dblcbFactid =
        block.add<ui::DbLookupCombo>(0, 2, QStringLiteral("厂别代号"), QStringLiteral("factid"), true);
    dblcbDept =
        block.add<ui::DbLookupCombo>(0, 3, QStringLiteral("采购部门"), QStringLiteral("deptid"), true);
    dblcbSybm = block.add<ui::DbLookupCombo>(1, 0, QStringLiteral("使用部门"), QStringLiteral("sybm"), true);
    dblcbCgry = block.add<ui::DbLookupCombo>(1, 1, QStringLiteral("采购人员"), QStringLiteral("cgry"), true);
    dblcbCsbm = block.add<ui::DbLookupCombo>(1, 2, QStringLiteral("厂商编码"), QStringLiteral("csbm"), true);
    block.add<ui::DbDateEdit>(1, 3, QStringLiteral("交货日期"), QStringLiteral("jhrq"));
    dblcbKslb = block.add<ui::DbLookupCombo>(2, 0, QStringLiteral("扣税类别"), QStringLiteral("kslb"), true);
    dblcbCglb = block.add<ui::DbLookupCombo>(2, 1, QStringLiteral("采购类别"), QStringLiteral("cglb"), true);
    dblcbJhfs = block.add<ui::DbLookupCombo>(2, 2, QStringLiteral("交货方式"), QStringLiteral("jhfs"));
    dblcbJyfs = block.add<ui::DbLookupCombo>(2, 3, QStringLiteral("交易方式"), QStringLiteral("jyfs"), true);
    dblcbJybb = block.add<ui::DbLookupCombo>(3, 0, QStringLiteral("交易币别"), QStringLiteral("jybb"), true);
    block.add<ui::DbEdit>(3, 1, QStringLiteral("来源单号"), QStringLiteral("lydh"))->keepReadOnly = true;
    block.add<ui::DbEdit>(3, 2, QStringLiteral("受订单号"), QStringLiteral("ordid"));
    block.add<ui::DbEdit>(3, 3, QStringLiteral("审核人员"), QStringLiteral("shry"))->keepReadOnly = true;
    block.add<ui::DbDateEdit>(4, 0, QStringLiteral("审核日期"), QStringLiteral("shrq"))->keepReadOnly = true;
    addAuditResult(block, 4, 1);
    block.addCheck(4, 2, QStringLiteral("结案否"), QStringLiteral("jaf"))->keepReadOnly = true;
    block.add<ui::DbEdit>(4, 3, QStringLiteral("更新人员"), QStringLiteral("updid"))->keepReadOnly = true;
    block.add<ui::DbEdit>(5, 0, QStringLiteral("备注信息"), QStringLiteral("bzxx"), false, 3);
    block.stretchEditorColumns();

    addLinesPage(QStringLiteral("采购明细"), kLineColumns);
    // A new line starts with the header's factory and nothing received. storedYjsl_ is reset as
    // well, because it may still hold the quantity of a line edited earlier: a leftover 30 would
    // make CheckOrderOpen refuse the new line as received.
    qryDetail.onNewRecord.add([this](db::Dataset& d) {
        d.setValue(QStringLiteral("factid"), qryMain.value(QStringLiteral("factid")));
        d.setValue(QStringLiteral("yjsl"), 0);
        storedYjsl_ = 0;
    });
    // The received quantity is taken as the edit starts, before anything can be typed over it.
    qryDetail.afterEdit.add(
        [this](db::Dataset& d) { storedYjsl_ = d.value(QStringLiteral("yjsl")).toDouble(); });
    qryDetail.afterPost.add([this](db::Dataset&) { dstDetailAfterPost(); });
    connectLists({&qryFactory, &qryDept, &qryEmployee, &qryMaterial, &qryWarehouse, &qryUnit, &qryLocation,
                  &qryTaxClass, &qryBuyClass, &qryDelivery, &qryTrade, &qryCurrency, &qrySupplier});
    // The row is ignored because linkClicked reads the current record of qryDetail; the column
    // alone decides which document is opened.
    connect(gdtvDetail, &ui::GridTableView::cellDoubleClicked, this,
            [this](int, int column) { forms::runHandler([this, column] { linkClicked(column); }); });
}

void TfrmDmCaiGouDan::FormShow() {
    forms::TfrmBaseGridBill::FormShow();
    lib::LoadFactories(qryFactory);
    ui::showLookupItems(qryFactory, dblcbFactid, gdtv, QStringLiteral("factid"));
    lib::LoadDepartments(qryDept);
    ui::showLookupItems(qryDept, dblcbDept, gdtv, QStringLiteral("deptid"));
    ui::showLookupItems(qryDept, dblcbSybm, gdtv, QStringLiteral("sybm"));
    lib::LoadEmployees(qryEmployee);
    ui::showLookupItems(qryEmployee, dblcbCgry, gdtv, QStringLiteral("cgry"));
    lib::LoadSuppliers(qrySupplier);
    ui::showLookupItems(qrySupplier, dblcbCsbm, gdtv, QStringLiteral("csbm"));
    // Each list is found by its name in the base data, so the text must equal the name it is kept
    // under; 币别设置, for instance, is the CodeType set by the currency screen. The same query serves
    // the header editor and the column of the order grid.
    const std::tuple<db::Dataset*, const char16_t*, ui::DbLookupCombo*, const char16_t*> lists[] = {
        {&qryTaxClass, u"扣税类别设置", dblcbKslb, u"kslb"},
        {&qryBuyClass, u"采购类型设置", dblcbCglb, u"cglb"},
        {&qryDelivery, u"交货方式", dblcbJhfs, u"jhfs"},
        {&qryTrade, u"交易方式", dblcbJyfs, u"jyfs"},
        {&qryCurrency, u"币别设置", dblcbJybb, u"jybb"}};
    for (const auto& [query, list, editor, field] : lists) {
        lib::LoadBaseData(*query, QString::fromUtf16(list));
        ui::showLookupItems(*query, editor, gdtv, QString::fromUtf16(field));
    }
    lib::LoadMaterialNames(qryMaterial);
    lib::LoadWarehouseNames(qryWarehouse);
    lib::LoadLocationNames(qryLocation);
    lib::LoadUnits(qryUnit);
    setLineLookups({{u"厂别名称", &qryFactory},
                    {u"仓库名称", &qryWarehouse},
                    {u"储位名称", &qryLocation},
                    {u"物料简称", &qryMaterial},
                    {u"请购部门", &qryDept}});
    // The switch is read at every show, and the line grid follows it: when it is off there is no
    // new-line button, no append row and no automatic editing, and quantity and price become
    // read-only. applyColumns comes last, after the column flags have been set.
    manual_ = core::ReadParmBool(QStringLiteral("DM_CGZY_NEW"));
    spdDNew->setEnabled(manual_);
    gdtvDetail->setNewItemRowVisible(manual_);
    gdtvDetail->setAppendingAllowed(manual_);
    gdtvDetail->setAutoEdit(manual_);
    setPurchaseReadOnly(gdtvDetail, {u"采购数量", u"单价"}, !manual_);
    setPurchaseVisible(gdtvDetail, {u"储位编号", u"储位名称"}, dmod().DM_Store_Enable);
    gdtv->applyColumns();
}

// Whole days: an order dated on the 60th day before the server's date is still listed.
void TfrmDmCaiGouDan::openChangeList() {
    // The server's clock is used so that workstations with different clocks get the same list.
    // Dropping the time before subtracting makes the limit a midnight: 30 June at 14:30 gives 1
    // May at 00:00.
    const QDate today = dmod().dbcon.scalar(QStringLiteral("select getdate()")).toDateTime().date();
    openList(QString::fromUtf16(kChangeListSql),
             {{QStringLiteral("compid"), dmod().CompID},
              {QStringLiteral("factid"), dmod().FactID},
              {QStringLiteral("since"), QDateTime(today.addDays(-60), QTime(0, 0))},
              {QStringLiteral("shjg"), dmod().Dm_CGD_SH ? QStringLiteral("1") : QStringLiteral("0")}},
             windowTitle() + QStringLiteral("Detail"));
}

void TfrmDmCaiGouDan::ShowBill(const QString& number) {
    // The date and buyer filters play no part here, so an order is found however old it is.
    openList(QString::fromUtf16(kOneSql), {{QStringLiteral("purid"), number.trimmed()}});
}

// Orders entered here and in the change screen are numbered under the order screen's rule.
void TfrmDmCaiGouDan::spdAddClick() {
    // The refusal comes before the base class is called, so no new record is begun.
    if (!manual_)
        throw db::RefusedError(QString::fromUtf16(kNoAdd));
    forms::TfrmBaseGridBill::spdAddClick();
}

void TfrmDmCaiGouDan::SetNewDefaults() {
    // The login user becomes the buyer, and the order starts unaudited and open, the states that
    // the audit check and CheckOrderOpen read later.
    qryMain.setValue(QStringLiteral("cgry"), dmod().UserID);
    qryMain.setValue(QStringLiteral("shjg"), QStringLiteral("0"));
    qryMain.setValue(QStringLiteral("jaf"), QStringLiteral("0"));
}

void TfrmDmCaiGouDan::gdtvCellClick() {
    forms::TfrmBaseGridBill::gdtvCellClick();
    // Set after the base call so that the hand-entry switch has the last word on automatic
    // editing, as in FormShow.
    gdtvDetail->setAutoEdit(manual_);
}

// Does nothing when there is no order, and tests just the closed flag when there are no lines. For
// a line being edited the stored quantity counts, not the typed one: a line stored with 0 passes
// even if 5 has been typed, while one stored with 5 is refused even if 0 has been typed.
void TfrmDmCaiGouDan::CheckOrderOpen() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    if (text(qryMain, "jaf") == QLatin1String("1"))
        throw db::RefusedError(QString::fromUtf16(kClosed));
    if (!qryDetail.active() || qryDetail.isEmpty())
        return;
    // The line as stored: a change screen may type the received quantity of an unreceived line.
    const double yjsl =
        qryDetail.editing() ? storedYjsl_ : qryDetail.value(QStringLiteral("yjsl")).toDouble();
    if (yjsl > 0)
        throw db::RefusedError(QString::fromUtf16(kReceived));
}

// The header is guarded by its audit alone; receipts do not block the un-audit, the month of the
// order date does. Lines: saved header, open order and unreceived line, then the audit.
void TfrmDmCaiGouDan::CheckEditFlag(forms::BillStep step) {
    switch (step) {
        case forms::BillStep::Audit:
        case forms::BillStep::AntiAudit:
            CheckPostingMonth();
            break;
        case forms::BillStep::LineNew:
        case forms::BillStep::LineEdit:
        case forms::BillStep::LineDelete:
            // The first check that fails stops the step and gives its own message, so an unsaved
            // header is reported before a closed order or received line, and those before the
            // audit.
            lib::CheckHeaderSaved(qryMain);
            CheckOrderOpen();
            lib::CheckBillAudited(text(qryMain, "shjg"));
            break;
        default:
            lib::CheckBillAudited(text(qryMain, "shjg"));
            break;
    }
}

// The warehouse is checked against the line's own factory (the header's when the line has none),
// as its pick offers that factory's warehouses.
void TfrmDmCaiGouDan::dstDetailBeforePost() {
    lib::CheckHeaderSaved(qryMain);
    // The guards are applied again at the post, since passing them when the edit began does not
    // prove that they still hold. While the line is in edit, CheckOrderOpen judges it by
    // storedYjsl_.
    if (!manual_)
        throw db::RefusedError(QString::fromUtf16(kNoLineEdit));
    lib::CheckBillAudited(text(qryMain, "shjg"));
    CheckOrderOpen();
    QString factid = text(qryDetail, "factid");
    if (factid.isEmpty())
        factid = text(qryMain, "factid");
    const QString whid = text(qryDetail, "whid");
    // The tests run left to right and stop at the first failure, so the location is looked at only
    // once the warehouse fits the factory. Every failure gives the same message, and the exception
    // keeps the line from being stored.
    if (!lib::CheckUnitConversion(text(qryDetail, "matid"), text(qryDetail, "unitid")) ||
        !lib::CheckWarehouseOfFactory(factid, whid) ||
        !lib::CheckStorageLocation(whid, text(qryDetail, "storeid")))
        throw db::RefusedError(QString::fromUtf16(kLogic));
    // The amount column is read-only, so the amount is worked out here from the values about to be
    // stored: price 2.5 times quantity 40 gives 100. Discount and tax do not enter into it.
    // Numbering follows last, so a refused line does not reach it.
    qryDetail.setValue(QStringLiteral("amt"), qryDetail.value(QStringLiteral("price")).toDouble() *
                                                  qryDetail.value(QStringLiteral("cgqty")).toDouble());
    numberLine();
}

// Empty for the plain order. The constructor's afterPost handler calls it after a line is stored,
// and being virtual it lets a derived screen add its own work there.
void TfrmDmCaiGouDan::dstDetailAfterPost() {}

QString TfrmDmCaiGouDan::recomputeClosed(bool refresh) {
    const QString purid = text(qryMain, "purid");
    const QString before = text(qryMain, "jaf");
    // The update works on the stored lines, so changes not yet posted do not count. The flag is
    // then read back from the server, because the current row of qryMain still holds the old
    // value.
    dmod().dbcon.exec(QString::fromUtf16(kCloseSql), {{QStringLiteral("purid"), purid}});
    const QString after = dmod()
                              .dbcon
                              .scalar(QStringLiteral("select jaf from Dm_PurchaseZd where purid = :purid"),
                                      {{QStringLiteral("purid"), purid}})
                              .toString()
                              .trimmed();
    // A header in edit is not refreshed, as that could discard what the user has typed; the caller
    // still gets the new flag from the return value.
    if (refresh && after != before && !qryMain.editing())
        qryMain.refresh();
    return after;
}

void TfrmDmCaiGouDan::lineButton(int column) {
    const QString caption = gdtvDetail->column(column).caption;
    // Without hand entry every button acts as a link, and read-only columns do so even with it.
    // This is how the inquiry and requisition numbers open their documents in both modes.
    if (!manual_ || gdtvDetail->column(column).readOnly) {
        linkClicked(column);
        return;
    }
    if (caption == QStringLiteral("厂别代号")) {
        lib::PickFactoryDS(qryDetail, QStringLiteral("factid"));
        return;
    }
    const bool audited = text(qryMain, "shjg") == QLatin1String("1");
    if (audited) {
        linkClicked(column);
        return;
    }
    if (caption == QStringLiteral("仓库编号")) {
        QString factid = text(qryDetail, "factid");
        if (factid.isEmpty())
            factid = text(qryMain, "factid");
        lib::PickWarehouseDS(qryDetail, QStringLiteral("whid"), factid);
    } else if (caption == QStringLiteral("储位编号")) {
        // Locations are offered for one warehouse, so without a warehouse there is nothing to
        // choose from; the user is warned and the line stays as it was.
        if (text(qryDetail, "whid").isEmpty()) {
            ui::warning(QString::fromUtf16(kNoWarehouse));
            return;
        }
        lib::PickStorageLocationDS(qryDetail, QStringLiteral("storeid"), text(qryDetail, "whid"));
    } else if (caption == QStringLiteral("部门编号")) {
        lib::PickDepartmentDS(qryDetail, QStringLiteral("qgbm"), dmod().CompID);
    } else if (caption == QStringLiteral("物料编码")) {
        // The unit is replaced only when a material was really picked, so cancelling keeps the old
        // pair. Its column is read-only, and dstDetailBeforePost checks the unit against the
        // material, so the two must change together.
        if (lib::PickMaterialDS(qryDetail, QStringLiteral("matid")))
            qryDetail.setValue(QStringLiteral("unitid"), dmod().MaterialUnit(text(qryDetail, "matid"), 2));
    } else {
        linkClicked(column);
    }
}

void TfrmDmCaiGouDan::linkClicked(int column) {
    if (!qryDetail.active() || qryDetail.isEmpty())
        return;
    const QString caption = gdtvDetail->column(column).caption;
    // A link needs both the right caption and a number in the line; a line entered by hand without
    // a source document, or any other column, does nothing.
    if (caption == QStringLiteral("询价单号") && !text(qryDetail, "xjdh").isEmpty())
        OpenChainDocument(this, QStringLiteral("询价(议比价)单"), text(qryDetail, "xjdh"));
    else if (caption == QStringLiteral("请购单号") && !text(qryDetail, "qgdh").isEmpty())
        OpenChainDocument(this, QStringLiteral("请购作业"), text(qryDetail, "qgdh"));
}

}  // namespace torva::stores
