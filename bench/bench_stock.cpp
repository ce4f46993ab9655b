// The stock query and the month close of the stores over 200,000 movements of the stock ledger
// (2,000 materials in 4 warehouses of one factory, 5 batches, two months), each beside the raw
// engine (sqlite3, libpq; not our layer) doing the same work as plain SQL:
// - the stock query, rpt_Dm_Mat_Qty flag 3 by warehouse and batch, beside one statement giving the
//   same 29 columns in the same rows and order (the sums per class of movement, the names of
//   factory, material, warehouse, unit and classes joined, rows of all-zero figures left out, idno
//   numbered), each cell read into the type ours hands the screen (text as QString, figures as double);
// - the month close, PDm_GuanZhangCalcMx for November, beside one transaction deleting the
//   document's lines and writing the same lines with one insert ... select.
// Both sides' results are compared before either is timed. The ledger is built by the real schema,
// on SQLite and, when TORVA_TEST_PG names a server, on PostgreSQL; TORVA_BENCH_SCALE multiplies the
// movements. Ours is held within 1.3 times the raw engine on each.
#include "bench/benchmain.h"
#include "framework/db/connection.h"
#include "framework/db/storedproc.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using torva::bench::Engine;
using torva::bench::pgExec;
using torva::bench::sqliteExec;
using torva::db::Connection;
using torva::db::Database;
using torva::db::ParamDir;
using torva::db::ParamType;

const int kMoves = 200000 * torva::bench::scale();
constexpr int kMaterials = 2000;
constexpr int kWarehouses = 4;
constexpr int kBatches = 5;
constexpr int kPerStatement = 500;

const char* const kClasses[] = {"S", "I", "O", "R", "B", "BR", "BC", "I"};

QString matid(int m) {
    return QStringLiteral("M%1").arg(m, 4, 10, QLatin1Char('0'));
}

// The factory, warehouses, materials and the movements, in one transaction.
void fill(Connection& biz) {
    biz.begin();
    biz.exec(
        QStringLiteral("insert into pub_factory (compid, factid, factname, factprop) values ('01', '03', "
                       "'一分厂', 3) on conflict do nothing"));
    for (int w = 1; w <= kWarehouses; ++w)
        biz.exec(QStringLiteral(
                     "insert into DM_WareHouseZd (compid, factid, whid, whname) values ('01', '03', :w, :n)"),
                 {{QStringLiteral("w"), QStringLiteral("W%1").arg(w)},
                  {QStringLiteral("n"), QStringLiteral("仓库%1").arg(w)}});
    for (int m = 0; m < kMaterials; m += kPerStatement) {
        QString sql = QStringLiteral("insert into Dm_Material (matid, compid, mCnName, mUnitId) values ");
        for (int k = m; k < m + kPerStatement && k < kMaterials; ++k)
            sql += QStringLiteral("%1('%2', '01', '物料%3', 'PCS')")
                       .arg(k == m ? QString() : QStringLiteral(", "), matid(k))
                       .arg(k);
        biz.exec(sql);
    }
    for (int i = 0; i < kMoves; i += kPerStatement) {
        QString sql = QStringLiteral(
            "insert into Dm_StockMove (djlx, djbh, itemid, side, mclass, compid, factid, whid, storeid, "
            "matid, bno, "
            "zzrq, qty, amt) values ");
        for (int k = i; k < i + kPerStatement; ++k) {
            const char* mclass = kClasses[k % 8];
            const bool in =
                QByteArray(mclass) == "S" || QByteArray(mclass) == "I" || QByteArray(mclass) == "BR";
            const double qty = (in ? 1 : -1) * double(k % 7 + 1);
            const QString date = QStringLiteral("2026-%1-%2 00:00:00")
                                     .arg(k % 3 == 0 ? 10 : 11)
                                     .arg(k % 28 + 1, 2, 10, QLatin1Char('0'));
            sql += QStringLiteral(
                       "%1('TZ', 'D%2', 1, '1', '%3', '01', '03', 'W%4', '', '%5', 'B%6', '%7', %8, %9)")
                       .arg(k == i ? QString() : QStringLiteral(", "))
                       .arg(k)
                       .arg(QLatin1String(mclass))
                       .arg(k % kWarehouses + 1)
                       .arg(matid((k / kWarehouses) % kMaterials))
                       .arg((k / (kWarehouses * kMaterials)) % kBatches)
                       .arg(date)
                       .arg(qty)
                       .arg(qty * 2.5);
        }
        biz.exec(sql);
    }
    biz.exec(
        QStringLiteral("insert into Dm_GuanZhangZd (djbh, djlx, yymm, factid, compid) values ('03GZ1', '2', "
                       "'202611', '03', '01')"));
    biz.commit();
}

// The stock of the factory at the end of November by warehouse and batch: the 29 columns of
// rpt_Dm_Mat_Qty (idno; factory, material, warehouse, location and batch with their names; the 14
// figures; unit and class names), the figures rounded to 4 decimals.
constexpr auto kRawStock = R"(select row_number() over (order by k.factid, k.matid, k.whid, k.bno), k.factid,
  f.factname, k.matid, x.mCnName, k.whid, w.whname, '', '', k.bno, round(k.sqty, 4), round(k.samt, 4),
  round(k.iqty, 4), round(k.iamt, 4), round(k.oqty, 4), round(k.rqty, 4), round(k.ramt, 4), round(k.bqty, 4),
  round(k.brqty, 4), round(k.bramt, 4), round(k.bcqty, 4), round(k.bcamt, 4), round(k.zzqty, 4),
  round(k.zzamt, 4), x.mUnitId, u.uname, b.clsName, z.clsName, s.clsName
from (select m.factid, m.matid, m.whid, m.bno,
    sum(case when m.mclass = 'S' or m.zzrq < '2026-11-01 00:00:00' then m.qty else 0 end) as sqty,
    sum(case when m.mclass = 'S' or m.zzrq < '2026-11-01 00:00:00' then m.amt else 0 end) as samt,
    sum(case when m.mclass = 'I' and m.zzrq >= '2026-11-01 00:00:00' then m.qty else 0 end) as iqty,
    sum(case when m.mclass = 'I' and m.zzrq >= '2026-11-01 00:00:00' then m.amt else 0 end) as iamt,
    -sum(case when m.mclass = 'O' and m.zzrq >= '2026-11-01 00:00:00' then m.qty else 0 end) as oqty,
    -sum(case when m.mclass = 'R' and m.zzrq >= '2026-11-01 00:00:00' then m.qty else 0 end) as rqty,
    -sum(case when m.mclass = 'R' and m.zzrq >= '2026-11-01 00:00:00' then m.amt else 0 end) as ramt,
    -sum(case when m.mclass = 'B' and m.zzrq >= '2026-11-01 00:00:00' then m.qty else 0 end) as bqty,
    sum(case when m.mclass = 'BR' and m.zzrq >= '2026-11-01 00:00:00' then m.qty else 0 end) as brqty,
    sum(case when m.mclass = 'BR' and m.zzrq >= '2026-11-01 00:00:00' then m.amt else 0 end) as bramt,
    -sum(case when m.mclass = 'BC' and m.zzrq >= '2026-11-01 00:00:00' then m.qty else 0 end) as bcqty,
    -sum(case when m.mclass = 'BC' and m.zzrq >= '2026-11-01 00:00:00' then m.amt else 0 end) as bcamt,
    sum(m.qty) as zzqty, sum(m.amt) as zzamt
  from Dm_StockMove m
  where m.compid = '01' and m.factid = '03' and m.zzrq < '2026-12-01 00:00:00'
  group by m.factid, m.matid, m.whid, m.bno) k
left join pub_factory f on f.compid = '01' and f.factid = k.factid
left join Dm_Material x on x.matid = k.matid
left join DM_WareHouseZd w on w.compid = '01' and w.whid = k.whid
left join pub_unit u on u.compid = '01' and u.unitid = x.mUnitId
left join DM_MatClass b on b.id = x.bClsId
left join DM_MatClass z on z.id = x.zClsId
left join DM_MatClass s on s.id = x.mClsId
where abs(k.sqty) >= 0.00005 or abs(k.samt) >= 0.00005 or abs(k.iqty) >= 0.00005 or abs(k.iamt) >= 0.00005
  or abs(k.oqty) >= 0.00005 or abs(k.rqty) >= 0.00005 or abs(k.ramt) >= 0.00005 or abs(k.bqty) >= 0.00005
  or abs(k.brqty) >= 0.00005 or abs(k.bramt) >= 0.00005 or abs(k.bcqty) >= 0.00005
  or abs(k.bcamt) >= 0.00005 or abs(k.zzqty) >= 0.00005 or abs(k.zzamt) >= 0.00005
order by k.factid, k.matid, k.whid, k.bno)";
constexpr int kStockColumns = 29;
// The figures' columns of the stock query (the others are text, but idno).
bool isFigure(int column) {
    return column >= 10 && column < 24;
}

// The close of November for document 03GZ1 by the closing rule: each movement's kind (opening,
// receipt, return, transfer in and out, issue, scrap, adjustment of a count, an increase or a
// decrease document), the sums per key rounded to 4 decimals, the price, the month's audited
// counts joined, lines kept when a figure but the book is not zero or the key was counted.
const char* const kRawClose[] = {
    "delete from Dm_GuanZhangMx where djbh = '03GZ1'",
    R"(insert into Dm_GuanZhangMx (djbh, itemid, matid, whid, storeid, BNO, unitid, sqty, samt, iqty, iamt,
  rqty, ramt, brqty, bramt, bcqty, bcamt, oqty, oamt, bfqty, bfamt, tqty, tamt, zzqty, zzamt, price,
  pdqty, pdamt, eqty, eamt, eprice)
select '03GZ1', row_number() over (order by k.whid, k.storeid, k.matid, k.bno), k.matid, k.whid, k.storeid,
  k.bno, u.mUnitId, k.sqty, k.samt, k.iqty, k.iamt, k.rqty, k.ramt, k.brqty, k.bramt, k.bcqty, k.bcamt,
  k.oqty, k.oamt, k.bfqty, k.bfamt, k.tqty, k.tamt, k.zzqty, k.zzamt,
  case when k.zzqty = 0 then 0 else k.zzamt / k.zzqty end, p.pdqty, p.pdamt, k.zzqty, k.zzamt,
  case when k.zzqty = 0 then 0 else k.zzamt / k.zzqty end
from (select x.whid, x.storeid, x.matid, x.bno,
    round(sum(case when x.k = 0 then x.q else 0 end), 4) as sqty,
    round(sum(case when x.k = 0 then x.a else 0 end), 4) as samt,
    round(sum(case when x.k = 1 then x.q else 0 end), 4) as iqty,
    round(sum(case when x.k = 1 then x.a else 0 end), 4) as iamt,
    round(-sum(case when x.k = 2 then x.q else 0 end), 4) as rqty,
    round(-sum(case when x.k = 2 then x.a else 0 end), 4) as ramt,
    round(sum(case when x.k = 3 then x.q else 0 end), 4) as brqty,
    round(sum(case when x.k = 3 then x.a else 0 end), 4) as bramt,
    round(-sum(case when x.k = 4 then x.q else 0 end), 4) as bcqty,
    round(-sum(case when x.k = 4 then x.a else 0 end), 4) as bcamt,
    round(-sum(case when x.k = 5 then x.q else 0 end), 4) as oqty,
    round(-sum(case when x.k = 5 then x.a else 0 end), 4) as oamt,
    round(-sum(case when x.k = 6 then x.q else 0 end), 4) as bfqty,
    round(-sum(case when x.k = 6 then x.a else 0 end), 4) as bfamt,
    round(sum(case when x.k = 7 then x.q else 0 end), 4) as tqty,
    round(sum(case when x.k = 7 then x.a else 0 end), 4) as tamt,
    round(sum(x.q), 4) as zzqty, round(sum(x.a), 4) as zzamt
  from (select m.whid, m.storeid, m.matid, m.bno, m.qty as q, m.amt as a,
      case when m.mclass = 'S' or m.zzrq < '2026-11-01 00:00:00' then 0
        when m.djlx = 'PD' or (m.djlx = 'TZ' and (m.mclass = 'I' or (m.mclass = 'O' and m.djbh in
          (select t.djbh from Dm_TiaoZhenDanZd t where t.djlx = '5' and t.compid = '01' and t.factid = '03'))))
          then 7
        when m.mclass = 'I' then 1 when m.mclass = 'R' then 2 when m.mclass = 'BR' then 3
        when m.mclass = 'BC' then 4 when m.mclass = 'O' then 5 when m.mclass = 'B' then 6 else 8 end as k
    from Dm_StockMove m
    where m.compid = '01' and m.factid = '03' and m.zzrq < '2026-12-01 00:00:00') x
  group by x.whid, x.storeid, x.matid, x.bno) k
left join Dm_Material u on u.matid = k.matid
left join (select coalesce(l.whid, '') as whid, coalesce(l.storeid, '') as storeid, l.matid,
    coalesce(l.BNO, '') as bno, sum(l.pdqty) as pdqty, sum(l.pdamt) as pdamt
  from Dm_PanDianDanMx l
  join Dm_PanDianDanZd h on h.djbh = l.djbh
  where h.compid = '01' and h.factid = '03' and h.shjg = '1' and coalesce(h.pdfs, '') <= '1'
    and h.zzrq >= '2026-11-01 00:00:00' and h.zzrq < '2026-12-01 00:00:00'
  group by coalesce(l.whid, ''), coalesce(l.storeid, ''), l.matid, coalesce(l.BNO, '')) p
  on p.whid = k.whid and p.storeid = k.storeid and p.matid = k.matid and p.bno = k.bno
where k.sqty <> 0 or k.samt <> 0 or k.iqty <> 0 or k.iamt <> 0 or k.rqty <> 0 or k.ramt <> 0
  or k.brqty <> 0 or k.bramt <> 0 or k.bcqty <> 0 or k.bcamt <> 0 or k.oqty <> 0 or k.oamt <> 0
  or k.bfqty <> 0 or k.bfamt <> 0 or k.tqty <> 0 or k.tamt <> 0 or p.matid is not null)",
};
constexpr auto kCloseLines = "select * from Dm_GuanZhangMx where djbh = '03GZ1' order by itemid";

using Table = std::vector<std::vector<QVariant>>;

torva::db::ResultSet stockQuery(Connection& biz) {
    torva::db::StoredProc proc(biz, QStringLiteral("rpt_Dm_Mat_Qty"));
    const auto text = [&](const char* name, int size, const QString& v) {
        proc.addParam(QString::fromLatin1(name), ParamType::Text, size, ParamDir::Input, v);
    };
    text("@factid", 2, QStringLiteral("03"));
    text("@ddate", 30, QStringLiteral("2026-11-30"));
    for (const auto& [name, size] :
         {std::pair{"@whid", 30}, std::pair{"@matid", 50}, std::pair{"@matname", 100},
          std::pair{"@BClsid", 10}, std::pair{"@MClsid", 10}, std::pair{"@CClsID", 10}})
        text(name, size, QString());
    text("@compid", 2, QStringLiteral("01"));
    proc.addParam(QStringLiteral("@flag"), ParamType::Integer, 4, ParamDir::Input, 3);
    text("@djbh", 30, QString());
    text("@tWhid", 1, QStringLiteral("1"));
    text("@tStoreID", 1, QStringLiteral("0"));
    text("@tBNO", 1, QStringLiteral("1"));
    proc.open();
    return proc.takeResult();
}

// The close of November: our procedure writes the document's lines.
void monthClose(Connection& biz) {
    torva::db::StoredProc proc(biz, QStringLiteral("PDm_GuanZhangCalcMx"));
    const auto text = [&](const char* name, int size, const QString& v) {
        proc.addParam(QString::fromLatin1(name), ParamType::Text, size, ParamDir::Input, v);
    };
    text("@djbh", 30, QStringLiteral("03GZ1"));
    text("@compid", 2, QStringLiteral("01"));
    text("@factid", 2, QStringLiteral("03"));
    text("@yymm", 30, QStringLiteral("202611"));
    proc.execute();
}

// Our databases and the raw engine's handle on them, with the raw stock statement prepared on SQLite.
struct Env : torva::bench::BenchDb {
    using BenchDb::BenchDb;
    sqlite3_stmt* sqliteStock = nullptr;
    ~Env() override { sqlite3_finalize(sqliteStock); }
};

QString sqliteText(sqlite3_stmt* st, int c) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
    return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(st, c)) : QString();
}

Table rawStockSqlite(Env& env) {
    Table out;
    sqlite3_stmt* st = env.sqliteStock;
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::vector<QVariant> row;
        row.reserve(kStockColumns);
        row.emplace_back(qlonglong(sqlite3_column_int64(st, 0)));
        for (int c = 1; c < kStockColumns; ++c)
            row.emplace_back(isFigure(c) ? QVariant(sqlite3_column_double(st, c))
                                         : QVariant(sqliteText(st, c)));
        out.push_back(std::move(row));
    }
    if (sqlite3_reset(st) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(env.sqliteRaw));
    return out;
}

PGresult* pgRun(PGconn* conn, const char* sql) {
    PGresult* r = PQexec(conn, sql);
    if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK) {
        const std::string message = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error(message);
    }
    return r;
}

Table rawStockPg(Env& env) {
    PGresult* r = pgRun(env.pgRaw, kRawStock);
    Table out;
    const int rows = PQntuples(r);
    out.reserve(size_t(rows));
    for (int i = 0; i < rows; ++i) {
        std::vector<QVariant> row;
        row.reserve(kStockColumns);
        row.emplace_back(qlonglong(std::strtoll(PQgetvalue(r, i, 0), nullptr, 10)));
        for (int c = 1; c < kStockColumns; ++c) {
            if (isFigure(c))
                row.emplace_back(std::strtod(PQgetvalue(r, i, c), nullptr));
            else if (PQgetisnull(r, i, c))
                row.emplace_back(QString());
            else
                row.emplace_back(QString::fromUtf8(PQgetvalue(r, i, c), PQgetlength(r, i, c)));
        }
        out.push_back(std::move(row));
    }
    PQclear(r);
    return out;
}

void rawCloseSqlite(Env& env) {
    sqliteExec(env.sqliteRaw, "begin immediate");
    for (const char* statement : kRawClose) sqliteExec(env.sqliteRaw, statement);
    sqliteExec(env.sqliteRaw, "commit");
}

void rawClosePg(Env& env) {
    pgExec(env.pgRaw, "begin");
    for (const char* statement : kRawClose) pgExec(env.pgRaw, statement);
    pgExec(env.pgRaw, "commit");
}

// Two cells alike: figures within a millionth, anything else by its text.
bool sameCell(const QVariant& a, const QVariant& b) {
    bool aNumber = false, bNumber = false;
    const double x = a.toString().toDouble(&aNumber), y = b.toString().toDouble(&bNumber);
    if (aNumber && bNumber)
        return std::abs(x - y) < 1e-6;
    return a.toString() == b.toString();
}

void checkSameTable(const char* what, const Table& ours, const Table& raw) {
    if (ours.empty() || ours.size() != raw.size())
        throw std::runtime_error(std::string(what) + ": " + std::to_string(ours.size()) + " rows of ours, " +
                                 std::to_string(raw.size()) + " raw");
    for (size_t r = 0; r < ours.size(); ++r) {
        if (ours[r].size() != raw[r].size())
            throw std::runtime_error(std::string(what) + ": the rows differ in width");
        for (size_t c = 0; c < ours[r].size(); ++c)
            if (!sameCell(ours[r][c], raw[r][c]))
                throw std::runtime_error(std::string(what) + ": row " + std::to_string(r + 1) + " column " +
                                         std::to_string(c + 1) + " is " +
                                         ours[r][c].toString().toStdString() + " in ours, " +
                                         raw[r][c].toString().toStdString() + " raw");
    }
}

// The cells of ours with the types the screen gets: text, figures as double, idno as a whole number.
void checkStockTypes(const torva::db::ResultSet& ours) {
    for (const auto& row : ours.rows)
        for (int c = 0; c < kStockColumns; ++c) {
            const int type = row[size_t(c)].typeId();
            const int expected = c == 0        ? QMetaType::LongLong
                                 : isFigure(c) ? QMetaType::Double
                                               : QMetaType::QString;
            if (type != expected && !(c > 0 && !isFigure(c) && row[size_t(c)].isNull()))
                throw std::runtime_error("stock query: column " + std::to_string(c + 1) + " of ours is not " +
                                         QMetaType(expected).name());
        }
}

// The document's lines as the raw engine reads them back.
Table closeLinesSqlite(Env& env) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(env.sqliteRaw, kCloseLines, -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(env.sqliteRaw));
    Table out;
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::vector<QVariant> row;
        for (int c = 0; c < sqlite3_column_count(st); ++c) row.emplace_back(sqliteText(st, c));
        out.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    return out;
}

Table closeLinesPg(Env& env) {
    PGresult* r = pgRun(env.pgRaw, kCloseLines);
    Table out;
    for (int i = 0; i < PQntuples(r); ++i) {
        std::vector<QVariant> row;
        for (int c = 0; c < PQnfields(r); ++c)
            row.emplace_back(PQgetisnull(r, i, c) ? QString() : QString::fromUtf8(PQgetvalue(r, i, c)));
        out.push_back(std::move(row));
    }
    PQclear(r);
    return out;
}

template <class RawStock, class RawClose, class Lines>
void checkSame(Env& env, RawStock rawStock, RawClose rawClose, Lines lines) {
    const torva::db::ResultSet ours = stockQuery(*env.biz);
    if (int(ours.columns.size()) != kStockColumns)
        throw std::runtime_error("stock query: ours gives " + std::to_string(ours.columns.size()) +
                                 " columns");
    checkStockTypes(ours);
    checkSameTable("stock query", Table(ours.rows.begin(), ours.rows.end()), rawStock());
    monthClose(*env.biz);
    const Table oursLines = lines();
    rawClose();
    checkSameTable("month close", oursLines, lines());
}

// Statistics first, then both sides' results compared.
void settle(Env& env) {
    if (env.engine == Engine::SQLite) {
        if (sqlite3_prepare_v2(env.sqliteRaw, kRawStock, -1, &env.sqliteStock, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(env.sqliteRaw));
        checkSame(
            env, [&env] { return rawStockSqlite(env); }, [&env] { rawCloseSqlite(env); },
            [&env] { return closeLinesSqlite(env); });
        return;
    }
    // A settled database has been vacuumed and analysed by the server (visibility map and
    // statistics of every table); the fresh one is brought there before measuring.
    env.biz->execScript(QStringLiteral("vacuum analyze"));
    pgExec(env.pgRaw, "set search_path to " + env.settings.schemaName(Database::Business).toStdString());
    checkSame(
        env, [&env] { return rawStockPg(env); }, [&env] { rawClosePg(env); },
        [&env] { return closeLinesPg(env); });
}

size_t oursStock(Env& env) {
    return stockQuery(*env.biz).rows.size();
}
size_t rawStockSqliteRows(Env& env) {
    return rawStockSqlite(env).size();
}
size_t rawStockPgRows(Env& env) {
    return rawStockPg(env).size();
}
void oursClose(Env& env) {
    monthClose(*env.biz);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace torva::bench;
    BenchRun<Env> run;
    run.pgDatabase = "torva_bench_stock";
    run.fill = fill;
    run.settle = settle;
    run.repetitions = 7;
    return benchMain(argc, argv, run,
                     {{"StockQuery",
                       "stock by warehouse and batch",
                       oursStock,
                       perEngine(rawStockSqliteRows, rawStockPgRows),
                       {atMost(1.3)}},
                      {"MonthClose",
                       "month close of November",
                       oursClose,
                       perEngine(rawCloseSqlite, rawClosePg),
                       {atMost(1.3)}}});
}
