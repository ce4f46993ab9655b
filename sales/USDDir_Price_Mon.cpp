/*
 * Shows products with their list prices and, below, the current product's prices per plant and
 * month. The constructor links qryPriceA to qryMain by stgid, so the lower grid follows the
 * current product. FormShow gives qryPriceA its connection, and spdQueryClick opens it once the
 * base query has opened the product list. Changes reported by dsMain reach followEditState, which
 * lets the lower grid take changes in step with the product.
 */
#include "sales/USDDir_Price_Mon.h"

#include "framework/core/Udm.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace torva::sales {

namespace {

// The master link supplies :stgid. The latest month comes first, and the plants of one month stay
// together.
constexpr char16_t kPriceASql[] =
    uR"(select * from SD_PriceA where stgid = :stgid order by yyyymm desc, factid)";
constexpr char16_t kFactorySql[] = uR"(SELECT  FACTID,FACTNAME FROM pub_FACTORY )";
constexpr char16_t kStrengthSql[] = uR"(select strength from pub_strength order by strength)";

}  // namespace

TfrmSDDir_Price_Mon::TfrmSDDir_Price_Mon(QWidget* parent)
    : forms::TfrmBaseGrid(parent), qryPriceA(this), qryFactory(this) {
    setObjectName(QStringLiteral("frmSDDir_Price_Mon"));
    setWindowTitle(QStringLiteral("报价单"));
    gdtv->addColumn(QStringLiteral("商品代号"), QStringLiteral("stgid"), 90);
    gdtv->addColumn(QStringLiteral("强度"), QStringLiteral("strength"), 80);
    gdtv->addColumn(QStringLiteral("牌价"), QStringLiteral("stdprice"), 80).alignment =
        Qt::AlignRight | Qt::AlignVCenter;
    gdtv->addColumn(QStringLiteral("建议价"), QStringLiteral("sugprice"), 80).alignment =
        Qt::AlignRight | Qt::AlignVCenter;

    auto* layout = new QVBoxLayout(pnlMain);
    auto* fields = new QWidget(pnlMain);
    auto* form = new QFormLayout(fields);
    edtStgid = ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("商品代号："), QStringLiteral("edtStgid"),
                                           &dsMain, QStringLiteral("stgid"), true);
    edtStgid->setMaxLength(12);
    edtStgid->keyField = true;
    cbStrength = ui::addDbEditor<ui::DbComboBox>(form, QStringLiteral("强度："), QStringLiteral("cbStrength"),
                                                 &dsMain, QStringLiteral("strength"), true);
    cbStrength->setEditable(true);
    edtStdPrice = ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("标准价："), QStringLiteral("edtStdPrice"),
                                              &dsMain, QStringLiteral("stdprice"), true);
    edtSugPrice = ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("建议价："), QStringLiteral("edtSugPrice"),
                                              &dsMain, QStringLiteral("sugprice"));
    layout->addWidget(fields);

    pgcDetail = new QTabWidget(pnlMain);
    pgcDetail->setObjectName(QStringLiteral("pgcDetail"));
    tsPriceA = new QWidget(pgcDetail);
    auto* detail = new QVBoxLayout(tsPriceA);
    detail->setContentsMargins(0, 0, 0, 0);
    grdPriceA = new ui::Grid(tsPriceA);
    tvPriceA = grdPriceA->view();
    tvPriceA->setObjectName(QStringLiteral("tvPriceA"));
    tvPriceA->setDataset(&qryPriceA);
    // The plant has to stay column 0 and the month column 1, because spdQueryClick and FormShow
    // fill their choices by position.
    ui::GridColumn& factory = tvPriceA->addColumn(QStringLiteral("厂别"), QStringLiteral("factid"), 110);
    factory.editor = ui::EditorKind::LookupCombo;
    tvPriceA->addColumn(QStringLiteral("年月"), QStringLiteral("yyyymm"), 80).editor = ui::EditorKind::Combo;
    tvPriceA->addColumn(QStringLiteral("非泵单价"), QStringLiteral("ndprice"), 80).alignment =
        Qt::AlignRight | Qt::AlignVCenter;
    // The three pump prices belong to the view but start hidden, so ndprice is the one price
    // column on display.
    for (const auto& [caption, field] : {std::pair{u"固定泵单价", "fprice"}, std::pair{u"短泵单价", "sprice"},
                                         std::pair{u"长泵单价", "lprice"}})
        tvPriceA->addColumn(QString::fromUtf16(caption), QString::fromLatin1(field), 80).visible = false;
    tvPriceA->addColumn(QStringLiteral("备注"), QStringLiteral("memo"), 160);
    tvPriceA->setNewItemRowVisible(true);
    tvPriceA->setAppendingAllowed(true);
    // The grid starts locked although it has a row for new items; followEditState unlocks it.
    tvPriceA->setAutoEdit(false);
    detail->addWidget(grdPriceA);
    pgcDetail->addTab(tsPriceA, QStringLiteral("类别明细"));
    layout->addWidget(pgcDetail, 1);

    qryPriceA.setSQL(QString::fromUtf16(kPriceASql));
    qryPriceA.setMaster(&qryMain, {{QStringLiteral("stgid"), QStringLiteral("stgid")}});
    // The stgid is not a column of this grid, so a new line takes it from the current product.
    // Without a current product it stays unset.
    qryPriceA.onNewRecord.add([this](db::Dataset& lines) {
        if (qryMain.active() && !qryMain.isEmpty())
            lines.setValue(QStringLiteral("stgid"), qryMain.value(QStringLiteral("stgid")));
    });
    // A plant price belongs to a product that is already stored.
    qryPriceA.beforePost.add([this](db::Dataset&) {
        // A product still being inserted can be cancelled or get another stgid, which would leave
        // its price lines without a master. A stored product that is being edited passes this
        // check.
        if (qryMain.state() == db::Dataset::State::Insert)
            throw db::RefusedError(QStringLiteral("请先保存!"));
        if (qryPriceA.value(QStringLiteral("factid")).toString().trimmed().isEmpty() ||
            qryPriceA.value(QStringLiteral("yyyymm")).toString().trimmed().isEmpty())
            throw db::RefusedError(QStringLiteral("厂别和年月不能为空！"));
    });
    // The plant prices take changes while the product does: after 新增 or 修改.
    connect(&dsMain, &ui::DataSource::changed, this, [this] { followEditState(); });
}

// Carries the edit state of dsMain over to the price grid. A closed or empty product list locks
// the grid, since a new line would find no stgid to take.
void TfrmSDDir_Price_Mon::followEditState() {
    tvPriceA->setAutoEdit(dsMain.autoEdit() && qryMain.active() && !qryMain.isEmpty());
}

// Sets the connection that qryPriceA needs before spdQueryClick can open it, and fills the choices
// for month and strength.
void TfrmSDDir_Price_Mon::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    qryPriceA.setConnection(&dm().dbcon);
    tvPriceA->column(1).comboItems = lib::YearMonths();
    dm().FillComboItems(QString::fromUtf16(kStrengthSql), cbStrength);
    cbStrength->refresh();
}

void TfrmSDDir_Price_Mon::spdQueryClick() {
    forms::TfrmBaseGrid::spdQueryClick();
    if (!qryMain.active())
        return;
    // A later query finds the prices open and leaves their refresh to the master link.
    if (!qryPriceA.active())
        qryPriceA.open();
    // The plants are read once and kept while qryFactory stays open. Each item pairs FACTID, the
    // value held in factid, with FACTNAME, the text shown.
    if (!qryFactory.active()) {
        dm().OpenBizQuery(QString::fromUtf16(kFactorySql), qryFactory);
        std::vector<std::pair<QVariant, QString>> items;
        for (int row = 0; row < qryFactory.recordCount(); ++row)
            items.emplace_back(qryFactory.cell(row, 0), qryFactory.cell(row, 1).toString());
        tvPriceA->column(0).lookupItems = items;
        tvPriceA->applyColumns();
    }
    followEditState();
}

}  // namespace torva::sales
