/*
 * Plans the production sheets of one plant for one delivery day. A query fills qryMain, and the
 * charge and pump datasets follow its current row. The pick buttons go through the lookup fields
 * of the shared dm() object and write only into a sheet that is being edited. A delete runs
 * through three places that share deleting_: spdDeleteClick checks first, the beforeDelete hook
 * opens the transaction, and afterDelete commits it. A query has to come before an add, which
 * takes its date from QueryDate. Printing hands runTicket a report source and fillHead as the
 * callback for the header row.
 */
#include "dispatch/UPMShipPlan.h"

#include "dispatch/dispatchpub.h"
#include "framework/core/Udm.h"
#include "framework/core/texts.h"
#include "framework/forms/linespage.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/dbform.h"
#include "framework/ui/dbnavigator.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace torva::dispatch {

namespace {

// The shipdate parameter is passed as eight digits by spdQueryClick. The saletype filter is the
// reason spdAddClick writes SH into a new sheet: without it the sheet would be missing from the
// next query.
constexpr char16_t kSheetsSql[] =
    uR"(select * from pd_shiph
where factid = :factid and saletype = 'SH' and shipdate = :shipdate order by shipid)";
constexpr char16_t kChargesSql[] = uR"(select * from PD_ShipA where shipid = :shipid)";
constexpr char16_t kPumpsSql[] = uR"(select * from PD_ShipC where shipid = :shipid)";
constexpr char16_t kEmployeesSql[] = uR"(select empid, empname from HR_employee order by empid)";
constexpr char16_t kFactoriesSql[] = uR"(select factid, factname from pub_factory order by factid)";
// Each item reads as code, three spaces, name. FormShow and spdQueryClick get the code back out of
// that text with SplitCodeName, so the shape of the text matters to both.
constexpr char16_t kFactoryBoxSql[] =
    uR"(select factid || '   ' || factname as factid from pub_factory order by factid)";
constexpr char16_t kFactoryNameSql[] = uR"(select factname from pub_factory where factid = :factid)";
// The sheet's lock for its delete: FOR UPDATE on the server; SQLite's write transaction
// (begun immediate) already serialises every writer.
constexpr char16_t kLockSheetSql[] =
    uR"(select chk1 from pd_shiph where compid = :compid and factid = :factid and shipid = :shipid)";
constexpr char16_t kTripsOfSheetSql[] = uR"(select count(*) from pd_shipb where shipid = :shipid)";
constexpr char16_t kDeleteChargesSql[] = uR"(delete from PD_ShipA where shipid = :shipid)";
constexpr char16_t kDeletePumpsSql[] = uR"(delete from PD_ShipC where shipid = :shipid)";

// Confirmed open contracts of the sheet's plant, each with the distance row of that plant in
// force on the delivery date (the latest begdate not after it).
constexpr char16_t kContractLookupSql[] =
    uR"(select h.ordid, h.EngName, h.Custid, h.custName, h.workpart, g.regid, g.distance as miles, h.empid,
  h.ordtype
from SD_Ordh h
left join SD_ordg g on g.ordid = h.ordid and g.factid = :factid
  and g.begdate = (select max(g2.begdate) from SD_ordg g2
                   where g2.ordid = h.ordid and g2.factid = :factid and g2.begdate <= :shipdate)
where h.closed = '0' and h.ordchk = 'Y' and h.ordfactid = :factid)";
constexpr char16_t kStrengthLookupSql[] = uR"(select strength, stgid from SD_ordb where ordid = :ordid)";
// Only mixes marked as in use are offered, and only those of one strength, hence the strength
// check before the dialog opens.
constexpr char16_t kMixLookupSql[] =
    uR"(select formulaid, slump, diameter from QS_BOM where useing = '1' and strength = :strength and factid = :factid)";

// Compared with the trimmed menu text in FormCreate. The two must match character for character,
// brackets included, or the screen opens as the dispatch variant.
const char16_t kLabCaption[] = u"生产任务单(试验室)";
const char16_t kChoosePlant[] = u"请先选择出货厂别！";
const char16_t kChooseContract[] = u"请先选择合同！";
const char16_t kChooseStrength[] = u"请先选择强度！";
const char16_t kConfirmedNoDelete[] = u"单据已经确认，不能删除";
const char16_t kUsed[] = u"此笔数据已经被后面流程的数据使用，不能删除!";
const char16_t kConfirmedNoChange[] = u"出货已确认，不可更改！";
const char16_t kNumberHint[] = u"输入格式：前缀+年(YY)+月(MM)+日(DD)+流水号(两位)";

}  // namespace

// Empty parts keep their place, so the mark has at least two dashes. For example "C30 ", "180" and
// an empty diameter with the charge code "P6" give C30-180--P6.
QString PMShipMark(const QString& strength, const QString& slump, const QString& diameter,
                   const QStringList& chargeCodes) {
    QStringList parts{strength.trimmed(), slump.trimmed(), diameter.trimmed()};
    for (const QString& code : chargeCodes) parts << code.trimmed();
    return parts.join(QLatin1Char('-'));
}

TfrmPMShipPlan::TfrmPMShipPlan(QWidget* parent)
    : forms::TfrmBaseGrid(parent),
      qryShipA(this),
      qryShipC(this),
      qryEmployee(this),
      qryFactory(this),
      qryHead(this) {
    setObjectName(QStringLiteral("frmPMShipPlan"));
    setWindowTitle(QStringLiteral("生产任务单"));
    qryEmployee.setReadOnly(true);
    qryFactory.setReadOnly(true);
    // These three columns identify a sheet for updates, and the delete hook uses the same three
    // for its lock.
    qryMain.setUpdateTable(QStringLiteral("pd_shiph"),
                           {QStringLiteral("compid"), QStringLiteral("factid"), QStringLiteral("shipid")});
    const std::tuple<const char16_t*, const char*, int, bool> columns[] = {
        {u"工程名称", "engname", 150, false},  {u"施工部位", "workpart", 100, false},
        {u"送货地址", "sendaddr", 150, false}, {u"任务单号", "shipid", 110, false},
        {u"预计量", "preQty", 70, true},       {u"总方量", "sumqty", 70, true},
        {u"总车次", "shipcount", 60, true},    {u"配比代号", "formulaid", 90, false}};
    // The last entry of a tuple marks a quantity, which is right aligned and totalled in the
    // footer. The other columns keep the defaults.
    for (const auto& [caption, field, width, sum] : columns) {
        ui::GridColumn& c = gdtv->addColumn(QString::fromUtf16(caption), QString::fromLatin1(field), width);
        if (sum) {
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
            c.summary = ui::SummaryKind::Sum;
        }
    }
    // Index 3 is shipid in the table above, so its footer counts sheets. Reordering that table
    // would move the count to another column.
    gdtv->column(3).summary = ui::SummaryKind::Count;

    buildQueryPanel();
    buildEditPanel();

    // The shown mark time is HH:MM; the sheet keeps the digits.
    qryMain.beforePost.add([](db::Dataset& d) {
        // An entry of 08:30 is stored as 0830, and a lone colon, which is what an empty mask reads
        // as, becomes an empty string. A value without a colon is left alone, so posting the same
        // row again changes nothing.
        const QString time = d.value(QStringLiteral("shiptime")).toString();
        if (time.contains(QLatin1Char(':')))
            d.setValue(QStringLiteral("shiptime"), QString(time).remove(QLatin1Char(':')).trimmed());
    });
    // A sheet being added has no lines yet; they come back when it is posted or dropped.
    qryMain.afterInsert.add([this](db::Dataset&) {
        qryShipA.close();
        qryShipC.close();
    });
    // Its lines go with the sheet, under the sheet's lock and after the trip check, in the
    // transaction spdDeleteClick opens once the delete is confirmed.
    qryMain.beforeDelete.add([this](db::Dataset& d) {
        // Opened before the first read, so that the lock, both checks and the deletes share one
        // transaction. A throw further down leaves it open here; spdDeleteClick then drops it,
        // which rolls back.
        deleting_.emplace(dm().dbcon);
        const db::Params key{{QStringLiteral("compid"), d.value(QStringLiteral("compid"))},
                             {QStringLiteral("factid"), d.value(QStringLiteral("factid"))},
                             {QStringLiteral("shipid"), d.value(QStringLiteral("shipid"))}};
        QString lock = text(kLockSheetSql);
        if (dm().dbcon.engine() == db::Engine::PostgreSQL)
            lock += QStringLiteral(" for update");
        // chk1 is read again from the database because the row on screen may be older than a
        // confirmation made by another user.
        const db::ResultSet sheet = dm().dbcon.select(lock, key);
        if (!sheet.rows.empty() && sheet.rows.front()[0].toString().trimmed() == QLatin1String("Y"))
            throw db::RefusedError(text(kConfirmedNoDelete));
        // Repeats the check of spdDeleteClick, since a trip can be entered while the user is still
        // being asked to confirm. Throwing here stops the delete before a single line is removed.
        if (dm().dbcon.scalar(text(kTripsOfSheetSql), key).toInt() > 0)
            throw db::RefusedError(text(kUsed));
        // The lines go first and the sheet row follows once this hook has returned. A failure in
        // any of these steps undoes them together.
        dm().dbcon.exec(text(kDeleteChargesSql), key);
        dm().dbcon.exec(text(kDeletePumpsSql), key);
    });
    qryMain.afterDelete.add([this](db::Dataset&) {
        // The sheet row is gone at this point. Without the commit, the reset below would roll the
        // whole delete back.
        if (deleting_)
            deleting_->commit();
        deleting_.reset();
    });
    // Connected after buildEditPanel, because showStatus writes to labels that are created there.
    connect(&dsMain, &ui::DataSource::changed, this, [this] { showStatus(); });
    connect(gdtv, &ui::GridTableView::keyPressed, this, [this](QKeyEvent* event) {
        bool taken = false;
        // The flag stays false when gdtvKeyPress throws, so the key is then not marked as
        // accepted.
        forms::runHandler([&] { taken = gdtvKeyPress(event); });
        if (taken)
            event->accept();
    });
}

TfrmPMShipPlan::~TfrmPMShipPlan() = default;

void TfrmPMShipPlan::buildQueryPanel() {
    // The cast is unchecked: the base class must have given pnlQry a QHBoxLayout. The four widgets
    // are inserted at positions 0 to 3, ahead of whatever the base placed there.
    auto* panel = static_cast<QHBoxLayout*>(pnlQry->layout());
    edtDate = new ui::DateEdit(pnlQry);
    edtDate->setObjectName(QStringLiteral("edtDate"));
    edtDate->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    cbbFactid = new QComboBox(pnlQry);
    cbbFactid->setObjectName(QStringLiteral("cbbFactid"));
    cbbFactid->setMinimumWidth(140);
    panel->insertWidget(0, new QLabel(QStringLiteral("出货日期"), pnlQry));
    panel->insertWidget(1, edtDate);
    panel->insertWidget(2, new QLabel(QStringLiteral("出货厂别"), pnlQry));
    panel->insertWidget(3, cbbFactid);
}

// Stacks contract group, sheet panel, technical group and line tabs from top to bottom, with the
// editors bound to dsMain so that they work on the current sheet. The parts are separate
// containers because applyVariant enables or disables each as a whole.
void TfrmPMShipPlan::buildEditPanel() {
    using ui::DbCheckBox;
    using ui::DbEdit;
    using ui::DbLookupCombo;
    auto* layout = new QVBoxLayout(pnlMain);
    layout->setContentsMargins(4, 4, 4, 4);

    gbContract = new QGroupBox(QStringLiteral("合同信息"), pnlMain);
    gbContract->setObjectName(QStringLiteral("gbContract"));
    auto* contractGrid = new QGridLayout(gbContract);
    contractGrid->setVerticalSpacing(3);
    ui::EditorGrid contract(contractGrid, &dsMain, 3, QStringLiteral("edt"));
    contract.setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtordid = contract.addWithButton<DbEdit>(0, 0, QStringLiteral("合同编号"), QStringLiteral("ordid"),
                                              false, btnOrdid, QStringLiteral("btnOrdid"));
    // The number comes from the contract pick and is not typed, so that it stays in step with the
    // customer, distance and salesperson copied from the same contract row.
    edtordid->keepReadOnly = true;
    contract.add<DbEdit>(0, 1, QStringLiteral("客户编号"), QStringLiteral("custid"), true)->keepReadOnly =
        true;
    edtcustName = contract.add<DbEdit>(0, 2, QStringLiteral("客户名称"), QStringLiteral("custName"));
    edtcustName->keepReadOnly = true;
    contract.add<DbEdit>(1, 0, QStringLiteral("工程名称"), QStringLiteral("engname"), true, 2);
    contract.add<DbEdit>(1, 2, QStringLiteral("施工部位"), QStringLiteral("workpart"), true);
    contract.add<DbEdit>(2, 0, QStringLiteral("送货地址"), QStringLiteral("sendaddr"), true, 2);
    edtstrength = contract.addWithButton<DbEdit>(2, 2, QStringLiteral("强度"), QStringLiteral("strength"),
                                                 false, btnStrength, QStringLiteral("btnStrength"));
    edtstrength->keepReadOnly = true;
    contract.add<DbEdit>(3, 0, QStringLiteral("区间"), QStringLiteral("regid"))->keepReadOnly = true;
    contract.add<DbEdit>(3, 1, QStringLiteral("里程"), QStringLiteral("miles"))->keepReadOnly = true;
    contract.add<DbEdit>(3, 2, QStringLiteral("业务员"), QStringLiteral("empid"))->keepReadOnly = true;
    contract.add<DbEdit>(4, 0, QStringLiteral("备注"), QStringLiteral("memo"), false, 2);
    DbCheckBox* carmoney = contract.addCheck(4, 2, QStringLiteral("客户自运"), QStringLiteral("carmoney"));
    // The column holds Y or N rather than a boolean. spdAddClick writes N so that a new sheet
    // starts with one of the two.
    carmoney->checkedValue = QStringLiteral("Y");
    carmoney->uncheckedValue = QStringLiteral("N");
    contract.stretchEditorColumns();
    layout->addWidget(gbContract);

    pnlSheet = new QWidget(pnlMain);
    pnlSheet->setObjectName(QStringLiteral("pnlSheet"));
    auto* sheetGrid = new QGridLayout(pnlSheet);
    sheetGrid->setContentsMargins(0, 0, 0, 0);
    sheetGrid->setVerticalSpacing(3);
    ui::EditorGrid sheet(sheetGrid, &dsMain, 3, QStringLiteral("edt"));
    sheet.setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtshipid = sheet.add<DbEdit>(0, 0, QStringLiteral("任务单号"), QStringLiteral("shipid"), true);
    edtshipid->keyField = true;
    edtshipid->setMaxLength(20);
    edtshipid->setToolTip(text(kNumberHint));
    sheet.add<ui::DbDateEdit>(0, 1, QStringLiteral("出货日期"), QStringLiteral("shipdate"))
        ->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    edtshiptime = sheet.add<DbEdit>(0, 2, QStringLiteral("预计时间"), QStringLiteral("shiptime"));
    // Four digit positions around a fixed colon; the beforePost hook takes the colon out again
    // before the value is stored.
    edtshiptime->setInputMask(QStringLiteral("99:99"));
    sheet.add<DbEdit>(1, 0, QStringLiteral("预计量"), QStringLiteral("preQty"), true);
    edtfactid = sheet.add<DbLookupCombo>(1, 1, QStringLiteral("出货厂别"), QStringLiteral("factid"), true);
    edtfaempid = sheet.add<DbLookupCombo>(1, 2, QStringLiteral("排货员"), QStringLiteral("faempid"));
    // Not meant for typing: spdAddClick sets it to the logged-in user.
    edtfaempid->keepReadOnly = true;
    edtimempid = sheet.add<DbLookupCombo>(2, 0, QStringLiteral("现场调度"), QStringLiteral("imempid"));
    DbCheckBox* pond = sheet.addCheck(2, 1, QStringLiteral("用泵否"), QStringLiteral("POND"));
    pond->checkedValue = QStringLiteral("Y");
    pond->uncheckedValue = QStringLiteral("N");
    sheet.add<DbEdit>(3, 0, QStringLiteral("实际量"), QStringLiteral("sumqty"))->keepReadOnly = true;
    sheet.add<DbEdit>(3, 1, QStringLiteral("总车次"), QStringLiteral("shipcount"))->keepReadOnly = true;
    auto* states = new QWidget(pnlSheet);
    QHBoxLayout* stateRow = addSheetStateRow(states, lblStatus, lblClosed);
    stateRow->addStretch();
    sheet.place(3, 2, {}, states);
    sheet.stretchEditorColumns();
    layout->addWidget(pnlSheet);

    gbTech = new QGroupBox(QStringLiteral("技术要求(此部分实验室操作)"), pnlMain);
    gbTech->setObjectName(QStringLiteral("gbTech"));
    auto* techGrid = new QGridLayout(gbTech);
    techGrid->setVerticalSpacing(3);
    ui::EditorGrid tech(techGrid, &dsMain, 3, QStringLiteral("edt"));
    tech.setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtformulaid = tech.addWithButton<DbEdit>(0, 0, QStringLiteral("配比代号"), QStringLiteral("formulaid"),
                                              false, btnformulaid, QStringLiteral("btnformulaid"));
    edtformulaid->keepReadOnly = true;
    tech.add<DbEdit>(0, 1, QStringLiteral("商品型号"), QStringLiteral("stgid"))->keepReadOnly = true;
    edtCNO = tech.add<DbEdit>(0, 2, QStringLiteral("砼标号"), QStringLiteral("CNO"));
    // Derived by BuildMark from strength, slump, diameter and the charge codes, so it is not
    // typed.
    edtCNO->keepReadOnly = true;
    tech.add<DbEdit>(1, 0, QStringLiteral("坍度"), QStringLiteral("slump"));
    tech.add<DbEdit>(1, 1, QStringLiteral("骨材"), QStringLiteral("diameter"));
    tech.stretchEditorColumns();
    layout->addWidget(gbTech);

    pgcLines = new QTabWidget(pnlMain);
    pgcLines->setObjectName(QStringLiteral("pgcLines"));
    const forms::LinesPage charges = forms::makeNavigatorPage(pgcLines, QStringLiteral("tsShipA"), qryShipA);
    tsShipA = charges.page;
    tvShipA = charges.grid;
    navShipA = charges.navigator;
    tvShipA->setObjectName(QStringLiteral("tvShipA"));
    tvShipA->addColumn(QStringLiteral("加价编号"), QStringLiteral("addid"), 90).editor =
        ui::EditorKind::ButtonEdit;
    tvShipA->addColumn(QStringLiteral("加价名称"), QStringLiteral("addname"), 120);
    tvShipA->addColumn(QStringLiteral("加价金额"), QStringLiteral("addprice"), 90).alignment =
        Qt::AlignRight | Qt::AlignVCenter;
    pgcLines->addTab(tsShipA, QStringLiteral("加价项设置"));
    const forms::LinesPage pumps = forms::makeNavigatorPage(pgcLines, QStringLiteral("tsShipC"), qryShipC);
    tsShipC = pumps.page;
    tvShipC = pumps.grid;
    navShipC = pumps.navigator;
    tvShipC->setObjectName(QStringLiteral("tvShipC"));
    tvShipC->addColumn(QStringLiteral("车号"), QStringLiteral("carid"), 90).editor =
        ui::EditorKind::ButtonEdit;
    tvShipC->addColumn(QStringLiteral("司机工号"), QStringLiteral("empid"), 90);
    pgcLines->addTab(tsShipC, QStringLiteral("用泵安排"));
    layout->addWidget(pgcLines, 1);

    // The shipid parameter of each statement is taken from the current row of qryMain, which ties
    // both tabs to the selected sheet.
    bindSheetLines(qryShipA, qryMain, text(kChargesSql));
    bindSheetLines(qryShipC, qryMain, text(kPumpsSql));
    // A charge line is identified by sheet and charge code together, and a pump line by sheet and
    // truck. The pair has to be unique for an update to reach a single row.
    qryShipA.setUpdateTable(QStringLiteral("PD_ShipA"), {QStringLiteral("shipid"), QStringLiteral("addid")});
    qryShipC.setUpdateTable(QStringLiteral("PD_ShipC"), {QStringLiteral("shipid"), QStringLiteral("carid")});

    connect(btnOrdid, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { btnOrdidPropertiesButtonClick(); }); });
    connect(btnStrength, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { btnStrengthPropertiesButtonClick(); }); });
    connect(btnformulaid, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { btnformulaidPropertiesButtonClick(); }); });
    connect(tvShipA, &ui::GridTableView::editButtonClicked, this, [this](int, int column) {
        // The button column is recognised by its position, so the charge code must stay the first
        // column of this grid. The pump grid below relies on the same rule for the truck.
        if (column == 0)
            forms::runHandler([this] { cxGridDBColumn1PropertiesButtonClick(); });
    });
    connect(tvShipC, &ui::GridTableView::editButtonClicked, this, [this](int, int column) {
        if (column == 0)
            forms::runHandler([this] { colCaridPropertiesButtonClick(); });
    });
}

void TfrmPMShipPlan::FormCreate() {
    forms::TfrmBaseGrid::FormCreate();
    // NodeText must already hold the menu text when FormCreate runs, because the variant is not
    // worked out again when the form is shown.
    Lab = NodeText.trimmed() == text(kLabCaption);
    applyVariant();
}

// The laboratory fills the technical group only; the dispatch office everything else.
void TfrmPMShipPlan::applyVariant() {
    gbTech->setEnabled(Lab);
    // The cast on the first element fixes the list type as QWidget*. Without it the group box and
    // the plain widgets would give the list conflicting types.
    for (QWidget* w : {static_cast<QWidget*>(gbContract), pnlSheet, tsShipA, tsShipC}) w->setEnabled(!Lab);
}

void TfrmPMShipPlan::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    edtDate->setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
    dm().FillCxDBComboItems(text(kFactoryBoxSql), cbbFactid);
    // Selects the login plant by its code and ignores the name part. If no item matches, the
    // selection stays as the fill left it.
    for (int i = 0; i < cbbFactid->count(); ++i)
        if (core::Tdm::SplitCodeName(cbbFactid->itemText(i), true) == dm().FactID)
            cbbFactid->setCurrentIndex(i);
}

void TfrmPMShipPlan::spdQueryClick() {
    if (edtDate->isEmpty())
        return;
    // Kept for spdAddClick: a new sheet gets the date of the last query, even if the date box has
    // been changed since.
    QueryDate = edtDate->value().date().toString(QStringLiteral("yyyyMMdd"));
    dm().OpenBizQuery(text(kSheetsSql), qryMain,
                      {{QStringLiteral("factid"), core::Tdm::SplitCodeName(cbbFactid->currentText(), true)},
                       {QStringLiteral("shipdate"), QueryDate}});
    if (!qryMain.active())
        return;
    // An insert closes these two datasets, so a new query has to open them again. qryMain must be
    // open first, as they take their shipid from it.
    for (db::Dataset* lines : {&qryShipA, &qryShipC})
        if (!lines->active())
            lines->open();
    // The lists are loaded with the first successful query and then kept. The flag becomes true
    // only if both opened, so a failed load is tried again on the next query.
    if (!listsOpened_) {
        dm().OpenBizQuery(text(kEmployeesSql), qryEmployee);
        dm().OpenBizQuery(text(kFactoriesSql), qryFactory);
        listsOpened_ = qryEmployee.active() && qryFactory.active();
        edtimempid->setItems(ui::lookupItems(qryEmployee));
        edtfaempid->setItems(ui::lookupItems(qryEmployee));
        edtfactid->setItems(ui::lookupItems(qryFactory));
    }
    SetBrowseButtons();
    dsMain.setAutoEdit(false);
    showStatus();
}

void TfrmPMShipPlan::spdAddClick() {
    edtfactid->setFocus();
    forms::TfrmBaseGrid::spdAddClick();
    // The base may return without having started an insert. Going on would then overwrite fields
    // of an existing sheet.
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    qryMain.setValue(QStringLiteral("shipdate"), QueryDate);
    qryMain.setValue(QStringLiteral("saletype"), QStringLiteral("SH"));
    qryMain.setValue(QStringLiteral("invitem"), QStringLiteral("商品混凝土"));
    qryMain.setValue(QStringLiteral("factid"), dm().FactID);
    qryMain.setValue(QStringLiteral("carmoney"), QStringLiteral("N"));
    qryMain.setValue(QStringLiteral("faempid"), dm().UserID);
    qryMain.setValue(QStringLiteral("closed"), QStringLiteral("0"));
    const QDateTime day = edtDate->isEmpty() ? QDateTime() : edtDate->value();
    const QString number = dm().NewBillNo(windowTitle().trimmed(), dm().FactID, day);
    // An empty number leaves the field blank for the user to fill in, and the tooltip of the
    // editor gives the expected format.
    if (!number.isEmpty())
        qryMain.setValue(QStringLiteral("shipid"), number);
}

// The two checks at the top spare the user a confirmation for a delete that cannot go through.
// They run without a lock, so they are only a first filter; the beforeDelete hook decides again
// inside the transaction.
void TfrmPMShipPlan::spdDeleteClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    if (text(qryMain, "chk1") == QLatin1String("Y")) {
        ui::warning(text(kConfirmedNoDelete));
        return;
    }
    if (dm().ValueExists(QStringLiteral("pd_shipb"), QStringLiteral("shipid"), text(qryMain, "shipid"))) {
        ui::warning(text(kUsed));
        return;
    }
    // The transaction the delete opens ends here whatever happened: committed by afterDelete,
    // otherwise rolled back.
    try {
        forms::TfrmBaseGrid::spdDeleteClick();
    } catch (...) {
        // Rolls back before the error travels on, so that the lock on the sheet is not held while
        // a message is on display.
        deleting_.reset();
        throw;
    }
    // Has no effect after a commit, because afterDelete has already emptied the optional. It
    // matters when the base returns without finishing the delete.
    deleting_.reset();
}

// Guard for the pick buttons of the sheet and for BuildMark, which write fields and so need a row
// that is open for editing.
bool TfrmPMShipPlan::sheetEditing() const {
    return qryMain.editing();
}

void TfrmPMShipPlan::showStatus() {
    if (!qryMain.active() || qryMain.isEmpty()) {
        // Both labels are cleared so that the state of the previous sheet does not linger over an
        // empty list.
        lblStatus->clear();
        lblClosed->clear();
        return;
    }
    showSheetState(qryMain, lblStatus, lblClosed);
}

void TfrmPMShipPlan::gdtvCellClick() {
    forms::TfrmBaseGrid::gdtvCellClick();
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    showStatus();
    // Any value other than Y, an empty one included, counts as unconfirmed. This branch also gives
    // the dispatch office its line tabs back after a click on a confirmed sheet.
    if (text(qryMain, "chk1") != QLatin1String("Y")) {
        // The laboratory never works on the lines.
        tsShipA->setEnabled(!Lab);
        tsShipC->setEnabled(!Lab);
        return;
    }
    ui::warning(text(kConfirmedNoChange));
    tsShipA->setEnabled(false);
    tsShipC->setEnabled(false);
    // Focus returns to the list, since the widget that had it may sit on a tab that has just been
    // disabled.
    gdtv->setFocus();
}

void TfrmPMShipPlan::btnOrdidPropertiesButtonClick() {
    if (!sheetEditing())
        return;
    // The plant must be known first: it filters the contracts and also selects the distance row.
    const QString factid = text(qryMain, "factid");
    if (factid.isEmpty())
        throw db::RefusedError(text(kChoosePlant));
    // Dates written as year, month, day digits sort in date order. With distance rows starting on
    // the 1st and the 10th, a delivery on the 7th gets the row of the 1st. With no date, the eight
    // nines sort after every real date and the row of the 10th is taken.
    const QString shipdate = text(qryMain, "shipdate");
    core::Tdm& d = dm();
    d.LookupSQL = text(kContractLookupSql);
    // Without a delivery date the latest distance row of the plant applies.
    d.LookupParams = {
        {QStringLiteral("factid"), factid},
        {QStringLiteral("shipdate"), shipdate.isEmpty() ? QStringLiteral("99999999") : shipdate}};
    // The nine names follow the select list of kContractLookupSql position by position, with
    // ordtype last in both. Change the two together.
    d.LookupTargetFields = QStringLiteral("ordid;engname;custid;custName;workpart;regid;miles;empid;ordtype");
    // The dialog shows the first eight columns; the contract type is copied without being shown.
    d.LookupSourceFields = QStringLiteral("ordid;EngName;Custid;custName;workpart;regid;miles;empid");
    d.LookupCaptions = QStringLiteral("合同编号;工程名称;客户编号;客户名称;施工部位;区间;运距;业务员");
    d.LookupSearchField = QStringLiteral("EngName");
    d.LookupTitle = QStringLiteral("工程名称");
    d.ShowLookup(qryMain);
}

void TfrmPMShipPlan::btnStrengthPropertiesButtonClick() {
    if (!sheetEditing())
        return;
    const QString ordid = text(qryMain, "ordid");
    // Strengths are listed per contract, so without a contract number the query would have nothing
    // to match.
    if (ordid.isEmpty())
        throw db::RefusedError(text(kChooseContract));
    core::Tdm& d = dm();
    d.LookupSQL = text(kStrengthLookupSql);
    d.LookupParams = {{QStringLiteral("ordid"), ordid}};
    // The product model is copied along with the strength, so that both come from the same
    // contract line.
    d.LookupTargetFields = QStringLiteral("strength;stgid");
    d.LookupSourceFields = QStringLiteral("strength;stgid");
    d.LookupCaptions = QStringLiteral("强度;商品型号");
    d.LookupSearchField = QStringLiteral("strength");
    d.LookupTitle = QStringLiteral("强度");
    d.ShowLookup(qryMain);
}

void TfrmPMShipPlan::btnformulaidPropertiesButtonClick() {
    if (!sheetEditing())
        return;
    const QString strength = text(qryMain, "strength");
    if (strength.isEmpty())
        throw db::RefusedError(text(kChooseStrength));
    core::Tdm& d = dm();
    d.LookupSQL = text(kMixLookupSql);
    // The login plant's mixes, whichever plant delivers the sheet.
    d.LookupParams = {{QStringLiteral("strength"), strength}, {QStringLiteral("factid"), dm().FactID}};
    // A pick replaces slump and aggregate size with those of the mix. Both editors stay open for
    // typing, so the laboratory can adjust the values afterwards.
    d.LookupTargetFields = QStringLiteral("formulaid;slump;diameter");
    d.LookupSourceFields = QStringLiteral("formulaid;slump;diameter");
    d.LookupCaptions = QStringLiteral("配比代号;坍度;粒径");
    d.LookupSearchField = QStringLiteral("formulaid");
    d.LookupTitle = QStringLiteral("配比代号");
    // The mark follows a pick only; a cancelled dialog changes nothing.
    bool picked = false;
    const QMetaObject::Connection watch =
        connect(&qryMain, &db::Dataset::rowChanged, this, [&picked](int) { picked = true; });
    d.ShowLookup(qryMain);
    disconnect(watch);
    // The mark is rebuilt after the dialog has returned, when the row already holds the new slump
    // and diameter.
    if (picked)
        BuildMark();
}

// Joins the values of the row in edit with the charge codes in line order. The result is only set
// in CNO here and reaches the table when the sheet is posted.
void TfrmPMShipPlan::BuildMark() {
    if (!sheetEditing())
        return;
    QStringList codes;
    // While the charge lines are closed, as they are after an insert begins, the loop does not run
    // and the mark ends with the diameter.
    for (int r = 0; qryShipA.active() && r < qryShipA.recordCount(); ++r)
        codes << qryShipA.cell(r, qryShipA.fieldIndex(QStringLiteral("addid"))).toString();
    qryMain.setValue(QStringLiteral("CNO"), PMShipMark(text(qryMain, "strength"), text(qryMain, "slump"),
                                                       text(qryMain, "diameter"), codes));
}

void TfrmPMShipPlan::cxGridDBColumn1PropertiesButtonClick() {
    // The pick fills a charge line, so a click is ignored unless a line is being edited.
    if (!qryShipA.active() || !qryShipA.editing())
        return;
    const QString ordid = qryMain.active() && !qryMain.isEmpty() ? text(qryMain, "ordid") : QString();
    if (ordid.isEmpty())
        throw db::RefusedError(text(kChooseContract));
    pickSurcharge(qryShipA, ordid);
}

void TfrmPMShipPlan::colCaridPropertiesButtonClick() {
    if (!qryShipC.active() || !qryShipC.editing())
        return;
    // The contract is only a condition here: pickPump is not given its number, whereas
    // pickSurcharge is.
    const QString ordid = qryMain.active() && !qryMain.isEmpty() ? text(qryMain, "ordid") : QString();
    if (ordid.isEmpty())
        throw db::RefusedError(text(kChooseContract));
    pickPump(qryShipC);
}

// The layout opened by the design key. Preview and print take their path from templatePath()
// instead.
QString TfrmPMShipPlan::layoutPath() {
    return QDir(reportFolder()).filePath(QStringLiteral("shipplan.rls"));
}

void TfrmPMShipPlan::fillHead() {
    QString plantName;
    // A failed name query does not stop the print; the plant name kept from the login is used in
    // its place.
    try {
        plantName =
            dm().dbcon.scalar(text(kFactoryNameSql), {{QStringLiteral("factid"), dm().FactID}}).toString();
    } catch (const db::DbError&) {
        plantName = dm().FactName;
    }
    // Customer and mark are read from the editors, so the header shows what is on screen, values
    // not yet posted included.
    qryHead.openResult(headRow({{QStringLiteral("客户名称"), edtcustName->text()},
                                {QStringLiteral("厂名"), plantName},
                                {QStringLiteral("砼标号"), edtCNO->text()}}));
}

forms::GridReportSource TfrmPMShipPlan::shipReportSource() {
    forms::GridReportSource source = reportSource();
    // The source keeps the address of qryHead, so a header row that fillHead opens later is still
    // seen by the report. qryHead must outlive the source, which it does as a member of the form.
    source.datasets.emplace_back(QStringLiteral("RmdsHead"), &qryHead);
    return source;
}

void TfrmPMShipPlan::spdPreviewClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    // fillHead is passed as a callback, so the header is filled when runTicket calls it and not at
    // this point.
    runTicket(TicketAction::Preview, shipReportSource(), templatePath(), [this] { fillHead(); });
}

void TfrmPMShipPlan::spdPrintClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    runTicket(TicketAction::Print, shipReportSource(), templatePath(), [this] { fillHead(); });
}

bool TfrmPMShipPlan::gdtvKeyPress(QKeyEvent* event) {
    if (!isTicketDesignKey(event))
        return false;
    // Unlike preview and print, this does not ask for a current sheet, so the layout can be
    // designed with an empty list.
    runTicket(TicketAction::Design, shipReportSource(), layoutPath(), [this] { fillHead(); });
    return true;
}

}  // namespace torva::dispatch
