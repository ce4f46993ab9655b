/*
 * Shows the pivot engine's laid-out sheet in a table and lets the user rearrange it with the
 * mouse. A change of arrangement, be it a dropped field header, applied ticks, new total switches
 * or a clicked group, goes to the engine first and then through refresh(), which computes, resets
 * the model, sets the spans, re-makes the strips' headers and emits arranged(). The model keeps no
 * values of its own but reads the engine at each call, so the engine's sheet and the table must
 * change together. The strips and the value list change the arrangement only through the grid.
 */
#include "framework/pivot/pivotgrid.h"

#include "framework/db/dataset.h"
#include "framework/ui/xlsxexport.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace torva::pivot {

namespace {

// Marks a drag as a field header's. Its data is the field name in UTF-8, written by startDrag and
// read back by dropEvent; the strips ignore drags without it.
const QString kMime = QStringLiteral("application/x-torva-pivot-field");
constexpr char16_t kAll[] = u"(全部)";
constexpr char16_t kBlank[] = u"(空白)";

// Sums as they read best: no trailing zeros, at most four decimals.
QString numberText(double v) {
    // A whole number prints through qint64 and needs no trimming: 1200 gives "1200". The bound
    // keeps the cast within the range of qint64.
    if (std::abs(v) < 1e15 && v == std::floor(v))
        return QString::number(qint64(v));
    // 1234.5 becomes "1234.5000" and is cut to "1234.5". With the four decimals there, the loop
    // stops at the point at the latest and cannot eat zeros of the whole part: 0.00001 gives
    // "0.0000", then "0." and at last "0".
    QString s = QString::number(v, 'f', 4);
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

// Row is 0, Column 1, Data 2 and Filter 3. The strips' object names and areaShown_ are indexed by
// this, so a new or moved Area value needs both arrays changed with it.
int areaIndex(Area a) {
    return int(a);
}

}  // namespace

// A read-only view of the engine's current sheet, addressed by sheet row and column. It holds a
// reference, so the engine must be alive whenever data is asked for.
class PivotModel : public QAbstractTableModel {
public:
    PivotModel(const PivotEngine& engine, QObject* parent) : QAbstractTableModel(parent), engine_(engine) {}
    // The engine has already been computed again when this is called, so the counts may differ
    // from what the view knows; a full reset makes it ask for everything anew.
    void reload() {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : engine_.rowCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : engine_.columnCount();
    }
    QVariant data(const QModelIndex& index, int role) const override {
        const int r = index.row(), c = index.column();
        // The header part is the rows above and the columns on the left, their shared corner
        // included. Past this test r - headerRows() and c - headerColumns() are both at least 0,
        // which the indexes in the FontRole case below need.
        const bool headerPart = r < engine_.headerRows() || c < engine_.headerColumns();
        if (headerPart) {
            const HeaderCell* h = engine_.header(r, c);
            switch (role) {
                case Qt::DisplayRole:
                    // No header cell starts here, for instance under another cell's span.
                    if (!h)
                        return {};
                    // The sign tells what a click will do: minus collapses, plus expands.
                    // PivotGrid::text() returns the sign as well, while the export writes the bare
                    // text.
                    if (h->expandable)
                        return QString((h->expanded ? QStringLiteral("− ") : QStringLiteral("+ ")) + h->text);
                    return h->text;
                case Qt::BackgroundRole:
                    return QApplication::palette().color(QPalette::Button);
                case Qt::FontRole:
                    if (h && h->total) {
                        QFont f = QApplication::font();
                        f.setBold(true);
                        return f;
                    }
                    return {};
                case Qt::TextAlignmentRole:
                    return int(Qt::AlignLeft | Qt::AlignVCenter);
                default:
                    return {};
            }
        }
        switch (role) {
            case Qt::DisplayRole: {
                const QVariant v = engine_.value(r, c);
                // A cell where no row falls stays blank instead of showing 0.
                return v.isNull() ? QVariant() : QVariant(numberText(v.toDouble()));
            }
            case Qt::TextAlignmentRole:
                return int(Qt::AlignRight | Qt::AlignVCenter);
            case Qt::FontRole: {
                const AxisItem& ri = engine_.rowItems()[size_t(r - engine_.headerRows())];
                const AxisItem& ci = engine_.columnItems()[size_t(c - engine_.headerColumns())];
                // One total is enough: a subtotal row is bold across plain value columns too, and
                // the other way round.
                if (ri.kind != AxisItem::Value || ci.kind != AxisItem::Value) {
                    QFont f = QApplication::font();
                    f.setBold(true);
                    return f;
                }
                return {};
            }
            default:
                return {};
        }
    }

private:
    const PivotEngine& engine_;
};

FieldHeader::FieldHeader(PivotGrid* grid, const PivotField& field, QWidget* parent)
    : QFrame(parent), grid_(grid), name_(field.name) {
    setObjectName(QStringLiteral("hdr_") + field.name);
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 1, 1, 1);
    layout->setSpacing(2);
    auto* caption = new QLabel(field.caption, this);
    if (!field.excluded.isEmpty()) {
        QFont f = caption->font();
        f.setItalic(true);  // some values are unticked
        caption->setFont(f);
    }
    layout->addWidget(caption);
    // Data fields have no value list, so valuesButton() is nullptr for them.
    if (field.area != Area::Data) {
        values_ = new QToolButton(this);
        values_->setObjectName(QStringLiteral("btnValues"));
        values_->setArrowType(Qt::DownArrow);
        values_->setAutoRaise(true);
        values_->setFixedSize(16, 16);
        layout->addWidget(values_);
        connect(values_, &QToolButton::clicked, this, [this] { grid_->showValueList(name_); });
    }
    setCursor(Qt::OpenHandCursor);
}

void FieldHeader::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        pressed_ = event->position().toPoint();
    QFrame::mousePressEvent(event);
}

void FieldHeader::mouseMoveEvent(QMouseEvent* event) {
    // A drag starts only once the pointer is the platform's drag distance away from the press
    // point, measured as |dx| + |dy|; a smaller slip stays a plain click.
    if (!(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - pressed_).manhattanLength() < QApplication::startDragDistance())
        return;
    grid_->startDrag(name_, grab());
}

FieldArea::FieldArea(PivotGrid* grid, Area area, QWidget* parent) : QFrame(parent), grid_(grid), area_(area) {
    static const char* const names[] = {"areaRow", "areaColumn", "areaData", "areaFilter"};
    setObjectName(QLatin1String(names[areaIndex(area)]));
    setAcceptDrops(true);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setMinimumHeight(24);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(3);
    // The stretch stays the last item of the layout and pushes the headers to the left; rebuild()
    // inserts them in front of it.
    layout->addStretch();
}

QList<FieldHeader*> FieldArea::headers() const {
    QList<FieldHeader*> out;
    // The layout's order is the shown order. The stretch has no widget, so the cast drops it.
    auto* l = static_cast<QHBoxLayout*>(layout());
    for (int i = 0; i < l->count(); ++i)
        if (auto* h = qobject_cast<FieldHeader*>(l->itemAt(i)->widget()))
            out << h;
    return out;
}

void FieldArea::rebuild() {
    // Old headers leave the layout at once, so headers() no longer counts them, but are deleted
    // only later, so that one whose event is still running is not destroyed under it. Hiding them
    // covers the time between.
    for (FieldHeader* h : headers()) {
        layout()->removeWidget(h);
        h->hide();
        h->deleteLater();
    }
    auto* l = static_cast<QHBoxLayout*>(layout());
    int at = 0;
    for (int f : grid_->engine().areaFields(area_))
        l->insertWidget(at++, new FieldHeader(grid_, grid_->engine().fields()[size_t(f)], this));
}

int FieldArea::dropPosition(int x) const {
    // Counts the headers whose middle lies left of x: with middles at 30, 90 and 150, x = 100
    // gives 2, the place before the third. An empty strip gives 0.
    int position = 0;
    for (FieldHeader* h : headers())
        if (h->geometry().center().x() < x)
            ++position;
    return position;
}

void FieldArea::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasFormat(kMime))
        event->acceptProposedAction();
}

void FieldArea::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasFormat(kMime))
        event->acceptProposedAction();
}

void FieldArea::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasFormat(kMime))
        return;
    event->acceptProposedAction();
    dropField(QString::fromUtf8(event->mimeData()->data(kMime)), event->position().toPoint().x());
}

void FieldArea::dropField(const QString& name, int x) {
    int position = dropPosition(x);
    // Within its own strip a header's old place no longer counts once it is taken out.
    const QList<FieldHeader*> shown = headers();
    // With A, B and C shown, A dropped to the right of C gets position 3; it stood at 0, so the
    // position becomes 2, the end of the strip once A is taken out. A header from another strip is
    // not found here and keeps its position.
    for (int i = 0; i < shown.size(); ++i)
        if (shown[i]->fieldName() == name && i < position)
            --position;
    grid_->moveField(name, area_, position);
}

ValueList::ValueList(PivotGrid* grid, const QString& field, QWidget* parent)
    : QFrame(parent, Qt::Popup), grid_(grid), field_(field) {
    setObjectName(QStringLiteral("pivotValueList"));
    // The popup deletes itself when it closes, also when a click outside closes it; in that case
    // the ticks are dropped, as only btnOK runs apply().
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lstValues"));
    layout->addWidget(list_);
    const int f = grid->engine().fieldIndex(field);
    const QSet<QString> excluded = f >= 0 ? grid->engine().fields()[size_t(f)].excluded : QSet<QString>();
    const QStringList values = grid->engine().valueTexts(field);
    auto* all = new QListWidgetItem(QString::fromUtf16(kAll), list_);
    all->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    all->setCheckState(excluded.isEmpty() ? Qt::Checked : Qt::Unchecked);
    for (const QString& v : values) {
        auto* item = new QListWidgetItem(v.isEmpty() ? QString::fromUtf16(kBlank) : v, list_);
        // The true text is kept beside the shown one, so a blank value goes back to the engine as
        // an empty text and not as its label.
        item->setData(Qt::UserRole, v);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(excluded.contains(v) ? Qt::Unchecked : Qt::Checked);
    }
    // "(全部)" ticks or unticks every value.
    connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // The connection is made after the list is filled, so filling does not set it off. A tick
        // on a single value leaves row 0 as it was.
        if (list_->row(item) != 0)
            return;
        const QSignalBlocker block(list_);
        for (int i = 1; i < list_->count(); ++i) list_->item(i)->setCheckState(item->checkState());
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QToolButton(this);
    btnOK->setText(QStringLiteral("确定"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QToolButton(this);
    btnCancel->setText(QStringLiteral("取消"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QToolButton::clicked, this, &ValueList::apply);
    connect(btnCancel, &QToolButton::clicked, this, &QWidget::close);
    resize(220, 300);
}

// Row 0 is the item for all values and not a value itself, so the loop starts at 1. The set is
// built anew from the listed values; with all of them ticked it is empty, which filters nothing.
void ValueList::apply() {
    QSet<QString> excluded;
    for (int i = 1; i < list_->count(); ++i)
        if (list_->item(i)->checkState() != Qt::Checked)
            excluded.insert(list_->item(i)->data(Qt::UserRole).toString());
    // close() only schedules the deletion of this list, so grid_ and field_ can still be used on
    // the next line.
    close();
    grid_->setExcluded(field_, excluded);
}

PivotGrid::PivotGrid(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    filterArea_ = new FieldArea(this, Area::Filter, this);
    layout->addWidget(filterArea_);
    separator_ = new QFrame(this);
    separator_->setObjectName(QStringLiteral("filterSeparator"));
    separator_->setFrameShape(QFrame::HLine);
    separator_->setFrameShadow(QFrame::Sunken);
    layout->addWidget(separator_);
    auto* middle = new QHBoxLayout;
    dataArea_ = new FieldArea(this, Area::Data, this);
    columnArea_ = new FieldArea(this, Area::Column, this);
    middle->addWidget(dataArea_, 1);
    middle->addWidget(columnArea_, 2);
    layout->addLayout(middle);
    rowArea_ = new FieldArea(this, Area::Row, this);
    layout->addWidget(rowArea_);
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("pivotTable"));
    table_->horizontalHeader()->hide();
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->verticalHeader()->setDefaultSectionSize(22);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    model_ = new PivotModel(engine_, this);
    table_->setModel(model_);
    layout->addWidget(table_, 1);
    connect(table_, &QTableView::clicked, this,
            [this](const QModelIndex& index) { toggleAt(index.row(), index.column()); });
    // This comes last because refresh() uses the model, the table and all four strips. No dataset
    // is set yet, so the engine lays out without one.
    refresh();
}

PivotGrid::~PivotGrid() = default;

void PivotGrid::setDataset(db::Dataset* data) {
    // The former dataset may live on, and its resets must no longer reload this grid.
    if (resetConnection_)
        disconnect(resetConnection_);
    data_ = data;
    if (data)
        resetConnection_ = connect(data, &db::Dataset::reset, this, [this] { reload(); });
    reload();
}

void PivotGrid::reload() {
    // A closed dataset counts as none. data_ is a QPointer and turns null when the dataset is
    // destroyed.
    engine_.setDataset(data_ && data_->active() ? data_.data() : nullptr);
    refresh();
}

void PivotGrid::refresh() {
    // The order matters: the model and the spans read the sheet that compute() makes, and
    // arranged() comes last so that its receivers find the table and the strips in their new
    // state.
    engine_.compute();
    model_->reload();
    applySpans();
    for (FieldArea* a : {filterArea_, dataArea_, columnArea_, rowArea_}) a->rebuild();
    Q_EMIT arranged();
}

void PivotGrid::applySpans() {
    // Spans of the last layout would otherwise stay. The key holds the row in its upper half and
    // the column in its lower: (3 << 32) | 2 is row 3, column 2. One-cell headers are left out,
    // since QTableView takes no span of a single cell.
    table_->clearSpans();
    for (const auto& [key, cell] : engine_.headerCells())
        if (cell.rowSpan > 1 || cell.columnSpan > 1)
            table_->setSpan(int(key >> 32), int(key & 0xffffffffu), cell.rowSpan, cell.columnSpan);
}

// The drag runs from the grid, after the header's mouse event: a drop re-makes the headers, the
// dragged one too, which must then not be running the drag.
void PivotGrid::startDrag(const QString& field, const QPixmap& picture) {
    // The name and the picture are copied into the lambda, because the header they came from may
    // be gone when the timer fires.
    QTimer::singleShot(0, this, [this, field, picture] {
        auto* drag = new QDrag(this);
        auto* mime = new QMimeData;
        mime->setData(kMime, field.toUtf8());
        drag->setMimeData(mime);
        drag->setPixmap(picture);
        drag->exec(Qt::MoveAction);
    });
}

void PivotGrid::moveField(const QString& name, Area area, int position) {
    engine_.moveField(name, area, position);
    refresh();
}

void PivotGrid::setExcluded(const QString& name, const QSet<QString>& texts) {
    engine_.setExcluded(name, texts);
    refresh();
}

void PivotGrid::setTotals(const PivotTotals& totals) {
    engine_.setTotals(totals);
    refresh();
}

bool PivotGrid::toggleAt(int row, int column) {
    const HeaderCell* h = engine_.header(row, column);
    // Group 0 is the whole axis and -1 is no group; neither can be toggled.
    if (!h || !h->expandable || h->node <= 0)
        return false;
    engine_.setExpanded(h->axis, h->node, !h->expanded);
    refresh();
    return true;
}

bool PivotGrid::setGroupExpanded(Area axis, const QStringList& path, bool expanded) {
    const int node = engine_.findNode(axis, path);
    // A path that is not there gives -1, and a group without a next field makes setExpanded return
    // false. In both cases the sheet is left alone and no new layout is made.
    if (node <= 0 || !engine_.setExpanded(axis, node, expanded))
        return false;
    refresh();
    return true;
}

void PivotGrid::setAreaVisible(Area a, bool visible) {
    // The setting is kept apart from the widget, since QWidget::isVisible() is also false while
    // the grid itself is not on screen.
    areaShown_[areaIndex(a)] = visible;
    area(a)->setVisible(visible);
}

bool PivotGrid::isAreaVisible(Area a) const {
    return areaShown_[areaIndex(a)];
}

void PivotGrid::setFilterSeparatorVisible(bool visible) {
    separatorShown_ = visible;
    separator_->setVisible(visible);
}

bool PivotGrid::isFilterSeparatorVisible() const {
    return separatorShown_;
}

FieldArea* PivotGrid::area(Area a) const {
    switch (a) {
        case Area::Row:
            return rowArea_;
        case Area::Column:
            return columnArea_;
        case Area::Data:
            return dataArea_;
        case Area::Filter:
            return filterArea_;
    }
    return filterArea_;
}

ValueList* PivotGrid::showValueList(const QString& field) {
    auto* popup = new ValueList(this, field, this);
    // Without a shown header for the field the grid itself serves as anchor. The popup's top left
    // corner goes to the anchor's bottom left. The returned pointer is good only until the popup
    // closes and deletes itself.
    QWidget* anchor = nullptr;
    for (FieldArea* a : {filterArea_, dataArea_, columnArea_, rowArea_})
        for (FieldHeader* h : a->headers())
            if (h->fieldName() == field)
                anchor = h;
    popup->move((anchor ? anchor : this)->mapToGlobal(QPoint(0, (anchor ? anchor : this)->height())));
    popup->show();
    return popup;
}

QString PivotGrid::text(int row, int column) const {
    return model_->data(model_->index(row, column), Qt::DisplayRole).toString();
}

void PivotGrid::exportToXlsx(const QString& path) {
    // Laid out once more with every group expanded, then back to what the table shows.
    engine_.compute(true);
    // The destructor also runs when the writer throws, so the engine gets its collapsed layout
    // back on every way out. The table is not told of the expanded sheet in between, so nothing in
    // this function may let it repaint or take clicks.
    struct Restore {
        PivotEngine& e;
        ~Restore() { e.compute(); }
    } restore{engine_};
    ui::XlsxWriter out(path);
    for (int r = 0; r < engine_.rowCount(); ++r)
        for (int c = 0; c < engine_.columnCount(); ++c) {
            if (r < engine_.headerRows() || c < engine_.headerColumns()) {
                const HeaderCell* h = engine_.header(r, c);
                if (!h)
                    continue;
                // merge() takes the first and the last cell: a header at row 0, column 2 with
                // columnSpan 3 and rowSpan 1 joins columns 2 to 4 of row 0.
                if (h->rowSpan > 1 || h->columnSpan > 1)
                    out.merge(r, c, r + h->rowSpan - 1, c + h->columnSpan - 1, h->text);
                else if (!h->text.isEmpty())
                    out.text(r, c, h->text);
                continue;
            }
            double v = 0;
            // Cells where no row falls are left empty in the file instead of being written as 0.
            if (engine_.hasValue(r, c, &v))
                out.number(r, c, v);
        }
    out.close();
}

}  // namespace torva::pivot
