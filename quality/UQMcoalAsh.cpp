/*
 * Builds the fly ash test form and computes fineness, water demand ratio and soundness from the
 * typed readings. Everything is kept in the one main row. A result is computed on leaving the last
 * input of its line: the handler returns unless the row is being edited, reads its inputs, and
 * writes a one-decimal text with put. Loss on ignition is the exception: its editors and its
 * handlers come from the base class, and the constructor merely connects them.
 */
#include "quality/UQMcoalAsh.h"

#include "framework/lib/UpubMaths.h"

namespace torva::quality {

namespace {

QString fre1(long double value) {
    return lib::FormatRoundEven(1, double(value));
}

}  // namespace

TfrmQMcoalAsh::TfrmQMcoalAsh(QWidget* parent)
    : TfrmQMtestBase(parent, QStringLiteral("QS_FMHSY"), QStringLiteral("粉煤灰")) {
    setObjectName(QStringLiteral("frmQMcoalAsh"));
    setWindowTitle(QStringLiteral("粉煤灰试验"));

    tsBasic = addPage(QStringLiteral("基本试验项目"));
    ui::EditorGrid dates = addGroup(tsBasic, QStringLiteral("日期"), dsMain, 3);
    dbdtSYRQ = dates.add<ui::DbDateEdit>(0, 0, QStringLiteral("试验日期"), QStringLiteral("SYRQ"), true);
    // Returns the editors of the group. They are needed below for locking the results and
    // connecting the handlers, so this call has to come first.
    loss = addLossOnIgnitionGroup(tsBasic);
    ui::EditorGrid fineness = addGroup(tsBasic, QStringLiteral("细度"), dsMain, 4);
    SHIYZ = fineness.add<ui::DbEdit>(0, 0, QStringLiteral("试样重量(g)"), QStringLiteral("SHIYZ"));
    SHAYZ = fineness.add<ui::DbEdit>(0, 1, QStringLiteral("筛余物重量(g)"), QStringLiteral("SHAYZ"));
    JZXX = fineness.add<ui::DbEdit>(0, 2, QStringLiteral("校正系数"), QStringLiteral("JZXX"));
    SY = fineness.add<ui::DbEdit>(0, 3, QStringLiteral("筛余%"), QStringLiteral("SY"));
    ui::EditorGrid water = addGroup(tsBasic, QStringLiteral("需水量比"), dsMain, 3);
    W1 = water.add<ui::DbEdit>(0, 0, QStringLiteral("试验样品需水量(ml)"), QStringLiteral("W1"));
    W2 = water.add<ui::DbEdit>(0, 1, QStringLiteral("对比样品需水量(ml)"), QStringLiteral("W2"));
    W1_W2 = water.add<ui::DbEdit>(0, 2, QStringLiteral("需水量比(%)"), QStringLiteral("W1_W2"));
    ui::EditorGrid soundness = addGroup(tsBasic, QStringLiteral("体积安定性"), dsMain, 3);
    A1 = soundness.add<ui::DbEdit>(0, 0, QStringLiteral("A1"), QStringLiteral("A1"));
    B1 = soundness.add<ui::DbEdit>(0, 1, QStringLiteral("B1"), QStringLiteral("B1"));
    B1A1 = soundness.add<ui::DbEdit>(0, 2, QStringLiteral("B1-A1"), QStringLiteral("B1A1"));
    A2 = soundness.add<ui::DbEdit>(1, 0, QStringLiteral("A2"), QStringLiteral("A2"));
    B2 = soundness.add<ui::DbEdit>(1, 1, QStringLiteral("B2"), QStringLiteral("B2"));
    B2A2 = soundness.add<ui::DbEdit>(1, 2, QStringLiteral("B2-A2"), QStringLiteral("B2A2"));
    ADX = soundness.add<ui::DbEdit>(2, 0, QStringLiteral("平均值"), QStringLiteral("ADX"));

    tsOther = addPage(QStringLiteral("其他试验项目"));
    ui::EditorGrid other = addGroup(tsOther, QStringLiteral("其他"), dsMain, 2);
    HSL = other.add<ui::DbEdit>(0, 0, QStringLiteral("含水量"), QStringLiteral("HSL"));
    SFHG = other.add<ui::DbComboBox>(0, 1, QStringLiteral("是否合格"), QStringLiteral("SFHG"));
    SFHG->addItems(
        {QString(), QStringLiteral("0   检验中"), QStringLiteral("1   合格"), QStringLiteral("2   不合格")});
    QT = other.add<ui::DbEdit>(1, 0, QStringLiteral("其他"), QStringLiteral("QT"), false, 2);
    JL = other.add<ui::DbEdit>(2, 0, QStringLiteral("结论"), QStringLiteral("JL"), false, 2);

    // Covers the computed fields, which the handlers fill; it has to follow the creation of every
    // editor named here.
    showOnly({loss.result1, loss.result2, loss.mean, SY, W1_W2, B1A1, B2A2, ADX});

    onEnter(loss.ignited1, [this] { SSL_SHZ1KeyDown(); });
    onEnter(loss.ignited2, [this] { SSL_SHZ2KeyDown(); });
    // The correction factor is the trigger for the residue. After a change to either mass, the
    // percentage is renewed when this field is next left.
    onExit(JZXX, [this] { JZXXExit(); });
    onExit(W2, [this] { W2Exit(); });
    onExit(B1, [this] { B1Exit(); });
    onExit(B2, [this] { B2Exit(); });
}

void TfrmQMcoalAsh::newTestPresets() {
    // Pairs a field of the new row with the name of the parameter that supplies its starting
    // value. Three sample masses and the water of the test sample are preset; the readings taken
    // during the test are left to the user.
    presetFromParameters({{"SSL_SYZ1", "QM_FMHSY_SYZL1"},
                          {"SSL_SYZ2", "QM_FMHSY_SYZL2"},
                          {"SHIYZ", "QM_FMHSY_SYZL3"},
                          {"W1", "QM_FMHSY_SYZL4"}});
}

// The residue is a percentage: the quotient times 100 and the correction factor.
void TfrmQMcoalAsh::JZXXExit() {
    if (!qryMain.editing())
        return;
    const auto mass = numberIn(SHIYZ);
    const auto residue = numberIn(SHAYZ);
    // An incomplete pair leaves the earlier percentage in place.
    if (!mass || !residue)
        return;
    const long double factor = lib::ReadNumber(JZXX->text());
    // A residue of 0.8 on a mass of 10 with a factor of 1.05 gives 0.8 / 10 × 100 × 1.05 = 8.4.
    put(SY, fre1(lib::DivideNumbers(*residue, *mass) * 100 * factor));
}

// The water demand ratio is a percentage.
void TfrmQMcoalAsh::W2Exit() {
    if (!qryMain.editing())
        return;
    const auto test = numberIn(W1);
    const auto reference = numberIn(W2);
    // The reference sample is the divisor: 119 ml against 125 ml gives 95.2. If one is missing,
    // the old ratio stays.
    if (test && reference)
        put(W1_W2, fre1(lib::DivideNumbers(*test, *reference) * 100));
}

void TfrmQMcoalAsh::B1Exit() {
    if (!qryMain.editing())
        return;
    const auto a = numberIn(A1);
    const auto b = numberIn(B1);
    // Writes the first increase alone. The mean belongs to B2Exit, so after a correction here it
    // is renewed when B2 is next left.
    if (a && b)
        put(B1A1, fre1(*b - *a));
}

void TfrmQMcoalAsh::B2Exit() {
    if (!qryMain.editing())
        return;
    const auto a = numberIn(A2);
    const auto b = numberIn(B2);
    if (!a || !b)
        return;
    put(B2A2, fre1(*b - *a));
    // Averages the two increases as displayed, 2.0 and 3.0 giving 2.5. The second one has just
    // been written above; the first must already have been computed by B1Exit, so the pairs are
    // meant to be filled in order.
    put(ADX, fre1((lib::ReadNumber(B1A1->text()) + lib::ReadNumber(B2A2->text())) / 2));
}

}  // namespace torva::quality
