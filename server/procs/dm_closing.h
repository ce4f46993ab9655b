#pragma once
// Stocktaking, month closing and opening stock of the general stores (dm_closing.cpp).
#include "framework/db/storedproc.h"

namespace torva::server::procs {

// PDm_PanDianDan_Delete, PDm_GuanZhangCalcMx and PDm_GuanZhangDelete; called from registerDm().
void registerDmClosing();

// rpt_Dm_Mat_Qty @flag 2: fills the lines of stock count @djbh with the book stock.
void fillCountLines(db::ProcContext& c);

}  // namespace torva::server::procs
