/*
 * Builds the cement test form and derives its results from the typed readings. The main row holds
 * fineness, consistency, setting times and soundness, while the 3-day and 28-day strengths live in
 * two datasets of their own, each paired with a Strengths record that lets one routine serve both
 * ages. Leaving an input field runs a handler, which checks that its row is being edited, reads
 * the editors, computes and writes the result back through put. The Le Chatelier verdict is held
 * in a plain editor outside the row, so it is rebuilt whenever the shown row changes.
 */
#include "quality/UQMcement.h"

#include "framework/core/Udm.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UpubMaths.h"
#include "framework/ui/messages.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdlib>

namespace torva::quality {

namespace {

// The two strength queries differ only in the table; both are tied to the test through the
// parameter sybh.
constexpr char16_t k3DaySql[] = uR"(select * from QS_SNSYQD_3D where sybh = :sybh)";
constexpr char16_t k28DaySql[] = uR"(select * from QS_SNSYQD_28D where sybh = :sybh)";

constexpr char16_t kVoid[] = u"有两组强度值和平均值相差超过10%,作废?";
constexpr char16_t kPass[] = u"合格";
constexpr char16_t kFail[] = u"不合格";
// Serves both as an entry of the pat list and as the text its handler compares with, so the one
// passing state cannot drift apart from the list.
constexpr char16_t kPatSound[] = u"无裂缝，无弯曲";

// Fixed-water method: water percentage from the cone penetration S.
constexpr long double kPBase = 33.4L;
constexpr long double kPPerMm = 0.185L;
// Compressive strength in MPa of a load in kN on the 40 mm × 40 mm face.
constexpr long double kLoadPerMPa = 1.6L;
// Both limits are inclusive: a value equal to the limit still passes.
constexpr long double kLeChatelierMean = 5.0L;
constexpr long double kLeChatelierSpread = 4.0L;

QString fre1(long double value) {
    return lib::FormatRoundEven(1, double(value));
}

// A Le Chatelier mean fails above 5 mm, and so do increases more than 4 mm apart.
QString leChatelierVerdict(long double mean, long double d, long double e) {
    // The comparison is made on exactUnits values, not on the floating-point numbers. Increases of
    // 3.0 and 7.0 have a mean of 5.0 and a spread of 4.0 and pass; 2.9 and 7.1 have the same mean
    // but a spread of 4.2 and fail.
    const bool fails = exactUnits(mean) > exactUnits(kLeChatelierMean) ||
                       std::llabs(exactUnits(d) - exactUnits(e)) > exactUnits(kLeChatelierSpread);
    return QString::fromUtf16(fails ? kFail : kPass);
}

// Anything but Yes counts as a refusal, so closing the question without choosing Yes does not
// clear the entered values.
bool askVoid() {
    return ui::showMessage(ui::MsgKind::Information, QStringLiteral("提示！"), QString::fromUtf16(kVoid),
                           ui::mbYes | ui::mbNo) == ui::mbYes;
}

}  // namespace

// The data sources take the addresses of the two datasets, so the datasets stay declared before
// them in the class. The body then builds the pages first and connects the handlers last, since
// the connections need the editor pointers.
TfrmQMcement::TfrmQMcement(QWidget* parent)
    : TfrmQMtestBase(parent, QStringLiteral("QS_SNSY"), QStringLiteral("水泥")),
      qry3D(this),
      qry28D(this),
      ds3D(&qry3D, this),
      ds28D(&qry28D, this) {
    setObjectName(QStringLiteral("frmQMcement"));
    setWindowTitle(QStringLiteral("水泥试验"));

    tsBasic1 = addPage(QStringLiteral("基本试验项目1"));
    ui::EditorGrid fineness = addGroup(tsBasic1, QStringLiteral("细度"), dsMain, 3);
    dbcbbXD_FF = fineness.add<ui::DbComboBox>(0, 0, QStringLiteral("试验方法"), QStringLiteral("XD_FF"));
    dbcbbXD_FF->addItems({QString(), QStringLiteral("负压筛"), QStringLiteral("筛余法")});
    XD_SYZ = fineness.add<ui::DbEdit>(1, 0, QStringLiteral("试样重量1"), QStringLiteral("XD_SYZ"));
    XD_SYWGZ =
        fineness.add<ui::DbEdit>(1, 1, QStringLiteral("筛余物重量1"), QStringLiteral("XD_SYWGZ"), true);
    XZXS = fineness.add<ui::DbEdit>(1, 2, QStringLiteral("修正系数1"), QStringLiteral("XZXS"));
    XD_SYZ2 = fineness.add<ui::DbEdit>(2, 0, QStringLiteral("试样重量2"), QStringLiteral("XD_SYZ2"));
    XD_SYWGZ2 =
        fineness.add<ui::DbEdit>(2, 1, QStringLiteral("筛余物重量2"), QStringLiteral("XD_SYWGZ2"), true);
    XZXS2 = fineness.add<ui::DbEdit>(2, 2, QStringLiteral("修正系数2"), QStringLiteral("XZXS2"));
    XD_SYBFB = fineness.add<ui::DbEdit>(3, 0, QStringLiteral("筛余百分比1"), QStringLiteral("XD_SYBFB"));
    XD_SYBFB2 = fineness.add<ui::DbEdit>(3, 1, QStringLiteral("筛余百分比2"), QStringLiteral("XD_SYBFB2"));
    XD_PJ = fineness.add<ui::DbEdit>(3, 2, QStringLiteral("平均值"), QStringLiteral("XD_PJ"));

    ui::EditorGrid consistency = addGroup(tsBasic1, QStringLiteral("标准稠度"), dsMain, 3);
    CD_SYZ = consistency.add<ui::DbEdit>(0, 0, QStringLiteral("试样重量"), QStringLiteral("CD_SYZ"));
    CD_JSL = consistency.add<ui::DbEdit>(0, 1, QStringLiteral("加水量"), QStringLiteral("CD_JSL"), true);
    CD_BZCD = consistency.add<ui::DbEdit>(0, 2, QStringLiteral("标准稠度"), QStringLiteral("CD_BZCD"));
    CD_S =
        consistency.add<ui::DbEdit>(1, 0, QStringLiteral("试锥下沉深度S(mm)"), QStringLiteral("CD_S"), true);
    CD_P = consistency.add<ui::DbEdit>(1, 1, QStringLiteral("用水量P(%)"), QStringLiteral("CD_P"));

    ui::EditorGrid dates = addGroup(tsBasic1, QStringLiteral("日期"), dsMain, 3);
    dbdtCXRQ = dates.add<ui::DbDateEdit>(0, 0, QStringLiteral("成型日期"), QStringLiteral("CXRQ"), true);
    dbdtSYRQ = dates.add<ui::DbDateEdit>(0, 1, QStringLiteral("试验日期"), QStringLiteral("SYRQ"), true);

    ui::EditorGrid setting = addGroup(tsBasic1, QStringLiteral("凝结时间"), dsMain, 3);
    JSSJ = setting.add<ui::DbEdit>(0, 0, QStringLiteral("加水时间"), QStringLiteral("JSSJ"));
    ZJSJ = setting.add<ui::DbEdit>(0, 1, QStringLiteral("初凝到达时间"), QStringLiteral("ZJSJ"));
    cjsj = setting.add<ui::DbEdit>(0, 2, QStringLiteral("终凝到达时间"), QStringLiteral("cjsj"));
    CNSJ = setting.add<ui::DbEdit>(1, 0, QStringLiteral("初凝时间"), QStringLiteral("CNSJ"));
    znsj = setting.add<ui::DbEdit>(1, 1, QStringLiteral("终凝时间"), QStringLiteral("znsj"));

    tsBasic2 = addPage(QStringLiteral("基本试验项目2"));
    ui::EditorGrid soundness = addGroup(tsBasic2, QStringLiteral("安定性"), dsMain, 3);
    ADX_SYZ = soundness.add<ui::DbEdit>(0, 0, QStringLiteral("水泥重量(g)"), QStringLiteral("ADX_SYZ"));
    ADX_JSL = soundness.add<ui::DbEdit>(0, 1, QStringLiteral("加水量"), QStringLiteral("ADX_JSL"), true);
    ADX_S = soundness.add<ui::DbEdit>(0, 2, QStringLiteral("S(ml)"), QStringLiteral("ADX_S"));
    ui::EditorGrid pat = addGroup(tsBasic2, QStringLiteral("试饼法"), dsMain, 2);
    dbcbbADX_SBF_ZFHZT =
        pat.add<ui::DbComboBox>(0, 0, QStringLiteral("煮沸后状态"), QStringLiteral("ADX_SBF_ZFHZT"));
    // The empty first entry lets the state be taken back; the handler then empties the result too.
    dbcbbADX_SBF_ZFHZT->addItems({QString(), QString::fromUtf16(kPatSound), QStringLiteral("有裂缝，无弯曲"),
                                  QStringLiteral("无裂缝，有弯曲"), QStringLiteral("有裂缝，有弯曲")});
    ADX_SBF_SYJG = pat.add<ui::DbEdit>(0, 1, QStringLiteral("试验结果"), QStringLiteral("ADX_SBF_SYJG"));
    ui::EditorGrid leChatelier = addGroup(tsBasic2, QStringLiteral("雷氏法"), dsMain, 3);
    ADX_LSF_A1 = leChatelier.add<ui::DbEdit>(0, 0, QStringLiteral("A1"), QStringLiteral("ADX_LSF_A1"));
    ADX_LSF_C1 = leChatelier.add<ui::DbEdit>(0, 1, QStringLiteral("C1"), QStringLiteral("ADX_LSF_C1"));
    ADX_LSF_C1A1 = leChatelier.add<ui::DbEdit>(0, 2, QStringLiteral("C1-A1"), QStringLiteral("ADX_LSF_C1A1"));
    ADX_LSF_A2 = leChatelier.add<ui::DbEdit>(1, 0, QStringLiteral("A2"), QStringLiteral("ADX_LSF_A2"));
    ADX_LSF_C2 = leChatelier.add<ui::DbEdit>(1, 1, QStringLiteral("C2"), QStringLiteral("ADX_LSF_C2"));
    ADX_LSF_C2A2 = leChatelier.add<ui::DbEdit>(1, 2, QStringLiteral("C2-A2"), QStringLiteral("ADX_LSF_C2A2"));
    ADX_LSF_SYJG =
        leChatelier.add<ui::DbEdit>(2, 0, QStringLiteral("平均值"), QStringLiteral("ADX_LSF_SYJG"));
    // Not bound to a field, so moving to another row does not refresh it by itself; showVerdict
    // does that.
    ADX_JG = new QLineEdit(leChatelier.page());
    ADX_JG->setObjectName(QStringLiteral("ADX_JG"));
    ADX_JG->setEnabled(false);
    leChatelier.place(2, 1, QStringLiteral("结果"), ADX_JG);
    ui::EditorGrid flow = addGroup(tsBasic2, QStringLiteral("胶砂流动度"), dsMain, 3);
    const std::pair<const char16_t*, const char16_t*> flowFields[] = {
        {u"预定水灰比", u"LDX_YDWHB"},   {u"水泥试样重", u"LDX_SNSYZ"}, {u"标准砂重", u"LDX_BZSZ"},
        {u"加水量", u"LDX_JSL"},         {u"扩散直径1", u"LDX_KSZJ1"},  {u"扩散直径2", u"LDX_KSZJ2"},
        {u"平均扩散直径", u"LDX_PJKSZJ"}};
    for (const auto& [caption, field] : flowFields)
        flow.add<ui::DbEdit>(QString::fromUtf16(caption), QString::fromUtf16(field))->keepReadOnly = true;
    flow.page()->setEnabled(false);

    tsStrength = addPage(QStringLiteral("强度信息"));
    // The prefix picks the field names: "e" for the 28-day row and "s" for the 3-day row. It has
    // to match the data source passed with it, because the editors look their fields up there.
    buildStrengthGroup(tsStrength, QStringLiteral("28天强度"), QStringLiteral("e"), ds28D, s28);
    // Shown as on the laboratory's forms; no 7-day row is kept.
    ui::EditorGrid seven = addGroup(tsStrength, QStringLiteral("7天强度"), dsMain, 6);
    // These six editors have no field behind them, and the whole group is disabled below, so
    // nothing can be entered that would be lost on saving.
    for (int i = 1; i <= 6; ++i) {
        auto* unbound = new QLineEdit(seven.page());
        unbound->setObjectName(QStringLiteral("edt7KY%1").arg(i));
        seven.place(QStringLiteral("抗压荷载%1").arg(i), unbound);
    }
    seven.page()->setEnabled(false);
    buildStrengthGroup(tsStrength, QStringLiteral("3天强度"), QStringLiteral("s"), ds3D, s3);

    tsOther = addPage(QStringLiteral("其他试验项目"));
    ui::EditorGrid other = addGroup(tsOther, QStringLiteral("结论"), dsMain, 1);
    JL = other.add<ui::DbEdit>(0, 0, QStringLiteral("结论"), QStringLiteral("JL"), true);

    // Locks the computed fields of the main row. The computed strength fields are locked in
    // buildStrengthGroup.
    for (ui::FieldLink* shown :
         std::initializer_list<ui::FieldLink*>{XD_SYBFB, XD_SYBFB2, XD_PJ, CD_BZCD, CD_P, CNSJ, znsj, ADX_S,
                                               ADX_SBF_SYJG, ADX_LSF_C1A1, ADX_LSF_C2A2, ADX_LSF_SYJG})
        shown->keepReadOnly = true;

    ds3D.setAutoEdit(false);
    ds28D.setAutoEdit(false);
    addTestRows(qry3D, QStringLiteral("QS_SNSYQD_3D"), QString::fromUtf16(k3DaySql));
    addTestRows(qry28D, QStringLiteral("QS_SNSYQD_28D"), QString::fromUtf16(k28DaySql));
    reportDatasets.push_back({QStringLiteral("rd3D"), &qry3D});
    reportDatasets.push_back({QStringLiteral("rd28D"), &qry28D});

    // The fineness results hang on the correction factor, the last input of each line. A changed
    // mass or residue is taken up when the factor field is next left.
    onExit(XZXS, [this] { XZXSExit(); });
    onExit(XZXS2, [this] { XZXS2Exit(); });
    onExit(CD_JSL, [this] { CD_JSLExit(); });
    onExit(CD_S, [this] { CD_SExit(); });
    onExit(cjsj, [this] { CJSJExit(); });
    enterMovesTo(cjsj, ADX_JSL);
    onExit(ADX_LSF_A1, [this] { ADX_LSF_A1Exit(); });
    onExit(ADX_LSF_C1, [this] { ADX_LSF_C1Exit(); });
    onExit(ADX_LSF_A2, [this] { ADX_LSF_A2Exit(); });
    onExit(ADX_LSF_C2, [this] { ADX_LSF_C2Exit(); });
    enterMovesTo(ADX_LSF_C2, s3.flexural[0]);
    // The flexural group is evaluated on leaving its third value, whereas leaving any one of the
    // six loads evaluates the compressive group.
    onExit(s3.flexural[2], [this] { KZQD33Exit(); });
    onExit(s28.flexural[2], [this] { KZQD13Exit(); });
    for (ui::DbEdit* load : s3.loads) onExit(load, [this] { KYHZ3Exit(); });
    for (ui::DbEdit* load : s28.loads) onExit(load, [this] { KYHZ1Exit(); });
    enterMovesTo(s28.loads[5], JL);
    // The text can also change because another row is shown, not just by the user's choice. The
    // handler's check for editing keeps such a change from writing a result.
    connect(dbcbbADX_SBF_ZFHZT, &QComboBox::currentTextChanged, this,
            [this] { forms::runHandler([this] { ADX_SBF_ZFHZTChange(); }); });

    // Scrolling, opening and cancelling can each put other values on the screen without any field
    // being left, so the verdict is worked out again from the row.
    for (auto* events : {&qryMain.afterScroll, &qryMain.afterOpen, &qryMain.afterCancel})
        events->add([this](db::Dataset&) { showVerdict(); });
}

// Fills one Strengths record while it places the editors in grid rows 0 to 5. Field names are the
// prefix, a fixed stem and a number from 1, such as eKZQD1 for the first 28-day flexural strength.
// The arrays count from 0, so index 2 is the third strength, on which the constructor hangs its
// handler.
void TfrmQMcement::buildStrengthGroup(QWidget* page, const QString& title, const QString& prefix,
                                      ui::DataSource& source, Strengths& age) {
    // The calculations test this dataset for editing, not the main one, as the strength fields
    // belong to it.
    age.rows = source.dataset();
    ui::EditorGrid group = addGroup(page, title, source, 6);
    age.date = group.add<ui::DbDateEdit>(0, 0, QStringLiteral("试验日期"), prefix + QStringLiteral("SYRQ"));
    age.date->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    for (int i = 0; i < 3; ++i) {
        age.flexuralLoads[size_t(i)] = group.add<ui::DbEdit>(1, i, QStringLiteral("抗折荷载%1").arg(i + 1),
                                                             prefix + QStringLiteral("KZHZ%1").arg(i + 1));
        // The two kinds of strength work in opposite ways: here the loads are locked and the
        // strengths typed, while the compressive loads are typed and their strengths computed.
        age.flexuralLoads[size_t(i)]->keepReadOnly = true;
        age.flexural[size_t(i)] = group.add<ui::DbEdit>(2, i, QStringLiteral("抗折强度%1").arg(i + 1),
                                                        prefix + QStringLiteral("KZQD%1").arg(i + 1));
    }
    age.flexuralMean =
        group.add<ui::DbEdit>(2, 3, QStringLiteral("平均抗折强度"), prefix + QStringLiteral("PJKZQD"));
    for (int i = 0; i < 6; ++i) {
        age.loads[size_t(i)] = group.add<ui::DbEdit>(3, i, QStringLiteral("抗压荷载%1").arg(i + 1),
                                                     prefix + QStringLiteral("KYHZ%1").arg(i + 1));
        age.compressive[size_t(i)] = group.add<ui::DbEdit>(4, i, QStringLiteral("抗压强度%1").arg(i + 1),
                                                           prefix + QStringLiteral("KYQD%1").arg(i + 1));
        age.compressive[size_t(i)]->keepReadOnly = true;
    }
    age.compressiveMean =
        group.add<ui::DbEdit>(5, 0, QStringLiteral("平均抗压强度"), prefix + QStringLiteral("PJKYQD"));
    age.flexuralMean->keepReadOnly = true;
    age.compressiveMean->keepReadOnly = true;
}

// Expects the main row and both strength rows to be ready for writing. The strength dates count
// from SYRQ as it stands at this moment, so SYRQ has to be filled beforehand: 1 March gives 4
// March for the 3-day row and 29 March for the 28-day row.
void TfrmQMcement::newTestPresets() {
    const QDate today = QDate::currentDate();
    qryMain.setValue(QStringLiteral("CXRQ"), QDateTime(today, QTime(0, 0)));
    const QDate day = qryMain.value(QStringLiteral("SYRQ")).toDateTime().date();
    qry3D.setValue(QStringLiteral("sSYRQ"), QDateTime(day.addDays(3), QTime(0, 0)));
    qry28D.setValue(QStringLiteral("eSYRQ"), QDateTime(day.addDays(28), QTime(0, 0)));
    // Removes a verdict left over from the row shown before.
    showVerdict();
}

// The residue is the quotient itself; an empty mass gives "0.0".
void TfrmQMcement::XZXSExit() {
    if (!qryMain.editing())
        return;
    const auto mass = numberIn(XD_SYZ);
    const auto residue = numberIn(XD_SYWGZ);
    if (!mass || !residue) {
        put(XD_SYBFB, QStringLiteral("0.0"));
        return;
    }
    const long double factor = lib::ReadNumber(XZXS->text());
    // The quotient is turned into a percentage and corrected: a residue of 1 on a mass of 25 with
    // a factor of 1.05 gives 1 / 25 × 100 × 1.05 = 4.2.
    put(XD_SYBFB, fre1(lib::DivideNumbers(*residue, *mass) * 100 * factor));
}

void TfrmQMcement::XZXS2Exit() {
    if (!qryMain.editing())
        return;
    const auto mass = numberIn(XD_SYZ2);
    const auto residue = numberIn(XD_SYWGZ2);
    // Unlike the first sample, a missing reading here leaves the percentage and the mean as they
    // were.
    if (!mass || !residue)
        return;
    const long double factor = lib::ReadNumber(XZXS2->text());
    put(XD_SYBFB2, fre1(lib::DivideNumbers(*residue, *mass) * 100 * factor));
    // The mean is taken from the one-decimal texts of both fields, so it agrees with what the user
    // sees: 4.2 and 4.4 give 4.3. It has to come after the put above, which brings the second text
    // up to date. This is the one place that writes XD_PJ, so a new first percentage enters the
    // mean when XZXS2 is next left.
    put(XD_PJ, fre1((lib::ReadNumber(XD_SYBFB->text()) + lib::ReadNumber(XD_SYBFB2->text())) / 2));
}

void TfrmQMcement::CD_JSLExit() {
    if (qryMain.editing())
        put(CD_BZCD, lib::CalcEditRatio(CD_SYZ, CD_JSL, 3));
}

void TfrmQMcement::CD_SExit() {
    if (!qryMain.editing())
        return;
    // A penetration of 28 mm gives 33.4 − 0.185 × 28 = 28.22, stored as 28.2. An empty penetration
    // leaves the old percentage.
    if (const auto s = numberIn(CD_S))
        put(CD_P, lib::FormatHalfAway(kPBase - kPPerMm * *s, 1));
}

void TfrmQMcement::CJSJExit() {
    if (!qryMain.editing())
        return;
    // Both setting times are measured from the moment the water was added, so without a readable
    // water time neither is touched.
    const auto water = timeOfDay(JSSJ->text());
    if (!water)
        return;
    // The two spans are independent: the initial set can be missing and the final one is still
    // computed, and the other way round.
    if (const auto initial = timeOfDay(ZJSJ->text()))
        put(CNSJ, timeSpan(*water, *initial));
    if (const auto final = timeOfDay(cjsj->text()))
        put(znsj, timeSpan(*water, *final));
}

void TfrmQMcement::ADX_SBF_ZFHZTChange() {
    if (!qryMain.editing())
        return;
    // Three outcomes: no state gives no result, the sound state passes, and any other text fails,
    // including an entry added to the list later.
    const QString state = dbcbbADX_SBF_ZFHZT->currentText();
    put(ADX_SBF_SYJG, state.isEmpty()                          ? QString()
                      : state == QString::fromUtf16(kPatSound) ? QString::fromUtf16(kPass)
                                                               : QString::fromUtf16(kFail));
}

// Both runs write the one-decimal mean and judge that value, whichever run was left last.
void TfrmQMcement::LeChatelier(int run) {
    if (!qryMain.editing())
        return;
    // The old mean and verdict go first, so every early return below leaves them empty instead of
    // showing a result that no longer fits the readings.
    put(ADX_LSF_SYJG, {});
    ADX_JG->clear();
    ui::DbEdit* a = run == 1 ? ADX_LSF_A1 : ADX_LSF_A2;
    ui::DbEdit* c = run == 1 ? ADX_LSF_C1 : ADX_LSF_C2;
    ui::DbEdit* increase = run == 1 ? ADX_LSF_C1A1 : ADX_LSF_C2A2;
    // The other run is represented by its increase, not by its two readings. It must have been
    // computed earlier; until then there is no mean, and whichever run is completed second
    // produces it.
    const ui::DbEdit* other = run == 1 ? ADX_LSF_C2A2 : ADX_LSF_C1A1;
    const auto before = numberIn(a);
    const auto after = numberIn(c);
    if (!before || !after) {
        put(increase, {});
        return;
    }
    const long double d = *after - *before;
    put(increase, fre1(d));
    const auto e = numberIn(other);
    if (!e)
        return;
    // Rounding comes before judging. Increases of 5.04 and 5.0 average 5.02, which is written as
    // 5.0 and so does not exceed the limit of 5; the verdict always fits the mean on the screen.
    const QString mean = fre1((d + *e) / 2);
    put(ADX_LSF_SYJG, mean);
    ADX_JG->setText(leChatelierVerdict(lib::ReadNumber(mean), d, *e));
}

// Reads the row's fields, not the editors, so it also works right after the dataset moves. With no
// row, or with one of the three values empty, the verdict stays blank.
void TfrmQMcement::showVerdict() {
    ADX_JG->clear();
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    const QString mean = qryMain.value(QStringLiteral("ADX_LSF_SYJG")).toString().trimmed();
    const QString d = qryMain.value(QStringLiteral("ADX_LSF_C1A1")).toString().trimmed();
    const QString e = qryMain.value(QStringLiteral("ADX_LSF_C2A2")).toString().trimmed();
    if (mean.isEmpty() || d.isEmpty() || e.isEmpty())
        return;
    try {
        ADX_JG->setText(leChatelierVerdict(lib::ReadNumber(mean), lib::ReadNumber(d), lib::ReadNumber(e)));
    } catch (const std::exception&) {
        // a stored text that is no number shows no verdict
    }
}

// Values more than 10 % off the mean of the three are dropped; two dropped void the group.
void TfrmQMcement::flexural(Strengths& age) {
    if (!age.rows->editing())
        return;
    std::array<long double, 3> v{};
    for (size_t i = 0; i < 3; ++i) {
        const auto value = numberIn(age.flexural[i]);
        // A missing value ends the evaluation before the mean is cleared, so nothing is changed
        // until all three are there.
        if (!value)
            return;
        v[i] = *value;
    }
    put(age.flexuralMean, {});
    long long total = 0;
    // The sum and the number of values go to beyondTenPercent in place of a mean, which spares a
    // division and its rounding. For 6.0, 6.2 and 7.5 the mean is about 6.57: 7.5 is more than
    // 0.657 away and is dropped, and the other two give 6.1.
    for (long double x : v) total += exactUnits(x);
    long double kept = 0;
    int count = 0;
    for (long double x : v)
        if (!beyondTenPercent(exactUnits(x), total, 3)) {
            kept += x;
            ++count;
        }
    // Covers two or three dropped values, so the division below has a count of at least 2. With 4,
    // 6 and 8 the mean is 6 and both outer values fall out. Answering No keeps the three
    // strengths, but the mean stays empty as cleared above.
    if (3 - count > 1) {
        if (askVoid())
            for (ui::DbEdit* field : age.flexural) put(field, {});
        return;
    }
    put(age.flexuralMean, fre1(kept / count));
}

// The load farthest beyond 10 % of the six-mean is dropped (the first of equals); a further load
// beyond 10 % of the other five's mean voids the group.
void TfrmQMcement::compressive(Strengths& age) {
    if (!age.rows->editing())
        return;
    std::array<std::optional<long double>, 6> loads;
    bool all = true;
    for (size_t i = 0; i < 6; ++i) {
        loads[i] = numberIn(age.loads[i]);
        // Every strength is written on each pass, even while loads are still missing, and an
        // emptied load empties its strength. A load of 64 kN gives 64 / 1.6 = 40.0 MPa.
        put(age.compressive[i], loads[i] ? fre1(*loads[i] / kLoadPerMPa) : QString());
        all = all && loads[i].has_value();
    }
    // Cleared before the completeness check, so an incomplete set never shows the mean of an
    // earlier one.
    put(age.compressiveMean, {});
    if (!all)
        return;
    long long total = 0;
    for (const auto& load : loads) total += exactUnits(*load);
    int dropped = -1;
    long long farthest = 0;
    for (int i = 0; i < 6; ++i) {
        const long long units = exactUnits(*loads[size_t(i)]);
        // This is six times the distance from the mean, which keeps the ranking in whole numbers.
        // The strict comparison below keeps the first of equally distant loads.
        const long long off = std::llabs(6 * units - total);
        if (beyondTenPercent(units, total, 6) && off > farthest) {
            farthest = off;
            dropped = i;
        }
    }
    long double sum = 0;
    long long rest = 0;
    for (int i = 0; i < 6; ++i)
        if (i != dropped) {
            sum += *loads[size_t(i)];
            rest += exactUnits(*loads[size_t(i)]);
        }
    // For 62, 63, 64, 65, 66 and 80 the mean is about 66.7, so 80 is dropped. The other five sum
    // to 320, their mean is 64, and the result is 40.0 MPa.
    const int count = dropped < 0 ? 6 : 5;
    bool voided = false;
    // Dropping a load shifts the mean, so the remaining five are measured against their own. With
    // 50, 84 and four times 64, the mean of 65 rules out 84; the rest average 61.2, and 50 lies
    // more than 6.12 below that, so the group is void. If nothing was dropped, no load was beyond
    // the limit and no second check is needed.
    if (dropped >= 0) {
        for (int i = 0; i < 6; ++i)
            if (i != dropped && beyondTenPercent(exactUnits(*loads[size_t(i)]), rest, 5))
                voided = true;
    }
    if (!voided) {
        // The mean is formed from the loads and rounded once, not from the strengths already
        // rounded to one decimal.
        put(age.compressiveMean, fre1(sum / count / kLoadPerMPa));
        return;
    }
    if (askVoid()) {
        for (ui::DbEdit* field : age.loads) put(field, {});
        for (ui::DbEdit* field : age.compressive) put(field, {});
        put(age.compressiveMean, {});
    }
    // Reached after either answer, so the user is taken back to the first load whether the values
    // were cleared or kept.
    focusLater(age.loads[0]);
}

}  // namespace torva::quality
