/*
 * Shows a dataset's records as a tree, linked by a key field and a parent field, and keeps the
 * tree's current item and the dataset's cursor on the same record. A reset, insertion or removal
 * rebuilds the whole tree; a changed row is refilled in place unless its key or parent changed.
 * items_ finds a node by record number and byKey_ by key text; both point to items the tree owns,
 * so they are emptied together with it. syncing_ marks a move already under way, so that neither
 * side answers the other's signal.
 */
#include "framework/ui/treeview.h"

#include "framework/ui/messages.h"

#include <QHash>
#include <QHeaderView>
#include <QSet>

namespace torva::ui {

namespace {

// Each node keeps, on column 0, its raw key under Qt::UserRole, its record number here and its
// parent's key as text below. recordChanged compares the key and parent with the dataset to see
// whether the node must move.
constexpr int kRecordRole = Qt::UserRole + 1;
constexpr int kParentRole = Qt::UserRole + 2;

// Trimming lets a padded key such as "A01 " match "A01"; null and blank keys both become empty,
// which stands for no key.
QString keyText(const QVariant& v) {
    return v.isNull() ? QString() : v.toString().trimmed();
}

QString shownText(const QVariant& v) {
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Fifteen significant digits hide binary rounding noise, so 0.1 + 0.2 shows as 0.3.
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

}  // namespace

DbTreeView::DbTreeView(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    connect(this, &QTreeWidget::currentItemChanged, this, [this] { selectionMoved(); });
    connect(this, &QTreeWidget::itemExpanded, this, [this] { widenToContents(); });
}

// As a list's columns do (gridview.h), the columns widen, never narrow, to show their captions
// and the texts of the shown nodes, deeper codes included once their branch opens, up to 400
// pixels; a tree lists a company's classes or departments, so every shown node is measured.
void DbTreeView::widenToContents() {
    if (isHeaderHidden())
        return;
    for (int c = 0; c < columnCount(); ++c) {
        const int need = qMin(400, qMax(sizeHintForColumn(c), header()->sectionSizeHint(c)));
        if (need > columnWidth(c))
            setColumnWidth(c, need);
    }
}

DbTreeView::~DbTreeView() = default;

void DbTreeView::setDataset(db::Dataset* dataset, const QString& keyField, const QString& parentField,
                            const QString& displayField) {
    // The old links go first; otherwise the previous dataset would still drive this tree, or the
    // same one set twice would call each slot twice.
    for (auto& l : links_) disconnect(l);
    links_.clear();
    dataset_ = dataset;
    keyField_ = keyField;
    parentField_ = parentField;
    displayField_ = displayField;
    if (dataset) {
        links_.push_back(connect(dataset, &db::Dataset::reset, this, &DbTreeView::rebuild));
        links_.push_back(connect(dataset, &db::Dataset::rowChanged, this, &DbTreeView::recordChanged));
        links_.push_back(connect(dataset, &db::Dataset::rowInserted, this, &DbTreeView::rebuild));
        links_.push_back(connect(dataset, &db::Dataset::rowRemoved, this, &DbTreeView::rebuild));
        links_.push_back(connect(dataset, &db::Dataset::currentChanged, this, &DbTreeView::followDataset));
        links_.push_back(connect(dataset, &QObject::destroyed, this, &DbTreeView::rebuild));
    }
    rebuild();
}

TreeColumn& DbTreeView::addColumn(const QString& caption, const QString& fieldName, int width) {
    columns_.push_back({caption, fieldName, width});
    // The rebuild runs before the caller receives the column, so an alignment set through the
    // returned reference shows once the nodes are filled again.
    rebuild();
    return columns_.back();
}

void DbTreeView::clearColumns() {
    columns_.clear();
    rebuild();
}

void DbTreeView::setDisplayCaption(const QString& caption) {
    displayCaption_ = caption;
    applyHeader();
}

// Tree column 0 is the display field, so columns_[i] sits at i + 1 throughout. The widths go back
// to the declared ones here, which is why rebuild widens the columns afterwards.
void DbTreeView::applyHeader() {
    setColumnCount(1 + int(columns_.size()));
    setHeaderHidden(columns_.empty());
    QStringList captions{displayCaption_};
    for (const TreeColumn& c : columns_) captions << c.caption;
    setHeaderLabels(captions);
    for (size_t i = 0; i < columns_.size(); ++i) setColumnWidth(int(i) + 1, columns_[i].width);
}

// A horizontal alignment set on the column wins. Otherwise the field type decides, and a field
// that is not found counts as Unknown and aligns left.
Qt::Alignment DbTreeView::alignmentOf(const TreeColumn& column) const {
    if (column.alignment & Qt::AlignHorizontal_Mask)
        return column.alignment;
    const int field = dataset_ ? dataset_->fieldIndex(column.fieldName) : -1;
    const db::FieldType type = field < 0 ? db::FieldType::Unknown : dataset_->fieldDefs()[size_t(field)].type;
    return (type == db::FieldType::Integer || type == db::FieldType::Float ? Qt::AlignRight : Qt::AlignLeft) |
           Qt::AlignVCenter;
}

// Needs a dataset, which both callers have checked. It writes only texts and alignments; the key,
// record and parent roles are set by rebuild alone.
void DbTreeView::fillItem(QTreeWidgetItem* item, int record) const {
    const int display = dataset_->fieldIndex(displayField_);
    item->setText(0, dataset_->cell(record, display).toString());
    for (size_t i = 0; i < columns_.size(); ++i) {
        item->setText(int(i) + 1,
                      shownText(dataset_->cell(record, dataset_->fieldIndex(columns_[i].fieldName))));
        item->setTextAlignment(int(i) + 1, alignmentOf(columns_[i]));
    }
}

void DbTreeView::rebuild() {
    {
        // Open branches are remembered by key, because the items are about to be deleted and
        // record numbers may have shifted.
        QSet<QString> expanded;
        for (auto it = byKey_.cbegin(); it != byKey_.cend(); ++it)
            if (it.value()->isExpanded())
                expanded.insert(it.key());
        // With signals on, clearing could reach selectionMoved and move the dataset's cursor, and
        // each reopened branch would measure the columns again. The block ends with this scope,
        // before the final widening and cursor step.
        const QSignalBlocker block(this);
        clear();
        items_.clear();
        byKey_.clear();
        applyHeader();
        // This return leaves the function, not just the block, so the dataset is known to exist
        // when its recNo is read at the end.
        if (!dataset_ || !dataset_->active())
            return;
        const int key = dataset_->fieldIndex(keyField_);
        const int parentKey = dataset_->fieldIndex(parentField_);
        const int display = dataset_->fieldIndex(displayField_);
        if (key < 0 || display < 0)
            return;
        const int n = dataset_->recordCount();
        items_.assign(size_t(n), nullptr);
        for (int r = 0; r < n; ++r) {
            auto* item = new QTreeWidgetItem;
            fillItem(item, r);
            item->setData(0, Qt::UserRole, dataset_->cell(r, key));
            item->setData(0, kRecordRole, r);
            item->setData(0, kParentRole,
                          parentKey < 0 ? QString() : dataset_->cell(r, parentKey).toString());
            items_[size_t(r)] = item;
            // A row without a key (a new one) is nobody's parent, and no parent means the top level.
            if (const QString k = keyText(dataset_->cell(r, key)); !k.isEmpty())
                byKey_.insert(k, item);
        }
        // Parents are looked up in a second pass, so a child may come before its parent in the
        // dataset. An unknown parent, or a row naming itself, stays at -1, the top level. Where
        // records share a key, the last one gets the children.
        std::vector<int> parentOf(size_t(n), -1);
        for (int r = 0; r < n && parentKey >= 0; ++r) {
            const QString p = keyText(dataset_->cell(r, parentKey));
            if (QTreeWidgetItem* owner = p.isEmpty() ? nullptr : byKey_.value(p, nullptr))
                if (owner != items_[size_t(r)])
                    parentOf[size_t(r)] = owner->data(0, kRecordRole).toInt();
        }
        // A chain of parents that comes back to itself is cut, its last link put at the top level,
        // so bad rows cannot hang the tree.
        std::vector<char> state(size_t(n), 0);  // 0 unseen, 1 on the chain being followed, 2 placed
        // If 0 has parent 1, 1 has parent 2 and 2 has parent 0, the walk from 0 collects 0, 1, 2
        // and meets 0 again; record 2 is then cut loose, with 1 beneath it and 0 beneath 1.
        for (int r = 0; r < n; ++r) {
            std::vector<int> chain;
            int x = r;
            while (x >= 0 && state[size_t(x)] == 0) {
                state[size_t(x)] = 1;
                chain.push_back(x);
                x = parentOf[size_t(x)];
            }
            if (x >= 0 && state[size_t(x)] == 1)
                parentOf[size_t(chain.back())] = -1;
            // Placed records end later walks early, so each record is followed only once however
            // deep the tree is.
            for (int c : chain) state[size_t(c)] = 2;
        }
        QList<QTreeWidgetItem*> top;
        for (int r = 0; r < n; ++r) {
            if (parentOf[size_t(r)] >= 0)
                items_[size_t(parentOf[size_t(r)])]->addChild(items_[size_t(r)]);
            else
                top << items_[size_t(r)];
        }
        // Expansion is restored only after this, since an item outside a tree widget ignores
        // setExpanded.
        addTopLevelItems(top);
        for (const QString& k : expanded)
            if (QTreeWidgetItem* item = byKey_.value(k, nullptr))
                item->setExpanded(true);
    }
    widenToContents();
    // Clearing lost the current item, so it is taken again from the dataset's cursor.
    followDataset(dataset_->recNo());
}

void DbTreeView::recordChanged(int record) {
    QTreeWidgetItem* item = itemForRecord(record);
    if (!item || !dataset_)
        return;
    const int key = dataset_->fieldIndex(keyField_);
    const int parentKey = dataset_->fieldIndex(parentField_);
    // A new key or parent changes where nodes hang, including the children that name this key, so
    // refilling one node would not be enough.
    const bool moved = item->data(0, Qt::UserRole).toString() != dataset_->cell(record, key).toString() ||
                       (parentKey >= 0 && item->data(0, kParentRole).toString() !=
                                              dataset_->cell(record, parentKey).toString());
    if (moved)
        rebuild();
    else
        fillItem(item, record);
}

QTreeWidgetItem* DbTreeView::itemForKey(const QVariant& key) const {
    return byKey_.value(keyText(key), nullptr);
}

QTreeWidgetItem* DbTreeView::itemForRecord(int record) const {
    return record >= 0 && record < int(items_.size()) ? items_[size_t(record)] : nullptr;
}

int DbTreeView::recordOf(const QTreeWidgetItem* item) const {
    return item ? item->data(0, kRecordRole).toInt() : -1;
}

// A record without a node, such as -1, leaves the current item as it is.
void DbTreeView::followDataset(int record) {
    QTreeWidgetItem* item = itemForRecord(record);
    if (syncing_ || !item || item == currentItem())
        return;
    // setCurrentItem emits currentItemChanged at once; the flag makes selectionMoved ignore it
    // instead of setting the cursor again.
    syncing_ = true;
    setCurrentItem(item);
    syncing_ = false;
}

void DbTreeView::selectionMoved() {
    QTreeWidgetItem* item = currentItem();
    if (syncing_ || !dataset_ || !dataset_->active() || !item)
        return;
    const int record = recordOf(item);
    if (record == dataset_->recNo())
        return;
    // The flag covers the whole attempt: it silences followDataset while the cursor moves, and
    // selectionMoved when a failure puts the old item back, which would otherwise start another
    // move.
    syncing_ = true;
    try {
        dataset_->setRecNo(record);
    } catch (const std::exception& e) {
        // A refused post keeps the dataset on its row; the tree goes back to it.
        const auto* d = dynamic_cast<const db::DbError*>(&e);
        ui::warning(d ? d->message() : QString::fromUtf8(e.what()));
        if (QTreeWidgetItem* back = itemForRecord(dataset_->recNo()))
            setCurrentItem(back);
    }
    syncing_ = false;
}

}  // namespace torva::ui
