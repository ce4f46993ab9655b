/*
 * Lays out a bar of twelve alert areas above a single grid with three columns. The tab pages are
 * empty widgets, and the grid is a sibling below them and not part of a page. No dataset is
 * attached and no signal connected here, so changing the tab leaves the grid as it is.
 */
#include "admin/UWnShowWarningInfo.h"

#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace torva::admin {

TfrmWnShowWarningInfo::TfrmWnShowWarningInfo(QWidget* parent) : forms::TfrmBase(parent) {
    setObjectName(QStringLiteral("frmWnShowWarningInfo"));
    setWindowTitle(QStringLiteral("显示预警信息"));
    auto* client = new QVBoxLayout(pnlClient);
    client->setContentsMargins(0, 0, 0, 0);
    pgcWarning = new QTabWidget(pnlClient);
    pgcWarning->setObjectName(QStringLiteral("pgcWarning"));
    for (const char16_t* page :
         {u"财务预警", u"销售预警", u"生产预警", u"信控预警", u"品质预警", u"原材预警", u"物料预警",
          u"维修预警", u"人资预警", u"固资预警", u"成本预警", u"应收预警"})
        pgcWarning->addTab(new QWidget(pgcWarning), QString::fromUtf16(page));
    // Limits the tab widget to the height of its bar, so the empty pages take no room and the
    // grid, with stretch 1, gets the rest.
    pgcWarning->setMaximumHeight(pgcWarning->tabBar()->sizeHint().height());
    client->addWidget(pgcWarning);
    auto* grid = new ui::Grid(pnlClient);
    gdtvWarning = grid->view();
    gdtvWarning->setObjectName(QStringLiteral("gdtvWarning"));
    gdtvWarning->addColumn(QStringLiteral("进货单号"), QStringLiteral("jhdh"), 120);
    gdtvWarning->addColumn(QStringLiteral("项次"), QStringLiteral("xc"), 60);
    gdtvWarning->addColumn(QStringLiteral("物料编码"), QStringLiteral("wlbm"), 120);
    gdtvWarning->applyColumns();
    client->addWidget(grid, 1);
}

}  // namespace torva::admin
