/*
 * Keeps purchase requisitions, a header with typed lines, on the generic bill form configured by
 * kSpec, and turns one into an inquiry on request. FormShow loads the lookup lists, the button
 * handlers put picked codes into the line, and dstDetailBeforePost tests these codes against each
 * other before the line is stored. CheckEditFlag gates the steps on the header. What is still
 * allowed depends on the audit result shjg, on the closed flag sfja for the transfer, and on
 * whether another document already refers to the requisition, which is asked of the database anew
 * at each check.
 */
#include "stores/UDmQingGouZhuoYe.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/busycursor.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"
#include "stores/UDmChainOpen.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace torva::stores {

namespace {

// The range is half open: with bdate 1 May and edate 1 June, a requisition of 31 May 23:59 is
// listed and one of 1 June 00:00 is not.
constexpr char16_t kListSql[] =
    uR"(select * from Dm_QingGouZd where compid = :compid and qgrq >= :bdate and qgrq < :edate%1 order by qgdh)";
constexpr char16_t kPersonFilter[] = u" and qgry = :qgry";
constexpr char16_t kOneSql[] = uR"(select * from Dm_QingGouZd where qgdh = :qgdh)";
constexpr char16_t kLinesSql[] = uR"(select * from Dm_QingGouMx where qgdh = :qgdh order by itemid)";
constexpr char16_t kDetailKey[] = u"frmQingGouDetail";
// The requisition date serves as list date and as month field at once, so changing qgrq also
// changes the month that is tested at audit and un-audit.
constexpr forms::BillSpec kSpec{.listSql = kListSql,
                                .textFilter = kPersonFilter,
                                .textParam = u"qgry",
                                .linesSql = kLinesSql,
                                .key = u"qgdh",
                                .dateField = u"qgrq",
                                .monthField = u"qgrq",
                                .linesTable = u"Dm_QingGouMx",
                                .deleteProc = u"PDm_QingGouDan_Delete",
                                .deleteParam = u"@qgdh",
                                .widthsKey = kDetailKey,
                                .zzrqOnAdd = false,
                                .linesNeedHeader = false,
                                .reopenLines = true};
// Looks for the requisition in the lines of demand analyses, purchases and inquiries. One row from
// any of them is enough to freeze it, and union folds equal rows, so many referring lines do not
// make a long result.
constexpr char16_t kUsedSql[] =
    uR"(select lydh from Dm_QGXuQiuFenXiMx where lydh = :no
union select qgdh from Dm_PurchaseMx where qgdh = :no
union select lydh from Dm_QGXunJiaDanMx where lydh = :no)";

const char16_t kCaption[] = u"请购作业";
const char16_t kUsed[] = u"此请购单已经生成其他单据，不能再编辑！";
const char16_t kDateOfUse[] = u"使用日期不能小于请购日期！";
const char16_t kNoMaterial[] = u"请先选择物料！";
const char16_t kNoWarehouse[] = u"请先选择仓库！";
const char16_t kClosed[] = u"此请购单已经结案，不能再编辑！";
const char16_t kUnaudited[] = u"单据未审核，不能转单！";

// Warehouse, location, material and unit each have a code column with a button and a name column
// looked up from the same field. The captions of the button columns are the keys lineButton
// compares, so the two must be changed together.
constexpr forms::LineColumn kLineColumns[] = {
    {u"项次", u"itemid", 40, ui::EditorKind::Text, true},
    {u"仓库编号", u"whid", 70, ui::EditorKind::ButtonEdit, false},
    {u"仓库名称", u"whid", 130, ui::EditorKind::LookupCombo, true},
    {u"库位编号", u"storeid", 70, ui::EditorKind::ButtonEdit, false},
    {u"库位名称", u"storeid", 90, ui::EditorKind::LookupCombo, true},
    {u"物料编码", u"matid", 90, ui::EditorKind::ButtonEdit, false},
    {u"物料名称", u"matid", 120, ui::EditorKind::LookupCombo, true},
    {u"请购数量", u"qgqty", 70, ui::EditorKind::Text, false},
    {u"单位", u"unitid", 50, ui::EditorKind::ButtonEdit, false},
    {u"单位名称", u"unitid", 60, ui::EditorKind::LookupCombo, true},
    {u"使用日期", u"syrq", 90, ui::EditorKind::Date, false},
    {u"请购用途", u"qgyt", 110, ui::EditorKind::Text, false},
    {u"维修项目", u"wxxm", 80, ui::EditorKind::Text, false},
    {u"采购单号", u"cgdh", 110, ui::EditorKind::ButtonEdit, true}};

}  // namespace

TfrmDmsQingGou::TfrmDmsQingGou(QWidget* parent)
    : forms::TfrmBaseGridBill(parent, kSpec),
      qryFactory(this),
      qryDept(this),
      qryEmployee(this),
      qryMaterial(this),
      qryWarehouse(this),
      qryUnit(this),
      qryLocation(this),
      qryType(this) {
    setObjectName(QStringLiteral("frmDmsQingGou"));
    setWindowTitle(QString::fromUtf16(kCaption));
    gdtv->addColumns({{u"请购单号", u"qgdh", 110},
                      {u"请购日期", u"qgrq", 90},
                      {u"厂别代号", u"factid", 80},
                      {u"请购部门", u"qgbm", 80},
                      {u"请购人员", u"qgry", 70},
                      {u"请购类型", u"qglx", 70},
                      {u"使用日期", u"yjrq", 90},
                      {u"采购部门", u"cgbm", 80},
                      {u"审核人员", u"shry", 70},
                      {u"制单人员", u"updid", 70},
                      {u"审核日期", u"shrq", 90},
                      {u"审核结果", u"shjg", 60},
                      {u"受订单号", u"ordid", 90},
                      {u"维修单号", u"wxdh", 100},
                      {u"结案否", u"sfja", 50},
                      {u"备注信息", u"bzxx", 150}});
    // sfja holds 0 or 1, which suits a check box better than text. The index is tested first
    // because a caption that is not found gives a negative one.
    if (const int at = gdtv->columnOfCaption(u"结案否"); at >= 0)
        gdtv->column(at).editor = ui::EditorKind::Check;

    QHBoxLayout* filterRow = addFilter(QStringLiteral("请购日期"), QStringLiteral("请购人员工号"));
    btnXunJia = new QToolButton(pnlMain);
    btnXunJia->setObjectName(QStringLiteral("btnXunJia"));
    btnXunJia->setText(QStringLiteral("转询价单(&Q)"));
    filterRow->insertWidget(filterRow->count() - 1, btnXunJia);

    ui::EditorGrid block = addHeader();
    block.add<ui::DbEdit>(0, 0, QStringLiteral("请购单号"), QStringLiteral("qgdh"))->keepReadOnly = true;
    block.add<ui::DbDateEdit>(0, 1, QStringLiteral("请购日期"), QStringLiteral("qgrq"));
    dblcbFactid =
        block.add<ui::DbLookupCombo>(0, 2, QStringLiteral("厂别代号"), QStringLiteral("factid"), true);
    dblcbDept = block.add<ui::DbLookupCombo>(1, 0, QStringLiteral("请购部门"), QStringLiteral("qgbm"), true);
    dblcbPerson =
        block.add<ui::DbLookupCombo>(1, 1, QStringLiteral("请购人员"), QStringLiteral("qgry"), true);
    dblcbType = block.add<ui::DbLookupCombo>(1, 2, QStringLiteral("请购类型"), QStringLiteral("qglx"), true);
    block.add<ui::DbDateEdit>(2, 0, QStringLiteral("使用日期"), QStringLiteral("yjrq"));
    dblcbBuyDept = block.add<ui::DbLookupCombo>(2, 1, QStringLiteral("采购部门"), QStringLiteral("cgbm"));
    block.add<ui::DbEdit>(2, 2, QStringLiteral("受订单号"), QStringLiteral("ordid"));
    // The edit and its button are kept as members because FormShow shows or hides them together.
    edtWxdh = block.addWithButton<ui::DbEdit>(3, 0, QStringLiteral("维修单号"), QStringLiteral("wxdh"), false,
                                              btnWxdh, QStringLiteral("btnWxdh"));
    edtSbbm = block.add<ui::DbEdit>(3, 1, QStringLiteral("设备编码"), QStringLiteral("sbbm"));
    edtSbbm->keepReadOnly = true;
    // Maker and auditor are combos only so that a name can be shown for the stored code; both stay
    // read-only.
    dblcbMaker = block.add<ui::DbLookupCombo>(3, 2, QStringLiteral("制单人员"), QStringLiteral("updid"));
    dblcbMaker->keepReadOnly = true;
    dblcbAuditor = block.add<ui::DbLookupCombo>(4, 0, QStringLiteral("审核人员"), QStringLiteral("shry"));
    dblcbAuditor->keepReadOnly = true;
    block.add<ui::DbDateEdit>(4, 1, QStringLiteral("审核日期"), QStringLiteral("shrq"))->keepReadOnly = true;
    addAuditResult(block, 4, 2);
    block.addCheck(5, 0, QStringLiteral("结案否"), QStringLiteral("sfja"))->keepReadOnly = true;
    block.add<ui::DbEdit>(5, 1, QStringLiteral("备注信息"), QStringLiteral("bzxx"), false, 2);
    block.stretchEditorColumns();

    addLinesPage(QStringLiteral("物料请购明细"), kLineColumns);
    connectLists(
        {&qryFactory, &qryDept, &qryEmployee, &qryMaterial, &qryWarehouse, &qryUnit, &qryLocation, &qryType});

    connect(btnXunJia, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { btnXunJiaClick(); }); });
    connect(btnWxdh, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { wxdhPropertiesButtonClick(); }); });
    // Only the purchase number reacts to a double click. The other button columns open pickers
    // that change the line, so they are reached through their buttons alone.
    connect(gdtvDetail, &ui::GridTableView::cellDoubleClicked, this, [this](int, int column) {
        if (column == gdtvDetail->columnOfCaption(u"采购单号"))
            forms::runHandler([this] { cgdhPropertiesButtonClick(); });
    });
}

// Goes by caption, since whid, storeid, matid and unitid each stand behind two columns. Columns
// without a handler are ignored.
void TfrmDmsQingGou::lineButton(int column) {
    const QString caption = gdtvDetail->column(column).caption;
    if (caption == QStringLiteral("仓库编号"))
        whidPropertiesButtonClick();
    else if (caption == QStringLiteral("库位编号"))
        storeidPropertiesButtonClick();
    else if (caption == QStringLiteral("物料编码"))
        matidPropertiesButtonClick();
    else if (caption == QStringLiteral("单位"))
        unitidPropertiesButtonClick();
    else if (caption == QStringLiteral("采购单号"))
        cgdhPropertiesButtonClick();
}

// Each list is loaded before it is bound. One load of departments serves both the requesting and
// the buying department, and one load of employees serves the requester, the auditor and the
// maker.
void TfrmDmsQingGou::FormShow() {
    forms::TfrmBaseGridBill::FormShow();
    lib::LoadFactories(qryFactory);
    ui::showLookupItems(qryFactory, dblcbFactid, gdtv, QStringLiteral("factid"));
    lib::LoadDepartments(qryDept);
    ui::showLookupItems(qryDept, dblcbDept, gdtv, QStringLiteral("qgbm"));
    ui::showLookupItems(qryDept, dblcbBuyDept, gdtv, QStringLiteral("cgbm"));
    lib::LoadEmployees(qryEmployee);
    ui::showLookupItems(qryEmployee, dblcbPerson, gdtv, QStringLiteral("qgry"));
    // The auditor and the maker are users, who are employees under the same code.
    ui::showLookupItems(qryEmployee, dblcbAuditor, gdtv, QStringLiteral("shry"));
    ui::showLookupItems(qryEmployee, dblcbMaker, gdtv, QStringLiteral("updid"));
    lib::LoadBaseData(qryType, QStringLiteral("请购类型设置"));
    ui::showLookupItems(qryType, dblcbType, gdtv, QStringLiteral("qglx"));
    lib::LoadMaterialNames(qryMaterial);
    lib::LoadWarehouseNames(qryWarehouse, true);
    lib::LoadLocationNames(qryLocation);
    lib::LoadUnits(qryUnit);
    setLineLookups({{u"仓库名称", &qryWarehouse},
                    {u"库位名称", &qryLocation},
                    {u"物料名称", &qryMaterial},
                    {u"单位名称", &qryUnit}});
    for (const char16_t* caption : {u"库位编号", u"库位名称"})
        if (const int at = gdtvDetail->columnOfCaption(caption); at >= 0)
            gdtvDetail->column(at).visible = dmod().DM_Store_Enable;
    // The repair item in the lines and the repair order in the list and header depend on the same
    // switch, DV_Integer, so they appear or vanish as a group.
    if (const int at = gdtvDetail->columnOfCaption(u"维修项目"); at >= 0)
        gdtvDetail->column(at).visible = dmod().DV_Integer;
    if (const int at = gdtv->columnOfCaption(u"维修单号"); at >= 0)
        gdtv->column(at).visible = dmod().DV_Integer;
    // Called after the last change of visibility, once for each grid.
    gdtv->applyColumns();
    gdtvDetail->applyColumns();
    // The casts give both pointers one common type, without which the braced list could not be
    // deduced.
    for (QWidget* editor : {static_cast<QWidget*>(edtWxdh), static_cast<QWidget*>(btnWxdh)})
        editor->setVisible(dmod().DV_Integer);
    edtSbbm->setVisible(false);
}

// The number alone selects the row, so a requisition outside the dates now listed can be shown.
// Spaces around the number are dropped first.
void TfrmDmsQingGou::ShowBill(const QString& number) {
    openList(QString::fromUtf16(kOneSql), {{QStringLiteral("qgdh"), number.trimmed()}});
}

// A new requisition starts open; btnXunJiaClick refuses one whose sfja is 1. Line editing is
// switched on again because SetDetailEdit may have turned it off for an audited requisition shown
// before.
void TfrmDmsQingGou::SetNewDefaults() {
    qryMain.setValue(QStringLiteral("sfja"), QStringLiteral("0"));
    gdtvDetail->setAutoEdit(true);
}

// Returns quietly when there is no current requisition. The tables are queried at each call, so a
// document made elsewhere since the list was opened is noticed.
void TfrmDmsQingGou::CheckReferenced() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    const db::ResultSet rs =
        dmod().dbcon.select(QString::fromUtf16(kUsedSql), {{QStringLiteral("no"), text(qryMain, "qgdh")}});
    if (!rs.rows.empty())
        throw db::RefusedError(QString::fromUtf16(kUsed));
}

// Dates are compared without their times, so a date of use on the requisition day passes.
void TfrmDmsQingGou::CheckDateFlag() {
    const QDate use = qryMain.value(QStringLiteral("yjrq")).toDateTime().date();
    const QDate asked = qryMain.value(QStringLiteral("qgrq")).toDateTime().date();
    // A missing date of use is refused with the same message, while a missing requisition date
    // only skips the comparison. Asked for on 10 May, use on 10 May passes and use on 9 May is
    // refused.
    if (!use.isValid() || (asked.isValid() && use < asked))
        throw db::RefusedError(QString::fromUtf16(kDateOfUse));
}

// A requisition another document refers to is frozen; the month of the requisition date guards
// the audit and the un-audit.
void TfrmDmsQingGou::CheckEditFlag(forms::BillStep step) {
    switch (step) {
        case forms::BillStep::Edit:
        case forms::BillStep::Delete:
        case forms::BillStep::Save:
            CheckReferenced();
            lib::CheckBillAudited(text(qryMain, "shjg"));
            // Only a save has final dates to compare; opening for edit or deleting must not fail
            // because of them.
            if (step == forms::BillStep::Save)
                CheckDateFlag();
            break;
        // There is no audit check here, since it would refuse the very requisitions this step is
        // meant for. A referenced one has to stay audited.
        case forms::BillStep::AntiAudit:
            CheckReferenced();
            CheckPostingMonth();
            break;
        case forms::BillStep::Audit:
            CheckPostingMonth();
            break;
        // Takes the steps not named above, the line delete among them. The header must be saved
        // first, because lines belong to its number.
        default:
            lib::CheckHeaderSaved(qryMain);
            lib::CheckBillAudited(text(qryMain, "shjg"));
            CheckReferenced();
            break;
    }
}

void TfrmDmsQingGou::ShowAuditState() {
    SetDetailEdit();
}

// No current requisition counts as not audited. The two audit buttons are never enabled together,
// and the lines open for typing exactly when the requisition is not audited.
void TfrmDmsQingGou::SetDetailEdit() {
    const bool audited =
        qryMain.active() && !qryMain.isEmpty() && text(qryMain, "shjg") == QLatin1String("1");
    spdAntiAudit->setEnabled(audited);
    spdAudit->setEnabled(!audited);
    gdtvDetail->setAutoEdit(!audited);
}

void TfrmDmsQingGou::dstDetailBeforePost() {
    lib::CheckHeaderSaved(qryMain);
    CheckReferenced();
    const QString whid = text(qryDetail, "whid");
    // The tests run left to right and stop at the first failure, so the location is tested only
    // after the warehouse has been accepted for the header's factory. A failure throws, and the
    // line is neither numbered nor stored.
    if (!lib::CheckUnitConversion(text(qryDetail, "matid"), text(qryDetail, "unitid")) ||
        !lib::CheckWarehouseOfFactory(text(qryMain, "factid"), whid) ||
        !lib::CheckStorageLocation(whid, text(qryDetail, "storeid")))
        throw db::RefusedError(QStringLiteral("逻辑检查未通过，不能保存！"));
    numberLine();
}

// The picker is given the header's factory, the same one dstDetailBeforePost later tests the
// warehouse against.
void TfrmDmsQingGou::whidPropertiesButtonClick() {
    lib::PickWarehouseDS(qryDetail, QStringLiteral("whid"), text(qryMain, "factid"));
}

// A location is picked within a warehouse, so without one the user gets a warning and the line
// stays as it is.
void TfrmDmsQingGou::storeidPropertiesButtonClick() {
    if (text(qryDetail, "whid").isEmpty()) {
        ui::warning(QString::fromUtf16(kNoWarehouse));
        return;
    }
    lib::PickStorageLocationDS(qryDetail, QStringLiteral("storeid"), text(qryDetail, "whid"));
}

// A new material brings its own unit, because the old unit may have no conversion for it and would
// be refused at post. If the picker reports no choice, the unit is left alone.
void TfrmDmsQingGou::matidPropertiesButtonClick() {
    if (lib::PickMaterialDS(qryDetail, QStringLiteral("matid")))
        qryDetail.setValue(QStringLiteral("unitid"), dmod().MaterialUnit(text(qryDetail, "matid"), 1));
}

// The unit is tested against the material when the line is posted, so the material has to be
// chosen first.
void TfrmDmsQingGou::unitidPropertiesButtonClick() {
    if (text(qryDetail, "matid").isEmpty()) {
        ui::warning(QString::fromUtf16(kNoMaterial));
        return;
    }
    lib::PickUnitDS(qryDetail, QStringLiteral("unitid"));
}

// Does nothing on a line that has no purchase number yet.
void TfrmDmsQingGou::cgdhPropertiesButtonClick() {
    if (!qryDetail.active() || qryDetail.isEmpty() || text(qryDetail, "cgdh").isEmpty())
        return;
    OpenChainDocument(this, QStringLiteral("采购作业"), text(qryDetail, "cgdh"));
}

// The picker writes into the header, so it opens only while the header is being edited.
void TfrmDmsQingGou::wxdhPropertiesButtonClick() {
    if (!qryMain.editing())
        return;
    lib::PickRepairOrder(qryMain, QStringLiteral("wxdh"));
}

// The refusals come before the procedure runs, so a requisition that is already referenced,
// unsaved or closed creates nothing in the database.
void TfrmDmsQingGou::btnXunJiaClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    CheckReferenced();
    lib::CheckHeaderSaved(qryMain);
    if (text(qryMain, "sfja") == QLatin1String("1"))
        throw db::RefusedError(QString::fromUtf16(kClosed));
    // An audit is required only where DM_QGD_SH is on: an unaudited requisition is refused with
    // the switch on and goes through with it off.
    if (dmod().DM_QGD_SH && text(qryMain, "shjg") != QLatin1String("1"))
        throw db::RefusedError(QString::fromUtf16(kUnaudited));
    // Declared outside the try block because the closing question needs it after the procedure is
    // gone.
    QString number;
    try {
        ui::BusyCursor busy;
        db::StoredProc proc(dmod().dbcon, QStringLiteral("PDm_QingGouZhuanXunJiaDan"));
        // Company and factory come from the requisition itself, not from the session; only the
        // user is the one logged in.
        proc.addParam(QStringLiteral("@compid"), db::ParamType::Text, 2, db::ParamDir::Input,
                      text(qryMain, "compid"));
        proc.addParam(QStringLiteral("@factid"), db::ParamType::Text, 2, db::ParamDir::Input,
                      text(qryMain, "factid"));
        proc.addParam(QStringLiteral("@qgdh"), db::ParamType::Text, 30, db::ParamDir::Input,
                      text(qryMain, "qgdh"));
        proc.addParam(QStringLiteral("@userid"), db::ParamType::Text, 10, db::ParamDir::Input, dmod().UserID);
        proc.open();
        // The new inquiry number is the first column of the first row of the first result set.
        // Both levels are tested before front() is called, since that is undefined on an empty
        // container; without a row the number stays empty.
        if (!proc.results().empty() && !proc.results().front().rows.empty())
            number = proc.results().front().rows.front().front().toString().trimmed();
    } catch (const db::DbError& e) {
        // Returning here keeps a failed transfer from reaching the success question below.
        ui::errorBox(QStringLiteral("转单失败！错误信息：") + e.message());
        return;
    }
    // On yes the new inquiry opens by its number; any other answer simply ends the click.
    if (ui::showMessage(
            ui::MsgKind::Information, QStringLiteral("提示"),
            QStringLiteral("转单成功！新生成询价单号：") + number + QStringLiteral("是否显示此询价单？"),
            ui::mbYes | ui::mbNo) == ui::mbYes)
        OpenChainDocument(this, QStringLiteral("询价(议比价)单"), number);
}

}  // namespace torva::stores
