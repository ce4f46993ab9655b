/*
 * Draws a chart in a scrollable viewport and turns mouse and keys into edits of it. Geometry is
 * kept in chart coordinates, and the scroll bar values are the offset between these and viewport
 * positions. Selections are lists of indices into the chart's vectors, so whatever removes or
 * replaces elements must reset them before a listener or a repaint reads them. A press chooses a
 * drag mode, moves act on it and the release ends it. Edits ask for a repaint and emit changed,
 * while setting a whole chart emits selectionChanged only.
 */
#include "framework/flow/flowview.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace torva::flow {

namespace {

constexpr int kMargin = 40;         // free space right of and below the last object
constexpr double kHitDistance = 5;  // how near a click must be to a connection's line
// Length of an arrow head's two sides from the tip, in chart units.
constexpr double kArrowSize = 10;

// The outline serves both for painting and for finding where connections end, so a new shape needs
// only a case here to get both. None is drawn without pen or brush but still has its rectangle as
// outline.
QPainterPath shapePath(Shape shape, const QRectF& r) {
    QPainterPath path;
    const double w = r.width(), h = r.height();
    switch (shape) {
        case Shape::Rectangle:
        case Shape::None:
            path.addRect(r);
            break;
        case Shape::RoundRect: {
            // A quarter of the shorter side: 12.5 for an object of 120 by 50.
            const double radius = std::min(w, h) / 4;
            path.addRoundedRect(r, radius, radius);
            break;
        }
        case Shape::Ellipse:
            path.addEllipse(r);
            break;
        case Shape::Diamond:
            path.addPolygon(QPolygonF{{r.center().x(), r.top()},
                                      {r.right(), r.center().y()},
                                      {r.center().x(), r.bottom()},
                                      {r.left(), r.center().y()}});
            // addPolygon leaves the path open. Closing it draws the last side and gives
            // borderPoint a segment to hit there.
            path.closeSubpath();
            break;
        case Shape::Parallelogram: {
            // The height limit keeps wide, flat objects from leaning too far: 120 by 50 gives
            // min(30, 25) = 25.
            const double slant = std::min(w / 4, h / 2);
            path.addPolygon(QPolygonF{{r.left() + slant, r.top()},
                                      {r.right(), r.top()},
                                      {r.right() - slant, r.bottom()},
                                      {r.left(), r.bottom()}});
            path.closeSubpath();
            break;
        }
        case Shape::Hexagon: {
            // Same limits as the parallelogram's slant; 80 by 50 gives min(20, 25) = 20.
            const double side = std::min(w / 4, h / 2);
            path.addPolygon(QPolygonF{{r.left() + side, r.top()},
                                      {r.right() - side, r.top()},
                                      {r.right(), r.center().y()},
                                      {r.right() - side, r.bottom()},
                                      {r.left() + side, r.bottom()},
                                      {r.left(), r.center().y()}});
            path.closeSubpath();
            break;
        }
    }
    return path;
}

// Where the line from the object's centre towards a point leaves the object's outline.
QPointF borderPoint(const FlowObject& o, QPointF towards) {
    const QPointF centre = o.rect.center();
    const QLineF ray(centre, towards);
    // Flattens curves into short straight segments, so one loop serves ellipses and polygons
    // alike.
    const QPolygonF outline = shapePath(o.shape, o.rect).toFillPolygon();
    for (qsizetype i = 0; i + 1 < outline.size(); ++i) {
        QPointF hit;
        // Bounded means the crossing lies within both segments, not on their extensions. The
        // outlines are convex around the centre, so the first hit will do.
        if (QLineF(outline[i], outline[i + 1]).intersects(ray, &hit) == QLineF::BoundedIntersection)
            return hit;
    }
    // Reached when the point lies inside the outline, as with overlapping objects; the line then
    // starts at the centre.
    return centre;
}

// Each end aims at the other object's centre. Rectangles of 120 by 50 at (0, 0) and (200, 0) have
// centres (60, 25) and (260, 25), so the line runs from (120, 25) to (200, 25). An id no object
// has gives a null line, so -1 is never used as an index.
QLineF connectionLine(const FlowChart& chart, const FlowConnection& c) {
    const int a = chart.indexOf(c.from), b = chart.indexOf(c.to);
    if (a < 0 || b < 0)
        return {};
    const FlowObject& from = chart.objects[size_t(a)];
    const FlowObject& to = chart.objects[size_t(b)];
    return {borderPoint(from, to.rect.center()), borderPoint(to, from.rect.center())};
}

void arrowHead(QPainter& p, QPointF tip, QPointF from) {
    // Runs from the tip back along the line, because both sides of the head start at the tip.
    // Under one unit there is no useful direction, and no head is drawn.
    const QLineF back(tip, from);
    if (back.length() < 1)
        return;
    QLineF a = back;
    a.setLength(kArrowSize);
    QLineF b = a;
    // setAngle keeps the start point and the length, so this only swings the sides 25 degrees to
    // either side of the line.
    a.setAngle(back.angle() + 25);
    b.setAngle(back.angle() - 25);
    p.drawPolygon(QPolygonF{tip, a.p2(), b.p2()});
}

double distanceToSegment(QPointF p, const QLineF& line) {
    const QPointF d = line.p2() - line.p1();
    const double length2 = d.x() * d.x() + d.y() * d.y();
    if (length2 <= 0)
        return QLineF(p, line.p1()).length();
    // t is the place of the nearest point along the line, 0 at its start and 1 at its end. For (0,
    // 0) to (10, 0) and the point (13, 4) it is 130 / 100, clamped to 1, and the distance to (10,
    // 0) is 5: just a hit for connectionAt. Without the clamp, clicks far beyond the ends would
    // count. The zero length was handled above, as it would divide by zero.
    const double t = std::clamp(QPointF::dotProduct(p - line.p1(), d) / length2, 0.0, 1.0);
    return QLineF(p, line.p1() + t * d).length();
}

void paintObject(QPainter& p, const FlowObject& o, bool selected) {
    p.setPen(o.shape == Shape::None ? Qt::NoPen : QPen(QColor(0x40, 0x40, 0x40), 1));
    p.setBrush(o.shape == Shape::None ? Qt::NoBrush : QBrush(o.fill));
    p.drawPath(shapePath(o.shape, o.rect));
    const QRectF inner = o.rect.adjusted(6, 4, -6, -4);
    QRectF textRect = inner;
    // With a picture the text gets one line's height at the bottom and the picture the rest. In an
    // object of 120 by 50 the inner part is 108 by 42; with a text height of 18 the picture has
    // 108 by 24, so one of 200 by 100 is drawn at 48 by 24, centred.
    if (!o.image.isNull()) {
        const double textHeight = o.text.isEmpty() ? 0 : p.fontMetrics().height() + 2;
        const QRectF room = inner.adjusted(0, 0, 0, -textHeight);
        QSizeF size = o.image.size();
        size.scale(room.size(), Qt::KeepAspectRatio);
        const QRectF target(room.center().x() - size.width() / 2, room.center().y() - size.height() / 2,
                            size.width(), size.height());
        p.drawImage(target, o.image);
        textRect = QRectF(inner.left(), inner.bottom() - textHeight, inner.width(), textHeight);
    }
    if (!o.text.isEmpty()) {
        // Dark fills get white text, so every text stays readable.
        p.setPen(o.shape != Shape::None && o.fill.lightness() < 128 ? Qt::white : Qt::black);
        p.drawText(textRect, Qt::AlignCenter | Qt::TextWordWrap, o.text);
    }
    // The frame lies 3 units outside the object. The corner squares only mark the selection; the
    // mouse code has no resizing.
    if (selected) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0x00, 0x78, 0xD7), 1, Qt::DashLine));
        p.drawRect(o.rect.adjusted(-3, -3, 3, 3));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x00, 0x78, 0xD7));
        for (QPointF corner :
             {o.rect.topLeft(), o.rect.topRight(), o.rect.bottomLeft(), o.rect.bottomRight()})
            p.drawRect(QRectF(corner - QPointF(2.5, 2.5), QSizeF(5, 5)));
    }
}

}  // namespace

FlowChartView::FlowChartView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Move events then come only while a button is held, which is when a drag can be running.
    viewport()->setMouseTracking(false);
    // paintEvent fills the whole viewport itself.
    viewport()->setAutoFillBackground(false);
    setMinimumSize(120, 80);
}

// Selections and drag hold indices into the old chart, so they are reset before selectionChanged
// goes out: listeners may call firstSelected, which indexes the objects without a check.
void FlowChartView::setChart(FlowChart chart) {
    chart_ = std::move(chart);
    selection_.clear();
    selectedConnections_.clear();
    drag_ = Drag::None;
    updateScrollBars();
    viewport()->update();
    Q_EMIT selectionChanged();
}

void FlowChartView::clear() {
    setChart(FlowChart{});
}

// load runs before setChart is entered, so when it throws, the chart and the selection stay as
// they were.
void FlowChartView::loadFromData(const QByteArray& data) {
    setChart(FlowChart::load(data));
}

void FlowChartView::loadFromFile(const QString& path) {
    setChart(FlowChart::loadFile(path));
}

// False means only that the file is missing; one that exists but can't be loaded still throws
// FlowError.
bool FlowChartView::loadFromFileIfExists(const QString& path) {
    if (!QFileInfo::exists(path))
        return false;
    loadFromFile(path);
    return true;
}

// An invalid colour becomes white, so the stored one is always valid after this call.
void FlowChartView::setColor(const QColor& color) {
    chart_.color = color.isValid() ? color : QColor(Qt::white);
    viewport()->update();
    Q_EMIT changed();
}

// Ends a running drag, so a move begun before the switch can't go on changing the chart.
void FlowChartView::setReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    if (readOnly)
        connectMode_ = false;
    drag_ = Drag::None;
}

void FlowChartView::setConnectMode(bool on) {
    connectMode_ = on && !readOnly_;
    setCursor(connectMode_ ? Qt::CrossCursor : Qt::ArrowCursor);
}

// First means first picked, not topmost. The pointer goes into the chart's vector and is good only
// until objects are added, removed or replaced.
const FlowObject* FlowChartView::firstSelected() const {
    return selection_.empty() ? nullptr : &chart_.objects[size_t(selection_.front())];
}

// An index out of range selects nothing, so -1 without add simply clears the selection; pressAt
// relies on this for clicks on empty space.
void FlowChartView::selectObject(int index, bool add) {
    if (!add) {
        selection_.clear();
        selectedConnections_.clear();
    }
    // An index may be in the list once only: moveSelected shifts an object once per entry, so a
    // duplicate would move twice as far.
    if (index >= 0 && index < int(chart_.objects.size()) &&
        std::find(selection_.begin(), selection_.end(), index) == selection_.end())
        selection_.push_back(index);
    viewport()->update();
    Q_EMIT selectionChanged();
}

void FlowChartView::selectAll() {
    selection_.clear();
    for (int i = 0; i < int(chart_.objects.size()); ++i) selection_.push_back(i);
    viewport()->update();
    Q_EMIT selectionChanged();
}

void FlowChartView::clearSelection() {
    selection_.clear();
    selectedConnections_.clear();
    viewport()->update();
    Q_EMIT selectionChanged();
}

int FlowChartView::addObject(FlowObject object) {
    // Connections find objects by id, so an id that is missing or already taken is replaced by a
    // free one.
    if (object.id <= 0 || chart_.indexOf(object.id) >= 0)
        object.id = chart_.nextId();
    chart_.objects.push_back(std::move(object));
    const int index = int(chart_.objects.size()) - 1;
    updateScrollBars();
    // Selects the new object alone and emits selectionChanged, so listeners hear of the selection
    // before they hear of the change.
    selectObject(index);
    Q_EMIT changed();
    return index;
}

void FlowChartView::removeSelected() {
    if (selection_.empty() && selectedConnections_.empty())
        return;
    std::vector<int> links = selectedConnections_;
    // Sorted from the highest down, so erasing one doesn't shift those still to go. With 1 and 3
    // selected, erasing 1 first would turn 3 into 2.
    std::sort(links.rbegin(), links.rend());
    for (int i : links)
        if (i >= 0 && i < int(chart_.connections.size()))
            chart_.connections.erase(chart_.connections.begin() + i);
    // Comes after the links, because it also drops the connections of the removed objects and
    // would make the link indices wrong.
    chart_.removeObjects(selection_);
    selection_.clear();
    selectedConnections_.clear();
    updateScrollBars();
    viewport()->update();
    Q_EMIT selectionChanged();
    Q_EMIT changed();
}

// Refuses bad indices, an object with itself and a second connection in the same direction; one
// the other way round is allowed. A release over empty space passes -1 and ends here too.
bool FlowChartView::connectObjects(int fromIndex, int toIndex) {
    const int n = int(chart_.objects.size());
    if (fromIndex < 0 || toIndex < 0 || fromIndex >= n || toIndex >= n || fromIndex == toIndex)
        return false;
    // Stores ids, since indices shift when objects are removed.
    const FlowConnection c{chart_.objects[size_t(fromIndex)].id, chart_.objects[size_t(toIndex)].id,
                           Arrow::End};
    for (const FlowConnection& existing : chart_.connections)
        if (existing.from == c.from && existing.to == c.to)
            return false;
    chart_.connections.push_back(c);
    viewport()->update();
    Q_EMIT changed();
    return true;
}

void FlowChartView::moveSelected(QPointF delta) {
    if (selection_.empty())
        return;
    // The group is held back as a whole, so its objects keep their distances. With the leftmost
    // edge at 30 and a delta of -50, max(-50, -30) gives -30 and the group stops at 0. If that
    // edge is already at -10 the limit is 0, so it can't go further left.
    double left = 1e9, top = 1e9;
    for (int i : selection_) {
        left = std::min(left, chart_.objects[size_t(i)].rect.left());
        top = std::min(top, chart_.objects[size_t(i)].rect.top());
    }
    // Objects stay right of and below the chart's origin, where the scroll range begins.
    if (delta.x() < 0)
        delta.setX(std::max(delta.x(), std::min(0.0, -left)));
    if (delta.y() < 0)
        delta.setY(std::max(delta.y(), std::min(0.0, -top)));
    // A move that was held back entirely changes nothing and emits no changed.
    if (delta.isNull())
        return;
    for (int i : selection_) chart_.objects[size_t(i)].rect.translate(delta);
    updateScrollBars();
    viewport()->update();
    Q_EMIT changed();
}

// One changed goes out for the whole selection. The scroll range isn't worked out again, so this
// suits changes of text, shape, fill or picture, not of the rectangle; moveSelected is for that.
void FlowChartView::updateSelected(const std::function<void(FlowObject&)>& change) {
    if (selection_.empty())
        return;
    for (int i : selection_) change(chart_.objects[size_t(i)]);
    viewport()->update();
    Q_EMIT changed();
}

QPoint FlowChartView::offset() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

// Scrolled down by 200, the viewport position (10, 10) is (10, 210) in the chart.
QPointF FlowChartView::toChart(QPoint viewportPos) const {
    return QPointF(viewportPos + offset());
}

// The reverse of toChart for an object's centre. The result may lie outside the viewport when the
// object is scrolled out of view.
QPoint FlowChartView::viewportPosOf(int index) const {
    if (index < 0 || index >= int(chart_.objects.size()))
        return {};
    return chart_.objects[size_t(index)].rect.center().toPoint() - offset();
}

// Tests the rectangle, not the drawn shape, so the empty corners of an ellipse or diamond count as
// well.
int FlowChartView::objectAt(QPoint viewportPos) const {
    const QPointF p = toChart(viewportPos);
    for (int i = int(chart_.objects.size()) - 1; i >= 0; --i)  // the topmost first
        if (chart_.objects[size_t(i)].rect.contains(p))
            return i;
    return -1;
}

// Goes backwards as well, so of crossing lines the one painted last wins.
int FlowChartView::connectionAt(QPoint viewportPos) const {
    const QPointF p = toChart(viewportPos);
    for (int i = int(chart_.connections.size()) - 1; i >= 0; --i)
        if (distanceToSegment(p, connectionLine(chart_, chart_.connections[size_t(i)])) <= kHitDistance)
            return i;
    return -1;
}

void FlowChartView::updateScrollBars() {
    // With the rightmost edge at 700 and a viewport 500 wide, right is 740 and the range 0 to 240.
    // If everything fits, the maximum falls back to left and there is nothing to scroll. An object
    // at -15 starts the range at -55.
    const QRectF bounds = chart_.bounds();
    const QSize view = viewport()->size();
    // The range starts at the chart's origin; only objects left of or above it widen it.
    const int left = bounds.isNull() || bounds.left() >= 0 ? 0 : int(std::floor(bounds.left())) - kMargin;
    const int top = bounds.isNull() || bounds.top() >= 0 ? 0 : int(std::floor(bounds.top())) - kMargin;
    const int right = bounds.isNull() ? 0 : int(std::ceil(bounds.right())) + kMargin;
    const int bottom = bounds.isNull() ? 0 : int(std::ceil(bounds.bottom())) + kMargin;
    horizontalScrollBar()->setRange(left, std::max(left, right - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(top, std::max(top, bottom - view.height()));
    verticalScrollBar()->setPageStep(view.height());
}

// The range depends on the viewport's size, so it is worked out again here.
void FlowChartView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void FlowChartView::scrollContentsBy(int, int) {
    viewport()->update();
}

void FlowChartView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), chart_.color.isValid() ? chart_.color : QColor(Qt::white));
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-offset());
    // Connections come first, so objects cover the lines where they cross.
    for (int i = 0; i < int(chart_.connections.size()); ++i) {
        const FlowConnection& c = chart_.connections[size_t(i)];
        const QLineF line = connectionLine(chart_, c);
        const bool selected = std::find(selectedConnections_.begin(), selectedConnections_.end(), i) !=
                              selectedConnections_.end();
        const QColor colour = selected ? QColor(0x00, 0x78, 0xD7) : QColor(0x30, 0x30, 0x30);
        p.setPen(QPen(colour, selected ? 2.5 : 1.5));
        // The brush fills the arrow heads, so they match the line's colour.
        p.setBrush(colour);
        p.drawLine(line);
        if (c.arrow == Arrow::End || c.arrow == Arrow::Both)
            arrowHead(p, line.p2(), line.p1());
        if (c.arrow == Arrow::Start || c.arrow == Arrow::Both)
            arrowHead(p, line.p1(), line.p2());
    }
    for (int i = 0; i < int(chart_.objects.size()); ++i)
        paintObject(p, chart_.objects[size_t(i)],
                    std::find(selection_.begin(), selection_.end(), i) != selection_.end());
    if (!isEnabled()) {
        // The grey veil covers the viewport, not the chart, so the scroll offset must be off for
        // it.
        p.resetTransform();
        p.fillRect(viewport()->rect(), QColor(0x80, 0x80, 0x80, 0x40));
    }
    if (drag_ == Drag::Band) {
        p.setPen(QPen(QColor(0x00, 0x78, 0xD7), 1, Qt::DashLine));
        p.setBrush(QColor(0x00, 0x78, 0xD7, 0x20));
        p.drawRect(QRectF(dragStart_, dragLast_).normalized());
    } else if (drag_ == Drag::Connect && connectFrom_ >= 0) {
        p.setPen(QPen(QColor(0x00, 0x78, 0xD7), 1.5, Qt::DashLine));
        p.drawLine(chart_.objects[size_t(connectFrom_)].rect.center(), dragLast_);
    }
}

// Chooses what the press begins, in order: read-only selection, connecting, objects, connection
// lines, then a selection band. Objects come before lines because they are painted over them.
void FlowChartView::pressAt(QMouseEvent* event) {
    const int hit = objectAt(event->position().toPoint());
    const QPointF at = toChart(event->position().toPoint());
    drag_ = Drag::None;
    if (readOnly_) {
        selectObject(hit);
        return;
    }
    if (connectMode_) {
        // In connect mode a press on empty space does nothing and leaves the selection alone.
        if (hit >= 0) {
            drag_ = Drag::Connect;
            connectFrom_ = hit;
            dragLast_ = at;
        }
        return;
    }
    const bool add = event->modifiers() & Qt::ControlModifier;
    if (hit >= 0) {
        const auto found = std::find(selection_.begin(), selection_.end(), hit);
        // Ctrl on a selected object takes it out, and returning here keeps that click from
        // starting a move.
        if (add && found != selection_.end()) {
            selection_.erase(found);
            viewport()->update();
            Q_EMIT selectionChanged();
            return;
        }
        // A plain press on an object that is already selected keeps the whole selection, so a
        // group can be dragged by any of its members.
        if (add || found == selection_.end())
            selectObject(hit, add);
        drag_ = Drag::Move;
        dragStart_ = dragLast_ = at;
        return;
    }
    if (const int link = connectionAt(event->position().toPoint()); link >= 0) {
        if (!add)
            selection_.clear();
        selectedConnections_ = add ? selectedConnections_ : std::vector<int>{};
        if (std::find(selectedConnections_.begin(), selectedConnections_.end(), link) ==
            selectedConnections_.end())
            selectedConnections_.push_back(link);
        viewport()->update();
        Q_EMIT selectionChanged();
        return;
    }
    if (!add)
        clearSelection();
    // Taken after the clearing: without Ctrl the band starts from nothing, with Ctrl it adds to
    // what was selected.
    bandBase_ = selection_;
    drag_ = Drag::Band;
    dragStart_ = dragLast_ = at;
}

void FlowChartView::bandSelect() {
    const QRectF band = QRectF(dragStart_, dragLast_).normalized();
    // Starts again from the selection at the press on each move, so objects the band no longer
    // touches drop out. Touching is enough; an object needn't lie wholly inside.
    selection_ = bandBase_;
    for (int i = 0; i < int(chart_.objects.size()); ++i)
        if (band.intersects(chart_.objects[size_t(i)].rect) &&
            std::find(selection_.begin(), selection_.end(), i) == selection_.end())
            selection_.push_back(i);
    Q_EMIT selectionChanged();
}

void FlowChartView::mousePressEvent(QMouseEvent* event) {
    // Taken for other buttons too, so Delete and select-all reach the view after a click.
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    pressAt(event);
}

void FlowChartView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = toChart(event->position().toPoint());
    switch (drag_) {
        case Drag::Move:
            // Moves by the step since the last event, so dragLast_ must be updated after this
            // call; for the band it is updated first, as bandSelect reads it.
            moveSelected(at - dragLast_);
            dragLast_ = at;
            break;
        case Drag::Band:
            dragLast_ = at;
            bandSelect();
            viewport()->update();
            break;
        case Drag::Connect:
            dragLast_ = at;
            viewport()->update();
            break;
        case Drag::None:
            break;
    }
}

void FlowChartView::mouseReleaseEvent(QMouseEvent* event) {
    if (drag_ == Drag::Connect) {
        const int target = objectAt(event->position().toPoint());
        // The target may be -1 or the starting object; connectObjects refuses both, so the drag
        // just ends.
        connectObjects(connectFrom_, target);
        connectFrom_ = -1;
    }
    drag_ = Drag::None;
    viewport()->update();
}

void FlowChartView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // The object under the mouse becomes the (first) selected one, whatever the first click did.
    drag_ = Drag::None;
    // Over empty space this clears the selection, and doubleClicked still goes out; listeners can
    // ask firstSelected, which is then null.
    selectObject(objectAt(event->position().toPoint()));
    Q_EMIT doubleClicked();
}

void FlowChartView::keyPressEvent(QKeyEvent* event) {
    // Sent before the view's own handling and in read-only views too, so listeners see Delete
    // while the selection still exists.
    Q_EMIT keyPressed(event);
    if (!readOnly_) {
        if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
            removeSelected();
            return;
        }
        if (event->matches(QKeySequence::SelectAll)) {
            selectAll();
            return;
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

}  // namespace torva::flow
