#pragma once
// The row index between a Dataset and a GridTableView: which records the view shows, in which
// order, and the group rows laid over them. Sorting is a stable index sort on keys taken once
// from the dataset's cached values, so the dataset's rows never move and 100,000 rows sort in
// a few tens of milliseconds.
#include "framework/ui/gridview.h"

#include <QAbstractTableModel>
#include <QSet>

namespace torva::ui {

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class RowKind { Record, Group, NewItem };

    struct Group {
        int column = -1;
        int level = 0;
        int parent = -1;
        int begin = 0, end = 0;  // its records: order_[begin, end)
        bool expanded = false;
        QString text;  // "caption : value"
        QString path;  // identifies the group across rebuilds
    };

    explicit GridModel(GridTableView* view);

    void relink();
    // Filters, sorts and groups the dataset's rows again; groups keep their expansion.
    void rebuild();
    void columnsReset();

    int firstDataRow() const { return view_->newItemRow_ ? 1 : 0; }
    RowKind kindOf(int modelRow) const;
    int recordAt(int modelRow) const;
    int modelRowOf(int record) const;
    const Group* groupAt(int modelRow) const;
    int dataRowCount() const { return int(rows_.size()); }
    const std::vector<int>& order() const { return order_; }
    int newItemRecord() const { return newItemRecord_; }
    // Expands the groups around a record that a collapsed group hides; false when it is filtered out.
    bool reveal(int record);
    // The row showing the record, or else the row of the collapsed group that holds it; -1 when filtered out.
    int shownRowOf(int record) const;
    void setExpanded(int modelRow, bool expanded);
    void setAllExpanded(bool expanded);

    struct GroupKey {
        int column;
        Qt::SortOrder order;
    };
    std::vector<GroupKey> groups;
    int sortColumn = -1;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    std::vector<std::pair<int, GridFilter>> filters;  // per column
    bool filterActive = true;

    QVariant summary(int column) const;
    void invalidateSummaries();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order) override;

    int fieldOf(int column) const;
    // Shown-text comparison in Chinese collation order, as users expect names sorted.
    static int compareText(const QString& a, const QString& b);

Q_SIGNALS:
    void rebuilt();

private:
    struct Key {
        quint8 kind = 0;  // 0 null, 1 number, 2 date-time, 3 text (rank)
        bool isInt = false;
        qint64 i = 0;
        double d = 0;
    };
    std::vector<Key> keysOf(int column) const;
    static int compareKeys(const Key& a, const Key& b);
    bool passes(int record) const;
    void buildLevel(const std::vector<const std::vector<Key>*>& keys, size_t level, int parent, int begin,
                    int end, const QString& path);
    std::vector<int> flattened() const;
    void indexRows();
    void recordInserted(int record);
    void recordRemoved(int record);
    void recordChanged(int record);
    void stateChanged();

    GridTableView* view_;
    std::vector<QMetaObject::Connection> links_;
    std::vector<int> order_;       // records that pass the filter, in view order
    std::vector<Group> groups_;    // in pre-order
    std::vector<int> leafOfPos_;   // deepest group of each position of order_
    std::vector<int> rows_;        // view rows: a record, or ~group
    std::vector<int> rowOf_;       // record -> index into rows_, -1 when not shown
    std::vector<int> rowOfGroup_;  // group -> index into rows_, -1 when inside a collapsed group
    QSet<QString> expanded_;       // paths of expanded groups
    int newItemRecord_ = -1;       // record being typed into the new-item row
    bool newItemPending_ = false;  // the new-item row is appending right now
    mutable std::vector<std::pair<QString, int>> fieldCache_;
    mutable std::vector<QVariant> summaries_;
    mutable bool summariesValid_ = false;
};

}  // namespace torva::ui
