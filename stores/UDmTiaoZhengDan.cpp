/*
 * Runs the entry screen that the stock movement kinds share, with Kind deciding which documents,
 * captions, fields and checks apply. The constructor builds the widgets and hooks, FormCreate sets
 * Kind and ReasonList, and FormShow then loads the lookups and fits the screen to the kind, so
 * that order must hold. On a line the picks build on each other: warehouse first, then location or
 * material, then unit and batch. Posting a line hands the header, the line, the kind and the
 * values stored before the edit to the shared stock check.
 */
#include "stores/UDmTiaoZhengDan.h"

#include "framework/core/Udm.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/lib/stocklines.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QLabel>
#include <QToolButton>

namespace torva::stores {

namespace {

// The coalesce lets an empty Kind match documents whose djlx is null. The date range is half open:
// a document dated exactly :edate is left out.
constexpr char16_t kListSql[] =
    uR"(select * from Dm_TiaoZhenDanZd where coalesce(djlx, '') = :djlx and compid = :compid and factid = :factid
and llrq >= :bdate and llrq < :edate%1 order by djbh)";
// Begins with a blank and "and" because it can only extend an existing where clause.
constexpr char16_t kPersonFilter[] = u" and llry = :llry";
constexpr char16_t kLinesSql[] = uR"(select * from Dm_TiaoZhenDanMx where djbh = :djbh order by itemid)";
// The list goes by llrq but the posting month by zzrq, so a document can be listed in one month
// and posted in another.
constexpr forms::BillSpec kSpec{.listSql = kListSql,
                                .textFilter = kPersonFilter,
                                .textParam = u"llry",
                                .linesSql = kLinesSql,
                                .key = u"djbh",
                                .dateField = u"llrq",
                                .monthField = u"zzrq",
                                .linesTable = u"Dm_TiaoZhenDanMx",
                                .deleteProc = u"PDm_TiaoZhenDan_Delete",
                                .deleteParam = u"@djbh",
                                .byKind = true,
                                .byFactory = true,
                                .auditNeedsLines = true};
constexpr char16_t kDeptSql[] =
    uR"(select deptid, name from pub_dept where compid = :compid order by deptid)";
constexpr char16_t kSuppliersSql[] =
    uR"(select vendid, shortname from scm_Supplyer where compid = :compid order by vendid)";
// The number may belong to either of two tables, so both are searched with the same :no.
constexpr char16_t kEquipmentSql[] =
    uR"(select sbbm from Vf_SbwxZd where wxdh = :no
union all select sbbm from Vf_SbbxZd where bxdh = :no)";

const char16_t kNoHeaderBatch[] = u"请在主表区域输入批号！";
const char16_t kNoRepairOrder[] = u"请输入维修单号及设备编码，否则不能保存！";
const char16_t kNoWarehouse[] = u"请先选择仓库！";
const char16_t kNoWarehouseCode[] = u"请先选择仓库编号！";
const char16_t kNoMaterial[] = u"请先选择物料！";

// A code and its name are two columns on the same field: the first is edited through its button,
// the second is a lookup combo. FormShow and showKindFields find columns by these captions, so a
// caption changed here must be changed there too, or its lookup or visibility setting no longer
// finds it.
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

// Only builds widgets and hooks. Whatever depends on the kind waits for FormShow, because a
// derived class sets Kind later, in its FormCreate.
TfrmDmTiaoZhengDan::TfrmDmTiaoZhengDan(QWidget* parent)
    : forms::TfrmBaseGridBill(parent, kSpec),
      qryFactory(this),
      qryDept(this),
      qryEmployee(this),
      qryReason(this),
      qrySupplier(this),
      qryMaterial(this),
      qryWarehouse(this),
      qryUnit(this),
      qryLocation(this) {
    setObjectName(QStringLiteral("frmDmTiaoZhengDan"));
    setWindowTitle(QStringLiteral("调整单"));
    gdtv->addColumns({{u"单据编号", u"djbh", 110},
                      {u"调整日期", u"llrq", 90},
                      {u"帐载日期", u"zzrq", 90},
                      {u"厂别代号", u"factid", 60},
                      {u"审核结果", u"shjg", 60}});
    addFilter(QStringLiteral("日期"), QStringLiteral("人员工号"));

    ui::EditorGrid block = addHeader();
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
    addAuditResult(block, 4, 2);
    block.add<ui::DbEdit>(5, 0, QStringLiteral("备注信息"), QStringLiteral("bzxx"), false, 3);
    block.stretchEditorColumns();

    addLinesPage(QStringLiteral("调整明细"), kLineColumns);
    // Keeps the line as it was before the user changes it. With a stored llqty of 10 edited to 12,
    // dstDetailBeforePost passes 10 in storedLine_ and 12 in qryDetail. Clearing first drops the
    // values of the line edited before.
    qryDetail.afterEdit.add([this](db::Dataset& d) {
        storedLine_.clear();
        for (const char* field : {"whid", "storeid", "matid", "llxh", "unitid", "llqty"})
            storedLine_.insert(QString::fromLatin1(field), d.value(QString::fromLatin1(field)));
    });
    // A new line has no stored values; without this it would reach the check carrying those of the
    // last edited line.
    qryDetail.afterInsert.add([this](db::Dataset&) { storedLine_.clear(); });
    connectLists({&qryFactory, &qryDept, &qryEmployee, &qryReason, &qrySupplier, &qryMaterial, &qryWarehouse,
                  &qryUnit, &qryLocation});
    // Buttons are bound by field name, unlike the lookups in FormShow, which are bound by caption.
    setLineButtons({{QStringLiteral("whid"), [this] { whidPropertiesButtonClick(); }},
                    {QStringLiteral("storeid"), [this] { storeidPropertiesButtonClick(); }},
                    {QStringLiteral("matid"), [this] { matidPropertiesButtonClick(); }},
                    {QStringLiteral("unitid"), [this] { unitidPropertiesButtonClick(); }},
                    {QStringLiteral("llxh"), [this] { llxhPropertiesButtonClick(); }}});
    connect(btnLlph, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { llphPropertiesButtonClick(); }); });
    connect(btnWxdh, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { wxdhPropertiesButtonClick(); }); });
}

// A derived class must call this first and set its own Kind and ReasonList afterwards; in the
// other order the reset here would wipe them. Left as it is, the empty Kind shows the documents
// without a djlx and takes the general wording.
void TfrmDmTiaoZhengDan::FormCreate() {
    forms::TfrmBaseGridBill::FormCreate();
    Kind.clear();
    ReasonList = QStringLiteral("调整原因设置");
}

// Needs Kind and ReasonList in their final state: the reason combo is filled from ReasonList, and
// showKindFields reads Kind.
void TfrmDmTiaoZhengDan::FormShow() {
    forms::TfrmBaseGridBill::FormShow();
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
    lib::LoadMaterialNames(qryMaterial);
    lib::LoadWarehouseNames(qryWarehouse);
    lib::LoadLocationNames(qryLocation);
    lib::LoadUnits(qryUnit);
    setLineLookups({{u"仓库名称", &qryWarehouse},
                    {u"储位名称", &qryLocation},
                    {u"物料名称", &qryMaterial},
                    {u"单位名称", &qryUnit}});
    // Without storage locations, both the code and the name column are hidden. A negative result
    // from columnOfCaption means there is no such column, and it is skipped.
    const bool locations = dmod().DM_Store_Enable;
    for (const char16_t* caption : {u"储位编号", u"储位名称"})
        if (const int at = gdtvDetail->columnOfCaption(caption); at >= 0)
            gdtvDetail->column(at).visible = locations;
    if (const int at = gdtvDetail->columnOfCaption(u"维修项目"); at >= 0)
        gdtvDetail->column(at).visible = dmod().DV_Integer;
    showKindFields();
    // Must come last: the visibility flags of the line columns are set above and in
    // showKindFields, which itself applies only the list grid.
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

// Can run again at each FormShow, since it sets every caption and visibility from Kind rather than
// changing the present state.
void TfrmDmTiaoZhengDan::showKindFields() {
    // Hides an editor together with its label. A parent whose layout holds exactly two items is
    // taken as the box that pairs an editor with its button and is switched too, otherwise the
    // button would stay behind. The count keeps a larger parent, such as the header block, from
    // being hidden with one of its editors.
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
    // The label is the kind's word plus the noun: kind '1' gives 领料日期 and 领料部门, kind '3' gives
    // 报废日期.
    for (const auto& [editor, noun] : worded)
        if (QLabel* label = ui::labelOf(editor))
            label->setText(kindWord() + QString::fromUtf16(noun));
    // Found by field name, because the caption is what changes here: after a first pass it need no
    // longer read 调整日期.
    for (int at = 0; at < gdtv->columnCount(); ++at)
        if (gdtv->column(at).fieldName == QLatin1String("llrq"))
            gdtv->column(at).caption = kindWord() + QStringLiteral("日期");
    gdtv->applyColumns();
    show(dblcbVendor, isReturn());
    // The same condition under which qryMainBeforePost demands a repair order; the two must stay
    // in step, or the user would be refused over a field not on the screen.
    show(edtWxdh, isIssue() && dmod().DV_Integer);
    show(edtSbbm, false);
    // Price and amount belong to returns, whose price llxhPropertiesButtonClick takes from the
    // batch.
    for (const char16_t* caption : {u"单价", u"金额"})
        if (const int at = gdtvDetail->columnOfCaption(caption); at >= 0)
            gdtvDetail->column(at).visible = isReturn();
}

// Refuses an issue under DV_Integer unless both wxdh and sbbm are filled; one of them alone is not
// enough. The check runs ahead of the base handling, so a refused header gets no further. Other
// kinds go straight to the base.
void TfrmDmTiaoZhengDan::qryMainBeforePost() {
    if (isIssue() && dmod().DV_Integer && qryMain.editing() &&
        (text(qryMain, "wxdh").isEmpty() || text(qryMain, "sbbm").isEmpty()))
        throw db::RefusedError(QString::fromUtf16(kNoRepairOrder));
    forms::TfrmBaseGridBill::qryMainBeforePost();
}

// Lines are changed only while the document is not audited and its month is open; the line checks
// themselves tell an unsaved header.
void TfrmDmTiaoZhengDan::CheckEditFlag(forms::BillStep step) {
    // Header steps get the base check alone, and line steps get only the two checks below.
    if (!forms::isLineStep(step))
        return forms::TfrmBaseGridBill::CheckEditFlag(step);
    lib::CheckBillAudited(text(qryMain, "shjg"));
    CheckPostingMonth();
}

// The audit checks every line against audited stock (an increase adds stock and is not checked);
// the ledger then books the document whole or refuses it.
void TfrmDmTiaoZhengDan::CheckLineStock() {
    lib::CheckMovementStock(qryMain, qryDetail, Kind);
}

// Does not call the base handling. For an inserted line storedLine_ is empty, which tells the
// check that nothing was stored before.
void TfrmDmTiaoZhengDan::dstDetailBeforePost() {
    lib::CheckMovementLine(qryMain, qryDetail, Kind, storedLine_);
}

// Does nothing unless the header is already being edited; it never starts an edit itself. Batch
// type 3 is left out here, and llxhPropertiesButtonClick clears the line's batch under that type.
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
    // A false result means no order was taken, so the equipment stays untouched.
    if (!lib::PickRepairOrder(qryMain, QStringLiteral("wxdh")))
        return;
    // Runs after the pick because it reads the new wxdh back from the header.
    const QVariant sbbm = dmod().dbcon.scalar(QString::fromUtf16(kEquipmentSql),
                                              {{QStringLiteral("no"), text(qryMain, "wxdh")}});
    if (sbbm.isValid())
        qryMain.setValue(QStringLiteral("sbbm"), sbbm);
}

// Needs a saved, unaudited header, and passes the header's factory to the warehouse pick.
void TfrmDmTiaoZhengDan::whidPropertiesButtonClick() {
    lib::CheckHeaderSaved(qryMain);
    lib::CheckBillAudited(text(qryMain, "shjg"));
    lib::PickWarehouseDS(qryDetail, QStringLiteral("whid"), text(qryMain, "factid"));
}

// Locations are picked within the line's warehouse, so an empty whid only gives a warning and
// leaves the line alone.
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
    // A new material brings its own unit, so that the unit of the material before it does not stay
    // on the line. If the pick is given up, the unit is kept.
    if (lib::PickMaterialDS(qryDetail, QStringLiteral("matid")))
        qryDetail.setValue(QStringLiteral("unitid"), dmod().MaterialUnit(text(qryDetail, "matid"), 1));
}

// Needs a material on the line first; matidPropertiesButtonClick normally fills the unit, and this
// changes it.
void TfrmDmTiaoZhengDan::unitidPropertiesButtonClick() {
    if (text(qryDetail, "matid").isEmpty()) {
        ui::warning(QString::fromUtf16(kNoMaterial));
        return;
    }
    lib::PickUnitDS(qryDetail, QStringLiteral("unitid"));
}

// Fills the line's batch according to DM_BatchNumber_Type: 1 copies the header's batch, 2, 4 and 5
// propose or pick one, and the rest clear it. A return then gets its price from the batch. An
// audited document is refused before anything is read or changed.
void TfrmDmTiaoZhengDan::llxhPropertiesButtonClick() {
    lib::CheckBillAudited(text(qryMain, "shjg"));
    if (!qryDetail.active())
        return;
    const QString factid = text(qryMain, "factid");
    switch (dmod().DM_BatchNumber_Type) {
        case 1:
            // Returns before the line is put into edit, so a missing header batch leaves both
            // batch and price as they were.
            if (text(qryMain, "llph").isEmpty()) {
                ui::warning(QString::fromUtf16(kNoHeaderBatch));
                return;
            }
            // The line must be in edit before a value is set. Starting the edit also takes the
            // storedLine_ snapshot, so it has to come before the batch changes; a line already in
            // edit keeps its first snapshot.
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
                // The proposal depends on the line's warehouse, location and material, so these
                // should be filled before the button is used.
                qryDetail.setValue(QStringLiteral("llxh"),
                                   lib::ProposeBatch(factid, text(qryDetail, "whid"),
                                                     text(qryDetail, "storeid"), text(qryDetail, "matid")));
            } else {
                // Reached by returns even when DM_BatchNumber_Auto is on, and by the other kinds
                // when it is off. With type 5 and automatic batches, an issue gets a proposal
                // while a return has its batch picked.
                lib::PickBatchDS(qryDetail, QStringLiteral("llxh"), factid);
            }
            break;
        // Type 3 and unlisted types use no batch, so a value left on the line is removed.
        default:
            if (!qryDetail.editing())
                qryDetail.edit();
            qryDetail.setValue(QStringLiteral("llxh"), QString());
            break;
    }
    // Runs after the switch because it reads the batch just set. With type 1 and header batch B1,
    // a return line gets llxh B1 and then the price of B1 for its factory, warehouse, location and
    // material. Without a batch the price is not touched.
    if (isReturn() && !text(qryDetail, "llxh").isEmpty())
        qryDetail.setValue(QStringLiteral("price"),
                           lib::BatchPrice(factid, text(qryDetail, "whid"), text(qryDetail, "storeid"),
                                           text(qryDetail, "matid"), text(qryDetail, "llxh")));
}

}  // namespace torva::stores
