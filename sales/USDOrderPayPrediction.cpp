/*
 * Keeps payment forecasts for contract cases: a header in qryMain, expected deliveries in qryGoods
 * and expected payments in qryPay, both linked to the header by case number. The query panel
 * builds the statement for the headers, and the line buttons change the two lists after
 * CheckCaseEditable has accepted the case. Posting a delivery computes its amount and renews the
 * totals in the header. Posting a payment derives its amount from the deliveries of the same sales
 * month, so deliveries have to be stored first. Copying, splitting and recalculating payments is
 * left to a stored procedure, after which the payments are read again.
 */
#include "sales/USDOrderPayPrediction.h"

#include "framework/core/Udm.h"
#include "framework/core/texts.h"
#include "framework/db/storedproc.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UAmPub.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"
#include "sales/salespub.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace torva::sales {

namespace {

// The cases of the login company; the query panel adds its conditions.
constexpr char16_t kCasesSql[] = uR"(select * from Sd_Order_Prediction where compid = :compid)";
// Each condition starts with a space and "and", because it is appended to a statement that already
// has a where clause.
constexpr char16_t kCaseNumberCondition[] = uR"( and ordid = :ordid)";
constexpr char16_t kCustomerCondition[] = uR"( and custid = :custid)";
constexpr char16_t kProjectCondition[] = uR"( and engName like :engname)";
constexpr char16_t kDateCondition[] = uR"( and orddate like :orddate)";
constexpr char16_t kCasesOrder[] = uR"( order by ordid)";

// The parameter is called ordid although the column is OrderID, because the master link in
// bindLines fills it under that name. Lines of the same month stay in the order of their id.
constexpr char16_t kGoodsSql[] =
    uR"(select * from Sd_Order_GoodsMx where OrderID = :ordid order by yymm, id)";
constexpr char16_t kPaySql[] =
    uR"(select * from Sd_Order_PayMx where OrderID = :ordid order by yymm, pyymm, id)";
constexpr char16_t kDeleteGoodsSql[] = uR"(delete from Sd_Order_GoodsMx where OrderID = :ordid)";
constexpr char16_t kDeletePaySql[] = uR"(delete from Sd_Order_PayMx where OrderID = :ordid)";
// Without coalesce, a case whose last delivery was deleted would give null instead of 0 for both
// sums.
constexpr char16_t kDeliverySumsSql[] =
    uR"(select coalesce(sum(qty), 0), coalesce(sum(amt), 0) from Sd_Order_GoodsMx where OrderID = :ordid)";
// For a payment line: the amount of its sales month's deliveries, the rates of the month's other
// payment lines, and the sales month when the case delivers in it.
constexpr char16_t kPayCheckSql[] =
    uR"(select (select coalesce(sum(amt), 0) from Sd_Order_GoodsMx where OrderID = :ordid and yymm = :yymm),
  (select coalesce(sum(pRate), 0) from Sd_Order_PayMx where OrderID = :ordid and yymm = :yymm and id <> :id),
  (select max(yymm) from Sd_Order_GoodsMx where OrderID = :ordid and yymm = :yymm))";
constexpr char16_t kCustomerNameSql[] = uR"(select longname from CRM_Customer where custid = :custid)";

const char16_t kAskCondition[] = u"请至少输入一个查询条件！";
const char16_t kQueryFirst[] = u"请先查询数据！";
const char16_t kCaseClosed[] = u"此案件已经结案，不能再编辑！";
const char16_t kCaseConfirmed[] = u"此案件已经确认，不能再编辑！";
const char16_t kCaseSubmitted[] = u"此案件已经送审，不能再编辑！";
const char16_t kCustomerIncomplete[] = u"客户信息不完整！";
const char16_t kAskMonths[] = u"请输入平均拆分的月数！";
const char16_t kAskDeleteLine[] = u"确定要删除当前记录吗？";
const char16_t kBadDeliveryMonth[] =
    u"您录入的数据有误:请检查您输入的销货年月:%1 "
    u"格式是否为：yyyyMM格式!\n销货年月必须介于此合同的开始日期：%2和最后付款日期：%3 之间!";
const char16_t kRatesOver[] = u"销货年月：%1 的付款比率之和大于100%";
const char16_t kNoDeliveryMonth[] = u"您输入的销货年月%1不存在！";
const char16_t kBadPayDay[] = u"付款日期:%1 输入错误！";
const char16_t kCaption[] = u"案件付款预估";

// The same limit serves the editor, the check before posting and the width of the procedure's
// @OrderID parameter.
constexpr int kOrdidLength = 20;

// Rounds to two decimals, halves away from zero. The small nudge makes up for binary fractions:
// 1.005 * 100 comes out just below 100.5 and would round to 100, but with 1e-7 added it rounds to
// 101 and gives 1.01. Negative values are nudged the other way, so -1.005 gives -1.01.
double round2(double value) {
    return std::round(value * 100.0 + (value >= 0 ? 1e-7 : -1e-7)) / 100.0;
}

}  // namespace

TfrmSDOrderPayPrediction::TfrmSDOrderPayPrediction(QWidget* parent)
    : forms::TfrmBaseGrid(parent),
      qryGoods(this),
      qryPay(this),
      qryEmployee(this),
      qryFactory(this),
      qryEvFlag(this) {
    setObjectName(QStringLiteral("frmSDOrderPayPrediction"));
    setWindowTitle(text(kCaption));
    for (db::Dataset* list : {&qryEmployee, &qryFactory, &qryEvFlag}) list->setReadOnly(true);
    // Cases are written back by their number, and the lines refer to that same number.
    qryMain.setUpdateTable(QStringLiteral("Sd_Order_Prediction"), {QStringLiteral("ordid")});
    gdtv->addColumns({{u"签约单位", u"ordfactid", 80},
                      {u"合同编号", u"ordid", 110},
                      {u"客户信息", u"Custid", 80},
                      {u"客户名称", u"custname", 140},
                      {u"业务员", u"empid", 70},
                      {u"工程名称", u"EngName", 140},
                      {u"联系人", u"LinkMan", 70},
                      {u"合同开始日期", u"orddate", 90},
                      {u"有效日期", u"ordh38", 90},
                      {u"异动生效日期", u"ordtxdate", 90},
                      {u"工地类别", u"placetype", 70},
                      {u"完备前出货截止日期", u"relastdate", 90},
                      {u"证照是否完备", u"crDefault", 70},
                      {u"结算日", u"ordh39", 60},
                      {u"最后付款日期", u"paydate", 90},
                      {u"配合费", u"IntroFee", 60},
                      {u"手机", u"LinkTel", 90},
                      {u"送货地址", u"SendAddr", 140},
                      {u"施工部位", u"workpart", 90},
                      {u"额度", u"maxqty", 80},
                      {u"案件进度责任单位", u"status", 90},
                      {u"付款类型", u"payType", 80},
                      {u"付款比例(%)", u"payPercent", 70},
                      {u"签约方量", u"ordqty", 80},
                      {u"签约金额", u"ordamt", 90},
                      {u"介绍人", u"Introducer", 70},
                      {u"状态", u"EvFlag", 70}});
    // The first and the last column show codes through lookups. FormCreate fills them by the same
    // positions, so a column added before the first or after the last breaks the match.
    gdtv->column(0).editor = ui::EditorKind::LookupCombo;
    gdtv->column(gdtv->columnCount() - 1).editor = ui::EditorKind::LookupCombo;

    buildQueryPanel();
    // The layout has to exist before buildHeader and buildLines, which both fetch it from pnlMain.
    // Their order puts the header above the lines.
    auto* layout = new QVBoxLayout(pnlMain);
    layout->setContentsMargins(4, 4, 4, 4);
    buildHeader();
    buildLines();

    // The length is checked here as well as in the editor, since a value can also reach the field
    // without being typed. Blanks at either end do not count.
    qryMain.beforePost.add([](db::Dataset& d) {
        if (d.value(QStringLiteral("ordid")).toString().trimmed().size() > kOrdidLength)
            throw db::RefusedError(QStringLiteral("案件编号不能超过20位！"));
    });
    // A case being inserted has no stored lines yet, so both lists are closed. LineAdd and
    // LineEdit do nothing on a closed list, and spdQueryClick opens the lists again.
    qryMain.afterInsert.add([this](db::Dataset&) {
        for (db::Dataset* lines : {&qryGoods, &qryPay}) lines->close();
    });
    // The lines go with their case, in the transaction of the delete.
    qryMain.beforeDelete.add([this](db::Dataset& d) {
        const db::Params key{{QStringLiteral("ordid"), d.value(QStringLiteral("ordid"))}};
        for (const char16_t* sql : {kDeleteGoodsSql, kDeletePaySql}) dm().dbcon.exec(text(sql), key);
    });
}

// Puts the four inputs in front of whatever the panel already holds: the running index "at" starts
// at 0 and moves on by one for each widget inserted.
void TfrmSDOrderPayPrediction::buildQueryPanel() {
    auto* panel = static_cast<QHBoxLayout*>(pnlQry->layout());
    int at = 0;
    const auto add = [&](const QString& label, QLineEdit*& edit, const QString& name, int width) {
        edit = new QLineEdit(pnlQry);
        edit->setObjectName(name);
        edit->setMaximumWidth(width);
        panel->insertWidget(at++, new QLabel(label, pnlQry));
        panel->insertWidget(at++, edit);
    };
    add(QStringLiteral("案件编号"), edtQryOrdid, QStringLiteral("edtQryOrdid"), 130);
    add(QStringLiteral("客户编号"), edtQryCustid, QStringLiteral("edtQryCustid"), 90);
    add(QStringLiteral("工程名称"), edtQryEngName, QStringLiteral("edtQryEngName"), 140);
    add(QStringLiteral("合同日期"), edtQryDate, QStringLiteral("edtQryDate"), 90);
    panel->insertWidget(at++, new QLabel(QStringLiteral("输入格式：YYYYMM 或 YYYYMMDD"), pnlQry));
    // The current month is preset, so a query started at once has a condition and does not run
    // into the warning for an empty panel.
    edtQryDate->setText(Now().toString(QStringLiteral("yyyyMM")));
}

void TfrmSDOrderPayPrediction::buildHeader() {
    using ui::DbComboBox;
    using ui::DbDateEdit;
    using ui::DbEdit;
    using ui::DbLookupCombo;
    auto* head = new QWidget(pnlMain);
    head->setObjectName(QStringLiteral("pnlHead"));
    auto* grid = new QGridLayout(head);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(3);
    ui::EditorGrid g(grid, &dsMain, 3, QStringLiteral("edt"));
    g.setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const auto date = [](DbDateEdit* e) { e->setDisplayFormat(QStringLiteral("yyyy/MM/dd")); };

    edtordfactid = g.add<DbLookupCombo>(0, 0, QStringLiteral("签约单位"), QStringLiteral("ordfactid"));
    auto* ordid = g.add<DbEdit>(0, 1, QStringLiteral("案件编号"), QStringLiteral("ordid"), true);
    ordid->keyField = true;
    ordid->setMaxLength(kOrdidLength);
    edtEvFlag = g.add<DbLookupCombo>(0, 2, QStringLiteral("送审状态"), QStringLiteral("EvFlag"));
    // The approval state is shown but not typed; for a new case spdAddClick sets it.
    edtEvFlag->keepReadOnly = true;
    g.addWithButton<DbEdit>(1, 0, QStringLiteral("客户信息"), QStringLiteral("Custid"), false, btnCustid,
                            QStringLiteral("btnCustid"));
    g.add<DbEdit>(1, 1, {}, QStringLiteral("custName"), false, 2);
    g.add<DbEdit>(2, 0, QStringLiteral("工程名称"), QStringLiteral("EngName"), false, 2);
    edtempid = g.add<DbLookupCombo>(2, 2, QStringLiteral("业务员"), QStringLiteral("empid"));
    g.add<DbEdit>(3, 0, QStringLiteral("送货地址"), QStringLiteral("SendAddr"), false, 2);
    g.add<DbEdit>(3, 2, QStringLiteral("施工部位"), QStringLiteral("workpart"));
    g.add<DbEdit>(4, 0, QStringLiteral("联系人"), QStringLiteral("LinkMan"));
    g.add<DbEdit>(4, 1, QStringLiteral("手机"), QStringLiteral("LinkTel"));
    g.add<DbLookupCombo>(4, 2, QStringLiteral("工地类别"), QStringLiteral("placetype"))
        ->setItems(siteTypeItems());
    date(g.add<DbDateEdit>(5, 0, QStringLiteral("合同开始日期"), QStringLiteral("orddate")));
    date(g.add<DbDateEdit>(5, 1, QStringLiteral("异动生效日期"), QStringLiteral("ordtxdate")));
    date(g.add<DbDateEdit>(5, 2, QStringLiteral("有效日期"), QStringLiteral("ordh38")));
    date(g.add<DbDateEdit>(6, 0, QStringLiteral("完备前出货截止日期"), QStringLiteral("relastdate")));
    g.addCheck(6, 1, QStringLiteral("证照是否完备"), QStringLiteral("reFlag"));
    g.add<DbEdit>(6, 2, QStringLiteral("送审次数"), QStringLiteral("evTime"))->keepReadOnly = true;
    // Quantity and amount are read-only because sumDeliveries overwrites them with the totals of
    // the delivery lines.
    g.add<DbEdit>(7, 0, QStringLiteral("签约方量(方)"), QStringLiteral("ordqty"))->keepReadOnly = true;
    g.add<DbEdit>(7, 1, QStringLiteral("签约金额(元)"), QStringLiteral("ordamt"))->keepReadOnly = true;
    g.add<DbEdit>(7, 2, QStringLiteral("配合费"), QStringLiteral("IntroFee"));
    g.add<DbEdit>(8, 0, QStringLiteral("介绍人"), QStringLiteral("Introducer"));
    auto* day = g.add<DbComboBox>(8, 1, QStringLiteral("结算日"), QStringLiteral("ordh39"));
    QStringList days;
    for (int d = 1; d <= 30; ++d) days << QString::number(d);
    // payBeforePost compares ordh39 with exactly this text to set the payment day to the end of
    // the month, so both places must change together.
    days << QStringLiteral("月底");
    day->addItems(days);
    date(g.add<DbDateEdit>(8, 2, QStringLiteral("最后付款日期"), QStringLiteral("paydate")));
    g.add<DbComboBox>(9, 0, QStringLiteral("付款类型"), QStringLiteral("payType"))
        ->addItems({QStringLiteral("本月付本月"), QStringLiteral("次月付本月")});
    g.add<DbLookupCombo>(9, 1, QStringLiteral("案件进度责任单位"), QStringLiteral("status"), false, 2)
        ->setItems(contractStatusItems());
    g.add<DbEdit>(10, 0, QStringLiteral("付款条件"), QStringLiteral("payment"), false, 3);
    g.stretchEditorColumns();
    pnlMain->layout()->addWidget(head);
    connect(btnCustid, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { btnCustidClick(); }); });
}

// Builds one tab page with a row of buttons above a grid, and hands the buttons and the view back
// through the caller's pointers. The grid starts locked, so typing is possible only after one of
// the line methods has unlocked it.
QWidget* TfrmSDOrderPayPrediction::linePage(const QString& name, ui::GridTableView*& view, db::Dataset& lines,
                                            std::initializer_list<QPushButton**> buttons,
                                            std::initializer_list<const char16_t*> texts) {
    auto* page = new QWidget(pgcLines);
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QHBoxLayout;
    // The captions are walked in step with the buttons, so both lists need the same order and
    // there must be a caption for each button. The local name hides the text() helper inside this
    // method.
    auto text = texts.begin();
    for (QPushButton** button : buttons) {
        *button = new QPushButton(QString::fromUtf16(*text++), page);
        bar->addWidget(*button);
    }
    bar->addStretch();
    layout->addLayout(bar);
    auto* grid = new ui::Grid(page);
    view = grid->view();
    view->setDataset(&lines);
    view->setAutoEdit(false);
    view->setFooterVisible(true);
    layout->addWidget(grid, 1);
    return page;
}

void TfrmSDOrderPayPrediction::buildLines() {
    pgcLines = new QTabWidget(pnlMain);
    pgcLines->setObjectName(QStringLiteral("pgcLines"));
    tsGoods = linePage(QStringLiteral("tsGoods"), tvGoods, qryGoods,
                       {&btnGoodsAdd, &btnGoodsEdit, &btnGoodsDelete, &btnGoodsSave, &btnGoodsCancel},
                       {u"新增(&A)", u"修改(&E)", u"删除(&D)", u"保存(&S)", u"取消(&C)"});
    tvGoods->setObjectName(QStringLiteral("tvGoods"));
    tvGoods->addColumn(QStringLiteral("销货年月"), QStringLiteral("yymm"), 80).editor =
        ui::EditorKind::ButtonEdit;
    tvGoods->addColumn(QStringLiteral("砼强度"), QStringLiteral("tqd"), 80).editor =
        ui::EditorKind::ButtonEdit;
    for (const auto& [caption, field] :
         {std::pair{u"销货方量", "qty"}, std::pair{u"单价", "price"}, std::pair{u"金额", "amt"}}) {
        ui::GridColumn& c = tvGoods->addColumn(QString::fromUtf16(caption), QString::fromLatin1(field), 90);
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    // Columns are addressed by position: 2 is the quantity and 4 the amount. The amount is
    // read-only because goodsBeforePost computes it from quantity and price.
    tvGoods->column(2).summary = ui::SummaryKind::Sum;
    tvGoods->column(4).summary = ui::SummaryKind::Sum;
    tvGoods->column(4).readOnly = true;
    tvGoods->applyColumns();
    pgcLines->addTab(tsGoods, QStringLiteral("预估出货明细"));

    tsPay = linePage(
        QStringLiteral("tsPay"), tvPay, qryPay,
        {&btnPayAdd, &btnPayEdit, &btnPayDelete, &btnPaySave, &btnPayCancel, &btnPayCopy, &btnPaySplit},
        {u"新增(&A)", u"修改(&E)", u"删除(&D)", u"保存(&S)", u"取消(&C)", u"复制(P)", u"拆分余款(I)"});
    // Item 0 of the page layout is the button row from linePage, and its last item is the stretch.
    // Inserting at count() - 1 therefore keeps the extra controls to the left of the stretch, in
    // the order they are added.
    auto* bar = static_cast<QHBoxLayout*>(static_cast<QVBoxLayout*>(tsPay->layout())->itemAt(0)->layout());
    edtMonths = new QLineEdit(tsPay);
    edtMonths->setObjectName(QStringLiteral("edtMonths"));
    edtMonths->setMaximumWidth(40);
    edtMonths->setValidator(new QIntValidator(0, 120, edtMonths));
    bar->insertWidget(bar->count() - 1, edtMonths);
    bar->insertWidget(bar->count() - 1, new QLabel(QStringLiteral("个月"), tsPay));
    btnPayRecalc = new QPushButton(QStringLiteral("重算金额(&R)"), tsPay);
    bar->insertWidget(bar->count() - 1, btnPayRecalc);
    tvPay->setObjectName(QStringLiteral("tvPay"));
    tvPay->addColumn(QStringLiteral("销货年月"), QStringLiteral("yymm"), 80).editor =
        ui::EditorKind::ButtonEdit;
    tvPay->addColumn(QStringLiteral("付款年月"), QStringLiteral("pyymm"), 80).editor =
        ui::EditorKind::ButtonEdit;
    for (const auto& [caption, field] : {std::pair{u"付款日", "pDate"}, std::pair{u"付款比率(%)", "pRate"},
                                         std::pair{u"付款金额", "pamt"}}) {
        ui::GridColumn& c = tvPay->addColumn(QString::fromUtf16(caption), QString::fromLatin1(field), 90);
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    tvPay->column(4).summary = ui::SummaryKind::Sum;
    // The payment amount is worked out by payBeforePost from the rate, so it is not open to
    // typing.
    tvPay->column(4).readOnly = true;
    tvPay->applyColumns();
    pgcLines->addTab(tsPay, QStringLiteral("预估付款明细"));
    pnlMain->layout()->addWidget(pgcLines);
    static_cast<QVBoxLayout*>(pnlMain->layout())->setStretchFactor(pgcLines, 1);

    // Binding comes after both pages are built, because bindLines captures the view of each list
    // by pointer.
    bindLines(qryGoods, text(kGoodsSql), QStringLiteral("Sd_Order_GoodsMx"));
    bindLines(qryPay, text(kPaySql), QStringLiteral("Sd_Order_PayMx"));
    qryGoods.beforePost.add([this](db::Dataset& d) { goodsBeforePost(d); });
    qryPay.beforePost.add([this](db::Dataset& d) { payBeforePost(d); });
    // The totals are renewed after the write, since sumDeliveries reads the stored rows and would
    // miss a line not yet posted. Payment lines need no such step, as the header holds no total of
    // them.
    qryGoods.afterPost.add([this](db::Dataset&) { sumDeliveries(); });
    qryGoods.afterDelete.add([this](db::Dataset&) { sumDeliveries(); });

    const auto on = [this](QPushButton* b, std::function<void()> f) {
        connect(b, &QPushButton::clicked, this, [f] { forms::runHandler(f); });
    };
    for (const auto& [lines, add, edit, del, save, cancel] :
         {std::tuple{&qryGoods, btnGoodsAdd, btnGoodsEdit, btnGoodsDelete, btnGoodsSave, btnGoodsCancel},
          std::tuple{&qryPay, btnPayAdd, btnPayEdit, btnPayDelete, btnPaySave, btnPayCancel}}) {
        // The lambdas outlive the loop, so they capture a plain copy of the pointer. C++17 does
        // not allow a lambda to capture a structured binding.
        db::Dataset* d = lines;
        on(add, [this, d] { LineAdd(*d); });
        on(edit, [this, d] { LineEdit(*d); });
        on(del, [this, d] { LineDelete(*d); });
        on(save, [this, d] { LineSave(*d); });
        on(cancel, [this, d] { LineCancel(*d); });
    }
    // The number tells the procedure what to do: 1 copies, 2 splits the remaining amount over the
    // months entered, 3 recalculates the amounts.
    on(btnPayCopy, [this] { RunCopyPayMx(1); });
    on(btnPaySplit, [this] { RunCopyPayMx(2); });
    on(btnPayRecalc, [this] { RunCopyPayMx(3); });
    // The column numbers follow the order of the addColumn calls above. The strength list opens
    // only while a line is being edited, whereas PickLineMonth makes its own checks.
    connect(tvGoods, &ui::GridTableView::editButtonClicked, this, [this](int, int column) {
        forms::runHandler([this, column] {
            if (column == 0)
                PickLineMonth(qryGoods, QStringLiteral("yymm"));
            else if (column == 1 && qryGoods.editing())
                lib::PickGenQuery(qryGoods, QStringLiteral("tqd"), QStringLiteral("砼强度列表"));
        });
    });
    connect(tvPay, &ui::GridTableView::editButtonClicked, this, [this](int, int column) {
        forms::runHandler([this, column] {
            if (column == 0)
                PickLineMonth(qryPay, QStringLiteral("yymm"));
            else if (column == 1)
                PickLineMonth(qryPay, QStringLiteral("pyymm"));
        });
    });
}

// A line grid takes typing only after its add or edit passed the guard.
void TfrmSDOrderPayPrediction::bindLines(db::Dataset& lines, const QString& sql, const QString& table) {
    lines.setConnection(&dm().dbcon);
    lines.setSQL(sql);
    // Lines are written back by their own id, so several lines can share a case and a month.
    lines.setUpdateTable(table, {QStringLiteral("id")});
    lines.setMaster(&qryMain, {{QStringLiteral("ordid"), QStringLiteral("ordid")}});
    // A new line takes the number of the current case. The editing test also admits a case in an
    // otherwise empty list that is just being entered.
    lines.onNewRecord.add([this](db::Dataset& d) {
        if (qryMain.active() && (!qryMain.isEmpty() || qryMain.editing()))
            d.setValue(QStringLiteral("OrderID"), qryMain.value(QStringLiteral("ordid")));
    });
    // The view is chosen by comparing addresses, so a dataset other than qryGoods is taken for the
    // payment list. The line methods below choose the same way.
    ui::GridTableView* view = &lines == &qryGoods ? tvGoods : tvPay;
    // After each of these events the grid is locked again, so the next change has to go through
    // the line buttons or the month picker.
    for (auto* event : {&lines.afterPost, &lines.afterCancel, &lines.afterOpen, &lines.afterClose})
        event->add([view](db::Dataset&) { view->setAutoEdit(false); });
}

// Builds the query itself instead of calling the base method. What the user typed goes into
// parameters and just fixed text into the statement, with one condition added per filled field.
// Number and customer must match exactly, while project and date may match any part.
void TfrmSDOrderPayPrediction::spdQueryClick() {
    const QString number = edtQryOrdid->text().trimmed();
    const QString customer = edtQryCustid->text().trimmed();
    const QString project = edtQryEngName->text().trimmed();
    const QString date = edtQryDate->text().trimmed();
    // With all fields blank the statement would return every case of the company, so the query is
    // refused.
    if (number.isEmpty() && customer.isEmpty() && project.isEmpty() && date.isEmpty()) {
        ui::warning(text(kAskCondition));
        return;
    }
    QString sql = text(kCasesSql);
    db::Params params{{QStringLiteral("compid"), dm().CompID}};
    if (!number.isEmpty()) {
        sql += text(kCaseNumberCondition);
        params.set(QStringLiteral("ordid"), number);
    }
    if (!customer.isEmpty()) {
        sql += text(kCustomerCondition);
        params.set(QStringLiteral("custid"), customer);
    }
    if (!project.isEmpty()) {
        sql += text(kProjectCondition);
        params.set(QStringLiteral("engname"), QString(QLatin1Char('%') + project + QLatin1Char('%')));
    }
    if (!date.isEmpty()) {
        sql += text(kDateCondition);
        // Typing 202403 finds dates that contain these digits, such as 20240315, and a full
        // 20240315 narrows it to that day.
        params.set(QStringLiteral("orddate"), QString(QLatin1Char('%') + date + QLatin1Char('%')));
    }
    dm().OpenBizQuery(sql + text(kCasesOrder), qryMain, params);
    if (!qryMain.active())
        return;
    SetBrowseButtons();
    // The lists are opened by the first query and again after an insert has closed them. If they
    // are already open, the master link keeps them on the current case.
    for (db::Dataset* lines : {&qryGoods, &qryPay})
        if (!lines->active())
            lines->open();
    // The suffix keeps the widths of the two line grids apart. spdColWidthClick saves under the
    // same keys, so a change has to be made in both methods.
    dm().ReadColWidths(*tvGoods, windowTitle() + QStringLiteral("GoodsMx"));
    dm().ReadColWidths(*tvPay, windowTitle() + QStringLiteral("PayMx"));
}

// Loads the lookup lists once and gives them to the header editors and to the matching list
// columns, so that both show the same text for a code.
void TfrmSDOrderPayPrediction::FormCreate() {
    forms::TfrmBaseGrid::FormCreate();
    lib::LoadEmployees(qryEmployee);
    lib::LoadFactories(qryFactory);
    lib::LoadGenQuery(qryEvFlag, QStringLiteral("送审状态"));
    edtempid->setItems(ui::lookupItems(qryEmployee));
    edtordfactid->setItems(ui::lookupItems(qryFactory));
    edtEvFlag->setItems(ui::lookupItems(qryEvFlag));
    gdtv->column(0).lookupItems = ui::lookupItems(qryFactory);
    gdtv->column(gdtv->columnCount() - 1).lookupItems = ui::lookupItems(qryEvFlag);
    gdtv->applyColumns();
}

// Tells whether the current case may be changed, and warns if not. A case has to be neither closed
// nor confirmed and must have EvFlag "0". The tests do not exclude each other: a case that is both
// closed and confirmed brings up two messages.
bool TfrmSDOrderPayPrediction::CheckCaseEditable() {
    if (!qryMain.active()) {
        ui::warning(text(kQueryFirst));
        return false;
    }
    // Without a current row the three values stay empty. An empty EvFlag is not "0", so the answer
    // is then false.
    const bool row = !qryMain.isEmpty() || qryMain.editing();
    const QString closed = row ? text(qryMain, "closed") : QString();
    const QString ordchk = row ? text(qryMain, "ordchk") : QString();
    const QString evFlag = row ? text(qryMain, "EvFlag") : QString();
    bool editable = true;
    if (closed == QLatin1String("1")) {
        ui::warning(text(kCaseClosed));
        editable = false;
    }
    if (ordchk == QLatin1String("Y")) {
        ui::warning(text(kCaseConfirmed));
        editable = false;
    }
    if (evFlag != QLatin1String("0")) {
        ui::warning(text(kCaseSubmitted));
        editable = false;
    }
    return editable;
}

// Lets the base form start the insert and fills in defaults only if it really did. EvFlag "0" is
// needed at once, because CheckCaseEditable would otherwise reject the new case, for example when
// a customer is picked.
void TfrmSDOrderPayPrediction::spdAddClick() {
    forms::TfrmBaseGrid::spdAddClick();
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    SetNewContractDefaults(qryMain, windowTitle(), QStringLiteral("01"), Now());
    qryMain.setValue(QStringLiteral("EvFlag"), QStringLiteral("0"));
}

void TfrmSDOrderPayPrediction::spdEditClick() {
    if (!CheckCaseEditable())
        return;
    forms::TfrmBaseGrid::spdEditClick();
}

void TfrmSDOrderPayPrediction::spdDeleteClick() {
    if (!CheckCaseEditable())
        return;
    // The transaction has to begin before the base delete, whose beforeDelete handler removes the
    // lines of the case first. An exception on the way skips the commit.
    db::Transaction transaction(dm().dbcon);
    forms::TfrmBaseGrid::spdDeleteClick();
    transaction.commit();
}

// Saves the widths of the grid that has the focus. If neither line grid has it, the base form
// handles the click.
void TfrmSDOrderPayPrediction::spdColWidthClick() {
    if (tvGoods->hasFocus())
        dm().SaveColWidths(*tvGoods, windowTitle() + QStringLiteral("GoodsMx"));
    else if (tvPay->hasFocus())
        dm().SaveColWidths(*tvPay, windowTitle() + QStringLiteral("PayMx"));
    else
        forms::TfrmBaseGrid::spdColWidthClick();
}

// Picks a customer for a case that is being edited and copies the customer's name into it. An
// empty choice ends the method, and an unknown customer or a null name brings a warning and leaves
// custName as it was.
void TfrmSDOrderPayPrediction::btnCustidClick() {
    if (!qryMain.editing() || !CheckCaseEditable())
        return;
    lib::PickGenQuery(qryMain, QStringLiteral("Custid"), QStringLiteral("客户编号"));
    const QString custid = text(qryMain, "Custid");
    if (custid.isEmpty())
        return;
    const QVariant name = dm().dbcon.scalar(text(kCustomerNameSql), {{QStringLiteral("custid"), custid}});
    if (name.isNull()) {
        ui::warning(text(kCustomerIncomplete));
        return;
    }
    qryMain.setValue(QStringLiteral("custName"), name.toString());
}

void TfrmSDOrderPayPrediction::LineAdd(db::Dataset& lines) {
    if (!CheckCaseEditable() || !lines.active())
        return;
    // The grid is unlocked last, so an exception from append leaves it locked.
    lines.append();
    (&lines == &qryGoods ? tvGoods : tvPay)->setAutoEdit(true);
}

void TfrmSDOrderPayPrediction::LineEdit(db::Dataset& lines) {
    if (!CheckCaseEditable() || !lines.active() || lines.isEmpty())
        return;
    lines.edit();
    (&lines == &qryGoods ? tvGoods : tvPay)->setAutoEdit(true);
}

// The question comes before the check of the case, so a locked case is reported after the user has
// agreed. Deleting a delivery also renews the header totals through afterDelete.
void TfrmSDOrderPayPrediction::LineDelete(db::Dataset& lines) {
    if (!lines.active() || lines.isEmpty())
        return;
    if (ui::question(text(kAskDeleteLine), ui::mbYes | ui::mbNo) != ui::mbYes)
        return;
    if (!CheckCaseEditable())
        return;
    lines.remove();
}

// Stores the line being edited. The cell editor is posted first, so that a value still being typed
// reaches the dataset before post runs. Without a pending change nothing is written.
void TfrmSDOrderPayPrediction::LineSave(db::Dataset& lines) {
    if (!CheckCaseEditable())
        return;
    (&lines == &qryGoods ? tvGoods : tvPay)->postEditor();
    if (lines.editing())
        lines.post();
}

// Leaves out the check of the case, since cancelling writes nothing. The afterCancel handler from
// bindLines locks the grid.
void TfrmSDOrderPayPrediction::LineCancel(db::Dataset& lines) {
    if (lines.active())
        lines.cancel();
}

// Lets the user pick a month and stores it as yyyyMM, such as 202403. An empty list is accepted if
// a first line is being entered. Once a month is picked the grid is unlocked, so the rest of the
// line can be typed.
void TfrmSDOrderPayPrediction::PickLineMonth(db::Dataset& lines, const QString& field) {
    if (!CheckCaseEditable() || !lines.active() || (lines.isEmpty() && !lines.editing()))
        return;
    if (lib::PickDateDS(lines, field, QStringLiteral("yyyyMM")))
        (&lines == &qryGoods ? tvGoods : tvPay)->setAutoEdit(true);
}

// Runs the stored procedure on the payments of the current case; at least one payment must exist.
// Splitting needs the number of months, while the other two actions pass 0 if the field is blank.
void TfrmSDOrderPayPrediction::RunCopyPayMx(int flag) {
    if (!qryPay.active() || qryPay.isEmpty())
        return;
    if (flag == 2 && edtMonths->text().trimmed().isEmpty()) {
        ui::warning(text(kAskMonths));
        return;
    }
    if (CheckCaseEditable()) {
        db::StoredProc proc(dm().dbcon, QStringLiteral("PSd_CopyPayMx"));
        proc.addParam(QStringLiteral("@OrderID"), db::ParamType::Text, 20, db::ParamDir::Input,
                      text(qryMain, "ordid"));
        proc.addParam(QStringLiteral("@userID"), db::ParamType::Text, 10, db::ParamDir::Input, dm().UserID);
        proc.addParam(QStringLiteral("@mnMonth"), db::ParamType::Integer, 0, db::ParamDir::Input,
                      edtMonths->text().trimmed().isEmpty() ? 0 : edtMonths->text().trimmed().toInt());
        proc.addParam(QStringLiteral("@Flag"), db::ParamType::Integer, 0, db::ParamDir::Input, flag);
        // A database error is shown here and not passed on, so the reload below still takes place.
        try {
            proc.execute();
        } catch (const db::DbError& e) {
            ui::errorBox(e.message());
        }
    }
    // What the procedure writes does not go through qryPay, so the list is closed and opened to
    // show it. This also happens when the case was refused.
    qryPay.close();
    qryPay.open();
}

// Checks the month of a delivery, stamps the line with user and time and computes its amount.
// Months are compared as yyyyMM text, and both ends are allowed: with orddate 20240315 and paydate
// 20240820, 202403 and 202408 pass and 202409 is refused. If paydate is empty, any month that is
// filled in lies after the end and is refused.
void TfrmSDOrderPayPrediction::goodsBeforePost(db::Dataset& d) {
    const QString start = text(qryMain, "orddate").left(6);
    const QString end = text(qryMain, "paydate").left(6);
    const QString yymm = text(d, "yymm");
    if (yymm < start || yymm > end)
        throw db::RefusedError(text(kBadDeliveryMonth).arg(yymm, start, end));
    d.setValue(QStringLiteral("updid"), dm().UserID);
    d.setValue(QStringLiteral("updtime"), Now());
    // The amount is recomputed at each post, for example 12.5 * 380 = 4750.
    d.setValue(QStringLiteral("amt"), round2(d.value(QStringLiteral("qty")).toDouble() *
                                             d.value(QStringLiteral("price")).toDouble()));
}

// Checks a payment line against the stored lines of its sales month and derives its amount. A
// refusal is thrown as RefusedError, which keeps the line from being posted.
void TfrmSDOrderPayPrediction::payBeforePost(db::Dataset& d) {
    const QString yymm = text(d, "yymm");
    const QString pyymm = text(d, "pyymm");
    const QVariant id = d.value(QStringLiteral("id"));
    // The id leaves the line itself out of the sum of rates, so changing a stored line does not
    // count its old rate. A new line has no id and passes -1, because a comparison with null would
    // be true for no row and the other rates would be lost.
    const db::ResultSet rs =
        dm().dbcon.select(text(kPayCheckSql), {{QStringLiteral("ordid"), text(qryMain, "ordid")},
                                               {QStringLiteral("yymm"), yymm},
                                               {QStringLiteral("id"), id.isNull() ? -1 : id.toLongLong()}});
    // The statement has no from clause of its own and returns exactly one row, so front() has a
    // row to return.
    const db::Row& values = rs.rows.front();
    const double tamt = values.at(0).toDouble();
    const double otherRates = values.at(1).toDouble();
    const QString tyymm = values.at(2).toString().trimmed();
    const QDate payMonth = QDate::fromString(pyymm + QStringLiteral("01"), QStringLiteral("yyyyMMdd"));
    // 202402 gives 29 days. A month that is not a valid date gives 0, and then any positive
    // payment day is refused below.
    const int tDay = payMonth.isValid() ? payMonth.daysInMonth() : 0;
    const double rate = d.value(QStringLiteral("pRate")).toDouble();
    // The tolerance keeps rates that add up to 100 from failing on binary fractions. With 70
    // already in other lines, 30 passes and 31 is refused.
    if (otherRates + rate > 100.0 + 1e-9)
        throw db::RefusedError(text(kRatesOver).arg(yymm));
    // With deliveries of 4750 in the month and a rate of 30, the payment is 1425.
    d.setValue(QStringLiteral("pamt"), round2(tamt * rate / 100.0));
    if (tyymm.isEmpty())
        throw db::RefusedError(text(kNoDeliveryMonth).arg(yymm));
    const int pDate = int(d.value(QStringLiteral("pDate")).toLongLong());
    if (tDay < pDate)
        throw db::RefusedError(text(kBadPayDay).arg(pDate));
    // For settlement at month end the day typed is replaced by the last day of the payment month,
    // such as 29 for 202402.
    if (text(qryMain, "ordh39") == QStringLiteral("月底"))
        d.setValue(QStringLiteral("pDate"), tDay);
    d.setValue(QStringLiteral("updid"), dm().UserID);
    d.setValue(QStringLiteral("updtime"), Now());
}

// Writes the sums of the stored deliveries into the header and posts it. If the case was already
// being edited, that post also stores its other pending changes. The payment amounts are not
// touched here.
void TfrmSDOrderPayPrediction::sumDeliveries() {
    if (!qryMain.active() || (qryMain.isEmpty() && !qryMain.editing()))
        return;
    const db::ResultSet rs =
        dm().dbcon.select(text(kDeliverySumsSql), {{QStringLiteral("ordid"), text(qryMain, "ordid")}});
    // An edit already under way is continued; starting one is needed only when the case is just
    // being browsed.
    if (!qryMain.editing())
        qryMain.edit();
    qryMain.setValue(QStringLiteral("ordqty"), rs.rows.front().at(0).toDouble());
    qryMain.setValue(QStringLiteral("ordamt"), rs.rows.front().at(1).toDouble());
    qryMain.post();
}

}  // namespace torva::sales
