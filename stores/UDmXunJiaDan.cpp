/*
 * Runs the inquiry screen, where each line compares the offers of up to three vendors, and turns
 * an inquiry into purchase orders through a stored procedure. FormShow reads the manual_ switch,
 * which decides whether documents and lines may be entered by hand; adding, the grid and the line
 * buttons all follow it. A line carrying a purchase order number in cgdh is frozen through
 * CheckLineOrdered. Document numbers on a line act as links that open the requisition, the
 * analysis or the order in its own screen.
 */
#include "stores/UDmXunJiaDan.h"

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
#include "stores/storespub.h"

#include <QDate>
#include <QHBoxLayout>
#include <QToolButton>

namespace torva::stores {

namespace {

// The date range is half open: an inquiry dated exactly :edate is left out. %1 leaves room for a
// further condition ahead of the order by.
constexpr char16_t kListSql[] =
    uR"(select * from Dm_QGXunJiaDanZd where compid = :compid and xjrq >= :bdate and xjrq < :edate%1 order by djbh)";
constexpr char16_t kPersonFilter[] = u" and xjry = :xjry";
// Selects by number alone, so a linked inquiry opens whatever its date or person.
constexpr char16_t kOneSql[] = uR"(select * from Dm_QGXunJiaDanZd where djbh = :djbh)";
constexpr char16_t kLinesSql[] = uR"(select * from Dm_QGXunJiaDanMx where djbh = :djbh order by itemid)";
// Serves as window title and as widthsKey in kSpec, so rewording the title also changes that key.
constexpr char16_t kCaption[] = u"询价(议比价)单";
// No posting month; lines are added and changed in the grid only, never deleted one by one.
constexpr forms::BillSpec kSpec{.listSql = kListSql,
                                .textFilter = kPersonFilter,
                                .textParam = u"xjry",
                                .linesSql = kLinesSql,
                                .key = u"djbh",
                                .dateField = u"xjrq",
                                .monthField = nullptr,
                                .linesTable = u"Dm_QGXunJiaDanMx",
                                .deleteProc = u"PDm_XunJiaDan_Delete",
                                .deleteParam = u"@xjdh",
                                .widthsKey = kCaption,
                                .zzrqOnAdd = false,
                                .factoryOnAdd = false,
                                .reopenLines = true,
                                .lineTools = forms::kAllLineTools & ~forms::kLineDelete};

const char16_t kUsed[] = u"此项目已经生成采购单，不能编辑！";
const char16_t kNoAdd[] = u"系统不允许在次作业中新增单据，只能从【询价单】中转入输入！";
const char16_t kNotAudited[] = u"审核未通过，不能执行此操作！";
const char16_t kNoWarehouse[] = u"请先选择仓库！";

// The vendor columns come in three like groups, with fields ending in a, b and c: code, name,
// price, delivery date and choice. FormShow, lineButton and linkClicked recognise columns by
// caption, so a caption changed here must be changed there as well. The document number columns
// are read-only but keep a button, because that button opens the document.
constexpr forms::LineColumn kLineColumns[] = {
    {u"项次", u"itemid", 40, ui::EditorKind::Text, true},
    {u"厂别代号", u"factid", 60, ui::EditorKind::ButtonEdit, false},
    {u"厂别名称", u"factid", 90, ui::EditorKind::LookupCombo, true},
    {u"仓库编号", u"whid", 70, ui::EditorKind::ButtonEdit, false},
    {u"仓库名称", u"whid", 90, ui::EditorKind::LookupCombo, true},
    {u"库位编码", u"storeid", 70, ui::EditorKind::ButtonEdit, false},
    {u"库位名称", u"storeid", 90, ui::EditorKind::LookupCombo, true},
    {u"物料编码", u"matid", 90, ui::EditorKind::ButtonEdit, false},
    {u"物料简称", u"matid", 110, ui::EditorKind::LookupCombo, true},
    {u"单位", u"unitid", 50, ui::EditorKind::Text, true},
    {u"采购数量", u"cgqty", 70, ui::EditorKind::Text, false},
    {u"请购数量", u"qgqty", 70, ui::EditorKind::Text, true},
    {u"库存数量", u"kcqty", 70, ui::EditorKind::Text, true},
    {u"可用数量", u"kyqty", 70, ui::EditorKind::Text, true},
    {u"厂商甲", u"csbma", 80, ui::EditorKind::ButtonEdit, false},
    {u"厂商甲名称", u"csbma", 100, ui::EditorKind::LookupCombo, true},
    {u"厂商甲单价", u"pricea", 70, ui::EditorKind::Text, false},
    {u"交货日期甲", u"jhrqa", 90, ui::EditorKind::Date, false},
    {u"选择甲", u"chka", 50, ui::EditorKind::Check, false},
    {u"厂商乙", u"csbmb", 80, ui::EditorKind::ButtonEdit, false},
    {u"厂商乙名称", u"csbmb", 100, ui::EditorKind::LookupCombo, true},
    {u"厂商乙单价", u"priceb", 70, ui::EditorKind::Text, false},
    {u"交货日期乙", u"jhrqb", 90, ui::EditorKind::Date, false},
    {u"选择乙", u"chkb", 50, ui::EditorKind::Check, false},
    {u"厂商丙", u"csbmc", 80, ui::EditorKind::ButtonEdit, false},
    {u"厂商丙名称", u"csbmc", 100, ui::EditorKind::LookupCombo, true},
    {u"厂商丙单价", u"pricec", 70, ui::EditorKind::Text, false},
    {u"交货日期丙", u"jhrqc", 90, ui::EditorKind::Date, false},
    {u"选择丙", u"chkc", 50, ui::EditorKind::Check, false},
    {u"请购单号", u"lydh", 110, ui::EditorKind::ButtonEdit, true},
    {u"请购单项次", u"qgxc", 60, ui::EditorKind::Text, true},
    {u"分析单号", u"fxdh", 110, ui::EditorKind::ButtonEdit, true},
    {u"分析单项次", u"fxxc", 60, ui::EditorKind::Text, true},
    {u"请购部门", u"qgbm", 80, ui::EditorKind::LookupCombo, true},
    {u"采购单号", u"cgdh", 110, ui::EditorKind::ButtonEdit, true},
    {u"最近采购日期", u"zjcgrq", 90, ui::EditorKind::Date, true},
    {u"最近采购单价", u"zjcgdj", 80, ui::EditorKind::Text, true},
    {u"最近采购单号", u"zjcgdh", 110, ui::EditorKind::ButtonEdit, true},
    {u"历史最高单价", u"lszgdj", 80, ui::EditorKind::Text, true},
    {u"历史最高价采购单号", u"gjcgdh", 110, ui::EditorKind::ButtonEdit, true},
    {u"历史最低单价", u"lszddj", 80, ui::EditorKind::Text, true},
    {u"历史最低价采购单号", u"djcgdh", 110, ui::EditorKind::ButtonEdit, true},
    {u"备注信息", u"bzxx", 120, ui::EditorKind::Text, false}};

}  // namespace

// Builds the list, header and line grid and connects the clicks. What depends on settings, such as
// manual entry and storage locations, is left to FormShow.
TfrmDmXunJiaDan::TfrmDmXunJiaDan(QWidget* parent)
    : forms::TfrmBaseGridBill(parent, kSpec),
      qryEmployee(this),
      qryFactory(this),
      qryUnit(this),
      qryDept(this),
      qrySupplier(this),
      qryMaterial(this),
      qryWarehouse(this),
      qryLocation(this) {
    setObjectName(QStringLiteral("frmDmXunJiaDan"));
    setWindowTitle(QString::fromUtf16(kCaption));
    gdtv->addColumns({{u"询价单号", u"djbh", 110},
                      {u"询价日期", u"xjrq", 90},
                      {u"询价人员", u"xjry", 70},
                      {u"制单日期", u"zdrq", 90},
                      {u"制单人员", u"updid", 70},
                      {u"审核人员", u"shry", 70},
                      {u"审核日期", u"shrq", 90},
                      {u"审核结果", u"shjg", 60},
                      {u"备注信息", u"bzxx", 150}});

    QHBoxLayout* filterRow = addFilter(QStringLiteral("询价日期"), QStringLiteral("询价人员工号"));
    SpeedButton2 = new QToolButton(pnlMain);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("转采购单(&P)"));
    // Inserted before the last item of the row: with five items it goes to index 4 and the old
    // last item moves to index 5.
    filterRow->insertWidget(filterRow->count() - 1, SpeedButton2);

    ui::EditorGrid block = addHeader();
    block.add<ui::DbEdit>(0, 0, QStringLiteral("询价单号"), QStringLiteral("djbh"), true)->keepReadOnly =
        true;
    block.add<ui::DbDateEdit>(0, 1, QStringLiteral("询价日期"), QStringLiteral("xjrq"));
    dblcbPerson =
        block.add<ui::DbLookupCombo>(0, 2, QStringLiteral("询价人员"), QStringLiteral("xjry"), true);
    block.add<ui::DbDateEdit>(1, 0, QStringLiteral("制单日期"), QStringLiteral("zdrq"))->keepReadOnly = true;
    dblcbMaker = block.add<ui::DbLookupCombo>(1, 1, QStringLiteral("制单人员"), QStringLiteral("updid"));
    dblcbMaker->keepReadOnly = true;
    dblcbAuditor = block.add<ui::DbLookupCombo>(1, 2, QStringLiteral("审核人员"), QStringLiteral("shry"));
    dblcbAuditor->keepReadOnly = true;
    block.add<ui::DbDateEdit>(2, 0, QStringLiteral("审核日期"), QStringLiteral("shrq"))->keepReadOnly = true;
    addAuditResult(block, 2, 1);
    block.add<ui::DbEdit>(2, 2, QStringLiteral("备注信息"), QStringLiteral("bzxx"));
    block.stretchEditorColumns();

    addLinesPage(QStringLiteral("询价明细"), kLineColumns);
    // Hidden here once, and FormShow does not bring it back.
    setPurchaseVisible(gdtvDetail, {u"可用数量"}, false);
    connectLists({&qryEmployee, &qryFactory, &qryUnit, &qryDept, &qrySupplier, &qryMaterial, &qryWarehouse,
                  &qryLocation});
    // SpeedButton2Click can throw RefusedError, and Qt does not support exceptions leaving a slot,
    // so the click goes through runHandler.
    connect(SpeedButton2, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { SpeedButton2Click(); }); });
    // The row argument is ignored: linkClicked reads the number from the current record of
    // qryDetail.
    connect(gdtvDetail, &ui::GridTableView::cellDoubleClicked, this,
            [this](int, int column) { forms::runHandler([this, column] { linkClicked(column); }); });
}

// Loads the lookups first and then applies the settings, which are read again each time the form
// is shown.
void TfrmDmXunJiaDan::FormShow() {
    forms::TfrmBaseGridBill::FormShow();
    lib::LoadEmployees(qryEmployee);
    ui::showLookupItems(qryEmployee, dblcbPerson, gdtv, QStringLiteral("xjry"));
    // The maker and the auditor are users, who are employees under the same code.
    ui::showLookupItems(qryEmployee, dblcbMaker, gdtv, QStringLiteral("updid"));
    ui::showLookupItems(qryEmployee, dblcbAuditor, gdtv, QStringLiteral("shry"));
    lib::LoadFactories(qryFactory);
    lib::LoadUnits(qryUnit);
    lib::LoadDepartments(qryDept);
    lib::LoadSuppliers(qrySupplier);
    lib::LoadMaterialNames(qryMaterial);
    lib::LoadWarehouseNames(qryWarehouse);
    lib::LoadLocationNames(qryLocation);
    // The three vendor columns share one supplier dataset; each shows the name for its own code
    // field.
    setLineLookups({{u"厂别名称", &qryFactory},
                    {u"仓库名称", &qryWarehouse},
                    {u"库位名称", &qryLocation},
                    {u"物料简称", &qryMaterial},
                    {u"请购部门", &qryDept},
                    {u"厂商甲名称", &qrySupplier},
                    {u"厂商乙名称", &qrySupplier},
                    {u"厂商丙名称", &qrySupplier}});
    // Must be read before the lines below, which pass it to the columns, the tool button and the
    // grid. spdAddClick and lineButton rely on it later.
    manual_ = core::ReadParmBool(QStringLiteral("DM_XJD_NEW"));
    // The columns that only manual entry makes editable.
    setPurchaseReadOnly(gdtvDetail, {u"物料编码", u"采购数量", u"厂别代号", u"仓库编号", u"库位编码"},
                        !manual_);
    spdDNew->setEnabled(manual_);
    // The empty entry row and the right to append go together: lines can be added by hand only
    // while manual_ is set.
    gdtvDetail->setNewItemRowVisible(manual_);
    gdtvDetail->setAppendingAllowed(manual_);
    setPurchaseVisible(gdtvDetail, {u"库位编码", u"库位名称"}, dmod().DM_Store_Enable);
    gdtv->applyColumns();
}

// Replaces the list with the one inquiry, trimming the number first. A number that is not found
// leaves the list empty.
void TfrmDmXunJiaDan::ShowBill(const QString& number) {
    openList(QString::fromUtf16(kOneSql), {{QStringLiteral("djbh"), number.trimmed()}});
}

// Like the two methods below, ignores an empty or blank number, since a line need not have such a
// document; a line without an order opens nothing.
void TfrmDmXunJiaDan::ShowCaiGouDan(const QString& number) {
    if (!number.trimmed().isEmpty())
        OpenChainDocument(this, QStringLiteral("采购作业"), number);
}

void TfrmDmXunJiaDan::ShowFenXiDan(const QString& number) {
    if (!number.trimmed().isEmpty())
        OpenChainDocument(this, QStringLiteral("请购需求分析"), number);
}

void TfrmDmXunJiaDan::ShowQingGouDan(const QString& number) {
    if (!number.trimmed().isEmpty())
        OpenChainDocument(this, QStringLiteral("请购作业"), number);
}

// Refused before the base starts a new record, so nothing has to be undone. Without manual entry,
// inquiries come from other documents.
void TfrmDmXunJiaDan::spdAddClick() {
    if (!manual_)
        throw db::RefusedError(QString::fromUtf16(kNoAdd));
    forms::TfrmBaseGridBill::spdAddClick();
}

// Starts a new inquiry as made today by the current user and not audited: shjg '0' differs from
// the '1' that SpeedButton2Click looks for.
void TfrmDmXunJiaDan::SetNewDefaults() {
    // Midnight is set explicitly, so the field holds the day without a time.
    qryMain.setValue(QStringLiteral("zdrq"), QDateTime(QDate::currentDate(), QTime(0, 0)));
    qryMain.setValue(QStringLiteral("xjry"), dmod().UserID);
    qryMain.setValue(QStringLiteral("shjg"), QStringLiteral("0"));
}

// The line tools 新增 and 修改 do nothing: lines are entered in the grid.
void TfrmDmXunJiaDan::spdDNewClick() {}

void TfrmDmXunJiaDan::spdDEditClick() {}

// A line that went into an order freezes the delete and the un-audit.
void TfrmDmXunJiaDan::CheckEditFlag(forms::BillStep step) {
    // The base check comes first and its refusal wins; the order check is added for these two
    // steps only.
    forms::TfrmBaseGridBill::CheckEditFlag(step);
    if (step == forms::BillStep::Delete || step == forms::BillStep::AntiAudit)
        CheckLineOrdered();
}

// Looks at cgdh of the current line, which in dstDetailBeforePost is the line being posted. A
// closed or empty line set passes.
void TfrmDmXunJiaDan::CheckLineOrdered() {
    if (qryDetail.active() && !qryDetail.isEmpty() && !text(qryDetail, "cgdh").isEmpty())
        throw db::RefusedError(QString::fromUtf16(kUsed));
}

// Turns the current inquiry into purchase orders. The checks come first, then the procedure works
// on the inquiry by its number, and the lines are read again before success is reported.
void TfrmDmXunJiaDan::SpeedButton2Click() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    // The audit is demanded only while DM_XJD_SH is on: an inquiry with shjg '0' is then refused,
    // but goes through when the setting is off. The throw stands outside the try block, so the
    // handler below does not turn it into a warning.
    if (dmod().DM_XJD_SH && text(qryMain, "shjg") != QLatin1String("1"))
        throw db::RefusedError(QString::fromUtf16(kNotAudited));
    try {
        // Lives only inside the try block, so it is gone before the warning below is shown.
        ui::BusyCursor busy;
        db::StoredProc proc(dmod().dbcon, QStringLiteral("PDm_QZhuanCaiGouDan"));
        proc.addParam(QStringLiteral("@compid"), db::ParamType::Text, 10, db::ParamDir::Input, dmod().CompID);
        proc.addParam(QStringLiteral("@factids"), db::ParamType::Text, 20, db::ParamDir::Input,
                      dmod().FactID);
        proc.addParam(QStringLiteral("@userid"), db::ParamType::Text, 10, db::ParamDir::Input, dmod().UserID);
        proc.addParam(QStringLiteral("@djbh"), db::ParamType::Text, 20, db::ParamDir::Input,
                      text(qryMain, "djbh"));
        proc.execute();
    } catch (const db::DbError& e) {
        // A database error ends the action here: the lines are not read again and no success is
        // reported.
        ui::warning(e.message());
        return;
    }
    // The procedure works in the database, so the lines on screen are stale until reopened.
    // CheckLineOrdered also depends on a current cgdh.
    qryDetail.reopen();
    ui::information(QStringLiteral("转单成功！"));
}

// A throw from either check stops the post. The order check comes first, so a line already ordered
// is refused before it is numbered; the audit state comes from the header, not the line.
void TfrmDmXunJiaDan::dstDetailBeforePost() {
    CheckLineOrdered();
    numberLine();
    lib::CheckBillAudited(text(qryMain, "shjg"));
}

// The caption decides what a button does. Vendors are tested before manual_, because offers are
// entered in both modes. Without manual entry, other buttons act as links: 仓库编号 then reaches
// linkClicked, which knows no such caption and does nothing.
void TfrmDmXunJiaDan::lineButton(int column) {
    const QString caption = gdtvDetail->column(column).caption;
    if (caption == QStringLiteral("厂商甲"))
        lib::PickSupplierDS(qryDetail, QStringLiteral("csbma"));
    else if (caption == QStringLiteral("厂商乙"))
        lib::PickSupplierDS(qryDetail, QStringLiteral("csbmb"));
    else if (caption == QStringLiteral("厂商丙"))
        lib::PickSupplierDS(qryDetail, QStringLiteral("csbmc"));
    else if (!manual_)
        linkClicked(column);
    else if (caption == QStringLiteral("厂别代号"))
        lib::PickFactoryDS(qryDetail, QStringLiteral("factid"));
    else if (caption == QStringLiteral("仓库编号"))
        lib::PickWarehouseDS(qryDetail, QStringLiteral("whid"), text(qryDetail, "factid"));
    else if (caption == QStringLiteral("库位编码")) {
        // Locations are picked within the line's warehouse, so without one the user is warned and
        // the line stays as it is.
        if (text(qryDetail, "whid").isEmpty()) {
            ui::warning(QString::fromUtf16(kNoWarehouse));
            return;
        }
        lib::PickStorageLocationDS(qryDetail, QStringLiteral("storeid"), text(qryDetail, "whid"));
    } else if (caption == QStringLiteral("物料编码")) {
        // The unit column is read-only in this grid, so the unit is set along with the material. A
        // pick that is given up leaves both alone.
        if (lib::PickMaterialDS(qryDetail, QStringLiteral("matid")))
            qryDetail.setValue(QStringLiteral("unitid"), dmod().MaterialUnit(text(qryDetail, "matid"), 1));
    } else {
        // What is left in manual mode are the document number columns, whose buttons open the
        // document.
        linkClicked(column);
    }
}

// Reached from a double click on any column and from lineButton, so captions that are no link must
// fall through without effect. No line means nothing to open.
void TfrmDmXunJiaDan::linkClicked(int column) {
    if (!qryDetail.active() || qryDetail.isEmpty())
        return;
    const QString caption = gdtvDetail->column(column).caption;
    const QString field = gdtvDetail->column(column).fieldName;
    // Read by the column's own field, so the four order columns can share one branch: 最近采购单号
    // passes zjcgdh, while 历史最低价采购单号 passes djcgdh. A null value becomes an empty string, which
    // the Show methods ignore.
    const QString number = qryDetail.value(field).toString().trimmed();
    if (caption == QStringLiteral("请购单号"))
        ShowQingGouDan(number);
    else if (caption == QStringLiteral("分析单号"))
        ShowFenXiDan(number);
    else if (caption == QStringLiteral("采购单号") || caption == QStringLiteral("最近采购单号") ||
             caption == QStringLiteral("历史最高价采购单号") ||
             caption == QStringLiteral("历史最低价采购单号"))
        ShowCaiGouDan(number);
}

}  // namespace torva::stores
