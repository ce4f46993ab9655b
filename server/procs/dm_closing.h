#pragma once
// Stocktaking, month closing and opening stock of the general stores (dm_closing.cpp).
#include "framework/db/storedproc.h"

#include <functional>

namespace torva::server::procs {

// PDm_PanDianDan_Delete, PDm_GuanZhangCalcMx and PDm_GuanZhangDelete; called from registerDm().
void registerDmClosing();

// rpt_Dm_Mat_Qty @flag 2: fills the lines of stock count @djbh with the book stock.
void fillCountLines(db::ProcContext& c);

// Runs one long pass over the stock ledger (the month's close, the stock query). On PostgreSQL
// the pass plans without expression compiling and without parallel workers, until it ends: both
// cost more on its many small aggregate states than the single ordered read of the ledger's
// covering index they would speed up. The settings are the transaction's own and are set back.
void ledgerPass(db::Connection& db, const std::function<void()>& pass);

}  // namespace torva::server::procs
