/*
 * Handles stock counts: a header for one warehouse and posting date, and lines that set the
 * counted stock against the book stock. The constructor builds the filter, header editors and
 * banded lines grid on the datasets of the base form, and FormShow then loads the lookups.
 * SpeedButton1Click needs a saved header, because the stored procedure it runs gets the bill
 * number, and it rereads the lines afterwards. While lines are edited, dstDetailBeforePost derives
 * the adjustment and price. For the header, spdSaveClick checks the warehouse against the factory,
 * and qryMainBeforePost refuses a second month-end count in the same month.
 */
#include "stores/UDmPanDianZuoYe.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/linespage.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QDate>
#include <QToolButton>

namespace torva::stores {

namespace {

// The %1 marks the place for the optional person filter, ahead of the order by. The end date is
// exclusive: with :edate at midnight of 1 April, a count of 31 March 15:00 is listed and one of 1
// April is not.
constexpr char16_t kListSql[] =
    uR"(select * from Dm_PanDianDanZd where compid = :compid and pdrq >= :bdate and pdrq < :edate%1
order by djbh)";
// Begins with " and" because it continues the where clause of kListSql. Its parameter :pdry has to
// keep the same name as textParam in kSpec.
constexpr char16_t kPersonFilter[] = u" and pdry = :pdry";
constexpr char16_t kLinesSql[] = uR"(select * from Dm_PanDianDanMx where djbh = :djbh order by itemid)";
// Lines come from "计算" only: they are edited, never added or deleted one by one.
constexpr forms::BillSpec kSpec{.listSql = kListSql,
                                .textFilter = kPersonFilter,
                                .textParam = u"pdry",
                                .linesSql = kLinesSql,
                                .key = u"djbh",
                                .dateField = u"pdrq",
                                .monthField = u"zzrq",
                                .linesTable = u"Dm_PanDianDanMx",
                                .deleteProc = u"PDm_PanDianDan_Delete",
                                .deleteParam = u"@djbh",
                                .stampOnAdd = false,
                                .linesNeedHeader = false,
                                .bandedLines = true,
                                .keyOnNewLine = false,
                                .listDays = 90};
// Another month-end count of the company, factory and warehouse posted in the same month.
constexpr char16_t kOtherMonthEndSql[] =
    uR"(select djbh from Dm_PanDianDanZd where compid = :compid and factid = :factid and bwhid = :bwhid
and coalesce(pdfs, '') <= '1' and zzrq >= :month and zzrq < :next and djbh <> :djbh order by djbh)";

const char16_t kEditFirst[] = u"请点击修改按钮进行编辑！";
const char16_t kNoFactory[] = u"请先选择拨出厂别！";
const char16_t kRecompute[] = u"已经存在明细数据，重新计算会覆盖原有明细数据，是否继续？";
const char16_t kOneMonthEnd[] =
    u"仓库：%1 已经存在“月底盘点单:%2”,同一仓库在相同年月内只允许存在一张月底盘点, 抽盘可以进行多次盘点！";

// One section for positive and one for negative numbers, with thousands separators and two
// decimals: 1234.5 is shown as 1,234.50 and -1234.5 as -1,234.50.
constexpr char16_t kQtyFormat[] = u",0.00;-,0.00";

// One row of the table from which the constructor builds the lines grid. Two rows may name the
// same field, as matid does: once as the plain code and once as a lookup that shows the name.
struct LineColumn {
    const char16_t* caption;
    const char16_t* field;
    int width;
    // A LookupCombo column gets its items only in FormShow, which finds the column by its caption,
    // so a changed caption has to be changed there too.
    ui::EditorKind editor;
    bool readOnly;
    // Turns on kQtyFormat and right alignment. The unit price leaves it off, so its decimals are
    // not cut to two.
    bool quantity;
    // Index into the band titles that the constructor assigns to the grid, so the order of those
    // titles must not change alone.
    int band;
};
// Bands: 0 the line, 1 book, 2 counted, 3 adjustment.
constexpr LineColumn kLineColumns[] = {
    {u"项次", u"itemid", 40, ui::EditorKind::Text, true, false, 0},
    {u"物料编码", u"matid", 90, ui::EditorKind::Text, true, false, 0},
    {u"物料名称", u"matid", 120, ui::EditorKind::LookupCombo, true, false, 0},
    {u"仓库编号", u"whid", 70, ui::EditorKind::Text, true, false, 0},
    {u"仓库名称", u"whid", 90, ui::EditorKind::LookupCombo, true, false, 0},
    {u"储位编号", u"storeid", 70, ui::EditorKind::Text, true, false, 0},
    {u"批号", u"BNO", 100, ui::EditorKind::Text, true, false, 0},
    {u"单位", u"unitid", 50, ui::EditorKind::LookupCombo, true, false, 0},
    {u"帐载数量", u"zzqty", 80, ui::EditorKind::Text, true, true, 1},
    {u"帐载成本", u"zzamt", 80, ui::EditorKind::Text, true, true, 1},
    {u"盘点数量", u"pdqty", 80, ui::EditorKind::Text, false, true, 2},
    {u"盘点成本", u"pdamt", 80, ui::EditorKind::Text, false, true, 2},
    {u"单价", u"price", 70, ui::EditorKind::Text, true, false, 2},
    {u"调整数量", u"tzqty", 80, ui::EditorKind::Text, true, true, 3},
    {u"调整成本", u"tzamt", 80, ui::EditorKind::Text, true, true, 3},
    {u"备注信息", u"bzxx", 120, ui::EditorKind::Text, false, false, 0}};

}  // namespace

// Only builds the controls and ties them to the datasets. The seven lookup datasets stay empty
// until FormShow, so nothing here may rely on their rows.
TfrmDmPanDianZuoYe::TfrmDmPanDianZuoYe(QWidget* parent)
    : forms::TfrmBaseGridBill(parent, kSpec),
      qryFactory(this),
      qryEmployee(this),
      qryMaterial(this),
      qryWarehouse(this),
      qryUnit(this),
      qryStore(this),
      qryMethod(this) {
    setObjectName(QStringLiteral("frmDmPanDianZuoYe"));
    setWindowTitle(QStringLiteral("库存盘点作业"));
    gdtv->addColumns({{u"盘点单号", u"djbh", 110},
                      {u"盘点日期", u"pdrq", 90},
                      {u"帐载日期", u"zzrq", 90},
                      {u"盘点仓库", u"bwhid", 70},
                      {u"盘点方式", u"pdfs", 60},
                      {u"盘点人员", u"pdry", 70},
                      {u"审核结果", u"shjg", 60}});

    addFilter(QStringLiteral("盘点日期"), QStringLiteral("盘点人员工号"));

    ui::EditorGrid block = addHeader(false);
    // The fields marked keepReadOnly (bill number, auditor, updater and update date) are shown for
    // information and are not typed by the user.
    block.add<ui::DbEdit>(0, 0, QStringLiteral("盘点单号"), QStringLiteral("djbh"), true)->keepReadOnly =
        true;
    block.add<ui::DbDateEdit>(0, 1, QStringLiteral("盘点日期"), QStringLiteral("pdrq"));
    block.add<ui::DbDateEdit>(0, 2, QStringLiteral("帐载日期"), QStringLiteral("zzrq"));
    dblcbFactory =
        block.add<ui::DbLookupCombo>(1, 0, QStringLiteral("厂别代号"), QStringLiteral("factid"), true);
    // Fills bwhidButton, which is null until then, so this has to come before the connect on that
    // button further down.
    dblcbWarehouse =
        block.addWithButton<ui::DbLookupCombo>(1, 1, QStringLiteral("盘点仓库"), QStringLiteral("bwhid"),
                                               false, bwhidButton, QStringLiteral("bwhidButton"));
    dblcbMethod =
        block.add<ui::DbLookupCombo>(1, 2, QStringLiteral("盘点方式"), QStringLiteral("pdfs"), true);
    dblcbCounter =
        block.add<ui::DbLookupCombo>(2, 0, QStringLiteral("盘点人员"), QStringLiteral("pdry"), true);
    dblcbSupervisor =
        block.add<ui::DbLookupCombo>(2, 1, QStringLiteral("监督人员"), QStringLiteral("jdry"), true);
    block.add<ui::DbEdit>(2, 2, QStringLiteral("审核人员"), QStringLiteral("shry"))->keepReadOnly = true;
    addAuditResult(block, 3, 0);
    block.add<ui::DbEdit>(3, 1, QStringLiteral("更新人员"), QStringLiteral("updid"))->keepReadOnly = true;
    block.add<ui::DbEdit>(3, 2, QStringLiteral("更新日期"), QStringLiteral("updtime"))->keepReadOnly = true;
    block.add<ui::DbEdit>(4, 0, QStringLiteral("备注信息"), QStringLiteral("bzxx"), false, 3);
    block.stretchEditorColumns();
    connect(bwhidButton, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { bwhidPropertiesButtonClick(); }); });

    auto* banded = new ui::GridBandedTableView();
    // Lines come from "计算" only and are not deleted one by one.
    const forms::LinesPage lines =
        forms::makeLinesPage(pnlMain, banded,
                             {{&SpeedButton1, u"SpeedButton1", u"计算", [this] { SpeedButton1Click(); }},
                              {&spdDEdit, u"spdDEdit", u"修改", [this] { spdDEditClick(); }},
                              {&spdDSave, u"spdDSave", u"保存", [this] { spdDSaveClick(); }},
                              {&spdDCancel, u"spdDCancel", u"取消", [this] { spdDCancelClick(); }}});
    banded->setObjectName(QStringLiteral("gdtvDetail"));
    // The position in this list is the band number used in kLineColumns: "帐载" at index 1 takes the
    // two zz columns, "调整" at index 3 the two tz columns.
    banded->bands = {QStringLiteral("盘点明细"), QStringLiteral("帐载"), QStringLiteral("盘点"),
                     QStringLiteral("调整")};
    banded->setDataset(&qryDetail);
    // Only pdqty, pdamt and bzxx are editable in the table. The other columns are read-only,
    // because they come from the calculation or are derived in dstDetailBeforePost.
    for (const LineColumn& c : kLineColumns) {
        ui::GridColumn& column =
            banded->addColumn(QString::fromUtf16(c.caption), QString::fromUtf16(c.field), c.width);
        column.editor = c.editor;
        column.readOnly = c.readOnly;
        column.band = c.band;
        if (c.quantity) {
            column.displayFormat = QString::fromUtf16(kQtyFormat);
            column.alignment = Qt::AlignRight | Qt::AlignVCenter;
        }
    }
    // The properties above are set after each addColumn, so the grid has to take them over once
    // the loop is done.
    banded->applyColumns();
    addLinesTab(lines.page, QStringLiteral("盘点明细"), banded);

    connectLists({&qryFactory, &qryEmployee, &qryMaterial, &qryWarehouse, &qryUnit, &qryStore, &qryMethod});
}

// The base form is shown first, then each list is loaded before it is handed to its editors. An
// editor whose field is also resolved to a name in the bill list gets gdtv as well; the others
// pass nullptr.
void TfrmDmPanDianZuoYe::FormShow() {
    forms::TfrmBaseGridBill::FormShow();
    lib::LoadFactories(qryFactory);
    ui::showLookupItems(qryFactory, dblcbFactory, nullptr, QStringLiteral("factid"));
    lib::LoadEmployees(qryEmployee);
    // The same employee list serves the counter and the supervisor. Only the counter has a column
    // in the bill list, so only this call names gdtv.
    ui::showLookupItems(qryEmployee, dblcbCounter, gdtv, QStringLiteral("pdry"));
    ui::showLookupItems(qryEmployee, dblcbSupervisor, nullptr, QStringLiteral("jdry"));
    lib::LoadBaseData(qryMethod, QStringLiteral("盘点方式"));
    ui::showLookupItems(qryMethod, dblcbMethod, gdtv, QStringLiteral("pdfs"));
    lib::LoadMaterialNames(qryMaterial);
    lib::LoadWarehouseNames(qryWarehouse);
    lib::LoadLocationNames(qryStore, true);
    ui::showLookupItems(qryWarehouse, dblcbWarehouse, nullptr, QStringLiteral("bwhid"));
    lib::LoadUnits(qryUnit);
    // Matched by caption and not by field, because matid and whid each occur in two columns and
    // only the name column is a lookup.
    setLineLookups({{u"物料名称", &qryMaterial}, {u"仓库名称", &qryWarehouse}, {u"单位", &qryUnit}});
    // The location column is shown only where storage locations are switched on. It is searched by
    // field name, so moving it in kLineColumns does no harm.
    for (int at = 0; at < gdtvDetail->columnCount(); ++at)
        if (gdtvDetail->column(at).fieldName == QLatin1String("storeid"))
            gdtvDetail->column(at).visible = dmod().DM_Store_Enable;
    gdtvDetail->applyColumns();
}

// Proposes the logged-in user as the counter; the combo still allows another employee to be
// chosen.
void TfrmDmPanDianZuoYe::SetNewDefaults() {
    qryMain.setValue(QStringLiteral("pdry"), dmod().UserID);
}

// A warehouse of another factory stops the save before the guards (the check has said why).
void TfrmDmPanDianZuoYe::spdSaveClick() {
    if (!qryMain.active())
        return;
    if (!lib::CheckWarehouseOfFactory(text(qryMain, "factid"), text(qryMain, "bwhid")))
        return;
    forms::TfrmBaseGridBill::spdSaveClick();
}

// Keeps the rule of one month-end count per company, factory, warehouse and month. Spot checks and
// bills without a valid posting date leave before the query, and a clash is refused by throwing.
void TfrmDmPanDianZuoYe::qryMainBeforePost() {
    forms::TfrmBaseGridBill::qryMainBeforePost();
    lib::CheckBillAudited(text(qryMain, "shjg"));
    const QString pdfs = text(qryMain, "pdfs");
    // This is a text comparison, so an empty method, "0" and "1" all count as month-end, while "2"
    // leaves here. The coalesce in kOtherMonthEndSql draws the same line for stored bills; both
    // have to change together.
    if (pdfs > QLatin1String("1"))
        return;
    const QDate day = qryMain.value(QStringLiteral("zzrq")).toDateTime().date();
    if (!day.isValid())
        return;
    // The month is a half-open range from its first day to the first day of the next: a posting
    // date of 15 December searches from 1 December up to, but not including, 1 January of the
    // following year.
    const QDate month(day.year(), day.month(), 1);
    // The bill's own number is excluded through :djbh, otherwise saving a change to an existing
    // month-end count would find that count itself and be refused.
    const QVariant other =
        dmod().dbcon.scalar(QString::fromUtf16(kOtherMonthEndSql),
                            {{QStringLiteral("compid"), text(qryMain, "compid")},
                             {QStringLiteral("factid"), text(qryMain, "factid")},
                             {QStringLiteral("bwhid"), text(qryMain, "bwhid")},
                             {QStringLiteral("month"), QDateTime(month, QTime(0, 0))},
                             {QStringLiteral("next"), QDateTime(month.addMonths(1), QTime(0, 0))},
                             {QStringLiteral("djbh"), text(qryMain, "djbh")}});
    // No other bill gives an invalid or null value. Otherwise the value is the first matching
    // number, which the message names together with the warehouse.
    if (other.isValid() && !other.isNull())
        throw db::RefusedError(
            QString::fromUtf16(kOneMonthEnd).arg(text(qryMain, "bwhid"), other.toString()));
}

// Fills the lines from the book stock. The audit check comes before the question, so nobody is
// asked to overwrite lines of a bill that may not change, and any answer but yes leaves the lines
// as they are.
void TfrmDmPanDianZuoYe::SpeedButton1Click() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    lib::CheckBillAudited(text(qryMain, "shjg"));
    if (qryDetail.active() && !qryDetail.isEmpty() &&
        ui::question(QString::fromUtf16(kRecompute)) != ui::mbYes)
        return;
    // The procedure works in the database and is given the bill number, so the header has to be
    // stored there before the call.
    lib::CheckHeaderSaved(qryMain);
    db::StoredProc proc(dmod().dbcon, QStringLiteral("rpt_Dm_Mat_Qty"));
    const auto in = [&](const char* name, db::ParamType type, int size, const QVariant& value) {
        proc.addParam(QString::fromLatin1(name), type, size, db::ParamDir::Input, value);
    };
    in("@factid", db::ParamType::Text, 2, text(qryMain, "factid"));
    // Sent as ISO text without the time, for example 2024-03-31.
    in("@ddate", db::ParamType::Text, 30,
       qryMain.value(QStringLiteral("zzrq")).toDateTime().date().toString(Qt::ISODate));
    in("@whid", db::ParamType::Text, 30, text(qryMain, "bwhid"));
    in("@matid", db::ParamType::Text, 50, QString());
    in("@matname", db::ParamType::Text, 100, QString());
    in("@BClsid", db::ParamType::Text, 10, QString());
    in("@MClsid", db::ParamType::Text, 10, QString());
    in("@CClsID", db::ParamType::Text, 10, QString());
    in("@compid", db::ParamType::Text, 2, dmod().CompID);
    in("@flag", db::ParamType::Integer, 4, 2);
    in("@djbh", db::ParamType::Text, 30, text(qryMain, "djbh"));
    in("@tWhid", db::ParamType::Text, 1, QStringLiteral("0"));
    in("@tStoreID", db::ParamType::Text, 1, QStringLiteral("0"));
    in("@tBNO", db::ParamType::Text, 1, QStringLiteral("0"));
    proc.execute();
    // The procedure changes the lines behind the dataset's back; closing and opening it again
    // fetches the new rows.
    qryDetail.close();
    qryDetail.open();
}

// Shared by the warehouse buttons, with field naming the header column to fill. It needs a header
// in edit mode and a chosen factory, since the factory is passed to the picker; otherwise it warns
// and changes nothing.
void TfrmDmPanDianZuoYe::pickWarehouse(const QString& field) {
    if (!qryMain.editing()) {
        ui::warning(QString::fromUtf16(kEditFirst));
        return;
    }
    if (text(qryMain, "factid").isEmpty()) {
        ui::warning(QString::fromUtf16(kNoFactory));
        return;
    }
    lib::PickWarehouse(qryMain, field, text(qryMain, "factid"));
}

void TfrmDmPanDianZuoYe::bwhidPropertiesButtonClick() {
    pickWarehouse(QStringLiteral("bwhid"));
}

void TfrmDmPanDianZuoYe::ewhidPropertiesButtonClick() {
    pickWarehouse(QStringLiteral("ewhid"));
}

// Derives the read-only columns from what was typed. With book 100 and counted 95, tzqty becomes
// 5; with costs 1000 and 950, tzamt becomes 50 and price 950 / 95 = 10. A surplus comes out
// negative: book 100 and counted 103 give -3.
void TfrmDmPanDianZuoYe::dstDetailBeforePost() {
    lib::CheckBillAudited(text(qryMain, "shjg"));
    const double zzqty = qryDetail.value(QStringLiteral("zzqty")).toDouble();
    const double pdqty = qryDetail.value(QStringLiteral("pdqty")).toDouble();
    const double zzamt = qryDetail.value(QStringLiteral("zzamt")).toDouble();
    const double pdamt = qryDetail.value(QStringLiteral("pdamt")).toDouble();
    qryDetail.setValue(QStringLiteral("tzqty"), zzqty - pdqty);
    qryDetail.setValue(QStringLiteral("tzamt"), zzamt - pdamt);
    // Avoids dividing by zero: with nothing counted the price keeps the value it had.
    if (pdqty > 0)
        qryDetail.setValue(QStringLiteral("price"), pdamt / pdqty);
}

}  // namespace torva::stores
