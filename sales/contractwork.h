#pragma once
// What the screens working on existing contracts share: the query panel's rule of the contract
// number and the date text, and running a server procedure with its errors shown.
#include "framework/db/dataset.h"

namespace torva::db {
class StoredProc;
}

namespace torva::sales {

// The condition of the contract-number and date edits over a table with ordid, orddate, compid
// and ordfactid: a typed number selects that contract (the date is then ignored); otherwise the
// date text selects by its length, 4 characters the year, 6 the month, 8 the day. Always the
// login company and factory. False after the warning when both edits are empty or the date has
// another length (then the caller's list is closed unless it is being edited).
bool ContractQueryCondition(const QString& number, const QString& date, db::Dataset& list, QString& condition,
                            db::Params& params);

// Runs the procedure; an error, a refusal included, is shown as "产生异常:" and the server's
// message, as the data module shows the errors of the server. Returns whether it ran.
bool RunShowingErrors(db::StoredProc& proc);

}  // namespace torva::sales
