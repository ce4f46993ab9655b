#pragma once
// Stocktaking, month closing and opening stock of the general stores (dm_closing.cpp).
#include "framework/db/storedproc.h"

#include <QDate>
#include <QStringList>

namespace torva::server::procs {

// PDm_PanDianDan_Delete, PDm_GuanZhangCalcMx and PDm_GuanZhangDelete; called from registerDm().
void registerDmClosing();

// Refuses "已经关帐，不允许再编辑！" when the month of day is closed for factory factid of company
// compid, that is when a closing document (djlx '2') of that yymm exists; an invalid day passes.
void checkMonthOpen(db::Connection& db, const QString& compid, const QString& factid, const QDate& day);

// Locks the pub_factory rows of the company's factories, in factid order, until the transaction
// ends. The stock audit takes them before it reads the closing documents and the month's close
// before it sums the ledger, so an audit and a close of one factory never interleave: the close
// waits for an audit in progress and counts its movements, an audit after the close sees it.
void lockFactories(db::Connection& db, const QString& compid, QStringList factories);

// rpt_Dm_Mat_Qty @flag 2: fills the lines of stock count @djbh with the book stock.
void fillCountLines(db::ProcContext& c);

}  // namespace torva::server::procs
