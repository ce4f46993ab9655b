// Procedures of production and dispatch: the trip record of a vehicle (car_shiplist), read from
// the truck trips pd_shipb and their task sheets pd_shiph.
#include "framework/db/storedproc.h"
#include "server/procs/procs.h"

#include <QDateTime>

namespace torva::server::procs {

namespace {

using db::ParamDir;
using db::ParamType;
using db::ProcContext;
using db::RefusedError;

constexpr auto kShipList = R"(select b.shipdate, b.shipqty as qty, e.empname as name, b.shipid, h.engname,
  h.custName as custname
from pd_shipb b
left join pd_shiph h on h.compid = b.compid and h.factid = b.factid and h.shipid = b.shipid
left join hr_employee e on e.empid = b.empid
where b.carid = :carid and b.shipdate between :bdate and :edate
order by b.shipdate, b.shipid, b.bodyno)";

// car_shiplist: the trips of vehicle @carid delivered from @bdate to @edate, both days included
// (the trips' YYYYMMDD delivery dates), with quantity, driver's name, sheet, project and customer.
// @cartype, the vehicle's equipment class, does not narrow the list: whatever its class, every load
// a vehicle carries is a trip row of pd_shipb.
void carShipList(ProcContext& c) {
    const QString carid = c.text(QStringLiteral("@carid")).trimmed();
    if (carid.isEmpty())
        throw RefusedError(QStringLiteral("设备编码不能为空！"));
    const QDateTime from = c.date(QStringLiteral("@bdate"));
    const QDateTime to = c.date(QStringLiteral("@edate"));
    if (!from.isValid() || !to.isValid())
        throw RefusedError(QStringLiteral("起止日期不能为空！"));
    const QString day = QStringLiteral("yyyyMMdd");
    c.select(QString::fromUtf8(kShipList), {{QStringLiteral("carid"), carid},
                                            {QStringLiteral("bdate"), from.toString(day)},
                                            {QStringLiteral("edate"), to.toString(day)}});
}

}  // namespace

void registerPd() {
    db::ServerRegistry::instance().add({QStringLiteral("car_shiplist"),
                                        {{QStringLiteral("@carid"), ParamType::Text, 20, ParamDir::Input},
                                         {QStringLiteral("@bdate"), ParamType::Date, 20, ParamDir::Input},
                                         {QStringLiteral("@edate"), ParamType::Date, 20, ParamDir::Input},
                                         {QStringLiteral("@cartype"), ParamType::Text, 12, ParamDir::Input}},
                                        carShipList});
}

}  // namespace torva::server::procs
