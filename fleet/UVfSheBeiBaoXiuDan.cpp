/*
 * Implements the repair request form: a date range query fills the request list, bound editors
 * show the focused request, and a linked detail dataset shows its inspection lines. The
 * constructor builds the widgets and wires buttons to handlers, FormShow loads the lookup lists
 * and attaches them to editors and columns, and spdQueryClick opens both datasets. The handlers
 * share qryMain and qryDetail; a non-empty djbh marks a request as transferred, and
 * CheckNotTransferred then throws to stop the handlers that call it. Transfer, undo and deletion
 * run as stored procedures and are followed by a new query.
 */
#include "fleet/UVfSheBeiBaoXiuDan.h"

#include "fleet/UVfSheBeiWeiXiuJiLu.h"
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
#include <cstdlib>
#include <stdexcept>

namespace torva::fleet {

namespace {

// The range is half open: a request dated exactly edate is left out. The %1 slot takes
// kEquipmentFilter or nothing.
constexpr char16_t kListSql[] =
    uR"(select * from Vf_SbbxZd where bxrq >= :bdate and bxrq < :edate%1 order by bxdh)";
// The leading space matters, because this text is inserted straight after :edate and would
// otherwise run into the parameter name.
constexpr char16_t kEquipmentFilter[] = u" and sbbm = :sbbm";
constexpr char16_t kLinesSql[] = uR"(select * from Vf_SbbxMx where bxdh = :bxdh order by itemid)";
constexpr char16_t kVehiclePickSql[] =
    uR"(select carid, cphm from pub_car where compid = :compid order by carid)";
constexpr char16_t kVehicleClassSql[] =
    uR"(select carlist from pub_car where carid = :carid and compid = :compid)";
// coalesce lets a category whose pid is null count as top level along with one whose pid is empty;
// a plain comparison would drop the null ones.
constexpr char16_t kTopCategoriesSql[] =
    uR"(select lbdm, lbmc from vf_wxlb where compid = :compid and coalesce(pid, '') = '' order by lbdm)";
constexpr char16_t kSubCategoriesSql[] =
    uR"(select lbdm, lbmc from vf_wxlb where compid = :compid and pid = :pid order by lbdm)";

const char16_t kTransferred[] = u"此单已经转单，不能再编辑！";
const char16_t kNotTransferred[] = u"此单尚未转单，不能撤销！";
const char16_t kNoBigCategory[] = u"请先选择维修大类编码！";
// The small-category pick's own wording, in the manner of the middle one's.
const char16_t kNoMiddleCategory[] = u"请先选择维修中类编码！";
const char16_t kTransferDone[] = u"转单成功！";
const char16_t kNoTimes[] = u"预估进厂时间或预计完成时间不是有效的时间";

// jxry and wxxm each appear twice: a code column with a pick button, then a lookup column showing
// the name for the same value. FormShow attaches the lists to the name columns by position, 2 and
// 4 counted from 0, so inserting or moving a column here means changing those numbers too.
constexpr forms::LineColumn kLineColumns[] = {{u"项次", u"itemid", 40, ui::EditorKind::Text, true},
                                              {u"检修人员", u"jxry", 70, ui::EditorKind::ButtonEdit, false},
                                              {u"人员名称", u"jxry", 80, ui::EditorKind::LookupCombo, true},
                                              {u"维修项目", u"wxxm", 80, ui::EditorKind::ButtonEdit, false},
                                              {u"项目内容", u"wxxm", 140, ui::EditorKind::LookupCombo, true},
                                              {u"标准工时", u"bzgs", 70, ui::EditorKind::Text, true},
                                              {u"实际工时", u"jcgs", 70, ui::EditorKind::Text, false},
                                              {u"检查内容", u"jcnr", 200, ui::EditorKind::Text, false},
                                              {u"工时卡编号", u"gskh", 110, ui::EditorKind::Text, true}};

}  // namespace

// Works down from seconds to hours by integer division, so a started hour is dropped. From 08:00
// on the 1st to 17:30 on the 3rd is 3450 minutes, hence 57 hours; with 8 hours a day that gives 7
// days and 1 hour, while with 0 the day counts 24 hours and the result is 2 days and 9 hours.
DurationSplit SplitDuration(const QDateTime& from, const QDateTime& to, int hoursPerDay) {
    // secsTo returns 0 when either time is invalid, so without this check a missing time would
    // pass for a duration of zero.
    if (!from.isValid() || !to.isValid())
        throw std::invalid_argument("invalid time");
    // The fallback also keeps the division and remainder below from running with a zero divisor.
    const int day = hoursPerDay > 0 ? hoursPerDay : 24;
    const qint64 minutes = std::llabs(from.secsTo(to)) / 60;
    const qint64 hours = minutes / 60;
    return {int(hours / day), int(hours % day)};
}

// The order of the steps matters: addWithButton fills the pick button pointers and makeLinesPage
// the line grid pointer, and both are needed by the connections at the end. The lookup lists get
// their connection here but are loaded in FormShow.
TfrmVfSheBeiBaoXiuDan::TfrmVfSheBeiBaoXiuDan(QWidget* parent)
    : forms::TfrmBaseGrid(parent),
      qryDetail(this),
      qryFactory(this),
      qryEmployee(this),
      qryState(this),
      qryUrgency(this),
      qryEquipmentClass(this),
      qryCategory(this),
      qryVehicle(this),
      qryTransferType(this),
      qryRepairItem(this) {
    setObjectName(QStringLiteral("frmVfSheBeiBaoXiuDan"));
    setWindowTitle(QStringLiteral("设备报修单"));

    // The cast is unchecked, so pnlQry must already carry a QHBoxLayout at this point.
    auto* query = static_cast<QHBoxLayout*>(pnlQry->layout());
    filter = forms::addDateRange(query, pnlQry, QStringLiteral("报修日期"), QStringLiteral("设备编码"),
                                 QStringLiteral("edtEquipment"), 0);

    // sbbm is listed twice, for the code and for the name. FormShow finds the name column by its
    // caption, so the caption has to stay the same in both places.
    gdtv->addColumns({{u"报修单号", u"bxdh", 110},
                      {u"报修日期", u"bxrq", 90},
                      {u"报修厂别", u"factid", 60},
                      {u"设备编码", u"sbbm", 80},
                      {u"设备名称", u"sbbm", 90},
                      {u"司机工号", u"sjgh", 70},
                      {u"当前状态", u"dqzt", 70},
                      {u"紧急程度", u"jjcd", 70},
                      {u"转单类型", u"zdlx", 70},
                      {u"单据编号", u"djbh", 110},
                      {u"报修说明", u"qxsm", 160}});

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    auto* grid = new QGridLayout(editors);
    grid->setContentsMargins(6, 6, 6, 6);
    // The prefix and the field name make up an editor's object name, for example dbedt and factid
    // give dbedtfactid. FormShow searches for the combos by these names, so prefix and fields must
    // keep matching there.
    ui::EditorGrid block(grid, &dsMain, 4, QStringLiteral("dbedt"));
    // Places a read-only lookup on the same field as a code editor, so the name follows the code
    // without a field of its own. The separate prefix keeps the object names apart: sbbm has
    // dbedtsbbm for the code and dblcbNamesbbm for the name.
    const auto nameBeside = [&](int row, int pair, const QString& label, const QString& field) {
        auto* name =
            ui::boundEditor<ui::DbLookupCombo>(editors, &dsMain, field, QStringLiteral("dblcbName") + field);
        name->keepReadOnly = true;
        block.place(row, pair, label, name);
        return name;
    };
    // The number is assigned by spdAddClick, so it is not open for typing.
    block.add<ui::DbEdit>(0, 0, QStringLiteral("报修单号"), QStringLiteral("bxdh"), true)->keepReadOnly =
        true;
    block.add<ui::DbDateEdit>(0, 1, QStringLiteral("报修日期"), QStringLiteral("bxrq"), true);
    block.add<ui::DbLookupCombo>(0, 2, QStringLiteral("报修厂别"), QStringLiteral("factid"), true);
    block.add<ui::DbLookupCombo>(0, 3, QStringLiteral("所属厂别"), QStringLiteral("sscb"), true);
    block.addWithButton<ui::DbEdit>(1, 0, QStringLiteral("设备编码"), QStringLiteral("sbbm"), true, btnSbbm,
                                    QStringLiteral("btnSbbm"));
    nameBeside(1, 1, QStringLiteral("设备名称"), QStringLiteral("sbbm"));
    // The class is filled from the vehicle chosen in sbbmPropertiesButtonClick.
    block.add<ui::DbLookupCombo>(1, 2, QStringLiteral("设备类型"), QStringLiteral("sblx"))->keepReadOnly =
        true;
    block.addWithButton<ui::DbEdit>(2, 0, QStringLiteral("司机工号"), QStringLiteral("sjgh"), true, btnSjgh,
                                    QStringLiteral("btnSjgh"));
    nameBeside(2, 1, QStringLiteral("司机名称"), QStringLiteral("sjgh"));
    block.add<ui::DbEdit>(2, 2, QStringLiteral("行驶里程(公里)"), QStringLiteral("xslc"));
    block.add<ui::DbEdit>(2, 3, QStringLiteral("输送方量(方)"), QStringLiteral("ssfl"));
    block.add<ui::DbEdit>(3, 0, QStringLiteral("工作时数(小时)"), QStringLiteral("gzss"));
    dbdtJcrq = block.add<ui::DbDateEdit>(3, 1, QStringLiteral("预估进厂时间"), QStringLiteral("jcrq"));
    dbdtWcrq = block.add<ui::DbDateEdit>(3, 2, QStringLiteral("预计完成时间"), QStringLiteral("wcrq"));
    // The split counts hours, so both editors have to show the time of day as well as the date.
    for (ui::DbDateEdit* e : {dbdtJcrq, dbdtWcrq}) e->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    // Both estimates are written by SplitDuration when the completion time has been edited, which
    // is why they are read-only here.
    block.add<ui::DbEdit>(4, 0, QStringLiteral("预估天数(日)"), QStringLiteral("ygts"))->keepReadOnly = true;
    block.add<ui::DbEdit>(4, 1, QStringLiteral("预估时数(小时)"), QStringLiteral("ygss"))->keepReadOnly =
        true;
    block.addWithButton<ui::DbEdit>(5, 0, QStringLiteral("维修大类"), QStringLiteral("wxdl"), false, btnWxdl,
                                    QStringLiteral("btnWxdl"));
    nameBeside(5, 1, QStringLiteral("大类名称"), QStringLiteral("wxdl"));
    block.addWithButton<ui::DbEdit>(5, 2, QStringLiteral("维修中类"), QStringLiteral("wxzl"), false, btnWxzl,
                                    QStringLiteral("btnWxzl"));
    nameBeside(5, 3, QStringLiteral("中类名称"), QStringLiteral("wxzl"));
    block.addWithButton<ui::DbEdit>(6, 0, QStringLiteral("维修细类"), QStringLiteral("wxxl"), false, btnWxxl,
                                    QStringLiteral("btnWxxl"));
    nameBeside(6, 1, QStringLiteral("细类名称"), QStringLiteral("wxxl"));
    block.add<ui::DbLookupCombo>(6, 2, QStringLiteral("检修主管"), QStringLiteral("wxzg"), true);
    block.add<ui::DbLookupCombo>(7, 0, QStringLiteral("当前状态"), QStringLiteral("dqzt"), true);
    block.add<ui::DbLookupCombo>(7, 1, QStringLiteral("紧急程度"), QStringLiteral("jjcd"), true);
    // This form does not write the transfer type or the document number itself; what a transfer
    // stores in them arrives with the query that follows it.
    block.add<ui::DbLookupCombo>(7, 2, QStringLiteral("转单类型"), QStringLiteral("zdlx"))->keepReadOnly =
        true;
    block.add<ui::DbEdit>(7, 3, QStringLiteral("单据编号"), QStringLiteral("djbh"))->keepReadOnly = true;
    block.add<ui::DbEdit>(8, 0, QStringLiteral("报修说明"), QStringLiteral("qxsm"), true, 4);
    block.add<ui::DbEdit>(9, 0, QStringLiteral("检查结果"), QStringLiteral("jxsm"), true, 4);
    block.add<ui::DbEdit>(10, 0, QStringLiteral("更新人员"), QStringLiteral("updid"))->keepReadOnly = true;
    block.add<ui::DbDateEdit>(10, 1, QStringLiteral("更新时间"), QStringLiteral("updtime"))->keepReadOnly =
        true;
    block.stretchEditorColumns();
    panel->addWidget(editors);

    auto* actions = new QHBoxLayout();
    // The entries hold the addresses of the member pointers, so the loop creates a button and
    // stores it in its member in one go. The handlers are pointers to virtual methods, so a call
    // through them still reaches an override in a derived class.
    const std::tuple<QPushButton**, const char16_t*, const char16_t*, void (TfrmVfSheBeiBaoXiuDan::*)()>
        buttons[] = {
            {&btnPurchase, u"btnPurchase", u"转厂务维修(&A)", &TfrmVfSheBeiBaoXiuDan::btnPurchaseClick},
            {&BitBtn1, u"BitBtn1", u"转工务维修(&B)", &TfrmVfSheBeiBaoXiuDan::BitBtn1Click},
            {&BitBtn2, u"BitBtn2", u"生成工时卡(&C)", &TfrmVfSheBeiBaoXiuDan::BitBtn2Click},
            {&BitBtn3, u"BitBtn3", u"撤销转单(&D)", &TfrmVfSheBeiBaoXiuDan::BitBtn3Click},
            {&BitBtn5, u"BitBtn5", u"维修记录(&F)", &TfrmVfSheBeiBaoXiuDan::BitBtn5Click}};
    for (const auto& [button, name, caption, handler] : buttons) {
        *button = new QPushButton(QString::fromUtf16(caption), pnlMain);
        (*button)->setObjectName(QString::fromUtf16(name));
        actions->addWidget(*button);
        // The handler is copied into the lambda, because the table is a local of the constructor
        // and no longer exists when the button is clicked.
        connect(*button, &QPushButton::clicked, this,
                [this, h = handler] { forms::runHandler([&] { (this->*h)(); }); });
    }
    actions->addStretch();
    panel->addLayout(actions);

    auto* tabs = new QTabWidget(pnlMain);
    const forms::LinesPage lines =
        forms::makeLinesPage(tabs, qryDetail, kLineColumns,
                             {{&spdDNew, u"spdDNew", u"新增(&N)", [this] { spdDNewClick(); }},
                              {&spdDEdit, u"spdDEdit", u"修改(&E)", [this] { spdDEditClick(); }},
                              {&spdDDel, u"spdDDel", u"删除(&D)", [this] { spdDDelClick(); }},
                              {&spdDSave, u"spdDSave", u"保存(&S)", [this] { spdDSaveClick(); }},
                              {&spdDCancel, u"spdDCancel", u"取消(&C)", [this] { spdDCancelClick(); }}});
    gdtvDetail = lines.grid;
    tabs->addTab(lines.page, QStringLiteral("检修明细"));
    panel->addWidget(tabs, 1);

    qryDetail.setConnection(&dmod().dbcon);
    qryDetail.setSQL(QString::fromUtf16(kLinesSql));
    // The link on bxdh makes the lines follow the focused request, so moving in the list changes
    // which lines qryDetail holds.
    qryDetail.setMaster(&qryMain, {{QStringLiteral("bxdh"), QStringLiteral("bxdh")}});
    // A new line takes the number of its request here. The 0 in itemid marks it as not yet
    // numbered until dstDetailBeforePost replaces it.
    qryDetail.onNewRecord.add([this](db::Dataset& d) {
        d.setValue(QStringLiteral("bxdh"), qryMain.value(QStringLiteral("bxdh")));
        d.setValue(QStringLiteral("itemid"), 0);
    });
    qryDetail.beforePost.add([this](db::Dataset&) { dstDetailBeforePost(); });
    for (db::Dataset* d : {&qryFactory, &qryEmployee, &qryState, &qryUrgency, &qryEquipmentClass,
                           &qryCategory, &qryVehicle, &qryTransferType, &qryRepairItem})
        d->setConnection(&dmod().dbcon);

    // This table copies the button pointers, so it has to be built after the addWithButton calls
    // that set them.
    const std::pair<QToolButton*, void (TfrmVfSheBeiBaoXiuDan::*)()> picks[] = {
        {btnSbbm, &TfrmVfSheBeiBaoXiuDan::sbbmPropertiesButtonClick},
        {btnSjgh, &TfrmVfSheBeiBaoXiuDan::sjghPropertiesButtonClick},
        {btnWxdl, &TfrmVfSheBeiBaoXiuDan::wxdlPropertiesButtonClick},
        {btnWxzl, &TfrmVfSheBeiBaoXiuDan::wxzlPropertiesButtonClick},
        {btnWxxl, &TfrmVfSheBeiBaoXiuDan::wxxlPropertiesButtonClick}};
    for (const auto& [button, handler] : picks)
        connect(button, &QToolButton::clicked, this,
                [this, h = handler] { forms::runHandler([&] { (this->*h)(); }); });
    // editingFinished comes when the editor loses focus or Enter is pressed, not at each
    // keystroke, so a half-typed time is not split. The arrival time has no such connection; its
    // value is read when the completion time is left.
    connect(dbdtWcrq, &QAbstractSpinBox::editingFinished, this,
            [this] { forms::runHandler([this] { wcrqExit(); }); });
    // The row is ignored because the picks write to the current line of qryDetail; the column
    // decides which pick opens.
    connect(gdtvDetail, &ui::GridTableView::editButtonClicked, this,
            [this](int, int column) { forms::runHandler([this, column] { lineButton(column); }); });
}

void TfrmVfSheBeiBaoXiuDan::FormCreate() {
    forms::TfrmBaseGrid::FormCreate();
    // Whether the works transfer is offered is a system parameter. It is read when the form is
    // created, so a later change shows in a newly created form.
    BitBtn1->setEnabled(lib::ReadParmBool(QStringLiteral("VF_GWWX_ENABLE")));
}

// The lists are loaded first and then attached to editors and grids, since the lookups draw their
// items from the loaded datasets.
void TfrmVfSheBeiBaoXiuDan::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    {
        // The inner block limits the busy cursor to the loading; it ends with the object's scope,
        // also when a load throws.
        ui::BusyCursor busy;
        lib::LoadFactories(qryFactory);
        lib::LoadEmployees(qryEmployee);
        lib::LoadRepairStates(qryState);
        lib::LoadRepairUrgencies(qryUrgency);
        lib::LoadEquipmentClasses(qryEquipmentClass);
        lib::LoadRepairCategories(qryCategory);
        lib::LoadVehicles(qryVehicle);
        lib::LoadTransferTypes(qryTransferType);
        lib::LoadRepairItems(qryRepairItem);
    }
    // The combo is found by its object name, so a name below that matches no editor gives a null
    // pointer at run time and no compile error.
    const auto lookup = [this](db::Dataset& list, const QString& name, const QString& field) {
        ui::showLookupItems(list, findChild<ui::DbLookupCombo*>(name), nullptr, field);
    };
    lookup(qryFactory, QStringLiteral("dbedtfactid"), QStringLiteral("factid"));
    lookup(qryFactory, QStringLiteral("dbedtsscb"), QStringLiteral("sscb"));
    lookup(qryVehicle, QStringLiteral("dblcbNamesbbm"), QStringLiteral("sbbm"));
    lookup(qryEquipmentClass, QStringLiteral("dbedtsblx"), QStringLiteral("sblx"));
    lookup(qryEmployee, QStringLiteral("dblcbNamesjgh"), QStringLiteral("sjgh"));
    lookup(qryEmployee, QStringLiteral("dbedtwxzg"), QStringLiteral("wxzg"));
    // The three category levels come from one list, so the same dataset serves all three name
    // editors, such as dblcbNamewxdl for wxdl.
    for (const char* field : {"wxdl", "wxzl", "wxxl"})
        lookup(qryCategory, QStringLiteral("dblcbName") + QLatin1String(field), QLatin1String(field));
    lookup(qryState, QStringLiteral("dbedtdqzt"), QStringLiteral("dqzt"));
    lookup(qryUrgency, QStringLiteral("dbedtjjcd"), QStringLiteral("jjcd"));
    lookup(qryTransferType, QStringLiteral("dbedtzdlx"), QStringLiteral("zdlx"));
    // The same helper serves combos and grids, and the side not wanted is passed as null: the
    // lambda above leaves out the grid, these calls leave out the combo.
    ui::showLookupItems(qryFactory, nullptr, gdtv, QStringLiteral("factid"));
    ui::showLookupItems(qryState, nullptr, gdtv, QStringLiteral("dqzt"));
    ui::showLookupItems(qryUrgency, nullptr, gdtv, QStringLiteral("jjcd"));
    ui::showLookupItems(qryTransferType, nullptr, gdtv, QStringLiteral("zdlx"));
    // Two columns are bound to sbbm, so the field name would not tell them apart; the caption
    // picks the name column.
    ui::showLookupItems(qryVehicle, gdtv, gdtv->columnOfCaption(u"设备名称"));
    gdtv->applyColumns();
    // Positions 2 and 4 are the name columns of kLineColumns, counted from 0.
    ui::showLookupItems(qryEmployee, gdtvDetail, 2);
    ui::showLookupItems(qryRepairItem, gdtvDetail, 4);
    gdtvDetail->applyColumns();
    // Presets the range that spdQueryClick reads through filter.params().
    filter.lastDays(30);
}

// Builds the list query from the query bar and opens both datasets. It also serves as the refresh
// after a transfer, an undo or a deletion, so those keep the filter that is set at that moment.
void TfrmVfSheBeiBaoXiuDan::spdQueryClick() {
    const QString equipment = filter.text->text().trimmed();
    db::Params p = filter.params();
    // The parameter is added under the same condition as its SQL fragment, so statement and
    // parameters stay in step. A code made of blanks counts as no filter.
    if (!equipment.isEmpty())
        p.set(QStringLiteral("sbbm"), equipment);
    // arg inserts a fixed fragment; the typed code itself goes in as a bound parameter and does
    // not become part of the SQL text.
    dmod().OpenBizQuery(QString::fromUtf16(kListSql).arg(
                            equipment.isEmpty() ? QString() : QString::fromUtf16(kEquipmentFilter)),
                        qryMain, p);
    dmod().ReadColWidths(*gdtv, windowTitle());
    dmod().ReadColWidths(*gdtvDetail, windowTitle());
    if (!qryMain.active())
        return;
    // The lines are opened by the first query; later ones find the dataset active and rely on the
    // master link.
    if (!qryDetail.active())
        qryDetail.open();
    SetBrowseButtons();
    dsMain.setAutoEdit(false);
}

// Adds a request and fills its defaults. The list is queried first if it is not open, because the
// insert needs an active dataset.
void TfrmVfSheBeiBaoXiuDan::spdAddClick() {
    if (!qryMain.active())
        spdQueryClick();
    forms::TfrmBaseGrid::spdAddClick();
    // The base may return without having started an insert; the defaults must then not be written
    // into whatever record is current.
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    // One reading of the clock serves the date, the number and the update time, so the three agree
    // even around midnight. The request date is cut to 00:00, the update time keeps its hours.
    const QDateTime now = QDateTime::currentDateTime();
    qryMain.setValue(QStringLiteral("bxrq"), QDateTime(now.date(), QTime(0, 0)));
    qryMain.setValue(QStringLiteral("factid"), dmod().FactID);
    // The window title is an argument of the number request, and of the column width calls as
    // well, so changing the title affects more than the caption.
    qryMain.setValue(QStringLiteral("bxdh"), dmod().NewBillNo(windowTitle().trimmed(), dmod().FactID, now));
    qryMain.setValue(QStringLiteral("compid"), dmod().CompID);
    qryMain.setValue(QStringLiteral("updid"), dmod().UserID);
    qryMain.setValue(QStringLiteral("updtime"), now);
}

// Throws when the current request has a document number, so a caller stops before its write. With
// a closed or empty list there is nothing to refuse and it returns true. The callers here rely on
// the exception and ignore the result.
bool TfrmVfSheBeiBaoXiuDan::CheckNotTransferred() {
    if (qryMain.active() && !qryMain.isEmpty() && !text(qryMain, "djbh").isEmpty())
        throw db::RefusedError(QString::fromUtf16(kTransferred));
    return true;
}

void TfrmVfSheBeiBaoXiuDan::spdEditClick() {
    CheckNotTransferred();
    forms::TfrmBaseGrid::spdEditClick();
}

// The request is removed by a stored procedure and not through the dataset, so the list is queried
// again when the call reports true.
void TfrmVfSheBeiBaoXiuDan::spdDeleteClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    if (lib::ConfirmExecProc(QStringLiteral("PVf_BaoXiuDanShanChu"), QStringLiteral("@bxdh"),
                             text(qryMain, "bxdh")))
        spdQueryClick();
}

// The focus decides which grid is meant: with the request list focused the base handles it, and in
// any other case the widths of the lines grid are saved.
void TfrmVfSheBeiBaoXiuDan::spdColWidthClick() {
    if (gdtv->hasFocus())
        forms::TfrmBaseGrid::spdColWidthClick();
    else
        dmod().SaveColWidths(*gdtvDetail, windowTitle());
}

// Numbers a line when it is first posted, using the record count. A line that already has a number
// keeps it, since only 0 is replaced.
void TfrmVfSheBeiBaoXiuDan::dstDetailBeforePost() {
    if (qryDetail.value(QStringLiteral("itemid")).toInt() == 0)
        qryDetail.setValue(QStringLiteral("itemid"), qryDetail.recordCount());
}

// The pick writes into the request, so a transferred one is refused as its edit would be.
void TfrmVfSheBeiBaoXiuDan::sbbmPropertiesButtonClick() {
    if (!qryMain.active())
        return;
    CheckNotTransferred();
    if (!lib::ShowSelectData(QString::fromUtf16(kVehiclePickSql), QStringLiteral("carid"),
                             QStringLiteral("设备编码"), QStringLiteral("cphm"), QStringLiteral("设备名称"),
                             QStringLiteral("carid"), QStringLiteral("cphm"), qryMain, QStringLiteral("sbbm"),
                             {{QStringLiteral("compid"), dmod().CompID}}))
        return;
    // Reads the class of the vehicle just picked, using the code the pick has written to sbbm. A
    // cancelled pick returns before this, so code and class stay as they were.
    qryMain.setValue(QStringLiteral("sblx"),
                     dmod().dbcon.scalar(QString::fromUtf16(kVehicleClassSql),
                                         {{QStringLiteral("carid"), text(qryMain, "sbbm")},
                                          {QStringLiteral("compid"), dmod().CompID}}));
}

// Unlike the vehicle pick, this one does nothing unless the request is already being edited.
void TfrmVfSheBeiBaoXiuDan::sjghPropertiesButtonClick() {
    if (qryMain.editing())
        lib::PickEmployee(qryMain, QStringLiteral("sjgh"));
}

// Opens the category pick for one level and lets it write the code to the given field. The choice
// of query hangs on a null parent, not an empty one: wxdl passes a default QString and gets the
// top level, while wxzl with big category A gets the rows whose pid is A.
void TfrmVfSheBeiBaoXiuDan::pickCategory(const QString& field, const QString& parent) {
    if (!qryMain.active())
        return;
    CheckNotTransferred();
    db::Params params{{QStringLiteral("compid"), dmod().CompID}};
    // The top level statement has no :pid, so the parameter is set just for the sub level one.
    if (!parent.isNull())
        params.set(QStringLiteral("pid"), parent);
    lib::ShowSelectData(QString::fromUtf16(parent.isNull() ? kTopCategoriesSql : kSubCategoriesSql),
                        QStringLiteral("lbdm"), QStringLiteral("类别代码"), QStringLiteral("lbmc"),
                        QStringLiteral("类别名称"), QStringLiteral("lbdm"), QStringLiteral("lbmc"), qryMain,
                        field, params);
}

void TfrmVfSheBeiBaoXiuDan::wxdlPropertiesButtonClick() {
    pickCategory(QStringLiteral("wxdl"), QString());
}

void TfrmVfSheBeiBaoXiuDan::wxzlPropertiesButtonClick() {
    // The parent comes from the current request, so the levels are picked from the top down: big,
    // middle, small.
    const QString big = text(qryMain, "wxdl");
    if (big.isEmpty()) {
        ui::warning(QString::fromUtf16(kNoBigCategory));
        return;
    }
    pickCategory(QStringLiteral("wxzl"), big);
}

void TfrmVfSheBeiBaoXiuDan::wxxlPropertiesButtonClick() {
    const QString middle = text(qryMain, "wxzl");
    if (middle.isEmpty()) {
        ui::warning(QString::fromUtf16(kNoMiddleCategory));
        return;
    }
    pickCategory(QStringLiteral("wxxl"), middle);
}

// Goes by field name and not by column number, so this dispatch survives a reordering of
// kLineColumns.
void TfrmVfSheBeiBaoXiuDan::lineButton(int column) {
    const QString field = gdtvDetail->column(column).fieldName;
    if (field == QLatin1String("jxry"))
        btvDetailColumn3PropertiesButtonClick();
    else if (field == QLatin1String("wxxm"))
        btvDetailColumn4PropertiesButtonClick();
}

void TfrmVfSheBeiBaoXiuDan::btvDetailColumn3PropertiesButtonClick() {
    if (qryDetail.editing())
        lib::PickEmployee(qryDetail, QStringLiteral("jxry"));
}

void TfrmVfSheBeiBaoXiuDan::btvDetailColumn4PropertiesButtonClick() {
    if (!qryDetail.editing())
        return;
    // The standard hours are copied into the line when an item is picked; their column is not
    // meant for typing. A cancelled pick leaves the hours alone.
    if (lib::PickRepairItemDS(qryDetail, QStringLiteral("wxxm")))
        qryDetail.setValue(QStringLiteral("bzgs"), lib::RepairItemHours(text(qryDetail, "wxxm")));
}

void TfrmVfSheBeiBaoXiuDan::wcrqExit() {
    SplitDuration();
}

// Writes the estimated days and hours of the request from its two times. Outside an edit it does
// nothing, so merely leaving the editor of a browsed request changes no data.
void TfrmVfSheBeiBaoXiuDan::SplitDuration() {
    if (!qryMain.active() || !qryMain.editing())
        return;
    try {
        // The namespace is needed: inside the class the plain name finds this member and hides the
        // free function. An empty field converts to an invalid time and ends in the warning below,
        // with the earlier estimates left in place.
        const DurationSplit split = fleet::SplitDuration(qryMain.value(QStringLiteral("jcrq")).toDateTime(),
                                                         qryMain.value(QStringLiteral("wcrq")).toDateTime(),
                                                         lib::ReadParmInt(QStringLiteral("VF_WXSS_DAY")));
        qryMain.setValue(QStringLiteral("ygts"), split.days);
        qryMain.setValue(QStringLiteral("ygss"), split.hours);
    } catch (const std::invalid_argument&) {
        ui::warning(QString::fromUtf16(kNoTimes));
    }
}

// Hands the request to the server procedure, which does the transfer. The type tells the two
// targets apart: btnPurchaseClick passes 1 and BitBtn1Click passes 2. An exception from execute
// skips the success message and also the callers' refresh.
void TfrmVfSheBeiBaoXiuDan::TranDataToWeiXiu(const QString& type) {
    db::StoredProc proc(dmod().dbcon, QStringLiteral("PVf_SbbxZhuanSbwx"));
    proc.addParam(QStringLiteral("@bxdh"), db::ParamType::Text, 30, db::ParamDir::Input,
                  text(qryMain, "bxdh"));
    proc.addParam(QStringLiteral("@compid"), db::ParamType::Text, 2, db::ParamDir::Input, dmod().CompID);
    proc.addParam(QStringLiteral("@zdlx"), db::ParamType::Text, 30, db::ParamDir::Input, type);
    proc.execute();
    ui::information(QString::fromUtf16(kTransferDone));
}

void TfrmVfSheBeiBaoXiuDan::btnPurchaseClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    CheckNotTransferred();
    TranDataToWeiXiu(QStringLiteral("1"));
    spdQueryClick();
}

void TfrmVfSheBeiBaoXiuDan::BitBtn1Click() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    TranDataToWeiXiu(QStringLiteral("2"));
    spdQueryClick();
}

void TfrmVfSheBeiBaoXiuDan::BitBtn2Click() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    // The lines are closed and opened again after the cards are created, so the grid shows them as
    // the server left them.
    if (lib::CreateWorkCard(text(qryMain, "bxdh"), QStringLiteral("1"))) {
        qryDetail.close();
        qryDetail.open();
    }
}

void TfrmVfSheBeiBaoXiuDan::BitBtn3Click() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    // The document number of a transferred request is the number of its repair order. Undoing the
    // transfer means deleting that order, which is why djbh goes in as @wxdh.
    const QString djbh = text(qryMain, "djbh");
    if (djbh.isEmpty()) {
        ui::warning(QString::fromUtf16(kNotTransferred));
        return;
    }
    if (lib::ConfirmExecProc(QStringLiteral("PVf_WeiXiuDanShanChu"), QStringLiteral("@wxdh"), djbh))
        spdQueryClick();
}

void TfrmVfSheBeiBaoXiuDan::BitBtn5Click() {
    // The window has this form as parent and deletes itself on close, so it is freed either way.
    // Qt::Window makes it a window of its own despite the parent, and show does not block, so a
    // second click opens another one.
    auto* history = new TfrmVfSheBeiWeiXiuJiLu(this);
    history->setAttribute(Qt::WA_DeleteOnClose);
    history->setWindowFlag(Qt::Window);
    history->show();
}

void TfrmVfSheBeiBaoXiuDan::spdDNewClick() {
    // A line needs a request to belong to, because onNewRecord copies bxdh from the current one.
    if (!qryMain.active() || qryMain.isEmpty() || !qryDetail.active())
        return;
    CheckNotTransferred();
    qryDetail.append();
}

void TfrmVfSheBeiBaoXiuDan::spdDEditClick() {
    if (!qryDetail.active() || qryDetail.isEmpty())
        return;
    CheckNotTransferred();
    qryDetail.edit();
}

// The focused line's own number is deleted, so a sorted or filtered grid never deletes another line.
void TfrmVfSheBeiBaoXiuDan::spdDDelClick() {
    if (!qryMain.active() || qryMain.isEmpty() || !qryDetail.active() || qryDetail.isEmpty())
        return;
    CheckNotTransferred();
    // The row is deleted in the table by request and item number, past the dataset, so the lines
    // have to be reopened afterwards.
    lib::DeleteDetailLine(QStringLiteral("Vf_SbbxMx"), QStringLiteral("bxdh"),
                          qryMain.value(QStringLiteral("bxdh")),
                          qryDetail.value(QStringLiteral("itemid")).toInt());
    qryDetail.reopen();
}

void TfrmVfSheBeiBaoXiuDan::spdDSaveClick() {
    // The check is repeated at saving, before the post. A refused save leaves the line in edit;
    // spdDCancelClick has no check, so the edit can still be given up.
    CheckNotTransferred();
    if (qryDetail.editing())
        qryDetail.post();
}

void TfrmVfSheBeiBaoXiuDan::spdDCancelClick() {
    forms::cancelLine(qryDetail);
}

}  // namespace torva::fleet
