/*
 * Checks and writes the lines of stock documents. A receipt line is handled in one transaction:
 * checks, batch and amount first, then the purchase order's quantity and closed flag, then the
 * line itself, with one rollback path for a failure among these steps. The movement functions
 * refuse by throwing; before a post the line's missing values are also filled in, and before an
 * audit the stock check is repeated line by line against a different stock figure.
 */
#include "framework/lib/stocklines.h"

#include "framework/core/Udm.h"
#include "framework/lib/UDm_Vf_Pub.h"

namespace torva::lib {

namespace {

// A quantity typed or stored as text, an empty one counting as 0.
double quantity(const QVariant& v) {
    const QString typed = v.isNull() ? QString() : v.toString().trimmed();
    return typed.isEmpty() ? 0.0 : typed.toDouble();
}

// The order line received moves by the change of the received quantity; its order is closed
// while no line has more ordered than received (an empty received quantity counting as 0).
constexpr char16_t kOrderLineSql[] =
    uR"(update Dm_PurchaseMx set yjsl = coalesce(yjsl, 0) + :newqty - :oldqty
where purid = :purid and itemid = :itemid)";
// Has to run after kOrderLineSql in the same transaction, since it reads the yjsl just moved. With
// cgqty 100, a yjsl going from 90 to 100 closes the order if no other line is short, and a
// correction back to 95 reopens it.
constexpr char16_t kOrderClosedSql[] =
    uR"(update Dm_PurchaseZd set jaf = case when exists (select 1 from Dm_PurchaseMx d
where d.purid = :purid and d.cgqty > coalesce(d.yjsl, 0)) then '0' else '1' end where purid = :purid)";

// The line's own write, inside the line's transaction.
constexpr char16_t kInsertLineSql[] =
    uR"(insert into Dm_JinHuoDanMx (jhdh, itemid, matid, unitid, whid, storeid, iqty, iprice, cgqty, yjsl, zkbl,
  zkje, iamt, jhph, cgdh, cgxc, qgdh, qgxc, txm, zcbh, gzbh, jhzy, bzxx)
values (:jhdh, :itemid, :matid, :unitid, :whid, :storeid, :iqty, :iprice, :cgqty, :yjsl, :zkbl, :zkje, :iamt,
  :jhph, :cgdh, :cgxc, :qgdh, :qgxc, :txm, :zcbh, :gzbh, :jhzy, :bzxx))";
// The edit may change itemid itself, so the row is found by :olditemid, the number it was stored
// under.
constexpr char16_t kUpdateLineSql[] =
    uR"(update Dm_JinHuoDanMx set itemid = :itemid, matid = :matid, unitid = :unitid, whid = :whid,
  storeid = :storeid, iqty = :iqty, iprice = :iprice, cgqty = :cgqty, yjsl = :yjsl, zkbl = :zkbl, zkje = :zkje,
  iamt = :iamt, jhph = :jhph, cgdh = :cgdh, cgxc = :cgxc, qgdh = :qgdh, qgxc = :qgxc, txm = :txm, zcbh = :zcbh,
  gzbh = :gzbh, jhzy = :jhzy, bzxx = :bzxx
where jhdh = :jhdh and itemid = :olditemid)";
// Names both the columns and the placeholders of the two statements above. A column added to them
// needs its entry here, or its placeholder gets no value.
constexpr const char* kWrittenColumns[] = {
    "jhdh", "itemid", "matid", "unitid", "whid", "storeid", "iqty", "iprice", "cgqty", "yjsl", "zkbl", "zkje",
    "iamt", "jhph",   "cgdh",  "cgxc",   "qgdh", "qgxc",    "txm",  "zcbh",   "gzbh",  "jhzy", "bzxx"};

const char16_t kBatchKind[] = u"进货批号";
const char16_t kBadRate[] = u"折扣比率输入错误！折扣比率的值介于1 - 100之间!";
const char16_t kReceiptLogic[] = u"你输入的的数据逻辑检查未通过，不能保存！";
const char16_t kMovementLogic[] = u"逻辑检查未通过，不能保存！";
const char16_t kChooseBatch[] = u"请选择批号！";
const char16_t kNoRepairItem[] = u"请输入维修项目，否则不能保存！";

bool isIssue(const QString& djlx) {
    return djlx == QLatin1String("1");
}

bool isIncrease(const QString& djlx) {
    return djlx == QLatin1String("4");
}

}  // namespace

void PostReceiptLine(db::Dataset& header, db::Dataset& line, const QVariant& storedIqty,
                     const QVariant& storedItemid, const StatementRunner& exec) {
    const double rate = line.value(QStringLiteral("zkbl")).toDouble();
    if (rate != 0 && (rate < 1 || rate > 100))
        throw db::RefusedError(QString::fromUtf16(kBadRate));
    const double newQty = quantity(line.value(QStringLiteral("iqty")));
    const double oldQty = quantity(storedIqty);
    db::Connection& connection = dmod().dbcon;
    // The checks below already run inside the transaction, so a refusal there leaves through the
    // outer catch. The rate was tested earlier, where there is nothing to undo.
    connection.begin();
    bool open = true;
    // Works once: the inner catch rolls back before it throws, and the outer catch then finds open
    // false and leaves the connection alone.
    const auto rollback = [&] {
        if (!open)
            return;
        open = false;
        connection.rollback();
    };
    try {
        const QString factid = text(header, "factid");
        const QString whid = text(line, "whid");
        CheckBillAudited(text(header, "shjg"));
        CheckMonthClosed(factid, header.value(QStringLiteral("zzrq")));
        if (!CheckUnitConversion(text(line, "matid"), text(line, "unitid")) ||
            !CheckWarehouseOfFactory(factid, whid) || !CheckStorageLocation(whid, text(line, "storeid")))
            throw db::RefusedError(QString::fromUtf16(kReceiptLogic));
        if (line.value(QStringLiteral("itemid")).toInt() == 0)
            line.setValue(QStringLiteral("itemid"), line.recordCount());
        // Type 1 overwrites a batch typed on the line with the header's; type 2 keeps a typed one
        // and numbers an empty one; other types leave jhph as it is.
        if (dmod().DM_BatchNumber_Type == 1)
            line.setValue(QStringLiteral("jhph"), header.value(QStringLiteral("jhph")));
        else if (dmod().DM_BatchNumber_Type == 2 && text(line, "jhph").isEmpty())
            line.setValue(QStringLiteral("jhph"),
                          NewBatchNumber(QString::fromUtf16(kBatchKind), factid, whid));
        const double price = line.value(QStringLiteral("iprice")).toDouble();
        const double amount = line.value(QStringLiteral("zkje")).toDouble();
        // A discount amount takes precedence over the rate. For 10 at 50, zkje 30 gives 470
        // whatever the rate; with zkje 0, a zkbl of 20 gives 500 * 0.8 = 400 and one of 100 gives
        // 0.
        double iamt = newQty * price;
        if (amount != 0)
            iamt -= amount;
        else if (rate != 0)
            iamt *= 1 - rate / 100;
        line.setValue(QStringLiteral("iamt"), iamt);
        const QString cgdh = text(line, "cgdh");
        try {
            // The order moves by the difference: a line raised from 10 to 12 adds 2, while a new
            // line with an empty storedIqty adds its full quantity.
            exec(QString::fromUtf16(kOrderLineSql),
                 {{QStringLiteral("purid"), cgdh},
                  {QStringLiteral("itemid"), line.value(QStringLiteral("cgxc"))},
                  {QStringLiteral("newqty"), newQty},
                  {QStringLiteral("oldqty"), oldQty}});
            exec(QString::fromUtf16(kOrderClosedSql), {{QStringLiteral("purid"), cgdh}});
        } catch (const db::DbError& e) {
            // The order cannot follow: the line's edit is given up and the server's message shown.
            rollback();
            line.cancel();
            throw db::RefusedError(e.message());
        }
        db::Params values;
        for (const char* column : kWrittenColumns)
            values.set(QString::fromLatin1(column), line.value(QString::fromLatin1(column)));
        const bool inserting = line.state() == db::Dataset::State::Insert;
        if (!inserting)
            values.set(QStringLiteral("olditemid"), storedItemid);
        exec(QString::fromUtf16(inserting ? kInsertLineSql : kUpdateLineSql), values);
        // Cleared before the commit, so an exception from commit itself is passed on without a
        // rollback call.
        open = false;
        connection.commit();
    } catch (...) {
        rollback();
        throw;
    }
}

void CheckMovementLine(db::Dataset& header, db::Dataset& line, const QString& djlx,
                       const QHash<QString, QVariant>& storedLine) {
    if (isIssue(djlx) && dmod().DV_Integer && text(line, "wxxm").isEmpty())
        throw db::RefusedError(QString::fromUtf16(kNoRepairItem));
    CheckHeaderSaved(header);
    const QString factid = text(header, "factid");
    const QString whid = text(line, "whid"), storeid = text(line, "storeid");
    const QString matid = text(line, "matid"), unitid = text(line, "unitid");
    const QString bno = text(line, "llxh");
    const double qty = line.value(QStringLiteral("llqty")).toDouble();
    CheckMonthClosed(factid, header.value(QStringLiteral("zzrq")));
    CheckBillAudited(text(header, "shjg"));
    if (!CheckUnitConversion(matid, unitid) || !CheckWarehouseOfFactory(factid, whid) ||
        !CheckStorageLocation(whid, storeid))
        throw db::RefusedError(QString::fromUtf16(kMovementLogic));
    if (line.value(QStringLiteral("itemid")).toInt() == 0)
        line.setValue(QStringLiteral("itemid"), line.recordCount());
    // itemid and amt are set ahead of the batch and stock checks, so a line refused by those keeps
    // them.
    line.setValue(QStringLiteral("amt"), qty * line.value(QStringLiteral("price")).toDouble());
    if ((djlx == QLatin1String("1") || djlx == QLatin1String("2") || djlx == QLatin1String("3")) &&
        dmod().DM_BatchNumber_Type != 3 && bno.isEmpty())
        throw db::RefusedError(QString::fromUtf16(kChooseBatch));
    if (isIncrease(djlx))
        return;
    // The unaudited stock already holds the stored line: an edited line of the same key checks
    // only its change.
    double needed = qty;
    // With 10 stored, an edit to 12 asks for 2 more, and an edit to 8 gives -2, which needs no
    // check. Once warehouse, location, material, batch or unit differs, the stored quantity
    // belongs to another key and the full new quantity is asked for.
    if (line.state() == db::Dataset::State::Edit && !storedLine.isEmpty()) {
        const auto stored = [&](const char* field) {
            return storedLine.value(QString::fromLatin1(field)).toString().trimmed();
        };
        if (stored("whid") == whid && stored("storeid") == storeid && stored("matid") == matid &&
            stored("llxh") == bno && stored("unitid") == unitid)
            needed = qty - storedLine.value(QStringLiteral("llqty")).toDouble();
    }
    if (needed > 0)
        CheckStockEnough(factid, whid, storeid, matid, bno, unitid, needed, false);
}

void CheckMovementStock(db::Dataset& header, db::Dataset& lines, const QString& djlx) {
    if (isIncrease(djlx))
        return;
    for (int r = 0; r < lines.recordCount(); ++r) {
        const auto cell = [&](const char* field) {
            return lines.cell(r, lines.fieldIndex(QString::fromLatin1(field))).toString().trimmed();
        };
        // The full llqty is asked for here, with no stored quantity taken off, and the last
        // argument is true where CheckMovementLine passes false.
        CheckStockEnough(text(header, "factid"), cell("whid"), cell("storeid"), cell("matid"), cell("llxh"),
                         cell("unitid"), lines.cell(r, lines.fieldIndex(QStringLiteral("llqty"))), true);
    }
}

}  // namespace torva::lib
