/*
 * Records moisture checks of aggregates and works out the percentages from the weighed masses. A
 * new record gets a number and the current date and time, and its sample name and size come from a
 * pick list. Enter in a dry mass computes that run through one shared routine; Enter in the second
 * also writes the mean, so run 1 comes first. Results are written to the dataset and read back
 * from the bound editors, so the mean rests on the formatted values, not on the full ones.
 */
#include "quality/UQMcontainWaterRate.h"

#include "framework/core/Udm.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UpubMaths.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QGridLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::quality {

namespace {

constexpr char16_t kAggregatesSql[] =
    uR"(select matname, matspec from MM_Material where useing = '1' and matType in ('黄砂', '石子')
order by matname, matspec)";
constexpr char16_t kMissingMass[] = u"请输入相关重量";

// A shown moisture read back; the thousands separator of the display format is no part of it.
long double shownNumber(const QString& text) {
    // Without this, a moisture shown as 1,234.5 would reach the number reader with its comma; here
    // it becomes 1234.5.
    QString t = text;
    t.remove(QLatin1Char(','));
    return lib::ReadNumber(t);
}

}  // namespace

TfrmQMcontainWaterRate::TfrmQMcontainWaterRate(QWidget* parent) : forms::TfrmBaseGrid(parent) {
    setObjectName(QStringLiteral("frmQMcontainWaterRate"));
    setWindowTitle(QStringLiteral("含水率检测记录"));
    gdtv->addColumns({{u"日期", u"RQ", 90},
                      {u"样品名称", u"YPMC", 100},
                      {u"含水率1(%)", u"HSL1", 80},
                      {u"含水率2(%)", u"HSL2", 80},
                      {u"平均含水率(%)", u"PJHSL", 100},
                      {u"气温(℃)", u"QW", 70},
                      {u"天气情况", u"TQQK", 80}});
    gdtv->column(0).displayFormat = QStringLiteral("yyyy-MM-dd");
    gdtv->applyColumns();

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    auto* grid = new QGridLayout(editors);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setVerticalSpacing(4);
    ui::EditorGrid block(grid, &dsMain, 2);
    block.setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtBH = block.add<ui::DbEdit>(0, 0, QStringLiteral("编号"), QStringLiteral("BH"), true);
    edtBH->keepReadOnly = true;
    dtpRQ = block.add<ui::DbDateEdit>(0, 1, QStringLiteral("日期"), QStringLiteral("RQ"));
    dtpRQ->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    edtSJ = block.add<ui::DbEdit>(1, 0, QStringLiteral("时间"), QStringLiteral("SJ"));
    btnStrength =
        block.addWithButton<ui::DbEdit>(1, 1, QStringLiteral("样品名称"), QStringLiteral("YPMC"), false,
                                        btnStrengthButton, QStringLiteral("btnStrengthButton"));
    edtYPGG = block.add<ui::DbEdit>(2, 0, QStringLiteral("样品规格"), QStringLiteral("YPGG"));
    // The size comes with the sample name from the pick, which keeps the two consistent.
    edtYPGG->keepReadOnly = true;
    edtYPSZ = block.add<ui::DbEdit>(2, 1, QStringLiteral("样品湿重(g)"), QStringLiteral("YPSZ"));
    edtYMGZ1 = block.add<ui::DbEdit>(3, 0, QStringLiteral("烘干重1(g)"), QStringLiteral("YMGZ1"));
    edtHSL1 = block.add<ui::DbEdit>(3, 1, QStringLiteral("含水率1(%)"), QStringLiteral("HSL1"));
    edtYMGZ2 = block.add<ui::DbEdit>(4, 0, QStringLiteral("烘干重2(g)"), QStringLiteral("YMGZ2"));
    edtHSL2 = block.add<ui::DbEdit>(4, 1, QStringLiteral("含水率2(%)"), QStringLiteral("HSL2"));
    edtPJHSL = block.add<ui::DbEdit>(5, 0, QStringLiteral("平均含水率(%)"), QStringLiteral("PJHSL"));
    edtQW = block.add<ui::DbEdit>(5, 1, QStringLiteral("气温(℃)"), QStringLiteral("QW"));
    cbbTQQK = block.add<ui::DbComboBox>(6, 0, QStringLiteral("天气情况"), QStringLiteral("TQQK"));
    cbbTQQK->addItems({QStringLiteral("晴"), QStringLiteral("阴"), QStringLiteral("小雨"),
                       QStringLiteral("晴转多云"), QStringLiteral("多云转晴")});
    block.stretchEditorColumns();
    panel->addWidget(editors);
    panel->addStretch(1);

    connect(btnStrengthButton, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { btnStrengthPropertiesButtonClick(); }); });
    // The computation hangs on Return or Enter in a dry mass. Changing the wet mass afterwards
    // recomputes nothing until Enter is pressed in a dry mass again.
    connect(edtYMGZ1, &QLineEdit::returnPressed, this,
            [this] { forms::runHandler([this] { edtYMGZ1KeyDown(); }); });
    connect(edtYMGZ2, &QLineEdit::returnPressed, this,
            [this] { forms::runHandler([this] { edtYMGZ2KeyDown(); }); });
}

// The number is taken with today's date, whatever date the record is later given.
void TfrmQMcontainWaterRate::spdAddClick() {
    // The open state is taken before the base call, so the defaults below apply only if the
    // records were already open when the user asked for a new one.
    const bool open = qryMain.active();
    forms::TfrmBaseGrid::spdAddClick();
    if (!open || qryMain.state() != db::Dataset::State::Insert)
        return;
    // One reading of the clock serves the number, the date and the time, so they cannot fall on
    // different days around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    const QString number = dm().NewBillNo(windowTitle().trimmed(), dm().FactID, now);
    qryMain.setValue(QStringLiteral("BH"), number.isEmpty() ? QVariant() : QVariant(number));
    qryMain.setValue(QStringLiteral("RQ"), now);
    qryMain.setValue(QStringLiteral("SJ"), now.time().toString(QStringLiteral("HH:mm:ss")));
}

void TfrmQMcontainWaterRate::btnStrengthPropertiesButtonClick() {
    if (!qryMain.editing())
        return;
    core::Tdm& d = dm();
    d.LookupSQL = QString::fromUtf16(kAggregatesSql);
    // The statement has no parameters; this clears what an earlier pick may have left in the data
    // module.
    d.LookupParams = {};
    d.LookupSourceFields = QStringLiteral("matname;matspec");
    d.LookupTargetFields = QStringLiteral("YPMC;YPGG");
    d.LookupCaptions = QStringLiteral("样品名称;样品规格");
    d.LookupSearchField = QStringLiteral("matname");
    d.LookupTitle = QStringLiteral("样品名称");
    d.ShowLookup(qryMain);
}

// The moisture is taken on the dry mass, not the wet one: 500 g wet and 480 g dry give 20 / 480 ×
// 100, about 4.17 %. Both runs share the wet mass in edtYPSZ, and the caller chooses the dry mass
// and the field to fill.
bool TfrmQMcontainWaterRate::moistureRun(ui::DbEdit* dry, ui::DbEdit* result) {
    // Blank texts are caught before the conversion, and the result field then keeps its former
    // value.
    if (edtYPSZ->text().trimmed().isEmpty() || dry->text().trimmed().isEmpty()) {
        ui::warning(QString::fromUtf16(kMissingMass));
        return false;
    }
    const long double wet = lib::ReadNumber(edtYPSZ->text());
    const long double dried = lib::ReadNumber(dry->text());
    // The value goes to the dataset field behind the result editor, not to the editor itself, so
    // it is saved with the record.
    qryMain.setValue(result->fieldName(),
                     lib::FormatUpTo2Grouped(lib::DivideNumbers(wet - dried, dried) * 100));
    return true;
}

void TfrmQMcontainWaterRate::edtYMGZ1KeyDown() {
    if (!qryMain.editing())
        return;
    // Nothing follows run 1, so the returned flag is not needed here.
    moistureRun(edtYMGZ1, edtHSL1);
}

// The mean is taken from the shown moistures in every case, so an empty one stops it with the
// conversion error.
void TfrmQMcontainWaterRate::edtYMGZ2KeyDown() {
    if (!qryMain.editing())
        return;
    moistureRun(edtYMGZ2, edtHSL2);
    // The editor of run 2 must already show the value just written to the dataset. Shown moistures
    // of 4.17 and 4.25 give a mean of 4.21.
    const long double mean = (shownNumber(edtHSL1->text()) + shownNumber(edtHSL2->text())) / 2;
    qryMain.setValue(QStringLiteral("PJHSL"), lib::FormatUpTo2Grouped(mean));
}

}  // namespace torva::quality
