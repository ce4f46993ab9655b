#pragma once
// The stock ledger of the general stores (PDm_StockAudit), its stock query (rpt_Dm_Mat_Qty) and
// the batch numbers (PDm_CreateBatchNumber); registered from registerDm().
#include "framework/db/connection.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace torva::server::procs {

void registerDmStock();

// The part of a batch number before its running number: prefix, the factory code when the rule
// says so, the date as YYMMDD or YYYYMMDD (anything else reads as YYMMDD).
QString batchNumberStem(const QString& prefix, bool withFactory, const QString& factid, const QString& style,
                        const QDate& date);

// The filters of a sum over the stock ledger; each but the company applies when given: factory,
// warehouse and material equal, the material's name containing matname (any case), the
// material's big, middle and small class ids.
struct LedgerFilter {
    QString compid, factid, whid, matid, matname;
    QString bigClass, middleClass, smallClass;
};

// The movements of the ledger (Dm_StockMove m) under the filter dated before end, summed per
// factory, material, the breakdown expressions (each after ", ", of m or of the further joins,
// selected and grouped by in their order) and movement class, with the part dated before split:
// columns factid, matid, <breakdown>, mclass, qty, amt, qty before split, amt before split, the
// sums in double precision. Shared by the stock query and the stores' movement report.
db::ResultSet ledgerSums(db::Connection& c, const LedgerFilter& f, const QString& breakdown,
                         const QString& join, const QDateTime& split, const QDateTime& end);

// SQLite: the movements a statement reads from the ledger, summed per key in memory. Its columns
// are the key's (text, `keyColumns` of them), then the movement's kind (0 .. kinds - 1; any other
// counts only in the book), its quantity and its amount. The keys come sorted by their columns in
// turn, bytewise, as the ledger's key index orders them.
struct FoldedKey {
    QByteArray key;            // the key's columns as UTF-8, each ended by a zero byte
    std::vector<double> sums;  // quantity and amount of each kind, then of the book
    QStringList columns() const;
};
std::vector<FoldedKey> foldLedger(db::Connection& c, const QString& sql, const db::Params& p, int keyColumns,
                                  int kinds);

// SQLite: " not indexed" when the ledger is best read whole in its stored order for the rows of a
// company (and factory, when given), else empty (read by the key index): reading through the index
// looks up each row apart, costing about three rows of the stored order, so the whole ledger is
// read once those rows make up a third of it.
QString ledgerScan(db::Connection& c, const QString& compid, const QString& factid);

// Runs one long pass over the ledger (a grouping of it, in a stored procedure's transaction). On
// PostgreSQL it plans without expression compiling and without parallel workers until it ends:
// compiling many aggregates anew on every run, and merging the workers' partial groups again,
// cost more than the single read of the ledger they would speed up. The settings are the
// transaction's own and are set back.
void ledgerPass(db::Connection& db, const std::function<void()>& pass);

}  // namespace torva::server::procs
