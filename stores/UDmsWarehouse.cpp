/*
 * Puts a warehouse editor above a tab of storage locations and keeps the two datasets in step. The
 * constructor binds the editors to qryMain through dsMain, makes qryArea the detail of the current
 * warehouse and attaches the handlers that fill and stamp location lines. FormShow then loads the
 * combos and shows or hides the location parts, and spdQueryClick loads the warehouses before it
 * opens their lines. The location flag governs the issue rule: ruleLocked decides, the check box
 * handler writes the rule, and the dsMain handler only locks the combo again.
 */
#include "stores/UDmsWarehouse.h"

#include "framework/core/Udm.h"
#include "framework/forms/linespage.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::stores {

namespace {

// The alias gives the key the field name outRule, under which FormShow hands it to
// showLookupItems; without it the result would have no such field.
constexpr char16_t kOutRulesSql[] = uR"(select rid outRule, rname from pub_OutRule order by rid)";
// Only :compid is set by hand; :whid comes from the master link to qryMain, so the two names must
// stay equal.
constexpr char16_t kLocationsSql[] =
    uR"(select * from DM_WareHouseMx where compid = :compid and whid = :whid order by areaid)";

// Asked of the database, so that the stamp on a location line does not depend on the clock of the
// workstation.
constexpr char16_t kServerTimeSql[] = uR"(select getdate())";

const char16_t kAskDelete[] = u"确定要删除当前项目吗？";
const char16_t kNoLocationRule[] = u"3";

}  // namespace

TfrmDmsWarehouse::TfrmDmsWarehouse(QWidget* parent)
    : forms::TfrmBaseGrid(parent), qryFactory(this), qryEmployee(this), qryOutRule(this), qryArea(this) {
    setObjectName(QStringLiteral("frmDmsWarehouse"));
    setWindowTitle(QStringLiteral("仓库资料"));

    gdtv->addColumns({{u"仓库编号", u"whid", 80},
                      {u"仓库名称", u"whname", 140},
                      {u"厂别名称", u"factname", 120},
                      {u"厂别代号", u"factid", 70}});

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    auto* grid = new QGridLayout(editors);
    grid->setContentsMargins(6, 6, 6, 6);
    ui::EditorGrid block(grid, &dsMain, 2, QStringLiteral("edt"));
    // Location lines refer to their warehouse by this value, not by an internal number.
    block.add<ui::DbEdit>(0, 0, QStringLiteral("仓库编号"), QStringLiteral("whid"), true)->keyField = true;
    dblcbFactid = block.add<ui::DbLookupCombo>(0, 1, QStringLiteral("厂别"), QStringLiteral("factid"), true);
    block.add<ui::DbEdit>(1, 0, QStringLiteral("仓库名称"), QStringLiteral("whname"), true, 2);
    dblcbLinkman = block.add<ui::DbLookupCombo>(2, 0, QStringLiteral("仓管员"), QStringLiteral("linkman"));
    block.addCheck(2, 1, QStringLiteral("使用否"), QStringLiteral("syf"));
    block.add<ui::DbEdit>(3, 0, QStringLiteral("地址"), QStringLiteral("whAddr"), false, 2);
    block.add<ui::DbEdit>(4, 0, QStringLiteral("电话"), QStringLiteral("whTel"));
    block.add<ui::DbEdit>(4, 1, QStringLiteral("传真"), QStringLiteral("whFax"));
    AreaFlag = block.addCheck(5, 0, QStringLiteral("库位使用否"), QStringLiteral("AreaFlag"));
    AreaFlag->setObjectName(QStringLiteral("AreaFlag"));
    dblcbOutRule = block.add<ui::DbLookupCombo>(5, 1, QStringLiteral("出库规则"), QStringLiteral("outRule"));
    yxfkc = block.addCheck(6, 0, QStringLiteral("允许负库存"), QStringLiteral("yxfkc"));
    yxfkc->setObjectName(QStringLiteral("yxfkc"));
    // The box is built and bound like the others but not shown, so its click handler below has no
    // user action to start it.
    yxfkc->hide();
    block.stretchEditorColumns();
    panel->addWidget(editors);

    pgcDetail = new QTabWidget(pnlMain);
    pgcDetail->setObjectName(QStringLiteral("pgcDetail"));
    // The button members go in by address so that the helper can set them; the lambdas run later,
    // on a click, and reach the form through this.
    const forms::LinesPage lines =
        forms::makeLinesPage(pgcDetail, new ui::GridTableView,
                             {{&spdDNew, u"spdDNew", u"新增(&A)", [this] { spdDNewClick(); }},
                              {&spdDEdit, u"spdDEdit", u"修改(&E)", [this] { spdDEditClick(); }},
                              {&spdDDel, u"spdDDel", u"删除(&D)", [this] { spdDDelClick(); }},
                              {&spdDSave, u"spdDSave", u"保存(&S)", [this] { spdDSaveClick(); }},
                              {&spdDCancel, u"spdDCancel", u"取消(&C)", [this] { spdDCancelClick(); }}});
    tsArea = lines.page;
    tsArea->setObjectName(QStringLiteral("tsArea"));
    gdtvArea = lines.grid;
    gdtvArea->setObjectName(QStringLiteral("gdtvArea"));
    gdtvArea->setDataset(&qryArea);
    gdtvArea->addColumn(QStringLiteral("库位编号"), QStringLiteral("areaid"), 80);
    gdtvArea->addColumn(QStringLiteral("库位名称"), QStringLiteral("aname"), 140);
    gdtvArea->addColumn(QStringLiteral("备注信息"), QStringLiteral("remark"), 200);
    pgcDetail->addTab(tsArea, QStringLiteral("库位明细"));
    panel->addWidget(pgcDetail, 1);
    // Without locations the lines are hidden; the editors keep their height at the top.
    panel->addStretch();

    qryArea.setConnection(&dm().dbcon);
    qryArea.setSQL(QString::fromUtf16(kLocationsSql));
    // The company is read once, when the form is built, so the login must be complete before that.
    qryArea.setParam(QStringLiteral("compid"), dm().CompID);
    qryArea.setMaster(&qryMain, {{QStringLiteral("whid"), QStringLiteral("whid")}});
    // Neither field has a column in the grid, so a user could not enter them. Without both, the
    // query above would not find the new line again.
    qryArea.onNewRecord.add([this](db::Dataset& d) {
        d.setValue(QStringLiteral("compid"), dm().CompID);
        d.setValue(QStringLiteral("whid"), qryMain.value(QStringLiteral("whid")));
    });
    // Runs for changed lines as well as new ones, and each post costs one extra query for the
    // server time.
    qryArea.beforePost.add([this](db::Dataset& d) {
        d.setValue(QStringLiteral("updid"), dm().UserID);
        d.setValue(QStringLiteral("updtime"), dm().dbcon.scalar(QString::fromUtf16(kServerTimeSql)));
    });
    // A warehouse being added has no locations yet; they come back when it is posted or dropped.
    qryMain.afterInsert.add([this](db::Dataset&) { qryArea.close(); });

    // The check boxes have written the click into the row before this runs.
    for (ui::DbCheckBox* check : {AreaFlag, yxfkc})
        connect(check, &QCheckBox::clicked, this,
                [this] { forms::runHandler([this] { AreaFlagPropertiesEditValueChanged(); }); });
    // The editors refresh their enabled state with every change of the row; the rule stays locked
    // while a warehouse without locations is edited.
    connect(&dsMain, &ui::DataSource::changed, this, [this] {
        // This only disables. Unlocking is left to the editors' own refresh and to
        // AreaFlagPropertiesEditValueChanged, so the combo is not enabled here while browsing.
        if (ruleLocked())
            dblcbOutRule->setEnabled(false);
    });
}

// The flag is compared as text, so a null or empty AreaFlag counts as having no locations. Outside
// editing the answer is false whatever the flag says.
bool TfrmDmsWarehouse::ruleLocked() {
    return qryMain.editing() && qryMain.value(QStringLiteral("AreaFlag")).toString() != QLatin1String("1");
}

// Each lookup dataset is loaded before it is handed to its combo.
void TfrmDmsWarehouse::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    lib::LoadFactories(qryFactory);
    ui::showLookupItems(qryFactory, dblcbFactid, nullptr, QStringLiteral("factid"));
    lib::LoadEmployees(qryEmployee);
    ui::showLookupItems(qryEmployee, dblcbLinkman, nullptr, QStringLiteral("linkman"));
    dm().OpenBizQuery(QString::fromUtf16(kOutRulesSql), qryOutRule);
    ui::showLookupItems(qryOutRule, dblcbOutRule, nullptr, QStringLiteral("outRule"));
    const bool locations = dm().DM_Store_Enable;
    AreaFlag->setVisible(locations);
    pgcDetail->setTabVisible(pgcDetail->indexOf(tsArea), locations);
    // Hiding the tab alone would leave the empty frame of the tab widget on the form.
    pgcDetail->setVisible(locations);
}

void TfrmDmsWarehouse::spdQueryClick() {
    forms::TfrmBaseGrid::spdQueryClick();
    // If the base query left no open dataset, there is no current warehouse for the lines to
    // follow.
    if (!qryMain.active())
        return;
    // Inserting a warehouse closes qryArea, so it may be closed here even after an earlier query.
    if (!qryArea.active())
        qryArea.open();
    // The window title is part of the key for the widths; spdColWidthClick must save under the
    // same one.
    dm().ReadColWidths(*gdtvArea, windowTitle());
}

// Example: clearing the flag of a warehouse with rule '1' writes '3' and disables the combo.
// Ticking it again enables the combo, but the rule stays '3' until the user picks another.
void TfrmDmsWarehouse::AreaFlagPropertiesEditValueChanged() {
    const bool withoutLocations = ruleLocked();
    if (withoutLocations)
        qryMain.setValue(QStringLiteral("outRule"), QString::fromUtf16(kNoLocationRule));
    dblcbOutRule->setEnabled(!withoutLocations);
}

// Focus decides which grid is saved: anywhere outside the main grid, even in an editor, means the
// locations.
void TfrmDmsWarehouse::spdColWidthClick() {
    if (gdtv->hasFocus())
        forms::TfrmBaseGrid::spdColWidthClick();
    else
        dm().SaveColWidths(*gdtvArea, windowTitle());
}

// The five line buttons touch qryArea alone. Defaults and stamps are not set here but by the
// dataset handlers from the constructor.
void TfrmDmsWarehouse::spdDNewClick() {
    forms::appendLine(qryArea);
}

void TfrmDmsWarehouse::spdDEditClick() {
    forms::editLine(qryArea);
}

void TfrmDmsWarehouse::spdDDelClick() {
    forms::removeLineAsking(qryArea, QString::fromUtf16(kAskDelete));
}

void TfrmDmsWarehouse::spdDSaveClick() {
    forms::postLine(qryArea);
}

void TfrmDmsWarehouse::spdDCancelClick() {
    forms::cancelLine(qryArea);
}

}  // namespace torva::stores
