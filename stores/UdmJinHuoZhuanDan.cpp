/*
 * Offers a vendor's purchase orders for a goods receipt and takes over the ticked lines, with a
 * single stored procedure doing the work at every stage. runPick sends the same parameters each
 * time and only the flag differs: 1 for the offer, 2 for taking the lines, 0 when the form closes.
 * Between those calls the picks live in scratch rows marked with workstation and user. Vendor,
 * ReceiptNo and the date filter are read anew at each call, so the first two must be set before
 * the query and stay unchanged until the form is closed.
 */
#include "stores/UdmJinHuoZhuanDan.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/linespage.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"

#include <QDate>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace torva::stores {

namespace {

// The workstation column of this table is called ip, although the procedure's parameter for the
// same value is @ipid.
constexpr char16_t kScratchSql[] =
    uR"(select * from Dm_JinHuoTempMx where ip = :ip and userid = :userid and purid = :purid order by itemid)";
constexpr char16_t kDeptSql[] =
    uR"(select deptid, name from pub_dept where compid = :compid order by deptid)";
// Names ip and purid as the fields for workstation and order number; they must agree with the
// parameters of kScratchSql.
constexpr ScratchPickSpec kPick{kScratchSql, u"ip", u"purid", u"frmJinHuoMasterImport",
                                u"frmJinHuoDetailImport"};

// The last value of each entry makes the column read-only, which here holds for the whole order
// grid.
constexpr forms::LineColumn kMasterColumns[] = {
    {u"采购单号", u"purid", 110, ui::EditorKind::Text, true},
    {u"采购日期", u"pudate", 90, ui::EditorKind::Date, true},
    {u"审核人员", u"shry", 70, ui::EditorKind::Text, true},
    {u"审核日期", u"shrq", 90, ui::EditorKind::Date, true},
    {u"审核结果", u"shjg", 60, ui::EditorKind::Text, true},
    {u"采购部门", u"deptid", 90, ui::EditorKind::LookupCombo, true},
    {u"交货日期", u"jhrq", 90, ui::EditorKind::Date, true},
    {u"使用部门", u"sybm", 90, ui::EditorKind::LookupCombo, true},
    {u"厂商编码", u"csbm", 80, ui::EditorKind::Text, true},
    {u"受订单号", u"ordid", 90, ui::EditorKind::Text, true},
    {u"采购批号", u"cgph", 90, ui::EditorKind::Text, true},
    {u"采购类别", u"cglb", 70, ui::EditorKind::Text, true},
    {u"扣税类别", u"kslb", 70, ui::EditorKind::Text, true}};
// chk alone has false in the last place, so ticking is the one change a user can make. whid and
// matid are listed twice, once as code and once as a name found by lookup.
constexpr forms::LineColumn kDetailColumns[] = {
    {u"选择", u"chk", 40, ui::EditorKind::Check, false},
    {u"项次", u"itemid", 40, ui::EditorKind::Text, true},
    {u"厂别代号", u"factid", 80, ui::EditorKind::LookupCombo, true},
    {u"仓库编号", u"whid", 70, ui::EditorKind::Text, true},
    {u"仓库名称", u"whid", 120, ui::EditorKind::LookupCombo, true},
    {u"物料编码", u"matid", 90, ui::EditorKind::Text, true},
    {u"物料名称", u"matid", 120, ui::EditorKind::LookupCombo, true},
    {u"单位", u"unitid", 50, ui::EditorKind::LookupCombo, true},
    {u"采购数量", u"cgqty", 70, ui::EditorKind::Text, true},
    {u"已交数量", u"yjsl", 70, ui::EditorKind::Text, true},
    {u"单价", u"price", 70, ui::EditorKind::Text, true},
    {u"金额", u"amt", 80, ui::EditorKind::Text, true},
    {u"交货日期", u"jhrq", 90, ui::EditorKind::Date, true},
    {u"折扣比率", u"zkbl", 60, ui::EditorKind::Text, true},
    {u"请购部门", u"qgbm", 80, ui::EditorKind::LookupCombo, true},
    {u"请购单号", u"qgdh", 110, ui::EditorKind::Text, true},
    {u"询价单号", u"xjdh", 110, ui::EditorKind::Text, true},
    {u"备注信息", u"bzxx", 120, ui::EditorKind::Text, true}};

}  // namespace

TfrmDmJinHuoZhuanDan::TfrmDmJinHuoZhuanDan(QWidget* parent)
    : TfrmDmScratchPick(parent, kPick),
      qryFactory(this),
      qryDept(this),
      qryMaterial(this),
      qryWarehouse(this),
      qryUnit(this) {
    setObjectName(QStringLiteral("frmDmJinHuoZhuanDan"));
    setWindowTitle(QStringLiteral("进货转入数据"));
    QHBoxLayout* filterRow = addFilterRow(QStringLiteral("采购日期"));
    addPickButtons(filterRow);
    filterRow->addStretch();
    page->addLayout(filterRow);

    // The empty braces mean no line buttons: orders are offered by the query and not added or
    // removed by hand.
    const forms::LinesPage upper =
        forms::makeLinesPage(pnlClient, qryMaster, kMasterColumns, {}, QStringLiteral("gdtvMaster"));
    upper.page->setMinimumSize(860, 200);
    gdtvMaster = upper.grid;
    page->addWidget(upper.page, 1);

    const forms::LinesPage lower = forms::makeLinesPage(pnlClient, qryDetail, kDetailColumns, {});
    lower.page->setMinimumSize(860, 200);
    gdtvDetail = lower.grid;
    gdtvDetail->setAutoEdit(true);
    page->addWidget(lower.page, 1);

    // Connections only; the contents come with loadLookups.
    for (db::Dataset* d : {&qryFactory, &qryDept, &qryMaterial, &qryWarehouse, &qryUnit})
        d->setConnection(&dmod().dbcon);
    linkScratch();
}

// Fills the lookups first and then attaches them by caption, so a caption changed in the column
// tables must be changed here as well. One department list serves three columns: purchasing and
// using department above, requesting department below.
void TfrmDmJinHuoZhuanDan::loadLookups() {
    const db::Params company{{QStringLiteral("compid"), dmod().CompID}};
    lib::LoadFactories(qryFactory);
    dmod().OpenBizQuery(QString::fromUtf16(kDeptSql), qryDept, company);
    lib::LoadMaterialNames(qryMaterial);
    lib::LoadWarehouseNames(qryWarehouse, true);
    lib::LoadUnits(qryUnit);
    ui::showLookupItems(qryDept, gdtvMaster, gdtvMaster->columnOfCaption(u"采购部门"));
    ui::showLookupItems(qryDept, gdtvMaster, gdtvMaster->columnOfCaption(u"使用部门"));
    ui::showLookupItems(qryFactory, gdtvDetail, gdtvDetail->columnOfCaption(u"厂别代号"));
    ui::showLookupItems(qryWarehouse, gdtvDetail, gdtvDetail->columnOfCaption(u"仓库名称"));
    ui::showLookupItems(qryMaterial, gdtvDetail, gdtvDetail->columnOfCaption(u"物料名称"));
    ui::showLookupItems(qryUnit, gdtvDetail, gdtvDetail->columnOfCaption(u"单位"));
    ui::showLookupItems(qryDept, gdtvDetail, gdtvDetail->columnOfCaption(u"请购部门"));
    // Both grids are refreshed only after their last lookup is attached.
    gdtvMaster->applyColumns();
    gdtvDetail->applyColumns();
}

// Shared by all three stages, so a parameter added here reaches each of them. Example: a query, OK
// and closing send flags 1, 2 and 0 in turn, with vendor and receipt number the same.
void TfrmDmJinHuoZhuanDan::runPick(int flag) {
    db::StoredProc proc(dmod().dbcon, QStringLiteral("PDm_JinHuoZhuanDan"));
    proc.addParam(QStringLiteral("@csbm"), db::ParamType::Text, 30, db::ParamDir::Input, Vendor);
    proc.addParam(QStringLiteral("@compid"), db::ParamType::Text, 20, db::ParamDir::Input, dmod().CompID);
    proc.addParam(QStringLiteral("@userid"), db::ParamType::Text, 10, db::ParamDir::Input, dmod().UserID);
    proc.addParam(QStringLiteral("@ipid"), db::ParamType::Text, 30, db::ParamDir::Input, workstation());
    // The dates also go along with flags 2 and 0, as they stand at that moment; a date changed
    // after the query is sent with its new value.
    proc.addParam(QStringLiteral("@bdate"), db::ParamType::Text, 20, db::ParamDir::Input,
                  filter.from->value().date().toString(Qt::ISODate));
    proc.addParam(QStringLiteral("@edate"), db::ParamType::Text, 20, db::ParamDir::Input,
                  filter.to->value().date().toString(Qt::ISODate));
    proc.addParam(QStringLiteral("@jhdh"), db::ParamType::Text, 30, db::ParamDir::Input, ReceiptNo);
    proc.addParam(QStringLiteral("@flag"), db::ParamType::Integer, 5, db::ParamDir::Input, flag);
    // Flags 0 and 2 are run for their effect and show nothing. Only flag 1 goes on to openOffer,
    // which needs the procedure not yet executed.
    if (flag != 1) {
        proc.execute();
        return;
    }
    openOffer(proc);
}

// The query (查询): the vendor's audited open orders, their open lines as scratch rows.
void TfrmDmJinHuoZhuanDan::fillOffer() {
    runPick(1);
}

void TfrmDmJinHuoZhuanDan::takePicked() {
    // Must come before the closing: if the call throws, both datasets stay open and the user still
    // sees the offer.
    runPick(2);
    // The lines are closed before the orders they belong to, so they do not have to follow a
    // master that is going away.
    qryDetail.close();
    qryMaster.close();
}

void TfrmDmJinHuoZhuanDan::FormClose() {
    // Sent whether or not a query was made or lines were taken. runPick still reads the date
    // editors, so they must exist at this point.
    runPick(0);
}

}  // namespace torva::stores
