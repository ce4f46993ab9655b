// Procedures of the fleet's repairs: the transfer of a repair request into a repair order
// (PVf_SbbxZhuanSbwx), the deletes of a request (PVf_BaoXiuDanShanChu) and of a repair order with
// the undo of the transfer that made it (PVf_WeiXiuDanShanChu), and the work cards made from the
// lines of a request or an order (PVf_CreateWorkCardZd).
#include "framework/db/storedproc.h"
#include "server/procs/procs.h"

#include <QDateTime>
#include <map>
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

const char16_t kTransferred[] = u"此单已经转单，不能再编辑！";
const char16_t kOrderClosed[] = u"此维修单已经结案，不能再编辑!";
const char16_t kOrderPassedOn[] = u"此维修单已经转单，不能删除！";
const char16_t kOrderIssued[] = u"此维修单已经领料，不能删除！";
const char16_t kNoCardLines[] = u"没有可以生成工时卡的明细！";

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
}

}  // namespace torva::server::procs
