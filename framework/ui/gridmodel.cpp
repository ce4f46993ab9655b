/*
 * Turns the records of a dataset into the rows a grid shows, filtered, sorted and grouped. order_
 * holds the record numbers that pass the filters, in sorted order; rows_ is the list on screen,
 * with group rows mixed in as negative entries, and rowOf_ leads back from a record to its row.
 * rebuild() makes all of it afresh, while the dataset's signals patch the lists in place when
 * nothing is grouped. After a change to rows_, indexRows() has to run, or lookups by record point
 * at the wrong rows. A record being entered in the new item row is kept out of both lists and held
 * in newItemRecord_.
 */
#include "framework/ui/gridmodel.h"

#include "framework/ui/messages.h"

#include <QCollator>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace torva::ui {

namespace {

// Built on the first call and then shared, since sorting compares texts many times and a collator
// is costly to set up.
const QCollator& chineseCollator() {
    static const QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    return collator;
}

// A cell as a number for the footer: numbers, and texts that read as numbers.
bool asNumber(const QVariant& v, double* out) {
    switch (v.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Bool:
            *out = v.toDouble();
            return true;
        case QMetaType::QString: {
            bool ok = false;
            *out = v.toString().trimmed().toDouble(&ok);
            return ok;
        }
        default:
            return false;
    }
}

// A database error carries its own message; other exceptions have only what(), which is read as
// UTF-8.
void showRefusal(const std::exception& e) {
    if (const auto* db = dynamic_cast<const db::DbError*>(&e))
        ui::warning(db->message());
    else
        ui::warning(QString::fromUtf8(e.what()));
}

}  // namespace

GridModel::GridModel(GridTableView* view) : QAbstractTableModel(view), view_(view) {}

int GridModel::compareText(const QString& a, const QString& b) {
    return chineseCollator().compare(a, b);
}

// The old connections go first, so a dataset that was replaced can no longer change the rows. The
// field cache goes too, as its indexes belong to the old dataset. The rows themselves stay as they
// are until rebuild() runs.
void GridModel::relink() {
    for (auto& l : links_) disconnect(l);
    links_.clear();
    newItemRecord_ = -1;
    fieldCache_.clear();
    db::Dataset* d = view_->dataset_;
    if (!d)
        return;
    links_.push_back(connect(d, &db::Dataset::reset, this, &GridModel::rebuild));
    links_.push_back(connect(d, &db::Dataset::rowChanged, this, &GridModel::recordChanged));
    links_.push_back(connect(d, &db::Dataset::rowInserted, this, &GridModel::recordInserted));
    links_.push_back(connect(d, &db::Dataset::rowRemoved, this, &GridModel::recordRemoved));
    links_.push_back(connect(d, &db::Dataset::stateChanged, this, &GridModel::stateChanged));
    links_.push_back(connect(d, &QObject::destroyed, this, &GridModel::rebuild));
}

// Painting asks for the field of every cell, so the lookup is kept per column.
int GridModel::fieldOf(int column) const {
    if (!view_->dataset_ || column < 0 || column >= view_->columnCount())
        return -1;
    const QString& name = view_->column(column).fieldName;
    // An entry of -2 means not looked up yet, which keeps it apart from -1, the answer for no
    // field. The cache grows to the full column count at once, so later columns find their entry.
    if (size_t(column) >= fieldCache_.size())
        fieldCache_.resize(size_t(view_->columnCount()), {QString(), -2});
    auto& [cachedName, field] = fieldCache_[size_t(column)];
    // The name is compared as well, so a column whose fieldName was changed is looked up again
    // without the cache being cleared.
    if (field == -2 || cachedName != name) {
        cachedName = name;
        field = view_->dataset_->fieldIndex(name);
    }
    return field;
}

// Gives one sort key per record, indexed by record number and not by position in order_. Only the
// records in order_ are filled in, so the filters must have run before. The others, null cells and
// columns without a field keep the default key.
std::vector<GridModel::Key> GridModel::keysOf(int column) const {
    const db::Dataset* d = view_->dataset_;
    std::vector<Key> keys(size_t(d->recordCount()));
    const int field = fieldOf(column);
    if (field < 0)
        return keys;
    const GridColumn& c = view_->column(column);
    const bool lookup = c.editor == EditorKind::LookupCombo && !c.lookupItems.empty();
    // Texts are ranked once per distinct value, so the sort itself compares integers.
    QHash<QString, int> textIndex;
    std::vector<QString> distinct;
    std::vector<int> textOf(keys.size(), -1);
    auto addText = [&](int r, const QString& s) {
        auto it = textIndex.constFind(s);
        if (it == textIndex.constEnd()) {
            it = textIndex.insert(s, int(distinct.size()));
            distinct.push_back(s);
        }
        keys[size_t(r)].kind = 3;
        textOf[size_t(r)] = it.value();
    };
    for (int r : order_) {
        const QVariant& v = d->cell(r, field);
        if (v.isNull())
            continue;
        Key& k = keys[size_t(r)];
        // A lookup column sorts and groups by the text it shows, not by the stored value behind
        // it.
        if (lookup) {
            addText(r, view_->displayText(r, column));
            continue;
        }
        switch (v.typeId()) {
            case QMetaType::LongLong:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::ULongLong:
            case QMetaType::Bool:
                // Whole numbers keep both forms: i for an exact comparison with other whole
                // numbers, d for a comparison with a fractional one.
                k.kind = 1;
                k.isInt = true;
                k.i = v.toLongLong();
                k.d = double(k.i);
                break;
            case QMetaType::Double:
                k.kind = 1;
                k.d = v.toDouble();
                break;
            case QMetaType::QDateTime:
                k.kind = 2;
                k.i = v.toDateTime().toMSecsSinceEpoch();
                break;
            case QMetaType::QDate:
                k.kind = 2;
                // A plain date counts as the start of its day, so dates and date-times in one
                // column share a scale.
                k.i = v.toDate().startOfDay().toMSecsSinceEpoch();
                break;
            default:
                addText(r, v.toString());
        }
    }
    // Turns texts into ranks. For the cells B, A, B the distinct texts are B (0) and A (1), byText
    // becomes 1, 0, A gets rank 0 and B rank 1, so the three keys are 1, 0, 1.
    if (!distinct.empty()) {
        std::vector<int> byText(distinct.size());
        std::iota(byText.begin(), byText.end(), 0);
        std::sort(byText.begin(), byText.end(),
                  [&](int a, int b) { return compareText(distinct[size_t(a)], distinct[size_t(b)]) < 0; });
        std::vector<qint64> rank(distinct.size());
        qint64 next = 0;
        for (size_t i = 0; i < byText.size(); ++i) {
            // Texts that the collator holds equal share a rank, even if their characters differ.
            // They then fall into one group, and the next sort level decides between them.
            if (i > 0 && compareText(distinct[size_t(byText[i - 1])], distinct[size_t(byText[i])]) != 0)
                ++next;
            rank[size_t(byText[i])] = next;
        }
        for (int r : order_)
            if (textOf[size_t(r)] >= 0)
                keys[size_t(r)].i = rank[size_t(textOf[size_t(r)])];
    }
    return keys;
}

// Keys of different kinds are ordered by kind: nulls (0), numbers (1), dates (2), texts (3).
// Ascending order therefore puts nulls first and descending order puts them last.
int GridModel::compareKeys(const Key& a, const Key& b) {
    if (a.kind != b.kind)
        return a.kind < b.kind ? -1 : 1;
    if (a.kind == 0)
        return 0;
    // Doubles are used only when a fractional value takes part. Two whole numbers such as
    // 9007199254740992 and 9007199254740993 are equal as doubles but still differ in i.
    if (a.kind == 1 && !(a.isInt && b.isInt))
        return (a.d > b.d) - (a.d < b.d);
    return (a.i > b.i) - (a.i < b.i);
}

// Runs in a fixed order: filter into order_, sort it, cut it into groups, flatten it to rows_,
// index the rows. Each step reads the result of the one before, and all of it lies inside one
// model reset, so selections and indexes held by views are dropped.
void GridModel::rebuild() {
    beginResetModel();
    fieldCache_.clear();
    order_.clear();
    groups_.clear();
    leafOfPos_.clear();
    db::Dataset* d = view_->dataset_;
    // A record stays in the new item row only while the dataset is inserting. In any other case it
    // is let go here, so that the loop below treats it as an ordinary record.
    if (!view_->newItemRow_ || !d || d->state() != db::Dataset::State::Insert ||
        newItemRecord_ >= d->recordCount())
        newItemRecord_ = -1;
    if (d && d->active()) {
        const int n = d->recordCount();
        order_.reserve(size_t(n));
        struct Applied {
            int column;
            QSet<QString> texts;
            bool blanks, nonBlanks;
        };
        std::vector<Applied> applied;
        if (filterActive)
            for (const auto& [column, f] : filters)
                if (!f.isEmpty() && column < view_->columnCount())
                    applied.push_back(
                        {column, QSet<QString>(f.texts.begin(), f.texts.end()), f.blanks, f.nonBlanks});
        for (int r = 0; r < n; ++r) {
            if (r == newItemRecord_)
                continue;
            bool pass = true;
            for (const Applied& a : applied) {
                const QString t = view_->displayText(r, a.column);
                const bool blank = t.trimmed().isEmpty();
                // Within one column any match is enough; across columns every filter must pass. A
                // cell of two spaces is blank here, yet a.texts compares the untrimmed text. With
                // blanks set and the text "Open" ticked, empty cells and "Open" pass and "Closed"
                // does not.
                if (!((a.blanks && blank) || (a.nonBlanks && !blank) || a.texts.contains(t))) {
                    pass = false;
                    break;
                }
            }
            if (pass)
                order_.push_back(r);
        }
        struct Level {
            std::vector<Key> keys;
            bool descending;
        };
        std::vector<Level> levels;
        for (const GroupKey& g : groups) levels.push_back({keysOf(g.column), g.order == Qt::DescendingOrder});
        // Sorting by a grouped column would add nothing, since the records inside a group already
        // have equal keys there; the group's own order applies.
        const bool sortIsGroup = std::any_of(groups.begin(), groups.end(),
                                             [this](const GroupKey& g) { return g.column == sortColumn; });
        if (sortColumn >= 0 && !sortIsGroup)
            levels.push_back({keysOf(sortColumn), sortOrder == Qt::DescendingOrder});
        // The sort is stable, so records equal on every level keep the dataset's order. Without
        // any level order_ is left in record order.
        if (!levels.empty())
            std::stable_sort(order_.begin(), order_.end(), [&levels](int a, int b) {
                for (const Level& l : levels) {
                    const int c = compareKeys(l.keys[size_t(a)], l.keys[size_t(b)]);
                    if (c != 0)
                        return l.descending ? c > 0 : c < 0;
                }
                return false;
            });
        if (!groups.empty()) {
            leafOfPos_.assign(order_.size(), -1);
            std::vector<const std::vector<Key>*> keys;
            // The first levels match groups one to one; a sort column, if there is one, comes
            // after them and must not form groups.
            for (size_t g = 0; g < groups.size(); ++g) keys.push_back(&levels[g].keys);
            buildLevel(keys, 0, -1, 0, int(order_.size()), QString());
        }
    }
    rows_ = flattened();
    indexRows();
    summariesValid_ = false;
    endResetModel();
    Q_EMIT rebuilt();
    Q_EMIT view_->summariesChanged();
}

// Runs of equal keys at one level become groups; a group's children follow it (pre-order).
void GridModel::buildLevel(const std::vector<const std::vector<Key>*>& keys, size_t level, int parent,
                           int begin, int end, const QString& path) {
    const std::vector<Key>& k = *keys[level];
    const int column = groups[level].column;
    // order_ is already sorted by this level within begin and end, so equal keys are neighbours.
    // Keys 4, 4, 7, 7, 7 from position 0 give the groups 0 to 2 and 2 to 5, end excluded.
    for (int start = begin; start < end;) {
        int stop = start + 1;
        while (stop < end &&
               compareKeys(k[size_t(order_[size_t(stop)])], k[size_t(order_[size_t(start)])]) == 0)
            ++stop;
        Group g;
        g.column = column;
        g.level = int(level);
        g.parent = parent;
        g.begin = start;
        g.end = stop;
        const QString value = view_->displayText(order_[size_t(start)], column);
        g.text = view_->column(column).caption + QStringLiteral(" : ") + value;
        g.path = path + QChar(0x1f) + QString::number(column) + QLatin1Char('=') + value;
        // Whether a group is open is remembered by its path and not its index, because indexes are
        // handed out anew in each rebuild. A group that was open before opens again if its path
        // comes back.
        g.expanded = expanded_.contains(g.path);
        const int index = int(groups_.size());
        groups_.push_back(std::move(g));
        if (level + 1 < keys.size())
            buildLevel(keys, level + 1, index, start, stop, groups_[size_t(index)].path);
        else
            for (int p = start; p < stop; ++p) leafOfPos_[size_t(p)] = index;
        start = stop;
    }
}

// Without groups the rows are order_ itself, which recordInserted() and recordRemoved() count on
// when they use one position for both lists.
std::vector<int> GridModel::flattened() const {
    if (groups_.empty())
        return order_;
    std::vector<int> rows;
    rows.reserve(order_.size() + groups_.size());
    const int deepest = int(groups.size()) - 1;
    for (size_t g = 0; g < groups_.size();) {
        const Group& group = groups_[g];
        // The complement keeps groups apart from records: group 0 becomes -1 and group 1 becomes
        // -2, so even index 0 is negative. Applying ~ again gives the index back.
        rows.push_back(~int(g));
        size_t next = g + 1;
        // A closed group skips its descendants, which follow it directly with higher levels. With
        // levels 0, 1, 1, 0 and the first group closed, next goes from 1 to 3. An open group above
        // the deepest level adds no records itself, as its children come next.
        if (!group.expanded) {
            while (next < groups_.size() && groups_[next].level > group.level) ++next;
        } else if (group.level == deepest) {
            for (int p = group.begin; p < group.end; ++p) rows.push_back(order_[size_t(p)]);
        }
        g = next;
    }
    return rows;
}

void GridModel::indexRows() {
    const int n = view_->dataset_ ? view_->dataset_->recordCount() : 0;
    // Records and groups that are not on screen keep -1, whether filtered out, inside a closed
    // group or in the new item row.
    rowOf_.assign(size_t(n), -1);
    rowOfGroup_.assign(groups_.size(), -1);
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i] >= 0 && rows_[i] < n)
            rowOf_[size_t(rows_[i])] = int(i);
        else if (rows_[i] < 0)
            rowOfGroup_[size_t(~rows_[i])] = int(i);
    }
}

void GridModel::columnsReset() {
    beginResetModel();
    fieldCache_.clear();
    const int n = view_->columnCount();
    // Sorting, groups and filters refer to columns by number, so a shorter column list can leave
    // them pointing past its end. They are removed before rebuild() asks the view for those
    // columns.
    const bool stale =
        sortColumn >= n ||
        std::any_of(groups.begin(), groups.end(), [n](const GroupKey& g) { return g.column >= n; }) ||
        std::any_of(filters.begin(), filters.end(), [n](const auto& f) { return f.first >= n; });
    summariesValid_ = false;
    endResetModel();
    if (stale) {
        if (sortColumn >= n)
            sortColumn = -1;
        std::erase_if(groups, [n](const GroupKey& g) { return g.column >= n; });
        std::erase_if(filters, [n](const auto& f) { return f.first >= n; });
        rebuild();
    } else {
        Q_EMIT rebuilt();
    }
}

GridModel::RowKind GridModel::kindOf(int modelRow) const {
    if (view_->newItemRow_ && modelRow == 0)
        return RowKind::NewItem;
    const int i = modelRow - firstDataRow();
    // A row out of range counts as a group, so flags() and setData() refuse to edit it.
    if (i < 0 || i >= int(rows_.size()))
        return RowKind::Group;
    return rows_[size_t(i)] >= 0 ? RowKind::Record : RowKind::Group;
}

int GridModel::recordAt(int modelRow) const {
    // This is -1 while nothing is being entered. Callers get the same answer for group rows and
    // rows out of range.
    if (view_->newItemRow_ && modelRow == 0)
        return newItemRecord_;
    const int i = modelRow - firstDataRow();
    if (i < 0 || i >= int(rows_.size()))
        return -1;
    return rows_[size_t(i)] >= 0 ? rows_[size_t(i)] : -1;
}

int GridModel::modelRowOf(int record) const {
    if (record < 0)
        return -1;
    if (view_->newItemRow_ && record == newItemRecord_)
        return 0;
    if (record >= int(rowOf_.size()) || rowOf_[size_t(record)] < 0)
        return -1;
    return rowOf_[size_t(record)] + firstDataRow();
}

const GridModel::Group* GridModel::groupAt(int modelRow) const {
    const int i = modelRow - firstDataRow();
    if (i < 0 || i >= int(rows_.size()) || rows_[size_t(i)] >= 0)
        return nullptr;
    return &groups_[size_t(~rows_[size_t(i)])];
}

// Opens every group around the record, from the innermost outwards. False means that it can't be
// shown, for example because a filter leaves it out.
bool GridModel::reveal(int record) {
    if (modelRowOf(record) >= 0)
        return true;
    if (groups_.empty())
        return false;
    const auto at = std::find(order_.begin(), order_.end(), record);
    if (at == order_.end())
        return false;
    for (int g = leafOfPos_[size_t(at - order_.begin())]; g >= 0; g = groups_[size_t(g)].parent) {
        groups_[size_t(g)].expanded = true;
        expanded_.insert(groups_[size_t(g)].path);
    }
    // Several levels may open at once, in places that are not one block, so this is a reset and
    // not a row insertion.
    beginResetModel();
    rows_ = flattened();
    indexRows();
    endResetModel();
    Q_EMIT rebuilt();
    return true;
}

// Unlike reveal() this changes nothing: a record inside closed groups is represented by the row of
// the group that hides it.
int GridModel::shownRowOf(int record) const {
    const int row = modelRowOf(record);
    if (row >= 0 || groups_.empty() || record < 0)
        return row;
    const auto at = std::find(order_.begin(), order_.end(), record);
    if (at == order_.end())
        return -1;
    int shown = -1;
    for (int g = leafOfPos_[size_t(at - order_.begin())]; g >= 0; g = groups_[size_t(g)].parent)
        if (rowOfGroup_[size_t(g)] >= 0)
            shown = rowOfGroup_[size_t(g)];  // the outermost shown group wins: inner ones are hidden
    return shown < 0 ? -1 : shown + firstDataRow();
}

void GridModel::setExpanded(int modelRow, bool expanded) {
    const Group* g = groupAt(modelRow);
    if (!g || g->expanded == expanded)
        return;
    Group& group = groups_[size_t(~rows_[size_t(modelRow - firstDataRow())])];
    // The groups inside keep their own state, so closing and reopening an outer group brings them
    // back as they were.
    group.expanded = expanded;
    if (expanded)
        expanded_.insert(group.path);
    else
        expanded_.remove(group.path);
    std::vector<int> rows = flattened();
    // The rows under the group are one block right after it.
    const int changed = int(rows.size()) - int(rows_.size());
    // The range must be announced before rows_ changes. Opening row 5 with 3 rows below it inserts
    // 6 to 8; closing it gives changed = -3 and removes 5 + 1 to 5 + 3, the same rows.
    if (changed > 0) {
        beginInsertRows({}, modelRow + 1, modelRow + changed);
        rows_ = std::move(rows);
        indexRows();
        endInsertRows();
    } else if (changed < 0) {
        beginRemoveRows({}, modelRow + 1, modelRow - changed);
        rows_ = std::move(rows);
        indexRows();
        endRemoveRows();
    }
}

void GridModel::setAllExpanded(bool expanded) {
    if (groups_.empty())
        return;
    beginResetModel();
    expanded_.clear();
    for (Group& g : groups_) {
        g.expanded = expanded;
        if (expanded)
            expanded_.insert(g.path);
    }
    rows_ = flattened();
    indexRows();
    endResetModel();
    Q_EMIT rebuilt();
}

void GridModel::recordInserted(int record) {
    // Taken before the shift: the row of the record that now has to make room. For rows 0, 2, 3
    // and a new record 2 it is row 1; the shift gives 0, 3, 4 and the insertion 0, 2, 3, 4.
    const int before = record < int(rowOf_.size()) ? rowOf_[size_t(record)] : -1;
    for (int& r : order_)
        if (r >= record)
            ++r;
    // Group entries are negative and so never reach record; only record numbers move.
    for (int& r : rows_)
        if (r >= record)
            ++r;
    if (newItemRecord_ >= record)
        ++newItemRecord_;
    summariesValid_ = false;
    // Set by setData() around append(): the new record belongs to the new item row, which exists
    // already. Only its contents change, and no row is inserted.
    if (newItemPending_) {
        newItemRecord_ = record;
        indexRows();
        Q_EMIT dataChanged(index(0, 0), index(0, columnCount() - 1));
        return;
    }
    if (!groups.empty()) {
        rebuild();  // a new row goes to its group at once
        return;
    }
    // Ungrouped, the rows are the order: a new row appears where the dataset put it.
    const int at = before >= 0 ? before : int(rows_.size());
    beginInsertRows({}, at + firstDataRow(), at + firstDataRow());
    rows_.insert(rows_.begin() + at, record);
    order_.insert(order_.begin() + at, record);
    indexRows();
    endInsertRows();
    Q_EMIT view_->summariesChanged();
}

void GridModel::recordRemoved(int record) {
    summariesValid_ = false;
    auto shift = [record](std::vector<int>& v) {
        for (int& r : v)
            if (r > record)
                --r;
    };
    // The new item row stays and merely becomes empty. Its record was in neither list, so the
    // later numbers only have to move down by one.
    if (record == newItemRecord_) {
        newItemRecord_ = -1;
        shift(order_);
        shift(rows_);
        indexRows();
        Q_EMIT dataChanged(index(0, 0), index(0, columnCount() - 1));
        return;
    }
    if (newItemRecord_ > record)
        --newItemRecord_;
    if (!groups.empty()) {
        rebuild();
        return;
    }
    const int at = record < int(rowOf_.size()) ? rowOf_[size_t(record)] : -1;
    if (at >= 0) {
        beginRemoveRows({}, at + firstDataRow(), at + firstDataRow());
        // The entry is erased before the shift. Otherwise the following record would take the same
        // number, and the two could not be told apart.
        rows_.erase(rows_.begin() + at);
        order_.erase(order_.begin() + at);
        shift(order_);
        shift(rows_);
        indexRows();
        endRemoveRows();
    } else {
        // The record had no row, so views are told of no removal, but the numbers above it still
        // move down.
        std::erase(order_, record);
        shift(order_);
        shift(rows_);
        indexRows();
    }
    Q_EMIT view_->summariesChanged();
}

// An edited record keeps its row even if its sort, group or filter value changed; it moves only
// with the next rebuild. This way the row doesn't jump away during editing.
void GridModel::recordChanged(int record) {
    summariesValid_ = false;
    const int row = modelRowOf(record);
    if (row >= 0)
        Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    Q_EMIT view_->summariesChanged();
}

void GridModel::stateChanged() {
    db::Dataset* d = view_->dataset_;
    // A posted new item joins the list at its end; a cancelled one is removed by the dataset.
    if (newItemRecord_ < 0 || !d || d->state() == db::Dataset::State::Insert ||
        newItemRecord_ >= d->recordCount())
        return;
    const int record = newItemRecord_;
    // Cleared before the signal, so that row 0 is already read as empty when views repaint it, and
    // before rebuild(), which would otherwise have to consider it.
    newItemRecord_ = -1;
    Q_EMIT dataChanged(index(0, 0), index(0, columnCount() - 1));
    if (!groups.empty()) {
        rebuild();
        return;
    }
    const int at = int(rows_.size());
    beginInsertRows({}, at + firstDataRow(), at + firstDataRow());
    rows_.push_back(record);
    order_.push_back(record);
    indexRows();
    endInsertRows();
}

// Nothing is computed here; the next call of summary() works out the totals.
void GridModel::invalidateSummaries() {
    summariesValid_ = false;
    Q_EMIT view_->summariesChanged();
}

QVariant GridModel::summary(int column) const {
    if (column < 0 || column >= view_->columnCount())
        return {};
    // All columns are computed in one go and kept until a change clears the flag. They run over
    // order_, so records in closed groups count, while filtered ones and the record in the new
    // item row do not.
    if (!summariesValid_) {
        summaries_.assign(size_t(view_->columnCount()), QVariant());
        const db::Dataset* d = view_->dataset_;
        for (int c = 0; d && d->active() && c < view_->columnCount(); ++c) {
            const SummaryKind kind = view_->column(c).summary;
            const int field = fieldOf(c);
            if (kind == SummaryKind::None || field < 0)
                continue;
            if (kind == SummaryKind::Count) {
                qlonglong n = 0;
                for (int r : order_) {
                    const QVariant& v = d->cell(r, field);
                    if (!v.isNull() &&
                        !(v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()))
                        ++n;
                }
                summaries_[size_t(c)] = n;
                continue;
            }
            double sum = 0;
            qlonglong n = 0;
            for (int r : order_) {
                double x = 0;
                if (asNumber(d->cell(r, field), &x)) {
                    sum += x;
                    ++n;
                }
            }
            // Sums are added up as doubles; for an integer field the result is rounded back to a
            // whole number, so the footer shows no fraction.
            const bool integral = d->fieldDefs()[size_t(field)].type == db::FieldType::Integer;
            if (kind == SummaryKind::Sum)
                summaries_[size_t(c)] = integral ? QVariant(qlonglong(std::llround(sum))) : QVariant(sum);
            else if (n > 0)
                summaries_[size_t(c)] = sum / double(n);
        }
        summariesValid_ = true;
    }
    return summaries_[size_t(column)];
}

int GridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return int(rows_.size()) + firstDataRow();
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : view_->columnCount();
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= view_->columnCount())
        return {};
    switch (role) {
        case Qt::DisplayRole: {
            // A group row returns its text for every column, not just the first.
            if (const Group* g = groupAt(index.row()))
                return g->text;
            const int record = recordAt(index.row());
            return record < 0 ? QVariant(QString()) : QVariant(view_->displayText(record, index.column()));
        }
        case Qt::EditRole: {
            const int record = recordAt(index.row());
            if (record < 0 || !view_->dataset_)
                return {};
            return view_->dataset_->cell(record, fieldOf(index.column()));
        }
        case Qt::TextAlignmentRole:
            return int(view_->columnAlignment(index.column()));
        default:
            return {};
    }
}

// Writes through the dataset, not into the model; the row is repainted when the dataset reports
// the change. Editing the empty new item row first appends a record.
bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    db::Dataset* d = view_->dataset_;
    const int field = fieldOf(index.column());
    if (!d || field < 0 || role != Qt::EditRole || !index.isValid())
        return false;
    const RowKind kind = kindOf(index.row());
    if (kind == RowKind::Group)
        return false;
    try {
        int record = recordAt(index.row());
        if (kind == RowKind::NewItem && record < 0) {
            newItemPending_ = true;
            try {
                // recordInserted() runs inside this call and puts the new record's number into
                // newItemRecord_, which is read back below.
                d->append();
            } catch (...) {
                // The flag must not outlive a failed append, or the next record inserted by other
                // means would be taken for the new item.
                newItemPending_ = false;
                throw;
            }
            newItemPending_ = false;
            record = newItemRecord_;
            if (record < 0)
                return false;
        }
        // The dataset edits its current record, so it is moved to the row being edited first, but
        // only if it is elsewhere.
        if (d->recNo() != record)
            d->setRecNo(record);
        d->edit();
        d->field(field).setValue(value);
    } catch (const std::exception& e) {
        // A refused edit (a guard, a failed post of the row left) is shown, the value dropped.
        showRefusal(e);
        return false;
    }
    return true;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical) {
        if (view_->newItemRow_ && section == 0)
            return QStringLiteral("*");
        // Counts from the first row below the new item row, starting at 1. Group rows are counted
        // too, so this is a position in the view and not a record number.
        return section - firstDataRow() + 1;
    }
    if (section < 0 || section >= view_->columnCount())
        return {};
    return view_->column(section).caption;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (kindOf(index.row()) == RowKind::Group)
        return f;
    const int field = fieldOf(index.column());
    // A field of 0 or more means that fieldOf() found a dataset, so it can be used here without
    // another check.
    if (field >= 0 && !view_->column(index.column()).readOnly && !view_->dataset_->readOnly())
        f |= Qt::ItemIsEditable;
    return f;
}

// QTableView's own sorting (a click on a header with sorting enabled) arrives here.
void GridModel::sort(int column, Qt::SortOrder order) {
    view_->sortBy(column, order);
}

}  // namespace torva::ui
