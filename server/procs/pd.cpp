// Procedures of production and dispatch: the trip record of a vehicle (car_shiplist), read from
// the truck trips pd_shipb and their task sheets pd_shiph; the save and the delete of a trip
// (Pd_SaveTrip, Pd_DeleteTrip), which number the trips and keep the sheet's totals.
#include "framework/db/storedproc.h"
#include "server/procs/procs.h"

#include <QDateTime>
#include <QStringList>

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
constexpr auto kTripExists = R"(select count(*) from pd_shipb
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
        const qlonglong highest = c.db().scalar(QString::fromUtf8(kHighestTrip), key.params()).toLongLong();
        bodyno = qMax(c.integer(QStringLiteral("@counter")) + 1, highest + 1);
        values.set(QStringLiteral("bodyno"), bodyno);
        values.set(QStringLiteral("shipdate"), shipdate);
        c.db().exec(
            QStringLiteral("insert into pd_shipb (compid, factid, shipid, bodyno, serino, shipdate, %1) "
                           "values (:compid, :factid, :shipid, :bodyno, :bodyno, :shipdate, %2)")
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
    params.set(QStringLiteral("bodyno"), c.integer(QStringLiteral("@bodyno")));
    c.db().exec(QString::fromUtf8(kDeleteTrip), params);
    updateTotals(c, key);
}

std::vector<db::ParamSpec> sheetParams() {
    return {{QStringLiteral("@compid"), ParamType::Text, 2, ParamDir::Input},
            {QStringLiteral("@factid"), ParamType::Text, 2, ParamDir::Input},
            {QStringLiteral("@shipid"), ParamType::Text, 20, ParamDir::Input}};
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
    db::ServerRegistry::instance().add({QStringLiteral("Pd_SaveTrip"), save, saveTrip});
    std::vector<db::ParamSpec> remove = sheetParams();
    remove.push_back({QStringLiteral("@bodyno"), ParamType::Integer, 0, ParamDir::Input});
    remove.push_back({QStringLiteral("@message"), ParamType::Text, 100, ParamDir::Input});
    db::ServerRegistry::instance().add({QStringLiteral("Pd_DeleteTrip"), remove, deleteTrip});
}

}  // namespace torva::server::procs
