// Outside repairs, work cards, maintenance groups and maintenance plans on the real databases:
// the outside-order screen with its lines and closing, the deletes of a card and of its
// assessment, the groups' delete rule, the generation of a month's plan and the requisition of
// its materials, and the plan screen with its chooser and requisition dialog.
#include "fleet/UVfFixGroup.h"
#include "fleet/UVfSbYpbyNew.h"
#include "fleet/UVfSbbyyb.h"
#include "fleet/UVfSheBeiWaiXiuDan.h"
#include "fleet/UVfWorkCard.h"
#include "fleet/UVfWorkCardPg.h"
#include "fleet/UVfYpToQg.h"
#include "framework/db/storedproc.h"
#include "framework/forms/handover.h"
#include "framework/ui/gridview.h"
#include "tests/support/menuscreen.h"
#include "tests/support/testdb.h"

#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

using namespace torva;

namespace {

// Outside order WW1 given out long ago for a request of today, WW2 the reverse; WW1 has two
// labour-cost and three parts lines. Work card GK1 of E1 made from the two labour lines of order
// CW1, assessed. Vehicles: C01, C02 of factory 01; C03 of factory 01 moved to 02 before this
// month; C04 of factory 02 moved to 01; C05 not in use. Group G1: oil filter 1 PCS and engine oil
// 18 L; group G2 without materials. Warehouses W1 (factory 01) and W3 (factory 02).
constexpr char16_t kFixture[] =
    uR"(insert into Dm_Material (matid, compid, mCnName, mUnitId) values ('MF1', '01', '机油滤芯', 'PCS'), ('MO1', '01', '机油', 'L');
insert into hr_employee (compid, empid, empname, onoff) values ('01', 'E1', '张三', '1'), ('01', 'E2', '李四', '1');
insert into DM_WareHouseZd (compid, factid, whid, whname) values ('01', '01', 'W1', '一号仓'), ('01', '02', 'W3', '分厂仓');
insert into Vf_SbwwZd (wxdh, wxrq, jaf, bxdh, bxrq, factid, sbbm, compid) values
  ('WW1', @OLD, '0', 'BX1', @TODAY, '01', 'C01', '01'), ('WW2', @TODAY, '0', 'BX2', @OLD, '01', 'C01', '01');
insert into Vf_SbwwGsMx (wxdh, itemid, wxxm, bzgs, wxfy) values ('WW1', 1, 'X1', 1, 100), ('WW1', 2, 'X2', 2, 200);
insert into Vf_SbwwYlMx (wxdh, itemid, matid, matname, sysl, unitid) values
  ('WW1', 1, 'P1', '轴承', 1, 'PCS'), ('WW1', 2, 'P2', '油封', 2, 'PCS'), ('WW1', 3, 'P3', '螺栓', 3, 'PCS');
insert into Vf_SbwxZd (wxdh, djlx, jaf, bxdh, bxrq, factid, sbbm, compid) values ('CW1', '1', '0', 'BX1', @TODAY, '01', 'C01', '01');
insert into Vf_SbwxGsMx (wxdh, itemid, wxry, wxxm, bzgs, sjgs, wxnr, gskbh) values
  ('CW1', 1, 'E1', 'X1', 1, 1.5, '换机油', 'GK1'), ('CW1', 2, 'E1', 'X2', 2, 2, '换轮胎', 'GK1');
insert into Vf_WorkCardZd (gkbh, ygbh, pgrq, gzrq, compid) values ('GK1', 'E1', @TODAY, @TODAY, '01');
insert into Vf_WorkCardMx (gkbh, itemid, wxdh, sbbm, wxxm, bzgs, gzzy, zcgz, pgry, pgjg, pgnr) values
  ('GK1', 1, 'CW1', 'C01', 'X1', 1, '换机油', 1.5, 'E2', '1', '合理'),
  ('GK1', 2, 'CW1', 'C01', 'X2', 2, '换轮胎', 2, 'E2', '0', '偏多');
insert into pub_car (compid, carid, sycb, useing) values ('01', 'C01', '01', '1'), ('01', 'C02', '01', '1'),
  ('01', 'C03', '01', '1'), ('01', 'C04', '02', '1'), ('01', 'C05', '01', '0');
insert into Vf_CarPeiZhi (carid, bdate, factid, compid) values ('C03', '2020-01-01 00:00:00', '01', '01'),
  ('C03', '2021-01-01 00:00:00', '02', '01'), ('C04', '2021-01-01 00:00:00', '01', '01');
insert into Vf_FixGroupZd (code, cdesc, BYFlag, FixFlag) values ('G1', '一级保养', '1', '0'), ('G2', '润滑', '1', '0');
insert into VF_FixGroupXmMx (code, wxxm) values ('G1', 'X1'), ('G2', 'X2');
insert into VF_FixGroupMatMx (code, wxxm, matid, qty, unitid) values ('G1', 'X1', 'MF1', 1, 'PCS'), ('G1', 'X1', 'MO1', 18, 'L');)";

QString thisMonth() {
    return QDate::currentDate().toString(QStringLiteral("yyyyMM"));
}

// addMonths clamps the day to the target month's length, so the result is the previous month even
// late in a long one: 31 March 2027 gives 28 February and "202702". January steps back into the
// preceding year.
QString lastMonth() {
    return QDate::currentDate().addMonths(-1).toString(QStringLiteral("yyyyMM"));
}

// Loads the fixture afresh for each test and gives two ways at the data: run() calls a stored
// procedure, while text(), count() and rows() read the tables directly. Screen tests check through
// the latter what really reached the database, not merely what a dataset holds.
class MaintenanceTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // Gives a complete SQL literal, quotes included, such as '2027-03-01 00:00:00'. The
        // fixture therefore writes @TODAY and @OLD without quotes of its own.
        const auto day = [](const QDate& d) -> QString {
            return QLatin1Char('\'') + d.toString(QStringLiteral("yyyy-MM-dd")) +
                   QStringLiteral(" 00:00:00'");
        };
        // Forty days is more than the longest month, so @OLD falls in an earlier calendar month
        // than @TODAY whatever day the tests run.
        EXPECT_DB(dm->dbcon.execScript(
            QString::fromUtf16(kFixture)
                .replace(QStringLiteral("@TODAY"), day(QDate::currentDate()))
                .replace(QStringLiteral("@OLD"), day(QDate::currentDate().addDays(-40)))));
    }
    void TearDown() override {
        // handOver() returns a reference to shared state, which would outlive the test. Assigning
        // a default value keeps what one screen handed over from reaching the screens of the next
        // test.
        forms::handOver() = forms::HandOver{};
        DbTest::TearDown();
    }

    // Runs a procedure with text parameters of its registered sizes; the server's refusal, or empty.
    QString run(const QString& name, const QStringList& values, db::ResultSet* result = nullptr) {
        const db::ProcDef* def = db::ServerRegistry::instance().find(name);
        EXPECT_TRUE(def) << name.toStdString();
        // EXPECT_TRUE records the failure but does not leave the function, so this return guards
        // the dereference below. The text is not empty, so a caller expecting success fails as
        // well.
        if (!def)
            return QStringLiteral("no procedure");
        db::StoredProc proc(dm->dbcon, name);
        // Values are matched to the registered parameters by position, not by name. The caller
        // must give at least one value per parameter, in registration order, because at() does not
        // tolerate an index past the end.
        for (size_t i = 0; i < def->params.size(); ++i)
            proc.addParam(def->params[i].name, def->params[i].type, def->params[i].size, def->params[i].dir,
                          values.at(qsizetype(i)));
        // A refusal by the server arrives as a DbError, and its message becomes the return value
        // for the tests to compare word for word. The result set is taken inside the same block,
        // and the caller's variable stays untouched when the procedure returns none.
        try {
            proc.open();
            if (result && !proc.results().empty())
                *result = proc.takeResult();
        } catch (const db::DbError& e) {
            return e.message();
        }
        return {};
    }
    QVariant scalar(const QString& sql) {
        // The variant starts out invalid, and a null from the database reads much the same: empty
        // text through text() and 0 through count().
        QVariant v;
        EXPECT_DB(v = dm->dbcon.scalar(sql));
        return v;
    }
    QString text(const QString& sql) { return scalar(sql).toString().trimmed(); }
    int count(const QString& sql) { return scalar(sql).toInt(); }
    // Turns each record into one string with its cells joined by single spaces, so a whole result
    // compares against a QStringList. An empty cell still keeps its separators: 1, three empty
    // cells and 1.5 give "1    1.5", with four spaces.
    QStringList rows(const QString& sql) {
        QStringList out;
        db::ResultSet rs;
        EXPECT_DB(rs = dm->dbcon.select(sql));
        for (const db::Row& r : rs.rows) {
            QStringList cells;
            // Doubles go through QString::number so that the expected text needs no trailing
            // zeros: 54.0 becomes "54" and 1.5 stays "1.5". Other types are taken as text and
            // trimmed of padding.
            for (const QVariant& v : r)
                cells << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble())
                                                          : v.toString().trimmed());
            out << cells.join(QLatin1Char(' '));
        }
        return out;
    }
    // A plan row of the month: the vehicle, its group and the days ticked.
    void planRow(const QString& yymm, const QString& sbbm, const QString& code,
                 std::initializer_list<int> days) {
        // Both lists grow in step, one column and one '1' per day. Each piece starts with a comma
        // because it is appended to the fixed columns of the insert: {5, 20} gives ", N05, N20"
        // and ", '1', '1'".
        QString columns, values;
        for (int d : days) {
            // The day is padded to two digits to match the column names, so 5 becomes N05. Column
            // names cannot be bound as parameters, which is why they are built into the statement
            // text.
            columns += QStringLiteral(", N%1").arg(d, 2, 10, QLatin1Char('0'));
            values += QStringLiteral(", '1'");
        }
        // The row is filed under company 01 and factory 01 whatever the vehicle. An empty code is
        // bound as an invalid QVariant, making the group null instead of an empty string.
        EXPECT_DB(
            dm->dbcon.exec(QStringLiteral("insert into Vf_SbYbby (compid, factid, yymm, sbbm, code%1) values "
                                          "('01', '01', :m, :s, :c%2)")
                               .arg(columns, values),
                           {{QStringLiteral("m"), yymm},
                            {QStringLiteral("s"), sbbm},
                            {QStringLiteral("c"), code.isEmpty() ? QVariant() : QVariant(code)}}));
    }
    // The lines procedure needs its header to exist already, so this goes before requisition().
    // The date in yjrq is fixed at 2027-03-01, the same date the lines of QG1 are expected to show
    // in syrq.
    void requisitionHeader(const QString& qgdh) {
        EXPECT_DB(
            dm->dbcon.exec(QStringLiteral("insert into Dm_QingGouZd (qgdh, qgrq, yjrq, factid, compid, sfja) "
                                          "values (:q, :t, :u, '01', '01', '0')"),
                           {{QStringLiteral("q"), qgdh},
                            {QStringLiteral("t"), QDateTime(QDate::currentDate(), QTime(0, 0))},
                            {QStringLiteral("u"), QDateTime(QDate(2027, 3, 1), QTime(0, 0))}}));
    }
    // The factory sent is fixed at 01. Passing W3, which belongs to factory 02, is thus enough to
    // provoke the warehouse refusal.
    QString requisition(const QString& qgdh, const QString& yymm,
                        const QString& whid = QStringLiteral("W1")) {
        return run(QStringLiteral("PVf_SbYpbyQingGou"), {qgdh, QStringLiteral("01"), yymm, whid});
    }
};

// Walks one order through its life on the screen. The order of steps matters: it is closed first,
// so that the edits and the parts delete that follow are made on a closed order, and it is
// reopened near the end.
TEST_F(MaintenanceTest, OutsideOrderScreenFiltersClosesAndEditsLines) {
    auto form = test::openMenuScreen<fleet::TfrmVfSheBeiWaiXiuDan>(*dm, 7130);
    ASSERT_TRUE(form);
    form->spdQueryClick();
    // The filter reads the request date, not the date given out.
    ASSERT_EQ(form->qryMain.recordCount(), 1);
    EXPECT_EQ(form->qryMain.value(QStringLiteral("wxdh")).toString(), QStringLiteral("WW1"));
    // Both detail sets follow the current order, so these counts are the two labour-cost lines and
    // three parts lines of WW1.
    EXPECT_EQ(form->dstRgMx.recordCount(), 2);
    EXPECT_EQ(form->dstYlMx.recordCount(), 3);

    // Closing follows the flag; the caption follows it too.
    EXPECT_EQ(form->BitBtn4->text(), QStringLiteral("维修结案"));
    // One button serves both directions. The click writes jaf at once, without a separate save,
    // and the caption then names the opposite action.
    form->BitBtn4->click();
    EXPECT_EQ(text(QStringLiteral("select jaf from Vf_SbwwZd where wxdh = 'WW1'")), QStringLiteral("1"));
    EXPECT_EQ(form->BitBtn4->text(), QStringLiteral("维修反结案"));

    // A closed order still takes edits of its header and lines.
    form->spdEditClick();
    form->qryMain.setValue(QStringLiteral("wxsm"), QStringLiteral("送厂大修"));
    form->spdSaveClick();
    EXPECT_EQ(text(QStringLiteral("select wxsm from Vf_SbwwZd where wxdh = 'WW1'")),
              QStringLiteral("送厂大修"));
    // Record numbers count from 0, so this is the line with itemid 1, the one read back below.
    form->dstYlMx.setRecNo(0);
    form->SpeedButton1->click();
    form->dstYlMx.setValue(QStringLiteral("matfy"), 88);
    form->SpeedButton4->click();
    EXPECT_EQ(count(QStringLiteral("select matfy from Vf_SbwwYlMx where wxdh = 'WW1' and itemid = 1")), 88);

    // The parts delete takes the focused parts line and leaves the labour lines alone.
    form->dstYlMx.setRecNo(1);
    // The answer has to be queued before the click, because the confirmation is asked while the
    // click is being handled. Record 1 is P2; once it is gone, P3 moves up from itemid 3 to 2,
    // leaving no gap in the numbering.
    user->answer(ui::mbYes);
    form->SpeedButton3->click();
    EXPECT_EQ(
        rows(QStringLiteral("select itemid, matid from Vf_SbwwYlMx where wxdh = 'WW1' order by itemid")),
        QStringList({"1 P1", "2 P3"}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_SbwwGsMx where wxdh = 'WW1'")), 2);

    // A new parts line without a part takes no unit; its item comes from the labour-cost lines.
    form->SpeedButton6->click();
    // Drops the messages recorded by earlier steps, so that the exact comparison below sees just
    // the one about the missing part.
    user->clear();
    form->cxGridDBBandedColumn17PropertiesButtonClick();
    EXPECT_EQ(user->texts(), QStringList({"请先输入物料！"}));
    form->SpeedButton5->click();

    // The order was closed above, so the same button now takes jaf back from 1 to 0.
    form->BitBtn4->click();
    EXPECT_EQ(text(QStringLiteral("select jaf from Vf_SbwwZd where wxdh = 'WW1'")), QStringLiteral("0"));
    EXPECT_EQ(form->BitBtn4->text(), QStringLiteral("维修结案"));

    // One added by hand is numbered under 设备外修.
    form->spdAddClick();
    // The number is already there when the new record opens, before any save, so the add can be
    // cancelled straight after the check.
    EXPECT_TRUE(form->qryMain.value(QStringLiteral("wxdh")).toString().startsWith(QStringLiteral("01WW")));
    form->spdCancelClick();
}

// The assessment is deleted before the card because the card delete removes the very lines whose
// assessment columns are checked. The last part then shows that the freed labour lines can be used
// again.
TEST_F(MaintenanceTest, CardDeleteFreesItsLinesAndAssessmentDeleteKeepsTheCard) {
    EXPECT_EQ(run(QStringLiteral("PVf_WorkCardPGDelete"), {QStringLiteral("GK1")}), QString());
    // The three assessment columns come back empty, while the actual hours in zcgz keep their 1.5
    // and 2. The coalesce calls give nulls a plain empty text to compare.
    EXPECT_EQ(
        rows(QStringLiteral("select itemid, coalesce(pgry, ''), coalesce(pgjg, ''), coalesce(pgnr, ''), zcgz "
                            "from Vf_WorkCardMx where gkbh = 'GK1' order by itemid")),
        QStringList({"1    1.5", "2    2"}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_WorkCardZd where gkbh = 'GK1'")), 1);

    EXPECT_EQ(run(QStringLiteral("PVf_WorkCardDelete"), {QStringLiteral("GK1")}), QString());
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_WorkCardZd")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_WorkCardMx")), 0);
    // The labour lines of the repair order point at their card through gskbh. Clearing that link
    // is what releases them; the creation of a new card further down depends on it.
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_SbwxGsMx where gskbh is not null")), 0);
    // With GK1 gone, both procedures must refuse rather than succeed on nothing. The wording is
    // left open here, and the procedure's name is printed on failure to tell the two apart.
    for (const char* proc : {"PVf_WorkCardDelete", "PVf_WorkCardPGDelete"})
        EXPECT_FALSE(run(QString::fromLatin1(proc), {QStringLiteral("GK1")}).isEmpty()) << proc;

    // The same lines make a new card.
    EXPECT_EQ(run(QStringLiteral("PVf_CreateWorkCardZd"),
                  {QStringLiteral("01"), QStringLiteral("CW1"), QStringLiteral("0001"), QStringLiteral("2")}),
              QString());
    // No where clause is needed: the table was just shown to be empty, so the single row is the
    // new card.
    const QString card = text(QStringLiteral("select gkbh from Vf_WorkCardZd"));
    EXPECT_TRUE(card.startsWith(QStringLiteral("01GK"))) << card.toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_WorkCardMx")), 2);
    // The link is set again from the other side: both labour lines of CW1 now carry the new card's
    // number.
    EXPECT_EQ(
        count(QStringLiteral("select count(*) from Vf_SbwxGsMx where gskbh = '") + card + QLatin1Char('\'')),
        2);
}

// Runs two screens over the same card. The first deletes one of its two lines, and the assessment
// screen then works on the line that remains. The inner block ends the first form's scope before
// the second is opened.
TEST_F(MaintenanceTest, WorkCardScreensDeleteLinesAndKeepTypedAssessments) {
    {
        auto form = test::openMenuScreen<fleet::TfrmVfWorkCard>(*dm, 7131);
        ASSERT_TRUE(form);
        form->spdQueryClick();
        ASSERT_EQ(form->qryMain.recordCount(), 1);
        ASSERT_EQ(form->dstDetail.recordCount(), 2);
        user->clear();
        // Outside edit mode the employee button must do no more than tell the user to press edit
        // first.
        form->btnYgbh->click();
        EXPECT_EQ(user->texts(), QStringList({"请先点击修改按钮，然后进行编辑！"}));

        // Deleting the first line renumbers the second.
        form->dstDetail.setRecNo(0);
        // Queued ahead of the click that asks. The line deleted is X1, so X2 takes over itemid 1,
        // and with one row left the check needs no ordering.
        user->answer(ui::mbYes);
        form->spdDDelete->click();
        EXPECT_EQ(rows(QStringLiteral("select itemid, wxxm from Vf_WorkCardMx where gkbh = 'GK1'")),
                  QStringList({"1 X2"}));
    }
    auto form = test::openMenuScreen<fleet::TfrmVfWorkCardPg>(*dm, 7132);
    ASSERT_TRUE(form);
    // Lines cannot be removed from the assessment screen; its inherited-looking line delete button
    // is hidden.
    EXPECT_FALSE(form->spdDDelete->isVisible());
    form->spdQueryClick();
    ASSERT_EQ(form->dstDetail.recordCount(), 1);
    // Typed in the grid, posted by the next query.
    form->dstDetail.edit();
    // No save is called on purpose. The dataset is still in edit state when the query runs, and a
    // reload that did not post first would lose the text.
    form->dstDetail.setValue(QStringLiteral("pgnr"), QStringLiteral("已复核"));
    form->spdQueryClick();
    EXPECT_EQ(text(QStringLiteral("select pgnr from Vf_WorkCardMx where gkbh = 'GK1'")),
              QStringLiteral("已复核"));
    // ... and by closing the screen.
    form->dstDetail.edit();
    form->dstDetail.setValue(QStringLiteral("pgnr"), QStringLiteral("关闭前"));
    // The edit is pending once more, this time with closing as the event that must post it. A
    // different text is used so that the value stored by the query above cannot satisfy the check.
    form->close();
    EXPECT_EQ(text(QStringLiteral("select pgnr from Vf_WorkCardMx where gkbh = 'GK1'")),
              QStringLiteral("关闭前"));

    form = test::openMenuScreen<fleet::TfrmVfWorkCardPg>(*dm, 7132);
    ASSERT_TRUE(form);
    form->spdQueryClick();
    user->answer(ui::mbYes);
    // Deleting here means deleting the assessment: the line survives with pgnr null, and the card
    // is still listed. This is the rule the PVf_WorkCardPGDelete test checks on the procedure
    // itself.
    form->spdDeleteClick();
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_WorkCardMx where gkbh = 'GK1' and pgnr is null")),
              1);
    EXPECT_EQ(form->qryMain.recordCount(), 1);
}

TEST_F(MaintenanceTest, GroupsAreMaintenanceGroupsAndAPlannedOneStays) {
    auto form = test::openMenuScreen<fleet::TfrmVfFixGroup>(*dm, 7133);
    ASSERT_TRUE(form);
    form->spdQueryClick();
    ASSERT_EQ(form->qryMain.recordCount(), 2);
    // Two materials show that the current row is G1, since G2 has none.
    EXPECT_EQ(form->dstMatMx.recordCount(), 2);

    form->spdAddClick();
    // The flags are filled in by the add itself, before the user enters anything, which makes the
    // new record a maintenance group.
    EXPECT_EQ(form->qryMain.value(QStringLiteral("BYFlag")).toString(), QStringLiteral("1"));
    EXPECT_EQ(form->qryMain.value(QStringLiteral("FixFlag")).toString(), QStringLiteral("0"));
    form->qryMain.setValue(QStringLiteral("code"), QStringLiteral("G3"));
    form->spdSaveClick();
    // The two flags are joined into one text: BYFlag 1 followed by FixFlag 0 reads "10".
    EXPECT_EQ(text(QStringLiteral("select BYFlag || FixFlag from Vf_FixGroupZd where code = 'G3'")),
              QStringLiteral("10"));

    planRow(thisMonth(), QStringLiteral("C01"), QStringLiteral("G1"), {5});
    // The record worked on last was the new G3, so the screen has to be moved to G1 before the
    // delete.
    ASSERT_TRUE(form->qryMain.locate({QStringLiteral("code")}, {QStringLiteral("G1")}));
    user->clear();
    // No answer is queued, because the refusal must come before any confirmation. The exact list
    // proves that the message was the sole thing shown.
    form->spdDeleteClick();
    EXPECT_EQ(user->texts(), QStringList({"该群组已经被预排保养使用，不能删除！"}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from VF_FixGroupMatMx where code = 'G1'")), 2);

    EXPECT_DB(dm->dbcon.exec(QStringLiteral("delete from Vf_SbYbby")));
    ASSERT_TRUE(form->qryMain.locate({QStringLiteral("code")}, {QStringLiteral("G1")}));
    // This confirmation is answered with OK, unlike the Yes used for the deletes on the order and
    // card screens. With the plan rows gone, nothing holds the group any longer.
    user->answer(ui::mbOK);
    form->spdDeleteClick();
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_FixGroupZd where code = 'G1'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from VF_FixGroupMatMx where code = 'G1'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from VF_FixGroupXmMx where code = 'G1'")), 0);
    // The item of G2 must survive, which shows that the detail deletes are limited to the code of
    // the deleted group.
    EXPECT_EQ(count(QStringLiteral("select count(*) from VF_FixGroupXmMx where code = 'G2'")), 1);
}

TEST_F(MaintenanceTest, GeneratingAMonthTakesTheFactorysVehiclesAndRefusesPastMonths) {
    planRow(thisMonth(), QStringLiteral("C01"), QStringLiteral("G1"), {5});
    db::ResultSet existing;
    // With "1" as its last argument the procedure reports the month's existing rows, here the one
    // planted for C01; with "0", as below, it generates. The plan screen's overwrite question
    // concerns this same situation.
    EXPECT_EQ(run(QStringLiteral("PVf_SbbyYpNew"),
                  {QStringLiteral("01"), QStringLiteral("01"), thisMonth(), QStringLiteral("1")}, &existing),
              QString());
    EXPECT_EQ(existing.rows.size(), 1u);

    // The latest factory record of a vehicle outweighs its sycb: C04 comes in because it moved to
    // 01, and C03 stays out because its 2021 record follows the 2020 one. C05 is left out as not
    // in use. The plan and execution tables must receive the same vehicles.
    EXPECT_EQ(run(QStringLiteral("PVf_SbbyYpNew"),
                  {QStringLiteral("01"), QStringLiteral("01"), thisMonth(), QStringLiteral("0")}),
              QString());
    for (const char* table : {"Vf_SbYbby", "Vf_SbYbbyZx"})
        EXPECT_EQ(rows(QStringLiteral("select sbbm from %1 where yymm = '%2' order by sbbm")
                           .arg(QLatin1String(table), thisMonth())),
                  QStringList({"C01", "C02", "C04"}))
            << table;
    // The planted row for C01 had group G1 and day 5 ticked. Finding neither shows that generation
    // replaced the row instead of keeping it and adding the missing vehicles.
    EXPECT_EQ(count(QStringLiteral(
                  "select count(*) from Vf_SbYbby where code is not null or N05 <> '0' or N31 <> '0'")),
              0);

    EXPECT_EQ(run(QStringLiteral("PVf_SbbyYpNew"),
                  {QStringLiteral("01"), QStringLiteral("01"), lastMonth(), QStringLiteral("0")}),
              QStringLiteral("不能生成以前月份的预排保养！"));
    // The refused call must leave the three rows just generated as they were, and add none for the
    // past month.
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_SbYbby")), 3);
}

TEST_F(MaintenanceTest, RequisitionSumsTheGroupsOverTheTickedDaysOfTheMonth) {
    // A tick counts once per vehicle and day: two for C01 and one for C02 make three rounds of G1.
    // One filter and 18 L each time give the expected 3 PCS and 54 L.
    planRow(QStringLiteral("202703"), QStringLiteral("C01"), QStringLiteral("G1"), {5, 20});
    planRow(QStringLiteral("202703"), QStringLiteral("C02"), QStringLiteral("G1"), {12});
    // These two rows must add nothing: C04 has a tick but no group, and B01 has a group without
    // materials.
    planRow(QStringLiteral("202703"), QStringLiteral("C04"), QString(), {3});
    planRow(QStringLiteral("202703"), QStringLiteral("B01"), QStringLiteral("G2"), {3});
    requisitionHeader(QStringLiteral("QG1"));
    EXPECT_EQ(requisition(QStringLiteral("QG1"), QStringLiteral("202703")), QString());
    // The date is cut to its first ten characters so that the time part does not enter the
    // comparison.
    EXPECT_EQ(rows(QStringLiteral(
                  "select itemid, whid, matid, qgqty, unitid, wxxm, substr(cast(syrq as varchar(30)), 1, "
                  "10) from Dm_QingGouMx where qgdh = 'QG1' order by itemid")),
              QStringList({"1 W1 MF1 3 PCS X1 2027-03-01", "2 W1 MO1 54 L X1 2027-03-01"}));

    // February has no 30th: a tick there adds nothing, and nothing at all is refused.
    planRow(QStringLiteral("202702"), QStringLiteral("C01"), QStringLiteral("G1"), {30});
    requisitionHeader(QStringLiteral("QG2"));
    EXPECT_EQ(requisition(QStringLiteral("QG2"), QStringLiteral("202702")),
              QStringLiteral("本月预排保养没有需要请购的物料！"));
    // The 28th is the last day of February 2027 and does count. The tick on the 30th is still in
    // the table, so exactly one round, 1 and 18, also confirms that it stays ignored. The refused
    // attempt left header QG2 fit for use again.
    planRow(QStringLiteral("202702"), QStringLiteral("C02"), QStringLiteral("G1"), {28});
    EXPECT_EQ(requisition(QStringLiteral("QG2"), QStringLiteral("202702")), QString());
    EXPECT_EQ(
        rows(QStringLiteral("select matid, qgqty from Dm_QingGouMx where qgdh = 'QG2' order by itemid")),
        QStringList({"MF1 1", "MO1 18"}));

    // The line rules: a warehouse of another factory, a unit without conversion.
    requisitionHeader(QStringLiteral("QG3"));
    EXPECT_EQ(requisition(QStringLiteral("QG3"), QStringLiteral("202703"), QStringLiteral("W3")),
              QStringLiteral("厂别:01 未设置, 仓库:W3"));
    // MF1 is registered in PCS, and the fixture defines no conversion from BOX.
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("update VF_FixGroupMatMx set unitid = 'BOX' where matid = 'MF1'")));
    EXPECT_EQ(requisition(QStringLiteral("QG3"), QStringLiteral("202703")),
              QStringLiteral("物料:MF1未设置单位转换比率:BOX!"));
    // The engine oil still has a valid unit, yet no line for it may remain: one bad material
    // refuses the whole requisition.
    EXPECT_EQ(count(QStringLiteral("select count(*) from Dm_QingGouMx where qgdh = 'QG3'")), 0);
    // A requisition number without a header is refused too.
    EXPECT_FALSE(requisition(QStringLiteral("NONE"), QStringLiteral("202703")).isEmpty());
}

// Plants one row in each of two months with different days ticked. Day 7 marks this month's
// original row, so the later checks on N07 tell whether it was kept or replaced.
TEST_F(MaintenanceTest, PlanScreenGeneratesAskingFirstAndKeepsPastMonthsReadOnly) {
    planRow(lastMonth(), QStringLiteral("C01"), QStringLiteral("G1"), {5});
    planRow(thisMonth(), QStringLiteral("C01"), QStringLiteral("G1"), {7});
    auto form = test::openMenuScreen<fleet::TfrmVfSbbyyb>(*dm, 7134);
    ASSERT_TRUE(form);
    form->spdQueryClick();
    ASSERT_EQ(form->qryMain.recordCount(), 2);
    // Newest first: this month is editable, the last one not, on every move.
    EXPECT_EQ(form->qryMain.value(QStringLiteral("yymm")).toString(), thisMonth());
    EXPECT_TRUE(form->monthEditable());
    // The grids' automatic editing must agree with monthEditable(), otherwise typing in a cell
    // could open a past month for changes.
    EXPECT_TRUE(form->gdtDetail->autoEdit());
    form->qryMain.next();
    EXPECT_EQ(form->qryMain.value(QStringLiteral("yymm")).toString(), lastMonth());
    EXPECT_FALSE(form->monthEditable());
    EXPECT_FALSE(form->gdtExecution->autoEdit());
    // Going back shows that the state is worked out anew on each move, not merely switched off by
    // a past month.
    form->qryMain.first();
    EXPECT_TRUE(form->monthEditable());

    // Cancelling the chooser generates nothing; an existing month is replaced only on Yes.
    const auto choose = [&](bool ok) {
        // The handler runs later, when the dialog of this name opens, so ok is captured by value;
        // a reference to the parameter would dangle by then. The cast relies on the name belonging
        // to this dialog class.
        user->onDialog(QStringLiteral("frmVfSbYpbyNew"), [ok](QDialog& d) {
            auto& chooser = static_cast<fleet::TfrmVfSbYpbyNew&>(d);
            // The entry is matched by its leading code, so the test does not depend on any text
            // after it.
            chooser.cbbFactory->setCurrentIndex(
                chooser.cbbFactory->findText(QStringLiteral("01"), Qt::MatchStartsWith));
            chooser.cbbMonth->setCurrentIndex(chooser.cbbMonth->findText(thisMonth()));
            (ok ? chooser.btnOK : chooser.btnCancel)->click();
        });
    };
    choose(false);
    user->clear();
    form->spdAddClick();
    EXPECT_TRUE(user->texts().isEmpty());
    // The tick on day 7 is still there, so cancelling left the planted row alone.
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_SbYbby where N07 = '1'")), 1);
    choose(true);
    // Choosing the month and agreeing to overwrite it are separate steps: the chooser is accepted,
    // but the question that follows is answered No and the single row stays.
    user->answer(ui::mbNo);
    form->spdAddClick();
    EXPECT_EQ(user->texts(), QStringList({"已经存在本月预排保养数据，是否覆盖？"}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_SbYbby where yymm = '") + thisMonth() +
                    QLatin1Char('\'')),
              1);
    choose(true);
    // After Yes, the month holds C01, C02 and C04, the tick on day 7 is gone, and the screen's own
    // plan set shows the new rows without another query.
    user->answer(ui::mbYes);
    form->spdAddClick();
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_SbYbby where yymm = '") + thisMonth() +
                    QLatin1Char('\'')),
              3);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_SbYbby where N07 = '1'")), 0);
    EXPECT_EQ(form->dstPlan.recordCount(), 3);
}

// Presses OK three times in one dialog: with required fields blank, with a warehouse of the wrong
// factory, and with everything right. The first two must keep the dialog open, and the last must
// write the header together with its lines.
TEST_F(MaintenanceTest, RequisitionDialogWritesHeaderAndLinesTogether) {
    planRow(thisMonth(), QStringLiteral("C01"), QStringLiteral("G1"), {5, 20});
    auto form = test::openMenuScreen<fleet::TfrmVfSbbyyb>(*dm, 7134);
    ASSERT_TRUE(form);
    form->spdQueryClick();
    ASSERT_EQ(form->qryMain.recordCount(), 1);
    // These live outside the handler because the checks are made after the dialog has finished.
    QStringList seen;
    QString number;
    user->onDialog(QStringLiteral("frmVfYpToQg"), [&](QDialog& d) {
        auto& dialog = static_cast<fleet::TfrmVfYpToQg&>(d);
        number = dialog.RequisitionNo;
        EXPECT_EQ(dialog.qryMain.value(QStringLiteral("qglx")).toString(), QStringLiteral("1"));
        dialog.btnOK->click();
        EXPECT_TRUE(dialog.isVisible());
        dialog.qryMain.setValue(QStringLiteral("qgbm"), QStringLiteral("01"));
        dialog.qryMain.setValue(QStringLiteral("qgry"), QStringLiteral("E1"));
        // This time the required fields are filled, so the refusal comes from the lines: W3
        // belongs to factory 02. The entry is found by its data, the warehouse code, not by the
        // text displayed.
        dialog.cbbWarehouse->setCurrentIndex(dialog.cbbWarehouse->findData(QStringLiteral("W3")));
        dialog.btnOK->click();
        EXPECT_TRUE(dialog.isVisible());
        // Copied before the final OK, so that the list holds just the two refusals.
        seen = user->texts();
        dialog.cbbWarehouse->setCurrentIndex(dialog.cbbWarehouse->findData(QStringLiteral("W1")));
        dialog.btnOK->click();
    });
    user->clear();
    form->btnMaterial->click();
    // Stops the test before the indexing below if a message is missing, as it would be if the
    // dialog had never opened.
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], QStringLiteral("红色部分为必输项，不能为空"));
    EXPECT_EQ(seen[1], QStringLiteral("厂别:01 未设置, 仓库:W3"));
    EXPECT_TRUE(number.startsWith(QStringLiteral("01QG"))) << number.toStdString();
    // The refused attempt with W3 must not leave a header of its own behind, so one is expected
    // although OK got past the required fields twice.
    EXPECT_EQ(count(QStringLiteral("select count(*) from Dm_QingGouZd")), 1);
    EXPECT_EQ(rows(QStringLiteral("select qgdh, qgbm, qgry, sfja from Dm_QingGouZd")),
              QStringList({number + QStringLiteral(" 01 E1 0")}));
    // Days 5 and 20 make two rounds of G1: 2 filters and 2 × 18 = 36 L. The lines carry W1, the
    // warehouse chosen last.
    EXPECT_EQ(rows(QStringLiteral("select matid, qgqty, whid from Dm_QingGouMx order by itemid")),
              QStringList({"MF1 2 W1", "MO1 36 W1"}));
}

}  // namespace
