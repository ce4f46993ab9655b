// The drivers' fuel bonus on the real databases: the month's calculation (which vehicles and lines
// count, the band, the money and its shares), the order of calculate, settle, post and their
// undoing as the server keeps it, the copy of the standards, and the three screens.
#include "fleet/UVfSbYpbyNew.h"
#include "fleet/UVfYhglBiaoZhun.h"
#include "fleet/UVfYhglCancel.h"
#include "fleet/UVfYhglMoney.h"
#include "framework/db/storedproc.h"
#include "framework/ui/dbedits.h"
#include "framework/ui/gridview.h"
#include "tests/support/menuscreen.h"
#include "tests/support/testdb.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>

using namespace torva;

namespace {

// November 2026, company 01, factory 01.
// - T1 (model 01, trucks): two audited lines of 200 L over 450 km each, one at 7.45 (the price of
//   1 October) and one at 7.745 (of 15 November): 400 L, 900 km, mean price 7.5975; its second
//   line was refused by the auditor but counts; an unaudited line, an October line and its
//   baseline do not. 30 trips of sheet H1 (12 km): 20 by E1, 10 by E2.
// - T2 (model 02): 100 L over 220 km at 10; one trip each by E1, E2 and E3.
// - P1 (model 03, a pump): 60 L at 10; pumped 100 m³ (E4, sheet H2, 8 km) and 50 m³ (E5, H3, 8 km).
// - T3 (model 09, no standard) is of factory 02 but configured to 01 since January; T4 of
//   factory 01 is configured to 02 before November and back to 01 only on 5 November.
constexpr char16_t kFixture[] =
    uR"(insert into pub_factory (compid, factid, factname, factprop) values ('01', '02', '二分厂', 3);
insert into pub_car (compid, carid, carlist, sycb, vendid, useing) values
  ('01', 'T1', '1', '01', '01', '1'), ('01', 'T2', '1', '01', '02', '1'), ('01', 'P1', '2', '01', '03', '1'),
  ('01', 'T3', '1', '02', '09', '1'), ('01', 'T4', '1', '01', '01', '1');
insert into Vf_CarPeiZhi (carid, bdate, factid, compid) values ('T3', '2026-01-01 00:00:00', '01', '01'),
  ('T4', '2025-01-01 00:00:00', '02', '01'), ('T4', '2026-11-05 00:00:00', '01', '01');
insert into Vf_Yhgl_Price (compid, factid, csbm, ypbm, gyrq, price) values
  ('01', '01', 'S1', 'Y01', '2026-10-01 00:00:00', 7.45), ('01', '01', 'S1', 'Y01', '2026-11-15 00:00:00', 7.745),
  ('01', '01', 'S1', 'Y02', '2026-10-01 00:00:00', 10);
insert into Vf_YhglZd (JYDH, JYRQ, factid, compid) values ('J1', '2026-11-10 00:00:00', '01', '01'),
  ('J2', '2026-11-20 00:00:00', '01', '01'), ('J0', '2026-10-28 00:00:00', '01', '01');
insert into Vf_YhglMx (JYDH, itemid, SBBM, CSBM, YHBM, KCSJ, JYSJ, BCJY, SJLC, shjg, shry) values
  ('ST001', 1, 'T1', null, null, null, '2026-11-01 08:00:00', 0, 0, null, null),
  ('J0', 1, 'T1', 'S1', 'Y01', 'E1', '2026-10-28 08:00:00', 50, 100, '1', '0001'),
  ('J1', 1, 'T1', 'S1', 'Y01', 'E1', '2026-11-10 08:00:00', 200, 450, '1', '0001'),
  ('J1', 2, 'T2', 'S1', 'Y02', 'E1', '2026-11-10 09:00:00', 100, 220, '1', '0001'),
  ('J1', 3, 'P1', 'S1', 'Y02', 'E4', '2026-11-10 10:00:00', 60, 30, '1', '0001'),
  ('J1', 4, 'T3', 'S1', 'Y02', 'E1', '2026-11-10 11:00:00', 80, 300, '1', '0001'),
  ('J1', 5, 'T4', 'S1', 'Y02', 'E1', '2026-11-10 12:00:00', 80, 300, '1', '0001'),
  ('J2', 1, 'T1', 'S1', 'Y01', 'E2', '2026-11-20 08:00:00', 200, 450, '0', '0001'),
  ('J2', 2, 'T1', 'S1', 'Y01', 'E2', '2026-11-21 08:00:00', 70, 150, null, null);
insert into pd_shiph (compid, factid, shipid, shipdate, miles, ordid) values ('01', '01', 'H1', '20261105', 12, 'O1'),
  ('01', '01', 'H2', '20261106', 8, 'O2'), ('01', '01', 'H3', '20261107', 8, 'O2'),
  ('01', '01', 'H4', '20261108', 5, 'O3'), ('01', '01', 'H0', '20261030', 5, 'O3');
insert into PD_ShipC (shipid, carid, empid, qty) values ('H2', 'P1', 'E4', 100), ('H3', 'P1', 'E5', 50),
  ('H0', 'P1', 'E4', 99);
insert into pd_shipb (compid, factid, shipid, bodyno, shipdate, carid, empid, shipqty, shiptime) values
  ('01', '01', 'H4', 1, '20261108', 'T2', 'E3', 8, '2026-11-08 08:00:00'),
  ('01', '01', 'H4', 2, '20261108', 'T2', 'E1', 8, '2026-11-08 09:00:00'),
  ('01', '01', 'H4', 3, '20261108', 'T2', 'E2', 8, '2026-11-08 10:00:00'),
  ('01', '01', 'H0', 1, '20261030', 'T1', 'E1', 8, '2026-10-30 10:00:00');
insert into Vf_YhglYHBZ (compid, factid, yymm, sbxh, yhdb, dbxs, dbjs, yhzb, zbxs, zbjs, yhgb, gbxs, gbjs) values
  ('01', '01', '202611', '01', 2.40, 0.50, 20, 2.10, 0.40, 10, 1.80, 0.30, 0),
  ('01', '01', '202611', '02', 2.00, 1.00, 0, 2.00, 1.00, 0, 2.00, 1.00, 0),
  ('01', '01', '202611', '03', 0.30, 1.00, 100, 0.50, 1.00, 50, 0.60, 1.00, 0);
insert into Vf_Yhgl_JieSuan (compid, factid, yymm) values ('01', '01', '202611');)";

// The fixture holds one settlement row, for this month of factory 01. As the default month of
// bonus() it lets a calculation run, while another month such as 202612 is refused until a row is
// added for it.
const QString kMonth = QStringLiteral("202611");

// Each test starts from the fixture's rows plus the 30 trips of T1 and drives the server through
// run() and bonus(). Results are read back from the tables as text with rows(), count() and
// monthStamps(), so a test checks what was stored and not just what a call returned.
class FuelBonusTest : public test::DbTest {
protected:
    // The base class sets up first because everything after it goes through dm. The script comes
    // before the trips, which refer to its vehicle T1 and its sheet H1.
    void SetUp() override {
        DbTest::SetUp();
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kFixture)));
        // The 30 trips are collected as value rows of one insert. The first row gets an empty
        // separator and the others a comma, so the list neither starts nor ends with one.
        QString trips;
        // Each arg() call fills the lowest placeholder still open, so the calls must follow the
        // order of the placeholders. Trips 1 to 20 go to E1 and 21 to 30 to E2, the shares of
        // 20/30 and 10/30 expected later. The hour is the trip number modulo 24, padded to two
        // digits: trip 9 is at 09:00, trip 24 at 00:00 and trip 25 at 01:00, all still on 5
        // November.
        for (int b = 1; b <= 30; ++b)
            trips +=
                QStringLiteral("%1('01', '01', 'H1', %2, '20261105', 'T1', '%3', 9, '2026-11-05 %4:00:00')")
                    .arg(b == 1 ? QString() : QStringLiteral(", "))
                    .arg(b)
                    .arg(b <= 20 ? QStringLiteral("E1") : QStringLiteral("E2"))
                    .arg(b % 24, 2, 10, QLatin1Char('0'));
        EXPECT_DB(
            dm->dbcon.exec(QStringLiteral("insert into pd_shipb (compid, factid, shipid, bodyno, shipdate, "
                                          "carid, empid, shipqty, shiptime) values ") +
                           trips));
    }
    // Runs a procedure with the values given; the server's refusal, or empty.
    QString run(const QString& name, const QVariantList& values, db::ResultSet* result = nullptr) {
        // The parameters' names, types, sizes and directions come from the registered definition,
        // so callers pass the bare values in the order in which the procedure declares them.
        const db::ProcDef* def = db::ServerRegistry::instance().find(name);
        EXPECT_TRUE(def) << name.toStdString();
        // EXPECT_TRUE records the failure but does not leave the method, so this return keeps the
        // missing definition from being dereferenced. The text is not empty, so a caller expecting
        // success fails too.
        if (!def)
            return QStringLiteral("no procedure");
        db::StoredProc proc(dm->dbcon, name);
        // Values are matched by position. The list must hold at least one value per declared
        // parameter, since at() does not accept an index beyond the end.
        for (size_t i = 0; i < def->params.size(); ++i)
            proc.addParam(def->params[i].name, def->params[i].type, def->params[i].size, def->params[i].dir,
                          values.at(qsizetype(i)));
        try {
            proc.open();
            // The result set is taken only when the caller asked for it and the procedure gave
            // one; otherwise the caller's object stays as it was.
            if (result && !proc.results().empty())
                *result = proc.takeResult();
        } catch (const db::DbError& e) {
            // A refusal is returned as text instead of being thrown, so one comparison covers both
            // outcomes: an empty string means the procedure ran, anything else is the server's own
            // message.
            return e.message();
        }
        return {};
    }
    // The flag picks the step: 1 calculates, 2 settles, 3 posts, 5 undoes the posting, 6 undoes
    // the settlement, and 0 returns the calculated rows. Company 01 is fixed; month, factory and
    // user can be changed, but a different user means giving the month and factory as well.
    QString bonus(int flag, const QString& yymm = kMonth, const QString& factid = QStringLiteral("01"),
                  const QString& userid = QStringLiteral("0001")) {
        return run(QStringLiteral("PVf_CalcOilBouns"), {QStringLiteral("01"), factid, yymm, flag, userid});
    }
    // Turns each row into one line of cells joined by spaces, so a whole table can be compared
    // with a list of strings. The order of the lines is the query's, so a query that may give
    // several rows needs an order by.
    QStringList rows(const QString& sql) {
        QStringList out;
        db::ResultSet rs;
        EXPECT_DB(rs = dm->dbcon.select(sql));
        for (const db::Row& r : rs.rows) {
            QStringList cells;
            // A null becomes a dash, which keeps it apart from a zero. Numbers are written with at
            // most 12 significant digits and no trailing zeros, so 0.50 reads 0.5 and the last
            // bits of a binary fraction do not show. Other values are trimmed, so the padding of
            // fixed-width columns does not matter.
            for (const QVariant& v : r)
                cells << (v.isNull() ? QStringLiteral("-")
                          : v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong ||
                                  v.typeId() == QMetaType::Int
                              ? QString::number(v.toDouble(), 'g', 12)
                              : v.toString().trimmed());
            out << cells.join(QLatin1Char(' '));
        }
        return out;
    }
    int count(const QString& sql) {
        QVariant v;
        EXPECT_DB(v = dm->dbcon.scalar(sql));
        // toInt() gives 0 for a null, so a count expected to be 0 does not tell an empty table
        // from a query without a value.
        return v.toInt();
    }
    // Gives the user who settled and the user who posted, with a dash for a step not done: "- -"
    // is an open month, "0001 -" a settled one and "0001 0001" a posted one.
    QString monthStamps() {
        const QStringList r =
            rows(QStringLiteral("select coalesce(jsry, '-'), coalesce(pzry, '-') from Vf_Yhgl_JieSuan where "
                                "factid = '01' and yymm = '202611'"));
        // value(0) returns an empty string when the month has no row, where indexing the empty
        // list would be invalid. The empty string differs from "- -", so a missing month is not
        // mistaken for an open one.
        return r.value(0);
    }
};

// The average work per job picks the band with the highest base it reaches. T1 drove 30 trips of
// 12 km, 360 km in all, so its average of 12 misses the base of 20 and reaches that of 10: 2.10 km
// per litre at a factor of 0.40. 900 km should take 900 / 2.1 = 428.57 L; less the 400 L used,
// 28.57 L are saved. The money is 28.57 × 7.5975 × 0.4 = 86.82. The litres are rounded first:
// unrounded they would give 86.83.
TEST_F(FuelBonusTest, CalculationTakesTheBandAndSharesTheMoneySaved) {
    // A pump is measured the other way round, in litres per m³. P1 pumped 150 m³ in two jobs, and
    // its average of 75 m³ reaches the base of 50: 150 × 0.5 = 75 L allowed, 60 used, 15 saved,
    // times 10 makes 150. The distance of 8 km per job would have led to the band with base 0. T2
    // may use 220 / 2 = 110 L, used 100 and earns 10 × 10 = 100.
    ASSERT_EQ(bonus(1), QString());
    // T3 is listed without a standard; T4 and the lines not audited, of October or baselines are not.
    EXPECT_EQ(
        rows(QStringLiteral("select carid, sbxh, pzcb, ljjy, lcfl, htlc, tn, msxc, yhbz, bzxs, bzjs, lljy, "
                            "jysl, jyje from Vf_Yhgl_SumAmt order by carid")),
        QStringList({"P1 03 01 60 150 16 2 0.4 0.5 1 50 75 15 150",
                     "T1 01 01 400 900 360 30 2.25 2.1 0.4 10 428.57 28.57 86.82",
                     "T2 02 01 100 220 15 3 2.2 2 1 0 110 10 100", "T3 09 01 80 300 0 0 3.75 - - - 0 0 0"}));
    // The result row keeps all three bands of the standard, not just the one applied, so the
    // figures of a month can still be followed after the standards table changes.
    EXPECT_EQ(
        rows(QStringLiteral("select yhdb, dbxs, dbjs, yhzb, zbxs, zbjs, yhgb, gbxs, gbjs from Vf_Yhgl_SumAmt "
                            "where carid = 'T1'")),
        QStringList({"2.4 0.5 20 2.1 0.4 10 1.8 0.3 0"}));
    // The money is split by trips for trucks and by m³ for the pump, where tn is the total of 150
    // m³ and not the two jobs. T1 gives E1 86.82 × 20/30 = 57.88 and E2 28.94. T2's 100 does not
    // divide evenly by three: two drivers get 33.33 and the last by number, E3, gets the remaining
    // 33.34, so the shares add up to the vehicle's amount.
    EXPECT_EQ(rows(QStringLiteral("select carid, empid, tn, jyje, tnmx, tnper, fpje from Vf_Yhgl_SumAmtMx "
                                  "order by carid, empid")),
              QStringList({"P1 E4 150 150 100 0.666667 100", "P1 E5 150 150 50 0.333333 50",
                           "T1 E1 30 86.82 20 0.666667 57.88", "T1 E2 30 86.82 10 0.333333 28.94",
                           "T2 E1 3 100 1 0.333333 33.33", "T2 E2 3 100 1 0.333333 33.33",
                           "T2 E3 3 100 1 0.333333 33.34"}));
    // The details counted: the lines with their prices, the trips and the pump jobs of November.
    EXPECT_EQ(
        rows(QStringLiteral("select SBBM, JYDH, ITEMID, YPDJ from Vf_Yhgl_JyMx order by SBBM, JYDH, ITEMID")),
        QStringList({"P1 J1 3 10", "T1 J1 1 7.45", "T1 J2 1 7.745", "T2 J1 2 10", "T3 J1 4 10"}));
    // All 30 trips carry the 12 km of their sheet H1. T1's trip on sheet H0 of 30 October would be
    // the 31st and is left out by its date.
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_Yhgl_LcMx where CARID = 'T1' and ORDKM = 12")),
              30);
    EXPECT_EQ(
        rows(QStringLiteral("select CARID, SHIPID, EMPID, QTY, ORDKM from Vf_Yhgl_FlMx order by SHIPID")),
        QStringList({"P1 H2 E4 100 8", "P1 H3 E5 50 8"}));
    // Flag 0 gives the caller a result set with one row per listed vehicle. T3 is among the four
    // although it has no standard.
    db::ResultSet results;
    ASSERT_EQ(run(QStringLiteral("PVf_CalcOilBouns"),
                  {QStringLiteral("01"), QStringLiteral("01"), kMonth, 0, QStringLiteral("0001")}, &results),
              QString());
    EXPECT_EQ(results.rows.size(), 4U);

    // Recalculating replaces the month: a model's standard gone, its vehicle keeps no shares.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("delete from Vf_YhglYHBZ where sbxh = '02'")));
    ASSERT_EQ(bonus(1), QString());
    // Without a standard T2 stays listed, but with zeros for the litres and the money saved.
    EXPECT_EQ(rows(QStringLiteral("select jysl, jyje from Vf_Yhgl_SumAmt where carid = 'T2'")),
              QStringList({"0 0"}));
    // The seven shares of the first run lose T2's three. Had the old rows been kept beside the new
    // ones, there would be eleven.
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_Yhgl_SumAmtMx")), 4);
    // The fuel lines are still five: T2's line counts without a standard, and the rows of the
    // first run were replaced rather than doubled.
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_Yhgl_JyMx")), 5);
}

TEST_F(FuelBonusTest, AVehicleWithoutJobsOrBelowEveryBaseAndOveruse) {
    // Without trips T1's average is 0, below every base but the high band's 0; over the lowest
    // band it uses more than its standard, saving a negative amount.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("delete from pd_shipb where carid = 'T1'")));
    // With the bases now 20, 10 and 5, an average of 0 reaches none of them. A base of 0 would
    // have been reached in the ordinary way and would not exercise this case.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update Vf_YhglYHBZ set gbjs = 5 where sbxh = '01'")));
    ASSERT_EQ(bonus(1), QString());
    // Smallest base (5, high band 1.80/0.30): lljy 500, jysl 100, jyje 100 × 7.5975 × 0.3.
    EXPECT_EQ(rows(QStringLiteral(
                  "select tn, htlc, yhbz, lljy, jysl, jyje from Vf_Yhgl_SumAmt where carid = 'T1'")),
              QStringList({"0 0 1.8 500 100 227.93"}));
    // There are no trips to divide by, so the vehicle's money stays on its own row and no driver
    // gets a share.
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_Yhgl_SumAmtMx where carid = 'T1'")), 0);
    // A standard of 2.5 km per litre allows 900 / 2.5 = 360 L against the 400 used. The -40 L are
    // priced like a saving, -40 × 7.5975 × 0.3 = -91.17, and are not cut off at zero.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update Vf_YhglYHBZ set yhgb = 2.5 where sbxh = '01'")));
    ASSERT_EQ(bonus(1), QString());
    EXPECT_EQ(rows(QStringLiteral("select lljy, jysl, jyje from Vf_Yhgl_SumAmt where carid = 'T1'")),
              QStringList({"360 -40 -91.17"}));
}

TEST_F(FuelBonusTest, CalculationRefusesUnpricedLinesAndAZeroStandardKeepingThePreviousResults) {
    // This first run must succeed, because its rows are what the end of the test compares with
    // after the refusals.
    ASSERT_EQ(bonus(1), QString());
    // No price of the fixture is for fuel Y09. The refusal names the sheet and the line, so the
    // user can find what lacks a price.
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("update Vf_YhglMx set YHBM = 'Y09' where JYDH = 'J2' and itemid = 1")));
    EXPECT_EQ(bonus(1), QStringLiteral("加油单J2第1项没有油品单价！"));
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("update Vf_YhglMx set YHBM = 'Y01' where JYDH = 'J2' and itemid = 1")));
    // The price of 15 November applies from that day, not to a line of the 14th.
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("delete from Vf_Yhgl_Price where ypbm = 'Y01' and price = 7.45")));
    EXPECT_EQ(bonus(1), QStringLiteral("加油单J1第1项没有油品单价！"));
    // The price goes back in before the standard is changed, so the next refusal can only come
    // from the standard.
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("insert into Vf_Yhgl_Price (compid, factid, csbm, ypbm, gyrq, price) "
                                      "values ('01', '01', 'S1', 'Y01', '2026-10-01 00:00:00', 7.45)")));
    // The zero goes into the middle band because that is the one T1's average of 12 km uses. The
    // fuel allowed is the distance divided by this figure, so a zero leaves nothing to calculate
    // with.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update Vf_YhglYHBZ set yhzb = 0 where sbxh = '01'")));
    EXPECT_EQ(bonus(1), QStringLiteral("设备T1适用的油耗标准为0，不能计算！"));
    // Each refusal left the first calculation as it was.
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_Yhgl_SumAmt")), 4);
    EXPECT_EQ(rows(QStringLiteral("select jyje from Vf_Yhgl_SumAmt where carid = 'T1'")),
              QStringList({"86.82"}));
}

// The price of a line is looked up once per sheet factory, supplier, fuel and day: a price dated
// later on the line's day applies to it, and a sheet of another factory takes that factory's price.
TEST_F(FuelBonusTest, ALinesPriceIsTheLatestOfItsDayAndOfItsSheetsFactory) {
    // J2's line is at 08:00 on 20 November and the new price is dated 18:00 that day, so comparing
    // times instead of days would still give 7.745. Sheet J3 belongs to factory 02, which prices
    // Y01 at 9 while factory 01's price on 12 November is 7.45.
    EXPECT_DB(dm->dbcon.execScript(QStringLiteral(
        "insert into Vf_Yhgl_Price (compid, factid, csbm, ypbm, gyrq, price) values "
        "('01', '01', 'S1', 'Y01', '2026-11-20 18:00:00', 8), ('01', '02', 'S1', 'Y01', '2026-11-01 "
        "00:00:00', 9);"
        "insert into Vf_YhglZd (JYDH, JYRQ, factid, compid) values ('J3', '2026-11-12 00:00:00', '02', '01');"
        "insert into Vf_YhglMx (JYDH, itemid, SBBM, CSBM, YHBM, KCSJ, JYSJ, BCJY, SJLC, shjg, shry) values "
        "('J3', 1, 'T1', 'S1', 'Y01', 'E1', '2026-11-12 08:00:00', 10, 20, '1', '0001'),"
        "('J3', 2, 'T2', 'S1', 'Y01', 'E1', '2026-11-12 09:00:00', 10, 20, '1', '0001');")));
    ASSERT_EQ(bonus(1), QString());
    // Both lines of J3 count for the month of factory 01 although their sheet is of factory 02:
    // the vehicle decides whether a line counts, the sheet's factory only which price it takes.
    EXPECT_EQ(
        rows(QStringLiteral("select SBBM, JYDH, ITEMID, YPDJ from Vf_Yhgl_JyMx where SBBM in ('T1', 'T2') "
                            "order by SBBM, JYDH, ITEMID")),
        QStringList({"T1 J1 1 7.45", "T1 J2 1 8", "T1 J3 1 9", "T2 J1 2 10", "T2 J3 2 9"}));
}

TEST_F(FuelBonusTest, TheServerRefusesEveryStepOutOfOrder) {
    // One call and what it must leave behind. The stamps are checked after refused steps too, so a
    // refusal that changes the month would show.
    struct Step {
        int flag;
        const char* refusal;  // empty when the step runs
        const char* stamps;   // jsry and pzry afterwards
    };
    // The steps run on the same month, so each row starts from the state the rows above left;
    // moving or adding one changes what the later ones expect. The path is open, calculated,
    // settled, posted and back to open. Settling twice is allowed, while posting twice is not, and
    // a posted month must be unposted before its settlement can be undone.
    const Step steps[] = {
        {2, "尚未计算，不能结算！", "- -"},
        {3, "尚未结算，不能抛转！", "- -"},
        {5, "尚未抛转，不能取消抛转！", "- -"},
        {6, "尚未结算，不能取消结算！", "- -"},
        {1, "", "- -"},
        {3, "尚未结算，不能抛转！", "- -"},
        {6, "尚未结算，不能取消结算！", "- -"},
        {2, "", "0001 -"},
        {1, "已经结算，不能再重新计算!", "0001 -"},
        {5, "尚未抛转，不能取消抛转！", "0001 -"},
        {2, "", "0001 -"},
        {3, "", "0001 0001"},
        {1, "已经抛转，不能再重新计算!", "0001 0001"},
        {2, "已经抛转，不能再结算！", "0001 0001"},
        {3, "已经抛转，不能再次抛转!", "0001 0001"},
        {6, "已经抛转，不能取消结算！", "0001 0001"},
        {5, "", "0001 -"},
        {6, "", "- -"},
        {1, "", "- -"},
        {9, "参数错误：flag 9", "- -"},
    };
    for (const Step& s : steps) {
        // Flags occur more than once, so a failure is placed by the flag together with the
        // expected refusal and stamps.
        SCOPED_TRACE(s.flag);
        // The refusals are Chinese text in narrow literals and need the UTF-8 conversion. An empty
        // and a null QString compare equal, so "" matches the result of a step that ran.
        EXPECT_EQ(bonus(s.flag), QString::fromUtf8(s.refusal));
        EXPECT_EQ(monthStamps(), QString::fromLatin1(s.stamps));
    }
    // A settled month keeps its time; a month never added cannot be calculated.
    ASSERT_EQ(bonus(2), QString());
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_Yhgl_JieSuan where jssj is not null")), 1);
    EXPECT_EQ(bonus(1, QStringLiteral("202612")), QStringLiteral("尚未新增该厂别年月，不能计算！"));
    EXPECT_EQ(bonus(2, QStringLiteral("202612")), QStringLiteral("尚未计算，不能结算！"));
    EXPECT_EQ(bonus(1, QStringLiteral("2026")), QStringLiteral("年月2026不正确！"));
    // The stamps hold the whole user number.
    EXPECT_EQ(bonus(6), QString());
    EXPECT_EQ(bonus(2, kMonth, QStringLiteral("01"), QStringLiteral("U123456789")), QString());
    EXPECT_EQ(monthStamps(), QStringLiteral("U123456789 -"));
}

TEST_F(FuelBonusTest, CopyReplacesTheTargetAndRefusesSameOrEmptySource) {
    // The order is source factory, target factory, source month, target month, with the factories
    // in front of the months as in the procedure's parameters.
    const auto copy = [&](const char* sf, const char* tf, const char* sm, const char* tm) {
        return run(QStringLiteral("PVf_CopyOilStandard"),
                   {QString::fromLatin1(sf), QString::fromLatin1(tf), QString::fromLatin1(sm),
                    QString::fromLatin1(tm), QStringLiteral("U123456789")});
    };
    // Two extra rows: model 04 stands in the target and must be gone after the copy, and model 05
    // belongs to company 09 but to the source's factory and month.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral(
        "insert into Vf_YhglYHBZ (compid, factid, yymm, sbxh, yhdb) values ('01', '02', '202612', '04', 1), "
        "('09', '01', '202611', '05', 3)")));
    EXPECT_EQ(copy("01", "01", "202611", "202611"), QStringLiteral("源厂别年月与目标相同，不能复制！"));
    EXPECT_EQ(copy("01", "02", "202610", "202612"), QStringLiteral("源厂别年月没有油耗标准，不能复制！"));
    // The refused copy from the empty month 202610 must not have cleared the target: its one row
    // is still there.
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_YhglYHBZ where factid = '02'")), 1);
    ASSERT_EQ(copy("01", "02", "202611", "202612"), QString());
    // Model 04 has been replaced. The row of company 09 came along and kept its company, because
    // the copy selects by factory and month. Nulls stay null, and the rows carry the user who
    // copied.
    EXPECT_EQ(
        rows(QStringLiteral("select compid, sbxh, yhzb, zbjs, updid from Vf_YhglYHBZ where factid = '02' "
                            "and yymm = '202612' order by sbxh")),
        QStringList({"01 01 2.1 10 U123456789", "01 02 2 0 U123456789", "01 03 0.5 50 U123456789",
                     "09 05 - - U123456789"}));
    // The source keeps its four rows, the fixture's three and the one of company 09, so the copy
    // does not move them.
    EXPECT_EQ(
        count(QStringLiteral("select count(*) from Vf_YhglYHBZ where factid = '01' and yymm = '202611'")), 4);
}

// The first list shows the factory's months and the second the standards of the current month. The
// test goes through the buttons and checks the database after each change.
TEST_F(FuelBonusTest, StandardsScreenEditsRefusesASecondModelAndCopies) {
    auto form = test::openMenuScreen<fleet::TfrmVfYhglBiaoZhun>(*dm, 7160);
    ASSERT_TRUE(form);
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("insert into Vf_YhglYHBZ (compid, factid, yymm, sbxh, yhdb) values "
                                      "('01', '02', '202611', '01', 1)")));
    // The empty factory filter lists the login factory's months only.
    form->spdQueryClick();
    ASSERT_EQ(form->qryMain.recordCount(), 1);
    EXPECT_EQ(form->qryMain.value(QStringLiteral("factid")).toString(), QStringLiteral("01"));
    EXPECT_EQ(form->qryStandard.recordCount(), 3);

    form->spdAddClick();
    // The new row takes its month from the current row of the month list; the test itself sets
    // only the model and a figure.
    ASSERT_EQ(form->qryStandard.state(), db::Dataset::State::Insert);
    EXPECT_EQ(form->qryStandard.value(QStringLiteral("yymm")).toString(), kMonth);
    form->qryStandard.setValue(QStringLiteral("sbxh"), QStringLiteral("02"));
    user->clear();
    // Model 02 already has a standard in this month. The refusal must leave the row in editing, so
    // the user can correct the model without typing the rest again.
    form->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList({"该厂别年月已有此设备型号的油耗标准！"}));
    EXPECT_TRUE(form->qryStandard.editing());
    form->qryStandard.setValue(QStringLiteral("sbxh"), QStringLiteral("04"));
    form->qryStandard.setValue(QStringLiteral("yhzb"), 1.95);
    form->spdSaveClick();
    EXPECT_FALSE(form->qryStandard.editing());
    // Company and user were not entered by the test; the screen fills them in when it saves.
    EXPECT_EQ(rows(QStringLiteral("select compid, yhzb, updid from Vf_YhglYHBZ where sbxh = '04'")),
              QStringList({"01 1.95 0001"}));
    // Editing a standard without changing its model is no second one.
    ASSERT_TRUE(form->qryStandard.locate({QStringLiteral("sbxh")}, {QStringLiteral("01")}));
    form->spdEditClick();
    form->qryStandard.setValue(QStringLiteral("yhdb"), 2.45);
    user->clear();
    form->spdSaveClick();
    EXPECT_TRUE(user->texts().isEmpty());
    EXPECT_EQ(rows(QStringLiteral("select yhdb from Vf_YhglYHBZ where sbxh = '01' and factid = '01'")),
              QStringList({"2.45"}));
    // Each question takes one prepared answer, so it has to be set before the click. The first
    // click is answered No and must delete nothing, the second deletes the row.
    user->answer(ui::mbNo);
    form->spdDeleteClick();
    user->answer(ui::mbYes);
    form->spdDeleteClick();
    EXPECT_EQ(user->texts(), QStringList({"确定要删除当前记录吗？", "确定要删除当前记录吗？"}));
    // Factory 01 had three standards and got model 04, and one of the four was deleted. Had the No
    // deleted a row as well, two would be left.
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_YhglYHBZ where factid = '01'")), 3);

    // Copy: No does nothing; the server's refusal is shown; a copy says so.
    const auto pick = [](QComboBox* combo, const QString& text) {
        // The boxes show more than the code, so the entry is found by its beginning. Without a
        // match findText() gives -1, which clears the selection; the check of the target month
        // below catches that for the month.
        combo->setCurrentIndex(combo->findText(text, Qt::MatchStartsWith));
    };
    pick(form->cbbSourceFactory, QStringLiteral("01"));
    pick(form->cbbTargetFactory, QStringLiteral("02"));
    pick(form->cbbSourceMonth, kMonth);
    pick(form->cbbTargetMonth, kMonth);
    ASSERT_EQ(form->cbbTargetMonth->currentText(), kMonth);
    user->clear();
    user->answer(ui::mbNo);
    form->BitBtn1->click();
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_YhglYHBZ where factid = '02'")), 1);
    user->answer(ui::mbYes);
    form->BitBtn1->click();
    // The target's single row was replaced by the three of the source; adding them to it would
    // have made more.
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_YhglYHBZ where factid = '02'")), 3);
    // Source and target are now the same. The question comes first all the same, because it is the
    // server that refuses this, after the Yes.
    pick(form->cbbTargetFactory, QStringLiteral("01"));
    user->answer(ui::mbYes);
    form->BitBtn1->click();
    // Five messages from three clicks: the question answered No, the question and the success,
    // then the question and the refusal.
    EXPECT_EQ(
        user->texts(),
        QStringList({"执行复制操作后，系统会将目标月份数据进行覆盖，目标月份原有数据将会丢失，是否继续？",
                     "执行复制操作后，系统会将目标月份数据进行覆盖，目标月份原有数据将会丢失，是否继续？",
                     "复制成功!",
                     "执行复制操作后，系统会将目标月份数据进行覆盖，目标月份原有数据将会丢失，是否继续？",
                     "源厂别年月与目标相同，不能复制！"}));
}

TEST_F(FuelBonusTest, BonusScreenAddsCalculatesSettlesAndPosts) {
    auto form = test::openMenuScreen<fleet::TfrmVfYhglMoney>(*dm, 7161);
    ASSERT_TRUE(form);
    const auto choose = [&](bool ok, const QString& yymm) {
        // The handler runs later, when the button opens the dialog, so it holds its own copies of
        // the two arguments, which are gone by then. It has to be set before the click.
        user->onDialog(QStringLiteral("frmVfSbYpbyNew"), [ok, yymm](QDialog& d) {
            auto& chooser = static_cast<fleet::TfrmVfSbYpbyNew&>(d);
            EXPECT_EQ(chooser.windowTitle(), QStringLiteral("选择厂别、年月"));
            chooser.cbbFactory->setCurrentIndex(
                chooser.cbbFactory->findText(QStringLiteral("01"), Qt::MatchStartsWith));
            chooser.cbbMonth->setCurrentIndex(chooser.cbbMonth->findText(yymm));
            (ok ? chooser.btnOK : chooser.btnCancel)->click();
        });
    };
    const QString thisMonth = QDate::currentDate().toString(QStringLiteral("yyyyMM"));
    // A month of factory 02 shows whether the empty filter is limited to the login factory: the
    // list must have one row and not two.
    EXPECT_DB(dm->dbcon.exec(
        QStringLiteral("insert into Vf_Yhgl_JieSuan (compid, factid, yymm) values ('01', '02', '202611')")));
    // A cancelled chooser adds nothing but the list is queried; the factory filter empty lists
    // the login factory's months.
    choose(false, thisMonth);
    form->spdAddClick();
    ASSERT_TRUE(form->qryMain.active());
    EXPECT_EQ(form->qryMain.recordCount(), 1);
    choose(true, thisMonth);
    form->spdAddClick();
    EXPECT_EQ(form->qryMain.recordCount(), 2);
    choose(true, thisMonth);
    user->clear();
    form->spdAddClick();
    EXPECT_EQ(user->texts(), QStringList({"该厂别年月已经存在！"}));
    EXPECT_EQ(form->qryMain.recordCount(), 2);

    // A new month is calculated without a question; a calculated one asks first.
    ASSERT_TRUE(form->qryMain.locate({QStringLiteral("yymm")}, {kMonth}));
    user->clear();
    form->SpeedButton1->click();
    EXPECT_TRUE(user->texts().isEmpty());
    ASSERT_TRUE(form->qryMain.locate({QStringLiteral("yymm")}, {kMonth}));
    // Moving through the lists loads what hangs on the current row: four vehicles for the month,
    // two drivers' shares for T1 and the month's three standards.
    EXPECT_EQ(form->qrySumAmt.recordCount(), 4);
    ASSERT_TRUE(form->qrySumAmt.locate({QStringLiteral("carid")}, {QStringLiteral("T1")}));
    EXPECT_EQ(form->qrySumAmtMx.recordCount(), 2);
    EXPECT_EQ(form->qryStandard.recordCount(), 3);
    // The amount is overwritten with 1 as a marker. It survives a No, and 86.82 comes back only
    // when the month is really calculated again.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update Vf_Yhgl_SumAmt set jyje = 1 where carid = 'T1'")));
    user->answer(ui::mbNo);
    form->SpeedButton1->click();
    EXPECT_EQ(user->texts(), QStringList({"已经存在明细数据，重新计算会覆盖原有明细数据，是否继续？"}));
    EXPECT_EQ(rows(QStringLiteral("select jyje from Vf_Yhgl_SumAmt where carid = 'T1'")), QStringList({"1"}));
    user->answer(ui::mbYes);
    form->SpeedButton1->click();
    EXPECT_EQ(rows(QStringLiteral("select jyje from Vf_Yhgl_SumAmt where carid = 'T1'")),
              QStringList({"86.82"}));

    // The detail pages load the current vehicle's lines.
    ASSERT_TRUE(form->qryMain.locate({QStringLiteral("yymm")}, {kMonth}));
    ASSERT_TRUE(form->qrySumAmt.locate({QStringLiteral("carid")}, {QStringLiteral("T1")}));
    // Turning to a page is what loads it, for the vehicle current at that moment. The vehicle must
    // therefore be located before the page is changed.
    form->PageControl1->setCurrentWidget(form->tsFuel);
    EXPECT_EQ(form->qryFuel.recordCount(), 2);
    form->PageControl1->setCurrentWidget(form->tsTrips);
    EXPECT_EQ(form->qryTrips.recordCount(), 30);
    ASSERT_TRUE(form->qrySumAmt.locate({QStringLiteral("carid")}, {QStringLiteral("P1")}));
    form->PageControl1->setCurrentWidget(form->tsPump);
    EXPECT_EQ(form->qryPump.recordCount(), 2);
    EXPECT_EQ(form->gdtSumAmtMx->column(6).displayFormat, QStringLiteral("0.0000%"));

    // Settle, settle again on Yes only, refuse recalculation, post once.
    user->clear();
    form->SpeedButton2->click();
    ASSERT_TRUE(form->qryMain.locate({QStringLiteral("yymm")}, {kMonth}));
    // After each step the month is located again, so the next button does not depend on the row
    // the screen happens to stand on.
    user->answer(ui::mbNo);
    form->SpeedButton2->click();
    ASSERT_TRUE(form->qryMain.locate({QStringLiteral("yymm")}, {kMonth}));
    // The month has details, yet the refusal comes without the question about overwriting them:
    // the settlement is checked first.
    form->SpeedButton1->click();
    EXPECT_EQ(user->texts(),
              QStringList({"结算成功！", "已经结算，是否重新结算？", "已经结算，不能再重新计算!"}));
    EXPECT_EQ(user->messages[1].caption, QStringLiteral("确认结算"));
    user->clear();
    form->SpeedButton3->click();
    ASSERT_TRUE(form->qryMain.locate({QStringLiteral("yymm")}, {kMonth}));
    // Posting again, settling and calculating are all refused without a question, so no answers
    // are prepared for these clicks.
    form->SpeedButton3->click();
    form->SpeedButton2->click();
    form->SpeedButton1->click();
    EXPECT_EQ(user->texts(), QStringList({"抛转成功！", "已经抛转，不能再次抛转!", "已经抛转，不能再结算！",
                                          "已经抛转，不能再重新计算!"}));
    EXPECT_EQ(monthStamps(), QStringLiteral("0001 0001"));

    // A settled month without details is refused all the same.
    const QString setThisMonth =
        QStringLiteral("update Vf_Yhgl_JieSuan set jsry = %1 where yymm = '") + thisMonth + QLatin1Char('\'');
    // The value is put in with its quotes, so the same statement can also set a bare null. arg()
    // returns a new string and leaves the pattern usable for the second call.
    EXPECT_DB(dm->dbcon.exec(setThisMonth.arg(QStringLiteral("'0002'"))));
    form->spdQueryClick();
    ASSERT_TRUE(form->qryMain.locate({QStringLiteral("yymm")}, {thisMonth}));
    user->clear();
    form->SpeedButton1->click();
    EXPECT_EQ(user->texts(), QStringList({"已经结算，不能再重新计算!"}));
    // The stamp is removed and the list read again, so the screen sees an open month that was
    // never calculated. With the stamp left, the next click would ask about settling again.
    EXPECT_DB(dm->dbcon.exec(setThisMonth.arg(QStringLiteral("null"))));
    form->spdQueryClick();

    // Settling a month whose row is gone meanwhile does nothing and shows nothing; the server's
    // refusal of settling an uncalculated month comes as an error box.
    ASSERT_TRUE(form->qryMain.locate({QStringLiteral("yymm")}, {thisMonth}));
    user->clear();
    form->SpeedButton2->click();
    ASSERT_EQ(user->messages.size(), 1U);
    EXPECT_EQ(user->messages[0].kind, ui::MsgKind::Error);
    EXPECT_EQ(user->messages[0].text, QStringLiteral("尚未计算，不能结算！"));
    // The row is deleted behind the screen's back and the list is not queried again, so the button
    // works on a row that is no longer in the table.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("delete from Vf_Yhgl_JieSuan where yymm = '") + thisMonth +
                             QLatin1Char('\'')));
    user->clear();
    form->SpeedButton2->click();
    EXPECT_TRUE(user->texts().isEmpty());
}

TEST_F(FuelBonusTest, CancelDialogUndoesPostThenSettlementAndStaysOpen) {
    // The three steps are taken on the server, so the dialog starts from a month that carries both
    // stamps.
    ASSERT_EQ(bonus(1), QString());
    ASSERT_EQ(bonus(2), QString());
    ASSERT_EQ(bonus(3), QString());
    auto widget = test::openMenuWidget(*dm, 7162);
    // The widget remains the owner and the cast pointer only looks into it. A menu entry that
    // opens another class gives null and stops the test here.
    auto* dialog = dynamic_cast<fleet::TfrmVfYhglCancel*>(widget.get());
    ASSERT_TRUE(dialog);
    // A widget that was never shown is not visible, so without this the check at the end that the
    // dialog stays open could not pass.
    dialog->show();
    dialog->cbbFactory->setCurrentIndex(
        dialog->cbbFactory->findText(QStringLiteral("01"), Qt::MatchStartsWith));
    dialog->cbbMonth->setCurrentIndex(dialog->cbbMonth->findText(kMonth));
    ASSERT_EQ(dialog->cbbMonth->currentText(), kMonth);
    user->answer(ui::mbYes);
    dialog->BitBtn1->click();  // the settlement of a posted month stays
    // The No comes before the Yes to show that undoing the posting waits for the answer: both
    // stamps are still there after it.
    user->answer(ui::mbNo);
    dialog->btnOK->click();
    EXPECT_EQ(monthStamps(), QStringLiteral("0001 0001"));
    user->answer(ui::mbYes);
    dialog->btnOK->click();
    EXPECT_EQ(monthStamps(), QStringLiteral("0001 -"));
    user->answer(ui::mbYes);
    // The same button that was refused at the start now works, because the posting has been undone
    // in between.
    dialog->BitBtn1->click();
    EXPECT_EQ(monthStamps(), QStringLiteral("- -"));
    EXPECT_TRUE(dialog->isVisible());
    // Seven messages from four clicks: question and refusal, the question answered No, then twice
    // a question and its success.
    ASSERT_EQ(user->messages.size(), 7U);
    EXPECT_EQ(user->messages[0].text, QStringLiteral("确定要进行\"取消结算\"操作吗？"));
    EXPECT_EQ(user->messages[0].caption, QStringLiteral("确定取消"));
    EXPECT_EQ(user->messages[1].kind, ui::MsgKind::Error);
    EXPECT_EQ(user->messages[1].text, QStringLiteral("已经抛转，不能取消结算！"));
    EXPECT_EQ(user->messages[2].text, QStringLiteral("确定要进行\"取消抛砖\"操作吗？"));
    EXPECT_EQ(user->messages[3].text, QStringLiteral("确定要进行\"取消抛砖\"操作吗？"));
    EXPECT_EQ(user->messages[4].text, QStringLiteral("操作成功!"));
}

}  // namespace
