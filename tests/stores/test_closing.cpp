// Stocktaking, month closing and opening stock opened from their menu rows: the book figures of a
// count and its adjustment, the one-month-end-count rule, the delete and audit of counts, the
// computed lines of a month's close and the guard it raises, the opening stock and its later-
// business guard.
#include "framework/db/storedproc.h"
#include "framework/forms/UbaseData.h"
#include "framework/forms/handover.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "stores/UDmGuanZhang.h"
#include "stores/UDmPanDianZuoYe.h"
#include "stores/UDmQiZhangZuoYe.h"
#include "tests/support/menuscreen.h"
#include "tests/support/testdb.h"

#include <QDate>

using namespace torva;

namespace {

// M1 in PCS; factory 01 with W1 and W2, factories 03 (W31) and 04 (W41); employee E1.
constexpr char16_t kRows[] =
    uR"(insert into Dm_Material (matid, compid, mCnName, mUnitId) values ('M1', '01', '六角螺栓', 'PCS');
insert into pub_unit (compid, unitid, uname) values ('01', 'PCS', '个');
insert into hr_employee (compid, empid, empname, onoff) values ('01', 'E1', '张三', '1');
insert into pub_factory (compid, factid, factname, factprop) values ('01', '03', '二分厂', 3), ('01', '04', '三分厂', 3);
insert into DM_WareHouseZd (compid, factid, whid, whname) values ('01', '01', 'W1', '一号仓'),
  ('01', '01', 'W2', '二号仓'), ('01', '03', 'W31', '二分厂仓'), ('01', '04', 'W41', '三分厂仓');)";

// Fixture in which a test drives a screen by calling its click handlers, while exec, scalar, audit
// and receipt reach the database with no screen between. With both at hand a test can book stock
// or close a month behind an open screen and then see how that screen reacts.
class ClosingTest : public test::DbTest {
protected:
    // The base set-up has to come first, since the rows go in through dm's connection. kRows holds
    // master data and no stock, so any quantity a test expects must have been booked by that same
    // test.
    void SetUp() override {
        DbTest::SetUp();
        forms::registerDialogBases();
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kRows)));
    }
    // handOver() returns a reference to state that lives outside the fixture. Without the empty
    // value put there, what one test's screens left behind would still be found by the next test.
    void TearDown() override {
        forms::handOver() = forms::HandOver{};
        DbTest::TearDown();
    }

    // The template argument names the screen class expected behind the menu node. Callers follow
    // up with ASSERT_TRUE, because the steps after it dereference the pointer.
    template <class T>
    std::unique_ptr<T> open(int node) {
        return test::openMenuScreen<T>(*dm, node, {true, true, true, true, false, false});
    }
    void exec(const QString& sql, const db::Params& p = {}) { EXPECT_DB(dm->dbcon.exec(sql, p)); }
    QVariant scalar(const QString& sql) {
        QVariant v;
        EXPECT_DB(v = dm->dbcon.scalar(sql));
        return v;
    }
    // Runs the stock procedure directly, without the checks a screen may add. The kind picks the
    // sort of document, JH for receipts and TZ for the issue used below; flag 1 books the document
    // and flag 0 takes the booking back, as the opening stock test does before it removes a
    // receipt.
    void audit(const char* kind, const QString& no, const char* flag = "1") {
        db::StoredProc proc(dm->dbcon, QStringLiteral("PDm_StockAudit"));
        proc.addParam(QStringLiteral("@djlx"), db::ParamType::Text, 4, db::ParamDir::Input,
                      QString::fromLatin1(kind));
        proc.addParam(QStringLiteral("@djbh"), db::ParamType::Text, 30, db::ParamDir::Input, no);
        proc.addParam(QStringLiteral("@flag"), db::ParamType::Text, 1, db::ParamDir::Input,
                      QString::fromLatin1(flag));
        proc.addParam(QStringLiteral("@userid"), db::ParamType::Text, 10, db::ParamDir::Input,
                      QStringLiteral("0001"));
        EXPECT_DB(proc.execute());
    }
    // An audited receipt of one line of M1 (PCS, no batch).
    void receipt(const QString& no, const QString& factid, const QString& whid, const QString& date,
                 double qty, double amt) {
        // The header goes in with shjg 0, not yet audited. Header and line alone change no stock;
        // the audit at the end books them, so both must be complete before it runs.
        exec(QStringLiteral("insert into Dm_JinHuoDanZd (jhdh, zzrq, factid, compid, shjg) values (:no, :d, "
                            ":f, '01', '0')"),
             {{QStringLiteral("no"), no}, {QStringLiteral("d"), date}, {QStringLiteral("f"), factid}});
        // Location and batch are empty strings, so receipts into one warehouse share one stock key
        // and add up: 10 and 1 received into W1 read as 11.
        exec(QStringLiteral(
                 "insert into Dm_JinHuoDanMx (jhdh, itemid, matid, whid, storeid, jhph, iqty, unitid, "
                 "iamt) values (:no, 1, 'M1', :w, '', '', :q, 'PCS', :a)"),
             {{QStringLiteral("no"), no},
              {QStringLiteral("w"), whid},
              {QStringLiteral("q"), qty},
              {QStringLiteral("a"), amt}});
        audit("JH", no);
    }
    // A refusal's message, or "ok".
    template <class F>
    std::string attempt(F&& f) {
        // A refusal travels as a DbError, and its text is returned so that a test can compare the
        // exact message. Any other exception type passes through and fails the test, so "ok" means
        // that the whole callable ran to its end.
        try {
            f();
        } catch (const db::DbError& e) {
            return e.message().toStdString();
        }
        return "ok";
    }
    double stock(const QString& whid, const char* column = "qty") {
        QVariant v;
        // The column name is spliced into the text because a column cannot be bound as a
        // parameter; the warehouse is bound. One value is read, not a sum, so the helper fits
        // warehouses holding a single stock key, as in the tests that call it. With no row the
        // result is 0.
        EXPECT_DB(v = dm->dbcon.scalar(
                      QStringLiteral("select %1 from Dm_StockQty where whid = :w").arg(QLatin1String(column)),
                      {{QStringLiteral("w"), whid}}));
        return v.toDouble();
    }
    // A saved count header of W1 posted on date.
    void countHeader(stores::TfrmDmPanDianZuoYe& form, const QDate& date, const char* pdfs) {
        // Fills in a new header and leaves it in editing. The caller has to click save itself,
        // which lets a test look at the unsaved header or expect the save to be refused.
        form.spdAddClick();
        form.qryMain.setValue(QStringLiteral("zzrq"), QDateTime(date, QTime(0, 0)));
        form.qryMain.setValue(QStringLiteral("bwhid"), QStringLiteral("W1"));
        form.qryMain.setValue(QStringLiteral("pdfs"), QString::fromLatin1(pdfs));
        form.qryMain.setValue(QStringLiteral("pdry"), QStringLiteral("E1"));
        form.qryMain.setValue(QStringLiteral("jdry"), QStringLiteral("E1"));
    }
    std::string countLine(stores::TfrmDmPanDianZuoYe& form, double qty, double amt) {
        // Works on the current detail line, so the lines must have been computed before. The edit
        // click and the save click are inside the same attempt, and a refusal from either one
        // comes back as the result.
        return attempt([&] {
            form.spdDEditClick();
            form.qryDetail.setValue(QStringLiteral("pdqty"), qty);
            form.qryDetail.setValue(QStringLiteral("pdamt"), amt);
            form.spdDSaveClick();
        });
    }
};

TEST_F(ClosingTest, ACountTakesTheBookStockAndItsAuditBooksTheDifference) {
    receipt(QStringLiteral("JH1"), QStringLiteral("01"), QStringLiteral("W1"),
            QStringLiteral("2025-03-02 00:00:00"), 10, 100);
    receipt(QStringLiteral("JH2"), QStringLiteral("01"), QStringLiteral("W2"),
            QStringLiteral("2025-03-02 00:00:00"), 4, 4);
    // Stock after the posting date is not book stock.
    receipt(QStringLiteral("JH3"), QStringLiteral("01"), QStringLiteral("W1"),
            QStringLiteral("2025-04-01 00:00:00"), 1, 1);
    auto form = open<stores::TfrmDmPanDianZuoYe>(6341);
    ASSERT_TRUE(form);
    countHeader(*form, QDate(2025, 3, 31), "1");
    // The number is made up of factory 01, the letters PD, today's date as yyMMdd and a
    // three-digit counter. The date is the day of entry, not the posting date of 31 March set on
    // the header, and 001 is the first count of that day.
    EXPECT_EQ(form->qryMain.value(QStringLiteral("djbh")).toString(),
              QStringLiteral("01PD") + QDate::currentDate().toString(QStringLiteral("yyMMdd")) +
                  QStringLiteral("001"));
    // The test never sets the factory itself: by now the header already carries 01, the factory of
    // W1.
    EXPECT_EQ(form->qryMain.value(QStringLiteral("factid")).toString(), QStringLiteral("01"));
    // Computing needs the saved header.
    EXPECT_EQ(attempt([&] { form->SpeedButton1Click(); }), "请先保存主表数据!");
    EXPECT_DB(form->spdSaveClick());
    // A screen can refuse a save with a message and no exception, and then the header stays in
    // editing. The messages shown so far are printed on failure to tell why.
    ASSERT_FALSE(form->qryMain.editing()) << user->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_DB(form->SpeedButton1Click());
    // Of the three receipts one line remains: the one into W2 is outside the counted warehouse,
    // and the one of 1 April is later than the posting date. The book figures are therefore 10 at
    // 100, not 11 at 101.
    ASSERT_EQ(form->qryDetail.recordCount(), 1);
    const auto line = [&](const char* f) { return form->qryDetail.value(QString::fromLatin1(f)); };
    EXPECT_EQ(line("itemid").toInt(), 1);
    EXPECT_EQ(line("whid").toString(), QStringLiteral("W1"));
    EXPECT_EQ(line("unitid").toString(), QStringLiteral("PCS"));
    EXPECT_DOUBLE_EQ(line("zzqty").toDouble(), 10);
    EXPECT_DOUBLE_EQ(line("zzamt").toDouble(), 100);
    // The counted quantity starts out equal to the book quantity, so a line nobody touches means
    // no difference.
    EXPECT_DOUBLE_EQ(line("pdqty").toDouble(), 10);
    // Counted 8 at 76: adjustment 2 / 24 at 9.5; counted 0 keeps the price.
    EXPECT_EQ(countLine(*form, 8, 76), "ok");
    // The adjustment is book minus counted: 10 - 8 = 2 and 100 - 76 = 24, positive when goods are
    // missing. The price comes from the counted figures, 76 / 8 = 9.5.
    EXPECT_DOUBLE_EQ(line("tzqty").toDouble(), 2);
    EXPECT_DOUBLE_EQ(line("tzamt").toDouble(), 24);
    EXPECT_DOUBLE_EQ(line("price").toDouble(), 9.5);
    EXPECT_EQ(countLine(*form, 0, 0), "ok");
    // With a counted quantity of 0 there is nothing to divide by, so the price of the previous
    // entry stays. The line is then set back to 8 at 76, because the audit further down books what
    // it holds.
    EXPECT_DOUBLE_EQ(line("price").toDouble(), 9.5);
    EXPECT_EQ(countLine(*form, 8, 76), "ok");
    // Recomputing asks first; No keeps the counted lines.
    user->answer(ui::mbNo);
    EXPECT_DB(form->SpeedButton1Click());
    EXPECT_TRUE(
        user->texts().contains(QStringLiteral("已经存在明细数据，重新计算会覆盖原有明细数据，是否继续？")));
    // Had the compute gone on, the counted quantity would be back at the book figure of 10.
    EXPECT_DOUBLE_EQ(line("pdqty").toDouble(), 8);
    // Once audited the stock is the counted one, and the count is frozen.
    EXPECT_DB(form->spdAuditClick());
    EXPECT_EQ(form->qryMain.value(QStringLiteral("shjg")).toString(), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("W1")), 9);  // 8 counted + 1 received in April
    // The audit takes the adjustment off the current stock and does not overwrite it with the
    // count: 101 - 24 = 77, just as 11 - 2 = 9. That way the April receipt survives a count posted
    // in March.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("W1"), "amt"), 77);
    EXPECT_EQ(countLine(*form, 7, 70), "此单据已经审核，不允许再编辑！");
    EXPECT_EQ(attempt([&] { form->SpeedButton1Click(); }), "此单据已经审核，不允许再编辑！");
    EXPECT_EQ(attempt([&] { form->spdDeleteClick(); }), "此单据已经审核，不允许再编辑！");
    EXPECT_DB(form->spdAntiAuditClick());
    // Taking the audit back returns the 2 missing pieces, 9 + 2 = 11, and leaves the count open
    // again. The next refusals therefore stem from the closed month and not from the audited
    // state.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("W1")), 11);
    // A closed month refuses the audit, edits and the compute.
    exec(
        QStringLiteral("insert into Dm_GuanZhangZd (djbh, djlx, yymm, factid, compid) values ('G9', '2', "
                       "'202503', '01', '01')"));
    // The row G9 has no lines and was not made by the closing screen. A header of djlx 2 for the
    // factory and month is enough to raise the guard.
    EXPECT_EQ(attempt([&] { form->spdAuditClick(); }), "已经关帐，不允许再编辑！");
    EXPECT_EQ(countLine(*form, 7, 70), "已经关帐，不允许再编辑！");
    EXPECT_EQ(attempt([&] { form->spdEditClick(); }), "已经关帐，不允许再编辑！");
    // Lines exist, so the compute may ask before overwriting them. Yes is answered in advance so
    // that the refusal tested is that of the closed month and not a declined question.
    user->answer(ui::mbYes);
    EXPECT_EQ(attempt([&] { form->SpeedButton1Click(); }), "已经关帐，不允许再编辑！");
    // The delete procedure refuses a closed month and deletes header and lines otherwise.
    db::StoredProc del(dm->dbcon, QStringLiteral("PDm_PanDianDan_Delete"));
    // The procedure is called without the screen to show that it holds the guard itself, whatever
    // the screen checks beforehand.
    del.addParam(QStringLiteral("@djbh"), db::ParamType::Text, 30, db::ParamDir::Input,
                 form->qryMain.value(QStringLiteral("djbh")));
    EXPECT_EQ(attempt([&] { del.execute(); }), "已经关帐，不允许再编辑！");
    // With the close gone the same count can be deleted, which shows that the month was the sole
    // obstacle. The two counts after it make sure no lines are left without a header.
    exec(QStringLiteral("delete from Dm_GuanZhangZd where djbh = 'G9'"));
    EXPECT_EQ(attempt([&] { form->spdDeleteClick(); }), "ok");
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Dm_PanDianDanZd")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Dm_PanDianDanMx")).toInt(), 0);
}

// The rule is one month-end count, pdfs 1, for a warehouse and calendar month; counts with pdfs 2
// are not limited by it. The day within the month plays no part.
TEST_F(ClosingTest, AWarehouseHasOneMonthEndCountAMonth) {
    auto form = open<stores::TfrmDmPanDianZuoYe>(6341);
    ASSERT_TRUE(form);
    countHeader(*form, QDate(2025, 3, 31), "1");
    EXPECT_DB(form->spdSaveClick());
    // Kept because the refusal names the count that already exists, and by then the screen stands
    // on another header.
    const QString first = form->qryMain.value(QStringLiteral("djbh")).toString();
    // Re-saving the first is accepted.
    EXPECT_EQ(attempt([&] {
                  // Saving an existing count again must not find that count itself as the second
                  // one of its month, so the check has to leave out the document being saved.
                  form->spdEditClick();
                  form->qryMain.setValue(QStringLiteral("bzxx"), QStringLiteral("复盘"));
                  form->spdSaveClick();
              }),
              "ok");
    // The first count is dated 31 March. The 15th with pdfs 1 clashes with it although the day
    // differs, the same day with pdfs 2 passes, and 1 April with pdfs 1 passes since it falls in
    // the next month.
    struct Case {
        QDate zzrq;
        const char* pdfs;
        bool refused;
    } cases[] = {
        {QDate(2025, 3, 15), "1", true}, {QDate(2025, 3, 15), "2", false}, {QDate(2025, 4, 1), "1", false}};
    for (const Case& c : cases) {
        countHeader(*form, c.zzrq, c.pdfs);
        const std::string result = attempt([&] { form->spdSaveClick(); });
        if (c.refused) {
            EXPECT_EQ(result,
                      QStringLiteral("仓库：W1 已经存在“月底盘点单:%1”,同一仓库在相同年月内只允许存在一张月底"
                                     "盘点, 抽盘可以进行多次盘点！")
                          .arg(first)
                          .toStdString());
            // A refused save leaves the new header in editing. It is cancelled so that the next
            // case starts from a header of its own.
            form->spdCancelClick();
        } else {
            EXPECT_EQ(result, "ok") << c.pdfs;
        }
    }
    // The warehouse must be one of the header's factory.
    countHeader(*form, QDate(2025, 5, 1), "2");
    // W31 belongs to factory 03 while the header is of factory 01. The date in May and pdfs 2 keep
    // the month-end rule out of this, so the message can come from nothing but the warehouse
    // check.
    form->qryMain.setValue(QStringLiteral("bwhid"), QStringLiteral("W31"));
    EXPECT_EQ(attempt([&] { form->spdSaveClick(); }), "厂别:01 未设置, 仓库:W31");
    // The refusal keeps what was entered, so the user can correct the warehouse and save again.
    EXPECT_TRUE(form->qryMain.editing());
}

// Follows one month of factory 03 from its opening stock through a receipt and an issue to the
// close and its removal. The steps build on each other: figures, guards and refusals further down
// depend on the documents booked above them.
TEST_F(ClosingTest, AClosedMonthHoldsTheMonthsFiguresAndGuardsItsDocuments) {
    dm->DM_BatchNumber_Type = 3;
    // Opening stock of factory 03 for 202503: 100 at 200.
    auto opening = open<stores::TfrmDmQiZhangZuoYe>(6343);
    ASSERT_TRUE(opening);
    // Opening and closing documents are told apart by djlx, which the add click fills in: 1 here,
    // 2 on the closing screen. An opening for 202503 does not close that month, as the bookings
    // below still pass.
    opening->spdAddClick();
    EXPECT_EQ(opening->qryMain.value(QStringLiteral("djlx")).toString(), QStringLiteral("1"));
    opening->qryMain.setValue(QStringLiteral("yymm"), QStringLiteral("202503"));
    opening->qryMain.setValue(QStringLiteral("factid"), QStringLiteral("03"));
    EXPECT_DB(opening->spdSaveClick());
    ASSERT_FALSE(opening->qryMain.editing()) << user->texts().join(QLatin1Char('|')).toStdString();
    // Takes the price and leaves the amount to the screen. When the save is refused the new line
    // stays pending, so the caller must cancel before trying the next one.
    const auto openingLine = [&](const char* whid, double qty, double price) {
        return attempt([&] {
            opening->spdDNewClick();
            opening->qryDetail.setValue(QStringLiteral("matid"), QStringLiteral("M1"));
            opening->qryDetail.setValue(QStringLiteral("unitid"), QStringLiteral("PCS"));
            opening->qryDetail.setValue(QStringLiteral("whid"), QString::fromLatin1(whid));
            opening->qryDetail.setValue(QStringLiteral("eqty"), qty);
            opening->qryDetail.setValue(QStringLiteral("eprice"), price);
            opening->spdDSaveClick();
        });
    };
    // A warehouse of another factory is refused.
    EXPECT_EQ(openingLine("W1", 1, 1), "厂别:03 未设置, 仓库:W1");
    opening->spdDCancelClick();
    EXPECT_EQ(openingLine("W31", 100, 2), "ok");
    EXPECT_EQ(opening->qryDetail.value(QStringLiteral("itemid")).toInt(), 1);
    EXPECT_DOUBLE_EQ(opening->qryDetail.value(QStringLiteral("eamt")).toDouble(), 200);
    // The opening line is in stock as soon as it is saved, with no audit step. Its amount was
    // worked out as 100 x 2 = 200.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("W31")), 100);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("W31"), "amt"), 200);

    // March: a receipt 50 at 120 and an issue of 30 at the key's price (64.00); factory 04 too.
    receipt(QStringLiteral("JH1"), QStringLiteral("03"), QStringLiteral("W31"),
            QStringLiteral("2025-03-05 00:00:00"), 50, 120);
    // Factory 04 gets business of its own in the same month. None of it may show up in the close
    // of 03, where a single line is expected.
    receipt(QStringLiteral("JH4"), QStringLiteral("04"), QStringLiteral("W41"),
            QStringLiteral("2025-03-05 00:00:00"), 5, 5);
    exec(
        QStringLiteral("insert into Dm_TiaoZhenDanZd (djbh, djlx, zzrq, factid, compid, shjg) values ('LL1', "
                       "'1', '2025-03-10 00:00:00', '03', '01', '0')"));
    // The issue line carries a quantity and no amount; its audit prices it from the stock at hand.
    // That is 100 + 50 = 150 pieces worth 200 + 120 = 320, so 30 of them cost 320 / 150 x 30 =
    // 64.00. The receipt must be booked first, or the price would be the opening's 2.
    exec(QStringLiteral(
        "insert into Dm_TiaoZhenDanMx (djbh, itemid, matid, whid, storeid, llxh, llqty, unitid) "
        "values ('LL1', 1, 'M1', 'W31', '', '', 30, 'PCS')"));
    audit("TZ", QStringLiteral("LL1"));
    // Later business now refuses saving the opening document.
    EXPECT_EQ(attempt([&] {
                  // Changing just the remark is enough to be refused: the guard looks at the save
                  // of the document, not at which field was altered.
                  opening->spdEditClick();
                  opening->qryMain.setValue(QStringLiteral("bzxx"), QStringLiteral("改"));
                  opening->spdSaveClick();
              }),
              "已经存在后续业务数据,不能再起帐！");
    opening->spdCancelClick();

    auto closing = open<stores::TfrmDmGuanZhang>(6342);
    ASSERT_TRUE(closing);
    closing->spdAddClick();
    EXPECT_EQ(closing->qryMain.value(QStringLiteral("djlx")).toString(), QStringLiteral("2"));
    closing->qryMain.setValue(QStringLiteral("yymm"), QStringLiteral("202503"));
    closing->qryMain.setValue(QStringLiteral("factid"), QStringLiteral("03"));
    EXPECT_DB(closing->spdSaveClick());
    ASSERT_FALSE(closing->qryMain.editing()) << user->texts().join(QLatin1Char('|')).toStdString();
    // Needs the saved header, whose factory and month decide what is summed. It writes the lines
    // that the checks below read.
    EXPECT_DB(closing->SpeedButton1Click());
    ASSERT_EQ(closing->qryDetail.recordCount(), 1);
    const auto figure = [&](const char* f) {
        return closing->qryDetail.value(QString::fromLatin1(f)).toDouble();
    };
    // The book figures are opening plus receipts minus issues: 100 + 50 - 30 = 120 and 200 + 120 -
    // 64 = 256. The end figures eqty and eamt equal them because no count was made.
    const std::pair<const char*, double> expected[] = {
        {"sqty", 100}, {"samt", 200}, {"iqty", 50}, {"iamt", 120},  {"oqty", 30},
        {"oamt", 64},  {"rqty", 0},   {"tqty", 0},  {"zzqty", 120}, {"zzamt", 256},
        {"eqty", 120}, {"eamt", 256}, {"bcqty", 0}, {"brqty", 0}};
    for (const auto& [f, v] : expected) EXPECT_NEAR(figure(f), v, 0.00005) << f;
    EXPECT_NEAR(figure("price"), 256.0 / 120, 0.000001);
    // Null says that the key was not counted, which is different from a count of 0; the next test
    // has a key with such a count.
    EXPECT_TRUE(closing->qryDetail.value(QStringLiteral("pdqty")).isNull());
    EXPECT_EQ(closing->qryDetail.value(QStringLiteral("whid")).toString(), QStringLiteral("W31"));

    // March of 03 is closed; 04 is not; April of 03 is not.
    EXPECT_EQ(attempt([] { lib::CheckMonthClosed(QStringLiteral("03"), QDate(2025, 3, 20)); }),
              "已经关帐，不允许再编辑！");
    // The guard goes by factory and month together. Any day of March is refused for 03, here the
    // 20th, while the same day passes for 04 and the first day of April passes for 03.
    EXPECT_EQ(attempt([] { lib::CheckMonthClosed(QStringLiteral("04"), QDate(2025, 3, 20)); }), "ok");
    EXPECT_EQ(attempt([] { lib::CheckMonthClosed(QStringLiteral("03"), QDate(2025, 4, 1)); }), "ok");
    // The opening lines of a closed month take no change.
    EXPECT_EQ(attempt([&] { opening->spdDEditClick(); }), "已经关帐，不允许再编辑！");

    // A closed later month keeps the earlier close; deleting the close lifts the guard.
    exec(QStringLiteral(
        "insert into Dm_GuanZhangZd (djbh, djlx, yymm, factid, compid, gzrq) values ('G4', '2', "
        "'202504', '03', '01', '2025-04-30 00:00:00')"));
    // Closes are removed from the latest backwards. With 202504 still closed, deleting 202503 is
    // refused, and once G4 is gone the same close can be deleted on the screen.
    db::StoredProc del(dm->dbcon, QStringLiteral("PDm_GuanZhangDelete"));
    del.addParam(QStringLiteral("@djbh"), db::ParamType::Text, 30, db::ParamDir::Input,
                 closing->qryMain.value(QStringLiteral("djbh")));
    EXPECT_EQ(attempt([&] { del.execute(); }), "以后月份已经关帐，不能删除！");
    exec(QStringLiteral("delete from Dm_GuanZhangZd where djbh = 'G4'"));
    EXPECT_EQ(attempt([&] { closing->spdDeleteClick(); }), "ok");
    // Counts just the lines whose number contains GZ, so lines of documents numbered differently
    // would not disturb the result.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Dm_GuanZhangMx where djbh like '%GZ%'")).toInt(),
              0);
    EXPECT_EQ(attempt([] { lib::CheckMonthClosed(QStringLiteral("03"), QDate(2025, 3, 20)); }), "ok");

    // The opening document with later business cannot be deleted.
    db::StoredProc delOpening(dm->dbcon, QStringLiteral("PDm_GuanZhangDelete"));
    // The receipt and the issue of March are still there after the close was deleted, so they now
    // protect the opening document in their turn.
    delOpening.addParam(QStringLiteral("@djbh"), db::ParamType::Text, 30, db::ParamDir::Input,
                        opening->qryMain.value(QStringLiteral("djbh")));
    EXPECT_EQ(attempt([&] { delOpening.execute(); }), "已经存在后续业务数据,不能删除！");
}

// Every kind of movement lands in its figure of the close: opening (class S and anything before the
// month), receipts, returns, transfers, issues, scrap and adjustments (counts, increases and the
// decreases of a decrease document); keys are numbered by warehouse, location, material and batch;
// a key of zero figures is left out unless counted; movements after the month or of another
// factory do not count. The same lines come whether the ledger is read whole or by its index.
TEST_F(ClosingTest, TheCloseSumsEachKindOfMovementIntoItsFigure) {
    // One ledger row. The columns missing here are the same for all rows: side 1, company 01, no
    // location and no batch. The rows are written straight into the ledger, so a test can set
    // signs, dates and classes without a document for each.
    struct Move {
        const char *djlx, *djbh, *mclass, *factid, *whid, *matid, *date;
        double qty, amt;
    };
    // For M1 the opening is 100 + 10 from February = 110, and the adjustment is -2 + 1 + 2 = 1
    // from D5, U4 and P1. Outgoing rows are negative in the ledger, but returns, transfers out,
    // issues and scrap appear as positive figures. J2 falls after the month, and J3 is left out by
    // its factory although its warehouse is W31.
    const Move moves[] = {
        {"QZ", "Q1", "S", "03", "W31", "M1", "2025-03-01", 100, 200},
        {"JH", "J0", "I", "03", "W31", "M1", "2025-02-10", 10, 20},
        {"JH", "J1", "I", "03", "W31", "M1", "2025-03-05", 50, 120},
        {"TZ", "R2", "R", "03", "W31", "M1", "2025-03-06", -5, -10},
        {"DB", "B1", "BC", "03", "W31", "M1", "2025-03-07", -3, -6},
        {"DB", "B2", "BR", "03", "W31", "M1", "2025-03-07", 4, 8},
        {"TZ", "L1", "O", "03", "W31", "M1", "2025-03-10", -30, -64},
        {"TZ", "D5", "O", "03", "W31", "M1", "2025-03-11", -2, -4},
        {"TZ", "U4", "I", "03", "W31", "M1", "2025-03-12", 1, 3},
        {"PD", "P1", "I", "03", "W31", "M1", "2025-03-31", 2, 5},
        {"TZ", "S3", "B", "03", "W31", "M1", "2025-03-13", -1, -2},
        {"JH", "J2", "I", "03", "W31", "M1", "2025-04-01", 7, 7},
        {"JH", "J3", "I", "04", "W31", "M1", "2025-03-05", 9, 9},
        {"QZ", "Q2", "S", "03", "W31", "M2", "2025-03-01", 5, 10},
        {"TZ", "L2", "O", "03", "W31", "M2", "2025-02-01", -5, -10},
        {"QZ", "Q3", "S", "03", "W31", "M3", "2025-03-01", 1, 1},
        {"TZ", "L3", "O", "03", "W31", "M3", "2025-02-01", -1, -1},
        {"JH", "J4", "I", "03", "W30", "M9", "2025-03-02", 1, 1.5},
    };
    int line = 0;
    for (const Move& m : moves)
        exec(QStringLiteral(
                 "insert into Dm_StockMove (djlx, djbh, itemid, side, mclass, compid, factid, whid, "
                 "storeid, matid, bno, zzrq, qty, amt) values (:djlx, :djbh, :i, '1', :c, '01', :f, "
                 ":w, '', :m, '', :d, :q, :a)"),
             {{QStringLiteral("djlx"), QString::fromLatin1(m.djlx)},
              {QStringLiteral("djbh"), QString::fromLatin1(m.djbh)},
              {QStringLiteral("i"), ++line},
              {QStringLiteral("c"), QString::fromLatin1(m.mclass)},
              {QStringLiteral("f"), QString::fromLatin1(m.factid)},
              {QStringLiteral("w"), QString::fromLatin1(m.whid)},
              {QStringLiteral("m"), QString::fromLatin1(m.matid)},
              {QStringLiteral("d"), QString(QString::fromLatin1(m.date) + QStringLiteral(" 00:00:00"))},
              {QStringLiteral("q"), m.qty},
              {QStringLiteral("a"), m.amt}});
    // L1 and D5 are both TZ rows of class O, so the ledger alone cannot tell them apart. The djlx
    // of their headers does: 1 makes L1 an issue of 30, 5 makes D5 a decrease that goes into the
    // adjustment as -2.
    exec(QStringLiteral(
        "insert into Dm_TiaoZhenDanZd (djbh, djlx, zzrq, factid, compid, shjg) values "
        "('D5', '5', '2025-03-11 00:00:00', '03', '01', '1'), ('L1', '1', '2025-03-10 00:00:00', "
        "'03', '01', '1')"));
    // M3's month-end count keeps its line though its figures are zero.
    exec(
        QStringLiteral("insert into Dm_PanDianDanZd (djbh, compid, factid, zzrq, bwhid, pdfs, shjg) values "
                       "('P1', '01', '03', '2025-03-31 00:00:00', 'W31', '1', '1')"));
    // M2 and M3 both come to zero, 5 - 5 and 1 - 1. Only M3 has a count line, so M3 stays in the
    // close and M2 disappears.
    exec(
        QStringLiteral("insert into Dm_PanDianDanMx (djbh, itemid, matid, whid, storeid, BNO, zzqty, pdqty, "
                       "zzamt, pdamt) values ('P1', 1, 'M3', 'W31', '', '', 0, 0, 0, 0)"));
    exec(
        QStringLiteral("insert into Dm_GuanZhangZd (djbh, djlx, yymm, factid, compid) values ('G3', '2', "
                       "'202503', '03', '01')"));
    // Computes the lines of G3 and reads them back in order of their number. It is run three times
    // on the same document, and the expected line counts of 3, 3 and 133 hold only if each run
    // replaces the lines of the one before.
    const auto close = [&] {
        db::StoredProc proc(dm->dbcon, QStringLiteral("PDm_GuanZhangCalcMx"));
        for (const auto& [name, size, value] :
             {std::tuple{"@djbh", 30, "G3"}, std::tuple{"@compid", 2, "01"}, std::tuple{"@factid", 2, "03"},
              std::tuple{"@yymm", 30, "202503"}})
            proc.addParam(QString::fromLatin1(name), db::ParamType::Text, size, db::ParamDir::Input,
                          QString::fromLatin1(value));
        EXPECT_DB(proc.execute());
        db::ResultSet lines;
        EXPECT_DB(
            lines = dm->dbcon.select(QStringLiteral(
                "select itemid, whid, matid, unitid, sqty, samt, iqty, iamt, rqty, ramt, brqty, bramt, "
                "bcqty, bcamt, oqty, oamt, bfqty, bfamt, tqty, tamt, zzqty, zzamt, price, pdqty, pdamt, "
                "eqty, eamt from Dm_GuanZhangMx where djbh = 'G3' order by itemid")));
        return lines;
    };
    // Reads the columns by position in the select above: 4 to 21 are the quantity and amount
    // pairs, 22 the price, 23 and 24 the count, 25 and 26 the end figures. A column added to the
    // select shifts these numbers. A failed ASSERT in here leaves the lambda, not the test.
    const auto check = [](const db::ResultSet& lines) {
        ASSERT_EQ(lines.rows.size(), 3u);
        const char* names[] = {"sqty",  "samt", "iqty", "iamt",  "rqty",  "ramt", "brqty", "bramt", "bcqty",
                               "bcamt", "oqty", "oamt", "bfqty", "bfamt", "tqty", "tamt",  "zzqty", "zzamt"};
        // In the order of names. The last pair is the sum of the others with their direction: 110
        // + 50 - 5 + 4 - 3 - 30 - 1 + 1 = 126 pieces and 220 + 120 - 10 + 8 - 6 - 64 - 2 + 4 =
        // 270.
        const double m1[] = {110, 220, 50, 120, 5, 10, 4, 8, 3, 6, 30, 64, 1, 2, 1, 4, 126, 270};
        const db::Row& w30 = lines.rows[0];
        EXPECT_EQ(w30[1].toString(), QStringLiteral("W30"));
        EXPECT_DOUBLE_EQ(w30[6].toDouble(), 1);
        EXPECT_DOUBLE_EQ(w30[22].toDouble(), 1.5);
        const db::Row& r = lines.rows[1];
        EXPECT_EQ(r[0].toInt(), 2);
        EXPECT_EQ(r[2].toString(), QStringLiteral("M1"));
        EXPECT_EQ(r[3].toString(), QStringLiteral("PCS"));
        for (size_t k = 0; k < std::size(m1); ++k)
            EXPECT_NEAR(r[4 + k].toDouble(), m1[k], 0.00005) << names[k];
        EXPECT_NEAR(r[22].toDouble(), 270.0 / 126, 0.000001);
        EXPECT_TRUE(r[23].isNull());
        EXPECT_NEAR(r[25].toDouble(), 126, 0.00005);
        EXPECT_NEAR(r[26].toDouble(), 270, 0.00005);
        const db::Row& m3 = lines.rows[2];
        EXPECT_EQ(m3[0].toInt(), 3);
        EXPECT_EQ(m3[2].toString(), QStringLiteral("M3"));
        EXPECT_NEAR(m3[20].toDouble(), 0, 0.00005);
        // A quantity of zero gives a price of 0 instead of a division. The count of 0 is kept as a
        // value, not as null, unlike that of M1.
        EXPECT_DOUBLE_EQ(m3[22].toDouble(), 0);
        EXPECT_FALSE(m3[23].isNull());
        EXPECT_DOUBLE_EQ(m3[23].toDouble(), 0);
    };
    check(close());
    // Most of the ledger another factory's: it is read by its index, to the same lines.
    for (int k = 0; k < 40; ++k)
        exec(QStringLiteral(
                 "insert into Dm_StockMove (djlx, djbh, itemid, side, mclass, compid, factid, whid, "
                 "storeid, matid, bno, zzrq, qty, amt) values ('JH', 'X', :i, '1', 'I', '01', '04', "
                 "'W41', '', 'M1', '', '2025-03-02 00:00:00', 1, 1)"),
             {{QStringLiteral("i"), k}});
    check(close());
    // Many keys: every line written and numbered through.
    for (int k = 0; k < 130; ++k)
        exec(QStringLiteral(
                 "insert into Dm_StockMove (djlx, djbh, itemid, side, mclass, compid, factid, whid, "
                 "storeid, matid, bno, zzrq, qty, amt) values ('JH', 'K', :i, '1', 'I', '01', '03', "
                 "'W32', '', :m, '', '2025-03-03 00:00:00', 1, 2)"),
             {{QStringLiteral("i"), k},
              {QStringLiteral("m"), QStringLiteral("M%1").arg(k, 3, 10, QLatin1Char('0'))}});
    const db::ResultSet many = close();
    // The 3 lines from before plus 130 new ones. W32 sorts after W30 and W31, so the new keys fill
    // the numbers 4 to 133 and M129 is the last.
    ASSERT_EQ(many.rows.size(), 133u);
    for (size_t k = 0; k < many.rows.size(); ++k) EXPECT_EQ(many.rows[k][0].toInt(), int(k + 1));
    EXPECT_EQ(many.rows.back()[1].toString(), QStringLiteral("W32"));
    EXPECT_EQ(many.rows.back()[2].toString(), QStringLiteral("M129"));
    EXPECT_DOUBLE_EQ(many.rows.back()[7].toDouble(), 2);
}

// The limit is the first day of the opening month: 28 February passes and 1 March blocks. The test
// removes each obstacle before it sets up the next, so each refusal has one cause.
TEST_F(ClosingTest, OpeningStockIsRefusedOnceLaterBusinessExists) {
    dm->DM_BatchNumber_Type = 3;
    receipt(QStringLiteral("JH0"), QStringLiteral("04"), QStringLiteral("W41"),
            QStringLiteral("2025-02-28 00:00:00"), 1, 1);
    auto opening = open<stores::TfrmDmQiZhangZuoYe>(6343);
    ASSERT_TRUE(opening);
    // Starts a new document on every call. After a refusal that document is still in editing,
    // which is why the callers cancel it before they go on.
    const auto save = [&] {
        return attempt([&] {
            opening->spdAddClick();
            opening->qryMain.setValue(QStringLiteral("yymm"), QStringLiteral("202503"));
            opening->qryMain.setValue(QStringLiteral("factid"), QStringLiteral("04"));
            opening->spdSaveClick();
        });
    };
    // A receipt posted in February does not block March's opening.
    EXPECT_EQ(save(), "ok");
    EXPECT_FALSE(opening->qryMain.editing());
    const QString first = opening->qryMain.value(QStringLiteral("djbh")).toString();
    EXPECT_EQ(attempt([&] {
                  opening->spdDNewClick();
                  opening->qryDetail.setValue(QStringLiteral("matid"), QStringLiteral("M1"));
                  opening->qryDetail.setValue(QStringLiteral("unitid"), QStringLiteral("PCS"));
                  opening->qryDetail.setValue(QStringLiteral("whid"), QStringLiteral("W41"));
                  opening->qryDetail.setValue(QStringLiteral("eqty"), 7);
                  opening->qryDetail.setValue(QStringLiteral("eprice"), 3);
                  opening->spdDSaveClick();
              }),
              "ok");
    // One piece received in February plus the 7 of the opening line.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("W41")), 8);
    // Changing the line books it anew.
    EXPECT_EQ(attempt([&] {
                  // The old booking of 7 is replaced and not added to: 8 - 7 + 9 = 10 pieces. The
                  // amount is 1 from the receipt plus 9 x 3 = 27, together 28.
                  opening->spdDEditClick();
                  opening->qryDetail.setValue(QStringLiteral("eqty"), 9);
                  opening->spdDSaveClick();
              }),
              "ok");
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("W41")), 10);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("W41"), "amt"), 28);
    // A receipt posted on the first of March does, and so does a transfer into the factory.
    receipt(QStringLiteral("JH1"), QStringLiteral("04"), QStringLiteral("W41"),
            QStringLiteral("2025-03-01 00:00:00"), 1, 1);
    EXPECT_EQ(save(), "已经存在后续业务数据,不能再起帐！");
    opening->spdCancelClick();
    // The audit is taken back first so that the receipt's booking leaves the stock; deleting its
    // header alone would not undo it. After that nothing later than February remains.
    audit("JH", QStringLiteral("JH1"), "0");
    exec(QStringLiteral("delete from Dm_JinHuoDanZd where jhdh = 'JH1'"));
    // Factory 04 appears here just as the receiving side, brfactid, while factid and bcfactid are
    // 01. The transfer has no lines and is not audited, so its header alone is enough to count as
    // later business.
    exec(QStringLiteral(
        "insert into Dm_DiaoBoDanZd (djbh, djlx, zzrq, factid, bcfactid, brfactid, compid, shjg) "
        "values ('DB1', '1', '2025-04-02 00:00:00', '01', '01', '04', '01', '0')"));
    EXPECT_EQ(save(), "已经存在后续业务数据,不能再起帐！");
    opening->spdCancelClick();
    exec(QStringLiteral("delete from Dm_DiaoBoDanZd where djbh = 'DB1'"));
    // Without later business the opening document is deleted with its movements.
    db::StoredProc del(dm->dbcon, QStringLiteral("PDm_GuanZhangDelete"));
    // Uses the number noted after the first save, as the screen has since been on two documents
    // that were cancelled.
    del.addParam(QStringLiteral("@djbh"), db::ParamType::Text, 30, db::ParamDir::Input, first);
    EXPECT_DB(del.execute());
    // What remains is the February receipt: 10 - 9 = 1. The QZ rows in the ledger are the
    // opening's movements and must have gone with it.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("W41")), 1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Dm_StockMove where djlx = 'QZ'")).toInt(), 0);
}

}  // namespace
