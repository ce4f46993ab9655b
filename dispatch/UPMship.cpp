#include "dispatch/UPMship.h"

#include "dispatch/dispatchpub.h"
#include "framework/core/Udm.h"
#include "framework/core/texts.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/trips.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>

namespace torva::dispatch {

namespace {

constexpr char16_t kSheetsSql[] = uR"(select * from pd_shiph where substr(shipid, 1, 2) = 'PH')";
constexpr char16_t kContractCondition[] = uR"( and ordid = :ordid)";
constexpr char16_t kDatesCondition[] = uR"( and shipdate between :bdate and :edate)";
constexpr char16_t kSheetOrder[] = uR"( order by shipid)";
constexpr char16_t kChargesSql[] = uR"(select addid, addname from PD_ShipA where shipid = :shipid)";
constexpr char16_t kTripsSql[] =
    uR"(select * from pd_shipb where factid = :factid and shipid = :shipid order by bodyno)";
constexpr char16_t kEmployeeNameSql[] =
    uR"(select empname from HR_Employee where empid = :empid and enddate is null)";
constexpr char16_t kDriversSql[] =
    uR"(select empid, empname from HR_employee where onoff = '1' and driver = '1' order by empid)";
constexpr char16_t kCarDriversSql[] =
    uR"(select empid, empname from VPm_CarDriver where carid = :carid order by empid)";
const char16_t kSupplementCaption[] = u"出货补单作业";
const char16_t kConfirmedNoChange[] = u"此出货单已发货确认，不能修改资料！";
const char16_t kConfirmedNoPrint[] = u"此出货单已发货确认，不能打印资料！";
const char16_t kNoMix[] = u"此排货单没有配比资料，请联系试验室！";
const char16_t kKeyInputs[] = u"【关键输入项】不能为空！";
const char16_t kMortarMix[] = u"【砂浆配比】不能为空！";
const char16_t kUnbalanced[] = u"未保存成功，由于数量与拌合、砂浆、剩转料等之和不相等！";
const char16_t kBadMixer[] = u"请输入正确的拌机号(1、2、3)!";

// A typed decimal as an integer count of 10^-kScale; false for anything that is not a plain
// decimal number (sign, digits, one point) or has more decimals than kScale.
constexpr int kScale = 8;
bool decimalUnits(const QString& typed, qint64& units) {
    static const QRegularExpression number(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    const QString s = typed.trimmed();
    if (s.isEmpty()) {
        units = 0;
        return true;
    }
    const QRegularExpressionMatch m = number.match(s);
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()) ||
        m.captured(3).size() > kScale || m.captured(2).size() > 10)
        return false;
    const QString digits = m.captured(2) + m.captured(3).leftJustified(kScale, QLatin1Char('0'));
    units = digits.toLongLong();
    if (m.captured(1) == QLatin1String("-"))
        units = -units;
    return true;
}

QString numberText(double value) {
    return QString::number(value, 'g', 15);
}

}  // namespace

bool PMshipBalances(const TripQuantities& q) {
    qint64 qty = 0, part = 0, sum = 0;
    if (!decimalUnits(q.shipqty, qty))
        return false;
    for (const QString* added : {&q.mixqty, &q.pb27, &q.adjustqty, &q.backout, &q.leaveout, &q.pb22}) {
        if (!decimalUnits(*added, part))
            return false;
        sum += part;
    }
    for (const QString* taken : {&q.backqty, &q.lossqty}) {
        if (!decimalUnits(*taken, part))
            return false;
        sum -= part;
    }
    return qty == sum;
}

TfrmPMship::TfrmPMship(QWidget* parent)
    : forms::TfrmBaseGrid(parent),
      qryShipA(this),
      qryShipb(this),
      qryDriver(this),
      qryHead(this),
      dsShipb(&qryShipb, this) {
    setObjectName(QStringLiteral("frmPMship"));
    setWindowTitle(QStringLiteral("调度出货作业"));
    qryMain.setReadOnly(true);
    qryShipA.setReadOnly(true);
    qryDriver.setReadOnly(true);
    qryShipb.setConnection(&dm().dbcon);
    const std::tuple<const char16_t*, const char*, int, bool> columns[] = {
        {u"工程名称", "engname", 150, false}, {u"施工部位", "workpart", 100, false},
        {u"合同编号", "ordid", 100, false},   {u"任务单号", "shipid", 110, false},
        {u"预计量", "preQty", 70, true},      {u"总方量", "sumqty", 70, true},
        {u"总车次", "shipcount", 60, true},   {u"配比代号", "formulaid", 90, false}};
    for (const auto& [caption, field, width, number] : columns) {
        ui::GridColumn& c = gdtv->addColumn(QString::fromUtf16(caption), QString::fromLatin1(field), width);
        if (number)
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    buildQueryPanel();
    auto* layout = new QVBoxLayout(pnlMain);
    layout->setContentsMargins(4, 4, 4, 4);
    buildSheetPanel();
    buildTrips();

    qryShipA.setConnection(&dm().dbcon);
    qryShipA.setSQL(text(kChargesSql));
    qryShipA.setMaster(&qryMain, {{QStringLiteral("shipid"), QStringLiteral("shipid")}});
    qryMain.afterScroll.add(
        [this](db::Dataset&) { forms::runHandler([this] { gdtvFocusedRecordChanged(); }); });
    connect(&dsMain, &ui::DataSource::changed, this, [this] {
        const bool has = qryMain.active() && !qryMain.isEmpty();
        lblEmpName->setVisible(has);
        lblImEmpName->setVisible(has);
    });
    connect(gdtv, &ui::GridTableView::keyPressed, this, [this](QKeyEvent* event) {
        bool taken = false;
        forms::runHandler([&] { taken = gdtvKeyPress(event); });
        if (taken)
            event->accept();
    });
    // The toolbar's add, edit and delete are the trip buttons' here; its print is the ticket's.
    for (QToolButton* b : {spdAdd, spdEdit, spdDelete}) b->hide();
    disconnect(spdPrint, &QToolButton::clicked, nullptr, nullptr);
    connect(spdPrint, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { btnprintClick(); }); });
}

void TfrmPMship::buildQueryPanel() {
    auto* panel = static_cast<QHBoxLayout*>(pnlQry->layout());
    edtOrdid = new QLineEdit(pnlQry);
    edtOrdid->setObjectName(QStringLiteral("edtOrdid"));
    edtOrdid->setMaximumWidth(130);
    makeShipDates(pnlQry, edtBDate, edtEDate);
    int at = 0;
    panel->insertWidget(at++, new QLabel(QStringLiteral("合同编号"), pnlQry));
    panel->insertWidget(at++, edtOrdid);
    insertShipDates(panel, at, edtBDate, edtEDate);
}

void TfrmPMship::buildSheetPanel() {
    using ui::DbEdit;
    pnlSheet = new QWidget(pnlMain);
    pnlSheet->setObjectName(QStringLiteral("pnlSheet"));
    auto* grid = new QGridLayout(pnlSheet);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    ui::EditorGrid sheet(grid, &dsMain, 4, QStringLiteral("edt"));
    sheet.setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const std::tuple<int, int, const char16_t*, const char*, int> fields[] = {
        {0, 0, u"合同编号", "ordid", 1},     {0, 1, u"任务单号", "shipid", 1},
        {0, 2, u"出货日期", "shipdate", 1},  {0, 3, u"出货厂别", "factid", 1},
        {1, 0, u"客户", "custName", 2},      {1, 2, u"工程名称", "engname", 2},
        {2, 0, u"施工部位", "workpart", 1},  {2, 1, u"送货地址", "sendaddr", 2},
        {2, 3, u"预计时间", "shiptime", 1},  {3, 0, u"砼标号", "CNO", 1},
        {3, 1, u"强度", "strength", 1},      {3, 2, u"商品型号", "stgid", 1},
        {3, 3, u"配比代号", "formulaid", 1}, {4, 0, u"坍度", "slump", 1},
        {4, 1, u"骨材", "diameter", 1},      {4, 2, u"区间", "regid", 1},
        {4, 3, u"运距", "miles", 1},         {5, 0, u"预计量", "preQty", 1},
        {5, 1, u"总方量", "sumqty", 1},      {5, 2, u"总车次", "shipcount", 1},
        {5, 3, u"用泵否", "POND", 1},        {6, 0, u"备注", "memo", 2}};
    for (const auto& [row, pair, caption, field, pairs] : fields) {
        DbEdit* e = sheet.add<DbEdit>(row, pair, QString::fromUtf16(caption), QString::fromLatin1(field),
                                      false, pairs);
        e->keepReadOnly = true;
        if (QLatin1String(field) == QLatin1String("CNO"))
            edtCNO = e;
        else if (QLatin1String(field) == QLatin1String("custName"))
            edtcustName = e;
    }
    lblEmpName = new QLabel(pnlSheet);
    lblEmpName->setObjectName(QStringLiteral("lblEmpName"));
    sheet.place(6, 2, QStringLiteral("业务员"), lblEmpName);
    lblImEmpName = new QLabel(pnlSheet);
    lblImEmpName->setObjectName(QStringLiteral("lblImEmpName"));
    sheet.place(6, 3, QStringLiteral("现场调度"), lblImEmpName);
    auto* states = new QWidget(pnlSheet);
    QHBoxLayout* stateRow = addSheetStateRow(states, lblStatus, lblClosed);
    lblCurBodyNo = new QLabel(states);
    lblCurBodyNo->setObjectName(QStringLiteral("lblCurBodyNo"));
    lblCurQty = new QLabel(states);
    lblCurQty->setObjectName(QStringLiteral("lblCurQty"));
    stateRow->addSpacing(20);
    stateRow->addWidget(new QLabel(QStringLiteral("当前车次"), states));
    stateRow->addWidget(lblCurBodyNo);
    stateRow->addSpacing(10);
    stateRow->addWidget(new QLabel(QStringLiteral("当前方量累计"), states));
    stateRow->addWidget(lblCurQty);
    stateRow->addStretch();
    sheet.place(7, 0, {}, states, 4);
    sheet.stretchEditorColumns();
    pnlMain->layout()->addWidget(pnlSheet);

    auto* charges = new ui::Grid(pnlMain);
    tvShipA = charges->view();
    tvShipA->setObjectName(QStringLiteral("tvShipA"));
    tvShipA->setDataset(&qryShipA);
    tvShipA->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvShipA->addColumn(QStringLiteral("加价编号"), QStringLiteral("addid"), 90);
    tvShipA->addColumn(QStringLiteral("加价名称"), QStringLiteral("addname"), 160);
    charges->setMaximumHeight(90);
    pnlMain->layout()->addWidget(charges);
}

void TfrmPMship::buildTrips() {
    using ui::DbEdit;
    auto* buttons = new QWidget(pnlMain);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    const std::pair<QPushButton**, const char16_t*> defs[] = {{&btnadd, u"新增"},    {&btnedit, u"修改"},
                                                              {&btndelete, u"删除"}, {&btnsave, u"保存"},
                                                              {&btncancel, u"撤销"}, {&btnprint, u"打印"}};
    const char* names[] = {"btnadd", "btnedit", "btndelete", "btnsave", "btncancel", "btnprint"};
    int k = 0;
    for (const auto& [button, caption] : defs) {
        *button = new QPushButton(QString::fromUtf16(caption), buttons);
        (*button)->setObjectName(QString::fromLatin1(names[k++]));
        row->addWidget(*button);
    }
    chkDriverByCar = new QCheckBox(QStringLiteral("司机根据车辆过滤产生"), buttons);
    chkDriverByCar->setObjectName(QStringLiteral("chkDriverByCar"));
    chkDriverByCar->setChecked(true);
    row->addSpacing(12);
    row->addWidget(chkDriverByCar);
    row->addStretch();
    pnlMain->layout()->addWidget(buttons);

    pgcTrips = new QTabWidget(pnlMain);
    pgcTrips->setObjectName(QStringLiteral("pgcTrips"));
    tsTripList = new QWidget(pgcTrips);
    tsTripList->setObjectName(QStringLiteral("tsTripList"));
    auto* listLayout = new QVBoxLayout(tsTripList);
    listLayout->setContentsMargins(2, 2, 2, 2);
    auto* trips = new ui::Grid(tsTripList);
    gdtvb1 = trips->view();
    gdtvb1->setObjectName(QStringLiteral("gdtvb1"));
    gdtvb1->setDataset(&qryShipb);
    gdtvb1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const std::tuple<const char16_t*, const char*, int, bool> columns[] = {
        {u"车次", "bodyno", 50, false},        {u"车号", "carid", 70, false},  {u"司机", "empid", 70, false},
        {u"数量", "shipqty", 70, true},        {u"拌合", "mixqty", 70, true},  {u"砂浆", "pb22", 70, true},
        {u"剩转", "leaveout", 70, true},       {u"退转", "backout", 70, true}, {u"拌机", "banji", 50, false},
        {u"出厂时间", "shiptime", 140, false}, {u"净重", "pb23", 80, false},   {u"备注", "memo", 120, false}};
    for (const auto& [caption, field, width, sum] : columns) {
        ui::GridColumn& c = gdtvb1->addColumn(QString::fromUtf16(caption), QString::fromLatin1(field), width);
        if (sum) {
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
            c.summary = ui::SummaryKind::Sum;
        }
    }
    listLayout->addWidget(trips);
    pgcTrips->addTab(tsTripList, QStringLiteral("列 表"));

    tsTripEdit = new QWidget(pgcTrips);
    tsTripEdit->setObjectName(QStringLiteral("tsTripEdit"));
    auto* editLayout = new QVBoxLayout(tsTripEdit);
    editLayout->setContentsMargins(2, 2, 2, 2);
    auto* gbShip = new QGroupBox(QStringLiteral("出货"), tsTripEdit);
    auto* shipGrid = new QGridLayout(gbShip);
    shipGrid->setVerticalSpacing(3);
    ui::EditorGrid ship(shipGrid, &dsShipb, 3);
    ship.setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fqty = ship.add<DbEdit>(0, 0, QStringLiteral("数量"), QStringLiteral("shipqty"), true);
    edtcarid = ship.add<DbEdit>(0, 1, QStringLiteral("车号"), QStringLiteral("carid"), true);
    cbbempid = ship.add<ui::DbLookupCombo>(0, 2, QStringLiteral("司机"), QStringLiteral("empid"), true);
    fbanji = ship.add<DbEdit>(1, 0, QStringLiteral("拌机"), QStringLiteral("banji"), true);
    fbanji->setMaxLength(1);
    fmixqty = ship.add<DbEdit>(1, 1, QStringLiteral("拌合"), QStringLiteral("mixqty"), true);
    fpb22 = ship.add<DbEdit>(1, 2, QStringLiteral("砂浆"), QStringLiteral("pb22"), true);
    edtformulaid2 = ship.add<DbEdit>(2, 0, QStringLiteral("砂浆配比"), QStringLiteral("formulaid2"));
    ship.add<DbEdit>(2, 1, QStringLiteral("出货配比"), QStringLiteral("formulaid"))->keepReadOnly = true;
    ship.add<ui::DbDateEdit>(2, 2, QStringLiteral("出厂时间"), QStringLiteral("shiptime"))
        ->setDisplayFormat(QStringLiteral("yyyy/MM/dd HH:mm"));
    fmemo = ship.add<DbEdit>(3, 0, QStringLiteral("备注"), QStringLiteral("memo"), false, 3);
    ship.stretchEditorColumns();
    editLayout->addWidget(gbShip);
    auto* gbMore = new QGroupBox(QStringLiteral("进阶"), tsTripEdit);
    auto* moreGrid = new QGridLayout(gbMore);
    moreGrid->setVerticalSpacing(3);
    ui::EditorGrid more(moreGrid, &dsShipb, 3);
    more.setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fleaveout = more.add<DbEdit>(0, 0, QStringLiteral("剩转"), QStringLiteral("leaveout"));
    fbackout = more.add<DbEdit>(0, 1, QStringLiteral("退转"), QStringLiteral("backout"));
    fadjustqty = more.add<DbEdit>(0, 2, QStringLiteral("调料"), QStringLiteral("adjustqty"));
    fpb27 = more.add<DbEdit>(1, 0, QStringLiteral("其他"), QStringLiteral("pb27"));
    flossqty = more.add<DbEdit>(1, 1, QStringLiteral("损失"), QStringLiteral("lossqty"));
    fleaveqty = more.add<DbEdit>(1, 2, QStringLiteral("剩料"), QStringLiteral("leaveqty"));
    fbackqty = more.add<DbEdit>(2, 0, QStringLiteral("退料"), QStringLiteral("backqty"));
    fpb28 = more.add<DbEdit>(2, 1, QStringLiteral("地磅总重"), QStringLiteral("pb28"));
    fpb23 = more.add<DbEdit>(2, 2, QStringLiteral("净重"), QStringLiteral("pb23"));
    more.stretchEditorColumns();
    editLayout->addWidget(gbMore);
    editLayout->addStretch();
    pgcTrips->addTab(tsTripEdit, QStringLiteral("编 辑"));
    pnlMain->layout()->addWidget(pgcTrips);
    static_cast<QVBoxLayout*>(pnlMain->layout())->setStretchFactor(pgcTrips, 1);

    const std::pair<QPushButton*, void (TfrmPMship::*)()> handlers[] = {
        {btnadd, &TfrmPMship::btnaddClick},       {btnedit, &TfrmPMship::btneditClick},
        {btndelete, &TfrmPMship::btndeleteClick}, {btnsave, &TfrmPMship::btnsaveClick},
        {btncancel, &TfrmPMship::btncancelClick}, {btnprint, &TfrmPMship::btnprintClick}};
    for (const auto& [button, handler] : handlers)
        connect(button, &QPushButton::clicked, this,
                [this, h = handler] { forms::runHandler([&] { (this->*h)(); }); });
    connect(gdtvb1, &ui::GridTableView::cellClicked, this,
            [this](int, int) { forms::runHandler([this] { gdtvb1CellClick(); }); });
    connect(gdtvb1, &ui::GridTableView::cellDoubleClicked, this,
            [this](int, int) { forms::runHandler([this] { gdtvb1DblClick(); }); });
    connect(edtcarid, &QLineEdit::returnPressed, this,
            [this] { forms::runHandler([this] { edtcaridKeyPress(); }); });
    fmixqty->installEventFilter(this);
    fbanji->installEventFilter(this);
    tsTripEdit->setEnabled(false);
    setTripButtons(true);
}

void TfrmPMship::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    Supplement = NodeText.trimmed() == text(kSupplementCaption);
    // Both variants keep the dispatch caption.
    setWindowTitle(QStringLiteral("调度出货作业"));
    lblTitle->setText(windowTitle());
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    edtBDate->setValue(today);
    edtEDate->setValue(today);
}

void TfrmPMship::spdClearClick() {
    edtOrdid->clear();
    edtBDate->clear();
    edtEDate->clear();
}

void TfrmPMship::spdQueryClick() {
    const QString ordid = edtOrdid->text().trimmed();
    const bool from = !edtBDate->isEmpty(), to = !edtEDate->isEmpty();
    QString sql = text(kSheetsSql);
    db::Params params;
    if (from && to) {
        sql += text(kDatesCondition);
        params.set(QStringLiteral("bdate"), edtBDate->value().date().toString(QStringLiteral("yyyyMMdd")));
        params.set(QStringLiteral("edate"), edtEDate->value().date().toString(QStringLiteral("yyyyMMdd")));
        if (!ordid.isEmpty()) {
            sql += text(kContractCondition);
            params.set(QStringLiteral("ordid"), ordid);
        }
    } else if (!from && !to && !ordid.isEmpty()) {
        sql += text(kContractCondition);
        params.set(QStringLiteral("ordid"), ordid);
    } else {
        return;
    }
    listSql_ = sql + text(kSheetOrder);
    listParams_ = params;
    dm().OpenBizQuery(listSql_, qryMain, listParams_);
    if (!qryMain.active())
        return;
    if (!qryShipA.active())
        qryShipA.open();
    SetBrowseButtons();
    dsMain.setAutoEdit(false);
    loadSheet();
}

// Add and edit belong to the trip buttons.
void TfrmPMship::spdAddClick() {}
void TfrmPMship::spdEditClick() {}

void TfrmPMship::spdDeleteClick() {
    ui::warning(QStringLiteral("不允许删除！"));
}

void TfrmPMship::gdtvFocusedRecordChanged() {
    loadSheet();
}

void TfrmPMship::loadTrips() {
    if (!qryMain.active() || qryMain.isEmpty()) {
        qryShipb.openResult(dm().dbcon.select(
            text(kTripsSql), {{QStringLiteral("factid"), QString()}, {QStringLiteral("shipid"), QString()}}));
        return;
    }
    qryShipb.openResult(
        dm().dbcon.select(text(kTripsSql), {{QStringLiteral("factid"), text(qryMain, "factid")},
                                            {QStringLiteral("shipid"), text(qryMain, "shipid")}}));
}

void TfrmPMship::loadSheet() {
    if (qryShipb.editing())
        qryShipb.cancel();
    try {
        loadTrips();
    } catch (const db::DbError& e) {
        ui::warning(QStringLiteral("产生异常:") + e.message());
        return;
    }
    TripCounter = 0;
    CurQty = 0;
    const int qty = qryShipb.fieldIndex(QStringLiteral("shipqty"));
    const int body = qryShipb.fieldIndex(QStringLiteral("bodyno"));
    for (int r = 0; r < qryShipb.recordCount(); ++r) {
        TripCounter = qMax(TripCounter, qryShipb.cell(r, body).toLongLong());
        CurQty += qryShipb.cell(r, qty).toDouble();
    }
    CurBodyNo = qryShipb.recordCount();
    const bool has = qryMain.active() && !qryMain.isEmpty();
    const auto name = [&](const char* field) -> QString {
        if (!has)
            return {};
        try {
            return dm()
                .dbcon.scalar(text(kEmployeeNameSql), {{QStringLiteral("empid"), text(qryMain, field)}})
                .toString();
        } catch (const db::DbError& e) {
            ui::warning(QStringLiteral("产生异常:") + e.message());
            return {};
        }
    };
    lblImEmpName->setText(name("imempid"));
    lblEmpName->setText(name("empid"));
    if (!qryDriver.active())
        openDrivers({});
    showCounters();
    showList();
}

void TfrmPMship::openDrivers(const QString& carid) {
    if (carid.isEmpty())
        dm().OpenBizQuery(text(kDriversSql), qryDriver);
    else
        dm().OpenBizQuery(text(kCarDriversSql), qryDriver, {{QStringLiteral("carid"), carid}});
    cbbempid->setItems(ui::lookupItems(qryDriver));
    cbbempid->refresh();
}

void TfrmPMship::showCounters() {
    lblCurBodyNo->setText(QString::number(CurBodyNo));
    lblCurQty->setText(numberText(double(qRound64(CurQty * 100)) / 100));
}

void TfrmPMship::setTripButtons(bool browsing) {
    const bool open = qryMain.active() && !qryMain.isEmpty() && !sheetConfirmed();
    btnadd->setEnabled(browsing && open);
    btnedit->setEnabled(browsing && open && qryShipb.active() && !qryShipb.isEmpty());
    btndelete->setEnabled(browsing && open && qryShipb.active() && !qryShipb.isEmpty());
    btnsave->setEnabled(!browsing);
    btncancel->setEnabled(!browsing);
    btnprint->setEnabled(browsing);
}

void TfrmPMship::showList() {
    pgcTrips->setCurrentWidget(tsTripList);
    tsTripEdit->setEnabled(false);
    setTripButtons(true);
}

bool TfrmPMship::sheetConfirmed() {
    return qryMain.active() && !qryMain.isEmpty() && text(qryMain, "chk1") == QLatin1String("Y");
}

void TfrmPMship::gdtvCellClick() {
    forms::TfrmBaseGrid::gdtvCellClick();
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    loadSheet();
    const bool confirmed = sheetConfirmed();
    showSheetState(qryMain, lblStatus, lblClosed);
    for (QPushButton* b : {btnadd, btnedit, btndelete, btnsave, btncancel, btnprint})
        if (confirmed)
            b->setEnabled(false);
    if (!confirmed)
        setTripButtons(true);
}

void TfrmPMship::gdtvb1CellClick() {
    if (!qryShipb.active() || qryShipb.isEmpty() || qryShipb.editing())
        return;
    CurBodyNo = qryShipb.recNo() + 1;
    CurQty = 0;
    const int qty = qryShipb.fieldIndex(QStringLiteral("shipqty"));
    for (int r = 0; r < CurBodyNo; ++r) CurQty += qryShipb.cell(r, qty).toDouble();
    showCounters();
}

void TfrmPMship::gdtvb1DblClick() {
    if (!qryShipb.active() || qryShipb.isEmpty())
        return;
    pgcTrips->setCurrentWidget(tsTripEdit);
    tsTripEdit->setEnabled(true);
    fbanji->keepReadOnly = true;
    fbanji->refresh();
}

void TfrmPMship::btnaddClick() {
    if (!dm().CheckFactProp(windowTitle()))
        return;
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    if (sheetConfirmed())
        throw db::RefusedError(text(kConfirmedNoChange));
    const QString formulaid = text(qryMain, "formulaid");
    if (formulaid.isEmpty())
        throw db::RefusedError(text(kNoMix));
    pgcTrips->setCurrentWidget(tsTripEdit);
    tsTripEdit->setEnabled(true);
    fbanji->keepReadOnly = false;
    qryShipb.last();
    qryShipb.append();
    qryShipb.setValue(QStringLiteral("formulaid"), formulaid);
    setTripButtons(false);
    fqty->setFocus();
}

void TfrmPMship::btneditClick() {
    if (!dm().CheckFactProp(windowTitle()))
        return;
    if (!qryMain.active() || qryMain.isEmpty() || !qryShipb.active() || qryShipb.isEmpty())
        return;
    if (sheetConfirmed())
        throw db::RefusedError(text(kConfirmedNoChange));
    pgcTrips->setCurrentWidget(tsTripEdit);
    tsTripEdit->setEnabled(true);
    fbanji->keepReadOnly = true;
    qryShipb.edit();
    setTripButtons(false);
    fqty->setFocus();
}

void TfrmPMship::edtcaridKeyPress() {
    const QString carid = edtcarid->text().trimmed();
    if (carid.isEmpty())
        return;
    openDrivers(chkDriverByCar->isChecked() ? carid : QString());
}

void TfrmPMship::fmixqtyEnter() {
    if (!qryShipb.editing())
        return;
    qryShipb.setValue(QStringLiteral("mixqty"), qryShipb.value(QStringLiteral("shipqty")));
    fmixqty->setText(fqty->text());
}

bool TfrmPMship::fbanjiExit() {
    const QString mixer = fbanji->text().trimmed();
    if (mixer == QLatin1String("1") || mixer == QLatin1String("2") || mixer == QLatin1String("3"))
        return true;
    ui::warning(text(kBadMixer));
    fbanji->setFocus();
    return false;
}

bool TfrmPMship::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fmixqty && event->type() == QEvent::FocusIn)
        forms::runHandler([this] { fmixqtyEnter(); });
    // Leaving the mixer for 撤销, or by closing the screen, is no exit to check.
    if (watched == fbanji && event->type() == QEvent::FocusOut && qryShipb.editing() &&
        !fbanji->isReadOnly() && !closing_ && QApplication::focusWidget() != btncancel && isVisible())
        forms::runHandler([this] { fbanjiExit(); });
    return forms::TfrmBaseGrid::eventFilter(watched, event);
}

void TfrmPMship::closeEvent(QCloseEvent* event) {
    closing_ = true;
    forms::TfrmBaseGrid::closeEvent(event);
    closing_ = false;
}

void TfrmPMship::btnsaveClick() {
    if (!dm().CheckFactProp(windowTitle()) || !qryShipb.editing())
        return;
    for (const QString& typed : {fqty->text(), edtcarid->text(), cbbempid->currentText(), fbanji->text(),
                                 fmixqty->text(), fpb22->text()})
        if (typed.trimmed().isEmpty())
            throw db::RefusedError(text(kKeyInputs));
    if (fpb22->text().trimmed() != QLatin1String("0") && edtformulaid2->text().trimmed().isEmpty())
        throw db::RefusedError(text(kMortarMix));
    const TripQuantities q{fqty->text(),       fmixqty->text(),  fpb27->text(),
                           fadjustqty->text(), fbackout->text(), fleaveout->text(),
                           fpb22->text(),      fbackqty->text(), flossqty->text()};
    if (!PMshipBalances(q))
        throw db::RefusedError(text(kUnbalanced));

    const bool adding = qryShipb.state() == db::Dataset::State::Insert;
    const QDateTime now = QDateTime::currentDateTime();
    const QString factid = text(qryMain, "factid");
    if (adding) {
        qryShipb.setValue(QStringLiteral("compid"), qryMain.value(QStringLiteral("compid")));
        qryShipb.setValue(QStringLiteral("shipid"), qryMain.value(QStringLiteral("shipid")));
        qryShipb.setValue(QStringLiteral("shipdate"), qryMain.value(QStringLiteral("shipdate")));
        qryShipb.setValue(QStringLiteral("formulaid"), qryMain.value(QStringLiteral("formulaid")));
        qryShipb.setValue(QStringLiteral("factid"), factid);
        qryShipb.setValue(QStringLiteral("pb23"),
                          lib::PMshipNetWeight(dm().dbcon, factid, text(qryShipb, "formulaid"),
                                               qryShipb.value(QStringLiteral("mixqty")).toDouble(),
                                               text(qryShipb, "formulaid2"),
                                               qryShipb.value(QStringLiteral("pb22")).toDouble()));
        qryShipb.setValue(QStringLiteral("shiptime"), now);
        if (Supplement)
            qryShipb.setValue(QStringLiteral("pb31"), QStringLiteral("Y"));
    }
    qryShipb.setValue(QStringLiteral("updid"), dm().UserName);
    qryShipb.setValue(QStringLiteral("updtime"), now);

    // The trip goes through the server; a refusal or an error keeps it in edit as typed. A trip
    // recorded afterwards (出货补单作业) leaves its truck where it stands.
    qlonglong bodyno = 0;
    if (!lib::SaveTrip(qryMain, qryShipb, TripCounter, text(kConfirmedNoChange),
                       Supplement ? QStringLiteral("N") : QString(), bodyno))
        return;
    if (adding) {
        qryShipb.setValue(QStringLiteral("bodyno"), bodyno);
        qryShipb.setValue(QStringLiteral("serino"), bodyno);
        TripCounter = bodyno;
    }
    qryShipb.post();
    ui::information(QStringLiteral("保存成功！"));
    if (adding) {
        CurBodyNo = qryShipb.recordCount();
        CurQty = 0;
        const int qty = qryShipb.fieldIndex(QStringLiteral("shipqty"));
        for (int r = 0; r < qryShipb.recordCount(); ++r) CurQty += qryShipb.cell(r, qty).toDouble();
        showCounters();
    }
    // The sheet list with its totals and the trips as stored.
    const QString shipid = text(qryMain, "shipid");
    const qlonglong counter = TripCounter;
    dm().OpenBizQuery(listSql_, qryMain, listParams_);
    if (qryMain.active())
        qryMain.locate({QStringLiteral("shipid")}, {shipid});
    loadSheet();
    TripCounter = qMax(TripCounter, counter);
}

void TfrmPMship::btncancelClick() {
    if (qryShipb.active() && qryShipb.editing())
        qryShipb.cancel();
    showList();
}

void TfrmPMship::btndeleteClick() {
    if (!dm().CheckFactProp(windowTitle()))
        return;
    if (!qryMain.active() || qryMain.isEmpty() || !qryShipb.active() || qryShipb.isEmpty())
        return;
    if (sheetConfirmed())
        throw db::RefusedError(text(kConfirmedNoChange));
    if (ui::question(QStringLiteral("是否真的要删除？"), ui::mbYes | ui::mbNo, QStringLiteral("询问")) !=
        ui::mbYes)
        return;
    if (qryShipb.editing())
        qryShipb.cancel();
    if (!lib::DeleteTrip(qryMain, qryShipb.value(QStringLiteral("bodyno")).toLongLong(),
                         text(kConfirmedNoChange)))
        return;
    CurBodyNo -= 1;
    CurQty -= qryShipb.value(QStringLiteral("shipqty")).toDouble();
    qryShipb.remove();
    showCounters();
    setTripButtons(true);
}

QString TfrmPMship::layoutPath() {
    return QDir(reportFolder()).filePath(QStringLiteral("invoice.rls"));
}

void TfrmPMship::fillHead() {
    qryHead.openResult(headRow({{QStringLiteral("客户名称"), edtcustName->text()},
                                {QStringLiteral("砼标号"), edtCNO->text()},
                                {QStringLiteral("调度员"), dm().UserName},
                                {QStringLiteral("司机姓名"), cbbempid->currentText()},
                                {QStringLiteral("当前总车次"), QString::number(CurBodyNo)},
                                {QStringLiteral("当前总数量"), lblCurQty->text()},
                                {QStringLiteral("泵别"), QString()},
                                {QStringLiteral("业务员"), lblEmpName->text()}}));
}

forms::GridReportSource TfrmPMship::ticketSource() {
    forms::GridReportSource source = reportSource();
    source.datasets.emplace_back(QStringLiteral("RmdsHead"), &qryHead);
    source.datasets.emplace_back(QStringLiteral("RmdsShipb"), &qryShipb);
    source.columns.emplace_back(QStringLiteral("RmdsShipb"), gdtvb1);
    return source;
}

void TfrmPMship::btnprintClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    if (sheetConfirmed())
        throw db::RefusedError(text(kConfirmedNoPrint));
    runTicket(TicketAction::Print, ticketSource(), layoutPath(), [this] { fillHead(); });
}

void TfrmPMship::spdPrintClick() {
    btnprintClick();
}

void TfrmPMship::spdPreviewClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    if (!cbbReport->currentText().trimmed().isEmpty())
        forms::TfrmBaseGrid::spdPreviewClick();
    runTicket(TicketAction::Preview, ticketSource(), layoutPath(), [this] { fillHead(); });
}

bool TfrmPMship::gdtvKeyPress(QKeyEvent* event) {
    if (!isTicketDesignKey(event))
        return false;
    runTicket(TicketAction::Design, ticketSource(), layoutPath(), [this] { fillHead(); });
    return true;
}

}  // namespace torva::dispatch
