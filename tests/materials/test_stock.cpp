// Raw-material stock documents: returns, silo transfers and stock counts with the silo ledger they
// move, and the material requirements plans with their two procedures.
#include "framework/db/storedproc.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/gridview.h"
#include "materials/UMMBeginAccount.h"
#include "materials/UMMStockChk.h"
#include "materials/UMMback.h"
#include "materials/UMMchangeStk.h"
#include "materials/UMMmrp.h"
#include "materials/materialspub.h"
#include "tests/materials/materialstest.h"

#include <QPushButton>
#include <QThread>

#include <thread>

using namespace torva;

namespace {

// Silo S01 in May 2026: opening 100, a confirmed intake of 60 and an unconfirmed one of 25, a
// return of 5 and a transfer of 10 to S02; and a June return of 3 after the count's day. S09 is
// another plant's cement silo, S05 a disabled one.
constexpr char16_t kRows[] =
    uR"(insert into scm_Supplyer (compid, vendid, shortname, vendType, useing) values
  ('01', 'V1', '青山水泥', '原料', '1'), ('01', 'V2', '河口砂石', '原料', '1');
insert into MM_Stock (stkid, factid, stkname, matid, matName, matSpec, unit, curqty, onoff) values
  ('S01', '01', '1#水泥仓', 'C1', '水泥', 'P.O 42.5', 'T', 0, 'Y'),
  ('S02', '01', '2#水泥仓', 'C1', '水泥', 'P.O 42.5', 'T', 0, 'Y'),
  ('S03', '01', '砂堆场', 'S1', '中砂', '中砂', 'T', 0, 'Y'),
  ('S05', '01', '3#水泥仓', 'C1', '水泥', 'P.O 42.5', 'T', 0, 'N'),
  ('S09', '02', '二厂水泥仓', 'C1', '水泥', 'P.O 42.5', 'T', 0, 'Y');
insert into MM_StkInit (initstkid, factid, stkid, matid, initqty, initStkdate) values
  ('Q1', '01', 'S01', 'C1', 100, '2026-05-01 08:00:00');
insert into MM_IMP (IMPid, IMPdate, IMPtype, factid, vendid, matid, matName, matSpec, unit, chk) values
  ('I1', '2026-05-10 00:00:00', '01', '01', 'V1', 'C1', '水泥', 'P.O 42.5', 'T', 'Y'),
  ('I2', '2026-05-11 00:00:00', '01', '01', 'V1', 'C1', '水泥', 'P.O 42.5', 'T', 'N'),
  ('I3', '2026-05-12 00:00:00', '01', '01', 'V2', 'S1', '中砂', '中砂', 'T', 'Y');
insert into MM_IMPb (impid, stkid, factqty) values ('I1', 'S01', 60), ('I2', 'S01', 25), ('I3', 'S03', 300);
insert into MM_BACK (BAKid, BakDate, vendid, factid) values
  ('R1', '2026-05-20 00:00:00', 'V1', '01'), ('R2', '2026-06-01 00:00:00', 'V1', '01');
insert into MM_BACKb (bakid, stkid, matid, BAKqty) values ('R1', 'S01', 'C1', 5), ('R2', 'S01', 'C1', 3);
insert into MM_StkChg (ChgStkid, ChgStkdate, factid, oldstkid, matid, newstkid, tranqty) values
  ('T1', '2026-05-25 09:00:00', '01', 'S01', 'C1', 'S02', 10);)";

// Fixture with the ledger rows above already stored and the stock of S01, S02 and S03 computed
// from them. The helpers work on the database directly, so a test can compare what a screen shows
// with what was really stored.
class StockTest : public test::MaterialsTest {
protected:
    void SetUp() override {
        MaterialsTest::SetUp();
        run(QString::fromUtf16(kRows));
        // The rows are inserted with curqty 0, so the stock exists only once it has been
        // refreshed. S05 and S09 stay at 0 here because no document of the fixture moves them.
        for (const char* s : {"S01", "S02", "S03"}) refresh(s);
    }
    // Has the MM_StockRefresh procedure write curqty of one silo anew from its documents. A test
    // that changes documents by plain SQL has to call this before it reads silo(), as curqty
    // otherwise keeps its former value.
    void refresh(const char* stkid) {
        db::StoredProc proc(dm->dbcon, QStringLiteral("MM_StockRefresh"));
        proc.addParam(QStringLiteral("@stkid"), db::ParamType::Text, 20, db::ParamDir::Input,
                      QString::fromLatin1(stkid));
        EXPECT_DB(proc.execute());
    }
    // Reads the stored curqty and calculates nothing, so it shows whether the code under test
    // refreshed the silo. A null reads as 0.
    double silo(const char* stkid) {
        return stored(QStringLiteral("select curqty from MM_Stock where stkid = :s"),
                      {{QStringLiteral("s"), QString::fromLatin1(stkid)}})
            .toDouble();
    }
    // Runs a procedure; the refusal's text, empty when it ran.
    QString call(const QString& name,
                 std::initializer_list<std::tuple<const char*, db::ParamType, int, QVariant>> args) {
        db::StoredProc proc(dm->dbcon, name);
        for (const auto& [param, type, size, value] : args)
            proc.addParam(QString::fromLatin1(param), type, size, db::ParamDir::Input, value);
        // Only database errors become a returned text; another exception leaves the helper and
        // fails the test. Callers compare with an empty string to say that the procedure ran.
        try {
            proc.execute();
        } catch (const db::DbError& e) {
            return e.message();
        }
        return {};
    }
    QString calcChk(const QString& chkid, const QString& factid = QStringLiteral("01")) {
        return call(QStringLiteral("MM_CalcChkQty"), {{"@CHKid", db::ParamType::Text, 20, chkid},
                                                      {"@factid", db::ParamType::Text, 2, factid}});
    }
    // Closes a month for plant 01. The row is deleted before it is inserted, so a test can close
    // the same month again and still have a single row for it.
    void closeMonth(const char* yymm) {
        run(QStringLiteral(
                "delete from SYS_CloseAccount where factid = '01' and cayymm = '%1'; "
                "insert into SYS_CloseAccount (factid, cayymm, syscode, closed) values ('01', '%1', "
                "'MMS', '1')")
                .arg(QString::fromLatin1(yymm)));
    }
    // One number of a count's line. The column name is put into the SQL text because a column
    // cannot be a bound parameter, while both keys are bound. A null reads as 0, so a test for an
    // uncounted Chkqty has to query it itself.
    double line(const char* chkid, const char* stkid, const char* column) {
        return stored(QStringLiteral("select %1 from MM_StkChkB where Chkid = :c and stkid = :s")
                          .arg(QString::fromLatin1(column)),
                      {{QStringLiteral("c"), QString::fromLatin1(chkid)},
                       {QStringLiteral("s"), QString::fromLatin1(stkid)}})
            .toDouble();
    }
};

TEST_F(StockTest, EveryScreenOpensFromItsMenuRowUnderTheRawMaterialBranch) {
    const std::pair<const char16_t*, const char*> screens[] = {{u"退料作业", "TfrmMMback"},
                                                               {u"调拨换库作业", "TfrmMMchangeStk"},
                                                               {u"盘点作业", "TfrmMMStockChk"},
                                                               {u"物料需求计划", "TfrmMMmrp"}};
    // The message list is not cleared between the screens, so the check after the loop covers
    // opening and querying all four of them.
    for (const auto& [caption, className] : screens) {
        const QString text = QString::fromUtf16(caption);
        EXPECT_EQ(stored(QStringLiteral("select ParentID from S_Tree where Text = :t"),
                         {{QStringLiteral("t"), text}})
                      .toInt(),
                  5000)
            << className;
        auto f = open<forms::TfrmBase>(text);
        ASSERT_TRUE(f) << className;
        // The menu caption has to create exactly this class; opening through the common base alone
        // would accept a wrong screen. The meta-object's name carries the namespace.
        EXPECT_STREQ(f->metaObject()->className(), (std::string("torva::materials::") + className).c_str());
        f->spdQueryClick();
        EXPECT_TRUE(f->qryMain.active()) << className;
    }
    EXPECT_TRUE(user->texts().isEmpty()) << user->texts().join(QLatin1Char('|')).toStdString();
}

// All documents count whatever their date, so the June return is in: 100 + 60 - 5 - 3 - 10 = 142
// for S01. The intake of 25 is left out because it is not confirmed, and S02 holds just the 10
// transferred to it.
TEST_F(StockTest, LedgerCountsReturnsAndTransfersInTheSilosStock) {
    EXPECT_NEAR(silo("S01"), 100 + 60 - 5 - 3 - 10, 1e-9);
    EXPECT_NEAR(silo("S02"), 10, 1e-9);
}

// Follows one count through its life: added, saved, book values taken, one silo counted, values
// taken again with No and with Yes, and at last refused in a closed month. Each step builds on the
// figures the one before it left.
TEST_F(StockTest, BookValuesAreTheLedgerOnTheCountsDayAndTheCountedValueAdjustsTheSilo) {
    auto f = open<materials::TfrmMMStockChk>(QStringLiteral("盘点作业"));
    ASSERT_TRUE(f);
    // The month chosen here becomes the new count's ChkYYMM, so it has to be set before the add.
    f->dtpMonth->setValue(QDateTime(QDate(2026, 5, 1), QTime(0, 0)));
    f->spdQueryClick();
    f->spdAddClick();
    EXPECT_EQ(f->qryMain.value(QStringLiteral("ChkYYMM")).toString(), QStringLiteral("202605"));
    EXPECT_EQ(f->qryMain.value(QStringLiteral("chktype")).toString(), QStringLiteral("例行盘点"));
    const QString chkid = f->qryMain.value(QStringLiteral("Chkid")).toString();
    EXPECT_TRUE(chkid.startsWith(QStringLiteral("01PD"))) << chkid.toStdString();
    // Not saved yet: no book values.
    f->btn2->click();
    EXPECT_EQ(user->texts(), QStringList{QString::fromUtf16(materials::kSaveCountFirst)});
    user->clear();
    // The date lies outside the count's month 202605, so the count's day becomes 31 May. The book
    // value of S01 is then 100 + 60 - 5 - 10 = 145; taken on 1 June itself it would include the
    // return of 3 and come to 142.
    f->qryMain.setValue(QStringLiteral("Chkdate"), QDateTime(QDate(2026, 6, 1), QTime(10, 0)));
    f->spdSaveClick();
    // A refused save leaves the record in edit mode. The test stops here in that case and prints
    // what the user was told, since the later steps need a stored header.
    ASSERT_FALSE(f->qryMain.editing()) << qPrintable(user->texts().join(QLatin1Char('|')));
    user->clear();

    f->btn2->click();
    EXPECT_EQ(user->texts(), QStringList{QString::fromUtf16(materials::kProcedureDone)});
    user->clear();
    // One line per enabled silo of the plant, by silo; the June return is after the count's day.
    EXPECT_EQ(columnValues(f->qryStkChkB, QStringLiteral("stkid")), (QStringList{"S01", "S02", "S03"}));
    ASSERT_TRUE(f->qryStkChkB.locate({QStringLiteral("stkid")}, {QStringLiteral("S01")}));
    EXPECT_NEAR(f->qryStkChkB.value(QStringLiteral("accountqty")).toDouble(), 145, 1e-9);
    // The counted value starts as null and not as 0, which keeps a silo nobody has counted yet
    // apart from one found empty.
    EXPECT_TRUE(f->qryStkChkB.value(QStringLiteral("Chkqty")).isNull());
    EXPECT_EQ(f->qryStkChkB.value(QStringLiteral("unit")).toString(), QStringLiteral("T"));
    EXPECT_EQ(f->qryStkChkB.value(QStringLiteral("chkempid")).toString(), QStringLiteral("0001"));

    f->qryStkChkB.edit();
    // Typing the counted value sets the adjustment at once, before the post: adqty = Chkqty -
    // accountqty, here 144.2 - 145 = -0.8. The query after the post then checks that the same
    // figure was stored.
    f->qryStkChkB.setValue(QStringLiteral("Chkqty"), 144.2);
    EXPECT_NEAR(f->qryStkChkB.value(QStringLiteral("adqty")).toDouble(), -0.8, 1e-9);
    EXPECT_DB(f->qryStkChkB.post());
    EXPECT_NEAR(line(qPrintable(chkid), "S01", "adqty"), -0.8, 1e-9);
    // curqty is the whole ledger: the count's 144.2 less the June return.
    EXPECT_NEAR(silo("S01"), 144.2 - 3, 1e-9);

    // Taking the book values again asks; No leaves the typed values.
    user->answer(ui::mbNo);
    f->btn2->click();
    EXPECT_EQ(user->texts(), QStringList{QString::fromUtf16(materials::kRetakeBookValues)});
    EXPECT_NEAR(line(qPrintable(chkid), "S01", "Chkqty"), 144.2, 1e-9);
    user->clear();
    // Yes makes the lines anew without this count's own adjustment, and the silo loses it.
    user->answer(ui::mbYes);
    f->btn2->click();
    EXPECT_EQ(user->texts(), (QStringList{QString::fromUtf16(materials::kRetakeBookValues),
                                          QString::fromUtf16(materials::kProcedureDone)}));
    // The book value is 145 again and not 144.2. Were the count's own -0.8 taken as a movement,
    // each new run would start from the result of the last one.
    EXPECT_NEAR(line(qPrintable(chkid), "S01", "accountqty"), 145, 1e-9);
    EXPECT_TRUE(stored(QStringLiteral("select Chkqty from MM_StkChkB where stkid = 'S01'")).isNull());
    // With the adjustment gone, the silo is back at the plain ledger, 145 less the June return of
    // 3, without a separate refresh by the test.
    EXPECT_NEAR(silo("S01"), 145 - 3, 1e-9);
    user->clear();

    // A closed month: the run says why and the lines stay.
    closeMonth("202605");
    f->btn2->click();
    // The question still comes first and the refusal follows from the run. The three lines counted
    // next show that the old lines were not lost on the way.
    EXPECT_EQ(user->texts(), (QStringList{QString::fromUtf16(materials::kRetakeBookValues),
                                          QString::fromUtf16(materials::kMonthClosed)}));
    EXPECT_EQ(stored(QStringLiteral("select count(*) from MM_StkChkB")).toInt(), 3);
    user->clear();
    user->answer(ui::mbOK);
    f->spdDeleteClick();
    // The closed month is the only message although an OK was prepared, so the month is checked
    // before the user is asked to confirm the delete.
    EXPECT_EQ(user->texts(), QStringList{QString::fromUtf16(materials::kMonthClosed)});
    EXPECT_EQ(stored(QStringLiteral("select count(*) from MM_StkChkH")).toInt(), 1);
}

// Covers how the procedure finds a count's day from Chkdate and ChkYYMM, how one count's
// adjustment enters the next, and what the list and the delete make of such counts. The headers
// are inserted by SQL to get dates the screen would not propose.
TEST_F(StockTest, CountsDayIsItsDateWithinTheMonthAndTheListShowsOnlyTheMonth) {
    run(QStringLiteral(
        "insert into MM_StkChkH (Chkid, factid, ChkYYMM, Chkdate, empid) values "
        "('K1', '01', '202605', '2026-05-22 10:00:00', 'E1'), "
        "('K2', '01', '202605', null, 'E1'), ('K3', '01', '202604', '2026-06-30 00:00:00', 'E1')"));
    struct Case {
        const char* chkid;
        double s01, s02;
    };
    // K1 on 22 May: before the transfer. K2 without a date: the month's last day. K3: April's end.
    for (const Case& c : {Case{"K1", 155, 0}, Case{"K2", 145, 10}, Case{"K3", 0, 0}}) {
        EXPECT_EQ(calcChk(QString::fromLatin1(c.chkid)), QString()) << c.chkid;
        EXPECT_NEAR(line(c.chkid, "S01", "accountqty"), c.s01, 1e-9) << c.chkid;
        EXPECT_NEAR(line(c.chkid, "S02", "accountqty"), c.s02, 1e-9) << c.chkid;
    }
    // Another count's adjustment on its day is a movement of the next count.
    run(QStringLiteral(
        "update MM_StkChkB set Chkqty = 150, adqty = -5 where Chkid = 'K1' and stkid = 'S01'"));
    EXPECT_EQ(calcChk(QStringLiteral("K2")), QString());
    EXPECT_NEAR(line("K2", "S01", "accountqty"), 140, 1e-9);
    EXPECT_EQ(calcChk(QStringLiteral("NONE")), QStringLiteral("盘点单NONE不存在！"));

    auto f = open<materials::TfrmMMStockChk>(QStringLiteral("盘点作业"));
    ASSERT_TRUE(f);
    f->dtpMonth->setValue(QDateTime(QDate(2026, 5, 1), QTime(0, 0)));
    f->spdQueryClick();
    // K2 is listed although it has no date, so the list goes by ChkYYMM and not by Chkdate. K3
    // belongs to 202604 and stays out.
    EXPECT_EQ(columnValues(f->qryMain, QStringLiteral("Chkid")).size(), 2);
    EXPECT_FALSE(columnValues(f->qryMain, QStringLiteral("Chkid")).contains(QStringLiteral("K3")));
    // Deleting a count takes its lines and gives back the adjustment it made.
    refresh("S01");
    EXPECT_NEAR(silo("S01"), 142 - 5, 1e-9);
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("Chkid")}, {QStringLiteral("K1")}));
    user->answer(ui::mbOK);
    f->spdDeleteClick();
    EXPECT_EQ(stored(QStringLiteral("select count(*) from MM_StkChkB where Chkid = 'K1'")).toInt(), 0);
    EXPECT_NEAR(silo("S01"), 142, 1e-9);
}

// Book values taken while another workstation saves a transfer out of the same silo: the silo the
// count gave its adjustment back to ends with the sum of everything committed.
TEST_F(StockTest, BookValuesRacingATransferLeaveTheSiloAtItsLedgerSum) {
    // The test needs one connection to wait for a lock another one holds, so it runs on the
    // PostgreSQL server only.
    if (!test::onPostgres())
        GTEST_SKIP() << "two server connections";
    // The count starts with an adjustment of -2, which puts S01 at 142 - 2 = 140. Taking the book
    // values has to give this back while the transfer of 20 is still uncommitted.
    run(
        QStringLiteral("insert into MM_StkChkH (Chkid, factid, ChkYYMM, Chkdate, empid) values "
                       "('K1', '01', '202605', '2026-05-31 10:00:00', 'E1');"
                       "insert into MM_StkChkB (Chkid, stkid, Chkqty, adqty) values ('K1', 'S01', 140, -2)"));
    refresh("S01");
    EXPECT_NEAR(silo("S01"), 140, 1e-9);
    db::Connection other(db::Database::Business);
    EXPECT_DB(other.open(settings));
    // The transfer and the refresh of S01 stay in one open transaction until the commit below, so
    // the count's run meets a silo row that has been changed but not committed.
    other.begin();
    EXPECT_DB(other.exec(
        QStringLiteral("insert into MM_StkChg (ChgStkid, ChgStkdate, factid, oldstkid, matid, "
                       "newstkid, tranqty) values ('T9', '2026-06-02 09:00:00', '01', 'S01', 'C1', "
                       "'S02', 20)")));
    db::StoredProc hold(other, QStringLiteral("MM_StockRefresh"));
    hold.addParam(QStringLiteral("@stkid"), db::ParamType::Text, 20, db::ParamDir::Input,
                  QStringLiteral("S01"));
    EXPECT_DB(hold.execute());
    QString failure;
    // The count runs in its own thread with its own connection, because it may have to wait until
    // this thread commits. An exception must not leave the thread function, as that would end the
    // whole program, so the error text is handed over in failure.
    std::thread count([this, &failure] {
        try {
            db::Connection mine(db::Database::Business);
            mine.open(settings);
            db::StoredProc proc(mine, QStringLiteral("MM_CalcChkQty"));
            proc.addParam(QStringLiteral("@CHKid"), db::ParamType::Text, 20, db::ParamDir::Input,
                          QStringLiteral("K1"));
            proc.addParam(QStringLiteral("@factid"), db::ParamType::Text, 2, db::ParamDir::Input,
                          QStringLiteral("01"));
            proc.execute();
        } catch (const db::DbError& e) {
            failure = e.details();
        }
    });
    QThread::msleep(700);  // lets the count reach the silo's lock; either order ends the same
    other.commit();
    // The join has to come before failure is read: the thread writes it without a lock, and it
    // also refers to this function's local variables.
    count.join();
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    // 142 less the transfer of 20 gives 122. A sum made without the other connection's transfer
    // would leave 142, and one that kept the old adjustment 120.
    EXPECT_NEAR(silo("S01"), 142 - 20, 1e-9);
    // The transfer is dated 2 June, after the count's day, so it changes the silo's stock but not
    // the book value.
    EXPECT_NEAR(line("K1", "S01", "accountqty"), 145, 1e-9);
}

// Goes through a return on its screen: the date filter, the silos offered for a supplier, a line
// saved, refused and moved to another silo, the delete, and a closed month. The stock is read from
// the database after each step that moves it.
TEST_F(StockTest, ReturnOffersTheSuppliersSilosAndMovesTheSiloWhenLinesAreSavedOrDeleted) {
    auto f = open<materials::TfrmMMback>(QStringLiteral("退料作业"));
    ASSERT_TRUE(f);
    // An empty start date is open towards the past.
    EXPECT_TRUE(f->dtpBegin->isEmpty());
    // The end date of 31 May leaves out R2 of 1 June, so only R1 is listed.
    f->dtpEnd->setValue(QDateTime(QDate(2026, 5, 31), QTime(0, 0)));
    f->spdQueryClick();
    EXPECT_EQ(columnValues(f->qryMain, QStringLiteral("BAKid")), QStringList{"R1"});
    f->dtpEnd->setValue(QDateTime::currentDateTime());
    f->spdQueryClick();
    f->spdAddClick();
    EXPECT_EQ(f->qryMain.value(QStringLiteral("Baktype")).toString(), QStringLiteral("01"));
    EXPECT_EQ(f->qryMain.value(QStringLiteral("bakempid")).toString(), QStringLiteral("0001"));
    const QString bakid = f->qryMain.value(QStringLiteral("BAKid")).toString();
    EXPECT_TRUE(bakid.startsWith(QStringLiteral("01TL"))) << bakid.toStdString();
    // No supplier: no silos.
    f->colStkidPropertiesInitPopup();
    EXPECT_TRUE(f->gdtvBAKb->column(0).lookupItems.empty());
    f->qryMain.setValue(QStringLiteral("vendid"), QStringLiteral("V1"));
    f->spdSaveClick();
    ASSERT_FALSE(f->qryMain.editing()) << qPrintable(user->texts().join(QLatin1Char('|')));
    user->clear();
    f->gdtvCellClick();
    // V1 has two intakes, both into S01, and the silo is offered once. S02 holds the same cement
    // but has no intake from V1, and S03 belongs to V2's sand. The size is asserted because the
    // next line reads the first entry.
    ASSERT_EQ(f->gdtvBAKb->column(0).lookupItems.size(), 1u);
    EXPECT_EQ(f->gdtvBAKb->column(0).lookupItems[0].first.toString(), QStringLiteral("S01"));

    f->qryBAKb.append();
    // Choosing the silo fills in the material and unit from it, so the user does not type them.
    f->qryBAKb.setValue(QStringLiteral("stkid"), QStringLiteral("S01"));
    EXPECT_EQ(f->qryBAKb.value(QStringLiteral("matid")).toString(), QStringLiteral("C1"));
    EXPECT_EQ(f->qryBAKb.value(QStringLiteral("unit")).toString(), QStringLiteral("T"));
    try {
        // The refusal comes as an exception from post(), and the line stays in edit mode. The same
        // line is then completed with a quantity and posted again.
        f->qryBAKb.post();
        ADD_FAILURE() << "a line without quantity was saved";
    } catch (const db::RefusedError& e) {
        EXPECT_EQ(e.message(), QString::fromUtf16(materials::kReturnQtyMissing));
    }
    EXPECT_TRUE(f->qryBAKb.editing());
    f->qryBAKb.setValue(QStringLiteral("BAKqty"), 7.5);
    EXPECT_DB(f->qryBAKb.post());
    EXPECT_NEAR(silo("S01"), 142 - 7.5, 1e-9);
    // The line moved to another silo gives the first one its stock back.
    f->qryBAKb.edit();
    // The save has to refresh the former silo as well as the new one: S01 returns from 134.5 to
    // 142 and S02 falls from 10 to 2.5.
    f->qryBAKb.setValue(QStringLiteral("stkid"), QStringLiteral("S02"));
    EXPECT_DB(f->qryBAKb.post());
    EXPECT_NEAR(silo("S01"), 142, 1e-9);
    EXPECT_NEAR(silo("S02"), 10 - 7.5, 1e-9);

    // Deleting the header takes its lines and their movements.
    user->answer(ui::mbOK);
    f->spdDeleteClick();
    EXPECT_EQ(stored(QStringLiteral("select count(*) from MM_BACKb where bakid = :b"),
                     {{QStringLiteral("b"), bakid}})
                  .toInt(),
              0);
    EXPECT_NEAR(silo("S02"), 10, 1e-9);

    // Nothing of a return of a closed month is saved.
    closeMonth("202605");
    f->dtpBegin->setValue(QDateTime(QDate(2026, 5, 1), QTime(0, 0)));
    f->dtpEnd->setValue(QDateTime(QDate(2026, 5, 31), QTime(0, 0)));
    f->spdQueryClick();
    ASSERT_EQ(f->qryMain.recordCount(), 1);
    // The refused edit below needs R1's own line; without one, edit() would have no line of the
    // closed month to work on.
    ASSERT_TRUE(f->qryBAKb.recordCount() == 1);
    f->qryBAKb.edit();
    f->qryBAKb.setValue(QStringLiteral("BAKqty"), 1);
    EXPECT_THROW(f->qryBAKb.post(), db::RefusedError);
    // Drops the refused change, so the dataset is not left in edit mode when the form goes away.
    f->qryBAKb.cancel();
}

// Goes through a transfer on its screen: choosing both silos, refused quantities, the save, the
// delete and a closed month. Each movement is checked on both silos, as one side alone could be
// refreshed and the other forgotten.
TEST_F(StockTest, TransferNeedsAQuantityAboveZeroAndMovesBothSilosOfOnePlant) {
    auto f = open<materials::TfrmMMchangeStk>(QStringLiteral("调拨换库作业"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    EXPECT_EQ(columnValues(f->qryMain, QStringLiteral("ChgStkid")), QStringList{"T1"});
    f->spdAddClick();
    const QString number = f->qryMain.value(QStringLiteral("ChgStkid")).toString();
    EXPECT_TRUE(number.startsWith(QStringLiteral("01HK"))) << number.toStdString();
    EXPECT_EQ(f->qryMain.value(QStringLiteral("empid")).toString(), QStringLiteral("0001"));

    QStringList offered;
    // The handler has to be in place before the button is clicked, because the lookup opens inside
    // the click. It chooses S01 and hands back the silos that were on offer.
    user->onDialog(QStringLiteral("frmbaseData"),
                   lookup(QStringLiteral("stkid"), QStringLiteral("S01"), &offered));
    f->btnOldStk->click();
    EXPECT_EQ(offered, (QStringList{"S01", "S02", "S03"}));  // enabled silos of the login plant
    EXPECT_EQ(f->qryMain.value(QStringLiteral("matid")).toString(), QStringLiteral("C1"));
    // The source's current stock is shown with the choice: 142, the full ledger with the June
    // return.
    EXPECT_NEAR(f->qryMain.value(QStringLiteral("oldqty")).toDouble(), 142, 1e-9);
    // The target: another enabled silo of the material and plant, never the source.
    run(QStringLiteral("update MM_Stock set onoff = 'Y' where stkid = 'S05'"));
    user->onDialog(QStringLiteral("frmbaseData"),
                   lookup(QStringLiteral("stkid"), QStringLiteral("S02"), &offered));
    f->btnNewStk->click();
    EXPECT_EQ(offered, (QStringList{"S02", "S05"}));
    EXPECT_EQ(f->qryMain.value(QStringLiteral("newstkid")).toString(), QStringLiteral("S02"));

    // An empty field, zero in two spellings and a negative number. The 0.0 shows that the value is
    // compared as a number and not as the text 0.
    for (const char* qty : {"", "0", "0.0", "-5"}) {
        user->clear();
        test::MaterialsTest::type(f->dbedtTranqty, QString::fromLatin1(qty));
        f->spdSaveClick();
        EXPECT_EQ(user->texts(), QStringList{QString::fromUtf16(materials::kTransferQtyInvalid)}) << qty;
        // The record stays in edit mode after each refusal, so the next quantity is typed into the
        // same transfer.
        EXPECT_TRUE(f->qryMain.editing());
    }
    user->clear();
    test::MaterialsTest::type(f->dbedtTranqty, QStringLiteral("12.5"));
    f->spdSaveClick();
    ASSERT_FALSE(f->qryMain.editing()) << qPrintable(user->texts().join(QLatin1Char('|')));
    EXPECT_NEAR(silo("S01"), 142 - 12.5, 1e-9);
    EXPECT_NEAR(silo("S02"), 10 + 12.5, 1e-9);

    user->answer(ui::mbOK);
    f->spdDeleteClick();
    // The remaining row is T1 of the fixture; only the new transfer was deleted.
    EXPECT_EQ(stored(QStringLiteral("select count(*) from MM_StkChg")).toInt(), 1);
    EXPECT_NEAR(silo("S01"), 142, 1e-9);
    EXPECT_NEAR(silo("S02"), 10, 1e-9);

    // A transfer of a closed month stays as it is.
    closeMonth("202605");
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("ChgStkid")}, {QStringLiteral("T1")}));
    user->clear();
    f->spdDeleteClick();
    // No question appears beside the refusal: the closed month is found before the user is asked
    // to confirm.
    EXPECT_EQ(user->texts(), QStringList{QString::fromUtf16(materials::kMonthClosed)});
    EXPECT_EQ(stored(QStringLiteral("select count(*) from MM_StkChg")).toInt(), 1);
}

// The stock documents' delete, one case a kind: a closed month refuses it and leaves the document
// and its silos; in an open month the document, its lines and its silos' stock go together.
TEST_F(StockTest, StockDocumentDeleteRefusesAClosedMonthAndTakesLinesAndSilosTogether) {
    // One document with the screen that lists it, its key, a query counting its rows, and the
    // stock of one silo before and after the delete.
    struct Case {
        const char16_t* screen;
        const char *keyField, *key, *countSql;
        const char* silo;
        double before, after;
    };
    // The order of the cases matters because the deletes add up in S01: the return gives 142 + 5 =
    // 147, the transfer 147 + 10 = 157, and without the opening stock 157 - 100 = 57 remain.
    const Case cases[] = {{u"退料作业", "BAKid", "R1",
                           "select count(*) from MM_BACK where BAKid = 'R1') + (select count(*) from "
                           "MM_BACKb where bakid = 'R1'",
                           "S01", 142, 147},
                          {u"调拨换库作业", "ChgStkid", "T1",
                           "select count(*) from MM_StkChg where ChgStkid = 'T1'", "S02", 10, 0},
                          // S01 has had the return and the transfer back by now.
                          {u"库别期初作业", "initstkid", "Q1",
                           "select count(*) from MM_StkInit where initstkid = 'Q1'", "S01", 157, 57}};
    for (const Case& c : cases) {
        // The outer parentheses complete the text of each case. For the return this makes the sum
        // of two subqueries, header plus lines, which is 2 for R1 and has to become 0.
        const QString count = QStringLiteral("select (") + QLatin1String(c.countSql) + QLatin1Char(')');
        const int rows = stored(count).toInt();
        // The three screens share this base class, so the loop can query and delete without
        // knowing which one it has.
        auto f = open<materials::TfrmMMStockDoc>(QString::fromUtf16(c.screen));
        ASSERT_TRUE(f) << c.key;
        f->spdQueryClick();
        // The month is closed after the list was loaded, so the refusal has to rest on the state
        // at the time of the delete.
        closeMonth("202605");
        ASSERT_TRUE(f->qryMain.locate({QString::fromLatin1(c.keyField)}, {QString::fromLatin1(c.key)}))
            << c.key;
        user->clear();
        f->spdDeleteClick();
        EXPECT_EQ(user->texts(), QStringList{QString::fromUtf16(materials::kMonthClosed)}) << c.key;
        EXPECT_EQ(stored(count).toInt(), rows) << c.key;
        EXPECT_NEAR(silo(c.silo), c.before, 1e-9) << c.key;

        // Opens the month again for the same form and the same current record, which shows that
        // only the closed month stood in the way. The next case closes it anew.
        run(QStringLiteral("delete from SYS_CloseAccount;"));
        user->clear();
        user->answer(ui::mbOK);
        f->spdDeleteClick();
        EXPECT_EQ(stored(count).toInt(), 0) << c.key << qPrintable(user->texts().join(QLatin1Char('|')));
        EXPECT_NEAR(silo(c.silo), c.after, 1e-9) << c.key;
    }
}

// A mix of plant 01 for 1000 m³ against cement 120 t, sand 900 t, stone 0 and no water silo.
constexpr char16_t kMixRows[] =
    uR"(insert into QS_BOM (compid, factid, formulaid, strength, useing) values
  ('01', '01', 'MX1', 'C30', '1'), ('01', '02', 'MX2', 'C30', '1');
insert into QS_BOMb (compid, factid, formulaid, matid, matname, matSpec, qty) values
  ('01', '01', 'MX1', 'C1', '水泥', 'P.O 42.5', 320), ('01', '01', 'MX1', 'S1', '中砂', '中砂', 760),
  ('01', '01', 'MX1', 'G1', '碎石', '5-25mm', 1050), ('01', '01', 'MX1', 'W1', '水', '', 170),
  ('01', '02', 'MX2', 'C1', '水泥', 'P.O 42.5', 300);
delete from MM_StkChg; delete from MM_BACKb; delete from MM_IMPb; delete from MM_StkInit;
insert into MM_StkInit (initstkid, factid, stkid, matid, initqty, initStkdate) values
  ('Q1', '01', 'S01', 'C1', 100, '2026-05-01 08:00:00'), ('Q2', '01', 'S02', 'C1', 20, '2026-05-01 08:00:00'),
  ('Q3', '01', 'S03', 'S1', 900, '2026-05-01 08:00:00'), ('Q5', '01', 'S05', 'C1', 50, '2026-05-01 08:00:00'),
  ('Q9', '02', 'S09', 'C1', 70, '2026-05-01 08:00:00');
insert into MM_Stock (stkid, factid, stkname, matid, unit, curqty, onoff) values ('S04', '01', '石堆场', 'G1', 'T', 0, 'Y');
insert into pd_shiph (compid, factid, shipid, saletype, shipdate, preQty) values
  ('01', '01', 'P1', 'SH', '20260501', 60), ('01', '01', 'P2', 'SH', '20260531', 40.5),
  ('01', '01', 'P3', 'AD', '20260510', 7), ('01', '01', 'P4', 'SH', '20260601', 9), ('01', '02', 'P5', 'SH', '20260515', 11);)";

// Follows a plan from the expected volume to its material lines, then a second run, the refusals
// and the delete. The mix rows first replace the fixture's movements, so only the opening stocks
// count.
TEST_F(StockTest, RequirementsSpreadTheVolumeOverTheMixAndSetItAgainstThePlantsStock) {
    run(QString::fromUtf16(kMixRows));
    // S05 and S09 are refreshed too, so that their 50 and 70 are really in curqty. Counted by
    // mistake, they would raise the cement stock of 120 to 170 or 190.
    for (const char* s : {"S01", "S02", "S03", "S04", "S05", "S09"}) refresh(s);
    auto f = open<materials::TfrmMMmrp>(QStringLiteral("物料需求计划"));
    ASSERT_TRUE(f);
    // Only the login plant's mixes.
    QStringList mixes;
    for (int i = 0; i < f->dbcbCalcFormulaid->count(); ++i) mixes << f->dbcbCalcFormulaid->itemText(i);
    EXPECT_TRUE(mixes.contains(QStringLiteral("MX1")));
    EXPECT_FALSE(mixes.contains(QStringLiteral("MX2")));
    f->dtpMonth->setValue(QDateTime(QDate(2026, 5, 1), QTime(0, 0)));
    f->spdQueryClick();
    f->spdAddClick();
    EXPECT_EQ(f->qryMain.value(QStringLiteral("mrpYYMM")).toString(), QStringLiteral("202605"));
    EXPECT_TRUE(f->qryMain.value(QStringLiteral("mrpID")).toString().startsWith(QStringLiteral("01MR")));
    // The expected volume: the plant's task sheets of the month.
    f->btn2->click();
    // P1 and P2 make 60 + 40.5 = 100.5, with P2 on the last day of the month. P3 is left out for
    // its saletype, P4 for its date in June and P5 for its plant.
    EXPECT_NEAR(f->qryMain.value(QStringLiteral("mrpShipQty")).toDouble(), 100.5, 1e-9);
    f->qryMain.setValue(QStringLiteral("calcFormulaid"), QStringLiteral("MX1"));
    test::MaterialsTest::type(f->dbedtAdShipQty, QStringLiteral("1000"));
    f->btn3->click();
    EXPECT_EQ(user->texts(), QStringList{QString::fromUtf16(materials::kSavePlanFirst)});
    user->clear();
    f->spdSaveClick();
    ASSERT_FALSE(f->qryMain.editing()) << qPrintable(user->texts().join(QLatin1Char('|')));
    user->clear();
    // Browsing: 计算 does nothing.
    run(QStringLiteral("update pd_shiph set preQty = 1"));
    f->btn2->click();
    EXPECT_NEAR(f->qryMain.value(QStringLiteral("mrpShipQty")).toDouble(), 100.5, 1e-9);

    f->btn3->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("生成成功！")});
    EXPECT_EQ(columnValues(f->qryMrpb, QStringLiteral("matid")), (QStringList{"C1", "G1", "S1", "W1"}));
    // Compares the lines on the screen with need, stock and quantity wanted. ASSERT_TRUE leaves
    // only this lambda when a material is missing, and the test goes on after the call.
    const auto expectLines =
        [&](std::initializer_list<std::tuple<const char*, double, double, double>> lines) {
            for (const auto& [matid, need, stock, want] : lines) {
                ASSERT_TRUE(f->qryMrpb.locate({QStringLiteral("matid")}, {QString::fromLatin1(matid)}))
                    << matid;
                EXPECT_NEAR(f->qryMrpb.value(QStringLiteral("mrpQty")).toDouble(), need, 1e-9) << matid;
                EXPECT_NEAR(f->qryMrpb.value(QStringLiteral("nowQty")).toDouble(), stock, 1e-9) << matid;
                EXPECT_NEAR(f->qryMrpb.value(QStringLiteral("wantQty")).toDouble(), want, 1e-9) << matid;
                EXPECT_EQ(f->qryMrpb.value(QStringLiteral("unit")).toString(), QStringLiteral("T")) << matid;
            }
        };
    // Cement: the enabled silos S01 and S02 of the plant, not the disabled S05 or plant 02's S09.
    expectLines({{"C1", 320, 120, 200}, {"S1", 760, 900, 0}, {"G1", 1050, 0, 1050}, {"W1", 170, 0, 170}});

    // A second run leaves only its own lines.
    f->spdEditClick();
    test::MaterialsTest::type(f->dbedtAdShipQty, QStringLiteral("500"));
    f->spdSaveClick();
    f->btn3->click();
    // Four lines and not eight: the run replaces the plan's lines. Half the volume halves the
    // needs while the stock stays, so cement wants 160 - 120 = 40.
    EXPECT_EQ(stored(QStringLiteral("select count(*) from MM_Mrpb")).toInt(), 4);
    expectLines({{"C1", 160, 120, 40}, {"S1", 380, 900, 0}, {"G1", 525, 0, 525}, {"W1", 85, 0, 85}});
    user->clear();

    // Refusals reach the user; the lines stay.
    const QString mrpid = f->qryMain.value(QStringLiteral("mrpID")).toString();
    // Calls the procedure without the screen, so its own checks are met even for values the form
    // might stop earlier.
    const auto mrp = [&](double volume, const char* mix) {
        return call(QStringLiteral("MM_CalcMRP"),
                    {{"@MRPid", db::ParamType::Text, 20, mrpid},
                     {"@factid", db::ParamType::Text, 2, QStringLiteral("01")},
                     {"@shipqty", db::ParamType::Number, 0, volume},
                     {"@formulaid", db::ParamType::Text, 30, QString::fromLatin1(mix)}});
    };
    EXPECT_EQ(mrp(0, "MX1"), QStringLiteral("MRP方量必须大于0！"));
    EXPECT_EQ(mrp(-1, "MX1"), QStringLiteral("MRP方量必须大于0！"));
    EXPECT_EQ(mrp(100, "MX2"), QStringLiteral("配比MX2不是厂别01的标准配比！"));
    f->spdEditClick();
    f->qryMain.setValue(QStringLiteral("calcFormulaid"), QStringLiteral("MX2"));
    // The save takes the other plant's mix; it is the procedure that refuses it when the lines are
    // made. The four lines of the last good run are still there afterwards.
    f->spdSaveClick();
    user->clear();
    f->btn3->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("配比MX2不是厂别01的标准配比！")});
    EXPECT_EQ(stored(QStringLiteral("select count(*) from MM_Mrpb")).toInt(), 4);
    user->clear();
    f->spdEditClick();
    f->qryMain.setValue(QStringLiteral("calcFormulaid"), QVariant());
    // The record is still being edited here, yet the message names the missing conditions and not
    // the unsaved plan, so the conditions are checked first.
    f->btn3->click();
    EXPECT_EQ(user->texts(), QStringList{QString::fromUtf16(materials::kMrpConditionsMissing)});
    // Gives up the emptied mix, so the delete that follows works on the stored plan and not on a
    // record in edit mode.
    f->spdCancelClick();

    // Deleting the plan takes its lines.
    user->answer(ui::mbOK);
    f->spdDeleteClick();
    EXPECT_EQ(stored(QStringLiteral("select count(*) from MM_Mrp")).toInt(), 0);
    EXPECT_EQ(stored(QStringLiteral("select count(*) from MM_Mrpb")).toInt(), 0);
}

// A month with no task sheets still has to return one row, with the volume 0, because a caller
// reads the first row of the result.
TEST_F(StockTest, ExpectedVolumeIsZeroForAMonthWithoutTaskSheets) {
    db::StoredProc proc(dm->dbcon, QStringLiteral("MM_CalcPreQty"));
    proc.addParam(QStringLiteral("@factid"), db::ParamType::Text, 2, db::ParamDir::Input,
                  QStringLiteral("01"));
    proc.addParam(QStringLiteral("@preyymm"), db::ParamType::Text, 12, db::ParamDir::Input,
                  QStringLiteral("203001"));
    // The procedure is opened and not just executed, since its answer is a result set. The sizes
    // are asserted before the row is indexed.
    EXPECT_DB(proc.open());
    ASSERT_EQ(proc.results().size(), 1u);
    ASSERT_EQ(proc.results()[0].rows.size(), 1u);
    // The column qty has to be the first one, which is why the next check can read it as element 0
    // of the row.
    EXPECT_EQ(proc.results()[0].indexOf(QStringLiteral("qty")), 0);
    EXPECT_DOUBLE_EQ(proc.results()[0].rows[0][0].toDouble(), 0);
}

}  // namespace
