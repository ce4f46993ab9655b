/*
 * Draws the grid's column headers and its row indicator, and turns mouse presses on the headers
 * into section clicks, resizing, filter popups and column drags. Captions, bands, filters and sort
 * order are asked from the view at each paint, and the header's height is measured from the same
 * captions. Fixed columns stay put while the rest scrolls, so their painting and mouse positions
 * are corrected for the scroll offset around QHeaderView's own handling. A press records in
 * pressed_, resizing_ and fromFixedPart_ what the following moves mean, and the release clears
 * them. A dragged column travels as a short text naming its view and number, which the receiving
 * side checks against its own view.
 */
#include "framework/ui/gridheader.h"

#include "framework/ui/griddelegate.h"
#include "framework/ui/gridmodel.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace torva::ui {

// Two formats keep the directions apart: the header sends the first and accepts only the second,
// so a column dropped back on the headers does nothing.
const char* const kGridColumnMime = "application/x-torva-grid-column";
const char* const kGridGroupMime = "application/x-torva-grid-group";

// The view's address ties the data to one grid in this process; for column 3 the text ends in
// ":3".
QByteArray gridDragData(const GridTableView* view, int column) {
    return QByteArray::number(quintptr(view)) + ':' + QByteArray::number(column);
}

// Returns -1 for another grid's data, a malformed number or a column out of range. A format absent
// from the drag yields empty data, which splits into one part and fails the size test.
int gridDragColumn(const GridTableView* view, const QByteArray& data) {
    const QList<QByteArray> parts = data.split(':');
    if (parts.size() != 2 || parts[0] != QByteArray::number(quintptr(view)))
        return -1;
    bool ok = false;
    const int column = parts[1].toInt(&ok);
    return ok && column >= 0 && column < view->columnCount() ? column : -1;
}

namespace {

constexpr int kFilterButton = 14;
constexpr int kSortMark = 10;

// The triangle is 8 wide and 6 high around the box's centre; y grows downwards, so pointing up
// puts the base at the larger y. The pen, brush and antialiasing stay changed, so callers save and
// restore the painter.
void drawTriangle(QPainter* painter, const QRect& box, bool up, const QColor& colour) {
    const QPointF c = QRectF(box).center();
    const qreal h = 3;
    const QPointF points[3] = {{c.x() - 4, up ? c.y() + h : c.y() - h},
                               {c.x() + 4, up ? c.y() + h : c.y() - h},
                               {c.x(), up ? c.y() - h : c.y() + h}};
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->drawPolygon(points, 3);
}

}  // namespace

GridHeader::GridHeader(GridTableView* view) : QHeaderView(Qt::Horizontal, view), view_(view) {
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setMinimumHeight(24);
    setAcceptDrops(true);
    // The mouse is over the viewport, not the header's frame, so the viewport has to accept drops
    // for the drag handlers below to be reached.
    viewport()->setAcceptDrops(true);
    // A new width can wrap a caption differently and so change the height the header needs.
    connect(this, &QHeaderView::sectionResized, this, &GridHeader::captionsChanged);
}

// Null means there is no band row: either the view is not banded or its list is empty. paintBand
// dereferences the result, so it may be called only when bandHeight is not zero.
const QStringList* GridHeader::bands() const {
    const auto* banded = qobject_cast<const GridBandedTableView*>(view_);
    return banded && !banded->bands.isEmpty() ? &banded->bands : nullptr;
}

int GridHeader::bandHeight() const {
    return bands() ? fontMetrics().height() + 6 : 0;
}

// Room a caption leaves for the sort mark, the filter button and its insets.
int GridHeader::reservedWidth() const {
    // With filtering allowed this is 14 + 2 + 10 + 6 = 32 pixels, without it 16. Room for the sort
    // mark is kept in unsorted columns too, so sorting one does not rewrap its caption.
    return (view_->filteringAllowed() ? kFilterButton + 2 : 0) + kSortMark + 6;
}

// The width at which a caption fits on one line; the added pixel gives it a box slightly wider
// than its text.
int GridHeader::captionWidth(int logical) const {
    return QFontMetrics(font()).horizontalAdvance(view_->column(logical).caption) + reservedWidth() + 1;
}

int GridHeader::captionHeight() const {
    const QFontMetrics metrics(font());
    int height = metrics.height() + 6;
    const int reserved = reservedWidth();
    // Both limits are needed, as the header's section count and the view's column count may differ
    // for a moment.
    for (int i = 0; i < count() && i < view_->columnCount(); ++i) {
        if (isSectionHidden(i))
            continue;
        // A section 100 wide with 32 reserved wraps its caption at 68. The floor of 8 keeps a very
        // narrow section from giving a zero or negative width; the 2000 is just ample height.
        const QRect need = metrics.boundingRect(QRect(0, 0, qMax(8, sectionSize(i) - reserved), 2000),
                                                Qt::TextWordWrap, view_->column(i).caption);
        height = qMax(height, need.height() + 6);
    }
    return height;
}

QSize GridHeader::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    // The minimum of 24 applies to the caption part alone, and the band row is added on top.
    size.setHeight(qMax(24, captionHeight()) + bandHeight());
    return size;
}

void GridHeader::captionsChanged() {
    const int height = sizeHint().height();
    // The new height is stored before the signal goes out, so a section resized during the new
    // layout that leads back here finds it current and does not signal again.
    if (height != lastHeight_) {
        lastHeight_ = height;
        Q_EMIT geometriesChanged();  // the table lays its headers out again
    }
    viewport()->update();
}

QRect GridHeader::filterButtonRect(int logical) const {
    const int top = bandHeight();
    const int h = height() - top;
    // Uses the column's place on screen, which painting and the press test share. For a column at
    // 100, 80 wide, in a header 24 high without bands, the button starts at x 163, y 5.
    const int right = view_->columnLeft(logical) + sectionSize(logical);
    return QRect(right - kFilterButton - 3, top + (h - kFilterButton) / 2, kFilterButton, kFilterButton);
}

void GridHeader::paintBand(QPainter* painter, const QRect& rect, int section) const {
    const QStringList& captions = *bands();
    const int band = view_->column(section).band;
    // Sections belong together when they stand side by side on screen with the same band number.
    // The walks below go by visual order, since columns may be moved.
    auto sameBand = [&](int visual) {
        const int l = logicalIndex(visual);
        return l >= 0 && l < view_->columnCount() && !isSectionHidden(l) && view_->column(l).band == band;
    };
    int first = visualIndex(section), last = first;
    for (int v = first - 1; v >= 0; --v) {
        // A hidden section is stepped over and does not end the run, so hiding a middle column
        // leaves its band in one piece.
        if (isSectionHidden(logicalIndex(v)))
            continue;
        if (!sameBand(v))
            break;
        first = v;
    }
    for (int v = last + 1; v < count(); ++v) {
        if (isSectionHidden(logicalIndex(v)))
            continue;
        if (!sameBand(v))
            break;
        last = v;
    }
    const int left = view_->columnLeft(logicalIndex(first));
    const int right = view_->columnLeft(logicalIndex(last)) + sectionSize(logicalIndex(last));
    const QRect whole(left, rect.top(), right - left, rect.height());
    // Every section of the band draws the whole band clipped to itself, so it reads as one cell.
    painter->save();
    painter->setClipRect(rect, Qt::IntersectClip);
    const GridStyleSheet* sheet = view_->gridStyle();
    painter->fillRect(whole,
                      gridColor(sheet, &GridStyleSheet::styheader, false, palette().color(QPalette::Button)));
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(whole.topRight(), whole.bottomRight());
    painter->drawLine(whole.bottomLeft(), whole.bottomRight());
    painter->setPen(
        gridColor(sheet, &GridStyleSheet::styheader, true, palette().color(QPalette::ButtonText)));
    // A band number outside the list still draws its cell, with no caption.
    painter->drawText(whole.adjusted(3, 0, -3, 0), Qt::AlignCenter | Qt::TextSingleLine,
                      band >= 0 && band < captions.size() ? captions[band] : QString());
    painter->restore();
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (logicalIndex < 0 || logicalIndex >= view_->columnCount())
        return;
    painter->save();
    QRect area = rect;
    // With bands shown, the band takes the top strip and everything below is laid out in what
    // remains.
    if (const int band = bandHeight()) {
        paintBand(painter, QRect(rect.left(), rect.top(), rect.width(), band), logicalIndex);
        area.setTop(rect.top() + band);
    }
    const GridStyleSheet* sheet = view_->gridStyle();
    const QColor ink =
        gridColor(sheet, &GridStyleSheet::styheader, true, palette().color(QPalette::ButtonText));
    painter->fillRect(area,
                      gridColor(sheet, &GridStyleSheet::styheader, false, palette().color(QPalette::Button)));
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(area.topRight(), area.bottomRight());
    painter->drawLine(area.bottomLeft(), area.bottomRight());
    QRect text = area.adjusted(3, 1, -3, -1);
    if (view_->filteringAllowed()) {
        // filterButtonRect answers for the column's place on screen, but this section may be
        // painted elsewhere, so the button moves by the difference: rect at 40 and column at 100
        // shift it by -60.
        const QRect button =
            filterButtonRect(logicalIndex).translated(rect.left() - view_->columnLeft(logicalIndex), 0);
        const bool filtered = !view_->columnFilter(logicalIndex).isEmpty();
        painter->save();
        painter->setPen(palette().color(QPalette::Mid));
        painter->setBrush(palette().color(QPalette::Base));
        painter->drawRect(button.adjusted(0, 0, -1, -1));
        drawTriangle(painter, button, false, filtered ? palette().color(QPalette::Highlight) : ink);
        painter->restore();
        // The caption's box shrinks from the right, first for the button and then for the mark, so
        // the order of these two blocks sets their order on screen.
        text.setRight(button.left() - 2);
    }
    const bool grouped = view_->groupedColumns().contains(logicalIndex);
    if (grouped || view_->sortColumn() == logicalIndex) {
        // A grouped column shows its group's order, even when it is the sort column as well.
        const Qt::SortOrder order = grouped ? view_->groupOrder(logicalIndex) : view_->sortOrder();
        const QRect mark(text.right() - kSortMark, area.top(), kSortMark, area.height());
        painter->save();
        drawTriangle(painter, mark, order == Qt::AscendingOrder, ink);
        painter->restore();
        text.setRight(mark.left() - 2);
    }
    painter->setPen(ink);
    // Wraps words just as captionHeight measured them; the two must stay alike or captions are cut
    // off.
    painter->drawText(text, int(Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextWordWrap,
                      view_->column(logicalIndex).caption);
    painter->restore();
}

// The headers of the fixed columns are painted over what scrolled beneath them, as the cells are.
void GridHeader::paintEvent(QPaintEvent* event) {
    // The base class paints all sections at their scrolled places first; the fixed ones then go
    // over them.
    QHeaderView::paintEvent(event);
    const int fixed = view_->fixedWidth();
    // Unscrolled, the base class has already put the fixed sections in the right place.
    if (!fixed || offset() == 0)
        return;
    QPainter painter(viewport());
    const QRect part(0, 0, fixed, viewport()->height());
    painter.setClipRect(part & event->rect());
    // Clears what scrolled under the fixed part before its sections are painted.
    painter.fillRect(part, palette().color(QPalette::Button));
    for (int v = 0; v < count(); ++v) {
        const int logical = logicalIndex(v);
        if (view_->isColumnFixed(logical))
            paintSection(&painter, QRect(sectionPosition(logical), 0, sectionSize(logical), part.height()),
                         logical);
    }
}

// While the columns are scrolled, QHeaderView still finds sections where they stand unscrolled:
// a click in the fixed part is handed on at the fixed section's unscrolled place, and the edges
// of the fixed sections are dragged here, since QHeaderView drops moves left of its viewport.
bool GridHeader::inFixedPart(const QPoint& pos) const {
    // Without scrolling this is false even over a fixed column, since QHeaderView's own positions
    // are then right.
    return offset() != 0 && pos.x() >= 0 && pos.x() < view_->fixedWidth();
}

int GridHeader::fixedEdgeAt(int x) const {
    const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    for (int v = 0; v < count(); ++v) {
        const int logical = logicalIndex(v);
        if (!view_->isColumnFixed(logical))
            continue;
        const int right = sectionPosition(logical) + sectionSize(logical);
        // With a grip of 4 and an edge at 100, x from 97 to 103 counts as on the edge.
        if (x > right - grip && x < right + grip)
            return logical;
    }
    return -1;
}

void GridHeader::passOn(QMouseEvent* event, bool fromFixedPart) {
    if (fromFixedPart) {
        // QHeaderView adds the offset to a position to find its section. With the columns scrolled
        // by 200, a click at 50 is handed on as -150 and so finds the section standing at 50.
        QMouseEvent moved(event->type(), event->position() - QPointF(offset(), 0), event->globalPosition(),
                          event->button(), event->buttons(), event->modifiers(), event->pointingDevice());
        passOn(&moved, false);
        // Qt looks at the original event, so the copy's answer has to be carried back to it.
        event->setAccepted(moved.isAccepted());
        return;
    }
    // Calls the base class's handlers directly; going through the overrides here would lead
    // straight back to this method.
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            QHeaderView::mousePressEvent(event);
            break;
        case QEvent::MouseButtonRelease:
            QHeaderView::mouseReleaseEvent(event);
            break;
        case QEvent::MouseButtonDblClick:
            QHeaderView::mouseDoubleClickEvent(event);
            break;
        default:
            QHeaderView::mouseMoveEvent(event);
    }
}

void GridHeader::mouseDoubleClickEvent(QMouseEvent* event) {
    passOn(event, inFixedPart(event->position().toPoint()));
}

void GridHeader::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // Kept until the release, because a drag may leave the fixed part while QHeaderView still
    // needs positions shifted as they were at the press.
    fromFixedPart_ = inFixedPart(pos);
    pressed_ = -1;
    if (fromFixedPart_ && event->button() == Qt::LeftButton) {
        resizing_ = fixedEdgeAt(pos.x());
        if (resizing_ >= 0) {
            // The starting point and width are kept so that each move is worked out from the press
            // and rounding at the minimum does not build up.
            resizeFrom_ = pos.x();
            resizeWidth_ = sectionSize(resizing_);
            event->accept();
            return;
        }
    }
    // The section is found at the shifted position, but the filter button below is tested at the
    // real one, since its rectangle is in screen terms.
    const int logical = logicalIndexAt(fromFixedPart_ ? pos - QPoint(offset(), 0) : pos);
    if (event->button() == Qt::LeftButton && logical >= 0 && logical < view_->columnCount()) {
        if (view_->filteringAllowed() && filterButtonRect(logical).contains(pos)) {
            // The press is not passed on, so QHeaderView does not take it for a click on the
            // section.
            view_->showFilterPopup(logical);
            event->accept();
            return;
        }
        // A press on a section's edge resizes; only a press inside it can be dragged to the group box.
        const int left = view_->columnLeft(logical);
        // For a section at 100, 80 wide, a press from 105 to 175 can start a drag.
        if (pos.x() - left > 4 && left + sectionSize(logical) - pos.x() > 4)
            pressed_ = logical;
    }
    pressPos_ = pos;
    passOn(event, fromFixedPart_);
}

void GridHeader::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (resizing_ >= 0) {
        // Pressed at 180 on a width of 80, the mouse at 200 gives 100. If the button is found up,
        // its release went elsewhere and the resizing ends.
        if (event->buttons() & Qt::LeftButton)
            resizeSection(resizing_, qMax(minimumSectionSize(), resizeWidth_ + pos.x() - resizeFrom_));
        else
            resizing_ = -1;
        event->accept();
        return;
    }
    // The pointer must leave the header by more than 8 pixels up or down, so small slips during a
    // click do not start a drag.
    if (pressed_ >= 0 && view_->groupingAllowed() && (event->buttons() & Qt::LeftButton) &&
        (pos.y() < -8 || pos.y() > height() + 8)) {
        const int column = pressed_;
        // Cleared before exec, which runs its own event loop until the drop; the real release goes
        // to the drag and may not arrive here.
        pressed_ = -1;
        // The header's own press ends away from every section, so it neither sorts nor clicks.
        const QPoint away(-1000, -1000);
        QMouseEvent release(QEvent::MouseButtonRelease, away, mapToGlobal(away), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QHeaderView::mouseReleaseEvent(&release);
        fromFixedPart_ = false;
        auto* drag = new QDrag(this);
        auto* mime = new QMimeData;
        mime->setData(QString::fromLatin1(kGridColumnMime), gridDragData(view_, column));
        drag->setMimeData(mime);
        // Grabs the column where it stands on screen, so a fixed column is pictured correctly
        // while scrolled.
        drag->setPixmap(viewport()->grab(QRect(view_->columnLeft(column), 0, sectionSize(column), height())));
        drag->exec(Qt::MoveAction);
        return;
    }
    if (event->buttons() == Qt::NoButton) {
        // The fixed edges show the resizing cursor as QHeaderView's own edges do.
        const bool edge = inFixedPart(pos) && fixedEdgeAt(pos.x()) >= 0;
        // edgeCursor_ records that the cursor was set here, so leaving the edge undoes it once and
        // leaves QHeaderView's own resize cursor alone. On an edge the move stops here, or
        // QHeaderView could set another cursor.
        if (edge)
            setCursor(Qt::SplitHCursor);
        else if (edgeCursor_)
            unsetCursor();
        edgeCursor_ = edge;
        if (edge)
            return;
    }
    // While a button is down the mouse keeps to the part it was pressed in.
    passOn(event, event->buttons() != Qt::NoButton ? fromFixedPart_ : inFixedPart(pos));
}

void GridHeader::mouseReleaseEvent(QMouseEvent* event) {
    pressed_ = -1;
    if (resizing_ >= 0) {
        // QHeaderView was not told of the press that began this resizing, so it is not told of the
        // release either.
        resizing_ = -1;
        fromFixedPart_ = false;
        event->accept();
        return;
    }
    // Copied before it is cleared, since the release must be shifted in the same way as its press.
    const bool fixedPart = fromFixedPart_;
    fromFixedPart_ = false;
    passOn(event, fixedPart);
}

void GridHeader::dragEnterEvent(QDragEnterEvent* event) {
    // Only a group dragged from this same grid is accepted; the move and drop handlers repeat the
    // test because each event is answered separately.
    if (gridDragColumn(view_, event->mimeData()->data(QString::fromLatin1(kGridGroupMime))) >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void GridHeader::dragMoveEvent(QDragMoveEvent* event) {
    if (gridDragColumn(view_, event->mimeData()->data(QString::fromLatin1(kGridGroupMime))) >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

// A group dragged back onto the headers is ungrouped.
void GridHeader::dropEvent(QDropEvent* event) {
    const int column = gridDragColumn(view_, event->mimeData()->data(QString::fromLatin1(kGridGroupMime)));
    if (column < 0) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    view_->ungroup(column);
}

GridIndicator::GridIndicator(GridTableView* view) : QHeaderView(Qt::Vertical, view), view_(view) {
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
}

void GridIndicator::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const GridModel* model = view_->model_;
    GridIndicatorPaint cell;
    cell.painter = painter;
    cell.rect = rect;
    // Rows are counted from the first data row: with firstDataRow at 1, model row 4 is reported as
    // 3. The new item row is reported as -1.
    cell.row = model->kindOf(logicalIndex) == GridModel::RowKind::NewItem
                   ? -1
                   : logicalIndex - model->firstDataRow();
    cell.record = model->recordAt(logicalIndex);
    if (view_->onCustomDrawIndicatorCell) {
        painter->save();
        try {
            view_->onCustomDrawIndicatorCell(*view_, cell);
        } catch (const std::exception& e) {
            // As with the cells, a handler that throws is reported and the default drawing takes
            // over.
            cell.done = false;
            view_->drawFailed(e);
        }
        painter->restore();
        // Unlike a grid cell, an indicator cell the handler has done gets no lines here, so the
        // handler must draw its own.
        if (cell.done)
            return;
    }
    painter->save();
    const GridStyleSheet* sheet = view_->gridStyle();
    painter->fillRect(
        rect, gridColor(sheet, &GridStyleSheet::styIndicator, false, palette().color(QPalette::Button)));
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->setPen(
        gridColor(sheet, &GridStyleSheet::styIndicator, true, palette().color(QPalette::ButtonText)));
    // The text comes from the model's vertical header data, so what a row shows here is decided
    // there.
    painter->drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextSingleLine,
                      model->headerData(logicalIndex, Qt::Vertical, Qt::DisplayRole).toString());
    painter->restore();
}

}  // namespace torva::ui
