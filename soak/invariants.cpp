/*
 * Judges the state a soak run leaves in the business database. checkInvariants runs six checks on
 * one connection; each sets stored totals, counters or statuses against the rows they should agree
 * with and returns an Invariant whose broken lines name the mismatches, an empty list meaning that
 * it holds. A broken check doesn't stop the next. They should run after the workstations have
 * stopped, since totals and details are often read in separate queries and a write between the two
 * could look like a mismatch.
 */
#include "soak/invariants.h"

#include "framework/db/sqltext.h"
#include "server/procs/mm.h"
#include "server/procs/sd.h"
#include "soak/fixture.h"

#include <cmath>
#include <map>

namespace torva::soak {

namespace {

constexpr int kShown = 10;

// Keeps the first kShown lines, turns the next into "..." and drops the rest, so the list ends at
// 11 entries and its size is no count of the mismatches.
void add(Invariant& inv, const QString& line) {
    if (inv.broken.size() < kShown)
        inv.broken << line;
    else if (inv.broken.size() == kShown)
        inv.broken << QStringLiteral("...");
}

bool differ(double a, double b, double tolerance) {
    return std::fabs(a - b) > tolerance;
}

// Groups by the six columns that stockKey joins, in the same order as kBalances. The three have to
// change together, or keys no longer meet.
constexpr char16_t kLedgerSums[] =
    uR"(select compid, factid, whid, storeid, matid, bno,
  sum(cast(qty as double precision)), sum(cast(amt as double precision))
from Dm_StockMove group by compid, factid, whid, storeid, matid, bno)";
constexpr char16_t kBalances[] =
    uR"(select compid, factid, whid, storeid, matid, bno, cast(qty as double precision), cast(amt as double precision)
from Dm_StockQty)";

QString stockKey(const db::Row& r) {
    QStringList parts;
    for (int i = 0; i < 6; ++i) parts << r[size_t(i)].toString().trimmed();
    return parts.join(QLatin1Char('/'));
}

Invariant stockBalances(db::Connection& c) {
    Invariant inv{QStringLiteral("stock balances equal their ledger, none negative"), {}};
    std::map<QString, std::pair<double, double>> ledger;
    for (const db::Row& r : c.select(QString::fromUtf16(kLedgerSums)).rows)
        ledger[stockKey(r)] = {r[6].toDouble(), r[7].toDouble()};
    for (const db::Row& r : c.select(QString::fromUtf16(kBalances)).rows) {
        const QString key = stockKey(r);
        const auto found = ledger.find(key);
        // A copy, so it outlives the erase below. A balance without ledger rows is compared with
        // zero, and so is a second balance row for one key, because the first has already taken
        // the sums out of the map.
        const std::pair<double, double> sums = found == ledger.end() ? std::pair{0.0, 0.0} : found->second;
        if (found != ledger.end())
            ledger.erase(found);
        const double qty = r[6].toDouble(), amt = r[7].toDouble();
        if (differ(qty, sums.first, 1e-4) || differ(amt, sums.second, 1e-2))
            add(inv, QStringLiteral("%1: balance %2 / %3, ledger %4 / %5")
                         .arg(key)
                         .arg(qty)
                         .arg(amt)
                         .arg(sums.first)
                         .arg(sums.second));
        if (qty < -1e-9)
            add(inv, QStringLiteral("%1: negative stock %2").arg(key).arg(qty));
    }
    // Movements that cancel out, such as 10 in and 10 out for equal amounts, need no balance row;
    // only a remainder is reported.
    for (const auto& [key, sums] : ledger)
        if (differ(sums.first, 0, 1e-4) || differ(sums.second, 0, 1e-2))
            add(inv, QStringLiteral("%1: ledger %2 / %3 without a balance")
                         .arg(key)
                         .arg(sums.first)
                         .arg(sums.second));
    return inv;
}

constexpr char16_t kRule[] = uR"(select tbname, fldname, lshlen from SYS_MaxNo where frmcaption = :rule)";
constexpr char16_t kRuleCounters[] = uR"(select stem, lastno from SYS_MaxNoSerial where frmcaption = :rule)";
constexpr char16_t kAssetCounters[] = uR"(select stem, lastno from Am_FaNumberSerial where compid = '01')";
constexpr char16_t kAssetDigits[] = uR"(select NBit from Am_FaIdRule where compid = '01' and factid = '01')";
constexpr char16_t kHandedOut[] = uR"(select number from VuzDb.soak_numbers where rule = :rule)";

// Tests one rule in three steps: no number handed out twice, none stored twice, and no counter
// below the highest serial used on its stem. Handed-out and stored numbers are counted apart,
// because a number that was handed out and then saved rightly appears once in each list.
void checkNumbers(Invariant& inv, const QString& rule, const QStringList& stored, const QStringList& handed,
                  int digits, const std::map<QString, qlonglong>& counters) {
    std::map<QString, int> seen;
    for (const QString& n : handed) ++seen[n];
    for (const auto& [number, times] : seen)
        if (times > 1)
            add(inv, QStringLiteral("%1: %2 handed out %3 times").arg(rule, number).arg(times));
    std::map<QString, int> storedSeen;
    for (const QString& n : stored) ++storedSeen[n];
    for (const auto& [number, times] : storedSeen)
        if (times > 1)
            add(inv, QStringLiteral("%1: %2 stored %3 times").arg(rule, number).arg(times));
    std::map<QString, qlonglong> highest;
    for (const QStringList* numbers : {&stored, &handed})
        for (const QString& n : *numbers) {
            // Without characters before the serial there is no stem to look up, so the number
            // takes part in the duplicate tests only.
            if (n.size() <= digits)
                continue;
            bool ok = false;
            const qlonglong serial = n.right(digits).toLongLong(&ok);
            if (!ok)
                continue;
            // With 5 digits, X-00012 and X-00015 share the stem X- and leave 15 here. A counter at
            // 15 passes, one at 14 is reported, and a missing counter counts as 0.
            qlonglong& h = highest[n.left(n.size() - digits)];
            h = qMax(h, serial);
        }
    for (const auto& [stem, serial] : highest) {
        const auto counter = counters.find(stem);
        const qlonglong last = counter == counters.end() ? 0 : counter->second;
        if (last < serial)
            add(inv, QStringLiteral("%1: counter of %2 at %3, below serial %4")
                         .arg(rule, stem)
                         .arg(last)
                         .arg(serial));
    }
}

QStringList texts(db::Connection& c, const QString& sql, const db::Params& p = {}) {
    QStringList out;
    for (const db::Row& r : c.select(sql, p).rows) out << r[0].toString().trimmed();
    return out;
}

std::map<QString, qlonglong> counters(db::Connection& c, const QString& sql, const db::Params& p = {}) {
    std::map<QString, qlonglong> out;
    for (const db::Row& r : c.select(sql, p).rows) out[r[0].toString().trimmed()] = r[1].toLongLong();
    return out;
}

Invariant numbers(db::Connection& c) {
    Invariant inv{QStringLiteral("numbers unique, counters not below the highest serial"), {}};
    for (const QString& rule : numberRules()) {
        const db::Params key{{QStringLiteral("rule"), rule}};
        const db::ResultSet def = c.select(QString::fromUtf16(kRule), key);
        if (def.rows.empty()) {
            add(inv, QStringLiteral("%1: no rule").arg(rule));
            continue;
        }
        const QString table = def.rows[0][0].toString().trimmed(),
                      field = def.rows[0][1].toString().trimmed();
        const int configured = def.rows[0][2].toInt();
        // 0 or less means 4 digits and more than 5 means 5, so 3 stays 3 and 8 becomes 5. This
        // must match the width used when numbers are drawn, or stem and serial are split at the
        // wrong place.
        const int digits = configured <= 0 ? 4 : qMin(configured, 5);
        QStringList stored;
        // Table and column names can't be bound as parameters, so they go into the text only if
        // they are plain identifiers. Otherwise stored stays empty and the handed-out numbers are
        // checked alone.
        if (db::isPlainIdentifier(table) && db::isPlainIdentifier(field))
            stored = texts(c, QStringLiteral("select %1 from %2").arg(field, table));
        checkNumbers(inv, rule, stored, texts(c, QString::fromUtf16(kHandedOut), key), digits,
                     counters(c, QString::fromUtf16(kRuleCounters), key));
    }
    const int assetDigits = c.scalar(QString::fromUtf16(kAssetDigits)).toString().trimmed().toInt();
    checkNumbers(inv, kAssetRule, texts(c, QStringLiteral("select FACode from Am_Card")),
                 texts(c, QString::fromUtf16(kHandedOut), {{QStringLiteral("rule"), kAssetRule}}),
                 assetDigits, counters(c, QString::fromUtf16(kAssetCounters)));
    return inv;
}

// The left join keeps sheets without trips: their sum is 0, and count(b.bodyno) gives 0 where
// count(*) would give 1 for the joined row of nulls. Grouping by company and plant keeps equal
// sheet ids of two plants apart.
constexpr char16_t kSheetTotals[] =
    uR"(select h.shipid, cast(coalesce(h.sumqty, 0) as double precision),
  coalesce(h.shipcount, 0), cast(coalesce(sum(b.shipqty), 0) as double precision), count(b.bodyno)
from pd_shiph h
left join pd_shipb b on b.compid = h.compid and b.factid = h.factid and b.shipid = h.shipid
group by h.compid, h.factid, h.shipid, h.sumqty, h.shipcount
order by h.shipid)";
constexpr char16_t kRepeatedTrips[] =
    uR"(select shipid, bodyno, count(*) from pd_shipb
group by compid, factid, shipid, bodyno having count(*) > 1)";
// A null backtime marks a trip still open. The plant is put before the sheet id so that equal ids
// at two plants count as two sheets; two open trips on one sheet are not reported.
constexpr char16_t kTrucksOnTwoSheets[] =
    uR"(select carid, count(distinct factid || '/' || shipid) from pd_shipb
where backtime is null group by carid having count(distinct factid || '/' || shipid) > 1)";
constexpr char16_t kTrucksOutWithoutTrip[] =
    uR"(select c.carid, c.shipid from pub_car c
where c.car16 = 'U' and not exists (select 1 from pd_shipb b where b.carid = c.carid and b.shipid = c.shipid
  and b.factid = c.shipfactid and b.backtime is null))";

Invariant sheets(db::Connection& c) {
    Invariant inv{QStringLiteral("trip numbers unique per sheet, sumqty and shipcount equal the trips"), {}};
    for (const db::Row& r : c.select(QString::fromUtf16(kRepeatedTrips)).rows)
        add(inv, QStringLiteral("%1: trip %2 stored %3 times")
                     .arg(r[0].toString(), r[1].toString(), r[2].toString()));
    for (const db::Row& r : c.select(QString::fromUtf16(kSheetTotals)).rows)
        if (differ(r[1].toDouble(), r[3].toDouble(), 0.005) || r[2].toLongLong() != r[4].toLongLong())
            add(inv, QStringLiteral("%1: sumqty %2 shipcount %3, trips %4 in %5")
                         .arg(r[0].toString().trimmed())
                         .arg(r[1].toDouble())
                         .arg(r[2].toLongLong())
                         .arg(r[3].toDouble())
                         .arg(r[4].toLongLong()));
    return inv;
}

Invariant trucks(db::Connection& c) {
    Invariant inv{QStringLiteral("no truck out on two sheets, every truck out names its trip's sheet"), {}};
    for (const db::Row& r : c.select(QString::fromUtf16(kTrucksOnTwoSheets)).rows)
        add(inv, QStringLiteral("%1: trips without 回厂 on %2 sheets")
                     .arg(r[0].toString())
                     .arg(r[1].toLongLong()));
    for (const db::Row& r : c.select(QString::fromUtf16(kTrucksOutWithoutTrip)).rows)
        add(inv, QStringLiteral("%1: out on %2 without a trip there").arg(r[0].toString(), r[1].toString()));
    return inv;
}

constexpr char16_t kCustomers[] = uR"(select custid from crm_customer order by custid)";
constexpr char16_t kCustomerMonths[] =
    uR"(select yyyymm, cast(SaleQty as double precision),
  cast(SaleAmt as double precision), cast(InvAmt as double precision), cast(recamt as double precision),
  cast(leftamt as double precision)
from crm_CustomerA where custid = :custid order by yyyymm)";
constexpr char16_t kReceivable[] =
    uR"(select cast(coalesce(cust33, 0) as double precision) from crm_customer where custid = :custid)";

// Turns a customer's months and cust33 into text with two decimals, so figures are compared as
// rounded and the same lines serve in the message. The sort by month in kCustomerMonths keeps the
// stored and rebuilt lists in step.
QStringList customerFigures(db::Connection& c, const QString& custid) {
    const db::Params key{{QStringLiteral("custid"), custid}};
    QStringList out;
    for (const db::Row& r : c.select(QString::fromUtf16(kCustomerMonths), key).rows) {
        QStringList line{r[0].toString().trimmed()};
        for (int i = 1; i < 6; ++i) line << QString::number(r[size_t(i)].toDouble(), 'f', 2);
        out << line.join(QLatin1Char(' '));
    }
    out << QStringLiteral("cust33 ") +
               QString::number(c.scalar(QString::fromUtf16(kReceivable), key).toDouble(), 'f', 2);
    return out;
}

Invariant receivables(db::Connection& c) {
    Invariant inv{QStringLiteral("each customer's receivable months equal a rebuild from scratch"), {}};
    for (const QString& custid : texts(c, QString::fromUtf16(kCustomers))) {
        const QStringList stored = customerFigures(c, custid);
        // Opened anew for each customer and never committed, unlike the one in buildDatabases: the
        // rebuild serves the comparison only, and a commit would replace the figures under test.
        // The stored figures are read before it, the rebuilt ones on the same connection while it
        // is open.
        db::Transaction rebuild(c);
        server::procs::rebuildCustomer(c, custid);
        const QStringList rebuilt = customerFigures(c, custid);
        if (stored != rebuilt)
            add(inv, QStringLiteral("%1: stored [%2], rebuilt [%3]")
                         .arg(custid, stored.join(QStringLiteral("; ")), rebuilt.join(QStringLiteral("; "))));
    }
    return inv;
}

constexpr char16_t kSilos[] =
    uR"(select stkid, cast(coalesce(curqty, 0) as double precision) from MM_Stock order by stkid)";

Invariant silos(db::Connection& c) {
    Invariant inv{QStringLiteral("every silo's curqty equals its ledger"), {}};
    for (const db::Row& r : c.select(QString::fromUtf16(kSilos)).rows) {
        const QString stkid = r[0].toString().trimmed();
        // Computed from the stock records by the server's own code, while curqty is the stored
        // figure; a null curqty counts as 0.
        const double ledger = server::procs::stockOnHand(c, stkid);
        if (differ(r[1].toDouble(), ledger, 0.0005))
            add(inv, QStringLiteral("%1: curqty %2, ledger %3").arg(stkid).arg(r[1].toDouble()).arg(ledger));
    }
    return inv;
}

}  // namespace

std::vector<Invariant> checkInvariants(db::Connection& biz) {
    // A braced list is evaluated from left to right, so the checks run in this order. An exception
    // from one of them ends the call without a result.
    return {stockBalances(biz), numbers(biz), sheets(biz), trucks(biz), receivables(biz), silos(biz)};
}

}  // namespace torva::soak
