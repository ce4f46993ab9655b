/*
 * Lets the user weigh a case against its profit, goods, payment and customer data and then accept
 * or reject it. The list drives seven detail sets: four follow the case number and three the
 * customer number. A query opens or refreshes them all and then reads the stored grid layouts. The
 * list itself is read only: accepting and rejecting first ask the database for the current flag,
 * then call a stored procedure, and reReadRow brings the result back into the list.
 */
#include "sales/USdEvaluateCheck.h"

#include "framework/core/Udm.h"
#include "framework/core/texts.h"
#include "framework/db/storedproc.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"
#include "sales/USdPredictionMemo.h"
#include "sales/salespub.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::sales {

namespace {

// Flag '1' is a case that can still be accepted, '2' one already accepted; a case with any other
// flag is not listed. The where clause is already open, so the optional conditions begin with
// "and".
constexpr char16_t kListSql[] =
    uR"(select ordid, EvFlag, evTime, Custid, custName, EngName, SendAddr, workpart, empid, orddate, ordqty, ordamt,
  ordfactid, compid from Sd_Order_Prediction where EvFlag in ('1', '2'))";
constexpr char16_t kByCustomer[] = uR"( and Custid = :custid)";
constexpr char16_t kByCase[] = uR"( and ordid like :ordid)";
constexpr char16_t kListOrder[] = uR"( order by ordid)";
constexpr char16_t kProfitSql[] =
    uR"(select ordid, mfyhcb, bdfy, zdysk, xybl, pjzzts, zl, cklxzc, hzzgs, hzzje, hzggs, hzgje, thkflr, mfhl,
  twkflr, wkfhl from Sd_OrderProfit where ordid = :ordid)";
// The parameter is called ordid as in the profit query, although it carries a customer number
// here. The column that fills it is named in the bindCaseLines call, which passes Custid for this
// query and the two customer queries below.
constexpr char16_t kCustomerSql[] =
    uR"(select custid, longname, shortname, tel, addr, contack, cmotel, crlevel from CRM_Customer where custid = :ordid)";
constexpr char16_t kCustHistorySql[] =
    uR"(select ordid, ordfactid, orddate, closed, status, ordqty, ordamt, saleqty, saleamt, rec_amt, pay_amt,
  empid, engname, sendaddr, workpart, paytype, payment
from VSd_CustHistory where custid = :ordid order by ordid)";
constexpr char16_t kCustEvaluateSql[] =
    uR"(select idtype, iddesc, idmark, siddesc, idscore, ddate from VSd_CustEvaluate where custid = :ordid
order by ddate, djbh, idno)";

constexpr char16_t kAcceptedAlready[] = u"此案件已经承接，不能再次承接！";
constexpr char16_t kRejectedMeanwhile[] = u"此案件已放弃承接，如需承接请重新送审！";
constexpr char16_t kNoTransfer[] = u"在系统参数设置中未启用合同抛砖功能，请在【签约合同管理】中新建该合同！";
constexpr char16_t kAcceptedOk[] = u"合同承接成功！";
constexpr char16_t kAcceptedNoEdit[] = u"此案件已经承接，不能再次编辑！";

}  // namespace

TfrmSdEvaluateCheck::TfrmSdEvaluateCheck(QWidget* parent)
    : forms::TfrmBaseGrid(parent),
      qryProfit(this),
      qryCustomer(this),
      qryGoods(this),
      qryPays(this),
      qryCustHistory(this),
      qryCustEvaluate(this),
      qryHistory(this) {
    setObjectName(QStringLiteral("frmSdEvaluateCheck"));
    setWindowTitle(QStringLiteral("案件承接评估"));
    // Rows change only through the stored procedures, so the list is never posted from this form.
    qryMain.setReadOnly(true);
    // 承接 and 放弃 follow the audit right.
    spdAudit->setProperty("Tag", 0);
    spdAntiAudit->setProperty("Tag", 0);

    // The cast is unchecked: the query panel of the base must have a box layout.
    auto* query = static_cast<QBoxLayout*>(pnlQry->layout());
    edtCustid = new QLineEdit(pnlQry);
    edtCustid->setObjectName(QStringLiteral("edtCustid"));
    edtOrdid = new QLineEdit(pnlQry);
    edtOrdid->setObjectName(QStringLiteral("edtOrdid"));
    // Positions 0 to 3 put the two labels and their fields in front of whatever the base has
    // placed in the panel.
    int at = 0;
    for (QWidget* w :
         std::initializer_list<QWidget*>{new QLabel(QStringLiteral("客户编号"), pnlQry), edtCustid,
                                         new QLabel(QStringLiteral("案件编号"), pnlQry), edtOrdid})
        query->insertWidget(at++, w);

    const std::tuple<const char16_t*, const char*, int> columns[] = {
        {u"案件编号", "ordid", 100},    {u"状态", "EvFlag", 50},        {u"送审次数", "evTime", 60},
        {u"客户编号", "Custid", 80},    {u"客户名称", "custName", 160}, {u"工程名称", "EngName", 160},
        {u"送货地址", "SendAddr", 160}, {u"施工部位", "workpart", 100}, {u"业务员", "empid", 70},
        {u"签约日期", "orddate", 80},   {u"预计方量", "ordqty", 80},    {u"预计金额", "ordamt", 90}};
    for (const auto& [caption, field, width] : columns)
        gdtv->addColumn(QString::fromUtf16(caption), QString::fromLatin1(field), width).readOnly = true;

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    pgcDetail = new QTabWidget(pnlMain);
    pgcDetail->setObjectName(QStringLiteral("pgcDetail"));
    // The returned view is dropped here, as it is for the customer page and the case history. Only
    // the views added to layouts_ take part in reading and saving the case layouts.
    caseLinesPage(pgcDetail, QStringLiteral("tsProfit"), QStringLiteral("盈利评估"), qryProfit,
                  {{u"每方油耗成本(元)", "mfyhcb", 90},
                   {u"变动费用合计(元)", "bdfy", 100},
                   {u"最大应收款", "zdysk", 90},
                   {u"信用比例", "xybl", 70},
                   {u"平均周转天数", "pjzzts", 80},
                   {u"帐龄(月)", "zl", 60},
                   {u"参考利息支出金额(元)", "cklxzc", 110},
                   {u"合作中项目数", "hzzgs", 70},
                   {u"合作中金额", "hzzje", 90},
                   {u"合作过项目数", "hzggs", 70},
                   {u"合作过金额", "hzgje", 90},
                   {u"含矿粉利润合计(元)", "thkflr", 110},
                   {u"每方获利(元)", "mfhl", 80},
                   {u"无矿粉利润合计(元)", "twkflr", 110},
                   {u"无矿粉每方获利(元)", "wkfhl", 90}});
    caseLinesPage(pgcDetail, QStringLiteral("tsCustomer"), QStringLiteral("客户资料"), qryCustomer,
                  {{u"客户代号", "custid", 80},
                   {u"客户全称", "longname", 180},
                   {u"简称", "shortname", 90},
                   {u"电话", "tel", 100},
                   {u"营业地址", "addr", 180},
                   {u"联系人", "contack", 70},
                   {u"联系人电话", "cmotel", 100},
                   {u"信用状态", "crlevel", 70}});
    // Each view is paired with the name of its layout. The same pairs and the window title go into
    // both reading and saving, so a changed name or title would no longer match what was stored
    // under the old one.
    layouts_.emplace_back(addCaseGoodsPage(pgcDetail, qryGoods), QStringLiteral("GoodsMx"));
    layouts_.emplace_back(addCasePaysPage(pgcDetail, qryPays), QStringLiteral("PayMx"));
    ui::GridTableView* history = caseLinesPage(pgcDetail, QStringLiteral("tsHistoryMx"),
                                               QStringLiteral("客户历史交易"), qryCustHistory,
                                               {{u"合同编号", "ordid", 90},
                                                {u"厂别", "ordfactid", 40},
                                                {u"签约日期", "orddate", 80},
                                                {u"案件状态", "closed", 60},
                                                {u"状态", "status", 50},
                                                {u"合同方量", "ordqty", 80},
                                                {u"合同金额", "ordamt", 90},
                                                {u"已售方量", "saleqty", 80},
                                                {u"应收金额", "saleamt", 90},
                                                {u"已收金额", "rec_amt", 90},
                                                {u"欠款金额", "pay_amt", 90},
                                                {u"业务员", "empid", 70},
                                                {u"工程名称", "engname", 140},
                                                {u"送货地址", "sendaddr", 140},
                                                {u"施工部位", "workpart", 100},
                                                {u"付款方式", "paytype", 90},
                                                {u"付款条件", "payment", 140}});
    layouts_.emplace_back(history, QStringLiteral("HistoryMx"));
    ui::GridTableView* evaluate =
        caseLinesPage(pgcDetail, QStringLiteral("tsEvaluateMx"), QStringLiteral("客户初评"), qryCustEvaluate,
                      {{u"项目类别", "idtype", 90},
                       {u"项目描述", "iddesc", 200},
                       {u"项目满分", "idmark", 70},
                       {u"项目初评结果", "siddesc", 160},
                       {u"项目得分", "idscore", 70}});
    layouts_.emplace_back(evaluate, QStringLiteral("EvaluateMx"));
    addCaseHistoryPage(pgcDetail, qryHistory);
    panel->addWidget(pgcDetail, 1);

    // Binding only ties each set to its master column in the list; the sets are opened by the
    // first query. These four take the case number.
    bindCaseLines(dm(), qryProfit, text(kProfitSql), qryMain, QStringLiteral("ordid"));
    bindCaseLines(dm(), qryGoods, text(kCaseGoodsSql), qryMain, QStringLiteral("ordid"));
    bindCaseLines(dm(), qryPays, text(kCasePaysSql), qryMain, QStringLiteral("ordid"));
    bindCaseLines(dm(), qryHistory, text(kCaseHistorySql), qryMain, QStringLiteral("ordid"));
    // The customer's lines follow the case's customer.
    bindCaseLines(dm(), qryCustomer, text(kCustomerSql), qryMain, QStringLiteral("Custid"));
    bindCaseLines(dm(), qryCustHistory, text(kCustHistorySql), qryMain, QStringLiteral("Custid"));
    bindCaseLines(dm(), qryCustEvaluate, text(kCustEvaluateSql), qryMain, QStringLiteral("Custid"));
}

// The base runs first, so its own setup cannot replace the captions given here.
void TfrmSdEvaluateCheck::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    spdAudit->setText(QStringLiteral("承接"));
    spdAntiAudit->setText(QStringLiteral("放弃"));
}

// Both fields are optional and narrow the list together; with both empty every case flagged '1' or
// '2' is listed.
void TfrmSdEvaluateCheck::spdQueryClick() {
    QString sql = text(kListSql);
    db::Params params;
    if (const QString custid = edtCustid->text().trimmed(); !custid.isEmpty()) {
        sql += text(kByCustomer);
        params.set(QStringLiteral("custid"), custid);
    }
    if (const QString ordid = edtOrdid->text().trimmed(); !ordid.isEmpty()) {
        sql += text(kByCase);
        // The case number matches anywhere in the text: "24" becomes "%24%" and finds "A2401" as
        // well as "1024". The customer number above has to match as a whole.
        params.set(QStringLiteral("ordid"), QString(QLatin1Char('%') + ordid + QLatin1Char('%')));
    }
    dm().OpenBizQuery(sql + text(kListOrder), qryMain, params);
    // If the list could not be opened, the buttons, details and layouts are left alone.
    if (!qryMain.active())
        return;
    SetBrowseButtons();
    // The first query opens the details. Later ones re-read them, so the pages are current even
    // when the list lands on the same case as before.
    for (db::Dataset* lines :
         {&qryProfit, &qryCustomer, &qryGoods, &qryPays, &qryCustHistory, &qryCustEvaluate, &qryHistory}) {
        if (lines->active())
            lines->refresh();
        else
            lines->open();
    }
    readCaseLayouts(dm(), windowTitle(), layouts_);
}

void TfrmSdEvaluateCheck::spdColWidthClick() {
    // A false result means no case layout was saved, and the click falls through to the column
    // width handling of the base.
    if (!saveFocusedCaseLayout(dm(), windowTitle(), layouts_))
        forms::TfrmBaseGrid::spdColWidthClick();
}

// Re-reads the list and goes back to the same position, not to the same case. If the case has
// dropped out, the one after it moves up and becomes current. With the last of 5 rows, index 4,
// and 4 rows left, 4 < 4 fails and the list stays where the refresh put it.
void TfrmSdEvaluateCheck::reReadRow() {
    const int row = qryMain.recNo();
    qryMain.refresh();
    if (row >= 0 && row < qryMain.recordCount())
        qryMain.setRecNo(row);
}

void TfrmSdEvaluateCheck::spdAuditClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    const QString ordid = qryMain.value(QStringLiteral("ordid")).toString().trimmed();
    // The flag is read from the database, because another user may have decided the case since the
    // list was loaded.
    const QString flag = CaseFlagNow(dm(), ordid);
    if (flag == QLatin1String("2")) {
        ui::warning(text(kAcceptedAlready));
        return;
    }
    // Reached for a flag other than '1' and '2', including an empty one. The case no longer
    // belongs in the list, so the query is run again to remove it.
    if (flag != QLatin1String("1")) {
        ui::warning(text(kRejectedMeanwhile));
        spdQueryClick();
        return;
    }
    db::StoredProc proc(dm().dbcon, QStringLiteral("PSd_AcceptOrder"));
    proc.addParam(QStringLiteral("@OrderID"), db::ParamType::Text, 20, db::ParamDir::Input, ordid);
    proc.addParam(QStringLiteral("@UserID"), db::ParamType::Text, 20, db::ParamDir::Input, dm().UserID);
    // A database error is shown and ends the click, so neither the re-read nor the success message
    // follows a failed acceptance.
    try {
        proc.execute();
    } catch (const db::DbError& e) {
        ui::errorBox(e.message());
        return;
    }
    // This only informs the user. The case has been accepted by now, so the method goes on to the
    // re-read and the success message even when the setting is off.
    if (!core::ReadParmBool(QStringLiteral("SC_TRAN_ORDER")))
        ui::warning(text(kNoTransfer));
    // Done before the message, so the list already shows the new state while the message box is
    // open.
    reReadRow();
    ui::information(text(kAcceptedOk));
}

void TfrmSdEvaluateCheck::spdAntiAuditClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    const QString ordid = qryMain.value(QStringLiteral("ordid")).toString().trimmed();
    // Only an accepted case is turned away. Unlike accepting, rejecting does not insist on flag
    // '1'. The test comes before the dialog, so no reason is typed in vain for a case already
    // accepted.
    if (CaseFlagNow(dm(), ordid) == QLatin1String("2")) {
        ui::warning(text(kAcceptedNoEdit));
        spdQueryClick();
        return;
    }
    TfrmSdPredictionMemo memo(this);
    // Leaving the dialog without accepting it writes nothing and keeps the list as it is.
    if (ui::runModal(memo) != QDialog::Accepted)
        return;
    db::StoredProc proc(dm().dbcon, QStringLiteral("PSd_SavePredictionHistory"));
    proc.addParam(QStringLiteral("@OrdID"), db::ParamType::Text, 20, db::ParamDir::Input, ordid);
    // The person recorded is the one returned by the dialog, whereas accepting passes the login
    // user.
    proc.addParam(QStringLiteral("@UserID"), db::ParamType::Text, 8, db::ParamDir::Input, memo.PreMan);
    proc.addParam(QStringLiteral("@PreMemo"), db::ParamType::Text, 1000, db::ParamDir::Input, memo.PreMemo);
    proc.execute();
    // The procedure may have changed the flag; a case that is then neither '1' nor '2' disappears
    // from the list with this re-read.
    reReadRow();
}

}  // namespace torva::sales
