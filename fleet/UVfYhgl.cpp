/*
 * Lists fuel sheets, edits the refuelling lines of the current one, and judges those lines with
 * rule functions that touch neither the screen nor the database. FormShow loads the lookup lists
 * and the user's defaults, spdQueryClick opens the sheets in qryMain, and dstDetail follows it
 * through the sheet number. Entering a vehicle has the server fill in its previous odometer and
 * its work since then. Leaving the litres or the odometer, posting a line and deleting a stored
 * one lead to the member CheckJiaYouShuJu, which gathers the figures, calls the free function of
 * the same name and throws on a refusal. One stored line with shry filled is enough to block
 * editing and deleting its whole sheet.
 */
#include "fleet/UVfYhgl.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/linespage.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/busycursor.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::fleet {

namespace {

const char16_t kAudited[] = u"本笔加油数据已经审核，不能再编辑!";
const char16_t kNoFuel[] = u"请输入正确的加油数据!(本次加油输入错误!)";
const char16_t kNoDistance[] = u"请输入正确的加油数据!(本次里程不能小于上次里程!)";
const char16_t kOverFuel[] = u"本次加油数据不能大于最大加油量:";
const char16_t kOverDistance[] = u"实际里程不能大于最大行驶里程:";

// A figure as shown with two decimals and read back.
double twoDecimals(double value) {
    // Going through the text keeps the stored number equal to the one displayed: 300 / 70 = 4.2857
    // becomes "4.29" and then 4.29.
    return QString::number(value, 'f', 2).toDouble();
}

QString overLimit(const char16_t* text, double limit) {
    return QString::fromUtf16(text) + QLatin1Char(' ') + QString::number(limit, 'f', 2);
}

}  // namespace

// The checks run in this order; the computed figures are filled once the line has litres and a
// distance, so a line over a limit still shows them.
FuelLineCheck CheckJiaYouShuJu(const FuelLineFigures& line) {
    FuelLineCheck out;
    // Distance comes from the two odometer readings, so an odometer left at 0 gives a negative
    // distance and ends in kNoDistance.
    const double distance = line.odometer - line.sclc;
    // The audit test comes first, so an audited line is refused for that reason even when its
    // figures are wrong too, and its stored figures are not computed again.
    if (line.audited) {
        out.refusal = QString::fromUtf16(kAudited);
        return out;
    }
    // Written as "not greater than zero" so that zero, negative and NaN litres are all refused. It
    // also guards the division by bcjy below.
    if (!(line.bcjy > 0)) {
        out.refusal = QString::fromUtf16(kNoFuel);
        return out;
    }
    // An odometer equal to the last one is refused as well as a smaller one; this keeps the
    // division by distance below from dividing by zero.
    if (!(distance > 0)) {
        out.refusal = QString::fromUtf16(kNoDistance);
        return out;
    }
    out.figured = true;
    // The ratios use the unrounded distance. With sclc 12200, odometer 12500 and 70 litres the
    // distance is 300, msxc 4.29, mkhy 0.23 and sjlc 300.
    out.msxc = twoDecimals(distance / line.bcjy);
    out.mkhy = twoDecimals(line.bcjy / distance);
    out.sjlc = twoDecimals(distance);
    // A limit of 0 switches its test off, and a value exactly at the limit passes. Litres are
    // tested first, so a line over both limits reports only the fuel one: 70 litres against a
    // limit of 60 gives the kOverFuel text followed by " 60.00".
    if (line.maxFuel > 0 && line.bcjy > line.maxFuel)
        out.refusal = overLimit(kOverFuel, line.maxFuel);
    else if (line.maxDistance > 0 && distance > line.maxDistance)
        out.refusal = overLimit(kOverDistance, line.maxDistance);
    return out;
}

QString BeforeAuditPost(FuelLineAudit& line, const QString& user, const QDateTime& now) {
    // This comes before the auditor is filled in, so a refused line is not marked as audited. A
    // remark of blanks only counts as empty.
    if (!line.agreed && line.remark.trimmed().isEmpty())
        return QStringLiteral("请输入审核意见！");
    // User and time are set together and only while no auditor is present, so a later change of
    // the verdict keeps the first pair. An auditor of blanks only counts as none.
    if (line.auditor.trimmed().isEmpty()) {
        line.auditor = user;
        line.audited = now;
    }
    return {};
}

}  // namespace torva::fleet

namespace torva::fleet {

namespace {

// The date range is half open: a sheet dated exactly :edate is left out, so :edate has to be the
// start of the day after the last one wanted. %1 takes kFactoryFilter or nothing.
constexpr char16_t kListSql[] =
    uR"(select * from Vf_YhglZd where JYRQ >= :bdate and JYRQ < :edate%1 order by JYDH)";
constexpr char16_t kFactoryFilter[] = u" and factid = :factid";
constexpr char16_t kLinesSql[] = uR"(select * from Vf_YhglMx where JYDH = :jydh order by itemid)";
// The coalesce makes a null shry count like an empty one, as not audited. One audited line is
// enough to lock the sheet.
constexpr char16_t kAuditedLinesSql[] =
    uR"(select count(*) from Vf_YhglMx where JYDH = :jydh and coalesce(shry, '') <> '')";
constexpr char16_t kSheetExistsSql[] = uR"(select count(*) from Vf_YhglZd where JYDH = :jydh)";
constexpr char16_t kDeleteLinesSql[] = uR"(delete from Vf_YhglMx where JYDH = :jydh)";
// A null limit becomes 0, which the line check reads as no limit.
constexpr char16_t kLimitsSql[] =
    uR"(select coalesce(zdyl, 0), coalesce(zdlc, 0) from pub_car where carid = :carid)";
// The code has to stay the first column and the name the second: FormShow builds the entries of
// cbbFactory from cells 0 and 1.
constexpr char16_t kFactoriesSql[] =
    uR"(select factid, factname from pub_factory where compid = :compid order by factid)";
constexpr char16_t kSuppliersSql[] =
    uR"(select vendid, longname from scm_Supplyer where compid = :compid order by vendid)";
constexpr char16_t kCodeListSql[] =
    uR"(select code, codename from pub_BaseData where ctype = :ctype and compid = :compid order by code)";
constexpr char16_t kVehiclesSql[] =
    uR"(select carid, cphm from pub_car where compid = :compid order by carid)";

// The strings after the query repeat its column aliases and the underlying column names, so a
// change to one of them has to be made in the query as well.
constexpr lib::PickList kFuelList{
    uR"(select code as 油品编码, codename as 油品名称 from pub_BaseData
where ctype = '油品编码' and compid = :compid order by code)",
    u"油品编码",
    u"油品名称",
    u"code",
    u"油品编码",
    u"codename",
    u"油品名称"};
constexpr lib::PickList kRefuellerList{
    uR"(select code as 工人编号, codename as 工人名称 from pub_BaseData
where ctype = '加油工编码' and compid = :compid order by code)",
    u"工人编号",
    u"工人名称",
    u"code",
    u"工人编号",
    u"codename",
    u"工人名称"};
constexpr lib::PickList kVehicleList{
    uR"(select carid as 自编号, cphm as 车牌号码 from pub_car where compid = :compid order by carid)",
    u"自编号",
    u"车牌号码",
    u"carid",
    u"自编号",
    u"cphm",
    u"车牌号码"};

// These two are values of ctype in pub_BaseData. The same words stand as literals inside kFuelList
// and kRefuellerList, so the lookup names and the pick windows agree only while both places match.
const char16_t kFuelTypes[] = u"油品编码";
const char16_t kRefuellers[] = u"加油工编码";
const char16_t kSaved[] = u"数据保存成功！";

// SBBM stands here twice, once as the plain code and once as a lookup showing the plate number.
// FormShow tells the two apart by their editor kind, so a field that should show a name needs
// LookupCombo here.
constexpr forms::LineColumn kLineColumns[] = {{u"项次", u"itemid", 40, ui::EditorKind::Text, true},
                                              {u"设备编码", u"SBBM", 70, ui::EditorKind::Text, true},
                                              {u"车牌号码", u"SBBM", 80, ui::EditorKind::LookupCombo, true},
                                              {u"加油时间", u"JYSJ", 130, ui::EditorKind::Text, true},
                                              {u"供油厂商", u"CSBM", 100, ui::EditorKind::LookupCombo, true},
                                              {u"油品", u"YHBM", 80, ui::EditorKind::LookupCombo, true},
                                              {u"加油工", u"GRBM", 70, ui::EditorKind::LookupCombo, true},
                                              {u"开车司机", u"KCSJ", 70, ui::EditorKind::LookupCombo, true},
                                              {u"本次加油", u"BCJY", 70, ui::EditorKind::Text, true},
                                              {u"本次里程", u"BCLC", 80, ui::EditorKind::Text, true},
                                              {u"上次里程", u"SCLC", 80, ui::EditorKind::Text, true},
                                              {u"实际里程", u"SJLC", 70, ui::EditorKind::Text, true},
                                              {u"每升行程", u"MSXC", 70, ui::EditorKind::Text, true},
                                              {u"每公里油耗", u"MKHY", 70, ui::EditorKind::Text, true},
                                              {u"趟次", u"tn", 50, ui::EditorKind::Text, true},
                                              {u"方量统计", u"FLTJ", 70, ui::EditorKind::Text, true},
                                              {u"泵送方量", u"BSFL", 70, ui::EditorKind::Text, true},
                                              {u"合同里程", u"HTLC", 70, ui::EditorKind::Text, true},
                                              {u"审核结果", u"shjg", 60, ui::EditorKind::LookupCombo, true},
                                              {u"审核意见", u"shsm", 120, ui::EditorKind::Text, true},
                                              {u"审核人员", u"shry", 60, ui::EditorKind::Text, true},
                                              {u"审核日期", u"shrq", 130, ui::EditorKind::Text, true},
                                              {u"备注信息", u"bzxx", 160, ui::EditorKind::Text, true}};

db::Params company() {
    return {{QStringLiteral("compid"), dmod().CompID}};
}

// Supplies both parameters of kCodeListSql; the caller's ctype chooses which code list comes back.
db::Params codeList(const char16_t* ctype) {
    return {{QStringLiteral("ctype"), QString::fromUtf16(ctype)}, {QStringLiteral("compid"), dmod().CompID}};
}

}  // namespace

// Builds the screen and wires it without reading any data; the lists are filled in FormShow.
// dsDetail takes the address of dstDetail, so dstDetail has to stay declared before it in the
// class.
TfrmVfYhgl::TfrmVfYhgl(QWidget* parent)
    : forms::TfrmBaseGrid(parent),
      dstDetail(this),
      dsDetail(&dstDetail, this),
      qryFactory(this),
      qryEmployee(this),
      qryRefueller(this),
      qryEquipmentClass(this),
      qrySupplier(this),
      qryFuel(this),
      qryVehicle(this) {
    setObjectName(QStringLiteral("frmVfYhgl"));
    setWindowTitle(QStringLiteral("加油单录入"));

    // The cast is unchecked and relies on the base class giving pnlQry a QHBoxLayout.
    auto* query = static_cast<QHBoxLayout*>(pnlQry->layout());
    filter = forms::addDateRange(query, pnlQry, QStringLiteral("加油日期"), {}, {}, 0);
    cbbFactory = new QComboBox(pnlQry);
    cbbFactory->setObjectName(QStringLiteral("cbbFactory"));
    cbbFactory->setMinimumWidth(120);
    // The factory label and box go directly behind the end date; inserting the label at this index
    // pushes the box to the next one.
    const int at = query->indexOf(filter.to) + 1;
    query->insertWidget(at, new QLabel(QStringLiteral("加油厂别"), pnlQry));
    query->insertWidget(at + 1, cbbFactory);

    gdtv->addColumn(QStringLiteral("加油单号"), QStringLiteral("JYDH"), 120);
    gdtv->addColumn(QStringLiteral("加油日期"), QStringLiteral("JYRQ"), 90);
    gdtv->addColumn(QStringLiteral("加油厂别"), QStringLiteral("factid"), 80);
    gdtv->addColumn(QStringLiteral("更新人员"), QStringLiteral("updid"), 70);
    gdtv->addColumn(QStringLiteral("更新时间"), QStringLiteral("updtime"), 130);

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* header = new QWidget(pnlMain);
    auto* headerGrid = new QGridLayout(header);
    headerGrid->setContentsMargins(6, 6, 6, 6);
    // The "dbedt" prefix matters beyond this place: FormShow finds the factory editor by the name
    // "dbedtfactid", the prefix followed by the field.
    ui::EditorGrid sheet(headerGrid, &dsMain, 3, QStringLiteral("dbedt"));
    sheet.add<ui::DbEdit>(0, 0, QStringLiteral("加油单号"), QStringLiteral("JYDH"), true)->keepReadOnly =
        true;
    sheet.add<ui::DbDateEdit>(0, 1, QStringLiteral("加油日期"), QStringLiteral("JYRQ"), true);
    sheet.add<ui::DbLookupCombo>(0, 2, QStringLiteral("加油厂别"), QStringLiteral("factid"));
    sheet.stretchEditorColumns();
    panel->addWidget(header);

    auto* split = new QSplitter(Qt::Vertical, pnlMain);
    // Besides building the page, this table ties each button member to its caption and handler.
    // The lambdas call virtual methods, so a derived screen changes a button's action by
    // overriding the method.
    forms::LinesPage lines = forms::makeLinesPage(
        split, dstDetail, kLineColumns,
        {{&btnDetailWidth, u"btnDetailWidth", u"添加(&A)", [this] { btnDetailWidthClick(); }},
         {&SpeedButton1, u"SpeedButton1", u"删除(&D)", [this] { SpeedButton1Click(); }},
         {&SpeedButton3, u"SpeedButton3", u"保存为默认值(&S)", [this] { SpeedButton3Click(); }},
         {&BitBtnSave, u"BitBtnSave", u"保存(&S)", [this] { BitBtnSaveClick(); }},
         {&BitBtnCancel, u"BitBtnCancel", u"取消(&C)", [this] { BitBtnCancelClick(); }},
         {&BitBtnEdit, u"BitBtnEdit", u"修改(&E)", [this] { BitBtnEditClick(); }}},
        QStringLiteral("gdtvDetail"));
    gdtvDetail = lines.grid;
    // The verdict is stored as "1" or "0". Its two names are fixed here instead of being loaded in
    // FormShow like the other lookups, and cbbShjg below repeats them, so the two lists have to
    // stay the same.
    const int result = gdtvDetail->columnOfField(QStringLiteral("shjg"));
    gdtvDetail->column(result).lookupItems = {{QStringLiteral("1"), QStringLiteral("同意")},
                                              {QStringLiteral("0"), QStringLiteral("不同意")}};
    gdtvDetail->applyColumns();
    split->addWidget(lines.page);

    // The line panel: codes with their pick buttons and names, the figures typed, and what the
    // server and the check fill in, read-only.
    pnlDetail = new QWidget(split);
    pnlDetail->setObjectName(QStringLiteral("pnlDetail"));
    auto* lineGrid = new QGridLayout(pnlDetail);
    lineGrid->setContentsMargins(6, 6, 6, 6);
    ui::EditorGrid line(lineGrid, &dsDetail, 3, QStringLiteral("edt"));
    // Records the editor in lineEditors and sets whether it stays read-only while the line is
    // edited. Passing true is for values that the server, the line check or the audit supplies.
    const auto keep = [this](ui::FieldLink* editor, bool shownOnly) {
        editor->keepReadOnly = shownOnly;
        lineEditors.push_back(editor);
    };
    // Shows the name belonging to a code. It is bound to the same field as the code editor and
    // kept read-only, so the code is changed only in its own editor. The object name, "dblcbName"
    // plus the field, is how FormShow finds it to give it its entries.
    const auto name = [&](int row, int pair, const QString& label, const QString& field) {
        auto* combo = ui::boundEditor<ui::DbLookupCombo>(pnlDetail, &dsDetail, field,
                                                         QStringLiteral("dblcbName") + field);
        combo->keepReadOnly = true;
        line.place(row, pair, label, combo);
    };
    edtSBBM = line.addWithButton<ui::DbEdit>(0, 0, QStringLiteral("设备编码"), QStringLiteral("SBBM"), false,
                                             btnSBBM, QStringLiteral("btnSBBM"));
    keep(edtSBBM, false);
    name(0, 1, QStringLiteral("车牌号码"), QStringLiteral("SBBM"));
    auto* jysj = line.add<ui::DbDateEdit>(0, 2, QStringLiteral("加油时间"), QStringLiteral("JYSJ"));
    jysj->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    keep(jysj, false);
    keep(line.addWithButton<ui::DbEdit>(1, 0, QStringLiteral("供油厂商"), QStringLiteral("CSBM"), false,
                                        btnCSBM, QStringLiteral("btnCSBM")),
         false);
    name(1, 1, QStringLiteral("厂商名称"), QStringLiteral("CSBM"));
    keep(line.addWithButton<ui::DbEdit>(1, 2, QStringLiteral("油品编码"), QStringLiteral("YHBM"), false,
                                        btnYHBM, QStringLiteral("btnYHBM")),
         false);
    name(2, 0, QStringLiteral("油品名称"), QStringLiteral("YHBM"));
    keep(line.addWithButton<ui::DbEdit>(2, 1, QStringLiteral("加油工"), QStringLiteral("GRBM"), false,
                                        btnGRBM, QStringLiteral("btnGRBM")),
         false);
    name(2, 2, QStringLiteral("加油工名称"), QStringLiteral("GRBM"));
    keep(line.addWithButton<ui::DbEdit>(3, 0, QStringLiteral("开车司机"), QStringLiteral("KCSJ"), false,
                                        btnKCSJ, QStringLiteral("btnKCSJ")),
         false);
    name(3, 1, QStringLiteral("司机名称"), QStringLiteral("KCSJ"));
    edtGZSJ = line.add<ui::DbEdit>(3, 2, QStringLiteral("工作时间(分)"), QStringLiteral("GZSJ"));
    keep(edtGZSJ, false);
    keep(line.add<ui::DbEdit>(4, 0, QStringLiteral("待车时间(分)"), QStringLiteral("DCSJ")), false);
    edtBCJY = line.add<ui::DbEdit>(4, 1, QStringLiteral("本次加油"), QStringLiteral("BCJY"));
    keep(edtBCJY, false);
    edtBCLC = line.add<ui::DbEdit>(4, 2, QStringLiteral("本次里程"), QStringLiteral("BCLC"));
    keep(edtBCLC, false);
    // Row, column pair, label and field of the values that are shown but not typed: SJLC, MSXC and
    // MKHY come from the line check, the others from CalcSBWorkInfo.
    const std::tuple<int, int, const char16_t*, const char16_t*> shown[] = {
        {5, 0, u"上次里程", u"SCLC"},   {5, 2, u"实际里程", u"SJLC"}, {6, 0, u"每升行程", u"MSXC"},
        {6, 1, u"每公里油耗", u"MKHY"}, {6, 2, u"趟次", u"tn"},       {7, 0, u"方量统计", u"FLTJ"},
        {7, 1, u"泵送方量", u"BSFL"},   {7, 2, u"合同里程", u"HTLC"}};
    for (const auto& [row, pair, label, field] : shown)
        keep(line.add<ui::DbEdit>(row, pair, QString::fromUtf16(label), QString::fromUtf16(field)), true);
    auto* last = line.add<ui::DbDateEdit>(5, 1, QStringLiteral("上次加油时间"), QStringLiteral("SCJYSJ"));
    last->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    keep(last, true);
    keep(line.add<ui::DbEdit>(8, 0, QStringLiteral("备注信息"), QStringLiteral("bzxx"), false, 3), false);
    cbbShjg = line.add<ui::DbLookupCombo>(9, 0, QStringLiteral("审核结果"), QStringLiteral("shjg"));
    cbbShjg->setItems(
        {{QStringLiteral("1"), QStringLiteral("同意")}, {QStringLiteral("0"), QStringLiteral("不同意")}});
    keep(cbbShjg, true);
    edtShsm = line.add<ui::DbEdit>(9, 1, QStringLiteral("审核意见"), QStringLiteral("shsm"), false, 2);
    keep(edtShsm, true);
    keep(line.add<ui::DbEdit>(10, 0, QStringLiteral("审核人员"), QStringLiteral("shry")), true);
    auto* audited = line.add<ui::DbDateEdit>(10, 1, QStringLiteral("审核日期"), QStringLiteral("shrq"));
    audited->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    keep(audited, true);
    line.stretchEditorColumns();
    lineGrid->setRowStretch(11, 1);
    split->addWidget(pnlDetail);
    panel->addWidget(split, 1);

    dstDetail.setConnection(&dmod().dbcon);
    dstDetail.setSQL(QString::fromUtf16(kLinesSql));
    // Binds :jydh of kLinesSql to JYDH of the current sheet, so the lines belong to the sheet
    // selected in qryMain.
    dstDetail.setMaster(&qryMain, {{QStringLiteral("jydh"), QStringLiteral("JYDH")}});
    // A new line gets its sheet number at once, while itemid 0 marks it as not yet numbered;
    // dstDetailBeforePost replaces the 0.
    dstDetail.onNewRecord.add([this](db::Dataset& d) {
        d.setValue(QStringLiteral("JYDH"), qryMain.value(QStringLiteral("JYDH")));
        d.setValue(QStringLiteral("itemid"), 0);
    });
    dstDetail.beforePost.add([this](db::Dataset&) { dstDetailBeforePost(); });
    // Lines are put into edit only by the add and edit buttons, and the handlers that write to a
    // line test dstDetail.editing() before doing so.
    dsDetail.setAutoEdit(false);
    for (db::Dataset* d :
         {&qryFactory, &qryEmployee, &qryRefueller, &qryEquipmentClass, &qrySupplier, &qryFuel, &qryVehicle})
        d->setConnection(&dmod().dbcon);

    // The handlers are pointers to virtual methods, so calling them through this reaches an
    // override in a derived class.
    const std::pair<QToolButton*, void (TfrmVfYhgl::*)()> picks[] = {
        {btnCSBM, &TfrmVfYhgl::CSBMPropertiesButtonClick},
        {btnYHBM, &TfrmVfYhgl::YHBMPropertiesButtonClick},
        {btnGRBM, &TfrmVfYhgl::GRBMPropertiesButtonClick},
        {btnSBBM, &TfrmVfYhgl::SBBMPropertiesButtonClick},
        {btnKCSJ, &TfrmVfYhgl::KCSJPropertiesButtonClick}};
    // h = handler copies the pointer into the lambda, because a structured binding cannot be
    // captured by name in C++17.
    for (const auto& [button, handler] : picks)
        connect(button, &QToolButton::clicked, this,
                [this, h = handler] { forms::runHandler([&] { (this->*h)(); }); });
    // Leaving a field runs its handler only where the user could type.
    const std::pair<ui::DbEdit*, void (TfrmVfYhgl::*)()> exits[] = {
        {edtSBBM, &TfrmVfYhgl::SBBMExit}, {edtBCLC, &TfrmVfYhgl::BCLCExit}, {edtBCJY, &TfrmVfYhgl::BCJYExit}};
    for (const auto& [editor, handler] : exits)
        connect(editor, &QLineEdit::editingFinished, this, [this, e = editor, h = handler] {
            // editingFinished also comes on Enter and when a read-only editor loses the focus, so
            // without this test merely tabbing through a line being viewed would run the handler.
            if (!e->isReadOnly())
                forms::runHandler([&] { (this->*h)(); });
        });
}

// The lists have to be open before the loop below copies their entries into the combos and grid
// columns. Those copies do not follow later changes to the queries.
void TfrmVfYhgl::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    {
        ui::BusyCursor busy;
        dmod().OpenBizQuery(QString::fromUtf16(kFactoriesSql), qryFactory, company());
        lib::LoadEmployees(qryEmployee);
        dmod().OpenBizQuery(QString::fromUtf16(kCodeListSql), qryRefueller, codeList(kRefuellers));
        lib::LoadEquipmentClasses(qryEquipmentClass);
        dmod().OpenBizQuery(QString::fromUtf16(kSuppliersSql), qrySupplier, company());
        dmod().OpenBizQuery(QString::fromUtf16(kCodeListSql), qryFuel, codeList(kFuelTypes));
        dmod().OpenBizQuery(QString::fromUtf16(kVehiclesSql), qryVehicle, company());
        // Flag 2 reads the defaults for supplier, fuel and refueller, which btnDetailWidthClick
        // puts into new lines.
        ReadOrWritDefaultParm(2);
    }
    // Each list is paired with the line field that holds its code; the field name leads to both
    // the name combo in the line panel and the lookup column in the grid.
    const std::pair<db::Dataset*, const char*> lookups[] = {{&qryVehicle, "SBBM"},
                                                            {&qrySupplier, "CSBM"},
                                                            {&qryFuel, "YHBM"},
                                                            {&qryRefueller, "GRBM"},
                                                            {&qryEmployee, "KCSJ"}};
    for (const auto& [list, field] : lookups) {
        const QString name = QString::fromLatin1(field);
        if (auto* combo = findChild<ui::DbLookupCombo*>(QStringLiteral("dblcbName") + name))
            combo->setItems(ui::lookupItems(*list));
        // The name column of the field; a code column beside it stays as it is.
        for (int c = 0; c < gdtvDetail->columnCount(); ++c)
            if (gdtvDetail->column(c).fieldName == name &&
                gdtvDetail->column(c).editor == ui::EditorKind::LookupCombo)
                gdtvDetail->column(c).lookupItems = ui::lookupItems(*list);
    }
    gdtvDetail->applyColumns();
    ui::showLookupItems(qryFactory, findChild<ui::DbLookupCombo*>(QStringLiteral("dbedtfactid")), gdtv,
                        QStringLiteral("factid"));
    cbbFactory->clear();
    // The blank first entry stands for no factory filter, and being first it is the one selected
    // when the screen opens.
    cbbFactory->addItem(QString());
    // If the factory list could not be opened, the box holds just the blank entry. Code and name
    // are joined by three spaces, and spdQueryClick splits the code off again, so the two have to
    // agree on this form.
    for (int r = 0; qryFactory.active() && r < qryFactory.recordCount(); ++r)
        cbbFactory->addItem(qryFactory.cell(r, 0).toString().trimmed() + QStringLiteral("   ") +
                            qryFactory.cell(r, 1).toString());
    filter.lastDays(30);
}

// The two dates are whole days, both included.
void TfrmVfYhgl::spdQueryClick() {
    ui::BusyCursor busy;
    // Takes the code part of the entry, so "01   name" gives "01" and the blank entry gives an
    // empty text.
    const QString factory = core::Tdm::SplitCodeName(cbbFactory->currentText(), true).trimmed();
    db::Params p = filter.params();
    // :factid is supplied under the same condition that puts kFactoryFilter into the SQL, so the
    // statement and its parameters match.
    if (!factory.isEmpty())
        p.set(QStringLiteral("factid"), factory);
    dmod().OpenBizQuery(
        QString::fromUtf16(kListSql).arg(factory.isEmpty() ? QString() : QString::fromUtf16(kFactoryFilter)),
        qryMain, p);
    dmod().ReadColWidths(*gdtv, windowTitle());
    // The "Detail" suffix keeps the widths of the line grid apart from those of the sheet grid;
    // spdColWidthClick saves under the same key.
    dmod().ReadColWidths(*gdtvDetail, windowTitle() + QStringLiteral("Detail"));
    if (!qryMain.active())
        return;
    reopenLines();
    SetBrowseButtons();
    dsMain.setAutoEdit(false);
}

void TfrmVfYhgl::spdAddClick() {
    // A sheet needs an open list to be added to, so the first add on a fresh screen runs the query
    // with the current filter.
    if (!qryMain.active())
        spdQueryClick();
    forms::TfrmBaseGrid::spdAddClick();
    // The base handler may leave without starting a new record, and setting the values then would
    // change the sheet that happens to be current.
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    // One reading of the clock serves the sheet date, the bill number and updtime, so they cannot
    // fall on different days around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    // Stored as midnight of the day, so the date filter compares whole days.
    qryMain.setValue(QStringLiteral("JYRQ"), QDateTime(now.date(), QTime(0, 0)));
    qryMain.setValue(QStringLiteral("factid"), dmod().FactID);
    qryMain.setValue(QStringLiteral("JYDH"), dmod().NewBillNo(windowTitle().trimmed(), dmod().FactID, now));
    qryMain.setValue(QStringLiteral("compid"), dmod().CompID);
    qryMain.setValue(QStringLiteral("updid"), dmod().UserID);
    qryMain.setValue(QStringLiteral("updtime"), now);
}

// A sheet with an audited line keeps its date and factory, and stays.
void TfrmVfYhgl::spdEditClick() {
    // Tested before the base handler runs, so a refused sheet never enters edit.
    if (hasSheet() && sheetAudited())
        throw db::RefusedError(QString::fromUtf16(kAudited));
    forms::TfrmBaseGrid::spdEditClick();
}

// A sheet goes with its lines, in one transaction.
void TfrmVfYhgl::spdDeleteClick() {
    if (!hasSheet())
        return;
    if (sheetAudited())
        throw db::RefusedError(QString::fromUtf16(kAudited));
    // The number is taken before the base delete, after which the current row may be another sheet
    // or none.
    const db::Params key{{QStringLiteral("jydh"), text(qryMain, "JYDH")}};
    db::Transaction transaction(dmod().dbcon);
    forms::TfrmBaseGrid::spdDeleteClick();
    // Asks the database whether the sheet is really gone. If it is still stored, the method leaves
    // without a commit and before the lines are touched, so a sheet that stays keeps its lines.
    if (dmod().dbcon.scalar(QString::fromUtf16(kSheetExistsSql), key).toInt() > 0)
        return;
    dmod().dbcon.exec(QString::fromUtf16(kDeleteLinesSql), key);
    transaction.commit();
    // Read after the commit, so the grid shows the lines of whichever sheet is now current.
    reopenLines();
}

// The base check also guards the posts that do not come through 保存 (leaving with "是"), so no
// sheet is stored without its number when the caption has no numbering rule.
void TfrmVfYhgl::qryMainBeforePost() {
    // Throwing here stops the post before the base class does its own work on the record.
    if (const QString refusal = CheckRequired(); !refusal.isEmpty())
        throw db::RefusedError(refusal);
    forms::TfrmBaseGrid::qryMainBeforePost();
}

void TfrmVfYhgl::spdColWidthClick() {
    // The focus decides whose widths are saved: the line grid's if it has it, otherwise the base
    // class handles the click.
    if (gdtvDetail->hasFocus())
        dmod().SaveColWidths(*gdtvDetail, windowTitle() + QStringLiteral("Detail"));
    else
        forms::TfrmBaseGrid::spdColWidthClick();
}

void TfrmVfYhgl::dstDetailBeforePost() {
    // A null itemid also reads as 0, so it gets a number too. A line that already has one keeps
    // it, since deleting and saving defaults address a line by it.
    if (dstDetail.value(QStringLiteral("itemid")).toInt() == 0)
        dstDetail.setValue(QStringLiteral("itemid"), dstDetail.recordCount());
    // Runs for every post, whichever button or move caused it. A refusal throws, so the line is
    // not stored and stays open for correction.
    CheckJiaYouShuJu(true);
}

bool TfrmVfYhgl::hasSheet() {
    // An open list can still have no current row, so recNo is tested too; sheetAudited relies on
    // this before it reads the cell.
    return qryMain.active() && !qryMain.isEmpty() && qryMain.recNo() >= 0;
}

bool TfrmVfYhgl::hasLines() {
    return hasSheet() && dstDetail.active() && !dstDetail.isEmpty();
}

// Read from the stored sheet number, whatever the header's edit buffer holds.
bool TfrmVfYhgl::sheetAudited() {
    const QString jydh =
        qryMain.storedCell(qryMain.recNo(), qryMain.fieldIndex(QStringLiteral("JYDH"))).toString().trimmed();
    return dmod()
               .dbcon.scalar(QString::fromUtf16(kAuditedLinesSql), {{QStringLiteral("jydh"), jydh}})
               .toInt() > 0;
}

void TfrmVfYhgl::reopenLines() {
    if (!qryMain.active())
        return;
    // Closing and reopening reads the lines from the database again and drops the rows held on
    // screen, which are out of date after a direct SQL delete.
    dstDetail.close();
    dstDetail.open();
}

void TfrmVfYhgl::btnDetailWidthClick() {
    if (!hasSheet() || !dstDetail.active())
        return;
    // Comes before a line is posted or added, as the lines are tied to the sheet by its number.
    lib::CheckHeaderSaved(qryMain);
    // A line still being edited is stored first and passes through the line check. If it is
    // refused, the exception leaves here and no new line is started.
    if (dstDetail.editing())
        dstDetail.post();
    dstDetail.append();
    // The append above has already set the sheet number and itemid 0. The defaults are empty when
    // the user has none, and the time can still be changed by hand.
    dstDetail.setValue(QStringLiteral("CSBM"), DefaultSupplier);
    dstDetail.setValue(QStringLiteral("YHBM"), DefaultFuel);
    dstDetail.setValue(QStringLiteral("GRBM"), DefaultRefueller);
    dstDetail.setValue(QStringLiteral("JYSJ"), QDateTime::currentDateTime());
    edtGZSJ->setFocus();
}

// The check runs on the line as stored (it is browsing) and writes nothing; the focused line's own
// number is deleted.
void TfrmVfYhgl::SpeedButton1Click() {
    if (!hasLines())
        return;
    // A line being added is not stored yet, so dropping it is enough; no check and no SQL are
    // needed.
    if (dstDetail.state() == db::Dataset::State::Insert) {
        dstDetail.cancel();
        return;
    }
    // False leaves the computed figures alone. A refusal throws, so an audited line gets no
    // further than this.
    CheckJiaYouShuJu(false);
    // Open changes are dropped before itemid is read, and no half-edited line is left to be posted
    // when the lines are reopened.
    if (dstDetail.editing())
        dstDetail.cancel();
    lib::DeleteDetailLine(QStringLiteral("Vf_YhglMx"), QStringLiteral("JYDH"), text(qryMain, "JYDH"),
                          dstDetail.value(QStringLiteral("itemid")).toInt());
    reopenLines();
}

void TfrmVfYhgl::SpeedButton3Click() {
    // Flag 1 names a line by sheet and itemid, so the server takes the values from its stored
    // copy, not from what is being typed.
    if (hasLines())
        ReadOrWritDefaultParm(1, text(qryMain, "JYDH"), dstDetail.value(QStringLiteral("itemid")).toInt());
}

void TfrmVfYhgl::BitBtnSaveClick() {
    if (!dstDetail.editing())
        return;
    // A refused line throws here, so the success message appears only after the post went through.
    dstDetail.post();
    ui::information(QString::fromUtf16(kSaved));
}

void TfrmVfYhgl::BitBtnCancelClick() {
    if (!dstDetail.active())
        return;
    if (dstDetail.editing())
        dstDetail.cancel();
    // Also runs when nothing was being edited, so the button doubles as a reload of the lines.
    dstDetail.refresh();
}

void TfrmVfYhgl::BitBtnEditClick() {
    if (hasLines())
        dstDetail.edit();
}

void TfrmVfYhgl::CSBMPropertiesButtonClick() {
    // The pick writes into the line, so the button does nothing while the line is only being
    // viewed. The other pick buttons follow the same rule.
    if (dstDetail.editing())
        lib::PickSupplierDS(dstDetail, QStringLiteral("CSBM"));
}

void TfrmVfYhgl::YHBMPropertiesButtonClick() {
    if (dstDetail.editing())
        lib::Pick(kFuelList, dstDetail, QStringLiteral("YHBM"), company());
}

void TfrmVfYhgl::GRBMPropertiesButtonClick() {
    if (dstDetail.editing())
        lib::Pick(kRefuellerList, dstDetail, QStringLiteral("GRBM"), company());
}

// A vehicle picked is entered as if typed: its work is fetched.
void TfrmVfYhgl::SBBMPropertiesButtonClick() {
    if (dstDetail.editing() && lib::Pick(kVehicleList, dstDetail, QStringLiteral("SBBM"), company()))
        SBBMExit();
}

void TfrmVfYhgl::KCSJPropertiesButtonClick() {
    if (dstDetail.editing())
        lib::PickEmployeeDS(dstDetail, QStringLiteral("KCSJ"));
}

void TfrmVfYhgl::SBBMExit() {
    // Codes of one or two characters are ignored: "12" fetches nothing, "123" asks the server.
    // Surrounding blanks do not count.
    if (edtSBBM->text().trimmed().length() > 2)
        CalcSBWorkInfo();
}

void TfrmVfYhgl::BCLCExit() {
    if (dstDetail.editing())
        CheckJiaYouShuJu(true);
}

void TfrmVfYhgl::BCJYExit() {
    // Litres come before the odometer in the panel. Checking with an empty odometer would count it
    // as 0, and with SCLC 12200 the distance of -12200 would be refused before the user could type
    // the reading.
    if (dstDetail.editing() && !edtBCLC->text().trimmed().isEmpty())
        CheckJiaYouShuJu(true);
}

void TfrmVfYhgl::ReadOrWritDefaultParm(int flag, const QString& jydh, int itemId) {
    db::StoredProc proc(dmod().dbcon, QStringLiteral("PVf_SaveYhDefault"));
    proc.addParam(QStringLiteral("@compid"), db::ParamType::Text, 2, db::ParamDir::Input, dmod().CompID);
    proc.addParam(QStringLiteral("@factid"), db::ParamType::Text, 2, db::ParamDir::Input, dmod().FactID);
    proc.addParam(QStringLiteral("@jydh"), db::ParamType::Text, 30, db::ParamDir::Input, jydh);
    proc.addParam(QStringLiteral("@userid"), db::ParamType::Text, 8, db::ParamDir::Input, dmod().UserID);
    proc.addParam(QStringLiteral("@itemid"), db::ParamType::Text, 10, db::ParamDir::Input,
                  QString::number(itemId));
    proc.addParam(QStringLiteral("@flag"), db::ParamType::Integer, 0, db::ParamDir::Input, flag);
    try {
        // Flag 2 returns rows and has to be opened; the other flag only writes, so it is executed
        // and the method ends there.
        if (flag != 2) {
            proc.execute();
            return;
        }
        proc.open();
    } catch (const db::DbError& e) {
        ui::warning(e.message());
        return;
    }
    // A user without stored defaults gets no row, and the three members keep the values they had.
    if (proc.results().empty() || proc.results().front().rows.empty())
        return;
    const db::ResultSet& rs = proc.results().front();
    // A column missing from the result gives an empty text instead of an index outside the row.
    const auto cell = [&](const char* name) {
        const int c = rs.indexOf(QString::fromLatin1(name));
        return c >= 0 ? rs.rows[0][size_t(c)].toString().trimmed() : QString();
    };
    DefaultSupplier = cell("gycs");
    DefaultFuel = cell("ypbm");
    DefaultRefueller = cell("grbm");
}

// A failed fetch is shown and leaves the line as it was, so no stale last odometer is stored
// without a word.
void TfrmVfYhgl::CalcSBWorkInfo() {
    if (!dstDetail.editing())
        return;
    // The server looks up the vehicle as of the time of this line, so SBBM and JYSJ have to be in
    // the line before this runs. Changing the time alone does not fetch again.
    db::StoredProc proc(dmod().dbcon, QStringLiteral("PVf_ReadSbbmData"));
    proc.addParam(QStringLiteral("@sbbm"), db::ParamType::Text, 10, db::ParamDir::Input,
                  text(dstDetail, "SBBM"));
    proc.addParam(QStringLiteral("@jysj"), db::ParamType::Date, 0, db::ParamDir::Input,
                  dstDetail.value(QStringLiteral("JYSJ")).toDateTime());
    try {
        proc.open();
    } catch (const db::DbError& e) {
        ui::warning(QStringLiteral("产生异常:") + e.message());
        return;
    }
    // Without a row for the vehicle the line keeps its values, including those fetched for a
    // vehicle entered before.
    if (proc.results().empty() || proc.results().front().rows.empty())
        return;
    const db::ResultSet& rs = proc.results().front();
    const auto cell = [&](const char* name) {
        const int c = rs.indexOf(QString::fromLatin1(name));
        return c >= 0 ? rs.rows[0][size_t(c)] : QVariant();
    };
    // Line field on the left, result column on the right. A column missing from the result gives a
    // null, which overwrites what the field held.
    const std::pair<const char*, const char*> fields[] = {{"tn", "tn"},     {"FLTJ", "fltj"},
                                                          {"BSFL", "bsfl"}, {"HTLC", "htlc"},
                                                          {"SCLC", "sclc"}, {"SCJYSJ", "scjysj"}};
    for (const auto& [field, column] : fields) dstDetail.setValue(QString::fromLatin1(field), cell(column));
    // Kept for whoever reads the members; CheckJiaYouShuJu reads the limits again before it uses
    // them.
    MaxFuel = cell("zdyl").toDouble();
    MaxDistance = cell("zdlc").toDouble();
}

void TfrmVfYhgl::CheckJiaYouShuJu(bool write) {
    if (!hasLines())
        return;
    // The limits are read for this line's vehicle on each check, because MaxFuel and MaxDistance
    // may still belong to a line visited earlier.
    const db::ResultSet limits = dmod().dbcon.select(QString::fromUtf16(kLimitsSql),
                                                     {{QStringLiteral("carid"), text(dstDetail, "SBBM")}});
    // A code not found in pub_car gives 0 for both limits, so such a line is checked without them.
    MaxFuel = limits.rows.empty() ? 0 : limits.rows[0][0].toDouble();
    MaxDistance = limits.rows.empty() ? 0 : limits.rows[0][1].toDouble();
    FuelLineFigures line;
    line.bcjy = dstDetail.value(QStringLiteral("BCJY")).toDouble();
    line.sclc = dstDetail.value(QStringLiteral("SCLC")).toDouble();
    // Taken from the editor's text, not from the field, so it is the reading as it stands on
    // screen. Text that is no plain number, such as "12,500", converts to 0 and leads to the
    // distance refusal.
    line.odometer = edtBCLC->text().trimmed().toDouble();
    line.audited = !text(dstDetail, "shry").isEmpty();
    line.maxFuel = MaxFuel;
    line.maxDistance = MaxDistance;
    // The fleet:: is needed: inside the class the member of the same name hides the free function.
    const FuelLineCheck got = fleet::CheckJiaYouShuJu(line);
    // Written before the refusal is thrown, so a line over a limit still shows the distance and
    // consumption that broke it. The editing test keeps values out of a line that is only being
    // viewed.
    if (write && got.figured && dstDetail.editing()) {
        dstDetail.setValue(QStringLiteral("SJLC"), got.sjlc);
        dstDetail.setValue(QStringLiteral("MSXC"), got.msxc);
        dstDetail.setValue(QStringLiteral("MKHY"), got.mkhy);
    }
    if (!got.refusal.isEmpty())
        throw db::RefusedError(got.refusal);
}

}  // namespace torva::fleet
