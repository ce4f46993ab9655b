#pragma once
// The pivot engine: the rows of an open dataset grouped by the fields of the row and column areas,
// summed or counted by the fields of the data area, and laid out as a sheet of nested headers,
// values, subtotals and grand totals.
//
// Each field's values are interned once per dataset into small integer ids (sorted by value), so a
// grouping is integer work: a row's group on an axis is found level by level through a table of
// (parent group, value id) keys, the values are added at the innermost groups and then rolled up
// to every enclosing group. Moving a field to another area reuses the interned values.
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace torva::db {
class Dataset;
}

namespace torva::pivot {

enum class Area { Row, Column, Data, Filter };

struct PivotField {
    QString name;     // the dataset's field
    QString caption;  // shown on its header
    Area area = Area::Filter;
    QSet<QString> excluded;   // the value texts unticked in its value list
    QSet<QString> collapsed;  // the groups of this field shown collapsed, by their path of value texts
};

// The six total switches.
struct PivotTotals {
    bool columnTotals = true;                // subtotal columns of expanded column groups
    bool rowTotals = true;                   // subtotal rows of expanded row groups
    bool columnGrandTotals = true;           // the grand-total column
    bool rowGrandTotals = true;              // the grand-total row
    bool totalsForSingleValues = true;       // subtotals of groups with a single child
    bool grandTotalsForSingleValues = true;  // grand totals when the axis has a single value
};

// One row (or column) of the laid-out sheet.
struct AxisItem {
    enum Kind { Value, Total, GrandTotal };
    Kind kind = Value;
    int node = 0;  // group on its axis (0: every row)
    int data = 0;  // the data field of a column, when the data area holds several
};

// One cell of the sheet's header part: its text and how far it spans.
struct HeaderCell {
    QString text;
    int rowSpan = 1, columnSpan = 1;
    bool total = false;       // a subtotal's or grand total's header
    bool expandable = false;  // a group with a next field: shows its expansion state
    bool expanded = false;
    Area axis = Area::Row;
    int node = -1;  // the group it heads
};

class PivotEngine {
public:
    PivotEngine();
    ~PivotEngine();
    PivotEngine(const PivotEngine&) = delete;
    PivotEngine& operator=(const PivotEngine&) = delete;

    // A new or re-opened dataset: fields that still exist keep their area, order, value lists and
    // collapsed groups; new ones join the filter area; the values are read again.
    void setDataset(const db::Dataset* data);
    const db::Dataset* dataset() const { return data_; }
    // The rows changed under the same fields: read the values again.
    void invalidate();

    const std::vector<PivotField>& fields() const { return fields_; }
    int fieldIndex(const QString& name) const;
    // The fields of an area in their order.
    std::vector<int> areaFields(Area area) const;
    // Moves a field into an area at a position of that area's order (clamped).
    void moveField(const QString& name, Area area, int position);
    void setExcluded(const QString& name, const QSet<QString>& texts);
    // The distinct value texts of a field in their order, nulls as an empty text.
    QStringList valueTexts(const QString& name);

    PivotTotals totals;
    void setTotals(const PivotTotals& t) { totals = t; }

    // Groups the rows and lays out the sheet. With expandAll the collapsed groups are ignored.
    void compute(bool expandAll = false);

    // The laid-out sheet: header rows above, header columns on the left, then the values.
    int headerRows() const { return headerRows_; }
    int headerColumns() const { return headerColumns_; }
    int rowCount() const { return headerRows_ + int(rowItems_.size()); }
    int columnCount() const { return headerColumns_ + int(columnItems_.size()); }
    const std::vector<AxisItem>& rowItems() const { return rowItems_; }
    const std::vector<AxisItem>& columnItems() const { return columnItems_; }
    // The header cell starting at (row, column) of the sheet, or nullptr (covered by a span,
    // or a value cell).
    const HeaderCell* header(int row, int column) const;
    // Every header cell by its place, (row << 32) | column.
    const std::unordered_map<uint64_t, HeaderCell>& headerCells() const { return headers_; }
    // The value of a value cell: a sum or a count, null where no row falls.
    QVariant value(int row, int column) const;
    bool hasValue(int row, int column, double* out) const;
    // The value of a group pair for a data field, by group ids; null where no row falls.
    QVariant cellValue(int rowNode, int columnNode, int data) const;

    // Groups of an axis: the field level (-1 for the whole axis), the value text, the parent.
    int nodeLevel(Area axis, int node) const;
    QString nodeText(Area axis, int node) const;
    int nodeParent(Area axis, int node) const;
    // The path of value texts from the axis's first field down to the group.
    QStringList nodePath(Area axis, int node) const;
    // Collapses or expands a group (drill-down); false when it has no next field.
    bool setExpanded(Area axis, int node, bool expanded);
    bool isExpanded(Area axis, int node) const;
    // Finds the group of a path of value texts, -1 when not there.
    int findNode(Area axis, const QStringList& path) const;
    void expandAll();

private:
    struct Column;
    struct Axis;
    Column& column(int field);
    const Column& numbers(int field);
    void buildAxis(Axis& axis, const std::vector<int>& fieldList, const std::vector<uint8_t>& included);
    void layoutAxis(Axis& axis, std::vector<AxisItem>& items, bool rowAxis, bool expandAll);
    void buildHeaders();
    bool collapsedNode(const Axis& axis, int node) const;

    const db::Dataset* data_ = nullptr;
    std::vector<PivotField> fields_;
    std::vector<std::unique_ptr<Column>> columns_;  // interned values by field, built on demand
    std::unique_ptr<Axis> rows_, cols_;
    std::vector<int> dataFields_;
    std::vector<uint8_t> summed_;  // per data field: sums (1) or counts (0)
    // Values of every (row group, column group): sums and counts per data field.
    bool dense_ = true;
    std::vector<double> sums_;
    std::vector<int64_t> counts_;
    std::unordered_map<uint64_t, uint32_t> slots_;  // sparse: (row, column) group pair -> slot
    std::vector<AxisItem> rowItems_, columnItems_;
    int headerRows_ = 0, headerColumns_ = 0;
    std::unordered_map<uint64_t, HeaderCell> headers_;  // by (row << 32 | column) of the sheet
    int slotOf(int rowNode, int columnNode) const;
};

}  // namespace torva::pivot
