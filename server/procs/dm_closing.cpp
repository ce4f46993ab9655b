// Stocktaking, month closing and opening stock of the general stores, over the stock ledger
// (Dm_StockMove, booked by PDm_StockAudit): the book figures of a count (rpt_Dm_Mat_Qty @flag 2),
// the delete of a count, the computed lines of a month's closing document and the delete of a
// closing or opening-stock document.
#include "server/procs/dm_closing.h"

#include "server/procs/dmstock.h"
#include "server/procs/procs.h"

#include "framework/db/bulkrun.h"
#include "framework/db/sqltext.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>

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

double round4(double v) {
    return std::round(v * 10000.0) / 10000.0;
}

QDateTime dayStart(const QDate& d) {
    return QDateTime(d, QTime(0, 0));
}

constexpr auto kCountHeader =
    "select compid, factid, zzrq, bwhid, shjg from Dm_PanDianDanZd where djbh = :djbh";
// Audited stock of one factory (and warehouse) at the end of a day, per key.
constexpr auto kBookStock =
    R"(select m.whid, m.storeid, m.matid, m.bno, sum(cast(m.qty as double precision)),
  sum(cast(m.amt as double precision))
from Dm_StockMove m
where m.compid = :compid and m.factid = :factid and m.zzrq < :dayafter%1
group by m.whid, m.storeid, m.matid, m.bno
order by m.whid, m.matid, m.storeid, m.bno)";
constexpr auto kMainUnits = "select matid, mUnitId from Dm_Material";
constexpr auto kDropCountLines = "delete from Dm_PanDianDanMx where djbh = :djbh";
constexpr auto kInsertCountLine =
    R"(insert into Dm_PanDianDanMx (djbh, itemid, matid, whid, storeid, BNO, unitid, zzqty, pdqty, tzqty,
  zzamt, pdamt, tzamt, price)
values (:djbh, :itemid, :matid, :whid, :storeid, :bno, :unitid, :qty, :qty, 0, :amt, :amt, 0, :price))";

struct Header {
    QString compid, factid;
    QDateTime zzrq;
    QString whid, shjg;
};

Header countHeader(ProcContext& c, const QString& djbh) {
    const db::ResultSet h = c.db().select(sql(kCountHeader), {{QStringLiteral("djbh"), djbh}});
    if (h.rows.empty())
        throw RefusedError(QStringLiteral("单据 %1 不存在").arg(djbh));
    const db::Row& r = h.rows.front();
    return {trimmed(r[0]), trimmed(r[1]), r[2].toDateTime(), trimmed(r[3]), trimmed(r[4])};
}

void checkCountChangeable(ProcContext& c, const Header& h) {
    if (h.shjg == QLatin1String("1"))
        throw RefusedError(QStringLiteral("此单据已经审核，不允许再编辑！"));
    checkMonthOpen(c.db(), h.compid, h.factid, h.zzrq.date());
}

// PDm_PanDianDan_Delete: deletes count @djbh with its lines; an audited count and one posted in a
// closed month are refused.
void deleteCount(ProcContext& c) {
    const QString djbh = c.text(QStringLiteral("@djbh")).trimmed();
    checkCountChangeable(c, countHeader(c, djbh));
    const Params doc{{QStringLiteral("djbh"), djbh}};
    c.db().exec(sql(kDropCountLines), doc);
    c.db().exec(QStringLiteral("delete from Dm_PanDianDanZd where djbh = :djbh"), doc);
}

constexpr auto kClosingHeader = "select compid, factid, yymm, djlx from Dm_GuanZhangZd where djbh = :djbh";
// The lines of a closing document come from the ledger of a factory up to the end of a month, per
// key (warehouse, location, material, batch). Each movement counts in the book (zz) and in one kind
// (kMoveKind), by its class (mclass), its date and the document that booked it:
//   0 S opening      class S, or any movement before the month
//   7 T adjustments  of the month: a count's (PD), an increase's (TZ of class I), a decrease's (TZ of
//                    class O booked by a decrease document, djlx 5)
//   1 I receipts, 2 R returns, 3 BR transfers in, 4 BC transfers out, 5 O issues, 6 B scrap: the
//                    other movements of the month by their class
//   8                any other class: the book only
// the decreasing kinds (R, BC, O, B) shown positive, each figure rounded to 4 decimals and 0 where
// the kind has none. A key is kept when a figure other than the book is not zero or the key was
// counted; lines are numbered 1..n by the key. The engines fold the kinds differently
// (calcClosing).
constexpr auto kMoveKind =
    R"(case when m.mclass = 'S' or m.zzrq < :month then 0
  when m.djlx = 'PD' or (m.djlx = 'TZ' and (m.mclass = 'I' or (m.mclass = 'O' and m.djbh in (select t.djbh
    from Dm_TiaoZhenDanZd t where t.djlx = '5' and t.compid = :compid and t.factid = :factid)))) then 7
  when m.mclass = 'I' then 1 when m.mclass = 'R' then 2 when m.mclass = 'BR' then 3
  when m.mclass = 'BC' then 4 when m.mclass = 'O' then 5 when m.mclass = 'B' then 6 else 8 end)";
// The month's movements of the factory with their kind. %1 kMoveKind, %2 how the ledger is read
// (ledgerScan; empty on PostgreSQL).
constexpr auto kLedgerMoves =
    R"(select m.whid, m.storeid, m.matid, m.bno, %1 as k, m.qty as q, m.amt as a
from Dm_StockMove m%2
where m.compid = :compid and m.factid = :factid and m.zzrq < :next)";
// The month's audited month-end counts of the factory per key.
constexpr auto kMonthCounts =
    R"(select coalesce(l.whid, '') as whid, coalesce(l.storeid, '') as storeid, l.matid,
  coalesce(l.BNO, '') as bno, sum(l.pdqty) as pdqty, sum(l.pdamt) as pdamt
from Dm_PanDianDanMx l
join Dm_PanDianDanZd h on h.djbh = l.djbh
where h.compid = :compid and h.factid = :factid and h.shjg = '1' and coalesce(h.pdfs, '') <= '1'
  and h.zzrq >= :month and h.zzrq < :next
group by coalesce(l.whid, ''), coalesce(l.storeid, ''), l.matid, coalesce(l.BNO, ''))";
// PostgreSQL: the lines in one statement, each figure a sum filtered on the movement's kind.
// "offset 0" keeps the movements a subquery of their own, so each one's kind is worked out once and
// not once per figure. A figure is rounded by its cast to the column's type (half away from zero,
// as round does), which the insert would otherwise apply again. %1 kLedgerMoves, %2 kMonthCounts.
constexpr auto kCalcLines =
    R"(insert into Dm_GuanZhangMx (djbh, itemid, matid, whid, storeid, BNO, unitid, sqty, samt, iqty, iamt,
  rqty, ramt, brqty, bramt, bcqty, bcamt, oqty, oamt, bfqty, bfamt, tqty, tamt, zzqty, zzamt, price,
  pdqty, pdamt, eqty, eamt, eprice)
select :djbh, row_number() over (order by k.whid, k.storeid, k.matid, k.bno), k.matid, k.whid, k.storeid,
  k.bno, u.mUnitId, k.sqty, k.samt, k.iqty, k.iamt, k.rqty, k.ramt, k.brqty, k.bramt, k.bcqty, k.bcamt,
  k.oqty, k.oamt, k.bfqty, k.bfamt, k.tqty, k.tamt, k.zzqty, k.zzamt,
  case when k.zzqty = 0 then 0 else k.zzamt / k.zzqty end, p.pdqty, p.pdamt, k.zzqty, k.zzamt,
  case when k.zzqty = 0 then 0 else k.zzamt / k.zzqty end
from (select x.whid, x.storeid, x.matid, x.bno,
  cast(coalesce(sum(x.q) filter (where x.k = 0), 0) as numeric(18, 4)) as sqty,
  cast(coalesce(sum(x.a) filter (where x.k = 0), 0) as numeric(18, 4)) as samt,
  cast(coalesce(sum(x.q) filter (where x.k = 1), 0) as numeric(18, 4)) as iqty,
  cast(coalesce(sum(x.a) filter (where x.k = 1), 0) as numeric(18, 4)) as iamt,
  cast(coalesce(-sum(x.q) filter (where x.k = 2), 0) as numeric(18, 4)) as rqty,
  cast(coalesce(-sum(x.a) filter (where x.k = 2), 0) as numeric(18, 4)) as ramt,
  cast(coalesce(sum(x.q) filter (where x.k = 3), 0) as numeric(18, 4)) as brqty,
  cast(coalesce(sum(x.a) filter (where x.k = 3), 0) as numeric(18, 4)) as bramt,
  cast(coalesce(-sum(x.q) filter (where x.k = 4), 0) as numeric(18, 4)) as bcqty,
  cast(coalesce(-sum(x.a) filter (where x.k = 4), 0) as numeric(18, 4)) as bcamt,
  cast(coalesce(-sum(x.q) filter (where x.k = 5), 0) as numeric(18, 4)) as oqty,
  cast(coalesce(-sum(x.a) filter (where x.k = 5), 0) as numeric(18, 4)) as oamt,
  cast(coalesce(-sum(x.q) filter (where x.k = 6), 0) as numeric(18, 4)) as bfqty,
  cast(coalesce(-sum(x.a) filter (where x.k = 6), 0) as numeric(18, 4)) as bfamt,
  cast(coalesce(sum(x.q) filter (where x.k = 7), 0) as numeric(18, 4)) as tqty,
  cast(coalesce(sum(x.a) filter (where x.k = 7), 0) as numeric(18, 4)) as tamt,
  cast(sum(x.q) as numeric(18, 4)) as zzqty, cast(sum(x.a) as numeric(18, 4)) as zzamt
  from (%1 offset 0) x
  group by x.whid, x.storeid, x.matid, x.bno) k
left join Dm_Material u on u.matid = k.matid
left join (%2) p on p.whid = k.whid and p.storeid = k.storeid and p.matid = k.matid and p.bno = k.bno
where k.sqty <> 0 or k.samt <> 0 or k.iqty <> 0 or k.iamt <> 0 or k.rqty <> 0 or k.ramt <> 0
  or k.brqty <> 0 or k.bramt <> 0 or k.bcqty <> 0 or k.bcamt <> 0 or k.oqty <> 0 or k.oamt <> 0
  or k.bfqty <> 0 or k.bfamt <> 0 or k.tqty <> 0 or k.tamt <> 0 or p.matid is not null)";
// The lines written n at a time by one statement: %1 the value rows.
constexpr auto kInsertClosingLines =
    R"(insert into Dm_GuanZhangMx (djbh, itemid, matid, whid, storeid, BNO, unitid, sqty, samt, iqty, iamt,
  rqty, ramt, brqty, bramt, bcqty, bcamt, oqty, oamt, bfqty, bfamt, tqty, tamt, zzqty, zzamt, price,
  pdqty, pdamt, eqty, eamt, eprice) values %1)";
constexpr int kLineValues = 31;
// SQLite binds at most 32,766 values a statement.
constexpr int kLinesAtOnce = 64;

QString insertClosingLines(int lines) {
    QString rows;
    for (int l = 0; l < lines; ++l) {
        rows += l == 0 ? QStringLiteral("(") : QStringLiteral(", (");
        for (int v = 0; v < kLineValues; ++v)
            rows += (v == 0 ? QStringLiteral(":v") : QStringLiteral(", :v")) +
                    QString::number(l * kLineValues + v);
        rows += QLatin1Char(')');
    }
    return sql(kInsertClosingLines).arg(rows);
}
constexpr auto kDropClosingLines = "delete from Dm_GuanZhangMx where djbh = :djbh";

QDate monthOf(const QString& yymm) {
    const QDate first = QDate::fromString(yymm.trimmed() + QStringLiteral("01"), QStringLiteral("yyyyMMdd"));
    if (!first.isValid())
        throw RefusedError(QStringLiteral("年月“%1”不正确").arg(yymm));
    return first;
}

QHash<QString, QString> mainUnits(db::Connection& db) {
    QHash<QString, QString> out;
    for (const db::Row& r : db.select(sql(kMainUnits)).rows) out.insert(trimmed(r[0]), trimmed(r[1]));
    return out;
}

// The figures of a closing line in the order of its columns from sqty, the book last.
enum ClosingFigure {
    Sq,
    Sa,
    Iq,
    Ia,
    Rq,
    Ra,
    BRq,
    BRa,
    BCq,
    BCa,
    Oq,
    Oa,
    Bq,
    Ba,
    Tq,
    Ta,
    ZZq,
    ZZa,
    ClosingFigures
};

QString countKey(const QString& whid, const QString& storeid, const QString& matid, const QString& bno) {
    return whid + QLatin1Char('\t') + storeid + QLatin1Char('\t') + matid + QLatin1Char('\t') + bno;
}

// The figure pair of each kind of kMoveKind and its sign (the book is folded apart).
constexpr std::pair<int, double> kKindFigures[] = {{Sq, 1},   {Iq, 1},  {Rq, -1}, {BRq, 1},
                                                   {BCq, -1}, {Oq, -1}, {Bq, -1}, {Tq, 1}};
constexpr int kKinds = int(std::size(kKindFigures));

// SQLite: the lines of closing document djbh from the month's movements summed per key in memory
// (foldLedger): a grouping in SQL would sort every movement or filter each figure of each one.
void foldClosing(db::Connection& db, const Params& month, const QString& compid, const QString& factid,
                 const QString& djbh) {
    const std::vector<FoldedKey> keys = foldLedger(
        db, sql(kLedgerMoves).arg(sql(kMoveKind), ledgerScan(db, compid, factid)), month, 4, kKinds);
    QHash<QString, std::pair<QVariant, QVariant>> counts;
    for (const db::Row& r : db.select(sql(kMonthCounts), month).rows)
        counts.insert(countKey(r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString()),
                      {r[4], r[5]});
    const QHash<QString, QString> units = mainUnits(db);
    const QString insert = insertClosingLines(kLinesAtOnce);
    const QVariant document(djbh);
    int itemid = 0;
    std::vector<QVariant> line(size_t(kLinesAtOnce * kLineValues));
    size_t at = 0;
    for (const FoldedKey& k : keys) {
        std::array<double, ClosingFigures> f{};
        for (int kind = 0; kind < kKinds; ++kind) {
            const auto [at, sign] = kKindFigures[kind];
            f[at] = sign * k.sums[2 * kind];
            f[at + 1] = sign * k.sums[2 * kind + 1];
        }
        f[ZZq] = k.sums[2 * kKinds];
        f[ZZa] = k.sums[2 * kKinds + 1];
        for (double& v : f) v = round4(v) + 0.0;  // no negative zero
        const QStringList key = k.columns();
        const auto counted =
            counts.isEmpty() ? counts.cend() : counts.constFind(countKey(key[0], key[1], key[2], key[3]));
        if (counted == counts.cend() &&
            std::all_of(f.begin(), f.begin() + ZZq, [](double v) { return v == 0; }))
            continue;
        const double price = f[ZZq] == 0 ? 0.0 : f[ZZa] / f[ZZq];
        line[at++] = document;
        line[at++] = ++itemid;
        line[at++] = key[2];
        line[at++] = key[0];
        line[at++] = key[1];
        line[at++] = key[3];
        line[at++] = units.value(key[2]);
        for (double v : f) line[at++] = v;
        line[at++] = price;
        line[at++] = counted == counts.cend() ? QVariant() : counted->first;
        line[at++] = counted == counts.cend() ? QVariant() : counted->second;
        line[at++] = f[ZZq];
        line[at++] = f[ZZa];
        line[at++] = price;
        if (at == line.size()) {
            db::execValues(db, insert, line);
            at = 0;
        }
    }
    if (at > 0) {
        line.resize(at);
        db::execValues(db, insertClosingLines(int(at) / kLineValues), line);
    }
}

// PDm_GuanZhangCalcMx: replaces the lines of closing document @djbh by the month's figures of its
// factory (its own company, factory and month, which the screen passes as @compid, @factid and
// @yymm) by the closing rule (above kMoveKind): opening s, receipts i, returns r, transfers in
// br and out bc, issues o, scrap bf, adjustments t; book zz = s + i − r + br − bc − o − bf + t at
// price zzamt / zzqty (0 at 0); pd the month's audited month-end counts (empty when none); closing
// e = book, the counts being booked already. Amounts are those booked. The factory's row lock
// (lockFactories) is taken before the sums, so an audit of the factory in progress is waited for
// and counted.
void calcClosing(ProcContext& c) {
    const QString djbh = c.text(QStringLiteral("@djbh")).trimmed();
    const Params doc{{QStringLiteral("djbh"), djbh}};
    const db::ResultSet h = c.db().select(sql(kClosingHeader), doc);
    if (h.rows.empty())
        throw RefusedError(QStringLiteral("单据 %1 不存在").arg(djbh));
    const db::Row& hr = h.rows.front();
    if (trimmed(hr[3]) != QLatin1String("2"))
        throw RefusedError(QStringLiteral("单据 %1 不是关帐单").arg(djbh));
    const QDate first = monthOf(trimmed(hr[2]));
    const QString compid = trimmed(hr[0]), factid = trimmed(hr[1]);
    lockFactories(c.db(), compid, {factid});
    const Params month{{QStringLiteral("compid"), compid},
                       {QStringLiteral("factid"), factid},
                       {QStringLiteral("month"), dayStart(first)},
                       {QStringLiteral("next"), dayStart(first.addMonths(1))}};
    c.db().exec(sql(kDropClosingLines), doc);
    if (c.db().engine() == db::Engine::SQLite) {
        foldClosing(c.db(), month, compid, factid, djbh);
        return;
    }
    Params lines = month;
    lines.set(QStringLiteral("djbh"), djbh);
    ledgerPass(c.db(), [&] {
        c.db().exec(sql(kCalcLines).arg(sql(kLedgerMoves).arg(sql(kMoveKind), QString()), sql(kMonthCounts)),
                    lines);
    });
}

// Later business of an opening-stock document: for its company and factory, a closing document
// of its month or later, or a receipt, movement document, audited count or transfer (sending or
// receiving) posted in its month or later.
constexpr auto kLaterBusiness =
    R"(select (select count(*) from Dm_GuanZhangZd where compid = :compid and factid = :factid and djlx = '2'
           and yymm >= :yymm)
     + (select count(*) from Dm_JinHuoDanZd where compid = :compid and factid = :factid and zzrq >= :first)
     + (select count(*) from Dm_TiaoZhenDanZd where compid = :compid and factid = :factid and zzrq >= :first)
     + (select count(*) from Dm_PanDianDanZd where compid = :compid and factid = :factid and shjg = '1'
           and zzrq >= :first)
     + (select count(*) from Dm_DiaoBoDanZd where compid = :compid and zzrq >= :first
           and (factid = :factid or bcfactid = :factid or brfactid = :factid)))";

// PDm_GuanZhangDelete: deletes closing or opening-stock document @djbh with its lines. A month's
// closing document is refused while a later month of its factory is closed; an opening-stock
// document is refused while later business exists, and its movements leave the ledger with it.
void deleteClosing(ProcContext& c) {
    const QString djbh = c.text(QStringLiteral("@djbh")).trimmed();
    const Params doc{{QStringLiteral("djbh"), djbh}};
    const db::ResultSet h = c.db().select(sql(kClosingHeader), doc);
    if (h.rows.empty())
        throw RefusedError(QStringLiteral("单据 %1 不存在").arg(djbh));
    const db::Row& r = h.rows.front();
    const QString compid = trimmed(r[0]), factid = trimmed(r[1]), yymm = trimmed(r[2]), djlx = trimmed(r[3]);
    const Params month{{QStringLiteral("compid"), compid},
                       {QStringLiteral("factid"), factid},
                       {QStringLiteral("yymm"), yymm}};
    if (djlx == QLatin1String("1")) {
        Params later = month;
        later.set(QStringLiteral("first"), dayStart(monthOf(yymm)));
        if (c.db().scalar(sql(kLaterBusiness), later).toInt() > 0)
            throw RefusedError(QStringLiteral("已经存在后续业务数据,不能删除！"));
        db::StoredProc unbook(c.db(), QStringLiteral("PDm_StockAudit"));
        unbook.addParam(QStringLiteral("@djlx"), ParamType::Text, 4, ParamDir::Input, QStringLiteral("QZ"));
        unbook.addParam(QStringLiteral("@djbh"), ParamType::Text, 30, ParamDir::Input, djbh);
        unbook.addParam(QStringLiteral("@flag"), ParamType::Text, 1, ParamDir::Input, QStringLiteral("0"));
        unbook.addParam(QStringLiteral("@userid"), ParamType::Text, 10, ParamDir::Input, QString());
        unbook.execute();
    } else if (c.db()
                   .scalar(QStringLiteral("select count(*) from Dm_GuanZhangZd where compid = :compid and "
                                          "factid = :factid and djlx = '2' and yymm > :yymm"),
                           month)
                   .toInt() > 0) {
        throw RefusedError(QStringLiteral("以后月份已经关帐，不能删除！"));
    }
    c.db().exec(sql(kDropClosingLines), doc);
    c.db().exec(QStringLiteral("delete from Dm_GuanZhangZd where djbh = :djbh"), doc);
}

}  // namespace

constexpr auto kClosedMonth =
    R"(select count(*) from Dm_GuanZhangZd where compid = :compid and factid = :factid
and djlx = '2' and yymm = :yymm)";

void checkMonthOpen(db::Connection& db, const QString& compid, const QString& factid, const QDate& day) {
    if (!day.isValid())
        return;
    if (db.scalar(sql(kClosedMonth), {{QStringLiteral("compid"), compid},
                                      {QStringLiteral("factid"), factid},
                                      {QStringLiteral("yymm"), day.toString(QStringLiteral("yyyyMM"))}})
            .toInt() > 0)
        throw RefusedError(QStringLiteral("已经关帐，不允许再编辑！"));
}

constexpr auto kLockFactory =
    "update pub_factory set factid = factid where compid = :compid and factid = :factid";

void lockFactories(db::Connection& db, const QString& compid, QStringList factories) {
    factories.sort();
    factories.removeDuplicates();
    for (const QString& factid : factories)
        db.exec(sql(kLockFactory), {{QStringLiteral("compid"), compid}, {QStringLiteral("factid"), factid}});
}

// rpt_Dm_Mat_Qty @flag 2: the lines of count @djbh become one per location, batch and material of
// its warehouse (every warehouse of its factory when it names none) with non-zero audited stock
// at the end of its posting date, numbered 1..n, the book figures zzqty/zzamt in the material's
// main unit and the counted pdqty/pdamt set to them, so an untouched line adjusts nothing. The
// count's own factory, warehouse and posting date are used; an audited count and one in a closed
// month are refused.
void fillCountLines(ProcContext& c) {
    const QString djbh = c.text(QStringLiteral("@djbh")).trimmed();
    const Header h = countHeader(c, djbh);
    checkCountChangeable(c, h);
    if (!h.zzrq.isValid())
        throw RefusedError(QStringLiteral("单据 %1 没有帐载日期").arg(djbh));
    Params p{{QStringLiteral("compid"), h.compid},
             {QStringLiteral("factid"), h.factid},
             {QStringLiteral("dayafter"), dayStart(h.zzrq.date().addDays(1))}};
    QString filter;
    if (!h.whid.isEmpty()) {
        filter = QStringLiteral(" and m.whid = :whid");
        p.set(QStringLiteral("whid"), h.whid);
    }
    const db::ResultSet stock = c.db().select(sql(kBookStock).arg(filter), p);
    const Params doc{{QStringLiteral("djbh"), djbh}};
    c.db().exec(sql(kDropCountLines), doc);
    const QHash<QString, QString> units = mainUnits(c.db());
    int itemid = 0;
    for (const db::Row& r : stock.rows) {
        const double qty = round4(r[4].toDouble()), amt = round4(r[5].toDouble());
        if (std::abs(qty) < 0.00005)
            continue;
        Params row = doc;
        row.set(QStringLiteral("itemid"), ++itemid);
        row.set(QStringLiteral("whid"), trimmed(r[0]));
        row.set(QStringLiteral("storeid"), trimmed(r[1]));
        row.set(QStringLiteral("matid"), trimmed(r[2]));
        row.set(QStringLiteral("bno"), trimmed(r[3]));
        row.set(QStringLiteral("unitid"), units.value(trimmed(r[2])));
        row.set(QStringLiteral("qty"), qty);
        row.set(QStringLiteral("amt"), amt);
        row.set(QStringLiteral("price"), qty > 0 ? amt / qty : 0.0);
        c.db().exec(sql(kInsertCountLine), row);
    }
}

void registerDmClosing() {
    auto& registry = db::ServerRegistry::instance();
    registry.add({QStringLiteral("PDm_PanDianDan_Delete"),
                  {{QStringLiteral("@djbh"), ParamType::Text, 30, ParamDir::Input}},
                  deleteCount});
    registry.add({QStringLiteral("PDm_GuanZhangCalcMx"),
                  {{QStringLiteral("@djbh"), ParamType::Text, 30, ParamDir::Input},
                   {QStringLiteral("@compid"), ParamType::Text, 2, ParamDir::Input},
                   {QStringLiteral("@factid"), ParamType::Text, 2, ParamDir::Input},
                   {QStringLiteral("@yymm"), ParamType::Text, 30, ParamDir::Input}},
                  calcClosing});
    registry.add({QStringLiteral("PDm_GuanZhangDelete"),
                  {{QStringLiteral("@djbh"), ParamType::Text, 30, ParamDir::Input}},
                  deleteClosing});
}

}  // namespace torva::server::procs
