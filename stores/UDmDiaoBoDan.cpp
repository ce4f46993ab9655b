/*
 * Edits stock transfers between two factories on top of the generic bill form, which is driven by
 * kSpec. The constructor builds the header, the lines grid and the pick buttons, and FormShow
 * loads the lists that put names to the codes. The buttons narrow each choice by what was chosen
 * before: factory, then warehouse, then location, and finally the batch, which brings the price.
 * Posting a line checks the combination again, works out the amount and the incoming batch, and
 * compares the quantity with stock.
 */
#include "stores/UDmDiaoBoDan.h"

#include "framework/core/Udm.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

namespace torva::stores {

namespace {

// The date range is half open: a transfer dated exactly :edate is left out. The %1 leaves room for
// a further condition such as kPersonFilter.
constexpr char16_t kListSql[] =
    uR"(select * from Dm_DiaoBoDanZd where djlx = :djlx and compid = :compid and factid = :factid
and dbrq >= :bdate and dbrq < :edate%1 order by djbh)";
constexpr char16_t kPersonFilter[] = u" and dbry = :dbry";
constexpr char16_t kLinesSql[] = uR"(select * from Dm_DiaoBoDanMx where djbh = :djbh order by itemid)";
// Hands the bill form the queries, key and field names it works with. byKind and byFactory go with
// the :djlx and :factid conditions of kListSql, so the flags and the query have to change
// together. The delete procedure's parameter is spelled @djdh, unlike the key column djbh.
constexpr forms::BillSpec kSpec{.listSql = kListSql,
                                .textFilter = kPersonFilter,
                                .textParam = u"dbry",
                                .linesSql = kLinesSql,
                                .key = u"djbh",
                                .dateField = u"dbrq",
                                .monthField = u"zzrq",
                                .linesTable = u"Dm_DiaoBoDanMx",
                                .deleteProc = u"PDm_DiaoBoDan_Delete",
                                .deleteParam = u"@djdh",
                                .byKind = true,
                                .byFactory = true,
                                .kindRequired = true,
                                .linesNeedHeader = false,
                                .auditNeedsLines = true};

const char16_t kNoOutFactory[] = u"请先选择拨出厂别！";
const char16_t kNoInFactory[] = u"请先选择拨入厂别！";
const char16_t kNoWarehouse[] = u"请先选择仓库！";
const char16_t kNoMaterial[] = u"请先选择物料！";
const char16_t kChooseBatch[] = u"请选择拨出批号！";

// A code and its name are two columns over one field, such as owhid: the first is edited with a
// button, the second is a read-only lookup. Code that needs just one of the pair must therefore
// find it by caption, and a caption changed here must change in FormShow too.
constexpr forms::LineColumn kLineColumns[] = {
    {u"项次", u"itemid", 40, ui::EditorKind::Text, true},
    {u"拨出仓库", u"owhid", 70, ui::EditorKind::ButtonEdit, false},
    {u"拨出仓库名称", u"owhid", 90, ui::EditorKind::LookupCombo, true},
    {u"拨出库位", u"oStoreid", 70, ui::EditorKind::ButtonEdit, false},
    {u"拨入仓库", u"iwhid", 70, ui::EditorKind::ButtonEdit, false},
    {u"拨入仓库名称", u"iwhid", 90, ui::EditorKind::LookupCombo, true},
    {u"拨入库位", u"iStoreid", 70, ui::EditorKind::ButtonEdit, false},
    {u"物料编码", u"matid", 90, ui::EditorKind::ButtonEdit, false},
    {u"物料名称", u"matid", 120, ui::EditorKind::LookupCombo, true},
    {u"单位", u"unitid", 50, ui::EditorKind::ButtonEdit, false},
    {u"单位名称", u"unitid", 60, ui::EditorKind::LookupCombo, true},
    {u"数量", u"dbqty", 70, ui::EditorKind::Text, false},
    {u"拨出批号", u"dbph", 110, ui::EditorKind::ButtonEdit, false},
    {u"拨入批号", u"BNoIN", 110, ui::EditorKind::Text, true},
    {u"单价", u"price", 70, ui::EditorKind::Text, true},
    {u"金额", u"amt", 80, ui::EditorKind::Text, true},
    {u"调拨用途", u"dbyt", 100, ui::EditorKind::Text, false},
    {u"条形码", u"txm", 80, ui::EditorKind::Text, false},
    {u"资产编号", u"zcbh", 80, ui::EditorKind::Text, false},
    {u"备注信息", u"bzxx", 120, ui::EditorKind::Text, false}};

}  // namespace

// Builds the screen once without loading data; the lookup combos stay without items until
// FormShow.
TfrmDmDiaoBoDan::TfrmDmDiaoBoDan(QWidget* parent)
    : forms::TfrmBaseGridBill(parent, kSpec),
      qryFactory(this),
      qryEmployee(this),
      qryMaterial(this),
      qryWarehouse(this),
      qryUnit(this) {
    setObjectName(QStringLiteral("frmDmDiaoBoDan"));
    setWindowTitle(QStringLiteral("调拨作业"));
    gdtv->addColumns({{u"调拨单编号", u"djbh", 110},
                      {u"调拨日期", u"dbrq", 90},
                      {u"拨出厂别", u"bcfactid", 60},
                      {u"拨入厂别", u"brfactid", 60},
                      {u"审核结果", u"shjg", 60}});
    addFilter(QStringLiteral("调拨日期"), QStringLiteral("调拨人员工号"));

    ui::EditorGrid block = addHeader();
    // The document number is shown but stays read-only even while the header is being edited.
    block.add<ui::DbEdit>(0, 0, QStringLiteral("调拨单编号"), QStringLiteral("djbh"), true)->keepReadOnly =
        true;
    block.add<ui::DbDateEdit>(0, 1, QStringLiteral("调拨日期"), QStringLiteral("dbrq"));
    block.add<ui::DbDateEdit>(0, 2, QStringLiteral("帐载日期"), QStringLiteral("zzrq"));
    dblcbOut =
        block.add<ui::DbLookupCombo>(1, 0, QStringLiteral("拨出厂别"), QStringLiteral("bcfactid"), true);
    dblcbIn =
        block.add<ui::DbLookupCombo>(1, 1, QStringLiteral("拨入厂别"), QStringLiteral("brfactid"), true);
    dblcbPerson =
        block.add<ui::DbLookupCombo>(1, 2, QStringLiteral("调拨人员"), QStringLiteral("dbry"), true);
    block.add<ui::DbEdit>(2, 0, QStringLiteral("凭证号码"), QStringLiteral("pzhm"))->keepReadOnly = true;
    block.add<ui::DbEdit>(2, 1, QStringLiteral("审核人员"), QStringLiteral("shry"))->keepReadOnly = true;
    addAuditResult(block, 2, 2);
    block.add<ui::DbEdit>(3, 0, QStringLiteral("备注信息"), QStringLiteral("bzxx"), false, 3);
    block.stretchEditorColumns();

    addLinesPage(QStringLiteral("调拨明细"), kLineColumns);
    connectLists({&qryFactory, &qryEmployee, &qryMaterial, &qryWarehouse, &qryUnit});
    // Buttons are tied to field names, and the lambdas call virtual methods, so a descendant
    // changes a button by overriding its handler without registering it again.
    setLineButtons({{QStringLiteral("owhid"), [this] { owhidPropertiesButtonClick(); }},
                    {QStringLiteral("iwhid"), [this] { iwhidPropertiesButtonClick(); }},
                    {QStringLiteral("oStoreid"), [this] { oStoreidPropertiesButtonClick(); }},
                    {QStringLiteral("iStoreid"), [this] { iStoreidPropertiesButtonClick(); }},
                    {QStringLiteral("matid"), [this] { matidPropertiesButtonClick(); }},
                    {QStringLiteral("unitid"), [this] { unitidPropertiesButtonClick(); }},
                    {QStringLiteral("dbph"), [this] { dbphPropertiesButtonClick(); }}});
}

void TfrmDmDiaoBoDan::FormCreate() {
    forms::TfrmBaseGridBill::FormCreate();
    // Assigned after the base FormCreate, so this value stands whatever the base code has set.
    Kind = QStringLiteral("1");
}

// Each list is loaded before it is bound to its combo or column. The factory list serves both
// factory combos, and the warehouse list serves both warehouse name columns.
void TfrmDmDiaoBoDan::FormShow() {
    forms::TfrmBaseGridBill::FormShow();
    lib::LoadFactories(qryFactory);
    ui::showLookupItems(qryFactory, dblcbOut, nullptr, QStringLiteral("bcfactid"));
    ui::showLookupItems(qryFactory, dblcbIn, nullptr, QStringLiteral("brfactid"));
    lib::LoadEmployees(qryEmployee);
    ui::showLookupItems(qryEmployee, dblcbPerson, nullptr, QStringLiteral("dbry"));
    lib::LoadMaterialNames(qryMaterial);
    lib::LoadWarehouseNames(qryWarehouse);
    lib::LoadUnits(qryUnit);
    setLineLookups({{u"拨出仓库名称", &qryWarehouse},
                    {u"拨入仓库名称", &qryWarehouse},
                    {u"物料名称", &qryMaterial},
                    {u"单位名称", &qryUnit}});
    // The two location columns appear only when DM_Store_Enable is on. A caption that is not found
    // gives a negative index and is skipped.
    for (const char16_t* caption : {u"拨出库位", u"拨入库位"})
        if (const int at = gdtvDetail->columnOfCaption(caption); at >= 0)
            gdtvDetail->column(at).visible = dmod().DM_Store_Enable;
    // The flags above are set on the column records; this call brings the view into line with
    // them.
    gdtvDetail->applyColumns();
}

// Looks at the document's own factory as well as the sender and the receiver, all against the same
// posting date. With factid 01, bcfactid 01 and brfactid 02, factory 01 is checked twice and 02
// once; an empty factory is skipped.
void TfrmDmDiaoBoDan::CheckPostingMonth() {
    const QVariant zzrq = qryMain.value(QStringLiteral("zzrq"));
    for (const char* field : {"factid", "bcfactid", "brfactid"})
        if (const QString factid = text(qryMain, field); !factid.isEmpty())
            lib::CheckMonthClosed(factid, zzrq);
}

// Sorts the bill's steps into three groups with different demands. A step that is not named here
// falls under default and gets the strictest treatment of an edit.
void TfrmDmDiaoBoDan::CheckEditFlag(forms::BillStep step) {
    switch (step) {
        // The audited state is not tested for these two, since undoing an audit has to start from
        // an audited bill. The months still count, because both steps change booked stock.
        case forms::BillStep::Audit:
        case forms::BillStep::AntiAudit:
            CheckPostingMonth();
            break;
        case forms::BillStep::LineNew:
        case forms::BillStep::LineEdit:
        case forms::BillStep::LineDelete:
            lib::CheckHeaderSaved(qryMain);
            break;
        // A line post needs everything: the saved header first, then through the fallthrough the
        // audit state and the months.
        case forms::BillStep::LinePost:
            lib::CheckHeaderSaved(qryMain);
            [[fallthrough]];
        default:
            lib::CheckBillAudited(text(qryMain, "shjg"));
            CheckPostingMonth();
            break;
    }
}

// Checks the saved lines one by one against the sending factory's stock, since that is where the
// goods leave.
void TfrmDmDiaoBoDan::CheckLineStock() {
    // Rows are read by index through cell, so the current row of the dataset does not have to
    // move.
    for (int r = 0; r < qryDetail.recordCount(); ++r) {
        const auto cell = [&](const char* field) {
            return qryDetail.cell(r, qryDetail.fieldIndex(QString::fromLatin1(field))).toString().trimmed();
        };
        lib::CheckStockEnough(text(qryMain, "bcfactid"), cell("owhid"), cell("oStoreid"), cell("matid"),
                              cell("dbph"), cell("unitid"),
                              qryDetail.cell(r, qryDetail.fieldIndex(QStringLiteral("dbqty"))), true);
    }
}

// Runs before a line is stored, in a fixed order: bill state, consistency of the codes, derived
// fields, then batch and stock. A refusal at any point leaves by exception, so the later steps are
// not reached.
void TfrmDmDiaoBoDan::dstDetailBeforePost() {
    CheckEditFlag(forms::BillStep::LinePost);
    const QString out = text(qryMain, "bcfactid"), in = text(qryMain, "brfactid");
    const QString owhid = text(qryDetail, "owhid"), iwhid = text(qryDetail, "iwhid");
    const QString matid = text(qryDetail, "matid"), unitid = text(qryDetail, "unitid");
    // Evaluation stops at the first check that returns false. The incoming warehouse is held
    // against the receiving factory and the outgoing one against the sender, and each location
    // against its own warehouse.
    if (!lib::CheckUnitConversion(matid, unitid) || !lib::CheckWarehouseOfFactory(in, iwhid) ||
        !lib::CheckWarehouseOfFactory(out, owhid) ||
        !lib::CheckStorageLocation(iwhid, text(qryDetail, "iStoreid")) ||
        !lib::CheckStorageLocation(owhid, text(qryDetail, "oStoreid")))
        throw db::RefusedError(QStringLiteral("逻辑检查未通过，不能保存！"));
    // The line gets its number only after the checks above have passed.
    numberLine();
    const double qty = qryDetail.value(QStringLiteral("dbqty")).toDouble();
    // The amount column is read-only, so it is derived here on each post: 12 units at 2.5 give 30.
    // The price comes from the batch pick.
    qryDetail.setValue(QStringLiteral("amt"), qty * qryDetail.value(QStringLiteral("price")).toDouble());
    // Batch type 3 works without batch numbers, so the incoming batch is cleared. Under the other
    // types the new number is drawn for the receiving factory and warehouse.
    qryDetail.setValue(QStringLiteral("BNoIN"),
                       dmod().DM_BatchNumber_Type == 3
                           ? QString()
                           : lib::NewBatchNumber(QStringLiteral("调拨批号"), in, iwhid));
    // Except under type 3, a line must name the batch it takes stock from. The test comes before
    // the stock check, which needs that batch to find the right quantity.
    if (dmod().DM_BatchNumber_Type != 3 && text(qryDetail, "dbph").isEmpty())
        throw db::RefusedError(QString::fromUtf16(kChooseBatch));
    lib::CheckStockEnough(out, owhid, text(qryDetail, "oStoreid"), matid, text(qryDetail, "dbph"), unitid,
                          qty, false);
}

// The choice is limited to warehouses of the sending factory, so that factory has to be filled in
// first.
void TfrmDmDiaoBoDan::owhidPropertiesButtonClick() {
    lib::CheckHeaderSaved(qryMain);
    if (text(qryMain, "bcfactid").isEmpty()) {
        ui::warning(QString::fromUtf16(kNoOutFactory));
        return;
    }
    lib::PickWarehouseDS(qryDetail, QStringLiteral("owhid"), text(qryMain, "bcfactid"));
}

// Mirrors the outgoing pick with the receiving factory, the one dstDetailBeforePost holds iwhid
// against.
void TfrmDmDiaoBoDan::iwhidPropertiesButtonClick() {
    lib::CheckHeaderSaved(qryMain);
    if (text(qryMain, "brfactid").isEmpty()) {
        ui::warning(QString::fromUtf16(kNoInFactory));
        return;
    }
    lib::PickWarehouseDS(qryDetail, QStringLiteral("iwhid"), text(qryMain, "brfactid"));
}

// Locations belong to a warehouse, so the line's outgoing warehouse must be known before one can
// be offered.
void TfrmDmDiaoBoDan::oStoreidPropertiesButtonClick() {
    lib::CheckHeaderSaved(qryMain);
    if (text(qryDetail, "owhid").isEmpty()) {
        ui::warning(QString::fromUtf16(kNoWarehouse));
        return;
    }
    lib::PickStorageLocationDS(qryDetail, QStringLiteral("oStoreid"), text(qryDetail, "owhid"));
}

// Works like the outgoing location, but from the incoming warehouse, so the two sides cannot be
// mixed up.
void TfrmDmDiaoBoDan::iStoreidPropertiesButtonClick() {
    lib::CheckHeaderSaved(qryMain);
    if (text(qryDetail, "iwhid").isEmpty()) {
        ui::warning(QString::fromUtf16(kNoWarehouse));
        return;
    }
    lib::PickStorageLocationDS(qryDetail, QStringLiteral("iStoreid"), text(qryDetail, "iwhid"));
}

// A successful pick also sets the unit from the material's own data. When the pick returns false,
// the line's unit is left as it was.
void TfrmDmDiaoBoDan::matidPropertiesButtonClick() {
    lib::CheckHeaderSaved(qryMain);
    if (lib::PickMaterialDS(qryDetail, QStringLiteral("matid")))
        qryDetail.setValue(QStringLiteral("unitid"), dmod().MaterialUnit(text(qryDetail, "matid"), 1));
}

void TfrmDmDiaoBoDan::unitidPropertiesButtonClick() {
    lib::CheckHeaderSaved(qryMain);
    // The material must be known first, because a unit is only accepted on post if it converts for
    // that material.
    if (text(qryDetail, "matid").isEmpty()) {
        ui::warning(QString::fromUtf16(kNoMaterial));
        return;
    }
    lib::PickUnitDS(qryDetail, QStringLiteral("unitid"));
}

void TfrmDmDiaoBoDan::dbphPropertiesButtonClick() {
    lib::CheckHeaderSaved(qryMain);
    // This handler checks the audit state itself, since the saved-header check says nothing about
    // it. Without an open lines dataset, under batch type 3, or with shjg at 1, the click does
    // nothing.
    if (!qryDetail.active() || dmod().DM_BatchNumber_Type == 3 || text(qryMain, "shjg") == QLatin1String("1"))
        return;
    lib::PickBatchDS(qryDetail, QStringLiteral("dbph"), text(qryMain, "bcfactid"));
    // With no batch on the line after the pick there is nothing to price, and the existing price
    // stays.
    if (text(qryDetail, "dbph").isEmpty())
        return;
    // The price belongs to the exact combination of factory, warehouse, location, material and
    // batch, so the line's other codes should be chosen before the batch. The amount follows when
    // the line is posted.
    qryDetail.setValue(
        QStringLiteral("price"),
        lib::BatchPrice(text(qryMain, "bcfactid"), text(qryDetail, "owhid"), text(qryDetail, "oStoreid"),
                        text(qryDetail, "matid"), text(qryDetail, "dbph")));
}

}  // namespace torva::stores
