// The stores and purchasing reports of the report screen (TfrmDmBaseReport): the lines of
// requisitions, purchase orders, goods receipts, issues, returns, scrap and transfers, one row a
// line (@flag '1') or summed per material, unit and party ('2'), and the movements of the stock
// ledger per warehouse and material between two days (进耗存, over ledgerSums of dmstock.cpp).
// Every procedure takes the same thirteen parameters.
#include "server/procs/procs.h"

#include "server/procs/dmstock.h"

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

double round4(double v) {
    return std::round(v * 10000.0) / 10000.0;
}

// The day of a date-time column as yyyy-MM-dd, whichever way the engine hands it back.
QString dayText(const QVariant& v) {
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd"));
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return v.toString().trimmed().left(10);
}

// The thirteen parameters, read and checked once.
struct ReportFilter {
    QString compid, factid, flag, whid, matid, matname, deptid, vendid;
    qlonglong big = 0, middle = 0, small = 0;
    QDateTime from, dayAfter;  // the first day's start and the day after the last
};

ReportFilter readFilter(ProcContext& c) {
    ReportFilter f;
    f.flag = c.text(QStringLiteral("@flag")).trimmed();
    if (f.flag != QLatin1String("1") && f.flag != QLatin1String("2"))
        throw RefusedError(QStringLiteral("查询类型不正确！"));
    const QDateTime from = c.date(QStringLiteral("@bdate")), to = c.date(QStringLiteral("@edate"));
    if (!from.isValid() || !to.isValid())
        throw RefusedError(QStringLiteral("起止日期不能为空！"));
    f.from = QDateTime(from.date(), QTime(0, 0));
    f.dayAfter = QDateTime(to.date().addDays(1), QTime(0, 0));
    f.compid = c.text(QStringLiteral("@compid")).trimmed();
    f.factid = c.text(QStringLiteral("@factid")).trimmed();
    f.whid = c.text(QStringLiteral("@whid")).trimmed();
    f.matid = c.text(QStringLiteral("@matid")).trimmed();
    f.matname = c.text(QStringLiteral("@matname")).trimmed();
    f.deptid = c.text(QStringLiteral("@deptid")).trimmed();
    f.vendid = c.text(QStringLiteral("@vendid")).trimmed();
    f.big = c.integer(QStringLiteral("@bClsID"));
    f.middle = c.integer(QStringLiteral("@mClsID"));
    f.small = c.integer(QStringLiteral("@sClsID"));
    return f;
}

// One document kind: its lines statement and the conditions of the filters. The statement
// selects, in this order, number, date, itemid, matid, unitid, quantity, price, amount, party
// code, party name, shjg, material name and size (matSP), with x the material (left joined), and takes
// the filters at %1; kind, when given, is bound as :djlx.
struct DocumentReport {
    const char* numberCaption;
    const char* dateCaption;
    const char* qtyCaption;
    const char* partyCaption;  // nullptr: the kind has no party
    const char* lines;
    const char* kind;
    const char* factory;     // on :factid
    const char* warehouse;   // on :whid
    const char* department;  // on :deptid; nullptr: the kind has none
    const char* vendor;      // on :vendid; nullptr: the kind has none
};

constexpr auto kRequisitionLines =
    R"(select h.qgdh, h.qgrq, l.itemid, l.matid, l.unitid, l.qgqty, null, null, h.qgbm, d.name, h.shjg,
  x.mCnName, x.matSP
from Dm_QingGouZd h
join Dm_QingGouMx l on l.qgdh = h.qgdh
left join Dm_Material x on x.matid = l.matid
left join pub_dept d on d.compid = h.compid and d.deptid = h.qgbm
where h.compid = :compid and h.qgrq >= :bdate and h.qgrq < :dayafter%1
order by h.qgrq, h.qgdh, l.itemid)";
constexpr auto kPurchaseLines =
    R"(select h.purid, h.pudate, l.itemid, l.matid, l.unitid, l.cgqty, l.price, l.amt, h.csbm, s.shortname, h.shjg,
  x.mCnName, x.matSP
from Dm_PurchaseZd h
join Dm_PurchaseMx l on l.purid = h.purid
left join Dm_Material x on x.matid = l.matid
left join scm_Supplyer s on s.compid = h.compid and s.vendid = h.csbm
where h.compid = :compid and h.pudate >= :bdate and h.pudate < :dayafter%1
order by h.pudate, h.purid, l.itemid)";
constexpr auto kReceiptLines =
    R"(select h.jhdh, h.zzrq, l.itemid, l.matid, l.unitid, l.iqty, l.iprice, l.iamt, h.csbm, s.shortname, h.shjg,
  x.mCnName, x.matSP
from Dm_JinHuoDanZd h
join Dm_JinHuoDanMx l on l.jhdh = h.jhdh
left join Dm_Material x on x.matid = l.matid
left join scm_Supplyer s on s.compid = h.compid and s.vendid = h.csbm
where h.compid = :compid and h.zzrq >= :bdate and h.zzrq < :dayafter%1
order by h.zzrq, h.jhdh, l.itemid)";
// Movement documents of kind :djlx with their department.
constexpr auto kMovementLines =
    R"(select h.djbh, h.zzrq, l.itemid, l.matid, l.unitid, l.llqty, l.price, l.amt, h.deptid, d.name, h.shjg,
  x.mCnName, x.matSP
from Dm_TiaoZhenDanZd h
join Dm_TiaoZhenDanMx l on l.djbh = h.djbh
left join Dm_Material x on x.matid = l.matid
left join pub_dept d on d.compid = h.compid and d.deptid = h.deptid
where h.compid = :compid and h.djlx = :djlx and h.zzrq >= :bdate and h.zzrq < :dayafter%1
order by h.zzrq, h.djbh, l.itemid)";
// Returns go back to the vendor: movement documents of kind :djlx with their supplier.
constexpr auto kReturnLines =
    R"(select h.djbh, h.zzrq, l.itemid, l.matid, l.unitid, l.llqty, l.price, l.amt, h.csbm, s.shortname, h.shjg,
  x.mCnName, x.matSP
from Dm_TiaoZhenDanZd h
join Dm_TiaoZhenDanMx l on l.djbh = h.djbh
left join Dm_Material x on x.matid = l.matid
left join scm_Supplyer s on s.compid = h.compid and s.vendid = h.csbm
where h.compid = :compid and h.djlx = :djlx and h.zzrq >= :bdate and h.zzrq < :dayafter%1
order by h.zzrq, h.djbh, l.itemid)";
constexpr auto kTransferLines =
    R"(select h.djbh, h.zzrq, l.itemid, l.matid, l.unitid, l.dbqty, l.price, l.amt, null, null, h.shjg,
  x.mCnName, x.matSP
from Dm_DiaoBoDanZd h
join Dm_DiaoBoDanMx l on l.djbh = h.djbh
left join Dm_Material x on x.matid = l.matid
where h.compid = :compid and h.zzrq >= :bdate and h.zzrq < :dayafter%1
order by h.zzrq, h.djbh, l.itemid)";

constexpr DocumentReport kRequisitions{.numberCaption = "请购单号",
                                       .dateCaption = "请购日期",
                                       .qtyCaption = "请购数量",
                                       .partyCaption = "请购部门",
                                       .lines = kRequisitionLines,
                                       .kind = nullptr,
                                       .factory = "h.factid = :factid",
                                       .warehouse = "l.whid = :whid",
                                       .department = "h.qgbm = :deptid",
                                       .vendor = nullptr};
constexpr DocumentReport kPurchases{.numberCaption = "采购单号",
                                    .dateCaption = "采购日期",
                                    .qtyCaption = "采购数量",
                                    .partyCaption = "供应商",
                                    .lines = kPurchaseLines,
                                    .kind = nullptr,
                                    .factory = "h.factid = :factid",
                                    .warehouse = "l.whid = :whid",
                                    .department = "h.deptid = :deptid",
                                    .vendor = "h.csbm = :vendid"};
constexpr DocumentReport kReceipts{.numberCaption = "进货单号",
                                   .dateCaption = "帐载日期",
                                   .qtyCaption = "进货数量",
                                   .partyCaption = "供应商",
                                   .lines = kReceiptLines,
                                   .kind = nullptr,
                                   .factory = "h.factid = :factid",
                                   .warehouse = "l.whid = :whid",
                                   .department = "h.jhbm = :deptid",
                                   .vendor = "h.csbm = :vendid"};
constexpr DocumentReport kIssues{.numberCaption = "领料单号",
                                 .dateCaption = "帐载日期",
                                 .qtyCaption = "领料数量",
                                 .partyCaption = "领料部门",
                                 .lines = kMovementLines,
                                 .kind = "1",
                                 .factory = "h.factid = :factid",
                                 .warehouse = "l.whid = :whid",
                                 .department = "h.deptid = :deptid",
                                 .vendor = nullptr};
constexpr DocumentReport kReturns{.numberCaption = "退货单号",
                                  .dateCaption = "帐载日期",
                                  .qtyCaption = "退货数量",
                                  .partyCaption = "供应商",
                                  .lines = kReturnLines,
                                  .kind = "2",
                                  .factory = "h.factid = :factid",
                                  .warehouse = "l.whid = :whid",
                                  .department = "h.deptid = :deptid",
                                  .vendor = "h.csbm = :vendid"};
constexpr DocumentReport kScrap{.numberCaption = "报废单号",
                                .dateCaption = "帐载日期",
                                .qtyCaption = "报废数量",
                                .partyCaption = "报废部门",
                                .lines = kMovementLines,
                                .kind = "3",
                                .factory = "h.factid = :factid",
                                .warehouse = "l.whid = :whid",
                                .department = "h.deptid = :deptid",
                                .vendor = nullptr};
// A transfer belongs to the factory and the warehouse that send it and to those that receive it.
constexpr DocumentReport kTransfers{.numberCaption = "调拨单号",
                                    .dateCaption = "帐载日期",
                                    .qtyCaption = "调拨数量",
                                    .partyCaption = nullptr,
                                    .lines = kTransferLines,
                                    .kind = nullptr,
                                    .factory = "h.bcfactid = :factid or h.brfactid = :factid",
                                    .warehouse = "l.owhid = :whid or l.iwhid = :whid",
                                    .department = nullptr,
                                    .vendor = nullptr};

// The columns of a lines statement.
enum LineColumn {
    Number,
    Date,
    Item,
    Matid,
    Unit,
    Qty,
    Price,
    Amt,
    Party,
    PartyName,
    Audit,
    MatName,
    MatSpec
};

// The bound filters of a document kind. The factory always applies (an empty one finds nothing);
// every other filter only when given.
QString documentFilters(const DocumentReport& r, const ReportFilter& f, Params& p) {
    QString out = QStringLiteral(" and (%1)").arg(QLatin1String(r.factory));
    p.set(QStringLiteral("factid"), f.factid);
    if (r.kind)
        p.set(QStringLiteral("djlx"), QString::fromLatin1(r.kind));
    const auto when = [&](const char* condition, const QString& v, const char* name) {
        if (!condition || v.isEmpty())
            return;
        out += QStringLiteral(" and (%1)").arg(QLatin1String(condition));
        p.set(QString::fromLatin1(name), v);
    };
    when(r.warehouse, f.whid, "whid");
    when("l.matid = :matid", f.matid, "matid");
    when(r.department, f.deptid, "deptid");
    when(r.vendor, f.vendid, "vendid");
    if (!f.matname.isEmpty()) {
        out += QStringLiteral(" and lower(x.mCnName) like :matname");
        p.set(QStringLiteral("matname"), QString(QLatin1Char('%') + f.matname.toLower() + QLatin1Char('%')));
    }
    const std::pair<qlonglong, const char*> classes[] = {
        {f.big, "bClsId"}, {f.middle, "zClsId"}, {f.small, "mClsId"}};
    for (const auto& [id, column] : classes) {
        if (id == 0)
            continue;
        const QString bind = QString::fromLatin1(column).toLower();
        out += QStringLiteral(" and x.%1 = :%2").arg(QLatin1String(column), bind);
        p.set(bind, id);
    }
    return out;
}

void addColumn(db::ResultSet& out, const char* name, db::FieldType type) {
    out.columns.push_back({QString::fromUtf8(name), type, {}, {}});
}

QVariant number(const QVariant& v) {
    return v.isNull() ? QVariant() : QVariant(round4(v.toDouble()));
}

// The least rule of the six document reports: the lines of company @compid and factory @factid
// whose document date falls in @bdate..@edate by day, both ends included, audited or not; the
// other filters each when given (@whid, @matid, @deptid, @vendid equal where the kind has the
// column, @matname contained in the material's name, the class ids when not 0 equal to the
// material's classes). @flag '1': a row a line by date, number and line, with the audit state;
// '2': a row per material, unit and party (lines in different units are not added together)
// with the summed quantity and amount and their mean price, by material, party and unit. The
// first column is the sort key, then 项次 from 1.
void documentReport(ProcContext& c, const DocumentReport& r) {
    const ReportFilter f = readFilter(c);
    Params p{{QStringLiteral("compid"), f.compid},
             {QStringLiteral("bdate"), f.from},
             {QStringLiteral("dayafter"), f.dayAfter}};
    const QString filters = documentFilters(r, f, p);
    const db::ResultSet lines = c.db().select(QString::fromUtf8(r.lines).arg(filters), p);
    const bool party = r.partyCaption != nullptr;
    const auto partyText = [](const db::Row& l) {
        const QString name = trimmed(l[PartyName]);
        return name.isEmpty() ? trimmed(l[Party]) : name;
    };

    db::ResultSet out;
    addColumn(out, "sortkey", db::FieldType::String);
    addColumn(out, "项次", db::FieldType::Integer);
    addColumn(out, "物料编码", db::FieldType::String);
    qlonglong item = 0;
    if (f.flag == QLatin1String("1")) {
        addColumn(out, r.numberCaption, db::FieldType::String);
        addColumn(out, r.dateCaption, db::FieldType::String);
        for (const char* n : {"物料名称", "规格型号", "单位"}) addColumn(out, n, db::FieldType::String);
        addColumn(out, r.qtyCaption, db::FieldType::Float);
        addColumn(out, "单价", db::FieldType::Float);
        addColumn(out, "金额", db::FieldType::Float);
        if (party)
            addColumn(out, r.partyCaption, db::FieldType::String);
        addColumn(out, "审核状态", db::FieldType::String);
        out.rows.reserve(lines.rows.size());
        for (const db::Row& l : lines.rows) {
            const QString day = dayText(l[Date]);
            db::Row row{QString(day + QLatin1Char('|') + trimmed(l[Number]) + QLatin1Char('|') +
                                QStringLiteral("%1").arg(l[Item].toLongLong(), 6, 10, QLatin1Char('0'))),
                        ++item,
                        trimmed(l[Matid]),
                        trimmed(l[Number]),
                        day,
                        l[MatName].toString(),
                        l[MatSpec].toString(),
                        trimmed(l[Unit]),
                        number(l[Qty]),
                        number(l[Price]),
                        number(l[Amt])};
            if (party)
                row.push_back(partyText(l));
            row.push_back(trimmed(l[Audit]) == QLatin1String("1") ? QStringLiteral("已审核")
                                                                  : QStringLiteral("未审核"));
            out.rows.push_back(std::move(row));
        }
        c.addResult(std::move(out));
        return;
    }

    struct Sum {
        QString name, matSize, party;
        double qty = 0;
        std::optional<double> amt;
    };
    std::map<std::array<QString, 3>, Sum> sums;  // by material, party code and unit
    for (const db::Row& l : lines.rows) {
        Sum& s = sums[{trimmed(l[Matid]), party ? trimmed(l[Party]) : QString(), trimmed(l[Unit])}];
        s.name = l[MatName].toString();
        s.matSize = l[MatSpec].toString();
        s.party = party ? partyText(l) : QString();
        s.qty += l[Qty].toDouble();
        if (!l[Amt].isNull())
            s.amt = s.amt.value_or(0) + l[Amt].toDouble();
    }
    for (const char* n : {"物料名称", "规格型号", "单位"}) addColumn(out, n, db::FieldType::String);
    addColumn(out, r.qtyCaption, db::FieldType::Float);
    addColumn(out, "单价", db::FieldType::Float);
    addColumn(out, "金额", db::FieldType::Float);
    if (party)
        addColumn(out, r.partyCaption, db::FieldType::String);
    for (const auto& [key, s] : sums) {
        const double qty = round4(s.qty);
        QVariant price;
        if (s.amt && std::abs(qty) >= 0.00005)
            price = std::round(*s.amt / qty * 1000000.0) / 1000000.0;
        db::Row row{QString(key[0] + QLatin1Char('|') + key[1] + QLatin1Char('|') + key[2]),
                    ++item,
                    key[0],
                    s.name,
                    s.matSize,
                    key[2],
                    qty,
                    price,
                    s.amt ? QVariant(round4(*s.amt)) : QVariant()};
        if (party)
            row.push_back(s.party);
        out.rows.push_back(std::move(row));
    }
    c.addResult(std::move(out));
}

// The figures of a row of the movement report, in the order of its columns.
enum Jhc {
    Sqty,
    Samt,
    Receipt,
    TransferIn,
    AdjustUp,
    InQty,
    InAmt,
    Issue,
    Return,
    Scrap,
    TransferOut,
    AdjustDown,
    OutQty,
    OutAmt,
    Eqty,
    Eamt,
    JhcFigures
};
constexpr const char* kJhcCaptions[JhcFigures] = {
    "期初数量", "期初金额", "进货数量", "拨入数量", "调增数量", "收入数量", "收入金额", "领料数量",
    "退货数量", "报废数量", "拨出数量", "调减数量", "发出数量", "发出金额", "期末数量", "期末金额"};

// The movement documents are told apart by their own kind: issues ('1') and decreases ('5') are
// both class O in the ledger.
constexpr auto kJhcBreakdown = ", m.whid, m.djlx, k.djlx";
constexpr auto kJhcJoin = " left join Dm_TiaoZhenDanZd k on m.djlx = 'TZ' and k.djbh = m.djbh";
constexpr auto kJhcMaterials = "select matid, mCnName, matSP, mUnitId from Dm_Material";
constexpr auto kJhcWarehouses = "select whid, whname from DM_WareHouseZd where compid = :compid";

// Adds one grouped ledger sum of the range (quantity q, amount a, signed as booked) to a row.
void addMovement(std::array<double, JhcFigures>& f, const QString& mclass, const QString& djlx,
                 const QString& kind, double q, double a) {
    int figure = -1;
    bool in = q >= 0;
    if (mclass == QLatin1String("S")) {
        f[Sqty] += q;
        f[Samt] += a;
        return;
    }
    if (mclass == QLatin1String("I")) {
        figure = djlx == QLatin1String("JH") ? Receipt : AdjustUp;
        in = true;
    } else if (mclass == QLatin1String("O")) {
        figure = djlx == QLatin1String("TZ") && kind == QLatin1String("1") ? Issue : AdjustDown;
        in = false;
    } else if (mclass == QLatin1String("R")) {
        figure = Return;
        in = false;
    } else if (mclass == QLatin1String("B")) {
        figure = Scrap;
        in = false;
    } else if (mclass == QLatin1String("BR")) {
        figure = TransferIn;
        in = true;
    } else if (mclass == QLatin1String("BC")) {
        figure = TransferOut;
        in = false;
    } else {
        figure = in ? AdjustUp : AdjustDown;
    }
    if (in) {
        f[size_t(figure)] += q;
        f[InQty] += q;
        f[InAmt] += a;
    } else {
        f[size_t(figure)] -= q;
        f[OutQty] -= q;
        f[OutAmt] -= a;
    }
}

// rpt_Dm_MatJHC_TotalMx: the audited stock of company @compid and factory @factid per warehouse
// and material over @bdate..@edate by day, from the stock ledger. Opening = every movement before
// @bdate and the opening-stock documents up to @edate; then the range's receipts, transfers in and
// adjustments up (increases, counts over) as in, issues, returns, scrap, transfers out and
// adjustments down (decreases, counts short) as out, with their amounts; closing = opening + in −
// out, which on the day of the last movement is the balance of VDm_MatQty_BNO. The filters as the
// document reports (@deptid and @vendid do not apply to the ledger); @flag '1' and '2' give the
// same rows. Rows whose every figure is zero are left out; rows by warehouse and material.
void movementReport(ProcContext& c) {
    const ReportFilter f = readFilter(c);
    db::ResultSet out;
    addColumn(out, "sortkey", db::FieldType::String);
    addColumn(out, "项次", db::FieldType::Integer);
    for (const char* n : {"物料编码", "仓库编号", "仓库名称", "物料名称", "规格型号", "单位"})
        addColumn(out, n, db::FieldType::String);
    for (const char* n : kJhcCaptions) addColumn(out, n, db::FieldType::Float);
    if (f.factid.isEmpty()) {
        c.addResult(std::move(out));
        return;
    }
    const auto classId = [](qlonglong id) { return id == 0 ? QString() : QString::number(id); };
    const LedgerFilter filter{f.compid,       f.factid,          f.whid,          f.matid, f.matname,
                              classId(f.big), classId(f.middle), classId(f.small)};
    const db::ResultSet sums = ledgerSums(c.db(), filter, QString::fromLatin1(kJhcBreakdown),
                                          QString::fromLatin1(kJhcJoin), f.from, f.dayAfter);
    // factid, matid, whid, djlx, kind, mclass, qty, amt, qty before, amt before
    std::map<std::pair<QString, QString>, std::array<double, JhcFigures>> rows;  // by whid, matid
    for (const db::Row& r : sums.rows) {
        auto [it, added] = rows.try_emplace({trimmed(r[2]), trimmed(r[1])});
        if (added)
            it->second.fill(0);
        std::array<double, JhcFigures>& figures = it->second;
        const double before = r[8].toDouble(), beforeAmt = r[9].toDouble();
        figures[Sqty] += before;
        figures[Samt] += beforeAmt;
        addMovement(figures, trimmed(r[5]), trimmed(r[3]), trimmed(r[4]), r[6].toDouble() - before,
                    r[7].toDouble() - beforeAmt);
    }

    struct Material {
        QString name, matSize, unit;
    };
    QHash<QString, Material> materials;
    for (const db::Row& r : c.db().select(QString::fromLatin1(kJhcMaterials)).rows)
        materials.insert(trimmed(r[0]), {r[1].toString(), r[2].toString(), trimmed(r[3])});
    QHash<QString, QString> warehouses;
    for (const db::Row& r :
         c.db().select(QString::fromLatin1(kJhcWarehouses), {{QStringLiteral("compid"), f.compid}}).rows)
        warehouses.insert(trimmed(r[0]), r[1].toString());

    qlonglong item = 0;
    out.rows.reserve(rows.size());
    for (auto& [key, figures] : rows) {
        figures[Eqty] = figures[Sqty] + figures[InQty] - figures[OutQty];
        figures[Eamt] = figures[Samt] + figures[InAmt] - figures[OutAmt];
        if (std::all_of(figures.begin(), figures.end(), [](double v) { return std::abs(v) < 0.00005; }))
            continue;
        static const Material none;
        const auto m = materials.constFind(key.second);
        const Material& material = m == materials.cend() ? none : *m;
        db::Row row{QString(key.first + QLatin1Char('|') + key.second),
                    ++item,
                    key.second,
                    key.first,
                    warehouses.value(key.first),
                    material.name,
                    material.matSize,
                    material.unit};
        row.reserve(out.columns.size());
        for (double v : figures) row.push_back(round4(v));
        out.rows.push_back(std::move(row));
    }
    c.addResult(std::move(out));
}

}  // namespace

void registerDmReports() {
    const std::vector<db::ParamSpec> params{
        {QStringLiteral("@factid"), ParamType::Text, 2, ParamDir::Input},
        {QStringLiteral("@bdate"), ParamType::Date, 20, ParamDir::Input},
        {QStringLiteral("@edate"), ParamType::Date, 20, ParamDir::Input},
        {QStringLiteral("@flag"), ParamType::Text, 10, ParamDir::Input},
        {QStringLiteral("@whid"), ParamType::Text, 10, ParamDir::Input},
        {QStringLiteral("@matid"), ParamType::Text, 50, ParamDir::Input},
        {QStringLiteral("@matname"), ParamType::Text, 100, ParamDir::Input},
        {QStringLiteral("@compid"), ParamType::Text, 2, ParamDir::Input},
        {QStringLiteral("@deptid"), ParamType::Text, 10, ParamDir::Input},
        {QStringLiteral("@bClsID"), ParamType::Integer, 4, ParamDir::Input},
        {QStringLiteral("@mClsID"), ParamType::Integer, 4, ParamDir::Input},
        {QStringLiteral("@sClsID"), ParamType::Integer, 4, ParamDir::Input},
        {QStringLiteral("@vendid"), ParamType::Text, 10, ParamDir::Input}};
    auto& registry = db::ServerRegistry::instance();
    const std::pair<const char*, const DocumentReport*> documents[] = {
        {"rpt_Dm_QingGouMx", &kRequisitions}, {"rpt_Dm_CaiGouMx", &kPurchases},
        {"rpt_Dm_JinHuoTongJi", &kReceipts},  {"rpt_Dm_LinLiaoTongJi", &kIssues},
        {"rpt_Dm_TuiLiaoTongJi", &kReturns},  {"rpt_Dm_BaoFeiTongJi", &kScrap},
        {"rpt_Dm_DiaoBoTongJi", &kTransfers}};
    for (const auto& [name, report] : documents)
        registry.add(
            {QString::fromLatin1(name), params, [r = report](ProcContext& c) { documentReport(c, *r); }});
    registry.add({QStringLiteral("rpt_Dm_MatJHC_TotalMx"), params, movementReport});
}

}  // namespace torva::server::procs
