// Shipping and sales confirmation, sheet split and adjustments on the real databases: the
// procedures' bookings, undos and refusals, the race of a trip save with a confirmation, and the
// screens of leftovers and returns, shipping confirmation, sales confirmation and adjustments.
#include "dispatch/UPMShipConfirm.h"
#include "dispatch/UPMShipLost.h"
#include "dispatch/UPMback.h"
#include "dispatch/USDSsaleConfirm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/handover.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/gridview.h"
#include "server/server.h"
#include "tests/support/menuscreen.h"
#include "tests/support/testdb.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QThread>

using namespace torva;

namespace {

// HT01 is the contract the tests work on. Its grade P30 costs 300 and starts with 100 in FactQty,
// so a booking of 16 shows as 116 and its undo as 100. P35 starts at 0 and must stay there, which
// shows that the booking goes to the sheet's own grade. The charges 10 and 5 bring the price per
// unit to 315.
constexpr char16_t kRows[] =
    uR"(insert into hr_employee (compid, empid, empname, driver, onoff, isSaler) values
  ('01', 'D001', '王司机', '1', '1', '0'), ('01', 'D002', '李司机', '1', '1', '0'), ('01', 'S001', '张销售', '0', '1', '1');
insert into pub_car (compid, carid, carlist, empid, useing) values ('01', 'C01', '1', 'D001', '1'),
  ('01', 'B01', '2', 'D002', '1'), ('01', 'B02', '2', 'D001', '1');
insert into crm_customer (custid, longName) values ('C01', '甲建设'), ('C02', '乙房产');
insert into SD_Ordh (ordid, compid, ordfactid, ordtype, Custid, custName, EngName, workpart, empid, ordchk, closed,
  sendaddr, ordh39) values
  ('HT01', '01', '01', '01', 'C01', '甲建设', '一号工程', '底板', 'S001', 'Y', '0', '一号路', '25'),
  ('HT02', '01', '01', '01', 'C01', '甲建设', '二号工程', '墙', 'S001', 'Y', '1', '二号路', '20');
insert into SD_ordb (ordid, stgid, strength, uniprice, FactQty) values ('HT01', 'P30', 'C30', 300, 100),
  ('HT01', 'P35', 'C35', 380, 0);
insert into SD_ordc (ordid, addid, addname, addmoney) values ('HT01', '01', '汽车泵', 10), ('HT01', '05', '早强', 5);)";

// The header carries sumqty 16.5 and shipcount 2 although no row of pd_shipb is written with it.
// Tests that look at trips must add them and set these two columns to match. The named parameters
// are the columns the tests vary; the contract, the grade P30 and the planned 20 are the same for
// all sheets.
constexpr char16_t kSheetSql[] =
    uR"(insert into pd_shiph (compid, factid, shipid, saletype, shipdate, ordid, custid, custName, engname, stgid,
  strength, formulaid, preQty, sumqty, shipcount, chk1, chk2, closed, ph28, ordh39date) values
  ('01', '01', :shipid, :saletype, :shipdate, 'HT01', 'C01', '甲建设', '一号工程', 'P30', 'C30', 'C30-01', 20, 16.5, 2,
   :chk1, :chk2, '0', :ph28, :ordh39date))";

// Text in the form the date columns hold, such as 20260105. Year first and fixed width make text
// comparison agree with the order of the days.
QString day(int offset = 0) {
    return QDate::currentDate().addDays(offset).toString(QStringLiteral("yyyyMMdd"));
}

}  // namespace

// Fixture of the confirmation tests. Its helpers come in three groups: addSheet, addTrip and
// addCharges write rows directly, confirm, sell and split go through run to the stored procedures,
// and stored reads back what was booked. Tests can so drive a procedure and a screen over the same
// rows and compare the database, not only the screen.
class ConfirmTest : public test::DbTest {
protected:
    // The base set-up has to come first, because the rows are written through dm, which this class
    // takes from its base. The script holds several statements, hence execScript and not exec.
    void SetUp() override {
        DbTest::SetUp();
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kRows)));
    }
    // The sold quantity ph28 defaults to 16 while sumqty is 16.5, so a test can tell which of the
    // two an amount was built from. The sheet is dated yesterday. Without ordh39date it has no
    // settlement date, and a sales confirmation refuses it until a test or the screen's save fills
    // one in.
    void addSheet(const QString& shipid, const QVariant& ph28 = 16, const QString& chk1 = QStringLiteral("N"),
                  const QString& chk2 = QStringLiteral("N"), const QString& saletype = QStringLiteral("SH"),
                  const QVariant& ordh39date = QVariant()) {
        EXPECT_DB(
            dm->dbcon.exec(QString::fromUtf16(kSheetSql), {{QStringLiteral("shipid"), shipid},
                                                           {QStringLiteral("saletype"), saletype},
                                                           {QStringLiteral("shipdate"), day(-1)},
                                                           {QStringLiteral("chk1"), chk1},
                                                           {QStringLiteral("chk2"), chk2},
                                                           {QStringLiteral("ph28"), ph28},
                                                           {QStringLiteral("ordh39date"), ordh39date}}));
    }
    QVariant stored(const QString& sql) {
        QVariant v;
        EXPECT_DB(v = dm->dbcon.scalar(sql));
        return v;
    }
    // The procedure's refusal, empty when it ran.
    QString run(db::Connection& con, const QString& name,
                const std::vector<std::pair<QString, QVariant>>& args) {
        // The parameter names, types, sizes and directions come from the registered definition, so
        // the tests need not repeat them. Arguments are matched by position alone, which is why
        // callers leave the name of each pair empty. A parameter beyond the end of args gets a
        // null value. The name must be a registered one, since def is used without a check.
        const db::ProcDef* def = db::ServerRegistry::instance().find(name);
        db::StoredProc p(con, name);
        for (size_t i = 0; i < def->params.size(); ++i)
            p.addParam(def->params[i].name, def->params[i].type, def->params[i].size, def->params[i].dir,
                       i < args.size() ? args[i].second : QVariant());
        // A refusal arrives as a DbError and becomes the return value, so a test compares it like
        // any other text. Other exceptions pass through and end the test.
        try {
            p.execute();
        } catch (const db::DbError& e) {
            return e.message();
        }
        return {};
    }
    // The quantity travels as the caller gives it, by default as text, so a test can also send an
    // empty text or x1. With con the procedure runs on another connection, inside whatever
    // transaction is open there; the race test uses this to hold a confirmation back from
    // committing.
    QString confirm(const QString& shipid, const QString& flag, const QVariant& qty = QStringLiteral("16"),
                    db::Connection* con = nullptr) {
        return run(con ? *con : dm->dbcon, QStringLiteral("PD_shipconfirm"),
                   {{{}, shipid}, {{}, QStringLiteral("HT01")}, {{}, flag}, {{}, qty}});
    }
    // No quantity is handed over: what gets booked is the one already stored on the sheet, so the
    // sheet has to be prepared before this call.
    QString sell(const QString& shipid, const QString& flag) {
        return run(dm->dbcon, QStringLiteral("vrt_SaleConfirm"),
                   {{{}, shipid}, {{}, QStringLiteral("HT01")}, {{}, flag}});
    }
    // The contract comes first here and the sheet second, the reverse of confirm and sell. As run
    // matches by position, swapping them would make the procedure look for a sheet called HT01.
    QString split(const QString& shipid) {
        return run(dm->dbcon, QStringLiteral("pd_divshipid"), {{{}, QStringLiteral("HT01")}, {{}, shipid}});
    }
    // Opens the screen of a menu row as the main window does, with every right.
    template <class Screen>
    std::unique_ptr<Screen> open(const QString& menuText) {
        return test::openMenuScreen<Screen>(*dm, menuText, {true, true, true, true, true, false});
    }
    // One number serves as both bodyno and serino, and qty as both shipqty and mixqty, so the trip
    // balances as it stands. The sheet's sumqty and shipcount are not touched; the caller sets
    // them when a test depends on them.
    void addTrip(const QString& shipid, int bodyno, double qty) {
        EXPECT_DB(dm->dbcon.exec(
            QStringLiteral(
                "insert into pd_shipb (compid, factid, shipid, bodyno, serino, shipdate, formulaid, shipqty, "
                "carid, empid, banji, mixqty, pb22) values ('01', '01', :s, :b, :b, :d, 'C30-01', :q, 'C01', "
                "'D001', '1', :q, 0)"),
            {{QStringLiteral("s"), shipid},
             {QStringLiteral("b"), bodyno},
             {QStringLiteral("d"), day(-1)},
             {QStringLiteral("q"), qty}}));
    }
    // The hand-over object is shared by the whole process. It is put back to its empty state so
    // that a screen opened by the next test does not pick up what this one left.
    void TearDown() override {
        forms::handOver() = forms::HandOver{};
        DbTest::TearDown();
    }
    // Copies of the contract's two charges as lines of the sheet. Together they add 15 to the
    // grade price.
    void addCharges(const QString& shipid) {
        EXPECT_DB(
            dm->dbcon.exec(QStringLiteral("insert into PD_ShipA (shipid, addid, addname, addprice) values "
                                          "(:s, '01', '汽车泵', 10), (:s, '05', '早强', 5)"),
                           {{QStringLiteral("s"), shipid}}));
    }
};

// Worked through with the sheet's numbers: ph18 takes the delivered 16.5, ph28 keeps the confirmed
// 16, and the price is 300 + 10 + 5 = 315. The amount ph19 is 16 x 315 = 5040. Had it been built
// on the delivered quantity it would be 5197.5, so this one value checks both the quantity used
// and the charges.
TEST_F(ConfirmTest, ShippingConfirmationPricesTheSheetAndItsUndoClearsTheAmounts) {
    addSheet(QStringLiteral("PH1"));
    addCharges(QStringLiteral("PH1"));
    EXPECT_EQ(confirm(QStringLiteral("PH1"), QStringLiteral("Y")), QString());
    EXPECT_EQ(stored(QStringLiteral("select chk1 from pd_shiph where shipid = 'PH1'")).toString(),
              QStringLiteral("Y"));
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select ph18 from pd_shiph where shipid = 'PH1'")).toDouble(),
                     16.5);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select ph28 from pd_shiph where shipid = 'PH1'")).toDouble(), 16);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select uniprice from pd_shiph where shipid = 'PH1'")).toDouble(),
                     300);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select sumprice from pd_shiph where shipid = 'PH1'")).toDouble(),
                     315);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select ph19 from pd_shiph where shipid = 'PH1'")).toDouble(),
                     5040);

    // The undo goes through the same procedure with flag N. The quantity is sent again, as confirm
    // has one argument list for both directions.
    EXPECT_EQ(confirm(QStringLiteral("PH1"), QStringLiteral("N")), QString());
    EXPECT_EQ(stored(QStringLiteral("select chk1 from pd_shiph where shipid = 'PH1'")).toString(),
              QStringLiteral("N"));
    for (const char* column : {"ph18", "uniprice", "sumprice", "ph19"})
        EXPECT_TRUE(
            stored(QStringLiteral("select %1 from pd_shiph where shipid = 'PH1'").arg(QLatin1String(column)))
                .isNull())
            << column;
}

// A sheet of sale type AD carries an amount typed by the user, so the procedures must confirm it
// without pricing it. The quantity is -2, which also shows that a negative quantity passes the
// check that refuses 0 and empty text.
TEST_F(ConfirmTest, AdjustmentSheetKeepsItsTypedAmountAndBooksNoGrade) {
    addSheet(QStringLiteral("ZY1"), -2, QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("AD"));
    // The sale asks for a value in ordh39date, so one is set here together with the amount. The
    // text 25 is enough, which shows that this check wants a value and not a full date.
    EXPECT_DB(dm->dbcon.exec(
        QStringLiteral("update pd_shiph set ph19 = -600, ordh39date = '25' where shipid = 'ZY1'")));
    EXPECT_EQ(confirm(QStringLiteral("ZY1"), QStringLiteral("Y"), QStringLiteral("-2")), QString());
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select ph19 from pd_shiph where shipid = 'ZY1'")).toDouble(),
                     -600);
    // This null matters more than the amount above it. -2 x 300 is also -600, so the amount would
    // look the same if the sheet had been priced by its grade; the empty unit price shows that it
    // was not.
    EXPECT_TRUE(stored(QStringLiteral("select uniprice from pd_shiph where shipid = 'ZY1'")).isNull());
    EXPECT_EQ(sell(QStringLiteral("ZY1"), QStringLiteral("Y")), QString());
    EXPECT_EQ(stored(QStringLiteral("select chk2 from pd_shiph where shipid = 'ZY1'")).toString(),
              QStringLiteral("Y"));
    // The grade P30 keeps its 100. Booking the sheet like a delivery would have left 98.
    EXPECT_DOUBLE_EQ(
        stored(QStringLiteral("select FactQty from SD_ordb where ordid = 'HT01' and stgid = 'P30'"))
            .toDouble(),
        100);
    // The two confirmations are undone in reverse order: while chk2 is Y, the shipping
    // confirmation can be neither set nor taken back. An adjustment sheet follows the same rule.
    EXPECT_EQ(confirm(QStringLiteral("ZY1"), QStringLiteral("N"), QStringLiteral("-2")),
              QStringLiteral("已经进行了销货确认，不能进行出货确认相关操作！"));
}

// Two sheets cover the two stages: PH1 is still open, and PH2 has passed both confirmations.
TEST_F(ConfirmTest, ShippingConfirmationRefusals) {
    addSheet(QStringLiteral("PH1"));
    addSheet(QStringLiteral("PH2"), 16, QStringLiteral("Y"), QStringLiteral("Y"));
    // PH9 has no row. For PH1 the quantities 0, empty and x1 share one message, so text that is no
    // number counts as missing. PH2 is refused with either flag, which shows that the sales
    // confirmation is looked at whichever way the caller wants to go. The cases can share their
    // sheets because a refusal changes nothing.
    const struct {
        const char* shipid;
        const char* flag;
        const char* qty;
        const char16_t* refusal;
    } cases[] = {{"PH9", "Y", "16", u"任务单PH9不存在！"},
                 {"PH1", "Y", "0", u"销货方量不能为空或0"},
                 {"PH1", "Y", "", u"销货方量不能为空或0"},
                 {"PH1", "Y", "x1", u"销货方量不能为空或0"},
                 {"PH1", "X", "16", u"确认标志只能是Y或N！"},
                 {"PH2", "N", "16", u"已经进行了销货确认，不能进行出货确认相关操作！"},
                 {"PH2", "Y", "16", u"已经进行了销货确认，不能进行出货确认相关操作！"}};
    for (const auto& c : cases)
        EXPECT_EQ(
            confirm(QString::fromLatin1(c.shipid), QString::fromLatin1(c.flag), QString::fromLatin1(c.qty)),
            QString::fromUtf16(c.refusal))
            << c.shipid << " " << c.flag << " " << c.qty;
    // Both sheets still hold the flags they were added with, so no refused call left half of its
    // work behind.
    EXPECT_EQ(stored(QStringLiteral("select chk1 from pd_shiph where shipid = 'PH1'")).toString(),
              QStringLiteral("N"));
    EXPECT_EQ(stored(QStringLiteral("select chk1 from pd_shiph where shipid = 'PH2'")).toString(),
              QStringLiteral("Y"));
}

// The steps follow the order the procedure insists on: shipping confirmation first, then a
// settlement date, then the sale. Each refusal is provoked before its condition is met, so the
// same call is seen failing and later passing on one sheet.
TEST_F(ConfirmTest, SalesConfirmationBooksTheSoldQuantityOnceAndItsUndoTakesItOff) {
    addSheet(QStringLiteral("PH1"), 16, QStringLiteral("N"));
    EXPECT_EQ(sell(QStringLiteral("PH1"), QStringLiteral("Y")), QStringLiteral("请先进行出货确认！"));
    EXPECT_EQ(confirm(QStringLiteral("PH1"), QStringLiteral("Y")), QString());
    EXPECT_EQ(sell(QStringLiteral("PH1"), QStringLiteral("Y")), QStringLiteral("账款年月需有值！"));
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("update pd_shiph set ordh39date = shipdate where shipid = 'PH1'")));
    // The quantity sold so far on the contract's line for this grade. It is read again after each
    // step, from 100 to 116 and back.
    const QString factQty =
        QStringLiteral("select FactQty from SD_ordb where ordid = 'HT01' and stgid = 'P30'");
    // An undo on a sheet that is not sold succeeds without booking. If it subtracted regardless,
    // the line would drop from 100 to 84 and later sales would start from a wrong total.
    EXPECT_EQ(sell(QStringLiteral("PH1"), QStringLiteral("N")), QString());  // not sold: nothing
    EXPECT_DOUBLE_EQ(stored(factQty).toDouble(), 100);
    EXPECT_EQ(sell(QStringLiteral("PH1"), QStringLiteral("Y")), QString());
    // A repeated sale must not add its 16 again. The value read below is 116; a second booking
    // would have made it 132.
    EXPECT_EQ(sell(QStringLiteral("PH1"), QStringLiteral("Y")), QString());  // already sold: nothing
    EXPECT_EQ(stored(QStringLiteral("select chk2 from pd_shiph where shipid = 'PH1'")).toString(),
              QStringLiteral("Y"));
    EXPECT_DOUBLE_EQ(stored(factQty).toDouble(), 116);
    EXPECT_DOUBLE_EQ(
        stored(QStringLiteral("select FactQty from SD_ordb where ordid = 'HT01' and stgid = 'P35'"))
            .toDouble(),
        0);
    // Taking the sale back subtracts the same 16, so the line returns to the 100 it started with
    // and the sheet can be sold again.
    EXPECT_EQ(sell(QStringLiteral("PH1"), QStringLiteral("N")), QString());
    EXPECT_EQ(stored(QStringLiteral("select chk2 from pd_shiph where shipid = 'PH1'")).toString(),
              QStringLiteral("N"));
    EXPECT_DOUBLE_EQ(stored(factQty).toDouble(), 100);
}

// A split makes a second sheet for the same contract that starts empty: the header and charges are
// copied, the trips and pumps stay with the source. The test first builds a source that has all of
// these, so that a missing copy and an unwanted one both show.
TEST_F(ConfirmTest, SplitCopiesTheHeaderAndChargesWithoutTripsAndRefusesASecondSplit) {
    addSheet(QStringLiteral("PH1"));
    addCharges(QStringLiteral("PH1"));
    // Trips of 8, 8.5 and 0 add up to the header's 16.5, and shipcount is raised to 3 to agree
    // with them. The pump B01 is there to show further down that pump lines are not copied.
    EXPECT_DB(dm->dbcon.exec(
        QStringLiteral("insert into PD_ShipC (shipid, carid, empid) values ('PH1', 'B01', 'D002');"
                       "insert into pd_shipb (compid, factid, shipid, bodyno, serino, shipqty) values ('01', "
                       "'01', 'PH1', 1, 1, 8),"
                       " ('01', '01', 'PH1', 2, 2, 8.5), ('01', '01', 'PH1', 3, 3, 0);"
                       "update pd_shiph set shipcount = 3 where shipid = 'PH1'")));
    EXPECT_EQ(split(QStringLiteral("PH1")), QString());
    // The new sheet names its source in relshipid, and this is how its number is found. The number
    // follows the source's shipping day, which was yesterday, and not the day of the split.
    const QString newid =
        stored(QStringLiteral("select shipid from pd_shiph where relshipid = 'PH1'")).toString();
    EXPECT_EQ(newid, QStringLiteral("PH") +
                         QDate::currentDate().addDays(-1).toString(QStringLiteral("yyMMdd")) +
                         QStringLiteral("001"));
    const db::Params key{{QStringLiteral("s"), newid}};
    // Runs a query with the new number bound as s, so the checks below all speak of the new sheet
    // while stored is kept for the source.
    const auto value = [&](const char* sql) {
        QVariant v;
        EXPECT_DB(v = dm->dbcon.scalar(QString::fromLatin1(sql), key));
        return v;
    };
    EXPECT_EQ(value("select engname from pd_shiph where shipid = :s").toString(), QStringLiteral("一号工程"));
    EXPECT_EQ(value("select stgid from pd_shiph where shipid = :s").toString(), QStringLiteral("P30"));
    // Quantities start from nothing: 0 for the totals, and null for the sold quantity because
    // nobody has entered one. A copied 16 could be confirmed by mistake and bill the same concrete
    // twice.
    EXPECT_DOUBLE_EQ(value("select sumqty from pd_shiph where shipid = :s").toDouble(), 0);
    EXPECT_EQ(value("select shipcount from pd_shiph where shipid = :s").toInt(), 0);
    EXPECT_TRUE(value("select ph28 from pd_shiph where shipid = :s").isNull());
    EXPECT_EQ(value("select chk1 || chk2 || closed from pd_shiph where shipid = :s").toString(),
              QStringLiteral("NN0"));
    EXPECT_EQ(value("select count(*) from pd_shipb where shipid = :s").toInt(), 0);
    EXPECT_EQ(value("select count(*) from PD_ShipA where shipid = :s").toInt(), 2);
    EXPECT_DOUBLE_EQ(value("select sum(addprice) from PD_ShipA where shipid = :s").toDouble(), 15);
    EXPECT_EQ(value("select count(*) from PD_ShipC where shipid = :s").toInt(), 0);
    // The source keeps its three trips, so they were neither moved nor shared.
    EXPECT_EQ(stored(QStringLiteral("select count(*) from pd_shipb where shipid = 'PH1'")).toInt(), 3);

    // Two different rules block a split: the new sheet is itself the result of one, and the source
    // is blocked once its shipping is confirmed. The final count of 2 shows that neither refused
    // call added a sheet.
    EXPECT_EQ(split(newid), QStringLiteral("拆单资料不可再拆单！"));
    EXPECT_EQ(confirm(QStringLiteral("PH1"), QStringLiteral("Y")), QString());
    EXPECT_EQ(split(QStringLiteral("PH1")), QStringLiteral("已确认资料不可拆单！"));
    EXPECT_EQ(stored(QStringLiteral("select count(*) from pd_shiph")).toInt(), 2);
}

// A trip save waiting on a sheet a confirmation holds is refused once the confirmation commits:
// no trip is stored after it.
TEST_F(ConfirmTest, TripSaveRacingAConfirmationIsRefusedOrCounted) {
    // The case needs two server sessions, with one waiting for a row the other has locked. On the
    // other database the test is skipped, not passed.
    if (!test::onPostgres())
        GTEST_SKIP() << "two server connections";
    addSheet(QStringLiteral("PH1"));
    db::Connection other(db::Database::Business);
    EXPECT_DB(other.open(settings));
    // The confirmation runs inside this open transaction and stays uncommitted, so it holds the
    // sheet while the other process starts. Committing here would turn the race into a plain
    // sequence.
    other.begin();
    EXPECT_EQ(confirm(QStringLiteral("PH1"), QStringLiteral("Y"), QStringLiteral("16"), &other), QString());
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tripsave"));
    QProcess save;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The helper program takes the password from its environment; the remaining connection
    // settings go on the command line below.
    env.insert(QStringLiteral("TORVA_DB_PASSWORD"), settings.password);
    save.setProcessEnvironment(env);
    save.start(program, {QStringLiteral("--server"), settings.server, QStringLiteral("--sysdb"),
                         settings.sysDb, QStringLiteral("--bizdb"), settings.bizDb, QStringLiteral("--user"),
                         settings.user, QStringLiteral("--pgdatabase"), settings.pgDatabase,
                         QStringLiteral("--factid"), QStringLiteral("01"), QStringLiteral("--shipid"),
                         QStringLiteral("PH1"), QStringLiteral("--count"), QStringLiteral("1")});
    ASSERT_TRUE(save.waitForStarted());
    // If the save gets there in time, it waits for the lock and sees the confirmation once it is
    // released. If it is slower, it finds the sheet already confirmed. Both ways it must be
    // refused, so a slow machine changes what is exercised but not the result.
    QThread::msleep(700);  // lets the save reach the sheet's lock; either order ends the same
    other.commit();
    ASSERT_TRUE(save.waitForFinished(60000));
    // The helper reports a refusal by its exit code and writes the text to standard error.
    // Checking both rules out a process that failed for another reason, such as a wrong setting.
    EXPECT_NE(save.exitCode(), 0);
    EXPECT_TRUE(
        QString::fromUtf8(save.readAllStandardError()).contains(QStringLiteral("此出货单已发货确认")));
    // No trip came in after the confirmation, and ph18 is still the 16.5 that was confirmed. A
    // trip stored late would leave the confirmed quantity short of what the truck carried.
    EXPECT_EQ(stored(QStringLiteral("select count(*) from pd_shipb where shipid = 'PH1'")).toInt(), 0);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select ph18 from pd_shiph where shipid = 'PH1'")).toDouble(),
                     16.5);
}

// This screen corrects trips that already exist: it changes what was left over, returned or
// adjusted, and the other quantities are locked. The same balance rule as for a new trip applies
// on save.
TEST_F(ConfirmTest, LeftoverScreenEditsOnlyTheLeftoverPartsOfExistingTripsAndKeepsTheBalance) {
    addSheet(QStringLiteral("PH1"));
    // The sheet is moved to today, because the test queries with the dates the screen opens with.
    // Its totals are set to the single trip of 8 added next.
    EXPECT_DB(dm->dbcon.exec(
        QStringLiteral("update pd_shiph set shipdate = :d, sumqty = 8, shipcount = 1 where shipid = 'PH1'"),
        {{QStringLiteral("d"), day()}}));
    addTrip(QStringLiteral("PH1"), 1, 8);
    auto f = open<dispatch::TfrmPMback>(QStringLiteral("剩退料处理作业"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("剩退料处理作业"));
    f->spdQueryClick();
    ASSERT_EQ(f->qryMain.recordCount(), 1);
    EXPECT_FALSE(f->btnadd->isVisible());
    EXPECT_FALSE(f->btndelete->isVisible());
    f->btneditClick();
    ASSERT_TRUE(f->qryShipb.editing());
    // The fields are of different widget classes; the casts give the list one element type, which
    // a braced list in a for loop needs.
    for (QLineEdit* locked : {static_cast<QLineEdit*>(f->fqty), static_cast<QLineEdit*>(f->edtcarid),
                              static_cast<QLineEdit*>(f->fmixqty), static_cast<QLineEdit*>(f->fpb22),
                              static_cast<QLineEdit*>(f->fpb23)})
        EXPECT_TRUE(locked->isReadOnly()) << locked->objectName().toStdString();
    EXPECT_FALSE(f->fbackqty->isReadOnly());
    // A return of 1 without another part raised is refused; with the adjustment raised too it saves.
    f->qryShipb.setValue(QStringLiteral("backqty"), 1);
    // The value goes into the dataset and into the field, so the record and the display agree when
    // save looks at them.
    f->fbackqty->setText(QStringLiteral("1"));
    f->btnsave->click();
    EXPECT_EQ(user->texts().last(), QStringLiteral("未保存成功，由于数量与拌合、砂浆、剩转料等之和不相等！"));
    // The balance with both parts is 8 = 8 + 1 - 1. With the return alone it was 8 against 7,
    // which is why the first save was refused.
    f->qryShipb.setValue(QStringLiteral("adjustqty"), 1);
    f->fadjustqty->setText(QStringLiteral("1"));
    f->btnsave->click();
    EXPECT_EQ(user->texts().last(), QStringLiteral("保存成功！"));
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select backqty from pd_shipb where shipid = 'PH1'")).toDouble(),
                     1);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select adjustqty from pd_shipb where shipid = 'PH1'")).toDouble(),
                     1);
    // Still one trip: the save rewrote the existing row and added none.
    EXPECT_EQ(stored(QStringLiteral("select count(*) from pd_shipb where shipid = 'PH1'")).toInt(), 1);
    // A shipping-confirmed sheet is no longer edited.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update pd_shiph set chk1 = 'Y' where shipid = 'PH1'")));
    f->spdQueryClick();
    QString refused;
    // The click handler is called directly, so the refusal comes back as an exception instead of a
    // message box and has to be caught here. Without an exception refused stays empty and the
    // comparison fails.
    try {
        f->btneditClick();
    } catch (const db::DbError& e) {
        refused = e.message();
    }
    EXPECT_EQ(refused, QStringLiteral("此出货单已发货确认，不能修改资料！"));
}

// Follows one sheet through the screen: first without a quantity, then confirmed, then saved, and
// finally sold behind the screen's back. The handler is called in place of a click on the box; it
// turns over the state of the current row.
TEST_F(ConfirmTest, ShippingConfirmationScreenTicksThroughTheProcedureAndShowsItsRefusals) {
    addSheet(QStringLiteral("PH1"), 0);
    addCharges(QStringLiteral("PH1"));
    auto f = open<dispatch::TfrmPMShipConfirm>(QStringLiteral("出货确认作业"));
    ASSERT_TRUE(f);
    // The list opens on confirmed sheets, so the open sheet PH1 is missing until the filter is set
    // to N.
    EXPECT_EQ(f->cbbChk->currentText(), QStringLiteral("Y"));
    f->spdQueryClick();
    EXPECT_EQ(f->qryMain.recordCount(), 0);
    f->cbbChk->setCurrentText(QStringLiteral("N"));
    f->spdQueryClick();
    ASSERT_EQ(f->qryMain.recordCount(), 1);
    f->spdEditClick();
    // The sold quantity 0: the box stays clear and no procedure runs.
    f->colChk1PropertiesEditValueChanged();
    EXPECT_EQ(user->texts().last(), QStringLiteral("销货方量不能为空或0"));
    EXPECT_EQ(stored(QStringLiteral("select chk1 from pd_shiph where shipid = 'PH1'")).toString(),
              QStringLiteral("N"));
    // The typed quantity is stored with the tick, in the procedure's transaction.
    f->qryMain.setValue(QStringLiteral("ph28"), 16);
    // The quantity 16 is on the screen and not yet in the database when the box is ticked. The
    // amount 5040 = 16 x 315 shows that the procedure worked with the typed value and not with the
    // stored 0.
    f->colChk1PropertiesEditValueChanged();
    EXPECT_EQ(stored(QStringLiteral("select chk1 from pd_shiph where shipid = 'PH1'")).toString(),
              QStringLiteral("Y"));
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select ph19 from pd_shiph where shipid = 'PH1'")).toDouble(),
                     5040);
    // The list loaded again: the sheet has left the unconfirmed ones.
    EXPECT_EQ(f->qryMain.recordCount(), 0);
    f->cbbChk->setCurrentText(QStringLiteral("Y"));
    f->spdQueryClick();
    ASSERT_EQ(f->qryMain.recordCount(), 1);
    EXPECT_EQ(f->qryMain.value(QStringLiteral("chk1")).toString(), QStringLiteral("Y"));
    // Its sold quantity is now read-only, and its lines are locked.
    EXPECT_TRUE(f->gdtv->column(f->gdtv->columnOfField(QStringLiteral("ph28"))).readOnly);
    f->gdtvCellClick();
    EXPECT_EQ(user->texts().last(), QStringLiteral("出货已确认，不可更改！"));
    EXPECT_FALSE(f->gbShipA->isEnabled());
    EXPECT_FALSE(f->gbShipC->isEnabled());
    // Save fills the settlement date.
    f->spdSaveClick();
    EXPECT_EQ(stored(QStringLiteral("select ordh39date from pd_shiph where shipid = 'PH1'")).toString(),
              day(-1));

    // Sales-confirmed by another connection after the list loaded: clearing is refused.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update pd_shiph set chk2 = 'Y' where shipid = 'PH1'")));
    // Earlier messages are dropped so that the comparison below covers the complete list and would
    // also notice an extra message.
    user->clear();
    f->spdEditClick();
    f->colChk1PropertiesEditValueChanged();
    // The prefix shows where the refusal came from: the loaded row still said not sold, so the
    // screen called the procedure and reported its error. The box must then go back to Y, to agree
    // with the database.
    EXPECT_EQ(user->texts(),
              QStringList{QStringLiteral("产生异常:已经进行了销货确认，不能进行出货确认相关操作！")});
    EXPECT_EQ(stored(QStringLiteral("select chk1 from pd_shiph where shipid = 'PH1'")).toString(),
              QStringLiteral("Y"));
    EXPECT_EQ(f->qryMain.value(QStringLiteral("chk1")).toString(), QStringLiteral("Y"));
    // Known on the screen: set back without a call.
    user->clear();
    // The same refusal now comes without the prefix, because the screen knows by now that the
    // sheet is sold and answers by itself.
    f->colChk1PropertiesEditValueChanged();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("已经进行了销货确认，不能进行出货确认相关操作！")});
}

// Three sheets stand for the three answers of the button: PH2 is confirmed, the long number does
// not fit the procedure's parameter, and PH1 can be split. New numbers have 11 characters, PH with
// six digits for the day and three to count, and so fit within the limit of 12.
TEST_F(ConfirmTest, SplitButtonRefusesConfirmedAndSplitOffSheetsAndUnlocksTheSplitSheetsCharges) {
    addSheet(QStringLiteral("PH1"));
    addSheet(QStringLiteral("PH2"), 16, QStringLiteral("Y"));
    addSheet(QStringLiteral("PH1234567890123"));
    addCharges(QStringLiteral("PH1"));
    auto f = open<dispatch::TfrmPMShipConfirm>(QStringLiteral("出货确认作业"));
    ASSERT_TRUE(f);
    f->cbbChk->setCurrentText(QStringLiteral("Y"));
    f->spdQueryClick();
    ASSERT_EQ(f->qryMain.recordCount(), 1);
    QString refused;
    try {
        f->btnchadanClick();
    } catch (const db::DbError& e) {
        refused = e.message();
    }
    EXPECT_EQ(refused, QStringLiteral("已确认资料不可拆单！"));
    f->cbbChk->setCurrentText(QStringLiteral("N"));
    f->spdQueryClick();
    ASSERT_EQ(f->qryMain.recordCount(), 2);
    // A number longer than the procedure's 12 characters is refused, not cut.
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("shipid")}, {QStringLiteral("PH1234567890123")}));
    f->btnchadanClick();
    EXPECT_EQ(user->texts().last(), QStringLiteral("出货单号超过12位，不能执行此操作！"));
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("shipid")}, {QStringLiteral("PH1")}));
    // On an ordinary sheet the charges are locked and the pumps are open. This is the state the
    // split-off sheet is compared with below.
    f->gdtvCellClick();
    EXPECT_FALSE(f->gbShipA->isEnabled());
    EXPECT_TRUE(f->gbShipC->isEnabled());
    f->btnchadanClick();
    // The list was loaded again by the split and now holds PH1, the long number and the new sheet.
    // The row has to be located anew, since the position from before may belong to another sheet.
    ASSERT_EQ(f->qryMain.recordCount(), 3);
    const QString newid =
        stored(QStringLiteral("select shipid from pd_shiph where relshipid = 'PH1'")).toString();
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("shipid")}, {newid}));
    f->gdtvCellClick();
    EXPECT_TRUE(f->gbShipA->isEnabled());
    EXPECT_EQ(f->qryShipA.recordCount(), 2);
    // The text of the first refusal is removed; otherwise it would still be there if this call
    // threw nothing.
    refused.clear();
    try {
        f->btnchadanClick();
    } catch (const db::DbError& e) {
        refused = e.message();
    }
    EXPECT_EQ(refused, QStringLiteral("拆单资料不可再拆单！"));
}

// PH1 lacks the shipping confirmation, PH2 has it but no settlement date, and PH3 has both. Only
// PH3 may be sold, so each sheet stops at a different check or passes them all.
TEST_F(ConfirmTest, SalesConfirmationScreenChecksTheShippingConfirmationAndTheSettlementDate) {
    addSheet(QStringLiteral("PH1"), 16, QStringLiteral("N"));
    addSheet(QStringLiteral("PH2"), 16, QStringLiteral("Y"));
    addSheet(QStringLiteral("PH3"), 16, QStringLiteral("Y"), QStringLiteral("N"), QStringLiteral("SH"),
             day(-1));
    auto f = open<dispatch::TfrmSDSsaleConfirm>(QStringLiteral("销货确认作业"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->cbbChk->currentText(), QStringLiteral("N"));
    f->spdQueryClick();
    ASSERT_EQ(f->qryMain.recordCount(), 3);
    EXPECT_TRUE(f->gdtv->column(f->gdtv->columnOfField(QStringLiteral("chk1"))).readOnly);
    f->spdEditClick();
    const struct {
        const char* shipid;
        const char16_t* message;
    } refusals[] = {{"PH1", u"请先进行出货确认！"}, {"PH2", u"账款年月需有值！"}};
    for (const auto& r : refusals) {
        ASSERT_TRUE(f->qryMain.locate({QStringLiteral("shipid")}, {QString::fromLatin1(r.shipid)}));
        // The row has to be in edit again after moving to another sheet, so the edit click is
        // repeated for each one.
        f->spdEditClick();
        f->cxColumn15PropertiesEditValueChanged();
        EXPECT_EQ(user->texts().last(), QString::fromUtf16(r.message));
        // After a refusal the box shows N again, so the screen does not claim a sale that was not
        // booked.
        EXPECT_EQ(f->qryMain.value(QStringLiteral("chk2")).toString(), QStringLiteral("N")) << r.shipid;
    }
    // Ends the edit left open on PH2 before the test moves on to PH3.
    f->spdCancelClick();
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("shipid")}, {QStringLiteral("PH3")}));
    f->spdEditClick();
    f->cxColumn15PropertiesEditValueChanged();
    EXPECT_EQ(stored(QStringLiteral("select chk2 from pd_shiph where shipid = 'PH3'")).toString(),
              QStringLiteral("Y"));
    const QString factQty =
        QStringLiteral("select FactQty from SD_ordb where ordid = 'HT01' and stgid = 'P30'");
    EXPECT_DOUBLE_EQ(stored(factQty).toDouble(), 116);
    // The list was loaded again: the sold sheet has left the 'N' list.
    EXPECT_EQ(f->qryMain.recordCount(), 2);
    f->cbbChk->setCurrentText(QStringLiteral("Y"));
    f->spdQueryClick();
    ASSERT_EQ(f->qryMain.recordCount(), 1);
    f->spdEditClick();
    // The handler that sold the sheet also takes the sale back: it goes by the current state of
    // the row, here Y. The contract's line returns from 116 to 100.
    f->cxColumn15PropertiesEditValueChanged();
    EXPECT_EQ(stored(QStringLiteral("select chk2 from pd_shiph where shipid = 'PH3'")).toString(),
              QStringLiteral("N"));
    EXPECT_DOUBLE_EQ(stored(factQty).toDouble(), 100);
}

// A new adjustment gets its number and type from the screen; the user supplies the contract, the
// kind of adjustment and the amount. No quantity is entered, so the save must accept a sheet
// without one.
TEST_F(ConfirmTest, AdjustmentScreenNumbersANewSheetAndNeedsBothDates) {
    auto f = open<dispatch::TfrmPMShipLost>(QStringLiteral("销货折溢"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->edtBDate->value().date(), QDate::currentDate().addDays(-30));
    f->spdQueryClick();
    ASSERT_TRUE(f->qryMain.active());
    EXPECT_EQ(f->qryMain.recordCount(), 0);
    f->spdAddClick();
    ASSERT_EQ(f->qryMain.state(), db::Dataset::State::Insert);
    const QString stem = QStringLiteral("ZY") + QDate::currentDate().toString(QStringLiteral("yyMMdd"));
    EXPECT_EQ(f->qryMain.value(QStringLiteral("shipid")).toString(), stem + QStringLiteral("001"));
    EXPECT_EQ(f->qryMain.value(QStringLiteral("saletype")).toString(), QStringLiteral("AD"));
    EXPECT_EQ(f->qryMain.value(QStringLiteral("invitem")).toString(), QStringLiteral("销货折溢"));
    EXPECT_EQ(f->qryMain.value(QStringLiteral("shipdate")).toString(), day());
    f->qryMain.setValue(QStringLiteral("adtype"), QStringLiteral("02"));
    f->qryMain.setValue(QStringLiteral("ordid"), QStringLiteral("HT01"));
    f->qryMain.setValue(QStringLiteral("ph19"), -300);
    f->spdSaveClick();
    // The test typed neither adflag nor invfactid nor the sale type, so finding them in the row
    // shows that the screen filled them in before saving.
    EXPECT_EQ(
        stored(QStringLiteral("select count(*) from pd_shiph where saletype = 'AD' and adflag = 'Y' and "
                              "invfactid = '01' and adtype = '02'"))
            .toInt(),
        1);
    // One date alone does not reload the list.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("delete from pd_shiph")));
    f->edtBDate->clear();
    f->spdQueryClick();
    EXPECT_EQ(f->qryMain.recordCount(), 1);
    f->edtBDate->setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
    f->spdQueryClick();
    EXPECT_EQ(f->qryMain.recordCount(), 0);
}

// Builds the demo data over the fixture's rows and checks that it offers an example of each
// situation the screens deal with, with amounts that agree with the procedure's formula.
TEST_F(ConfirmTest, DemoHasConfirmedPastSheetsASplitSheetAndEachAdjustmentType) {
    server::BuildOptions options;
    options.demo = true;
    EXPECT_DB(server::applySchema(dm->conSys, dm->dbcon, options));
    EXPECT_GE(stored(QStringLiteral(
                         "select count(*) from pd_shiph where chk1 = 'Y' and chk2 = 'Y' and saletype = 'SH' "
                         "and shipdate < '20261216'"))
                  .toInt(),
              1);
    // A sheet that is no split may hold either null or an empty text in relshipid, so both are
    // excluded from the count.
    EXPECT_EQ(stored(QStringLiteral(
                         "select count(*) from pd_shiph where relshipid is not null and relshipid <> ''"))
                  .toInt(),
              1);
    EXPECT_EQ(
        stored(QStringLiteral("select count(distinct adtype) from pd_shiph where saletype = 'AD'")).toInt(),
        3);
    // The confirmed amounts are the procedure's: sold quantity x (grade price + charges).
    EXPECT_EQ(
        stored(QStringLiteral("select count(*) from pd_shiph h where h.chk1 = 'Y' and h.saletype = 'SH' and "
                              "abs(h.ph19 - h.ph28 * h.sumprice) > 0.005"))
            .toInt(),
        0);
    EXPECT_EQ(stored(QStringLiteral("select count(*) from pub_PondType")).toInt(), 3);
}

// An older database is imitated by taking away the pump types and the numbering rule, then running
// the normal build over it. No demo data is asked for, so what is found afterwards comes from the
// schema step itself.
TEST_F(ConfirmTest, UpgradeAddsThePumpTypesAndTheAdjustmentNumbering) {
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("drop table VuzDb.pub_PondType")));
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("delete from SYS_MaxNo where frmcaption = '销货折溢'")));
    // Both connections may still hold what they learned about the tables before the drop. It is
    // discarded so that the build looks at the database as it is now and creates the table.
    dm->dbcon.forgetTableInfo();
    dm->conSys.forgetTableInfo();
    server::BuildOptions options;
    EXPECT_DB(server::applySchema(dm->conSys, dm->dbcon, options));
    EXPECT_EQ(stored(QStringLiteral("select count(*) from pub_PondType")).toInt(), 3);
    EXPECT_EQ(stored(QStringLiteral("select prefix from SYS_MaxNo where frmcaption = '销货折溢'")).toString(),
              QStringLiteral("ZY"));
}
