/*
 * Lists the strength tests of a period in the grid and draws them as a line chart on a second view
 * of the same rows. A query fills qryMain, which feeds both; the chart takes its records from the
 * grid, so sorting or filtering there changes the drawing too. Editing is hidden, and the two
 * dates are the only search terms.
 */
#include "quality/UQMStrengthJudge.h"

#include "framework/core/Udm.h"
#include "framework/ui/chart.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/gridview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::quality {

namespace {

constexpr char16_t kTestsSql[] =
    uR"(select SYRQ, BGBH, QDDJ, ZHBZQD, DDSJQD from QS_KYSY where SYRQ >= :bdate and SYRQ < :eafter
order by SYRQ, BGBH)";

}  // namespace

TfrmQMStrengthJudge::TfrmQMStrengthJudge(QWidget* parent) : forms::TfrmBaseGrid(parent) {
    setObjectName(QStringLiteral("frmQMStrengthJudge"));
    setWindowTitle(QStringLiteral("强度统计评定"));
    // The cast relies on the base form giving pnlQry a QHBoxLayout. Positions 0 to 3 put the
    // period ahead of whatever the panel already holds.
    auto* query = static_cast<QHBoxLayout*>(pnlQry->layout());
    bdate = new ui::DateEdit(pnlQry);
    bdate->setObjectName(QStringLiteral("bdate"));
    edate = new ui::DateEdit(pnlQry);
    edate->setObjectName(QStringLiteral("edate"));
    for (ui::DateEdit* d : {bdate, edate}) d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    query->insertWidget(0, new QLabel(QStringLiteral("试验日期"), pnlQry));
    query->insertWidget(1, bdate);
    query->insertWidget(2, new QLabel(QStringLiteral("至"), pnlQry));
    query->insertWidget(3, edate);

    gdtv->addColumns({{u"试验日期", u"SYRQ", 90},
                      {u"报告编号", u"BGBH", 120},
                      {u"强度等级", u"QDDJ", 70},
                      {u"折合150mm立方体强度(N/mm2)", u"ZHBZQD", 150},
                      {u"达设计等级的百分比%", u"DDSJQD", 120}});
    gdtv->column(0).displayFormat = QStringLiteral("yyyy-MM-dd");
    gdtv->applyColumns();

    tsChart = new QWidget(pgc1);
    tsChart->setObjectName(QStringLiteral("tsChart"));
    auto* chartLayout = new QVBoxLayout(tsChart);
    chtStrength = new ui::DataChart(
        ui::DataChart::Kind::Lines, QStringLiteral("BGBH"),
        {{QStringLiteral("ZHBZQD"), QStringLiteral("折合150mm立方体强度(N/mm2)")}}, tsChart);
    chtStrength->setObjectName(QStringLiteral("chtStrength"));
    chartLayout->addWidget(chtStrength);
    pgc1->addTab(tsChart, QStringLiteral("图表"));
    chtStrength->setDataset(&qryMain);
    // The chart asks for the visible records at each reload, so it must be told to reload when the
    // grid's order or filter changes, or it would keep the old selection.
    chtStrength->setRecords([this] { return gdtv->visibleRecords(); });
    for (auto signal : {&ui::GridTableView::sortingChanged, &ui::GridTableView::filterChanged})
        connect(gdtv, signal, chtStrength, &ui::DataChart::reload);

    // Only queries, prints and exports: the edit panel and the editing buttons stay hidden.
    pnlMain->hide();
    for (QToolButton* b : {spdAdd, spdAddSub, spdEdit, spdDelete, spdRefresh, spdSave, spdCancel}) {
        b->setProperty("Tag", 9);
        b->hide();
    }
}

// Presets the period from the first of the current month to today: shown on 18 May, it covers 1 to
// 18 May.
void TfrmQMStrengthJudge::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    const QDate today = QDate::currentDate();
    bdate->setValue(QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0)));
    edate->setValue(QDateTime(today, QTime(0, 0)));
}

void TfrmQMStrengthJudge::spdQueryClick() {
    // With either date missing the click does nothing and the earlier result stays.
    if (bdate->isEmpty() || edate->isEmpty())
        return;
    // The end is the midnight after the last day and is itself excluded, so tests from any hour of
    // that day count. Times within the chosen dates are ignored.
    dm().OpenBizQuery(QString::fromUtf16(kTestsSql), qryMain,
                      {{QStringLiteral("bdate"), QDateTime(bdate->value().date(), QTime(0, 0))},
                       {QStringLiteral("eafter"), QDateTime(edate->value().date().addDays(1), QTime(0, 0))}});
    // Called after the dataset is opened, so the buttons are set for the new result.
    SetBrowseButtons();
}

}  // namespace torva::quality
