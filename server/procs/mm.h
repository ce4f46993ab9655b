#pragma once
// The raw-material stock ledger: a silo's book quantity is the sum of its movements (opening,
// confirmed intakes, returns, transfers out and in, count adjustments). MM_StockRefresh keeps
// MM_Stock.curqty; the stock documents' procedures live in mm.cpp and mm_stock.cpp.
#include "framework/db/connection.h"

#include <QDate>

#include <vector>

namespace torva::server::procs {

// The quantity silo stkid holds by the end of day (every movement when day is invalid).
double stockOnHand(db::Connection& connection, const QString& stkid, const QDate& day = {});

struct SiloBalance {
    QString stkid;
    double qty = 0;
};

// The enabled silos of plant factid by stkid, each with what it holds by the end of day, in one
// statement over the ledger.
std::vector<SiloBalance> plantStockOnHand(db::Connection& connection, const QString& factid,
                                          const QDate& day);

// Writes the sum of silo stkid's movements into its curqty under the silo's row lock; an unknown
// silo is refused.
void refreshSilo(db::Connection& connection, const QString& stkid);

// Whether month yymm of plant factid is closed (a SYS_CloseAccount row with closed '1').
bool monthClosed(db::Connection& connection, const QString& factid, const QString& yymm);

// The returns, transfers, counts and requirements procedures (mm_stock.cpp), called by registerMm.
void registerMmStock();
// The month settlement and the yearly table (mm_calc.cpp), called by registerMm.
void registerMmCalc();

}  // namespace torva::server::procs
