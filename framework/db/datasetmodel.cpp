/*
 * Presents the rows and fields of a Dataset to Qt views, reading cells straight from it and
 * keeping no copy of its own. setDataset links the dataset's signals to the model's notifications,
 * so views follow changes made elsewhere. Edits come in through setData, which moves the dataset
 * to the edited row before it writes the field.
 */
#include "framework/db/datasetmodel.h"

namespace torva::db {

DatasetModel::DatasetModel(QObject* parent) : QAbstractTableModel(parent) {}

void DatasetModel::setDataset(Dataset* dataset) {
    beginResetModel();
    // Links to the former dataset go first, or its signals would go on reaching this model.
    for (auto& l : links_) disconnect(l);
    links_.clear();
    dataset_ = dataset;
    if (dataset) {
        links_.push_back(connect(dataset, &Dataset::reset, this, [this] {
            beginResetModel();
            endResetModel();
        }));
        links_.push_back(connect(dataset, &Dataset::rowChanged, this, [this](int row) {
            // A negative row is ignored; otherwise the whole row is reported, since the signal
            // names no field.
            if (row >= 0)
                Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
        }));
        links_.push_back(connect(dataset, &Dataset::rowInserted, this, [this](int row) {
            beginInsertRows({}, row, row);
            endInsertRows();
        }));
        links_.push_back(connect(dataset, &Dataset::rowRemoved, this, [this](int row) {
            beginRemoveRows({}, row, row);
            endRemoveRows();
        }));
    }
    endResetModel();
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
    // A valid parent would mean children of a cell, and a table has none.
    return parent.isValid() || !dataset_ ? 0 : dataset_->recordCount();
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !dataset_ ? 0 : dataset_->fieldCount();
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    if (!dataset_ || !index.isValid())
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const QVariant& v = dataset_->cell(index.row(), index.column());
    // Only the displayed text is formatted; an editor receives the QDateTime itself.
    if (role == Qt::DisplayRole && v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return v;
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!dataset_ || !index.isValid() || role != Qt::EditRole)
        return false;
    try {
        // edit() and field() take no row, so the dataset must already stand on the edited one.
        if (dataset_->recNo() != index.row())
            dataset_->setRecNo(index.row());
        dataset_->edit();
        dataset_->field(index.column()).setValue(value);
    } catch (const DbError&) {
        return false;  // the view's owner reports refusals through its own handlers
    }
    return true;
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (!dataset_ || role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= dataset_->fieldCount())
            return {};
        return dataset_->fieldDefs()[size_t(section)].caption;
    }
    // Row headings count from 1, so section 0 shows 1.
    return section + 1;
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
    if (!dataset_ || !index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // A read-only dataset locks all its cells, a read-only field just its own column.
    if (!dataset_->readOnly() && !dataset_->fieldDefs()[size_t(index.column())].readOnly)
        f |= Qt::ItemIsEditable;
    return f;
}

}  // namespace torva::db
