/*
 * Plans a plant's material needs for a month: the user adds a plan, fetches an expected volume,
 * enters the volume to plan for and a mix, saves, and has a stored procedure work out the lines.
 * qryMain holds the plans, and qryMrpb follows its current row through a master link. The lines
 * cannot be edited here; they are reread after a run or a delete. btn2Click changes a field of a
 * plan still being edited, whereas btn3Click refuses a plan that has not been stored yet.
 */
#include "materials/UMMmrp.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"
#include "materials/materialspub.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace torva::materials {

namespace {

// mrpID is bound by the master link set in the constructor, so the lines follow whichever plan is
// current in qryMain.
constexpr char16_t kLinesSql[] = uR"(select * from MM_Mrpb where mrpid = :mrpID order by matid)";
constexpr char16_t kEmployeesSql[] =
    uR"(select empid, empname, deptid, compid from HR_employee where onoff = '1' and deptid = :deptid
order by empid)";
// distinct offers each mix once, however many QS_BOM rows carry its formulaid.
constexpr char16_t kMixesSql[] =
    uR"(select distinct formulaid from QS_BOM where factid = :factid order by formulaid)";
// spdDeleteClick takes a count of 0 as proof that the header is gone and its lines may follow.
constexpr char16_t kStoredCountSql[] = uR"(select count(*) from MM_Mrp where mrpID = :mrpid)";
constexpr char16_t kDeleteLinesSql[] = uR"(delete from MM_Mrpb where mrpid = :mrpid)";
constexpr char16_t kPlantsSql[] = uR"( SELECT  FACTID,FACTNAME FROM PUB_FACTORY )";

}  // namespace

TfrmMMmrp::TfrmMMmrp(QWidget* parent)
    : forms::TfrmBaseGrid(parent), qryMrpb(this), qryEmployee(this), qryFactory(this) {
    setObjectName(QStringLiteral("frmMMmrp"));
    setWindowTitle(QStringLiteral("物料需求计划"));

    // The cast is unchecked: the query panel of the base class must have a QHBoxLayout. Positions
    // 0 and 1 put the month in front of what the panel already holds.
    auto* query = static_cast<QHBoxLayout*>(pnlQry->layout());
    dtpMonth = new ui::DateEdit(pnlQry);
    dtpMonth->setObjectName(QStringLiteral("dtpMonth"));
    dtpMonth->setDisplayFormat(QStringLiteral("yyyyMM"));
    query->insertWidget(0, new QLabel(QStringLiteral("需求年月"), pnlQry));
    query->insertWidget(1, dtpMonth);

    gdtv->addColumns({{u"计划单号", u"mrpID", 110},
                      {u"需求年月", u"mrpYYMM", 70},
                      {u"厂别", u"factid", 80},
                      {u"预计方量", u"mrpShipQty", 80},
                      {u"MRP方量", u"adShipQty", 80},
                      {u"计算配比", u"calcFormulaid", 90},
                      {u"制单人", u"mrpempid", 70},
                      {u"备注", u"memo", 150}});

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    ui::EditorGrid block = editorBlock(editors, dsMain);
    dbedtMrpID = block.add<ui::DbEdit>(0, 0, QStringLiteral("计划单号"), QStringLiteral("mrpID"));
    dbedtMrpYYMM = block.add<ui::DbEdit>(0, 1, QStringLiteral("需求年月"), QStringLiteral("mrpYYMM"));
    dblcbFactid = block.add<ui::DbLookupCombo>(1, 0, QStringLiteral("厂别"), QStringLiteral("factid"));
    dbedtMrpShipQty = block.add<ui::DbEdit>(1, 1, QStringLiteral("预计方量"), QStringLiteral("mrpShipQty"));
    dbedtAdShipQty = block.add<ui::DbEdit>(2, 0, QStringLiteral("MRP方量"), QStringLiteral("adShipQty"));
    dbcbCalcFormulaid =
        block.add<ui::DbComboBox>(2, 1, QStringLiteral("计算配比"), QStringLiteral("calcFormulaid"));
    dblcbMrpempid = block.add<ui::DbLookupCombo>(3, 0, QStringLiteral("制单人"), QStringLiteral("mrpempid"));
    dbedtMemo = block.add<ui::DbEdit>(4, 0, QStringLiteral("备注"), QStringLiteral("memo"), false, 2);
    // Code fills these three: spdAddClick the number and the month, btn2Click the expected volume.
    // MRP方量 stays open for typing, since the planner decides it and btn3Click takes the volume
    // from there.
    for (ui::DbEdit* shown : {dbedtMrpID, dbedtMrpYYMM, dbedtMrpShipQty}) shown->keepReadOnly = true;
    panel->addWidget(editors);

    btn2 = new QPushButton(QStringLiteral("计算"), pnlMain);
    btn2->setObjectName(QStringLiteral("btn2"));
    btn3 = new QPushButton(QStringLiteral("MRP运算"), pnlMain);
    btn3->setObjectName(QStringLiteral("btn3"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btn2);
    buttons->addWidget(btn3);
    buttons->addStretch(1);
    panel->addLayout(buttons);

    auto* grid = new ui::Grid(pnlMain);
    gdtvMrpb = grid->view();
    gdtvMrpb->setObjectName(QStringLiteral("gdtvMrpb"));
    gdtvMrpb->setDataset(&qryMrpb);
    gdtvMrpb->addColumns({{u"材料编号", u"matid", 70},
                          {u"材料名称", u"matName", 110},
                          {u"材料规格", u"matSpec", 100},
                          {u"标准用量", u"mrpQty", 80},
                          {u"单位", u"unit", 50},
                          {u"现有存量", u"nowQty", 80},
                          {u"需求数量", u"wantQty", 80}});
    // The lines are a computed result, so each column is locked here and the dataset itself is set
    // read-only below.
    for (int c = 0; c < gdtvMrpb->columnCount(); ++c) gdtvMrpb->column(c).readOnly = true;
    gdtvMrpb->applyColumns();
    panel->addWidget(new QLabel(QStringLiteral("MRP运算后需求量"), pnlMain));
    panel->addWidget(grid, 1);

    qryMrpb.setConnection(&dm().dbcon);
    qryMrpb.setSQL(QString::fromUtf16(kLinesSql));
    // Ties the lines to the plan: the mrpID of the current qryMain row becomes the parameter of
    // kLinesSql.
    qryMrpb.setMaster(&qryMain, {{QStringLiteral("mrpID"), QStringLiteral("mrpID")}});
    qryMrpb.setReadOnly(true);

    // Both buttons go through runHandler, like the other handlers wired up by these forms. Passing
    // this as context ends the connection together with the form.
    connect(btn2, &QPushButton::clicked, this, [this] { forms::runHandler([this] { btn2Click(); }); });
    connect(btn3, &QPushButton::clicked, this, [this] { forms::runHandler([this] { btn3Click(); }); });
}

void TfrmMMmrp::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    dtpMonth->setValue(QDateTime::currentDateTime());
    // Only active employees of the login department are offered. The same list serves the editor
    // and the mrpempid column of the grid.
    dm().OpenBizQuery(QString::fromUtf16(kEmployeesSql), qryEmployee,
                      {{QStringLiteral("deptid"), dm().DeptID}});
    ui::showLookupItems(qryEmployee, dblcbMrpempid, gdtv, QStringLiteral("mrpempid"));
    // Only the login plant's mixes, whatever plant a plan names.
    dm().FillCxDBComboItems(QString::fromUtf16(kMixesSql), dbcbCalcFormulaid,
                            {{QStringLiteral("factid"), dm().FactID}});
}

// Loads the plans through the base class, then opens whatever is not active yet, so a repeated
// query does not reload the lists of employees and plants. The lines come after the plans because
// they take their key from the current plan.
void TfrmMMmrp::spdQueryClick() {
    forms::TfrmBaseGrid::spdQueryClick();
    if (!qryMain.active())
        return;
    if (!qryEmployee.active()) {
        dm().OpenBizQuery(QString::fromUtf16(kEmployeesSql), qryEmployee,
                          {{QStringLiteral("deptid"), dm().DeptID}});
        ui::showLookupItems(qryEmployee, dblcbMrpempid, gdtv, QStringLiteral("mrpempid"));
    }
    if (!qryMrpb.active())
        qryMrpb.open();
    if (!qryFactory.active()) {
        dm().OpenBizQuery(QString::fromUtf16(kPlantsSql), qryFactory);
        ui::showLookupItems(qryFactory, dblcbFactid, gdtv, QStringLiteral("factid"));
    }
}

// Presets a new plan with the login plant and user, the chosen month and a fresh number. A month
// chosen as March 2024 is stored as 202403; an empty month field falls back to the current month.
void TfrmMMmrp::spdAddClick() {
    forms::TfrmBaseGrid::spdAddClick();
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    const QDateTime month = dtpMonth->isEmpty() ? QDateTime::currentDateTime() : dtpMonth->value();
    qryMain.setValue(QStringLiteral("factid"), dm().FactID);
    qryMain.setValue(QStringLiteral("mrpempid"), dm().UserID);
    qryMain.setValue(QStringLiteral("mrpYYMM"), month.toString(QStringLiteral("yyyyMM")));
    // The window title is the first argument of the number request, so renaming the window also
    // changes what NewBillNo is asked for.
    qryMain.setValue(QStringLiteral("mrpID"), dm().NewBillNo(windowTitle().trimmed(), dm().FactID, month));
}

void TfrmMMmrp::spdSaveClick() {
    forms::TfrmBaseGrid::spdSaveClick();
}

// Deletes a plan with its lines. With no current plan, or with one that was never stored, there
// are no stored lines to look after and the base class handles the click alone.
void TfrmMMmrp::spdDeleteClick() {
    if (!qryMain.active() || qryMain.isEmpty() || qryMain.state() == db::Dataset::State::Insert) {
        forms::TfrmBaseGrid::spdDeleteClick();
        return;
    }
    // The key is read before the delete, because afterwards qryMain may stand on another plan or
    // on none.
    const db::Params key{
        {QStringLiteral("mrpid"), qryMain.value(QStringLiteral("mrpID")).toString().trimmed()}};
    try {
        // One transaction spans the header delete in the base class and the delete of the lines.
        // Nothing is kept until commit, so a failure between the two cannot leave lines without
        // their plan.
        db::Transaction t(dm().dbcon);
        forms::TfrmBaseGrid::spdDeleteClick();
        // The base class returns no result, so the table is asked whether the header is still
        // there. Without this check a refused confirmation would still wipe the lines of a plan
        // that stays.
        if (dm().dbcon.scalar(QString::fromUtf16(kStoredCountSql), key).toInt() != 0)
            return;  // not deleted: the user said no
        dm().dbcon.exec(QString::fromUtf16(kDeleteLinesSql), key);
        t.commit();
    } catch (const db::DbError& e) {
        // The transaction object is already destroyed when the handler runs, so the refresh reads
        // the plans as they stand after the failed delete.
        qryMain.refresh();
        ui::warning(QStringLiteral("产生异常:") + e.message());
        return;
    }
    qryMrpb.refresh();
}

// Only while the plan is being edited or inserted.
void TfrmMMmrp::btn2Click() {
    if (!qryMain.editing())
        return;
    try {
        // The procedure is asked by plant and month of the edit buffer, so values not yet saved
        // are used as they stand.
        db::StoredProc proc(dm().dbcon, QStringLiteral("MM_CalcPreQty"));
        proc.addParam(QStringLiteral("@factid"), db::ParamType::Text, 2, db::ParamDir::Input,
                      qryMain.value(QStringLiteral("factid")).toString().trimmed());
        proc.addParam(QStringLiteral("@preyymm"), db::ParamType::Text, 12, db::ParamDir::Input,
                      qryMain.value(QStringLiteral("mrpYYMM")).toString().trimmed());
        proc.open();
        const db::ResultSet& result = proc.results().at(0);
        const int qty = result.indexOf(QStringLiteral("qty"));
        // Without a qty column or without a row there is no volume to take, and the field keeps
        // its former value.
        if (qty < 0 || result.rows.empty())
            return;
        // Only the first row counts. The value goes into the edit buffer and reaches the table
        // when the plan is saved.
        qryMain.setValue(QStringLiteral("mrpShipQty"), result.rows[0][size_t(qty)]);
    } catch (const db::DbError& e) {
        // A failed run says why instead of nothing; the expected volume stays as it was.
        ui::warning(e.message());
    }
}

// Checks the input, runs MM_CalcMRP for the current plan and rereads the lines. The checks go from
// missing values through an unsaved plan to a malformed volume, and each one stops with its own
// message before the database is touched.
void TfrmMMmrp::btn3Click() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    const QString mrpid = qryMain.value(QStringLiteral("mrpID")).toString().trimmed();
    const QString factid = qryMain.value(QStringLiteral("factid")).toString().trimmed();
    const QString formulaid = qryMain.value(QStringLiteral("calcFormulaid")).toString().trimmed();
    // The volume is tested both as typed and as held by the dataset, so an empty editor and an
    // empty field are each refused.
    const QString volumeText = dbedtAdShipQty->text().trimmed();
    if (mrpid.isEmpty() || factid.isEmpty() || formulaid.isEmpty() || volumeText.isEmpty() ||
        blank(qryMain.value(QStringLiteral("adShipQty")))) {
        ui::warning(QString::fromUtf16(kMrpConditionsMissing));
        return;
    }
    // The procedure receives the plan's number, so the header has to be stored before lines are
    // made for it.
    if (qryMain.state() == db::Dataset::State::Insert) {
        ui::warning(QString::fromUtf16(kSavePlanFirst));
        return;
    }
    bool number = false;
    const double volume = volumeText.toDouble(&number);
    if (!number) {
        ui::warning(QStringLiteral("'%1' 不是有效的数值").arg(volumeText));
        return;
    }
    try {
        db::StoredProc proc(dm().dbcon, QStringLiteral("MM_CalcMRP"));
        proc.addParam(QStringLiteral("@MRPid"), db::ParamType::Text, 20, db::ParamDir::Input, mrpid);
        proc.addParam(QStringLiteral("@factid"), db::ParamType::Text, 2, db::ParamDir::Input, factid);
        proc.addParam(QStringLiteral("@shipqty"), db::ParamType::Number, 0, db::ParamDir::Input, volume);
        proc.addParam(QStringLiteral("@formulaid"), db::ParamType::Text, 30, db::ParamDir::Input, formulaid);
        proc.execute();
        ui::information(QStringLiteral("生成成功！"));
    } catch (const db::DbError& e) {
        // A failed run says why instead of nothing.
        ui::warning(e.message());
    }
    // Runs after success and after a database error alike, so the grid shows what the table holds
    // now.
    qryMrpb.refresh();
}

}  // namespace torva::materials
