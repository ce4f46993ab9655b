// Procedures of the drivers' fuel bonus: the month's calculation, settlement and post with their
// undoing (PVf_CalcOilBouns) and the copy of a factory-month's fuel standards (PVf_CopyOilStandard).
#include "framework/db/storedproc.h"
#include "server/procs/procs.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <vector>

namespace torva::server::procs {

namespace {

using db::FieldType;
using db::ParamDir;
using db::ParamType;
using db::ProcContext;
using db::RefusedError;

// The month row, locked until the end of the transaction: FOR UPDATE on the server; SQLite's
// write transaction already serialises every writer.
constexpr char16_t kLockMonth[] =
    uR"(select jsry, pzry from Vf_Yhgl_JieSuan where compid = :compid and factid = :factid and yymm = :yymm)";
constexpr char16_t kMonthRow[] =
    uR"(select compid, factid, yymm, jsry, jssj, pzry, pzsj from Vf_Yhgl_JieSuan
where compid = :compid and factid = :factid and yymm = :yymm)";
constexpr char16_t kResults[] =
    uR"(select * from Vf_Yhgl_SumAmt where compid = :compid and factid = :factid and yymm = :yymm order by carid)";
constexpr char16_t kResultCount[] =
    uR"(select count(*) from Vf_Yhgl_SumAmt where compid = :compid and factid = :factid and yymm = :yymm)";
constexpr char16_t kStampSettle[] =
    uR"(update Vf_Yhgl_JieSuan set jsry = :userid, jssj = :now
where compid = :compid and factid = :factid and yymm = :yymm)";
constexpr char16_t kStampPost[] =
    uR"(update Vf_Yhgl_JieSuan set pzry = :userid, pzsj = :now
where compid = :compid and factid = :factid and yymm = :yymm)";
constexpr char16_t kClearSettle[] =
    uR"(update Vf_Yhgl_JieSuan set jsry = null, jssj = null
where compid = :compid and factid = :factid and yymm = :yymm)";
constexpr char16_t kClearPost[] =
    uR"(update Vf_Yhgl_JieSuan set pzry = null, pzsj = null
where compid = :compid and factid = :factid and yymm = :yymm)";

const char16_t* const kResultTables[] = {u"Vf_Yhgl_SumAmt", u"Vf_Yhgl_SumAmtMx", u"Vf_Yhgl_JyMx",
                                         u"Vf_Yhgl_LcMx", u"Vf_Yhgl_FlMx"};

// The counted fuel lines: audited fuel lines (not baselines) of the company's sheets dated in the
// month, of the vehicles assigned to the factory on the month's first day (the latest
// configuration row on or before it, else the vehicle's using factory), each valued at the price
// of its sheet's factory, supplier and fuel with the latest date not after its refuelling day.
// The price is looked up once per factory, supplier, fuel and day of the month's sheets (k), not
// once per line.
constexpr char16_t kCountLines[] =
    uR"(insert into Vf_Yhgl_JyMx (compid, factid, yymm, SBBM, JYDH, ITEMID, KCSJ, YHBM, CSBM, BSFL, SJLC, SCLC, BCLC,
  BCJY, MSXC, HTLC, JYSJ, YPDJ)
with k as materialized (
  select d.factid, d.csbm, d.ypbm, d.day,
    (select p.price from Vf_Yhgl_Price p
     where p.factid = d.factid and p.csbm = d.csbm and p.ypbm = d.ypbm
       and substr(cast(p.gyrq as varchar(30)), 1, 10) <= d.day
     order by p.gyrq desc limit 1) as price
  from (select distinct z.factid, m.CSBM as csbm, m.YHBM as ypbm, substr(cast(m.JYSJ as varchar(30)), 1, 10) as day
        from Vf_YhglZd z join Vf_YhglMx m on m.JYDH = z.JYDH
        where z.compid = :compid and z.JYRQ >= :monthstart and z.JYRQ < :nextmonth) d)
select cast(:compid as varchar(2)), cast(:factid as varchar(2)), cast(:yymm as varchar(6)), m.SBBM, m.JYDH, m.itemid, m.KCSJ, m.YHBM, m.CSBM, m.BSFL, m.SJLC, m.SCLC, m.BCLC,
  m.BCJY, m.MSXC, m.HTLC, m.JYSJ, k.price
from Vf_YhglZd z
join Vf_YhglMx m on m.JYDH = z.JYDH
join pub_car c on c.carid = m.SBBM
left join k on k.factid = z.factid and k.csbm = m.CSBM and k.ypbm = m.YHBM
  and k.day = substr(cast(m.JYSJ as varchar(30)), 1, 10)
where z.compid = :compid and z.JYRQ >= :monthstart and z.JYRQ < :nextmonth and m.JYDH <> 'ST001'
  and coalesce(m.shry, '') <> '' and c.compid = :compid
  and coalesce((select v.factid from Vf_CarPeiZhi v where v.carid = c.carid and v.bdate <= :monthstart
                order by v.bdate desc limit 1), c.sycb) = :factid)";
constexpr char16_t kUnpriced[] =
    uR"(select JYDH, ITEMID from Vf_Yhgl_JyMx
where compid = :compid and factid = :factid and yymm = :yymm and YPDJ is null order by JYSJ, JYDH, ITEMID limit 1)";
// The vehicles of the month, each with whether it is a pump (equipment class '2').
constexpr char16_t kMonthVehicles[] =
    uR"(select distinct j.SBBM, case when coalesce(c.carlist, '') = '2' then 1 else 0 end
from Vf_Yhgl_JyMx j join pub_car c on c.carid = j.SBBM
where j.compid = :compid and j.factid = :factid and j.yymm = :yymm)";
// The trips of the month's vehicles that work in km, with their sheet's contract distance.
constexpr char16_t kCountTrips[] =
    uR"(insert into Vf_Yhgl_LcMx (compid, factid, yymm, SHIPDATE, SHIPID, BODYNO, SHIPQTY, SHIPTIME, BACKTIME, CARID,
  EMPID, ORDID, ORDKM)
select cast(:compid as varchar(2)), cast(:factid as varchar(2)), cast(:yymm as varchar(6)), b.shipdate, b.shipid, b.bodyno, b.shipqty, b.shiptime, b.backtime, b.carid, b.empid,
  h.ordid, h.miles
from pd_shipb b
left join pd_shiph h on h.compid = b.compid and h.factid = b.factid and h.shipid = b.shipid
where b.compid = :compid and b.shipdate >= :firstday and b.shipdate <= :lastday and b.carid in (%1))";
// The pump jobs of the month's pumps: their lines on the company's sheets of the month. The pumps
// filter the lines of each sheet found by its number: compared as the key's second column they
// would make SQLite seek every sheet once per pump.
constexpr char16_t kCountPumpJobs[] =
    uR"(insert into Vf_Yhgl_FlMx (compid, factid, yymm, SHIPDATE, SHIPID, CARID, EMPID, QTY, ORDKM)
select cast(:compid as varchar(2)), cast(:factid as varchar(2)), cast(:yymm as varchar(6)), h.shipdate, c.shipid, c.carid, c.empid, c.qty, h.miles
from PD_ShipC c
join pd_shiph h on h.shipid = c.shipid
where h.compid = :compid and h.shipdate >= :firstday and h.shipdate <= :lastday and c.carid || '' in (%1))";

constexpr char16_t kFuelSums[] =
    uR"(select SBBM, sum(coalesce(BCJY, 0)), sum(coalesce(SJLC, 0)), sum(coalesce(BCJY, 0) * YPDJ) from Vf_Yhgl_JyMx
where compid = :compid and factid = :factid and yymm = :yymm group by SBBM)";
// The work of each driver of a vehicle, one pass over each detail table: trips and their contract
// km; pump jobs, the volume pumped and their contract km. A vehicle's totals are the sums of its
// drivers'.
constexpr char16_t kTripWork[] =
    uR"(select CARID, coalesce(EMPID, ''), count(*), sum(coalesce(ORDKM, 0)) from Vf_Yhgl_LcMx
where compid = :compid and factid = :factid and yymm = :yymm group by CARID, coalesce(EMPID, ''))";
constexpr char16_t kPumpWork[] =
    uR"(select CARID, coalesce(EMPID, ''), count(*), sum(coalesce(QTY, 0)), sum(coalesce(ORDKM, 0)) from Vf_Yhgl_FlMx
where compid = :compid and factid = :factid and yymm = :yymm group by CARID, coalesce(EMPID, ''))";
// The month's vehicles with their model's standard of the month, when there is one.
constexpr char16_t kVehicleStandards[] =
    uR"(select c.carid, c.vendid, coalesce(c.carlist, ''), s.sbxh, s.yhdb, s.dbxs, s.dbjs, s.yhzb, s.zbxs, s.zbjs,
  s.yhgb, s.gbxs, s.gbjs
from pub_car c
left join Vf_YhglYHBZ s on s.compid = :compid and s.factid = :factid and s.yymm = :yymm and s.sbxh = c.vendid
where c.carid in (select distinct SBBM from Vf_Yhgl_JyMx where compid = :compid and factid = :factid and yymm = :yymm)
order by c.carid)";

constexpr char16_t kStandardCount[] =
    uR"(select count(*) from Vf_YhglYHBZ where factid = :factid and yymm = :yymm)";
constexpr char16_t kDropStandards[] = uR"(delete from Vf_YhglYHBZ where factid = :factid and yymm = :yymm)";
constexpr char16_t kCopyStandards[] =
    uR"(insert into Vf_YhglYHBZ (compid, factid, yymm, sbxh, yhdb, dbxs, dbjs, yhzb, zbxs, zbjs, yhgb, gbxs, gbjs,
  updid, updtime)
select compid, :tfactid, :tyymm, sbxh, yhdb, dbxs, dbjs, yhzb, zbxs, zbjs, yhgb, gbxs, gbjs, :userid, :now
from Vf_YhglYHBZ where factid = :sfactid and yymm = :syymm)";

QString sql(const char16_t* text) {
    return QString::fromUtf16(text);
}

// Half away from zero at the given decimals; the small allowance keeps a product that should end
// in 5 but falls just short of it in binary from rounding down.
double roundTo(double value, int decimals) {
    const double factor = std::pow(10.0, decimals);
    const double scaled = std::fabs(value) * factor;
    return std::copysign(std::floor(scaled + 0.5 + 1e-7), value) / factor;
}

struct MonthKey {
    QString compid, factid, yymm;
    QDate first;
    db::Params params() const {
        return {{QStringLiteral("compid"), compid},
                {QStringLiteral("factid"), factid},
                {QStringLiteral("yymm"), yymm}};
    }
};

MonthKey monthKey(ProcContext& c, const QString& factParam, const QString& monthParam) {
    MonthKey key{c.text(QStringLiteral("@compid")).trimmed(),
                 c.text(factParam).trimmed(),
                 c.text(monthParam).trimmed(),
                 {}};
    key.first = QDate::fromString(key.yymm + QStringLiteral("01"), QStringLiteral("yyyyMMdd"));
    if (key.factid.isEmpty())
        throw RefusedError(QStringLiteral("厂别不能为空！"));
    if (key.yymm.size() != 6 || !key.first.isValid())
        throw RefusedError(QStringLiteral("年月%1不正确！").arg(key.yymm));
    return key;
}

struct MonthState {
    bool exists = false, settled = false, posted = false;
};

MonthState lockMonth(ProcContext& c, const MonthKey& key) {
    QString text = sql(kLockMonth);
    if (c.db().engine() == db::Engine::PostgreSQL)
        text += QStringLiteral(" for update");
    const db::ResultSet row = c.db().select(text, key.params());
    MonthState state;
    if (row.rows.empty())
        return state;
    state.exists = true;
    state.settled = !row.rows[0][0].toString().trimmed().isEmpty();
    state.posted = !row.rows[0][1].toString().trimmed().isEmpty();
    return state;
}

bool calculated(ProcContext& c, const MonthKey& key) {
    return c.db().scalar(sql(kResultCount), key.params()).toLongLong() > 0;
}

// The keys of a grouped select: its first column, the others as numbers.
std::map<QString, std::vector<double>> sums(ProcContext& c, const char16_t* text, const MonthKey& key) {
    std::map<QString, std::vector<double>> out;
    for (const db::Row& row : c.db().select(sql(text), key.params()).rows) {
        std::vector<double>& values = out[row[0].toString().trimmed()];
        for (size_t i = 1; i < row.size(); ++i) values.push_back(row[i].toDouble());
    }
    return out;
}

// Writes rows into table in multi-row statements with bound values, as many rows a statement as
// keep it under 30,000 values (both engines take more).
void insertRows(ProcContext& c, const QString& table, std::initializer_list<const char*> names,
                const std::vector<std::vector<QVariant>>& rows) {
    QStringList columns;
    for (const char* name : names) columns << QString::fromLatin1(name);
    const size_t kPerStatement = std::max<size_t>(1, 30000 / size_t(columns.size()));
    for (size_t from = 0; from < rows.size(); from += kPerStatement) {
        QString text =
            QStringLiteral("insert into %1 (%2) values ").arg(table, columns.join(QStringLiteral(", ")));
        db::Params params;
        params.reserve(kPerStatement * size_t(columns.size()));
        for (size_t r = from; r < rows.size() && r < from + kPerStatement; ++r) {
            text += r == from ? QStringLiteral("(") : QStringLiteral(", (");
            for (qsizetype k = 0; k < columns.size(); ++k) {
                const QString name = QStringLiteral("v%1_%2").arg(r - from).arg(k);
                text += (k ? QStringLiteral(", :") : QStringLiteral(":")) + name;
                params.add(name, rows[r][size_t(k)]);
            }
            text += QLatin1Char(')');
        }
        c.db().exec(text, params);
    }
}

struct Band {
    double standard = 0, coefficient = 0, base = 0;
};

// The band whose base is the greatest not above the average work per job, else the one with the
// smallest base; bands of equal base are taken in the order low, middle, high.
Band applicableBand(const Band (&bands)[3], double average) {
    int best = -1;
    for (int i = 0; i < 3; ++i)
        if (bands[i].base <= average + 1e-9 && (best < 0 || bands[i].base > bands[best].base))
            best = i;
    if (best < 0) {
        best = 0;
        for (int i = 1; i < 3; ++i)
            if (bands[i].base < bands[best].base)
                best = i;
    }
    return bands[best];
}

// Copies the trips of the month's trucks and the pump jobs of its pumps into their detail tables.
void countWork(ProcContext& c, const MonthKey& key) {
    db::Params params[2] = {key.params(), key.params()};  // trucks, pumps
    QStringList names[2];
    for (const db::Row& row : c.db().select(sql(kMonthVehicles), key.params()).rows) {
        const int pump = row[1].toInt() == 1 ? 1 : 0;
        const QString name = QStringLiteral("car%1").arg(names[pump].size());
        names[pump] << QLatin1Char(':') + name;
        params[pump].add(name, row[0].toString().trimmed());
    }
    for (int pump = 0; pump < 2; ++pump) {
        if (names[pump].isEmpty())
            continue;
        params[pump].add(QStringLiteral("firstday"), QString(key.yymm + QStringLiteral("01")));
        params[pump].add(QStringLiteral("lastday"), QString(key.yymm + QStringLiteral("31")));
        c.db().exec(sql(pump ? kCountPumpJobs : kCountTrips).arg(names[pump].join(QStringLiteral(", "))),
                    params[pump]);
    }
}

// A vehicle's jobs (trips or pump jobs) of the month, their volume (pumps) and contract km, with
// each driver's measure of the shares: trips, or m³ for a pump.
struct Work {
    double jobs = 0, volume = 0, km = 0;
    std::vector<std::pair<QString, double>> drivers;
};

// The per-driver rows of kTripWork or kPumpWork summed per vehicle; the volumes and distances are
// 2-decimal amounts, so their totals are rounded to the cent to come out as one grouped sum would.
std::map<QString, Work> work(ProcContext& c, const char16_t* text, const MonthKey& key, bool pumps) {
    std::map<QString, Work> out;
    for (const db::Row& row : c.db().select(sql(text), key.params()).rows) {
        Work& w = out[row[0].toString().trimmed()];
        const double jobs = row[2].toDouble(), volume = pumps ? row[3].toDouble() : 0;
        w.jobs += jobs;
        w.volume += volume;
        w.km += row[pumps ? 4 : 3].toDouble();
        w.drivers.emplace_back(row[1].toString().trimmed(), pumps ? volume : jobs);
    }
    for (auto& [carid, w] : out) {
        w.volume = roundTo(w.volume, 2);
        w.km = roundTo(w.km, 2);
    }
    return out;
}

// Flag 1 for company C, factory F and month M (the month row must exist, be neither settled nor
// posted); replaces the five result tables of (C, F, M):
// - vehicles: those with counted lines (kCountLines); ljjy their litres;
// - a pump works in m³: lcfl the volume of its pump jobs on sheets of M, tn their number,
//   msxc = ljjy / lcfl; any other vehicle in km: lcfl = Σ SJLC of its lines, tn its trips of M,
//   msxc = lcfl / ljjy; htlc the jobs' sheets' contract distance; msxc 0 when its divisor is 0;
// - the standard of its model (pub_car.vendid) for (C, F, M), its band by the average work per
//   job (htlc / tn km, or lcfl / tn m³; 0 without jobs);
// - lljy = lcfl / yhbz (km) or lcfl × yhbz (m³), jysl = lljy − ljjy, jyje = jysl × p × bzxs with p
//   the litre-weighted mean price of the lines, each rounded to 2 decimals; a line without a price
//   and an applied standard of 0 are refused; without a standard the vehicle gets jysl and jyje 0;
// - shares of jyje among the drivers by their trips (m³ for a pump), rounded to 2 decimals with
//   the last driver by number taking the remainder; no shares without a standard or jobs.
void calculate(ProcContext& c, const MonthKey& key) {
    const MonthState state = lockMonth(c, key);
    if (!state.exists)
        throw RefusedError(QStringLiteral("尚未新增该厂别年月，不能计算！"));
    if (state.posted)
        throw RefusedError(QStringLiteral("已经抛转，不能再重新计算!"));
    if (state.settled)
        throw RefusedError(QStringLiteral("已经结算，不能再重新计算!"));
    const db::Params keyParams = key.params();
    for (const char16_t* table : kResultTables)
        c.db().exec(
            QStringLiteral("delete from %1 where compid = :compid and factid = :factid and yymm = :yymm")
                .arg(QString::fromUtf16(table)),
            keyParams);

    db::Params lineParams = keyParams;
    lineParams.add(QStringLiteral("monthstart"), QDateTime(key.first, QTime(0, 0)));
    lineParams.add(QStringLiteral("nextmonth"), QDateTime(key.first.addMonths(1), QTime(0, 0)));
    c.db().exec(sql(kCountLines), lineParams);
    const db::ResultSet unpriced = c.db().select(sql(kUnpriced), keyParams);
    if (!unpriced.rows.empty())
        throw RefusedError(
            QStringLiteral("加油单%1第%2项没有油品单价！")
                .arg(unpriced.rows[0][0].toString().trimmed(), unpriced.rows[0][1].toString()));
    countWork(c, key);

    const auto fuel = sums(c, kFuelSums, key);
    const auto trips = work(c, kTripWork, key, false);
    const auto pumpJobs = work(c, kPumpWork, key, true);

    const Work none;
    std::vector<std::vector<QVariant>> results, shares;
    for (const db::Row& car : c.db().select(sql(kVehicleStandards), keyParams).rows) {
        const QString carid = car[0].toString().trimmed();
        const bool pump = car[2].toString().trimmed() == QLatin1String("2");
        const bool hasStandard = !car[3].isNull();
        const std::vector<double>& f = fuel.at(carid);
        const double ljjy = f[0], money = f[2];
        const auto& workMap = pump ? pumpJobs : trips;
        const auto found = workMap.find(carid);
        const Work& w = found == workMap.end() ? none : found->second;
        const double jobs = w.jobs, jobKm = w.km;
        const double lcfl = pump ? w.volume : f[1];
        double msxc = 0;
        if (pump && lcfl != 0)
            msxc = ljjy / lcfl;
        else if (!pump && ljjy != 0)
            msxc = lcfl / ljjy;
        const double average = jobs == 0 ? 0 : (pump ? lcfl : jobKm) / jobs;

        Band bands[3];
        for (int i = 0; i < 3; ++i)
            bands[i] = {car[size_t(4 + 3 * i)].toDouble(), car[size_t(5 + 3 * i)].toDouble(),
                        car[size_t(6 + 3 * i)].toDouble()};
        QVariant yhbz, bzxs, bzjs;
        double lljy = 0, jysl = 0, jyje = 0;
        if (hasStandard) {
            const Band band = applicableBand(bands, average);
            if (band.standard == 0)
                throw RefusedError(QStringLiteral("设备%1适用的油耗标准为0，不能计算！").arg(carid));
            yhbz = band.standard;
            bzxs = band.coefficient;
            bzjs = band.base;
            const double price = ljjy == 0 ? 0 : money / ljjy;
            lljy = roundTo(pump ? lcfl * band.standard : lcfl / band.standard, 2);
            jysl = roundTo(lljy - ljjy, 2);
            jyje = roundTo(jysl * price * band.coefficient, 2);
        }
        std::vector<QVariant> row{key.compid,       key.factid, key.yymm, carid, car[1],
                                  key.factid,       ljjy,       lcfl,     jobKm, qlonglong(jobs),
                                  roundTo(msxc, 4), yhbz,       bzxs,     bzjs};
        for (size_t i = 4; i < 13; ++i) row.push_back(car[i]);
        row.insert(row.end(), {jysl, jyje, lljy});
        results.push_back(std::move(row));

        const double total = pump ? lcfl : jobs;
        if (!hasStandard || total == 0 || w.drivers.empty())
            continue;
        // A trip vehicle's drivers come from its trips only, a pump's from its pump jobs only.
        std::vector<std::pair<QString, double>> list = w.drivers;
        std::sort(list.begin(), list.end());
        double given = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            const double fraction = list[i].second / total;
            const double amount =
                i + 1 == list.size() ? roundTo(jyje - given, 2) : roundTo(jyje * fraction, 2);
            given += amount;
            shares.push_back({key.compid, key.factid, key.yymm, carid, list[i].first, total, jyje,
                              list[i].second, roundTo(fraction, 6), amount});
        }
    }
    insertRows(c, QStringLiteral("Vf_Yhgl_SumAmt"),
               {"compid", "factid", "yymm", "carid", "sbxh", "pzcb", "ljjy", "lcfl", "htlc",
                "tn",     "msxc",   "yhbz", "bzxs",  "bzjs", "yhdb", "dbxs", "dbjs", "yhzb",
                "zbxs",   "zbjs",   "yhgb", "gbxs",  "gbjs", "jysl", "jyje", "lljy"},
               results);
    insertRows(c, QStringLiteral("Vf_Yhgl_SumAmtMx"),
               {"compid", "factid", "yymm", "carid", "empid", "tn", "jyje", "tnmx", "tnper", "fpje"}, shares);
}

// PVf_CalcOilBouns (@compid, @factid, @yymm, @flag, @userid): flag 0 returns the month's results
// per vehicle, 1 calculates (see calculate), 2 settles a calculated month that is not posted, 3
// posts a settled one, 4 returns the month row, 5 cancels the post, 6 cancels the settlement of a
// month that is not posted. Settling and posting stamp the user and the time, the cancels clear
// them; a month counts as calculated once it has results.
void calcOilBonus(ProcContext& c) {
    const MonthKey key = monthKey(c, QStringLiteral("@factid"), QStringLiteral("@yymm"));
    const qlonglong flag = c.integer(QStringLiteral("@flag"));
    const QString userid = c.text(QStringLiteral("@userid")).trimmed();
    db::Params stamp = key.params();
    stamp.add(QStringLiteral("userid"), userid);
    stamp.add(QStringLiteral("now"), QDateTime::currentDateTime());
    const auto needUser = [&] {
        if (userid.isEmpty())
            throw RefusedError(QStringLiteral("用户编号不能为空！"));
    };
    switch (flag) {
        case 0:
            c.select(sql(kResults), key.params());
            return;
        case 1:
            calculate(c, key);
            return;
        case 2: {
            needUser();
            const MonthState state = lockMonth(c, key);
            if (!state.exists || !calculated(c, key))
                throw RefusedError(QStringLiteral("尚未计算，不能结算！"));
            if (state.posted)
                throw RefusedError(QStringLiteral("已经抛转，不能再结算！"));
            c.db().exec(sql(kStampSettle), stamp);
            return;
        }
        case 3: {
            needUser();
            const MonthState state = lockMonth(c, key);
            if (!state.settled)
                throw RefusedError(QStringLiteral("尚未结算，不能抛转！"));
            if (state.posted)
                throw RefusedError(QStringLiteral("已经抛转，不能再次抛转!"));
            c.db().exec(sql(kStampPost), stamp);
            return;
        }
        case 4:
            c.select(sql(kMonthRow), key.params());
            return;
        case 5:
            if (!lockMonth(c, key).posted)
                throw RefusedError(QStringLiteral("尚未抛转，不能取消抛转！"));
            c.db().exec(sql(kClearPost), key.params());
            return;
        case 6: {
            const MonthState state = lockMonth(c, key);
            if (!state.settled)
                throw RefusedError(QStringLiteral("尚未结算，不能取消结算！"));
            if (state.posted)
                throw RefusedError(QStringLiteral("已经抛转，不能取消结算！"));
            c.db().exec(sql(kClearSettle), key.params());
            return;
        }
        default:
            throw RefusedError(QStringLiteral("参数错误：flag %1").arg(flag));
    }
}

// PVf_CopyOilStandard (@sFactID, @tFactID, @sYYMM, @tYYMM, @userid): replaces every standard of
// the target factory-month by copies of the source's, each keeping its company. A source equal to
// the target and an empty source are refused, so the copy never wipes the target.
void copyOilStandard(ProcContext& c) {
    const QString sfact = c.text(QStringLiteral("@sFactID")).trimmed();
    const QString tfact = c.text(QStringLiteral("@tFactID")).trimmed();
    const QString smonth = c.text(QStringLiteral("@sYYMM")).trimmed();
    const QString tmonth = c.text(QStringLiteral("@tYYMM")).trimmed();
    if (tfact.isEmpty() || tmonth.isEmpty())
        throw RefusedError(QStringLiteral("目标厂别年月不能为空！"));
    if (sfact == tfact && smonth == tmonth)
        throw RefusedError(QStringLiteral("源厂别年月与目标相同，不能复制！"));
    if (c.db()
            .scalar(sql(kStandardCount),
                    {{QStringLiteral("factid"), sfact}, {QStringLiteral("yymm"), smonth}})
            .toLongLong() == 0)
        throw RefusedError(QStringLiteral("源厂别年月没有油耗标准，不能复制！"));
    c.db().exec(sql(kDropStandards), {{QStringLiteral("factid"), tfact}, {QStringLiteral("yymm"), tmonth}});
    c.db().exec(sql(kCopyStandards), {{QStringLiteral("sfactid"), sfact},
                                      {QStringLiteral("syymm"), smonth},
                                      {QStringLiteral("tfactid"), tfact},
                                      {QStringLiteral("tyymm"), tmonth},
                                      {QStringLiteral("userid"), c.text(QStringLiteral("@userid")).trimmed()},
                                      {QStringLiteral("now"), QDateTime::currentDateTime()}});
}

}  // namespace

void registerVfBonus() {
    auto& registry = db::ServerRegistry::instance();
    registry.add({QStringLiteral("PVf_CalcOilBouns"),
                  {{QStringLiteral("@compid"), ParamType::Text, 2, ParamDir::Input},
                   {QStringLiteral("@factid"), ParamType::Text, 2, ParamDir::Input},
                   {QStringLiteral("@yymm"), ParamType::Text, 6, ParamDir::Input},
                   {QStringLiteral("@flag"), ParamType::Integer, 0, ParamDir::Input},
                   {QStringLiteral("@userid"), ParamType::Text, 10, ParamDir::Input}},
                  calcOilBonus});
    registry.add({QStringLiteral("PVf_CopyOilStandard"),
                  {{QStringLiteral("@sFactID"), ParamType::Text, 2, ParamDir::Input},
                   {QStringLiteral("@tFactID"), ParamType::Text, 2, ParamDir::Input},
                   {QStringLiteral("@sYYMM"), ParamType::Text, 6, ParamDir::Input},
                   {QStringLiteral("@tYYMM"), ParamType::Text, 6, ParamDir::Input},
                   {QStringLiteral("@userid"), ParamType::Text, 10, ParamDir::Input}},
                  copyOilStandard});
}

}  // namespace torva::server::procs
