#pragma once
// A data-aware tree over a Dataset: one node per row, placed under the row whose key equals its
// parent field (rows without such a parent are top-level), labelled by the display field. The
// dataset's cursor follows the selected node.
#include "framework/db/dataset.h"

#include <QPointer>
#include <QTreeWidget>

namespace torva::ui {

class DbTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit DbTreeView(QWidget* parent = nullptr);
    void setDataset(db::Dataset* dataset, const QString& keyField, const QString& parentField,
                    const QString& displayField);
    db::Dataset* dataset() const { return dataset_; }
    // Rebuilds the nodes from the dataset's rows.
    void rebuild();
    QTreeWidgetItem* itemForKey(const QVariant& key) const;
    void fullExpand() { expandAll(); }
    void fullCollapse() { collapseAll(); }
    bool isTopLevel(const QTreeWidgetItem* item) const { return item && !item->parent(); }

private:
    void selectionMoved();

    QPointer<db::Dataset> dataset_;
    QString keyField_, parentField_, displayField_;
    QMetaObject::Connection resetLink_;
};

}  // namespace torva::ui
