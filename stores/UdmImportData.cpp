/*
 * Supplies the requisition side of a scratch-pick dialogue: the filter, the lookups, the offer and
 * the final transfer. fillOffer runs a procedure for the chosen factory and dates, and its result
 * appears in the upper grid with the scratch lines below. Ticks are not passed as parameters by
 * takePicked; they lie in scratch rows marked with workstation and user, and both procedures
 * receive the same pair. AnalysisNo is read only when the lines are taken, so it must be set by
 * then.
 */
#include "stores/UdmImportData.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace torva::stores {

namespace {

constexpr char16_t kFactoriesSql[] =
    uR"(select factid, factname from pub_factory where compid = :compid order by factid)";
// Workstation and user together keep the picks of parallel sessions apart, and qgdh narrows the
// rows to one requisition.
constexpr char16_t kScratchSql[] =
    uR"(select * from Dm_QGXuQiuTempMx where ipid = :ipid and userid = :userid and qgdh = :qgdh order by itemid)";
constexpr char16_t kWarehousesSql[] =
    uR"(select w.whid, w.whname from DM_WareHouseZd w where w.compid = :compid order by w.factid, w.whid)";
// The two field names after the query must match its parameters for the workstation and the
// document number; the goods receipt import uses other names for the same roles.
constexpr ScratchPickSpec kPick{kScratchSql, u"ipid", u"qgdh", u"frmQingGouMaterImport",
                                u"frmQingGouDetailImport"};
// Joins number and name in the factory list and splits them again in fillOffer. A factory number
// that contained three spaces itself would be cut short there.
const QString kGap = QStringLiteral("   ");

}  // namespace

TfrmDmImportData::TfrmDmImportData(QWidget* parent)
    : TfrmDmScratchPick(parent, kPick),
      qryMaterial(this),
      qryWarehouse(this),
      qryUnit(this),
      qryLocation(this),
      qryDept(this),
      qryEmployee(this) {
    setObjectName(QStringLiteral("frmDmImportData"));
    setWindowTitle(QStringLiteral("转入数据"));
    QHBoxLayout* filterRow = addFilterRow(QStringLiteral("请购日期"));
    cbbFactory = new QComboBox(pnlClient);
    cbbFactory->setObjectName(QStringLiteral("cbbFactory"));
    cbbFactory->setMinimumWidth(140);
    chkClose = new QCheckBox(QStringLiteral("结案请购单"), pnlClient);
    chkClose->setObjectName(QStringLiteral("chkClose"));
    filterRow->addWidget(new QLabel(QStringLiteral("厂别"), pnlClient));
    filterRow->addWidget(cbbFactory);
    addPickButtons(filterRow);
    filterRow->addWidget(chkClose);
    filterRow->addStretch();
    page->addLayout(filterRow);

    auto* upper = new ui::Grid(pnlClient);
    upper->setMinimumSize(860, 200);
    gdtvMaster = upper->view();
    gdtvMaster->setObjectName(QStringLiteral("gdtvMaster"));
    gdtvMaster->setDataset(&qryMaster);
    const std::tuple<const char16_t*, const char16_t*, int> masterColumns[] = {
        {u"请购单号", u"qgdh", 110}, {u"请购日期", u"qgrq", 90}, {u"请购部门", u"qgbm", 80},
        {u"请购人员", u"qgry", 70},  {u"请购类型", u"qglx", 70}, {u"预交日期", u"yjrq", 90},
        {u"采购部门", u"cgbm", 80},  {u"维修单号", u"wxdh", 90}, {u"设备编码", u"sbbm", 80},
        {u"来源单号", u"lydh", 90},  {u"审核人员", u"shry", 70}, {u"审核日期", u"shrq", 90},
        {u"审核结果", u"shjg", 60},  {u"结案否", u"sfja", 50},   {u"厂别代号", u"factid", 60}};
    // The upper grid is for choosing a requisition to look at, so none of its columns can be
    // edited.
    for (const auto& [caption, field, width] : masterColumns)
        gdtvMaster->addColumn(QString::fromUtf16(caption), QString::fromUtf16(field), width).readOnly = true;
    // Found by caption rather than position, so the column table may be reordered, but a changed
    // caption must be changed here too.
    gdtvMaster->column(gdtvMaster->columnOfCaption(u"结案否")).editor = ui::EditorKind::Check;
    gdtvMaster->applyColumns();
    page->addWidget(upper, 1);

    auto* lower = new ui::Grid(pnlClient);
    lower->setMinimumSize(860, 200);
    gdtvDetail = lower->view();
    gdtvDetail->setObjectName(QStringLiteral("gdtvDetail"));
    gdtvDetail->setDataset(&qryDetail);
    // whid, storeid and matid each appear twice: the first column shows the stored code, the
    // second the name that a lookup finds for it.
    const std::tuple<const char16_t*, const char16_t*, int> detailColumns[] = {
        {u"选择", u"chk", 40},       {u"项次", u"itemid", 40},      {u"仓库编号", u"whid", 70},
        {u"仓库名称", u"whid", 90},  {u"库位编号", u"storeid", 70}, {u"库位名称", u"storeid", 90},
        {u"物料编码", u"matid", 90}, {u"物料名称", u"matid", 120},  {u"请购数量", u"qgqty", 70},
        {u"单位", u"unitid", 50},    {u"使用日期", u"syrq", 90},    {u"请购用途", u"qgyt", 100},
        {u"维修项目", u"wxxm", 80},  {u"采购单号", u"cgdh", 100}};
    for (const auto& [caption, field, width] : detailColumns) {
        ui::GridColumn& c =
            gdtvDetail->addColumn(QString::fromUtf16(caption), QString::fromUtf16(field), width);
        // Just the tick can be changed; the rest of the line is shown as the requisition has it.
        c.readOnly = QString::fromUtf16(field) != QLatin1String("chk");
    }
    // Relies on chk being the first entry of the table above.
    gdtvDetail->column(0).editor = ui::EditorKind::Check;
    for (const char16_t* caption : {u"仓库名称", u"库位名称", u"物料名称"})
        gdtvDetail->column(gdtvDetail->columnOfCaption(caption)).editor = ui::EditorKind::LookupCombo;
    gdtvDetail->applyColumns();
    gdtvDetail->setAutoEdit(true);
    page->addWidget(lower, 1);

    // The lookups get only their connection here; loadLookups fills them.
    for (db::Dataset* d : {&qryMaterial, &qryWarehouse, &qryUnit, &qryLocation, &qryDept, &qryEmployee})
        d->setConnection(&dmod().dbcon);
    linkScratch();
}

void TfrmDmImportData::fillFilter() {
    const db::ResultSet factories =
        dmod().dbcon.select(QString::fromUtf16(kFactoriesSql), {{QStringLiteral("compid"), dmod().CompID}});
    cbbFactory->clear();
    // Trimming removes the padding of fixed-length columns, which would otherwise blur the gap
    // between number and name.
    for (const db::Row& r : factories.rows)
        cbbFactory->addItem(r[0].toString().trimmed() + kGap + r[1].toString().trimmed());
    // The gap is part of the search text so that factory "1" does not match an entry for "10",
    // which also starts with "1".
    const int own = cbbFactory->findText(dmod().FactID + kGap, Qt::MatchStartsWith);
    // findText gives -1 when the login's factory is not in the list; the first entry is then
    // chosen. With an empty list nothing is selected.
    cbbFactory->setCurrentIndex(own >= 0 ? own : 0);
}

// Codes are turned into names by these datasets, so each is loaded before it is attached to its
// column.
void TfrmDmImportData::loadLookups() {
    const db::Params company{{QStringLiteral("compid"), dmod().CompID}};
    lib::LoadMaterialNames(qryMaterial);
    dmod().OpenBizQuery(QString::fromUtf16(kWarehousesSql), qryWarehouse, company);
    lib::LoadLocationNames(qryLocation);
    lib::LoadUnits(qryUnit);
    lib::LoadDepartments(qryDept);
    lib::LoadEmployees(qryEmployee);
    ui::showLookupItems(qryWarehouse, gdtvDetail, gdtvDetail->columnOfCaption(u"仓库名称"));
    ui::showLookupItems(qryLocation, gdtvDetail, gdtvDetail->columnOfCaption(u"库位名称"));
    ui::showLookupItems(qryMaterial, gdtvDetail, gdtvDetail->columnOfCaption(u"物料名称"));
    // Code and name of the location go together: both are shown or both hidden, as the stores
    // parameter says.
    for (const char16_t* caption : {u"库位编号", u"库位名称"})
        gdtvDetail->column(gdtvDetail->columnOfCaption(caption)).visible = dmod().DM_Store_Enable;
    // Comes last because the visibility set just above has to reach the grid.
    gdtvDetail->applyColumns();
}

// The query (查询): the requisitions that can still be imported, their lines as scratch rows.
void TfrmDmImportData::fillOffer() {
    // Takes the part before the first gap: "01   Main" gives "01". With no factory selected the
    // text is empty, and an empty @factid is sent.
    const QString factid = cbbFactory->currentText().section(kGap, 0, 0).trimmed();
    db::StoredProc proc(dmod().dbcon, QStringLiteral("PDm_QingGouZhuanDan"));
    proc.addParam(QStringLiteral("@ipid"), db::ParamType::Text, 30, db::ParamDir::Input, workstation());
    proc.addParam(QStringLiteral("@userid"), db::ParamType::Text, 10, db::ParamDir::Input, dmod().UserID);
    // Dates travel as text in the form yyyy-MM-dd, without a time and independent of the display
    // format of the editor.
    proc.addParam(QStringLiteral("@bdate"), db::ParamType::Text, 20, db::ParamDir::Input,
                  filter.from->value().date().toString(Qt::ISODate));
    proc.addParam(QStringLiteral("@edate"), db::ParamType::Text, 20, db::ParamDir::Input,
                  filter.to->value().date().toString(Qt::ISODate));
    proc.addParam(QStringLiteral("@factid"), db::ParamType::Text, 20, db::ParamDir::Input, factid);
    proc.addParam(QStringLiteral("@compid"), db::ParamType::Text, 20, db::ParamDir::Input, dmod().CompID);
    // The procedure is only prepared here; openOffer takes it over, unlike takePicked, which
    // executes directly.
    openOffer(proc);
}

// OK runs the insert twice with the same values: flag '0' checks, flag '1' replaces the lines.
void TfrmDmImportData::takePicked() {
    // Read once before the loop, so the check and the replacement cannot differ in this option.
    const QString sfja = chkClose->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // The order matters: if the checking pass throws, the loop is left before the pass that
    // replaces the lines. Nothing is caught here, so the error goes to the caller.
    for (const char* flag : {"0", "1"}) {
        // A new object for each pass starts with an empty parameter list; reusing one would add
        // every parameter twice.
        db::StoredProc proc(dmod().dbcon, QStringLiteral("PDm_QingGouMxInsert"));
        proc.addParam(QStringLiteral("@userid"), db::ParamType::Text, 10, db::ParamDir::Input, dmod().UserID);
        proc.addParam(QStringLiteral("@ipid"), db::ParamType::Text, 30, db::ParamDir::Input, workstation());
        // This is the factory of the login, not the one chosen in the combo, which steers only the
        // offer.
        proc.addParam(QStringLiteral("@factid"), db::ParamType::Text, 20, db::ParamDir::Input, dmod().FactID);
        proc.addParam(QStringLiteral("@djbh"), db::ParamType::Text, 20, db::ParamDir::Input, AnalysisNo);
        proc.addParam(QStringLiteral("@sfja"), db::ParamType::Text, 1, db::ParamDir::Input, sfja);
        proc.addParam(QStringLiteral("@flag"), db::ParamType::Text, 1, db::ParamDir::Input,
                      QString::fromLatin1(flag));
        proc.execute();
    }
}

}  // namespace torva::stores
