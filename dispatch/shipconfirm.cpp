/*
 * Checks the trimmed length of a sheet number against a procedure's size, and reads a list again,
 * dropping a pending edit first and returning to the given sheet if the list opened.
 */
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

void reloadList(db::Dataset& list, const QString& sql, const db::Params& params, const QString& shipid) {
    if (list.editing())
        list.cancel();
    core::dm->OpenBizQuery(sql, list, params);
    if (list.active() && !shipid.isEmpty())
        list.locate({QStringLiteral("shipid")}, {shipid});
}

}  // namespace torva::dispatch
