/*
 * Runs the appraisal screen: an editable form on QS_KPJD above a page that shows the adjustment
 * the appraisal refers to. The two are joined by the number in SQDBH, which showAdjustment reads
 * from the current row to reopen the adjustment's header and its material lines. A click in the
 * list, a new record and a pick in the lookup each end by calling showAdjustment; other code that
 * changes the row or the number has to do the same, or the page keeps showing the earlier
 * adjustment.
 */
#include "quality/UQMworkCheck.h"

#include "framework/core/Udm.h"
#include "framework/forms/linespage.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"

#include <QGridLayout>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::quality {

namespace {

constexpr char16_t kAdjustmentsSql[] =
    uR"(select TZBH, RWDBH, GCMC, PHBBH, TLD from QS_PHBTZZD
where FACTID = :factid and TZRQ >= :bdate and TZRQ < :eafter order by TZBH desc)";
constexpr char16_t kAdjustmentSql[] = uR"(select * from QS_PHBTZZD where TZBH = :tzbh)";
constexpr char16_t kAdjustmentLinesSql[] = uR"(select * from QS_PHBTZMX where TZBH = :tzbh order by id)";
// A column name cannot be a bound parameter, so it is put into the text; arg replaces all four
// places at once. The callers pass only the literals JLDW and SPDW.
constexpr char16_t kDistinctSql[] =
    uR"(select distinct %1 from QS_KPJD where %1 is not null and %1 <> '' order by %1)";

constexpr forms::LineColumn kLineColumns[] = {{u"原料编号", u"matid", 80, ui::EditorKind::Text, true},
                                              {u"原料名称", u"matName", 120, ui::EditorKind::Text, true},
                                              {u"原料规格", u"matSpec", 100, ui::EditorKind::Text, true},
                                              {u"标准用量", u"BZQTY", 90, ui::EditorKind::Text, true},
                                              {u"含水率%", u"HSL", 80, ui::EditorKind::Text, true},
                                              {u"调整用量(kg)", u"QTY1", 100, ui::EditorKind::Text, true}};

}  // namespace

TfrmQMworkCheck::TfrmQMworkCheck(QWidget* parent)
    : TfrmQMconcreteBase(parent, QStringLiteral("QS_KPJD"), QStringLiteral("JDRQ"),
                         QStringLiteral("鉴定日期")),
      qryAdjust(this),
      qryAdjustLines(this),
      dsAdjust(&qryAdjust, this) {
    setObjectName(QStringLiteral("frmQMworkCheck"));
    setWindowTitle(QStringLiteral("开盘鉴定"));
    AllStaff = true;
    gdtv->addColumns({{u"鉴定编号", u"JDBH", 120}, {u"鉴定日期", u"JDRQ", 90}, {u"调整编号", u"SQDBH", 120}});
    gdtv->column(1).displayFormat = QStringLiteral("yyyy-MM-dd");
    gdtv->applyColumns();

    ui::EditorGrid block = editors(4);
    block.add<ui::DbEdit>(0, 0, QStringLiteral("鉴定编号"), QStringLiteral("JDBH"), true)->keepReadOnly =
        true;
    block.add<ui::DbDateEdit>(0, 1, QStringLiteral("鉴定日期"), QStringLiteral("JDRQ"))
        ->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    block.add<ui::DbDateEdit>(0, 2, QStringLiteral("报告日期"), QStringLiteral("BGRQ"))
        ->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    btnBGBH = block.addWithButton<ui::DbEdit>(0, 3, QStringLiteral("调整编号"), QStringLiteral("SQDBH"),
                                              false, btnBGBHButton, QStringLiteral("btnBGBHButton"));
    // The number is taken through the button and not typed, so that one pick sets SQDBH and the
    // design slump SJ_TLD together.
    btnBGBH->keepReadOnly = true;
    // Each suffix makes three fields in one row: BSX gives SJ_BSX, SC_BSX and JG_BSX in row 2. The
    // four properties fill rows 1 to 4, so a fifth would run into the editors placed at row 5
    // below.
    const std::pair<const char16_t*, const char16_t*> properties[] = {
        {u"坍落度", u"TLD"}, {u"保水性", u"BSX"}, {u"粘聚性", u"NJX"}, {u"原材料是否相符", u"SFXF"}};
    int row = 1;
    for (const auto& [caption, suffix] : properties) {
        const QString name = QString::fromUtf16(caption), field = QString::fromUtf16(suffix);
        block.add<ui::DbEdit>(row, 0, name + QStringLiteral("(设计)"), QStringLiteral("SJ_") + field)
            ->keepReadOnly = true;
        block.add<ui::DbEdit>(row, 1, name + QStringLiteral("(实测)"), QStringLiteral("SC_") + field);
        block.add<ui::DbEdit>(row, 2, name + QStringLiteral("(结果)"), QStringLiteral("JG_") + field);
        ++row;
    }
    block.add<ui::DbEdit>(5, 0, QStringLiteral("抗压强度(MPa)"), QStringLiteral("SC_KYQD"));
    cbbJLDW = block.add<ui::DbComboBox>(5, 1, QStringLiteral("建设监理单位"), QStringLiteral("JLDW"));
    cbbSPDW = block.add<ui::DbComboBox>(5, 2, QStringLiteral("混凝土试配单位"), QStringLiteral("SPDW"));
    for (ui::DbComboBox* box : {cbbJLDW, cbbSPDW}) box->setEditable(true);
    lkpJSFZR = block.add<ui::DbLookupCombo>(6, 0, QStringLiteral("检测人"), QStringLiteral("JSFZR"));
    lkpCZFZR = block.add<ui::DbLookupCombo>(6, 1, QStringLiteral("记录人"), QStringLiteral("CZFZR"));
    lkpshry = block.add<ui::DbLookupCombo>(6, 2, QStringLiteral("审核人"), QStringLiteral("shry"));
    block.add<ui::DbMemo>(7, 0, QStringLiteral("备注"), QStringLiteral("BZ"), false, 2);
    block.stretchEditorColumns();
    addPeople({lkpJSFZR, lkpCZFZR, lkpshry});

    auto* pages = new QTabWidget(pnlMain);
    auto* project = new QWidget(pages);
    auto* projectLayout = new QVBoxLayout(project);
    auto* headerBox = new QWidget(project);
    // Bound to dsAdjust and not to the main row, so these editors show the adjustment's own
    // values.
    ui::EditorGrid header(new QGridLayout(headerBox), &dsAdjust, 4, QStringLiteral("adj"));
    const std::pair<const char16_t*, const char16_t*> adjustment[] = {
        {u"任务单号", u"RWDBH"}, {u"工程名称", u"GCMC"}, {u"配比编号", u"PHBBH"}, {u"强度等级", u"QDDJ"},
        {u"坍落度", u"TLD"},     {u"粒径", u"diameter"}, {u"每方重量", u"ZZL"},   {u"砂率", u"sharate"}};
    // The aggregate size carries the required mark: an appraisal is saved only while its adjustment
    // panel shows an adjustment with an aggregate size.
    for (const auto& [caption, field] : adjustment)
        header
            .add<ui::DbEdit>(QString::fromUtf16(caption), QString::fromUtf16(field),
                             std::u16string_view(field) == u"diameter")
            ->keepReadOnly = true;
    header.stretchEditorColumns();
    projectLayout->addWidget(headerBox);
    const forms::LinesPage lines = forms::makeLinesPage(project, qryAdjustLines, kLineColumns, {});
    // Disabling the page also disables the grid inside it, so the lines are seen but take no mouse
    // or keyboard input.
    lines.page->setEnabled(false);
    projectLayout->addWidget(lines.page, 1);
    pages->addTab(project, QStringLiteral("工程及用料"));
    panel->addWidget(pages, 1);
    for (db::Dataset* d : {&qryAdjust, &qryAdjustLines}) {
        d->setConnection(&dm().dbcon);
        d->setReadOnly(true);
    }

    connect(btnBGBHButton, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { btnBGBHPropertiesButtonClick(); }); });
}

// With no current row or a null SQDBH the comparison matches nothing, so header and lines are
// emptied instead of staying on the previous adjustment.
void TfrmQMworkCheck::showAdjustment() {
    const QVariant tzbh =
        qryMain.active() && !qryMain.isEmpty() ? qryMain.value(QStringLiteral("SQDBH")) : QVariant();
    dm().OpenBizQuery(QString::fromUtf16(kAdjustmentSql), qryAdjust, {{QStringLiteral("tzbh"), tzbh}});
    dm().OpenBizQuery(QString::fromUtf16(kAdjustmentLinesSql), qryAdjustLines,
                      {{QStringLiteral("tzbh"), tzbh}});
}

void TfrmQMworkCheck::gdtvCellClick() {
    // The base goes first so that showAdjustment reads the number of the row just clicked.
    TfrmQMconcreteBase::gdtvCellClick();
    showAdjustment();
}

void TfrmQMworkCheck::spdAddClick() {
    TfrmQMconcreteBase::spdAddClick();
    // Without a record in insert state the presets would overwrite an existing appraisal.
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    // Date and number come from the same moment; JDRQ keeps only the day, at 00:00.
    const QDateTime now = QDateTime::currentDateTime();
    qryMain.setValue(QStringLiteral("JDRQ"), QDateTime(now.date(), QTime(0, 0)));
    qryMain.setValue(QStringLiteral("FACTID"), dm().FactID);
    qryMain.setValue(QStringLiteral("JSFZR"), dm().UserID);
    qryMain.setValue(QStringLiteral("JDBH"), newNumber(now));
    // Offers the names used in stored appraisals, read again for each new record so that recently
    // typed ones appear. The text shown is kept aside because clear would drop it.
    for (const auto& [box, field] : {std::pair{cbbJLDW, "JLDW"}, std::pair{cbbSPDW, "SPDW"}}) {
        const QString current = box->currentText();
        box->clear();
        for (const db::Row& r :
             dm().dbcon.select(QString::fromUtf16(kDistinctSql).arg(QString::fromLatin1(field))).rows)
            box->addItem(r[0].toString());
        box->setCurrentText(current);
    }
    // A new row has normally no adjustment yet; without this call the page would still show that
    // of the row before.
    showAdjustment();
}

void TfrmQMworkCheck::btnBGBHPropertiesButtonClick() {
    if (!qryMain.editing())
        return;
    // The choice is narrowed by the report date BGRQ, not by the appraisal date JDRQ; while it is
    // empty the lookup does not open.
    const QDate day = qryMain.value(QStringLiteral("BGRQ")).toDateTime().date();
    if (!day.isValid())
        return;
    core::Tdm& d = dm();
    d.LookupSQL = QString::fromUtf16(kAdjustmentsSql);
    // The upper bound is left out of the range: for the 14th it runs from 00:00 that day to 00:00
    // on the 15th, so an adjustment at 23:59:59 is still found and one at midnight after it is
    // not.
    d.LookupParams = {{QStringLiteral("factid"), d.FactID},
                      {QStringLiteral("bdate"), QDateTime(day, QTime(0, 0))},
                      {QStringLiteral("eafter"), QDateTime(day.addDays(1), QTime(0, 0))}};
    // Source and target fields pair by position. The captions name the first four selected
    // columns; TLD, the fifth, is there to be copied into SJ_TLD.
    d.LookupSourceFields = QStringLiteral("TZBH;TLD");
    d.LookupTargetFields = QStringLiteral("SQDBH;SJ_TLD");
    d.LookupCaptions = QStringLiteral("调整编号;任务单号;工程名称;配比编号");
    d.LookupSearchField = QStringLiteral("TZBH");
    d.LookupTitle = QStringLiteral("调整编号");
    d.ShowLookup(qryMain);
    // Called whatever the user did in the lookup; with SQDBH unchanged the same adjustment is
    // simply read again.
    showAdjustment();
}

}  // namespace torva::quality
