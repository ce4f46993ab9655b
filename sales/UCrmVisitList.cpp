/*
 * Lists the visits within a range of days and edits them, showing either visits to customers or
 * visits to prospects depending on the window title. FormShow sets the default range and fills the
 * lookups, and spdQueryClick turns the filters into one statement with bound values. A new visit
 * gets its date when it is added and its number when it is posted. Posting is refused when the
 * customer number is unknown or the contract is not that customer's, and the two pickers help to
 * fill in the salesman and the contract.
 */
#include "sales/UCrmVisitList.h"

#include "framework/core/Udm.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UAmPub.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"
#include "sales/UCRMcust.h"
#include "sales/salespub.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::sales {

namespace {

constexpr char16_t kVisitsSql[] = uR"(select * from CRM_VisitList)";
// This condition opens the where clause and the ones below continue it with and, so it has to come
// first. It also means that a MainSQL set from elsewhere must not bring a where of its own.
constexpr char16_t kDateRangeCondition[] = uR"( where ddate between :begin and :end)";
constexpr char16_t kFactoryCondition[] = uR"( and factid = :factid)";
constexpr char16_t kSalesmanCondition[] = uR"( and empid = :empid)";
constexpr char16_t kCustomerCondition[] = uR"( and custid in (select custid from crm_customer))";
constexpr char16_t kProspectCondition[] = uR"( and custid not in (select custid from crm_customer))";
// Code and name form one text, parted by three spaces; spdQueryClick splits the code off again
// before filtering.
constexpr char16_t kFactoryItemsSql[] =
    uR"(select factid || '   ' || factname from pub_factory order by factid)";
constexpr char16_t kNextIdnoSql[] = uR"(select coalesce(max(idno), 0) + 1 as idno from CRM_VisitList)";
// Looks in customers and prospects alike, with the same number bound under two names. A number
// found in both tables counts 2, so the caller tests only for 0.
constexpr char16_t kCustomerKnownSql[] =
    uR"(select count(*) from (select custid from crm_customer where custid = :customer
union all select custid from CRM_PreCust where custid = :prospect) known)";
constexpr char16_t kContractOfCustomerSql[] =
    uR"(select count(*) from SD_Ordh where ordid = :ordid and Custid = :custid)";
constexpr char16_t kContractsSql[] =
    uR"(select ordid, EngName from SD_Ordh where Custid = :custid order by ordid)";

const char16_t kCustomerVisits[] = u"现有客户拜访记录";
const char16_t kSalesmen[] = u"员工编号";

QLabel* queryLabel(QWidget* panel, const QString& text) {
    return new QLabel(text, panel);
}

}  // namespace

TfrmCrmVisitList::TfrmCrmVisitList(QWidget* parent)
    : forms::TfrmBaseGrid(parent), qryEmployee(this), qryFactory(this) {
    setObjectName(QStringLiteral("frmCrmVisitList"));
    setWindowTitle(QStringLiteral("拜访记录"));

    // The panel's own controls come before the title; with them there the base builds no panel
    // from S_Tree_Qry.
    auto* query = static_cast<QHBoxLayout*>(pnlQry->layout());
    // Creates the two date boxes, so it must run before the list below, which copies their
    // pointers.
    makeQueryDates(pnlQry, dtpBegin, dtpEnd);
    cbbFact = new QComboBox(pnlQry);
    cbbFact->setObjectName(QStringLiteral("cbbFact"));
    cbbFact->setMinimumWidth(140);
    edtEmpid = new QLineEdit(pnlQry);
    edtEmpid->setObjectName(QStringLiteral("edtEmpid"));
    edtEmpid->setMaximumWidth(100);
    // Counts the insert position, so the eight widgets take places 0 to 7 in reading order, ahead
    // of anything already in the panel.
    int at = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{
             queryLabel(pnlQry, QStringLiteral("拜访日期")), dtpBegin,
             queryLabel(pnlQry, QStringLiteral("至")), dtpEnd, queryLabel(pnlQry, QStringLiteral("厂别")),
             cbbFact, queryLabel(pnlQry, QStringLiteral("业务员编号")), edtEmpid})
        query->insertWidget(at++, w);

    gdtv->addColumns({{u"序号", u"idno", 50},
                      {u"拜访日期", u"ddate", 80},
                      {u"厂别代号", u"factid", 80},
                      {u"业务员编号", u"empid", 80},
                      {u"拜访类型", u"visType", 70},
                      {u"拜访人员", u"VisMan", 70},
                      {u"联系电话", u"TelNo", 100},
                      {u"拜访时间", u"visTime", 70},
                      {u"公司名称", u"cmpName", 180},
                      {u"客户编号", u"custid", 80},
                      {u"合同编号", u"ordid", 90},
                      {u"工程名称", u"engName", 150},
                      {u"本月可收款", u"AccAmt", 90},
                      {u"可收款账龄状况", u"AccMonth", 90},
                      {u"拜访状况", u"visRem", 200},
                      {u"同行竞争状况", u"thjz", 150},
                      {u"备注信息", u"remark", 150}});

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    ui::EditorGrid block = crmEditorBlock(editors, dsMain);
    // The factory editor gets its choices only in FormShow, once qryFactory has been loaded.
    dblcbFactid =
        block.add<ui::DbLookupCombo>(0, 0, QStringLiteral("厂别代号"), QStringLiteral("factid"), true);
    dbedtEmpid = block.addWithButton<ui::DbEdit>(0, 1, QStringLiteral("业务员编号"), QStringLiteral("empid"),
                                                 true, btnEmpid, QStringLiteral("btnEmpid"));
    dbdtDdate = block.add<ui::DbDateEdit>(1, 0, QStringLiteral("拜访日期"), QStringLiteral("ddate"));
    dbcbbVisType =
        block.add<ui::DbComboBox>(1, 1, QStringLiteral("拜访类型"), QStringLiteral("visType"), true);
    dbedtVisMan = block.add<ui::DbEdit>(2, 0, QStringLiteral("拜访人员"), QStringLiteral("VisMan"), true);
    dbedtTelNo = block.add<ui::DbEdit>(2, 1, QStringLiteral("联系电话"), QStringLiteral("TelNo"), true);
    dbedtVisTime = block.add<ui::DbEdit>(3, 0, QStringLiteral("拜访时间"), QStringLiteral("visTime"));
    dbedtCustid = block.add<ui::DbEdit>(3, 1, QStringLiteral("客户编号"), QStringLiteral("custid"), true);
    dbedtCmpName =
        block.add<ui::DbEdit>(4, 0, QStringLiteral("公司名称"), QStringLiteral("cmpName"), true, 2);
    dbedtOrdid = block.addWithButton<ui::DbEdit>(5, 0, QStringLiteral("合同编号"), QStringLiteral("ordid"),
                                                 false, btnOrdid, QStringLiteral("btnOrdid"));
    dbedtEngName = block.add<ui::DbEdit>(5, 1, QStringLiteral("工程名称"), QStringLiteral("engName"));
    dbedtAccAmt = block.add<ui::DbEdit>(6, 0, QStringLiteral("本月可收款"), QStringLiteral("AccAmt"));
    dbcbbAccMonth =
        block.add<ui::DbComboBox>(6, 1, QStringLiteral("可收款账龄状况"), QStringLiteral("AccMonth"));
    dbmmVisRem = block.add<ui::DbMemo>(7, 0, QStringLiteral("拜访状况"), QStringLiteral("visRem"), false, 2);
    dbmmThjz = block.add<ui::DbMemo>(8, 0, QStringLiteral("同行竞争状况"), QStringLiteral("thjz"), false, 2);
    dbmmRemark = block.add<ui::DbMemo>(9, 0, QStringLiteral("备注信息"), QStringLiteral("remark"), false, 2);
    dbdtDdate->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    // The leading blank lets the user clear the choice again.
    dbcbbVisType->addItems({QString(), QStringLiteral("收款客户"), QStringLiteral("待签客户")});
    dbcbbAccMonth->addItems({QString(), QStringLiteral("1个月"), QStringLiteral("2个月"),
                             QStringLiteral("3个月"), QStringLiteral("4个月"), QStringLiteral("5个月"),
                             QStringLiteral("6个月"), QStringLiteral("6个月以上")});
    for (ui::DbMemo* memo : {dbmmVisRem, dbmmThjz, dbmmRemark}) memo->setMaximumHeight(60);
    panel->addWidget(editors);
    panel->addStretch(1);

    connect(btnEmpid, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { btnEmpidClick(); }); });
    connect(btnOrdid, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { btnOrdidClick(); }); });
}

// The title is what selects the kind of visits. The constructor's own title does not match, so the
// screen lists prospects unless it is retitled to 现有客户拜访记录 before the query.
bool TfrmCrmVisitList::showsCustomers() const {
    return windowTitle().trimmed() == QString::fromUtf16(kCustomerVisits);
}

void TfrmCrmVisitList::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    const QDate today = QDate::currentDate();
    // Both ends of the range count, so seven days back up to today covers eight days.
    dtpBegin->setValue(today.addDays(-7).startOfDay());
    dtpEnd->setValue(today.startOfDay());
    dm().FillComboItems(QString::fromUtf16(kFactoryItemsSql), cbbFact);
    // The blank entry goes in after the fill, at the top, and is selected so that the first query
    // is not limited to one factory.
    cbbFact->insertItem(0, QString());
    cbbFact->setCurrentIndex(0);
    lib::LoadEmployees(qryEmployee);
    lib::LoadFactories(qryFactory);
    // No grid is passed, so the names go to the editor only and the grid column keeps showing the
    // factory code.
    ui::showLookupItems(qryFactory, dblcbFactid, nullptr, {});
}

void TfrmCrmVisitList::spdQueryClick() {
    // The default is stored in MainSQL itself and so stays for later queries; a statement set
    // beforehand is left alone.
    if (MainSQL.trimmed().isEmpty())
        MainSQL = QString::fromUtf16(kVisitsSql);
    // Visit days are kept as eight digits, so the range is bound in that form; an empty date leaves
    // that end of the range open.
    const QString begin =
        dtpBegin->isEmpty() ? QString() : dtpBegin->date().toString(QStringLiteral("yyyyMMdd"));
    // Eight-digit days sort as text in calendar order, and 99999999 sorts after any real day, so a
    // missing end date cuts nothing off.
    const QString end =
        dtpEnd->isEmpty() ? QStringLiteral("99999999") : dtpEnd->date().toString(QStringLiteral("yyyyMMdd"));
    QString sql = MainSQL + QString::fromUtf16(kDateRangeCondition);
    db::Params params{{QStringLiteral("begin"), begin}, {QStringLiteral("end"), end}};
    // The box holds code and name together, while factid must be compared with the code alone.
    const QString factory = dm().SplitCodeName(cbbFact->currentText(), true);
    if (!factory.isEmpty()) {
        sql += QString::fromUtf16(kFactoryCondition);
        params.set(QStringLiteral("factid"), factory);
    }
    // The salesman number must match exactly once the surrounding blanks are removed; a blank box
    // adds no condition.
    const QString salesman = edtEmpid->text().trimmed();
    if (!salesman.isEmpty()) {
        sql += QString::fromUtf16(kSalesmanCondition);
        params.set(QStringLiteral("empid"), salesman);
    }
    // One of the two conditions is added on each query. With a factory chosen, no salesman and the
    // prospect list, the text runs: where the date range, and factid = :factid, and custid not in
    // the customer table.
    sql += QString::fromUtf16(showsCustomers() ? kCustomerCondition : kProspectCondition);
    // The ordering goes last, since SQL takes no further condition after it.
    if (!OrderSQL.trimmed().isEmpty())
        sql += QLatin1Char(' ') + OrderSQL;
    dm().OpenBizQuery(sql, qryMain, params);
    if (qryMain.active())
        SetBrowseButtons();
    dsMain.setAutoEdit(false);
    dm().ReadColWidths(*gdtv, windowTitle());
}

// A new visit is dated today: a visit without a date would fall outside every date range queried.
void TfrmCrmVisitList::spdAddClick() {
    forms::TfrmBaseGrid::spdAddClick();
    // The base may return without having started a new row, and the date must not overwrite that
    // of an existing visit.
    if (qryMain.state() == db::Dataset::State::Insert)
        qryMain.setValue(QStringLiteral("ddate"), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
}

void TfrmCrmVisitList::qryMainBeforePost() {
    forms::TfrmBaseGrid::qryMainBeforePost();
    // The base step runs first, and the checks below apply only while a row is being written.
    if (!qryMain.editing())
        return;
    db::Connection& biz = dm().dbcon;
    // The number is drawn just before the write, so an abandoned visit uses none up: with 41 as
    // the highest the new one is 42, and the first visit gets 1. A changed visit keeps its number.
    if (qryMain.state() == db::Dataset::State::Insert)
        qryMain.setValue(QStringLiteral("idno"), biz.scalar(QString::fromUtf16(kNextIdnoSql)));
    const QString custid = qryMain.value(QStringLiteral("custid")).toString().trimmed();
    // The exception leaves before the row is written, so the visit stays unposted and the message
    // shows the number that was looked up.
    if (biz.scalar(QString::fromUtf16(kCustomerKnownSql),
                   {{QStringLiteral("customer"), custid}, {QStringLiteral("prospect"), custid}})
            .toInt() == 0)
        throw db::RefusedError(QStringLiteral("客户编号:%1不存在！").arg(custid));
    const QString ordid = qryMain.value(QStringLiteral("ordid")).toString().trimmed();
    // A contract is optional, so a visit without one is complete at this point and skips the pair
    // check.
    if (ordid.isEmpty())
        return;
    // The refusal names both numbers, so the user sees which pair does not belong together.
    if (biz.scalar(QString::fromUtf16(kContractOfCustomerSql),
                   {{QStringLiteral("ordid"), ordid}, {QStringLiteral("custid"), custid}})
            .toInt() == 0)
        throw db::RefusedError(QStringLiteral("客户编号:%1的合同编号:%2不存在！").arg(custid, ordid));
}

void TfrmCrmVisitList::btnEmpidClick() {
    // The picker fills a field of the current visit, so it opens only while that visit is being
    // added or changed.
    if (qryMain.editing())
        lib::PickGenQuery(qryMain, QStringLiteral("empid"), QString::fromUtf16(kSalesmen));
}

// The contracts offered are those of the visit's customer, whose number is bound.
void TfrmCrmVisitList::btnOrdidClick() {
    if (!qryMain.editing())
        return;
    // The lookup is described through fields of the shared data module, and ShowLookup works from
    // them. They must be set before the call, and a field left out here would keep its value from
    // an earlier lookup.
    core::Tdm& d = dm();
    d.LookupSQL = QString::fromUtf16(kContractsSql);
    d.LookupParams = {
        {QStringLiteral("custid"), qryMain.value(QStringLiteral("custid")).toString().trimmed()}};
    // Target and source fields pair up by position: the chosen ordid goes to ordid and EngName to
    // engName, so the two lists need the same order and length.
    d.LookupTargetFields = QStringLiteral("ordid;engName");
    d.LookupSourceFields = QStringLiteral("ordid;EngName");
    d.LookupCaptions = QStringLiteral("合同编号;工程名称");
    d.LookupSearchField = QStringLiteral("ordid");
    d.LookupTitle = QStringLiteral("合同编号");
    d.ShowLookup(qryMain);
}

}  // namespace torva::sales
