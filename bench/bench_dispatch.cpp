// The trip save: Pd_SaveTrip adding a trip to a task sheet of 60 trips in a business database
// holding a year of history (10,000 sheets of 60 trips, 600,000 trips), beside the raw engine doing
// the same statements in the same run: lock the sheet, read the highest trip number, insert the
// trip, recompute the sheet's totals, in one transaction (sqlite3's C API; libpq when TORVA_TEST_PG
// names a server). Each added trip is deleted again outside the timing, so every save meets a
// 60-trip sheet. Beside the history, a dispatch day of 200 sheets, 150 trucks and 3,000 trips: the
// dispatch board's query with its first page, a page turn, the dispatch screen's sheet list, a
// sheet's trips, the truck states and the rota, each beside the raw engine running the same
// statements (TORVA_BENCH_SCALE multiplies the day's sheets and trips). Each of the day's
// statements is opened on our side as its screen opens it, in a dataset; the raw side reads every
// cell into the type the dataset holds it in, and both sides' rows are compared before either is
// timed. A table of ours/raw ratios (median wall time) ends the output.
#include "bench/benchmain.h"
#include "framework/db/connection.h"
#include "framework/db/dataset.h"
#include "framework/db/storedproc.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QDateTime>

#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>

namespace {

using torva::bench::pgExec;
using torva::bench::sqliteExec;

using torva::db::Connection;

// The fill numbers its sheets PH0000001 to PH0010000 from this count, so it must stay above 5,000
// for the sheet saved on to exist.
constexpr int kSheets = 10000;
// This count serves in more places than the fill: our save passes it as @counter, and the raw
// saves use it as the floor for the next trip number. The removal statement spells the same 60 out
// in its text, so the two change together.
constexpr int kTripsPerSheet = 60;
// The sheet saved on: one in the middle of the year (the removal statements name it too).
constexpr const char* kSheet = "PH0005000";

// The dispatch day: 200 sheets of plant 01 (times the bench's scale), 15 trips each over 150
// trucks, every other truck out.
constexpr const char* kDay = "20270105";
// Trucks are T001 to T150. The odd ones are filled as out and the even ones as in, which gives
// each of the two rota statements 75 rows.
constexpr int kDayTrucks = 150;
constexpr int kTripsPerDaySheet = 15;
// Sheet ids of the day carry four digits, PD0001 onward, so the scaled count has to stay below
// 10,000 for the ids to remain distinct.
int daySheets() {
    return 200 * torva::bench::scale();
}
// Rounds up to whole pages of six sheets: 200 sheets give 205 / 6 = 34 pages, the last one holding
// only PD0199 and PD0200.
int dayPages() {
    return (daySheets() + 5) / 6;
}

// Runs inside the transaction of fillHistory. The sheets, trips, trucks and drivers refer to one
// another by computed ids, so a change to one id formula has to be carried into the others and
// into pageSlots.
void fillDay(Connection& biz) {
    // The totals are written directly and agree with the trips inserted next: 15 trips of 8 make
    // the sumqty of 120. boardInserts relies on the same 120 and 150 per sheet. The modulo signs
    // are followed by a space or by a placeholder of their own, so arg() does not take them for
    // one.
    biz.exec(
        QStringLiteral(
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
            "insert into pd_shiph (compid, factid, shipid, saletype, shipdate, ordid, custid, custName, "
            "engname, workpart, sendaddr, stgid, formulaid, preQty, sumqty, shipcount, miles, POND, slump, "
            "shiptime, chk1, closed) "
            "select '01', '01', 'PD' || right('000' || i, 4), 'SH', '%2', 'HT0001', 'C0001', '客户', "
            "'工程' || (i % 20), '部位', '地址', 'C30', 'C30-01', 150, 120, 15, 12, 'Y', '180', '0800', "
            "'N', '0' from n")
            .arg(daySheets())
            .arg(QLatin1String(kDay)));
    // Counting starts at 0 and ends at the trip count less one, so integer division gives the
    // sheet and the remainder the trip. Row 37 becomes sheet 1 + 37 / 15 = 3, PD0003, trip 1 + 37
    // % 15 = 8, truck T038, driver D37. The 15 in the text is kTripsPerDaySheet written out.
    biz.exec(
        QStringLiteral(
            "with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
            "insert into pd_shipb (compid, factid, shipid, bodyno, serino, shipdate, formulaid, shipqty, "
            "carid, empid, banji, mixqty, pb22, shiptime, atime, updid) "
            "select '01', '01', 'PD' || right('000' || (1 + i / 15), 4), 1 + i % 15, i % 15, '%2', "
            "'C30-01', 8, 'T' || right('00' || (1 + i % %3), 3), 'D' || (i % 40), '1', 8, 0, getdate(), "
            "getdate(), 'bench' from n")
            .arg(daySheets() * kTripsPerDaySheet - 1)
            .arg(QLatin1String(kDay))
            .arg(kDayTrucks));
    // Each truck points at a sheet of the day: truck 7 is T007, odd and so 'U', on sheet 1 + 7 %
    // 200 = 8, PD0008. car12 is 'x' throughout because both rota statements filter on it, and
    // shippb13 takes the truck's number so that the trucks that are in have a definite order.
    biz.exec(QStringLiteral(
                 "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                 "insert into pub_car (compid, carid, carlist, useing, cphm, carv, car12, car16, shipid, "
                 "shipfactid, shippb12, shippb13) "
                 "select '01', 'T' || right('00' || i, 3), '1', '1', '沪A' || i, 12, 'x', "
                 "case when i % 2 = 1 then 'U' else 'P' end, 'PD' || right('000' || (1 + i % %2), 4), '01', "
                 "getdate(), i from n")
                 .arg(kDayTrucks)
                 .arg(daySheets()));
    // Drivers D0 to D39 cover the remainders of i % 40 used by the trips of the day and of the
    // history, so each of those trips finds a name when joined.
    biz.exec(
        QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < 39) "
                       "insert into hr_employee (compid, empid, empname, driver, onoff) "
                       "select '01', 'D' || i, '司机' || i, '1', '1' from n"));
}

// A year of sheets and their trips, built by the database itself.
void fillHistory(Connection& biz) {
    // One transaction spans the whole fill, so the 600,000 trip rows and the day beside them are
    // committed once, and a failure on the way leaves no half-filled history committed.
    biz.begin();
    // Days stop at 28 so that each month gets valid dates. Sheet 5000 falls in month 1 + 5000 % 12
    // = 9 on day 1 + 5000 % 28 = 17, which is 20260917. The dates stay in 2026, outside the
    // dispatch day, so the day's date filters pass these sheets over.
    biz.exec(QStringLiteral(
                 "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                 "insert into pd_shiph (compid, factid, shipid, saletype, shipdate, ordid, custid, custName, "
                 "engname, formulaid, chk1, closed) "
                 "select '01', '01', 'PH' || right('0000000' || i, 7), 'SH', '2026' || "
                 "right('0' || (1 + i % 12), 2) || right('0' || (1 + i % 28), 2), 'HT0001', 'C0001', "
                 "'客户', '工程', 'C30-01', 'N', '0' from n")
                 .arg(kSheets));
    // Rows i = 299940 to 299999 are the 60 trips of sheet 5000, numbered 1 to 60 without a gap. A
    // save on that sheet therefore finds 60 as the highest number and adds trip 61.
    biz.exec(
        QStringLiteral(
            "with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
            "insert into pd_shipb (compid, factid, shipid, bodyno, serino, shipdate, formulaid, shipqty, "
            "carid, empid, banji, mixqty, pb22, shiptime, updid) "
            "select '01', '01', 'PH' || right('0000000' || (1 + i / %2), 7), 1 + i % %2, 1 + i % %2, "
            "'20260101', 'C30-01', 8, 'C' || (i % 40), 'D' || (i % 40), '1', 8, 0, getdate(), 'bench' from n")
            .arg(kSheets * kTripsPerSheet - 1)
            .arg(kTripsPerSheet));
    // The totals follow from 60 trips of 8 each. The update has no where clause, so it must run
    // before fillDay; after it, the day's sheets would lose their own totals of 120 and 15.
    biz.exec(QStringLiteral("update pd_shiph set sumqty = 480, shipcount = 60"));
    fillDay(biz);
    biz.commit();
}

// Builds the full parameter list anew for each save, so the preparation of the call is part of the
// measured time. The values must match kRawInsert column for column, or the two sides would no
// longer store the same trip.
void saveOurs(Connection& biz) {
    using torva::db::ParamDir;
    using torva::db::ParamType;
    torva::db::StoredProc proc(biz, QStringLiteral("Pd_SaveTrip"));
    proc.addParam(QStringLiteral("@compid"), ParamType::Text, 2, ParamDir::Input, QStringLiteral("01"));
    proc.addParam(QStringLiteral("@factid"), ParamType::Text, 2, ParamDir::Input, QStringLiteral("01"));
    proc.addParam(QStringLiteral("@shipid"), ParamType::Text, 20, ParamDir::Input,
                  QString::fromLatin1(kSheet));
    // The trip number goes in as 0 and is declared as coming back too. The returned number is not
    // read here; the removal finds the added trip by its number being above 60.
    proc.addParam(QStringLiteral("@bodyno"), ParamType::Integer, 0, ParamDir::InputOutput, 0);
    proc.addParam(QStringLiteral("@counter"), ParamType::Integer, 0, ParamDir::Input, kTripsPerSheet);
    proc.addParam(QStringLiteral("@message"), ParamType::Text, 100, ParamDir::Input, QString());
    // Read once, so the trip's ship time and its update time are the same instant.
    const QDateTime now = QDateTime::currentDateTime();
    // The names are the table's columns without the leading @, which the loop below adds. An empty
    // {} is an invalid QVariant and stands where the raw insert writes null; memo is a null
    // QString where the raw insert writes an empty text.
    const std::tuple<const char*, ParamType, int, QVariant> columns[] = {
        {"formulaid", ParamType::Text, 30, QStringLiteral("C30-01")},
        {"formulaid2", ParamType::Text, 30, {}},
        {"shipqty", ParamType::Number, 0, 8.5},
        {"carid", ParamType::Text, 20, QStringLiteral("C01")},
        {"empid", ParamType::Text, 20, QStringLiteral("D01")},
        {"banji", ParamType::Text, 1, QStringLiteral("1")},
        {"mixqty", ParamType::Number, 0, 8.5},
        {"pb22", ParamType::Number, 0, 0},
        {"leaveout", ParamType::Number, 0, {}},
        {"backout", ParamType::Number, 0, {}},
        {"adjustqty", ParamType::Number, 0, {}},
        {"pb27", ParamType::Number, 0, {}},
        {"lossqty", ParamType::Number, 0, {}},
        {"leaveqty", ParamType::Number, 0, {}},
        {"backqty", ParamType::Number, 0, {}},
        {"shiptime", ParamType::Date, 0, now},
        {"atime", ParamType::Date, 0, {}},
        {"ltime", ParamType::Date, 0, {}},
        {"backtime", ParamType::Date, 0, {}},
        {"pb26", ParamType::Number, 0, {}},
        {"pb28", ParamType::Number, 0, {}},
        {"pb23", ParamType::Number, 0, 20400},
        {"pb31", ParamType::Text, 1, {}},
        {"memo", ParamType::Text, 200, QString()},
        {"updid", ParamType::Text, 50, QStringLiteral("bench")},
        {"updtime", ParamType::Date, 0, now}};
    for (const auto& [name, type, size, value] : columns)
        proc.addParam(QLatin1Char('@') + QString::fromLatin1(name), type, size, ParamDir::Input, value);
    proc.addParam(QStringLiteral("@carstate"), ParamType::Text, 1, ParamDir::Input, QString());
    proc.execute();
}

// The raw side's statements, in the engine's placeholders: lock, highest trip, insert, totals.
constexpr const char* kRawLock =
    "select chk1, shipdate from %spd_shiph where compid = '01' and factid = '01' "
    "and shipid = '%s'%s";
// On a sheet without trips max() is null and coalesce turns it into 0, so the caller can add 1 in
// either case.
constexpr const char* kRawHighest =
    "select coalesce(max(bodyno), 0) from %spd_shipb where compid = '01' and "
    "factid = '01' and shipid = '%s'";
// Takes seven parts in order: schema, sheet id, trip number, the same number again for serino,
// ship date, ship time and update time. Only the sheet id is quoted in the pattern; the date must
// arrive with its quotes, while the two times are engine expressions and must arrive without.
constexpr const char* kRawInsert =
    "insert into %spd_shipb (compid, factid, shipid, bodyno, serino, shipdate, formulaid, formulaid2, "
    "shipqty, "
    "carid, empid, banji, mixqty, pb22, leaveout, backout, adjustqty, pb27, lossqty, leaveqty, backqty, "
    "shiptime, "
    "atime, ltime, backtime, pb26, pb28, pb23, pb31, memo, updid, updtime) values ('01', '01', '%s', %s, %s, "
    "%s, "
    "'C30-01', null, 8.5, 'C01', 'D01', '1', 8.5, 0, null, null, null, null, null, null, null, %s, null, "
    "null, "
    "null, null, null, 20400, null, '', 'bench', %s)";
// Recomputes both totals from the trips instead of adding to them, so it has to run after the
// insert: 60 trips of 8 and one of 8.5 give 488.5 and 61. The removal leaves these totals on the
// sheet, and the next save overwrites them with the same figures.
constexpr const char* kRawTotals =
    "update %spd_shiph set sumqty = (select coalesce(sum(b.shipqty), 0) from %spd_shipb b where b.compid = "
    "pd_shiph.compid and b.factid = pd_shiph.factid and b.shipid = pd_shiph.shipid), shipcount = (select "
    "count(*) "
    "from %spd_shipb b where b.compid = pd_shiph.compid and b.factid = pd_shiph.factid and b.shipid = "
    "pd_shiph.shipid) where compid = '01' and factid = '01' and shipid = '%s'";

// The pattern with each "%s" replaced by the next part, while parts last.
std::string format(const char* pattern, const std::vector<std::string>& parts) {
    // Parts are consumed from left to right, and inserted text is not scanned again. With parts A
    // and B, "x %s y %s z %s" becomes "x A y B z %s": a placeholder left over stays in the text,
    // and surplus parts are dropped.
    std::string out;
    auto it = parts.begin();
    for (const char* p = pattern; *p; ++p) {
        // Looking one character ahead is within bounds, since after the last character it meets
        // the terminating zero. A percent sign not followed by s is copied as it is.
        if (p[0] == '%' && p[1] == 's' && it != parts.end()) {
            out += *it++;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

// The statements of the dispatch screens, as they run them; ":x" parameters bound on our side,
// literals on the raw side.
constexpr const char* kSheetList =
    "select h.*, case when coalesce(h.preQty, 0) <= coalesce(h.sumqty, 0) then '1' else '0' end as isDone, "
    "f.factname, e.empname from %spd_shiph h left join %spub_factory f on f.factid = h.factid "
    "left join %shr_employee e on e.empid = h.empid "
    "where h.shipdate between %s and %s and h.factid = %s order by h.shipid";
// Trips come highest number first, and the order also matters to checkSame, which compares the two
// sides row by row.
constexpr const char* kSheetTrips =
    "select * from %spd_shipb where compid = %s and factid = %s and shipid = %s order by bodyno desc";
// The date bounds fill the second and third slots and the factory the last, the order in which
// dayPaths lists the values.
constexpr const char* kCarStates =
    "select * from %sVPm_CarStates where shipdate between %s and %s and factid = %s "
    "order by factid, shipid, bodyno";
// The inner select finds a truck's current driver as the one on its latest trip with a ship time,
// the higher trip number deciding between equal times. The left joins keep a truck that has no
// sheet, trip or employee. It has four schema slots and no values.
constexpr const char* kRotaOut =
    "select t.*, e.empname from (select c.carid, c.cphm, c.carv, c.shipid, c.shipfactid, c.shippb12, "
    "(select x.empid from %spd_shipb x where x.carid = c.carid and x.shiptime is not null "
    "order by x.shiptime desc, x.bodyno desc limit 1) as empid, h.sendaddr, h.miles, h.engname, h.ordid "
    "from %spub_car c left join %spd_shiph h on h.shipid = c.shipid and h.factid = c.shipfactid "
    "where c.car12 = 'x' and c.car16 = 'U') t left join %shr_employee e on e.empid = t.empid order by "
    "t.carid";
// A truck without a shippb13 counts as 0 and sorts ahead of the numbered ones, and carid settles
// ties, so both sides return the rows in one order.
constexpr const char* kRotaIn =
    "select carid, cphm, carv, shippb13 from %spub_car where car12 = 'x' and car16 = 'P' "
    "order by coalesce(shippb13, 0), carid";
constexpr const char* kPages = "select * from %sPm_ShipLeader where userid = %s and ipid = %s order by qkey";
// The list of ids has six slots whatever the page holds, so the statement text stays the same from
// page to page; a short page fills the rest with empty ids.
constexpr const char* kCards =
    "select * from %sVPm_ShipLeaderQuery where factid = %s and shipid in (%s, %s, %s, %s, %s, %s)";
constexpr const char* kCardTrips =
    "select * from %sVPm_ShipLeaderDetail where factid = %s and shipid in (%s, %s, %s, %s, %s, %s) "
    "order by shipid, bodyno desc";
// shipid has to stay the first column, because boardSqlite and boardPg keep column 0 as the list
// of sheets. Its order decides which sheets share a page.
constexpr const char* kDaySheetsSql =
    "select shipid, engname, coalesce(sumqty, 0), coalesce(preQty, 0), coalesce(shipcount, 0) from "
    "%spd_shiph "
    "where factid = %s and shipdate = %s and saletype = 'SH' order by shipid";

// Our side: the text with ":p0", ":p1", ... in place of the values, which are bound.
QString oursSql(const char* pattern, const std::string& schema, int values, int schemas) {
    // Schema names are handed out before values, so a pattern must have its schema slots ahead of
    // its value slots. For kSheetTrips with one schema and three values the text ends up with :p0,
    // :p1 and :p2 for compid, factid and shipid. The counts must equal the slots of the pattern,
    // or names and values shift.
    std::vector<std::string> parts;
    for (int i = 0; i < schemas; ++i) parts.push_back(schema);
    for (int i = 0; i < values; ++i) parts.push_back(":p" + std::to_string(i));
    return QString::fromStdString(format(pattern, parts));
}

// The names carry no colon here and must follow the numbering of oursSql. Each value is bound as
// text, dates included.
torva::db::Params oursParams(const std::vector<std::string>& values) {
    torva::db::Params p;
    for (size_t i = 0; i < values.size(); ++i)
        p.set(QStringLiteral("p%1").arg(i), QString::fromStdString(values[i]));
    return p;
}

// The raw side: the text with the schema and the values as quoted literals.
std::string rawSql(const char* pattern, const std::string& schema, const std::vector<std::string>& values,
                   int schemas) {
    // Uses the same slot order as oursSql, so one pattern and one value list serve both sides.
    // Values are put between quotes unchanged and therefore must not contain an apostrophe
    // themselves.
    std::vector<std::string> parts;
    for (int i = 0; i < schemas; ++i) parts.push_back(schema);
    for (const std::string& v : values) parts.push_back("'" + v + "'");
    return format(pattern, parts);
}

// One statement of the day in a form both sides can build from. The number of schema slots is
// stored because format cannot tell a schema slot from a value slot.
struct DayPath {
    // Also the key under which main looks up the time bound.
    const char* name;
    const char* pattern;
    int schemas;
    // In the order of the slots that follow the schema names; empty for a statement without
    // parameters.
    std::vector<std::string> values;
};
// The list is static because dayOurs and dayRaw keep references to its elements inside the bodies
// they return, and those run long after the call. A list built afresh for each call would leave
// them dangling.
const std::vector<DayPath>& dayPaths() {
    static const std::vector<DayPath> paths{
        {"SheetList", kSheetList, 3, {kDay, kDay, "01"}},
        {"SheetTrips", kSheetTrips, 1, {"01", "01", "PD0100"}},
        {"CarStates", kCarStates, 1, {kDay, kDay, "01"}},
        {"RotaOut", kRotaOut, 4, {}},
        {"RotaIn", kRotaIn, 1, {}},
    };
    return paths;
}

// Returns the seven values of kCards and kCardTrips: the factory, then six sheet ids. Page 0 gives
// PD0001 to PD0006. With 200 sheets, page 33 gives PD0199, PD0200 and four empty texts.
std::vector<std::string> pageSlots(int page) {
    std::vector<std::string> ids{"01"};
    for (int i = 0; i < 6; ++i) {
        // Pages count from 0 and sheets from 1, hence the added 1.
        const int n = page * 6 + i + 1;
        char id[16];
        std::snprintf(id, sizeof id, "PD%04d", n);
        ids.push_back(n <= daySheets() ? id : "");
    }
    return ids;
}

// Our board query: the procedure, the pages, the first page's cards and trips.
void boardOurs(Connection& biz, const std::string& schema) {
    using torva::db::ParamDir;
    using torva::db::ParamType;
    // The procedure has to run first, since it writes the Pm_ShipLeader rows that the next select
    // reads. The user and ip given to it are the ones that select filters on and the ones the raw
    // sides delete and insert under.
    torva::db::StoredProc proc(biz, QStringLiteral("PPm_ShipLeaderQuery"));
    proc.addParam(QStringLiteral("@ipid"), ParamType::Text, 30, ParamDir::Input, QStringLiteral("10.0.0.1"));
    proc.addParam(QStringLiteral("@userid"), ParamType::Text, 8, ParamDir::Input, QStringLiteral("0001"));
    proc.addParam(QStringLiteral("@factid"), ParamType::Text, 30, ParamDir::Input, QStringLiteral("01"));
    proc.addParam(
        QStringLiteral("@ddate"), ParamType::Date, 0, ParamDir::Input,
        QDateTime(QDate::fromString(QString::fromLatin1(kDay), QStringLiteral("yyyyMMdd")), QTime(0, 0)));
    proc.addParam(QStringLiteral("@engName"), ParamType::Text, 100, ParamDir::Input, QString());
    proc.execute();
    // The results are handed to DoNotOptimize so that the compiler cannot treat the reads as
    // unused.
    benchmark::DoNotOptimize(biz.select(oursSql(kPages, schema, 2, 1), oursParams({"0001", "10.0.0.1"})));
    benchmark::DoNotOptimize(biz.select(oursSql(kCards, schema, 7, 1), oursParams(pageSlots(0))));
    benchmark::DoNotOptimize(biz.select(oursSql(kCardTrips, schema, 7, 1), oursParams(pageSlots(0))));
}

// A turn reads only the cards and their trips. The page rows are neither rebuilt nor read, as
// pageSlots computes the ids from the page number.
void pageOurs(Connection& biz, const std::string& schema, int page) {
    benchmark::DoNotOptimize(biz.select(oursSql(kCards, schema, 7, 1), oursParams(pageSlots(page))));
    benchmark::DoNotOptimize(biz.select(oursSql(kCardTrips, schema, 7, 1), oursParams(pageSlots(page))));
}

// The board's pages as the procedure writes them, for the raw sides.
std::vector<std::string> boardInserts(const std::string& schema, const std::vector<std::string>& shipids) {
    std::vector<std::string> out;
    // Rounded up like dayPages; an empty list of sheets gives no pages and so no inserts.
    const size_t pages = (shipids.size() + 5) / 6;
    for (size_t page = 0; page < pages; ++page) {
        std::string sql = "insert into " + schema +
                          "Pm_ShipLeader (ipid, userid, qkey, factid, shipid1, shipid2, shipid3, shipid4, "
                          "shipid5, shipid6, tShipCount, tQty, tPreQty, tCar) values ('10.0.0.1', '0001', " +
                          std::to_string(page + 1) + ", '01'";
        // Each row needs six ids, so the slots past the last sheet on the final page are written
        // as empty texts.
        for (size_t slot = 0; slot < 6; ++slot) {
            const size_t at = page * 6 + slot;
            sql += ", '" + (at < shipids.size() ? shipids[at] : std::string()) + "'";
        }
        // The day's totals are repeated on each page and derived from the fill's constants: 200
        // sheets give 24,000 delivered, 30,000 ordered and 3,000 trips. If fillDay changes its
        // quantities, the 120 and 150 here must follow.
        sql += ", " + std::to_string(shipids.size()) + ", " + std::to_string(120 * shipids.size()) + ", " +
               std::to_string(150 * shipids.size()) + ", " +
               std::to_string(kTripsPerDaySheet * shipids.size()) + ")";
        out.push_back(sql);
    }
    return out;
}

using torva::bench::Engine;
using Env = torva::bench::BenchDb;

// Reads the first column of the first row as an integer; no row, or a null, gives 0. The lock
// statement goes through here as well, where only the reading counts and the number is dropped.
long long sqliteScalar(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    // A failed prepare leaves the statement null, so nothing has to be finalized before the throw.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    long long value = 0;
    if (sqlite3_step(s) == SQLITE_ROW)
        value = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return value;
}

// Accepts a plain command as well as a select, so begin, insert and commit can use it too. A
// command, an empty result and a null all come back as an empty text.
std::string pgScalar(PGconn* conn, const std::string& sql) {
    PGresult* r = PQexec(conn, sql.c_str());
    const ExecStatusType status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        // The message belongs to the result, so it is copied before PQclear frees it. The value
        // below is copied for the same reason.
        const std::string message = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error(message + ": " + sql);
    }
    const std::string value = status == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return value;
}

// Every row and column of a statement, read as text; the column `keep` returned.
std::vector<std::string> sqliteRows(sqlite3* db, const std::string& sql, int keep = -1) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string(sqlite3_errmsg(db)) + ": " + sql);
    std::vector<std::string> kept;
    // Text is asked for on each cell so that the engine does the work of delivering it, even where
    // no column is kept. With the default keep of -1 no column matches and the returned list is
    // empty.
    while (sqlite3_step(s) == SQLITE_ROW) {
        const int columns = sqlite3_column_count(s);
        for (int c = 0; c < columns; ++c) {
            // The pointer is good only until the next step, so a kept cell is copied at once; a
            // null is kept as an empty text.
            const unsigned char* text = sqlite3_column_text(s, c);
            if (c == keep)
                kept.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            benchmark::DoNotOptimize(text);
        }
    }
    sqlite3_finalize(s);
    return kept;
}

void pgRows(PGconn* conn, const std::string& sql) {
    PGresult* r = PQexec(conn, sql.c_str());
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        const std::string message = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error(message + ": " + sql);
    }
    // PQexec has already brought over the whole result, so this loop only touches the cells to
    // match what the SQLite side reads.
    for (int row = 0; row < PQntuples(r); ++row)
        for (int c = 0; c < PQnfields(r); ++c) benchmark::DoNotOptimize(PQgetvalue(r, row, c));
    PQclear(r);
}

// Returns the first column in row order and merely touches the others, which is how boardPg gets
// its list of sheets.
std::vector<std::string> pgColumn(PGconn* conn, const std::string& sql) {
    PGresult* r = PQexec(conn, sql.c_str());
    std::vector<std::string> out;
    for (int row = 0; row < PQntuples(r); ++row) {
        out.emplace_back(PQgetvalue(r, row, 0));
        for (int c = 1; c < PQnfields(r); ++c) benchmark::DoNotOptimize(PQgetvalue(r, row, c));
    }
    PQclear(r);
    return out;
}

// The trailing dot is part of the value, because patterns put the schema directly before the table
// name. The SQLite side passes an empty text in its place.
const std::string kPgSchema = "bench_biz.";

// The trip a save added goes again, outside the timing, so every save meets a 60-trip sheet.
void removeAdded(Env& env) {
    // Goes through the raw connection even after one of our saves, so the added trip must be
    // committed by then. The 60 is kTripsPerSheet, and the fill's own trips are never above it.
    const std::string sql = "delete from %spd_shipb where shipid = 'PH0005000' and bodyno > 60";
    if (env.engine == Engine::SQLite)
        sqliteExec(env.sqliteRaw, format(sql.c_str(), {""}));
    else
        pgScalar(env.pgRaw, format(sql.c_str(), {kPgSchema}));
}

// The save is a template argument, so our side and both engines share one loop and differ only in
// the function called. Without the removal the sheet would grow by a trip per iteration, and later
// saves would sum more rows than earlier ones.
template <void (*Save)(Env&)>
void saveThenRemove(benchmark::State& state, Env& env) {
    for (auto _ : state) {
        Save(env);
        state.PauseTiming();
        removeAdded(env);
        state.ResumeTiming();
    }
}

void tripSaveOurs(Env& env) {
    saveOurs(*env.biz);
}

void tripSaveSqlite(Env& env) {
    // SQLite has no row locks, so the write lock is taken at the start of the transaction. That
    // takes the place of "for update", whose slot in the lock statement is left empty here.
    sqliteExec(env.sqliteRaw, "begin immediate");
    sqliteScalar(env.sqliteRaw, format(kRawLock, {"", kSheet, ""}));
    const long long next = sqliteScalar(env.sqliteRaw, format(kRawHighest, {"", kSheet})) + 1;
    // With 60 trips on the sheet the next number is 61 and the floor is 61 too. On a sheet with
    // fewer trips the floor would win, so the added number is always above 60 and the removal
    // finds it.
    const std::string n = std::to_string(std::max<long long>(next, kTripsPerSheet + 1));
    sqliteExec(env.sqliteRaw,
               format(kRawInsert, {"", kSheet, n, n, "'20260101'", "datetime('now')", "datetime('now')"}));
    sqliteExec(env.sqliteRaw, format(kRawTotals, {"", "", "", kSheet}));
    sqliteExec(env.sqliteRaw, "commit");
}

void tripSavePg(Env& env) {
    const std::string& schema = kPgSchema;
    pgScalar(env.pgRaw, "begin");
    // The row lock lasts until the commit, which keeps the highest number valid between reading it
    // and inserting. The clause starts with a space because its slot follows the quoted id
    // directly.
    pgScalar(env.pgRaw, format(kRawLock, {schema, kSheet, " for update"}));
    const long long next = std::stoll(pgScalar(env.pgRaw, format(kRawHighest, {schema, kSheet}))) + 1;
    const std::string n = std::to_string(std::max<long long>(next, kTripsPerSheet + 1));
    pgScalar(env.pgRaw, format(kRawInsert, {schema, kSheet, n, n, "'20260101'", "now()", "now()"}));
    pgScalar(env.pgRaw, format(kRawTotals, {schema, schema, schema, kSheet}));
    pgScalar(env.pgRaw, "commit");
}

// Does by separate statements what the procedure does for our side. The old page rows go first, or
// each iteration would add another 34 pages under the same user, and the reads come after the
// commit, as they do in boardOurs.
void boardSqlite(Env& env) {
    sqlite3* db = env.sqliteRaw;
    sqliteExec(db, "begin immediate");
    sqliteExec(db, "delete from Pm_ShipLeader where ipid = '10.0.0.1' and userid = '0001'");
    const std::vector<std::string> shipids = sqliteRows(db, rawSql(kDaySheetsSql, "", {"01", kDay}, 1), 0);
    for (const std::string& insert : boardInserts("", shipids)) sqliteExec(db, insert);
    sqliteExec(db, "commit");
    sqliteRows(db, rawSql(kPages, "", {"0001", "10.0.0.1"}, 1));
    sqliteRows(db, rawSql(kCards, "", pageSlots(0), 1));
    sqliteRows(db, rawSql(kCardTrips, "", pageSlots(0), 1));
}

// Follows boardSqlite step for step with schema-qualified names. A plain begin is used, and the
// same inserts are generated from the sheets just read.
void boardPg(Env& env) {
    PGconn* db = env.pgRaw;
    pgExec(db, "begin");
    pgExec(db, "delete from " + kPgSchema + "Pm_ShipLeader where ipid = '10.0.0.1' and userid = '0001'");
    const std::vector<std::string> shipids = pgColumn(db, rawSql(kDaySheetsSql, kPgSchema, {"01", kDay}, 1));
    for (const std::string& insert : boardInserts(kPgSchema, shipids)) pgExec(db, insert);
    pgExec(db, "commit");
    pgRows(db, rawSql(kPages, kPgSchema, {"0001", "10.0.0.1"}, 1));
    pgRows(db, rawSql(kCards, kPgSchema, pageSlots(0), 1));
    pgRows(db, rawSql(kCardTrips, kPgSchema, pageSlots(0), 1));
}

// Each turn shows the next page, round the day's pages.
void pageTurnOurs(benchmark::State& state, Env& env) {
    // The counter is raised before the remainder is taken, so the first turn shows page 1 and,
    // with 34 pages, the 34th returns to page 0.
    int page = 0;
    for (auto _ : state) pageOurs(*env.biz, "", ++page % dayPages());
}

// Starts from the same page and steps the same way as pageTurnOurs, so both sides meet the same
// mix of full pages and the short last one.
void pageTurnRaw(benchmark::State& state, Env& env) {
    int page = 0;
    for (auto _ : state) {
        const std::vector<std::string> cards = pageSlots(++page % dayPages());
        if (env.engine == Engine::SQLite) {
            sqliteRows(env.sqliteRaw, rawSql(kCards, "", cards, 1));
            sqliteRows(env.sqliteRaw, rawSql(kCardTrips, "", cards, 1));
        } else {
            pgRows(env.pgRaw, rawSql(kCards, kPgSchema, cards, 1));
            pgRows(env.pgRaw, rawSql(kCardTrips, kPgSchema, cards, 1));
        }
    }
}

// Our side of a day's statement as its screen runs it: the screen's dataset closed and opened
// again with the statement and its values.
void openDay(torva::db::Dataset& ds, Connection& biz, const DayPath& path) {
    // The dataset is closed before it gets a new text, and the values are set before it opens. The
    // schema is left empty because the connection is given unqualified table names.
    ds.setConnection(&biz);
    ds.close();
    ds.setSQL(oursSql(path.pattern, "", int(path.values.size()), path.schemas));
    ds.params() = oursParams(path.values);
    ds.open();
}

// The dataset lives outside the loop, so creating it is not timed, while closing, setting the
// statement and opening again are. The path is held by reference and must outlive the returned
// body, as the elements of dayPaths do.
torva::bench::Body<Env> dayOurs(const DayPath& path) {
    return [&path](benchmark::State& state, Env& env) {
        torva::db::Dataset ds;
        ds.setReadOnly(true);
        for (auto _ : state) {
            openDay(ds, *env.biz, path);
            benchmark::DoNotOptimize(ds.recordCount());
        }
    };
}

// The raw side reads every cell into the type the dataset holds it in: integers as qlonglong,
// figures as double, texts as QString; a date-time stays its text, as the dataset keeps it
// unconverted until a cell of it is read.
using torva::bench::Kind;
using torva::bench::kindOfDeclaration;
using torva::bench::kindOfOid;
using Table = std::vector<std::vector<QVariant>>;

Table sqliteTable(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string(sqlite3_errmsg(db)) + ": " + sql);
    const int columns = sqlite3_column_count(s);
    std::vector<Kind> kinds;
    // Kinds are settled once per column, not per cell. SQLite gives a null declaration for a
    // computed column, such as isDone in the sheet list, so kindOfDeclaration receives null for
    // those.
    for (int c = 0; c < columns; ++c) kinds.push_back(kindOfDeclaration(sqlite3_column_decltype(s, c)));
    Table table;
    while (sqlite3_step(s) == SQLITE_ROW) {
        std::vector<QVariant> row;
        row.reserve(size_t(columns));
        for (int c = 0; c < columns; ++c) {
            // Checked first, since SQLite would otherwise hand over a null as 0 or as an empty
            // text and the comparison could not tell them apart.
            if (sqlite3_column_type(s, c) == SQLITE_NULL)
                row.emplace_back();
            else if (kinds[size_t(c)] == Kind::Integer)
                row.emplace_back(qlonglong(sqlite3_column_int64(s, c)));
            else if (kinds[size_t(c)] == Kind::Real)
                row.emplace_back(sqlite3_column_double(s, c));
            else
                row.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)),
                                                   sqlite3_column_bytes(s, c)));
        }
        table.push_back(std::move(row));
    }
    sqlite3_finalize(s);
    return table;
}

// PQexec delivers each cell as text, so integers and figures are parsed here according to the
// column's type oid. That keeps the raw side's work comparable to a dataset filled with typed
// values.
Table pgTable(PGconn* conn, const std::string& sql) {
    PGresult* r = PQexec(conn, sql.c_str());
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        const std::string message = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error(message + ": " + sql);
    }
    const int columns = PQnfields(r);
    std::vector<Kind> kinds;
    for (int c = 0; c < columns; ++c) kinds.push_back(kindOfOid(PQftype(r, c)));
    Table table;
    for (int i = 0; i < PQntuples(r); ++i) {
        std::vector<QVariant> row;
        row.reserve(size_t(columns));
        for (int c = 0; c < columns; ++c) {
            const char* text = PQgetvalue(r, i, c);
            // PQgetvalue gives an empty text for a null as well, so only PQgetisnull tells the two
            // apart.
            if (PQgetisnull(r, i, c))
                row.emplace_back();
            else if (kinds[size_t(c)] == Kind::Integer)
                row.emplace_back(qlonglong(std::strtoll(text, nullptr, 10)));
            else if (kinds[size_t(c)] == Kind::Real)
                row.emplace_back(std::strtod(text, nullptr));
            else
                row.emplace_back(QString::fromUtf8(text, PQgetlength(r, i, c)));
        }
        table.push_back(std::move(row));
    }
    PQclear(r);
    return table;
}

// The raw tables mark a null with an invalid QVariant, whereas a typed QVariant can be valid and
// still null; both count as null here.
bool isNullCell(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

// The raw cell as the value the screen reads from the dataset's cell.
bool sameCell(const QVariant& ours, const QVariant& raw) {
    // A null equals only another null, so a null on one side and an empty text on the other is a
    // difference.
    if (isNullCell(ours) || isNullCell(raw))
        return isNullCell(ours) && isNullCell(raw);
    // The raw cell is still text here. A value such as "2027-01-05 08:00:00" has a space at
    // position 10, which becomes a T so that the ISO parser accepts it; a bare date of ten
    // characters is left alone.
    if (ours.typeId() == QMetaType::QDateTime) {
        QString text = raw.toString();
        if (text.size() > 10 && text.at(10) == QLatin1Char(' '))
            text[10] = QLatin1Char('T');
        return ours.toDateTime() == QDateTime::fromString(text, Qt::ISODateWithMs);
    }
    // Numbers are compared as double, so an 8 held as an integer on one side equals an 8.0 on the
    // other.
    if (raw.typeId() == QMetaType::Double || raw.typeId() == QMetaType::LongLong)
        return ours.toDouble() == raw.toDouble();
    return ours.toString() == raw.toString();
}

// Both sides give the same rows and cells, or the bench stops before timing either.
void checkSame(torva::db::Dataset& ours, const Table& raw, const char* name) {
    // An empty result fails too, because two empty answers would agree while timing nothing of
    // interest. Rows are compared by position, so a statement needs an order that both sides
    // share.
    bool same = ours.recordCount() == int(raw.size()) && !raw.empty();
    for (int r = 0; same && r < ours.recordCount(); ++r) {
        same = ours.fieldCount() == int(raw[size_t(r)].size());
        for (int c = 0; same && c < ours.fieldCount(); ++c)
            same = sameCell(ours.cell(r, c), raw[size_t(r)][size_t(c)]);
    }
    if (!same)
        throw std::runtime_error(std::string(name) + ": ours and the raw engine give different rows");
}

// The raw body also carries the comparison, done before its timing loop starts. The statement text
// is built once outside the loop, and each timed pass runs it and builds the complete table.
torva::bench::Body<Env> dayRaw(const DayPath& path) {
    return [&path](benchmark::State& state, Env& env) {
        const bool sqlite = env.engine == Engine::SQLite;
        const std::string sql = rawSql(path.pattern, sqlite ? "" : kPgSchema, path.values, path.schemas);
        const auto read = [&] { return sqlite ? sqliteTable(env.sqliteRaw, sql) : pgTable(env.pgRaw, sql); };
        {
            // The inner block ends the dataset's life before the timing starts, so nothing of our
            // side stays open beside the raw reads.
            torva::db::Dataset ours;
            ours.setReadOnly(true);
            openDay(ours, *env.biz, path);
            checkSame(ours, read(), path.name);
        }
        for (auto _ : state) benchmark::DoNotOptimize(read());
    };
}

}  // namespace

int main(int argc, char** argv) {
    using namespace torva::bench;
    BenchRun<> run;
    run.pgDatabase = "torva_bench_dispatch";
    run.fill = fillHistory;
    run.sqlitePragmas = "pragma journal_mode=wal; pragma synchronous=normal";
    run.decimals = 3;
    // After so many bulk inserts PostgreSQL's planner needs fresh statistics to choose sensible
    // plans; without them the times could reflect a poor plan more than the code measured.
    run.settle = [](Env& env) {
        if (env.engine == Engine::PostgreSQL)
            env.biz->exec(QStringLiteral("analyze"));
    };
    // The trip save and the page turn pass bodies with loops of their own, one to pause the clock
    // and the other to carry the page number along, whereas the board passes a function for a
    // single pass. pageTurnRaw picks the engine itself and so needs no perEngine.
    std::vector<BenchPair<>> pairs{
        {"TripSave",
         "trip save, 60-trip sheet",
         saveThenRemove<tripSaveOurs>,
         perEngine(saveThenRemove<tripSaveSqlite>, saveThenRemove<tripSavePg>),
         {atMost(1.5), underMs(30, Engine::SQLite), underMs(50, Engine::PostgreSQL)},
         200},
        {"Board",
         "board with its first page",
         [](Env& env) { boardOurs(*env.biz, ""); },
         perEngine(boardSqlite, boardPg),
         {atMost(1.5), underMs(300)},
         30},
        {"PageTurn", "board page turn", pageTurnOurs, pageTurnRaw, {atMost(1.5), underMs(50)}, 30}};
    // The time bound of each of the day's statements.
    const std::map<std::string, double> dayBounds{
        {"SheetList", 100}, {"SheetTrips", 20}, {"CarStates", 200}, {"RotaOut", 200}, {"RotaIn", 200}};
    // Each path must have an entry in dayBounds, since at() throws for a missing name. The loop
    // variable has to stay a reference: the bodies keep it, and a copy would be gone by the time
    // they run.
    for (const DayPath& path : dayPaths())
        pairs.push_back({path.name,
                         std::string("day: ") + path.name,
                         dayOurs(path),
                         dayRaw(path),
                         {atMost(1.5), underMs(dayBounds.at(path.name))},
                         30});
    return benchMain(argc, argv, run, pairs);
}
