#pragma once
// The stock ledger of the general stores (PDm_StockAudit), its stock query (rpt_Dm_Mat_Qty) and
// the batch numbers (PDm_CreateBatchNumber); registered from registerDm().
#include <QDate>
#include <QString>

namespace torva::server::procs {

void registerDmStock();

// The part of a batch number before its running number: prefix, the factory code when the rule
// says so, the date as YYMMDD or YYYYMMDD (anything else reads as YYMMDD).
QString batchNumberStem(const QString& prefix, bool withFactory, const QString& factid, const QString& style,
                        const QDate& date);

}  // namespace torva::server::procs
