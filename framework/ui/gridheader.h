#pragma once
// The grid's column headers and row indicator. Headers are at least 24 pixels high and grow
// with wrapped captions (and the band row of a banded view); they show the sort order and,
// with filtering allowed, a drop-down for the column's values, and can be dragged to the group
// box. The headers of fixed columns stay at the left edge with their columns. The row indicator shows the
// row's position in the view + 1, or what the screen draws.
#include "framework/ui/gridview.h"

#include <QHeaderView>

namespace torva::ui {

// Drag payloads between the headers and the group box of one view.
extern const char* const kGridColumnMime;
extern const char* const kGridGroupMime;
QByteArray gridDragData(const GridTableView* view, int column);
// The column of a payload that came from the view; -1 for another view's.
int gridDragColumn(const GridTableView* view, const QByteArray& data);

class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit GridHeader(GridTableView* view);
    QSize sizeHint() const override;
    // Captions or options changed: the height may change.
    void captionsChanged();
    QRect filterButtonRect(int logical) const;
    // The width that shows the column's caption on one line, beside its sort mark and filter button.
    int captionWidth(int logical) const;
    int bandHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int captionHeight() const;
    int reservedWidth() const;
    void paintBand(QPainter* painter, const QRect& rect, int section) const;
    const QStringList* bands() const;
    bool inFixedPart(const QPoint& pos) const;
    int fixedEdgeAt(int x) const;  // the fixed column whose right edge is at x; -1 for none
    // Hands the event to QHeaderView, from the fixed part at the section's unscrolled place.
    void passOn(QMouseEvent* event, bool fromFixedPart);

    GridTableView* view_;
    bool fromFixedPart_ = false;
    bool edgeCursor_ = false;
    int resizing_ = -1;  // the fixed column whose edge is being dragged
    int resizeFrom_ = 0, resizeWidth_ = 0;
    int pressed_ = -1;
    QPoint pressPos_;
    int lastHeight_ = 0;
};

class GridIndicator : public QHeaderView {
    Q_OBJECT
public:
    explicit GridIndicator(GridTableView* view);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    GridTableView* view_;
};

}  // namespace torva::ui
