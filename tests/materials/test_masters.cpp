// The raw-material masters: materials with their settlement history, silos with their stock
// guards, the opening stock that enables a silo through the stock ledger, weighbridges and the
// mixer map; every screen of the wing opens from its menu row.
#include "framework/db/storedproc.h"
#include "framework/ui/chart.h"
#include "framework/ui/gridview.h"
#include "materials/UMMBanJiSPC.h"
#include "materials/UMMBeginAccount.h"
#include "materials/UMMDepotSet.h"
#include "materials/UMMPoundSet.h"
#include "materials/UMMbuyApply.h"
#include "materials/UMMbuyClose.h"
#include "materials/UMMbuyConfirm.h"
#include "materials/UMMmaterial.h"
#include "materials/materialspub.h"
#include "server/procs/mm.h"
#include "tests/materials/materialstest.h"

#include <QComboBox>
#include <QTabWidget>
#include <QToolButton>

using namespace torva;

namespace {

// Seed data chosen so the tests can tell cases apart. The silos cover an empty state and quantity
// (A1), disabled with 0 (A2), enabled with stock (A3), and a disabled one at plant 03 (B1). The
// later settlement J2 is inserted before J1, so a history listed by month must have been sorted.
// The C1 figures chain: 50 left in 202610 is the last quantity of 202611, 50 + 200 - 180 = 70, and
// 70 at 400 costs 28000.
constexpr char16_t kRows[] =
    uR"(insert into pub_factory (compid, factid, factname, factprop) values ('01', '03', '一分厂', 3);
insert into MM_Material (matid, matname, matspec, matType, imunit, useing) values
  ('C1', '水泥', 'P.O 42.5', '水泥', 'T', '1'), ('S1', '中砂', '中砂', '黄砂', 'T', '1');
insert into MM_Stock (stkid, factid, stkname, matid, matName, matSpec, unit, curqty, onoff) values
  ('A1', '01', '1#仓', 'C1', '水泥', 'P.O 42.5', 'T', null, null),
  ('A2', '01', '2#仓', 'C1', '水泥', 'P.O 42.5', 'T', 0, 'N'),
  ('A3', '01', '3#仓', 'S1', '中砂', '中砂', 'T', 12.5, 'Y'),
  ('B1', '03', '一分厂仓', 'S1', '中砂', '中砂', 'T', 30, 'N');
insert into MM_Calc (calcid, calcyymm, factid) values ('J2', '202611', '01'), ('J1', '202610', '01');
insert into MM_Calcb (calcid, matid, lastqty, inqty, useqty, nowqty, nowprice, nowcost) values
  ('J2', 'C1', 50, 200, 180, 70, 400, 28000), ('J1', 'C1', 0, 100, 50, 50, 410, 20500),
  ('J1', 'S1', 0, 900, 100, 800, 90, 72000);)";

// Runs the stored procedure for one silo on the given connection. A refusal leaves as a
// db::DbError, which the stock refresh test relies on for its bad silo codes.
void refresh(db::Connection& c, const QString& stkid) {
    db::StoredProc proc(c, QStringLiteral("MM_StockRefresh"));
    proc.addParam(QStringLiteral("@stkid"), db::ParamType::Text, 20, db::ParamDir::Input, stkid);
    proc.execute();
}

class MastersTest : public test::MaterialsTest {
protected:
    void SetUp() override {
        // The base set-up goes first: the rows below add to what it prepares. Plant 01, for
        // instance, is used by the silos but not inserted here.
        MaterialsTest::SetUp();
        run(QString::fromUtf16(kRows));
    }
};

}  // namespace

TEST_F(MastersTest, EveryScreenOpensFromItsMenuRowUnderTheRawMaterialBranch) {
    // The caption does three jobs: it finds the row in S_Tree, opens the screen and must come back
    // as the window title. The class name is checked separately, so a menu row wired to the wrong
    // screen fails even when a window opens.
    const std::pair<const char16_t*, const char*> screens[] = {
        {u"原料设定", "TfrmMMmaterial"},         {u"库别资料设定", "TfrmMMDepotSet"},
        {u"库别期初作业", "TfrmMMBeginAccount"}, {u"地磅资料设定", "TfrmMMPoundSet"},
        {u"拌机规格设置", "TfrmMMBanJiSPC"},     {u"采购单", "TfrmMMbuyApply"},
        {u"采购审核", "TfrmMMbuyConfirm"},       {u"采购结案", "TfrmMMbuyClose"}};
    for (const auto& [caption, className] : screens) {
        const QString text = QString::fromUtf16(caption);
        EXPECT_EQ(stored(QStringLiteral("select ParentID from S_Tree where Text = :t"),
                         {{QStringLiteral("t"), text}})
                      .toInt(),
                  5000)
            << className;
        auto f = open<forms::TfrmBase>(text);
        ASSERT_TRUE(f) << className;
        // The meta-object gives the class name with its namespaces, so the prefix is put on before
        // comparing. The temporary string lives to the end of the full expression, long enough for
        // its c_str().
        EXPECT_STREQ(f->metaObject()->className(), (std::string("torva::materials::") + className).c_str());
        EXPECT_EQ(f->windowTitle(), text);
        f->spdQueryClick();
        EXPECT_TRUE(f->qryMain.active()) << className;
    }
    // Checked once after the loop, so a message from one of the screens along the way fails the
    // test; the joined texts show what was said.
    EXPECT_TRUE(user->texts().isEmpty()) << user->texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(MastersTest, StockRefreshWritesTheSumOfTheSilosMovements) {
    const QDate today = QDate::currentDate();
    // The marker %1 appears twice and is replaced in both places, so Q1 and Q3 are dated three
    // days ago and Q2 two days ahead. Q3 belongs to A2 and shows whether a refresh of A1 touches
    // its neighbours.
    run(QStringLiteral("insert into MM_StkInit (initstkid, factid, stkid, initqty, initStkdate) values "
                       "('Q1', '01', 'A1', 100, '%1 08:00:00'), ('Q2', '01', 'A1', 2.25, '%2 08:00:00'), "
                       "('Q3', '01', 'A2', 7, '%1 09:00:00')")
            .arg(today.addDays(-3).toString(Qt::ISODate), today.addDays(2).toString(Qt::ISODate)));
    EXPECT_DB(refresh(dm->dbcon, QStringLiteral("A1")));
    // 100 + 2.25: the stored quantity counts the movement dated two days ahead as well, unlike the
    // sum up to a given day further down.
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select curqty from MM_Stock where stkid = 'A1'")).toDouble(),
                     102.25);
    // The other silos keep what they had.
    EXPECT_TRUE(stored(QStringLiteral("select curqty from MM_Stock where stkid = 'A2'")).toDouble() == 0);
    // A3 has 12.5 in stock but no movement in this test, so a refresh that went over the whole
    // plant would lose the figure.
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select curqty from MM_Stock where stkid = 'A3'")).toDouble(),
                     12.5);

    // Up to a day: the movements dated that day or before.
    EXPECT_DOUBLE_EQ(server::procs::stockOnHand(dm->dbcon, QStringLiteral("A1"), today), 100);
    // One day before the first movement there is nothing to sum, and the result is 0 rather than
    // an error.
    EXPECT_DOUBLE_EQ(server::procs::stockOnHand(dm->dbcon, QStringLiteral("A1"), today.addDays(-4)), 0);
    // The limit day itself counts: Q2 is dated at 08:00 of that day and is included, giving 100 +
    // 2.25.
    EXPECT_DOUBLE_EQ(server::procs::stockOnHand(dm->dbcon, QStringLiteral("A1"), today.addDays(2)), 102.25);

    // An empty code and an unknown one must both be refused with a message, not pass as a refresh
    // of nothing. ADD_FAILURE does not end the test, so the second code is still tried when the
    // first goes through.
    for (const char* bad : {"", "ZZ"}) {
        try {
            refresh(dm->dbcon, QString::fromLatin1(bad));
            ADD_FAILURE() << "refreshed " << bad;
        } catch (const db::DbError& e) {
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
}

TEST_F(MastersTest, MaterialIsAddedInUseWithTonnesAndEveryFieldRequired) {
    auto f = open<materials::TfrmMMmaterial>(QStringLiteral("原料设定"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    EXPECT_EQ(columnValues(f->qryMain, QStringLiteral("matid")), (QStringList{"C1", "S1"}));
    f->spdAddClick();
    ASSERT_EQ(f->qryMain.state(), db::Dataset::State::Insert);
    // The unit is already filled in when the insert starts; nothing has been typed yet.
    EXPECT_EQ(f->dbcbbImunit->currentText(), QStringLiteral("T"));
    type(f->dbedtMatid, QStringLiteral("G1"));
    type(f->dbedtMatname, QStringLiteral("碎石"));
    type(f->dbedtMatSpec, QStringLiteral("5-25mm"));
    // The material type is still missing here, so this save must stop at the required-field
    // message and leave the row open for the correction that follows.
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("红色部分为必输项，不能为空")});
    user->clear();
    f->dbcbbMatType->setCurrentText(QStringLiteral("石子"));
    // Qt sends activated for a choice made by the user, not for a change made by code. The test
    // sends it by hand so that the bound combo box treats the text as picked.
    Q_EMIT f->dbcbbMatType->activated(f->dbcbbMatType->currentIndex());
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    // Type, unit and in-use flag are read back as one string: 石子 + T + 1. The T and the 1 were not
    // typed, so they prove that the defaults of a new row reach the table.
    EXPECT_EQ(stored(QStringLiteral("select matType || imunit || useing from MM_Material where matid = 'G1'"))
                  .toString(),
              QStringLiteral("石子T1"));
}

TEST_F(MastersTest, ClickedMaterialShowsItsSettlementsByMonthAndChartsThem) {
    auto f = open<materials::TfrmMMmaterial>(QStringLiteral("原料设定"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("matid")}, {QStringLiteral("C1")}));
    // locate only moves the list to C1; the click handler is what loads the history and the chart
    // for that row.
    f->gdtvCellClick();
    EXPECT_EQ(columnValues(f->qryHistory, QStringLiteral("calcyymm")), (QStringList{"202610", "202611"}));
    EXPECT_EQ(columnValues(f->qryHistory, QStringLiteral("nowqty")), (QStringList{"50", "70"}));
    EXPECT_EQ(f->pgcHistory->tabText(0), QStringLiteral("每月结算单价"));
    EXPECT_EQ(f->pgcHistory->tabText(1), QStringLiteral("图表"));
    EXPECT_EQ(f->chtHistory->categories(), (QStringList{"202610", "202611"}));
    // The first series is the cost of the closing stock, the second its quantity. For C1 that is
    // 50 at 410 = 20500 in 202610 and 70 at 400 = 28000 in 202611.
    EXPECT_EQ(f->chtHistory->values(0), (std::vector<double>{20500, 28000}));
    EXPECT_EQ(f->chtHistory->values(1), (std::vector<double>{50, 70}));

    // A material not yet settled has no history.
    run(QStringLiteral("insert into MM_Material (matid, matname) values ('W1', '水')"));
    // W1 was inserted behind the screen's back, so the list must be queried again before locate
    // can find it.
    f->spdQueryClick();
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("matid")}, {QStringLiteral("W1")}));
    f->gdtvCellClick();
    // The history stays open with no rows, which is different from a closed dataset; the chart has
    // to drop the months of C1 as well.
    EXPECT_TRUE(f->qryHistory.active());
    EXPECT_EQ(f->qryHistory.recordCount(), 0);
    EXPECT_TRUE(f->chtHistory->categories().isEmpty());

    // A material being added has no history either: the figures of the one shown before go.
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("matid")}, {QStringLiteral("C1")}));
    f->gdtvCellClick();
    ASSERT_EQ(f->qryHistory.recordCount(), 2);
    f->spdAddClick();
    EXPECT_EQ(f->qryHistory.recordCount(), 0);
    EXPECT_TRUE(f->chtHistory->categories().isEmpty());
    // Leaves the insert state, so the form does not go away with an unfinished row.
    f->spdCancelClick();
}

TEST_F(MastersTest, SiloListFiltersByPlantAndEnabledStateAndChartsTheStock) {
    auto f = open<materials::TfrmMMDepotSet>(QStringLiteral("库别资料设定"));
    ASSERT_TRUE(f);
    // The plant entries are the code, three spaces and the name; the loop below cuts them at the
    // same three spaces. The screen starts on plant 01 with enabled silos.
    EXPECT_TRUE(f->cbbFact->currentText().startsWith(QStringLiteral("01   ")));
    EXPECT_EQ(f->cbbOnoff->currentText(), QStringLiteral("Y"));
    // An empty string means no restriction on that filter. A1 has a null state, so it appears
    // under neither Y nor N and shows up only when the state is left open.
    const std::tuple<const char*, const char*, QStringList> cases[] = {
        {"01", "Y", {"A3"}},
        {"01", "N", {"A2"}},
        {"01", "", {"A1", "A2", "A3"}},
        {"03", "", {"B1"}},
        {"", "", {"A1", "A2", "A3", "B1"}},
    };
    for (const auto& [plant, enabled, silos] : cases) {
        // Position 0 is the fallback when no entry carries the code; the case without a plant
        // expects the silos of both plants from it.
        int at = 0;
        for (int i = 0; i < f->cbbFact->count(); ++i)
            if (f->cbbFact->itemText(i).section(QStringLiteral("   "), 0, 0) == QString::fromLatin1(plant))
                at = i;
        f->cbbFact->setCurrentIndex(at);
        f->cbbOnoff->setCurrentText(QString::fromLatin1(enabled));
        f->spdQueryClick();
        EXPECT_EQ(columnValues(f->qryMain, QStringLiteral("stkid")), silos) << plant << "/" << enabled;
    }
    // These figures belong to the last case, with both filters open, so the order of the cases
    // matters here. The null quantity of A1 is charted as 0.
    EXPECT_EQ(f->chtStock->categories(), (QStringList{"A1", "A2", "A3", "B1"}));
    EXPECT_EQ(f->chtStock->values(0), (std::vector<double>{0, 0, 12.5, 30}));
    EXPECT_EQ(f->pgc1->tabText(f->pgc1->indexOf(f->tsChart)), QStringLiteral("最新库存图表"));
}

TEST_F(MastersTest, SiloWithStockKeepsItsMaterialAndCannotBeDeleted) {
    auto f = open<materials::TfrmMMDepotSet>(QStringLiteral("库别资料设定"));
    ASSERT_TRUE(f);
    // Both filters go to their first entry. With the starting values the list would hold A3 alone,
    // and the locate calls for A1 and A2 would fail.
    f->cbbFact->setCurrentIndex(0);
    f->cbbOnoff->setCurrentIndex(0);
    f->spdQueryClick();
    // Empty and 0 read as no stock; 12.5 (A3) is stock.
    for (const char* stkid : {"A1", "A2", "A3"}) {
        const bool holds = QString::fromLatin1(stkid) == QStringLiteral("A3");
        user->clear();
        ASSERT_TRUE(f->qryMain.locate({QStringLiteral("stkid")}, {QString::fromLatin1(stkid)}));
        f->spdEditClick();
        QStringList offered;
        // The answer to the pick dialog is set up only where a dialog is expected. For A3 the
        // click has to end in the refusal message, with the material unchanged.
        if (!holds)
            user->onDialog(QStringLiteral("frmbaseData"),
                           lookup(QStringLiteral("matid"), QStringLiteral("S1"), &offered));
        f->btnMatID->click();
        if (holds) {
            EXPECT_EQ(user->texts(), QStringList{QString::fromUtf16(materials::kSiloMaterialRefused)});
            EXPECT_EQ(f->btnedtMatID->text(), QStringLiteral("S1"));
        } else {
            EXPECT_EQ(offered, (QStringList{"C1", "S1"})) << stkid;
            EXPECT_EQ(f->btnedtMatID->text(), QStringLiteral("S1")) << stkid;
            EXPECT_EQ(f->dbedtMatName->text(), QStringLiteral("中砂"));
        }
        // Drops the picked material again, so A1 and A2 still hold C1 in the table for the steps
        // that follow.
        f->spdCancelClick();
    }
    // The guard reads the stock the server keeps, not the list's copy.
    run(QStringLiteral("update MM_Stock set curqty = 5 where stkid = 'A2'"));
    for (const char* stkid : {"A3", "A2"}) {
        user->clear();
        ASSERT_TRUE(f->qryMain.locate({QStringLiteral("stkid")}, {QString::fromLatin1(stkid)}));
        f->spdDeleteClick();
        EXPECT_EQ(user->texts(), QStringList{QString::fromUtf16(materials::kSiloDeleteRefused)}) << stkid;
    }
    user->clear();
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("stkid")}, {QStringLiteral("A1")}));
    // The answer has to be queued before the click, because the confirmation is asked while
    // spdDeleteClick is running.
    user->answer(ui::mbOK);
    f->spdDeleteClick();
    // Of the three silos of plant 01 only A1, whose quantity was null, is gone; A2 and A3 survived
    // their refused deletes.
    EXPECT_EQ(
        stored(QStringLiteral("select count(*) from MM_Stock where stkid in ('A1', 'A2', 'A3')")).toInt(), 2);

    // A new silo takes the login plant, starts disabled, and may always pick its material.
    user->clear();
    f->spdAddClick();
    ASSERT_EQ(f->qryMain.state(), db::Dataset::State::Insert);
    EXPECT_EQ(f->qryMain.value(QStringLiteral("factid")).toString(), QStringLiteral("01"));
    EXPECT_FALSE(f->dbchkOnoff->isChecked());
    type(f->dbedtStkid, QStringLiteral("A9"));
    user->onDialog(QStringLiteral("frmbaseData"), lookup(QStringLiteral("matid"), QStringLiteral("C1")));
    f->btnMatID->click();
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    // Reads as plant 01, state N, material C1, name 水泥. Only the silo code was typed; the name was
    // carried over from the picked material.
    EXPECT_EQ(
        stored(QStringLiteral("select factid || onoff || matid || matName from MM_Stock where stkid = 'A9'"))
            .toString(),
        QStringLiteral("01NC1水泥"));
}

TEST_F(MastersTest, OpeningStockEnablesExactlyItsSiloWithTheQuantity) {
    auto f = open<materials::TfrmMMBeginAccount>(QStringLiteral("库别期初作业"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    f->spdAddClick();
    ASSERT_EQ(f->qryMain.state(), db::Dataset::State::Insert);
    const QString number = f->dbedtInitstkid->text();
    // The document number starts with the plant code, QC and today's date in six digits. It is
    // kept because the row is looked up by it at the end.
    EXPECT_TRUE(
        number.startsWith(QStringLiteral("01QC") + QDate::currentDate().toString(QStringLiteral("yyMMdd"))))
        << number.toStdString();
    EXPECT_EQ(f->qryMain.value(QStringLiteral("empid")).toString(), QStringLiteral("0001"));
    EXPECT_EQ(f->qryMain.value(QStringLiteral("initStkdate")).toDateTime().date(), QDate::currentDate());

    // The login plant's silos not yet enabled, an empty state included.
    QStringList offered;
    user->onDialog(QStringLiteral("frmbaseData"),
                   lookup(QStringLiteral("stkid"), QStringLiteral("A2"), &offered));
    f->btnStkid->click();
    // A3 is missing because it is enabled already, B1 because it belongs to plant 03.
    EXPECT_EQ(offered, (QStringList{"A1", "A2"}));
    EXPECT_EQ(f->dbedtMatName->text(), QStringLiteral("水泥"));

    // Without its quantity nothing is saved and the silo stays disabled.
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("红色部分为必输项，不能为空")});
    EXPECT_EQ(stored(QStringLiteral("select onoff from MM_Stock where stkid = 'A2'")).toString(),
              QStringLiteral("N"));
    user->clear();
    type(f->dbedtInitqty, QStringLiteral("100"));
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    db::ResultSet silos;
    // The two coalesce calls make nulls visible in the text: a null state prints as nothing and a
    // null quantity as -1, which keeps it apart from a real 0.
    EXPECT_DB(silos = dm->dbcon.select(QStringLiteral(
                  "select stkid, coalesce(onoff, ''), coalesce(curqty, -1) from MM_Stock order by stkid")));
    QStringList states;
    for (const db::Row& r : silos.rows)
        states << r[0].toString() + QLatin1Char(':') + r[1].toString() + QLatin1Char(':') +
                      QString::number(r[2].toDouble());
    // Only A2 has changed, from N with 0 to Y with 100. A1, with the same material, still has its
    // null state and quantity.
    EXPECT_EQ(states, (QStringList{"A1::-1", "A2:Y:100", "A3:Y:12.5", "B1:N:30"}));

    // The saved row keeps its silo; the enabled silo has left the pick.
    user->clear();
    f->spdEditClick();
    // The number of dialogs is remembered so that the click on the saved row can be shown to open
    // none.
    const qsizetype dialogs = user->dialogsShown.size();
    f->btnStkid->click();
    EXPECT_EQ(user->dialogsShown.size(), dialogs);
    f->spdCancelClick();
    f->spdAddClick();
    user->onDialog(QStringLiteral("frmbaseData"), lookup(QStringLiteral("stkid"), QString(), &offered));
    f->btnStkid->click();
    EXPECT_EQ(offered, QStringList{"A1"});
    f->spdCancelClick();

    // Deleting the opening takes the stock away and disables the silo again.
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("initstkid")}, {number}));
    user->answer(ui::mbOK);
    f->spdDeleteClick();
    // Joining the quantity to text can bring decimals of the column with it, so a trailing .000 is
    // removed before the comparison.
    EXPECT_EQ(stored(QStringLiteral("select onoff || '/' || curqty from MM_Stock where stkid = 'A2'"))
                  .toString()
                  .replace(QStringLiteral(".000"), QString()),
              QStringLiteral("N/0"));
    EXPECT_EQ(stored(QStringLiteral("select count(*) from MM_StkInit")).toInt(), 0);
}

TEST_F(MastersTest, OpeningOfAClosedMonthIsNeitherSavedNorDeleted) {
    const QDate today = QDate::currentDate();
    run(QStringLiteral("insert into MM_StkInit (initstkid, factid, stkid, matid, matName, matSpec, initqty, "
                       "initStkdate) values ('Q9', '01', 'A3', 'S1', '中砂', '中砂', 12.5, '%1 08:00:00')")
            .arg(today.toString(Qt::ISODate)));
    const db::Params month{{QStringLiteral("m"), today.toString(QStringLiteral("yyyyMM"))}};
    // Any subsystem code closes the month for the plant.
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("update SYS_CloseAccount set closed = '1' where factid = '01' and "
                                      "cayymm = :m"),
                       month));
    // The update closes only rows that exist already. Without a row for this month nothing would
    // be closed and the refusals below could not be expected, so the test stops here.
    ASSERT_GT(
        stored(QStringLiteral("select count(*) from SYS_CloseAccount where factid = '01' and cayymm = :m"),
               month)
            .toInt(),
        0);
    EXPECT_TRUE(materials::monthClosed(QStringLiteral("01"), QDateTime(today, QTime(10, 0))));
    // The closing counts per plant: the same moment is still open for plant 03.
    EXPECT_FALSE(materials::monthClosed(QStringLiteral("03"), QDateTime(today, QTime(10, 0))));

    auto f = open<materials::TfrmMMBeginAccount>(QStringLiteral("库别期初作业"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("initstkid")}, {QStringLiteral("Q9")}));
    f->spdDeleteClick();
    // No answer was queued and the refusal is the single message, so the closed month is checked
    // before a confirmation is asked.
    EXPECT_EQ(user->texts(), QStringList{QString::fromUtf16(materials::kMonthClosed)});
    user->clear();
    f->spdEditClick();
    type(f->dbedtInitqty, QStringLiteral("20"));
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QString::fromUtf16(materials::kMonthClosed)});
    EXPECT_DOUBLE_EQ(
        stored(QStringLiteral("select initqty from MM_StkInit where initstkid = 'Q9'")).toDouble(), 12.5);
    // A refused save leaves the row in edit with what was typed, while the table still holds 12.5.
    EXPECT_EQ(f->qryMain.state(), db::Dataset::State::Edit);
}

TEST_F(MastersTest, WeighbridgeAndMixerMapRowsAreKeptPerPlant) {
    auto pond = open<materials::TfrmMMPoundSet>(QStringLiteral("地磅资料设定"));
    ASSERT_TRUE(pond);
    pond->spdQueryClick();
    EXPECT_EQ(pond->dblcbFactID->count(), 2);  // the plants 01 and 03
    pond->spdAddClick();
    // Chosen by the plant code stored with the entry. Plant 03 is used so that the saved row shows
    // the choice made here rather than the login plant.
    pond->dblcbFactID->setCurrentIndex(pond->dblcbFactID->findData(QStringLiteral("03")));
    Q_EMIT pond->dblcbFactID->activated(pond->dblcbFactID->currentIndex());
    const std::pair<ui::DbComboBox*, const char*> settings[] = {
        {pond->dbcbbPort, "1"},   {pond->dbcbbRate, "9600"}, {pond->dbcbbParity, "N"},
        {pond->dbcbbBegbit, "8"}, {pond->dbcbbEndbit, "1"},  {pond->dbcbbInputmode, "Text"},
        {pond->dbcbbBits, "8"}};
    for (const auto& [combo, text] : settings) {
        combo->setCurrentText(QString::fromLatin1(text));
        Q_EMIT combo->activated(combo->currentIndex());
    }
    pond->dbcbbSeq->setCurrentText(QStringLiteral("正"));
    Q_EMIT pond->dbcbbSeq->activated(pond->dbcbbSeq->currentIndex());
    type(pond->dbedtFlag, QStringLiteral("="));
    pond->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    // The columns are joined in the order of the select: 1, 9600, N, 8, 1, Text, 8, = and 正. A
    // value saved to the wrong column would change the string.
    EXPECT_EQ(stored(QStringLiteral(
                         "select port || rate || parity || begbit || endbit || inputmode || bits || flag || "
                         "seq from MM_pond where FactID = '03'"))
                  .toString(),
              QStringLiteral("19600N81Text8=正"));

    user->clear();
    auto map = open<materials::TfrmMMBanJiSPC>(QStringLiteral("拌机规格设置"));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->dblcbMatid->count(), 2);  // the pick list 原材资料
    map->spdQueryClick();
    map->spdAddClick();
    map->dblcbFactid->setCurrentIndex(map->dblcbFactid->findData(QStringLiteral("03")));
    Q_EMIT map->dblcbFactid->activated(map->dblcbFactid->currentIndex());
    type(map->dbedtFpzgg, QStringLiteral("砂1"));
    map->dblcbMatid->setCurrentIndex(map->dblcbMatid->findData(QStringLiteral("S1")));
    Q_EMIT map->dblcbMatid->activated(map->dblcbMatid->currentIndex());
    map->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    // The row is found by plant and mixer name together, and its material must be the code S1, not
    // the text shown in the list.
    EXPECT_EQ(stored(QStringLiteral("select matid from MM_BanJiSPC where factid = '03' and fpzgg = '砂1'"))
                  .toString(),
              QStringLiteral("S1"));
}
