/*
 * Keeps mix adjustments in QS_PHBTZZD and their material lines in QS_PHBTZMX. The detail grid
 * shows one of two things: the stored adjustment lines, loaded by showLines, or the chosen
 * design's lines, loaded by btnShipidPropertiesButtonClick as a preview. The enabled state of
 * tsDetail tells them apart, and the moisture pick relies on it. Quantities are worked out on the
 * server through computeLines, so each call is followed by showLines to read the outcome back.
 */
#include "quality/UQMBomAdjust.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/linespage.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::quality {

namespace {

constexpr char16_t kReportsSql[] =
    uR"(select BGBH, RWDBH, GCMC, PHBBH, QDDJ, TLD, DIAMETER, ZZL, WCRATE, SHARATE, MPFS from QS_PHBSJZD
where FACTID = :factid and SJRQ >= :bdate and SJRQ < :eafter order by BGBH desc)";
// The aliases give the design lines field names the detail grid is bound to, so one grid serves
// both kinds of line; moisture and adjusted quantity have no source here.
constexpr char16_t kDesignLinesSql[] =
    uR"(select matID as matid, matName, matSpec, QTY as BZQTY from QS_PHBSJMX where bgbh = :bgbh order by id)";
constexpr char16_t kLinesSql[] = uR"(select * from QS_PHBTZMX where TZBH = :tzbh order by id)";
constexpr char16_t kLineCount[] = uR"(select count(*) from QS_PHBTZMX where TZBH = :tzbh)";
// The newest moisture record of the adjustment's day with the line's size.
constexpr char16_t kMoistureSql[] =
    uR"(select PJHSL, YPGG from QS_HSLTZ
where RQ >= :bdate and RQ < :eafter and YPGG = :spec order by RQ desc, SJ desc, BH desc limit 1)";

constexpr forms::LineColumn kLineColumns[] = {{u"原料编号", u"matid", 80, ui::EditorKind::Text, true},
                                              {u"原料名称", u"matName", 120, ui::EditorKind::Text, true},
                                              {u"原料规格", u"matSpec", 100, ui::EditorKind::Text, true},
                                              {u"标准用量", u"BZQTY", 90, ui::EditorKind::Text, true},
                                              {u"含水率%", u"HSL", 80, ui::EditorKind::ButtonEdit, false},
                                              {u"调整用量(kg)", u"QTY1", 100, ui::EditorKind::Text, true}};

// Gives midnight of the day and the next midnight, which the queries exclude: a record stamped
// 23:59:59 still belongs to the day, one stamped 00:00 on the next does not.
db::Params dayOf(const QVariant& day) {
    const QDate d = day.toDateTime().date();
    return {{QStringLiteral("bdate"), QDateTime(d, QTime(0, 0))},
            {QStringLiteral("eafter"), QDateTime(d.addDays(1), QTime(0, 0))}};
}

}  // namespace

TfrmQMBomAdjust::TfrmQMBomAdjust(QWidget* parent)
    : TfrmQMconcreteBase(parent, QStringLiteral("QS_PHBTZZD"), QStringLiteral("TZRQ"),
                         QStringLiteral("调整日期")),
      qryDetail(this) {
    setObjectName(QStringLiteral("frmQMBomAdjust"));
    setWindowTitle(QStringLiteral("调整配合比"));
    AllStaff = true;
    gdtv->addColumns({{u"调整编号", u"TZBH", 120},
                      {u"调整日期", u"TZRQ", 90},
                      {u"设计编号", u"BGBH", 120},
                      {u"工程名称", u"GCMC", 160},
                      {u"配比编号", u"PHBBH", 90},
                      {u"强度等级", u"QDDJ", 70}});
    gdtv->column(1).displayFormat = QStringLiteral("yyyy-MM-dd");
    gdtv->applyColumns();

    ui::EditorGrid block = editors(3);
    block.add<ui::DbEdit>(0, 0, QStringLiteral("调整编号"), QStringLiteral("TZBH"), true)->keepReadOnly =
        true;
    block.add<ui::DbDateEdit>(0, 1, QStringLiteral("调整日期"), QStringLiteral("TZRQ"))
        ->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    block.add<ui::DbDateEdit>(0, 2, QStringLiteral("报告日期"), QStringLiteral("BGRQ"))
        ->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    btnBGBH = block.addWithButton<ui::DbEdit>(1, 0, QStringLiteral("设计编号"), QStringLiteral("BGBH"), false,
                                              btnBGBHButton, QStringLiteral("btnBGBHButton"));
    btnBGBH->keepReadOnly = true;
    const std::pair<const char16_t*, const char16_t*> copied[] = {
        {u"任务单号", u"RWDBH"}, {u"工程名称", u"GCMC"}, {u"配比编号", u"PHBBH"},
        {u"强度等级", u"QDDJ"},  {u"坍落度", u"TLD"},    {u"每方重量", u"ZZL"},
        {u"水灰比", u"wcrate"},  {u"砂率", u"sharate"},  {u"每盘方数", u"MPFS"}};
    // Cell 4 is row 1, column 1, beside the design number. The nine fields run to cell 12 (row 4,
    // column 0), and diameter is placed by hand right after it, so a tenth entry would collide
    // with it.
    int at = 4;
    for (const auto& [caption, field] : copied) {
        block.add<ui::DbEdit>(at / 3, at % 3, QString::fromUtf16(caption), QString::fromUtf16(field))
            ->keepReadOnly = true;
        ++at;
    }
    block.add<ui::DbEdit>(4, 1, QStringLiteral("粒径"), QStringLiteral("diameter"), true)->keepReadOnly =
        true;
    auto* mixers = block.add<ui::DbComboBox>(4, 2, QStringLiteral("搅拌机"), QStringLiteral("BJBH"));
    mixers->addItems(
        {QStringLiteral("1,2,3"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    block.add<ui::DbEdit>(5, 0, QStringLiteral("超量比%"), QStringLiteral("upPercent"));
    lkpTZR = block.add<ui::DbLookupCombo>(5, 1, QStringLiteral("检测人"), QStringLiteral("TZR"));
    lkpUSR = block.add<ui::DbLookupCombo>(5, 2, QStringLiteral("记录人"), QStringLiteral("USR"));
    lkpCHK_MAN = block.add<ui::DbLookupCombo>(6, 0, QStringLiteral("审核人"), QStringLiteral("CHK_MAN"));
    block.add<ui::DbMemo>(7, 0, QStringLiteral("备注"), QStringLiteral("BZ"), false, 2);
    block.stretchEditorColumns();
    addPeople({lkpTZR, lkpUSR, lkpCHK_MAN});

    auto* pages = new QTabWidget(pnlMain);
    const forms::LinesPage lines = forms::makeLinesPage(pages, qryDetail, kLineColumns, {});
    gdtvDetail = lines.grid;
    tsDetail = lines.page;
    pages->addTab(tsDetail, QStringLiteral("原料明细"));
    panel->addWidget(pages, 1);
    qryDetail.setConnection(&dm().dbcon);

    connect(btnBGBHButton, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { btnShipidPropertiesButtonClick(); }); });
    // Row and column are ignored: HSL is the one column of kLineColumns with a button, and the
    // handler works on the current line of qryDetail.
    connect(gdtvDetail, &ui::GridTableView::editButtonClicked, this,
            [this](int, int) { forms::runHandler([this] { colHslPropertiesButtonClick(); }); });
}

// With no record open tzbh is bound as null, which no row equals in SQL, so the grid comes up
// empty. Enabling the page undoes the lock set by the design pick.
void TfrmQMBomAdjust::showLines() {
    dm().OpenBizQuery(
        QString::fromUtf16(kLinesSql), qryDetail,
        {{QStringLiteral("tzbh"), qryMain.active() ? qryMain.value(QStringLiteral("TZBH")) : QVariant()}});
    tsDetail->setEnabled(true);
}

void TfrmQMBomAdjust::gdtvCellClick() {
    TfrmQMconcreteBase::gdtvCellClick();
    showLines();
}

void TfrmQMBomAdjust::spdAddClick() {
    TfrmQMconcreteBase::spdAddClick();
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    // TZRQ and the number follow the day from queryDay, TZSJ and BGRQ the clock. The number has to
    // be set before showLines, which finds the lines by TZBH.
    const QDateTime day = queryDay();
    const QDateTime now = QDateTime::currentDateTime();
    qryMain.setValue(QStringLiteral("TZRQ"), day);
    qryMain.setValue(QStringLiteral("TZSJ"), now);
    qryMain.setValue(QStringLiteral("BGRQ"), now);
    qryMain.setValue(QStringLiteral("FACTID"), dm().FactID);
    qryMain.setValue(QStringLiteral("TZR"), dm().UserID);
    qryMain.setValue(QStringLiteral("TZBH"), newNumber(day));
    showLines();
}

void TfrmQMBomAdjust::btnShipidPropertiesButtonClick() {
    if (!qryMain.editing())
        return;
    // BGRQ is the day searched for design reports. A new adjustment starts with the current day,
    // so designs of another day are reached by changing it before the pick.
    const QVariant reportDay = qryMain.value(QStringLiteral("BGRQ"));
    if (!reportDay.toDateTime().isValid())
        return;
    core::Tdm& d = dm();
    d.LookupSQL = QString::fromUtf16(kReportsSql);
    db::Params p = dayOf(reportDay);
    p.set(QStringLiteral("factid"), d.FactID);
    d.LookupParams = p;
    const QString fields = QStringLiteral("BGBH;RWDBH;GCMC;PHBBH;QDDJ;TLD;DIAMETER;ZZL;WCRATE;SHARATE;MPFS");
    d.LookupSourceFields = fields;
    d.LookupTargetFields = fields;
    d.LookupCaptions = QStringLiteral("设计编号;任务单号;工程名称;配比编号;强度等级;坍落度;粒径;每方重量");
    d.LookupSearchField = QStringLiteral("BGBH");
    d.LookupTitle = QStringLiteral("设计编号");
    d.ShowLookup(qryMain);
    if (qryMain.value(QStringLiteral("PHBBH")).toString().trimmed().isEmpty())
        return;
    d.OpenBizQuery(QString::fromUtf16(kDesignLinesSql), qryDetail,
                   {{QStringLiteral("bgbh"), qryMain.value(QStringLiteral("BGBH"))}});
    // These rows come from QS_PHBSJMX, not from the adjustment's own table. Disabling the page
    // makes colHslPropertiesButtonClick return early, so no moisture is posted to them; showLines
    // lifts the lock, for instance after a save.
    tsDetail->setEnabled(false);
}

// The picked moisture is posted with the line and the quantities computed again at once (the
// save computes them only while the adjustment has no lines).
void TfrmQMBomAdjust::colHslPropertiesButtonClick() {
    if (!qryDetail.active() || qryDetail.isEmpty() || !tsDetail->isEnabled())
        return;
    qryDetail.edit();
    if (qryDetail.state() != db::Dataset::State::Edit)
        return;
    core::Tdm& d = dm();
    d.LookupSQL = QString::fromUtf16(kMoistureSql);
    // The moisture day is the adjustment's TZRQ, not BGRQ, and the record is matched by the line's
    // specification alone. The query stops at one row, so the lookup has the latest record to
    // offer or nothing.
    db::Params p = dayOf(qryMain.value(QStringLiteral("TZRQ")));
    p.set(QStringLiteral("spec"), qryDetail.value(QStringLiteral("matSpec")));
    d.LookupParams = p;
    d.LookupSourceFields = QStringLiteral("PJHSL");
    d.LookupTargetFields = QStringLiteral("HSL");
    d.LookupCaptions = QStringLiteral("含水率;样品规格");
    d.LookupSearchField = QStringLiteral("PJHSL");
    d.LookupTitle = QStringLiteral("含水率");
    d.ShowLookup(qryDetail);
    // The post must come before the computation: the procedure is handed just the factory,
    // adjustment and design numbers, so it can find the new moisture only in the stored line.
    if (qryDetail.editing())
        qryDetail.post();
    computeLines();
    showLines();
}

void TfrmQMBomAdjust::computeLines() {
    db::StoredProc proc(dm().dbcon, QStringLiteral("QM_GetTZBH"));
    const auto text = [this](const char* field) {
        return qryMain.value(QString::fromLatin1(field)).toString().trimmed();
    };
    proc.addParam(QStringLiteral("@factid"), db::ParamType::Text, 24, db::ParamDir::Input, dm().FactID);
    proc.addParam(QStringLiteral("@tzbh"), db::ParamType::Text, 24, db::ParamDir::Input, text("TZBH"));
    proc.addParam(QStringLiteral("@bgbh"), db::ParamType::Text, 24, db::ParamDir::Input, text("BGBH"));
    // A database error ends in a warning and is not passed on, so both callers still reach
    // showLines and display what the table holds.
    try {
        proc.execute();
    } catch (const db::DbError& e) {
        ui::warning(QStringLiteral("产生异常:") + e.message());
    }
}

void TfrmQMBomAdjust::spdSaveClick() {
    // Taken before the base saves, because afterwards a finished save and a click with nothing to
    // save look alike. A record still in edit after the call was not saved, and the page is then
    // left as it is.
    const bool editing = qryMain.editing();
    TfrmQMconcreteBase::spdSaveClick();
    if (!editing || qryMain.editing())
        return;
    // A first save finds 0 lines and has them computed; with 6 lines already stored, a later save
    // of the header skips the procedure and just reads them again.
    if (dm().dbcon
            .scalar(QString::fromUtf16(kLineCount),
                    {{QStringLiteral("tzbh"), qryMain.value(QStringLiteral("TZBH"))}})
            .toInt() == 0)
        computeLines();
    showLines();
}

}  // namespace torva::quality
