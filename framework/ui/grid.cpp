/*
 * Stacks a table view and its companion parts in one column and shows each part as the view's
 * state asks. The view's optionsChanged signal leads to refresh, which reads the state back from
 * the view, so the grid keeps no copy of it. The detail pane is made on first use and then kept,
 * hidden or shown.
 */
#include "framework/ui/grid.h"

#include "framework/ui/gridparts.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace torva::ui {

Grid::Grid(QWidget* parent) : Grid(new GridTableView, parent) {}

Grid::Grid(GridTableView* view, QWidget* parent) : QWidget(parent), view_(view) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    view_->setParent(this);
    groupBox_ = new GridGroupBox(view_, this);
    groupBox_->setObjectName(QStringLiteral("grpGroupBox"));
    footer_ = new GridFooter(view_, this);
    footer_->setObjectName(QStringLiteral("grdFooter"));
    filterBox_ = new GridFilterBox(view_, this);
    filterBox_->setObjectName(QStringLiteral("grpFilterBox"));
    layout->addWidget(groupBox_);
    layout->addWidget(view_, 1);
    layout->addWidget(footer_);
    layout->addWidget(filterBox_);
    connect(view_, &GridTableView::optionsChanged, this, &Grid::refresh);
    // The signal reports later changes only, so the view's first state is read here.
    refresh();
}

void Grid::setDetailLevel(const QString& caption, QWidget* detail) {
    // detail_ is set only where detailTabs_ is made or already there, so the tabs exist in this
    // branch.
    if (detail_ && detail_ != detail) {
        // The view shown before stays with the grid, hidden, so pointers to it remain good.
        detailTabs_->removeTab(detailTabs_->indexOf(detail_));
        detail_->setParent(this);
        detail_->hide();
    }
    detail_ = detail;
    if (!detail) {
        if (detailTabs_)
            detailTabs_->hide();
        return;
    }
    if (!detailTabs_) {
        detailTabs_ = new QTabWidget(this);
        detailTabs_->setObjectName(QStringLiteral("lvmDetail"));
        detailTabs_->setTabPosition(QTabWidget::North);
        // Added last, it lies below the filter box; its stretch equals the table view's, so both
        // grow alike.
        static_cast<QVBoxLayout*>(layout())->addWidget(detailTabs_, 1);
    }
    // The same view given again keeps its tab and only takes the new caption.
    if (detailTabs_->indexOf(detail) < 0)
        detailTabs_->addTab(detail, caption);
    detailTabs_->setTabText(detailTabs_->indexOf(detail), caption);
    // Undoes the hide of a view that was replaced earlier and now returns.
    detail->show();
    detailTabs_->show();
}

void Grid::refresh() {
    groupBox_->setVisible(view_->groupBoxVisible());
    footer_->setVisible(view_->footerVisible());
    filterBox_->setVisible(view_->isFiltered());
}

}  // namespace torva::ui
