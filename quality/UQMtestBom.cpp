/*
 * Builds the trial-mix screen: a form on QS_BOM_test above a grid of the trial's material lines
 * from QS_BOMb_test. The constructor wires the editors, the lines page and the presets of a new
 * line; afterQuery loads the pick lists once and reopens the lines for the current trial, so
 * qryDetail follows qryMain through TestID. btn1Click brings tested batches in as lines and needs
 * a stored trial in edit state, while btnToBomClick hands a trial that is not being edited to a
 * stored procedure. A new trial is therefore saved, edited to import its lines, and saved again
 * before it can become a mix.
 */
#include "quality/UQMtestBom.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/linespage.h"
#include "framework/forms/runhandler.h"
#include "framework/forms/uBaseMultiSelect.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::quality {

namespace {

// In this list and the next the first column is the value kept in the trial and the second only
// adds to the text shown; fill reads them by position.
constexpr char16_t kStrengthSql[] = uR"(select strength, memo from pub_strength order by strength)";
constexpr char16_t kFactorySql[] = uR"(select FACTID, FACTNAME from pub_FACTORY order by FACTID)";
// A null :TestID matches no row, so an empty main list gives an open but empty set of lines.
constexpr char16_t kLinesSql[] = uR"(select * from QS_BOMb_test where TestID = :TestID order by id)";
// Tested batches whose test day lies in the period, compared as YYYYMMDD.
constexpr char16_t kMatTestSql[] =
    uR"(select SYBH, matType, matID, CLMC, PZGG, CDCJ from VQM_matTestList
where replace(substr(cast(SYRQ as varchar(30)), 1, 10), '-', '') between :bdate and :edate
order by SYRQ, SYBH)";
// Factory and code count together, so the same code at another factory is not taken for an
// existing mix.
constexpr char16_t kMixExists[] =
    uR"(select count(*) from QS_BOM where factid = :factid and formulaid = :formulaid)";

// Only QTY has its last flag false: the import fills the other six fields from the test, and the
// quantity is left to the user.
constexpr forms::LineColumn kLineColumns[] = {{u"试验编号", u"matTestID", 120, ui::EditorKind::Text, true},
                                              {u"原料品种", u"matType", 80, ui::EditorKind::Text, true},
                                              {u"供应厂商", u"VendName", 120, ui::EditorKind::Text, true},
                                              {u"原料编号", u"matid", 80, ui::EditorKind::Text, true},
                                              {u"原料名称", u"matName", 120, ui::EditorKind::Text, true},
                                              {u"原料规格", u"matSpec", 100, ui::EditorKind::Text, true},
                                              {u"用量(kg/M3)", u"QTY", 90, ui::EditorKind::Text, false}};

// Gives the shape that kMatTestSql makes of SYRQ, so comparing the texts compares the days: the
// 5th of March gives a text ending in 0305. An empty editor gives an empty text.
QString yyyymmdd(const ui::DateEdit* edit) {
    return edit->isEmpty() ? QString() : edit->date().toString(QStringLiteral("yyyyMMdd"));
}

// Pairs the first column as the value with both columns as the text: a factory 01 named North
// reads "01 North". A closed dataset skips the loop and leaves the combo with an empty list.
void fill(ui::DbLookupCombo* combo, db::Dataset& list) {
    std::vector<std::pair<QVariant, QString>> items;
    for (int r = 0; list.active() && r < list.recordCount(); ++r)
        items.emplace_back(list.cell(r, 0),
                           list.cell(r, 0).toString() + QLatin1Char(' ') + list.cell(r, 1).toString());
    combo->setItems(items);
}

}  // namespace

// The body sets up controls and handlers and opens no dataset itself; lists and lines wait for
// afterQuery, when qryMain can supply a TestID.
TfrmQMtestBom::TfrmQMtestBom(QWidget* parent)
    : TfrmQMconcreteBase(parent, QStringLiteral("QS_BOM_test"), QString(), QString()),
      qryStrength(this),
      qryFactory(this),
      qryDetail(this) {
    setObjectName(QStringLiteral("frmQMtestBom"));
    setWindowTitle(QStringLiteral("试配记录"));
    AllStaff = true;
    gdtv->addColumns({{u"试配编号", u"TestID", 120},
                      {u"试配日期", u"TestDate", 90},
                      {u"配合比代号", u"Formulaid", 100},
                      {u"强度等级", u"strength", 70},
                      {u"坍落度", u"slump", 70},
                      {u"厂别", u"factid", 50}});
    // Columns count from zero, so 1 is TestDate; a column put in front of it would take over the
    // format.
    gdtv->column(1).displayFormat = QStringLiteral("yyyy-MM-dd");
    gdtv->applyColumns();

    ui::EditorGrid block = editors(3);
    // The number is set by spdAddClick and ties the lines to their trial, so it is not open to
    // typing: a changed TestID would leave stored lines under the old one.
    block.add<ui::DbEdit>(0, 0, QStringLiteral("试配编号"), QStringLiteral("TestID"), true)->keepReadOnly =
        true;
    block.add<ui::DbDateEdit>(0, 1, QStringLiteral("试配日期"), QStringLiteral("TestDate"))
        ->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    cbbfactid = block.add<ui::DbLookupCombo>(0, 2, QStringLiteral("厂别"), QStringLiteral("factid"), true);
    block.add<ui::DbEdit>(1, 0, QStringLiteral("配合比代号"), QStringLiteral("Formulaid"), true);
    cbbstrength =
        block.add<ui::DbLookupCombo>(1, 1, QStringLiteral("强度等级"), QStringLiteral("strength"), true);
    block.add<ui::DbEdit>(1, 2, QStringLiteral("坍落度"), QStringLiteral("slump"), true);
    block.add<ui::DbEdit>(2, 0, QStringLiteral("骨材"), QStringLiteral("diameter"), true);
    block.add<ui::DbEdit>(2, 1, QStringLiteral("设计容重"), QStringLiteral("zzl"), true);
    block.add<ui::DbEdit>(2, 2, QStringLiteral("容重误差%"), QStringLiteral("zzldiff"));
    block.add<ui::DbEdit>(3, 0, QStringLiteral("水灰比"), QStringLiteral("wcrate"));
    block.add<ui::DbEdit>(3, 1, QStringLiteral("水胶比"), QStringLiteral("wjrate"));
    block.add<ui::DbEdit>(3, 2, QStringLiteral("含气量"), QStringLiteral("airrate"));
    block.add<ui::DbEdit>(4, 0, QStringLiteral("砂率"), QStringLiteral("sharate"));
    block.add<ui::DbEdit>(4, 1, QStringLiteral("配合比"), QStringLiteral("phb"), true);
    auto* lb = block.add<ui::DbComboBox>(4, 2, QStringLiteral("类别"), QStringLiteral("lb"));
    lb->addItems(
        {QStringLiteral("春季"), QStringLiteral("夏季"), QStringLiteral("秋季"), QStringLiteral("冬季")});
    auto* jbff = block.add<ui::DbComboBox>(5, 0, QStringLiteral("搅拌方法"), QStringLiteral("jbff"));
    jbff->addItem(QStringLiteral("机械搅拌"));
    auto* jdff = block.add<ui::DbComboBox>(5, 1, QStringLiteral("捣实方法"), QStringLiteral("jdff"));
    jdff->addItem(QStringLiteral("机械振动"));
    auto* yhff = block.add<ui::DbComboBox>(5, 2, QStringLiteral("养护方法"), QStringLiteral("yhff"));
    yhff->addItems({QStringLiteral("自然养护"), QStringLiteral("标准养护"), QStringLiteral("综合蓄热法")});
    // These two lists suggest a single method each, so another one can be typed.
    for (ui::DbComboBox* box : {jbff, jdff}) box->setEditable(true);
    block.addCheck(6, 0, QStringLiteral("使用中"), QStringLiteral("useing"));
    block.add<ui::DbDateEdit>(6, 1, QStringLiteral("报告日期"), QStringLiteral("BGRQ"))
        ->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    lkpSYRY = block.add<ui::DbLookupCombo>(7, 0, QStringLiteral("试验人"), QStringLiteral("SYRY"));
    lkpJSRY = block.add<ui::DbLookupCombo>(7, 1, QStringLiteral("技术负责人"), QStringLiteral("JSRY"));
    lkpSHRY = block.add<ui::DbLookupCombo>(7, 2, QStringLiteral("审核人"), QStringLiteral("SHRY"));
    block.add<ui::DbMemo>(8, 0, QStringLiteral("备注"), QStringLiteral("memo"), false, 2);
    block.stretchEditorColumns();
    addPeople({lkpSYRY, lkpJSRY, lkpSHRY});

    auto* pages = new QTabWidget(pnlMain);
    // makeLinesPage sets btn1 and btnToBom through the addresses given here; neither pointer may
    // be used before this call.
    const forms::LinesPage lines =
        forms::makeLinesPage(pages, qryDetail, kLineColumns,
                             {{&btn1, u"btn1", u"导入原材试验记录", [this] { btn1Click(); }},
                              {&btnToBom, u"btnToBom", u"转为标准配合比", [this] { btnToBomClick(); }}});
    gdtvDetail = lines.grid;
    auto* period = new QHBoxLayout;
    dtpBdate = new ui::DateEdit(lines.page);
    dtpBdate->setObjectName(QStringLiteral("bdate"));
    dtpEdate = new ui::DateEdit(lines.page);
    dtpEdate->setObjectName(QStringLiteral("edate"));
    period->addWidget(new QLabel(QStringLiteral("试验日期"), lines.page));
    period->addWidget(dtpBdate);
    period->addWidget(new QLabel(QStringLiteral("至"), lines.page));
    period->addWidget(dtpEdate);
    period->addStretch(1);
    // The cast relies on the page having a QVBoxLayout; position 0 puts the import period above
    // what the page already holds.
    static_cast<QVBoxLayout*>(lines.page->layout())->insertLayout(0, period);
    pages->addTab(lines.page, QStringLiteral("原料明细"));
    panel->addWidget(pages, 1);

    for (db::Dataset* d : {&qryStrength, &qryFactory}) d->setReadOnly(true);
    qryDetail.setConnection(&dm().dbcon);
    // Gives a new line its trial's number. kLinesSql selects by TestID, so a line stored without
    // it would be missing when the lines are reopened.
    qryDetail.onNewRecord.add([this](db::Dataset& d) {
        d.setValue(QStringLiteral("TestID"), qryMain.value(QStringLiteral("TestID")));
        d.setValue(QStringLiteral("compid"), dm().CompID);
    });
}

void TfrmQMtestBom::FormShow() {
    TfrmQMconcreteBase::FormShow();
    const QDate today = QDate::currentDate();
    // The period reaches back seven days and includes both ends: opened on the 15th, it covers the
    // 8th to the 15th, eight days in all.
    dtpBdate->setValue(QDateTime(today.addDays(-7), QTime(0, 0)));
    dtpEdate->setValue(QDateTime(today, QTime(0, 0)));
}

void TfrmQMtestBom::afterQuery() {
    // The two pick lists are read only while their datasets are closed, so later queries reuse
    // them; the lines below are reopened on each call.
    if (!qryStrength.active()) {
        dm().OpenBizQuery(QString::fromUtf16(kStrengthSql), qryStrength);
        fill(cbbstrength, qryStrength);
    }
    if (!qryFactory.active()) {
        dm().OpenBizQuery(QString::fromUtf16(kFactorySql), qryFactory);
        fill(cbbfactid, qryFactory);
    }
    dm().OpenBizQuery(QString::fromUtf16(kLinesSql), qryDetail,
                      {{QStringLiteral("TestID"),
                        qryMain.isEmpty() ? QVariant() : qryMain.value(QStringLiteral("TestID"))}});
    // Guarded so that repeated queries link the lines to qryMain only once.
    if (!qryDetail.master())
        qryDetail.setMaster(&qryMain, {{QStringLiteral("TestID"), QStringLiteral("TestID")}});
}

void TfrmQMtestBom::spdAddClick() {
    TfrmQMconcreteBase::spdAddClick();
    // If the base has not started a new record, the current row is an existing one, and the
    // presets would overwrite its values.
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    // One moment serves both the trial date and the number, so the two cannot fall on different
    // days around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    // The texts for lb, jbff, jdff and yhff repeat entries of the combo lists in the constructor;
    // a change of wording there has to be made here too.
    const std::pair<const char*, QVariant> defaults[] = {{"factid", dm().FactID},
                                                         {"TestDate", now},
                                                         {"lb", QStringLiteral("夏季")},
                                                         {"jbff", QStringLiteral("机械搅拌")},
                                                         {"jdff", QStringLiteral("机械振动")},
                                                         {"yhff", QStringLiteral("标准养护")},
                                                         {"TestID", newNumber(now)}};
    for (const auto& [field, value] : defaults) qryMain.setValue(QString::fromLatin1(field), value);
}

// A line being typed is posted ahead of its trial, once the trial's own fields pass.
void TfrmQMtestBom::spdSaveClick() {
    // With a required field empty the line stays in editing, and the base's save is still called.
    if (qryDetail.editing() && CheckRequired().isEmpty())
        qryDetail.post();
    TfrmQMconcreteBase::spdSaveClick();
}

void TfrmQMtestBom::spdCancelClick() {
    // The line being typed is dropped before the trial's own edit is undone, the same order of
    // line first and trial second as in saving.
    qryDetail.cancel();
    TfrmQMconcreteBase::spdCancelClick();
}

// Lines are imported into a stored trial being edited, so they always belong to a saved row.
void TfrmQMtestBom::btn1Click() {
    if (!qryDetail.active() || qryMain.state() != db::Dataset::State::Edit)
        return;
    // The dialog starts on a fresh line: a new line without input is used as it is, while append
    // moves on from an existing or partly typed one.
    if (qryDetail.state() != db::Dataset::State::Insert || qryDetail.modified())
        qryDetail.append();
    forms::TfrmBaseMultiSelect dialog(this);
    dialog.dtsTran = &qryDetail;
    dialog.LookupSQL = QString::fromUtf16(kMatTestSql);
    dialog.LookupParams = {{QStringLiteral("bdate"), yyyymmdd(dtpBdate)},
                           {QStringLiteral("edate"), yyyymmdd(dtpEdate)}};
    // Targets and sources pair by position, so SYBH goes to matTestID and CDCJ to VendName. The
    // captions follow the order of the sources; change the three lists together.
    dialog.TargetFields = QStringLiteral("matTestID;matType;matid;matName;matSpec;VendName");
    dialog.SourceFields = QStringLiteral("SYBH;matType;matID;CLMC;PZGG;CDCJ");
    dialog.ColumnCaptions = QStringLiteral("试验编号;原料品种;原料编号;原料名称;原料规格;供应厂商");
    ui::runModal(dialog);
}

// The mix is made for the trial's own factory; an existing mix of that factory and code, which
// dispatch may be using, is replaced only when the user agrees.
void TfrmQMtestBom::btnToBomClick() {
    // The procedure receives only keys and no field values, so edits that are not yet posted would
    // not reach it.
    if (!qryMain.active() || qryMain.isEmpty() || qryMain.editing())
        return;
    if (!dm().CheckFactProp(windowTitle()))
        return;
    // Trimmed because the values go into parameters declared 20, 2 and 12 long, where padding
    // would use up the room, and into the comparison of the existence check.
    const auto text = [this](const char* field) {
        return qryMain.value(QString::fromLatin1(field)).toString().trimmed();
    };
    const QString factid = text("factid"), formulaid = text("Formulaid");
    // The question is asked only when the count is above zero; an answer other than yes leaves
    // before the procedure is called.
    if (dm().dbcon
                .scalar(QString::fromUtf16(kMixExists),
                        {{QStringLiteral("factid"), factid}, {QStringLiteral("formulaid"), formulaid}})
                .toInt() > 0 &&
        ui::question(QStringLiteral("该标准配合比已经存在，是否覆盖？")) != ui::mbYes)
        return;
    db::StoredProc proc(dm().dbcon, QStringLiteral("QM_Test2Bom"));
    proc.addParam(QStringLiteral("@Testid"), db::ParamType::Text, 20, db::ParamDir::Input, text("TestID"));
    proc.addParam(QStringLiteral("@Factid"), db::ParamType::Text, 2, db::ParamDir::Input, factid);
    proc.addParam(QStringLiteral("@Formulaid"), db::ParamType::Text, 12, db::ParamDir::Input, formulaid);
    // A database error is shown and ends the method, so the success message appears only after
    // execute has returned normally.
    try {
        proc.execute();
    } catch (const db::DbError& e) {
        ui::warning(QStringLiteral("产生异常:") + e.message());
        return;
    }
    ui::information(QStringLiteral("生成成功！"));
}

}  // namespace torva::quality
