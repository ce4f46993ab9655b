/*
 * Dispatches truck trips: a list of task sheets on the left, the current sheet with its trips and
 * a trip editor on the right, and a second page listing truck states. Scrolling in the sheets
 * reloads the trips, and scrolling in the trips reloads the drivers; both stand still while a trip
 * is being edited. The trip dataset serves as an edit buffer: saving and deleting go through the
 * lib calls, after which the sheets and trips are read again. Each change passes a guard first,
 * and setButtons switches the screen between browsing and editing.
 */
#include "dispatch/UPmShipGoods.h"

#include "dispatch/dispatchpub.h"
#include "framework/core/Udm.h"
#include "framework/core/texts.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/trips.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::dispatch {

namespace {

constexpr char16_t kPlantsSql[] = uR"(select factid || '   ' || factname from pub_factory order by factid)";
// isDone compares the planned with the shipped quantity, taking null as 0. With preQty 120, a
// sumqty of 120 gives '1' and 118.5 gives '0'; a sheet with neither quantity gives 0 <= 0 and so
// counts as done. The left joins keep a sheet in the list even if its plant or employee is not on
// file.
constexpr char16_t kSheetsSql[] =
    uR"(select h.*, case when coalesce(h.preQty, 0) <= coalesce(h.sumqty, 0) then '1' else '0' end as isDone,
  f.factname, e.empname
from pd_shiph h
left join pub_factory f on f.factid = h.factid
left join hr_employee e on e.empid = h.empid
where h.shipdate between :bdate and :edate and h.factid = :factid
order by h.shipid)";
// The highest trip number comes first, so the latest trip is at the top of the grid.
constexpr char16_t kTripsSql[] =
    uR"(select * from pd_shipb
where compid = :compid and factid = :factid and shipid = :shipid
order by bodyno desc)";
constexpr char16_t kStatesSql[] =
    uR"(select * from VPm_CarStates
where shipdate between :bdate and :edate and factid = :factid
order by factid, shipid, bodyno)";
// The column order matters: openDrivers reads the id from cell 0 and the name from cell 1.
constexpr char16_t kEmployeesSql[] = uR"(select empid, empname from Hr_Employee order by empid)";
constexpr char16_t kCarsInSql[] =
    uR"(select carid from pub_car where carlist = '1' and car16 = 'P' order by carid)";
constexpr char16_t kCarDriversSql[] =
    uR"(select empid, empname from VPm_CarDriver where carid = :carid order by empid)";

const char16_t kConfirmed[] = u"该出货单已经进行出货确认，不能再编辑！";
const char16_t kHint[] =
    u"提示：在修改状态下，双击到达时间、离开时间、回厂时间系统将会获取当前时间来填充数据";

}  // namespace

TfrmPmShipGoods::TfrmPmShipGoods(QWidget* parent)
    : forms::TfrmBase(parent),
      qryDetail(this),
      qryState(this),
      qryEmployee(this),
      qryCar(this),
      qryDriver(this),
      dsDetail(&qryDetail, this),
      dsState(&qryState, this) {
    setObjectName(QStringLiteral("frmPmShipGoods"));
    setWindowTitle(QStringLiteral("调度出货作业"));
    // Sheets and truck states are for display here. The sheet's totals change through the server
    // when a trip is saved or deleted, and show up once the list is read again.
    qryMain.setReadOnly(true);
    qryState.setReadOnly(true);
    qryDetail.setConnection(&dm().dbcon);
    // Typing into a trip field must not start an edit by itself. An edit has to begin with the Add
    // or Edit button, where editGuard and lockFrozen run first.
    dsDetail.setAutoEdit(false);
    buildQueryPanel();
    auto* layout = new QVBoxLayout(pnlClient);
    layout->setContentsMargins(0, 0, 0, 0);
    pgcMain = new QTabWidget(pnlClient);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    layout->addWidget(pgcMain);
    buildShipPage();
    buildStatePage();
    spdColWidth->show();
    connect(spdColWidth, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { spdColWidthClick(); }); });
    // The driver box names the current trip's driver among his truck's drivers.
    qryDetail.afterScroll.add([this](db::Dataset&) {
        forms::runHandler([this] {
            // During an edit the driver list follows the truck typed, through edtcaridExit.
            // Reloading it here from the stored row would replace that list.
            if (!qryDetail.editing())
                openDrivers(qryDetail.active() && !qryDetail.isEmpty() ? text(qryDetail, "carid")
                                                                       : QString());
        });
    });
    qryMain.afterScroll.add([this](db::Dataset&) {
        forms::runHandler([this] {
            // Loading another sheet's trips replaces the contents of qryDetail, which would throw
            // away the trip being typed.
            if (!qryDetail.editing())
                loadTrips();
        });
    });
}

void TfrmPmShipGoods::buildQueryPanel() {
    auto* panel = static_cast<QHBoxLayout*>(pnlQry->layout());
    makeShipDates(pnlQry, edtBDate, edtEDate);
    cbbFactID = new QComboBox(pnlQry);
    cbbFactID->setObjectName(QStringLiteral("cbbFactID"));
    // The box can be typed into, so its text need not match a list entry. For that reason factid()
    // works from the text and not from the selected index.
    cbbFactID->setEditable(true);
    cbbFactID->setMinimumWidth(150);
    // The helper returns the next free position in the row, and the plant label and box continue
    // from there.
    int at = insertShipDates(panel, 0, edtBDate, edtEDate);
    panel->insertWidget(at++, new QLabel(QStringLiteral("厂别"), pnlQry));
    panel->insertWidget(at++, cbbFactID);
}

void TfrmPmShipGoods::buildShipPage() {
    using ui::DbEdit;
    tsShip = new QWidget(pgcMain);
    tsShip->setObjectName(QStringLiteral("tsShip"));
    auto* page = new QHBoxLayout(tsShip);
    page->setContentsMargins(2, 2, 2, 2);
    auto* split = new QSplitter(Qt::Horizontal, tsShip);
    page->addWidget(split);

    auto* sheets = new ui::Grid(split);
    gdtvMain = sheets->view();
    gdtvMain->setObjectName(QStringLiteral("gdtvMain"));
    gdtvMain->setDataset(&qryMain);
    gdtvMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const std::tuple<const char16_t*, const char*, int, bool> sheetColumns[] = {
        {u"工程名称", "engname", 140, false}, {u"施工部位", "workpart", 90, false},
        {u"任务单号", "shipid", 100, false},  {u"合同编号", "ordid", 90, false},
        {u"预计量", "preQty", 60, true},      {u"总方量", "sumqty", 60, true},
        {u"总车次", "shipcount", 50, true},   {u"配比代号", "formulaid", 80, false}};
    for (const auto& [caption, field, width, number] : sheetColumns) {
        ui::GridColumn& c = gdtvMain->addColumn(text(caption), QString::fromLatin1(field), width);
        if (number)
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    }

    auto* right = new QWidget(split);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* gbSheet = new QGroupBox(QStringLiteral("出货单"), right);
    auto* sheetGrid = new QGridLayout(gbSheet);
    sheetGrid->setVerticalSpacing(2);
    ui::EditorGrid sheet(sheetGrid, &dsMain, 4, QStringLiteral("edt"));
    sheet.setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblDone = new QLabel(gbSheet);
    lblDone->setObjectName(QStringLiteral("lblDone"));
    lblDone->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    sheet.place(0, 0, QStringLiteral("是否完成"), lblDone);
    // Each entry holds row, column pair, caption, field and the number of column pairs the editor
    // spans. A span of 2 covers the next pair too, so that pair must stay free: the customer name
    // at row 3, pair 2 fills pairs 2 and 3.
    const std::tuple<int, int, const char16_t*, const char*, int> fields[] = {
        {0, 1, u"厂别", "factname", 1},     {0, 2, u"出货日期", "shipdate", 1},
        {0, 3, u"任务单号", "shipid", 1},   {1, 0, u"预计时间", "shiptime", 1},
        {1, 1, u"预计量", "preQty", 1},     {1, 2, u"实际方量", "sumqty", 1},
        {1, 3, u"总车次", "shipcount", 1},  {2, 0, u"骨材", "diameter", 1},
        {2, 1, u"坍度", "slump", 1},        {2, 2, u"配比代号", "formulaid", 1},
        {2, 3, u"商品型号", "stgid", 1},    {3, 0, u"强度", "strength", 1},
        {3, 1, u"客户编号", "custid", 1},   {3, 2, u"客户名称", "custName", 2},
        {4, 0, u"合同编号", "ordid", 1},    {4, 1, u"工程名称", "engname", 2},
        {4, 3, u"区间", "regid", 1},        {5, 0, u"运距", "miles", 1},
        {5, 1, u"送货地址", "sendaddr", 2}, {5, 3, u"施工部位", "workpart", 1},
        {6, 0, u"用泵否", "POND", 1},       {6, 1, u"业务员", "empname", 1},
        {6, 2, u"现场调度", "imempid", 1},  {6, 3, u"当前车次", "shipcount", 1},
        {7, 0, u"砼标号", "CNO", 4}};
    for (const auto& [row, pair, caption, field, pairs] : fields) {
        DbEdit* e = sheet.add<DbEdit>(row, pair, text(caption), QString::fromLatin1(field), false, pairs);
        e->keepReadOnly = true;
        // shipcount stands twice in the table, as the total of trips and as the current trip. The
        // second editor gets an object name of its own so the two can be told apart.
        if (row == 6 && pair == 3)
            e->setObjectName(QStringLiteral("edtCurBodyNo"));
    }
    sheet.stretchEditorColumns();
    rightLayout->addWidget(gbSheet);

    auto* trips = new ui::Grid(right);
    gdtvDetail = trips->view();
    gdtvDetail->setObjectName(QStringLiteral("gdtvDetail"));
    gdtvDetail->setDataset(&qryDetail);
    gdtvDetail->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The last number of an entry is the column kind used by the loop below: 0 plain, 1 a
    // quantity, right-aligned and summed in the footer, 2 a time shown as hours and minutes, 3 a
    // lookup. FormCreate fills the lookup items by column index 2, so the driver has to stay
    // third.
    const std::tuple<const char16_t*, const char*, int, int> tripColumns[] = {
        {u"车次", "bodyno", 40, 0},   {u"车号", "carid", 60, 0},     {u"司机", "empid", 70, 3},
        {u"出厂", "shiptime", 50, 2}, {u"到达", "atime", 50, 2},     {u"离开", "ltime", 50, 2},
        {u"回厂", "backtime", 50, 2}, {u"数量", "shipqty", 55, 1},   {u"拌机", "banji", 40, 0},
        {u"砂浆", "pb22", 50, 1},     {u"损失", "lossqty", 50, 1},   {u"剩转", "leaveout", 50, 1},
        {u"退转", "backout", 50, 1},  {u"调料", "adjustqty", 50, 1}, {u"其他", "pb27", 50, 1},
        {u"拌合", "mixqty", 55, 1}};
    for (const auto& [caption, field, width, kind] : tripColumns) {
        ui::GridColumn& c = gdtvDetail->addColumn(text(caption), QString::fromLatin1(field), width);
        if (kind == 1) {
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
            c.summary = ui::SummaryKind::Sum;
        } else if (kind == 2) {
            c.displayFormat = QStringLiteral("HH:mm");
        } else if (kind == 3) {
            c.editor = ui::EditorKind::LookupCombo;
        }
    }
    gdtvDetail->setFooterVisible(true);
    rightLayout->addWidget(trips, 1);

    auto* gbTrip = new QGroupBox(QStringLiteral("车次"), right);
    auto* tripGrid = new QGridLayout(gbTrip);
    tripGrid->setVerticalSpacing(2);
    ui::EditorGrid trip(tripGrid, &dsDetail, 5, QStringLiteral(""));
    trip.setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const auto named = [](QWidget* w, const char* name) { w->setObjectName(QString::fromLatin1(name)); };
    fshipqty = trip.add<DbEdit>(0, 0, QStringLiteral("数量"), QStringLiteral("shipqty"), true);
    named(fshipqty, "fshipqty");
    edtcarid = trip.add<ui::DbComboBox>(0, 1, QStringLiteral("车号"), QStringLiteral("carid"), true);
    edtcarid->setEditable(true);
    named(edtcarid, "edtcarid");
    cbbempid = trip.add<ui::DbLookupCombo>(0, 2, QStringLiteral("司机"), QStringLiteral("empid"), true);
    named(cbbempid, "cbbempid");
    cbbbanji = trip.add<ui::DbComboBox>(0, 3, QStringLiteral("拌机"), QStringLiteral("banji"), true);
    cbbbanji->setEditable(true);
    cbbbanji->addItems({QStringLiteral("1"), QStringLiteral("2")});
    named(cbbbanji, "cbbbanji");
    // The answer is stored as Y or N. Once a trip is stored with Y, btnDetailEditClick locks this
    // choice, the mixer and the departure time.
    cbbpb31 =
        trip.add<ui::DbLookupCombo>(0, 4, QStringLiteral("是否立即上传至拌机生产"), QStringLiteral("pb31"));
    cbbpb31->setItems(
        {{QStringLiteral("Y"), QStringLiteral("是")}, {QStringLiteral("N"), QStringLiteral("否")}});
    named(cbbpb31, "cbbpb31");
    fpb22 = trip.add<DbEdit>(1, 0, QStringLiteral("砂浆"), QStringLiteral("pb22"));
    named(fpb22, "fpb22");
    fformulaid2 = trip.add<DbEdit>(1, 1, QStringLiteral("砂浆配比"), QStringLiteral("formulaid2"));
    named(fformulaid2, "fformulaid2");
    flossqty = trip.add<DbEdit>(1, 2, QStringLiteral("损失"), QStringLiteral("lossqty"));
    named(flossqty, "flossqty");
    fleaveout = trip.add<DbEdit>(1, 3, QStringLiteral("剩转"), QStringLiteral("leaveout"));
    named(fleaveout, "fleaveout");
    fbackout = trip.add<DbEdit>(1, 4, QStringLiteral("退转"), QStringLiteral("backout"));
    named(fbackout, "fbackout");
    fadjustqty = trip.add<DbEdit>(2, 0, QStringLiteral("调料"), QStringLiteral("adjustqty"));
    named(fadjustqty, "fadjustqty");
    fpb27 = trip.add<DbEdit>(2, 1, QStringLiteral("其他"), QStringLiteral("pb27"));
    named(fpb27, "fpb27");
    fmixqty = trip.add<DbEdit>(2, 2, QStringLiteral("拌合"), QStringLiteral("mixqty"));
    fmixqty->keepReadOnly = true;
    named(fmixqty, "fmixqty");
    fpb26 = trip.add<DbEdit>(2, 3, QStringLiteral("出厂温度"), QStringLiteral("pb26"));
    named(fpb26, "fpb26");
    cxDBDateEdit1 = trip.add<ui::DbDateEdit>(3, 0, QStringLiteral("出厂时间"), QStringLiteral("shiptime"));
    named(cxDBDateEdit1, "cxDBDateEdit1");
    cxDBDateEdit2 = trip.add<ui::DbDateEdit>(3, 1, QStringLiteral("到达时间"), QStringLiteral("atime"));
    named(cxDBDateEdit2, "cxDBDateEdit2");
    cxDBDateEdit3 = trip.add<ui::DbDateEdit>(3, 2, QStringLiteral("离开时间"), QStringLiteral("ltime"));
    named(cxDBDateEdit3, "cxDBDateEdit3");
    cxDBDateEdit4 = trip.add<ui::DbDateEdit>(3, 3, QStringLiteral("回厂时间"), QStringLiteral("backtime"));
    named(cxDBDateEdit4, "cxDBDateEdit4");
    // The filter goes on the date box and also on the line edit inside it, because a double-click
    // on the text is delivered to the inner widget. eventFilter recognises that one by its parent.
    for (ui::DbDateEdit* e : {cxDBDateEdit1, cxDBDateEdit2, cxDBDateEdit3, cxDBDateEdit4}) {
        e->setDisplayFormat(QStringLiteral("yyyy/MM/dd HH:mm"));
        e->installEventFilter(this);
        if (QLineEdit* line = e->findChild<QLineEdit*>())
            line->installEventFilter(this);
    }
    memo = trip.add<DbEdit>(4, 0, QStringLiteral("备注"), QStringLiteral("memo"), false, 5);
    named(memo, "memo");
    trip.stretchEditorColumns();
    rightLayout->addWidget(gbTrip);

    auto* buttons = new QWidget(right);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    // Each entry gives the address of the member to fill, the caption, the object name and the
    // handler, so the loop creates and connects a button in one go.
    const std::tuple<QPushButton**, const char16_t*, const char*, void (TfrmPmShipGoods::*)()> defs[] = {
        {&btnDetailAdd, u"新增(&A)", "btnDetailAdd", &TfrmPmShipGoods::btnDetailAddClick},
        {&btnDetailEdit, u"修改(&E)", "btnDetailEdit", &TfrmPmShipGoods::btnDetailEditClick},
        {&btnDetailDelete, u"删除(&D)", "btnDetailDelete", &TfrmPmShipGoods::btnDetailDeleteClick},
        {&btnDetailCancel, u"取消(&C)", "btnDetailCancel", &TfrmPmShipGoods::btnDetailCancelClick},
        {&btnDetailSave, u"保存(&S)", "btnDetailSave", &TfrmPmShipGoods::btnDetailSaveClick}};
    for (const auto& [button, caption, name, handler] : defs) {
        *button = new QPushButton(text(caption), buttons);
        (*button)->setObjectName(QString::fromLatin1(name));
        row->addWidget(*button);
        // The handler is copied into the lambda as h, since the click comes long after the loop
        // variable is gone.
        connect(*button, &QPushButton::clicked, this,
                [this, h = handler] { forms::runHandler([&] { (this->*h)(); }); });
    }
    auto* hint = new QLabel(text(kHint), buttons);
    hint->setStyleSheet(QStringLiteral("color: blue"));
    row->addSpacing(10);
    row->addWidget(hint);
    row->addStretch();
    rightLayout->addWidget(buttons);
    split->setStretchFactor(1, 1);
    split->setSizes({430, 970});
    pgcMain->addTab(tsShip, QStringLiteral("调度出货"));

    // The filter reports when these three fields lose the focus. Each of them starts a follow-up
    // step: reread the trucks, reread the drivers, or move on to Save.
    for (QWidget* w : std::initializer_list<QWidget*>{fshipqty, edtcarid, memo}) w->installEventFilter(this);
    // Nothing is open yet, so all five buttons start disabled: Add, Edit and Delete for lack of
    // data, Cancel and Save because no edit is running.
    setButtons(true);
}

void TfrmPmShipGoods::buildStatePage() {
    using ui::DbEdit;
    tsCarState = new QWidget(pgcMain);
    tsCarState->setObjectName(QStringLiteral("tsCarState"));
    auto* page = new QVBoxLayout(tsCarState);
    page->setContentsMargins(2, 2, 2, 2);
    auto* states = new ui::Grid(tsCarState);
    gdtvState = states->view();
    gdtvState->setObjectName(QStringLiteral("gdtvState"));
    gdtvState->setDataset(&qryState);
    gdtvState->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The flag at the end marks the four time columns, which show hours and minutes. The full row
    // of the selected truck appears in the read-only panel below the grid.
    const std::tuple<const char16_t*, const char*, int, bool> columns[] = {
        {u"出货日期", "shipdate", 75, false}, {u"车号", "carid", 60, false},
        {u"司机", "empid", 60, false},        {u"状态", "carstates", 70, false},
        {u"出厂", "shiptime", 50, true},      {u"到达", "atime", 50, true},
        {u"离开", "ltime", 50, true},         {u"回厂", "backtime", 50, true},
        {u"数量", "shipqty", 50, false},      {u"车次", "bodyno", 40, false},
        {u"任务单号", "shipid", 100, false},  {u"工程名称", "engname", 140, false},
        {u"施工部位", "workpart", 90, false}, {u"送货地址", "sendaddr", 120, false},
        {u"运距", "miles", 50, false},        {u"客户名称", "custname", 140, false}};
    for (const auto& [caption, field, width, time] : columns) {
        ui::GridColumn& c = gdtvState->addColumn(text(caption), QString::fromLatin1(field), width);
        if (time)
            c.displayFormat = QStringLiteral("HH:mm");
    }
    page->addWidget(states, 1);
    auto* gbState = new QGroupBox(QStringLiteral("车辆状态"), tsCarState);
    auto* grid = new QGridLayout(gbState);
    grid->setVerticalSpacing(2);
    ui::EditorGrid panel(grid, &dsState, 4, QStringLiteral("edtState"));
    panel.setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const std::tuple<int, int, const char16_t*, const char*, int> fields[] = {
        {0, 0, u"车号", "carid", 1},        {0, 1, u"司机", "empid", 1},
        {0, 2, u"状态", "carstates", 1},    {0, 3, u"车次", "bodyno", 1},
        {1, 0, u"任务单号", "shipid", 1},   {1, 1, u"客户编号", "custid", 1},
        {1, 2, u"客户名称", "custname", 2}, {2, 0, u"工程名称", "engname", 2},
        {2, 2, u"施工部位", "workpart", 1}, {2, 3, u"区间", "regid", 1},
        {3, 0, u"送货地址", "sendaddr", 2}, {3, 2, u"运距", "miles", 1},
        {3, 3, u"数量", "shipqty", 1},      {4, 0, u"预计量", "preqty", 1},
        {4, 1, u"已出方量", "tqty", 1},     {4, 2, u"已出车次", "tcnt", 1}};
    for (const auto& [row, pair, caption, field, pairs] : fields)
        panel.add<DbEdit>(row, pair, text(caption), QString::fromLatin1(field), false, pairs)->keepReadOnly =
            true;
    panel.stretchEditorColumns();
    page->addWidget(gbState);
    pgcMain->addTab(tsCarState, QStringLiteral("车辆状态查询"));
}

void TfrmPmShipGoods::FormCreate() {
    forms::TfrmBase::FormCreate();
    // The caption is more than a title: it is the key under which the column widths are kept and
    // the name passed to CheckFactProp. It must be set before readLayouts runs.
    setWindowTitle(QStringLiteral("调度出货作业"));
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    edtBDate->setValue(today);
    edtEDate->setValue(today);
    dm().FillComboItems(text(kPlantsSql), cbbFactID);
    // Start with no selection, then pick the entry whose code equals the user's plant. If none
    // matches, the box stays unselected and spdQueryClick fills in the code.
    cbbFactID->setCurrentIndex(-1);
    for (int i = 0; i < cbbFactID->count(); ++i)
        if (dm().SplitCodeName(cbbFactID->itemText(i), true) == dm().FactID)
            cbbFactID->setCurrentIndex(i);
    // The employees have to be open before the next line turns them into the driver column's
    // items. openDrivers also searches them later for a name.
    dm().OpenBizQuery(text(kEmployeesSql), qryEmployee);
    gdtvDetail->column(2).lookupItems = ui::lookupItems(qryEmployee);
    openCars();
    openDrivers({});
    readLayouts();
}

void TfrmPmShipGoods::FormShow() {
    forms::TfrmBase::FormShow();
    setWindowTitle(QStringLiteral("调度出货作业"));
    lblTitle->setText(windowTitle());
}

void TfrmPmShipGoods::FormClose() {
    // An unsaved trip is dropped without a question. This happens before the base class closes the
    // screen, so the dataset is no longer in edit by then.
    if (qryDetail.editing())
        qryDetail.cancel();
    forms::TfrmBase::FormClose();
}

// The widths saved under the caption + "State", "Main" and "Detail" are taken again at opening.
void TfrmPmShipGoods::readLayouts() {
    const QString caption = windowTitle();
    dm().ReadColWidths(*gdtvState, caption + QStringLiteral("State"));
    dm().ReadColWidths(*gdtvMain, caption + QStringLiteral("Main"));
    dm().ReadColWidths(*gdtvDetail, caption + QStringLiteral("Detail"));
}

// Saves the widths of the grid that holds the focus, under the same keys readLayouts uses. This
// depends on the click leaving the focus in the grid; with the focus elsewhere nothing is saved.
void TfrmPmShipGoods::spdColWidthClick() {
    const QString caption = windowTitle();
    QWidget* focus = QApplication::focusWidget();
    const auto within = [focus](QWidget* w) { return focus && (focus == w || w->isAncestorOf(focus)); };
    if (within(gdtvState))
        dm().SaveColWidths(*gdtvState, caption + QStringLiteral("State"));
    else if (within(gdtvMain))
        dm().SaveColWidths(*gdtvMain, caption + QStringLiteral("Main"));
    else if (within(gdtvDetail))
        dm().SaveColWidths(*gdtvDetail, caption + QStringLiteral("Detail"));
}

QString TfrmPmShipGoods::factid() const {
    return core::Tdm::SplitCodeName(cbbFactID->currentText(), true).trimmed();
}

bool TfrmPmShipGoods::browsing() const {
    return !qryDetail.editing();
}

void TfrmPmShipGoods::spdQueryClick() {
    // Moves the focus off the end date, so that a date still being typed is taken over before its
    // value is read below.
    if (edtEDate->hasFocus() || edtEDate->isAncestorOf(QApplication::focusWidget()))
        cbbFactID->setFocus();
    if (cbbFactID->currentText().trimmed().isEmpty()) {
        // An empty plant box means the user's own plant. If no entry carries that code, the bare
        // code is put in as text, so that the query does not run with an empty plant.
        for (int i = 0; i < cbbFactID->count(); ++i)
            if (dm().SplitCodeName(cbbFactID->itemText(i), true) == dm().FactID)
                cbbFactID->setCurrentIndex(i);
        if (cbbFactID->currentText().trimmed().isEmpty())
            cbbFactID->setEditText(dm().FactID);
    }
    // The typed trip is given up before the lists are reopened. While an edit is running, the
    // scroll handlers would not load anything.
    if (qryDetail.editing())
        qryDetail.cancel();
    const QString day = QStringLiteral("yyyyMMdd");
    // Both days go in as YYYYMMDD text and both are included. The parameters are kept as a member
    // because saving and deleting reopen the sheet list with them.
    listParams_ = {{QStringLiteral("bdate"), edtBDate->value().date().toString(day)},
                   {QStringLiteral("edate"), edtEDate->value().date().toString(day)},
                   {QStringLiteral("factid"), factid()}};
    // On the truck state page just that list is read; the sheets and trips stay as they are.
    if (pgcMain->currentWidget() == tsCarState) {
        dm().OpenBizQuery(text(kStatesSql), qryState, listParams_);
        return;
    }
    listSql_ = text(kSheetsSql);
    dm().OpenBizQuery(listSql_, qryMain, listParams_);
    // Called directly and not left to the scroll handler, so that the trips, the done label and
    // the buttons also fit an empty or failed sheet query.
    loadTrips();
}

void TfrmPmShipGoods::loadTrips() {
    // Without a current sheet the three keys are empty texts. The select still runs, so qryDetail
    // ends up open with its columns and not closed.
    const bool has = qryMain.active() && !qryMain.isEmpty();
    const db::Params key{{QStringLiteral("compid"), has ? text(qryMain, "compid") : QString()},
                         {QStringLiteral("factid"), has ? text(qryMain, "factid") : QString()},
                         {QStringLiteral("shipid"), has ? text(qryMain, "shipid") : QString()}};
    qryDetail.openResult(dm().dbcon.select(text(kTripsSql), key));
    // Three cases: no text without a sheet, otherwise done or not done, following isDone as the
    // list query worked it out. The label changes after a save because the list is read again
    // first.
    lblDone->setText(!has                                            ? QString()
                     : text(qryMain, "isDone") == QLatin1String("1") ? QStringLiteral("已完成")
                                                                     : QStringLiteral("未完成"));
    setButtons(true);
}

// Refills the truck box from the database. It runs after each completed save or delete and on
// leaving the quantity field, since the trucks matching the query can change in the meantime.
void TfrmPmShipGoods::openCars() {
    dm().OpenBizQuery(text(kCarsInSql), qryCar);
    const QString typed = edtcarid->currentText();
    // The signals are held back while the list is emptied and refilled, so the passing texts do
    // not reach anything connected to the box.
    edtcarid->blockSignals(true);
    edtcarid->clear();
    // If the query failed, the loop does not run and the box is left without entries; a truck
    // number can still be typed.
    for (int r = 0; qryCar.active() && r < qryCar.recordCount(); ++r)
        edtcarid->addItem(qryCar.cell(r, 0).toString().trimmed());
    edtcarid->blockSignals(false);
    edtcarid->refresh();
    // While browsing, the text shown before the refill is put back. During an edit the box keeps
    // what refresh() shows.
    if (!qryDetail.editing())
        edtcarid->setEditText(typed);
}

void TfrmPmShipGoods::openDrivers(const QString& carid) {
    // Without a truck the list is emptied locally, with no trip to the database.
    if (carid.isEmpty())
        qryDriver.openResult(db::ResultSet{});
    else
        dm().OpenBizQuery(text(kCarDriversSql), qryDriver, {{QStringLiteral("carid"), carid}});
    std::vector<std::pair<QVariant, QString>> items = ui::lookupItems(qryDriver);
    // A trip's stored driver keeps showing his name whatever the truck's drivers are now.
    const QString current = qryDetail.active() && !qryDetail.isEmpty() ? text(qryDetail, "empid") : QString();
    // An empty driver counts as listed, as there is nothing to add. Otherwise the ids are compared
    // as trimmed text. If the truck now has E01 and E03 but the trip stores E07, E07 is looked up
    // among the employees and appended; an id unknown there too adds nothing.
    bool listed = current.isEmpty();
    for (const auto& item : items) listed = listed || item.first.toString().trimmed() == current;
    if (!listed)
        for (int r = 0; r < qryEmployee.recordCount(); ++r)
            if (qryEmployee.cell(r, 0).toString().trimmed() == current)
                items.emplace_back(qryEmployee.cell(r, 0), qryEmployee.cell(r, 1).toString());
    cbbempid->setItems(items);
    cbbempid->refresh();
}

// The caller states the mode, and in browsing the data decides the rest. A sheet without trips
// allows Add alone; a sheet with trips allows Add, Edit and Delete. During an edit just Cancel and
// Save are open, which prevents a second edit from starting on top.
void TfrmPmShipGoods::setButtons(bool browse) {
    const bool sheets = qryMain.active() && !qryMain.isEmpty();
    const bool trips = qryDetail.active() && !qryDetail.isEmpty();
    btnDetailAdd->setEnabled(browse && sheets);
    btnDetailEdit->setEnabled(browse && trips);
    btnDetailDelete->setEnabled(browse && trips);
    btnDetailCancel->setEnabled(!browse);
    btnDetailSave->setEnabled(!browse);
}

// The upload choice, the mixer and the departure time of a trip marked for immediate upload.
void TfrmPmShipGoods::lockFrozen(bool locked) {
    // The flags are set first and the three editors refreshed afterwards, so that they take on the
    // new state at once.
    cbbpb31->keepReadOnly = locked;
    cbbbanji->keepReadOnly = locked;
    cxDBDateEdit1->keepReadOnly = locked;
    cbbpb31->refresh();
    cbbbanji->refresh();
    cxDBDateEdit1->refresh();
}

// Shared gate of Add, Edit and Delete. It answers false without a message of its own when the
// plant check fails or no sheet is current, but throws for a confirmed sheet. The exception leaves
// the click handler, so nothing after the guard runs.
bool TfrmPmShipGoods::editGuard() {
    if (!dm().CheckFactProp(windowTitle()))
        return false;
    if (!qryMain.active() || qryMain.isEmpty())
        return false;
    // chk1 is the value read with the list and may have changed since. The same message therefore
    // also goes to SaveTrip and DeleteTrip.
    if (text(qryMain, "chk1") == QLatin1String("Y"))
        throw db::RefusedError(text(kConfirmed));
    return true;
}

void TfrmPmShipGoods::btnDetailAddClick() {
    if (!editGuard())
        return;
    // The library call starts the new trip from the current sheet, which is why the guard must
    // have confirmed that there is one.
    lib::PmShipGoodsAddTrip(qryMain, qryDetail);
    // Releases the three fields in case an earlier edit left them locked; a new trip has not been
    // uploaded yet.
    lockFrozen(false);
    setButtons(false);
    fshipqty->setFocus();
}

void TfrmPmShipGoods::btnDetailEditClick() {
    // The guard comes first, so a confirmed sheet gives its message even when it has no trips.
    if (!editGuard() || !qryDetail.active() || qryDetail.isEmpty())
        return;
    // Reads pb31 before the edit starts, so the lock goes by the stored value. Changing N to Y
    // during this edit locks nothing yet; the next edit of the saved trip will.
    lockFrozen(text(qryDetail, "pb31") == QLatin1String("Y"));
    qryDetail.edit();
    setButtons(false);
    fshipqty->setFocus();
}

void TfrmPmShipGoods::btnDetailDeleteClick() {
    if (!editGuard() || !qryDetail.active() || qryDetail.isEmpty())
        return;
    if (ui::question(QStringLiteral("确定要删除当前记录吗？"), ui::mbYes | ui::mbNo) != ui::mbYes)
        return;
    // When the deletion does not go through, the lists stay as they are and nothing is read again.
    if (!lib::DeleteTrip(qryMain, qryDetail.value(QStringLiteral("bodyno")).toLongLong(), text(kConfirmed)))
        return;
    // Reopening the list loses the current row, so the sheet number is remembered and searched for
    // afterwards. The whole list is reread, and not the trips alone, because sumqty, shipcount and
    // isDone belong to the sheet.
    const QString shipid = text(qryMain, "shipid");
    dm().OpenBizQuery(listSql_, qryMain, listParams_);
    if (qryMain.active())
        qryMain.locate({QStringLiteral("shipid")}, {shipid});
    loadTrips();
    openCars();
}

void TfrmPmShipGoods::btnDetailCancelClick() {
    if (!dm().CheckFactProp(windowTitle()))
        return;
    // The cancel comes before setButtons, which looks at whether any trip is left. After
    // cancelling the first trip of a sheet, Edit and Delete must stay disabled.
    if (qryDetail.editing())
        qryDetail.cancel();
    setButtons(true);
    lockFrozen(false);
}

void TfrmPmShipGoods::btnDetailSaveClick() {
    if (!dm().CheckFactProp(windowTitle()) || !qryDetail.editing())
        return;
    // The trip goes through the server; a refusal or an error keeps it in edit as typed. The
    // dispatch screen sends a truck only while it stands in the plant.
    lib::PmShipGoodsPrepareTrip(qryDetail, text(qryMain, "factid"));
    // SaveTrip reports here the number the trip was stored under. It is used below to find the
    // trip again.
    qlonglong bodyno = 0;
    if (!lib::SaveTrip(qryMain, qryDetail, 0, text(kConfirmed), QStringLiteral("Y"), bodyno))
        return;
    // The server has already written the trip, so the local edit is discarded and not posted. It
    // must end before the list is reopened, because the scroll handler skips its work during an
    // edit.
    qryDetail.cancel();
    setButtons(true);
    lockFrozen(false);
    // The focus goes to Add so that the next trip can follow straight away. setButtons(true) has
    // to come first, since a disabled button does not take the focus.
    btnDetailAdd->setFocus();
    const QString shipid = text(qryMain, "shipid");
    dm().OpenBizQuery(listSql_, qryMain, listParams_);
    if (qryMain.active())
        qryMain.locate({QStringLiteral("shipid")}, {shipid});
    loadTrips();
    // Selects the trip just saved, whether it was new or changed. loadTrips must have run before,
    // as it replaces the rows searched here.
    qryDetail.locate({QStringLiteral("bodyno")}, {bodyno});
    openCars();
}

void TfrmPmShipGoods::stampNow(ui::DbDateEdit* edit) {
    // Only a stored trip being edited takes the times the truck reports.
    if (qryDetail.state() != db::Dataset::State::Edit)
        return;
    // Writes through the field name of the box that was double-clicked, so one method serves
    // arrival, departure from the site and return. The time is stored with the trip once Save is
    // pressed.
    qryDetail.setValue(edit->fieldName(), QDateTime::currentDateTime());
    edit->refresh();
}

void TfrmPmShipGoods::cxDBDateEdit2DblClick() {
    stampNow(cxDBDateEdit2);
}

void TfrmPmShipGoods::cxDBDateEdit3DblClick() {
    stampNow(cxDBDateEdit3);
}

void TfrmPmShipGoods::cxDBDateEdit4DblClick() {
    stampNow(cxDBDateEdit4);
}

// The truck box comes next after the quantity, so the list is brought up to date just before it is
// needed.
void TfrmPmShipGoods::fshipqtyExit() {
    if (qryDetail.editing())
        openCars();
}

// Offers the drivers of the truck typed in this edit, which may differ from the one stored with
// the trip.
void TfrmPmShipGoods::edtcaridExit() {
    if (qryDetail.editing())
        openDrivers(edtcarid->currentText().trimmed());
}

// The memo is the last field of a trip, so leaving it leads on to Save and a trip can be entered
// by keyboard alone.
void TfrmPmShipGoods::memoExit() {
    if (qryDetail.editing())
        btnDetailSave->setFocus();
}

bool TfrmPmShipGoods::eventFilter(QObject* watched, QEvent* event) {
    // Focus changes are just observed: the event still goes on to the base class at the end, so
    // the fields finish their own handling. The memo step is skipped if the focus is already on
    // Save.
    if (event->type() == QEvent::FocusOut) {
        if (watched == fshipqty)
            forms::runHandler([this] { fshipqtyExit(); });
        else if (watched == edtcarid)
            forms::runHandler([this] { edtcaridExit(); });
        else if (watched == memo && QApplication::focusWidget() != btnDetailSave)
            forms::runHandler([this] { memoExit(); });
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        const std::pair<ui::DbDateEdit*, void (TfrmPmShipGoods::*)()> times[] = {
            {cxDBDateEdit2, &TfrmPmShipGoods::cxDBDateEdit2DblClick},
            {cxDBDateEdit3, &TfrmPmShipGoods::cxDBDateEdit3DblClick},
            {cxDBDateEdit4, &TfrmPmShipGoods::cxDBDateEdit4DblClick}};
        // A match is either the date box or its inner line edit, whose parent is the box. The
        // departure time cxDBDateEdit1 also has the filter but is not in this table, so a
        // double-click there keeps its normal effect.
        for (const auto& [edit, handler] : times)
            if (watched == edit || watched->parent() == edit) {
                forms::runHandler([&] { (this->*handler)(); });
                // The double-click is used up here even when stampNow changes nothing, so the line
                // edit does not also select text.
                return true;
            }
    }
    return forms::TfrmBase::eventFilter(watched, event);
}

}  // namespace torva::dispatch
