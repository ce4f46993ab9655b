#pragma once
// What the shipping and the sales confirmation screens share: the guard on sheet numbers longer
// than a procedure takes and the list's reload (their procedures run with the row's pending edits
// through lib::RunWithPendingEdits).
#include "framework/db/dataset.h"

namespace torva::ui {
class GridTableView;
}

namespace torva::dispatch {

// False, told to the user, when the sheet number is longer than the procedure's size.
bool shipidFits(const QString& shipid, int size);
// Opens sql again and goes back to the sheet shipid.
void reloadList(db::Dataset& list, const QString& sql, const db::Params& params, const QString& shipid);

}  // namespace torva::dispatch
