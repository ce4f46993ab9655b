/*
 * Implements the outside repair order form on top of TfrmVfRepairOrderBase, which is driven by
 * kSpec: the statements, tables, captions and columns for the order list and its labour and parts
 * lines. The constructor adds the list columns and two header pages, one for the order and one for
 * the request data copied into it. FormShow runs the base first and then attaches the lookup lists
 * to combos and grids. Buttons inside the line grids arrive at lineButton, which sends them to a
 * pick that writes into dstRgMx or dstYlMx while that dataset is being edited.
 */
#include "fleet/UVfSheBeiWaiXiuDan.h"

#include "fleet/UVfSheBeiWeiXiuJiLu.h"
#include "framework/core/Udm.h"
#include "framework/forms/linespage.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/busycursor.h"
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
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::fleet {

namespace {

// The date range applies to bxrq, the request date, and not to the order's own wxrq. The %1 slot
// stands directly after :edate, so a condition put there has to begin with a space.
constexpr char16_t kListSql[] =
    uR"(select * from Vf_SbwwZd where bxrq >= :bdate and bxrq < :edate%1 order by wxdh)";
constexpr char16_t kLabourSql[] = uR"(select * from Vf_SbwwGsMx where wxdh = :wxdh order by itemid)";
constexpr char16_t kPartsSql[] = uR"(select * from Vf_SbwwYlMx where wxdh = :wxdh order by itemid)";
// The aliases are the column names of the result, so code that reads this list has to use 代码 and
// 描述.
constexpr char16_t kOutsideTypesSql[] =
    uR"(select code 代码, codename 描述 from pub_BaseData where ctype = '外修类型设置')";
// The repair items of this outside order's labour-cost lines.
constexpr lib::PickList kOutsideOrderItemList{
    uR"(select wxxm as 维修项目, xmmc as 项目描述, bzgs as 标准工时
from (select u.wxxm, x.xmmc, x.bzgs
      from (select distinct wxxm from Vf_SbwwGsMx where wxdh = :wxdh and coalesce(wxxm, '') <> '') u
      left join vf_wxxm x on x.wxxm = u.wxxm and x.compid = :compid) t
where 1 = 1
order by wxxm)",
    u"维修项目",
    u"项目描述",
    u"wxxm",
    u"维修项目",
    u"xmmc",
    u"项目描述"};

const char16_t kNoPart[] = u"请先输入物料！";

// FormShow addresses the name columns by position counted from 0: 2 for the repair item and 8 for
// the accepting employee. Adding or moving a column before them means changing those numbers.
constexpr forms::LineColumn kLabourColumns[] = {
    {u"项次", u"itemid", 40, ui::EditorKind::Text, true},
    {u"维修项目", u"wxxm", 80, ui::EditorKind::ButtonEdit, false},
    {u"项目内容", u"wxxm", 140, ui::EditorKind::LookupCombo, true},
    {u"标准工时", u"bzgs", 70, ui::EditorKind::Text, true},
    {u"外修工时", u"wxgs", 70, ui::EditorKind::Text, false},
    {u"外修人数", u"wxrs", 70, ui::EditorKind::Text, false},
    {u"外修费用", u"wxfy", 80, ui::EditorKind::Text, false},
    {u"验收人员", u"ysry", 70, ui::EditorKind::ButtonEdit, false},
    {u"人员名称", u"ysry", 80, ui::EditorKind::LookupCombo, true},
    {u"备注信息", u"bzxx", 160, ui::EditorKind::Text, false}};
// The lookup columns sit at 7 for the unit and 11 for the accepting employee, and FormShow uses
// these positions. Unlike the labour lines, material code, name and specification are separate
// fields of the line and not lookups on one code.
constexpr forms::LineColumn kPartsColumns[] = {
    {u"项次", u"itemid", 40, ui::EditorKind::Text, true},
    {u"物料编码", u"matid", 90, ui::EditorKind::Text, false},
    {u"物料名称", u"matname", 120, ui::EditorKind::Text, false},
    {u"物料规格", u"matspc", 90, ui::EditorKind::Text, false},
    {u"维修项目", u"wxxm", 80, ui::EditorKind::ButtonEdit, false},
    {u"使用数量", u"sysl", 70, ui::EditorKind::Text, false},
    {u"计量单位", u"unitid", 70, ui::EditorKind::ButtonEdit, false},
    {u"单位名称", u"unitid", 70, ui::EditorKind::LookupCombo, true},
    {u"零件费用", u"matfy", 80, ui::EditorKind::Text, false},
    {u"保修日期", u"bxrq", 90, ui::EditorKind::Date, false},
    {u"验收人员", u"ysry", 70, ui::EditorKind::ButtonEdit, false},
    {u"人员名称", u"ysry", 80, ui::EditorKind::LookupCombo, true},
    {u"备注信息", u"bzxx", 160, ui::EditorKind::Text, false}};

// The values are matched by position, so their order must follow the declaration of
// RepairOrderSpec. The labour and the parts lines each take six in the same sequence: statement,
// table, short name, caption, grid name and columns.
constexpr RepairOrderSpec kSpec{
    kListSql,       u"设备外修", u"PVf_WaiXiuDanShanChu", u"2",        u"4",           kLabourSql,
    u"Vf_SbwwGsMx", u"RgMx",     u"外修人工费用明细",     u"gdtvRgMx", kLabourColumns, kPartsSql,
    u"Vf_SbwwYlMx", u"YlMx",     u"外修零件费用明细",     u"gdtvYlMx", kPartsColumns,  {6, 1, 3, 4, 5}};

}  // namespace

// The base is constructed with kSpec before this body runs, so the list grid and the header tabs
// used below already exist.
TfrmVfSheBeiWaiXiuDan::TfrmVfSheBeiWaiXiuDan(QWidget* parent)
    : TfrmVfRepairOrderBase(parent, kSpec), qrySupplier(this), qryOutsideType(this) {
    setObjectName(QStringLiteral("frmVfSheBeiWaiXiuDan"));
    setWindowTitle(QStringLiteral("设备外修"));

    gdtv->addColumns({{u"外修单号", u"wxdh", 110},
                      {u"外修日期", u"wxrq", 90},
                      {u"报修单号", u"bxdh", 110},
                      {u"报修日期", u"bxrq", 90},
                      {u"设备编码", u"sbbm", 80},
                      {u"承修厂商", u"cxcs", 90},
                      {u"外修类型", u"wxlx", 80},
                      {u"实际金额", u"sjje", 80},
                      {u"结案否", u"jaf", 50},
                      {u"外修说明", u"wxsm", 160}});

    auto* outside = new QWidget(pgcHeader);
    auto* outsideGrid = new QGridLayout(outside);
    outsideGrid->setContentsMargins(6, 6, 6, 6);
    // Both header pages use the prefix dbedt for their object names. That works because no field
    // is on both pages; a field added to the second one would give two editors the same name, and
    // a search by name could find the wrong one.
    ui::EditorGrid order(outsideGrid, &dsMain, 3, QStringLiteral("dbedt"));
    shown(order.add<ui::DbEdit>(0, 0, QStringLiteral("外修单号"), QStringLiteral("wxdh")));
    order.add<ui::DbDateEdit>(0, 1, QStringLiteral("外修日期"), QStringLiteral("wxrq"));
    order.add<ui::DbDateEdit>(0, 2, QStringLiteral("完成日期"), QStringLiteral("wcrq"));
    order.addWithButton<ui::DbEdit>(1, 0, QStringLiteral("承修厂商"), QStringLiteral("cxcs"), false, btnCxcs,
                                    QStringLiteral("btnCxcs"));
    // This combo is bound to cxcs like the code editor beside it and shows the name for that code.
    // Its own prefix keeps it apart from dbedtcxcs.
    order.place(1, 1, QStringLiteral("厂商名称"),
                shown(ui::boundEditor<ui::DbLookupCombo>(outside, &dsMain, QStringLiteral("cxcs"),
                                                         QStringLiteral("dblcbNamecxcs"))));
    order.add<ui::DbDateEdit>(1, 2, QStringLiteral("保修截止日期"), QStringLiteral("bxjzrq"));
    order.addWithButton<ui::DbEdit>(2, 0, QStringLiteral("保险公司"), QStringLiteral("bxgs"), false, btnBxgs,
                                    QStringLiteral("btnBxgs"));
    order.place(2, 1, QStringLiteral("公司名称"),
                shown(ui::boundEditor<ui::DbLookupCombo>(outside, &dsMain, QStringLiteral("bxgs"),
                                                         QStringLiteral("dblcbNamebxgs"))));
    order.add<ui::DbLookupCombo>(2, 2, QStringLiteral("外修类型"), QStringLiteral("wxlx"));
    order.add<ui::DbEdit>(3, 0, QStringLiteral("预估金额"), QStringLiteral("ygje"));
    order.add<ui::DbEdit>(3, 1, QStringLiteral("实际金额"), QStringLiteral("sjje"));
    order.add<ui::DbEdit>(3, 2, QStringLiteral("定准金额"), QStringLiteral("dzje"));
    order.add<ui::DbEdit>(4, 0, QStringLiteral("外修说明"), QStringLiteral("wxsm"), false, 3);
    chkJaf = shown(order.addCheck(5, 0, QStringLiteral("结案否"), QStringLiteral("jaf")));
    shown(order.add<ui::DbEdit>(5, 1, QStringLiteral("更新人员"), QStringLiteral("updid")));
    shown(order.add<ui::DbDateEdit>(5, 2, QStringLiteral("更新时间"), QStringLiteral("updtime")))
        ->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    order.stretchEditorColumns();
    // The editors take rows 0 to 5; the empty row 6 takes up the spare height, so they stay
    // together at the top.
    outsideGrid->setRowStretch(6, 1);
    pgcHeader->addTab(outside, QStringLiteral("设备外修信息"));

    // The request's fields as the transfer copied them.
    auto* request = new QWidget(pgcHeader);
    auto* requestGrid = new QGridLayout(request);
    requestGrid->setContentsMargins(6, 6, 6, 6);
    ui::EditorGrid copied(requestGrid, &dsMain, 3, QStringLiteral("dbedt"));
    // An entry gives row, column pair, caption, field and whether the field holds a code to be
    // shown by name. With sblx the flag is true, so it becomes a lookup combo named dbedtsblx,
    // which FormShow then supplies with the equipment classes.
    const std::tuple<int, int, const char16_t*, const char16_t*, bool> requestFields[] = {
        {0, 0, u"报修单号", u"bxdh", false},       {0, 1, u"报修日期", u"bxrq", false},
        {0, 2, u"报修厂别", u"factid", true},      {1, 0, u"设备编码", u"sbbm", false},
        {1, 1, u"设备类型", u"sblx", true},        {1, 2, u"司机工号", u"sjgh", true},
        {2, 0, u"行驶里程(公里)", u"xslc", false}, {2, 1, u"输送方量(方)", u"ssfl", false},
        {2, 2, u"工作时数(小时)", u"gzss", false}, {3, 0, u"检修主管", u"wxzg", true},
        {3, 1, u"紧急程度", u"jjcd", true},        {3, 2, u"当前状态", u"dqzt", true}};
    for (const auto& [row, pair, label, field, lookup] : requestFields) {
        const QString name = QString::fromUtf16(field);
        // The combo is created by hand, so its name is put together here in the pattern the grid's
        // prefix gives. Of the remaining fields bxrq gets a date editor and the others a plain
        // one.
        if (lookup)
            copied.place(row, pair, QString::fromUtf16(label),
                         shown(ui::boundEditor<ui::DbLookupCombo>(request, &dsMain, name,
                                                                  QStringLiteral("dbedt") + name)));
        else if (name == QLatin1String("bxrq"))
            shown(copied.add<ui::DbDateEdit>(row, pair, QString::fromUtf16(label), name));
        else
            shown(copied.add<ui::DbEdit>(row, pair, QString::fromUtf16(label), name));
    }
    shown(copied.add<ui::DbEdit>(4, 0, QStringLiteral("报修说明"), QStringLiteral("qxsm"), false, 3));
    shown(copied.add<ui::DbEdit>(5, 0, QStringLiteral("检查结果"), QStringLiteral("jxsm"), false, 3));
    copied.stretchEditorColumns();
    requestGrid->setRowStretch(6, 1);
    pgcHeader->addTab(request, QStringLiteral("设备报修信息"));

    addActions({{&BitBtn4, u"BitBtn4", u"维修结案(&E)", [this] { BitBtn4Click(); }},
                {&BitBtn5, u"BitBtn5", u"维修记录(&F)", [this] { BitBtn5Click(); }}});
    // btnCxcs and btnBxgs were set by the addWithButton calls above, so these connections have to
    // come after them.
    connect(btnCxcs, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { cxcsPropertiesButtonClick(); }); });
    connect(btnBxgs, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { bxgsPropertiesButtonClick(); }); });

    for (db::Dataset* d : {&qrySupplier, &qryOutsideType}) d->setConnection(&dmod().dbcon);
    // stateChanged reports changes made by the program as well as by the user, so moving to an
    // order with a different closed flag can also lead to jafPropertiesChange.
    connect(chkJaf, &QCheckBox::stateChanged, this, [this] { jafPropertiesChange(); });
}

// Loads the two lists that this form adds to those of the base. FormShow attaches both, so they
// have to be filled by then.
void TfrmVfSheBeiWaiXiuDan::loadLists() {
    lib::LoadSuppliers(qrySupplier);
    dmod().OpenBizQuery(QString::fromUtf16(kOutsideTypesSql), qryOutsideType);
}

void TfrmVfSheBeiWaiXiuDan::FormShow() {
    // The base goes first, because the lookups below use its lists, such as qryFactory and
    // qryEmployee, and its two line grids.
    TfrmVfRepairOrderBase::FormShow();
    const auto lookup = [this](db::Dataset& list, const QString& name, const QString& field) {
        showComboItems(list, name, field);
    };
    lookup(qrySupplier, QStringLiteral("dblcbNamecxcs"), QStringLiteral("cxcs"));
    // Insurers are kept among the suppliers, so one list gives the names for both cxcs and bxgs.
    lookup(qrySupplier, QStringLiteral("dblcbNamebxgs"), QStringLiteral("bxgs"));
    lookup(qryOutsideType, QStringLiteral("dbedtwxlx"), QStringLiteral("wxlx"));
    lookup(qryFactory, QStringLiteral("dbedtfactid"), QStringLiteral("factid"));
    lookup(qryEquipmentClass, QStringLiteral("dbedtsblx"), QStringLiteral("sblx"));
    lookup(qryEmployee, QStringLiteral("dbedtsjgh"), QStringLiteral("sjgh"));
    lookup(qryEmployee, QStringLiteral("dbedtwxzg"), QStringLiteral("wxzg"));
    lookup(qryUrgency, QStringLiteral("dbedtjjcd"), QStringLiteral("jjcd"));
    lookup(qryState, QStringLiteral("dbedtdqzt"), QStringLiteral("dqzt"));
    // These calls pass no combo and name the grid column by its field; the line grids below need
    // positions, because there a code and its name share one field.
    ui::showLookupItems(qrySupplier, nullptr, gdtv, QStringLiteral("cxcs"));
    ui::showLookupItems(qryOutsideType, nullptr, gdtv, QStringLiteral("wxlx"));
    // Position 2 is the item name and 8 the employee name in kLabourColumns.
    ui::showLookupItems(qryRepairItem, gdtvRgMx, 2);
    ui::showLookupItems(qryEmployee, gdtvRgMx, 8);
    gdtvRgMx->applyColumns();
    // Position 7 is the unit name and 11 the employee name in kPartsColumns.
    ui::showLookupItems(qryUnit, gdtvYlMx, 7);
    ui::showLookupItems(qryEmployee, gdtvYlMx, 11);
    gdtvYlMx->applyColumns();
}

// The request date is today too, and the order is given out today.
void TfrmVfSheBeiWaiXiuDan::newDefaults() {
    const QDateTime now = QDateTime::currentDateTime();
    // The order date is stored as a day, with the time cut to 00:00.
    qryMain.setValue(QStringLiteral("wxrq"), QDateTime(now.date(), QTime(0, 0)));
}

void TfrmVfSheBeiWaiXiuDan::cxcsPropertiesButtonClick() {
    // Without an edit in progress the button does nothing, so browsing an order cannot change its
    // contractor.
    if (qryMain.editing())
        lib::PickSupplier(qryMain, QStringLiteral("cxcs"));
}

void TfrmVfSheBeiWaiXiuDan::bxgsPropertiesButtonClick() {
    if (qryMain.editing())
        lib::PickSupplier(qryMain, QStringLiteral("bxgs"));
}

// Both line grids report here. The grid has to be checked before the field, because wxxm and ysry
// occur in both and lead to different picks.
void TfrmVfSheBeiWaiXiuDan::lineButton(ui::GridTableView* view, int column) {
    const QString field = view->column(column).fieldName;
    if (view == gdtvRgMx) {
        if (field == QLatin1String("wxxm"))
            cxGridDBBandedColumn4PropertiesButtonClick();
        else if (field == QLatin1String("ysry"))
            btvDetailColumn1PropertiesButtonClick();
        // Keeps a labour column from going on to the parts checks, where wxxm and ysry would match
        // again.
        return;
    }
    if (field == QLatin1String("wxxm"))
        cxGridDBBandedColumn13PropertiesButtonClick();
    else if (field == QLatin1String("unitid"))
        cxGridDBBandedColumn17PropertiesButtonClick();
    else if (field == QLatin1String("ysry"))
        btvMatDetailColumn1PropertiesButtonClick();
}

// Offers the repair items and copies the standard hours of the chosen one into the line. The
// condition stops at its first false part, so no dialog opens outside an edit and a cancelled pick
// leaves the hours unchanged.
void TfrmVfSheBeiWaiXiuDan::cxGridDBBandedColumn4PropertiesButtonClick() {
    if (dstRgMx.editing() && lib::PickRepairItemDS(dstRgMx, QStringLiteral("wxxm")))
        dstRgMx.setValue(QStringLiteral("bzgs"), lib::RepairItemHours(text(dstRgMx, "wxxm")));
}

void TfrmVfSheBeiWaiXiuDan::btvDetailColumn1PropertiesButtonClick() {
    if (dstRgMx.editing())
        lib::PickEmployeeDS(dstRgMx, QStringLiteral("ysry"));
}

// Offers the distinct repair items on this order's labour lines and not the whole item list, so a
// part is assigned to work the order contains. The list is read from the labour table, so a labour
// line that has not been posted does not appear. An item without a master record is still offered,
// with an empty description, because of the left join.
void TfrmVfSheBeiWaiXiuDan::cxGridDBBandedColumn13PropertiesButtonClick() {
    // hasOrder is asked first because the list is selected by the number of the current order.
    if (dstYlMx.editing() && hasOrder())
        lib::Pick(
            kOutsideOrderItemList, dstYlMx, QStringLiteral("wxxm"),
            {{QStringLiteral("wxdh"), text(qryMain, "wxdh")}, {QStringLiteral("compid"), dmod().CompID}});
}

void TfrmVfSheBeiWaiXiuDan::cxGridDBBandedColumn17PropertiesButtonClick() {
    if (!dstYlMx.editing())
        return;
    // The unit is picked for a material, so a line without a material code gets the warning and no
    // dialog.
    if (text(dstYlMx, "matid").isEmpty()) {
        ui::warning(QString::fromUtf16(kNoPart));
        return;
    }
    lib::PickUnitDS(dstYlMx, QStringLiteral("unitid"));
}

void TfrmVfSheBeiWaiXiuDan::btvMatDetailColumn1PropertiesButtonClick() {
    // Writes to the parts line; the labour lines have their own handler for the same field name.
    if (dstYlMx.editing())
        lib::PickEmployeeDS(dstYlMx, QStringLiteral("ysry"));
}

}  // namespace torva::fleet
