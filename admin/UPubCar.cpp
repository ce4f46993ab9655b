/*
 * Keeps the master data of vehicles and equipment, with four detail pages for the current one:
 * drivers, configuration, trips and repairs. FormShow fills the factory, class and model lists;
 * spdQueryClick loads the vehicles and on its first run binds qryDriver and qryConfig to qryMain
 * by carid, so these follow the current row. Trips and repairs are read when their own 查询 button
 * is pressed. Drivers and configuration have their own edit, save and cancel buttons, apart from
 * those of the vehicle. qryMainBeforePost checks a vehicle and sets car12 before it is stored.
 */
#include "admin/UPubCar.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::admin {

namespace {

// Offers employees marked as drivers whose onoff is 1. Column 0 is the key and column 1 the name,
// the positions passed to itemsOf.
constexpr char16_t kDriverLookupSql[] =
    uR"(select empid, empname from hr_employee where driver = '1' and onoff = '1' order by empid)";
constexpr char16_t kDriversSql[] = uR"(select * from pub_card where carid = :carid order by empid)";
constexpr char16_t kConfigSql[] = uR"(select * from Vf_CarPeiZhi where carid = :carid order by bdate, id)";
// Repair orders of the vehicle reported in the chosen days; djlx 1 in-house, otherwise works.
constexpr char16_t kRepairSql[] =
    uR"(select wxdh, bxrq, djlx, factid, jaf from Vf_SbwxZd
where sbbm = :carid and bxrq >= :bdate and bxrq < :edate order by bxrq, wxdh)";

const char16_t kNoModel[] = u"设备型号不能为空！";
const char16_t kAskDelete[] = u"确定要删除当前记录吗？";

using Items = std::vector<std::pair<QVariant, QString>>;

// The (key, shown text) pairs of two columns of an open lookup; a blank first item lets an
// optional field be emptied again.
Items itemsOf(db::Dataset& lookup, int key, int text, bool blank) {
    Items items;
    if (blank)
        items.emplace_back(QVariant(), QString());
    // A lookup that is not open gives no rows here, leaving a list with just the blank item or
    // none at all.
    for (int r = 0; lookup.active() && r < lookup.recordCount(); ++r)
        items.emplace_back(lookup.cell(r, key), lookup.cell(r, text).toString());
    return items;
}

QToolButton* button(QWidget* parent, QHBoxLayout* row, const QString& name, const QString& text) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    row->addWidget(b);
    return b;
}

// The stretch of 1 gives the grid the height left under the button bar. The Grid is a child of
// page, so Qt deletes it with the page and callers only keep the view's pointer.
ui::GridTableView* detailGrid(QWidget* page, QVBoxLayout* layout, const QString& name, db::Dataset* dataset) {
    auto* grid = new ui::Grid(page);
    ui::GridTableView* view = grid->view();
    view->setObjectName(name);
    view->setDataset(dataset);
    layout->addWidget(grid, 1);
    return view;
}

// Gives the trimmed code of the current vehicle, or an empty string when no query has run or it
// found nothing, so the button handlers need only test for empty.
QString currentCarid(db::Dataset& main) {
    return main.active() && !main.isEmpty() ? main.fieldByName(QStringLiteral("carid")).asString().trimmed()
                                            : QString();
}

}  // namespace

TfrmPubCar::TfrmPubCar(QWidget* parent)
    : forms::TfrmBaseGrid(parent),
      qryFactory(this),
      qryEquipClass(this),
      qryModel(this),
      qryDriverLookup(this),
      qryDriver(this),
      qryConfig(this),
      qryShipList(this),
      qryRepair(this) {
    setObjectName(QStringLiteral("frmPubCar"));
    setWindowTitle(QStringLiteral("设备资料维护"));
    gdtv->addColumn(QStringLiteral("设备编码"), QStringLiteral("carid"), 100);
    gdtv->addColumn(QStringLiteral("车牌号码"), QStringLiteral("cphm"), 100);
    // Of the extra datasets only qryDriver and qryConfig stay writable; these four feed lists, and
    // the two below show results.
    for (db::Dataset* lookup : {&qryFactory, &qryEquipClass, &qryModel, &qryDriverLookup})
        lookup->setReadOnly(true);
    qryShipList.setReadOnly(true);
    qryRepair.setReadOnly(true);
    buildEditors();
    buildDetailPages();

    // New drivers and configuration rows belong to the vehicle whose rows are shown.
    for (db::Dataset* detail : {&qryDriver, &qryConfig})
        detail->onNewRecord.add([this](db::Dataset& d) {
            // The code comes from the parameter the rows were loaded with, not from the row of
            // qryMain; without that parameter carid becomes null.
            const QVariant* carid = d.params().find(QStringLiteral("carid"));
            d.setValue(QStringLiteral("carid"), carid ? *carid : QVariant());
            d.setValue(QStringLiteral("compid"), dm().CompID);
        });
}

void TfrmPubCar::buildEditors() {
    auto* layout = new QVBoxLayout(pnlMain);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* fields = new QWidget(pnlMain);
    fields->setObjectName(QStringLiteral("pnlFields"));
    auto* grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    layout->addWidget(fields);

    // Three label-editor pairs a row, each editor named "edt" and its field.
    ui::EditorGrid editors(grid, &dsMain, 3, QStringLiteral("edt"));
    using ui::DbEdit;
    using ui::DbLookupCombo;
    editors.add<DbEdit>(QStringLiteral("设备编码"), QStringLiteral("carid"), true)->keyField = true;
    // The lookup combos are filled in different places: cartype at the end of this method with
    // fixed codes, empid on the first query, the others in FormShow.
    cbbcartype = editors.add<DbLookupCombo>(QStringLiteral("车别"), QStringLiteral("cartype"));
    cbbcarlist = editors.add<DbLookupCombo>(QStringLiteral("设备类型"), QStringLiteral("carlist"));
    cbbzccb = editors.add<DbLookupCombo>(QStringLiteral("注册厂别"), QStringLiteral("zccb"));
    cbbsycb = editors.add<DbLookupCombo>(QStringLiteral("使用厂别"), QStringLiteral("sycb"));
    cbbempid = editors.add<DbLookupCombo>(QStringLiteral("主要司机"), QStringLiteral("empid"));
    cbbvendid = editors.add<DbLookupCombo>(QStringLiteral("设备型号"), QStringLiteral("vendid"));
    editors.add<DbEdit>(QStringLiteral("车牌号码"), QStringLiteral("cphm"));
    editors.add<DbEdit>(QStringLiteral("车架号"), QStringLiteral("cjhm"));
    editors.add<DbEdit>(QStringLiteral("固定资产代号"), QStringLiteral("zchm"));
    editors.add<DbEdit>(QStringLiteral("发动机号"), QStringLiteral("fdjh"));
    editors.add<DbEdit>(QStringLiteral("底盘号"), QStringLiteral("dphm"));
    editors.add<DbEdit>(QStringLiteral("VIN码"), QStringLiteral("VINm"));
    editors.add<DbEdit>(QStringLiteral("制造厂商名称"), QStringLiteral("zzcs"));
    editors.add<DbEdit>(QStringLiteral("燃料种类"), QStringLiteral("rlzl"));
    editors.add<DbEdit>(QStringLiteral("轮胎规格"), QStringLiteral("ltgg"));
    editors.add<DbEdit>(QStringLiteral("轮胎数"), QStringLiteral("ltsl"));
    editors.add<DbEdit>(QStringLiteral("轮距(MM)"), QStringLiteral("ltjl"));
    editors.add<DbEdit>(QStringLiteral("轴距(MM)"), QStringLiteral("czjl"));
    editors.add<DbEdit>(QStringLiteral("轴数"), QStringLiteral("czsl"));
    editors.add<DbEdit>(QStringLiteral("钢板弹簧片数"), QStringLiteral("thps"));
    editors.add<DbEdit>(QStringLiteral("排量/功率"), QStringLiteral("clgl"));
    editors.add<DbEdit>(QStringLiteral("最大加油量"), QStringLiteral("zdyl"));
    editors.add<DbEdit>(QStringLiteral("最大行驶里程"), QStringLiteral("zdlc"));
    editors.add<DbEdit>(QStringLiteral("二级保养里程/方量间隔"), QStringLiteral("eblc"));
    editors.add<DbEdit>(QStringLiteral("三级保养里程/方量间隔"), QStringLiteral("sblc"));
    auto* gcjk = editors.add<ui::DbComboBox>(QStringLiteral("国产/进口"), QStringLiteral("gcjk"));
    editors.add<DbEdit>(QStringLiteral("净重(公斤)"), QStringLiteral("carw"));
    editors.add<DbEdit>(QStringLiteral("容量(方)"), QStringLiteral("carv"));
    editors.add<DbEdit>(QStringLiteral("吨位(吨)"), QStringLiteral("tonnage"));
    editors.add<DbEdit>(QStringLiteral("月目标泵送方量(方)"), QStringLiteral("mbfl"));
    editors.addCheck(QStringLiteral("使用否"), QStringLiteral("useing"));
    editors.stretchEditorColumns();

    gcjk->setEditable(true);
    gcjk->addItems({QString(), QStringLiteral("国产"), QStringLiteral("进口")});
    // The first of each pair is the key that goes into cartype, the second is the text shown:
    // choosing 外借车 stores 2. The null key empties the field.
    cbbcartype->setItems({{QVariant(), QString()},
                          {QStringLiteral("1"), QStringLiteral("自车")},
                          {QStringLiteral("2"), QStringLiteral("外借车")},
                          {QStringLiteral("3"), QStringLiteral("自备车")},
                          {QStringLiteral("4"), QStringLiteral("运料车")},
                          {QStringLiteral("5"), QStringLiteral("运料船")}});
}

// Needs the layout that buildEditors gave pnlMain, so the constructor calls it second. A page is
// made in three steps: sheet, buttons or dates, grid.
void TfrmPubCar::buildDetailPages() {
    pgcDetail = new QTabWidget(pnlMain);
    pgcDetail->setObjectName(QStringLiteral("pgcDetail"));
    pnlMain->layout()->addWidget(pgcDetail);
    static_cast<QVBoxLayout*>(pnlMain->layout())->setStretch(1, 1);

    // Creates a tab page with a button bar on top and returns its layout, to which the grid is
    // added later. The sheet and the bar come back through the reference parameters, so tsDriver
    // and the other page members are set here.
    auto page = [this](QWidget*& sheet, const QString& name, const QString& caption, QHBoxLayout*& bar) {
        sheet = new QWidget(pgcDetail);
        sheet->setObjectName(name);
        auto* layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(2, 2, 2, 2);
        bar = new QHBoxLayout;
        layout->addLayout(bar);
        pgcDetail->addTab(sheet, caption);
        return layout;
    };
    // Puts a from-date and a to-date on the bar and sets the two member pointers through the
    // references.
    auto dates = [](QWidget* sheet, QHBoxLayout* bar, ui::DateEdit*& from, ui::DateEdit*& to) {
        bar->addWidget(new QLabel(QStringLiteral("日期："), sheet));
        from = new ui::DateEdit(sheet);
        bar->addWidget(from);
        bar->addWidget(new QLabel(QStringLiteral("至："), sheet));
        to = new ui::DateEdit(sheet);
        bar->addWidget(to);
    };

    QHBoxLayout* bar = nullptr;
    // layout and bar are reused: each call of page points them at the next sheet, so a page's
    // buttons and grid must be added before the following call.
    QVBoxLayout* layout = page(tsDriver, QStringLiteral("tsDriver"), QStringLiteral("司机信息"), bar);
    spdDEdit = button(tsDriver, bar, QStringLiteral("spdDEdit"), QStringLiteral("修改(&E)"));
    spdDDel = button(tsDriver, bar, QStringLiteral("spdDDel"), QStringLiteral("删除(&D)"));
    spdDSave = button(tsDriver, bar, QStringLiteral("spdDSave"), QStringLiteral("保存(&S)"));
    spdDCancel = button(tsDriver, bar, QStringLiteral("spdDCancel"), QStringLiteral("取消(&C)"));
    bar->addStretch();
    tvDriver = detailGrid(tsDriver, layout, QStringLiteral("tvDriver"), &qryDriver);
    tvDriver->addColumn(QStringLiteral("IC卡号"), QStringLiteral("cardid"), 120);
    // Two columns share empid: this one shows the number and cannot be changed, the next shows the
    // name and stores the number of the driver chosen. spdQueryClick fills that list by position,
    // as column 2.
    tvDriver->addColumn(QStringLiteral("工号"), QStringLiteral("empid"), 80).readOnly = true;
    tvDriver->addColumn(QStringLiteral("姓名"), QStringLiteral("empid"), 100).editor =
        ui::EditorKind::LookupCombo;
    tvDriver->setNewItemRowVisible(true);

    layout = page(tsConfig, QStringLiteral("tsConfig"), QStringLiteral("设备配置"), bar);
    SpeedButton1 = button(tsConfig, bar, QStringLiteral("SpeedButton1"), QStringLiteral("修改(&E)"));
    SpeedButton2 = button(tsConfig, bar, QStringLiteral("SpeedButton2"), QStringLiteral("删除(&D)"));
    SpeedButton3 = button(tsConfig, bar, QStringLiteral("SpeedButton3"), QStringLiteral("保存(&S)"));
    SpeedButton4 = button(tsConfig, bar, QStringLiteral("SpeedButton4"), QStringLiteral("取消(&C)"));
    bar->addStretch();
    tvConfig = detailGrid(tsConfig, layout, QStringLiteral("tvConfig"), &qryConfig);
    tvConfig->addColumn(QStringLiteral("车号"), QStringLiteral("carid"), 100).readOnly = true;
    ui::GridColumn& configDate =
        tvConfig->addColumn(QStringLiteral("配置日期"), QStringLiteral("bdate"), 100);
    configDate.editor = ui::EditorKind::Date;
    configDate.displayFormat = QStringLiteral("yyyy-MM-dd");
    // This is column 2, whose factory list FormShow sets by that position.
    tvConfig->addColumn(QStringLiteral("配置厂别"), QStringLiteral("factid"), 120).editor =
        ui::EditorKind::LookupCombo;
    tvConfig->setNewItemRowVisible(true);

    layout = page(tsShip, QStringLiteral("tsShip"), QStringLiteral("出车记录"), bar);
    dates(tsShip, bar, dtpShipBegin, dtpShipEnd);
    BitBtn1 = button(tsShip, bar, QStringLiteral("BitBtn1"), QStringLiteral("查询"));
    bar->addStretch();
    tv1 = detailGrid(tsShip, layout, QStringLiteral("tv1"), &qryShipList);
    // The trips come from a stored procedure and are for reading only, so no key or click may open
    // an editor.
    tv1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tv1->addColumn(QStringLiteral("出货日期"), QStringLiteral("shipdate"), 90).displayFormat =
        QStringLiteral("yyyy/MM/dd");
    tv1->addColumn(QStringLiteral("方量"), QStringLiteral("qty"), 60).summary = ui::SummaryKind::Sum;
    tv1->addColumn(QStringLiteral("司机"), QStringLiteral("name"), 80);
    tv1->addColumn(QStringLiteral("出货单号"), QStringLiteral("shipid"), 110);
    tv1->addColumn(QStringLiteral("工程名称"), QStringLiteral("engname"), 160);
    tv1->addColumn(QStringLiteral("客户名称"), QStringLiteral("custname"), 140);

    // The repair page lists the vehicle's repair orders of the chosen days.
    layout = page(tsRepair, QStringLiteral("tsRepair"), QStringLiteral("维修记录"), bar);
    dates(tsRepair, bar, dtpRepairBegin, dtpRepairEnd);
    BitBtn2 = button(tsRepair, bar, QStringLiteral("BitBtn2"), QStringLiteral("查询"));
    bar->addStretch();
    tv2 = detailGrid(tsRepair, layout, QStringLiteral("tv2"), &qryRepair);
    tv2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tv2->addColumn(QStringLiteral("维修单号"), QStringLiteral("wxdh"), 110);
    tv2->addColumn(QStringLiteral("报修日期"), QStringLiteral("bxrq"), 100).displayFormat =
        QStringLiteral("yyyy-MM-dd");
    ui::GridColumn& kind = tv2->addColumn(QStringLiteral("维修类别"), QStringLiteral("djlx"), 80);
    kind.editor = ui::EditorKind::LookupCombo;
    kind.lookupItems = {{QStringLiteral("1"), QStringLiteral("厂务")},
                        {QStringLiteral("2"), QStringLiteral("工务")}};
    tv2->addColumn(QStringLiteral("厂别"), QStringLiteral("factid"), 60);
    ui::GridColumn& closed = tv2->addColumn(QStringLiteral("结案"), QStringLiteral("jaf"), 60);
    closed.editor = ui::EditorKind::LookupCombo;
    closed.lookupItems = {{QStringLiteral("0"), QStringLiteral("未结案")},
                          {QStringLiteral("1"), QStringLiteral("已结案")}};

    const QDate today = QDate::currentDate();
    // Trips and repairs start on the last month up to today.
    for (ui::DateEdit* from : {dtpShipBegin, dtpRepairBegin})
        from->setValue(today.addMonths(-1).startOfDay());
    for (ui::DateEdit* to : {dtpShipEnd, dtpRepairEnd}) to->setValue(today.startOfDay());

    // Pairs each button with its method; a new button needs a row here, or a click on it does
    // nothing.
    const std::pair<QToolButton*, void (TfrmPubCar::*)()> handlers[] = {
        {spdDEdit, &TfrmPubCar::spdDEditClick},         {spdDDel, &TfrmPubCar::spdDDelClick},
        {spdDSave, &TfrmPubCar::spdDSaveClick},         {spdDCancel, &TfrmPubCar::spdDCancelClick},
        {SpeedButton1, &TfrmPubCar::SpeedButton1Click}, {SpeedButton2, &TfrmPubCar::SpeedButton2Click},
        {SpeedButton3, &TfrmPubCar::SpeedButton3Click}, {SpeedButton4, &TfrmPubCar::SpeedButton4Click},
        {BitBtn1, &TfrmPubCar::BitBtn1Click},           {BitBtn2, &TfrmPubCar::BitBtn2Click}};
    // The lambda copies the member pointer as h, because the table and the loop variable are gone
    // when a click arrives.
    for (const auto& [b, handler] : handlers)
        connect(b, &QToolButton::clicked, this,
                [this, h = handler] { forms::runHandler([&] { (this->*h)(); }); });
}

void TfrmPubCar::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    lib::LoadFactories(qryFactory);
    lib::LoadEquipmentClasses(qryEquipClass);
    lib::LoadBaseData(qryModel, QStringLiteral("设备型号设置"));
    // Both factory editors share this list, whose blank item lets either factory be left open.
    const Items factories = itemsOf(qryFactory, 0, 1, true);
    cbbzccb->setItems(factories);
    cbbsycb->setItems(factories);
    cbbcarlist->setItems(itemsOf(qryEquipClass, 0, 1, true));
    // No blank item here, since qryMainBeforePost refuses a vehicle without a model.
    cbbvendid->setItems(itemsOf(qryModel, 0, 1, false));
    ui::GridColumn& configFactory = tvConfig->column(2);
    configFactory.lookupItems = itemsOf(qryFactory, 0, 1, false);
    tvConfig->applyColumns();
}

// The base method loads qryMain; the details come after it because they need the current vehicle's
// code.
void TfrmPubCar::spdQueryClick() {
    forms::TfrmBaseGrid::spdQueryClick();
    if (!qryMain.active())
        return;
    const db::Params vehicle{{QStringLiteral("carid"), currentCarid(qryMain)}};
    // The drivers are reopened on each query. The configuration is opened directly only the first
    // time and afterwards relies on its link to qryMain.
    dm().OpenBizQuery(QString::fromUtf16(kDriversSql), qryDriver, vehicle);
    // The flag keeps the links from being made twice and the driver list from being read again on
    // each query.
    if (!lookupsOpened_) {
        lookupsOpened_ = true;
        dm().OpenBizQuery(QString::fromUtf16(kDriverLookupSql), qryDriverLookup);
        dm().OpenBizQuery(QString::fromUtf16(kConfigSql), qryConfig, vehicle);
        const std::vector<std::pair<QString, QString>> byVehicle{
            {QStringLiteral("carid"), QStringLiteral("carid")}};
        qryDriver.setMaster(&qryMain, byVehicle);
        qryConfig.setMaster(&qryMain, byVehicle);
        // The main driver may be cleared, hence the blank item; the name column of the driver rows
        // gets the same list without it.
        cbbempid->setItems(itemsOf(qryDriverLookup, 0, 1, true));
        tvDriver->column(2).lookupItems = itemsOf(qryDriverLookup, 0, 1, false);
        tvDriver->applyColumns();
    }
    readLayouts();
}

// A detail layout is stored under the window title plus a suffix, e.g. 设备资料维护Driver, and the main
// grid's under the title alone. The suffixes must match those in spdColWidthClick, and a changed
// title would look for layouts under new names.
void TfrmPubCar::readLayouts() {
    const QString caption = windowTitle();
    dm().ReadColWidths(*gdtv, caption);
    dm().ReadColWidths(*tvDriver, caption + QStringLiteral("Driver"));
    dm().ReadColWidths(*tvConfig, caption + QStringLiteral("Config"));
    dm().ReadColWidths(*tv1, caption + QStringLiteral("tv1"));
    dm().ReadColWidths(*tv2, caption + QStringLiteral("tv2"));
}

// Runs before a vehicle is stored. Throwing RefusedError leaves the method at once, so car12 is
// not touched for a vehicle without a model; a model of blanks alone counts as none.
void TfrmPubCar::qryMainBeforePost() {
    forms::TfrmBaseGrid::qryMainBeforePost();
    if (qryMain.editing() && qryMain.fieldByName(QStringLiteral("vendid")).asString().trimmed().isEmpty())
        throw db::RefusedError(QString::fromUtf16(kNoModel));
    // car12 marks an in-use mixer truck (class 1) for the dispatch screens.
    if (qryMain.editing() && qryMain.fieldIndex(QStringLiteral("car12")) >= 0) {
        // Class 1 with useing 1 gives x; class 1 with useing 0 gives null, so taking a mixer out
        // of use also clears an old mark. The trim lets a padded code such as "1  " match. A
        // result without a car12 field skips this step.
        const bool mixer =
            qryMain.fieldByName(QStringLiteral("carlist")).asString().trimmed() == QLatin1String("1") &&
            qryMain.fieldByName(QStringLiteral("useing")).asString().trimmed() == QLatin1String("1");
        qryMain.setValue(QStringLiteral("car12"), mixer ? QVariant(QStringLiteral("x")) : QVariant());
    }
}

// One button serves five grids: a detail grid with the focus has its widths saved, and the main
// grid is used when none of the four has it.
void TfrmPubCar::spdColWidthClick() {
    const QString caption = windowTitle();
    const std::pair<ui::GridTableView*, QString> details[] = {{tvDriver, QStringLiteral("Driver")},
                                                              {tvConfig, QStringLiteral("Config")},
                                                              {tv1, QStringLiteral("tv1")},
                                                              {tv2, QStringLiteral("tv2")}};
    // The grid holding the focus, or whose in-place editor holds it.
    QWidget* focus = focusWidget();
    for (const auto& [view, suffix] : details) {
        if (focus && (focus == view || view->isAncestorOf(focus))) {
            dm().SaveColWidths(*view, caption + suffix);
            return;
        }
    }
    dm().SaveColWidths(*gdtv, caption);
}

// The driver buttons work on qryDriver directly and do not go through the vehicle's own edit and
// save. qryDriver is first opened by a query, hence the active() test in each of the four.
void TfrmPubCar::spdDEditClick() {
    if (qryDriver.active())
        qryDriver.edit();
}

// The question comes only when there is a row to delete, and an answer other than Yes leaves the
// row.
void TfrmPubCar::spdDDelClick() {
    if (!qryDriver.active() || qryDriver.isEmpty())
        return;
    if (ui::question(QString::fromUtf16(kAskDelete), ui::mbYes | ui::mbNo) == ui::mbYes)
        qryDriver.remove();
}

void TfrmPubCar::spdDSaveClick() {
    if (qryDriver.active())
        qryDriver.post();
}

void TfrmPubCar::spdDCancelClick() {
    if (qryDriver.active())
        qryDriver.cancel();
}

// SpeedButton1 to SpeedButton4 do for qryConfig what the four driver buttons do for qryDriver:
// edit, delete, save and cancel.
void TfrmPubCar::SpeedButton1Click() {
    if (qryConfig.active())
        qryConfig.edit();
}

void TfrmPubCar::SpeedButton2Click() {
    if (!qryConfig.active() || qryConfig.isEmpty())
        return;
    if (ui::question(QString::fromUtf16(kAskDelete), ui::mbYes | ui::mbNo) == ui::mbYes)
        qryConfig.remove();
}

void TfrmPubCar::SpeedButton3Click() {
    if (qryConfig.active())
        qryConfig.post();
}

void TfrmPubCar::SpeedButton4Click() {
    if (qryConfig.active())
        qryConfig.cancel();
}

// Runs car_shiplist for the current vehicle and the chosen days and hands its result set to
// qryShipList. The list is not linked to qryMain, so another vehicle needs another click. Without
// a current vehicle nothing happens.
void TfrmPubCar::BitBtn1Click() {
    const QString carid = currentCarid(qryMain);
    if (carid.isEmpty())
        return;
    db::StoredProc proc(dm().dbcon, QStringLiteral("car_shiplist"));
    proc.addParam(QStringLiteral("@carid"), db::ParamType::Text, 20, db::ParamDir::Input, carid);
    proc.addParam(QStringLiteral("@bdate"), db::ParamType::Date, 20, db::ParamDir::Input,
                  dtpShipBegin->value());
    proc.addParam(QStringLiteral("@edate"), db::ParamType::Date, 20, db::ParamDir::Input,
                  dtpShipEnd->value());
    // @cartype receives the equipment class from carlist, not the field named cartype.
    proc.addParam(QStringLiteral("@cartype"), db::ParamType::Text, 12, db::ParamDir::Input,
                  qryMain.fieldByName(QStringLiteral("carlist")).value());
    // A failing run is shown, not left as an empty grid that would read as a vehicle without trips.
    try {
        proc.open();
        qryShipList.openResult(proc.takeResult());
    } catch (const db::DbError& e) {
        // Closing drops the rows of an earlier run, so they cannot be taken for the trips just
        // asked for.
        qryShipList.close();
        ui::warning(QStringLiteral("产生异常:") + e.message());
    }
}

// Loads the repair orders by a plain query; an empty from-date or to-date ends the click here
// without a message.
void TfrmPubCar::BitBtn2Click() {
    const QString carid = currentCarid(qryMain);
    if (carid.isEmpty() || dtpRepairBegin->isEmpty() || dtpRepairEnd->isEmpty())
        return;
    // The end is the start of the day after the chosen one, compared with <. For a to-date of the
    // 12th the limit is midnight at the start of the 13th, so an order reported late on the 12th
    // is still found.
    dm().OpenBizQuery(QString::fromUtf16(kRepairSql), qryRepair,
                      {{QStringLiteral("carid"), carid},
                       {QStringLiteral("bdate"), dtpRepairBegin->date().startOfDay()},
                       {QStringLiteral("edate"), dtpRepairEnd->date().addDays(1).startOfDay()}});
}

}  // namespace torva::admin
