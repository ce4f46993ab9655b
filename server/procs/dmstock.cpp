// The stock ledger of the general stores. Stock changes only inside PDm_StockAudit, the audit and
// un-audit of a stock document: each line books one movement per side into Dm_StockMove and adds
// it to the balance of its key in Dm_StockQty (company, factory, warehouse, location, material,
// batch), whose row lock serialises the workstations booking the same key; the factory's
// pub_factory row, locked first, keeps an audit and the close of the factory's month apart (see
// lockFactories). rpt_Dm_Mat_Qty sums the ledger for the stock query; PDm_CreateBatchNumber draws
// batch numbers by the rules of Dm_BatchNumberSet. Parameters DM_YXFKC (negative stock allowed)
// are read from VDv_parm.
#include "server/procs/dmstock.h"

#include "framework/db/bulkrun.h"

#include "server/procs/dm_closing.h"
#include "server/procs/procs.h"

#include "framework/db/sqltext.h"
#include "framework/db/storedproc.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>

namespace torva::server::procs {

namespace {

using db::ParamDir;
using db::Params;
using db::ParamType;
using db::ProcContext;
using db::RefusedError;

QString sql(const char* text) {
    return QString::fromUtf8(text);
}

// The login factory's row of a parameter, else the row of the lowest company and factory.
constexpr auto kParmSql =
    R"(select case pUseVal when 1 then pValue1 when 2 then pValue2 when 3 then pValue3 when 4 then pValue4
 when 5 then pValue5 when 6 then pValue6 when 7 then pValue7 when 8 then pValue8 when 9 then pValue9 end
from VDv_parm where PEnName = :name
order by case when compid = :compid and factid = :factid then 0 else 1 end, compid, factid limit 1)";

bool parmOn(ProcContext& c, const QString& name) {
    const QVariant v =
        c.db().scalar(sql(kParmSql), {{QStringLiteral("name"), name},
                                      {QStringLiteral("compid"), c.session(QStringLiteral("compid"))},
                                      {QStringLiteral("factid"), c.session(QStringLiteral("factid"))}});
    return v.isValid() && !v.isNull() && v.toString() == QLatin1String("1");
}

constexpr auto kMainUnit = R"(select mUnitId from Dm_Material where matid = :matid limit 1)";
constexpr auto kRatio =
    R"(select zhbl from DM_Mat_Unit where matid = :matid and sunitid = :unitid and tunitid = :munitid
and zhbl is not null)";

// A quantity of material matid in unit unitid, in the material's main unit; a unit without a
// conversion is refused.
double inMainUnit(db::Connection& c, const QString& matid, const QString& unitid, double qty) {
    if (unitid.isEmpty())
        return qty;
    const QVariant main = c.scalar(sql(kMainUnit), {{QStringLiteral("matid"), matid}});
    const QString munitid = main.isNull() ? QString() : main.toString().trimmed();
    if (main.isValid() && unitid == munitid)
        return qty;
    const QVariant ratio = c.scalar(sql(kRatio), {{QStringLiteral("matid"), matid},
                                                  {QStringLiteral("unitid"), unitid},
                                                  {QStringLiteral("munitid"), munitid}});
    if (!ratio.isValid() || ratio.isNull())
        throw RefusedError(QStringLiteral("物料:%1未设置单位转换比率:%2!").arg(matid, unitid));
    return qty * ratio.toDouble();
}

double round4(double v) {
    return std::round(v * 10000.0) / 10000.0;
}

struct StockKey {
    QString compid, factid, whid, storeid, matid, bno;
    Params params() const {
        return {{QStringLiteral("compid"), compid}, {QStringLiteral("factid"), factid},
                {QStringLiteral("whid"), whid},     {QStringLiteral("storeid"), storeid},
                {QStringLiteral("matid"), matid},   {QStringLiteral("bno"), bno}};
    }
};

// One side of one document line: its key, class (see Dm_StockMove), quantity in the line's unit
// and amount; no amount means the key's price.
struct Movement {
    int itemid = 0;
    QString side = QStringLiteral("1");
    QString mclass;
    StockKey key;
    QString unitid;
    double qty = 0;
    std::optional<double> amt;
};

constexpr auto kKeyWhere = R"(compid = :compid and factid = :factid and whid = :whid and storeid = :storeid
and matid = :matid and bno = :bno)";
constexpr auto kCreateBalance =
    R"(insert into Dm_StockQty (compid, factid, whid, storeid, matid, bno, qty, amt)
values (:compid, :factid, :whid, :storeid, :matid, :bno, 0, 0) on conflict do nothing)";
constexpr auto kAddBoth = "update Dm_StockQty set qty = qty + :d, amt = amt + :a where %1%2";
constexpr auto kAddQty = "update Dm_StockQty set qty = qty + :d where %1%2 returning qty, amt";
constexpr auto kAddAmt = "update Dm_StockQty set amt = amt + :a where %1";
constexpr auto kEnough = " and qty + :d >= 0";
constexpr auto kLastIncoming = R"(select 1.0 * amt / qty from Dm_StockMove where %1 and qty > 0
order by zzrq desc, djbh desc, itemid desc limit 1)";
constexpr auto kInsertMove =
    R"(insert into Dm_StockMove (djlx, djbh, itemid, side, mclass, compid, factid, whid, storeid, matid, bno, zzrq, qty, amt)
values (:djlx, :djbh, :itemid, :side, :mclass, :compid, :factid, :whid, :storeid, :matid, :bno, :zzrq, :qty, :amt))";
constexpr auto kMovesOf = R"(select itemid, side, compid, factid, whid, storeid, matid, bno, qty, amt
from Dm_StockMove where djlx = :djlx and djbh = :djbh order by itemid desc, side desc)";
constexpr auto kDropMoves = R"(delete from Dm_StockMove where djlx = :djlx and djbh = :djbh)";

RefusedError shortOfStock(const StockKey& key) {
    return RefusedError(QStringLiteral("仓库：%1 物料：%2 库存不足！").arg(key.whid, key.matid));
}

// Adds quantity d (main unit) and amount a to a balance; a decrease that would take the balance
// below zero is refused unless negative stock is allowed. Returns false when refused.
bool addToBalance(db::Connection& c, const StockKey& key, double d, double a, bool negativeAllowed) {
    Params p = key.params();
    p.set(QStringLiteral("d"), d);
    p.set(QStringLiteral("a"), a);
    const QString check = d < 0 && !negativeAllowed ? sql(kEnough) : QString();
    return c.exec(QString::fromUtf8(kAddBoth).arg(sql(kKeyWhere), check), p) > 0;
}

struct Booking {
    ProcContext& c;
    QString djlx, djbh;
    QDateTime zzrq;
    bool negativeAllowed = false;

    void book(const Movement& m) {
        db::Connection& db = c.db();
        const double d = round4(inMainUnit(db, m.key.matid, m.unitid, m.qty));
        if (d == 0 && m.amt.value_or(0) == 0)
            return;
        Params key = m.key.params();
        db.exec(sql(kCreateBalance), key);
        double a = 0;
        if (m.amt) {
            a = round4(*m.amt);
            if (!addToBalance(db, m.key, d, a, negativeAllowed))
                throw shortOfStock(m.key);
        } else {
            // At the key's price, read under the row lock the quantity update has taken.
            Params p = key;
            p.set(QStringLiteral("d"), d);
            const QString check = d < 0 && !negativeAllowed ? sql(kEnough) : QString();
            const db::ResultSet after = db.select(QString::fromUtf8(kAddQty).arg(sql(kKeyWhere), check), p);
            if (after.rows.empty())
                throw shortOfStock(m.key);
            const double newQty = after.rows[0][0].toDouble();
            const double oldAmt = after.rows[0][1].toDouble();
            const double oldQty = round4(newQty - d);
            double price = 0;
            if (oldQty > 0) {
                price = oldAmt / oldQty;
            } else {
                const QVariant last = db.scalar(QString::fromUtf8(kLastIncoming).arg(sql(kKeyWhere)), key);
                price = last.isValid() && !last.isNull() ? last.toDouble() : 0;
            }
            // Taking the whole balance takes its whole amount, so no rounding rest stays behind.
            a = oldQty > 0 && std::abs(newQty) < 0.00005 ? -oldAmt : round4(d * price);
            Params pa = key;
            pa.set(QStringLiteral("a"), a);
            db.exec(QString::fromUtf8(kAddAmt).arg(sql(kKeyWhere)), pa);
        }
        Params row = key;
        row.set(QStringLiteral("djlx"), djlx);
        row.set(QStringLiteral("djbh"), djbh);
        row.set(QStringLiteral("itemid"), m.itemid);
        row.set(QStringLiteral("side"), m.side);
        row.set(QStringLiteral("mclass"), m.mclass);
        row.set(QStringLiteral("zzrq"), zzrq);
        row.set(QStringLiteral("qty"), d);
        row.set(QStringLiteral("amt"), a);
        db.exec(sql(kInsertMove), row);
    }

    // Takes the document's movements back out of the balances, last line first, and drops them.
    void remove() {
        db::Connection& db = c.db();
        const Params doc{{QStringLiteral("djlx"), djlx}, {QStringLiteral("djbh"), djbh}};
        const db::ResultSet moves = db.select(sql(kMovesOf), doc);
        for (const db::Row& r : moves.rows) {
            const StockKey key{r[2].toString(), r[3].toString(), r[4].toString(),
                               r[5].toString(), r[6].toString(), r[7].toString()};
            if (!addToBalance(db, key, -r[8].toDouble(), -r[9].toDouble(), negativeAllowed))
                throw shortOfStock(key);
        }
        db.exec(sql(kDropMoves), doc);
    }
};

constexpr auto kLockHeader = "update %1 set %2 = %2 where %2 = :djbh";
constexpr auto kStampHeader = "update %1 set shry = :userid, shjg = :flag, shrq = :shrq where %2 = :djbh";

constexpr auto kReceiptHeader = "select compid, factid, zzrq, shjg from Dm_JinHuoDanZd where jhdh = :djbh";
constexpr auto kReceiptLines = R"(select itemid, whid, storeid, matid, jhph, unitid, iqty, iamt
from Dm_JinHuoDanMx where jhdh = :djbh order by itemid)";
constexpr auto kMoveHeader =
    "select compid, factid, zzrq, shjg, djlx from Dm_TiaoZhenDanZd where djbh = :djbh";
constexpr auto kMoveLines = R"(select itemid, whid, storeid, matid, llxh, unitid, llqty, amt
from Dm_TiaoZhenDanMx where djbh = :djbh order by itemid)";
constexpr auto kTransferHeader =
    "select compid, bcfactid, zzrq, shjg, brfactid from Dm_DiaoBoDanZd where djbh = :djbh";
constexpr auto kTransferLines =
    R"(select itemid, owhid, oStoreid, matid, dbph, unitid, dbqty, amt, iwhid, iStoreid, BNoIN
from Dm_DiaoBoDanMx where djbh = :djbh order by itemid)";
constexpr auto kCountHeader = "select compid, factid, zzrq, shjg from Dm_PanDianDanZd where djbh = :djbh";
constexpr auto kCountLines =
    R"(select itemid, whid, storeid, matid, BNO, unitid, pdqty, zzqty, pdamt, zzamt
from Dm_PanDianDanMx where djbh = :djbh order by itemid)";
constexpr auto kOpeningHeader = "select compid, factid, yymm, djlx from Dm_GuanZhangZd where djbh = :djbh";
constexpr auto kOpeningLines = R"(select itemid, whid, storeid, matid, BNO, unitid, eqty, eamt
from Dm_GuanZhangMx where djbh = :djbh order by itemid)";

// A kind of stock document: its header table and key, and the header's columns as the audit reads
// them: company, factory (the sending one of a transfer), booking date (an opening document's
// yymm), then shjg (an opening document's djlx) and a transfer's receiving factory.
struct StockKind {
    const char* code;
    const char* header;
    const char* key;
    const char* select;
    bool stamped;  // carries shry, shrq, shjg
};

constexpr StockKind kKinds[] = {{"JH", "Dm_JinHuoDanZd", "jhdh", kReceiptHeader, true},
                                {"TZ", "Dm_TiaoZhenDanZd", "djbh", kMoveHeader, true},
                                {"DB", "Dm_DiaoBoDanZd", "djbh", kTransferHeader, true},
                                {"PD", "Dm_PanDianDanZd", "djbh", kCountHeader, true},
                                {"QZ", "Dm_GuanZhangZd", "djbh", kOpeningHeader, false}};

bool isKind(const StockKind& kind, const char* code) {
    return qstrcmp(kind.code, code) == 0;
}

// The header of a document, with the factories it books into and the first day of the month it
// books into (invalid when it has no booking date).
struct StockHeader {
    db::Row row;
    QString compid;
    QStringList factories;
    QDate month;
};

StockHeader headerOf(ProcContext& c, const StockKind& kind, const QString& djbh) {
    const db::ResultSet r = c.db().select(sql(kind.select), {{QStringLiteral("djbh"), djbh}});
    if (r.rows.empty())
        throw RefusedError(QStringLiteral("单据 %1 不存在").arg(djbh));
    StockHeader h{r.rows.front(), trimmed(r.rows.front()[0]), {trimmed(r.rows.front()[1])}, {}};
    if (isKind(kind, "QZ")) {
        if (trimmed(h.row[3]) != QLatin1String("1"))
            throw RefusedError(QStringLiteral("单据 %1 不是起初库存单").arg(djbh));
        h.month = QDate::fromString(trimmed(h.row[2]) + QStringLiteral("01"), QStringLiteral("yyyyMMdd"));
    } else {
        const QDate day = h.row[2].toDateTime().date();
        h.month = day.isValid() ? QDate(day.year(), day.month(), 1) : QDate();
    }
    if (isKind(kind, "DB"))
        h.factories.push_back(trimmed(h.row[4]));
    h.factories.removeAll(QString());
    return h;
}

// A line's key from its columns: warehouse at w, location w + 1, material w + 2, batch w + 3.
StockKey keyOf(const QString& compid, const QString& factid, const db::Row& r, size_t w, size_t bno) {
    return {compid, factid, trimmed(r[w]), trimmed(r[w + 1]), trimmed(r[w + 2]), trimmed(r[bno])};
}

// The sign and class of a movement document's kind, '1'..'5'.
struct MoveRule {
    const char* djlx;
    double sign;
    const char* mclass;
    bool atKeyPrice;
};
constexpr MoveRule kMoveRules[] = {{"1", -1, "O", true},
                                   {"2", -1, "R", false},
                                   {"3", -1, "B", true},
                                   {"4", 1, "I", true},
                                   {"5", -1, "O", true}};

// The movements of a document whose header h is read, with its posting date.
std::vector<Movement> movementsOf(ProcContext& c, const StockKind& kind, const QString& djbh,
                                  const StockHeader& h, QDateTime& zzrq) {
    db::Connection& db = c.db();
    const Params doc{{QStringLiteral("djbh"), djbh}};
    const QString code = QString::fromLatin1(kind.code);
    std::vector<Movement> out;
    if (code == QLatin1String("QZ")) {
        if (!h.month.isValid())
            throw RefusedError(QStringLiteral("起帐年月“%1”不正确").arg(trimmed(h.row[2])));
        zzrq = QDateTime(h.month, QTime(0, 0));
        for (const db::Row& r : db.select(sql(kOpeningLines), doc).rows)
            out.push_back({r[0].toInt(), QStringLiteral("1"), QStringLiteral("S"),
                           keyOf(h.compid, trimmed(h.row[1]), r, 1, 4), trimmed(r[5]), r[6].toDouble(),
                           r[7].toDouble()});
        return out;
    }
    const QString compid = h.compid, factid = trimmed(h.row[1]);
    zzrq = h.row[2].toDateTime();
    if (!zzrq.isValid())
        throw RefusedError(QStringLiteral("单据 %1 没有帐载日期").arg(djbh));
    if (code == QLatin1String("JH")) {
        for (const db::Row& r : db.select(sql(kReceiptLines), doc).rows)
            out.push_back({r[0].toInt(), QStringLiteral("1"), QStringLiteral("I"),
                           keyOf(compid, factid, r, 1, 4), trimmed(r[5]), r[6].toDouble(), r[7].toDouble()});
    } else if (code == QLatin1String("TZ")) {
        const QString djlx = trimmed(h.row[4]);
        const MoveRule* rule = nullptr;
        for (const MoveRule& m : kMoveRules)
            if (djlx == QLatin1String(m.djlx))
                rule = &m;
        if (!rule)
            throw RefusedError(QStringLiteral("单据 %1 的单据类型“%2”不正确").arg(djbh, djlx));
        for (const db::Row& r : db.select(sql(kMoveLines), doc).rows) {
            Movement m{r[0].toInt(),
                       QStringLiteral("1"),
                       QString::fromLatin1(rule->mclass),
                       keyOf(compid, factid, r, 1, 4),
                       trimmed(r[5]),
                       rule->sign * r[6].toDouble(),
                       {}};
            if (!rule->atKeyPrice)
                m.amt = rule->sign * r[7].toDouble();
            out.push_back(m);
        }
    } else if (code == QLatin1String("DB")) {
        const QString receiving = trimmed(h.row[4]);
        for (const db::Row& r : db.select(sql(kTransferLines), doc).rows) {
            const double qty = r[6].toDouble(), amt = r[7].toDouble();
            out.push_back({r[0].toInt(), QStringLiteral("1"), QStringLiteral("BC"),
                           keyOf(compid, factid, r, 1, 4), trimmed(r[5]), -qty, -amt});
            const StockKey in{compid, receiving, trimmed(r[8]), trimmed(r[9]), trimmed(r[3]), trimmed(r[10])};
            out.push_back(
                {r[0].toInt(), QStringLiteral("2"), QStringLiteral("BR"), in, trimmed(r[5]), qty, amt});
        }
    } else {
        for (const db::Row& r : db.select(sql(kCountLines), doc).rows) {
            const double d = r[6].toDouble() - r[7].toDouble();
            out.push_back({r[0].toInt(), QStringLiteral("1"),
                           d >= 0 ? QStringLiteral("I") : QStringLiteral("O"), keyOf(compid, factid, r, 1, 4),
                           trimmed(r[5]), d, r[8].toDouble() - r[9].toDouble()});
        }
    }
    return out;
}

// PDm_StockAudit: audits (@flag '1') or un-audits ('0') stock document @djbh of kind @djlx (JH
// receipt, TZ movement, DB transfer, PD count, QZ opening stock) for user @userid, in one
// transaction: the header is locked, then the pub_factory rows of the factories it books into
// (both of a transfer, lockFactories); a document whose booking month (zzrq's; an opening
// document's yymm) is closed for one of them is refused either way ("已经关帐，不允许再编辑！");
// auditing an audited document is refused ("此单已经审核，不能重复审核！"); auditing books every
// line (a refusal books nothing), un-auditing takes the document's movements back out under the
// same stock rule, so an issued receipt stays audited; then shry, shjg and shrq (server date) are
// stamped. An opening-stock document has no stamps: '1' books its lines afresh (after every post
// of them), '0' takes them out.
// Movements: receipt + at iamt; issue, scrap, decrease −, increase +, at the key's price; return −
// at amt; transfer − at the sending key, + at the receiving key (BNoIN), at amt; count + (pdqty −
// zzqty) at pdamt − zzamt; opening + eqty at eamt; all in the material's main unit, dated zzrq
// (the opening: the first day of yymm). A decrease below zero is refused with "仓库：%s 物料：%s
// 库存不足！" unless DM_YXFKC allows negative stock.
void stockAudit(ProcContext& c) {
    const QString code = c.text(QStringLiteral("@djlx")).trimmed().toUpper();
    const QString djbh = c.text(QStringLiteral("@djbh")).trimmed();
    const QString flag = c.text(QStringLiteral("@flag")).trimmed();
    const StockKind* kind = nullptr;
    for (const StockKind& k : kKinds)
        if (code == QLatin1String(k.code))
            kind = &k;
    if (!kind)
        throw RefusedError(QStringLiteral("单据类型“%1”不正确").arg(code));
    if (flag != QLatin1String("1") && flag != QLatin1String("0"))
        throw RefusedError(QStringLiteral("审核标志应为 1 或 0，不能是“%1”").arg(flag));
    if (djbh.isEmpty())
        throw RefusedError(QStringLiteral("没有单据号，不能审核"));
    const QString header = QString::fromLatin1(kind->header), key = QString::fromLatin1(kind->key);
    const Params doc{{QStringLiteral("djbh"), djbh}};
    if (c.db().exec(QString::fromUtf8(kLockHeader).arg(header, key), doc) == 0)
        throw RefusedError(QStringLiteral("单据 %1 不存在").arg(djbh));
    const bool audit = flag == QLatin1String("1");
    const StockHeader h = headerOf(c, *kind, djbh);
    lockFactories(c.db(), h.compid, h.factories);
    for (const QString& factid : h.factories) checkMonthOpen(c.db(), h.compid, factid, h.month);

    Booking booking{c, code, djbh, {}, parmOn(c, QStringLiteral("DM_YXFKC"))};
    if (kind->stamped) {
        const bool audited = trimmed(h.row[3]) == QLatin1String("1");
        if (audit && audited)
            throw RefusedError(QStringLiteral("此单已经审核，不能重复审核！"));
        if (audited)
            booking.remove();
    } else {
        booking.remove();
    }
    if (audit) {
        const std::vector<Movement> moves = movementsOf(c, *kind, djbh, h, booking.zzrq);
        for (const Movement& m : moves) booking.book(m);
    }
    if (kind->stamped) {
        Params stamp = doc;
        stamp.set(QStringLiteral("userid"), c.text(QStringLiteral("@userid")).trimmed());
        stamp.set(QStringLiteral("flag"), flag);
        stamp.set(
            QStringLiteral("shrq"),
            QDateTime(c.db().scalar(QStringLiteral("select getdate()")).toDateTime().date(), QTime(0, 0)));
        c.db().exec(QString::fromUtf8(kStampHeader).arg(header, key), stamp);
    }
}

constexpr auto kBatchRule =
    R"(select BnStyle, bnPerfix, CBFlag, BnNo from Dm_BatchNumberSet where compid = :compid and bnType = :bntype)";
constexpr auto kDrawBatch = R"(update Dm_BatchNumberSerial set lastno = lastno + 1
where compid = :compid and bnType = :bntype and stem = :stem returning lastno)";
constexpr auto kCreateBatchCounter = R"(insert into Dm_BatchNumberSerial (compid, bnType, stem, lastno)
values (:compid, :bntype, :stem, 0) on conflict do nothing)";
constexpr auto kRecordBatch =
    R"(insert into Dm_batchNumber (compid, bnType, BnID, useDate, bnEnable, factid, whid)
values (:compid, :bntype, :bnid, :usedate, '1', :factid, :whid))";

// PDm_CreateBatchNumber: the next batch number of kind @bnType for company @compid, as one row
// with column batchNumber: prefix, @factid when the rule's CBFlag is '1', the server date as the
// rule's BnStyle, and a running number of BnNo digits counted per company, kind and stem, drawn by
// one increment statement. The number is recorded in Dm_batchNumber with the day, @factid and
// @whid. A kind without a rule, a rule without digits, and a running number that no longer fits
// its digits are refused.
void createBatchNumber(ProcContext& c) {
    const QString compid = c.text(QStringLiteral("@compid")).trimmed();
    const QString bntype = c.text(QStringLiteral("@bnType")).trimmed();
    const QString factid = c.text(QStringLiteral("@factid")).trimmed();
    const Params rulekey{{QStringLiteral("compid"), compid}, {QStringLiteral("bntype"), bntype}};
    const db::ResultSet rules = c.db().select(sql(kBatchRule), rulekey);
    if (rules.rows.empty())
        throw RefusedError(QStringLiteral("没有设置“%1”的批号规则").arg(bntype));
    const db::Row& rule = rules.rows.front();
    const int digits = rule[3].toInt();
    if (digits <= 0 || digits > 9)
        throw RefusedError(QStringLiteral("批号规则“%1”的流水号位数不正确").arg(bntype));
    const QDateTime now = c.db().scalar(QStringLiteral("select getdate()")).toDateTime();
    const QString stem = batchNumberStem(trimmed(rule[1]), trimmed(rule[2]) == QLatin1String("1"), factid,
                                         trimmed(rule[0]), now.date());
    Params key = rulekey;
    key.set(QStringLiteral("stem"), stem);
    db::ResultSet drawn = c.db().select(sql(kDrawBatch), key);
    if (drawn.rows.empty()) {
        c.db().exec(sql(kCreateBatchCounter), key);
        drawn = c.db().select(sql(kDrawBatch), key);
    }
    const qlonglong serial = drawn.rows.at(0).at(0).toLongLong();
    qlonglong limit = 1;
    for (int i = 0; i < digits; ++i) limit *= 10;
    if (serial >= limit)
        throw RefusedError(QStringLiteral("批号规则“%1”的流水号已超过 %2 位").arg(bntype).arg(digits));
    const QString number = stem + QString::number(serial).rightJustified(digits, QLatin1Char('0'));
    Params record = rulekey;
    record.set(QStringLiteral("bnid"), number);
    record.set(QStringLiteral("usedate"), QDateTime(now.date(), QTime(0, 0)));
    record.set(QStringLiteral("factid"), factid);
    record.set(QStringLiteral("whid"), c.text(QStringLiteral("@whid")).trimmed());
    c.db().exec(sql(kRecordBatch), record);
    db::ResultSet out;
    out.columns.push_back({QStringLiteral("batchNumber"), db::FieldType::String, {}, {}});
    out.rows.push_back({number});
    c.addResult(std::move(out));
}

// The movements summed per key and class, and the part of them before the month: %1 the
// breakdown columns, %2 the joins (the material's for the filters), %3 the filters. The sums run
// in double precision (the figures are rounded to 4 decimals after): small aggregate states that
// stay in memory on the server.
constexpr auto kStockSums =
    R"(select m.factid, m.matid%1, m.mclass, sum(cast(m.qty as double precision)) as qty,
  sum(cast(m.amt as double precision)) as amt,
  sum(case when m.zzrq < :month then cast(m.qty as double precision) else 0 end) as oqty,
  sum(case when m.zzrq < :month then cast(m.amt as double precision) else 0 end) as oamt
from Dm_StockMove m%2
where m.compid = :compid and m.zzrq < :dayafter%3
group by m.factid, m.matid%1, m.mclass)";
// SQLite: the movements of the stock query with their kind (0 opening: opening stock and everything
// before the month; then the month's by class: 1 I, 2 O, 3 R, 4 B, 5 BR, 6 BC; 7 the book only),
// summed per key in memory (foldLedger): a grouping in SQL would sort every movement. %1 the
// breakdown columns, %2 how the ledger is read (ledgerScan) and the joins, %3 the filters.
constexpr auto kStockMoves =
    R"(select m.factid, m.matid%1, case when m.mclass = 'S' or m.zzrq < :month then 0
  when m.mclass = 'I' then 1 when m.mclass = 'O' then 2 when m.mclass = 'R' then 3 when m.mclass = 'B' then 4
  when m.mclass = 'BR' then 5 when m.mclass = 'BC' then 6 else 7 end, m.qty, m.amt
from Dm_StockMove m%2
where m.compid = :compid and m.zzrq < :dayafter%3)";
constexpr auto kFactoryNames = "select factid, factname from pub_factory where compid = :compid";
constexpr auto kMaterialNames = "select matid, mCnName, mUnitId, bClsId, zClsId, mClsId from Dm_Material";
constexpr auto kUnitNames = "select unitid, uname from pub_unit where compid = :compid";
constexpr auto kClassNames = "select id, clsName from DM_MatClass";
constexpr auto kWarehouseNames = "select whid, whname from DM_WareHouseZd where compid = :compid";
constexpr auto kLocationNames = "select whid, areaid, aname from DM_WareHouseMx where compid = :compid";

bool isOn(const QString& v) {
    const QString t = v.trimmed();
    return t == QLatin1String("1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// The figures of one row of the stock query, in the order of its columns.
enum Figure {
    Sqty,
    Samt,
    Iqty,
    Iamt,
    Oqty,
    Rqty,
    Ramt,
    Bqty,
    Brqty,
    Bramt,
    Bcqty,
    Bcamt,
    Zzqty,
    Zzamt,
    Figures
};
constexpr const char* kFigureNames[Figures] = {"sqty", "samt",  "iqty",  "iamt",  "oqty",  "rqty",  "ramt",
                                               "bqty", "brqty", "bramt", "bcqty", "bcamt", "zzqty", "zzamt"};

// The figures of each kind of kStockMoves, quantity and amount (-1: not shown), and their sign:
// the decreasing classes are shown positive.
constexpr std::array<std::array<int, 3>, 7> kKindFigures = {{{Sqty, Samt, 1},
                                                             {Iqty, Iamt, 1},
                                                             {Oqty, -1, -1},
                                                             {Rqty, Ramt, -1},
                                                             {Bqty, -1, -1},
                                                             {Brqty, Bramt, 1},
                                                             {Bcqty, Bcamt, -1}}};

// The kind of kStockMoves a class's movements of the month are (7: none, the book only).
int kindOfClass(const QString& mclass) {
    static constexpr const char* kClasses[] = {"S", "I", "O", "R", "B", "BR", "BC"};
    for (size_t k = 0; k < std::size(kClasses); ++k)
        if (mclass == QLatin1String(kClasses[k]))
            return int(k);
    return int(std::size(kClasses));
}

// A key's sums of one kind of kStockMoves into its figures (the book is the caller's).
void addKind(std::array<double, Figures>& f, int kind, double qty, double amt) {
    if (kind < 0 || size_t(kind) >= kKindFigures.size())
        return;
    const auto& [q, a, sign] = kKindFigures[size_t(kind)];
    f[size_t(q)] += sign * qty;
    if (a >= 0)
        f[size_t(a)] += sign * amt;
}

QHash<QString, QString> namesOf(db::Connection& c, const char* text, const Params& p = {}) {
    QHash<QString, QString> out;
    for (const db::Row& r : c.select(sql(text), p).rows) out.insert(trimmed(r[0]), r[1].toString());
    return out;
}

QString ledgerFilters(const LedgerFilter& f, Params& p, QString& materialJoin);

// rpt_Dm_Mat_Qty @flag 3: the stock of company @compid at the end of day @ddate (yyyy-MM-dd), per
// factory and material and, as @tWhid, @tStoreID and @tBNO say, per warehouse, location and batch,
// over the movements of the ledger. Filters, each when given: @factid, @whid, @matid (equal),
// @matname (the material's name contains it), @BClsid, @MClsid, @CClsID (the material's big,
// middle and small class ids). Opening (sqty, samt) = opening stock and every movement before the
// month of @ddate; then the month's receipts and adjustments up (i), issues and adjustments down
// (o), returns (r), scrap (b), transfers in (br) and out (bc); zzqty = s + i − o − r − b + br − bc.
// Rows whose every figure is zero are left out; rows come by factory, material, warehouse,
// location and batch, numbered in idno. @flag 2 fills the lines of a stock count (fillCountLines,
// dm_closing.cpp); other flags are refused.
void matQty(ProcContext& c) {
    const qlonglong flag = c.integer(QStringLiteral("@flag"));
    if (flag == 2) {
        fillCountLines(c);
        return;
    }
    if (flag != 3)
        throw RefusedError(QStringLiteral("查询类型不正确！"));
    const QString dateText = c.text(QStringLiteral("@ddate")).trimmed().left(10);
    QDate day = QDate::fromString(dateText, Qt::ISODate);
    if (!day.isValid())
        day = QDate::fromString(dateText, QStringLiteral("yyyy/MM/dd"));
    if (!day.isValid())
        throw RefusedError(QStringLiteral("库存日期“%1”不正确").arg(dateText));
    const QString compid = c.text(QStringLiteral("@compid")).trimmed();
    const LedgerFilter filter{compid,
                              c.text(QStringLiteral("@factid")).trimmed(),
                              c.text(QStringLiteral("@whid")).trimmed(),
                              c.text(QStringLiteral("@matid")).trimmed(),
                              c.text(QStringLiteral("@matname")).trimmed(),
                              c.text(QStringLiteral("@BClsid")).trimmed(),
                              c.text(QStringLiteral("@MClsid")).trimmed(),
                              c.text(QStringLiteral("@CClsID")).trimmed()};
    const bool byWh = isOn(c.text(QStringLiteral("@tWhid")));
    const bool byStore = isOn(c.text(QStringLiteral("@tStoreID")));
    const bool byBno = isOn(c.text(QStringLiteral("@tBNO")));
    const QDateTime month(QDate(day.year(), day.month(), 1), QTime(0, 0)),
        dayAfter(day.addDays(1), QTime(0, 0));

    const Params company{{QStringLiteral("compid"), compid}};
    const auto factories = namesOf(c.db(), kFactoryNames, company);
    const auto units = namesOf(c.db(), kUnitNames, company);
    const auto classNames = namesOf(c.db(), kClassNames);
    const auto warehouses = byWh ? namesOf(c.db(), kWarehouseNames, company) : QHash<QString, QString>();
    QHash<QString, QString> locations;  // by warehouse and location, joined by a tab
    if (byStore)
        for (const db::Row& r : c.db().select(sql(kLocationNames), company).rows)
            if (const QString k = (byWh ? trimmed(r[0]) : QString()) + QLatin1Char('\t') + trimmed(r[1]);
                !locations.contains(k))
                locations.insert(k, r[2].toString());
    struct Material {
        QString name, unit, big, middle, small;
    };
    QHash<QString, Material> materials;
    for (const db::Row& r : c.db().select(sql(kMaterialNames)).rows) {
        const auto cls = [&](const QVariant& id) { return classNames.value(trimmed(id)); };
        materials.insert(trimmed(r[0]), {r[1].toString(), trimmed(r[2]), cls(r[3]), cls(r[4]), cls(r[5])});
    }

    db::ResultSet out;
    const auto column = [&](const char* n, db::FieldType type) {
        out.columns.push_back({QString::fromLatin1(n), type, {}, {}});
    };
    column("idno", db::FieldType::Integer);
    for (const char* n :
         {"factid", "factname", "matid", "mCnName", "whid", "whname", "storeid", "storename", "bno"})
        column(n, db::FieldType::String);
    for (const char* n : kFigureNames) column(n, db::FieldType::Float);
    for (const char* n : {"munitid", "uname", "bclsname", "mclsname", "sclsname"})
        column(n, db::FieldType::String);
    // Each key's figures make one row; the rows go by key.
    std::vector<std::pair<std::array<QString, 5>, std::array<double, Figures>>> keys;
    QString breakdown;
    if (byWh)
        breakdown += QStringLiteral(", m.whid");
    if (byStore)
        breakdown += QStringLiteral(", m.storeid");
    if (byBno)
        breakdown += QStringLiteral(", m.bno");
    const int keyColumns = 2 + int(byWh) + int(byStore) + int(byBno);
    // A key from the factory, material and breakdown columns of a row, in their order.
    const auto keyOf = [&](const auto& column) {
        std::array<QString, 5> k{column(0), column(1), {}, {}, {}};
        int at = 2;
        if (byWh)
            k[2] = column(at++);
        if (byStore)
            k[3] = column(at++);
        if (byBno)
            k[4] = column(at++);
        return k;
    };
    if (c.db().engine() == db::Engine::SQLite) {
        Params p{{QStringLiteral("month"), month}, {QStringLiteral("dayafter"), dayAfter}};
        QString materialJoin;
        const QString filters = ledgerFilters(filter, p, materialJoin);
        // Read whole only when nothing but the company and factory narrows the movements: the key
        // index finds a warehouse's or a material's rows without reading the others, and the
        // material's join leaves the engine to pick its order.
        const bool narrowed = !materialJoin.isEmpty() || !filter.whid.isEmpty() || !filter.matid.isEmpty();
        const QString scan = narrowed ? QString() : ledgerScan(c.db(), compid, filter.factid);
        const int kinds = int(kKindFigures.size());
        for (const FoldedKey& k :
             foldLedger(c.db(), sql(kStockMoves).arg(breakdown, scan + materialJoin, filters), p, keyColumns,
                        kinds)) {
            const QStringList columns = k.columns();
            std::array<QString, 5> key = keyOf([&](int i) { return columns[i]; });
            std::array<double, Figures> f{};
            for (int kind = 0; kind < kinds; ++kind)
                addKind(f, kind, k.sums[size_t(2 * kind)], k.sums[size_t(2 * kind + 1)]);
            f[Zzqty] = k.sums[size_t(2 * kinds)];
            f[Zzamt] = k.sums[size_t(2 * kinds + 1)];
            keys.emplace_back(std::move(key), f);
        }
    } else {
        // PostgreSQL sums per key and class (one hashed grouping with small states: there a
        // filter per figure costs more than the sums), each class folded into its figures here.
        std::map<std::array<QString, 5>, std::array<double, Figures>> folded;
        db::ResultSet sums;
        ledgerPass(c.db(), [&] { sums = ledgerSums(c.db(), filter, breakdown, {}, month, dayAfter); });
        const size_t width = size_t(keyColumns);
        for (const db::Row& r : sums.rows) {
            auto [it, added] = folded.try_emplace(keyOf([&](int i) { return r[size_t(i)].toString(); }));
            if (added)
                it->second.fill(0);
            std::array<double, Figures>& f = it->second;
            const double qty = r[width + 1].toDouble(), amt = r[width + 2].toDouble();
            f[Zzqty] += qty;
            f[Zzamt] += amt;
            // Before the month every class counts as opening.
            const double before = r[width + 3].toDouble(), beforeAmt = r[width + 4].toDouble();
            addKind(f, kindOfClass(QStringLiteral("S")), before, beforeAmt);
            addKind(f, kindOfClass(r[width].toString()), qty - before, amt - beforeAmt);
        }
        keys.reserve(folded.size());
        for (auto& [k, f] : folded) keys.emplace_back(k, f);
    }
    out.rows.reserve(keys.size());
    qlonglong idno = 0;
    const auto flush = [&](const std::array<QString, 5>& key, const std::array<double, Figures>& f) {
        if (std::all_of(f.begin(), f.end(), [](double v) { return std::abs(v) < 0.00005; }))
            return;
        static const Material none;
        const auto m = materials.constFind(key[1]);
        const Material& material = m == materials.cend() ? none : *m;
        db::Row row;
        row.reserve(out.columns.size());
        row.push_back(++idno);
        row.push_back(key[0]);
        row.push_back(factories.value(key[0]));
        row.push_back(key[1]);
        row.push_back(material.name);
        row.push_back(key[2]);
        row.push_back(warehouses.value(key[2]));
        row.push_back(key[3]);
        row.push_back(byStore ? locations.value(key[2] + QLatin1Char('\t') + key[3]) : QString());
        row.push_back(key[4]);
        for (double v : f) row.push_back(round4(v));
        row.push_back(material.unit);
        row.push_back(units.value(material.unit));
        row.push_back(material.big);
        row.push_back(material.middle);
        row.push_back(material.small);
        out.rows.push_back(std::move(row));
    };
    for (const auto& [key, f] : keys) flush(key, f);
    c.addResult(std::move(out));
}

// Refuses a document audited or posted in a month closed for one of the factories.
void checkDeletable(ProcContext& c, const QString& shjg, const QString& compid, const QDateTime& zzrq,
                    const QStringList& factories) {
    if (shjg == QLatin1String("1"))
        throw RefusedError(QStringLiteral("此单据已经审核，不允许再编辑！"));
    for (const QString& factid : factories) checkMonthOpen(c.db(), compid, factid, zzrq.date());
}

// PDm_TiaoZhenDan_Delete: deletes movement document @djbh with its lines; an audited document and
// one posted in a closed month of its factory are refused.
void deleteMovement(ProcContext& c) {
    const QString djbh = c.text(QStringLiteral("@djbh")).trimmed();
    const Params doc{{QStringLiteral("djbh"), djbh}};
    const db::ResultSet h = c.db().select(
        QStringLiteral("select shjg, compid, zzrq, factid from Dm_TiaoZhenDanZd where djbh = :djbh"), doc);
    if (h.rows.empty())
        throw RefusedError(QStringLiteral("单据 %1 不存在").arg(djbh));
    const db::Row& r = h.rows.front();
    checkDeletable(c, trimmed(r[0]), trimmed(r[1]), r[2].toDateTime(), {trimmed(r[3])});
    c.db().exec(QStringLiteral("delete from Dm_TiaoZhenDanMx where djbh = :djbh"), doc);
    c.db().exec(QStringLiteral("delete from Dm_TiaoZhenDanZd where djbh = :djbh"), doc);
}

// PDm_DiaoBoDan_Delete: deletes transfer @djdh with its lines; an audited transfer and one posted
// in a closed month of its sending or its receiving factory are refused.
void deleteTransfer(ProcContext& c) {
    const QString djbh = c.text(QStringLiteral("@djdh")).trimmed();
    const Params doc{{QStringLiteral("djbh"), djbh}};
    const db::ResultSet h = c.db().select(
        QStringLiteral(
            "select shjg, compid, zzrq, bcfactid, brfactid from Dm_DiaoBoDanZd where djbh = :djbh"),
        doc);
    if (h.rows.empty())
        throw RefusedError(QStringLiteral("单据 %1 不存在").arg(djbh));
    const db::Row& r = h.rows.front();
    checkDeletable(c, trimmed(r[0]), trimmed(r[1]), r[2].toDateTime(), {trimmed(r[3]), trimmed(r[4])});
    c.db().exec(QStringLiteral("delete from Dm_DiaoBoDanMx where djbh = :djbh"), doc);
    c.db().exec(QStringLiteral("delete from Dm_DiaoBoDanZd where djbh = :djbh"), doc);
}

}  // namespace

namespace {

// The filters of a ledger sum as SQL over the ledger m (and the material x, joined when a filter
// needs it), their values bound into p: the company's always, the others when given.
QString ledgerFilters(const LedgerFilter& f, Params& p, QString& materialJoin) {
    p.set(QStringLiteral("compid"), f.compid);
    QString filters;
    const auto equal = [&](const QString& v, const char* column, const char* name) {
        if (v.isEmpty())
            return;
        filters += QStringLiteral(" and %1 = :%2").arg(QLatin1String(column), QLatin1String(name));
        p.set(QString::fromLatin1(name), v);
    };
    equal(f.factid, "m.factid", "factid");
    equal(f.whid, "m.whid", "whid");
    equal(f.matid, "m.matid", "matid");
    if (!f.matname.isEmpty()) {
        filters += QStringLiteral(" and lower(x.mCnName) like :matname");
        p.set(QStringLiteral("matname"), QString(QLatin1Char('%') + f.matname.toLower() + QLatin1Char('%')));
    }
    const std::pair<const QString&, const char*> classes[] = {
        {f.bigClass, "bClsId"}, {f.middleClass, "zClsId"}, {f.smallClass, "mClsId"}};
    for (const auto& [v, column] : classes) {
        if (v.isEmpty())
            continue;
        const QString bind = QString::fromLatin1(column).toLower();
        filters += QStringLiteral(" and x.%1 = :%2").arg(QLatin1String(column), bind);
        p.set(bind, v.toLongLong());
    }
    materialJoin = filters.contains(QLatin1String("x."))
                       ? QStringLiteral(" join Dm_Material x on x.matid = m.matid")
                       : QString();
    return filters;
}

}  // namespace

namespace {

// PostgreSQL only: expression compiling and parallel workers, switched off until the end of the
// transaction (answering what they were), and set back.
constexpr auto kSerialPlanOn =
    R"(select current_setting('jit'), current_setting('max_parallel_workers_per_gather'),
  set_config('jit', 'off', true), set_config('max_parallel_workers_per_gather', '0', true))";
constexpr auto kSerialPlanOff =
    "select set_config('jit', :jit, true), set_config('max_parallel_workers_per_gather', :workers, true)";

}  // namespace

void ledgerPass(db::Connection& db, const std::function<void()>& pass) {
    if (db.engine() != db::Engine::PostgreSQL) {
        pass();
        return;
    }
    const db::ResultSet was = db.select(sql(kSerialPlanOn));
    pass();
    db.select(sql(kSerialPlanOff), {{QStringLiteral("jit"), was.rows.front()[0]},
                                    {QStringLiteral("workers"), was.rows.front()[1]}});
}

// The filters are bound; the breakdown and join texts are the calling procedure's own SQL.
db::ResultSet ledgerSums(db::Connection& c, const LedgerFilter& f, const QString& breakdown,
                         const QString& join, const QDateTime& split, const QDateTime& end) {
    Params p{{QStringLiteral("month"), split}, {QStringLiteral("dayafter"), end}};
    QString materialJoin;
    const QString filters = ledgerFilters(f, p, materialJoin);
    return c.select(QString::fromUtf8(kStockSums).arg(breakdown, materialJoin + join, filters), p);
}

QStringList FoldedKey::columns() const {
    QStringList out;
    qsizetype from = 0;
    for (qsizetype end = key.indexOf('\0'); end >= 0; from = end + 1, end = key.indexOf('\0', from))
        out.push_back(QString::fromUtf8(key.constData() + from, end - from));
    return out;
}

std::vector<FoldedKey> foldLedger(db::Connection& c, const QString& sql, const Params& p, int keyColumns,
                                  int kinds) {
    // The sums of all keys stand in one array, a key's after another's, for few cache misses.
    const size_t book = size_t(2 * kinds), stride = book + 2;
    std::vector<QByteArray> order;
    std::vector<double> sums;
    QHash<QByteArray, size_t> index;
    QByteArray key;
    db::selectEachUtf8(c, sql, p, [&](const std::vector<db::Column>&, const db::Row& r) {
        key.truncate(0);  // keeps its room, unlike clear()
        for (int i = 0; i < keyColumns; ++i) {
            const QVariant& v = r[size_t(i)];
            if (v.typeId() == QMetaType::QByteArray) {
                const QByteArray& bytes = *static_cast<const QByteArray*>(v.constData());
                key.append(bytes.constData(), bytes.size());
            } else {
                key.append(v.toString().toUtf8());
            }
            key.append('\0');
        }
        auto at = index.constFind(key);
        if (at == index.cend()) {
            const QByteArray kept(key.constData(), key.size());
            at = index.insert(kept, order.size());
            order.push_back(kept);
            sums.resize(sums.size() + stride, 0.0);
        }
        double* s = sums.data() + *at * stride;
        const int kind = r[size_t(keyColumns)].toInt();
        const double q = r[size_t(keyColumns) + 1].toDouble(), a = r[size_t(keyColumns) + 2].toDouble();
        if (kind >= 0 && kind < kinds) {
            s[2 * kind] += q;
            s[2 * kind + 1] += a;
        }
        s[book] += q;
        s[book + 1] += a;
    });
    std::vector<FoldedKey> keys;
    keys.reserve(order.size());
    for (size_t k = 0; k < order.size(); ++k)
        keys.push_back({order[k], std::vector<double>(sums.begin() + qsizetype(k * stride),
                                                      sums.begin() + qsizetype((k + 1) * stride))});
    std::sort(keys.begin(), keys.end(), [](const FoldedKey& x, const FoldedKey& y) { return x.key < y.key; });
    return keys;
}

QString ledgerScan(db::Connection& c, const QString& compid, const QString& factid) {
    Params p{{QStringLiteral("compid"), compid}};
    QString sql = QStringLiteral("select count(*) from Dm_StockMove where compid = :compid");
    if (!factid.isEmpty()) {
        sql += QStringLiteral(" and factid = :factid");
        p.set(QStringLiteral("factid"), factid);
    }
    // The highest row number stands for the ledger's size: rows are numbered as they are booked.
    const qlonglong all =
        c.scalar(QStringLiteral("select coalesce(max(rowid), 0) from Dm_StockMove")).toLongLong();
    const qlonglong ours = c.scalar(sql, p).toLongLong();
    return 3 * ours >= all ? QStringLiteral(" not indexed") : QString();
}

QString batchNumberStem(const QString& prefix, bool withFactory, const QString& factid, const QString& style,
                        const QDate& date) {
    const bool longYear = style.trimmed().compare(QLatin1String("YYYYMMDD"), Qt::CaseInsensitive) == 0;
    return prefix + (withFactory ? factid : QString()) +
           date.toString(longYear ? QStringLiteral("yyyyMMdd") : QStringLiteral("yyMMdd"));
}

void registerDmStock() {
    auto& registry = db::ServerRegistry::instance();
    registry.add({QStringLiteral("PDm_StockAudit"),
                  {{QStringLiteral("@djlx"), ParamType::Text, 4, ParamDir::Input},
                   {QStringLiteral("@djbh"), ParamType::Text, 30, ParamDir::Input},
                   {QStringLiteral("@flag"), ParamType::Text, 1, ParamDir::Input},
                   {QStringLiteral("@userid"), ParamType::Text, 10, ParamDir::Input}},
                  stockAudit});
    registry.add({QStringLiteral("PDm_CreateBatchNumber"),
                  {{QStringLiteral("@compid"), ParamType::Text, 2, ParamDir::Input},
                   {QStringLiteral("@bnType"), ParamType::Text, 20, ParamDir::Input},
                   {QStringLiteral("@factid"), ParamType::Text, 2, ParamDir::Input},
                   {QStringLiteral("@whid"), ParamType::Text, 10, ParamDir::Input}},
                  createBatchNumber});
    registry.add({QStringLiteral("rpt_Dm_Mat_Qty"),
                  {{QStringLiteral("@factid"), ParamType::Text, 2, ParamDir::Input},
                   {QStringLiteral("@ddate"), ParamType::Text, 30, ParamDir::Input},
                   {QStringLiteral("@whid"), ParamType::Text, 30, ParamDir::Input},
                   {QStringLiteral("@matid"), ParamType::Text, 50, ParamDir::Input},
                   {QStringLiteral("@matname"), ParamType::Text, 100, ParamDir::Input},
                   {QStringLiteral("@BClsid"), ParamType::Text, 10, ParamDir::Input},
                   {QStringLiteral("@MClsid"), ParamType::Text, 10, ParamDir::Input},
                   {QStringLiteral("@CClsID"), ParamType::Text, 10, ParamDir::Input},
                   {QStringLiteral("@compid"), ParamType::Text, 2, ParamDir::Input},
                   {QStringLiteral("@flag"), ParamType::Integer, 4, ParamDir::Input},
                   {QStringLiteral("@djbh"), ParamType::Text, 30, ParamDir::Input},
                   {QStringLiteral("@tWhid"), ParamType::Text, 1, ParamDir::Input},
                   {QStringLiteral("@tStoreID"), ParamType::Text, 1, ParamDir::Input},
                   {QStringLiteral("@tBNO"), ParamType::Text, 1, ParamDir::Input}},
                  matQty});
    registry.add({QStringLiteral("PDm_TiaoZhenDan_Delete"),
                  {{QStringLiteral("@djbh"), ParamType::Text, 30, ParamDir::Input}},
                  deleteMovement});
    registry.add({QStringLiteral("PDm_DiaoBoDan_Delete"),
                  {{QStringLiteral("@djdh"), ParamType::Text, 30, ParamDir::Input}},
                  deleteTransfer});
}

}  // namespace torva::server::procs
