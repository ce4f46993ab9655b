// Truck states kept by the trip procedures on the real databases: a new trip sends its truck out,
// the dispatch screen's save refuses a truck that is out, 出货补单作业 leaves it alone, and 回厂
// on the truck's trip or the deletion of that trip brings it back last in the plant.
#include "framework/db/storedproc.h"
#include "tests/support/testdb.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QProcess>

using namespace torva;

namespace {

// Places 1, 2 and 5 leave a gap on purpose: a truck coming back goes behind the highest place, so
// the tests expect 6 and not 4, which counting the trucks would give. S1 and S2 are two sheets of
// the same day, so that one truck can be wanted by both.
constexpr char16_t kRows[] =
    uR"(insert into pub_car (compid, carid, carlist, useing, car16, shippb13) values ('01', 'C01', '1', '1', 'P', 1),
  ('01', 'C02', '1', '1', 'P', 2), ('01', 'C03', '1', '1', 'P', 5);
insert into pd_shiph (compid, factid, shipid, saletype, shipdate, formulaid, preQty, chk1) values
  ('01', '01', 'S1', 'SH', '20260101', 'C30-01', 30, 'N'), ('01', '01', 'S2', 'SH', '20260101', 'C30-01', 30, 'N');)";

// save() passes each of these to Pd_SaveTrip with an '@' in front. A column added here must also
// be made known to typeOf and sizeOf, because neither complains about a name it lacks.
constexpr const char* kTripColumns[] = {
    "formulaid", "formulaid2", "shipqty", "carid",   "empid",    "banji",   "mixqty",   "pb22",   "leaveout",
    "backout",   "adjustqty",  "pb27",    "lossqty", "leaveqty", "backqty", "shiptime", "atime",  "ltime",
    "backtime",  "pb26",       "pb28",    "pb23",    "pb31",     "memo",    "updid",    "updtime"};

// A name not listed falls through to Number, as pb22 and lossqty are meant to. A new text or date
// column left out here would be bound as a number.
db::ParamType typeOf(const QLatin1String& c) {
    if (c == QLatin1String("shiptime") || c == QLatin1String("atime") || c == QLatin1String("ltime") ||
        c == QLatin1String("backtime") || c == QLatin1String("updtime"))
        return db::ParamType::Date;
    if (c == QLatin1String("formulaid") || c == QLatin1String("formulaid2") || c == QLatin1String("carid") ||
        c == QLatin1String("empid") || c == QLatin1String("banji") || c == QLatin1String("pb31") ||
        c == QLatin1String("memo") || c == QLatin1String("updid"))
        return db::ParamType::Text;
    return db::ParamType::Number;
}

// Only the text columns of typeOf have a length here; numbers and dates get 0. The two lists must
// agree, or a text parameter is declared with length 0.
int sizeOf(const QLatin1String& c) {
    if (c == QLatin1String("formulaid") || c == QLatin1String("formulaid2"))
        return 30;
    if (c == QLatin1String("carid") || c == QLatin1String("empid"))
        return 20;
    if (c == QLatin1String("banji") || c == QLatin1String("pb31"))
        return 1;
    if (c == QLatin1String("memo"))
        return 200;
    if (c == QLatin1String("updid"))
        return 50;
    return 0;
}

}  // namespace

// Each test starts from the rows of kRows, acts through save() and remove(), which call the real
// procedures, and then reads the tables back with truck() and trips(). The rules under test
// therefore live in the database and not in this class.
class CarStateTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kRows)));
    }
    // Saves a trip as the screens do: @bodyno 0 adds one; the refusal, empty when it was saved.
    QString save(const QString& shipid, const QString& carid, const QString& carstate, qlonglong bodyno = 0,
                 const QVariant& backtime = QVariant()) {
        db::StoredProc p(dm->dbcon, QStringLiteral("Pd_SaveTrip"));
        p.addParam(QStringLiteral("@compid"), db::ParamType::Text, 2, db::ParamDir::Input,
                   QStringLiteral("01"));
        p.addParam(QStringLiteral("@factid"), db::ParamType::Text, 2, db::ParamDir::Input,
                   QStringLiteral("01"));
        p.addParam(QStringLiteral("@shipid"), db::ParamType::Text, 20, db::ParamDir::Input, shipid);
        // The parameter is declared in both directions, but the number handed back is not read
        // here. Tests that change a trip later count on the numbering per sheet: the first trip
        // saved on S1 is 1, the second is 2.
        p.addParam(QStringLiteral("@bodyno"), db::ParamType::Integer, 0, db::ParamDir::InputOutput, bodyno);
        p.addParam(QStringLiteral("@counter"), db::ParamType::Integer, 0, db::ParamDir::Input, 0);
        p.addParam(QStringLiteral("@message"), db::ParamType::Text, 100, db::ParamDir::Input, QString());
        for (const char* column : kTripColumns) {
            const QLatin1String c(column);
            // Columns not named below go out as an invalid QVariant, so the procedure still gets
            // its full set of parameters.
            QVariant value;
            // Every trip carries 9, which is what makes the total of two trips 18 in the test of
            // VPm_CarStates.
            if (c == QLatin1String("shipqty") || c == QLatin1String("mixqty"))
                value = 9;
            else if (c == QLatin1String("carid"))
                value = carid;
            else if (c == QLatin1String("shiptime"))
                value = QDateTime(QDate(2026, 1, 1), QTime(8, 0));
            else if (c == QLatin1String("backtime"))
                value = backtime;
            p.addParam(QLatin1Char('@') + QString::fromLatin1(column), typeOf(c), sizeOf(c),
                       db::ParamDir::Input, value);
        }
        // The value selects the behaviour: "Y" is the dispatch screen's save, which refuses a
        // truck that is out, "N" leaves the truck alone, and an empty value sends the truck
        // without refusing.
        p.addParam(QStringLiteral("@carstate"), db::ParamType::Text, 1, db::ParamDir::Input, carstate);
        try {
            // A refusal by the procedure arrives as a DbError and becomes the return value, so a
            // test can compare the exact text. Any other database error comes back the same way
            // and shows up in the failed comparison with an empty string.
            p.execute();
        } catch (const db::DbError& e) {
            return e.message();
        }
        return {};
    }
    void remove(const QString& shipid, qlonglong bodyno) {
        db::StoredProc p(dm->dbcon, QStringLiteral("Pd_DeleteTrip"));
        p.addParam(QStringLiteral("@compid"), db::ParamType::Text, 2, db::ParamDir::Input,
                   QStringLiteral("01"));
        p.addParam(QStringLiteral("@factid"), db::ParamType::Text, 2, db::ParamDir::Input,
                   QStringLiteral("01"));
        p.addParam(QStringLiteral("@shipid"), db::ParamType::Text, 20, db::ParamDir::Input, shipid);
        p.addParam(QStringLiteral("@bodyno"), db::ParamType::Integer, 0, db::ParamDir::Input, bodyno);
        p.addParam(QStringLiteral("@message"), db::ParamType::Text, 100, db::ParamDir::Input, QString());
        EXPECT_DB(p.execute());
    }
    // car16, shipid and shippb13 of a truck, as one text.
    QString truck(const QString& carid) {
        db::ResultSet r;
        EXPECT_DB(r = dm->dbcon.select(
                      QStringLiteral("select car16, shipid, shippb13 from pub_car where carid = :c"),
                      {{QStringLiteral("c"), carid}}));
        // Tells a truck missing from pub_car apart from one whose fields are empty: the first
        // gives "none", the second something like "P//2".
        if (r.rows.empty())
            return QStringLiteral("none");
        return r.rows.front()[0].toString().trimmed() + QLatin1Char('/') +
               r.rows.front()[1].toString().trimmed() + QLatin1Char('/') + r.rows.front()[2].toString();
    }
    // Counts by sheet number alone, without company or plant, which is enough because kRows uses
    // each sheet number once.
    int trips(const QString& shipid) {
        QVariant v;
        EXPECT_DB(v = dm->dbcon.scalar(QStringLiteral("select count(*) from pd_shipb where shipid = :s"),
                                       {{QStringLiteral("s"), shipid}}));
        return v.toInt();
    }
};

TEST_F(CarStateTest, DispatchScreenSendsATruckOnlyWhileItIsInThePlant) {
    EXPECT_EQ(save(QStringLiteral("S1"), QStringLiteral("C01"), QStringLiteral("Y")), QString());
    // State U, sheet S1, and place 1 as seeded: going out does not change the truck's place.
    EXPECT_EQ(truck(QStringLiteral("C01")), QStringLiteral("U/S1/1"));
    EXPECT_EQ(save(QStringLiteral("S2"), QStringLiteral("C01"), QStringLiteral("Y")),
              QStringLiteral("车辆C01正在执行出货单S1，不能重复派车！"));
    // The refused save must leave no trip row behind; checking the message alone would not show
    // that.
    EXPECT_EQ(trips(QStringLiteral("S2")), 0);
    // A truck not in the vehicle master is left alone and never refused.
    EXPECT_EQ(save(QStringLiteral("S2"), QStringLiteral("X99"), QStringLiteral("Y")), QString());
    // The trip on X99 was accepted, yet the procedure did not add the truck to pub_car.
    EXPECT_EQ(truck(QStringLiteral("X99")), QStringLiteral("none"));
}

TEST_F(CarStateTest, TripScreenNeverRefusesAndSupplementLeavesTheTruck) {
    EXPECT_EQ(save(QStringLiteral("S1"), QStringLiteral("C01"), QString()), QString());
    // C01 is still out on S1 here. With "Y" this save would be refused; with an empty state the
    // truck simply moves on to S2.
    EXPECT_EQ(save(QStringLiteral("S2"), QStringLiteral("C01"), QString()), QString());
    EXPECT_EQ(truck(QStringLiteral("C01")), QStringLiteral("U/S2/1"));
    EXPECT_EQ(save(QStringLiteral("S1"), QStringLiteral("C02"), QStringLiteral("N")), QString());
    // The trip itself was saved, but C02 keeps its state P, has no sheet and stays at place 2.
    EXPECT_EQ(truck(QStringLiteral("C02")), QStringLiteral("P//2"));
}

TEST_F(CarStateTest, BackOnItsLatestTripOrDeletingItPutsTheTruckLastInThePlant) {
    // These two are ASSERTs because the steps below address the trips by number: C01 is trip 1 and
    // C02 is trip 2 of S1.
    ASSERT_EQ(save(QStringLiteral("S1"), QStringLiteral("C01"), QStringLiteral("Y")), QString());
    ASSERT_EQ(save(QStringLiteral("S1"), QStringLiteral("C02"), QStringLiteral("Y")), QString());
    const QDateTime back(QDate(2026, 1, 1), QTime(10, 0));
    // 回厂 saved on trip 1 of C01 puts it behind the highest in the plant (C03, 5).
    EXPECT_EQ(save(QStringLiteral("S1"), QStringLiteral("C01"), QStringLiteral("Y"), 1, back), QString());
    // C02 is out, so the highest place in the plant is the 5 of C03, and C01 gets 5 + 1 = 6. The
    // sheet number stays on the truck after its return.
    EXPECT_EQ(truck(QStringLiteral("C01")), QStringLiteral("P/S1/6"));
    // Sent again on S2; 回厂 saved again on the old trip of S1 changes nothing.
    ASSERT_EQ(save(QStringLiteral("S2"), QStringLiteral("C01"), QStringLiteral("Y")), QString());
    EXPECT_EQ(save(QStringLiteral("S1"), QStringLiteral("C01"), QStringLiteral("Y"), 1, back), QString());
    // The truck now belongs to S2, so a return on S1 must not bring it in. Its place 6 remains
    // from the earlier return.
    EXPECT_EQ(truck(QStringLiteral("C01")), QStringLiteral("U/S2/6"));
    // Deleting the trip C02 is out on brings it back behind C03 (C01 is out again).
    remove(QStringLiteral("S1"), 2);
    // C01 also holds 6 but is out, so it does not count: the highest in the plant is again 5, and
    // C02 gets 6 and not 7.
    EXPECT_EQ(truck(QStringLiteral("C02")), QStringLiteral("P/S1/6"));
}

TEST_F(CarStateTest, CarStatesViewShowsEachTripsLatestStage) {
    ASSERT_EQ(save(QStringLiteral("S1"), QStringLiteral("C01"), QString()), QString());
    ASSERT_EQ(save(QStringLiteral("S1"), QStringLiteral("C02"), QString()), QString());
    // Trip 2 is saved again with a return time, while trip 1 has none; this is the only difference
    // between the two stages expected below.
    ASSERT_EQ(save(QStringLiteral("S1"), QStringLiteral("C02"), QString(), 2,
                   QDateTime(QDate(2026, 1, 1), QTime(10, 0))),
              QString());
    db::ResultSet r;
    EXPECT_DB(r = dm->dbcon.select(
                  QStringLiteral("select bodyno, carstates, tqty, tcnt from VPm_CarStates order by bodyno")));
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0][1].toString(), QStringLiteral("出厂"));
    EXPECT_EQ(r.rows[1][1].toString(), QStringLiteral("已回厂"));
    // The first row already carries the totals of both trips, 9 + 9 = 18 and a count of 2, not its
    // own 9 and 1.
    EXPECT_DOUBLE_EQ(r.rows[0][2].toDouble(), 18);
    EXPECT_EQ(r.rows[0][3].toInt(), 2);
}

// Two workstations send the same 50 trucks at once: each truck goes out once between them.
TEST_F(CarStateTest, TwoProcessesSendingTheSameTrucksSendEachOnce) {
    QStringList cars;
    // The trucks T0 to T49 start in state P. The letter T keeps them apart from the seeded C
    // trucks in the counts below.
    for (int k = 0; k < 50; ++k) cars << QStringLiteral("('01', 'T%1', '1', '1', 'P')").arg(k);
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("insert into pub_car (compid, carid, carlist, useing, car16) values ") +
                       cars.join(u',')));
    // The helper program is looked for beside the test executable, so it has to be built into the
    // same folder.
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tripsave"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password goes through the environment and is not among the arguments below.
    env.insert(QStringLiteral("TORVA_DB_PASSWORD"), settings.password);
    QProcess first, second;
    for (QProcess* p : {&first, &second}) {
        // Both processes get the same trucks but different sheets, S1 and S2, so every truck is
        // contested between two sheets.
        QStringList args{
            QStringLiteral("--server"), settings.server,
            QStringLiteral("--sysdb"),  settings.sysDb,
            QStringLiteral("--bizdb"),  settings.bizDb,
            QStringLiteral("--user"),   settings.user,
            QStringLiteral("--factid"), QStringLiteral("01"),
            QStringLiteral("--shipid"), p == &first ? QStringLiteral("S1") : QStringLiteral("S2"),
            QStringLiteral("--count"),  QStringLiteral("50"),
            QStringLiteral("--trucks")};
        if (test::onPostgres())
            args << QStringLiteral("--pgdatabase") << settings.pgDatabase;
        p->setProcessEnvironment(env);
        // start() does not wait for the process to end. Waiting inside this loop would run the two
        // one after the other and the test would no longer see them compete.
        p->start(program, args);
    }
    int refused = 0;
    for (QProcess* p : {&first, &second}) {
        ASSERT_TRUE(p->waitForFinished(300000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        // The processes report through their output: each occurrence of the word "refused" counts
        // as one refusal, so that wording is part of the test.
        refused += QString::fromUtf8(p->readAllStandardOutput()).count(QStringLiteral("refused"));
    }
    QVariant v;
    EXPECT_DB(v = dm->dbcon.scalar(QStringLiteral("select count(*) from pd_shipb where carid like 'T%'")));
    // Two processes with 50 trucks each make 100 attempts; 50 saved trips and 50 refusals account
    // for all of them, however the two interleave.
    EXPECT_EQ(v.toInt(), 50);
    EXPECT_EQ(refused, 50);
    // Fifty rows could still hold one truck twice and another not at all; fifty different trucks
    // among fifty rows rule that out.
    EXPECT_DB(v = dm->dbcon.scalar(
                  QStringLiteral("select count(distinct carid) from pd_shipb where carid like 'T%'")));
    EXPECT_EQ(v.toInt(), 50);
    // No filter on T is needed, because the seeded C trucks are not sent in this test and stay in
    // state P.
    EXPECT_DB(v = dm->dbcon.scalar(QStringLiteral("select count(*) from pub_car where car16 = 'U'")));
    EXPECT_EQ(v.toInt(), 50);
}
