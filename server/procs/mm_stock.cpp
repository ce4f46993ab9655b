// Procedures of the raw-material stock counts and requirements plans: the book values of a count
// (MM_CalcChkQty), the expected volume of a plant's month (MM_CalcPreQty) and the requirement
// lines of a plan (MM_CalcMRP).
#include "framework/db/storedproc.h"
#include "server/procs/mm.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

namespace torva::server::procs {

namespace {

using db::ParamDir;
using db::ParamType;
using db::ProcContext;
using db::RefusedError;

double round3(double qty) {
    return std::round(qty * 1000.0) / 1000.0;
}

constexpr auto kCountSql = R"(select ChkYYMM, Chkdate, empid, compid from MM_StkChkH where Chkid = :chkid)";
constexpr auto kAdjustedSilosSql =
    R"(select distinct stkid from MM_StkChkB where Chkid = :chkid and coalesce(adqty, 0) <> 0)";
constexpr auto kDeleteCountLinesSql = R"(delete from MM_StkChkB where Chkid = :chkid)";
constexpr auto kPlantSilosSql =
    R"(select stkid, matid, matName, matSpec, unit from MM_Stock where factid = :factid and onoff = 'Y')";
constexpr auto kInsertCountLineSql =
    R"(insert into MM_StkChkB (Chkid, stkid, matid, matName, matSpec, accountqty, Chkqty, adqty, unit, chkempid, compid)
values (:chkid, :stkid, :matid, :matname, :matspec, :qty, null, null, :unit, :empid, :compid))";

// MM_CalcChkQty: replaces the lines of count @CHKid with one line per enabled silo of plant
// @factid, ordered by stkid, each with the silo's ledger balance on the count's day (its count
// date, or the last day of ChkYYMM when the count date is later) as accountqty. The count's own
// lines are deleted first, so their adjustments are not in the balance; the silos they had
// adjusted are refreshed. Chkqty and adqty start empty, unit comes from the silo, chkempid is the
// count's maker. Refused for an unknown count, a month that is not yyyyMM, or a closed month.
void calcChkQty(ProcContext& c) {
    const QString chkid = c.text(QStringLiteral("@CHKid")).trimmed();
    const QString factid = c.text(QStringLiteral("@factid")).trimmed();
    const db::Params key{{QStringLiteral("chkid"), chkid}};
    const db::ResultSet head = c.db().select(QString::fromUtf8(kCountSql), key);
    if (head.rows.empty())
        throw RefusedError(QStringLiteral("盘点单%1不存在！").arg(chkid));
    const QString yymm = head.rows[0][0].toString().trimmed();
    const QDate first = QDate::fromString(yymm + QStringLiteral("01"), QStringLiteral("yyyyMMdd"));
    if (!first.isValid())
        throw RefusedError(QStringLiteral("盘点年月不正确！"));
    if (monthClosed(c.db(), factid, yymm))
        throw RefusedError(QStringLiteral("已经关帐，不允许再编辑！"));
    const QDate last = first.addMonths(1).addDays(-1);
    const QDateTime counted = head.rows[0][1].toDateTime();
    const QDate day = counted.isValid() && counted.date() < last ? counted.date() : last;

    QStringList adjusted;
    for (const db::Row& row : c.db().select(QString::fromUtf8(kAdjustedSilosSql), key).rows)
        adjusted << row[0].toString().trimmed();
    c.db().exec(QString::fromUtf8(kDeleteCountLinesSql), key);

    const std::vector<SiloBalance> balances = plantStockOnHand(c.db(), factid, day);
    const db::ResultSet silos =
        c.db().select(QString::fromUtf8(kPlantSilosSql), {{QStringLiteral("factid"), factid}});
    for (const SiloBalance& balance : balances) {
        const auto silo = std::find_if(silos.rows.begin(), silos.rows.end(), [&](const db::Row& r) {
            return r[0].toString().trimmed() == balance.stkid;
        });
        if (silo == silos.rows.end())
            continue;
        const db::Row& s = *silo;
        c.db().exec(QString::fromUtf8(kInsertCountLineSql), {{QStringLiteral("chkid"), chkid},
                                                             {QStringLiteral("stkid"), balance.stkid},
                                                             {QStringLiteral("matid"), s[1]},
                                                             {QStringLiteral("matname"), s[2]},
                                                             {QStringLiteral("matspec"), s[3]},
                                                             {QStringLiteral("qty"), balance.qty},
                                                             {QStringLiteral("unit"), s[4]},
                                                             {QStringLiteral("empid"), head.rows[0][2]},
                                                             {QStringLiteral("compid"), head.rows[0][3]}});
    }
    for (const QString& stkid : adjusted) refreshSilo(c.db(), stkid);
}

constexpr auto kPreQtySql =
    R"(select coalesce(sum(preQty), 0) from pd_shiph
where factid = :factid and saletype = 'SH' and shipdate >= :first and shipdate <= :last)";

// MM_CalcPreQty: the expected volume of plant @factid in month @preyymm (yyyyMM), the sum of the
// planned volumes (preQty) of the plant's task sheets (saletype 'SH') dated in that month; 0 when
// there are none. One row, column qty.
void calcPreQty(ProcContext& c) {
    const QString yymm = c.text(QStringLiteral("@preyymm")).trimmed();
    const double qty = c.db()
                           .scalar(QString::fromUtf8(kPreQtySql),
                                   {{QStringLiteral("factid"), c.text(QStringLiteral("@factid")).trimmed()},
                                    {QStringLiteral("first"), QString(yymm + QStringLiteral("01"))},
                                    {QStringLiteral("last"), QString(yymm + QStringLiteral("31"))}})
                           .toDouble();
    db::ResultSet result;
    db::Column qtyColumn;
    qtyColumn.name = QStringLiteral("qty");
    qtyColumn.type = db::FieldType::Float;
    result.columns.push_back(qtyColumn);
    result.rows.push_back({std::round(qty * 100.0) / 100.0});
    c.addResult(std::move(result));
}

constexpr auto kPlanExistsSql = R"(select count(*) from MM_Mrp where mrpID = :mrpid)";
constexpr auto kPlantMixSql =
    R"(select count(*) from QS_BOM where factid = :factid and formulaid = :formulaid)";
constexpr auto kDeletePlanLinesSql = R"(delete from MM_Mrpb where mrpid = :mrpid)";
constexpr auto kMixLinesSql =
    R"(select matid, matname, matSpec, qty from QS_BOMb where factid = :factid and formulaid = :formulaid
order by matid)";
constexpr auto kStockOfMaterialSql =
    R"(select coalesce(sum(curqty), 0) from MM_Stock where factid = :factid and onoff = 'Y' and matid = :matid)";
constexpr auto kInsertPlanLineSql =
    R"(insert into MM_Mrpb (mrpid, matid, matName, matSpec, mrpQty, unit, nowQty, wantQty)
values (:mrpid, :matid, :matname, :matspec, :mrpqty, 'T', :nowqty, :wantqty))";

// MM_CalcMRP: replaces the lines of plan @MRPid with one line per material of mix @formulaid of
// plant @factid (QS_BOMb): mrpQty = @shipqty m³ × kg/m³ ÷ 1000 in tonnes to three decimals, nowQty
// the book quantity of the plant's enabled silos of that material, wantQty = max(0, mrpQty −
// nowQty), unit 'T'. Refused for an unknown plan, a volume not above 0 and a mix that is not the
// plant's.
void calcMrp(ProcContext& c) {
    const QString mrpid = c.text(QStringLiteral("@MRPid")).trimmed();
    const QString factid = c.text(QStringLiteral("@factid")).trimmed();
    const QString formulaid = c.text(QStringLiteral("@formulaid")).trimmed();
    const double volume = c.number(QStringLiteral("@shipqty"));
    const db::Params plan{{QStringLiteral("mrpid"), mrpid}};
    if (c.db().scalar(QString::fromUtf8(kPlanExistsSql), plan).toInt() == 0)
        throw RefusedError(QStringLiteral("计划单%1不存在！").arg(mrpid));
    if (!(volume > 0))
        throw RefusedError(QStringLiteral("MRP方量必须大于0！"));
    const db::Params mix{{QStringLiteral("factid"), factid}, {QStringLiteral("formulaid"), formulaid}};
    if (c.db().scalar(QString::fromUtf8(kPlantMixSql), mix).toInt() == 0)
        throw RefusedError(QStringLiteral("配比%1不是厂别%2的标准配比！").arg(formulaid, factid));
    c.db().exec(QString::fromUtf8(kDeletePlanLinesSql), plan);
    for (const db::Row& line : c.db().select(QString::fromUtf8(kMixLinesSql), mix).rows) {
        const QString matid = line[0].toString().trimmed();
        const double need = round3(volume * line[3].toDouble() / 1000.0);
        const double stock =
            round3(c.db()
                       .scalar(QString::fromUtf8(kStockOfMaterialSql),
                               {{QStringLiteral("factid"), factid}, {QStringLiteral("matid"), matid}})
                       .toDouble());
        c.db().exec(QString::fromUtf8(kInsertPlanLineSql),
                    {{QStringLiteral("mrpid"), mrpid},
                     {QStringLiteral("matid"), matid},
                     {QStringLiteral("matname"), line[1]},
                     {QStringLiteral("matspec"), line[2]},
                     {QStringLiteral("mrpqty"), need},
                     {QStringLiteral("nowqty"), stock},
                     {QStringLiteral("wantqty"), round3(std::max(0.0, need - stock))}});
    }
}

}  // namespace

void registerMmStock() {
    auto& registry = db::ServerRegistry::instance();
    registry.add({QStringLiteral("MM_CalcChkQty"),
                  {{QStringLiteral("@CHKid"), ParamType::Text, 20, ParamDir::Input},
                   {QStringLiteral("@factid"), ParamType::Text, 2, ParamDir::Input}},
                  calcChkQty});
    registry.add({QStringLiteral("MM_CalcPreQty"),
                  {{QStringLiteral("@factid"), ParamType::Text, 2, ParamDir::Input},
                   {QStringLiteral("@preyymm"), ParamType::Text, 12, ParamDir::Input}},
                  calcPreQty});
    registry.add({QStringLiteral("MM_CalcMRP"),
                  {{QStringLiteral("@MRPid"), ParamType::Text, 20, ParamDir::Input},
                   {QStringLiteral("@factid"), ParamType::Text, 2, ParamDir::Input},
                   {QStringLiteral("@shipqty"), ParamType::Number, 0, ParamDir::Input},
                   {QStringLiteral("@formulaid"), ParamType::Text, 30, ParamDir::Input}},
                  calcMrp});
}

}  // namespace torva::server::procs
