// Procedures of the general stores: FnConvertUnit, a quantity of a stores material in the
// material's main unit (Dm_Material.mUnitId) through its unit conversions DM_Mat_Unit; and the
// stock, purchase history and ending prices of a material that the material screen shows
// (PDm_QueryStoreQty), read from the stock view VDm_MatQty_BNO,
// the purchase orders Dm_PurchaseZd/Dm_PurchaseMx and the closing documents
// Dm_GuanZhangZd/Dm_GuanZhangMx, with names from DM_WareHouseZd, DM_WareHouseMx, Dm_Material,
// pub_factory and pub_unit.
#include "framework/db/storedproc.h"
#include "server/procs/dm_closing.h"
#include "server/procs/dmstock.h"
#include "server/procs/procs.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace torva::server::procs {

namespace {

using db::ParamDir;
using db::ParamType;
using db::ProcContext;
using db::RefusedError;

constexpr auto kStockSql =
    R"(select q.whid as 仓库编号, w.whname as 仓库名称, q.storeid as 储位编号, a.aname as 储位名称,
  q.matid as 物料编码, m.mCnName as 物料名称, q.bno as 批号, q.qty as 数量,
  coalesce(nullif(m.kcUnitId, ''), m.mUnitId) as 单位, u.uname as 单位名称
from VDm_MatQty_BNO q
left join DM_WareHouseZd w on w.compid = q.compid and w.whid = q.whid
left join DM_WareHouseMx a on a.compid = q.compid and a.whid = q.whid and a.areaid = q.storeid
left join Dm_Material m on m.matid = q.matid
left join pub_unit u on u.compid = q.compid and u.unitid = coalesce(nullif(m.kcUnitId, ''), m.mUnitId)
where q.compid = :compid and q.factid = :factid and q.matid = :matid and q.qty <> 0%1
order by q.whid, q.storeid, q.bno)";
constexpr auto kStockWarehouse = " and q.whid = :whid";

constexpr auto kPurchaseSql = R"(select z.factid as 厂别代号, f.factname as 厂别名称, z.purid as 采购单号,
  z.pudate as 采购日期, d.matid as 物料编码, m.mCnName as 物料名称, d.price as 单价, d.cgqty as 采购数量,
  d.unitid as 单位
from Dm_PurchaseMx d
join Dm_PurchaseZd z on z.purid = d.purid
left join pub_factory f on f.compid = z.compid and f.factid = z.factid
left join Dm_Material m on m.matid = d.matid
where z.compid = :compid and z.shjg = '1' and d.matid = :matid and z.pudate >= :bdate and z.pudate < :edate
order by z.pudate desc, z.purid desc, d.itemid)";

constexpr auto kPriceSql = R"(select z.factid as 厂别代号, f.factname as 厂别名称, z.gzrq as 关帐日期,
  d.whid as 仓库编号, w.whname as 仓库名称, d.storeid as 储位编号, d.matid as 物料编码, m.mCnName as 物料名称,
  d.BNO as 批号, d.eprice as 结存单价, d.unitid as 单位, u.uname as 单位名称
from Dm_GuanZhangMx d
join Dm_GuanZhangZd z on z.djbh = d.djbh
left join pub_factory f on f.compid = z.compid and f.factid = z.factid
left join DM_WareHouseZd w on w.compid = z.compid and w.whid = d.whid
left join Dm_Material m on m.matid = d.matid
left join pub_unit u on u.compid = z.compid and u.unitid = d.unitid
where z.compid = :compid and z.factid = :factid and z.djlx = '2' and d.matid = :matid
  and z.gzrq >= :bdate and z.gzrq < :edate
order by z.gzrq desc, z.djbh desc, d.itemid)";

const char16_t kBadFlag[] = u"查询类型不正确！";
const char16_t kNoDates[] = u"起止日期不能为空！";

// PDm_QueryStoreQty: one result set about material @matid of company @compid.
// @flag 1: its stock by warehouse, location and batch in factory @factid (only warehouse @whid
// when one is given), rows with a quantity other than zero;
// @flag 2: the lines of the company's audited purchase orders dated @bdate to @edate (both days
// included), newest first;
// @flag 3: its ending prices on the closing documents (kind '2') of the factory dated @bdate to
// @edate, newest first. Dates are yyyy-MM-dd text; any other flag is refused.
void queryStoreQty(ProcContext& c) {
    const qlonglong flag = c.integer(QStringLiteral("@flag"));
    if (flag < 1 || flag > 3)
        throw RefusedError(QString::fromUtf16(kBadFlag));
    db::Params p{{QStringLiteral("compid"), c.text(QStringLiteral("@compid")).trimmed()},
                 {QStringLiteral("matid"), c.text(QStringLiteral("@matid")).trimmed()}};
    if (flag == 1) {
        p.set(QStringLiteral("factid"), c.text(QStringLiteral("@factid")).trimmed());
        const QString whid = c.text(QStringLiteral("@whid")).trimmed();
        if (!whid.isEmpty())
            p.set(QStringLiteral("whid"), whid);
        c.select(
            QString::fromUtf8(kStockSql).arg(whid.isEmpty() ? QString() : QString::fromUtf8(kStockWarehouse)),
            p);
        return;
    }
    const QDate from = QDate::fromString(c.text(QStringLiteral("@bdate")).trimmed().left(10), Qt::ISODate);
    const QDate to = QDate::fromString(c.text(QStringLiteral("@edate")).trimmed().left(10), Qt::ISODate);
    if (!from.isValid() || !to.isValid())
        throw RefusedError(QString::fromUtf16(kNoDates));
    p.set(QStringLiteral("bdate"), QDateTime(from, QTime(0, 0)));
    p.set(QStringLiteral("edate"), QDateTime(to.addDays(1), QTime(0, 0)));
    if (flag == 2) {
        c.select(QString::fromUtf8(kPurchaseSql), p);
    } else {
        p.set(QStringLiteral("factid"), c.text(QStringLiteral("@factid")).trimmed());
        c.select(QString::fromUtf8(kPriceSql), p);
    }
}

constexpr auto kMainUnit = R"(select mUnitId from Dm_Material where matid = :matid limit 1)";
constexpr auto kRatio =
    R"(select zhbl from DM_Mat_Unit where matid = :matid and sunitid = :unitid and tunitid = :munitid
and zhbl is not null)";

QString sql(const char* text) {
    return QString::fromUtf8(text);
}

// FnConvertUnit: @qty of @unitid in the main unit of material @matid, into @result. An empty unit
// or the main unit itself gives @qty; otherwise the DM_Mat_Unit row from @unitid to the main unit
// gives @qty × zhbl, and a unit without such a row (or with no ratio in it) is refused.
void convertUnit(ProcContext& c) {
    const QString matid = c.text(QStringLiteral("@matid")).trimmed();
    const QString unitid = c.text(QStringLiteral("@unitid")).trimmed();
    const double qty = c.number(QStringLiteral("@qty"));
    const QVariant main = c.db().scalar(sql(kMainUnit), {{QStringLiteral("matid"), matid}});
    const QString munitid = main.isNull() ? QString() : main.toString().trimmed();
    if (unitid.isEmpty() || (main.isValid() && unitid == munitid)) {
        c.setOut(QStringLiteral("@result"), qty);
        return;
    }
    const QVariant ratio = c.db().scalar(sql(kRatio), {{QStringLiteral("matid"), matid},
                                                       {QStringLiteral("unitid"), unitid},
                                                       {QStringLiteral("munitid"), munitid}});
    if (!ratio.isValid() || ratio.isNull())
        throw RefusedError(QStringLiteral("物料:%1未设置单位转换比率:%2!").arg(matid, unitid));
    c.setOut(QStringLiteral("@result"), qty * ratio.toDouble());
}

}  // namespace

void registerDmRequisitions();
// Inquiries to orders, orders and goods receipts (dm_purchase.cpp).
void registerDmPurchasing();

void registerDm() {
    db::ServerRegistry::instance().add({QStringLiteral("PDm_QueryStoreQty"),
                                        {{QStringLiteral("@compid"), ParamType::Text, 10, ParamDir::Input},
                                         {QStringLiteral("@factid"), ParamType::Text, 10, ParamDir::Input},
                                         {QStringLiteral("@whid"), ParamType::Text, 10, ParamDir::Input},
                                         {QStringLiteral("@matid"), ParamType::Text, 50, ParamDir::Input},
                                         {QStringLiteral("@flag"), ParamType::Integer, 4, ParamDir::Input},
                                         {QStringLiteral("@bdate"), ParamType::Text, 30, ParamDir::Input},
                                         {QStringLiteral("@edate"), ParamType::Text, 30, ParamDir::Input}},
                                        queryStoreQty});
    db::ServerRegistry::instance().add({QStringLiteral("FnConvertUnit"),
                                        {{QStringLiteral("@matid"), ParamType::Text, 30, ParamDir::Input},
                                         {QStringLiteral("@qty"), ParamType::Number, 0, ParamDir::Input},
                                         {QStringLiteral("@unitid"), ParamType::Text, 10, ParamDir::Input},
                                         {QStringLiteral("@result"), ParamType::Number, 0, ParamDir::Output}},
                                        convertUnit});
    registerDmStock();
    registerDmRequisitions();
    registerDmClosing();
    registerDmPurchasing();
}

}  // namespace torva::server::procs

// The purchasing chain's first steps: requisitions (Dm_QingGouZd/Mx), demand analyses
// (Dm_QGXuQiuFenXiZd/Mx) filled from requisition lines through the scratch rows Dm_QGXuQiuTempMx
// of a workstation address and user, and the inquiries (Dm_QGXunJiaDanZd/Mx) made from either.
// A requisition is used once an analysis line (lydh), an inquiry line (lydh) or a purchase-order
// line (qgdh) holds its number; a requisition line is taken once such a line names its item.

namespace torva::server::procs {

namespace {

using db::ParamDir;
using db::Params;
using db::ParamType;
using db::ProcContext;
using db::RefusedError;

QString rq(const char* text) {
    return QString::fromUtf8(text);
}

double round4(double v) {
    return std::round(v * 10000.0) / 10000.0;
}

QString trimmedText(const QVariant& v) {
    return v.isNull() ? QString() : v.toString().trimmed();
}

constexpr auto kRqParm =
    R"(select case pUseVal when 1 then pValue1 when 2 then pValue2 when 3 then pValue3 when 4 then pValue4
 when 5 then pValue5 when 6 then pValue6 when 7 then pValue7 when 8 then pValue8 when 9 then pValue9 end
from VDv_parm where PEnName = :name
order by case when compid = :compid and factid = :factid then 0 else 1 end, compid, factid limit 1)";

// DM_QGD_SH of the company and factory (else of the lowest company and factory): requisitions
// must be audited before they go further.
bool requisitionAuditRequired(ProcContext& c, const QString& compid, const QString& factid) {
    const QVariant v = c.db().scalar(rq(kRqParm), {{QStringLiteral("name"), QStringLiteral("DM_QGD_SH")},
                                                   {QStringLiteral("compid"), compid},
                                                   {QStringLiteral("factid"), factid}});
    return v.isValid() && !v.isNull() && v.toString().trimmed() == QLatin1String("1");
}

constexpr auto kRequisitionUsed = R"(select count(*) from (
  select lydh from Dm_QGXuQiuFenXiMx where lydh = :no
  union all select qgdh from Dm_PurchaseMx where qgdh = :no
  union all select lydh from Dm_QGXunJiaDanMx where lydh = :no) u)";

bool requisitionUsed(ProcContext& c, const QString& qgdh) {
    return c.db().scalar(rq(kRequisitionUsed), {{QStringLiteral("no"), qgdh}}).toInt() > 0;
}

const char16_t kAudited[] = u"此单据已经审核，不允许再编辑！";
const char16_t kUsed[] = u"此请购单已经生成其他单据，不能再编辑！";
const char16_t kClosed[] = u"此请购单已经结案，不能再编辑！";
const char16_t kUnaudited[] = u"单据未审核，不能转单！";
const char16_t kLineTaken[] = u"此项已经生成询价单，不能再编辑！";
const char16_t kAnalysisUsed[] = u"此需求分析单已经生成询价单，不能编辑！";
const char16_t kNothingTicked[] = u"没有选择要转入的请购明细！";
const char16_t kNoLines[] = u"此请购单没有明细，不能转单！";
const char16_t kNothingLeft[] = u"此需求分析单没有可转询价单的明细！";

QString missing(const QString& no) {
    return QStringLiteral("单据 %1 不存在").arg(no);
}

// The next number of rule caption for factory factid, dated today; a missing rule is refused.
QString drawNumber(ProcContext& c, const QString& caption, const QString& factid) {
    db::StoredProc p(c.db(), QStringLiteral("CreateMaxNo"));
    p.addParam(QStringLiteral("@frmCaption"), ParamType::Text, 24, ParamDir::Input, caption);
    p.addParam(QStringLiteral("@ddate"), ParamType::Date, 0, ParamDir::Input,
               QDateTime(QDate::currentDate(), QTime(0, 0)));
    p.addParam(QStringLiteral("@factid"), ParamType::Text, 24, ParamDir::Input, factid);
    p.addParam(QStringLiteral("@newmaxno"), ParamType::Text, 20, ParamDir::Output);
    p.execute();
    return p.value(QStringLiteral("@newmaxno")).toString();
}

constexpr auto kAuditedStock = R"(select coalesce(sum(qty), 0) from VDm_MatQty_BNO
where compid = :compid and factid = :factid and whid = :whid and matid = :matid)";
constexpr auto kAvailableStock = R"(select coalesce(sum(qty), 0) from VDm_MatQty_BNO_UnCheck
where compid = :compid and factid = :factid and whid = :whid and matid = :matid)";

// Stock of a material in a factory's warehouse (all locations and batches), audited only or
// counting unaudited documents too, in unit unitid: the ledger keeps the main unit, and a unit
// without a conversion reads the main-unit figure as it stands.
double stockIn(ProcContext& c, bool audited, const QString& compid, const QString& factid,
               const QString& whid, const QString& matid, const QString& unitid) {
    const double main =
        c.db()
            .scalar(rq(audited ? kAuditedStock : kAvailableStock), {{QStringLiteral("compid"), compid},
                                                                    {QStringLiteral("factid"), factid},
                                                                    {QStringLiteral("whid"), whid},
                                                                    {QStringLiteral("matid"), matid}})
            .toDouble();
    if (unitid.isEmpty())
        return main;
    const QVariant munit = c.db().scalar(rq(kMainUnit), {{QStringLiteral("matid"), matid}});
    if (!munit.isValid() || trimmedText(munit) == unitid)
        return main;
    const QVariant ratio = c.db().scalar(rq(kRatio), {{QStringLiteral("matid"), matid},
                                                      {QStringLiteral("unitid"), unitid},
                                                      {QStringLiteral("munitid"), trimmedText(munit)}});
    const double r = ratio.isValid() && !ratio.isNull() ? ratio.toDouble() : 0;
    return r > 0 ? main / r : main;
}

// The purchase history of a material from the company's audited orders: the latest line, the
// highest and the lowest price with their orders.
struct PurchaseHistory {
    QVariant lastDate, lastPrice, lastOrder, highPrice, highOrder, lowPrice, lowOrder;
};

constexpr auto kHistory = R"(select z.pudate, d.price, z.purid from Dm_PurchaseMx d
join Dm_PurchaseZd z on z.purid = d.purid
where z.compid = :compid and z.shjg = '1' and d.matid = :matid and d.price is not null
order by %1 limit 1)";

PurchaseHistory purchaseHistory(ProcContext& c, const QString& compid, const QString& matid) {
    PurchaseHistory h;
    const Params p{{QStringLiteral("compid"), compid}, {QStringLiteral("matid"), matid}};
    const auto row = [&](const char* order) -> db::Row {
        const db::ResultSet rs = c.db().select(rq(kHistory).arg(QString::fromLatin1(order)), p);
        return rs.rows.empty() ? db::Row{} : rs.rows.front();
    };
    if (const db::Row r = row("z.pudate desc, z.purid desc, d.itemid desc"); !r.empty()) {
        h.lastDate = r[0];
        h.lastPrice = r[1];
        h.lastOrder = r[2];
    }
    if (const db::Row r = row("d.price desc, z.pudate desc, z.purid desc"); !r.empty()) {
        h.highPrice = r[1];
        h.highOrder = r[2];
    }
    if (const db::Row r = row("d.price, z.pudate desc, z.purid desc"); !r.empty()) {
        h.lowPrice = r[1];
        h.lowOrder = r[2];
    }
    return h;
}

constexpr auto kInsertInquiry =
    R"(insert into Dm_QGXunJiaDanZd (djbh, xjrq, xjry, zdrq, shjg, compid, updid, updtime)
values (:djbh, :today, :userid, :today, '0', :compid, :userid, :now))";
constexpr auto kInsertInquiryLine =
    R"(insert into Dm_QGXunJiaDanMx (djbh, itemid, factid, whid, storeid, matid, unitid, cgqty, qgqty, kcqty,
  kyqty, csbma, jhrqa, lydh, qgxc, fxdh, fxxc, qgbm, zjcgrq, zjcgdj, zjcgdh, lszgdj, gjcgdh, lszddj, djcgdh)
values (:djbh, :itemid, :factid, :whid, :storeid, :matid, :unitid, :cgqty, :qgqty, :kcqty,
  :kyqty, :csbma, :jhrqa, :lydh, :qgxc, :fxdh, :fxxc, :qgbm, :zjcgrq, :zjcgdj, :zjcgdh, :lszgdj, :gjcgdh,
  :lszddj, :djcgdh))";

// The new inquiry's header, made by userid today.
void insertInquiry(ProcContext& c, const QString& djbh, const QString& compid, const QString& userid) {
    c.db().exec(rq(kInsertInquiry), {{QStringLiteral("djbh"), djbh},
                                     {QStringLiteral("today"), QDateTime(QDate::currentDate(), QTime(0, 0))},
                                     {QStringLiteral("userid"), userid},
                                     {QStringLiteral("compid"), compid},
                                     {QStringLiteral("now"), QDateTime::currentDateTime()}});
}

void insertInquiryLine(ProcContext& c, Params line, const QString& compid) {
    const QVariant* matid = line.find(QStringLiteral("matid"));
    const PurchaseHistory h = purchaseHistory(c, compid, matid ? trimmedText(*matid) : QString());
    line.set(QStringLiteral("zjcgrq"), h.lastDate);
    line.set(QStringLiteral("zjcgdj"), h.lastPrice);
    line.set(QStringLiteral("zjcgdh"), h.lastOrder);
    line.set(QStringLiteral("lszgdj"), h.highPrice);
    line.set(QStringLiteral("gjcgdh"), h.highOrder);
    line.set(QStringLiteral("lszddj"), h.lowPrice);
    line.set(QStringLiteral("djcgdh"), h.lowOrder);
    c.db().exec(rq(kInsertInquiryLine), line);
}

void resultNumber(ProcContext& c, const QString& number) {
    db::ResultSet rs;
    rs.columns.push_back({QStringLiteral("djbh"), db::FieldType::String, {}, {}});
    rs.rows.push_back({number});
    c.addResult(std::move(rs));
}

// PDm_QingGouDan_Delete: deletes requisition @qgdh with its lines; an audited or used requisition
// is refused.
void deleteRequisition(ProcContext& c) {
    const QString qgdh = c.text(QStringLiteral("@qgdh")).trimmed();
    const Params doc{{QStringLiteral("qgdh"), qgdh}};
    const db::ResultSet h =
        c.db().select(QStringLiteral("select shjg from Dm_QingGouZd where qgdh = :qgdh"), doc);
    if (h.rows.empty())
        throw RefusedError(missing(qgdh));
    if (trimmedText(h.rows.front()[0]) == QLatin1String("1"))
        throw RefusedError(QString::fromUtf16(kAudited));
    if (requisitionUsed(c, qgdh))
        throw RefusedError(QString::fromUtf16(kUsed));
    c.db().exec(QStringLiteral("delete from Dm_QingGouMx where qgdh = :qgdh"), doc);
    c.db().exec(QStringLiteral("delete from Dm_QingGouZd where qgdh = :qgdh"), doc);
}

constexpr auto kRequisitionLines =
    R"(select d.itemid, d.whid, d.storeid, d.matid, d.unitid, d.qgqty, h.factid, h.qgbm, h.compid
from Dm_QingGouMx d join Dm_QingGouZd h on h.qgdh = d.qgdh where d.qgdh = :qgdh order by d.itemid)";

// PDm_QingGouZhuanXunJiaDan: turns requisition @qgdh of company @compid into one inquiry, numbered
// by the rule "询价(议比价)单" for @factid, dated today and made by @userid, one line per requisition
// line (the requested quantity is the quantity to buy; stock is the audited stock of the line's
// factory, warehouse and material in its unit; the material's purchase history from audited
// orders). A used, closed or, with DM_QGD_SH, unaudited requisition is refused, as is one
// without lines. The result's first column is the inquiry number.
void requisitionToInquiry(ProcContext& c) {
    const QString compid = c.text(QStringLiteral("@compid")).trimmed();
    const QString factid = c.text(QStringLiteral("@factid")).trimmed();
    const QString qgdh = c.text(QStringLiteral("@qgdh")).trimmed();
    const QString userid = c.text(QStringLiteral("@userid")).trimmed();
    // The row lock makes a second workstation transferring the same requisition wait and then
    // find it used.
    c.db().exec(QStringLiteral("update Dm_QingGouZd set sfja = sfja where qgdh = :qgdh"),
                {{QStringLiteral("qgdh"), qgdh}});
    const db::ResultSet h = c.db().select(
        QStringLiteral("select shjg, sfja, factid from Dm_QingGouZd where qgdh = :qgdh and compid = :compid"),
        {{QStringLiteral("qgdh"), qgdh}, {QStringLiteral("compid"), compid}});
    if (h.rows.empty())
        throw RefusedError(missing(qgdh));
    if (requisitionUsed(c, qgdh))
        throw RefusedError(QString::fromUtf16(kUsed));
    if (trimmedText(h.rows.front()[1]) == QLatin1String("1"))
        throw RefusedError(QString::fromUtf16(kClosed));
    if (requisitionAuditRequired(c, compid, factid) && trimmedText(h.rows.front()[0]) != QLatin1String("1"))
        throw RefusedError(QString::fromUtf16(kUnaudited));
    const db::ResultSet lines = c.db().select(rq(kRequisitionLines), {{QStringLiteral("qgdh"), qgdh}});
    if (lines.rows.empty())
        throw RefusedError(QString::fromUtf16(kNoLines));
    const QString djbh = drawNumber(c, QStringLiteral("询价(议比价)单"), factid);
    insertInquiry(c, djbh, compid, userid);
    int itemid = 0;
    for (const db::Row& r : lines.rows) {
        const QString lineFactory = trimmedText(r[6]);
        const QString whid = trimmedText(r[1]), matid = trimmedText(r[3]), unitid = trimmedText(r[4]);
        insertInquiryLine(
            c,
            {{QStringLiteral("djbh"), djbh},
             {QStringLiteral("itemid"), ++itemid},
             {QStringLiteral("factid"), lineFactory},
             {QStringLiteral("whid"), whid},
             {QStringLiteral("storeid"), r[2]},
             {QStringLiteral("matid"), matid},
             {QStringLiteral("unitid"), unitid},
             {QStringLiteral("cgqty"), r[5]},
             {QStringLiteral("qgqty"), r[5]},
             {QStringLiteral("kcqty"), stockIn(c, true, compid, lineFactory, whid, matid, unitid)},
             {QStringLiteral("kyqty"), QVariant()},
             {QStringLiteral("csbma"), QVariant()},
             {QStringLiteral("jhrqa"), QVariant()},
             {QStringLiteral("lydh"), qgdh},
             {QStringLiteral("qgxc"), r[0]},
             {QStringLiteral("fxdh"), QVariant()},
             {QStringLiteral("fxxc"), QVariant()},
             {QStringLiteral("qgbm"), r[7]}},
            compid);
    }
    resultNumber(c, djbh);
}

// A requisition line is free while no analysis, inquiry or purchase-order line took it.
constexpr auto kFreeLine = R"(coalesce(d.cgdh, '') = ''
  and not exists (select 1 from Dm_QGXuQiuFenXiMx a where a.lydh = d.qgdh and a.sitemid = d.itemid)
  and not exists (select 1 from Dm_QGXunJiaDanMx x where x.lydh = d.qgdh and x.qgxc = d.itemid)
  and not exists (select 1 from Dm_PurchaseMx p where p.qgdh = d.qgdh and p.qgxc = d.itemid))";
constexpr auto kOffered =
    R"(h.compid = :compid and h.factid = :factid and h.qgrq >= :bdate and h.qgrq < :edate
  and coalesce(h.sfja, '0') <> '1'%1)";
constexpr auto kFillScratch =
    R"(insert into Dm_QGXuQiuTempMx (ipid, userid, qgdh, itemid, chk, whid, storeid, matid, qgqty, unitid, syrq,
  qgyt, wxxm, cgdh)
select :ipid, :userid, d.qgdh, d.itemid, '0', d.whid, d.storeid, d.matid, d.qgqty, d.unitid, d.syrq, d.qgyt,
  d.wxxm, d.cgdh
from Dm_QingGouMx d join Dm_QingGouZd h on h.qgdh = d.qgdh
where %1 and %2)";
constexpr auto kOfferedHeaders =
    R"(select h.qgdh, h.qgrq, h.qgbm, h.qgry, h.qglx, h.yjrq, h.cgbm, h.wxdh, h.sbbm, h.lydh, h.shry, h.shrq,
  h.shjg, h.sfja, h.factid
from Dm_QingGouZd h
where exists (select 1 from Dm_QGXuQiuTempMx t where t.ipid = :ipid and t.userid = :userid and t.qgdh = h.qgdh)
order by h.qgdh)";

QDateTime dayStart(ProcContext& c, const char16_t* name) {
    const QDate d = QDate::fromString(c.text(QString::fromUtf16(name)).trimmed().left(10), Qt::ISODate);
    if (!d.isValid())
        throw RefusedError(QStringLiteral("起止日期不能为空！"));
    return QDateTime(d, QTime(0, 0));
}

// PDm_QingGouZhuanDan: clears the scratch rows of workstation @ipid and user @userid, then offers
// the requisitions of company @compid and factory @factid dated @bdate to @edate (both days, as
// yyyy-MM-dd), not closed, audited when DM_QGD_SH is on, that still have free lines: those lines
// become unticked scratch rows, and the requisitions are the result.
void offerRequisitions(ProcContext& c) {
    const QString ipid = c.text(QStringLiteral("@ipid")).trimmed();
    const QString userid = c.text(QStringLiteral("@userid")).trimmed();
    const QString compid = c.text(QStringLiteral("@compid")).trimmed();
    const QString factid = c.text(QStringLiteral("@factid")).trimmed();
    const Params who{{QStringLiteral("ipid"), ipid}, {QStringLiteral("userid"), userid}};
    c.db().exec(QStringLiteral("delete from Dm_QGXuQiuTempMx where ipid = :ipid and userid = :userid"), who);
    Params p = who;
    p.set(QStringLiteral("compid"), compid);
    p.set(QStringLiteral("factid"), factid);
    p.set(QStringLiteral("bdate"), dayStart(c, u"@bdate"));
    p.set(QStringLiteral("edate"), dayStart(c, u"@edate").addDays(1));
    const QString offered = rq(kOffered).arg(
        requisitionAuditRequired(c, compid, factid) ? QStringLiteral(" and h.shjg = '1'") : QString());
    c.db().exec(rq(kFillScratch).arg(offered, rq(kFreeLine)), p);
    c.select(rq(kOfferedHeaders), who);
}

struct AnalysisHeader {
    bool audited = false;
};

AnalysisHeader analysisHeader(ProcContext& c, const QString& djbh) {
    const db::ResultSet h =
        c.db().select(QStringLiteral("select shjg from Dm_QGXuQiuFenXiZd where djbh = :djbh"),
                      {{QStringLiteral("djbh"), djbh}});
    if (h.rows.empty())
        throw RefusedError(missing(djbh));
    return {trimmedText(h.rows.front()[0]) == QLatin1String("1")};
}

// Reopens each of the requisitions that no analysis line refers to any more.
void reopenRequisitions(ProcContext& c, const QStringList& numbers) {
    for (const QString& qgdh : numbers)
        c.db().exec(QStringLiteral("update Dm_QingGouZd set sfja = '0' where qgdh = :qgdh and not exists "
                                   "(select 1 from Dm_QGXuQiuFenXiMx a where a.lydh = :qgdh)"),
                    {{QStringLiteral("qgdh"), qgdh}});
}

QStringList sourcesOf(ProcContext& c, const QString& djbh) {
    QStringList numbers;
    const db::ResultSet rs = c.db().select(
        QStringLiteral(
            "select distinct lydh from Dm_QGXuQiuFenXiMx where djbh = :djbh and coalesce(lydh, '') <> ''"),
        {{QStringLiteral("djbh"), djbh}});
    for (const db::Row& r : rs.rows) numbers << trimmedText(r[0]);
    return numbers;
}

constexpr auto kTicked =
    R"(select t.qgdh, t.itemid, t.whid, t.storeid, t.matid, t.qgqty, t.unitid, t.syrq, t.qgyt,
  h.factid, h.qgbm
from Dm_QGXuQiuTempMx t join Dm_QingGouZd h on h.qgdh = t.qgdh
where t.ipid = :ipid and t.userid = :userid and t.chk = '1'
order by t.qgdh, t.itemid)";
constexpr auto kInsertAnalysisLine =
    R"(insert into Dm_QGXuQiuFenXiMx (djbh, itemid, factid, lydh, sitemid, qgbm, whid, storeid, matid, qgqty,
  unitid, cgqty, syrq, qgyt)
values (:djbh, :itemid, :factid, :lydh, :sitemid, :qgbm, :whid, :storeid, :matid, :qgqty, :unitid, :qgqty,
  :syrq, :qgyt))";

// PDm_QingGouMxInsert: @flag '0' only checks that analysis @djbh may take new lines (not audited,
// no line with an inquiry); @flag '1' checks again and then, in one transaction, replaces its
// lines with the ticked scratch rows of @ipid and @userid numbered 1..n (by requisition and
// line), closes their requisitions when @sfja is '1', reopens the requisitions of the removed
// lines that no analysis line refers to any more, and clears the scratch rows. Nothing ticked is
// refused, so an import never empties an analysis.
void insertAnalysisLines(ProcContext& c) {
    const QString ipid = c.text(QStringLiteral("@ipid")).trimmed();
    const QString userid = c.text(QStringLiteral("@userid")).trimmed();
    const QString djbh = c.text(QStringLiteral("@djbh")).trimmed();
    const bool close = c.text(QStringLiteral("@sfja")).trimmed() == QLatin1String("1");
    const bool apply = c.text(QStringLiteral("@flag")).trimmed() == QLatin1String("1");
    const Params doc{{QStringLiteral("djbh"), djbh}};
    if (analysisHeader(c, djbh).audited)
        throw RefusedError(QString::fromUtf16(kAudited));
    if (c.db()
            .scalar(QStringLiteral("select count(*) from Dm_QGXuQiuFenXiMx where djbh = :djbh and "
                                   "coalesce(xjdh, '') <> ''"),
                    doc)
            .toInt() > 0)
        throw RefusedError(QString::fromUtf16(kLineTaken));
    const Params who{{QStringLiteral("ipid"), ipid}, {QStringLiteral("userid"), userid}};
    const db::ResultSet ticked = c.db().select(rq(kTicked), who);
    if (ticked.rows.empty())
        throw RefusedError(QString::fromUtf16(kNothingTicked));
    if (!apply)
        return;
    const QStringList removed = sourcesOf(c, djbh);
    c.db().exec(QStringLiteral("delete from Dm_QGXuQiuFenXiMx where djbh = :djbh"), doc);
    int itemid = 0;
    QStringList taken;
    for (const db::Row& r : ticked.rows) {
        const QString qgdh = trimmedText(r[0]);
        if (!taken.contains(qgdh))
            taken << qgdh;
        c.db().exec(rq(kInsertAnalysisLine), {{QStringLiteral("djbh"), djbh},
                                              {QStringLiteral("itemid"), ++itemid},
                                              {QStringLiteral("factid"), r[9]},
                                              {QStringLiteral("lydh"), qgdh},
                                              {QStringLiteral("sitemid"), r[1]},
                                              {QStringLiteral("qgbm"), r[10]},
                                              {QStringLiteral("whid"), r[2]},
                                              {QStringLiteral("storeid"), r[3]},
                                              {QStringLiteral("matid"), r[4]},
                                              {QStringLiteral("qgqty"), r[5]},
                                              {QStringLiteral("unitid"), r[6]},
                                              {QStringLiteral("syrq"), r[7]},
                                              {QStringLiteral("qgyt"), r[8]}});
    }
    if (close)
        for (const QString& qgdh : taken)
            c.db().exec(QStringLiteral("update Dm_QingGouZd set sfja = '1' where qgdh = :qgdh"),
                        {{QStringLiteral("qgdh"), qgdh}});
    reopenRequisitions(c, removed);
    c.db().exec(QStringLiteral("delete from Dm_QGXuQiuTempMx where ipid = :ipid and userid = :userid"), who);
}

// PDm_QGAdvice: for each line of analysis @djbh without an inquiry, kcqty := the audited stock of
// the line's factory, warehouse and material in its unit, kyqty := the same counting unaudited
// documents, cgqty := max(qgqty - kyqty, 0).
void adviseAnalysis(ProcContext& c) {
    const QString djbh = c.text(QStringLiteral("@djbh")).trimmed();
    const db::ResultSet hdr =
        c.db().select(QStringLiteral("select compid from Dm_QGXuQiuFenXiZd where djbh = :djbh"),
                      {{QStringLiteral("djbh"), djbh}});
    if (hdr.rows.empty())
        throw RefusedError(missing(djbh));
    const QString compid = trimmedText(hdr.rows.front()[0]);
    const db::ResultSet lines = c.db().select(
        QStringLiteral("select itemid, factid, whid, matid, unitid, qgqty from Dm_QGXuQiuFenXiMx "
                       "where djbh = :djbh and coalesce(xjdh, '') = '' order by itemid"),
        {{QStringLiteral("djbh"), djbh}});
    for (const db::Row& r : lines.rows) {
        const QString factid = trimmedText(r[1]), whid = trimmedText(r[2]);
        const QString matid = trimmedText(r[3]), unitid = trimmedText(r[4]);
        const double kc = round4(stockIn(c, true, compid, factid, whid, matid, unitid));
        const double ky = round4(stockIn(c, false, compid, factid, whid, matid, unitid));
        c.db().exec(QStringLiteral("update Dm_QGXuQiuFenXiMx set kcqty = :kc, kyqty = :ky, cgqty = :cg "
                                   "where djbh = :djbh and itemid = :itemid"),
                    {{QStringLiteral("kc"), kc},
                     {QStringLiteral("ky"), ky},
                     {QStringLiteral("cg"), std::max(round4(r[5].toDouble() - ky), 0.0)},
                     {QStringLiteral("djbh"), djbh},
                     {QStringLiteral("itemid"), r[0]}});
    }
}

// PDm_QZhuanXunJiaDan: one inquiry (rule "询价(议比价)单" for @factid, company @compid, made by
// @userid today) from the lines of analysis @djbh that have no inquiry yet, whose numbers then go
// into the lines' xjdh; an analysis with no such line is refused, so a second run makes nothing.
void analysisToInquiry(ProcContext& c) {
    const QString djbh = c.text(QStringLiteral("@djbh")).trimmed();
    const QString factid = c.text(QStringLiteral("@factid")).trimmed();
    const QString compid = c.text(QStringLiteral("@compid")).trimmed();
    const QString userid = c.text(QStringLiteral("@userid")).trimmed();
    // Locks the analysis, so two workstations never turn the same lines into two inquiries.
    c.db().exec(QStringLiteral("update Dm_QGXuQiuFenXiZd set shjg = shjg where djbh = :djbh"),
                {{QStringLiteral("djbh"), djbh}});
    analysisHeader(c, djbh);
    const db::ResultSet lines = c.db().select(
        QStringLiteral(
            "select itemid, factid, whid, storeid, matid, unitid, qgqty, cgqty, kcqty, kyqty, qgbm, "
            "lydh, sitemid, csbm, jhrq from Dm_QGXuQiuFenXiMx "
            "where djbh = :djbh and coalesce(xjdh, '') = '' order by itemid"),
        {{QStringLiteral("djbh"), djbh}});
    if (lines.rows.empty())
        throw RefusedError(QString::fromUtf16(kNothingLeft));
    const QString xjdh = drawNumber(c, QStringLiteral("询价(议比价)单"), factid);
    insertInquiry(c, xjdh, compid, userid);
    int itemid = 0;
    for (const db::Row& r : lines.rows) {
        insertInquiryLine(c,
                          {{QStringLiteral("djbh"), xjdh},
                           {QStringLiteral("itemid"), ++itemid},
                           {QStringLiteral("factid"), r[1]},
                           {QStringLiteral("whid"), r[2]},
                           {QStringLiteral("storeid"), r[3]},
                           {QStringLiteral("matid"), r[4]},
                           {QStringLiteral("unitid"), r[5]},
                           {QStringLiteral("qgqty"), r[6]},
                           {QStringLiteral("cgqty"), r[7]},
                           {QStringLiteral("kcqty"), r[8]},
                           {QStringLiteral("kyqty"), r[9]},
                           {QStringLiteral("qgbm"), r[10]},
                           {QStringLiteral("lydh"), r[11]},
                           {QStringLiteral("qgxc"), r[12]},
                           {QStringLiteral("csbma"), r[13]},
                           {QStringLiteral("jhrqa"), r[14]},
                           {QStringLiteral("fxdh"), djbh},
                           {QStringLiteral("fxxc"), r[0]}},
                          compid);
        c.db().exec(QStringLiteral(
                        "update Dm_QGXuQiuFenXiMx set xjdh = :xjdh where djbh = :djbh and itemid = :itemid"),
                    {{QStringLiteral("xjdh"), xjdh},
                     {QStringLiteral("djbh"), djbh},
                     {QStringLiteral("itemid"), r[0]}});
    }
    resultNumber(c, xjdh);
}

// PDm_QGXuQiuFenXi_Delete: deletes analysis @djbh with its lines and reopens the requisitions of
// its lines that no other analysis line refers to; an audited analysis, or one an inquiry line
// refers to, is refused.
void deleteAnalysis(ProcContext& c) {
    const QString djbh = c.text(QStringLiteral("@djbh")).trimmed();
    const Params doc{{QStringLiteral("djbh"), djbh}};
    if (analysisHeader(c, djbh).audited)
        throw RefusedError(QString::fromUtf16(kAudited));
    if (c.db()
            .scalar(QStringLiteral("select count(*) from Dm_QGXunJiaDanMx where fxdh = :djbh"), doc)
            .toInt() > 0)
        throw RefusedError(QString::fromUtf16(kAnalysisUsed));
    const QStringList sources = sourcesOf(c, djbh);
    c.db().exec(QStringLiteral("delete from Dm_QGXuQiuFenXiMx where djbh = :djbh"), doc);
    c.db().exec(QStringLiteral("delete from Dm_QGXuQiuFenXiZd where djbh = :djbh"), doc);
    reopenRequisitions(c, sources);
}

}  // namespace

void registerDmRequisitions() {
    auto& registry = db::ServerRegistry::instance();
    const auto text = [](const char* name, int size) {
        return db::ParamSpec{QString::fromLatin1(name), ParamType::Text, size, ParamDir::Input};
    };
    registry.add({QStringLiteral("PDm_QingGouDan_Delete"), {text("@qgdh", 30)}, deleteRequisition});
    registry.add({QStringLiteral("PDm_QingGouZhuanXunJiaDan"),
                  {text("@compid", 2), text("@factid", 2), text("@qgdh", 30), text("@userid", 10)},
                  requisitionToInquiry});
    registry.add({QStringLiteral("PDm_QingGouZhuanDan"),
                  {text("@ipid", 30), text("@userid", 10), text("@bdate", 20), text("@edate", 20),
                   text("@factid", 20), text("@compid", 20)},
                  offerRequisitions});
    registry.add({QStringLiteral("PDm_QingGouMxInsert"),
                  {text("@userid", 10), text("@ipid", 30), text("@factid", 20), text("@djbh", 20),
                   text("@sfja", 1), text("@flag", 1)},
                  insertAnalysisLines});
    registry.add({QStringLiteral("PDm_QGAdvice"), {text("@djbh", 30)}, adviseAnalysis});
    registry.add({QStringLiteral("PDm_QZhuanXunJiaDan"),
                  {text("@djbh", 20), text("@factid", 10), text("@compid", 10), text("@userid", 10)},
                  analysisToInquiry});
    registry.add({QStringLiteral("PDm_QGXuQiuFenXi_Delete"), {text("@djbh", 30)}, deleteAnalysis});
}

}  // namespace torva::server::procs
