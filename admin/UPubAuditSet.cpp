/*
 * Edits audit workflow types in the base grid form and the steps of the current type on an extra
 * page. The constructor builds the widgets; FormCreate then gives qryFlow its connection, SQL and
 * link to qryMain, so nothing may open qryFlow before that. From there the steps follow the
 * current type, and spdQueryClick reopens them after a query. Deleting a type runs through two
 * handlers that pass its number on in deletedType_.
 */
#include "admin/UPubAuditSet.h"

#include "framework/core/Udm.h"
#include "framework/ui/dbform.h"
#include "framework/ui/dbnavigator.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"

#include <QFormLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace torva::admin {

namespace {

constexpr char16_t kStepsSql[] =
    uR"(select * from SYS_WorkFlowSetupA where FlowTypeNO = :FlowtypeNO order by FlowNO)";
constexpr char16_t kDropStepsSql[] = uR"(delete from SYS_WorkFlowSetupA where FlowTypeNO = :type)";

}  // namespace

TfrmPubAuditSet::TfrmPubAuditSet(QWidget* parent) : forms::TfrmBaseGrid(parent), qryFlow(this) {
    setObjectName(QStringLiteral("frmPubAuditSet"));
    setWindowTitle(QStringLiteral("审核流程设置"));
    gdtv->addColumn(QStringLiteral("工作流编号"), QStringLiteral("FlowtypeNO"), 90);
    gdtv->addColumn(QStringLiteral("工作流名称"), QStringLiteral("FlowtypeName"), 140);
    gdtv->addColumn(QStringLiteral("备注"), QStringLiteral("memo"), 200);

    auto* form = new QFormLayout(pnlMain);
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("工作流编号"), QStringLiteral("edtFlowtypeNO"), &dsMain,
                                QStringLiteral("FlowtypeNO"), true)
        ->keyField = true;
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("工作流名称"), QStringLiteral("edtFlowtypeName"),
                                &dsMain, QStringLiteral("FlowtypeName"), true);
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("备注"), QStringLiteral("edtmemo"), &dsMain,
                                QStringLiteral("memo"));

    tsFlow = new QWidget(pgc1);
    tsFlow->setObjectName(QStringLiteral("tsFlow"));
    auto* page = new QVBoxLayout(tsFlow);
    page->setContentsMargins(2, 2, 2, 2);
    navFlow = new ui::DbNavigator(tsFlow);
    navFlow->setObjectName(QStringLiteral("navFlow"));
    navFlow->setDataset(&qryFlow);
    page->addWidget(navFlow);
    auto* grid = new ui::Grid(tsFlow);
    gdtvFlow = grid->view();
    gdtvFlow->setObjectName(QStringLiteral("gdtvFlow"));
    gdtvFlow->setDataset(&qryFlow);
    gdtvFlow->setAutoEdit(true);
    for (const auto& [caption, field] : {std::pair{u"流程编号", u"FlowNO"},
                                         {u"流程名称", u"FlowName"},
                                         {u"上级流程编号", u"PriorFlowNO"},
                                         {u"下级流程编号", u"NextFlowNO"},
                                         {u"备注", u"FactQty"}})
        gdtvFlow->addColumn(QString::fromUtf16(caption), QString::fromUtf16(field), 100);
    page->addWidget(grid, 1);
    pgc1->addTab(tsFlow, QStringLiteral("具体流程设计"));
}

void TfrmPubAuditSet::FormCreate() {
    forms::TfrmBaseGrid::FormCreate();
    qryFlow.setConnection(&dm().dbcon);
    qryFlow.setSQL(QString::fromUtf16(kStepsSql));
    // Both sides of the pair are FlowtypeNO: the field of the current type fills the parameter of
    // the same name in kStepsSql.
    qryFlow.setMaster(&qryMain, {{QStringLiteral("FlowtypeNO"), QStringLiteral("FlowtypeNO")}});
    // A step added while no type is loaded gets no type number here.
    qryFlow.onNewRecord.add([this](db::Dataset& d) {
        if (qryMain.active() && !qryMain.isEmpty())
            d.setValue(QStringLiteral("FlowTypeNO"), qryMain.value(QStringLiteral("FlowtypeNO")));
    });
    // The number is kept before the delete, because afterwards the type's row is gone and qryMain
    // may stand on another type, whose steps would then be deleted.
    qryMain.beforeDelete.add(
        [this](db::Dataset& d) { deletedType_ = d.fieldByName(QStringLiteral("FlowtypeNO")).asString(); });
    // Uses the number kept above; the refresh then drops the removed steps from the grid.
    qryMain.afterDelete.add([this](db::Dataset&) {
        dm().dbcon.exec(QString::fromUtf16(kDropStepsSql), {{QStringLiteral("type"), deletedType_}});
        if (qryFlow.active())
            qryFlow.refresh();
    });
}

void TfrmPubAuditSet::spdQueryClick() {
    forms::TfrmBaseGrid::spdQueryClick();
    if (qryMain.active()) {
        // Closes the steps before changing the parameter. With no types found the parameter is
        // null, and since FlowTypeNO = null matches no row, the page opens empty instead of
        // keeping the steps of an earlier query.
        qryFlow.close();
        qryFlow.setParam(QStringLiteral("FlowtypeNO"),
                         qryMain.isEmpty() ? QVariant() : qryMain.value(QStringLiteral("FlowtypeNO")));
        qryFlow.open();
    }
}

}  // namespace torva::admin
