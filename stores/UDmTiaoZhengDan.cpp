#include "stores/UDmTiaoZhengDan.h"

#include "framework/core/Udm.h"
#include "framework/forms/linespage.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/lib/stocklines.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QDate>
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
    uR"(select * from Dm_TiaoZhenDanZd where coalesce(djlx, '') = :djlx and compid = :compid and factid = :factid
and llrq >= :bdate and llrq < :edate%1 order by djbh)";
constexpr char16_t kPersonFilter[] = u" and llry = :llry";
constexpr char16_t kLinesSql[] = uR"(select * from Dm_TiaoZhenDanMx where djbh = :djbh order by itemid)";
constexpr char16_t kDeptSql[] =
    uR"(select deptid, name from pub_dept where compid = :compid order by deptid)";
constexpr char16_t kMaterialsSql[] = uR"(select matid, mCnName from Dm_Material order by matid)";
constexpr char16_t kWarehousesSql[] =
    uR"(select whid, whname from DM_WareHouseZd where compid = :compid order by whid)";
constexpr char16_t kLocationsSql[] =
    uR"(select areaid, aname from DM_WareHouseMx where compid = :compid order by areaid)";
constexpr char16_t kSuppliersSql[] =
    uR"(select vendid, shortname from scm_Supplyer where compid = :compid order by vendid)";
constexpr char16_t kEquipmentSql[] =
    uR"(select sbbm from Vf_SbwxZd where wxdh = :no
union all select sbbm from Vf_SbbxZd where bxdh = :no)";

const char16_t kNoHeaderBatch[] = u"请在主表区域输入批号！";
const char16_t kNoRepairOrder[] = u"请输入维修单号及设备编码，否则不能保存！";
const char16_t kNoWarehouse[] = u"请先选择仓库！";
const char16_t kNoWarehouseCode[] = u"请先选择仓库编号！";
const char16_t kNoMaterial[] = u"请先选择物料！";

constexpr forms::LineColumn kLineColumns[] = {
    {u"项次", u"itemid", 40, ui::EditorKind::Text, true},
    {u"仓库编号", u"whid", 70, ui::EditorKind::ButtonEdit, false},
    {u"仓库名称", u"whid", 90, ui::EditorKind::LookupCombo, true},
    {u"储位编号", u"storeid", 70, ui::EditorKind::ButtonEdit, false},
    {u"储位名称", u"storeid", 90, ui::EditorKind::LookupCombo, true},
    {u"物料编码", u"matid", 90, ui::EditorKind::ButtonEdit, false},
    {u"物料名称", u"matid", 120, ui::EditorKind::LookupCombo, true},
    {u"单位", u"unitid", 50, ui::EditorKind::ButtonEdit, false},
    {u"单位名称", u"unitid", 60, ui::EditorKind::LookupCombo, true},
    {u"数量", u"llqty", 70, ui::EditorKind::Text, false},
    {u"批号", u"llxh", 110, ui::EditorKind::ButtonEdit, false},
    {u"单价", u"price", 70, ui::EditorKind::Text, false},
    {u"金额", u"amt", 80, ui::EditorKind::Text, true},
    {u"用途", u"llyt", 100, ui::EditorKind::Text, false},
    {u"来源单号", u"lydh", 90, ui::EditorKind::Text, true},
    {u"维修项目", u"wxxm", 80, ui::EditorKind::Text, false},
    {u"条形码", u"txm", 80, ui::EditorKind::Text, false},
    {u"管制编号", u"gzbh", 80, ui::EditorKind::Text, false},
    {u"备注信息", u"bzxx", 120, ui::EditorKind::Text, false}};

}  // namespace

TfrmDmTiaoZhengDan::TfrmDmTiaoZhengDan(QWidget* parent)
    : forms::TfrmBaseGrid(parent),
      qryDetail(this),
      qryFactory(this),
      qryDept(this),
      qryEmployee(this),
      qryReason(this),
      qrySupplier(this),
      qryMaterial(this),
      qryWarehouse(this),
      qryUnit(this),
      qryLocation(this),
      qryAuditResult(this) {
    setObjectName(QStringLiteral("frmDmTiaoZhengDan"));
    setWindowTitle(QStringLiteral("调整单"));
    // The audit buttons follow the audit right.
    spdAudit->setProperty("Tag", 0);
    spdAntiAudit->setProperty("Tag", 0);
    gdtv->addColumns({{u"单据编号", u"djbh", 110},
                      {u"调整日期", u"llrq", 90},
                      {u"帐载日期", u"zzrq", 90},
                      {u"厂别代号", u"factid", 60},
                      {u"审核结果", u"shjg", 60}});

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* filterRow = new QHBoxLayout();
    filter = forms::addDateRange(filterRow, pnlMain, QStringLiteral("日期"), QStringLiteral("人员工号"),
                                 QStringLiteral("edtPerson"));
    filterRow->addStretch();
    panel->addLayout(filterRow);

    auto* editors = new QWidget(pnlMain);
    auto* grid = new QGridLayout(editors);
    grid->setContentsMargins(6, 6, 6, 6);
    ui::EditorGrid block(grid, &dsMain, 3, QStringLiteral("edt"));
    block.add<ui::DbEdit>(0, 0, QStringLiteral("单据编号"), QStringLiteral("djbh"))->keepReadOnly = true;
    edtLlrq = block.add<ui::DbDateEdit>(0, 1, QStringLiteral("调整日期"), QStringLiteral("llrq"));
    block.add<ui::DbDateEdit>(0, 2, QStringLiteral("帐载日期"), QStringLiteral("zzrq"));
    dblcbFactid =
        block.add<ui::DbLookupCombo>(1, 0, QStringLiteral("厂别代号"), QStringLiteral("factid"), true);
    dblcbDept = block.add<ui::DbLookupCombo>(1, 1, QStringLiteral("调整部门"), QStringLiteral("deptid"));
    dblcbPerson =
        block.add<ui::DbLookupCombo>(1, 2, QStringLiteral("调整人员"), QStringLiteral("llry"), true);
    dblcbReason =
        block.add<ui::DbLookupCombo>(2, 0, QStringLiteral("调整原因"), QStringLiteral("llyy"), true);
    edtLlph = block.addWithButton<ui::DbEdit>(2, 1, QStringLiteral("调整批号"), QStringLiteral("llph"), false,
                                              btnLlph, QStringLiteral("btnLlph"));
    dblcbVendor = block.add<ui::DbLookupCombo>(2, 2, QStringLiteral("厂商编码"), QStringLiteral("csbm"));
    edtWxdh = block.addWithButton<ui::DbEdit>(3, 0, QStringLiteral("维修单号"), QStringLiteral("wxdh"), false,
                                              btnWxdh, QStringLiteral("btnWxdh"));
    edtSbbm = block.add<ui::DbEdit>(3, 1, QStringLiteral("设备编码"), QStringLiteral("sbbm"));
    edtSbbm->keepReadOnly = true;
    block.add<ui::DbEdit>(3, 2, QStringLiteral("受订单号"), QStringLiteral("ordid"));
    block.add<ui::DbEdit>(4, 0, QStringLiteral("凭证号码"), QStringLiteral("pzhm"))->keepReadOnly = true;
    block.add<ui::DbEdit>(4, 1, QStringLiteral("审核人员"), QStringLiteral("shry"))->keepReadOnly = true;
    block.add<ui::DbEdit>(4, 2, QStringLiteral("审核结果"), QStringLiteral("shjg"))->keepReadOnly = true;
    block.add<ui::DbEdit>(5, 0, QStringLiteral("备注信息"), QStringLiteral("bzxx"), false, 3);
    block.stretchEditorColumns();
    auto* top = new QHBoxLayout();
    top->addWidget(editors, 1);
    matPhoto = new lib::MaterialPhoto(pnlMain);
    connect(matPhoto, &lib::MaterialPhoto::doubleClicked, this,
            [this] { forms::runHandler([this] { matPhotoDblClick(); }); });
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
    tabs->addTab(lines.page, QStringLiteral("调整明细"));
    panel->addWidget(tabs, 1);

    qryDetail.setConnection(&dmod().dbcon);
    qryDetail.setSQL(QString::fromUtf16(kLinesSql));
    qryDetail.setMaster(&qryMain, {{QStringLiteral("djbh"), QStringLiteral("djbh")}});
    qryDetail.onNewRecord.add([this](db::Dataset& d) {
        d.setValue(QStringLiteral("djbh"), qryMain.value(QStringLiteral("djbh")));
        d.setValue(QStringLiteral("itemid"), 0);
    });
    qryDetail.beforePost.add([this](db::Dataset&) { dstDetailBeforePost(); });
    qryDetail.afterEdit.add([this](db::Dataset& d) {
        storedLine_.clear();
        for (const char* field : {"whid", "storeid", "matid", "llxh", "unitid", "llqty"})
            storedLine_.insert(QString::fromLatin1(field), d.value(QString::fromLatin1(field)));
    });
    qryDetail.afterInsert.add([this](db::Dataset&) { storedLine_.clear(); });
    matPhoto->follow(qryDetail);
    for (db::Dataset* d : {&qryFactory, &qryDept, &qryEmployee, &qryReason, &qrySupplier, &qryMaterial,
                           &qryWarehouse, &qryUnit, &qryLocation, &qryAuditResult})
        d->setConnection(&dmod().dbcon);

    connect(btnLlph, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { llphPropertiesButtonClick(); }); });
    connect(btnWxdh, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { wxdhPropertiesButtonClick(); }); });
    connect(gdtvDetail, &ui::GridTableView::editButtonClicked, this,
            [this](int, int column) { forms::runHandler([this, column] { lineButton(column); }); });
}

void TfrmDmTiaoZhengDan::FormCreate() {
    forms::TfrmBaseGrid::FormCreate();
    Kind.clear();
    ReasonList = QStringLiteral("调整原因设置");
}

void TfrmDmTiaoZhengDan::lineButton(int column) {
    const QString field = gdtvDetail->column(column).fieldName;
    if (field == QLatin1String("whid"))
        whidPropertiesButtonClick();
    else if (field == QLatin1String("storeid"))
        storeidPropertiesButtonClick();
    else if (field == QLatin1String("matid"))
        matidPropertiesButtonClick();
    else if (field == QLatin1String("unitid"))
        unitidPropertiesButtonClick();
    else if (field == QLatin1String("llxh"))
        llxhPropertiesButtonClick();
}

void TfrmDmTiaoZhengDan::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    const db::Params company{{QStringLiteral("compid"), dmod().CompID}};
    lib::LoadFactories(qryFactory);
    ui::showLookupItems(qryFactory, dblcbFactid, nullptr, QStringLiteral("factid"));
    dmod().OpenBizQuery(QString::fromUtf16(kDeptSql), qryDept, company);
    ui::showLookupItems(qryDept, dblcbDept, nullptr, QStringLiteral("deptid"));
    lib::LoadEmployees(qryEmployee);
    ui::showLookupItems(qryEmployee, dblcbPerson, nullptr, QStringLiteral("llry"));
    lib::LoadBaseData(qryReason, ReasonList);
    ui::showLookupItems(qryReason, dblcbReason, nullptr, QStringLiteral("llyy"));
    dmod().OpenBizQuery(QString::fromUtf16(kSuppliersSql), qrySupplier, company);
    ui::showLookupItems(qrySupplier, dblcbVendor, nullptr, QStringLiteral("csbm"));
    lib::LoadAuditResults(qryAuditResult);
    ui::showLookupItems(qryAuditResult, nullptr, gdtv, QStringLiteral("shjg"));
    dmod().OpenBizQuery(QString::fromUtf16(kMaterialsSql), qryMaterial);
    dmod().OpenBizQuery(QString::fromUtf16(kWarehousesSql), qryWarehouse, company);
    dmod().OpenBizQuery(QString::fromUtf16(kLocationsSql), qryLocation, company);
    lib::LoadUnits(qryUnit);
    const std::pair<const char16_t*, db::Dataset*> names[] = {{u"仓库名称", &qryWarehouse},
                                                              {u"储位名称", &qryLocation},
                                                              {u"物料名称", &qryMaterial},
                                                              {u"单位名称", &qryUnit}};
    for (const auto& [caption, list] : names)
        ui::showLookupItems(*list, gdtvDetail, gdtvDetail->columnOfCaption(caption));
    filter.lastDays(30);
    const bool locations = dmod().DM_Store_Enable;
    for (const char16_t* caption : {u"储位编号", u"储位名称"})
        if (const int at = gdtvDetail->columnOfCaption(caption); at >= 0)
            gdtvDetail->column(at).visible = locations;
    if (const int at = gdtvDetail->columnOfCaption(u"维修项目"); at >= 0)
        gdtvDetail->column(at).visible = dmod().DV_Integer;
    showKindFields();
    gdtvDetail->applyColumns();
}

QString TfrmDmTiaoZhengDan::kindWord() const {
    if (Kind == QLatin1String("1"))
        return QStringLiteral("领料");
    if (Kind == QLatin1String("2"))
        return QStringLiteral("退料");
    if (Kind == QLatin1String("3"))
        return QStringLiteral("报废");
    return QStringLiteral("调整");
}

void TfrmDmTiaoZhengDan::showKindFields() {
    const auto show = [](QWidget* editor, bool visible) {
        editor->setVisible(visible);
        if (QWidget* box = editor->parentWidget(); box && box->layout() && box->layout()->count() == 2)
            box->setVisible(visible);
        if (QLabel* label = ui::labelOf(editor))
            label->setVisible(visible);
    };
    const std::pair<QWidget*, const char16_t*> worded[] = {{edtLlrq, u"日期"},
                                                           {dblcbDept, u"部门"},
                                                           {dblcbPerson, u"人员"},
                                                           {dblcbReason, u"原因"},
                                                           {edtLlph, u"批号"}};
    for (const auto& [editor, noun] : worded)
        if (QLabel* label = ui::labelOf(editor))
            label->setText(kindWord() + QString::fromUtf16(noun));
    for (int at = 0; at < gdtv->columnCount(); ++at)
        if (gdtv->column(at).fieldName == QLatin1String("llrq"))
            gdtv->column(at).caption = kindWord() + QStringLiteral("日期");
    gdtv->applyColumns();
    show(dblcbVendor, isReturn());
    show(edtWxdh, isIssue() && dmod().DV_Integer);
    show(edtSbbm, false);
    for (const char16_t* caption : {u"单价", u"金额"})
        if (const int at = gdtvDetail->columnOfCaption(caption); at >= 0)
            gdtvDetail->column(at).visible = isReturn();
}

void TfrmDmTiaoZhengDan::matPhotoDblClick() {
    if (!matPhoto->material().isEmpty())
        lib::ShowMaterialCard(matPhoto->material());
}

void TfrmDmTiaoZhengDan::spdQueryClick() {
    const QString person = filter.text->text().trimmed();
    db::Params p = filter.params({{QStringLiteral("djlx"), Kind},
                                  {QStringLiteral("compid"), dmod().CompID},
                                  {QStringLiteral("factid"), dmod().FactID}});
    if (!person.isEmpty())
        p.set(QStringLiteral("llry"), person);
    dmod().OpenBizQuery(
        QString::fromUtf16(kListSql).arg(person.isEmpty() ? QString() : QString::fromUtf16(kPersonFilter)),
        qryMain, p);
    if (!qryMain.active())
        return;
    if (!qryDetail.active())
        qryDetail.open();
    dmod().ReadColWidths(*gdtv, windowTitle());
    dmod().ReadColWidths(*gdtvDetail, windowTitle());
    SetBrowseButtons();
    dsMain.setAutoEdit(false);
    lib::SetAuditButtons(spdAudit, spdAntiAudit, qryMain);
}

void TfrmDmTiaoZhengDan::spdAddClick() {
    if (!qryMain.active())
        spdQueryClick();
    forms::TfrmBaseGrid::spdAddClick();
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    const QDateTime now = QDateTime::currentDateTime();
    qryMain.setValue(QStringLiteral("llrq"), today);
    qryMain.setValue(QStringLiteral("zzrq"), today);
    qryMain.setValue(QStringLiteral("factid"), dmod().FactID);
    qryMain.setValue(QStringLiteral("djbh"), dmod().NewBillNo(windowTitle().trimmed(), dmod().FactID, now));
    qryMain.setValue(QStringLiteral("compid"), dmod().CompID);
    qryMain.setValue(QStringLiteral("djlx"), Kind);
    qryMain.setValue(QStringLiteral("updid"), dmod().UserID);
    qryMain.setValue(QStringLiteral("updtime"), now);
}

void TfrmDmTiaoZhengDan::spdEditClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    lib::CheckMonthClosed(text(qryMain, "factid"), qryMain.value(QStringLiteral("zzrq")));
    lib::CheckBillAudited(text(qryMain, "shjg"));
    forms::TfrmBaseGrid::spdEditClick();
}

void TfrmDmTiaoZhengDan::spdSaveClick() {
    if (!qryMain.active())
        return;
    lib::CheckBillAudited(text(qryMain, "shjg"));
    lib::CheckMonthClosed(text(qryMain, "factid"), qryMain.value(QStringLiteral("zzrq")));
    forms::TfrmBaseGrid::spdSaveClick();
}

void TfrmDmTiaoZhengDan::spdDeleteClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    lib::CheckMonthClosed(text(qryMain, "factid"), qryMain.value(QStringLiteral("zzrq")));
    lib::CheckBillAudited(text(qryMain, "shjg"));
    if (lib::ConfirmExecProc(QStringLiteral("PDm_TiaoZhenDan_Delete"), QStringLiteral("@djbh"),
                             text(qryMain, "djbh")))
        spdQueryClick();
}

void TfrmDmTiaoZhengDan::qryMainBeforePost() {
    if (isIssue() && dmod().DV_Integer && qryMain.editing() &&
        (text(qryMain, "wxdh").isEmpty() || text(qryMain, "sbbm").isEmpty()))
        throw db::RefusedError(QString::fromUtf16(kNoRepairOrder));
    forms::TfrmBaseGrid::qryMainBeforePost();
}

// The audit checks every line against audited stock (an increase adds stock and is not checked);
// the ledger then books the document whole or refuses it.
void TfrmDmTiaoZhengDan::spdAuditClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    lib::CheckMonthClosed(text(qryMain, "factid"), qryMain.value(QStringLiteral("zzrq")));
    if (!qryDetail.active() || qryDetail.isEmpty())
        return;
    lib::CheckMovementStock(qryMain, qryDetail, Kind);
    lib::AuditHeader(qryMain, true);
    lib::SetAuditButtons(spdAudit, spdAntiAudit, qryMain);
}

// Un-auditing changes the stock of the posting month, so a closed month refuses it.
void TfrmDmTiaoZhengDan::spdAntiAuditClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    lib::CheckMonthClosed(text(qryMain, "factid"), qryMain.value(QStringLiteral("zzrq")));
    lib::AuditHeader(qryMain, false);
    lib::SetAuditButtons(spdAudit, spdAntiAudit, qryMain);
}

void TfrmDmTiaoZhengDan::gdtvCellClick() {
    forms::TfrmBaseGrid::gdtvCellClick();
    lib::SetAuditButtons(spdAudit, spdAntiAudit, qryMain);
}

void TfrmDmTiaoZhengDan::spdColWidthClick() {
    if (gdtv->hasFocus())
        forms::TfrmBaseGrid::spdColWidthClick();
    else
        dmod().SaveColWidths(*gdtvDetail, windowTitle());
}

void TfrmDmTiaoZhengDan::checkLineEditable() {
    lib::CheckBillAudited(text(qryMain, "shjg"));
    lib::CheckMonthClosed(text(qryMain, "factid"), qryMain.value(QStringLiteral("zzrq")));
}

void TfrmDmTiaoZhengDan::spdDNewClick() {
    if (!qryMain.active() || qryMain.isEmpty() || !qryDetail.active())
        return;
    checkLineEditable();
    qryDetail.append();
}

void TfrmDmTiaoZhengDan::spdDEditClick() {
    if (!qryMain.active() || qryMain.isEmpty() || !qryDetail.active() || qryDetail.isEmpty())
        return;
    checkLineEditable();
    qryDetail.edit();
}

void TfrmDmTiaoZhengDan::spdDDelClick() {
    if (!qryMain.active() || qryMain.isEmpty() || !qryDetail.active() || qryDetail.isEmpty())
        return;
    checkLineEditable();
    lib::DeleteDetailLine(QStringLiteral("Dm_TiaoZhenDanMx"), QStringLiteral("djbh"),
                          qryMain.value(QStringLiteral("djbh")), qryDetail.recNo() + 1);
    qryDetail.reopen();
}

void TfrmDmTiaoZhengDan::spdDSaveClick() {
    if (qryDetail.editing())
        qryDetail.post();
}

void TfrmDmTiaoZhengDan::spdDCancelClick() {
    if (qryDetail.editing())
        qryDetail.cancel();
}

void TfrmDmTiaoZhengDan::dstDetailBeforePost() {
    lib::CheckMovementLine(qryMain, qryDetail, Kind, storedLine_);
}

void TfrmDmTiaoZhengDan::llphPropertiesButtonClick() {
    if (!qryMain.active() || dmod().DM_BatchNumber_Type == 3 || text(qryMain, "shjg") == QLatin1String("1") ||
        !qryMain.editing())
        return;
    lib::PickBatch(qryMain, QStringLiteral("llph"), text(qryMain, "factid"));
}

// The repair order brings its equipment code, which the screen has no other way to fill.
void TfrmDmTiaoZhengDan::wxdhPropertiesButtonClick() {
    if (!qryMain.editing() || text(qryMain, "shjg") == QLatin1String("1"))
        return;
    if (!lib::PickRepairOrder(qryMain, QStringLiteral("wxdh")))
        return;
    const QVariant sbbm = dmod().dbcon.scalar(QString::fromUtf16(kEquipmentSql),
                                              {{QStringLiteral("no"), text(qryMain, "wxdh")}});
    if (sbbm.isValid())
        qryMain.setValue(QStringLiteral("sbbm"), sbbm);
}

void TfrmDmTiaoZhengDan::whidPropertiesButtonClick() {
    lib::CheckHeaderSaved(qryMain);
    lib::CheckBillAudited(text(qryMain, "shjg"));
    lib::PickWarehouseDS(qryDetail, QStringLiteral("whid"), text(qryMain, "factid"));
}

void TfrmDmTiaoZhengDan::storeidPropertiesButtonClick() {
    if (text(qryDetail, "whid").isEmpty()) {
        ui::warning(QString::fromUtf16(kNoWarehouse));
        return;
    }
    lib::PickStorageLocationDS(qryDetail, QStringLiteral("storeid"), text(qryDetail, "whid"));
}

void TfrmDmTiaoZhengDan::matidPropertiesButtonClick() {
    if (text(qryDetail, "whid").isEmpty()) {
        ui::warning(QString::fromUtf16(kNoWarehouseCode));
        return;
    }
    if (lib::PickMaterialDS(qryDetail, QStringLiteral("matid")))
        qryDetail.setValue(QStringLiteral("unitid"), dmod().MaterialUnit(text(qryDetail, "matid"), 1));
}

void TfrmDmTiaoZhengDan::unitidPropertiesButtonClick() {
    if (text(qryDetail, "matid").isEmpty()) {
        ui::warning(QString::fromUtf16(kNoMaterial));
        return;
    }
    lib::PickUnitDS(qryDetail, QStringLiteral("unitid"));
}

void TfrmDmTiaoZhengDan::llxhPropertiesButtonClick() {
    lib::CheckBillAudited(text(qryMain, "shjg"));
    if (!qryDetail.active())
        return;
    const QString factid = text(qryMain, "factid");
    switch (dmod().DM_BatchNumber_Type) {
        case 1:
            if (text(qryMain, "llph").isEmpty()) {
                ui::warning(QString::fromUtf16(kNoHeaderBatch));
                return;
            }
            if (!qryDetail.editing())
                qryDetail.edit();
            qryDetail.setValue(QStringLiteral("llxh"), text(qryMain, "llph"));
            break;
        case 2:
        case 4:
        case 5:
            // 4 and 5 act as 2 (5 proposing the newest batch first).
            if (!isReturn() && dmod().DM_BatchNumber_Auto) {
                if (!qryDetail.editing())
                    qryDetail.edit();
                qryDetail.setValue(QStringLiteral("llxh"),
                                   lib::ProposeBatch(factid, text(qryDetail, "whid"),
                                                     text(qryDetail, "storeid"), text(qryDetail, "matid")));
            } else {
                lib::PickBatchDS(qryDetail, QStringLiteral("llxh"), factid);
            }
            break;
        default:
            if (!qryDetail.editing())
                qryDetail.edit();
            qryDetail.setValue(QStringLiteral("llxh"), QString());
            break;
    }
    if (isReturn() && !text(qryDetail, "llxh").isEmpty())
        qryDetail.setValue(QStringLiteral("price"),
                           lib::BatchPrice(factid, text(qryDetail, "whid"), text(qryDetail, "storeid"),
                                           text(qryDetail, "matid"), text(qryDetail, "llxh")));
}

}  // namespace torva::stores
