#pragma once
// Registration of the stored procedures, one function per module, and what several modules read
// alike from the rows they select.
#include <QString>
#include <QVariant>

namespace torva::server::procs {

// A stored key or code as the procedures compare it: without surrounding blanks, empty for NULL.
inline QString trimmed(const QVariant& v) {
    return v.isNull() ? QString() : v.toString().trimmed();
}

void registerSys();
// Production and dispatch: truck trips of a vehicle (pd.cpp).
void registerPd();
// Production and dispatch: the load of a truck being weighed (pd_weighing.cpp).
void registerPdWeighing();
// General stores: unit conversion and the stock query of the material screen (dm.cpp).
void registerDm();
// Raw materials: the silos' stock ledger (mm.cpp).
void registerMm();
// Sales: the data exchange between the sites and the confirmation of contracts (sd.cpp).
void registerSd();
// Sales: the lines and the audit of the customer evaluations (sd.cpp), called by registerSd.
void registerCustomerEvaluation();
// Sales: profit estimate, acceptance and rejection of the cases (sd_caseprofit.cpp), by registerSd.
void registerSdCaseProfit();
// Alert settings: role permissions, assignments and subscriptions (wn.cpp).
void registerWn();
// Fleet: repair requests, their transfer to repair orders and the work cards (vf.cpp).
void registerVf();
// Fleet: the fuel sheets' vehicle work and user defaults (vf_fuel.cpp), called by registerVf.
void registerVfFuel();
// Receivables: opening rows, audits, month freeze and statements (sd.cpp); after registerPd.
void registerSdReceivables();
// Production and dispatch: the dispatch board's pages (pd_board.cpp), called by registerPd.
void registerPdBoard();
// Fixed assets: the asset number of a new card (am.cpp).
void registerAm();
// Fixed assets: the lines of a stock-take (am_moves.cpp), called by registerAm.
void registerAmMoves();
// Laboratory: design, adjustment and trial mixes (qm.cpp).
void registerQm();
// Raw materials: consumption documents and their import from the batching plants (mm_used.cpp).
void registerMmUsed();
// General stores: the stores and purchasing reports of the report screen (dm_reports.cpp).
void registerDmReports();
// Fixed assets: the depreciation runs and the card query (am_depr.cpp).
void registerAmDepr();
// Fleet: the fuel standards' copy and the drivers' fuel bonus (vf_bonus.cpp).
void registerVfBonus();

}  // namespace torva::server::procs
