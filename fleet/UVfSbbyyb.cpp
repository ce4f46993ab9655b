/*
 * Keeps monthly maintenance plans per factory: a list of months on one side, and for the focused
 * month a plan grid and an execution grid with one row per vehicle and one check column per day.
 * Both grids are details of qryMain through company, factory and month, so moving in the list
 * reloads them and reapplies the rule that past months are read-only. Rows still being edited are
 * posted before a query, before the material dialog and on closing. Column positions are fixed by
 * the order of creation, and several methods depend on them.
 */
#include "fleet/UVfSbbyyb.h"

#include "fleet/UVfSbYpbyNew.h"
#include "fleet/UVfYpToQg.h"
#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/busycursor.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace torva::fleet {

namespace {

// The plan table has a row per vehicle, so distinct reduces it to one row per month. The %1 is
// replaced by the month condition or by nothing, and :yymm may be set only in the first case.
constexpr char16_t kListSql[] =
    uR"(select distinct compid, factid, yymm from Vf_SbYbby where compid = :compid and factid = :factid%1
order by yymm desc)";
constexpr char16_t kMonthFilter[] = u" and yymm = :yymm";
constexpr char16_t kPlanSql[] =
    uR"(select * from Vf_SbYbby where compid = :compid and factid = :factid and yymm = :yymm order by sbbm)";
constexpr char16_t kExecutionSql[] =
    uR"(select * from Vf_SbYbbyZx where compid = :compid and factid = :factid and yymm = :yymm order by sbbm)";
constexpr char16_t kFactoriesSql[] =
    uR"(select factid || '   ' || factname from pub_factory order by factid)";
constexpr char16_t kGroupsSql[] = uR"(select code, cdesc from VF_FixGroupZd order by code)";

const char16_t kOverwrite[] = u"已经存在本月预排保养数据，是否覆盖？";

// The vehicle, its plate, and one check column per day ("1号" … "31号").
void addDayColumns(ui::GridTableView* view) {
    // Fixes the positions used elsewhere: 0 is the vehicle code, 1 the plate, 2 to 32 the days.
    // The plate column reads the same sbbm field and shows the plate through lookup items.
    view->addColumn(QStringLiteral("设备编码"), QStringLiteral("sbbm"), 70).readOnly = true;
    ui::GridColumn& plate = view->addColumn(QStringLiteral("车牌号码"), QStringLiteral("sbbm"), 80);
    plate.editor = ui::EditorKind::LookupCombo;
    plate.readOnly = true;
    for (int d = 1; d <= 31; ++d) {
        // The field name is padded to two digits while the caption is not: day 7 is captioned 7号
        // and bound to N07.
        ui::GridColumn& day = view->addColumn(QStringLiteral("%1号").arg(d),
                                              QStringLiteral("N%1").arg(d, 2, 10, QLatin1Char('0')), 36);
        day.editor = ui::EditorKind::Check;
    }
}

}  // namespace

TfrmVfSbbyyb::TfrmVfSbbyyb(QWidget* parent)
    : forms::TfrmBaseGrid(parent), dstPlan(this), dstExecution(this), qryGroup(this), qryVehicle(this) {
    setObjectName(QStringLiteral("frmVfSbbyyb"));
    setWindowTitle(QStringLiteral("设备预排保养"));

    // The cast is unchecked, so the query panel must have a horizontal box layout. Inserting from
    // index 0 puts these widgets ahead of the ones already there.
    auto* query = static_cast<QHBoxLayout*>(pnlQry->layout());
    cbbFactory = new QComboBox(pnlQry);
    cbbFactory->setObjectName(QStringLiteral("cbbFactory"));
    cbbMonth = new QComboBox(pnlQry);
    cbbMonth->setObjectName(QStringLiteral("cbbMonth"));
    int at = 0;
    for (QWidget* w :
         {static_cast<QWidget*>(new QLabel(QStringLiteral("厂别"), pnlQry)),
          static_cast<QWidget*>(cbbFactory),
          static_cast<QWidget*>(new QLabel(QStringLiteral("年月"), pnlQry)), static_cast<QWidget*>(cbbMonth)})
        query->insertWidget(at++, w);

    gdtv->addColumn(QStringLiteral("厂别"), QStringLiteral("factid"), 60);
    gdtv->addColumn(QStringLiteral("年月"), QStringLiteral("yymm"), 70);
    gdtv->applyColumns();

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* actions = new QHBoxLayout();
    btnMaterial = new QPushButton(QStringLiteral("依据本月预排生成物料计划请购单"), pnlMain);
    btnMaterial->setObjectName(QStringLiteral("btnMaterial"));
    actions->addWidget(btnMaterial);
    actions->addStretch();
    panel->addLayout(actions);
    connect(btnMaterial, &QPushButton::clicked, this,
            [this] { forms::runHandler([this] { btnMaterialClick(); }); });

    pgcDetail = new QTabWidget(pnlMain);
    pgcDetail->setObjectName(QStringLiteral("pgcDetail"));
    // The tuples hold the addresses of the view members, so the loop itself assigns gdtDetail and
    // gdtExecution; code that uses either view has to come after it.
    for (auto [view, lines, name, caption] :
         {std::tuple<ui::GridTableView**, db::Dataset*, const char*, const char16_t*>{
              &gdtDetail, &dstPlan, "gdtDetail", u"预排保养"},
          std::tuple<ui::GridTableView**, db::Dataset*, const char*, const char16_t*>{
              &gdtExecution, &dstExecution, "gdtExecution", u"保养执行"}}) {
        auto* grid = new ui::Grid(pgcDetail);
        *view = grid->view();
        (*view)->setObjectName(QLatin1String(name));
        (*view)->setDataset(lines);
        addDayColumns(*view);
        pgcDetail->addTab(grid, QString::fromUtf16(caption));
    }
    // The plan grid alone gets two more columns, 33 for the group code and 34 for its description.
    // Both are bound to code, and 34 translates it through the lookup filled in FormShow.
    ui::GridColumn& group = gdtDetail->addColumn(QStringLiteral("保养群组"), QStringLiteral("code"), 80);
    group.editor = ui::EditorKind::ButtonEdit;
    ui::GridColumn& desc = gdtDetail->addColumn(QStringLiteral("群组描述"), QStringLiteral("code"), 140);
    desc.editor = ui::EditorKind::LookupCombo;
    desc.readOnly = true;
    gdtDetail->applyColumns();
    gdtExecution->applyColumns();
    panel->addWidget(pgcDetail, 1);
    // The signal's row and column are ignored, which works while column 33 is the only button
    // editor in this grid.
    connect(gdtDetail, &ui::GridTableView::editButtonClicked, this,
            [this](int, int) { forms::runHandler([this] { gdtDetailColumn33PropertiesButtonClick(); }); });

    const std::vector<std::pair<QString, QString>> links{{QStringLiteral("compid"), QStringLiteral("compid")},
                                                         {QStringLiteral("factid"), QStringLiteral("factid")},
                                                         {QStringLiteral("yymm"), QStringLiteral("yymm")}};
    for (auto& [lines, sql] : {std::pair<db::Dataset*, const char16_t*>{&dstPlan, kPlanSql},
                               std::pair<db::Dataset*, const char16_t*>{&dstExecution, kExecutionSql}}) {
        lines->setConnection(&dmod().dbcon);
        lines->setSQL(QString::fromUtf16(sql));
        lines->setMaster(&qryMain, links);
        // Stamps user and time on each post, whichever path leads to it, so callers of postRows
        // need not do so.
        lines->beforePost.add([](db::Dataset& d) {
            d.setValue(QStringLiteral("updid"), dmod().UserID);
            d.setValue(QStringLiteral("updtime"), QDateTime::currentDateTime());
        });
    }
    qryGroup.setConnection(&dmod().dbcon);
    qryVehicle.setConnection(&dmod().dbcon);
    // The read-only rule follows the focused month on every move.
    qryMain.afterScroll.add([this](db::Dataset&) { applyMonthRule(); });
    // Opening needs the rule as well, since a new list may be empty or start on a different month.
    qryMain.afterOpen.add([this](db::Dataset&) { applyMonthRule(); });
}

void TfrmVfSbbyyb::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    lib::FillComboFromSQL(QString::fromUtf16(kFactoriesSql), cbbFactory);
    // The blank first entry has a meaning in spdQueryClick: no factory chosen falls back to the
    // user's current one, and no month chosen lists all months.
    cbbFactory->insertItem(0, QString());
    cbbFactory->setCurrentIndex(0);
    lib::FillYearMonthCombo(cbbMonth);
    cbbMonth->insertItem(0, QString());
    cbbMonth->setCurrentIndex(0);
    dmod().OpenBizQuery(QString::fromUtf16(kGroupsSql), qryGroup);
    lib::LoadVehicles(qryVehicle);
    // Index 34 is the group description and index 1 the plate; inserting a column before them
    // means changing these numbers too.
    ui::showLookupItems(qryGroup, gdtDetail, 34);
    ui::showLookupItems(qryVehicle, gdtDetail, 1);
    ui::showLookupItems(qryVehicle, gdtExecution, 1);
    gdtDetail->applyColumns();
    gdtExecution->applyColumns();
}

void TfrmVfSbbyyb::FormClose() {
    // Posts while the datasets are still open, ahead of the base class's own closing work.
    forms::runHandler([this] { postRows(); });
    forms::TfrmBaseGrid::FormClose();
}

void TfrmVfSbbyyb::postRows() {
    // Touches only a dataset that is open and in edit state, so it can be called at any time, even
    // before the first query.
    for (db::Dataset* rows : {&dstPlan, &dstExecution})
        if (rows->active() && rows->editing())
            rows->post();
}

bool TfrmVfSbbyyb::hasMonth() {
    return qryMain.active() && !qryMain.isEmpty();
}

// A month before the current one (compared as yyyyMM text) is read-only in both grids.
void TfrmVfSbbyyb::applyMonthRule() {
    // Text comparison is enough because yyyyMM has a fixed width: "202412" sorts before "202501".
    // With no month in the list the grids count as editable, and the current month itself is still
    // open to changes.
    editable_ = !hasMonth() || qryMain.value(QStringLiteral("yymm")).toString().trimmed() >=
                                   QDate::currentDate().toString(QStringLiteral("yyyyMM"));
    for (ui::GridTableView* view : {gdtDetail, gdtExecution}) {
        // Starts at 2 because vehicle and plate are read-only from creation. The lookup test keeps
        // the group description locked in open months as well, since it only displays the code of
        // column 33.
        for (int c = 2; c < view->columnCount(); ++c)
            view->column(c).readOnly = !editable_ || view->column(c).editor == ui::EditorKind::LookupCombo;
        view->applyColumns();
        view->setAutoEdit(editable_);
    }
}

void TfrmVfSbbyyb::spdQueryClick() {
    ui::BusyCursor busy;
    // Has to come before the list is reopened, because that changes the master row and reloads the
    // grids being edited.
    postRows();
    QString factid = core::Tdm::SplitCodeName(cbbFactory->currentText(), true).trimmed();
    if (factid.isEmpty())
        factid = dmod().FactID;
    const QString yymm = cbbMonth->currentText().trimmed();
    db::Params p{{QStringLiteral("compid"), dmod().CompID}, {QStringLiteral("factid"), factid}};
    // Must agree with the choice of filter below: the parameter is supplied exactly when the
    // statement contains :yymm.
    if (!yymm.isEmpty())
        p.set(QStringLiteral("yymm"), yymm);
    dmod().OpenBizQuery(
        QString::fromUtf16(kListSql).arg(yymm.isEmpty() ? QString() : QString::fromUtf16(kMonthFilter)),
        qryMain, p);
    dmod().ReadColWidths(*gdtv, windowTitle());
    if (qryMain.active())
        for (db::Dataset* rows : {&dstPlan, &dstExecution}) {
            // Closing and reopening fetches the rows afresh even if the focused month is the same
            // as before, for example after its plan was regenerated.
            rows->close();
            rows->open();
        }
    applyMonthRule();
    SetBrowseButtons();
    dsMain.setAutoEdit(false);
}

// Generates a month's plan: the chooser gives factory and month; an existing plan is replaced
// only after the user agrees. The list is queried again in every case.
void TfrmVfSbbyyb::spdAddClick() {
    TfrmVfSbYpbyNew chooser(this);
    ui::runModal(chooser);
    if (!chooser.FactID.isEmpty() && !chooser.YearMonth.isEmpty()) {
        // One procedure serves two steps: flag "1" returns the rows of an existing plan and flag
        // "0" generates the plan. Each call builds a new procedure object with the same factory
        // and month.
        const auto plan = [&](const char* flag) {
            auto proc = std::make_unique<db::StoredProc>(dmod().dbcon, QStringLiteral("PVf_SbbyYpNew"));
            proc->addParam(QStringLiteral("@compid"), db::ParamType::Text, 2, db::ParamDir::Input,
                           dmod().CompID);
            proc->addParam(QStringLiteral("@factid"), db::ParamType::Text, 2, db::ParamDir::Input,
                           chooser.FactID);
            proc->addParam(QStringLiteral("@yymm"), db::ParamType::Text, 6, db::ParamDir::Input,
                           chooser.YearMonth);
            proc->addParam(QStringLiteral("@flag"), db::ParamType::Text, 1, db::ParamDir::Input,
                           QString::fromLatin1(flag));
            return proc;
        };
        try {
            auto existing = plan("1");
            existing->open();
            // A plan exists if the first result set has at least one row. The question is asked
            // only then, so a new month is generated without a prompt and a refusal leaves the old
            // plan alone.
            const bool exists = !existing->results().empty() && !existing->results()[0].rows.empty();
            if (!exists || ui::question(QString::fromUtf16(kOverwrite)) == ui::mbYes)
                plan("0")->execute();
        } catch (const db::DbError& e) {
            // A database error is shown here and goes no further, so the query below still runs.
            // It uses the choices in the query panel, not those of the chooser.
            ui::errorBox(e.message());
        }
    }
    spdQueryClick();
}

void TfrmVfSbbyyb::gdtvCellClick() {
    forms::TfrmBaseGrid::gdtvCellClick();
    applyMonthRule();
}

// Does nothing itself; the afterScroll handler of qryMain already applies the month rule when the
// focus moves.
void TfrmVfSbbyyb::gdtvFocusedRecordChanged() {}

void TfrmVfSbbyyb::gdtDetailColumn33PropertiesButtonClick() {
    // The month rule is tested again because the picker is given the dataset, not the grid column
    // that carries the read-only flag. An empty plan has no row to receive a code.
    if (editable_ && dstPlan.active() && !dstPlan.isEmpty())
        lib::PickMaintenanceGroupDS(dstPlan, QStringLiteral("code"));
}

void TfrmVfSbbyyb::btnMaterialClick() {
    if (!hasMonth())
        return;
    // Posting first puts the last edit into the database before the dialog opens; the dialog is
    // told only the month and factory, not the rows on screen.
    postRows();
    TfrmVfYpToQg dialog(this);
    dialog.YearMonth = qryMain.value(QStringLiteral("yymm")).toString().trimmed();
    dialog.FactID = qryMain.value(QStringLiteral("factid")).toString().trimmed();
    ui::runModal(dialog);
}

}  // namespace torva::fleet
