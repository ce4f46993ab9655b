/*
 * Builds the slag-powder test form on TfrmQMtestBase and does the arithmetic behind it. The
 * constructor lays out four pages of editors bound to dsMain and ties a handler to the editor that
 * completes each calculation. The handlers written out here leave at once unless qryMain is being
 * edited, read their inputs from the editors' texts and put a rounded result into another bound
 * editor. Results are not kept apart from the editors, so the mean density is built from the
 * rounded figures on screen and relies on the first run having been calculated.
 */
#include "quality/UQMpowder.h"

#include "framework/lib/UpubMaths.h"

namespace torva::quality {

namespace {

// Strength in MPa of a load in kN on the 40 mm × 40 mm face.
constexpr long double kLoadPerMPa = 1.6L;

// Rounds a tie to the even digit, so 2.125 at two decimals gives 2.12 where ordinary rounding
// gives 2.13. Density, surface and flow ratio use it; the strengths do not.
QString fre(int decimals, long double value) {
    return lib::FormatRoundEven(decimals, double(value));
}

}  // namespace

TfrmQMpowder::TfrmQMpowder(QWidget* parent)
    : TfrmQMtestBase(parent, QStringLiteral("QS_KFSY"), QStringLiteral("矿粉")) {
    setObjectName(QStringLiteral("frmQMpowder"));
    setWindowTitle(QStringLiteral("矿粉试验"));

    tsActivity = addPage(QStringLiteral("活性指数"));
    ui::EditorGrid dates = addGroup(tsActivity, QStringLiteral("日期"), dsMain, 3);
    dbdtSYRQ = dates.add<ui::DbDateEdit>(0, 0, QStringLiteral("试验日期"), QStringLiteral("SYRQ"), true);
    auto* d7 = dates.add<ui::DbDateEdit>(0, 1, QStringLiteral("7天试验日期"), QStringLiteral("HXZS_SYRQ7"));
    auto* d28 =
        dates.add<ui::DbDateEdit>(0, 2, QStringLiteral("28天试验日期"), QStringLiteral("HXZS_SYRQ28"));
    for (auto* d : {d7, d28}) d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    struct Set {
        const char *title, *load, *strength, *mean, *verdict, *ratio;
    };
    // The order fixes the index of each set in activity. A load or strength name is a prefix that
    // takes the digits 1 to 6, so KN07 yields KN071 to KN076, while the mean is the strength
    // prefix without a digit. Only the two test sets have a ratio, since it compares them with
    // their reference.
    const Set sets[] = {{"7天对比样", "KN07", "HXZS_07QD", "HXZS_07QD", "KN07PD", nullptr},
                        {"7天试验样", "KN7", "HXZS_7QD", "HXZS_7QD", "KN7PD", "HXZS_7"},
                        {"28天对比样", "KN028", "HXZS_028QD", "HXZS_028QD", "KN028PD", nullptr},
                        {"28天试验样", "KN28", "HXZS_28QD", "HXZS_28QD", "KN28PD", "HXZS_28"}};
    for (size_t s = 0; s < 4; ++s) {
        const Set& set = sets[s];
        ui::EditorGrid group = addGroup(tsActivity, QString::fromUtf8(set.title), dsMain, 6);
        const QString load = QString::fromLatin1(set.load);
        const QString strength = QString::fromLatin1(set.strength);
        // One caption for the row of six loads and one for the row of their strengths.
        const QString loadCaption = load.mid(2) + QStringLiteral("KN");
        // Dropping the two letters KN leaves the age mark: KN028 gives the captions 028KN and
        // 028MPa. Only the first column carries them.
        const QString strengthCaption = load.mid(2) + QStringLiteral("MPa");
        for (int i = 0; i < 6; ++i) {
            activity[s].loads[size_t(i)] =
                group.add<ui::DbEdit>(0, i, i == 0 ? loadCaption : QString(), load + QString::number(i + 1));
            activity[s].strengths[size_t(i)] = group.add<ui::DbEdit>(
                1, i, i == 0 ? strengthCaption : QString(), strength + QString::number(i + 1));
            activity[s].strengths[size_t(i)]->keepReadOnly = true;
        }
        // Enter in a load writes its strength alone; loadKeyDown leaves the mean, verdict and
        // ratio untouched.
        group.add<ui::DbEdit>(2, 0, QStringLiteral("平均"), QString::fromLatin1(set.mean))->keepReadOnly =
            true;
        group.add<ui::DbEdit>(2, 1, QStringLiteral("判定"), QString::fromLatin1(set.verdict))->keepReadOnly =
            true;
        if (set.ratio)
            group.add<ui::DbEdit>(2, 2, QStringLiteral("比率(%)"), QString::fromLatin1(set.ratio))
                ->keepReadOnly = true;
    }

    tsLoss = addPage(QStringLiteral("烧失量"));
    loss = addLossOnIgnitionGroup(tsLoss);

    tsDensity = addPage(QStringLiteral("密度、比表面积、流动量"));
    ui::EditorGrid density = addGroup(tsDensity, QStringLiteral("密度"), dsMain, 4);
    MD_SYZ1 = density.add<ui::DbEdit>(0, 0, QStringLiteral("试样重量1(g)"), QStringLiteral("MD_SYZ1"));
    MD_AL10 = density.add<ui::DbEdit>(0, 1, QStringLiteral("初始读数1"), QStringLiteral("MD_AL10"));
    MD_AL1 = density.add<ui::DbEdit>(0, 2, QStringLiteral("装样后读数1"), QStringLiteral("MD_AL1"));
    MD_1 = density.add<ui::DbEdit>(0, 3, QStringLiteral("密度1"), QStringLiteral("MD_1"));
    MD_SYZ2 = density.add<ui::DbEdit>(1, 0, QStringLiteral("试样重量2(g)"), QStringLiteral("MD_SYZ2"));
    MD_AL20 = density.add<ui::DbEdit>(1, 1, QStringLiteral("初始读数2"), QStringLiteral("MD_AL20"));
    MD_AL2 = density.add<ui::DbEdit>(1, 2, QStringLiteral("装样后读数2"), QStringLiteral("MD_AL2"));
    MD_2 = density.add<ui::DbEdit>(1, 3, QStringLiteral("密度2"), QStringLiteral("MD_2"));
    MD = density.add<ui::DbEdit>(2, 0, QStringLiteral("平均(g/m3)"), QStringLiteral("MD"));
    ui::EditorGrid surface = addGroup(tsDensity, QStringLiteral("比表面积"), dsMain, 3);
    BBMJ_CDZ1 = surface.add<ui::DbEdit>(0, 0, QStringLiteral("测定值1"), QStringLiteral("BBMJ_CDZ1"));
    BBMJ_CDZ2 = surface.add<ui::DbEdit>(0, 1, QStringLiteral("测定值2"), QStringLiteral("BBMJ_CDZ2"));
    BBMJ = surface.add<ui::DbEdit>(0, 2, QStringLiteral("平均值"), QStringLiteral("BBMJ"));
    ui::EditorGrid flow = addGroup(tsDensity, QStringLiteral("流动度比"), dsMain, 3);
    LDDB_L0 = flow.add<ui::DbEdit>(0, 0, QStringLiteral("对比样"), QStringLiteral("LDDB_L0"));
    LDDB_L = flow.add<ui::DbEdit>(0, 1, QStringLiteral("试验样"), QStringLiteral("LDDB_L"));
    LDDB = flow.add<ui::DbEdit>(0, 2, QStringLiteral("流动度比(%)"), QStringLiteral("LDDB"));

    tsOther = addPage(QStringLiteral("其他"));
    ui::EditorGrid other = addGroup(tsOther, QStringLiteral("其他"), dsMain, 2);
    // Four fields in two columns take rows 0 and 1, which is why the conclusion is placed at row
    // 2. A fifth field here would need that row moved.
    const std::pair<const char16_t*, const char16_t*> shown[] = {
        {u"含水量", u"HSL"}, {u"二氧化硫", u"SYHL"}, {u"氯离子", u"LLZ"}, {u"其他", u"QT"}};
    for (const auto& [caption, field] : shown)
        other.add<ui::DbEdit>(QString::fromUtf16(caption), QString::fromUtf16(field))->keepReadOnly = true;
    JL = other.add<ui::DbEdit>(2, 0, QStringLiteral("结论"), QStringLiteral("JL"), false, 2);

    // The specimen masses come from the parameters; the results are computed.
    showOnly({loss.mass1, loss.mass2, MD_SYZ1, MD_SYZ2, loss.result1, loss.result2, loss.mean, MD_1, MD_2, MD,
              BBMJ, LDDB});

    // The lambda copies the two editor pointers, so it does not depend on the loop variables that
    // are gone when Enter is pressed.
    for (Activity& set : activity)
        for (size_t i = 0; i < 6; ++i)
            onEnter(set.loads[i], [this, load = set.loads[i], strength = set.strengths[i]] {
                loadKeyDown(load, strength);
            });
    onEnter(loss.ignited1, [this] { fSSL_SHZ1KeyDown(); });
    onEnter(loss.ignited2, [this] { fSSL_SHZ2KeyDown(); });
    onEnter(MD_AL1, [this] { MD_AL1KeyDown(); });
    onEnter(MD_AL2, [this] { MD_AL2KeyDown(); });
    onEnter(BBMJ_CDZ2, [this] { BBMJ_CDZ2KeyDown(); });
    onEnter(LDDB_L, [this] { LDDB_LKeyDown(); });
}

// Each pair names a field and the parameter that fills it. The mass editors are in the showOnly
// list, and the density handlers divide these masses by the displaced volume, so a new test needs
// them before its first calculation.
void TfrmQMpowder::newTestPresets() {
    presetFromParameters({{"SSL_SYZ1", "QM_KFSY_SYZL1"},
                          {"SSL_SYZ2", "QM_KFSY_SYZL2"},
                          {"MD_SYZ1", "QM_KFSY_MDSYZL1"},
                          {"MD_SYZ2", "QM_KFSY_MDSYZL2"}});
}

// Ordinary rounding, not the laboratory's parity rule.
void TfrmQMpowder::loadKeyDown(ui::DbEdit* load, ui::DbEdit* strength) {
    if (!qryMain.editing())
        return;
    // The face is 1600 mm², so 1 MPa takes 1.6 kN and a load of 80 kN gives 50.0 MPa. A load of
    // 80.4 kN is the tie 50.25, which goes to 50.3 here and would go to 50.2 under the parity
    // rule.
    if (const auto kN = numberIn(load))
        put(strength, lib::FormatHalfAway(*kN / kLoadPerMPa, 1));
}

// Density: the specimen mass over the volume it displaces.
void TfrmQMpowder::MD_AL1KeyDown() {
    if (!qryMain.editing())
        return;
    // Both readings must be numbers, otherwise the old density stays. With 60 g and readings of
    // 0.5 and 21.5 the volume is 21 and the density 2.86.
    const auto before = numberIn(MD_AL10);
    const auto after = numberIn(MD_AL1);
    if (before && after)
        put(MD_1, fre(2, lib::DivideNumbers(lib::ReadNumber(MD_SYZ1->text()), *after - *before)));
}

void TfrmQMpowder::MD_AL2KeyDown() {
    if (!qryMain.editing())
        return;
    const auto before = numberIn(MD_AL20);
    const auto after = numberIn(MD_AL2);
    if (!before || !after)
        return;
    put(MD_2, fre(2, lib::DivideNumbers(lib::ReadNumber(MD_SYZ2->text()), *after - *before)));
    // MD_2 has to be put first because the mean reads both densities back from their editors. 2.86
    // and 2.88 give 2.87. MD_AL1KeyDown does not renew the mean, so after a correction to the
    // first run Enter is needed here again.
    put(MD, fre(2, (lib::ReadNumber(MD_1->text()) + lib::ReadNumber(MD_2->text())) / 2));
}

void TfrmQMpowder::BBMJ_CDZ2KeyDown() {
    if (!qryMain.editing())
        return;
    // Only the second value triggers the mean, and only with the first in place: 430 and 441 give
    // 435.5.
    const auto first = numberIn(BBMJ_CDZ1);
    const auto second = numberIn(BBMJ_CDZ2);
    if (first && second)
        put(BBMJ, fre(2, (*first + *second) / 2));
}

void TfrmQMpowder::LDDB_LKeyDown() {
    if (!qryMain.editing())
        return;
    // The test mortar is divided by the reference, not the reverse: 206 against 200 gives 103 %.
    const auto test = numberIn(LDDB_L);
    const auto reference = numberIn(LDDB_L0);
    if (test && reference)
        put(LDDB, fre(0, lib::DivideNumbers(*test, *reference) * 100));
}

}  // namespace torva::quality
