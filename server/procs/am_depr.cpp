// Procedures of the depreciation runs and the card query: the month's depreciation of a plant's
// posted assets and its undo (PAm_CalcDepreciation), and the cards that a user's stored query
// conditions select (PAm_CardList).
#include "framework/db/storedproc.h"
#include "server/procs/procs.h"

#include <QDate>
#include <cmath>

namespace torva::server::procs {

namespace {

using db::ParamDir;
using db::Params;
using db::ParamType;
using db::ProcContext;
using db::RefusedError;

constexpr char16_t kReadRun[] = uR"(select compid, factid, ddate from Am_CalcDeprZd where djbh = :djbh)";
constexpr char16_t kLockPlant[] = uR"(update pub_factory set factid = factid where factid = :factid)";
constexpr char16_t kLockRun[] = uR"(update Am_CalcDeprZd set djbh = djbh where djbh = :djbh)";
constexpr char16_t kMonthClosed[] =
    uR"(select count(*) from Dm_GuanZhangZd where compid = :compid and factid = :factid and djlx = '2'
and yymm = :yymm)";
constexpr char16_t kLaterRunWithLines[] =
    uR"(select count(*) from Am_CalcDeprZd z where z.compid = :compid and z.factid = :factid
and z.ddate >= :nextmonth and exists (select 1 from Am_CalcDeprMx m where m.djbh = z.djbh))";
constexpr char16_t kOtherRunOfMonth[] =
    uR"(select count(*) from Am_CalcDeprZd z where z.compid = :compid and z.factid = :factid
and z.djbh <> :djbh and z.ddate >= :month and z.ddate < :nextmonth
and exists (select 1 from Am_CalcDeprMx m where m.djbh = z.djbh))";
constexpr char16_t kHasLines[] = uR"(select count(*) from Am_CalcDeprMx where djbh = :djbh)";
constexpr char16_t kDeleteLines[] = uR"(delete from Am_CalcDeprMx where djbh = :djbh)";
constexpr char16_t kDeleteRun[] = uR"(delete from Am_CalcDeprZd where djbh = :djbh)";
// Each line's card gets back what the line charged; %1 is the cents of the stored sum, %2 those of
// the line's amount.
constexpr char16_t kRestoreCards[] =
    uR"(update Am_Card set DeprSum = (%1 - %2) / 100.0, DeprMothes = coalesce(DeprMothes, 0) - 1,
FactValue = m.zcjz
from Am_CalcDeprMx m where m.djbh = :djbh and Am_Card.compid = :compid and Am_Card.FACode = m.facode)";
constexpr char16_t kChargeCards[] =
    uR"(update Am_Card set DeprSum = m.ljzje, DeprMothes = m.ytzjys, FactValue = m.jthjz
from Am_CalcDeprMx m where m.djbh = :djbh and Am_Card.compid = :compid and Am_Card.FACode = m.facode)";

// The cards a run of month M charges, with their inputs in whole units: vc, fc and sumc the cents
// of value, net value and accumulated depreciation, r4 the residual rate in 1/10000 percent, n the
// service life in years, k the month charged now, y its year of life. %1 to %4 are the cents of
// FAValue, FactValue and DeprSum and the rate's units.
constexpr char16_t kCardsOfRun[] =
    uR"(select FACode, coalesce(DeprMethod, '') as zjff, WriteDate, UseYears, SalRate, UnitDepr, MUse,
  cast(coalesce(DeprMothes, 0) + 1 as bigint) as k, cast((coalesce(DeprMothes, 0) + 12) / 12 as bigint) as y,
  %1 as vc, %2 as fc, %3 as sumc, %4 as r4,
  case when UseYears >= 1 and UseYears = cast(UseYears as integer) then cast(UseYears as bigint) end as n
from Am_Card
where compid = :compid and Fowner = :factid and coalesce(isList, '0') = '0'
  and coalesce(DeleteFlag, '0') = '0' and WriteDate < :month
  and coalesce(FAValue, 0) >= 0 and coalesce(SalRate, 0) >= 0 and coalesce(SalRate, 0) <= 100)";
// With the residual s in cents, the life L in months and cap = fc - s.
constexpr char16_t kWithResidual[] =
    uR"(select a.*, (2 * vc * r4 + 1000000) / 2000000 as s, 12 * n as L,
  fc - (2 * vc * r4 + 1000000) / 2000000 as cap
from (%1) a)";
// The month's amount d0 in cents before the cap. Integer quotients round half away from zero as
// (2a + b) / (2b); %1 is the cents of UnitDepr × MUse, %2 those of vc × p (the declining share of
// the year, from f), %3 the cards with their residual.
constexpr char16_t kWithAmount[] =
    uR"(select b.*, case
  when b.zjff = '1' then (2 * b.vc * (1000000 - b.r4) + 1000000 * b.L) / nullif(2000000 * b.L, 0)
  when b.zjff = '2' then %1
  when b.zjff = '3' and b.y <= b.n - 2 then %2
  when b.zjff = '3' then (2 * b.cap + (b.L - b.k + 1)) / nullif(2 * (b.L - b.k + 1), 0)
  else (2 * (b.vc - b.s) * (b.n - b.y + 1) + 6 * b.n * (b.n + 1)) / nullif(12 * b.n * (b.n + 1), 0)
end as d0
from (%3) b left join f on f.n = b.n and f.y = b.y
where b.cap > 0 and (b.zjff = '2' or (b.n is not null and b.k <= 12 * b.n)))";
// The amount charged: month L takes exactly what is left above the residual, no month more.
constexpr char16_t kWithCharge[] =
    uR"(select c.*, case when zjff <> '2' and k = L then cap when d0 > cap then cap else d0 end as d
from (%1) c)";
constexpr char16_t kWriteLines[] =
    uR"(with f (n, y, p) as (%1)
insert into Am_CalcDeprMx (djbh, facode, zjff, zcjz, Rzrq, jtrq, synx, ytzjys, ljzje, jthjz, zcczl, yzje)
select :djbh, FACode, zjff, fc / 100.0, WriteDate, %2, UseYears, k, (sumc + d) / 100.0, (fc - d) / 100.0,
  SalRate, d / 100.0
from (%3) t where d > 0)";
// The life and year of the double declining cards still in their declining years.
constexpr char16_t kDecliningYears[] =
    uR"(select distinct n, y from (%1) a where zjff = '3' and n is not null and y <= n - 2)";

QString sql(const char16_t* text) {
    return QString::fromUtf16(text);
}

// The whole part of a non-negative number, the same on both engines: SQLite's cast truncates,
// PostgreSQL's rounds.
QString floorOf(db::Connection& c, const QString& x) {
    return c.engine() == db::Engine::PostgreSQL ? QStringLiteral("cast(floor(%1) as bigint)").arg(x)
                                                : QStringLiteral("cast(%1 as integer)").arg(x);
}

// A money or rate column in whole units of 1/scale, the nearest whole number, half away from zero.
// Stored values are decimals held as doubles, so scaled they lie within a hair of a whole number.
QString units(db::Connection& c, const QString& column, int scale) {
    const QString x = QStringLiteral("coalesce(%1, 0)").arg(column);
    return QStringLiteral("(case when %1 < 0 then -%2 else %3 end)")
        .arg(x, floorOf(c, QStringLiteral("-%1 * %2 + 0.5").arg(x).arg(scale)),
             floorOf(c, QStringLiteral("%1 * %2 + 0.5").arg(x).arg(scale)));
}

// The whole cents of a non-negative amount in cents, half away from zero. A relative hair is added
// first, so an amount whose decimal value is a half cent still rounds up after binary arithmetic.
QString roundCents(db::Connection& c, const QString& cents) {
    return QStringLiteral("(case when (%1) > 0 then %2 else 0 end)")
        .arg(cents, floorOf(c, QStringLiteral("(%1) * 1.000000000001 + 0.5").arg(cents)));
}

QString firstOfNextMonth(db::Connection& c, const QString& column) {
    return c.engine() == db::Engine::PostgreSQL
               ? QStringLiteral("(date_trunc('month', %1) + interval '1 month')").arg(column)
               : QStringLiteral("datetime(%1, 'start of month', '+1 month')").arg(column);
}

QDateTime dayStart(const QDate& d) {
    return QDateTime(d, QTime(0, 0));
}

struct Run {
    QString djbh, compid, factid;
    QDate month;  // first day of the run's month
};

Run readRun(ProcContext& c, const QString& djbh) {
    const db::ResultSet rs = c.db().select(sql(kReadRun), {{QStringLiteral("djbh"), djbh}});
    if (rs.rows.empty())
        throw RefusedError(QStringLiteral("计提单不存在，请先保存！"));
    const db::Row& row = rs.rows.front();
    const QDateTime date = row.at(2).toDateTime();
    if (!date.isValid())
        throw RefusedError(QStringLiteral("计提日期不能为空！"));
    return {djbh, row.at(0).toString().trimmed(), row.at(1).toString().trimmed(),
            QDate(date.date().year(), date.date().month(), 1)};
}

int count(ProcContext& c, const char16_t* text, const Params& p) {
    return c.db().scalar(sql(text), p).toInt();
}

// Gives the cards of the run's lines back what the lines charged and deletes the lines.
void undoLines(ProcContext& c, const Run& run) {
    const Params p{{QStringLiteral("djbh"), run.djbh}, {QStringLiteral("compid"), run.compid}};
    c.db().exec(sql(kRestoreCards)
                    .arg(units(c.db(), QStringLiteral("Am_Card.DeprSum"), 100),
                         units(c.db(), QStringLiteral("m.yzje"), 100)),
                p);
    c.db().exec(sql(kDeleteLines), {{QStringLiteral("djbh"), run.djbh}});
}

// (1 - 2/n)^(y-1) × (2/n) / 12, the share of the value a declining year charges each month.
double decliningShare(int n, int y) {
    return static_cast<double>(std::pow(1.0L - 2.0L / n, y - 1) * (2.0L / n) / 12.0L);
}

void chargeMonth(ProcContext& c, const Run& run) {
    const Params cards{{QStringLiteral("compid"), run.compid},
                       {QStringLiteral("factid"), run.factid},
                       {QStringLiteral("month"), dayStart(run.month)}};
    const QString base = sql(kCardsOfRun)
                             .arg(units(c.db(), QStringLiteral("FAValue"), 100),
                                  units(c.db(), QStringLiteral("FactValue"), 100),
                                  units(c.db(), QStringLiteral("DeprSum"), 100),
                                  units(c.db(), QStringLiteral("SalRate"), 10000));
    // The declining shares of the years present, as rows (n, y, p) the amounts join.
    Params p = cards;
    QStringList shares;
    const db::ResultSet years = c.db().select(sql(kDecliningYears).arg(base), cards);
    for (const db::Row& row : years.rows) {
        const int n = row.at(0).toInt(), y = row.at(1).toInt();
        const QString at = QString::number(shares.size());
        shares << QStringLiteral(
                      "select cast(:n%1 as bigint), cast(:y%1 as bigint), cast(:p%1 as double precision)")
                      .arg(at);
        p.set(QStringLiteral("n") + at, n);
        p.set(QStringLiteral("y") + at, y);
        p.set(QStringLiteral("p") + at, decliningShare(n, y));
    }
    if (shares.isEmpty())
        shares << QStringLiteral(
            "select cast(0 as bigint), cast(0 as bigint), cast(0 as double precision) where 1 = 0");
    const QString amount =
        sql(kWithAmount)
            .arg(roundCents(c.db(), QStringLiteral("coalesce(b.UnitDepr, 0) * coalesce(b.MUse, 0) * 100")),
                 roundCents(c.db(), QStringLiteral("b.vc * f.p")));
    const QString charge = sql(kWithCharge).arg(amount.arg(sql(kWithResidual).arg(base)));
    p.set(QStringLiteral("djbh"), run.djbh);
    c.db().exec(sql(kWriteLines)
                    .arg(shares.join(QStringLiteral(" union all ")),
                         firstOfNextMonth(c.db(), QStringLiteral("WriteDate")), charge),
                p);
    c.db().exec(sql(kChargeCards),
                {{QStringLiteral("djbh"), run.djbh}, {QStringLiteral("compid"), run.compid}});
}

// PAm_CalcDepreciation: run @djbh of company C and plant P charges, with @flag 2, one month of
// depreciation (M, the month of its date) to the posted cards that P owns, and with @flag 1 gives
// the cards back what its lines charged and deletes lines and run. Under the plant's row lock:
// a missing run, a month closed for P (Dm_GuanZhangZd kind '2') and a run of C and P of a later
// month with lines are refused; flag 2 also refuses when another run of C and P in M has lines,
// and undoes the run's own lines first, so a rerun charges each card once.
// The cards of a run: not listed, not reduced, posted before M, net value above the residual
// S = V × r/100 in cents, r from 0 to 100; whole years n of at least 1 except for the workload
// method ('2'). The month is k = DeprMothes + 1 of year y = ceil(k/12) in a life of L = 12n
// months; the amounts in cents, half away from zero: '1' V(1 - r/100)/L; '2' UnitDepr × MUse;
// '3' V(1 - 2/n)^(y-1)(2/n)/12 while y <= n - 2, then (FactValue - S)/(L - k + 1); any other
// method (V - S)(n - y + 1)/(n(n + 1)/2)/12. No amount exceeds FactValue - S, month L takes
// exactly that, and nothing is charged after L or when the amount is not above 0. Money is
// computed in whole cents, so sums and net values stay exact decimals on both engines.
void calcDepreciation(ProcContext& c) {
    const QString djbh = c.text(QStringLiteral("@djbh")).trimmed();
    const qlonglong flag = c.integer(QStringLiteral("@flag"));
    if (flag != 1 && flag != 2)
        throw RefusedError(QStringLiteral("计提标志无效！"));
    Run run = readRun(c, djbh);
    if (c.db().exec(sql(kLockPlant), {{QStringLiteral("factid"), run.factid}}) == 0)
        throw RefusedError(QStringLiteral("厂别%1不存在！").arg(run.factid));
    if (c.db().exec(sql(kLockRun), {{QStringLiteral("djbh"), djbh}}) == 0)
        throw RefusedError(QStringLiteral("计提单不存在，请先保存！"));
    run = readRun(c, djbh);  // as it stands under the lock
    const Params plant{{QStringLiteral("compid"), run.compid}, {QStringLiteral("factid"), run.factid}};
    Params closed = plant;
    closed.set(QStringLiteral("yymm"), run.month.toString(QStringLiteral("yyyyMM")));
    if (count(c, kMonthClosed, closed) > 0)
        throw RefusedError(QStringLiteral("已经关帐，不允许再编辑！"));
    Params later = plant;
    later.set(QStringLiteral("nextmonth"), dayStart(run.month.addMonths(1)));
    if (count(c, kLaterRunWithLines, later) > 0)
        throw RefusedError(QStringLiteral("以后月份已经计提折旧！"));
    if (flag == 1) {
        undoLines(c, run);
        c.db().exec(sql(kDeleteRun), {{QStringLiteral("djbh"), djbh}});
        return;
    }
    Params month = later;
    month.set(QStringLiteral("djbh"), djbh);
    month.set(QStringLiteral("month"), dayStart(run.month));
    if (count(c, kOtherRunOfMonth, month) > 0)
        throw RefusedError(QStringLiteral("本月已经计提折旧！"));
    if (count(c, kHasLines, {{QStringLiteral("djbh"), djbh}}) > 0)
        undoLines(c, run);
    chargeMonth(c, run);
}

constexpr char16_t kConditions[] =
    uR"(select compid, bClsID, mClsID, sClsID, FACode, FAName, Fowner, Fuser, Admin, DeptID, Djny, rzny,
  isList, isListOnly, isDelete, isDeleteOnly
from Am_CardListQuery where userid = :userid)";
// %1 the conditions, each bound.
constexpr char16_t kCards[] =
    uR"(select c.FACode as "资产编号", c.FAName as "资产名称", fo.factname as "所属厂别", fu.factname as "使用厂别",
  b.clsName as "资产大类", m.clsName as "资产中类", s.clsName as "资产细类", e.empname as "保管人",
  c.Flocation as "存放地点", c.FAValue as "资产原值", c.DeprSum as "累积折旧", c.FactValue as "资产净值",
  c.RecDate as "登记日期", c.WriteDate as "入账日期"
from Am_Card c
left join pub_factory fo on fo.factid = c.Fowner
left join pub_factory fu on fu.factid = c.Fuser
left join Am_FaClass b on b.idno = c.bClsID
left join Am_FaClass m on m.idno = c.mClsID
left join Am_FaClass s on s.idno = c.sClsID
left join hr_employee e on e.compid = c.compid and e.empid = c.Admin
where c.compid = :compid%1
order by c.FACode)";

// PAm_CardList: the cards of the company that user @userid's row of Am_CardListQuery names,
// selected by its filled conditions: classes, owning and using plant and keeper equal, DeptID the
// card's DeptCode, number and name contained, Djny and rzny the months of RecDate and WriteDate;
// listed items only with isListOnly, also with isList, else none; reduced or scrapped cards the
// same with isDeleteOnly and isDelete. A user without a row gets no cards; a month that is not
// yyyyMM is refused.
void cardList(ProcContext& c) {
    const QString userid = c.text(QStringLiteral("@userid")).trimmed();
    const db::ResultSet rs = c.db().select(sql(kConditions), {{QStringLiteral("userid"), userid}});
    Params p{{QStringLiteral("compid"), QString()}};
    QString where;
    if (!rs.rows.empty()) {
        const db::Row& row = rs.rows.front();
        const auto text = [&row](int at) {
            return row.at(at).isNull() ? QString() : row.at(at).toString().trimmed();
        };
        p.set(QStringLiteral("compid"), text(0));
        const std::pair<int, const char*> equal[] = {{1, "bClsID"},  {2, "mClsID"}, {3, "sClsID"},
                                                     {6, "Fowner"},  {7, "Fuser"},  {8, "Admin"},
                                                     {9, "DeptCode"}};
        for (const auto& [at, column] : equal) {
            if (text(at).isEmpty())
                continue;
            const QString name = QString::fromLatin1(column).toLower();
            where += QStringLiteral(" and c.%1 = :%2").arg(QLatin1String(column), name);
            p.set(name, text(at));
        }
        const std::pair<int, const char*> contained[] = {{4, "FACode"}, {5, "FAName"}};
        for (const auto& [at, column] : contained) {
            if (text(at).isEmpty())
                continue;
            const QString name = QString::fromLatin1(column).toLower();
            where += QStringLiteral(" and c.%1 like :%2").arg(QLatin1String(column), name);
            p.set(name, QString(QLatin1Char('%') + text(at) + QLatin1Char('%')));
        }
        const std::pair<int, const char*> months[] = {{10, "RecDate"}, {11, "WriteDate"}};
        for (const auto& [at, column] : months) {
            if (text(at).isEmpty())
                continue;
            const QDate first =
                QDate::fromString(text(at) + QStringLiteral("01"), QStringLiteral("yyyyMMdd"));
            if (!first.isValid() || text(at).size() != 6)
                throw RefusedError(QStringLiteral("年月%1无效！").arg(text(at)));
            const QString name = QString::fromLatin1(column).toLower();
            where += QStringLiteral(" and c.%1 >= :%2from and c.%1 < :%2to").arg(QLatin1String(column), name);
            p.set(name + QStringLiteral("from"), dayStart(first));
            p.set(name + QStringLiteral("to"), dayStart(first.addMonths(1)));
        }
        const auto on = [&](int at) { return text(at) == QLatin1String("1"); };
        const std::tuple<int, int, const char*> flags[] = {{12, 13, "isList"}, {14, 15, "DeleteFlag"}};
        for (const auto& [also, only, column] : flags) {
            if (on(only))
                where += QStringLiteral(" and coalesce(c.%1, '0') = '1'").arg(QLatin1String(column));
            else if (!on(also))
                where += QStringLiteral(" and coalesce(c.%1, '0') = '0'").arg(QLatin1String(column));
        }
    }
    c.select(sql(kCards).arg(where), p);
}

}  // namespace

void registerAmDepr() {
    auto& registry = db::ServerRegistry::instance();
    registry.add({QStringLiteral("PAm_CalcDepreciation"),
                  {{QStringLiteral("@djbh"), ParamType::Text, 30, ParamDir::Input},
                   {QStringLiteral("@flag"), ParamType::Integer, 4, ParamDir::Input}},
                  calcDepreciation});
    registry.add({QStringLiteral("PAm_CardList"),
                  {{QStringLiteral("@userid"), ParamType::Text, 10, ParamDir::Input}},
                  cardList});
}

}  // namespace torva::server::procs
