#include "stores/UDmJinHuoDan.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/linespage.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/lib/stocklines.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"
#include "stores/UDmPurchaseGrid.h"
#include "stores/UdmJinHuoZhuanDan.h"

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
    uR"(select * from Dm_JinHuoDanZd where compid = :compid and jhrq >= :bdate and jhrq < :edate%1 order by jhdh)";
constexpr char16_t kPersonFilter[] = u" and jhry = :jhry";
constexpr char16_t kLinesSql[] = uR"(select * from Dm_JinHuoDanMx where jhdh = :jhdh order by itemid)";
constexpr char16_t kMaterialsSql[] = uR"(select matid, mCnName from Dm_Material order by matid)";
constexpr char16_t kWarehousesSql[] =
    uR"(select whid, whname from DM_WareHouseZd where compid = :compid order by whid)";
constexpr char16_t kLocationsSql[] =
    uR"(select areaid, aname from DM_WareHouseMx where compid = :compid order by areaid)";
const char16_t kCaption[] = u"进货单";
const char16_t kDetailKey[] = u"frmDmJinHuoDanDetail";
const char16_t kBatchKind[] = u"进货批号";
const char16_t kNoReceipt[] = u"请先选择进货单！";
const char16_t kNoVendor[] = u"请先选择进货厂商！";
const char16_t kHasLines[] = u"此单已经转入进货明细，如需重新转入，请先删除已转入明细数据！";
const char16_t kNoFactory[] = u"请先选择拨出厂别！";
const char16_t kNoWarehouse[] = u"请先选择仓库！";
const char16_t kAskDelete[] = u"确定要删除当前进货项目吗？";

constexpr forms::LineColumn kLineColumns[] = {
    {u"项次", u"itemid", 40, ui::EditorKind::Text, true},
    {u"物料编码", u"matid", 90, ui::EditorKind::ButtonEdit, false},
    {u"物料名称", u"matid", 110, ui::EditorKind::LookupCombo, true},
    {u"单位", u"unitid", 50, ui::EditorKind::LookupCombo, true},
    {u"仓库编号", u"whid", 70, ui::EditorKind::ButtonEdit, false},
    {u"仓库名称", u"whid", 90, ui::EditorKind::LookupCombo, true},
    {u"储位编号", u"storeid", 70, ui::EditorKind::ButtonEdit, false},
    {u"储位名称", u"storeid", 90, ui::EditorKind::LookupCombo, true},
    {u"进货数量", u"iqty", 70, ui::EditorKind::Text, false},
    {u"采购单价", u"iprice", 70, ui::EditorKind::Text, false},
    {u"采购数量", u"cgqty", 70, ui::EditorKind::Text, false},
    {u"已交数量", u"yjsl", 70, ui::EditorKind::Text, true},
    {u"折扣比率", u"zkbl", 60, ui::EditorKind::Text, false},
    {u"折扣金额", u"zkje", 70, ui::EditorKind::Text, false},
    {u"进货金额", u"iamt", 80, ui::EditorKind::Text, true},
    {u"进货批号", u"jhph", 100, ui::EditorKind::Text, true},
    {u"采购单号", u"cgdh", 110, ui::EditorKind::Text, true},
    {u"采购单项次", u"cgxc", 60, ui::EditorKind::Text, true},
    {u"请购单号", u"qgdh", 110, ui::EditorKind::Text, true},
    {u"请购单项次", u"qgxc", 60, ui::EditorKind::Text, true},
    {u"条形码", u"txm", 90, ui::EditorKind::Text, false},
    {u"资产编号", u"zcbh", 90, ui::EditorKind::Text, false},
    {u"管制编号", u"gzbh", 90, ui::EditorKind::Text, false},
    {u"进货摘要", u"jhzy", 110, ui::EditorKind::Text, false},
    {u"备注信息", u"bzxx", 120, ui::EditorKind::Text, false}};

}  // namespace

TfrmDmJinHuoDan::TfrmDmJinHuoDan(QWidget* parent)
    : forms::TfrmBaseGrid(parent),
      qryDetail(this),
      qryFactory(this),
      qryDept(this),
      qryEmployee(this),
      qryMaterial(this),
      qryWarehouse(this),
      qryUnit(this),
      qryLocation(this),
      qrySupplier(this),
      qryAuditResult(this) {
    setObjectName(QStringLiteral("frmDmJinHuoDan"));
    setWindowTitle(QString::fromUtf16(kCaption));
    // The audit buttons follow the audit right.
    spdAudit->setProperty("Tag", 0);
    spdAntiAudit->setProperty("Tag", 0);
    gdtv->addColumns({{u"进货单号", u"jhdh", 110},
                      {u"进货日期", u"jhrq", 90},
                      {u"帐载日期", u"zzrq", 90},
                      {u"厂别代号", u"factid", 60},
                      {u"进货批号", u"jhph", 100},
                      {u"厂商编码", u"csbm", 80},
                      {u"进货部门", u"jhbm", 80},
                      {u"受订单号", u"ordid", 90},
                      {u"凭证号码", u"jhpz", 90},
                      {u"进货人员", u"jhry", 70},
                      {u"审核人员", u"shry", 70},
                      {u"审核日期", u"shrq", 90},
                      {u"审核结果", u"shjg", 60},
                      {u"更新人员", u"updid", 70},
                      {u"更新日期", u"updtime", 120},
                      {u"备注信息", u"bzxx", 150}});

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* filterRow = new QHBoxLayout();
    filter = forms::addDateRange(filterRow, pnlMain, QStringLiteral("进货日期"),
                                 QStringLiteral("进货人员工号"), QStringLiteral("edtPerson"));
    btnImport = new QToolButton(pnlMain);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    btnImport->setText(QStringLiteral("转入(&I)"));
    filterRow->addWidget(btnImport);
    filterRow->addStretch();
    panel->addLayout(filterRow);

    auto* top = new QHBoxLayout();
    auto* editors = new QWidget(pnlMain);
    auto* grid = new QGridLayout(editors);
    grid->setContentsMargins(6, 6, 6, 6);
    ui::EditorGrid block(grid, &dsMain, 4, QStringLiteral("edt"));
    block.add<ui::DbEdit>(0, 0, QStringLiteral("进货单号"), QStringLiteral("jhdh"))->keepReadOnly = true;
    block.add<ui::DbDateEdit>(0, 1, QStringLiteral("进货日期"), QStringLiteral("jhrq"));
    block.add<ui::DbDateEdit>(0, 2, QStringLiteral("帐载日期"), QStringLiteral("zzrq"));
    dblcbFactid =
        block.add<ui::DbLookupCombo>(0, 3, QStringLiteral("厂别代号"), QStringLiteral("factid"), true);
    block.add<ui::DbEdit>(1, 0, QStringLiteral("进货批号"), QStringLiteral("jhph"))->keepReadOnly = true;
    dblcbCsbm = block.add<ui::DbLookupCombo>(1, 1, QStringLiteral("厂商编码"), QStringLiteral("csbm"), true);
    dblcbJhbm = block.add<ui::DbLookupCombo>(1, 2, QStringLiteral("进货部门"), QStringLiteral("jhbm"), true);
    block.add<ui::DbEdit>(1, 3, QStringLiteral("受订单号"), QStringLiteral("ordid"), true);
    block.add<ui::DbEdit>(2, 0, QStringLiteral("凭证号码"), QStringLiteral("jhpz"))->keepReadOnly = true;
    dblcbJhry = block.add<ui::DbLookupCombo>(2, 1, QStringLiteral("进货人员"), QStringLiteral("jhry"), true);
    block.add<ui::DbEdit>(2, 2, QStringLiteral("审核人员"), QStringLiteral("shry"))->keepReadOnly = true;
    block.add<ui::DbDateEdit>(2, 3, QStringLiteral("审核日期"), QStringLiteral("shrq"))->keepReadOnly = true;
    block.add<ui::DbEdit>(3, 0, QStringLiteral("审核结果"), QStringLiteral("shjg"))->keepReadOnly = true;
    block.add<ui::DbEdit>(3, 1, QStringLiteral("更新人员"), QStringLiteral("updid"))->keepReadOnly = true;
    block.add<ui::DbEdit>(3, 2, QStringLiteral("备注信息"), QStringLiteral("bzxx"), false, 2);
    block.stretchEditorColumns();
    top->addWidget(editors, 1);
    matPhoto = new QLabel(pnlMain);
    matPhoto->setObjectName(QStringLiteral("matPhoto"));
    matPhoto->setFixedSize(160, 120);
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
    for (const char16_t* caption : {u"采购单价", u"折扣金额", u"进货金额"})
        if (const int at = gdtvDetail->columnOfCaption(caption); at >= 0)
            gdtvDetail->column(at).displayFormat = QStringLiteral("0.00");
    gdtvDetail->applyColumns();
    tabs->addTab(lines.page, QStringLiteral("进货明细"));
    panel->addWidget(tabs, 1);

    qryDetail.setConnection(&dmod().dbcon);
    qryDetail.setSQL(QString::fromUtf16(kLinesSql));
    qryDetail.setMaster(&qryMain, {{QStringLiteral("jhdh"), QStringLiteral("jhdh")}});
    qryDetail.onNewRecord.add([this](db::Dataset& d) {
        d.setValue(QStringLiteral("jhdh"), qryMain.value(QStringLiteral("jhdh")));
        d.setValue(QStringLiteral("itemid"), 0);
        d.setValue(QStringLiteral("zkbl"), 0);
        d.setValue(QStringLiteral("zkje"), 0);
        storedIqty_ = QVariant();
        storedItemid_ = QVariant();
    });
    qryDetail.afterEdit.add([this](db::Dataset& d) {
        storedIqty_ = d.value(QStringLiteral("iqty"));
        storedItemid_ = d.value(QStringLiteral("itemid"));
    });
    qryDetail.beforePost.add([this](db::Dataset&) { dstDetailBeforePost(); });
    qryDetail.afterPost.add([this](db::Dataset&) { dstDetailAfterPost(); });
    for (db::Dataset* d : {&qryFactory, &qryDept, &qryEmployee, &qryMaterial, &qryWarehouse, &qryUnit,
                           &qryLocation, &qrySupplier, &qryAuditResult})
        d->setConnection(&dmod().dbcon);
    const auto photo = [this] {
        showMaterialPhoto(matPhoto,
                          qryDetail.active() && !qryDetail.isEmpty() ? text(qryDetail, "matid") : QString());
    };
    connect(&qryDetail, &db::Dataset::currentChanged, this, photo);
    connect(&qryDetail, &db::Dataset::reset, this, photo);
    connect(btnImport, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { btnImportClick(); }); });
    connect(gdtvDetail, &ui::GridTableView::editButtonClicked, this,
            [this](int, int column) { forms::runHandler([this, column] { lineButton(column); }); });
    runImport = [this](const QString& vendor, const QString& receipt) {
        TfrmDmJinHuoZhuanDan dialog(this);
        dialog.Vendor = vendor;
        dialog.ReceiptNo = receipt;
        ui::runModal(dialog);
    };
}

void TfrmDmJinHuoDan::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    const db::Params company{{QStringLiteral("compid"), dmod().CompID}};
    lib::LoadFactories(qryFactory);
    ui::showLookupItems(qryFactory, dblcbFactid, gdtv, QStringLiteral("factid"));
    lib::LoadDepartments(qryDept);
    ui::showLookupItems(qryDept, dblcbJhbm, gdtv, QStringLiteral("jhbm"));
    lib::LoadEmployees(qryEmployee);
    ui::showLookupItems(qryEmployee, dblcbJhry, gdtv, QStringLiteral("jhry"));
    lib::LoadSuppliers(qrySupplier);
    ui::showLookupItems(qrySupplier, dblcbCsbm, gdtv, QStringLiteral("csbm"));
    lib::LoadAuditResults(qryAuditResult);
    ui::showLookupItems(qryAuditResult, nullptr, gdtv, QStringLiteral("shjg"));
    dmod().OpenBizQuery(QString::fromUtf16(kMaterialsSql), qryMaterial);
    dmod().OpenBizQuery(QString::fromUtf16(kWarehousesSql), qryWarehouse, company);
    dmod().OpenBizQuery(QString::fromUtf16(kLocationsSql), qryLocation, company);
    lib::LoadUnits(qryUnit);
    ui::showLookupItems(qryMaterial, gdtvDetail, gdtvDetail->columnOfCaption(u"物料名称"));
    ui::showLookupItems(qryUnit, gdtvDetail, gdtvDetail->columnOfCaption(u"单位"));
    ui::showLookupItems(qryWarehouse, gdtvDetail, gdtvDetail->columnOfCaption(u"仓库名称"));
    ui::showLookupItems(qryLocation, gdtvDetail, gdtvDetail->columnOfCaption(u"储位名称"));
    filter.lastDays(30);
    manual_ = core::ReadParmBool(QStringLiteral("DM_JHD_NEW"));
    discount_ = core::ReadParmBool(QStringLiteral("DM_JHD_YXZK"));
    spdDNew->setEnabled(manual_);
    gdtvDetail->setNewItemRowVisible(manual_);
    gdtvDetail->setAppendingAllowed(manual_);
    setPurchaseReadOnly(gdtvDetail, {u"采购单价", u"采购数量", u"物料编码", u"仓库编号", u"储位编号"},
                        !manual_);
    setPurchaseReadOnly(gdtvDetail, {u"折扣比率", u"折扣金额"}, !discount_);
    setPurchaseVisible(gdtvDetail, {u"储位编号", u"储位名称"}, dmod().DM_Store_Enable);
    gdtv->applyColumns();
}

void TfrmDmJinHuoDan::reopenLines() {
    qryDetail.close();
    qryDetail.open();
}

void TfrmDmJinHuoDan::spdQueryClick() {
    const QString person = filter.text->text().trimmed();
    db::Params p = filter.params({{QStringLiteral("compid"), dmod().CompID}});
    if (!person.isEmpty())
        p.set(QStringLiteral("jhry"), person);
    dmod().OpenBizQuery(
        QString::fromUtf16(kListSql).arg(person.isEmpty() ? QString() : QString::fromUtf16(kPersonFilter)),
        qryMain, p);
    if (!qryMain.active())
        return;
    reopenLines();
    dmod().ReadColWidths(*gdtv, windowTitle());
    dmod().ReadColWidths(*gdtvDetail, QString::fromUtf16(kDetailKey));
    SetBrowseButtons();
    dsMain.setAutoEdit(false);
    lib::SetAuditButtons(spdAudit, spdAntiAudit, qryMain);
}

void TfrmDmJinHuoDan::spdAddClick() {
    if (!qryMain.active())
        spdQueryClick();
    forms::TfrmBaseGrid::spdAddClick();
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    const QDateTime now = QDateTime::currentDateTime();
    qryMain.setValue(QStringLiteral("jhrq"), today);
    qryMain.setValue(QStringLiteral("zzrq"), today);
    qryMain.setValue(QStringLiteral("jhdh"), dmod().NewBillNo(windowTitle().trimmed(), dmod().FactID, now));
    qryMain.setValue(QStringLiteral("factid"), dmod().FactID);
    qryMain.setValue(QStringLiteral("compid"), dmod().CompID);
    qryMain.setValue(QStringLiteral("shjg"), QStringLiteral("0"));
}

// With DM_BatchNumber_Type 1 every line takes the header's batch, drawn when it is first saved.
void TfrmDmJinHuoDan::qryMainBeforePost() {
    forms::TfrmBaseGrid::qryMainBeforePost();
    if (qryMain.editing() && text(qryMain, "jhph").isEmpty() && dmod().DM_BatchNumber_Type == 1)
        qryMain.setValue(QStringLiteral("jhph"),
                         lib::NewBatchNumber(QString::fromUtf16(kBatchKind), text(qryMain, "factid"), {}));
}

void TfrmDmJinHuoDan::spdEditClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    lib::CheckMonthClosed(text(qryMain, "factid"), qryMain.value(QStringLiteral("zzrq")));
    lib::CheckBillAudited(text(qryMain, "shjg"));
    forms::TfrmBaseGrid::spdEditClick();
}

void TfrmDmJinHuoDan::spdSaveClick() {
    if (!qryMain.active())
        return;
    lib::CheckBillAudited(text(qryMain, "shjg"));
    lib::CheckMonthClosed(text(qryMain, "factid"), qryMain.value(QStringLiteral("zzrq")));
    forms::TfrmBaseGrid::spdSaveClick();
}

void TfrmDmJinHuoDan::spdDeleteClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    lib::CheckMonthClosed(text(qryMain, "factid"), qryMain.value(QStringLiteral("zzrq")));
    lib::CheckBillAudited(text(qryMain, "shjg"));
    if (lib::ConfirmExecProc(QStringLiteral("PDm_JinHuoDan_Delete"), QStringLiteral("@jhdh"),
                             text(qryMain, "jhdh")))
        spdQueryClick();
}

void TfrmDmJinHuoDan::spdAuditClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    lib::CheckMonthClosed(text(qryMain, "factid"), qryMain.value(QStringLiteral("zzrq")));
    lib::AuditHeader(qryMain, true);
    lib::SetAuditButtons(spdAudit, spdAntiAudit, qryMain);
}

void TfrmDmJinHuoDan::spdAntiAuditClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    lib::CheckMonthClosed(text(qryMain, "factid"), qryMain.value(QStringLiteral("zzrq")));
    lib::AuditHeader(qryMain, false);
    lib::SetAuditButtons(spdAudit, spdAntiAudit, qryMain);
}

void TfrmDmJinHuoDan::gdtvCellClick() {
    forms::TfrmBaseGrid::gdtvCellClick();
    lib::SetAuditButtons(spdAudit, spdAntiAudit, qryMain);
}

void TfrmDmJinHuoDan::spdColWidthClick() {
    if (gdtv->hasFocus())
        forms::TfrmBaseGrid::spdColWidthClick();
    else
        dmod().SaveColWidths(*gdtvDetail, QString::fromUtf16(kDetailKey));
}

void TfrmDmJinHuoDan::btnImportClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        throw db::RefusedError(QString::fromUtf16(kNoReceipt));
    lib::CheckBillAudited(text(qryMain, "shjg"));
    const QString jhdh = text(qryMain, "jhdh"), csbm = text(qryMain, "csbm");
    if (jhdh.isEmpty())
        throw db::RefusedError(QString::fromUtf16(kNoReceipt));
    if (csbm.isEmpty())
        throw db::RefusedError(QString::fromUtf16(kNoVendor));
    if (qryDetail.active() && !qryDetail.isEmpty())
        throw db::RefusedError(QString::fromUtf16(kHasLines));
    lib::CheckHeaderSaved(qryMain);
    runImport(csbm, jhdh);
    reopenLines();
}

void TfrmDmJinHuoDan::spdDNewClick() {
    if (!qryMain.active() || qryMain.isEmpty() || !qryDetail.active())
        return;
    lib::CheckBillAudited(text(qryMain, "shjg"));
    qryDetail.append();
}

void TfrmDmJinHuoDan::spdDEditClick() {
    if (!qryMain.active() || qryMain.isEmpty() || !qryDetail.active() || qryDetail.isEmpty())
        return;
    lib::CheckBillAudited(text(qryMain, "shjg"));
    qryDetail.edit();
}

void TfrmDmJinHuoDan::spdDDelClick() {
    if (!qryMain.active() || qryMain.isEmpty() || !qryDetail.active() || qryDetail.isEmpty())
        return;
    lib::CheckBillAudited(text(qryMain, "shjg"));
    if (ui::question(QString::fromUtf16(kAskDelete), ui::mbYes | ui::mbNo) == ui::mbYes) {
        try {
            db::StoredProc proc(dmod().dbcon, QStringLiteral("PDm_JinHuoDanMx_Delete"));
            proc.addParam(QStringLiteral("@jhdh"), db::ParamType::Text, 30, db::ParamDir::Input,
                          text(qryMain, "jhdh"));
            proc.addParam(QStringLiteral("@itemid"), db::ParamType::Integer, 10, db::ParamDir::Input,
                          qryDetail.value(QStringLiteral("itemid")).toInt());
            proc.execute();
        } catch (const db::DbError& e) {
            ui::warning(e.message());
        }
    }
    reopenLines();
}

void TfrmDmJinHuoDan::spdDSaveClick() {
    if (qryDetail.editing())
        qryDetail.post();
}

void TfrmDmJinHuoDan::spdDCancelClick() {
    if (qryDetail.editing())
        qryDetail.cancel();
}

void TfrmDmJinHuoDan::AdoCmdExecSQL(const QString& sql, const db::Params& params) {
    dmod().dbcon.exec(sql, params);
}

// The checks, the order line's update and the line's own write share one transaction: committed
// once the line is written, rolled back when any of them fails, so that order and receipt stay
// in step. The dataset then takes the line as posted without writing it again.
void TfrmDmJinHuoDan::dstDetailBeforePost() {
    lib::PostReceiptLine(
        qryMain, qryDetail, storedIqty_, storedItemid_,
        [this](const QString& sql, const db::Params& params) { AdoCmdExecSQL(sql, params); });
    qryDetail.setReadOnly(true);
}

void TfrmDmJinHuoDan::dstDetailAfterPost() {
    qryDetail.setReadOnly(false);
}

void TfrmDmJinHuoDan::lineButton(int column) {
    if (!manual_ || text(qryMain, "shjg") == QLatin1String("1"))
        return;
    const QString caption = gdtvDetail->column(column).caption;
    if (caption == QStringLiteral("仓库编号")) {
        if (text(qryMain, "factid").isEmpty()) {
            ui::warning(QString::fromUtf16(kNoFactory));
            return;
        }
        lib::PickWarehouseDS(qryDetail, QStringLiteral("whid"), text(qryMain, "factid"));
    } else if (caption == QStringLiteral("储位编号")) {
        if (text(qryDetail, "whid").isEmpty()) {
            ui::warning(QString::fromUtf16(kNoWarehouse));
            return;
        }
        lib::PickStorageLocationDS(qryDetail, QStringLiteral("storeid"), text(qryDetail, "whid"));
    } else if (caption == QStringLiteral("物料编码")) {
        if (lib::PickMaterialDS(qryDetail, QStringLiteral("matid")))
            qryDetail.setValue(QStringLiteral("unitid"), dmod().MaterialUnit(text(qryDetail, "matid"), 1));
    }
}

void TfrmDmJinHuoDan::matPhotoDblClick() {
    if (!qryDetail.active() || qryDetail.isEmpty() || text(qryDetail, "matid").isEmpty())
        return;
    lib::ShowMaterialCard(text(qryDetail, "matid"));
}

bool TfrmDmJinHuoDan::eventFilter(QObject* watched, QEvent* event) {
    if (watched == matPhoto && event->type() == QEvent::MouseButtonDblClick) {
        forms::runHandler([this] { matPhotoDblClick(); });
        return true;
    }
    return forms::TfrmBaseGrid::eventFilter(watched, event);
}

}  // namespace torva::stores
