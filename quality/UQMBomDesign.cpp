/*
 * Keeps mix design requests in QS_PHBSJZD, each filled from a task sheet. Picking a sheet copies
 * its fields into qryMain; its mix number then leads to QS_BOM for the ratios and aggregate size,
 * and to QS_BOMb for the material lines, shown as a preview on a disabled page. A completed save
 * runs QM_GetPbbh on the server, after which showDesignLines replaces the preview with the stored
 * lines of QS_PHBSJMX.
 */
#include "quality/UQMBomDesign.h"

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

// The day's task sheets not yet confirmed as shipped, with the designed mass of their mix at the
// login factory.
constexpr char16_t kSheetsSql[] =
    uR"(select a.shipid, a.engname, c.longname, a.workpart, a.formulaid, a.stgid, a.slump, a.preqty, b.zzl
from pd_shiph a
left join crm_customer c on c.custid = a.custid
left join QS_BOM b on b.formulaid = a.formulaid and b.factid = :factid
where (a.chk1 <> 'Y' or a.chk1 is null) and a.shipdate = :shipdate
order by a.shipid desc)";
// btnShipidPropertiesButtonClick reads these four columns by position, so their order here must
// match the assignments there.
constexpr char16_t kMixSql[] =
    uR"(select diameter, wcrate, wjrate, sharate from QS_BOM where factid = :factid and formulaid = :formulaid)";
// The aliases match the field names the grid binds, so the standard mix and the stored design
// lines can share kLineColumns.
constexpr char16_t kMixLinesSql[] =
    uR"(select matType, matID, matName, matSpec, qty as QTY, vendName as cd, matTestID from QS_BOMb
where factid = :factid and formulaid = :formulaid order by matid)";
constexpr char16_t kDesignLinesSql[] = uR"(select * from QS_PHBSJMX where bgbh = :bgbh order by id)";

constexpr forms::LineColumn kLineColumns[] = {{u"原料品种", u"matType", 80, ui::EditorKind::Text, true},
                                              {u"原料名称", u"matName", 120, ui::EditorKind::Text, true},
                                              {u"原料规格", u"matSpec", 100, ui::EditorKind::Text, true},
                                              {u"标配用量(kg/M3)", u"QTY", 110, ui::EditorKind::Text, true},
                                              {u"产地厂家", u"cd", 120, ui::EditorKind::Text, true},
                                              {u"试验编号", u"matTestID", 120, ui::EditorKind::Text, true}};

}  // namespace

TfrmQMBomDesign::TfrmQMBomDesign(QWidget* parent)
    : TfrmQMconcreteBase(parent, QStringLiteral("QS_PHBSJZD"), QStringLiteral("SJRQ"),
                         QStringLiteral("设计日期")),
      qryDetail(this) {
    setObjectName(QStringLiteral("frmQMBomDesign"));
    setWindowTitle(QStringLiteral("配合比申请单"));
    AllStaff = true;
    gdtv->addColumns({{u"设计编号", u"BGBH", 120},
                      {u"设计日期", u"SJRQ", 90},
                      {u"任务单号", u"RWDBH", 110},
                      {u"工程名称", u"GCMC", 160},
                      {u"配比编号", u"PHBBH", 90},
                      {u"强度等级", u"QDDJ", 70}});
    gdtv->column(1).displayFormat = QStringLiteral("yyyy-MM-dd");
    gdtv->applyColumns();

    ui::EditorGrid block = editors(3);
    block.add<ui::DbEdit>(0, 0, QStringLiteral("设计编号"), QStringLiteral("BGBH"), true)->keepReadOnly =
        true;
    block.add<ui::DbDateEdit>(0, 1, QStringLiteral("设计日期"), QStringLiteral("SJRQ"))
        ->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    block.add<ui::DbDateEdit>(0, 2, QStringLiteral("任务单日期"), QStringLiteral("PHRQ"))
        ->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    btnShipid = block.addWithButton<ui::DbEdit>(1, 0, QStringLiteral("任务单号"), QStringLiteral("RWDBH"),
                                                false, btnShipidButton, QStringLiteral("btnShipidButton"));
    btnShipid->keepReadOnly = true;
    const std::pair<const char16_t*, const char16_t*> copied[] = {
        {u"工程名称", u"GCMC"}, {u"委托单位", u"WTDW"}, {u"施工部位", u"GCBW"}, {u"配比编号", u"PHBBH"},
        {u"强度等级", u"QDDJ"}, {u"坍落度", u"TLD"},    {u"方量", u"CHSL"},     {u"每方重量", u"ZZL"},
        {u"水灰比", u"wcrate"}, {u"水胶比", u"wjrate"}, {u"砂率", u"sharate"}};
    // Eleven fields from cell 4 (row 1, column 1) to cell 14 (row 4, column 2) fill the rows
    // exactly; one more would land on row 5, where the aggregate size sits.
    int at = 4;
    for (const auto& [caption, field] : copied) {
        block.add<ui::DbEdit>(at / 3, at % 3, QString::fromUtf16(caption), QString::fromUtf16(field))
            ->keepReadOnly = true;
        ++at;
    }
    // The aggregate size comes from the standard mix only and is required.
    block.add<ui::DbEdit>(5, 0, QStringLiteral("骨材"), QStringLiteral("diameter"), true)->keepReadOnly =
        true;
    block.add<ui::DbEdit>(5, 1, QStringLiteral("抗渗等级"), QStringLiteral("KSDJ"));
    block.add<ui::DbEdit>(5, 2, QStringLiteral("每盘方数"), QStringLiteral("MPFS"));
    block.add<ui::DbEdit>(6, 0, QStringLiteral("设计依据"), QStringLiteral("SJYJ"));
    block.add<ui::DbEdit>(6, 1, QStringLiteral("其他设计要求"), QStringLiteral("QTJS"))->setEnabled(false);
    lkpSJR = block.add<ui::DbLookupCombo>(7, 0, QStringLiteral("设计人"), QStringLiteral("SJR"));
    lkpPZR = block.add<ui::DbLookupCombo>(7, 1, QStringLiteral("批准人"), QStringLiteral("PZR"));
    lkpSHR = block.add<ui::DbLookupCombo>(7, 2, QStringLiteral("审核人"), QStringLiteral("SHR"));
    block.add<ui::DbMemo>(8, 0, QStringLiteral("备注"), QStringLiteral("BZ"), false, 2);
    block.stretchEditorColumns();
    addPeople({lkpSJR, lkpPZR, lkpSHR});

    auto* pages = new QTabWidget(pnlMain);
    const forms::LinesPage lines = forms::makeLinesPage(pages, qryDetail, kLineColumns, {});
    gdtvDetail = lines.grid;
    tsDetail = lines.page;
    pages->addTab(tsDetail, QStringLiteral("原料明细"));
    panel->addWidget(pages, 1);
    qryDetail.setConnection(&dm().dbcon);

    connect(btnShipidButton, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { btnShipidPropertiesButtonClick(); }); });
}

// Reads the stored lines by design number, which drops any preview and unlocks the page. Without
// an open record the number is null, the comparison matches no row and the grid is left empty.
void TfrmQMBomDesign::showDesignLines() {
    dm().OpenBizQuery(
        QString::fromUtf16(kDesignLinesSql), qryDetail,
        {{QStringLiteral("bgbh"), qryMain.active() ? qryMain.value(QStringLiteral("BGBH")) : QVariant()}});
    tsDetail->setEnabled(true);
}

void TfrmQMBomDesign::gdtvCellClick() {
    // The base handles the click first; the lines are then loaded for the record qryMain stands
    // on.
    TfrmQMconcreteBase::gdtvCellClick();
    showDesignLines();
}

void TfrmQMBomDesign::spdAddClick() {
    TfrmQMconcreteBase::spdAddClick();
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    // SJRQ and the design number use the day from queryDay, while PHRQ starts at the current time.
    // BGBH must be set before showDesignLines, which looks the lines up by it.
    const QDateTime day = queryDay();
    qryMain.setValue(QStringLiteral("SJR"), dm().UserID);
    qryMain.setValue(QStringLiteral("PHRQ"), QDateTime::currentDateTime());
    qryMain.setValue(QStringLiteral("SJRQ"), day);
    qryMain.setValue(QStringLiteral("FACTID"), dm().FactID);
    qryMain.setValue(QStringLiteral("BGBH"), newNumber(day));
    showDesignLines();
}

void TfrmQMBomDesign::btnShipidPropertiesButtonClick() {
    if (!qryMain.editing())
        return;
    // PHRQ decides which day's task sheets are listed; without a valid date the pick ends before a
    // query is run.
    const QDateTime sheetDay = qryMain.value(QStringLiteral("PHRQ")).toDateTime();
    if (!sheetDay.isValid())
        return;
    core::Tdm& d = dm();
    d.LookupSQL = QString::fromUtf16(kSheetsSql);
    // shipdate is bound as eight digits of text, year, month and day, so the clock part of PHRQ is
    // dropped and one day is matched by equality, not by a range.
    d.LookupParams = {{QStringLiteral("factid"), d.FactID},
                      {QStringLiteral("shipdate"), sheetDay.date().toString(QStringLiteral("yyyyMMdd"))}};
    // Source and target names pair up by position: shipid goes to RWDBH, formulaid to PHBBH, stgid
    // to QDDJ, so both lists must change together. zzl comes from a left join and is null for a
    // sheet whose mix QS_BOM does not hold for this factory.
    d.LookupSourceFields =
        QStringLiteral("shipid;engname;longname;workpart;formulaid;stgid;slump;preqty;zzl");
    d.LookupTargetFields = QStringLiteral("RWDBH;GCMC;WTDW;GCBW;PHBBH;QDDJ;TLD;CHSL;ZZL");
    d.LookupCaptions = QStringLiteral("任务单号;工程名称;配比编号");
    d.LookupSearchField = QStringLiteral("shipid");
    d.LookupTitle = QStringLiteral("任务单号");
    d.ShowLookup(qryMain);

    // Read back from the record, so the steps below follow the mix number the lookup left there; a
    // blank one means there is no standard mix to copy.
    const QString formulaid = qryMain.value(QStringLiteral("PHBBH")).toString().trimmed();
    if (formulaid.isEmpty())
        return;
    const db::Params key{{QStringLiteral("factid"), d.FactID}, {QStringLiteral("formulaid"), formulaid}};
    const db::ResultSet mix = d.dbcon.select(QString::fromUtf16(kMixSql), key);
    // front() on an empty result is undefined, hence the check: a mix not found for this factory
    // leaves these four fields untouched.
    if (!mix.rows.empty()) {
        const db::Row& r = mix.rows.front();
        qryMain.setValue(QStringLiteral("diameter"), r[0]);
        qryMain.setValue(QStringLiteral("wcrate"), r[1]);
        qryMain.setValue(QStringLiteral("wjrate"), r[2]);
        qryMain.setValue(QStringLiteral("sharate"), r[3]);
    }
    d.OpenBizQuery(QString::fromUtf16(kMixLinesSql), qryDetail, key);
    // The rows just loaded belong to the standard mix, not to this design, so the page stays
    // disabled until showDesignLines loads the design's own.
    tsDetail->setEnabled(false);
}

// A failure of the line computation is shown after the save's own message.
void TfrmQMBomDesign::spdSaveClick() {
    // Two conditions mark a completed save: the record was in edit before the base call and is no
    // longer after it. If either fails, no record was newly stored and the procedure is skipped.
    const bool editing = qryMain.editing();
    TfrmQMconcreteBase::spdSaveClick();
    if (!editing || qryMain.editing())
        return;
    // Runs after each completed save, whether or not the design already has lines, so a changed
    // mix number reaches the server too. It is given identifiers alone and works from what is
    // stored.
    db::StoredProc proc(dm().dbcon, QStringLiteral("QM_GetPbbh"));
    const auto text = [this](const char* field) {
        return qryMain.value(QString::fromLatin1(field)).toString().trimmed();
    };
    proc.addParam(QStringLiteral("@factid"), db::ParamType::Text, 24, db::ParamDir::Input, dm().FactID);
    proc.addParam(QStringLiteral("@bgbh"), db::ParamType::Text, 24, db::ParamDir::Input, text("BGBH"));
    proc.addParam(QStringLiteral("@phbh"), db::ParamType::Text, 24, db::ParamDir::Input, text("PHBBH"));
    try {
        proc.execute();
    } catch (const db::DbError& e) {
        ui::warning(QStringLiteral("产生异常:") + e.message());
    }
    // Reached after a database error as well, since that is caught above; the grid then shows what
    // QS_PHBSJMX holds instead of the preview.
    showDesignLines();
}

}  // namespace torva::quality
