// Procedures of the asset stock-take: the lines of a stock-take (PAm_ChackDetail).
#include "framework/db/storedproc.h"
#include "server/procs/procs.h"

#include <QDateTime>

namespace torva::server::procs {

namespace {

using db::ParamDir;
using db::ParamType;
using db::ProcContext;
using db::RefusedError;

constexpr char16_t kHeader[] =
    uR"(select compid, factid, zzrq, shjg, isList, isListOnly from Am_CheckZd where djbh = :djbh)";
constexpr char16_t kMonthClosed[] =
    uR"(select count(*) from Dm_GuanZhangZd where compid = :compid and factid = :factid and djlx = '2' and yymm = :yymm)";
constexpr char16_t kDropLines[] = uR"(delete from Am_CheckMx where djbh = :djbh)";
// %1 the listed-item condition.
constexpr char16_t kWriteLines[] =
    uR"(insert into Am_CheckMx (djbh, FaCode, FOwner, FUser, DeptID, Admin, state)
select :djbh, FACode, Fowner, Fuser, DeptCode, Admin, '正常' from Am_Card
where compid = :compid and Fuser = :factid and DeleteFlag = '0'%1
order by FACode)";

QString sql(const char16_t* text) {
    return QString::fromUtf16(text);
}

// PAm_ChackDetail: replaces the lines of stock-take @djbh by one line per card in use of the
// stock-take's company whose using plant is the stock-take's plant, each with its owning and using
// plant, department and keeper and the state 正常. The listed items are counted as the header
// says: isListOnly '1' only they, isList '1' they too, otherwise none. A missing, audited or
// closed-month stock-take is refused and keeps its lines.
void checkDetail(ProcContext& c) {
    const QString djbh = c.text(QStringLiteral("@djbh")).trimmed();
    const db::ResultSet header = c.db().select(sql(kHeader), {{QStringLiteral("djbh"), djbh}});
    if (header.rows.empty())
        throw RefusedError(QStringLiteral("盘点单号：%1 不存在！").arg(djbh));
    const db::Row& h = header.rows.front();
    const QString compid = trimmed(h[0]);
    const QString factid = trimmed(h[1]);
    if (trimmed(h[3]) == QLatin1String("1"))
        throw RefusedError(QStringLiteral("此单据已经审核，不允许再编辑！"));
    const QDate zzrq = h[2].toDateTime().date();
    if (zzrq.isValid() &&
        c.db().scalar(sql(kMonthClosed), {{QStringLiteral("compid"), compid},
                                          {QStringLiteral("factid"), factid},
                                          {QStringLiteral("yymm"), zzrq.toString(QStringLiteral("yyyyMM"))}})
                .toLongLong() > 0)
        throw RefusedError(QStringLiteral("已经关帐，不允许再编辑！"));
    QString listed;
    if (trimmed(h[5]) == QLatin1String("1"))
        listed = QStringLiteral(" and isList = '1'");
    else if (trimmed(h[4]) != QLatin1String("1"))
        listed = QStringLiteral(" and coalesce(isList, '0') <> '1'");
    c.db().exec(sql(kDropLines), {{QStringLiteral("djbh"), djbh}});
    c.db().exec(sql(kWriteLines).arg(listed), {{QStringLiteral("djbh"), djbh},
                                               {QStringLiteral("compid"), compid},
                                               {QStringLiteral("factid"), factid}});
}

}  // namespace

void registerAmMoves() {
    db::ServerRegistry::instance().add({QStringLiteral("PAm_ChackDetail"),
                                        {{QStringLiteral("@djbh"), ParamType::Text, 30, ParamDir::Input}},
                                        checkDetail});
}

}  // namespace torva::server::procs
