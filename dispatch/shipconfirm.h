#pragma once
// What the shipping and the sales confirmation screens share: the check columns of 'Y'/'N' flags
// they tick themselves, the guard on sheet numbers longer than a procedure takes, the run of a
// confirmation procedure together with the row's pending edits, and the list's reload.
#include "framework/db/dataset.h"
#include "framework/db/storedproc.h"

namespace torva::ui {
class GridTableView;
}

namespace torva::dispatch {

// False, told to the user, when the sheet number is longer than the procedure's size.
bool shipidFits(const QString& shipid, int size);
// Posts the list's pending edits and runs proc in one transaction; on a refusal or an error both
// are rolled back and "产生异常:" + its message is shown. False when it failed.
bool runWithPendingEdits(db::Dataset& list, db::StoredProc& proc);
// Opens sql again and goes back to the sheet shipid.
void reloadList(db::Dataset& list, const QString& sql, const db::Params& params, const QString& shipid);

}  // namespace torva::dispatch
