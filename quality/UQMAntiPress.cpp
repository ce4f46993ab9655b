/*
 * Runs the compressive test page over QS_KYSY and works out its results from three loads. The
 * constructor builds the list and the editors, and spdAddClick fills a new record with defaults.
 * Enter in the third load field starts HZ3KeyDown, which reads the loads from the editors but
 * takes the cube size and the grade from qryMain, so both must be in the record by then for the
 * strengths to appear. Results are written to qryMain, not to the editors.
 */
#include "quality/UQMAntiPress.h"

#include "framework/core/Udm.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UpubMaths.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"
#include "quality/UQMtestBase.h"

#include <QRegularExpression>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>

namespace torva::quality {

namespace {

constexpr char16_t kVoid[] = u"有两组荷载值和中间荷载值差大于15%，作废?";

QString fre(int decimals, long double value) {
    return lib::FormatRoundEven(decimals, double(value));
}

// Blank text means no load yet and gives nullopt, unlike a typed 0. Other text goes to ReadNumber,
// so unreadable text raises its conversion error instead of counting as missing.
std::optional<long double> loadIn(const QLineEdit* field) {
    if (field->text().trimmed().isEmpty())
        return std::nullopt;
    return lib::ReadNumber(field->text());
}

}  // namespace

long double gradeStrength(const QString& grade) {
    // The leading letters are optional and whatever follows the number is ignored: C30P8 gives 30,
    // and so does a bare 30.
    static const QRegularExpression number(QStringLiteral("^\\s*[A-Za-z]*(\\d+(?:\\.\\d+)?)"));
    const QRegularExpressionMatch match = number.match(grade);
    // The conversion error of the text after the letters, as the user sees it.
    if (!match.hasMatch())
        return lib::ReadNumber(QString(grade).remove(QRegularExpression(QStringLiteral("^\\s*[A-Za-z]*"))));
    return lib::ReadNumber(match.captured(1));
}

TfrmQMAntiPress::TfrmQMAntiPress(QWidget* parent)
    : TfrmQMconcreteBase(parent, QStringLiteral("QS_KYSY"), QStringLiteral("SYRQ"),
                         QStringLiteral("试验日期")) {
    setObjectName(QStringLiteral("frmQMAntiPress"));
    setWindowTitle(QStringLiteral("混凝土抗压试验"));
    gdtv->addColumns({{u"报告编号", u"BGBH", 120},
                      {u"试验日期", u"SYRQ", 90},
                      {u"取样编号", u"DemoNO", 120},
                      {u"工程名称", u"GCMC", 140},
                      {u"强度等级", u"QDDJ", 70},
                      {u"龄期", u"LQ", 50},
                      {u"荷载结果(KN)", u"PJHZ", 90},
                      {u"折合150mm立方体强度(N/mm2)", u"ZHBZQD", 120},
                      {u"达设计等级的百分比%", u"DDSJQD", 110}});
    gdtv->column(1).displayFormat = QStringLiteral("yyyy-MM-dd");
    gdtv->applyColumns();

    ui::EditorGrid block = editors(3);
    edtBGBH = block.add<ui::DbEdit>(0, 0, QStringLiteral("报告编号"), QStringLiteral("BGBH"), true);
    edtBGBH->keepReadOnly = true;
    dtpSYRQ = block.add<ui::DbDateEdit>(0, 1, QStringLiteral("试验日期"), QStringLiteral("SYRQ"));
    dtpQYRQ = block.add<ui::DbDateEdit>(0, 2, QStringLiteral("取样日期"), QStringLiteral("QYRQ"));
    for (ui::DbDateEdit* d : {dtpSYRQ, dtpQYRQ}) d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    lkpDemoNO = block.addWithButton<ui::DbEdit>(1, 0, QStringLiteral("取样编号"), QStringLiteral("DemoNO"),
                                                false, lkpDemoNOButton, QStringLiteral("lkpDemoNOButton"));
    lkpDemoNO->keepReadOnly = true;
    cbbLQ = block.add<ui::DbComboBox>(1, 1, QStringLiteral("龄期(天)"), QStringLiteral("LQ"));
    cbbLQ->addItems({QStringLiteral("7"), QStringLiteral("28")});
    const std::pair<const char16_t*, const char16_t*> copied[] = {
        {u"任务单编号", u"RWDBH"}, {u"工程名称", u"GCMC"}, {u"委托单位", u"WTDW"},  {u"施工部位", u"GCBW"},
        {u"强度等级", u"QDDJ"},    {u"试块编号", u"SKBH"}, {u"配比编号", u"PHBBH"}, {u"试块尺寸", u"SKCC"}};
    // Cells are counted row by row, three to a row: 5 is row 1, column 2, the first one free after
    // the age. The eight fields end at cell 12, and the loads start on row 5.
    int at = 5;
    for (const auto& [caption, field] : copied) {
        block.add<ui::DbEdit>(at / 3, at % 3, QString::fromUtf16(caption), QString::fromUtf16(field))
            ->keepReadOnly = true;
        ++at;
    }
    for (int i = 0; i < 3; ++i)
        HZ[size_t(i)] = block.add<ui::DbEdit>(5, i, QStringLiteral("荷载%1(KN)").arg(i + 1),
                                              QStringLiteral("HZ%1").arg(i + 1));
    PJHZ = block.add<ui::DbEdit>(6, 0, QStringLiteral("荷载结果(KN)"), QStringLiteral("PJHZ"));
    QDDBZ = block.add<ui::DbEdit>(6, 1, QStringLiteral("平均抗压强度(N/mm2)"), QStringLiteral("QDDBZ"));
    ZHBZQD =
        block.add<ui::DbEdit>(6, 2, QStringLiteral("折合150mm立方体强度(N/mm2)"), QStringLiteral("ZHBZQD"));
    DDSJQD = block.add<ui::DbEdit>(7, 0, QStringLiteral("达设计等级的百分比%"), QStringLiteral("DDSJQD"));
    for (ui::DbEdit* result : {PJHZ, QDDBZ, ZHBZQD, DDSJQD}) result->keepReadOnly = true;
    cbbJCFF = block.add<ui::DbComboBox>(7, 1, QStringLiteral("检测方法"), QStringLiteral("JCFF"));
    cbbJCFF->addItem(QStringLiteral("GB/50081-2002"));
    cbbJYSB = block.add<ui::DbComboBox>(7, 2, QStringLiteral("检验设备"), QStringLiteral("JYSB"));
    cbbJYSB->addItem(QStringLiteral("YA-2000"));
    cbbYPCQ = block.add<ui::DbComboBox>(8, 0, QStringLiteral("试验前样品"), QStringLiteral("YPCQ"));
    cbbYPCQ->addItem(QStringLiteral("完好"));
    cbbYPCH = block.add<ui::DbComboBox>(8, 1, QStringLiteral("试验后样品"), QStringLiteral("YPCH"));
    cbbYPCH->addItem(QStringLiteral("破型"));
    for (ui::DbComboBox* box : {cbbJCFF, cbbJYSB, cbbYPCQ, cbbYPCH}) box->setEditable(true);
    lkpJCR = block.add<ui::DbLookupCombo>(9, 0, QStringLiteral("检测人"), QStringLiteral("JCR"));
    lkpUSR = block.add<ui::DbLookupCombo>(9, 1, QStringLiteral("记录人"), QStringLiteral("USR"));
    lkpshry = block.add<ui::DbLookupCombo>(9, 2, QStringLiteral("审核人"), QStringLiteral("shry"));
    block.add<ui::DbMemo>(10, 0, QStringLiteral("备注"), QStringLiteral("BZ"), false, 3);
    block.stretchEditorColumns();
    panel->addStretch(1);
    addPeople({lkpJCR, lkpUSR, lkpshry});

    connect(lkpDemoNOButton, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { lkpDemoNOPropertiesButtonClick(); }); });
    connect(HZ[2], &QLineEdit::returnPressed, this, [this] { forms::runHandler([this] { HZ3KeyDown(); }); });
}

// The qualified call goes straight to TfrmBaseGrid's add, whatever TfrmQMconcreteBase defines. If
// it leaves qryMain outside Insert there is no new record to receive the defaults, so nothing is
// written.
void TfrmQMAntiPress::spdAddClick() {
    forms::TfrmBaseGrid::spdAddClick();
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    bdate->setValue(today);
    qryMain.setValue(QStringLiteral("QYRQ"), today);
    qryMain.setValue(QStringLiteral("JCR"), dm().UserID);
    qryMain.setValue(QStringLiteral("SYRQ"), today);
    qryMain.setValue(QStringLiteral("LQ"), QStringLiteral("28"));
    qryMain.setValue(QStringLiteral("FACTID"), dm().FactID);
    qryMain.setValue(QStringLiteral("BGBH"), newNumber(today));
}

// The bounds are compared in exact decimals, so a load exactly 15 % off the middle one counts.
void TfrmQMAntiPress::HZ3KeyDown() {
    if (!qryMain.editing())
        return;
    // Old results are cleared before the returns below, so a missing load or a voided group cannot
    // leave results of earlier loads beside the new ones.
    for (const char* result : {"PJHZ", "QDDBZ", "ZHBZQD", "DDSJQD"})
        qryMain.setValue(QString::fromLatin1(result), QVariant());
    std::array<long double, 3> loads{};
    for (size_t i = 0; i < 3; ++i) {
        const auto load = loadIn(HZ[i]);
        if (!load)
            return;
        loads[i] = *load;
    }
    std::array<long double, 3> sorted = loads;
    std::sort(sorted.begin(), sorted.end());
    const long double m = sorted[1];
    if (m == 0)
        lib::DivideNumbers(1, 0);
    const long long mid = exactUnits(m);
    int k = 0;
    // The middle load matches itself, so k runs from 1 to 3. Multiplying both sides avoids a
    // division: with 595, 700 and 810 the low load gives 105 * 100 = 10500, equal to 15 * 700, and
    // counts; the high one gives 11000 and does not, so k is 2.
    for (long double load : loads)
        if (std::llabs(exactUnits(load) - mid) * 100 <= 15 * std::llabs(mid))
            ++k;
    // Both outer loads are too far off. Yes empties the three loads for a fresh entry, No keeps
    // them; either way the results stay empty.
    if (k == 1) {
        if (ui::showMessage(ui::MsgKind::Information, QStringLiteral("提示！"), QString::fromUtf16(kVoid),
                            ui::mbYes | ui::mbNo) == ui::mbYes)
            for (const char* load : {"HZ1", "HZ2", "HZ3"})
                qryMain.setValue(QString::fromLatin1(load), QVariant());
        return;
    }
    // Three counted loads give their mean, two give the middle load alone: 595, 700 and 810 yield
    // 700, not the mean of 595 and 700.
    const long double p = k == 3 ? (loads[0] + loads[1] + loads[2]) / 3 : m;
    qryMain.setValue(QStringLiteral("PJHZ"), fre(0, p));
    const QString size = qryMain.value(QStringLiteral("SKCC")).toString().trimmed();
    const QString grade = qryMain.value(QStringLiteral("QDDJ")).toString().trimmed();
    if (size.isEmpty() || grade.isEmpty())
        return;
    // The edge in mm is the first three characters of the size, 150 from 150*150*150. Kilonewtons
    // times 1000 over square millimetres give N/mm2: 700 kN on 150 mm is 700000 / 22500 = 31.11,
    // stored as 31.1.
    const long double a = lib::ReadNumber(size.left(3));
    long double f = lib::DivideNumbers(p * 1000, a * a);
    qryMain.setValue(QStringLiteral("QDDBZ"), fre(1, f));
    // The factor applies to a 100 mm edge alone: 340 kN on it is 34.0, converted to 32.3.
    if (a == 100)
        f *= 0.95L;
    qryMain.setValue(QStringLiteral("ZHBZQD"), fre(1, f));
    // Uses the unrounded f: 31.11 against C30 is 103.7, stored as 104. A grade without a number
    // throws here, after the other three results are set.
    qryMain.setValue(QStringLiteral("DDSJQD"), fre(0, lib::DivideNumbers(f, gradeStrength(grade)) * 100));
}

}  // namespace torva::quality
