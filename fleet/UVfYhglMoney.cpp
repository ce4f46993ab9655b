/*
 * Takes a drivers' fuel bonus month through calculation, settlement and posting, and shows the
 * figures behind it. The month list qryMain is the master of the results and the standards, and
 * the results are in turn the master of the drivers' shares. Fuel, trip and pump details are
 * fetched when their tab is selected, for the current result row. The three action buttons go
 * through ExecCalceBounsPro, where a flag picks the step, and a completed action ends with a new
 * query, since the server has changed the data.
 */
#include "fleet/UVfYhglMoney.h"

#include "fleet/UVfSbYpbyNew.h"
#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/busycursor.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace torva::fleet {

namespace {

// %1 stands before the order by, so that the month condition joins the where clause.
constexpr char16_t kListSql[] =
    uR"(select * from Vf_Yhgl_JieSuan where compid = :compid and factid = :factid%1 order by yymm desc)";
constexpr char16_t kMonthFilter[] = u" and yymm = :yymm";
constexpr char16_t kResultsSql[] =
    uR"(select * from Vf_Yhgl_SumAmt where compid = :compid and factid = :factid and yymm = :yymm order by carid)";
constexpr char16_t kSharesSql[] =
    uR"(select * from Vf_Yhgl_SumAmtMx
where compid = :compid and factid = :factid and yymm = :yymm and carid = :carid order by empid)";
constexpr char16_t kStandardsSql[] =
    uR"(select * from Vf_YhglYhbz where compid = :compid and factid = :factid and yymm = :yymm order by sbxh)";
// This table names the vehicle sbbm, but the parameter is still :carid. PageControl1Change can
// therefore give one parameter list to all three detail queries.
constexpr char16_t kFuelSql[] =
    uR"(select * from Vf_Yhgl_JyMx
where compid = :compid and factid = :factid and yymm = :yymm and sbbm = :carid order by jysj)";
constexpr char16_t kTripsSql[] =
    uR"(select * from Vf_Yhgl_LcMx
where compid = :compid and factid = :factid and yymm = :yymm and carid = :carid order by shiptime)";
constexpr char16_t kPumpSql[] =
    uR"(select * from Vf_Yhgl_FlMx
where compid = :compid and factid = :factid and yymm = :yymm and carid = :carid order by shipdate)";
constexpr char16_t kFactoriesSql[] =
    uR"(select factid || '   ' || factname from pub_Factory order by factid)";
constexpr char16_t kMonthExists[] =
    uR"(select count(*) from Vf_Yhgl_JieSuan where compid = :compid and factid = :factid and yymm = :yymm)";
// Gives just the key. The settlement and posting fields shown in the list are left to the table's
// defaults.
constexpr char16_t kAddMonth[] =
    uR"(insert into Vf_Yhgl_JieSuan (compid, factid, yymm) values (:compid, :factid, :yymm))";

using Columns = std::initializer_list<std::tuple<const char16_t*, const char16_t*, const char*>>;

// A read-only grid of a page with its columns (caption, field, display format or null).
ui::GridTableView* addGrid(QWidget* page, QLayout* layout, db::Dataset& data, const char* name,
                           Columns columns) {
    auto* grid = new ui::Grid(page);
    ui::GridTableView* view = grid->view();
    view->setObjectName(QLatin1String(name));
    view->setDataset(&data);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const auto& [caption, field, format] : columns) {
        ui::GridColumn& c = view->addColumn(QString::fromUtf16(caption), QString::fromUtf16(field), 80);
        // A null format marks a column shown as it is; a column with a format is taken as a number
        // and right-aligned.
        if (format) {
            c.displayFormat = QString::fromUtf8(format);
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        }
    }
    // Has to follow the loop, as formats and alignments are set after addColumn has returned.
    view->applyColumns();
    layout->addWidget(grid);
    return view;
}

// Returns the new page and hands its layout out through the reference, replacing the one the
// caller held. Each page's content must therefore be added before the next call with the same
// variable.
QWidget* addPage(QTabWidget* pages, const char16_t* caption, QVBoxLayout*& layout) {
    auto* page = new QWidget(pages);
    layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    pages->addTab(page, QString::fromUtf16(caption));
    return page;
}

const char kTwo[] = "0.00";

}  // namespace

// Builds the tabs and links the datasets without opening any of them. Lookups are loaded in
// FormShow, months and results in spdQueryClick, and the three detail tabs in PageControl1Change.
TfrmVfYhglMoney::TfrmVfYhglMoney(QWidget* parent)
    : forms::TfrmBaseGrid(parent),
      qrySumAmt(this),
      qrySumAmtMx(this),
      qryStandard(this),
      qryFuel(this),
      qryTrips(this),
      qryPump(this),
      qryFactory(this),
      qryModel(this),
      qryEmployee(this) {
    setObjectName(QStringLiteral("frmVfYhglMoney"));
    setWindowTitle(QStringLiteral("司机节油奖金"));

    // Unchecked cast: the base has to give pnlQry a QHBoxLayout.
    auto* query = static_cast<QHBoxLayout*>(pnlQry->layout());
    cbbFactory = new QComboBox(pnlQry);
    cbbFactory->setObjectName(QStringLiteral("cbbFactory"));
    cbbMonth = new QComboBox(pnlQry);
    cbbMonth->setObjectName(QStringLiteral("cbbMonth"));
    int at = 0;
    for (QWidget* w :
         {static_cast<QWidget*>(new QLabel(QStringLiteral("厂别"), pnlQry)),
          static_cast<QWidget*>(cbbFactory),
          static_cast<QWidget*>(new QLabel(QStringLiteral("年月"), pnlQry)), static_cast<QWidget*>(cbbMonth)})
        query->insertWidget(at++, w);

    // jsry and pzry are more than display. SpeedButton1Click reads them from the current row and
    // takes a filled one as a sign that the month is settled or posted.
    gdtv->addColumns({{u"厂别", u"factid", 60},
                      {u"年月", u"yymm", 70},
                      {u"结算人员", u"jsry", 70},
                      {u"结算时间", u"jssj", 130},
                      {u"抛转人员", u"pzry", 70},
                      {u"抛转时间", u"pzsj", 130}});
    gdtv->applyColumns();

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* actions = new QHBoxLayout();
    // The tuples hold the addresses of the member pointers, so the loop can store the new buttons
    // in them. The connects below need those pointers and must come after it.
    for (auto [button, name, caption] : {std::tuple{&SpeedButton1, "SpeedButton1", u"计算(&C)"},
                                         std::tuple{&SpeedButton2, "SpeedButton2", u"结算(&E)"},
                                         std::tuple{&SpeedButton3, "SpeedButton3", u"抛转(&X)"}}) {
        *button = new QPushButton(QString::fromUtf16(caption), pnlMain);
        (*button)->setObjectName(QLatin1String(name));
        actions->addWidget(*button);
    }
    actions->addStretch();
    panel->addLayout(actions);
    connect(SpeedButton1, &QPushButton::clicked, this,
            [this] { forms::runHandler([this] { SpeedButton1Click(); }); });
    connect(SpeedButton2, &QPushButton::clicked, this,
            [this] { forms::runHandler([this] { SpeedButton2Click(); }); });
    connect(SpeedButton3, &QPushButton::clicked, this,
            [this] { forms::runHandler([this] { SpeedButton3Click(); }); });

    PageControl1 = new QTabWidget(pnlMain);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    QVBoxLayout* layout = nullptr;
    tsSumAmt = addPage(PageControl1, u"奖金结算", layout);
    // The splitter stacks the results per vehicle above the shares of the drivers for the current
    // vehicle.
    auto* split = new QSplitter(Qt::Vertical, tsSumAmt);
    layout->addWidget(split);
    auto* top = new QWidget(split);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    gdtSumAmt = addGrid(top, topLayout, qrySumAmt, "gdtSumAmt",
                        {{u"设备编码", u"carid", nullptr},  {u"设备型号", u"sbxh", nullptr},
                         {u"配置厂别", u"pzcb", nullptr},   {u"累积加油", u"ljjy", kTwo},
                         {u"实际里程/方量", u"lcfl", kTwo}, {u"合同里程", u"htlc", kTwo},
                         {u"趟次", u"tn", nullptr},         {u"每升行程/每方油耗", u"msxc", "0.0000"},
                         {u"适用标准", u"yhbz", kTwo},      {u"标准系数", u"bzxs", kTwo},
                         {u"标准基数", u"bzjs", kTwo},      {u"油耗低标", u"yhdb", kTwo},
                         {u"低标系数", u"dbxs", kTwo},      {u"低标基数", u"dbjs", kTwo},
                         {u"油耗中标", u"yhzb", kTwo},      {u"中标系数", u"zbxs", kTwo},
                         {u"中标基数", u"zbjs", kTwo},      {u"油耗高标", u"yhgb", kTwo},
                         {u"高标系数", u"gbxs", kTwo},      {u"高标基数", u"gbjs", kTwo},
                         {u"节油数量", u"jysl", kTwo},      {u"节油金额", u"jyje", "￥,0.00"},
                         {u"理论加油", u"lljy", kTwo}});
    auto* bottom = new QWidget(split);
    auto* bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    // The name column is bound to empid just like the number column before it; FormShow gives it
    // lookup items that turn the number into a name. FormShow finds it as column 2, so a column
    // inserted ahead of it means changing that index too.
    gdtSumAmtMx = addGrid(bottom, bottomLayout, qrySumAmtMx, "gdtSumAmtMx",
                          {{u"设备编码", u"carid", nullptr},
                           {u"员工工号", u"empid", nullptr},
                           {u"姓名", u"empid", nullptr},
                           {u"总趟次/方量", u"tn", kTwo},
                           {u"节油总金额", u"jyje", kTwo},
                           {u"明细趟次/方量", u"tnmx", kTwo},
                           {u"分配比率", u"tnper", "0.0000%"},
                           {u"分配金额", u"fpje", kTwo},
                           {u"备注", u"bzxx", nullptr}});
    tsFuel = addPage(PageControl1, u"加油明细", layout);
    gdtFuel = addGrid(tsFuel, layout, qryFuel, "gdtFuel",
                      {{u"设备编码", u"SBBM", nullptr},
                       {u"加油单号", u"JYDH", nullptr},
                       {u"项次", u"ITEMID", nullptr},
                       {u"开车司机", u"KCSJ", nullptr},
                       {u"油品编码", u"YHBM", nullptr},
                       {u"供油厂商", u"CSBM", nullptr},
                       {u"泵送方量", u"BSFL", kTwo},
                       {u"实际里程", u"SJLC", kTwo},
                       {u"上次里程", u"SCLC", kTwo},
                       {u"本次里程", u"BCLC", kTwo},
                       {u"本次加油", u"BCJY", kTwo},
                       {u"每升行程", u"MSXC", kTwo},
                       {u"合同里程", u"HTLC", kTwo},
                       {u"加油时间", u"JYSJ", nullptr}});
    tsTrips = addPage(PageControl1, u"里程明细", layout);
    gdtTrips = addGrid(tsTrips, layout, qryTrips, "gdtTrips",
                       {{u"出货日期", u"SHIPDATE", nullptr},
                        {u"任务单号", u"SHIPID", nullptr},
                        {u"车次", u"BODYNO", nullptr},
                        {u"出货方量", u"SHIPQTY", kTwo},
                        {u"出厂时间", u"SHIPTIME", nullptr},
                        {u"回厂时间", u"BACKTIME", nullptr},
                        {u"车号", u"CARID", nullptr},
                        {u"司机", u"EMPID", nullptr},
                        {u"合同编号", u"ORDID", nullptr},
                        {u"合同里程", u"ORDKM", kTwo}});
    tsPump = addPage(PageControl1, u"方量明细", layout);
    gdtPump = addGrid(tsPump, layout, qryPump, "gdtPump",
                      {{u"出货日期", u"SHIPDATE", nullptr},
                       {u"任务单号", u"SHIPID", nullptr},
                       {u"泵车", u"CARID", nullptr},
                       {u"司机", u"EMPID", nullptr},
                       {u"泵送方量", u"QTY", kTwo}});
    tsStandard = addPage(PageControl1, u"参数明细", layout);
    gdtStandard = addGrid(tsStandard, layout, qryStandard, "gdtStandard",
                          {{u"厂别", u"factid", nullptr},
                           {u"年月", u"yymm", nullptr},
                           {u"设备型号", u"sbxh", nullptr},
                           {u"油耗低标", u"yhdb", kTwo},
                           {u"低标系数", u"dbxs", kTwo},
                           {u"低标基数", u"dbjs", kTwo},
                           {u"油耗中标", u"yhzb", kTwo},
                           {u"中标系数", u"zbxs", kTwo},
                           {u"中标基数", u"zbjs", kTwo},
                           {u"油耗高标", u"yhgb", kTwo},
                           {u"高标系数", u"gbxs", kTwo},
                           {u"高标基数", u"gbjs", kTwo}});
    panel->addWidget(PageControl1, 1);
    // Connected after the tabs have been added. QTabWidget emits currentChanged when its first tab
    // is added, and the handler would then run before the pages and datasets are ready.
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this](int) { forms::runHandler([this] { PageControl1Change(); }); });

    // Parameter and field names are the same on both sides, so the results and the standards both
    // follow the month selected in the list.
    const std::vector<std::pair<QString, QString>> month{{QStringLiteral("compid"), QStringLiteral("compid")},
                                                         {QStringLiteral("factid"), QStringLiteral("factid")},
                                                         {QStringLiteral("yymm"), QStringLiteral("yymm")}};
    for (auto [data, text] : {std::pair{&qrySumAmt, kResultsSql}, std::pair{&qryStandard, kStandardsSql}}) {
        data->setConnection(&dmod().dbcon);
        data->setSQL(QString::fromUtf16(text));
        data->setReadOnly(true);
        data->setMaster(&qryMain, month);
    }
    qrySumAmtMx.setConnection(&dmod().dbcon);
    qrySumAmtMx.setSQL(QString::fromUtf16(kSharesSql));
    qrySumAmtMx.setReadOnly(true);
    // The shares also need the vehicle, which the month list does not have. They are therefore
    // linked to the results, and moving to another vehicle there selects its drivers.
    std::vector<std::pair<QString, QString>> vehicle = month;
    vehicle.emplace_back(QStringLiteral("carid"), QStringLiteral("carid"));
    qrySumAmtMx.setMaster(&qrySumAmt, vehicle);
    // These get no SQL and no master here. The first three receive their query from
    // PageControl1Change, the other three are filled by the load calls in FormShow.
    for (db::Dataset* data : {&qryFuel, &qryTrips, &qryPump, &qryFactory, &qryModel, &qryEmployee}) {
        data->setConnection(&dmod().dbcon);
        data->setReadOnly(true);
    }
}

// Fills the filters and the lookup lists after the base's own FormShow. The blank entry put on top
// of each filter is selected at the start.
void TfrmVfYhglMoney::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    lib::FillComboFromSQL(QString::fromUtf16(kFactoriesSql), cbbFactory);
    cbbFactory->insertItem(0, QString());
    cbbFactory->setCurrentIndex(0);
    lib::FillYearMonthCombo(cbbMonth);
    cbbMonth->insertItem(0, QString());
    cbbMonth->setCurrentIndex(0);
    lib::LoadFactories(qryFactory);
    lib::LoadBaseData(qryModel, QStringLiteral("设备型号设置"));
    lib::LoadEmployees(qryEmployee);
    // pzcb holds a factory code, so it is shown through the factory lookup. This screen has no
    // edit combos, hence the null argument in these calls.
    ui::showLookupItems(qryFactory, nullptr, gdtSumAmt, QStringLiteral("pzcb"));
    ui::showLookupItems(qryModel, nullptr, gdtSumAmt, QStringLiteral("sbxh"));
    ui::showLookupItems(qryModel, nullptr, gdtStandard, QStringLiteral("sbxh"));
    // The name column beside the driver's number.
    std::vector<std::pair<QVariant, QString>> names;
    // Cells 0 and 1 are taken as number and name, so this depends on the column order that
    // LoadEmployees delivers. If the employees did not open, the loop does not run and the list
    // stays empty.
    for (int r = 0; qryEmployee.active() && r < qryEmployee.recordCount(); ++r)
        names.emplace_back(qryEmployee.cell(r, 0), qryEmployee.cell(r, 1).toString());
    gdtSumAmtMx->column(2).editor = ui::EditorKind::LookupCombo;
    gdtSumAmtMx->column(2).lookupItems = names;
    // Needed a second time, because the column was changed after addGrid had applied the columns.
    gdtSumAmtMx->applyColumns();
}

// The three action buttons test this first, since ExecCalceBounsPro reads factory and month from
// the current list row.
bool TfrmVfYhglMoney::hasMonth() {
    return qryMain.active() && !qryMain.isEmpty();
}

// Reloads the months for the filter and then the datasets that depend on them. It also runs at the
// end of adding a month and of each completed action.
void TfrmVfYhglMoney::spdQueryClick() {
    // Lives until the handler returns, so it spans all the loading below.
    ui::BusyCursor busy;
    QString factid = core::Tdm::SplitCodeName(cbbFactory->currentText(), true).trimmed();
    // A blank factory means the one in FactID, not all factories; a blank month means all months.
    if (factid.isEmpty())
        factid = dmod().FactID;
    const QString yymm = cbbMonth->currentText().trimmed();
    db::Params p{{QStringLiteral("compid"), dmod().CompID}, {QStringLiteral("factid"), factid}};
    // Set under the same condition that adds :yymm to the SQL below, so that text and parameters
    // match.
    if (!yymm.isEmpty())
        p.set(QStringLiteral("yymm"), yymm);
    // These three have no master and would go on showing the former vehicle. Closing them clears
    // that until their tab is selected again.
    for (db::Dataset* data : {&qryFuel, &qryTrips, &qryPump}) data->close();
    dmod().OpenBizQuery(
        QString::fromUtf16(kListSql).arg(yymm.isEmpty() ? QString() : QString::fromUtf16(kMonthFilter)),
        qryMain, p);
    if (qryMain.active()) {
        // The order matters: the shares take their parameters from the current row of qrySumAmt,
        // so the results have to be open before them. Closing first forces a fresh read when a
        // dataset is already open.
        for (db::Dataset* data : {&qrySumAmt, &qryStandard, &qrySumAmtMx}) {
            data->close();
            data->open();
        }
        // The suffixes keep the widths of the grids apart under one window title. They must be the
        // same as those in spdColWidthClick, or saved widths would not be found again.
        dmod().ReadColWidths(*gdtSumAmt, windowTitle() + QStringLiteral("金额汇总"));
        dmod().ReadColWidths(*gdtStandard, windowTitle() + QStringLiteral("参数明细"));
        dmod().ReadColWidths(*gdtSumAmtMx, windowTitle() + QStringLiteral("金额明细"));
    }
    SetBrowseButtons();
    dsMain.setAutoEdit(false);
    dmod().ReadColWidths(*gdtv, windowTitle());
}

// Adds a month through the chooser; the same company, factory and month twice is refused. The
// list is queried again in every case.
void TfrmVfYhglMoney::spdAddClick() {
    TfrmVfSbYpbyNew chooser(this);
    chooser.Purpose = QStringLiteral("油耗管理");
    ui::runModal(chooser);
    // Whether a month was chosen is told by these two fields, not by a result of runModal. If
    // either is blank nothing is added.
    if (!chooser.FactID.isEmpty() && !chooser.YearMonth.isEmpty()) {
        const db::Params key{{QStringLiteral("compid"), dmod().CompID},
                             {QStringLiteral("factid"), chooser.FactID},
                             {QStringLiteral("yymm"), chooser.YearMonth}};
        // The same key serves the test and the insert, so the row added is exactly the one found
        // to be absent.
        if (dmod().dbcon.scalar(QString::fromUtf16(kMonthExists), key).toLongLong() > 0)
            ui::warning(QStringLiteral("该厂别年月已经存在！"));
        else
            dmod().dbcon.exec(QString::fromUtf16(kAddMonth), key);
    }
    // The list still follows the filter, so a month added for another factory does not show up
    // until that factory is chosen.
    spdQueryClick();
}

// Runs the bonus procedure for the month selected in the list; callers have to check hasMonth
// first. As the buttons use it, flag 0 looks for existing details, 1 calculates, 2 settles, 3
// posts and 4 reads the state of the month. Database errors are not caught here but left to the
// callers, which show them.
db::ResultSet TfrmVfYhglMoney::ExecCalceBounsPro(int flag) {
    ui::BusyCursor busy;
    db::StoredProc proc(dmod().dbcon, QStringLiteral("PVf_CalcOilBouns"));
    const auto text = [&](const char* name, int size, const QString& value) {
        proc.addParam(QString::fromLatin1(name), db::ParamType::Text, size, db::ParamDir::Input, value);
    };
    text("@compid", 2, dmod().CompID);
    text("@factid", 2, qryMain.value(QStringLiteral("factid")).toString().trimmed());
    text("@yymm", 6, qryMain.value(QStringLiteral("yymm")).toString().trimmed());
    proc.addParam(QStringLiteral("@flag"), db::ParamType::Integer, 0, db::ParamDir::Input, flag);
    text("@userid", 10, dmod().UserID);
    // Flags 0 and 4 are the ones whose rows are wanted. Another flag that returns rows has to be
    // added to this test, or its callers would get an empty set.
    if (flag != 0 && flag != 4) {
        proc.execute();
        return {};
    }
    proc.open();
    // No result set and a result set without rows look the same to the callers: rows is empty in
    // both cases.
    return proc.results().empty() ? db::ResultSet{} : proc.takeResult();
}

// Calculates the month unless it is already posted or settled. Posting is tested first, so a month
// that is both gets the posting message.
void TfrmVfYhglMoney::SpeedButton1Click() {
    if (!hasMonth())
        return;
    if (!qryMain.value(QStringLiteral("pzry")).toString().trimmed().isEmpty()) {
        ui::warning(QStringLiteral("已经抛转，不能再重新计算!"));
        return;
    }
    if (!qryMain.value(QStringLiteral("jsry")).toString().trimmed().isEmpty()) {
        ui::warning(QStringLiteral("已经结算，不能再重新计算!"));
        return;
    }
    try {
        // Rows from flag 0 mean that details exist already. The second operand runs just in that
        // case, so a first calculation starts without a question, while a repeated one needs a yes
        // before it overwrites them.
        if (!ExecCalceBounsPro(0).rows.empty() &&
            ui::question(QStringLiteral("已经存在明细数据，重新计算会覆盖原有明细数据，是否继续？")) !=
                ui::mbYes)
            return;
        ExecCalceBounsPro(1);
    } catch (const db::DbError& e) {
        ui::errorBox(e.message());
        return;
    }
    // Not reached after an error or a declined question, so the list and the selected row then
    // stay as they are.
    spdQueryClick();
}

// Settles the month. Its state is read from the server with flag 4 instead of the list row, which
// may date from before another user's change.
void TfrmVfYhglMoney::SpeedButton2Click() {
    if (!hasMonth())
        return;
    try {
        const db::ResultSet month = ExecCalceBounsPro(4);
        // Without a row there is no state to judge, so the handler ends with no message and no
        // settlement. The lambda below reads rows[0] and depends on this test.
        if (month.rows.empty())
            return;
        const auto filled = [&](const char* field) {
            return !month.rows[0][size_t(month.indexOf(QLatin1String(field)))].toString().trimmed().isEmpty();
        };
        // A posted month is refused outright, while one that is merely settled can be settled
        // again after a yes. The posted test has to come first, or the user could be asked about a
        // month that is then refused.
        if (filled("pzry")) {
            ui::information(QStringLiteral("已经抛转，不能再结算！"));
            return;
        }
        if (filled("jsry") && ui::question(QStringLiteral("已经结算，是否重新结算？"), ui::mbYes | ui::mbNo,
                                           QStringLiteral("确认结算")) != ui::mbYes)
            return;
        ExecCalceBounsPro(2);
    } catch (const db::DbError& e) {
        ui::errorBox(e.message());
        return;
    }
    ui::information(QStringLiteral("结算成功！"));
    spdQueryClick();
}

// Posts the month after reading its state with flag 4, as settling does. A posted month is refused
// here; the cancel dialog takes a posting back through flag 5 of the same procedure.
void TfrmVfYhglMoney::SpeedButton3Click() {
    if (!hasMonth())
        return;
    try {
        const db::ResultSet month = ExecCalceBounsPro(4);
        if (month.rows.empty())
            return;
        if (!month.rows[0][size_t(month.indexOf(QStringLiteral("pzry")))].toString().trimmed().isEmpty()) {
            ui::warning(QStringLiteral("已经抛转，不能再次抛转!"));
            return;
        }
        // Stands inside the same try as the state query, so a failure of either call is shown and
        // the success message is skipped.
        ExecCalceBounsPro(3);
    } catch (const db::DbError& e) {
        ui::errorBox(e.message());
        return;
    }
    ui::information(QStringLiteral("抛转成功！"));
    spdQueryClick();
}

// Loads the details behind the tab just selected. The results and standards tabs match no entry of
// the table and need no loading here, because they follow the month list through their master
// links.
void TfrmVfYhglMoney::PageControl1Change() {
    QWidget* page = PageControl1->currentWidget();
    struct Detail {
        QWidget* page;
        db::Dataset* data;
        ui::GridTableView* view;
        const char16_t* sql;
        const char16_t* suffix;
    };
    // Each entry ties a tab to its dataset, grid, query and width suffix. A further tab of this
    // kind needs an entry here and one in spdColWidthClick, and its dataset belongs in the closing
    // loop of spdQueryClick.
    for (const Detail& d : {Detail{tsFuel, &qryFuel, gdtFuel, kFuelSql, u"加油明细"},
                            Detail{tsTrips, &qryTrips, gdtTrips, kTripsSql, u"里程明细"},
                            Detail{tsPump, &qryPump, gdtPump, kPumpSql, u"方量明细"}}) {
        if (d.page != page)
            continue;
        // Without a current result row there is no vehicle to ask for, so the tab keeps what it
        // has, which is nothing after a new query.
        if (!qrySumAmt.active() || qrySumAmt.isEmpty())
            return;
        // The key is copied from the result row at this moment, not linked to it. Picking another
        // vehicle means going to the results tab, and coming back loads the details again.
        dmod().OpenBizQuery(QString::fromUtf16(d.sql), *d.data,
                            {{QStringLiteral("compid"), qrySumAmt.value(QStringLiteral("compid"))},
                             {QStringLiteral("factid"), qrySumAmt.value(QStringLiteral("factid"))},
                             {QStringLiteral("yymm"), qrySumAmt.value(QStringLiteral("yymm"))},
                             {QStringLiteral("carid"), qrySumAmt.value(QStringLiteral("carid"))}});
        dmod().ReadColWidths(*d.view, windowTitle() + QString::fromUtf16(d.suffix));
    }
}

// Saves the widths of the grid that has the focus, under the window title plus its suffix. If none
// of the six has it, the base's handler takes over.
void TfrmVfYhglMoney::spdColWidthClick() {
    const std::pair<ui::GridTableView*, const char16_t*> grids[] = {
        {gdtSumAmt, u"金额汇总"}, {gdtSumAmtMx, u"金额明细"}, {gdtFuel, u"加油明细"},
        {gdtTrips, u"里程明细"},  {gdtPump, u"方量明细"},     {gdtStandard, u"参数明细"}};
    for (const auto& [view, suffix] : grids)
        if (view->hasFocus()) {
            dmod().SaveColWidths(*view, windowTitle() + QString::fromUtf16(suffix));
            return;
        }
    forms::TfrmBaseGrid::spdColWidthClick();
}

}  // namespace torva::fleet
