/*
 * Shows a contract read-only and lets the user edit its forecast deliveries, the SD_ords rows, in
 * a panel below. A query opens the contract through the base form; qryOrds follows it as a detail
 * of qryMain, and the grade lines in qryOrdb supply both the grade drop-down and the unit price of
 * a picked grade. The batch button has a stored procedure generate rows, after which the panel is
 * reread. strengthSeen_ carries the last known grade between the dataset events and applyGrade, so
 * that only a real change of grade touches the price.
 */
#include "sales/USDordShipPlan.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/dbnavigator.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"
#include "sales/salespub.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace torva::sales {

namespace {

constexpr char16_t kForecastSql[] =
    uR"(select * from SD_ords where ordid = :ordid order by saleyymm, strength)";

}  // namespace

TfrmSDordShipPlan::TfrmSDordShipPlan(QWidget* parent) : TfrmSDorderBase(parent, false), qryOrds(this) {
    setObjectName(QStringLiteral("frmSDordShipPlan"));
    setWindowTitle(QStringLiteral("合同按年月预估出货"));
    for (QToolButton* b : {spdAdd, spdEdit, spdDelete, spdSave, spdCancel, spdRefresh}) {
        b->setProperty("Tag", -1);
        b->hide();
    }
    // findChildren searches all levels, and the cast picks out the widgets that are also field
    // links; labels and plain containers are passed over.
    for (QWidget* panel : {pnlHead, pnlPay})
        for (QWidget* w : panel->findChildren<QWidget*>())
            if (auto* link = dynamic_cast<ui::FieldLink*>(w))
                link->keepReadOnly = true;
    btnCustid->setEnabled(false);
    // The grade lines are shown; surcharges and distances play no part in the forecast.
    for (QWidget* page : {tsOrdc, tsOrdg}) {
        // removeTab takes the page out of the tab bar without deleting it, so the base form's
        // pointers to the page and its controls stay valid.
        pgcDetail->removeTab(pgcDetail->indexOf(page));
        page->hide();
    }
    // The grade lines are locked in three ways: no navigator, no automatic editing and every
    // column read-only.
    navOrdb->hide();
    tvOrdb->setAutoEdit(false);
    for (int c = 0; c < tvOrdb->columnCount(); ++c) tvOrdb->column(c).readOnly = true;
    tvOrdb->applyColumns();

    pnlOrds = new QWidget(pnlMain);
    pnlOrds->setObjectName(QStringLiteral("pnlOrds"));
    auto* layout = new QVBoxLayout(pnlOrds);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QHBoxLayout;
    navOrds = new ui::DbNavigator(pnlOrds);
    navOrds->setObjectName(QStringLiteral("navOrds"));
    navOrds->setDataset(&qryOrds);
    bar->addWidget(navOrds);
    bar->addWidget(new QLabel(QStringLiteral("截止到【有效日期】"), pnlOrds));
    btnBatAdd = new QPushButton(QStringLiteral("批量增加年月资料"), pnlOrds);
    btnBatAdd->setObjectName(QStringLiteral("btnBatAdd"));
    bar->addWidget(btnBatAdd);
    bar->addStretch();
    layout->addLayout(bar);
    auto* grid = new ui::Grid(pnlOrds);
    tvOrds = grid->view();
    tvOrds->setObjectName(QStringLiteral("tvOrds"));
    tvOrds->setDataset(&qryOrds);
    tvOrds->setAutoEdit(true);
    // The grade has to stay the first column, because followGrades fills its list through
    // column(0).
    tvOrds->addColumn(QStringLiteral("强度"), QStringLiteral("strength"), 90).editor =
        ui::EditorKind::LookupCombo;
    tvOrds->addColumn(QStringLiteral("单价"), QStringLiteral("uniprice"), 80).alignment =
        Qt::AlignRight | Qt::AlignVCenter;
    ui::GridColumn& month = tvOrds->addColumn(QStringLiteral("销货年月"), QStringLiteral("saleyymm"), 80);
    month.editor = ui::EditorKind::Combo;
    month.comboItems = lib::YearMonths();
    for (const auto& [caption, field] :
         {std::pair{u"销售方量", "saleqty"}, std::pair{u"销售金额", "saleamt"}})
        tvOrds->addColumn(QString::fromUtf16(caption), QString::fromLatin1(field), 90).alignment =
            Qt::AlignRight | Qt::AlignVCenter;
    tvOrds->applyColumns();
    layout->addWidget(grid, 1);
    pnlMain->layout()->addWidget(pnlOrds);
    // The cast relies on the base form having given pnlMain a vertical box layout. The stretch
    // factor lets the forecast panel take the spare height.
    static_cast<QVBoxLayout*>(pnlMain->layout())->setStretchFactor(pnlOrds, 1);

    qryOrds.setConnection(&dm().dbcon);
    qryOrds.setSQL(QString::fromUtf16(kForecastSql));
    // Changes are written back by id, as the same contract, month and grade need not identify a
    // single row.
    qryOrds.setUpdateTable(QStringLiteral("SD_ords"), {QStringLiteral("id")});
    // Feeds the :ordid parameter from the current contract, so the panel shows that contract's
    // forecast only.
    qryOrds.setMaster(&qryMain, {{QStringLiteral("ordid"), QStringLiteral("ordid")}});
    // A new row gets the contract number here; without it the row would not match the where clause
    // and would be gone after the next reread.
    qryOrds.onNewRecord.add([this](db::Dataset& d) {
        if (qryMain.active() && !qryMain.isEmpty())
            d.setValue(QStringLiteral("ordid"), qryMain.value(QStringLiteral("ordid")));
    });
    for (auto* event : {&qryOrds.afterScroll, &qryOrds.afterOpen, &qryOrds.afterEdit, &qryOrds.afterInsert,
                        &qryOrds.afterCancel, &qryOrds.afterPost})
        event->add([this](db::Dataset& d) {
            // Remembers the grade the row has on arrival, or after an edit starts, is cancelled or
            // posted. Without this, moving from a C30 row to a C35 row would look like picking a
            // new grade and could overwrite a price entered by hand. The editing() test covers a
            // first row being inserted into an empty set.
            strengthSeen_ = d.active() && (!d.isEmpty() || d.editing())
                                ? d.value(QStringLiteral("strength")).toString().trimmed()
                                : QString();
        });
    connect(&qryOrds, &db::Dataset::rowChanged, this, [this] { applyGrade(); });
    // A row the user goes to is being edited.
    connect(tvOrds, &QAbstractItemView::clicked, this, [this] {
        // The tests skip a closed or empty set and a row already in edit, so a second click does
        // not restart the edit.
        forms::runHandler([this] {
            if (qryOrds.active() && !qryOrds.isEmpty() && !qryOrds.editing())
                qryOrds.edit();
        });
    });
    // The grade list follows the contract's grade lines.
    connect(&qryOrdb, &db::Dataset::reset, this, [this] { followGrades(); });
    connect(btnBatAdd, &QPushButton::clicked, this,
            [this] { forms::runHandler([this] { btnBatAddClick(); }); });
}

void TfrmSDordShipPlan::spdQueryClick() {
    QString condition;
    db::Params params;
    // A rejected condition ends the query before anything is reopened, so the contract on screen
    // stays.
    if (!ContractQueryCondition(edtOrdid->text().trimmed(), edtDate->text().trimmed(), qryMain, condition,
                                params))
        return;
    OpenOrders(condition, params);
    // The detail set is opened by hand the first time; later queries find it active and following
    // qryMain.
    if (qryMain.active() && !qryOrds.active())
        qryOrds.open();
    followGrades();
}

// Rebuilds the grade choices from the contract's grade lines, with stgid serving as both value and
// caption. With qryOrdb closed the list becomes empty, so grades of the previous contract do not
// linger.
void TfrmSDordShipPlan::followGrades() {
    std::vector<std::pair<QVariant, QString>> items;
    for (int r = 0; qryOrdb.active() && r < qryOrdb.recordCount(); ++r) {
        const QString stgid = qryOrdb.cell(r, qryOrdb.fieldIndex(QStringLiteral("stgid"))).toString();
        items.emplace_back(stgid, stgid);
    }
    tvOrds->column(0).lookupItems = items;
    tvOrds->applyColumns();
}

// Picking a grade takes the grade line's product code and its unit price.
void TfrmSDordShipPlan::applyGrade() {
    // rowChanged also arrives while merely browsing; the price may be written only into a row in
    // edit.
    if (!qryOrds.editing())
        return;
    const QString strength = qryOrds.value(QStringLiteral("strength")).toString().trimmed();
    if (strength == strengthSeen_)
        return;
    // Stored before the price is set, so if that write raises rowChanged again, the nested call
    // finds the grade unchanged and returns. It also lets the user overtype the price afterwards:
    // with the grade still C35, nothing is copied again.
    strengthSeen_ = strength;
    // The first line with the same trimmed grade wins. If none matches, the price already in the
    // row stays.
    for (int r = 0; qryOrdb.active() && r < qryOrdb.recordCount(); ++r)
        if (qryOrdb.cell(r, qryOrdb.fieldIndex(QStringLiteral("stgid"))).toString().trimmed() == strength) {
            qryOrds.setValue(QStringLiteral("uniprice"),
                             qryOrdb.cell(r, qryOrdb.fieldIndex(QStringLiteral("uniprice"))));
            return;
        }
}

// Has sd_batPreShip generate the forecast rows for the current contract. The plant comes from
// dm(), not from the contract row, and ordh38 is passed as the end date named in the label beside
// the button.
void TfrmSDordShipPlan::btnBatAddClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    db::StoredProc proc(dm().dbcon, QStringLiteral("sd_batPreShip"));
    proc.addParam(QStringLiteral("@factid"), db::ParamType::Text, 2, db::ParamDir::Input, dm().FactID);
    proc.addParam(QStringLiteral("@ordid"), db::ParamType::Text, 12, db::ParamDir::Input,
                  qryMain.value(QStringLiteral("ordid")).toString().trimmed());
    proc.addParam(QStringLiteral("@validdate"), db::ParamType::Text, 8, db::ParamDir::Input,
                  qryMain.value(QStringLiteral("ordh38")).toString().trimmed());
    // On failure the success message and the reread are both skipped.
    if (!dm().RunShowingErrors(proc))
        return;
    ui::information(QStringLiteral("生成成功！"));
    // The procedure writes on the server, so the set has to be reopened before its rows can be
    // seen.
    qryOrds.close();
    qryOrds.open();
}

// Sets the controls to the contract's state: both audit buttons are off whatever the state, and
// the grade tab is disabled once ordchk is Y. With no contract loaded the state counts as
// unconfirmed.
void TfrmSDordShipPlan::FollowOrderState() {
    const bool confirmed = qryMain.active() && !qryMain.isEmpty() &&
                           qryMain.value(QStringLiteral("ordchk")).toString().trimmed() == QLatin1String("Y");
    spdAudit->setEnabled(false);
    spdAntiAudit->setEnabled(false);
    tsOrdb->setEnabled(!confirmed);
}

}  // namespace torva::sales
