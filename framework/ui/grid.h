#pragma once
// The grid a screen places (gdMain): its table view with the group box above it and the footer
// and the filter box below it, each shown when the view's state asks for it. A screen works
// through the view; this widget only arranges the parts. A grid may carry a detail level: a pane
// under all of it whose tab at the top names the detail view it shows.
#include "framework/ui/gridview.h"

#include <QWidget>

class QTabWidget;

namespace torva::ui {

class GridGroupBox;
class GridFooter;
class GridFilterBox;

class Grid : public QWidget {
    Q_OBJECT
public:
    // A grid with a plain table view.
    explicit Grid(QWidget* parent = nullptr);
    // A grid around the given view (a banded one, say), which it takes over.
    explicit Grid(GridTableView* view, QWidget* parent = nullptr);

    GridTableView* view() const { return view_; }
    GridGroupBox* groupBox() const { return groupBox_; }
    GridFooter* footer() const { return footer_; }
    GridFilterBox* filterBox() const { return filterBox_; }

    // Shows detail (a table or card view, taken over) in the detail pane under its tab caption;
    // nullptr hides the pane. A detail view shown before stays a hidden child of the grid.
    void setDetailLevel(const QString& caption, QWidget* detail);
    QTabWidget* detailTabs() const { return detailTabs_; }
    QWidget* detailView() const { return detail_; }

private:
    void refresh();

    GridTableView* view_;
    GridGroupBox* groupBox_ = nullptr;
    GridFooter* footer_ = nullptr;
    GridFilterBox* filterBox_ = nullptr;
    QTabWidget* detailTabs_ = nullptr;
    QWidget* detail_ = nullptr;
};

}  // namespace torva::ui
