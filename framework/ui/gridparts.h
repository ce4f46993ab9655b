#pragma once
// The widgets around a grid's table view: the group box above it (drop a column header there to
// group by that column), the footer with the column summaries and the filter box below it, and
// the drop-down list of a column's values that sets the column's filter.
#include "framework/ui/gridview.h"

#include <QFrame>
#include <QWidget>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace torva::ui {

class GridGroupBox : public QWidget {
    Q_OBJECT
public:
    explicit GridGroupBox(GridTableView* view, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // Where each grouped column is shown, in grouping order.
    QRect chipRect(int level) const;
    // The level a column dropped at x takes.
    int levelAt(int x) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int chipAt(const QPoint& pos) const;
    GridTableView* view_;
    int pressed_ = -1;
    QPoint pressPos_;
};

class GridFooter : public QWidget {
    Q_OBJECT
public:
    explicit GridFooter(GridTableView* view, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // Where the summary of a column is drawn, in the footer's coordinates.
    QRect cellRect(int column) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GridTableView* view_;
};

class GridFilterBox : public QWidget {
    Q_OBJECT
public:
    explicit GridFilterBox(GridTableView* view, QWidget* parent = nullptr);
    QToolButton* btnClear = nullptr;
    QCheckBox* chkActive = nullptr;
    QLabel* lblFilter = nullptr;

private:
    void refresh();
    GridTableView* view_;
};

class GridFilterPopup : public QFrame {
    Q_OBJECT
public:
    GridFilterPopup(GridTableView* view, int column);
    QListWidget* lstValues = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    void btnOKClick();

private:
    void itemChanged(int row);
    GridTableView* view_;
    int column_;
    bool updating_ = false;
};

}  // namespace torva::ui
