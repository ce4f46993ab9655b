// Procedures of the mixer-truck weighing: the load a truck carries when it is weighed
// (PPd_GetBanCheBangData), read from the trips pd_shipb, their sheets and the earlier weighings.
#include "framework/db/storedproc.h"
#include "server/procs/procs.h"

namespace torva::server::procs {

namespace {

using db::ParamDir;
using db::ParamType;
using db::ProcContext;

// The departure decides; a trip without one comes after every trip that has one, on both engines.
constexpr auto kCurrentLoad = R"(select b.shipid, b.bodyno, h.engname as engName, b.empid, c.carw,
  coalesce((select coalesce(w.jkzl, 0) from Pd_BanCheBang w
            where w.carid = b.carid and w.ddate < :ddate
            order by w.ddate desc, w.djbh desc limit 1), 0) as jkzl
from pd_shipb b
left join pd_shiph h on h.compid = b.compid and h.factid = b.factid and h.shipid = b.shipid
left join pub_car c on c.carid = b.carid
where b.factid = :factid and b.carid = :carid and b.shipdate = :day
order by case when b.shiptime is null then 1 else 0 end, b.shiptime desc, b.bodyno desc
limit 1)";

// PPd_GetBanCheBangData: the trip of truck @carid delivered by plant @factid on the day of @ddate
// with the latest departure, then the highest trip number: its sheet, trip number, driver and the
// sheet's project; the truck's standard tare (carw); and the caked weight (jkzl) of the truck's
// latest weighing before @ddate, else 0. No trip that day: no row.
void currentLoad(ProcContext& c) {
    const QDateTime when = c.date(QStringLiteral("@ddate"));
    c.select(QString::fromUtf8(kCurrentLoad),
             {{QStringLiteral("factid"), c.text(QStringLiteral("@factid")).trimmed()},
              {QStringLiteral("carid"), c.text(QStringLiteral("@carid")).trimmed()},
              {QStringLiteral("day"), when.date().toString(QStringLiteral("yyyyMMdd"))},
              {QStringLiteral("ddate"), when}});
}

}  // namespace

void registerPdWeighing() {
    db::ServerRegistry::instance().add({QStringLiteral("PPd_GetBanCheBangData"),
                                        {{QStringLiteral("@factid"), ParamType::Text, 2, ParamDir::Input},
                                         {QStringLiteral("@ddate"), ParamType::Date, 0, ParamDir::Input},
                                         {QStringLiteral("@carid"), ParamType::Text, 20, ParamDir::Input}},
                                        currentLoad});
}

}  // namespace torva::server::procs
