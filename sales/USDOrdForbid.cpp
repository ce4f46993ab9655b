/*
 * Lets shipping bans be entered and changed directly in the list grid, with the detail panel
 * hidden. A query loads the bans through the base form, then reads the selectable contracts into
 * qryOrder and turns them into the lookups of the first two columns. When a row goes into an
 * editing state, the handler on stateChanged switches the toolbar.
 */
#include "sales/USDOrdForbid.h"

#include "framework/core/Udm.h"
#include "framework/ui/gridview.h"

#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

namespace torva::sales {

namespace {

// A contract that is closed later drops out of both lookups at the next query.
constexpr char16_t kOpenContractsSql[] =
    uR"(SELECT ordid,EngName  FROM sd_ordh WHERE closed='0' and ordchk='Y' order by ordid)";

}  // namespace

TfrmSDOrdForbid::TfrmSDOrdForbid(QWidget* parent) : forms::TfrmBaseGrid(parent), qryOrder(this) {
    setObjectName(QStringLiteral("frmSDOrdForbid"));
    setWindowTitle(QStringLiteral("合同禁排/解禁排作业"));
    qryOrder.setReadOnly(true);
    // Rows are written back by id, so the contract number of a stored ban can be changed like the
    // other fields.
    qryMain.setUpdateTable(QStringLiteral("SD_OrdForbid"), {QStringLiteral("id")});
    ui::GridColumn& order = gdtv->addColumn(QStringLiteral("合同单号"), QStringLiteral("ordid"), 110);
    order.editor = ui::EditorKind::LookupCombo;
    // This column shows the same ordid as the first one, but as the project name. It is read-only,
    // so the contract is chosen by number and the name follows.
    ui::GridColumn& project = gdtv->addColumn(QStringLiteral("工程名称"), QStringLiteral("ordid"), 180);
    project.editor = ui::EditorKind::LookupCombo;
    project.readOnly = true;
    gdtv->addColumn(QStringLiteral("出货截止日期"), QStringLiteral("ddate"), 100).editor =
        ui::EditorKind::Date;
    ui::GridColumn& kind = gdtv->addColumn(QStringLiteral("禁排类型"), QStringLiteral("typeflag"), 70);
    kind.editor = ui::EditorKind::Combo;
    kind.comboItems = {QStringLiteral("1"), QStringLiteral("2")};
    gdtv->addColumn(QStringLiteral("禁排说明"), QStringLiteral("memo"), 200);
    gdtv->addColumn(QStringLiteral("禁排标志"), QStringLiteral("useing"), 70).editor = ui::EditorKind::Check;
    gdtv->applyColumns();
    gdtv->setAutoEdit(false);
    gdtv->setAutoEdit(true);

    // The bans are kept in the list itself.
    pnlMain->hide();
    if (splMain->count() > 1)
        splMain->handle(1)->hide();
    btnList->setProperty("Tag", -1);
    btnList->hide();
    lblLegend = new QLabel(
        QStringLiteral("说明：【禁排类型】1：表示可收款金额未按时支付。2： 表示证件不完备       "), tsList);
    lblLegend->setObjectName(QStringLiteral("lblLegend"));
    lblLegend->setStyleSheet(QStringLiteral("color: blue"));
    static_cast<QVBoxLayout*>(tsList->layout())->addWidget(lblLegend);
    // Typing into the list starts an edit, so the toolbar offers save and cancel.
    connect(&qryMain, &db::Dataset::stateChanged, this, [this] {
        if (qryMain.editing())
            SetEditButtons();
    });
}

void TfrmSDOrdForbid::spdQueryClick() {
    forms::TfrmBaseGrid::spdQueryClick();
    if (!qryMain.active())
        return;
    dm().OpenBizQuery(QString::fromUtf16(kOpenContractsSql), qryOrder);
    std::vector<std::pair<QVariant, QString>> numbers, projects;
    // Both lists carry ordid as the value and differ in the text shown. If the contracts did not
    // open, the loop is skipped and both lookups become empty.
    for (int r = 0; qryOrder.active() && r < qryOrder.recordCount(); ++r) {
        numbers.emplace_back(qryOrder.cell(r, 0), qryOrder.cell(r, 0).toString());
        projects.emplace_back(qryOrder.cell(r, 0), qryOrder.cell(r, 1).toString());
    }
    gdtv->column(0).lookupItems = numbers;
    gdtv->column(1).lookupItems = projects;
    gdtv->applyColumns();
}

// The bans carry no row stamps.
void TfrmSDOrdForbid::qryMainBeforePost() {}

}  // namespace torva::sales
