/*
 * Groups the rows of a dataset into a tree of row groups and a tree of column groups, adds up the
 * data fields where two groups cross, and flattens the result into items and header cells that are
 * read by grid position. compute does this in order: filter the rows, build both trees, fill and
 * roll up the figures, lay out the items, build the headers. fields_ and columns_ run in parallel
 * by index and the trees keep those indexes, so after setDataset or moveField compute must run
 * before cells, headers or groups are read again.
 */
#include "framework/pivot/pivotengine.h"

#include "framework/db/dataset.h"

#include <QCollator>
#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace torva::pivot {

namespace {

const QString kTotal = QStringLiteral(" 合计");
const QString kGrandTotal = QStringLiteral("总计");
// Joins the texts of a group's path into one key of the collapsed sets. A control character keeps
// ordinary texts apart: "A", "BC" and "AB", "C" stay different keys.
const QChar kPathSeparator(0x1f);

// A distinct value of a field: nulls first, then numbers, date-times and texts, each in their order.
struct Distinct {
    int kind = 0;  // 0 null, 1 number, 2 date-time, 3 text
    double number = 0;
    qint64 when = 0;
    QString text;
    QVariant value;
};

// Texts in the order the grids sort them: Chinese by pinyin.
const QCollator& collator() {
    static const QCollator c(QLocale(QLocale::Chinese, QLocale::China));
    return c;
}

// Strict order for the sort in column(): the kind decides first, so the number 5 comes before the
// text "3", and only values of one kind are compared with each other.
bool before(const Distinct& a, const Distinct& b) {
    if (a.kind != b.kind)
        return a.kind < b.kind;
    switch (a.kind) {
        case 1:
            return a.number < b.number;
        case 2:
            return a.when < b.when;
        case 3:
            return collator().compare(a.text, b.text) < 0;
        default:
            return false;
    }
}

// The text of a value in headers and value lists, and also what the excluded sets, the collapsed
// paths and findNode match on; a changed format makes sets stored earlier miss their values.
QString displayText(const QVariant& v) {
    if (v.isNull())
        return {};
    switch (v.typeId()) {
        case QMetaType::Double: {
            const double d = v.toDouble();
            // The bound keeps the cast to qint64 in range. Other doubles get 15 significant
            // digits, so 0.1 + 0.2 shows as "0.3".
            if (std::abs(d) < 1e15 && d == std::floor(d))
                return QString::number(qint64(d));
            return QString::number(d, 'g', 15);
        }
        case QMetaType::QDateTime: {
            const QDateTime dt = v.toDateTime();
            return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy-MM-dd"))
                                            : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
        case QMetaType::QDate:
            return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        default:
            return v.toString();
    }
}

bool isNumberType(int type) {
    switch (type) {
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return true;
        default:
            return false;
    }
}

// The exact bits serve as hash key: 0.3 and 0.1 + 0.2 form two groups although both show as "0.3".
uint64_t bitsOf(double d) {
    if (d == 0)
        d = 0;  // one key for 0 and -0
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
}

// (parent group, value) -> group, a table while it stays small, a hash beyond.
class KeyTable {
public:
    // Up to 4194304 pairs get a table slot each, -1 meaning no group yet: 1000 parents with 3000
    // values fit, with 5000 values they go to the hash. An empty table_ is what tells at() to use
    // the hash.
    KeyTable(uint64_t parents, uint64_t values) : values_(values) {
        if (parents * values <= (uint64_t(1) << 22))
            table_.assign(size_t(parents * values), -1);
    }
    // The caller stores a new group's number through the reference. value must stay below values_,
    // or two pairs share a key: with values_ 10, parent 2 and value 3 make 23, and so would parent
    // 1 and value 13.
    int32_t& at(uint64_t parent, uint64_t value) {
        const uint64_t key = parent * values_ + value;
        if (!table_.empty())
            return table_[size_t(key)];
        return map_.try_emplace(key, -1).first->second;
    }

private:
    uint64_t values_;
    std::vector<int32_t> table_;
    std::unordered_map<uint64_t, int32_t> map_;
};

}  // namespace

// What is cached of one field. Its two halves fill separately: column() reads ranks and texts for
// grouping and filtering, numbers() the figures, so a field moved between areas has only the
// missing half read.
struct PivotEngine::Column {
    bool interned = false;
    std::vector<int32_t> ids;  // per row: the rank of its value
    std::vector<QVariant> values;
    QStringList texts;
    // As a data field.
    bool numbersRead = false;
    bool summed = false;
    std::vector<double> numbers;
    // Per row 1 when the cell is not null, number or not; the counts are built from it.
    std::vector<uint8_t> present;
};

// A tree of groups in parallel vectors indexed by group number. Group 0 is the root and stands for
// the grand total. A child is numbered after its parent, which the roll-up in compute depends on.
struct PivotEngine::Axis {
    std::vector<int> fields;
    std::vector<int32_t> parent{-1};
    std::vector<int16_t> level{-1};
    // The rank of the group's value in its field's column; it orders siblings and leads to the
    // text.
    std::vector<int32_t> rank{0};
    std::vector<std::vector<int32_t>> children{{}};
    std::vector<int32_t> leafOfRow;  // per dataset row: its innermost group, -1 when filtered out
    int size() const { return int(parent.size()); }
};

PivotEngine::PivotEngine() : rows_(std::make_unique<Axis>()), cols_(std::make_unique<Axis>()) {}
PivotEngine::~PivotEngine() = default;

// Takes over another dataset while keeping the arrangement: fields found again by name stay in
// their order with their settings, vanished ones are dropped. Only the pointer is stored, so the
// dataset must live as long as it is set here.
void PivotEngine::setDataset(const db::Dataset* data) {
    data_ = data;
    if (!data_) {
        // Nothing to show; the arrangement waits for the next rows.
        invalidate();
        return;
    }
    std::vector<PivotField> next;
    {
        std::vector<PivotField> fresh;
        // The new fields are determined before the kept ones are moved out of fields_, because
        // fieldIndex needs the names still in place.
        for (const db::FieldDef& def : data_->fieldDefs()) {
            const int old = fieldIndex(def.name);
            if (old >= 0)
                continue;
            PivotField f;
            f.name = def.name;
            f.caption = def.caption.isEmpty() ? def.name : def.caption;
            fresh.push_back(std::move(f));
        }
        // The kept fields in their arrangement, then the new ones in the filter area.
        for (PivotField& f : fields_)
            if (data_->fieldIndex(f.name) >= 0)
                next.push_back(std::move(f));
        for (PivotField& f : fresh) next.push_back(std::move(f));
    }
    fields_ = std::move(next);
    invalidate();
}

// Drops the cached columns and leaves one empty slot per field, so columns_ matches fields_. It
// must run when the dataset's cells change: column() otherwise keeps the ranks it read before,
// even for another number of rows. The trees and figures stay as they are until the next compute.
void PivotEngine::invalidate() {
    columns_.clear();
    columns_.resize(fields_.size());
}

int PivotEngine::fieldIndex(const QString& name) const {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name == name)
            return int(i);
    return -1;
}

// The order of fields_ is the nesting order of the groups: the first row field found makes the
// outermost level.
std::vector<int> PivotEngine::areaFields(Area area) const {
    std::vector<int> out;
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].area == area)
            out.push_back(int(i));
    return out;
}

// position counts among the area's fields after the moved one is taken out: with row fields A, B,
// C, moving A to position 1 leaves B, C, inserts before C and gives B, A, C. A negative position
// counts as 0, and an unknown name changes nothing.
void PivotEngine::moveField(const QString& name, Area area, int position) {
    const int from = fieldIndex(name);
    if (from < 0)
        return;
    PivotField moved = std::move(fields_[size_t(from)]);
    // The cached column travels with its field, which keeps both vectors in step without reading
    // the dataset again.
    std::unique_ptr<Column> cache = std::move(columns_[size_t(from)]);
    fields_.erase(fields_.begin() + from);
    columns_.erase(columns_.begin() + from);
    moved.area = area;
    // Before the position-th field of the area, or after its last one.
    std::vector<size_t> members;
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].area == area)
            members.push_back(i);
    position = std::max(0, position);
    size_t at = fields_.size();
    if (size_t(position) < members.size())
        at = members[size_t(position)];
    else if (!members.empty())
        at = members.back() + 1;
    fields_.insert(fields_.begin() + qsizetype(at), std::move(moved));
    columns_.insert(columns_.begin() + qsizetype(at), std::move(cache));
}

// Only records the hidden texts; the rows are filtered at the next compute.
void PivotEngine::setExcluded(const QString& name, const QSet<QString>& texts) {
    const int f = fieldIndex(name);
    if (f >= 0)
        fields_[size_t(f)].excluded = texts;
}

QStringList PivotEngine::valueTexts(const QString& name) {
    const int f = fieldIndex(name);
    return f < 0 || !data_ ? QStringList() : column(f).texts;
}

// Reads a field once and gives each distinct value a rank in sort order, so that grouping,
// filtering and sorting siblings work on small integers instead of QVariants. The result is kept
// until invalidate.
PivotEngine::Column& PivotEngine::column(int field) {
    std::unique_ptr<Column>& slot = columns_[size_t(field)];
    if (slot && slot->interned)
        return *slot;
    if (!slot)
        slot = std::make_unique<Column>();
    Column& c = *slot;
    c.interned = true;
    const int rows = data_ ? data_->recordCount() : 0;
    const int source = data_ ? data_->fieldIndex(fields_[size_t(field)].name) : -1;
    c.ids.assign(size_t(rows), 0);
    c.values.clear();
    c.texts.clear();
    if (source < 0)
        return c;
    // First the ids in order of appearance, then renumbered by the values' order.
    std::vector<Distinct> distinct;
    QHash<QString, int32_t> texts;
    std::unordered_map<uint64_t, int32_t> numbers, times;
    int32_t nullId = -1;
    const auto add = [&](Distinct d, const QVariant& v) {
        d.value = v;
        distinct.push_back(std::move(d));
        return int32_t(distinct.size() - 1);
    };
    for (int r = 0; r < rows; ++r) {
        const QVariant& v = data_->cell(r, source);
        int32_t id;
        const int type = v.typeId();
        if (v.isNull()) {
            if (nullId < 0)
                nullId = add({}, QVariant());
            id = nullId;
        } else if (type == QMetaType::QString) {
            const QString& s = *static_cast<const QString*>(v.constData());
            auto it = texts.find(s);
            if (it == texts.end())
                it = texts.insert(s, add({3, 0, 0, s, {}}, v));
            id = *it;
        } else if (isNumberType(type)) {
            const double d = v.toDouble();
            auto [it, inserted] = numbers.try_emplace(bitsOf(d), 0);
            if (inserted)
                it->second = add({1, d, 0, {}, {}}, v);
            id = it->second;
        } else if (type == QMetaType::QDateTime || type == QMetaType::QDate) {
            // Dates and date-times share one map: a date counts as the start of its day and joins
            // a date-time of that same moment.
            const qint64 when = v.toDateTime().toMSecsSinceEpoch();
            auto [it, inserted] = times.try_emplace(uint64_t(when), 0);
            if (inserted)
                it->second = add({2, 0, when, {}, {}}, v);
            id = it->second;
        } else {
            const QString s = v.toString();
            auto it = texts.find(s);
            if (it == texts.end())
                it = texts.insert(s, add({3, 0, 0, s, {}}, v));
            id = *it;
        }
        c.ids[size_t(r)] = id;
    }
    // order lists the ids in sorted order and rank is its inverse. For 30, null, 10 read in that
    // order the ids are 0, 1, 2; order becomes 1, 2, 0, rank becomes 2, 0, 1, and the three rows
    // end with 2, 0, 1.
    std::vector<int32_t> order(distinct.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](int32_t a, int32_t b) { return before(distinct[size_t(a)], distinct[size_t(b)]); });
    std::vector<int32_t> rank(distinct.size());
    for (size_t i = 0; i < order.size(); ++i) {
        rank[size_t(order[i])] = int32_t(i);
        c.values.push_back(distinct[size_t(order[i])].value);
        c.texts << displayText(c.values.back());
    }
    for (int32_t& id : c.ids) id = rank[size_t(id)];
    return c;
}

// A data field sums when it holds numbers and counts its filled values otherwise.
const PivotEngine::Column& PivotEngine::numbers(int field) {
    std::unique_ptr<Column>& slot = columns_[size_t(field)];
    if (!slot)
        slot = std::make_unique<Column>();
    Column& c = *slot;
    const int rows = data_ ? data_->recordCount() : 0;
    // Reads again by itself only when the row count differs; changed cells in the same number of
    // rows need invalidate first.
    if (!c.numbersRead || int(c.present.size()) != rows) {
        c.numbersRead = true;
        c.numbers.assign(size_t(rows), 0);
        c.present.assign(size_t(rows), 0);
        const int source = data_ ? data_->fieldIndex(fields_[size_t(field)].name) : -1;
        const db::FieldType type =
            source >= 0 ? data_->fieldDefs()[size_t(source)].type : db::FieldType::String;
        c.summed = type == db::FieldType::Integer || type == db::FieldType::Float;
        // A field of unknown type is judged by its cells: a single filled cell that is no number
        // turns its sum into a count.
        bool allNumbers = type == db::FieldType::Unknown;
        for (int r = 0; source >= 0 && r < rows; ++r) {
            const QVariant& v = data_->cell(r, source);
            if (v.isNull())
                continue;
            // Set before the type is checked, so a text counts as filled though it adds 0 to a
            // sum.
            c.present[size_t(r)] = 1;
            if (isNumberType(v.typeId()))
                c.numbers[size_t(r)] = v.toDouble();
            else
                allNumbers = false;
        }
        if (type == db::FieldType::Unknown)
            c.summed = allNumbers;
    }
    return c;
}

// Grows the tree one field at a time. leafOfRow holds the group each row has reached, at first the
// root; every pass moves the row on to the child for its value, made when its first row comes. So
// only combinations that occur in included rows get a group, and a row filtered out stays at -1
// through all passes.
void PivotEngine::buildAxis(Axis& axis, const std::vector<int>& fieldList,
                            const std::vector<uint8_t>& included) {
    axis = Axis();
    axis.fields = fieldList;
    const size_t rows = included.size();
    axis.leafOfRow.assign(rows, 0);
    for (size_t r = 0; r < rows; ++r)
        if (!included[r])
            axis.leafOfRow[r] = -1;
    for (size_t k = 0; k < fieldList.size(); ++k) {
        const Column& c = column(fieldList[k]);
        // At least 1, since a field without values still gives its rows id 0 and the table needs
        // room for it.
        const uint64_t values = std::max<uint64_t>(1, uint64_t(c.values.size()));
        // Sized by the groups that exist before this level. That is enough, as a row moves on once
        // per pass and so its parent is one of them.
        KeyTable table(uint64_t(axis.size()), values);
        const int32_t* ids = c.ids.data();
        int32_t* current = axis.leafOfRow.data();
        for (size_t r = 0; r < rows; ++r) {
            const int32_t parent = current[r];
            if (parent < 0)
                continue;
            int32_t& node = table.at(uint64_t(parent), uint64_t(ids[r]));
            if (node < 0) {
                node = int32_t(axis.parent.size());
                axis.parent.push_back(parent);
                axis.level.push_back(int16_t(k));
                axis.rank.push_back(ids[r]);
            }
            current[r] = node;
        }
    }
    axis.children.assign(size_t(axis.size()), {});
    // Groups are numbered in order of first appearance; only the sorted child lists carry the
    // display order.
    for (int n = 1; n < axis.size(); ++n) axis.children[size_t(axis.parent[size_t(n)])].push_back(n);
    for (auto& list : axis.children)
        std::sort(list.begin(), list.end(),
                  [&](int32_t a, int32_t b) { return axis.rank[size_t(a)] < axis.rank[size_t(b)]; });
}

// Index of the block of figures for a pair of groups, one figure per data field. The hash gives -1
// for a pair without rows; the dense grid has a block for every pair, the empty ones with counts
// of 0.
int PivotEngine::slotOf(int rowNode, int columnNode) const {
    if (dense_)
        return rowNode * cols_->size() + columnNode;
    const auto it = slots_.find(uint64_t(rowNode) << 32 | uint32_t(columnNode));
    return it == slots_.end() ? -1 : int(it->second);
}

// Rebuilds all that is shown from fields_ and the dataset. expandAll lays out every level as open
// for this run and leaves the stored collapsed sets alone.
void PivotEngine::compute(bool expandAll) {
    const int rows = data_ ? data_->recordCount() : 0;
    // Rows whose values are ticked in every value list.
    std::vector<uint8_t> included(size_t(rows), 1);
    for (size_t f = 0; f < fields_.size(); ++f) {
        const PivotField& field = fields_[f];
        // A data field does not filter, even if it still carries texts excluded while it stood in
        // another area.
        if (field.area == Area::Data || field.excluded.isEmpty() || !data_)
            continue;
        const Column& c = column(int(f));
        // The texts are matched once per distinct value; the rows then need only a lookup by rank.
        std::vector<uint8_t> out(size_t(c.texts.size()), 0);
        for (qsizetype i = 0; i < c.texts.size(); ++i) out[size_t(i)] = field.excluded.contains(c.texts[i]);
        for (int r = 0; r < rows; ++r)
            if (out[size_t(c.ids[size_t(r)])])
                included[size_t(r)] = 0;
    }
    buildAxis(*rows_, areaFields(Area::Row), included);
    buildAxis(*cols_, areaFields(Area::Column), included);

    dataFields_ = areaFields(Area::Data);
    const size_t nData = dataFields_.size();
    std::vector<const uint8_t*> present(nData);
    std::vector<const double*> values(nData);
    summed_.assign(nData, 0);
    for (size_t d = 0; d < nData; ++d) {
        const Column& c = numbers(dataFields_[d]);
        present[d] = c.present.data();
        values[d] = c.numbers.data();
        summed_[d] = c.summed;
    }

    const uint64_t rn = uint64_t(rows_->size()), cn = uint64_t(cols_->size());
    // Up to 2097152 figures are held as a full grid, beyond that only the pairs that occur. 1001
    // row groups by 501 column groups by 4 data fields make 2006004 and stay dense; a fifth data
    // field makes 2507505 and takes the hash.
    dense_ = rn * cn * std::max<uint64_t>(1, nData) <= (uint64_t(1) << 21);
    slots_.clear();
    const size_t width = std::max<size_t>(1, nData);
    const int32_t* rowLeaf = rows_->leafOfRow.data();
    const int32_t* colLeaf = cols_->leafOfRow.data();
    if (dense_) {
        sums_.assign(size_t(rn * cn) * width, 0);
        counts_.assign(size_t(rn * cn) * width, 0);
        for (int r = 0; r < rows; ++r) {
            // Both trees were built from the same included list, so a row missing from one is
            // missing from the other and one check covers both.
            if (rowLeaf[r] < 0)
                continue;
            const size_t base = (size_t(rowLeaf[r]) * size_t(cn) + size_t(colLeaf[r])) * width;
            for (size_t d = 0; d < nData; ++d)
                if (present[d][r]) {
                    sums_[base + d] += values[d][r];
                    ++counts_[base + d];
                }
        }
        // Up the row groups (made level by level, so a parent comes before its children), then
        // across the column groups.
        const size_t line = size_t(cn) * width;
        // Runs from the highest number down, so a group has received all its children before it is
        // added to its own parent.
        for (size_t n = size_t(rn) - 1; n > 0; --n) {
            const size_t from = n * line, to = size_t(rows_->parent[n]) * line;
            for (size_t i = 0; i < line; ++i) {
                sums_[to + i] += sums_[from + i];
                counts_[to + i] += counts_[from + i];
            }
        }
        // By now each line, those of subtotals and the grand total too, holds its column leaves.
        // Adding up within the line after the row pass counts each leaf once in every total above
        // it.
        for (size_t r = 0; r < size_t(rn); ++r)
            for (size_t n = size_t(cn) - 1; n > 0; --n) {
                const size_t from = (r * size_t(cn) + n) * width;
                const size_t to = (r * size_t(cn) + size_t(cols_->parent[n])) * width;
                for (size_t d = 0; d < width; ++d) {
                    sums_[to + d] += sums_[from + d];
                    counts_[to + d] += counts_[from + d];
                }
            }
    } else {
        sums_.clear();
        counts_.clear();
        // Finds or appends the block of a pair and returns its offset. It may grow sums_ and
        // counts_, so work with offsets and keep no pointer into them across a call.
        const auto slot = [&](int32_t r, int32_t c) {
            auto [it, inserted] = slots_.try_emplace(uint64_t(uint32_t(r)) << 32 | uint32_t(c), 0);
            if (inserted) {
                it->second = uint32_t(sums_.size() / width);
                sums_.resize(sums_.size() + width, 0);
                counts_.resize(counts_.size() + width, 0);
            }
            return size_t(it->second) * width;
        };
        for (int r = 0; r < rows; ++r) {
            if (rowLeaf[r] < 0)
                continue;
            const size_t base = slot(rowLeaf[r], colLeaf[r]);
            for (size_t d = 0; d < nData; ++d)
                if (present[d][r]) {
                    sums_[base + d] += values[d][r];
                    ++counts_[base + d];
                }
        }
        // Copied first because slot() inserts into slots_ while the totals are made, which would
        // disturb a loop over it.
        std::vector<std::pair<uint64_t, uint32_t>> leaves(slots_.begin(), slots_.end());
        for (const auto& [key, leafSlot] : leaves) {
            const int32_t leafRow = int32_t(key >> 32), leafCol = int32_t(key & 0xffffffffu);
            // Adds the leaf pair to each pair of its own and its ancestors' groups. A leaf two
            // levels deep in the rows and one level deep in the columns has 3 by 2 pairs; less the
            // pair itself, which already holds its figures, that makes 5 additions.
            for (int32_t a = leafRow; a >= 0; a = rows_->parent[size_t(a)])
                for (int32_t b = leafCol; b >= 0; b = cols_->parent[size_t(b)]) {
                    if (a == leafRow && b == leafCol)
                        continue;
                    const size_t to = slot(a, b), from = size_t(leafSlot) * width;
                    for (size_t d = 0; d < width; ++d) {
                        sums_[to + d] += sums_[from + d];
                        counts_[to + d] += counts_[from + d];
                    }
                }
        }
    }

    layoutAxis(*rows_, rowItems_, true, expandAll);
    std::vector<AxisItem> columnGroups;
    layoutAxis(*cols_, columnGroups, false, expandAll);
    // Each column group becomes one item per data field, side by side: groups G and H with two
    // data fields give G0, G1, H0, H1. buildHeaders relies on this when it steps by width.
    columnItems_.clear();
    for (const AxisItem& item : columnGroups)
        for (size_t d = 0; d < width; ++d) {
            AxisItem i = item;
            i.data = int(d);
            columnItems_.push_back(i);
        }
    buildHeaders();
}

// The root and the innermost groups have nothing to fold and give false. The state lies with the
// field of the group's level, under the group's path.
bool PivotEngine::collapsedNode(const Axis& axis, int node) const {
    const int level = axis.level[size_t(node)];
    if (level < 0 || level + 1 >= int(axis.fields.size()))
        return false;
    const PivotField& f = fields_[size_t(axis.fields[size_t(level)])];
    if (f.collapsed.isEmpty())
        return false;
    // The address tells which axis this is, so axis must be *rows_ or *cols_ itself, not a copy.
    return f.collapsed.contains(
        nodePath(&axis == rows_.get() ? Area::Row : Area::Column, node).join(kPathSeparator));
}

// Walks the tree depth first into the list of visible rows or columns: an innermost or collapsed
// group becomes one value item, an open group becomes its children followed by its total.
void PivotEngine::layoutAxis(Axis& axis, std::vector<AxisItem>& items, bool rowAxis, bool expandAll) {
    items.clear();
    const int levels = int(axis.fields.size());
    const std::vector<int32_t>& top = axis.children[0];
    // Without fields the axis consists of the root alone. It is listed even with grand totals
    // switched off, so that the other axis has something to cross.
    if (levels == 0) {
        items.push_back({AxisItem::GrandTotal, 0, 0});
        return;
    }
    const bool subtotals = rowAxis ? totals.rowTotals : totals.columnTotals;
    const bool grand = rowAxis ? totals.rowGrandTotals : totals.columnGrandTotals;
    const auto visit = [&](const auto& self, int32_t node) -> void {
        const int level = axis.level[size_t(node)];
        if (level + 1 >= levels || (!expandAll && collapsedNode(axis, node))) {
            items.push_back({AxisItem::Value, node, 0});
            return;
        }
        const auto& children = axis.children[size_t(node)];
        for (int32_t c : children) self(self, c);
        if (subtotals && (children.size() > 1 || totals.totalsForSingleValues))
            items.push_back({AxisItem::Total, node, 0});
    };
    for (int32_t n : top) visit(visit, n);
    // top is empty when no row passed the filters; the axis then has no items at all, not even a
    // grand total.
    if (grand && !top.empty() && (top.size() > 1 || totals.grandTotalsForSingleValues))
        items.push_back({AxisItem::GrandTotal, 0, 0});
}

// Fills headers_, keyed by grid row and column. Only the top left cell of a span is stored, so
// header() returns null for the other positions it covers.
void PivotEngine::buildHeaders() {
    headers_.clear();
    const int rowLevels = int(rows_->fields.size()), colLevels = int(cols_->fields.size());
    const size_t nData = dataFields_.size();
    const int width = int(std::max<size_t>(1, nData));
    headerColumns_ = std::max(1, rowLevels);
    headerRows_ = std::max(1, colLevels + (nData > 1 ? 1 : 0));
    // Several data fields head their columns in the row under the column groups' headers; without
    // column fields that row is the only one.
    const auto put = [&](int row, int column, HeaderCell cell) {
        headers_[uint64_t(uint32_t(row)) << 32 | uint32_t(column)] = std::move(cell);
    };

    // The corner: the data fields' captions above, the row fields' captions in the last header row.
    QStringList dataCaptions;
    for (int d : dataFields_) dataCaptions << fields_[size_t(d)].caption;
    if (headerRows_ > 1) {
        HeaderCell corner;
        corner.text = dataCaptions.join(QStringLiteral("、"));
        corner.rowSpan = headerRows_ - 1;
        corner.columnSpan = headerColumns_;
        put(0, 0, corner);
    }
    for (int j = 0; j < headerColumns_; ++j) {
        HeaderCell c;
        if (j < rowLevels)
            c.text = fields_[size_t(rows_->fields[size_t(j)])].caption;
        else if (headerRows_ == 1)
            c.text = dataCaptions.join(QStringLiteral("、"));
        put(headerRows_ - 1, j, c);
    }

    // The groups of one axis as header cells: each item's own cell, and the cells of its enclosing
    // groups stretched over their items.
    const auto axisHeaders = [&](const Axis& axis, const std::vector<AxisItem>& items, int step,
                                 bool rowAxis) {
        const int levels = std::max(1, int(axis.fields.size()));
        const Area area = rowAxis ? Area::Row : Area::Column;
        struct Open {
            int node = -1;
            uint64_t key = 0;
        };
        // Per level, the group whose header can still be stretched and the key of its cell.
        std::vector<Open> opened(static_cast<size_t>(levels));
        const auto at = [&](int position, int level) {
            return rowAxis ? uint64_t(uint32_t(headerRows_ + position)) << 32 | uint32_t(level)
                           : uint64_t(uint32_t(level)) << 32 | uint32_t(headerColumns_ + position * width);
        };
        const auto place = [&](int position, int level, int spanLevels, HeaderCell cell) {
            if (rowAxis) {
                cell.columnSpan = spanLevels;
            } else {
                cell.rowSpan = spanLevels;
                cell.columnSpan = width;
            }
            cell.axis = area;
            const uint64_t key = at(position, level);
            headers_[key] = std::move(cell);
            return key;
        };
        for (size_t i = 0; i < items.size(); i += size_t(step)) {
            const AxisItem& item = items[i];
            const int position = int(i) / step;
            int ownLevel = 0;
            HeaderCell own;
            own.node = item.node;
            if (item.kind == AxisItem::GrandTotal) {
                // With no column fields and a single data field, the only column is headed by that
                // field's caption instead of the grand total text.
                own.text = axis.fields.empty() && !rowAxis && nData == 1 ? dataCaptions.front() : kGrandTotal;
                own.total = true;
            } else {
                ownLevel = axis.level[size_t(item.node)];
                own.text = nodeText(area, item.node);
                if (item.kind == AxisItem::Total) {
                    own.text += kTotal;
                    own.total = true;
                } else if (ownLevel + 1 < int(axis.fields.size())) {
                    own.expandable = true;
                    own.expanded = false;  // a value item of an inner level is a collapsed group
                }
            }
            // The enclosing groups.
            std::vector<int> chain;
            if (item.kind != AxisItem::GrandTotal)
                for (int32_t a = axis.parent[size_t(item.node)]; a > 0; a = axis.parent[size_t(a)])
                    chain.push_back(a);
            // Collected from the inside out and without the root; reversed, chain[j] is the
            // enclosing group at level j.
            std::reverse(chain.begin(), chain.end());
            for (size_t j = 0; j < chain.size(); ++j) {
                Open& o = opened[j];
                // Consecutive items of one group stretch its first cell. For row group A with
                // values x, y and a subtotal, x places "A", y makes it two rows high, and the
                // subtotal, whose chain is empty, gets its own cell at level 0 across both levels.
                if (o.node == chain[j]) {
                    HeaderCell& cell = headers_[o.key];
                    (rowAxis ? cell.rowSpan : cell.columnSpan) += rowAxis ? 1 : width;
                    continue;
                }
                HeaderCell group;
                group.text = nodeText(area, chain[j]);
                group.node = chain[j];
                group.expandable = true;
                group.expanded = true;
                o = {chain[j], place(position, int(j), 1, group)};
                for (size_t deeper = j + 1; deeper < opened.size(); ++deeper) opened[deeper] = {};
            }
            place(position, ownLevel, levels - ownLevel, own);
            // Closes the groups from the item's level inwards, so that no header is stretched
            // across a subtotal.
            for (size_t deeper = size_t(ownLevel); deeper < opened.size(); ++deeper) opened[deeper] = {};
        }
    };
    axisHeaders(*rows_, rowItems_, 1, true);
    if (colLevels > 0 || nData <= 1)
        axisHeaders(*cols_, columnItems_, width, false);
    // The captions lie under the column levels, one per column item. Without column fields they
    // are in row 0, and the column axis has placed nothing there.
    if (nData > 1)
        for (size_t i = 0; i < columnItems_.size(); ++i) {
            HeaderCell c;
            c.text = dataCaptions[columnItems_[i].data];
            c.axis = Area::Data;
            put(colLevels, headerColumns_ + int(i), c);
        }
}

const HeaderCell* PivotEngine::header(int row, int column) const {
    const auto it = headers_.find(uint64_t(uint32_t(row)) << 32 | uint32_t(column));
    return it == headers_.end() ? nullptr : &it->second;
}

// Takes group numbers and the position of the data field among the data fields. An invalid
// QVariant means that no value is filled in the crossing, which is not the same as a sum of 0.
QVariant PivotEngine::cellValue(int rowNode, int columnNode, int data) const {
    if (data < 0 || size_t(data) >= dataFields_.size())
        return {};
    const int slot = slotOf(rowNode, columnNode);
    if (slot < 0)
        return {};
    const size_t width = std::max<size_t>(1, dataFields_.size());
    const size_t i = size_t(slot) * width + size_t(data);
    if (counts_[i] == 0)
        return {};
    return summed_[size_t(data)] ? QVariant(sums_[i]) : QVariant(qlonglong(counts_[i]));
}

QVariant PivotEngine::value(int row, int column) const {
    const int r = row - headerRows_, c = column - headerColumns_;
    if (r < 0 || c < 0 || size_t(r) >= rowItems_.size() || size_t(c) >= columnItems_.size())
        return {};
    const AxisItem& ci = columnItems_[size_t(c)];
    return cellValue(rowItems_[size_t(r)].node, ci.node, ci.data);
}

// out may be null, and it stays untouched when the cell is empty.
bool PivotEngine::hasValue(int row, int column, double* out) const {
    const QVariant v = value(row, column);
    if (v.isNull())
        return false;
    if (out)
        *out = v.toDouble();
    return true;
}

int PivotEngine::nodeLevel(Area axis, int node) const {
    const Axis& a = axis == Area::Row ? *rows_ : *cols_;
    return node >= 0 && node < a.size() ? a.level[size_t(node)] : -1;
}

int PivotEngine::nodeParent(Area axis, int node) const {
    const Axis& a = axis == Area::Row ? *rows_ : *cols_;
    return node >= 0 && node < a.size() ? a.parent[size_t(node)] : -1;
}

// After invalidate the column slot is empty, and so is the text, until the column is read again.
QString PivotEngine::nodeText(Area axis, int node) const {
    const Axis& a = axis == Area::Row ? *rows_ : *cols_;
    if (node <= 0 || node >= a.size())
        return {};
    const auto& c = columns_[size_t(a.fields[size_t(a.level[size_t(node)])])];
    return c ? c->texts.value(a.rank[size_t(node)]) : QString();
}

// The texts from the outermost group down to the node, an empty list for the root. Unlike group
// numbers, which each compute hands out afresh, a path can be kept and looked up later with
// findNode.
QStringList PivotEngine::nodePath(Area axis, int node) const {
    const Axis& a = axis == Area::Row ? *rows_ : *cols_;
    QStringList path;
    for (int n = node; n > 0 && n < a.size(); n = a.parent[size_t(n)]) path.prepend(nodeText(axis, n));
    return path;
}

// Stores the state under the group's path; the items follow only at the next compute. False for
// the root, an unknown number or an innermost group, true even when the state was already the one
// asked for.
bool PivotEngine::setExpanded(Area axis, int node, bool expanded) {
    const Axis& a = axis == Area::Row ? *rows_ : *cols_;
    if (node <= 0 || node >= a.size())
        return false;
    const int level = a.level[size_t(node)];
    if (level + 1 >= int(a.fields.size()))
        return false;
    PivotField& f = fields_[size_t(a.fields[size_t(level)])];
    const QString key = nodePath(axis, node).join(kPathSeparator);
    if (expanded)
        f.collapsed.remove(key);
    else
        f.collapsed.insert(key);
    return true;
}

bool PivotEngine::isExpanded(Area axis, int node) const {
    const Axis& a = axis == Area::Row ? *rows_ : *cols_;
    return !collapsedNode(a, node);
}

// The reverse of nodePath, matching one text per level from the root down. An empty path gives the
// root, a text not found gives -1, and of siblings that display alike the first in sort order is
// taken.
int PivotEngine::findNode(Area axis, const QStringList& path) const {
    const Axis& a = axis == Area::Row ? *rows_ : *cols_;
    int node = 0;
    for (const QString& text : path) {
        int found = -1;
        for (int32_t c : a.children[size_t(node)])
            if (nodeText(axis, c) == text) {
                found = c;
                break;
            }
        if (found < 0)
            return -1;
        node = found;
    }
    return node;
}

// Empties the stored sets for good, unlike the argument of compute, and shows only after the next
// compute.
void PivotEngine::expandAll() {
    for (PivotField& f : fields_) f.collapsed.clear();
}

}  // namespace torva::pivot
