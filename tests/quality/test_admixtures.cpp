// The fly-ash and slag-powder tests: the presets from the system parameters, the two-run loss on
// ignition, and each screen's computations on Enter or on leaving their last input.
#include "framework/ui/dateedit.h"
#include "quality/UQMcoalAsh.h"
#include "quality/UQMpowder.h"
#include "tests/quality/qualitytest.h"

#include <QFocusEvent>

using namespace torva;

namespace {

using quality::TfrmQMcoalAsh;
using quality::TfrmQMpowder;

// Each test opens a real screen from its menu node, starts a new test record, types into fields
// and compares the texts the screen writes back. Typed text alone is not enough: the computations
// wait for Enter or for a focus-out event, so inputs are typed first and the last one is entered
// or left. The expected figures are strings, which pins the number of decimals and the rounding as
// well as the value. Saved figures are also read back from the tables by SQL.
constexpr char16_t kLossApart[] = u"两次试验的烧失量之差超过0.5%，所以试验不合格";

class AdmixtureTest : public test::QualityTest {
protected:
    // A screen that failed to open comes back as a null pointer, which the caller's ASSERT_TRUE
    // must catch before the first field is touched.
    template <class Screen>
    std::unique_ptr<Screen> newTest(const QString& caption) {
        auto f = test::openMenuScreen<Screen>(*dm, caption);
        if (!f)
            return f;
        // The query comes before the add, and the tests rely on ending here with the new record in
        // edit and its presets filled in.
        f->spdQueryClick();
        f->spdAddClick();
        return f;
    }
    // Sends the event straight to the field, so its handler has finished when this returns. The
    // real focus does not move, and the field need not have had it.
    static void leave(QWidget* field) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field, &out);
    }
    static void enter(QLineEdit* field, const QString& text) {
        type(field, text);
        leave(field);
    }
    // Enter in a field: its handler, and the cursor moves it asks for.
    static void typeEnter(QWidget* screen, QLineEdit* field, const QString& text) {
        // Unlike enter(), this goes through the real focus, so a test can check where the cursor
        // went afterwards.
        type(field, text);
        pressEnter(screen, field);
    }
};

TEST_F(AdmixtureTest, FlyAshPresetsLossOnIgnitionAndItsComputations) {
    // The row goes before the screen is opened, so neither opening nor adding can still find the
    // parameter.
    EXPECT_DB(dm->conSys.exec(QStringLiteral("delete from SYS_Parm where pEnName = 'QM_FMHSY_SYZL4'")));
    auto f = newTest<TfrmQMcoalAsh>(QStringLiteral("粉煤灰试验"));
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->qryMain.value(QStringLiteral("SYBH")).toString().startsWith(QStringLiteral("01FM")));
    EXPECT_EQ(f->SHIYZ->text(), QStringLiteral("10"));
    EXPECT_EQ(f->loss.mass1->text(), QStringLiteral("1"));
    EXPECT_EQ(f->W1->text(), QStringLiteral("0"));  // a missing parameter presets 0

    // (1 - 0.9725) / 1 is 2.75 percent, shown as 2.8. The second run's 2.35 is shown as 2.4, and
    // their mean is 2.6.
    typeEnter(f.get(), f->loss.ignited1, QStringLiteral("0.9725"));
    EXPECT_EQ(f->loss.result1->text(), QStringLiteral("2.8"));
    EXPECT_EQ(QApplication::focusWidget(), f->loss.ignited2);
    typeEnter(f.get(), f->loss.ignited2, QStringLiteral("0.9765"));
    EXPECT_EQ(f->loss.result2->text(), QStringLiteral("2.4"));
    EXPECT_EQ(f->loss.mean->text(), QStringLiteral("2.6"));

    // 1.25 of the preset 10 is 12.5 percent, and the factor 1.2 makes it 15.0.
    type(f->SHAYZ, QStringLiteral("1.25"));
    enter(f->JZXX, QStringLiteral("1.2"));
    EXPECT_EQ(f->SY->text(), QStringLiteral("15.0"));
    type(f->W1, QStringLiteral("118"));
    // 118 / 125 is 94.4 percent; W1 has to be typed first because leaving W2 computes.
    enter(f->W2, QStringLiteral("125"));
    EXPECT_EQ(f->W1_W2->text(), QStringLiteral("94.4"));
    type(f->A1, QStringLiteral("11.5"));
    enter(f->B1, QStringLiteral("13.0"));
    EXPECT_EQ(f->B1A1->text(), QStringLiteral("1.5"));
    type(f->A2, QStringLiteral("12.0"));
    enter(f->B2, QStringLiteral("14.0"));
    EXPECT_EQ(f->B2A2->text(), QStringLiteral("2.0"));
    // The increases 1.5 and 2.0 have the mean 1.75, shown as 1.8.
    EXPECT_EQ(f->ADX->text(), QStringLiteral("1.8"));

    user->clear();
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    EXPECT_EQ(stored(QStringLiteral("select SSL_JG from QS_FMHSY")).toString(), QStringLiteral("2.6"));

    // Leaving B2 with no first increase stops after the second was written.
    f->spdAddClick();
    type(f->A2, QStringLiteral("12.0"));
    user->clear();
    enter(f->B2, QStringLiteral("14.5"));
    // The new record has no A1 and B1, so 14.5 - 12.0 is still written, one message follows and
    // the mean stays empty.
    EXPECT_EQ(f->B2A2->text(), QStringLiteral("2.5"));
    EXPECT_EQ(user->texts().size(), 1);
    EXPECT_TRUE(f->ADX->text().isEmpty());
}

TEST_F(AdmixtureTest, LossOnIgnitionRunsThatDifferByHalfAPercentFail) {
    auto f = newTest<TfrmQMcoalAsh>(QStringLiteral("粉煤灰试验"));
    ASSERT_TRUE(f);
    struct Case {
        const char *ignited1, *ignited2;
        bool fails;
    };
    // Against a first run of 2.4, 0.971 gives 2.9: a difference of exactly 0.5 already fails.
    // 0.9715 gives 2.85, shown as 2.8, and passes.
    for (const Case& c : {Case{"0.976", "0.971", true}, Case{"0.976", "0.9715", false}}) {
        user->clear();
        type(f->loss.ignited1, QString::fromLatin1(c.ignited1));
        // The handlers are called directly, without focus moves. In the second case the first
        // field's handler runs while the failing 0.971 still stands in the other field, and the
        // count of 0 shows that it reports nothing.
        f->SSL_SHZ1KeyDown();
        type(f->loss.ignited2, QString::fromLatin1(c.ignited2));
        f->SSL_SHZ2KeyDown();
        EXPECT_EQ(user->texts().size(), c.fails ? 1 : 0) << c.ignited2;
        if (c.fails) {
            EXPECT_EQ(user->texts()[0], QString::fromUtf16(kLossApart));
            EXPECT_EQ(user->messages[0].kind, ui::MsgKind::Warning);
        }
    }
    EXPECT_EQ(f->loss.result1->text(), QStringLiteral("2.4"));
    EXPECT_EQ(f->loss.result2->text(), QStringLiteral("2.8"));
    EXPECT_EQ(f->loss.mean->text(), QStringLiteral("2.6"));
    // 2.4 and 2.9 fail and leave the mean as it was.
    type(f->loss.ignited2, QStringLiteral("0.971"));
    // The mean of 2.4 and 2.9 would be 2.65, so an unchanged 2.6 can only come from the earlier
    // passing pair.
    user->clear();
    f->SSL_SHZ2KeyDown();
    EXPECT_EQ(f->loss.result2->text(), QStringLiteral("2.9"));
    EXPECT_EQ(user->texts(), QStringList{QString::fromUtf16(kLossApart)});
    // A zero specimen mass is the division message.
    type(f->loss.mass1, QStringLiteral("0"));
    user->clear();
    typeEnter(f.get(), f->loss.ignited1, QStringLiteral("0.9"));
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("浮点数除数为零")});
}

TEST_F(AdmixtureTest, SlagPowderStrengthsDensitySurfaceAndFlow) {
    auto f = newTest<TfrmQMpowder>(QStringLiteral("矿粉试验"));
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->qryMain.value(QStringLiteral("SYBH")).toString().startsWith(QStringLiteral("01KF")));
    EXPECT_EQ(f->MD_SYZ1->text(), QStringLiteral("60"));
    EXPECT_EQ(f->loss.mass2->text(), QStringLiteral("1"));
    // Every load writes the strength of its set and place; the sixth 28-day reference load is KN0286.
    ASSERT_EQ(f->activity[2].loads[5]->fieldName(), QStringLiteral("KN0286"));
    // The strength is the load divided by 1.6: 48.2 gives 30.125, shown as 30.1. Each tuple takes
    // another set and another place, so a load wired to the wrong strength field shows up.
    for (const auto& [set, place, load, strength] :
         {std::tuple{0, 0, "48.2", "30.1"}, std::tuple{1, 3, "48.08", "30.1"}, std::tuple{2, 5, "40", "25.0"},
          std::tuple{3, 2, "41", "25.6"}}) {
        typeEnter(f.get(), f->activity[size_t(set)].loads[size_t(place)], QString::fromLatin1(load));
        EXPECT_EQ(f->activity[size_t(set)].strengths[size_t(place)]->text(), QString::fromLatin1(strength))
            << load;
    }
    type(f->MD_AL10, QStringLiteral("0.4"));
    // The preset 60 is divided by the difference of the two readings: 60 / (21.2 - 0.4) is 2.88,
    // and 60 / (21.5 - 0.5) is 2.86 for the second run.
    typeEnter(f.get(), f->MD_AL1, QStringLiteral("21.2"));
    EXPECT_EQ(f->MD_1->text(), QStringLiteral("2.88"));
    type(f->MD_AL20, QStringLiteral("0.5"));
    typeEnter(f.get(), f->MD_AL2, QStringLiteral("21.5"));
    EXPECT_EQ(f->MD_2->text(), QStringLiteral("2.86"));
    EXPECT_EQ(f->MD->text(), QStringLiteral("2.87"));
    type(f->BBMJ_CDZ1, QStringLiteral("350.12"));
    typeEnter(f.get(), f->BBMJ_CDZ2, QStringLiteral("350.13"));
    // The exact mean is 350.125, and the expected text keeps 350.12.
    EXPECT_EQ(f->BBMJ->text(), QStringLiteral("350.12"));
    // The ratio in percent loses its fraction instead of being rounded: 245 / 230 is 106.52 and
    // shows 106, not 107.
    for (const auto& [test, reference, ratio] :
         {std::tuple{"250", "240", "104"}, std::tuple{"245", "230", "106"}}) {
        type(f->LDDB_L0, QString::fromLatin1(reference));
        typeEnter(f.get(), f->LDDB_L, QString::fromLatin1(test));
        EXPECT_EQ(f->LDDB->text(), QString::fromLatin1(ratio)) << test;
    }
    user->clear();
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    EXPECT_EQ(stored(QStringLiteral("select MD from QS_KFSY")).toString(), QStringLiteral("2.87"));
}

}  // namespace
