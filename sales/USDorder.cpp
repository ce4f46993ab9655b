/*
 * Shows contracts as a header list, qryMain, with three line tables, qryOrdb, qryOrdc and qryOrdg,
 * tied to the current contract by ordid. TfrmSDorderBase builds the widgets and data bindings in
 * its constructor, and a query then runs through OpenOrders, which opens the header before the
 * lines and the drop-down lists. Each change reported by dsMain refreshes the state labels and
 * enables or disables the panels. Writes to the lines pass CheckOrderEditState, which stops them
 * by throwing. TfrmSDorder adds the buttons of the signed-contract screen and turns into the
 * confirmation screen when NodeText carries that caption.
 */
#include "sales/USDorder.h"

#include "framework/core/Udm.h"
#include "framework/core/texts.h"
#include "framework/forms/linespage.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/dbform.h"
#include "framework/ui/dbnavigator.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"
#include "sales/salespub.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace torva::sales {

namespace {

// The list: every column of the contract with its two state texts; the screens add conditions.
constexpr char16_t kOrdersSql[] =
    uR"(select *,
  case when closed = '1' then '已结案' else '未结案' end as strClosed,
  case when ordchk = 'Y' then '已确认' else '执行中' end as strOrdChk
from SD_Ordh where compid = :compid)";
// Goes on after the last condition. This and the conditions below begin with a space because
// OpenOrders joins the pieces with nothing between them.
constexpr char16_t kOrderBy[] = uR"( order by ordid)";
// The conditions start with "and" because kOrdersSql already ends in a where clause. The number
// must match in full, unlike the date, which matches by its beginning.
constexpr char16_t kNumberCondition[] = uR"( and ordid = :ordid)";
// The typed digits are the beginning of the date: 201004 finds April 2010, never 20201004.
constexpr char16_t kDateBeginsCondition[] = uR"( and left(orddate, :len) = :orddate)";
constexpr char16_t kSignedCondition[] = uR"( and ordtype = '01')";

constexpr char16_t kGradesSql[] = uR"(select * from SD_ordb where ordid = :ordid order by stgid)";
constexpr char16_t kSurchargesSql[] = uR"(select * from SD_ordc where ordid = :ordid order by addid)";
constexpr char16_t kDistancesSql[] =
    uR"(select * from SD_ordg where ordid = :ordid order by factid, begdate)";
constexpr char16_t kDeleteGradesSql[] = uR"(delete from SD_ordb where ordid = :ordid)";
constexpr char16_t kDeleteSurchargesSql[] = uR"(delete from SD_ordc where ordid = :ordid)";
constexpr char16_t kDeleteDistancesSql[] = uR"(delete from SD_ordg where ordid = :ordid)";

constexpr char16_t kSalesmenSql[] =
    uR"(select empid, empname, deptid, compid from HR_employee where onoff = '1' and isSaler = '1' order by empid)";
constexpr char16_t kFactoriesSql[] = uR"(select FACTID, FACTNAME from pub_factory order by FACTID)";

constexpr char16_t kCustomerLookupSql[] = uR"(select custid,longName from crm_customer )";
constexpr char16_t kGradeLookupSql[] = uR"(select stgid,strength,stdprice  from sd_Price )";
constexpr char16_t kSurchargeLookupSql[] = uR"(select addid,addname,addMoney  from sd_addPrice )";
constexpr char16_t kConfirmedCondition[] = uR"( and ordchk = 'Y')";

const char16_t kAskNumberOrMonth[] = u"请输入合同号或合同签约年月！";
const char16_t kConfirmed[] = u"此合同已经确认！不能再编辑！";
const char16_t kClosed[] = u"此合同已经结案！不能再编辑！";
const char16_t kUsed[] = u"此笔数据已经被后面流程的数据使用，不能删除!";
const char16_t kChooseCustomer[] = u"请先选择客户！";
const char16_t kSaveFirst[] = u"请先保存!";
const char16_t kNumberTooLong[] = u"合同编号不能超过12位！";
const char16_t kTransferOnly[] =
    u"系统参数设置中已经启用合同抛砖功能！请在CRM信评管理中新建案件，然后通过CRM系统抛砖合同至销售管理系统中"
    u"！";
const char16_t kConfirmCaption[] = u"合同确认作业";

// Limits both the header editor and the check before a post. The text of kNumberTooLong names the
// same 12, so the two have to change together.
constexpr int kOrdidLength = 12;

}  // namespace

TfrmSDorderBase::TfrmSDorderBase(QWidget* parent, bool cash)
    : forms::TfrmBaseGrid(parent),
      qryOrdb(this),
      qryOrdc(this),
      qryOrdg(this),
      qrySaler(this),
      qryFactory(this) {
    // The two lists only feed drop-downs, so nothing may be written back through them.
    qrySaler.setReadOnly(true);
    qryFactory.setReadOnly(true);
    // The list also selects the computed strClosed and strOrdChk, so the table and the key that
    // identify a row for writing are named here.
    qryMain.setUpdateTable(QStringLiteral("SD_Ordh"), {QStringLiteral("ordid")});
    gdtv->addColumn(cash ? QStringLiteral("合同代号") : QStringLiteral("合同编号"), QStringLiteral("ordid"),
                    100);
    gdtv->addColumn(QStringLiteral("工程名称"), QStringLiteral("EngName"), 160);
    gdtv->addColumn(QStringLiteral("送货地址"), QStringLiteral("SendAddr"), 160);
    gdtv->addColumn(QStringLiteral("客户代号"), QStringLiteral("custid"), 80);

    buildQueryPanel();
    // This layout has to exist before buildHeader and buildLines run, because both add their
    // panels through pnlMain->layout(). Their order here is the order on the screen: header,
    // payment panel, line pages.
    auto* layout = new QVBoxLayout(pnlMain);
    layout->setContentsMargins(4, 4, 4, 4);
    buildHeader(cash);
    buildLines();

    // The editor's own limit covers typing only; this one also covers a number set by code. Outer
    // blanks are not counted, so 12 characters between blanks pass and 13 are refused. Throwing
    // keeps the post from going ahead.
    qryMain.beforePost.add([](db::Dataset& d) {
        if (d.value(QStringLiteral("ordid")).toString().trimmed().size() > kOrdidLength)
            throw db::RefusedError(text(kNumberTooLong));
    });
    // The lines go with their contract, in the transaction of the delete (DeleteOrder).
    qryMain.beforeDelete.add([this](db::Dataset& d) {
        // The key is read while the contract is still the current row. The statements go straight
        // to the connection, so the beforeDelete guards that bindLines puts on the line datasets
        // do not run for them; the callers of DeleteOrder check the contract's state first.
        const db::Params key{{QStringLiteral("ordid"), d.value(QStringLiteral("ordid"))}};
        for (const char16_t* sql : {kDeleteGradesSql, kDeleteSurchargesSql, kDeleteDistancesSql})
            dm().dbcon.exec(text(sql), key);
    });
    // The labels and the enabled panels both derive from the current row, so they are refreshed
    // together. FollowOrderState is virtual, and a derived screen's own version runs here as well.
    connect(&dsMain, &ui::DataSource::changed, this, [this] {
        showOrderLabels();
        FollowOrderState();
    });
}

void TfrmSDorderBase::buildQueryPanel() {
    // The cast is unchecked: the query panel must have been given a horizontal layout by the base
    // form.
    auto* panel = static_cast<QHBoxLayout*>(pnlQry->layout());
    // This is the search field of the query panel. The header editor bound to the contract's
    // number is edtordid, which differs only in the case of one letter.
    edtOrdid = new QLineEdit(pnlQry);
    edtOrdid->setObjectName(QStringLiteral("edtOrdid"));
    edtOrdid->setMaximumWidth(140);
    edtDate = new QLineEdit(pnlQry);
    edtDate->setObjectName(QStringLiteral("edtDate"));
    edtDate->setMaximumWidth(100);
    // Positions 0 to 3 put the search fields in front of whatever the panel already holds.
    panel->insertWidget(0, new QLabel(QStringLiteral("合同编号"), pnlQry));
    panel->insertWidget(1, edtOrdid);
    panel->insertWidget(2, new QLabel(QStringLiteral("合同日期"), pnlQry));
    panel->insertWidget(3, edtDate);
}

void TfrmSDorderBase::buildHeader(bool cash) {
    using ui::DbCheckBox;
    using ui::DbComboBox;
    using ui::DbDateEdit;
    using ui::DbEdit;
    using ui::DbLookupCombo;
    pnlHead = new QWidget(pnlMain);
    pnlHead->setObjectName(QStringLiteral("pnlHead"));
    auto* headGrid = new QGridLayout(pnlHead);
    headGrid->setContentsMargins(0, 0, 0, 0);
    headGrid->setVerticalSpacing(3);
    // Editors are placed by row and by one of three caption-and-editor pairs, 0 to 2. An editor
    // that spans two pairs, such as EngName at pair 0, leaves only pair 2 free for its neighbour.
    ui::EditorGrid head(headGrid, &dsMain, 3, QStringLiteral("edt"));
    head.setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);

    edtordid = head.add<DbEdit>(0, 0, QStringLiteral("合同编号"), QStringLiteral("ordid"), true);
    edtordid->keyField = true;
    edtordid->setMaxLength(kOrdidLength);
    edtordfactid =
        head.add<DbLookupCombo>(0, 1, QStringLiteral("签约单位"), QStringLiteral("ordfactid"), true);
    // The two state labels share one cell of the grid, so they sit in a small widget of their own.
    // Their texts come from showOrderLabels and are not bound to a field.
    auto* states = new QWidget(pnlHead);
    auto* stateRow = new QHBoxLayout(states);
    stateRow->setContentsMargins(0, 0, 0, 0);
    lblStrOrdChk = new QLabel(states);
    lblStrOrdChk->setObjectName(QStringLiteral("lblStrOrdChk"));
    lblStrClosed = new QLabel(states);
    lblStrClosed->setObjectName(QStringLiteral("lblStrClosed"));
    for (QLabel* label : {lblStrOrdChk, lblStrClosed}) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        label->setStyleSheet(QStringLiteral("color: red"));
        stateRow->addWidget(label);
    }
    stateRow->addStretch();
    head.place(0, 2, {}, states);

    // This call also fills btnCustid, so it must come before the click is connected at the end of
    // the method.
    edtCustid = head.addWithButton<DbEdit>(1, 0, QStringLiteral("客户信息"), QStringLiteral("Custid"), false,
                                           btnCustid, QStringLiteral("btnCustid"));
    edtcustName = head.add<DbEdit>(1, 1, {}, QStringLiteral("custName"), false, 2);
    head.add<DbEdit>(2, 0, QStringLiteral("工程名称"), QStringLiteral("EngName"), true, 2);
    head.add<DbEdit>(2, 2, QStringLiteral("施工部位"), QStringLiteral("workpart"));
    head.add<DbEdit>(3, 0, QStringLiteral("送货地址"), QStringLiteral("SendAddr"), true, 2);
    edtempid = head.add<DbLookupCombo>(3, 2, QStringLiteral("业务员"), QStringLiteral("empid"), true);
    head.add<DbEdit>(4, 0, QStringLiteral("联系人"), QStringLiteral("LinkMan"));
    head.add<DbEdit>(4, 1, QStringLiteral("手机"), QStringLiteral("LinkTel"));
    edtplacetype =
        head.add<DbLookupCombo>(4, 2, QStringLiteral("工地类别"), QStringLiteral("placetype"), true);
    edtplacetype->setItems(siteTypeItems());
    // The three dates fill row 5 from left to right. The slashes are for display only: the date
    // query compares orddate with plain digits such as 201004.
    for (const auto& [pair, caption, field] :
         {std::tuple{0, u"合同开始日期", "orddate"}, std::tuple{1, u"异动生效日期", "ordtxdate"},
          std::tuple{2, u"有效日期", "ordh38"}})
        head.add<DbDateEdit>(5, pair, QString::fromUtf16(caption), QString::fromLatin1(field))
            ->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    head.add<DbDateEdit>(6, 0, QStringLiteral("完备前出货截止日期"), QStringLiteral("relastdate"))
        ->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    head.addCheck(6, 1, QStringLiteral("证照是否完备"), QStringLiteral("reFlag"));
    // The flag after the field name marks a required editor, so the limit is required for cash
    // contracts and optional for signed ones.
    edtmaxqty = head.add<DbEdit>(7, 0, QStringLiteral("额度"), QStringLiteral("maxqty"), cash);
    edtordqty = head.add<DbEdit>(7, 1, QStringLiteral("签约方量"), QStringLiteral("ordqty"));
    edtordamt = head.add<DbEdit>(7, 2, QStringLiteral("签约金额"), QStringLiteral("ordamt"));
    edtordqty->keepReadOnly = cash;
    edtordamt->keepReadOnly = cash;
    head.add<DbEdit>(8, 0, QStringLiteral("介绍人"), QStringLiteral("Introducer"));
    // The fee shares its cell with its unit label, so the editor is bound by hand and takes the
    // spare width.
    auto* fee = new QWidget(pnlHead);
    auto* feeRow = new QHBoxLayout(fee);
    feeRow->setContentsMargins(0, 0, 0, 0);
    feeRow->addWidget(
        ui::boundEditor<DbEdit>(fee, &dsMain, QStringLiteral("IntroFee"), QStringLiteral("edtIntroFee")), 1);
    feeRow->addWidget(new QLabel(QStringLiteral("元/ 方"), fee));
    head.place(8, 1, QStringLiteral("配合费"), fee);
    head.stretchEditorColumns();
    pnlMain->layout()->addWidget(pnlHead);

    pnlPay = new QWidget(pnlMain);
    pnlPay->setObjectName(QStringLiteral("pnlPay"));
    auto* payGrid = new QGridLayout(pnlPay);
    payGrid->setContentsMargins(0, 4, 0, 0);
    payGrid->setVerticalSpacing(3);
    ui::EditorGrid pay(payGrid, &dsMain, 3, QStringLiteral("edt"));
    pay.setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtordh39 = pay.add<DbComboBox>(0, 0, QStringLiteral("结算日"), QStringLiteral("ordh39"), true);
    // The list holds 31 entries, "1" to "30" without leading zeros and then the month-end text,
    // which stands in for a 31st that not every month has.
    QStringList days;
    for (int day = 1; day <= 30; ++day) days << QString::number(day);
    days << QStringLiteral("月底");
    edtordh39->addItems(days);
    pay.add<DbDateEdit>(0, 1, QStringLiteral("最后付款日期"), QStringLiteral("paydate"))
        ->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    edtpayType = pay.add<DbComboBox>(0, 2, QStringLiteral("付款类型"), QStringLiteral("payType"));
    edtpayType->addItems({QStringLiteral("本月付本月"), QStringLiteral("次月付本月")});
    pay.add<DbEdit>(1, 0, QStringLiteral("付款比例(%)"), QStringLiteral("payPercent"));
    edtstatus =
        pay.add<DbLookupCombo>(1, 1, QStringLiteral("案件进度责任单位"), QStringLiteral("status"), false, 2);
    edtstatus->setItems(contractStatusItems());
    pay.add<DbEdit>(2, 0, QStringLiteral("付款条件"), QStringLiteral("payment"), false, 3);
    pay.stretchEditorColumns();
    pnlMain->layout()->addWidget(pnlPay);
    // The panel is built for cash contracts too and merely hidden, so its editor pointers are set
    // and FollowOrderState can use pnlPay on either screen.
    pnlPay->setVisible(!cash);

    connect(btnCustid, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { btnCustidClick(); }); });
}

void TfrmSDorderBase::buildLines() {
    pgcDetail = new QTabWidget(pnlMain);
    pgcDetail->setObjectName(QStringLiteral("pgcDetail"));
    const forms::LinesPage grades = forms::makeNavigatorPage(pgcDetail, QStringLiteral("tsOrdb"), qryOrdb);
    tsOrdb = grades.page;
    tvOrdb = grades.grid;
    navOrdb = grades.navigator;
    tvOrdb->setObjectName(QStringLiteral("tvOrdb"));
    tvOrdb->addColumn(QStringLiteral("商品代号"), QStringLiteral("stgid"), 90).editor =
        ui::EditorKind::ButtonEdit;
    tvOrdb->addColumn(QStringLiteral("强度"), QStringLiteral("strength"), 80);
    // After stgid and strength these become columns 2, 3 and 4. The read-only setting that follows
    // addresses the quantity sold as column 4, and the click handler expects stgid at 0, so a
    // column added or moved here means adjusting those numbers.
    for (const auto& [caption, field] : {std::pair{u"单价(非泵)", "uniprice"}, std::pair{u"预计方量", "qty"},
                                         std::pair{u"已售方量", "FactQty"}}) {
        ui::GridColumn& c = tvOrdb->addColumn(QString::fromUtf16(caption), QString::fromLatin1(field), 90);
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    // The sales confirmation writes the quantity sold.
    tvOrdb->column(4).readOnly = true;
    pgcDetail->addTab(tsOrdb, QStringLiteral("合同明细"));

    const forms::LinesPage surcharges =
        forms::makeNavigatorPage(pgcDetail, QStringLiteral("tsOrdc"), qryOrdc);
    tsOrdc = surcharges.page;
    tvOrdc = surcharges.grid;
    navOrdc = surcharges.navigator;
    tvOrdc->setObjectName(QStringLiteral("tvOrdc"));
    tvOrdc->addColumn(QStringLiteral("加价代码"), QStringLiteral("addid"), 90).editor =
        ui::EditorKind::ButtonEdit;
    tvOrdc->addColumn(QStringLiteral("加价名称"), QStringLiteral("addname"), 120);
    tvOrdc->addColumn(QStringLiteral("加价金额"), QStringLiteral("addmoney"), 90).alignment =
        Qt::AlignRight | Qt::AlignVCenter;
    pgcDetail->addTab(tsOrdc, QStringLiteral("加价条件"));

    const forms::LinesPage distances = forms::makeNavigatorPage(pgcDetail, QStringLiteral("tsOrdg"), qryOrdg);
    tsOrdg = distances.page;
    tvOrdg = distances.grid;
    navOrdg = distances.navigator;
    tvOrdg->setObjectName(QStringLiteral("tvOrdg"));
    // The drop-down stays without entries until OpenOrders has read the factory list and sets this
    // column's items by its position, 0.
    tvOrdg->addColumn(QStringLiteral("厂别"), QStringLiteral("factid"), 110).editor =
        ui::EditorKind::LookupCombo;
    tvOrdg->addColumn(QStringLiteral("起算日期"), QStringLiteral("begdate"), 90);
    ui::GridColumn& zone = tvOrdg->addColumn(QStringLiteral("区域代号"), QStringLiteral("regid"), 70);
    zone.editor = ui::EditorKind::Combo;
    zone.comboItems = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
    tvOrdg->addColumn(QStringLiteral("各厂距离(KM)"), QStringLiteral("distance"), 90).alignment =
        Qt::AlignRight | Qt::AlignVCenter;
    pgcDetail->addTab(tsOrdg, QStringLiteral("各厂距离"));
    pnlMain->layout()->addWidget(pgcDetail);
    // Only the line pages get a stretch factor, so they take the height left over by the header
    // and the payment panel.
    static_cast<QVBoxLayout*>(pnlMain->layout())->setStretchFactor(pgcDetail, 1);

    bindLines(qryOrdb, text(kGradesSql));
    bindLines(qryOrdc, text(kSurchargesSql));
    bindLines(qryOrdg, text(kDistancesSql));
    // Comes on top of the handler from bindLines that sets ordid. The date is stored as digits, so
    // 3 April 2010 becomes 20100403, and such text sorts in date order within a factory, as
    // kDistancesSql asks.
    qryOrdg.onNewRecord.add([this](db::Dataset& d) {
        d.setValue(QStringLiteral("factid"), dm().FactID);
        d.setValue(QStringLiteral("begdate"), Now().date().toString(QStringLiteral("yyyyMMdd")));
    });
    // Only the first column opens the picker; clicks reported for another column are ignored.
    connect(tvOrdb, &ui::GridTableView::editButtonClicked, this, [this](int, int column) {
        if (column == 0)
            forms::runHandler([this] { colStgidPropertiesButtonClick(); });
    });
    connect(tvOrdc, &ui::GridTableView::editButtonClicked, this, [this](int, int column) {
        if (column == 0)
            forms::runHandler([this] { colAddidPropertiesButtonClick(); });
    });
}

// Every path that writes or deletes a line passes the edit guard, whichever control started it.
void TfrmSDorderBase::bindLines(db::Dataset& lines, const QString& sql) {
    // The statements take :ordid from the current row of qryMain through the master link, so the
    // lines shown belong to that contract.
    lines.setConnection(&dm().dbcon);
    lines.setSQL(sql);
    lines.setMaster(&qryMain, {{QStringLiteral("ordid"), QStringLiteral("ordid")}});
    lines.onNewRecord.add([this](db::Dataset& d) {
        // Without a current contract the line keeps an empty ordid rather than reading a value
        // from an empty dataset.
        if (qryMain.active() && !qryMain.isEmpty())
            d.setValue(QStringLiteral("ordid"), qryMain.value(QStringLiteral("ordid")));
    });
    // The guard throws, which stops the post or delete before anything is written. It is virtual,
    // so a screen that overrides it changes the rule for the lines too.
    lines.beforePost.add([this](db::Dataset&) { CheckOrderEditState(); });
    lines.beforeDelete.add([this](db::Dataset&) { CheckOrderEditState(); });
}

void TfrmSDorderBase::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    pgcDetail->setCurrentWidget(tsOrdb);
    // Prefills the current month, for example 201004 in April 2010, so a query without further
    // typing finds that month's contracts.
    edtDate->setText(Now().toString(QStringLiteral("yyyyMM")));
}

// Conditions arrive as SQL text and their values as parameters. For a contract number the
// statement ends "where compid = :compid and ordid = :ordid order by ordid". The company is added
// here for every caller, on a copy of the parameters.
void TfrmSDorderBase::OpenOrders(const QString& condition, const db::Params& params) {
    db::Params bound = params;
    bound.set(QStringLiteral("compid"), dm().CompID);
    dm().OpenBizQuery(text(kOrdersSql) + condition + text(kOrderBy), qryMain, bound);
    // If the list did not open, the lines and drop-downs are left as they were.
    if (!qryMain.active())
        return;
    SetBrowseButtons();
    dsMain.setAutoEdit(false);
    // The lines are opened after their master and only when still closed; on later queries they
    // stay open and depend on the master link.
    for (db::Dataset* lines : {&qryOrdb, &qryOrdc, &qryOrdg})
        if (!lines->active())
            lines->open();
    // The drop-down lists are read once per form. The flag is set only when both opened, so a
    // failed read is tried again on the next query.
    if (!listsOpened_) {
        dm().OpenBizQuery(text(kSalesmenSql), qrySaler);
        dm().OpenBizQuery(text(kFactoriesSql), qryFactory);
        listsOpened_ = qrySaler.active() && qryFactory.active();
        edtempid->setItems(ui::lookupItems(qrySaler));
        edtordfactid->setItems(ui::lookupItems(qryFactory));
        tvOrdg->column(0).lookupItems = ui::lookupItems(qryFactory);
        // The column's items changed after the grid was built, so the columns are applied again.
        tvOrdg->applyColumns();
    }
    FollowOrderState();
}

void TfrmSDorderBase::CheckOrderEditState() {
    // With no current contract the guard passes silently. Passing therefore does not prove that
    // there is a row, and a caller that needs one has to test for it, as spdDeleteClick does.
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    if (qryMain.value(QStringLiteral("ordchk")).toString().trimmed() == QLatin1String("Y"))
        throw db::RefusedError(text(kConfirmed));
    if (qryMain.value(QStringLiteral("closed")).toString().trimmed() == QLatin1String("1"))
        throw db::RefusedError(text(kClosed));
}

bool TfrmSDorderBase::CheckOrderUnused(const QString& message) {
    // Returns true when no task sheet carries the number. Unlike the edit guard it warns and
    // returns false instead of throwing, so callers must test the result.
    if (!dm().ValueExists(QStringLiteral("pd_shiph"), QStringLiteral("ordid"),
                          qryMain.value(QStringLiteral("ordid")).toString().trimmed()))
        return true;
    ui::warning(message);
    return false;
}

void TfrmSDorderBase::DeleteOrder() {
    db::Transaction transaction(dm().dbcon);
    // The base method is named explicitly. A plain call would reach the override in TfrmSDorder,
    // which calls DeleteOrder again without end. An exception raised inside it leaves the method
    // before the commit.
    forms::TfrmBaseGrid::spdDeleteClick();
    transaction.commit();
}

void TfrmSDorderBase::QueryConfirmedOrders() {
    QString condition;
    db::Params params;
    // Fills condition and params by reference. When it returns false, no query runs and the
    // present list stays.
    if (!ContractQueryCondition(edtOrdid->text().trimmed(), edtDate->text().trimmed(), qryMain, condition,
                                params))
        return;
    OpenOrders(condition + text(kConfirmedCondition), params);
}

void TfrmSDorderBase::DeleteUnconfirmedOrder(const QString& confirmed, const QString& used) {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    // Looks at the confirmation alone, not at the closed flag, and warns where CheckOrderEditState
    // would throw. The field test comes first, so the database is asked about task sheets only for
    // an unconfirmed contract.
    if (qryMain.value(QStringLiteral("ordchk")).toString().trimmed() == QLatin1String("Y")) {
        ui::warning(confirmed);
        return;
    }
    if (!CheckOrderUnused(used))
        return;
    DeleteOrder();
}

void TfrmSDorderBase::SetNewOrderDefaults(const QString& ordtype) {
    // Writes into the current record, so qryMain must already be inserting. Now is passed on so
    // that the defaults use the same replaceable clock as the query panel.
    SetNewContractDefaults(qryMain, windowTitle(), ordtype, Now());
    if (ordtype == QLatin1String("01"))
        qryMain.setValue(QStringLiteral("EvFlag"), QStringLiteral("2"));
}

// The texts of the list's strOrdChk and strClosed, from the row as it stands, so a contract just
// saved or re-read shows its state at once.
void TfrmSDorderBase::showOrderLabels() {
    // Clears the texts so that the state of the contract shown before does not remain beside an
    // empty header.
    if (!qryMain.active() || qryMain.isEmpty()) {
        lblStrOrdChk->clear();
        lblStrClosed->clear();
        return;
    }
    // The same tests as the case expressions in kOrdersSql, and the texts have to stay equal to
    // those. A value other than 'Y', including null, reads as not yet confirmed.
    const bool confirmed = qryMain.value(QStringLiteral("ordchk")).toString().trimmed() == QLatin1String("Y");
    const bool closed = qryMain.value(QStringLiteral("closed")).toString().trimmed() == QLatin1String("1");
    lblStrOrdChk->setText(confirmed ? QStringLiteral("已确认") : QStringLiteral("执行中"));
    lblStrClosed->setText(closed ? QStringLiteral("已结案") : QStringLiteral("未结案"));
}

void TfrmSDorderBase::FollowOrderState() {
    // An empty or closed dataset counts as unconfirmed, which leaves the panels and spdAudit
    // enabled. The closed flag has no part here: a closed but unconfirmed contract keeps its
    // panels enabled, and CheckOrderEditState is what refuses its changes.
    const bool confirmed = qryMain.active() && !qryMain.isEmpty() &&
                           qryMain.value(QStringLiteral("ordchk")).toString().trimmed() == QLatin1String("Y");
    spdAudit->setEnabled(!confirmed);
    spdAntiAudit->setEnabled(confirmed);
    pnlHead->setEnabled(!confirmed);
    pnlPay->setEnabled(!confirmed);
    for (QWidget* page : {tsOrdb, tsOrdc, tsOrdg}) page->setEnabled(!confirmed);
}

void TfrmSDorderBase::gdtvCellClick() {
    forms::TfrmBaseGrid::gdtvCellClick();
    FollowOrderState();
    // A disabled header cannot hold the keyboard focus, so it goes back to the grid for a
    // confirmed contract.
    if (!pnlHead->isEnabled())
        gdtv->setFocus();
}

void TfrmSDorderBase::btnCustidClick() {
    // The chosen customer is written into the current record, so outside insert or edit the button
    // does nothing.
    if (!qryMain.editing())
        return;
    core::Tdm& d = dm();
    d.LookupSQL = text(kCustomerLookupSql);
    // The lookup settings live in the shared data module, so parameters left by an earlier lookup
    // are cleared.
    d.LookupParams = {};
    // Target and source fields pair by position: custid goes to Custid and longName to custName.
    // Both lists must keep the same length and order.
    d.LookupTargetFields = QStringLiteral("Custid;custName");
    d.LookupSourceFields = QStringLiteral("custid;longName");
    d.LookupCaptions = QStringLiteral("客户代号;客户名称");
    d.LookupSearchField = QStringLiteral("longName");
    d.LookupTitle = QStringLiteral("客户名称");
    d.ShowLookup(qryMain);
}

namespace {

// Each chosen row of the lookup becomes a new line; the empty line opened for the dialog is
// dropped again when nothing was chosen.
void pickLines(core::Tdm& d, db::Dataset& lines, const char16_t* sql, const QString& fields,
               const QString& sourceFields, const QString& captions) {
    // Closed line datasets cannot take a new row, so the user is told to save first.
    if (!lines.active())
        throw db::RefusedError(text(kSaveFirst));
    // A line already being entered or changed is used as it is; a new one is appended only when
    // there is none.
    if (!lines.editing())
        lines.append();
    d.LookupSQL = text(sql);
    d.LookupParams = {};
    d.LookupTargetFields = fields;
    d.LookupSourceFields = sourceFields;
    d.LookupCaptions = captions;
    d.ShowMultiLookup(lines);
    // Only an untouched new line is cancelled. A line opened for editing, or a new one that
    // already holds input, is kept even if nothing was picked.
    if (lines.state() == db::Dataset::State::Insert && !lines.modified())
        lines.cancel();
}

}  // namespace

void TfrmSDorderBase::colStgidPropertiesButtonClick() {
    // The tests run from left to right, so the customer is read only when there is a row. A
    // customer of blanks counts as none.
    if (!qryMain.active() || qryMain.isEmpty() ||
        qryMain.value(QStringLiteral("Custid")).toString().trimmed().isEmpty())
        throw db::RefusedError(text(kChooseCustomer));
    // The third pair copies stdprice into uniprice, so the line starts from the list price.
    pickLines(dm(), qryOrdb, kGradeLookupSql, QStringLiteral("stgid;strength;uniprice"),
              QStringLiteral("stgid;strength;stdprice"), QStringLiteral("商品代号;商品强度;非泵单价"));
}

void TfrmSDorderBase::colAddidPropertiesButtonClick() {
    if (!qryMain.active() || qryMain.isEmpty() ||
        qryMain.value(QStringLiteral("Custid")).toString().trimmed().isEmpty())
        throw db::RefusedError(text(kChooseCustomer));
    // Works like the grade picker; the surcharge's listed amount becomes the line's addmoney.
    pickLines(dm(), qryOrdc, kSurchargeLookupSql, QStringLiteral("addid;addname;addmoney"),
              QStringLiteral("addid;addname;addMoney"), QStringLiteral("加价编号;加价名称;加价单价"));
}

// Passing false selects the signed-contract header, with the payment panel visible and quantity
// and amount open to input.
TfrmSDorder::TfrmSDorder(QWidget* parent) : TfrmSDorderBase(parent, false) {
    setObjectName(QStringLiteral("frmSDorder"));
    setWindowTitle(QStringLiteral("签约合同管理"));
    // The audit buttons follow the audit right.
    spdAudit->setProperty("Tag", 0);
    spdAntiAudit->setProperty("Tag", 0);
}

bool TfrmSDorder::ConfirmMode() const {
    // Compared afresh on each call, not stored. FormShow relies on it for the button texts, so
    // NodeText has to be set before the form is shown.
    return NodeText.trimmed() == text(kConfirmCaption);
}

void TfrmSDorder::FormShow() {
    TfrmSDorderBase::FormShow();
    if (ConfirmMode()) {
        spdAudit->setText(QStringLiteral("确认"));
        spdAntiAudit->setText(QStringLiteral("取消"));
    }
}

void TfrmSDorder::spdQueryClick() {
    const QString number = edtOrdid->text().trimmed();
    const QString date = edtDate->text().trimmed();
    if (number.isEmpty() && date.isEmpty()) {
        ui::warning(text(kAskNumberOrMonth));
        return;
    }
    QString condition;
    db::Params params;
    // A typed number takes precedence and the date is then ignored, so the month prefilled by
    // FormShow does not have to be cleared to find an older contract.
    if (!number.isEmpty()) {
        condition = text(kNumberCondition);
        params.set(QStringLiteral("ordid"), number);
    } else {
        condition = text(kDateBeginsCondition);
        // The length typed decides how wide the search is: 2010 gives 4 and finds the year, 201004
        // gives 6 and finds the month, 20100415 gives 8 and finds one day.
        params.set(QStringLiteral("len"), int(date.size()));
        params.set(QStringLiteral("orddate"), date);
    }
    // The confirmation screen lists every type, so cash contracts are confirmed there too.
    if (!ConfirmMode())
        condition += text(kSignedCondition);
    OpenOrders(condition, params);
}

void TfrmSDorder::spdAddClick() {
    if (!dm().CheckFactProp(windowTitle()))
        return;
    if (!core::ReadParmBool(QStringLiteral("CS_TRAN_ORDER"))) {
        ui::warning(text(kTransferOnly));
        return;
    }
    TfrmSDorderBase::spdAddClick();
    // The defaults are written only if the base method really started a new record; otherwise they
    // would land in whatever row is current.
    if (qryMain.state() == db::Dataset::State::Insert)
        SetNewOrderDefaults(QStringLiteral("01"));
}

void TfrmSDorder::spdEditClick() {
    if (!dm().CheckFactProp(windowTitle()))
        return;
    // Throws for a confirmed or closed contract, so the base method never puts it into edit mode.
    CheckOrderEditState();
    TfrmSDorderBase::spdEditClick();
}

void TfrmSDorder::spdDeleteClick() {
    if (!dm().CheckFactProp(windowTitle()))
        return;
    // Tested here because the edit guard lets an empty list pass, and the task-sheet check would
    // then search for an empty number.
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    // The state is checked before the task sheets and both before DeleteOrder, whose line deletes
    // do not check again.
    CheckOrderEditState();
    if (!CheckOrderUnused(text(kUsed)))
        return;
    DeleteOrder();
}

}  // namespace torva::sales
