// The stone test: presets from the menu node and the parameter, the sieve analysis with the
// maximum size, the two-run clay and clay-lump rules, flaky particles and the crushing value.
#include "quality/UQMstone.h"
#include "tests/quality/qualitytest.h"

#include <QTabWidget>

using namespace torva;

namespace {

using quality::TfrmQMstone;

class StoneTest : public test::QualityTest {
protected:
    // Leaves the screen on a fresh record with its presets filled in, or returns null if it did
    // not open.
    std::unique_ptr<TfrmQMstone> newTest() {
        auto f = test::openMenuScreen<TfrmQMstone>(*dm, QStringLiteral("石子试验"));
        if (!f)
            return f;
        f->spdQueryClick();
        f->spdAddClick();
        return f;
    }
    // Typing and Enter together, for fields whose Enter calculates and moves the focus on. Tests
    // that need the calculation without the focus change call the handler directly.
    static void typeEnter(QWidget* screen, QLineEdit* field, const QString& text) {
        type(field, text);
        pressEnter(screen, field);
    }
};

TEST_F(StoneTest, SieveAnalysisGivesCumulativesAndTheMaximumSize) {
    auto f = newTest();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->qryMain.value(QStringLiteral("SYBH")).toString().startsWith(QStringLiteral("01SZ")));
    // These presets are the divisors of the results below: 5000 for the sieve analysis, 2000 for
    // the flaky particles and 3000 for the crushing value.
    EXPECT_EQ(f->SYZL->text(), QStringLiteral("5000"));
    EXPECT_EQ(f->ZPZ_SYZL->text(), QStringLiteral("2000"));
    EXPECT_EQ(f->YS_SYZL[2]->text(), QStringLiteral("3000"));
    const char* masses[] = {"125", "600", "800", "1000", "1200", "1000", "200", "60"};  // from 31.5 mm
    // The offset of 2 leaves the two largest sieves empty, and their cumulatives are expected to
    // stay empty too.
    for (size_t i = 0; i < 8; ++i) type(f->FJSYL[i + 2], QString::fromLatin1(masses[i]));
    // Types the same 60 again just to press Enter in the last field, which runs the calculation
    // for all sieves.
    typeEnter(f.get(), f->FJSYL[9], QStringLiteral("60"));
    QStringList cumulatives;
    for (ui::DbEdit* c : f->LJSY) cumulatives << c->text();
    // The sums are kept unrounded and rounded for display, ties going to the even number: 2.5
    // shows 2, 2.5 + 12 = 14.5 shows 14, and 30.5 shows 30. The last sum, 99.7, shows 100.
    EXPECT_EQ(cumulatives, (QStringList{QString(), QString(), QStringLiteral("2"), QStringLiteral("14"),
                                        QStringLiteral("30"), QStringLiteral("50"), QStringLiteral("74"),
                                        QStringLiteral("94"), QStringLiteral("98"), QStringLiteral("100")}));
    EXPECT_EQ(f->FJSY[2]->text(), QStringLiteral("2.5"));
    EXPECT_EQ(f->ZDLJ->text(), QStringLiteral("31.5"));
    // Enter in the last sieve leads on to the flaky particles, which lie on another tab, so the
    // current page has to change with the focus.
    EXPECT_EQ(QApplication::focusWidget(), f->ZPZ_ZZKLZ);
    EXPECT_EQ(f->pgcTest->currentWidget(), f->tsBasic);
    type(f->FJSYL[2], QStringLiteral("300"));
    f->FJSYLSDKeyDown();
    // 300 of 5000 raises the 31.5 mm sieve from 2.5% to 6%, too much for it to be the maximum
    // size, so the next larger sieve is named.
    EXPECT_EQ(f->ZDLJ->text(), QStringLiteral("40"));

    user->clear();
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    EXPECT_EQ(stored(QStringLiteral("select LJSY315 from QS_SHISY_SFX")).toString(), QStringLiteral("6"));
}

TEST_F(StoneTest, ClayAndLumpRunsAgreeWithinTwoTenths) {
    auto f = newTest();
    ASSERT_TRUE(f);
    typeEnter(f.get(), f->HNL_XJHGZ1, QStringLiteral("4960"));
    EXPECT_EQ(f->HNL_HNL1->text(), QStringLiteral("0.8"));
    EXPECT_EQ(QApplication::focusWidget(), f->HNL_XJHGZ2);
    typeEnter(f.get(), f->HNL_XJHGZ2, QStringLiteral("4965"));
    EXPECT_EQ(f->HNL_HNL2->text(), QStringLiteral("0.7"));
    // 40 / 5000 = 0.8 and 35 / 5000 = 0.7; their mean 0.75 is a tie and goes to the even digit,
    // 0.8.
    EXPECT_EQ(f->HNL_PJHNL->text(), QStringLiteral("0.8"));
    // 0.5 and 0.7 lie 0.2 apart: refused, the mean stays.
    type(f->HNL_XJHGZ1, QStringLiteral("4975"));
    f->HNL_XJHGZ1KeyDown();
    // Cleared between the two handlers, so that the list holds just what the second one says.
    user->clear();
    f->HNL_XJHGZ2KeyDown();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("两次试验的含泥量之差超过0.2%，所以试验不合格")});
    EXPECT_EQ(f->HNL_PJHNL->text(), QStringLiteral("0.8"));
    user->clear();
    typeEnter(f.get(), f->HNL_XJHGZ1, QStringLiteral("4960.5"));
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("输入的数据必须为整形！")});
    // A mass with decimals is refused and the focus stays in the field instead of moving to the
    // second run.
    EXPECT_EQ(QApplication::focusWidget(), f->HNL_XJHGZ1);

    typeEnter(f.get(), f->NKHL_YSYZ25, QStringLiteral("4990"));
    EXPECT_EQ(f->NKHL_YNKHL->text(), QStringLiteral("0.2"));
    EXPECT_EQ(QApplication::focusWidget(), f->NKHL_ESYZ25);
    typeEnter(f.get(), f->NKHL_ESYZ25, QStringLiteral("4985"));
    // 10 / 5000 = 0.2 and 15 / 5000 = 0.3 average 0.25, which as a tie shows 0.2.
    EXPECT_EQ(f->NKHL_PJNKHL->text(), QStringLiteral("0.2"));
}

TEST_F(StoneTest, FlakyParticlesAndCrushingValue) {
    auto f = newTest();
    ASSERT_TRUE(f);
    type(f->ZPZ_ZZKLZ, QStringLiteral("60"));
    typeEnter(f.get(), f->ZPZ_PZKLZ, QStringLiteral("85"));
    EXPECT_EQ(f->ZPZ_ZPZZZ->text(), QStringLiteral("145"));
    // 145 / 2000 = 7.25%, a tie that goes to the even digit.
    EXPECT_EQ(f->ZPZ_ZPZHL->text(), QStringLiteral("7.2"));
    user->clear();
    typeEnter(f.get(), f->ZPZ_PZKLZ, QStringLiteral("85.5"));
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("输入的数据不能含有小数！")});
    EXPECT_EQ(QApplication::focusWidget(), f->ZPZ_PZKLZ);

    // Three retained masses with their results, the mean shown, and whether that mean brings the
    // warning.
    struct Case {
        std::array<const char*, 3> retained, results;
        const char* mean;
        bool over;
    };
    // Results are the loss on 3000: 2730 gives 270 / 3000 = 9.0. The means are 9.17, 10.33 and
    // 10.03. The last case has one result of 10.1 and a mean shown as 10.0, and passes: the mean
    // decides, not a single result.
    for (const Case& c : {Case{{"2730", "2745", "2700"}, {"9.0", "8.5", "10.0"}, "9.2", false},
                          Case{{"2690", "2700", "2680"}, {"10.3", "10.0", "10.7"}, "10.3", true},
                          Case{{"2700", "2700", "2697"}, {"10.0", "10.0", "10.1"}, "10.0", false}}) {
        user->clear();
        for (size_t i = 0; i < 3; ++i) {
            typeEnter(f.get(), f->YS_SYSYZL[i], QString::fromLatin1(c.retained[i]));
            EXPECT_EQ(f->YS_ZBZ[i]->text(), QString::fromLatin1(c.results[i])) << c.retained[i];
            if (i < 2) {
                EXPECT_EQ(QApplication::focusWidget(), f->YS_SYSYZL[i + 1]);
            }
        }
        EXPECT_EQ(f->YS_PJZBZ->text(), QString::fromLatin1(c.mean));
        EXPECT_EQ(user->texts(), c.over ? QStringList{QStringLiteral("压碎指标值超标！")} : QStringList{});
        // An exceeded value keeps the focus in the third field; otherwise Enter leads on to the
        // next section.
        EXPECT_EQ(QApplication::focusWidget(), c.over ? static_cast<QWidget*>(f->YS_SYSYZL[2]) : f->BGMD);
    }
}

}  // namespace
