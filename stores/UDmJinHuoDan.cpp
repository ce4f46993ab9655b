/*
 * Runs the goods receipt screen: a filtered list of headers (qryMain), each with its lines
 * (qryDetail). Lines arrive through the import dialog or, when the parameter behind manual_ allows
 * it, are typed in the grid. The values a line had before editing are kept in storedIqty_ and
 * storedItemid_ and handed to lib::PostReceiptLine, which writes the line in place of the dataset.
 * The read-only flag set before a post and cleared after it ties those two handlers together.
 * Deleting a line goes through a stored procedure, after which the lines are read again.
 */
#include "stores/UDmJinHuoDan.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/lib/stocklines.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"
#include "stores/UdmJinHuoZhuanDan.h"
#include "stores/storespub.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace torva::stores {

namespace {

// The date range is half open: with bdate 1 May and edate 1 June, a receipt of 31 May 23:59 is
// listed and one of 1 June 00:00 is not. The %1 leaves room for an extra condition such as
// kPersonFilter, so it must stay ahead of the order by.
constexpr char16_t kListSql[] =
    uR"(select * from Dm_JinHuoDanZd where compid = :compid and jhrq >= :bdate and jhrq < :edate%1 order by jhdh)";
constexpr char16_t kPersonFilter[] = u" and jhry = :jhry";
constexpr char16_t kDetailKey[] = u"frmDmJinHuoDanDetail";
constexpr char16_t kLinesSql[] = uR"(select * from Dm_JinHuoDanMx where jhdh = :jhdh order by itemid)";
// The list filters on jhrq while the month field is zzrq, so the two dates of one receipt may lie
// in different months.
constexpr forms::BillSpec kSpec{.listSql = kListSql,
                                .textFilter = kPersonFilter,
                                .textParam = u"jhry",
                                .linesSql = kLinesSql,
                                .key = u"jhdh",
                                .dateField = u"jhrq",
                                .monthField = u"zzrq",
                                .linesTable = u"Dm_JinHuoDanMx",
                                .deleteProc = u"PDm_JinHuoDan_Delete",
                                .deleteParam = u"@jhdh",
                                .widthsKey = kDetailKey,
                                .stampOnAdd = false,
                                .reopenLines = true};
const char16_t kCaption[] = u"进货单";
const char16_t kBatchKind[] = u"进货批号";
const char16_t kNoReceipt[] = u"请先选择进货单！";
const char16_t kNoVendor[] = u"请先选择进货厂商！";
const char16_t kHasLines[] = u"此单已经转入进货明细，如需重新转入，请先删除已转入明细数据！";
const char16_t kNoFactory[] = u"请先选择拨出厂别！";
const char16_t kNoWarehouse[] = u"请先选择仓库！";
const char16_t kAskDelete[] = u"确定要删除当前进货项目吗？";

// The captions double as keys: the constructor, FormShow and lineButton look columns up by these
// exact texts, so a caption changed here must be changed there too. Material, warehouse and
// location each take two columns on one field, a code column with a pick button and a lookup
// column showing the name, which is why the field name alone cannot identify a column.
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
    : forms::TfrmBaseGridBill(parent, kSpec),
      qryFactory(this),
      qryDept(this),
      qryEmployee(this),
      qryMaterial(this),
      qryWarehouse(this),
      qryUnit(this),
      qryLocation(this),
      qrySupplier(this) {
    setObjectName(QStringLiteral("frmDmJinHuoDan"));
    setWindowTitle(QString::fromUtf16(kCaption));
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

    QHBoxLayout* filterRow = addFilter(QStringLiteral("进货日期"), QStringLiteral("进货人员工号"));
    btnImport = new QToolButton(pnlMain);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    btnImport->setText(QStringLiteral("转入(&I)"));
    // Index count() - 1 puts the button before the row's last item: in a row of five items it goes
    // in at 4 and the old last item moves to 5.
    filterRow->insertWidget(filterRow->count() - 1, btnImport);

    ui::EditorGrid block = addHeader(true, 4);
    block.add<ui::DbEdit>(0, 0, QStringLiteral("进货单号"), QStringLiteral("jhdh"))->keepReadOnly = true;
    block.add<ui::DbDateEdit>(0, 1, QStringLiteral("进货日期"), QStringLiteral("jhrq"));
    block.add<ui::DbDateEdit>(0, 2, QStringLiteral("帐载日期"), QStringLiteral("zzrq"));
    dblcbFactid =
        block.add<ui::DbLookupCombo>(0, 3, QStringLiteral("厂别代号"), QStringLiteral("factid"), true);
    // The batch is not typed; qryMainBeforePost can fill it when the header is saved.
    block.add<ui::DbEdit>(1, 0, QStringLiteral("进货批号"), QStringLiteral("jhph"))->keepReadOnly = true;
    dblcbCsbm = block.add<ui::DbLookupCombo>(1, 1, QStringLiteral("厂商编码"), QStringLiteral("csbm"), true);
    dblcbJhbm = block.add<ui::DbLookupCombo>(1, 2, QStringLiteral("进货部门"), QStringLiteral("jhbm"), true);
    block.add<ui::DbEdit>(1, 3, QStringLiteral("受订单号"), QStringLiteral("ordid"), true);
    block.add<ui::DbEdit>(2, 0, QStringLiteral("凭证号码"), QStringLiteral("jhpz"))->keepReadOnly = true;
    dblcbJhry = block.add<ui::DbLookupCombo>(2, 1, QStringLiteral("进货人员"), QStringLiteral("jhry"), true);
    block.add<ui::DbEdit>(2, 2, QStringLiteral("审核人员"), QStringLiteral("shry"))->keepReadOnly = true;
    block.add<ui::DbDateEdit>(2, 3, QStringLiteral("审核日期"), QStringLiteral("shrq"))->keepReadOnly = true;
    addAuditResult(block, 3, 0);
    block.add<ui::DbEdit>(3, 1, QStringLiteral("更新人员"), QStringLiteral("updid"))->keepReadOnly = true;
    block.add<ui::DbEdit>(3, 2, QStringLiteral("备注信息"), QStringLiteral("bzxx"), false, 2);
    block.stretchEditorColumns();

    addLinesPage(QStringLiteral("进货明细"), kLineColumns);
    // A caption that is not found is skipped without a message, leaving that column with its
    // default format.
    for (const char16_t* caption : {u"采购单价", u"折扣金额", u"进货金额"})
        if (const int at = gdtvDetail->columnOfCaption(caption); at >= 0)
            gdtvDetail->column(at).displayFormat = QStringLiteral("0.00");
    gdtvDetail->applyColumns();
    // A new line has no earlier quantity or number, so both stored values are cleared; otherwise
    // those of the line edited before it would reach PostReceiptLine.
    qryDetail.onNewRecord.add([this](db::Dataset& d) {
        d.setValue(QStringLiteral("zkbl"), 0);
        d.setValue(QStringLiteral("zkje"), 0);
        storedIqty_ = QVariant();
        storedItemid_ = QVariant();
    });
    // Keeps the values from before the user's changes: a line of 10 changed to 12 is posted with
    // storedIqty_ 10 and iqty 12.
    qryDetail.afterEdit.add([this](db::Dataset& d) {
        storedIqty_ = d.value(QStringLiteral("iqty"));
        storedItemid_ = d.value(QStringLiteral("itemid"));
    });
    qryDetail.afterPost.add([this](db::Dataset&) { dstDetailAfterPost(); });
    connectLists({&qryFactory, &qryDept, &qryEmployee, &qryMaterial, &qryWarehouse, &qryUnit, &qryLocation,
                  &qrySupplier});
    connect(btnImport, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { btnImportClick(); }); });
    // The dialog is modal and lives on the stack, so this call returns only once it is closed;
    // btnImportClick relies on that when it reopens the lines straight afterwards.
    runImport = [this](const QString& vendor, const QString& receipt) {
        TfrmDmJinHuoZhuanDan dialog(this);
        dialog.Vendor = vendor;
        dialog.ReceiptNo = receipt;
        ui::runModal(dialog);
    };
}

// Each list is loaded before it is attached to its header combo and to the list grid. The
// parameters are read here too, so a changed setting takes effect when FormShow next runs.
void TfrmDmJinHuoDan::FormShow() {
    forms::TfrmBaseGridBill::FormShow();
    lib::LoadFactories(qryFactory);
    ui::showLookupItems(qryFactory, dblcbFactid, gdtv, QStringLiteral("factid"));
    lib::LoadDepartments(qryDept);
    ui::showLookupItems(qryDept, dblcbJhbm, gdtv, QStringLiteral("jhbm"));
    lib::LoadEmployees(qryEmployee);
    ui::showLookupItems(qryEmployee, dblcbJhry, gdtv, QStringLiteral("jhry"));
    lib::LoadSuppliers(qrySupplier);
    ui::showLookupItems(qrySupplier, dblcbCsbm, gdtv, QStringLiteral("csbm"));
    lib::LoadMaterialNames(qryMaterial);
    lib::LoadWarehouseNames(qryWarehouse);
    lib::LoadLocationNames(qryLocation);
    lib::LoadUnits(qryUnit);
    setLineLookups({{u"物料名称", &qryMaterial},
                    {u"单位", &qryUnit},
                    {u"仓库名称", &qryWarehouse},
                    {u"储位名称", &qryLocation}});
    // Decides whether lines may be entered by hand. When off, the new button, the empty grid row
    // and appending are disabled and the price, order quantity and code columns are locked; 进货数量
    // is not among them, so the received quantity of an imported line can still be corrected.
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

// A new receipt starts with audit result "0"; lineButton treats "1" as audited and closed to
// picking.
void TfrmDmJinHuoDan::SetNewDefaults() {
    qryMain.setValue(QStringLiteral("shjg"), QStringLiteral("0"));
}

// With DM_BatchNumber_Type 1 every line takes the header's batch, drawn when it is first saved.
void TfrmDmJinHuoDan::qryMainBeforePost() {
    // The base step comes first, so if it throws, no batch number is drawn for a header that is
    // not saved.
    forms::TfrmBaseGridBill::qryMainBeforePost();
    // Only an empty jhph is filled, so saving the header again keeps the batch it already has.
    if (qryMain.editing() && text(qryMain, "jhph").isEmpty() && dmod().DM_BatchNumber_Type == 1)
        qryMain.setValue(QStringLiteral("jhph"),
                         lib::NewBatchNumber(QString::fromUtf16(kBatchKind), text(qryMain, "factid"), {}));
}

// The checks run before the dialog opens, and each refusal throws, so the import starts only for
// an unaudited receipt with a number and a vendor.
void TfrmDmJinHuoDan::btnImportClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        throw db::RefusedError(QString::fromUtf16(kNoReceipt));
    lib::CheckBillAudited(text(qryMain, "shjg"));
    const QString jhdh = text(qryMain, "jhdh"), csbm = text(qryMain, "csbm");
    if (jhdh.isEmpty())
        throw db::RefusedError(QString::fromUtf16(kNoReceipt));
    if (csbm.isEmpty())
        throw db::RefusedError(QString::fromUtf16(kNoVendor));
    // Import works only into a receipt without lines, so a second run cannot add the same lines
    // again.
    if (qryDetail.active() && !qryDetail.isEmpty())
        throw db::RefusedError(QString::fromUtf16(kHasLines));
    lib::CheckHeaderSaved(qryMain);
    runImport(csbm, jhdh);
    // The dialog is given only the vendor and receipt number, not this dataset, so its lines show
    // up only after a fresh read.
    qryDetail.reopen();
}

// Line steps depend on the audit result alone and do not reach the base check; every other step is
// left to the base.
void TfrmDmJinHuoDan::CheckEditFlag(forms::BillStep step) {
    if (forms::isLineStep(step))
        lib::CheckBillAudited(text(qryMain, "shjg"));
    else
        forms::TfrmBaseGridBill::CheckEditFlag(step);
}

// Without a current header and line there is nothing to delete, and the click is ignored without a
// message.
void TfrmDmJinHuoDan::spdDDelClick() {
    if (!qryMain.active() || qryMain.isEmpty() || !qryDetail.active() || qryDetail.isEmpty())
        return;
    lib::CheckBillAudited(text(qryMain, "shjg"));
    if (ui::question(QString::fromUtf16(kAskDelete), ui::mbYes | ui::mbNo) == ui::mbYes) {
        // A database error is shown as a warning and goes no further, so the reopen below runs
        // after a failure as well and the grid shows what is really stored.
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
    qryDetail.reopen();
}

// PostReceiptLine gets this as its way to run SQL. It has to use the connection that holds the
// transaction, or its statements would fall outside the commit and rollback.
void TfrmDmJinHuoDan::AdoCmdExecSQL(const QString& sql, const db::Params& params) {
    dmod().dbcon.exec(sql, params);
}

// The checks, the order line's update and the line's own write share one transaction: committed
// once the line is written, rolled back when any of them fails, so that order and receipt stay
// in step. The dataset then takes the line as posted without writing it again.
void TfrmDmJinHuoDan::dstDetailBeforePost() {
    // If this throws, the line below is not reached and the dataset stays writable.
    lib::PostReceiptLine(
        qryMain, qryDetail, storedIqty_, storedItemid_,
        [this](const QString& sql, const db::Params& params) { AdoCmdExecSQL(sql, params); });
    // Read-only is what keeps the dataset from writing the line a second time; dstDetailAfterPost
    // lifts it.
    qryDetail.setReadOnly(true);
}

// Without this the lines would stay locked after the first post.
void TfrmDmJinHuoDan::dstDetailAfterPost() {
    qryDetail.setReadOnly(false);
}

// Picks a code for the clicked column, told apart by its caption. The picks build on each other: a
// warehouse needs the header's factory, and a location needs the line's warehouse.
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
        // The unit follows the material, so it is replaced only when a material was really picked;
        // a cancelled pick leaves the old unit in place.
        if (lib::PickMaterialDS(qryDetail, QStringLiteral("matid")))
            qryDetail.setValue(QStringLiteral("unitid"), dmod().MaterialUnit(text(qryDetail, "matid"), 1));
    }
}

}  // namespace torva::stores
