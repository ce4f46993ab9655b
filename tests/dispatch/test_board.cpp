// The dispatch centre on the real databases: the dispatch screen's trip editor and truck states,
// the board's pages of six sheets, the rota of trucks out and in, the dispatch-centre sheet and the
// forecast list through their reports, and the demo day.
#include "dispatch/UPMplanCar.h"
#include "dispatch/UPmPreShipList.h"
#include "dispatch/UPmShipGoods.h"
#include "dispatch/UPmshipLeader.h"
#include "dispatch/UShipGoodsLeader.h"
#include "framework/db/storedproc.h"
#include "framework/forms/handover.h"
#include "framework/lib/trips.h"
#include "framework/report/preview.h"
#include "framework/report/report.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/gridview.h"
#include "server/server.h"
#include "tests/support/menuscreen.h"
#include "tests/support/testdb.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>

using namespace torva;
using dispatch::TfrmPmShipGoods;
using dispatch::TfrmShipGoodsLeader;

namespace {

// Base data that the expected numbers below rest on. C01 to C03 are the mixer trucks, in the plant
// ('P') and queued 1 to 3 by shippb13; B01 is a trailer pump queued 4th, so a truck coming back
// last gets 5. The two mix designs weigh 2400 and 2000 a cubic metre in zzl, which the weight
// check multiplies out. Plant 03 exists so that tests can tell its sheets from those of plant 01.
constexpr char16_t kRows[] =
    uR"(insert into hr_employee (compid, empid, empname, driver, onoff) values
  ('01', 'D001', '王司机', '1', '1'), ('01', 'D002', '李司机', '1', '1'), ('01', 'D003', '赵司机', '1', '1');
insert into pub_car (compid, carid, carlist, empid, useing, cphm, carv, car12, car16, shippb13) values
  ('01', 'C01', '1', 'D001', '1', '沪A1', 12, 'x', 'P', 1), ('01', 'C02', '1', 'D002', '1', '沪A2', 10, 'x', 'P', 2),
  ('01', 'C03', '1', 'D003', '1', '沪A3', 8, 'x', 'P', 3), ('01', 'B01', '2', 'D001', '1', '沪B1', 0, null, 'P', 4);
insert into pub_factory (compid, factid, factname, factprop) values ('01', '03', '一分厂', 3);
insert into QS_BOM (compid, factid, formulaid, strength, slump, diameter, zzl, useing) values
  ('01', '01', 'C30-01', 'C30', '180', '20', 2400, '1'), ('01', '01', 'M1', 'M7.5', '90', '5', 2000, '1');)";

// Sheet head with named parameters for what the tests vary. The rest is fixed and checked later:
// order HT01, driver D001, 12 miles and POND 'Y'. The shipped quantity and trip count start at 0,
// so a test that inserts trips by SQL sets them itself where it needs them.
constexpr char16_t kSheetSql[] =
    uR"(insert into pd_shiph (compid, factid, shipid, saletype, shipdate, ordid, custid, custName, engname, workpart,
  sendaddr, stgid, formulaid, slump, preQty, sumqty, shipcount, chk1, closed, empid, miles, shiptime, POND) values
  ('01', :factid, :shipid, :saletype, :shipdate, 'HT01', 'C01', '甲建设', :engname, '底板', '一号路', 'C30', :formulaid,
   '180', :preqty, 0, 0, :chk1, '0', 'D001', 12, '0800', 'Y'))";

// A day as the eight-digit text that shipdate holds, counted from today: day(-1) is yesterday and
// day(1) tomorrow. The screens are tested on the current day, so fixed dates would not do.
QString day(int offset = 0) {
    return QDate::currentDate().addDays(offset).toString(QStringLiteral("yyyyMMdd"));
}

// Enters text as a user would. QLineEdit::setText emits textChanged but not textEdited, so the
// signal is raised by hand for whatever listens to typing only.
void type(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    Q_EMIT edit->textEdited(text);
}

}  // namespace

// Fixture for the screen tests: the databases of DbTest with the rows above, a report folder of
// its own and the reporting hooks. Tests drive the screens through their buttons and handlers,
// then compare the widgets, the messages gathered in user and the rows stored. A test that expects
// a message clears the list afterwards, because texts() is compared as a whole.
class BoardTest : public test::DbTest {
protected:
    void SetUp() override {
        // The base comes first, because the statements below already use its dm connections.
        DbTest::SetUp();
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kRows)));
        // Names M1 as the default mortar mix. The parameter lives in the system database, not the
        // business one, so it goes through conSys and cannot be part of the script above.
        EXPECT_DB(dm->conSys.exec(QStringLiteral(
            "insert into SYS_Parm (compid, factid, ParmNo, pEnName, pCnName, pType, pValue1, pUseVal) "
            "values ('01', '01', 9901, 'PD_SHAJIANG_FORMULAID', '砂浆配比', 3, 'M1', 1)")));
        // Points the screens at a report folder inside the test's own folder. The setting is
        // static and outlives the test, so TearDown empties it again.
        forms::TfrmBase::setReportFolder(QDir(folder()).filePath(QStringLiteral("report")));
        QDir().mkpath(forms::TfrmBase::reportFolder());
        report::registerGridReporting();
    }
    void TearDown() override {
        // These objects are shared by the whole process. Resetting them drops the callbacks a test
        // has installed, among them lambdas that refer to its local variables, before the next
        // test runs.
        forms::handOver() = forms::HandOver{};
        forms::gridReporting() = forms::GridReporting{};
        forms::customReporting() = forms::CustomReporting{};
        forms::TfrmBase::setReportFolder(QString());
        DbTest::TearDown();
    }
    // Stores one sheet head. The defaults give a sheet that can be dispatched: today, plant 01,
    // kind SH, unconfirmed, with a mix design and 30 planned. Each test changes only the argument
    // it is about, so an excluded or refused sheet differs from a good one in that point.
    void addSheet(const QString& shipid, const QString& engname = QStringLiteral("一号工程"),
                  const QString& shipdate = day(), const QString& chk1 = QStringLiteral("N"),
                  const QString& formulaid = QStringLiteral("C30-01"), double preqty = 30,
                  const QString& factid = QStringLiteral("01"),
                  const QString& saletype = QStringLiteral("SH")) {
        EXPECT_DB(dm->dbcon.exec(QString::fromUtf16(kSheetSql), {{QStringLiteral("factid"), factid},
                                                                 {QStringLiteral("shipid"), shipid},
                                                                 {QStringLiteral("saletype"), saletype},
                                                                 {QStringLiteral("shipdate"), shipdate},
                                                                 {QStringLiteral("engname"), engname},
                                                                 {QStringLiteral("formulaid"), formulaid},
                                                                 {QStringLiteral("preqty"), preqty},
                                                                 {QStringLiteral("chk1"), chk1}}));
    }
    // Reads one value straight from the database, past the screens' datasets, so a check shows
    // what was saved and not what a screen still holds. Queries without a where clause are used
    // while the table has a single row.
    QVariant stored(const QString& sql, const db::Params& params = {}) {
        QVariant v;
        EXPECT_DB(v = dm->dbcon.scalar(sql, params));
        return v;
    }
    // A truck's state in one string: status, last sheet and queue position, such as P/PH01/5 for a
    // truck in the plant, last on sheet PH01 and fifth in line. An unknown truck gives an empty
    // string.
    QString truck(const QString& carid) {
        db::ResultSet rs;
        EXPECT_DB(rs = dm->dbcon.select(
                      QStringLiteral("select car16, shipid, shippb13 from pub_car where carid = :c"),
                      {{QStringLiteral("c"), carid}}));
        if (rs.rows.empty())
            return {};
        return rs.rows[0][0].toString() + QLatin1Char('/') + rs.rows[0][1].toString() + QLatin1Char('/') +
               rs.rows[0][2].toString();
    }
    // Opens the dispatch screen by its menu number and runs the query once, so tests start with
    // today's sheets loaded. The result is null when the screen did not open, and callers assert
    // on it before use.
    std::unique_ptr<TfrmPmShipGoods> openShipGoods() {
        auto f = test::openMenuScreen<TfrmPmShipGoods>(*dm, 3151);
        if (f)
            f->spdQueryClick();
        return f;
    }
    // Fills the trip being added or edited and saves it.
    void fillTrip(TfrmPmShipGoods& f, const QString& qty, const QString& carid, const QString& empid,
                  const QString& banji = QStringLiteral("1")) {
        type(f.fshipqty, qty);
        // Setting the text from code moves no focus, so the exit handler is called by hand as if
        // the user had left the truck box.
        f.edtcarid->setEditText(carid);
        f.edtcaridExit();
        // An empty empid leaves the driver already in the trip as it is; a caller that wants none
        // must clear the field first.
        if (!empid.isEmpty())
            f.qryDetail.setValue(QStringLiteral("empid"), empid);
        f.cbbbanji->setEditText(banji);
    }
};

// Each of the five deductions is subtracted and an empty text counts as zero: 9 - 0.5 - 1 - 0.5 =
// 7, then 8.3 - 0.1 - 0.2 = 8. A text that is no number, here one with a decimal comma, makes the
// function return false.
TEST(BoardRules, MixedQuantityIsTheShippedLessLossLeftoverReturnAdjustmentAndOther) {
    double mix = 0;
    ASSERT_TRUE(lib::PmShipGoodsMixQty(QStringLiteral("9"), QStringLiteral("0.5"), QStringLiteral("1"), {},
                                       QStringLiteral("0.5"), {}, mix));
    EXPECT_DOUBLE_EQ(mix, 7);
    ASSERT_TRUE(lib::PmShipGoodsMixQty(QStringLiteral("8.3"), {}, {}, QStringLiteral("0.1"), {},
                                       QStringLiteral("0.2"), mix));
    EXPECT_DOUBLE_EQ(mix, 8);
    EXPECT_FALSE(lib::PmShipGoodsMixQty(QStringLiteral("8,3"), {}, {}, {}, {}, {}, mix));
}

// Five sheets are stored and three may show: PH09 belongs to another plant and PH08 to yesterday.
// PH01 is the only one that takes a trip, since PH02 has no mix design and PH03 is confirmed.
TEST_F(BoardTest, DispatchScreenAddsTripsUnderItsGuardsAndDerivesTheMix) {
    addSheet(QStringLiteral("PH01"));
    addSheet(QStringLiteral("PH02"), QStringLiteral("二号工程"), day(), QStringLiteral("N"), QString());
    addSheet(QStringLiteral("PH03"), QStringLiteral("三号工程"), day(), QStringLiteral("Y"));
    addSheet(QStringLiteral("PH09"), QStringLiteral("别厂"), day(), QStringLiteral("N"),
             QStringLiteral("C30-01"), 30, QStringLiteral("03"));
    addSheet(QStringLiteral("PH08"), QStringLiteral("昨天"), day(-1));
    auto f = openShipGoods();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("调度出货作业"));
    EXPECT_EQ(f->factid(), QStringLiteral("01"));
    ASSERT_EQ(f->qryMain.recordCount(), 3);  // today's sheets of plant 01
    EXPECT_EQ(f->edtcarid->count(), 3);      // the mixer trucks in the plant

    // Rows count from 0 and follow the sheet numbers, so row 2 is PH03 and row 1 is PH02. Each
    // click is refused with its own message.
    f->qryMain.setRecNo(2);  // PH03, confirmed
    f->btnDetailAdd->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("该出货单已经进行出货确认，不能再编辑！")});
    user->clear();
    f->qryMain.setRecNo(1);  // PH02, no mix design
    f->btnDetailAdd->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("试验室尚未设置该出货单的配比，不能出货！")});
    user->clear();

    f->qryMain.setRecNo(0);
    f->btnDetailAdd->click();
    ASSERT_EQ(f->qryDetail.state(), db::Dataset::State::Insert);
    EXPECT_EQ(f->qryDetail.value(QStringLiteral("pb31")).toString(), QStringLiteral("Y"));
    EXPECT_EQ(f->qryDetail.value(QStringLiteral("bodyno")).toInt(), 1);
    EXPECT_FALSE(f->btnDetailAdd->isEnabled());
    EXPECT_TRUE(f->btnDetailSave->isEnabled());
    // A trip being added takes no reported time.
    f->cxDBDateEdit2DblClick();
    EXPECT_TRUE(f->qryDetail.value(QStringLiteral("atime")).isNull());

    // Each refusal leaves the trip in edit as typed.
    struct Case {
        const char *qty, *carid, *empid, *banji, *loss;
        const char* message;
    };
    // The rows cover a missing driver, a missing quantity, a missing mixer, mixer numbers outside
    // 1 to 3 or not numeric, and a loss larger than the load: 9 - 9.5 is -0.5, below zero.
    const Case cases[] = {
        {"9", "C01", "", "1", "", "【关键输入项】不能为空！"},
        {"", "C01", "D001", "1", "", "【关键输入项】不能为空！"},
        {"9", "C01", "D001", "", "", "拌机编号不能为空！"},
        {"9", "C01", "D001", "0", "", "拌机编号输入错误！"},
        {"9", "C01", "D001", "4", "", "拌机编号输入错误！"},
        {"9", "C01", "D001", "x", "", "拌机编号输入错误！"},
        {"9", "C01", "D001", "1", "9.5", "拌合数量不能小于0！"},
    };
    for (const Case& c : cases) {
        // All cases work on the same unsaved trip, and fillTrip skips an empty driver. Without
        // this reset a driver set by an earlier case would remain and the missing-driver refusal
        // would depend on the order of the rows.
        f->qryDetail.setValue(QStringLiteral("empid"), QVariant());
        fillTrip(*f, QString::fromUtf8(c.qty), QString::fromUtf8(c.carid), QString::fromUtf8(c.empid),
                 QString::fromUtf8(c.banji));
        // Typed in every round, also when empty, so that no loss is carried over from the round
        // before.
        type(f->flossqty, QString::fromUtf8(c.loss));
        f->btnDetailSave->click();
        EXPECT_EQ(user->texts(), QStringList{QString::fromUtf8(c.message)}) << c.banji << " " << c.loss;
        EXPECT_EQ(f->qryDetail.state(), db::Dataset::State::Insert);
        EXPECT_EQ(f->fshipqty->text(), QString::fromUtf8(c.qty));
        user->clear();
    }
    // Seven refused saves have written nothing. This also lets the queries below read pd_shipb
    // without a where clause, as the next save stores its only row.
    EXPECT_EQ(stored(QStringLiteral("select count(*) from pd_shipb")).toInt(), 0);

    // 9 less loss 0.5, leftover moved 1 and adjustment 0.5 mixes 7; mortar takes the default mix
    // whatever was typed; mixer 3 typed by hand is taken.
    fillTrip(*f, QStringLiteral("9"), QStringLiteral("C01"), QStringLiteral("D001"), QStringLiteral("3"));
    // Replaces the 9.5 left by the last refused case.
    type(f->flossqty, QStringLiteral("0.5"));
    type(f->fleaveout, QStringLiteral("1"));
    type(f->fadjustqty, QStringLiteral("0.5"));
    type(f->fpb22, QStringLiteral("0.5"));
    type(f->fformulaid2, QStringLiteral("C30-01"));
    f->btnDetailSave->click();
    EXPECT_TRUE(user->texts().isEmpty()) << user->texts().join(QLatin1Char('|')).toStdString();
    user->clear();
    EXPECT_FALSE(f->qryDetail.editing());
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select mixqty from pd_shipb")).toDouble(), 7);
    EXPECT_EQ(stored(QStringLiteral("select formulaid2 from pd_shipb")).toString(), QStringLiteral("M1"));
    EXPECT_EQ(stored(QStringLiteral("select banji from pd_shipb")).toString(), QStringLiteral("3"));
    EXPECT_EQ(stored(QStringLiteral("select pb31 from pd_shipb")).toString(), QStringLiteral("Y"));
    EXPECT_EQ(stored(QStringLiteral("select updid from pd_shipb")).toString(), dm->UserID);
    // The weight adds concrete and mortar by their own mix designs: 7 at 2400 is 16800, and the
    // 0.5 of mortar in pb22 at 2000 is 1000, together 17800.
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select pb23 from pd_shipb")).toDouble(), 7 * 2400 + 0.5 * 2000);
    EXPECT_FALSE(stored(QStringLiteral("select shiptime from pd_shipb")).isNull());
    // Saving the trip also marks the truck out ('U') and notes its sheet. Only the start is
    // compared, which leaves the queue position open.
    EXPECT_TRUE(truck(QStringLiteral("C01")).startsWith(QStringLiteral("U/PH01/")));
    // The sheet's total grows by the quantity shipped, 9, not by the 7 mixed.
    EXPECT_DOUBLE_EQ(f->qryMain.value(QStringLiteral("sumqty")).toDouble(), 9);
    EXPECT_EQ(f->edtcarid->count(), 2);  // C01 is out
}

// Follows one sheet through three trips, a delete, a new trip, a return and a cancelled edit. The
// steps build on one another: the queue positions and trip numbers expected later depend on which
// trucks are out by then.
TEST_F(BoardTest, DispatchScreenNumbersAfterADeleteFreezesUploadedTripsAndStampsTheTruckTimes) {
    addSheet(QStringLiteral("PH01"));
    auto f = openShipGoods();
    ASSERT_TRUE(f);
    const QString trucks[] = {QStringLiteral("C01"), QStringLiteral("C02"), QStringLiteral("C03")};
    // Three trips of 10 reach the 30 planned, which turns the label to done. Each save must finish
    // before the next add, as the add button is disabled while a trip is being edited.
    for (const QString& carid : trucks) {
        f->btnDetailAdd->click();
        fillTrip(*f, QStringLiteral("10"), carid, QStringLiteral("D001"));
        f->btnDetailSave->click();
    }
    EXPECT_TRUE(user->texts().isEmpty()) << user->texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(f->qryDetail.recordCount(), 3);
    EXPECT_EQ(f->qryDetail.cell(0, f->qryDetail.fieldIndex(QStringLiteral("bodyno"))).toInt(),
              3);                                             // newest first
    EXPECT_EQ(f->lblDone->text(), QStringLiteral("已完成"));  // planned 30, shipped 30

    // Trip 2 deleted: its truck is back last in the plant, and the next trip is 4, the third stored.
    ASSERT_TRUE(f->qryDetail.locate({QStringLiteral("bodyno")}, {2}));
    // The answer is set before the click, because the confirmation is asked and answered inside
    // the click.
    user->answer(ui::mbYes);
    f->btnDetailDelete->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("确定要删除当前记录吗？")});
    user->clear();
    EXPECT_EQ(truck(QStringLiteral("C02")), QStringLiteral("P/PH01/5"));  // after the trailer pump's 4
    f->btnDetailAdd->click();
    EXPECT_EQ(f->qryDetail.value(QStringLiteral("bodyno")).toInt(), 4);
    fillTrip(*f, QStringLiteral("8"), QStringLiteral("C02"), QStringLiteral("D002"));
    f->btnDetailSave->click();
    EXPECT_TRUE(user->texts().isEmpty()) << user->texts().join(QLatin1Char('|')).toStdString();
    // serino counts the stored trips from 0, while bodyno runs on from the highest number. With
    // trips 1 and 3 left, the new one gets bodyno 4 and serino 2.
    EXPECT_EQ(stored(QStringLiteral("select serino from pd_shipb where bodyno = 4")).toInt(), 2);
    EXPECT_EQ(stored(QStringLiteral("select count(*) from pd_shipb")).toInt(), 3);
    // The sheet falls back to unfinished: 10 + 10 + 8 = 28, less than the 30 planned.
    EXPECT_EQ(f->lblDone->text(), QStringLiteral("未完成"));  // 28 of 30

    // An uploaded trip keeps its choice, mixer and departure; the reported times take now.
    ASSERT_TRUE(f->qryDetail.locate({QStringLiteral("bodyno")}, {1}));
    f->btnDetailEdit->click();
    // These trips were stored with pb31 'Y', the upload mark, so the mixer and the departure time
    // are locked while the arrival and return times can still be set.
    EXPECT_TRUE(f->cbbbanji->keepReadOnly);
    EXPECT_TRUE(f->cxDBDateEdit1->keepReadOnly);
    f->cxDBDateEdit2DblClick();
    // Sets the return time. Saving it is what brings the truck back, as the queue check below
    // shows.
    f->cxDBDateEdit4DblClick();
    EXPECT_FALSE(f->qryDetail.value(QStringLiteral("atime")).isNull());
    f->btnDetailSave->click();
    EXPECT_TRUE(user->texts().isEmpty()) << user->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(stored(QStringLiteral("select backtime from pd_shipb where bodyno = 1")).isNull());
    // C02 left again on trip 4 and C03 is still out, so the highest position in the plant is once
    // more the trailer pump's 4 and C01 gets 5.
    EXPECT_EQ(truck(QStringLiteral("C01")), QStringLiteral("P/PH01/5"));  // back, last in the plant
    // The lock belongs to the edit and not to the screen: it is released once the trip is saved.
    EXPECT_FALSE(f->cbbbanji->keepReadOnly);

    // A trip not marked for upload opens its frozen fields; cancel leaves the stored trip.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update pd_shipb set pb31 = 'N' where bodyno = 3")));
    // The mark was changed behind the screen's back, so the query is run again; otherwise the
    // dataset would still hold the trip with pb31 'Y'.
    f->spdQueryClick();
    ASSERT_TRUE(f->qryDetail.locate({QStringLiteral("bodyno")}, {3}));
    f->btnDetailEdit->click();
    EXPECT_FALSE(f->cbbbanji->keepReadOnly);
    type(f->fshipqty, QStringLiteral("1"));
    f->btnDetailCancel->click();
    EXPECT_FALSE(f->qryDetail.editing());
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select shipqty from pd_shipb where bodyno = 3")).toDouble(), 10);
}

// Two dispatch screens share one database, as two workstations would. Both pick C02 while it is in
// the plant, and the one that saves second must be turned down by a check made at saving, not by
// what its truck box offered earlier.
TEST_F(BoardTest, ATruckSentOnOneWorkstationIsRefusedOnTheOtherAndJoinsTheRotaOut) {
    addSheet(QStringLiteral("PH01"));
    addSheet(QStringLiteral("PH02"), QStringLiteral("二号工程"));
    auto first = openShipGoods();
    auto second = openShipGoods();
    ASSERT_TRUE(first && second);
    // The second screen works on PH02, so the refusal, which names PH01, can only have learned the
    // sheet from the first screen's save.
    second->qryMain.setRecNo(1);
    second->btnDetailAdd->click();
    fillTrip(*second, QStringLiteral("8"), QStringLiteral("C02"), QStringLiteral("D002"));

    first->btnDetailAdd->click();
    fillTrip(*first, QStringLiteral("8"), QStringLiteral("C02"), QStringLiteral("D002"));
    first->btnDetailSave->click();
    EXPECT_TRUE(user->texts().isEmpty());
    second->btnDetailSave->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("车辆C02正在执行出货单PH01，不能重复派车！")});
    user->clear();
    EXPECT_EQ(second->qryDetail.state(), db::Dataset::State::Insert);
    // Leaving the quantity refills the truck box with the trucks now in the plant.
    second->fshipqtyExit();
    EXPECT_EQ(second->edtcarid->findText(QStringLiteral("C02")), -1);
    EXPECT_EQ(second->edtcarid->count(), 2);

    auto rota = test::openMenuScreen<dispatch::TfrmPMplanCar>(*dm, 3155);
    ASSERT_TRUE(rota);
    rota->spdQueryClick();
    // On the rota screen qryMain holds the trucks that are out and qryIn those in the plant. The
    // row for C02 brings together the driver, the plate and the project and order of the sheet it
    // is on.
    ASSERT_EQ(rota->qryMain.recordCount(), 1);
    EXPECT_EQ(rota->qryMain.value(QStringLiteral("carid")).toString(), QStringLiteral("C02"));
    EXPECT_EQ(rota->qryMain.value(QStringLiteral("empname")).toString(), QStringLiteral("李司机"));
    EXPECT_EQ(rota->qryMain.value(QStringLiteral("engname")).toString(), QStringLiteral("一号工程"));
    EXPECT_EQ(rota->qryMain.value(QStringLiteral("ordid")).toString(), QStringLiteral("HT01"));
    EXPECT_EQ(rota->qryMain.value(QStringLiteral("cphm")).toString(), QStringLiteral("沪A2"));
    ASSERT_EQ(rota->qryIn.recordCount(), 2);  // the trailer pump is no mixer of the rota

    // 回厂 on its trip brings it back last under 厂内车.
    ASSERT_TRUE(first->qryDetail.locate({QStringLiteral("bodyno")}, {1}));
    first->btnDetailEdit->click();
    // Setting the return time and saving on the dispatch screen is enough for the rota to move the
    // truck; it shows after the rota's next query.
    first->cxDBDateEdit4DblClick();
    first->btnDetailSave->click();
    EXPECT_TRUE(user->texts().isEmpty());
    rota->spdQueryClick();
    EXPECT_EQ(rota->qryMain.recordCount(), 0);
    ASSERT_EQ(rota->qryIn.recordCount(), 3);
    // The order matters here: C02 stands after C01 and C03, at index 2.
    EXPECT_EQ(rota->qryIn.cell(2, 0).toString(), QStringLiteral("C02"));
}

// Two trips are written by SQL, one in each plant. The one in plant 01 has an arrival time and
// reads as arrived at the site; the one in plant 03 has only a departure and reads as having left
// the plant.
TEST_F(BoardTest, TruckStatesListTheTripsOfThePlantsDaysWithTheirStage) {
    addSheet(QStringLiteral("PH01"));
    addSheet(QStringLiteral("PH09"), QStringLiteral("别厂"), day(), QStringLiteral("N"),
             QStringLiteral("C30-01"), 30, QStringLiteral("03"));
    EXPECT_DB(dm->dbcon.execScript(
        QStringLiteral("insert into pd_shipb (compid, factid, shipid, bodyno, serino, shipdate, shipqty, "
                       "carid, empid, shiptime, "
                       "atime) values ('01', '01', 'PH01', 1, 0, '") +
        day() + QStringLiteral("', 8, 'C01', 'D001', getdate(), getdate()), ('01', '03', 'PH09', 1, 0, '") +
        day() + QStringLiteral("', 8, 'C02', 'D002', getdate(), null);")));
    auto f = openShipGoods();
    ASSERT_TRUE(f);
    // The query button serves the tab that is showing, so the truck state tab is selected before
    // the click.
    f->pgcMain->setCurrentWidget(f->tsCarState);
    f->spdQueryClick();
    ASSERT_EQ(f->qryState.recordCount(), 1);
    EXPECT_EQ(f->qryState.value(QStringLiteral("carstates")).toString(), QStringLiteral("到达工地"));
    EXPECT_EQ(f->findChild<QLineEdit*>(QStringLiteral("edtStatecarid"))->text(), QStringLiteral("C01"));
    // Entries of the plant box begin with the plant number and go on after it, so the search
    // matches the start only.
    f->cbbFactID->setCurrentIndex(f->cbbFactID->findText(QStringLiteral("03"), Qt::MatchStartsWith));
    f->spdQueryClick();
    ASSERT_EQ(f->qryState.recordCount(), 1);
    EXPECT_EQ(f->qryState.value(QStringLiteral("carstates")).toString(), QStringLiteral("出厂"));
    // An empty plant box takes the login plant.
    f->cbbFactID->setCurrentIndex(-1);
    // Both the selection and the editable text are emptied, so that neither can still supply plant
    // 03.
    f->cbbFactID->setEditText(QString());
    f->spdQueryClick();
    EXPECT_EQ(f->factid(), QStringLiteral("01"));
}

// The first screen lives in an inner block and is destroyed before the second opens. The width
// found again can therefore only come from what was stored.
TEST_F(BoardTest, ColumnWidthsSavedPerGridAreTakenAgainAtOpening) {
    {
        auto f = openShipGoods();
        ASSERT_TRUE(f);
        f->gdtvDetail->setColumnWidth(1, 123);
        f->gdtvDetail->setFocus();
        // A widget has focus only in the active window, so the window is activated and the focus
        // set again. The assertion stops the test here if the platform did not grant it, before
        // the width is saved.
        QApplication::setActiveWindow(f.get());
        f->gdtvDetail->setFocus();
        ASSERT_TRUE(f->gdtvDetail->hasFocus());
        f->spdColWidthClick();
    }
    auto again = openShipGoods();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->gdtvDetail->columnWidth(1), 123);
}

// Fourteen sheets make pages of 6, 6 and 2. The odd ones, seven in all, carry the Tower name for
// the filter. Three more differ in one point each, the day, the plant or the kind, and must not be
// counted.
TEST_F(BoardTest, BoardShowsTheDaysSheetsSixToAPageWithTheirTripsNewestFirst) {
    for (int k = 1; k <= 14; ++k)
        addSheet(QStringLiteral("PH%1").arg(k, 2, 10, QLatin1Char('0')),
                 k % 2 ? QStringLiteral("滨江Tower") : QStringLiteral("临港大道"), day(), QStringLiteral("N"),
                 QStringLiteral("C30-01"), 10);
    addSheet(QStringLiteral("PH90"), QStringLiteral("滨江Tower"), day(-1));
    addSheet(QStringLiteral("PH91"), QStringLiteral("滨江Tower"), day(), QStringLiteral("N"),
             QStringLiteral("C30-01"), 10, QStringLiteral("03"));
    addSheet(QStringLiteral("AD92"), QStringLiteral("滨江Tower"), day(), QStringLiteral("N"),
             QStringLiteral("C30-01"), 10, QStringLiteral("01"), QStringLiteral("AD"));
    EXPECT_DB(dm->dbcon.execScript(
        QStringLiteral(
            "insert into pd_shipb (compid, factid, shipid, bodyno, serino, shipdate, shipqty, carid, "
            "empid, shiptime) values ('01', '01', 'PH13', 1, 0, '%1', 8, 'C01', 'D001', getdate()), "
            "('01', '01', 'PH13', 2, 1, '%1', 6, 'C02', 'D002', getdate());"
            "update pd_shiph set sumqty = 14, shipcount = 2 where shipid = 'PH13';")
            .arg(day())));
    // Another workstation's pages stay as they are.
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("insert into Pm_ShipLeader (userid, ipid, qkey, factid, shipid1) "
                                      "values ('0001', '10.9.9.9', 1, '01', 'X')")));

    auto widget = test::openMenuWidget(*dm, 3152);
    // The menu opens the board as a plain widget; the cast reaches its own members and gives null
    // if another screen was opened. widget keeps the ownership.
    auto* board = dynamic_cast<TfrmShipGoodsLeader*>(widget.get());
    ASSERT_TRUE(board);
    board->show();
    EXPECT_EQ(board->panes[0]->text(), QStringLiteral("IP地址：") + board->IPAddress);
    EXPECT_EQ(board->panes[1]->text(), QStringLiteral("用户：0001 名称：") + dm->UserName);
    EXPECT_FALSE(board->btnNext->isEnabled());
    board->btnQuery->click();
    EXPECT_TRUE(user->texts().isEmpty()) << user->texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(board->pageCount(), 3);
    EXPECT_EQ(board->lblPage->text(), QStringLiteral("第1页/共3页     "));
    EXPECT_EQ(board->panes[2]->text(), QStringLiteral("就绪"));
    EXPECT_EQ(board->lblShipCount->text(), QStringLiteral("14"));
    // Shipped over planned for the whole day: the 8 and 6 of PH13 against fourteen sheets of 10.
    EXPECT_EQ(board->lblQty->text(), QStringLiteral("14/140"));
    EXPECT_EQ(board->lblCar->text(), QStringLiteral("2"));
    EXPECT_EQ(board->cards[0].shipid, QStringLiteral("PH01"));
    EXPECT_EQ(board->cards[0].values.at(QStringLiteral("engname"))->text(), QStringLiteral("滨江Tower"));
    // The scroll bar runs over page numbers from 1, not over rows, and follows the page buttons.
    EXPECT_EQ(board->scbMain->maximum(), 3);
    EXPECT_TRUE(board->btnNext->isEnabled());

    board->btnNext->click();
    EXPECT_EQ(board->lblPage->text(), QStringLiteral("第2页/共3页     "));
    EXPECT_EQ(board->scbMain->value(), 2);
    board->btnLast->click();
    EXPECT_EQ(board->page(), 3);
    const TfrmShipGoodsLeader::Card& card = board->cards[0];
    // Two pages of six hold PH01 to PH12, so the last page starts at PH13. Its 14 shipped exceed
    // the 10 planned and are shown as they are.
    EXPECT_EQ(card.shipid, QStringLiteral("PH13"));
    EXPECT_EQ(card.values.at(QStringLiteral("sumQty"))->text(), QStringLiteral("14/10"));
    EXPECT_EQ(card.values.at(QStringLiteral("pond"))->text(), QStringLiteral("Y"));
    ASSERT_EQ(card.trips->recordCount(), 2);
    EXPECT_EQ(card.trips->value(QStringLiteral("bodyno")).toInt(), 2);
    EXPECT_EQ(card.trips->value(QStringLiteral("empname")).toString(), QStringLiteral("李司机"));
    // The trips were inserted without a distance; the 12 is the sheet's.
    EXPECT_DOUBLE_EQ(card.trips->value(QStringLiteral("miles")).toDouble(), 12);
    EXPECT_EQ(board->cards[1].shipid, QStringLiteral("PH14"));
    // On page two these four cards showed PH09 to PH12. The last page has only two sheets, so the
    // rest must be emptied, or old sheets would stay on view.
    for (int i = 2; i < TfrmShipGoodsLeader::kCards; ++i) {
        EXPECT_TRUE(board->cards[size_t(i)].shipid.isEmpty());
        EXPECT_TRUE(board->cards[size_t(i)].values.at(QStringLiteral("shipid"))->text().isEmpty());
        EXPECT_EQ(board->cards[size_t(i)].trips->recordCount(), 0);
    }
    // Calls the scroll handler directly with the page wanted. Back on page one, the first card
    // must have lost the trips of PH13, since PH01 has none.
    board->scbMainScroll(1);
    EXPECT_EQ(board->lblPage->text(), QStringLiteral("第1页/共3页     "));
    EXPECT_EQ(board->cards[0].trips->recordCount(), 0);

    // The project filter takes what contains the text, in any case.
    board->edtEngName->setText(QStringLiteral("tower"));
    board->btnQuery->click();
    // Seven matching sheets need two pages.
    EXPECT_EQ(board->pageCount(), 2);
    EXPECT_EQ(board->lblShipCount->text(), QStringLiteral("7"));
    // A percent sign is searched for as a character. Taken as a wildcard it would match all
    // fourteen sheets instead of none.
    board->edtEngName->setText(QStringLiteral("%"));
    board->btnQuery->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("未发现有任务单数据存在！")});
    user->clear();
    EXPECT_EQ(board->lblPage->text(), QStringLiteral("共0页     "));
    EXPECT_FALSE(board->btnNext->isEnabled());
    EXPECT_TRUE(board->cards[0].shipid.isEmpty());
    // The foreign row has the same user but another ipid. It survives every query made above, so a
    // board replaces only the pages of its own workstation.
    EXPECT_EQ(stored(QStringLiteral("select shipid1 from Pm_ShipLeader where ipid = '10.9.9.9'")).toString(),
              QStringLiteral("X"));

    // A day without sheets.
    board->edtEngName->clear();
    board->edtDate->setValue(QDateTime(QDate::currentDate().addDays(5), QTime(0, 0)));
    board->btnQuery->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("未发现有任务单数据存在！")});
    EXPECT_EQ(board->lblPage->text(), QStringLiteral("共0页     "));
    EXPECT_EQ(board->lblShipCount->text(), QStringLiteral("0"));
}

TEST_F(BoardTest, BoardHidesTheMenuPanelWhileShownAndReportsAFailedQuery) {
    auto widget = test::openMenuWidget(*dm, 3152);
    auto* board = dynamic_cast<TfrmShipGoodsLeader*>(widget.get());
    ASSERT_TRUE(board);
    // The flag plays the main window's menu panel: the two callbacks read and set it, so the test
    // can see the board hide the panel when shown and bring it back on exit.
    bool panel = true;
    forms::HandOver& h = forms::handOver();
    h.menuPanelVisible = [&] { return panel; };
    h.setMenuPanelVisible = [&](bool on) { panel = on; };
    h.MenuPanelShown = true;
    board->FormShow();
    EXPECT_FALSE(panel);
    // Dropping the table that holds the pages makes the next query fail in the database.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("drop table Pm_ShipLeader")));
    board->btnQuery->click();
    ASSERT_EQ(user->texts().size(), 1);
    // Only the beginning is compared, because the exception's own text follows it.
    EXPECT_TRUE(user->texts()[0].startsWith(QStringLiteral("系统发生异常，异常信息：")));
    EXPECT_EQ(board->panes[2]->text(), QStringLiteral("请确认网络连接可以使用！"));
    EXPECT_FALSE(board->scbMain->isEnabled());
    board->btnExit->click();
    EXPECT_TRUE(panel);
}

// The order of the three queries matters: an empty range before any preview creates none, a filled
// range creates and shows it, and an empty range after that hides the existing one.
TEST_F(BoardTest, DispatchCentreSheetPreviewsTheRangesSheetsAndNothingForAnEmptyRange) {
    // Copies the template into the test's report folder, where the screen looks for it.
    // QFile::copy does not overwrite and returns false if the target exists or the source is
    // missing, which stops the test here.
    ASSERT_TRUE(QFile::copy(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("report/ShipCenter.rmf")),
        dispatch::TfrmPmshipLeader::reportPath()));
    addSheet(QStringLiteral("PH01"));
    addSheet(QStringLiteral("PH09"), QStringLiteral("别厂"), day(), QStringLiteral("Y"),
             QStringLiteral("C30-01"), 30, QStringLiteral("03"), QStringLiteral("AD"));
    EXPECT_DB(dm->dbcon.exec(
        QStringLiteral("insert into pd_shipb (compid, factid, shipid, bodyno, serino, shipdate, "
                       "shipqty, carid) values ('01', '01', 'PH01', 1, 0, '") +
        day() + QStringLiteral("', 8, 'C01')")));
    auto f = test::openMenuScreen<dispatch::TfrmPmshipLeader>(*dm, 3153);
    ASSERT_TRUE(f);
    f->edtBDate->setValue(QDateTime(QDate::currentDate().addDays(3), QTime(0, 0)));
    f->edtEDate->setValue(QDateTime(QDate::currentDate().addDays(4), QTime(0, 0)));
    f->spdQueryClick();
    // No sheet falls within three to four days ahead, and the screen stays quiet: no preview and
    // no message.
    EXPECT_FALSE(f->preview);
    EXPECT_TRUE(user->texts().isEmpty());
    f->edtBDate->setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
    f->edtEDate->setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
    f->spdQueryClick();
    EXPECT_TRUE(user->texts().isEmpty()) << user->texts().join(QLatin1Char('|')).toStdString();
    // Unlike the dispatch screen and the board, this list leaves out neither PH09's plant 03 nor
    // its kind AD, nor that it is confirmed.
    EXPECT_EQ(f->qryMain.recordCount(), 2);  // every plant and kind
    EXPECT_EQ(f->qryShipB.recordCount(), 1);
    ASSERT_TRUE(f->preview);
    EXPECT_TRUE(f->preview->isVisible());
    EXPECT_FALSE(f->splMain->isVisible());
    ASSERT_GE(f->preview->pageCount(), 1);
    QStringList texts;
    // Collects the texts laid out on the first page, so the check covers the finished report and
    // not just the datasets behind it.
    for (const auto& item : f->preview->report().pages[0].items) texts << item.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("PH09")));
    EXPECT_TRUE(texts.contains(QStringLiteral("C01")));
    EXPECT_EQ(f->N12->text(), QStringLiteral("设计报表"));
    EXPECT_EQ(f->N14->text(), QStringLiteral("页面设置"));
    f->edtBDate->setValue(QDateTime(QDate::currentDate().addDays(3), QTime(0, 0)));
    f->edtEDate->setValue(QDateTime(QDate::currentDate().addDays(3), QTime(0, 0)));
    f->spdQueryClick();
    // The preview object is kept and only hidden, so it can still be asked here.
    EXPECT_FALSE(f->preview->isVisible());
}

// Of the three sheets only PH01 is listed at first: PH02 is for tomorrow and AD03 is of the kind
// AD.
TEST_F(BoardTest, ForecastListRunsTheMenuQueryAndPreviewsTheShippedTemplate) {
    addSheet(QStringLiteral("PH01"), QStringLiteral("一号工程"), day(), QStringLiteral("N"),
             QStringLiteral("C30-01"), 25);
    addSheet(QStringLiteral("PH02"), QStringLiteral("二号工程"), day(1));
    addSheet(QStringLiteral("AD03"), QStringLiteral("调整"), day(), QStringLiteral("N"),
             QStringLiteral("C30-01"), 5, QStringLiteral("01"), QStringLiteral("AD"));
    auto f = test::openMenuScreen<dispatch::TfrmPmPreShipList>(*dm, 3154);
    ASSERT_TRUE(f);
    ASSERT_GE(f->cbbReport->count(), 1);
    // The report is chosen by its caption, so its position in the list does not matter.
    f->cbbReport->setCurrentIndex(f->cbbReport->findText(QStringLiteral("预计排货表")));
    f->spdQueryClick();
    EXPECT_TRUE(user->texts().isEmpty()) << user->texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(f->qryMain.recordCount(), 1);
    EXPECT_EQ(f->qryMain.value(QStringLiteral("custid")).toString(), QStringLiteral("C01"));
    ASSERT_TRUE(f->preview);
    EXPECT_EQ(f->pgc1->currentWidget(), f->tsPreview);
    QStringList texts;
    for (const auto& item : f->preview->report().pages[0].items) texts << item.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("一号工程")));
    // Moving only the end date to tomorrow adds PH02; AD03 stays out, which gives 2.
    f->edtEDate->setValue(QDateTime(QDate::currentDate().addDays(1), QTime(0, 0)));
    f->spdQueryClick();
    EXPECT_EQ(f->qryMain.recordCount(), 2);
}

TEST_F(BoardTest, DemoDayFillsTheBoardWithTripsAtEveryStageAndTrucksOutAndIn) {
    // Removes the parameter set by SetUp, so that the mortar mix read further down comes from the
    // demo data and not from M1.
    EXPECT_DB(dm->conSys.exec(QStringLiteral("delete from SYS_Parm where ParmNo = 9901")));
    server::BuildOptions options;
    options.demo = true;
    // Runs on databases that are already built and hold the rows of SetUp, and adds the demo day
    // to them.
    EXPECT_DB(server::applySchema(dm->conSys, dm->dbcon, options));
    const db::Params today{{QStringLiteral("d"), day()}};
    EXPECT_EQ(stored(QStringLiteral("select count(*) from pd_shiph where shipdate = :d and factid = '01' and "
                                    "saletype = 'SH'"),
                     today)
                  .toInt(),
              20);
    EXPECT_EQ(
        stored(QStringLiteral("select count(distinct carstates) from VPm_CarStates where shipdate = :d"),
               today)
            .toInt(),
        4);
    EXPECT_GE(
        stored(QStringLiteral("select count(*) from pub_car where car12 = 'x' and car16 = 'U'")).toInt(), 3);
    EXPECT_GE(
        stored(QStringLiteral("select count(*) from pub_car where car12 = 'x' and car16 = 'P'")).toInt(), 3);
    EXPECT_EQ(core::ReadParmStr(QStringLiteral("PD_SHAJIANG_FORMULAID")), QStringLiteral("M7.5-01"));
    // The default mortar mix must also exist as a mix design in plant 01, exactly once, or the
    // parameter would point to nothing.
    EXPECT_EQ(
        stored(QStringLiteral("select count(*) from QS_BOM where formulaid = 'M7.5-01' and factid = '01'"))
            .toInt(),
        1);
    // Every sheet's totals are its trips'.
    EXPECT_EQ(
        stored(QStringLiteral("select count(*) from pd_shiph h where h.shipcount <> (select count(*) from "
                              "pd_shipb b where b.shipid = h.shipid and b.factid = h.factid)"))
            .toInt(),
        0);
    // The rota is opened on the demo data as well, to show that its trucks find their driver and
    // project through the screen's own query.
    auto rota = test::openMenuScreen<dispatch::TfrmPMplanCar>(*dm, 3155);
    ASSERT_TRUE(rota);
    rota->spdQueryClick();
    EXPECT_GE(rota->qryMain.recordCount(), 3);
    EXPECT_FALSE(rota->qryMain.value(QStringLiteral("empname")).toString().isEmpty());
    EXPECT_FALSE(rota->qryMain.value(QStringLiteral("engname")).toString().isEmpty());
}
