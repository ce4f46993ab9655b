#pragma once
// The grid a screen places (gdMain): its table view with the group box above it and the footer
// and the filter box below it, each shown when the view's state asks for it. A screen works
// through the view; this widget only arranges the parts.
#include "framework/ui/gridview.h"

#include <QWidget>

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

private:
    void refresh();

    GridTableView* view_;
    GridGroupBox* groupBox_ = nullptr;
    GridFooter* footer_ = nullptr;
    GridFilterBox* filterBox_ = nullptr;
};

}  // namespace torva::ui
