/*
 * Builds the stone test form and calculates its results. The sample mass and the sieve table
 * belong to qrySieve, the remaining tests to dsMain, and each handler checks that its own dataset
 * is being edited. The Enter handlers also lead the tester through the form: from the pan mass to
 * the needle-shaped particles, through the three crushing runs, and on to the apparent density.
 * Later steps use the rounded figures shown by earlier ones, for the maximum size as well as for
 * the crushing mean.
 */
#include "quality/UQMstone.h"

#include "framework/core/Udm.h"
#include "framework/lib/UpubMaths.h"
#include "framework/ui/messages.h"

#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>

namespace torva::quality {

namespace {

constexpr char16_t kSieveSql[] = uR"(select * from QS_SHISY_SFX where sybh = :sybh)";
constexpr char16_t kNoDecimals[] = u"输入的数据不能含有小数！";
constexpr char16_t kCrushingOver[] = u"压碎指标值超标！";
// The crushing value passes up to 10 %.
constexpr long double kCrushingLimit = 10.0L;

// Runs from coarse to fine with the pan last. kSizes and the Sieve enumeration follow the same
// positions, so a sieve added here has to be added to both at the same place.
constexpr std::array<const char*, TfrmQMstone::kSieves> kSuffixes = {"500", "400", "315", "250", "200",
                                                                     "160", "100", "050", "025", "SD"};
constexpr std::array<const char*, TfrmQMstone::kSieves> kSizes = {"50.0", "40.0", "31.5", "25.0", "20.0",
                                                                  "16.0", "10.0", "5.00", "2.50", "筛底"};
// Positions in the running sums, equal to the indices of kSuffixes. Only the sieves that decide
// the maximum size are looked up; s500 and s400 hold the first two places so that the others count
// correctly.
enum Sieve { s500, s400, s315, s250, s200, s160, s100 };

QString fre1(long double value) {
    return lib::FormatRoundEven(1, double(value));
}

// The masses of the flaky-particle and crushing tests are whole grams.
long long wholeGrams(const QLineEdit* field) {
    bool ok = false;
    const long long value = field->text().trimmed().toLongLong(&ok);
    // Text such as 12.5 or a blank does not convert and is reported by exception, so one catch in
    // the caller covers several fields. Both callers test for blanks first and turn the exception
    // into a warning.
    if (!ok)
        throw std::invalid_argument(QString::fromUtf16(kNoDecimals).toStdString());
    return value;
}

}  // namespace

// The dataset is declared ahead of the data source that points to it, so it outlives that source.
// Keep that order in the class.
TfrmQMstone::TfrmQMstone(QWidget* parent)
    : TfrmQMtestBase(parent, QStringLiteral("QS_SHISY"), QStringLiteral("石子")),
      qrySieve(this),
      dsSieve(&qrySieve, this) {
    setObjectName(QStringLiteral("frmQMstone"));
    setWindowTitle(QStringLiteral("石子试验"));

    tsSieve = addPage(QStringLiteral("筛分析"));
    ui::EditorGrid dates = addGroup(tsSieve, QStringLiteral("日期"), dsMain, 3);
    dbdtSYRQ = dates.add<ui::DbDateEdit>(0, 0, QStringLiteral("试验日期"), QStringLiteral("SYRQ"), true);
    ui::EditorGrid sieve = addGroup(tsSieve, QStringLiteral("筛分析"), dsSieve, 3);
    SYZL = sieve.add<ui::DbEdit>(0, 0, QStringLiteral("试样重量(g)"), QStringLiteral("SYZL"));
    // Below the sample mass the analysis is a table: a row per sieve, a column per quantity.
    QGridLayout* table = sieve.grid();
    const auto cell = [&](int row, int column, const QString& field) {
        auto* edit = ui::boundEditor<ui::DbEdit>(sieve.page(), &dsSieve, field, sieve.nameOf(field));
        table->addWidget(edit, row, column);
        return edit;
    };
    // The sample mass occupies row 0 of the same grid, so the headings go to row 1 and the sieves
    // start at row 2.
    int column = 1;
    for (const char16_t* caption : {u"分计筛余重量", u"分计筛余百分率", u"累计筛余百分率"})
        table->addWidget(new QLabel(QString::fromUtf16(caption), sieve.page()), 1, column++, Qt::AlignCenter);
    for (size_t i = 0; i < size_t(kSieves); ++i) {
        const QString suffix = QString::fromLatin1(kSuffixes[i]);
        const int row = int(i) + 2;
        table->addWidget(new QLabel(QString::fromUtf8(kSizes[i]), sieve.page()), row, 0,
                         Qt::AlignRight | Qt::AlignVCenter);
        FJSYL[i] = cell(row, 1, QStringLiteral("FJSYL") + suffix);
        FJSY[i] = cell(row, 2, QStringLiteral("FJSY") + suffix);
        LJSY[i] = cell(row, 3, QStringLiteral("LJSY") + suffix);
        FJSY[i]->keepReadOnly = true;
        LJSY[i]->keepReadOnly = true;
    }

    tsBasic = addPage(QStringLiteral("基本试验项目"));
    ui::EditorGrid clayGroup = addGroup(tsBasic, QStringLiteral("含泥量"), dsMain, 3);
    HNL_SYZL1 = clayGroup.add<ui::DbEdit>(0, 0, QStringLiteral("试样重量1"), QStringLiteral("HNL_SYZL1"));
    HNL_XJHGZ1 = clayGroup.add<ui::DbEdit>(0, 1, QStringLiteral("洗净烘干重1"), QStringLiteral("HNL_XJHGZ1"));
    HNL_HNL1 = clayGroup.add<ui::DbEdit>(0, 2, QStringLiteral("含泥量1(%)"), QStringLiteral("HNL_HNL1"));
    HNL_SYZL2 = clayGroup.add<ui::DbEdit>(1, 0, QStringLiteral("试样重量2"), QStringLiteral("HNL_SYZL2"));
    HNL_XJHGZ2 = clayGroup.add<ui::DbEdit>(1, 1, QStringLiteral("洗净烘干重2"), QStringLiteral("HNL_XJHGZ2"));
    HNL_HNL2 = clayGroup.add<ui::DbEdit>(1, 2, QStringLiteral("含泥量2(%)"), QStringLiteral("HNL_HNL2"));
    HNL_PJHNL = clayGroup.add<ui::DbEdit>(2, 0, QStringLiteral("平均值(%)"), QStringLiteral("HNL_PJHNL"));
    ui::EditorGrid lumpGroup = addGroup(tsBasic, QStringLiteral("泥块含量"), dsMain, 3);
    NKHL_YSYZ50 = lumpGroup.add<ui::DbEdit>(0, 0, QStringLiteral("试样重量1"), QStringLiteral("NKHL_YSYZ50"));
    NKHL_YSYZ25 = lumpGroup.add<ui::DbEdit>(0, 1, QStringLiteral("洗后重量1"), QStringLiteral("NKHL_YSYZ25"));
    NKHL_YNKHL =
        lumpGroup.add<ui::DbEdit>(0, 2, QStringLiteral("泥块含量1(%)"), QStringLiteral("NKHL_YNKHL"));
    NKHL_ESYZ50 = lumpGroup.add<ui::DbEdit>(1, 0, QStringLiteral("试样重量2"), QStringLiteral("NKHL_ESYZ50"));
    NKHL_ESYZ25 = lumpGroup.add<ui::DbEdit>(1, 1, QStringLiteral("洗后重量2"), QStringLiteral("NKHL_ESYZ25"));
    NKHL_ENKHL =
        lumpGroup.add<ui::DbEdit>(1, 2, QStringLiteral("泥块含量2(%)"), QStringLiteral("NKHL_ENKHL"));
    NKHL_PJNKHL = lumpGroup.add<ui::DbEdit>(2, 0, QStringLiteral("平均值(%)"), QStringLiteral("NKHL_PJNKHL"));
    ui::EditorGrid flaky = addGroup(tsBasic, QStringLiteral("针片状含量"), dsMain, 3);
    ZPZ_SYZL = flaky.add<ui::DbEdit>(0, 0, QStringLiteral("试样重量"), QStringLiteral("ZPZ_SYZL"));
    ZPZ_ZZKLZ = flaky.add<ui::DbEdit>(0, 1, QStringLiteral("针状颗粒重"), QStringLiteral("ZPZ_ZZKLZ"));
    ZPZ_PZKLZ = flaky.add<ui::DbEdit>(0, 2, QStringLiteral("片状颗粒重"), QStringLiteral("ZPZ_PZKLZ"));
    ZPZ_ZPZZZ = flaky.add<ui::DbEdit>(1, 0, QStringLiteral("针片状总重"), QStringLiteral("ZPZ_ZPZZZ"));
    ZPZ_ZPZHL = flaky.add<ui::DbEdit>(1, 1, QStringLiteral("针片状含量(%)"), QStringLiteral("ZPZ_ZPZHL"));
    ui::EditorGrid crushing = addGroup(tsBasic, QStringLiteral("压碎指标值"), dsMain, 3);
    for (size_t i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        YS_SYZL[i] = crushing.add<ui::DbEdit>(int(i), 0, QStringLiteral("试样重量") + n,
                                              QStringLiteral("YS_SYZL") + n);
        YS_SYSYZL[i] = crushing.add<ui::DbEdit>(int(i), 1, QStringLiteral("筛余重量") + n,
                                                QStringLiteral("YS_SYSYZL") + n);
        YS_ZBZ[i] =
            crushing.add<ui::DbEdit>(int(i), 2, QStringLiteral("压碎指标") + n, QStringLiteral("YS_ZBZ") + n);
        YS_SYZL[i]->keepReadOnly = true;
        YS_ZBZ[i]->keepReadOnly = true;
    }
    YS_PJZBZ = crushing.add<ui::DbEdit>(3, 0, QStringLiteral("平均值(%)"), QStringLiteral("YS_PJZBZ"));

    tsOther = addPage(QStringLiteral("其他试验项目"));
    ui::EditorGrid other = addGroup(tsOther, QStringLiteral("其他"), dsMain, 3);
    const std::pair<const char16_t*, const char16_t*> further[] = {
        {u"表观密度", u"BGMD"},    {u"堆积密度", u"DJMD"},    {u"含水率", u"HSL"},
        {u"有机物含量", u"YJWHL"}, {u"坚固性", u"JGX"},       {u"碱活性试验", u"JHXSY"},
        {u"空隙率", u"KXL"},       {u"氯离子含量", u"LLZHL"}, {u"抗压强度试验", u"KYQDSY"},
        {u"最大粒径", u"ZDLJ"}};
    for (const auto& [caption, field] : further) {
        auto* edit = other.add<ui::DbEdit>(QString::fromUtf16(caption), QString::fromUtf16(field));
        edit->keepReadOnly = true;
        // These two editors are needed later: BGMD receives the focus after the crushing test and
        // ZDLJ receives the calculated maximum size.
        if (edit->fieldName() == QLatin1String("BGMD"))
            BGMD = edit;
        if (edit->fieldName() == QLatin1String("ZDLJ"))
            ZDLJ = edit;
    }
    // Ten fields in three columns take rows 0 to 3, so the conclusion stands in row 4. Three more
    // fields above would reach it.
    JL = other.add<ui::DbEdit>(4, 0, QStringLiteral("结论"), QStringLiteral("JL"), false, 3);

    // The sample masses come with the menu node's defaults; the results are computed.
    showOnly({HNL_SYZL1, HNL_SYZL2, NKHL_YSYZ50, NKHL_ESYZ50, ZPZ_SYZL, HNL_HNL1, HNL_HNL2, HNL_PJHNL,
              NKHL_YNKHL, NKHL_ENKHL, NKHL_PJNKHL, ZPZ_ZPZZZ, ZPZ_ZPZHL, YS_PJZBZ});

    dsSieve.setAutoEdit(false);
    addTestRows(qrySieve, QStringLiteral("QS_SHISY_SFX"), QString::fromUtf16(kSieveSql));
    reportDatasets.push_back({QStringLiteral("rdSieve"), &qrySieve});

    onEnter(FJSYL[kSieves - 1], [this] { FJSYLSDKeyDown(); });
    // The next input after the pan lies on another page, so the move is set explicitly.
    enterMovesTo(FJSYL[kSieves - 1], ZPZ_ZZKLZ);
    onEnter(ZPZ_PZKLZ, [this] { ZPZ_PZKLZKeyDown(); });
    onEnter(HNL_XJHGZ1, [this] { HNL_XJHGZ1KeyDown(); });
    onEnter(HNL_XJHGZ2, [this] { HNL_XJHGZ2KeyDown(); });
    onEnter(NKHL_YSYZ25, [this] { NKHL_YSYZ25KeyDown(); });
    onEnter(NKHL_ESYZ25, [this] { NKHL_ESYZ25KeyDown(); });
    // The run number is captured by value, since each of the three lambdas must keep its own.
    for (int run = 1; run <= 3; ++run)
        onEnter(YS_SYSYZL[size_t(run - 1)], [this, run] { YS_SYSYZLKeyDown(run); });
}

TfrmQMtestBase::TwoRuns TfrmQMstone::clay() const {
    return {HNL_SYZL1,
            HNL_XJHGZ1,
            HNL_HNL1,
            HNL_SYZL2,
            HNL_XJHGZ2,
            HNL_HNL2,
            HNL_PJHNL,
            0.2L,
            QStringLiteral("两次试验的含泥量之差超过0.2%，所以试验不合格"),
            true,
            true,
            QString(),
            QStringLiteral("输入的数据必须为整形！")};
}

// Shares the 0.2 allowance with clay, but passes a different second flag and no text for masses
// that are not whole.
TfrmQMtestBase::TwoRuns TfrmQMstone::lumps() const {
    return {NKHL_YSYZ50, NKHL_YSYZ25, NKHL_YNKHL,
            NKHL_ESYZ50, NKHL_ESYZ25, NKHL_ENKHL,
            NKHL_PJNKHL, 0.2L,        QStringLiteral("两次试验的泥块含量之差超过0.2%，所以试验不合格"),
            true,        false,       QString(),
            QString()};
}

// The sample mass is a field of the sieve row, so the preset goes to qrySieve. FJSYLSDKeyDown
// divides by it, so it has to be there before the masses are worked out.
void TfrmQMstone::newTestPresets() {
    qrySieve.setValue(QStringLiteral("SYZL"), core::ReadParmInt(QStringLiteral("QM_STONE_SYZL1")));
}

void TfrmQMstone::FJSYLSDKeyDown() {
    if (!qrySieve.editing())
        return;
    const long double sample = lib::ReadNumber(SYZL->text());
    for (size_t i = 0; i < size_t(kSieves); ++i) {
        // A sieve with no mass is passed over and its percentage left as it stands. For a 5000 g
        // sample, 250 g gives 5.0.
        const auto mass = numberIn(FJSYL[i]);
        if (mass)
            put(FJSY[i], fre1(lib::DivideNumbers(*mass, sample) * 100));
    }
    // Running sums of the shown percentages, coarsest first.
    std::array<long double, kSieves> running{};
    long double sum = 0;
    for (size_t i = 0; i < size_t(kSieves); ++i) {
        // Sums the one-decimal percentages as shown, so the cumulative column agrees with the one
        // beside it. A blank counts as 0 and gets no cumulative of its own, but its place in
        // running still carries the sum of the coarser sieves for the size decision.
        const auto shown = numberIn(FJSY[i]);
        sum += shown ? *shown : 0;
        running[i] = sum;
        if (shown)
            put(LJSY[i], lib::WholeNumber(sum));
    }
    // The largest sieve that holds back more than the allowance names the maximum size.
    QString size = running[s100] <= 15 ? QStringLiteral("10") : QStringLiteral("16");
    // Goes from fine to coarse so that the coarser sieve has the last word. The sums grow towards
    // the fine end, so in reverse order a fine sieve would overwrite the right answer. With sums
    // of 50 on 16.0, 25 on 20.0, 3 on 25.0 and 0 on 31.5 the size goes 20, 25, 25 and stays 25.
    const std::tuple<Sieve, long double, const char*, const char*> steps[] = {
        {s160, 10, "16", "20"}, {s200, 10, "20", "25"}, {s250, 5, "25", "31.5"}, {s315, 5, "31.5", "40"}};
    for (const auto& [sieve, allowance, within, over] : steps) {
        // This is the sum before it is rounded for display: 10.3 shows as 10 in the table but is
        // over an allowance of 10. A sum of 0 leaves the size alone.
        const long double c = running[size_t(sieve)];
        if (c > 0 && exactUnits(c) <= exactUnits(allowance))
            size = QString::fromLatin1(within);
        else if (exactUnits(c) > exactUnits(allowance))
            size = QString::fromLatin1(over);
    }
    put(ZDLJ, size);
}

void TfrmQMstone::ZPZ_PZKLZKeyDown() {
    if (!qryMain.editing())
        return;
    // Either field still blank means the input is unfinished, so nothing is calculated and no
    // warning appears.
    if (ZPZ_ZZKLZ->text().trimmed().isEmpty() || ZPZ_PZKLZ->text().trimmed().isEmpty())
        return;
    try {
        // Both masses are converted before anything is put, so a bad one leaves the old total and
        // content in place.
        const long long total = wholeGrams(ZPZ_ZZKLZ) + wholeGrams(ZPZ_PZKLZ);
        put(ZPZ_ZPZZZ, QString::number(total));
        // 40 g and 30 g make 70 g, which is 3.5 % of a 2000 g sample.
        put(ZPZ_ZPZHL, fre1(lib::DivideNumbers(total, lib::ReadNumber(ZPZ_SYZL->text())) * 100));
    } catch (const std::invalid_argument&) {
        ui::warning(QString::fromUtf16(kNoDecimals));
        // The focus goes to the second mass whichever of the two was refused.
        focusLater(ZPZ_PZKLZ);
    }
}

void TfrmQMstone::YS_SYSYZLKeyDown(int run) {
    if (!qryMain.editing())
        return;
    // Runs are counted from 1 and the editor arrays from 0.
    const size_t i = size_t(run - 1);
    if (YS_SYZL[i]->text().trimmed().isEmpty() || YS_SYSYZL[i]->text().trimmed().isEmpty())
        return;
    try {
        const long long sample = wholeGrams(YS_SYZL[i]);
        const long long retained = wholeGrams(YS_SYSYZL[i]);
        // The index is the share that was crushed through the sieve: 3000 g with 2760 g retained
        // gives 240 / 3000 = 8.0 %.
        put(YS_ZBZ[i], fre1(lib::DivideNumbers(sample - retained, sample) * 100));
    } catch (const std::invalid_argument&) {
        ui::warning(QString::fromUtf16(kNoDecimals));
        focusLater(YS_SYSYZL[i]);
        return;
    }
    // The first two runs only pass the focus on. The mean is formed on the third, so a later
    // correction to an earlier run reaches it only after Enter in the third again.
    if (run < 3) {
        focusLater(YS_SYSYZL[i + 1]);
        return;
    }
    long double sum = 0;
    // Reads the three rounded results back from their editors, so the first two runs must already
    // be calculated: 8.0, 9.0 and 10.0 give 9.0.
    for (ui::DbEdit* result : YS_ZBZ) sum += lib::ReadNumber(result->text());
    const QString mean = fre1(sum / 3);
    put(YS_PJZBZ, mean);
    // The shown mean is judged: 10.0 passes.
    if (exactUnits(lib::ReadNumber(mean)) > exactUnits(kCrushingLimit)) {
        // A mean of 10.1 brings the warning but stays in its field; the focus returns to the third
        // mass and does not move on.
        ui::warning(QString::fromUtf16(kCrushingOver));
        focusLater(YS_SYSYZL[2]);
        return;
    }
    focusLater(BGMD);
}

}  // namespace torva::quality
