// Procedures of the sales module: the confirmation of sales contracts (SD_Ordh.ordchk) behind the
// generic audit AuditBill, for the contract screen and the confirmation screen.
#include "framework/db/storedproc.h"
#include "server/procs/audit.h"
#include "server/procs/procs.h"

namespace torva::server::procs {

namespace {

using db::Params;
using db::ProcContext;
using db::RefusedError;

// Each change is one conditional statement, so two workstations confirming the same contract
// cannot both succeed; when nothing changed, the row tells why.
constexpr auto kConfirm = R"(update VuzDb.SD_Ordh set ordchk = 'Y'
where ordid = :ordid and coalesce(ordchk, 'N') <> 'Y')";
constexpr auto kUnconfirm = R"(update VuzDb.SD_Ordh set ordchk = 'N'
where ordid = :ordid and ordchk = 'Y' and coalesce(closed, '0') <> '1')";
constexpr auto kState = R"(select coalesce(ordchk, 'N'), coalesce(closed, '0') from VuzDb.SD_Ordh
where ordid = :ordid)";

// Confirming ('Y') sets ordchk 'Y' and refuses a missing or an already confirmed contract;
// un-confirming ('N') sets 'N' and refuses a missing, an unconfirmed or a closed contract.
// Nothing else of the contract is written.
void confirmContract(ProcContext& c, const QString& ordid, bool confirm) {
    const Params key{{QStringLiteral("ordid"), ordid}};
    if (c.db().exec(QString::fromUtf8(confirm ? kConfirm : kUnconfirm), key) > 0)
        return;
    const db::ResultSet state = c.db().select(QString::fromUtf8(kState), key);
    if (state.rows.empty())
        throw RefusedError(QStringLiteral("合同编号%1不存在！").arg(ordid));
    const bool confirmed = state.rows.front().at(0).toString().trimmed() == QLatin1String("Y");
    if (confirm)
        throw RefusedError(QStringLiteral("此合同已经确认！"));
    if (!confirmed)
        throw RefusedError(QStringLiteral("此合同尚未确认！"));
    throw RefusedError(QStringLiteral("此合同已经结案！不能再编辑！"));
}

}  // namespace

void registerSd() {
    for (const QString& caption : {QStringLiteral("签约合同管理"), QStringLiteral("合同确认作业")})
        registerAuditAction(caption, confirmContract);
}

}  // namespace torva::server::procs
