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

// One kind of movement: the signed quantity its rows of a silo add, and the column that dates
// them. The opening stock is the first; later stock documents add theirs.
struct Movement {
    const char* sumSql;      // with :stkid
    const char* dateColumn;  // compared with :before
};

constexpr Movement kMovements[] = {
    {"select coalesce(sum(initqty), 0) from MM_StkInit where stkid = :stkid", "initStkdate"},
};

// Takes the silo's row lock first, so a refresh waits for another one writing the same silo and
// then sums what that one committed.
constexpr auto kLockSilo = R"(update MM_Stock set curqty = curqty where stkid = :stkid)";
constexpr auto kWriteQty = R"(update MM_Stock set curqty = :qty where stkid = :stkid)";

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
    const db::Params key{{QStringLiteral("stkid"), stkid}};
    if (c.db().exec(QString::fromUtf8(kLockSilo), key) == 0)
        throw RefusedError(QStringLiteral("库别%1不存在！").arg(stkid));
    db::Params write = key;
    write.set(QStringLiteral("qty"), stockOnHand(c.db(), stkid));
    c.db().exec(QString::fromUtf8(kWriteQty), write);
}

}  // namespace

double stockOnHand(db::Connection& connection, const QString& stkid, const QDate& day) {
    db::Params params{{QStringLiteral("stkid"), stkid.trimmed()}};
    if (day.isValid())
        params.set(QStringLiteral("before"), QDateTime(day.addDays(1), QTime(0, 0)));
    double total = 0;
    for (const Movement& m : kMovements) {
        QString sql = QString::fromUtf8(m.sumSql);
        if (day.isValid())
            sql += QStringLiteral(" and %1 < :before").arg(QString::fromUtf8(m.dateColumn));
        total += connection.scalar(sql, params).toDouble();
    }
    return roundQty(total);
}

void registerMm() {
    db::ServerRegistry::instance().add({QStringLiteral("MM_StockRefresh"),
                                        {{QStringLiteral("@stkid"), ParamType::Text, 20, ParamDir::Input}},
                                        stockRefresh});
}

}  // namespace torva::server::procs
