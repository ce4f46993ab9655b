/*
 * Keeps the list of raw materials with their editors and, below them, the month-by-month
 * settlement figures of one material. A click in the list or the start of a new material leads to
 * showHistory, which reopens qryHistory for one matid. The figure grid and the chart are both
 * bound to qryHistory, so that single query updates the two pages together. The history is for
 * reading only; the rows shown here come from settlements made elsewhere.
 */
#include "materials/UMMmaterial.h"

#include "framework/core/Udm.h"
#include "framework/ui/chart.h"
#include "framework/ui/grid.h"
#include "materials/materialspub.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace torva::materials {

namespace {

// Sorting by calcyymm puts the oldest settlement first, so the grid reads downwards in time and
// the chart gets its points in month order. The inner join drops lines without a settlement
// header, which would have no month to show.
constexpr char16_t kHistorySql[] =
    uR"(select c.calcyymm, b.lastqty, b.lastprice, b.lastcost, b.inqty, b.inprice, b.incost,
  b.useqty, b.useprice, b.usecost, b.nowqty, b.nowprice, b.nowcost
from MM_Calcb b join MM_Calc c on c.calcid = b.calcid
where b.matid = :matid
order by c.calcyymm)";

}  // namespace

TfrmMMmaterial::TfrmMMmaterial(QWidget* parent) : forms::TfrmBaseGrid(parent), qryHistory(this) {
    setObjectName(QStringLiteral("frmMMmaterial"));
    setWindowTitle(QStringLiteral("原料设定"));
    gdtv->addColumns({{u"原料代号", u"matid", 80},
                      {u"原料名称", u"matname", 140},
                      {u"原料规格", u"matSpec", 120},
                      {u"原料类别", u"matType", 80},
                      {u"计量单位", u"imunit", 60}});

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    ui::EditorGrid block = editorBlock(editors, dsMain);
    // The closing true on the editors marks their fields as required.
    dbedtMatid = block.add<ui::DbEdit>(0, 0, QStringLiteral("原料代号"), QStringLiteral("matid"), true);
    dbedtMatid->keyField = true;
    dbedtMatname = block.add<ui::DbEdit>(0, 1, QStringLiteral("原料名称"), QStringLiteral("matname"), true);
    dbedtMatSpec = block.add<ui::DbEdit>(1, 0, QStringLiteral("原料规格"), QStringLiteral("matSpec"), true);
    dbcbbMatType =
        block.add<ui::DbComboBox>(1, 1, QStringLiteral("原料类别"), QStringLiteral("matType"), true);
    dbcbbImunit = block.add<ui::DbComboBox>(2, 0, QStringLiteral("计量单位"), QStringLiteral("imunit"), true);
    dbcbbMatType->addItems({QStringLiteral("水泥"), QStringLiteral("黄砂"), QStringLiteral("石子"),
                            QStringLiteral("粉煤灰"), QStringLiteral("矿粉"), QStringLiteral("掺合料"),
                            QStringLiteral("外加剂"), QStringLiteral("水")});
    // T is the sole unit on offer, and spdAddClick presets the same value. A change of the unit
    // here has to be made there too.
    dbcbbImunit->addItem(QStringLiteral("T"));
    panel->addWidget(editors);

    pgcHistory = new QTabWidget(pnlMain);
    pgcHistory->setObjectName(QStringLiteral("pgcHistory"));
    auto* figures = new QWidget(pgcHistory);
    auto* figuresLayout = new QVBoxLayout(figures);
    figuresLayout->setContentsMargins(0, 0, 0, 0);
    auto* grid = new ui::Grid(figures);
    gdtvHistory = grid->view();
    gdtvHistory->setObjectName(QStringLiteral("gdtvHistory"));
    gdtvHistory->setDataset(&qryHistory);
    gdtvHistory->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The figures come in four groups of quantity, price and amount: opening, received, used and
    // closing. Their field names must match the columns selected by kHistorySql.
    const std::pair<const char16_t*, const char16_t*> columns[] = {
        {u"结算年月", u"calcyymm"}, {u"期初数量", u"lastqty"}, {u"期初单价", u"lastprice"},
        {u"期初金额", u"lastcost"}, {u"进料数量", u"inqty"},   {u"进料单价", u"inprice"},
        {u"进料金额", u"incost"},   {u"耗用数量", u"useqty"},  {u"耗用单价", u"useprice"},
        {u"耗用金额", u"usecost"},  {u"结存数量", u"nowqty"},  {u"结存单价", u"nowprice"},
        {u"结存金额", u"nowcost"}};
    for (const auto& [caption, field] : columns) {
        ui::GridColumn& c =
            gdtvHistory->addColumn(QString::fromUtf16(caption), QString::fromUtf16(field), 80);
        // The month is a label and keeps the default alignment; the figures are set right so that
        // their digits line up.
        if (c.fieldName != QStringLiteral("calcyymm"))
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    figuresLayout->addWidget(grid);
    pgcHistory->addTab(figures, QStringLiteral("每月结算单价"));
    // The chart takes its x axis from calcyymm and draws two lines, so kHistorySql must go on
    // selecting nowcost and nowqty even if the grid no longer shows them.
    chtHistory = new ui::DataChart(ui::DataChart::Kind::Lines, QStringLiteral("calcyymm"),
                                   {{QStringLiteral("nowcost"), QStringLiteral("金额")},
                                    {QStringLiteral("nowqty"), QStringLiteral("当月数量")}},
                                   pgcHistory);
    chtHistory->setObjectName(QStringLiteral("chtHistory"));
    chtHistory->setDataset(&qryHistory);
    qryHistory.setReadOnly(true);
    pgcHistory->addTab(chtHistory, QStringLiteral("图表"));
    panel->addWidget(pgcHistory, 1);
}

// A new material is in use at once, so the supplier products offer it. It has no history yet: the
// figures and the chart of the material shown before go.
void TfrmMMmaterial::spdAddClick() {
    forms::TfrmBaseGrid::spdAddClick();
    // The presets below belong to a new row only. If the base class did not start an insert, the
    // current material must stay untouched.
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    qryMain.setValue(QStringLiteral("imunit"), QStringLiteral("T"));
    qryMain.setValue(QStringLiteral("useing"), QStringLiteral("1"));
    // The new row normally has no matid yet, so the query matches nothing and empties both pages.
    showHistory(db::text(qryMain, "matid"));
}

// The base class handles the click first; the code is then read from the editor and trimmed, so
// that padding from the database does not get into the query.
void TfrmMMmaterial::gdtvCellClick() {
    forms::TfrmBaseGrid::gdtvCellClick();
    showHistory(dbedtMatid->text().trimmed());
}

// Reopens the one dataset behind the grid and the chart. The material code is bound as a
// parameter, so quotes in it cannot break the statement, and an unknown code simply gives an empty
// history.
void TfrmMMmaterial::showHistory(const QString& matid) {
    dm().OpenBizQuery(QString::fromUtf16(kHistorySql), qryHistory, {{QStringLiteral("matid"), matid}});
}

}  // namespace torva::materials
