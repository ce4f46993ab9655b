// Mixer-truck weighing on the real databases: the computed weights, the load a weighed truck
// carries (PPd_GetBanCheBangData), and the screen weighing a truck out and back over a
// pseudo-terminal standing in for the weighbridge indicator.
#include "dispatch/UPmBanCheBang.h"
#include "framework/core/inifile.h"
#include "framework/db/storedproc.h"
#include "framework/lib/pondlink.h"
#include "framework/ui/dateedit.h"
#include "tests/support/indicator.h"
#include "tests/support/menuscreen.h"
#include "tests/support/testdb.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include <pty.h>
#include <termios.h>
#include <unistd.h>

using namespace torva;
using dispatch::TfrmPmBanCheBang;

namespace {

using torva::test::Indicator;
using torva::test::waitFor;

// Each row is one case and k names the failing row. In the first, 40000 less the standard tare
// 14000 less the caked 200 gives 25800, and dividing by 2400 gives 10.75. The concrete weight
// rests on the standard tare, not the weighed one, so the second row changes only the net: 40000 -
// 14150 = 25850.
TEST(WeighingWeights, NetConcreteAndVolume) {
    struct Case {
        QVariant gross, tare, standardTare, caked;
        // An empty optional means no weight can be computed, which the cases keep apart from a
        // computed 0.
        std::optional<double> net, concrete, volume;
    };
    const std::vector<Case> cases = {
        {40000, QVariant(), 14000, 200, std::nullopt, 25800, 10.75},
        {40000, 14150, 14000, 200, 25850, 25800, 10.75},
        {QVariant(), 14150, 14000, 200, std::nullopt, std::nullopt, std::nullopt},  // tare only
        {38000, 14000, QVariant(), QVariant(), 24000, 38000, 15.83},                // empties count as 0
        {QStringLiteral(""), 14000, 14000, 0, std::nullopt, std::nullopt, std::nullopt},
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        const dispatch::WeighingResult r =
            dispatch::WeighingWeights(c.gross, c.tare, c.standardTare, c.caked);
        EXPECT_EQ(r.carjzl, c.net) << k;
        EXPECT_EQ(r.tzzl, c.concrete) << k;
        EXPECT_EQ(r.tzhfl, c.volume) << k;
    }
}

// The text is split at every semicolon, so no literal in it may contain one. The rows are rivals
// for one lookup: trips 4 and 5 of PH2 share a departure, PH1 trip 2 has none, and PH3 belongs to
// plant 02. PH1 trip 3 carries yesterday's shipdate but a departure time of today, so only
// shipdate can rule it out.
constexpr char16_t kTrips[] =
    uR"(
insert into pub_car (compid, carid, carlist, empid, carw, useing) values ('01', 'C01', '1', 'D001', 14000, '1');
insert into pd_shiph (compid, factid, shipid, engname) values ('01', '01', 'PH1', '一号工程'), ('01', '01', 'PH2', '二号工程'),
  ('01', '02', 'PH3', '分厂工程');
insert into pd_shipb (compid, factid, shipid, bodyno, shipdate, carid, empid, shiptime) values
  ('01', '01', 'PH1', 1, :today, 'C01', 'D001', :early),
  ('01', '01', 'PH2', 4, :today, 'C01', 'D002', :late),
  ('01', '01', 'PH2', 5, :today, 'C01', 'D003', :late),
  ('01', '01', 'PH1', 2, :today, 'C01', 'D001', null),
  ('01', '02', 'PH3', 1, :today, 'C01', 'D009', :latest),
  ('01', '01', 'PH1', 3, :yesterday, 'C01', 'D001', :latest);
insert into Pd_BanCheBang (djbh, factid, ddate, carid, jkzl) values
  ('GB1', '01', :before, 'C01', 150), ('GB2', '01', :evenEarlier, 'C01', 90), ('GB3', '01', :after, 'C01', 999);
)";

class WeighingTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        const QDate today = QDate::currentDate();
        // Noon is a fixed point between the fixture's weighings at 08:00 and 10:00 and the one at
        // 13:00, whatever the clock says when the test runs.
        now = QDateTime(today, QTime(12, 0));
        const db::Params values{
            {QStringLiteral("today"), today.toString(QStringLiteral("yyyyMMdd"))},
            {QStringLiteral("yesterday"), today.addDays(-1).toString(QStringLiteral("yyyyMMdd"))},
            {QStringLiteral("early"), QDateTime(today, QTime(7, 0))},
            {QStringLiteral("late"), QDateTime(today, QTime(9, 0))},
            {QStringLiteral("latest"), QDateTime(today, QTime(11, 0))},
            {QStringLiteral("before"), QDateTime(today, QTime(10, 0))},
            {QStringLiteral("evenEarlier"), QDateTime(today, QTime(8, 0))},
            {QStringLiteral("after"), QDateTime(today, QTime(13, 0))}};
        // One set of values serves all the statements, each using only the names it mentions. The
        // line break after the last semicolon survives SkipEmptyParts, hence the trimmed check.
        for (const QString& statement :
             QString::fromUtf16(kTrips).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!statement.trimmed().isEmpty())
                EXPECT_DB(dm->dbcon.exec(statement, values));
    }

    // The moment goes in with its time of day, not just its date, because the time decides which
    // earlier weighing supplies the caked weight.
    db::ResultSet currentLoad(const QString& factid, const QDateTime& when, const QString& carid) {
        db::StoredProc p(dm->dbcon, QStringLiteral("PPd_GetBanCheBangData"));
        p.addParam(QStringLiteral("@factid"), db::ParamType::Text, 2, db::ParamDir::Input, factid);
        p.addParam(QStringLiteral("@ddate"), db::ParamType::Date, 0, db::ParamDir::Input, when);
        p.addParam(QStringLiteral("@carid"), db::ParamType::Text, 20, db::ParamDir::Input, carid);
        p.open();
        return p.takeResult();
    }

    QDateTime now;
};

// The latest departure decides, then the highest trip; a trip without a departure comes last; other
// plants and days do not count; the caked weight is the one of the latest earlier weighing.
TEST_F(WeighingTest, TheLoadIsTheLatestDepartureOfThePlantThatDay) {
    db::ResultSet rs;
    EXPECT_DB(rs = currentLoad(QStringLiteral("01"), now, QStringLiteral("C01")));
    ASSERT_EQ(rs.rows.size(), 1u);
    // Reads from the first row of whatever rs holds, so it relies on the row count asserted just
    // before.
    const auto at = [&rs](const char* column) {
        return rs.rows[0][size_t(rs.indexOf(QString::fromLatin1(column)))];
    };
    // Trips 4 and 5 both left at 09:00 and the higher number wins. The 11:00 departures of plant
    // 02 and of yesterday's trip would have won otherwise.
    EXPECT_EQ(at("shipid").toString(), QStringLiteral("PH2"));
    EXPECT_EQ(at("bodyno").toInt(), 5);
    EXPECT_EQ(at("empid").toString(), QStringLiteral("D003"));
    EXPECT_EQ(at("engName").toString(), QStringLiteral("二号工程"));
    EXPECT_DOUBLE_EQ(at("carw").toDouble(), 14000);
    // Of 90 at 08:00 and 150 at 10:00 the later counts; 999 at 13:00 lies after noon.
    EXPECT_DOUBLE_EQ(at("jkzl").toDouble(), 150);

    EXPECT_DB(
        rs = currentLoad(QStringLiteral("01"), QDateTime(now.date(), QTime(7, 30)), QStringLiteral("C01")));
    ASSERT_EQ(rs.rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rs.rows[0][size_t(rs.indexOf(QStringLiteral("jkzl")))].toDouble(), 0);  // none earlier

    // A day without trips gives no row at all, rather than the load of the day before; an unknown
    // truck does the same.
    EXPECT_DB(rs = currentLoad(QStringLiteral("01"), now.addDays(1), QStringLiteral("C01")));
    EXPECT_TRUE(rs.rows.empty());
    EXPECT_DB(rs = currentLoad(QStringLiteral("01"), now, QStringLiteral("C99")));
    EXPECT_TRUE(rs.rows.empty());
}

// The stages build on each other: the record added first is saved with its gross, edited for the
// tare and finally found by the query.
TEST_F(WeighingTest, TheScreenWeighsATruckOutAndBack) {
    // Declared before the screen so that it is destroyed after it, even when an assertion ends the
    // test early.
    Indicator indicator;
    ASSERT_TRUE(indicator.ok());
    const QString ini = folder() + QStringLiteral("/pond.ini");
    // The row in MM_pond names port 2, and this entry maps COM2 to the pseudo-terminal, so the
    // screen opens the indicator instead of a real port.
    core::IniFile(ini).writeString(QStringLiteral("MSCOMM"), QStringLiteral("COM2"), indicator.path());
    EXPECT_DB(dm->dbcon.exec(
        QStringLiteral(
            "insert into MM_pond (FactID, pondname, port, rate, parity, begbit, endbit, inputmode, bits, "
            "flag, seq) values (:f, '地磅', '2', '9600', 'N', '8', '1', 'Text', '8', '=', '正')"),
        {{QStringLiteral("f"), dm->FactID}}));

    std::unique_ptr<TfrmPmBanCheBang> screen =
        test::openMenuScreen<TfrmPmBanCheBang>(*dm, QStringLiteral("搅拌车过磅作业"));
    ASSERT_TRUE(screen);
    screen->pond().setIniPath(ini);
    EXPECT_EQ(screen->dtpBegin->value().date(), QDate::currentDate().addDays(-7));
    EXPECT_GE(screen->cbbGblx->count(), 3);  // none, 出厂过磅, 回厂过磅

    // No reading yet: the take buttons leave the weighing alone.
    screen->spdQueryClick();
    screen->spdAddClick();
    ASSERT_EQ(screen->qryMain.state(), db::Dataset::State::Insert);
    // Kept because it is the key by which the saved row is read back further down.
    const QString djbh = screen->qryMain.value(QStringLiteral("djbh")).toString();
    EXPECT_TRUE(
        djbh.startsWith(QStringLiteral("GB") + QDate::currentDate().toString(QStringLiteral("yyMMdd"))))
        << djbh.toStdString();
    screen->qryMain.setValue(QStringLiteral("gblx"), QStringLiteral("01"));
    screen->qryMain.setValue(QStringLiteral("carid"), QStringLiteral("C01"));
    // Called directly in place of the user leaving the truck field; it fills in the trip and the
    // standard tare 14000 from the fixture.
    screen->caridExit();
    EXPECT_EQ(screen->qryMain.value(QStringLiteral("shipid")).toString(), QStringLiteral("PH2"));
    EXPECT_DOUBLE_EQ(screen->qryMain.value(QStringLiteral("cbzzl")).toDouble(), 14000);
    screen->BitBtn1->click();
    EXPECT_TRUE(screen->qryMain.value(QStringLiteral("carzzl")).isNull());

    // Open, a gross reading, taken.
    screen->btnOpen->click();
    ASSERT_TRUE(screen->pond().isOpen()) << qPrintable(user->texts().join(QLatin1Char('|')));
    EXPECT_FALSE(screen->btnOpen->isEnabled());
    EXPECT_TRUE(screen->btnClose->isEnabled());
    indicator.send("ST,GS,=40000.0kg");
    // The reading arrives asynchronously through the terminal, so the test polls until the screen
    // shows it; a click before that would find no reading.
    ASSERT_TRUE(waitFor([&] { return screen->edtPond->text() == QStringLiteral("40000"); }));
    screen->BitBtn1->click();
    EXPECT_DOUBLE_EQ(screen->qryMain.value(QStringLiteral("carzzl")).toDouble(), 40000);
    EXPECT_TRUE(screen->qryMain.value(QStringLiteral("dotime")).toDateTime().isValid());
    // Both weights are set outright so that the expected 25800 does not depend on what the truck
    // lookup filled in.
    screen->qryMain.setValue(QStringLiteral("jkzl"), 200);
    screen->qryMain.setValue(QStringLiteral("cbzzl"), 14000);
    screen->spdSaveClick();
    ASSERT_EQ(screen->qryMain.state(), db::Dataset::State::Browse)
        << qPrintable(user->texts().join(QLatin1Char('|')));
    // Reads the database rather than the dataset, so it proves what was saved. A column name
    // cannot be a bound parameter and is put in with arg; the number is bound.
    const auto stored = [&](const char* column) {
        return dm->dbcon.scalar(
            QStringLiteral("select %1 from Pd_BanCheBang where djbh = :d").arg(QLatin1String(column)),
            {{QStringLiteral("d"), djbh}});
    };
    EXPECT_DOUBLE_EQ(stored("tzzl").toDouble(), 25800);
    EXPECT_DOUBLE_EQ(stored("tzhfl").toDouble(), 10.75);
    // Without a tare there is no net weight yet, though the concrete weight is already known.
    EXPECT_TRUE(stored("carjzl").isNull());

    // Back: the tare, taken in edit; the net follows at the save.
    indicator.send("ST,GS,=14150.0kg");
    // Until the new reading is in, the field still shows 40000, and that would be taken as the
    // tare.
    ASSERT_TRUE(waitFor([&] { return screen->edtPond->text() == QStringLiteral("14150"); }));
    screen->spdEditClick();
    screen->BitBtn2->click();
    screen->spdSaveClick();
    // The gross comes from the first save: 40000 - 14150 = 25850.
    EXPECT_DOUBLE_EQ(stored("carjzl").toDouble(), 25850);
    EXPECT_TRUE(stored("ditime").toDateTime().isValid());

    // Close twice; a reading from before the close is not taken after it.
    user->clear();
    screen->btnClose->click();
    EXPECT_TRUE(screen->btnOpen->isEnabled());
    // The second close calls the method itself, so it does not depend on the button being enabled;
    // it only reports that the port is already closed.
    screen->ClosePort();
    EXPECT_EQ(user->texts(),
              (QStringList{QStringLiteral("2号串口已经关闭!"), QStringLiteral("2号串口已经是关闭状态!")}));
    screen->spdEditClick();
    // 15000 differs from the last reading, 14150, so a stale reading being taken would show. The
    // cancel afterwards keeps this value out of the database.
    screen->qryMain.setValue(QStringLiteral("carkzl"), 15000);
    screen->BitBtn2->click();
    EXPECT_DOUBLE_EQ(screen->qryMain.value(QStringLiteral("carkzl")).toDouble(), 15000);
    screen->spdCancelClick();

    // The query: the day's weighings of the truck and type.
    screen->edtCarid->setText(QStringLiteral("C01"));
    screen->cbbGblx->setCurrentIndex(1);
    screen->spdQueryClick();
    // Only the record saved above has a type; the three fixture weighings of the same truck were
    // inserted without one.
    EXPECT_EQ(screen->qryMain.recordCount(), 1);
    screen->spdClearClick();
    EXPECT_TRUE(screen->edtCarid->text().isEmpty());
    EXPECT_EQ(screen->cbbGblx->currentIndex(), 0);
    // Clearing resets the fields, and the query has to run again to apply them: three fixture rows
    // plus the saved one make 4.
    screen->spdQueryClick();
    EXPECT_EQ(screen->qryMain.recordCount(), 4);  // with the three of the fixture

    // Closing the screen releases the port: another link opens it at once.
    screen->btnOpen->click();
    ASSERT_TRUE(screen->pond().isOpen());
    screen.reset();
    lib::PondLink other;
    other.setIniPath(ini);
    user->clear();
    EXPECT_TRUE(other.openPort(dm->dbcon, dm->FactID)) << qPrintable(user->texts().join(QLatin1Char('|')));
}

}  // namespace
