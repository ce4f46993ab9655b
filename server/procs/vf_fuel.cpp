// Procedures of the fuel sheets: the work of a vehicle since its last refuelling with its limits
// (PVf_ReadSbbmData) and the fuel-sheet defaults of a user (PVf_SaveYhDefault).
#include "framework/db/storedproc.h"
#include "server/procs/procs.h"

#include <QDateTime>

namespace torva::server::procs {

namespace {

using db::FieldType;
using db::ParamDir;
using db::ParamType;
using db::ProcContext;
using db::RefusedError;

constexpr char16_t kReadCar[] =
    uR"(select coalesce(zdyl, 0), coalesce(zdlc, 0) from pub_car where carid = :sbbm)";
// The last refuelling: the vehicle's line (baselines included) with the latest time before this one.
constexpr char16_t kLastFill[] =
    uR"(select BCLC, JYSJ from Vf_YhglMx where SBBM = :sbbm and JYSJ < :jysj order by JYSJ desc limit 1)";
constexpr char16_t kTrips[] =
    uR"(select count(*), coalesce(sum(b.shipqty), 0), coalesce(sum(h.miles), 0)
from pd_shipb b left join pd_shiph h on h.compid = b.compid and h.factid = b.factid and h.shipid = b.shipid
where b.carid = :sbbm and b.shiptime > :since and b.shiptime <= :jysj)";
constexpr char16_t kPumped[] =
    uR"(select coalesce(sum(c.qty), 0) from PD_ShipC c join pd_shiph h on h.shipid = c.shipid
where c.carid = :sbbm and h.shipdate > :sinceday and h.shipdate <= :day)";

constexpr char16_t kReadDefault[] =
    uR"(select gycs, ypbm, grbm from Vf_YhglDefault where compid = :compid and factid = :factid and userid = :userid)";
constexpr char16_t kReadLine[] =
    uR"(select CSBM, YHBM, GRBM from Vf_YhglMx where JYDH = :jydh and itemid = :itemid)";
constexpr char16_t kDropDefault[] =
    uR"(delete from Vf_YhglDefault where compid = :compid and factid = :factid and userid = :userid)";
constexpr char16_t kWriteDefault[] =
    uR"(insert into Vf_YhglDefault (compid, factid, userid, gycs, ypbm, grbm)
values (:compid, :factid, :userid, :gycs, :ypbm, :grbm))";

QString sql(const char16_t* text) {
    return QString::fromUtf16(text);
}

// PVf_ReadSbbmData: for vehicle @sbbm and refuelling time @jysj, the last refuelling before it
// (sclc its odometer, scjysj its time; 0 and empty when there is none), the trips since then up
// to @jysj (tn, their volume fltj and their task sheets' distance htlc), the volume the vehicle
// pumped on sheets of the days after the last refuelling's day up to this one (bsfl) and the
// vehicle's limits zdyl, zdlc. An unknown vehicle is refused.
void readVehicleWork(ProcContext& c) {
    const QString sbbm = c.text(QStringLiteral("@sbbm")).trimmed();
    const QDateTime jysj = c.date(QStringLiteral("@jysj"));
    const db::ResultSet car = c.db().select(sql(kReadCar), {{QStringLiteral("sbbm"), sbbm}});
    if (car.rows.empty())
        throw RefusedError(QStringLiteral("设备编码%1不存在！").arg(sbbm));
    const db::ResultSet last =
        c.db().select(sql(kLastFill), {{QStringLiteral("sbbm"), sbbm}, {QStringLiteral("jysj"), jysj}});
    double sclc = 0;
    QDateTime since;
    if (!last.rows.empty()) {
        sclc = last.rows[0][0].toDouble();
        since = last.rows[0][1].toDateTime();
    }
    // Without a last refuelling every trip up to this one counts.
    const QDateTime from = since.isValid() ? since : QDateTime(QDate(1900, 1, 1), QTime(0, 0));
    const db::ResultSet trips = c.db().select(
        sql(kTrips),
        {{QStringLiteral("sbbm"), sbbm}, {QStringLiteral("since"), from}, {QStringLiteral("jysj"), jysj}});
    const QVariant pumped = c.db().scalar(
        sql(kPumped), {{QStringLiteral("sbbm"), sbbm},
                       {QStringLiteral("sinceday"), from.date().toString(QStringLiteral("yyyyMMdd"))},
                       {QStringLiteral("day"), jysj.date().toString(QStringLiteral("yyyyMMdd"))}});
    db::ResultSet out;
    for (const char* name : {"tn", "fltj", "bsfl", "htlc", "sclc", "zdyl", "zdlc"})
        out.columns.push_back(
            {QString::fromLatin1(name), name[0] == 't' ? FieldType::Integer : FieldType::Float, {}, {}});
    out.columns.insert(out.columns.begin() + 5, {QStringLiteral("scjysj"), FieldType::DateTime, {}, {}});
    out.rows.push_back({trips.rows[0][0].toLongLong(), trips.rows[0][1].toDouble(), pumped.toDouble(),
                        trips.rows[0][2].toDouble(), sclc, since.isValid() ? QVariant(since) : QVariant(),
                        car.rows[0][0].toDouble(), car.rows[0][1].toDouble()});
    c.addResult(std::move(out));
}

// PVf_SaveYhDefault: flag 1 keeps supplier, fuel and refueller of line @itemid of sheet @jydh as
// the defaults of user @userid in company @compid and factory @factid; flag 2 returns them
// (gycs, ypbm, grbm), no row when the user has none.
void saveFuelDefaults(ProcContext& c) {
    const db::Params key{{QStringLiteral("compid"), c.text(QStringLiteral("@compid")).trimmed()},
                         {QStringLiteral("factid"), c.text(QStringLiteral("@factid")).trimmed()},
                         {QStringLiteral("userid"), c.text(QStringLiteral("@userid")).trimmed()}};
    const qlonglong flag = c.integer(QStringLiteral("@flag"));
    if (flag == 2) {
        c.select(sql(kReadDefault), key);
        return;
    }
    if (flag != 1)
        throw RefusedError(QStringLiteral("参数错误：flag %1").arg(flag));
    const db::ResultSet line = c.db().select(
        sql(kReadLine), {{QStringLiteral("jydh"), c.text(QStringLiteral("@jydh")).trimmed()},
                         {QStringLiteral("itemid"), c.text(QStringLiteral("@itemid")).trimmed().toInt()}});
    if (line.rows.empty())
        throw RefusedError(QStringLiteral("加油明细不存在！"));
    c.db().exec(sql(kDropDefault), key);
    db::Params values = key;
    values.add(QStringLiteral("gycs"), line.rows[0][0]);
    values.add(QStringLiteral("ypbm"), line.rows[0][1]);
    values.add(QStringLiteral("grbm"), line.rows[0][2]);
    c.db().exec(sql(kWriteDefault), values);
}

}  // namespace

void registerVfFuel() {
    auto& registry = db::ServerRegistry::instance();
    registry.add({QStringLiteral("PVf_ReadSbbmData"),
                  {{QStringLiteral("@sbbm"), ParamType::Text, 10, ParamDir::Input},
                   {QStringLiteral("@jysj"), ParamType::Date, 0, ParamDir::Input}},
                  readVehicleWork});
    registry.add({QStringLiteral("PVf_SaveYhDefault"),
                  {{QStringLiteral("@compid"), ParamType::Text, 2, ParamDir::Input},
                   {QStringLiteral("@factid"), ParamType::Text, 2, ParamDir::Input},
                   {QStringLiteral("@jydh"), ParamType::Text, 30, ParamDir::Input},
                   {QStringLiteral("@userid"), ParamType::Text, 8, ParamDir::Input},
                   {QStringLiteral("@itemid"), ParamType::Text, 10, ParamDir::Input},
                   {QStringLiteral("@flag"), ParamType::Integer, 0, ParamDir::Input}},
                  saveFuelDefaults});
}

}  // namespace torva::server::procs
