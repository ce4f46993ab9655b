// Procedures of the fleet's repairs: the transfer of a repair request into a repair order
// (PVf_SbbxZhuanSbwx), the deletes of a request (PVf_BaoXiuDanShanChu) and of a repair order with
// the undo of the transfer that made it (PVf_WeiXiuDanShanChu), and the work cards made from the
// lines of a request or an order (PVf_CreateWorkCardZd); a repair order passed on to the works
// department or an outside repairer (Vf_WeiXiuZhuanDan), the delete of an outside order
// (PVf_WaiXiuDanShanChu), the closing of orders (PVf_CloseDocket) and the stores issue of an
// order's materials (PVf_Dm_LingLiaoDan); the deletes of a work card and of its assessment
// (PVf_WorkCardDelete, PVf_WorkCardPGDelete), the generation of a month's maintenance plan
// (PVf_SbbyYpNew) and the requisition of its materials (PVf_SbYpbyQingGou).
#include "framework/db/storedproc.h"
#include "server/procs/procs.h"

#include <QDateTime>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace torva::server::procs {

namespace {

using db::ParamDir;
using db::Params;
using db::ParamType;
using db::ProcContext;
using db::RefusedError;

// Taking the request's row lock first makes a second transfer of the same request wait for the
// first and then see its number.
constexpr char16_t kLockRequest[] = uR"(update Vf_SbbxZd set djbh = djbh where bxdh = :bxdh)";
constexpr char16_t kReadRequest[] = uR"(select factid, djbh from Vf_SbbxZd where bxdh = :bxdh)";
constexpr char16_t kCopyRequest[] =
    uR"(insert into Vf_SbwxZd (wxdh, djlx, jaf, bxdh, bxrq, factid, sscb, sbbm, sjgh, sblx, gzss, ssfl, xslc,
  qxsm, wxdl, wxzl, wxxl, jcrq, wcrq, ygts, ygss, wxzg, dqzt, jjcd, zdlx, djbh, jxsm, compid, updid, updtime)
select :wxdh, :djlx, '0', bxdh, bxrq, factid, sscb, sbbm, sjgh, sblx, gzss, ssfl, xslc,
  qxsm, wxdl, wxzl, wxxl, jcrq, wcrq, ygts, ygss, wxzg, dqzt, jjcd, :djlx, :wxdh, jxsm, :compid, :updid, :now
from Vf_SbbxZd where bxdh = :bxdh)";
constexpr char16_t kMarkTransferred[] =
    uR"(update Vf_SbbxZd set zdlx = :zdlx, djbh = :wxdh where bxdh = :bxdh and coalesce(djbh, '') = '')";

constexpr char16_t kDeleteRequestLines[] = uR"(delete from Vf_SbbxMx where bxdh = :bxdh)";
constexpr char16_t kDeleteRequest[] = uR"(delete from Vf_SbbxZd where bxdh = :bxdh)";

constexpr char16_t kLockOrder[] = uR"(update Vf_SbwxZd set jaf = jaf where wxdh = :wxdh)";
constexpr char16_t kReadOrder[] = uR"(select jaf, cwzdbh from Vf_SbwxZd where wxdh = :wxdh)";
constexpr char16_t kIssuedMaterial[] =
    uR"(select count(*) from Vf_SbwxYlMx m where m.wxdh = :wxdh and coalesce(m.lldh, '') <> ''
and exists (select 1 from Dm_TiaoZhenDanZd d where d.djbh = m.lldh))";
constexpr char16_t kDeleteLabour[] = uR"(delete from Vf_SbwxGsMx where wxdh = :wxdh)";
constexpr char16_t kDeleteMaterial[] = uR"(delete from Vf_SbwxYlMx where wxdh = :wxdh)";
constexpr char16_t kDeleteOrder[] = uR"(delete from Vf_SbwxZd where wxdh = :wxdh)";
constexpr char16_t kClearRequest[] = uR"(update Vf_SbbxZd set zdlx = null, djbh = null where djbh = :wxdh)";
constexpr char16_t kClearOrder[] =
    uR"(update Vf_SbwxZd set cwzdlx = null, cwzdbh = null, zdsj = null where cwzdbh = :wxdh)";

// The two sources of work cards: the lines of a request (flag 1) or the labour lines of a repair
// order (flag 2), with the columns that play the same part in each.
struct CardSource {
    const char16_t* lockHeader;
    const char16_t* readHeader;  // factid, sbbm
    const char16_t* readLines;   // itemid, mechanic, wxxm, bzgs, hours, text
    const char16_t* markLine;
};
constexpr CardSource kRequestLines{
    uR"(update Vf_SbbxZd set sbbm = sbbm where bxdh = :doc)",
    uR"(select factid, sbbm from Vf_SbbxZd where bxdh = :doc)",
    uR"(select itemid, jxry, wxxm, bzgs, jcgs, jcnr from Vf_SbbxMx
where bxdh = :doc and coalesce(jxry, '') <> '' and coalesce(gskh, '') = '' order by jxry, itemid)",
    uR"(update Vf_SbbxMx set gskh = :gkbh where bxdh = :doc and itemid = :itemid and coalesce(gskh, '') = '')"};
constexpr CardSource kOrderLines{
    uR"(update Vf_SbwxZd set sbbm = sbbm where wxdh = :doc)",
    uR"(select factid, sbbm from Vf_SbwxZd where wxdh = :doc)",
    uR"(select itemid, wxry, wxxm, bzgs, sjgs, wxnr from Vf_SbwxGsMx
where wxdh = :doc and coalesce(wxry, '') <> '' and coalesce(gskbh, '') = '' order by wxry, itemid)",
    uR"(update Vf_SbwxGsMx set gskbh = :gkbh where wxdh = :doc and itemid = :itemid and coalesce(gskbh, '') = '')"};
constexpr char16_t kInsertCard[] =
    uR"(insert into Vf_WorkCardZd (gkbh, ygbh, pgrq, gzrq, compid, updid, updtime)
values (:gkbh, :ygbh, :today, :today, :compid, :updid, :now))";
constexpr char16_t kInsertCardLine[] =
    uR"(insert into Vf_WorkCardMx (gkbh, itemid, wxdh, sbbm, wxxm, bzgs, gzzy, zcgz)
values (:gkbh, :itemid, :wxdh, :sbbm, :wxxm, :bzgs, :gzzy, :zcgz))";

// Passing an order on. %1 the new order's table and columns, %2 the copied source columns.
constexpr char16_t kReadOnward[] = uR"(select factid, cwzdbh from Vf_SbwxZd where wxdh = :wxdh)";
constexpr char16_t kCopyToWorks[] =
    uR"(insert into Vf_SbwxZd (wxdh, djlx, jaf, bxdh, bxrq, factid, sscb, sbbm, sjgh, sblx, gzss, ssfl, xslc,
  qxsm, wxdl, wxzl, wxxl, jcrq, wcrq, ygts, ygss, wxzg, dqzt, jjcd, zdlx, djbh, jxsm, compid, updid, updtime)
select :newdh, '2', '0', bxdh, bxrq, factid, sscb, sbbm, sjgh, sblx, gzss, ssfl, xslc,
  qxsm, wxdl, wxzl, wxxl, jcrq, wcrq, ygts, ygss, wxzg, dqzt, jjcd, zdlx, djbh, jxsm, :compid, :updid, :now
from Vf_SbwxZd where wxdh = :wxdh)";
constexpr char16_t kCopyToOutside[] =
    uR"(insert into Vf_SbwwZd (wxdh, wxrq, jaf, bxdh, bxrq, factid, sbbm, sjgh, sblx, gzss, ssfl, xslc, qxsm, jxsm,
  wxzg, jjcd, dqzt, compid, updid, updtime)
select :newdh, :today, '0', bxdh, bxrq, factid, sbbm, sjgh, sblx, gzss, ssfl, xslc, qxsm, jxsm,
  wxzg, jjcd, dqzt, :compid, :updid, :now
from Vf_SbwxZd where wxdh = :wxdh)";
constexpr char16_t kMarkPassedOn[] =
    uR"(update Vf_SbwxZd set cwzdlx = :zdlx, cwzdbh = :newdh, zdsj = :now
where wxdh = :wxdh and coalesce(cwzdbh, '') = '')";

constexpr char16_t kDeleteOutsideLabour[] = uR"(delete from Vf_SbwwGsMx where wxdh = :wxdh)";
constexpr char16_t kDeleteOutsideParts[] = uR"(delete from Vf_SbwwYlMx where wxdh = :wxdh)";
constexpr char16_t kDeleteOutside[] = uR"(delete from Vf_SbwwZd where wxdh = :wxdh)";

constexpr char16_t kCloseInHouse[] = uR"(update Vf_SbwxZd set jaf = :jaf where wxdh = :wxdh)";
constexpr char16_t kCloseOutside[] = uR"(update Vf_SbwwZd set jaf = :jaf where wxdh = :wxdh)";

// The stores issue of an order's materials.
constexpr char16_t kLockIssue[] = uR"(update Dm_TiaoZhenDanZd set djbh = djbh where djbh = :lldh)";
constexpr char16_t kReadIssue[] =
    uR"(select factid, zzrq, llph, shjg, compid from Dm_TiaoZhenDanZd where djbh = :lldh)";
// Lines never issued, or naming an issue that is gone.
constexpr char16_t kMaterialToIssue[] =
    uR"(select m.itemid, m.matid, m.unitid, m.qty, m.wxxm from Vf_SbwxYlMx m
where m.wxdh = :wxdh
  and (coalesce(m.lldh, '') = '' or not exists (select 1 from Dm_TiaoZhenDanZd d where d.djbh = m.lldh))
order by m.itemid)";
constexpr char16_t kLastIssueLine[] =
    uR"(select coalesce(max(itemid), 0) from Dm_TiaoZhenDanMx where djbh = :lldh)";
constexpr char16_t kMonthClosed[] =
    uR"(select count(*) from Dm_GuanZhangZd where factid = :factid and compid = :compid and djlx = '2'
and yymm = :yymm)";
constexpr char16_t kParm[] =
    uR"(select case pUseVal when 1 then pValue1 when 2 then pValue2 when 3 then pValue3 when 4 then pValue4
 when 5 then pValue5 when 6 then pValue6 when 7 then pValue7 when 8 then pValue8 when 9 then pValue9 end
from VDv_parm where PEnName = :name
order by case when compid = :compid and factid = :factid then 0 else 1 end, compid, factid limit 1)";
constexpr char16_t kMainUnit[] = uR"(select munitid from Dm_Material where matid = :matid limit 1)";
constexpr char16_t kUnitConversion[] =
    uR"(select count(*) from DM_Mat_Unit where matid = :matid and sunitid = :unitid and tunitid = :munitid)";
constexpr char16_t kWarehouseOfFactory[] =
    uR"(select count(*) from DM_WareHouseZd where factid = :factid and compid = :compid and whid = :whid)";
constexpr char16_t kAreaFlag[] =
    uR"(select areaflag from DM_WareHouseZd where compid = :compid and whid = :whid limit 1)";
// %1: asc, or desc for the newest batch first.
constexpr char16_t kProposeBatch[] =
    uR"(select bno from VDm_MatQty_BNO
where compid = :compid and factid = :factid and whid = :whid and matid = :matid and qty > 0
  and coalesce(bno, '') <> '' and (:bystore = 0 or coalesce(storeid, '') = '')
order by bno %1
limit 1)";
constexpr char16_t kStock[] =
    uR"(select coalesce(sum(qty), 0) from VDm_MatQty_BNO_UnCheck
where compid = :compid and factid = :factid and whid = :whid and matid = :matid
  and (:bystore = 0 or coalesce(storeid, '') = '')
  and (:bybatch = 0 or coalesce(bno, '') = :bno))";
constexpr char16_t kInsertIssueLine[] =
    uR"(insert into Dm_TiaoZhenDanMx (djbh, itemid, whid, storeid, matid, unitid, llqty, llxh, price, amt, lydh, wxxm)
values (:lldh, :itemid, :whid, '', :matid, :unitid, :qty, :llxh, 0, 0, :wxdh, :wxxm))";
constexpr char16_t kMarkIssued[] =
    uR"(update Vf_SbwxYlMx set lldh = :lldh where wxdh = :wxdh and itemid = :itemid)";

const char16_t kTransferred[] = u"此单已经转单，不能再编辑！";
const char16_t kOrderClosed[] = u"此维修单已经结案，不能再编辑!";
const char16_t kOrderPassedOn[] = u"此维修单已经转单，不能删除！";
const char16_t kOrderIssued[] = u"此维修单已经领料，不能删除！";
const char16_t kNoCardLines[] = u"没有可以生成工时卡的明细！";
const char16_t kNothingToIssue[] = u"没有需要领料的明细！";

QString sql(const char16_t* text) {
    return QString::fromUtf16(text);
}

// The next number of a numbering rule for the factory, drawn by CreateMaxNo in the caller's
// transaction, so a refused run gives its number back. A rule that yields nothing is refused.
QString drawNumber(db::Connection& c, const QString& caption, const QString& factid) {
    db::StoredProc proc(c, QStringLiteral("CreateMaxNo"));
    proc.addParam(QStringLiteral("@frmCaption"), ParamType::Text, 24, ParamDir::Input, caption);
    proc.addParam(QStringLiteral("@ddate"), ParamType::Date, 0, ParamDir::Input,
                  QDateTime::currentDateTime());
    proc.addParam(QStringLiteral("@factid"), ParamType::Text, 24, ParamDir::Input, factid);
    proc.addParam(QStringLiteral("@newmaxno"), ParamType::Text, 20, ParamDir::Output);
    proc.open();
    const QString number = proc.value(QStringLiteral("@newmaxno")).toString().trimmed();
    if (number.isEmpty())
        throw RefusedError(QStringLiteral("没有设置“%1”的编号规则").arg(caption));
    return number;
}

QString updater(ProcContext& c) {
    return c.session(QStringLiteral("userid")).toString();
}

// PVf_SbbxZhuanSbwx: turns request @bxdh into a repair order of type @zdlx ('1' 厂务维修, '2'
// 工务维修) numbered under that caption for the request's factory. The request's fields are copied
// (no lines), the order is open (jaf '0') and its djlx is the type; the request gets zdlx and the
// order's number in djbh. A transferred request is refused.
void transferRequest(ProcContext& c) {
    const QString bxdh = c.text(QStringLiteral("@bxdh")).trimmed();
    const QString type = c.text(QStringLiteral("@zdlx")).trimmed();
    const QString compid = c.text(QStringLiteral("@compid")).trimmed();
    static const std::map<QString, QString> captions{{QStringLiteral("1"), QStringLiteral("厂务维修")},
                                                     {QStringLiteral("2"), QStringLiteral("工务维修")}};
    const auto caption = captions.find(type);
    if (caption == captions.end())
        throw RefusedError(QStringLiteral("转单类型应为 1 或 2，不能是“%1”").arg(type));
    const Params key{{QStringLiteral("bxdh"), bxdh}};
    c.db().exec(sql(kLockRequest), key);
    const db::ResultSet request = c.db().select(sql(kReadRequest), key);
    if (request.rows.empty())
        throw RefusedError(QStringLiteral("报修单 %1 不存在").arg(bxdh));
    if (!request.rows[0][1].toString().trimmed().isEmpty())
        throw RefusedError(QString::fromUtf16(kTransferred));
    const QString wxdh = drawNumber(c.db(), caption->second, request.rows[0][0].toString().trimmed());
    c.db().exec(sql(kCopyRequest), {{QStringLiteral("wxdh"), wxdh},
                                    {QStringLiteral("djlx"), type},
                                    {QStringLiteral("compid"), compid},
                                    {QStringLiteral("updid"), updater(c)},
                                    {QStringLiteral("now"), QDateTime::currentDateTime()},
                                    {QStringLiteral("bxdh"), bxdh}});
    if (c.db().exec(sql(kMarkTransferred), {{QStringLiteral("zdlx"), type},
                                            {QStringLiteral("wxdh"), wxdh},
                                            {QStringLiteral("bxdh"), bxdh}}) != 1)
        throw RefusedError(QString::fromUtf16(kTransferred));
}

// PVf_BaoXiuDanShanChu: deletes request @bxdh with its lines. A transferred request may go too;
// its order keeps the fields copied from it.
void deleteRequest(ProcContext& c) {
    const Params key{{QStringLiteral("bxdh"), c.text(QStringLiteral("@bxdh")).trimmed()}};
    c.db().exec(sql(kDeleteRequestLines), key);
    if (c.db().exec(sql(kDeleteRequest), key) == 0)
        throw RefusedError(QStringLiteral("报修单 %1 不存在").arg(c.text(QStringLiteral("@bxdh")).trimmed()));
}

// PVf_WeiXiuDanShanChu: deletes repair order @wxdh with its labour and material lines, and clears
// the transfer that made it (on the request, or on the order it was passed on from). A closed
// order, one passed on to another order and one whose materials went out on a stores issue are
// refused.
void deleteOrder(ProcContext& c) {
    const QString wxdh = c.text(QStringLiteral("@wxdh")).trimmed();
    const Params key{{QStringLiteral("wxdh"), wxdh}};
    c.db().exec(sql(kLockOrder), key);
    const db::ResultSet order = c.db().select(sql(kReadOrder), key);
    if (order.rows.empty())
        throw RefusedError(QStringLiteral("维修单 %1 不存在").arg(wxdh));
    if (order.rows[0][0].toString().trimmed() == QLatin1String("1"))
        throw RefusedError(QString::fromUtf16(kOrderClosed));
    if (!order.rows[0][1].toString().trimmed().isEmpty())
        throw RefusedError(QString::fromUtf16(kOrderPassedOn));
    if (c.db().scalar(sql(kIssuedMaterial), key).toInt() > 0)
        throw RefusedError(QString::fromUtf16(kOrderIssued));
    c.db().exec(sql(kDeleteLabour), key);
    c.db().exec(sql(kDeleteMaterial), key);
    c.db().exec(sql(kDeleteOrder), key);
    c.db().exec(sql(kClearRequest), key);
    c.db().exec(sql(kClearOrder), key);
}

// PVf_CreateWorkCardZd: of the lines of document @wxdh (flag '1' a request, '2' a repair order)
// that name a mechanic and no work card yet, one card per mechanic numbered under 工时卡 for the
// document's factory, dated today, with one card line per source line; each source line gets its
// card's number. Nothing left to make is refused, so a second run makes no duplicates.
void createWorkCards(ProcContext& c) {
    const QString flag = c.text(QStringLiteral("@flag")).trimmed();
    const CardSource* source = flag == QLatin1String("1")   ? &kRequestLines
                               : flag == QLatin1String("2") ? &kOrderLines
                                                            : nullptr;
    if (!source)
        throw RefusedError(QStringLiteral("工时卡来源应为 1 或 2，不能是“%1”").arg(flag));
    const QString doc = c.text(QStringLiteral("@wxdh")).trimmed();
    const Params key{{QStringLiteral("doc"), doc}};
    c.db().exec(sql(source->lockHeader), key);
    const db::ResultSet header = c.db().select(sql(source->readHeader), key);
    const db::ResultSet lines = c.db().select(sql(source->readLines), key);
    if (header.rows.empty() || lines.rows.empty())
        throw RefusedError(QString::fromUtf16(kNoCardLines));
    const QString factid = header.rows[0][0].toString().trimmed();
    const QVariant sbbm = header.rows[0][1];
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime today(now.date(), QTime(0, 0));
    QString mechanic, gkbh;
    int item = 0;
    for (const db::Row& line : lines.rows) {
        const QString next = line[1].toString().trimmed();
        if (next != mechanic) {
            mechanic = next;
            gkbh = drawNumber(c.db(), QStringLiteral("工时卡"), factid);
            item = 0;
            c.db().exec(sql(kInsertCard),
                        {{QStringLiteral("gkbh"), gkbh},
                         {QStringLiteral("ygbh"), mechanic},
                         {QStringLiteral("today"), today},
                         {QStringLiteral("compid"), c.text(QStringLiteral("@compid")).trimmed()},
                         {QStringLiteral("updid"), c.text(QStringLiteral("@userid")).trimmed()},
                         {QStringLiteral("now"), now}});
        }
        c.db().exec(sql(kInsertCardLine), {{QStringLiteral("gkbh"), gkbh},
                                           {QStringLiteral("itemid"), ++item},
                                           {QStringLiteral("wxdh"), doc},
                                           {QStringLiteral("sbbm"), sbbm},
                                           {QStringLiteral("wxxm"), line[2]},
                                           {QStringLiteral("bzgs"), line[3]},
                                           {QStringLiteral("gzzy"), line[5]},
                                           {QStringLiteral("zcgz"), line[4]}});
        if (c.db().exec(sql(source->markLine), {{QStringLiteral("gkbh"), gkbh},
                                                {QStringLiteral("doc"), doc},
                                                {QStringLiteral("itemid"), line[0]}}) != 1)
            throw RefusedError(QString::fromUtf16(kNoCardLines));
    }
}

// Vf_WeiXiuZhuanDan: passes repair order @wxdh on, @zdlx '2' to a works order (djlx '2', numbered
// under 工务维修) or '3' to an outside order (numbered under 设备外修, given out today, open), each
// with the request's fields copied and no lines, both numbered for the order's factory; the order
// then names it in cwzdlx, cwzdbh and zdsj. An order already passed on is refused. Whether the
// order is closed is the caller's matter: the works screen passes closed orders on.
void passOrderOn(ProcContext& c) {
    const QString wxdh = c.text(QStringLiteral("@wxdh")).trimmed();
    const QString type = c.text(QStringLiteral("@zdlx")).trimmed();
    static const std::map<QString, std::pair<QString, const char16_t*>> targets{
        {QStringLiteral("2"), {QStringLiteral("工务维修"), kCopyToWorks}},
        {QStringLiteral("3"), {QStringLiteral("设备外修"), kCopyToOutside}}};
    const auto target = targets.find(type);
    if (target == targets.end())
        throw RefusedError(QStringLiteral("转单类型应为 2 或 3，不能是“%1”").arg(type));
    const Params key{{QStringLiteral("wxdh"), wxdh}};
    c.db().exec(sql(kLockOrder), key);
    const db::ResultSet order = c.db().select(sql(kReadOnward), key);
    if (order.rows.empty())
        throw RefusedError(QStringLiteral("维修单 %1 不存在").arg(wxdh));
    if (!order.rows[0][1].toString().trimmed().isEmpty())
        throw RefusedError(QString::fromUtf16(kTransferred));
    const QString newdh = drawNumber(c.db(), target->second.first, order.rows[0][0].toString().trimmed());
    const QDateTime now = QDateTime::currentDateTime();
    c.db().exec(sql(target->second.second),
                {{QStringLiteral("newdh"), newdh},
                 {QStringLiteral("today"), QDateTime(now.date(), QTime(0, 0))},
                 {QStringLiteral("compid"), c.text(QStringLiteral("@compid")).trimmed()},
                 {QStringLiteral("updid"), updater(c)},
                 {QStringLiteral("now"), now},
                 {QStringLiteral("wxdh"), wxdh}});
    if (c.db().exec(sql(kMarkPassedOn), {{QStringLiteral("zdlx"), type},
                                         {QStringLiteral("newdh"), newdh},
                                         {QStringLiteral("now"), now},
                                         {QStringLiteral("wxdh"), wxdh}}) != 1)
        throw RefusedError(QString::fromUtf16(kTransferred));
}

// PVf_WaiXiuDanShanChu: deletes outside order @wxdh with its labour-cost and parts lines and
// clears the transfer on the repair order that named it.
void deleteOutsideOrder(ProcContext& c) {
    const QString wxdh = c.text(QStringLiteral("@wxdh")).trimmed();
    const Params key{{QStringLiteral("wxdh"), wxdh}};
    c.db().exec(sql(kDeleteOutsideLabour), key);
    c.db().exec(sql(kDeleteOutsideParts), key);
    if (c.db().exec(sql(kDeleteOutside), key) == 0)
        throw RefusedError(QStringLiteral("外修单 %1 不存在").arg(wxdh));
    c.db().exec(sql(kClearOrder), key);
}

// PVf_CloseDocket: @Flag '1' closes and '3' reopens repair order @wxdh (jaf of Vf_SbwxZd), '2'
// and '4' the outside order (Vf_SbwwZd). An unknown order or flag is refused.
void closeDocket(ProcContext& c) {
    const QString wxdh = c.text(QStringLiteral("@wxdh")).trimmed();
    const QString flag = c.text(QStringLiteral("@Flag")).trimmed();
    static const std::map<QString, std::pair<const char16_t*, const char*>> actions{
        {QStringLiteral("1"), {kCloseInHouse, "1"}},
        {QStringLiteral("2"), {kCloseOutside, "1"}},
        {QStringLiteral("3"), {kCloseInHouse, "0"}},
        {QStringLiteral("4"), {kCloseOutside, "0"}}};
    const auto action = actions.find(flag);
    if (action == actions.end())
        throw RefusedError(QStringLiteral("结案标志应为 1 至 4，不能是“%1”").arg(flag));
    if (c.db().exec(sql(action->second.first),
                    {{QStringLiteral("jaf"), QString::fromLatin1(action->second.second)},
                     {QStringLiteral("wxdh"), wxdh}}) == 0)
        throw RefusedError(QStringLiteral("维修单 %1 不存在").arg(wxdh));
}

// The stores parameters of the caller's company and factory, as the stores screens read them.
struct StoreRules {
    bool repairItems = false;  // DV_Integer: issue lines name their repair item
    bool locations = false;    // DM_Store_Enable
    bool negative = false;     // DM_YXFKC
    int batchType = 3;         // DM_BatchNumber_Type, 3 for anything outside 1..5
};

StoreRules storeRules(ProcContext& c) {
    const auto value = [&](const char* name) {
        const QVariant v =
            c.db().scalar(sql(kParm), {{QStringLiteral("name"), QString::fromLatin1(name)},
                                       {QStringLiteral("compid"), c.session(QStringLiteral("compid"))},
                                       {QStringLiteral("factid"), c.session(QStringLiteral("factid"))}});
        return v.isValid() && !v.isNull() ? v.toString().trimmed() : QString();
    };
    StoreRules rules;
    rules.repairItems = value("DV_Integer") == QLatin1String("1");
    rules.locations = value("DM_Store_Enable") == QLatin1String("1");
    rules.negative = value("DM_YXFKC") == QLatin1String("1");
    bool ok = false;
    const int type = value("DM_BatchNumber_Type").toInt(&ok);
    rules.batchType = ok && type >= 1 && type <= 5 ? type : 3;
    return rules;
}

double inMainUnit(ProcContext& c, const QString& matid, const QString& unitid, double qty) {
    db::StoredProc convert(c.db(), QStringLiteral("FnConvertUnit"));
    convert.addParam(QStringLiteral("@matid"), ParamType::Text, 30, ParamDir::Input, matid);
    convert.addParam(QStringLiteral("@qty"), ParamType::Number, 0, ParamDir::Input, qty);
    convert.addParam(QStringLiteral("@unitid"), ParamType::Text, 10, ParamDir::Input, unitid);
    convert.addParam(QStringLiteral("@result"), ParamType::Number, 0, ParamDir::Output);
    convert.execute();
    return convert.value(QStringLiteral("@result")).toDouble();
}

// PVf_Dm_LingLiaoDan: fills stores issue @lldh (its header written by the caller) with the
// material lines of repair order @wxdh not yet issued: each line becomes an issue line from
// warehouse @whid (numbered on from the issue's last line, its repair item, lydh the order) and
// then names the issue in lldh. Every line passes the issue's line rules first (repair item under
// DV_Integer, unit conversion, warehouse of the issue's factory, storage location, batch by
// DM_BatchNumber_Type, stock counting unaudited documents), so one refusal issues nothing.
// @sbbm is the order's equipment code, already on the issue's header.
void issueOrderMaterial(ProcContext& c) {
    const QString lldh = c.text(QStringLiteral("@lldh")).trimmed();
    const QString wxdh = c.text(QStringLiteral("@wxdh")).trimmed();
    const QString whid = c.text(QStringLiteral("@whid")).trimmed();
    const Params order{{QStringLiteral("wxdh"), wxdh}};
    const Params issue{{QStringLiteral("lldh"), lldh}};
    // The order's row lock makes a second issue of the same order wait, then find nothing left.
    c.db().exec(sql(kLockOrder), order);
    c.db().exec(sql(kLockIssue), issue);
    const db::ResultSet header = c.db().select(sql(kReadIssue), issue);
    if (header.rows.empty())
        throw RefusedError(QStringLiteral("领料单 %1 不存在").arg(lldh));
    const QString factid = header.rows[0][0].toString().trimmed();
    const QVariant zzrq = header.rows[0][1];
    const QString llph = header.rows[0][2].toString().trimmed();
    const QString compid = header.rows[0][4].toString().trimmed();
    if (header.rows[0][3].toString().trimmed() == QLatin1String("1"))
        throw RefusedError(QStringLiteral("此单据已经审核，不允许再编辑！"));
    const db::ResultSet lines = c.db().select(sql(kMaterialToIssue), order);
    if (lines.rows.empty())
        throw RefusedError(QString::fromUtf16(kNothingToIssue));
    if (zzrq.isValid() && !zzrq.isNull() &&
        c.db().scalar(sql(kMonthClosed),
                      {{QStringLiteral("factid"), factid},
                       {QStringLiteral("compid"), compid},
                       {QStringLiteral("yymm"), zzrq.toDate().toString(QStringLiteral("yyyyMM"))}})
                .toInt() > 0)
        throw RefusedError(QStringLiteral("已经关帐，不允许再编辑！"));
    const StoreRules rules = storeRules(c);
    const Params warehouse{{QStringLiteral("factid"), factid},
                           {QStringLiteral("compid"), compid},
                           {QStringLiteral("whid"), whid}};
    if (c.db().scalar(sql(kWarehouseOfFactory), warehouse).toInt() == 0)
        throw RefusedError(QStringLiteral("厂别:%1 未设置, 仓库:%2").arg(factid, whid));
    if (rules.locations &&
        c.db().scalar(sql(kAreaFlag), {{QStringLiteral("compid"), compid}, {QStringLiteral("whid"), whid}})
                .toString()
                .trimmed() == QLatin1String("1"))
        throw RefusedError(QStringLiteral("仓库:%1 必须输入库位，库位不能为空!").arg(whid));
    int item = c.db().scalar(sql(kLastIssueLine), issue).toInt();
    for (const db::Row& line : lines.rows) {
        const QString matid = line[1].toString().trimmed();
        const QString unitid = line[2].toString().trimmed();
        const double qty = line[3].toDouble();
        const QVariant wxxm = line[4];
        if (rules.repairItems && wxxm.toString().trimmed().isEmpty())
            throw RefusedError(QStringLiteral("请输入维修项目，否则不能保存！"));
        const QVariant mainUnit = c.db().scalar(sql(kMainUnit), {{QStringLiteral("matid"), matid}});
        if (!mainUnit.isValid() ||
            (unitid != mainUnit.toString() &&
             c.db().scalar(sql(kUnitConversion), {{QStringLiteral("matid"), matid},
                                                  {QStringLiteral("unitid"), unitid},
                                                  {QStringLiteral("munitid"), mainUnit}})
                     .toInt() == 0))
            throw RefusedError(QStringLiteral("物料:%1未设置单位转换比率:%2!").arg(matid, unitid));
        QString bno;
        if (rules.batchType == 1)
            bno = llph;
        else if (rules.batchType != 3)
            bno = c.db()
                      .scalar(sql(kProposeBatch)
                                  .arg(rules.batchType == 5 ? QStringLiteral("desc") : QStringLiteral("asc")),
                              {{QStringLiteral("compid"), compid},
                               {QStringLiteral("factid"), factid},
                               {QStringLiteral("whid"), whid},
                               {QStringLiteral("matid"), matid},
                               {QStringLiteral("bystore"), rules.locations ? 1 : 0}})
                      .toString()
                      .trimmed();
        if (rules.batchType != 3 && bno.isEmpty())
            throw RefusedError(QStringLiteral("请选择批号！"));
        // Checked before the line is written, so the lines written before count as unaudited stock.
        if (!rules.negative) {
            const double stock =
                c.db()
                    .scalar(sql(kStock), {{QStringLiteral("compid"), compid},
                                          {QStringLiteral("factid"), factid},
                                          {QStringLiteral("whid"), whid},
                                          {QStringLiteral("matid"), matid},
                                          {QStringLiteral("bystore"), rules.locations ? 1 : 0},
                                          {QStringLiteral("bybatch"), rules.batchType != 3 ? 1 : 0},
                                          {QStringLiteral("bno"), bno}})
                    .toDouble();
            if (std::llround(stock * 1e6) < std::llround(inMainUnit(c, matid, unitid, qty) * 1e6))
                throw RefusedError(QStringLiteral("仓库：%1 物料：%2 库存不足！").arg(whid, matid));
        }
        c.db().exec(sql(kInsertIssueLine), {{QStringLiteral("lldh"), lldh},
                                            {QStringLiteral("itemid"), ++item},
                                            {QStringLiteral("whid"), whid},
                                            {QStringLiteral("matid"), matid},
                                            {QStringLiteral("unitid"), unitid},
                                            {QStringLiteral("qty"), line[3]},
                                            {QStringLiteral("llxh"), bno},
                                            {QStringLiteral("wxdh"), wxdh},
                                            {QStringLiteral("wxxm"), wxxm}});
        c.db().exec(sql(kMarkIssued), {{QStringLiteral("lldh"), lldh},
                                       {QStringLiteral("wxdh"), wxdh},
                                       {QStringLiteral("itemid"), line[0]}});
    }
}

// Work cards, maintenance plans and the requisition of a plan's materials
constexpr char16_t kCardExists[] = uR"(select count(*) from Vf_WorkCardZd where gkbh = :gkbh)";
constexpr char16_t kDeleteCardLines[] = uR"(delete from Vf_WorkCardMx where gkbh = :gkbh)";
constexpr char16_t kDeleteCard[] = uR"(delete from Vf_WorkCardZd where gkbh = :gkbh)";
constexpr char16_t kFreeRequestLines[] = uR"(update Vf_SbbxMx set gskh = null where gskh = :gkbh)";
constexpr char16_t kFreeOrderLines[] = uR"(update Vf_SbwxGsMx set gskbh = null where gskbh = :gkbh)";
constexpr char16_t kClearAssessment[] =
    uR"(update Vf_WorkCardMx set pgry = null, pgjg = null, pgnr = null where gkbh = :gkbh)";

constexpr char16_t kPlanRows[] =
    uR"(select * from Vf_SbYbby where compid = :compid and factid = :factid and yymm = :yymm order by sbbm)";
constexpr char16_t kDeletePlan[] =
    uR"(delete from Vf_SbYbby where compid = :compid and factid = :factid and yymm = :yymm)";
constexpr char16_t kDeleteExecution[] =
    uR"(delete from Vf_SbYbbyZx where compid = :compid and factid = :factid and yymm = :yymm)";
// The vehicles in use of the company that serve the factory on the month's first day: their latest
// configuration row on or before it, else their using factory.
constexpr char16_t kPlanVehicles[] =
    uR"(select c.carid from pub_car c
where c.compid = :compid and c.useing = '1'
  and coalesce((select p.factid from Vf_CarPeiZhi p where p.carid = c.carid and p.bdate <= :first
                order by p.bdate desc limit 1), c.sycb) = :factid
order by c.carid)";
// %1: the table, %2: its day columns, %3: as many '0'.
constexpr char16_t kInsertPlanRow[] =
    uR"(insert into %1 (compid, factid, yymm, sbbm, %2, updid, updtime)
values (:compid, :factid, :yymm, :sbbm, %3, :updid, :now))";

constexpr char16_t kLockRequisition[] = uR"(update Dm_QingGouZd set qgdh = qgdh where qgdh = :qgdh)";
constexpr char16_t kReadRequisition[] =
    uR"(select compid, factid, yjrq from Dm_QingGouZd where qgdh = :qgdh)";
// %1: the day columns.
constexpr char16_t kPlanGroups[] =
    uR"(select code, %1 from Vf_SbYbby
where compid = :compid and factid = :factid and yymm = :yymm and coalesce(code, '') <> '')";
constexpr char16_t kGroupMaterials[] =
    uR"(select matid, unitid, wxxm, qty from VF_FixGroupMatMx where code = :code and coalesce(matid, '') <> '')";
constexpr char16_t kLastRequisitionLine[] =
    uR"(select coalesce(max(itemid), 0) from Dm_QingGouMx where qgdh = :qgdh)";
constexpr char16_t kInsertRequisitionLine[] =
    uR"(insert into Dm_QingGouMx (qgdh, itemid, whid, storeid, matid, qgqty, unitid, syrq, wxxm)
values (:qgdh, :itemid, :whid, '', :matid, :qty, :unitid, :syrq, :wxxm))";

const char16_t kNoCard[] = u"工时卡 %1 不存在";
const char16_t kPastMonth[] = u"不能生成以前月份的预排保养！";
const char16_t kNothingToRequest[] = u"本月预排保养没有需要请购的物料！";

QString dayColumns() {
    QStringList days;
    for (int d = 1; d <= 31; ++d) days << QStringLiteral("N%1").arg(d, 2, 10, QLatin1Char('0'));
    return days.join(QStringLiteral(", "));
}

// The month 'yyyyMM' as its first day; refused when it is not one.
QDate monthStart(const QString& yymm) {
    const QDate first = QDate::fromString(yymm + QStringLiteral("01"), QStringLiteral("yyyyMMdd"));
    if (yymm.size() != 6 || !first.isValid())
        throw RefusedError(QStringLiteral("年月“%1”不正确").arg(yymm));
    return first;
}

// PVf_WorkCardDelete: deletes work card @gskbh with its lines and frees the request and order lines
// that named it, so a new card can be made from them.
void deleteWorkCard(ProcContext& c) {
    const QString gkbh = c.text(QStringLiteral("@gskbh")).trimmed();
    const Params key{{QStringLiteral("gkbh"), gkbh}};
    c.db().exec(sql(kDeleteCardLines), key);
    if (c.db().exec(sql(kDeleteCard), key) == 0)
        throw RefusedError(QString::fromUtf16(kNoCard).arg(gkbh));
    c.db().exec(sql(kFreeRequestLines), key);
    c.db().exec(sql(kFreeOrderLines), key);
}

// PVf_WorkCardPGDelete: clears the assessment (assessor, result, remarks) of work card @gskbh's
// lines; the card stays.
void deleteCardAssessment(ProcContext& c) {
    const QString gkbh = c.text(QStringLiteral("@gskbh")).trimmed();
    const Params key{{QStringLiteral("gkbh"), gkbh}};
    if (c.db().scalar(sql(kCardExists), key).toInt() == 0)
        throw RefusedError(QString::fromUtf16(kNoCard).arg(gkbh));
    c.db().exec(sql(kClearAssessment), key);
}

// PVf_SbbyYpNew: @flag '1' returns the plan rows of (@compid, @factid, @yymm); '0' replaces the
// month's plan and execution rows by one of each per vehicle serving the factory on the month's
// first day, no day ticked and no group. A month before the current one is refused.
void newMaintenancePlan(ProcContext& c) {
    const QString compid = c.text(QStringLiteral("@compid")).trimmed();
    const QString factid = c.text(QStringLiteral("@factid")).trimmed();
    const QString yymm = c.text(QStringLiteral("@yymm")).trimmed();
    const QString flag = c.text(QStringLiteral("@flag")).trimmed();
    const Params key{{QStringLiteral("compid"), compid},
                     {QStringLiteral("factid"), factid},
                     {QStringLiteral("yymm"), yymm}};
    if (flag == QLatin1String("1")) {
        c.select(sql(kPlanRows), key);
        return;
    }
    if (flag != QLatin1String("0"))
        throw RefusedError(QStringLiteral("标志应为 0 或 1，不能是“%1”").arg(flag));
    const QDate first = monthStart(yymm);
    if (yymm < QDate::currentDate().toString(QStringLiteral("yyyyMM")))
        throw RefusedError(QString::fromUtf16(kPastMonth));
    c.db().exec(sql(kDeletePlan), key);
    c.db().exec(sql(kDeleteExecution), key);
    const db::ResultSet vehicles =
        c.db().select(sql(kPlanVehicles), {{QStringLiteral("compid"), compid},
                                           {QStringLiteral("factid"), factid},
                                           {QStringLiteral("first"), QDateTime(first, QTime(0, 0))}});
    QStringList zeros;
    for (int d = 1; d <= 31; ++d) zeros << QStringLiteral("'0'");
    const QDateTime now = QDateTime::currentDateTime();
    for (const char* table : {"Vf_SbYbby", "Vf_SbYbbyZx"}) {
        const QString insert =
            sql(kInsertPlanRow).arg(QLatin1String(table), dayColumns(), zeros.join(QStringLiteral(", ")));
        for (const db::Row& vehicle : vehicles.rows) {
            Params p = key;
            p.set(QStringLiteral("sbbm"), vehicle[0]);
            p.set(QStringLiteral("updid"), updater(c));
            p.set(QStringLiteral("now"), now);
            c.db().exec(insert, p);
        }
    }
}

// PVf_SbYpbyQingGou: fills requisition @qgdh (its header written by the caller) from the plan of
// its company, @factid and @yymm. Each plan row with a group counts its ticked days that exist in
// the month; each material line of the group adds its quantity times that count. The sums per
// (material, unit, repair item) become the requisition's lines from warehouse @whid, used on the
// header's date of use, each passing the unit-conversion and warehouse rules of requisition lines.
void requisitionFromPlan(ProcContext& c) {
    const QString qgdh = c.text(QStringLiteral("@qgdh")).trimmed();
    const QString factid = c.text(QStringLiteral("@factid")).trimmed();
    const QString yymm = c.text(QStringLiteral("@yymm")).trimmed();
    const QString whid = c.text(QStringLiteral("@whid")).trimmed();
    const Params key{{QStringLiteral("qgdh"), qgdh}};
    c.db().exec(sql(kLockRequisition), key);
    const db::ResultSet header = c.db().select(sql(kReadRequisition), key);
    if (header.rows.empty())
        throw RefusedError(QStringLiteral("请购单 %1 不存在").arg(qgdh));
    const QString compid = header.rows[0][0].toString().trimmed();
    const QString headerFactory = header.rows[0][1].toString().trimmed();
    const QVariant yjrq = header.rows[0][2];
    const int days = monthStart(yymm).daysInMonth();

    std::map<std::tuple<QString, QString, QString>, double> sums;
    const db::ResultSet plan =
        c.db().select(sql(kPlanGroups).arg(dayColumns()), {{QStringLiteral("compid"), compid},
                                                           {QStringLiteral("factid"), factid},
                                                           {QStringLiteral("yymm"), yymm}});
    for (const db::Row& row : plan.rows) {
        int ticked = 0;
        for (int d = 1; d <= days; ++d)
            if (row[size_t(d)].toString().trimmed() == QLatin1String("1"))
                ++ticked;
        if (ticked == 0)
            continue;
        const db::ResultSet materials =
            c.db().select(sql(kGroupMaterials), {{QStringLiteral("code"), row[0].toString().trimmed()}});
        for (const db::Row& m : materials.rows)
            sums[{m[0].toString().trimmed(), m[1].toString().trimmed(), m[2].toString().trimmed()}] +=
                m[3].toDouble() * ticked;
    }
    std::erase_if(sums, [](const auto& s) { return std::llround(s.second * 1e6) == 0; });
    if (sums.empty())
        throw RefusedError(QString::fromUtf16(kNothingToRequest));
    if (c.db()
            .scalar(sql(kWarehouseOfFactory), {{QStringLiteral("factid"), headerFactory},
                                               {QStringLiteral("compid"), compid},
                                               {QStringLiteral("whid"), whid}})
            .toInt() == 0)
        throw RefusedError(QStringLiteral("厂别:%1 未设置, 仓库:%2").arg(headerFactory, whid));
    int item = c.db().scalar(sql(kLastRequisitionLine), key).toInt();
    for (const auto& [line, qty] : sums) {
        const auto& [matid, unitid, wxxm] = line;
        const QVariant mainUnit = c.db().scalar(sql(kMainUnit), {{QStringLiteral("matid"), matid}});
        if (!mainUnit.isValid() ||
            (unitid != mainUnit.toString().trimmed() &&
             c.db().scalar(sql(kUnitConversion), {{QStringLiteral("matid"), matid},
                                                  {QStringLiteral("unitid"), unitid},
                                                  {QStringLiteral("munitid"), mainUnit}})
                     .toInt() == 0))
            throw RefusedError(QStringLiteral("物料:%1未设置单位转换比率:%2!").arg(matid, unitid));
        c.db().exec(sql(kInsertRequisitionLine),
                    {{QStringLiteral("qgdh"), qgdh},
                     {QStringLiteral("itemid"), ++item},
                     {QStringLiteral("whid"), whid},
                     {QStringLiteral("matid"), matid},
                     {QStringLiteral("qty"), qty},
                     {QStringLiteral("unitid"), unitid},
                     {QStringLiteral("syrq"), yjrq},
                     {QStringLiteral("wxxm"), wxxm.isEmpty() ? QVariant() : QVariant(wxxm)}});
    }
}

}  // namespace

void registerVf() {
    auto& registry = db::ServerRegistry::instance();
    registry.add({QStringLiteral("PVf_SbbxZhuanSbwx"),
                  {{QStringLiteral("@bxdh"), ParamType::Text, 30, ParamDir::Input},
                   {QStringLiteral("@compid"), ParamType::Text, 2, ParamDir::Input},
                   {QStringLiteral("@zdlx"), ParamType::Text, 30, ParamDir::Input}},
                  transferRequest});
    registry.add({QStringLiteral("PVf_BaoXiuDanShanChu"),
                  {{QStringLiteral("@bxdh"), ParamType::Text, 30, ParamDir::Input}},
                  deleteRequest});
    registry.add({QStringLiteral("PVf_WeiXiuDanShanChu"),
                  {{QStringLiteral("@wxdh"), ParamType::Text, 30, ParamDir::Input}},
                  deleteOrder});
    registry.add({QStringLiteral("PVf_CreateWorkCardZd"),
                  {{QStringLiteral("@compid"), ParamType::Text, 30, ParamDir::Input},
                   {QStringLiteral("@wxdh"), ParamType::Text, 30, ParamDir::Input},
                   {QStringLiteral("@userid"), ParamType::Text, 30, ParamDir::Input},
                   {QStringLiteral("@flag"), ParamType::Text, 30, ParamDir::Input}},
                  createWorkCards});
    registry.add({QStringLiteral("Vf_WeiXiuZhuanDan"),
                  {{QStringLiteral("@compid"), ParamType::Text, 2, ParamDir::Input},
                   {QStringLiteral("@wxdh"), ParamType::Text, 30, ParamDir::Input},
                   {QStringLiteral("@zdlx"), ParamType::Text, 30, ParamDir::Input}},
                  passOrderOn});
    registry.add({QStringLiteral("PVf_WaiXiuDanShanChu"),
                  {{QStringLiteral("@wxdh"), ParamType::Text, 30, ParamDir::Input}},
                  deleteOutsideOrder});
    registry.add({QStringLiteral("PVf_CloseDocket"),
                  {{QStringLiteral("@wxdh"), ParamType::Text, 30, ParamDir::Input},
                   {QStringLiteral("@userid"), ParamType::Text, 8, ParamDir::Input},
                   {QStringLiteral("@Flag"), ParamType::Text, 10, ParamDir::Input}},
                  closeDocket});
    registry.add({QStringLiteral("PVf_Dm_LingLiaoDan"),
                  {{QStringLiteral("@lldh"), ParamType::Text, 30, ParamDir::Input},
                   {QStringLiteral("@wxdh"), ParamType::Text, 30, ParamDir::Input},
                   {QStringLiteral("@sbbm"), ParamType::Text, 10, ParamDir::Input},
                   {QStringLiteral("@whid"), ParamType::Text, 10, ParamDir::Input}},
                  issueOrderMaterial});
    registry.add({QStringLiteral("PVf_WorkCardDelete"),
                  {{QStringLiteral("@gskbh"), ParamType::Text, 30, ParamDir::Input}},
                  deleteWorkCard});
    registry.add({QStringLiteral("PVf_WorkCardPGDelete"),
                  {{QStringLiteral("@gskbh"), ParamType::Text, 30, ParamDir::Input}},
                  deleteCardAssessment});
    registry.add({QStringLiteral("PVf_SbbyYpNew"),
                  {{QStringLiteral("@compid"), ParamType::Text, 2, ParamDir::Input},
                   {QStringLiteral("@factid"), ParamType::Text, 2, ParamDir::Input},
                   {QStringLiteral("@yymm"), ParamType::Text, 6, ParamDir::Input},
                   {QStringLiteral("@flag"), ParamType::Text, 1, ParamDir::Input}},
                  newMaintenancePlan});
    registry.add({QStringLiteral("PVf_SbYpbyQingGou"),
                  {{QStringLiteral("@qgdh"), ParamType::Text, 30, ParamDir::Input},
                   {QStringLiteral("@factid"), ParamType::Text, 2, ParamDir::Input},
                   {QStringLiteral("@yymm"), ParamType::Text, 6, ParamDir::Input},
                   {QStringLiteral("@whid"), ParamType::Text, 10, ParamDir::Input}},
                  requisitionFromPlan});
    registerVfFuel();
}

}  // namespace torva::server::procs
