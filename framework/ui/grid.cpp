#include "framework/ui/grid.h"

#include "framework/ui/gridparts.h"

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
    refresh();
}

void Grid::refresh() {
    groupBox_->setVisible(view_->groupBoxVisible());
    footer_->setVisible(view_->footerVisible());
    filterBox_->setVisible(view_->isFiltered());
}

}  // namespace torva::ui
