#include "stores/UDmCaiGouDan.h"

#include "framework/core/Udm.h"
#include "framework/forms/linespage.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"
#include "stores/UDmChainOpen.h"
#include "stores/UDmPurchaseGrid.h"

#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::stores {

namespace {

constexpr char16_t kListSql[] =
    uR"(select * from Dm_PurchaseZd where compid = :compid and pudate >= :bdate and pudate < :edate%1 order by purid)";
constexpr char16_t kPersonFilter[] = u" and cgry = :cgry";
constexpr char16_t kOneSql[] = uR"(select * from Dm_PurchaseZd where purid = :purid)";
constexpr char16_t kChangeListSql[] =
    uR"(select * from Dm_PurchaseZd h
where h.compid = :compid and h.factid = :factid and h.pudate >= :since
  and not exists (select 1 from Dm_JinHuoDanMx l join Dm_JinHuoDanZd j on j.jhdh = l.jhdh
                  where l.cgdh = h.purid and j.compid = :compid and j.factid = :factid and j.jhrq >= :since)
  and coalesce(nullif(h.shjg, ''), '0') = :shjg
order by h.purid)";
constexpr char16_t kLinesSql[] = uR"(select * from Dm_PurchaseMx where purid = :purid order by itemid)";
constexpr char16_t kCloseSql[] =
    uR"(update Dm_PurchaseZd set jaf = case when exists (select 1 from Dm_PurchaseMx d
where d.purid = :purid and coalesce(d.cgqty, 0) > coalesce(d.yjsl, 0)) then '0' else '1' end where purid = :purid)";
constexpr char16_t kMaterialsSql[] = uR"(select matid, mCnName from Dm_Material order by matid)";
constexpr char16_t kWarehousesSql[] =
    uR"(select whid, whname from DM_WareHouseZd where compid = :compid order by whid)";
constexpr char16_t kLocationsSql[] =
    uR"(select areaid, aname from DM_WareHouseMx where compid = :compid order by areaid)";

const char16_t kOrderCaption[] = u"采购作业";
const char16_t kDetailKey[] = u"frmPurchaseDetail";
const char16_t kNoAdd[] = u"系统不允许在次作业中新增单据，只能从【询价单】中转入输入！";
const char16_t kClosed[] = u"此采购单已经结案，不能再次编辑！";
const char16_t kReceived[] = u"此项目已经产生进货，不能再次编辑！";
const char16_t kNoLineEdit[] = u"明细项目不能编辑！";
const char16_t kLogic[] = u"你输入的的数据逻辑检查未通过，不能保存！";
const char16_t kNoWarehouse[] = u"请先选择仓库！";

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
    : forms::TfrmBaseGrid(parent),
      qryDetail(this),
      qryFactory(this),
      qryDept(this),
      qryEmployee(this),
      qryMaterial(this),
      qryWarehouse(this),
      qryUnit(this),
      qryLocation(this),
      qryAuditResult(this),
      qryTaxClass(this),
      qryBuyClass(this),
      qryDelivery(this),
      qryTrade(this),
      qryCurrency(this),
      qrySupplier(this) {
    setObjectName(QStringLiteral("frmDmCaiGouDan"));
    setWindowTitle(QString::fromUtf16(kOrderCaption));
    // The audit buttons follow the audit right.
    spdAudit->setProperty("Tag", 0);
    spdAntiAudit->setProperty("Tag", 0);
    gdtv->addColumns(
        {{u"采购单号", u"purid", 110}, {u"采购日期", u"pudate", 90}, {u"厂别代号", u"factid", 60},
         {u"采购部门", u"deptid", 80}, {u"使用部门", u"sybm", 80},   {u"采购人员", u"cgry", 70},
         {u"厂商编码", u"csbm", 80},   {u"交货日期", u"jhrq", 90},   {u"扣税类别", u"kslb", 70},
         {u"采购类别", u"cglb", 70},   {u"交货方式", u"jhfs", 70},   {u"交易方式", u"jyfs", 70},
         {u"交易币别", u"jybb", 60},   {u"来源单号", u"lydh", 110},  {u"受订单号", u"ordid", 90},
         {u"审核人员", u"shry", 70},   {u"审核日期", u"shrq", 90},   {u"审核结果", u"shjg", 60},
         {u"结案否", u"jaf", 50},      {u"更新人员", u"updid", 70},  {u"更新时间", u"updtime", 120},
         {u"备注信息", u"bzxx", 150}});
    if (const int at = gdtv->columnOfCaption(u"结案否"); at >= 0)
        gdtv->column(at).editor = ui::EditorKind::Check;

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    pnlFilter = new QWidget(pnlMain);
    auto* filterRow = new QHBoxLayout(pnlFilter);
    filterRow->setContentsMargins(0, 0, 0, 0);
    filter = forms::addDateRange(filterRow, pnlFilter, QStringLiteral("采购日期"),
                                 QStringLiteral("采购人员工号"), QStringLiteral("edtPerson"));
    filterRow->addStretch();
    panel->addWidget(pnlFilter);

    auto* top = new QHBoxLayout();
    auto* editors = new QWidget(pnlMain);
    auto* grid = new QGridLayout(editors);
    grid->setContentsMargins(6, 6, 6, 6);
    ui::EditorGrid block(grid, &dsMain, 4, QStringLiteral("edt"));
    auto* purid = block.add<ui::DbEdit>(0, 0, QStringLiteral("采购单号"), QStringLiteral("purid"));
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
    block.add<ui::DbEdit>(4, 1, QStringLiteral("审核结果"), QStringLiteral("shjg"))->keepReadOnly = true;
    block.addCheck(4, 2, QStringLiteral("结案否"), QStringLiteral("jaf"))->keepReadOnly = true;
    block.add<ui::DbEdit>(4, 3, QStringLiteral("更新人员"), QStringLiteral("updid"))->keepReadOnly = true;
    block.add<ui::DbEdit>(5, 0, QStringLiteral("备注信息"), QStringLiteral("bzxx"), false, 3);
    block.stretchEditorColumns();
    top->addWidget(editors, 1);
    matPhoto = new QLabel(pnlMain);
    matPhoto->setObjectName(QStringLiteral("matPhoto"));
    matPhoto->setFixedSize(160, 140);
    matPhoto->setFrameShape(QFrame::Box);
    matPhoto->setScaledContents(true);
    matPhoto->installEventFilter(this);
    top->addWidget(matPhoto);
    panel->addLayout(top);

    auto* tabs = new QTabWidget(pnlMain);
    const forms::LinesPage lines =
        forms::makeLinesPage(tabs, qryDetail, kLineColumns,
                             {{&spdDNew, u"spdDNew", u"新增", [this] { spdDNewClick(); }},
                              {&spdDEdit, u"spdDEdit", u"修改", [this] { spdDEditClick(); }},
                              {&spdDDel, u"spdDDel", u"删除", [this] { spdDDelClick(); }},
                              {&spdDSave, u"spdDSave", u"保存", [this] { spdDSaveClick(); }},
                              {&spdDCancel, u"spdDCancel", u"取消", [this] { spdDCancelClick(); }}});
    gdtvDetail = lines.grid;
    pnlLines = lines.page;
    tabs->addTab(lines.page, QStringLiteral("采购明细"));
    panel->addWidget(tabs, 1);

    qryDetail.setConnection(&dmod().dbcon);
    qryDetail.setSQL(QString::fromUtf16(kLinesSql));
    qryDetail.setMaster(&qryMain, {{QStringLiteral("purid"), QStringLiteral("purid")}});
    qryDetail.onNewRecord.add([this](db::Dataset& d) {
        d.setValue(QStringLiteral("purid"), qryMain.value(QStringLiteral("purid")));
        d.setValue(QStringLiteral("itemid"), 0);
        d.setValue(QStringLiteral("factid"), qryMain.value(QStringLiteral("factid")));
        d.setValue(QStringLiteral("yjsl"), 0);
        storedYjsl_ = 0;
    });
    qryDetail.afterEdit.add(
        [this](db::Dataset& d) { storedYjsl_ = d.value(QStringLiteral("yjsl")).toDouble(); });
    qryDetail.beforePost.add([this](db::Dataset&) { dstDetailBeforePost(); });
    qryDetail.afterPost.add([this](db::Dataset&) { dstDetailAfterPost(); });
    for (db::Dataset* d :
         {&qryFactory, &qryDept, &qryEmployee, &qryMaterial, &qryWarehouse, &qryUnit, &qryLocation,
          &qryAuditResult, &qryTaxClass, &qryBuyClass, &qryDelivery, &qryTrade, &qryCurrency, &qrySupplier})
        d->setConnection(&dmod().dbcon);
    const auto photo = [this] {
        showMaterialPhoto(matPhoto,
                          qryDetail.active() && !qryDetail.isEmpty() ? text(qryDetail, "matid") : QString());
    };
    connect(&qryDetail, &db::Dataset::currentChanged, this, photo);
    connect(&qryDetail, &db::Dataset::reset, this, photo);
    connect(gdtvDetail, &ui::GridTableView::editButtonClicked, this,
            [this](int, int column) { forms::runHandler([this, column] { lineButton(column); }); });
    connect(gdtvDetail, &ui::GridTableView::cellDoubleClicked, this,
            [this](int, int column) { forms::runHandler([this, column] { linkClicked(column); }); });
}

void TfrmDmCaiGouDan::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    const db::Params company{{QStringLiteral("compid"), dmod().CompID}};
    lib::LoadFactories(qryFactory);
    ui::showLookupItems(qryFactory, dblcbFactid, gdtv, QStringLiteral("factid"));
    lib::LoadDepartments(qryDept);
    ui::showLookupItems(qryDept, dblcbDept, gdtv, QStringLiteral("deptid"));
    ui::showLookupItems(qryDept, dblcbSybm, gdtv, QStringLiteral("sybm"));
    lib::LoadEmployees(qryEmployee);
    ui::showLookupItems(qryEmployee, dblcbCgry, gdtv, QStringLiteral("cgry"));
    lib::LoadSuppliers(qrySupplier);
    ui::showLookupItems(qrySupplier, dblcbCsbm, gdtv, QStringLiteral("csbm"));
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
    lib::LoadAuditResults(qryAuditResult);
    ui::showLookupItems(qryAuditResult, nullptr, gdtv, QStringLiteral("shjg"));
    dmod().OpenBizQuery(QString::fromUtf16(kMaterialsSql), qryMaterial);
    dmod().OpenBizQuery(QString::fromUtf16(kWarehousesSql), qryWarehouse, company);
    dmod().OpenBizQuery(QString::fromUtf16(kLocationsSql), qryLocation, company);
    lib::LoadUnits(qryUnit);
    ui::showLookupItems(qryFactory, gdtvDetail, gdtvDetail->columnOfCaption(u"厂别名称"));
    ui::showLookupItems(qryWarehouse, gdtvDetail, gdtvDetail->columnOfCaption(u"仓库名称"));
    ui::showLookupItems(qryLocation, gdtvDetail, gdtvDetail->columnOfCaption(u"储位名称"));
    ui::showLookupItems(qryMaterial, gdtvDetail, gdtvDetail->columnOfCaption(u"物料简称"));
    ui::showLookupItems(qryDept, gdtvDetail, gdtvDetail->columnOfCaption(u"请购部门"));
    filter.lastDays(30);
    manual_ = core::ReadParmBool(QStringLiteral("DM_CGZY_NEW"));
    spdDNew->setEnabled(manual_);
    gdtvDetail->setNewItemRowVisible(manual_);
    gdtvDetail->setAppendingAllowed(manual_);
    gdtvDetail->setAutoEdit(manual_);
    setPurchaseReadOnly(gdtvDetail, {u"采购数量", u"单价"}, !manual_);
    setPurchaseVisible(gdtvDetail, {u"储位编号", u"储位名称"}, dmod().DM_Store_Enable);
    gdtv->applyColumns();
}

void TfrmDmCaiGouDan::openList(const QString& sql, const db::Params& params, const QString& detailKey) {
    dmod().OpenBizQuery(sql, qryMain, params);
    if (!qryMain.active())
        return;
    reopenLines();
    dmod().ReadColWidths(*gdtv, windowTitle());
    dmod().ReadColWidths(*gdtvDetail, detailKey);
    SetBrowseButtons();
    dsMain.setAutoEdit(false);
    lib::SetAuditButtons(spdAudit, spdAntiAudit, qryMain);
}

void TfrmDmCaiGouDan::reopenLines() {
    qryDetail.close();
    qryDetail.open();
}

// Whole days: an order dated on the 60th day before the server's date is still listed.
void TfrmDmCaiGouDan::openChangeList() {
    const QDate today = dmod().dbcon.scalar(QStringLiteral("select getdate()")).toDateTime().date();
    openList(QString::fromUtf16(kChangeListSql),
             {{QStringLiteral("compid"), dmod().CompID},
              {QStringLiteral("factid"), dmod().FactID},
              {QStringLiteral("since"), QDateTime(today.addDays(-60), QTime(0, 0))},
              {QStringLiteral("shjg"), dmod().Dm_CGD_SH ? QStringLiteral("1") : QStringLiteral("0")}},
             windowTitle() + QStringLiteral("Detail"));
}

void TfrmDmCaiGouDan::ShowBill(const QString& number) {
    openList(QString::fromUtf16(kOneSql), {{QStringLiteral("purid"), number.trimmed()}},
             QString::fromUtf16(kDetailKey));
}

void TfrmDmCaiGouDan::spdQueryClick() {
    const QString person = filter.text->text().trimmed();
    db::Params p = filter.params({{QStringLiteral("compid"), dmod().CompID}});
    if (!person.isEmpty())
        p.set(QStringLiteral("cgry"), person);
    openList(
        QString::fromUtf16(kListSql).arg(person.isEmpty() ? QString() : QString::fromUtf16(kPersonFilter)), p,
        QString::fromUtf16(kDetailKey));
}

// Orders entered here and in the change screen are numbered under the order screen's rule.
void TfrmDmCaiGouDan::spdAddClick() {
    if (!manual_)
        throw db::RefusedError(QString::fromUtf16(kNoAdd));
    if (!qryMain.active())
        spdQueryClick();
    forms::TfrmBaseGrid::spdAddClick();
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    qryMain.setValue(QStringLiteral("pudate"), QDateTime(QDate::currentDate(), QTime(0, 0)));
    qryMain.setValue(QStringLiteral("factid"), dmod().FactID);
    qryMain.setValue(QStringLiteral("purid"),
                     dmod().NewBillNo(QString::fromUtf16(kOrderCaption), dmod().FactID, now));
    qryMain.setValue(QStringLiteral("compid"), dmod().CompID);
    qryMain.setValue(QStringLiteral("cgry"), dmod().UserID);
    qryMain.setValue(QStringLiteral("shjg"), QStringLiteral("0"));
    qryMain.setValue(QStringLiteral("jaf"), QStringLiteral("0"));
    qryMain.setValue(QStringLiteral("updid"), dmod().UserID);
    qryMain.setValue(QStringLiteral("updtime"), now);
}

void TfrmDmCaiGouDan::spdEditClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    lib::CheckBillAudited(text(qryMain, "shjg"));
    forms::TfrmBaseGrid::spdEditClick();
}

void TfrmDmCaiGouDan::spdSaveClick() {
    if (!qryMain.active())
        return;
    lib::CheckBillAudited(text(qryMain, "shjg"));
    forms::TfrmBaseGrid::spdSaveClick();
}

void TfrmDmCaiGouDan::spdDeleteClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    lib::CheckBillAudited(text(qryMain, "shjg"));
    if (lib::ConfirmExecProc(QStringLiteral("PDm_PurchaseZd_Delete"), QStringLiteral("@purid"),
                             text(qryMain, "purid")))
        spdQueryClick();
}

void TfrmDmCaiGouDan::spdAuditClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    lib::CheckMonthClosed(text(qryMain, "factid"), qryMain.value(QStringLiteral("pudate")));
    lib::AuditHeader(qryMain, true);
    lib::SetAuditButtons(spdAudit, spdAntiAudit, qryMain);
}

// Receipts do not block the un-audit; the month of the order date does.
void TfrmDmCaiGouDan::spdAntiAuditClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    lib::CheckMonthClosed(text(qryMain, "factid"), qryMain.value(QStringLiteral("pudate")));
    lib::AuditHeader(qryMain, false);
    lib::SetAuditButtons(spdAudit, spdAntiAudit, qryMain);
}

void TfrmDmCaiGouDan::gdtvCellClick() {
    forms::TfrmBaseGrid::gdtvCellClick();
    lib::SetAuditButtons(spdAudit, spdAntiAudit, qryMain);
    gdtvDetail->setAutoEdit(manual_);
}

void TfrmDmCaiGouDan::spdColWidthClick() {
    if (gdtv->hasFocus())
        forms::TfrmBaseGrid::spdColWidthClick();
    else
        dmod().SaveColWidths(*gdtvDetail, QString::fromUtf16(kDetailKey));
}

void TfrmDmCaiGouDan::CheckEditFlag() {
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

void TfrmDmCaiGouDan::spdDNewClick() {
    if (!qryMain.active() || qryMain.isEmpty() || !qryDetail.active())
        return;
    lib::CheckHeaderSaved(qryMain);
    CheckEditFlag();
    lib::CheckBillAudited(text(qryMain, "shjg"));
    qryDetail.append();
}

void TfrmDmCaiGouDan::spdDEditClick() {
    if (!qryMain.active() || qryMain.isEmpty() || !qryDetail.active() || qryDetail.isEmpty())
        return;
    lib::CheckHeaderSaved(qryMain);
    CheckEditFlag();
    lib::CheckBillAudited(text(qryMain, "shjg"));
    qryDetail.edit();
}

void TfrmDmCaiGouDan::spdDDelClick() {
    if (!qryMain.active() || qryMain.isEmpty() || !qryDetail.active() || qryDetail.isEmpty())
        return;
    lib::CheckHeaderSaved(qryMain);
    CheckEditFlag();
    lib::CheckBillAudited(text(qryMain, "shjg"));
    lib::DeleteDetailLine(QStringLiteral("Dm_PurchaseMx"), QStringLiteral("purid"),
                          qryMain.value(QStringLiteral("purid")), qryDetail.recNo() + 1);
    reopenLines();
}

void TfrmDmCaiGouDan::spdDSaveClick() {
    if (qryDetail.editing())
        qryDetail.post();
}

void TfrmDmCaiGouDan::spdDCancelClick() {
    if (qryDetail.editing())
        qryDetail.cancel();
}

// The warehouse is checked against the line's own factory (the header's when the line has none),
// as its pick offers that factory's warehouses.
void TfrmDmCaiGouDan::dstDetailBeforePost() {
    lib::CheckHeaderSaved(qryMain);
    if (!manual_)
        throw db::RefusedError(QString::fromUtf16(kNoLineEdit));
    lib::CheckBillAudited(text(qryMain, "shjg"));
    CheckEditFlag();
    QString factid = text(qryDetail, "factid");
    if (factid.isEmpty())
        factid = text(qryMain, "factid");
    const QString whid = text(qryDetail, "whid");
    if (!lib::CheckUnitConversion(text(qryDetail, "matid"), text(qryDetail, "unitid")) ||
        !lib::CheckWarehouseOfFactory(factid, whid) ||
        !lib::CheckStorageLocation(whid, text(qryDetail, "storeid")))
        throw db::RefusedError(QString::fromUtf16(kLogic));
    qryDetail.setValue(QStringLiteral("amt"), qryDetail.value(QStringLiteral("price")).toDouble() *
                                                  qryDetail.value(QStringLiteral("cgqty")).toDouble());
    if (qryDetail.value(QStringLiteral("itemid")).toInt() == 0)
        qryDetail.setValue(QStringLiteral("itemid"), qryDetail.recordCount());
}

void TfrmDmCaiGouDan::dstDetailAfterPost() {}

QString TfrmDmCaiGouDan::recomputeClosed(bool refresh) {
    const QString purid = text(qryMain, "purid");
    const QString before = text(qryMain, "jaf");
    dmod().dbcon.exec(QString::fromUtf16(kCloseSql), {{QStringLiteral("purid"), purid}});
    const QString after = dmod()
                              .dbcon
                              .scalar(QStringLiteral("select jaf from Dm_PurchaseZd where purid = :purid"),
                                      {{QStringLiteral("purid"), purid}})
                              .toString()
                              .trimmed();
    if (refresh && after != before && !qryMain.editing())
        qryMain.refresh();
    return after;
}

void TfrmDmCaiGouDan::lineButton(int column) {
    const QString caption = gdtvDetail->column(column).caption;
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
        if (text(qryDetail, "whid").isEmpty()) {
            ui::warning(QString::fromUtf16(kNoWarehouse));
            return;
        }
        lib::PickStorageLocationDS(qryDetail, QStringLiteral("storeid"), text(qryDetail, "whid"));
    } else if (caption == QStringLiteral("部门编号")) {
        lib::PickDepartmentDS(qryDetail, QStringLiteral("qgbm"), dmod().CompID);
    } else if (caption == QStringLiteral("物料编码")) {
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
    if (caption == QStringLiteral("询价单号") && !text(qryDetail, "xjdh").isEmpty())
        OpenChainDocument(this, QStringLiteral("询价(议比价)单"), text(qryDetail, "xjdh"));
    else if (caption == QStringLiteral("请购单号") && !text(qryDetail, "qgdh").isEmpty())
        OpenChainDocument(this, QStringLiteral("请购作业"), text(qryDetail, "qgdh"));
}

void TfrmDmCaiGouDan::matPhotoDblClick() {
    if (!qryDetail.active() || qryDetail.isEmpty() || text(qryDetail, "matid").isEmpty())
        return;
    lib::ShowMaterialCard(text(qryDetail, "matid"));
}

bool TfrmDmCaiGouDan::eventFilter(QObject* watched, QEvent* event) {
    if (watched == matPhoto && event->type() == QEvent::MouseButtonDblClick) {
        forms::runHandler([this] { matPhotoDblClick(); });
        return true;
    }
    return forms::TfrmBaseGrid::eventFilter(watched, event);
}

}  // namespace torva::stores
