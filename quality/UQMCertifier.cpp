/*
 * Edits certificates in QS_Certifier together with the test lines they cite, and shows the
 * material lines of the design report behind them. Picking a report copies its project data into
 * the certificate; GCMC and QDDJ then decide which tests the two imports offer. Imported lines go
 * into qryPress or qryFilter, which follow qryMain by CFBH. A posted or deleted compressive line
 * leads to a recount, whose result lands in the open certificate or straight in its table row. On
 * saving, open lines are posted before the certificate, so that the figures they change are stored
 * with it.
 */
#include "quality/UQMCertifier.h"

#include "framework/core/Udm.h"
#include "framework/forms/linespage.h"
#include "framework/forms/runhandler.h"
#include "framework/forms/uBaseMultiSelect.h"
#include "framework/lib/UpubMaths.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::quality {

namespace {

// SJRQ runs from :bdate up to but not including :eafter, so a report is found whatever its time of
// day. LookupSourceFields lists these same columns, so the two must change together.
constexpr char16_t kReportsSql[] =
    uR"(select BGBH, PHBBH, GCMC, QDDJ, KSDJ, WTDW, CHSL, GCBW from QS_PHBSJZD
where FACTID = :factid and SJRQ >= :bdate and SJRQ < :eafter order by BGBH desc)";
constexpr char16_t kDesignLinesSql[] =
    uR"(select matType, matName, matSpec, matTestID from QS_PHBSJMX where bgbh = :bgbh order by id)";
constexpr char16_t kPressSql[] = uR"(select * from QS_CertifierB where CFBH = :CFBH order by id)";
constexpr char16_t kFilterSql[] = uR"(select * from QS_CertifierC where CFBH = :CFBH order by id)";
// Cube tests of the period for the certificate's project and grade; impermeability tests of the
// period for its project.
constexpr char16_t kPressTestsSql[] =
    uR"(select BGBH, ZHBZQD, GCMC, QDDJ from QS_KYSY
where SYRQ >= :bdate and SYRQ < :eafter and GCMC = :gcmc and QDDJ = :qddj order by SYRQ, BGBH)";
constexpr char16_t kFilterTestsSql[] =
    uR"(select BGBH, KSBH, GCMC from QS_KSSY
where JYRQ >= :bdate and JYRQ < :eafter and GCMC = :gcmc order by JYRQ, BGBH)";
// An aggregate without group by returns one row even when no line matches: the count is then 0 and
// the average and minimum are null. Lines without a strength are left out, so KY_ZS counts
// strengths and not lines.
constexpr char16_t kStatisticsSql[] =
    uR"(select count(QDZ), avg(QDZ), min(QDZ) from QS_CertifierB where CFBH = :cfbh and QDZ is not null)";

constexpr forms::LineColumn kDesignColumns[] = {{u"原料品种", u"matType", 80, ui::EditorKind::Text, true},
                                                {u"原料名称", u"matName", 120, ui::EditorKind::Text, true},
                                                {u"原料规格", u"matSpec", 100, ui::EditorKind::Text, true},
                                                {u"试验编号", u"matTestID", 120, ui::EditorKind::Text, true}};
constexpr forms::LineColumn kPressColumns[] = {{u"抗压试验编号", u"KYSYBH", 140, ui::EditorKind::Text, false},
                                               {u"强度值", u"QDZ", 90, ui::EditorKind::Text, false}};
constexpr forms::LineColumn kFilterColumns[] = {
    {u"抗渗试验编号", u"KSSYBH", 140, ui::EditorKind::Text, false},
    {u"指标", u"ZBZ", 90, ui::EditorKind::Text, false}};

// Builds the bar with the two dates and the import button and hands the three widgets back through
// the reference parameters. The members it fills are null until then, so it must run before the
// buttons are connected. The preset period reaches from 30 days ago to today: on 31 March it
// starts on 1 March.
QWidget* period(QWidget* page, ui::DateEdit*& from, ui::DateEdit*& to, QToolButton*& button,
                const QString& text) {
    auto* bar = new QWidget(page);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    from = new ui::DateEdit(bar);
    to = new ui::DateEdit(bar);
    button = new QToolButton(bar);
    button->setText(text);
    row->addWidget(new QLabel(QStringLiteral("日期"), bar));
    row->addWidget(from);
    row->addWidget(new QLabel(QStringLiteral("至"), bar));
    row->addWidget(to);
    row->addWidget(button);
    row->addStretch(1);
    const QDate today = QDate::currentDate();
    from->setValue(QDateTime(today.addDays(-30), QTime(0, 0)));
    to->setValue(QDateTime(today, QTime(0, 0)));
    return bar;
}

}  // namespace

TfrmQMCertifier::TfrmQMCertifier(QWidget* parent)
    : TfrmQMconcreteBase(parent, QStringLiteral("QS_Certifier"), QStringLiteral("CFDate"),
                         QStringLiteral("开具日期")),
      qryDesignLines(this),
      qryPress(this),
      qryFilter(this) {
    setObjectName(QStringLiteral("frmQMCertifier"));
    setWindowTitle(QStringLiteral("质量证明书"));
    AllStaff = true;
    gdtv->addColumns({{u"合格证编号", u"CFBH", 120},
                      {u"开具日期", u"CFDate", 90},
                      {u"申请单号", u"SQDBH", 120},
                      {u"工程名称", u"GCMC", 160},
                      {u"强度等级", u"QDDJ", 70}});
    // The index counts from 0 in the list above, so it must move with CFDate if the columns are
    // reordered.
    gdtv->column(1).displayFormat = QStringLiteral("yyyy-MM-dd");
    gdtv->applyColumns();

    ui::EditorGrid block = editors(3);
    block.add<ui::DbEdit>(0, 0, QStringLiteral("合格证编号"), QStringLiteral("CFBH"), true)->keepReadOnly =
        true;
    block.add<ui::DbDateEdit>(0, 1, QStringLiteral("开具日期"), QStringLiteral("CFDate"))
        ->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    block.add<ui::DbDateEdit>(0, 2, QStringLiteral("设计日期"), QStringLiteral("BGRQ"))
        ->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    btnSQDBH = block.addWithButton<ui::DbEdit>(1, 0, QStringLiteral("申请单号"), QStringLiteral("SQDBH"),
                                               false, btnSQDBHButton, QStringLiteral("btnSQDBHButton"));
    // The request number is not typed: the pick fills it along with the project fields, which
    // keeps them all from the same report.
    btnSQDBH->keepReadOnly = true;
    const std::pair<const char16_t*, const char16_t*> project[] = {
        {u"配比编号", u"PHBBH"}, {u"工程名称", u"GCMC"}, {u"强度等级", u"QDDJ"}, {u"抗渗等级", u"KSDJ"},
        {u"委托单位", u"WTDW"},  {u"方量", u"CHSL"},     {u"施工部位", u"GCBW"}};
    // Cell 4 is row 1, column 1 (4 / 3 and 4 % 3), next to the request number in cell 3. The seven
    // fields run to cell 10, which is row 3, column 1, so the shipping dates can start on row 4.
    int at = 4;
    for (const auto& [caption, field] : project) {
        block.add<ui::DbEdit>(at / 3, at % 3, QString::fromUtf16(caption), QString::fromUtf16(field))
            ->keepReadOnly = true;
        ++at;
    }
    block.add<ui::DbDateEdit>(4, 0, QStringLiteral("发货开始"), QStringLiteral("ShipBegDate"))
        ->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    block.add<ui::DbDateEdit>(4, 1, QStringLiteral("发货结束"), QStringLiteral("ShipEndDate"))
        ->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    auto* jsfzr = block.add<ui::DbLookupCombo>(5, 0, QStringLiteral("技术负责人"), QStringLiteral("JSFZR"));
    auto* czfzr = block.add<ui::DbLookupCombo>(5, 1, QStringLiteral("操作负责人"), QStringLiteral("CZFZR"));
    auto* shry = block.add<ui::DbLookupCombo>(5, 2, QStringLiteral("审核人"), QStringLiteral("SHRY"));
    block.add<ui::DbMemo>(6, 0, QStringLiteral("备注"), QStringLiteral("Memo"), false, 2);
    block.stretchEditorColumns();
    addPeople({jsfzr, czfzr, shry});

    auto* pages = new QTabWidget(pnlMain);
    const forms::LinesPage design = forms::makeLinesPage(pages, qryDesignLines, kDesignColumns, {});
    pages->addTab(design.page, QStringLiteral("工程及用料"));
    const forms::LinesPage press = forms::makeLinesPage(pages, qryPress, kPressColumns, {});
    // The cast relies on makeLinesPage giving the page a QVBoxLayout; index 0 puts the period bar
    // above everything already on the page.
    static_cast<QVBoxLayout*>(press.page->layout())
        ->insertWidget(0, period(press.page, dtpPressBegin, dtpPressEnd, btnImportPress,
                                 QStringLiteral("导入抗压试验记录")));
    // The statistics of the cited cube tests and the conclusion stand under the tests they sum up.
    grpPressStatistics = new QGroupBox(QStringLiteral("抗压强度统计结果"), press.page);
    grpPressStatistics->setObjectName(QStringLiteral("grpPressStatistics"));
    // Bound to dsMain and not to the lines, because the KY_ fields belong to the certificate.
    // Three of them are read-only since computeStatistics fills them; the conclusion is left to
    // the user.
    ui::EditorGrid statistics(new QGridLayout(grpPressStatistics), &dsMain, 4);
    statistics.setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (const auto& [pair, caption, field] :
         {std::tuple{0, u"组数", u"KY_ZS"}, std::tuple{1, u"平均值", u"KY_Avg"},
          std::tuple{2, u"最小值", u"KY_Min"}})
        statistics.add<ui::DbEdit>(0, pair, QString::fromUtf16(caption), QString::fromUtf16(field))
            ->keepReadOnly = true;
    auto* conclusion = statistics.add<ui::DbComboBox>(0, 3, QStringLiteral("结论"), QStringLiteral("KY_JL"));
    conclusion->addItems(
        {QStringLiteral("1,2,3"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    statistics.stretchEditorColumns();
    static_cast<QVBoxLayout*>(press.page->layout())->addWidget(grpPressStatistics);
    pages->addTab(press.page, QStringLiteral("抗压信息"));
    const forms::LinesPage filter = forms::makeLinesPage(pages, qryFilter, kFilterColumns, {});
    static_cast<QVBoxLayout*>(filter.page->layout())
        ->insertWidget(0, period(filter.page, dtpFilterBegin, dtpFilterEnd, btnImportFilter,
                                 QStringLiteral("导入抗渗试验记录")));
    pages->addTab(filter.page, QStringLiteral("抗渗信息"));
    panel->addWidget(pages, 1);

    qryDesignLines.setReadOnly(true);
    for (db::Dataset* d : {&qryDesignLines, &qryPress, &qryFilter}) d->setConnection(&dm().dbcon);
    // A line is found again only by its certificate's CFBH, so the number is written as soon as
    // the line is created.
    for (db::Dataset* d : {&qryPress, &qryFilter})
        d->onNewRecord.add([this](db::Dataset& line) {
            line.setValue(QStringLiteral("CFBH"), qryMain.value(QStringLiteral("CFBH")));
            line.setValue(QStringLiteral("compid"), dm().CompID);
        });
    // Only the compressive lines feed the statistics, so qryFilter has no such handlers. The
    // recount waits until after the post or delete because it reads the table and not the rows
    // held in the dataset.
    qryPress.afterPost.add([this](db::Dataset&) { computeStatistics(); });
    qryPress.afterDelete.add([this](db::Dataset&) { computeStatistics(); });

    connect(btnSQDBHButton, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { btnSQDBHPropertiesButtonClick(); }); });
    connect(btnImportPress, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { btnImportPressClick(); }); });
    connect(btnImportFilter, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { btnImportFilterClick(); }); });
}

void TfrmQMCertifier::afterQuery() {
    // Without a certificate the key is null. In SQL a comparison with null is never true, so both
    // line datasets still open, but with no rows.
    const QVariant key = qryMain.isEmpty() ? QVariant() : qryMain.value(QStringLiteral("CFBH"));
    dm().OpenBizQuery(QString::fromUtf16(kPressSql), qryPress, {{QStringLiteral("CFBH"), key}});
    dm().OpenBizQuery(QString::fromUtf16(kFilterSql), qryFilter, {{QStringLiteral("CFBH"), key}});
    // The link by CFBH is made on the first call only; later calls find the master already set.
    for (db::Dataset* d : {&qryPress, &qryFilter})
        if (!d->master())
            d->setMaster(&qryMain, {{QStringLiteral("CFBH"), QStringLiteral("CFBH")}});
    showDesignLines();
}

// The page shows the lines of the design report the certificate was issued for (its request number).
void TfrmQMCertifier::showDesignLines() {
    // With no current certificate the key is null and the page comes up empty instead of keeping
    // the lines of the row shown before.
    const QVariant bgbh =
        qryMain.active() && !qryMain.isEmpty() ? qryMain.value(QStringLiteral("SQDBH")) : QVariant();
    dm().OpenBizQuery(QString::fromUtf16(kDesignLinesSql), qryDesignLines, {{QStringLiteral("bgbh"), bgbh}});
}

// The base class handles the click first, so that the row it leaves current is the one read here.
// Unlike the test lines, the design lines have no master link and must be reopened by hand.
void TfrmQMCertifier::gdtvCellClick() {
    TfrmQMconcreteBase::gdtvCellClick();
    showDesignLines();
}

void TfrmQMCertifier::spdAddClick() {
    TfrmQMconcreteBase::spdAddClick();
    // Unless the base class has left a new row, the assignments below would overwrite the fields
    // of an existing certificate.
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    // One timestamp serves both the issue date and the number, so the two cannot fall on different
    // days around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    qryMain.setValue(QStringLiteral("factid"), dm().FactID);
    qryMain.setValue(QStringLiteral("CFDate"), now);
    qryMain.setValue(QStringLiteral("CFBH"), newNumber(now));
    showDesignLines();
}

// Open test lines are posted first, while the certificate is still being edited: the recount after
// a compressive line then writes into the certificate's fields, and the base class saves them with
// it. If CheckRequired reports something, the lines stay open and only the base class decides what
// happens next.
void TfrmQMCertifier::spdSaveClick() {
    for (db::Dataset* d : {&qryPress, &qryFilter})
        if (d->editing() && CheckRequired().isEmpty())
            d->post();
    TfrmQMconcreteBase::spdSaveClick();
}

// Unposted test lines are dropped before the certificate's own edit is undone. Lines that were
// already posted are not taken back here.
void TfrmQMCertifier::spdCancelClick() {
    for (db::Dataset* d : {&qryPress, &qryFilter}) d->cancel();
    TfrmQMconcreteBase::spdCancelClick();
}

void TfrmQMCertifier::btnSQDBHPropertiesButtonClick() {
    if (!qryMain.editing())
        return;
    // The design date narrows the pick to the reports of that one day, so without a valid date
    // there is nothing to search and the click has no effect. A BGRQ of 5 March gives SJRQ from 5
    // March 00:00 up to, but not including, 6 March 00:00.
    const QDate day = qryMain.value(QStringLiteral("BGRQ")).toDateTime().date();
    if (!day.isValid())
        return;
    core::Tdm& d = dm();
    d.LookupSQL = QString::fromUtf16(kReportsSql);
    d.LookupParams = {{QStringLiteral("factid"), d.FactID},
                      {QStringLiteral("bdate"), QDateTime(day, QTime(0, 0))},
                      {QStringLiteral("eafter"), QDateTime(day.addDays(1), QTime(0, 0))}};
    // Source and target fields pair up by position. Only the first differs in name: the report's
    // BGBH becomes the certificate's SQDBH. A field added to one list needs its partner at the
    // same place in the other.
    d.LookupSourceFields = QStringLiteral("BGBH;PHBBH;GCMC;QDDJ;KSDJ;WTDW;CHSL;GCBW");
    d.LookupTargetFields = QStringLiteral("SQDBH;PHBBH;GCMC;QDDJ;KSDJ;WTDW;CHSL;GCBW");
    d.LookupCaptions = QStringLiteral("设计编号;配比编号;工程名称;强度等级");
    d.LookupSearchField = QStringLiteral("BGBH");
    d.LookupTitle = QStringLiteral("申请单号");
    d.ShowLookup(qryMain);
    // The pick may have changed SQDBH, so the material lines are read again for it.
    showDesignLines();
}

// Shared by both imports: opens a multi-select over the tests of the period and lets it fill the
// given lines. byGrade adds the grade to the search and switches the second source field from KSBH
// to ZHBZQD.
void TfrmQMCertifier::importTests(db::Dataset& lines, const QString& sql, ui::DateEdit* from,
                                  ui::DateEdit* to, const QString& targets, const QString& captions,
                                  bool byGrade) {
    // The certificate must be in Edit state; during Insert the import does nothing, so a new
    // certificate has to be saved and reopened for editing first.
    if (!lines.active() || qryMain.state() != db::Dataset::State::Edit || from->isEmpty() || to->isEmpty())
        return;
    // A line still being typed is stored before append starts another one.
    if (lines.editing())
        lines.post();
    forms::TfrmBaseMultiSelect dialog(this);
    dialog.dtsTran = &lines;
    dialog.LookupSQL = sql;
    // The end date is moved one day on because the SQL compares with "less than"; tests made at
    // any hour of the chosen last day are thus included.
    db::Params p{{QStringLiteral("bdate"), QDateTime(from->value().date(), QTime(0, 0))},
                 {QStringLiteral("eafter"), QDateTime(to->value().date().addDays(1), QTime(0, 0))},
                 {QStringLiteral("gcmc"), qryMain.value(QStringLiteral("GCMC"))}};
    // Set only for the compressive tests, as the impermeability query has no :qddj parameter.
    if (byGrade)
        p.set(QStringLiteral("qddj"), qryMain.value(QStringLiteral("QDDJ")));
    dialog.LookupParams = p;
    dialog.TargetFields = targets;
    dialog.SourceFields = byGrade ? QStringLiteral("BGBH;ZHBZQD") : QStringLiteral("BGBH;KSBH");
    dialog.ColumnCaptions = captions;
    lines.append();
    ui::runModal(dialog);
    // The order matters: an appended line left untouched by the dialog is cancelled first, so that
    // the post below stores only a line that was filled.
    if (lines.state() == db::Dataset::State::Insert && !lines.modified())
        lines.cancel();
    if (lines.editing())
        lines.post();
    computeStatistics();
}

// BGBH goes to KYSYBH and ZHBZQD to QDZ, the value that the statistics are computed from.
void TfrmQMCertifier::btnImportPressClick() {
    importTests(qryPress, QString::fromUtf16(kPressTestsSql), dtpPressBegin, dtpPressEnd,
                QStringLiteral("KYSYBH;QDZ"), QStringLiteral("抗压试验编号;强度值;工程名称;强度等级"), true);
}

// BGBH goes to KSSYBH and KSBH to ZBZ. These lines have no part in the KY_ figures.
void TfrmQMCertifier::btnImportFilterClick() {
    importTests(qryFilter, QString::fromUtf16(kFilterTestsSql), dtpFilterBegin, dtpFilterEnd,
                QStringLiteral("KSSYBH;ZBZ"), QStringLiteral("抗渗试验编号;指标;工程名称"), false);
}

// The statistics of the stored compressive lines: their count, mean (one decimal, rounded half to
// even) and minimum; written into the certificate being edited, else into the stored row.
void TfrmQMCertifier::computeStatistics() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    const QVariant cfbh = qryMain.value(QStringLiteral("CFBH"));
    const db::ResultSet r =
        dm().dbcon.select(QString::fromUtf16(kStatisticsSql), {{QStringLiteral("cfbh"), cfbh}});
    const int count = r.rows.empty() ? 0 : r.rows.front()[0].toInt();
    // With no strengths the mean and minimum become null and not 0, which would read as a measured
    // value. Strengths of 32.0 and 32.5 give a count of 2, a mean of 32.25 rounded to 32.2, and a
    // minimum of 32.0.
    const QVariant avg = count ? QVariant(lib::FormatRoundEven(1, r.rows.front()[1].toDouble())) : QVariant();
    const QVariant min = count ? QVariant(lib::FormatRoundEven(1, r.rows.front()[2].toDouble())) : QVariant();
    // While the certificate is open the figures go through the dataset, so they are stored or
    // cancelled together with its other changes.
    if (qryMain.editing()) {
        qryMain.setValue(QStringLiteral("KY_ZS"), count);
        qryMain.setValue(QStringLiteral("KY_Avg"), avg);
        qryMain.setValue(QStringLiteral("KY_Min"), min);
        return;
    }
    // With no edit open there is no later post to carry the figures, so the row is updated
    // directly by its number.
    dm().ExecBizSQL(
        QStringLiteral(
            "update QS_Certifier set KY_ZS = :zs, KY_Avg = :avg, KY_Min = :min where CFBH = :cfbh"),
        {{QStringLiteral("zs"), count},
         {QStringLiteral("avg"), avg},
         {QStringLiteral("min"), min},
         {QStringLiteral("cfbh"), cfbh}});
}

}  // namespace torva::quality
