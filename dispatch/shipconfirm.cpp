#include "dispatch/shipconfirm.h"

#include "framework/core/Udm.h"
#include "framework/ui/messages.h"

namespace torva::dispatch {

bool shipidFits(const QString& shipid, int size) {
    if (shipid.trimmed().size() <= size)
        return true;
    ui::warning(QStringLiteral("出货单号超过%1位，不能执行此操作！").arg(size));
    return false;
}

bool runWithPendingEdits(db::Dataset& list, db::StoredProc& proc) {
    try {
        db::Transaction transaction(core::dm->dbcon);
        if (list.editing())
            list.post();
        proc.execute();
        transaction.commit();
    } catch (const db::DbError& e) {
        ui::warning(QStringLiteral("产生异常:") + e.message());
        return false;
    }
    return true;
}

void reloadList(db::Dataset& list, const QString& sql, const db::Params& params, const QString& shipid) {
    if (list.editing())
        list.cancel();
    core::dm->OpenBizQuery(sql, list, params);
    if (list.active() && !shipid.isEmpty())
        list.locate({QStringLiteral("shipid")}, {shipid});
}

}  // namespace torva::dispatch
