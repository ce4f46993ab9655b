/*
 * Builds the sand test form and calculates its results over two datasets: the sieve table is bound
 * to qrySieve, and the rest, including the sample mass the sieve runs divide by, to dsMain.
 * Handlers fire from the last input of a run and pass a run index to one shared routine per
 * quantity. Inputs and earlier results are read back from the editors, so order matters: the first
 * sieve run comes before the second, and the mean apparent density before the second bulk density,
 * whose void ratio needs it.
 */
#include "quality/UQMsand.h"

#include "framework/lib/UpubMaths.h"
#include "framework/ui/messages.h"

#include <QGridLayout>
#include <QLabel>

#include <cstdlib>

namespace torva::quality {

namespace {

constexpr char16_t kSieveSql[] = uR"(select * from QS_SHASY_SFX where sybh = :sybh)";
constexpr char16_t kBalance1[] = u"第一次筛分析前后砂总量之差超过1%，所以试验不合格";
constexpr char16_t kBalance2[] = u"第二次筛分析前后砂总量之差超过1%，所以试验不合格";
constexpr char16_t kModuliApart[] = u"两次细度模数之差超过0.2%，所以试验不合格";
constexpr char16_t kBulkNotANumber[] = u"\"堆积密度试验\"中输入的数据必须为数字型";
// Two runs' fineness moduli agree when less than 0.2 apart.
constexpr long double kModuliBound = 0.2L;

// The order runs from coarse to fine with the pan last, and sieveRun depends on it: index 0 is the
// 5.00 mm sieve and index 6 the pan. kSizes must keep the same order, as it labels the same
// columns.
constexpr std::array<const char*, TfrmQMsand::kSieves> kSuffixes = {"500",  "250",  "125", "0630",
                                                                    "0315", "0160", "SD"};
constexpr std::array<const char*, TfrmQMsand::kSieves> kSizes = {"5.00",  "2.50",  "1.25", "0.630",
                                                                 "0.315", "0.160", "筛底"};

// The water-temperature correction of the apparent density, by °C; 0 for another text.
long double temperatureCorrection(const QString& text) {
    // The cases cover the temperatures the constructor offers in BGMD_SN, 15 to 25. Blank text
    // fails the conversion and counts as no correction. At 20 °C the result 0.005 takes 5 kg/m³
    // off the density before it is rounded.
    bool ok = false;
    const int t = text.trimmed().toInt(&ok);
    if (!ok)
        return 0;
    switch (t) {
        case 15:
            return 0.002L;
        case 16:
        case 17:
            return 0.003L;
        case 18:
        case 19:
            return 0.004L;
        case 20:
        case 21:
            return 0.005L;
        case 22:
        case 23:
            return 0.006L;
        case 24:
            return 0.007L;
        case 25:
            return 0.008L;
        default:
            return 0;
    }
}

// A density in kg/m³ to the nearest ten.
QString tens(long double density) {
    // Rounds in units of ten and writes the last zero back as a character: 2634 becomes 263.4,
    // then 263, then 2630.
    return lib::WholeNumber(density / 10) + QLatin1Char('0');
}

}  // namespace

// In the class qrySieve is declared before dsSieve, so it is constructed first and destroyed last,
// and dsSieve's pointer to it holds throughout. Keep that order.
TfrmQMsand::TfrmQMsand(QWidget* parent)
    : TfrmQMtestBase(parent, QStringLiteral("QS_SHASY"), QStringLiteral("黄砂")),
      qrySieve(this),
      dsSieve(&qrySieve, this) {
    setObjectName(QStringLiteral("frmQMsand"));
    setWindowTitle(QStringLiteral("黄砂试验"));

    tsSieve = addPage(QStringLiteral("筛分析"));
    ui::EditorGrid dates = addGroup(tsSieve, QStringLiteral("试样"), dsMain, 3);
    dbdtSYRQ = dates.add<ui::DbDateEdit>(0, 0, QStringLiteral("试验日期"), QStringLiteral("SYRQ"), true);
    YPZL = dates.add<ui::DbEdit>(0, 1, QStringLiteral("试样重量(g)"), QStringLiteral("YPZL"));
    // The sieve analysis as a table: a column per sieve, a row per quantity of each run.
    ui::EditorGrid sieve = addGroup(tsSieve, QStringLiteral("筛分析"), dsSieve, 1);
    QGridLayout* table = sieve.grid();
    // Places an editor of the sieve row straight into the table, without a caption of its own,
    // because the headings are shared by whole rows and columns. Column 0 holds the run, column 1
    // the quantity, and the sieves begin at column 2.
    const auto cell = [&](int row, int column, const QString& field) {
        auto* edit = ui::boundEditor<ui::DbEdit>(sieve.page(), &dsSieve, field, sieve.nameOf(field));
        table->addWidget(edit, row, column);
        return edit;
    };
    const auto label = [&](int row, int column, const QString& text, int rows = 1) {
        table->addWidget(new QLabel(text, sieve.page()), row, column, rows, 1,
                         Qt::AlignRight | Qt::AlignVCenter);
    };
    for (size_t i = 0; i < size_t(kSieves); ++i)
        table->addWidget(new QLabel(QString::fromUtf8(kSizes[i]), sieve.page()), 0, int(i) + 2,
                         Qt::AlignCenter);
    // Each run takes four rows, the first 1 to 4 and the second 5 to 8, which leaves 9 and 10 for
    // the means. The prefix Y or E tells the runs' fields apart, as in YFJSYZL500 and EFJSYZL500.
    for (size_t r = 0; r < 2; ++r) {
        const QString prefix = r == 0 ? QStringLiteral("Y") : QStringLiteral("E");
        const int row = 1 + int(r) * 4;
        label(row, 0, r == 0 ? QStringLiteral("第一次") : QStringLiteral("第二次"), 4);
        label(row, 1, QStringLiteral("分计筛余重量"));
        label(row + 1, 1, QStringLiteral("分计筛余百分率"));
        label(row + 2, 1, QStringLiteral("累计筛余百分率"));
        label(row + 3, 1, QStringLiteral("细度模数"));
        for (size_t i = 0; i < size_t(kSieves); ++i) {
            const QString suffix = QString::fromLatin1(kSuffixes[i]);
            const int column = int(i) + 2;
            runs[r].masses[i] = cell(row, column, prefix + QStringLiteral("FJSYZL") + suffix);
            runs[r].percentages[i] = cell(row + 1, column, prefix + QStringLiteral("FJSYBFL") + suffix);
            runs[r].cumulatives[i] = cell(row + 2, column, prefix + QStringLiteral("LJSYBFL") + suffix);
            runs[r].percentages[i]->keepReadOnly = true;
            runs[r].cumulatives[i]->keepReadOnly = true;
        }
        runs[r].modulus = cell(row + 3, 2, prefix + QStringLiteral("XDMS"));
        runs[r].modulus->keepReadOnly = true;
    }
    label(9, 0, QStringLiteral("平均"), 2);
    label(9, 1, QStringLiteral("累计筛余百分率"));
    label(10, 1, QStringLiteral("细度模数"));
    for (size_t i = 0; i < size_t(kSieves); ++i) {
        PJ[i] = cell(9, int(i) + 2, QStringLiteral("PJ") + QString::fromLatin1(kSuffixes[i]));
        PJ[i]->keepReadOnly = true;
    }
    PJXDMS = cell(10, 2, QStringLiteral("PJXDMS"));
    PJXDMS->keepReadOnly = true;

    tsOther1 = addPage(QStringLiteral("其他试验项目1"));
    ui::EditorGrid clayGroup = addGroup(tsOther1, QStringLiteral("含泥量"), dsMain, 3);
    HNL_SYZL1 = clayGroup.add<ui::DbEdit>(0, 0, QStringLiteral("试样重量1"), QStringLiteral("HNL_SYZL1"));
    HNL_HGZ1 = clayGroup.add<ui::DbEdit>(0, 1, QStringLiteral("烘干重量1"), QStringLiteral("HNL_HGZ1"));
    HNL_HNL1 = clayGroup.add<ui::DbEdit>(0, 2, QStringLiteral("含泥量1(%)"), QStringLiteral("HNL_HNL1"));
    HNL_SYZL2 = clayGroup.add<ui::DbEdit>(1, 0, QStringLiteral("试样重量2"), QStringLiteral("HNL_SYZL2"));
    HNL_HGZ2 = clayGroup.add<ui::DbEdit>(1, 1, QStringLiteral("烘干重量2"), QStringLiteral("HNL_HGZ2"));
    HNL_HNL2 = clayGroup.add<ui::DbEdit>(1, 2, QStringLiteral("含泥量2(%)"), QStringLiteral("HNL_HNL2"));
    HNL_PJHNL = clayGroup.add<ui::DbEdit>(2, 0, QStringLiteral("平均值(%)"), QStringLiteral("HNL_PJHNL"));
    ui::EditorGrid lumpGroup = addGroup(tsOther1, QStringLiteral("泥块含量"), dsMain, 3);
    NKHL_SYZL1 = lumpGroup.add<ui::DbEdit>(0, 0, QStringLiteral("试样重量1"), QStringLiteral("NKHL_SYZL1"));
    NKHL_HGZ1 = lumpGroup.add<ui::DbEdit>(0, 1, QStringLiteral("烘干重量1"), QStringLiteral("NKHL_HGZ1"));
    NKHL_HNL1 = lumpGroup.add<ui::DbEdit>(0, 2, QStringLiteral("泥块含量1(%)"), QStringLiteral("NKHL_HNL1"));
    NKHL_SYZL2 = lumpGroup.add<ui::DbEdit>(1, 0, QStringLiteral("试样重量2"), QStringLiteral("NKHL_SYZL2"));
    NKHL_HGZ2 = lumpGroup.add<ui::DbEdit>(1, 1, QStringLiteral("烘干重量2"), QStringLiteral("NKHL_HGZ2"));
    NKHL_HNL2 = lumpGroup.add<ui::DbEdit>(1, 2, QStringLiteral("泥块含量2(%)"), QStringLiteral("NKHL_HNL2"));
    NKHL_PJHNL = lumpGroup.add<ui::DbEdit>(2, 0, QStringLiteral("平均值(%)"), QStringLiteral("NKHL_PJHNL"));
    ui::EditorGrid apparent = addGroup(tsOther1, QStringLiteral("表观密度"), dsMain, 4);
    // The two names differ in spelling, SHRLPZ against SHRLBZ, so they are listed whole and not
    // composed from the run number like their neighbours.
    const char* water[] = {"BGMD_SHRLPZ1", "BGMD_SHRLBZ2"};
    for (size_t r = 0; r < 2; ++r) {
        const QString n = QString::number(r + 1);
        BGMD_SYHGZ[r] = apparent.add<ui::DbEdit>(int(r), 0, QStringLiteral("烘干试样重") + n,
                                                 QStringLiteral("BGMD_SYHGZ") + n);
        BGMD_WATER[r] = apparent.add<ui::DbEdit>(int(r), 1, QStringLiteral("水及容量瓶重") + n,
                                                 QString::fromLatin1(water[r]));
        BGMD_SYSRLBZ[r] = apparent.add<ui::DbEdit>(int(r), 2, QStringLiteral("试样水及容量瓶重") + n,
                                                   QStringLiteral("BGMD_SYSRLBZ") + n);
        BGMD_BGMD[r] = apparent.add<ui::DbEdit>(int(r), 3, QStringLiteral("表观密度") + n,
                                                QStringLiteral("BGMD_BGMD") + n);
        BGMD_BGMD[r]->keepReadOnly = true;
        BGMD_SYHGZ[r]->keepReadOnly = true;
    }
    BGMD_SN = apparent.add<ui::DbComboBox>(2, 0, QStringLiteral("水温(℃)"), QStringLiteral("BGMD_SN"));
    // The blank entry lets the temperature be unset, a state that apparentDensity checks before it
    // calculates the second run.
    BGMD_SN->addItem(QString());
    for (int t = 15; t <= 25; ++t) BGMD_SN->addItem(QString::number(t));
    BGMD_PJBGMD =
        apparent.add<ui::DbEdit>(2, 1, QStringLiteral("平均表观密度"), QStringLiteral("BGMD_PJBGMD"));
    ui::EditorGrid bulk = addGroup(tsOther1, QStringLiteral("堆积密度"), dsMain, 4);
    for (size_t r = 0; r < 2; ++r) {
        const QString n = QString::number(r + 1);
        DJMD_RLTHSZ[r] = bulk.add<ui::DbEdit>(int(r), 0, QStringLiteral("容量筒和砂重") + n,
                                              QStringLiteral("DJMD_RLTHSZ") + n);
        DJMD_RLTZ[r] =
            bulk.add<ui::DbEdit>(int(r), 1, QStringLiteral("容量筒重") + n, QStringLiteral("DJMD_RLTZ") + n);
        DJMD_RLTRJ[r] = bulk.add<ui::DbEdit>(int(r), 2, QStringLiteral("容量筒容积(L)") + n,
                                             QStringLiteral("DJMD_RLTRJ") + n);
        DJMD_DJMD[r] =
            bulk.add<ui::DbEdit>(int(r), 3, QStringLiteral("堆积密度") + n, QStringLiteral("DJMD_DJMD") + n);
        DJMD_RLTRJ[r]->keepReadOnly = true;
        DJMD_DJMD[r]->keepReadOnly = true;
    }
    DJMD_PJDJMD = bulk.add<ui::DbEdit>(2, 0, QStringLiteral("平均堆积密度"), QStringLiteral("DJMD_PJDJMD"));

    tsOther2 = addPage(QStringLiteral("其他试验项目2"));
    ui::EditorGrid other = addGroup(tsOther2, QStringLiteral("其他"), dsMain, 3);
    const std::pair<const char16_t*, const char16_t*> further[] = {
        {u"含水率", u"HSL"}, {u"有机物含量", u"YJWHL"}, {u"坚固性", u"JGX"}, {u"轻物质含量", u"QWZHL"},
        {u"碱活性", u"JHX"}, {u"云母含量", u"YMHL"},    {u"空隙率", u"KXL"}, {u"氯离子含量", u"LLZHL"}};
    for (const auto& [caption, field] : further) {
        auto* edit = other.add<ui::DbEdit>(QString::fromUtf16(caption), QString::fromUtf16(field));
        edit->keepReadOnly = true;
        // Of these fields only the void ratio is written by a calculation, in bulkDensity, so only
        // its editor is remembered.
        if (edit->fieldName() == QLatin1String("KXL"))
            KXL = edit;
    }
    JL = other.add<ui::DbEdit>(3, 0, QStringLiteral("结论"), QStringLiteral("JL"), false, 3);

    // The sample masses come with the menu node's defaults; the results are computed.
    showOnly({YPZL, HNL_SYZL1, HNL_SYZL2, NKHL_SYZL1, NKHL_SYZL2, HNL_HNL1, HNL_HNL2, HNL_PJHNL, NKHL_HNL1,
              NKHL_HNL2, NKHL_PJHNL, BGMD_PJBGMD, DJMD_PJDJMD});

    // sieveRun works only while qrySieve itself is being edited; the state of qryMain does not
    // count there, although the sample mass comes from it.
    dsSieve.setAutoEdit(false);
    addTestRows(qrySieve, QStringLiteral("QS_SHASY_SFX"), QString::fromUtf16(kSieveSql));
    reportDatasets.push_back({QStringLiteral("rdSieve"), &qrySieve});

    // The pan is the last mass of a run, so its Enter starts the whole calculation for that run.
    // Enter on the other sieves calculates nothing.
    onEnter(runs[0].masses[kSieves - 1], [this] { YFJSYZLSDKeyDown(); });
    onEnter(runs[1].masses[kSieves - 1], [this] { EFJSYZLSDKeyDown(); });
    onEnter(HNL_HGZ1, [this] { HNL_HGZ1KeyDown(); });
    onEnter(HNL_HGZ2, [this] { HNL_HGZ2KeyDown(); });
    onEnter(NKHL_HGZ1, [this] { NKHL_HGZ1KeyDown(); });
    onEnter(NKHL_HGZ2, [this] { NKHL_HGZ2KeyDown(); });
    // The apparent density is calculated on leaving the field, so it also follows when the user
    // moves on without Enter.
    onExit(BGMD_SYSRLBZ[0], [this] { BGMD_SYSRLBZ1Exit(); });
    onExit(BGMD_SYSRLBZ[1], [this] { BGMD_SYSRLBZ2Exit(); });
    onEnter(DJMD_RLTRJ[0], [this] { DJMD_RLTRJ1KeyDown(); });
    onEnter(DJMD_RLTRJ[1], [this] { DJMD_RLTRJ2KeyDown(); });
}

// The values are matched to the members of TwoRuns by position, so a change of order there must be
// repeated here and in lumps. The runs may differ by 0.5 percentage points.
TfrmQMtestBase::TwoRuns TfrmQMsand::clay() const {
    return {HNL_SYZL1, HNL_HGZ1, HNL_HNL1,
            HNL_SYZL2, HNL_HGZ2, HNL_HNL2,
            HNL_PJHNL, 0.5L,     QStringLiteral("两次试验的含泥量之差超过0.5%，所以试验不合格"),
            false,     false,    QString(),
            QString()};
}

// Same layout as clay, with a narrower allowance of 0.4 percentage points between the runs.
TfrmQMtestBase::TwoRuns TfrmQMsand::lumps() const {
    return {NKHL_SYZL1, NKHL_HGZ1, NKHL_HNL1,
            NKHL_SYZL2, NKHL_HGZ2, NKHL_HNL2,
            NKHL_PJHNL, 0.4L,      QStringLiteral("两次试验的泥块含量之差超过0.4%，所以试验不合格"),
            false,      false,     QString(),
            QString()};
}

// Both runs divide by the one sample mass; a run whose masses add up more than 1 % off it fails.
void TfrmQMsand::sieveRun(int run) {
    if (!qrySieve.editing())
        return;
    SieveRun& r = runs[size_t(run)];
    const long double sample = lib::ReadNumber(YPZL->text());
    std::array<long double, kSieves> masses{};
    long double sum = 0;
    for (size_t i = 0; i < size_t(kSieves); ++i) {
        masses[i] = lib::ReadNumber(r.masses[i]->text());
        sum += masses[i];
    }
    // Multiplying by 100 tests the 1 % bound in integers, with no division. For a 500 g sample a
    // sum of 495 passes, since 5 × 100 does not exceed 500, and 494 fails. The test comes before
    // any put, so a rejected run leaves the earlier results as they were.
    if (std::llabs(exactUnits(sum) - exactUnits(sample)) * 100 > std::llabs(exactUnits(sample))) {
        ui::warning(QString::fromUtf16(run == 0 ? kBalance1 : kBalance2));
        return;
    }
    long double running = 0;
    std::array<long long, kSieves> cumulative{};
    for (size_t i = 0; i < size_t(kSieves); ++i) {
        // The percentage is kept to 15 digits and the running sum is rounded only for display.
        // With 33 g and 34 g of 500 g the sums are 6.6 and 13.4, shown as 7 and 13; adding rounded
        // percentages would give 14.
        const long double percentage = lib::DivideNumbers(masses[i], sample) * 100;
        put(r.percentages[i], QString::number(double(percentage), 'g', 15));
        running += percentage;
        const QString whole = lib::WholeNumber(running);
        put(r.cumulatives[i], whole);
        cumulative[i] = whole.toLongLong();
    }
    long long coarser = 0;
    // Adds the five sieves from 2.50 to 0.160 mm; the 5.00 mm sieve and the pan stay out. The 5.00
    // mm share is contained in each of the five sums, so it is taken off five times and also
    // leaves the divisor. Cumulatives of 5, 20, 40, 60, 80 and 95 give (295 − 25) / 95 = 2.84.
    for (size_t i = 1; i < 6; ++i) coarser += cumulative[i];
    const QString modulus =
        lib::FormatRoundEven(2, double(lib::DivideNumbers(coarser - 5 * cumulative[0], 100 - cumulative[0])));
    put(r.modulus, modulus);
    // The first run ends here; agreement and means belong to the second. After a correction to the
    // first run, Enter in the second pan mass is needed to renew them.
    if (run == 0)
        return;
    const long double first = lib::ReadNumber(runs[0].modulus->text());
    const long double second = lib::ReadNumber(modulus);
    // The rounded moduli are compared as integers, so the bound itself is decided exactly: 2.50
    // and 2.70 are rejected, 2.50 and 2.69 accepted. On rejection the means keep their former
    // values.
    if (std::llabs(exactUnits(first) - exactUnits(second)) >= exactUnits(kModuliBound)) {
        ui::warning(QString::fromUtf16(kModuliApart));
        return;
    }
    for (size_t i = 0; i < size_t(kSieves); ++i)
        put(PJ[i], lib::WholeNumber((lib::ReadNumber(runs[0].cumulatives[i]->text()) +
                                     lib::ReadNumber(runs[1].cumulatives[i]->text())) /
                                    2));
    // The mean modulus comes from the two moduli and not from the averaged cumulatives above: 2.84
    // and 2.76 give 2.8.
    put(PJXDMS, lib::FormatRoundEven(1, double((first + second) / 2)));
}

void TfrmQMsand::apparentDensity(int run) {
    if (!qryMain.editing())
        return;
    const size_t r = size_t(run);
    const auto dried = numberIn(BGMD_SYHGZ[r]);
    const auto waterAndFlask = numberIn(BGMD_WATER[r]);
    const auto all = numberIn(BGMD_SYSRLBZ[r]);
    // All three masses must be numbers. The second run also waits for a water temperature, while
    // the first goes ahead without one and then has a correction of 0.
    if (!dried || !waterAndFlask || !all || (run == 1 && BGMD_SN->currentText().trimmed().isEmpty()))
        return;
    const long double alpha = temperatureCorrection(BGMD_SN->currentText());
    // Dried mass plus water and flask, less the flask with both, is the mass of the displaced
    // water. With 300, 680 and 866 g that is 114 g; 300 / 114 less 0.005 at 20 °C is 2.6266,
    // stored as 2630 kg/m³.
    const long double density = (lib::DivideNumbers(*dried, *dried + *waterAndFlask - *all) - alpha) * 1000;
    put(BGMD_BGMD[r], tens(density));
    // Either run renews the mean as soon as both results are there, so a correction to the first
    // run needs no second pass. The mean is taken from the rounded results: 2630 and 2650 give
    // 2640.
    const auto first = numberIn(BGMD_BGMD[0]);
    const auto second = numberIn(BGMD_BGMD[1]);
    if (first && second)
        put(BGMD_PJBGMD, tens((*first + *second) / 2));
}

void TfrmQMsand::bulkDensity(int run) {
    if (!qryMain.editing())
        return;
    const size_t r = size_t(run);
    // A blank field is an unfinished input and ends quietly; the warning below is kept for text
    // that is not a number.
    if (DJMD_RLTHSZ[r]->text().trimmed().isEmpty() || DJMD_RLTZ[r]->text().trimmed().isEmpty() ||
        DJMD_RLTRJ[r]->text().trimmed().isEmpty())
        return;
    try {
        const long double filled = lib::ReadNumber(DJMD_RLTHSZ[r]->text());
        const long double measure = lib::ReadNumber(DJMD_RLTZ[r]->text());
        const long double volume = lib::ReadNumber(DJMD_RLTRJ[r]->text());
        // The net mass in kg over litres, times 1000, gives kg/m³: 2.65 less 1.20 in 1 L is 1450.
        put(DJMD_DJMD[r], tens(lib::DivideNumbers(filled - measure, volume) * 1000));
        if (run == 0)
            return;
        // Only the second run gets this far, and it reads the first result from its editor, so the
        // first run must have been calculated.
        const QString mean =
            tens((lib::ReadNumber(DJMD_DJMD[0]->text()) + lib::ReadNumber(DJMD_DJMD[1]->text())) / 2);
        put(DJMD_PJDJMD, mean);
        const long double apparent = lib::ReadNumber(BGMD_PJBGMD->text());
        // The void ratio is the share of the volume the grains do not fill. A bulk density of 1450
        // against an apparent density of 2640 leaves 45 %. A later change of the apparent density
        // does not renew it until this handler runs again.
        put(KXL, lib::FormatHalfAway((1 - lib::DivideNumbers(lib::ReadNumber(mean), apparent)) * 100, 0));
    } catch (const std::invalid_argument&) {
        // A read that fails part way does not undo the results already put.
        ui::warning(QString::fromUtf16(kBulkNotANumber));
    }
}

}  // namespace torva::quality
