// Task sheets and truck trips on the real databases: the trip procedures' numbering, refusals and
// totals (also from two processes at once), the balance and net-weight rules, the task-sheet
// screen in both variants with its pickers, mark, delete and status, the trip screen with its
// query, guards, save and delete, the ticket print, the upgrade of older tables and the demo rows.
#include "dispatch/UPMShipPlan.h"
#include "dispatch/UPMship.h"
#include "framework/db/storedproc.h"
#include "framework/forms/UbaseData.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/handover.h"
#include "framework/forms/uBaseMultiSelect.h"
#include "framework/lib/trips.h"
#include "framework/report/output.h"
#include "framework/report/report.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/gridview.h"
#include "server/server.h"
#include "tests/support/menuscreen.h"
#include "tests/support/outsidetools.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>

using namespace torva;
using dispatch::TfrmPMship;
using dispatch::TfrmPMShipPlan;

namespace {

// Each group has rows that must be left out. D003 holds a card for C01 but is no longer active.
// C30-OLD is out of use, and C40-04 exists in plants 03 and 04 but not in 01. Of the contracts,
// HT02 is not confirmed, HT03 is closed and HT04 belongs to plant 03, which leaves HT01 for plant
// 01. HT01 has three distances for plant 01 with different starting days, so a picker must choose
// by date and still list the contract once.
constexpr char16_t kRows[] =
    uR"(insert into hr_employee (compid, empid, empname, driver, onoff, isSaler) values
  ('01', 'D001', '王司机', '1', '1', '0'), ('01', 'D002', '李司机', '1', '1', '0'), ('01', 'D003', '赵离职', '1', '0', '0'),
  ('01', 'D004', '钱卡主', '1', '1', '0'), ('01', 'S001', '张销售', '0', '1', '1');
insert into pub_car (compid, carid, carlist, empid, useing) values ('01', 'C01', '1', 'D001', '1'),
  ('01', 'C02', '1', 'D002', '1'), ('01', 'B01', '2', 'D002', '1'), ('01', 'B02', '2', 'D001', '1');
insert into pub_card (compid, empid, cardid, carid) values ('01', 'D004', 'IC4', 'C01'), ('01', 'D003', 'IC3', 'C01');
insert into pub_factory (compid, factid, factname, factprop) values ('01', '03', '一分厂', 3);
insert into QS_BOM (compid, factid, formulaid, strength, slump, diameter, zzl, useing) values
  ('01', '01', 'C30-01', 'C30', '180', '20', 2400, '1'), ('01', '03', 'C30-01', 'C30', '180', '20', 2500, '1'),
  ('01', '01', 'M1', 'M7.5', '90', '5', 2000, '1'), ('01', '01', 'C30-OLD', 'C30', '160', '20', 2300, '0'),
  ('01', '03', 'C30-03', 'C30', '200', '25', 2410, '1'), ('01', '04', 'C40-04', 'C40', '180', '20', 2450, '1'),
  ('01', '03', 'C40-04', 'C40', '180', '20', 2455, '1');
insert into SD_Ordh (ordid, compid, ordfactid, ordtype, Custid, custName, EngName, workpart, empid, ordchk, closed) values
  ('HT01', '01', '01', '01', 'C01', '甲建设', '一号工程', '底板', 'S001', 'Y', '0'),
  ('HT02', '01', '01', '01', 'C02', '乙房产', '二号工程', '墙', 'S001', 'N', '0'),
  ('HT03', '01', '01', '01', 'C02', '乙房产', '三号工程', '柱', 'S001', 'Y', '1'),
  ('HT04', '01', '03', '01', 'C02', '乙房产', '四号工程', '梁', 'S001', 'Y', '0');
insert into SD_ordb (ordid, stgid, strength, uniprice) values ('HT01', 'P30', 'C30', 360), ('HT01', 'P35', 'C35', 380);
insert into SD_ordc (ordid, addid, addname, addmoney) values ('HT01', '01', '汽车泵', 25), ('HT01', '05', '早强', 8);
insert into SD_ordg (ordid, factid, begdate, regid, distance) values ('HT01', '01', '20200101', 'A', 12),
  ('HT01', '01', '20260101', 'B', 15), ('HT01', '03', '20200101', 'C', 30), ('HT01', '01', '20300101', 'D', 99);)";

// The mark is stored without charges, so a test can see when they enter it. The totals are left
// out, since the trip procedures keep them. S001 and D001 are stored as numbers only; the trip
// screen has to look up their names.
constexpr char16_t kSheetSql[] =
    uR"(insert into pd_shiph (compid, factid, shipid, saletype, shipdate, ordid, custid, custName, engname, workpart,
  sendaddr, strength, formulaid, slump, diameter, CNO, preQty, chk1, closed, empid, imempid) values
  ('01', :factid, :shipid, 'SH', :shipdate, 'HT01', 'C01', '甲建设', '一号工程', '底板', '一号路', 'C30', :formulaid,
   '180', '20', 'C30-180-20', 10, :chk1, '0', 'S001', 'D001'))";

// Today is also the default day of addSheet, because the screens are mostly queried with the date
// they open with. Other offsets make sheets such a query must leave out.
QString day(int offset = 0) {
    return QDate::currentDate().addDays(offset).toString(QStringLiteral("yyyyMMdd"));
}

// setText alone does not emit textEdited; Qt sends that signal only for input by the user. It is
// raised here by hand so that handlers waiting for typed text run as they would in use.
void type(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    Q_EMIT edit->textEdited(text);
}

// Sends a real press and release to the viewport, since item views receive their mouse events
// there and visualRect is in its coordinates. Unlike a direct handler call, this also moves the
// current row and the selection. The release reports no button as held, as Qt does after the last
// one is let go.
void clickRow(QAbstractItemView& view, int row, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    const QPoint at = view.visualRect(view.model()->index(row, 0)).center();
    const QPoint global = view.viewport()->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, keys);
    QApplication::sendEvent(view.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, keys);
    QApplication::sendEvent(view.viewport(), &release);
}

template <class F>
QString refusal(F&& operation) {
    // Only a DbError is turned into text. An operation that succeeds gives an empty text, so
    // comparing with a message also fails when nothing was refused.
    try {
        operation();
    } catch (const db::DbError& e) {
        return e.message();  // a procedure's refusal reaches its caller as a database error
    }
    return {};
}

// The trip parameters of Pd_SaveTrip after the key, in order, with their types and sizes.
struct TripParam {
    const char* name;
    db::ParamType type;
    int size;
};
// The order matters: saveTrip adds these directly after the message and follows them with the car
// state. A size is given for text; numbers and dates carry 0.
constexpr TripParam kTripParams[] = {
    {"formulaid", db::ParamType::Text, 30},  {"formulaid2", db::ParamType::Text, 30},
    {"shipqty", db::ParamType::Number, 0},   {"carid", db::ParamType::Text, 20},
    {"empid", db::ParamType::Text, 20},      {"banji", db::ParamType::Text, 1},
    {"mixqty", db::ParamType::Number, 0},    {"pb22", db::ParamType::Number, 0},
    {"leaveout", db::ParamType::Number, 0},  {"backout", db::ParamType::Number, 0},
    {"adjustqty", db::ParamType::Number, 0}, {"pb27", db::ParamType::Number, 0},
    {"lossqty", db::ParamType::Number, 0},   {"leaveqty", db::ParamType::Number, 0},
    {"backqty", db::ParamType::Number, 0},   {"shiptime", db::ParamType::Date, 0},
    {"atime", db::ParamType::Date, 0},       {"ltime", db::ParamType::Date, 0},
    {"backtime", db::ParamType::Date, 0},    {"pb26", db::ParamType::Number, 0},
    {"pb28", db::ParamType::Number, 0},      {"pb23", db::ParamType::Number, 0},
    {"pb31", db::ParamType::Text, 1},        {"memo", db::ParamType::Text, 200},
    {"updid", db::ParamType::Text, 50},      {"updtime", db::ParamType::Date, 0}};

// Fixture of the trip and task-sheet tests. The procedures are reached through saveTrip and
// deleteTrip, the screens through open. pick prepares the answer to a dialog before the button
// that opens it is clicked, because the dialog runs inside that click.
class ShippingTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        forms::registerDialogBases();
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kRows)));
        // Reports are looked up in a folder of the test's own. It starts out empty, so a test that
        // prints a ticket must first copy the layout into it.
        forms::TfrmBaseGrid::setReportFolder(QDir(folder()).filePath(QStringLiteral("report")));
        QDir().mkpath(forms::TfrmBaseGrid::reportFolder());
        report::registerGridReporting();
    }
    // All of this is static or process-wide state and outlives the fixture. The printer setup in
    // particular holds a path in this test's folder, and a later test would go on printing there.
    void TearDown() override {
        core::Tdm::setLookupDialogMaker(nullptr);
        forms::handOver() = forms::HandOver{};
        forms::gridReporting() = forms::GridReporting{};
        forms::TfrmBaseGrid::setReportFolder(QString());
        report::setPrinterSetup({});
        DbTest::TearDown();
    }

    // The mix comes before the plant and the day, as tests change it more often. An empty mix
    // makes a sheet the laboratory has not finished, which the trip screen must refuse.
    void addSheet(const QString& shipid, const QString& chk1 = QStringLiteral("N"),
                  const QString& formulaid = QStringLiteral("C30-01"),
                  const QString& factid = QStringLiteral("01"), const QString& shipdate = day()) {
        EXPECT_DB(dm->dbcon.exec(QString::fromUtf16(kSheetSql), {{QStringLiteral("factid"), factid},
                                                                 {QStringLiteral("shipid"), shipid},
                                                                 {QStringLiteral("shipdate"), shipdate},
                                                                 {QStringLiteral("formulaid"), formulaid},
                                                                 {QStringLiteral("chk1"), chk1}}));
    }
    QVariant stored(const QString& sql) {
        QVariant v;
        EXPECT_DB(v = dm->dbcon.scalar(sql));
        return v;
    }
    // Pd_SaveTrip as a trip screen calls it; the trip number it wrote.
    qlonglong saveTrip(const QString& shipid, qlonglong bodyno, qlonglong counter, double qty,
                       const QString& message = {}) {
        // A bodyno of 0 asks for a new trip and any other number rewrites that trip. The counter
        // is the highest number the calling screen knows of. The procedure answers through bodyno,
        // hence the parameter that goes both ways. A refusal leaves this helper as a DbError.
        db::StoredProc p(dm->dbcon, QStringLiteral("Pd_SaveTrip"));
        p.addParam(QStringLiteral("@compid"), db::ParamType::Text, 2, db::ParamDir::Input,
                   QStringLiteral("01"));
        p.addParam(QStringLiteral("@factid"), db::ParamType::Text, 2, db::ParamDir::Input,
                   QStringLiteral("01"));
        p.addParam(QStringLiteral("@shipid"), db::ParamType::Text, 20, db::ParamDir::Input, shipid);
        p.addParam(QStringLiteral("@bodyno"), db::ParamType::Integer, 0, db::ParamDir::InputOutput, bodyno);
        p.addParam(QStringLiteral("@counter"), db::ParamType::Integer, 0, db::ParamDir::Input, counter);
        p.addParam(QStringLiteral("@message"), db::ParamType::Text, 100, db::ParamDir::Input, message);
        for (const TripParam& t : kTripParams) {
            // The values not named here stay null. The trip and the mixed quantity are equal, so
            // the trip balances without further parts.
            QVariant value;
            if (QLatin1String(t.name) == QLatin1String("shipqty") ||
                QLatin1String(t.name) == QLatin1String("mixqty"))
                value = qty;
            else if (QLatin1String(t.name) == QLatin1String("carid"))
                value = QStringLiteral("C01");
            p.addParam(QLatin1Char('@') + QString::fromLatin1(t.name), t.type, t.size, db::ParamDir::Input,
                       value);
        }
        p.addParam(QStringLiteral("@carstate"), db::ParamType::Text, 1, db::ParamDir::Input, QString());
        p.execute();
        return p.value(QStringLiteral("@bodyno")).toLongLong();
    }
    // Takes the same key as a save but no counter, because a deletion hands out no number. The
    // sheet's totals are left to the procedure.
    void deleteTrip(const QString& shipid, qlonglong bodyno) {
        db::StoredProc p(dm->dbcon, QStringLiteral("Pd_DeleteTrip"));
        p.addParam(QStringLiteral("@compid"), db::ParamType::Text, 2, db::ParamDir::Input,
                   QStringLiteral("01"));
        p.addParam(QStringLiteral("@factid"), db::ParamType::Text, 2, db::ParamDir::Input,
                   QStringLiteral("01"));
        p.addParam(QStringLiteral("@shipid"), db::ParamType::Text, 20, db::ParamDir::Input, shipid);
        p.addParam(QStringLiteral("@bodyno"), db::ParamType::Integer, 0, db::ParamDir::Input, bodyno);
        p.addParam(QStringLiteral("@message"), db::ParamType::Text, 100, db::ParamDir::Input, QString());
        p.execute();
    }

    // Opens the screen of a menu row as the main window does, with every right; of the two nodes
    // named 调度出货作业, the trip screen's (the dispatch centre's is another class).
    template <class Screen>
    std::unique_ptr<Screen> open(const QString& menuText) {
        if (menuText == QStringLiteral("调度出货作业"))
            return test::openMenuScreen<Screen>(*dm, 3103, {});
        return test::openMenuScreen<Screen>(*dm, menuText, {});
    }
    // Picks the rows of a single or multiple pick dialog whose first column holds one of keys.
    void pick(const QString& dialog, const QStringList& keys) {
        // The answer is stored and runs when the dialog opens, after pick has returned, so keys
        // and dialog are captured by value. References to the parameters would be dangling by
        // then.
        user->onDialog(dialog, [keys, dialog](QDialog& d) {
            // The name decides which class the dialog is cast to. The single pick takes the first
            // key only and finds its row through the first field, whatever that field is called.
            if (dialog == QStringLiteral("frmbaseData")) {
                auto& s = static_cast<forms::TfrmbaseData&>(d);
                ASSERT_TRUE(s.qryHelp.locate({s.qryHelp.fieldDefs()[0].name}, {keys.value(0)}));
                s.btnOk->click();
                return;
            }
            auto& s = static_cast<forms::TfrmBaseMultiSelect&>(d);
            bool first = true;
            for (int r = 0; r < s.dtvmain->model()->rowCount(); ++r)
                if (keys.contains(s.dtvmain->model()->index(r, 0).data().toString())) {
                    // The first click is a plain one and replaces any selection already there. The
                    // following ones hold Ctrl and add to it; without that, only the last row
                    // would stay selected.
                    clickRow(*s.dtvmain, r, first ? Qt::NoModifier : Qt::ControlModifier);
                    first = false;
                }
            s.btnOk->click();
        });
    }
};

// The quantities are checked as the text the user typed. Binary fractions would refuse correct
// trips: 0.1 + 0.2 is not exactly 0.3 in a double.
TEST(ShippingRules, TripQuantityBalancesAsTypedDecimals) {
    struct Case {
        dispatch::TripQuantities q;
        bool balanced;
    };
    // The first text is the trip's quantity. The second to the seventh are added up and the last
    // two are taken off: 10 = 8 + 0.5 + 1.5 passes, and so does 10 = 10.5 - 0.5. Empty counts as
    // 0, and spaces and trailing zeros make no difference. There is no tolerance, so 0.00000001
    // too much is refused. Text that is no number, such as 8x or a single point, fails even where
    // the rest agrees.
    const Case cases[] = {
        {{"8.3", "8.3", "", "", "", "", "", "", ""}, true},
        {{"8.3", "8", "", "", "", "", "0.3", "", ""}, true},
        {{"8", "8", "", "", "", "", "", "", "0.5"}, false},     // 8 <> 7.5
        {{"0.3", "0.1", "0.2", "", "", "", "", "", ""}, true},  // not 0.30000000000000004
        {{"10", "8", "", "", "0.5", "1.5", "", "", ""}, true},
        {{"9", "8", "0.5", "0.5", "", "", "", "", ""}, true},
        {{"10", "10.5", "", "", "", "", "", "0.5", ""}, true},
        {{"7.5", "8", "", "", "", "", "", "", "0.5"}, true},
        {{"8.30", " 8.3 ", "", "", "", "", "0", "", ""}, true},
        {{"-1", "", "", "", "", "", "", "", "1"}, true},
        {{"8", "8", "", "", "", "", "0.00000001", "", ""}, false},
        {{"8", "8x", "", "", "", "", "", "", ""}, false},
        {{"8", "8", "", "", "", "", ".", "", ""}, false},
        {{"", "", "", "", "", "", "", "", ""}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dispatch::PMshipBalances(c.q), c.balanced)
            << c.q.shipqty.toStdString() << " = " << c.q.mixqty.toStdString();
}

// The parts come from columns that may be padded, so they are trimmed before they are joined.
// Without charges the mark ends after the aggregate and has no dash left over.
TEST(ShippingRules, ConcreteMarkJoinsGradeSlumpAggregateAndCharges) {
    EXPECT_EQ(dispatch::PMShipMark(QStringLiteral("C30 "), QStringLiteral("180"), QStringLiteral(" 20"),
                                   {QStringLiteral("01 "), QStringLiteral("05")}),
              QStringLiteral("C30-180-20-01-05"));
    EXPECT_EQ(dispatch::PMShipMark(QStringLiteral("C30"), QStringLiteral("180"), QStringLiteral("20"), {}),
              QStringLiteral("C30-180-20"));
}

// The weight is quantity times mass: 8 x 2400 = 19200 for the concrete, and 0.3 x 2000 = 600 more
// for mortar of mix M1, together 19800. Plant 03 has another mass for the same mix, so a lookup
// without the plant could give 2500.
TEST_F(ShippingTest, NetWeightTakesTheMassOfTheTripsPlantElseTheLowestPlant) {
    db::Connection& c = dm->dbcon;
    EXPECT_DOUBLE_EQ(lib::PMshipNetWeight(c, QStringLiteral("01"), QStringLiteral("C30-01"), 8, {}, 0),
                     19200);
    EXPECT_DOUBLE_EQ(
        lib::PMshipNetWeight(c, QStringLiteral("01"), QStringLiteral("C30-01"), 8, QStringLiteral("M1"), 0.3),
        19800);
    // Mortar without a mortar mix weighs nothing.
    EXPECT_DOUBLE_EQ(lib::PMshipNetWeight(c, QStringLiteral("01"), QStringLiteral("C30-01"), 8, {}, 0.3),
                     19200);
    EXPECT_DOUBLE_EQ(lib::PMshipMixMass(c, QStringLiteral("03"), QStringLiteral("C30-01")), 2500);
    // No row of the trip's plant: the lowest plant's; a mix not in use or unknown: 0.
    EXPECT_DOUBLE_EQ(lib::PMshipMixMass(c, QStringLiteral("01"), QStringLiteral("C40-04")), 2455);
    // A mix that cannot be used weighs 0 and raises no error. For C30-OLD the row exists in the
    // very plant asked for, so it is its useing flag that rules it out.
    EXPECT_DOUBLE_EQ(lib::PMshipMixMass(c, QStringLiteral("01"), QStringLiteral("C30-OLD")), 0);
    EXPECT_DOUBLE_EQ(lib::PMshipMixMass(c, QStringLiteral("01"), QStringLiteral("NONE")), 0);
    EXPECT_DOUBLE_EQ(lib::PMshipMixMass(c, QStringLiteral("01"), QString()), 0);
}

// D001 is the truck's main driver and D004 holds a card for it. D003 holds a card too but is not
// active, so he is missing. A driver can belong to a truck by either way.
TEST_F(ShippingTest, DriversOfATruckAreItsActiveCardHoldersAndMainDriver) {
    QStringList drivers;
    EXPECT_DB(for (const db::Row& r
                   : dm->dbcon
                         .select(QStringLiteral(
                             "select empid from VPm_CarDriver where carid = 'C01' order by empid"))
                         .rows) drivers
              << r[0].toString());
    EXPECT_EQ(drivers, (QStringList{"D001", "D004"}));
}

// The new number is one above the larger of the screen's counter and the highest number stored.
// The counter keeps a number from being given out twice on one screen after a deletion; the stored
// trips keep two screens from choosing the same one.
TEST_F(ShippingTest, TripSaveNumbersAboveCounterAndStoredTripsAndKeepsTheTotals) {
    addSheet(QStringLiteral("PH1"));
    EXPECT_DB(EXPECT_EQ(saveTrip(QStringLiteral("PH1"), 0, 0, 8.5), 1));
    EXPECT_DB(EXPECT_EQ(saveTrip(QStringLiteral("PH1"), 0, 1, 8), 2));
    EXPECT_DB(EXPECT_EQ(saveTrip(QStringLiteral("PH1"), 0, 2, 7), 3));
    // Trip 3 deleted: a screen still counting 3 goes on with 4; a screen that loaded the sheet again
    // (counter 2) gets 3 back.
    EXPECT_DB(deleteTrip(QStringLiteral("PH1"), 3));
    // Trips 1 and 2 are stored and the screen still counts 3, so the next is 4. After that trip is
    // deleted, a counter of 2 gives 3. With counter 0 and three trips stored, the highest stored
    // number decides, and the result is 4.
    EXPECT_DB(EXPECT_EQ(saveTrip(QStringLiteral("PH1"), 0, 3, 6), 4));
    EXPECT_DB(deleteTrip(QStringLiteral("PH1"), 4));
    EXPECT_DB(EXPECT_EQ(saveTrip(QStringLiteral("PH1"), 0, 2, 6), 3));
    // A screen that has not seen the others' trips still gets a new number.
    EXPECT_DB(EXPECT_EQ(saveTrip(QStringLiteral("PH1"), 0, 0, 1), 4));
    EXPECT_EQ(
        stored(QStringLiteral("select serino from pd_shipb where shipid = 'PH1' and bodyno = 4")).toInt(), 4);
    EXPECT_EQ(stored(QStringLiteral("select shipdate from pd_shipb where bodyno = 4")).toString(), day());
    // The stored trips are now 8.5, 8, 6 and 1, which makes 23.5. The deleted 7 and the first 6
    // are no longer part of it.
    EXPECT_EQ(stored(QStringLiteral("select shipcount from pd_shiph where shipid = 'PH1'")).toInt(), 4);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select sumqty from pd_shiph where shipid = 'PH1'")).toDouble(),
                     23.5);

    // An edit rewrites its trip and the totals.
    EXPECT_DB(EXPECT_EQ(saveTrip(QStringLiteral("PH1"), 2, 4, 9), 2));
    EXPECT_EQ(stored(QStringLiteral("select count(*) from pd_shipb")).toInt(), 4);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select sumqty from pd_shiph where shipid = 'PH1'")).toDouble(),
                     24.5);
    // An edit of a trip that is gone is refused. Inserting it again would bring back a trip
    // another user had deleted.
    EXPECT_EQ(refusal([&] { saveTrip(QStringLiteral("PH1"), 7, 4, 9); }),
              QStringLiteral("第7车次已经被删除，不能保存！"));

    // A sheet confirmed meanwhile refuses saves and deletes with the caller's message and keeps its trips.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update pd_shiph set chk1 = 'Y' where shipid = 'PH1'")));
    // The message passed in is what comes back as the refusal, so the same procedure can speak for
    // different screens.
    EXPECT_EQ(refusal([&] { saveTrip(QStringLiteral("PH1"), 0, 4, 1, QStringLiteral("已确认！")); }),
              QStringLiteral("已确认！"));
    EXPECT_EQ(refusal([&] { deleteTrip(QStringLiteral("PH1"), 1); }),
              QStringLiteral("此出货单已发货确认，不能修改资料！"));
    EXPECT_EQ(stored(QStringLiteral("select count(*) from pd_shipb")).toInt(), 4);
    EXPECT_EQ(refusal([&] { saveTrip(QStringLiteral("PH9"), 0, 0, 1); }),
              QStringLiteral("任务单PH9不存在！"));
}

// Two workstations saving trips on one sheet at once: 400 trips numbered 1 to 400, none refused,
// and the sheet's totals over all of them.
TEST_F(ShippingTest, TwoProcessesSaveFourHundredTripsOnOneSheet) {
    // The totals and numbers of one sheet are the contested data: if two saves could read the same
    // highest number at once, one would be refused or written twice.
    addSheet(QStringLiteral("PH1"));
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tripsave"));
    QStringList args{
        QStringLiteral("--server"), settings.server,      QStringLiteral("--sysdb"),  settings.sysDb,
        QStringLiteral("--bizdb"),  settings.bizDb,       QStringLiteral("--user"),   settings.user,
        QStringLiteral("--factid"), QStringLiteral("01"), QStringLiteral("--shipid"), QStringLiteral("PH1"),
        QStringLiteral("--count"),  QStringLiteral("200")};
    if (test::onPostgres())
        args << QStringLiteral("--pgdatabase") << settings.pgDatabase;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TORVA_DB_PASSWORD"), settings.password);
    QProcess first, second;
    // Both are started before either is waited for. Waiting inside this loop would run them one
    // after the other and there would be no contest.
    for (QProcess* p : {&first, &second}) {
        p->setProcessEnvironment(env);
        p->start(program, args);
    }
    QList<int> numbers;
    for (QProcess* p : {&first, &second}) {
        ASSERT_TRUE(p->waitForFinished(300000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        // The program prints the number of each trip it saved on its own line. These are the
        // numbers the clients were told; the table is checked separately below.
        for (const QString& line :
             QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            numbers << line.toInt();
    }
    std::sort(numbers.begin(), numbers.end());
    // 400 numbers from 1 to 400, all different, leave no room for a gap or a duplicate. The checks
    // on the ends alone would miss a pair of equal numbers in the middle.
    ASSERT_EQ(numbers.size(), 400);
    EXPECT_EQ(numbers.front(), 1);
    EXPECT_EQ(numbers.back(), 400);
    EXPECT_EQ(QSet<int>(numbers.begin(), numbers.end()).size(), 400);
    EXPECT_EQ(
        stored(QStringLiteral("select count(distinct bodyno) from pd_shipb where shipid = 'PH1'")).toInt(),
        400);
    EXPECT_EQ(stored(QStringLiteral("select shipcount from pd_shiph where shipid = 'PH1'")).toInt(), 400);
    // Each process's trips k = 0..199 carry 1 + (k mod 10) / 10: 20 x 14.5 each.
    EXPECT_NEAR(stored(QStringLiteral("select sumqty from pd_shiph where shipid = 'PH1'")).toDouble(), 580,
                1e-6);
    // The header's total is compared with the same figure as the sum over the trips, so an update
    // lost between the two processes would show as a difference between them.
    EXPECT_NEAR(stored(QStringLiteral("select sum(shipqty) from pd_shipb where shipid = 'PH1'")).toDouble(),
                580, 1e-6);
}

// One sheet fits the screen's plant and day. PH0002 differs in its plant and PH0003 in its day, so
// each of the two conditions is seen leaving out a sheet.
TEST_F(ShippingTest, SheetQueryAddAndNumbering) {
    addSheet(QStringLiteral("PH0001"));
    addSheet(QStringLiteral("PH0002"), QStringLiteral("N"), QStringLiteral("C30-01"), QStringLiteral("03"));
    addSheet(QStringLiteral("PH0003"), QStringLiteral("N"), QStringLiteral("C30-01"), QStringLiteral("01"),
             day(-1));
    auto f = open<TfrmPMShipPlan>(QStringLiteral("生产任务单"));
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->Lab);
    EXPECT_EQ(f->cbbFactid->currentText(), QStringLiteral("01   总部"));
    EXPECT_EQ(f->edtDate->value().date(), QDate::currentDate());
    f->spdQueryClick();
    ASSERT_EQ(f->qryMain.recordCount(), 1);
    EXPECT_EQ(f->qryMain.value(QStringLiteral("shipid")).toString(), QStringLiteral("PH0001"));
    EXPECT_EQ(f->lblStatus->text(), QStringLiteral("执行中"));
    // An empty date keeps the list.
    f->edtDate->clear();
    f->spdQueryClick();
    EXPECT_EQ(f->qryMain.recordCount(), 1);

    // The date changed after the query: the new sheet keeps the queried day, its number the new one.
    f->edtDate->setValue(QDateTime(QDate::currentDate().addDays(1), QTime(0, 0)));
    // The two dates part ways here. The number is built from tomorrow, which is now in the date
    // field, while shipdate stays today, the day that was queried. The sheet so still belongs to
    // the list on display.
    f->spdAddClick();
    ASSERT_EQ(f->qryMain.state(), db::Dataset::State::Insert);
    const QString tomorrow = QDate::currentDate().addDays(1).toString(QStringLiteral("yyMMdd"));
    EXPECT_EQ(f->qryMain.value(QStringLiteral("shipid")).toString(), QStringLiteral("PH") + tomorrow + "001");
    EXPECT_EQ(f->qryMain.value(QStringLiteral("shipdate")).toString(), day());
    for (const auto& [field, value] :
         {std::pair{"saletype", "SH"}, std::pair{"invitem", "商品混凝土"}, std::pair{"factid", "01"},
          std::pair{"carmoney", "N"}, std::pair{"closed", "0"}})
        EXPECT_EQ(f->qryMain.value(QString::fromLatin1(field)).toString(), QString::fromUtf8(value)) << field;
    EXPECT_EQ(f->qryMain.value(QStringLiteral("faempid")).toString(), dm->UserID);
    EXPECT_EQ(f->edtshipid->toolTip(), QStringLiteral("输入格式：前缀+年(YY)+月(MM)+日(DD)+流水号(两位)"));

    // Required fields refuse the save; a sheet without strength, mix or time saves.
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("红色部分为必输项，不能为空")});
    user->clear();
    // The dialog's answer is registered first, because the click below does not return until the
    // dialog is closed.
    pick(QStringLiteral("frmbaseData"), {QStringLiteral("HT01")});
    f->btnOrdid->click();
    EXPECT_EQ(f->qryMain.value(QStringLiteral("custName")).toString(), QStringLiteral("甲建设"));
    f->qryMain.setValue(QStringLiteral("sendaddr"), QStringLiteral("一号路"));
    f->qryMain.setValue(QStringLiteral("preQty"), 30);
    // The time is typed with a colon and stored without it: 13:30 becomes 1330.
    type(f->edtshiptime, QStringLiteral("13:30"));
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    EXPECT_EQ(stored(QStringLiteral("select shiptime from pd_shiph where shipid = 'PH") + tomorrow + "001'")
                  .toString(),
              QStringLiteral("1330"));
}

TEST_F(ShippingTest, ContractPickerCopiesTheDistanceOfTheSheetsPlantOnTheDeliveryDay) {
    auto f = open<TfrmPMShipPlan>(QStringLiteral("生产任务单"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    // Pickers do nothing while the sheet is browsed.
    f->btnOrdidPropertiesButtonClick();
    EXPECT_TRUE(user->dialogsShown.isEmpty());
    f->spdAddClick();
    // The plant is emptied to reach the first of three checks. A contract needs a plant, a
    // strength needs a contract and a mix needs a strength, so each picker names the choice that
    // has to be made before it.
    f->qryMain.setValue(QStringLiteral("factid"), QString());
    EXPECT_EQ(refusal([&] { f->btnOrdidPropertiesButtonClick(); }), QStringLiteral("请先选择出货厂别！"));
    EXPECT_EQ(refusal([&] { f->btnStrengthPropertiesButtonClick(); }), QStringLiteral("请先选择合同！"));
    EXPECT_EQ(refusal([&] { f->btnformulaidPropertiesButtonClick(); }), QStringLiteral("请先选择强度！"));
    f->qryMain.setValue(QStringLiteral("factid"), QStringLiteral("01"));
    QStringList offered;
    // The rows on offer are noted from inside the dialog, as the dataset belongs to it. offered
    // may be captured by reference because the click that opens the dialog happens within this
    // test.
    user->onDialog(QStringLiteral("frmbaseData"), [&offered](QDialog& d) {
        auto& s = static_cast<forms::TfrmbaseData&>(d);
        for (int r = 0; r < s.qryHelp.recordCount(); ++r) offered << s.qryHelp.cell(r, 0).toString();
        EXPECT_EQ(s.dtvmain->column(6).caption, QStringLiteral("运距"));
        ASSERT_TRUE(s.qryHelp.locate({QStringLiteral("ordid")}, {QStringLiteral("HT01")}));
        s.btnOk->click();
    });
    f->btnOrdid->click();
    // Confirmed, open and of the plant: HT01 once, with its distance in force today (from 2026).
    EXPECT_EQ(offered, QStringList{QStringLiteral("HT01")});
    // The region and the distance come from the row that started on 20260101: B and 15. The
    // earlier row would give A and 12, the one starting in 2030 D and 99, and plant 03 C and 30.
    const std::pair<const char*, QVariant> copied[] = {
        {"ordid", "HT01"}, {"engname", "一号工程"}, {"custid", "C01"}, {"workpart", "底板"},
        {"regid", "B"},    {"empid", "S001"},       {"ordtype", "01"}};
    for (const auto& [field, value] : copied)
        EXPECT_EQ(f->qryMain.value(QString::fromLatin1(field)).toString(), value.toString()) << field;
    EXPECT_DOUBLE_EQ(f->qryMain.value(QStringLiteral("miles")).toDouble(), 15);

    // Strength, then the mixes of the login plant with that strength, then the mark.
    pick(QStringLiteral("frmbaseData"), {QStringLiteral("C30")});
    f->btnStrength->click();
    EXPECT_EQ(f->qryMain.value(QStringLiteral("stgid")).toString(), QStringLiteral("P30"));
    // The sheet is moved to plant 03 while the login plant stays 01. Plant 03 also has C30-03 for
    // this strength; it is not on offer, which shows that the login plant decides.
    f->qryMain.setValue(QStringLiteral("factid"), QStringLiteral("03"));
    QStringList mixes;
    user->onDialog(QStringLiteral("frmbaseData"), [&mixes](QDialog& d) {
        auto& s = static_cast<forms::TfrmbaseData&>(d);
        for (int r = 0; r < s.qryHelp.recordCount(); ++r) mixes << s.qryHelp.cell(r, 0).toString();
        s.qryHelp.first();
        s.btnOk->click();
    });
    // Called directly, because the mix button is disabled in the dispatch office's version of the
    // screen and a click would do nothing.
    f->btnformulaidPropertiesButtonClick();
    EXPECT_EQ(mixes, QStringList{QStringLiteral("C30-01")});
    EXPECT_EQ(f->qryMain.value(QStringLiteral("CNO")).toString(), QStringLiteral("C30-180-20"));
    // A cancelled pick leaves the mark alone.
    f->qryMain.setValue(QStringLiteral("CNO"), QStringLiteral("X"));
    user->onDialog(QStringLiteral("frmbaseData"),
                   [](QDialog& d) { static_cast<forms::TfrmbaseData&>(d).btnCancel->click(); });
    f->btnformulaidPropertiesButtonClick();
    EXPECT_EQ(f->qryMain.value(QStringLiteral("CNO")).toString(), QStringLiteral("X"));
}

// Two users work on one sheet here: the dispatch office adds charges and pumps, and the laboratory
// picks the mix. The mark is rebuilt with the mix pick and not when a charge is added.
TEST_F(ShippingTest, ChargesAndPumpsAreAddedFromTheContractAndEnterTheMarkOnTheNextMixPick) {
    addSheet(QStringLiteral("PH0001"));
    auto f = open<TfrmPMShipPlan>(QStringLiteral("生产任务单"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    // Lines are picked only while a line is edited.
    f->cxGridDBColumn1PropertiesButtonClick();
    EXPECT_TRUE(user->dialogsShown.isEmpty());
    // The append puts a line in edit, which the picker needs. With two charges picked, both are
    // stored as lines of the sheet, not just the one that was open.
    f->qryShipA.append();
    pick(QStringLiteral("frmBaseMultiSelect"), {QStringLiteral("01"), QStringLiteral("05")});
    f->cxGridDBColumn1PropertiesButtonClick();
    EXPECT_EQ(stored(QStringLiteral("select count(*) from PD_ShipA where shipid = 'PH0001'")).toInt(), 2);
    // The price 8 was taken from the contract's charge 05; the dialog's user picked the row and
    // typed no price.
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select addprice from PD_ShipA where addid = '05'")).toDouble(),
                     8);
    f->qryShipC.append();
    pick(QStringLiteral("frmBaseMultiSelect"), {QStringLiteral("B01")});
    f->colCaridPropertiesButtonClick();
    // The pump's driver comes with the pump: D002 is the main driver of B01.
    EXPECT_EQ(stored(QStringLiteral("select empid from PD_ShipC where shipid = 'PH0001' and carid = 'B01'"))
                  .toString(),
              QStringLiteral("D002"));
    // The dispatch office cannot pick the mix; the mark lacks the charges until the laboratory
    // picks the mix again.
    EXPECT_FALSE(f->btnformulaid->isEnabled());
    EXPECT_EQ(f->qryMain.value(QStringLiteral("CNO")).toString(), QStringLiteral("C30-180-20"));
    // The second screen loads the sheet by its own query, so it sees the charges the first one
    // stored. Picking the same mix again is enough to bring them into the mark.
    auto lab = open<TfrmPMShipPlan>(QStringLiteral("生产任务单(试验室)"));
    ASSERT_TRUE(lab);
    lab->spdQueryClick();
    lab->spdEditClick();
    pick(QStringLiteral("frmbaseData"), {QStringLiteral("C30-01")});
    lab->btnformulaid->click();
    EXPECT_EQ(lab->qryMain.value(QStringLiteral("CNO")).toString(), QStringLiteral("C30-180-20-01-05"));
    lab->spdSaveClick();
    EXPECT_EQ(stored(QStringLiteral("select CNO from pd_shiph where shipid = 'PH0001'")).toString(),
              QStringLiteral("C30-180-20-01-05"));
}

// PH0001 can be deleted, PH0002 has a trip and PH0003 is confirmed. The trip on PH0002 is what
// later steps have used.
TEST_F(ShippingTest, SheetDeleteRefusesConfirmedAndUsedSheetsAndTakesItsLines) {
    addSheet(QStringLiteral("PH0001"));
    addSheet(QStringLiteral("PH0002"));
    addSheet(QStringLiteral("PH0003"), QStringLiteral("Y"));
    EXPECT_DB(dm->dbcon.execScript(QStringLiteral(
        "insert into PD_ShipA (shipid, addid) values ('PH0001', '01'), ('PH0002', '01');"
        "insert into PD_ShipC (shipid, carid) values ('PH0001', 'B01');"
        "insert into pd_shipb (compid, factid, shipid, bodyno) values ('01', '01', 'PH0002', 1)")));
    auto f = open<TfrmPMShipPlan>(QStringLiteral("生产任务单"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    ASSERT_EQ(f->qryMain.recordCount(), 3);
    const std::pair<int, const char*> refused[] = {{1, "此笔数据已经被后面流程的数据使用，不能删除!"},
                                                   {2, "单据已经确认，不能删除"}};
    for (const auto& [row, message] : refused) {
        // Record numbers start at 0, so 1 and 2 are PH0002 and PH0003. One message per attempt
        // shows that a refused sheet does not get as far as the question whether to delete it.
        f->qryMain.setRecNo(row);
        f->spdDeleteClick();
        EXPECT_EQ(user->texts(), QStringList{QString::fromUtf8(message)});
        user->clear();
    }
    f->qryMain.setRecNo(0);
    // The answer to that question is laid ready before the click.
    user->answer(ui::mbOK);
    f->spdDeleteClick();
    EXPECT_EQ(stored(QStringLiteral("select count(*) from pd_shiph where shipid = 'PH0001'")).toInt(), 0);
    EXPECT_EQ(stored(QStringLiteral("select count(*) from PD_ShipA where shipid = 'PH0001'")).toInt(), 0);
    EXPECT_EQ(stored(QStringLiteral("select count(*) from PD_ShipC")).toInt(), 0);
    // The charge that remains is PH0002's. The deletion took the lines of its own sheet and left
    // those of the others.
    EXPECT_EQ(stored(QStringLiteral("select count(*) from PD_ShipA")).toInt(), 1);
    EXPECT_EQ(f->qryMain.recordCount(), 2);
}

// One class serves two menu rows and divides the fields between them: the dispatch office fills in
// the sheet, the laboratory the technical group. The confirmation locks lines on top of this.
TEST_F(ShippingTest, ConfirmedSheetLocksItsLinesAndTheLaboratoryFillsOnlyTheTechnicalGroup) {
    addSheet(QStringLiteral("PH0001"));
    addSheet(QStringLiteral("PH0002"), QStringLiteral("Y"));
    auto f = open<TfrmPMShipPlan>(QStringLiteral("生产任务单"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    EXPECT_TRUE(f->pnlSheet->isEnabled());
    EXPECT_FALSE(f->gbTech->isEnabled());
    // A real click is needed here, as both the move to the row and the reaction to the click are
    // under test. The message appears with the lines being locked.
    clickRow(*f->gdtv, 1);
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("出货已确认，不可更改！")});
    EXPECT_EQ(f->lblStatus->text(), QStringLiteral("已确认"));
    EXPECT_FALSE(f->tsShipA->isEnabled());
    EXPECT_FALSE(f->tsShipC->isEnabled());
    user->clear();
    // Going back to an open sheet has to unlock the lines again; otherwise one look at a confirmed
    // sheet would block the whole list.
    clickRow(*f->gdtv, 0);
    EXPECT_TRUE(user->texts().isEmpty());
    EXPECT_EQ(f->lblStatus->text(), QStringLiteral("执行中"));
    EXPECT_TRUE(f->tsShipA->isEnabled());

    auto lab = open<TfrmPMShipPlan>(QStringLiteral("生产任务单(试验室)"));
    ASSERT_TRUE(lab);
    EXPECT_TRUE(lab->Lab);
    lab->spdQueryClick();
    EXPECT_TRUE(lab->gbTech->isEnabled());
    for (QWidget* w : {static_cast<QWidget*>(lab->gbContract), lab->pnlSheet, lab->tsShipA, lab->tsShipC})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // This is the same click on an open sheet that unlocked the lines in the dispatch office. In
    // the laboratory they stay locked, so the screen's role outranks the sheet's state.
    clickRow(*lab->gdtv, 0);
    EXPECT_FALSE(lab->tsShipA->isEnabled());
    EXPECT_FALSE(lab->tsShipC->isEnabled());
    // The laboratory has no numbering rule: its new sheet gets no number.
    lab->spdAddClick();
    EXPECT_TRUE(lab->qryMain.value(QStringLiteral("shipid")).toString().isEmpty());
}

TEST_F(ShippingTest, SheetListPrintsThroughTheNodesTemplateWithTheHeader) {
    addSheet(QStringLiteral("PH0001"));
    auto f = open<TfrmPMShipPlan>(QStringLiteral("生产任务单"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->cbbReport->currentText(), QStringLiteral("生产任务单"));
    f->spdQueryClick();
    const QString pdf = QDir(folder()).filePath(QStringLiteral("sheets.pdf"));
    // The hook turns the printer into a PDF file in the test's folder, so nothing reaches a real
    // printer and the result can be read.
    report::setPrinterSetup([pdf](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    });
    f->spdPrintClick();
    EXPECT_TRUE(user->texts().isEmpty()) << user->texts().join(QLatin1Char('|')).toStdString();
    // Line breaks and runs of spaces in the extracted text depend on the layout. They are reduced
    // to single spaces so that the search is for content.
    const QString printed = test::pdfText(pdf).simplified();
    for (const char* text : {"总部", "PH0001", "一号工程", "C30-180-20", "甲建设"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(text))) << text << ": " << printed.toStdString();
}

TEST_F(ShippingTest, TripQueryFollowsContractAndBothDates) {
    addSheet(QStringLiteral("PH0001"));
    addSheet(QStringLiteral("PH0002"), QStringLiteral("N"), QStringLiteral("C30-01"), QStringLiteral("03"),
             day(-3));
    // This sheet matches PH0001 in contract, plant, day and sale type and differs in its number.
    // It is missing from the results below, so the query goes by the number as well.
    addSheet(QStringLiteral("AD0001"));
    // PH0002 now has a contract, a plant and a day of its own. It appears as soon as the dates
    // reach back far enough, which shows that this screen does not limit the list to one plant.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update pd_shiph set ordid = 'HT04' where shipid = 'PH0002'")));
    auto f = open<TfrmPMship>(QStringLiteral("调度出货作业"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("调度出货作业"));
    EXPECT_TRUE(f->chkDriverByCar->isChecked());
    struct Case {
        QString ordid;
        int from, to;  // days from today; 99 empty
        QStringList sheets;
    };
    // Without a contract the dates alone decide: today gives one sheet, and five days back also
    // reach PH0002, which is three days old. With HT04 its contract leaves PH0002 alone. With both
    // dates empty the contract is enough.
    const Case cases[] = {{{}, 0, 0, {"PH0001"}},
                          {{}, -5, 0, {"PH0001", "PH0002"}},
                          {QStringLiteral("HT04"), -5, 0, {"PH0002"}},
                          {QStringLiteral("HT01"), 99, 99, {"PH0001"}},
                          {QStringLiteral("HT01"), -5, 99, {"PH0001"}}};  // one date: nothing loaded
    for (const Case& c : cases) {
        f->edtOrdid->setText(c.ordid);
        for (auto [edit, offset] : {std::pair{f->edtBDate, c.from}, std::pair{f->edtEDate, c.to}}) {
            if (offset == 99)
                edit->clear();
            else
                edit->setValue(QDateTime(QDate::currentDate().addDays(offset), QTime(0, 0)));
        }
        f->spdQueryClick();
        QStringList shown;
        for (int r = 0; r < f->qryMain.recordCount(); ++r)
            shown << f->qryMain.cell(r, f->qryMain.fieldIndex(QStringLiteral("shipid"))).toString();
        EXPECT_EQ(shown, c.sheets) << c.ordid.toStdString() << " " << c.from << " " << c.to;
    }
    f->spdClearClick();
    EXPECT_TRUE(f->edtOrdid->text().isEmpty() && f->edtBDate->isEmpty() && f->edtEDate->isEmpty());
    f->spdDeleteClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("不允许删除！")});
}

// Follows a trip from the first refused input to an edit of the stored one. PH0002 is given no
// mix, so a trip cannot even be started on it.
TEST_F(ShippingTest, TripSaveChecksInputsAndBalanceThenNumbersAndWeighs) {
    addSheet(QStringLiteral("PH0001"));
    addSheet(QStringLiteral("PH0002"), QStringLiteral("N"), QString());
    auto f = open<TfrmPMship>(QStringLiteral("调度出货作业"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    ASSERT_EQ(f->qryMain.recordCount(), 2);
    // The sheet holds S001 and D001; the labels show the names looked up for them.
    EXPECT_EQ(f->lblEmpName->text(), QStringLiteral("张销售"));
    EXPECT_EQ(f->lblImEmpName->text(), QStringLiteral("王司机"));
    f->qryMain.setRecNo(1);
    EXPECT_EQ(refusal([&] { f->btnaddClick(); }), QStringLiteral("此排货单没有配比资料，请联系试验室！"));
    f->qryMain.setRecNo(0);
    // The new trip takes its mix from the sheet, and the screen turns to the edit page.
    f->btnaddClick();
    ASSERT_EQ(f->qryShipb.state(), db::Dataset::State::Insert);
    EXPECT_EQ(f->qryShipb.value(QStringLiteral("formulaid")).toString(), QStringLiteral("C30-01"));
    EXPECT_EQ(f->pgcTrips->currentWidget(), f->tsTripEdit);

    // Enter in the truck field lists its drivers.
    type(f->edtcarid, QStringLiteral("C01"));
    // Setting the text does not press Enter, so the signal is raised here. The two names are those
    // the driver view gives for C01: the main driver and the active card holder.
    Q_EMIT f->edtcarid->returnPressed();
    EXPECT_EQ(f->cbbempid->count(), 2);
    f->qryShipb.setValue(QStringLiteral("empid"), QStringLiteral("D004"));
    EXPECT_EQ(f->cbbempid->currentText(), QStringLiteral("钱卡主"));

    struct Case {
        const char *qty, *banji, *mixed, *mortar, *mortarMix, *loss;
        const char* message;
    };
    // The cases follow the order of the checks: first the key inputs, then the mortar mix, then
    // the balance. An empty mortar counts as a missing input, while 0 is a valid answer. 0.0 still
    // asks for a mix, unlike the plain 0 in the last case. That case gets through to the balance
    // and fails there, 8 against 8 - 0.5 = 7.5.
    const Case cases[] = {
        {"8.3", "1", "8.3", "", "", "", "【关键输入项】不能为空！"},
        {"", "1", "8.3", "0", "", "", "【关键输入项】不能为空！"},
        {"8.3", "1", "8", "0.3", "", "", "【砂浆配比】不能为空！"},
        {"8.3", "1", "8.3", "0.0", "", "", "【砂浆配比】不能为空！"},
        {"8", "1", "8", "0", "", "0.5", "未保存成功，由于数量与拌合、砂浆、剩转料等之和不相等！"},
    };
    for (const Case& c : cases) {
        type(f->fqty, QString::fromUtf8(c.qty));
        type(f->fbanji, QString::fromUtf8(c.banji));
        type(f->fmixqty, QString::fromUtf8(c.mixed));
        type(f->fpb22, QString::fromUtf8(c.mortar));
        type(f->edtformulaid2, QString::fromUtf8(c.mortarMix));
        type(f->flossqty, QString::fromUtf8(c.loss));
        f->btnsave->click();
        // Comparing the complete list shows that the first failed check ends the save and that the
        // user gets one message and not several.
        EXPECT_EQ(user->texts(), QStringList{QString::fromUtf8(c.message)}) << c.qty << " " << c.mortar;
        EXPECT_EQ(f->qryShipb.state(), db::Dataset::State::Insert);
        EXPECT_EQ(f->fpb22->text(), QString::fromUtf8(c.mortar));  // nothing typed lost
        user->clear();
    }
    EXPECT_EQ(stored(QStringLiteral("select count(*) from pd_shipb")).toInt(), 0);

    // 8.3 = 8 + mortar 0.3 with a mortar mix: trip 1, net weight 8 x 2400 + 0.3 x 2000.
    type(f->fqty, QStringLiteral("8.3"));
    type(f->fmixqty, QStringLiteral("8"));
    type(f->fpb22, QStringLiteral("0.3"));
    type(f->edtformulaid2, QStringLiteral("M1"));
    type(f->flossqty, QString());
    f->btnsave->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    user->clear();
    EXPECT_EQ(stored(QStringLiteral("select bodyno from pd_shipb")).toInt(), 1);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select pb23 from pd_shipb")).toDouble(), 19800);
    EXPECT_EQ(stored(QStringLiteral("select updid from pd_shipb")).toString(), dm->UserName);
    // pb31 stays empty for a trip entered here. The supplement screen, which shares this class,
    // writes Y.
    EXPECT_TRUE(stored(QStringLiteral("select pb31 from pd_shipb")).toString().isEmpty());
    EXPECT_EQ(stored(QStringLiteral("select shipcount from pd_shiph where shipid = 'PH0001'")).toInt(), 1);
    EXPECT_EQ(f->pgcTrips->currentWidget(), f->tsTripList);
    EXPECT_FALSE(f->tsTripEdit->isEnabled());
    EXPECT_EQ(f->lblCurBodyNo->text(), QStringLiteral("1"));
    EXPECT_EQ(f->lblCurQty->text(), QStringLiteral("8.3"));
    // The sheet's row on the screen shows the new total without another query by the user.
    EXPECT_DOUBLE_EQ(f->qryMain.value(QStringLiteral("sumqty")).toDouble(), 8.3);

    // Entering the mixed field copies the quantity; the mixer is checked on leaving it.
    f->btnaddClick();
    type(f->fqty, QStringLiteral("8"));
    type(f->edtcarid, QStringLiteral("C01"));
    f->qryShipb.setValue(QStringLiteral("empid"), QStringLiteral("D001"));
    type(f->fmixqty, QStringLiteral("5"));
    // The handler is called in place of moving the focus. The 5 typed before is replaced by the
    // trip's 8, so entering the field overwrites what was there.
    f->fmixqtyEnter();
    EXPECT_EQ(f->fmixqty->text(), QStringLiteral("8"));
    type(f->fbanji, QStringLiteral("4"));
    // The handler answers false when the field must not be left. Mixers 1 to 3 are accepted, so 4
    // is refused and 2 passes.
    EXPECT_FALSE(f->fbanjiExit());
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("请输入正确的拌机号(1、2、3)!")});
    user->clear();
    type(f->fbanji, QStringLiteral("2"));
    EXPECT_TRUE(f->fbanjiExit());
    // Leaving a wrong mixer for 撤销 passes; for another field it is checked and keeps the focus.
    QApplication::setActiveWindow(f.get());
    f->fbanji->setFocus();
    type(f->fbanji, QStringLiteral("9"));
    // A user who wants to cancel must not be held in the field by a wrong value, so going to the
    // cancel button skips the check.
    f->btncancel->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(user->texts().isEmpty());
    f->fbanji->setFocus();
    f->fpb22->setFocus();
    // Pending events are processed before looking, so that the message has appeared and the focus
    // has gone back to the mixer field.
    QApplication::processEvents();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("请输入正确的拌机号(1、2、3)!")});
    EXPECT_EQ(QApplication::focusWidget(), f->fbanji);
    user->clear();
    type(f->fbanji, QStringLiteral("2"));
    type(f->fpb22, QStringLiteral("0"));
    f->btnsave->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    user->clear();
    // Trip 2 has no mortar: 8 x 2400 = 19200.
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select pb23 from pd_shipb where bodyno = 2")).toDouble(), 19200);

    // An edit keeps the mixer and the number.
    ASSERT_EQ(f->qryShipb.recordCount(), 2);
    f->qryShipb.setRecNo(1);
    f->btneditClick();
    // The mixer is locked in an edit, and the row count of 2 below shows that the trip kept its
    // number and was not stored a second time.
    EXPECT_TRUE(f->fbanji->isReadOnly());
    type(f->fmemo, QStringLiteral("改"));
    f->btnsave->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    EXPECT_EQ(stored(QStringLiteral("select count(*) from pd_shipb")).toInt(), 2);
    EXPECT_EQ(stored(QStringLiteral("select memo from pd_shipb where bodyno = 2")).toString(),
              QStringLiteral("改"));
}

// The supplement screen is the same class with another menu row. The test sets the screen's
// counter against deletions made on it and outside it, then lets two saves fail in different ways.
TEST_F(ShippingTest, TripNumbersAfterADeleteAndRefusalsKeepTheTripInEdit) {
    addSheet(QStringLiteral("PH0001"));
    // Passing k - 1 as the counter imitates a screen that has seen the trips so far, so the
    // numbers come out as 1, 2 and 3.
    for (int k = 1; k <= 3; ++k) EXPECT_DB(saveTrip(QStringLiteral("PH0001"), 0, k - 1, 8));
    auto f = open<TfrmPMship>(QStringLiteral("出货补单作业"));
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->Supplement);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("调度出货作业"));
    f->spdQueryClick();
    ASSERT_EQ(f->qryShipb.recordCount(), 3);
    EXPECT_EQ(f->TripCounter, 3);
    EXPECT_EQ(f->lblCurQty->text(), QStringLiteral("24"));
    // The quantity beside the trip is a running total up to the selected row: 8 + 8 = 16 at trip
    // 2, and 24 at trip 3.
    clickRow(*f->gdtvb1, 1);
    EXPECT_EQ(f->lblCurBodyNo->text(), QStringLiteral("2"));
    EXPECT_EQ(f->lblCurQty->text(), QStringLiteral("16"));

    // Fills in the least a save accepts: the mixed quantity equals the trip's and the mortar is 0,
    // so the trip balances and needs no mortar mix.
    const auto addTrip = [&](const char* qty) {
        f->btnaddClick();
        type(f->fqty, QString::fromLatin1(qty));
        type(f->edtcarid, QStringLiteral("C01"));
        f->qryShipb.setValue(QStringLiteral("empid"), QStringLiteral("D001"));
        type(f->fbanji, QStringLiteral("1"));
        type(f->fmixqty, QString::fromLatin1(qty));
        type(f->fpb22, QStringLiteral("0"));
        f->btnsave->click();
    };
    // Trip 3 deleted, a trip added without loading the sheet again: 4.
    f->qryShipb.setRecNo(2);
    user->answer(ui::mbYes);
    f->btndelete->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("是否真的要删除？")});
    EXPECT_EQ(user->messages.front().caption, QStringLiteral("询问"));
    user->clear();
    EXPECT_EQ(f->lblCurBodyNo->text(), QStringLiteral("1"));
    // The counter stayed at 3 when trip 3 was deleted on this screen, so its number is not used
    // again and the new trip is 4.
    addTrip("6");
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    user->clear();
    EXPECT_EQ(stored(QStringLiteral("select max(bodyno) from pd_shipb")).toInt(), 4);
    EXPECT_EQ(stored(QStringLiteral("select pb31 from pd_shipb where bodyno = 4")).toString(),
              QStringLiteral("Y"));
    // After loading the sheet again with trips 1, 2: the next is 3.
    EXPECT_DB(deleteTrip(QStringLiteral("PH0001"), 4));
    f->spdQueryClick();
    addTrip("7");
    user->clear();
    EXPECT_EQ(stored(QStringLiteral("select bodyno from pd_shipb where shipqty = 7")).toInt(), 3);

    // Confirmed by another workstation while a trip is typed: refused, the trip stays as typed.
    f->btnaddClick();
    type(f->fqty, QStringLiteral("5"));
    type(f->edtcarid, QStringLiteral("C02"));
    f->qryShipb.setValue(QStringLiteral("empid"), QStringLiteral("D002"));
    type(f->fbanji, QStringLiteral("1"));
    type(f->fmixqty, QStringLiteral("5"));
    type(f->fpb22, QStringLiteral("0"));
    // The sheet is confirmed after the trip has been started, so the check made on adding is
    // already past and the one during the save has to catch it.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update pd_shiph set chk1 = 'Y'")));
    f->btnsave->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("此出货单已发货确认，不能修改资料！")});
    EXPECT_EQ(f->qryShipb.state(), db::Dataset::State::Insert);
    EXPECT_EQ(f->fqty->text(), QStringLiteral("5"));
    EXPECT_EQ(f->edtcarid->text(), QStringLiteral("C02"));
    user->clear();
    // A save the database fails: the trip stays in edit as typed too.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update pd_shiph set chk1 = 'N'")));
    // The views are removed before the table, because they read it and a table with dependent
    // views cannot simply be dropped on Postgres. With the table gone, the save fails for a reason
    // the screen did not foresee.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("drop view VuzDb.VPm_CarStates")));
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("drop view VuzDb.VPm_ShipLeaderDetail")));
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("drop table VuzDb.pd_shipb")));
    f->btnsave->click();
    ASSERT_EQ(user->texts().size(), 1);
    // The prefix marks an error from the database, unlike the plain text of a refusal. What
    // follows it differs between databases, so only the start is compared.
    EXPECT_TRUE(user->texts().front().startsWith(QStringLiteral("产生异常:")))
        << user->texts().front().toStdString();
    EXPECT_EQ(f->qryShipb.state(), db::Dataset::State::Insert);
    EXPECT_EQ(f->fqty->text(), QStringLiteral("5"));
}

// The confirmed sheet is tried first through the handlers, which throw, and then through a button,
// which shows the message to the user. The open sheet then goes the whole way to a printed ticket.
TEST_F(ShippingTest, ConfirmedSheetRefusesTripsAndTicketsAndAnOpenSheetPrintsItsTicket) {
    addSheet(QStringLiteral("PH0001"));
    addSheet(QStringLiteral("PH0002"), QStringLiteral("Y"));
    EXPECT_DB(saveTrip(QStringLiteral("PH0001"), 0, 0, 8));
    auto f = open<TfrmPMship>(QStringLiteral("调度出货作业"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    clickRow(*f->gdtv, 1);
    EXPECT_EQ(f->lblStatus->text(), QStringLiteral("已确认"));
    EXPECT_FALSE(f->btnadd->isEnabled());
    EXPECT_EQ(refusal([&] { f->btnaddClick(); }), QStringLiteral("此出货单已发货确认，不能修改资料！"));
    EXPECT_EQ(refusal([&] { f->btnprintClick(); }), QStringLiteral("此出货单已发货确认，不能打印资料！"));
    f->spdPrint->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("此出货单已发货确认，不能打印资料！")});
    user->clear();

    clickRow(*f->gdtv, 0);
    EXPECT_EQ(f->lblStatus->text(), QStringLiteral("执行中"));
    EXPECT_EQ(f->lblClosed->text(), QStringLiteral("未结案"));
    EXPECT_TRUE(f->btnadd->isEnabled());
    const QString source =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("report/invoice.rls"));
    // The report folder of the test is empty, so the shipped layout is put where the screen looks
    // for it.
    ASSERT_TRUE(QFile::copy(source, TfrmPMship::layoutPath()));
    const QString pdf = QDir(folder()).filePath(QStringLiteral("ticket.pdf"));
    report::setPrinterSetup([pdf](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    });
    // A ticket belongs to one trip, so the trip is selected before printing.
    f->qryShipb.setRecNo(0);
    f->btnprint->click();
    EXPECT_TRUE(user->texts().isEmpty()) << user->texts().join(QLatin1Char('|')).toStdString();
    // The size shows that something was drawn; the content is checked through the head record,
    // which the layout prints from.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    EXPECT_EQ(f->qryHead.value(QStringLiteral("调度员")).toString(), dm->UserName);
    EXPECT_EQ(f->qryHead.value(QStringLiteral("业务员")).toString(), QStringLiteral("张销售"));
    EXPECT_EQ(f->qryHead.value(QStringLiteral("当前总车次")).toString(), QStringLiteral("1"));
    EXPECT_EQ(f->qryHead.value(QStringLiteral("砼标号")).toString(), QStringLiteral("C30-180-20"));
}

TEST_F(ShippingTest, UpgradeCompletesOlderSheetAndTripTablesWithTheirTotals) {
    db::Connection& biz = dm->dbcon;
    // The views go first because they read the tables dropped below. The build at the end has to
    // create them again.
    EXPECT_DB(biz.exec(QStringLiteral("drop view VuzDb.VPm_CarDriver")));
    EXPECT_DB(biz.exec(QStringLiteral("drop view VuzDb.VPm_CarStates")));
    EXPECT_DB(biz.exec(QStringLiteral("drop view VuzDb.VAR_InvA")));         // reads pd_shiph
    EXPECT_DB(biz.exec(QStringLiteral("drop view VuzDb.VSd_CustHistory")));  // reads pd_shiph
    EXPECT_DB(biz.exec(QStringLiteral("drop view VuzDb.VPm_ShipLeaderQuery")));
    EXPECT_DB(biz.exec(QStringLiteral("drop view VuzDb.VPm_ShipLeaderDetail")));
    for (const char* table : {"pd_shiph", "pd_shipb", "PD_ShipA", "PD_ShipC"})
        EXPECT_DB(biz.exec(QStringLiteral("drop table VuzDb.%1").arg(QLatin1String(table))));
    // The old form of the tables: the keys and a few columns, with no totals, marks or
    // confirmations. What is missing here is what the upgrade has to add.
    EXPECT_DB(
        biz.exec(QStringLiteral("create table VuzDb.pd_shiph (compid varchar(2) not null, factid varchar(2) "
                                "not null, shipid varchar(20) "
                                "not null, shipdate varchar(8), custName varchar(100), engname varchar(200), "
                                "primary key (compid, factid, "
                                "shipid))")));
    EXPECT_DB(
        biz.exec(QStringLiteral("create table VuzDb.pd_shipb (compid varchar(2) not null, factid varchar(2) "
                                "not null, shipid varchar(20) "
                                "not null, bodyno integer not null, shipdate varchar(8), shipqty "
                                "numeric(18,2), carid varchar(20), empid "
                                "varchar(20), primary key (compid, factid, shipid, bodyno))")));
    // The sheet comes without totals but with trips of 8 and 6.5, so the upgrade has something to
    // work out: 2 trips and 14.5.
    EXPECT_DB(biz.execScript(QStringLiteral(
        "insert into pd_shiph (compid, factid, shipid, engname) values ('01', '01', 'PH1', '老工程');"
        "insert into pd_shipb (compid, factid, shipid, bodyno, shipqty) values ('01', '01', 'PH1', 1, 8), "
        "('01', '01', 'PH1', 2, 6.5)")));
    // The connections may still remember the full tables from before the drop. The build would
    // then find no column to add.
    biz.forgetTableInfo();
    dm->conSys.forgetTableInfo();
    server::BuildOptions options;
    EXPECT_DB(server::applySchema(dm->conSys, biz, options));
    const QStringList sheet = biz.tableInfo(QStringLiteral("VuzDb.pd_shiph")).columns;
    // Names are compared without regard to case, since databases differ in how they report a name
    // that was created unquoted.
    for (const char* column : {"CNO", "sumqty", "shipcount", "imempid", "ph28", "relshipid", "chk2"})
        EXPECT_TRUE(sheet.contains(QString::fromLatin1(column), Qt::CaseInsensitive)) << column;
    const QStringList trip = biz.tableInfo(QStringLiteral("VuzDb.pd_shipb")).columns;
    for (const char* column : {"formulaid2", "pb22", "pb23", "pb31", "lossqty", "backtime"})
        EXPECT_TRUE(trip.contains(QString::fromLatin1(column), Qt::CaseInsensitive)) << column;
    // The old row survived, so columns were added to the table and it was not built anew.
    EXPECT_EQ(stored(QStringLiteral("select engname from pd_shiph")).toString(), QStringLiteral("老工程"));
    EXPECT_EQ(stored(QStringLiteral("select shipcount from pd_shiph")).toInt(), 2);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select sumqty from pd_shiph")).toDouble(), 14.5);
    // Five pairs of truck and driver: the four main drivers, and D004 by his card for C01. This
    // shows that the view was created again and works on the fixture's rows.
    EXPECT_EQ(stored(QStringLiteral("select count(*) from VPm_CarDriver")).toInt(), 5);
}

// The demo is built over the fixture's rows and checked as a whole: complete sheets, totals that
// agree with the trips, balanced quantities, numbering that can go on, and a ticket that prints.
TEST_F(ShippingTest, DemoSheetsAndTripsBalanceAndCarryTheirTotals) {
    server::BuildOptions options;
    options.demo = true;
    EXPECT_DB(server::applySchema(dm->conSys, dm->dbcon, options));
    const QString today = QStringLiteral("PH") + QDate::currentDate().toString(QStringLiteral("yyMMdd"));
    EXPECT_EQ(stored(QStringLiteral("select count(*) from pd_shiph where shipid like 'PH0000%'")).toInt(), 4);
    EXPECT_EQ(
        stored(QStringLiteral("select count(*) from pd_shiph where shipid like '") + today + "%'").toInt(),
        19);  // three here and the dispatch centre's sixteen
    EXPECT_EQ(
        stored(QStringLiteral("select count(*) from pd_shiph where CNO is null or invitem is null")).toInt(),
        0);
    EXPECT_GE(stored(QStringLiteral("select count(*) from PD_ShipA")).toInt(), 6);
    EXPECT_GE(stored(QStringLiteral("select count(*) from PD_ShipC")).toInt(), 3);
    // Every sheet's totals are its trips'; every trip of today's sheets balances.
    EXPECT_EQ(
        stored(
            QStringLiteral(
                "select count(*) from pd_shiph h where h.shipcount <> (select count(*) from pd_shipb b where "
                "b.shipid = h.shipid and b.factid = h.factid) or abs(h.sumqty - (select "
                "coalesce(sum(b.shipqty), 0) "
                "from pd_shipb b where b.shipid = h.shipid and b.factid = h.factid)) > 0.001"))
            .toInt(),
        0);
    // The balance rule written in SQL: returned and lost quantities are taken off, the other parts
    // are added. Nulls count as 0, as empty fields do on the screen; without coalesce one null
    // would make the whole sum null and hide the row from the count.
    EXPECT_EQ(
        stored(QStringLiteral("select count(*) from pd_shipb where abs(shipqty - (coalesce(mixqty, 0) + "
                              "coalesce(pb27, 0) + coalesce(adjustqty, 0) + coalesce(backout, 0) + "
                              "coalesce(leaveout, 0) + coalesce(pb22, 0) - coalesce(backqty, 0) - "
                              "coalesce(lossqty, 0))) > 0.001 and shipid like '") +
               today + "%'")
            .toInt(),
        0);
    EXPECT_EQ(stored(QStringLiteral("select count(*) from pd_shipb where formulaid2 is not null")).toInt(),
              1);
    // The next sheet of today is numbered above the demo's.
    EXPECT_EQ(dm->NewBillNo(QStringLiteral("生产任务单"), QStringLiteral("01"), QDateTime::currentDateTime()),
              today + "020");

    // A ticket of today's first sheet prints to PDF through the shipped layout.
    ASSERT_TRUE(QFile::copy(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("report/invoice.rls")),
        TfrmPMship::layoutPath()));
    const QString pdf = QDir(folder()).filePath(QStringLiteral("demo-ticket.pdf"));
    report::setPrinterSetup([pdf](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    });
    auto f = open<TfrmPMship>(QStringLiteral("调度出货作业"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    // The sheet is located by its number, as its place in the list depends on the other sheets of
    // the day.
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("shipid")}, {QString(today + "001")}));
    EXPECT_EQ(f->qryShipb.recordCount(), 3);
    f->btnprint->click();
    EXPECT_TRUE(user->texts().isEmpty()) << user->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    // The name is read from the table instead of being written out, because the demo may hold
    // another name for S001 than the fixture.
    EXPECT_EQ(f->qryHead.value(QStringLiteral("业务员")).toString(),
              stored(QStringLiteral("select empname from hr_employee where empid = 'S001'")).toString());
}

}  // namespace
