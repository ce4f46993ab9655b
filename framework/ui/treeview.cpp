#include "framework/ui/treeview.h"

#include <QHash>

namespace torva::ui {

DbTreeView::DbTreeView(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    connect(this, &QTreeWidget::currentItemChanged, this, [this] { selectionMoved(); });
}

void DbTreeView::setDataset(db::Dataset* dataset, const QString& keyField, const QString& parentField,
                            const QString& displayField) {
    disconnect(resetLink_);
    dataset_ = dataset;
    keyField_ = keyField;
    parentField_ = parentField;
    displayField_ = displayField;
    if (dataset)
        resetLink_ = connect(dataset, &db::Dataset::reset, this, &DbTreeView::rebuild);
    rebuild();
}

void DbTreeView::rebuild() {
    const QSignalBlocker block(this);
    clear();
    if (!dataset_ || !dataset_->active())
        return;
    const int key = dataset_->fieldIndex(keyField_);
    const int parentKey = dataset_->fieldIndex(parentField_);
    const int display = dataset_->fieldIndex(displayField_);
    if (key < 0 || display < 0)
        return;
    QHash<QString, QTreeWidgetItem*> byKey;
    std::vector<std::pair<QTreeWidgetItem*, QString>> pending;
    for (int r = 0; r < dataset_->recordCount(); ++r) {
        auto* item = new QTreeWidgetItem(QStringList{dataset_->cell(r, display).toString()});
        const QString k = dataset_->cell(r, key).toString();
        item->setData(0, Qt::UserRole, dataset_->cell(r, key));
        byKey.insert(k, item);
        pending.emplace_back(item, parentKey < 0 ? QString() : dataset_->cell(r, parentKey).toString());
    }
    for (auto& [item, parent] : pending) {
        QTreeWidgetItem* owner = byKey.value(parent, nullptr);
        if (owner && owner != item)
            owner->addChild(item);
        else
            addTopLevelItem(item);
    }
}

QTreeWidgetItem* DbTreeView::itemForKey(const QVariant& key) const {
    QTreeWidgetItemIterator it(const_cast<DbTreeView*>(this));
    for (; *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == key.toString())
            return *it;
    return nullptr;
}

void DbTreeView::selectionMoved() {
    QTreeWidgetItem* item = currentItem();
    if (!dataset_ || !dataset_->active() || !item)
        return;
    try {
        dataset_->locate({keyField_}, {item->data(0, Qt::UserRole)});
    } catch (const db::DbError&) {
        // the menu query is read-only; a failed move leaves the cursor where it was
    }
}

}  // namespace torva::ui
