/*
 * Holds a grid's columns and options and keeps three things in step: the dataset's current record,
 * the model's row index and Qt's current index. Rows are numbered in three ways: records count
 * dataset rows, model rows include the new-item row, and view rows leave it out. Sorting, grouping
 * and filtering follow one path: a setter changes the model's public fields, has it rebuild, and
 * emits a signal for the widgets around the grid. GridColumn::width is the wanted width, and the
 * header's section size is the shown one; they can differ while auto width is on. The flags
 * syncing_, fitting_, ordering_ and syncingSort_ mark the view's own changes, so its handlers do
 * not take them for the user's.
 */
#include "framework/ui/gridview.h"

#include "framework/ui/numberformat.h"

#include "framework/ui/griddelegate.h"
#include "framework/ui/gridheader.h"
#include "framework/ui/gridmodel.h"
#include "framework/ui/gridparts.h"
#include "framework/ui/messages.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace torva::ui {

namespace {

// Widens each visible column of grid to the texts of these records and, when given, to its
// caption's width, up to the fitting limit; true when a column grew.
bool widenColumnsTo(GridTableView& grid, const std::vector<int>& records,
                    const std::function<int(int)>& caption) {
    // Columns only ever grow here. One that has already reached the limit is skipped, so none of
    // its texts are measured.
    const QFontMetrics cells(grid.font());
    bool changed = false;
    for (int i = 0; i < grid.columnCount(); ++i) {
        GridColumn& c = grid.column(i);
        if (!c.visible || c.width >= GridTableView::kFitWidth)
            continue;
        // Starts from the caption, or from 0 without one. The loop over the records stops as soon
        // as the limit is reached, since longer texts could no longer change the result.
        int need = caption ? caption(i) : 0;
        // The text stands 3 pixels inside the cell's sides and its line.
        if (c.editor != EditorKind::Check)
            for (size_t k = 0; k < records.size() && need < GridTableView::kFitWidth; ++k)
                need = qMax(need, cells.horizontalAdvance(grid.displayText(records[k], i)) + 8);
        if (grid.footerVisible() && c.summary != SummaryKind::None)
            need = qMax(need, cells.horizontalAdvance(grid.summaryText(i)) + 8);
        need = qMin(need, GridTableView::kFitWidth);
        // With a widest text of 95 pixels the need is 103: a column of 80 grows to 103, and one of
        // 120 stays as it is.
        if (need > c.width) {
            c.width = need;
            changed = true;
        }
    }
    return changed;
}

}  // namespace

namespace {

// Serves the views that have no sheet of their own. The pointer is not owned, so the sheet must
// stay alive as long as a view may paint with it.
const GridStyleSheet* sharedSheet = nullptr;

QString typeName(db::FieldType t) {
    switch (t) {
        case db::FieldType::String:
            return QStringLiteral("String");
        case db::FieldType::Integer:
            return QStringLiteral("Integer");
        case db::FieldType::Float:
            return QStringLiteral("Float");
        case db::FieldType::DateTime:
            return QStringLiteral("DateTime");
        case db::FieldType::Boolean:
            return QStringLiteral("Boolean");
        case db::FieldType::Blob:
            return QStringLiteral("Blob");
        // Leaves the switch for the "Variant" after it. There is no default case, so a compiler
        // can warn when a new field type is not handled.
        case db::FieldType::Unknown:
            break;
    }
    return QStringLiteral("Variant");
}

// As the screens' handlers show them: a refusal its own text, a database error "产生异常:" + the
// server's message.
void showError(const std::exception& e) {
    // The refusal is tested first, so it shows without the prefix even if its type is also a
    // database error.
    if (const auto* r = dynamic_cast<const db::RefusedError*>(&e))
        ui::warning(r->message());
    else if (const auto* d = dynamic_cast<const db::DbError*>(&e))
        ui::warning(QStringLiteral("产生异常:") + d->message());
    else
        ui::warning(QString::fromUtf8(e.what()));
}

}  // namespace

// Case and surrounding blanks do not matter, so " SUM " gives Sum. An empty or unknown name gives
// None and not an error.
SummaryKind summaryKindOf(const QString& name) {
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("sum"))
        return SummaryKind::Sum;
    if (n == QLatin1String("avg"))
        return SummaryKind::Average;
    if (n == QLatin1String("cnt"))
        return SummaryKind::Count;
    return SummaryKind::None;
}

// Writes the names that summaryKindOf reads. The "no" for None is not among the names tested
// there, and so it reads back as None.
QString summaryKindName(SummaryKind kind) {
    switch (kind) {
        case SummaryKind::Sum:
            return QStringLiteral("sum");
        case SummaryKind::Average:
            return QStringLiteral("avg");
        case SummaryKind::Count:
            return QStringLiteral("cnt");
        case SummaryKind::None:
            break;
    }
    return QStringLiteral("no");
}

// Every event handler of the grid ends here with what went wrong, so nothing escapes Qt.
template <class F>
void GridTableView::guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        showError(e);
    }
}

// The template guarded is defined in this source file, so code elsewhere comes through this plain
// function to get the same error handling.
void GridTableView::runGuarded(const std::function<void()>& f) {
    guarded(f);
}

// A failing cell would fail again on every repaint, so only the first failure is shown for this
// view. The text is copied out because the exception is gone when the queued call runs, and the
// call is queued so that no message box opens in the middle of painting.
void GridTableView::drawFailed(const std::exception& e) {
    if (drawFailureShown_)
        return;
    drawFailureShown_ = true;
    const auto* d = dynamic_cast<const db::DbError*>(&e);
    const QString text = d ? d->message() : QString::fromUtf8(e.what());
    QMetaObject::invokeMethod(
        this, [text] { ui::warning(text); }, Qt::QueuedConnection);
}

GridTableView::GridTableView(QWidget* parent) : QTableView(parent) {
    header_ = new GridHeader(this);
    setHorizontalHeader(header_);
    indicator_ = new GridIndicator(this);
    setVerticalHeader(indicator_);
    model_ = new GridModel(this);
    setModel(model_);
    delegate_ = new GridDelegate(this);
    setItemDelegate(delegate_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setShowGrid(false);  // the delegate draws the lines, so merged cells and group rows can leave them out
    setWordWrap(false);
    horizontalHeader()->setMinimumHeight(24);
    verticalHeader()->setDefaultSectionSize(22);
    // Sections are resized by the view's own fitting as well as by the user. Both arrive here, and
    // fitting_ tells them apart in columnResizedByUser.
    connect(header_, &QHeaderView::sectionResized, this,
            [this](int logical, int, int newSize) { columnResizedByUser(logical, newSize); });
    // When the user drags a column in front of a fixed one, the fixed columns are put back to the
    // left.
    connect(header_, &QHeaderView::sectionMoved, this, &GridTableView::keepFixedColumnsFirst);
    header_->setSortIndicator(-1, Qt::AscendingOrder);  // switching sorting on keeps the rows as they are
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        guarded([&] { Q_EMIT cellClicked(model_->recordAt(index.row()), index.column()); });
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        guarded([&] {
            // A double click on a group row opens or closes it and emits no cellDoubleClicked.
            if (model_->kindOf(index.row()) == GridModel::RowKind::Group) {
                model_->setExpanded(index.row(), !model_->groupAt(index.row())->expanded);
                return;
            }
            Q_EMIT cellDoubleClicked(model_->recordAt(index.row()), index.column());
        });
    });
    connect(model_, &GridModel::rebuilt, this, &GridTableView::restoreCurrent);
    applyEditTriggers();
}

// Qt's connections end with the view, but the beforePost handler is no Qt connection and holds
// this pointer, so it has to be taken out by hand.
GridTableView::~GridTableView() {
    if (dataset_ && beforePostId_)
        dataset_->beforePost.remove(beforePostId_);
}

// Undoes every link to the old dataset before the new one is set, so no handler of this view
// reacts to two datasets. Null is allowed and leaves the grid without a source.
void GridTableView::setDataset(db::Dataset* dataset) {
    disconnect(cursorLink_);
    disconnect(loadLink_);
    for (const QMetaObject::Connection& link : changeLinks_) disconnect(link);
    if (dataset_ && beforePostId_)
        dataset_->beforePost.remove(beforePostId_);
    beforePostId_ = 0;
    dataset_ = dataset;
    // The model links itself first. Qt calls slots in the order they were connected, so on later
    // signals the model's rows are up to date before the view's own handlers look at them.
    model_->relink();
    model_->rebuild();
    if (dataset) {
        cursorLink_ = connect(dataset, &db::Dataset::currentChanged, this, &GridTableView::followDataset);
        // After the model's own link, so the rows are laid out when the grid measures them.
        loadLink_ = connect(dataset, &db::Dataset::reset, this, &GridTableView::datasetLoaded);
        changeLinks_[0] = connect(dataset, &db::Dataset::rowChanged, this, &GridTableView::recordChanged);
        changeLinks_[1] = connect(dataset, &db::Dataset::rowInserted, this, &GridTableView::recordChanged);
        // Runs before the dataset posts, so that text still standing in an open cell editor is
        // part of the posted record.
        beforePostId_ = dataset->beforePost.add([this](db::Dataset&) { postEditor(); });
        // Rows that are already there count as the first load, so a later reset does not widen the
        // columns to fit them.
        if (dataset->active() && dataset->recordCount() > 0)
            loadSeen_ = true;
    }
}

// Fits the columns once, on the first load that brings rows. A load without rows still fits them
// to the captions but leaves loadSeen_ false, so the next load is measured again. A saved layout
// switches this off.
void GridTableView::datasetLoaded() {
    if (loadSeen_ || savedLayout_ || !dataset_ || !dataset_->active() || columns_.empty())
        return;
    guarded([this] {
        widenToContents();
        if (dataset_->recordCount() > 0) {
            loadSeen_ = true;
            fittedToRows_ = true;
        }
    });
}

void GridTableView::recordChanged(int record) {
    if (savedLayout_ || record < 0)
        return;
    // Measured once the change is done, so a row that many values change (an append with its
    // defaults, a loop of appends) is measured once, not once a value.
    changedRecords_.push_back(record);
    // One queued call serves all changes up to the moment it runs; later records simply join the
    // list.
    if (widenQueued_)
        return;
    widenQueued_ = true;
    QMetaObject::invokeMethod(
        this, [this] { widenToChanged(); }, Qt::QueuedConnection);
}

void GridTableView::widenToChanged() {
    // Reset before the measuring, so that a change made meanwhile queues a new pass.
    widenQueued_ = false;
    // The list is moved out so new changes gather in a fresh one. The clear is needed because a
    // moved-from vector may hold anything.
    std::vector<int> records = std::move(changedRecords_);
    changedRecords_.clear();
    if (savedLayout_ || !dataset_ || !dataset_->active())
        return;
    // unique drops only neighbouring duplicates, hence the sort: 7, 3, 7 becomes 3, 7. Past
    // kFitRows the lowest record numbers are the ones kept.
    std::sort(records.begin(), records.end());
    records.erase(std::unique(records.begin(), records.end()), records.end());
    if (records.size() > size_t(kFitRows))
        records.resize(size_t(kFitRows));
    // Rows may have been removed since the change was noted, so a number can now lie past the last
    // record.
    std::erase_if(records, [this](int record) { return record >= dataset_->recordCount(); });
    guarded([this, &records] {
        // Without a caption function only the texts and summaries of the columns count.
        if (widenColumnsTo(*this, records, nullptr))
            applyFittedWidths();
    });
}

// When a saved layout is given up, the widths are fitted again the way they were first fitted:
// with captions if a load had fitted them, without if the columns had been made from a dataset
// with rows. If neither happened, the widths stay.
void GridTableView::setSavedLayout(bool saved) {
    savedLayout_ = saved;
    if (saved || !dataset_ || !dataset_->active())
        return;
    if (fittedToRows_)
        widenToContents();
    else if (columnsFromRows_)
        widenToContents(false);
}

// Measures at most the first kFitRows records in view order, so filtered-out rows have no say. An
// inactive dataset contributes no records, and the captions alone may still widen the columns.
void GridTableView::widenToContents(bool captions) {
    const std::vector<int>& order = model_->order();
    const size_t rows = dataset_ && dataset_->active() ? qMin(order.size(), size_t(kFitRows)) : 0;
    const std::vector<int> records(order.begin(), order.begin() + std::ptrdiff_t(rows));
    std::function<int(int)> caption;
    if (captions)
        caption = [this](int i) { return header_->captionWidth(i); };
    if (widenColumnsTo(*this, records, caption))
        applyFittedWidths();
}

// Shows the widths that were just stored in the columns. fitting_ is set so that the resizes do
// not come back as a user's drag, and it must be cleared before fitColumns, which returns at once
// while it is set. With auto width on, fitColumns sets the sections instead.
void GridTableView::applyFittedWidths() {
    fitting_ = true;
    if (!autoWidth_)
        for (int i = 0; i < columnCount(); ++i) QTableView::setColumnWidth(i, columns_[size_t(i)]->width);
    fitting_ = false;
    fitColumns();
    header_->captionsChanged();
}

// Hands the open editor's value to the model without closing the editor. It does nothing when no
// cell is being edited.
void GridTableView::postEditor() {
    const QModelIndex at = currentIndex();
    QWidget* editor = at.isValid() ? indexWidget(at) : nullptr;
    if (!editor || !dataset_)
        return;
    // Only the editor of the record being posted; another row's editor is committed when left.
    const int record = model_->recordAt(at.row());
    if (record < 0 || record != dataset_->recNo())
        return;
    itemDelegateForIndex(at)->setModelData(editor, model_, at);
}

// The reference stays valid while more columns are added, because the vector holds pointers and
// the column itself does not move. It ends when clearColumns or createColumnsFromFields empties
// the list.
GridColumn& GridTableView::addColumn(const QString& caption, const QString& fieldName, int width) {
    auto column = std::make_unique<GridColumn>();
    column->caption = caption;
    column->fieldName = fieldName;
    column->width = width;
    columns_.push_back(std::move(column));
    // The model has to announce the new column first; applyColumns then hides and sizes header
    // sections that must already exist.
    model_->columnsReset();
    applyColumns();
    return *columns_.back();
}

// Replaces all columns by one for each field of the dataset, and by none without a dataset. The
// width is left at GridColumn's default and then grows to the contents if the dataset is active.
void GridTableView::createColumnsFromFields() {
    columns_.clear();
    if (dataset_)
        for (const db::FieldDef& f : dataset_->fieldDefs()) {
            auto column = std::make_unique<GridColumn>();
            column->caption = f.caption;
            column->fieldName = f.name;
            column->displayFormat = f.displayFormat;
            column->visible = f.visible;
            columns_.push_back(std::move(column));
        }
    model_->columnsReset();
    applyColumns();
    if (dataset_ && dataset_->active()) {
        widenToContents();
        // Remembered for setSavedLayout, which fits the columns again later only if there were
        // rows to measure.
        columnsFromRows_ = dataset_->recordCount() > 0;
    }
}

void GridTableView::clearColumns() {
    columns_.clear();
    columnsFromRows_ = false;
    model_->columnsReset();
}

void GridTableView::addColumns(std::initializer_list<ColumnSpec> columns) {
    for (const ColumnSpec& c : columns) addColumn(c.caption.toString(), c.field.toString(), c.width);
}

// Needs the exact caption, while columnOfField ignores case. With duplicates both give the
// leftmost in column order, and both give -1 when nothing matches.
int GridTableView::columnOfCaption(QStringView caption) const {
    for (int i = 0; i < columnCount(); ++i)
        if (columns_[size_t(i)]->caption == caption)
            return i;
    return -1;
}

int GridTableView::columnOfField(const QString& fieldName) const {
    for (int i = 0; i < columnCount(); ++i)
        if (columns_[size_t(i)]->fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// A column whose field the dataset does not have, or a grid without a dataset, reports "Variant".
QString GridTableView::valueTypeName(int i) const {
    if (!dataset_)
        return typeName(db::FieldType::Unknown);
    const int field = dataset_->fieldIndex(columns_[size_t(i)]->fieldName);
    return typeName(field < 0 ? db::FieldType::Unknown : dataset_->fieldDefs()[size_t(field)].type);
}

// Brings the header in line with the column list: visibility, widths and order. It runs after each
// change to the columns, the grouping or the fixed bands.
void GridTableView::applyColumns() {
    const QList<int> grouped = groupedColumns();
    fitting_ = true;
    for (int i = 0; i < columnCount(); ++i) {
        // A grouped column moves into the group box.
        setColumnHidden(i, !columns_[size_t(i)]->visible || grouped.contains(i));
        if (!autoWidth_)
            QTableView::setColumnWidth(i, columns_[size_t(i)]->width);
    }
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    fitting_ = false;
    // Comes before fitColumns, which gives the leftover pixels to the last column shown and so
    // needs the final order.
    keepFixedColumnsFirst();
    fitColumns();
    header_->captionsChanged();
    viewport()->update();
}

// With auto width on this is the width on the screen and not the one stored in the column.
int GridTableView::columnWidthOf(int i) const {
    return autoWidth_ ? QTableView::columnWidth(i) : columns_[size_t(i)]->width;
}

// With auto width on, the number is only a share: fitColumns scales it together with the other
// columns.
void GridTableView::setColumnWidthOf(int i, int width) {
    columns_[size_t(i)]->width = width;
    if (!autoWidth_)
        QTableView::setColumnWidth(i, width);
    else
        fitColumns();
}

// An alignment set on the column wins, and gets vertical centring if it names none. Otherwise
// integer and float fields stand right, unless the column shows a lookup text or a check box, and
// the rest stands left.
Qt::Alignment GridTableView::columnAlignment(int i) const {
    const GridColumn& c = *columns_[size_t(i)];
    if (c.alignment & Qt::AlignHorizontal_Mask)
        return c.alignment & Qt::AlignVertical_Mask ? c.alignment : c.alignment | Qt::AlignVCenter;
    const int field = model_->fieldOf(i);
    if (field >= 0 && c.editor != EditorKind::LookupCombo && c.editor != EditorKind::Check) {
        const db::FieldType type = dataset_->fieldDefs()[size_t(field)].type;
        if (type == db::FieldType::Integer || type == db::FieldType::Float)
            return Qt::AlignRight | Qt::AlignVCenter;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

void GridTableView::setAutoWidth(bool on) {
    autoWidth_ = on;
    applyColumns();
}

// Divides the viewport among the shown columns in proportion to their stored widths. Widths of
// 100, 200 and 100 in 800 pixels give 200, 400 and 200. The stored widths do not change, so the
// proportions survive any number of resizes.
void GridTableView::fitColumns() {
    if (!autoWidth_ || fitting_)
        return;
    std::vector<int> shown;
    int total = 0;
    for (int v = 0; v < header_->count(); ++v) {
        const int logical = header_->logicalIndex(v);
        if (logical < 0 || logical >= columnCount() || isColumnHidden(logical))
            continue;
        shown.push_back(logical);
        // Counting at least 1 for each column keeps the total above zero for the division below.
        total += qMax(1, columns_[size_t(logical)]->width);
    }
    const int available = viewport()->width();
    if (shown.empty() || available <= 0)
        return;
    fitting_ = true;
    int used = 0;
    for (size_t k = 0; k < shown.size(); ++k) {
        const int logical = shown[k];
        // The last column takes what is left, so rounding leaves no gap: three equal columns in
        // 100 pixels get 33, 33 and 34. The product is taken in 64 bits so it cannot overflow, and
        // no column goes below 10 pixels even if the sum then exceeds the viewport.
        const int width =
            k + 1 == shown.size()
                ? qMax(10, available - used)
                : qMax(10, int(qint64(qMax(1, columns_[size_t(logical)]->width)) * available / total));
        QTableView::setColumnWidth(logical, width);
        used += width;
    }
    fitting_ = false;
}

// A width the user drags is the column's width from then on, so the column-width button saves it.
void GridTableView::columnResizedByUser(int logical, int newSize) {
    // Leaves out resizes made by the view itself and those of hidden sections, since hiding a
    // section also reports a new size and would overwrite the stored width.
    if (fitting_ || logical < 0 || logical >= columnCount() || header_->isSectionHidden(logical))
        return;
    if (!autoWidth_) {
        columns_[size_t(logical)]->width = newSize;
        return;
    }
    // Fitted to the width, the dragged column takes its room from the columns right of it.
    fitting_ = true;
    // Only the columns to the right give or take room; those to the left keep their widths, so the
    // dragged edge stays under the mouse.
    int rest = 0;
    std::vector<int> right;
    for (int v = header_->visualIndex(logical) + 1; v < header_->count(); ++v) {
        const int l = header_->logicalIndex(v);
        if (!isColumnHidden(l)) {
            right.push_back(l);
            rest += QTableView::columnWidth(l);
        }
    }
    int left = 0;
    for (int v = 0; v < header_->visualIndex(logical); ++v) {
        const int l = header_->logicalIndex(v);
        if (!isColumnHidden(l))
            left += QTableView::columnWidth(l);
    }
    // In a viewport of 600 with 100 to the left and a new width of 200, 300 remain. Right-hand
    // columns of 100 and 300 then become 300 * 100 / 400 = 75 and 225.
    const int room = viewport()->width() - left - newSize;
    if (!right.empty() && rest > 0) {
        int used = 0;
        for (size_t k = 0; k < right.size(); ++k) {
            const int w = k + 1 == right.size()
                              ? qMax(10, room - used)
                              : qMax(10, int(qint64(QTableView::columnWidth(right[k])) * room / rest));
            QTableView::setColumnWidth(right[k], w);
            used += w;
        }
    }
    // The shown widths of all visible columns become the stored ones, so the next fitColumns keeps
    // the proportions the user has just set.
    for (int i = 0; i < columnCount(); ++i)
        if (!isColumnHidden(i))
            columns_[size_t(i)]->width = QTableView::columnWidth(i);
    fitting_ = false;
}

// Turns a record's value into the text shown in the cell; row is a record number and not a view
// row. Column fitting and the filter list use this text too, so a change of format here also
// changes which values count as equal in the list.
QString GridTableView::displayText(int row, int column) const {
    if (!dataset_ || column < 0 || column >= columnCount())
        return {};
    const GridColumn& c = *columns_[size_t(column)];
    const QVariant& v = dataset_->cell(row, model_->fieldOf(column));
    if (v.isNull())
        return {};
    // Keys are compared as text, so a number 5 finds an item with the key "5". A key without an
    // item shows itself, and a lookup column without items is formatted like any other.
    if (c.editor == EditorKind::LookupCombo && !c.lookupItems.empty()) {
        const QString key = v.toString();
        for (const auto& [k, text] : c.lookupItems)
            if (k.toString() == key)
                return text;
        return key;
    }
    switch (v.typeId()) {
        case QMetaType::QDateTime:
            return v.toDateTime().toString(c.displayFormat.isEmpty() ? QStringLiteral("yyyy-MM-dd HH:mm:ss")
                                                                     : c.displayFormat);
        case QMetaType::Double:
            if (isNumberFormat(c.displayFormat))
                return formatNumber(v.toDouble(), c.displayFormat);
            // Fifteen significant digits hide the rounding of binary fractions: 0.1 + 0.2 shows as
            // 0.3.
            return QString::number(v.toDouble(), 'g', 15);
        case QMetaType::LongLong:
        case QMetaType::Int:
            if (isNumberFormat(c.displayFormat))
                return formatNumber(v.toDouble(), c.displayFormat);
            return v.toString();
        case QMetaType::QString:
            // Dates kept as eight-digit text show in the column's date format.
            if (c.displayFormat.contains(QLatin1String("yyyy"))) {
                const QString s = v.toString();
                if (s.size() == 8) {
                    // Eight characters that form no calendar date, such as a month 13, fail the
                    // check and show as they are stored.
                    const QDate d = QDate::fromString(s, QStringLiteral("yyyyMMdd"));
                    if (d.isValid())
                        return d.toString(c.displayFormat);
                }
                // Months kept as six-digit text, in a format without the day.
                if (s.size() == 6 && !c.displayFormat.contains(QLatin1Char('d'))) {
                    // The appended 01 only gives the parser a day to read; the format has no day,
                    // so it does not show.
                    const QDate d = QDate::fromString(s + QStringLiteral("01"), QStringLiteral("yyyyMMdd"));
                    if (d.isValid())
                        return d.toString(c.displayFormat);
                }
                return s;
            }
            return v.toString();
        default:
            return v.toString();
    }
}

// The fixed columns come first, so each stands in the fixed part where it stands unscrolled.
void GridTableView::keepFixedColumnsFirst() {
    // moveSection emits sectionMoved, which is connected to this method; the flag ends that
    // recursion.
    if (ordering_)
        return;
    ordering_ = true;
    int place = 0;
    for (int v = 0; v < header_->count(); ++v) {
        const int logical = header_->logicalIndex(v);
        if (logical < 0 || logical >= columnCount() || !columnMarkedFixed(logical))
            continue;
        // With C fixed among A, B, C, D, the section moves from 2 to 0 and the order becomes C, A,
        // B, D. The move shifts only sections the loop has already passed, so going on with the
        // next v misses none.
        if (v != place)
            header_->moveSection(v, place);
        ++place;
    }
    ordering_ = false;
    // Pixels, not columns: the part beside the fixed columns scrolls smoothly past them.
    if (place > 0)
        setHorizontalScrollMode(ScrollPerPixel);
}

// A hidden column does not count as fixed, so it takes no part in fixedWidth or in the painting of
// the fixed part.
bool GridTableView::isColumnFixed(int column) const {
    return column >= 0 && column < columnCount() && !isColumnHidden(column) && columnMarkedFixed(column);
}

// Goes by the header's visual order, so the list runs from left to right on the screen.
std::vector<int> GridTableView::fixedColumns() const {
    std::vector<int> out;
    for (int v = 0; v < header_->count(); ++v)
        if (const int logical = header_->logicalIndex(v); isColumnFixed(logical))
            out.push_back(logical);
    return out;
}

// Zero means that nothing is fixed, and scrollTo, paintEvent and indexAt then leave all the work
// to QTableView.
int GridTableView::fixedWidth() const {
    int width = 0;
    for (const int c : fixedColumns()) width += header_->sectionSize(c);
    return width;
}

// A fixed column stays at its unscrolled position, which works because keepFixedColumnsFirst puts
// it at the far left. The other columns move with the scroll offset.
int GridTableView::columnLeft(int column) const {
    return isColumnFixed(column) ? header_->sectionPosition(column)
                                 : header_->sectionViewportPosition(column);
}

// Qt also places cell editors by this rectangle, so an editor in a fixed column stays with its
// cell when the grid is scrolled.
QRect GridTableView::visualRect(const QModelIndex& index) const {
    QRect rect = QTableView::visualRect(index);
    if (index.isValid() && isColumnFixed(index.column()))
        rect.moveLeft(header_->sectionPosition(index.column()));
    return rect;
}

// In the fixed part a point belongs to the fixed column seen there and not to the one scrolled
// beneath it, which is what QTableView would find.
QModelIndex GridTableView::indexAt(const QPoint& point) const {
    if (point.x() >= 0 && point.x() < fixedWidth()) {
        const int row = rowAt(point.y());
        for (const int c : fixedColumns()) {
            const int left = header_->sectionPosition(c);
            if (point.x() >= left && point.x() < left + header_->sectionSize(c))
                return row < 0 ? QModelIndex() : model_->index(row, c);
        }
    }
    return QTableView::indexAt(point);
}

void GridTableView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    const int fixed = fixedWidth();
    if (!fixed || !index.isValid()) {
        QTableView::scrollTo(index, hint);
        return;
    }
    QScrollBar* bar = horizontalScrollBar();
    // Read before the call below, because QTableView may move the bar as if the fixed columns
    // covered nothing.
    int offset = bar->value();
    QTableView::scrollTo(index, hint);  // the rows; the columns are placed here
    // With 100 fixed pixels and an offset of 400, a column at 450 would stand at 50, under the
    // fixed part, so the offset becomes 350. The left edge is tested last and wins when a column
    // is wider than the free space. For a fixed column the old offset is put back.
    if (!isColumnFixed(index.column())) {
        const int left = header_->sectionPosition(index.column());
        const int right = left + header_->sectionSize(index.column());
        if (right - offset > viewport()->width())
            offset = right - viewport()->width();
        if (left - offset < fixed)
            offset = left - fixed;
    }
    bar->setValue(offset);
}

// The view paints as if nothing were fixed; the fixed part is then painted over what scrolled
// beneath it.
void GridTableView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    const int fixed = fixedWidth();
    // At offset 0 the fixed columns already stand where QTableView painted them.
    if (!fixed || header_->offset() == 0 || model_->rowCount() == 0)
        return;
    QPainter painter(viewport());
    const QRect part(0, 0, fixed, viewport()->height());
    painter.setClipRect(part & event->rect());
    painter.fillRect(part, palette().color(QPalette::Base));
    int first = rowAt(0), last = rowAt(viewport()->height() - 1);
    if (first < 0)
        return;
    // rowAt gives -1 below the last row, so when the rows do not fill the viewport the last row is
    // taken.
    if (last < 0)
        last = model_->rowCount() - 1;
    QStyleOptionViewItem base;
    initViewItemOption(&base);
    // The option starts without these states, because it serves as the pattern for every cell;
    // selection and focus are added below for the cells that have them.
    base.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
    const bool focus = (hasFocus() || viewport()->hasFocus()) && currentIndex().isValid();
    const std::vector<int> columns = fixedColumns();
    for (int row = first; row <= last; ++row) {
        if (isRowHidden(row))
            continue;
        for (const int c : columns) {
            const QModelIndex index = model_->index(row, c);
            QStyleOptionViewItem option = base;
            option.rect = visualRect(index);
            if (selectionModel() && selectionModel()->isSelected(index))
                option.state |= QStyle::State_Selected;
            if (focus && index == currentIndex())
                option.state |= QStyle::State_HasFocus;
            itemDelegateForIndex(index)->paint(&painter, option, index);
        }
    }
}

// What scrolls sideways is moved as pixels, the fixed part with it; it is painted afresh instead.
void GridTableView::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    if (dx != 0 && fixedWidth()) {
        viewport()->update();
        header_->viewport()->update();
    }
}

int GridTableView::viewRowCount() const {
    return model_->dataRowCount();
}

// With the new-item row shown, view row 0 is model row 1; without it the two numbers are the same.
int GridTableView::modelRowOf(int viewRow) const {
    return viewRow + model_->firstDataRow();
}

// The range is checked before the conversion: with the new-item row shown, view row -1 would
// otherwise become model row 0 and be taken for that row.
int GridTableView::recordAt(int viewRow) const {
    if (viewRow < 0 || viewRow >= viewRowCount())
        return -1;
    return model_->recordAt(modelRowOf(viewRow));
}

// Reverses recordAt. It gives -1 for a record without a row of its own, and for the one being
// typed into the new-item row, which has no view row number.
int GridTableView::viewRowOf(int record) const {
    const int row = model_->modelRowOf(record);
    if (row < 0 || model_->kindOf(row) == GridModel::RowKind::NewItem)
        return -1;
    return row - model_->firstDataRow();
}

bool GridTableView::isGroupRow(int viewRow) const {
    return model_->groupAt(modelRowOf(viewRow)) != nullptr;
}

int GridTableView::groupLevel(int viewRow) const {
    const GridModel::Group* g = model_->groupAt(modelRowOf(viewRow));
    return g ? g->level : -1;
}

QString GridTableView::cellText(int viewRow, int column) const {
    if (viewRow < 0 || viewRow >= viewRowCount())
        return {};
    return model_->index(modelRowOf(viewRow), column).data().toString();
}

std::vector<int> GridTableView::visibleRecords() const {
    return model_->order();
}

void GridTableView::setSortingAllowed(bool on) {
    setSortingEnabled(on);
    header_->viewport()->update();
}

// Sorts by one column in place of the column sorted before. A column outside the range clears the
// sorting, and a grouped column changes the order of its group and leaves the row sorting alone.
void GridTableView::sortBy(int column, Qt::SortOrder order) {
    if (syncingSort_)
        return;
    if (column < 0 || column >= columnCount()) {
        clearSorting();
        return;
    }
    if (groupedColumns().contains(column)) {
        setGroupOrder(column, order);
        return;
    }
    model_->sortColumn = column;
    model_->sortOrder = order;
    model_->rebuild();
    // Setting the indicator makes a view with sorting enabled ask for a sort. The flag makes a
    // request that ends up here again return at once.
    syncingSort_ = true;
    header_->setSortIndicator(column, order);
    syncingSort_ = false;
    header_->viewport()->update();
    Q_EMIT sortingChanged();
}

// Without a sort column the model lays the rows out again on a rebuild; nothing happens if none
// was set.
void GridTableView::clearSorting() {
    if (syncingSort_ || model_->sortColumn < 0)
        return;
    model_->sortColumn = -1;
    model_->rebuild();
    syncingSort_ = true;
    header_->setSortIndicator(-1, Qt::AscendingOrder);
    syncingSort_ = false;
    header_->viewport()->update();
    Q_EMIT sortingChanged();
}

int GridTableView::sortColumn() const {
    return model_->sortColumn;
}

Qt::SortOrder GridTableView::sortOrder() const {
    return model_->sortOrder;
}

void GridTableView::setGroupingAllowed(bool on) {
    groupingAllowed_ = on;
}

void GridTableView::setColumnMovingAllowed(bool on) {
    columnMovingAllowed_ = on;
    header_->setSectionsMovable(on);
}

void GridTableView::setGroupBoxVisible(bool on) {
    if (groupBoxVisible_ == on)
        return;
    groupBoxVisible_ = on;
    Q_EMIT optionsChanged();
}

// Adds a grouping level, or moves the column if it is grouped already, so a column appears only
// once. A moved column keeps its sort order.
void GridTableView::groupBy(int column, int position) {
    if (column < 0 || column >= columnCount())
        return;
    auto& groups = model_->groups;
    Qt::SortOrder order = Qt::AscendingOrder;
    for (auto it = groups.begin(); it != groups.end(); ++it)
        if (it->column == column) {
            order = it->order;
            // Erasing invalidates the iterator, so the loop has to end here.
            groups.erase(it);
            break;
        }
    // The position is counted after the column was taken out: with A, B and C grouped, moving A to
    // 1 gives B, A, C. A negative or too large position appends.
    const int at = position < 0 || position > int(groups.size()) ? int(groups.size()) : position;
    groups.insert(groups.begin() + at, {column, order});
    applyColumns();
    model_->rebuild();
    Q_EMIT groupingChanged();
}

void GridTableView::ungroup(int column) {
    auto& groups = model_->groups;
    const auto before = groups.size();
    std::erase_if(groups, [column](const GridModel::GroupKey& g) { return g.column == column; });
    if (groups.size() == before)
        return;
    // Brings the column back into the grid, since applyColumns hides only columns that are still
    // grouped.
    applyColumns();
    model_->rebuild();
    Q_EMIT groupingChanged();
}

void GridTableView::clearGrouping() {
    if (model_->groups.empty())
        return;
    model_->groups.clear();
    applyColumns();
    model_->rebuild();
    Q_EMIT groupingChanged();
}

QList<int> GridTableView::groupedColumns() const {
    QList<int> out;
    for (const GridModel::GroupKey& g : model_->groups) out << g.column;
    return out;
}

Qt::SortOrder GridTableView::groupOrder(int column) const {
    for (const GridModel::GroupKey& g : model_->groups)
        if (g.column == column)
            return g.order;
    return Qt::AscendingOrder;
}

// Rebuilds and signals only if the order really changes. A column that is not grouped is left
// alone.
void GridTableView::setGroupOrder(int column, Qt::SortOrder order) {
    for (GridModel::GroupKey& g : model_->groups)
        if (g.column == column && g.order != order) {
            g.order = order;
            model_->rebuild();
            Q_EMIT groupingChanged();
            return;
        }
}

void GridTableView::fullExpand() {
    model_->setAllExpanded(true);
}

void GridTableView::fullCollapse() {
    model_->setAllExpanded(false);
}

bool GridTableView::isRowExpanded(int viewRow) const {
    const GridModel::Group* g = model_->groupAt(modelRowOf(viewRow));
    return g && g->expanded;
}

void GridTableView::setRowExpanded(int viewRow, bool expanded) {
    model_->setExpanded(modelRowOf(viewRow), expanded);
}

// The box is 9 pixels square and moves 16 to the right for each level: at level 2 it starts 4 + 32
// = 36 pixels from the first visible column. In a row 22 high it begins 6 pixels down.
QRect GridTableView::expanderRect(int modelRow) const {
    const GridModel::Group* g = model_->groupAt(modelRow);
    if (!g)
        return {};
    const int first = firstVisibleColumn();
    const int left = first < 0 ? 0 : columnLeft(first);
    const int top = rowViewportPosition(modelRow);
    return QRect(left + 4 + g->level * 16, top + (rowHeight(modelRow) - 9) / 2, 9, 9);
}

// Asks the header for the leftmost column on the screen, which need not be column 0 once columns
// were moved or grouped. The result is -1 when all are hidden.
int GridTableView::firstVisibleColumn() const {
    for (int v = 0; v < header_->count(); ++v) {
        const int logical = header_->logicalIndex(v);
        if (!isColumnHidden(logical))
            return logical;
    }
    return -1;
}

void GridTableView::setFilteringAllowed(bool on) {
    filteringAllowed_ = on;
    header_->captionsChanged();
}

// The old filter of the column is always dropped first, so there is at most one for each column.
// Setting a new one also switches filtering on again if it was off, while an empty filter only
// removes.
void GridTableView::setColumnFilter(int column, const GridFilter& filter) {
    if (column < 0 || column >= columnCount())
        return;
    auto& filters = model_->filters;
    std::erase_if(filters, [column](const auto& f) { return f.first == column; });
    if (!filter.isEmpty()) {
        filters.emplace_back(column, filter);
        model_->filterActive = true;
    }
    model_->rebuild();
    header_->viewport()->update();
    Q_EMIT filterChanged();
    Q_EMIT optionsChanged();
}

GridFilter GridTableView::columnFilter(int column) const {
    for (const auto& [c, f] : model_->filters)
        if (c == column)
            return f;
    return {};
}

void GridTableView::clearFilter() {
    if (model_->filters.empty())
        return;
    model_->filters.clear();
    model_->filterActive = true;
    model_->rebuild();
    header_->viewport()->update();
    Q_EMIT filterChanged();
    Q_EMIT optionsChanged();
}

bool GridTableView::isFiltered() const {
    return !model_->filters.empty();
}

bool GridTableView::filterActive() const {
    return model_->filterActive;
}

// The filters themselves are kept while filtering is off, so switching it on again restores the
// same rows.
void GridTableView::setFilterActive(bool on) {
    if (model_->filterActive == on)
        return;
    model_->filterActive = on;
    model_->rebuild();
    Q_EMIT filterChanged();
    Q_EMIT optionsChanged();
}

// Writes the filters in column order, with "or" inside a column and "and" between columns.
// Brackets appear only around several parts: a filter of A on 1 and blanks and of B on 2 reads (A
// = 1 或 A 为空) 且 B = 2.
QString GridTableView::filterText() const {
    QStringList columns;
    for (int c = 0; c < columnCount(); ++c) {
        const GridFilter f = columnFilter(c);
        if (f.isEmpty())
            continue;
        const QString& caption = columns_[size_t(c)]->caption;
        QStringList parts;
        for (const QString& t : f.texts) parts << caption + QStringLiteral(" = ") + t;
        if (f.blanks)
            parts << caption + QStringLiteral(" 为空");
        if (f.nonBlanks)
            parts << caption + QStringLiteral(" 不为空");
        const QString joined = parts.join(QStringLiteral(" 或 "));
        columns << (parts.size() > 1 ? QLatin1Char('(') + joined + QLatin1Char(')') : joined);
    }
    return columns.join(QStringLiteral(" 且 "));
}

// Collects the distinct shown texts of all records, so values that look the same in the column's
// format are one entry. Blank texts are left out because the popup has its own entry for them.
QStringList GridTableView::filterValues(int column) const {
    QStringList values;
    if (!dataset_ || !dataset_->active() || column < 0 || column >= columnCount())
        return values;
    QSet<QString> seen;
    for (int r = 0; r < dataset_->recordCount(); ++r) {
        const QString t = displayText(r, column);
        if (!t.trimmed().isEmpty() && !seen.contains(t)) {
            seen.insert(t);
            values << t;
        }
    }
    std::sort(values.begin(), values.end(),
              [](const QString& a, const QString& b) { return GridModel::compareText(a, b) < 0; });
    return values;
}

void GridTableView::showFilterPopup(int column) {
    if (filterPopup_)
        filterPopup_->close();
    auto* popup = new GridFilterPopup(this, column);
    filterPopup_ = popup;
    const int x = columnLeft(column);
    popup->move(header_->viewport()->mapToGlobal(QPoint(x, header_->height())));
    popup->show();
}

void GridTableView::setFooterVisible(bool on) {
    if (footerVisible_ == on)
        return;
    footerVisible_ = on;
    Q_EMIT optionsChanged();
}

// Only the stored summaries are dropped; no rows have to be laid out again.
void GridTableView::setSummary(int column, SummaryKind kind) {
    if (column < 0 || column >= columnCount())
        return;
    columns_[size_t(column)]->summary = kind;
    model_->invalidateSummaries();
}

QVariant GridTableView::summaryValue(int column) const {
    return model_->summary(column);
}

// Left to us: a footer shows its value in the column's number format; without one, sums show
// as they add up and averages with two decimals.
QString GridTableView::summaryText(int column) const {
    const QVariant v = summaryValue(column);
    if (v.isNull())
        return {};
    const GridColumn& c = *columns_[size_t(column)];
    // A count ignores the column's format, so 12 records show as 12 even in a column with
    // decimals. A whole-number sum uses the format if there is one. An average of 2.5 without a
    // format shows as 2.50.
    if (c.summary == SummaryKind::Count || v.typeId() == QMetaType::LongLong)
        return c.summary != SummaryKind::Count && isNumberFormat(c.displayFormat)
                   ? formatNumber(v.toDouble(), c.displayFormat)
                   : QString::number(v.toLongLong());
    if (isNumberFormat(c.displayFormat))
        return formatNumber(v.toDouble(), c.displayFormat);
    return c.summary == SummaryKind::Average ? QString::number(v.toDouble(), 'f', 2)
                                             : QString::number(v.toDouble(), 'g', 15);
}

void GridTableView::setCellMerging(bool on) {
    cellMerging_ = on;
    viewport()->update();
}

void GridTableView::setAutoEdit(bool on) {
    if (autoEdit_ == on)
        return;
    autoEdit_ = on;
    if (!on)
        if (QWidget* editor = indexWidget(currentIndex())) {
            // The text is committed before the editor closes, because closing alone would lose it.
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    applyEditTriggers();
}

void GridTableView::applyEditTriggers() {
    setEditTriggers(autoEdit_ ? QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                              : QAbstractItemView::NoEditTriggers);
}

// The extra row shifts every model row by one, so the model is rebuilt at once.
void GridTableView::setNewItemRowVisible(bool on) {
    if (newItemRow_ == on)
        return;
    newItemRow_ = on;
    model_->rebuild();
}

void GridTableView::setAppendingAllowed(bool on) {
    appendingAllowed_ = on;
}

void GridTableView::setIndicatorWidth(int width) {
    verticalHeader()->setFixedWidth(width);
}

// A null sheet makes the view fall back to the shared one. Body, header and indicator are separate
// widgets, and each needs its own repaint.
void GridTableView::setGridStyle(const GridStyleSheet* sheet) {
    sheet_ = sheet;
    viewport()->update();
    header_->viewport()->update();
    indicator_->viewport()->update();
}

const GridStyleSheet* GridTableView::gridStyle() const {
    return sheet_ ? sheet_ : sharedSheet;
}

void GridTableView::setSharedGridStyle(const GridStyleSheet* sheet) {
    sharedSheet = sheet;
}

const GridStyleSheet* GridTableView::sharedGridStyle() {
    return sharedSheet;
}

// A record the filter hides leaves no row current, so no other row looks like the dataset's.
void GridTableView::clearCurrent() {
    if (!currentIndex().isValid())
        return;
    // Keeps currentChanged from treating the cleared index as a choice of the user.
    syncing_ = true;
    setCurrentIndex(QModelIndex());
    syncing_ = false;
}

// Moves the current row after the dataset's cursor, opening collapsed groups around the record if
// needed. It does nothing while the view itself is moving the cursor.
void GridTableView::followDataset(int record) {
    if (syncing_ || record < 0 || !dataset_)
        return;
    if (!model_->reveal(record)) {
        clearCurrent();
        return;
    }
    const int row = model_->modelRowOf(record);
    if (row < 0 || currentIndex().row() == row)
        return;
    int column = currentIndex().column();
    // The user's column is kept if it is still shown; otherwise the leftmost one is taken. qMax
    // turns the -1 of a grid without visible columns into 0.
    if (column < 0 || isColumnHidden(column))
        column = qMax(0, firstVisibleColumn());
    syncing_ = true;
    setCurrentIndex(model_->index(row, column));
    syncing_ = false;
}

// After the rows were laid out again the cursor's record is current again, or the group that
// holds it when that group is collapsed (collapsing all must not open a group again).
void GridTableView::restoreCurrent() {
    if (!dataset_ || !dataset_->active())
        return;
    // Asks for the row that stands for the record, where followDataset uses reveal and so opens
    // groups.
    const int row = model_->shownRowOf(dataset_->recNo());
    if (row < 0) {
        clearCurrent();
        return;
    }
    if (currentIndex().row() == row)
        return;
    int column = currentIndex().column();
    if (column < 0 || isColumnHidden(column))
        column = qMax(0, firstVisibleColumn());
    syncing_ = true;
    setCurrentIndex(model_->index(row, column));
    syncing_ = false;
}

// Rows without a record, such as group rows, can take the focus whatever canFocusRecord says.
// Without that callback every record can.
bool GridTableView::focusable(int modelRow) const {
    const int record = model_->recordAt(modelRow);
    return record < 0 || !canFocusRecord || canFocusRecord(record);
}

// Carries the user's move to the dataset, the opposite way of followDataset. A row without a
// record, or the record that is already current, leaves the dataset's cursor alone.
void GridTableView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (syncing_ || !dataset_ || !dataset_->active() || !current.isValid())
        return;
    const int record = model_->recordAt(current.row());
    if (record < 0 || record == dataset_->recNo())
        return;
    // setRecNo comes back through followDataset and setCurrentIndex through this method; the flag
    // stops both. Every way out from here on has to clear it.
    syncing_ = true;
    if (!focusable(current.row())) {
        // Reached another way than a click or a cursor key (the row indicator, a screen's call).
        setCurrentIndex(previous);
        syncing_ = false;
        return;
    }
    try {
        dataset_->setRecNo(record);
    } catch (const std::exception& e) {
        // A refused post keeps the dataset on its row; the view follows it back.
        showError(e);
        const int row = model_->modelRowOf(dataset_->recNo());
        if (row >= 0)
            setCurrentIndex(model_->index(row, current.column()));
    }
    syncing_ = false;
}

QModelIndex GridTableView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const QModelIndex target = QTableView::moveCursor(cursorAction, modifiers);
    if (!canFocusRecord || !target.isValid() || focusable(target.row()))
        return target;
    // A refused record is passed over in the direction of the move.
    const bool up = cursorAction == MoveUp || cursorAction == MovePageUp || cursorAction == MoveEnd;
    // End counts as upward because nothing lies below the last row. With row 3 refused, Down from
    // row 2 goes on to row 4. If no row in that direction can take the focus, the cursor stays
    // where it is.
    const int step = up ? -1 : 1;
    for (int r = target.row(); r >= 0 && r < model_->rowCount(); r += step)
        if (focusable(r))
            return model_->index(r, target.column());
    return currentIndex();
}

// Offers the key to the keyPressed handlers first, then tries group keys, deleting and appending,
// and leaves the rest to QTableView.
void GridTableView::keyPressEvent(QKeyEvent* event) {
    guarded([&] {
        // The event starts out ignored, so an accepted one afterwards means that a handler has
        // used the key and the grid must not act on it too.
        event->ignore();
        Q_EMIT keyPressed(event);
        if (event->isAccepted())
            return;
        const QModelIndex current = currentIndex();
        if (current.isValid() && model_->kindOf(current.row()) == GridModel::RowKind::Group) {
            const bool expand = event->key() == Qt::Key_Right || event->key() == Qt::Key_Plus;
            const bool collapse = event->key() == Qt::Key_Left || event->key() == Qt::Key_Minus;
            if (expand || collapse) {
                model_->setExpanded(current.row(), expand);
                event->accept();
                return;
            }
        }
        if (deletingAllowed_ && dataset_ && dataset_->active() && !dataset_->isEmpty() &&
            !dataset_->readOnly() && event->key() == Qt::Key_Delete &&
            event->modifiers() == Qt::ControlModifier && state() != EditingState && current.isValid() &&
            model_->recordAt(current.row()) >= 0) {
            // Accepted before the question, so the key is used up even if the answer is no.
            event->accept();
            if (question(QStringLiteral("删除记录吗?"), mbYes | mbNo) == mbYes)
                dataset_->remove();
            return;
        }
        // Down on the last row appends a record, except while a cell is being edited. It also
        // works in a grid without rows: the invalid current row is -1 and so is rowCount() - 1.
        if (appendingAllowed_ && dataset_ && dataset_->active() && !dataset_->readOnly() &&
            event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier &&
            current.row() == model_->rowCount() - 1 && state() != EditingState) {
            dataset_->append();
            event->accept();
            return;
        }
        // Takes back the ignore from above before the base class decides about the key.
        event->accept();
        QTableView::keyPressEvent(event);
    });
}

void GridTableView::mousePressEvent(QMouseEvent* event) {
    guarded([&] {
        const QModelIndex at = indexAt(event->position().toPoint());
        if (at.isValid() && event->button() == Qt::LeftButton) {
            // A press on a refused record ends here, so neither the selection nor the current row
            // changes.
            if (!focusable(at.row())) {
                event->accept();
                return;
            }
            if (expanderRect(at.row()).adjusted(-3, -3, 3, 3).contains(event->position().toPoint())) {
                model_->setExpanded(at.row(), !model_->groupAt(at.row())->expanded);
                event->accept();
                return;
            }
        }
        QTableView::mousePressEvent(event);
    });
}

void GridTableView::mouseReleaseEvent(QMouseEvent* event) {
    guarded([&] { QTableView::mouseReleaseEvent(event); });
}

// Swallowed for a refused record as in mousePressEvent, so no editor opens on it.
void GridTableView::mouseDoubleClickEvent(QMouseEvent* event) {
    guarded([&] {
        const QModelIndex at = indexAt(event->position().toPoint());
        if (at.isValid() && !focusable(at.row())) {
            event->accept();
            return;
        }
        QTableView::mouseDoubleClickEvent(event);
    });
}

bool GridTableView::viewportEvent(QEvent* event) {
    const bool handled = QTableView::viewportEvent(event);
    // fitColumns returns at once unless auto width is on, so other grids keep their widths when
    // the window changes size.
    if (event->type() == QEvent::Resize)
        fitColumns();
    return handled;
}

void GridTableView::changeEvent(QEvent* event) {
    // The base class goes first, so the delegate is told after the view has dealt with the new
    // style or palette.
    QTableView::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
        delegate_->styleChanged();
}

// applyColumns moves the columns of fixed bands to the left. When a band is released, its columns
// keep the place they have.
void GridBandedTableView::setBandFixed(int band, bool fixed) {
    if (fixed)
        fixedBands_.insert(band);
    else
        fixedBands_.remove(band);
    applyColumns();
}

// The empty test spares views without fixed bands the search for each column. The call needs
// this-> because the parameter hides the method of the same name.
bool GridBandedTableView::columnMarkedFixed(int column) const {
    return !fixedBands_.isEmpty() && fixedBands_.contains(this->column(column).band);
}

}  // namespace torva::ui
