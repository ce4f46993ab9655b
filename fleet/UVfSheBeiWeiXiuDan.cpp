/*
 * Runs the repair order screens: a shared base that lists orders for a date range and keeps their
 * labour and parts lines, and the in-house screen built on it. The base takes its SQL, table
 * names, captions and codes from a RepairOrderSpec, so a screen differs by its spec and its
 * virtual overrides rather than by copied code. queryOrders opens qryMain, and dstDetail and
 * dstUseMat follow its current row through wxdh. Edits and line changes pass CheckDockerEditFlag,
 * which throws to refuse them. Deleting, closing and passing on happen in the database, so those
 * handlers query again afterwards. FormShow must load the lists before it binds them to editors
 * and grids, which it finds by object name and column position.
 */
#include "fleet/UVfSheBeiWeiXiuDan.h"

#include "fleet/UVfSheBeiBaoXiuDan.h"
#include "fleet/UVfSheBeiWeiXiuJiLu.h"
#include "fleet/UVfToDmBill.h"
#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/linespage.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/busycursor.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace torva::fleet {

namespace {

// The range is half-open: an order at exactly edate is left out. %1 takes kEquipmentFilter or
// nothing, so :sbbm stands in the text only when queryOrders also sets that parameter.
constexpr char16_t kListSql[] =
    uR"(select * from Vf_SbwxZd where djlx = :djlx and bxrq >= :bdate and bxrq < :edate%1 order by wxdh)";
// The leading space matters, because the text is spliced directly behind :edate and would
// otherwise run into the parameter's name.
constexpr char16_t kEquipmentFilter[] = u" and sbbm = :sbbm";
constexpr char16_t kLabourSql[] = uR"(select * from Vf_SbwxGsMx where wxdh = :wxdh order by itemid)";
constexpr char16_t kMaterialSql[] = uR"(select * from Vf_SbwxYlMx where wxdh = :wxdh order by itemid)";
constexpr char16_t kStoredJafSql[] = uR"(select jaf from Vf_SbwxZd where wxdh = :wxdh)";

const char16_t kClosed[] = u"此维修单已经结案，不能再编辑!";
const char16_t kNotPassedOn[] = u"此单尚未转单，不能撤销！";
const char16_t kClosedNoIssue[] = u"此维修单已经结案，不能再生成领料单！";
const char16_t kNoMaterial[] = u"请先选择物料！";
const char16_t kPassedOn[] = u"转单成功！";
const char16_t kClose[] = u"维修结案";
const char16_t kReopen[] = u"维修反结案";
const char16_t kNoTimes[] = u"开始时间或结束时间不是有效的时间";

// Positions count from 0 and FormShow relies on them: the lookup columns 2, 4 and 10 get their
// lists by number. Inserting or moving a column here means changing those numbers too. A code and
// its name are two columns over one field, so wxry appears both as a button editor and as a
// lookup.
constexpr forms::LineColumn kLabourColumns[] = {
    {u"项次", u"itemid", 40, ui::EditorKind::Text, true},
    {u"维修人员", u"wxry", 70, ui::EditorKind::ButtonEdit, false},
    {u"人员名称", u"wxry", 80, ui::EditorKind::LookupCombo, true},
    {u"维修项目", u"wxxm", 80, ui::EditorKind::ButtonEdit, false},
    {u"项目内容", u"wxxm", 140, ui::EditorKind::LookupCombo, true},
    {u"标准工时", u"bzgs", 70, ui::EditorKind::Text, true},
    {u"实际工时", u"sjgs", 70, ui::EditorKind::Text, false},
    {u"维修内容", u"wxnr", 200, ui::EditorKind::Text, false},
    {u"工时卡编号", u"gskbh", 110, ui::EditorKind::Text, true},
    {u"验收人员", u"ysry", 70, ui::EditorKind::ButtonEdit, false},
    {u"验收人员名称", u"ysry", 80, ui::EditorKind::LookupCombo, true}};
// Here too FormShow binds by position, with the names of material, unit and person in columns 2, 6
// and 9. The buttons are matched by field name in lineButton and don't depend on the order.
constexpr forms::LineColumn kMaterialColumns[] = {
    {u"项次", u"itemid", 40, ui::EditorKind::Text, true},
    {u"物料编码", u"matid", 90, ui::EditorKind::ButtonEdit, false},
    {u"物料名称", u"matid", 140, ui::EditorKind::LookupCombo, true},
    {u"维修项目", u"wxxm", 80, ui::EditorKind::ButtonEdit, false},
    {u"使用数量", u"qty", 70, ui::EditorKind::Text, false},
    {u"计量单位", u"unitid", 70, ui::EditorKind::ButtonEdit, false},
    {u"单位名称", u"unitid", 70, ui::EditorKind::LookupCombo, true},
    {u"领料单号", u"lldh", 110, ui::EditorKind::Text, true},
    {u"领料人员", u"llry", 70, ui::EditorKind::ButtonEdit, false},
    {u"人员名称", u"llry", 80, ui::EditorKind::LookupCombo, true}};

// The values are positional and must keep the order of the fields in RepairOrderSpec. The last
// list gives the SpeedButton numbers for new, edit, delete, save and cancel on the parts page.
// They must lie between 1 and 6 and leave out 2, which the labour page uses for its delete button.
constexpr RepairOrderSpec kSpec{kListSql,
                                nullptr,
                                u"PVf_WeiXiuDanShanChu",
                                u"1",
                                u"3",
                                kLabourSql,
                                u"Vf_SbwxGsMx",
                                u"WxDetail",
                                u"维修工时明细",
                                u"gdtvDetail",
                                kLabourColumns,
                                kMaterialSql,
                                u"Vf_SbwxYlMx",
                                u"YlDetail",
                                u"维修用料明细",
                                u"gdtvMatDetail",
                                kMaterialColumns,
                                {1, 4, 3, 5, 6}};

}  // namespace

// Builds what the order screens share: the filter, the empty header tabs, the two line pages and
// the dataset wiring. The header's editors, the main grid's columns and the action buttons come
// from the derived constructor, which runs after this one. So nothing here may touch BitBtn4 or
// call a virtual method expecting the descendant's version; the lambdas below do so only later,
// when an event fires.
TfrmVfRepairOrderBase::TfrmVfRepairOrderBase(QWidget* parent, const RepairOrderSpec& spec)
    : forms::TfrmBaseGrid(parent),
      dstDetail(this),
      dstUseMat(this),
      qryFactory(this),
      qryEmployee(this),
      qryState(this),
      qryUrgency(this),
      qryProgress(this),
      qryEquipmentClass(this),
      qryVehicle(this),
      qryRepairItem(this),
      qryUnit(this),
      spec_(spec) {
    // The cast is unchecked, so the inherited form must already have given pnlQry a QHBoxLayout.
    auto* query = static_cast<QHBoxLayout*>(pnlQry->layout());
    filter = forms::addDateRange(query, pnlQry, QStringLiteral("报修日期"), QStringLiteral("设备编码"),
                                 QStringLiteral("edtEquipment"), 0);

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    pgcHeader = new QTabWidget(pnlMain);
    pgcHeader->setObjectName(QStringLiteral("pgcHeader"));
    panel->addWidget(pgcHeader);
    // The row is placed while still empty, so that buttons added later by addActions land between
    // the header tabs and the lines.
    actions_ = new QHBoxLayout();
    panel->addLayout(actions_);
    pgcLines = new QTabWidget(pnlMain);
    pgcLines->setObjectName(QStringLiteral("pgcLines"));
    // pgcLines has to exist by now, since it is the parent of both pages and takes their tabs.
    addLinePages();
    panel->addWidget(pgcLines, 1);

    for (auto& [lines, sql] : {std::pair<db::Dataset*, const char16_t*>{&dstDetail, spec.labourSql},
                               std::pair<db::Dataset*, const char16_t*>{&dstUseMat, spec.partsSql}}) {
        lines->setConnection(&dmod().dbcon);
        lines->setSQL(QString::fromUtf16(sql));
        // Ties the lines to the current order: the master's wxdh supplies the :wxdh parameter of
        // the line queries.
        lines->setMaster(&qryMain, {{QStringLiteral("wxdh"), QStringLiteral("wxdh")}});
        // A new line takes the order's number at once, while itemid 0 marks it as not yet
        // numbered. linesBeforePost replaces the 0 when the line is posted.
        lines->onNewRecord.add([this](db::Dataset& d) {
            d.setValue(QStringLiteral("wxdh"), qryMain.value(QStringLiteral("wxdh")));
            d.setValue(QStringLiteral("itemid"), 0);
        });
        // Hooked to the dataset rather than to the save button, so the check and the numbering
        // also run when a post starts elsewhere. The call is virtual, which lets a descendant
        // stamp further fields.
        lines->beforePost.add([this](db::Dataset& d) { linesBeforePost(d); });
    }
    for (db::Dataset* d : {&qryFactory, &qryEmployee, &qryState, &qryUrgency, &qryProgress,
                           &qryEquipmentClass, &qryVehicle, &qryRepairItem, &qryUnit})
        d->setConnection(&dmod().dbcon);
}

// Makes the labour page and then the parts page, in the order their tabs appear. Each page's tool
// buttons are bound to its own dataset, so both pages share lineNew, lineEdit, lineDelete,
// linePost and lineCancel.
void TfrmVfRepairOrderBase::addLinePages() {
    const auto linePage = [&](const char16_t* caption, const forms::LinesPage& made) {
        pgcLines->addTab(made.page, QString::fromUtf16(caption));
        // The grid pointer is copied into the lambda because made refers to a temporary that is
        // gone once the page is built. The row number is ignored: the handlers work on the
        // dataset's current line.
        connect(made.grid, &ui::GridTableView::editButtonClicked, this,
                [this, view = made.grid](int, int column) {
                    // Qt does not support exceptions leaving a slot, and pickers or the
                    // closed-order check may throw, so the call goes through runHandler.
                    forms::runHandler([this, view, column] { lineButton(view, column); });
                });
        return made.grid;
    };
    gdtvDetail =
        linePage(spec_.labourCaption,
                 forms::makeLinesPage(
                     pgcLines, dstDetail, spec_.labourColumns,
                     {{&spdDNew, u"spdDNew", u"新增(&N)", [this] { lineNew(dstDetail); }},
                      {&spdDEdit, u"spdDEdit", u"修改(&E)", [this] { lineEdit(dstDetail); }},
                      {&SpeedButton2, u"SpeedButton2", u"删除(&D)", [this] { lineDelete(dstDetail); }},
                      {&spdDSave, u"spdDSave", u"保存(&S)", [this] { linePost(dstDetail); }},
                      {&spdDCancel, u"spdDCancel", u"取消(&C)", [this] { lineCancel(dstDetail); }}},
                     QString::fromUtf16(spec_.labourGrid)));
    // Holds the addresses of the button members, not their values, because the buttons don't exist
    // until makeLinesPage creates them.
    QToolButton** numbered[] = {&SpeedButton1, &SpeedButton2, &SpeedButton3,
                                &SpeedButton4, &SpeedButton5, &SpeedButton6};
    const char16_t* names[] = {u"SpeedButton1", u"SpeedButton2", u"SpeedButton3",
                               u"SpeedButton4", u"SpeedButton5", u"SpeedButton6"};
    // Roles count from 0 and button numbers from 1. With the spec {1, 4, 3, 5, 6}, role 1 (edit)
    // gives 4, so index 3, which is SpeedButton4; role 4 (cancel) gives 6, so SpeedButton6. name
    // uses the same arithmetic, so the member and the object name stay in step.
    const auto tool = [&](int role) { return numbered[spec_.partsTools[role] - 1]; };
    const auto name = [&](int role) { return names[spec_.partsTools[role] - 1]; };
    gdtvMatDetail =
        linePage(spec_.partsCaption,
                 forms::makeLinesPage(pgcLines, dstUseMat, spec_.partsColumns,
                                      {{tool(0), name(0), u"新增", [this] { lineNew(dstUseMat); }},
                                       {tool(1), name(1), u"修改", [this] { lineEdit(dstUseMat); }},
                                       {tool(2), name(2), u"删除", [this] { lineDelete(dstUseMat); }},
                                       {tool(3), name(3), u"保存", [this] { linePost(dstUseMat); }},
                                       {tool(4), name(4), u"取消", [this] { lineCancel(dstUseMat); }}},
                                      QString::fromUtf16(spec_.partsGrid)));
}

// Creates the buttons from left to right in the order given and stores each one in the member its
// entry points to. Meant to be called once per screen: the stretch at the end would push the
// buttons of a second call to the far side.
void TfrmVfRepairOrderBase::addActions(std::initializer_list<ActionButton> buttons) {
    for (const ActionButton& b : buttons) {
        *b.button = new QPushButton(QString::fromUtf16(b.caption), pnlMain);
        (*b.button)->setObjectName(QString::fromUtf16(b.name));
        actions_->addWidget(*b.button);
        // run is copied, since the initializer list ends with the call while the button lives on.
        connect(*b.button, &QPushButton::clicked, this, [run = b.run] { forms::runHandler(run); });
    }
    actions_->addStretch();
}

// Loads the shared lists and then the descendant's own through loadLists. A descendant must call
// this before binding any list to an editor or grid column.
void TfrmVfRepairOrderBase::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    {
        ui::BusyCursor busy;
        lib::LoadFactories(qryFactory);
        lib::LoadEmployees(qryEmployee);
        lib::LoadRepairStates(qryState);
        lib::LoadRepairUrgencies(qryUrgency);
        lib::LoadRepairProgress(qryProgress);
        lib::LoadEquipmentClasses(qryEquipmentClass);
        lib::LoadVehicles(qryVehicle);
        lib::LoadRepairItems(qryRepairItem);
        lib::LoadUnits(qryUnit);
        loadLists();
    }
    filter.lastDays(30);
}

// Gives the list to each combo with this object name, at any depth below the form. A name that
// matches nothing is passed over without an error, so a misspelt name shows up only as a combo
// without its items.
void TfrmVfRepairOrderBase::showComboItems(db::Dataset& list, const QString& name, const QString& field) {
    for (ui::DbLookupCombo* combo : findChildren<ui::DbLookupCombo*>(name))
        ui::showLookupItems(list, combo, nullptr, field);
}

// The filter reads the request date on both kinds of order. A query reads the current order's
// lines again too, unless one is being edited.
void TfrmVfRepairOrderBase::queryOrders() {
    const QString equipment = filter.text->text().trimmed();
    // Starts from the screen's own parameters, such as djlx on the in-house screen, and adds those
    // of the filter.
    db::Params p = filter.params(listParams());
    if (!equipment.isEmpty())
        p.set(QStringLiteral("sbbm"), equipment);
    // With an equipment code the SQL ends in "bxrq < :edate and sbbm = :sbbm order by wxdh"; with
    // a blank one the clause vanishes and orders of all equipment are listed.
    dmod().OpenBizQuery(QString::fromUtf16(spec_.listSql)
                            .arg(equipment.isEmpty() ? QString() : QString::fromUtf16(kEquipmentFilter)),
                        qryMain, p);
    dmod().ReadColWidths(*gdtv, windowTitle());
    // Without an open order list there is no master row for the lines to follow, so they are left
    // as they were.
    if (!qryMain.active())
        return;
    for (db::Dataset* lines : {&dstDetail, &dstUseMat}) {
        // Closing a set that is being edited would lose the line being typed, so that set keeps
        // its rows until the user saves or cancels.
        if (!lines->editing()) {
            lines->close();
            lines->open();
        }
    }
    // The widths are stored under the window title plus a suffix per line page, which keeps the
    // three grids apart. spdColWidthClick saves under the same keys, so both places must change
    // together.
    dmod().ReadColWidths(*gdtvDetail, windowTitle() + QString::fromUtf16(spec_.labourWidths));
    dmod().ReadColWidths(*gdtvMatDetail, windowTitle() + QString::fromUtf16(spec_.partsWidths));
    SetBrowseButtons();
    // Typing in an editor must not start an edit by itself; the user goes through spdEditClick,
    // which first checks whether the order is closed.
    dsMain.setAutoEdit(false);
    // Called directly because the check box signals only a change: if the flag is the same before
    // and after the query, the caption would otherwise not be set anew.
    jafPropertiesChange();
}

void TfrmVfRepairOrderBase::spdQueryClick() {
    ui::BusyCursor busy;
    queryOrders();
}

// A new order is open, numbered under the screen's rule, with the request date today.
void TfrmVfRepairOrderBase::spdAddClick() {
    // A row can only be added to an open dataset, so a screen that has not been queried yet is
    // queried first.
    if (!qryMain.active())
        spdQueryClick();
    forms::TfrmBaseGrid::spdAddClick();
    // If the inherited add did not leave the dataset inserting, the assignments below would hit an
    // existing order, so the method stops here.
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    // Read once, so that the request date, the order number and the update time agree even around
    // midnight.
    const QDateTime now = QDateTime::currentDateTime();
    // A spec without a number rule uses the window title as the rule, as the in-house screen does.
    // Changing that title therefore changes the rule its orders are numbered under, as well as the
    // keys of its column widths.
    const QString rule = spec_.numberRule ? QString::fromUtf16(spec_.numberRule) : windowTitle().trimmed();
    // The date is stored at midnight: an order added at 14:20 gets 00:00 of that day, so it is not
    // earlier than a range that begins on the same day.
    qryMain.setValue(QStringLiteral("bxrq"), QDateTime(now.date(), QTime(0, 0)));
    qryMain.setValue(QStringLiteral("factid"), dmod().FactID);
    qryMain.setValue(QStringLiteral("wxdh"), dmod().NewBillNo(rule, dmod().FactID, now));
    qryMain.setValue(QStringLiteral("compid"), dmod().CompID);
    qryMain.setValue(QStringLiteral("updid"), dmod().UserID);
    qryMain.setValue(QStringLiteral("updtime"), now);
    qryMain.setValue(QStringLiteral("jaf"), QStringLiteral("0"));
    // Comes last, so a descendant can add fields or replace a value set above.
    newDefaults();
}

// Guard for handlers that need a current order. A list not yet opened and a list without rows both
// count as no order, so text() is not asked for a row that isn't there.
bool TfrmVfRepairOrderBase::hasOrder() {
    return qryMain.active() && !qryMain.isEmpty();
}

// The edit may have begun long before the post, so the flag is asked about again here; an
// exception from the check keeps the order from being written.
void TfrmVfRepairOrderBase::qryMainBeforePost() {
    forms::TfrmBaseGrid::qryMainBeforePost();
    CheckDockerEditFlag();
}

void TfrmVfRepairOrderBase::spdEditClick() {
    CheckDockerEditFlag();
    forms::TfrmBaseGrid::spdEditClick();
}

// The delete runs as a stored procedure given only the order number, not through the dataset, so
// the list is read again afterwards. When ConfirmExecProc returns false the list and its position
// stay as they are.
void TfrmVfRepairOrderBase::spdDeleteClick() {
    if (!hasOrder())
        return;
    CheckDockerEditFlag();
    if (lib::ConfirmExecProc(QString::fromUtf16(spec_.deleteProc), QStringLiteral("@wxdh"),
                             text(qryMain, "wxdh")))
        spdQueryClick();
}

// Focus decides which grid's widths are saved; when neither line grid has it, the inherited
// handler takes over.
void TfrmVfRepairOrderBase::spdColWidthClick() {
    if (gdtvDetail->hasFocus())
        dmod().SaveColWidths(*gdtvDetail, windowTitle() + QString::fromUtf16(spec_.labourWidths));
    else if (gdtvMatDetail->hasFocus())
        dmod().SaveColWidths(*gdtvMatDetail, windowTitle() + QString::fromUtf16(spec_.partsWidths));
    else
        forms::TfrmBaseGrid::spdColWidthClick();
}

void TfrmVfRepairOrderBase::linesBeforePost(db::Dataset& lines) {
    // Comes before any change, so a refused post leaves the line without a number.
    CheckDockerEditFlag();
    // An empty itemid also reads as 0 and is numbered from the record count. A line that already
    // has a number keeps it through later edits, which matters because lineDelete finds lines by
    // it.
    if (lines.value(QStringLiteral("itemid")).toInt() == 0)
        lines.setValue(QStringLiteral("itemid"), lines.recordCount());
}

// The order's flag decides, not the caption: a closed order is reopened, an open one closed.
void TfrmVfRepairOrderBase::BitBtn4Click() {
    if (!hasOrder())
        return;
    const bool closed = text(qryMain, "jaf") == QLatin1String("1");
    lib::CloseDocket(text(qryMain, "wxdh"), QString::fromUtf16(closed ? spec_.reopenCode : spec_.closeCode));
    // Reads the new flag back, and queryOrders then sets the caption for the opposite action.
    spdQueryClick();
}

// The caption names what the next click will do: reopen for a closed order, close for an open one.
// Without an order it shows the close caption.
void TfrmVfRepairOrderBase::jafPropertiesChange() {
    const bool closed = hasOrder() && text(qryMain, "jaf") == QLatin1String("1");
    BitBtn4->setText(QString::fromUtf16(closed ? kReopen : kClose));
}

// Opens the history beside this screen without blocking it. Qt::Window keeps it a window of its
// own although it has a parent, and it is set before show() because changing window flags hides a
// visible widget. The history is freed when it is closed, or with this screen if that goes first.
void TfrmVfRepairOrderBase::BitBtn5Click() {
    auto* history = new TfrmVfSheBeiWeiXiuJiLu(this);
    history->setAttribute(Qt::WA_DeleteOnClose);
    history->setWindowFlag(Qt::Window);
    history->show();
}

void TfrmVfRepairOrderBase::lineNew(db::Dataset& lines) {
    if (!hasOrder() || !lines.active())
        return;
    // Asked before the line is appended, so the user learns that the order is closed before typing
    // anything.
    CheckDockerEditFlag();
    lines.append();
}

void TfrmVfRepairOrderBase::lineEdit(db::Dataset& lines) {
    if (!lines.active() || lines.isEmpty())
        return;
    CheckDockerEditFlag();
    lines.edit();
}

// The focused line's own number is deleted, so a sorted or filtered grid never deletes another line.
void TfrmVfRepairOrderBase::lineDelete(db::Dataset& lines) {
    if (!hasOrder() || !lines.active() || lines.isEmpty())
        return;
    CheckDockerEditFlag();
    // The table is chosen by comparing addresses, so lines must be one of the two members and not
    // a copy or another dataset.
    lib::DeleteDetailLine(QString::fromUtf16(&lines == &dstDetail ? spec_.labourTable : spec_.partsTable),
                          QStringLiteral("wxdh"), qryMain.value(QStringLiteral("wxdh")),
                          lines.value(QStringLiteral("itemid")).toInt());
    // The deletion bypasses the dataset, which would go on showing the line until it is read
    // again.
    lines.reopen();
}

// Needs no closed-order check of its own, since posting triggers linesBeforePost. Outside an edit
// it does nothing.
void TfrmVfRepairOrderBase::linePost(db::Dataset& lines) {
    if (lines.editing())
        lines.post();
}

void TfrmVfRepairOrderBase::lineCancel(db::Dataset& lines) {
    if (lines.editing())
        lines.cancel();
}

// Adds the in-house screen's columns, editors and buttons to the frame built by the base. kSpec
// has static storage, so it outlives any screen made from it.
TfrmVfSheBeiWeiXiuDan::TfrmVfSheBeiWeiXiuDan(QWidget* parent)
    : TfrmVfRepairOrderBase(parent, kSpec), qryCategory(this), qryTransferType(this), qryMaterial(this) {
    setObjectName(QStringLiteral("frmVfSheBeiWeiXiuDan"));
    setWindowTitle(QStringLiteral("厂务维修"));

    gdtv->addColumns({{u"维修单号", u"wxdh", 110},
                      {u"报修单号", u"bxdh", 110},
                      {u"报修日期", u"bxrq", 90},
                      {u"报修厂别", u"factid", 60},
                      {u"设备编码", u"sbbm", 80},
                      {u"维修主管", u"cwwxzg", 70},
                      {u"维修进度", u"cwwxjd", 70},
                      {u"转单类型", u"cwzdlx", 70},
                      {u"单据编号", u"cwzdbh", 110},
                      {u"结案否", u"jaf", 50},
                      {u"报修说明", u"qxsm", 160}});

    // The order's own fields.
    auto* repair = new QWidget(pgcHeader);
    auto* repairGrid = new QGridLayout(repair);
    repairGrid->setContentsMargins(6, 6, 6, 6);
    // The prefix and the field name together make an editor's object name: cwwxzg becomes
    // dbedtcwwxzg, the name FormShow searches for when it binds the employee list.
    ui::EditorGrid order(repairGrid, &dsMain, 4, QStringLiteral("dbedt"));
    const auto timeFormat = [](ui::DbDateEdit* e) {
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
        return e;
    };
    shown(order.add<ui::DbEdit>(0, 0, QStringLiteral("维修单号"), QStringLiteral("wxdh")));
    timeFormat(order.add<ui::DbDateEdit>(0, 1, QStringLiteral("维修开始时间"), QStringLiteral("wxkssj")));
    // Kept in a member, as dbdtDljssj is below, because leaving an end time starts the calculation
    // of hours and days.
    dbdtWxjssj =
        timeFormat(order.add<ui::DbDateEdit>(0, 2, QStringLiteral("维修结束时间"), QStringLiteral("wxjssj")));
    shown(order.add<ui::DbEdit>(1, 0, QStringLiteral("维修天数(日)"), QStringLiteral("cwwxts")));
    shown(order.add<ui::DbEdit>(1, 1, QStringLiteral("维修时数(小时)"), QStringLiteral("cwwxss")));
    timeFormat(order.add<ui::DbDateEdit>(2, 0, QStringLiteral("待料起始时间"), QStringLiteral("dlkssj")));
    dbdtDljssj =
        timeFormat(order.add<ui::DbDateEdit>(2, 1, QStringLiteral("待料结束时间"), QStringLiteral("dljssj")));
    shown(order.add<ui::DbEdit>(2, 2, QStringLiteral("待料天数(日)"), QStringLiteral("dlts")));
    shown(order.add<ui::DbEdit>(2, 3, QStringLiteral("待料时数(小时)"), QStringLiteral("dlss")));
    order.add<ui::DbLookupCombo>(3, 0, QStringLiteral("维修主管"), QStringLiteral("cwwxzg"));
    order.add<ui::DbLookupCombo>(3, 1, QStringLiteral("维修进度"), QStringLiteral("cwwxjd"));
    order.add<ui::DbEdit>(4, 0, QStringLiteral("维修说明"), QStringLiteral("cwwxsm"), false, 4);
    shown(order.add<ui::DbLookupCombo>(5, 0, QStringLiteral("转单类型"), QStringLiteral("cwzdlx")));
    shown(order.add<ui::DbEdit>(5, 1, QStringLiteral("单据编号"), QStringLiteral("cwzdbh")));
    timeFormat(shown(order.add<ui::DbDateEdit>(5, 2, QStringLiteral("转单时间"), QStringLiteral("zdsj"))));
    chkJaf = shown(order.addCheck(5, 3, QStringLiteral("结案否"), QStringLiteral("jaf")));
    shown(order.add<ui::DbEdit>(6, 0, QStringLiteral("更新人员"), QStringLiteral("updid")));
    timeFormat(shown(order.add<ui::DbDateEdit>(6, 1, QStringLiteral("更新时间"), QStringLiteral("updtime"))));
    order.stretchEditorColumns();
    repairGrid->setRowStretch(7, 1);
    pgcHeader->addTab(repair, QStringLiteral("维修信息"));

    // The request's fields as the transfer copied them.
    auto* request = new QWidget(pgcHeader);
    auto* requestGrid = new QGridLayout(request);
    requestGrid->setContentsMargins(6, 6, 6, 6);
    ui::EditorGrid copied(requestGrid, &dsMain, 4, QStringLiteral("dbedt"));
    // Each entry holds the row, the pair within the row, the label, the field and whether a lookup
    // shows the name. sbbm and sjgh occur twice, once as a plain code and once as the name beside
    // it.
    const std::tuple<int, int, const char16_t*, const char16_t*, bool> requestFields[] = {
        {0, 0, u"报修单号", u"bxdh", false},     {0, 1, u"报修日期", u"bxrq", false},
        {0, 2, u"报修厂别", u"factid", true},    {0, 3, u"所属厂别", u"sscb", true},
        {1, 0, u"设备编码", u"sbbm", false},     {1, 1, u"设备名称", u"sbbm", true},
        {1, 2, u"设备类型", u"sblx", true},      {2, 0, u"司机工号", u"sjgh", false},
        {2, 1, u"司机名称", u"sjgh", true},      {2, 2, u"行驶里程(公里)", u"xslc", false},
        {2, 3, u"输送方量(方)", u"ssfl", false}, {3, 0, u"工作时数(小时)", u"gzss", false},
        {3, 1, u"预估进厂时间", u"jcrq", false}, {3, 2, u"预计完成时间", u"wcrq", false},
        {4, 0, u"预估天数(日)", u"ygts", false}, {4, 1, u"预估时数(小时)", u"ygss", false},
        {5, 0, u"维修大类", u"wxdl", true},      {5, 1, u"维修中类", u"wxzl", true},
        {5, 2, u"维修细类", u"wxxl", true},      {6, 0, u"检修主管", u"wxzg", true},
        {6, 1, u"当前状态", u"dqzt", true},      {6, 2, u"紧急程度", u"jjcd", true},
        {7, 0, u"转单类型", u"zdlx", true},      {7, 1, u"单据编号", u"djbh", false}};
    for (const auto& [row, pair, label, field, lookup] : requestFields) {
        const QString name = QString::fromUtf16(field);
        if (lookup) {
            // A name beside a code is named after the shown name, the code's editor after the field.
            const bool beside = pair == 1 && (row == 1 || row == 2);
            // For example, sbbm at row 1, pair 1 becomes dblcbNamesbbm, while wxzl at row 5, pair
            // 1 stays dbedtwxzl. FormShow looks for exactly these names, so moving an entry into
            // or out of those two places renames its combo.
            auto* combo = ui::boundEditor<ui::DbLookupCombo>(
                request, &dsMain, name,
                (beside ? QStringLiteral("dblcbName") : QStringLiteral("dbedt")) + name);
            // Keeps the copied request fields from being changed while the order itself is being
            // edited.
            combo->keepReadOnly = true;
            copied.place(row, pair, QString::fromUtf16(label), combo);
        } else if (name == QLatin1String("bxrq") || name == QLatin1String("jcrq") ||
                   name == QLatin1String("wcrq")) {
            auto* date = shown(copied.add<ui::DbDateEdit>(row, pair, QString::fromUtf16(label), name));
            // bxrq is set to midnight for a new order and keeps the plain date display; the two
            // estimated times also need hours and minutes.
            if (name != QLatin1String("bxrq"))
                timeFormat(date);
        } else {
            shown(copied.add<ui::DbEdit>(row, pair, QString::fromUtf16(label), name));
        }
    }
    shown(copied.add<ui::DbEdit>(8, 0, QStringLiteral("报修说明"), QStringLiteral("qxsm"), false, 4));
    shown(copied.add<ui::DbEdit>(9, 0, QStringLiteral("检查结果"), QStringLiteral("jxsm"), false, 4));
    copied.stretchEditorColumns();
    requestGrid->setRowStretch(10, 1);
    pgcHeader->addTab(request, QStringLiteral("设备报修信息"));

    // Dispatched through the virtual handlers, so a descendant's own handler runs.
    addActions({{&BitBtn1, u"BitBtn1", u"转工务维修(&B)", [this] { BitBtn1Click(); }},
                {&BitBtn7, u"BitBtn7", u"转外部维修(&B)", [this] { BitBtn7Click(); }},
                {&BitBtn2, u"BitBtn2", u"生成工时卡(&C)", [this] { BitBtn2Click(); }},
                {&BitBtn3, u"BitBtn3", u"撤销转单(&D)", [this] { BitBtn3Click(); }},
                {&BitBtn4, u"BitBtn4", u"维修结案(&E)", [this] { BitBtn4Click(); }},
                {&BitBtn5, u"BitBtn5", u"维修记录(&F)", [this] { BitBtn5Click(); }},
                {&BitBtn6, u"BitBtn6", u"维修领料(&G)", [this] { BitBtn6Click(); }}});
    for (db::Dataset* d : {&qryCategory, &qryTransferType, &qryMaterial}) d->setConnection(&dmod().dbcon);

    // Moving to an order with a different flag changes the check box, which keeps the caption of
    // the close button in step with the current row.
    connect(chkJaf, &QCheckBox::stateChanged, this, [this] { jafPropertiesChange(); });
    // editingFinished comes on Enter and again when focus leaves, so the handler may run twice; it
    // works from the same two times and gives the same result.
    connect(dbdtWxjssj, &QAbstractSpinBox::editingFinished, this,
            [this] { forms::runHandler([this] { wxjssjExit(); }); });
    connect(dbdtDljssj, &QAbstractSpinBox::editingFinished, this,
            [this] { forms::runHandler([this] { dljssjExit(); }); });
}

void TfrmVfSheBeiWeiXiuDan::FormCreate() {
    TfrmVfRepairOrderBase::FormCreate();
    // listParams and newDefaults both read this value, so it must be set before the first query or
    // new order.
    OrderKind = QStringLiteral("1");
}

// Called by the base FormShow while it loads the shared lists, so these three are ready when this
// class binds them.
void TfrmVfSheBeiWeiXiuDan::loadLists() {
    lib::LoadRepairCategories(qryCategory);
    lib::LoadTransferTypes(qryTransferType);
    lib::LoadMaterials(qryMaterial);
}

// Binds the loaded lists to the editors, the order grid and the line grids. The base call has to
// come first, because it fills the lists used here.
void TfrmVfSheBeiWeiXiuDan::FormShow() {
    TfrmVfRepairOrderBase::FormShow();
    const auto lookup = [this](db::Dataset& list, const QString& name, const QString& field) {
        showComboItems(list, name, field);
    };
    lookup(qryFactory, QStringLiteral("dbedtfactid"), QStringLiteral("factid"));
    lookup(qryFactory, QStringLiteral("dbedtsscb"), QStringLiteral("sscb"));
    lookup(qryVehicle, QStringLiteral("dblcbNamesbbm"), QStringLiteral("sbbm"));
    lookup(qryEquipmentClass, QStringLiteral("dbedtsblx"), QStringLiteral("sblx"));
    lookup(qryEmployee, QStringLiteral("dblcbNamesjgh"), QStringLiteral("sjgh"));
    lookup(qryEmployee, QStringLiteral("dbedtwxzg"), QStringLiteral("wxzg"));
    lookup(qryEmployee, QStringLiteral("dbedtcwwxzg"), QStringLiteral("cwwxzg"));
    // The three category levels share one list; only the field differs.
    for (const char* field : {"wxdl", "wxzl", "wxxl"})
        lookup(qryCategory, QStringLiteral("dbedt") + QLatin1String(field), QLatin1String(field));
    lookup(qryState, QStringLiteral("dbedtdqzt"), QStringLiteral("dqzt"));
    lookup(qryUrgency, QStringLiteral("dbedtjjcd"), QStringLiteral("jjcd"));
    lookup(qryProgress, QStringLiteral("dbedtcwwxjd"), QStringLiteral("cwwxjd"));
    lookup(qryTransferType, QStringLiteral("dbedtzdlx"), QStringLiteral("zdlx"));
    lookup(qryTransferType, QStringLiteral("dbedtcwzdlx"), QStringLiteral("cwzdlx"));
    ui::showLookupItems(qryFactory, nullptr, gdtv, QStringLiteral("factid"));
    ui::showLookupItems(qryEmployee, nullptr, gdtv, QStringLiteral("cwwxzg"));
    ui::showLookupItems(qryProgress, nullptr, gdtv, QStringLiteral("cwwxjd"));
    ui::showLookupItems(qryTransferType, nullptr, gdtv, QStringLiteral("cwzdlx"));
    // The numbers are positions in kLabourColumns, counted from 0: 2 and 10 are the names of
    // repairer and acceptor, 4 is the name of the repair item.
    ui::showLookupItems(qryEmployee, gdtvDetail, 2);
    ui::showLookupItems(qryRepairItem, gdtvDetail, 4);
    ui::showLookupItems(qryEmployee, gdtvDetail, 10);
    // Follows the lookups of this grid, so the columns are applied with their lists in place.
    gdtvDetail->applyColumns();
    ui::showLookupItems(qryMaterial, gdtvMatDetail, 2, 3, 5);
    ui::showLookupItems(qryUnit, gdtvMatDetail, 6);
    ui::showLookupItems(qryEmployee, gdtvMatDetail, 9);
    gdtvMatDetail->applyColumns();
    // Two system parameters decide, each time the screen is shown, whether adding an order and
    // passing one to an outside repairer are offered.
    spdAdd->setVisible(lib::ReadParmBool(QStringLiteral("VF_CWZY_NEW")));
    BitBtn7->setVisible(lib::ReadParmBool(QStringLiteral("VF_CWWX_OUTFIX")));
}

db::Params TfrmVfSheBeiWeiXiuDan::listParams() {
    return {{QStringLiteral("djlx"), OrderKind}};
}

// The kind the screen lists, so the new order shows in its list.
void TfrmVfSheBeiWeiXiuDan::newDefaults() {
    qryMain.setValue(QStringLiteral("djlx"), OrderKind);
}

// The stored flag is read, so an order another workstation closed meanwhile refuses the edit
// in progress too; an order not yet saved is judged by its row.
bool TfrmVfSheBeiWeiXiuDan::CheckDockerEditFlag() {
    // With no current order there is nothing to protect, so the check passes and the caller's own
    // guard decides.
    if (!hasOrder())
        return true;
    QString jaf = text(qryMain, "jaf");
    if (qryMain.state() != db::Dataset::State::Insert) {
        const QVariant stored = dmod().dbcon.scalar(QString::fromUtf16(kStoredJafSql),
                                                    {{QStringLiteral("wxdh"), text(qryMain, "wxdh")}});
        // If the stored row has gone, the flag of the shown row still counts. For example, a row
        // showing 0 with a stored 1 is refused, while one showing 1 with no stored row is refused
        // as well.
        if (stored.isValid())
            jaf = stored.toString().trimmed();
    }
    // Refusal is by exception because the callers in this code ignore the return value; returning
    // false would let the edit go on.
    if (jaf == QLatin1String("1"))
        throw db::RefusedError(QString::fromUtf16(kClosed));
    return true;
}

void TfrmVfSheBeiWeiXiuDan::linesBeforePost(db::Dataset& lines) {
    // Runs first, so a closed order stops the post before the user and time are stamped.
    TfrmVfRepairOrderBase::linesBeforePost(lines);
    lines.setValue(QStringLiteral("updid"), dmod().UserID);
    lines.setValue(QStringLiteral("updtime"), QDateTime::currentDateTime());
}

// Routes a click by field name, so columns can be reordered without touching this method. The grid
// is tested first because wxxm occurs on both pages with a different picker.
void TfrmVfSheBeiWeiXiuDan::lineButton(ui::GridTableView* view, int column) {
    const QString field = view->column(column).fieldName;
    if (view == gdtvDetail) {
        if (field == QLatin1String("wxry"))
            cxGridDBBandedColumn3PropertiesButtonClick();
        else if (field == QLatin1String("wxxm"))
            cxGridDBBandedColumn4PropertiesButtonClick();
        else if (field == QLatin1String("ysry"))
            btvDetailColumn1PropertiesButtonClick();
        // Ends the labour branch even when no field matched, so a labour column can't reach the
        // parts pickers below.
        return;
    }
    if (field == QLatin1String("matid"))
        cxGridDBBandedColumn12PropertiesButtonClick();
    else if (field == QLatin1String("wxxm"))
        cxGridDBBandedColumn13PropertiesButtonClick();
    else if (field == QLatin1String("unitid"))
        cxGridDBBandedColumn17PropertiesButtonClick();
    else if (field == QLatin1String("llry"))
        btvMatDetailColumn1PropertiesButtonClick();
}

void TfrmVfSheBeiWeiXiuDan::cxGridDBBandedColumn3PropertiesButtonClick() {
    if (dstDetail.active())
        lib::PickEmployeeDS(dstDetail, QStringLiteral("wxry"));
}

void TfrmVfSheBeiWeiXiuDan::cxGridDBBandedColumn4PropertiesButtonClick() {
    // The standard hours are looked up from the item just picked, so the pick has to come first;
    // if it returns false, the old hours stay.
    if (dstDetail.active() && lib::PickRepairItemDS(dstDetail, QStringLiteral("wxxm")))
        dstDetail.setValue(QStringLiteral("bzgs"), lib::RepairItemHours(text(dstDetail, "wxxm")));
}

void TfrmVfSheBeiWeiXiuDan::btvDetailColumn1PropertiesButtonClick() {
    if (dstDetail.active())
        lib::PickEmployeeDS(dstDetail, QStringLiteral("ysry"));
}

void TfrmVfSheBeiWeiXiuDan::cxGridDBBandedColumn12PropertiesButtonClick() {
    // The unit follows the material: a successful pick overwrites any unit chosen earlier, and the
    // user can change it again with the unit button.
    if (dstUseMat.active() && lib::PickMaterialDS(dstUseMat, QStringLiteral("matid")))
        dstUseMat.setValue(QStringLiteral("unitid"), dmod().MaterialUnit(text(dstUseMat, "matid"), 1));
}

void TfrmVfSheBeiWeiXiuDan::cxGridDBBandedColumn13PropertiesButtonClick() {
    // Unlike on a labour line, the picker is given the order's number, which is why a current
    // order is required.
    if (dstUseMat.active() && hasOrder())
        lib::PickOrderRepairItemDS(dstUseMat, QStringLiteral("wxxm"), text(qryMain, "wxdh"));
}

void TfrmVfSheBeiWeiXiuDan::cxGridDBBandedColumn17PropertiesButtonClick() {
    if (!dstUseMat.active())
        return;
    // The unit is chosen after the material, since picking a material sets the unit and would
    // replace one chosen before it.
    if (text(dstUseMat, "matid").isEmpty()) {
        ui::warning(QString::fromUtf16(kNoMaterial));
        return;
    }
    lib::PickUnitDS(dstUseMat, QStringLiteral("unitid"));
}

void TfrmVfSheBeiWeiXiuDan::btvMatDetailColumn1PropertiesButtonClick() {
    if (dstUseMat.active())
        lib::PickEmployeeDS(dstUseMat, QStringLiteral("llry"));
}

// Computes the days and hours between two time fields of the order and stores them in the two
// result fields. The hours field is passed before the days field, and swapping them would still
// compile.
void TfrmVfSheBeiWeiXiuDan::SplitDurations(const QString& startField, const QString& endField,
                                           const QString& hoursField, const QString& daysField) {
    // Merely tabbing through an end time also ends up here, so nothing is written unless the order
    // is already being edited.
    if (!qryMain.active() || !qryMain.editing())
        return;
    try {
        // The split is complete before either field is set, so times it rejects leave the earlier
        // days and hours standing. The parameter VF_WXSS_DAY is read on each call, so a changed
        // setting applies without reopening the screen.
        const DurationSplit split =
            SplitDuration(qryMain.value(startField).toDateTime(), qryMain.value(endField).toDateTime(),
                          lib::ReadParmInt(QStringLiteral("VF_WXSS_DAY")));
        qryMain.setValue(daysField, split.days);
        qryMain.setValue(hoursField, split.hours);
    } catch (const db::DbError& e) {
        ui::warning(e.message());
    } catch (const std::invalid_argument&) {
        ui::warning(QString::fromUtf16(kNoTimes));
    }
}

void TfrmVfSheBeiWeiXiuDan::wxjssjExit() {
    SplitDurations(QStringLiteral("wxkssj"), QStringLiteral("wxjssj"), QStringLiteral("cwwxss"),
                   QStringLiteral("cwwxts"));
}

void TfrmVfSheBeiWeiXiuDan::dljssjExit() {
    SplitDurations(QStringLiteral("dlkssj"), QStringLiteral("dljssj"), QStringLiteral("dlss"),
                   QStringLiteral("dlts"));
}

// Passes the current order on through the stored procedure, with type naming the kind of transfer.
// A database error is shown and ends here without reaching the caller, so the callers query again
// whether or not the transfer worked.
void TfrmVfSheBeiWeiXiuDan::TranDataToWeiXiu(const QString& type) {
    db::StoredProc proc(dmod().dbcon, QStringLiteral("Vf_WeiXiuZhuanDan"));
    proc.addParam(QStringLiteral("@compid"), db::ParamType::Text, 2, db::ParamDir::Input, dmod().CompID);
    proc.addParam(QStringLiteral("@wxdh"), db::ParamType::Text, 30, db::ParamDir::Input,
                  text(qryMain, "wxdh"));
    proc.addParam(QStringLiteral("@zdlx"), db::ParamType::Text, 30, db::ParamDir::Input, type);
    try {
        proc.execute();
    } catch (const db::DbError& e) {
        ui::errorBox(e.message());
        return;
    }
    ui::information(QString::fromUtf16(kPassedOn));
}

void TfrmVfSheBeiWeiXiuDan::BitBtn1Click() {
    if (!hasOrder())
        return;
    CheckDockerEditFlag();
    // The type tells the two transfers apart: 2 here, 3 in BitBtn7Click.
    TranDataToWeiXiu(QStringLiteral("2"));
    spdQueryClick();
}

void TfrmVfSheBeiWeiXiuDan::BitBtn7Click() {
    if (!hasOrder())
        return;
    CheckDockerEditFlag();
    // BitBtn3Click compares cwzdlx with this same 3 to choose the delete procedure, so the two
    // values must stay equal.
    TranDataToWeiXiu(QStringLiteral("3"));
    spdQueryClick();
}

void TfrmVfSheBeiWeiXiuDan::BitBtn2Click() {
    // Only the labour lines are read again, as they are the ones that show a card number in gskbh.
    if (hasOrder() && lib::CreateWorkCard(text(qryMain, "wxdh"), QStringLiteral("2")))
        dstDetail.reopen();
}

// An order passed on to an outside repairer is undone by the outside order's delete, which also
// clears the transfer here; the order delete would leave the outside order behind.
void TfrmVfSheBeiWeiXiuDan::BitBtn3Click() {
    if (!hasOrder())
        return;
    // This is the number of the order the transfer created, not of the one on screen; it is what
    // the delete procedure receives as @wxdh. An empty number means there is no transfer to undo.
    const QString onward = text(qryMain, "cwzdbh");
    if (onward.isEmpty()) {
        ui::warning(QString::fromUtf16(kNotPassedOn));
        return;
    }
    const bool outside = text(qryMain, "cwzdlx") == QLatin1String("3");
    // With type 3 the outside procedure runs, and with any other type the repair order procedure,
    // in both cases on the onward order. The list is read again only if the call returns true.
    if (lib::ConfirmExecProc(
            outside ? QStringLiteral("PVf_WaiXiuDanShanChu") : QStringLiteral("PVf_WeiXiuDanShanChu"),
            QStringLiteral("@wxdh"), onward))
        spdQueryClick();
}

void TfrmVfSheBeiWeiXiuDan::BitBtn6Click() {
    if (!hasOrder())
        return;
    // Uses a warning of its own instead of CheckDockerEditFlag, because the message concerns
    // issuing material and not editing.
    if (text(qryMain, "jaf") == QLatin1String("1")) {
        ui::warning(QString::fromUtf16(kClosedNoIssue));
        return;
    }
    TfrmVfToDmBill dialog(this);
    // The dialog is told its order and equipment before it runs, as it has no other link to the
    // current row here.
    dialog.RepairOrderNo = text(qryMain, "wxdh");
    dialog.EquipmentCode = text(qryMain, "sbbm");
    ui::runModal(dialog);
    // The parts lines are read again however the dialog ended, so lines changed while it was open
    // appear.
    dstUseMat.reopen();
}

}  // namespace torva::fleet
