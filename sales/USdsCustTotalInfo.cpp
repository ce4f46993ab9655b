/*
 * Lists and edits profit estimates from Sd_OrderProfit, with eight detail datasets that follow the
 * current row of qryMain through its ordid. Typed inputs have to be saved before btnCalcClick
 * passes them to the server procedure; the main row and then the cost lines are read again,
 * because the results are written on the server. Submitting and withdrawing do not touch the
 * edited table: they change EvFlag and evTime in Sd_Order_Prediction, after asking the database
 * for the current flag. The detail datasets are bound in the constructor but first opened by a
 * query.
 */
#include "sales/USdsCustTotalInfo.h"

#include "framework/core/Udm.h"
#include "framework/core/texts.h"
#include "framework/db/storedproc.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"
#include "sales/salespub.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::sales {

namespace {

constexpr char16_t kListSql[] = uR"(select * from Sd_OrderProfit)";
constexpr char16_t kListOneSql[] = uR"(select * from Sd_OrderProfit where ordid = :ordid)";
// The leading blank matters, because this is appended directly to kListSql.
constexpr char16_t kListOrder[] = uR"( order by ordid)";
constexpr char16_t kCasesSql[] =
    uR"(select ordid, custName || ' ' || coalesce(EngName, '') as name from Sd_Order_Prediction
where compid = :compid order by ordid)";
constexpr char16_t kCostMxSql[] =
    uR"(select stgid, uniprice, qty, hamt, wamt, gdfy, bdfy, qtybl, hkflr, wkflr, thkflr, twkflr
from Sd_Order_CostMx where ordid = :ordid order by stgid)";
// The left join keeps a price line whose material is not in MM_Material; its name and
// specification are then null.
constexpr char16_t kMatPriceSql[] =
    uR"(select p.matid, m.matname, m.matspec, p.price from Sd_Order_MatPrice p
left join MM_Material m on m.matid = p.matid where p.ordid = :ordid order by p.matid)";
// This query and kWKFSql split the same table by sfhkf, '1' here and '0' there, so a line with a
// null sfhkf appears on neither page.
constexpr char16_t kHKFSql[] =
    uR"(select tqd, formulaid, matid, matname, qty, price, amt from Sd_Order_CostSum
where ordid = :ordid and sfhkf = '1' order by tqd, matid)";
constexpr char16_t kWKFSql[] =
    uR"(select tqd, formulaid, matid, matname, qty, price, amt from Sd_Order_CostSum
where ordid = :ordid and sfhkf = '0' order by tqd, matid)";
constexpr char16_t kCaseSql[] =
    uR"(select ordid, custName, EngName, SendAddr, workpart, orddate, ordqty, ordamt, IntroFee, EvFlag, evTime
from Sd_Order_Prediction where ordid = :ordid)";
// The condition on EvFlag repeats the caller's check inside the update, so a case that was
// submitted or accepted in between is left alone. A null flag counts as not submitted and a null
// evTime as 0, so the first submission sets evTime to 1.
constexpr char16_t kSubmitSql[] =
    uR"(update Sd_Order_Prediction set EvFlag = '1', evTime = coalesce(evTime, 0) + 1
where ordid = :ordid and coalesce(EvFlag, '0') = '0')";
// Takes back the count as well as the flag: submit, withdraw and submit again moves evTime 0, 1,
// 0, 1, so a withdrawn submission does not use up a number. An accepted case has flag '2' and is
// not matched.
constexpr char16_t kWithdrawSql[] =
    uR"(update Sd_Order_Prediction set EvFlag = '0', evTime = coalesce(evTime, 0) - 1
where ordid = :ordid and EvFlag = '1')";

constexpr char16_t kSaveFirst[] = u"请先保存主表数据！";
constexpr char16_t kSubmittedNoEdit[] = u"此案件已经送审，不能编辑！";
constexpr char16_t kAlreadySubmitted[] = u"此案件已经送审！";
constexpr char16_t kAccepted[] = u"此案件已经承接，不能再编辑！";
constexpr char16_t kNotSubmitted[] = u"此案件尚未送审，不能执行此操作！";
constexpr char16_t kAskSubmit[] = u"确定要将此案件送审吗？送审以后此案件的数据将被锁定！";
constexpr char16_t kAskWithdraw[] = u"确定要撤销此案件的送审吗？";

}  // namespace

// Builds the widgets first and binds the datasets last, without running a query. The order in
// which pages are added is the order of the tabs.
TfrmSdsCustTotalInfo::TfrmSdsCustTotalInfo(QWidget* parent)
    : forms::TfrmBaseGrid(parent),
      qryCases(this),
      qryCostMx(this),
      qryMatPrice(this),
      qryHKFPB(this),
      qryWKFPB(this),
      qryCase(this),
      qryGoods(this),
      qryPays(this),
      qryHistory(this) {
    setObjectName(QStringLiteral("frmSdsCustTotalInfo"));
    setWindowTitle(QStringLiteral("案件盈利评估"));

    auto* label = new QLabel(QStringLiteral("案件编号"), pnlQry);
    edtOrdid = new QLineEdit(pnlQry);
    edtOrdid->setObjectName(QStringLiteral("edtOrdid"));
    // Positions 0 and 1 put the label and the edit ahead of whatever the base form already placed
    // in the query panel.
    if (auto* box = qobject_cast<QBoxLayout*>(pnlQry->layout())) {
        box->insertWidget(0, label);
        box->insertWidget(1, edtOrdid);
    }
    btnCalc = toolButton(QStringLiteral("btnCalc"), QStringLiteral("预估每方成本(&C)"),
                         QStringLiteral("预估每方成本"), true, true);
    btnSubmit =
        toolButton(QStringLiteral("btnSubmit"), QStringLiteral("送审"), QStringLiteral("送审"), true, true);
    btnWithdraw =
        toolButton(QStringLiteral("btnWithdraw"), QStringLiteral("撤审"), QStringLiteral("撤审"), true, true);
    connect(btnCalc, &QToolButton::clicked, this, [this] { forms::runHandler([this] { btnCalcClick(); }); });
    connect(btnSubmit, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { btnSubmitClick(); }); });
    connect(btnWithdraw, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { btnWithdrawClick(); }); });

    gdtv->addColumns({{u"案件编号", u"ordid", 100},
                      {u"客户名称", u"longname", 160},
                      {u"送货地址", u"shdz", 160},
                      {u"施工部位", u"sgbw", 100},
                      {u"供货期间起", u"ghqja", 70},
                      {u"供货期间止", u"ghqjb", 70},
                      {u"预计方量", u"ordqty", 80},
                      {u"变动费用合计(元)", u"bdfy", 100},
                      {u"含矿粉利润合计(元)", u"thkflr", 110},
                      {u"每方获利(元)", u"mfhl", 80},
                      {u"无矿粉利润合计(元)", u"twkflr", 110},
                      {u"无矿粉每方获利(元)", u"wkfhl", 90}});

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    auto* layout = new QGridLayout(editors);
    layout->setContentsMargins(6, 6, 6, 6);
    ui::EditorGrid block(layout, &dsMain, 3);
    block.setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dblcbOrdid =
        block.add<ui::DbLookupCombo>(0, 0, QStringLiteral("案件编号"), QStringLiteral("ordid"), true);
    dblcbOrdid->keyField = true;
    // The inputs the user types.
    const std::tuple<const char16_t*, const char*> inputs[] = {
        {u"用泵比率(%)", "ybbl"},           {u"单程距离(公里)", "dcjl"},  {u"预估油价(升/元)", "ygyj"},
        {u"其它变动费用(方/元)", "qtbdfy"}, {u"业务奖金(元/方)", "ywjj"}, {u"预估外借泵方量(方)", "ygwjbfl"},
        {u"预估外借车方量(方)", "ygwjcfl"}};
    // Counts cells in a grid of three columns, with row at / 3 and column at % 3. It starts at 1
    // because the case combo holds cell 0. The seven inputs take cells 1 to 7, and the results go
    // on from 8, which is row 2, column 2. Inserting an input therefore shifts every result by one
    // cell.
    int at = 1;
    for (const auto& [caption, field] : inputs) {
        block.add<ui::DbEdit>(at / 3, at % 3, QString::fromUtf16(caption), QString::fromLatin1(field));
        ++at;
    }
    // The results the server writes, shown only.
    const std::tuple<const char16_t*, const char*> results[] = {
        {u"配合费(元/方)", "phfy"},
        {u"客户名称", "longname"},
        {u"客户编号", "custid"},
        {u"送货地址", "shdz"},
        {u"施工部位", "sgbw"},
        {u"供货期间起", "ghqja"},
        {u"供货期间止", "ghqjb"},
        {u"预计方量", "ordqty"},
        {u"预估每方耗油(升/方)", "mfhy"},
        {u"预估每升行程(公里/升)", "msxc"},
        {u"搅拌车运能(方/趟)", "jbcyn"},
        {u"搅拌车用油(升)", "jbcyy"},
        {u"泵车用油(升)", "bcyy"},
        {u"累积用油(升)", "ljyy"},
        {u"累积用油成本(元)", "ljyycb"},
        {u"每方油耗成本(元)", "mfyhcb"},
        {u"外借泵费用(方/元)", "ygwjbfy"},
        {u"外借车费用(方/元)", "ygwjcfy"},
        {u"变动费用合计(元)", "bdfy"},
        {u"最大应收款", "zdysk"},
        {u"信用比例", "xybl"},
        {u"平均周转天数", "pjzzts"},
        {u"帐龄(月)", "zl"},
        {u"参考利息支出金额(元)", "cklxzc"},
        {u"客户与我方合作中的项目数(不含已结案)", "hzzgs"},
        {u"合作中方量", "hzzfl"},
        {u"合作中金额", "hzzje"},
        {u"客户与我方合作过的项目数(含已结案)", "hzggs"},
        {u"合作过方量", "hzgfl"},
        {u"合作过金额", "hzgje"},
        {u"含矿粉利润合计(元)", "thkflr"},
        {u"每方获利(元)", "mfhl"},
        {u"无矿粉利润合计(元)", "twkflr"},
        {u"无矿粉每方获利(元)", "wkfhl"}};
    for (const auto& [caption, field] : results) {
        auto* edit =
            block.add<ui::DbEdit>(at / 3, at % 3, QString::fromUtf16(caption), QString::fromLatin1(field));
        edit->keepReadOnly = true;
        edit->setReadOnly(true);
        ++at;
    }
    panel->addWidget(editors);

    pgcDetail = new QTabWidget(pnlMain);
    pgcDetail->setObjectName(QStringLiteral("pgcDetail"));
    ui::GridTableView* costMx =
        caseLinesPage(pgcDetail, QStringLiteral("tsCostMx"), QStringLiteral("每方成本及利润"), qryCostMx,
                      {{u"砼强度", "stgid", 70},
                       {u"单价", "uniprice", 70},
                       {u"方量", "qty", 80},
                       {u"含矿粉材料成本", "hamt", 90},
                       {u"无矿粉材料成本", "wamt", 90},
                       {u"固定费用", "gdfy", 70},
                       {u"变动费用", "bdfy", 70},
                       {u"方量比例(%)", "qtybl", 80},
                       {u"含矿粉每方利润", "hkflr", 90},
                       {u"无矿粉每方利润", "wkflr", 90},
                       {u"含矿粉利润", "thkflr", 90},
                       {u"无矿粉利润", "twkflr", 90}});
    ui::GridTableView* matPrice =
        caseLinesPage(pgcDetail, QStringLiteral("tsMatPrice"), QStringLiteral("材料单价"), qryMatPrice,
                      {{u"材料编号", "matid", 80},
                       {u"材料名称", "matname", 120},
                       {u"规格", "matspec", 100},
                       {u"单价(元/吨)", "price", 80}});
    // Each suffix is joined to the window title to form the key under which that grid's column
    // widths are stored, so changing a suffix or the title detaches the widths saved before.
    layouts_ = {{costMx, QStringLiteral("CostMx")}, {matPrice, QStringLiteral("MatPrice")}};
    // Both recipe pages have the same columns and differ in dataset, names and suffix, so one loop
    // builds them and registers them for the saved widths.
    for (auto [page, title, lines, suffix] : {std::tuple{u"tsHKFPB", u"含矿粉配比成本", &qryHKFPB, u"HKFPB"},
                                              std::tuple{u"tsWKFPB", u"无矿粉配比成本", &qryWKFPB, u"WKFPB"}})
        layouts_.emplace_back(
            caseLinesPage(pgcDetail, QString::fromUtf16(page), QString::fromUtf16(title), *lines,
                          {{u"砼强度", "tqd", 70},
                           {u"配比编号", "formulaid", 90},
                           {u"材料编号", "matid", 80},
                           {u"材料名称", "matname", 120},
                           {u"用量(公斤/方)", "qty", 80},
                           {u"单价(元/吨)", "price", 80},
                           {u"金额(元/方)", "amt", 80}}),
            QString::fromUtf16(suffix));
    addCaseGoodsPage(pgcDetail, qryGoods);
    addCasePaysPage(pgcDetail, qryPays);
    addCaseHistoryPage(pgcDetail, qryHistory);
    panel->addWidget(pgcDetail, 1);

    const std::pair<db::Dataset*, const char16_t*> bound[] = {
        {&qryCostMx, kCostMxSql}, {&qryMatPrice, kMatPriceSql},  {&qryHKFPB, kHKFSql},
        {&qryWKFPB, kWKFSql},     {&qryCase, kCaseSql},          {&qryGoods, kCaseGoodsSql},
        {&qryPays, kCasePaysSql}, {&qryHistory, kCaseHistorySql}};
    // Every statement in the table names its parameter :ordid, whatever its own column is called,
    // because bindCaseLines ties that one name to the master's ordid.
    for (const auto& [lines, sql] : bound)
        bindCaseLines(dm(), *lines, text(sql), qryMain, QStringLiteral("ordid"));
    // A new row has no case number yet, so the lines of the previously shown case are closed
    // instead of staying visible under the new one. This is why the code that shows lines again
    // must be able to open them as well as refresh them.
    qryMain.afterInsert.add([this](db::Dataset&) {
        for (const auto& [lines, sql] : {std::pair{&qryCostMx, 0},
                                         {&qryMatPrice, 0},
                                         {&qryHKFPB, 0},
                                         {&qryWKFPB, 0},
                                         {&qryGoods, 0},
                                         {&qryPays, 0},
                                         {&qryHistory, 0}}) {
            Q_UNUSED(sql);
            lines->close();
        }
    });
}

// Gives an empty string when the list is closed or has no rows, and also when the row has no case
// number yet. The button handlers take empty as nothing to do and return without a message.
QString TfrmSdsCustTotalInfo::currentCase() {
    if (!qryMain.active() || qryMain.isEmpty())
        return {};
    return qryMain.value(QStringLiteral("ordid")).toString().trimmed();
}

// An empty edit lists the estimates of every case in ordid order; a typed number must equal ordid
// exactly, with no partial match.
void TfrmSdsCustTotalInfo::spdQueryClick() {
    const QString ordid = edtOrdid->text().trimmed();
    if (ordid.isEmpty())
        dm().OpenBizQuery(text(kListSql) + text(kListOrder), qryMain);
    else
        dm().OpenBizQuery(text(kListOneSql), qryMain, {{QStringLiteral("ordid"), ordid}});
    // The rest depends on an open main list, since the detail lines take their ordid from its
    // current row.
    if (!qryMain.active())
        return;
    SetBrowseButtons();
    dsMain.setAutoEdit(false);
    // The pick list is read again with each query, so cases added since the last one can be
    // chosen.
    dm().OpenBizQuery(text(kCasesSql), qryCases, {{QStringLiteral("compid"), dm().CompID}});
    ui::showLookupItems(qryCases, dblcbOrdid, gdtv, QStringLiteral("ordid"));
    reopenResults();
    // qryCase and the three planned or historical sets are handled apart from reopenResults,
    // because a calculation leaves them unread while a query needs them renewed.
    for (db::Dataset* lines : {&qryCase, &qryGoods, &qryPays, &qryHistory}) {
        if (lines->active())
            lines->refresh();
        else
            lines->open();
    }
    readCaseLayouts(dm(), windowTitle(), layouts_);
}

// The focus decides what is saved: a focused line grid registered in layouts_ stores its own
// widths, and otherwise the base form's handling runs.
void TfrmSdsCustTotalInfo::spdColWidthClick() {
    if (!saveFocusedCaseLayout(dm(), windowTitle(), layouts_))
        forms::TfrmBaseGrid::spdColWidthClick();
}

// Reads again the four datasets that a calculation affects. Those closed by the insert hook are
// opened, the others refreshed. Call it after qryMain stands on the wanted row, because that row
// supplies ordid.
void TfrmSdsCustTotalInfo::reopenResults() {
    for (db::Dataset* lines : {&qryCostMx, &qryMatPrice, &qryHKFPB, &qryWKFPB}) {
        if (lines->active())
            lines->refresh();
        else
            lines->open();
    }
}

void TfrmSdsCustTotalInfo::spdAddClick() {
    forms::TfrmBaseGrid::spdAddClick();
    // The base form may not have started an insert; without this test the defaults below would be
    // written to a row that is not new.
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    qryMain.setValue(QStringLiteral("compid"), dm().CompID);
    // These are the seven typed inputs; starting at 0 gives each a number even when the user
    // leaves it untouched.
    for (const char* field : {"ybbl", "dcjl", "ygyj", "qtbdfy", "ywjj", "ygwjbfl", "ygwjcfl"})
        qryMain.setValue(QString::fromLatin1(field), 0);
}

void TfrmSdsCustTotalInfo::btnCalcClick() {
    // Unsaved input is refused first, because the refresh after the calculation reads the row from
    // the database again.
    if (qryMain.editing()) {
        ui::warning(text(kSaveFirst));
        return;
    }
    const QString ordid = currentCase();
    if (ordid.isEmpty())
        return;
    if (CaseFlagNow(dm(), ordid) == QLatin1String("1")) {
        ui::warning(text(kSubmittedNoEdit));
        return;
    }
    db::StoredProc proc(dm().dbcon, QStringLiteral("PSd_GetOrderInfo"));
    proc.addParam(QStringLiteral("@ordid"), db::ParamType::Text, 30, db::ParamDir::Input, ordid);
    for (const char* field : {"ybbl", "dcjl", "ywjj", "ygyj", "qtbdfy"})
        proc.addParam(QStringLiteral("@") + QLatin1String(field), db::ParamType::Number, 0,
                      db::ParamDir::Input, qryMain.value(QString::fromLatin1(field)).toDouble());
    proc.execute();
    // The position is noted before the refresh and set again afterwards, so that reopenResults
    // loads the lines for the row the user was on and not for wherever the refresh left the
    // cursor.
    const int row = qryMain.recNo();
    qryMain.refresh();
    qryMain.setRecNo(row);
    reopenResults();
}

// The state is read from the database, not from the screen's copy: another screen may have
// accepted the case meanwhile, and an accepted case is never submitted again.
void TfrmSdsCustTotalInfo::btnSubmitClick() {
    const QString ordid = currentCase();
    if (ordid.isEmpty())
        return;
    const QString flag = CaseFlagNow(dm(), ordid);
    if (flag == QLatin1String("1")) {
        ui::warning(text(kAlreadySubmitted));
        return;
    }
    // Submitted and accepted are tested apart so that each gets its own message; a flag that is
    // neither, including an empty one, goes on to the question.
    if (flag == QLatin1String("2")) {
        ui::warning(text(kAccepted));
        return;
    }
    if (ui::question(text(kAskSubmit)) != ui::mbYes)
        return;
    // The question can stay open for a while, and the flag may change meanwhile. The update's own
    // condition then matches no row and the case keeps its state.
    dm().dbcon.exec(text(kSubmitSql), {{QStringLiteral("ordid"), ordid}});
    qryCase.refresh();
    qryHistory.refresh();
}

void TfrmSdsCustTotalInfo::btnWithdrawClick() {
    const QString ordid = currentCase();
    if (ordid.isEmpty())
        return;
    const QString flag = CaseFlagNow(dm(), ordid);
    // Accepted is tested before the general check below, which would otherwise report an accepted
    // case as not submitted.
    if (flag == QLatin1String("2")) {
        ui::warning(text(kAccepted));
        return;
    }
    // Anything but '1' stops here, including the empty text that CaseFlagNow gives for a null flag
    // or an unknown case.
    if (flag != QLatin1String("1")) {
        ui::warning(text(kNotSubmitted));
        return;
    }
    if (ui::question(text(kAskWithdraw)) != ui::mbYes)
        return;
    // Guarded like the submission: if the case was accepted while the question was open, EvFlag is
    // no longer '1' and nothing is changed.
    dm().dbcon.exec(text(kWithdrawSql), {{QStringLiteral("ordid"), ordid}});
    qryCase.refresh();
}

}  // namespace torva::sales
