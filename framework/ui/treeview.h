#pragma once
// A data-aware tree list over a Dataset: one node per row, placed under the row whose key equals
// its parent field (rows without such a parent, and rows whose parents loop back to themselves,
// are top-level), labelled by the display field, with further columns beside it. The current
// node and the dataset's cursor follow each other; edits, inserts and deletes of the dataset
// show at once, and nodes keep their expansion when the rows are read again.
#include "framework/db/dataset.h"

#include <QPointer>
#include <QTreeWidget>
#include <vector>

namespace torva::ui {

struct TreeColumn {
    QString caption;
    QString fieldName;
    int width = 100;
    // Left unset, the column aligns by its field: numbers right, everything else left.
    Qt::Alignment alignment = {};
};

class DbTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit DbTreeView(QWidget* parent = nullptr);
    ~DbTreeView() override;
    void setDataset(db::Dataset* dataset, const QString& keyField, const QString& parentField,
                    const QString& displayField);
    db::Dataset* dataset() const { return dataset_; }

    // Columns after the display field's; with any of them the header shows their captions.
    TreeColumn& addColumn(const QString& caption, const QString& fieldName, int width = 100);
    void clearColumns();
    int listColumnCount() const { return int(columns_.size()); }
    TreeColumn& listColumn(int i) { return columns_[size_t(i)]; }
    // Caption of the display field's column.
    void setDisplayCaption(const QString& caption);

    // Rebuilds the nodes from the dataset's rows.
    void rebuild();
    QTreeWidgetItem* itemForKey(const QVariant& key) const;
    QTreeWidgetItem* itemForRecord(int record) const;
    int recordOf(const QTreeWidgetItem* item) const;  // -1 for none
    void fullExpand() { expandAll(); }
    // Widens the columns to the shown nodes' texts and the captions (never narrower).
    void widenToContents();
    void fullCollapse() { collapseAll(); }
    bool isTopLevel(const QTreeWidgetItem* item) const { return item && !item->parent(); }

private:
    void selectionMoved();
    void followDataset(int record);
    void recordChanged(int record);
    void fillItem(QTreeWidgetItem* item, int record) const;
    // What the column set, or else right for a number field and left for any other.
    Qt::Alignment alignmentOf(const TreeColumn& column) const;
    void applyHeader();

    QPointer<db::Dataset> dataset_;
    QString keyField_, parentField_, displayField_;
    QString displayCaption_;
    std::vector<TreeColumn> columns_;
    std::vector<QTreeWidgetItem*> items_;  // by record
    QHash<QString, QTreeWidgetItem*> byKey_;
    std::vector<QMetaObject::Connection> links_;
    bool syncing_ = false;
};

}  // namespace torva::ui
