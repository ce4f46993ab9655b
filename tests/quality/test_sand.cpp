// The sand test: the node's sample masses, the sieve analysis of two runs with the mass balance,
// the moduli and their means, clay and clay lumps, apparent and bulk density and the void ratio.
#include "quality/UQMsand.h"
#include "tests/quality/qualitytest.h"

#include <QFocusEvent>

using namespace torva;

namespace {

using quality::TfrmQMsand;

// The tests separate typing from calculating: type() fills a field, and the result is read after
// the field's handler was called, Enter was pressed or the focus was taken away. Which of these
// triggers a calculation differs per section of the screen.
class SandTest : public test::QualityTest {
protected:
    // Leaves the screen on a fresh record with its preset masses filled in, which later serve as
    // divisors. Returns null if the screen did not open.
    std::unique_ptr<TfrmQMsand> newTest() {
        auto f = test::openMenuScreen<TfrmQMsand>(*dm, QStringLiteral("黄砂试验"));
        if (!f)
            return f;
        f->spdQueryClick();
        f->spdAddClick();
        return f;
    }
    // Fills the masses in sieve order from index 0, with the pan last. The list must not be longer
    // than run.masses; fields beyond a shorter list keep their former text.
    static void typeRun(TfrmQMsand::SieveRun& run, std::initializer_list<const char*> masses) {
        size_t i = 0;
        for (const char* mass : masses) type(run.masses[i++], QString::fromLatin1(mass));
    }
    static QStringList texts(const std::array<ui::DbEdit*, TfrmQMsand::kSieves>& fields) {
        QStringList out;
        for (ui::DbEdit* field : fields) out << field->text();
        return out;
    }
    // Sends the event straight to the field instead of moving the focus, so the result does not
    // depend on the window being active. sendEvent() returns after the handler has run, so the
    // calculated fields can be read at once.
    static void leave(QWidget* field) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field, &out);
    }
};

TEST_F(SandTest, SieveRunsBalanceTheirMassesAndAgreeOnTheModulus) {
    auto f = newTest();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->qryMain.value(QStringLiteral("SYBH")).toString().startsWith(QStringLiteral("01HS")));
    EXPECT_EQ(f->YPZL->text(), QStringLiteral("500"));
    EXPECT_EQ(f->HNL_SYZL2->text(), QStringLiteral("400"));
    EXPECT_EQ(f->DJMD_RLTRJ[1]->text(), QStringLiteral("1"));

    // 496 and 495 of 500 balance, 494 does not.
    for (const auto& [pan, balances] :
         {std::pair{"11", true}, std::pair{"10", true}, std::pair{"9", false}}) {
        user->clear();
        // The first six masses add up to 485. Pan 10 makes 495, a loss of exactly 1% of 500, which
        // is still accepted; pan 9 makes 494, a loss of 1.2%.
        typeRun(f->runs[0], {"20", "60", "90", "125", "120", "70", pan});
        f->YFJSYZLSDKeyDown();
        EXPECT_EQ(user->texts().isEmpty(), balances) << pan;
    }
    // This reads the messages of the last pass, so the failing pan must stay the last in the list
    // above.
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("第一次筛分析前后砂总量之差超过1%，所以试验不合格")});

    typeRun(f->runs[0], {"20", "60", "90", "125", "120", "70", "13"});
    f->YFJSYZLSDKeyDown();
    // Percentages are taken of the 500 weighed in and not of the 498 recovered: 125 / 500 is 25,
    // whereas 125 / 498 would show 25.1.
    EXPECT_EQ(texts(f->runs[0].percentages), (QStringList{"4", "12", "18", "25", "24", "14", "2.6"}));
    // Cumulatives are shown as whole percents: the last sum is 99.6 and shows 100.
    EXPECT_EQ(texts(f->runs[0].cumulatives), (QStringList{"4", "16", "34", "59", "83", "97", "100"}));
    // The first sieve's share is taken out of the five that follow it: (16 + 34 + 59 + 83 + 97 - 5
    // x 4) / (100 - 4) = 269 / 96 = 2.80.
    EXPECT_EQ(f->runs[0].modulus->text(), QStringLiteral("2.80"));

    // A run 2.55 off 2.80 is refused; 2.62 agrees, and the means follow.
    user->clear();
    typeRun(f->runs[1], {"20", "50", "80", "125", "105", "70", "50"});
    f->EFJSYZLSDKeyDown();
    // (14 + 30 + 55 + 76 + 90 - 20) / 96 = 2.55, which is 0.25 away from the first run. The run
    // keeps its own modulus and just the mean is withheld.
    EXPECT_EQ(f->runs[1].modulus->text(), QStringLiteral("2.55"));
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("两次细度模数之差超过0.2%，所以试验不合格")});
    EXPECT_TRUE(f->PJXDMS->text().isEmpty());
    typeRun(f->runs[1], {"20", "50", "90", "125", "105", "65", "45"});
    f->EFJSYZLSDKeyDown();
    EXPECT_EQ(texts(f->runs[1].cumulatives), (QStringList{"4", "14", "32", "57", "78", "91", "100"}));
    // 252 / 96 is exactly 2.625 and shows 2.62, as a tie goes to the even digit. The same rule
    // turns the fifth mean, (83 + 78) / 2 = 80.5, into 80.
    EXPECT_EQ(f->runs[1].modulus->text(), QStringLiteral("2.62"));
    EXPECT_EQ(texts(f->PJ), (QStringList{"4", "15", "33", "58", "80", "94", "100"}));
    EXPECT_EQ(f->PJXDMS->text(), QStringLiteral("2.7"));

    user->clear();
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    // The sieve analysis is stored in a table of its own. The select has no condition and so
    // relies on this test's row being the one it reads.
    EXPECT_EQ(stored(QStringLiteral("select PJXDMS from QS_SHASY_SFX")).toString(), QStringLiteral("2.7"));
}

TEST_F(SandTest, ClayAndLumpRunsAndTheirBounds) {
    auto f = newTest();
    ASSERT_TRUE(f);
    // One two-run rule: the fields it works on, a pair a1, a2 that agrees with its results and
    // mean, and a pair b1, b2 that lies too far apart with the message expected for it.
    struct Case {
        ui::DbEdit *first, *second, *r1, *r2, *mean;
        const char *a1, *a2, *shown1, *shown2, *shownMean, *apart, *b1, *b2;
    };
    // Clay: (400 - 394.8) / 400 = 1.3% and 1.6%, mean 1.45 shown as 1.4. The refused pair gives
    // 0.9 and 1.4, so a difference equal to the bound of 0.5 is already refused. Lumps work on
    // 200: 0.7 and 1.0 give 0.85, shown as 0.8, and 1.0 against 1.4 is refused at exactly 0.4.
    const Case cases[] = {
        {f->HNL_HGZ1, f->HNL_HGZ2, f->HNL_HNL1, f->HNL_HNL2, f->HNL_PJHNL, "394.8", "393.6", "1.3", "1.6",
         "1.4", "两次试验的含泥量之差超过0.5%，所以试验不合格", "396.4", "394.4"},
        {f->NKHL_HGZ1, f->NKHL_HGZ2, f->NKHL_HNL1, f->NKHL_HNL2, f->NKHL_PJHNL, "198.6", "198.0", "0.7",
         "1.0", "0.8", "两次试验的泥块含量之差超过0.4%，所以试验不合格", "198.0", "197.2"}};
    for (const Case& c : cases) {
        user->clear();
        type(c.first, QString::fromLatin1(c.a1));
        pressEnter(f.get(), c.first);
        EXPECT_EQ(QApplication::focusWidget(), c.second);
        type(c.second, QString::fromLatin1(c.a2));
        pressEnter(f.get(), c.second);
        EXPECT_EQ(c.r1->text(), QString::fromLatin1(c.shown1));
        EXPECT_EQ(c.r2->text(), QString::fromLatin1(c.shown2));
        EXPECT_EQ(c.mean->text(), QString::fromLatin1(c.shownMean));
        EXPECT_TRUE(user->texts().isEmpty());
        type(c.first, QString::fromLatin1(c.b1));
        pressEnter(f.get(), c.first);
        type(c.second, QString::fromLatin1(c.b2));
        pressEnter(f.get(), c.second);
        // After the new first clay value, 0.9 stood against the old 1.6 without a message. One
        // message in total means that the comparison belongs to the second field's Enter.
        EXPECT_EQ(user->texts(), QStringList{QString::fromUtf8(c.apart)});
        // A refused pair leaves the mean of the last agreeing pair in place.
        EXPECT_EQ(c.mean->text(), QString::fromLatin1(c.shownMean));
    }
}

TEST_F(SandTest, DensitiesToTheNearestTenAndTheVoidRatio) {
    auto f = newTest();
    ASSERT_TRUE(f);
    f->BGMD_SN->setCurrentText(QStringLiteral("20"));
    for (ui::DbEdit* water : f->BGMD_WATER) type(water, QStringLiteral("700"));
    type(f->BGMD_SYSRLBZ[0], QStringLiteral("887.5"));
    leave(f->BGMD_SYSRLBZ[0]);
    EXPECT_EQ(f->BGMD_BGMD[0]->text(), QStringLiteral("2660"));
    // Half a gram less moves the result by one step of ten, and leaving the field again replaces
    // the earlier 2660.
    type(f->BGMD_SYSRLBZ[0], QStringLiteral("887.0"));
    leave(f->BGMD_SYSRLBZ[0]);
    EXPECT_EQ(f->BGMD_BGMD[0]->text(), QStringLiteral("2650"));
    type(f->BGMD_SYSRLBZ[1], QStringLiteral("886.5"));
    leave(f->BGMD_SYSRLBZ[1]);
    EXPECT_EQ(f->BGMD_BGMD[1]->text(), QStringLiteral("2640"));
    // The mean of 2650 and 2640 is 2645 and is shown as 2640.
    EXPECT_EQ(f->BGMD_PJBGMD->text(), QStringLiteral("2640"));

    for (ui::DbEdit* measure : f->DJMD_RLTZ) type(measure, QStringLiteral("0.400"));
    type(f->DJMD_RLTHSZ[0], QStringLiteral("1.948"));
    pressEnter(f.get(), f->DJMD_RLTRJ[0]);
    // (1.948 - 0.400) / 1 gives 1548, rounded to 1550. The divisor is the preset 1 in DJMD_RLTRJ.
    EXPECT_EQ(f->DJMD_DJMD[0]->text(), QStringLiteral("1550"));
    type(f->DJMD_RLTHSZ[1], QStringLiteral("1.9425"));
    pressEnter(f.get(), f->DJMD_RLTRJ[1]);
    EXPECT_EQ(f->DJMD_DJMD[1]->text(), QStringLiteral("1540"));
    // The mean is taken of the rounded densities: (1550 + 1540) / 2 = 1545, and the tie goes to
    // the even ten, 1540. The unrounded 1548 and 1542.5 would average 1545.25 and show 1550.
    EXPECT_EQ(f->DJMD_PJDJMD->text(), QStringLiteral("1540"));
    // (1 - 1540 / 2640) x 100 = 41.7, shown as 42. It needs the mean apparent density, so that
    // section has to be filled in first.
    EXPECT_EQ(f->KXL->text(), QStringLiteral("42"));

    // Without a mean apparent density the void ratio cannot be computed.
    f->qryMain.setValue(QStringLiteral("BGMD_PJBGMD"), QVariant());
    user->clear();
    f->DJMD_RLTRJ2KeyDown();
    // The message names the bulk density section, whose handler does the division, although the
    // empty value belongs to the apparent density.
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("\"堆积密度试验\"中输入的数据必须为数字型")});
}

}  // namespace
