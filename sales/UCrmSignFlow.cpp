/*
 * Maintains sign-off flows in three chained datasets: the flow, its steps, and the persons
 * notified at the current step, each level keyed by the one above. Line numbers are part of those
 * keys, so a line without a number gets one when it is posted, and deleting a line renumbers the
 * later ones before the grid is read again. A query opens the levels from the top down, and
 * starting a new flow closes them from the bottom up. The employee columns store numbers, show
 * names from the list loaded in FormShow and are filled through the employee picker.
 */
#include "sales/UCrmSignFlow.h"

#include "framework/core/Udm.h"
#include "framework/core/texts.h"
#include "framework/forms/linespage.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"
#include "sales/UCRMcust.h"

#include <QHBoxLayout>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::sales {

namespace {

constexpr char16_t kStepsSql[] = uR"(select * from CRM_SignFlowMx where FlowID = :flowid order by itemid)";
constexpr char16_t kPersonsSql[] =
    uR"(select * from CRM_SignFlowMxA where FlowID = :flowid and itemid = :itemid order by ItemIDA)";
// A step or person leaves its number free before the later ones move down, one number at a time
// from the lowest, so the keys stay unique after every statement on both engines.
constexpr char16_t kDeleteStepSql[] =
    uR"(delete from CRM_SignFlowMx where FlowID = :flowid and itemid = :itemid)";
// The range also admits the deleted number itself, but no row holds it by the time this runs.
// After step 2 of 4 is gone the result is 3, 4.
constexpr char16_t kLaterStepsSql[] =
    uR"(select itemid from CRM_SignFlowMx where FlowID = :flowid and itemid >= :itemid order by itemid)";
// Moves one step at a time. Taking 3 to 2 first frees 3 for step 4; in the opposite order step 4
// would land on a number still in use.
constexpr char16_t kMoveStepSql[] =
    uR"(update CRM_SignFlowMx set itemid = itemid - 1 where FlowID = :flowid and itemid = :itemid)";
constexpr char16_t kDeleteStepPersonsSql[] =
    uR"(delete from CRM_SignFlowMxA where FlowID = :flowid and itemid = :itemid)";
// One update moves all persons of a step together, so each step number is wanted once, however
// many persons it has. Steps without persons do not appear, which is why this list is read apart
// from the list of steps.
constexpr char16_t kLaterStepsWithPersonsSql[] =
    uR"(select distinct itemid from CRM_SignFlowMxA where FlowID = :flowid and itemid >= :itemid order by itemid)";
constexpr char16_t kMoveStepPersonsSql[] =
    uR"(update CRM_SignFlowMxA set itemid = itemid - 1 where FlowID = :flowid and itemid = :itemid)";
constexpr char16_t kDeletePersonSql[] =
    uR"(delete from CRM_SignFlowMxA where FlowID = :flowid and itemid = :itemid and ItemIDA = :itemida)";
// Persons are numbered within their step, so both the flow and the step stay fixed here and the
// persons of other steps are not touched.
constexpr char16_t kLaterPersonsSql[] =
    uR"(select ItemIDA from CRM_SignFlowMxA
where FlowID = :flowid and itemid = :itemid and ItemIDA >= :itemida order by ItemIDA)";
constexpr char16_t kMovePersonSql[] =
    uR"(update CRM_SignFlowMxA set ItemIDA = ItemIDA - 1
where FlowID = :flowid and itemid = :itemid and ItemIDA = :itemida)";

// These two clear a whole flow, whose number is bound as :key, while the statements above work on
// one step or one person.
constexpr char16_t kDeleteStepsSql[] = uR"(delete from CRM_SignFlowMx where FlowID = :key)";
constexpr char16_t kDeletePersonsSql[] = uR"(delete from CRM_SignFlowMxA where FlowID = :key)";

// A page with a row of line buttons over a grid of the lines.
template <class Screen>
QWidget* linePage(
    Screen* screen, QTabWidget* tabs, const QString& name, ui::GridTableView*& view, db::Dataset& lines,
    std::initializer_list<std::tuple<QToolButton**, const char16_t*, const char16_t*, void (Screen::*)()>>
        buttons) {
    auto* page = new QWidget(tabs);
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tools = new QHBoxLayout();
    // Each entry carries the address of a member pointer of the screen, so the new button is
    // stored where the screen's other methods can reach it.
    for (const auto& [button, buttonName, caption, handler] : buttons) {
        *button = new QToolButton(page);
        (*button)->setObjectName(QString::fromUtf16(buttonName));
        (*button)->setText(QString::fromUtf16(caption));
        (*button)->setAutoRaise(true);
        tools->addWidget(*button);
        // The handler is copied into the lambda because the entry it comes from no longer exists
        // when the button is clicked. With the screen as context object, Qt drops the connection
        // when the screen is destroyed.
        QObject::connect(*button, &QToolButton::clicked, screen,
                         [screen, h = handler] { forms::runHandler([&] { (screen->*h)(); }); });
    }
    tools->addStretch();
    layout->addLayout(tools);
    auto* grid = new ui::Grid(page);
    // This sets the caller's own pointer, since view is a reference. Columns can therefore be
    // added only after linePage has returned.
    view = grid->view();
    view->setDataset(&lines);
    view->setAutoEdit(true);
    layout->addWidget(grid, 1);
    return page;
}

}  // namespace

TfrmCrmSignFlow::TfrmCrmSignFlow(QWidget* parent)
    : forms::TfrmBaseGrid(parent), qryMx(this), qryMxA(this), qryEmployee(this) {
    setObjectName(QStringLiteral("frmCrmSignFlow"));
    setWindowTitle(QStringLiteral("客诉签核设置"));

    gdtv->addColumns({{u"签核流程编号", u"FlowID", 110},
                      {u"签核流程名称", u"FlowName", 160},
                      {u"启用日期", u"bdate", 80},
                      {u"失效日期", u"edate", 80},
                      {u"流程描述", u"Remark", 200},
                      {u"录入人员", u"updid", 70},
                      {u"录入时间", u"updtime", 130}});

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    ui::EditorGrid block = crmEditorBlock(editors, dsMain);
    dbedtFlowID = block.add<ui::DbEdit>(0, 0, QStringLiteral("签核流程编号"), QStringLiteral("FlowID"));
    dbedtFlowName =
        block.add<ui::DbEdit>(0, 1, QStringLiteral("签核流程名称"), QStringLiteral("FlowName"), true);
    dbdtBdate = block.add<ui::DbDateEdit>(1, 0, QStringLiteral("启用日期"), QStringLiteral("bdate"));
    dbdtEdate = block.add<ui::DbDateEdit>(1, 1, QStringLiteral("失效日期"), QStringLiteral("edate"));
    dbmmRemark = block.add<ui::DbMemo>(2, 0, QStringLiteral("流程描述"), QStringLiteral("Remark"), false, 2);
    dbedtUpdid = block.add<ui::DbEdit>(3, 0, QStringLiteral("录入人员"), QStringLiteral("updid"));
    dbedtUpdtime = block.add<ui::DbEdit>(3, 1, QStringLiteral("录入时间"), QStringLiteral("updtime"));
    // FlowID is filled by spdAddClick and is not for typing; keepReadOnly marks these three
    // editors as display only.
    for (ui::DbEdit* e : {dbedtFlowID, dbedtUpdid, dbedtUpdtime}) e->keepReadOnly = true;
    for (ui::DbDateEdit* d : {dbdtBdate, dbdtEdate}) d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    dbmmRemark->setMaximumHeight(60);
    panel->addWidget(editors);

    pgcMx = new QTabWidget(pnlMain);
    pgcMx->setObjectName(QStringLiteral("pgcMx"));
    tsMx = linePage<TfrmCrmSignFlow>(
        this, pgcMx, QStringLiteral("tsMx"), gdtvMx, qryMx,
        {{&spdMxNew, u"spdMxNew", u"新增(&A)", &TfrmCrmSignFlow::spdMxNewClick},
         {&spdMxEdit, u"spdMxEdit", u"修改(&E)", &TfrmCrmSignFlow::spdMxEditClick},
         {&spdMxDel, u"spdMxDel", u"删除(&D)", &TfrmCrmSignFlow::spdMxDelClick},
         {&spdMxSave, u"spdMxSave", u"保存(&S)", &TfrmCrmSignFlow::spdMxSaveClick},
         {&spdMxCancel, u"spdMxCancel", u"取消(&C)", &TfrmCrmSignFlow::spdMxCancelClick}});
    gdtvMx->setObjectName(QStringLiteral("gdtvMx"));
    // The columns are addressed by position elsewhere: the button handler below tests 1 and 3, and
    // FormShow turns 2 and 4 into name columns. Inserting or moving a column here means changing
    // both places.
    gdtvMx->addColumn(QStringLiteral("签核序号"), QStringLiteral("itemid"), 60).readOnly = true;
    gdtvMx->addColumn(QStringLiteral("签核人员"), QStringLiteral("EmpID"), 80).editor =
        ui::EditorKind::ButtonEdit;
    // Shows the same EmpID field as the column before it. The number is picked there, and FormShow
    // gives this one the list that turns the number into a name.
    gdtvMx->addColumn(QStringLiteral("签核人名称"), QStringLiteral("EmpID"), 90).readOnly = true;
    gdtvMx->addColumn(QStringLiteral("代理人员"), QStringLiteral("EmpID2"), 80).editor =
        ui::EditorKind::ButtonEdit;
    gdtvMx->addColumn(QStringLiteral("代理人名称"), QStringLiteral("EmpID2"), 90).readOnly = true;
    pgcMx->addTab(tsMx, QStringLiteral("签核明细"));
    panel->addWidget(pgcMx, 1);

    pgcMxA = new QTabWidget(pnlMain);
    pgcMxA->setObjectName(QStringLiteral("pgcMxA"));
    tsMxA = linePage<TfrmCrmSignFlow>(
        this, pgcMxA, QStringLiteral("tsMxA"), gdtvMxA, qryMxA,
        {{&spdMxANew, u"spdMxANew", u"新增(&A)", &TfrmCrmSignFlow::spdMxANewClick},
         {&spdMxAEdit, u"spdMxAEdit", u"修改(&E)", &TfrmCrmSignFlow::spdMxAEditClick},
         {&spdMxADel, u"spdMxADel", u"删除(&D)", &TfrmCrmSignFlow::spdMxADelClick},
         {&spdMxASave, u"spdMxASave", u"保存(&S)", &TfrmCrmSignFlow::spdMxASaveClick},
         {&spdMxACancel, u"spdMxACancel", u"取消(&C)", &TfrmCrmSignFlow::spdMxACancelClick}});
    gdtvMxA->setObjectName(QStringLiteral("gdtvMxA"));
    // Positions count here as well: column 1 has the picker button and column 2 shows the name.
    gdtvMxA->addColumn(QStringLiteral("序号"), QStringLiteral("ItemIDA"), 60).readOnly = true;
    gdtvMxA->addColumn(QStringLiteral("知会人员"), QStringLiteral("EmpID"), 80).editor =
        ui::EditorKind::ButtonEdit;
    gdtvMxA->addColumn(QStringLiteral("人员名称"), QStringLiteral("EmpID"), 90).readOnly = true;
    pgcMxA->addTab(tsMxA, QStringLiteral("知会人员"));
    panel->addWidget(pgcMxA, 1);

    qryEmployee.setReadOnly(true);
    qryMx.setConnection(&dm().dbcon);
    qryMx.setSQL(text(kStepsSql));
    qryMx.setMaster(&qryMain, {{QStringLiteral("flowid"), QStringLiteral("FlowID")}});
    qryMx.onNewRecord.add([this](db::Dataset& d) {
        d.setValue(QStringLiteral("FlowID"), qryMain.value(QStringLiteral("FlowID")));
    });
    // A step without a number takes the count of the steps shown, itself included.
    qryMx.beforePost.add([](db::Dataset& d) {
        // A missing number reads as 0, so a step that already has one keeps it when changed. The
        // count can serve as the next number because deletion closes gaps: with steps 1 to 3
        // stored, an appended fourth row makes the count 4.
        if (d.value(QStringLiteral("itemid")).toInt() == 0)
            d.setValue(QStringLiteral("itemid"), d.recordCount());
    });
    qryMxA.setConnection(&dm().dbcon);
    qryMxA.setSQL(text(kPersonsSql));
    // The persons hang on the steps dataset, not on the flow, so moving to another step brings up
    // that step's persons. Both fields are needed because step numbers start again in every flow.
    qryMxA.setMaster(&qryMx, {{QStringLiteral("flowid"), QStringLiteral("FlowID")},
                              {QStringLiteral("itemid"), QStringLiteral("itemid")}});
    // The step must already have its number when a person is added, since the number is copied
    // here; spdMxANewClick sees to that by refusing while a step is being edited.
    qryMxA.onNewRecord.add([this](db::Dataset& d) {
        d.setValue(QStringLiteral("FlowID"), qryMx.value(QStringLiteral("FlowID")));
        d.setValue(QStringLiteral("itemid"), qryMx.value(QStringLiteral("itemid")));
    });
    qryMxA.beforePost.add([](db::Dataset& d) {
        // The same rule as for the steps, counted within the current step.
        if (d.value(QStringLiteral("ItemIDA")).toInt() == 0)
            d.setValue(QStringLiteral("ItemIDA"), d.recordCount());
    });
    // A flow being added has no steps yet; they come back when it is posted or dropped.
    qryMain.afterInsert.add([this](db::Dataset&) {
        // The persons take their key from the steps, so they are closed first.
        qryMxA.close();
        qryMx.close();
    });
    crmDeleteDetails(qryMain, QStringLiteral("FlowID"), {text(kDeleteStepsSql), text(kDeletePersonsSql)});

    connect(gdtvMx, &ui::GridTableView::editButtonClicked, this, [this](int, int column) {
        // The button sits on the number columns, so column 1 writes the signer to EmpID and column
        // 3 the deputy to EmpID2. Clicks on other columns are ignored.
        if (column == 1 || column == 3)
            forms::runHandler([this, column] {
                pickEmployee(qryMx, column == 1 ? QStringLiteral("EmpID") : QStringLiteral("EmpID2"));
            });
    });
    connect(gdtvMxA, &ui::GridTableView::editButtonClicked, this, [this](int, int column) {
        if (column == 1)
            forms::runHandler([this] { pickEmployee(qryMxA, QStringLiteral("EmpID")); });
    });
}

void TfrmCrmSignFlow::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    lib::LoadEmployees(qryEmployee);
    std::vector<std::pair<QVariant, QString>> names = ui::lookupItems(qryEmployee);
    // One list of names serves the signer and deputy columns of the steps and the person column of
    // the notified list. The base FormShow and LoadEmployees have to run first, because the names
    // are copied from qryEmployee, and applyColumns has to follow each change for the view to take
    // it up.
    for (auto [view, column] : {std::pair{gdtvMx, 2}, std::pair{gdtvMx, 4}, std::pair{gdtvMxA, 2}}) {
        view->column(column).editor = ui::EditorKind::LookupCombo;
        view->column(column).lookupItems = names;
        view->applyColumns();
    }
}

void TfrmCrmSignFlow::spdQueryClick() {
    forms::TfrmBaseGrid::spdQueryClick();
    if (!qryMain.active())
        return;
    // Steps open before persons because the persons need the key of a current step. Either can
    // still be open from an earlier query, and is then left as it is.
    if (!qryMx.active())
        qryMx.open();
    if (!qryMxA.active())
        qryMxA.open();
    dm().ReadColWidths(*gdtvMx, windowTitle() + QStringLiteral("Mx"));
    dm().ReadColWidths(*gdtvMxA, windowTitle() + QStringLiteral("MxA"));
}

void TfrmCrmSignFlow::spdAddClick() {
    forms::TfrmBaseGrid::spdAddClick();
    // Adding may not have led to a new row, and without this test the values below would be
    // written into whatever row is current.
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    core::Tdm& d = dm();
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    // The window title is passed as the kind of number to draw, so changing the title also changes
    // what NewBillNo is asked for.
    qryMain.setValue(QStringLiteral("FlowID"),
                     d.NewBillNo(windowTitle(), d.FactID, QDateTime::currentDateTime()));
    // Dates are stored as eight digits, yyyyMMdd, while the editors show them with slashes. Both
    // ends start as today, so the user has to move the end date for a longer period.
    qryMain.setValue(QStringLiteral("bdate"), today);
    qryMain.setValue(QStringLiteral("edate"), today);
}

void TfrmCrmSignFlow::spdColWidthClick() {
    // The focus decides which grid's widths are saved, with the item list as the fallback. The
    // suffixes Mx and MxA must match those read in spdQueryClick.
    if (gdtvMx->hasFocus())
        dm().SaveColWidths(*gdtvMx, windowTitle() + QStringLiteral("Mx"));
    else if (gdtvMxA->hasFocus())
        dm().SaveColWidths(*gdtvMxA, windowTitle() + QStringLiteral("MxA"));
    else
        forms::TfrmBaseGrid::spdColWidthClick();
}

void TfrmCrmSignFlow::pickEmployee(db::Dataset& lines, const QString& field) {
    // The picker needs a row to write into: a line being added or changed, or at least one
    // existing line. On an empty list it does nothing.
    if (lines.active() && (lines.editing() || !lines.isEmpty()))
        lib::PickEmployee(lines, field);
}

void TfrmCrmSignFlow::spdMxNewClick() {
    forms::appendLine(qryMx);
}

void TfrmCrmSignFlow::spdMxEditClick() {
    forms::editLine(qryMx);
}

// Step N goes with its notified persons; the later steps and their persons move down by one.
void TfrmCrmSignFlow::spdMxDelClick() {
    if (!qryMx.active() || qryMx.isEmpty())
        return;
    if (qryMx.editing())
        qryMx.cancel();
    // Cancelling a line that was just appended can leave the list empty, so the test is repeated
    // before any key is read.
    if (qryMx.isEmpty())
        return;
    // The key is read before the delete, because the refresh at the end changes which row is
    // current.
    const QVariant flow = qryMx.value(QStringLiteral("FlowID"));
    const int step = qryMx.value(QStringLiteral("itemid")).toInt();
    db::Connection& c = dm().dbcon;
    // Binds the flow together with any step number, so it serves both the deleted step and the
    // rows returned by the two lists.
    const auto key = [&](const QVariant& itemid) {
        return db::Params{{QStringLiteral("flowid"), flow}, {QStringLiteral("itemid"), itemid}};
    };
    try {
        // An error thrown in any statement skips the commit, so steps and persons are renumbered
        // together or not at all.
        db::Transaction transaction(c);
        c.exec(text(kDeleteStepSql), key(step));
        for (const db::Row& r : c.select(text(kLaterStepsSql), key(step)).rows)
            c.exec(text(kMoveStepSql), key(r.front()));
        // The persons of the deleted step go before the later ones move. With step 2 deleted,
        // moving first would put the persons of step 3 under number 2 beside those about to be
        // removed.
        c.exec(text(kDeleteStepPersonsSql), key(step));
        for (const db::Row& r : c.select(text(kLaterStepsWithPersonsSql), key(step)).rows)
            c.exec(text(kMoveStepPersonsSql), key(r.front()));
        transaction.commit();
    } catch (const db::DbError& e) {
        ui::errorBox(e.message());
    }
    // Runs after a failure as well, so the grid shows what the database holds.
    qryMx.refresh();
    // The step now current may carry the number of the deleted one, so its key can look unchanged
    // although other persons belong to it. Closing and opening reads them afresh.
    qryMxA.close();
    qryMxA.open();
}

void TfrmCrmSignFlow::spdMxSaveClick() {
    forms::postLine(qryMx);
}

void TfrmCrmSignFlow::spdMxCancelClick() {
    forms::cancelLine(qryMx);
}

void TfrmCrmSignFlow::spdMxANewClick() {
    // A person needs the number of a stored step, and a new step gets its number only when it is
    // posted. Hence there must be a current step and it must not be in editing.
    if (qryMxA.active() && qryMx.active() && !qryMx.isEmpty() && !qryMx.editing())
        qryMxA.append();
}

void TfrmCrmSignFlow::spdMxAEditClick() {
    forms::editLine(qryMxA);
}

void TfrmCrmSignFlow::spdMxADelClick() {
    if (!qryMxA.active() || qryMxA.isEmpty())
        return;
    if (qryMxA.editing())
        qryMxA.cancel();
    if (qryMxA.isEmpty())
        return;
    const QVariant flow = qryMxA.value(QStringLiteral("FlowID"));
    const QVariant step = qryMxA.value(QStringLiteral("itemid"));
    const int person = qryMxA.value(QStringLiteral("ItemIDA")).toInt();
    db::Connection& c = dm().dbcon;
    // Flow and step stay fixed and only the person number varies, because renumbering stays inside
    // one step.
    const auto key = [&](const QVariant& itemida) {
        return db::Params{{QStringLiteral("flowid"), flow},
                          {QStringLiteral("itemid"), step},
                          {QStringLiteral("itemida"), itemida}};
    };
    try {
        db::Transaction transaction(c);
        c.exec(text(kDeletePersonSql), key(person));
        // With persons 1, 2 and 3 and the first deleted, 2 becomes 1 and then 3 becomes 2. The
        // ascending order keeps each target number free.
        for (const db::Row& r : c.select(text(kLaterPersonsSql), key(person)).rows)
            c.exec(text(kMovePersonSql), key(r.front()));
        transaction.commit();
    } catch (const db::DbError& e) {
        ui::errorBox(e.message());
    }
    qryMxA.refresh();
}

void TfrmCrmSignFlow::spdMxASaveClick() {
    forms::postLine(qryMxA);
}

void TfrmCrmSignFlow::spdMxACancelClick() {
    forms::cancelLine(qryMxA);
}

}  // namespace torva::sales
