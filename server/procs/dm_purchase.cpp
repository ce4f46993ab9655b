// The purchasing chain after the requisitions: inquiries (Dm_QGXunJiaDanZd/Mx) turned into purchase
// orders (Dm_PurchaseZd/Mx), and goods receipts (Dm_JinHuoDanZd/Mx) whose lines count against the
// order lines. An order line's received quantity yjsl is the sum of the receipt lines that name it
// (cgdh, cgxc); an order is closed (jaf '1') once every line has yjsl >= cgqty. The receipt's pick
// of open order lines goes through the scratch lines Dm_JinHuoTempMx of a workstation and user.
// The change screens' audit ("采购异动作业") goes through AuditBill.
#include "framework/db/storedproc.h"
#include "server/procs/audit.h"
#include "server/procs/dm_closing.h"
#include "server/procs/procs.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace torva::server::procs {

namespace {

using db::ParamDir;
using db::Params;
using db::ParamType;
using db::ProcContext;
using db::RefusedError;

QString pq(const char* text) {
    return QString::fromUtf8(text);
}

QString trimmedOf(const QVariant& v) {
    return v.isNull() ? QString() : v.toString().trimmed();
}

double round4(double v) {
    return std::round(v * 10000.0) / 10000.0;
}

const char16_t kAudited[] = u"此单据已经审核，不允许再编辑！";
const char16_t kInquiryOrdered[] = u"此项目已经生成采购单，不能编辑！";
const char16_t kNothingToOrder[] = u"此询价单没有已选择厂商且未转采购单的明细！";
const char16_t kOrderReceived[] = u"此采购单已经产生进货，不能删除！";
const char16_t kNothingTicked[] = u"没有选择要转入的采购明细！";

QString missing(const QString& no) {
    return QStringLiteral("单据 %1 不存在").arg(no);
}

QDateTime serverToday(ProcContext& c) {
    return QDateTime(c.db().scalar(QStringLiteral("select getdate()")).toDateTime().date(), QTime(0, 0));
}

// The next number of rule caption for factory factid, dated today.
QString drawNumber(ProcContext& c, const QString& caption, const QString& factid) {
    db::StoredProc p(c.db(), QStringLiteral("CreateMaxNo"));
    p.addParam(QStringLiteral("@frmCaption"), ParamType::Text, 24, ParamDir::Input, caption);
    p.addParam(QStringLiteral("@ddate"), ParamType::Date, 0, ParamDir::Input,
               QDateTime(QDate::currentDate(), QTime(0, 0)));
    p.addParam(QStringLiteral("@factid"), ParamType::Text, 24, ParamDir::Input, factid);
    p.addParam(QStringLiteral("@newmaxno"), ParamType::Text, 20, ParamDir::Output);
    p.execute();
    const QString number = p.value(QStringLiteral("@newmaxno")).toString().trimmed();
    if (number.isEmpty())
        throw RefusedError(QStringLiteral("单据“%1”没有设置编号规则，不能生成单号！").arg(caption));
    return number;
}

constexpr auto kParm =
    R"(select case pUseVal when 1 then pValue1 when 2 then pValue2 when 3 then pValue3 when 4 then pValue4
 when 5 then pValue5 when 6 then pValue6 when 7 then pValue7 when 8 then pValue8 when 9 then pValue9 end
from VDv_parm where PEnName = :name
order by case when compid = :compid and factid = :factid then 0 else 1 end, compid, factid limit 1)";

QString parm(ProcContext& c, const QString& name, const QString& compid, const QString& factid) {
    return trimmedOf(c.db().scalar(pq(kParm), {{QStringLiteral("name"), name},
                                               {QStringLiteral("compid"), compid},
                                               {QStringLiteral("factid"), factid}}));
}

// Adds delta to the received quantity of order line (purid, itemid), an empty one counting as 0,
// and recomputes the order's closed flag.
void addReceived(ProcContext& c, const QString& purid, const QVariant& itemid, double delta) {
    if (purid.isEmpty())
        return;
    c.db().exec(QStringLiteral("update Dm_PurchaseMx set yjsl = coalesce(yjsl, 0) + :delta "
                               "where purid = :purid and itemid = :itemid"),
                {{QStringLiteral("delta"), round4(delta)},
                 {QStringLiteral("purid"), purid},
                 {QStringLiteral("itemid"), itemid}});
    c.db().exec(
        QStringLiteral("update Dm_PurchaseZd set jaf = case when exists (select 1 from Dm_PurchaseMx d "
                       "where d.purid = :purid and coalesce(d.cgqty, 0) > coalesce(d.yjsl, 0)) "
                       "then '0' else '1' end where purid = :purid"),
        {{QStringLiteral("purid"), purid}});
}

struct ReceiptHeader {
    QString compid, factid, shjg, jhph, csbm;
    QDateTime zzrq;
};

ReceiptHeader receiptHeader(ProcContext& c, const QString& jhdh) {
    // The lock keeps two workstations from changing the same receipt's lines at once.
    c.db().exec(QStringLiteral("update Dm_JinHuoDanZd set jhdh = jhdh where jhdh = :jhdh"),
                {{QStringLiteral("jhdh"), jhdh}});
    const db::ResultSet h = c.db().select(
        QStringLiteral(
            "select compid, factid, shjg, jhph, zzrq, csbm from Dm_JinHuoDanZd where jhdh = :jhdh"),
        {{QStringLiteral("jhdh"), jhdh}});
    if (h.rows.empty())
        throw RefusedError(missing(jhdh));
    const db::Row& r = h.rows.front();
    return {trimmedOf(r[0]), trimmedOf(r[1]), trimmedOf(r[2]),
            trimmedOf(r[3]), trimmedOf(r[5]), r[4].toDateTime()};
}

// A receipt whose lines may change: not audited, posting month open.
ReceiptHeader changeableReceipt(ProcContext& c, const QString& jhdh) {
    const ReceiptHeader h = receiptHeader(c, jhdh);
    if (h.shjg == QLatin1String("1"))
        throw RefusedError(QString::fromUtf16(kAudited));
    checkMonthOpen(c.db(), h.compid, h.factid, h.zzrq.date());
    return h;
}

// PDm_JinHuoDan_Delete: deletes receipt @jhdh with its lines, taking their quantities back out of
// the order lines they received; an audited receipt and one of a closed month are refused.
void deleteReceipt(ProcContext& c) {
    const QString jhdh = c.text(QStringLiteral("@jhdh")).trimmed();
    changeableReceipt(c, jhdh);
    const Params doc{{QStringLiteral("jhdh"), jhdh}};
    const db::ResultSet lines = c.db().select(
        QStringLiteral("select cgdh, cgxc, iqty from Dm_JinHuoDanMx where jhdh = :jhdh order by itemid"),
        doc);
    for (const db::Row& r : lines.rows) addReceived(c, trimmedOf(r[0]), r[1], -r[2].toDouble());
    c.db().exec(QStringLiteral("delete from Dm_JinHuoDanMx where jhdh = :jhdh"), doc);
    c.db().exec(QStringLiteral("delete from Dm_JinHuoDanZd where jhdh = :jhdh"), doc);
}

// PDm_JinHuoDanMx_Delete: deletes line @itemid of receipt @jhdh, taking its quantity back out of
// its order line, and moves the later lines down by one; the refusals of the receipt delete.
void deleteReceiptLine(ProcContext& c) {
    const QString jhdh = c.text(QStringLiteral("@jhdh")).trimmed();
    const qlonglong itemid = c.integer(QStringLiteral("@itemid"));
    changeableReceipt(c, jhdh);
    const Params line{{QStringLiteral("jhdh"), jhdh}, {QStringLiteral("itemid"), itemid}};
    const db::ResultSet rs = c.db().select(
        QStringLiteral("select cgdh, cgxc, iqty from Dm_JinHuoDanMx where jhdh = :jhdh and itemid = :itemid"),
        line);
    if (rs.rows.empty())
        throw RefusedError(QStringLiteral("进货单 %1 没有第 %2 行").arg(jhdh).arg(itemid));
    addReceived(c, trimmedOf(rs.rows.front()[0]), rs.rows.front()[1], -rs.rows.front()[2].toDouble());
    c.db().exec(QStringLiteral("delete from Dm_JinHuoDanMx where jhdh = :jhdh and itemid = :itemid"), line);
    // One line at a time from the lowest, so the key (jhdh, itemid) holds after every update.
    const db::ResultSet later = c.db().select(
        QStringLiteral(
            "select itemid from Dm_JinHuoDanMx where jhdh = :jhdh and itemid > :itemid order by itemid"),
        line);
    for (const db::Row& r : later.rows)
        c.db().exec(
            QStringLiteral(
                "update Dm_JinHuoDanMx set itemid = itemid - 1 where jhdh = :jhdh and itemid = :itemid"),
            {{QStringLiteral("jhdh"), jhdh}, {QStringLiteral("itemid"), r[0]}});
}

constexpr auto kOpenOrders = R"(h.compid = :compid and h.csbm = :csbm and h.shjg = '1'
  and coalesce(h.jaf, '0') <> '1' and h.pudate >= :bdate and h.pudate < :edate)";
constexpr auto kFillScratch =
    R"(insert into Dm_JinHuoTempMx (ip, userid, purid, itemid, chk, matid, cgqty, qgdh, xjdh, bzxx, whid, unitid,
  factid, qgbm, qgxc, xjxc, price, amt, jhrq, yjsl, zkbl, ksje)
select :ipid, :userid, d.purid, d.itemid, '0', d.matid, d.cgqty, d.qgdh, d.xjdh, d.bzxx, d.whid, d.unitid,
  d.factid, d.qgbm, d.qgxc, d.xjxc, d.price, d.amt, d.jhrq, coalesce(d.yjsl, 0), d.zkbl, d.ksje
from Dm_PurchaseMx d join Dm_PurchaseZd h on h.purid = d.purid
where %1 and coalesce(d.cgqty, 0) > coalesce(d.yjsl, 0))";
constexpr auto kOfferedOrders =
    R"(select h.purid, h.pudate, h.shry, h.shrq, h.shjg, h.deptid, h.jhrq, h.sybm, h.csbm, h.ordid, h.cgph,
  h.cglb, h.kslb
from Dm_PurchaseZd h
where exists (select 1 from Dm_JinHuoTempMx t where t.ip = :ipid and t.userid = :userid and t.purid = h.purid)
order by h.purid)";
constexpr auto kTickedLines =
    R"(select d.purid, d.itemid, d.matid, d.unitid, d.whid, d.storeid, d.cgqty, coalesce(d.yjsl, 0), d.price,
  d.zkbl, d.qgdh, d.qgxc, d.bzxx
from Dm_JinHuoTempMx t
join Dm_PurchaseMx d on d.purid = t.purid and d.itemid = t.itemid
where t.ip = :ipid and t.userid = :userid and t.chk = '1'
order by t.purid, t.itemid)";
constexpr auto kInsertReceiptLine =
    R"(insert into Dm_JinHuoDanMx (jhdh, itemid, matid, unitid, whid, storeid, iqty, iprice, cgqty, yjsl, zkbl,
  zkje, iamt, jhph, cgdh, cgxc, qgdh, qgxc, bzxx)
values (:jhdh, :itemid, :matid, :unitid, :whid, :storeid, :iqty, :iprice, :cgqty, :yjsl, :zkbl, 0, :iamt,
  :jhph, :cgdh, :cgxc, :qgdh, :qgxc, :bzxx))";

QDateTime dayOf(ProcContext& c, const char16_t* name) {
    const QDate d = QDate::fromString(c.text(QString::fromUtf16(name)).trimmed().left(10), Qt::ISODate);
    if (!d.isValid())
        throw RefusedError(QStringLiteral("起止日期不能为空！"));
    return QDateTime(d, QTime(0, 0));
}

// A batch number of kind "进货批号" for the factory and warehouse (PDm_CreateBatchNumber).
QString newReceiptBatch(ProcContext& c, const QString& compid, const QString& factid, const QString& whid) {
    db::StoredProc p(c.db(), QStringLiteral("PDm_CreateBatchNumber"));
    p.addParam(QStringLiteral("@compid"), ParamType::Text, 2, ParamDir::Input, compid);
    p.addParam(QStringLiteral("@bnType"), ParamType::Text, 20, ParamDir::Input, QStringLiteral("进货批号"));
    p.addParam(QStringLiteral("@factid"), ParamType::Text, 2, ParamDir::Input, factid);
    p.addParam(QStringLiteral("@whid"), ParamType::Text, 10, ParamDir::Input, whid);
    p.open();
    if (p.results().empty() || p.results().front().rows.empty())
        return {};
    return trimmedOf(p.results().front().rows.front().front());
}

// PDm_JinHuoZhuanDan, the receipt's pick of purchase-order lines, for workstation @ipid and user
// @userid. @flag 0 clears their scratch rows. @flag 1 clears them, then offers the audited open
// orders of vendor @csbm of company @compid dated @bdate to @edate (yyyy-MM-dd, both days) that
// have open lines (cgqty > yjsl): the open lines become unticked scratch rows, the orders the
// result. @flag 2 appends the ticked lines to receipt @jhdh (not audited, month open): iqty = the
// open quantity cgqty − yjsl, the order line's price, discount rate and links, the amount as a
// line post computes it, batches as a line post draws them (DM_BatchNumber_Type 1 the header's,
// 2 a new one per line for its warehouse), and adds iqty to the order lines, closing the orders
// received in full. Nothing ticked is refused.
void receiptPick(ProcContext& c) {
    const QString ipid = c.text(QStringLiteral("@ipid")).trimmed();
    const QString userid = c.text(QStringLiteral("@userid")).trimmed();
    const qlonglong flag = c.integer(QStringLiteral("@flag"));
    const Params who{{QStringLiteral("ipid"), ipid}, {QStringLiteral("userid"), userid}};
    const QString clear = QStringLiteral("delete from Dm_JinHuoTempMx where ip = :ipid and userid = :userid");
    if (flag == 0) {
        c.db().exec(clear, who);
        return;
    }
    if (flag == 1) {
        c.db().exec(clear, who);
        Params p = who;
        p.set(QStringLiteral("compid"), c.text(QStringLiteral("@compid")).trimmed());
        p.set(QStringLiteral("csbm"), c.text(QStringLiteral("@csbm")).trimmed());
        p.set(QStringLiteral("bdate"), dayOf(c, u"@bdate"));
        p.set(QStringLiteral("edate"), dayOf(c, u"@edate").addDays(1));
        c.db().exec(pq(kFillScratch).arg(pq(kOpenOrders)), p);
        c.select(pq(kOfferedOrders), who);
        return;
    }
    if (flag != 2)
        throw RefusedError(QStringLiteral("转入标志应为 0、1 或 2，不能是“%1”").arg(flag));
    const QString jhdh = c.text(QStringLiteral("@jhdh")).trimmed();
    const ReceiptHeader h = changeableReceipt(c, jhdh);
    const db::ResultSet ticked = c.db().select(pq(kTickedLines), who);
    if (ticked.rows.empty())
        throw RefusedError(QString::fromUtf16(kNothingTicked));
    const int batchType = parm(c, QStringLiteral("DM_BatchNumber_Type"), h.compid, h.factid).toInt();
    int itemid =
        c.db()
            .scalar(QStringLiteral("select coalesce(max(itemid), 0) from Dm_JinHuoDanMx where jhdh = :jhdh"),
                    {{QStringLiteral("jhdh"), jhdh}})
            .toInt();
    for (const db::Row& r : ticked.rows) {
        const double cgqty = r[6].toDouble(), yjsl = r[7].toDouble();
        const double iqty = round4(cgqty - yjsl);
        if (iqty <= 0)
            continue;
        const double price = r[8].toDouble(), zkbl = r[9].toDouble();
        const QString whid = trimmedOf(r[4]);
        QString jhph;
        if (batchType == 1)
            jhph = h.jhph;
        else if (batchType == 2)
            jhph = newReceiptBatch(c, h.compid, h.factid, whid);
        c.db().exec(pq(kInsertReceiptLine),
                    {{QStringLiteral("jhdh"), jhdh},
                     {QStringLiteral("itemid"), ++itemid},
                     {QStringLiteral("matid"), r[2]},
                     {QStringLiteral("unitid"), r[3]},
                     {QStringLiteral("whid"), whid},
                     {QStringLiteral("storeid"), r[5]},
                     {QStringLiteral("iqty"), iqty},
                     {QStringLiteral("iprice"), r[8]},
                     {QStringLiteral("cgqty"), r[6]},
                     {QStringLiteral("yjsl"), yjsl},
                     {QStringLiteral("zkbl"), zkbl},
                     {QStringLiteral("iamt"), round4(iqty * price * (1 - zkbl / 100))},
                     {QStringLiteral("jhph"), jhph},
                     {QStringLiteral("cgdh"), r[0]},
                     {QStringLiteral("cgxc"), r[1]},
                     {QStringLiteral("qgdh"), r[10]},
                     {QStringLiteral("qgxc"), r[11]},
                     {QStringLiteral("bzxx"), r[12]}});
        addReceived(c, trimmedOf(r[0]), r[1], iqty);
    }
}

constexpr auto kInquiryLines =
    R"(select itemid, factid, whid, storeid, matid, unitid, cgqty, qgbm, lydh, qgxc, csbma, pricea, jhrqa, chka,
  csbmb, priceb, jhrqb, chkb, csbmc, pricec, jhrqc, chkc
from Dm_QGXunJiaDanMx where djbh = :djbh and coalesce(cgdh, '') = '' order by itemid)";
constexpr auto kInsertOrder =
    R"(insert into Dm_PurchaseZd (purid, pudate, factid, deptid, sybm, cgry, csbm, jhrq, lydh, shjg, jaf, compid,
  updid, updtime)
values (:purid, :today, :factid, :deptid, :sybm, :userid, :csbm, :jhrq, :lydh, '0', '0', :compid, :userid, :now))";
constexpr auto kInsertOrderLine =
    R"(insert into Dm_PurchaseMx (purid, itemid, factid, whid, storeid, matid, unitid, cgqty, price, amt, jhrq,
  yjsl, zkbl, ksje, qgbm, qgdh, qgxc, xjdh, xjxc)
values (:purid, :itemid, :factid, :whid, :storeid, :matid, :unitid, :cgqty, :price, :amt, :jhrq, 0, 0, 0,
  :qgbm, :qgdh, :qgxc, :xjdh, :xjxc))";

struct Offer {
    QString vendor;
    QVariant price, date;
};

struct OrderGroup {
    QString vendor, factid, qgbm;
    std::vector<std::pair<const db::Row*, Offer>> lines;
    QDateTime earliest;
};

// PDm_QZhuanCaiGouDan: purchase orders of company @compid from the lines of inquiry @djbh without
// an order and with one offer chosen (chka, chkb or chkc '1'): a line with several chosen is
// refused naming it, an inquiry without a line to take is refused. The lines are grouped by the
// chosen vendor, the line's factory and its requesting department; each group becomes one order
// numbered by the rule "采购作业" for that factory, dated today, bought by @userid for the user's
// department, used by the group's department, from the inquiry (lydh), delivered by the earliest
// chosen date; its lines take the chosen price and date, amt = price × cgqty, the warehouse,
// location and the links to the inquiry and requisition lines, whose cgdh receive the order.
void inquiryToOrders(ProcContext& c) {
    const QString compid = c.text(QStringLiteral("@compid")).trimmed();
    const QString userid = c.text(QStringLiteral("@userid")).trimmed();
    const QString djbh = c.text(QStringLiteral("@djbh")).trimmed();
    const Params doc{{QStringLiteral("djbh"), djbh}};
    // The lock makes a second transfer of the same inquiry wait, then find its lines ordered.
    if (c.db().exec(QStringLiteral("update Dm_QGXunJiaDanZd set djbh = djbh where djbh = :djbh"), doc) == 0)
        throw RefusedError(missing(djbh));
    const db::ResultSet lines = c.db().select(pq(kInquiryLines), doc);
    std::vector<OrderGroup> groups;
    for (const db::Row& r : lines.rows) {
        std::vector<Offer> chosen;
        for (size_t at : {size_t(10), size_t(14), size_t(18)})
            if (trimmedOf(r[at + 3]) == QLatin1String("1"))
                chosen.push_back({trimmedOf(r[at]), r[at + 1], r[at + 2]});
        if (chosen.size() > 1)
            throw RefusedError(QStringLiteral("第%1行选择了多个厂商，只能选择一个！").arg(r[0].toInt()));
        if (chosen.empty())
            continue;
        if (chosen.front().vendor.isEmpty())
            throw RefusedError(QStringLiteral("第%1行选择的厂商没有输入厂商编码！").arg(r[0].toInt()));
        const QString factid = trimmedOf(r[1]), qgbm = trimmedOf(r[7]);
        auto it = std::find_if(groups.begin(), groups.end(), [&](const OrderGroup& g) {
            return g.vendor == chosen.front().vendor && g.factid == factid && g.qgbm == qgbm;
        });
        if (it == groups.end()) {
            groups.push_back({chosen.front().vendor, factid, qgbm, {}, {}});
            it = std::prev(groups.end());
        }
        const QDateTime date = chosen.front().date.toDateTime();
        if (date.isValid() && (!it->earliest.isValid() || date < it->earliest))
            it->earliest = date;
        it->lines.emplace_back(&r, chosen.front());
    }
    if (groups.empty())
        throw RefusedError(QString::fromUtf16(kNothingToOrder));
    const QVariant dept =
        c.db().scalar(QStringLiteral("select deptid from VuzSys.SYS_users where userid = :u"),
                      {{QStringLiteral("u"), userid}});
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    db::ResultSet made;
    made.columns.push_back({QStringLiteral("purid"), db::FieldType::String, {}, {}});
    for (const OrderGroup& g : groups) {
        const QString purid = drawNumber(c, QStringLiteral("采购作业"), g.factid);
        c.db().exec(pq(kInsertOrder),
                    {{QStringLiteral("purid"), purid},
                     {QStringLiteral("today"), today},
                     {QStringLiteral("factid"), g.factid},
                     {QStringLiteral("deptid"), trimmedOf(dept)},
                     {QStringLiteral("sybm"), g.qgbm},
                     {QStringLiteral("userid"), userid},
                     {QStringLiteral("csbm"), g.vendor},
                     {QStringLiteral("jhrq"), g.earliest.isValid() ? QVariant(g.earliest) : QVariant()},
                     {QStringLiteral("lydh"), djbh},
                     {QStringLiteral("compid"), compid},
                     {QStringLiteral("now"), QDateTime::currentDateTime()}});
        int itemid = 0;
        for (const auto& [row, offer] : g.lines) {
            const db::Row& r = *row;
            const double qty = r[6].toDouble();
            c.db().exec(pq(kInsertOrderLine), {{QStringLiteral("purid"), purid},
                                               {QStringLiteral("itemid"), ++itemid},
                                               {QStringLiteral("factid"), r[1]},
                                               {QStringLiteral("whid"), r[2]},
                                               {QStringLiteral("storeid"), r[3]},
                                               {QStringLiteral("matid"), r[4]},
                                               {QStringLiteral("unitid"), r[5]},
                                               {QStringLiteral("cgqty"), r[6]},
                                               {QStringLiteral("price"), offer.price},
                                               {QStringLiteral("amt"), round4(offer.price.toDouble() * qty)},
                                               {QStringLiteral("jhrq"), offer.date},
                                               {QStringLiteral("qgbm"), r[7]},
                                               {QStringLiteral("qgdh"), r[8]},
                                               {QStringLiteral("qgxc"), r[9]},
                                               {QStringLiteral("xjdh"), djbh},
                                               {QStringLiteral("xjxc"), r[0]}});
            c.db().exec(
                QStringLiteral(
                    "update Dm_QGXunJiaDanMx set cgdh = :purid where djbh = :djbh and itemid = :itemid"),
                {{QStringLiteral("purid"), purid},
                 {QStringLiteral("djbh"), djbh},
                 {QStringLiteral("itemid"), r[0]}});
            if (!trimmedOf(r[8]).isEmpty())
                c.db().exec(
                    QStringLiteral(
                        "update Dm_QingGouMx set cgdh = :purid where qgdh = :qgdh and itemid = :itemid"),
                    {{QStringLiteral("purid"), purid},
                     {QStringLiteral("qgdh"), trimmedOf(r[8])},
                     {QStringLiteral("itemid"), r[9]}});
        }
        made.rows.push_back({purid});
    }
    c.addResult(std::move(made));
}

// PDm_XunJiaDan_Delete: deletes inquiry @xjdh with its lines and frees the analysis lines that made
// it (their xjdh cleared); an audited inquiry, or one with a line ordered, is refused.
void deleteInquiry(ProcContext& c) {
    const QString xjdh = c.text(QStringLiteral("@xjdh")).trimmed();
    const Params doc{{QStringLiteral("djbh"), xjdh}};
    const db::ResultSet h =
        c.db().select(QStringLiteral("select shjg from Dm_QGXunJiaDanZd where djbh = :djbh"), doc);
    if (h.rows.empty())
        throw RefusedError(missing(xjdh));
    if (trimmedOf(h.rows.front()[0]) == QLatin1String("1"))
        throw RefusedError(QString::fromUtf16(kAudited));
    if (c.db()
            .scalar(
                QStringLiteral(
                    "select count(*) from Dm_QGXunJiaDanMx where djbh = :djbh and coalesce(cgdh, '') <> ''"),
                doc)
            .toInt() > 0)
        throw RefusedError(QString::fromUtf16(kInquiryOrdered));
    c.db().exec(QStringLiteral("update Dm_QGXuQiuFenXiMx set xjdh = null where xjdh = :djbh"), doc);
    c.db().exec(QStringLiteral("delete from Dm_QGXunJiaDanMx where djbh = :djbh"), doc);
    c.db().exec(QStringLiteral("delete from Dm_QGXunJiaDanZd where djbh = :djbh"), doc);
}

// PDm_PurchaseZd_Delete: deletes order @purid with its lines and frees the inquiry and requisition
// lines that hold its number; an audited order, and one with a received line or a receipt line
// naming it, is refused.
void deleteOrder(ProcContext& c) {
    const QString purid = c.text(QStringLiteral("@purid")).trimmed();
    const Params doc{{QStringLiteral("purid"), purid}};
    if (c.db().exec(QStringLiteral("update Dm_PurchaseZd set purid = purid where purid = :purid"), doc) == 0)
        throw RefusedError(missing(purid));
    if (trimmedOf(c.db().scalar(QStringLiteral("select shjg from Dm_PurchaseZd where purid = :purid"),
                                doc)) == QLatin1String("1"))
        throw RefusedError(QString::fromUtf16(kAudited));
    if (c.db()
            .scalar(QStringLiteral("select (select count(*) from Dm_PurchaseMx where purid = :purid and "
                                   "coalesce(yjsl, 0) > 0) + (select count(*) from Dm_JinHuoDanMx where "
                                   "cgdh = :purid)"),
                    doc)
            .toInt() > 0)
        throw RefusedError(QString::fromUtf16(kOrderReceived));
    c.db().exec(QStringLiteral("update Dm_QGXunJiaDanMx set cgdh = null where cgdh = :purid"), doc);
    c.db().exec(QStringLiteral("update Dm_QingGouMx set cgdh = null where cgdh = :purid"), doc);
    c.db().exec(QStringLiteral("delete from Dm_PurchaseMx where purid = :purid"), doc);
    c.db().exec(QStringLiteral("delete from Dm_PurchaseZd where purid = :purid"), doc);
}

// The audit of the change screens ("采购异动作业"): a closed month of the order date is refused;
// shry (the session's user), shjg and shrq (server date) are stamped.
void auditChangedOrder(ProcContext& c, const QString& purid, bool audit) {
    const Params doc{{QStringLiteral("purid"), purid}};
    const db::ResultSet h = c.db().select(
        QStringLiteral("select compid, factid, pudate, shjg from Dm_PurchaseZd where purid = :purid"), doc);
    if (h.rows.empty())
        throw RefusedError(missing(purid));
    const db::Row& r = h.rows.front();
    if (audit && trimmedOf(r[3]) == QLatin1String("1"))
        throw RefusedError(QStringLiteral("此单已经审核，不能重复审核！"));
    checkMonthOpen(c.db(), trimmedOf(r[0]), trimmedOf(r[1]), r[2].toDateTime().date());
    c.db().exec(QStringLiteral("update Dm_PurchaseZd set shry = :userid, shjg = :flag, shrq = :shrq "
                               "where purid = :purid"),
                {{QStringLiteral("userid"), trimmedOf(c.session(QStringLiteral("userid")))},
                 {QStringLiteral("flag"), audit ? QStringLiteral("1") : QStringLiteral("0")},
                 {QStringLiteral("shrq"), serverToday(c)},
                 {QStringLiteral("purid"), purid}});
}

}  // namespace

void registerDmPurchasing() {
    auto& registry = db::ServerRegistry::instance();
    const auto text = [](const char* name, int size) {
        return db::ParamSpec{QString::fromLatin1(name), ParamType::Text, size, ParamDir::Input};
    };
    registry.add({QStringLiteral("PDm_QZhuanCaiGouDan"),
                  {text("@compid", 10), text("@factids", 20), text("@userid", 10), text("@djbh", 20)},
                  inquiryToOrders});
    registry.add({QStringLiteral("PDm_XunJiaDan_Delete"), {text("@xjdh", 30)}, deleteInquiry});
    registry.add({QStringLiteral("PDm_PurchaseZd_Delete"), {text("@purid", 30)}, deleteOrder});
    registry.add({QStringLiteral("PDm_JinHuoZhuanDan"),
                  {text("@csbm", 30),
                   text("@compid", 20),
                   text("@userid", 10),
                   text("@ipid", 30),
                   text("@bdate", 20),
                   text("@edate", 20),
                   text("@jhdh", 30),
                   {QStringLiteral("@flag"), ParamType::Integer, 5, ParamDir::Input}},
                  receiptPick});
    registry.add({QStringLiteral("PDm_JinHuoDan_Delete"), {text("@jhdh", 30)}, deleteReceipt});
    registry.add({QStringLiteral("PDm_JinHuoDanMx_Delete"),
                  {text("@jhdh", 30), {QStringLiteral("@itemid"), ParamType::Integer, 10, ParamDir::Input}},
                  deleteReceiptLine});
    registerAuditAction(QStringLiteral("采购异动作业"), auditChangedOrder);
}

}  // namespace torva::server::procs
