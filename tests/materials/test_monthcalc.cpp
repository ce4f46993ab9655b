// Raw-material month settlement: the settlement lines by monthly weighted average, its refusals,
// and the yearly table of the monthly closing values.
#include "framework/db/storedproc.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbnavigator.h"
#include "framework/ui/gridview.h"
#include "materials/UMMmatCalc.h"
#include "materials/UMMyearlist.h"
#include "materials/materialspub.h"
#include "server/server.h"
#include "tests/materials/materialstest.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace torva;

namespace {

// Plant 01's cement C1 in S01/S02, plant 02's in S09. April is settled routinely (closing 100 t at
// 400). May: confirmed intakes of 60 t at 400+20 and 440 t at 410+15, an unconfirmed one, another
// plant's intake, a return of 10 t, a transfer S01→S02, consumption 450 t (and 30 t at plant 02),
// a routine count adjusting −2.
constexpr char16_t kRows[] =
    uR"(insert into MM_Material (matid, matname, matspec, useing) values ('C1', '水泥', 'P.O 42.5', '1');
insert into MM_Stock (stkid, factid, stkname, matid, matName, unit, curqty, curPrice, onoff) values
  ('S01', '01', '1#水泥仓', 'C1', '水泥', 'T', 0, 0, 'Y'),
  ('S02', '01', '2#水泥仓', 'C1', '水泥', 'T', 0, 0, 'Y'),
  ('S09', '02', '二厂水泥仓', 'C1', '水泥', 'T', 0, 0, 'Y');
insert into MM_Calc (calcid, calcyymm, Calcdate, factid, CalcType, calcdone) values
  ('K04', '202604', '2026-05-01 09:00:00', '01', '例行结算', '2026-05-01 09:05:00');
insert into MM_Calcb (calcid, matid, lastqty, inqty, useqty, nowqty, nowprice, nowcost) values
  ('K04', 'C1', 0, 100, 0, 100, 400, 40000);
insert into MM_BuyApply (Buyid, factid, matid, matPrice, tranPrice) values
  ('B1', '01', 'C1', 400, 20), ('B2', '01', 'C1', 410, 15);
insert into MM_IMP (IMPid, IMPdate, IMPtype, factid, matid, chk) values
  ('I1', '2026-05-03 10:00:00', '01', '01', 'C1', 'Y'),
  ('I2', '2026-05-20 10:00:00', '01', '01', 'C1', 'Y'),
  ('I3', '2026-05-21 10:00:00', '01', '01', 'C1', 'N'),
  ('I4', '2026-05-22 10:00:00', '01', '02', 'C1', 'Y'),
  ('I5', '2026-06-01 00:00:00', '01', '01', 'C1', 'Y');
insert into MM_IMPb (impid, stkid, factqty, priorId) values
  ('I1', 'S01', 60, 'B1'), ('I2', 'S01', 240, 'B2'), ('I2', 'S02', 200, 'B2'), ('I3', 'S01', 25, 'B1'),
  ('I4', 'S09', 80, 'B1'), ('I5', 'S01', 33, 'B1');
insert into MM_BACK (BAKid, BakDate, factid) values ('R1', '2026-05-25 00:00:00', '01');
insert into MM_BACKb (bakid, stkid, matid, BAKqty) values ('R1', 'S01', 'C1', 10);
insert into MM_StkChg (ChgStkid, ChgStkdate, factid, oldstkid, matid, newstkid, tranqty) values
  ('T1', '2026-05-26 09:00:00', '01', 'S01', 'C1', 'S02', 15);
insert into MM_Used (Useid, Usedate, Factid) values
  ('U1', '2026-05-10 00:00:00', '01'), ('U2', '2026-05-28 00:00:00', '01'), ('U3', '2026-05-28 00:00:00', '02');
insert into MM_UsedB (Useid, stkid, matid, UseQty) values
  ('U1', 'S01', 'C1', 200), ('U2', 'S02', 'C1', 250), ('U3', 'S09', 'C1', 30);
insert into MM_StkChkH (Chkid, factid, ChkYYMM, Chkdate, chktype) values
  ('P1', '01', '202605', '2026-06-02 00:00:00', '例行盘点');
insert into MM_StkChkB (Chkid, stkid, matid, accountqty, Chkqty, adqty) values
  ('P1', 'S01', 'C1', 60, 58, -2);)";

// Seeds the rows above and gives the tests three steps to combine: header() stores a settlement
// header, calc() runs MM_MonthCalc on it and returns the refusal text, line() reads back a
// computed line. The header has to come first, because the procedure refuses an id it can't find
// in MM_Calc.
class MonthCalcTest : public test::MaterialsTest {
protected:
    void SetUp() override {
        MaterialsTest::SetUp();
        run(QString::fromUtf16(kRows));
    }
    // Runs a stored procedure with text inputs and turns its outcome into a string: empty for
    // success, otherwise the message of the DbError. Tests can so compare a refusal word for word
    // and treat QString() as "it ran".
    QString call(const QString& name, const QList<std::pair<const char*, QString>>& args) {
        db::StoredProc proc(dm->dbcon, name);
        for (const auto& [param, value] : args) {
            const QString name = QString::fromLatin1(param);
            // Sizes follow the parameter name: 6 for a month such as 202605, 2 for a plant, 4 for
            // a year and 20 for the rest, here the settlement id. The comparison is
            // case-sensitive, so callers must spell the names exactly like this.
            const int size = name == QLatin1String("@yyyymm")   ? 6
                             : name == QLatin1String("@factid") ? 2
                             : name == QLatin1String("@yyyy")   ? 4
                                                                : 20;
            proc.addParam(name, db::ParamType::Text, size, db::ParamDir::Input, value);
        }
        try {
            // Just DbError is caught; an exception of another type leaves the helper and fails the
            // test.
            proc.execute();
        } catch (const db::DbError& e) {
            return e.message();
        }
        return {};
    }
    // Inserts the header directly, without the screen. calcdone is left unset, so the row doesn't
    // count as a settlement until calc() has succeeded on it. The default type is the routine
    // settlement; 临时结算 makes an extra one.
    void header(const QString& calcid, const QString& yymm, const QString& type = QStringLiteral("例行结算"),
                const QString& factid = QStringLiteral("01")) {
        EXPECT_DB(dm->dbcon.exec(QStringLiteral("insert into MM_Calc (calcid, calcyymm, Calcdate, factid, "
                                                "CalcType) values (:c, :m, :d, :f, :t)"),
                                 {{QStringLiteral("c"), calcid},
                                  {QStringLiteral("m"), yymm},
                                  {QStringLiteral("d"), QDateTime::currentDateTime()},
                                  {QStringLiteral("f"), factid},
                                  {QStringLiteral("t"), type}}));
    }
    // The plant passed here should be the one given to header(); both default to 01, and tests for
    // plants 02 and 03 name it in both calls.
    QString calc(const QString& calcid, const QString& yymm, const QString& factid = QStringLiteral("01")) {
        return call(QStringLiteral("MM_MonthCalc"),
                    {{"@Calcid", calcid}, {"@yyyymm", yymm}, {"@factid", factid}});
    }
    // The line of material matid as "qty/price/amount" for opening, intake, use and closing.
    QStringList line(const QString& calcid, const QString& matid = QStringLiteral("C1")) {
        db::ResultSet rs;
        EXPECT_DB(
            rs = dm->dbcon.select(
                QStringLiteral(
                    "select lastqty, lastprice, lastcost, inqty, inprice, incost, useqty, useprice, "
                    "usecost, nowqty, nowprice, nowcost from MM_Calcb where calcid = :c and matid = :m"),
                {{QStringLiteral("c"), calcid}, {QStringLiteral("m"), matid}}));
        QStringList out;
        // No line, or more than one for the same material, gives an empty list. Callers that read
        // one group with value(n) then get an empty string and a failed comparison instead of an
        // index out of range.
        if (rs.rows.size() != 1)
            return out;
        // The twelve columns are four groups of quantity, price and amount. For group 3, the
        // closing, the indexes are 9, 10 and 11: nowqty, nowprice and nowcost. Fixed decimals of
        // 3, 4 and 2 make the text comparable without a tolerance.
        for (int g = 0; g < 4; ++g)
            out << QStringLiteral("%1/%2/%3")
                       .arg(QString::number(rs.rows[0][g * 3].toDouble(), 'f', 3),
                            QString::number(rs.rows[0][g * 3 + 1].toDouble(), 'f', 4),
                            QString::number(rs.rows[0][g * 3 + 2].toDouble(), 'f', 2));
        return out;
    }
};

// Settles May for plant 01 on the seeded rows, where most movements are there to be counted
// wrongly: the unconfirmed intake of 25 t, plant 02's 80 t and 30 t, and the 33 t arriving at
// midnight on 1 June, which already belong to the next month.
TEST_F(MonthCalcTest, WeightedAverageOfTheMonth) {
    header(QStringLiteral("K05"), QStringLiteral("202605"));
    ASSERT_EQ(calc(QStringLiteral("K05"), QStringLiteral("202605")), QString());
    // Intake is 60 t at 420 plus 440 t at 425, 212200 for 500 t or 424.4 a tonne; the 10 t
    // returned go out at that price, leaving 490 t for 207956. With the opening 40000 that is
    // 247956 for 590 t, so 420.2644. Use is 450 t consumed plus the 2 t missing at the count, 452
    // t. Closing is 590 − 452 = 138 t. The transfer between two silos of the plant changes
    // nothing.
    EXPECT_EQ(line(QStringLiteral("K05")), (QStringList{QStringLiteral("100.000/400.0000/40000.00"),
                                                        QStringLiteral("490.000/424.4000/207956.00"),
                                                        QStringLiteral("452.000/420.2644/189959.51"),
                                                        QStringLiteral("138.000/420.2644/57996.49")}));
    // The material lies in two silos but gets one line, since a settlement is kept by plant and
    // material, not by silo.
    EXPECT_EQ(stored(QStringLiteral("select count(*) from MM_Calcb where calcid = 'K05'")).toInt(), 1);
    // The closing quantity is the ledger balance of the plant's silos at the month's end.
    EXPECT_NEAR(stored(QStringLiteral("select sum(curPrice) from MM_Stock where factid = '01'")).toDouble(),
                2 * 420.2644, 1e-9);
    // A routine run writes the new price to the silos of its own plant; plant 02's silo with the
    // same material keeps its 0.
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select curPrice from MM_Stock where stkid = 'S09'")).toDouble(),
                     0);

    // Running again replaces the lines; an extra settlement computes alike and leaves the prices.
    ASSERT_EQ(calc(QStringLiteral("K05"), QStringLiteral("202605")), QString());
    EXPECT_EQ(stored(QStringLiteral("select count(*) from MM_Calcb where calcid = 'K05'")).toInt(), 1);
    // Setting the prices to 0 first makes a write by the extra settlement visible: the sum has to
    // be 0 still after it has run.
    run(QStringLiteral("update MM_Stock set curPrice = 0"));
    header(QStringLiteral("X05"), QStringLiteral("202605"), QStringLiteral("临时结算"));
    ASSERT_EQ(calc(QStringLiteral("X05"), QStringLiteral("202605")), QString());
    EXPECT_EQ(line(QStringLiteral("X05")), line(QStringLiteral("K05")));
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select sum(curPrice) from MM_Stock")).toDouble(), 0);

    // June opens from May's routine closing, not the extra one.
    run(QStringLiteral("update MM_Calcb set nowqty = 1 where calcid = 'X05'"));
    // X05's closing quantity has just been spoiled to 1, so the two May settlements differ and
    // June's opening shows which of them it was taken from.
    header(QStringLiteral("K06"), QStringLiteral("202606"));
    ASSERT_EQ(calc(QStringLiteral("K06"), QStringLiteral("202606")), QString());
    // Group 0 is the opening, and it must repeat May's closing in quantity, price and amount.
    EXPECT_EQ(line(QStringLiteral("K06")).value(0), QStringLiteral("138.000/420.2644/57996.49"));
}

// Covers a plant's very first settlement, where the opening comes from MM_StkInit instead of an
// earlier closing, and a material used up completely, whose price must not be lost to a division
// by zero.
TEST_F(MonthCalcTest, FirstSettlementAndClosingAtZero) {
    // Plant 03 has no settlement and no earlier movement: the opening is every opening-stock row.
    run(QStringLiteral(
        "insert into MM_Stock (stkid, factid, matid, curqty, onoff) values ('S31', '03', 'S1', 0, 'Y'), "
        "('S32', '03', 'G1', 0, 'Y');"
        "insert into MM_StkInit (initstkid, factid, stkid, matid, initqty, initStkdate, initprice) values "
        "('Q1', '03', 'S31', 'S1', 100, '2026-04-20 00:00:00', 60), ('Q2', '03', 'S32', 'G1', 10, "
        "'2026-05-02 00:00:00', 50);"
        "insert into MM_BuyApply (Buyid, factid, matid, matPrice, tranPrice) values ('B3', '03', 'S1', 60, "
        "3);"
        "insert into MM_IMP (IMPid, IMPdate, factid, matid, chk) values ('I31', '2026-05-05 00:00:00', '03', "
        "'S1', 'Y');"
        "insert into MM_IMPb (impid, stkid, factqty, priorId) values ('I31', 'S31', 500, 'B3');"
        "insert into MM_Used (Useid, Usedate, Factid) values ('U31', '2026-05-09 00:00:00', '03');"
        "insert into MM_UsedB (Useid, stkid, matid, UseQty) values ('U31', 'S31', 'S1', 450), ('U31', 'S32', "
        "'G1', 10);"));
    header(QStringLiteral("K35"), QStringLiteral("202605"), QStringLiteral("例行结算"), QStringLiteral("03"));
    ASSERT_EQ(calc(QStringLiteral("K35"), QStringLiteral("202605"), QStringLiteral("03")), QString());
    // Opening 100 t at 60 is 6000 and the intake of 500 t at 60 + 3 is 31500, together 37500 for
    // 600 t or 62.5. After 450 t used, 150 t remain, worth 9375.
    EXPECT_EQ(line(QStringLiteral("K35"), QStringLiteral("S1")).value(3),
              QStringLiteral("150.000/62.5000/9375.00"));
    // The stock of G1 is dated 2 May, inside the month being settled, and still counts as opening.
    // Nothing came in and nothing is left, yet the intake and closing groups carry the price 50
    // with an amount of 0.
    EXPECT_EQ(line(QStringLiteral("K35"), QStringLiteral("G1")),
              (QStringList{QStringLiteral("10.000/50.0000/500.00"), QStringLiteral("0.000/50.0000/0.00"),
                           QStringLiteral("10.000/50.0000/500.00"), QStringLiteral("0.000/50.0000/0.00")}));
}

// Walks through the reasons to refuse a run on the same data. The order matters: K06 is first
// refused, then deleted, saved anew and settled, so that the later steps find a settled June to be
// blocked by.
TEST_F(MonthCalcTest, Refusals) {
    // No routine April settlement but earlier movements: June without May is refused.
    header(QStringLiteral("K06"), QStringLiteral("202606"));
    EXPECT_EQ(calc(QStringLiteral("K06"), QStringLiteral("202606")),
              QStringLiteral("上月尚未结算，不能结算本月！"));
    // An extra May settlement is no opening.
    header(QStringLiteral("X05"), QStringLiteral("202605"), QStringLiteral("临时结算"));
    // The extra settlement itself runs, because April is settled; it just can't serve as the
    // opening of June, as the repeated refusal shows.
    ASSERT_EQ(calc(QStringLiteral("X05"), QStringLiteral("202605")), QString());
    EXPECT_EQ(calc(QStringLiteral("K06"), QStringLiteral("202606")),
              QStringLiteral("上月尚未结算，不能结算本月！"));
    // Plant 02 has movements before June and no settlement at all.
    header(QStringLiteral("K26"), QStringLiteral("202606"), QStringLiteral("例行结算"), QStringLiteral("02"));
    // Plant 02 has a confirmed intake and consumption in May, so June can't be taken for its first
    // settlement, unlike plant 03's May in the test above.
    EXPECT_EQ(calc(QStringLiteral("K26"), QStringLiteral("202606"), QStringLiteral("02")),
              QStringLiteral("上月尚未结算，不能结算本月！"));

    // A later routine settlement refuses a routine rerun, not an extra one.
    run(QStringLiteral("delete from MM_Calc where calcid = 'K06'"));
    header(QStringLiteral("K05"), QStringLiteral("202605"));
    ASSERT_EQ(calc(QStringLiteral("K05"), QStringLiteral("202605")), QString());
    header(QStringLiteral("K06"), QStringLiteral("202606"));
    ASSERT_EQ(calc(QStringLiteral("K06"), QStringLiteral("202606")), QString());
    // Rerunning May would change the closing that June was opened from, so the routine run is
    // refused once June has been computed. The extra run X05 feeds no later month and still
    // passes.
    EXPECT_EQ(calc(QStringLiteral("K05"), QStringLiteral("202605")),
              QStringLiteral("以后月份已结算，不能重新结算！"));
    EXPECT_EQ(calc(QStringLiteral("X05"), QStringLiteral("202605")), QString());

    // A closed month refuses every run and keeps its lines.
    run(QStringLiteral(
        "delete from SYS_CloseAccount where cayymm = '202606' and factid = '01' and syscode = 'MMS'"));
    run(QStringLiteral(
        "insert into SYS_CloseAccount (cayymm, factid, syscode, closed) values ('202606', '01', "
        "'MMS', '1')"));
    // The lines are noted before the consumption is changed. A run that got past the closed month
    // would compute from the new quantities and no longer match them.
    const QStringList before = line(QStringLiteral("K06"));
    run(QStringLiteral("update MM_UsedB set UseQty = 1"));
    EXPECT_EQ(calc(QStringLiteral("K06"), QStringLiteral("202606")),
              QStringLiteral("已经关帐，不允许再编辑！"));
    EXPECT_EQ(line(QStringLiteral("K06")), before);
    // June is closed for this plant at this point, so the answer also shows that a missing header
    // is reported ahead of the closed month.
    EXPECT_EQ(calc(QStringLiteral("NONE"), QStringLiteral("202606")), QStringLiteral("结算单NONE不存在！"));
}

// Only a run that succeeded makes a header a settlement (calcdone): a header saved but never run,
// or whose run was refused, neither blocks an earlier month's rerun nor opens the next month.
TEST_F(MonthCalcTest, OnlyComputedSettlementsCount) {
    const QString notSettled = QStringLiteral("上月尚未结算，不能结算本月！");
    // Reads calcdone straight from the table: null means that no run has succeeded for this
    // header.
    const auto done = [this](const char* calcid) {
        return !stored(QStringLiteral("select calcdone from MM_Calc where calcid = :c"),
                       {{QStringLiteral("c"), QString::fromLatin1(calcid)}})
                    .isNull();
    };
    // Plant 03 has neither movements nor settlements.
    const auto save = [this](const char* calcid, const char* yymm) {
        header(QString::fromLatin1(calcid), QString::fromLatin1(yymm), QStringLiteral("例行结算"),
               QStringLiteral("03"));
    };
    const auto settle = [this](const char* calcid, const char* yymm) {
        return calc(QString::fromLatin1(calcid), QString::fromLatin1(yymm), QStringLiteral("03"));
    };
    save("J05", "201105");
    // With no settlement and no movement before it, May 2011 is accepted as a first settlement
    // although it has nothing to compute.
    ASSERT_EQ(settle("J05", "201105"), QString());
    EXPECT_TRUE(done("J05"));
    save("J08", "201108");
    // May is now settled, so August no longer counts as a first settlement and needs a computed
    // July.
    EXPECT_EQ(settle("J08", "201108"), notSettled);
    EXPECT_FALSE(done("J08"));
    // J08 is a later routine header, but its run was refused, so it doesn't block the rerun of
    // May.
    EXPECT_EQ(settle("J05", "201105"), QString());
    save("J06", "201106");
    save("J07", "201107");
    // J06 exists and is the month before, but was saved without being run, so it can't open July.
    EXPECT_EQ(settle("J07", "201107"), notSettled);
    EXPECT_FALSE(done("J07"));
}

// An older database: settlement headers without calcdone and lines without a key. The upgrade
// counts the headers that hold lines as computed, keys the lines and keeps every row. Lines that
// share a key stop it before anything changes, naming the settlement; once they are mended it
// goes through.
TEST_F(MonthCalcTest, UpgradeMarksComputedSettlementsAndKeysTheLines) {
    db::Connection& biz = dm->dbcon;
    // Rebuilds both tables in their older shape, MM_Calc without calcdone and MM_Calcb without a
    // primary key, and fills them with two headers and the given lines. K05 gets no line, which is
    // what sets it apart from K04 in the upgrade. The argument is the value list that completes
    // the last insert.
    const auto older = [&](const QString& lines) {
        EXPECT_DB(biz.execScript(server::portableTypes(
            QStringLiteral(
                "drop table VuzDb.MM_Calc;"
                "drop table VuzDb.MM_Calcb;"
                "create table VuzDb.MM_Calc (calcid varchar(30) not null, calcyymm varchar(6), Calcdate "
                "@DATETIME, factid varchar(2), CalcType varchar(20), empid varchar(20), memo varchar(200), "
                "compid varchar(2), updid varchar(10), updtime @DATETIME, primary key (calcid));"
                "create table VuzDb.MM_Calcb (calcid varchar(30) not null, matid varchar(20) not null, "
                "matname varchar(100), matspec varchar(100), lastqty numeric(18,3), lastprice "
                "numeric(18,4), lastcost numeric(18,2), inqty numeric(18,3), inprice numeric(18,4), incost "
                "numeric(18,2), useqty numeric(18,3), useprice numeric(18,4), usecost numeric(18,2), nowqty "
                "numeric(18,3), nowprice numeric(18,4), nowcost numeric(18,2));"
                "insert into VuzDb.MM_Calc (calcid, calcyymm, Calcdate, factid, CalcType) values ('K04', "
                "'202604', '2026-05-01 09:00:00', '01', '例行结算'), ('K05', '202605', '2026-06-01 "
                "09:00:00', '01', '例行结算');"
                "insert into VuzDb.MM_Calcb (calcid, matid, lastqty, inqty, useqty, nowqty, nowprice, "
                "nowcost) values ") +
                lines,
            biz.engine())));
        // The tables were replaced behind the connections' remembered column and key information.
        // Without forgetting it on both, the upgrade could judge the new tables by the old
        // description.
        biz.forgetTableInfo();
        dm->conSys.forgetTableInfo();
    };
    const QString april = QStringLiteral("('K04', 'C1', 0, 100, 0, 100, 400, 40000)");
    server::BuildOptions options;

    older(april);
    EXPECT_DB(server::applySchema(dm->conSys, biz, options));
    EXPECT_DB(server::applySchema(dm->conSys, biz, options));  // a second run changes nothing
    // Key names are compared in lower case because engines may report them in different spelling;
    // their order counts, settlement before material.
    QStringList key = biz.tableInfo(QStringLiteral("VuzDb.MM_Calcb")).primaryKey;
    for (QString& column : key) column = column.toLower();
    EXPECT_EQ(key, (QStringList{QStringLiteral("calcid"), QStringLiteral("matid")}));
    // K04 holds a line and is marked as computed; K05 holds none and stays unmarked, although both
    // are routine headers.
    EXPECT_FALSE(stored(QStringLiteral("select calcdone from MM_Calc where calcid = 'K04'")).isNull());
    EXPECT_TRUE(stored(QStringLiteral("select calcdone from MM_Calc where calcid = 'K05'")).isNull());
    // April, kept and counted, opens May.
    ASSERT_EQ(calc(QStringLiteral("K05"), QStringLiteral("202605")), QString());
    EXPECT_EQ(line(QStringLiteral("K05")).value(0), QStringLiteral("100.000/400.0000/40000.00"));

    // The second line has the same settlement and material as the first but a closing of 1 t, so
    // it breaks the new key and can later be picked out by that quantity.
    older(april + QStringLiteral(", ('K04', 'C1', 0, 1, 0, 1, 400, 400)"));
    QString refusal;
    try {
        server::applySchema(dm->conSys, biz, options);
    } catch (const db::DbError& e) {
        refusal = e.message();
    }
    // Whoever mends the data needs to know where to look, so the message must name the settlement
    // and the material.
    EXPECT_TRUE(refusal.contains(QStringLiteral("结算单 K04 ")) && refusal.contains(QStringLiteral("C1")))
        << qPrintable(refusal);
    biz.forgetTableInfo();
    // Both lines are still there, the key is absent and calcdone has not been added to the other
    // table either: the check for duplicates comes before the first change. The table information
    // is forgotten first so that the real state is read.
    EXPECT_EQ(stored(QStringLiteral("select count(*) from MM_Calcb")).toInt(), 2);
    EXPECT_TRUE(biz.tableInfo(QStringLiteral("VuzDb.MM_Calcb")).primaryKey.isEmpty());
    EXPECT_FALSE(biz.tableInfo(QStringLiteral("VuzDb.MM_Calc"))
                     .columns.contains(QStringLiteral("calcdone"), Qt::CaseInsensitive));
    run(QStringLiteral("delete from MM_Calcb where nowqty = 1"));
    EXPECT_DB(server::applySchema(dm->conSys, biz, options));
    // line() returns something just when exactly one row matches, so this also shows that the
    // duplicate is gone and the true line kept.
    EXPECT_EQ(line(QStringLiteral("K04")).value(3), QStringLiteral("100.000/400.0000/40000.00"));
}

// Builds the yearly table for plant 01 over rows that are there already: a leftover material OLD
// of the same plant, which must go, and a row of plant 02, which must stay. The extra settlement
// X05 with its 1 t at 1 must not reach the May columns.
TEST_F(MonthCalcTest, YearlyTableTakesEachMonthsLatestRoutineClosing) {
    header(QStringLiteral("K05"), QStringLiteral("202605"));
    ASSERT_EQ(calc(QStringLiteral("K05"), QStringLiteral("202605")), QString());
    header(QStringLiteral("X05"), QStringLiteral("202605"), QStringLiteral("临时结算"));
    run(
        QStringLiteral("insert into MM_Calcb (calcid, matid, nowqty, nowprice) values ('X05', 'C1', 1, 1);"
                       "insert into MM_matYearList (yyyy, factid, matid) values ('2026', '01', 'OLD'), "
                       "('2026', '02', 'C1');"));
    ASSERT_EQ(call(QStringLiteral("MM_impMat"),
                   {{"@yyyy", QStringLiteral("2026")}, {"@factid", QStringLiteral("01")}}),
              QString());
    // Column names such as 4mprice start with a digit and therefore have to be quoted in the SQL.
    db::ResultSet rs;
    EXPECT_DB(rs = dm->dbcon.select(QStringLiteral("select factid, matid, matname, \"4mprice\", \"4mqty\", "
                                                   "\"5mprice\", \"5mqty\", \"6mprice\" from MM_matYearList "
                                                   "where yyyy = '2026' order by factid, matid")));
    // One row for C1 at plant 01 and the untouched one of plant 02. April shows the seeded 100 t
    // at 400, May the computed 138 t at 420.2644, and June, which has no settlement, is null
    // rather than 0.
    ASSERT_EQ(rs.rows.size(), 2u);
    EXPECT_EQ(rs.rows[0][1].toString(), QStringLiteral("C1"));
    EXPECT_EQ(rs.rows[0][2].toString(), QStringLiteral("水泥"));
    EXPECT_DOUBLE_EQ(rs.rows[0][3].toDouble(), 400);
    EXPECT_DOUBLE_EQ(rs.rows[0][4].toDouble(), 100);
    EXPECT_DOUBLE_EQ(rs.rows[0][5].toDouble(), 420.2644);
    EXPECT_DOUBLE_EQ(rs.rows[0][6].toDouble(), 138);
    EXPECT_TRUE(rs.rows[0][7].isNull());
    EXPECT_EQ(rs.rows[1][0].toString(), QStringLiteral("02"));  // another plant's rows stay
    // A year of two digits is refused instead of being completed to four.
    EXPECT_EQ(call(QStringLiteral("MM_impMat"),
                   {{"@yyyy", QStringLiteral("26")}, {"@factid", QStringLiteral("01")}}),
              QStringLiteral("年份不正确！"));
}

// Drives the settlement screen from a new header to its deletion. The dialogs are answered through
// user, which collects the texts shown until clear() is called; an answer is therefore set before
// the click that asks, and the texts are cleared between steps.
TEST_F(MonthCalcTest, SettlementScreenRunsAsksAndGuards) {
    header(QStringLiteral("Z05"), QStringLiteral("202605"), QStringLiteral("临时结算"), QStringLiteral("02"));
    auto f = open<materials::TfrmMMmatCalc>(QStringLiteral("原材费用结算作业"));
    ASSERT_TRUE(f);
    f->dtpMonth->setValue(QDateTime(QDate(2026, 5, 1), QTime(0, 0)));
    // Z05 belongs to plant 02 and is listed although plant 01 is logged in; April's K04 is left
    // out because the query goes by month.
    f->spdQueryClick();
    // Every plant's settlements of the month, none of April.
    EXPECT_EQ(columnValues(f->qryMain, QStringLiteral("Calcid")), QStringList{QStringLiteral("Z05")});
    f->spdAddClick();
    // A new header is filled in advance: the month from the date field, the routine type, and the
    // plant of the login.
    EXPECT_EQ(f->qryMain.value(QStringLiteral("CalcYYMM")).toString(), QStringLiteral("202605"));
    EXPECT_EQ(f->qryMain.value(QStringLiteral("CalcType")).toString(), QStringLiteral("例行结算"));
    EXPECT_EQ(f->qryMain.value(QStringLiteral("factid")).toString(), QStringLiteral("01"));
    const QString calcid = f->qryMain.value(QStringLiteral("Calcid")).toString();
    ASSERT_FALSE(calcid.isEmpty());
    // The header is still being edited, so there is nothing stored to settle yet; the button asks
    // for a save and does nothing more.
    f->btn2->click();
    EXPECT_EQ(user->texts(), QStringList{QString::fromUtf16(materials::kSaveCalcFirst)});
    user->clear();
    f->spdSaveClick();
    ASSERT_FALSE(f->qryMain.editing()) << qPrintable(user->texts().join(QLatin1Char('|')));
    user->clear();

    f->btn2->click();
    EXPECT_EQ(user->texts(), QStringList{QString::fromUtf16(materials::kCalcDone)});
    user->clear();
    // The grid's dataset already holds the new line after the run, without a further query.
    ASSERT_EQ(f->qryCalcb.recordCount(), 1);
    EXPECT_NEAR(f->qryCalcb.value(QStringLiteral("nowCost")).toDouble(), 57996.49, 1e-6);
    // Again: Cancel keeps the lines, OK makes them anew.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update MM_Calcb set nowcost = 1 where calcid = :c"),
                             {{QStringLiteral("c"), calcid}}));
    // The stored amount was set to 1 beforehand as a marker: after Cancel it must still be 1, and
    // after OK the computed 57996.49 is back.
    user->answer(ui::mbCancel);
    f->btn2->click();
    EXPECT_EQ(user->texts(), QStringList{QString::fromUtf16(materials::kRecalc)});
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select nowcost from MM_Calcb where calcid = :c"),
                            {{QStringLiteral("c"), calcid}})
                         .toDouble(),
                     1);
    user->clear();
    user->answer(ui::mbOK);
    f->btn2->click();
    EXPECT_EQ(user->texts(), (QStringList{QString::fromUtf16(materials::kRecalc),
                                          QString::fromUtf16(materials::kCalcDone)}));
    EXPECT_NEAR(stored(QStringLiteral("select nowcost from MM_Calcb where calcid = :c"),
                       {{QStringLiteral("c"), calcid}})
                    .toDouble(),
                57996.49, 1e-6);
    user->clear();

    // A June header never run settles nothing: May runs again. Once June is computed, May's
    // routine settlement is neither run nor deleted; without it, the delete takes the lines.
    header(QStringLiteral("K06"), QStringLiteral("202606"));
    user->answer(ui::mbOK);
    f->btn2->click();
    EXPECT_EQ(user->texts(), (QStringList{QString::fromUtf16(materials::kRecalc),
                                          QString::fromUtf16(materials::kCalcDone)}));
    user->clear();
    // Until now June was a bare header. This run sets its calcdone, and from here on May is
    // locked.
    ASSERT_EQ(calc(QStringLiteral("K06"), QStringLiteral("202606")), QString());
    user->answer(ui::mbOK);
    f->btn2->click();
    // The question about recalculating comes first, and the refusal follows from the run after OK.
    EXPECT_EQ(user->texts(), (QStringList{QString::fromUtf16(materials::kRecalc),
                                          QString::fromUtf16(materials::kLaterMonthSettled)}));
    user->clear();
    user->answer(ui::mbOK);
    f->spdDeleteClick();
    // For the delete the refusal is the one text shown: the later settlement is noticed before a
    // confirmation is asked.
    EXPECT_EQ(user->texts(), QStringList{QString::fromUtf16(materials::kLaterMonthSettled)});
    user->clear();
    run(QStringLiteral("delete from MM_Calc where calcid = 'K06'"));
    user->answer(ui::mbOK);
    f->spdDeleteClick();
    // The lines carry the id of their header, so a delete that left them behind would keep rows
    // without a settlement; both tables are checked.
    EXPECT_EQ(stored(QStringLiteral("select count(*) from MM_Calcb where calcid = :c"),
                     {{QStringLiteral("c"), calcid}})
                  .toInt(),
              0);
    EXPECT_EQ(stored(QStringLiteral("select count(*) from MM_Calc where calcid = :c"),
                     {{QStringLiteral("c"), calcid}})
                  .toInt(),
              0);
}

// The shown buttons of a navigator, in bar order: A(ppend), D(elete), E(dit), P(ost), C(ancel),
// R(efresh).
QString shownButtons(const ui::DbNavigator& nav) {
    QString out;
    const std::pair<QToolButton*, char> buttons[] = {{nav.btnAppend, 'A'}, {nav.btnDelete, 'D'},
                                                     {nav.btnEdit, 'E'},   {nav.btnPost, 'P'},
                                                     {nav.btnCancel, 'C'}, {nav.btnRefresh, 'R'}};
    // isVisibleTo() asks whether the button would show if the navigator did, so the answer doesn't
    // depend on the form being on screen.
    for (const auto& [button, letter] : buttons)
        if (button->isVisibleTo(&nav))
            out += QLatin1Char(letter);
    return out;
}

// A settlement's lines are corrected in the grid while its month is open for its plant: the
// figures, not the material. A closed month refuses; settling again makes the lines anew.
TEST_F(MonthCalcTest, LineFiguresAreCorrectedWhileTheMonthIsOpen) {
    // K05 gets a computed line for C1 and a hand-made one for G1, a material without movements at
    // this plant. The second line shows that a correction leaves its neighbours alone, and later
    // that a new run removes it.
    header(QStringLiteral("K05"), QStringLiteral("202605"));
    ASSERT_EQ(calc(QStringLiteral("K05"), QStringLiteral("202605")), QString());
    run(
        QStringLiteral("insert into MM_Calcb (calcid, matid, matname, nowqty, nowprice, nowcost) values "
                       "('K05', 'G1', '碎石', 10, 50, 500)"));
    const auto price = [this](const char* matid) {
        return stored(QStringLiteral("select nowprice from MM_Calcb where calcid = 'K05' and matid = :m"),
                      {{QStringLiteral("m"), QString::fromLatin1(matid)}})
            .toDouble();
    };
    auto f = open<materials::TfrmMMmatCalc>(QStringLiteral("原材费用结算作业"));
    ASSERT_TRUE(f);
    f->dtpMonth->setValue(QDateTime(QDate(2026, 5, 1), QTime(0, 0)));
    f->spdQueryClick();
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("Calcid")}, {QStringLiteral("K05")}));
    ASSERT_EQ(f->qryCalcb.recordCount(), 2);
    // Edit, post and cancel are offered, but no append or delete: the set of lines comes from the
    // settlement, and just their figures may be changed.
    EXPECT_EQ(shownButtons(*f->navCalcb), QStringLiteral("EPC"));
    QAbstractItemModel* cells = f->gdtvCalcb->model();
    // Collects the fields whose cells the model lets the user edit, read from the first row.
    // Twelve are expected, quantity, price and amount for opening, intake, use and closing.
    QStringList editable;
    for (int c = 0; c < f->gdtvCalcb->columnCount(); ++c)
        if (cells->flags(cells->index(0, c)) & Qt::ItemIsEditable)
            editable << f->gdtvCalcb->column(c).fieldName;
    EXPECT_EQ(editable.size(), 12);
    for (const char* fixed : {"matid", "matname", "matspec"})
        EXPECT_FALSE(editable.contains(QString::fromLatin1(fixed))) << fixed;

    ASSERT_TRUE(f->qryCalcb.locate({QStringLiteral("matid")}, {QStringLiteral("C1")}));
    // The view row is derived from the record number and the column from the field name, so the
    // test doesn't depend on how the grid is sorted or laid out.
    const QModelIndex nowPrice = cells->index(f->gdtvCalcb->viewRowOf(f->qryCalcb.recNo()),
                                              f->gdtvCalcb->columnOfField(QStringLiteral("nowPrice")));
    f->navCalcb->btnEdit->click();
    ASSERT_TRUE(cells->setData(nowPrice, QStringLiteral("1.2345")));
    f->navCalcb->btnPost->click();
    EXPECT_TRUE(user->texts().isEmpty()) << qPrintable(user->texts().join(QLatin1Char('|')));
    // The new price lands in C1's line alone, G1 keeps 50, and the quantity of 138 in the same
    // line isn't touched.
    EXPECT_DOUBLE_EQ(price("C1"), 1.2345);
    EXPECT_DOUBLE_EQ(price("G1"), 50);
    EXPECT_DOUBLE_EQ(
        stored(QStringLiteral("select nowqty from MM_Calcb where calcid = 'K05' and matid = 'C1'"))
            .toDouble(),
        138);

    run(
        QStringLiteral("delete from SYS_CloseAccount where cayymm = '202605' and factid = '01';"
                       "insert into SYS_CloseAccount (cayymm, factid, syscode, closed) values ('202605', "
                       "'01', 'MMS', '1')"));
    // Two ways into editing are tried on the closed month, the navigator's button and typing into
    // the cell. Each gives the same message once, hence the two equal texts, and neither leaves
    // the dataset in edit mode.
    f->navCalcb->btnEdit->click();
    EXPECT_FALSE(cells->setData(nowPrice, QStringLiteral("9")));  // typing in the grid alike
    EXPECT_EQ(user->texts(), (QStringList{QString::fromUtf16(materials::kMonthClosed),
                                          QString::fromUtf16(materials::kMonthClosed)}));
    EXPECT_FALSE(f->qryCalcb.editing());
    EXPECT_DOUBLE_EQ(price("C1"), 1.2345);
    user->clear();

    // Opening the month again allows a new run, which overwrites the corrected 1.2345 with the
    // computed price and drops G1's line, as no movement supports it.
    run(QStringLiteral("delete from SYS_CloseAccount where cayymm = '202605' and factid = '01'"));
    user->answer(ui::mbOK);
    f->btn2->click();
    EXPECT_EQ(user->texts(), (QStringList{QString::fromUtf16(materials::kRecalc),
                                          QString::fromUtf16(materials::kCalcDone)}));
    EXPECT_DOUBLE_EQ(price("C1"), 420.2644);
    EXPECT_EQ(stored(QStringLiteral("select count(*) from MM_Calcb where calcid = 'K05'")).toInt(), 1);
}

// Checks the yearly screen against May's settlement and one row of plant 02, then the layout of
// its banded grid.
TEST_F(MonthCalcTest, YearlyScreenListsEveryPlantAndImportsTheLoginPlant) {
    header(QStringLiteral("K05"), QStringLiteral("202605"));
    ASSERT_EQ(calc(QStringLiteral("K05"), QStringLiteral("202605")), QString());
    run(QStringLiteral("insert into MM_matYearList (yyyy, factid, matid) values ('2026', '02', 'C1')"));
    auto f = open<materials::TfrmMMyearlist>(QStringLiteral("原料年度结存表"));
    ASSERT_TRUE(f);
    f->edtYear->clear();
    // Query and import both need the year; each reports it as missing once, and the import stops
    // there.
    f->spdQueryClick();
    f->spdImp->click();
    EXPECT_EQ(user->texts(), (QStringList{QString::fromUtf16(materials::kYearMissing),
                                          QString::fromUtf16(materials::kYearMissing)}));
    user->clear();
    // The blank after the year is deliberate: surrounding space must not make the input wrong.
    f->edtYear->setText(QStringLiteral("2026 "));
    f->spdImp->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("生成成功！")});
    // The import builds rows for plant 01, the login plant, while the list then shows both plants.
    EXPECT_EQ(columnValues(f->qryMain, QStringLiteral("factid")),
              (QStringList{QStringLiteral("01"), QStringLiteral("02")}));
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("factid")}, {QStringLiteral("01")}));
    EXPECT_NEAR(f->qryMain.value(QStringLiteral("5mprice")).toDouble(), 420.2644, 1e-9);

    // The material's band, then a band per month over its price and quantity.
    auto* banded = qobject_cast<ui::GridBandedTableView*>(f->gdtv);
    ASSERT_TRUE(banded);
    EXPECT_EQ(banded->bands,
              (QStringList{QStringLiteral("原料信息"), QStringLiteral("一月"), QStringLiteral("二月"),
                           QStringLiteral("三月"), QStringLiteral("四月"), QStringLiteral("五月"),
                           QStringLiteral("六月"), QStringLiteral("七月"), QStringLiteral("八月"),
                           QStringLiteral("九月"), QStringLiteral("十月"), QStringLiteral("十一月"),
                           QStringLiteral("十二月")}));
    QStringList material, march;
    // Band 0 is the material and band n is month n, so band 3 is March. Joining field name and
    // caption checks in one go that price comes before quantity and that both have their own
    // heading.
    for (int c = 0; c < banded->columnCount(); ++c) {
        const ui::GridColumn& column = banded->column(c);
        if (column.band == 0)
            material << column.fieldName;
        if (column.band == 3)
            march << column.fieldName + QLatin1Char(':') + column.caption;
    }
    EXPECT_EQ(material,
              (QStringList{QStringLiteral("yyyy"), QStringLiteral("factid"), QStringLiteral("matid"),
                           QStringLiteral("matname"), QStringLiteral("matspec")}));
    EXPECT_EQ(march, (QStringList{QStringLiteral("3mprice:单价"), QStringLiteral("3mqty:数量")}));
}

// A list only: with add, edit and delete granted the toolbar offers no add, edit, delete, save or
// cancel, before or after a query and an import; query and import stay.
TEST_F(MonthCalcTest, YearlyScreenOffersOnlyQueryAndImport) {
    auto f = open<materials::TfrmMMyearlist>(QStringLiteral("原料年度结存表"));
    ASSERT_TRUE(f);
    // Checks the toolbar in one place for the three moments it is called. The text says which
    // moment failed, since the same buttons are tested again each time.
    const auto expectToolbar = [&](const char* when) {
        for (QToolButton* b : {f->spdAdd, f->spdEdit, f->spdDelete, f->spdSave, f->spdCancel})
            EXPECT_FALSE(b->isVisibleTo(f.get())) << qPrintable(b->objectName()) << " " << when;
        for (QToolButton* b : {f->spdQuery, f->spdImp})
            EXPECT_TRUE(b->isVisibleTo(f.get())) << qPrintable(b->objectName()) << " " << when;
    };
    expectToolbar("when shown");
    // The buttons themselves are clicked, not the handlers, because a change of the dataset's
    // state after a real click could bring the editing buttons back.
    f->spdQuery->click();
    expectToolbar("after the query");
    f->spdImp->click();
    expectToolbar("after the import");
}

// On the demonstration data plant 03's month before last is open and its last month closed: a
// line of the first is corrected, one of the second refused; the imported yearly table shows the
// last month's closing.
class SettlementDemoTest : public test::MaterialsTest {};

// Loads the demonstration data, whose months are relative to today, and works as plant 03. The
// plant is set before a form is opened, so that both screens start with it.
TEST_F(SettlementDemoTest, LinesAndYearlyTableOnTheDemo) {
    server::BuildOptions options;
    options.demo = true;
    EXPECT_DB(server::applySchema(dm->conSys, dm->dbcon, options));
    dm->FactID = QStringLiteral("03");
    const QDate thisMonth(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    // Counting from the first of the month handles the turn of the year: in January, last is
    // December and beforeLast November of the previous year.
    const QDate last = thisMonth.addMonths(-1), beforeLast = thisMonth.addMonths(-2);

    auto f = open<materials::TfrmMMmatCalc>(QStringLiteral("原材费用结算作业"));
    ASSERT_TRUE(f);
    f->dtpMonth->setValue(QDateTime(beforeLast, QTime(0, 0)));
    f->spdQueryClick();
    ASSERT_EQ(f->qryMain.recordCount(), 1);
    ASSERT_EQ(f->qryCalcb.recordCount(), 2);
    f->navCalcb->btnEdit->click();
    // The figure is set through the dataset here instead of the grid cell; the open month has to
    // accept it on that way too.
    f->qryCalcb.setValue(QStringLiteral("nowPrice"), 1.2345);
    f->navCalcb->btnPost->click();
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select nowprice from MM_Calcb where calcid = :c and matid = :m"),
                            {{QStringLiteral("c"), f->qryMain.value(QStringLiteral("Calcid"))},
                             {QStringLiteral("m"), f->qryCalcb.value(QStringLiteral("matid"))}})
                         .toDouble(),
                     1.2345);
    // Same steps one month later, where the month is closed: the edit button answers with the
    // refusal.
    f->dtpMonth->setValue(QDateTime(last, QTime(0, 0)));
    f->spdQueryClick();
    ASSERT_EQ(f->qryCalcb.recordCount(), 2);
    f->navCalcb->btnEdit->click();
    EXPECT_EQ(user->texts(), QStringList{QString::fromUtf16(materials::kMonthClosed)});
    user->clear();

    auto y = open<materials::TfrmMMyearlist>(QStringLiteral("原料年度结存表"));
    ASSERT_TRUE(y);
    // The year is taken from last month, not from today, as in January the closing looked for
    // stands in the previous year's table.
    y->edtYear->setText(QString::number(last.year()));
    y->spdImp->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("生成成功！")});
    EXPECT_EQ(columnValues(y->qryMain, QStringLiteral("matid")),
              (QStringList{QStringLiteral("C1"), QStringLiteral("S1")}));
    // The column name is built from the month number, for example 12mprice in January. The price
    // corrected above belongs to the month before and so doesn't affect this one.
    EXPECT_NEAR(y->qryMain.value(QStringLiteral("%1mprice").arg(last.month())).toDouble(), 420.3125, 1e-9);
}

}  // namespace
