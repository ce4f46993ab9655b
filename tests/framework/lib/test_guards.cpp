// The guards and document actions of the shared library on the real databases: every guard's pass
// and refusal with its message under the stores switches, the unit conversion on the server, batch
// proposals and prices, audit stamps, line deletion with renumbering, and the procedure actions
// against small procedures registered by the tests.
#include "framework/db/storedproc.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "server/server.h"
#include "tests/support/testdb.h"

#include <QToolButton>
#include <optional>

using namespace torva;
using db::ParamDir;
using db::ParamType;

namespace {

// Stock lines with their audit state; the two stock views read them as the stores documents will
// read their own lines.
constexpr char16_t kTables[] =
    uR"(create table VuzDb.t_stock (compid varchar(2), factid varchar(2), whid varchar(10), storeid varchar(10),
  matid varchar(30), bno varchar(30), qty numeric(18,4), audited varchar(1));
create table VuzDb.t_price (compid varchar(2), factid varchar(2), whid varchar(10), storeid varchar(10),
  matid varchar(30), bno varchar(30), price numeric(18,6));
create table VuzDb.t_header (djbh varchar(20) not null, shjg varchar(1), shry varchar(10), shrq @DATETIME,
  primary key (djbh));
create table VuzDb.t_lines (djbh varchar(20) not null, itemid integer not null, memo varchar(20),
  primary key (djbh, itemid), check (memo <> 'x' or itemid >= 3));
create table VuzDb.t_calls (proc varchar(30), compid varchar(30), wxdh varchar(30), userid varchar(30),
  flag varchar(30));
drop view VuzDb.VDm_MatQty_BNO;
drop view VuzDb.VDm_MatQty_BNO_UnCheck;
drop view VuzDb.VDm_MatPrice_BNO;
create view VuzDb.VDm_MatQty_BNO as select compid, factid, whid, storeid, matid, bno, qty from t_stock
where audited = '1';
create view VuzDb.VDm_MatQty_BNO_UnCheck as select compid, factid, whid, storeid, matid, bno, qty from t_stock;
create view VuzDb.VDm_MatPrice_BNO as select compid, factid, whid, storeid, matid, bno, price from t_price)";

// Rows for every edge: a month closed, one with only opening stock, one closed for another factory
// and one for another company; a warehouse that needs locations and one that does not; 0.7 + 0.1.
constexpr char16_t kRows[] =
    uR"(insert into Dm_GuanZhangZd (djbh, factid, compid, yymm, djlx) values ('GZ1', '01', '01', '202403', '2'),
  ('GZ2', '01', '01', '202404', '1'), ('GZ3', '02', '01', '202405', '2'), ('GZ4', '01', '02', '202406', '2');
insert into DM_WareHouseZd (compid, factid, whid, whname, areaflag) values ('01', '01', 'W1', '一号仓', '1'),
  ('01', '01', 'W2', '二号仓', '0'), ('01', '02', 'W3', '三号仓', null), ('02', '01', 'W4', '四号仓', '1');
insert into DM_WareHouseMx (compid, whid, areaid, aname) values ('01', 'W1', 'A1', '一区'), ('01', 'W1', 'A2', '二区'),
  ('02', 'W2', 'A9', '九区');
insert into Dm_Material (matid, compid, mCnName, mUnitId) values ('M1', '01', '螺栓', 'KG'), ('M2', '01', '钢丝', 'KG');
insert into DM_Mat_Unit (matid, sunitid, tunitid, zhbl) values ('M1', 'T', 'KG', 1000), ('M1', 'LB', 'G', 454),
  ('M2', 'T', 'KG', 1000);
insert into t_stock (compid, factid, whid, storeid, matid, bno, qty, audited) values
  ('01', '01', 'W1', 'A1', 'M1', 'B1', 10, '1'), ('01', '01', 'W1', 'A1', 'M1', 'B1', 5, '0'),
  ('01', '01', 'W1', 'A2', 'M1', 'B2', 4, '1'), ('01', '01', 'W1', null, 'M1', null, 3, '1'),
  ('01', '01', 'W1', 'A1', 'M1', 'B0', 0, '1'), ('01', '01', 'W1', 'A2', 'M1', 'B3', 6, '0'),
  ('01', '01', 'W2', '', 'M1', 'B9', 0.7, '1'), ('01', '01', 'W2', '', 'M1', 'B9', 0.1, '1'),
  ('02', '01', 'W1', 'A1', 'M1', 'B1', 100, '1'), ('01', '02', 'W1', 'A1', 'M1', 'B1', 100, '1');
insert into t_price (compid, factid, whid, storeid, matid, bno, price) values ('01', '01', 'W1', 'A1', 'M1', 'B1', 12.5),
  ('01', '01', 'W1', 'A2', 'M1', 'B1', 13), ('01', '01', 'W1', 'A2', 'M1', 'B2', 7.25),
  ('02', '01', 'W1', 'A1', 'M1', 'B1', 99);
insert into t_header (djbh, shjg, shry) values ('D1', '0', null);
insert into t_lines (djbh, itemid, memo) values ('D1', 1, 'a'), ('D1', 2, 'b'), ('D1', 3, 'c'), ('D1', 4, 'd'),
  ('D2', 1, 'e'), ('D2', 2, 'f'), ('D2', 3, 'g'), ('D3', 1, 'p'), ('D3', 2, 'q'), ('D3', 3, 'x'))";

// Stands in the expected column like any message, so one comparison covers both results and a
// guard that wrongly passes shows up as this text in the failure.
const std::string kPassed = "(passed)";

// The message of the refusal or error, or "(passed)".
template <typename F>
std::string outcome(F&& call) {
    // Catches db::DbError, which takes in the db::RefusedError thrown by the procedures below.
    // Another kind of exception goes through and fails the test instead of being compared as a
    // message.
    try {
        call();
    } catch (const db::DbError& e) {
        return e.message().toStdString();
    }
    return kPassed;
}

// Registers a procedure for one test and puts back the one it replaced.
class ProcOverride {
public:
    // The name is copied in the initialiser, before def is moved from. The old definition is
    // copied too, because adding one under the same name takes its place and the pointer from
    // find() cannot be counted on after that.
    explicit ProcOverride(db::ProcDef def) : name_(def.name) {
        if (const db::ProcDef* old = db::ServerRegistry::instance().find(name_))
            saved_ = *old;
        db::ServerRegistry::instance().add(std::move(def));
    }
    // Being a destructor, this also runs when an ASSERT returns from the test early, so the tests
    // that follow find the earlier definition again.
    ~ProcOverride() {
        if (saved_)
            db::ServerRegistry::instance().add(*saved_);
    }
    // A copy would put the old definition back a second time, perhaps in the middle of another
    // test.
    ProcOverride(const ProcOverride&) = delete;
    ProcOverride& operator=(const ProcOverride&) = delete;

private:
    QString name_;
    // Empty when no procedure had this name before.
    std::optional<db::ProcDef> saved_;
};

// A procedure of text parameters of size 30 that logs its call in t_calls, or refuses when @wxdh
// (or its only parameter) is "BAD".
db::ProcDef loggingProc(const QString& name, const QStringList& params, const QList<int>& sizes = {}) {
    db::ProcDef def;
    def.name = name;
    // A size list may be shorter than the parameters, and those past its end get 30. The list {30,
    // 8, 10} for PVf_CloseDocket gives @userid 8 and @Flag 10.
    for (qsizetype i = 0; i < params.size(); ++i)
        def.params.push_back({params[i], ParamType::Text, i < sizes.size() ? sizes[i] : 30, ParamDir::Input});
    // Name and parameters are captured by value because the body runs long after this function has
    // returned.
    def.body = [name, params](db::ProcContext& c) {
        // Case does not matter, so "@Flag" of PVf_CloseDocket is found when the body asks for
        // "@flag".
        const auto has = [&](const char* p) {
            return params.contains(QString::fromLatin1(p), Qt::CaseInsensitive);
        };
        // With no @wxdh the first parameter takes its place, so the @djbh of t_DeleteDoc is logged
        // in the wxdh column.
        const QString wxdh = c.text(has("@wxdh") ? QStringLiteral("@wxdh") : params.front());
        // The refusal comes before the insert, so a refused call leaves no row and the tests can
        // count the runs that worked.
        if (wxdh == QLatin1String("BAD"))
            throw db::RefusedError(QStringLiteral("单据已被引用，不能处理！"));
        // A parameter the procedure does not have is logged as a null text and shows as an empty
        // part in calls().
        c.db().exec(QStringLiteral(
                        "insert into t_calls (proc, compid, wxdh, userid, flag) values (:p, :c, :w, :u, :f)"),
                    {{QStringLiteral("p"), name},
                     {QStringLiteral("c"), has("@compid") ? c.text(QStringLiteral("@compid")) : QString()},
                     {QStringLiteral("w"), wxdh},
                     {QStringLiteral("u"), has("@userid") ? c.text(QStringLiteral("@userid")) : QString()},
                     {QStringLiteral("f"), has("@flag") ? c.text(QStringLiteral("@flag")) : QString()}});
    };
    return def;
}

class GuardTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The tables and views must exist before the rows go in. Only the table script has the
        // @DATETIME placeholder, which portableTypes turns into a type of the engine in use, so
        // the row script is run as it is.
        EXPECT_DB(
            dm->dbcon.execScript(server::portableTypes(QString::fromUtf16(kTables), dm->dbcon.engine())));
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kRows)));
        // Sets the switches to fixed values, so that a test which does not call switches() does
        // not depend on what the database holds.
        dm->DM_Store_Enable = false;
        dm->DM_YXFKC = false;
        dm->DM_BatchNumber_Type = 3;
    }

    // Negative stock is off unless asked for, since allowing it makes a shortage pass.
    void switches(bool storeEnable, int batchType, bool negativeStock = false) {
        dm->DM_Store_Enable = storeEnable;
        dm->DM_BatchNumber_Type = batchType;
        dm->DM_YXFKC = negativeStock;
    }

    // Joins number and memo, so "2c" says that the line with memo c now has number 2. This shows
    // which line moved where after a deletion.
    QStringList lines(const QString& djbh) {
        QStringList out;
        for (const db::Row& r :
             dm->dbcon
                 .select(QStringLiteral("select itemid, memo from t_lines where djbh = :d order by itemid"),
                         {{QStringLiteral("d"), djbh}})
                 .rows)
            out << r[0].toString() + r[1].toString();
        return out;
    }

    // One text for each logged call, its parts joined by "|" with nothing between the bars for a
    // null: "t_DeleteDoc||D1||" has a document number but no company, user or flag.
    QStringList calls() {
        QStringList out;
        for (const db::Row& r :
             dm->dbcon.select(QStringLiteral("select proc, compid, wxdh, userid, flag from t_calls")).rows) {
            QStringList parts;
            for (const QVariant& v : r) parts << v.toString();
            out << parts.join(QLatin1Char('|'));
        }
        // The query has no order by, so the rows may come in any order. Sorting here makes the
        // comparison stable.
        out.sort();
        return out;
    }
};

struct GuardCase {
    const char* name;
    bool storeEnable;
    int batchType;
    bool negativeStock;
    // Holds the guard with its arguments already bound. It must not run while the table is being
    // built, because the switches of its case are set only just before the call.
    std::function<void()> call;
    std::string expected;  // the refusal, or kPassed
};

// All cases are built first and then run in order, each under its own switches. The order matters
// for the last two alone, which share one header dataset.
TEST_F(GuardTest, EachGuardPassesOrRefusesWithItsMessage) {
    using namespace lib;
    const auto s = [](const char* text) { return QString::fromUtf8(text); };
    const auto month = [&](const QVariant& date, const char* fact = "01") {
        // The inner closure copies its arguments, since those of month are gone when the loop
        // calls it. The date forms all lead to one month: "20240315", "2024-03-31" and the date
        // value of 1 March 2024 all meet the closed 202403. An empty or null date passes, while
        // month 13 is refused with the text as given.
        return [=] { CheckMonthClosed(s(fact), date); };
    };
    const auto stock = [&](const char* wh, const char* store, const char* mat, const char* bno,
                           const char* unit, const QVariant& qty, bool audited) {
        // Batch B1 at W1/A1 has 10 audited and 5 unaudited, so 15 passes only if unaudited lines
        // count. In tonnes, 0.01 times 1000 is 10 and passes, while 0.0101 gives 10.1 and is
        // refused. With batches and locations ignored, the audited rows of W1 add up to 10 + 4 + 3
        // + 0 = 17.
        return [=] { CheckStockEnough(s("01"), s(wh), s(store), s(mat), s(bno), s(unit), qty, audited); };
    };
    const std::string closed = "已经关帐，不允许再编辑！";
    // The message names warehouse and material but neither location nor batch, so one text serves
    // the shortages of M1 in W1.
    const std::string short1 = "仓库：W1 物料：M1 库存不足！";
    // Opened on the single row of t_header, because the last two cases need a record that can be
    // put into edit state.
    db::Dataset header;
    header.setConnection(&dm->dbcon);
    header.setSQL(QStringLiteral("select * from t_header"));
    EXPECT_DB(header.open());

    // The 0.8 case is there for rounding: added as binary doubles, 0.7 and 0.1 come out just below
    // 0.8, and a plain comparison would refuse stock that is enough. The case for M2 asks for 0
    // and is still refused, because there is no stock row at all.
    const GuardCase cases[] = {
        {"closed month, yyyyMMdd", false, 3, false, month(s("20240315")), closed},
        {"closed month, yyyy-MM-dd", false, 3, false, month(s("2024-03-31")), closed},
        {"closed month, date value", false, 3, false, month(QDate(2024, 3, 1)), closed},
        {"closed month, date-time value", false, 3, false, month(QDateTime(QDate(2024, 3, 9), QTime(8, 0))), closed},
        {"month with only opening stock", false, 3, false, month(s("20240415")), kPassed},
        {"month closed for another factory", false, 3, false, month(s("20240510")), kPassed},
        {"the other factory's closed month", false, 3, false, month(s("20240510"), "02"), closed},
        {"month closed for another company", false, 3, false, month(s("20240601")), kPassed},
        {"open month", false, 3, false, month(s("2024/07/01")), kPassed},
        {"empty date text", false, 3, false, month(s("")), kPassed},
        {"no date", false, 3, false, month(QVariant()), kPassed},
        {"unreadable date", false, 3, false, month(s("2024-13-01")), "日期格式不正确：2024-13-01"},

        {"audited document", false, 3, false, [&] { CheckBillAudited(s("1")); }, "此单据已经审核，不允许再编辑！"},
        {"unaudited document", false, 3, false, [&] { CheckBillAudited(s("0")); }, kPassed},
        {"document never audited", false, 3, false, [&] { CheckBillAudited({}); }, kPassed},

        {"warehouse of the factory", false, 3, false, [&] { CheckWarehouseOfFactory(s("01"), s("W1")); }, kPassed},
        {"warehouse of another factory", false, 3, false, [&] { CheckWarehouseOfFactory(s("02"), s("W1")); },
         "厂别:02 未设置, 仓库:W1"},
        {"warehouse of another company", false, 3, false, [&] { CheckWarehouseOfFactory(s("01"), s("W4")); },
         "厂别:01 未设置, 仓库:W4"},

        {"main unit", false, 3, false, [&] { CheckUnitConversion(s("M1"), s("KG")); }, kPassed},
        {"unit converting to the main unit", false, 3, false, [&] { CheckUnitConversion(s("M1"), s("T")); }, kPassed},
        {"unit without conversion", false, 3, false, [&] { CheckUnitConversion(s("M1"), s("BOX")); },
         "物料:M1未设置单位转换比率:BOX!"},
        {"conversion to another unit than the main one", false, 3, false,
         [&] { CheckUnitConversion(s("M1"), s("LB")); }, "物料:M1未设置单位转换比率:LB!"},
        {"unknown material", false, 3, false, [&] { CheckUnitConversion(s("MX"), s("KG")); },
         "物料:MX未设置单位转换比率:KG!"},

        {"locations off: missing location", false, 3, false, [&] { CheckStorageLocation(s("W1"), {}); }, kPassed},
        {"locations off: unknown location", false, 3, false, [&] { CheckStorageLocation(s("W1"), s("ZZ")); },
         kPassed},
        {"location required", true, 3, false, [&] { CheckStorageLocation(s("W1"), {}); },
         "仓库:W1 必须输入库位，库位不能为空!"},
        {"location of the warehouse", true, 3, false, [&] { CheckStorageLocation(s("W1"), s("A1")); }, kPassed},
        {"unknown location", true, 3, false, [&] { CheckStorageLocation(s("W1"), s("ZZ")); }, "仓库:W1未设置库位:ZZ"},
        {"no location where none is required", true, 3, false, [&] { CheckStorageLocation(s("W2"), {}); }, kPassed},
        {"another warehouse's location", true, 3, false, [&] { CheckStorageLocation(s("W2"), s("A1")); },
         "仓库:W2未设置库位:A1"},
        {"location of the same code in another company", true, 3, false,
         [&] { CheckStorageLocation(s("W2"), s("A9")); }, "仓库:W2未设置库位:A9"},

        {"stock 10 covers 10", true, 1, false, stock("W1", "A1", "M1", "B1", "KG", s("10"), true), kPassed},
        {"stock 10 does not cover 10.001", true, 1, false, stock("W1", "A1", "M1", "B1", "KG", s("10.001"), true),
         short1},
        {"quantity as a number", true, 1, false, stock("W1", "A1", "M1", "B1", "KG", 10.001, true), short1},
        {"unaudited lines count", true, 1, false, stock("W1", "A1", "M1", "B1", "KG", s("15"), false), kPassed},
        {"audited stock alone", true, 1, false, stock("W1", "A1", "M1", "B1", "KG", s("15"), true), short1},
        {"converted to the main unit", true, 1, false, stock("W1", "A1", "M1", "B1", "T", s("0.01"), true), kPassed},
        {"converted beyond the stock", true, 1, false, stock("W1", "A1", "M1", "B1", "T", s("0.0101"), true), short1},
        {"empty quantity", true, 1, false, stock("W1", "A1", "M1", "B1", "KG", s(""), true), kPassed},
        {"batches ignored, locations off", false, 3, false, stock("W1", "A1", "M1", "B1", "KG", s("17"), true),
         kPassed},
        {"batches ignored, locations off, beyond", false, 3, false,
         stock("W1", "A1", "M1", "B1", "KG", s("17.001"), true), short1},
        {"locations off ignore the location", false, 1, false, stock("W1", "A2", "M1", "B1", "KG", s("10"), true), kPassed},
        {"location across batches", true, 3, false, stock("W1", "A2", "M1", "", "KG", s("4"), true), kPassed},
        {"empty location and batch match rows without them", true, 1, false,
         stock("W1", "", "M1", "", "KG", s("3"), true), kPassed},
        {"empty location and batch, beyond", true, 1, false, stock("W1", "", "M1", "", "KG", s("3.5"), true),
         short1},
        {"0.7 + 0.1 covers 0.8", false, 1, false, stock("W2", "", "M1", "B9", "KG", s("0.8"), true), kPassed},
        {"no stock row", false, 3, false, stock("W1", "", "M2", "", "KG", s("0"), true), "仓库：W1 物料：M2 库存不足！"},
        {"negative stock allowed", false, 3, true, stock("W1", "", "M2", "", "KG", s("100"), true), kPassed},
        {"quantity that is no number", false, 3, false, stock("W1", "", "M1", "", "KG", s("abc"), true),
         "数量不正确：abc"},
        {"unit without conversion in the stock check", false, 3, false,
         stock("W1", "", "M1", "", "BOX", s("1"), true), "物料:M1未设置单位转换比率:BOX!"},

        {"header being edited", false, 3, false,
         [&] {
             // Leaves the header in edit state, which the next case ends with cancel(). The two
             // cannot be swapped or run alone.
             header.edit();
             CheckHeaderSaved(header);
         },
         "请先保存主表数据!"},
        {"header saved", false, 3, false,
         [&] {
             header.cancel();
             CheckHeaderSaved(header);
         },
         kPassed},
    };
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for every case, so none inherits the switches of the one before it.
        switches(c.storeEnable, c.batchType, c.negativeStock);
        EXPECT_EQ(outcome(c.call), c.expected);
    }
    // A guard reports by throwing and leaves the showing to its caller. A message here would mean
    // that the user sees the same refusal twice.
    EXPECT_TRUE(user->messages.empty())
        << "guards show nothing themselves: " << user->texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(GuardTest, AFailingClosedMonthQueryRefusesTheEditAndIsShownOnce) {
    // Without its table the query behind the guard fails on the server, which is an error and not
    // a refusal. The guard must not take that for an open month.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("drop table VuzDb.Dm_GuanZhangZd")));
    db::Dataset doc;
    doc.setConnection(&dm->dbcon);
    doc.setSQL(QStringLiteral("select * from t_lines where djbh = 'D1' order by itemid"));
    EXPECT_DB(doc.open());
    // The guard runs inside post(), before anything is written, so its exception stops the save.
    doc.beforePost.add(
        [](db::Dataset&) { lib::CheckMonthClosed(QStringLiteral("01"), QStringLiteral("20240815")); });
    forms::runHandler([&] {
        doc.edit();
        doc.setValue(QStringLiteral("memo"), QStringLiteral("z"));
        doc.post();
    });
    // The dataset stays in edit state with the typed value, so the user can try again or cancel.
    EXPECT_TRUE(doc.editing());
    ASSERT_EQ(user->messages.size(), 1u) << user->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(user->messages[0].text.startsWith(QStringLiteral("产生异常:")));
    // The text after the prefix comes from the database engine and differs between engines, so
    // only its presence is checked.
    EXPECT_GT(user->messages[0].text.size(), QStringLiteral("产生异常:").size());
    EXPECT_EQ(lines(QStringLiteral("D1")).front(), QStringLiteral("1a"));
}

TEST_F(GuardTest, UnitConversionOnTheServer) {
    // Material M1 is kept in KG. An empty unit or KG leaves 2.5 as it is, and T gives 2.5 times
    // 1000 = 2500. LB has a conversion row, but to G and not to KG, so it is refused just like the
    // unit with no row. An unknown material is refused even for KG.
    struct Case {
        const char* mat;
        double qty;
        const char* unit;
        std::optional<double> result;  // none: refused
    } cases[] = {{"M1", 2.5, "", 2.5},  {"M1", 2.5, "KG", 2.5}, {"M1", 2.5, "T", 2500},
                 {"M1", 2.5, "LB", {}}, {"M1", 2.5, "BOX", {}}, {"MX", 2.5, "KG", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mat) + " " + c.unit);
        db::StoredProc p(dm->dbcon, QStringLiteral("FnConvertUnit"));
        p.addParam(QStringLiteral("@matid"), ParamType::Text, 30, ParamDir::Input, QString::fromUtf8(c.mat));
        p.addParam(QStringLiteral("@qty"), ParamType::Number, 0, ParamDir::Input, c.qty);
        p.addParam(QStringLiteral("@unitid"), ParamType::Text, 10, ParamDir::Input,
                   QString::fromUtf8(c.unit));
        p.addParam(QStringLiteral("@result"), ParamType::Number, 0, ParamDir::Output);
        const std::string got = outcome([&] { p.execute(); });
        if (c.result) {
            // An ASSERT, because the output parameter means nothing after a refusal.
            ASSERT_EQ(got, kPassed);
            EXPECT_DOUBLE_EQ(p.value(QStringLiteral("@result")).toDouble(), *c.result);
        } else {
            // The two-argument form of arg() fills both places in one pass, so a percent sign in
            // the first value would not be taken for a place of its own.
            EXPECT_EQ(got, QStringLiteral("物料:%1未设置单位转换比率:%2!")
                               .arg(QString::fromUtf8(c.mat), QString::fromUtf8(c.unit))
                               .toStdString());
        }
    }
}

TEST_F(GuardTest, ProposedBatchesAndBatchPrices) {
    const QString f = QStringLiteral("01"), w = QStringLiteral("W1"), m = QStringLiteral("M1");
    // Batch type 5 takes the highest batch, types 1 and 3 the lowest. B0 sorts before B1 but has
    // quantity 0, and B3 sorts after B2 but has only unaudited stock, so the answers for W1 are B1
    // and B2. With locations on, only batches of the given location count, and an empty text means
    // there is none.
    struct Case {
        const char* name;
        bool storeEnable;
        int batchType;
        const char* store;
        const char* mat;
        const char* batch;
    } proposals[] = {
        {"smallest batch with stock", false, 3, "", "M1", "B1"},
        {"newest batch first", false, 5, "", "M1", "B2"},
        {"newest batch at the location", true, 5, "A1", "M1", "B1"},
        {"smallest batch at the location", true, 1, "A2", "M1", "B2"},
        {"no stock", false, 5, "", "M2", ""},
        {"no batch at the location", true, 3, "A9", "M1", ""},
    };
    for (const Case& c : proposals) {
        SCOPED_TRACE(c.name);
        switches(c.storeEnable, c.batchType);
        EXPECT_EQ(lib::ProposeBatch(f, w, QString::fromUtf8(c.store), QString::fromUtf8(c.mat)),
                  QString::fromUtf8(c.batch));
    }

    // B1 costs 12.5 at A1 and 13 at A2, so these two cases show that the location decides. B2 has
    // a price at A2 only, so asking at A1 gives 0 and does not borrow 7.25. The 99 belongs to
    // another company and must not turn up.
    struct PriceCase {
        const char* name;
        bool storeEnable;
        const char* store;
        const char* batch;
        double price;
    } prices[] = {
        {"batch at its location", true, "A2", "B1", 13}, {"another location", true, "A1", "B1", 12.5},
        {"locations off", false, "", "B2", 7.25},        {"no row", false, "", "B7", 0},
        {"no row at the location", true, "A1", "B2", 0},
    };
    for (const PriceCase& c : prices) {
        SCOPED_TRACE(c.name);
        switches(c.storeEnable, 1);
        EXPECT_DOUBLE_EQ(lib::BatchPrice(f, w, QString::fromUtf8(c.store), m, QString::fromUtf8(c.batch)),
                         c.price);
    }
}

TEST_F(GuardTest, AuditStampsAndRefusals) {
    db::Dataset header;
    // Called on purpose before the dataset has a connection or a statement. Here and with the
    // empty result below, the user gets the same message and nothing is thrown.
    lib::AuditHeader(header, true);
    header.setConnection(&dm->dbcon);
    header.setSQL(QStringLiteral("select * from t_header where djbh = :d"));
    header.setParam(QStringLiteral("d"), QStringLiteral("none"));
    EXPECT_DB(header.open());
    lib::AuditHeader(header, true);
    const QString noHeader = QStringLiteral("请先查询出单据，然后再进行审核作业！");
    EXPECT_EQ(user->texts(), QStringList({noHeader, noHeader}));

    QToolButton audit, unaudit;
    // Closed first so that the new parameter takes effect with a fresh query.
    header.close();
    header.setParam(QStringLiteral("d"), QStringLiteral("D1"));
    EXPECT_DB(header.open());
    // The buttons follow the header as it stands and exclude each other: a document with shjg 0
    // can be audited but not released. They do not follow by themselves, so this is called again
    // after each change.
    lib::SetAuditButtons(&audit, &unaudit, header);
    EXPECT_TRUE(audit.isEnabled());
    EXPECT_FALSE(unaudit.isEnabled());

    // Reads the row through a dataset of its own, so the result is what the table holds and not
    // what the open header has in memory.
    const auto stored = [&] {
        db::Dataset d;
        d.setConnection(&dm->dbcon);
        d.setSQL(QStringLiteral("select shjg, shry, shrq from t_header where djbh = 'D1'"));
        d.open();
        return std::tuple{d.fieldByName(QStringLiteral("shjg")).asString(),
                          d.fieldByName(QStringLiteral("shry")).asString(),
                          d.fieldByName(QStringLiteral("shrq")).asDateTime()};
    };
    // The stamp is the day at midnight, without the time of the audit.
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    user->clear();
    EXPECT_DB(lib::AuditHeader(header, true));
    EXPECT_EQ(stored(), std::tuple(QStringLiteral("1"), QStringLiteral("0001"), today));
    lib::SetAuditButtons(&audit, &unaudit, header);
    EXPECT_FALSE(audit.isEnabled());
    EXPECT_TRUE(unaudit.isEnabled());

    // Another user tries to audit again. With the same user, a stamp overwritten by mistake would
    // look just like the first one.
    dm->UserID = QStringLiteral("0002");
    EXPECT_DB(lib::AuditHeader(header, true));
    // Shown to the user and not thrown, and the first stamp of 0001 stays as it was.
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("此单已经审核，不能重复审核！")});
    EXPECT_EQ(stored(), std::tuple(QStringLiteral("1"), QStringLiteral("0001"), today));
    EXPECT_FALSE(header.editing());

    // Taking the audit back does not clear the stamp: shjg goes to 0, while shry and shrq name who
    // released the document and when.
    EXPECT_DB(lib::AuditHeader(header, false));
    EXPECT_EQ(stored(), std::tuple(QStringLiteral("0"), QStringLiteral("0002"), today));
    lib::SetAuditButtons(&audit, &unaudit, header);
    EXPECT_TRUE(audit.isEnabled());
    EXPECT_FALSE(unaudit.isEnabled());
}

TEST_F(GuardTest, DeletingALineRenumbersTheLaterOnesOfItsDocumentOnly) {
    user->answer(ui::mbYes);
    lib::DeleteDetailLine(QStringLiteral("t_lines"), QStringLiteral("djbh"), QStringLiteral("D1"), 2);
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("确定要删除第2行吗?")});
    EXPECT_EQ(lines(QStringLiteral("D1")), QStringList({"1a", "2c", "3d"}));
    EXPECT_EQ(lines(QStringLiteral("D2")), QStringList({"1e", "2f", "3g"}));
    // Deleting and renumbering share a transaction, and depth 0 shows that it was ended.
    EXPECT_EQ(dm->dbcon.transactionDepth(), 0);

    // Answering No ends the call before anything is changed.
    user->answer(ui::mbNo);
    lib::DeleteDetailLine(QStringLiteral("t_lines"), QStringLiteral("djbh"), QStringLiteral("D2"), 1);
    EXPECT_EQ(lines(QStringLiteral("D2")), QStringList({"1e", "2f", "3g"}));
}

TEST_F(GuardTest, AFailingRenumberRestoresTheLineAndShowsTheServersMessage) {
    // Line 3 of D3 may not become line 2 (the table's check), so the renumbering fails.
    user->answer(ui::mbYes);
    lib::DeleteDetailLine(QStringLiteral("t_lines"), QStringLiteral("djbh"), QStringLiteral("D3"), 2);
    EXPECT_EQ(lines(QStringLiteral("D3")), QStringList({"1p", "2q", "3x"}));
    ASSERT_EQ(user->messages.size(), 2u);
    // Message 0 is the question and message 1 the error. It has no "产生异常:" in front, which means
    // that the function showed it itself and did not let it reach runHandler.
    EXPECT_EQ(user->messages[1].kind, ui::MsgKind::Warning);
    EXPECT_FALSE(user->messages[1].text.isEmpty());
    EXPECT_FALSE(user->messages[1].text.startsWith(QStringLiteral("产生异常:")));
    EXPECT_EQ(dm->dbcon.transactionDepth(), 0);
}

TEST_F(GuardTest, LineDeletionRefusesNamesThatAreNoPlainIdentifiers) {
    // Table and column names cannot be bound as parameters and have to go into the statement text,
    // so each must be a plain identifier. An empty name is refused as well.
    for (const auto& [table, key] : {std::pair{"t_lines where 1=1 --", "djbh"},
                                     std::pair{"t_lines", "djbh or 1=1"}, std::pair{"", "djbh"}}) {
        SCOPED_TRACE(table);
        EXPECT_THROW(
            lib::DeleteDetailLine(QString::fromUtf8(table), QString::fromUtf8(key), QStringLiteral("D1"), 1),
            db::RefusedError);
    }
    // No question was asked, so the names are checked before the user is bothered, and no line was
    // lost.
    EXPECT_TRUE(user->messages.empty());
    EXPECT_EQ(lines(QStringLiteral("D1")).size(), 4);
}

TEST_F(GuardTest, ConfirmExecProcRunsTheProcedureOnlyAfterYes) {
    // Declared before the calls so that the procedure stays registered until the test ends.
    ProcOverride proc(loggingProc(QStringLiteral("t_DeleteDoc"), {QStringLiteral("@djbh")}));
    const QString ask = QStringLiteral("确定要进行此操作吗？");

    user->answer(ui::mbNo);
    // False means that the user declined and the caller has nothing to reload.
    EXPECT_FALSE(
        lib::ConfirmExecProc(QStringLiteral("t_DeleteDoc"), QStringLiteral("@djbh"), QStringLiteral("D1")));
    EXPECT_EQ(user->texts(), QStringList{ask});
    EXPECT_TRUE(calls().isEmpty());

    user->clear();
    user->answer(ui::mbYes);
    EXPECT_TRUE(
        lib::ConfirmExecProc(QStringLiteral("t_DeleteDoc"), QStringLiteral("@djbh"), QStringLiteral("D1")));
    // The success message comes after the question, once the procedure has returned.
    EXPECT_EQ(user->texts(), QStringList({ask, QStringLiteral("操作成功!")}));
    EXPECT_EQ(user->messages.back().kind, ui::MsgKind::Information);
    EXPECT_EQ(calls(), QStringList{QStringLiteral("t_DeleteDoc||D1||")});

    // A failed run still answers true, so the caller queries again.
    user->clear();
    user->answer(ui::mbYes);
    EXPECT_TRUE(
        lib::ConfirmExecProc(QStringLiteral("t_DeleteDoc"), QStringLiteral("@djbh"), QStringLiteral("BAD")));
    EXPECT_EQ(user->texts(), QStringList({ask, QStringLiteral("单据已被引用，不能处理！")}));
    EXPECT_EQ(user->messages.back().kind, ui::MsgKind::Warning);
    // The count is still the one from the earlier run, since the refused call logged nothing.
    EXPECT_EQ(calls().size(), 1);
}

TEST_F(GuardTest, WorkCardsAndRepairOrderClosing) {
    // Both procedures are replaced, so the log shows what the library passes on its own: company
    // 01 and user 0001 come from the session, number and flag from the caller.
    ProcOverride card(loggingProc(QStringLiteral("PVf_CreateWorkCardZd"),
                                  {QStringLiteral("@compid"), QStringLiteral("@wxdh"),
                                   QStringLiteral("@userid"), QStringLiteral("@flag")}));
    ProcOverride close(loggingProc(
        QStringLiteral("PVf_CloseDocket"),
        {QStringLiteral("@wxdh"), QStringLiteral("@userid"), QStringLiteral("@Flag")}, {30, 8, 10}));

    // Success is silent here and told by the return value. A refusal gives false and shows the
    // message of the procedure.
    EXPECT_TRUE(lib::CreateWorkCard(QStringLiteral("WX1"), QStringLiteral("2")));
    EXPECT_TRUE(user->messages.empty());
    EXPECT_FALSE(lib::CreateWorkCard(QStringLiteral("BAD"), QStringLiteral("1")));
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("单据已被引用，不能处理！")});

    user->clear();
    lib::CloseDocket(QStringLiteral("WX1"), QStringLiteral("3"));
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("操作成功!")});
    EXPECT_EQ(user->messages.back().kind, ui::MsgKind::Information);
    user->clear();
    // CloseDocket reports through messages instead: one for success, and on failure the reason as
    // a warning followed by a general error.
    lib::CloseDocket(QStringLiteral("BAD"), QStringLiteral("1"));
    EXPECT_EQ(user->texts(),
              QStringList({QStringLiteral("单据已被引用，不能处理！"), QStringLiteral("操作失败!")}));
    EXPECT_EQ(user->messages[0].kind, ui::MsgKind::Warning);
    EXPECT_EQ(user->messages[1].kind, ui::MsgKind::Error);

    // The list is sorted by procedure name and not by time of call, and the two refused calls are
    // missing from it.
    EXPECT_EQ(calls(), QStringList({QStringLiteral("PVf_CloseDocket||WX1|0001|3"),
                                    QStringLiteral("PVf_CreateWorkCardZd|01|WX1|0001|2")}));
}

TEST_F(GuardTest, NewBatchNumbersComeFromTheProcedure) {
    // Stands in for the numbering procedure with three behaviours chosen by @bnType: a refusal for
    // "BAD", an empty result for "起账批号" and one row for other kinds.
    db::ProcDef def{
        QStringLiteral("PDm_CreateBatchNumber"),
        {{QStringLiteral("@compid"), ParamType::Text, 2, ParamDir::Input},
         {QStringLiteral("@bnType"), ParamType::Text, 20, ParamDir::Input},
         {QStringLiteral("@factid"), ParamType::Text, 2, ParamDir::Input},
         {QStringLiteral("@whid"), ParamType::Text, 10, ParamDir::Input}},
        [](db::ProcContext& c) {
            const QString kind = c.text(QStringLiteral("@bnType"));
            if (kind == QLatin1String("BAD"))
                throw db::RefusedError(QStringLiteral("批号规则未设置！"));
            // The number is put together from the arguments, so the result shows that they
            // arrived: company 01, factory 01 and warehouse W1 give "0101W1".
            const QString number = c.text(QStringLiteral("@compid")) + c.text(QStringLiteral("@factid")) +
                                   c.text(QStringLiteral("@whid"));
            // With :drawn as 0 the condition is false and the query returns no row, which the
            // caller must take as having no number.
            c.select(QStringLiteral("select cast(:n as varchar(30)) as batchNumber where :drawn = 1"),
                     {{QStringLiteral("n"), number},
                      {QStringLiteral("drawn"), kind == QStringLiteral("起账批号") ? 0 : 1}});
        }};
    ProcOverride proc(std::move(def));
    EXPECT_EQ(lib::NewBatchNumber(QStringLiteral("进货批号"), QStringLiteral("01"), QStringLiteral("W1")),
              QStringLiteral("0101W1"));
    EXPECT_EQ(lib::NewBatchNumber(QStringLiteral("起账批号"), QStringLiteral("01"), QStringLiteral("W1")),
              QString());
    // Here the refusal reaches the caller as an exception, unlike in the procedure actions tested
    // above, which show it themselves.
    EXPECT_EQ(outcome([] { lib::NewBatchNumber(QStringLiteral("BAD"), QStringLiteral("01"), {}); }),
              "批号规则未设置！");
    EXPECT_TRUE(user->messages.empty());
}

}  // namespace
