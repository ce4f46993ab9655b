// Repair requests on the real databases: the split of the estimated repair time, the transfer of
// a request into a repair order with its refusals and its undo, the deletes, the work cards made
// from the lines, and the request, history, item and category screens opened from their menu rows.
#include "fleet/UVfSheBeiBaoXiuDan.h"
#include "fleet/UVfSheBeiWeiXiuJiLu.h"
#include "fleet/UVfWeiXiuLeiBei.h"
#include "fleet/UVfWeiXiuXiangMu.h"
#include "framework/db/storedproc.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/handover.h"
#include "framework/ui/gridview.h"
#include "framework/ui/treeview.h"
#include "tests/support/menuscreen.h"
#include "tests/support/testdb.h"

#include <QAction>
#include <QPushButton>
#include <QToolButton>
#include <stdexcept>

using namespace torva;

namespace {

// Seed rows on which the later expectations are counted. BX1 has four lines: items 1 and 3 belong
// to mechanic E001, item 2 to E002, and item 4 has no mechanic. BX2 has no lines at all. Changing
// a row here shifts the line counts, card counts and copied values checked further down.
constexpr char16_t kFixture[] =
    uR"(insert into vf_wxxm (compid, wxxm, xmmc, xmjb, bzgs) values ('01', 'X1', '换机油', '1', 1.5), ('01', 'X2', '换轮胎', '1', 2);
insert into Vf_SbbxZd (bxdh, bxrq, factid, sscb, sbbm, sblx, sjgh, qxsm, jxsm, wxzg, dqzt, jjcd, ygts, ygss, compid) values
  ('BX1', '2026-12-10 00:00:00', '01', '01', 'C01', '1', 'D001', '刹车跑偏', '刹车片磨损', 'E003', '01', '02', 3, 2, '01'),
  ('BX2', '2026-12-11 00:00:00', '01', '01', 'C02', '1', 'D002', '异响', '轴承缺油', 'E003', '01', '01', 0, 4, '01');
insert into Vf_SbbxMx (bxdh, itemid, jxry, wxxm, bzgs, jcgs, jcnr) values
  ('BX1', 1, 'E001', 'X1', 1.5, 2, '查机油'), ('BX1', 2, 'E002', 'X2', 2, 2.5, '查轮胎'),
  ('BX1', 3, 'E001', 'X2', 2, 1, '补胎'), ('BX1', 4, null, 'X1', 1.5, 1, '无人');)";

// Gives the tests a database holding the seed rows, with helpers that turn a procedure call into a
// string. An empty result means the procedure went through, and other text is its refusal, so
// success is checked against QString(), which Qt treats as equal to an empty string.
class RepairTest : public test::DbTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, because the script on the next line already goes
        // through dm->dbcon.
        DbTest::SetUp();
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kFixture)));
    }
    void TearDown() override {
        // The hand-over is reached through a reference and outlives the forms that use it.
        // Resetting it to a default value keeps what one test's screen left there from reaching
        // the next test.
        forms::handOver() = forms::HandOver{};
        DbTest::TearDown();
    }

    // Runs a procedure with text parameters of its registered sizes; the server's refusal, or empty.
    QString run(const QString& name, const std::vector<std::pair<QString, QString>>& values) {
        // The parameter names, types, sizes and directions come from the registered definition, so
        // the call is made with the declared sizes and not with sizes guessed from the test's
        // values.
        const db::ProcDef* def = db::ServerRegistry::instance().find(name);
        EXPECT_TRUE(def) << name.toStdString();
        // EXPECT_TRUE records a failure but carries on, so this return is what prevents a null
        // dereference below. The text is not empty, so a caller expecting success fails as well.
        if (!def)
            return QStringLiteral("no procedure");
        db::StoredProc proc(dm->dbcon, name);
        // Values are matched by position. The names in the pairs are for the reader and are not
        // compared, so callers must list them in the registered order. Too few values make at()
        // throw std::out_of_range.
        for (size_t i = 0; i < def->params.size(); ++i)
            proc.addParam(def->params[i].name, def->params[i].type, def->params[i].size, def->params[i].dir,
                          values.at(i).second);
        // Only a DbError is turned into text. Another kind of exception leaves the helper and
        // fails the test, so it cannot be mistaken for a refusal.
        try {
            proc.execute();
        } catch (const db::DbError& e) {
            return e.message();
        }
        return {};
    }
    // The company is fixed at 01. Type 1 yields an order numbered 01CW…, type 2 one numbered
    // 01GW…, and the type is stored in the order's djlx.
    QString transfer(const QString& bxdh, const QString& type) {
        return run(QStringLiteral("PVf_SbbxZhuanSbwx"), {{QStringLiteral("@bxdh"), bxdh},
                                                         {QStringLiteral("@compid"), QStringLiteral("01")},
                                                         {QStringLiteral("@zdlx"), type}});
    }
    QString deleteOrder(const QString& wxdh) {
        return run(QStringLiteral("PVf_WeiXiuDanShanChu"), {{QStringLiteral("@wxdh"), wxdh}});
    }
    // With flag 1 the document is a request number, although the parameter is called @wxdh. With
    // flag 2 it is the number of an order whose labour lines are used.
    QString cards(const QString& doc, const QString& flag) {
        return run(QStringLiteral("PVf_CreateWorkCardZd"),
                   {{QStringLiteral("@compid"), QStringLiteral("01")},
                    {QStringLiteral("@wxdh"), doc},
                    {QStringLiteral("@userid"), QStringLiteral("0001")},
                    {QStringLiteral("@flag"), flag}});
    }
    QVariant scalar(const QString& sql) {
        // Declared before the macro because the assignment happens inside its argument. If nothing
        // is assigned, the invalid QVariant reads as an empty string or as 0.
        QVariant v;
        EXPECT_DB(v = dm->dbcon.scalar(sql));
        return v;
    }
    // Trimming keeps blank padding in a column from upsetting comparisons. A NULL also comes back
    // as an empty string, the same as stored blank text.
    QString text(const QString& sql) { return scalar(sql).toString().trimmed(); }
    int count(const QString& sql) { return scalar(sql).toInt(); }

    template <class T>
    std::unique_ptr<T> open(int node) {
        // The caller owns the returned screen, and the tests check it for null before using it.
        // The same six flags are passed for each screen opened here.
        return test::openMenuScreen<T>(*dm, node, {true, true, true, false, false, false});
    }
    template <class W>
    static void click(QWidget* form, const QString& name) {
        W* w = form->findChild<W*>(name);
        ASSERT_TRUE(w) << name.toStdString();
        w->click();
    }
};

TEST(RepairDuration, SplitsWholeHoursIntoWorkingDays) {
    const QDateTime eight(QDate(2026, 12, 1), QTime(8, 0));
    struct Case {
        QDateTime from, to;
        int day;
        int days, hours;
    };
    // The gap is cut to whole hours first and then divided by the hours in a day. Thirty hours
    // give 3 days and 6 hours at 8 a day, but 1 day and 6 hours at 24. One second less leaves 29
    // whole hours, so 3 days and 5 hours.
    const Case cases[] = {
        {eight, QDateTime(QDate(2026, 12, 2), QTime(10, 30)), 8, 3, 2},  // 26 hours, the half hour dropped
        {QDateTime(QDate(2026, 12, 2), QTime(10, 30)), eight, 8, 3, 2},  // reversed
        {eight, eight.addSecs(30 * 3600), 0, 1, 6},                      // 0 means 24 hours
        {eight, eight.addSecs(30 * 3600), 24, 1, 6},
        {eight, eight.addSecs(30 * 3600), 8, 3, 6},
        {eight, eight.addSecs(30 * 3600 - 1), 8, 3, 5},  // whole minutes from seconds
        {eight, eight.addSecs(59 * 60 + 59), 8, 0, 0},
        {eight, eight, 8, 0, 0}};
    for (const Case& c : cases) {
        const fleet::DurationSplit split = fleet::SplitDuration(c.from, c.to, c.day);
        EXPECT_EQ(split.days, c.days)
            << c.from.toString().toStdString() << " " << c.to.toString().toStdString();
        EXPECT_EQ(split.hours, c.hours)
            << c.from.toString().toStdString() << " " << c.to.toString().toStdString();
    }
    // A default-constructed QDateTime is invalid, and an invalid end must throw instead of giving
    // a split of zero.
    EXPECT_THROW(fleet::SplitDuration(QDateTime(), eight, 8), std::invalid_argument);
}

TEST_F(RepairTest, TransferCopiesTheRequestIntoANumberedOrderOnce) {
    EXPECT_EQ(transfer(QStringLiteral("BX1"), QStringLiteral("1")), QString());
    // The transfer writes the new order's number back into the request's djbh. That link is what
    // the later refusals and the undo are checked against.
    const QString wxdh = text(QStringLiteral("select djbh from Vf_SbbxZd where bxdh = 'BX1'"));
    EXPECT_TRUE(wxdh.startsWith(QStringLiteral("01CW"))) << wxdh.toStdString();
    EXPECT_EQ(text(QStringLiteral("select zdlx from Vf_SbbxZd where bxdh = 'BX1'")), QStringLiteral("1"));
    db::ResultSet order;
    EXPECT_DB(order = dm->dbcon.select(
                  QStringLiteral(
                      "select djlx, jaf, bxdh, sbbm, qxsm, jxsm, wxzg, ygts, ygss, compid from Vf_SbwxZd "
                      "where wxdh = :w"),
                  {{QStringLiteral("w"), wxdh}}));
    // This must be an ASSERT, since rows[0] is read below and would be out of bounds on an empty
    // result.
    ASSERT_EQ(order.rows.size(), 1u);
    // The values stand in the order of the select list, so a column added there needs its value at
    // the same position here. The "0" is jaf, the flag that marks an order as closed when it is 1.
    const QStringList expected = {"1", "0", "BX1", "C01", "刹车跑偏", "刹车片磨损", "E003", "3", "2", "01"};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(order.rows[0][size_t(i)].toString().trimmed(), expected[i]) << i;
    // Just the header is copied: BX1 has four lines, yet the order starts without labour lines.
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_SbwxGsMx")), 0);

    EXPECT_EQ(transfer(QStringLiteral("BX1"), QStringLiteral("1")),
              QStringLiteral("此单已经转单，不能再编辑！"));
    // Asking for the other type does not get round the refusal, so a request leads to one order
    // and not to one of each type.
    EXPECT_EQ(transfer(QStringLiteral("BX1"), QStringLiteral("2")),
              QStringLiteral("此单已经转单，不能再编辑！"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_SbwxZd")), 1);

    EXPECT_EQ(transfer(QStringLiteral("BX2"), QStringLiteral("2")), QString());
    EXPECT_TRUE(text(QStringLiteral("select djbh from Vf_SbbxZd where bxdh = 'BX2'"))
                    .startsWith(QStringLiteral("01GW")));
    EXPECT_EQ(text(QStringLiteral("select djlx from Vf_SbwxZd where bxdh = 'BX2'")), QStringLiteral("2"));
}

TEST_F(RepairTest, TransferRefusals) {
    // An unknown type and an unknown request must both be refused. The wording is left open by
    // testing only that some text came back.
    EXPECT_FALSE(transfer(QStringLiteral("BX1"), QStringLiteral("3")).isEmpty());
    EXPECT_FALSE(transfer(QStringLiteral("NONE"), QStringLiteral("1")).isEmpty());
    // Without its numbering rule the transfer cannot make an order number, and the message names
    // the missing rule.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("delete from SYS_MaxNo where frmcaption = '厂务维修'")));
    EXPECT_EQ(transfer(QStringLiteral("BX1"), QStringLiteral("1")),
              QStringLiteral("没有设置“厂务维修”的编号规则"));
    // The refusal must leave nothing half done: the request carries no order number and no order
    // row exists.
    EXPECT_EQ(text(QStringLiteral("select coalesce(djbh, '') from Vf_SbbxZd where bxdh = 'BX1'")), QString());
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_SbwxZd")), 0);
}

TEST_F(RepairTest, DeletingTheOrderUndoesTheTransfer) {
    ASSERT_EQ(transfer(QStringLiteral("BX1"), QStringLiteral("1")), QString());
    const QString wxdh = text(QStringLiteral("select djbh from Vf_SbbxZd where bxdh = 'BX1'"));
    const db::Params key{{QStringLiteral("w"), wxdh}};
    // A labour line and a material line are added by hand so that the delete has lines of both
    // kinds to remove with the header.
    EXPECT_DB(dm->dbcon.exec(
        QStringLiteral("insert into Vf_SbwxGsMx (wxdh, itemid, wxxm) values (:w, 1, 'X1')"), key));
    EXPECT_DB(dm->dbcon.exec(
        QStringLiteral("insert into Vf_SbwxYlMx (wxdh, itemid, matid, lldh) values (:w, 1, 'M1', 'LL404')"),
        key));

    // Refusals in the order they are checked, each lifted again.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update Vf_SbwxZd set jaf = '1', cwzdbh = 'GW1' where wxdh = :w"),
                             key));
    // The order is closed and also transferred onward at this point, so getting the closing
    // message proves that this check comes first.
    EXPECT_EQ(deleteOrder(wxdh), QStringLiteral("此维修单已经结案，不能再编辑!"));
    // Lifting the closed flag while cwzdbh still says GW1 brings the next refusal into view.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update Vf_SbwxZd set jaf = '0' where wxdh = :w"), key));
    EXPECT_EQ(deleteOrder(wxdh), QStringLiteral("此维修单已经转单，不能删除！"));
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update Vf_SbwxZd set cwzdbh = null where wxdh = :w"), key));
    // A material line naming an issue that does not exist does not hold the order.
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("insert into Dm_TiaoZhenDanZd (djbh, djlx) values ('LL404', '1')")));
    // The material line has named LL404 from the start. It blocks the delete now because the issue
    // document itself exists.
    EXPECT_EQ(deleteOrder(wxdh), QStringLiteral("此维修单已经领料，不能删除！"));
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("delete from Dm_TiaoZhenDanZd where djbh = 'LL404'")));

    // The material line still names LL404, but with that document gone it no longer holds the
    // order, and the delete goes through.
    EXPECT_EQ(deleteOrder(wxdh), QString());
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_SbwxZd")), 0);
    // Neither count can be negative, so a sum of 0 proves that both line tables are empty.
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_SbwxGsMx")) +
                  count(QStringLiteral("select count(*) from Vf_SbwxYlMx")),
              0);
    // Joining the two columns checks both at once: the result is empty only if the order number
    // and the transfer type have both been cleared.
    EXPECT_EQ(text(QStringLiteral(
                  "select coalesce(djbh, '') || coalesce(zdlx, '') from Vf_SbbxZd where bxdh = 'BX1'")),
              QString());
    // The request can be transferred again.
    EXPECT_EQ(transfer(QStringLiteral("BX1"), QStringLiteral("2")), QString());
}

TEST_F(RepairTest, DeletingAnOnwardOrderClearsTheOrderItCameFrom) {
    // CW1 points to GW1 through cwzdbh, with its type and time beside it. Neither order names a
    // request, so this covers the link between two orders by itself.
    EXPECT_DB(dm->dbcon.execScript(QStringLiteral(
        "insert into Vf_SbwxZd (wxdh, djlx, jaf, cwzdlx, cwzdbh, zdsj) values ('CW1', '1', '0', '2', 'GW1', "
        "'2026-12-12 10:00:00'), ('GW1', '2', '0', null, null, null);")));
    EXPECT_EQ(deleteOrder(QStringLiteral("GW1")), QString());
    // All three onward columns must be cleared. The time is turned into 'x' when it is set, so
    // that it can join the same text comparison.
    EXPECT_EQ(text(QStringLiteral("select coalesce(cwzdlx, '') || coalesce(cwzdbh, '') || case when zdsj is "
                                  "null then '' else 'x' end "
                                  "from Vf_SbwxZd where wxdh = 'CW1'")),
              QString());
    // The order is gone by now, so deleting it again must be refused instead of passing silently.
    EXPECT_FALSE(deleteOrder(QStringLiteral("GW1")).isEmpty());
}

TEST_F(RepairTest, ATransferredRequestCanBeDeletedAndItsOrderStays) {
    ASSERT_EQ(transfer(QStringLiteral("BX1"), QStringLiteral("1")), QString());
    // In contrast to the line edits on the screen, deleting the whole request is allowed after a
    // transfer.
    EXPECT_EQ(run(QStringLiteral("PVf_BaoXiuDanShanChu"), {{QStringLiteral("@bxdh"), QStringLiteral("BX1")}}),
              QString());
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_SbbxZd where bxdh = 'BX1'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_SbbxMx where bxdh = 'BX1'")), 0);
    // The order holds its own copy of the fault text, so it stays readable after the request and
    // its lines are gone.
    EXPECT_EQ(text(QStringLiteral("select qxsm from Vf_SbwxZd where bxdh = 'BX1'")),
              QStringLiteral("刹车跑偏"));
}

TEST_F(RepairTest, WorkCardsOnePerMechanicAndNeverTwice) {
    EXPECT_EQ(cards(QStringLiteral("BX1"), QStringLiteral("1")), QString());
    // Four lines give two cards: items 1 and 3 share the card of E001, item 2 goes on the card of
    // E002, and item 4 is passed over because it has no mechanic.
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_WorkCardZd")), 2);
    const QString e1 = text(QStringLiteral("select gkbh from Vf_WorkCardZd where ygbh = 'E001'"));
    const QString e2 = text(QStringLiteral("select gkbh from Vf_WorkCardZd where ygbh = 'E002'"));
    EXPECT_TRUE(e1.startsWith(QStringLiteral("01GK"))) << e1.toStdString();
    EXPECT_NE(e1, e2);
    // The card number is written back into the request line. Items 1 and 3 must carry the same
    // number, and item 4 must stay empty.
    EXPECT_EQ(text(QStringLiteral("select gskh from Vf_SbbxMx where bxdh = 'BX1' and itemid = 1")), e1);
    EXPECT_EQ(text(QStringLiteral("select gskh from Vf_SbbxMx where bxdh = 'BX1' and itemid = 3")), e1);
    EXPECT_EQ(text(QStringLiteral("select gskh from Vf_SbbxMx where bxdh = 'BX1' and itemid = 2")), e2);
    EXPECT_EQ(
        text(QStringLiteral("select coalesce(gskh, '') from Vf_SbbxMx where bxdh = 'BX1' and itemid = 4")),
        QString());
    db::ResultSet line;
    EXPECT_DB(line = dm->dbcon.select(
                  QStringLiteral(
                      "select itemid, wxdh, sbbm, wxxm, bzgs, gzzy, zcgz from Vf_WorkCardMx where gkbh = :g "
                      "order by itemid"),
                  {{QStringLiteral("g"), e1}}));
    // Two rows are needed before rows[0] and rows[1] may be read below.
    ASSERT_EQ(line.rows.size(), 2u);
    const db::Row& r = line.rows[0];
    EXPECT_EQ(r[0].toInt(), 1);
    // On a card made from a request, wxdh holds the request number.
    EXPECT_EQ(r[1].toString().trimmed(), QStringLiteral("BX1"));
    EXPECT_EQ(r[2].toString().trimmed(), QStringLiteral("C01"));
    EXPECT_EQ(r[3].toString().trimmed(), QStringLiteral("X1"));
    EXPECT_DOUBLE_EQ(r[4].toDouble(), 1.5);
    EXPECT_EQ(r[5].toString().trimmed(), QStringLiteral("查机油"));
    // The value comes from the line's jcgs, which is 2 for item 1, and not from bzgs, which is 1.5
    // and is checked separately above.
    EXPECT_DOUBLE_EQ(r[6].toDouble(), 2);
    EXPECT_EQ(line.rows[1][0].toInt(), 2);
    EXPECT_EQ(line.rows[1][3].toString().trimmed(), QStringLiteral("X2"));
    // A comparison with NULL is not true in SQL, so a count of 1 shows that the two dates are
    // equal and also that both are filled in.
    EXPECT_EQ(text(QStringLiteral("select count(*) from Vf_WorkCardZd where pgrq = gzrq and ygbh = 'E001'")),
              QStringLiteral("1"));

    // Nothing is left to do on a second run: three lines already have a card number and the fourth
    // has no mechanic. BX2 below gets the same answer because it has no lines.
    EXPECT_EQ(cards(QStringLiteral("BX1"), QStringLiteral("1")),
              QStringLiteral("没有可以生成工时卡的明细！"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_WorkCardZd")), 2);
    EXPECT_EQ(cards(QStringLiteral("BX2"), QStringLiteral("1")),
              QStringLiteral("没有可以生成工时卡的明细！"));

    // An order's labour lines (flag 2) fill gskbh.
    EXPECT_DB(dm->dbcon.execScript(QStringLiteral(
        "insert into Vf_SbwxZd (wxdh, djlx, jaf, factid, sbbm) values ('CW1', '1', '0', '01', 'C02');"
        "insert into Vf_SbwxGsMx (wxdh, itemid, wxry, wxxm, bzgs, sjgs, wxnr) values ('CW1', 1, 'E003', "
        "'X2', 2, 3, '换胎');")));
    EXPECT_EQ(cards(QStringLiteral("CW1"), QStringLiteral("2")), QString());
    const QString e3 = text(QStringLiteral("select gskbh from Vf_SbwxGsMx where wxdh = 'CW1'"));
    EXPECT_EQ(text(QStringLiteral("select ygbh from Vf_WorkCardZd where gkbh = '") + e3 + QLatin1Char('\'')),
              QStringLiteral("E003"));
    // The labour line was inserted without an sbbm, so C02 on the card can only come from the
    // order's header.
    EXPECT_EQ(text(QStringLiteral("select sbbm from Vf_WorkCardMx where gkbh = '") + e3 + QLatin1Char('\'')),
              QStringLiteral("C02"));
    // CW1 exists, so it is the unknown flag that has to be refused here.
    EXPECT_FALSE(cards(QStringLiteral("CW1"), QStringLiteral("9")).isEmpty());
}

TEST_F(RepairTest, RequestScreenTransfersUndoesAndMakesWorkCards) {
    auto form = open<fleet::TfrmVfSheBeiBaoXiuDan>(7101);
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->BitBtn1->isEnabled());
    // The query puts BX1 first, and the clicks below act on that current record. The check on bxdh
    // guards this before anything is changed.
    form->spdQueryClick();
    ASSERT_TRUE(form->qryMain.active());
    ASSERT_EQ(form->qryMain.value(QStringLiteral("bxdh")).toString(), QStringLiteral("BX1"));
    EXPECT_EQ(form->qryDetail.recordCount(), 4);

    user->clear();
    form->btnPurchase->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("转单成功！")});
    // The screen must stay on BX1 after the transfer and show the new order number in its own
    // dataset, not just in the database.
    ASSERT_EQ(form->qryMain.value(QStringLiteral("bxdh")).toString(), QStringLiteral("BX1"));
    const QString wxdh = form->qryMain.value(QStringLiteral("djbh")).toString().trimmed();
    EXPECT_TRUE(wxdh.startsWith(QStringLiteral("01CW")));

    // Transferred: the second transfer, the edit and the line toolbar are refused.
    const QString refused = QStringLiteral("此单已经转单，不能再编辑！");
    // The element type is spelled out because the buttons may be of different classes, and a plain
    // braced list would then not deduce a common type.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             form->btnPurchase, form->BitBtn1, form->spdDNew, form->spdDEdit, form->spdDDel}) {
        user->clear();
        b->click();
        EXPECT_TRUE(user->texts().join(QLatin1Char('|')).contains(refused))
            << b->objectName().toStdString() << user->texts().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_FALSE(form->qryDetail.editing());
    // One order and four lines show that the five refused clicks changed nothing, the second
    // transfer and the line delete included.
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_SbwxZd")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_SbbxMx where bxdh = 'BX1'")), 4);

    // Work cards: two mechanics, two cards, numbers in the lines; a second click is refused.
    user->clear();
    // The request is still transferred here, which blocks editing its lines but not making work
    // cards from them.
    form->BitBtn2->click();
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_WorkCardZd")), 2);
    EXPECT_FALSE(form->qryDetail.value(QStringLiteral("gskh")).toString().trimmed().isEmpty());
    form->BitBtn2->click();
    // The messages were not cleared between the two clicks, so this single entry also shows that
    // the first click finished without a message.
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("没有可以生成工时卡的明细！")});
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_WorkCardZd")), 2);

    // Undo: the order goes and the request is editable again.
    user->clear();
    // The answer has to be in place before the click, because the confirmation is asked while the
    // click is being handled.
    user->answer(ui::mbYes);
    form->BitBtn3->click();
    EXPECT_TRUE(user->texts().contains(QStringLiteral("操作成功!"))) << user->texts().join('|').toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_SbwxZd")), 0);
    ASSERT_EQ(form->qryMain.value(QStringLiteral("bxdh")).toString(), QStringLiteral("BX1"));
    EXPECT_TRUE(form->qryMain.value(QStringLiteral("djbh")).toString().trimmed().isEmpty());
    user->clear();
    form->BitBtn3->click();
    // A second undo finds no order number in the request, and the refusal is the sole message.
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("此单尚未转单，不能撤销！")});
    form->spdDEdit->click();
    EXPECT_TRUE(form->qryDetail.editing());
    // Cancelling takes the line dataset out of edit mode before the form is destroyed.
    form->spdDCancel->click();
}

TEST_F(RepairTest, RequestScreenAddsSplitsAndDeletesLinesByTheirNumber) {
    auto form = open<fleet::TfrmVfSheBeiBaoXiuDan>(7101);
    ASSERT_TRUE(form);
    form->spdQueryClick();
    // The third line (itemid 3) focused: it goes, the fourth becomes the third.
    ASSERT_TRUE(form->qryDetail.active());
    // Record numbers count from 0 here, so 2 is the third line. The check on itemid confirms it
    // before the delete.
    form->qryDetail.setRecNo(2);
    ASSERT_EQ(form->qryDetail.value(QStringLiteral("itemid")).toInt(), 3);
    user->answer(ui::mbYes);
    form->spdDDel->click();
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_SbbxMx where bxdh = 'BX1'")), 3);
    // The remaining lines are renumbered without a gap: the text that belonged to item 4 is now
    // found under item 3.
    EXPECT_EQ(text(QStringLiteral("select jcnr from Vf_SbbxMx where bxdh = 'BX1' and itemid = 3")),
              QStringLiteral("无人"));

    form->spdAddClick();
    ASSERT_EQ(form->qryMain.state(), db::Dataset::State::Insert);
    // The number and the default factory are filled in as soon as the new record opens, before
    // anything is saved.
    EXPECT_TRUE(form->qryMain.value(QStringLiteral("bxdh")).toString().startsWith(QStringLiteral("01BX")));
    EXPECT_EQ(form->qryMain.value(QStringLiteral("factid")).toString(), QStringLiteral("01"));
    form->qryMain.setValue(QStringLiteral("jcrq"), QDateTime(QDate(2026, 12, 1), QTime(8, 0)));
    form->qryMain.setValue(QStringLiteral("wcrq"), QDateTime(QDate(2026, 12, 2), QTime(10, 30)));
    // The exit handler is called directly in place of moving the focus. From 8:00 to 10:30 the
    // next day is 26 whole hours, which at 8 hours a day gives 3 days and 2 hours.
    form->wcrqExit();
    EXPECT_EQ(form->qryMain.value(QStringLiteral("ygts")).toInt(), 3);
    EXPECT_EQ(form->qryMain.value(QStringLiteral("ygss")).toInt(), 2);
    // Only the end time's exit splits again.
    form->qryMain.setValue(QStringLiteral("jcrq"), QDateTime(QDate(2026, 11, 1), QTime(8, 0)));
    EXPECT_EQ(form->qryMain.value(QStringLiteral("ygts")).toInt(), 3);
    // The new request is dropped unsaved, so the form closes without a pending insert.
    form->spdCancelClick();
}

TEST_F(RepairTest, WorksTransferStaysOffWhileTheParameterIsOff) {
    // The parameter is switched off before the screen is opened, as the button is checked straight
    // after opening. With the seeded setting the same button is enabled in the transfer test.
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("update SYS_Parm set pValue1 = '0' where pEnName = 'VF_GWWX_ENABLE'")));
    auto form = open<fleet::TfrmVfSheBeiBaoXiuDan>(7101);
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->BitBtn1->isEnabled());
}

TEST_F(RepairTest, HistoryListsOrdersWithTheirLines) {
    ASSERT_EQ(transfer(QStringLiteral("BX1"), QStringLiteral("1")), QString());
    const QString wxdh = text(QStringLiteral("select djbh from Vf_SbbxZd where bxdh = 'BX1'"));
    // A transfer creates no labour lines, so one is added by hand to give the history's labour
    // list something to show.
    EXPECT_DB(dm->dbcon.exec(
        QStringLiteral("insert into Vf_SbwxGsMx (wxdh, itemid, wxry, wxxm) values (:w, 1, 'E001', 'X1')"),
        {{QStringLiteral("w"), wxdh}}));
    fleet::TfrmVfSheBeiWeiXiuJiLu history;
    history.show();
    // December 2026 covers both seeded request dates, the 10th and the 11th.
    history.filter.from->setValue(QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    history.filter.to->setValue(QDateTime(QDate(2026, 12, 31), QTime(0, 0)));
    history.btnOK->click();
    ASSERT_TRUE(history.qryMain.active());
    // The OK button runs the search and leaves the window open, so it can be clicked again with
    // another filter.
    EXPECT_TRUE(history.isVisible());
    ASSERT_EQ(history.qryMain.recordCount(), 1);
    EXPECT_EQ(history.qryMain.value(QStringLiteral("djlxmc")).toString(), QStringLiteral("厂务维修"));
    EXPECT_EQ(history.qryLabour.recordCount(), 1);
    EXPECT_EQ(history.qryMaterial.recordCount(), 0);
    // The one order is for C01, so filtering on C02 must empty the list even though the dates
    // still match.
    history.filter.text->setText(QStringLiteral("C02"));
    history.btnOK->click();
    EXPECT_EQ(history.qryMain.recordCount(), 0);
}

TEST_F(RepairTest, CategoryTreeDrawsCodesByLevelAndKeepsThreeLevels) {
    auto f = open<fleet::TfrmVfWeiXiuLeiBei>(7104);
    ASSERT_TRUE(f);
    f->spdQueryClick();
    // Items are looked up by code on each call, so no item pointer is kept across a save. A failed
    // ASSERT inside the lambda leaves just the lambda: the test is marked as failed but runs on.
    const auto select = [&](const QString& code) {
        QTreeWidgetItem* item = f->tvLeft->itemForKey(code);
        ASSERT_TRUE(item) << code.toStdString();
        f->tvLeft->setCurrentItem(item);
    };
    const auto save = [&](const QString& name) {
        f->qryMain.setValue(QStringLiteral("lbmc"), name);
        f->spdSaveClick();
    };
    // N19 adds a top-level category whatever is selected, and N4 adds a child under the selected
    // one. The codes are assigned by the screen; the test sets just the name.
    f->N19->trigger();
    save(QStringLiteral("底盘"));
    f->N19->trigger();
    save(QStringLiteral("上装"));
    EXPECT_EQ(text(QStringLiteral("select lbdm from vf_wxlb where lbmc = '上装'")), QStringLiteral("02"));
    select(QStringLiteral("01"));
    f->N4->trigger();
    save(QStringLiteral("制动"));
    // 01 is selected again so that the second child becomes a sibling of 0101 and does not depend
    // on where the selection rests after a save.
    select(QStringLiteral("01"));
    f->N4->trigger();
    save(QStringLiteral("行走"));
    select(QStringLiteral("0102"));
    f->N4->trigger();
    save(QStringLiteral("轮胎"));
    // A child's code is its parent's code plus two digits: 01 gives 0101 and 0102, and 0102 gives
    // 010201. Top-level rows keep pid as NULL.
    EXPECT_EQ(count(QStringLiteral(
                  "select count(*) from vf_wxlb where lbdm = '0101' and pid = '01' and lbmc = '制动' "
                  "and compid = '01'")),
              1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from vf_wxlb where lbdm = '010201' and pid = '0102'")),
              1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from vf_wxlb where lbdm = '01' and pid is null")), 1);

    user->clear();
    // Six digits mean the third level, so a child here would be the fourth. It has to be refused
    // before the dataset enters edit mode.
    select(QStringLiteral("010201"));
    f->N4->trigger();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("维修类别最多只能设3级！")});
    EXPECT_FALSE(f->qryMain.editing());

    user->clear();
    select(QStringLiteral("01"));
    f->spdDeleteClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("该类别下有子类别，不能删除！")});
    // The five rows are 01, 02, 0101, 0102 and 010201, so neither the refused child nor the
    // refused delete changed the table.
    EXPECT_EQ(count(QStringLiteral("select count(*) from vf_wxlb")), 5);
}

TEST_F(RepairTest, RepairItemsListTheCompanysItems) {
    // An item of company 02 is added as a decoy: the list must show 2 rows, X1 and X2, and not 3.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral(
        "insert into vf_wxxm (compid, wxxm, xmmc, xmjb, bzgs) values ('02', 'Y1', '别家项目', '1', 1)")));
    auto f = open<fleet::TfrmVfWeiXiuXiangMu>(7103);
    ASSERT_TRUE(f);
    f->spdQueryClick();
    ASSERT_TRUE(f->qryMain.active());
    EXPECT_EQ(f->qryMain.recordCount(), 2);
    f->spdAddClick();
    ASSERT_EQ(f->qryMain.state(), db::Dataset::State::Insert);
    f->qryMain.setValue(QStringLiteral("wxxm"), QStringLiteral("X9"));
    f->qryMain.setValue(QStringLiteral("xmmc"), QStringLiteral("检修空调"));
    f->qryMain.setValue(QStringLiteral("xmjb"), QStringLiteral("2"));
    f->qryMain.setValue(QStringLiteral("bzgs"), 2.5);
    f->spdSaveClick();
    // The test sets no compid on the new record, so finding X9 under 01 shows that the screen
    // fills in the company itself.
    EXPECT_EQ(count(QStringLiteral(
                  "select count(*) from vf_wxxm where wxxm = 'X9' and compid = '01' and bzgs = 2.5")),
              1);
}

}  // namespace
