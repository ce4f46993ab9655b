// Procedures of the general stores: FnConvertUnit, a quantity of a stores material in the
// material's main unit (Dm_Material.mUnitId) through its unit conversions DM_Mat_Unit; and the
// stock, purchase history and ending prices of a material that the material screen shows
// (PDm_QueryStoreQty), read from the stock view VDm_MatQty_BNO,
// the purchase orders Dm_PurchaseZd/Dm_PurchaseMx and the closing documents
// Dm_GuanZhangZd/Dm_GuanZhangMx, with names from DM_WareHouseZd, DM_WareHouseMx, Dm_Material,
// pub_factory and pub_unit.
#include "framework/db/storedproc.h"
#include "server/procs/dmstock.h"
#include "server/procs/procs.h"

#include <QDate>
#include <QDateTime>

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
}

}  // namespace torva::server::procs
