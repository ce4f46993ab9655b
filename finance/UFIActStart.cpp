/*
 * Builds a grid of account lines with fixed columns and an optional footer of sums, and a screen
 * that shows such a grid without sums. The grid gets no dataset here, so a caller that wants rows
 * binds the returned view itself.
 */
#include "finance/UFIActStart.h"

#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"

#include <QVBoxLayout>

namespace torva::finance {

ui::GridTableView* addAccountLinesGrid(QWidget* parent, QVBoxLayout* layout, bool footerSums) {
    auto* grid = new ui::Grid(parent);
    ui::GridTableView* view = grid->view();
    view->addColumns({{u"科目代号", u"acid", 80},
                      {u"科目名称", u"acname", 120},
                      {u"交易原因", u"reason", 80},
                      {u"币别代号", u"currency", 60},
                      {u"部门名称", u"deptname", 90},
                      {u"来源单号", u"sourceno", 90},
                      {u"借或贷", u"orientation", 50},
                      {u"贷方金额", u"credit", 90},
                      {u"借方金额", u"debit", 90},
                      {u"凭证摘要", u"docket", 160},
                      {u"部门代号", u"deptid", 70}});
    // The amount columns are looked up by field name, so the sums stay right when the columns are
    // reordered, but the fields must be among those added above.
    if (footerSums) {
        view->setFooterVisible(true);
        view->setSummary(view->columnOfField(QStringLiteral("credit")), ui::SummaryKind::Sum);
        view->setSummary(view->columnOfField(QStringLiteral("debit")), ui::SummaryKind::Sum);
    }
    view->applyColumns();
    layout->addWidget(grid);
    return view;
}

TfrmFIActStart::TfrmFIActStart(QWidget* parent) : forms::TfrmBase(parent) {
    setObjectName(QStringLiteral("frmFIActStart"));
    setWindowTitle(QStringLiteral("起初"));
    auto* client = new QVBoxLayout(pnlClient);
    client->setContentsMargins(0, 0, 0, 0);
    // The function adds the grid to client itself, so only the view is kept.
    gdtvStart = addAccountLinesGrid(pnlClient, client, false);
    gdtvStart->setObjectName(QStringLiteral("gdtvStart"));
}

}  // namespace torva::finance
