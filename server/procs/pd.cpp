// Procedures of production and dispatch: the trip record of a vehicle (car_shiplist), read from
// the truck trips pd_shipb and their task sheets pd_shiph; the save and the delete of a trip
// (Pd_SaveTrip, Pd_DeleteTrip), which number the trips and keep the sheet's totals.
#include "framework/db/sqltext.h"
#include "framework/db/storedproc.h"
#include "server/procs/procs.h"

#include <QDateTime>
#include <QStringList>

#include <map>

namespace torva::server::procs {

namespace {

using db::ParamDir;
using db::ParamType;
using db::ProcContext;
using db::RefusedError;

constexpr auto kShipList = R"(select b.shipdate, b.shipqty as qty, e.empname as name, b.shipid, h.engname,
  h.custName as custname
from pd_shipb b
left join pd_shiph h on h.compid = b.compid and h.factid = b.factid and h.shipid = b.shipid
left join hr_employee e on e.empid = b.empid
where b.carid = :carid and b.shipdate between :bdate and :edate
order by b.shipdate, b.shipid, b.bodyno)";

// car_shiplist: the trips of vehicle @carid delivered from @bdate to @edate, both days included
// (the trips' YYYYMMDD delivery dates), with quantity, driver's name, sheet, project and customer.
// @cartype, the vehicle's equipment class, does not narrow the list: whatever its class, every load
// a vehicle carries is a trip row of pd_shipb.
void carShipList(ProcContext& c) {
    const QString carid = c.text(QStringLiteral("@carid")).trimmed();
    if (carid.isEmpty())
        throw RefusedError(QStringLiteral("设备编码不能为空！"));
    const QDateTime from = c.date(QStringLiteral("@bdate"));
    const QDateTime to = c.date(QStringLiteral("@edate"));
    if (!from.isValid() || !to.isValid())
        throw RefusedError(QStringLiteral("起止日期不能为空！"));
    const QString day = QStringLiteral("yyyyMMdd");
    c.select(QString::fromUtf8(kShipList), {{QStringLiteral("carid"), carid},
                                            {QStringLiteral("bdate"), from.toString(day)},
                                            {QStringLiteral("edate"), to.toString(day)}});
}

// The trip columns the trip screens write, in the order of the procedure's parameters after the
// key: each is passed as "@" + column.
struct TripColumn {
    const char* name;
    ParamType type;
    int size;
};
constexpr TripColumn kTripColumns[] = {
    {"formulaid", ParamType::Text, 30},  {"formulaid2", ParamType::Text, 30},
    {"shipqty", ParamType::Number, 0},   {"carid", ParamType::Text, 20},
    {"empid", ParamType::Text, 20},      {"banji", ParamType::Text, 1},
    {"mixqty", ParamType::Number, 0},    {"pb22", ParamType::Number, 0},
    {"leaveout", ParamType::Number, 0},  {"backout", ParamType::Number, 0},
    {"adjustqty", ParamType::Number, 0}, {"pb27", ParamType::Number, 0},
    {"lossqty", ParamType::Number, 0},   {"leaveqty", ParamType::Number, 0},
    {"backqty", ParamType::Number, 0},   {"shiptime", ParamType::Date, 0},
    {"atime", ParamType::Date, 0},       {"ltime", ParamType::Date, 0},
    {"backtime", ParamType::Date, 0},    {"pb26", ParamType::Number, 0},
    {"pb28", ParamType::Number, 0},      {"pb23", ParamType::Number, 0},
    {"pb31", ParamType::Text, 1},        {"memo", ParamType::Text, 200},
    {"updid", ParamType::Text, 50},      {"updtime", ParamType::Date, 0}};

// The sheet's row, locked until the end of the transaction: FOR UPDATE on the server; SQLite's
// write transaction (begun immediate) already serialises every writer.
constexpr auto kLockSheet = R"(select chk1, shipdate from pd_shiph
where compid = :compid and factid = :factid and shipid = :shipid)";
constexpr auto kHighestTrip = R"(select coalesce(max(bodyno), 0) from pd_shipb
where compid = :compid and factid = :factid and shipid = :shipid)";
constexpr auto kTripCount = R"(select count(*) from pd_shipb
where compid = :compid and factid = :factid and shipid = :shipid)";
constexpr auto kTripExists = R"(select count(*) from pd_shipb
where compid = :compid and factid = :factid and shipid = :shipid and bodyno = :bodyno)";
constexpr auto kTripTruck = R"(select carid from pd_shipb
where compid = :compid and factid = :factid and shipid = :shipid and bodyno = :bodyno)";
constexpr auto kDeleteTrip = R"(delete from pd_shipb
where compid = :compid and factid = :factid and shipid = :shipid and bodyno = :bodyno)";
constexpr auto kSheetTotals = R"(update pd_shiph set
  sumqty = (select coalesce(sum(b.shipqty), 0) from pd_shipb b
            where b.compid = pd_shiph.compid and b.factid = pd_shiph.factid and b.shipid = pd_shiph.shipid),
  shipcount = (select count(*) from pd_shipb b
               where b.compid = pd_shiph.compid and b.factid = pd_shiph.factid and b.shipid = pd_shiph.shipid)
where compid = :compid and factid = :factid and shipid = :shipid)";

const QString kConfirmedDefault = QStringLiteral("此出货单已发货确认，不能修改资料！");

struct SheetKey {
    QString compid, factid, shipid;
    db::Params params() const {
        return {{QStringLiteral("compid"), compid},
                {QStringLiteral("factid"), factid},
                {QStringLiteral("shipid"), shipid}};
    }
};

SheetKey sheetKey(ProcContext& c) {
    SheetKey key{c.text(QStringLiteral("@compid")).trimmed(), c.text(QStringLiteral("@factid")).trimmed(),
                 c.text(QStringLiteral("@shipid")).trimmed()};
    if (key.shipid.isEmpty())
        throw RefusedError(QStringLiteral("任务单号不能为空！"));
    return key;
}

// Locks the sheet and refuses a confirmed one with @message (the calling screen's text); returns
// the sheet's delivery date.
QString lockSheet(ProcContext& c, const SheetKey& key) {
    QString sql = QString::fromUtf8(kLockSheet);
    if (c.db().engine() == db::Engine::PostgreSQL)
        sql += QStringLiteral(" for update");
    const db::ResultSet sheet = c.db().select(sql, key.params());
    if (sheet.rows.empty())
        throw RefusedError(QStringLiteral("任务单%1不存在！").arg(key.shipid));
    if (sheet.rows.front()[0].toString().trimmed() == QLatin1String("Y")) {
        const QString message = c.text(QStringLiteral("@message")).trimmed();
        throw RefusedError(message.isEmpty() ? kConfirmedDefault : message);
    }
    return sheet.rows.front()[1].toString();
}

void updateTotals(ProcContext& c, const SheetKey& key) {
    c.db().exec(QString::fromUtf8(kSheetTotals), key.params());
}

void sendTruck(ProcContext& c, const SheetKey& key, const QString& carid, const QVariant& shiptime);
void returnTruck(ProcContext& c, const SheetKey& key, const QString& carid, qlonglong bodyno);

// Pd_SaveTrip: writes one trip of sheet @compid/@factid/@shipid. Under the sheet's lock a sheet
// confirmed meanwhile is refused with @message. @bodyno 0 adds a trip numbered
// max(@counter + 1, highest stored bodyno + 1), so a screen's own count holds (a number freed by a
// deletion is not reused while the screen keeps its count) and no two workstations take one
// number; bodyno and serino get that number and shipdate the sheet's; @bodyno returns it. Another
// @bodyno rewrites that trip's columns, refused when the trip is gone. The sheet's sumqty and
// shipcount are then recomputed from its trips.
void saveTrip(ProcContext& c) {
    const SheetKey key = sheetKey(c);
    const QString shipdate = lockSheet(c, key);
    qlonglong bodyno = c.integer(QStringLiteral("@bodyno"));
    db::Params values = key.params();
    QStringList columns, placeholders, assignments;
    for (const TripColumn& column : kTripColumns) {
        const QString name = QString::fromLatin1(column.name);
        values.set(name, c.in(QLatin1Char('@') + name));
        columns << name;
        placeholders << QLatin1Char(':') + name;
        assignments << name + QStringLiteral(" = :") + name;
    }
    if (bodyno <= 0) {
        sendTruck(c, key, c.text(QStringLiteral("@carid")).trimmed(), c.in(QStringLiteral("@shiptime")));
        const qlonglong highest = c.db().scalar(QString::fromUtf8(kHighestTrip), key.params()).toLongLong();
        bodyno = qMax(c.integer(QStringLiteral("@counter")) + 1, highest + 1);
        values.set(QStringLiteral("bodyno"), bodyno);
        values.set(QStringLiteral("shipdate"), shipdate);
        // The dispatch screen ('Y') numbers serino by the trips the sheet had before this one.
        values.set(QStringLiteral("serino"),
                   c.text(QStringLiteral("@carstate")).trimmed() == QLatin1String("Y")
                       ? c.db().scalar(QString::fromUtf8(kTripCount), key.params()).toLongLong()
                       : bodyno);
        c.db().exec(
            QStringLiteral("insert into pd_shipb (compid, factid, shipid, bodyno, serino, shipdate, %1) "
                           "values (:compid, :factid, :shipid, :bodyno, :serino, :shipdate, %2)")
                .arg(columns.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", "))),
            values);
    } else {
        values.set(QStringLiteral("bodyno"), bodyno);
        if (c.db().scalar(QString::fromUtf8(kTripExists), values).toInt() == 0)
            throw RefusedError(QStringLiteral("第%1车次已经被删除，不能保存！").arg(bodyno));
        c.db().exec(QStringLiteral("update pd_shipb set %1 where compid = :compid and factid = :factid "
                                   "and shipid = :shipid and bodyno = :bodyno")
                        .arg(assignments.join(QStringLiteral(", "))),
                    values);
        if (!c.in(QStringLiteral("@backtime")).isNull())
            returnTruck(c, key, c.text(QStringLiteral("@carid")).trimmed(), bodyno);
    }
    updateTotals(c, key);
    c.setOut(QStringLiteral("@bodyno"), bodyno);
}

// Pd_DeleteTrip: deletes trip @bodyno of the sheet under the sheet's lock, refusing a sheet
// confirmed meanwhile with @message, and recomputes the sheet's totals. The other trips keep
// their numbers.
void deleteTrip(ProcContext& c) {
    const SheetKey key = sheetKey(c);
    lockSheet(c, key);
    db::Params params = key.params();
    const qlonglong bodyno = c.integer(QStringLiteral("@bodyno"));
    params.set(QStringLiteral("bodyno"), bodyno);
    const QString carid = c.db().scalar(QString::fromUtf8(kTripTruck), params).toString().trimmed();
    c.db().exec(QString::fromUtf8(kDeleteTrip), params);
    returnTruck(c, key, carid, bodyno);
    updateTotals(c, key);
}

std::vector<db::ParamSpec> sheetParams() {
    return {{QStringLiteral("@compid"), ParamType::Text, 2, ParamDir::Input},
            {QStringLiteral("@factid"), ParamType::Text, 2, ParamDir::Input},
            {QStringLiteral("@shipid"), ParamType::Text, 20, ParamDir::Input}};
}

constexpr auto kConfirmSheet =
    R"(select compid, factid, chk1, chk2, saletype, sumqty, stgid, ph28, ordh39date,
  relshipid, shipdate
from pd_shiph where shipid = :shipid and coalesce(ordid, '') = :ordid)";
constexpr auto kGradePrice = R"(select uniprice from SD_ordb where ordid = :ordid and stgid = :stgid)";
constexpr auto kChargeTotal = R"(select coalesce(sum(addprice), 0) from PD_ShipA where shipid = :shipid)";
constexpr auto kConfirmShipped = R"(update pd_shiph set chk1 = 'Y', ph28 = :ph28, ph18 = sumqty
where shipid = :shipid and coalesce(ordid, '') = :ordid)";
constexpr auto kPriceSheet = R"(update pd_shiph set uniprice = :uniprice, sumprice = :sumprice, ph19 = :ph19
where shipid = :shipid and coalesce(ordid, '') = :ordid)";
constexpr auto kUndoShipped = R"(update pd_shiph set chk1 = 'N', ph18 = null, uniprice = null, sumprice = null
where shipid = :shipid and coalesce(ordid, '') = :ordid)";
constexpr auto kUndoAmount = R"(update pd_shiph set ph19 = null
where shipid = :shipid and coalesce(ordid, '') = :ordid)";
constexpr auto kSetSold = R"(update pd_shiph set chk2 = :chk2
where shipid = :shipid and coalesce(ordid, '') = :ordid)";
constexpr auto kBookSold = R"(update SD_ordb set FactQty = coalesce(FactQty, 0) + :qty
where ordid = :ordid and stgid = :stgid)";
constexpr auto kSplitSource =
    R"(select * from pd_shiph where shipid = :shipid and coalesce(ordid, '') = :ordid)";
constexpr auto kCopyCharges = R"(insert into PD_ShipA (shipid, addid, addname, addprice)
select :newid, addid, addname, addprice from PD_ShipA where shipid = :shipid)";

const QString kSalesConfirmed = QStringLiteral("已经进行了销货确认，不能进行出货确认相关操作！");

struct ConfirmSheet {
    QString shipid, ordid, chk1, chk2, saletype, stgid, ordh39date, relshipid, shipdate, factid;
    QVariant ph28;
    db::Params key() const { return {{QStringLiteral("shipid"), shipid}, {QStringLiteral("ordid"), ordid}}; }
};

// The sheet @shipid of contract @ordid, locked as the trip save locks it (FOR UPDATE on the
// server), so a trip save and a confirmation of one sheet run one after the other.
ConfirmSheet lockConfirmSheet(ProcContext& c, const char* sql = kConfirmSheet) {
    ConfirmSheet s;
    s.shipid = c.text(QStringLiteral("@shipid")).trimmed();
    s.ordid = c.text(QStringLiteral("@ordid")).trimmed();
    QString text = QString::fromUtf8(sql);
    if (c.db().engine() == db::Engine::PostgreSQL)
        text += QStringLiteral(" for update");
    const db::ResultSet rs = c.db().select(text, s.key());
    if (s.shipid.isEmpty() || rs.rows.empty())
        throw RefusedError(QStringLiteral("任务单%1不存在！").arg(s.shipid));
    const auto column = [&](const char* name) -> QVariant {
        for (size_t i = 0; i < rs.columns.size(); ++i)
            if (rs.columns[i].name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return rs.rows.front()[i];
        return {};
    };
    const auto trimmedOf = [&](const char* name) { return column(name).toString().trimmed(); };
    s.factid = trimmedOf("factid");
    s.chk1 = trimmedOf("chk1");
    s.chk2 = trimmedOf("chk2");
    s.saletype = trimmedOf("saletype");
    s.stgid = trimmedOf("stgid");
    s.ordh39date = trimmedOf("ordh39date");
    s.relshipid = trimmedOf("relshipid");
    s.shipdate = trimmedOf("shipdate");
    s.ph28 = column("ph28");
    return s;
}

QString confirmFlag(ProcContext& c) {
    const QString flag = c.text(QStringLiteral("@chkflag")).trimmed().toUpper();
    if (flag != QLatin1String("Y") && flag != QLatin1String("N"))
        throw RefusedError(QStringLiteral("确认标志只能是Y或N！"));
    return flag;
}

double cents(double value) {
    return double(qRound64(value * 100 + (value >= 0 ? 1e-7 : -1e-7))) / 100;
}

// PD_shipconfirm: books (@chkflag Y) or undoes (N) the shipping confirmation of a sheet with the
// sold quantity @saleqty as typed. Refused: no sheet, a sales-confirmed sheet, a quantity that is
// no number or 0. Y: chk1 'Y', ph28 the quantity, ph18 the shipped sumqty; a task sheet (SH) is
// priced from its contract's grade line (uniprice, 0 when the contract names no such line), plus
// the sheet's extra charges (sumprice), and its amount ph19 is ph28 x sumprice to the cent; an
// adjustment sheet (AD) keeps its typed amount. N: chk1 'N', ph18 and the prices cleared, and
// the amount of a task sheet.
void shipConfirm(ProcContext& c) {
    const QString flag = confirmFlag(c);
    const ConfirmSheet s = lockConfirmSheet(c);
    if (s.chk2 == QLatin1String("Y"))
        throw RefusedError(kSalesConfirmed);
    bool ok = false;
    const double qty = c.text(QStringLiteral("@saleqty")).trimmed().toDouble(&ok);
    if (!ok || qty == 0)
        throw RefusedError(QStringLiteral("销货方量不能为空或0"));
    const bool task = s.saletype != QLatin1String("AD");
    if (flag == QLatin1String("Y")) {
        db::Params p = s.key();
        p.set(QStringLiteral("ph28"), qty);
        c.db().exec(QString::fromUtf8(kConfirmShipped), p);
        if (task) {
            const double uniprice =
                c.db()
                    .scalar(QString::fromUtf8(kGradePrice),
                            {{QStringLiteral("ordid"), s.ordid}, {QStringLiteral("stgid"), s.stgid}})
                    .toDouble();
            const double charges =
                c.db()
                    .scalar(QString::fromUtf8(kChargeTotal), {{QStringLiteral("shipid"), s.shipid}})
                    .toDouble();
            const double sumprice = cents(uniprice + charges);
            p = s.key();
            p.set(QStringLiteral("uniprice"), uniprice);
            p.set(QStringLiteral("sumprice"), sumprice);
            p.set(QStringLiteral("ph19"), cents(qty * sumprice));
            c.db().exec(QString::fromUtf8(kPriceSheet), p);
        }
    } else {
        c.db().exec(QString::fromUtf8(kUndoShipped), s.key());
        if (task)
            c.db().exec(QString::fromUtf8(kUndoAmount), s.key());
    }
}

// vrt_SaleConfirm: books (@chkflag Y) or undoes (N) the sales confirmation. Y is refused unless the
// sheet is shipping-confirmed with its settlement date filled, and changes nothing on a sheet
// already sales-confirmed; otherwise chk2 'Y', and a task sheet's sold quantity ph28 is added to
// FactQty of its contract's grade line. N changes nothing unless chk2 is 'Y'; then chk2 'N' and
// the quantity is taken off again. An adjustment sheet names no grade and books no FactQty.
void saleConfirm(ProcContext& c) {
    const QString flag = confirmFlag(c);
    const ConfirmSheet s = lockConfirmSheet(c);
    const bool sold = s.chk2 == QLatin1String("Y");
    double qty = s.ph28.toDouble();
    if (flag == QLatin1String("Y")) {
        if (s.chk1 != QLatin1String("Y"))
            throw RefusedError(QStringLiteral("请先进行出货确认！"));
        if (s.ordh39date.isEmpty())
            throw RefusedError(QStringLiteral("账款年月需有值！"));
        if (sold)
            return;
    } else {
        if (!sold)
            return;
        qty = -qty;
    }
    db::Params p = s.key();
    p.set(QStringLiteral("chk2"), flag);
    c.db().exec(QString::fromUtf8(kSetSold), p);
    if (s.saletype != QLatin1String("AD"))
        c.db().exec(QString::fromUtf8(kBookSold), {{QStringLiteral("qty"), qty},
                                                   {QStringLiteral("ordid"), s.ordid},
                                                   {QStringLiteral("stgid"), s.stgid}});
}

// pd_divshipid: splits sheet @shipid of contract @ordid. Refused for a shipping-confirmed sheet
// and for a sheet split off itself. The new sheet copies the header under a number of the rule
// 生产任务单 for its plant and delivery date, names the source in relshipid, starts with no
// trips (preQty, sumqty and shipcount 0, no amounts or sold quantity, not confirmed, open) and
// copies the extra charges but not the pumps.
void divideSheet(ProcContext& c) {
    const ConfirmSheet s = lockConfirmSheet(c, kSplitSource);
    if (s.chk1 == QLatin1String("Y"))
        throw RefusedError(QStringLiteral("已确认资料不可拆单！"));
    if (!s.relshipid.isEmpty())
        throw RefusedError(QStringLiteral("拆单资料不可再拆单！"));
    db::StoredProc number(c.db(), QStringLiteral("CreateMaxNo"));
    number.addParam(QStringLiteral("@frmCaption"), ParamType::Text, 24, ParamDir::Input,
                    QStringLiteral("生产任务单"));
    number.addParam(QStringLiteral("@ddate"), ParamType::Date, 0, ParamDir::Input,
                    QDateTime(QDate::fromString(s.shipdate, QStringLiteral("yyyyMMdd")), QTime(0, 0)));
    number.addParam(QStringLiteral("@factid"), ParamType::Text, 24, ParamDir::Input, s.factid);
    number.addParam(QStringLiteral("@newmaxno"), ParamType::Text, 20, ParamDir::Output);
    number.execute();
    const QString newid = number.value(QStringLiteral("@newmaxno")).toString().trimmed();
    if (newid.isEmpty())
        throw RefusedError(QStringLiteral("拆单产生单号失败！"));

    const db::ResultSet source = c.db().select(QString::fromUtf8(kSplitSource), s.key());
    const std::map<QString, QVariant> overrides{{QStringLiteral("shipid"), newid},
                                                {QStringLiteral("relshipid"), s.shipid},
                                                {QStringLiteral("preqty"), 0},
                                                {QStringLiteral("sumqty"), 0},
                                                {QStringLiteral("shipcount"), 0},
                                                {QStringLiteral("ph18"), QVariant()},
                                                {QStringLiteral("ph19"), QVariant()},
                                                {QStringLiteral("ph28"), QVariant()},
                                                {QStringLiteral("uniprice"), QVariant()},
                                                {QStringLiteral("sumprice"), QVariant()},
                                                {QStringLiteral("chk1"), QStringLiteral("N")},
                                                {QStringLiteral("chk2"), QStringLiteral("N")},
                                                {QStringLiteral("closed"), QStringLiteral("0")}};
    QStringList columns, placeholders;
    db::Params values;
    for (size_t i = 0; i < source.columns.size(); ++i) {
        const QString name = source.columns[i].name.toLower();
        if (!db::isPlainIdentifier(name))
            continue;
        const auto over = overrides.find(name);
        columns << name;
        placeholders << QStringLiteral(":v%1").arg(i);
        values.set(QStringLiteral("v%1").arg(i),
                   over != overrides.end() ? over->second : source.rows.front()[i]);
    }
    c.db().exec(QStringLiteral("insert into pd_shiph (%1) values (%2)")
                    .arg(columns.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", "))),
                values);
    c.db().exec(QString::fromUtf8(kCopyCharges),
                {{QStringLiteral("newid"), newid}, {QStringLiteral("shipid"), s.shipid}});
}

constexpr auto kSendTruckIfIn = R"(update pub_car set car16 = 'U', shipid = :shipid, shipfactid = :factid,
  shippb12 = :shiptime
where carid = :carid and coalesce(car16, 'P') = 'P')";
constexpr auto kSendTruck = R"(update pub_car set car16 = 'U', shipid = :shipid, shipfactid = :factid,
  shippb12 = :shiptime
where carid = :carid)";
constexpr auto kTruckSheet = R"(select shipid from pub_car where carid = :carid)";
// The truck comes back from the trip it is out on: this sheet, and no later trip of it there.
constexpr auto kReturnTruck = R"(update pub_car set car16 = 'P',
  shippb13 = (select coalesce(max(p.shippb13), 0) + 1 from pub_car p where p.car16 = 'P')
where carid = :carid and car16 = 'U' and shipid = :shipid and shipfactid = :factid
  and not exists (select 1 from pd_shipb b where b.compid = :compid and b.factid = :factid
                  and b.shipid = :shipid and b.carid = :carid and b.bodyno > :bodyno))";

// A new trip sends its truck out (a truck not in pub_car is left alone). @carstate 'Y' (the
// dispatch screen) sends it only while it is in the plant and refuses it otherwise, in one
// conditional update so that two workstations never send one truck twice; 'N' (出货补单作业,
// trips recorded afterwards) leaves the truck as it stands; otherwise it is sent whatever its state.
void sendTruck(ProcContext& c, const SheetKey& key, const QString& carid, const QVariant& shiptime) {
    const QString mode = c.text(QStringLiteral("@carstate")).trimmed();
    if (carid.isEmpty() || mode == QLatin1String("N"))
        return;
    db::Params p = key.params();
    p.set(QStringLiteral("carid"), carid);
    p.set(QStringLiteral("shiptime"), shiptime);
    if (mode != QLatin1String("Y")) {
        c.db().exec(QString::fromUtf8(kSendTruck), p);
        return;
    }
    if (c.db().exec(QString::fromUtf8(kSendTruckIfIn), p) > 0)
        return;
    const db::ResultSet truck = c.db().select(QString::fromUtf8(kTruckSheet), p);
    if (!truck.rows.empty())
        throw RefusedError(QStringLiteral("车辆%1正在执行出货单%2，不能重复派车！")
                               .arg(carid, truck.rows.front()[0].toString().trimmed()));
}

// 回厂 saved on, or the deletion of, the trip a truck is out on puts it back last in the plant.
void returnTruck(ProcContext& c, const SheetKey& key, const QString& carid, qlonglong bodyno) {
    if (carid.isEmpty())
        return;
    db::Params p = key.params();
    p.set(QStringLiteral("carid"), carid);
    p.set(QStringLiteral("bodyno"), bodyno);
    c.db().exec(QString::fromUtf8(kReturnTruck), p);
}

}  // namespace

void registerPd() {
    db::ServerRegistry::instance().add({QStringLiteral("car_shiplist"),
                                        {{QStringLiteral("@carid"), ParamType::Text, 20, ParamDir::Input},
                                         {QStringLiteral("@bdate"), ParamType::Date, 20, ParamDir::Input},
                                         {QStringLiteral("@edate"), ParamType::Date, 20, ParamDir::Input},
                                         {QStringLiteral("@cartype"), ParamType::Text, 12, ParamDir::Input}},
                                        carShipList});
    std::vector<db::ParamSpec> save = sheetParams();
    save.push_back({QStringLiteral("@bodyno"), ParamType::Integer, 0, ParamDir::InputOutput});
    save.push_back({QStringLiteral("@counter"), ParamType::Integer, 0, ParamDir::Input});
    save.push_back({QStringLiteral("@message"), ParamType::Text, 100, ParamDir::Input});
    for (const TripColumn& column : kTripColumns)
        save.push_back(
            {QLatin1Char('@') + QString::fromLatin1(column.name), column.type, column.size, ParamDir::Input});
    save.push_back({QStringLiteral("@carstate"), ParamType::Text, 1, ParamDir::Input});
    db::ServerRegistry::instance().add({QStringLiteral("Pd_SaveTrip"), save, saveTrip});
    std::vector<db::ParamSpec> remove = sheetParams();
    remove.push_back({QStringLiteral("@bodyno"), ParamType::Integer, 0, ParamDir::Input});
    remove.push_back({QStringLiteral("@message"), ParamType::Text, 100, ParamDir::Input});
    db::ServerRegistry::instance().add({QStringLiteral("Pd_DeleteTrip"), remove, deleteTrip});
    db::ServerRegistry::instance().add({QStringLiteral("PD_shipconfirm"),
                                        {{QStringLiteral("@shipid"), ParamType::Text, 16, ParamDir::Input},
                                         {QStringLiteral("@ordid"), ParamType::Text, 12, ParamDir::Input},
                                         {QStringLiteral("@chkflag"), ParamType::Text, 1, ParamDir::Input},
                                         {QStringLiteral("@saleqty"), ParamType::Text, 12, ParamDir::Input}},
                                        shipConfirm});
    db::ServerRegistry::instance().add({QStringLiteral("pd_divshipid"),
                                        {{QStringLiteral("@ordid"), ParamType::Text, 12, ParamDir::Input},
                                         {QStringLiteral("@shipid"), ParamType::Text, 12, ParamDir::Input}},
                                        divideSheet});
    db::ServerRegistry::instance().add({QStringLiteral("vrt_SaleConfirm"),
                                        {{QStringLiteral("@shipid"), ParamType::Text, 16, ParamDir::Input},
                                         {QStringLiteral("@ordid"), ParamType::Text, 12, ParamDir::Input},
                                         {QStringLiteral("@chkflag"), ParamType::Text, 1, ParamDir::Input}},
                                        saleConfirm});
    registerPdBoard();
}

}  // namespace torva::server::procs
