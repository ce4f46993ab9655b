#pragma once
// The raw-material stock ledger: a silo's book quantity is the sum of its movements. Each stock
// document kind adds its movement statement in mm.cpp; MM_StockRefresh keeps MM_Stock.curqty.
#include "framework/db/connection.h"

#include <QDate>

namespace torva::server::procs {

// The quantity silo stkid holds by the end of day (every movement when day is invalid).
double stockOnHand(db::Connection& connection, const QString& stkid, const QDate& day = {});

}  // namespace torva::server::procs
