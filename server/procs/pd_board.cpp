// The dispatch board's pages (PPm_ShipLeaderQuery): the task sheets of a plant and day, six to a
// page, written to Pm_ShipLeader for one workstation and user.
#include "framework/db/storedproc.h"
#include "server/procs/procs.h"

#include <QDateTime>
#include <QStringList>

namespace torva::server::procs {

namespace {

using db::ParamDir;
using db::ParamType;
using db::ProcContext;

constexpr int kCardsPerPage = 6;

constexpr auto kClearPages = R"(delete from Pm_ShipLeader where ipid = :ipid and userid = :userid)";
constexpr auto kDaySheets =
    R"(select shipid, engname, coalesce(sumqty, 0), coalesce(preQty, 0), coalesce(shipcount, 0)
from pd_shiph where factid = :factid and shipdate = :shipdate and saletype = 'SH'
order by shipid)";

// PPm_ShipLeaderQuery: replaces the pages of workstation @ipid and user @userid with the task
// sheets ('SH') of plant @factid delivered on @ddate, by sheet number, whose project contains
// @engName (ignoring case; empty takes every sheet). Page qkey 1..n holds six sheet numbers, ''
// in the slots a last page leaves over; every page carries the count of the sheets and the sums
// of their shipped and planned quantities and trips. The filter runs here rather than in SQL so
// that it matches any text, wildcards and non-Latin letters included, alike on both engines.
void shipLeaderQuery(ProcContext& c) {
    const QString ipid = c.text(QStringLiteral("@ipid")).trimmed();
    const QString userid = c.text(QStringLiteral("@userid")).trimmed();
    const QString factid = c.text(QStringLiteral("@factid")).trimmed();
    const QString project = c.text(QStringLiteral("@engName")).trimmed();
    const QDateTime day = c.date(QStringLiteral("@ddate"));
    c.db().exec(QString::fromUtf8(kClearPages),
                {{QStringLiteral("ipid"), ipid}, {QStringLiteral("userid"), userid}});
    if (!day.isValid())
        return;
    const db::ResultSet sheets =
        c.db().select(QString::fromUtf8(kDaySheets),
                      {{QStringLiteral("factid"), factid},
                       {QStringLiteral("shipdate"), day.date().toString(QStringLiteral("yyyyMMdd"))}});
    QStringList shipids;
    double qty = 0, preQty = 0;
    qlonglong trips = 0;
    for (const db::Row& row : sheets.rows) {
        if (!project.isEmpty() && !row[1].toString().contains(project, Qt::CaseInsensitive))
            continue;
        shipids << row[0].toString().trimmed();
        qty += row[2].toDouble();
        preQty += row[3].toDouble();
        trips += row[4].toLongLong();
    }
    const int pages = int((shipids.size() + kCardsPerPage - 1) / kCardsPerPage);
    for (int page = 0; page < pages; ++page) {
        db::Params p{{QStringLiteral("ipid"), ipid},
                     {QStringLiteral("userid"), userid},
                     {QStringLiteral("qkey"), page + 1},
                     {QStringLiteral("factid"), factid},
                     {QStringLiteral("tShipCount"), qlonglong(shipids.size())},
                     {QStringLiteral("tQty"), qty},
                     {QStringLiteral("tPreQty"), preQty},
                     {QStringLiteral("tCar"), trips}};
        for (int slot = 0; slot < kCardsPerPage; ++slot) {
            const int at = page * kCardsPerPage + slot;
            p.set(QStringLiteral("s%1").arg(slot + 1), at < shipids.size() ? shipids[at] : QString());
        }
        c.db().exec(
            QStringLiteral("insert into Pm_ShipLeader (ipid, userid, qkey, factid, shipid1, shipid2, "
                           "shipid3, shipid4, shipid5, shipid6, tShipCount, tQty, tPreQty, tCar) values "
                           "(:ipid, :userid, :qkey, :factid, :s1, :s2, :s3, :s4, :s5, :s6, :tShipCount, "
                           ":tQty, :tPreQty, :tCar)"),
            p);
    }
}

}  // namespace

void registerPdBoard() {
    db::ServerRegistry::instance().add({QStringLiteral("PPm_ShipLeaderQuery"),
                                        {{QStringLiteral("@ipid"), ParamType::Text, 30, ParamDir::Input},
                                         {QStringLiteral("@userid"), ParamType::Text, 8, ParamDir::Input},
                                         {QStringLiteral("@factid"), ParamType::Text, 30, ParamDir::Input},
                                         {QStringLiteral("@ddate"), ParamType::Date, 0, ParamDir::Input},
                                         {QStringLiteral("@engName"), ParamType::Text, 100, ParamDir::Input}},
                                        shipLeaderQuery});
}

}  // namespace torva::server::procs
