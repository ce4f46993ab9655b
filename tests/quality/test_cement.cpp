// The cement test: a new test with its two strength rows, saved, refused, failed and deleted as
// one; the computations of its fields as the user leaves them; the Enter moves; the sample pick and
// panel shared by the raw-material tests; the printout through the node's template.
#include "framework/report/report.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/gridview.h"
#include "quality/UQMcement.h"
#include "tests/quality/qualitytest.h"
#include "tests/support/outsidetools.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QPrinter>
#include <QTabWidget>
#include <QToolButton>

using namespace torva;

namespace {

using quality::TfrmQMcement;

// The tests drive one cement screen whose main record has two companion rows, one for 3 days and
// one for 28 days, and check that the three are added, edited, cancelled, saved and deleted
// together. A fixed test day makes the number and the due dates predictable. The computation tests
// type the inputs and then leave one field, since leaving is what makes the screen compute.
// Questions and dialogs are answered by a scripted user, whose answer must be queued before the
// action that asks. Results are read from the fields, the datasets and the tables.
const QDate kTestDay(2026, 5, 1);

class CementTest : public test::QualityTest {
protected:
    // Puts the test day into the date field before anything is queried or added, because the new
    // record's number and test date are taken from it. A screen that did not open is passed on as
    // null.
    std::unique_ptr<TfrmQMcement> openScreen() {
        auto f = test::openMenuScreen<TfrmQMcement>(*dm, QStringLiteral("水泥试验"));
        if (f)
            f->bdate->setValue(QDateTime(kTestDay, QTime(0, 0)));
        return f;
    }
    // A new test of the test day, in edit.
    std::unique_ptr<TfrmQMcement> newTest() {
        auto f = openScreen();
        if (!f)
            return f;
        f->spdQueryClick();
        f->spdAddClick();
        return f;
    }
    // Fills what the save demands besides the number the screen gives itself. It only types and
    // leaves no field, so computations that wait for focus-out do not run and the results a test
    // has already checked stay in place.
    static void fillRequired(TfrmQMcement& f) {
        for (auto* e : {f.CD_JSL, f.CD_S, f.XD_SYWGZ, f.XD_SYWGZ2, f.ADX_JSL}) type(e, QStringLiteral("1"));
        type(f.JL, QStringLiteral("合格"));
    }
    // Leaving a field as the Tab key leaves it.
    static void leave(QWidget* field) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field, &out);
    }
    // Typing and leaving in one step, for the last input of a computation; the others are only
    // typed, so that the screen computes once with all values present.
    static void enter(QLineEdit* field, const QString& text) {
        type(field, text);
        leave(field);
    }
    // A table name cannot be a bound parameter, so it is put into the text and only the number is
    // bound.
    int count(const char* table, const QString& sybh) {
        return stored(QStringLiteral("select count(*) from %1 where sybh = :s").arg(QLatin1String(table)),
                      {{QStringLiteral("s"), sybh}})
            .toInt();
    }
};

TEST_F(CementTest, NewTestGetsItsDefaultsAndBothRowsAndIsSavedWithThem) {
    auto f = newTest();
    ASSERT_TRUE(f);
    db::Dataset& m = f->qryMain;
    const QString sybh = m.value(QStringLiteral("SYBH")).toString();
    // The number starts with 01SN and the test day as yymmdd, so 2026-05-01 gives 260501. Only the
    // start is compared, as the running part depends on what the database has counted.
    EXPECT_TRUE(sybh.startsWith(QStringLiteral("01SN260501"))) << sybh.toStdString();
    EXPECT_EQ(m.value(QStringLiteral("SYRY")).toString(), QStringLiteral("0001"));
    EXPECT_EQ(m.value(QStringLiteral("CBDH")).toString(), QStringLiteral("01"));
    EXPECT_EQ(m.value(QStringLiteral("SYRQ")).toDateTime().date(), kTestDay);
    // These three dates start at the current day, not at the test day chosen on the screen.
    EXPECT_EQ(m.value(QStringLiteral("BGRQ")).toDateTime().date(), QDate::currentDate());
    EXPECT_EQ(m.value(QStringLiteral("CXRQ")).toDateTime().date(), QDate::currentDate());
    EXPECT_EQ(m.value(QStringLiteral("QYRQ")).toDateTime().date(), QDate::currentDate());
    // The due dates count from the test day: 1 May plus 3 days is 4 May, plus 28 days is 29 May.
    EXPECT_EQ(f->qry3D.value(QStringLiteral("sSYRQ")).toDateTime().date(), QDate(2026, 5, 4));
    EXPECT_EQ(f->qry28D.value(QStringLiteral("eSYRQ")).toDateTime().date(), QDate(2026, 5, 29));
    EXPECT_EQ(f->qry3D.value(QStringLiteral("sybh")).toString(), sybh);
    // The staff of the login user's department, employed; drivers are staff too here.
    EXPECT_EQ(columnValues(f->qryEmployee, QStringLiteral("empid")),
              (QStringList{QStringLiteral("Q901"), QStringLiteral("Q902"), QStringLiteral("Q903")}));
    // An entry is the name, two spaces and the employee number; the search needs exactly this
    // form.
    EXPECT_GE(f->dblcbJSRY->findText(QStringLiteral("甲试验  Q901")), 0);

    fillRequired(*f);
    type(f->s3.flexural[0], QStringLiteral("5.5"));
    type(f->s28.loads[0], QStringLiteral("40"));
    user->clear();
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    // One click on the main record's save also has to post the companion rows; the database checks
    // below prove they arrived, not merely that they left edit.
    EXPECT_FALSE(f->qry3D.editing());
    EXPECT_EQ(count("QS_SNSY", sybh), 1);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select sKZQD1 from QS_SNSYQD_3D where sybh = :s"),
                            {{QStringLiteral("s"), sybh}})
                         .toDouble(),
                     5.5);
    EXPECT_EQ(count("QS_SNSYQD_28D", sybh), 1);

    // Edit puts the rows in edit; a test that lost its row gets a new one.
    run(QStringLiteral("delete from QS_SNSYQD_28D where sybh = :s"), {{QStringLiteral("s"), sybh}});
    // The row was removed behind the screen's back, so the screen must query again before it can
    // notice the loss.
    f->spdQueryClick();
    ASSERT_EQ(f->qryMain.recordCount(), 1);
    EXPECT_EQ(f->qry3D.recordCount(), 1);
    EXPECT_TRUE(f->qry28D.isEmpty());
    f->spdEditClick();
    // The row that exists goes into Edit and the lost one into Insert, so a later save would
    // update the one and add the other.
    EXPECT_EQ(f->qry3D.state(), db::Dataset::State::Edit);
    EXPECT_EQ(f->qry28D.state(), db::Dataset::State::Insert);
    type(f->s3.flexural[0], QStringLiteral("6.5"));
    // Cancelling has to reach both rows: the typed 6.5 falls back to the stored 5.5, and the row
    // just inserted for 28 days disappears again.
    f->spdCancelClick();
    EXPECT_FALSE(f->qry3D.editing());
    EXPECT_EQ(f->s3.flexural[0]->text(), QStringLiteral("5.5"));
    EXPECT_TRUE(f->qry28D.isEmpty());
}

TEST_F(CementTest, RefusedEditLeavesTheRowsAlone) {
    auto f = newTest();
    ASSERT_TRUE(f);
    fillRequired(*f);
    f->spdSaveClick();
    // The flag is changed while the screen is already open, so the refusal depends on the state at
    // the click, not at opening.
    EXPECT_DB(dm->conSys.exec(QStringLiteral("update S_Tree set azxt = '0' where Text = '水泥试验'")));
    user->clear();
    f->spdEditClick();
    EXPECT_EQ(user->texts().size(), 1);
    // The main record and the companion rows must agree: a row put into edit before the refusal
    // would be left open without its test.
    EXPECT_FALSE(f->qryMain.editing());
    EXPECT_FALSE(f->qry3D.editing());
    EXPECT_FALSE(f->qry28D.editing());
}

// A row with the same number is planted in the 28-day table, so the save breaks on a companion
// row. The three inserts therefore have to stand or fall together, and the typed values have to
// survive for another attempt.
TEST_F(CementTest, FailingRowStoresNothingAndStaysInEditUntilItCanBeSaved) {
    auto f = newTest();
    ASSERT_TRUE(f);
    fillRequired(*f);
    const QString sybh = f->qryMain.value(QStringLiteral("SYBH")).toString();
    type(f->s3.flexural[0], QStringLiteral("5.5"));
    run(QStringLiteral("insert into QS_SNSYQD_28D (sybh) values (:s)"), {{QStringLiteral("s"), sybh}});
    user->clear();
    f->spdSaveClick();
    ASSERT_EQ(user->texts().size(), 1);
    EXPECT_TRUE(user->texts()[0].startsWith(QStringLiteral("产生异常:"))) << user->texts()[0].toStdString();
    // The main record and the 3-day row are not in the tables, so nothing written before the
    // failure was kept. The 28-day table is not counted because it holds the planted row.
    EXPECT_EQ(count("QS_SNSY", sybh), 0);
    EXPECT_EQ(count("QS_SNSYQD_3D", sybh), 0);
    EXPECT_TRUE(f->spdSave->isEnabled());
    // The datasets must still be in Insert: in browse state a second save would have nothing to
    // post, though the table has no record yet.
    EXPECT_EQ(f->qryMain.state(), db::Dataset::State::Insert);
    EXPECT_EQ(f->qry3D.state(), db::Dataset::State::Insert);
    EXPECT_EQ(f->s3.flexural[0]->text(), QStringLiteral("5.5"));

    run(QStringLiteral("delete from QS_SNSYQD_28D where sybh = :s"), {{QStringLiteral("s"), sybh}});
    user->clear();
    // With the planted row gone, the same unsaved record goes in without being typed again, and
    // each table gets exactly one row.
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    EXPECT_EQ(count("QS_SNSY", sybh), 1);
    EXPECT_EQ(count("QS_SNSYQD_3D", sybh), 1);
    EXPECT_EQ(count("QS_SNSYQD_28D", sybh), 1);
}

TEST_F(CementTest, EmptyNumberOrRequiredFieldRefusesTheSaveAndPostsNothing) {
    // Without its counter row the screen cannot form a number. The other required fields are
    // filled below, so the empty number is the only cause left for the refusal.
    run(QStringLiteral("delete from SYS_MaxNo where frmcaption = '水泥试验'"));
    auto f = newTest();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->qryMain.value(QStringLiteral("SYBH")).isNull());
    fillRequired(*f);
    user->clear();
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("红色部分为必输项，不能为空")});
    // The whole tables are counted, since there is no number to search by.
    EXPECT_EQ(stored(QStringLiteral("select count(*) from QS_SNSY")).toInt(), 0);
    EXPECT_EQ(stored(QStringLiteral("select count(*) from QS_SNSYQD_3D")).toInt(), 0);
    EXPECT_TRUE(f->qry3D.editing());
}

TEST_F(CementTest, DeleteTakesTheRowsWithTheTestUnlessTheUserSaysNo) {
    auto f = newTest();
    ASSERT_TRUE(f);
    fillRequired(*f);
    f->spdSaveClick();
    // The number is kept before deleting, because the record it is read from will be gone.
    const QString sybh = f->qryMain.value(QStringLiteral("SYBH")).toString();
    // The first answer refuses and the second agrees. The refusal comes first so that the same
    // saved test can serve both halves.
    user->answer(ui::mbCancel);
    f->spdDeleteClick();
    EXPECT_EQ(count("QS_SNSY", sybh), 1);
    EXPECT_EQ(count("QS_SNSYQD_3D", sybh), 1);
    user->answer(ui::mbOK);
    f->spdDeleteClick();
    EXPECT_EQ(count("QS_SNSY", sybh), 0);
    EXPECT_EQ(count("QS_SNSYQD_3D", sybh), 0);
    EXPECT_EQ(count("QS_SNSYQD_28D", sybh), 0);
}

TEST_F(CementTest, FinenessConsistencyAndSettingTimesFollowTheirFields) {
    auto f = newTest();
    ASSERT_TRUE(f);
    struct Fineness {
        const char *mass, *residue, *factor, *shown;
    };
    // Fineness is residue / mass in percent times the factor: 0.42 / 10 is 4.2, times 1.1 is 4.62,
    // shown as 4.6. An empty mass gives 0.0 without an error, unlike a typed zero.
    for (const Fineness& c : {Fineness{"10", "0.42", "1.1", "4.6"}, Fineness{"10", "0.39", "1.1", "4.3"},
                              Fineness{"", "0.39", "1.1", "0.0"}}) {
        type(f->XD_SYZ, QString::fromLatin1(c.mass));
        type(f->XD_SYWGZ, QString::fromLatin1(c.residue));
        enter(f->XZXS, QString::fromLatin1(c.factor));
        EXPECT_EQ(f->XD_SYBFB->text(), QString::fromLatin1(c.shown)) << c.mass << " " << c.residue;
    }
    // The loop ended with an empty mass, so the first run is entered again before the mean is
    // tested.
    type(f->XD_SYZ, QStringLiteral("10"));
    type(f->XD_SYWGZ, QStringLiteral("0.42"));
    enter(f->XZXS, QStringLiteral("1.1"));
    type(f->XD_SYZ2, QStringLiteral("10"));
    type(f->XD_SYWGZ2, QStringLiteral("0.39"));
    enter(f->XZXS2, QStringLiteral("1.1"));
    EXPECT_EQ(f->XD_SYBFB2->text(), QStringLiteral("4.3"));
    // The mean is taken from the shown values: 4.6 and 4.3 give 4.45, shown as 4.4. The unrounded
    // 4.62 and 4.29 would give 4.455 and show 4.5.
    EXPECT_EQ(f->XD_PJ->text(), QStringLiteral("4.4"));
    // A zero mass is the library's division error; what was written stays.
    user->clear();
    type(f->XD_SYZ2, QStringLiteral("0"));
    enter(f->XZXS2, QStringLiteral("1.1"));
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("浮点数除数为零")});
    EXPECT_EQ(f->XD_SYBFB2->text(), QStringLiteral("4.3"));

    // Water divided by mass with three decimals: 131.25 / 500 is 0.2625, shown as 0.263. An empty
    // mass again gives zero and no message.
    for (const auto& [mass, water, shown] :
         {std::tuple{"500", "138", "0.276"}, std::tuple{"500", "131.25", "0.263"},
          std::tuple{"", "131.25", "0.000"}}) {
        type(f->CD_SYZ, QString::fromLatin1(mass));
        enter(f->CD_JSL, QString::fromLatin1(water));
        EXPECT_EQ(f->CD_BZCD->text(), QString::fromLatin1(shown)) << water;
    }
    // Both results fit 33.4 - 0.185 * S: 30 gives 27.85, shown as 27.9, and 28 gives 28.22, shown
    // as 28.2.
    for (const auto& [s, p] : {std::pair{"30", "27.9"}, std::pair{"28", "28.2"}}) {
        enter(f->CD_S, QString::fromLatin1(s));
        EXPECT_EQ(f->CD_P->text(), QString::fromLatin1(p)) << s;
    }
    // Both durations count from JSSJ and are written when cjsj is left. In the second case 03:10
    // is earlier than 22:30, so it belongs to the next day and the result is 04:40, not a negative
    // time.
    for (const auto& [water, initial, final, cn, zn] :
         {std::tuple{"08:00", "10:35", "13:20", "02:35", "05:20"},
          std::tuple{"22:30", "23:50", "03:10", "01:20", "04:40"}}) {
        type(f->JSSJ, QString::fromLatin1(water));
        type(f->ZJSJ, QString::fromLatin1(initial));
        enter(f->cjsj, QString::fromLatin1(final));
        EXPECT_EQ(f->CNSJ->text(), QString::fromLatin1(cn)) << water;
        EXPECT_EQ(f->znsj->text(), QString::fromLatin1(zn)) << water;
    }

    // The pat method judges the state after boiling.
    f->dbcbbADX_SBF_ZFHZT->setCurrentText(QStringLiteral("无裂缝，无弯曲"));
    // The verdict changes with the choice itself; no field has to be left for it.
    EXPECT_EQ(f->ADX_SBF_SYJG->text(), QStringLiteral("合格"));
    f->dbcbbADX_SBF_ZFHZT->setCurrentText(QStringLiteral("有裂缝，无弯曲"));
    EXPECT_EQ(f->ADX_SBF_SYJG->text(), QStringLiteral("不合格"));
    // Going back to the first entry must clear the verdict, or the one of the former choice would
    // stay.
    f->dbcbbADX_SBF_ZFHZT->setCurrentIndex(0);
    EXPECT_TRUE(f->ADX_SBF_SYJG->text().isEmpty());
}

TEST_F(CementTest, LeChatelierWritesTheSameMeanAndVerdictFromEitherRun) {
    auto f = newTest();
    ASSERT_TRUE(f);
    struct Case {
        const char *c1, *c2, *mean, *verdict;
    };
    // The verdict looks at the mean and at the distance of the two increases. 5.0 and 5.8 fail by
    // their mean of 5.4; 1.0 and 5.0 are 4.0 apart and pass; 5.0 and 0.9 show the same mean of 3.0
    // but fail, being 4.1 apart.
    for (const Case& c : {Case{"5.0", "5.8", "5.4", "不合格"}, Case{"1.0", "5.0", "3.0", "合格"},
                          Case{"5.0", "0.9", "3.0", "不合格"}}) {
        // Each case is run with either field left last, because the user may finish with either
        // run and the result must not depend on it.
        for (int last : {1, 2}) {
            for (auto* a : {f->ADX_LSF_A1, f->ADX_LSF_A2}) type(a, QStringLiteral("10"));
            // The screen computes the increase as C minus A, so with A at 10 an increase of 5.8 is
            // typed as 15.8.
            type(f->ADX_LSF_C1, QString::number(10 + QString::fromLatin1(c.c1).toDouble()));
            type(f->ADX_LSF_C2, QString::number(10 + QString::fromLatin1(c.c2).toDouble()));
            leave(last == 1 ? f->ADX_LSF_C2 : f->ADX_LSF_C1);
            leave(last == 1 ? f->ADX_LSF_C1 : f->ADX_LSF_C2);
            EXPECT_EQ(f->ADX_LSF_SYJG->text(), QString::fromLatin1(c.mean))
                << c.c1 << " " << c.c2 << " run " << last;
            EXPECT_EQ(f->ADX_JG->text(), QString::fromUtf8(c.verdict))
                << c.c1 << " " << c.c2 << " run " << last;
        }
    }
    // An emptied input empties its increase, the mean and the verdict.
    enter(f->ADX_LSF_A2, QString());
    // The increase is emptied rather than computed with a zero, which would have given 10.9 here
    // and a false verdict.
    EXPECT_TRUE(f->ADX_LSF_C2A2->text().isEmpty());
    EXPECT_TRUE(f->ADX_LSF_SYJG->text().isEmpty());
    EXPECT_TRUE(f->ADX_JG->text().isEmpty());

    // The verdict follows the row shown.
    enter(f->ADX_LSF_A2, QStringLiteral("10"));
    // With A2 back at 10 the increases are again 5.0 and 0.9 from the last case, so the verdict to
    // expect after the reload is the failing one.
    fillRequired(*f);
    f->spdSaveClick();
    f->spdQueryClick();
    EXPECT_EQ(f->ADX_JG->text(), QStringLiteral("不合格"));
}

TEST_F(CementTest, FlexuralMeanDropsValuesBeyondTenPercentAndTwoVoidTheGroup) {
    auto f = newTest();
    ASSERT_TRUE(f);
    // A value is dropped when it is more than 10 percent from the mean of three. 7.0 against 6.37
    // is just inside and stays; 7.5 against 6.57 is outside, leaving 6.0 and 6.2 with the mean
    // 6.1; 6.6 against 6.0 is exactly 10 percent and stays.
    for (const auto& [a, b, c, mean] :
         {std::tuple{"6.0", "6.1", "7.0", "6.4"}, std::tuple{"6.0", "6.2", "7.5", "6.1"},
          std::tuple{"5.7", "5.7", "6.6", "6.0"}}) {
        type(f->s3.flexural[0], QString::fromLatin1(a));
        type(f->s3.flexural[1], QString::fromLatin1(b));
        enter(f->s3.flexural[2], QString::fromLatin1(c));
        EXPECT_EQ(f->s3.flexuralMean->text(), QString::fromLatin1(mean)) << a << " " << b << " " << c;
    }
    // 5.0 and 7.0 are both about 17 percent from the mean 6.0, so two values are out and the
    // screen asks. There is no mean after either answer; only Yes also empties the typed values.
    for (ui::MsgButton answer : {ui::mbNo, ui::mbYes}) {
        user->clear();
        user->answer(answer);
        type(f->s28.flexural[0], QStringLiteral("5.0"));
        type(f->s28.flexural[1], QStringLiteral("6.0"));
        enter(f->s28.flexural[2], QStringLiteral("7.0"));
        ASSERT_EQ(user->messages.size(), 1u);
        EXPECT_EQ(user->messages[0].text, QStringLiteral("有两组强度值和平均值相差超过10%,作废?"));
        EXPECT_EQ(user->messages[0].caption, QStringLiteral("提示！"));
        EXPECT_EQ(user->messages[0].kind, ui::MsgKind::Information);
        EXPECT_TRUE(f->s28.flexuralMean->text().isEmpty());
        EXPECT_EQ(f->s28.flexural[0]->text().isEmpty(), answer == ui::mbYes);
    }
}

TEST_F(CementTest, CompressiveStrengthsAndTheirMean) {
    auto f = newTest();
    ASSERT_TRUE(f);
    struct Case {
        std::array<const char*, 6> loads;
        std::array<const char*, 6> strengths;
        const char* mean;  // nullptr: void
    };
    // Strength is load / 1.6. In the first case 31.2 is beyond 10 percent of the mean 26.4 and is
    // dropped, and the other five give 25.48, shown as 25.5.
    const Case cases[] = {
        {{"40", "41", "42", "40", "41", "50"}, {"25.0", "25.6", "26.2", "25.0", "25.6", "31.2"}, "25.5"},
        {{"60", "61", "62", "63", "64", "65"}, {"37.5", "38.1", "38.8", "39.4", "40.0", "40.6"}, "39.1"},
        {{"48", "36", "40", "40", "40", "40"}, {"30.0", "22.5", "25.0", "25.0", "25.0", "25.0"}, "24.5"},
        {{"36", "48", "40", "40", "40", "40"}, {"22.5", "30.0", "25.0", "25.0", "25.0", "25.0"}, "24.5"},
        {{"40", "40", "40", "40", "50", "30"}, {"25.0", "25.0", "25.0", "25.0", "31.2", "18.8"}, nullptr},
    };
    // In the third case both 30.0 and 22.5 are beyond 10 percent of 25.4, yet only the farther
    // 30.0 goes; 22.5 is within 10 percent of the new mean 24.5. The fourth case swaps the two, so
    // the order cannot decide which goes. In the last case one of 31.2 and 18.8 remains and is
    // still too far off, which voids the group.
    for (const Case& c : cases) {
        user->clear();
        // Only the void group asks a question, and No keeps its values so that the strengths can
        // be compared.
        if (!c.mean)
            user->answer(ui::mbNo);
        for (int i = 0; i < 6; ++i) type(f->s3.loads[size_t(i)], QString::fromLatin1(c.loads[size_t(i)]));
        // Leaving one load computes the strengths of all six.
        leave(f->s3.loads[5]);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(f->s3.compressive[size_t(i)]->text(), QString::fromLatin1(c.strengths[size_t(i)]))
                << c.loads[0] << " load " << i + 1;
        EXPECT_EQ(f->s3.compressiveMean->text(), QString::fromLatin1(c.mean ? c.mean : "")) << c.loads[0];
        EXPECT_EQ(user->texts().size(), c.mean ? 0 : 1) << c.loads[0];
    }
    // Yes empties the void group.
    user->answer(ui::mbYes);
    // No has kept the void group in the fields, so leaving a load in the middle is enough to bring
    // up the question again.
    leave(f->s3.loads[2]);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(f->s3.loads[size_t(i)]->text().isEmpty());
        EXPECT_TRUE(f->s3.compressive[size_t(i)]->text().isEmpty());
    }
    // Five loads: their strengths, no mean.
    for (int i = 0; i < 5; ++i) type(f->s28.loads[size_t(i)], QStringLiteral("40"));
    leave(f->s28.loads[4]);
    EXPECT_EQ(f->s28.compressive[4]->text(), QStringLiteral("25.0"));
    EXPECT_TRUE(f->s28.compressive[5]->text().isEmpty());
    // A mean needs all six loads, while each strength needs only its own.
    EXPECT_TRUE(f->s28.compressiveMean->text().isEmpty());
}

TEST_F(CementTest, EnterMovesTheCursorWhereTheScreenSendsIt) {
    auto f = newTest();
    ASSERT_TRUE(f);
    // Starts on the first page, so that the change to the second one is the work of the Enter key.
    f->pgcTest->setCurrentWidget(f->tsBasic1);
    type(f->JSSJ, QStringLiteral("08:00"));
    type(f->cjsj, QStringLiteral("13:20"));
    pressEnter(f.get(), f->cjsj);
    EXPECT_EQ(QApplication::focusWidget(), f->ADX_JSL);
    EXPECT_EQ(f->pgcTest->currentWidget(), f->tsBasic2);
    // Enter computes as leaving does, before the cursor moves on. ZJSJ is empty here, and the
    // duration up to cjsj is written all the same.
    EXPECT_EQ(f->znsj->text(), QStringLiteral("05:20"));

    pressEnter(f.get(), f->ADX_LSF_C2);
    EXPECT_EQ(QApplication::focusWidget(), f->s3.flexural[0]);
    // The page has to change along with the cursor, because a field on a hidden page cannot take
    // the focus.
    EXPECT_EQ(f->pgcTest->currentWidget(), f->tsStrength);

    // Equal loads keep the group valid, so no question comes between the Enter and the move to the
    // next field.
    for (ui::DbEdit* load : f->s28.loads) type(load, QStringLiteral("40"));
    pressEnter(f.get(), f->s28.loads[5]);
    EXPECT_EQ(QApplication::focusWidget(), f->JL);
    // A void group sends the cursor back to its first load instead.
    f->pgcTest->setCurrentWidget(f->tsStrength);
    user->answer(ui::mbNo);
    // 80 and 10 give 50.0 and 6.2 beside four times 25.0. Whichever is dropped, the other is still
    // beyond 10 percent, so the group is void.
    type(f->s28.loads[5], QStringLiteral("80"));
    type(f->s28.loads[4], QStringLiteral("10"));
    pressEnter(f.get(), f->s28.loads[5]);
    // The messages were not cleared in this test, so a count of 1 also says that the earlier moves
    // reported nothing.
    EXPECT_EQ(user->texts().size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), f->s28.loads[0]);
}

TEST_F(CementTest, SamplePickListsTheKindsSamplesOfTheSamplingDayAndFillsThePanel) {
    const QDateTime today = QDateTime::currentDateTime();
    const char* insert =
        "insert into QS_YCQYJL (DemoNo, QYRQ, matType, MatID, CLMC, PZGG, CDCJ, YPSL) values (:n, :d, :k, "
        "'SN9', "
        "'水泥', 'P.O42.5', '青山水泥', 12)";
    // The first sample differs from the second only in kind and from the third only in day, so
    // each of the two conditions of the list is tested alone. The day is the current one, as a new
    // test sets QYRQ to it, and not the fixed test day.
    for (const auto& [number, day, kind] :
         {std::tuple{"Q9S1", today, "水泥"}, std::tuple{"Q9S2", today, "黄砂"},
          std::tuple{"Q9S3", today.addDays(-1), "水泥"}})
        run(QString::fromUtf8(insert), {{QStringLiteral("n"), QString::fromLatin1(number)},
                                        {QStringLiteral("d"), day},
                                        {QStringLiteral("k"), QString::fromUtf8(kind)}});
    auto f = newTest();
    ASSERT_TRUE(f);
    QStringList offered;
    // The script has to be in place before the click, because the dialog is answered while the
    // click is still running.
    user->onDialog(QStringLiteral("frmbaseData"),
                   lookup(QStringLiteral("DemoNO"), QStringLiteral("Q9S1"), &offered));
    f->btnDemoNOButton->click();
    EXPECT_EQ(offered, QStringList{QStringLiteral("Q9S1")});
    EXPECT_EQ(f->qryMain.value(QStringLiteral("DemoNO")).toString(), QStringLiteral("Q9S1"));
    // The manufacturer is not typed anywhere in the test, so it can only have come from the picked
    // sample's row.
    EXPECT_EQ(f->findChild<QLineEdit*>(QStringLiteral("smpCDCJ"))->text(), QStringLiteral("青山水泥"));
    fillRequired(*f);
    f->spdSaveClick();

    // A new test empties the panel; a row without a sample leaves it as it was.
    f->spdAddClick();
    // The panel must not go on showing the sample of the test saved before.
    EXPECT_FALSE(f->qrySample.active());
    fillRequired(*f);
    f->spdSaveClick();
    f->spdQueryClick();
    ASSERT_EQ(f->qryMain.recordCount(), 2);
    // The panel is filled from the row with a sample first; otherwise the next step would have
    // nothing to leave unchanged.
    f->qryMain.locate({QStringLiteral("DemoNO")}, {QStringLiteral("Q9S1")});
    f->gdtvCellClick();
    EXPECT_EQ(f->qrySample.value(QStringLiteral("DemoNo")).toString(), QStringLiteral("Q9S1"));
    // The second test is found by its null DemoNO; reading cells by row number leaves the current
    // record where it is until setRecNo moves it.
    for (int r = 0; r < f->qryMain.recordCount(); ++r)
        if (f->qryMain.cell(r, f->qryMain.fieldIndex(QStringLiteral("DemoNO"))).isNull())
            f->qryMain.setRecNo(r);
    f->gdtvCellClick();
    EXPECT_EQ(f->qrySample.value(QStringLiteral("DemoNo")).toString(), QStringLiteral("Q9S1"));
    // In browse state the pick does nothing.
    f->btnDemoNOButton->click();
    EXPECT_TRUE(f->qryMain.value(QStringLiteral("DemoNO")).isNull());
}

TEST_F(CementTest, NodesTemplatePrintsTheTestWithItsRows) {
    auto f = newTest();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->cbbReport->currentText(), QStringLiteral("水泥试验"));
    fillRequired(*f);
    // Loads of 60 give strengths of 37.5, a figure that was never typed, so finding it in print
    // shows that a computed value reached the paper.
    for (int i = 0; i < 6; ++i) type(f->s28.loads[size_t(i)], QStringLiteral("60"));
    leave(f->s28.loads[5]);
    type(f->s3.flexural[0], QStringLiteral("5.5"));
    f->spdSaveClick();
    const QString pdf = QDir(folder()).filePath(QStringLiteral("cement.pdf"));
    // The print goes to a file in the test's folder. The path is captured by value, because the
    // setup function is kept beyond this statement.
    report::setPrinterSetup([pdf](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    });
    // Drops the message of the save, so that anything found afterwards comes from printing.
    user->clear();
    f->spdPrintClick();
    EXPECT_TRUE(user->texts().isEmpty()) << user->texts().join(QLatin1Char('|')).toStdString();
    const QString printed = test::pdfText(pdf).simplified();
    // One text for each of the three tables: the number from the main record, 37.5 from the 28-day
    // row and 5.5 from the 3-day row. White space is simplified first, as text taken from a PDF
    // has its own spacing and line ends.
    for (const QString& text :
         {f->qryMain.value(QStringLiteral("SYBH")).toString(), QStringLiteral("37.5"), QStringLiteral("5.5")})
        EXPECT_TRUE(printed.contains(text)) << text.toStdString() << ": " << printed.toStdString();
}

}  // namespace
