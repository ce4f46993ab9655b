// Inquiries, purchase orders and goods receipts: the transfer of chosen offers into orders, the
// deletes and their links, the receipt's pick of open order lines, the received quantities and
// closed flags kept by receipt lines, the receipt's amounts and stock booking, the change
// screens' list and audit, and the screens' refusals.
#include "framework/db/storedproc.h"
#include "framework/forms/UbaseData.h"
#include "framework/ui/gridview.h"
#include "server/server.h"
#include "stores/UDmCaiGouDan.h"
#include "stores/UDmCaiGouEdit.h"
#include "stores/UDmCaiGouYiDong.h"
#include "stores/UDmJinHuoDan.h"
#include "stores/UDmQingGouZhuoYe.h"
#include "stores/UDmXunJiaDan.h"
#include "stores/UdmJinHuoZhuanDan.h"
#include "stores/storespub.h"
#include "tests/support/menuscreen.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QDate>
#include <QPointer>

using namespace torva;
using db::ParamDir;
using db::ParamType;

namespace {

// M1 and M2 in 个, warehouse W1 of factory 01. Requisition QG1 (lines 1-3) and the inquiry XJ1
// made from it, of department D1, with offers chosen A (V1 at 2), B (V2 at 3), A (V1 at 4); XJ2
// with two offers chosen on a line, XJ3 with none chosen and made by analysis FX1.
constexpr char16_t kRows[] =
    uR"(insert into Dm_Material (matid, compid, mCnName, mUnitId) values ('M1', '01', '六角螺栓', '个'), ('M2', '01', '六角螺母', '个');
insert into DM_WareHouseZd (compid, factid, whid, whname) values ('01', '01', 'W1', '一号仓');
insert into hr_employee (compid, empid, empname, onoff) values ('01', 'E1', '张三', '1');
insert into pub_dept (compid, deptid, name) values ('01', 'D1', '设备部');
insert into scm_Supplyer (compid, vendid, shortname, vendType, useing) values ('01', 'V1', '联华五金', '物料', '1'), ('01', 'V2', '顺风轮胎', '物料', '1');
insert into Dm_QingGouZd (qgdh, qgrq, factid, qgbm, qgry, shjg, sfja, compid) values ('QG1', :today, '01', 'D1', 'E1', '1', '0', '01');
insert into Dm_QingGouMx (qgdh, itemid, whid, storeid, matid, qgqty, unitid) values
  ('QG1', 1, 'W1', '', 'M1', 10, '个'), ('QG1', 2, 'W1', '', 'M2', 20, '个'), ('QG1', 3, 'W1', '', 'M1', 30, '个');
insert into Dm_QGXunJiaDanZd (djbh, xjrq, xjry, shjg, compid) values
  ('XJ1', :today, '0001', '0', '01'), ('XJ2', :today, '0001', '0', '01'), ('XJ3', :today, '0001', '0', '01');
insert into Dm_QGXunJiaDanMx (djbh, itemid, factid, whid, storeid, matid, unitid, cgqty, qgbm, lydh, qgxc,
  csbma, pricea, jhrqa, chka, csbmb, priceb, jhrqb, chkb, chkc) values
  ('XJ1', 1, '01', 'W1', '', 'M1', '个', 10, 'D1', 'QG1', 1, 'V1', 2, :day5, '1', 'V2', 2.5, :day5, '0', '0'),
  ('XJ1', 2, '01', 'W1', '', 'M2', '个', 20, 'D1', 'QG1', 2, 'V1', 3.5, :day3, '0', 'V2', 3, :day3, '1', '0'),
  ('XJ1', 3, '01', 'W1', '', 'M1', '个', 30, 'D1', 'QG1', 3, 'V1', 4, :day2, '1', 'V2', 4.5, :day2, '0', '0'),
  ('XJ2', 1, '01', 'W1', '', 'M1', '个', 10, 'D1', '', null, 'V1', 2, :day5, '1', 'V2', 2, :day5, '1', '0'),
  ('XJ3', 1, '01', 'W1', '', 'M1', '个', 10, 'D1', '', null, 'V1', 2, :day5, '0', 'V2', 2, :day5, '0', '0');
insert into Dm_QGXuQiuFenXiZd (djbh, fxrq, shjg, compid) values ('FX1', :today, '0', '01');
insert into Dm_QGXuQiuFenXiMx (djbh, itemid, factid, matid, qgqty, xjdh) values ('FX1', 1, '01', 'M1', 10, 'XJ3');)";

// Audited orders of V1: CG1 (M1 10 at 2, discount 10 %), CG5 (M1 10, M2 5 with nothing received
// yet, yjsl empty); CG2 unaudited, CG3 of V2, CG4 closed; the open receipt JH1 of V1.
constexpr char16_t kOrders[] =
    uR"(insert into Dm_PurchaseZd (purid, pudate, factid, csbm, shjg, jaf, compid) values
  ('CG1', :today, '01', 'V1', '1', '0', '01'), ('CG2', :today, '01', 'V1', '0', '0', '01'),
  ('CG3', :today, '01', 'V2', '1', '0', '01'), ('CG4', :today, '01', 'V1', '1', '1', '01'),
  ('CG5', :today, '01', 'V1', '1', '0', '01');
insert into Dm_PurchaseMx (purid, itemid, factid, whid, storeid, matid, unitid, cgqty, price, zkbl, yjsl) values
  ('CG1', 1, '01', 'W1', '', 'M1', '个', 10, 2, 10, 0), ('CG2', 1, '01', 'W1', '', 'M1', '个', 10, 2, 0, 0),
  ('CG3', 1, '01', 'W1', '', 'M1', '个', 10, 2, 0, 0), ('CG4', 1, '01', 'W1', '', 'M1', '个', 10, 2, 0, 10),
  ('CG5', 1, '01', 'W1', '', 'M1', '个', 10, 1, 0, 0), ('CG5', 2, '01', 'W1', '', 'M2', '个', 5, 1, 0, null);
insert into Dm_JinHuoDanZd (jhdh, jhrq, zzrq, factid, csbm, jhbm, ordid, jhry, shjg, compid) values
  ('JH1', :today, :today, '01', 'V1', 'D1', 'X', 'E1', '0', '01');)";

// Runs the call and turns a DbError into its message text, so a test compares a refusal and a
// success with the same kind of EXPECT_EQ. The "(accepted)" returned on success keeps a call that
// went through apart from one that failed with an empty message. Other exception types are not
// caught here and fail the test.
std::string refusal(const std::function<void()>& call) {
    try {
        call();
    } catch (const db::DbError& e) {
        return e.message().toStdString();
    }
    return "(accepted)";
}

// Flattens a list to one line for comparison: the rows "1:0" and "2:5" become "1:0 | 2:5".
// Expected values built from a list go through the same join, so both sides of a comparison carry
// the same separators.
std::string u8(const QStringList& l) {
    return l.join(QStringLiteral(" | ")).toStdString();
}

// The result carries its own single quotes because it is pasted into SQL text, not bound as a
// parameter. The offset counts days from today and may be negative for the past.
QString dayText(int offset) {
    return QStringLiteral("'%1 00:00:00'").arg(QDate::currentDate().addDays(offset).toString(Qt::ISODate));
}

// Base of the tests here. Each test starts with the rows of kRows and adds those of kOrders only
// by calling orders(), then works through the stored procedures or a real screen and reads the
// outcome back from the tables with column() and scalar().
class PurchasingTest : public test::DbTest {
protected:
    // The base's set-up has to run first, because the script goes through dm, which this class
    // does not create itself.
    void SetUp() override {
        DbTest::SetUp();
        forms::registerDialogBases();
        EXPECT_DB(dm->dbcon.execScript(dated(kRows)));
    }
    void TearDown() override {
        // The inquiry a transfer opened beside the screen.
        std::vector<QPointer<QWidget>> opened;
        // The windows are collected before the first one is deleted. Should deleting one also
        // destroy another, its QPointer turns null, and deleting a null pointer does nothing, so
        // no window is deleted twice.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<stores::TfrmDmXunJiaDan*>(w))
                opened.emplace_back(w);
        for (const QPointer<QWidget>& w : opened) delete w.data();
        // Comes last, so that the windows are gone before the base takes down what they were
        // opened with.
        DbTest::TearDown();
    }
    // Replaces the date marks by plain text substitution, since they stand in the middle of a
    // script of several statements. Only :today, :day2, :day3 and :day5 are known; another offset
    // used in a script would stay in the SQL as written until it is added to the list here.
    static QString dated(const char16_t* rows) {
        QString text = QString::fromUtf16(rows);
        text.replace(QStringLiteral(":today"), dayText(0));
        for (int d : {2, 3, 5}) text.replace(QStringLiteral(":day%1").arg(d), dayText(d));
        return text;
    }
    // Kept out of SetUp because some tests need Dm_PurchaseZd to start empty: the transfer test,
    // for instance, counts exactly two orders at its end.
    void orders() { EXPECT_DB(dm->dbcon.execScript(dated(kOrders))); }

    // Calls a procedure with input parameters and takes each one's type and size from the
    // procedure's registered definition. A parameter that the definition does not name, or a
    // procedure that is not registered, falls back to text of length 30.
    db::ResultSet run(const QString& name, const std::vector<std::pair<const char*, QVariant>>& params) {
        db::StoredProc p(dm->dbcon, name);
        const db::ProcDef* def = db::ServerRegistry::instance().find(name);
        for (const auto& [param, value] : params) {
            ParamType type = ParamType::Text;
            int size = 30;
            // With no definition found, the loop runs over an empty list and the defaults above
            // stay in force. The conditional yields a temporary copy of the list, which the
            // range-for keeps alive until the loop ends.
            for (const db::ParamSpec& spec : def ? def->params : std::vector<db::ParamSpec>{})
                if (spec.name == QLatin1String(param)) {
                    size = spec.size;
                    type = spec.type;
                }
            p.addParam(QString::fromLatin1(param), type, size, ParamDir::Input, value);
        }
        p.open();
        // Only the first result set is handed back. A procedure that returns none gives an empty
        // one, so callers interested only in the effect on the tables can ignore the result.
        return p.results().empty() ? db::ResultSet{} : p.results().front();
    }
    // Transfers the chosen offers of inquiry djbh. The user given here, 0001, comes back as cgry
    // in the orders it makes.
    void toOrders(const QString& djbh) {
        run(QStringLiteral("PDm_QZhuanCaiGouDan"), {{"@compid", QStringLiteral("01")},
                                                    {"@factids", QStringLiteral("01")},
                                                    {"@userid", QStringLiteral("0001")},
                                                    {"@djbh", djbh}});
    }
    // Drives the pick of order lines into a receipt. Flag 1 fills Dm_JinHuoTempMx with the
    // vendor's open lines, flag 2 moves those with chk '1' into receipt jhdh, and flag 0 empties
    // the list again. User and address are the same in each call, and the date range covers the
    // last seven days up to today.
    void pick(int flag, const QString& vendor = QStringLiteral("V1"),
              const QString& jhdh = QStringLiteral("JH1")) {
        run(QStringLiteral("PDm_JinHuoZhuanDan"),
            {{"@csbm", vendor},
             {"@compid", QStringLiteral("01")},
             {"@userid", QStringLiteral("0001")},
             {"@ipid", QStringLiteral("10.0.0.9")},
             {"@bdate", QDate::currentDate().addDays(-7).toString(Qt::ISODate)},
             {"@edate", QDate::currentDate().toString(Qt::ISODate)},
             {"@jhdh", jhdh},
             {"@flag", flag}});
    }
    // Gives one string per row with the cells joined by colons, trimmed, and null shown as "-". So
    // a received quantity that was never written reads "-:0", while a stored zero reads "0:0";
    // several tests depend on that difference.
    QStringList column(const QString& sql, const db::Params& params = {}) {
        QStringList out;
        db::ResultSet rs;
        EXPECT_DB(rs = dm->dbcon.select(sql, params));
        for (const db::Row& r : rs.rows) {
            QStringList cells;
            for (const QVariant& v : r) cells << (v.isNull() ? QStringLiteral("-") : v.toString().trimmed());
            out << cells.join(QLatin1Char(':'));
        }
        return out;
    }
    // Reads a single value by the same rules as column(): trimmed text, and "-" for null.
    QString scalar(const QString& sql) {
        QVariant v;
        EXPECT_DB(v = dm->dbcon.scalar(sql));
        return v.isNull() ? QStringLiteral("-") : v.toString().trimmed();
    }
    // Changes the parameter row in the system database, which has its own connection, conSys. It
    // is an update, so a name without a row changes nothing. Tests with a screen already open may
    // set the member of dm directly instead.
    void setParm(const char* name, const char* value) {
        EXPECT_DB(dm->conSys.exec(QStringLiteral("update SYS_Parm set pValue1 = :v where pEnName = :n"),
                                  {{QStringLiteral("v"), QString::fromLatin1(value)},
                                   {QStringLiteral("n"), QString::fromLatin1(name)}}));
    }
};

TEST_F(PurchasingTest, ChosenOffersBecomeOrdersByVendorLinkedBothWays) {
    ASSERT_EQ(refusal([&] { toOrders(QStringLiteral("XJ1")); }), "(accepted)");
    // An order number is this stem plus a three-digit running number, here 001 for V1 and 002 for
    // V2. Sorting by purid therefore also sorts by vendor in the checks below.
    const QString stem = QStringLiteral("01CG") + QDate::currentDate().toString(QStringLiteral("yyMMdd"));
    // A (lines 1 and 3) and B (line 2): two orders, the first with two lines, delivered by the
    // earliest date of its lines, priced and amounted by the chosen offer.
    EXPECT_EQ(u8(column(QStringLiteral(
                  "select purid, csbm, sybm, cgry, lydh, shjg, jaf from Dm_PurchaseZd order by purid"))),
              u8({stem + QStringLiteral("001:V1:D1:0001:XJ1:0:0"),
                  stem + QStringLiteral("002:V2:D1:0001:XJ1:0:0")}));
    EXPECT_EQ(scalar(QStringLiteral("select jhrq from Dm_PurchaseZd where csbm = 'V1'")).left(10),
              QDate::currentDate().addDays(2).toString(Qt::ISODate));
    EXPECT_EQ(u8(column(QStringLiteral(
                  "select d.itemid, d.matid, d.cgqty, d.price, d.amt, d.qgdh, d.qgxc, d.xjdh, "
                  "d.xjxc, d.whid from Dm_PurchaseMx d join Dm_PurchaseZd h on h.purid = d.purid "
                  "order by h.csbm, d.itemid"))),
              "1:M1:10:2:20:QG1:1:XJ1:1:W1 | 2:M1:30:4:120:QG1:3:XJ1:3:W1 | 1:M2:20:3:60:QG1:2:XJ1:2:W1");
    // Both the inquiry lines and the requisition lines hold their order.
    EXPECT_EQ(
        u8(column(QStringLiteral("select cgdh from Dm_QGXunJiaDanMx where djbh = 'XJ1' order by itemid"))),
        u8({QString(stem + QStringLiteral("001")), QString(stem + QStringLiteral("002")),
            QString(stem + QStringLiteral("001"))}));
    EXPECT_EQ(u8(column(QStringLiteral("select cgdh from Dm_QingGouMx where qgdh = 'QG1' order by itemid"))),
              u8({QString(stem + QStringLiteral("001")), QString(stem + QStringLiteral("002")),
                  QString(stem + QStringLiteral("001"))}));
    // A second transfer finds nothing left and adds no order; several or no offers are refused.
    EXPECT_EQ(refusal([&] { toOrders(QStringLiteral("XJ1")); }),
              "此询价单没有已选择厂商且未转采购单的明细！");
    EXPECT_EQ(refusal([&] { toOrders(QStringLiteral("XJ2")); }), "第1行选择了多个厂商，只能选择一个！");
    EXPECT_EQ(refusal([&] { toOrders(QStringLiteral("XJ3")); }),
              "此询价单没有已选择厂商且未转采购单的明细！");
    // Still two, so none of the three refused calls left an order header behind.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Dm_PurchaseZd")), QStringLiteral("2"));
}

// The transfer runs first, so that XJ1 is tied to orders while XJ3 is not. The deletes then show
// both sides of the rule: a document that a later one refers to stays, and one that may go clears
// the references held by the rows it came from.
TEST_F(PurchasingTest, DeletesRefuseUsedDocumentsAndFreeTheirSources) {
    toOrders(QStringLiteral("XJ1"));
    const QString stem = QStringLiteral("01CG") + QDate::currentDate().toString(QStringLiteral("yyMMdd"));
    EXPECT_EQ(refusal([&] {
                  run(QStringLiteral("PDm_XunJiaDan_Delete"), {{"@xjdh", QStringLiteral("XJ1")}});
              }),
              "此项目已经生成采购单，不能编辑！");
    EXPECT_EQ(refusal([&] {
                  run(QStringLiteral("PDm_XunJiaDan_Delete"), {{"@xjdh", QStringLiteral("XJ3")}});
              }),
              "(accepted)");
    // The analysis line of FX1 named XJ3 as its inquiry. After the delete xjdh must be null again,
    // which the query turns into "-"; an inquiry number left behind would point at nothing.
    EXPECT_EQ(scalar(QStringLiteral("select coalesce(xjdh, '-') from Dm_QGXuQiuFenXiMx where djbh = 'FX1'")),
              QStringLiteral("-"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Dm_QGXunJiaDanMx where djbh = 'XJ3'")),
              QStringLiteral("0"));
    // An order named by a receipt line is kept; the other goes and frees its inquiry and
    // requisition line.
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("insert into Dm_JinHuoDanMx (jhdh, itemid, matid, iqty, cgdh, cgxc) "
                                      "values ('JHX', 1, 'M2', 1, :p, 1)"),
                       {{QStringLiteral("p"), QString(stem + QStringLiteral("002"))}}));
    // The receipt line inserted above has no header JHX to go with it, so its cgdh alone is enough
    // to hold the order.
    EXPECT_EQ(
        refusal([&] {
            run(QStringLiteral("PDm_PurchaseZd_Delete"), {{"@purid", QString(stem + QStringLiteral("002"))}});
        }),
        "此采购单已经产生进货，不能删除！");
    EXPECT_EQ(
        refusal([&] {
            run(QStringLiteral("PDm_PurchaseZd_Delete"), {{"@purid", QString(stem + QStringLiteral("001"))}});
        }),
        "(accepted)");
    EXPECT_EQ(u8(column(QStringLiteral(
                  "select coalesce(cgdh, '') from Dm_QGXunJiaDanMx where djbh = 'XJ1' order by itemid"))),
              u8({QString(), QString(stem + QStringLiteral("002")), QString()}));
    EXPECT_EQ(u8(column(QStringLiteral(
                  "select coalesce(cgdh, '') from Dm_QingGouMx where qgdh = 'QG1' order by itemid"))),
              u8({QString(), QString(stem + QStringLiteral("002")), QString()}));
    // The one line left is the M2 line of order 002; the two lines of order 001 went together with
    // their header.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Dm_PurchaseMx")), QStringLiteral("1"));
}

// Goes through the pick in the order a receipt uses it: fill the list, tick, transfer, empty, then
// delete the received line. The steps build on each other, since the later deletes need the line
// that flag 2 wrote.
TEST_F(PurchasingTest, ReceiptPickOffersOpenLinesAndReceivesThem) {
    orders();
    pick(1);
    // Only the vendor's audited open orders of the range, with their open lines.
    EXPECT_EQ(
        u8(column(QStringLiteral("select purid, itemid, chk, cgqty, coalesce(yjsl, 0) from Dm_JinHuoTempMx "
                                 "order by purid, itemid"))),
        "CG1:1:0:10:0 | CG5:1:0:10:0 | CG5:2:0:5:0");
    // The list was just filled with chk '0' throughout, so there is nothing to transfer yet and
    // flag 2 must say so instead of ending quietly.
    EXPECT_EQ(refusal([&] { pick(2); }), "没有选择要转入的采购明细！");
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update Dm_JinHuoTempMx set chk = '1' where purid = 'CG1'")));
    pick(2);
    // The received quantity is what the order line still lacks, 10 - 0 = 10. The amount is 10 x 2
    // = 20 less the order's 10 % discount, so 18.
    EXPECT_EQ(
        u8(column(QStringLiteral("select itemid, matid, iqty, iprice, cgqty, zkbl, iamt, cgdh, cgxc, whid "
                                 "from Dm_JinHuoDanMx where jhdh = 'JH1'"))),
        "1:M1:10:2:10:10:18:CG1:1:W1");
    // With 10 of 10 received on its single line, CG1 is closed in the same step.
    EXPECT_EQ(u8(column(QStringLiteral("select yjsl, (select jaf from Dm_PurchaseZd where purid = 'CG1') "
                                       "from Dm_PurchaseMx where purid = 'CG1'"))),
              "10:1");
    pick(0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Dm_JinHuoTempMx")), QStringLiteral("0"));
    // Deleting the line takes its quantity back out and reopens the order; an audited receipt
    // refuses both deletes.
    run(QStringLiteral("PDm_JinHuoDanMx_Delete"), {{"@jhdh", QStringLiteral("JH1")}, {"@itemid", 1}});
    EXPECT_EQ(u8(column(QStringLiteral("select yjsl, (select jaf from Dm_PurchaseZd where purid = 'CG1') "
                                       "from Dm_PurchaseMx where purid = 'CG1'"))),
              "0:0");
    // JH1 has no lines any more at this point, so the refusal rests on the audit flag of the
    // header alone.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update Dm_JinHuoDanZd set shjg = '1' where jhdh = 'JH1'")));
    EXPECT_EQ(refusal([&] {
                  run(QStringLiteral("PDm_JinHuoDan_Delete"), {{"@jhdh", QStringLiteral("JH1")}});
              }),
              "此单据已经审核，不允许再编辑！");
}

// Receives both lines of CG5, then takes them back in two ways, first a single line and then the
// whole receipt, and checks after each that the order lines get back exactly what was received
// from them.
TEST_F(PurchasingTest, ReceiptDeletesRenumberAndGiveQuantitiesBack) {
    orders();
    pick(1);
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update Dm_JinHuoTempMx set chk = '1' where purid = 'CG5'")));
    // Has to be stored before pick(2), which is the step that draws the batches.
    setParm("DM_BatchNumber_Type", "2");
    pick(2);
    // Batches drawn per line under type 2.
    EXPECT_EQ(scalar(QStringLiteral(
                  "select count(distinct jhph) from Dm_JinHuoDanMx where jhdh = 'JH1' and jhph <> ''")),
              QStringLiteral("2"));
    run(QStringLiteral("PDm_JinHuoDanMx_Delete"), {{"@jhdh", QStringLiteral("JH1")}, {"@itemid", 1}});
    // The M2 line moves up from number 2 to 1, but its cgxc stays 2. That field names the order
    // line, not the receipt line, and must survive the renumbering, or the next delete would give
    // the 5 back to the wrong order line.
    EXPECT_EQ(u8(column(QStringLiteral("select itemid, matid, cgxc from Dm_JinHuoDanMx where jhdh = 'JH1'"))),
              "1:M2:2");
    EXPECT_EQ(u8(column(QStringLiteral(
                  "select itemid, yjsl from Dm_PurchaseMx where purid = 'CG5' order by itemid"))),
              "1:0 | 2:5");
    run(QStringLiteral("PDm_JinHuoDan_Delete"), {{"@jhdh", QStringLiteral("JH1")}});
    EXPECT_EQ(u8(column(QStringLiteral(
                  "select itemid, yjsl from Dm_PurchaseMx where purid = 'CG5' order by itemid"))),
              "1:0 | 2:0");
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Dm_JinHuoDanZd where jhdh = 'JH1'")),
              QStringLiteral("0"));
}

// Audits CG2 through the general AuditBill procedure, which is told by screen name which kind of
// document it handles. The month is closed only after the first audit, so the same order shows
// both the accepted and the refused case.
TEST_F(PurchasingTest, ChangeScreenAuditStampsAndRefusesAClosedMonth) {
    orders();
    // Type "Y" audits and "N" takes the audit back. No user is among the parameters, yet shry
    // reads 0001 afterwards, so the user stamped on the order comes from somewhere other than this
    // call.
    const auto audit = [&](const char* type) {
        db::StoredProc p(dm->dbcon, QStringLiteral("AuditBill"));
        p.addParam(QStringLiteral("@frmname"), ParamType::Text, 50, ParamDir::Input,
                   QStringLiteral("采购异动作业"));
        p.addParam(QStringLiteral("@BillNo"), ParamType::Text, 20, ParamDir::Input, QStringLiteral("CG2"));
        p.addParam(QStringLiteral("@Type"), ParamType::Text, 20, ParamDir::Input, QString::fromLatin1(type));
        p.execute();
    };
    EXPECT_EQ(refusal([&] { audit("Y"); }), "(accepted)");
    // The cut at 17 characters keeps "0001:1:", which is 7, and the 10 of the date, and so drops
    // the time of day, which the test cannot know.
    EXPECT_EQ(u8(column(QStringLiteral("select shry, shjg, shrq from Dm_PurchaseZd where purid = 'CG2'")))
                  .substr(0, 17),
              QString(QStringLiteral("0001:1:") + QDate::currentDate().toString(Qt::ISODate)).toStdString());
    // CG2 is dated today, so the closing row has to carry the current month for the same factory
    // and company to apply to it.
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("insert into Dm_GuanZhangZd (djbh, djlx, yymm, factid, compid) "
                                      "values ('GZ1', '2', :m, '01', '01')"),
                       {{QStringLiteral("m"), QDate::currentDate().toString(QStringLiteral("yyyyMM"))}}));
    EXPECT_EQ(refusal([&] { audit("N"); }), "已经关帐，不允许再编辑！");
    // The refused call must not have changed the flag on its way to the refusal.
    EXPECT_EQ(scalar(QStringLiteral("select shjg from Dm_PurchaseZd where purid = 'CG2'")),
              QStringLiteral("1"));
}

// Adds an open receipt screen to the purchasing data, standing on the unaudited receipt JH1. The
// helpers work the screen through the handlers of its buttons, while yjsl() reads the order side
// from the database, so a test sees what was really stored.
class ReceiptScreenTest : public PurchasingTest {
protected:
    void SetUp() override {
        PurchasingTest::SetUp();
        orders();
        // Both parameters are stored before the screen opens, so that whatever it reads on opening
        // already sees them.
        setParm("DM_JHD_NEW", "1");
        setParm("DM_JHD_YXZK", "1");
        form = test::openMenuScreen<stores::TfrmDmJinHuoDan>(*dm, 6325);
        // An ASSERT that fails in SetUp makes the test framework skip the test body but still call
        // TearDown, which copes with an empty form pointer.
        ASSERT_TRUE(form);
        form->spdQueryClick();
        ASSERT_TRUE(form->qryMain.locate({QStringLiteral("jhdh")}, {QStringLiteral("JH1")}));
    }
    void TearDown() override {
        // The screen has to go before the base classes take down the database it works on.
        form.reset();
        PurchasingTest::TearDown();
    }
    // The import through the pick dialog, ticking the lines of order purid.
    void importOrder(const QString& purid) {
        // The handler is registered before the click because the dialog opens inside
        // btnImportClick, and it does its work while that call is still running. The order number
        // is captured by value, so the handler does not depend on the caller's string.
        user->onDialog(QStringLiteral("frmDmJinHuoZhuanDan"), [purid](QDialog& d) {
            auto& dialog = static_cast<stores::TfrmDmJinHuoZhuanDan&>(d);
            dialog.FormShow();
            dialog.SpeedButton1Click();
            // When the order is not offered, the handler leaves without pressing OK. Nothing is
            // imported then, and the caller notices it by the line count of the receipt.
            if (!dialog.qryMaster.locate({QStringLiteral("purid")}, {purid}))
                return;
            // Each row is posted before the loop moves on, so the tick is stored for that row
            // before OK evaluates the choice.
            for (int r = 0; r < dialog.qryDetail.recordCount(); ++r) {
                dialog.qryDetail.setRecNo(r);
                dialog.qryDetail.edit();
                dialog.qryDetail.setValue(QStringLiteral("chk"), QStringLiteral("1"));
                dialog.qryDetail.post();
            }
            dialog.btnOKClick();
        });
        form->btnImportClick();
    }
    // A hand-made line; the refusal, or "saved".
    std::string line(const std::vector<std::pair<const char*, QVariant>>& values) {
        try {
            form->spdDNewClick();
            form->qryDetail.setValue(QStringLiteral("matid"), QStringLiteral("M1"));
            form->qryDetail.setValue(QStringLiteral("unitid"), QStringLiteral("个"));
            form->qryDetail.setValue(QStringLiteral("whid"), QStringLiteral("W1"));
            // The given values are set after the defaults and so replace them: passing whid W9
            // overrides W1. A field such as itemid or jhph that has no default here can be forced
            // the same way.
            for (const auto& [field, value] : values)
                form->qryDetail.setValue(QString::fromLatin1(field), value);
            form->spdDSaveClick();
        } catch (const db::DbError& e) {
            // Ends the edit that the refused save left open, so the next call can start a new line
            // on a quiet dataset.
            form->spdDCancelClick();
            return e.message().toStdString();
        }
        return "saved";
    }
    // The order line's received quantity ("-" when empty) and its order's closed flag.
    QString yjsl(const char* purid, int itemid) {
        // Gives, for example, "10:1" for 10 received on a closed order, or "-:0" for a line
        // without any received quantity on an open one.
        return column(
                   QStringLiteral(
                       "select d.yjsl, h.jaf from Dm_PurchaseMx d join Dm_PurchaseZd h on h.purid = d.purid "
                       "where d.purid = :p and d.itemid = :i"),
                   {{QStringLiteral("p"), QString::fromLatin1(purid)}, {QStringLiteral("i"), itemid}})
            .join(QLatin1Char('|'));
    }
    // Rows count from 0. A refusal is not caught here but passes on to the caller, who then has to
    // cancel the edit that stays open, as the audit test does.
    void editQty(int row, double qty) {
        form->qryDetail.setRecNo(row);
        form->qryDetail.edit();
        form->qryDetail.setValue(QStringLiteral("iqty"), qty);
        form->spdDSaveClick();
    }
    std::unique_ptr<stores::TfrmDmJinHuoDan> form;
};

TEST_F(ReceiptScreenTest, AmountsFollowTheDiscountRateOrAmount) {
    struct Case {
        QVariant rate, amount;
        const char* result;
    };
    // Each case starts from 10 x 2 = 20. A discount amount of 5 gives 15, a rate of 10 % gives 18,
    // and with both given the amount wins: 15, not 13. A rate of 0 means no discount and is
    // accepted, whereas 0.5 and 101 fall outside 1 to 100. A null result marks a case that must be
    // refused.
    const Case cases[] = {{0, 5, "15"}, {10, 0, "18"},     {10, 5, "15"},
                          {0, 0, "20"}, {0.5, 0, nullptr}, {101, 0, nullptr}};
    for (const Case& c : cases) {
        const std::string outcome = line({{"iqty", 10}, {"iprice", 2}, {"zkbl", c.rate}, {"zkje", c.amount}});
        if (!c.result) {
            EXPECT_EQ(outcome, "折扣比率输入错误！折扣比率的值介于1 - 100之间!")
                << c.rate.toString().toStdString();
            continue;
        }
        ASSERT_EQ(outcome, "saved") << u8(user->texts());
        EXPECT_EQ(QString::number(form->qryDetail.value(QStringLiteral("iamt")).toDouble()).toStdString(),
                  c.result);
    }
    // JH1 started without lines, so 4 means that each accepted case was stored and the two refused
    // ones wrote nothing.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Dm_JinHuoDanMx where jhdh = 'JH1'")),
              QStringLiteral("4"));
}

TEST_F(ReceiptScreenTest, BatchesComeFromTheHeaderOrPerLineByTheBatchType) {
    // Type 1: the header draws its batch when first saved, and every line takes it.
    dm->DM_BatchNumber_Type = 1;
    // A new receipt is used because the header's batch is drawn at its first save, and JH1 is
    // already stored.
    form->spdAddClick();
    const std::pair<const char*, const char*> header[] = {
        {"csbm", "V1"}, {"jhbm", "D1"}, {"ordid", "X"}, {"jhry", "E1"}};
    for (const auto& [field, value] : header)
        form->qryMain.setValue(QString::fromLatin1(field), QString::fromUtf8(value));
    form->spdSaveClick();
    // A header still in edit means that the save did not go through; the message texts of the
    // screen are printed to tell why.
    ASSERT_FALSE(form->qryMain.editing()) << u8(user->texts());
    const QString headerBatch = form->qryMain.value(QStringLiteral("jhph")).toString();
    EXPECT_TRUE(headerBatch.startsWith(QStringLiteral("JH01"))) << headerBatch.toStdString();
    EXPECT_TRUE(form->qryMain.value(QStringLiteral("jhdh")).toString().startsWith(QStringLiteral("01JH")));
    ASSERT_EQ(line({{"iqty", 1}, {"iprice", 1}}), "saved");
    EXPECT_EQ(form->qryDetail.value(QStringLiteral("jhph")).toString(), headerBatch);
    // Type 2: a line without a batch draws its own; one with a batch keeps it.
    dm->DM_BatchNumber_Type = 2;
    ASSERT_EQ(line({{"iqty", 1}, {"iprice", 1}}), "saved");
    // The header still holds the batch drawn under type 1, so a line that wrongly fell back on it
    // would have a batch and yet fail the comparison with headerBatch.
    const QString own = form->qryDetail.value(QStringLiteral("jhph")).toString();
    EXPECT_FALSE(own.isEmpty());
    EXPECT_NE(own, headerBatch);
    ASSERT_EQ(line({{"iqty", 1}, {"iprice", 1}, {"jhph", QStringLiteral("B-KEPT")}}), "saved");
    EXPECT_EQ(form->qryDetail.value(QStringLiteral("jhph")).toString(), QStringLiteral("B-KEPT"));
}

// Follows one order line through import, two edits and two failed saves. The received quantity and
// the closed flag on the order must agree with the stored receipt lines after each step, also
// where a save did not succeed.
TEST_F(ReceiptScreenTest, ReceivedQuantitiesCloseAndReopenOrders) {
    // The import refuses a receipt that has lines already.
    importOrder(QStringLiteral("CG1"));
    ASSERT_EQ(form->qryDetail.recordCount(), 1) << u8(user->texts());
    EXPECT_EQ(yjsl("CG1", 1).toStdString(), "10:1");
    EXPECT_EQ(refusal([&] { form->btnImportClick(); }),
              "此单已经转入进货明细，如需重新转入，请先删除已转入明细数据！");
    // 10 received closes the order; 7 reopens it; 8 leaves 8.
    editQty(0, 7);
    EXPECT_EQ(yjsl("CG1", 1).toStdString(), "7:0");
    // This second edit tells replacing from adding: if each save merely added its quantity, the
    // order line would stand at 7 + 8 = 15 instead of 8.
    editQty(0, 8);
    EXPECT_EQ(yjsl("CG1", 1).toStdString(), "8:0");
    // An order whose other line has nothing received (empty) stays open when one line is in full.
    EXPECT_EQ(line({{"iqty", 10}, {"iprice", 1}, {"cgdh", QStringLiteral("CG5")}, {"cgxc", 1}}), "saved");
    EXPECT_EQ(yjsl("CG5", 1).toStdString(), "10:0");
    // A line whose own post fails (its number taken) leaves the order line as it was.
    EXPECT_NE(line({{"iqty", 3}, {"iprice", 1}, {"cgdh", QStringLiteral("CG5")}, {"cgxc", 2}, {"itemid", 1}}),
              "saved");
    // Number 1 belongs to the line imported from CG1, so the insert itself fails. The order line
    // must still show null, neither 3 nor 0, which means that any change made to it during the
    // save was undone.
    EXPECT_EQ(yjsl("CG5", 2).toStdString(), "-:0");
    // The failed save must also have ended its transaction. One left open would take in the steps
    // that follow.
    EXPECT_EQ(dm->dbcon.transactionDepth(), 0);
    // So does a refused line check.
    EXPECT_EQ(line({{"iqty", 3},
                    {"iprice", 1},
                    {"cgdh", QStringLiteral("CG5")},
                    {"cgxc", 2},
                    {"whid", QStringLiteral("W9")}})
                      .find("W9") != std::string::npos,
              true);
    // Warehouse W9 is not among the test rows. The check on it must stop the save without leaving
    // the 3 on the order line.
    EXPECT_EQ(yjsl("CG5", 2).toStdString(), "-:0");
}

// Receives 10 of M1, books them by the audit, then issues 4 from the same warehouse, so that
// taking the audit back would need stock that is no longer there.
TEST_F(ReceiptScreenTest, AuditBooksStockAndAnIssuedReceiptStaysAudited) {
    importOrder(QStringLiteral("CG1"));
    ASSERT_EQ(form->qryDetail.recordCount(), 1);
    form->spdAuditClick();
    EXPECT_EQ(scalar(QStringLiteral("select shjg from Dm_JinHuoDanZd where jhdh = 'JH1'")),
              QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("select sum(qty) from VDm_MatQty_BNO where matid = 'M1' and whid = 'W1'"))
                  .toDouble(),
              10.0);
    // The stock query shows it too.
    const db::ResultSet stock =
        run(QStringLiteral("rpt_Dm_Mat_Qty"), {{"@factid", QStringLiteral("01")},
                                               {"@ddate", QDate::currentDate().toString(Qt::ISODate)},
                                               {"@whid", QString()},
                                               {"@matid", QStringLiteral("M1")},
                                               {"@matname", QString()},
                                               {"@BClsid", QString()},
                                               {"@MClsid", QString()},
                                               {"@CClsID", QString()},
                                               {"@compid", QStringLiteral("01")},
                                               {"@flag", 3},
                                               {"@djbh", QString()},
                                               {"@tWhid", QStringLiteral("1")},
                                               {"@tStoreID", QStringLiteral("0")},
                                               {"@tBNO", QStringLiteral("0")}});
    // The column is looked up by name, so the order of the report's columns does not matter. The
    // assertion guards the index used below, since a negative result would reach outside the row.
    const int zzqty = stock.indexOf(QStringLiteral("zzqty"));
    ASSERT_GE(zzqty, 0);
    ASSERT_EQ(stock.rows.size(), 1u);
    EXPECT_DOUBLE_EQ(stock.rows.front()[size_t(zzqty)].toDouble(), 10.0);
    EXPECT_EQ(refusal([&] { editQty(0, 5); }), "此单据已经审核，不允许再编辑！");
    // The refused edit is still open on the line and has to be dropped before the screen is used
    // again.
    form->spdDCancelClick();
    EXPECT_DB(dm->dbcon.execScript(
        QStringLiteral(
            "insert into Dm_TiaoZhenDanZd (djbh, djlx, zzrq, factid, compid, shjg) values ('LL1', '1', %1, "
            "'01', '01', '0');"
            "insert into Dm_TiaoZhenDanMx (djbh, itemid, matid, whid, storeid, llxh, llqty, unitid) values "
            "('LL1', 1, 'M1', 'W1', '', '', 4, '个')")
            .arg(dayText(0))));
    // Books the issue of 4, which leaves 10 - 4 = 6 in stock.
    run(QStringLiteral("PDm_StockAudit"), {{"@djlx", QStringLiteral("TZ")},
                                           {"@djbh", QStringLiteral("LL1")},
                                           {"@flag", QStringLiteral("1")},
                                           {"@userid", QStringLiteral("0001")}});
    // Taking the audit back would remove 10 from the 6 left and end at -4. Only part of the
    // message is compared, so further details in its text do not matter.
    const std::string refused = refusal([&] { form->spdAntiAuditClick(); });
    EXPECT_NE(refused.find("库存不足"), std::string::npos) << refused;
    EXPECT_EQ(scalar(QStringLiteral("select shjg from Dm_JinHuoDanZd where jhdh = 'JH1'")),
              QStringLiteral("1"));
}

// Takes XJ1 through the inquiry screen, first with no orders, then with each line ordered, then
// with one line freed by hand. The order of the steps matters, because the refusals in the second
// half depend on the transfer made in the first.
TEST_F(PurchasingTest, InquiryScreenFreezesOrderedLinesAndTransfers) {
    setParm("DM_XJD_NEW", "0");
    auto form = test::openMenuScreen<stores::TfrmDmXunJiaDan>(*dm, 6321);
    ASSERT_TRUE(form);
    EXPECT_EQ(refusal([&] { form->spdAddClick(); }),
              "系统不允许在次作业中新增单据，只能从【询价单】中转入输入！");
    // Finds a grid column by its caption, so renaming a caption on the screen also means changing
    // it in this test.
    const auto readOnly = [&](const char* caption) {
        return form->gdtvDetail->column(form->gdtvDetail->columnOfCaption(QString::fromUtf8(caption)))
            .readOnly;
    };
    // What describes the demand, such as material, quantity, factory and warehouse, is fixed in
    // the grid, while vendors, choices and prices stay open for entry.
    EXPECT_TRUE(readOnly("物料编码") && readOnly("采购数量") && readOnly("厂别代号") && readOnly("仓库编号"));
    EXPECT_FALSE(readOnly("厂商甲") || readOnly("选择乙") || readOnly("厂商丙单价"));
    form->spdQueryClick();
    ASSERT_TRUE(form->qryMain.locate({QStringLiteral("djbh")}, {QStringLiteral("XJ1")}));
    // With DM_XJD_SH off an unaudited inquiry is transferred; its lines then show their orders.
    dm->DM_XJD_SH = false;
    form->SpeedButton2Click();
    EXPECT_EQ(u8(user->texts()), "转单成功！");
    // The test does not reload the lines itself, so the screen must have done so after the
    // transfer.
    EXPECT_FALSE(form->qryDetail.value(QStringLiteral("cgdh")).toString().isEmpty());
    dm->DM_XJD_SH = true;
    // Each line of XJ1 is already ordered by now, yet the message is about the audit, so the audit
    // check comes before the search for lines to transfer.
    EXPECT_EQ(refusal([&] { form->SpeedButton2Click(); }), "审核未通过，不能执行此操作！");
    // An ordered line refuses the un-audit, and saving an audited inquiry is refused.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update Dm_QGXunJiaDanZd set shjg = '1' where djbh = 'XJ1'")));
    // The flag was changed directly in the database, so the screen has to read the header again
    // before its buttons can act on it.
    form->qryMain.refresh();
    EXPECT_EQ(refusal([&] { form->spdAntiAuditClick(); }), "此项目已经生成采购单，不能编辑！");
    EXPECT_EQ(refusal([&] { form->spdSaveClick(); }), "此单据已经审核，不允许再编辑！");
    // Edit, change and save stand in one call because the test leaves open which of the three
    // raises the refusal.
    EXPECT_EQ(refusal([&] {
                  form->qryDetail.edit();
                  form->qryDetail.setValue(QStringLiteral("pricea"), 9);
                  form->spdDSaveClick();
              }),
              "此项目已经生成采购单，不能编辑！");
    form->spdDCancelClick();
    // With another line ordered but the focused one free, the un-audit goes on.
    EXPECT_DB(dm->dbcon.exec(
        QStringLiteral("update Dm_QGXunJiaDanMx set cgdh = null where djbh = 'XJ1' and itemid = 2")));
    form->qryDetail.close();
    form->qryDetail.open();
    form->qryDetail.setRecNo(1);
    EXPECT_EQ(refusal([&] { form->spdAntiAuditClick(); }), "(accepted)");
    EXPECT_EQ(scalar(QStringLiteral("select shjg from Dm_QGXunJiaDanZd where djbh = 'XJ1'")),
              QStringLiteral("0"));
}

// Turns a requisition into an inquiry from the requisition screen and checks that the new inquiry
// is shown in a window of its own, standing on the right document.
TEST_F(PurchasingTest, RequisitionTransferOpensTheNewInquiryOnYes) {
    EXPECT_DB(dm->dbcon.execScript(dated(
        uR"(insert into Dm_QingGouZd (qgdh, qgrq, factid, qgbm, qgry, shjg, sfja, compid) values ('QG9', :today, '01', 'D1', 'E1', '1', '0', '01');
insert into Dm_QingGouMx (qgdh, itemid, whid, storeid, matid, qgqty, unitid) values ('QG9', 1, 'W1', '', 'M1', 4, '个'))")));
    auto form = test::openMenuScreen<stores::TfrmDmsQingGou>(*dm, 6401);
    ASSERT_TRUE(form);
    form->ShowBill(QStringLiteral("QG9"));
    // The answer is queued before the click, because the question is asked while btnXunJiaClick is
    // running.
    user->answer(ui::mbYes);
    form->btnXunJiaClick();
    const QString number = scalar(QStringLiteral("select lydh from Dm_QGXunJiaDanMx where lydh = 'QG9'"));
    // Without an inquiry line the query would give "-". Stopping here avoids looking for a window
    // that cannot have opened.
    ASSERT_EQ(number, QStringLiteral("QG9")) << u8(user->texts());
    const QString inquiry = scalar(QStringLiteral("select djbh from Dm_QGXunJiaDanMx where lydh = 'QG9'"));
    stores::TfrmDmXunJiaDan* shown = nullptr;
    // The window is not returned to the caller, so it is looked up among the application's
    // top-level widgets. The test does not own it; TearDown deletes it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<stores::TfrmDmXunJiaDan*>(w))
            shown = s;
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->qryMain.value(QStringLiteral("djbh")).toString(), inquiry);
    EXPECT_EQ(shown->qryDetail.recordCount(), 1);
}

// Enters an order by hand, then marks its line as received to see it locked, and at last switches
// manual entry off to see new orders and line changes refused.
TEST_F(PurchasingTest, OrderLinesAmountAndFreezeOnReceipt) {
    // Supplies the codes the header is filled with below: 01 for kslb, cglb and jyfs, and RMB for
    // jybb.
    EXPECT_DB(dm->dbcon.execScript(
        QStringLiteral("insert into pub_BaseData (idnum, ctype, code, codename, compid) values (99701, "
                       "'扣税类别设置', '01', '应税', '01'),"
                       "(99702, '采购类型设置', '01', '常规', '01'), (99703, '交易方式', '01', '月结', "
                       "'01'), (99704, '币别设置', 'RMB', '人民币', '01')")));
    auto form = test::openMenuScreen<stores::TfrmDmCaiGouDan>(*dm, 6322);
    ASSERT_TRUE(form);
    form->spdAddClick();
    const std::pair<const char*, const char*> header[] = {{"deptid", "D1"}, {"sybm", "D1"}, {"cgry", "E1"},
                                                          {"csbm", "V1"},   {"kslb", "01"}, {"cglb", "01"},
                                                          {"jyfs", "01"},   {"jybb", "RMB"}};
    for (const auto& [field, value] : header)
        form->qryMain.setValue(QString::fromLatin1(field), QString::fromUtf8(value));
    form->spdSaveClick();
    ASSERT_FALSE(form->qryMain.editing()) << u8(user->texts());
    EXPECT_TRUE(form->qryMain.value(QStringLiteral("purid")).toString().startsWith(QStringLiteral("01CG")));
    form->spdDNewClick();
    for (const auto& [field, value] :
         std::vector<std::pair<const char*, QVariant>>{{"whid", QStringLiteral("W1")},
                                                       {"matid", QStringLiteral("M1")},
                                                       {"unitid", QStringLiteral("个")},
                                                       {"cgqty", 10},
                                                       {"price", 2.5},
                                                       {"zkbl", 10}})
        form->qryDetail.setValue(QString::fromLatin1(field), value);
    EXPECT_EQ(refusal([&] { form->spdDSaveClick(); }), "(accepted)");
    // The amount is 10 x 2.5 = 25: the discount rate of 10 entered on the line is not taken off
    // here, unlike in the amount of a receipt line.
    EXPECT_EQ(form->qryDetail.value(QStringLiteral("amt")).toDouble(), 25.0);
    // A received focused line refuses new lines and its own edit.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update Dm_PurchaseMx set yjsl = 1")));
    form->qryDetail.close();
    form->qryDetail.open();
    EXPECT_EQ(refusal([&] { form->spdDNewClick(); }), "此项目已经产生进货，不能再次编辑！");
    EXPECT_EQ(refusal([&] { form->spdDEditClick(); }), "此项目已经产生进货，不能再次编辑！");
    // Without manual entry no line can be posted.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update Dm_PurchaseMx set yjsl = 0")));
    form->qryDetail.close();
    form->qryDetail.open();
    setParm("DM_CGZY_NEW", "0");
    // Called again so that the open screen takes up the parameter that was just changed.
    form->FormShow();
    EXPECT_EQ(refusal([&] { form->spdAddClick(); }),
              "系统不允许在次作业中新增单据，只能从【询价单】中转入输入！");
    // The row is posted on the dataset itself, not through the save button, so the refusal holds
    // for each way a line could be posted.
    EXPECT_EQ(refusal([&] {
                  form->qryDetail.edit();
                  form->qryDetail.setValue(QStringLiteral("bzxx"), QStringLiteral("x"));
                  form->qryDetail.post();
              }),
              "明细项目不能编辑！");
}

// Lays out orders that each differ in one point, age, audit state, factory or receipt date, and
// compares what the two change screens list, then edits through both of them.
TEST_F(PurchasingTest, ChangeScreensListRecentUnreceivedOrders) {
    EXPECT_DB(dm->dbcon.execScript(
        QStringLiteral(
            "insert into Dm_PurchaseZd (purid, pudate, factid, csbm, shjg, jaf, compid) values "
            "('P61', %1, '01', 'V1', '1', '0', '01'), ('P60', %2, '01', 'V1', '1', '0', '01'), "
            "('PRECENT', %3, '01', 'V1', '1', '0', '01'), ('POLDRCPT', %3, '01', 'V1', '1', '0', '01'), "
            "('PUNAUD', %3, '01', 'V1', '0', '0', '01'), ('PNULL', %3, '01', 'V1', null, '0', '01'), "
            "('PFACT2', %3, '02', 'V1', '1', '0', '01');"
            "insert into Dm_PurchaseMx (purid, itemid, factid, whid, matid, unitid, cgqty, price, yjsl) "
            "values "
            "('POLDRCPT', 1, '01', 'W1', 'M1', '个', 10, 2, 0), ('PUNAUD', 1, '01', 'W1', 'M1', '个', 5, 2, "
            "null);"
            "insert into Dm_JinHuoDanZd (jhdh, jhrq, zzrq, factid, compid, shjg) values "
            "('R1', %4, %4, '01', '01', '1'), ('R2', %5, %5, '01', '01', '1');"
            "insert into Dm_JinHuoDanMx (jhdh, itemid, matid, iqty, cgdh, cgxc) values "
            "('R1', 1, 'M1', 1, 'PRECENT', 1), ('R2', 1, 'M1', 1, 'POLDRCPT', 1)")
            .arg(dayText(-61), dayText(-60), dayText(-10), dayText(-5), dayText(-70))));
    // Takes either screen type, since both have the same query button and main dataset. The
    // numbers are read by row index, which leaves the current record where the query put it.
    const auto listed = [&](auto& form) {
        form->spdQueryClick();
        QStringList numbers;
        for (int r = 0; r < form->qryMain.recordCount(); ++r)
            numbers << form->qryMain.cell(r, form->qryMain.fieldIndex(QStringLiteral("purid"))).toString();
        return u8(numbers);
    };
    dm->Dm_CGD_SH = true;
    auto yidong = test::openMenuScreen<stores::TfrmDmCaiGouYiDong>(*dm, 6323);
    ASSERT_TRUE(yidong);
    // The limit of 60 days includes the 60th day: P60 is listed and P61 is not. PRECENT is left
    // out for its receipt of 5 days ago, while the receipt of 70 days ago does not count against
    // POLDRCPT. PUNAUD and PNULL lack the audit, and PFACT2 belongs to another factory.
    EXPECT_EQ(listed(yidong), "P60 | POLDRCPT");
    EXPECT_EQ(refusal([&] { yidong->spdAddClick(); }),
              "采购异动作业不能新增单据，只能在已审核且未进货的采购单基础之上进行编辑！");
    EXPECT_EQ(refusal([&] { yidong->spdDeleteClick(); }), "采购异动作业中不能删除单据！");
    EXPECT_EQ(refusal([&] { yidong->spdEditClick(); }), "此单据已经审核，不允许再编辑！");
    auto edit = test::openMenuScreen<stores::TfrmDmCaiGouEdit>(*dm, 6324);
    ASSERT_TRUE(edit);
    EXPECT_EQ(listed(edit), "P60 | POLDRCPT");
    // Any line posted here returns the audited order to unaudited; a received quantity typed in
    // it closes the order.
    ASSERT_TRUE(edit->qryMain.locate({QStringLiteral("purid")}, {QStringLiteral("POLDRCPT")}));
    ASSERT_EQ(edit->qryDetail.recordCount(), 1);
    edit->qryDetail.edit();
    edit->qryDetail.setValue(QStringLiteral("price"), 3);
    edit->qryDetail.setValue(QStringLiteral("yjsl"), 10);
    EXPECT_EQ(refusal([&] { edit->qryDetail.post(); }), "(accepted)") << u8(user->texts());
    // The amount follows the new price, 10 x 3 = 30, and 10 of 10 received sets the closed flag,
    // while the audit flag drops from 1 to 0.
    EXPECT_EQ(
        u8(column(QStringLiteral("select h.shjg, h.jaf, d.amt from Dm_PurchaseZd h join Dm_PurchaseMx d "
                                 "on d.purid = h.purid where h.purid = 'POLDRCPT'"))),
        "0:1:30");
    dm->Dm_CGD_SH = false;
    // With the switch off the list turns to unaudited orders, and a null audit flag counts as
    // unaudited. POLDRCPT appears because the post above took back its audit, and being closed
    // does not remove it. P60 is audited and drops out.
    EXPECT_EQ(listed(yidong), "PNULL | POLDRCPT | PUNAUD");
    // A received quantity typed in the order change screen closes the order as a receipt would.
    ASSERT_TRUE(yidong->qryMain.locate({QStringLiteral("purid")}, {QStringLiteral("PUNAUD")}));
    ASSERT_EQ(yidong->qryDetail.recordCount(), 1);
    yidong->qryDetail.edit();
    yidong->qryDetail.setValue(QStringLiteral("yjsl"), 5);
    EXPECT_EQ(refusal([&] { yidong->spdDSaveClick(); }), "(accepted)") << u8(user->texts());
    EXPECT_EQ(scalar(QStringLiteral("select jaf from Dm_PurchaseZd where purid = 'PUNAUD'")),
              QStringLiteral("1"));
    // After the save the screen must still stand on the same order and already show its new closed
    // flag; the refusal of the next edit depends on that.
    EXPECT_EQ(yidong->qryMain.value(QStringLiteral("purid")).toString(), QStringLiteral("PUNAUD"));
    EXPECT_EQ(yidong->qryMain.value(QStringLiteral("jaf")).toString(), QStringLiteral("1"));
    EXPECT_EQ(refusal([&] { yidong->spdDEditClick(); }), "此采购单已经结案，不能再次编辑！");
}

}  // namespace

namespace {

// Rebuilds the tables in a shorter form with a few rows, lets applySchema bring them up to date,
// and checks that the missing columns were added and that the rows and their links came through.
TEST_F(PurchasingTest, UpgradeCompletesOlderOrderAndReceiptTablesAndKeepsTheirRows) {
    db::Connection& biz = dm->dbcon;
    EXPECT_DB(biz.exec(QStringLiteral("drop view if exists VuzDb.VDm_MatQty_BNO_UnCheck")));
    // Three of the four tables are created again in the shorter form below. Dm_JinHuoTempMx is
    // not, so applySchema has to create it from nothing.
    for (const char* table : {"Dm_PurchaseZd", "Dm_PurchaseMx", "Dm_JinHuoDanMx", "Dm_JinHuoTempMx"})
        EXPECT_DB(biz.exec(QStringLiteral("drop table VuzDb.%1").arg(QString::fromLatin1(table))));
    // The column type marks such as @DATETIME are first turned into types of the connected
    // database engine, so that one script serves each engine.
    EXPECT_DB(biz.execScript(server::portableTypes(
        QStringLiteral(
            "create table VuzDb.Dm_PurchaseZd (purid varchar(30) not null, pudate @DATETIME, factid "
            "varchar(2), "
            "compid varchar(2), shjg varchar(1), primary key (purid));"
            "create table VuzDb.Dm_PurchaseMx (purid varchar(30) not null, itemid integer not null, matid "
            "varchar(30), unitid varchar(10), cgqty numeric(18,4), price numeric(18,6), qgdh varchar(30), "
            "qgxc "
            "integer, primary key (purid, itemid));"
            "create table VuzDb.Dm_JinHuoDanMx (jhdh varchar(30) not null, itemid integer not null, matid "
            "varchar(30), unitid varchar(10), whid varchar(10), storeid varchar(10), iqty numeric(18,4), "
            "iprice "
            "numeric(18,6), iamt numeric(18,4), jhph varchar(30), cgdh varchar(30), cgxc integer, bzxx "
            "varchar(200), primary key (jhdh, itemid));"
            "insert into VuzDb.Dm_PurchaseZd (purid, factid, compid, shjg) values ('OLD1', '01', '01', '1');"
            "insert into VuzDb.Dm_PurchaseMx (purid, itemid, matid, cgqty, price) values ('OLD1', 1, 'M1', "
            "4, 2);"
            "insert into VuzDb.Dm_JinHuoDanMx (jhdh, itemid, matid, iqty, cgdh, cgxc) values ('OLDJ', 1, "
            "'M1', 4, "
            "'OLD1', 1);"
            "insert into VuzDb.Dm_JinHuoDanZd (jhdh, factid, compid, shjg) values ('OLDJ', '01', '01', '0')"),
        biz.engine())));
    // The tables were replaced behind the connections' backs. Remembered column lists would still
    // name the full set, and the comparison could then miss what has to be added.
    biz.forgetTableInfo();
    dm->conSys.forgetTableInfo();
    server::BuildOptions options;
    EXPECT_DB(server::applySchema(dm->conSys, biz, options));
    // Lists, for each table, columns that the short definitions above do not have, so finding them
    // proves that they were added. For Dm_JinHuoTempMx they prove that the table exists again.
    const std::pair<const char*, std::vector<const char*>> expected[] = {
        {"Dm_PurchaseZd", {"deptid", "sybm", "cgry", "csbm", "kslb", "jybb", "lydh", "jaf"}},
        {"Dm_PurchaseMx", {"factid", "whid", "storeid", "amt", "yjsl", "zkbl", "ksje", "xjdh", "xjxc"}},
        {"Dm_JinHuoDanMx", {"cgqty", "yjsl", "zkbl", "zkje", "qgdh", "qgxc", "txm", "zcbh", "gzbh", "jhzy"}},
        {"Dm_JinHuoTempMx", {"ip", "chk", "purid", "ksje"}}};
    for (const auto& [table, columns] : expected) {
        const QStringList have =
            biz.tableInfo(QStringLiteral("VuzDb.%1").arg(QString::fromLatin1(table))).columns;
        // Case is ignored because database engines differ in how they store unquoted column names.
        for (const char* column : columns)
            EXPECT_TRUE(have.contains(QString::fromLatin1(column), Qt::CaseInsensitive))
                << table << "." << column;
    }
    EXPECT_EQ(
        u8(column(QStringLiteral("select d.purid, d.cgqty, j.iqty from Dm_PurchaseMx d join Dm_JinHuoDanMx j "
                                 "on j.cgdh = d.purid"))),
        "OLD1:4:4");
    // The view was dropped at the start, so reading it shows that it was built again, and its one
    // row for M1 comes from the unaudited receipt OLDJ.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from VDm_MatQty_BNO_UnCheck where matid = 'M1'")),
              QStringLiteral("1"));
}

// Loads the demo data over the schema and checks that it is consistent in itself: inquiry to
// order, order to receipt, and receipt to stock must tell the same quantities as if they had been
// entered through the program.
TEST_F(PurchasingTest, DemoChainsInquiryOrdersAndBookedReceipts) {
    server::BuildOptions options;
    options.demo = true;
    EXPECT_DB(server::applySchema(dm->conSys, dm->dbcon, options));
    // The inquiry's lines carry three offers each, one chosen, and name the order they made.
    EXPECT_EQ(u8(column(QStringLiteral(
                  "select itemid, csbma, csbmb, csbmc, chka, chkb, chkc, cgdh from Dm_QGXunJiaDanMx "
                  "where djbh = '01XJ002' order by itemid"))),
              "1:01G0004:01G0007:01G0005:1:0:0:01CG001 | 2:01G0004:01G0007:01G0005:1:0:0:01CG001");
    // Part received and open; received in full and closed: each received quantity is the sum of
    // the receipt lines naming its order line.
    EXPECT_EQ(
        u8(column(QStringLiteral(
            "select h.purid, h.shjg, h.jaf, d.itemid, d.cgqty, d.yjsl, coalesce((select sum(j.iqty) from "
            "Dm_JinHuoDanMx j where j.cgdh = d.purid and j.cgxc = d.itemid), 0) from Dm_PurchaseZd h join "
            "Dm_PurchaseMx d on d.purid = h.purid where h.purid in ('01CG001', '01CG002') order by h.purid, "
            "d.itemid"))),
        "01CG001:1:0:1:100:60:60 | 01CG001:1:0:2:50:0:0 | 01CG002:1:1:1:20:20:20");
    // The audited receipts' batches are booked, and every balance of the ledger is the sum of its
    // movements.
    EXPECT_EQ(
        u8(column(QStringLiteral("select q.bno, q.qty from Dm_StockQty q where q.bno in (select jhph from "
                                 "Dm_JinHuoDanMx where jhdh in ('01JH002', '01JH003')) order by q.bno"))),
        "JH01DEMO001:60 | JH01DEMO002:20");
    EXPECT_EQ(
        scalar(QStringLiteral(
            "select count(*) from Dm_StockQty q where q.qty <> (select sum(m.qty) from Dm_StockMove m where "
            "m.compid = q.compid and m.factid = q.factid and m.whid = q.whid and m.storeid = q.storeid and "
            "m.matid = q.matid and m.bno = q.bno)")),
        QStringLiteral("0"));
}

}  // namespace

namespace {

// Opens each purchasing screen by its menu number, as a user would, and runs its query on the demo
// data. It checks the window title and the least number of documents listed.
TEST_F(PurchasingTest, EveryPurchasingScreenOpensFromItsMenuNodeOnTheDemo) {
    server::BuildOptions options;
    options.demo = true;
    EXPECT_DB(server::applySchema(dm->conSys, dm->dbcon, options));
    dm->Dm_CGD_SH = true;
    // Each entry holds the menu number, the title and the least number of documents. The two
    // change screens share a title and may be empty, because they list only orders of the last 60
    // days without a recent receipt.
    const std::tuple<int, const char*, int> nodes[] = {{6321, "询价(议比价)单", 4},
                                                       {6322, "采购作业", 2},
                                                       {6323, "采购异动作业", 0},
                                                       {6324, "采购异动作业", 0},
                                                       {6325, "进货单", 2}};
    for (const auto& [node, caption, least] : nodes) {
        std::unique_ptr<QWidget> widget = test::openMenuWidget(*dm, node);
        // The screens are of different classes, so the loop works through their common grid base.
        // The cast gives null for a widget of another kind, and the assertion stops before it is
        // used. Each screen is destroyed at the end of its pass.
        auto* screen = dynamic_cast<forms::TfrmBaseGrid*>(widget.get());
        ASSERT_TRUE(screen) << node;
        EXPECT_EQ(screen->windowTitle(), QString::fromUtf8(caption));
        screen->spdQueryClick();
        EXPECT_GE(screen->qryMain.recordCount(), least) << node;
    }
    // Checked once after the loop: none of the screens may have shown a message while opening or
    // querying.
    EXPECT_TRUE(user->texts().isEmpty()) << u8(user->texts());
}

}  // namespace
