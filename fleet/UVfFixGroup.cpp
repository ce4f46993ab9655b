/*
 * Maintains maintenance groups, each with a list of repair items and a list of materials used for
 * them. qryMain holds the groups, and the two line datasets follow its code through master links,
 * each with its own tab, grid and set of buttons. Lines can be added only to a group that is
 * already stored, which hasGroup decides. Code cells are filled from pick lists, and names are
 * shown through lookup datasets loaded when the form opens. Deleting a group also removes its
 * lines within one transaction.
 */
#include "fleet/UVfFixGroup.h"

#include "framework/core/Udm.h"
#include "framework/db/connection.h"
#include "framework/forms/linespage.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/busycursor.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::fleet {

namespace {

// %1 takes the filters built in spdQueryClick. Because of 1 = 1 each filter can begin with "and",
// and the statement stays valid with none.
constexpr char16_t kListSql[] = uR"(select * from Vf_FixGroupZd where 1 = 1%1 order by code)";
constexpr char16_t kCodeFilter[] = u" and code = :code";
constexpr char16_t kDescFilter[] = u" and cdesc like :cdesc";
constexpr char16_t kItemsSql[] = uR"(select * from VF_FixGroupXmMx where code = :code order by wxxm)";
constexpr char16_t kMaterialsSql[] =
    uR"(select * from VF_FixGroupMatMx where code = :code order by wxxm, matid)";
// The group's own repair items, the only ones its material lines may name.
constexpr lib::PickList kGroupItemList{
    uR"(select wxxm as 维修项目, xmmc as 项目内容
from (select bs.wxxm, xm.xmmc from Vf_FixGroupXmMx as bs
      left join Vf_Wxxm as xm on bs.wxxm = xm.wxxm and xm.compid = :compid
      where bs.code = :code) t
where 1 = 1
order by wxxm)",
    u"维修项目",
    u"项目内容",
    u"wxxm",
    u"维修项目",
    u"xmmc",
    u"项目内容"};
constexpr char16_t kUsedByPlan[] = uR"(select count(*) from Vf_SbYbby where code = :code)";
constexpr char16_t kGroupExists[] = uR"(select count(*) from Vf_FixGroupZd where code = :code)";
constexpr char16_t kDeleteItems[] = uR"(delete from VF_FixGroupXmMx where code = :code)";
constexpr char16_t kDeleteMaterials[] = uR"(delete from VF_FixGroupMatMx where code = :code)";

const char16_t kUsed[] = u"该群组已经被预排保养使用，不能删除！";
const char16_t kConfirmDelete[] = u"确定要删除当前记录吗？";

// Three columns read the same field wxxm: the first holds the code, the next two show details
// looked up from it. FormShow addresses the lookup columns by position, so a change of order here
// must be followed there.
constexpr forms::LineColumn kItemColumns[] = {{u"维修项目", u"wxxm", 80, ui::EditorKind::ButtonEdit, false},
                                              {u"项目内容", u"wxxm", 160, ui::EditorKind::LookupCombo, true},
                                              {u"标准工时", u"wxxm", 70, ui::EditorKind::LookupCombo, true},
                                              {u"备注信息", u"bzxx", 200, ui::EditorKind::Text, false}};
constexpr forms::LineColumn kMaterialColumns[] = {
    {u"维修项目", u"wxxm", 80, ui::EditorKind::ButtonEdit, false},
    {u"物料编码", u"matid", 90, ui::EditorKind::ButtonEdit, false},
    {u"物料名称", u"matid", 140, ui::EditorKind::LookupCombo, true},
    {u"使用数量", u"qty", 70, ui::EditorKind::Text, false},
    {u"计量单位", u"unitid", 70, ui::EditorKind::Text, true},
    {u"单位名称", u"unitid", 70, ui::EditorKind::LookupCombo, true}};

}  // namespace

TfrmVfFixGroup::TfrmVfFixGroup(QWidget* parent)
    : forms::TfrmBaseGrid(parent),
      dstWxxmMx(this),
      dstMatMx(this),
      qryRepairItem(this),
      qryMaterial(this),
      qryUnit(this) {
    setObjectName(QStringLiteral("frmVfFixGroup"));
    setWindowTitle(QStringLiteral("预排保养群组设置"));

    // The cast is unchecked and relies on pnlQry having a QHBoxLayout. The widgets are inserted
    // from position 0, ahead of those the base put there.
    auto* query = static_cast<QHBoxLayout*>(pnlQry->layout());
    edtCode = new QLineEdit(pnlQry);
    edtCode->setObjectName(QStringLiteral("edtCode"));
    edtDesc = new QLineEdit(pnlQry);
    edtDesc->setObjectName(QStringLiteral("edtDesc"));
    int at = 0;
    for (QWidget* w : {static_cast<QWidget*>(new QLabel(QStringLiteral("群组代码"), pnlQry)),
                       static_cast<QWidget*>(edtCode),
                       static_cast<QWidget*>(new QLabel(QStringLiteral("群组描述"), pnlQry)),
                       static_cast<QWidget*>(edtDesc)})
        query->insertWidget(at++, w);

    gdtv->addColumn(QStringLiteral("群组代码"), QStringLiteral("code"), 90);
    gdtv->addColumn(QStringLiteral("群组描述"), QStringLiteral("cdesc"), 200);
    gdtv->addColumn(QStringLiteral("预排保养群组"), QStringLiteral("BYFlag"), 90).editor =
        ui::EditorKind::Check;
    gdtv->applyColumns();

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* header = new QWidget(pnlMain);
    auto* headerGrid = new QGridLayout(header);
    headerGrid->setContentsMargins(6, 6, 6, 6);
    ui::EditorGrid group(headerGrid, &dsMain, 2, QStringLiteral("dbedt"));
    group.add<ui::DbEdit>(0, 0, QStringLiteral("群组代码"), QStringLiteral("code"), true)->keyField = true;
    group.add<ui::DbEdit>(0, 1, QStringLiteral("群组描述"), QStringLiteral("cdesc"));
    group.addCheck(1, 0, QStringLiteral("预排保养群组"), QStringLiteral("BYFlag"));
    // Hidden from the user; spdAddClick gives the field its value for a new group.
    group.addCheck(1, 1, QStringLiteral("设备维修群组"), QStringLiteral("FixFlag"))->setVisible(false);
    group.stretchEditorColumns();
    panel->addWidget(header);

    auto* pages = new QTabWidget(pnlMain);
    pages->setObjectName(QStringLiteral("pgcLines"));
    // Stores the page's grid in the member and adds the tab. Both calls must precede the connects
    // below, which need the grid pointers.
    const auto linePage = [&](const QString& caption, forms::LinesPage made, ui::GridTableView*& view) {
        view = made.grid;
        pages->addTab(made.page, caption);
    };
    linePage(QStringLiteral("维修项目明细"),
             forms::makeLinesPage(pages, dstWxxmMx, kItemColumns,
                                  {{&spdDNew, u"spdDNew", u"新增", [this] { spdDNewClick(); }},
                                   {&spdDEdit, u"spdDEdit", u"修改", [this] { spdDEditClick(); }},
                                   {&spdDDel, u"spdDDel", u"删除", [this] { spdDDelClick(); }},
                                   {&spdDSave, u"spdDSave", u"保存", [this] { spdDSaveClick(); }},
                                   {&spdDCancel, u"spdDCancel", u"取消", [this] { spdDCancelClick(); }}},
                                  QStringLiteral("gdtvItemMx")),
             gdtvItemMx);
    linePage(
        QStringLiteral("维修项目用料明细"),
        forms::makeLinesPage(pages, dstMatMx, kMaterialColumns,
                             {{&SpeedButton5, u"SpeedButton5", u"新增", [this] { SpeedButton5Click(); }},
                              {&SpeedButton1, u"SpeedButton1", u"修改", [this] { SpeedButton1Click(); }},
                              {&SpeedButton2, u"SpeedButton2", u"删除", [this] { SpeedButton2Click(); }},
                              {&SpeedButton3, u"SpeedButton3", u"保存", [this] { SpeedButton3Click(); }},
                              {&SpeedButton4, u"SpeedButton4", u"取消", [this] { SpeedButton4Click(); }}},
                             QStringLiteral("gdtvMatMx")),
        gdtvMatMx);
    panel->addWidget(pages, 1);
    connect(gdtvItemMx, &ui::GridTableView::editButtonClicked, this,
            [this](int, int) { forms::runHandler([this] { btvItemMxColumn1PropertiesButtonClick(); }); });
    connect(gdtvMatMx, &ui::GridTableView::editButtonClicked, this, [this](int, int column) {
        forms::runHandler([this, column] {
            // The material grid has two button columns and a single signal, so the field name
            // decides: wxxm picks one of the group's repair items, and the other, matid, picks a
            // material.
            if (gdtvMatMx->column(column).fieldName == QLatin1String("wxxm"))
                cxGridDBColumn1PropertiesButtonClick();
            else
                cxGridDBColumn3PropertiesButtonClick();
        });
    });

    // Both line datasets are set up alike: the code parameter of their query comes from the
    // current group, and a new line gets the same code so that it stays in that group's list.
    for (auto& [lines, sql] : {std::pair<db::Dataset*, const char16_t*>{&dstWxxmMx, kItemsSql},
                               std::pair<db::Dataset*, const char16_t*>{&dstMatMx, kMaterialsSql}}) {
        lines->setConnection(&dmod().dbcon);
        lines->setSQL(QString::fromUtf16(sql));
        lines->setMaster(&qryMain, {{QStringLiteral("code"), QStringLiteral("code")}});
        lines->onNewRecord.add([this](db::Dataset& d) {
            d.setValue(QStringLiteral("code"), qryMain.value(QStringLiteral("code")));
        });
    }
    dstWxxmMx.beforePost.add([this](db::Dataset&) { dstWxxmMxBeforePost(); });
    dstMatMx.beforePost.add([this](db::Dataset&) { dstMatMxBeforePost(); });
    for (db::Dataset* d : {&qryRepairItem, &qryMaterial, &qryUnit}) d->setConnection(&dmod().dbcon);
}

void TfrmVfFixGroup::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    {
        // The inner block ends the busy cursor as soon as the three loads are done.
        ui::BusyCursor busy;
        lib::LoadRepairItems(qryRepairItem);
        lib::LoadMaterials(qryMaterial);
        lib::LoadUnits(qryUnit);
    }
    // The first number is the column's position counted from 0: 1 and 2 are 项目内容 and 标准工时 in
    // kItemColumns, and below 2 and 5 are 物料名称 and 单位名称 in kMaterialColumns.
    ui::showLookupItems(qryRepairItem, gdtvItemMx, 1, 0, 1);
    ui::showLookupItems(qryRepairItem, gdtvItemMx, 2, 0, 2);
    gdtvItemMx->applyColumns();
    ui::showLookupItems(qryMaterial, gdtvMatMx, 2, 3, 5);
    ui::showLookupItems(qryUnit, gdtvMatMx, 5, 0, 1);
    gdtvMatMx->applyColumns();
}

void TfrmVfFixGroup::spdQueryClick() {
    const QString code = edtCode->text().trimmed();
    const QString desc = edtDesc->text().trimmed();
    // An empty box adds neither text nor parameter. With code A1 and description oil the filter
    // becomes " and code = :code and cdesc like :cdesc", with the values A1 and %oil%; the code
    // must match whole, the description anywhere.
    QString filter;
    db::Params p;
    if (!code.isEmpty()) {
        filter += QString::fromUtf16(kCodeFilter);
        p.set(QStringLiteral("code"), code);
    }
    if (!desc.isEmpty()) {
        filter += QString::fromUtf16(kDescFilter);
        p.set(QStringLiteral("cdesc"), QString(QLatin1Char('%') + desc + QLatin1Char('%')));
    }
    dmod().OpenBizQuery(QString::fromUtf16(kListSql).arg(filter), qryMain, p);
    dmod().ReadColWidths(*gdtv, windowTitle());
    if (!qryMain.active())
        return;
    // Closed and opened again so that the lines are read afresh for the group now current.
    for (db::Dataset* lines : {&dstWxxmMx, &dstMatMx}) {
        lines->close();
        lines->open();
    }
    // The suffixes keep the widths of the three grids apart; spdColWidthClick saves with the same
    // ones.
    dmod().ReadColWidths(*gdtvItemMx, windowTitle() + QStringLiteral("ItemMx"));
    dmod().ReadColWidths(*gdtvMatMx, windowTitle() + QStringLiteral("MatMx"));
    SetBrowseButtons();
    dsMain.setAutoEdit(false);
}

void TfrmVfFixGroup::spdAddClick() {
    // A row can be added only to an open list, so the query runs first if the user has not started
    // it.
    if (!qryMain.active())
        spdQueryClick();
    forms::TfrmBaseGrid::spdAddClick();
    // Without a new row the values below would be written into an existing group.
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    qryMain.setValue(QStringLiteral("BYFlag"), QStringLiteral("1"));
    qryMain.setValue(QStringLiteral("FixFlag"), QStringLiteral("0"));
    qryMain.setValue(QStringLiteral("compid"), dmod().CompID);
    qryMain.setValue(QStringLiteral("updid"), dmod().UserID);
    qryMain.setValue(QStringLiteral("updtime"), QDateTime::currentDateTime());
}

// True for a stored group, also while it is being edited. A group still being inserted does not
// count, since its lines would refer to a code that is not in the table yet.
bool TfrmVfFixGroup::hasGroup() {
    return qryMain.active() && !qryMain.isEmpty() && qryMain.state() != db::Dataset::State::Insert;
}

// A group goes with its item and material lines, in one transaction; a group a plan names stays.
void TfrmVfFixGroup::spdDeleteClick() {
    if (!hasGroup())
        return;
    // Copied before the deletion, because afterwards the current row is no longer the deleted
    // group and the later statements still need its code.
    const db::Params key{
        {QStringLiteral("code"), qryMain.value(QStringLiteral("code")).toString().trimmed()}};
    if (dmod().dbcon.scalar(QString::fromUtf16(kUsedByPlan), key).toInt() > 0) {
        ui::warning(QString::fromUtf16(kUsed));
        return;
    }
    // Opened before the base deletion so that the group and its lines are committed together.
    db::Transaction transaction(dmod().dbcon);
    forms::TfrmBaseGrid::spdDeleteClick();
    // Asks the table whether the group is really gone. If it is still there, the method returns
    // without committing and the lines are not touched.
    if (dmod().dbcon.scalar(QString::fromUtf16(kGroupExists), key).toInt() > 0)
        return;
    dmod().dbcon.exec(QString::fromUtf16(kDeleteItems), key);
    dmod().dbcon.exec(QString::fromUtf16(kDeleteMaterials), key);
    transaction.commit();
    // The lines were deleted by direct statements that the datasets know nothing of, so both are
    // read again.
    for (db::Dataset* lines : {&dstWxxmMx, &dstMatMx}) {
        lines->close();
        lines->open();
    }
}

void TfrmVfFixGroup::spdColWidthClick() {
    // Focus decides which widths are saved: a line grid that has it is saved under its own suffix,
    // and in other cases the base saves.
    if (gdtvItemMx->hasFocus())
        dmod().SaveColWidths(*gdtvItemMx, windowTitle() + QStringLiteral("ItemMx"));
    else if (gdtvMatMx->hasFocus())
        dmod().SaveColWidths(*gdtvMatMx, windowTitle() + QStringLiteral("MatMx"));
    else
        forms::TfrmBaseGrid::spdColWidthClick();
}

// Runs on each post of an item line, new or changed. The time comes from the workstation's clock;
// dstMatMxBeforePost does the same for materials.
void TfrmVfFixGroup::dstWxxmMxBeforePost() {
    dstWxxmMx.setValue(QStringLiteral("updid"), dmod().UserID);
    dstWxxmMx.setValue(QStringLiteral("updtime"), QDateTime::currentDateTime());
}

void TfrmVfFixGroup::dstMatMxBeforePost() {
    dstMatMx.setValue(QStringLiteral("updid"), dmod().UserID);
    dstMatMx.setValue(QStringLiteral("updtime"), QDateTime::currentDateTime());
}

void TfrmVfFixGroup::btvItemMxColumn1PropertiesButtonClick() {
    if (dstWxxmMx.active())
        lib::PickRepairItemDS(dstWxxmMx, QStringLiteral("wxxm"));
}

// Offers the repair items stored for this group, so it needs a stored group whose code can be
// passed to the query.
void TfrmVfFixGroup::cxGridDBColumn1PropertiesButtonClick() {
    if (dstMatMx.active() && hasGroup())
        lib::Pick(kGroupItemList, dstMatMx, QStringLiteral("wxxm"),
                  {{QStringLiteral("code"), qryMain.value(QStringLiteral("code")).toString().trimmed()},
                   {QStringLiteral("compid"), dmod().CompID}});
}

void TfrmVfFixGroup::cxGridDBColumn3PropertiesButtonClick() {
    // The unit is replaced only when a material was picked, so a cancelled pick leaves the line as
    // it was. Setting both together keeps the unit in line with the material.
    if (dstMatMx.active() && lib::PickMaterialDS(dstMatMx, QStringLiteral("matid")))
        dstMatMx.setValue(
            QStringLiteral("unitid"),
            dmod().MaterialUnit(dstMatMx.value(QStringLiteral("matid")).toString().trimmed(), 1));
}

void TfrmVfFixGroup::spdDNewClick() {
    // hasGroup comes first because onNewRecord copies the group's code into the line.
    if (hasGroup() && dstWxxmMx.active())
        dstWxxmMx.append();
}

void TfrmVfFixGroup::spdDEditClick() {
    forms::editLine(dstWxxmMx);
}

// Used by the delete buttons of both tabs. It does nothing on a closed or empty list, and
// otherwise removes the current line only after a yes.
void TfrmVfFixGroup::deleteLine(db::Dataset& lines) {
    if (!lines.active() || lines.isEmpty())
        return;
    if (ui::question(QString::fromUtf16(kConfirmDelete)) == ui::mbYes)
        lines.remove();
}

void TfrmVfFixGroup::spdDDelClick() {
    deleteLine(dstWxxmMx);
}

void TfrmVfFixGroup::spdDSaveClick() {
    forms::postLine(dstWxxmMx);
}

void TfrmVfFixGroup::spdDCancelClick() {
    forms::cancelLine(dstWxxmMx);
}

void TfrmVfFixGroup::SpeedButton5Click() {
    // The same conditions as for item lines: a stored group and an open list.
    if (hasGroup() && dstMatMx.active())
        dstMatMx.append();
}

void TfrmVfFixGroup::SpeedButton1Click() {
    forms::editLine(dstMatMx);
}

void TfrmVfFixGroup::SpeedButton2Click() {
    deleteLine(dstMatMx);
}

void TfrmVfFixGroup::SpeedButton3Click() {
    forms::postLine(dstMatMx);
}

void TfrmVfFixGroup::SpeedButton4Click() {
    forms::cancelLine(dstMatMx);
}

}  // namespace torva::fleet
