/*
 * Lets the user look through past repair orders without changing them: a list by request date, the
 * labour and material lines of the selected order, and a page of its single fields. The
 * constructor builds the grids and ties both line datasets to the list through the order number
 * wxdh. The first show sets the date filter and loads the lookup lists, but no order is read until
 * btnOKClick composes the statement and opens it. From then on the line grids and the detail page
 * follow the current row of qryMain.
 */
#include "fleet/UVfSheBeiWeiXiuJiLu.h"

#include "framework/core/Udm.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/busycursor.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbedits.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace torva::fleet {

namespace {

// The case adds the column djlxmc with the name of the order kind; any djlx other than '1', null
// included, falls to the else. The date range is half open: an order at exactly :bdate is listed,
// one at exactly :edate is not. %1 stands before the order by so that a further condition can be
// put in there.
constexpr char16_t kListSql[] =
    uR"(select case djlx when '1' then '厂务维修' else '工务维修' end djlxmc, * from Vf_SbwxZd
where bxrq >= :bdate and bxrq < :edate%1 order by wxdh)";
// The leading space is needed because %1 follows :edate directly; without it the parameter name
// would run into the "and".
constexpr char16_t kEquipmentFilter[] = u" and sbbm = :sbbm";
constexpr char16_t kLabourSql[] = uR"(select * from Vf_SbwxGsMx where wxdh = :wxdh order by itemid)";
constexpr char16_t kMaterialSql[] = uR"(select * from Vf_SbwxYlMx where wxdh = :wxdh order by itemid)";

// The list has a width key of its own, while the two line keys bear the name of the repair order
// screen; this class reads those two and does not write them.
const QString kListKey = QStringLiteral("frmVfSheBeiWeiXiuJiLu");
const QString kLabourKey = QStringLiteral("TfrmVfSheBeiWeiXiuDanWxDetail");
const QString kMaterialKey = QStringLiteral("TfrmVfSheBeiWeiXiuDanYlDetail");

using Column = std::tuple<const char16_t*, const char16_t*, int>;

// Caption, field and width, in display order. djlxmc is no table column but the alias in kListSql,
// so the two must be changed together.
constexpr Column kListColumns[] = {
    {u"维修类型", u"djlxmc", 70},      {u"维修单号", u"wxdh", 110},  {u"设备编码", u"sbbm", 80},
    {u"报修单号", u"bxdh", 110},       {u"报修日期", u"bxrq", 90},   {u"报修厂别", u"factid", 60},
    {u"维修主管", u"cwwxzg", 70},      {u"维修进度", u"cwwxjd", 70}, {u"维修转单类型", u"cwzdlx", 80},
    {u"维修转单编号", u"cwzdbh", 110}, {u"是否结案", u"jaf", 60},    {u"维修说明", u"cwwxsm", 150},
    {u"转单时间", u"zdsj", 120},       {u"设备类别", u"sblx", 70},   {u"司机工号", u"sjgh", 70},
    {u"行驶里程", u"xslc", 70},        {u"输送方量", u"ssfl", 70},   {u"工作时数", u"gzss", 70},
    {u"请修说明", u"qxsm", 150},       {u"维修大类", u"wxdl", 70},   {u"维修中类", u"wxzl", 70},
    {u"维修细类", u"wxxl", 70},        {u"紧急程度", u"jjcd", 70},   {u"检修说明", u"jxsm", 150}};
constexpr Column kLabourColumns[] = {{u"维修人员", u"wxry", 70},  {u"维修项目", u"wxxm", 80},
                                     {u"标准工时", u"bzgs", 70},  {u"实际工时", u"sjgs", 70},
                                     {u"维修内容", u"wxnr", 180}, {u"工时卡编号", u"gskbh", 110},
                                     {u"验收人员", u"ysry", 70}};
constexpr Column kMaterialColumns[] = {{u"物料编码", u"matid", 90}, {u"维修项目", u"wxxm", 80},
                                       {u"使用数量", u"qty", 70},   {u"计量单位", u"unitid", 60},
                                       {u"领料单号", u"lldh", 110}, {u"领料人员", u"llry", 70}};
// The order's fields on 详细资料.
constexpr std::pair<const char16_t*, const char16_t*> kDetailFields[] = {
    {u"维修单号", u"wxdh"},         {u"报修单号", u"bxdh"},       {u"报修日期", u"bxrq"},
    {u"报修厂别", u"factid"},       {u"所属厂别", u"sscb"},       {u"设备编码", u"sbbm"},
    {u"设备类型", u"sblx"},         {u"司机工号", u"sjgh"},       {u"行驶里程(公里)", u"xslc"},
    {u"输送方量(方)", u"ssfl"},     {u"工作时数(小时)", u"gzss"}, {u"预估进厂时间", u"jcrq"},
    {u"预计完成时间", u"wcrq"},     {u"预估天数(日)", u"ygts"},   {u"预估时数(小时)", u"ygss"},
    {u"维修大类", u"wxdl"},         {u"维修中类", u"wxzl"},       {u"维修细类", u"wxxl"},
    {u"检修主管", u"wxzg"},         {u"当前状态", u"dqzt"},       {u"紧急程度", u"jjcd"},
    {u"维修开始时间", u"wxkssj"},   {u"维修结束时间", u"wxjssj"}, {u"维修天数", u"cwwxts"},
    {u"维修时数(小时)", u"cwwxss"}, {u"待料起始时间", u"dlkssj"}, {u"待料结束时间", u"dljssj"},
    {u"待料天数(日)", u"dlts"},     {u"待料时数(小时)", u"dlss"}, {u"维修主管", u"cwwxzg"},
    {u"维修进度", u"cwwxjd"},       {u"转单类型", u"cwzdlx"},     {u"单据编号", u"cwzdbh"},
    {u"转单时间", u"zdsj"},         {u"结案否", u"jaf"},          {u"报修说明", u"qxsm"},
    {u"检查结果", u"jxsm"},         {u"维修说明", u"cwwxsm"},     {u"更新人员", u"updid"},
    {u"更新时间", u"updtime"}};

// Builds a grid over the dataset, puts it in the layout and returns its view. Every column is made
// read-only as it is added, which is what keeps all three grids of this window from being edited.
// The name becomes the view's object name.
ui::GridTableView* addGrid(QWidget* parent, QLayout* layout, db::Dataset* dataset, const QString& name,
                           const Column* columns, size_t count) {
    auto* grid = new ui::Grid(parent);
    ui::GridTableView* view = grid->view();
    view->setObjectName(name);
    view->setDataset(dataset);
    for (size_t i = 0; i < count; ++i) {
        const auto& [caption, field, width] = columns[i];
        view->addColumn(QString::fromUtf16(caption), QString::fromUtf16(field), width).readOnly = true;
    }
    view->applyColumns();
    layout->addWidget(grid);
    return view;
}

}  // namespace

TfrmVfSheBeiWeiXiuJiLu::TfrmVfSheBeiWeiXiuJiLu(QWidget* parent)
    : forms::TfrmBaseSDI(parent),
      qryMain(this),
      qryLabour(this),
      qryMaterial(this),
      qryFactory(this),
      qryEmployee(this),
      qryState(this),
      qryUrgency(this),
      qryProgress(this),
      qryEquipmentClass(this),
      qryCategory(this),
      qryVehicle(this),
      qryTransferType(this),
      qryRepairItem(this),
      qryMaterials(this),
      qryUnit(this) {
    setObjectName(QStringLiteral("frmVfSheBeiWeiXiuJiLu"));
    setWindowTitle(QStringLiteral("历史维修记录"));
    setModal(false);
    resize(1000, 640);
    // The base dialog's OK button serves as the query button. btnOKClick does not call the base
    // handler, so the window stays open for the next query.
    btnOK->setText(QStringLiteral("查询(&Q)"));
    btnCancel->setText(QStringLiteral("退出(&E)"));
    btnOK->setDefault(false);
    BitBtn1 = new QPushButton(QStringLiteral("列宽(&U)"), pnlBottom);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Inserting at the index of btnCancel pushes that button one place on, so the width button
    // comes just before it.
    if (auto* buttons = qobject_cast<QBoxLayout*>(pnlBottom->layout()))
        buttons->insertWidget(buttons->indexOf(btnCancel), BitBtn1);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { forms::runHandler([this] { BitBtn1Click(); }); });

    // Each dataset needs its connection before it is opened; the lookup lists are opened in
    // FormShow, the orders and their lines in btnOKClick.
    for (db::Dataset* d : {&qryMain, &qryLabour, &qryMaterial, &qryFactory, &qryEmployee, &qryState,
                           &qryUrgency, &qryProgress, &qryEquipmentClass, &qryCategory, &qryVehicle,
                           &qryTransferType, &qryRepairItem, &qryMaterials, &qryUnit})
        d->setConnection(&dmod().dbcon);
    qryLabour.setSQL(QString::fromUtf16(kLabourSql));
    // Links the lines to the list: the wxdh of the current order supplies :wxdh in kLabourSql, and
    // the material lines below work the same way.
    qryLabour.setMaster(&qryMain, {{QStringLiteral("wxdh"), QStringLiteral("wxdh")}});
    qryMaterial.setSQL(QString::fromUtf16(kMaterialSql));
    qryMaterial.setMaster(&qryMain, {{QStringLiteral("wxdh"), QStringLiteral("wxdh")}});
    dsMain = new ui::DataSource(&qryMain, this);
    // Together with keepReadOnly on the editors, this keeps the detail page a pure display of the
    // current order.
    dsMain->setAutoEdit(false);

    auto* layout = new QVBoxLayout(pnlClient);
    auto* filterRow = new QHBoxLayout();
    filter = forms::addDateRange(filterRow, pnlClient, QStringLiteral("报修日期"), QStringLiteral("设备编码"),
                                 QStringLiteral("edtEquipment"));
    filterRow->addStretch();
    layout->addLayout(filterRow);

    auto* pages = new QTabWidget(pnlClient);
    auto* listPage = new QWidget(pages);
    auto* listLayout = new QVBoxLayout(listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    gdtv = addGrid(listPage, listLayout, &qryMain, QStringLiteral("gdtv"), kListColumns,
                   std::size(kListColumns));
    auto* lines = new QTabWidget(listPage);
    // Makes one tab for each line dataset; the last tuple element is the address of the member
    // that receives the view. Tuple deduction turns the column arrays into pointers, so both
    // tuples have one type although the tables hold 7 and 6 columns, and the count has to travel
    // alongside.
    for (const auto& [dataset, name, caption, columns, count, view] :
         {std::tuple{&qryLabour, u"gdtvLabour", u"维修工时明细", kLabourColumns, std::size(kLabourColumns),
                     &gdtvLabour},
          std::tuple{&qryMaterial, u"gdtvMaterial", u"维修用料明细", kMaterialColumns,
                     std::size(kMaterialColumns), &gdtvMaterial}}) {
        auto* page = new QWidget(lines);
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        *view = addGrid(page, pageLayout, dataset, QString::fromUtf16(name), columns, count);
        lines->addTab(page, QString::fromUtf16(caption));
    }
    listLayout->addWidget(lines);
    pages->addTab(listPage, QStringLiteral("维修记录"));

    auto* detail = new QWidget(pages);
    auto* grid = new QGridLayout(detail);
    ui::EditorGrid block(grid, dsMain, 3, QStringLiteral("dbedt"));
    for (const auto& [label, field] : kDetailFields)
        block.add<ui::DbEdit>(QString::fromUtf16(label), QString::fromUtf16(field))->keepReadOnly = true;
    block.stretchEditorColumns();
    pages->addTab(detail, QStringLiteral("详细资料"));
    layout->addWidget(pages, 1);
}

// Qt sends a show event each time the window appears again, not just the first time. The flag
// keeps a later one from resetting the dates the user chose and reading all the lists again.
void TfrmVfSheBeiWeiXiuJiLu::showEvent(QShowEvent* event) {
    forms::TfrmBaseSDI::showEvent(event);
    if (shown_)
        return;
    // Set before FormShow runs, so a failed load is not repeated at the next show.
    shown_ = true;
    forms::runHandler([this] { FormShow(); });
}

// Sets the filter to its default range and loads the lists under a busy cursor that lasts to the
// end of the method. The orders themselves are not queried here; the user starts that with the
// query button.
void TfrmVfSheBeiWeiXiuJiLu::FormShow() {
    filter.lastDays(7);
    ui::BusyCursor busy;
    lib::LoadFactories(qryFactory);
    lib::LoadEmployees(qryEmployee);
    lib::LoadRepairStates(qryState);
    lib::LoadRepairUrgencies(qryUrgency);
    lib::LoadRepairProgress(qryProgress);
    lib::LoadEquipmentClasses(qryEquipmentClass);
    lib::LoadRepairCategories(qryCategory);
    lib::LoadVehicles(qryVehicle);
    lib::LoadTransferTypes(qryTransferType);
    lib::LoadRepairItems(qryRepairItem);
    lib::LoadMaterials(qryMaterials);
    lib::LoadUnits(qryUnit);
    // Each call gives one grid column the items of a list, matched by field name. The lists must
    // be loaded by then, and one list can serve several columns: qryEmployee feeds cwwxzg in the
    // list and wxry in the labour lines.
    ui::showLookupItems(qryFactory, nullptr, gdtv, QStringLiteral("factid"));
    ui::showLookupItems(qryEmployee, nullptr, gdtv, QStringLiteral("cwwxzg"));
    ui::showLookupItems(qryProgress, nullptr, gdtv, QStringLiteral("cwwxjd"));
    ui::showLookupItems(qryTransferType, nullptr, gdtv, QStringLiteral("cwzdlx"));
    ui::showLookupItems(qryEquipmentClass, nullptr, gdtv, QStringLiteral("sblx"));
    ui::showLookupItems(qryUrgency, nullptr, gdtv, QStringLiteral("jjcd"));
    ui::showLookupItems(qryEmployee, nullptr, gdtvLabour, QStringLiteral("wxry"));
    ui::showLookupItems(qryRepairItem, nullptr, gdtvLabour, QStringLiteral("wxxm"));
    ui::showLookupItems(qryUnit, nullptr, gdtvMaterial, QStringLiteral("unitid"));
    // addGrid applied the columns before they had lookup items, so they are applied once more now
    // that the items are attached.
    for (ui::GridTableView* view : {gdtv, gdtvLabour, gdtvMaterial}) view->applyColumns();
}

// Runs the list for the date range and, if one is entered, for a single equipment code. The
// condition and its parameter depend on the same test and must stay paired: for " A01 " the text
// is trimmed to "A01", sbbm is bound to it and the where clause gains "and sbbm = :sbbm"; for
// blanks, neither is added.
void TfrmVfSheBeiWeiXiuJiLu::btnOKClick() {
    const QString equipment = filter.text->text().trimmed();
    db::Params p = filter.params();
    if (!equipment.isEmpty())
        p.set(QStringLiteral("sbbm"), equipment);
    dmod().OpenBizQuery(QString::fromUtf16(kListSql).arg(
                            equipment.isEmpty() ? QString() : QString::fromUtf16(kEquipmentFilter)),
                        qryMain, p);
    dmod().ReadColWidths(*gdtv, kListKey);
    // Without an open list there is no current order to supply :wxdh, so the lines are left alone.
    if (!qryMain.active())
        return;
    // The lines are opened after the first successful list query; later queries find them active
    // and leave it to the master link to follow the new list.
    for (db::Dataset* lines : {&qryLabour, &qryMaterial})
        if (!lines->active())
            lines->open();
    dmod().ReadColWidths(*gdtvLabour, kLabourKey);
    dmod().ReadColWidths(*gdtvMaterial, kMaterialKey);
}

// Stores the widths of the order list only, under the key btnOKClick reads them from; changed
// widths of the line grids are not kept.
void TfrmVfSheBeiWeiXiuJiLu::BitBtn1Click() {
    dmod().SaveColWidths(*gdtv, kListKey);
}

}  // namespace torva::fleet
