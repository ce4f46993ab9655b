/*
 * Shows the change history in the shared contract form, with the contract list, header and line
 * pages reshaped for reading. The constructor swaps the list columns, adds the history fields and
 * locks every bound field and line grid. A query then builds its condition, opens the history,
 * opens the line sets and the plant list if they are still closed, and sets the buttons and pages
 * for the current row. Add, edit and delete are overridden with empty bodies, so the base actions
 * never run from here.
 */
#include "sales/USDorder_ChangeQry.h"

#include "framework/core/Udm.h"
#include "framework/ui/dbform.h"
#include "framework/ui/dbnavigator.h"
#include "framework/ui/gridview.h"
#include "sales/salespub.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace torva::sales {

namespace {

// The records with the confirmation and closing of their contract as it stands now.
constexpr char16_t kHistorySql[] =
    uR"(select * from (select h.*, (select o.ordchk from SD_Ordh o where o.ordid = h.ordid) as ordchk,
  (select o.closed from SD_Ordh o where o.ordid = h.ordid) as closed
from sd_Ordhtx h) x where 1 = 1)";
// The query condition is put between the two texts. It follows "where 1 = 1", so each part of it
// has to begin with "and". The outer select lets a condition name ordchk and closed like ordinary
// columns.
constexpr char16_t kHistoryOrder[] = uR"( order by ordid, ordtxid)";
// The plant master keeps no in-use flag: every plant is offered.
constexpr char16_t kPlantsSql[] = uR"(select factid, factname from pub_factory order by factid)";

}  // namespace

TfrmSDorder_ChangeQry::TfrmSDorder_ChangeQry(QWidget* parent)
    : TfrmSDorderBase(parent, false), qryPlants(this) {
    setObjectName(QStringLiteral("frmSDorder_ChangeQry"));
    setWindowTitle(QStringLiteral("合同异动资料维护"));
    qryMain.setReadOnly(true);
    qryPlants.setReadOnly(true);
    // The list shows history records, so the columns set up by the base are dropped before the new
    // ones are added.
    gdtv->clearColumns();
    gdtv->addColumns({{u"合同异动编号", u"ordtxid", 120},
                      {u"合同编号", u"ordid", 100},
                      {u"异动原因", u"otxmemo", 160},
                      {u"异动生效日期", u"ordtxdate", 90},
                      {u"异动人", u"updid", 70},
                      {u"异动日期时间", u"updtime", 140},
                      {u"工程名称", u"EngName", 160}});
    gdtv->applyColumns();

    ui::EditorGrid head(static_cast<QGridLayout*>(pnlHead->layout()), &dsMain, 3, QStringLiteral("edt"));
    head.setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    head.add<ui::DbEdit>(9, 0, QStringLiteral("合同异动编号"), QStringLiteral("ordtxid"));
    head.add<ui::DbEdit>(9, 1, QStringLiteral("异动人"), QStringLiteral("updid"));
    head.add<ui::DbEdit>(9, 2, QStringLiteral("异动日期时间"), QStringLiteral("updtime"));
    head.add<ui::DbEdit>(10, 0, QStringLiteral("异动原因"), QStringLiteral("otxmemo"), false, 2);
    head.add<ui::DbEdit>(10, 2, QStringLiteral("超量比例"), QStringLiteral("ordh45"));
    // A change record names the plant that signed it; the contract screen calls it 签约单位.
    if (QLabel* plant = ui::labelOf(edtordfactid))
        plant->setText(QStringLiteral("签约厂别"));
    // Runs after the history fields have been added to pnlHead, so they are locked along with the
    // inherited ones. Tag 0 takes the required mark off a field, as nothing is entered here.
    for (QWidget* panel : {pnlHead, pnlPay})
        for (QWidget* w : panel->findChildren<QWidget*>())
            if (auto* link = dynamic_cast<ui::FieldLink*>(w)) {
                link->keepReadOnly = true;
                w->setProperty("Tag", 0);
            }
    btnCustid->setEnabled(false);
    pgcDetail->setTabText(pgcDetail->indexOf(tsOrdc), QStringLiteral("单价加价"));
    pgcDetail->removeTab(pgcDetail->indexOf(tsOrdg));
    tsOrdg->hide();
    for (ui::DbNavigator* navigator : {navOrdb, navOrdc, navOrdg}) navigator->hide();
    for (ui::GridTableView* view : {tvOrdb, tvOrdc}) {
        view->setAutoEdit(false);
        for (int c = 0; c < view->columnCount(); ++c) view->column(c).readOnly = true;
        view->applyColumns();
    }
}

void TfrmSDorder_ChangeQry::spdQueryClick() {
    QString condition;
    db::Params params;
    // A refused number or date ends the query here, and the records listed before stay as they
    // are.
    if (!ContractQueryCondition(edtOrdid->text().trimmed(), edtDate->text().trimmed(), qryMain, condition,
                                params))
        return;
    dm().OpenBizQuery(QString::fromUtf16(kHistorySql) + condition + QString::fromUtf16(kHistoryOrder),
                      qryMain, params);
    if (!qryMain.active())
        return;
    SetBrowseButtons();
    // Opened with the first successful query; later queries find them active and leave them open.
    for (db::Dataset* lines : {&qryOrdb, &qryOrdc})
        if (!lines->active())
            lines->open();
    // The plants are loaded once and kept for later queries. If opening them failed, the next
    // query tries again.
    if (!qryPlants.active()) {
        dm().OpenBizQuery(QString::fromUtf16(kPlantsSql), qryPlants);
        std::vector<std::pair<QVariant, QString>> items = ui::lookupItems(qryPlants);
        edtordfactid->setItems(items);
    }
    FollowOrderState();
}

// The history is written by the server only.
void TfrmSDorder_ChangeQry::spdAddClick() {}
void TfrmSDorder_ChangeQry::spdEditClick() {}
void TfrmSDorder_ChangeQry::spdDeleteClick() {}

// With ordchk "Y" both line pages are disabled. An empty list, or a record whose contract no
// longer exists and so yields a null ordchk, leaves them enabled; the grids still take no input,
// because the constructor made their columns read only.
void TfrmSDorder_ChangeQry::FollowOrderState() {
    const bool confirmed = qryMain.active() && !qryMain.isEmpty() &&
                           qryMain.value(QStringLiteral("ordchk")).toString().trimmed() == QLatin1String("Y");
    spdAudit->setEnabled(false);
    spdAntiAudit->setEnabled(false);
    for (QWidget* page : {tsOrdb, tsOrdc}) page->setEnabled(!confirmed);
}

}  // namespace torva::sales
