/*
 * Paints the widgets around a GridTableView and turns their clicks and drops into calls on it:
 * grouping chips above the grid, a summary footer, a filter line and a popup that edits a column's
 * filter. The widgets keep only what a gesture in progress needs; groups, filters and summaries
 * are read from the view on each paint or refresh. Changes go back through groupBy, setGroupOrder,
 * setColumnFilter and the like, and the view's signals then bring the repaint. A drag carries a
 * column as mime data, and the mime type tells a dragged header from a dragged chip.
 */
#include "framework/ui/gridparts.h"

#include "framework/ui/griddelegate.h"
#include "framework/ui/gridheader.h"
#include "framework/ui/gridmodel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

namespace torva::ui {

namespace {

constexpr char16_t kGroupHint[] = u"拖动列标题到此处，按该列分组";
// The popup lists these three entries first and in this order. itemChanged and btnOKClick find
// them by the indexes 0, 1 and 2, and the column's own values start at 3.
constexpr char16_t kAll[] = u"(全部)";
constexpr char16_t kBlanks[] = u"(空白)";
constexpr char16_t kNonBlanks[] = u"(非空白)";

// Tries the header format first and the chip format second, so isGroup becomes true only when the
// second one yields a column. A negative result means neither did, and the drag handlers then
// refuse the drop.
int dropColumn(const GridTableView* view, const QMimeData* mime, bool* isGroup) {
    int column = gridDragColumn(view, mime->data(QString::fromLatin1(kGridColumnMime)));
    *isGroup = false;
    if (column < 0) {
        column = gridDragColumn(view, mime->data(QString::fromLatin1(kGridGroupMime)));
        *isGroup = column >= 0;
    }
    return column;
}

}  // namespace

GridGroupBox::GridGroupBox(GridTableView* view, QWidget* parent) : QWidget(parent), view_(view) {
    setAcceptDrops(true);
    // The chips are laid out from the view on every paint, so a repaint is all a grouping change
    // needs.
    connect(view, &GridTableView::groupingChanged, this, qOverload<>(&QWidget::update));
}

QSize GridGroupBox::sizeHint() const {
    // A chip is the font height plus 8 pixels, so at this height 5 pixels stay free above and
    // below it.
    return QSize(200, fontMetrics().height() + 18);
}

// Adds up the chips from the left, because the place of each depends on the caption widths before
// it. With captions 40 and 60 pixels wide, level 0 starts at 6 and is 66 wide, and level 1 starts
// at 6 + 66 + 8 = 80. A level without a chip gives a null rectangle.
QRect GridGroupBox::chipRect(int level) const {
    const QList<int> grouped = view_->groupedColumns();
    const QFontMetrics metrics = fontMetrics();
    int x = 6;
    for (int i = 0; i < grouped.size(); ++i) {
        // The 26 pixels hold the 6 left of the caption and the 18 that paintEvent keeps for the
        // arrow, with 2 to spare, so the numbers there and here must change together.
        const int width = metrics.horizontalAdvance(view_->column(grouped[i]).caption) + 26;
        if (i == level)
            return QRect(x, (height() - metrics.height() - 8) / 2, width, metrics.height() + 8);
        x += width + 8;
    }
    return {};
}

// The left half of a chip stands for its own level and the right half for the next one; right of
// the last centre the column is appended. A chip being dragged is still counted here, which
// dropEvent corrects.
int GridGroupBox::levelAt(int x) const {
    const int n = int(view_->groupedColumns().size());
    for (int i = 0; i < n; ++i)
        if (x < chipRect(i).center().x())
            return i;
    return n;
}

// The gaps between chips belong to none of them, so a press there gives -1.
int GridGroupBox::chipAt(const QPoint& pos) const {
    for (int i = 0; i < view_->groupedColumns().size(); ++i)
        if (chipRect(i).contains(pos))
            return i;
    return -1;
}

void GridGroupBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window).darker(112));
    const QList<int> grouped = view_->groupedColumns();
    if (grouped.isEmpty()) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(rect().adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromUtf16(kGroupHint));
        return;
    }
    const GridStyleSheet* sheet = view_->gridStyle();
    const QColor ink =
        gridColor(sheet, &GridStyleSheet::styheader, true, palette().color(QPalette::ButtonText));
    for (int i = 0; i < grouped.size(); ++i) {
        const QRect chip = chipRect(i);
        painter.fillRect(
            chip, gridColor(sheet, &GridStyleSheet::styheader, false, palette().color(QPalette::Button)));
        painter.setPen(palette().color(QPalette::Dark));
        // A one-pixel pen draws the right and bottom edges one pixel outside the rectangle, so it
        // is shrunk to keep the frame within the chip.
        painter.drawRect(chip.adjusted(0, 0, -1, -1));
        painter.setPen(ink);
        painter.drawText(chip.adjusted(6, 0, -18, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         view_->column(grouped[i]).caption);
        const bool up = view_->groupOrder(grouped[i]) == Qt::AscendingOrder;
        const QPointF c(chip.right() - 10, chip.center().y());
        // The arrow points up for ascending order. With its centre at y 20, the base then lies at
        // 23 and the tip at 17.
        const QPointF points[3] = {{c.x() - 4, up ? c.y() + 3 : c.y() - 3},
                                   {c.x() + 4, up ? c.y() + 3 : c.y() - 3},
                                   {c.x(), up ? c.y() - 3 : c.y() + 3}};
        // The brush must not outlive the arrow: drawRect fills with the current brush, so the next
        // chip would be covered in the ink colour and its caption lost.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawPolygon(points, 3);
        painter.restore();
    }
}

// Remembers the chip under a left press; the following move may make it a drag and the release may
// make it a click. Any other button clears it.
void GridGroupBox::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton ? chipAt(event->position().toPoint()) : -1;
    pressPos_ = event->position().toPoint();
}

void GridGroupBox::mouseMoveEvent(QMouseEvent* event) {
    if (pressed_ < 0 || !(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - pressPos_).manhattanLength() < QApplication::startDragDistance())
        return;
    const int column = view_->groupedColumns().value(pressed_, -1);
    // Cleared before the drag runs, so a later move starts no second drag and a later release is
    // not taken for a click that reverses the order.
    pressed_ = -1;
    if (column < 0)
        return;
    // The drag takes ownership of the mime data, and exec returns only when the drop is over. A
    // chip dropped back on this box is accepted by dropEvent, so it is moved and not ungrouped.
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kGridGroupMime), gridDragData(view_, column));
    drag->setMimeData(mime);
    // A group dragged out and dropped where nothing takes it is ungrouped.
    if (drag->exec(Qt::MoveAction) == Qt::IgnoreAction)
        view_->ungroup(column);
}

void GridGroupBox::mouseReleaseEvent(QMouseEvent* event) {
    const int level = pressed_;
    pressed_ = -1;
    if (level < 0 || chipAt(event->position().toPoint()) != level)
        return;
    // A click on a group reverses its order.
    const int column = view_->groupedColumns().value(level, -1);
    if (column >= 0)
        view_->setGroupOrder(column, view_->groupOrder(column) == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                                     : Qt::AscendingOrder);
}

// Qt sends the later move and drop events only to a widget that accepted the drag on entry.
void GridGroupBox::dragEnterEvent(QDragEnterEvent* event) {
    bool group = false;
    if (view_->groupingAllowed() && dropColumn(view_, event->mimeData(), &group) >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void GridGroupBox::dragMoveEvent(QDragMoveEvent* event) {
    bool group = false;
    if (view_->groupingAllowed() && dropColumn(view_, event->mimeData(), &group) >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void GridGroupBox::dropEvent(QDropEvent* event) {
    bool group = false;
    const int column = dropColumn(view_, event->mimeData(), &group);
    if (column < 0 || !view_->groupingAllowed()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    int level = levelAt(event->position().toPoint().x());
    const int now = int(view_->groupedColumns().indexOf(column));
    // With A, B and C grouped, A dropped between B and C gets level 2 from levelAt. groupBy takes
    // A out before it inserts, so 2 would put it behind C; 1 gives B, A, C.
    if (now >= 0 && level > now)
        --level;  // its own place is left first
    view_->groupBy(column, level);
}

// The footer follows the header's sections and scroll position, so each signal that moves a column
// repaints it. The model is looked up once, here, so the view must already have it.
GridFooter::GridFooter(GridTableView* view, QWidget* parent) : QWidget(parent), view_(view) {
    auto repaint = [this] { update(); };
    connect(view, &GridTableView::summariesChanged, this, repaint);
    connect(view->horizontalHeader(), &QHeaderView::sectionResized, this, repaint);
    connect(view->horizontalHeader(), &QHeaderView::sectionMoved, this, repaint);
    connect(view->horizontalHeader(), &QHeaderView::geometriesChanged, this, repaint);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(view->model(), &QAbstractItemModel::modelReset, this, repaint);
}

QSize GridFooter::sizeHint() const {
    return QSize(200, qMax(view_->verticalHeader()->defaultSectionSize(), fontMetrics().height() + 6) + 2);
}

// Viewport and footer are different widgets, so both left edges are mapped to their common window
// and subtracted. With the viewport at 45 and the footer at 5 the origin is 40, and a column at
// 100 in the viewport is drawn from 140.
QRect GridFooter::cellRect(int column) const {
    const QHeaderView* header = view_->horizontalHeader();
    const int origin =
        view_->viewport()->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
    return QRect(origin + view_->columnLeft(column), 1, header->sectionSize(column), height() - 2);
}

void GridFooter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const GridStyleSheet* sheet = view_->gridStyle();
    const QColor background =
        gridColor(sheet, &GridStyleSheet::stySummary, false, palette().color(QPalette::Window));
    painter.fillRect(rect(), background);
    const int origin =
        view_->viewport()->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
    // Keeps half-scrolled columns from being drawn beside the viewport, for example below the row
    // indicator.
    painter.setClipRect(QRect(origin, 0, view_->viewport()->width(), height()));
    const QColor line = palette().color(QPalette::Mid);
    const QColor ink =
        gridColor(sheet, &GridStyleSheet::stySummary, true, palette().color(QPalette::WindowText));
    auto paintCell = [&](int c) {
        const QRect cell = cellRect(c);
        painter.setPen(line);
        painter.drawLine(cell.topRight(), cell.bottomRight());
        if (view_->column(c).summary == SummaryKind::None)
            return;
        painter.setPen(ink);
        painter.drawText(
            cell.adjusted(3, 0, -3, 0), int(view_->columnAlignment(c)),
            painter.fontMetrics().elidedText(view_->summaryText(c), Qt::ElideRight, cell.width() - 6));
    };
    for (int c = 0; c < view_->columnCount(); ++c)
        if (!view_->isColumnHidden(c) && !view_->isColumnFixed(c))
            paintCell(c);
    // The fixed columns' cells cover what scrolled beneath them.
    if (const int fixed = view_->fixedWidth()) {
        // The cells paint no background themselves, so without this fill a scrolled sum would show
        // through a fixed one.
        painter.fillRect(QRect(origin, 0, fixed, height()), background);
        for (int c = 0; c < view_->columnCount(); ++c)
            if (view_->isColumnFixed(c))
                paintCell(c);
    }
    // The clip ends here because the top line runs along the whole footer, not just the part below
    // the viewport.
    painter.setClipping(false);
    painter.setPen(line);
    painter.drawLine(0, 0, width(), 0);
}

GridFilterBox::GridFilterBox(GridTableView* view, QWidget* parent) : QWidget(parent), view_(view) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    btnClear = new QToolButton(this);
    btnClear->setObjectName(QStringLiteral("btnClearFilter"));
    btnClear->setText(QStringLiteral("×"));
    btnClear->setToolTip(QStringLiteral("清除过滤"));
    btnClear->setAutoRaise(true);
    chkActive = new QCheckBox(this);
    chkActive->setObjectName(QStringLiteral("chkFilterActive"));
    chkActive->setToolTip(QStringLiteral("启用过滤"));
    lblFilter = new QLabel(this);
    lblFilter->setObjectName(QStringLiteral("lblFilter"));
    row->addWidget(btnClear);
    row->addWidget(chkActive);
    row->addWidget(lblFilter, 1);
    connect(btnClear, &QToolButton::clicked, view, &GridTableView::clearFilter);
    connect(chkActive, &QCheckBox::toggled, view, &GridTableView::setFilterActive);
    connect(view, &GridTableView::filterChanged, this, &GridFilterBox::refresh);
    refresh();
}

void GridFilterBox::refresh() {
    // A check mark set from the view must not go back to it as if the user had toggled the box.
    const QSignalBlocker block(chkActive);
    chkActive->setChecked(view_->filterActive());
    lblFilter->setText(view_->filterText());
}

GridFilterPopup::GridFilterPopup(GridTableView* view, int column)
    : QFrame(view, Qt::Popup), view_(view), column_(column) {
    setObjectName(QStringLiteral("GridFilterPopup"));
    // The popup deletes itself however it is closed, by a button or by a click outside, so no
    // pointer to it may be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    lstValues = new QListWidget(this);
    lstValues->setObjectName(QStringLiteral("lstValues"));
    layout->addWidget(lstValues);
    const GridFilter current = view->columnFilter(column);
    auto add = [this](const QString& text, bool checked) {
        auto* item = new QListWidgetItem(text, lstValues);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    };
    updating_ = true;
    add(QString::fromUtf16(kAll), current.isEmpty());
    add(QString::fromUtf16(kBlanks), current.blanks);
    add(QString::fromUtf16(kNonBlanks), current.nonBlanks);
    // The values come from all records and not only from the shown ones, so a value hidden by
    // another column's filter can be ticked too.
    for (const QString& v : view->filterValues(column)) add(v, current.texts.contains(v));
    updating_ = false;
    // Connected after the list is filled, so the initial check marks do not set off the exclusion
    // in itemChanged.
    connect(lstValues, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { itemChanged(lstValues->row(item)); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &GridFilterPopup::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QWidget::close);
    resize(qMax(220, view->horizontalHeader()->sectionSize(column)), 300);
}

// "(全部)" and the values exclude each other.
void GridFilterPopup::itemChanged(int row) {
    if (updating_)
        return;
    // Each setCheckState below emits itemChanged again; the flag makes those nested calls return
    // at once.
    updating_ = true;
    if (lstValues->item(row)->checkState() == Qt::Checked) {
        if (row == 0)
            for (int i = 1; i < lstValues->count(); ++i) lstValues->item(i)->setCheckState(Qt::Unchecked);
        else
            lstValues->item(0)->setCheckState(Qt::Unchecked);
    }
    updating_ = false;
}

// With the first row ticked the filter stays empty, and setColumnFilter takes an empty filter as
// removing the column's filter. Leaving every row unticked ends the same way.
void GridFilterPopup::btnOKClick() {
    GridFilter filter;
    if (lstValues->item(0)->checkState() != Qt::Checked) {
        filter.blanks = lstValues->item(1)->checkState() == Qt::Checked;
        filter.nonBlanks = lstValues->item(2)->checkState() == Qt::Checked;
        for (int i = 3; i < lstValues->count(); ++i)
            if (lstValues->item(i)->checkState() == Qt::Checked)
                filter.texts << lstValues->item(i)->text();
    }
    view_->setColumnFilter(column_, filter);
    close();
}

}  // namespace torva::ui
