/*
 * Finds mixes by factory and code, edits the current one and lists its material lines below it.
 * spdQueryClick loads qryMain, then adsBomb, which is bound to it by factid and formulaid; the
 * lookup lists are filled on the first query. The state of qryMain rules the lines: followMixState
 * opens them for typing only while a stored mix is being edited. Saving posts the open line before
 * the mix, cancelling undoes it before the mix, and deleting a mix removes its lines afterwards.
 */
#include "admin/UPubBom.h"

#include "framework/core/Udm.h"
#include "framework/forms/runhandler.h"
#include "framework/forms/uBaseMultiSelect.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace torva::admin {

namespace {

// The condition that is true for each row lets spdQueryClick append its filters as " and ..."
// without knowing which comes first.
constexpr char16_t kMixesSql[] = uR"(select * from QS_BOM where 1=1)";
constexpr char16_t kMixFactoryCondition[] = uR"( and factid = :factid)";
constexpr char16_t kMixCodeCondition[] = uR"( and formulaid like :formulaid)";
constexpr char16_t kMixOrder[] = uR"( order by factid, formulaid)";
constexpr char16_t kLinesSql[] =
    uR"(select * from QS_BOMb where factid = :factid and formulaid = :formulaid order by matid)";
constexpr char16_t kDeleteLinesSql[] =
    uR"(delete from QS_BOMb where factid = :factid and formulaid = :formulaid)";
constexpr char16_t kStrengthSql[] = uR"(select strength from pub_strength order by strength)";
constexpr char16_t kFactorySql[] = uR"(select factid, factname from pub_FACTORY order by factid)";
// An item reads code, three blanks, name; FormShow searches for the code with these blanks and
// spdQueryClick splits it off again. The coalesce keeps a factory without a name in the list,
// since joining null would make the whole item null.
constexpr char16_t kFactoryFilterSql[] =
    uR"(select factid || '   ' || coalesce(factname, '') from pub_factory order by factid)";
// Tested batches whose test day lies in the chosen days, compared as YYYYMMDD.
constexpr char16_t kMatTestSql[] =
    uR"(select SYBH, matType, matID, CLMC, PZGG, CDCJ from VQM_matTestList
where replace(substr(cast(SYRQ as varchar(30)), 1, 10), '-', '') between :bdate and :edate
order by SYRQ, SYBH)";

const char16_t kAskDelete[] = u"确定要删除当前记录吗？";

const QStringList kMaterialKinds = {
    QStringLiteral("水泥"), QStringLiteral("黄砂"),   QStringLiteral("石子"),   QStringLiteral("粉煤灰"),
    QStringLiteral("矿粉"), QStringLiteral("掺合料"), QStringLiteral("外加剂"), QStringLiteral("水")};

// Gives the form kMatTestSql compares. Month and day are padded with zeros, so 5 March ends in
// 0305 and the order of the texts equals the order of the days. An empty edit gives an empty
// string.
QString yyyymmdd(const ui::DateEdit* edit) {
    return edit->isEmpty() ? QString() : edit->date().toString(QStringLiteral("yyyyMMdd"));
}

// Reads a value the dataset was opened with. A name that is not among the parameters gives an
// empty QVariant instead of following a null pointer.
QVariant param(db::Dataset& d, const QString& name) {
    const QVariant* v = d.params().find(name);
    return v ? *v : QVariant();
}

}  // namespace

TfrmPubBom::TfrmPubBom(QWidget* parent)
    : forms::TfrmBaseGrid(parent), qryStrength(this), qryFactory(this), adsBomb(this) {
    setObjectName(QStringLiteral("frmPubBom"));
    setWindowTitle(QStringLiteral("配合比用量设置"));
    qryStrength.setReadOnly(true);
    qryFactory.setReadOnly(true);

    // The cast relies on the base form laying out pnlQry with a QHBoxLayout; the filter widgets
    // take places 0 to 3, ahead of what is already there.
    auto* panel = static_cast<QHBoxLayout*>(pnlQry->layout());
    cbbFactory = new QComboBox(pnlQry);
    cbbFactory->setObjectName(QStringLiteral("cbbFactory"));
    cbbFactory->setMinimumWidth(160);
    edtFormulaid = new QLineEdit(pnlQry);
    edtFormulaid->setObjectName(QStringLiteral("edtFormulaid"));
    edtFormulaid->setMaximumWidth(160);
    panel->insertWidget(0, new QLabel(QStringLiteral("厂别"), pnlQry));
    panel->insertWidget(1, cbbFactory);
    panel->insertWidget(2, new QLabel(QStringLiteral("配比代号"), pnlQry));
    panel->insertWidget(3, edtFormulaid);

    gdtv->addColumn(QStringLiteral("配比代号"), QStringLiteral("formulaid"), 100);
    gdtv->addColumn(QStringLiteral("强度"), QStringLiteral("strength"), 60);
    // Two columns show factid: this one as the factory's name through a lookup, the next as the
    // bare code. The lookup is filled later by position, as column 2, so a column inserted before
    // it needs a change in spdQueryClick.
    gdtv->addColumn(QStringLiteral("厂别名称"), QStringLiteral("factid"), 100).editor =
        ui::EditorKind::LookupCombo;
    gdtv->addColumn(QStringLiteral("厂别代号"), QStringLiteral("factid"), 60);

    // buildEditors creates the layout of pnlMain that buildLines then adds to, so this order must
    // stay.
    buildEditors();
    buildLines();

    // A new line takes its keys from the parameters the lines were loaded with, so it joins the
    // rows shown beside it.
    adsBomb.onNewRecord.add([this](db::Dataset& d) {
        d.setValue(QStringLiteral("factid"), param(d, QStringLiteral("factid")));
        d.setValue(QStringLiteral("formulaid"), param(d, QStringLiteral("formulaid")));
        d.setValue(QStringLiteral("compid"), dm().CompID);
    });
    adsBomb.beforePost.add([this](db::Dataset&) { adsBombBeforePost(); });
    // A deleted mix takes its lines along, so a later mix of the same code starts without them.
    auto deleted = std::make_shared<db::Params>();
    // The two handlers share one Params object, which lives as long as either lambda. The keys
    // must be copied before the delete, since afterwards the current row is a different mix or
    // none.
    qryMain.beforeDelete.add([deleted](db::Dataset& d) {
        *deleted = {{QStringLiteral("factid"), d.value(QStringLiteral("factid"))},
                    {QStringLiteral("formulaid"), d.value(QStringLiteral("formulaid"))}};
    });
    qryMain.afterDelete.add(
        [this, deleted](db::Dataset&) { dm().dbcon.exec(QString::fromUtf16(kDeleteLinesSql), *deleted); });
    // followMixState runs on each state change of the mix, and once directly, so the line grid has
    // the right mode before the first change.
    connect(&qryMain, &db::Dataset::stateChanged, this, &TfrmPubBom::followMixState);
    followMixState();
}

void TfrmPubBom::buildEditors() {
    auto* layout = new QVBoxLayout(pnlMain);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* fields = new QWidget(pnlMain);
    fields->setObjectName(QStringLiteral("pnlFields"));
    auto* grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(3);
    layout->addWidget(fields);

    // Three label-editor pairs a row, each editor named "edt" and its field.
    ui::EditorGrid editors(grid, &dsMain, 3, QStringLiteral("edt"));
    using ui::DbComboBox;
    using ui::DbEdit;
    using ui::DbLookupCombo;
    editors.add<DbEdit>(QStringLiteral("配合比代号："), QStringLiteral("formulaid"), true)->keyField = true;
    cbbstrength = editors.add<DbLookupCombo>(QStringLiteral("强度："), QStringLiteral("strength"), true);
    cbbfactid = editors.add<DbLookupCombo>(QStringLiteral("配比厂别："), QStringLiteral("factid"), true);
    cbbfactid->keyField = true;  // the lines follow the mix by factory and code
    editors.add<DbEdit>(QStringLiteral("塌落度："), QStringLiteral("slump"), true);
    editors.add<DbEdit>(QStringLiteral("骨材："), QStringLiteral("diameter"), true);
    editors.add<DbEdit>(QStringLiteral("设计重量："), QStringLiteral("zzl"), true);
    editors.add<DbEdit>(QStringLiteral("重量误差："), QStringLiteral("zzldiff"));
    editors.add<DbEdit>(QStringLiteral("水灰比："), QStringLiteral("wcrate"));
    editors.add<DbEdit>(QStringLiteral("水胶比："), QStringLiteral("wjrate"));
    editors.add<DbEdit>(QStringLiteral("含气量："), QStringLiteral("airrate"));
    editors.add<DbEdit>(QStringLiteral("砂率："), QStringLiteral("sharate"));
    editors.add<DbEdit>(QStringLiteral("配合比："), QStringLiteral("phb"), true);
    editors.add<DbEdit>(QStringLiteral("试配编号："), QStringLiteral("TestID"));
    editors.add<DbComboBox>(QStringLiteral("搅拌方法："), QStringLiteral("jbff"))
        ->addItems({QStringLiteral("机械搅拌")});
    editors.add<DbComboBox>(QStringLiteral("浇捣方法："), QStringLiteral("jdff"))
        ->addItems({QStringLiteral("机械振动")});
    editors.add<DbComboBox>(QStringLiteral("养护方法："), QStringLiteral("yhff"))
        ->addItems({QStringLiteral("自然养护"), QStringLiteral("标准养护"), QStringLiteral("综合蓄热法")});
    editors.add<DbComboBox>(QStringLiteral("配比类别："), QStringLiteral("lb"))
        ->addItems(
            {QStringLiteral("春季"), QStringLiteral("夏季"), QStringLiteral("秋季"), QStringLiteral("冬季")});
    editors.add<DbEdit>(QStringLiteral("备注："), QStringLiteral("memo"));
    editors.addCheck(QStringLiteral("使用否："), QStringLiteral("useing"));
    editors.stretchEditorColumns();
}

void TfrmPubBom::buildLines() {
    pgcDetail = new QTabWidget(pnlMain);
    pgcDetail->setObjectName(QStringLiteral("pgcDetail"));
    pnlMain->layout()->addWidget(pgcDetail);
    static_cast<QVBoxLayout*>(pnlMain->layout())->setStretch(1, 1);
    tsBomb = new QWidget(pgcDetail);
    tsBomb->setObjectName(QStringLiteral("tsBomb"));
    auto* layout = new QVBoxLayout(tsBomb);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("试验日期："), tsBomb));
    dtpBegin = new ui::DateEdit(tsBomb);
    dtpBegin->setObjectName(QStringLiteral("dtpBegin"));
    bar->addWidget(dtpBegin);
    bar->addWidget(new QLabel(QStringLiteral("至："), tsBomb));
    dtpEnd = new ui::DateEdit(tsBomb);
    dtpEnd->setObjectName(QStringLiteral("dtpEnd"));
    bar->addWidget(dtpEnd);
    bar->addStretch();
    layout->addLayout(bar);
    auto* lines = new ui::Grid(tsBomb);
    tvBomb = lines->view();
    tvBomb->setObjectName(QStringLiteral("tvBomb"));
    tvBomb->setDataset(&adsBomb);
    layout->addWidget(lines, 1);
    pgcDetail->addTab(tsBomb, QStringLiteral("用量明细"));

    tvBomb->addColumn(QStringLiteral("试验编号"), QStringLiteral("matTestID"), 110).editor =
        ui::EditorKind::ButtonEdit;
    tvBomb->addColumn(QStringLiteral("供应商(产地)"), QStringLiteral("vendName"), 120);
    ui::GridColumn& kind = tvBomb->addColumn(QStringLiteral("种类"), QStringLiteral("matType"), 70);
    kind.editor = ui::EditorKind::Combo;
    kind.comboItems = kMaterialKinds;
    tvBomb->addColumn(QStringLiteral("材料代码"), QStringLiteral("matid"), 90);
    tvBomb->addColumn(QStringLiteral("材料名称"), QStringLiteral("matname"), 110);
    tvBomb->addColumn(QStringLiteral("规格"), QStringLiteral("matSpec"), 90);
    ui::GridColumn& qty = tvBomb->addColumn(QStringLiteral("用量（kg/m3）"), QStringLiteral("qty"), 90);
    qty.alignment = Qt::AlignRight | Qt::AlignVCenter;
    qty.summary = ui::SummaryKind::Sum;
    // Column 0 is the test number, the one column with a button; the index must change if a column
    // is put before it.
    connect(tvBomb, &ui::GridTableView::editButtonClicked, this, [this](int, int column) {
        if (column == 0)
            forms::runHandler([this] { colmatTestIDPropertiesButtonClick(); });
    });
    // Ctrl+Del deletes the current line, asking as for every detail row.
    connect(tvBomb, &ui::GridTableView::keyPressed, this, [this](QKeyEvent* event) {
        // The modifiers must be Ctrl exactly, so Ctrl+Shift+Del does nothing. autoEdit() is set by
        // followMixState, which keeps lines from being deleted this way unless their mix is being
        // edited.
        if (event->key() != Qt::Key_Delete || event->modifiers() != Qt::ControlModifier ||
            !tvBomb->autoEdit())
            return;
        event->accept();
        forms::runHandler([this] {
            if (adsBomb.active() && !adsBomb.isEmpty() &&
                ui::question(QString::fromUtf16(kAskDelete), ui::mbYes | ui::mbNo) == ui::mbYes)
                adsBomb.remove();
        });
    });
}

// The lines of a mix are changed while the mix itself is being edited (修改); the line being typed
// is saved or undone with the mix, lines taken from the tested batches are stored as they come.
void TfrmPubBom::followMixState() {
    // Insert does not count as Edit, so a new mix has to be saved and then edited before lines can
    // be typed for it.
    const bool editing = qryMain.state() == db::Dataset::State::Edit;
    tvBomb->setAutoEdit(editing);
    tvBomb->setNewItemRowVisible(editing);
}

void TfrmPubBom::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    const QDateTime now = QDateTime::currentDateTime();
    // The between comparison counts both end days, so a default range from the 5th to the 12th
    // covers eight days.
    dtpBegin->setValue(now.addDays(-7));
    dtpEnd->setValue(now);
    dm().FillComboItems(QString::fromUtf16(kFactoryFilterSql), cbbFactory);
    cbbFactory->insertItem(0, QString());
    // The three blanks end the code: login factory "1" matches "1   ..." but not "10   ...".
    // findText gives -1 when nothing matches, and qMax turns that into 0, the blank item, which
    // sets no factory filter.
    const int login = cbbFactory->findText(dm().FactID + QStringLiteral("   "), Qt::MatchStartsWith);
    cbbFactory->setCurrentIndex(qMax(0, login));
}

// Does the whole query itself instead of calling the base method, so it also has to call
// SetBrowseButtons.
void TfrmPubBom::spdQueryClick() {
    QString sql = QString::fromUtf16(kMixesSql);
    db::Params params;
    const QString factory = core::Tdm::SplitCodeName(cbbFactory->currentText(), true).trimmed();
    if (!factory.isEmpty()) {
        sql += QString::fromUtf16(kMixFactoryCondition);
        params.set(QStringLiteral("factid"), factory);
    }
    const QString code = edtFormulaid->text().trimmed();
    if (!code.isEmpty()) {
        sql += QString::fromUtf16(kMixCodeCondition);
        // The code may stand anywhere in formulaid: C30 is searched as %C30% and finds AC30B too.
        params.set(QStringLiteral("formulaid"), QString(QLatin1Char('%') + code + QLatin1Char('%')));
    }
    sql += QString::fromUtf16(kMixOrder);
    dm().OpenBizQuery(sql, qryMain, params);
    if (!qryMain.active())
        return;
    SetBrowseButtons();
    // Loaded once and kept; if the query is still inactive after that, the next click tries again.
    if (!qryStrength.active()) {
        dm().OpenBizQuery(QString::fromUtf16(kStrengthSql), qryStrength);
        std::vector<std::pair<QVariant, QString>> grades;
        for (int r = 0; qryStrength.active() && r < qryStrength.recordCount(); ++r)
            grades.emplace_back(qryStrength.cell(r, 0), qryStrength.cell(r, 0).toString());
        cbbstrength->setItems(grades);
    }
    const bool any = !qryMain.isEmpty();
    // With no mix found both keys are null; an equals comparison with null matches no row, so the
    // lines open empty.
    dm().OpenBizQuery(
        QString::fromUtf16(kLinesSql), adsBomb,
        {{QStringLiteral("factid"), any ? qryMain.value(QStringLiteral("factid")) : QVariant()},
         {QStringLiteral("formulaid"), any ? qryMain.value(QStringLiteral("formulaid")) : QVariant()}});
    if (!adsBomb.master())
        adsBomb.setMaster(&qryMain, {{QStringLiteral("factid"), QStringLiteral("factid")},
                                     {QStringLiteral("formulaid"), QStringLiteral("formulaid")}});
    if (!qryFactory.active()) {
        dm().OpenBizQuery(QString::fromUtf16(kFactorySql), qryFactory);
        std::vector<std::pair<QVariant, QString>> factories;
        for (int r = 0; qryFactory.active() && r < qryFactory.recordCount(); ++r)
            factories.emplace_back(qryFactory.cell(r, 0), qryFactory.cell(r, 1).toString());
        cbbfactid->setItems(factories);
        gdtv->column(2).lookupItems = factories;
        gdtv->applyColumns();
    }
}

// Adds defaults to the record started by the base method. If that has not led to an insert,
// setValue would write to the mix that is current, hence the state check.
void TfrmPubBom::spdAddClick() {
    forms::TfrmBaseGrid::spdAddClick();
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    const std::pair<const char*, QString> defaults[] = {{"factid", dm().FactID},
                                                        {"lb", QStringLiteral("夏季")},
                                                        {"jbff", QStringLiteral("机械搅拌")},
                                                        {"jdff", QStringLiteral("机械振动")},
                                                        {"yhff", QStringLiteral("标准养护")},
                                                        {"useing", QStringLiteral("1")}};
    for (const auto& [field, value] : defaults) qryMain.setValue(QString::fromLatin1(field), value);
}

// Line first, mix second: if posting the line throws, the base save is not reached. While required
// fields of the mix are missing, the line is not posted here.
void TfrmPubBom::spdSaveClick() {
    // A line being edited is posted ahead of its mix, once the mix's own fields pass.
    if (adsBomb.editing() && CheckRequired().isEmpty())
        adsBomb.post();
    forms::TfrmBaseGrid::spdSaveClick();
}

// Undoes the line while the mix is still being edited. When the base method then ends the edit,
// the state change makes followMixState close the line grid.
void TfrmPubBom::spdCancelClick() {
    adsBomb.cancel();
    forms::TfrmBaseGrid::spdCancelClick();
}

// Lines keep the factory of the mix they were entered for.
void TfrmPubBom::adsBombBeforePost() {
    adsBomb.setValue(QStringLiteral("factid"), param(adsBomb, QStringLiteral("factid")));
}

void TfrmPubBom::colmatTestIDPropertiesButtonClick() {
    if (!adsBomb.active() || qryMain.state() != db::Dataset::State::Edit)
        return;
    // An untouched new line is used as it is; otherwise a fresh one is appended, so the picks do
    // not overwrite a stored or partly typed line.
    if (adsBomb.state() != db::Dataset::State::Insert || adsBomb.modified())
        adsBomb.append();
    forms::TfrmBaseMultiSelect dialog(this);
    dialog.dtsTran = &adsBomb;
    dialog.LookupSQL = QString::fromUtf16(kMatTestSql);
    dialog.LookupParams = {{QStringLiteral("bdate"), yyyymmdd(dtpBegin)},
                           {QStringLiteral("edate"), yyyymmdd(dtpEnd)}};
    // Target and source lists pair up by position: SYBH goes to matTestID, CLMC to matName, CDCJ
    // to VendName. The captions follow the same order, so the three lists must change together,
    // and each source field must be selected by kMatTestSql.
    dialog.TargetFields = QStringLiteral("matTestID;matType;matID;matName;matSpec;VendName");
    dialog.SourceFields = QStringLiteral("SYBH;matType;matID;CLMC;PZGG;CDCJ");
    dialog.ColumnCaptions = QStringLiteral("试验编号;原料品种;原料编号;原料名称;原料规格;供应厂商");
    ui::runModal(dialog);
}

}  // namespace torva::admin
