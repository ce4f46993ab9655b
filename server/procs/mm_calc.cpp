// Procedures of the raw-material month settlement: the settlement lines of a plant's month by
// monthly weighted average (MM_MonthCalc) and the yearly table of the monthly closing values
// (MM_impMat).
#include "framework/db/storedproc.h"
#include "server/procs/mm.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <map>

namespace torva::server::procs {

namespace {

using db::ParamDir;
using db::ParamType;
using db::ProcContext;
using db::RefusedError;

const QString kExtra = QStringLiteral("临时结算");

double round3(double v) {
    return std::round(v * 1000.0 + (v >= 0 ? 1e-7 : -1e-7)) / 1000.0;
}
double round4(double v) {
    return std::round(v * 10000.0 + (v >= 0 ? 1e-7 : -1e-7)) / 10000.0;
}
double round2(double v) {
    return std::round(v * 100.0 + (v >= 0 ? 1e-7 : -1e-7)) / 100.0;
}

constexpr auto kHeaderSql = R"(select CalcType from MM_Calc where calcid = :calcid)";
// A settlement whose type is not "临时结算" is a routine one (older rows carry no type). A header
// counts as a settlement only once a run has computed it (calcdone set): one saved but never run,
// or whose run was refused, settles nothing.
constexpr auto kPrevRoutineSql =
    R"(select calcid from MM_Calc where factid = :factid and calcyymm = :yymm and coalesce(CalcType, '') <> :extra
  and calcdone is not null
order by Calcdate desc, calcid desc)";
constexpr auto kEarlierCalcSql =
    R"(select count(*) from MM_Calc where factid = :factid and calcyymm < :yymm and calcdone is not null)";
constexpr auto kLaterRoutineSql =
    R"(select count(*) from MM_Calc where factid = :factid and calcyymm > :yymm and coalesce(CalcType, '') <> :extra
  and calcdone is not null)";
constexpr auto kCalcDoneSql = R"(update MM_Calc set calcdone = getdate() where calcid = :calcid)";
// Movements of the plant's silos before the month (opening stock aside).
constexpr auto kEarlierMovesSql =
    R"(select count(*) from (
select b.stkid from MM_IMPb b join MM_IMP a on a.IMPid = b.impid join MM_Stock s on s.stkid = b.stkid
 where a.chk = 'Y' and s.factid = :factid and a.IMPdate < :first
union all select b.stkid from MM_BACKb b join MM_BACK a on a.BAKid = b.bakid join MM_Stock s on s.stkid = b.stkid
 where s.factid = :factid and a.BakDate < :first
union all select g.oldstkid from MM_StkChg g join MM_Stock s on s.stkid = g.oldstkid
 where s.factid = :factid and g.ChgStkdate < :first
union all select b.stkid from MM_UsedB b join MM_Used a on a.Useid = b.Useid join MM_Stock s on s.stkid = b.stkid
 where s.factid = :factid and a.Usedate < :first
union all select b.stkid from MM_StkChkB b join MM_StkChkH h on h.Chkid = b.Chkid join MM_Stock s on s.stkid = b.stkid
 where s.factid = :factid and (h.Chkdate < :first or h.ChkYYMM < :yymm)
) m)";
constexpr auto kPrevLinesSql =
    R"(select matid, nowqty, nowprice, nowcost from MM_Calcb where calcid = :calcid)";
// Opening stock of the plant's silos up to the month's end (:since limits it to the month).
constexpr auto kInitSql =
    R"(select i.matid, sum(i.initqty), sum(i.initqty * coalesce(i.initprice, 0)) from MM_StkInit i
join MM_Stock s on s.stkid = i.stkid
where s.factid = :factid and i.initStkdate >= :since and i.initStkdate < :next group by i.matid)";
// Confirmed intakes of the month at the material and freight price of their order.
constexpr auto kIntakeSql =
    R"(select a.matid, sum(b.factqty), sum(b.factqty * (coalesce(o.matPrice, 0) + coalesce(o.tranPrice, 0)))
from MM_IMPb b join MM_IMP a on a.IMPid = b.impid join MM_Stock s on s.stkid = b.stkid
left join MM_BuyApply o on o.Buyid = b.priorId
where a.chk = 'Y' and s.factid = :factid and a.IMPdate >= :first and a.IMPdate < :next group by a.matid)";
constexpr auto kReturnSql =
    R"(select b.matid, sum(b.BAKqty) from MM_BACKb b join MM_BACK a on a.BAKid = b.bakid
join MM_Stock s on s.stkid = b.stkid
where s.factid = :factid and a.BakDate >= :first and a.BakDate < :next group by b.matid)";
constexpr auto kUseSql =
    R"(select b.matid, sum(b.UseQty) from MM_UsedB b join MM_Used a on a.Useid = b.Useid
join MM_Stock s on s.stkid = b.stkid
where s.factid = :factid and a.Usedate >= :first and a.Usedate < :next group by b.matid)";
// Count adjustments whose count's day (Chkdate, or the last day of ChkYYMM when Chkdate is later
// or empty) falls in the month.
constexpr auto kCountSql =
    R"(select b.matid, sum(b.adqty) from MM_StkChkB b join MM_StkChkH h on h.Chkid = b.Chkid
join MM_Stock s on s.stkid = b.stkid
where s.factid = :factid and h.ChkYYMM >= :yymm
  and ((h.ChkYYMM = :yymm and (h.Chkdate is null or h.Chkdate >= :first))
       or (h.Chkdate >= :first and h.Chkdate < :next))
group by b.matid)";
constexpr auto kMaterialsSql = R"(select matid, matname, matspec from MM_Material)";
constexpr auto kDeleteLinesSql = R"(delete from MM_Calcb where calcid = :calcid)";
constexpr auto kInsertLineSql =
    R"(insert into MM_Calcb (calcid, matid, matname, matspec, lastqty, lastprice, lastcost, inqty, inprice, incost,
 useqty, useprice, usecost, nowqty, nowprice, nowcost)
values (:calcid, :matid, :matname, :matspec, :lastqty, :lastprice, :lastcost, :inqty, :inprice, :incost,
 :useqty, :useprice, :usecost, :nowqty, :nowprice, :nowcost))";
constexpr auto kSetPriceSql =
    R"(update MM_Stock set curPrice = :price where factid = :factid and matid = :matid)";

struct Figures {
    double prevQty = 0, prevCost = 0, prevPrice = 0;
    bool hasPrev = false;
    double initQty = 0, initCost = 0;
    double grossQty = 0, grossCost = 0;
    double returned = 0, used = 0, adjusted = 0;
};

// MM_MonthCalc: replaces the lines of settlement @Calcid with plant @factid's month @yyyymm, one
// line per material with a non-zero figure, by monthly weighted average:
// - opening: the closing of the plant's latest routine settlement of the previous month plus the
//   opening-stock rows dated in the month (in a first settlement, every row up to the month's end);
// - intake: confirmed lines of the month at factqty × (matPrice + tranPrice) of their order, less
//   the month's returns at that average price (the opening price without intake);
// - consumption: UseQty of the month less the count adjustments of the month, at
//   (opening + intake amount) ÷ (opening + intake quantity), the opening price when that quantity
//   is not above 0;
// - closing: the rest; its amount is 0 when its quantity is, the remainder going to consumption.
// A movement counts for its silo's plant and its document's material. Prices have 4 decimals and
// amounts 2, each from the unrounded figures. A routine run sets the plant's silos' curPrice to
// the closing price. Every run that succeeds stamps the header's calcdone with the server time;
// only stamped headers count as settlements below. Refused in a closed month, when the previous
// month lacks a routine settlement though the plant has earlier settlements or movements, and,
// for a routine run, when a later month has a routine settlement.
void monthCalc(ProcContext& c) {
    const QString calcid = c.text(QStringLiteral("@Calcid")).trimmed();
    const QString yymm = c.text(QStringLiteral("@yyyymm")).trimmed();
    const QString factid = c.text(QStringLiteral("@factid")).trimmed();
    const db::ResultSet head =
        c.db().select(QString::fromUtf8(kHeaderSql), {{QStringLiteral("calcid"), calcid}});
    if (head.rows.empty())
        throw RefusedError(QStringLiteral("结算单%1不存在！").arg(calcid));
    const QDate first = QDate::fromString(yymm + QStringLiteral("01"), QStringLiteral("yyyyMMdd"));
    if (yymm.size() != 6 || !first.isValid())
        throw RefusedError(QStringLiteral("结算年月不正确！"));
    if (monthClosed(c.db(), factid, yymm))
        throw RefusedError(QStringLiteral("已经关帐，不允许再编辑！"));
    const bool routine = head.rows[0][0].toString().trimmed() != kExtra;
    const QString prevYymm = first.addMonths(-1).toString(QStringLiteral("yyyyMM"));
    const QDateTime firstTime(first, QTime(0, 0));
    const QDateTime nextTime(first.addMonths(1), QTime(0, 0));

    db::Params plant{{QStringLiteral("factid"), factid},
                     {QStringLiteral("yymm"), yymm},
                     {QStringLiteral("extra"), kExtra},
                     {QStringLiteral("first"), firstTime},
                     {QStringLiteral("next"), nextTime}};
    if (routine && c.db().scalar(QString::fromUtf8(kLaterRoutineSql), plant).toInt() > 0)
        throw RefusedError(QStringLiteral("以后月份已结算，不能重新结算！"));

    db::Params prevKey = plant;
    prevKey.set(QStringLiteral("yymm"), prevYymm);
    const db::ResultSet prev = c.db().select(QString::fromUtf8(kPrevRoutineSql), prevKey);
    std::map<QString, Figures> mats;
    if (prev.rows.empty()) {
        if (c.db().scalar(QString::fromUtf8(kEarlierCalcSql), plant).toInt() > 0 ||
            c.db().scalar(QString::fromUtf8(kEarlierMovesSql), plant).toInt() > 0)
            throw RefusedError(QStringLiteral("上月尚未结算，不能结算本月！"));
    } else {
        for (const db::Row& r : c.db()
                                    .select(QString::fromUtf8(kPrevLinesSql),
                                            {{QStringLiteral("calcid"), prev.rows[0][0].toString()}})
                                    .rows) {
            Figures& f = mats[r[0].toString().trimmed()];
            f.hasPrev = true;
            f.prevQty = r[1].toDouble();
            f.prevPrice = r[2].toDouble();
            f.prevCost = r[3].toDouble();
        }
    }

    db::Params init = plant;
    init.set(QStringLiteral("since"),
             prev.rows.empty() ? QDateTime(QDate(1900, 1, 1), QTime(0, 0)) : firstTime);
    for (const db::Row& r : c.db().select(QString::fromUtf8(kInitSql), init).rows) {
        Figures& f = mats[r[0].toString().trimmed()];
        f.initQty += r[1].toDouble();
        f.initCost += r[2].toDouble();
    }
    for (const db::Row& r : c.db().select(QString::fromUtf8(kIntakeSql), plant).rows) {
        Figures& f = mats[r[0].toString().trimmed()];
        f.grossQty += r[1].toDouble();
        f.grossCost += r[2].toDouble();
    }
    for (const db::Row& r : c.db().select(QString::fromUtf8(kReturnSql), plant).rows)
        mats[r[0].toString().trimmed()].returned += r[1].toDouble();
    for (const db::Row& r : c.db().select(QString::fromUtf8(kUseSql), plant).rows)
        mats[r[0].toString().trimmed()].used += r[1].toDouble();
    for (const db::Row& r : c.db().select(QString::fromUtf8(kCountSql), plant).rows)
        mats[r[0].toString().trimmed()].adjusted += r[1].toDouble();

    std::map<QString, std::pair<QVariant, QVariant>> names;
    for (const db::Row& r : c.db().select(QString::fromUtf8(kMaterialsSql)).rows)
        names[r[0].toString().trimmed()] = {r[1], r[2]};

    c.db().exec(QString::fromUtf8(kDeleteLinesSql), {{QStringLiteral("calcid"), calcid}});
    for (const auto& [matid, f] : mats) {
        if (matid.isEmpty())
            continue;
        const double lastQty = f.prevQty + f.initQty;
        const double lastCost = f.prevCost + f.initCost;
        const double lastPrice = lastQty > 0 ? lastCost / lastQty : f.prevPrice;
        const double inPrice = f.grossQty > 0 ? f.grossCost / f.grossQty : lastPrice;
        const double inQty = f.grossQty - f.returned;
        const double inCost = f.grossCost - f.returned * inPrice;
        const double useQty = f.used - f.adjusted;
        const double base = lastQty + inQty;
        const double usePrice = round3(base) > 0 ? (lastCost + inCost) / base : lastPrice;
        double useCost = useQty * usePrice;
        const double nowQty = lastQty + inQty - useQty;
        double nowCost = lastCost + inCost - useCost;
        if (round3(nowQty) == 0) {
            useCost += nowCost;
            nowCost = 0;
        }
        const double nowPrice = round3(nowQty) > 0 ? nowCost / nowQty : usePrice;
        const double figures[] = {lastQty, lastCost, inQty, inCost, useQty, useCost, nowQty, nowCost};
        if (std::all_of(std::begin(figures), std::end(figures), [](double v) { return round3(v) == 0; }))
            continue;
        const auto name = names.find(matid);
        c.db().exec(QString::fromUtf8(kInsertLineSql),
                    {{QStringLiteral("calcid"), calcid},
                     {QStringLiteral("matid"), matid},
                     {QStringLiteral("matname"), name == names.end() ? QVariant() : name->second.first},
                     {QStringLiteral("matspec"), name == names.end() ? QVariant() : name->second.second},
                     {QStringLiteral("lastqty"), round3(lastQty)},
                     {QStringLiteral("lastprice"), round4(lastPrice)},
                     {QStringLiteral("lastcost"), round2(lastCost)},
                     {QStringLiteral("inqty"), round3(inQty)},
                     {QStringLiteral("inprice"), round4(inPrice)},
                     {QStringLiteral("incost"), round2(inCost)},
                     {QStringLiteral("useqty"), round3(useQty)},
                     {QStringLiteral("useprice"), round4(usePrice)},
                     {QStringLiteral("usecost"), round2(useCost)},
                     {QStringLiteral("nowqty"), round3(nowQty)},
                     {QStringLiteral("nowprice"), round4(nowPrice)},
                     {QStringLiteral("nowcost"), round2(nowCost)}});
        if (routine)
            c.db().exec(QString::fromUtf8(kSetPriceSql), {{QStringLiteral("price"), round4(nowPrice)},
                                                          {QStringLiteral("factid"), factid},
                                                          {QStringLiteral("matid"), matid}});
    }
    c.db().exec(QString::fromUtf8(kCalcDoneSql), {{QStringLiteral("calcid"), calcid}});
}

constexpr auto kYearRoutineSql =
    R"(select calcyymm, calcid from MM_Calc
where factid = :factid and calcyymm >= :from and calcyymm <= :to and coalesce(CalcType, '') <> :extra
  and calcdone is not null
order by calcyymm, Calcdate desc, calcid desc)";
constexpr auto kClosingLinesSql =
    R"(select matid, matname, matspec, nowprice, nowqty from MM_Calcb where calcid = :calcid)";
constexpr auto kDeleteYearSql = R"(delete from MM_matYearList where yyyy = :yyyy and factid = :factid)";

struct YearRow {
    QVariant matname, matspec;
    QVariant price[12], qty[12];
};

// MM_impMat: replaces plant @factid's rows of year @yyyy in MM_matYearList with one row per
// material of the year's settlements: <m>mprice and <m>mqty are nowPrice and nowQty of month m's
// latest computed routine settlement, empty without one. Refused for a year that is not four digits.
void impMat(ProcContext& c) {
    const QString yyyy = c.text(QStringLiteral("@yyyy")).trimmed();
    const QString factid = c.text(QStringLiteral("@factid")).trimmed();
    bool numeric = false;
    yyyy.toInt(&numeric);
    if (yyyy.size() != 4 || !numeric)
        throw RefusedError(QStringLiteral("年份不正确！"));
    const db::ResultSet calcs = c.db().select(QString::fromUtf8(kYearRoutineSql),
                                              {{QStringLiteral("factid"), factid},
                                               {QStringLiteral("from"), QString(yyyy + QStringLiteral("01"))},
                                               {QStringLiteral("to"), QString(yyyy + QStringLiteral("12"))},
                                               {QStringLiteral("extra"), kExtra}});
    std::map<QString, YearRow> rows;
    QString seen;
    for (const db::Row& calc : calcs.rows) {
        const QString yymm = calc[0].toString().trimmed();
        if (yymm == seen)
            continue;  // only the month's latest routine settlement
        seen = yymm;
        const int month = yymm.mid(4).toInt();
        if (month < 1 || month > 12)
            continue;
        for (const db::Row& line :
             c.db().select(QString::fromUtf8(kClosingLinesSql), {{QStringLiteral("calcid"), calc[1]}}).rows) {
            YearRow& row = rows[line[0].toString().trimmed()];
            row.matname = line[1];
            row.matspec = line[2];
            row.price[month - 1] = line[3];
            row.qty[month - 1] = line[4];
        }
    }
    c.db().exec(QString::fromUtf8(kDeleteYearSql),
                {{QStringLiteral("yyyy"), yyyy}, {QStringLiteral("factid"), factid}});
    QStringList columns{QStringLiteral("yyyy"), QStringLiteral("factid"), QStringLiteral("matid"),
                        QStringLiteral("matname"), QStringLiteral("matspec")};
    QStringList values{QStringLiteral(":yyyy"), QStringLiteral(":factid"), QStringLiteral(":matid"),
                       QStringLiteral(":matname"), QStringLiteral(":matspec")};
    for (int m = 1; m <= 12; ++m) {
        columns << QStringLiteral("\"%1mprice\"").arg(m) << QStringLiteral("\"%1mqty\"").arg(m);
        values << QStringLiteral(":p%1").arg(m) << QStringLiteral(":q%1").arg(m);
    }
    const QString insert = QStringLiteral("insert into MM_matYearList (%1) values (%2)")
                               .arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
    for (const auto& [matid, row] : rows) {
        db::Params p{{QStringLiteral("yyyy"), yyyy},
                     {QStringLiteral("factid"), factid},
                     {QStringLiteral("matid"), matid},
                     {QStringLiteral("matname"), row.matname},
                     {QStringLiteral("matspec"), row.matspec}};
        for (int m = 1; m <= 12; ++m) {
            p.set(QStringLiteral("p%1").arg(m), row.price[m - 1]);
            p.set(QStringLiteral("q%1").arg(m), row.qty[m - 1]);
        }
        c.db().exec(insert, p);
    }
}

}  // namespace

void registerMmCalc() {
    auto& registry = db::ServerRegistry::instance();
    registry.add({QStringLiteral("MM_MonthCalc"),
                  {{QStringLiteral("@Calcid"), ParamType::Text, 20, ParamDir::Input},
                   {QStringLiteral("@yyyymm"), ParamType::Text, 6, ParamDir::Input},
                   {QStringLiteral("@factid"), ParamType::Text, 2, ParamDir::Input}},
                  monthCalc});
    registry.add({QStringLiteral("MM_impMat"),
                  {{QStringLiteral("@yyyy"), ParamType::Text, 4, ParamDir::Input},
                   {QStringLiteral("@factid"), ParamType::Text, 2, ParamDir::Input}},
                  impMat});
}

}  // namespace torva::server::procs
