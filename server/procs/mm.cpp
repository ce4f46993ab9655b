// Procedures of the raw materials: the silos' stock ledger.
#include "server/procs/mm.h"

#include "framework/db/storedproc.h"
#include "server/procs/procs.h"

#include <QDateTime>
#include <cmath>

namespace torva::server::procs {

namespace {

using db::ParamDir;
using db::ParamType;
using db::ProcContext;
using db::RefusedError;

// One kind of movement: the silo it moves, the signed quantity, the rows that count and the
// condition that dates them on or before a day. :before is the next day's midnight and
// :beforeyymm that day's month; a count's adjustment falls on its count date, or on the last day
// of its month when the count date is later (ChkYYMM before the month of the day after).
struct Movement {
    const char* stkid;
    const char* qty;
    const char* rows;
    const char* dated;
};

constexpr Movement kMovements[] = {
    {"stkid", "initqty", "MM_StkInit where 1 = 1", "initStkdate < :before"},
    // Intakes: every line of a confirmed document, on the intake date.
    {"b.stkid", "b.factqty", "MM_IMPb b join MM_IMP a on a.IMPid = b.impid where a.chk = 'Y'",
     "a.IMPdate < :before"},
    // Returns: every line once saved, on the return date.
    {"b.stkid", "-b.BAKqty", "MM_BACKb b join MM_BACK a on a.BAKid = b.bakid where 1 = 1",
     "a.BakDate < :before"},
    // Transfers: out of the source silo and into the target silo on the transfer date.
    {"oldstkid", "-tranqty", "MM_StkChg where 1 = 1", "ChgStkdate < :before"},
    {"newstkid", "tranqty", "MM_StkChg where 1 = 1", "ChgStkdate < :before"},
    // Consumption: every line once saved, on the consumption date.
    {"b.stkid", "-b.UseQty", "MM_UsedB b join MM_Used a on a.Useid = b.Useid where 1 = 1",
     "a.Usedate < :before"},
    // Count adjustments, on the count's day.
    {"b.stkid", "b.adqty", "MM_StkChkB b join MM_StkChkH h on h.Chkid = b.Chkid where 1 = 1",
     "(h.Chkdate < :before or h.ChkYYMM < :beforeyymm)"},
};

db::Params dayParams(const QDate& day) {
    db::Params params;
    if (day.isValid()) {
        params.set(QStringLiteral("before"), QDateTime(day.addDays(1), QTime(0, 0)));
        params.set(QStringLiteral("beforeyymm"), day.addDays(1).toString(QStringLiteral("yyyyMM")));
    }
    return params;
}

// The ledger as one statement: every silo's movements summed (dated: only those before :before).
QString ledgerSql(bool dated) {
    QStringList parts;
    for (const Movement& m : kMovements) {
        QString part =
            QStringLiteral("select %1 as stkid, %2 as q from %3")
                .arg(QString::fromUtf8(m.stkid), QString::fromUtf8(m.qty), QString::fromUtf8(m.rows));
        if (dated)
            part += QStringLiteral(" and ") + QString::fromUtf8(m.dated);
        parts << part;
    }
    return QStringLiteral("select stkid, sum(q) as qty from (%1) u group by stkid")
        .arg(parts.join(QStringLiteral(" union all ")));
}

// Takes the silo's row lock first, so a refresh waits for another one writing the same silo and
// then sums what that one committed.
constexpr auto kLockSilo = R"(update MM_Stock set curqty = curqty where stkid = :stkid)";
constexpr auto kWriteQty = R"(update MM_Stock set curqty = :qty where stkid = :stkid)";
constexpr auto kClosedMonthSql =
    R"(select count(*) from SYS_CloseAccount where factid = :factid and cayymm = :yymm and closed = '1')";

// Quantities are kept to three decimals; the sum of many numeric rows read as doubles is rounded
// back to them.
double roundQty(double qty) {
    return std::round(qty * 1000.0) / 1000.0;
}

// MM_StockRefresh: writes the sum of all the movements of silo @stkid into its curqty. Runs after
// every write that moves the silo, in the writer's transaction. An unknown silo is refused.
void stockRefresh(ProcContext& c) {
    const QString stkid = c.text(QStringLiteral("@stkid")).trimmed();
    if (stkid.isEmpty())
        throw RefusedError(QStringLiteral("库别代号不能为空！"));
    refreshSilo(c.db(), stkid);
}

constexpr auto kIntakeSql = R"(select factid, IMPdate from MM_IMP where IMPid = :impid)";
constexpr auto kLinesWithoutOrderSql =
    R"(select count(*) from MM_IMPb where impid = :impid and coalesce(trim(priorId), '') = '')";
constexpr auto kSetConfirmedSql =
    R"(update MM_IMP set chk = :chk, updid = :updid, updtime = :now where IMPid = :impid)";
constexpr auto kOrdersOfIntakeSql =
    R"(select distinct trim(priorId) from MM_IMPb where impid = :impid and coalesce(trim(priorId), '') <> '')";
constexpr auto kSilosOfIntakeSql =
    R"(select distinct trim(stkid) from MM_IMPb where impid = :impid and coalesce(trim(stkid), '') <> '')";
constexpr auto kLockOrderSql = R"(select matPrice, tranPrice from MM_BuyApply where Buyid = :buyid)";
constexpr auto kTouchOrderSql = R"(update MM_BuyApply set recQty = recQty where Buyid = :buyid)";
constexpr auto kReceivedSql =
    R"(select coalesce(sum(b.factqty), 0) from MM_IMPb b join MM_IMP a on a.IMPid = b.impid
where a.chk = 'Y' and trim(b.priorId) = :buyid)";
constexpr auto kWriteReceivedSql =
    R"(update MM_BuyApply set recQty = :qty, recMatCost = :matcost, recTranCost = :trancost where Buyid = :buyid)";

double roundMoney(double amount) {
    const double cents = amount * 100.0;
    return std::round(cents + (cents >= 0 ? 1e-7 : -1e-7)) / 100.0;
}

// MM_IMPConfirm: confirms (@chk 'Y') or withdraws (anything else, stored 'N') intake @impid. Refused
// for an unknown intake, one dated in a closed month of its plant, or one with a line naming no
// purchase order. Then, in the same transaction, the received totals of every order its lines
// name are summed again from the confirmed lines (quantity, and its material and freight amounts
// to the cent) and the book quantity of every silo its lines name is refreshed.
void intakeConfirm(ProcContext& c) {
    const QString impid = c.text(QStringLiteral("@impid")).trimmed();
    const bool confirm = c.text(QStringLiteral("@chk")).trimmed() == QLatin1String("Y");
    const db::Params key{{QStringLiteral("impid"), impid}};
    const db::ResultSet head = c.db().select(QString::fromUtf8(kIntakeSql), key);
    if (head.rows.empty())
        throw RefusedError(QStringLiteral("进货单%1不存在！").arg(impid));
    const QString factid = head.rows[0][0].toString().trimmed();
    const QDateTime date = head.rows[0][1].toDateTime();
    if (date.isValid() && monthClosed(c.db(), factid, date.toString(QStringLiteral("yyyyMM"))))
        throw RefusedError(QStringLiteral("已经关帐，不允许再编辑！"));
    if (c.db().scalar(QString::fromUtf8(kLinesWithoutOrderSql), key).toInt() > 0)
        throw RefusedError(QStringLiteral("明细表中有采购单号为空，不能确认！"));

    db::Params write = key;
    write.set(QStringLiteral("chk"), confirm ? QStringLiteral("Y") : QStringLiteral("N"));
    write.set(QStringLiteral("updid"), c.text(QStringLiteral("@updid")).trimmed());
    write.set(QStringLiteral("now"), QDateTime::currentDateTime());
    c.db().exec(QString::fromUtf8(kSetConfirmedSql), write);

    for (const auto& row : c.db().select(QString::fromUtf8(kOrdersOfIntakeSql), key).rows) {
        const db::Params order{{QStringLiteral("buyid"), row[0].toString()}};
        if (c.db().exec(QString::fromUtf8(kTouchOrderSql), order) == 0)
            throw RefusedError(QStringLiteral("采购单%1不存在！").arg(row[0].toString()));
        const db::ResultSet prices = c.db().select(QString::fromUtf8(kLockOrderSql), order);
        const double qty = roundQty(c.db().scalar(QString::fromUtf8(kReceivedSql), order).toDouble());
        db::Params totals = order;
        totals.set(QStringLiteral("qty"), qty);
        totals.set(QStringLiteral("matcost"), roundMoney(qty * prices.rows[0][0].toDouble()));
        totals.set(QStringLiteral("trancost"), roundMoney(qty * prices.rows[0][1].toDouble()));
        c.db().exec(QString::fromUtf8(kWriteReceivedSql), totals);
    }
    for (const auto& row : c.db().select(QString::fromUtf8(kSilosOfIntakeSql), key).rows)
        refreshSilo(c.db(), row[0].toString());
}

}  // namespace

double stockOnHand(db::Connection& connection, const QString& stkid, const QDate& day) {
    db::Params params = dayParams(day);
    params.set(QStringLiteral("stkid"), stkid.trimmed());
    double total = 0;
    for (const Movement& m : kMovements) {
        QString sql =
            QStringLiteral("select coalesce(sum(%1), 0) from %2 and %3 = :stkid")
                .arg(QString::fromUtf8(m.qty), QString::fromUtf8(m.rows), QString::fromUtf8(m.stkid));
        if (day.isValid())
            sql += QStringLiteral(" and ") + QString::fromUtf8(m.dated);
        total += connection.scalar(sql, params).toDouble();
    }
    return roundQty(total);
}

std::vector<SiloBalance> plantStockOnHand(db::Connection& connection, const QString& factid,
                                          const QDate& day) {
    db::Params params = dayParams(day);
    params.set(QStringLiteral("factid"), factid.trimmed());
    const QString sql =
        QStringLiteral(
            "select s.stkid, coalesce(t.qty, 0) from MM_Stock s left join (%1) t on t.stkid = "
            "s.stkid where s.factid = :factid and s.onoff = 'Y' order by s.stkid")
            .arg(ledgerSql(day.isValid()));
    std::vector<SiloBalance> out;
    for (const db::Row& row : connection.select(sql, params).rows)
        out.push_back({row[0].toString().trimmed(), roundQty(row[1].toDouble())});
    return out;
}

void refreshSilo(db::Connection& connection, const QString& stkid) {
    const db::Params key{{QStringLiteral("stkid"), stkid.trimmed()}};
    if (connection.exec(QString::fromUtf8(kLockSilo), key) == 0)
        throw RefusedError(QStringLiteral("库别%1不存在！").arg(stkid.trimmed()));
    db::Params write = key;
    write.set(QStringLiteral("qty"), stockOnHand(connection, stkid));
    connection.exec(QString::fromUtf8(kWriteQty), write);
}

bool monthClosed(db::Connection& connection, const QString& factid, const QString& yymm) {
    return connection
               .scalar(QString::fromUtf8(kClosedMonthSql), {{QStringLiteral("factid"), factid.trimmed()},
                                                            {QStringLiteral("yymm"), yymm.trimmed()}})
               .toInt() > 0;
}

void registerMm() {
    db::ServerRegistry::instance().add({QStringLiteral("MM_StockRefresh"),
                                        {{QStringLiteral("@stkid"), ParamType::Text, 20, ParamDir::Input}},
                                        stockRefresh});
    db::ServerRegistry::instance().add({QStringLiteral("MM_IMPConfirm"),
                                        {{QStringLiteral("@impid"), ParamType::Text, 30, ParamDir::Input},
                                         {QStringLiteral("@chk"), ParamType::Text, 1, ParamDir::Input},
                                         {QStringLiteral("@updid"), ParamType::Text, 10, ParamDir::Input}},
                                        intakeConfirm});
    registerMmStock();
    registerMmCalc();
}

}  // namespace torva::server::procs
