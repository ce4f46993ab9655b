#pragma once
// The lines of the stores' stock documents as their screens post and audit them: the post of a goods
// receipt's line with its purchase-order line, the checks of a movement document's line (issue,
// return, scrap, increase, decrease) before its post, and the stock check of a movement document's
// lines before its audit. Everything runs on the business connection of the data module; the
// screens and the soak's workstations post and audit through them.
#include "framework/db/dataset.h"

#include <QHash>
#include <functional>

namespace torva::lib {

// Runs one statement, its values bound, inside the receipt line's transaction.
using StatementRunner = std::function<void(const QString& sql, const db::Params& params)>;

// Posts the receipt line being edited or inserted in `line` (Dm_JinHuoDanMx) of the receipt `header`
// (Dm_JinHuoDanZd), storedIqty and storedItemid being the line's iqty and itemid as stored (empty
// for a new line). In this order: a discount rate other than 0 outside 1..100 is refused; the
// header not audited, its month open, the unit, warehouse and location checked; itemid 0 becomes
// the number of lines; the batch by DM_BatchNumber_Type (1 the header's, 2 a new one for the line's
// warehouse when empty); iamt from quantity, price and discount; then, in one transaction through
// exec, the purchase-order line's received quantity moves by the change of iqty, its order's closed
// flag follows, and the line itself is written. Any failure rolls the transaction back and throws,
// so order and line stay as they were; a failing order update also cancels the line's edit. On
// success the caller's dataset takes the line as posted without writing it again.
void PostReceiptLine(db::Dataset& header, db::Dataset& line, const QVariant& storedIqty,
                     const QVariant& storedItemid, const StatementRunner& exec);

// The checks of the movement document line being edited or inserted in `line` (Dm_TiaoZhenDanMx)
// of `header` (Dm_TiaoZhenDanZd) of kind djlx ('1' issue .. '5' decrease) before its post:
// repair item of an issue while DV_Integer is on, header saved, month open, header not audited,
// unit, warehouse and location; itemid 0 becomes the number of lines and amt = llqty x price; a
// batch for issues, returns and scraps unless DM_BatchNumber_Type is 3; and, but for an increase,
// enough stock counting unaudited documents for the line's quantity, or for its change when an
// edited line keeps the key of its stored values storedLine (whid, storeid, matid, llxh, unitid,
// llqty). Throws db::RefusedError with the screen's message.
void CheckMovementLine(db::Dataset& header, db::Dataset& line, const QString& djlx,
                       const QHash<QString, QVariant>& storedLine);
// Before the audit of a movement document of kind djlx: every line, first to last, against audited
// stock (an increase adds stock and is not checked). Throws the first refusal.
void CheckMovementStock(db::Dataset& header, db::Dataset& lines, const QString& djlx);

}  // namespace torva::lib
